// File transfers and the object manager client against a running KVLocalServer.

#include "LocalServerFixture.h"
#include "ExceptionText.h"
#include "LocalServerSession.h"

#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTObjectManagerClient.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.TempFile.Lib.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/RO.h"
#include "RTL/GUID.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QByteArray FileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Counts the chunks; runs Action at each report.
class TChunkCounter : public TInterfacedObject,
                      public IZOLTServerToClientFileTransferQueueSvcHelperCallback,
                      public IZOLTTmpFileStorageSvcHelperCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTServerToClientFileTransferQueueSvcHelperCallback,
                  IZOLTTmpFileStorageSvcHelperCallback)
public:
    int Reports = 0;
    std::function<void()> Action;

    void ServerToClientFileTransferStatus(int, bool &) override { Note(); }
    void TmpFileStorageStatus(int, bool &) override { Note(); }

private:
    void Note() {
        ++Reports;
        if (Action)
            Action();
    }
};

class ObjectManagerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Temp.isValid());
        FormerTempPath = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
        TZOLTLoginRequest request;
        request.SetUserName(QStringLiteral("admin"));
        request.SetPassword(LocalServerLogin::AdministratorPassword(Server));
        request.SetComputerName(QStringLiteral("WS-1"));
        request.SetVersion(QStringLiteral("5.0.0.0"));
        ASSERT_TRUE(CoLoginSvc::Create(Message, Channel)->Login(&request));
        Counter = NewInterfaced<TChunkCounter>();
    }
    void TearDown() override { ZOLTTempFileLib().SetDefaultTempPath(FormerTempPath); }

    QStringList TempFiles() const { return QDir(Temp.path()).entryList(QDir::Files); }

    // An object of one part, stored as it is, whose part is then queued for download.
    QString QueuedPart(const QString &localFile) {
        QString fileID;
        TZOLTTmpFileStorageSvcHelper upload(Storage, Counter);
        EXPECT_TRUE(upload.PutFile(localFile, QStringLiteral("big.bin"), fileID));
        TZOLTObjectItem item;
        item.SetObjManID(TGUID::NewGuid().ToString());
        TZOLTObjectSubItem *sub = item.SubItems()->Add();
        sub->SetSubItemID(1);
        sub->SetFileID(fileID);
        ObjMan->EditObject(&item);
        return ObjMan->GetObject(item.ObjManID())->SubItems()->GetItems(0)->FileID();
    }

    LocalServerFixture Server;
    QTemporaryDir Temp;
    QString FormerTempPath;
    TInterfacePtr<IROMessage> Message = Server.CreateMessage();
    TInterfacePtr<IROTransportChannel> Channel = Server.CreateChannel();
    TInterfacePtr<IObjManSvc> ObjMan = CoObjManSvc::Create(Message, Channel);
    TInterfacePtr<ITmpFileStorageSvc> Storage = CoTmpFileStorageSvc::Create(Message, Channel);
    TInterfacePtr<IServerToClientFileTransferQueueSvc> Queue =
        CoServerToClientFileTransferQueueSvc::Create(Message, Channel);
    TInterfacePtr<TChunkCounter> Counter;
};

} // namespace

TEST_F(ObjectManagerEndToEnd, A50MBFileGoesUpAndComesDownByteEqualInChunks) {
    const QByteArray bytes = RandomBytes(50 * 1024 * 1024, 23);
    const QString source = Temp.filePath(QStringLiteral("source.bin"));
    WriteFile(source, bytes);

    const QString fileID = QueuedPart(source);
    EXPECT_EQ(Counter->Reports, 800); // 64 KiB each
    Counter->Reports = 0;
    const QString target = Temp.filePath(QStringLiteral("target.bin"));
    TZOLTServerToClientFileTransferQueueSvcHelper download(Queue, Counter);
    ASSERT_TRUE(download.GetFile(fileID, target));
    EXPECT_EQ(Counter->Reports, 100); // the server's 512 KiB chunks
    EXPECT_TRUE(FileBytes(target) == bytes);
}

TEST_F(ObjectManagerEndToEnd, ADownloadCutByStoppingTheServerRaisesAndLeavesNoFile) {
    const QString source = Temp.filePath(QStringLiteral("source.bin"));
    WriteFile(source, RandomBytes(8 * 1024 * 1024, 5));
    const QString fileID = QueuedPart(source);
    QFile::remove(source);

    Counter->Reports = 0;
    Counter->Action = [this] { Server.Stop(); };
    TZOLTServerToClientFileTransferQueueSvcHelper download(Queue, Counter);
    QString local;
    const QString error = MessageOf([&] { download.GetFileToTempFile(fileID, local); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("EROException: "))) << error.toStdString();
    EXPECT_EQ(Counter->Reports, 1);
    EXPECT_FALSE(local.isEmpty());
    EXPECT_EQ(TempFiles(), QStringList());
}

