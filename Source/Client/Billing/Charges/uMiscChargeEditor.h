#pragma once

#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TClientDataSet;
class TDataSource;
class TDoctorSelectDataFrame;
class TfrmRichViewEditSubform;
class TKelButton;
class TKelDBDatePicker;
class TLocationSelectDataFrame;
class TZOLTDBCurrencyEdit;

// "Miscellaneous Charge Editor": a charge that is no visit (Trans type B with its MiscChrg row),
// for one account, chosen only while the charge is new. A save stores it with the recalculated
// charge and balance in one server transaction. A locked charge opens read-only unless the
// user may change locked transactions.
class TfrmMiscChargeEditor : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmMiscChargeEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmMiscChargeEditor(TComponent *AOwner);
    ~TfrmMiscChargeEditor() override;

    static bool IsMDISizable() { return true; }

    bool Add(std::int32_t APatientID, TDateTime ATransactionDate, QWidget *AParentForm);
    bool Edit(int TransactionID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;
    // The account, with the provider reset from the patient.
    void SetPatientID(std::int32_t Value);
    std::int32_t PatientID() const { return FPatientID; }
    std::int32_t TransactionID() const;

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void SetReadOnly(bool Value) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // The account box's click, button and space bar.
    void SelectAccountClick();

    QLineEdit *bedPatientID = nullptr;
    TKelButton *bbnPatientID = nullptr;
    QComboBox *cbxMiscChargeDescription = nullptr;
    QToolButton *btnOptions = nullptr;
    TZOLTDBCurrencyEdit *edtTransactionAmount = nullptr;
    TKelDBDatePicker *fdpTransactionDate = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    QTabWidget *pgeMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    TfrmRichViewEditSubform *FComments = nullptr;
    TClientDataSet *cdsMiscChrg = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ShowAccount(bool ResetProvider);
    void ShowComments();
    void LoadDescriptions();
    void Problem(QWidget *At, const QString &Message);

    std::int32_t FPatientID = 0;
    bool FLoading = false;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};

namespace uMiscChargeEditor {
bool EditMiscChargeMDI(std::int32_t TransactionID);
TfrmMiscChargeEditor *AddMiscChargeMDI(std::int32_t PatientID, TDateTime Date);
bool DeleteMiscCharge(std::int32_t TransactionID, bool Verify, QWidget *ParentForm);
} // namespace uMiscChargeEditor
