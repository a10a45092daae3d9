#pragma once

#include "uCrossModuleIncludeScheduleClient.h"
#include "uPatientInclude.h"
#include "uPatientSelectFrame.h"

#include "uZOLTEditor.h"
#include "uZOLTPlugInClientHelper.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class IZOLTObjMan;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class TDBComboBox;
class TDoctorSelectDataFrame;
class TFacilitySelectDataFrame;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TLocationSelectDataFrame;
class TReferDoctorSelectDataFrame;
class TStateSelectDataFrame;
class TZOLTDBTimeEdit;
class TZOLTTransaction;

// The editor of one encounter (ChEncntr): patient, clinical date and time, the providers,
// location and facility, template, summary, chief complaint, accident and Meaningful Use flags.
// Saving a new one also lays out its note sections from the template, links the appointment and
// makes its tasks, all in one transaction; the task service's own changes follow the commit.
class TfrmEncounterEditor : public TfrmZOLTEditor,
                            public IPatientSelectCallback,
                            public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmEncounterEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IPatientSelectCallback, IZOLTSearchSelectResult)

public:
    explicit TfrmEncounterEditor(TComponent *AOwner);
    ~TfrmEncounterEditor() override;

    bool Add(int AppointmentID, std::int32_t APatientID, int DoctorID, int ReferDocID,
             const QString &Summary, QWidget *AParentForm);
    // The row, then its patient; a discarded encounter opens read-only.
    bool Edit(const QString &ID, QWidget *AParentForm) override;
    using TfrmZOLTEditor::Add;
    using TfrmZOLTEditor::Edit;

    void FormNeedString(int Kind, QString &Text) override;
    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    // A drop-down change of either pick list's type fills that list again.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void PatientSelectionChanged(std::int32_t PatientID) override;
    // The patient manager's choice, in select mode from the patient frame's button.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The edit menu of a pick list's box (chief complaint or summary), its items enabled from
    // the box's state now; owned by the caller.
    QMenu *NewPickListMenu(TDBComboBox *Combo);

    void SetPatient(std::int32_t PatientID);
    const PatientPassRec &Patient() const { return FPatient; }
    int ApptID() const { return FApptID; }
    // The object manager the whole-document templates are copied with; the globals' when unset.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);

    QLabel *lblPatient = nullptr;
    TPatientSelectFrame *fraPatient = nullptr;
    TDoctorSelectDataFrame *fraDoctor = nullptr;
    TDoctorSelectDataFrame *fraSupervisingDoctor = nullptr;
    TDBComboBox *cbxSummary = nullptr;
    TKelDBIDComboBox *cbxTemplate = nullptr;
    TReferDoctorSelectDataFrame *fraReferDoctor = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    TFacilitySelectDataFrame *fraFacility = nullptr;
    TKelDBDatePicker *dtpEncounterDate = nullptr;
    TZOLTDBTimeEdit *edtEncounterTime = nullptr;
    TDBComboBox *cbxChiefComplaint = nullptr;
    QCheckBox *chkAccident = nullptr;
    QGroupBox *pnlAccident = nullptr;
    TKelDBDatePicker *dtpAccidentDate = nullptr;
    TKelDBIDComboBox *cbxAccidentType = nullptr;
    QLabel *lblState = nullptr;
    TStateSelectDataFrame *fraState = nullptr;
    // In the order of the flag columns.
    std::vector<QCheckBox *> chkMeaningfulUse;

private:
    struct TTemplateRow {
        QString ID, Name, Type;
    };
    void BuildControls();
    void LoadTemplates();
    void FillPickList(TDBComboBox *Combo, const QString &DropDownTypeID);
    void ShowAccident();
    void AccidentClicked(bool Checked);
    void ShowFlags();
    QString TemplateType(const QString &TemplateID) const;
    void LoadPatientInfo();
    void WriteNames();
    void WriteSections(const QString &EncounterID, TDateTime EncounterDate,
                       std::vector<std::function<void()>> &Announcements);
    // False when the server refused the save's statements: the refusal went to the row's
    // reconcile event and the transaction stays uncommitted.
    bool CommitOrReconcile(TZOLTTransaction &Transaction, bool Adding);
    // The tasks made on the main connection; what the task service must do after the commit
    // goes into AfterCommit.
    void WriteTasks(bool Adding, int OldDoctorID, std::vector<std::function<void()>> &AfterCommit,
                    bool &NoProvider);

    PatientPassRec FPatient;
    int FApptID = -1;
    bool FAdding = false;
    int FLoadedDoctorID = 0;
    bool FShowing = false;
    std::vector<TTemplateRow> FTemplates;
    TInterfacePtr<IZOLTObjMan> FObjMan;
    // The manager may outlive the editor: it hands the choice on only while the editor exists.
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};

// Asks first when the patient has an open encounter of today; No opens nothing.
void AddEncounter(int AppointmentID, std::int32_t PatientID, int DoctorID, int ReferDocID,
                  const QString &Summary, QWidget *ParentForm);
// An editor already open on the encounter comes to the front instead of a second one.
void EditEncounter(const QString &EncounterID);
// Marks the encounter "D" after one question, clears its appointment's link, removes its tasks
// and sends 115. A signed or partly signed encounter is refused. True when discarded.
bool DiscardEncounter(const QString &EncounterID, std::int32_t PatientID, bool Verify,
                      QWidget *ParentForm);

// The note editor a new encounter opens in after its first save; the current encounter's
// window brings it. Empty: nothing opens.
using TEncounterNoteEditorOpener = std::function<void(
    const QString &EncounterID, const PatientPassRec &Patient, QWidget *ParentForm)>;
void SetEncounterNoteEditorOpener(TEncounterNoteEditorOpener Opener);

// The scheduler's "Create Encounter" on an appointment.
class TScheduleCreateEncounterWrapper : public TZOLTInterfacedObject,
                                        public IZOLTPlugInItemIntf,
                                        public ISchedulerPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ISchedulerPlugInItemIntf)

public:
    void Execute(TSchedulingPlugInPassObj *PassObj) override;
};
