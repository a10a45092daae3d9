/*
 * Shows one patient's recalls and appointments in two grids, one above the other, with the
 * commands that act on the current row. SetPatient stores the patient and reads both lists; each
 * reload fills the query parameters, opens the table, then refreshes the empty text and the
 * enabled commands. Calculated fields turn the raw rows into what the grids display. Changes made
 * elsewhere arrive through HandMessage for appointments and HandMessageEx for recalls, and lead to
 * a reload when they concern this patient or a listed row. The grid layouts are read in the
 * constructor and stored in the destructor, and a wrapper offers the form to its host.
 */
#include "uCentralTabAppointments.h"
#include "Appointment.Editor.h"
#include "uAppointmentListOptions.h"
#include "uRecallEditor.h"
#include "uScheduleGlobals.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduler.h"

#include "uAppointmentInclude.h"
#include "uCrossModuleIncludeScheduleShared.h"

#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTDataList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTEventDirector.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTTreeListLib.h"
#include "uZOLTUIHelper.h"

#include "AppointmentSchemaClient_Intf.h"
#include "RecallSchemaClient_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

KV_DEFINE_CLASS(TfrmCentralTabAppointments, TfrmZOLTDBForm)

namespace {

QString CtText(const char *Source) {
    return QCoreApplication::translate("uCentralTabAppointments", Source);
}

// The key under which RegisterWindows registers the tab; whoever opens the tab has to ask for
// exactly this text.
constexpr char TabItemID[] = "90C6639BC1F3410AA3EC77B04349BCDF";
// Used for subscribing, for unsubscribing and for the type test in HandMessageEx, so the three
// stay in step.
constexpr char RecallsDataID[] = "Recalls";
// This name and the next serve both as the grid's component name and as the settings key of its
// layout. Renaming one makes layouts already stored under the old key unreachable.
constexpr char RecallsGridItem[] = "grdRecalls";
constexpr char AppointmentsGridItem[] = "grdAppointment";
// The colour a type's swatch is cut out of.
constexpr TColor SwatchMask = TColor(65000);

// The tab's pictures in index order.
const char *const TabImages[] = {"ZOLTAddSmall",
                                 "ZOLTEditSmall",
                                 "ZOLTDeleteSmall",
                                 "SchedulerSmall",
                                 "GotoSchedulerSmall",
                                 "AppointmentCheckGreen",
                                 "AppointmentReschedule",
                                 "AppointmentArrived",
                                 "AppointmentWithNurse",
                                 "AppointmentInRoom",
                                 "AppointmentBeingSeen",
                                 "AppointmentCheckout",
                                 "AppointmentCanceledByOffice",
                                 "AppointmentCanceledByPatient",
                                 "AppointmentNoShow",
                                 "ZOLTPrintSmall"};

// Falls back to default formats when the globals or their settings are absent. The fallback is
// static, so the returned reference stays valid after the call.
const TZOLTFormatSettings &CtFormats() {
    static const TZOLTFormatSettings Defaults;
    return ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings
                                                          : Defaults;
}

// A field that is absent or is not a date-time field is passed over silently, since the cast then
// gives null.
void CtSetFormat(TDataSet &Table, const char *Name, const QString &Format) {
    if (auto *Field = dynamic_cast<TDateTimeField *>(Table.FindField(QLatin1String(Name))))
        Field->SetDisplayFormat(Format);
}

QString CtField(TDataSet &Row, const char *Name) {
    return Row.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

TfrmCentralTabAppointments::TfrmCentralTabAppointments(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(CtText("Appointments"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    // Both services follow connection changes while the tab lives.
    FAppointmentSvc = new TZOLTROSvcClientDataModule(this, QStringLiteral("AppointmentSvc"));
    FRecallSvc = new TZOLTROSvcClientDataModule(this, QStringLiteral("RecallSvc"));
    // Builds the adapter and the table for one list. The adapter is handed back through the
    // reference parameter, the table as the result, and both are owned by the form.
    const auto Table = [this](TZOLTROSvcClientDataModule *Svc, TDARemoteDataAdapter *&Adapter,
                              const QString &Name) {
        Adapter = new TDARemoteDataAdapter(this);
        Adapter->SetRemoteService(Svc->RemoteSvc());
        if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
            Adapter->SetDataStreamer(Globals->DABin2DataStreamer());
        auto *Result = new TDAMemDataTable(this);
        Result->SetName(QStringLiteral("tbl") + Name);
        Result->SetLogicalName(Name);
        Result->SetRemoteDataAdapter(Adapter);
        // Reload looks these three parameters up by name, so both tables must have them before the
        // first read.
        for (const char *Param : {"PATIENTID", "STARTDATE", "ENDDATE"})
            Result->Params().Add(QLatin1String(Param));
        return Result;
    };
    tblRecalls = Table(FRecallSvc, FRecallAdapter, QStringLiteral("CentralTabAppointmentRecalls"));
    DACreateSchemaFields(*tblRecalls, RecallSchemaClient::CentralTabAppointmentRecallsFields);
    // Fills the unit and status texts, which the grid shows as ordinary columns.
    tblRecalls->OnCalcFields = [this](TDataSet *Row) { RecallsCalcFields(Row); };
    tblAppointments =
        Table(FAppointmentSvc, FAppointmentAdapter, QStringLiteral("CentralTabAppointments"));
    DACreateSchemaFields(*tblAppointments, AppointmentSchemaClient::CentralTabAppointmentsFields);
    tblAppointments->OnCalcFields = [this](TDataSet *Row) { AppointmentsCalcFields(Row); };
    for (const char *Name : {"RECALLCREATEDATE", "RECALLTARGETDATE"})
        CtSetFormat(*tblRecalls, Name, CtFormats().DateFormat);
    CtSetFormat(*tblAppointments, "APPOINTMENTDATE", CtFormats().DateFormat);
    for (const char *Name : {"STARTTIME", "ENDTIME"})
        CtSetFormat(*tblAppointments, Name, CtFormats().TimeFormat);
    dsrRecalls = new TDataSource(this);
    dsrRecalls->SetDataSet(tblRecalls);
    dsrAppointments = new TDataSource(this);
    dsrAppointments->SetDataSet(tblAppointments);

    imlTab = new TCustomImageList(this);
    imlTab->SetSize(16, 16);
    // The position in TabImages becomes the picture number used by NewCommand and
    // BuildStatusColumn. Inserting a name in the middle shifts all later numbers: Print uses 15
    // and the statuses use 3 and 5 to 14. The list must be filled before the panels are built,
    // because the commands take their icons from it at once.
    for (const char *Name : TabImages)
        imlTab->Add(ScheduleSmallPicture(Name));
    // Starts empty; BuildTypeImages fills it from the rows after each read of the appointments.
    imlTypes = new TCustomImageList(this);
    imlTypes->SetSize(16, 16);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    splMain = new QSplitter(Qt::Vertical, Client);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);
    Layout->addWidget(splMain);
    splMain->addWidget(BuildRecalls(splMain));
    splMain->addWidget(BuildAppointments(splMain));
    // The appointments are the second pane, index 1. With the first pane left at stretch 0, extra
    // height goes to them.
    splMain->setStretchFactor(1, 2);
    BuildStatusColumn();

    // Both keys start with an empty text, which the loop below takes to mean that no layout has
    // been stored yet.
    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &List) {
        List.AddConfigItem(QLatin1String(RecallsGridItem), QString());
        List.AddConfigItem(QLatin1String(AppointmentsGridItem), QString());
    });
    // Runs after both panels are built, because a stored layout is applied to existing columns.
    if (FSettings)
        for (const auto &[Item, Grid] : {std::pair{RecallsGridItem, grdRecalls},
                                         std::pair{AppointmentsGridItem, grdAppointment}}) {
            // Undoes the EscapeLineBreaks of the destructor; the two calls must change together.
            const QString Saved =
                ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(QLatin1String(Item))->AsString());
            // A layout that no longer reads leaves the designed one.
            if (!Saved.isEmpty())
                try {
                    ZOLTTreeListLib::ReadTreeListSettingsFromString(Grid, Saved);
                } catch (const Exception &) {
                }
        }
    if (ZOLTGlobals())
        for (TdxDBGrid *Grid : {grdRecalls, grdAppointment})
            try {
                ZOLTUIHelper()->SetTreeListColors(Grid);
            } catch (const Exception &) {
                // Without the user's preferences the grid keeps the system's colours.
            }
    // FSubscribed records that the data type was really added, so the destructor takes back a
    // subscription only if one was made here.
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        Director->AddDataTypeID(QLatin1String(RecallsDataID));
        FSubscribed = true;
    }
    // No table is open yet, so this switches off the commands that need a row. Both empty texts
    // are then shown until the first patient is set.
    UpdateCommands();
    lblNoRecalls->setVisible(true);
    lblNoAppointments->setVisible(true);
}

