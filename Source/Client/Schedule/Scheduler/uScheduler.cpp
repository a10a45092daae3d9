/*
 * Shows the appointment book as a planner, beside a strip of month calendars and a list of
 * resources. RefreshSchedule is the centre: it builds one group per column, asks the scheduler
 * service for their appointments, merges the answer and turns it into planner items. Groups and
 * planner positions share one index, and planner items point into the groups, so both are cleared
 * and filled together. Loading blocks a refresh while the window is set up, and Updating holds
 * back delayed ones. SchedulerGoto notes a target, which ConsumeGoto carries out once the columns
 * exist.
 */
#include "uScheduler.h"
#include "Appointment.Editor.h"
#include "uFrameSchedulerCalendar.h"

#include "Appointment.Finder.h"
#include "uAppointmentEventEditor.h"

#include "uAppointmentDataSchedule.h"
#include "uScheduleGlobals.h"
#include "uScheduleNeighbourWindows.h"
#include "uSchedulerSvcClient.h"
#include "uSchedulers.h"

#include "uCrossModuleIncludeScheduleShared.h"
#include "uOfficeData.h"
#include "uPatientInclude.h"
#include "uPatientProcedures.h"

#include "uTaskInclude.h"

#include "uZOLTTimerPool.h"

#include "uKelvaLookupQuery.h"
#include "uZOLTDataList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTTreeListLib.h"

#include "KelCalendar.h"

#include "KVSvrSchedule_Intf.h"
#include "SchedulerSchemaClient_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/Planner.h"
#include "UI/ThemeIcons.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcScheduler, "kelva.schedule.scheduler")

KV_DEFINE_CLASS(TfrmScheduler, TfrmZOLTDBForm)

namespace {

const QString AppointmentsKey = QStringLiteral("Appointments");
const QString ResourceDataID = QStringLiteral("APPOINTMENTRESOURCE");
constexpr char SchedulerItemIDs[][33] = {"4D0BCC4435FA48F882C6036411953B50",
                                         "785839F41FED454798CB3294FC2B9806",
                                         "25A8ED25CCD14AD69F0CB78638DCF9BD"};
// The Print list's report before and after the settings' version 2.
constexpr char OldPrintItem[] = "AD588AC9779F4AE9A5DE979710834DF7";
constexpr char PrintItem[] = "135BDDB712854D0FBE0474B8ADD94792";
constexpr int HeaderHeight = 20;
constexpr int MinutesPerDay = 24 * 60;
// A time of day no goto asks for.
constexpr double NoTime = -1;

// The window's pictures, in index order.
const char *const ImageNames[] = {"ZOLTAddSmall",
                                  "ZOLTEditSmall",
                                  "ZOLTDeleteSmall",
                                  "ZOLTPreviewPageFirst",
                                  "ZOLTPreviewPagePrevious",
                                  "ZOLTPreviewPageNext",
                                  "ZOLTPreviewPageLast",
                                  "PatientSmall",
                                  "AppointmentResourceTypeRoom",
                                  "AppointmentResourceTypeEquipment",
                                  "AppointmentWithNurse",
                                  "AppointmentReschedule",
                                  "AppointmentRecheck",
                                  "AppointmentNoShow",
                                  "AppointmentInRoom",
                                  "AppointmentCheckout",
                                  "AppointmentCanceledByPatient",
                                  "AppointmentCanceledByOffice",
                                  "AppointmentCanceled",
                                  "AppointmentBeingSeen",
                                  "AppointmentArrived",
                                  "ZOLTHelpSmall",
                                  "ZOLTCloseSmall",
                                  "ZOLTPrintSmall",
                                  "ZOLTRefreshSmall",
                                  "ZOLTArrow1U",
                                  "ZOLTArrow1D",
                                  "GotoSchedulerSmall",
                                  "ZOLTSearchSmall",
                                  "ZOLTEditsCut",
                                  "ZOLTEditsCopy",
                                  "ZOLTEditsPaste",
                                  "CentralSmall",
                                  "AppointmentCheckGreen",
                                  "ZOLTCommentsYes"};
// These are indexes into ImageNames, as are the bare image numbers passed to NewAction and those
// in SetStatusImages. A name inserted in the middle of that list shifts every later picture, so
// new names belong at its end.
enum TImage {
    imgPatient = 7,
    imgRoom = 8,
    imgEquipment = 9,
    imgNewPatient = 0,
    imgComments = 34,
};

// The weekday columns of a resource's and of the office's hours, from Sunday.
const char *const DayColumns[7][2] = {
    {"SUNSTART", "SUNEND"}, {"MONSTART", "MONEND"}, {"TUESTART", "TUEEND"}, {"WEDSTART", "WEDEND"},
    {"THUSTART", "THUEND"}, {"FRISTART", "FRIEND"}, {"SATSTART", "SATEND"}};

// Without globals or a login the answer is 0, which LoadResources then uses as the user's ID.
int LoggedInUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : 0;
}

// A start of exactly 1.0 has no hours, 2.0 follows the office's; an empty start has none.
TStartEndTime HoursOf(TField *Start, TField *End) {
    TStartEndTime Hours;
    if (!Start || Start->IsNull()) {
        Hours.NotOnDay = true;
        return Hours;
    }
    // A time of day is a fraction below 1, for example 0.375 for 9:00, so the whole numbers 1.0
    // and 2.0 can serve as marks without clashing with a real time.
    const double Value = Start->AsFloat();
    if (Value == 1.0)
        Hours.NotOnDay = true;
    else if (Value == 2.0)
        Hours.OfficeHours = true;
    else {
        // TimeOf drops a date part, so a start stored as a full date and time still gives the bare
        // hour.
        Hours.StartTime = TimeOf(TDateTime(Value));
        Hours.EndTime = End && !End->IsNull() ? TimeOf(End->AsDateTime()) : TDateTime(0);
    }
    return Hours;
}

QString Escaped(const QString &Text) {
    return Text.toHtmlEscaped();
}

// The week runs Sunday to Saturday; the 5-day week Monday to Friday, a Sunday belonging to the
// week after it.
TDateTime SundayOnOrBefore(TDateTime Day) {
    // DayOfWeek counts from 1 for Sunday. A Thursday is 5, so 4 days are taken off; a Sunday is 1
    // and stays where it is. The floor removes the time of day first.
    return TDateTime(std::floor(Day.Value()) - (DayOfWeek(Day) - 1));
}
TDateTime MondayOfWorkWeek(TDateTime Day) {
    // Sunday (1) moves one day forward, Monday (2) stays, Wednesday (4) goes back 2 days and
    // Saturday (7) goes back 5.
    const int WeekDay = DayOfWeek(Day);
    return TDateTime(std::floor(Day.Value()) + (WeekDay == 1 ? 1 : 2 - WeekDay));
}

QAction *NewAction(QObject *Parent, const char *Name, const QString &Caption,
                   TCustomImageList *Images = nullptr, int Image = -1) {
    auto *Action = new QAction(Caption, Parent);
    Action->setObjectName(QLatin1String(Name));
    // An index outside the list leaves the action without an icon instead of failing; the default
    // of -1 is used for actions that have just a caption.
    if (Images && Image >= 0 && Image < Images->Count())
        Action->setIcon(QIcon(QPixmap::fromImage(Images->GetImage(Image))));
    return Action;
}

QLabel *CaptionBar(QWidget *Parent, const QString &Text) {
    auto *Label = new QLabel(Text, Parent);
    Label->setAutoFillBackground(true);
    Label->setStyleSheet(
        QStringLiteral("background: palette(dark); color: palette(bright-text); padding: 2px;"));
    return Label;
}

} // namespace

// -- creation -------------------------------------------------------------------------------

TfrmScheduler::TfrmScheduler(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(QStringLiteral("Scheduler"));
    setObjectName(QStringLiteral("frmScheduler"));
    // A window of its own with a task-bar entry, over no other window.
    setWindowFlag(Qt::Window, true);
    setMinimumSize(640, 540);
    resize(1200, 720);
    imlScheduler = new TCustomImageList(this);
    imlScheduler->SetSize(16, 16);
    // Each name fills one slot even when no picture is found, with a transparent square as the
    // last resort. Skipping a missing one would move all later pictures away from the indexes the
    // window uses.
    for (const char *Name : ImageNames) {
        QImage Picture = ScheduleGlobals() ? ScheduleGlobals()->Image(QLatin1String(Name))
                                           : ScheduleResourceImage(QLatin1String(Name));
        // The few the stores lack come from the desktop's icons.
        if (Picture.isNull())
            ThemeImage(QLatin1String(Name), Picture);
        if (Picture.isNull()) {
            Picture = QImage(16, 16, QImage::Format_ARGB32);
            Picture.fill(Qt::transparent);
        }
        // One picture a slot: a strip would take several.
        imlScheduler->Add(Picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32));
    }

    FSchedulerSvcClient = new TSchedulerSvcClient(this);
    rdaScheduler = new TDARemoteDataAdapter(this);
    rdaScheduler->SetRemoteService(FSchedulerSvcClient->RemoteSvc());
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        rdaScheduler->SetDataStreamer(Globals->DABin2DataStreamer());
    // The tables made here share one adapter, which talks to the scheduler service. The logical
    // name is what ties a table to its data on the server, while the name is local. The schema
    // fields are created at once, so fields can be looked up before the table is opened.
    const auto NewTable = [this](const char *Name, const char *Logical,
                                 std::span<const TDASchemaField> Fields) {
        auto *Table = new TDAMemDataTable(this);
        Table->SetName(QLatin1String(Name));
        Table->SetRemoteDataAdapter(rdaScheduler);
        Table->SetLogicalName(QLatin1String(Logical));
        DACreateSchemaFields(*Table, Fields);
        return Table;
    };
    dtApptRsrc = NewTable("dtApptRsrc", "ApptResourcesByUserID",
                          SchedulerSchemaClient::ApptResourcesByUserIDFields);
    dtApptRsrc->Params().Add(QStringLiteral("USERID"));
    // ImageIndex and ParentID are filled in on the client for the tree. The same parent of -1 in
    // every row makes the list flat, and a resource type other than D, E or R gets no picture.
    dtApptRsrc->OnCalcFields = [](TDataSet *Row) {
        const QString Type = Row->FieldByName(QStringLiteral("RESOURCETYPE"))->AsString();
        const int Image = Type == QLatin1String("D")   ? imgPatient
                          : Type == QLatin1String("E") ? imgEquipment
                          : Type == QLatin1String("R") ? imgRoom
                                                       : -1;
        Row->FieldByName(QStringLiteral("ImageIndex"))->SetAsInteger(Image);
        Row->FieldByName(QStringLiteral("ParentID"))->SetAsInteger(-1);
    };
    dsrApptRsrc = new TDataSource(this);
    dsrApptRsrc->SetDataSet(dtApptRsrc);
    dtApptType = NewTable("dtApptType", "ApptType", SchedulerSchemaClient::ApptTypeFields);
    dtExamRooms = NewTable("dtExamRooms", "ExamRooms", SchedulerSchemaClient::ExamRoomsFields);

    FAutoRefreshTimer = new QTimer(this);
    // Measured from the end of a refresh: each tick stops it, the refresh starts it again.
    connect(FAutoRefreshTimer, &QTimer::timeout, this, [this] {
        FAutoRefreshTimer->stop();
        Guarded([&] { RefreshAll(); });
    });
    // The form's creation runs before AfterConstruction and needs these.
    LoadOfficeHours();
    // The layout takes imlScheduler and dsrApptRsrc as they are, so the pictures and the resource
    // table have to exist before this call.
    BuildLayout();
    FSchedulerFormHandler = std::make_unique<TZOLTFormHandler>();
    FSchedulerFormHandler->SetName(QStringLiteral("AppGlobals.SchedulerFormHandler"));
    FSchedulerFormHandler->SetMainForm(this);
    // While the form is disabled, the tabs, the planner and the left panel go grey as well. The
    // window brings itself to the front when it is enabled again.
    OnFormEnabledChange = [this](TObject *) {
        const bool Enabled = FormEnabled();
        for (QWidget *Part :
             {static_cast<QWidget *>(pgeMain), static_cast<QWidget *>(plnMain), pnlLeft})
            Part->setEnabled(Enabled);
        if (Enabled)
            activateWindow();
    };
}

