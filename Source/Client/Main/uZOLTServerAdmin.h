/*
 * Gives an administrator the client-side panels for looking after the server: login rules, running
 * processes, sessions, shutdown, database version, data archive, search indexes and updates. The
 * panels share a base that owns the service component and hands out typed interfaces through
 * Service; the data updates panel alone stands outside it and owns its service client itself. The
 * list panels fill a tree through a load or refresh method, and their action methods work on what
 * the tree shows. The process list and the server updates panel also hold an event handler and
 * override HandMessageEx, so their state can change without a click. Behaviour sits in the
 * TfrmZOLT classes, each with a thin descendant that carries the final class name.
 */
#pragma once

#include "uZOLTConfigureInclude.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchInclude.h"

#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

// The widget classes appear here through pointers alone, so a declaration is enough. A source file
// that calls into one of them has to include its Qt header.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TStringList;
class TZOLTLongProcessQueueAllEventHandler;
class TZOLTROSvcClientDataModule;

// The administration panels of the server: each talks to one service through a remote-service
// component of its own, which follows the session's connection. Every change is sent at once;
// Save sends nothing but the login security policies.

// A remote-service component for the service name, made with the panel.
class TZOLTAdminServicePanel : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TZOLTAdminServicePanel, TfrmZOLTConfigurePanel)

public:
    // ServiceName is fixed by the descendant: most panels take only an owner and supply the name
    // in their own constructor.
    TZOLTAdminServicePanel(TComponent *AOwner, const QString &ServiceName);
    ~TZOLTAdminServicePanel() override;

    // Changes that are sent at once leave nothing pending, so by default a panel never holds up a
    // save and has nothing to write. A descendant that gathers edits for Save has to override
    // DoSave, and CheckValidity too if some input must be refused.
    bool CheckValidity() override { return true; }
    void DoSave() override {}
    // The panel keeps ownership: callers must not delete the component or hold the pointer longer
    // than the panel lives.
    TZOLTROSvcClientDataModule *SvcComp() const { return FSvc.get(); }

protected:
    template <class I> TInterfacePtr<I> Service() const;

private:
    // As a member of the base it is destroyed after a descendant's destructor body has run, so
    // that destructor can still reach the service component.
    std::unique_ptr<TZOLTROSvcClientDataModule> FSvc;
};

// "Login Security Policies".
class TfrmZOLTUserAuthenticationAdmin : public TZOLTAdminServicePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTUserAuthenticationAdmin, TZOLTAdminServicePanel)

public:
    // AuthSvc is virtual, but a call from this constructor would reach this class's version even
    // in a descendant. Calls to the service therefore belong in DoInit or later, when an override
    // takes effect.
    explicit TfrmZOLTUserAuthenticationAdmin(TComponent *AOwner);
    ~TfrmZOLTUserAuthenticationAdmin() override;

    void DoInit() override;
    void DoSave() override;
    void LoadSettings();
    // The counterpart of ControlsToSettings. A setting added to one has to be added to the other,
    // or the value shown and the value sent back part ways.
    void SettingsToControls(const TZOLTUserAuthenticationSettings &Settings);
    // Builds a new settings object from the controls and hands it to the caller, who owns it;
    // being const, it leaves the panel's own members as they are.
    std::unique_ptr<TZOLTUserAuthenticationSettings> ControlsToSettings() const;
    void UpdateControls();
    void TestDirectoryServer();

    // The control pointers start null and are usable only once the controls have been made, so no
    // method that reads them may run before that.
    QSpinBox *speMinLength = nullptr;
    QSpinBox *speDisallowDays = nullptr;
    QSpinBox *speDisallowPasswords = nullptr;
    QSpinBox *speResetDays = nullptr;
    QSpinBox *speAttempts = nullptr;
    QComboBox *cbxAction = nullptr;
    QGroupBox *grpLock = nullptr;
    QLabel *lblLockFor = nullptr;
    QSpinBox *speLockMinutes = nullptr;
    QCheckBox *chkUnlockRequiresAdmin = nullptr;
    QGroupBox *grpDelay = nullptr;
    QLabel *lblDelayFor = nullptr;
    QSpinBox *speDelaySeconds = nullptr;
    QPlainTextEdit *memLoginMessage = nullptr;
    QCheckBox *chkDirSvc = nullptr;
    QLabel *lblHost = nullptr;
    QLineEdit *edtHost = nullptr;
    QLabel *lblPort = nullptr;
    QLineEdit *edtPort = nullptr;
    QPushButton *btnTest = nullptr;
    QSpinBox *speSessionExpire = nullptr;

