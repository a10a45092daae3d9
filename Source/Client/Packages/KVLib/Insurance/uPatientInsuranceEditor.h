#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include <cstdint>

class QAbstractButton;
class QLabel;
class QTabWidget;
class QWidget;
class TfraDBImage;
class TfraPatientInsurance;
class TfrmRichViewEditSubform;
class TInsuranceSelectDataFrame;
class TKelButton;
class TZOLTDBCurrencyEdit;
class TZOLTFormHandler;

// "Patient Insurance Editor": one policy with its link. Inside the patient editor it edits the
// insurance frame's link row (saved with the patient); opened on its own it reads the link's
// row and writes the policy and the link itself in one transaction.
class KVLIB_EXPORT TfrmPatientInsuranceEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmPatientInsuranceEditor, TfrmZOLTEditor)

public:
    explicit TfrmPatientInsuranceEditor(TComponent *AOwner);
    ~TfrmPatientInsuranceEditor() override;

    // A new policy of the person for the period; only inside the patient editor.
    bool Add(std::int32_t PatientID, std::int32_t PatientInsuranceHistoryID, QWidget *AParentForm);
    // On its own: the link's ID. Inside the patient editor: the policy of the frame's current
    // (filtered) link row.
    bool Edit(int ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;

    void CheckDatasetDataSource() override;
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    // The company's defaults (percentage copay, assignment) from the lookup's custom data.
    void InsuranceChanged();
    // Dollar Amount / Percent of Visit.
    void SetIsPercent(bool Value);
    // Appends the holder's social security number to the contract number.
    void SSNClick();
    // The comments page was shown: its editor is made the first time.
    void ShowComments();
    // The subscriber line: number, " - " and name of the holder.
    QString SubscriberText() const;

    TInsuranceSelectDataFrame *fraInsurance = nullptr;
    TZOLTDBCurrencyEdit *edtCopay = nullptr;
    TZOLTDBCurrencyEdit *edtDeductible = nullptr;
    TDBEdit *edtGroupNumber = nullptr;
    TDBEdit *edtClaimIDNumber = nullptr;
    QAbstractButton *rbnDollarAmount = nullptr;
    QAbstractButton *rbnPercentOfVisit = nullptr;
    QAbstractButton *chkAcceptAssignment = nullptr;
    QAbstractButton *chkAutomaticallyBill = nullptr;
    TKelButton *bbnSSN = nullptr;
    QLabel *lblSubscriber = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabComments = nullptr;
    TfraDBImage *fraCardFront = nullptr;
    TfraDBImage *fraCardBack = nullptr;
    TfrmRichViewEditSubform *CommentsEditor = nullptr;

private:
    void CopayFormats();
    void BindFlag(QAbstractButton *Box, const QString &Field);
    void ShowFlags();
    QString HolderSSN() const;

    TfraPatientInsurance *FFrame = nullptr;
    std::int32_t FAddPatientID = 0;
    std::int32_t FAddHistoryID = 0;
    bool FShowing = false;
};

// The open Patient Insurance Editor of that policy brought to front, or a new one editing it:
// modal within the form handler's windows when one is given, else a plain MDI window.
KVLIB_EXPORT void EditPatientInsuranceMDI(int ID, QWidget *ParentForm);
KVLIB_EXPORT void EditPatientInsuranceMDIModal(int ID, TZOLTFormHandler *FormHandler,
                                               QWidget *ParentForm);

// Deletes a policy or link of the patient editor's insurance frame (the policy itself goes
// when the patient editor saves). A person's own policy that other patients still link to is
// refused. True once the deletion was confirmed; message 61 follows either way.
KVLIB_EXPORT bool DeletePatientInsurance(std::int32_t PatientInsuranceLinkID, bool Verify,
                                         QWidget *ParentForm);
