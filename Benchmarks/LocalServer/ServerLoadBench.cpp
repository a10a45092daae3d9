// KVLocalServer under the load of a practice: 50 workstations, each from an address of its own,
// polling their events every 10 s and searching and writing through the legacy SQL service for
// a fixed time (KV_LOAD_SECONDS, 20 unless set). Beside it in the same run: the same call on the
// idle server, and a well-formed client's ServerStatus while the load runs (aim: within 5x of
// idle). Afterwards no write may be lost or doubled and the file must pass its integrity check.
//
// Also the login throughput of the server's workers beside the raw cost of one password hash.

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "BenchLocalServer.h"
#include "WorkstationChannel.h"

#include "RO/EventRepository.h"
#include "RO/RO.h"
#include "RTL/GUID.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <openssl/evp.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Sets the users, connections and threads alike. Station n connects from 127.0.0.(10 + n) and logs
// in as ws(100 + n), so the last number of the address limits how far this can grow.
constexpr int Workstations = 50;
// In milliseconds, as is ThinkTime.
constexpr int PollInterval = 10000;
// A user's pace: a search or a save now and then, not a loop.
constexpr int ThinkTime = 150;

// Qt returns 0 for a variable that is unset or not a number, so those cases, zero and negative
// values all give 20 seconds.
int LoadSeconds() {
    const int seconds = qEnvironmentVariableIntValue("KV_LOAD_SECONDS");
    return seconds > 0 ? seconds : 20;
}

// Takes the values by copy, so sorting leaves the caller's list in its order. An empty list gives
// 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The place is p times the count, rounded down: of 200 values, 0.5 takes place 100 and 0.99
    // place 198. The cap matters at p = 1, which would point one past the end.
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// The server on a new database with one user per workstation and one for the office (the
// administrator's password).
struct TLoadServer {
    // The order is fixed: the server is started on the file first, then the administrator's
    // password is fetched, and then the users are added straight to the file beside the running
    // server.
    TLoadServer() {
        // QCoreApplication keeps references to argc and argv, so both must live as long as it
        // does. Several TLoadServer objects are made in one process, but just one application may
        // exist.
        static int argc = 1;
        static char name[] = "KVServerLoadBench";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        File = Folder.filePath(QStringLiteral("KVLocalServer.sqlite"));
        Port = StartBenchServer(Process, File);
        Password = BenchAdminPassword(File);
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(File);
        // The running server may hold a lock on the file, and this connection waits up to 10
        // seconds for it instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            throw std::runtime_error("cannot open the database");
        // Each user gets a copy of user 1's salt, hash and iteration count, so the one Password
        // opens them all and no hash has to be computed here. The loop makes 51 users, ws100 to
        // ws150.
        QSqlQuery q(db);
        // ws100 is the office's, ws101 and on the workstations'.
        for (int i = 0; i <= Workstations; ++i)
            if (!q.exec(QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID) VALUES "
                                       "(%1, 'ws%1', 2)")
                            .arg(100 + i)) ||
                !q.exec(QStringLiteral("INSERT INTO UserPasswords SELECT %1, Algorithm, "
                                       "Iterations, Salt, Hash, ChangedAt, 0 FROM UserPasswords "
                                       "WHERE UserID = 1")
                            .arg(100 + i)))
                throw std::runtime_error("cannot add the workstations' users");
        q.finish();
        db.close();
        // Qt wants no handle on a connection still in use when it is removed, so this one is
        // emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    }
    // Asks the server to stop and gives it up to 10 seconds. A process still running after that is
    // killed when Process is destroyed.
    ~TLoadServer() {
        Process.terminate();
        Process.waitForFinished(10000);
    }

    // Declared before Process and so destroyed after it: the folder with the database is deleted
    // once the server has ended.
    QTemporaryDir Folder;
    QString File;
    QProcess Process;
    quint16 Port = 0;
    QString Password;
};

