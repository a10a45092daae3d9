// The download and upload helpers and the object manager's reading against in-process services
// that record what they are asked.

#include "uZOLTFileTransferHelpers.h"
#include "ExceptionText.h"
#include "uZOLTObjectManagerClient.h"

#include "ZOLT.TempFile.Lib.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"

#include "RO/Exceptions.h"
#include "RO/Types.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "QStringPrinting.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Serves each file ID's announced size and chunks; records the calls.
class TFakeQueue : public TInterfacedObject, public IZOLTServerToClientFileTransferQueueSvc {
    KV_INTERFACES(TInterfacedObject, IZOLTServerToClientFileTransferQueueSvc)
public:
    struct TFile {
        qint64 Total = 0;
        QList<QByteArray> Chunks;
    };
    QHash<QString, TFile> Files;
    QStringList Calls;
    std::function<void(qint32 Sequence)> OnChunk;

    void TransferFileStart(const QString &FileID, qint64 &TotalSize) override {
        Calls << QStringLiteral("Start");
        TotalSize = Files.value(FileID).Total;
    }
    std::unique_ptr<TROBinaryMemoryStream> TransferFileChunk(const QString &FileID,
                                                             qint32 Sequence) override {
        Calls << QStringLiteral("Chunk %1").arg(Sequence);
        if (OnChunk)
            OnChunk(Sequence);
        const QList<QByteArray> &chunks = Files.value(FileID).Chunks;
        return std::make_unique<TROBinaryMemoryStream>(
            Sequence <= chunks.size() ? chunks[Sequence - 1] : QByteArray());
    }
    void TransferFileFinished(const QString &) override { Calls << QStringLiteral("Finished"); }
    void TransferFileCancel(const QString &) override { Calls << QStringLiteral("Cancel"); }
};

class TFakeStorage : public TInterfacedObject, public IZOLTTmpFileStorageSvc {
    KV_INTERFACES(TInterfacedObject, IZOLTTmpFileStorageSvc)
public:
    QList<qint64> ChunkSizes;
    QByteArray Received;
    QStringList Calls;

    QString TransferFileStart(const QString &OrigFilename) override {
        Calls << QStringLiteral("Start ") + OrigFilename;
        return QStringLiteral("F1");
    }
    void TransferFileChunk(const QString &, TROBinaryMemoryStream *FileData) override {
        ChunkSizes << FileData->Size();
        Received += FileData->Bytes();
    }
    void TransferFileFinished(const QString &) override { Calls << QStringLiteral("Finished"); }
    void TransferFileCancel(const QString &) override { Calls << QStringLiteral("Cancel"); }
    void DeleteFile(const QString &FileID) override { Calls << QStringLiteral("Delete ") + FileID; }
    void DeleteFiles(TZOLTTmpFileStorageFiles *Files) override {
        QStringList ids;
        for (int i = 0; i < Files->Count(); ++i)
            ids << Files->GetItems(i);
        Calls << QStringLiteral("DeleteFiles ") + ids.join(u',');
    }
};

// Records the progress and cancels at the chosen report.
class TProgress : public TInterfacedObject,
                  public IZOLTServerToClientFileTransferQueueSvcHelperCallback,
                  public IZOLTTmpFileStorageSvcHelperCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTServerToClientFileTransferQueueSvcHelperCallback,
                  IZOLTTmpFileStorageSvcHelperCallback)
public:
    QList<int> Reports;
    int CancelAt = -1;

    void ServerToClientFileTransferStatus(int Progress, bool &Cancel) override {
        Note(Progress, Cancel);
    }
    void TmpFileStorageStatus(int Progress, bool &Cancel) override { Note(Progress, Cancel); }

private:
    void Note(int Progress, bool &Cancel) {
        Reports << Progress;
        Cancel = Reports.size() == CancelAt;
    }
};

class FileTransferHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        FormerTempPath = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Folder.path());
        Queue = NewInterfaced<TFakeQueue>();
        Storage = NewInterfaced<TFakeStorage>();
        Progress = NewInterfaced<TProgress>();
    }
    void TearDown() override { ZOLTTempFileLib().SetDefaultTempPath(FormerTempPath); }

    QStringList FilesLeft() const { return QDir(Folder.path()).entryList(QDir::Files); }
    QString Target() const { return Folder.filePath(QStringLiteral("target.bin")); }

    QTemporaryDir Folder;
    QString FormerTempPath;
    TInterfacePtr<TFakeQueue> Queue;
    TInterfacePtr<TFakeStorage> Storage;
    TInterfacePtr<TProgress> Progress;
};

struct TDownloadCase {
    const char *Name;
    qint64 Total;
    QList<QByteArray> Chunks;
    bool Result;
    QStringList Calls;
    QList<int> Reports;
};

} // namespace

TEST(FileTransferProgress, IsSafeWithEveryTotal) {
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    const struct {
        qint64 Done, Total;
        int Percent;
    } cases[] = {{0, 0, 0},   {5, 0, 0},   {3, -1, 0},         {1, 3, 33},        {2, 3, 66},
                 {3, 3, 100}, {4, 3, 100}, {Max / 2, Max, 49}, {Max - 1, Max, 99}};
    for (const auto &c : cases)
        EXPECT_EQ(ZOLTTransferProgress(c.Done, c.Total), c.Percent) << c.Done << "/" << c.Total;
}

// Whatever ends a download early, the caller's file is not left holding part of it.
TEST_F(FileTransferHelpers, ADownloadIsCompleteOrLeavesNoFile) {
    const TDownloadCase cases[] = {
        {"whole in two chunks",
         5,
         {"abc", "de"},
         true,
         {"Start", "Chunk 1", "Chunk 2", "Finished"},
         {60, 100}},
        {"stops at the announced size",
         3,
         {"abc", "zz"},
         true,
         {"Start", "Chunk 1", "Finished"},
         {100}},
        {"an empty file", 0, {}, true, {"Start", "Chunk 1", "Finished"}, {0}},
        {"an empty chunk before the end",
         5,
         {"abc", ""},
         false,
         {"Start", "Chunk 1", "Chunk 2", "Cancel"},
         {60, 60}},
        {"more than announced", 2, {"abc"}, false, {"Start", "Chunk 1", "Cancel"}, {100}},
    };
    for (const TDownloadCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Queue->Files[QStringLiteral("Q")] = {c.Total, c.Chunks};
        Queue->Calls.clear();
        Progress->Reports.clear();
        QFile::remove(Target());
        {
            QFile old(Target()); // replaced, whatever it held
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("previous content");
        }
        TZOLTServerToClientFileTransferQueueSvcHelper helper(Queue, Progress);
        EXPECT_EQ(helper.GetFile(QStringLiteral("Q"), Target()), c.Result);
        EXPECT_EQ(Queue->Calls, c.Calls);
        EXPECT_EQ(Progress->Reports, c.Reports);
        if (c.Result) {
            QFile file(Target());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.Chunks.mid(0, int(c.Calls.size()) - 2).join());
        } else {
            EXPECT_FALSE(QFile::exists(Target()));
        }
    }
}

