/*
 * Measures how long bookings spend between stages of a visit and prints count, shortest, longest
 * and average minutes per chosen pair of stages. Stages() is the shared table: its order gives the
 * indexes used by the two dropdowns, the list items and the stage times of a booking. The options
 * window keeps the chosen pairs as list items carrying stage codes; Print copies them with the
 * date range and filters into the report's Options. The report then reads the bookings in Fill,
 * lets Compute and Printed turn them into text rows and prints those. Options must therefore be
 * complete before AppointmentTimeBreakdown is called.
 */
#include "uAppointmentTimeBreakdown.h"

#include "uAppointmentResourceSelectFrame.h"
#include "uCrossModuleIncludeScheduleShared.h"
#include "uPatientStatistics.h"
#include "uScheduleReports.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"
#include "uZOLTReportOptionsOptions.h"

#include "KelDatePicker.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

KV_DEFINE_CLASS(TfrmAppointmentTimeBreakdown, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmAppointmentTimeBreakdownOptions, TfrmZOLTReportOptions)

namespace {

QString TbText(const char *Source) {
    return QCoreApplication::translate("uAppointmentTimeBreakdown", Source);
}

// Kept out of TbText because it serves as a key, for the permission and for FormNeedString; the
// captions with the same words are translated separately.
const QString BreakdownReportName = QStringLiteral("Appointment Time Breakdown");
// Item data roles: the start and end stage codes travel with the list item, so a moved or dragged
// row keeps its period.
constexpr int StartRole = Qt::UserRole;
constexpr int EndRole = Qt::UserRole + 1;
constexpr int UniqueRole = Qt::UserRole + 2;

QString Mdy(TDateTime Value) {
    return DateTimeToQDate(Value).toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

// -- the computation ---------------------------------------------------------------------------

namespace TimeBreakdown {

// Built once, on the first call, so the status names and translations of that moment stay for the
// life of the program. The order is the order of a visit and must stay so: a higher index means a
// later stage in AddPeriod and AddAllPeriods. The first stage has no end caption and the last no
// start caption, because no period ends with the first or starts with the last.
const std::array<TStage, 6> &Stages() {
    static const std::array<TStage, 6> List = [] {
        const auto &S = AppointmentConsts().AppointmentStatuses;
        return std::array<TStage, 6>{
            TStage{"A", "ArrivedTime", TbText("Patient ") + S.Arrived->Name, QString()},
            TStage{"W", "WithNurseTime", S.WithNurse->Name, S.WithNurse->Name},
            TStage{"I", "InRoomTime", S.InRoom->Name, S.InRoom->Name},
            TStage{"B", "BeingSeenTime", S.BeingSeen->Name, S.BeingSeen->Name},
            TStage{"H", "CheckOutTime", S.Checkout->Name, S.Checkout->Name},
            TStage{"V", "CompleteTime", QString(), TbText("Visit ") + S.VisitComplete->Name}};
    }();
    return List;
}

// The comparison is exact, case included. Callers must test for -1 before using the result as an
// index, as Compute does.
int StageIndex(const QString &Code) {
    for (int I = 0; I < int(Stages().size()); ++I)
        if (Code == QLatin1String(Stages()[size_t(I)].Code))
            return I;
    return -1;
}

// Takes Periods by value because it sorts its own copy. There is one result per period even when
// no booking counts for it, so a chosen period still gets its row. For example, two bookings of 20
// and 40 minutes give Count 2, Min 20, Max 40 and Avg 30.
std::vector<TTimeBreakdownResult> Compute(std::vector<TTimePeriod> Periods,
                                          const std::vector<TStageTimes> &Rows) {
    // Stable, so periods with the same OrderID keep the order they came in.
    std::stable_sort(
        Periods.begin(), Periods.end(),
        [](const TTimePeriod &A, const TTimePeriod &B) { return A.OrderID < B.OrderID; });
    std::vector<TTimeBreakdownResult> Results;
    // Runs parallel to Results: entry P holds the stage indexes of period P, looked up once here
    // rather than again for each booking.
    std::vector<std::pair<int, int>> Columns;
    for (const TTimePeriod &Period : Periods) {
        TTimeBreakdownResult Result;
        Result.Desc = Period.Description;
        const int First = StageIndex(Period.StartTime);
        const int Second = StageIndex(Period.EndTime);
        if (First >= 0)
            Result.First = QLatin1String(Stages()[size_t(First)].Column);
        if (Second >= 0)
            Result.Second = QLatin1String(Stages()[size_t(Second)].Column);
        Results.push_back(Result);
        Columns.emplace_back(First, Second);
    }
    for (const TStageTimes &Row : Rows)
        for (size_t P = 0; P < Results.size(); ++P) {
            const auto [First, Second] = Columns[P];
            // The sign tests must come first: a code not found is -1, which as size_t would index
            // far outside the row. A period with such a code stays in the results with Count 0.
            if (First < 0 || Second < 0 || !Row[size_t(First)] || !Row[size_t(Second)])
                continue;
            // TimeOf drops the date, so only the clock times count: 09:05 and 09:45 give 40
            // whatever dates are stored with them.
            const int Minutes = int(
                ZOLTLib::MinutesBetween(TimeOf(*Row[size_t(First)]), TimeOf(*Row[size_t(Second)])));
            // Skipped before any figure is touched, so stages 0 minutes apart neither lower the
            // minimum and average nor raise the count.
            if (Minutes == 0)
                continue;
            TTimeBreakdownResult &R = Results[P];
            // Min starts at 10000, more than the 1440 minutes of a day, so the first counted
            // booking replaces it.
            R.Min = std::min(R.Min, Minutes);
            R.Max = std::max(R.Max, Minutes);
            // Running mean, which needs Count as it was before this booking, so the increment
            // comes after. With 20 already averaged over one booking, 40 gives (20 * 1 + 40) / 2 =
            // 30.
            R.Avg = (R.Avg * float(R.Count) + float(Minutes)) / float(R.Count + 1);
            ++R.Count;
        }
    return Results;
}

TPrintedResult Printed(const TTimeBreakdownResult &Result) {
    // Without a counted booking Min still holds its starting 10000, which must not be printed as a
    // time.
    if (Result.Count < 1)
        return {QString::number(Result.Count), QStringLiteral("-"), QStringLiteral("-"),
                QStringLiteral("-")};
    // The average is cut, not rounded: 32.7 prints as 32.
    return {QString::number(Result.Count), QString::number(Result.Min), QString::number(Result.Max),
            QString::number(int(std::trunc(Result.Avg)))};
}

} // namespace TimeBreakdown

// -- the report --------------------------------------------------------------------------------

TfrmAppointmentTimeBreakdown::TfrmAppointmentTimeBreakdown(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetCaption(TbText("Appointment Time Breakdown"));
    qrpReport->ReportTitle = TbText("Appointment Time Breakdown");
    cdsResults = new TMemDataSet(this);
    cdsResults->SetName(QStringLiteral("cdsResults"));
    // All fields are text, the figures too, because Printed may deliver "-" in place of a number.
    // The names must match those used in Fill and in the column table below.
    cdsResults->FieldDefs().Add(QStringLiteral("Description"), TFieldType::ftString, 100);
    for (const char *Name : {"Count", "Minimum", "Maximum", "Average"})
        cdsResults->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 15);
    cdsResults->CreateDataSet();
    qrpReport->DataSet = cdsResults;
    auto *Header = new TQRBand(qrpReport);
    Header->SetName(QStringLiteral("bndColumnHeader"));
    Header->BandType = TQRBandType::rbColumnHeader;
    Header->Height = 0.25;
    SetHeaderColor(Header);
    AddLabel(Header, QStringLiteral("lblTimePeriod"), TbText("Time Period"), 0.05, 0.03, 3.6);
    // One entry places both the heading and the figure under it: the same Left and the same width
    // of 0.9, both right-aligned, keep them in line. Each column starts 0.95 after the one before.
    const struct {
        const char *Name, *Caption, *Field;
        double Left;
    } Columns[] = {{"lblCount", "Count", "Count", 3.7},
                   {"lblMinimum", "Min. Time", "Minimum", 4.65},
                   {"lblMaximum", "Max. Time", "Maximum", 5.6},
                   {"lblAverage", "Avg. Time", "Average", 6.55}};
    DetailBand1->Height = 0.22;
    PatientStatistics::AddDBText(DetailBand1, cdsResults, QStringLiteral("Description"), 0.05, 3.6);
    for (const auto &C : Columns) {
        AddLabel(Header, QLatin1String(C.Name), TbText(C.Caption), C.Left, 0.03, 0.9)->Alignment =
            TAlignment::taRightJustify;
        PatientStatistics::AddDBText(DetailBand1, cdsResults, QLatin1String(C.Field), C.Left, 0.9)
            ->Alignment = TAlignment::taRightJustify;
    }
}

TfrmAppointmentTimeBreakdown::~TfrmAppointmentTimeBreakdown() = default;

// Builds the query from the limits that are set, reads each booking into an array of stage times
// and replaces the rows of cdsResults with the computed figures. Without any limit there is no
// WHERE and the whole table is read.
void TfrmAppointmentTimeBreakdown::Fill() {
    QStringList Lines{QStringLiteral("SELECT StartTime, EndTime, ArrivedTime, WithNurseTime, "
                                     "InRoomTime, BeingSeenTime, CheckOutTime, CompleteTime FROM "
                                     "APPT")};
    QStringList Where;
    if (double(Options.StartDate) > 0)
        Where << QStringLiteral("AppointmentDate >= :StartDate");
    if (double(Options.EndDate) > 0)
        Where << QStringLiteral("AppointmentDate <= :EndDate");
    // Only an id above 0 narrows the query; the default of -1 leaves the resource open. The
    // appointment type works the same way.
    if (Options.ResourceID > 0)
        Where << QStringLiteral("ResourceID = :ResourceID");
    if (Options.AppointmentTypeID > 0)
        Where << QStringLiteral("AppointmentTypeID = :AppointmentTypeID");
    if (!Where.isEmpty())
        Lines << QStringLiteral("WHERE ") + Where.join(QStringLiteral(" AND "));
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Lines.join(QLatin1Char('\n')));
    // These tests repeat those that built the WHERE, so a parameter is set only when its
    // placeholder is in the text. A change to one set of tests needs the same change in the other.
    if (double(Options.StartDate) > 0)
        Query.ParamByName(QStringLiteral("StartDate"))->SetAsDateTime(DateOf(Options.StartDate));
    if (double(Options.EndDate) > 0)
        Query.ParamByName(QStringLiteral("EndDate"))->SetAsDateTime(DateOf(Options.EndDate));
    if (Options.ResourceID > 0)
        Query.ParamByName(QStringLiteral("ResourceID"))->SetAsInteger(Options.ResourceID);
    if (Options.AppointmentTypeID > 0)
        Query.ParamByName(QStringLiteral("AppointmentTypeID"))
            ->SetAsInteger(Options.AppointmentTypeID);
    Query.Open();
    // Raised before the old rows are emptied; Print catches it, deletes the report and passes it
    // on.
    if (!Query.Active())
        throw Exception(QStringLiteral("Appointment query not active!"));
    std::vector<TimeBreakdown::TStageTimes> Rows;
    for (; !Query.Eof(); Query.Next()) {
        TimeBreakdown::TStageTimes Row;
        // Fills the row in the order of Stages(), the order Compute indexes it by. A null column
        // leaves its entry empty, which is how Compute knows that the booking lacks that time.
        for (size_t I = 0; I < TimeBreakdown::Stages().size(); ++I) {
            TField *Field = Query.FieldByName(QLatin1String(TimeBreakdown::Stages()[I].Column));
            if (!Field->IsNull())
                Row[I] = Field->AsDateTime();
        }
        Rows.push_back(Row);
    }
    // Emptied first, so a second Fill replaces the rows instead of adding to them.
    cdsResults->EmptyDataSet();
    // The rows are appended in the order Compute returns, which is the order of the periods in the
    // options window.
    for (const auto &Result : TimeBreakdown::Compute(Options.TimePeriods, Rows)) {
        const TimeBreakdown::TPrintedResult Shown = TimeBreakdown::Printed(Result);
        cdsResults->Append();
        cdsResults->FieldByName(QStringLiteral("Description"))->SetAsString(Result.Desc);
        cdsResults->FieldByName(QStringLiteral("Count"))->SetAsString(Shown.Count);
        cdsResults->FieldByName(QStringLiteral("Minimum"))->SetAsString(Shown.Minimum);
        cdsResults->FieldByName(QStringLiteral("Maximum"))->SetAsString(Shown.Maximum);
        cdsResults->FieldByName(QStringLiteral("Average"))->SetAsString(Shown.Average);
        cdsResults->Post();
    }
    // Appending leaves the last row current, so the data set is put back to its start for
    // printing.
    cdsResults->First();
}

