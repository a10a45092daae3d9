#pragma once

#include "uAppointmentInclude.h"
#include "uZOLTDBForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include "RTL/DateTime.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolBar;
class QWidget;
class TAppointmentGroupROArray;
class TCustomImageList;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TdatOfficeData;
class TdxDBTreeList;
class TfraSchedulerCalendar;
class TPlanner;
class TPlannerItem;
class TSchedulerSvcClient;
class TTreeListColumn;
class TZOLTDataList;
class TZOLTFormHandler;
class TZOLTPendingTimerCall;
struct TPlannerCellDraw;
struct TPlannerItemChange;
struct TPlannerHit;
class QDropEvent;

namespace uAppointmentDataSchedule {
class TdatAppointmentData;
}

// The practice's appointment book: a day planner with a column per day (Daily, 7 Day Week,
// 5 Day Week) or per visible resource (By Resource), the month calendars, the user's resources
// with their visibility and order, and the commands of the book. A top-level window with its
// own task-bar entry, made by the open-scheduler list; closing frees it.
class TfrmScheduler : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmScheduler, TfrmZOLTDBForm)

public:
    enum TSchedulerTab { stDaily = 0, stSevenDay = 1, stFiveDay = 2, stByResource = 3 };

    explicit TfrmScheduler(TComponent *AOwner);
    ~TfrmScheduler() override;

    void AfterConstruction() override;
    void BeforeDestruction() override;
    void FormCreate(TObject *Sender) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;
    void FormDestroy(TObject *Sender) override;

    // Remembers the opener and opens at the date and time with the resource's column selected
    // (0: none chosen).
    bool Open(TDateTime ADate, TDateTime ATime, int ResourceID, QWidget *ParentForm);
    // Opens or re-shows the window at a date and time; false when the user may not see the
    // book (the window is then closed).
    bool OpenToTimeSlot(TDateTime ADate, TDateTime ATime, int ResourceID, QWidget *ParentForm);
    // The tab (>= 0), the resource's row (> 0, not on the 5-day tab), the date (> 0) and the
    // time (> 0), then a refresh.
    virtual void SchedulerGoto(TDateTime ADate, TDateTime ATime, int ResourceID, int SchedulerTab);
    // The date and resource of the selected column, the time of the selected cell.
    TDateTime CurrSelectedDate() const;
    TDateTime CurrSelectedTime() const;
    int CurrSelectedResID() const;

    void RefreshSchedule();
    // An appointment saved or removed anywhere shows at the next refresh.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // A logout closes the book, a locked workstation covers it, new types or events show.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    bool Locked() const { return FLocked; }
    // The appointment editor on the selected cell's date, time and resource, or on the
    // selected appointment.
    void AddAppointmentAtSelection();
    // A new event at the chosen cell, with the chosen row's resource.
    void AddEventAtSelection();
    void EditSelectedAppointment();
    // A refresh 100 ms from now on the application's timer pool, one for any number of
    // requests in between; false drops a waiting one.
    void DelayedRefresh(bool Schedule = true);
    // The exam-room menu again, then the book.
    void RefreshAll();

    // -- item operations
    // The selected items' appointments (events skipped) get the status; an exam room goes with
    // "I" once.
    void ChangeStatus(const QString &Status, int ExamRoomID = 0);
    // The removal editor for each selected appointment, with "O" or "C".
    void CancelSelected(const QString &Status);
    // Asks, then deletes every selected item.
    void DeleteSelected();
    bool ConfirmDelete();
    // The keys and times of the selected appointments and single-date events; the rows are read
    // again when pasted.
    void CopyToClipboard(bool Cut);
    // At the selected cell: the new rows are stored first, then the cut originals deleted.
    void PasteFromClipboard();
    void MoveToWorkspace();
    // The lines the Print link hands a report.
    QStringList BuildPrintData() const;
    void LoadExamRoomMenu();

    // -- the workspace: parked appointments of the practice and the user's open follow-ups
    struct TWorkspaceRow {
        QString Description;
        int AppointmentID = -1;
        QString TaskID;
        int ImageIndex = -1;
        int PatientID = 0;
        QString PatientName;
        QString DetailID;
        int ResourceID = -1;
        QString ResourceName;
        TDateTime TargetDate;
        QString Reason;
        TDateTime StartTime;
        TDateTime EndTime;
        TDateTime AppointmentDate;
    };
    void LoadWorkspace();
    const std::vector<TWorkspaceRow> &WorkspaceRows() const { return FWorkspace; }
    // A workspace row dropped on a cell of the book.
    void DropWorkspaceRow(int Row, int Position, int Cell);
    // The drag's format: the row's index in the list.
    static const char *WorkspaceMimeType();
    void SetSelectedDate(TDateTime Value);
    TDateTime SelectedDate() const { return FSelectedDate; }
    int ActiveTab() const;
    const TAppointmentGroupList &AppointmentGroups() const { return *FAppointmentGroups; }
    // The stack of windows the book opens over itself (its editors): while one is open the book's
    // tabs, planner and left panel are off.
    TZOLTFormHandler *SchedulerFormHandler() const { return FSchedulerFormHandler.get(); }
    // The planner's item of a scheduled item's ID (events and appointments apart).
    TPlannerItem *FindPlannerItem(int ID, bool Event) const;
    // The hint of a planner item, as rich text.
    QString ItemHint(TPlannerItem &Item);

    TDateTime WeekStartDate;
    TDateTime WeekEndDate;
    bool Updating = false;
    bool Loading = false;
    // Milliseconds; 0 is off.
    int AutoRefresh = 0;

    // -- controls
    QTabBar *pgeMain = nullptr;
    QSplitter *splLeft = nullptr;
    QWidget *pnlLeft = nullptr;
    QToolBar *tbrDate = nullptr;
    QAction *actPrevYear = nullptr;
    QAction *actPrevMonth = nullptr;
    QAction *actToday = nullptr;
    QAction *actNextMonth = nullptr;
    QAction *actNextYear = nullptr;
    QSplitter *splDate = nullptr;
    QWidget *pnlCalendars = nullptr;
    TdxDBTreeList *tlsResources = nullptr;
    TTreeListColumn *colResource = nullptr;
    TTreeListColumn *colVisible = nullptr;
    TTreeListColumn *colResourceID = nullptr;
    TTreeListColumn *colOrderID = nullptr;
    QToolBar *tbrResources = nullptr;
    QAction *actAddResource = nullptr;
    QAction *actEditResource = nullptr;
    QAction *actMoveUp = nullptr;
    QAction *actMoveDown = nullptr;
    QMenu *popResources = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *actAddAppointment = nullptr;
    QAction *actAddEvent = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actRefresh = nullptr;
    QMenu *smnFind = nullptr;
    QAction *actFreeSlot = nullptr;
    QAction *actFindAppointment = nullptr;
    QAction *actSync = nullptr;
    QMenu *smnPrint = nullptr;
    QAction *actHelp = nullptr;
    QAction *actClose = nullptr;
    TPlanner *plnMain = nullptr;
    QMenu *popScheduler = nullptr;
    // The status entries, by letter, and the In Room sub-menu of exam rooms.
    std::vector<std::pair<QString, QAction *>> actStatuses;
    QAction *actInRoom = nullptr;
    QMenu *smnInRoom = nullptr;
    QAction *actCancelByOffice = nullptr;
    QAction *actCancelByPatient = nullptr;
    QAction *actMoveToWorkspace = nullptr;
    QAction *actAddPatient = nullptr;
    QAction *actEditPatient = nullptr;
    QAction *sepPlugIns = nullptr;
    QSplitter *splWorkspace = nullptr;
    QWidget *pnlWorkspace = nullptr;
    QToolBar *tbrWorkspace = nullptr;
    QListWidget *tlsWorkspace = nullptr;
    QAction *actWsEditPatient = nullptr;
    QAction *actWsGotoDate = nullptr;
    QAction *actWsRefresh = nullptr;
    QStatusBar *stbMain = nullptr;
    QLabel *lblStatusCount = nullptr;
    QLabel *lblStatusToday = nullptr;
    QLabel *pnlLock = nullptr;
    TCustomImageList *imlScheduler = nullptr;

    TDARemoteDataAdapter *rdaScheduler = nullptr;
    TDAMemDataTable *dtApptRsrc = nullptr;
    TDataSource *dsrApptRsrc = nullptr;
    TDAMemDataTable *dtApptType = nullptr;
    TDAMemDataTable *dtExamRooms = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void keyReleaseEvent(QKeyEvent *Event) override;

