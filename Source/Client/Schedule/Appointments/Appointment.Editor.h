#pragma once

#include "uKelvaEditorDA.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class TAppointmentModified;
class TDataSet;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TAppointmentResourceSelectDataFrame;
class TAppointmentTypeSelectDataFrame;
class TDAMemDataTable;
class TDBComboBox;
class TDBEdit;
class TKelButton;
class TKelDBDatePicker;
class TKelDBIDComboBox;
class TLocationSelectDataFrame;
class TPatientAlertHandler;
class TReferDoctorSelectDataFrame;
class TfraPatientAccountInformation;
class TfrmRichViewEditSubform;
class TqnAlertPanel;
class TZOLTButtonEdit;
class TZOLTDBPhoneEdit;
class TZOLTDBTimeEdit;

// A status the editor offers: its letter, its caption and its picture.
struct TAppointmentStatus {
    QString AppointmentStatusLetter;
    QString AppointmentStatusName;
    int AppointmentStatusPicNum = 0;
};

namespace AppointmentEditor {
// The messages of appointments: 10 saved (Param1 the patient, Param2 a TAppointmentModified),
// 53 removed (Param1 the appointment).
inline constexpr int Modified = 10;
inline constexpr int Removed = 53;
// The user drop-down list of the reasons for appointments.
inline constexpr char ReasonDropDownType[] = "A778F4C3327545ECAE653C00209495B0";
// The record messages 10 and 53 carry, filled from an appointment's row.
void FillModified(TDataSet &Row, TAppointmentModified &Modified);
// Brings an open editor of the appointment to the front, else opens one as an MDI child.
bool EditAppointment(int AppointmentID, QWidget *ParentForm);
// A new appointment as an MDI child: for a patient (0: none yet) or for the task's patient and
// follow-up reason, on the date, at the time, with the resource (0 or less: none).
bool AddAppointment(std::int32_t PatientID, TDateTime Date, TDateTime Time, int ResourceID,
                    QWidget *ParentForm);
bool AddAppointmentByTask(const QString &TaskID, TDateTime Date, TDateTime Time, int ResourceID,
                          QWidget *ParentForm);
// The editor in place of its stand-ins: the editor of "Appointments", and the window other
// windows open by ScheduleWindows::AppointmentEditor with "APPOINTMENTID=<id>" (edit) or
// "PATIENTID=", "TASKID=", "APPOINTMENTDATE=yyyy-MM-dd", "STARTTIME=hh:mm", "RESOURCEID=" lines
// (add).
void RegisterWindows();
} // namespace AppointmentEditor

// One appointment ("AppointmentEditor" of "AppointmentSvc"): who it is for (a patient on file or
// a new patient not entered yet), when, with which resource, where, of which type and status,
// why, who referred, reminded, walk-in, and comments. Shows the patient's alerts, account and
// other appointments, and warns of an inactive patient or a non-patient. The server refuses a
// booking over another desk's that this one was never shown; saving again books it.
class TfrmAppointmentEditor final : public TfrmKelvaEditorDA, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentEditor, TfrmKelvaEditorDA)
    KV_INTERFACES(TfrmKelvaEditorDA, IZOLTSearchSelectResult)