protected:
    // The service's calls; a test counts them.
    virtual TInterfacePtr<IZOLTUserAuthenticationAdminSvc> AuthSvc() const;
};

// Adds no members and inherits the constructor; what it contributes is a class name and Qt
// meta-object of its own. The second argument of KV_CLASS names the direct base, so it has to
// change along with the base list.
class TfrmUserAuthenticationAdmin : public TfrmZOLTUserAuthenticationAdmin {
    Q_OBJECT
    KV_CLASS(TfrmUserAuthenticationAdmin, TfrmZOLTUserAuthenticationAdmin)
public:
    using TfrmZOLTUserAuthenticationAdmin::TfrmZOLTUserAuthenticationAdmin;
};

// "Server Process List".
class TfrmZOLTViewLongProcessQueue : public TZOLTAdminServicePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTViewLongProcessQueue, TZOLTAdminServicePanel)

public:
    explicit TfrmZOLTViewLongProcessQueue(TComponent *AOwner);
    ~TfrmZOLTViewLongProcessQueue() override;

    void DoInit() override;
    void Load();
    void CancelFocused();
    // A status: its row rewritten, added, or (removing) deleted.
    void StatusReceived(const TZOLTLongProcessStatus &Status);
    void UpdateControls();
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    // Static, so a state can be put into words without a panel. A value added to
    // TZOLTLongProcessState needs its text here.
    static QString StateText(TZOLTLongProcessState State);

    QTreeWidget *tvProcesses = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblNoProcesses = nullptr;

private:
    // The process ID is the key that ties a status to its row; through it, news of a listed
    // process rewrites that row and does not add a second one. The method is const, yet the row it
    // returns can be changed.
    QTreeWidgetItem *RowOf(const QString &ProcessID) const;
    // Works from its arguments alone, so a new row and an existing one can be filled in the same
    // way.
    static void Fill(QTreeWidgetItem *Row, const TZOLTLongProcessStatus &Status);

    // Null until a handler is set. It is a raw pointer, so unlike FSvc it is not released merely
    // because the panel's members are destroyed.
    TZOLTLongProcessQueueAllEventHandler *FHandler = nullptr;
};

class TfrmViewLongProcessQueue : public TfrmZOLTViewLongProcessQueue {
    Q_OBJECT
    KV_CLASS(TfrmViewLongProcessQueue, TfrmZOLTViewLongProcessQueue)
public:
    using TfrmZOLTViewLongProcessQueue::TfrmZOLTViewLongProcessQueue;
};

// "Server Sessions".
class TfrmZOLTSessionAdminClient : public TZOLTAdminServicePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSessionAdminClient, TZOLTAdminServicePanel)

public:
    explicit TfrmZOLTSessionAdminClient(TComponent *AOwner);
    ~TfrmZOLTSessionAdminClient() override;

    void DoInit() override;
    void Load();
    void KillSelected();
    void UpdateControls();
    // This client's own session ID as the list writes it.
    QString OwnSessionID() const;

    // Session IDs appear here in the same written form that OwnSessionID returns. Changing how the
    // list writes an ID means changing that method as well, or this client's own session is no
    // longer recognised.
    QTreeWidget *tvSessions = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnKill = nullptr;
    QLabel *lblNoSessions = nullptr;
};