// One workstation: its address, session and calls.
struct TWorkstation {
    // Logs in as part of construction, so a finished object is ready for calls. A refused login
    // throws, which a caller on a thread of its own has to catch. Number 0 is the office, ws100 at
    // 127.0.0.10.
    TWorkstation(const TLoadServer &server, int number)
        : Number(number)
        , Message(TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()))
        , Channel(Workstation::NewChannel(QStringLiteral("127.0.0.%1").arg(10 + number),
                                          server.Port, 60000)) {
        TZOLTLoginRequest request;
        request.SetUserName(QStringLiteral("ws%1").arg(100 + number));
        request.SetPassword(server.Password);
        if (!CoLoginSvc::Create(Message, Channel)->Login(&request))
            throw std::runtime_error("a workstation's login was refused");
        // Made on the same message and channel that have just logged in.
        Data = CoLegacyDataSvc::Create(Message, Channel);
    }

    // Goes without a proxy and builds the request by hand: start the message, finalize it, send
    // it, read the answer from the same message, then free its stream. The steps depend on each
    // other in this order.
    void Poll() {
        Message->InitializeRequestMessage(Channel.get(), QString(), QStringLiteral("ZOLTEventSvc"),
                                          QString::fromLatin1(ROEventPoll::OperationName));
        Message->Finalize();
        Channel->Dispatch(Message.get());
        bool more = false;
        ROReadEventPollAnswer(Message->Serializer(), more, 1000);
        Message->FreeStream();
    }

    // The pattern is passed as a parameter. The rows are not used; what counts is the time until
    // the answer is there.
    void Search() {
        TLegacySQL sql;
        sql.SetSQL(QStringLiteral("SELECT PatientID, LastName, FirstName FROM Patients WHERE "
                                  "LastName LIKE :Name ORDER BY LastName"));
        DataParameter *name = sql.RequestInfo()->Parameters()->Add();
        name->SetName(QStringLiteral("Name"));
        name->SetValue(Variant(QStringLiteral("S%")));
        Data->GetLegacyData(&sql);
    }

    // Each write names the workstation and its number, so that the file shows every one once.
    void Write() {
        TLegacySQLArray batch;
        auto *sql = new TLegacySQL;
        sql->SetSQL(QStringLiteral("INSERT INTO TmpSrch (TempSearchID, TempSearchResultID) "
                                   "VALUES (:ID, :N)"));
        DataParameter *id = sql->RequestInfo()->Parameters()->Add();
        id->SetName(QStringLiteral("ID"));
        id->SetValue(Variant(QStringLiteral("ws%1").arg(Number)));
        DataParameter *n = sql->RequestInfo()->Parameters()->Add();
        n->SetName(QStringLiteral("N"));
        // The number the write will have if it succeeds. The third write of station 7 is stored as
        // ws7 and 3.
        n->SetValue(Variant(Writes + 1));
        batch.Add(sql);
        Data->LegacyExecSQL(&batch);
        // Counted after the call has returned, so a call that throws is not counted. Had the
        // server stored it all the same, the file would hold more rows than were counted and the
        // final check would fail.
        ++Writes;
    }

    int Number;
    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<ILegacyDataSvc> Data;
    // Writes, Latencies and Errors are changed by the station's own thread and read by the main
    // thread after the join, so they need no lock.
    qint32 Writes = 0;
    std::vector<double> Latencies;
    int Errors = 0;
};

