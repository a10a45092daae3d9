// The order of the module's life: the plug-in object with its check-list entry first, then the
// rows of the tables below in the module's load order, with the globals, the list of scheduler
// windows and the log constants made where that order puts them. Registration problems are
// logged: a module that raised while being loaded would take the program with it.

#include "uScheduleRegistrations.h"
#include "uLogConstsSchedule.h"
#include "uPlugInIntfSchedule.h"
#include "uScheduleGlobals.h"
#include "uScheduleLibraryWindows.h"
#include "Appointment.Editor.h"
#include "Appointment.Manager.h"
#include "PatientAlert.Schedule.h"
#include "uActiveSchedulerSetup.h"
#include "uActiveScheduling.h"
#include "uAppointmentRemovalEditor.h"
#include "uCentralTabAppointments.h"
#include "uRecallEditor.h"
#include "Appointment.Finder.h"
#include "uAppointmentEventEditor.h"
#include "uScheduleTaskBroker.h"
#include "uScheduleReports.h"
#include "uScheduler.h"
#include "uSchedulerSettings.h"
#include "uScheduleNeighbourWindows.h"
#include "uSchedulers.h"

#include "uAppointmentInclude.h"
#include "uPatientAlertInclude.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTSearchExBase.h"

#include "RTL/SysUtils.h"

#include <QImage>

#include <cstdint>
#include <memory>

