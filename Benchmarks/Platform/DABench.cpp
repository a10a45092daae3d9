// 100,000 rows of a 12-column table read through the remote data adapter from a local server
// over loopback TCP, beside the same SELECT run directly on the SQLite file. Aim: within 4x.
// The adapter runs twice: with the wire's default deflate of large messages, and without it
// (as on the local pipe), since deflating some 10 MB is most of the cost.

#include "DADataTableService.h"
#include "LocalServer.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "RO/RO.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int RowCount = 100000;
// Twelve columns, the number the loop in BM_DirectSelect reads by position.
const char *const SelectSQL = "SELECT ID, NAME, CITY, STATE, ZIP, QTY, BIG, PRICE, RATE, ADDED, "
                              "ACTIVE, NOTES FROM BenchItem";

// Name is what the client asks for through SetLogicalName; Source is the table that Fill creates.
// The field names have to match the columns of that table.
std::shared_ptr<TDAServiceSchema> Schema() {
    auto schema = std::make_shared<TDAServiceSchema>();
    schema->ServiceName = QStringLiteral("BenchSvc");
    TDAServerTable t;
    t.Name = QStringLiteral("BenchItems");
    t.Source = QStringLiteral("BenchItem");
    t.KeyFields = {QStringLiteral("ID")};
    t.Fields = {ServerField("ID", TDADataType::datAutoInc),
                ServerField("NAME", TDADataType::datString, 40),
                ServerField("CITY", TDADataType::datString, 30),
                ServerField("STATE", TDADataType::datString, 2),
                ServerField("ZIP", TDADataType::datString, 9),
                ServerField("QTY", TDADataType::datInteger),
                ServerField("BIG", TDADataType::datLargeInt),
                ServerField("PRICE", TDADataType::datCurrency),
                ServerField("RATE", TDADataType::datFloat),
                ServerField("ADDED", TDADataType::datDateTime),
                ServerField("ACTIVE", TDADataType::datBoolean),
                ServerField("NOTES", TDADataType::datMemo)};
    schema->Tables.push_back(t);
    return schema;
}

// Creates and fills the table in one transaction. A failed CREATE or INSERT throws, and run()
// turns the exception into Error for the waiting thread.
void Fill(TLocalDatabase &database) {
    QSqlDatabase db = database.Database();
    QSqlQuery q(db);
    auto exec = [&](const QString &sql) {
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
    };
    exec(QStringLiteral("CREATE TABLE BenchItem (ID INTEGER PRIMARY KEY, NAME TEXT, CITY TEXT, "
                        "STATE TEXT, ZIP TEXT, QTY INTEGER, BIG INTEGER, PRICE TEXT, RATE REAL, "
                        "ADDED REAL, ACTIVE INTEGER, NOTES TEXT)"));
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO BenchItem VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 1; i <= RowCount; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("Item number %1").arg(i));
        q.addBindValue(QStringLiteral("City %1").arg(i % 500));
        q.addBindValue(QStringLiteral("ST"));
        // Padded with zeros to nine characters: row 1 gives 000010001.
        q.addBindValue(QStringLiteral("%1").arg(10000 + i % 90000, 9, 10, QLatin1Char('0')));
        q.addBindValue(i % 1000);
        // Widened before multiplying, since the last row gives 100,000,300,000, beyond 32 bits.
        q.addBindValue(qlonglong(i) * 1000003);
        // Row 12345 gives 2345.45: the remainder by 10,000, then the remainder by 100 in two
        // digits.
        q.addBindValue(
            QStringLiteral("%1.%2").arg(i % 10000).arg(i % 100, 2, 10, QLatin1Char('0')));
        q.addBindValue(i / 7.0);
        // A day number that advances one hour per row: row 36 gives 40001.5.
        q.addBindValue(40000.0 + i / 24.0);
        q.addBindValue(i % 2);
        // Every tenth row has a note; the others hold null.
        q.addBindValue(i % 10 ? QVariant() : QVariant(QStringLiteral("A short note")));
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    db.commit();
}

