#pragma once

#include "uZOLTDBForm.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "uZOLTLoginCallback.h"
#include "uZOLTPlugInManager.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/Strings.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TCustomImageList;
class TImageList;
class TKelvaConfig;
class TZOLTKeyboardWedgeFilter;
class TZOLTDataList;
class TZOLTDataListItem;
class TZOLTPlugInConsumerHelper;
class TZOLTPlugInItemLink;
class TfrmZOLTMain;
class TfrmZOLTNotificationsViewer;
enum class TZOLTMessageBoxKind;
enum class TZOLTMessageBoxButtons;
enum class TZOLTMessageBoxResult;
enum class TZOLTNotificationType;

// One plug-in toolbar: the group it shows, the toolbar (owned by the window) and the group IDs
// of its sub-menus; a sub-menu's tag is the index of its group ID in ItemTagToID.
class TZOLTMainToolbarGroup : public TObject {
public:
    ~TZOLTMainToolbarGroup() override;

    QString GroupIndex;
    QToolBar *Toolbar = nullptr;
    TStringList ItemTagToID;
    QList<QMenu *> SubMenus;
};

// A place for dockable tool windows: shown exactly while a dock item uses it, together with
// the controls linked to it.
class TZOLTMainDockSite : public TObject {
public:
    explicit TZOLTMainDockSite(QWidget *ADockSiteCtrl);
    ~TZOLTMainDockSite() override;

    // Visible or not; a descendant moves its splitter along.
    virtual void SetSiteVisible(bool Value);

    QWidget *DockSiteCtrl = nullptr;
    QList<QWidget *> LinkedControlList;
};

class TZOLTMainDockSiteLeft : public TZOLTMainDockSite {
public:
    TZOLTMainDockSiteLeft(QWidget *ADockSiteCtrl, QSplitter *ASplitter);
    // The site's height, kept below the side panel's height less the splitter's minimum.
    int SiteHeight() const;
    void SetSiteHeight(int Value);

    QSplitter *Splitter = nullptr;
};

class TZOLTMainDockSiteRight : public TZOLTMainDockSite {
public:
    TZOLTMainDockSiteRight(QWidget *ADockSiteCtrl, QSplitter *ASplitter);
    int SiteWidth() const;
    void SetSiteWidth(int Value);

    QSplitter *Splitter = nullptr;
};

// A tool window docked at a site: the item, its dock-item interface and what it was handed.
class TZOLTMainDockItem : public TObject {
public:
    ~TZOLTMainDockItem() override;

    TZOLTPlugInItem *Item = nullptr;
    TInterfacePtr<IZOLTPlugInItemDockItemIntf> Intf;
    TZOLTMainDockSite *DockSite = nullptr;
    std::unique_ptr<TZOLTPlugInItemDockItemPassObj> PassObj;
};

// The server's general events for the main window: shutdown notices, forced logout and
// broadcast messages. One per process (a singleton event handler); the window sets FMain.
class TZOLTGeneralEventHandler : public TZOLTEventHandler,
                                 public IZOLTGeneralServerEvt,
                                 public IZOLTGeneralUserEvt {
    KV_INTERFACES(TZOLTEventHandler, IZOLTGeneralServerEvt, IZOLTGeneralUserEvt)

public:
    void ServerShutdownWarning(std::int32_t MinutesUntil) override;
    void ServerShutdownNow() override;
    void ServerShutdownCanceled() override;
    void ServerShutdownInitiated() override;
    void BroadcastMessage(const QString &Msg) override;
    void ForceLogout() override;

    QPointer<TfrmZOLTMain> FMain;

protected:
    ~TZOLTGeneralEventHandler() override;
    void NeedEventIDs(QStringList &List) override;
};

// The product-neutral main window: the MDI parent of the client. Logged out it shows only the
// logged-out toolbar; logged in it fills the navigator, QuickNav, the plug-in toolbars and menus,
// the dock sites and the status bar from the plug-in items, locks itself after idle time and
// obeys the server's forced logout. The lock covers the whole window, its toolbars, menus and
// status bar included, and hides the application's other windows until the password is given.
class TfrmZOLTMain : public TfrmZOLTDBForm, public IZOLTGlobalsStatus, public IZOLTLoginCallback {
    Q_OBJECT
    KV_CLASS(TfrmZOLTMain, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTGlobalsStatus, IZOLTLoginCallback)

public:
    explicit TfrmZOLTMain(TComponent *AOwner);
    ~TfrmZOLTMain() override;