TEST_F(ObjectManagerEndToEnd, AnObjectStoredByGUIDIsFetchedCopiedAndDeleted) {
    TInterfacePtr<IZOLTObjMan> objects(
        NewInterfaced<TZOLTObjectManagerClientLegacyWrapper>(ObjMan, Storage, Queue));
    const QString id = TGUID::NewGuid().ToString();
    const QString copy = TGUID::NewGuid().ToString();
    TBytesStream first(QByteArray(300000, 'a') + RandomBytes(1000, 1));
    TBytesStream second(RandomBytes(70000, 2));
    ASSERT_TRUE(objects->EditObject(id, &first, &second, 7, 1));

    TZOLTObjectManagerClient client(ObjMan, Storage, Queue);
    const std::unique_ptr<TZOLTObjectItem> stored = client.GetObject(id);
    EXPECT_EQ(stored->ObjTypeID(), 7);
    // The sizes the caller gave, not those of the zip archives that went up.
    EXPECT_EQ(stored->ObjSize(), first.Size() + second.Size());
    ASSERT_EQ(stored->SubItems()->Count(), 2);
    EXPECT_EQ(stored->SubItems()->GetItems(0)->SubItemID(), 1);
    EXPECT_EQ(stored->SubItems()->GetItems(1)->SubItemID(), 2);
    EXPECT_EQ(stored->SubItems()->GetItems(1)->ObjCompID(), 1);

    ASSERT_TRUE(objects->CopyObject(id, copy));
    for (const QString &which : {id, copy}) {
        SCOPED_TRACE(which.toStdString());
        TMemoryStream one, two;
        int type = 0, compression = 0;
        ASSERT_TRUE(objects->GetObject(which, &one, &two, type, compression));
        EXPECT_EQ(type, 7);
        EXPECT_EQ(compression, 1);
        EXPECT_TRUE(one.Bytes() == first.Bytes());
        EXPECT_TRUE(two.Bytes() == second.Bytes());
        EXPECT_EQ(one.Position(), 0);
    }

    ASSERT_TRUE(objects->DeleteObject(id));
    TMemoryStream one, two;
    int type = 0, compression = 0;
    EXPECT_EQ(MessageOf([&] { objects->GetObject(id, &one, &two, type, compression); }),
              QStringLiteral("EROException: Object not found: %1").arg(id));
    EXPECT_TRUE(objects->GetObject(copy, &one, &two, type, compression));
    EXPECT_EQ(TempFiles(), QStringList());
}

TEST_F(ObjectManagerEndToEnd, TheLegacyInterfaceTakesOneOrTwoStreams) {
    TInterfacePtr<IZOLTObjMan> objects(
        NewInterfaced<TZOLTObjectManagerClientLegacyWrapper>(ObjMan, Storage, Queue));
    TZOLTObjectManagerClient client(ObjMan, Storage, Queue);
    const QString single = TGUID::NewGuid().ToString();
    TBytesStream data(QByteArray("stored as it is"));
    TMemoryStream empty;
    ASSERT_TRUE(objects->AddObject(single, &data, &empty, 3, 0));
    EXPECT_EQ(client.GetObject(single)->SubItems()->Count(), 1);

    // Three parts: the type is reported, the streams are left alone.
    const QString three = TGUID::NewGuid().ToString();
    TZOLTObjectManagerClientObjectSubItemList parts;
    for (int i = 1; i <= 3; ++i) {
        auto *part = new TZOLTObjectManagerClientObjectSubItem();
        part->Stream()->WriteBytes(QByteArray(i, 'x'));
        part->SetSubItemID(i);
        part->SetSize(i);
        parts.Add(part);
    }
    client.EditObject(three, 9, parts);
    TBytesStream one(QByteArray("untouched")), two;
    int type = 0, compression = -1;
    EXPECT_FALSE(objects->GetObject(three, &one, &two, type, compression));
    EXPECT_EQ(type, 9);
    EXPECT_EQ(compression, -1);
    EXPECT_EQ(one.Bytes(), QByteArray("untouched"));

    std::vector<std::unique_ptr<TMemoryStream>> streams;
    client.GetObjectDataToStreams(*client.GetObject(three), streams);
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_EQ(streams[2]->Bytes(), QByteArray("xxx"));

    // No compressor has this ID: nothing is stored.
    TZOLTObjectManagerClientObjectSubItemList unknown;
    auto *part = new TZOLTObjectManagerClientObjectSubItem(&data);
    part->SetCompressionID(42);
    unknown.Add(part);
    EXPECT_EQ(MessageOf([&] { client.EditObject(three, 9, unknown); }),
              QStringLiteral("Exception: Could not find compression with ID: 42"));
    EXPECT_EQ(client.GetObject(three)->SubItems()->Count(), 3);
    EXPECT_EQ(TempFiles(), QStringList());
}