TfrmScheduler::~TfrmScheduler() = default;

void TfrmScheduler::AfterConstruction() {
    TfrmZOLTDBForm::AfterConstruction();
}

void TfrmScheduler::LoadOfficeHours() {
    // The group list, the data module and the office's slot live as long as the window.
    // RefreshSchedule empties the group list but does not replace it, and SetActiveCells relies on
    // FOfficeSlot being there.
    FAppointmentGroups = std::make_unique<TAppointmentGroupList>();
    datAppt = new uAppointmentDataSchedule::TdatAppointmentData(this);
    FOfficeSlot = std::make_unique<TSlot>();
    ReadOfficeHours();
}

void TfrmScheduler::ReadOfficeHours() {
    // The practice's hours per weekday (the office keeps Thursday as THUR).
    const std::unique_ptr<TdatOfficeData> Office = std::make_unique<TdatOfficeData>(this);
    // If the office query is closed or has no row, the hours already held stay in place.
    // HandMessage calls this method again after the office has changed, so it writes over the old
    // values day by day.
    if (Office->qryOffice->Active() && !Office->qryOffice->Eof())
        for (int Day = 0; Day < 7; ++Day) {
            TDataSet *Row = Office->qryOffice;
            TField *Start = Row->FindField(QLatin1String(DayColumns[Day][0]));
            TField *End = Row->FindField(QLatin1String(DayColumns[Day][1]));
            // Day 4 is Thursday, counted from Sunday as 0. The second spelling is tried when the
            // usual column is absent.
            if (Day == 4 && !Start) {
                Start = Row->FindField(QStringLiteral("THURSTART"));
                End = Row->FindField(QStringLiteral("THUREND"));
            }
            FOfficeSlot->Hours[size_t(Day)] = HoursOf(Start, End);
            // The office itself cannot follow office hours.
            FOfficeSlot->Hours[size_t(Day)].OfficeHours = false;
        }
}

void TfrmScheduler::BuildLayout() {
    auto *Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    Outer->setSpacing(0);
    auto *Row = new QHBoxLayout;
    Row->setSpacing(0);
    Outer->addLayout(Row, 1);

    pgeMain = new QTabBar(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    pgeMain->setShape(QTabBar::RoundedWest);
    // The tab's index is compared directly with stDaily, stSevenDay, stFiveDay and stByResource
    // and is stored in the user's settings. Reordering the captions would change both the view
    // shown and the meaning of saved settings.
    for (const char *Caption : {"Daily", "7 Day Week", "5 Day Week", "By Resource"})
        pgeMain->addTab(QLatin1String(Caption));
    Row->addWidget(pgeMain, 0, Qt::AlignTop);
    // Connected after the tabs are added, because adding the first tab to an empty bar already
    // emits currentChanged. TabChanged uses colVisible, which is created further down.
    connect(pgeMain, &QTabBar::currentChanged, this,
            [this](int Index) { Guarded([&] { TabChanged(Index); }); });

    splLeft = new QSplitter(Qt::Horizontal, this);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setChildrenCollapsible(false);
    Row->addWidget(splLeft, 1);

    // -- the left panel: dates above, resources below
    pnlLeft = new QWidget(splLeft);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto *Left = new QVBoxLayout(pnlLeft);
    Left->setContentsMargins(0, 0, 0, 0);
    Left->setSpacing(0);
    Left->addWidget(CaptionBar(pnlLeft, QStringLiteral("  Date")));
    tbrDate = new QToolBar(QStringLiteral("Date"), pnlLeft);
    tbrDate->setObjectName(QStringLiteral("tbrDate"));
    tbrDate->setToolButtonStyle(Qt::ToolButtonIconOnly);
    actPrevYear = NewAction(this, "actPrevYear", QStringLiteral("Previous Year"), imlScheduler, 3);
    actPrevMonth =
        NewAction(this, "actPrevMonth", QStringLiteral("Previous Month"), imlScheduler, 4);
    actToday = NewAction(this, "actToday", QStringLiteral("Today"), imlScheduler, 27);
    actNextMonth = NewAction(this, "actNextMonth", QStringLiteral("Next Month"), imlScheduler, 5);
    actNextYear = NewAction(this, "actNextYear", QStringLiteral("Next Year"), imlScheduler, 6);
    // Each entry holds the step in years and months that its button makes from the selected date.
    // The loop puts Today in after the second button, so the bar reads previous year, previous
    // month, today, next month, next year.
    const struct {
        QAction *Action;
        int Years, Months;
    } Moves[] = {
        {actPrevYear, -1, 0}, {actPrevMonth, 0, -1}, {actNextMonth, 0, 1}, {actNextYear, 1, 0}};
    for (const auto &Move : Moves) {
        tbrDate->addAction(Move.Action);
        connect(Move.Action, &QAction::triggered, this, [this, Move] {
            Guarded([&] {
                SetSelectedDate(
                    TKelCalendar::ChangeDate(FSelectedDate, Move.Years, Move.Months, 0));
            });
        });
        if (Move.Action == actPrevMonth)
            tbrDate->addAction(actToday);
    }
    connect(actToday, &QAction::triggered, this,
            [this] { Guarded([&] { SetSelectedDate(Date()); }); });
    Left->addWidget(tbrDate);

    splDate = new QSplitter(Qt::Vertical, pnlLeft);
    splDate->setObjectName(QStringLiteral("splDate"));
    splDate->setChildrenCollapsible(false);
    Left->addWidget(splDate, 1);
    pnlCalendars = new QWidget(splDate);
    pnlCalendars->setObjectName(QStringLiteral("pnlCalendars"));
    pnlCalendars->setMinimumSize(TfraSchedulerCalendar::TileWidth,
                                 TfraSchedulerCalendar::TileHeight);
    // The tiles are placed by hand and not by a layout, so the resize events caught in eventFilter
    // are what makes BuildCalendars fit them to the panel.
    pnlCalendars->installEventFilter(this);
    auto *Resources = new QWidget(splDate);
    auto *ResLayout = new QVBoxLayout(Resources);
    ResLayout->setContentsMargins(0, 0, 0, 0);
    ResLayout->setSpacing(0);
    ResLayout->addWidget(CaptionBar(Resources, QStringLiteral("  Resources")));
    tlsResources = new TdxDBTreeList(this);
    tlsResources->SetName(QStringLiteral("tlsResources"));
    tlsResources->setParent(Resources);
    tlsResources->SetKeyField(QStringLiteral("RESOURCEID"));
    tlsResources->SetParentField(QStringLiteral("ParentID"));
    tlsResources->SetImages(imlScheduler);
    tlsResources->SetImageIndexField(QStringLiteral("ImageIndex"));
    tlsResources->SetDataSource(dsrApptRsrc);
    tlsResources->SetDragMode(TTreeListDragMode::dmAutomatic);
    tlsResources->setRootIsDecorated(false);
    colResource = tlsResources->CreateColumn();
    colResource->SetCaption(QStringLiteral("Resource"));
    colResource->SetFieldName(QStringLiteral("RESOURCENAME"));
    colResource->SetReadOnly(true);
    colResource->SetWidth(110);
    colVisible = tlsResources->CreateColumn();
    colVisible->SetCaption(QString());
    colVisible->SetFieldName(QStringLiteral("RESOURCEVISIBLE"));
    colVisible->SetKind(TTreeListColumnKind::ckCheck);
    colVisible->SetValueChecked(QStringLiteral("T"));
    colVisible->SetValueUnchecked(QStringLiteral("F"));
    // The window toggles it itself: the last visible resource stays.
    colVisible->SetReadOnly(true);
    colVisible->SetWidth(24);
    colVisible->SetVisible(false);
    colResourceID = tlsResources->CreateColumn();
    colResourceID->SetFieldName(QStringLiteral("RESOURCEID"));
    colResourceID->SetVisible(false);
    colOrderID = tlsResources->CreateColumn();
    colOrderID->SetFieldName(QStringLiteral("ORDERID"));
    colOrderID->SetVisible(false);
    colOrderID->SetSorted(TTreeListColumnSort::csUp);
    // Mouse events of a scrolling view go to its viewport, so the filter has to sit there; on the
    // tree itself it would miss the clicks on rows.
    tlsResources->viewport()->installEventFilter(this);
    // A drag rewrites ORDERID through the shared tree helper. The new order is kept in the table
    // and marked with FSaveResOrders, to be sent when the window closes. Just the By Resource tab
    // has its columns in this order, so the other tabs need no refresh.
    tlsResources->OnMoveTo = [this](TObject *Sender, TTreeListNode *AttachNode,
                                    TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                    bool &IsCopy, bool &Done) {
        ZOLTTreeListLib::DBTreeListMoveTo(
            Sender, AttachNode, AttachMode, Nodes, IsCopy, Done, nullptr,
            dtApptRsrc->FieldByName(QStringLiteral("ORDERID")), false);
        Done = true;
        FSaveResOrders = true;
        if (ActiveTab() == stByResource)
            RefreshSchedule();
        UpdateResourceButtons();
    };
    // The move buttons depend on the focused row, so they are worked out again whenever the focus
    // changes.
    tlsResources->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateResourceButtons();
    };
    ResLayout->addWidget(tlsResources, 1);
    tbrResources = new QToolBar(QStringLiteral("Resources"), Resources);
    tbrResources->setObjectName(QStringLiteral("tbrResources"));
    actAddResource =
        NewAction(this, "actAddResource", QStringLiteral("Add Resource"), imlScheduler, 0);
    actEditResource =
        NewAction(this, "actEditResource", QStringLiteral("Edit Resource"), imlScheduler, 1);
    actMoveUp = NewAction(this, "actMoveUp", QStringLiteral("Move Up"), imlScheduler, 25);
    actMoveDown = NewAction(this, "actMoveDown", QStringLiteral("Move Down"), imlScheduler, 26);
    popResources = new QMenu(this);
    popResources->setObjectName(QStringLiteral("popResources"));
    for (QToolBar *Bar : {tbrResources})
        Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbrResources->addAction(actAddResource);
    tbrResources->addAction(actEditResource);
    tbrResources->addSeparator();
    tbrResources->addAction(actMoveUp);
    tbrResources->addAction(actMoveDown);
    // The context menu uses the very same actions as the toolbar, so enabling or disabling one in
    // UpdateResourceButtons covers both.
    popResources->addActions(tbrResources->actions());
    tlsResources->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tlsResources, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Point) { popResources->popup(tlsResources->mapToGlobal(Point)); });
    connect(actAddResource, &QAction::triggered, this,
            [this] { Guarded([&] { OpenResourceEditor(true); }); });
    connect(actEditResource, &QAction::triggered, this,
            [this] { Guarded([&] { OpenResourceEditor(false); }); });
    connect(actMoveUp, &QAction::triggered, this, [this] { Guarded([&] { MoveResource(true); }); });
    connect(actMoveDown, &QAction::triggered, this,
            [this] { Guarded([&] { MoveResource(false); }); });
    ResLayout->addWidget(tbrResources);
    splDate->setStretchFactor(1, 1);
    connect(splDate, &QSplitter::splitterMoved, this,
            [this] { Guarded([&] { SnapSplitters(); }); });

    // -- the book
    auto *Main = new QWidget(splLeft);
    auto *MainLayout = new QVBoxLayout(Main);
    MainLayout->setContentsMargins(0, 0, 0, 0);
    MainLayout->setSpacing(0);
    tbrMain = new QToolBar(Main);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actAddAppointment =
        NewAction(this, "actAddAppointment", QStringLiteral("Add Appointment"), imlScheduler, 0);
    actAddAppointment->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    actAddEvent = NewAction(this, "actAddEvent", QStringLiteral("Add Event"), imlScheduler, 0);
    actEdit = NewAction(this, "actEdit", QStringLiteral("Edit"), imlScheduler, 1);
    actEdit->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    actDelete = NewAction(this, "actDelete", QStringLiteral("Delete"), imlScheduler, 2);
    actDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    actCut = NewAction(this, "actCut", QStringLiteral("Cut"), imlScheduler, 29);
    actCut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    actCopy = NewAction(this, "actCopy", QStringLiteral("Copy"), imlScheduler, 30);
    actCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    actPaste = NewAction(this, "actPaste", QStringLiteral("Paste"), imlScheduler, 31);
    actPaste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    actRefresh = NewAction(this, "actRefresh", QStringLiteral("Refresh"), imlScheduler, 24);
    smnFind = new QMenu(QStringLiteral("Find"), this);
    smnFind->setObjectName(QStringLiteral("smnFind"));
    smnFind->setIcon(QIcon(QPixmap::fromImage(imlScheduler->GetImage(28))));
    actFreeSlot = NewAction(this, "actFreeSlot", QStringLiteral("Free Slot"));
    actFindAppointment =
        NewAction(this, "actFindAppointment", QStringLiteral("Existing Appointment"));
    smnFind->addAction(actFreeSlot);
    smnFind->addAction(actFindAppointment);
    actSync = NewAction(this, "actSync", QStringLiteral("Sync"));
    smnPrint = new QMenu(QStringLiteral("Print"), this);
    smnPrint->setObjectName(QStringLiteral("smnPrint"));
    smnPrint->setIcon(QIcon(QPixmap::fromImage(imlScheduler->GetImage(23))));
    actHelp = NewAction(this, "actHelp", QStringLiteral("Help"), imlScheduler, 21);
    actClose = NewAction(this, "actClose", QStringLiteral("Close"), imlScheduler, 22);
    for (QAction *Action : {actAddAppointment, actAddEvent, actEdit, actDelete})
        tbrMain->addAction(Action);
    tbrMain->addSeparator();
    for (QAction *Action : {actCut, actCopy, actPaste})
        tbrMain->addAction(Action);
    tbrMain->addSeparator();
    tbrMain->addAction(actRefresh);
    tbrMain->addAction(smnFind->menuAction());
    tbrMain->addSeparator();
    tbrMain->addAction(actSync);
    tbrMain->addSeparator();
    tbrMain->addAction(smnPrint->menuAction());
    tbrMain->addSeparator();
    tbrMain->addAction(actHelp);
    tbrMain->addAction(actClose);
    // Both entries are plain menus without a command of their own, so the button opens its menu on
    // a single click.
    for (QMenu *Menu : {smnFind, smnPrint})
        if (auto *Button =
                qobject_cast<QToolButton *>(tbrMain->widgetForAction(Menu->menuAction())))
            Button->setPopupMode(QToolButton::InstantPopup);
    for (QAction *Action : tbrMain->actions())
        Action->setShortcutContext(Qt::WindowShortcut);
    // The actions are also added to the window itself, so their shortcuts do not depend on the
    // toolbar being shown.
    addActions(tbrMain->actions());
    connect(actRefresh, &QAction::triggered, this, [this] { Guarded([&] { RefreshAll(); }); });
    connect(actClose, &QAction::triggered, this, [this] { Close(); });
    MainLayout->addWidget(tbrMain);

    splWorkspace = new QSplitter(Qt::Horizontal, Main);
    splWorkspace->setObjectName(QStringLiteral("splWorkspace"));
    plnMain = new TPlanner(this);
    plnMain->SetName(QStringLiteral("plnMain"));
    plnMain->setParent(splWorkspace);
    // A starting value; FormCreate replaces it with the configured appointment interval. The unit
    // is the number of minutes in one cell, and SetActiveCells divides by it.
    plnMain->SetUnit(30);
    plnMain->SetActiveTimes(EncodeTime(8, 0, 0, 0), EncodeTime(20, 0, 0, 0));
    plnMain->SetShowCurrentTime(true);
    plnMain->SetInactiveDays(0x41);
    plnMain->SetPositionGap(5);
    plnMain->SetHeaderColors(clBtnFace, clBtnFace);
    plnMain->SetItemFont(QFont(QStringLiteral("Arial"), 8));
    plnMain->SetImages(imlScheduler);
    plnMain->OnItemHint = [this](TPlannerItem &Item, QString &Html) { Html = ItemHint(Item); };
    // Called for the cells as they are painted. The slot colours are worked out there from the
    // groups and are not stored in the planner.
    plnMain->OnBackgroundDraw = [this](QPainter &Painter, const TPlannerCellDraw &Cell) {
        PaintSlotBackground(Painter, Cell);
    };
    // Which commands apply depends on the selected item or cell, so they are updated with each
    // change of the selection.
    plnMain->OnSelectionChanged = [this] { UpdateCommandState(); };
    popScheduler = new QMenu(this);
    popScheduler->setObjectName(QStringLiteral("popScheduler"));
    // A double click on an item edits it, while one on an empty cell adds an appointment there.
    // Both go through the same methods as the toolbar commands and so obey the same rights.
    plnMain->OnItemDblClick = [this](TPlannerItem &) {
        Guarded([&] { EditSelectedAppointment(); });
    };
    plnMain->OnDblClick = [this](int, int) { Guarded([&] { AddAppointmentAtSelection(); }); };
    connect(actAddAppointment, &QAction::triggered, this,
            [this] { Guarded([&] { AddAppointmentAtSelection(); }); });
    connect(actEdit, &QAction::triggered, this,
            [this] { Guarded([&] { EditSelectedAppointment(); }); });
    BuildWorkspace();
    // The order of adding fixes the splitter's indexes: the planner is 0 and takes the extra width
    // through its stretch factor, the workspace is 1.
    splWorkspace->addWidget(plnMain);
    splWorkspace->addWidget(pnlWorkspace);
    splWorkspace->setStretchFactor(0, 1);
    splWorkspace->setSizes({880, 270});
    MainLayout->addWidget(splWorkspace, 1);
    pnlLock = new QLabel(
        QStringLiteral(
            "Kelvaro is locked.  Please use the main window to unlock this workstation."),
        Main);
    pnlLock->setObjectName(QStringLiteral("pnlLock"));
    pnlLock->setAlignment(Qt::AlignCenter);
    pnlLock->hide();
    MainLayout->addWidget(pnlLock);
    splLeft->setStretchFactor(1, 1);
    connect(splLeft, &QSplitter::splitterMoved, this,
            [this] { Guarded([&] { SnapSplitters(); }); });

    // Fixed bars: a handle would take the room of a button in the narrow left panel.
    for (QToolBar *Bar : {tbrDate, tbrResources, tbrMain}) {
        Bar->setMovable(false);
        Bar->setFloatable(false);
        Bar->setIconSize(QSize(16, 16));
    }
    stbMain = new QStatusBar(this);
    stbMain->setObjectName(QStringLiteral("stbMain"));
    stbMain->setSizeGripEnabled(true);
    lblStatusCount = new QLabel(stbMain);
    lblStatusToday = new QLabel(stbMain);
    stbMain->addWidget(lblStatusCount, 0);
    stbMain->addWidget(lblStatusToday, 1);
    Outer->addWidget(stbMain);
    // The appointment manager comes with its own window; until then it stays off.
    actFindAppointment->setEnabled(false);
    connect(actAddEvent, &QAction::triggered, this,
            [this] { Guarded([&] { AddEventAtSelection(); }); });
    connect(actFreeSlot, &QAction::triggered, this,
            [this] { Guarded([&] { AppointmentFinder::Open(this); }); });
    BuildItemCommands();
}

