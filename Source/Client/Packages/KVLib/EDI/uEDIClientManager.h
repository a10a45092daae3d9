#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTEventDirector.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"
#include "uZOLTMessageInclude.h"

#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class TKelvaCommentsPage;
struct TKelvaRecordKind;

// The EDI client agents: permission and data ID "Configure - EDI Clients".
KVLIB_EXPORT const TKelvaRecordKind &EDIClientRecordKind();

// The bus message types of the server's connect and disconnect events.
struct KVLIB_EXPORT TEDIClientAdminMessageTypes {
    QString Connected;
    QString Disconnected;
};
struct KVLIB_EXPORT TEDIClientAdminConstsRecord {
    TEDIClientAdminMessageTypes Messages;
};
KVLIB_EXPORT const TEDIClientAdminConstsRecord &TEDIClientAdminConsts();

class KVLIB_EXPORT TEDIClientAdminMessage : public TZOLTMessage {
public:
    TEDIClientAdminMessage(const QString &TypeID, const QString &AEDIClientID);
    ~TEDIClientAdminMessage() override;
    QString EDIClientID;
};
class KVLIB_EXPORT TEDIClientAdminMessageConnected : public TEDIClientAdminMessage {
public:
    explicit TEDIClientAdminMessageConnected(const QString &AEDIClientID);
};
class KVLIB_EXPORT TEDIClientAdminMessageDisconnected : public TEDIClientAdminMessage {
public:
    explicit TEDIClientAdminMessageDisconnected(const QString &AEDIClientID);
};

// The client of "EDIClientAdminSvc".
class KVLIB_EXPORT TEDIClientAdminSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TEDIClientAdminSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TEDIClientAdminSvcClient(TComponent *AOwner = nullptr);
    ~TEDIClientAdminSvcClient() override;
    TInterfacePtr<IEDIClientAdminSvc> Svc() const {
        return TZOLTROSvcClientDataModule::Svc<IEDIClientAdminSvc>();
    }
};

// The server's "EDIClientAdminEvt" events as bus messages to every receiver.
class KVLIB_EXPORT TEDIClientAdminEventHandler : public TZOLTEventHandler,
                                                 public IEDIClientAdminEvt {
    KV_INTERFACES(TZOLTEventHandler, IEDIClientAdminEvt)

public:
    static constexpr const char *EventID = "EDIClientAdminEvt";

    void EDIClientConnected(const QString &aEDIClientID) override;
    void EDIClientDisconnected(const QString &aEDIClientID) override;

protected:
    ~TEDIClientAdminEventHandler() override;
    void NeedEventIDs(QStringList &List) override;
};

// "EDI Client Manager": every client, with whether its agent is connected (kept current by the
// server's events between reloads), its status text and the fire-all request.
class KVLIB_EXPORT TfrmEDIClientManager : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmEDIClientManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmEDIClientManager(TComponent *AOwner);
    ~TfrmEDIClientManager() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    // Connected and disconnected clients change their row in place.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    void RefreshStatusClick();
    void FireAllProfilesClick();

    QPlainTextEdit *memStatus = nullptr;
    QPushButton *btnRefreshStatus = nullptr;
    QPushButton *btnFireAll = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override {}

private:
    void SetConnected(const QString &ClientID, bool Connected);

    std::unique_ptr<TEDIClientAdminSvcClient> FSvcClient;
    TEDIClientAdminEventHandler *FEventHandler = nullptr;
};

// "EDI Clients" of the administration: the manager embedded, every client listed.
class KVLIB_EXPORT TfrmEDIClientsAdmin : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmEDIClientsAdmin, TfrmZOLTConfigurePanel)

public:
    explicit TfrmEDIClientsAdmin(TComponent *AOwner);
    ~TfrmEDIClientsAdmin() override;

    void DoInit() override;
    void FormDestroy(TObject *Sender) override;

    QPointer<TfrmEDIClientManager> Manager;
};

// "EDI Client": the name, unit ID and inactive flag, the profiles the client runs with their
// intervals, and the comments.
class KVLIB_EXPORT TfrmEDIClientEditor : public TfrmKelvaRecordKindEditor,
                                         public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmEDIClientEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTSearchSelectResult)

public:
    explicit TfrmEDIClientEditor(TComponent *AOwner);
    ~TfrmEDIClientEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void OpenDatasets() override;
    void NewRecord() override;
    void SaveChanges() override;

    // The chosen profiles of the EDI profile manager; those already linked are left.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void AddProfileClick();
    void RemoveProfileClick();
    void EditProfileClick();

    QTabWidget *pgcMain = nullptr;
    QWidget *tabProfiles = nullptr;
    QWidget *tabComments = nullptr;
    QToolBar *barProfiles = nullptr;
    QAction *actAddProfile = nullptr;
    QAction *actRemoveProfile = nullptr;
    QAction *actEditProfile = nullptr;
    TdxDBGrid *grdProfiles = nullptr;
    QLabel *lblNoProfiles = nullptr;
    TDAMemDataTable *tblLinks = nullptr;
    TDataSource *dsrLinks = nullptr;
    std::unique_ptr<TKelvaCommentsPage> Comments;

private:
    void UpdateProfileActions();
    QString ClientName() const;
};

KVLIB_EXPORT void EditEDIClientMDI(const QString &EDIClientID, QWidget *ParentForm);
