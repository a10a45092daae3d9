#include "uZOLTAppUpdateHelper.h"
#include "uClientConsts.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaWorkstation.h"

#include "uZOLTAppUpdateInclude.h"
#include "uZOLTAppUpdateSignature.h"
#include "uZOLTLib.h"

#include "ZOLTServerClientUpdateLib_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Far above the 64 bytes of a signature: anything bigger is not one and is not read.
constexpr qint64 MaxSignatureFileSize = 4096;

void RemoveLocalFile(const QString &FileName) {
    if (!FileName.isEmpty() && QFileInfo::exists(FileName))
        QFile::remove(FileName);
}

} // namespace

TZOLTAppUpdateHelper::TZOLTAppUpdateHelper(
    const TInterfacePtr<IZOLTClientUpdateSvc> &UpdSvc,
    const TInterfacePtr<IZOLTUpdServerToClientFileTransferQueueSvc> &FileSvc,
    TZOLTCompression *Compression, const TInterfacePtr<IZOLTAppUpdateHelperCallback> &Callback)
    : FUpdSvc(UpdSvc)
    , FFileSvc(FileSvc)
    , FCompression(Compression)
    , FCallback(Callback)
    , FPublicKeyFile(ZOLTAppUpdatePublicKeyFile()) {}

TZOLTAppUpdateHelper::~TZOLTAppUpdateHelper() = default;

void TZOLTAppUpdateHelper::UpdateCallbackStatusMsg(int Progress, const QString &Msg) {
    FLastStatusMsg = Msg;
    CodeSite().Send(Msg);
    if (FCallback)
        FCallback->UpdateStatus(Progress, Msg);
}

void TZOLTAppUpdateHelper::CompressUpdateStatus(int Progress, const QString &, bool &) {
    if (FCallback)
        FCallback->UpdateStatus(Progress, FLastStatusMsg);
}

void TZOLTAppUpdateHelper::CompressStart() {}

void TZOLTAppUpdateHelper::CompressFinish() {}

void TZOLTAppUpdateHelper::ServerToClientFileTransferStatus(int Progress, bool &) {
    if (FCallback)
        FCallback->UpdateStatus(Progress, FLastStatusMsg);
}

void TZOLTAppUpdateHelper::NotifyUpdateAvailable(bool &Notified) {
    if (Notified)
        return;
    Notified = true;
    if (FCallback)
        FCallback->UpdateAvailable();
}

TZOLTServerToClientFileTransferQueueSvcHelper &TZOLTAppUpdateHelper::FileTransfer() {
    if (!FFileTransfer)
        FFileTransfer = std::make_unique<TZOLTServerToClientFileTransferQueueSvcHelper>(
            TInterfacePtr<IZOLTServerToClientFileTransferQueueSvc>(FFileSvc.get()),
            TInterfacePtr<IZOLTServerToClientFileTransferQueueSvcHelperCallback>(this));
    return *FFileTransfer;
}

TInterfacePtr<IZOLTCompressionDecompressIntf> TZOLTAppUpdateHelper::Decompressor() {
    if (!FDecompress || FDecompress->GetCompressionID() != 1)
        FDecompress = TZOLTCompression::GetDecompressIntf(
            1, TInterfacePtr<IZOLTCompressionCallbackIntf>(this));
    if (!FDecompress)
        throw Exception(QStringLiteral("Could not file compression inteface."));
    return FDecompress;
}

bool TZOLTAppUpdateHelper::DownloadSignedPackage(const QString &FileID, QString &PackageFile) {
    QString PackageID;
    QString SignatureID;
    SplitUpdateFileIDs(FileID, PackageID, SignatureID);
    if (SignatureID.isEmpty()) {
        // The server keeps a queued file until it is let go.
        FFileSvc->TransferFileCancel(PackageID);
        throw EZOLTAppUpdateSignatureError(
            QStringLiteral("The update package carries no signature; it was not installed."));
    }
    if (!FileTransfer().GetFileToTempFile(PackageID, PackageFile)) {
        FFileSvc->TransferFileCancel(SignatureID);
        return false;
    }
    auto DropPackage = qScopeGuard([&] { RemoveLocalFile(PackageFile); });

    QString SignatureFile;
    const bool HaveSignature = FileTransfer().GetFileToTempFile(SignatureID, SignatureFile);
    const auto DropSignature = qScopeGuard([&] { RemoveLocalFile(SignatureFile); });
    if (!HaveSignature)
        return false;
    QByteArray Signature;
    QFile File(SignatureFile);
    if (File.size() <= MaxSignatureFileSize && File.open(QIODevice::ReadOnly))
        Signature = File.readAll();
    else
        Signature = QByteArray(MaxSignatureFileSize, '\0'); // not a signature: fails below

    ZOLTAppUpdateSignature::VerifyFile(PackageFile, Signature, FPublicKeyFile);
    DropPackage.dismiss();
    return true;
}

