/*
 * Draws a docked list of one day's appointments and lets the user act on the selected one.
 * Settings choose which statuses BuildList requests; the server's rows become FItems, sorted by
 * time of day, and list row N stands for FItems[N], which the delegate paints and the pop-up's
 * commands read through CurrentAppt. BuildList frees the old rows, so a row pointer must not
 * outlive it. It runs from the constructor, a one-shot timer, the refresh commands and
 * HandMessage, and a status change reaches it as a broadcast message. The wrapper at the end
 * creates the form when the dock item is prepared.
 */
#include "uActiveScheduling.h"
#include "Appointment.Editor.h"
#include "uAppointmentDataClient.h"
#include "uScheduleGlobals.h"
#include "uScheduleNeighbourWindows.h"
#include "uScheduler.h"
#include "uSchedulerSvcClient.h"

#include "uAppointmentInclude.h"
#include "uConfigure.h"
#include "uCrossModuleIncludeScheduleClient.h"
#include "uModuleShell.h"
#include "uPatientEditor.h"
#include "uPatientProcedures.h"

#include "uPlugInItemLinkEditor.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uKelvaPermissions.h"
#include "uZOLTPermissionBits.h"
#include "uZOLTPermissions.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTPlugInItemLink.h"
#include "uZOLTTimerPool.h"
#include "uZOLTUIHelper.h"

#include "KVSvrSchedule_Intf.h"
#include "SchedulerSchemaClient_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

KV_DEFINE_CLASS(TfrmActiveScheduling, TfrmZOLTDBForm)

namespace ActiveScheduling {

// The bits add up to 127, the mask BuildList applies to the user's setting before sending it as
// STATUSES. A setting of 3, for instance, asks for Scheduled (1) and Arrived (2). The pop-up's "R"
// and "N" have no bit here, so they cannot be asked for.
const TStatusBit StatusBits[7] = {
    {1, "S", "Scheduled"}, {2, "A", "Arrived"},     {4, "W", "With Nurse"},
    {8, "I", "In Room"},   {16, "B", "Being Seen"}, {32, "H", "Ready To Checkout"},
    {64, "V", "Complete"},
};

// A date-time counts days, so the difference times 1440 is minutes, rounded to the nearest one. A
// difference of 0.0625 gives 90 minutes and the text "(1h 30m)".
QString ElapsedText(TDateTime From, TDateTime To) {
    // The clamp to 0 keeps a start that lies after To, as when two clocks disagree, from giving a
    // negative time.
    const auto Minutes = std::max<qint64>(0, std::llround((To.Value() - From.Value()) * 1440.0));
    return QStringLiteral("(%1h %2m)").arg(Minutes / 60).arg(Minutes % 60);
}

// Searches from the row after Current, wraps at the end and tries Current itself last, so pressing
// the same letter again walks through the matching names. With 3 rows and Current 2 the order is
// 0, 1, 2. Case is ignored, and -1 comes back when nothing matches or the list is empty.
int NextRowByLetter(const std::vector<std::unique_ptr<TAppt>> &Items, int Current, QChar Letter) {
    const int Count = int(Items.size());
    const QChar Wanted = Letter.toUpper();
    for (int Step = 1; Step <= Count; ++Step) {
        // Current may be -1 for no selection; step 1 then gives row 0. Anything lower is raised to
        // -1, so the remainder is never negative.
        const int Row = (std::max(Current, -1) + Step) % Count;
        const QString &Name = Items[size_t(Row)]->PatientName;
        if (!Name.isEmpty() && Name.front().toUpper() == Wanted)
            return Row;
    }
    return -1;
}

} // namespace ActiveScheduling

