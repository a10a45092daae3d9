/*
 * Builds the application's main window and refills its navigator, toolbars and docked panels when
 * the login changes. FirstShow registers for the login's callbacks and creates the server event
 * handler; a LoginChanged message then leads to RefreshLoginState, which strips the window down or
 * fills it from the plug-in lists and the stored settings. BeforeLogout saves those settings and
 * closes the child windows while the session still lives. An application-wide event filter feeds
 * the keyboard wedge and resets the idle count, and a timer raises that count until LockApp covers
 * the window. FDockItemStates is the thread between sessions: toolbar clicks write it, the
 * settings store it and RestoreDockItems replays it.
 */
#include "uZOLTMain.h"
#include "uMainItems.h"

#include "uNotificationsCache.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissions.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTPlugInItemLink.h"
#include "uZOLTPlugInManagerTBX.h"
#include "ZOLT.Notifications.Cache.h"
#include "ZOLT.Notifications.Viewer.h"

#include "ZOLT.Keyboard.Intercept.h"
#include "uZOLTAppMessages.h"

#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString DockItemStatesName = QStringLiteral("DockItemStates");
const QString QuickNavName = QStringLiteral("QuickNav");
// In pixels: the least height of the navigator above the left dock site and the least width of the
// right dock site.
constexpr int SplitterMinSize = 100;
// Navigator images must have exactly this size. pgeMainChange reports any other size in a message
// box and leaves the link without an icon.
constexpr QSize NavImageSize(44, 41);

// The navigator is narrow and a tool button does not wrap: its caption is broken between words
// to the width. A word longer than the width stays whole.
QString WrapToWidth(const QString &Text, const QFontMetrics &Metrics, int Width) {
    // Greedy filling: a word joins the last line while the two still fit together. If "Sales
    // Order" fits but "Sales Order Entry" does not, the result is "Sales Order" and "Entry" on two
    // lines. Repeated spaces collapse, and an empty text gives an empty string.
    QStringList Lines;
    for (const QString &Word : Text.split(u' ', Qt::SkipEmptyParts)) {
        if (!Lines.isEmpty() && Metrics.horizontalAdvance(Lines.last() + u' ' + Word) <= Width)
            Lines.last() += u' ' + Word;
        else
            Lines << Word;
    }
    return Lines.join(u'\n');
}

// A QPointer goes null by itself when the window is destroyed, so Instance returns null afterwards
// and not a dangling pointer. With more than one window the last one constructed is returned.
QPointer<TfrmZOLTMain> &TheInstance() {
    static QPointer<TfrmZOLTMain> Main;
    return Main;
}

// A local static, so the hook can be set before any main window exists and whatever the order in
// which other statics are initialised.
TfrmZOLTMain::TNavSearchHook &NavSearchHook() {
    static TfrmZOLTMain::TNavSearchHook Hook;
    return Hook;
}

// Throws instead of returning null, so callers use the result without a check.
TZOLTPlugInManager *PlugInManager() {
    TZOLTGlobals *G = ZOLTGlobals();
    if (!G || !G->PlugInManager)
        throw Exception(QStringLiteral("TfrmZOLTMain: there is no plug-in manager"));
    return G->PlugInManager.get();
}

// May be null, during start-up or shutdown for instance, so callers must test it before use.
TZOLTLogin *Login() {
    TZOLTGlobals *G = ZOLTGlobals();
    return G ? G->Login.get() : nullptr;
}

bool LoggedIn() {
    TZOLTLogin *L = Login();
    return L && L->LoggedIn();
}

// An empty key needs no right; the view right is checked silently. An item whose key no
// loaded unit registers (its module is not there) is hidden, not an error for every user. The
// plug-ins' keys are on the login's list only, the framework's on the master list as well.
bool MayView(const QString &Permission) {
    // The order matters: no key means visible, an unregistered key means hidden with a warning in
    // the log, and only a registered key is put to the permission check. Without a permissions
    // object the item is hidden too.
    if (Permission.isEmpty())
        return true;
    TZOLTLogin *L = Login();
    TZOLTPermissions *Known = L ? L->Permissions() : nullptr;
    if (!ZOLTPermissionsMasterList()->LookUp(Permission) && !(Known && Known->LookUp(Permission))) {
        CodeSite().SendWarning(
            QStringLiteral("Item hidden: no permission registered as \"%1\"").arg(Permission));
        return false;
    }
    TInterfacePtr<IZOLTPermissions> Perms = ZOLTPermissions();
    return Perms && Perms->GetPermission(Permission, TZOLTPermissionFlag::perView, true);
}

} // namespace

// Gives code outside this unit the same test that the navigator and the toolbars use, as MayView
// is private to the unnamed namespace.
bool MainMayView(const QString &Permission) {
    return MayView(Permission);
}

// -- small classes

TZOLTMainToolbarGroup::~TZOLTMainToolbarGroup() = default;

TZOLTMainDockSite::TZOLTMainDockSite(QWidget *ADockSiteCtrl)
    : DockSiteCtrl(ADockSiteCtrl) {}

TZOLTMainDockSite::~TZOLTMainDockSite() = default;

// The linked controls follow the site, so whatever is registered in LinkedControlList appears and
// disappears together with it.
void TZOLTMainDockSite::SetSiteVisible(bool Value) {
    DockSiteCtrl->setVisible(Value);
    for (QWidget *W : LinkedControlList)
        W->setVisible(Value);
}

TZOLTMainDockSiteLeft::TZOLTMainDockSiteLeft(QWidget *ADockSiteCtrl, QSplitter *ASplitter)
    : TZOLTMainDockSite(ADockSiteCtrl)
    , Splitter(ASplitter) {}

// Entry 1 is the dock site, as the navigator is added to the splitter first. A splitter reports 0
// for a hidden pane; the widget's own height is returned then, so that saving with the site hidden
// does not store 0.
int TZOLTMainDockSiteLeft::SiteHeight() const {
    const QList<int> Sizes = Splitter->sizes();
    return Sizes.size() > 1 && Sizes.at(1) > 0 ? Sizes.at(1) : DockSiteCtrl->height();
}

void TZOLTMainDockSiteLeft::SetSiteHeight(int Value) {
    // Total is at least 200, which keeps the clamp's upper bound above its lower one. In a
    // splitter 500 high, a Value of 450 is cut to 400 and the panes become 100 and 400.
    const int Total = std::max(Splitter->height(), 2 * SplitterMinSize);
    const int Height = std::clamp(Value, 0, Total - SplitterMinSize);
    Splitter->setSizes({Total - Height, Height});
}

TZOLTMainDockSiteRight::TZOLTMainDockSiteRight(QWidget *ADockSiteCtrl, QSplitter *ASplitter)
    : TZOLTMainDockSite(ADockSiteCtrl)
    , Splitter(ASplitter) {}

// Works like SiteHeight of the left site: entry 1 is the dock pane, because the MDI area is added
// first, and a hidden pane falls back to the widget's width.
int TZOLTMainDockSiteRight::SiteWidth() const {
    const QList<int> Sizes = Splitter->sizes();
    return Sizes.size() > 1 && Sizes.at(1) > 0 ? Sizes.at(1) : DockSiteCtrl->width();
}

void TZOLTMainDockSiteRight::SetSiteWidth(int Value) {
    // The lower limit of 200 matters because std::clamp is undefined when its low bound exceeds
    // the high one. In a splitter 1000 wide, a Value of 50 becomes 100 and gives panes of 900 and
    // 100; 1200 becomes 1000 and leaves the MDI area 0.
    const int Total = std::max(Splitter->width(), 2 * SplitterMinSize);
    const int Width = std::clamp(Value, SplitterMinSize, Total);
    Splitter->setSizes({std::max(0, Total - Width), Width});
}

TZOLTMainDockItem::~TZOLTMainDockItem() = default;

// -- TZOLTGeneralEventHandler

TZOLTGeneralEventHandler::~TZOLTGeneralEventHandler() = default;

void TZOLTGeneralEventHandler::NeedEventIDs(QStringList &List) {
    List << QStringLiteral("ZOLTGeneralServerEvt") << QStringLiteral("ZOLTGeneralUserEvt");
}

// Written to the log only; the user first hears of a shutdown through ServerShutdownInitiated.
void TZOLTGeneralEventHandler::ServerShutdownWarning(std::int32_t MinutesUntil) {
    CodeSite().Send(QStringLiteral("ServerShutdownWarning"), int(MinutesUntil));
}

