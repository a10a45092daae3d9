/*
 * Edits the logging settings in two independent ways: an administration panel that loads and saves
 * a persisted data list, and a frame that moves the same settings between its rows and either a
 * data list or a CodeSiteConfig record. Both find list items by the names in CodeSiteConsts(), so
 * they read and write the same items. In the panel, Prepare loads the rows, CheckValidity tests
 * them, and DoSave copies them back and writes the list to storage. The list comes from
 * NeedPersistentStorage, which a subclass supplies, and is fetched on first use. The frame reports
 * user edits through a callback and leaves writing to storage to its caller.
 */
#include "uCodeSiteAdmin.h"

#include "uMainItems.h"
#include "uPlugIn.h"

#include "uZOLTClientPersistedConfig.h"
#include "uZOLTCodeSitePersistedConfig.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchInclude.h"

#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace {

// The context "uCodeSiteAdmin" is the key translations are looked up under, so it must match the
// translation files. Qt returns Text itself when it finds no translation.
QString CodeSiteTr(const char *Text) {
    return QCoreApplication::translate("uCodeSiteAdmin", Text);
}

constexpr char AdvancedLoggingItemID[] = "3511C4A523F44724ACABF0552DEEB8EA";
// Used when the port text is not a number. CodeSiteConfig::Port starts with the same 3434, so
// change both together.
constexpr int CodeSiteDefaultPort = 3434;

// No permission on the item: before login it changes only this system user's settings.
const TZOLTPlugInRegistrar AdvancedLoggingItem([] {
    // The last argument is a factory: the panel is created when it is called, not at registration,
    // and it gets no owner.
    AddMainPanelItem(AdministrationItemTypeID, AdvancedLoggingItemID,
                     CodeSiteTr("Advanced Logging"), 99, QString(), true,
                     [] { return new TfrmCodeSiteAdmin(nullptr); });
});

// Guards the two frame methods that take a list, since both dereference the pointer right
// afterwards.
void RequireCodeSiteList(const TZOLTDataList *DataList) {
    if (!DataList)
        throw EAssertionFailed(QStringLiteral("Assertion failure"));
}

// Owner and visual parent are separate arguments because the callers differ: the frame passes
// itself for both, while the panel passes itself as owner and its client frame as parent.
TInspector *CodeSiteInspector(TComponent *Owner, QWidget *Parent, const char *Name) {
    auto *Inspector = new TInspector(Owner);
    Inspector->setObjectName(QLatin1String(Name));
    Inspector->setParent(Parent);
    return Inspector;
}

TInspectorCategoryRow *CodeSiteCategory(TInspector *Inspector, const QString &Caption) {
    auto *Row = Inspector->AddRow<TInspectorCategoryRow>();
    Row->SetCaption(Caption);
    return Row;
}

// Returns the concrete row type, so callers can keep it in a typed field and use SetChecked or
// SetText without a cast.
template <class R>
R *CodeSiteRow(TInspector *Inspector, TInspectorRow *Parent, const QString &Caption) {
    auto *Result = Inspector->AddRow<R>(Parent);
    Result->SetCaption(Caption);
    return Result;
}

const TZOLTConfigCodeSiteConsts &CodeSiteConsts() {
    return ZOLTCodeSitePersistedConfig::Consts();
}

} // namespace

// -- the frame --------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfraZOLTCodeSitePersistedConfigFrame, TFrame)