TfrmCentralTabAppointments::~TfrmCentralTabAppointments() {
    // An exception that escaped a destructor would end the program, so the storing runs inside
    // Guarded. The grids are still alive at this point, as child objects go after this body has
    // run.
    Guarded([&] {
        if (FSettings) {
            for (const auto &[Item, Grid] : {std::pair{RecallsGridItem, grdRecalls},
                                             std::pair{AppointmentsGridItem, grdAppointment}})
                FSettings->LookUp(QLatin1String(Item))
                    ->SetAsString(ZOLTLib::EscapeLineBreaks(
                        ZOLTTreeListLib::WriteTreeListSettingsToString(Grid)));
            FSettings->WriteConfigToStorage();
        }
    });
    // The director is asked for again instead of being remembered, as it may no longer exist when
    // the tab closes.
    if (TZOLTEventDirector *Director = ZOLTEventDirector(); Director && FSubscribed)
        Director->RemoveDataTypeID(QLatin1String(RecallsDataID));
}

// -- building

namespace {

QLabel *CtHeader(const QString &Text, QWidget *Parent) {
    auto *Label = new QLabel(Text, Parent);
    QFont Bold = Label->font();
    Bold.setBold(true);
    Label->setFont(Bold);
    return Label;
}

// The grid and, over it, the text shown while its table is empty.
QWidget *CtGridWithEmptyText(TdxDBGrid *Grid, QLabel *&Empty, const QString &Text,
                             QWidget *Parent) {
    // Grid and label share cell 0,0. The label is created after the grid is put into the host and
    // so lies above it, and its filled background hides the grid while the label is visible. Empty
    // hands the label back, so that the reloads can show or hide it.
    auto *Host = new QWidget(Parent);
    auto *Layout = new QGridLayout(Host);
    Layout->setContentsMargins(0, 0, 0, 0);
    Grid->setParent(Host);
    Layout->addWidget(Grid, 0, 0);
    Empty = new QLabel(Text, Host);
    Empty->setAlignment(Qt::AlignCenter);
    Empty->setAutoFillBackground(true);
    Layout->addWidget(Empty, 0, 0);
    return Host;
}

} // namespace

