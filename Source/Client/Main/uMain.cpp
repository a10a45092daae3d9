/*
 * Runs the main window from construction through login, polling and logout to closing. A one-time
 * timer set at the first show starts the login. RefreshLoginState then brings panels, title, chat
 * widget and inbox poll into line with the login state, and queues the windows that may open only
 * after the login's own are gone. The poll, a completed task and the refresh itself all fetch the
 * counts through UpdateInboxTaskCounts. Callbacks that can come late hold the window by QPointer
 * or have it as their Qt context, so they do nothing once it is destroyed.
 */
#include "uMain.h"
#include "uWhatsNew.h"

#include "uChatMini.h"

#include "uKelvaMain.h"
#include "uMainCrashReport.h"
#include "uMainItems.h"

#include "uKelvaAppGlobals.h"
#include "uKelvaConfig.h"
#include "uLegacySvcClient.h"
#include "uNotificationsViewer.h"
#include "uPlugInItemLinkEditor.h"
#include "uTaskInclude.h"
#include "uTasksSvcClient.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTTimerPool.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTVersionLib.h"
#include "uZOLTDataList.h"

#include "RO/Exceptions.h"
#include "RTL/MaskUtils.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "Log/CodeSite.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QToolTip>
#include <QWindowStateChangeEvent>

namespace {

// Plug-in items are recognised by comparing these strings with their Index, so a changed character
// here silently stops the match.
constexpr char PatientTrackingItem[] = "816DCAA78D2F487A95447FF19F8ACEF3";
constexpr char InboxItem[] = "591322A8D46747658B37B4E64E863E9D";
constexpr char TasksItem[] = "C8829DC77AF848EDAD4074F51F056800";
constexpr char VersionInformationItem[] = "65B1B61DEBD14C72958D8CEC3604738C";
constexpr char InitialSetupItem[] = "1528F4944FB04481B0721CA48E6D9244";

// The QPointer goes null by itself when the window is destroyed, so the destructor has nothing to
// reset.
QPointer<TfrmMain> &TheMain() {
    static QPointer<TfrmMain> Main;
    return Main;
}

// A static inside a function is built at its first use, so another unit can set the hook during
// static initialisation, whatever order the units are initialised in.
std::function<void()> &VersionWindowHook() {
    static std::function<void()> Hook;
    return Hook;
}

std::function<void()> &InitialSetupHook() {
    static std::function<void()> Hook;
    return Hook;
}

TKelvaAppGlobals *Globals() {
    return KelvaAppGlobals();
}

// A plug-in item of the main menu by its ID, as a click on it would run it.
void RunMainMenuItem(const char *Index) {
    // Before the globals and the plug-in manager exist the call does nothing, and likewise for an
    // ID that no main-menu item has.
    TZOLTGlobals *G = ZOLTGlobals();
    if (!G || !G->PlugInManager)
        return;
    const QString Type = QString::fromLatin1(ZOLTPlugInItemTypes::MainMenuToolbar);
    if (TZOLTPlugInItem *Item = G->PlugInManager->FindItem(Type, QLatin1String(Index)))
        G->PlugInManager->ExecuteItem(*Item, QString());
}

} // namespace

KV_DEFINE_CLASS(TfrmMain, TfrmZOLTMain)

TfrmMain *frmMain() {
    return TheMain();
}

void TfrmMain::SetVersionWindowHook(std::function<void()> Hook) {
    VersionWindowHook() = std::move(Hook);
}

void TfrmMain::SetInitialSetupHook(std::function<void()> Hook) {
    InitialSetupHook() = std::move(Hook);
}

