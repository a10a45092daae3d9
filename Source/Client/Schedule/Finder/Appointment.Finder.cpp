/*
 * Collects search criteria on one tab, sends them to the server in a single request and lists the
 * returned slots on a second tab. Search checks the input, refills the in-memory table behind the
 * grid and reveals the results tab; OpenScheduleToSlot then reads that table's current row to move
 * a scheduler there. The two build methods must both run before ShowCommands, which reads controls
 * from each. At the end, a small wrapper lets other schedule windows open the finder through the
 * shared registry of openers.
 */
#include "Appointment.Finder.h"
#include "Appointment.Finder.Svc.Client.h"

#include "uAppointmentResourceSelectDataFrame.h"
#include "uScheduleLibraryKinds.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduler.h"

#include "uCrossModuleIncludeScheduleShared.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTSharedResourceStrings.h"

#include "KelDatePicker.h"

#include "KVSvrSchedule_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>

KV_DEFINE_CLASS(TfrmAppointmentFinder, TfrmZOLTDBForm)

namespace {

QString AfText(const char *Source) {
    return QCoreApplication::translate("Appointment.Finder", Source);
}

// Turns a clock time into the day fraction TDateTime uses: 8:00 is 28,800,000 ms, and divided by
// 86,400,000 that gives 0.3333. The whole-day part stays 0, so the value carries no date.
TDateTime AfTimeOf(const QTime &Time) {
    return TDateTime(Time.msecsSinceStartOfDay() / 86400000.0);
}

// The way back, rounded to the whole minute, because a day fraction rarely hits a minute exactly.
// 0.354166 times 1440 is 509.999, which rounds to 510 and gives 8:30. A fraction just below 1
// rounds to 1440, and the remainder turns that into 0:00 instead of an invalid QTime.
QTime AfQTimeOf(TDateTime Value) {
    const double Fraction = Value.Value() - std::floor(Value.Value());
    return QTime::fromMSecsSinceStartOfDay(int(std::lround(Fraction * 1440.0)) % 1440 * 60000);
}

} // namespace

TfrmAppointmentFinder::TfrmAppointmentFinder(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FClient(std::make_unique<TAppointmentFinderSvcClient>()) {
    SetCaption(AfText("Free Slot Finder"));
    // Floats beside the main window with a taskbar button of its own.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    auto *Layout = new QVBoxLayout(ZOLTNewClientPanel(this));
    Layout->setContentsMargins(4, 4, 4, 4);
    tbrMain = new QToolBar(this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actOpenSchedule = tbrMain->addAction(AfText("Open Schedule To Slot"));
    actOpenSchedule->setObjectName(QStringLiteral("actOpenSchedule"));
    actHelp = tbrMain->addAction(AfText("Help"));
    actHelp->setObjectName(QStringLiteral("actHelp"));
    actClose = tbrMain->addAction(AfText("Close"));
    actClose->setObjectName(QStringLiteral("actClose"));
    connect(actOpenSchedule, &QAction::triggered, this,
            [this] { Guarded([&] { OpenScheduleToSlot(); }); });
    connect(actClose, &QAction::triggered, this, [this] { Close(); });
    Layout->addWidget(tbrMain);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain, 1);
    // Both pages are built before currentChanged is connected. QTabWidget emits that signal as
    // soon as the first tab is added, and ShowCommands would then touch cdsResults and
    // actOpenScheduler, which exist only once BuildResults has run.
    BuildCriteria();
    BuildResults();
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] { ShowCommands(); });
    fraResource->AfterConstruction();
    // The pickers' lists in one call.
    SelectDataHandler()->GetData();
    ShowCommands();
    SetClientWidth(580);
    SetClientHeight(420);
}

// Defined here and not in the header, because the unique_ptr member needs the complete
// TAppointmentFinderSvcClient type to destroy it and the header only declares that class forward.
TfrmAppointmentFinder::~TfrmAppointmentFinder() = default;