// The action belongs to the form and can sit in a toolbar and a menu at once, so enabling it in
// one place covers both. An Image below 0 means no icon.
QAction *TfrmCentralTabAppointments::NewCommand(const char *Name, const char *Caption, int Image,
                                                std::function<void()> Click) {
    auto *Item = new QAction(CtText(Caption), this);
    Item->setObjectName(QLatin1String(Name));
    if (Image >= 0)
        Item->setIcon(imlTab->GetIcon(Image));
    // The handler is moved into the connection and lives as long as it does. Naming the form as
    // context ends the connection when the form goes.
    connect(Item, &QAction::triggered, this, [Click = std::move(Click)] { Guarded(Click); });
    return Item;
}

QWidget *TfrmCentralTabAppointments::BuildRecalls(QWidget *Parent) {
    auto *Panel = new QWidget(Parent);
    Panel->setObjectName(QStringLiteral("pnlRecalls"));
    Panel->setMinimumHeight(100);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    lblRecalls = CtHeader(CtText("  Recalls"), Panel);
    lblRecalls->setObjectName(QStringLiteral("lblRecalls"));
    Layout->addWidget(lblRecalls);
    barRecalls = new QToolBar(Panel);
    barRecalls->setObjectName(QStringLiteral("barRecalls"));
    barRecalls->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Layout->addWidget(barRecalls);
    popRecalls = new QMenu(this);
    popRecalls->setObjectName(QStringLiteral("popRecalls"));
    const auto Action = [this](const char *Name, const char *Caption, int Image,
                               std::function<void()> Click) {
        return NewCommand(Name, Caption, Image, std::move(Click));
    };
    itmAddRecall = Action("itmAddRecall", "Add", 0, [this] { AddRecall(); });
    itmEditRecall = Action("itmEditRecall", "Edit", 1, [this] { EditRecall(); });
    itmDeleteRecall = Action("itmDeleteRecall", "Delete", 2, [this] { DeleteRecall(); });
    itmSchedule = Action("itmSchedule", "Schedule", 3, [this] { Schedule(); });
    // Qt flips a checkable action before it emits triggered, so the reload already sees the new
    // state of the filter.
    itmViewFutureRecalls =
        Action("itmViewFutureRecalls", "View only future recalls (today and forward)", -1,
               [this] { ReloadRecalls(); });
    itmViewFutureRecalls->setCheckable(true);
    // setChecked emits toggled but not triggered, so no reload starts here, where lblNoRecalls
    // does not exist yet.
    itmViewFutureRecalls->setChecked(true);
    barRecalls->addActions({itmAddRecall, itmEditRecall, itmDeleteRecall});
    barRecalls->addSeparator();
    barRecalls->addAction(itmSchedule);
    barRecalls->addSeparator();
    barRecalls->addAction(itmViewFutureRecalls);
    popRecalls->addActions({itmAddRecall, itmEditRecall, itmDeleteRecall});
    popRecalls->addSeparator();
    popRecalls->addAction(itmSchedule);
    popRecalls->addSeparator();
    popRecalls->addAction(itmViewFutureRecalls);

    grdRecalls = new TdxDBGrid(this);
    grdRecalls->SetName(QLatin1String(RecallsGridItem));
    // The record's own ID identifies a row of the grid, and the same field is what edit and delete
    // pass on.
    grdRecalls->SetKeyFieldName(QStringLiteral("RECALLID"));
    grdRecalls->SetOption(TDBGridOption::gopEditing, false);
    grdRecalls->SetOption(TDBGridOption::gopRowSelect, true);
    grdRecalls->SetOption(TDBGridOption::gopColumnSorting, true);
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
    } RecallColumns[] = {{"RECALLCREATEDATE", "Created", 90},
                         {"RECALLUNITTYPENAME", "Units", 110},
                         {"RECALLSTATUSNAME", "Status", 140},
                         {"RECALLTARGETDATE", "Recall Date", 90}};
    // RECALLUNITTYPENAME and RECALLSTATUSNAME are filled by RecallsCalcFields; the two dates come
    // with the row and get their format in the constructor.
    for (const auto &C : RecallColumns) {
        TDBGridColumn *Column = grdRecalls->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QLatin1String(C.Field));
        Column->SetCaption(CtText(C.Caption));
        Column->SetWidth(C.Width);
    }
    grdRecalls->SetDataSource(dsrRecalls);
    grdRecalls->ColumnByFieldName(QStringLiteral("RECALLCREATEDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // A double click goes by the state of the Edit command, so it does nothing while the list is
    // empty.
    grdRecalls->OnDblClick = [this](TObject *) {
        if (itmEditRecall->isEnabled())
            EditRecall();
    };
    grdRecalls->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position relative to its viewport, not to its frame, so the
    // viewport has to do the mapping or the menu would be off by the height of the header.
    connect(grdRecalls, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        popRecalls->popup(grdRecalls->viewport()->mapToGlobal(At));
    });
    Layout->addWidget(CtGridWithEmptyText(grdRecalls, lblNoRecalls,
                                          CtText("There are no recalls for this patient."), Panel),
                      1);
    lblNoRecalls->setObjectName(QStringLiteral("lblNoRecalls"));
    return Panel;
}