// FMain is cleared by the window's destructor, so this handler and the ones below must test it.
// The logout itself starts from a timer and so does not run inside this event call.
void TZOLTGeneralEventHandler::ServerShutdownNow() {
    if (FMain)
        FMain->StartForcedLogout(QStringLiteral("The Kelvaro Server has been shutdown and you have "
                                                "automatically been logged out."));
}

void TZOLTGeneralEventHandler::ServerShutdownCanceled() {
    if (FMain)
        FMain->ServerShutdownCanceled();
}

void TZOLTGeneralEventHandler::ServerShutdownInitiated() {
    if (FMain)
        FMain->ServerShutdownInitiated();
}

void TZOLTGeneralEventHandler::BroadcastMessage(const QString &Msg) {
    if (FMain)
        FMain->ServerBroadcastMessage(Msg);
}

void TZOLTGeneralEventHandler::ForceLogout() {
    if (FMain)
        FMain->StartForcedLogout(
            QStringLiteral("You have been force logged out by an administrator."));
}

// -- TfrmZOLTMain
KV_DEFINE_CLASS(TfrmZOLTMain, TfrmZOLTDBForm)

TfrmZOLTMain::TfrmZOLTMain(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FWedge(std::make_unique<TZOLTKeyboardWedgeFilter>()) {
    SetName(QStringLiteral("frmZOLTMain"));
    // Must come before the dock sites are made, as they are handed panels and splitters that
    // BuildControls creates.
    BuildControls();
    // Unsorted, the list keeps the order in which panels were opened, and RestoreDockItems opens
    // them again in that order.
    FDockItemStates.SetSorted(false);
    FDockSiteLeft = std::make_unique<TZOLTMainDockSiteLeft>(pnlLeftDockSite, splLeft);
    FDockSiteRight = std::make_unique<TZOLTMainDockSiteRight>(pnlRightDockSite, splRight);
    FWedge->OnCommand = [](const QString &Data) { ZOLTKeyboardIntercept().HaveData(Data); };
    // Installed on the application and not on this window, so it sees input to every widget,
    // including other top-level windows. The destructor removes it again.
    qApp->installEventFilter(this);
    TheInstance() = this;
}

TfrmZOLTMain::~TfrmZOLTMain() {
    // Tells HandMessageEx to ignore a LoginChanged message from here on, as a refresh would
    // rebuild controls that are being taken down.
    FDestroying = true;
    if (qApp)
        qApp->removeEventFilter(this);
    if (FCallbackRegistered && Login())
        Login()->RemoveCallback(this);
    if (FGenEvts) {
        // Cut the link before letting go of the handler, so that an event reaching it later finds
        // no window instead of a destroyed one.
        FGenEvts->FMain = nullptr;
        FGenEvts->Free();
        FGenEvts = nullptr;
    }
    // The docked panels go before the toolbars, because their UpdateUI callbacks hold pointers to
    // the toolbar actions.
    DropDockItems();
    FPIQkNavLink.reset();
    ClearToolbarGroups();
}

TfrmZOLTMain *TfrmZOLTMain::Instance() {
    return TheInstance();
}

void TfrmZOLTMain::SetNavSearchHook(TNavSearchHook Hook) {
    NavSearchHook() = std::move(Hook);
}

// Runs once, from the constructor, and needs no login. The parts that depend on one, such as the
// side panel and the two fixed toolbars, start hidden until RefreshLoginState shows them.
void TfrmZOLTMain::BuildControls() {
    SetCaption(QStringLiteral("Kelvaro"));
    setMinimumSize(640, 480);
    SetFormStyle(TFormStyle::fsMDIForm);
    QMdiArea *Area = ClientHandle();
    Area->setObjectName(QStringLiteral("mdiClient"));

    auto *Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    Outer->setSpacing(0);

    dckMain = new QWidget(this);
    dckMain->setObjectName(QStringLiteral("dckMain"));
    auto *DockLayout = new QHBoxLayout(dckMain);
    DockLayout->setContentsMargins(0, 0, 0, 0);
    DockLayout->setSpacing(2);
    // The stretch stays last in the row and pushes the toolbars to the left; PlaceToolbars inserts
    // them from position 0, ahead of it.
    DockLayout->addStretch(1);
    Outer->addWidget(dckMain);

    tbrShortcuts = new QToolBar(QStringLiteral("Shortcuts"), dckMain);
    tbrShortcuts->setObjectName(QStringLiteral("tbrShortcuts"));
    tbrShortcuts->setFloatable(false);
    tbrShortcuts->setMovable(false);
    subShortcuts = new QToolButton(tbrShortcuts);
    subShortcuts->setObjectName(QStringLiteral("subShortcuts"));
    subShortcuts->setText(QStringLiteral("QuickNav"));
    subShortcuts->setPopupMode(QToolButton::InstantPopup);
    mnuShortcuts = new QMenu(subShortcuts);
    subShortcuts->setMenu(mnuShortcuts);
    tbrShortcuts->addWidget(subShortcuts);
    tbrShortcuts->hide();

    tbrNotifications = new QToolBar(QStringLiteral("Notifications"), dckMain);
    tbrNotifications->setObjectName(QStringLiteral("tbrNotifications"));
    tbrNotifications->setFloatable(false);
    tbrNotifications->setMovable(false);
    QFont Bold = tbrNotifications->font();
    Bold.setBold(true);
    itmNotificationsInformation = tbrNotifications->addAction(QString());
    itmNotificationsInformation->setObjectName(QStringLiteral("itmNotificationsInformation"));
    itmNotificationsInformation->setToolTip(QStringLiteral("Notifications: Informational"));
    itmNotificationsInformation->setFont(Bold);
    itmNotificationsNeedsAttention = tbrNotifications->addAction(QString());
    itmNotificationsNeedsAttention->setObjectName(QStringLiteral("itmNotificationsNeedsAttention"));
    itmNotificationsNeedsAttention->setToolTip(QStringLiteral("Needs Attention"));
    itmNotificationsNeedsAttention->setFont(Bold);
    connect(itmNotificationsInformation, &QAction::triggered, this, [this] {
        Guarded(
            [&] { ShowNotifications(TZOLTNotificationType::ntInfo, itmNotificationsInformation); });
    });
    connect(itmNotificationsNeedsAttention, &QAction::triggered, this, [this] {
        Guarded([&] {
            ShowNotifications(TZOLTNotificationType::ntNeedsAttention,
                              itmNotificationsNeedsAttention);
        });
    });
    tbrNotifications->hide();

    auto *Middle = new QWidget(this);
    auto *MiddleLayout = new QHBoxLayout(Middle);
    MiddleLayout->setContentsMargins(0, 0, 0, 0);
    MiddleLayout->setSpacing(0);
    Outer->addWidget(Middle, 1);

    pnlSide = new QWidget(Middle);
    pnlSide->setObjectName(QStringLiteral("pnlSide"));
    pnlSide->setFixedWidth(137);
    auto *SideLayout = new QVBoxLayout(pnlSide);
    SideLayout->setContentsMargins(0, 0, 0, 0);
    splLeft = new QSplitter(Qt::Vertical, pnlSide);
    splLeft->setObjectName(QStringLiteral("splLeft"));
    splLeft->setChildrenCollapsible(false);
    SideLayout->addWidget(splLeft);

    pnlNavBar = new QWidget(splLeft);
    pnlNavBar->setObjectName(QStringLiteral("pnlNavBar"));
    pnlNavBar->setMinimumHeight(SplitterMinSize);
    auto *NavLayout = new QVBoxLayout(pnlNavBar);
    NavLayout->setContentsMargins(0, 0, 0, 0);
    NavLayout->setSpacing(0);
    lblNavBar = new QLabel(QStringLiteral("  NavBar"), pnlNavBar);
    lblNavBar->setObjectName(QStringLiteral("lblNavBar"));
    NavLayout->addWidget(lblNavBar);
    PlugInSearchFrame = new QWidget(pnlNavBar);
    PlugInSearchFrame->setObjectName(QStringLiteral("PlugInSearchFrame"));
    // A layout built with a widget as its parent installs itself on that widget, so no variable is
    // needed. The frame stays empty unless a navigator search hook fills it.
    new QVBoxLayout(PlugInSearchFrame);
    PlugInSearchFrame->layout()->setContentsMargins(0, 0, 0, 0);
    NavLayout->addWidget(PlugInSearchFrame);
    auto *NavBody = new QHBoxLayout;
    NavBody->setContentsMargins(0, 0, 0, 0);
    NavBody->setSpacing(0);
    pgeMain = new QTabBar(pnlNavBar);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    pgeMain->setShape(QTabBar::RoundedWest);
    NavBody->addWidget(pgeMain, 0, Qt::AlignTop);
    navMain = new QScrollArea(pnlNavBar);
    navMain->setObjectName(QStringLiteral("navMain"));
    navMain->setWidgetResizable(true);
    navMain->setFrameShape(QFrame::NoFrame);
    navMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navMain->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                          "{ background: white; }"));
    FNavContents = new QWidget;
    FNavLayout = new QVBoxLayout(FNavContents);
    FNavLayout->setContentsMargins(2, 2, 2, 2);
    // This stretch keeps the links at the top. It is also the one item ClearNavigator leaves in
    // place, and pgeMainChange inserts its rows before it.
    FNavLayout->addStretch(1);
    navMain->setWidget(FNavContents);
    NavBody->addWidget(navMain, 1);
    NavLayout->addLayout(NavBody, 1);
    // currentChanged also fires when tabs are added or removed by code, which is why
    // RefreshLoginState blocks the signals while it rebuilds the tabs.
    connect(pgeMain, &QTabBar::currentChanged, this, [this] { Guarded([&] { pgeMainChange(); }); });

    // Being created with the splitter as parent makes it the second pane, after pnlNavBar.
    // TZOLTMainDockSiteLeft relies on that order when it reads and sets index 1.
    pnlLeftDockSite = new QWidget(splLeft);
    pnlLeftDockSite->setObjectName(QStringLiteral("pnlLeftDockSite"));
    new QVBoxLayout(pnlLeftDockSite);
    pnlLeftDockSite->layout()->setContentsMargins(0, 0, 0, 0);
    pnlLeftDockSite->hide();
    pnlSide->hide();
    MiddleLayout->addWidget(pnlSide);

    splRight = new QSplitter(Qt::Horizontal, Middle);
    splRight->setObjectName(QStringLiteral("splRight"));
    splRight->setChildrenCollapsible(false);
    // The MDI area goes in first so that the right dock site is pane 1, the index
    // TZOLTMainDockSiteRight uses.
    splRight->addWidget(Area);
    pnlRightDockSite = new QWidget(splRight);
    pnlRightDockSite->setObjectName(QStringLiteral("pnlRightDockSite"));
    pnlRightDockSite->setMinimumWidth(SplitterMinSize);
    new QVBoxLayout(pnlRightDockSite);
    pnlRightDockSite->layout()->setContentsMargins(0, 0, 0, 0);
    pnlRightDockSite->hide();
    // Only the MDI area has a stretch factor, so it takes up the change when the window is resized
    // and the dock site keeps its width.
    splRight->setStretchFactor(0, 1);
    MiddleLayout->addWidget(splRight, 1);

    sbrMain = new QStatusBar(this);
    sbrMain->setObjectName(QStringLiteral("sbrMain"));
    sbrMain->setSizeGripEnabled(false);
    pnlUser = new QLabel(sbrMain);
    pnlUser->setObjectName(QStringLiteral("pnlUser"));
    pnlUser->setMinimumWidth(100);
    pnlUser->setMaximumWidth(150);
    pnlLocation = new QLabel(sbrMain);
    pnlLocation->setObjectName(QStringLiteral("pnlLocation"));
    pnlChatMini = new QWidget(sbrMain);
    pnlChatMini->setObjectName(QStringLiteral("pnlChatMini"));
    pnlChatMini->setFixedWidth(110);
    new QHBoxLayout(pnlChatMini);
    pnlChatMini->layout()->setContentsMargins(0, 0, 0, 0);
    pnlVersion = new QPushButton(sbrMain);
    pnlVersion->setObjectName(QStringLiteral("pnlVersion"));
    pnlVersion->setFlat(true);
    pnlVersion->setFixedWidth(105);
    sbrMain->addWidget(pnlUser);
    sbrMain->addWidget(pnlLocation, 1);
    sbrMain->addWidget(pnlChatMini);
    sbrMain->addWidget(pnlVersion);
    Outer->addWidget(sbrMain);

    // Not in the layout: it is laid over everything when the window locks.
    pnlLock = new QWidget(this);
    pnlLock->setObjectName(QStringLiteral("pnlLock"));
    pnlLock->setAutoFillBackground(true);
    auto *LockLayout = new QVBoxLayout(pnlLock);
    LockLayout->addStretch(1);
    lblLockedBy = new QLabel(pnlLock);
    lblLockedBy->setObjectName(QStringLiteral("lblLockedBy"));
    lblLockedBy->setAlignment(Qt::AlignCenter);
    LockLayout->addWidget(lblLockedBy);
    bbnUnlock = new QPushButton(QStringLiteral("Unlock"), pnlLock);
    bbnUnlock->setObjectName(QStringLiteral("bbnUnlock"));
    LockLayout->addWidget(bbnUnlock, 0, Qt::AlignHCenter);
    LockLayout->addStretch(1);
    connect(bbnUnlock, &QPushButton::clicked, this, [this] { Guarded([&] { bbnUnlockClick(); }); });
    pnlLock->hide();

    // A child of the MDI area outside any layout; BeginStatus centres it each time it is shown.
    pnlStatus = new QLabel(Area);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setAlignment(Qt::AlignCenter);
    pnlStatus->setFrameShape(QFrame::Panel);
    pnlStatus->setAutoFillBackground(true);
    pnlStatus->resize(300, 40);
    pnlStatus->hide();

    ForceLogoutTimer = new QTimer(this);
    ForceLogoutTimer->setObjectName(QStringLiteral("ForceLogoutTimer"));
    // The pause between a forced logout being asked for and being carried out. The timer repeats,
    // so its handler has to stop it.
    ForceLogoutTimer->setInterval(500);
    connect(ForceLogoutTimer, &QTimer::timeout, this,
            [this] { Guarded([&] { ForceLogoutTimerTimer(); }); });
    AutoLockTimer = new QTimer(this);
    AutoLockTimer->setObjectName(QStringLiteral("AutoLockTimer"));
    // One idle tick lasts 15 seconds, which is also how far past the user's limit the automatic
    // lock can come.
    AutoLockTimer->setInterval(15000);
    connect(AutoLockTimer, &QTimer::timeout, this,
            [this] { Guarded([&] { AutoLockTimerTimer(); }); });

    iltPlugInNavbar = new TImageList(this);
    iltPlugInNavbar->SetSize(NavImageSize.width(), NavImageSize.height());
    iltPlugInToolbar = new TImageList(this);
    iltPlugInToolbar->SetSize(16, 16);
    iltPlugInQkNav = new TImageList(this);
    iltPlugInQkNav->SetSize(16, 16);
}

