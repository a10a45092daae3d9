#pragma once

// "DevuzudIdori": the panel docked at the left of the main window that follows today's patients
// from arrival to checkout, one two-line row per appointment, and moves them on by status.

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "RTL/DateTime.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;
class TCustomImageList;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TSchedulerSvcClient;
class TZOLTDataList;
class TZOLTPlugInItemLink;

// An appointment type's colours, by ID.
struct TAppointmentTypeColors {
    int ID = 0;
    QString Name;
    int BackgroundColor = 16777215;
    int TextColor = 0;
};

// One row of the panel.
struct TAppt {
    int AppointmentID = 0;
    // 0 for a new patient not yet in the patient file.
    int PatientID = 0;
    QString PatientName;
    TDateTime AppointmentDate, StartTime, EndTime;
    bool HasBasisTime = false;
    TDateTime BasisTime;
    QString AppointmentStatus;
    int ResourceID = 0;
    QString ResourceName;
    int ResourceColor = 0;
    int ResourceDetailID = 0;
    int ExamRoomID = 0;
    QString ExamRoomName;
    int ReferDoctorID = 0;
    QString ReasonForAppointment;
    const TAppointmentTypeColors *AppointmentType = nullptr;
};

namespace ActiveScheduling {
// Status bits of "ActiveSchedulerSettings" and the status letter each follows.
struct TStatusBit {
    int Bit;
    const char *Letter;
    const char *Caption;
};
extern const TStatusBit StatusBits[7];
// "(1h 15m)": whole minutes from From to To, never below 0.
QString ElapsedText(TDateTime From, TDateTime To);
// The next row after Current whose name starts with Letter (case-insensitive), wrapping to the
// top and up to Current; -1 when none.
int NextRowByLetter(const std::vector<std::unique_ptr<TAppt>> &Items, int Current, QChar Letter);
} // namespace ActiveScheduling

class TfrmActiveScheduling : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmActiveScheduling, TfrmZOLTDBForm)

public:
    explicit TfrmActiveScheduling(TComponent *AOwner);
    ~TfrmActiveScheduling() override;

    void Prepare(QWidget *ParentControl);
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // Rebuilds the list (and the exam-room menu with Rooms).
    void BuildList(bool Rooms = true);
    // The clock of "today", lateness and waiting times; tests set their own.
    void SetClock(std::function<TDateTime()> Clock);
    TDateTime CurrentTime() const { return FClock(); }
    void SetRefreshInterval(int Seconds);
    int TimerHandle() const { return FTimerHandle; }
    // What one timer trigger does.
    void TimerTick();
    // The popup's visibility for the current row.
    void UpdatePopup();
    void ShowPopupAt(const QPoint &Global);
    bool Busy() const { return FBusy; }
    int ListReads() const { return FListReads; }
    int CurrentRow() const;
    const TAppt *CurrentAppt() const;
    const std::vector<std::unique_ptr<TAppt>> &Items() const { return FItems; }
    bool IsLate(const TAppt &Appt) const;
    // The right end of the second line: the wait since arrival, or the time late since the start.
    QString WaitingText(const TAppt &Appt) const;
    bool ShowResColors() const { return FShowResColors; }
    bool ShowApptTypeBox() const { return FShowApptTypeBox; }
    const QImage &Image(int Index) const;
    TZOLTPlugInItemLink *PrintLink() const { return FLinkApptPrint.get(); }

    QLabel *lblTitle = nullptr;
    QToolBar *tbrMain = nullptr;
    QListWidget *drwSelect = nullptr;
    QMenu *popSelect = nullptr;
    QMenu *smnInRoom = nullptr;
    QMenu *smnPrint = nullptr;
    QAction *actConfigure = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actHelp = nullptr;
    QAction *itmOpenInScheduler = nullptr;
    QAction *itmEditAppointment = nullptr;
    QAction *itmAddPatient = nullptr;
    QAction *itmEditPatient = nullptr;
    QAction *itmRefresh = nullptr;
    QAction *itmInRoom = nullptr;
    QAction *itmCancelByOffice = nullptr;
    QAction *itmCancelByPatient = nullptr;
    QAction *itmNoShow = nullptr;
    std::vector<std::pair<QString, QAction *>> itmStatuses;
    std::vector<QAction *> FPIPopupTBXItems;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ReadSettings();
    void LoadAppointmentTypes();
    void LoadExamRooms();
    void ChangeStatus(const QString &Status, int ExamRoomID);
    void Cancel(const QString &Status);
    void RunPlugIn(const QString &Index);
    void FillPrintData();
    QAction *NewAction(const char *Name, const QString &Caption, int Image,
                       std::function<void()> Click);

    int FDisplaySettings = 0;
    bool FAllRes = true;
    bool FShowResColors = false;
    bool FShowApptTypeBox = true;
    int FRefreshInterval = 0;
    int FTimerHandle = -1;
    bool FBusy = false;
    int FListReads = 0;
    std::vector<std::unique_ptr<TAppt>> FItems;
    std::vector<std::unique_ptr<TAppointmentTypeColors>> FAppointmentTypes;
    std::unique_ptr<TZOLTDataList> FSettings;
    std::unique_ptr<TZOLTPlugInItemLink> FLinkApptPrint;
    std::function<TDateTime()> FClock;
    std::vector<QImage> FImages;
    TSchedulerSvcClient *FSchedulerSvcClient = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
    TDAMemDataTable *tblTracking = nullptr;
    TDAMemDataTable *tblExamRooms = nullptr;
    TDAMemDataTable *tblApptTypes = nullptr;
    QAction *sepPlugIns = nullptr;
};

// The rows: resource strip, name and type box, then status image, time, room and waiting time.
class TActiveSchedulingDelegate : public QStyledItemDelegate {
public:
    explicit TActiveSchedulingDelegate(TfrmActiveScheduling *Form);
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override;
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;

private:
    TfrmActiveScheduling *FForm;
};

// The dock item of the toolbar entry "DevuzudIdori": the form is made in Prepare.
class TMainLeftActiveSchedulingWrapper : public TZOLTInterfacedObject,
                                         public IZOLTPlugInItemIntf,
                                         public IZOLTPlugInItemDockItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemDockItemIntf)

public:
    TMainLeftActiveSchedulingWrapper();
    ~TMainLeftActiveSchedulingWrapper() override;

    void Prepare(QWidget *AParent) override;
    QWidget *GetWinControl() override;
    void FreePanel() override;
    void Init(TZOLTPlugInItemDockItemPassObj *PassObj) override;

    TfrmActiveScheduling *Form() const { return FForm; }

private:
    QPointer<TfrmActiveScheduling> FForm;
    TZOLTPlugInItemDockItemPassObj *FPassObj = nullptr;
};

namespace uActiveScheduling {
// The panel in place of its stand-in under item "816DCAA78D2F487A95447FF19F8ACEF3".
void RegisterWindows();
} // namespace uActiveScheduling