namespace {

using ActiveScheduling::StatusBits;

constexpr char PanelItemID[] = "816DCAA78D2F487A95447FF19F8ACEF3";
constexpr char SettingsPage[] = "DevuzudIdori Settings";
constexpr char ConfigureKey[] = "Configure - DevuzudIdori";
constexpr char AppointmentsKey[] = "Appointments";
constexpr char ExamRoomsKey[] = "Exam Rooms";
// The superbill report item, the Print submenu's first entry.
constexpr char DefaultPrintItem[] = "AD588AC9779F4AE9A5DE979710834DF7";
// Fits the two text lines that paint draws: the second starts 16 pixels below the row's top and is
// 14 high, which ends exactly at 30.
constexpr int RowHeight = 30;

// The panel's pictures by index.
const char *const ImageNames[] = {"AppointmentWithNurse",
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
                                  "SchedulerSmall",
                                  "ZOLTHelpSmall",
                                  "ZOLTRefreshSmall",
                                  "ZOLTPrintSmall",
                                  "ZOLTConfigureSmall",
                                  "PatientSmall",
                                  "GotoSchedulerSmall",
                                  "CentralSmall",
                                  "ZOLTAddSmall",
                                  "ZOLTEditSmall",
                                  "ZOLTFolderOpenSmall",
                                  "AppointmentCheckGreen"};
// An index into ImageNames, like the other picture numbers here. Inserting a name in the middle of
// that array would shift all of them, so a new picture belongs at its end.
constexpr int NewPatientImage = 19;

// The status image of each letter.
int StatusImage(const QString &Status) {
    // The numbers are positions in ImageNames: 'S' gives 11, "SchedulerSmall", and 'V' gives 22,
    // "AppointmentCheckGreen".
    static const std::pair<char, int> Images[] = {{'S', 11}, {'A', 10}, {'W', 0}, {'I', 4},
                                                  {'B', 9},  {'H', 5},  {'V', 22}};
    for (const auto &[Letter, Index] : Images)
        if (Status == QChar::fromLatin1(Letter))
            return Index;
    // Image turns -1 into an empty picture, so a row with another status is drawn without one and
    // its text starts further left.
    return -1;
}

// The page's right is registered with the execute level (view and execute): the framework's
// question asks its view bit; a group holding the view bit without the execute bit is refused
// here with the framework's words.
bool ConfigureAllowed() {
    const QString Key = QLatin1String(ConfigureKey);
    if (!ZOLTCheckPermission(QStringLiteral("TfrmActiveScheduling"), Key,
                             TZOLTPermissionFlag::perView, false))
        return false;
    // Reached only when the view bit was granted, so the message below is for the group that can
    // view but not execute. A refusal by the first check returns without this second message.
    if (ZOLTHoldsPermissionBits(Key, TZOLTPermissionBits::Execute))
        return true;
    AppMsgBox(QStringLiteral("Problem"), QStringLiteral("Problem"),
              TKelvaPermissions::DeniedMessage(QLatin1String(ConfigureKey),
                                               TZOLTPermissionFlag::perView, true),
              QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0,
              0, false, nullptr);
    return false;
}

bool Allowed(const char *Key, TZOLTPermissionFlag Flag, bool Silent) {
    return ZOLTCheckPermission(QStringLiteral("TfrmActiveScheduling"), QLatin1String(Key), Flag,
                               Silent);
}

// The low byte is red: 255 gives pure red, 16711680 (0xFF0000) pure blue and 16777215 white.
QColor Rgb(int Color) {
    // Stored colours are 0x00BBGGRR.
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// The fraction of a date-time is its time of day: 45000.375 gives 0.375, which is 09:00. Rows are
// compared by it so that the date part of a start time plays no role.
double TimeOfDay(TDateTime Value) {
    return Value.Value() - std::floor(Value.Value());
}

} // namespace

// The order matters. Pictures come before the actions, whose icons are taken from them; the tables
// and widgets before the first BuildList; the settings before the timer and the list; and the
// appointment types before the rows that point at them.
TfrmActiveScheduling::TfrmActiveScheduling(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FClock([] { return Now(); }) {
    SetCaption(QStringLiteral("DevuzudIdori"));
    SetBorderStyle(TFormBorderStyle::bsNone);
    for (const char *Name : ImageNames) {
        // The application's store names its configure picture without the prefix.
        const bool Configure = QLatin1String(Name) == QLatin1String("ZOLTConfigureSmall");
        const QImage Plain =
            Configure && ZOLTGlobals() && ZOLTResImage(QLatin1String(Name)).isNull()
                ? ZOLTResImage(QStringLiteral("ConfigureSmall"))
                : QImage();
        // A picture that could not be found is still pushed, because the position in FImages has
        // to stay the same as in ImageNames.
        FImages.push_back(
            Plain.isNull() ? ScheduleSmallPicture(Name)
                           : Plain.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    FSchedulerSvcClient = new TSchedulerSvcClient(this);
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FSchedulerSvcClient->RemoteSvc());
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    // Makes a table bound to the shared adapter. The logical name picks the server's data set, and
    // the component is named after it with "tbl" in front.
    const auto NewTable = [this](const char *Logical, std::span<const TDASchemaField> Fields) {
        auto *Table = new TDAMemDataTable(this);
        Table->SetName(QStringLiteral("tbl") + QLatin1String(Logical));
        Table->SetRemoteDataAdapter(FAdapter);
        Table->SetLogicalName(QLatin1String(Logical));
        DACreateSchemaFields(*Table, Fields);
        return Table;
    };
    tblTracking = NewTable("PatientTracking", SchedulerSchemaClient::PatientTrackingFields);
    // The parameters are only created here. BuildList looks them up by these names and fills them
    // before each open.
    for (const char *Param : {"APPOINTMENTDATE", "STATUSES", "ALLRES"})
        tblTracking->Params().Add(QLatin1String(Param));
    tblExamRooms = NewTable("ExamRooms", SchedulerSchemaClient::ExamRoomsFields);
    tblApptTypes = NewTable("ApptType", SchedulerSchemaClient::ApptTypeFields);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    lblTitle = new QLabel(QStringLiteral("  DevuzudIdori"), Client);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont Bold = lblTitle->font();
    Bold.setBold(true);
    lblTitle->setFont(Bold);
    Layout->addWidget(lblTitle);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    // The panel is narrow: the three commands stay on the bar without its overflow button.
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrMain->setIconSize(QSize(16, 16));
    tbrMain->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; }"));
    tbrMain->installEventFilter(this);
    Layout->addWidget(tbrMain);
    drwSelect = new QListWidget(Client);
    drwSelect->setObjectName(QStringLiteral("drwSelect"));
    drwSelect->setSelectionMode(QAbstractItemView::SingleSelection);
    drwSelect->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    drwSelect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Holds because the delegate's sizeHint gives each row the same height. Rows of differing
    // heights would need this switched off.
    drwSelect->setUniformItemSizes(true);
    drwSelect->setItemDelegate(new TActiveSchedulingDelegate(this));
    // Two filters are needed: keys arrive at the list itself, while mouse events arrive at its
    // viewport.
    drwSelect->installEventFilter(this);
    drwSelect->viewport()->installEventFilter(this);
    // Hidden until BuildList has rows to show, so an empty day leaves just the title and the
    // toolbar.
    drwSelect->hide();
    Layout->addWidget(drwSelect, 1);
    // Takes up the free height while the list is hidden and so keeps the title and toolbar at the
    // top. Once the list shows, its stretch of 1 wins over this 0.
    Layout->addStretch(0);

    actConfigure = NewAction("actConfigure", QStringLiteral("Configure"), 15, [this] {
        if (ConfigureAllowed())
            OpenConfigureMain(window(), QLatin1String(SettingsPage));
    });
    actRefresh = NewAction("actRefresh", QStringLiteral("Refresh"), 13, [this] { BuildList(); });
    actHelp = NewAction("actHelp", QStringLiteral("Help"), 12, [] {
        // The help was a Windows help file (topic 1219).
        throw Exception(QStringLiteral("The help file is not supported on this system."));
    });
    // The resize branch of eventFilter measures the captions of whatever actions are on this bar,
    // so a command added here is counted there without further change.
    tbrMain->addActions({actConfigure, actRefresh, actHelp});

    popSelect = new QMenu(this);
    popSelect->setObjectName(QStringLiteral("popSelect"));
    // Ends the pause that ShowPopupAt began; until then TimerTick leaves the rows alone.
    connect(popSelect, &QMenu::aboutToHide, this, [this] { FBusy = false; });
    itmOpenInScheduler =
        NewAction("itmOpenInScheduler", QStringLiteral("Open In Scheduler"), 11, [this] {
            // The row is looked up at the click and not captured when the menu is built, since a
            // captured pointer would dangle after the next BuildList. The other commands do the
            // same.
            const TAppt *Appt = CurrentAppt();
            if (Appt && Appt->AppointmentID > 0)
                OpenScheduler(Appt->AppointmentDate, Appt->StartTime, Appt->ResourceID, window());
        });
    itmEditAppointment =
        NewAction("itmEditAppointment", QStringLiteral("Edit Appointment"), 16, [this] {
            const TAppt *Appt = CurrentAppt();
            if (Appt && Appt->AppointmentID > 0)
                AppointmentEditor::EditAppointment(Appt->AppointmentID, window());
        });
    itmAddPatient = NewAction("itmAddPatient", QStringLiteral("Add Patient"), 19, [this] {
        const TAppt *Appt = CurrentAppt();
        // PatientID 0 marks an appointment whose person has no patient record yet, so the
        // appointment's own ID is handed over as the source for the new patient.
        if (Appt && Appt->PatientID == 0)
            TAppointmentDataClient::AddPatientFromAppointment(Appt->AppointmentID, window());
    });
    itmEditPatient =
        NewAction("itmEditPatient", QStringLiteral("Edit Patient / Non-Patient"), 20, [this] {
            const TAppt *Appt = CurrentAppt();
            if (Appt && Appt->PatientID > 0)
                EditPatientMDI(Appt->PatientID, window());
        });
    itmRefresh = NewAction("itmRefresh", QStringLiteral("Refresh"), 13, [this] { BuildList(); });
    smnPrint = new QMenu(QStringLiteral("Print"), this);
    smnPrint->setObjectName(QStringLiteral("smnPrint"));
    smnPrint->setIcon(QIcon(QPixmap::fromImage(Image(14))));
    smnInRoom = new QMenu(QStringLiteral("In Room"), this);
    smnInRoom->setObjectName(QStringLiteral("smnInRoom"));
    smnInRoom->setIcon(QIcon(QPixmap::fromImage(Image(4))));

    popSelect->addActions({itmOpenInScheduler, itmEditAppointment});
    popSelect->addSeparator();
    popSelect->addActions({itmAddPatient, itmEditPatient});
    // Kept as a member because the plug-in actions are inserted in front of it further down.
    sepPlugIns = popSelect->addSeparator();
    popSelect->addMenu(smnPrint);
    popSelect->addSeparator();
    popSelect->addAction(itmRefresh);
    popSelect->addSeparator();
    // The letter is the status sent to the server and the last number an index into ImageNames.
    // The table's order is the order in the menu.
    const struct {
        const char *Letter, *Caption, *Name;
        int Image;
    } Statuses[] = {{"S", "Scheduled (Default)", "itmScheduled", 11},
                    {"A", "Arrived", "itmArrived", 10},
                    {"W", "With Nurse", "itmWithNurse", 0},
                    {"I", "In Room", "itmInRoom", 4},
                    {"B", "Being Seen", "itmBeingSeen", 9},
                    {"H", "Waiting To Checkout", "itmCheckout", 5},
                    {"V", "Visit Complete", "itmComplete", 22},
                    {"R", "Rescheduled", "itmRescheduled", 1},
                    {"N", "No Show", "itmNoShow", 3}};
    for (const auto &Entry : Statuses) {
        const QString Letter = QLatin1String(Entry.Letter);
        // Room 0 means no room. The plain "In Room" entry passes it too, while the entries of the
        // room submenu pass their own room's ID.
        QAction *Item = NewAction(Entry.Name, QLatin1String(Entry.Caption), Entry.Image,
                                  [this, Letter] { ChangeStatus(Letter, 0); });
        itmStatuses.emplace_back(Letter, Item);
        // "In Room" is in the menu twice: as a submenu of rooms and as a plain entry.
        // LoadExamRooms and UpdatePopup show at most one of them, depending on whether there are
        // rooms.
        if (Letter == QLatin1String("I")) {
            itmInRoom = Item;
            popSelect->addMenu(smnInRoom);
        }
        if (Letter == QLatin1String("R")) {
            popSelect->addSeparator();
            itmNoShow = nullptr;
        }
        // The two cancel entries go in just ahead of "No Show". They stay out of itmStatuses
        // because they open an editor through Cancel and do not call ChangeStatus.
        if (Letter == QLatin1String("N")) {
            itmNoShow = Item;
            itmCancelByOffice =
                NewAction("itmCancelByOffice", QStringLiteral("Cancelled By Office"), 7,
                          [this] { Cancel(QStringLiteral("O")); });
            itmCancelByPatient =
                NewAction("itmCancelByPatient", QStringLiteral("Cancelled By Patient"), 6,
                          [this] { Cancel(QStringLiteral("C")); });
            popSelect->addActions({itmCancelByOffice, itmCancelByPatient});
        }
        popSelect->addAction(Item);
    }

    // Must run before SetRefreshInterval and BuildList below, which use the values it reads.
    ReadSettings();
    // Registers the default print item, so LookUp has an "itmPrint" entry even for a user who
    // never chose one.
    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &List) {
        List.AddConfigItem(QStringLiteral("itmPrint"), QLatin1String(DefaultPrintItem));
    });
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->PlugInManager) {
        // Fills the Print submenu from the stored list of report items. The callback refreshes the
        // row's data through FillPrintData, so a report gets the row that is current at that
        // moment.
        FLinkApptPrint = TZOLTPlugInItemLink::Create<TPlugInItemLinkTBX>(
            static_cast<QWidget *>(smnPrint), static_cast<TComponent *>(this),
            QString::fromLatin1(ZOLTPlugInItemTypes::Reports),
            FSettings ? FSettings->LookUp(QStringLiteral("itmPrint"))->AsString()
                      : QLatin1String(DefaultPrintItem),
            QStringLiteral("PATIENTID\nAPPOINTMENTID"),
            [this](TZOLTPlugInItemLink *, TZOLTPlugInItem *, bool &) { FillPrintData(); }, nullptr,
            false);
        // Other modules' actions, before the separator that follows "Edit Patient".
        TZOLTPlugInGroupList Groups{false};
        TZOLTPlugInItemList PlugIns{false};
        Guarded([&] {
            Globals->PlugInManager->LoadItems(
                QLatin1String(ModuleItemTypes::SchedulerAppointmentMenu), Groups, PlugIns);
        });
        for (int I = 0; I < PlugIns.Count(); ++I) {
            // Copied out of the list because PlugIns is local to this block, while the click
            // handler lives as long as the action.
            const QString Index = PlugIns.Items(I)->Index;
            auto *Item = new QAction(PlugIns.Items(I)->Title, this);
            Item->setObjectName(QStringLiteral("itmPlugIn") + QString::number(I));
            connect(Item, &QAction::triggered, this,
                    [this, Index] { Guarded([&] { RunPlugIn(Index); }); });
            // Inserting before the same separator each time keeps the order in which the items
            // were loaded. The action is also remembered so that UpdatePopup can hide it.
            popSelect->insertAction(sepPlugIns, Item);
            FPIPopupTBXItems.push_back(Item);
        }
    }
    SetRefreshInterval(FRefreshInterval);
    // Has to come before BuildList: a row takes a pointer to its type while it is built, and
    // without loaded types no type box would be drawn.
    Guarded([&] { LoadAppointmentTypes(); });
    Guarded([&] { BuildList(); });
}