// Options is kept as a pointer and read again at later events (message boxes, timers, closing), so
// the caller must keep the structure alive as long as the window.
TfrmMain::TfrmMain(TComponent *AOwner, const TKelvaStartOptions *Options)
    : TfrmZOLTMain(AOwner)
    , FOptions(Options) {
    SetName(QStringLiteral("frmMain"));
    setObjectName(QStringLiteral("frmMain"));
    setMinimumSize(621, 470);
    SetHTMLHints();
    // Taken before any login alters the display name. RefreshLoginState builds each title from
    // this copy; starting from the current name would pile up one practice in front of another.
    FOrigAppTitle = QApplication::applicationDisplayName();
    TMainCrashReport::SetMailSubject(
        TMainCrashReport::MailSubject() + ' ' +
        ZOLTVersionLib::GetFileVersion(QCoreApplication::applicationFilePath()).toLatin1());
    // Two kinds of errors are the user's to see, not a crash: the server not answering in time
    // and a value a field does not take.
    TMainCrashReport::SetScreening([this](const Exception &E) {
        // The casts also match classes derived from the two. True reports the exception as dealt
        // with; everything else gets false and goes on as a crash.
        if (dynamic_cast<const EROTimeout *>(&E)) {
            MainMessageBox(QStringLiteral("Communication Issue"),
                           QStringLiteral("Communication Issue"),
                           QStringLiteral("There has been a problem while trying to communicate "
                                          "with your Kelvaro Server.  You may continue, but if "
                                          "this message persists if could be signs of a network "
                                          "issue."),
                           TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1);
            return true;
        }
        if (dynamic_cast<const EDBEditError *>(&E)) {
            MainMessageBox(QStringLiteral("Invalid Entry"), QStringLiteral("Invalid Entry"),
                           E.Message(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                           1);
            return true;
        }
        return false;
    });
    const QString HelpFile =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KELVA.CHM"));
    if (QFile::exists(HelpFile))
        Application().SetHelpFile(HelpFile);

    FSettings = std::make_unique<TKelvaConfig>(QStringLiteral("TfrmMain"));
    FSettings->AddConfigItem(QStringLiteral("DockItemStates"), QString());
    // The setting's name contains the panel's object name, so renaming the panel loses the size
    // users have stored. The left site keeps a height, the right one a width, both 150 until
    // changed.
    FSettings->AddConfigItem(pnlLeftDockSite->objectName() + QStringLiteral("Height"),
                             std::int32_t(150));
    FSettings->AddConfigItem(pnlRightDockSite->objectName() + QStringLiteral("Width"),
                             std::int32_t(150));
    FSettings->AddConfigItem(QStringLiteral("QuickNav"), QString());

    if (FOptions) {
        SetAutoLockTimerInterval(FOptions->AutoLockTimerInterval);
        SetAutoLockTickIdleTime(FOptions->AutoLockTickIdleTime);
        OnLoginStateRefreshed = FOptions->OnLoginStateRefreshed;
    }
    // The slot body is guarded because an exception must not pass through Qt's signal delivery.
    connect(pnlVersion, &QPushButton::clicked, this,
            [this] { Guarded([&] { OpenVersionWindow(); }); });
    // Set last, so frmMain() answers null rather than a window still under construction.
    TheMain() = this;
}

// Every hint of the application is rich text in the hint font and the info colours, its links
// in black, its images ("idx:N") from the application's small glyphs.
void TfrmMain::SetHTMLHints() {
    // The glyph list is fetched at each request, so hints can be set up before it exists. "idx:3"
    // splits into the scheme "idx" and the path "3" and gives glyph 3.
    QTextDocument::setDefaultResourceProvider([](const QUrl &Name) -> QVariant {
        TCustomImageList *Glyphs = MainApplicationSmallGlyphs();
        bool Number = false;
        const int Index = Name.path().toInt(&Number);
        // Another scheme, a path that is not a number, or an index outside 0 to Count - 1 yields
        // an invalid QVariant, which means no image.
        if (!Glyphs || Name.scheme() != QLatin1String("idx") || !Number || Index < 0 ||
            Index >= Glyphs->Count())
            return {};
        return Glyphs->GetImage(Index);
    });
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPixelSize(11);
    QToolTip::setFont(Font);
    QPalette Palette = QToolTip::palette();
    Palette.setColor(QPalette::Link, Qt::black);
    Palette.setColor(QPalette::LinkVisited, Qt::black);
    QToolTip::setPalette(Palette);
}

// The screening function captures this window and the pool's timers call into it, so both are
// taken away before anything else. The logout is guarded, since an exception leaving a destructor
// would end the program.
TfrmMain::~TfrmMain() {
    TMainCrashReport::SetScreening({});
    if (TZOLTGlobals *G = ZOLTGlobals(); G && G->TimerPool) {
        G->TimerPool->Remove(FTimerLogin);
        G->TimerPool->Remove(FTimerInboxTask);
    }
    // Logged in to the end: the user is logged out without a prompt.
    if (TZOLTGlobals *G = ZOLTGlobals(); G && G->Login && G->Login->LoggedIn())
        Guarded([&] { G->Login->LogOut(false); });
}

// The window keeps ownership; the result is null until the constructor has created the settings.
TZOLTDataList *TfrmMain::NeedSettings() {
    return FSettings.get();
}

// A site the caller suggests wins for patient tracking as well; the left site is only the fallback
// for none.
TZOLTMainDockSite *TfrmMain::NeedDockSite(TZOLTPlugInItem *Item, TZOLTMainDockSite *Suggested) {
    if (Item && Item->Index == QLatin1String(PatientTrackingItem))
        return Suggested ? Suggested : DockSiteLeft();
    return TfrmZOLTMain::NeedDockSite(Item, Suggested);
}

void TfrmMain::CloseAllWindows() {
    TfrmZOLTMain::CloseAllWindows();
    if (TKelvaAppGlobals *G = Globals(); G && G->MainMenuFormHandler)
        G->MainMenuFormHandler->CloseAllWindows();
}

// Remembers the two actions whose captions carry counts. Until an item has been created its
// pointer stays null, and UpdateInboxTaskCounts skips it.
void TfrmMain::ToolbarItemCreated(QAction *ToolbarItem, TZOLTPlugInItem *Item) {
    if (Item->Index == QLatin1String(InboxItem))
        FInboxButton = ToolbarItem;
    else if (Item->Index == QLatin1String(TasksItem))
        FTasksButton = ToolbarItem;
}

std::unique_ptr<TZOLTPlugInItemLink> TfrmMain::NeedItemLinkClass(const QString &IndexList,
                                                                 TCustomImageList *ImageList) {
    return TZOLTPlugInItemLink::Create<TPlugInItemLinkTBX>(
        static_cast<QWidget *>(mnuShortcuts), static_cast<TComponent *>(this),
        QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav), IndexList, QString(),
        TZOLTPlugInItemLinkExecuteEvent(), ImageList, true);
}