namespace ScheduleRegistrations {
namespace {

namespace T = ZOLTPlugInItemTypes;

using TPermissionRow = TModulePermissionRow;

struct TConfigRow {
    const char *Section;
    const char *Key;
    // Booleans are 0 or 1.
    bool Boolean;
    std::int32_t Default;
};

// One editor or manager class for a data ID. A data ID may have one row of each kind, as
// "Appointment Types" does, so a lookup has to test Manager as well as DataID.
struct TEditorRow {
    // A manager's row, else an editor's.
    bool Manager;
    const char *DataID;
    const char *ClassName;
    const char *Title;
};

namespace G = ScheduleGroups;

using ModuleItemTypes::PatientAlerts;
constexpr char Libraries[] = "2F9C3142650B437082A8AD06794214D1";
constexpr char Management[] = "00E60E5BBDA342838FF0AACBEFD14582";
constexpr char MainToolbar[] = "52385A19ACBF42D7A0999B15D82D6699";

// What kind of item a row makes and how its stand-in is hosted.
enum TFlag : unsigned {
    // These five values come from ModuleItemKind and share one Flags word with the bits declared
    // below them, so a new bit must not overlap either set. NewModuleItem receives the whole row;
    // HostOf, NewItem and RegisterItems test the flags that concern them.
    fReport = ModuleItemKind::Report,
    fGraph = ModuleItemKind::Graph, // a graph and not a report
    fPanel = ModuleItemKind::Panel,
    fToolbar = ModuleItemKind::ToolbarCheck, // separator before, caption, auto-check
    fAlert = ModuleItemKind::Alert,
    fAppointment = 1 << 0, // Supports "APPOINTMENTID"
    fPatient = 1 << 1,     // Supports "PATIENTID"
    fTab = 1 << 2,         // a Central tab, never executed
    fDock = 1 << 3,        // docked by the main window's bar
    fHook = 1 << 4,        // hears of Central's tabs
    fEmptyBitmap = 1 << 5, // a bitmap that holds no picture
    fManager = 1 << 6,     // the framework's search-form wrapper over the manager of Permission
};

// clang-format off
const TItemRow Items[] = {
    {T::MainNavigator, "FF76171F4CBA4460907FE6F07CE7B015", Libraries, "Appointment Types", 50, "Appointment Types", 0, "AppointmentTypesLarge"},
    {T::MainNavigator, "E737312C70DB4271B887B626A4E93F1F", Libraries, "Exam Rooms", 0, "Exam Rooms", 0, "ExamRoomsLarge"},
    {T::TaskActions, "SFU", "", "Schedule follow-up appointment", 0, "", 0, ""},
    {PatientAlerts, "83BBB348CC5D4FCF9F9CFF0DEFE1F4B7", "Scheduling", "Appointment Editor", 100, "", fAlert, ""},
    {PatientAlerts, "F909A342FD0B498E824501A39457983F", "Scheduling", "Central Tab - Appointments", 50, "", fAlert, ""},
    {T::CentralToolbarAlerts, "16D4A2C4DEE744C2B012547EA8447B1A", "", "SCHEDULE", 0, "", fHook, ""},
    {T::MainNavigator, "BC259D2EA92D420BB96C05A3D4C92871", Libraries, "Appointment Resources", 1, "APPOINTMENTRESOURCE", 0, "AppointmentResourcesLarge"},
    {T::Reports, "77E873D14945469DB73C97D156B4CE92", "", "Appointment List", 0, "Appointment List", fReport | fAppointment, ""},
    {T::MainNavigator, "ED5B9C3AB62C409DAAFF69D36EC7F8A0", Libraries, "Appointment Manager", 0, "Appointments", fEmptyBitmap | fManager, ""},
    {T::MainNavigator, "4D0BCC4435FA48F882C6036411953B50", Management, "Scheduler", 3, "Appointments", 0, "SchedulerLarge"},
    {T::MainMenuToolbar, "785839F41FED454798CB3294FC2B9806", MainToolbar, "Scheduler", 20, "Appointments", 0, "SchedulerSmall"},
    {T::QuickNav, "25A8ED25CCD14AD69F0CB78638DCF9BD", "", "Scheduler", 0, "Appointments", 0, "SchedulerSmall"},
    {T::CentralTabs, "90C6639BC1F3410AA3EC77B04349BCDF", G::Appointments, "Appointments", 0, "", fTab, ""},
    {T::ConfigPanels, "BD7FF08A80B24A94BBC9DF53DA847E18", "", "DevuzudIdori Settings", 0, "", fPanel, ""},
    {T::MainMenuToolbar, "816DCAA78D2F487A95447FF19F8ACEF3", MainToolbar, "DevuzudIdori", 40, "", fToolbar | fDock, ""},
    {T::ConfigPanels, "DFAC3F42435D4790AFED178E80473318", "", "Scheduler Settings", 0, "Configure - Person Scheduler Settings", fPanel, ""},
    {T::ConfigPanels, "E8787328ED054AE6A78B63DD1BB16FE9", "", "Global Scheduler Settings", 0, "Configure - Global Scheduler Settings", fPanel, ""},
    {T::Reports, "283C87B807CC4B6985B5217355E8043F", "", "Number of Appointments", 0, "Number of Appointments", fGraph, ""},
    {T::ConfigPanels, "945EF9D1966F4A1BAFAEEC02AA28CF6F", "", "Scheduling Data Validation", 1, "Configure - Scheduling Data Validation", fPanel, ""},
    {T::Reports, "1D20FF437C5F40D49E4D00C74CA06E27", "", "Appointments Per Hour", 0, "Appointments Per Hour", fReport, ""},
    {T::Reports, "ECF28B84C87C41DF873FB00D79A1DCF8", "", "Appointment Time Breakdown", 0, "Appointment Time Breakdown", fReport | fAppointment, ""},
    {T::Reports, "135BDDB712854D0FBE0474B8ADD94792", "", "Superbill By Appointments", 0, "Superbill by Appointments", fReport | fAppointment | fPatient, ""},
    {T::Reports, "A875D1BB71884339B30713AC75EDC5EB", "", "Appointment Reminders", 0, "Appointment Reminders", fReport | fPatient, ""},
};

// Both are sums of rights: 15 is 1 + 2 + 4 + 8 and 17 is 1 + 16, so view, the one right they
// share, is bit 1.
constexpr int M = 15; // modify: view, add, edit, delete
constexpr int X = 17; // execute: view, execute
// The first string is the data ID that item and editor rows repeat, so the spelling must agree
// across the tables: "Exam Rooms" stands here, in the second item row and in an editor row.
const TPermissionRow Permissions[] = {
    {"Appointment Types", "Appointment Type", M, true, true},
    {"APPOINTMENTRESOURCE", "Appointment Resource", M, true, true},
    {"Appointments", "Appointment", M, true, true},
    {"Scheduler Events", "Appointment Event", M, true, true},
    {"APPOINTMENTSLOT", "Appointment Slot", M, true, true},
    {"Exam Rooms", "Exam Rooms", M, true, true},
    {"Appointment List", "Appointment List", X, false, false},
    {"Recalls", "Recall", M, true, true},
    {"Configure - DevuzudIdori", "Configure - DevuzudIdori", X, false, false},
    {"Configure - Person Scheduler Settings", "Configure - Person Scheduler Settings", X, false, false},
    {"Configure - Global Scheduler Settings", "Configure - Global Scheduler Settings", X, false, false},
    {"Number of Appointments", "Number of Appointments", X, true, false},
    {"Configure - Scheduling Data Validation", "Configure - Scheduling Data Validation", X, false, false},
    {"Appointments Per Hour", "Appointments Per Hour", X, false, false},
    {"Appointment Time Breakdown", "Appointment Time Breakdown", X, false, false},
    {"Superbill by Appointments", "Superbill by Appointments", X, false, false},
    {"Appointment Reminders", "Appointment Reminders", X, false, false},
};

// RegisterModule takes these 16 rows as 4, 7 and 5: the "Application" rows, the first "Users" rows
// and the ActiveScheduler rows. Inserting a row means raising the count of the call that covers
// it, or every later block starts one row early.
const TConfigRow Configs[] = {
    {"Application", "AppointmentInterval", false, 15},
    {"Application", "AppointmentDuration", false, 15},
    {"Application", "ScheduleReqSSNNewPat", true, 0},
    {"Application", "ScheduleReqBirthDateNewPat", true, 0},
    // Position, size and tab are registered only: nothing reads them.
    {"Users", "SchedulerPosition", false, -1},
    {"Users", "SchedulerSize", false, -1},
    {"Users", "SchedulerHistorySize", false, 10},
    // Seconds; 0 is off.
    {"Users", "SchedulerAutoRefresh", false, 0},
    {"Users", "SchedulerTab", false, 0},
    {"Users", "ShowCanceledAppointments", true, 1},
    // The hour the book opens at; -1 is the current time.
    {"Users", "SchedulerOpenToTime", false, -1},
    {"Users", "ActiveSchedulerSettings", false, 0},
    {"Users", "ActiveSchedulerShowResColors", true, 0},
    {"Users", "ActiveSchedulerShowAllRes", true, 1},
    {"Users", "ActiveSchedulerRefreshInterval", false, 0},
    {"Users", "ActiveSchedulerShowAppointmentTypeBox", true, 1},
};

// Taken in blocks of 2, 3, 1, 1 and 1. ManagerOf also searches this table directly, whether or not
// a row has been registered yet.
const TEditorRow Editors[] = {
    {false, "Appointment Types", "TfrmAppointmentTypeEditor", "Appointment Type Editor"},
    {true, "Appointment Types", "TfrmAppointmentTypeManager", "Appointment Type Manager"},
    {false, "Scheduler Events", "TfrmAppointmentEventEditor", "Scheduler Event Editor"},
    {false, "APPOINTMENTSLOT", "TfrmAppointmentSlotEditor", "Appointment Slot Editor"},
    {false, "APPOINTMENTRESOURCE", "TfrmAppointmentResourceEditor", "Appointment Resource Editor"},
    {false, "Exam Rooms", "TfrmExamRoomEditor", "Exam Room Editor"},
    {true, "Appointments", "TfrmAppointmentManager", "Appointment Manager"},
    {false, "Recalls", "TfrmRecallEditor", "Recall Editor"},
};

// The windows other windows open, with the titles their stand-ins name.
const struct {
    const char *Key;
    const char *Title;
} OtherWindows[] = {
    {ScheduleWindows::AppointmentEditor, "Appointment Editor"},
    {ScheduleWindows::AppointmentRemovalEditor, "Cancellation Editor"},
    {ScheduleWindows::AppointmentFinder, "Free Slot Finder"},
    {ScheduleWindows::SchedulerSync, "Scheduler Synchronization"},
};
// clang-format on

TModuleRegistrations &Added() {
    // Made on first use, however early in static initialization that is. The same object serves
    // every load, and Unregister withdraws what one load added.
    static TModuleRegistrations Registrations(QStringLiteral("KVSched"));
    return Registrations;
}

QString &ClipboardFormat() {
    static QString Format;
    return Format;
}

// The first matching flag decides, and a row with none of the three is an action. The
// "DevuzudIdori" toolbar row has fToolbar and fDock and gets nhDock; the "Appointment Manager" row
// has fEmptyBitmap and fManager and gets nhAction.
TModuleNeighbourHost HostOf(unsigned Flags) {
    if (Flags & fTab)
        return TModuleNeighbourHost::nhTab;
    if (Flags & fDock)
        return TModuleNeighbourHost::nhDock;
    if (Flags & fHook)
        return TModuleNeighbourHost::nhNotification;
    return TModuleNeighbourHost::nhAction;
}

// The module's manager class of the data ID (its row of the editors' table).
const TfrmZOLTSearchExBaseClass *ManagerOf(const QString &DataID) {
    // The address returned is that of the registry's class object, not of a copy. The opener made
    // in RegisterItems keeps it, so that object must stay in place while the opener can run.
    for (const TEditorRow &Row : Editors)
        if (Row.Manager && DataID == QLatin1String(Row.DataID))
            return &ScheduleNeighbourWindows().ManagerClass(DataID, QLatin1String(Row.ClassName),
                                                            QLatin1String(Row.Title));
    // Raised inside RegisterItems' try block, so a manager item without its row in the editors'
    // table is logged and left out while the load goes on.
    throw Exception(QStringLiteral("No manager is registered for ") + DataID);
}

std::unique_ptr<TZOLTPlugInItem> NewItem(const TItemRow &Row) {
    std::unique_ptr<TZOLTPlugInItem> Item = NewModuleItem(Row);
    QStringList Supports;
    if (Row.Flags & fAppointment)
        Supports << QStringLiteral("APPOINTMENTID");
    if (Row.Flags & fPatient)
        Supports << QStringLiteral("PATIENTID");
    // One name per line: the "Superbill By Appointments" row, with both flags, gets APPOINTMENTID,
    // a line feed and PATIENTID. A row with neither flag gets an empty string.
    Item->Supports = Supports.join(u'\n');
    // Three outcomes have to stay distinct: an image object that is null, a loaded picture, and no
    // image object made here at all. The last is what a row gets when its bitmap name is empty or
    // the resources have no such bitmap.
    if (Row.Flags & fEmptyBitmap) {
        Item->Bitmap = std::make_unique<QImage>();
    } else if (*Row.Bitmap) {
        // Read straight from the resources rather than through ScheduleGlobals, because
        // RegisterModule builds the first three items before CreateScheduleGlobals runs.
        const QImage Image = ScheduleResourceImage(QLatin1String(Row.Bitmap));
        if (!Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
    }
    return Item;
}

// The tables are walked in order: each call registers the next rows of its table.
struct TCursor {
    // Each number is the zero-based index of the next row to register, and so also how many rows
    // of that table are done. The counts in RegisterModule must add up to the table lengths, 23
    // items, 17 permissions, 16 configuration items and 8 editors, as the loops stop only at the
    // count they are given.
    int Items = 0, Permissions = 0, Configs = 0, Editors = 0;
};

TCursor &Cursor() {
    static TCursor At;
    return At;
}

void RegisterItems(int Count) {
    TModuleNeighbourWindows &Windows = ScheduleNeighbourWindows();
    // End is fixed before the loop because the cursor itself is the loop variable. The second
    // call, with Count 2, starts at index 1, stops before 3 and so registers rows 2 and 3.
    for (const int End = Cursor().Items + Count; Cursor().Items < End; ++Cursor().Items) {
        const TItemRow &Row = Items[Cursor().Items];
        // The try block is inside the loop so that a failing row is logged and the cursor still
        // moves on; otherwise the later calls would start at the wrong row.
        try {
            auto Item = NewItem(Row);
            TZOLTPlugInFactoryProc Factory;
            // Alert rows get no registry entry, and their item is added with an empty factory.
            if (!(Row.Flags & fAlert)) {
                const QString ID = Item->Index;
                Windows.Add(ID, ModuleNotAvailableYetText(Item->Title), HostOf(Row.Flags));
                if (Row.Flags & fManager) {
                    // The framework's wrapper over the module's manager class of the data ID,
                    // which waits for the real manager itself.
                    const TfrmZOLTSearchExBaseClass *Manager = ManagerOf(Item->Permission);
                    Windows.SetOpener(ID, [Manager] {
                        return TInterfacePtr<IZOLTPlugInItemIntf>(
                            NewInterfaced<TZOLTSearchExPlugInWrapper>(*Manager, false, false));
                    });
                }
                Factory = Windows.Factory(ID);
            }
            SchedulePlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
        } catch (const Exception &E) {
            Added().LogProblem(QString::fromUtf8(Row.Title), E);
        }
    }
}

void RegisterPermissions(int Count) {
    for (const int End = Cursor().Permissions + Count; Cursor().Permissions < End;
         ++Cursor().Permissions)
        Added().AddPermission(*SchedulePlugIn(), Permissions[Cursor().Permissions]);
}

void RegisterConfigs(int Count) {
    for (const int End = Cursor().Configs + Count; Cursor().Configs < End; ++Cursor().Configs) {
        const TConfigRow &Row = Configs[Cursor().Configs];
        const QString Section = QLatin1String(Row.Section), Key = QLatin1String(Row.Key);
        // The type of the third argument picks the overload, so flag rows must pass a bool:
        // "ShowCanceledAppointments" goes in as true, "AppointmentInterval" as the integer 15.
        if (Row.Boolean)
            SchedulePlugIn()->AddConfigItem(Section, Key, Row.Default != 0);
        else
            SchedulePlugIn()->AddConfigItem(Section, Key, Row.Default);
    }
}

void RegisterEditors(int Count) {
    TModuleNeighbourWindows &Windows = ScheduleNeighbourWindows();
    for (const int End = Cursor().Editors + Count; Cursor().Editors < End; ++Cursor().Editors) {
        const TEditorRow &Row = Editors[Cursor().Editors];
        const QString DataID = QString::fromUtf8(Row.DataID);
        const QString ClassName = QLatin1String(Row.ClassName), Title = QLatin1String(Row.Title);
        // What gets registered is the class the registry supplies for the data ID. A finished
        // window is set on the registry afterwards, and this registration stays as it is.
        if (Row.Manager)
            Added().AddManager(DataID, Windows.ManagerClass(DataID, ClassName, Title));
        else
            Added().AddEditor(DataID, Windows.EditorClass(DataID, ClassName, Title));
    }
}

void UnregisterTables() {
    Added().Unregister();
    // Back to the first rows. Without this a second load in the same process would read on from
    // the ends of the tables.
    Cursor() = TCursor();
}

// Fixes the load order. The plug-in object comes first because items, permissions and
// configuration items are added to it; the finished windows come last because they replace entries
// that the item rows and the OtherWindows loop have put in the registry. The numbers beside the
// RegisterItems calls are one-based, so 1 is Items[0].
void RegisterModule() {
    CreateSchedulePlugIn();
    RegisterPermissions(1); // "Appointment Types"
    // (the contract's classes, exception, proxies, enumerations and table rules register
    // themselves with the file)
    RegisterEditors(2);     // the type's editor and manager
    RegisterItems(1);       // 1
    RegisterPermissions(4); // resources, appointments, events, slots
    RegisterEditors(3);     // events, slots, resources
    RegisterPermissions(1); // "Exam Rooms"
    RegisterEditors(1);
    RegisterItems(2); // 2, 3
    CreateScheduleGlobals();
    RegisterItems(3);       // 4, 5, 6
    RegisterConfigs(4);     // "Application"
    RegisterItems(1);       // 7
    RegisterItems(1);       // 8
    RegisterPermissions(1); // "Appointment List"
    RegisterEditors(1);     // the appointment manager
    RegisterItems(4);       // 9, 10, 11, 12
    RegisterConfigs(7);     // "Users"
    ClipboardFormat() = QLatin1String(SchedulerItemsMimeType);
    // Makes nothing when the application's globals are absent, so Schedulers() can still be nil
    // after a load.
    CreateSchedulers();
    RegisterPermissions(1); // "Recalls"
    RegisterEditors(1);
    RegisterItems(2);       // 13, 14
    RegisterPermissions(1); // "Configure - DevuzudIdori"
    RegisterItems(1);       // 15
    RegisterConfigs(5);     // "ActiveScheduler..."
    RegisterItems(2);       // 16, 17
    RegisterPermissions(3); // their two, "Number of Appointments"
    RegisterItems(2);       // 18, 19
    RegisterPermissions(1); // data validation
    RegisterItems(3);       // 20, 21, 22
    RegisterPermissions(3);
    LogConstsSchedule();
    RegisterItems(1); // 23
    RegisterPermissions(1);
    for (const auto &Window : OtherWindows)
        ScheduleNeighbourWindows().Add(QLatin1String(Window.Key),
                                       ModuleNotAvailableYetText(QLatin1String(Window.Title)),
                                       TModuleNeighbourHost::nhAction);
    // The windows built so far take their stand-ins' places.
    RegisterScheduleLibraryWindows();
    AppointmentEditor::RegisterWindows();
    AppointmentManager::RegisterWindows();
    AppointmentRemovalEditor::RegisterWindows();
    RecallEditor::RegisterWindows();
    uCentralTabAppointments::RegisterWindows();
    AppointmentEventEditor::RegisterWindows();
    AppointmentFinder::RegisterWindows();
    ScheduleReports::RegisterWindows();
    RegisterSchedulerWindow();
    RegisterSchedulerSettingsPanels();
    uActiveScheduling::RegisterWindows();
    uActiveSchedulerSetup::RegisterWindows();
    uScheduleTaskBroker::RegisterWindows();
    PatientAlertSchedule::RegisterWindows();
}

// Runs against the order of RegisterModule, so that what was made late goes first and the plug-in
// object goes last.
void UnregisterModule() {
    FreePatientAlertScheduleConsts();
    FreeLogConstsSchedule();
    // Deletes the scheduler windows still open, while the picture store, the registry and the
    // plug-in object are all still there.
    FreeSchedulers();
    ClipboardFormat().clear();
    FreeScheduleGlobals();
    UnregisterTables();
    // Emptied only after the editors and managers, which were registered with class references
    // taken from it, have been withdrawn.
    ScheduleNeighbourWindows().Clear();
    FreeSchedulePlugIn();
}

} // namespace

// A view over a constant table with static storage: it stays valid for the whole run and shows all
// rows whether or not the module is loaded.
std::span<const TItemRow> ItemRows() {
    return Items;
}

namespace {
// Constructed during static initialization, which is what hands the load and unload functions to
// the framework; nothing in this file calls them directly.
const TZOLTPlugInRegistrar ScheduleModuleRegistrar(&RegisterModule, &UnregisterModule);
} // namespace

} // namespace ScheduleRegistrations

QString ScheduleClipboardFormat() {
    return ScheduleRegistrations::ClipboardFormat();
}