// -- virtual operations

TZOLTDataList *TfrmZOLTMain::NeedSettings() {
    // With no settings list, LoadSettings and SaveSettings do nothing and the default sizes stay.
    // A derived window returns its list here.
    return nullptr;
}

void TfrmZOLTMain::AfterLoadSettings() {}

void TfrmZOLTMain::BeforeSaveSettings() {}

TZOLTMainDockSite *TfrmZOLTMain::NeedDockSite(TZOLTPlugInItem *, TZOLTMainDockSite *Suggested) {
    // An item without a remembered site goes to the right-hand one. An override may choose
    // otherwise, but the caller uses the result without a null check.
    return Suggested ? Suggested : FDockSiteRight.get();
}

void TfrmZOLTMain::CloseAllWindows() {
    // Runs from the last child to the first, so that a child leaving the list on closing does not
    // shift those still to be visited.
    for (int I = MDIChildCount() - 1; I >= 0; --I) {
        QPointer<TForm> Child = MDIChildren(I);
        if (Child)
            Child->Close();
    }
}

void TfrmZOLTMain::ToolbarItemCreated(QAction *, TZOLTPlugInItem *) {}

void TfrmZOLTMain::RefreshLoginState() {
    // Tablet mode does not outlast a login change; it is switched off on login as well as on
    // logout.
    if (TZOLTGlobals *G = ZOLTGlobals())
        G->TabletMode = false;
    if (!LoggedIn()) {
        if (TZOLTEventDirector *Director = ZOLTEventDirector(); Director && Director->Active())
            Guarded([&] { Director->SetActive(false); });
        pnlSide->hide();
        tbrShortcuts->hide();
        tbrNotifications->hide();
        // The quick navigation link and the docked panels belong to the user who has left.
        // FDockItemStates is not touched here; LoadSettings clears it when a settings list is
        // there to refill it.
        FPIQkNavLink.reset();
        DropDockItems();
        UpdateDockSiteVisibility();
        AutoLockTimer->stop();
        LoadToolbarsFromPlugInList(QString::fromLatin1(ZOLTPlugInItemTypes::LoggedOutToolbarLinks));
        return;
    }

    // The navigator: one tab per top-level group.
    pnlSide->show();
    // Replaced on each login, so the groups and items taken from the previous helper must not be
    // used after this point. ClearNavigator below removes the links that were built from them.
    FHelperNav = std::make_unique<TZOLTPlugInConsumerHelper>(
        QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator), QString());
    if (NavSearchHook())
        NavSearchHook()(PlugInSearchFrame, *FHelperNav);
    {
        // Without the blocker each removed or added tab could call pgeMainChange while the two
        // dictionaries are still incomplete. It is called once, by hand, after the block.
        const QSignalBlocker Block(pgeMain);
        while (pgeMain->count() > 0)
            pgeMain->removeTab(0);
        FTabDict.clear();
        FTabDictRev.clear();
        ClearNavigator();
        const TZOLTPlugInGroupList &Groups = FHelperNav->Groups();
        for (int I = 0; I < Groups.Count(); ++I) {
            TZOLTPlugInGroup *Group = Groups.Items(I);
            // A group index that comes up again gets no second tab. Groups A, B, A give tab 0 for
            // A and tab 1 for B, and the two dictionaries map one to the other in both directions.
            if (FTabDict.contains(Group->GroupIndex))
                continue;
            const int Tab = pgeMain->addTab(Group->GroupTitle);
            FTabDict.insert(Group->GroupIndex, Tab);
            FTabDictRev.insert(Tab, Group->GroupIndex);
        }
        pgeMain->setCurrentIndex(pgeMain->count() > 0 ? 0 : -1);
    }
    // The toolbars must be in place before RestoreDockItems below, which finds the remembered
    // items by their toolbar actions.
    LoadToolbarsFromPlugInList(QString::fromLatin1(ZOLTPlugInItemTypes::MainMenuToolbar));
    pgeMainChange();

    // Reads the stored values first; the quick navigation list and the dock sizes below are taken
    // from them.
    LoadSettings();

    TZOLTDataList *Settings = NeedSettings();
    const QString QuickNav = Settings && Settings->LookUp(QuickNavName)
                                 ? Settings->LookUp(QuickNavName)->AsString()
                                 : QString();
    iltPlugInQkNav->Clear();
    FPIQkNavLink = NeedItemLinkClass(QuickNav, iltPlugInQkNav);
    tbrShortcuts->show();
    tbrNotifications->show();
    PlaceToolbars();

    if (Settings) {
        // These names, "pnlLeftDockSiteHeight" and "pnlRightDockSiteWidth", are built the same way
        // in SaveSettings. Renaming a panel object therefore loses the stored size.
        const QString Left = pnlLeftDockSite->objectName() + QStringLiteral("Height");
        const QString Right = pnlRightDockSite->objectName() + QStringLiteral("Width");
        // Leaves the navigator its 100 pixels: a stored height of 550 in a side panel 600 high
        // becomes 500. It guards against sizes saved on a larger window.
        if (TZOLTDataListItem *I = Settings->LookUp(Left))
            FDockSiteLeft->SetSiteHeight(
                std::min(I->AsInteger(), pnlSide->height() - SplitterMinSize));
        if (TZOLTDataListItem *I = Settings->LookUp(Right))
            FDockSiteRight->SetSiteWidth(std::max(I->AsInteger(), SplitterMinSize));
    }
    // Comes before the panels are restored, so a derived window can still act on the loaded
    // settings first.
    AfterLoadSettings();
    RestoreDockItems();
    UpdateDockSiteVisibility();

    RefreshAutoLockInterval();

    // Events are switched on last, so that the first one to arrive meets a window that is fully
    // set up.
    if (TZOLTEventDirector *Director = ZOLTEventDirector(); Director && !Director->Active())
        Director->SetActive(true);
}