TfrmZOLTNotificationsViewer *TfrmMain::NeedNotificationsViewerClass(TZOLTNotificationType AType,
                                                                    const QPoint &Point) {
    return TfrmZOLTNotificationsViewer::CreateAsPopup<TfrmNotificationsViewer>(AType, this, Point);
}

void TfrmMain::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                           TZOLTMessageParam Param2) {
    TfrmZOLTMain::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg != TaskMessages::Complete)
        return;
    // A finished task action: the task is done on the server, and every window hears of it.
    const auto *Notifier = reinterpret_cast<const TTaskNotifier *>(Param1);
    // Param1 carries the notifier's address as a number, and the sender keeps ownership of it.
    if (!Notifier)
        return;
    {
        // The block ends the client's life before the message goes out to the windows. If
        // CompleteTask throws, neither the message nor the new counts follow, so no window hears
        // of a task that was not completed.
        TTasksSvcClient Client;
        Client.TasksSvc()->CompleteTask(Notifier->TaskID);
    }
    AppMessage(this, QString(), TaskMessages::Modified, Param1, 0);
    // Fetches the counts at once, so that the captions do not lag until the next poll.
    UpdateInboxTaskCounts();
}

TZOLTMessageBoxResult TfrmMain::MainMessageBox(const QString &Caption, const QString &Title,
                                               const QString &Message, TZOLTMessageBoxKind Kind,
                                               TZOLTMessageBoxButtons Buttons, int DefaultButton) {
    // With the seam set no box appears, and DefaultButton is not passed on to it.
    if (FOptions && FOptions->MessageBox)
        return FOptions->MessageBox({Caption, Title, Message, Kind, Buttons});
    return TfrmZOLTMain::MainMessageBox(Caption, Title, Message, Kind, Buttons, DefaultButton);
}

