#pragma once

#include "uKelvaEditorDA.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabBar;
class QToolBar;
class QToolButton;
class QWidget;
class TClientDataSet;
class TDataSource;
class TdatDiagnosisData;
class TdxDBGrid;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TZOLTDataList;

// What the problem windows tell the open windows: Param1 a TGUIDNotifier with the problem's
// ID, Param2 the patient.
namespace ProblemMessages {
inline constexpr int Saved = 116;
inline constexpr int Deleted = 117;
void Send(int Msg, const QString &ProblemID, std::int32_t PatientID);
} // namespace ProblemMessages

namespace Problem::Editor {
// Brings the editor already open on the problem to the front, else opens one.
void EditProblem(const QString &ProblemID, QWidget *ParentForm);
// The encounter plan's new assessment and its Edit (empty openers: off).
void RegisterPlanOpeners(bool On);
} // namespace Problem::Editor

// What both problem editors are: the record "ProblemEditor" of "ProblemSvc" (ChProb), the data
// ID "PROBLEM".
class TfrmProblemRecordEditor : public TfrmKelvaEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmProblemRecordEditor, TfrmKelvaEditorDA)

public:
    explicit TfrmProblemRecordEditor(TComponent *AOwner);
    ~TfrmProblemRecordEditor() override;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;

protected:
    // Loads the record without showing the window; false when there is none.
    bool LoadRecord(const QString &ID, QWidget *AParentForm);
};

// One problem of a patient (ChProb, "ProblemEditor" of "ProblemSvc"): an assessment of an
// encounter or an entry of the chronic problem list. The diagnosis is typed by code or by
// description into its drop-down, picked from the user's quick list or from the patient's
// chronic problems (Follow Up), or searched. Choosing, in an encounter, a diagnosis that is an
// active chronic problem of the patient continues that problem with its onset date; the server
// ends the older one in the same save.
class TfrmProblemEditor : public TfrmProblemRecordEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmProblemEditor, TfrmProblemRecordEditor)
    KV_INTERFACES(TfrmProblemRecordEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmProblemEditor(TComponent *AOwner);
    ~TfrmProblemEditor() override;

    // ChronicOnly: the course list offers "Chronic" only.
    bool Add(std::int32_t PatientID, const QString &EncounterID, int OrdID, TDateTime OnsetDate,
             QWidget *AParentForm, bool ChronicOnly);
    bool Edit(const QString &ID, QWidget *AParentForm) override;
    using TfrmKelvaEditorDA::Add;
    using TfrmKelvaEditorDA::Edit;

    void NewRecord() override;
    void SaveChanges() override;
    void FormDestroy(TObject *Sender) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The diagnosis manager's choice: into the record, or (after Add) into the quick list.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t PatientID() const { return FPatientID; }
    const QString &EncounterID() const { return FEncounterID; }
    int OrdID() const { return FOrdID; }
    bool ChronicOnly() const { return FChronicOnly; }
    // The problem this one follows up; empty when none.
    const QString &FollowUpID() const { return FFUpID; }
    bool OnQuickSelectPage() const;

    // The select list.
    void RefreshSelectList();
    void SetShowByGroup(bool Value);
    void AddQuickClick();
    void EditQuickClick();
    void RemoveQuickClick();
    void ConvertClick();
    void SearchForDiagnosisClick();
    // A row of the select list clicked: its diagnosis into the record.
    void SelectListRowClicked();
    // A diagnosis chosen by the drop-down, the list or the search.
    void ChooseDiagnosis(int DiagnosisCodeID);

    QTabBar *tabSelect = nullptr;
    QToolBar *tbrQuick = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmRemove = nullptr;
    QAction *itmShowByGroup = nullptr;
    QWidget *pnlICD = nullptr;
    QRadioButton *rbICD9 = nullptr;
    QRadioButton *rbICD10 = nullptr;
    TClientDataSet *memQuick = nullptr;
    TDataSource *dsrQuick = nullptr;
    TdxDBGrid *grdQuick = nullptr;
    QMenu *pmnQuick = nullptr;
    QAction *itmConvert = nullptr;
    QLineEdit *edtDiagnosisCode = nullptr;
    QLineEdit *edtDiagnosisCodeName = nullptr;
    QToolButton *btnMoreOptions = nullptr;
    QAction *itmSearchDiagnosis = nullptr;
    QCheckBox *chkIncludeQuick = nullptr;
    TKelDBDatePicker *fdpOnsetDate = nullptr;
    TKelDBIDComboBox *cbxCondition = nullptr;
    TKelDBIDComboBox *cbxSeverity = nullptr;
    TKelDBIDComboBox *cbxCourse = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildControls();
    void FillCourseList();
    // The field changed: the boxes show it and, in an encounter, the follow-up is looked for.
    void DiagnosisChanged();
    void ShowDiagnosis();
    void FindFollowUp();
    void FilterQuickList();
    void UpdateSelectListActions();
    void AddToQuickList(int DiagnosisCodeID);
    // The box (the code box when ByName is false) stepped out of or left: the drop-down for a
    // changed text, an empty one clears the diagnosis. True when the drop-down opened.
    bool LeaveDiagnosisBox(QLineEdit *Box, bool ByName, bool Open);
    int DiagnosisCodeID() const;
    TField *Field(const char *Name) const;

    std::int32_t FPatientID = 0;
    QString FEncounterID;
    int FOrdID = 0;
    TDateTime FOnsetDate;
    bool FChronicOnly = false;
    QString FFUpID;
    bool FAddToQuick = false;
    bool FCodeChanged = false;
    bool FNameChanged = false;
    // The record was added and not saved yet.
    bool FInserting = false;
    // The course "C" came with the follow-up, not from the user.
    bool FCourseOfFollowUp = false;
    std::unique_ptr<TZOLTDataList> FSettings;
    std::unique_ptr<TdatDiagnosisData> datDiagnosis;
    TInterfacePtr<IZOLTSearchSelectResult> FSearchReceiver;
};
