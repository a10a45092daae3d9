#pragma once

#include "uKelvaEditorDA.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>

class QLabel;
class QSpinBox;
class QTabWidget;
class QWidget;
class TAppointmentResourceSelectDataFrame;
class TField;
class TKelButton;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TZOLTButtonEdit;
class TfrmRichViewEditSubform;

// The recall's patient as the window keeps it.
struct TRecallPatient {
    std::int32_t PatientID = 0;
    QString FirstName;
    QString MiddleName;
    QString LastName;
    QString GoByName;
};

namespace RecallEditor {
// When a recall counted from the create date falls due: calendar months (a day past the target
// month's end becomes its last day) for 'M', weeks for 'W', days for anything else.
TDateTime TargetDate(TDateTime CreateDate, const QString &UnitType, int Units);
// The units' caption beside the count: "Months", "Weeks", else "Days".
QString UnitsCaption(const QString &UnitType);
// A new recall for the patient (its target date counted from today), or one by its key; as an
// MDI child, over ParentForm's stack when one is given.
bool AddRecall(std::int32_t PatientID, TDateTime Date, int ResourceID, QWidget *ParentForm);
bool EditRecall(int RecallID, QWidget *ParentForm);
// The editor of "Recalls" in place of its stand-in.
void RegisterWindows();
} // namespace RecallEditor

// One recall ("RecallEditor" of "RecallSvc"): the patient, the create date, a number of months,
// weeks or days and the recall date they give, the status, the resource to book with, and
// comments. "Schedule" opens the book at the recall date.
class TfrmRecallEditor final : public TfrmKelvaEditorDA, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmRecallEditor, TfrmKelvaEditorDA)
    KV_INTERFACES(TfrmKelvaEditorDA, IZOLTSearchSelectResult)

public:
    explicit TfrmRecallEditor(TComponent *AOwner);
    ~TfrmRecallEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // DeleteRecall of the server for a key of 1 or more.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    bool Add(std::int32_t APatientID, TDateTime ADate, int ResourceID, QWidget *AParentForm);
    bool Edit(int ID, QWidget *AParentForm) override;
    bool Edit(const QString &ID, QWidget *AParentForm) override {
        return Edit(ID.toInt(), AParentForm);
    }
    using TfrmKelvaEditorDA::Add;
    using TfrmKelvaEditorDA::Edit;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    QString NeedTableName() override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;
    // Only the patient manager's choice is taken.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    const TRecallPatient &Patient() const { return FPatient; }
    void SelectPatient();
    void Schedule();
    void ShowPatient();

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    TZOLTButtonEdit *bedPatient = nullptr;
    TKelDBDatePicker *fdpCreateDate = nullptr;
    TKelDBIDComboBox *cbxUnits = nullptr;
    QSpinBox *spnUnits = nullptr;
    QLabel *lblUnits = nullptr;
    TKelDBDatePicker *fdpTargetDate = nullptr;
    TKelDBIDComboBox *cbxStatus = nullptr;
    TAppointmentResourceSelectDataFrame *fraResource = nullptr;
    TKelButton *btnSchedule = nullptr;

private:
    void BuildControls();
    void HookFields();
    void CountChanged(TField *Field);
    void TargetTyped();
    void ShowUnits();
    void EnsureComments();
    TField *Field(const char *Name) const;

    TRecallPatient FPatient;
    TDateTime FDate;
    int FResourceID = 0;
    bool FCounting = false;
    bool FTargeting = false;
    TfrmRichViewEditSubform *FComments = nullptr;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};