void TfrmMain::FirstShow() {
    TfrmZOLTMain::FirstShow();
    // The chat widget is created once; its own width then fixes the width of the panel around it.
    if (!FChatMini) {
        FChatMini = TfrmZOLTForm::CreateEmbedded<TfrmChatMini>(pnlChatMini);
        pnlChatMini->setFixedWidth(FChatMini->width());
        pnlChatMini->layout()->addWidget(FChatMini);
        FChatMini->ClassFormShow();
        RefreshChatMini();
    }
    if (TKelvaAppGlobals *G = Globals())
        pnlVersion->setText(QStringLiteral("Version: ") + G->Version);
    ActionFitToDesktop();
    TZOLTGlobals *G = ZOLTGlobals();
    if (!G || !G->TimerPool)
        return;
    const int Delay = FOptions ? FOptions->LoginDelay : 500;
    // The pool is not owned by the window, so its callback holds a QPointer and tests it before
    // touching a member.
    QPointer<TfrmMain> Self = this;
    FTimerLogin = G->TimerPool->AddOneTime(Delay, [Self](int) {
        if (!Self)
            return;
        // A one-time timer is spent once it fires; forgetting its number keeps the destructor from
        // removing a number no longer its own.
        Self->FTimerLogin = -1;
        Self->ClearBalloons();
        TZOLTGlobals *G = ZOLTGlobals();
        if (!G || !G->Login)
            return;
        // If someone is logged in by the time the delay has passed, the path goes through
        // LogOut(true) instead of a second login.
        if (G->Login->LoggedIn())
            G->Login->LogOut(true);
        else
            G->Login->Login();
    });
}

void TfrmMain::RefreshLoginState() {
    // Applied at every refresh, before the base class does its part; zero or less leaves the
    // interval alone.
    if (FOptions && FOptions->EventPollInterval > 0)
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->SetPollIntervalInMS(FOptions->EventPollInterval);
    TfrmZOLTMain::RefreshLoginState();
    TKelvaAppGlobals *G = Globals();
    // Missing globals or a missing login object count as logged out and take the else branch.
    TZOLTLogin *L = G ? G->Login.get() : nullptr;
    if (L && L->LoggedIn()) {
        pnlUser->setText(QStringLiteral("User: ") + L->UserName);
        pnlLocation->setText(QStringLiteral("Location") + QStringLiteral(": ") + G->LocationName);
        // The practice's database names the window; the product's name alone while it has none.
        const QString Practice =
            G->OfficeDatabaseName.isEmpty() ? G->DatabaseName : G->OfficeDatabaseName;
        // With OfficeDatabaseName empty and DatabaseName "North", the title becomes "North - "
        // followed by the original one.
        QApplication::setApplicationDisplayName(
            Practice.isEmpty() ? FOrigAppTitle : Practice + QStringLiteral(" - ") + FOrigAppTitle);
        // A missing What's New service or an unreadable program version never blocks a login.
        try {
            WhatsNewHelper().CheckWhatsNew(this);
        } catch (...) {
        }
        ShowWhatFollowsLogin();
        // -1 means that no count is known yet. The first counts after a refresh therefore never
        // beep, even when they are higher than those of the previous user.
        FLastInboxCount = -1;
        FLastTaskCount = -1;
        // The state can be refreshed several times within one login; the test keeps a second poll
        // from being added beside the first.
        if (G->TimerPool && !G->TimerPool->IsActive(FTimerInboxTask)) {
            QPointer<TfrmMain> Self = this;
            FTimerInboxTask =
                G->TimerPool->Add(FOptions ? FOptions->InboxTaskInterval : 30000, [Self](int) {
                    if (Self)
                        Self->UpdateInboxTaskCounts();
                });
        }
        UpdateInboxTaskCounts();
    } else {
        if (G && G->TimerPool)
            G->TimerPool->Remove(FTimerInboxTask);
        FTimerInboxTask = -1;
        pnlUser->setText(QString());
        pnlLocation->setText(QStringLiteral("Not Logged In"));
        QApplication::setApplicationDisplayName(FOrigAppTitle);
        // Only the local flag is cleared, without a call to the server, so the next login starts
        // from "off".
        FEmergencyAccess = false;
    }
    RefreshChatMini();
    SetCaption(QApplication::applicationDisplayName());
    // Comes last so that the callback sees finished panels and title. What follows the login is
    // only queued by now and may not have opened.
    if (OnLoginStateRefreshed)
        OnLoginStateRefreshed(*this);
}