void TfrmZOLTMain::RefreshAutoLockInterval() {
    const TZOLTDataListItem *Minutes = UserSetting(QStringLiteral("AutoLogoffInterval"));
    // The setting is in minutes and the limit in milliseconds: 10 gives 600000. A missing setting,
    // a setting of 0 or no login gives 0, which turns the automatic lock off.
    FAutoLockInterval = LoggedIn() && Minutes ? Minutes->AsInteger() * 60000 : 0;
    AutoLockCount = 0;
    if (FAutoLockInterval != 0 && LoggedIn())
        AutoLockTimer->start();
    else
        AutoLockTimer->stop();
}

void TfrmZOLTMain::SetAutoLockTimerInterval(int Milliseconds) {
    // Changes how often idle time is checked, not how much of it is allowed; that limit is
    // FAutoLockInterval.
    AutoLockTimer->setInterval(Milliseconds);
}

void TfrmZOLTMain::AutoLockTimerTimer() {
    if (FLocked)
        return;
    // Idle time is counted in ticks, and input sets the count back to 0. With 15000 ms ticks and a
    // limit of 60000, four ticks make exactly 60000, which is not more than the limit; the fifth
    // makes 75000 and locks.
    ++AutoLockCount;
    // When FAutoLockTickIdleTime is set, a tick counts as that much idle time whatever its real
    // length. The 64-bit type keeps the product below from overflowing an int.
    const qint64 Step =
        FAutoLockTickIdleTime > 0 ? FAutoLockTickIdleTime : AutoLockTimer->interval();
    if (FAutoLockInterval > 0 && Step * AutoLockCount > FAutoLockInterval)
        LockApp();
}

TZOLTDataListItem *TfrmZOLTMain::UserSetting(const QString &Name) const {
    TZOLTLogin *L = Login();
    if (!L)
        return nullptr;
    // The lists are searched in their own order and the first one holding the name wins, so a
    // value in an earlier list hides the same name in a later one.
    TZOLTDataListList &Lists = L->ConfigList();
    for (int I = 0; I < Lists.Count(); ++I)
        if (TZOLTDataListItem *Item = Lists.Items(I)->LookUp(Name))
            return Item;
    return nullptr;
}

void TfrmZOLTMain::ClearNavigator() {
    // deleteLater and not delete, because the rebuild may be running inside a click on one of
    // these very buttons. The links are also met in the layout loop below; a second deleteLater on
    // the same object does no harm.
    for (QToolButton *Link : FNavLinks)
        Link->deleteLater();
    FNavLinks.clear();
    // Stops at one item so that the stretch at the end survives.
    while (FNavLayout->count() > 1) {
        QLayoutItem *Item = FNavLayout->takeAt(0);
        if (QWidget *W = Item->widget())
            W->deleteLater();
        // takeAt hands the layout item over to the caller. Deleting it does not delete its widget,
        // which is why the widget is dealt with separately.
        delete Item;
    }
    FNavGroups.clear();
    iltPlugInNavbar->Clear();
}