TfraZOLTCodeSitePersistedConfigFrame::TfraZOLTCodeSitePersistedConfigFrame(TComponent *AOwner)
    : TFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    insConfig = CodeSiteInspector(this, this, "insConfig");
    TInspectorRow *File = CodeSiteCategory(insConfig, CodeSiteTr("File Logging"));
    rowFileEnable = CodeSiteRow<TInspectorCheckRow>(insConfig, File, CodeSiteTr("Enable"));
    rowFilePath = CodeSiteRow<TInspectorTextRow>(insConfig, File, CodeSiteTr("Log File Path"));
    TInspectorRow *Host = CodeSiteCategory(insConfig, CodeSiteTr("Dispatcher Host"));
    rowHost = CodeSiteRow<TInspectorTextRow>(insConfig, Host, CodeSiteTr("Host"));
    rowPort = CodeSiteRow<TInspectorTextRow>(insConfig, Host, CodeSiteTr("Port"));
    // Five characters are enough for the highest TCP port, 65535.
    rowPort->SetMaxLength(5);
    TInspectorRow *Live = CodeSiteCategory(insConfig, CodeSiteTr("Live Logging"));
    rowLiveEnable = CodeSiteRow<TInspectorCheckRow>(insConfig, Live, CodeSiteTr("Enable"));
    Layout->addWidget(insConfig);
    // Edits reported while ConfigToUI fills the rows are held back, so loading does not look like
    // a change by the user. The callback is a plain pointer that the frame does not own: whoever
    // set it must keep it alive, or reset it with SetCallback(nullptr) first.
    insConfig->OnEdited = [this](TObject *, TInspectorRow *) {
        if (!FLoading && FCallback)
            FCallback->ConfigChanged();
    };
}

TfraZOLTCodeSitePersistedConfigFrame::~TfraZOLTCodeSitePersistedConfigFrame() = default;

// Collects the list's values in a record and hands it to the other overload, so the rows are
// filled in one place only.
void TfraZOLTCodeSitePersistedConfigFrame::ConfigToUI(TZOLTDataList *DataList) {
    RequireCodeSiteList(DataList);
    CodeSiteConfig Config;
    Config.FileLog = MainListItem(*DataList, QString(CodeSiteConsts().FileLog)).AsBoolean();
    Config.FileLogFilename =
        MainListItem(*DataList, QString(CodeSiteConsts().FileLogFileName)).AsString();
    Config.LiveLog = MainListItem(*DataList, QString(CodeSiteConsts().LiveLog)).AsBoolean();
    Config.Host = MainListItem(*DataList, QString(CodeSiteConsts().TCPHost)).AsString();
    Config.Port = MainListItem(*DataList, QString(CodeSiteConsts().TCPPort)).AsInteger();
    ConfigToUI(Config);
}

void TfraZOLTCodeSitePersistedConfigFrame::ConfigToUI(const CodeSiteConfig &Config) {
    FLoading = true;
    // Clears FLoading on every way out, including an exception from one of the setters. Otherwise
    // the flag would stay set and later edits would never reach the callback.
    struct TDone {
        bool &Loading;
        ~TDone() { Loading = false; }
    } Done{FLoading};
    rowFileEnable->SetChecked(Config.FileLog);
    rowLiveEnable->SetChecked(Config.LiveLog);
    rowFilePath->SetText(Config.FileLogFilename);
    rowHost->SetText(Config.Host);
    rowPort->SetText(QString::number(Config.Port));
    insConfig->SetFocusedRow(rowHost);
}

// The port goes through MainNumberOr: "4000" gives 4000, while "abc" gives 3434. The other values
// are taken as they stand, so an empty path or host stays empty.
void TfraZOLTCodeSitePersistedConfigFrame::UIToConfig(CodeSiteConfig &Config) const {
    Config.FileLog = rowFileEnable->Checked();
    Config.LiveLog = rowLiveEnable->Checked();
    Config.FileLogFilename = rowFilePath->Text();
    Config.Host = rowHost->Text();
    Config.Port = MainNumberOr(rowPort->Text(), CodeSiteDefaultPort);
}

// Sets the items in the list but does not call WriteConfigToStorage, unlike the panel's DoSave. A
// caller that wants the values to last must do that itself.
void TfraZOLTCodeSitePersistedConfigFrame::UIToConfig(TZOLTDataList *DataList) const {
    RequireCodeSiteList(DataList);
    CodeSiteConfig Config;
    UIToConfig(Config);
    MainListItem(*DataList, QString(CodeSiteConsts().FileLog)).SetAsBoolean(Config.FileLog);
    MainListItem(*DataList, QString(CodeSiteConsts().FileLogFileName))
        .SetAsString(Config.FileLogFilename);
    MainListItem(*DataList, QString(CodeSiteConsts().LiveLog)).SetAsBoolean(Config.LiveLog);
    MainListItem(*DataList, QString(CodeSiteConsts().TCPHost)).SetAsString(Config.Host);
    MainListItem(*DataList, QString(CodeSiteConsts().TCPPort)).SetAsInteger(Config.Port);
}