// Gives milliseconds. If the call throws, no time is returned, so a failed call shows up in Errors
// and not among the latencies.
double Timed(const std::function<void()> &call) {
    QElapsedTimer timer;
    timer.start();
    call();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs in phases: log all stations in, measure the idle server, start the load and measure the
// office's calls beside it, stop and join, then compare the file with the stations' own counts.
void BM_FiftyWorkstations(benchmark::State &state) {
    for (auto _ : state) {
        // A new server and file for the round, so the writes found at the end are those of this
        // round.
        TLoadServer server;
        // Logged in at once: each login costs the server a password hash.
        std::vector<std::unique_ptr<TWorkstation>> stations(Workstations);
        {
            std::vector<std::thread> logins;
            // Shared by all login threads, hence atomic.
            std::atomic<int> failed{0};
            for (int i = 0; i < Workstations; ++i)
                logins.emplace_back([&stations, &server, &failed, i] {
                    // An exception that left a thread's function would end the whole program, so
                    // it is turned into a count here.
                    try {
                        // The vector already has its full size and each thread fills its own
                        // place, so no lock is needed. Stations are numbered from 1, as 0 is the
                        // office.
                        stations[size_t(i)] = std::make_unique<TWorkstation>(server, i + 1);
                    } catch (...) {
                        ++failed;
                    }
                });
            // All threads are joined before the result is looked at, since returning with one
            // still running would end the program.
            for (std::thread &t : logins)
                t.join();
            if (failed > 0) {
                state.SkipWithError("a workstation could not log in");
                return;
            }
        }
        // The well-formed client, at the office.
        TWorkstation office(server, 0);
        auto login = CoLoginSvc::Create(office.Message, office.Channel);
        // The baseline: 200 pairs of calls while the stations are logged in but silent, so the
        // difference under load comes from their calls and not from their sessions.
        std::vector<double> idle, idleSearch;
        for (int i = 0; i < 200; ++i) {
            idle.push_back(Timed([&] { login->ServerStatus(); }));
            idleSearch.push_back(Timed([&] { office.Search(); }));
        }

        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        // Each thread gets a plain pointer to its station. The stations stay in the vector until
        // after the join, so the pointer remains good.
        for (auto &station : stations)
            threads.emplace_back([&stop, s = station.get()] {
                QElapsedTimer sincePoll;
                sincePoll.start();
                // Spread over the interval, as workstations that started apart.
                qint64 nextPoll = (s->Number * 197) % PollInterval;
                // Of every three rounds, two search and the third writes. A poll that is due takes
                // the place of whatever the round would have done.
                for (int round = 0; !stop; ++round) {
                    try {
                        // Station 1 polls first after 197 ms and station 50 after 9,850 ms, so the
                        // fifty polls do not arrive together.
                        if (sincePoll.elapsed() >= nextPoll) {
                            s->Latencies.push_back(Timed([s] { s->Poll(); }));
                            // Counts on from the planned time and not from the end of the poll, so
                            // a slow answer does not shift later polls. A poll that throws does
                            // not get this far and is tried again in the next round.
                            nextPoll += PollInterval;
                        } else if (round % 3 == 2)
                            s->Latencies.push_back(Timed([s] { s->Write(); }));
                        else
                            s->Latencies.push_back(Timed([s] { s->Search(); }));
                    } catch (const Exception &) {
                        // The station carries on after a failed call, but a single error is enough
                        // to fail the run at the end.
                        ++s->Errors;
                    }
                    // Keeps a station below seven calls a second, and so all fifty below about
                    // 334.
                    QThread::msleep(ThinkTime);
                }
            });
        std::vector<double> loaded;
        QElapsedTimer clock;
        clock.start();
        // The main thread plays the office during the load: one status call, a pause of 20 ms, and
        // again until the time is up.
        while (clock.elapsed() < LoadSeconds() * 1000LL) {
            loaded.push_back(Timed([&] { login->ServerStatus(); }));
            QThread::msleep(20);
        }
        // A station sees this at the start of its next round, so it still finishes its current
        // call and pause. After the joins the counts no longer change.
        stop = true;
        for (std::thread &t : threads)
            t.join();

        std::vector<double> calls;
        qint64 writes = 0;
        int errors = 0;
        for (const auto &s : stations) {
            calls.insert(calls.end(), s->Latencies.begin(), s->Latencies.end());
            writes += s->Writes;
            errors += s->Errors;
        }
        // What the file holds of the writes: each once, none missing.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(server.File);
        // The server is still running on this file, so the check also waits for its locks.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        db.open();
        qint64 stored = 0, doubled = 0;
        bool intact = false;
        {
            // The block destroys the query before the connection is closed and removed.
            QSqlQuery q(db);
            // Rows beyond the first with the same station and number count as doubled. The slash
            // keeps pairs apart that would otherwise read alike: ws1 with 11 and ws11 with 1 would
            // both give ws111.
            q.exec(QStringLiteral("SELECT COUNT(*), COUNT(*) - COUNT(DISTINCT TempSearchID || "
                                  "'/' || TempSearchResultID) FROM TmpSrch WHERE TempSearchID "
                                  "LIKE 'ws%'"));
            // If the query fails, stored stays 0 and no longer agrees with the writes counted.
            if (q.next()) {
                stored = q.value(0).toLongLong();
                doubled = q.value(1).toLongLong();
            }
            q.exec(QStringLiteral("PRAGMA integrity_check"));
            // SQLite answers with the single word ok when it finds nothing wrong, and with a list
            // of problems otherwise.
            intact = q.next() && q.value(0).toString() == QLatin1String("ok");
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("check"));

        state.counters["idle_status_p50_ms"] = Percentile(idle, 0.5);
        state.counters["status_p50_ms"] = Percentile(loaded, 0.5);
        state.counters["status_p99_ms"] = Percentile(loaded, 0.99);
        // The ratio of the two medians, the figure for how much the load slows a status call.
        state.counters["status_vs_idle"] = Percentile(loaded, 0.5) / Percentile(idle, 0.5);
        state.counters["idle_search_p50_ms"] = Percentile(idleSearch, 0.5);
        state.counters["call_p50_ms"] = Percentile(calls, 0.5);
        state.counters["call_p99_ms"] = Percentile(calls, 0.99);
        state.counters["calls"] = double(calls.size());
        state.counters["errors"] = errors;
        state.counters["writes"] = double(writes);
        // Doubled rows are taken off first so that they cannot hide a loss: 100 writes counted and
        // 100 rows stored, one of them doubled, means one lost.
        state.counters["lost"] = double(writes - (stored - doubled));
        state.counters["doubled"] = double(doubled);
        state.counters["intact"] = intact ? 1 : 0;
        // Also fails when more rows are stored than were counted, which the lost counter would
        // show as a negative number.
        if (errors > 0 || stored != writes || doubled > 0 || !intact)
            state.SkipWithError("a write was lost or doubled, a call failed, or the file is "
                                "damaged");
    }
}
// The round's own time includes starting the server and the logins, so the counters carry the
// results. Real time is used because the work happens in other threads and another process.
BENCHMARK(BM_FiftyWorkstations)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What one login costs the server: the password hash of the stored form.
void BM_PasswordHash(benchmark::State &state) {
    const QByteArray password("a password of a user");
    const QByteArray salt(16, 'S');
    // 32 bytes are one block of SHA-256. A longer key would make PBKDF2 go through all 600,000
    // iterations again for each further block.
    unsigned char hash[32];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                              reinterpret_cast<const unsigned char *>(salt.constData()),
                              int(salt.size()), 600000, EVP_sha256(), 32, hash));
    // Reported as hashes per second, which can be set directly beside the logins per second of
    // BM_LoginThroughput.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PasswordHash)->Unit(benchmark::kMillisecond)->UseRealTime();