void TfrmZOLTMain::pgeMainChange() {
    if (!FHelperNav)
        return;
    // With no tabs the index is -1, and the method returns before the navigator is cleared.
    const int Tab = pgeMain->currentIndex();
    if (Tab < 0 || !FTabDictRev.contains(Tab))
        return;
    ClearNavigator();
    TZOLTPlugInGroup *Group = FHelperNav->FindGroupByPlugInIndex(FTabDictRev.value(Tab));
    if (!Group)
        return;
    QList<TZOLTPlugInGroup *> NavGroups;
    for (int I = 0; I < Group->SubGroups.Count(); ++I)
        NavGroups << Group->SubGroups.Items(I);
    // A group without subgroups is shown as a single section of its own, so items placed directly
    // in a top-level group still appear.
    if (NavGroups.isEmpty())
        NavGroups << Group;
    // One section needs no heading, as the tab already names it.
    const bool ShowCaptions = NavGroups.count() > 1;
    int Row = 0;
    for (TZOLTPlugInGroup *NavGroup : NavGroups) {
        FNavGroups << NavGroup->GroupIndex;
        if (ShowCaptions) {
            auto *Caption = new QLabel(NavGroup->GroupTitle, FNavContents);
            QFont F = Caption->font();
            F.setBold(true);
            Caption->setFont(F);
            FNavLayout->insertWidget(Row++, Caption);
        }
        const TZOLTPlugInItemList &Items = FHelperNav->Items();
        for (int I = 0; I < Items.Count(); ++I) {
            TZOLTPlugInItem *Item = Items.Items(I);
            // An item is compared with the section's own group index, so items placed directly in
            // a group that also has subgroups get no link here.
            if (Item->GroupIndex != NavGroup->GroupIndex || !MayView(Item->Permission))
                continue;
            auto *Link = new QToolButton(FNavContents);
            Link->setObjectName(QStringLiteral("nav") + Item->Index);
            // The caption is broken to fit the narrow panel, while the tooltip keeps the title in
            // one piece.
            Link->setText(WrapToWidth(Item->Title, Link->fontMetrics(), NavCaptionWidth()));
            Link->setToolTip(Item->Title);
            Link->setAutoRaise(true);
            Link->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            Link->setIconSize(NavImageSize);
            Link->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            if (Item->Bitmap && !Item->Bitmap->isNull()) {
                if (Item->Bitmap->size() == NavImageSize) {
                    const int Index = ZOLTAddPlugInItemImage(*iltPlugInNavbar, *Item->Bitmap);
                    if (Index >= 0)
                        Link->setIcon(iltPlugInNavbar->GetIcon(Index));
                } else {
                    MainMessageBox(QStringLiteral("Information"), QStringLiteral("Information"),
                                   QStringLiteral("Image for item %1 wrong dim: %2x%3")
                                       .arg(Item->Title)
                                       .arg(Item->Bitmap->width())
                                       .arg(Item->Bitmap->height()),
                                   TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk,
                                   1);
                }
            }
            // The click handler keeps copies of the strings and not the item pointer, so it does
            // not depend on the helper's item staying alive.
            const QString TypeID = Item->ItemTypeID, Index = Item->Index,
                          File = Item->PlugInFileName;
            connect(Link, &QToolButton::clicked, this, [TypeID, Index, File] {
                Guarded([&] { PlugInManager()->ExecuteItem(TypeID, Index, QString(), File); });
            });
            FNavLayout->insertWidget(Row++, Link);
            FNavLinks << Link;
        }
    }
}

int TfrmZOLTMain::NavCaptionWidth() const {
    // What the tab strip, the margins and the button's own frame leave of the side panel.
    const int Margins = FNavLayout->contentsMargins().left() +
                        FNavLayout->contentsMargins().right() +
                        navMain->verticalScrollBar()->sizeHint().width() + 8;
    // Never narrower than the icon. With a panel of 137, a tab strip of 25, layout margins of 2
    // and 2 and a scroll bar of 16, Margins is 28 and 84 pixels are left for the text.
    return std::max(NavImageSize.width(), pnlSide->width() - pgeMain->sizeHint().width() - Margins);
}

QList<QToolButton *> TfrmZOLTMain::NavigatorLinks() const {
    return FNavLinks;
}

// The pointers are good only until the next LoadToolbarsFromPlugInList, which deletes these
// toolbars and builds new ones.
QList<QToolBar *> TfrmZOLTMain::PlugInToolbars() const {
    QList<QToolBar *> Result;
    for (const auto &G : FToolbarGrps)
        Result << G->Toolbar;
    return Result;
}

void TfrmZOLTMain::ClearToolbarGroups() {
    // Deletion waits for the event loop, because a reload can be set off by an action on one of
    // these toolbars. Their buttons and menus are children and go with them.
    for (auto &G : FToolbarGrps)
        if (G->Toolbar)
            G->Toolbar->deleteLater();
    FToolbarGrps.clear();
}

TZOLTMainToolbarGroup *TfrmZOLTMain::FindToolbarGroup(const QString &GroupIndex) const {
    for (const auto &G : FToolbarGrps)
        if (G->GroupIndex == GroupIndex)
            return G.get();
    return nullptr;
}

// Replaces all plug-in toolbars by those of one item type. A first pass turns groups into toolbars
// and their subgroups into drop-down menus; a second puts each permitted item on the toolbar or
// the menu that carries its group index.
void TfrmZOLTMain::LoadToolbarsFromPlugInList(const QString &ItemTypeID) {
    FPITBGrps.Clear();
    FPITBItems.Clear();
    PlugInManager()->LoadItems(ItemTypeID, FPITBGrps, FPITBItems);
    ClearToolbarGroups();
    iltPlugInToolbar->Clear();

    QList<QToolBar *> Updating;
    for (int I = 0; I < FPITBGrps.Count(); ++I) {
        TZOLTPlugInGroup *Group = FPITBGrps.Items(I);
        // Groups with the same index share one toolbar: the second adds its subgroups to the
        // toolbar made for the first, whose title stays.
        TZOLTMainToolbarGroup *TB = FindToolbarGroup(Group->GroupIndex);
        if (!TB) {
            auto New = std::make_unique<TZOLTMainToolbarGroup>();
            New->GroupIndex = Group->GroupIndex;
            New->Toolbar = new QToolBar(Group->GroupTitle, dckMain);
            New->Toolbar->setObjectName(QStringLiteral("tbr") + Group->GroupIndex);
            New->Toolbar->setFloatable(false);
            New->Toolbar->setMovable(false);
            New->Toolbar->setIconSize(QSize(16, 16));
            // Painting is held back until the toolbar is filled; the loop over Updating at the end
            // switches it on again.
            New->Toolbar->setUpdatesEnabled(false);
            Updating << New->Toolbar;
            TB = New.get();
            FToolbarGrps.push_back(std::move(New));
        }
        for (int S = 0; S < Group->SubGroups.Count(); ++S) {
            TZOLTPlugInGroup *Sub = Group->SubGroups.Items(S);
            auto *Button = new QToolButton(TB->Toolbar);
            Button->setText(Sub->GroupTitle);
            Button->setPopupMode(QToolButton::InstantPopup);
            Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            auto *Menu = new QMenu(Sub->GroupTitle, Button);
            Menu->setObjectName(QStringLiteral("sub") + Sub->GroupIndex);
            // ItemTagToID and SubMenus grow by one entry each per subgroup, so a position in one
            // is the same position in the other. The first menu gets tag 0, and the item loop
            // below depends on this.
            Menu->setProperty("Tag", TB->ItemTagToID.Count());
            Button->setMenu(Menu);
            TB->Toolbar->addWidget(Button);
            TB->ItemTagToID.Add(Sub->GroupIndex);
            TB->SubMenus << Menu;
        }
    }

    // Sort before the loop: it sets the order of the buttons, and each action stores its position
    // in the sorted list as its data.
    FPITBItems.SortByOrderID();
    for (int I = 0; I < FPITBItems.Count(); ++I) {
        TZOLTPlugInItem *Item = FPITBItems.Items(I);
        if (!MayView(Item->Permission))
            continue;
        QWidget *Target = nullptr;
        // A toolbar with the item's group index is preferred; otherwise the submenus of all
        // toolbars are searched until the first match.
        if (TZOLTMainToolbarGroup *TB = FindToolbarGroup(Item->GroupIndex))
            Target = TB->Toolbar;
        for (std::size_t T = 0; !Target && T < FToolbarGrps.size(); ++T) {
            const int Tag = FToolbarGrps[T]->ItemTagToID.IndexOf(Item->GroupIndex);
            if (Tag >= 0)
                Target = FToolbarGrps[T]->SubMenus.at(Tag);
        }
        // An item whose group has neither a toolbar nor a menu is left out without a message.
        if (!Target)
            continue;
        // Null for an item that is not of the toolbar kind; it then gets no separator, no check
        // state and no caption beside its icon.
        const auto *TBItem = dynamic_cast<const TZOLTPlugInItemToolbar *>(Item);
        if (TBItem && TBItem->SeparatorBefore) {
            auto *Sep = new QAction(Target);
            Sep->setSeparator(true);
            Target->addAction(Sep);
        }
        auto *Action = new QAction(Item->Title, Target);
        // RestoreDockItems looks an action up by this name, so the "itm" prefix must stay the same
        // in both places.
        Action->setObjectName(QStringLiteral("itm") + Item->Index);
        Action->setData(I);
        if (TBItem && TBItem->AutoCheck)
            Action->setCheckable(true);
        if (Item->Bitmap && !Item->Bitmap->isNull()) {
            const int Index = ZOLTAddPlugInItemImage(*iltPlugInToolbar, *Item->Bitmap);
            if (Index >= 0)
                Action->setIcon(iltPlugInToolbar->GetIcon(Index));
            else
                MainMessageBox(QStringLiteral("Information"), QStringLiteral("Information"),
                               QStringLiteral("Could load toolbar item image: ") + Item->Title,
                               TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1);
        }
        // The handler keeps the pointer taken from FPITBItems. Whoever clears that list must also
        // replace the actions, as this method does at its start.
        connect(Action, &QAction::triggered, this,
                [this, Action, Item] { Guarded([&] { ToolbarItemClick(Action, Item); }); });
        Target->addAction(Action);
        // Only actions placed directly on a toolbar have a tool button. For a menu target the cast
        // gives null and the caption is shown as menus do.
        if (auto *Toolbar = qobject_cast<QToolBar *>(Target))
            if (auto *Button = qobject_cast<QToolButton *>(Toolbar->widgetForAction(Action)))
                Button->setToolButtonStyle(TBItem && TBItem->ShowCaption
                                               ? Qt::ToolButtonTextBesideIcon
                                               : Qt::ToolButtonFollowStyle);
        ToolbarItemCreated(Action, Item);
    }
    for (QToolBar *Toolbar : Updating)
        Toolbar->setUpdatesEnabled(true);
    PlaceToolbars();
}