void TfrmScheduler::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    // Stays set after this method has ended. Until OpenToTimeSlot clears it, RefreshSchedule
    // returns at once, so building the window does not ask the server for a book nobody sees yet.
    Loading = true;
    actHelp->setVisible(IsHelpAvailable());
    plnMain->SetUnit(ScheduleConfigInteger("Application", "AppointmentInterval", 15));
    const int Seconds = ScheduleConfigInteger("Users", "SchedulerAutoRefresh", 0);
    // The setting is in seconds and the timer counts milliseconds: 30 gives 30000. Zero or a
    // negative value switches the automatic refresh off.
    AutoRefresh = Seconds < 1 ? 0 : Seconds * 1000;
    if (AutoRefresh > 0)
        FAutoRefreshTimer->setInterval(AutoRefresh);
    // Set before BuildCalendars, which starts the strip at the month of this date.
    FSelectedDate = Date();
    splLeft->setSizes(
        {TfraSchedulerCalendar::TileWidth, width() - TfraSchedulerCalendar::TileWidth});
    // Room for two rows of tiles to begin with. OpenToTimeSlot replaces both splitter positions if
    // the user's settings hold usable ones.
    splDate->setSizes({TfraSchedulerCalendar::TileHeight * 2, 200});
    BuildCalendars();
    LoadResources();
    FShowCanceledAppts = ScheduleConfigBoolean("Users", "ShowCanceledAppointments", true);
    Guarded([&] { LoadExamRoomMenu(); });
    LoadSettings();
    ZOLTTreeListLib::SetTreeListColors(tlsResources, clHighlight, clHighlightText);
    lblStatusToday->setText(QStringLiteral("Today is ") +
                            FormatDateTime(QStringLiteral("dddd, mmmm d, yyyy"), Date()));
}

void TfrmScheduler::BeforeDestruction() {
    // OpenScheduler takes its window from this list, so a window that is going away must leave it.
    // FormClose does the same for a window that is closed first.
    if (TSchedulers *List = Schedulers())
        List->Remove(this);
    TfrmZOLTDBForm::BeforeDestruction();
}

void TfrmScheduler::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTDBForm::FormClose(Sender, Action);
    // Order and visibility changes are collected while the window is open and sent here in one go.
    if (FSaveResOrders)
        SaveResourceOrders();
    if (TSchedulers *List = Schedulers())
        List->Remove(this);
}

void TfrmScheduler::FormDestroy(TObject *Sender) {
    // Both timers are stopped first, so that no refresh can start while the window is being taken
    // down. The settings follow while the panels still exist, since their sizes are read from the
    // widgets.
    FDelayedRefresh->Stop();
    FAutoRefreshTimer->stop();
    SaveSettings();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

// -- settings -------------------------------------------------------------------------------

void TfrmScheduler::LoadSettings() {
    // Every value is kept as text.
    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &List) {
        // A default of -1 stands for nothing stored, and OpenToTimeSlot tests for it. The names
        // must match those in SaveSettings, because LookUp is used there without a check for a
        // missing item.
        for (const auto &[Name, Default] : {std::pair{"Version", "1"},
                                            {"Position", "-1"},
                                            {"Size", "-1"},
                                            {"pnlLeftWidth", "-1"},
                                            {"pnlCalendarsHeight", "-1"},
                                            {"pgeMainActivePageIndex", "0"},
                                            {"smnPrint", PrintItem}})
            List.AddConfigItem(QLatin1String(Name), QLatin1String(Default));
    });
    if (!FSettings)
        return;
    // Runs once per user: the old report ID inside the Print list is exchanged for the new one,
    // other entries keep their place, and the version becomes 2 so that the next load skips this
    // step.
    if (SettingValue("Version") == 1) {
        TZOLTDataListItem *Print = FSettings->LookUp(QStringLiteral("smnPrint"));
        QString List = Print->AsString();
        List.replace(QLatin1String(OldPrintItem), QLatin1String(PrintItem));
        Print->SetAsString(List);
        FSettings->LookUp(QStringLiteral("Version"))->SetAsString(QStringLiteral("2"));
    }
}