// Reads Options for both steps, so the caller sets them first. The rows must be filled before
// PrintReport, which prints from cdsResults.
void TfrmAppointmentTimeBreakdown::AppointmentTimeBreakdown() {
    Fill();
    PrintReport(Options.Preview);
}

// -- the options window ------------------------------------------------------------------------

TfrmAppointmentTimeBreakdownOptions::TfrmAppointmentTimeBreakdownOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(TbText("Appointment Time Breakdown Options"));
    SetHelpContext(1369);
    ZOLTReportOptionsOptions->SetPermission(BreakdownReportName);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 440, 640);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);

    // Sets the two date picker pointers, which are null until then, so it has to run before the
    // start date is set.
    Layout->addWidget(ScheduleReports::DatesBox(this, Panel, fdpStartDate, fdpEndDate));
    // The range starts one month back. Qt falls back to the last day of a shorter month, so on 31
    // March it starts on the last day of February.
    fdpStartDate->SetSelectedDate(QDateToDateTime(QDate::currentDate().addMonths(-1)));

    auto *Periods = new QGroupBox(TbText("Time Periods"), Panel);
    Periods->setObjectName(QStringLiteral("grpTimePeriods"));
    auto *PeriodsLayout = new QGridLayout(Periods);
    auto *Hint = new QLabel(
        TbText("Choose one or more time periods to display statistics for on the report."),
        Periods);
    Hint->setWordWrap(true);
    PeriodsLayout->addWidget(Hint, 0, 0, 1, 5);
    cbxStart = new QComboBox(Periods);
    cbxStart->setObjectName(QStringLiteral("cbxStart"));
    cbxEnd = new QComboBox(Periods);
    cbxEnd->setObjectName(QStringLiteral("cbxEnd"));
    for (size_t I = 0; I + 1 < TimeBreakdown::Stages().size(); ++I) {
        cbxStart->addItem(TimeBreakdown::Stages()[I].StartCaption);
        cbxEnd->addItem(TimeBreakdown::Stages()[I + 1].EndCaption);
    }
    // A combo box selects its first item by itself as it is filled. Clearing that makes the user
    // choose, and AddPeriod refuses an index below 0.
    cbxStart->setCurrentIndex(-1);
    cbxEnd->setCurrentIndex(-1);
    PeriodsLayout->addWidget(new QLabel(TbText("Start:"), Periods), 1, 0);
    PeriodsLayout->addWidget(cbxStart, 1, 1);
    PeriodsLayout->addWidget(new QLabel(TbText("End:"), Periods), 1, 2);
    PeriodsLayout->addWidget(cbxEnd, 1, 3);
    btnAdd = new QPushButton(TbText("Add"), Periods);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddPeriod(); });
    PeriodsLayout->addWidget(btnAdd, 1, 4);
    auto *Bar = new QToolBar(Periods);
    Bar->setObjectName(QStringLiteral("tlbPeriods"));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates an action owned by the window and puts it on the toolbar. The same objects go into
    // the context menu of the list below, so UpdateActions enables or disables both places at
    // once.
    const auto NewAction = [&](const char *Caption, const char *Name, auto Slot) {
        auto *Action = new QAction(TbText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        connect(Action, &QAction::triggered, this, Slot);
        Bar->addAction(Action);
        return Action;
    };
    actMoveUp = NewAction("Move Up", "actMoveUp", [this] { MovePeriod(-1); });
    actMoveDown = NewAction("Move Down", "actMoveDown", [this] { MovePeriod(1); });
    actRemove = NewAction("Remove", "actRemove", [this] { RemovePeriod(); });
    actRemoveAll = NewAction("Remove All", "actRemoveAll", [this] { RemoveAllPeriods(); });
    actAddAll = NewAction("Add All Time Periods", "actAddAll", [this] { AddAllPeriods(); });
    PeriodsLayout->addWidget(Bar, 2, 0, 1, 5);
    lstPeriods = new QListWidget(Periods);
    lstPeriods->setObjectName(QStringLiteral("lstPeriods"));
    // Dragging rows changes the order of the report, since Periods numbers the rows as they stand.
    lstPeriods->setDragDropMode(QAbstractItemView::InternalMove);
    lstPeriods->setContextMenuPolicy(Qt::ActionsContextMenu);
    lstPeriods->addActions({actMoveUp, actMoveDown, actRemove, actRemoveAll, actAddAll});
    connect(lstPeriods, &QListWidget::currentRowChanged, this, [this] { UpdateActions(); });
    // A drag reorders the list without passing through MovePeriod, so the move actions are worked
    // out again here.
    connect(lstPeriods->model(), &QAbstractItemModel::rowsMoved, this, [this] { UpdateActions(); });
    PeriodsLayout->addWidget(lstPeriods, 3, 0, 1, 5);
    // A child of the list itself and in no layout, so it lies over the empty list area at a fixed
    // place.
    lblEmpty = new QLabel(TbText("No time periods have been selected."), lstPeriods);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    lblEmpty->setGeometry(4, 4, 380, 40);
    Layout->addWidget(Periods, 1);

    fraResource = TZOLTFrame::Create<TfraAppointmentResourceSelect>(this);
    fraResource->setParent(Panel);
    Layout->addWidget(fraResource);
    fraType = new TAppointmentTypeReportCriteriaFrame(this);
    fraType->setParent(Panel);
    // The frame is made with plain new, so this step is called explicitly, once the frame has its
    // parent.
    fraType->AfterConstruction();
    Layout->addWidget(fraType);
    // Needs the list, its label and the actions, so it comes after them. With the list still empty
    // it leaves only Add All Time Periods enabled and shows the label.
    UpdateActions();
    resize(std::max(width(), 600), std::max(height(), 680));
}

