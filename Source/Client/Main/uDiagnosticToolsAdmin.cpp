/*
 * Builds a panel of diagnostic actions for the client and the server and registers it as an
 * administration item. The login state is sampled once at construction and decides whether the
 * server groups are shown and whether FSvcClient is created. Button clicks run through Guarded
 * into the handler methods. The handlers that use FSvcClient test it first, because it stays null
 * when the panel was built logged out.
 */
#include "uDiagnosticToolsAdmin.h"

#include "uDiagnosticToolsSvcClient.h"
#include "uMainCrashReport.h"
#include "uMainItems.h"
#include "uPlugIn.h"
#include "uZOLTMadExceptReportViewer.h"

#include "uNotificationsSvcClient.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString DiagnosticsTr(const char *Text) {
    return QCoreApplication::translate("uDiagnosticToolsAdmin", Text);
}

constexpr char DiagnosticToolsItemID[] = "ED6D441AE8D7407C88FD8FE7E5AD7D92";

// No permission on the item: logged out it offers the client's actions only, and the server
// guards its own.
const TZOLTPlugInRegistrar DiagnosticToolsItem([] {
    // The lambda passed last is the panel's factory, so registering the item constructs no form.
    AddMainPanelItem(AdministrationItemTypeID, DiagnosticToolsItemID,
                     DiagnosticsTr("Diagnostic Tools"), 900, QString(), true,
                     [] { return new TfrmDiagnosticToolsAdmin(nullptr); });
});

// The tests run left to right, so missing globals or a missing login count as logged out.
bool DiagnosticsLoggedIn() {
    TZOLTGlobals *G = ZOLTGlobals();
    return G && G->Login && G->Login->LoggedIn();
}

} // namespace

KV_DEFINE_CLASS(TfrmDiagnosticToolsAdmin, TfrmZOLTConfigurePanel)