// Turns a stored text into a number. Text that is no number gives -1, the same as an item that was
// never saved, so callers need one test for both. FSettings must be set, as it is not checked
// here.
int TfrmScheduler::SettingValue(const char *Name) const {
    bool Ok = false;
    const int Value = FSettings->LookUp(QLatin1String(Name))->AsString().toInt(&Ok);
    return Ok ? Value : -1;
}

void TfrmScheduler::SaveSettings() {
    if (!FSettings)
        return;
    int Size = -1, Position = -1;
    // WriteFormPos fills in both numbers; they start at -1, the value that means nothing stored.
    WriteFormPos(this, Size, Position);
    for (const auto &[Name, Value] : {std::pair{"Size", Size},
                                      {"Position", Position},
                                      {"pnlLeftWidth", pnlLeft->width()},
                                      {"pnlCalendarsHeight", pnlCalendars->height()},
                                      {"pgeMainActivePageIndex", pgeMain->currentIndex()}})
        FSettings->LookUp(QLatin1String(Name))->SetAsString(QString::number(Value));
    Guarded([&] { FSettings->WriteConfigToStorage(); });
}

// -- opening --------------------------------------------------------------------------------

bool TfrmScheduler::CanEditAppointments() const {
    return ZOLTCheckPermission(QStringLiteral("TfrmScheduler"), AppointmentsKey,
                               TZOLTPermissionFlag::perEdit, true);
}

bool TfrmScheduler::Open(TDateTime ADate, TDateTime ATime, int ResourceID, QWidget *AParentForm) {
    ParentForm = AParentForm;
    // The caller's resource is passed on, so that its column is the one chosen.
    return OpenToTimeSlot(ADate, ATime, ResourceID, AParentForm);
}

// Opens or raises the window and moves it to a day, time and resource. This takes two steps: with
// Loading set, the tab, date and resource are chosen without fetching anything, then the book is
// built and a second goto moves to the time. A window that is already visible keeps its tab and
// its rights; a new one first checks permissions and restores the user's layout. The result is
// false when the user may neither edit nor view appointments.
bool TfrmScheduler::OpenToTimeSlot(TDateTime ADate, TDateTime ATime, int ResourceID,
                                   QWidget *AParentForm) {
    if (AParentForm)
        ParentForm = AParentForm;
    // -1 makes SchedulerGoto leave the tab alone, which is what a window already on screen needs.
    int Tab = -1;
    if (isVisible()) {
        if (isMinimized())
            showNormal();
    } else {
        FCanEdit = CanEditAppointments();
        // Without the right to edit, the right to view is still enough to open, but read-only.
        // Lacking both closes the window before it is shown.
        if (!FCanEdit) {
            if (!ZOLTCheckPermission(QStringLiteral("TfrmScheduler"), AppointmentsKey,
                                     TZOLTPermissionFlag::perView, false)) {
                Close();
                return false;
            }
            FReadOnly = true;
            SetReadOnly(true);
        }
        if (FSettings) {
            ReadFormPos(this, SettingValue("Size"), SettingValue("Position"));
            const int LeftWidth = SettingValue("pnlLeftWidth");
            if (LeftWidth > 0)
                splLeft->setSizes({LeftWidth, std::max(1, width() - LeftWidth)});
            const int CalHeight = SettingValue("pnlCalendarsHeight");
            // The stored height counts if more than one tile's height is left below it for the
            // resources. In a panel 600 high the limit is 447, so a stored 459 is ignored and the
            // present split stays.
            if (CalHeight > 0 && CalHeight < pnlLeft->height() - TfraSchedulerCalendar::TileHeight)
                splDate->setSizes({CalHeight, std::max(1, splDate->height() - CalHeight)});
            Tab = SettingValue("pgeMainActivePageIndex");
        }
        // Covers a missing setting (-1) as well as an index beyond the last tab.
        if (Tab < 0 || Tab >= pgeMain->count())
            Tab = stDaily;
        // The splitters may have moved just now, so the number of tiles is worked out again. If
        // nothing has changed, the call returns early.
        BuildCalendars();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back on each way out, including an exception thrown while the book is
    // fetched.
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } Restore;
    Loading = true;
    try {
        SchedulerGoto(ADate, NoTime, ResourceID, Tab);
    } catch (...) {
        // Left set, this flag would make each later RefreshSchedule return without doing anything,
        // so it is cleared before the exception goes on.
        Loading = false;
        throw;
    }
    Loading = false;
    RefreshSchedule();
    // Date 0, resource 0 and tab -1 leave everything as the first goto set it, and just the time
    // is added. FGotoDate and FGotoRes are still waiting, because ConsumeGoto clears them when
    // FGoto is set and the first goto did not set it.
    SchedulerGoto(0, ATime, 0, -1);
    show();
    raise();
    activateWindow();
    return true;
}

void TfrmScheduler::SchedulerGoto(TDateTime ADate, TDateTime ATime, int ResourceID,
                                  int SchedulerTab) {
    // Each argument has a value that means leave it as it is: a negative tab, resource 0, date 0
    // and a negative time. Midnight is 0 and therefore a real time, which is why NoTime is -1 and
    // the test below is for zero or more.
    if (SchedulerTab >= 0 && SchedulerTab < pgeMain->count() &&
        SchedulerTab != pgeMain->currentIndex()) {
        const bool WasLoading = Loading;
        // Changing the tab raises TabChanged, which would refresh the book before the date and
        // resource are set. The old value is put back instead of false, as the caller may have set
        // Loading itself.
        Loading = true;
        pgeMain->setCurrentIndex(SchedulerTab);
        Loading = WasLoading;
    }
    if (ResourceID > 0 && ActiveTab() != stFiveDay) {
        // Locate also moves the table to the resource's row, and in the Daily and 7 Day tabs that
        // row decides whose book is shown. A resource missing from the list leaves both the row
        // and FGotoRes as they were.
        if (dtApptRsrc->Active() &&
            dtApptRsrc->Locate(QStringLiteral("RESOURCEID"), Variant(ResourceID), {}))
            FGotoRes = ResourceID;
    }
    if (ADate.Value() > 0) {
        FGotoDate = DateOf(ADate);
        // Keeps SetSelectedDate from queuing a delayed refresh, since the refresh at the end of
        // this method already covers the new date.
        const bool WasUpdating = Updating;
        Updating = true;
        SetSelectedDate(ADate);
        Updating = WasUpdating;
    }
    if (ATime.Value() >= 0) {
        FGoto = true;
        FGotoTime = TimeOf(ATime);
    }
    RefreshSchedule();
}

TDateTime TfrmScheduler::CurrSelectedDate() const {
    // The planner's position is the index of the group, so a selected column gives its own day.
    // With no column selected, or one beyond the groups, the day chosen in the calendars is used.
    const int Position = plnMain->SelectedPosition();
    if (Position < 0 || Position >= int(FAppointmentGroups->Items.size()))
        return FSelectedDate;
    return FAppointmentGroups->Items[size_t(Position)]->ColumnDate;
}

TDateTime TfrmScheduler::CurrSelectedTime() const {
    // Without a selected cell the time is 0, that is midnight.
    return plnMain->SelectedCell() < 0 ? TDateTime(0)
                                       : plnMain->CellStartTime(plnMain->SelectedCell());
}

int TfrmScheduler::CurrSelectedResID() const {
    // In the By Resource tab the columns belong to different resources, so the selected column
    // goes before the row in the list. The row is just the fallback.
    const int Position = plnMain->SelectedPosition();
    if (Position < 0 || Position >= int(FAppointmentGroups->Items.size()))
        return CurrentResourceRowID();
    return FAppointmentGroups->Items[size_t(Position)]->Resource.ResourceID;
}

int TfrmScheduler::ActiveTab() const {
    return pgeMain->currentIndex();
}

int TfrmScheduler::CurrentResourceRowID() const {
    // 0 means that there is no row; OpenResourceEditor tests for it before it edits.
    if (!dtApptRsrc->Active() || dtApptRsrc->IsEmpty())
        return 0;
    return dtApptRsrc->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger();
}

// -- the resource list ----------------------------------------------------------------------

void TfrmScheduler::LoadResources() {
    // Closed first, because the user parameter is applied when the table is opened again.
    dtApptRsrc->Close();
    dtApptRsrc->Params().ParamByName(QStringLiteral("USERID"))->SetValue(Variant(LoggedInUserID()));
    dtApptRsrc->Open();
    const int User = LoggedInUserID();
    // The loop moves through the rows and edits some of them; with the tree locked, it does not
    // follow each step.
    tlsResources->LockRefresh();
    bool AnyVisible = false;
    for (dtApptRsrc->First(); !dtApptRsrc->Eof(); dtApptRsrc->Next()) {
        // An empty USERID marks a resource this user has no row for yet. The row is completed from
        // the resource's own ID and order and starts hidden, so a newly added resource does not
        // turn up as a column unasked.
        if (dtApptRsrc->FieldByName(QStringLiteral("USERID"))->IsNull()) {
            dtApptRsrc->Edit();
            dtApptRsrc->FieldByName(QStringLiteral("USERID"))->SetAsInteger(User);
            dtApptRsrc->FieldByName(QStringLiteral("RESOURCEID"))
                ->SetAsInteger(
                    dtApptRsrc->FieldByName(QStringLiteral("APPTRSRC_RESOURCEID"))->AsInteger());
            dtApptRsrc->FieldByName(QStringLiteral("RESOURCEVISIBLE"))
                ->SetAsString(QStringLiteral("F"));
            dtApptRsrc->FieldByName(QStringLiteral("ORDERID"))
                ->SetAsInteger(
                    dtApptRsrc->FieldByName(QStringLiteral("APPTRSRC_ORDERID"))->AsInteger());
            dtApptRsrc->Post();
        }
        AnyVisible =
            AnyVisible || dtApptRsrc->FieldByName(QStringLiteral("RESOURCEVISIBLE"))->AsString() ==
                              QLatin1String("T");
    }
    dtApptRsrc->First();
    // At least one resource has to be visible, the rule ToggleResourceVisible also keeps. If none
    // is, the first row is switched on and marked for saving.
    if (!dtApptRsrc->IsEmpty() && !AnyVisible) {
        dtApptRsrc->Edit();
        dtApptRsrc->FieldByName(QStringLiteral("RESOURCEVISIBLE"))
            ->SetAsString(QStringLiteral("T"));
        dtApptRsrc->Post();
        FSaveResOrders = true;
    }
    tlsResources->UnlockRefresh();
    // Fills FSlots while the table stands on the right row, since SlotOf can take a resource's
    // hours from the current row alone.
    for (dtApptRsrc->First(); !dtApptRsrc->Eof(); dtApptRsrc->Next())
        SlotOf(dtApptRsrc->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger());
    dtApptRsrc->First();
}