// -- the panel --------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmZOLTAdminCodeSite, TfrmZOLTConfigurePanel)

TfrmZOLTAdminCodeSite::TfrmZOLTAdminCodeSite(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(CodeSiteTr("Advanced Logging Configuration"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    chkEnableAdvancedLogging = new QCheckBox(CodeSiteTr("Enable Advanced Logging"), Client);
    chkEnableAdvancedLogging->setObjectName(QStringLiteral("chkEnableAdvancedLogging"));
    Layout->addWidget(chkEnableAdvancedLogging);
    insLogging = CodeSiteInspector(this, Client, "insLogging");
    TInspectorRow *File = CodeSiteCategory(insLogging, CodeSiteTr("File Logging"));
    rowEnableFileLog =
        CodeSiteRow<TInspectorCheckRow>(insLogging, File, CodeSiteTr("Enable File Log"));
    rowLogFilePath = CodeSiteRow<TInspectorTextRow>(insLogging, File, CodeSiteTr("Log File Path"));
    TInspectorRow *Tcp = CodeSiteCategory(insLogging, CodeSiteTr("TCP Logging"));
    rowEnableTCPLog =
        CodeSiteRow<TInspectorCheckRow>(insLogging, Tcp, CodeSiteTr("Enable TCP Log"));
    rowHost = CodeSiteRow<TInspectorTextRow>(insLogging, Tcp, CodeSiteTr("Host"));
    rowPort = CodeSiteRow<TInspectorTextRow>(insLogging, Tcp, CodeSiteTr("Port"));
    TInspectorRow *Live = CodeSiteCategory(insLogging, CodeSiteTr("Live Logging"));
    rowEnableLiveLog =
        CodeSiteRow<TInspectorCheckRow>(insLogging, Live, CodeSiteTr("Enable Live Log"));
    Layout->addWidget(insLogging, 1);
    QObject::connect(chkEnableAdvancedLogging, &QCheckBox::toggled, this,
                     [this] { Guarded([&] { UpdateControls(); }); });
    // The check box starts unchecked, and no toggled signal has fired yet, so this call is what
    // hides the inspector at first.
    UpdateControls();
}

TfrmZOLTAdminCodeSite::~TfrmZOLTAdminCodeSite() = default;

// Looks the list up once and remembers the answer, even a null one, after which each call throws.
// The lookup waits until the first use because NeedPersistentStorage is pure virtual here and
// cannot be reached from this class's constructor. The panel never deletes the list.
TZOLTDataList *TfrmZOLTAdminCodeSite::Storage() {
    if (!FStorageLooked) {
        FPersistentStorage = NeedPersistentStorage();
        FStorageLooked = true;
    }
    if (!FPersistentStorage)
        throw Exception(CodeSiteTr("Persistent Storage not available for CodeSite settings."));
    return FPersistentStorage;
}

void TfrmZOLTAdminCodeSite::Prepare(QWidget *AParent) {
    TfrmZOLTConfigurePanel::Prepare(AParent);
    const TZOLTSearchWaitCursor Wait;
    // Loading comes before the permission test, so a user without the right still sees the current
    // values, only disabled. FPermitted is kept because DoSave needs it as well.
    LoadConfig();
    FPermitted = MainPanelPermitted(QStringLiteral("Administration - Advanced Logging"));
    setEnabled(FPermitted);
}

void TfrmZOLTAdminCodeSite::LoadConfig() {
    TZOLTDataList &List = *Storage();
    rowEnableFileLog->SetChecked(MainListItem(List, QString(CodeSiteConsts().FileLog)).AsBoolean());
    rowEnableLiveLog->SetChecked(MainListItem(List, QString(CodeSiteConsts().LiveLog)).AsBoolean());
    rowLogFilePath->SetText(
        MainListItem(List, QString(CodeSiteConsts().FileLogFileName)).AsString());
    rowHost->SetText(MainListItem(List, QString(CodeSiteConsts().TCPHost)).AsString());
    rowPort->SetText(
        QString::number(MainListItem(List, QString(CodeSiteConsts().TCPPort)).AsInteger()));
    // Nothing stores the TCP switch: it serves the checks below only.
    rowEnableTCPLog->SetChecked(false);
    // The main switch is not stored but derived from the rows: with file logging on and live
    // logging off it becomes checked, with both off it is unchecked. The rows must therefore be
    // filled first.
    chkEnableAdvancedLogging->setChecked(rowEnableFileLog->Checked() ||
                                         rowEnableTCPLog->Checked() || rowEnableLiveLog->Checked());
    // Needed although toggled is connected: Qt emits that signal only when the state changes, so
    // loading "off" into an unchecked box would emit nothing.
    UpdateControls();
}

void TfrmZOLTAdminCodeSite::UpdateControls() {
    insLogging->setVisible(chkEnableAdvancedLogging->isChecked());
}

// Always returns false, so that CheckValidity can show the message and refuse in a single return
// statement.
bool TfrmZOLTAdminCodeSite::Problem(const QString &Text) {
    IssueAtControl(insLogging, CodeSiteTr("Problem"), Text,
                   TZOLTFormUserNotificationType::untError);
    return false;
}

// Stops at the first problem, so the user sees one message at a time. The host and port are
// required only while the TCP row is checked; with it unchecked both may be empty.
bool TfrmZOLTAdminCodeSite::CheckValidity() {
    if (rowEnableFileLog->Checked() && rowLogFilePath->Text().isEmpty())
        return Problem(
            CodeSiteTr("You have selected to enable file logging, but have not entered a file "
                       "path to log to.  Please enter a file path, or disable file logging."));
    if (!rowEnableTCPLog->Checked())
        return true;
    if (rowHost->Text().isEmpty())
        return Problem(
            CodeSiteTr("You have selected to enable TCP logging, but no host has been "
                       "specified to log to.  Please enter a host, or disable TCP logging."));
    if (rowPort->Text().isEmpty())
        return Problem(
            CodeSiteTr("You have selected to enable TCP logging, but have not entered a port "
                       "to log to.  Please enter a TCP port, or disable TCP logging."));
    return true;
}

void TfrmZOLTAdminCodeSite::DoSave() {
    // Runs before the permission test, so a missing list throws for every user.
    TZOLTDataList &List = *Storage();
    // A user without the right saw the settings and changed nothing.
    if (!FPermitted)
        return;
    // The main switch overrides the two stored flags. With it off and "Enable File Log" checked,
    // FileLog is saved as false, while the path below is still saved and shows up again at the
    // next load.
    const bool Advanced = chkEnableAdvancedLogging->isChecked();
    MainListItem(List, QString(CodeSiteConsts().FileLog))
        .SetAsBoolean(Advanced && rowEnableFileLog->Checked());
    MainListItem(List, QString(CodeSiteConsts().LiveLog))
        .SetAsBoolean(Advanced && rowEnableLiveLog->Checked());
    // The rest is kept for the next time, whether logging is on or not.
    MainListItem(List, QString(CodeSiteConsts().FileLogFileName))
        .SetAsString(rowLogFilePath->Text());
    MainListItem(List, QString(CodeSiteConsts().TCPHost)).SetAsString(rowHost->Text());
    MainListItem(List, QString(CodeSiteConsts().TCPPort))
        .SetAsInteger(MainNumberOr(rowPort->Text(), CodeSiteDefaultPort));
    // Comes last, so that storage receives all five values together. An exception earlier on means
    // nothing is written by this call.
    List.WriteConfigToStorage();
}

// ---------------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmCodeSiteAdmin, TfrmZOLTAdminCodeSite)

TfrmCodeSiteAdmin::~TfrmCodeSiteAdmin() = default;

// May return null; Storage() turns that into the exception the user sees.
TZOLTDataList *TfrmCodeSiteAdmin::NeedPersistentStorage() {
    return MainWorkstationList(QString(CodeSiteConsts().ConfigName));
}
