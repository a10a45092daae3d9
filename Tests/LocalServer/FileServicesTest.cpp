// The local server's temporary file storage, transfer queue and object store, driven through
// the raw service proxies against a running KVLocalServer.

#include "LocalFileTransfers.h"
#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerSession.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/RO.h"
#include "RTL/GUID.h"
#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// All five proxies are built on one message and one channel, so the session opened through Login
// also counts for Storage, Queue and ObjMan. Bytes travel a round trip: Upload sends them to
// Storage and yields a file ID, Store puts such IDs into an object, GetObject answers with file
// IDs to fetch, and Download pulls those through Queue.
struct TFileClient {
    explicit TFileClient(LocalServerFixture &server)
        : Message(server.CreateMessage())
        , Channel(server.CreateChannel())
        , Login(CoLoginSvc::Create(Message, Channel))
        , Storage(CoTmpFileStorageSvc::Create(Message, Channel))
        , Queue(CoServerToClientFileTransferQueueSvc::Create(Message, Channel))
        , ObjMan(CoObjManSvc::Create(Message, Channel)) {}

    // The password is read from the fixture passed in, so it must be the same server the proxies
    // were created for.
    bool LogIn(LocalServerFixture &server) {
        TZOLTLoginRequest request;
        request.SetUserName(QStringLiteral("admin"));
        request.SetPassword(LocalServerLogin::AdministratorPassword(server));
        request.SetComputerName(QStringLiteral("WS-1"));
        request.SetVersion(QStringLiteral("5.0.0.0"));
        return Login->Login(&request);
    }

    // A finished upload of the bytes in chunks of chunkSize.
    QString Upload(const QByteArray &bytes, qsizetype chunkSize = 65536) {
        const QString fileID = Storage->TransferFileStart(QStringLiteral("part.bin"));
        // mid() cuts the last chunk short: 70000 bytes at the default size go out as 65536 and
        // 4464. Empty input sends no chunk, yet the file is still started and finished. chunkSize
        // must be above zero or the loop never advances.
        for (qsizetype at = 0; at < bytes.size(); at += chunkSize) {
            TROBinaryMemoryStream chunk(bytes.mid(at, chunkSize));
            Storage->TransferFileChunk(fileID, &chunk);
        }
        // Without this the ID stays an open upload, which EditObject refuses as not completely
        // sent.
        Storage->TransferFileFinished(fileID);
        return fileID;
    }

    // Each part is uploaded to its end before its ID goes into the item, and EditObject is called
    // once with all of them. Parts are numbered from 1 in list order. An object already stored
    // under the ID is replaced.
    void Store(const QString &objManID, const QList<QByteArray> &parts) {
        TZOLTObjectItem item;
        item.SetObjManID(objManID);
        item.SetObjTypeID(4);
        for (int i = 0; i < parts.size(); ++i) {
            TZOLTObjectSubItem *sub = item.SubItems()->Add();
            sub->SetSubItemID(i + 1);
            sub->SetSubItemSize(qint32(parts[i].size()));
            sub->SetFileID(Upload(parts[i]));
            // The object's size grows with each part: "first" and "second" add 5 and then 6. Sizes
            // are 32-bit here, so a part must stay below 2 GiB.
            item.SetObjSize(item.ObjSize() + qint32(parts[i].size()));
        }
        ObjMan->EditObject(&item);
    }

    // The ID has to come from a GetObject answer, which queues the part. The start call fills in
    // total, and the loop runs until that many bytes have arrived, so a file of two and a half
    // chunks takes requests 1, 2 and 3. An empty file asks for no chunk but is still finished.
    QByteArray Download(const QString &fileID) {
        qint64 total = 0;
        Queue->TransferFileStart(fileID, total);
        QByteArray bytes;
        for (qint32 sequence = 1; bytes.size() < total; ++sequence) {
            const std::unique_ptr<TROBinaryMemoryStream> chunk =
                Queue->TransferFileChunk(fileID, sequence);
            // A number past the end is answered with an empty chunk, not an error. Without this
            // stop a file shorter than its announced total would be asked for forever; the caller
            // gets the bytes that came.
            if (!chunk || chunk->Size() == 0)
                break;
            bytes += chunk->Bytes();
        }
        // Finishing uses the ID up. Downloading the part again takes another GetObject.
        Queue->TransferFileFinished(fileID);
        return bytes;
    }

    // Message and Channel must stay declared first: members are initialised in order of
    // declaration, and the proxies below are created from these two.
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILoginSvc> Login;
    TInterfacePtr<ITmpFileStorageSvc> Storage;
    TInterfacePtr<IServerToClientFileTransferQueueSvc> Queue;
    TInterfacePtr<IObjManSvc> ObjMan;
};

QString ObjectID() {
    return TGUID::NewGuid().ToString();
}