// Finds a resource's weekly hours and slot definitions, building them on the first request. FSlots
// keeps them through unique_ptr, so the returned pointer stays good when the list grows; the
// groups hold on to it. A resource without any definitions still gets an entry, so it is not
// looked up a second time.
TSlot *TfrmScheduler::SlotOf(int ResourceID) {
    for (const auto &Slot : FSlots)
        if (Slot->ResourceID == ResourceID)
            return Slot.get();
    auto Slot = std::make_unique<TSlot>();
    Slot->ResourceID = ResourceID;
    // The hours are columns of the resource list. If the table stands on another row, they are
    // left at their defaults rather than taken from the wrong resource, so callers go to the row
    // first.
    if (dtApptRsrc->Active() && CurrentResourceRowID() == ResourceID)
        for (int Day = 0; Day < 7; ++Day)
            Slot->Hours[size_t(Day)] =
                HoursOf(dtApptRsrc->FindField(QLatin1String(DayColumns[Day][0])),
                        dtApptRsrc->FindField(QLatin1String(DayColumns[Day][1])));
    if (datAppt->LookupSlotsByResource(ResourceID)) {
        TDataSet *Q = datAppt->qrySlotsByResource;
        for (; !Q->Eof(); Q->Next()) {
            auto Def = std::make_unique<TSlotDef>();
            // A column that the query lacks reads as an empty text, or as 0 in the numeric helper
            // below, where a null counts as 0 too.
            const auto Text = [Q](const char *Name) {
                TField *F = Q->FindField(QLatin1String(Name));
                return F ? F->AsString() : QString();
            };
            const auto Number = [Q](const char *Name) {
                TField *F = Q->FindField(QLatin1String(Name));
                return F && !F->IsNull() ? F->AsFloat() : 0.0;
            };
            // TimeOf keeps the fraction alone here, while the dates below are floored to whole
            // days, so a stray time or date part cannot upset the comparisons made when painting.
            Def->StartTime = TimeOf(TDateTime(Number("StartTime")));
            Def->EndTime = TimeOf(TDateTime(Number("EndTime")));
            Def->AppointmentSlotID = Text("AppointmentSlotID");
            Def->AppointmentSlotName = Text("AppointmentSlotName");
            Def->TextColor = std::int32_t(Number("TextColor"));
            Def->BackgroundColor = std::int32_t(Number("BackgroundColor"));
            Def->EventType = Text("EventType");
            Def->StartDate = TDateTime(std::floor(Number("StartDate")));
            Def->EndDate = TDateTime(std::floor(Number("EndDate")));
            Def->WeekNum = int(Number("WeekNumber"));
            Def->MonthNum = int(Number("MonthNumber"));
            Def->DayQualifier = int(Number("DayQualifier"));
            // A placement lies on one weekday ID; rows written before carry seven flags.
            const QString OnDay = Text("OnDay");
            const auto *Weekday =
                OnDay.size() == 1 ? AppointmentConsts().DaysOfWeek.GetItemByID(OnDay) : nullptr;
            // In the seven-flag form, character n belongs to entry n: FTTFFFF sets entries 1 and
            // 2. A text that is too short gives empty characters, which count as not set. A
            // weekday ID sets just the entry of its DayNumber.
            for (int Day = 0; Day < 7; ++Day)
                Def->OnDayArray[size_t(Day)] =
                    Weekday ? Weekday->DayNumber == Day : OnDay.mid(Day, 1) == QLatin1String("T");
            Slot->SlotDefs.push_back(std::move(Def));
        }
    }
    FSlots.push_back(std::move(Slot));
    return FSlots.back().get();
}

TSlot *TfrmScheduler::SlotOfCurrentRow() {
    return SlotOf(CurrentResourceRowID());
}

void TfrmScheduler::SaveResourceOrders() {
    // A row still being edited is posted first, so that its change is part of what ApplyUpdates
    // sends.
    if (dtApptRsrc->Active() && (dtApptRsrc->State() == TDataSetState::dsEdit ||
                                 dtApptRsrc->State() == TDataSetState::dsInsert))
        dtApptRsrc->Post();
    dtApptRsrc->ApplyUpdates();
    FSaveResOrders = false;
}

bool TfrmScheduler::eventFilter(QObject *Watched, QEvent *Event) {
    // Both cases watch and do not swallow: the event goes on to the base class, so the panel and
    // the tree still handle it themselves.
    if (Watched == pnlCalendars && Event->type() == QEvent::Resize)
        Guarded([&] { BuildCalendars(); });
    if (Watched == tlsResources->viewport() && Event->type() == QEvent::MouseButtonRelease) {
        auto *Mouse = static_cast<QMouseEvent *>(Event);
        if (Mouse->button() == Qt::LeftButton)
            Guarded([&] { ResourceClicked(Mouse->position().toPoint()); });
    }
    return TfrmZOLTDBForm::eventFilter(Watched, Event);
}

void TfrmScheduler::ResourceClicked(const QPoint &Point) {
    const TTreeListHitInfo Hit = tlsResources->GetHitInfo(Point);
    if (!Hit.Node)
        return;
    // The toggle works on the table's current row, not on the node that was hit, so it counts on
    // the clicked row being the current one.
    if (Hit.Column == colVisible && colVisible->Visible()) {
        ToggleResourceVisible();
        return;
    }
    // In the date tabs the clicked resource is the one whose book is shown, so the book has to be
    // fetched again. In By Resource the columns follow the check marks, and a click on a name
    // changes nothing there.
    if (ActiveTab() != stByResource)
        RefreshSchedule();
}

void TfrmScheduler::ToggleResourceVisible() {
    const bool Visible = dtApptRsrc->FieldByName(QStringLiteral("RESOURCEVISIBLE"))->AsString() ==
                         QLatin1String("T");
    if (Visible) {
        // Another row must stay checked.
        bool Other = false;
        const int Current = CurrentResourceRowID();
        // The search below moves through the rows of the same table. The bookmark brings it back
        // to the clicked row; without it, the edit further down would change a different resource.
        const TBookmark Mark = dtApptRsrc->GetBookmark();
        for (dtApptRsrc->First(); !dtApptRsrc->Eof() && !Other; dtApptRsrc->Next())
            Other = CurrentResourceRowID() != Current &&
                    dtApptRsrc->FieldByName(QStringLiteral("RESOURCEVISIBLE"))->AsString() ==
                        QLatin1String("T");
        dtApptRsrc->GotoBookmark(Mark);
        if (!Other) {
            BalloonAtControl(
                tlsResources, QStringLiteral("Information"),
                QStringLiteral("At least one resource must be selected at all times.  The resource "
                               "you tried to uncheck is the last visible one.  Make sure at least "
                               "one other resource is visible before unchecking another."),
                TZOLTFormUserNotificationType::untInformation);
            return;
        }
    }
    dtApptRsrc->Edit();
    dtApptRsrc->FieldByName(QStringLiteral("RESOURCEVISIBLE"))
        ->SetAsString(Visible ? QStringLiteral("F") : QStringLiteral("T"));
    dtApptRsrc->Post();
    FSaveResOrders = true;
    // Takes away the notice about the last visible resource, which no longer applies once a change
    // has gone through.
    ClearBalloons();
    RefreshSchedule();
}

void TfrmScheduler::MoveResource(bool Up) {
    if (!tlsResources->FocusedNode())
        return;
    // The helper exchanges the row's place in the tree. As with a drag, the new order is saved
    // when the window closes and shows at once in the By Resource tab alone.
    ZOLTTreeListLib::DBMoveNode(tlsResources, Up ? TMoveNodeType::mntUp : TMoveNodeType::mntDown);
    FSaveResOrders = true;
    if (ActiveTab() == stByResource)
        RefreshSchedule();
    UpdateResourceButtons();
}

void TfrmScheduler::OpenResourceEditor(bool Add) {
    if (TZOLTEditors *Editors = ZOLTEditors()) {
        if (Add)
            Editors->EditorAdd(ResourceDataID, this);
        else if (CurrentResourceRowID() > 0)
            Editors->EditorEdit(ResourceDataID, QString::number(CurrentResourceRowID()), this);
    }
}

void TfrmScheduler::UpdateResourceButtons() {
    TTreeListNode *Node = tlsResources->FocusedNode();
    const int Count = tlsResources->Count();
    const int Index = Node ? Node->Index() : -1;
    // The first row cannot go up and the last cannot go down: with 3 rows, index 0 disables Move
    // Up and index 2 disables Move Down. Without a focused row the index is -1 and both are off.
    actMoveUp->setEnabled(Count > 0 && Index > 0);
    actMoveDown->setEnabled(Count > 0 && Index >= 0 && Index < Count - 1);
    actEditResource->setEnabled(Count > 0);
}

void TfrmScheduler::AddAppointmentAtSelection() {
    // The test is repeated here because a double click on an empty cell reaches this method
    // without passing through the toolbar's action.
    if (FReadOnly || !FCanEdit)
        return;
    // Without a chosen cell: the selected day, with the resource of the chosen row.
    AppointmentEditor::AddAppointment(0, CurrSelectedDate(), CurrSelectedTime(),
                                      CurrSelectedResID(), this);
}

void TfrmScheduler::AddEventAtSelection() {
    if (FReadOnly)
        return;
    AppointmentEventEditor::AddEvent(CurrSelectedDate(), CurrSelectedTime(), CurrSelectedResID(),
                                     this);
}

void TfrmScheduler::EditSelectedAppointment() {
    // Acts on exactly one selected item; with none or several nothing happens. The item's object
    // tells an appointment from an event, and an event is opened only if it has an ID above 0.
    const QList<TPlannerItem *> Selected = plnMain->SelectedItems();
    const auto *Scheduled =
        Selected.size() == 1 ? dynamic_cast<TScheduledItem *>(Selected.front()->Object()) : nullptr;
    if (Scheduled && !Scheduled->Event)
        AppointmentEditor::EditAppointment(Scheduled->ID, this);
    else if (Scheduled && Scheduled->ID > 0)
        AppointmentEventEditor::EditEvent(Scheduled->ID, this);
}

void TfrmScheduler::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                TZOLTMessageParam Param2) {
    // The base class sees each message first. The cases below then decide how much has to be
    // loaded again, from the menu of rooms up to the whole resource list.
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    switch (Msg) {
    case 4:
        // The hours come first, because the refresh reads FOfficeSlot when it marks the active
        // cells.
        ReadOfficeHours();
        RefreshAll();
        break;
    case AppointmentEditor::Modified:
    case AppointmentEditor::Removed:
        // Its own changes show already; only the rooms may have changed.
        if (Sender == this)
            LoadExamRoomMenu();
        else
            RefreshAll();
        break;
    case 12:
    case 56:
        // The resource rows decide the columns, so they are loaded before the book is rebuilt.
        LoadResources();
        RefreshAll();
        break;
    case 77:
    case 78:
        RefreshAll();
        break;
    case TaskMessages::Modified: {
        // Param1 carries a pointer to the task's notifier and may be null. The refresh is asked
        // for just when a row of the workspace shows that task, so other people's tasks cause no
        // traffic.
        const auto *Task = reinterpret_cast<const TTaskNotifier *>(Param1);
        if (Task && std::any_of(FWorkspace.begin(), FWorkspace.end(), [Task](const auto &Row) {
                return !Row.TaskID.isEmpty() && Row.TaskID == Task->TaskID;
            }))
            DelayedRefresh();
        break;
    }
    case TaskMessages::SettingsChanged:
        FShowCanceledAppts = ScheduleConfigBoolean("Users", "ShowCanceledAppointments", true);
        RefreshAll();
        break;
    default:
        break;
    }
}