// Dock order: "Main" first, then the plug-in toolbars, the notifications and the shortcuts.
void TfrmZOLTMain::PlaceToolbars() {
    // Titles "Tools", "Main", "Reports" end up as Main, Tools, Reports, followed by the two fixed
    // toolbars. Main is recognised by its title, not by its group index.
    auto *Layout = qobject_cast<QHBoxLayout *>(dckMain->layout());
    QList<QToolBar *> Order;
    for (const auto &G : FToolbarGrps)
        if (G->Toolbar->windowTitle() == QStringLiteral("Main"))
            Order.prepend(G->Toolbar);
        else
            Order.append(G->Toolbar);
    Order << tbrNotifications << tbrShortcuts;
    // All toolbars leave the layout before the first goes back in; otherwise those still there
    // would shift the insert positions.
    for (QToolBar *T : Order)
        Layout->removeWidget(T);
    int Pos = 0;
    for (QToolBar *T : Order) {
        Layout->insertWidget(Pos++, T);
        // The fixed toolbars keep the visibility they have, since RefreshLoginState shows or hides
        // them by login.
        if (T != tbrNotifications && T != tbrShortcuts)
            T->show();
    }
}

// Creates an instance of the item to find out what it supports. A dockable item opens or closes
// its panel; one that can be executed is run. Both kinds leave their checked state in
// FDockItemStates for the next login.
void TfrmZOLTMain::ToolbarItemClick(QAction *Action, TZOLTPlugInItem *Item) {
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = PlugInManager()->CreateInstance(*Item);
    TInterfacePtr<IZOLTPlugInItemDockItemIntf> Dock;
    if (Instance && Supports(Instance, Dock)) {
        // A checkable action has already changed its state when triggered arrives, so checked
        // means "open the panel now" and unchecked means "close it".
        if (Action->isChecked()) {
            // The stored site name decides where the panel goes. With no entry, or a name that is
            // no site, DockSiteByName gives null and NeedDockSite falls back to its default.
            TZOLTMainDockSite *Site =
                NeedDockSite(Item, DockSiteByName(FDockItemStates.Values(Item->Index)));
            auto DockItem = std::make_unique<TZOLTMainDockItem>();
            DockItem->Item = Item;
            DockItem->Intf = Dock;
            DockItem->DockSite = Site;
            DockItem->PassObj = std::make_unique<TZOLTPlugInItemDockItemPassObj>();
            DockItem->PassObj->LinkedItem = Item;
            // Lets the panel change its own toolbar button. The raw Action pointer is the reason
            // the dock items must be dropped before the toolbars.
            DockItem->PassObj->UpdateUI = [Action](TZOLTPlugInItem *, const QString &Caption,
                                                   bool Visible, bool Enabled, bool Checked) {
                Action->setText(Caption);
                Action->setVisible(Visible);
                Action->setEnabled(Enabled);
                Action->setChecked(Checked);
            };
            // Prepare comes first with the parent control, then the panel's widget goes into the
            // site's layout, and only then does Init run.
            Dock->Prepare(Site->DockSiteCtrl);
            if (QWidget *W = Dock->GetWinControl())
                Site->DockSiteCtrl->layout()->addWidget(W);
            // Init is given the address of PassObj. That object is on the heap, so the address
            // still holds after DockItem is moved into the list below.
            Dock->Init(DockItem->PassObj.get());
            FDockItemStates.SetValues(Item->Index, Site->DockSiteCtrl->objectName());
            FDockPlugIns.push_back(std::move(DockItem));
        } else {
            // Looks for the open panel by item index, because the instance created above is a new
            // one and does not own the panel on screen.
            for (auto It = FDockPlugIns.begin(); It != FDockPlugIns.end(); ++It)
                if ((*It)->Item->Index == Item->Index) {
                    (*It)->Intf->FreePanel();
                    // erase invalidates the iterator, so the loop must end here.
                    FDockPlugIns.erase(It);
                    break;
                }
            // Forgetting the state keeps a panel the user has closed from coming back at the next
            // login.
            const int Index = FDockItemStates.IndexOfName(Item->Index);
            if (Index >= 0)
                FDockItemStates.Delete(Index);
        }
    } else if (Instance && Supports<IZOLTPlugInItemExecuteIntf>(Instance)) {
        const auto *TBItem = dynamic_cast<const TZOLTPlugInItemToolbar *>(Item);
        if (TBItem && TBItem->AutoCheck) {
            // An auto-check item has no dock site, so "None" only records that it is checked. The
            // entry makes RestoreDockItems trigger it again at the next login; the test on Index
            // leaves an existing entry alone then.
            const int Index = FDockItemStates.IndexOfName(Item->Index);
            if (Action->isChecked() && Index < 0)
                FDockItemStates.SetValues(Item->Index, QStringLiteral("None"));
            else if (!Action->isChecked() && Index >= 0)
                FDockItemStates.Delete(Index);
        }
        PlugInManager()->ExecuteItem(*Item, QString());
    }
    // The first panel opened on a site must bring the site into view, and the last one closed must
    // hide it.
    UpdateDockSiteVisibility();
}

TZOLTMainDockSite *TfrmZOLTMain::DockSiteByName(const QString &Name) const {
    if (Name == pnlLeftDockSite->objectName())
        return FDockSiteLeft.get();
    if (Name == pnlRightDockSite->objectName())
        return FDockSiteRight.get();
    return nullptr;
}

void TfrmZOLTMain::UpdateDockSiteVisibility() {
    for (TZOLTMainDockSite *Site : {static_cast<TZOLTMainDockSite *>(FDockSiteLeft.get()),
                                    static_cast<TZOLTMainDockSite *>(FDockSiteRight.get())}) {
        // A site is shown exactly while at least one docked item refers to it, so an empty site
        // takes no room from the navigator or the MDI area.
        const bool Used = std::any_of(FDockPlugIns.begin(), FDockPlugIns.end(),
                                      [Site](const auto &D) { return D->DockSite == Site; });
        Site->SetSiteVisible(Used);
    }
}

void TfrmZOLTMain::RestoreDockItems() {
    // The names are copied first, because triggering an action runs ToolbarItemClick, which
    // changes FDockItemStates while the loop is under way.
    const QStringList Names = [this] {
        QStringList Result;
        for (int I = 0; I < FDockItemStates.Count(); ++I)
            Result << FDockItemStates.Names(I);
        return Result;
    }();
    for (const QString &Name : Names)
        for (const auto &G : FToolbarGrps) {
            QList<QAction *> Actions = G->Toolbar->actions();
            for (QMenu *M : G->SubMenus)
                Actions += M->actions();
            // Freshly built checkable actions are unchecked, so one trigger checks them and opens
            // the panel. A name without an action, for instance because the view right is gone, is
            // passed over and its entry stays in the list.
            for (QAction *A : Actions)
                if (A->objectName() == QStringLiteral("itm") + Name)
                    A->trigger();
        }
}