public:
    explicit TfrmAppointmentEditor(TComponent *AOwner);
    ~TfrmAppointmentEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // DeleteAppointment of the server, then 53 to the open windows.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    bool Add(std::int32_t APatientID, TDateTime ADate, TDateTime ATime, int ResourceID,
             QWidget *AParentForm);
    bool AddByTask(const QString &TaskID, TDateTime ADate, TDateTime ATime, int ResourceID,
                   QWidget *AParentForm);
    bool Edit(int ID, QWidget *AParentForm) override;
    // The editors' registry opens by text key.
    bool Edit(const QString &ID, QWidget *AParentForm) override {
        return Edit(ID.toInt(), AParentForm);
    }
    using TfrmKelvaEditorDA::Add;
    using TfrmKelvaEditorDA::Edit;

    std::int32_t PatientID() const { return FPatientID; }
    void SetPatientID(std::int32_t Value);

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    QString NeedTableName() override;
    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The user's choice of an existing or a new patient.
    void ChooseExisting(bool Existing);
    void SelectPatient();
    void ShowWhoMade();
    void LoadReasons();
    void RefreshPatientPanel();
    void RefreshOtherAppointments();
    const std::vector<TAppointmentStatus> &Statuses() const { return FStatuses; }

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabOtherAppts = nullptr;
    QWidget *tabComments = nullptr;
    TqnAlertPanel *pnlAlerts = nullptr;
    QRadioButton *rbnExisting = nullptr;
    QRadioButton *rbnNew = nullptr;
    QWidget *pnlPatient = nullptr;
    TZOLTButtonEdit *bedPatient = nullptr;
    QLabel *lblAge = nullptr;
    QLabel *lblAgeValue = nullptr;
    QLabel *lblPhone = nullptr;
    QLabel *lblPhoneValue = nullptr;
    QLabel *lblAccount = nullptr;
    TfraPatientAccountInformation *fraAccount = nullptr;
    QWidget *pnlNewPatient = nullptr;
    TDBEdit *edtLastName = nullptr;
    TDBEdit *edtFirstName = nullptr;
    TDBEdit *edtMiddleName = nullptr;
    QLabel *lblBirthDate = nullptr;
    TKelDBDatePicker *fdpBirthDate = nullptr;
    TDBEdit *edtSocialSecurity = nullptr;
    TKelDBIDComboBox *cbxSex = nullptr;
    TZOLTDBPhoneEdit *edtNewPhone = nullptr;
    QGroupBox *grpAppointment = nullptr;
    TKelDBDatePicker *fdpAppointmentDate = nullptr;
    TZOLTDBTimeEdit *edtStartTime = nullptr;
    TZOLTDBTimeEdit *edtEndTime = nullptr;
    QSpinBox *spnDuration = nullptr;
    TAppointmentResourceSelectDataFrame *fraResource = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;
    TAppointmentTypeSelectDataFrame *fraType = nullptr;
    TKelDBIDComboBox *cbxStatus = nullptr;
    TDBComboBox *cbxReason = nullptr;
    QToolButton *btnReason = nullptr;
    TReferDoctorSelectDataFrame *fraReferredBy = nullptr;
    QCheckBox *chkReminded = nullptr;
    QCheckBox *chkWalkIn = nullptr;
    TKelButton *btnWhoMade = nullptr;
    QTreeWidget *tvwOtherAppts = nullptr;
    TDAMemDataTable *tblOtherAppts = nullptr;
    TDAMemDataTable *tblOtherApptsNew = nullptr;

private:
    void BuildControls();
    QWidget *BuildPatientPanel(QWidget *Parent);
    QWidget *BuildNewPatientPanel(QWidget *Parent);
    QWidget *BuildAppointmentBox(QWidget *Parent);
    void BuildOtherAppointments();
    void ShowPanels();
    void DataChanged(TField *Field);
    void DurationChanged();
    void ShowDuration();
    void ShowBirthDate();
    void EnsureComments();
    bool Problem(QWidget *Control, const QString &Message);
    QString FieldText(const char *Name) const;

    std::int32_t FPatientID = 0;
    std::int32_t FRememberedPatientID = 0;
    std::int32_t FResponsiblePatientID = 0;
    TDateTime FDate;
    TDateTime FTime;
    int FResourceID = 0;
    QString FTaskID;
    bool FOpen = false;
    bool FSettingRadios = false;
    bool FSettingTimes = false;
    std::vector<TAppointmentStatus> FStatuses;
    std::unique_ptr<TPatientAlertHandler> FAlertHandler;
    TfrmRichViewEditSubform *FComments = nullptr;
    TInterfacePtr<IZOLTSearchSelectResult> FPatientReceiver;
};