TEST_F(FileTransferHelpers, ACancelledOrFailedDownloadLeavesNoFile) {
    Queue->Files[QStringLiteral("Q")] = {6, {"ab", "cd", "ef"}};
    Progress->CancelAt = 1;
    QString local;
    TZOLTServerToClientFileTransferQueueSvcHelper cancelled(Queue, Progress);
    EXPECT_FALSE(cancelled.GetFileToTempFile(QStringLiteral("Q"), local));
    EXPECT_EQ(Queue->Calls, QStringList({"Start", "Chunk 1", "Cancel"}));
    EXPECT_FALSE(local.isEmpty());
    EXPECT_EQ(FilesLeft(), QStringList());

    // A call that fails is neither finished nor cancelled; its error goes on.
    Queue->Calls.clear();
    Queue->OnChunk = [](qint32 Sequence) {
        if (Sequence == 2)
            throw EROException(QStringLiteral("The server closed the connection"));
    };
    TZOLTServerToClientFileTransferQueueSvcHelper failing(Queue);
    EXPECT_EQ(MessageOf([&] { failing.GetFileToTempFile(QStringLiteral("Q"), local); }),
              QStringLiteral("EROException: The server closed the connection"));
    EXPECT_EQ(Queue->Calls, QStringList({"Start", "Chunk 1", "Chunk 2"}));
    EXPECT_EQ(FilesLeft(), QStringList());
}

TEST_F(FileTransferHelpers, AnUploadGoesInChunksOf64KiBFromTheStreamsStart) {
    const struct {
        qint64 Size;
        QList<qint64> Chunks;
        QList<int> Reports;
    } cases[] = {{0, {}, {}}, {65536, {65536}, {100}}, {65537, {65536, 1}, {99, 100}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Size);
        Storage->ChunkSizes.clear();
        Storage->Received.clear();
        Storage->Calls.clear();
        Progress->Reports.clear();
        QByteArray bytes(c.Size, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i % 251);
        TBytesStream stream(bytes);
        stream.Seek(0, TSeekOrigin::soEnd);
        QString fileID;
        TZOLTTmpFileStorageSvcHelper helper(Storage, Progress);
        EXPECT_TRUE(helper.PutStream(stream, QStringLiteral("a.txt"), fileID));
        EXPECT_EQ(fileID, QStringLiteral("F1"));
        EXPECT_EQ(Storage->ChunkSizes, c.Chunks);
        EXPECT_EQ(Storage->Received, bytes);
        EXPECT_EQ(Storage->Calls, QStringList({"Start a.txt", "Finished"}));
        EXPECT_EQ(Progress->Reports, c.Reports);
    }
}

TEST_F(FileTransferHelpers, ACancelledUploadIsCancelledOnTheServer) {
    TBytesStream stream(QByteArray(3 * 65536, 'x'));
    Progress->CancelAt = 1;
    QString fileID;
    TZOLTTmpFileStorageSvcHelper helper(Storage, Progress);
    EXPECT_FALSE(helper.PutStream(stream, QString(), fileID));
    EXPECT_EQ(fileID, QStringLiteral("F1"));
    EXPECT_EQ(Storage->ChunkSizes, QList<qint64>({65536}));
    EXPECT_EQ(Storage->Calls, QStringList({"Start ", "Cancel"}));

    TStringList ids;
    ids.Add(QStringLiteral("A"));
    ids.Add(QStringLiteral("B"));
    helper.DeleteFiles(ids);
    EXPECT_EQ(Storage->Calls.last(), QStringLiteral("DeleteFiles A,B"));
}

// Reading never hands on a part that arrived short: the files of the parts before it go too.
TEST_F(FileTransferHelpers, AnObjectWithAPartThatDidNotArriveWholeIsNotRead) {
    Queue->Files[QStringLiteral("P1")] = {4, {"good"}};
    Queue->Files[QStringLiteral("P2")] = {8, {"shor"}};
    TZOLTObjectItem item;
    for (const char *fileID : {"P1", "P2"}) {
        TZOLTObjectSubItem *sub = item.SubItems()->Add();
        sub->SetFileID(QLatin1String(fileID));
    }
    TZOLTObjectManagerClient client(nullptr, nullptr, Queue);
    TStringList files;
    EXPECT_EQ(MessageOf([&] { client.GetObjectDataToFiles(item, files); }),
              QStringLiteral("EZOLTFileTransferError: Could not get file from server - object "
                             "not read"));
    EXPECT_EQ(files.Count(), 0);
    EXPECT_EQ(FilesLeft(), QStringList());
}