// The login is checked while its window is still open, and the password change follows: what a
// login opens waits until no window of the login is left, or it would stand over them, and
// they, still shown, behind it.
void TfrmMain::ShowWhatFollowsLogin() {
    // Several refreshes in a row lead to a single opening, because the flag stays set from the
    // first request until the windows are free.
    if (FWhatFollowsLoginPending)
        return;
    FWhatFollowsLoginPending = true;
    // A zero delay runs the function once control is back in the event loop; with this window as
    // context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { Guarded([this] { ShowWhatFollowsLoginWhenFree(); }); });
}

void TfrmMain::ShowWhatFollowsLoginWhenFree() {
    // While any modal window is open the check repeats every 20 ms. The pending flag stays set
    // meanwhile, so another refresh starts no second chain.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(20, this,
                           [this] { Guarded([this] { ShowWhatFollowsLoginWhenFree(); }); });
        return;
    }
    // Cleared before anything opens, so that a new login made while those windows are up can queue
    // its own turn.
    FWhatFollowsLoginPending = false;
    TKelvaAppGlobals *G = Globals();
    // The wait may have outlasted the login, for example when the user cancelled a later step and
    // was logged out.
    if (!G || !G->Login || !G->Login->LoggedIn())
        return;
    OpenInitialSetupWhenNeeded();
    CheckDefaultPrinter();
}

void TfrmMain::OpenInitialSetupWhenNeeded() {
    // Guarded on its own, so a failing set-up does not keep the printer check after it from
    // running.
    if (InitialSetupHook())
        Guarded([] { InitialSetupHook()(); });
}

void TfrmMain::OpenVersionWindow() {
    if (VersionWindowHook())
        VersionWindowHook()();
    else
        RunMainMenuItem(VersionInformationItem);
}

void TfrmMain::CheckDefaultPrinter() {
    if (FOptions && !FOptions->WarnNoDefaultPrinter)
        return;
    if (!QPrinterInfo::defaultPrinter().isNull())
        return;
    MainMessageBox(QStringLiteral("Problem"), QStringLiteral("Problem"),
                   QStringLiteral("There is no default printer.  You cannot print reports and it "
                                  "is possible that the preview will not look correct because of "
                                  "this.  If you add a printer, you will need to restart the "
                                  "application before the new printer will be available."),
                   TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1);
}

void TfrmMain::UpdateInboxTaskCounts() {
    // The flag turns away a tick or message that arrives while a request is still under way, and
    // nothing is fetched while a login is being verified.
    if (FUpdatingInboxTask || IsVerifingLogin())
        return;
    TKelvaAppGlobals *G = Globals();
    if (!G || !G->LegacySvcClient || !G->Login || !G->Login->LoggedIn())
        return;
    FUpdatingInboxTask = true;
    // The guard resets the flag on every way out, the return after a failed call included; left
    // set, it would block all later updates.
    const auto Done = qScopeGuard([this] { FUpdatingInboxTask = false; });
    qint32 Inbox = 0, Tasks = 0;
    try {
        G->LegacySvcClient->LegacySvc()->InboxTaskCounts(Inbox, Tasks);
    } catch (const std::exception &E) {
        // The poll runs again in half a minute.
        CodeSite().SendException(QStringLiteral("InboxTaskCounts"), E);
        // Captions and last counts keep their values, so the next successful poll compares with
        // the last known numbers.
        return;
    }
    if (FInboxButton)
        FInboxButton->setText(QStringLiteral("Inbox (%1)").arg(Inbox));
    if (FTasksButton)
        FTasksButton->setText(QStringLiteral("Tasks (%1)").arg(Tasks));
    // From 3 to 5 beeps, from 5 to 2 does not, and from -1 to 5 does not either. Growth in one of
    // the two counts is enough.
    const bool Grew = (FLastInboxCount >= 0 && Inbox > FLastInboxCount) ||
                      (FLastTaskCount >= 0 && Tasks > FLastTaskCount);
    if (Grew && G->Login->SoundOn())
        QApplication::beep();
    // Stored after a fall too, so going from 5 to 2 and then to 3 beeps.
    FLastInboxCount = Inbox;
    FLastTaskCount = Tasks;
}