private:
    void BuildLayout();
    void LoadOfficeHours();
    void ReadOfficeHours();
    void BuildCalendars();
    void RepaintCalendars();
    QColor CalendarCellColor(TDateTime Date) const;
    void SnapSplitters();
    void LoadResources();
    void LoadSettings();
    void SaveSettings();
    // A stored number; -1 for none.
    int SettingValue(const char *Name) const;
    void SaveResourceOrders();
    TSlot *SlotOf(int ResourceID);
    TSlot *SlotOfCurrentRow();
    void AddGroup(TDateTime Date, int ResourceID, int DetailID, TSlot *Slot,
                  const QString &Caption);
    void MergeAnswer(TAppointmentGroupROArray &Answer);
    void BuildPlannerItems();
    void SetStatusImages(TPlannerItem &Item, const TScheduledItem &Scheduled);
    void SetActiveCells();
    void ConsumeGoto();
    void UpdateResourceButtons();
    void UpdateCommandState();
    void BuildItemCommands();
    void BuildWorkspace();
    void UpdateWorkspaceButtons();
    void PlannerRightClick(const TPlannerHit &Hit, const QPoint &Global);
    bool ItemMoving(const TPlannerItemChange &Change) const;
    void ItemMoved(const TPlannerItemChange &Change);
    void ItemSized(const TPlannerItemChange &Change);
    // Message 10 from this window for the appointment as it lies now.
    void SendModified(int AppointmentID, int ResourceID, TDateTime Date, TDateTime Start,
                      TDateTime End, int PatientID);
    void DeleteScheduledItem(bool Ask, bool IsEvent, int ID);
    QList<TScheduledItem *> SelectedScheduled() const;
    TAppointmentGroup *GroupAt(int Position) const;
    void PaintSlotBackground(QPainter &Painter, const TPlannerCellDraw &Cell);
    void FetchInsuranceAndBalance(TScheduledItem &Item);
    void ResourceClicked(const QPoint &Point);
    void ToggleResourceVisible();
    void MoveResource(bool Up);
    void TabChanged(int Index);
    void OpenResourceEditor(bool Add);
    bool CanEditAppointments() const;
    int CurrentResourceRowID() const;

    bool FLocked = false;
    bool FGoto = false;
    TDateTime FGotoTime;
    TDateTime FGotoDate;
    int FGotoRes = 0;
    bool FUpdCal = false;
    int FLastCalHeight = 0;
    int FLastCalWidth = 0;
    bool FShowCanceledAppts = true;
    bool FSaveResOrders = false;
    bool FReadOnly = false;
    // The edit right on "Appointments", asked for as the window opens.
    bool FCanEdit = false;
    bool FAltAlone = false;
    bool FSnapping = false;
    TDateTime FSelectedDate;
    TDateTime FFirstCalDate;
    TDateTime FLastCalDate;
    QPointer<QWidget> ParentForm;
    std::vector<std::unique_ptr<TSlot>> FSlots;
    std::unique_ptr<TSlot> FOfficeSlot;
    std::unique_ptr<TAppointmentGroupList> FAppointmentGroups;
    std::vector<TfraSchedulerCalendar *> FCalendars;
    std::unique_ptr<TZOLTDataList> FSettings;
    std::unique_ptr<TZOLTFormHandler> FSchedulerFormHandler;
    uAppointmentDataSchedule::TdatAppointmentData *datAppt = nullptr;
    TSchedulerSvcClient *FSchedulerSvcClient = nullptr;
    std::unique_ptr<TZOLTPendingTimerCall> FDelayedRefresh;
    std::vector<TWorkspaceRow> FWorkspace;
    // An exam room chosen under "In Room", used by the next status change alone.
    int FExamRoomID = 0;
    QTimer *FAutoRefreshTimer = nullptr;
};

// Every command that shows the book goes through here: the first open scheduler window, or a
// new one, opened at the date and time with the resource's column chosen.
bool OpenScheduler(TDateTime ADate, TDateTime ATime, int ResourceID, QWidget *ParentForm);

// The plug-in object of the navigator, tool bar and quick-navigation items: today, at the
// user's "SchedulerOpenToTime" hour (0 to 23; anything else is the current time).
class TSchedulerWrapper : public TZOLTInterfacedObject,
                          public IZOLTPlugInItemExecuteIntf,
                          public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    TSchedulerWrapper();
    ~TSchedulerWrapper() override;
    void Execute(const QString &CustomStrData) override;
    // The time of day the book opens at for the setting's value, given the current time.
    static TDateTime OpenTime(int SchedulerOpenToTime, TDateTime CurrentTime);
};

// Puts the scheduler in place of its stand-in on the module's three items.
void RegisterSchedulerWindow();