TfrmActiveScheduling::~TfrmActiveScheduling() {
    // An interval of 0 removes the pending timer. Its callback holds this form, so it must not
    // fire once the form is gone.
    SetRefreshInterval(0);
    Guarded([&] {
        if (FSettings) {
            // The choice of print items is copied into the settings only if the user changed it;
            // the settings themselves are written either way.
            if (FLinkApptPrint && FLinkApptPrint->Modified)
                FSettings->LookUp(QStringLiteral("itmPrint"))
                    ->SetAsString(FLinkApptPrint->GetIndexList());
            FSettings->WriteConfigToStorage();
        }
    });
}

// Makes an action whose click runs inside Guarded, so handlers given to it may throw, as the Help
// command does. A negative Image leaves the action without an icon.
QAction *TfrmActiveScheduling::NewAction(const char *Name, const QString &Caption, int Image,
                                         std::function<void()> Click) {
    auto *Item = new QAction(Caption, this);
    Item->setObjectName(QLatin1String(Name));
    // The parameter hides the method of the same name, hence this->.
    if (Image >= 0)
        Item->setIcon(QIcon(QPixmap::fromImage(this->Image(Image))));
    connect(Item, &QAction::triggered, this, [Click = std::move(Click)] { Guarded(Click); });
    return Item;
}