void TfrmZOLTMain::DropDockItems() {
    // Closes the panels without touching FDockItemStates, unlike unchecking a button, so the
    // remembered layout is not lost.
    for (auto &D : FDockPlugIns)
        if (D->Intf)
            Guarded([&] { D->Intf->FreePanel(); });
    FDockPlugIns.clear();
}

void TfrmZOLTMain::LoadSettings() {
    TZOLTDataList *Settings = NeedSettings();
    if (!Settings)
        return;
    // The user's id must be set before the read, so that the list is read under the user who has
    // just logged in.
    if (TZOLTLogin *L = Login())
        Settings->ConfigLookupID = L->UserID;
    Settings->ReadConfigFromStorage();
    // Cleared even when nothing is stored, so that a user without a saved layout does not inherit
    // that of the user before.
    FDockItemStates.Clear();
    if (TZOLTDataListItem *I = Settings->LookUp(DockItemStatesName))
        FDockItemStates.SetText(I->AsString());
}

void TfrmZOLTMain::SaveSettings() {
    TZOLTDataList *Settings = NeedSettings();
    if (!Settings)
        return;
    // Only entries that exist in the settings list are filled in; one that a derived window has
    // not declared is skipped without a message.
    if (TZOLTDataListItem *I = Settings->LookUp(DockItemStatesName))
        I->SetAsString(FDockItemStates.Text());
    if (TZOLTDataListItem *I =
            Settings->LookUp(pnlLeftDockSite->objectName() + QStringLiteral("Height")))
        I->SetAsInteger(FDockSiteLeft->SiteHeight());
    if (TZOLTDataListItem *I =
            Settings->LookUp(pnlRightDockSite->objectName() + QStringLiteral("Width")))
        I->SetAsInteger(FDockSiteRight->SiteWidth());
    if (FPIQkNavLink)
        if (TZOLTDataListItem *I = Settings->LookUp(QuickNavName))
            I->SetAsString(FPIQkNavLink->GetIndexList());
    // The last chance for a derived window to add its own values before the list is written.
    BeforeSaveSettings();
    Settings->WriteConfigToStorage();
}

// -- lock

void TfrmZOLTMain::SetControlsEnabled(bool Value) {
    // Covers the four areas of the window but not pnlLock, so the Unlock button goes on working
    // while the rest is disabled.
    dckMain->setEnabled(Value);
    pnlSide->setEnabled(Value);
    splRight->setEnabled(Value);
    sbrMain->setEnabled(Value);
}

void TfrmZOLTMain::LockApp() {
    if (FLocked)
        return;
    // Receivers hear of the lock before any window is hidden or control disabled. A second call
    // while locked sends nothing, because of the test above.
    if (TZOLTGlobals *G = ZOLTGlobals(); G && G->MessageReceiverList)
        G->MessageReceiverList->SendMessage(this, QString(ZOLTMessages.AppLocked));
    TZOLTLogin *L = Login();
    lblLockedBy->setText(QStringLiteral("Locked by: ") + (L ? L->UserName : QString()));
    // Everything goes behind the panel: open menus close, the other windows of the
    // application hide until the unlock, and no shortcut reaches the controls beneath.
    while (QWidget *Popup = QApplication::activePopupWidget())
        Popup->close();
    FHiddenByLock.clear();
    for (QWidget *W : QApplication::topLevelWidgets())
        if (W != this && W->isVisible() && !W->inherits("QMenu") && !W->isModal()) {
            // Only windows that were visible are noted, so unlocking does not bring up any that
            // were hidden before.
            FHiddenByLock << W;
            W->hide();
        }
    SetControlsEnabled(false);
    // The panel is in no layout, so its size is set by hand here and again in resizeEvent while
    // the window is locked.
    pnlLock->setGeometry(rect());
    pnlLock->show();
    pnlLock->raise();
    bbnUnlock->setFocus();
    FLocked = true;
}

void TfrmZOLTMain::UnlockApp() {
    if (TZOLTGlobals *G = ZOLTGlobals(); G && G->MessageReceiverList)
        G->MessageReceiverList->SendMessage(this, QString(ZOLTMessages.AppUnlocked));
    FLocked = false;
    pnlLock->hide();
    SetControlsEnabled(true);
    // A window may have been destroyed during the lock; its QPointer is then null and it is
    // skipped.
    for (const QPointer<QWidget> &W : FHiddenByLock)
        if (W)
            W->show();
    FHiddenByLock.clear();
    // The count still holds the value that caused the lock, since ticks are ignored while locked.
    // Left at 5 with a limit of 60000, the next tick would make 6 times 15000 and lock again at
    // once.
    AutoLockCount = 0;
}

void TfrmZOLTMain::bbnUnlockClick() {
    TZOLTLogin *L = Login();
    if (!L || !L->LoggedIn() || !FLocked || FIsVerifingLogin)
        return;
    // Blocks a second attempt while VerifyCurrent has not returned yet. The scope guard below
    // takes the flag back even when it raises; otherwise the button would stay dead.
    FIsVerifingLogin = true;
    const auto Done = qScopeGuard([this] { FIsVerifingLogin = false; });
    if (L->VerifyCurrent())
        UnlockApp();
}

// -- forced logout and server events

void TfrmZOLTMain::StartForcedLogout(const QString &Message) {
    // Only notes the text and starts the timer, so the caller returns before anything is logged
    // out. A second call before the timer fires replaces the text and starts the wait again.
    FForceLogoutMsg = Message;
    ForceLogoutTimer->start();
}

void TfrmZOLTMain::ForceLogoutTimerTimer() {
    // Stopped first, as the timer repeats and the message box below lets events run, which would
    // bring this handler in again.
    ForceLogoutTimer->stop();
    // The lock panel would otherwise stay over a window that no longer has a login to verify, and
    // bbnUnlockClick does nothing without one.
    if (FLocked)
        UnlockApp();
    if (TZOLTLogin *L = Login(); L && L->LoggedIn()) {
        try {
            L->LogOut(false);
        } catch (const std::exception &E) {
            // Logged out all the same; the user is told why below, not about the settings.
            CodeSite().SendException(QStringLiteral("TfrmZOLTMain.ForceLogoutTimerTimer"), E);
        }
    }
    if (!FForceLogoutMsg.isEmpty()) {
        // Copied and cleared before the box opens, so that a forced logout arriving while it is up
        // can leave its own text without having it wiped.
        const QString Message = FForceLogoutMsg;
        FForceLogoutMsg.clear();
        MainMessageBox(QStringLiteral("Information"), QStringLiteral("Information"), Message,
                       TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1);
    }
}

void TfrmZOLTMain::ServerShutdownInitiated() {
    BalloonAtControl(sbrMain, QStringLiteral("Shutdown"), QStringLiteral("Server is shutting down"),
                     TZOLTFormUserNotificationType::untInformation);
}

void TfrmZOLTMain::ServerShutdownCanceled() {
    BalloonAtControl(sbrMain, QStringLiteral("Shutdown canceled"),
                     QStringLiteral("Shutdown has been canceled"),
                     TZOLTFormUserNotificationType::untInformation);
}

void TfrmZOLTMain::ServerBroadcastMessage(const QString &Msg) {
    MainMessageBox(QStringLiteral("Broadcasted Message"), QStringLiteral("Broadcasted Message"),
                   Msg, TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1);
}

// -- notifications

void TfrmZOLTMain::RefreshNotificationCounters() {
    TZOLTNotificationsCache *Cache = ZOLTNotificationsCache();
    const auto Caption = [Cache](TZOLTNotificationType Type) {
        // A count of 0, or no cache, gives an empty caption instead of "0"; three unread
        // notifications give "3".
        const int Count = Cache ? Cache->CountNotViewed(Type) : 0;
        return Count > 0 ? QString::number(Count) : QString();
    };
    itmNotificationsInformation->setText(Caption(TZOLTNotificationType::ntInfo));
    itmNotificationsNeedsAttention->setText(Caption(TZOLTNotificationType::ntNeedsAttention));
}