void TfrmScheduler::TabChanged(int) {
    // The check boxes choose the columns of the By Resource tab and mean nothing in the others, so
    // the column is hidden there.
    colVisible->SetVisible(ActiveTab() == stByResource);
    RefreshSchedule();
}

// -- dates and calendars --------------------------------------------------------------------

void TfrmScheduler::SetSelectedDate(TDateTime Value) {
    FSelectedDate = DateOf(Value);
    const TDateTime Month = EncodeDate(DateTimeToQDate(FSelectedDate).year(),
                                       DateTimeToQDate(FSelectedDate).month(), 1);
    // The strip stays put while the month is on it. With April to July showing, a day in June
    // moves nothing, but one in August makes August the first tile and the others follow month by
    // month.
    if (Month < FFirstCalDate || Month > FLastCalDate) {
        // Tells the tiles' change callback that the dates are being moved by the window, so that
        // it does not take this for a new pick and come back here.
        FUpdCal = true;
        TDateTime Tile = Month;
        for (TfraSchedulerCalendar *Calendar : FCalendars) {
            const QDate Day = DateTimeToQDate(Tile);
            Calendar->ChangeMonthYear(Day.month(), Day.year());
            Tile = TKelCalendar::ChangeDate(Tile, 0, 1, 0);
        }
        FFirstCalDate = Month;
        // The last month is the first plus the number of tiles less one: four tiles from April end
        // in July. With no tiles yet, both ends are the same month.
        FLastCalDate =
            TKelCalendar::ChangeDate(Month, 0, std::max(0, int(FCalendars.size()) - 1), 0);
        FUpdCal = false;
    }
    // Needed even when the strip has not moved, since the yellow day or week is drawn from the
    // date just set.
    RepaintCalendars();
    // Delayed, so that quick steps through the dates can end in one fetch. Callers that refresh on
    // their own set Updating to prevent this.
    if (!Updating)
        DelayedRefresh();
}

void TfrmScheduler::BuildCalendars() {
    // As many whole tiles as fit, but at least one: 300 by 320 pixels hold 2 columns and 2 rows,
    // so four months.
    const int Columns = std::max(1, pnlCalendars->width() / TfraSchedulerCalendar::TileWidth);
    const int Rows = std::max(1, pnlCalendars->height() / TfraSchedulerCalendar::TileHeight);
    // This method runs on each resize and after each snap. With the same size and the same number
    // of tiles the strip is kept, which also leaves its first month alone.
    if (int(FCalendars.size()) == Columns * Rows && FLastCalWidth == pnlCalendars->width() &&
        FLastCalHeight == pnlCalendars->height())
        return;
    FLastCalWidth = pnlCalendars->width();
    FLastCalHeight = pnlCalendars->height();
    for (TfraSchedulerCalendar *Calendar : FCalendars)
        delete Calendar;
    FCalendars.clear();
    // The new strip starts at the selected date's month, or at today's if no date has been set
    // yet, wherever the old strip began.
    const QDate Selected = DateTimeToQDate(FSelectedDate.Value() > 0 ? FSelectedDate : Date());
    TDateTime Month = EncodeDate(Selected.year(), Selected.month(), 1);
    FFirstCalDate = Month;
    FUpdCal = true;
    for (int Row = 0; Row < Rows; ++Row)
        for (int Column = 0; Column < Columns; ++Column) {
            auto *Tile = TZOLTFrame::Create<TfraSchedulerCalendar>(this);
            // Columns and rows count from 1 in the name, so the tiles keep distinct names under
            // the same owner.
            Tile->SetName(QStringLiteral("fraSchedule%1%2").arg(Column + 1).arg(Row + 1));
            Tile->setParent(pnlCalendars);
            Tile->move(Column * TfraSchedulerCalendar::TileWidth,
                       Row * TfraSchedulerCalendar::TileHeight);
            const QDate Day = DateTimeToQDate(Month);
            // FUpdCal is set around the whole loop, so a date set inside Init is not taken for a
            // pick. The second callback asks CalendarCellColor afresh on every drawing, so a
            // repaint is enough to show a new selection.
            Tile->Init(
                Day.month(), Day.year(),
                [this](TDateTime Picked) {
                    if (!FUpdCal)
                        Guarded([&] { SetSelectedDate(Picked); });
                },
                [this](TDateTime Cell) { return CalendarCellColor(Cell); });
            Tile->show();
            FCalendars.push_back(Tile);
            // Moves along with the loop and ends at the last tile's month, which SetSelectedDate
            // compares with.
            FLastCalDate = Month;
            Month = TKelCalendar::ChangeDate(Month, 0, 1, 0);
        }
    FUpdCal = false;
}

QColor TfrmScheduler::CalendarCellColor(TDateTime Day) const {
    // The single-day tabs colour the selected day. The week tabs colour the range that
    // RefreshSchedule stored last, but leave today out, so the calendar's own highlight of today
    // stays visible. An invalid colour means no fill.
    const double D = std::floor(Day.Value());
    const int Tab = ActiveTab();
    if (Tab == stDaily || Tab == stByResource)
        return D == std::floor(FSelectedDate.Value()) ? QColor(Qt::yellow) : QColor();
    if (D >= WeekStartDate.Value() && D <= WeekEndDate.Value() && D != std::floor(Date().Value()))
        return QColor(Qt::yellow);
    return QColor();
}

void TfrmScheduler::RepaintCalendars() {
    for (TfraSchedulerCalendar *Calendar : FCalendars)
        Calendar->calMain->viewport()->update();
}

void TfrmScheduler::SnapSplitters() {
    // Stops a splitter move caused by the snapping itself from starting another round.
    if (FSnapping)
        return;
    FSnapping = true;
    const int Tile = TfraSchedulerCalendar::TileWidth;
    // The part of the left panel that the tiles cannot use; it is added back so that the calendar
    // area, not the whole panel, becomes a multiple of a tile.
    const int Chrome = pnlLeft->width() - pnlCalendars->width();
    // Rounds to the nearest whole tile and keeps at least one: 300 pixels are 2.1 tiles, so the
    // area becomes 286. Heights work the same way, where 400 is 2.6 tiles and becomes 459.
    const int Tiles = std::max(1, int(std::lround(double(pnlCalendars->width()) / Tile)));
    const int Width = Chrome + Tiles * Tile;
    const QList<int> Sizes = splLeft->sizes();
    // The second pane takes up the difference so that the total stays the same: 300 and 900 become
    // 286 and 914. Sizes that already fit are not set again.
    if (Sizes.size() == 2 && Sizes[0] != Width)
        splLeft->setSizes({Width, std::max(1, Sizes[0] + Sizes[1] - Width)});
    const int High = TfraSchedulerCalendar::TileHeight;
    const int Height = std::max(1, int(std::lround(double(pnlCalendars->height()) / High))) * High;
    const QList<int> DateSizes = splDate->sizes();
    if (DateSizes.size() == 2 && DateSizes[0] != Height)
        splDate->setSizes({Height, std::max(1, DateSizes[0] + DateSizes[1] - Height)});
    FSnapping = false;
    BuildCalendars();
}

// -- refreshing the book --------------------------------------------------------------------

void TfrmScheduler::AddGroup(TDateTime Day, int ResourceID, int DetailID, TSlot *Slot,
                             const QString &Caption) {
    auto Group = std::make_unique<TAppointmentGroup>();
    Group->ColumnDate = DateOf(Day);
    // Counted from 0 for Sunday, one less than DayOfWeek, so that it can index the slot's Hours
    // array directly.
    Group->DayNum = DayOfWeek(Day) - 1;
    Group->Resource.ResourceID = ResourceID;
    Group->Resource.DetailID = DetailID;
    // Not owned: the slot belongs to FSlots, while the group itself is thrown away at the next
    // refresh.
    Group->Slot = Slot;
    Group->Description = Caption;
    FAppointmentGroups->Items.push_back(std::move(Group));
}

// Rebuilds the book for the active tab. It clears the planner and the groups, makes one group per
// column, fetches the appointments in one call, merges them into the groups and creates the
// planner items. By Resource shows each checked resource on the selected day; the other tabs show
// the current resource on one, seven or five days. Nothing happens while Loading is set.
void TfrmScheduler::RefreshSchedule() {
    if (Loading)
        return;
    // This refresh does the work of one that is still waiting, so the waiting one is dropped.
    FDelayedRefresh->Stop();
    lblStatusToday->setText(QStringLiteral("Today is ") +
                            FormatDateTime(QStringLiteral("dddd, mmmm d, yyyy"), Date()));
    Updating = true;
    // Ends the planner's update and clears Updating exactly once, either by the call near the end
    // or on leaving through an exception. Otherwise a failed fetch would leave the planner locked.
    struct TDone {
        TfrmScheduler *Form;
        bool Ended = false;
        void End() {
            if (!Ended)
                Form->plnMain->EndUpdate();
            Ended = true;
            Form->Updating = false;
        }
        ~TDone() { End(); }
    } Done{this};
    plnMain->BeginUpdate();
    // The items go before the groups, because each item points to a TScheduledItem that its group
    // owns.
    plnMain->ClearItems();
    plnMain->SetPositions(0);
    FAppointmentGroups->Items.clear();
    // The list begins with an empty caption, so the caption of position 0 is the second entry,
    // that of position 1 the third and so on.
    QStringList Captions{QString()};
    const auto DayCaption = [](TDateTime Day) {
        return FormatDateTime(QStringLiteral("dddd, mmm d"), Day);
    };
    std::unique_ptr<TAppointmentGroupROArray> Answer;
    TInterfacePtr<ISchedulerSvc> Service = FSchedulerSvcClient->SchedulerSvc;
    const int Tab = ActiveTab();
    const bool HasRow = dtApptRsrc->Active() && !dtApptRsrc->IsEmpty();
    const int RowResource = CurrentResourceRowID();
    const int RowDetail =
        HasRow ? dtApptRsrc->FieldByName(QStringLiteral("RESOURCEDETAILID"))->AsInteger() : 0;
    if (Tab == stByResource) {
        auto IDs = std::make_unique<TZOLTIntegerArray>();
        const TBookmark Mark = HasRow ? dtApptRsrc->GetBookmark() : TBookmark();
        tlsResources->LockRefresh();
        // Returns to the user's row and unlocks the tree when this branch is left, also after an
        // exception. The row is restored first, so the tree does not show the loop's last one.
        struct TRows {
            TfrmScheduler *Form;
            TBookmark Mark;
            ~TRows() {
                if (!Mark.isEmpty())
                    Form->dtApptRsrc->GotoBookmark(Mark);
                Form->tlsResources->UnlockRefresh();
            }
        } Rows{this, Mark};
        if (HasRow) {
            // In the user's order, as the tree shows them.
            std::vector<std::pair<int, TBookmark>> Ordered;
            // The rows are gathered first and visited afterwards, because the table's own order
            // need not follow ORDERID. Rows with the same ORDERID stay in table order thanks to
            // the stable sort.
            for (dtApptRsrc->First(); !dtApptRsrc->Eof(); dtApptRsrc->Next())
                if (dtApptRsrc->FieldByName(QStringLiteral("RESOURCEVISIBLE"))->AsString() ==
                    QLatin1String("T"))
                    Ordered.push_back(
                        {dtApptRsrc->FieldByName(QStringLiteral("ORDERID"))->AsInteger(),
                         dtApptRsrc->GetBookmark()});
            std::stable_sort(Ordered.begin(), Ordered.end(),
                             [](const auto &A, const auto &B) { return A.first < B.first; });
            for (const auto &[Order, RowMark] : Ordered) {
                // The row must be current before SlotOf is called, which reads the resource's
                // hours from it, and before the name and detail ID are read.
                dtApptRsrc->GotoBookmark(RowMark);
                const int ID = CurrentResourceRowID();
                AddGroup(FSelectedDate, ID,
                         dtApptRsrc->FieldByName(QStringLiteral("RESOURCEDETAILID"))->AsInteger(),
                         SlotOf(ID),
                         dtApptRsrc->FieldByName(QStringLiteral("RESOURCENAME"))->AsString());
                Captions << dtApptRsrc->FieldByName(QStringLiteral("RESOURCENAME"))->AsString();
                IDs->Add(ID);
            }
        }
        plnMain->SetPositions(int(FAppointmentGroups->Items.size()));
        // With no column there is nothing to ask for, and the book stays empty.
        if (IDs->Count() > 0)
            Answer =
                Service->GetAppointmentsByResource(FSelectedDate, IDs.get(), FShowCanceledAppts);
    } else if (HasRow) {
        // All columns of a date tab belong to one resource and share its slot.
        TSlot *Slot = SlotOfCurrentRow();
        TDateTime First = FSelectedDate;
        int Days = 1;
        if (Tab == stSevenDay) {
            First = SundayOnOrBefore(FSelectedDate);
            Days = 7;
        } else if (Tab == stFiveDay) {
            First = MondayOfWorkWeek(FSelectedDate);
            Days = 5;
        }
        for (int Day = 0; Day < Days; ++Day) {
            const TDateTime Column(First.Value() + Day);
            AddGroup(Column, RowResource, RowDetail, Slot, DayCaption(Column));
            Captions << DayCaption(Column);
        }
        plnMain->SetPositions(Days);
        if (Tab == stDaily) {
            Answer = Service->GetAppointmentsBySingleDate(FSelectedDate, RowResource,
                                                          FShowCanceledAppts);
        } else {
            // Kept for CalendarCellColor, which marks these days in the strip. The end is the last
            // day shown, not the day after: a 7 day week starting on the 3rd ends on the 9th.
            WeekStartDate = First;
            WeekEndDate = TDateTime(First.Value() + Days - 1);
            Answer = Service->GetAppointmentsByDateRange(WeekStartDate, WeekEndDate, RowResource,
                                                         FShowCanceledAppts);
        }
    }
    plnMain->SetHeaderCaptions(Captions);
    // Has to come after the week's range has been set, or the strip would still colour the
    // previous week.
    RepaintCalendars();
    if (Answer)
        MergeAnswer(*Answer);
    // Done for an empty answer too, so the columns and their active hours appear even on a day
    // without appointments.
    BuildPlannerItems();
    SetActiveCells();
    // The waiting time starts anew with any refresh, so one made by hand puts off the automatic
    // one. This also restarts the timer after a tick has stopped it.
    FAutoRefreshTimer->stop();
    if (AutoRefresh > 0)
        FAutoRefreshTimer->start(AutoRefresh);
    // Ended before the goto, so that the planner has left its update when it is told to move to a
    // cell.
    Done.End();
    ConsumeGoto();
    UpdateResourceButtons();
    UpdateCommandState();
    LoadWorkspace();
}