class TfrmSessionAdminClient : public TfrmZOLTSessionAdminClient {
    Q_OBJECT
    KV_CLASS(TfrmSessionAdminClient, TfrmZOLTSessionAdminClient)
public:
    // Declares a constructor where most of the thin descendants inherit one; its body runs after
    // the base panel has been constructed.
    explicit TfrmSessionAdminClient(TComponent *AOwner);
};

// "Server Shutdown".
class TfrmZOLTServerShutdownClient : public TZOLTAdminServicePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTServerShutdownClient, TZOLTAdminServicePanel)

public:
    explicit TfrmZOLTServerShutdownClient(TComponent *AOwner);
    ~TfrmZOLTServerShutdownClient() override;

    void ShutdownNow();

    // Holds a time of day without a date. With 01:00 entered at 23:00, the time lies before now on
    // the same date, so the day has to be settled when the value is turned into a moment.
    QTimeEdit *tmeWhen = nullptr;
    QPushButton *btnShutdownNow = nullptr;
};

class TfrmServerShutdownClient : public TfrmZOLTServerShutdownClient {
    Q_OBJECT
    KV_CLASS(TfrmServerShutdownClient, TfrmZOLTServerShutdownClient)
public:
    using TfrmZOLTServerShutdownClient::TfrmZOLTServerShutdownClient;
};

// "Database Version": reading and writing the version are the descendant's.
class TfrmZOLTDatabaseVersionAdmin : public TZOLTAdminServicePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTDatabaseVersionAdmin, TZOLTAdminServicePanel)

public:
    // Takes the service name from the descendant, because the service used depends on how that
    // descendant reads and writes the version.
    TfrmZOLTDatabaseVersionAdmin(TComponent *AOwner, const QString &ServiceName);
    ~TfrmZOLTDatabaseVersionAdmin() override;

    // Runs on a finished object, so the descendant's ReadDBVersion can be reached from here; the
    // constructor is too early for that.
    void Prepare(QWidget *AParent) override;
    // The way into an edit, since ResetControls leaves the field and its buttons disabled.
    void ChangeClicked();
    void ApplyClicked();
    void CancelClicked();
    // Disables the field and its buttons, and shows the server's version.
    void ResetControls();

    QLabel *lblWarning1 = nullptr;
    QLabel *lblWarning2 = nullptr;
    // A QSpinBox clamps values to its range, which Qt sets to 0 to 99 by default. With that range
    // a version of 120 would show as 99 and be offered for writing as 99, so the range must cover
    // the versions the server can hold.
    QSpinBox *speVersion = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnChange = nullptr;

protected:
    // Pure virtual, so neither this nor WriteDBVersion may be called while the base class is being
    // constructed or destroyed. ResetControls depends on it for the version it shows.
    virtual int ReadDBVersion() = 0;
    // Returns nothing, so a failed write can reach the caller only as an exception.
    virtual void WriteDBVersion(int Version) = 0;
};

class TfrmZOLTDatabaseVersionAdminMW : public TfrmZOLTDatabaseVersionAdmin {
    Q_OBJECT
    KV_CLASS(TfrmZOLTDatabaseVersionAdminMW, TfrmZOLTDatabaseVersionAdmin)

public:
    explicit TfrmZOLTDatabaseVersionAdminMW(TComponent *AOwner);

protected:
    int ReadDBVersion() override;
    void WriteDBVersion(int Version) override;
};

class TfrmDatabaseVersionAdmin : public TfrmZOLTDatabaseVersionAdminMW {
    Q_OBJECT
    KV_CLASS(TfrmDatabaseVersionAdmin, TfrmZOLTDatabaseVersionAdminMW)
public:
    using TfrmZOLTDatabaseVersionAdminMW::TfrmZOLTDatabaseVersionAdminMW;
};