// Logins answered per second by the server's workers, eight workstations logging in at once.
void BM_LoginThroughput(benchmark::State &state) {
    // Made before the loop, so starting the server and adding its users stay out of the time.
    TLoadServer server;
    constexpr int Clients = 8;
    // With eight clients this makes 32 logins a round.
    constexpr int Rounds = 4;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        std::atomic<int> refused{0};
        // c is captured by value because it changes while the threads start; the rest is shared by
        // reference and outlives the joins below.
        for (int c = 0; c < Clients; ++c)
            threads.emplace_back([&, c] {
                // Each client has a message and a channel of its own, so the logins can overlap.
                // Client 0 is ws101 from 127.0.0.100.
                auto message = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
                auto channel = Workstation::NewChannel(QStringLiteral("127.0.0.%1").arg(100 + c),
                                                       server.Port, 60000);
                auto login = CoLoginSvc::Create(message, channel);
                // A client sends its next login when the last one is answered, so at most eight
                // are under way at once.
                for (int r = 0; r < Rounds; ++r) {
                    TZOLTLoginRequest request;
                    request.SetUserName(QStringLiteral("ws%1").arg(101 + c));
                    request.SetPassword(server.Password);
                    if (!login->Login(&request))
                        ++refused;
                }
            });
        for (std::thread &t : threads)
            t.join();
        if (refused > 0)
            state.SkipWithError("a login was refused");
    }
    // Two rounds of 32 give 64 logins, which the library divides by the elapsed time.
    state.SetItemsProcessed(state.iterations() * Clients * Rounds);
}
// Real time again, since the main thread spends the round waiting for its clients and uses little
// processor time itself.
BENCHMARK(BM_LoginThroughput)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