QWidget *TfrmCentralTabAppointments::BuildAppointments(QWidget *Parent) {
    auto *Panel = new QWidget(Parent);
    Panel->setObjectName(QStringLiteral("pnlAppointments"));
    Panel->setMinimumHeight(100);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    lblAppointments = CtHeader(CtText("  Appointments"), Panel);
    lblAppointments->setObjectName(QStringLiteral("lblAppointments"));
    Layout->addWidget(lblAppointments);
    barAppointments = new QToolBar(Panel);
    barAppointments->setObjectName(QStringLiteral("barAppointments"));
    barAppointments->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Layout->addWidget(barAppointments);
    popAppointments = new QMenu(this);
    popAppointments->setObjectName(QStringLiteral("popAppointments"));
    const auto Action = [this](const char *Name, const char *Caption, int Image,
                               std::function<void()> Click) {
        return NewCommand(Name, Caption, Image, std::move(Click));
    };
    itmAddAppointment = Action("itmAddAppointment", "Add", 0, [this] { AddAppointment(); });
    itmEditAppointment = Action("itmEditAppointment", "Edit", 1, [this] { EditAppointment(); });
    itmDeleteAppointment =
        Action("itmDeleteAppointment", "Delete", 2, [this] { DeleteAppointment(); });
    itmPrint = Action("itmPrint", "Print", 15, [this] { Print(); });
    itmScheduler = Action("itmScheduler", "Goto Scheduler", 4, [this] { GotoScheduler(); });
    // As with the recalls, the click handler reads the new check state, and the initial setChecked
    // below does not start a read.
    itmViewFutureAppts =
        Action("itmViewFutureAppts", "View only future appointments (today and forward)", -1,
               [this] { ReloadAppointments(); });
    itmViewFutureAppts->setCheckable(true);
    itmViewFutureAppts->setChecked(true);
    barAppointments->addActions({itmAddAppointment, itmEditAppointment, itmDeleteAppointment});
    barAppointments->addSeparator();
    barAppointments->addActions({itmPrint, itmScheduler});
    barAppointments->addSeparator();
    barAppointments->addAction(itmViewFutureAppts);
    popAppointments->addActions({itmAddAppointment, itmEditAppointment, itmDeleteAppointment});
    popAppointments->addSeparator();
    popAppointments->addActions({itmPrint, itmScheduler});
    popAppointments->addSeparator();
    popAppointments->addAction(itmViewFutureAppts);

    grdAppointment = new TdxDBGrid(this);
    grdAppointment->SetName(QLatin1String(AppointmentsGridItem));
    grdAppointment->SetKeyFieldName(QStringLiteral("APPOINTMENTID"));
    grdAppointment->SetOption(TDBGridOption::gopEditing, false);
    grdAppointment->SetOption(TDBGridOption::gopRowSelect, true);
    grdAppointment->SetOption(TDBGridOption::gopColumnSorting, true);
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
        bool Centred;
    } Columns[] = {
        {"APPOINTMENTDATE", "Date", 80, false},    {"WEEKDAY", "Day of Week", 85, false},
        {"STARTTIME", "Start Time", 70, true},     {"ENDTIME", "End Time", 70, true},
        {"DURATION", "Duration", 60, true},        {"RESOURCENAME", "Resource", 120, false},
        {"APPOINTMENTTYPEID", "Type", 120, false}, {"APPOINTMENTSTATUS", "Status", 150, false},
        {"BEENREMINDED", "Reminded", 65, true}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdAppointment->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QLatin1String(C.Field));
        Column->SetCaption(CtText(C.Caption));
        Column->SetWidth(C.Width);
        if (C.Centred)
            Column->SetAlignment(Qt::AlignCenter);
    }
    // The cell value stays the type's ID; the image items set by BuildTypeImages translate it into
    // a swatch and a name. The items change with the rows, while the image list remains the same
    // object.
    colType = grdAppointment->ColumnByFieldName(QStringLiteral("APPOINTMENTTYPEID"));
    colType->SetKind(TDBGridColumnKind::gckImage);
    colType->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    colType->SetImages(imlTypes);
    // Takes its pictures from the same list as the commands, so the status numbers in
    // BuildStatusColumn count within TabImages.
    colStatus = grdAppointment->ColumnByFieldName(QStringLiteral("APPOINTMENTSTATUS"));
    colStatus->SetKind(TDBGridColumnKind::gckImage);
    colStatus->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    colStatus->SetImages(imlTab);
    TDBGridColumn *Reminded = grdAppointment->ColumnByFieldName(QStringLiteral("BEENREMINDED"));
    Reminded->SetKind(TDBGridColumnKind::gckCheck);
    // The field holds the texts "T" and "F", not a boolean, so the check box needs both values
    // spelled out.
    Reminded->SetValueChecked(QStringLiteral("T"));
    Reminded->SetValueUnchecked(QStringLiteral("F"));
    // The removal text computed for each row is shown in red as the row's preview. It is empty for
    // an appointment without a removing user.
    grdAppointment->SetPreviewFieldName(QStringLiteral("REMOVEMESSAGE"));
    grdAppointment->SetPreviewFontColor(clRed);
    grdAppointment->SetShowPreview(true);
    grdAppointment->SetDataSource(dsrAppointments);
    grdAppointment->ColumnByFieldName(QStringLiteral("APPOINTMENTDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdAppointment->OnDblClick = [this](TObject *) {
        if (itmEditAppointment->isEnabled())
            EditAppointment();
    };
    grdAppointment->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdAppointment, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        popAppointments->popup(grdAppointment->viewport()->mapToGlobal(At));
    });
    Layout->addWidget(CtGridWithEmptyText(grdAppointment, lblNoAppointments,
                                          CtText("There are no appointments for this patient."),
                                          Panel),
                      1);
    lblNoAppointments->setObjectName(QStringLiteral("lblNoAppointments"));
    return Panel;
}