TfrmDiagnosticToolsAdmin::TfrmDiagnosticToolsAdmin(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner)
    , FLoggedIn(DiagnosticsLoggedIn()) {
    SetCaption(DiagnosticsTr("Diagnostic Tools"));
    SetHelpContext(1428);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // Makes a button, adds it to the layout and, when a handler is given, connects it. Guarded
    // wraps the call so that an exception from a handler is dealt with there and doesn't travel
    // through Qt's signal delivery. Using the panel as context object drops the connection when
    // the panel is destroyed. The lambda copies Click because this function has returned long
    // before the click comes.
    auto NewButton = [this](QWidget *Parent, QLayout *In, const char *Name, const QString &Text,
                            void (TfrmDiagnosticToolsAdmin::*Click)()) {
        auto *Button = new QPushButton(Text, Parent);
        Button->setObjectName(QLatin1String(Name));
        In->addWidget(Button);
        if (Click)
            QObject::connect(Button, &QPushButton::clicked, this,
                             [this, Click] { Guarded([&] { (this->*Click)(); }); });
        return Button;
    };

    grpClient = new QGroupBox(DiagnosticsTr("Client"), Client);
    grpClient->setObjectName(QStringLiteral("grpClient"));
    auto *ClientRow = new QHBoxLayout(grpClient);
    bbnClientException = NewButton(grpClient, ClientRow, "bbnClientException",
                                   DiagnosticsTr("Generate Unhandled Client Exception"),
                                   &TfrmDiagnosticToolsAdmin::bbnClientExceptionClick);
    bbnViewClientLog =
        NewButton(grpClient, ClientRow, "bbnViewClientLog", DiagnosticsTr("View Client Error Log"),
                  &TfrmDiagnosticToolsAdmin::bbnViewClientLogClick);
    // The null handler leaves this button unconnected, and it is hidden as well.
    bbnClientUnitTests = NewButton(grpClient, ClientRow, "bbnClientUnitTests",
                                   DiagnosticsTr("Client Unit Tests"), nullptr);
    bbnClientUnitTests->setVisible(false);
    Layout->addWidget(grpClient);

    grpServer = new QGroupBox(DiagnosticsTr("Server"), Client);
    grpServer->setObjectName(QStringLiteral("grpServer"));
    auto *ServerLayout = new QVBoxLayout(grpServer);
    auto *ServerRow = new QHBoxLayout;
    ServerLayout->addLayout(ServerRow);
    bbnServerException = NewButton(grpServer, ServerRow, "bbnServerException",
                                   DiagnosticsTr("Generate Unhandled Server Exception"),
                                   &TfrmDiagnosticToolsAdmin::bbnServerExceptionClick);
    bbnViewServerLog =
        NewButton(grpServer, ServerRow, "bbnViewServerLog", DiagnosticsTr("View Server Error Log"),
                  &TfrmDiagnosticToolsAdmin::bbnViewServerLogClick);
    bbnTestNotifications =
        NewButton(grpServer, ServerRow, "bbnTestNotifications", DiagnosticsTr("Test Notifications"),
                  &TfrmDiagnosticToolsAdmin::bbnTestNotificationsClick);
    lblAppUptime = new QLabel(grpServer);
    lblAppUptime->setObjectName(QStringLiteral("lblAppUptime"));
    ServerLayout->addWidget(lblAppUptime);
    lblHardwareUptime = new QLabel(grpServer);
    lblHardwareUptime->setObjectName(QStringLiteral("lblHardwareUptime"));
    ServerLayout->addWidget(lblHardwareUptime);
    Layout->addWidget(grpServer);

    grpServerCodeSite = new QGroupBox(DiagnosticsTr("Server CodeSite Config"), Client);
    grpServerCodeSite->setObjectName(QStringLiteral("grpServerCodeSite"));
    auto *CodeSiteLayout = new QVBoxLayout(grpServerCodeSite);
    fraServerCodeSite = new TfraZOLTCodeSitePersistedConfigFrame(this);
    fraServerCodeSite->setObjectName(QStringLiteral("fraServerCodeSite"));
    fraServerCodeSite->setParent(grpServerCodeSite);
    CodeSiteLayout->addWidget(fraServerCodeSite, 1);
    auto *CodeSiteRow = new QHBoxLayout;
    CodeSiteLayout->addLayout(CodeSiteRow);
    bbnSetConfig =
        NewButton(grpServerCodeSite, CodeSiteRow, "bbnSetConfig", DiagnosticsTr("Set Config"),
                  &TfrmDiagnosticToolsAdmin::bbnSetConfigClick);
    bbnAppStatus = NewButton(grpServerCodeSite, CodeSiteRow, "bbnAppStatus",
                             DiagnosticsTr("Request App Status via CodeSite"),
                             &TfrmDiagnosticToolsAdmin::bbnAppStatusClick);
    Layout->addWidget(grpServerCodeSite, 1);

    // Logged out, nothing here reaches a server.
    bbnServerException->setEnabled(FLoggedIn);
    bbnViewServerLog->setEnabled(FLoggedIn);
    bbnTestNotifications->setEnabled(FLoggedIn);
    grpServer->setVisible(FLoggedIn);
    grpServerCodeSite->setVisible(FLoggedIn);
    // Returning here leaves FSvcClient null and the uptime labels empty, both inside groups that
    // were just hidden.
    if (!FLoggedIn)
        return;
    FSvcClient = std::make_unique<TDiagnosticToolsSvcClient>();
    // The server decides who may see its logging settings; the uptimes are for everybody here.
    // A call that fails is reported; the panel opens all the same.
    Guarded([&] {
        // The inner catch takes only a refused permission and answers it by hiding the group. Any
        // other exception passes on to Guarded, and the group stays visible with whatever the
        // frame held before.
        try {
            LoadServerConfig();
        } catch (const EZOLTPermissionDenied &) {
            grpServerCodeSite->setVisible(false);
        }
    });
    ShowUptimes();
}

TfrmDiagnosticToolsAdmin::~TfrmDiagnosticToolsAdmin() = default;

// Fetches the server's logging settings and shows them in the frame. It runs at construction and
// again after each Set Config. If the call throws, ConfigToUI isn't reached and the frame keeps
// its present contents.
void TfrmDiagnosticToolsAdmin::LoadServerConfig() {
    if (!FSvcClient)
        return;
    CodeSiteConfig Config;
    // The service fills its arguments in place and wants a qint32 for the port, so a local
    // receives it and is then copied into the configuration.
    qint32 Port = 0;
    FSvcClient->DiagnosticToolsSvc()->CodeSiteGetConfig(Config.LiveLog, Config.FileLog,
                                                        Config.FileLogFilename, Config.Host, Port);
    Config.Port = Port;
    fraServerCodeSite->ConfigToUI(Config);
}