// Copies the server's items into the groups made for the columns, matched by day and resource. The
// answer is released after the merge, so each value is put into an item of the group's own.
void TfrmScheduler::MergeAnswer(TAppointmentGroupROArray &Answer) {
    for (int G = 0; G < Answer.Count(); ++G) {
        TAppointmentGroupRO *RO = Answer.GetItems(G);
        TAppointmentGroup *Group =
            FAppointmentGroups->FindGroup(DateOf(RO->TargetDate()), RO->ResourceID());
        if (!Group) {
            // A group nobody asked for is the server's mistake; the rest of the book still shows.
            qCWarning(lcScheduler)
                << "The book's answer holds a group of resource" << RO->ResourceID() << "on day"
                << RO->TargetDate().Value() << "that no column asked for";
            continue;
        }
        const auto Take = [Group](TScheduledItemROArray *Items,
                                  std::vector<std::unique_ptr<TScheduledItem>> &Into) {
            // A missing list is treated as an empty one.
            for (int I = 0; Items && I < Items->Count(); ++I) {
                const TScheduledItemRO *R = Items->GetItems(I);
                auto Item = std::make_unique<TScheduledItem>();
                Item->Owner = Group;
                Item->ID = R->ID();
                Item->Event = R->Event();
                Item->Description = R->Description();
                Item->StartTime = R->StartTime();
                Item->EndTime = R->EndTime();
                Item->PatientID = R->PatientID();
                Item->PatientName = R->PatientName();
                Item->PatientSex = R->PatientSex();
                Item->PhoneNumberID = R->MainPhoneID();
                Item->ChartNumber = R->ChartNumber();
                // 0 stands for an unknown birth date; ItemHint leaves the age out in that case.
                Item->BirthDate = R->BirthDate()->IsNull() ? TDateTime(0) : R->BirthDate()->Value();
                Item->ReasonForAppointment = R->ReasonForAppointment();
                Item->BackgroundColor = R->BackgroundColor();
                Item->TextColor = R->TextColor();
                Item->AppointmentStatus = R->AppointmentStatus();
                Item->AppointmentTypeID = R->AppointmentTypeID();
                Item->HasComments = R->HasComments();
                Item->ReferDoctorID = R->ReferDoctorID();
                Into.push_back(std::move(Item));
            }
        };
        Take(RO->ItemList(), Group->List);
        Take(RO->EntireDayItemList(), Group->EntireDayEvents);
    }
}

void TfrmScheduler::BuildPlannerItems() {
    const bool Editable = !FReadOnly && FCanEdit;
    // The group's index is used as the planner position. CurrSelectedDate, CurrSelectedResID,
    // PaintSlotBackground and ConsumeGoto count on this match.
    for (size_t P = 0; P < FAppointmentGroups->Items.size(); ++P) {
        TAppointmentGroup &Group = *FAppointmentGroups->Items[P];
        for (const auto &Scheduled : Group.List) {
            TPlannerItem *Item = plnMain->AddItem();
            Item->SetPosition(int(P));
            Item->SetTimes(TimeOf(Scheduled->StartTime), TimeOf(Scheduled->EndTime));
            Item->SetCaptionColor(TColor(Scheduled->TextColor));
            Item->SetColor(TColor(Scheduled->BackgroundColor));
            // A bare pointer into the group. It is good until the groups are cleared, which is why
            // RefreshSchedule clears the items first.
            Item->SetObject(Scheduled.get());
            Item->SetKey(Scheduled->ID);
            // An event cannot be moved or resized in the book, whatever the user's rights. An
            // appointment can, provided that the window is not read-only and the user may edit.
            bool Fixed = true;
            if (Scheduled->Event) {
                Item->SetCaptionText(QStringLiteral(" ") + Scheduled->Description);
                Item->SetTrackColor(clFuchsia);
            } else {
                SetStatusImages(*Item, *Scheduled);
                // The leading space keeps the text off the edge when there is no picture in front
                // of it.
                Item->SetCaptionText(
                    (Item->ImageIndexes().isEmpty() ? QStringLiteral(" ") : QString()) +
                    Scheduled->Description);
                Fixed = !Editable;
            }
            Item->SetFixedPosition(Fixed);
            Item->SetFixedSize(Fixed);
            Item->SetFixedPlacement(Fixed);
        }
        // These belong to the column as a whole and not to a time of day, so they are fixed in
        // every way and read-only as well.
        for (const auto &Scheduled : Group.EntireDayEvents) {
            TPlannerItem *Item = plnMain->AddItem();
            Item->SetPosition(int(P));
            Item->SetEntireDay(true);
            Item->SetTimes(TimeOf(Scheduled->StartTime), TimeOf(Scheduled->EndTime));
            Item->SetCaptionText(Scheduled->Description);
            Item->SetCaptionColor(TColor(Scheduled->TextColor));
            Item->SetColor(TColor(Scheduled->BackgroundColor));
            Item->SetObject(Scheduled.get());
            Item->SetKey(Scheduled->ID);
            Item->SetFixedPosition(true);
            Item->SetFixedSize(true);
            Item->SetFixedPlacement(true);
            Item->SetReadOnly(true);
        }
    }
}

void TfrmScheduler::SetStatusImages(TPlannerItem &Item, const TScheduledItem &Scheduled) {
    // Pairs a status letter with an index into ImageNames: A gives 20, AppointmentArrived, and N
    // gives 13, AppointmentNoShow. A letter not listed here adds no picture.
    static const struct {
        char Status;
        int Image;
    } Images[] = {{'A', 20}, {'W', 10}, {'O', 17}, {'C', 16}, {'N', 13},
                  {'R', 11}, {'I', 14}, {'B', 19}, {'H', 15}, {'V', 33}};
    QList<int> List;
    for (const auto &Entry : Images)
        if (Scheduled.AppointmentStatus == QLatin1Char(Entry.Status))
            List << Entry.Image;
    // An appointment without a patient record has PatientID 0 and gets the add picture after its
    // status picture; the comment picture comes last.
    if (Scheduled.PatientID == 0)
        List << imgNewPatient;
    if (Scheduled.HasComments)
        List << imgComments;
    Item.SetImageIndexes(List);
}

void TfrmScheduler::SetActiveCells() {
    const auto CellOf = [this](TDateTime Time) {
        // Rounded to whole minutes before dividing, because a stored fraction can fall a hair
        // short. 8:30 is minute 510 and gives cell 34 at 15 minutes a cell; cut off at 509 it
        // would give 33.
        const int Minutes = int(std::lround(TimeOf(Time).Value() * MinutesPerDay));
        return Minutes / plnMain->Unit();
    };
    for (size_t P = 0; P < FAppointmentGroups->Items.size(); ++P) {
        const TAppointmentGroup &Group = *FAppointmentGroups->Items[P];
        TPlannerPosition Props;
        Props.Weekday = Group.DayNum;
        Props.Date = Group.ColumnDate;
        TStartEndTime Hours;
        if (Group.Slot)
            Hours = Group.Slot->Hours[size_t(Group.DayNum)];
        // The resource's day may follow the office. The office's own entries have that mark
        // cleared in ReadOfficeHours, so one step is enough.
        if (Hours.OfficeHours)
            Hours = FOfficeSlot->Hours[size_t(Group.DayNum)];
        if (Hours.NotOnDay) {
            // An empty range, start equal to end, marks the whole day as closed.
            Props.ActiveStart = 0;
            Props.ActiveEnd = 0;
        } else {
            Props.ActiveStart = CellOf(Hours.StartTime);
            Props.ActiveEnd = CellOf(Hours.EndTime);
        }
        plnMain->SetPositionProps(int(P), Props);
    }
}

void TfrmScheduler::ConsumeGoto() {
    // A goto is carried out once. Clearing the flag keeps later refreshes, such as the automatic
    // one, from moving the user's view back.
    if (!FGoto)
        return;
    FGoto = false;
    int Column = 0;
    const auto &Groups = FAppointmentGroups->Items;
    for (size_t G = 0; G < Groups.size(); ++G) {
        // By Resource looks for the wanted resource, since its columns share one day. The other
        // tabs look for the day, since their columns share one resource. If nothing matches, the
        // first column is used.
        const bool Match =
            ActiveTab() == stByResource
                ? FGotoRes > 0 && Groups[G]->Resource.ResourceID == FGotoRes
                : FGotoDate.Value() > 0 && Groups[G]->ColumnDate.Value() == FGotoDate.Value();
        if (Match) {
            Column = int(G);
            break;
        }
    }
    // Both targets are dropped even if the tab used just one of them, so that the next goto does
    // not inherit an old value.
    FGotoDate = 0;
    FGotoRes = 0;
    if (plnMain->Positions() > 0)
        plnMain->GotoCell(Column, plnMain->TimeToCell(FGotoTime));
}