// The appointment statuses with their pictures; a deleted appointment is never listed.
void TfrmCentralTabAppointments::BuildStatusColumn() {
    // Each entry ties a status ID, as found in APPOINTMENTSTATUS, to a picture number and a name.
    // The numbers are positions in TabImages, so for example NoShow with 14 shows
    // "AppointmentNoShow". Scheduled shares picture 3 with the Schedule command.
    const auto &S = AppointmentConsts().AppointmentStatuses;
    const std::pair<const TZOLTConstItemStr *, int> Statuses[] = {{S.VisitComplete, 5},
                                                                  {S.Rescheduled, 6},
                                                                  {S.Arrived, 7},
                                                                  {S.WithNurse, 8},
                                                                  {S.InRoom, 9},
                                                                  {S.BeingSeen, 10},
                                                                  {S.Checkout, 11},
                                                                  {S.CanceledByOffice, 12},
                                                                  {S.CanceledByPatient, 13},
                                                                  {S.Scheduled, 3},
                                                                  {S.NoShow, 14}};
    std::vector<TDBGridImageItem> Items;
    // The item's value is compared with the field's content, so it must be the ID and not the
    // displayed name.
    for (const auto &[Status, Image] : Statuses)
        Items.push_back({Variant(Status->ID), Image, Status->Name});
    colStatus->SetImageItems(std::move(Items));
}

// One swatch per type the rows use: the type's background inside its text colour.
void TfrmCentralTabAppointments::BuildTypeImages() {
    // Picture numbers start again from 0 after this, so the old items are replaced as a whole at
    // the end. With no rows the column ends up with no items.
    imlTypes->Clear();
    std::vector<TDBGridImageItem> Items;
    if (tblAppointments->Active() && !tblAppointments->IsEmpty()) {
        // The loop below moves the table's cursor, which is also the grid's current row. The
        // position is therefore remembered and the grid is kept from following.
        const TBookmark Here = tblAppointments->GetBookmark();
        tblAppointments->DisableControls();
        // Runs on each way out, an exception included. The row is restored before the controls are
        // enabled, so the grid does not jump to the last row and back.
        const auto Restore = qScopeGuard([&] {
            tblAppointments->GotoBookmark(Here);
            tblAppointments->EnableControls();
        });
        for (tblAppointments->First(); !tblAppointments->Eof(); tblAppointments->Next()) {
            TField *Type = tblAppointments->FieldByName(QStringLiteral("APPOINTMENTTYPEID"));
            if (Type->IsNull())
                continue;
            const int ID = Type->AsInteger();
            // The first row with a given type supplies the colours and the name, and later rows of
            // that type are skipped. Rows with types 4, 7, 4 give two swatches.
            if (std::any_of(Items.begin(), Items.end(),
                            [ID](const TDBGridImageItem &I) { return I.Value.AsInteger() == ID; }))
                continue;
            QImage Swatch(16, 16, QImage::Format_ARGB32);
            // Starts as a square wholly in the mask colour; what is not painted over becomes
            // transparent in AddMasked.
            Swatch.fill(ColorToQColor(SwatchMask));
            {
                // The painter lives in its own block so that it has finished with the image before
                // AddMasked reads it.
                QPainter Canvas(&Swatch);
                Canvas.setPen(QPen(
                    ColorToQColor(TColor(
                        tblAppointments->FieldByName(QStringLiteral("TEXTCOLOR"))->AsInteger())),
                    1));
                Canvas.setBrush(ColorToQColor(TColor(
                    tblAppointments->FieldByName(QStringLiteral("BACKGROUNDCOLOR"))->AsInteger())));
                // A one-pixel pen draws one pixel beyond the given size, so the outline runs from
                // 2 to 13 in both directions. That makes a 12 by 12 box with a 10 by 10 filling,
                // and leaves two transparent pixels on each side of the 16 by 16 picture.
                Canvas.drawRect(2, 2, 11, 11);
            }
            const int Index = imlTypes->AddMasked(Swatch, SwatchMask);
            Items.push_back(
                {Variant(ID), Index,
                 tblAppointments->FieldByName(QStringLiteral("APPOINTMENTTYPENAME"))->AsString()});
        }
    }
    colType->SetImageItems(std::move(Items));
}

