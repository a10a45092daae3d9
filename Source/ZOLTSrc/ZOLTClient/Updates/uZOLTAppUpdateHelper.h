#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFileTransferHelpers.h"

#include "uZOLTCompression.h"
#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class IZOLTClientUpdateSvc;
class IZOLTUpdServerToClientFileTransferQueueSvc;

// What the update helper tells its window: that there is something to do, and how far it is.
class KVLIB_EXPORT IZOLTAppUpdateHelperCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6BEDBDF8-4A77-4006-8780-FAE91AF1F58B}")
    virtual void UpdateAvailable() = 0;
    virtual void UpdateStatus(int Progress, const QString &StatusMsg) = 0;
};

// Asks the server for a newer updater and a newer application, downloads each package with its
// signature through the update file queue, checks the signature against the installation's
// public key and only then unpacks the package into its work folder. A package without a
// signature, or whose signature does not hold, raises EZOLTAppUpdateSignatureError and nothing
// of it is unpacked. Not reference-counted: its creator frees it.
class KVLIB_EXPORT TZOLTAppUpdateHelper
    : public TZOLTInterfacedObjectNoRef,
      public IZOLTCompressionCallbackIntf,
      public IZOLTServerToClientFileTransferQueueSvcHelperCallback {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTCompressionCallbackIntf,
                  IZOLTServerToClientFileTransferQueueSvcHelperCallback)
public:
    // Compression is the globals' front end and may be nil; Callback may be empty.
    TZOLTAppUpdateHelper(const TInterfacePtr<IZOLTClientUpdateSvc> &UpdSvc,
                         const TInterfacePtr<IZOLTUpdServerToClientFileTransferQueueSvc> &FileSvc,
                         TZOLTCompression *Compression,
                         const TInterfacePtr<IZOLTAppUpdateHelperCallback> &Callback);
    ~TZOLTAppUpdateHelper() override;

    // True when an application update was downloaded, checked and unpacked into AppWorkDir (the
    // program folder's "$APPUPDATE$" when empty). An updater update goes into UpdWorkDir (the
    // program folder when empty) and does not count. The server having no update service
    // (EZOLTClientUpdateUnavailable) ends the check with the result so far; every other error
    // goes on.
    bool UpdateToProduct(const QString &AppID, const QString &AppManifestXMLFile,
                         const QString &UpdWorkDir, const QString &AppWorkDir);
    // Keeps Msg as the last status, logs it and passes both to the callback.
    void UpdateCallbackStatusMsg(int Progress, const QString &Msg);

    // The Ed25519 public key (PEM) packages are checked against; ZOLTAppUpdatePublicKeyFile()
    // unless set.
    const QString &PublicKeyFile() const { return FPublicKeyFile; }
    void SetPublicKeyFile(const QString &Value) { FPublicKeyFile = Value; }
    const QString &LastStatusMsg() const { return FLastStatusMsg; }

    // Progress of the archive and of the download goes to the callback with the last status;
    // neither ever cancels.
    void CompressUpdateStatus(int Progress, const QString &StatusMsg, bool &Cancel) override;
    void CompressStart() override;
    void CompressFinish() override;
    void ServerToClientFileTransferStatus(int Progress, bool &Cancel) override;

private:
    void NotifyUpdateAvailable(bool &Notified);
    TZOLTServerToClientFileTransferQueueSvcHelper &FileTransfer();
    TInterfacePtr<IZOLTCompressionDecompressIntf> Decompressor();
    // Downloads the package FileID names and its signature, and checks them; false, with
    // nothing left behind, when a download fails. PackageFile is the caller's to delete.
    bool DownloadSignedPackage(const QString &FileID, QString &PackageFile);
    void Extract(const QString &PackageFile, const QString &Folder);

    TInterfacePtr<IZOLTClientUpdateSvc> FUpdSvc;
    TInterfacePtr<IZOLTUpdServerToClientFileTransferQueueSvc> FFileSvc;
    [[maybe_unused]] TZOLTCompression *FCompression = nullptr;
    TInterfacePtr<IZOLTAppUpdateHelperCallback> FCallback;
    std::unique_ptr<TZOLTServerToClientFileTransferQueueSvcHelper> FFileTransfer;
    TInterfacePtr<IZOLTCompressionDecompressIntf> FDecompress;
    QString FPublicKeyFile;
    QString FLastStatusMsg;
};

// The public key file packages are checked against: the workstation's "Main" setting
// "UpdatePublicKeyFile" when it names one (relative to the program folder), else
// "UPDATEKEY.PEM" in the program folder.
KVLIB_EXPORT QString ZOLTAppUpdatePublicKeyFile();