// "Data Archive Management".
class TfrmZOLTObjManAdminClient : public TZOLTAdminServicePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTObjManAdminClient, TZOLTAdminServicePanel)

public:
    explicit TfrmZOLTObjManAdminClient(TComponent *AOwner);
    ~TfrmZOLTObjManAdminClient() override;

    // The class declares no method for either button, so a click has to be connected to something
    // outside this interface, and other code triggers the actions through the buttons themselves.
    QPushButton *btnVerify = nullptr;
    QPushButton *btnUpdateSizes = nullptr;
};

class TfrmObjManAdminClient : public TfrmZOLTObjManAdminClient {
    Q_OBJECT
    KV_CLASS(TfrmObjManAdminClient, TfrmZOLTObjManAdminClient)
public:
    using TfrmZOLTObjManAdminClient::TfrmZOLTObjManAdminClient;
};

// "Search Indexes".
class TfrmZOLTSearchIndexAdminClient : public TZOLTAdminServicePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchIndexAdminClient, TZOLTAdminServicePanel)

public:
    explicit TfrmZOLTSearchIndexAdminClient(TComponent *AOwner);
    ~TfrmZOLTSearchIndexAdminClient() override;

    void DoInit() override;
    void Load();
    void Rebuild();

    QTreeWidget *tvIndexes = nullptr;
    QPushButton *btnRebuild = nullptr;
    QLabel *lblNoIndexes = nullptr;
};

class TfrmSearchIndexAdminClient : public TfrmZOLTSearchIndexAdminClient {
    Q_OBJECT
    KV_CLASS(TfrmSearchIndexAdminClient, TfrmZOLTSearchIndexAdminClient)
public:
    explicit TfrmSearchIndexAdminClient(TComponent *AOwner);
};

// Enough for the declarations below. Code that calls the update service or reads the configuration
// has to include the headers that define them.
class IZOLTServerAutoUpdateSvc;
class QProgressBar;
class TZOLTLongProcessQueueSpecificEventHandler;
class TZOLTServerAutoUpdateConfig;

// The client of the server's own update service.
class TZOLTServerAutoUpdateSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TZOLTServerAutoUpdateSvcClient, TZOLTROSvcClientDataModule)

public:
    // Both arguments have defaults: constructed with none, the client has no owner and uses
    // "ServerAutoUpdateSvc", so whoever creates it that way must hold and free it.
    explicit TZOLTServerAutoUpdateSvcClient(
        TComponent *AOwner = nullptr,
        const QString &ServiceName = QStringLiteral("ServerAutoUpdateSvc"));
    ~TZOLTServerAutoUpdateSvcClient() override;

    TInterfacePtr<IZOLTServerAutoUpdateSvc> ZOLTServerAutoUpdateSvc() const;
};

// "Server Updates": the check for a newer server version, the server-wide update followed as a
// long process, and the update release type.
class TfrmZOLTAdminServerUpdates : public TZOLTAdminServicePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAdminServerUpdates, TZOLTAdminServicePanel)

public:
    explicit TfrmZOLTAdminServerUpdates(TComponent *AOwner);
    // Has to be defined where TZOLTServerAutoUpdateConfig is a complete type, because the
    // unique_ptr member deletes one; the type is only declared in this header.
    ~TfrmZOLTAdminServerUpdates() override;

    // The steps of creation (the update already running is followed), then the settings.
    void DoInit() override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void CheckClicked();
    void UpdateClicked();
    void CancelClicked();
    void ChangeClicked();
    void ApplyClicked();
    void UpdateButtons();
    // Returns a reference to the member, so the value seen changes when another process is
    // followed. Copy it to keep an ID.
    const QString &LongProcessID() const { return FLongProcessID; }
    bool Editing() const { return FEditing; }

    QGroupBox *grpUpdate = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnCheck = nullptr;
    QPushButton *btnUpdate = nullptr;
    QPushButton *btnCancel = nullptr;
    QProgressBar *pbProgress = nullptr;
    QGroupBox *grpSettings = nullptr;
    QComboBox *cbxReleaseType = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnApply = nullptr;