// Counts on the disk itself, not through a service, so files left behind by a replaced or deleted
// object show up. A folder that does not exist counts as 0.
int StoredFileCount(LocalServerFixture &server) {
    return int(QDir(server.Folder() + QStringLiteral("/KVLocalServer-files/objects"))
                   .entryList(QDir::Files)
                   .size());
}

class FileServices : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test works without a
    // session.
    void SetUp() override { ASSERT_TRUE(Client.LogIn(Server)); }

    // The server is declared before the client because the client is built from it and, in reverse
    // order, destroyed before it.
    LocalServerFixture Server;
    TFileClient Client{Server};
};

} // namespace

// A plain TEST with its own server and client, since the FileServices fixture would already have
// logged in.
TEST(FileServicesLogin, EveryFileServiceNeedsALogin) {
    LocalServerFixture server;
    TFileClient client(server);
    const QString expected =
        QStringLiteral("EROSessionNotFound: The session is not known to the server");
    // The arguments here are empty or unknown on purpose. The session error must come before any
    // look at them, otherwise the answer would be about an unknown file or object.
    EXPECT_EQ(MessageOf([&] { client.Storage->TransferFileStart(QString()); }), expected);
    EXPECT_EQ(MessageOf([&] { client.ObjMan->GetObject(ObjectID()); }), expected);
    qint64 total = 0;
    EXPECT_EQ(MessageOf([&] { client.Queue->TransferFileStart(QStringLiteral("x"), total); }),
              expected);
    // Chunks are answered ahead of the service's implementation, behind the same check.
    EXPECT_EQ(MessageOf([&] { client.Queue->TransferFileChunk(QStringLiteral("x"), 1); }),
              expected);
}

TEST_F(FileServices, ADownloadIsServedInChunksNumberedFromOne) {
    constexpr qsizetype Chunk = TLocalFileTransfers::ChunkSize;
    QByteArray bytes(Chunk * 5 / 2, Qt::Uninitialized); // two and a half chunks
    // The pattern alone would repeat every 256 bytes; adding i / 4096 shifts it by one per block.
    // Byte 0 is 0, while byte 4096 is 28672 + 1, which as a char is 1, so data taken from the
    // wrong block differs.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4096);
    const QString id = ObjectID();
    Client.Store(id, {bytes});
    const std::unique_ptr<TZOLTObjectItem> item = Client.ObjMan->GetObject(id);
    ASSERT_EQ(item->SubItems()->Count(), 1);
    const QString fileID = item->SubItems()->GetItems(0)->FileID();

    // GetObject has queued the part, but a known ID is not enough: chunks are served only after
    // TransferFileStart.
    EXPECT_EQ(MessageOf([&] { Client.Queue->TransferFileChunk(fileID, 1); }),
              QStringLiteral("EROException: The transfer of file %1 has not started").arg(fileID));
    qint64 total = 0;
    Client.Queue->TransferFileStart(fileID, total);
    EXPECT_EQ(total, bytes.size());
    EXPECT_EQ(
        MessageOf([&] { Client.Queue->TransferFileChunk(fileID, 0); }),
        QStringLiteral("EROException: Chunk 0 of a file does not exist: chunks count from 1"));
    // Asked out of order and again: each chunk is where its number says.
    EXPECT_EQ(Client.Queue->TransferFileChunk(fileID, 3)->Bytes(), bytes.mid(2 * Chunk));
    EXPECT_EQ(Client.Queue->TransferFileChunk(fileID, 1)->Bytes(), bytes.left(Chunk));
    EXPECT_EQ(Client.Queue->TransferFileChunk(fileID, 1)->Bytes(), bytes.left(Chunk));
    // Chunk 4 would begin at three chunks, past the end at two and a half, and comes back empty.
    // Download's early stop depends on this answer.
    EXPECT_EQ(Client.Queue->TransferFileChunk(fileID, 4)->Size(), 0);
    Client.Queue->TransferFileFinished(fileID);
    // A finished transfer is gone; a new GetObject queues the part again.
    EXPECT_EQ(MessageOf([&] { Client.Queue->TransferFileStart(fileID, total); }),
              QStringLiteral("EROException: Unknown file ID %1").arg(fileID));
    EXPECT_EQ(Client.Download(Client.ObjMan->GetObject(id)->SubItems()->GetItems(0)->FileID()),
              bytes);
}

