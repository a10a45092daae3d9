#pragma once

#include "uScheduleReports.h"
#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"

#include <QString>

#include <memory>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TAppointmentReminderOptions;
class TKelEditButton;
class TZOLTDataList;
class TfraAppointmentResourceSelect;
class TfraDateSelect;

// "Appointment Reminder Options": reminder letters for a group of bookings (a range, one
// resource or all, in the chosen order) or for one booking of a patient on file; the message,
// its size and the already-reminded choice are the user's own and kept.
class TfrmAppointmentReminderOptions : public TfrmReportOptionsFastReportServerSideSchedule,
                                       public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentReminderOptions, TfrmReportOptionsFastReportServerSideSchedule)
    KV_INTERFACES(TfrmReportOptionsFastReportServerSideSchedule, IZOLTSearchSelectResult)

public:
    explicit TfrmAppointmentReminderOptions(TComponent *AOwner);
    ~TfrmAppointmentReminderOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void GetReportFromServer(QString &FileID) override;
    // What the server is asked for, from the controls; the caller owns it.
    TAppointmentReminderOptions *NewOptions() const;

    int AppointmentID() const { return FAppointmentID; }
    // 0 shows "< None Selected >".
    void SetAppointmentID(int Value);
    // The booking as the server describes it, on "Print Single Reminder".
    void ShowAppointment(int Value);
    // The appointment manager in select mode.
    void ChooseAppointment();

    // The manager's choice: a new patient's booking is refused and the manager stays open.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QTabWidget *pgeMain = nullptr;
    QWidget *tabGroup = nullptr;
    QWidget *tabSingle = nullptr;
    TfraDateSelect *fraDates = nullptr;
    QRadioButton *rdoAppointmentDate = nullptr;
    QRadioButton *rdoPatientID = nullptr;
    QRadioButton *rdoPatientName = nullptr;
    QRadioButton *rdoAppointmentResource = nullptr;
    QCheckBox *chkPrintAll = nullptr;
    QSpinBox *spnFontSize = nullptr;
    TfraAppointmentResourceSelect *fraResource = nullptr;
    QPlainTextEdit *memMessage = nullptr;
    TKelEditButton *edtAppointment = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ShowAppointmentText(const QString &Text);
    std::unique_ptr<TZOLTDataList> FSettings;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    int FAppointmentID = 0;
};

namespace uAppointmentReminderOptions {
// The open window to front and nothing more; else a new one, on "Print Single Reminder" with
// the booking when AppointmentID is not 0.
void Open(int AppointmentID, QWidget *ParentForm);
} // namespace uAppointmentReminderOptions

class TAppointmentReminderWrapper : public TZOLTInterfacedObject,
                                    public IZOLTPlugInItemIntf,
                                    public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    // APPOINTMENTID of the lines, 0 when missing.
    void Execute(const QString &CustomStrData) override;
};
