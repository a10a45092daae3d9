#pragma once

#include "KVLibGlobal.h"
#include "uZOLTAppUpdateHelper.h"
#include "uZOLTForm.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class IKelvaSvc;
class QFrame;
class QLabel;
class QProgressBar;
class TRORemoteService;

// The update window: asks the server of the current connection for updates, shows itself only
// when there is one, and hands a downloaded, checked and unpacked application update to the
// local client service. The two work folders are new private folders (mode 0700, made with
// mkdtemp) in WorkFolderParent: "KVUPD_" and "KVAPP_" followed by six random characters. They
// are left to the client service when handed over and removed otherwise.
class KVLIB_EXPORT TCheckForUpdateClient : public TfrmZOLTForm,
                                           public IZOLTAppUpdateHelperCallback {
    Q_OBJECT
    KV_CLASS(TCheckForUpdateClient, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IZOLTAppUpdateHelperCallback)

public:
    explicit TCheckForUpdateClient(TComponent *AOwner);
    ~TCheckForUpdateClient() override;

    // True when an application update was handed to the client service: the caller then starts
    // the update status program and ends. Without "manifest.xml" in the program folder the
    // server is not asked. Every error of the check is logged, kept in LastError and answers
    // false.
    bool CheckForUpdate();

    // Centres the window and shows it, not modally.
    void UpdateAvailable() override;
    // Shows the text and progress and lets the window repaint.
    void UpdateStatus(int Progress, const QString &StatusMsg) override;

    // Registers the two service components with the session's service list, and unregisters
    // them.
    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    QFrame *pnlTop = nullptr;
    QLabel *imgTop = nullptr;
    QLabel *lblStatusMsg = nullptr;
    QProgressBar *prgProgress = nullptr;
    // "ClientUpdateSvc" and "UpdServerToClientFileTransferQueueSvc".
    std::unique_ptr<TRORemoteService> ClientUpdateSvcComp;
    std::unique_ptr<TRORemoteService> UpdServerToClientFileTransferQueueSvcComp;

    // The client service the update goes to; empty: the product globals' one.
    TInterfacePtr<IKelvaSvc> KelvaSvc;
    // Where the work folders are made; empty: the system's temporary folder.
    QString WorkFolderParent;
    // The public key packages are checked against; empty: ZOLTAppUpdatePublicKeyFile().
    QString PublicKeyFile;

    // The message of the error that ended the last check; empty when none did.
    const QString &LastError() const { return FLastError; }
    // The work folders of the last check; empty when none were made.
    const QString &UpdWorkDir() const { return FUpdWorkDir; }
    const QString &AppWorkDir() const { return FAppWorkDir; }

private:
    void MakeWorkFolders();
    void RemoveWorkFolders();

    QString FLastError;
    QString FUpdWorkDir;
    QString FAppWorkDir;
    bool FServicesRegistered = false;
};

// Makes a hidden update window, runs its check and frees it. KelvaSvc: as the window's.
KVLIB_EXPORT bool CheckForUpdate(const TInterfacePtr<IKelvaSvc> &KelvaSvc = {});