void TfrmDiagnosticToolsAdmin::ShowUptimes() {
    if (!FSvcClient)
        return;
    const TInterfacePtr<IDiagnosticToolsSvc> Svc = FSvcClient->DiagnosticToolsSvc();
    // Each uptime has its own Guarded call, so a failure of the first leaves that label empty and
    // the second is still requested.
    Guarded([&] {
        // The placeholder is swapped in after translation, so a translated text must keep "%s" or
        // the uptime won't appear. An answer of "3 days" takes the place of those two characters.
        lblAppUptime->setText(
            DiagnosticsTr("Kelvaro Server Application Uptime: %s")
                .replace(QLatin1String("%s"), Svc->GetServerApplicationUptimeString()));
    });
    Guarded([&] {
        lblHardwareUptime->setText(
            DiagnosticsTr("Kelvaro Server Hardware Uptime: %s")
                .replace(QLatin1String("%s"), Svc->GetServerHardwareUptimeString()));
    });
}

void TfrmDiagnosticToolsAdmin::bbnClientExceptionClick() {
    // Left unhandled on purpose: it goes on to the crash reporter.
    throw Exception(QStringLiteral("Sample Exception"));
}

void TfrmDiagnosticToolsAdmin::bbnServerExceptionClick() {
    if (FSvcClient)
        FSvcClient->DiagnosticToolsSvc()->UnhandledException();
}

// Turns the crash reporter's file name into a path. A name without a directory equals its own
// fileName(), so it is placed beside the running program: "report.txt" with the program in C:/App
// gives C:/App/report.txt. A setting such as D:/Logs/report.txt differs from its fileName() and is
// returned unchanged. An empty setting yields just the program's directory with a trailing slash,
// which the caller's isFile test turns down.
QString TfrmDiagnosticToolsAdmin::ClientErrorLogFileName() {
    const QString Setting = TMainCrashReport::ReportFileName();
    if (Setting == QFileInfo(Setting).fileName())
        return QFileInfo(ZOLTLib::GetModuleFileName(nullptr)).absolutePath() + u'/' + Setting;
    return Setting;
}

void TfrmDiagnosticToolsAdmin::bbnViewClientLogClick() {
    const QString FileName = ClientErrorLogFileName();
    // isFile is false for a directory as well as for a missing file, so both lead to the message,
    // which shows the path that was tried.
    if (QFileInfo(FileName).isFile()) {
        NewViewer()->OpenFromFile(FileName);
        return;
    }
    AppMsgBox(DiagnosticsTr("Problem"), DiagnosticsTr("Problem"),
              DiagnosticsTr("The bug report file cannot be found: ") + FileName, QString(),
              QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
              ZOLTSoundOn(), nullptr);
}

void TfrmDiagnosticToolsAdmin::bbnViewServerLogClick() {
    if (!FLoggedIn)
        return;
    // This handler makes a client of its own that lives until the method returns, so it tests
    // FLoggedIn and doesn't depend on FSvcClient. The report is fetched before the viewer is
    // created, so a failed call opens no empty window.
    const TDiagnosticToolsSvcClient Client;
    const QString Report = Client.DiagnosticToolsSvc()->GetBugReport();
    NewViewer()->OpenFromString(Report, DiagnosticsTr("Server Error Log File"));
}

// Sends the frame's settings and then reads them back, so the frame ends up showing what the
// server reports and not merely what was typed. If sending throws, the reload is skipped and the
// user's entries remain in the frame.
void TfrmDiagnosticToolsAdmin::bbnSetConfigClick() {
    if (!FSvcClient)
        return;
    CodeSiteConfig Config;
    fraServerCodeSite->UIToConfig(Config);
    FSvcClient->DiagnosticToolsSvc()->CodeSiteSetConfig(
        Config.LiveLog, Config.FileLog, Config.FileLogFilename, Config.Host, Config.Port);
    LoadServerConfig();
}

void TfrmDiagnosticToolsAdmin::bbnAppStatusClick() {
    if (FSvcClient)
        FSvcClient->DiagnosticToolsSvc()->CodeSiteAppStatus();
}

void TfrmDiagnosticToolsAdmin::bbnTestNotificationsClick() {
    if (!FLoggedIn)
        return;
    // As in the server log handler, a short-lived client is used, here for the notifications
    // service, which FSvcClient doesn't provide.
    const TNotificationsSvcClient Client;
    Client.NotificationsSvc()->CreateTestNotifications();
}

// The application object owns the viewer, not this panel, so an opened report can outlast the
// panel and callers don't delete the returned pointer. The caller must load a file or a string
// into it, as nothing is opened here.
TZOLTMadExceptReportViewer *TfrmDiagnosticToolsAdmin::NewViewer() {
    auto *Viewer = TfrmZOLTForm::Create<TZOLTMadExceptReportViewer>(&Application());
    Viewer->SetBorderStyle(TFormBorderStyle::bsSizeable);
    return Viewer;
}
