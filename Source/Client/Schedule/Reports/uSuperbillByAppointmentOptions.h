#pragma once

#include "uZOLTReportOptions.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"

#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TAppointmentResourceReportCriteriaFrame;
class TKelDatePicker;
class TKelEditButton;
class TLocationSelectDataFrame;
class TSuperbillOptionSet;
class TSuperbillSelectDataFrame;
class TZOLTDataList;
class TZOLTSelectDataResult;

// "Superbill By Appointments": superbills ahead of the visits, for the bookings of a range
// (resource, appointment types, kinds of patient) or for one chosen booking, handed to the
// superbill report as an appointment option set.
class TfrmSuperbillByAppointmentOptions : public TfrmZOLTReportOptions,
                                          public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmSuperbillByAppointmentOptions, TfrmZOLTReportOptions)
    KV_INTERFACES(TfrmZOLTReportOptions, IZOLTSearchSelectResult)

public:
    explicit TfrmSuperbillByAppointmentOptions(TComponent *AOwner);
    ~TfrmSuperbillByAppointmentOptions() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Value) override;
    bool CheckValidity() override;
    void Print(bool Preview) override;

    // The single-appointment page with the booking shown as "<description>; Appt: <date> <time>".
    void ShowAppointment(int AppointmentID, const QString &Description, const QString &Date,
                         const QString &Time);
    void ChooseAppointment();
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The appointment types as they arrive: the checks kept (or the stored ones at first).
    void TypesArrived(TZOLTSelectDataResult *Result);
    // The checked type IDs, comma separated, in grid order.
    QString CheckedTypeIDs() const;
    // The option set as the report would get it; the caller owns it.
    void FillOptions(TSuperbillOptionSet &Options, bool Preview) const;
    int SingleAppointmentID() const { return FSingleAppointmentID; }

    QTabWidget *pgeMain = nullptr;
    QWidget *tabMultiple = nullptr;
    QWidget *tabSingle = nullptr;
    TKelDatePicker *fdpStartDate = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;
    QCheckBox *chkIncludeNewPatients = nullptr;
    QCheckBox *chkIncludeExistingPatients = nullptr;
    QCheckBox *chkIncludeCancelledAppointments = nullptr;
    TAppointmentResourceReportCriteriaFrame *fraResource = nullptr;
    TSuperbillSelectDataFrame *cbxDefaultSuperbill = nullptr;
    QRadioButton *rdoAllApptTypes = nullptr;
    QRadioButton *rdoSpecificApptTypes = nullptr;
    QWidget *pnlApptTypes = nullptr;
    QAction *actSelectAll = nullptr;
    QAction *actUnselectAll = nullptr;
    QAction *actInvert = nullptr;
    QTableWidget *grdApptTypes = nullptr;
    TKelEditButton *edtAppointment = nullptr;
    TLocationSelectDataFrame *fraLocation = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    class TTypesConsumer;
    void SetAllChecks(int Mode);
    std::unique_ptr<TZOLTDataList> FUserSettings;
    std::unique_ptr<TTypesConsumer> FApptTypes;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    int FSingleAppointmentID = 0;
    QString FStoredTypes;
};

namespace uSuperbillByAppointmentOptions {
void Open(QWidget *ParentForm);
void OpenForAppointment(int AppointmentID, const QString &ApptDescription, const QString &ApptDate,
                        QWidget *ParentForm, const QString &ApptTime);
} // namespace uSuperbillByAppointmentOptions

class TSuperbillByAppointmentWrapper : public TZOLTInterfacedObject,
                                       public IZOLTPlugInItemIntf,
                                       public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};