    // -- virtual operations, in slot order
    virtual void RefreshLoginState();
    // The per-user settings list; none in the base.
    virtual TZOLTDataList *NeedSettings();
    virtual void AfterLoadSettings();
    virtual void BeforeSaveSettings();
    // The suggested site, else the right one.
    virtual TZOLTMainDockSite *NeedDockSite(TZOLTPlugInItem *Item, TZOLTMainDockSite *Suggested);
    virtual void LockApp();
    virtual void UnlockApp();
    // Every MDI child, last first.
    virtual void CloseAllWindows();
    virtual void ToolbarItemCreated(QAction *ToolbarItem, TZOLTPlugInItem *Item);
    virtual void LoadToolbarsFromPlugInList(const QString &ItemTypeID);
    // The QuickNav link, rendered under subShortcuts.
    virtual std::unique_ptr<TZOLTPlugInItemLink> NeedItemLinkClass(const QString &IndexList,
                                                                   TCustomImageList *ImageList) = 0;
    virtual TfrmZOLTNotificationsViewer *NeedNotificationsViewerClass(TZOLTNotificationType AType,
                                                                      const QPoint &Point) = 0;

    // IZOLTGlobalsStatus
    void BeginStatus() override;
    void Status(const QString &SomeStatus) override;
    void EndStatus() override;
    // IZOLTLoginCallback
    void BeforeLogin() override;
    void AfterLogin() override;
    void BeforeLogout() override;
    void AfterLogout() override;

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // The user's "AutoLogoffInterval" read again and the idle count restarted; the personal
    // settings call it when the user changes the interval.
    void RefreshAutoLockInterval();
    // Ticks of AutoLockTimer: real milliseconds between ticks (15000), and the idle time one
    // tick stands for (0: the same). Tests shorten both ends of the idle clock.
    void SetAutoLockTimerInterval(int Milliseconds);
    void SetAutoLockTickIdleTime(int Milliseconds) { FAutoLockTickIdleTime = Milliseconds; }
    // One tick of the idle lock, as the timer runs it.
    void AutoLockTimerTimer();
    // The user pressed a key or the left mouse button.
    void ResetIdleCount() { AutoLockCount = 0; }

    // Shows the message after a logout without prompt, on the next tick of ForceLogoutTimer.
    void StartForcedLogout(const QString &Message);
    // Unlock: asks the login object for the current user's password.
    void bbnUnlockClick();
    // Server events (the event handler hands them here).
    void ServerShutdownInitiated();
    void ServerShutdownCanceled();
    void ServerBroadcastMessage(const QString &Msg);

    // The menu actions the program registers and this window carries out.
    void ActionExit();
    void ActionTabletMode();
    void ActionLogout();
    void ActionLogin();
    void ActionFitToDesktop();
    void ActionCenterActiveWindow();
    void ActionCascadeWindows();

    bool Locked() const { return FLocked; }
    bool IsVerifingLogin() const { return FIsVerifingLogin; }
    int AutoLockInterval() const { return FAutoLockInterval; }
    // The running window of the program; nil before it exists and after it is gone.
    static TfrmZOLTMain *Instance();

    // -- the window's controls
    QWidget *dckMain = nullptr;
    QToolBar *tbrShortcuts = nullptr;
    QToolButton *subShortcuts = nullptr;
    QMenu *mnuShortcuts = nullptr;
    QToolBar *tbrNotifications = nullptr;
    QAction *itmNotificationsInformation = nullptr;
    QAction *itmNotificationsNeedsAttention = nullptr;
    QWidget *pnlSide = nullptr;
    QWidget *pnlNavBar = nullptr;
    QLabel *lblNavBar = nullptr;
    QWidget *PlugInSearchFrame = nullptr;
    QTabBar *pgeMain = nullptr;
    QScrollArea *navMain = nullptr;
    QSplitter *splLeft = nullptr;
    QWidget *pnlLeftDockSite = nullptr;
    QSplitter *splRight = nullptr;
    QWidget *pnlRightDockSite = nullptr;
    QStatusBar *sbrMain = nullptr;
    // Status bar panels 0 to 3.
    QLabel *pnlUser = nullptr;
    QLabel *pnlLocation = nullptr;
    QWidget *pnlChatMini = nullptr;
    QPushButton *pnlVersion = nullptr;
    QWidget *pnlLock = nullptr;
    QLabel *lblLockedBy = nullptr;
    QPushButton *bbnUnlock = nullptr;
    QLabel *pnlStatus = nullptr;
    QTimer *ForceLogoutTimer = nullptr;
    QTimer *AutoLockTimer = nullptr;
    TImageList *iltPlugInNavbar = nullptr;
    TImageList *iltPlugInToolbar = nullptr;
    TImageList *iltPlugInQkNav = nullptr;

