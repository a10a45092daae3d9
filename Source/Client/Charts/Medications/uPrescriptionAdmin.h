#pragma once

#include "uZOLTConfigureInclude.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class TPrescriptionSvcClient;

// The administration panel "Prescription Options": the practice's text the server prints at
// the bottom of prescriptions.
class TfrmPrescriptionAdmin : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmPrescriptionAdmin, TfrmZOLTConfigurePanel)

public:
    explicit TfrmPrescriptionAdmin(TComponent *AOwner);
    ~TfrmPrescriptionAdmin() override;

    // The server's text into the memo; the memo's, trimmed, back to it.
    void DoInit() override;
    void DoSave() override;

    QLabel *lblAllProvidersText = nullptr;
    QPlainTextEdit *memAllProvidersText = nullptr;

private:
    std::unique_ptr<TPrescriptionSvcClient> FPrescriptionSvc;
};

class TPrescriptionAdminWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TPrescriptionAdminWrapper();
};