void TfrmAppointmentFinder::BuildCriteria() {
    tabCriteria = new QWidget(pgcMain);
    tabCriteria->setObjectName(QStringLiteral("tabCriteria"));
    pgcMain->addTab(tabCriteria, AfText("Search Criteria"));
    auto *Grid = new QGridLayout(tabCriteria);
    // Makes a picker that starts on today with the time cut off. Clearing is switched off because
    // Search reads SelectedDate without testing for an empty one.
    const auto DatePicker = [this](const char *Name) {
        auto *Picker = new TKelDatePicker(this);
        Picker->SetName(QLatin1String(Name));
        Picker->setParent(tabCriteria);
        Picker->SetAbleToClear(false);
        Picker->SetSelectedDate(TDateTime(std::floor(Date().Value())));
        return Picker;
    };
    fdpStartDate = DatePicker("fdpStartDate");
    fdpEndDate = DatePicker("fdpEndDate");
    int Row = 0;
    Grid->addWidget(new QLabel(AfText("Appointment must be between this date"), tabCriteria), Row,
                    0);
    Grid->addWidget(fdpStartDate, Row, 1);
    Grid->addWidget(new QLabel(AfText("and"), tabCriteria), Row, 2);
    Grid->addWidget(fdpEndDate, Row++, 3);

    const auto TimeEdit = [this](const char *Name, int Hour) {
        auto *Edit = new QTimeEdit(QTime(Hour, 0), tabCriteria);
        Edit->setObjectName(QLatin1String(Name));
        Edit->setDisplayFormat(QStringLiteral("hh:mm AP"));
        return Edit;
    };
    edtStartTime = TimeEdit("edtStartTime", 8);
    edtEndTime = TimeEdit("edtEndTime", 17);
    Grid->addWidget(new QLabel(AfText("Appointment must start between this time"), tabCriteria),
                    Row, 0);
    Grid->addWidget(edtStartTime, Row, 1);
    Grid->addWidget(new QLabel(AfText("and"), tabCriteria), Row, 2);
    Grid->addWidget(edtEndTime, Row++, 3);

    edtMinDuration = new QSpinBox(tabCriteria);
    edtMinDuration->setObjectName(QStringLiteral("edtMinDuration"));
    edtMinDuration->setRange(0, 180);
    edtMinDuration->setSingleStep(5);
    // QSpinBox clamps to the range set above, so the range has to come first and a default
    // duration of 240 minutes would show as 180.
    edtMinDuration->setValue(ScheduleLibrary::AppointmentDuration());
    Grid->addWidget(
        new QLabel(AfText("Appointment must be at least this long (in minutes)"), tabCriteria), Row,
        0);
    Grid->addWidget(edtMinDuration, Row++, 1);

    auto *Days = new QGroupBox(AfText("Only include slots on these days:"), tabCriteria);
    Days->setObjectName(QStringLiteral("grpDays"));
    auto *DaysLayout = new QHBoxLayout(Days);
    const auto &W = AppointmentConsts().DaysOfWeek;
    // Day numbers run from 0 for Sunday to 6 for Saturday and double as the index into chkDays.
    // Search relies on that order when it copies the boxes to the named weekdays. Monday to Friday
    // start ticked.
    for (int Day = 0; Day < 7; ++Day) {
        auto *Check = new QCheckBox(W.GetItemByDayNumber(Day)->Name, Days);
        Check->setObjectName(QStringLiteral("chk") + W.GetItemByDayNumber(Day)->Name);
        Check->setChecked(Day >= 1 && Day <= 5);
        DaysLayout->addWidget(Check);
        chkDays[size_t(Day)] = Check;
    }
    Grid->addWidget(Days, Row++, 0, 1, 4);

    fraResource = new TAppointmentResourceSelectDataFrame(this);
    fraResource->setObjectName(QStringLiteral("fraResource"));
    fraResource->setParent(tabCriteria);
    fraResource->OptionalInclude = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    Grid->addWidget(new QLabel(AfText("Selected Resource"), tabCriteria), Row, 0);
    Grid->addWidget(fraResource, Row++, 1, 1, 3);

    auto *Limit = new QHBoxLayout;
    edtMaxAppointments = new QSpinBox(tabCriteria);
    edtMaxAppointments->setObjectName(QStringLiteral("edtMaxAppointments"));
    // The limit reads "this many or more", so the lowest value, 1, asks for slots that hold no
    // appointment at all. Zero is kept out because it would exclude every slot.
    edtMaxAppointments->setRange(1, 10);
    edtMaxAppointments->setValue(1);
    Limit->addWidget(new QLabel(AfText("Do not include slots that have"), tabCriteria));
    Limit->addWidget(edtMaxAppointments);
    Limit->addWidget(new QLabel(AfText("or more appointments already scheduled"), tabCriteria));
    Limit->addStretch(1);
    Grid->addLayout(Limit, Row++, 0, 1, 4);

    btnSearch = new QPushButton(AfText("Click here to begin search..."), tabCriteria);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    connect(btnSearch, &QPushButton::clicked, this, [this] { Guarded([&] { Search(); }); });
    Grid->addWidget(btnSearch, Row++, 0, 1, 4);
    // Row now stands one past the last widget, so this empty row takes the spare height and the
    // criteria stay packed at the top.
    Grid->setRowStretch(Row, 1);
    Grid->setColumnStretch(3, 1);
}