    // Navigator links by item: the title shown, for the views and the tests.
    QList<QToolButton *> NavigatorLinks() const;
    QList<QToolBar *> PlugInToolbars() const;
    const std::vector<std::unique_ptr<TZOLTMainToolbarGroup>> &ToolbarGroups() const {
        return FToolbarGrps;
    }
    TZOLTMainDockSiteLeft *DockSiteLeft() const { return FDockSiteLeft.get(); }
    TZOLTMainDockSiteRight *DockSiteRight() const { return FDockSiteRight.get(); }
    const TStringList &DockItemStates() const { return FDockItemStates; }
    TZOLTPlugInConsumerHelper *HelperNav() const { return FHelperNav.get(); }

    // The navigator's search box (placed in PlugInSearchFrame) is built by another unit: it is
    // given the frame and the navigator's helper after each login.
    using TNavSearchHook = std::function<void(QWidget *Frame, TZOLTPlugInConsumerHelper &Helper)>;
    static void SetNavSearchHook(TNavSearchHook Hook);

protected:
    // The window's message boxes; a descendant may answer them otherwise.
    virtual TZOLTMessageBoxResult MainMessageBox(const QString &Caption, const QString &Title,
                                                 const QString &Message, TZOLTMessageBoxKind Kind,
                                                 TZOLTMessageBoxButtons Buttons, int DefaultButton);
    // The user's configuration item of that name; nil when there is none.
    TZOLTDataListItem *UserSetting(const QString &Name) const;
    void FormShow(TObject *Sender) override;
    bool CloseQuery() override;
    void resizeEvent(QResizeEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    // The first show has happened; runs once.
    virtual void FirstShow();
    void UpdateDockSiteVisibility();
    void RefreshNotificationCounters();
    void ShowNotifications(TZOLTNotificationType AType, QAction *Item);

    bool FirstTime = true;
    std::unique_ptr<TZOLTPlugInItemLink> FPIQkNavLink;

private:
    void BuildControls();
    void ClearNavigator();
    void pgeMainChange();
    int NavCaptionWidth() const;
    void ToolbarItemClick(QAction *Action, TZOLTPlugInItem *Item);
    void ClearToolbarGroups();
    TZOLTMainToolbarGroup *FindToolbarGroup(const QString &GroupIndex) const;
    void PlaceToolbars();
    void LoadSettings();
    void SaveSettings();
    void RestoreDockItems();
    void DropDockItems();
    TZOLTMainDockSite *DockSiteByName(const QString &Name) const;
    void ForceLogoutTimerTimer();
    void SetControlsEnabled(bool Value);

    std::unique_ptr<TZOLTPlugInConsumerHelper> FHelperNav;
    QHash<QString, int> FTabDict;
    QHash<int, QString> FTabDictRev;
    QStringList FNavGroups;
    TZOLTPlugInGroupList FPITBGrps{false};
    TZOLTPlugInItemList FPITBItems{false};
    std::vector<std::unique_ptr<TZOLTMainToolbarGroup>> FToolbarGrps;
    TStringList FDockItemStates;
    std::unique_ptr<TZOLTMainDockSiteLeft> FDockSiteLeft;
    std::unique_ptr<TZOLTMainDockSiteRight> FDockSiteRight;
    std::vector<std::unique_ptr<TZOLTMainDockItem>> FDockPlugIns;
    TZOLTGeneralEventHandler *FGenEvts = nullptr;
    QWidget *FNavContents = nullptr;
    QVBoxLayout *FNavLayout = nullptr;
    QList<QToolButton *> FNavLinks;
    QList<QPointer<QWidget>> FHiddenByLock;

    bool FLocked = false;
    int FAutoLockInterval = 0;
    int AutoLockCount = 0;
    int FAutoLockTickIdleTime = 0;
    bool FIsVerifingLogin = false;
    QString FForceLogoutMsg;
    bool FCallbackRegistered = false;
    bool FDestroying = false;
    // The keyboard wedge: frames between STX and ETX go to the keyboard-intercept singleton.
    std::unique_ptr<TZOLTKeyboardWedgeFilter> FWedge;
};
