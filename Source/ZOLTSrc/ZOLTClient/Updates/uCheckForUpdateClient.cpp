#include "uCheckForUpdateClient.h"
#include "uClientConsts.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaLogin.h"
#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include "uZOLTAppUpdateInclude.h"
#include "uZOLTCodeSiteLoggerUpdate.h"

#include "KVSvrCore_Intf.h"
#include "KelvaSvcLib_Intf.h"
#include "ZOLTServerClientUpdateLib_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"

#include "Log/CodeSite.h"
#include "RO/Proxy.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cstdlib>

KV_DEFINE_CLASS(TCheckForUpdateClient, TfrmZOLTForm)

namespace {

// A new folder only this user may enter, under a name nobody can guess beforehand.
QString MakePrivateFolder(const QString &Parent, const QString &Prefix) {
    QByteArray Template =
        QFile::encodeName(QDir(Parent).filePath(Prefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(Template.data()))
        throw EInOutError(
            QStringLiteral("Cannot create a work folder for the update in \"%1\"").arg(Parent));
    return QFile::decodeName(Template);
}

} // namespace

TCheckForUpdateClient::TCheckForUpdateClient(TComponent *AOwner)
    : TfrmZOLTForm(AOwner)
    , ClientUpdateSvcComp(std::make_unique<TRORemoteService>())
    , UpdServerToClientFileTransferQueueSvcComp(std::make_unique<TRORemoteService>()) {
    SetCaption(QStringLiteral("Kelvaro Update - Step 1 of 2"));
    SetBorderStyle(TFormBorderStyle::bsToolWindow);
    ClientUpdateSvcComp->SetServiceName(QStringLiteral("ClientUpdateSvc"));
    UpdServerToClientFileTransferQueueSvcComp->SetServiceName(
        QStringLiteral("UpdServerToClientFileTransferQueueSvc"));

    auto *Layout = new QVBoxLayout(this);
    pnlTop = new QFrame(this);
    pnlTop->setFrameShape(QFrame::NoFrame);
    auto *TopLayout = new QVBoxLayout(pnlTop);
    TopLayout->setContentsMargins(0, 0, 0, 0);
    imgTop = new QLabel(pnlTop);
    TopLayout->addWidget(imgTop);
    lblStatusMsg =
        new QLabel(QStringLiteral("Initializing communications with update service..."), this);
    lblStatusMsg->setWordWrap(true);
    prgProgress = new QProgressBar(this);
    prgProgress->setRange(0, 100);
    prgProgress->setValue(0);
    Layout->addWidget(pnlTop);
    Layout->addWidget(lblStatusMsg);
    Layout->addWidget(prgProgress);
    Layout->addStretch();
    SetClientWidth(420);
    SetClientHeight(140);
}

TCheckForUpdateClient::~TCheckForUpdateClient() {
    if (FServicesRegistered)
        if (TZOLTServiceList *Services = ZOLTServiceList())
            Services->UnregisterServices(
                {ClientUpdateSvcComp.get(), UpdServerToClientFileTransferQueueSvcComp.get()});
}

void TCheckForUpdateClient::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    if (TZOLTServiceList *Services = ZOLTServiceList()) {
        Services->RegisterServices(
            {ClientUpdateSvcComp.get(), UpdServerToClientFileTransferQueueSvcComp.get()});
        FServicesRegistered = true;
    }
}

void TCheckForUpdateClient::FormDestroy(TObject *Sender) {
    if (FServicesRegistered)
        if (TZOLTServiceList *Services = ZOLTServiceList())
            Services->UnregisterServices(
                {ClientUpdateSvcComp.get(), UpdServerToClientFileTransferQueueSvcComp.get()});
    FServicesRegistered = false;
    TfrmZOLTForm::FormDestroy(Sender);
}

void TCheckForUpdateClient::UpdateAvailable() {
    Center(Application().MainForm());
    show();
}

void TCheckForUpdateClient::UpdateStatus(int Progress, const QString &StatusMsg) {
    lblStatusMsg->setText(StatusMsg);
    prgProgress->setValue(Progress);
    QCoreApplication::processEvents();
}

void TCheckForUpdateClient::MakeWorkFolders() {
    const QString Parent = WorkFolderParent.isEmpty() ? QDir::tempPath() : WorkFolderParent;
    FUpdWorkDir = MakePrivateFolder(Parent, QStringLiteral("KVUPD_"));
    FAppWorkDir = MakePrivateFolder(Parent, QStringLiteral("KVAPP_"));
}

void TCheckForUpdateClient::RemoveWorkFolders() {
    for (QString *Folder : {&FUpdWorkDir, &FAppWorkDir}) {
        if (!Folder->isEmpty())
            QDir(*Folder).removeRecursively();
        Folder->clear();
    }
}

bool TCheckForUpdateClient::CheckForUpdate() {
    TCodeSiteLogger &Log = ZOLTCodeSiteLoggerUpdate();
    auto Trace = Log.TraceMethod(QStringLiteral("CheckForAppUpdate"));
    bool Result = false;
    FLastError.clear();
    FUpdWorkDir.clear();
    FAppWorkDir.clear();
    try {
        const QString ManifestFile = ClientProgramFolder() + AppUpdateConsts.Manifest.FileName;
        if (QFileInfo(ManifestFile).isFile()) {
            const auto UpdSvc = ClientUpdateSvcComp->GetService<IClientUpdateSvc>();
            const auto FileSvc = UpdServerToClientFileTransferQueueSvcComp
                                     ->GetService<IUpdServerToClientFileTransferQueueSvc>();
            TInterfacePtr<IKelvaSvc> Svc = KelvaSvc;
            if (!Svc)
                if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
                    Svc = Globals->KelvaSvc();
            TZOLTGlobals *Globals = ZOLTGlobals();

            MakeWorkFolders();
            TZOLTAppUpdateHelper Helper(
                TInterfacePtr<IZOLTClientUpdateSvc>(UpdSvc.get()),
                TInterfacePtr<IZOLTUpdServerToClientFileTransferQueueSvc>(FileSvc.get()),
                Globals ? Globals->Compression.get() : nullptr,
                TInterfacePtr<IZOLTAppUpdateHelperCallback>(this));
            if (!PublicKeyFile.isEmpty())
                Helper.SetPublicKeyFile(PublicKeyFile);
            if (Helper.UpdateToProduct(KelvaLoginConsts.AppID, ManifestFile, FUpdWorkDir,
                                       FAppWorkDir)) {
                if (!Svc)
                    throw Exception(QStringLiteral("The local client service is not available "
                                                   "to take the update."));
                UpdateStatus(0, QStringLiteral("Starting updater service..."));
                Log.Send(QStringLiteral("Notifying service of update"));
                Svc->ProcessDownloadedUpdate(FUpdWorkDir, FAppWorkDir);
                Result = true;
            }
        }
    } catch (const Exception &E) {
        FLastError = E.Message();
        Log.SendException(E);
    }
    // What was not handed over is nobody's: the names cannot be found again.
    if (!Result)
        RemoveWorkFolders();
    return Result;
}

bool CheckForUpdate(const TInterfacePtr<IKelvaSvc> &KelvaSvc) {
    TCheckForUpdateClient *Form = TfrmZOLTForm::Create<TCheckForUpdateClient>(nullptr);
    const auto Free = qScopeGuard([Form] { Form->Free(); });
    Form->KelvaSvc = KelvaSvc;
    return Form->CheckForUpdate();
}