// -- the lists

void TfrmCentralTabAppointments::SetPatient(const PatientPassRec &Patient) {
    // Stored first, because both reloads take the patient's ID from here.
    FPatient = Patient;
    ReloadRecalls();
    ReloadAppointments();
    // Handles waiting events, such as repaints, before returning. Other handlers can run inside
    // this call, so it stays last, when both lists already belong to the new patient.
    QCoreApplication::processEvents();
}

// "Only future" starts today; otherwise, and always at the far end, the list is open (a
// booking years ahead is listed too).
void TfrmCentralTabAppointments::Reload(TDAMemDataTable *Table, QAction *Filter) {
    // The table is closed first so that Open sends a new request with the new parameters instead
    // of keeping the rows it has.
    Table->Close();
    // The three names must match those added in the constructor. A null start or end date leaves
    // that side of the range open: with the filter checked on day 45000 the request is "from
    // 45000, no end", and unchecked it has neither limit.
    Table->Params().ParamByName(QStringLiteral("PATIENTID"))->SetValue(Variant(FPatient.PatientID));
    Table->Params()
        .ParamByName(QStringLiteral("STARTDATE"))
        ->SetValue(Filter->isChecked() ? Variant(TDateTime(std::floor(::Date().Value())))
                                       : Variant());
    Table->Params().ParamByName(QStringLiteral("ENDDATE"))->SetValue(Variant());
    Table->Open();
}

void TfrmCentralTabAppointments::ReloadRecalls() {
    ++FRecallReads;
    Reload(tblRecalls, itmViewFutureRecalls);
    // Read after the table is open, since the label depends on the new rows.
    lblNoRecalls->setVisible(tblRecalls->IsEmpty());
    UpdateCommands();
}

void TfrmCentralTabAppointments::ReloadAppointments() {
    ++FAppointmentReads;
    Reload(tblAppointments, itmViewFutureAppts);
    lblNoAppointments->setVisible(tblAppointments->IsEmpty());
    // Follows each read, because the swatches come from the rows and a new patient may have other
    // types.
    BuildTypeImages();
    UpdateCommands();
}

void TfrmCentralTabAppointments::UpdateCommands() {
    // Runs after each read, so balloons put up for the previous rows do not stay behind.
    ClearBalloons();
    // The Active test comes first, as this is also called from the constructor, when the tables
    // have not been opened.
    const bool Recalls = tblRecalls->Active() && !tblRecalls->IsEmpty();
    // These commands work on the current row. Add and the filter need none and are left as they
    // are.
    for (QAction *Item : {itmEditRecall, itmDeleteRecall, itmSchedule})
        Item->setEnabled(Recalls);
    const bool Appointments = tblAppointments->Active() && !tblAppointments->IsEmpty();
    for (QAction *Item : {itmEditAppointment, itmDeleteAppointment, itmScheduler, itmPrint})
        Item->setEnabled(Appointments);
}

void TfrmCentralTabAppointments::RecallsCalcFields(TDataSet *Row) {
    const auto &Consts = AppointmentConsts();
    QString Unit = Consts.RecallUnits.GetItemName(CtField(*Row, "RECALLUNITTYPE"));
    const int Units = Row->FieldByName(QStringLiteral("RECALLUNITS"))->AsInteger();
    // Drops the last letter for a single unit, which assumes plural names ending in one letter:
    // "Weeks" with 1 becomes "1 Week", with 2 it stays "2 Weeks", and with 0 it reads "0 Weeks".
    if (Units == 1)
        Unit.chop(1);
    Row->FieldByName(QStringLiteral("RECALLUNITTYPENAME"))
        ->SetAsString(QString::number(Units) + u' ' + Unit);
    Row->FieldByName(QStringLiteral("RECALLSTATUSNAME"))
        ->SetAsString(Consts.RecallStatuses.GetItemName(CtField(*Row, "RECALLSTATUS")));
}