void TZOLTAppUpdateHelper::Extract(const QString &PackageFile, const QString &Folder) {
    const TInterfacePtr<IZOLTCompressionDecompressIntf> Decompress = Decompressor();
    if (!QDir().mkpath(Folder))
        throw EInOutError(QStringLiteral("Cannot create folder \"%1\"").arg(Folder));
    CodeSite().Send(QStringLiteral("Decompressing file"), PackageFile);
    UpdateCallbackStatusMsg(0, QStringLiteral("Extracting update..."));
    Decompress->ExtractAll(PackageFile, Folder);
}

bool TZOLTAppUpdateHelper::UpdateToProduct(const QString &AppID, const QString &AppManifestXMLFile,
                                           const QString &UpdWorkDir, const QString &AppWorkDir) {
    auto Trace = CodeSite().TraceMethod(QStringLiteral("UpdateToProduct"));
    bool Result = false;
    const QString Manifest = ZOLTLib::LoadFromFileToString(AppManifestXMLFile);
    bool Notified = false;
    try {
        UpdateCallbackStatusMsg(0, QStringLiteral("Checking for update to updater..."));
        QString FileID;
        if (FUpdSvc->UpdateToServiceUpdater(AppID, Manifest, FileID)) {
            NotifyUpdateAvailable(Notified);
            UpdateCallbackStatusMsg(0, QStringLiteral("Update to updater available..."));
            FileTransfer();
            UpdateCallbackStatusMsg(0, QStringLiteral("Downloading update to updater..."));
            QString PackageFile;
            if (DownloadSignedPackage(FileID, PackageFile)) {
                const auto Drop = qScopeGuard([&] { RemoveLocalFile(PackageFile); });
                const QString Folder = UpdWorkDir.isEmpty() ? ClientProgramFolder() : UpdWorkDir;
                CodeSite().Send(QStringLiteral("UpdUpdDir"), Folder);
                Extract(PackageFile, Folder);
            }
        } else {
            UpdateCallbackStatusMsg(0, QStringLiteral("No update to updater found."));
        }

        UpdateCallbackStatusMsg(0, QStringLiteral("Checking for application update..."));
        FileID.clear();
        if (FUpdSvc->UpdateToProduct(AppID, Manifest, FileID)) {
            NotifyUpdateAvailable(Notified);
            UpdateCallbackStatusMsg(0, QStringLiteral("Application update available..."));
            FileTransfer();
            UpdateCallbackStatusMsg(0, QStringLiteral("Downloading application update..."));
            QString PackageFile;
            if (DownloadSignedPackage(FileID, PackageFile)) {
                const auto Drop = qScopeGuard([&] { RemoveLocalFile(PackageFile); });
                QString Folder = AppWorkDir;
                if (Folder.isEmpty()) {
                    Folder = ClientProgramFolder() + AppUpdateConsts.Client.TempUpdDirName;
                    // A link there goes alone; what it points at is not ours to empty.
                    if (QFileInfo(Folder).isSymLink())
                        QFile::remove(Folder);
                    else if (QFileInfo::exists(Folder))
                        QDir(Folder).removeRecursively();
                }
                CodeSite().Send(QStringLiteral("AppUpdDir"), Folder);
                Extract(PackageFile, Folder);
                Result = true;
            }
        } else {
            UpdateCallbackStatusMsg(0, QStringLiteral("No application update available."));
        }
    } catch (const EZOLTClientUpdateUnavailable &E) {
        CodeSite().SendException(E);
    }
    return Result;
}

QString ZOLTAppUpdatePublicKeyFile() {
    QString FileName;
    if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
        FileName = KelvaWorkstationLib::WorkstationSetting(
                       Globals->PersistedConfig(), ClientConsts.Main.ConfigName,
                       AppUpdateConsts.Signature.PublicKeyFileSetting)
                       .toString()
                       .trimmed();
    if (FileName.isEmpty())
        FileName = AppUpdateConsts.Signature.PublicKeyFile;
    return QFileInfo(FileName).isAbsolute() ? FileName : ClientProgramFolder() + FileName;
}
