#pragma once

#include "uZOLTChoice.h"
#include "uZOLTConfigureInclude.h"

#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

// "Data Portability": the server's archive of one C-CDA document per patient, saved on the
// workstation. The server hands it to administrators only.
class TfrmDataPortability : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmDataPortability, TfrmZOLTChoice)

public:
    explicit TfrmDataPortability(TComponent *AOwner);
    ~TfrmDataPortability() override;

    void ExportClick();

    // The save dialog; an empty name for cancel.
    std::function<QString()> OnChooseFileName;
    // Fetches a server file into the path (the file-transfer queue unless replaced).
    std::function<void(const QString &FileID, const QString &Path)> OnDownload;

    QPushButton *btnExport = nullptr;
};

// "DIRECT Address (provided by Kelvaro Support)": the practice's DIRECT account kept by the
// server. The password is never handed back: the box starts empty, and left empty it keeps
// the stored one.
class TfrmDIRECTAddressAdmin : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmDIRECTAddressAdmin, TfrmZOLTConfigurePanel)

public:
    explicit TfrmDIRECTAddressAdmin(TComponent *AOwner);
    ~TfrmDIRECTAddressAdmin() override;

    void DoInit() override;
    void DoSave() override;

    QLineEdit *edtDIRECTAddress = nullptr;
    QLineEdit *edtPassword = nullptr;
};

class TDIRECTAddressAdminWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TDIRECTAddressAdminWrapper();
};

namespace DataPortability {
inline constexpr char DataPortabilityItemID[] = "E2BF039703B549208AD0340BC8213DB1";
inline constexpr char DIRECTAddressItemID[] = "ED2BAF5057AD4D6F83FB39078B906344";
// Both items; the QuickNav one lives in the shared library's plug-in object.
void Register();
void Unregister();
} // namespace DataPortability