TPlannerItem *TfrmScheduler::FindPlannerItem(int ID, bool Event) const {
    for (int I = 0; I < plnMain->ItemCount(); ++I) {
        TPlannerItem *Item = plnMain->Item(I);
        const auto *Scheduled = static_cast<const TScheduledItem *>(Item->Object());
        // The Event flag is compared along with the ID, so an appointment and an event with the
        // same number are not mistaken for each other.
        if (Scheduled && Scheduled->ID == ID && Scheduled->Event == Event)
            return Item;
    }
    return nullptr;
}

// -- hints and backgrounds ------------------------------------------------------------------

QString TfrmScheduler::ItemHint(TPlannerItem &Item) {
    auto *Scheduled = static_cast<TScheduledItem *>(Item.Object());
    // An event, or an item without a record, shows just its caption; the lines below are about a
    // patient's visit.
    if (!Scheduled || Scheduled->Event)
        return Escaped(Item.CaptionText());
    // Every value is text of the record, never markup: all of it is escaped.
    const QString TimeFormat = QStringLiteral("hh:mm AM/PM");
    QString Html = FormatDateTime(TimeFormat, Scheduled->StartTime) + QStringLiteral(" - ") +
                   FormatDateTime(TimeFormat, Scheduled->EndTime) + QStringLiteral("<br><b>") +
                   Escaped(Item.CaptionText().trimmed()) + QStringLiteral("</b>");
    if (!Scheduled->ChartNumber.isEmpty())
        Html += QStringLiteral(" (Chart #: ") + Escaped(Scheduled->ChartNumber) + QLatin1Char(')');
    // The age needs a birth date as well as the sex. With the sex alone its name is shown, and
    // without the sex the line is left out, even if the birth date is known.
    if (Scheduled->BirthDate.Value() > 0 && !Scheduled->PatientSex.isEmpty())
        Html += QStringLiteral("<br>") +
                Escaped(LookupPatientAgeAndSex(Scheduled->BirthDate, Scheduled->PatientSex));
    else if (!Scheduled->PatientSex.isEmpty())
        Html += QStringLiteral("<br>") + Escaped(GetSexName(Scheduled->PatientSex));
    if (!Scheduled->ReasonForAppointment.isEmpty())
        Html += QStringLiteral("<br>") + Escaped(Scheduled->ReasonForAppointment);
    // Fetched when the hint is first shown, not with the book, which spares two queries for each
    // appointment nobody points at. The list is never empty afterwards, so the same item is not
    // fetched twice; after a refresh the items are new and are asked for again.
    if (Scheduled->Insurance()->Count() == 0)
        FetchInsuranceAndBalance(*Scheduled);
    Html += QStringLiteral("<br>Patient Balance: ") +
            Escaped(FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"), Scheduled->Balance));
    for (int I = 0; I < Scheduled->Insurance()->Count(); ++I)
        Html += QStringLiteral("<br>") + Escaped(Scheduled->Insurance()->Strings(I));
    return Html;
}

void TfrmScheduler::FetchInsuranceAndBalance(TScheduledItem &Item) {
    // The patient's key is bound, never pasted into the text.
    TZOLTAbstractQuery Policies;
    Policies.SQL()->SetText(QStringLiteral(
        "SELECT InsComp.INSURANCENAME FROM PatInsHi\n"
        "INNER JOIN PatInsLi ON PatInsLi.PatientInsuranceHistoryID = "
        "PatInsHi.PatientInsuranceHistoryID\n"
        "INNER JOIN PatIns ON PatIns.PatientInsuranceID = PatInsLi.PatientInsuranceID\n"
        "INNER JOIN InsComp ON InsComp.INSURANCEID = PatIns.InsuranceID\n"
        "WHERE PatInsHi.PatientID = :PATIENTID AND PatInsHi.StartDate <= :STARTBEFORE AND\n"
        "(PatInsHi.EndDate >= :ENDAFTER OR PatInsHi.EndDate IS NULL)\n"
        "ORDER BY PatInsLi.OrderID"));
    Policies.ParamByName(QStringLiteral("PATIENTID"))->SetAsInteger(Item.PatientID);
    // Both limits are today's date: the insurance history must have started by today and must not
    // have ended before it. A history without an end date counts as still running.
    Policies.ParamByName(QStringLiteral("STARTBEFORE"))->SetAsDateTime(Date());
    Policies.ParamByName(QStringLiteral("ENDAFTER"))->SetAsDateTime(Date());
    Policies.Open();
    int Number = 0;
    // The policies are numbered from 1 in the order of the query, so the first line reads 1)
    // followed by the company's name.
    for (; !Policies.Eof(); Policies.Next())
        Item.Insurance()->Add(
            QStringLiteral("%1) ").arg(++Number) +
            ZOLTLib::ExpandAmpersand(
                Policies.FieldByName(QStringLiteral("INSURANCENAME"))->AsString()));
    Policies.Close();
    // Besides informing the user, this line gives the list an entry, which is what ItemHint takes
    // as the sign that the data has been fetched.
    if (Number == 0)
        Item.Insurance()->Add(QStringLiteral("No Insurance"));
    TZOLTAbstractQuery Balance;
    Balance.SQL()->SetText(QStringLiteral("SELECT BalanceIns FROM Balance\n"
                                          "WHERE PatientID = :PATIENTID AND BalanceType = 'P'"));
    Balance.ParamByName(QStringLiteral("PATIENTID"))->SetAsInteger(Item.PatientID);
    Balance.Open();
    // A patient without a balance row keeps the amount the item already has.
    if (!Balance.Eof())
        Item.Balance = Balance.FieldByName(QStringLiteral("BalanceIns"))->AsCurrency();
    Balance.Close();
}

void TfrmScheduler::PaintSlotBackground(QPainter &Painter, const TPlannerCellDraw &Cell) {
    // Painting can ask for a position that has no group, for example before the columns are built;
    // such a cell keeps the planner's own background.
    if (Cell.Position < 0 || Cell.Position >= int(FAppointmentGroups->Items.size()))
        return;
    const TAppointmentGroup &Group = *FAppointmentGroups->Items[size_t(Cell.Position)];
    if (!Group.Slot)
        return;
    const double CellStart = plnMain->CellStartTime(Cell.Cell).Value();
    double CellEnd = TimeOf(plnMain->CellStartTime(Cell.Cell + 1)).Value();
    // The cell after the day's last one starts at 24:00, which TimeOf turns into 0. The end is
    // then taken as 23:59:59, so that the last cell does not seem to end before it starts.
    if (CellEnd <= 0)
        CellEnd = EncodeTime(23, 59, 59, 0).Value();
    // Times are compared to the second, as the stored fractions are not exact.
    const auto Secs = [](double Time) { return std::lround(Time * SecsPerDay); };
    for (const auto &Def : Group.Slot->SlotDefs) {
        if (!RecursOnDay(Def->StartDate, Def->EndDate, Def->EventType, Def->OnDayArray, Def->DayNum,
                         Def->DayQualifier, Def->WeekNum, Def->MonthNum, 1, Group.ColumnDate))
            continue;
        // The slot has to cover the whole cell. One from 9:00 to 10:00 colours the cell from 9:45
        // to 10:00, but not one from 9:45 to 10:15.
        if (Secs(Def->StartTime.Value()) > Secs(CellStart) ||
            Secs(Def->EndTime.Value()) < Secs(CellEnd))
            continue;
        Painter.fillRect(Cell.Rect, Cell.Selected ? ColorToQColor(plnMain->SelectColor())
                                                  : ColorToQColor(TColor(Def->BackgroundColor)));
        // The name is written in the cell where the slot begins, and again in the topmost visible
        // cell, so a slot that began above the visible part can still be told.
        if ((Secs(Def->StartTime.Value()) >= Secs(CellStart) &&
             Secs(Def->StartTime.Value()) < Secs(CellEnd)) ||
            Cell.Cell == plnMain->TopCell()) {
            QFont Font = plnMain->ItemFont();
            Font.setItalic(true);
            // The planner goes on using this painter, so the changed font and pen are undone after
            // the name has been drawn.
            Painter.save();
            Painter.setFont(Font);
            Painter.setPen(ColorToQColor(TColor(Def->TextColor)));
            Painter.drawText(Cell.Rect.adjusted(2, 1, -2, 0), Qt::AlignLeft | Qt::AlignTop,
                             Def->AppointmentSlotName);
            Painter.restore();
        }
        // The first definition that fits wins; a later one that overlaps it is not painted over
        // it.
        return;
    }
}

// -- keys -----------------------------------------------------------------------------------

void TfrmScheduler::keyPressEvent(QKeyEvent *Event) {
    // Alt alone would move the focus to a menu the window does not have.
    FAltAlone = Event->key() == Qt::Key_Alt;
    // The flag was just set from this key, so pressing anything else while Alt is held clears it,
    // and the release of Alt then takes its normal way.
    if (FAltAlone) {
        Event->accept();
        return;
    }
    TfrmZOLTDBForm::keyPressEvent(Event);
}

void TfrmScheduler::keyReleaseEvent(QKeyEvent *Event) {
    // Swallows the release only if no other key reached the window since Alt was pressed.
    if (Event->key() == Qt::Key_Alt && FAltAlone) {
        FAltAlone = false;
        Event->accept();
        return;
    }
    TfrmZOLTDBForm::keyReleaseEvent(Event);
}

// -- opening from elsewhere -----------------------------------------------------------------

bool OpenScheduler(TDateTime ADate, TDateTime ATime, int ResourceID, QWidget *ParentForm) {
    // Reuses the first window in the list, so that opening the scheduler again moves the existing
    // window instead of adding another. If the list is empty or its first entry is not a
    // scheduler, a new window is created and listed.
    TSchedulers *List = Schedulers();
    TfrmScheduler *Window = nullptr;
    if (List && List->Count() > 0)
        Window = qobject_cast<TfrmScheduler *>(List->Items(0));
    if (!Window) {
        Window = TfrmZOLTForm::Create<TfrmScheduler>(&Application());
        // Without a list the window still opens; it just cannot be found again by the next call.
        if (List)
            List->Add(Window);
    }
    return Window->Open(ADate, ATime, ResourceID, ParentForm);
}

TSchedulerWrapper::TSchedulerWrapper() = default;
TSchedulerWrapper::~TSchedulerWrapper() = default;

TDateTime TSchedulerWrapper::OpenTime(int SchedulerOpenToTime, TDateTime CurrentTime) {
    // An hour from 0 to 23 is taken as a full hour, so 9 opens the book at 9:00. Any other number,
    // such as the default of -1, means the current time of day.
    if (SchedulerOpenToTime >= 0 && SchedulerOpenToTime <= 23)
        return EncodeTime(SchedulerOpenToTime, 0, 0, 0);
    return TimeOf(CurrentTime);
}

void TSchedulerWrapper::Execute(const QString &) {
    // Opens on today's date. Resource 0 leaves the choice of the resource row as it is.
    OpenScheduler(Date(),
                  OpenTime(ScheduleConfigInteger("Users", "SchedulerOpenToTime", -1), Now()), 0,
                  nullptr);
}

void RegisterSchedulerWindow() {
    // All the listed IDs open the same window. The opener makes a new wrapper on each call, and
    // the wrapper opens or raises the scheduler when it is executed.
    for (const char *ID : SchedulerItemIDs)
        ScheduleNeighbourWindows().SetOpener(QLatin1String(ID), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TSchedulerWrapper>());
        });
}