// Builds the result table first and the grid on top of it. The field names are a contract with
// Search, which fills them, with OpenScheduleToSlot, which reads them back, and with the column
// list below; renaming one means changing it in all of these places.
void TfrmAppointmentFinder::BuildResults() {
    cdsResults = new TMemDataSet(this);
    cdsResults->SetName(QStringLiteral("cdsResults"));
    TFieldDefs &Defs = cdsResults->FieldDefs();
    Defs.Add(QStringLiteral("Date"), TFieldType::ftDate);
    Defs.Add(QStringLiteral("Day"), TFieldType::ftString, 10);
    Defs.Add(QStringLiteral("StartTime"), TFieldType::ftTime);
    Defs.Add(QStringLiteral("EndTime"), TFieldType::ftTime);
    Defs.Add(QStringLiteral("Resource"), TFieldType::ftString, 75);
    Defs.Add(QStringLiteral("ResourceID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("Currently"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("Duration"), TFieldType::ftInteger);
    cdsResults->CreateDataSet();
    // Without global format settings the fields keep their default display. The casts depend on
    // these three fields being declared above as date or time types; changing a type there would
    // make the cast invalid.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings) {
        static_cast<TDateTimeField *>(cdsResults->FieldByName(QStringLiteral("Date")))
            ->SetDisplayFormat(Globals->FormatSettings->DateFormat);
        for (const char *Name : {"StartTime", "EndTime"})
            static_cast<TDateTimeField *>(cdsResults->FieldByName(QLatin1String(Name)))
                ->SetDisplayFormat(Globals->FormatSettings->TimeFormat);
    }
    dsrResults = new TDataSource(this);
    dsrResults->SetDataSet(cdsResults);

    tabResults = new QWidget(pgcMain);
    tabResults->setObjectName(QStringLiteral("tabResults"));
    pgcMain->addTab(tabResults, AfText("Results"));
    // The results page stays hidden until the first search that gets an answer; Search makes it
    // visible and never hides it again.
    pgcMain->setTabVisible(pgcMain->indexOf(tabResults), false);
    auto *Layout = new QVBoxLayout(tabResults);
    lblNoResults = new QLabel(AfText("There are no free slots that match the criteria specified."),
                              tabResults);
    lblNoResults->setObjectName(QStringLiteral("lblNoResults"));
    lblNoResults->hide();
    Layout->addWidget(lblNoResults);
    grdResults = new TdxDBGrid(this);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setParent(tabResults);
    grdResults->SetDataSource(dsrResults);
    grdResults->SetOption(TDBGridOption::gopEditing, false);
    grdResults->SetShowGroupPanel(true);
    // ResourceID has no column here: it stays in the table only so that OpenScheduleToSlot can
    // tell the scheduler which resource is meant.
    const struct {
        const char *Field, *Caption;
        int Width;
    } Columns[] = {{"Date", "Date", 80},          {"Day", "Day", 80},
                   {"StartTime", "Start", 70},    {"EndTime", "End", 70},
                   {"Duration", "Size", 45},      {"Resource", "Resource", 120},
                   {"Currently", "Currently", 65}};
    for (const auto &Column : Columns) {
        TDBGridColumn *Made = grdResults->CreateColumn(QLatin1String(Column.Field));
        Made->SetCaption(AfText(Column.Caption));
        Made->SetWidth(Column.Width);
    }
    grdResults->ColumnByFieldName(QStringLiteral("Date"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdResults->OnDblClick = [this](TObject *) { OpenScheduleToSlot(); };
    popResults = new QMenu(this);
    popResults->setObjectName(QStringLiteral("popResults"));
    actOpenScheduler = popResults->addAction(AfText("Open Scheduler To Slot"));
    actOpenScheduler->setObjectName(QStringLiteral("actOpenScheduler"));
    connect(actOpenScheduler, &QAction::triggered, this,
            [this] { Guarded([&] { OpenScheduleToSlot(); }); });
    grdResults->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this position relative to the viewport, so it is the viewport,
    // not the grid, that maps it to the screen.
    connect(grdResults, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        popResults->popup(grdResults->viewport()->mapToGlobal(At));
    });
    Layout->addWidget(grdResults, 1);
}

// Brings the commands in line with the current tab and the result table. The enabled state of
// actOpenScheduler is more than cosmetic, as OpenScheduleToSlot tests it before doing anything.
// Call this after each change to the contents of cdsResults.
void TfrmAppointmentFinder::ShowCommands() {
    const bool OnResults = pgcMain->currentWidget() == tabResults;
    actOpenSchedule->setVisible(OnResults);
    const bool Any = cdsResults->Active() && !cdsResults->IsEmpty();
    actOpenSchedule->setEnabled(Any);
    actOpenScheduler->setEnabled(Any);
    actHelp->setVisible(IsHelpAvailable());
}

void TfrmAppointmentFinder::Open(QWidget *ParentForm) {
    FParentForm = ParentForm;
    Center(ParentForm);
    ClassFormShow();
}

// Switches to the criteria page before raising the message, so that the control it points at is on
// screen.
bool TfrmAppointmentFinder::Problem(QWidget *Control, const QString &Message) {
    pgcMain->setCurrentWidget(tabCriteria);
    IssueAtControl(Control, sZOLTProblem(), Message, TZOLTFormUserNotificationType::untError);
    return false;
}

// Validates in order and stops at the first problem, leaving any earlier results as they were. The
// table is emptied only after the server has answered, so a failed call also keeps the old list.
void TfrmAppointmentFinder::Search() {
    ClearBalloons();
    const double First = std::floor(fdpStartDate->SelectedDate().Value());
    const double Last = std::floor(fdpEndDate->SelectedDate().Value());
    // Both dates are whole days here, so equal dates pass and search a single day.
    if (Last < First) {
        Problem(fdpStartDate, AfText("The start date cannot be greater that the end date.  Enter a "
                                     "start date that is less than the end date."));
        return;
    }
    // The times are read back from the shown text, so they carry just the hours and minutes the
    // display format has. Equal times are refused, and so is a window that crosses midnight: 10 PM
    // to 2 AM fails because Start is the larger value.
    const QTime Start = QTime::fromString(edtStartTime->text(), edtStartTime->displayFormat());
    const QTime End = QTime::fromString(edtEndTime->text(), edtEndTime->displayFormat());
    if (!Start.isValid() || !End.isValid() || Start >= End) {
        Problem(edtStartTime, AfText("The start time must be less than the end time."));
        return;
    }
    if (std::none_of(chkDays.begin(), chkDays.end(), [](QCheckBox *C) { return C->isChecked(); })) {
        Problem(chkDays[1], AfText("There are no days selected to search.  Please select at least "
                                   "one day to search."));
        return;
    }
    TAppointmentFinderCriteria Criteria;
    Criteria.SetStartDate(TDateTime(First));
    Criteria.SetEndDate(TDateTime(Last));
    Criteria.SetStartTime(AfTimeOf(Start));
    Criteria.SetEndTime(AfTimeOf(End));
    Criteria.SetMinDurationInMinutes(edtMinDuration->value());
    // Days refers to the object inside Criteria, so these setters fill the request directly and
    // nothing has to be assigned back.
    TZOLTDays &Days = *Criteria.Days();
    Days.SetSunday(chkDays[0]->isChecked());
    Days.SetMonday(chkDays[1]->isChecked());
    Days.SetTuesday(chkDays[2]->isChecked());
    Days.SetWednesday(chkDays[3]->isChecked());
    Days.SetThursday(chkDays[4]->isChecked());
    Days.SetFriday(chkDays[5]->isChecked());
    Days.SetSaturday(chkDays[6]->isChecked());
    Criteria.SetResourceID(fraResource->DataIDInteger());
    Criteria.SetMaxNumOfAppts(edtMaxAppointments->value());
    std::unique_ptr<TAppointmentFinderItems> Items =
        FClient->AppointmentFinderSvc->FindFreeSlots(&Criteria);
    // A null answer is an error and differs from an empty list, which is a valid result and leads
    // to the "no free slots" label below.
    if (!Items)
        throw Exception(AfText("AppointmentFinderSvc did not return proper result set!"));

    cdsResults->DisableControls();
    {
        // The guard switches the grid's updates back on even when setting a field or posting
        // throws. The braces end its scope before the tab is shown and the cursor moved, so the
        // grid already follows the table by then.
        const auto Enable = qScopeGuard([this] { cdsResults->EnableControls(); });
        cdsResults->EmptyDataSet();
        for (int I = 0; I < Items->Count(); ++I) {
            const TAppointmentFinderItem &Item = *Items->GetItems(I);
            cdsResults->Append();
            const auto F = [this](const char *Name) {
                return cdsResults->FieldByName(QLatin1String(Name));
            };
            F("Date")->SetAsDateTime(Item.SlotDate());
            F("Day")->SetAsString(FormatDateTime(QStringLiteral("dddd"), Item.SlotDate()));
            F("StartTime")->SetAsDateTime(Item.StartTime());
            F("EndTime")->SetAsDateTime(Item.EndTime());
            // The length in minutes, taken from both ends after rounding them to whole minutes:
            // 8:00 to 8:45 is 31,500,000 minus 28,800,000 ms, which divided by 60,000 gives 45.
            F("Duration")
                ->SetAsInteger(
                    int(std::lround((AfQTimeOf(Item.EndTime()).msecsSinceStartOfDay() -
                                     AfQTimeOf(Item.StartTime()).msecsSinceStartOfDay()) /
                                    60000.0)));
            F("ResourceID")->SetAsInteger(Item.ResourceID());
            F("Resource")->SetAsString(Item.ResourceName());
            F("Currently")->SetAsInteger(Item.CurrentApptCount());
            cdsResults->Post();
        }
    }
    lblNoResults->setVisible(cdsResults->IsEmpty());
    // The tab must be visible before it is made current. The cursor then goes to the first row, so
    // that the open command has a slot to work on without a click in the grid.
    pgcMain->setTabVisible(pgcMain->indexOf(tabResults), true);
    pgcMain->setCurrentWidget(tabResults);
    cdsResults->First();
    ShowCommands();
}

// Works on the table's current row, which follows the grid's focus. The checks are repeated here
// because a double click in the grid arrives without passing through either action.
void TfrmAppointmentFinder::OpenScheduleToSlot() {
    if (!actOpenScheduler->isEnabled() || !cdsResults->Active() || cdsResults->IsEmpty())
        return;
    const TDateTime Day = cdsResults->FieldByName(QStringLiteral("Date"))->AsDateTime();
    const TDateTime At = cdsResults->FieldByName(QStringLiteral("StartTime"))->AsDateTime();
    const int Resource = cdsResults->FieldByName(QStringLiteral("ResourceID"))->AsInteger();
    // A scheduler that opened the finder is moved to the slot itself. The cast gives null for no
    // parent or for another kind of window, and then OpenScheduler is used with the main form.
    if (auto *Book = qobject_cast<TfrmScheduler *>(FParentForm)) {
        Book->SchedulerGoto(Day, At, Resource, -1);
        return;
    }
    OpenScheduler(Day, At, Resource, Application().MainForm());
}

namespace AppointmentFinder {
namespace {

// Adapts the finder to the plug-in interface by which other windows are opened. Execute ignores
// its text argument and passes no parent, so a finder started this way always takes the
// OpenScheduler route for its slots.
class TAppointmentFinderWrapper final : public TZOLTInterfacedObject,
                                        public IZOLTPlugInItemExecuteIntf,
                                        public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    void Execute(const QString &) override { AppointmentFinder::Open(nullptr); }
};

} // namespace

// Each call creates another finder owned by the application object, not by ParentForm; the parent
// serves for centring and as the scheduler to steer.
void Open(QWidget *ParentForm) {
    auto *Finder = new TfrmAppointmentFinder(&Application());
    Finder->Open(ParentForm);
}

// Registers a factory, not a window: asking for the opener creates only the wrapper, and the form
// comes into being when Execute runs.
void RegisterWindows() {
    ScheduleNeighbourWindows().SetOpener(QLatin1String(ScheduleWindows::AppointmentFinder), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TAppointmentFinderWrapper>());
    });
}

} // namespace AppointmentFinder