void TfrmMain::ActionEmergencyAccess() {
    TKelvaAppGlobals *G = Globals();
    if (!G || !G->LoginPostSvc)
        throw Exception(QStringLiteral("Emergency Access: not connected to a server"));
    try {
        // Asks the server for the opposite of the current state. The flag turns only after the
        // call has returned, so a refusal or any other exception leaves it as it was.
        G->LoginPostSvc->EmergencyAccess(!FEmergencyAccess);
    } catch (const EZOLTPermissionDenied &) {
        MainMessageBox(QStringLiteral("Problem"), QStringLiteral("Permission Denied"),
                       QStringLiteral("You do not have permission to enable Emergency Access.  "
                                      "You username is not configured to allow this action."),
                       TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1);
        return;
    }
    FEmergencyAccess = !FEmergencyAccess;
    MainMessageBox(QStringLiteral("Information"), QStringLiteral("Information"),
                   FEmergencyAccess ? QStringLiteral("Emergency Access has been enabled.")
                                    : QStringLiteral("Emergency Access has been disabled."),
                   TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1);
}

bool TfrmMain::CloseQuery() {
    // The base class can refuse first, and then the user is not asked.
    if (!TfrmZOLTMain::CloseQuery())
        return false;
    TZOLTGlobals *G = ZOLTGlobals();
    if (!G || !G->Login || !G->Login->LoggedIn())
        return true;
    // The start option outranks the user's setting, and a setting that does not exist counts as
    // yes. With the option false, no question comes even if the setting is true.
    const TZOLTDataListItem *Setting = UserSetting(QStringLiteral("VerifyCloseApp"));
    const bool Verify = FOptions && FOptions->VerifyCloseApp ? *FOptions->VerifyCloseApp
                                                             : !Setting || Setting->AsBoolean();
    if (!Verify)
        return true;
    // The second button is the default, and any answer but Yes keeps the program open.
    return MainMessageBox(QStringLiteral("Confirm"), QStringLiteral("Confirm"),
                          QStringLiteral("Are you sure you want to exit?"),
                          TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                          2) == TZOLTMessageBoxResult::frYes;
}

void TfrmMain::changeEvent(QEvent *Event) {
    TfrmZOLTMain::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange) {
        const auto *Change = static_cast<QWindowStateChangeEvent *>(Event);
        // Only the step from minimized to not minimized counts; maximizing a normal window does
        // not raise it again.
        if ((Change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
            raise();
            activateWindow();
        }
    }
}

void TfrmMain::RefreshChatMini() {
    // A refresh can come before the first show has created the widget. FirstShow calls this again
    // right after creating it, so the state is caught up there.
    if (!FChatMini)
        return;
    TZOLTGlobals *G = ZOLTGlobals();
    if (G && G->Login && G->Login->LoggedIn()) {
        // The widget's own state is compared first, so it hears of a login or logout once and not
        // at every refresh.
        if (!FChatMini->IsLoggedIn())
            FChatMini->LoggedIn();
    } else if (FChatMini->IsLoggedIn()) {
        FChatMini->LoggedOut();
    }
}

// Null until the first show.
TfrmChatMini *TfrmMain::ChatMini() const {
    return FChatMini;
}