void TfrmCentralTabAppointments::AppointmentsCalcFields(TDataSet *Row) {
    // Source and calculated fields are reached through the same row, so the results belong to the
    // row the table is computing and not to the one selected in the grid.
    const auto Field = [Row](const char *Name) { return Row->FieldByName(QLatin1String(Name)); };
    // "dddd" gives the full name of the day. Without a date the text is empty.
    Field("WEEKDAY")->SetAsString(
        Field("APPOINTMENTDATE")->IsNull()
            ? QString()
            : FormatDateTime(QStringLiteral("dddd"), Field("APPOINTMENTDATE")->AsDateTime()));
    // Minutes of the times of day, the seconds dropped.
    const auto Minutes = [](TField *Time) {
        // A date-time counts days, so its fraction is the time of day and 1440 turns it into
        // minutes. The small addition makes up for binary rounding: 9:30 may come out as
        // 569.9999999 and would otherwise be cut to 569. The date part is dropped, so a start and
        // an end stored with different dates still compare by clock time.
        const double Fraction = Time->AsDateTime().Value() - std::floor(Time->AsDateTime().Value());
        return int(std::floor(Fraction * 1440.0 + 1e-6));
    };
    // From 9:30 to 10:15 this gives 615 - 570 = 45. If either time is missing the duration is 0.
    // As each time is cut to whole minutes first, 9:30:50 to 9:31:10 counts as 1.
    Field("DURATION")
        ->SetAsInteger(Field("STARTTIME")->IsNull() || Field("ENDTIME")->IsNull()
                           ? 0
                           : Minutes(Field("ENDTIME")) - Minutes(Field("STARTTIME")));
    QString Message;
    // User numbers start at 1 here; a null or 0 means that nobody removed the appointment, and the
    // message stays empty.
    if (Field("REMOVEUSERID")->AsInteger() >= 1) {
        // Without a last name the login name is shown. A user "desk1" with no last name gives
        // "Removed by: desk1 on ...", followed by the date, the time and the reason.
        const QString Who =
            Field("LASTNAME")->AsString().isEmpty()
                ? Field("USERNAME")->AsString()
                : Field("FIRSTNAME")->AsString() + u' ' + Field("LASTNAME")->AsString();
        // A null date or time is left out of the text; formatting it would print the zero date
        // instead.
        const auto Shown = [](TField *F, const QString &Format) {
            return F->IsNull() ? QString() : FormatDateTime(Format, F->AsDateTime());
        };
        Message = CtText("Removed by: ") + Who + CtText(" on ") +
                  Shown(Field("REMOVEDATE"), CtFormats().DateFormat) + u' ' +
                  Shown(Field("REMOVETIME"), CtFormats().TimeFormat) +
                  CtText(" - Removal Message: ") + Field("REMOVEREASON")->AsString();
    }
    // Written for each row, also when empty, so that the preview never keeps a value from an
    // earlier calculation.
    Field("REMOVEMESSAGE")->SetAsString(Message);
}

// Searched with the current row kept and the grid's drawing held.
bool TfrmCentralTabAppointments::Lists(TDAMemDataTable *Table, const char *KeyField,
                                       std::int32_t ID) const {
    // A closed or empty table lists nothing, and there would be no row to bookmark.
    if (!Table->Active() || Table->IsEmpty())
        return false;
    // Locate moves the cursor, which is the user's selected row. It is put back before the
    // controls are enabled, so the selection does not visibly move even when the ID is found.
    const TBookmark Here = Table->GetBookmark();
    Table->DisableControls();
    const bool Found = Table->Locate(QLatin1String(KeyField), Variant(ID));
    Table->GotoBookmark(Here);
    Table->EnableControls();
    return Found;
}

// -- messages

void TfrmCentralTabAppointments::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                             TZOLTMessageParam Param2) {
    // The base form sees each message first, including those this tab ignores.
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg != AppointmentEditor::Modified && Msg != AppointmentEditor::Removed)
        return;
    // Without a patient no list has been read, so there is nothing to bring up to date.
    if (FPatient.PatientID <= 0)
        return;
    // For these two messages the second parameter is either zero or the address of a
    // TAppointmentModified, which may be a local of the sender as in the removal editor, so it is
    // read here and not kept. With a record, the patient decides: a change for patient 12 is
    // ignored while the tab shows patient 15.
    if (const auto *Modified = reinterpret_cast<const TAppointmentModified *>(Param2)) {
        if (Modified->PatientID == FPatient.PatientID)
            ReloadAppointments();
    } else if (Msg == AppointmentEditor::Removed &&
               Lists(tblAppointments, "APPOINTMENTID", std::int32_t(Param1))) {
        // A delete names only the appointment.
        ReloadAppointments();
    }
}

void TfrmCentralTabAppointments::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    // The cast gives null for messages of another kind, and the test below ends those early, along
    // with other data types and a tab without a patient.
    auto *Change = dynamic_cast<TZOLTMessageIntegerID *>(Msg);
    if (!Change || !Change->IsType(QLatin1String(RecallsDataID)) || FPatient.PatientID <= 0)
        return;
    // A message that names this patient is enough, and it also catches a new recall that is not
    // listed yet. Otherwise the list is searched for the changed recall, and a negative ID skips
    // that search.
    if (Change->RelatedDataIDList().Contains(QStringLiteral("PATIENT"), FPatient.PatientID) ||
        (Change->ID >= 0 && Lists(tblRecalls, "RECALLID", Change->ID)))
        ReloadRecalls();
}