TfrmAppointmentTimeBreakdownOptions::~TfrmAppointmentTimeBreakdownOptions() = default;

// Kind 2 asks for the report's name and gets the same constant the permission uses; other kinds go
// to the base class.
void TfrmAppointmentTimeBreakdownOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = BreakdownReportName;
    else
        TfrmZOLTReportOptions::FormNeedString(Kind, Value);
}

// Runs after the base class has opened its data, and leaves the window without chosen periods.
void TfrmAppointmentTimeBreakdownOptions::OpenDataSets() {
    TfrmZOLTReportOptions::OpenDataSets();
    RemoveAllPeriods();
}

// Takes stage indexes, not dropdown indexes, and checks nothing: Start must be below End and both
// within the table. The item text becomes the description printed for the period. The list owns
// the item once it is added.
void TfrmAppointmentTimeBreakdownOptions::Append(int Start, int End) {
    const auto &S = TimeBreakdown::Stages();
    auto *Item = new QListWidgetItem(S[size_t(Start)].StartCaption + QStringLiteral(" to ") +
                                     S[size_t(End)].EndCaption);
    Item->setData(StartRole, QLatin1String(S[size_t(Start)].Code));
    Item->setData(EndRole, QLatin1String(S[size_t(End)].Code));
    Item->setData(UniqueRole, QUuid::createUuid().toString(QUuid::Id128).toUpper());
    lstPeriods->addItem(Item);
}

