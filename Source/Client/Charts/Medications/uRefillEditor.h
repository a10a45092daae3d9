#pragma once

#include "uZOLTChoice.h"

#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDrugSvcClient;
class TRefillRequest;
class TRefillSvcClient;
class TRichViewEdit;

// "Refill Response": one pharmacy's refill request in full and the prescriber's answer to it
// (approve with a number of dispensings or as needed, deny with a reason and/or a note, or deny
// and write a new prescription for that pharmacy), which the server sends back once.
class TfrmRefillEditor : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmRefillEditor, TfrmZOLTChoice)
    Q_PROPERTY(int PatientID READ PatientID)

public:
    explicit TfrmRefillEditor(TComponent *AOwner);
    ~TfrmRefillEditor() override;

    // Loads the request and shows the window; an answered request is told and the window
    // closes. False when it closed.
    bool Open(const QString &RefillRequestID);
    // The request's patient.
    int PatientID() const;

    // The checks in their order, the first failure shown at its control.
    bool CheckValidity() override;
    // Sends the answer; after a denial with a new prescription to follow, the prescription
    // editor for the requesting pharmacy.
    void GoodClick() override;

    // Applied whenever a choice is clicked.
    void ApplyVisibility();

    TRichViewEdit *rvwSummary = nullptr;
    QGroupBox *grpPharmacy = nullptr;
    QLabel *lblPharmacyName = nullptr;
    QLabel *lblPharmacyAddress = nullptr;
    QLabel *lblPharmacyPhone = nullptr;
    QGroupBox *grpResponse = nullptr;
    QRadioButton *rbApprove = nullptr;
    QRadioButton *rbDeny = nullptr;
    QRadioButton *rbDenyNew = nullptr;
    QCheckBox *chkPRN = nullptr;
    QLabel *lblDispensings = nullptr;
    QSpinBox *edtDispensings = nullptr;
    QLabel *lblReason = nullptr;
    QComboBox *cbxReason = nullptr;
    QLabel *lblNotes = nullptr;
    QPlainTextEdit *memNotes = nullptr;

    TDAMemDataTable *tblRequest = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QString Column(const char *Name) const;
    void FillSummary();
    void FillPharmacy();
    void PresetApproval();
    void CheckEPrescribable();

    QString FRefillRequestID;
    std::unique_ptr<TRefillRequest> FRequest;
    QString FRefillResponseID;
    bool FDrugIsEPrescribable = true;
    TRefillSvcClient *FRefillSvc = nullptr;
    TDrugSvcClient *FDrugSvc = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
};

namespace uRefillEditor {
// A Refill Response window as an MDI child for the request; nullptr when it closed at once.
TfrmRefillEditor *OpenRefillRequest(const QString &RefillRequestID);
} // namespace uRefillEditor