// Returns a reference, so an index outside the list needs an object that outlives the call: the
// static empty picture. Callers test isNull instead of checking the index first.
const QImage &TfrmActiveScheduling::Image(int Index) const {
    static const QImage None;
    return Index >= 0 && Index < int(FImages.size()) ? FImages[size_t(Index)] : None;
}

void TfrmActiveScheduling::Prepare(QWidget *ParentControl) {
    if (ParentControl) {
        // Qt hides a widget when its parent changes, so the caller has to show the form
        // afterwards, as the dock wrapper does.
        setParent(ParentControl);
        if (ParentControl->layout())
            ParentControl->layout()->addWidget(this);
    }
}

void TfrmActiveScheduling::SetClock(std::function<TDateTime()> Clock) {
    // An empty function brings back Now(). Stored as it is, it would throw at the first question
    // for the time.
    FClock = Clock ? std::move(Clock) : std::function<TDateTime()>([] { return Now(); });
}

// -- settings and reads --------------------------------------------------------------------

void TfrmActiveScheduling::ReadSettings() {
    const auto Integer = [](const char *Name, int Default) {
        return ScheduleConfigInteger("Users", Name, Default);
    };
    const auto Boolean = [](const char *Name, bool Default) {
        return ScheduleConfigBoolean("Users", Name, Default);
    };
    // Without a stored value no status bit is set, so BuildList reads nothing and the list stays
    // hidden until the user picks statuses.
    FDisplaySettings = Integer("ActiveSchedulerSettings", 0);
    FShowResColors = Boolean("ActiveSchedulerShowResColors", false);
    FAllRes = Boolean("ActiveSchedulerShowAllRes", true);
    FShowApptTypeBox = Boolean("ActiveSchedulerShowAppointmentTypeBox", true);
    FRefreshInterval = Integer("ActiveSchedulerRefreshInterval", 0);
}

void TfrmActiveScheduling::LoadAppointmentTypes() {
    // This frees the objects that TAppt::AppointmentType points to. A call made while rows exist
    // must be followed by BuildList before the next paint; the constructor calls it while there
    // are none.
    FAppointmentTypes.clear();
    tblApptTypes->Close();
    tblApptTypes->Open();
    for (tblApptTypes->First(); !tblApptTypes->Eof(); tblApptTypes->Next()) {
        auto Type = std::make_unique<TAppointmentTypeColors>();
        Type->ID = tblApptTypes->FieldByName(QStringLiteral("APPOINTMENTTYPEID"))->AsInteger();
        Type->Name = tblApptTypes->FieldByName(QStringLiteral("APPOINTMENTTYPENAME"))->AsString();
        TField *Back = tblApptTypes->FieldByName(QStringLiteral("BACKGROUNDCOLOR"));
        // A type without a colour gets white, as Rgb(16777215) is 255, 255, 255.
        Type->BackgroundColor = Back->IsNull() ? 16777215 : Back->AsInteger();
        Type->TextColor = tblApptTypes->FieldByName(QStringLiteral("TEXTCOLOR"))->AsInteger();
        FAppointmentTypes.push_back(std::move(Type));
    }
    tblApptTypes->Close();
}

// Refills the room submenu from the server, so the marks on occupied rooms are as fresh as the
// last call.
void TfrmActiveScheduling::LoadExamRooms() {
    smnInRoom->clear();
    tblExamRooms->Close();
    tblExamRooms->Open();
    for (tblExamRooms->First(); !tblExamRooms->Eof(); tblExamRooms->Next()) {
        const int RoomID = tblExamRooms->FieldByName(QStringLiteral("EXAMROOMID"))->AsInteger();
        QAction *Room = smnInRoom->addAction(
            tblExamRooms->FieldByName(QStringLiteral("EXAMROOMNAME"))->AsString());
        Room->setObjectName(QStringLiteral("itmExamRoom") + QString::number(RoomID));
        Room->setData(RoomID);
        // A room that already holds an appointment carries the "In Room" picture but can still be
        // chosen.
        if (tblExamRooms->FieldByName(QStringLiteral("APPOINTMENTID"))->AsInteger() > 0)
            Room->setIcon(QIcon(QPixmap::fromImage(Image(4))));
        // The ID is captured by value, as the table has moved on and been closed by the time of
        // the click.
        connect(Room, &QAction::triggered, this,
                [this, RoomID] { Guarded([&] { ChangeStatus(QStringLiteral("I"), RoomID); }); });
    }
    tblExamRooms->Close();
    // Asked silently, since this only decides whether the entry appears. With no rooms listed the
    // entry is left out even for a user who holds the right.
    if (!smnInRoom->isEmpty() && Allowed(ExamRoomsKey, TZOLTPermissionFlag::perEdit, true)) {
        smnInRoom->addSeparator();
        QAction *Manage = smnInRoom->addAction(QStringLiteral("Manage Exam Rooms"));
        Manage->setObjectName(QStringLiteral("itmManageExamRooms"));
        connect(Manage, &QAction::triggered, this, [this] {
            Guarded([&] {
                if (TZOLTManagers *Managers = ZOLTManagers())
                    Managers->Manage(QLatin1String(ExamRoomsKey), this);
            });
        });
    }
    // Exactly one of the two "In Room" forms is left visible here; UpdatePopup repeats the choice
    // and also hides both when no row is selected.
    const bool Rooms = !smnInRoom->isEmpty();
    smnInRoom->menuAction()->setVisible(Rooms);
    itmInRoom->setVisible(!Rooms);
}

