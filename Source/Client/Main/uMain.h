#pragma once

#include "uZOLTMain.h"

#include <QPointer>
#include <QString>

#include <functional>

class TfrmChatMini;

class TKelvaConfig;
struct TKelvaStartOptions;

// The product's main window: the per-user settings "TfrmMain", the inbox and task counters, the
// patient-tracking tool window on the left dock site, emergency access, the crash-report mail
// subject and exception screening, the login half a second after the first show, and the
// product's status panels and title.
class TfrmMain : public TfrmZOLTMain {
    Q_OBJECT
    KV_CLASS(TfrmMain, TfrmZOLTMain)

public:
    // Options may be nil: the program's defaults.
    TfrmMain(TComponent *AOwner, const TKelvaStartOptions *Options);
    ~TfrmMain() override;

    void RefreshLoginState() override;
    TZOLTDataList *NeedSettings() override;
    TZOLTMainDockSite *NeedDockSite(TZOLTPlugInItem *Item, TZOLTMainDockSite *Suggested) override;
    void CloseAllWindows() override;
    void ToolbarItemCreated(QAction *ToolbarItem, TZOLTPlugInItem *Item) override;
    std::unique_ptr<TZOLTPlugInItemLink> NeedItemLinkClass(const QString &IndexList,
                                                           TCustomImageList *ImageList) override;
    TfrmZOLTNotificationsViewer *NeedNotificationsViewerClass(TZOLTNotificationType AType,
                                                              const QPoint &Point) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // Menu action: turns emergency access on or off on the server.
    void ActionEmergencyAccess();
    // The inbox and task counts from the server (every 30000 ms while logged in).
    void UpdateInboxTaskCounts();
    TfrmChatMini *ChatMini() const;
    bool EmergencyAccessOn() const { return FEmergencyAccess; }
    int LastInboxCount() const { return FLastInboxCount; }
    int LastTaskCount() const { return FLastTaskCount; }

    // Windows that other units open from here, by hook: the version window (status panel 3)
    // and the initial set-up wizard after login. Unset, they run the plug-in items "Version
    // Information" and "Initial Setup" of the main menu; the wizard only when the hook says the
    // set-up is needed.
    static void SetVersionWindowHook(std::function<void()> Hook);
    static void SetInitialSetupHook(std::function<void()> Hook);
    // Called right after each refresh of the login state (tests and benchmarks wait on it).
    std::function<void(TfrmMain &Main)> OnLoginStateRefreshed;

    // Installed by the main window for the whole application.
    static void SetHTMLHints();

protected:
    TZOLTMessageBoxResult MainMessageBox(const QString &Caption, const QString &Title,
                                         const QString &Message, TZOLTMessageBoxKind Kind,
                                         TZOLTMessageBoxButtons Buttons,
                                         int DefaultButton) override;
    void FirstShow() override;
    bool CloseQuery() override;
    void changeEvent(QEvent *Event) override;

private:
    void RefreshChatMini();
    void OpenVersionWindow();
    void CheckDefaultPrinter();
    void OpenInitialSetupWhenNeeded();
    void ShowWhatFollowsLogin();
    void ShowWhatFollowsLoginWhenFree();

    const TKelvaStartOptions *FOptions = nullptr;
    std::unique_ptr<TKelvaConfig> FSettings;
    QString FOrigAppTitle;
    int FTimerLogin = -1;
    int FTimerInboxTask = -1;
    // The chat status widget in status panel 2, told of every login and logout.
    QPointer<TfrmChatMini> FChatMini;
    bool FUpdatingInboxTask = false;
    QAction *FInboxButton = nullptr;
    QAction *FTasksButton = nullptr;
    int FLastInboxCount = -1;
    int FLastTaskCount = -1;
    bool FEmergencyAccess = false;
    bool FWhatFollowsLoginPending = false;
};

// The program's main window while it exists; nil otherwise.
TfrmMain *frmMain();
