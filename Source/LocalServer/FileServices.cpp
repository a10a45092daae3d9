#include "FileServices.h"

#include "LocalFileTransfers.h"
#include "LocalObjectStore.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/SysUtils.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <memory>

namespace {

using TTransfersPtr = std::shared_ptr<TLocalFileTransfers>;
using TObjectStorePtr = std::shared_ptr<TLocalObjectStore>;

using TChecksPtr = std::shared_ptr<const TFileServiceChecks>;

// Whose transfers they are: the session's own ID, which only the server's memory holds, its
// user and its address.
TLocalTransferOwner TransferOwner(const TFileServiceChecks &checks,
                                  const TROServerSession &session) {
    return TLocalTransferOwner(session.ClientID.ToString(),
                               checks.UserOf ? checks.UserOf(session) : QString(),
                               session.Address);
}

class TTmpFileStorageService : public TTmpFileStorageSvc_ServiceImpl {
public:
    TTmpFileStorageService(TTransfersPtr transfers, TLocalTransferOwner owner)
        : FTransfers(std::move(transfers))
        , FOwner(std::move(owner)) {}

    QString TransferFileStart(const QString &OrigFilename) override {
        return FTransfers->BeginUpload(FOwner, OrigFilename);
    }
    void TransferFileChunk(const QString &FileID, TROBinaryMemoryStream *FileData) override {
        FTransfers->AppendUpload(FileID, FileData ? FileData->Bytes() : QByteArray());
    }
    void TransferFileFinished(const QString &FileID) override { FTransfers->FinishUpload(FileID); }
    void TransferFileCancel(const QString &FileID) override { FTransfers->CancelUpload(FileID); }
    void DeleteFile(const QString &FileID) override { FTransfers->DeleteUpload(FileID); }
    void DeleteFiles(TZOLTTmpFileStorageFiles *Files) override {
        if (!Files)
            return;
        for (int i = 0; i < Files->Count(); ++i)
            FTransfers->DeleteUpload(Files->GetItems(i));
    }

private:
    TTransfersPtr FTransfers;
    TLocalTransferOwner FOwner;
};

// Also serves the update downloads' queue, whose interface adds nothing.
class TFileTransferQueueService : public TServerToClientFileTransferQueueSvc_ServiceImpl {
public:
    TFileTransferQueueService(TTransfersPtr transfers, TLocalTransferOwner owner)
        : FTransfers(std::move(transfers))
        , FOwner(std::move(owner)) {}

    void TransferFileStart(const QString &FileID, qint64 &TotalSize) override {
        TotalSize = FTransfers->BeginDownload(FOwner, FileID);
    }
    // The dispatcher answers this ahead of the implementation (AnswerChunk).
    std::unique_ptr<TROBinaryMemoryStream> TransferFileChunk(const QString &FileID,
                                                             qint32 Sequence) override {
        return std::make_unique<TROBinaryMemoryStream>(FTransfers->DownloadChunk(FileID, Sequence));
    }
    void TransferFileFinished(const QString &FileID) override {
        FTransfers->FinishDownload(FileID);
    }
    void TransferFileCancel(const QString &FileID) override { FTransfers->CancelDownload(FileID); }

private:
    TTransfersPtr FTransfers;
    TLocalTransferOwner FOwner;
};

// The kinds of stored objects that carry a right: an object one of them holds is read with the
// view bit of its key (a group without a value for it reads none). What no kind claims (a
// filed document, whose editor names no right) is read by any session.
struct TObjectKind {
    const char *Holds; // each ? is the object's ID
    const char *PermissionKey;
};
const TObjectKind ObjectKinds[] = {
    {"SELECT 1 FROM ChEncntr WHERE EncounterID = ? COLLATE NOCASE OR DOCUMENTOBJMANID = ? COLLATE "
     "NOCASE UNION ALL SELECT 1 FROM ChEncntrSignedNotes WHERE OBJMANID = ? COLLATE NOCASE",
     "Encounters"},
    {"SELECT 1 FROM MailMerg WHERE OBJMANID = ? COLLATE NOCASE", "Mail Merge Templates"},
    {"SELECT 1 FROM ChPatEdu WHERE OBJMANID = ? COLLATE NOCASE", "Patient Education"},
};

class TObjManService : public TObjManSvc_ServiceImpl {
public:
    TObjManService(TLocalServer &server, TROServerSession &session, TChecksPtr checks,
                   TTransfersPtr transfers, TObjectStorePtr store)
        : FServer(server)
        , FSession(session)
        , FChecks(std::move(checks))
        , FTransfers(std::move(transfers))
        , FStore(std::move(store)) {}