private:
    TInterfacePtr<IZOLTServerAutoUpdateSvc> UpdateSvc() const;
    // Ties the panel to one process through FLongProcessID and FEvt, which belong together: the
    // handler is for a specific process, so moving to another ID means replacing the handler too.
    void FollowProcess(const QString &ProcessID);
    void StopFollowing();
    void LoadConfig();
    void SetEditing(bool Value);
    // Runs a call of "Check" or "Update": the update exceptions become the status text.
    template <class F> void RunUpdateCall(F Call);

    // Null until a configuration has been stored, so code that reads or changes the release type
    // through it has to run after that.
    std::unique_ptr<TZOLTServerAutoUpdateConfig> FAutoUpdateSettingsConfig;
    QString FLongProcessID;
    TZOLTLongProcessQueueSpecificEventHandler *FEvt = nullptr;
    bool FCreated = false;
    bool FEditing = false;
};

class TfrmServerUpdatesAdmin : public TfrmZOLTAdminServerUpdates {
    Q_OBJECT
    KV_CLASS(TfrmServerUpdatesAdmin, TfrmZOLTAdminServerUpdates)
public:
    explicit TfrmServerUpdatesAdmin(TComponent *AOwner);
};

// "Data Updates": the data sets the server watches, more added through the chooser, and the
// check asked for at once.
class TfrmZOLTDataUpdatesAdmin : public TfrmZOLTConfigurePanel, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmZOLTDataUpdatesAdmin, TfrmZOLTConfigurePanel)
    KV_INTERFACES(TfrmZOLTConfigurePanel, IZOLTSearchSelectResult)

public:
    explicit TfrmZOLTDataUpdatesAdmin(TComponent *AOwner);
    // Defined in a source file that knows TStringList in full, as FIDsToAdd deletes one and this
    // header only declares the class.
    ~TfrmZOLTDataUpdatesAdmin() override;

    // Needed again here because this panel derives straight from TfrmZOLTConfigurePanel and so
    // does not inherit the answer given by TZOLTAdminServicePanel.
    bool CheckValidity() override { return true; }
    void DoInit() override;
    void Refresh();
    void CheckForUpdatesClicked();
    void AddClicked();
    void UpdateControls();
    // Each chosen row is collected by its data ID; the last sends them all.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    QTreeWidget *tvData = nullptr;
    QLabel *lblNoData = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnCheckForUpdates = nullptr;
    QPushButton *btnRefresh = nullptr;

protected:
    // The chooser; the product's by default.
    virtual TfrmZOLTForm *NewManager();

private:
    // Carries the data IDs from one call of ZOLTSearchSelectResult to the next. With three rows
    // chosen, Done arrives as false, false, true: each call adds an ID and the third sends all
    // three. It has to be empty when a new choice starts, or earlier IDs would go out again.
    std::unique_ptr<TStringList> FIDsToAdd;
    // Takes the place of the component the other panels get from their base, so SvcComp and
    // Service are not available here.
    std::unique_ptr<TZOLTServerAutoUpdateSvcClient> FSvcClient;
};

class TfrmDataUpdatesAdmin : public TfrmZOLTDataUpdatesAdmin {
    Q_OBJECT
    KV_CLASS(TfrmDataUpdatesAdmin, TfrmZOLTDataUpdatesAdmin)
public:
    using TfrmZOLTDataUpdatesAdmin::TfrmZOLTDataUpdatesAdmin;
};

// The items' objects: the panels, made when the administration window first shows them.
class TAdminServerUpdatesWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    // Takes neither owner nor panel, so the wrapper can exist before its panel does; creating one
    // does not create the panel.
    TAdminServerUpdatesWrapper();
};

class TServerDataUpdatesAdminWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TServerDataUpdatesAdminWrapper();
};