// Rebuilds everything: the old rows are destroyed, so pointers from CurrentAppt are invalid
// afterwards, and the selection goes back to the first row. The room submenu is reloaded only when
// Rooms is set.
void TfrmActiveScheduling::BuildList(bool Rooms) {
    drwSelect->hide();
    drwSelect->clear();
    // The list widget is emptied first, so it never has a row without its entry in FItems.
    FItems.clear();
    if (Rooms)
        LoadExamRooms();
    // With none of the seven bits set there is nothing to ask for: the server is not called and
    // the list stays hidden.
    if (FDisplaySettings & 127) {
        ++FListReads;
        tblTracking->Close();
        // The date is the clock's day without its time: 45000.6 is sent as 45000. Reading it anew
        // at each build moves the panel on to the next day after midnight.
        TParams &Params = tblTracking->Params();
        Params.ParamByName(QStringLiteral("APPOINTMENTDATE"))
            ->SetValue(Variant(TDateTime(std::floor(CurrentTime().Value()))));
        Params.ParamByName(QStringLiteral("STATUSES"))->SetValue(Variant(FDisplaySettings & 127));
        Params.ParamByName(QStringLiteral("ALLRES"))->SetValue(Variant(FAllRes ? 1 : 0));
        tblTracking->Open();
        const auto Text = [this](const char *Name) {
            return tblTracking->FieldByName(QLatin1String(Name))->AsString();
        };
        const auto Number = [this](const char *Name) {
            return tblTracking->FieldByName(QLatin1String(Name))->AsInteger();
        };
        const auto When = [this](const char *Name) {
            return tblTracking->FieldByName(QLatin1String(Name))->AsDateTime();
        };
        for (tblTracking->First(); !tblTracking->Eof(); tblTracking->Next()) {
            auto Appt = std::make_unique<TAppt>();
            Appt->AppointmentID = Number("APPOINTMENTID");
            Appt->PatientID = Number("PATIENTID");
            Appt->PatientName = BuildPatientName(Text("FIRSTNAME"), Text("MIDDLENAME"),
                                                 Text("LASTNAME"), QString());
            Appt->AppointmentDate = When("APPOINTMENTDATE");
            Appt->StartTime = When("STARTTIME");
            Appt->EndTime = When("ENDTIME");
            Appt->AppointmentStatus = Text("APPOINTMENTSTATUS");
            // Only an arrived appointment takes a basis time, and only if the server gave one.
            // WaitingText counts from it, so other statuses show no wait from arrival.
            Appt->HasBasisTime = Appt->AppointmentStatus == QLatin1String("A") &&
                                 !tblTracking->FieldByName(QStringLiteral("BASISTIME"))->IsNull();
            if (Appt->HasBasisTime)
                Appt->BasisTime = When("BASISTIME");
            Appt->ResourceID = Number("RESOURCEID");
            Appt->ResourceName = Text("RESOURCENAME");
            Appt->ResourceColor = Number("RESOURCECOLOR");
            Appt->ResourceDetailID = Number("RESOURCEDETAILID");
            Appt->ExamRoomID = Number("EXAMROOMID");
            Appt->ExamRoomName = Text("EXAMROOMNAME");
            Appt->ReferDoctorID = Number("REFERRINGDOCTORID");
            Appt->ReasonForAppointment = Text("REASONFORAPPOINTMENT");
            const int TypeID = Number("APPOINTMENTTYPEID");
            // Rows without a patient keep a null type and so get no type box. The pointer is
            // borrowed: FAppointmentTypes owns the object.
            for (const auto &Type : FAppointmentTypes)
                if (Appt->PatientID > 0 && Type->ID == TypeID)
                    Appt->AppointmentType = Type.get();
            FItems.push_back(std::move(Appt));
        }
        tblTracking->Close();
    }
    // Sorted by start time (the time of day); equal times keep the server's order.
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto &Left, const auto &Right) {
        return TimeOfDay(Left->StartTime) < TimeOfDay(Right->StartTime);
    });
    // Done after the sort, because the list's row number is used as the index into FItems. The
    // delegate takes the name from FItems; the item's text is not what gets painted.
    for (size_t I = 0; I < FItems.size(); ++I)
        drwSelect->addItem(FItems[I]->PatientName);
    if (!FItems.empty()) {
        // Selecting a row at once gives the keyboard and the commands something to act on.
        drwSelect->setCurrentRow(0);
        drwSelect->show();
    }
}

// Replaces the running timer, if there is one, with a new one. Zero or a negative number stops the
// refresh, and the value is kept so that TimerTick can start the next round with it.
void TfrmActiveScheduling::SetRefreshInterval(int Seconds) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    TZOLTTimerPool *Pool = Globals ? Globals->TimerPool.get() : nullptr;
    if (Pool && FTimerHandle >= 0)
        Pool->Remove(FTimerHandle);
    // -1 means no timer is pending; 0 counts as a valid handle.
    FTimerHandle = -1;
    FRefreshInterval = Seconds;
    // The pool counts in milliseconds: an interval of 30 becomes 30000. The timer fires once and
    // is started again by TimerTick.
    if (Pool && Seconds > 0)
        FTimerHandle = Pool->AddOneTime(Seconds * 1000, [this](int) { TimerTick(); });
}

void TfrmActiveScheduling::TimerTick() {
    // The one-shot timer is spent, so its handle is forgotten first; otherwise SetRefreshInterval
    // below would ask the pool to remove it.
    FTimerHandle = -1;
    // A row whose pop-up is showing stays as it is.
    if (!FBusy)
        Guarded([&] {
            BuildList();
            drwSelect->viewport()->update();
        });
    // Runs even when the rebuild was skipped for an open pop-up, so the refresh goes on later. The
    // next interval starts after the rebuild, and slow reads therefore cannot pile up.
    SetRefreshInterval(FRefreshInterval);
}

// -- rows ----------------------------------------------------------------------------------

int TfrmActiveScheduling::CurrentRow() const {
    // The list's row is checked against FItems as well, so -1 covers both no selection and a row
    // that has no appointment behind it.
    const int Row = drwSelect->currentRow();
    return Row >= 0 && Row < int(FItems.size()) ? Row : -1;
}

// Null when no row is selected. The pointer belongs to FItems and is good until the next
// BuildList.
const TAppt *TfrmActiveScheduling::CurrentAppt() const {
    const int Row = CurrentRow();
    return Row < 0 ? nullptr : FItems[size_t(Row)].get();
}