    void DeleteObject(const QString &ObjManID) override {
        AuditedWrite(3, [&] { FStore->Delete(ObjManID); });
    }

    // Each part goes on the queue for the client to pull.
    std::unique_ptr<TZOLTObjectItem> GetObject(const QString &ObjManID) override {
        CheckMayRead(ObjManID);
        const std::optional<TLocalObject> object = FStore->Find(ObjManID);
        if (!object)
            throw EROException(QStringLiteral("Object not found: %1").arg(ObjManID.trimmed()));
        auto item = std::make_unique<TZOLTObjectItem>();
        item->SetObjManID(object->ObjManID);
        item->SetObjTypeID(object->ObjTypeID);
        item->SetObjSize(object->ObjSize);
        for (const TLocalObjectPart &part : object->Parts) {
            TZOLTObjectSubItem *sub = item->SubItems()->Add();
            sub->SetSubItemID(part.SubItemID);
            sub->SetObjCompID(part.ObjCompID);
            sub->SetSubItemSize(part.SubItemSize);
            sub->SetFileID(FTransfers->QueueCopyOf(part.Path));
        }
        return item;
    }

    // The parts' files come from the temporary storage, which keeps them until the client
    // deletes them there.
    void EditObject(TZOLTObjectItem *ObjectItem) override {
        if (!ObjectItem)
            throw EROException(QStringLiteral("The object is missing"));
        TLocalObject object;
        object.ObjManID = ObjectItem->ObjManID();
        object.ObjTypeID = ObjectItem->ObjTypeID();
        object.ObjSize = ObjectItem->ObjSize();
        const TZOLTObjectSubItems *subItems = ObjectItem->SubItems();
        for (int i = 0; i < subItems->Count(); ++i) {
            const TZOLTObjectSubItem *sub = subItems->GetItems(i);
            if (!sub)
                throw EROException(QStringLiteral("Part %1 of the object is missing").arg(i + 1));
            TLocalObjectPart part;
            part.SubItemID = sub->SubItemID();
            part.ObjCompID = sub->ObjCompID();
            part.SubItemSize = sub->SubItemSize();
            part.Path = FTransfers->UploadedFile(sub->FileID());
            object.Parts << part;
        }
        AuditedWrite(2, [&] { FStore->Store(object); });
    }

    // A copy is a read of the source.
    void CopyObject(const QString &SrcObjManID, const QString &DestObjManID) override {
        CheckMayRead(SrcObjManID);
        AuditedWrite(2, [&] { FStore->Copy(SrcObjManID, DestObjManID); });
    }

private:
    void CheckMayRead(const QString &objManID) const {
        const QString id = objManID.trimmed();
        const QSqlDatabase db = FServer.Database().Database();
        for (const TObjectKind &kind : ObjectKinds) {
            const QString sql = QLatin1String(kind.Holds);
            const QVariantList values(sql.count(QLatin1Char('?')), id);
            if (!LocalSqlRun(db, sql, values).next())
                continue;
            const QString key = QLatin1String(kind.PermissionKey);
            // A server that gives no check of rights serves no record of a kind that needs one.
            if (!FChecks->Holds || !FChecks->Holds(FSession, key, 1))
                throw EZOLTPermissionDenied(
                    QStringLiteral("You may not view records of %1").arg(key));
        }
    }

    // A write the schema refuses for a signed note is audited.
    template <class TWrite> void AuditedWrite(int action, TWrite write) {
        try {
            write();
        } catch (const Exception &e) {
            if (FChecks->Refused)
                FChecks->Refused(FSession, action, e.Message());
            throw;
        }
    }