// The server on a thread of its own; the benchmark is its client.
class TBenchServer : public QThread {
public:
    TBenchServer(const QString &file, bool compress)
        : FFile(file)
        , FCompress(compress) {}
    // Released once Port or Error has been written, so a thread that has acquired it may read
    // both. Each way out of the startup has to release it, or the constructor of TBench would wait
    // forever.
    QSemaphore Ready;
    quint16 Port = 0;
    QString Error;

protected:
    // The server is a local of run(), so it is created, served by exec() and destroyed on this one
    // thread. Rows are in place and the service is registered before Ready is released, so no
    // client can come too early.
    void run() override {
        try {
            TLocalServer server;
            TLocalServerOptions options;
            // Zero leaves the choice of a free port to the system, so two servers can run side by
            // side; the real number is read back below.
            options.Port = 0;
            options.DatabaseFile = FFile;
            server.Start(options);
            Fill(server.Database());
            server.Dispatcher().SetUseCompression(FCompress);
            const std::shared_ptr<TDAServiceSchema> schema = Schema();
            schema->Check();
            // The benchmark has no login: every connection gets a session.
            const TROServiceFactory inner = DataTableServiceFactory(server.Database(), schema);
            // The factory is captured by value, so the registered function does not depend on the
            // local variable. The session gets its ID before the inner factory sees it.
            server.Dispatcher().RegisterService(schema->ServiceName, [inner](TROServerSession &s) {
                if (s.SessionID.IsEmpty())
                    s.SessionID = TGUID::NewGuid();
                return inner(s);
            });
            server.Dispatcher().RegisterInvoker(schema->ServiceName,
                                                &ROCreateInvoker<TDataAbstractService_Invoker>);
            Port = server.Port();
            Ready.release();
            exec();
        } catch (const std::exception &e) {
            // An exception leaving run() would end the process, so its text is kept and thrown
            // again on the benchmark's thread.
            Error = QString::fromLocal8Bit(e.what());
            Ready.release();
        }
    }

private:
    QString FFile;
    bool FCompress;
};

struct TBench {
    // Starts the servers one after the other and waits for each, so both tables are filled before
    // any timing. The index in Servers is also the benchmark argument, and File belongs to server
    // 1, the one with deflate.
    TBench() {
        static int argc = 1;
        static char name[] = "KVDaBench";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        File = Folder.filePath(QStringLiteral("bench.sqlite"));
        Servers[0] =
            std::make_unique<TBenchServer>(Folder.filePath(QStringLiteral("plain.sqlite")), false);
        Servers[1] = std::make_unique<TBenchServer>(File, true);
        for (auto &server : Servers) {
            server->start();
            server->Ready.acquire();
            if (!server->Error.isEmpty())
                throw std::runtime_error(server->Error.toStdString());
        }
    }
    // Each event loop is told to quit and its thread awaited before the members go: destroying a
    // running QThread is fatal, and Folder removes the database files.
    ~TBench() {
        for (auto &server : Servers) {
            server->quit();
            server->wait();
        }
    }
    QTemporaryDir Folder;
    QString File;
    // Without deflate, and with it.
    std::unique_ptr<TBenchServer> Servers[2];
};

TBench &Bench() {
    static TBench bench;
    return bench;
}

// The raw pointers are used for the settings, while the service is given the interface references.
// All of this is set up once; a pass is one Open and one Close of the table.
void BM_RemoteAdapterRead(benchmark::State &state) {
    TBench &bench = Bench();
    auto *channel = NewInterfaced<TROTCPChannel>();
    TInterfacePtr<IROTransportChannel> channelRef(channel);
    channel->SetHost(QStringLiteral("127.0.0.1"));
    channel->SetPort(bench.Servers[state.range(0)]->Port);
    channel->SetTimeOut(120000);
    auto *message = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> messageRef(message);
    // The same argument picks the server, so both ends agree on compression.
    message->SetUseCompression(state.range(0) != 0);
    TRORemoteService service(messageRef, channelRef);
    service.SetServiceName(QStringLiteral("BenchSvc"));
    TDARemoteDataAdapter adapter;
    adapter.SetRemoteService(&service);
    TDAMemDataTable table;
    table.SetLogicalName(QStringLiteral("BenchItems"));
    table.SetRemoteDataAdapter(&adapter);
    for (auto _ : state) {
        table.Open();
        // Guards against timing a partial read.
        if (table.RecordCount() != RowCount)
            state.SkipWithError("wrong row count");
        table.Close();
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}

// Reads the file of server 1 through a separate connection. The connection is added and removed
// within one call because the library may call the function several times, each time under the
// same connection name.
void BM_DirectSelect(benchmark::State &state) {
    TBench &bench = Bench();
    {
        // The inner block ends the life of the connection object before removeDatabase, which
        // warns if the connection is still in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
        db.setDatabaseName(bench.File);
        db.open();
        for (auto _ : state) {
            QSqlQuery q(db);
            // Spares the driver from caching rows for scrolling back.
            q.setForwardOnly(true);
            q.exec(QLatin1String(SelectSQL));
            int rows = 0;
            while (q.next()) {
                // Fetches each value, so that the cost of turning the columns into QVariants
                // counts as well as stepping through the rows.
                for (int i = 0; i < 12; ++i)
                    benchmark::DoNotOptimize(q.value(i));
                ++rows;
            }
            if (rows != RowCount)
                state.SkipWithError("wrong row count");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));
    state.SetItemsProcessed(state.iterations() * RowCount);
}

} // namespace

BENCHMARK(BM_DirectSelect)->Unit(benchmark::kMillisecond);
// Argument 1: with deflate.
BENCHMARK(BM_RemoteAdapterRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