// Only a scheduled appointment can be late, and only the times of day are compared: a 09:00 start
// is late at 09:01 but not at exactly 09:00. Paint shows such a row in red.
bool TfrmActiveScheduling::IsLate(const TAppt &Appt) const {
    return Appt.AppointmentStatus == QLatin1String("S") &&
           TimeOfDay(CurrentTime()) > TimeOfDay(Appt.StartTime);
}

// Gives the time since arrival if there is a basis time, else the delay of a late row, else an
// empty text. A scheduled 09:00 start seen at 09:20 gives "(0h 20m)".
QString TfrmActiveScheduling::WaitingText(const TAppt &Appt) const {
    if (Appt.HasBasisTime)
        return ActiveScheduling::ElapsedText(Appt.BasisTime, CurrentTime());
    // The start is rebuilt from today's date and the stored time of day, so a different date part
    // in StartTime cannot add whole days to the delay.
    if (IsLate(Appt))
        return ActiveScheduling::ElapsedText(
            TDateTime(std::floor(CurrentTime().Value()) + TimeOfDay(Appt.StartTime)),
            CurrentTime());
    return QString();
}

// Fits the menu to the current row and must run before each showing. Without a row the commands
// that act on one are hidden, while Refresh stays.
void TfrmActiveScheduling::UpdatePopup() {
    const TAppt *Appt = CurrentAppt();
    const bool Row = Appt != nullptr;
    // "Add Patient" and "Edit Patient" exclude each other: the first needs PatientID 0, the second
    // a positive one.
    itmAddPatient->setVisible(Row && Appt->PatientID == 0);
    itmEditPatient->setVisible(Row && Appt->PatientID > 0);
    for (QAction *Item : FPIPopupTBXItems)
        Item->setVisible(Row && Appt->PatientID > 0);
    for (QAction *Item :
         {itmEditAppointment, itmOpenInScheduler, itmCancelByOffice, itmCancelByPatient, itmNoShow})
        Item->setVisible(Row);
    for (const auto &[Letter, Item] : itmStatuses)
        Item->setVisible(Row);
    const bool Rooms = !smnInRoom->isEmpty();
    smnInRoom->menuAction()->setVisible(Row && Rooms);
    // Must follow the loop over itmStatuses, which contains this entry too and would otherwise
    // show it beside the room submenu.
    itmInRoom->setVisible(Row && !Rooms);
    FillPrintData();
}

void TfrmActiveScheduling::ShowPopupAt(const QPoint &Global) {
    UpdatePopup();
    // Set before popup, which returns at once while the menu is still open. The menu's aboutToHide
    // clears it again.
    FBusy = true;
    popSelect->popup(Global);
}

void TfrmActiveScheduling::FillPrintData() {
    if (!FLinkApptPrint)
        return;
    TStringList &Data = FLinkApptPrint->CustomStrData;
    // Cleared before the row is checked, so with no row, or one without a patient, no report can
    // pick up the data of an earlier selection.
    Data.Clear();
    const TAppt *Appt = CurrentAppt();
    if (!Appt || Appt->PatientID <= 0)
        return;
    const TZOLTGlobals *Globals = ZOLTGlobals();
    // The user's formats are used when the globals supply them, otherwise the fixed ones.
    const QString DateFormat = Globals && Globals->FormatSettings
                                   ? Globals->FormatSettings->DateFormat
                                   : QStringLiteral("mm/dd/yyyy");
    const QString TimeFormat = Globals && Globals->FormatSettings
                                   ? Globals->FormatSettings->TimeFormat
                                   : QStringLiteral("hh:nn AM/PM");
    // Each entry is one NAME=value text. For patient 12 on appointment 340 the list starts with
    // PATIENTID=12, the name and APPOINTMENTID=340.
    Data.Add(QStringLiteral("PATIENTID=%1").arg(Appt->PatientID));
    Data.Add(QStringLiteral("PATIENTNAME=") + Appt->PatientName);
    Data.Add(QStringLiteral("APPOINTMENTID=%1").arg(Appt->AppointmentID));
    Data.Add(QStringLiteral("APPOINTMENTDESCRIPTION=%1 - %2")
                 .arg(Appt->PatientName)
                 .arg(Appt->PatientID));
    Data.Add(QStringLiteral("STARTDATE=") + FormatDateTime(DateFormat, Appt->AppointmentDate));
    Data.Add(QStringLiteral("STARTTIME=") + FormatDateTime(TimeFormat, Appt->StartTime));
}

// -- commands ------------------------------------------------------------------------------

void TfrmActiveScheduling::ChangeStatus(const QString &Status, int ExamRoomID) {
    // Taken from FItems directly because CurrentAppt returns a const pointer and the status is
    // written below.
    TAppt *Appt = CurrentRow() < 0 ? nullptr : FItems[size_t(CurrentRow())].get();
    if (!Appt)
        return;
    try {
        // The server is asked first; the row and the other windows hear of the change only if this
        // call returns. A room goes along with status "I" alone, and for any other status 0 is
        // sent.
        FSchedulerSvcClient->SchedulerSvc->ChangeApptStatus(
            Appt->AppointmentID, Status, Status == QLatin1String("I") ? ExamRoomID : 0);
    } catch (const EZOLTPermissionDenied &) {
        AppMsgBox(QStringLiteral("Error"), QStringLiteral("Permission Denied"),
                  QStringLiteral("You do not have permission to do this task."), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0, 0,
                  false, nullptr);
        // After a refusal the row keeps its old status and no message goes out. Other exceptions
        // pass on to the caller, and each caller here runs inside Guarded.
        return;
    }
    Appt->AppointmentStatus = Status;
    // Holds copies of the row's values, so a receiver does not depend on the row. The record
    // itself is on the stack, so its address must not be kept beyond the message.
    TAppointmentModified Modified;
    Modified.AppointmentID = Appt->AppointmentID;
    Modified.ResourceID = Appt->ResourceID;
    Modified.AppointmentDate = Appt->AppointmentDate;
    Modified.StartTime = Appt->StartTime;
    Modified.EndTime = Appt->EndTime;
    Modified.PatientID = Appt->PatientID;
    const int ID = Appt->AppointmentID;
    // The panel itself hears it and rebuilds, so the row is not read after this.
    AppMessage(this, QString(), AppointmentEditor::Modified, ID,
               reinterpret_cast<TZOLTMessageParam>(&Modified));
}