void TfrmZOLTMain::ShowNotifications(TZOLTNotificationType AType, QAction *Item) {
    // The fallback point is the middle of the window's top edge. Normally the popup is placed at
    // the bottom centre of the button that was clicked.
    QPoint Point = mapToGlobal(QPoint(width() / 2, 0));
    if (QWidget *Button = tbrNotifications->widgetForAction(Item))
        Point = Button->mapToGlobal(QPoint(Button->width() / 2, Button->height()));
    if (TfrmZOLTNotificationsViewer *Viewer = NeedNotificationsViewerClass(AType, Point))
        Viewer->ShowAsPopup(this);
}

// -- framework interfaces

void TfrmZOLTMain::BeginStatus() {
    QMdiArea *Area = ClientHandle();
    // In an area of 1000 by 600 the panel of 300 by 40 lands at 350, 280.
    pnlStatus->move((Area->width() - pnlStatus->width()) / 2,
                    (Area->height() - pnlStatus->height()) / 2);
    pnlStatus->show();
    pnlStatus->raise();
    // Lets the panel be painted although the caller is about to keep the thread busy. It also
    // delivers waiting input and timers, so code that calls BeginStatus, Status or EndStatus must
    // be ready to be re-entered.
    QCoreApplication::processEvents();
}

void TfrmZOLTMain::Status(const QString &SomeStatus) {
    pnlStatus->setText(SomeStatus);
    QCoreApplication::processEvents();
}

void TfrmZOLTMain::EndStatus() {
    pnlStatus->hide();
    QCoreApplication::processEvents();
}

void TfrmZOLTMain::BeforeLogin() {}

void TfrmZOLTMain::AfterLogin() {
    RefreshNotificationCounters();
}

void TfrmZOLTMain::BeforeLogout() {
    // A session the server ended already refuses the write: the logout goes on regardless.
    try {
        SaveSettings();
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("TfrmZOLTMain.BeforeLogout"), E);
    }
    // Comes after SaveSettings, so the stored state is that of the window as the user left it.
    CloseAllWindows();
    QCoreApplication::processEvents();
    // A closed window goes at the next turn of the event loop, and what it stores then (its
    // layout, its settings) would meet a session that has ended: it goes now, while it lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TfrmZOLTMain::AfterLogout() {}

void TfrmZOLTMain::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    // The one way into RefreshLoginState in this code: login and logout both arrive as this
    // message.
    if (Msg->IsType(QString(ZOLTMessages.LoginChanged))) {
        if (!FDestroying)
            RefreshLoginState();
    } else if (dynamic_cast<TZOLTNotificationCacheChangedMessage *>(Msg)) {
        RefreshNotificationCounters();
    }
}

// -- show, close, input

void TfrmZOLTMain::FormShow(TObject *Sender) {
    TfrmZOLTDBForm::FormShow(Sender);
    // A window can be hidden and shown many times; the set-up in FirstShow must run for the first
    // showing only.
    if (!FirstTime)
        return;
    FirstTime = false;
    FirstShow();
}

void TfrmZOLTMain::FirstShow() {
    // Nobody has logged in through this window yet, so it starts with the toolbar for the
    // logged-out state.
    LoadToolbarsFromPlugInList(QString::fromLatin1(ZOLTPlugInItemTypes::LoggedOutToolbarLinks));
    if (TZOLTLogin *L = Login(); L && !FCallbackRegistered) {
        L->AddCallback(this);
        // Remembered so that the callback is added once and the destructor removes only what was
        // added.
        FCallbackRegistered = true;
    }
    if (!FGenEvts) {
        FGenEvts = TZOLTSingletonObject::Create<TZOLTGeneralEventHandler>();
        FGenEvts->FMain = this;
    }
}

TZOLTMessageBoxResult TfrmZOLTMain::MainMessageBox(const QString &Caption, const QString &Title,
                                                   const QString &Message, TZOLTMessageBoxKind Kind,
                                                   TZOLTMessageBoxButtons Buttons,
                                                   int DefaultButton) {
    return KelMsgBox(Caption, Title, Message, QString(), QString(), Kind, Buttons, DefaultButton, 0,
                     false);
}

bool TfrmZOLTMain::CloseQuery() {
    return TfrmZOLTDBForm::CloseQuery();
}

void TfrmZOLTMain::resizeEvent(QResizeEvent *Event) {
    TfrmZOLTDBForm::resizeEvent(Event);
    // Keeps the lock panel over the whole window; without this, enlarging a locked window would
    // bare the controls at its edges.
    if (FLocked)
        pnlLock->setGeometry(rect());
    const QRect R = geometry();
    CodeSite().Send(QStringLiteral("MainWinX"), R.left());
    CodeSite().Send(QStringLiteral("MainWinY"), R.top());
    CodeSite().Send(QStringLiteral("MainWinH"), R.height());
    CodeSite().Send(QStringLiteral("MainWinW"), R.width());
}

bool TfrmZOLTMain::eventFilter(QObject *Watched, QEvent *Event) {
    // The work runs inside a lambda, which cannot return from the filter, so the outcome is
    // carried out in this variable.
    bool Swallow = false;
    Guarded([&] {
        if (Event->type() == QEvent::KeyPress) {
            // Any key press counts as activity, wherever in the application it goes and whether or
            // not the wedge filter takes it.
            AutoLockCount = 0;
            auto *Key = static_cast<QKeyEvent *>(Event);
            // Each key reaches the filter once per widget it travels through: only the first.
            if (Key->text().size() == 1 && Watched->isWidgetType() &&
                Watched == QApplication::focusWidget()) {
                const TZOLTKeyboardWedgeKeyResult Result =
                    FWedge->KeyPressed(Key->text().at(0), qint64(Key->timestamp()));
                // Characters the wedge filter gives back are sent to the focused widget as new key
                // events, ahead of the current key, so that typed text keeps its order. They carry
                // only text, with 0 as the key code.
                for (QChar C : Result.Released) {
                    QKeyEvent Replay(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
                    QCoreApplication::sendEvent(Watched, &Replay);
                }
                Swallow = Result.Swallowed;
            }
        } else if (Event->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
            // Of the mouse, only a left press counts as activity; moving, scrolling or a right
            // click does not hold off the automatic lock.
            AutoLockCount = 0;
        }
    });
    // Returning true keeps the event from its widget. The base filter is not asked then, as the
    // key has been used up.
    return Swallow || TfrmZOLTDBForm::eventFilter(Watched, Event);
}

// -- menu actions

void TfrmZOLTMain::ActionExit() {
    Close();
}

void TfrmZOLTMain::ActionTabletMode() {
    TZOLTGlobals *G = ZOLTGlobals();
    if (!G)
        return;
    // The flag is switched before the message goes out, so receivers that read it see the new
    // mode.
    G->TabletMode = !G->TabletMode;
    AppMessage(this, QString(), 60004, 0, 0);
}

void TfrmZOLTMain::ActionLogout() {
    TZOLTLogin *L = Login();
    // When LogOut returns false the user is still at work, so no login is offered.
    if (!L || !L->LoggedIn() || !L->LogOut(true))
        return;
    // The desk is handed on: the login follows, as at start-up.
    QTimer::singleShot(0, this, [Self = QPointer<TfrmZOLTMain>(this)] {
        if (Self)
            Guarded([&] { Self->ActionLogin(); });
    });
}

void TfrmZOLTMain::ActionLogin() {
    ClearBalloons();
    // The test keeps a second login from starting on top of a running session; balloons are
    // cleared either way.
    if (TZOLTLogin *L = Login(); L && !L->LoggedIn())
        L->Login();
}

void TfrmZOLTMain::ActionFitToDesktop() {
    // Leaves the maximised state first, so that the geometry set below applies to a normal window,
    // which the user can then move and resize.
    if (isMaximized())
        showNormal();
    // The available area leaves out space the desktop reserves, such as a task bar.
    if (QScreen *S = screen())
        setGeometry(S->availableGeometry());
}

void TfrmZOLTMain::ActionCenterActiveWindow() {
    QMdiArea *Area = ClientHandle();
    // Null when no child window is active, and nothing happens then. Both rectangles start at 0,
    // 0, so the position is relative to the viewport: a window of 400 by 300 centred in 1000 by
    // 700 sits at 300, 200.
    if (QMdiSubWindow *Sub = Area->activeSubWindow())
        Sub->move(CenterRectInRect(QRect(QPoint(0, 0), Area->viewport()->size()),
                                   QRect(QPoint(0, 0), Sub->size())));
}

void TfrmZOLTMain::ActionCascadeWindows() {
    ClientHandle()->cascadeSubWindows();
}