TEST_F(FileServices, AnObjectTakesOnlyCompletelySentFiles) {
    const QString id = ObjectID();
    const QString open = Client.Storage->TransferFileStart(QString());
    TROBinaryMemoryStream chunk(QByteArray("half"));
    Client.Storage->TransferFileChunk(open, &chunk);

    // Works around Store, which would upload properly, so that any file ID can be put before
    // EditObject.
    const auto storeWith = [&](const QString &fileID) {
        TZOLTObjectItem item;
        item.SetObjManID(id);
        TZOLTObjectSubItem *sub = item.SubItems()->Add();
        sub->SetSubItemID(1);
        sub->SetFileID(fileID);
        Client.ObjMan->EditObject(&item);
    };
    EXPECT_EQ(MessageOf([&] { storeWith(open); }),
              QStringLiteral("EROException: The file %1 has not been completely sent").arg(open));
    EXPECT_EQ(MessageOf([&] { storeWith(QStringLiteral("{nothing}")); }),
              QStringLiteral("EROException: Unknown file ID {nothing}"));
    // Neither refused call may have left an object behind, not even one without parts.
    EXPECT_EQ(MessageOf([&] { Client.ObjMan->GetObject(id); }),
              QStringLiteral("EROException: Object not found: %1").arg(id));
    // A sent file stays in the storage until deleted there; deleting twice is no error.
    const QString sent = Client.Upload("whole");
    Client.Storage->DeleteFile(sent);
    Client.Storage->DeleteFile(sent);
    EXPECT_EQ(MessageOf([&] { storeWith(sent); }),
              QStringLiteral("EROException: Unknown file ID %1").arg(sent));
}

TEST_F(FileServices, ReplacingCopyingAndDeletingKeepOneFilePerStoredPart) {
    const QString id = ObjectID();
    const QString copy = ObjectID();
    Client.Store(id, {"first", "second"});
    EXPECT_EQ(StoredFileCount(Server), 2);
    Client.Store(id.toLower(), {"only"}); // the same object: IDs ignore case
    // Replacing two parts by one must remove both old files: 2 - 2 + 1 = 1.
    EXPECT_EQ(StoredFileCount(Server), 1);
    Client.ObjMan->CopyObject(id, copy);
    // The copy gets a file of its own and does not share the original's, so deleting the original
    // below cannot take the copy's bytes with it.
    EXPECT_EQ(StoredFileCount(Server), 2);
    Client.ObjMan->DeleteObject(id);
    Client.ObjMan->DeleteObject(id);
    EXPECT_EQ(StoredFileCount(Server), 1);
    EXPECT_EQ(Client.Download(Client.ObjMan->GetObject(copy)->SubItems()->GetItems(0)->FileID()),
              QByteArray("only"));
    EXPECT_EQ(MessageOf([&] { Client.ObjMan->CopyObject(id, copy); }),
              QStringLiteral("EROException: Object not found: %1").arg(id));
    // An ID of blanks counts as no ID, which is a different error from an object that is not
    // found.
    EXPECT_EQ(MessageOf([&] { Client.ObjMan->GetObject(QStringLiteral("  ")); }),
              QStringLiteral("EROException: An object needs an object-manager ID"));
}

// The rows are open to the clients' SQL: a path written there must never be opened.
TEST_F(FileServices, AStoredFileNameChangedInTheDatabaseIsNotOpened) {
    const QString id = ObjectID();
    Client.Store(id, {"data"});
    {
        // Qt keeps connections by name for the whole process, hence a unique name. The inner block
        // ends db and its query before removeDatabase, which must not be called while either still
        // uses the connection.
        const QString connection = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(Server.DatabaseFile());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral(
                "UPDATE ObjManParts SET StoredFile = '../../KVLocalServer.sqlite'")));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    // The name is refused when the object is read, before a transfer could be started for it. From
    // the objects folder the path written above leads two levels up into the server's own folder.
    EXPECT_EQ(MessageOf([&] { Client.ObjMan->GetObject(id); }),
              QStringLiteral("EROException: The object store holds a bad file name"));
}

TEST_F(FileServices, AnUploadStopsAtTheServersLimitAndLeavesNothing) {
    {
        const QString connection = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(Server.DatabaseFile());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The limit is lowered while the server is running and holds for the upload that
            // starts afterwards, so the test needs no large file.
            ASSERT_TRUE(q.exec(QStringLiteral(
                "UPDATE ServerInfo SET Value = '100000' WHERE Name = 'MaxUploadBytes'")));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    const QString fileID = Client.Storage->TransferFileStart(QStringLiteral("scan.tif"));
    // The limit is on the whole file, not on a chunk: the first 60000 bytes fit, the second would
    // make 120000 and pass 100000.
    TROBinaryMemoryStream chunk(QByteArray(60000, 'x'));
    Client.Storage->TransferFileChunk(fileID, &chunk);
    EXPECT_EQ(MessageOf([&] { Client.Storage->TransferFileChunk(fileID, &chunk); }),
              QStringLiteral("EROException: The file is larger than the server accepts (100000 "
                             "bytes)"));
    // The upload that went over is dropped at once, so its ID can no longer be finished, and the
    // folder check below finds no partial file.
    EXPECT_EQ(MessageOf([&] { Client.Storage->TransferFileFinished(fileID); }),
              QStringLiteral("EROException: Unknown file ID %1").arg(fileID));
    EXPECT_TRUE(QDir(Server.Folder() + QStringLiteral("/KVLocalServer-files/uploads"))
                    .entryList(QDir::Files)
                    .isEmpty());
    // Below the limit a file goes through whole.
    Client.Upload(QByteArray(100000, 'y'), 50000);
}