// Changes nothing itself: it opens the removal editor for the row, and the list is rebuilt when a
// message about the appointment arrives. Status is "O" for the office and "C" for the patient.
void TfrmActiveScheduling::Cancel(const QString &Status) {
    const TAppt *Appt = CurrentAppt();
    if (!Appt || !Allowed(AppointmentsKey, TZOLTPermissionFlag::perEdit, false))
        return;
    // Status and name are given to a single arg call, which replaces %2 and %3 in one pass, so a
    // name containing a percent sequence is not expanded again.
    ScheduleNeighbourWindows().Open(QLatin1String(ScheduleWindows::AppointmentRemovalEditor),
                                    QStringLiteral("APPOINTMENTID=%1\nSTATUS=%2\nDESCRIPTION=%3")
                                        .arg(Appt->AppointmentID)
                                        .arg(Status, Appt->PatientName));
}

void TfrmActiveScheduling::RunPlugIn(const QString &Index) {
    const TAppt *Appt = CurrentAppt();
    if (!Appt || Appt->AppointmentID <= 0)
        return;
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = ZOLTGlobals()->PlugInManager->CreateInstance(
        QLatin1String(ModuleItemTypes::SchedulerAppointmentMenu), Index);
    TInterfacePtr<ISchedulerPlugInItemIntf> Entry;
    // An item that could not be created, or that lacks the scheduler's interface, is passed over
    // without a message.
    if (!Instance || !Supports(Instance, Entry))
        return;
    // Lives on the stack until Execute returns, so a plug-in has to copy what it wants to keep.
    TSchedulingPlugInPassObj Pass;
    Pass.AppointmentID = Appt->AppointmentID;
    Pass.PatientID = Appt->PatientID;
    Pass.DoctorID = Appt->ResourceDetailID;
    Pass.ReferDoctorID = Appt->ReferDoctorID;
    Pass.ReasonForAppointment = Appt->ReasonForAppointment;
    Entry->Execute(&Pass);
}

// -- messages, keys and mouse ---------------------------------------------------------------

void TfrmActiveScheduling::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    // The base class handles the message first, before the rows can be rebuilt.
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    const auto *Modified = reinterpret_cast<const TAppointmentModified *>(Param2);
    const bool Today = Modified && std::floor(Modified->AppointmentDate.Value()) ==
                                       std::floor(CurrentTime().Value());
    switch (Msg) {
    case 3:
    case 44:
    case 77:
    case 78:
        BuildList();
        break;
    case AppointmentEditor::Modified: {
        const bool Listed =
            Modified && std::any_of(FItems.begin(), FItems.end(), [&](const auto &Appt) {
                return Appt->AppointmentID == Modified->AppointmentID;
            });
        // Either test is enough. The date catches an appointment new to today, and Listed catches
        // one just moved to another day: its record has the new date, but its old row is still
        // here and must go.
        if (Today || Listed)
            BuildList();
        break;
    }
    case AppointmentEditor::Removed:
        // The editor's delete sends the appointment alone (no record).
        if (Today || (!Modified && std::any_of(FItems.begin(), FItems.end(), [&](const auto &A) {
                // Without a record the first parameter is the appointment's ID, and the list is
                // rebuilt only if that appointment is in it.
                return A->AppointmentID == int(Param1);
            })))
            BuildList();
        break;
    case 60005:
        // The settings come first because both calls below depend on them: the timer on the new
        // interval, the list on the new statuses and resource choice.
        ReadSettings();
        SetRefreshInterval(FRefreshInterval);
        BuildList();
        break;
    default:
        break;
    }
}

// Watches three widgets: the toolbar for its width, the list for keys and the list's viewport for
// the mouse. Returning true keeps the event from the widget.
bool TfrmActiveScheduling::eventFilter(QObject *Watched, QEvent *Event) {
    // Docked narrower than the captions need, the bar shows its pictures (captions as tips).
    if (Watched == tbrMain && Event->type() == QEvent::Resize) {
        // Estimates the bar's width with captions: 8 pixels, plus per command its caption, 16 for
        // the picture and 14 for spacing. Three captions of 50 pixels give 8 + 3 * 80 = 248, so a
        // narrower bar drops to pictures.
        int Wanted = 8;
        const QFontMetrics Metrics(tbrMain->font());
        for (QAction *Command : tbrMain->actions())
            Wanted += Metrics.horizontalAdvance(Command->text()) + 16 + 14;
        const Qt::ToolButtonStyle Style =
            tbrMain->width() < Wanted ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
        // Set only on a change, since a new style lays out the bar again and could lead to another
        // resize.
        if (tbrMain->toolButtonStyle() != Style)
            tbrMain->setToolButtonStyle(Style);
    }
    if (Watched == drwSelect && Event->type() == QEvent::KeyPress) {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        // Enter is swallowed, so the list does not treat it as activating the row.
        if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter)
            return true;
        const QString Text = Key->text();
        // A letter is consumed even when no name matches, which keeps the list's own type-ahead
        // search from running as well. Arrow keys and other keys go on to the list.
        if (Text.size() == 1 && Text.front().isLetter()) {
            const int Row = ActiveScheduling::NextRowByLetter(FItems, CurrentRow(), Text.front());
            if (Row >= 0)
                drwSelect->setCurrentRow(Row);
            return true;
        }
    }
    if (Watched == drwSelect->viewport() && Event->type() == QEvent::MouseButtonRelease) {
        const auto *Mouse = static_cast<QMouseEvent *>(Event);
        const bool Tablet = ZOLTGlobals() && ZOLTGlobals()->TabletMode;
        // In tablet mode a plain tap opens the menu too, as there may be no right button.
        if (Mouse->button() == Qt::RightButton || (Tablet && Mouse->button() == Qt::LeftButton)) {
            const QModelIndex Index = drwSelect->indexAt(Mouse->position().toPoint());
            if (Index.isValid()) {
                // The row must be current before the menu is prepared, because UpdatePopup and the
                // commands work on CurrentAppt and not on the mouse position.
                drwSelect->setCurrentRow(Index.row());
                Guarded([&] { ShowPopupAt(Mouse->globalPosition().toPoint()); });
            }
            return true;
        }
    }
    return TfrmZOLTDBForm::eventFilter(Watched, Event);
}

// -- drawing -------------------------------------------------------------------------------

TActiveSchedulingDelegate::TActiveSchedulingDelegate(TfrmActiveScheduling *Form)
    : QStyledItemDelegate(Form)
    , FForm(Form) {}

QSize TActiveSchedulingDelegate::sizeHint(const QStyleOptionViewItem &Option,
                                          const QModelIndex &) const {
    return {Option.rect.width(), RowHeight};
}

void TActiveSchedulingDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                                      const QModelIndex &Index) const {
    const auto &Items = FForm->Items();
    // A paint request for a row that FItems does not have draws nothing instead of reading past
    // the end.
    if (Index.row() < 0 || Index.row() >= int(Items.size()))
        return;
    const TAppt &Appt = *Items[size_t(Index.row())];
    Painter->save();
    const bool Selected = Option.state & QStyle::State_Selected;
    const QPalette &Palette = Option.palette;
    QColor Back = Palette.color(QPalette::Base), Fore = Palette.color(QPalette::Text);
    if (Selected) {
        // The list's focus picks the active or inactive highlight, so the user can see whether the
        // keys will reach it.
        const bool Focused = FForm->drwSelect->hasFocus();
        Back = Palette.color(Focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
        Fore = Palette.color(Focused ? QPalette::Active : QPalette::Inactive,
                             QPalette::HighlightedText);
    }
    Painter->fillRect(Option.rect, Back);
    Painter->setPen(Palette.color(QPalette::Mid));
    Painter->drawLine(Option.rect.topLeft(), Option.rect.topRight());
    QRect Text = Option.rect.adjusted(2, 1, -2, -1);
    // Applied after the selection colours, so a late row stays red while it is selected.
    const bool Late = FForm->IsLate(Appt);
    if (Late)
        Fore = Qt::red;
    if (FForm->ShowResColors()) {
        // A strip 4 pixels wide, since both corner points belong to the rectangle. The text then
        // moves 8 pixels to the right to clear it.
        Painter->fillRect(
            QRect(QPoint(Text.left() + 2, Text.top() + 2), QPoint(Text.left() + 5, Text.bottom())),
            Rgb(Appt.ResourceColor));
        Text.setLeft(Text.left() + 5 + 3);
    }
    QFont Font = Option.font;
    Font.setBold(false);
    Painter->setFont(Font);
    Painter->setPen(Fore);
    const QFontMetrics Metrics(Font);
    // The 15 pixels on the right are kept free for the type box even when none is drawn, so names
    // are cut at the same place in every row.
    const QRect First(Text.left(), Text.top(), Text.width() - 15, 14);
    Painter->drawText(First, Qt::AlignLeft | Qt::AlignVCenter,
                      Metrics.elidedText(Appt.PatientName, Qt::ElideRight, First.width()));
    if (Appt.AppointmentType && FForm->ShowApptTypeBox()) {
        const QRect Box(QPoint(Text.right() - 12, Text.top() + 2),
                        QPoint(Text.right() - 3, Text.top() + 11));
        Painter->fillRect(Box, Rgb(Appt.AppointmentType->BackgroundColor));
        Painter->setPen(QPen(Rgb(Appt.AppointmentType->TextColor), 1));
        Painter->drawRect(Box);
        // Back to the row's colour, because the type's text colour was used for the frame and the
        // second line is still to be drawn.
        Painter->setPen(Fore);
    }
    const int Second = Text.top() + 15;
    int X = Text.left();
    // Draws a picture at X and moves X on by its 13 pixels plus a gap of 2. A missing picture
    // takes no room. From X = 2 the text starts at 17 after one picture and at 32 after two.
    const auto Picture = [&](int Image) {
        const QImage &Img = FForm->Image(Image);
        if (Img.isNull())
            return;
        Painter->drawImage(QPoint(X, Second - 1),
                           Img.scaled(13, 13, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        X += 13 + 2;
    };
    Picture(StatusImage(Appt.AppointmentStatus));
    // Marks the rows for which the menu offers "Add Patient".
    if (Appt.PatientID == 0)
        Picture(NewPatientImage);
    const QRect Line(X, Second, Text.right() - X, 14);
    Painter->drawText(Line, Qt::AlignLeft | Qt::AlignVCenter,
                      FormatDateTime(QStringLiteral("hh:nn AM/PM"), Appt.StartTime));
    const QString Waiting = FForm->WaitingText(Appt);
    if (!Waiting.isEmpty())
        Painter->drawText(Line, Qt::AlignRight | Qt::AlignVCenter, Waiting);
    if (Appt.ExamRoomID > 0) {
        // Centred between the time and the waiting time, so neither is covered.
        const int TimeWidth = Metrics.horizontalAdvance(
            FormatDateTime(QStringLiteral("hh:nn AM/PM"), Appt.StartTime));
        const int WaitWidth = Waiting.isEmpty() ? 0 : Metrics.horizontalAdvance(Waiting) + 4;
        // What is left between the two times, with 4 pixels of gap. With right edge 197, X 17, a
        // time 55 wide and a WaitWidth of 64 it is 197 - 17 - 55 - 4 - 64 = 57 pixels, and a
        // longer room name is shortened with an ellipsis.
        const QRect Room(X + TimeWidth + 4, Second, Text.right() - X - TimeWidth - 4 - WaitWidth,
                         14);
        Painter->drawText(Room, Qt::AlignRight | Qt::AlignVCenter,
                          Metrics.elidedText(Appt.ExamRoomName, Qt::ElideRight, Room.width()));
    }
    Painter->restore();
}

// -- the dock item ------------------------------------------------------------------------

TMainLeftActiveSchedulingWrapper::TMainLeftActiveSchedulingWrapper() = default;

TMainLeftActiveSchedulingWrapper::~TMainLeftActiveSchedulingWrapper() {
    FreePanel();
}

// Creates the form once; a later call finds it and does nothing, even with another parent.
void TMainLeftActiveSchedulingWrapper::Prepare(QWidget *AParent) {
    if (FForm)
        return;
    // Created without an owner, so FreePanel is what deletes it from this side.
    FForm = TfrmZOLTForm::Create<TfrmActiveScheduling>(nullptr);
    // Comes before show, because giving the form its parent hides it.
    FForm->Prepare(AParent);
    FForm->show();
}

// Null until Prepare has created the form.
QWidget *TMainLeftActiveSchedulingWrapper::GetWinControl() {
    return FForm;
}

void TMainLeftActiveSchedulingWrapper::FreePanel() {
    // Deleting the form also stops its timer and writes its settings, through the form's
    // destructor. With a null pointer the delete does nothing.
    delete FForm.data();
}

void TMainLeftActiveSchedulingWrapper::Init(TZOLTPlugInItemDockItemPassObj *PassObj) {
    FPassObj = PassObj;
}

// Only stores the opener under the panel's item ID. A wrapper is made when the opener runs, a new
// one each time, and its form not before Prepare.
void uActiveScheduling::RegisterWindows() {
    ScheduleNeighbourWindows().SetOpener(QLatin1String(PanelItemID), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TMainLeftActiveSchedulingWrapper>());
    });
}