// -- commands

void TfrmCentralTabAppointments::AddRecall() {
    // Needs no current row, so it also works on an empty list. The new recall is preset with
    // today's date.
    RecallEditor::AddRecall(FPatient.PatientID, ::Date(), 0, this);
}

void TfrmCentralTabAppointments::EditRecall() {
    // The commands are disabled on an empty list, but the method checks for itself because it
    // reads the current row.
    if (!tblRecalls->IsEmpty())
        RecallEditor::EditRecall(tblRecalls->FieldByName(QStringLiteral("RECALLID"))->AsInteger(),
                                 this);
}

void TfrmCentralTabAppointments::DeleteRecall() {
    if (tblRecalls->IsEmpty())
        return;
    TfrmRecallEditor::Delete(EditorClassOf<TfrmRecallEditor>(),
                             tblRecalls->FieldByName(QStringLiteral("RECALLID"))->AsString(), true,
                             this);
    // The list is read again whatever came of the deletion, since its result is not looked at.
    ReloadRecalls();
}

void TfrmCentralTabAppointments::Schedule() {
    if (tblRecalls->IsEmpty())
        return;
    // Opens the scheduler on the day the recall is due and for the recall's resource. A recall has
    // no time of day of its own here, so the present time is used.
    OpenScheduler(tblRecalls->FieldByName(QStringLiteral("RECALLTARGETDATE"))->AsDateTime(),
                  TimeOf(Now()), tblRecalls->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger(),
                  this);
}

void TfrmCentralTabAppointments::AddAppointment() {
    // Presets the new appointment with the tab's patient, today and the present time.
    AppointmentEditor::AddAppointment(FPatient.PatientID, ::Date(), TimeOf(Now()), -1, this);
}

void TfrmCentralTabAppointments::EditAppointment() {
    if (!tblAppointments->IsEmpty())
        AppointmentEditor::EditAppointment(
            tblAppointments->FieldByName(QStringLiteral("APPOINTMENTID"))->AsInteger(), this);
}

void TfrmCentralTabAppointments::DeleteAppointment() {
    if (tblAppointments->IsEmpty())
        return;
    // The list is not read again here. That happens in HandMessage, when the Removed message names
    // an appointment that is listed.
    TfrmAppointmentEditor::Delete(
        EditorClassOf<TfrmAppointmentEditor>(),
        tblAppointments->FieldByName(QStringLiteral("APPOINTMENTID"))->AsString(), true, this);
}

// The appointment list of the patient on the current appointment's day.
void TfrmCentralTabAppointments::Print() {
    if (tblAppointments->IsEmpty())
        return;
    // The time of day is cut off, and the same day is then passed as both start and end, so the
    // printed range covers that one day.
    const TDateTime Day =
        DateOf(tblAppointments->FieldByName(QStringLiteral("APPOINTMENTDATE"))->AsDateTime());
    uAppointmentListOptions::OpenForPatient(FPatient.PatientID, this, Day, Day);
}

void TfrmCentralTabAppointments::GotoScheduler() {
    if (tblAppointments->IsEmpty())
        return;
    // Unlike Schedule, the time comes from the row, so the scheduler opens at the appointment
    // itself, on its day, at its start and for its resource.
    OpenScheduler(tblAppointments->FieldByName(QStringLiteral("APPOINTMENTDATE"))->AsDateTime(),
                  tblAppointments->FieldByName(QStringLiteral("STARTTIME"))->AsDateTime(),
                  tblAppointments->FieldByName(QStringLiteral("RESOURCEID"))->AsInteger(), this);
}

// -- the wrapper

TCentralAppointmentsWrapper::TCentralAppointmentsWrapper()
    : FForm(TfrmZOLTForm::Create<TfrmCentralTabAppointments>(nullptr)) {}

// Frees the form through the same path as an explicit FreePanel, so the layouts are stored even if
// the host never made that call.
TCentralAppointmentsWrapper::~TCentralAppointmentsWrapper() {
    FreePanel();
}

// Puts the already created form into the host's widget. The form is made in the constructor, so
// Init and SetPatient do not depend on this call having been made.
void TCentralAppointmentsWrapper::Prepare(QWidget *Parent) {
    if (FForm)
        ZOLTFillHostWithForm(FForm, Parent);
}

void TCentralAppointmentsWrapper::FreePanel() {
    // Free, not delete: the form stores its layouts on the way out.
    if (FForm)
        FForm->Free();
}

void TCentralAppointmentsWrapper::Init(ICentral *Central) {
    if (FForm)
        FForm->Init(Central);
}

// Starts the reading of both lists; until then the tab shows its two empty texts.
void TCentralAppointmentsWrapper::SetPatient(const PatientPassRec &Patient) {
    if (FForm)
        FForm->SetPatient(Patient);
}

void uCentralTabAppointments::RegisterWindows() {
    // Registering creates no form. The opener makes a new wrapper, and with it a new tab, each
    // time it is called.
    ScheduleNeighbourWindows().SetOpener(QLatin1String(TabItemID), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TCentralAppointmentsWrapper>());
    });
}