// Checks run from a missing start to a missing end, then the order, then duplicates; the first
// failure shows its message and leaves the list as it was.
bool TfrmAppointmentTimeBreakdownOptions::AddPeriod() {
    const int Start = cbxStart->currentIndex();
    const int End = cbxEnd->currentIndex();
    const auto Refuse = [this](QWidget *At, const char *Message) {
        IssueAtControl(At, TbText("Error"), TbText(Message),
                       TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (Start < 0)
        return Refuse(cbxStart, "A starting time period has not been chosen.  Please choose a "
                                "value from the \"Start\" dropdown to continue.");
    if (End < 0)
        return Refuse(cbxEnd, "An ending time period has not been chosen.  Please choose a value "
                              "from the \"End\" dropdown to continue.");
    // The end list starts one stage later: an index above the start's is a later stage.
    if (Start > End)
        return Refuse(cbxEnd,
                      "The time period chosen is either a zero-length time period or it's length "
                      "would result in negative values.  Please choose a starting time period "
                      "that is prior to the ending time period to continue.");
    const QString StartCode = QLatin1String(TimeBreakdown::Stages()[size_t(Start)].Code);
    // The + 1 turns the end dropdown's index into a stage index, as in the call to Append below.
    const QString EndCode = QLatin1String(TimeBreakdown::Stages()[size_t(End + 1)].Code);
    // A duplicate has both codes in common. Periods that share only their start or only their end
    // may stand side by side.
    for (int Row = 0; Row < lstPeriods->count(); ++Row)
        if (lstPeriods->item(Row)->data(StartRole).toString() == StartCode &&
            lstPeriods->item(Row)->data(EndRole).toString() == EndCode)
            return Refuse(btnAdd, "This time period has already been selected.");
    Append(Start, End + 1);
    // Makes the new period current, so Move Up and Remove act on it straight away.
    lstPeriods->setCurrentRow(lstPeriods->count() - 1);
    UpdateActions();
    return true;
}

// Replaces the list rather than completing it, which rules out duplicates and drops any order set
// by hand. Six stages give 5 + 4 + 3 + 2 + 1 = 15 periods, sorted by start and then by end.
void TfrmAppointmentTimeBreakdownOptions::AddAllPeriods() {
    lstPeriods->clear();
    const int Count = int(TimeBreakdown::Stages().size());
    for (int I = 0; I < Count; ++I)
        for (int J = I + 1; J < Count; ++J)
            Append(I, J);
    lstPeriods->setCurrentRow(0);
    UpdateActions();
}

void TfrmAppointmentTimeBreakdownOptions::RemovePeriod() {
    // takeItem hands the item over to the caller, so it must be deleted here. With no current row
    // it returns null and the delete does nothing.
    delete lstPeriods->takeItem(lstPeriods->currentRow());
    UpdateActions();
}

void TfrmAppointmentTimeBreakdownOptions::RemoveAllPeriods() {
    lstPeriods->clear();
    UpdateActions();
}

// Delta is -1 for up and 1 for down. A move past either end, or without a current row, does
// nothing.
void TfrmAppointmentTimeBreakdownOptions::MovePeriod(int Delta) {
    const int Row = lstPeriods->currentRow();
    const int To = Row + Delta;
    if (Row < 0 || To < 0 || To >= lstPeriods->count())
        return;
    // To is also the right place after the removal: moving the first of A, B, C down leaves B, C,
    // and inserting at 1 gives B, A, C. The item itself is moved, so its codes go with it.
    QListWidgetItem *Item = lstPeriods->takeItem(Row);
    lstPeriods->insertItem(To, Item);
    // Taking the item out made another row current; selecting it again lets repeated clicks carry
    // the same period further.
    lstPeriods->setCurrentRow(To);
    UpdateActions();
}

// Must follow each change of the list's rows or of the current row. The current row is -1 when
// there is none, which disables both moves. Add All Time Periods is left alone and stays
// available.
void TfrmAppointmentTimeBreakdownOptions::UpdateActions() {
    const bool Any = lstPeriods->count() > 0;
    const int Row = lstPeriods->currentRow();
    actRemove->setEnabled(Any);
    actRemoveAll->setEnabled(Any);
    actMoveUp->setEnabled(Any && Row > 0);
    actMoveDown->setEnabled(Any && Row >= 0 && Row < lstPeriods->count() - 1);
    lblEmpty->setVisible(!Any);
}

// The row number becomes the OrderID that Compute sorts by, which carries the order on screen to
// the printed report.
std::vector<TimeBreakdown::TTimePeriod> TfrmAppointmentTimeBreakdownOptions::Periods() const {
    std::vector<TimeBreakdown::TTimePeriod> List;
    for (int Row = 0; Row < lstPeriods->count(); ++Row) {
        const QListWidgetItem *Item = lstPeriods->item(Row);
        List.push_back(
            {Item->data(StartRole).toString(), Item->data(EndRole).toString(), Item->text(), Row});
    }
    return List;
}

// The base class checks first, and the first failure ends the check, so the user sees one message
// at a time.
bool TfrmAppointmentTimeBreakdownOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    // Equal dates pass and give a report for a single day.
    if (fdpStartDate->SelectedDate() > fdpEndDate->SelectedDate()) {
        IssueAtControl(fdpStartDate, TbText("Problem"),
                       TbText("The start date cannot be greater that the end date.  Enter a start "
                              "date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (lstPeriods->count() == 0) {
        IssueAtControl(lstPeriods, TbText("Problem"),
                       TbText("No time periods have been chosen to show statistics for.  Please "
                              "choose at least one appointment time period to continue."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Tells the reader of the printout which limits applied. It reads the controls at the time of the
// call, as Print does for Options, so both describe the same choice. An id of -1 is worded as all.
QStringList TfrmAppointmentTimeBreakdownOptions::Description() const {
    QStringList Lines{TbText("All times specified are in minutes."), QString(),
                      TbText("Date Range: ") + Mdy(fdpStartDate->SelectedDate()) +
                          QStringLiteral(" - ") + Mdy(fdpEndDate->SelectedDate())};
    const int ResourceID = fraResource->GetResourceID();
    Lines << (ResourceID == -1 ? TbText("All Resources")
                               : TbText("Specific Resource: ") + fraResource->GetResourceName());
    Lines << (fraType->AppointmentTypeID() == -1
                  ? TbText("All Appointment Types")
                  : TbText("Specific Appointment Type: ") + fraType->fraType->DataName());
    return Lines;
}

void TfrmAppointmentTimeBreakdownOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // Created with the application as owner rather than this window, so the report does not depend
    // on the window staying open.
    auto *Report = TForm::CreateForm<TfrmAppointmentTimeBreakdown>(&Application());
    try {
        // DateOf drops the time of day, leaving whole days as limits.
        Report->Options.StartDate = DateOf(fdpStartDate->SelectedDate());
        Report->Options.EndDate = DateOf(fdpEndDate->SelectedDate());
        Report->Options.ResourceID = fraResource->GetResourceID();
        Report->Options.AppointmentTypeID = fraType->AppointmentTypeID();
        Report->Options.TimePeriods = Periods();
        Report->Options.Preview = Preview;
        TStrings *Lines = Report->qrpReport->Description();
        Lines->Clear();
        for (const QString &Line : Description())
            Lines->Add(Line);
        // The report frees itself after its print or preview.
        Report->AppointmentTimeBreakdown();
    } catch (...) {
        // Reached when a step fails, such as the query in Fill: the report has then not freed
        // itself, so it is deleted here and the error goes on to the caller.
        delete Report;
        throw;
    }
}

// Hands the options window's class to the base wrapper, which ties this plug-in to that window
// without further code here.
TAppointmentTimeBreakdownWrapper::TAppointmentTimeBreakdownWrapper()
    : TZOLTReportOptionsPlugInWrapper(
          TfrmZOLTReportOptions::ClassOf<TfrmAppointmentTimeBreakdownOptions>()) {}