    TLocalServer &FServer;
    TROServerSession &FSession;
    TChecksPtr FChecks;
    TTransfersPtr FTransfers;
    TObjectStorePtr FStore;
};

// A download's chunks are answered here rather than by the contract's invoker, so that their
// answers go without deflate: the parts are mostly compressed already (zip archives, images,
// documents), and trying to deflate each chunk costs many times what sending it does.
void AnswerChunk(TLocalServer &server, TLocalFileTransfers &transfers, TROInvokeContext &context) {
    if (server.SessionGate)
        server.SessionGate(context.Session());
    TROSerializer &in = context.Request().Serializer();
    QString fileID;
    in.ReadAnsiString(QStringLiteral("FileID"), fileID);
    qint32 sequence = 0;
    in.ReadInteger(QStringLiteral("Sequence"), sequence);
    TROBinaryMemoryStream chunk(transfers.DownloadChunk(fileID, sequence));
    if (auto *answer = dynamic_cast<TROBinMessage *>(&context.Response()))
        answer->SetUseCompression(false);
    context.Response().Serializer().WriteBinary(QStringLiteral("Result"), &chunk);
}

// Each answer of a download passes through several buffers of a chunk's size (the file's bytes,
// the message, its frame, the socket's). With glibc's defaults those go back to the system when
// freed and come back as new zeroed pages for the next chunk, which costs more than copying
// them: the server keeps such blocks in its heap for reuse instead.
void KeepChunkBuffers() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

template <class T, class... Args> TInterfacePtr<IInterface> ServeFiles(Args &&...args) {
    return TInterfacePtr<IInterface>(NewInterfaced<T>(std::forward<Args>(args)...));
}

} // namespace

namespace {
QString LocalFilesFolder(TLocalServer &server) {
    const QFileInfo database(server.Database().FileName());
    return database.absolutePath() + QLatin1Char('/') + database.completeBaseName() +
           QStringLiteral("-files");
}
} // namespace

QString LocalObjectStoreFolder(TLocalServer &server) {
    return LocalObjectStoreFolderOf(server.Database().FileName());
}

std::shared_ptr<TLocalFileTransfers> RegisterFileServices(TLocalServer &server,
                                                          TFileServiceChecks fileChecks) {
    const auto checks = std::make_shared<const TFileServiceChecks>(std::move(fileChecks));
    const QString folder = LocalFilesFolder(server);
    KeepChunkBuffers();
    TLocalFileTransfers::TLimits limits;
    limits.MaxOpenPerOwner = server.Options().MaxOpenTransfers;
    limits.OpenIdleMilliseconds = server.Options().TransferIdleTimeout;
    limits.MaxUploadBytes = [&server] {
        QSqlQuery q = LocalSqlRun(
            server.Database().Database(),
            QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = 'MaxUploadBytes'"));
        return q.next() ? q.value(0).toString().trimmed().toLongLong() : qint64(0);
    };
    limits.MaxOpenPerUser = limits.MaxOpenPerAddress = 2 * limits.MaxOpenPerOwner;
    limits.MaxOpen = std::max(limits.MaxOpen, 4 * limits.MaxOpenPerUser);
    limits.MaxUploadBytesPerUser = [&server] {
        QSqlQuery q = LocalSqlRun(
            server.Database().Database(),
            QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = 'MaxUploadBytesPerUser'"));
        return q.next() ? q.value(0).toString().trimmed().toLongLong() : qint64(0);
    };
    auto transfers = std::make_shared<TLocalFileTransfers>(folder, limits);

    auto store =
        std::make_shared<TLocalObjectStore>(server.Database(), LocalObjectStoreFolder(server));

    for (const char *name : {"TmpFileStorageSvc", "ZOLTTmpFileStorageSvc"})
        server.RegisterService(QLatin1String(name), [checks, transfers](TROServerSession &session) {
            return ServeFiles<TTmpFileStorageService>(transfers, TransferOwner(*checks, session));
        });
    for (const char *name :
         {"ServerToClientFileTransferQueueSvc", "ZOLTServerToClientFileTransferQueueSvc",
          "UpdServerToClientFileTransferQueueSvc", "ZOLTUpdServerToClientFileTransferQueueSvc"}) {
        server.RegisterService(QLatin1String(name), [checks, transfers](TROServerSession &session) {
            return ServeFiles<TFileTransferQueueService>(transfers,
                                                         TransferOwner(*checks, session));
        });
        server.Dispatcher().RegisterOperation(QLatin1String(name),
                                              QStringLiteral("TransferFileChunk"),
                                              [&server, transfers](TROInvokeContext &context) {
                                                  AnswerChunk(server, *transfers, context);
                                              });
    }
    for (const char *name : {"ObjManSvc", "ZOLTObjManSvc"})
        server.RegisterService(QLatin1String(name),
                               [&server, checks, transfers, store](TROServerSession &session) {
                                   return ServeFiles<TObjManService>(server, session, checks,
                                                                     transfers, store);
                               });
    return transfers;
}
