// A 200 MB file downloaded from KVLocalServer over loopback TCP through the client's transfer
// helper (an object-manager part queued and pulled in the server's chunks into a local file),
// beside a raw TCP copy of the same bytes from a file into a file, in the same run. Aim: within
// 2x of the raw copy.

#include "KVSvrCore_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTFileTransferHelpers.h"

#include "BenchLogin.h"

#include "RO/RO.h"
#include "RTL/GUID.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Must be a multiple of BlockSize, as WriteSource writes whole blocks: here 200 of them. BlockSize
// in turn must divide by four, the size of the random words.
constexpr qint64 FileSize = 200LL * 1024 * 1024;
constexpr qint64 BlockSize = 1024 * 1024;

struct TTransferBench {
    // The order matters: Store uploads the file WriteSource made, over the channel StartServer
    // opened.
    TTransferBench() {
        // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
        // static and outlast this constructor.
        static int argc = 1;
        static char name[] = "KVFileTransferBench";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        Source = Folder.filePath(QStringLiteral("source.bin"));
        Target = Folder.filePath(QStringLiteral("target.bin"));
        WriteSource();
        StartServer();
        Store();
    }
    ~TTransferBench() {
        // The server is asked to end while the folder with its database still exists, and gets ten
        // seconds. The members go after this body, Folder last as the first declared.
        Server.terminate();
        Server.waitForFinished(10000);
    }

    void WriteSource() {
        QFile file(Source);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the source file");
        // A fixed seed gives the same bytes in every run.
        QRandomGenerator generator(200);
        QByteArray block(BlockSize, Qt::Uninitialized);
        for (qint64 done = 0; done < FileSize; done += BlockSize) {
            // The count is in 32-bit words, 1048576 / 4 = 262144 for a block.
            generator.fillRange(reinterpret_cast<quint32 *>(block.data()), BlockSize / 4);
            file.write(block);
        }
    }

    void StartServer() {
        const QString database = Folder.filePath(QStringLiteral("KVLocalServer.sqlite"));
        // A line per call, which nobody reads here.
        Server.setStandardErrorFile(QProcess::nullDevice());
        const quint16 port = StartBenchServer(Server, database);

        // The plain pointer is kept beside the interface pointer to reach SetUseCompression. The
        // setting is made before the login, and this one message then serves every service created
        // below.
        auto *message = NewInterfaced<TROBinMessage>();
        Message = TInterfacePtr<IROMessage>(message);
        // Random bytes do not deflate: the one upload of the set-up goes faster without trying.
        message->SetUseCompression(false);
        BenchLogIn(port, database, 120000, Channel, Message);
        ObjMan = CoObjManSvc::Create(Message, Channel);
        Queue = CoServerToClientFileTransferQueueSvc::Create(Message, Channel);
    }

    void Store() {
        QString fileID;
        TZOLTTmpFileStorageSvcHelper upload(CoTmpFileStorageSvc::Create(Message, Channel));
        if (!upload.PutFile(Source, QString(), fileID))
            throw std::runtime_error("the upload failed");
        TZOLTObjectItem item;
        // The new ID is kept, as the benchmark asks for the object by it. The sub-item ties the
        // uploaded file to the object; its ID is 1, but the download finds it at index 0.
        ObjManID = TGUID::NewGuid().ToString();
        item.SetObjManID(ObjManID);
        TZOLTObjectSubItem *sub = item.SubItems()->Add();
        sub->SetSubItemID(1);
        sub->SetFileID(fileID);
        ObjMan->EditObject(&item);
    }

    QTemporaryDir Folder;
    QString Source;
    QString Target;
    QProcess Server;
    // Members are destroyed in reverse order, so the two services go before the message and the
    // channel they were created with.
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IObjManSvc> ObjMan;
    TInterfacePtr<IServerToClientFileTransferQueueSvc> Queue;
    QString ObjManID;
};

TTransferBench &Bench() {
    static TTransferBench bench;
    return bench;
}

void BM_DownloadFromLocalServer(benchmark::State &state) {
    TTransferBench &bench = Bench();
    for (auto _ : state) {
        // The object is fetched in each iteration, so that call counts in the time along with the
        // transfer itself.
        const QString fileID =
            bench.ObjMan->GetObject(bench.ObjManID)->SubItems()->GetItems(0)->FileID();
        TZOLTServerToClientFileTransferQueueSvcHelper download(bench.Queue);
        if (!download.GetFile(fileID, bench.Target))
            state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(state.iterations() * FileSize);
}
// Much of the work happens in the server's process, which the CPU time of this one would miss; so
// the rate is taken from the wall clock.
BENCHMARK(BM_DownloadFromLocalServer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes from the same file over one loopback connection into the same target file,
// with nothing in between.
void BM_RawTcpCopy(benchmark::State &state) {
    TTransferBench &bench = Bench();
    const QByteArray source = QFile::encodeName(bench.Source);
    for (auto _ : state) {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the system picks a free one; getsockname then writes it back into
        // address for the connect below. Since the socket already listens, the client can connect
        // before the thread reaches accept.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(listener, 1) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            state.SkipWithError("no loopback listener");
            break;
        }
        std::thread sender([&] {
            const int connection = ::accept(listener, nullptr, nullptr);
            QFile file(QFile::decodeName(source));
            file.open(QIODevice::ReadOnly);
            QByteArray block(BlockSize, Qt::Uninitialized);
            for (qint64 n; (n = file.read(block.data(), BlockSize)) > 0;)
                for (qint64 sent = 0; sent < n;) {
                    const ssize_t s = ::send(connection, block.constData() + sent, n - sent, 0);
                    if (s <= 0)
                        break;
                    sent += s;
                }
            ::close(connection);
        });
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(client, reinterpret_cast<sockaddr *>(&address), length);
        QFile target(bench.Target);
        target.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray block(BlockSize, Qt::Uninitialized);
        qint64 received = 0;
        // No length is sent ahead. recv returns 0 once the sender has closed its end, and that
        // ends the loop; an error ends it as well, and the count below then comes short.
        for (ssize_t n; (n = ::recv(client, block.data(), BlockSize, 0)) > 0;) {
            target.write(block.constData(), n);
            received += n;
        }
        target.close();
        ::close(client);
        // The thread uses the listener and other locals by reference, so it has to finish before
        // they are closed or go out of scope.
        sender.join();
        ::close(listener);
        if (received != FileSize)
            state.SkipWithError("the raw copy came short");
    }
    state.SetBytesProcessed(state.iterations() * FileSize);
}
BENCHMARK(BM_RawTcpCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
