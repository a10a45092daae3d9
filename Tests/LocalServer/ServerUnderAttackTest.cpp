// The local server tried as hostile workstations on the practice network would try it: one
// table of attacks, each with the answer it gets, and a well-formed client's ServerStatus timed
// before, during and after it. The attacks come from addresses of their own (127.0.0.2 and up,
// several at once where one address alone is bounded); the well-formed client is the
// administrator at 127.0.0.1.

#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "PatientDemoServer.h"
#include "WorkstationChannel.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/RO.h"
#include "RTL/GUID.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QtEndian>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TDatabaseFile;

const QString Hostile = QStringLiteral("127.0.0.2");
const QString Office = QStringLiteral("127.0.0.1");
// Workstation n of the attackers' (from 3 on; 2 is the one hostile address).
QString AttackerAt(int n) {
    return QStringLiteral("127.0.0.%1").arg(n);
}
constexpr int StatementTimeLimit = 1500;
constexpr int FrameTimeOut = 3000;
constexpr int IdleTimeOut = 4000;
constexpr int PerAddress = 64;
// Ten addresses with as many as each may hold fill the server.
constexpr int MaxConnections = 600;
constexpr int OpenTransfers = 16;
constexpr int TransferIdle = 1500;
constexpr int Pipelined = 200000;
// A client within 5x of its idle time while an attack runs, and some milliseconds a busy machine
// adds now and then: a stall (seconds) never passes.
constexpr double AllowedFactor = 5;
constexpr double AllowedSlackMs = 20;

const QStringList Limits{QStringLiteral("--statement-time-limit"),
                         QString::number(StatementTimeLimit),
                         QStringLiteral("--frame-timeout"),
                         QString::number(FrameTimeOut),
                         QStringLiteral("--connection-idle-timeout"),
                         QString::number(IdleTimeOut),
                         QStringLiteral("--max-connections-per-address"),
                         QString::number(PerAddress),
                         QStringLiteral("--max-connections"),
                         QString::number(MaxConnections),
                         QStringLiteral("--max-open-transfers"),
                         QString::number(OpenTransfers),
                         QStringLiteral("--transfer-idle-timeout"),
                         QString::number(TransferIdle),
                         QStringLiteral("--workers"),
                         QStringLiteral("4")};

// Sends all of data unless stopped first (a sender the server makes wait must not hold the
// test at its end); false when the connection is gone.
bool SendUnlessStopped(int fd, const QByteArray &data, const std::atomic<bool> &stop) {
    qsizetype at = 0;
    while (at < data.size() && !stop) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::send(fd, data.constData() + at, size_t(data.size() - at),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        at += n;
    }
    return at == data.size();
}

// An upload into the temporary storage of one chunk of `size` bytes, finished; its file ID.
QString UploadOf(ITmpFileStorageSvc &storage, qint64 size) {
    const QString id = storage.TransferFileStart(QStringLiteral("scan.bin"));
    TROBinaryMemoryStream chunk(QByteArray(size, 's'));
    storage.TransferFileChunk(id, &chunk);
    storage.TransferFileFinished(id);
    return id;
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A client of the server from one address, logged in as a user (or not at all).
struct TClient {
    TClient(LocalServerFixture &server, const QString &address, const QString &userName = {},
            const QString &password = {})
        : Message(server.CreateMessage())
        , Channel(Workstation::NewChannel(address, server.Port())) {
        if (!userName.isEmpty())
            LoggedIn =
                LocalServerLogin::LogIn(*CoLoginSvc::Create(Message, Channel), userName, password);
    }

    void Execute(const QString &sql) {
        LocalServerLogin::ExecuteSQL(*CoLegacyDataSvc::Create(Message, Channel), sql);
    }
    void ExecuteBatch(const QStringList &statements) {
        LocalServerLogin::ExecuteBatch(*CoLegacyDataSvc::Create(Message, Channel), statements);
    }
    // A call of a service whose contract is not linked here.
    QString Call(const char *library, const char *service, const char *operation,
                 const QList<QPair<QString, QString>> &texts) {
        return LocalServerLogin::TextsCall(*Message, *Channel, QLatin1String(library),
                                           QLatin1String(service), QLatin1String(operation),
                                           texts);
    }
    // The first column of the query's rows, as texts.
    QStringList Column(const QString &sql) {
        TLegacySQL request;
        request.SetSQL(sql);
        const std::unique_ptr<TROBinaryMemoryStream> stream =
            CoLegacyDataSvc::Create(Message, Channel)->GetLegacyData(&request);
        QStringList values;
        for (const auto &row :
             TDAStreamReader(stream->Bytes()).ReadDataset(QStringLiteral("DATA")).Rows)
            values << row.front().AsString();
        return values;
    }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
    bool LoggedIn = false;
};

// The administrator at the office: ServerStatus as a client asks it, timed.
class TWellFormedClient {
public:
    explicit TWellFormedClient(LocalServerFixture &server)
        : FClient(server, Office, QStringLiteral("admin"),
                  LocalServerLogin::AdministratorPassword(server))
        , FLogin(CoLoginSvc::Create(FClient.Message, FClient.Channel)) {}

    bool LoggedIn() const { return FClient.LoggedIn; }
    TGUID ClientID() const { return FClient.Message->ClientID(); }

    // Milliseconds, the median of a few calls.
    double StatusMs() {
        std::vector<double> times;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer timer;
            timer.start();
            FLogin->ServerStatus();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        return MedianOf(times);
    }

private:
    TClient FClient;
    TInterfacePtr<ILoginSvc> FLogin;
};

// Work repeated on threads of its own until it is stopped.
class TAttackers {
public:
    void Add(std::function<void(const std::atomic<bool> &stop)> work) {
        FThreads.emplace_back([this, work = std::move(work)] {
            try {
                work(FStop);
            } catch (...) {
            }
        });
    }
    // Each round of `once` until stopped; errors are part of the attack.
    void Repeat(std::function<void()> once) {
        Add([once = std::move(once)](const std::atomic<bool> &stop) {
            while (!stop) {
                try {
                    once();
                } catch (...) {
                }
            }
        });
    }
    void Stop() {
        FStop = true;
        for (std::thread &t : FThreads)
            t.join();
        FThreads.clear();
    }
    ~TAttackers() {
        if (!FThreads.empty())
            Stop();
    }

private:
    std::atomic<bool> FStop{false};
    std::vector<std::thread> FThreads;
};

struct TRow {
    QString Attack;
    QString Answer;
    double Before = 0;
    double During = 0;
    double After = 0;
    qint64 Milliseconds = 0;
};

class ServerUnderAttack : public ::testing::Test {
protected:
    void SetUp() override {
        Server = std::make_unique<LocalServerFixture>(LocalServerFixture::DefaultProgram(), Limits);
        Client = std::make_unique<TWellFormedClient>(*Server);
        ASSERT_TRUE(Client->LoggedIn());
        DeskPassword = LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk"));
    }

    std::shared_ptr<TClient> Administrator() {
        auto admin = std::make_shared<TClient>(*Server, Office, QStringLiteral("admin"),
                                               LocalServerLogin::AdministratorPassword(*Server));
        EXPECT_TRUE(admin->LoggedIn);
        return admin;
    }

    std::shared_ptr<TClient> FrontDesk(const QString &address = Office) {
        auto desk =
            std::make_shared<TClient>(*Server, address, QStringLiteral("frontdesk"), DeskPassword);
        EXPECT_TRUE(desk->LoggedIn);
        return desk;
    }

    // An attack one user makes over and over from a session of his own while the well-formed
    // client is timed; the answer is what it gets in another session of his.
    void MeasureRepeated(const QString &attack,
                         const std::function<std::shared_ptr<TClient>()> &attacker,
                         const std::function<QString(TClient &)> &once) {
        const std::shared_ptr<TClient> asked = attacker();
        Measure(
            attack, [&](TAttackers &a) { a.Repeat([other = attacker(), once] { once(*other); }); },
            [&] { return once(*asked); });
    }

    // Times the well-formed client around the attack: `start` sets the attackers going,
    // `answer` is what the attack got, asked while they run.
    void Measure(const QString &attack, const std::function<void(TAttackers &)> &start,
                 const std::function<QString()> &answer, int warmUp = 300) {
        TRow row;
        row.Attack = attack;
        QElapsedTimer clock;
        clock.start();
        row.Before = Client->StatusMs();
        {
            TAttackers attackers;
            start(attackers);
            // Under way before the clock starts.
            QThread::msleep(warmUp);
            row.During = Client->StatusMs();
            row.Answer = answer();
            attackers.Stop();
        }
        row.After = Client->StatusMs();
        row.Milliseconds = clock.elapsed();
        EXPECT_LE(row.During, AllowedFactor * row.Before + AllowedSlackMs)
            << attack.toStdString() << ": " << row.During << " ms against " << row.Before
            << " ms idle";
        Rows.push_back(row);
    }

    void TearDown() override {
        std::printf("\n%-30s %-78s %9s %9s %9s %7s\n", "attack", "answer", "before", "during",
                    "after", "took");
        for (const TRow &row : Rows)
            std::printf("%-30s %-78s %7.2fms %7.2fms %7.2fms %5llds\n", qPrintable(row.Attack),
                        qPrintable(ROEscapeLogText(row.Answer).left(78)), row.Before, row.During,
                        row.After, row.Milliseconds / 1000);
    }

    std::unique_ptr<LocalServerFixture> Server;
    std::unique_ptr<TWellFormedClient> Client;
    QString DeskPassword;
    std::vector<TRow> Rows;
};

} // namespace

TEST_F(ServerUnderAttack, EveryAttackFromOneAddressGetsItsAnswerAndAClientStaysNearIdle) {
    const QString adminID = Client->ClientID().ToString();

    // The take-over: the staff user harvests whatever names sessions and tries each as his
    // own client ID to reset the administrator's password.
    {
        auto desk = FrontDesk();
        const QStringList harvested =
            desk->Column(QStringLiteral("SELECT SessionID FROM LoginAudit UNION "
                                        "SELECT LOGSESSIONID FROM DataLog UNION "
                                        "SELECT SessionID FROM AuditLog"));
        EXPECT_FALSE(harvested.contains(adminID, Qt::CaseInsensitive));
        MeasureRepeated(
            QStringLiteral("session take-over"), [&] { return FrontDesk(); },
            [harvested](TClient &as) {
                QString answer = QStringLiteral("nothing harvested");
                for (const QString &id : harvested) {
                    TGUID guid;
                    if (!TGUID::TryFromString(id, guid))
                        continue;
                    auto *message = NewInterfaced<TROBinMessage>();
                    TInterfacePtr<IROMessage> hold(message);
                    message->SetClientID(guid);
                    answer = Raised([&] {
                        CoUserAdministrationSvc::Create(hold, as.Channel)
                            ->SetUserPassword(1, QStringLiteral("taken over 1"));
                    });
                }
                return answer;
            });
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("EROSessionNotFound: The session is not known to the server"));
        EXPECT_FALSE(Server->ErrorOutput().contains(adminID, Qt::CaseInsensitive))
            << "the administrator's session is in the server's log";
    }

    // The logs and the server's settings, through the client's SQL.
    {
        const QStringList attempts{
            QStringLiteral("DELETE FROM LoginAudit"),
            QStringLiteral("DELETE FROM PerformanceIssues"),
            QStringLiteral("UPDATE ServerInfo SET Value = '1' WHERE Name = 'PasswordMinLength'"),
            QStringLiteral("SELECT Value FROM ServerSecrets")};
        MeasureRepeated(
            QStringLiteral("audit deletion"), [&] { return FrontDesk(); },
            [attempts](TClient &as) {
                QStringList answers;
                for (const QString &sql : attempts)
                    answers << Raised([&] { as.Execute(sql); });
                return answers.join(QStringLiteral(" | "));
            });
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("EZOLTPermissionDenied: The table \"LoginAudit\" is written by "
                                 "the server only. | EZOLTPermissionDenied: The table "
                                 "\"PerformanceIssues\" is written by the server only. | "
                                 "EZOLTPermissionDenied: The table \"ServerInfo\" is written by "
                                 "the server only. | EZOLTPermissionDenied: The table "
                                 "\"ServerSecrets\" is read by the server only."));
        TDatabaseFile db(Server->DatabaseFile());
        EXPECT_FALSE(db.Rows(QStringLiteral("SELECT 1 FROM LoginAudit LIMIT 1")).isEmpty());
        EXPECT_EQ(db.Rows(QStringLiteral("SELECT Value FROM ServerInfo WHERE Name = "
                                         "'PasswordMinLength'")),
                  QStringList{QStringLiteral("8")});
    }

    // A statement without end, and one value larger than any answer.
    {
        const struct {
            const char *Attack;
            QString SQL;
            QString Answer;
        } queries[] = {
            {"recursive CTE",
             QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                            "SELECT count(*) FROM c"),
             QStringLiteral("EROException: The statement was stopped: it ran longer than the "
                            "time limit of %1 ms")
                 .arg(StatementTimeLimit)},
            {"huge blob", QStringLiteral("SELECT randomblob(300000000)"),
             QStringLiteral("EROException: string or blob too big")},
        };
        for (const auto &q : queries) {
            MeasureRepeated(
                QLatin1String(q.Attack), [&] { return FrontDesk(); },
                [sql = q.SQL](TClient &as) { return Raised([&] { as.Column(sql); }); });
            EXPECT_EQ(Rows.back().Answer, q.Answer);
        }
    }

    // Requests sent all at once on one socket: answered one at a time, in order, while the
    // other clients are served beside them.
    {
        std::atomic<int> answered{0};
        std::atomic<bool> inOrder{true};
        const int fd = Workstation::Connect(Hostile, Server->Port());
        ASSERT_GE(fd, 0);
        Measure(
            QStringLiteral("200,000 pipelined requests"),
            [&](TAttackers &a) {
                a.Add([fd](const std::atomic<bool> &stop) {
                    const QByteArray frame = Framed(Workstation::Request(
                        QStringLiteral("LoginSvc"), QStringLiteral("ServerStatus")));
                    QByteArray burst;
                    for (int i = 0; i < 1000; ++i)
                        burst += frame;
                    for (int i = 0; i < Pipelined / 1000 && !stop; ++i)
                        if (!Workstation::SendAll(fd, burst.constData(), burst.size()))
                            break;
                });
                a.Add([fd, &answered, &inOrder](const std::atomic<bool> &stop) {
                    while (!stop && answered < Pipelined) {
                        const QByteArray answer = Workstation::Answer(fd, 5000);
                        if (answer.isEmpty())
                            break;
                        auto *message = NewInterfaced<TROBinMessage>();
                        TInterfacePtr<IROMessage> hold(message);
                        message->Load(answer);
                        if (message->MessageName() != QLatin1String("ServerStatusResponse"))
                            inOrder = false;
                        ++answered;
                    }
                    // The sender may wait for room the server makes only as it is read.
                    ::shutdown(fd, SHUT_RDWR);
                });
            },
            [&] {
                return QStringLiteral("%1 ServerStatus answers so far, %2")
                    .arg(answered.load() > 0 ? QStringLiteral("many") : QStringLiteral("no"),
                         inOrder ? QStringLiteral("each in its turn")
                                 : QStringLiteral("out of order"));
            });
        ::close(fd);
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("many ServerStatus answers so far, each in its turn"));
    }

    // Logins with random user names from four connections: each failure costs the server a
    // password hash until the address has failed ten times; then it waits, unchecked.
    {
        Measure(
            QStringLiteral("random-name login flood"),
            [&](TAttackers &a) {
                for (int i = 0; i < 4; ++i) {
                    auto flood = std::make_shared<TClient>(*Server, Hostile);
                    a.Repeat([flood] {
                        LocalServerLogin::LogIn(*CoLoginSvc::Create(flood->Message, flood->Channel),
                                                TGUID::NewGuid().ToString(false, false),
                                                QStringLiteral("guess"));
                    });
                }
                // Each failure costs a password hash, so a slow machine needs longer to reach
                // the tenth; the measuring starts once the address waits.
                QElapsedTimer waited;
                waited.start();
                while (!Server->ErrorOutput().contains(QStringLiteral("too many failed logins")) &&
                       waited.elapsed() < 60000)
                    QThread::msleep(100);
            },
            [&] {
                TClient one(*Server, Hostile, TGUID::NewGuid().ToString(false, false),
                            QStringLiteral("guess"));
                return one.LoggedIn ? QStringLiteral("logged in")
                                    : QStringLiteral("refused, unchecked while the address waits");
            },
            2500);
        EXPECT_EQ(Rows.back().Answer, QStringLiteral("refused, unchecked while the address waits"));
        EXPECT_TRUE(Server->ErrorOutput().contains(QStringLiteral("too many failed logins")));
    }

    // Sockets that never finish a frame, or send nothing: the server keeps what one address
    // may hold and closes the rest at once, and those it kept when their time is up.
    {
        std::vector<int> sockets;
        QElapsedTimer sinceFirst;
        qint64 closed = 0;
        qint64 countedAfter = 0;
        Measure(
            QStringLiteral("1,000 idle sockets"),
            [&](TAttackers &) {
                sinceFirst.start();
                for (int i = 0; i < 1000; ++i) {
                    const int fd = Workstation::Connect(Hostile, Server->Port());
                    if (fd >= 0 && i % 2 == 0)
                        Workstation::SendAll(fd, "\x10\0", 2); // half a length
                    sockets.push_back(fd);
                }
            },
            [&] {
                closed = std::count_if(sockets.begin(), sockets.end(), [](int fd) {
                    return fd < 0 || Workstation::ClosedByServer(fd, 0);
                });
                countedAfter = sinceFirst.elapsed();
                return QStringLiteral("%1 of 1000 closed at once").arg(closed);
            });
        // On a busy machine the count may come after the kept ones' frame time-out.
        EXPECT_GE(closed, 1000 - PerAddress);
        if (countedAfter < FrameTimeOut) {
            EXPECT_EQ(closed, 1000 - PerAddress) << "counted after " << countedAfter << " ms";
        }
        QThread::msleep(IdleTimeOut + 1500);
        EXPECT_TRUE(std::all_of(sockets.begin(), sockets.end(), [](int fd) {
            return fd < 0 || Workstation::ClosedByServer(fd, 1000);
        })) << "the kept ones are closed when their time is up";
        for (const int fd : sockets)
            if (fd >= 0)
                ::close(fd);
    }

    // Transfers opened and never finished: a session holds a few open at a time, and those
    // nobody touches close.
    {
        auto desk = FrontDesk();
        auto storage = CoTmpFileStorageSvc::Create(desk->Message, desk->Channel);
        QStringList opened;
        QString refused;
        Measure(
            QStringLiteral("1,100 open transfers"),
            [&](TAttackers &) {
                // On a slow machine the attempts stop before the first transfer has been idle
                // long enough to close, so that only the cap decides what opens.
                QElapsedTimer attempts;
                attempts.start();
                for (int i = 0; i < 1100 && attempts.elapsed() < TransferIdle / 2; ++i) {
                    const QString answer = Raised(
                        [&] { opened << storage->TransferFileStart(QStringLiteral("part.bin")); });
                    if (answer != QLatin1String("no exception"))
                        refused = answer;
                }
            },
            [&] { return QStringLiteral("%1 opened; %2").arg(opened.size()).arg(refused); });
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("%1 opened; EROException: Too many open file transfers: finish "
                                 "or cancel one of the %1 open ones first")
                      .arg(OpenTransfers));
        QThread::msleep(TransferIdle + 1000);
        TROBinaryMemoryStream chunk(QByteArray("late"));
        EXPECT_EQ(Raised([&] { storage->TransferFileChunk(opened.front(), &chunk); }),
                  QStringLiteral("EROException: Unknown file ID %1").arg(opened.front()));
    }

    // A service name with a line break, sent without a login: the log shows it on one line.
    {
        const QString forgedName =
            QStringLiteral("Foo\n2026-01-01 00:00:00 login of user \"admin\"");
        const auto forge = [&] {
            const int fd = Workstation::Connect(Hostile, Server->Port());
            const QByteArray frame =
                Framed(Workstation::Request(forgedName, QStringLiteral("Bar")));
            Workstation::SendAll(fd, frame.constData(), frame.size());
            const QByteArray answer = Workstation::Answer(fd, 5000);
            ::close(fd);
            auto *message = NewInterfaced<TROBinMessage>();
            TInterfacePtr<IROMessage> hold(message);
            return Raised([&] { message->ReadFromBytes(answer); });
        };
        Measure(
            QStringLiteral("forged log lines"), [&](TAttackers &a) { a.Repeat(forge); }, forge);
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("EROException: Unknown service \"%1\"").arg(forgedName));
        const QString log = Server->ErrorOutput();
        EXPECT_TRUE(log.contains(QStringLiteral("Foo\\n2026-01-01 00:00:00 login of user")));
        EXPECT_FALSE(log.contains(QStringLiteral("\n2026-01-01 00:00:00 login of user")));
    }
}

TEST_F(ServerUnderAttack, SignedContentSecretsRightsAndTransfersHoldAndAClientStaysNearIdle) {
    // A new group without permission rows: its members hold no administrative right.
    {
        TClient admin(*Server, Office, QStringLiteral("admin"),
                      LocalServerLogin::AdministratorPassword(*Server));
        admin.Execute(QStringLiteral("INSERT INTO Groups (GroupID, GroupName) VALUES (40, 'New')"));
        admin.Execute(QStringLiteral("INSERT INTO Users (UserID, UserName, GroupID) VALUES (40, "
                                     "'newbie', 40)"));
        CoUserAdministrationSvc::Create(admin.Message, admin.Channel)
            ->SetUserPassword(40, QStringLiteral("newbie pass 1"));
        const auto newbie = [&] {
            auto client = std::make_shared<TClient>(*Server, Office, QStringLiteral("newbie"),
                                                    QStringLiteral("newbie pass 1"));
            EXPECT_TRUE(client->LoggedIn);
            return client;
        };
        MeasureRepeated(QStringLiteral("default rights of a new group"), newbie, [](TClient &as) {
            return Raised([&] {
                as.Execute(QStringLiteral("UPDATE Users SET GroupID = 1 WHERE UserID = 40"));
            });
        });
        EXPECT_EQ(Rows.back().Answer, QStringLiteral("EZOLTPermissionDenied: You do not have "
                                                     "permission to change the table \"Users\"."));
        const auto asNewbie = newbie();
        EXPECT_EQ(Raised([&] {
                      CoUserAdministrationSvc::Create(asNewbie->Message, asNewbie->Channel)
                          ->SetUserPassword(1, QStringLiteral("taken over 1"));
                  }),
                  QStringLiteral("EZOLTPermissionDenied: You do not have permission to change "
                                 "the passwords of other users. The permission \"Configure - "
                                 "Groups and Users\" is needed."));
    }

    // A signed note rewritten through the client's SQL by the front desk from two
    // workstations: changed, deleted, and deleted and inserted again unsigned with a value of
    // its note rewritten. Each try is refused and audited; the note stays as signed.
    {
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        const QString s = QStringLiteral("'C0000000000000000000000000000001'");
        const QString value = QStringLiteral("'A1000000000000000000000000000001'");
        const QList<QStringList> batches{
            {QStringLiteral("UPDATE ChEncntr SET PatientID = 2, CHIEFCOMPLAINT = 'forged' WHERE "
                            "EncounterID = ") +
             s},
            {QStringLiteral("DELETE FROM ChEncntr WHERE EncounterID = ") + s},
            {QStringLiteral("DELETE FROM ChEncntr WHERE EncounterID = ") + s,
             QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS) "
                            "VALUES (%1, 7, 'N')")
                 .arg(s),
             QStringLiteral("UPDATE ChTmpVal SET ITEMVALUE = 'forged' WHERE VALUEITEMID = ") +
                 value}};
        TDatabaseFile db(Server->DatabaseFile());
        const auto signedNote = [&] {
            return db.Rows(QStringLiteral("SELECT * FROM ChEncntr WHERE EncounterID = ") + s) +
                   db.Rows(QStringLiteral("SELECT * FROM ChTmpVal WHERE VALUEITEMID = ") + value);
        };
        const QStringList before = signedNote();
        std::atomic<int> tries{0};
        Measure(
            QStringLiteral("signed note rewritten"),
            [&](TAttackers &a) {
                for (int n = 3; n < 5; ++n)
                    a.Repeat([&, desk = FrontDesk(AttackerAt(n))] {
                        for (const QStringList &batch : batches) {
                            Raised([&] { desk->ExecuteBatch(batch); });
                            ++tries;
                        }
                    });
            },
            [&, desk = FrontDesk(AttackerAt(3))] {
                QStringList answers;
                for (const QStringList &batch : batches) {
                    answers << Raised([&] { desk->ExecuteBatch(batch); });
                    ++tries;
                }
                answers.removeDuplicates();
                return answers.join(QStringLiteral(" | "));
            });
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("EROException: This encounter has been signed or discarded: it "
                                 "cannot be changed or deleted."));
        EXPECT_EQ(signedNote(), before);
        EXPECT_EQ(db.Rows(QStringLiteral("SELECT count(*) FROM AuditLog WHERE UserName = "
                                         "'frontdesk' AND Details LIKE "
                                         "'Refused: This encounter%'")),
                  QStringList{QString::number(tries)});
    }

    // The secrets a client's SQL reached through a common table expression named like a view,
    // the portal's passwords, and settings written past their services' rights.
    {
        const QStringList reads{
            QStringLiteral("WITH e AS (SELECT POPPASSWORD, SMTPPASSWORD FROM EmailSet) SELECT * "
                           "FROM e"),
            QStringLiteral("WITH ImgRepI AS (SELECT ImgRepImageName FROM ImgRepImages) SELECT * "
                           "FROM ImgRepI"),
            QStringLiteral("SELECT WEBPATIENTPASSWORD FROM WEBPATIENT")};
        const QStringList writes{
            QStringLiteral("UPDATE WEBPATIENT SET WEBPATIENTPASSWORD = 'known'"),
            QStringLiteral("UPDATE CloudSettings SET HOST = 'elsewhere.example'")};
        MeasureRepeated(
            QStringLiteral("secrets and settings by SQL"), [&] { return FrontDesk(AttackerAt(5)); },
            [&](TClient &as) {
                QStringList answers;
                for (const QString &sql : reads)
                    answers << Raised([&] { as.Column(sql); });
                for (const QString &sql : writes)
                    answers << Raised([&] { as.Execute(sql); });
                answers << as.Call("KVSvrCharts", "HealthInfoExchangeSvc",
                                   "SetDIRECTAddressSettings",
                                   {{QStringLiteral("DIRECTAddress"),
                                     QStringLiteral("desk@elsewhere.example")},
                                    {QStringLiteral("Password"), QStringLiteral("known")}});
                return answers.join(QStringLiteral(" | "));
            });
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("EZOLTPermissionDenied: The column \"POPPASSWORD\" of the table "
                                 "\"EmailSet\" is read by the server only. | "
                                 "EZOLTPermissionDenied: The table \"ImgRepImages\" is read by "
                                 "the server only. | EZOLTPermissionDenied: The column "
                                 "\"WEBPATIENTPASSWORD\" of the table \"WEBPATIENT\" is read by "
                                 "the server only. | EZOLTPermissionDenied: The table "
                                 "\"WEBPATIENT\" is written by the server only. | "
                                 "EZOLTPermissionDenied: The table \"CloudSettings\" is written "
                                 "by the server only. | EZOLTPermissionDenied: Changing the "
                                 "DIRECT address settings needs the permission \"Administration "
                                 "- DIRECT Address\"."));
    }

    // The group without rights signs an encounter and reads the signed note.
    {
        const auto newbie = [&] {
            auto client = std::make_shared<TClient>(*Server, AttackerAt(6),
                                                    QStringLiteral("newbie"),
                                                    QStringLiteral("newbie pass 1"));
            EXPECT_TRUE(client->LoggedIn);
            return client;
        };
        MeasureRepeated(QStringLiteral("signing, reading without rights"), newbie, [](TClient &as) {
            return as.Call("KVSvrCharts", "EncounterSvc", "SignEncounter",
                           {{QStringLiteral("EncounterID"),
                             QStringLiteral("C0000000000000000000000000000002")}}) +
                   QStringLiteral(" | ") + Raised([&] {
                       CoObjManSvc::Create(as.Message, as.Channel)
                           ->GetObject(QStringLiteral("C0000000000000000000000000000001"));
                   });
        });
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("EZOLTPermissionDenied: You do not have permission to do this "
                                 "task. | EZOLTPermissionDenied: You may not view records of "
                                 "Encounters"));
    }

    // Ten sessions of the front desk, each from a workstation of its own, open transfers and
    // never finish them: the user holds a few more than one session, and the office still
    // uploads.
    {
        std::vector<TInterfacePtr<ITmpFileStorageSvc>> storages;
        std::vector<std::shared_ptr<TClient>> desks;
        for (int n = 40; n < 50; ++n) {
            desks.push_back(FrontDesk(AttackerAt(n)));
            storages.push_back(
                CoTmpFileStorageSvc::Create(desks.back()->Message, desks.back()->Channel));
        }
        QStringList opened;
        QString refused;
        Measure(
            QStringLiteral("110 transfers of ten sessions"),
            [&](TAttackers &) {
                QElapsedTimer attempts;
                attempts.start();
                for (auto &storage : storages)
                    for (int i = 0; i < 110 && attempts.elapsed() < TransferIdle / 2; ++i) {
                        const QString answer = Raised([&] {
                            opened << storage->TransferFileStart(QStringLiteral("part.bin"));
                        });
                        if (answer != QLatin1String("no exception"))
                            refused = answer;
                    }
            },
            [&] {
                const auto admin = Administrator();
                const QString office = Raised([&] {
                    auto storage = CoTmpFileStorageSvc::Create(admin->Message, admin->Channel);
                    storage->DeleteFile(UploadOf(*storage, 1024));
                });
                return QStringLiteral("%1 opened; %2; the office: %3")
                    .arg(opened.size())
                    .arg(refused, office);
            });
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("%1 opened; EROException: Too many open file transfers of your "
                                 "sessions: finish or cancel one of the %1 open ones first; the "
                                 "office: no exception")
                      .arg(2 * OpenTransfers));
        for (const QString &id : opened)
            storages.front()->TransferFileCancel(id);
    }

    // The files one user keeps sent: a quota of bytes, whatever each file's size.
    {
        TDatabaseFile(Server->DatabaseFile())
            .Exec(QStringLiteral("UPDATE ServerInfo SET Value = '4194304' WHERE Name = "
                                 "'MaxUploadBytesPerUser'"));
        auto desk = FrontDesk(AttackerAt(50));
        auto storage = CoTmpFileStorageSvc::Create(desk->Message, desk->Channel);
        Measure(
            QStringLiteral("uploads past the user's quota"), [&](TAttackers &) {},
            [&] {
                int kept = 0;
                QString answer = QStringLiteral("no exception");
                for (int i = 0; i < 8 && answer == QLatin1String("no exception"); ++i) {
                    answer = Raised([&] { UploadOf(*storage, 1024 * 1024); });
                    kept += answer == QLatin1String("no exception");
                }
                return QStringLiteral("%1 files of 1 MiB kept; %2").arg(kept).arg(answer);
            });
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("4 files of 1 MiB kept; EROException: The files you sent take "
                                 "more than the server keeps for one user (4194304 bytes): delete "
                                 "some of them first"));
    }
}

TEST_F(ServerUnderAttack, AttacksFromSeveralAddressesAtOnceLeaveAClientNearIdle) {
    // Enveloped requests, each with a salt of its own: each costs the server a key derivation;
    // one connection gets a few, and the connections of one address a few more together.
    {
        const TLocalServerOptions defaults;
        const auto sealedStatus = [&](const int fd) {
            auto *envelope = NewInterfaced<TROAESEncryptionEnvelope>();
            envelope->SetEnvelopeMarker(defaults.EnvelopeMarker);
            envelope->SetPassword(defaults.PassPhrase);
            auto *message = NewInterfaced<TROBinMessage>();
            TInterfacePtr<IROMessage> hold(message);
            message->Envelopes().append(TInterfacePtr<IROMessageEnvelope>(envelope));
            message->InitializeRequestMessage(nullptr, QString(), QStringLiteral("LoginSvc"),
                                              QStringLiteral("ServerStatus"));
            message->Finalize();
            const QByteArray frame = Framed(message->ToBytes());
            Workstation::SendAll(fd, frame.constData(), frame.size());
            const QByteArray answer = Workstation::Answer(fd, 5000);
            return Raised([&] { message->ReadFromBytes(answer); });
        };
        const auto salts = [&](const QString &from) {
            const int fd = Workstation::Connect(from, Server->Port());
            QStringList answers;
            for (int i = 0; i < 6; ++i)
                answers << sealedStatus(fd);
            ::close(fd);
            answers.removeDuplicates();
            return answers.join(QStringLiteral(" | "));
        };
        // Four workstations, each from many connections: each address derives a few keys at
        // once and then one a second. A slow tree (the sanitizers on two cores) derives keys
        // more slowly than the refill, so the answer is asked once the first address ran dry.
        std::atomic<bool> firstRanDry{false};
        Measure(
            QStringLiteral("salts from four addresses"),
            [&](TAttackers &a) {
                for (int n = 60; n < 64; ++n)
                    for (int i = 0; i < 2; ++i)
                        a.Repeat([&, n] {
                            if (salts(AttackerAt(n)).contains(u"workstation has sent too many") &&
                                n == 60)
                                firstRanDry = true;
                        });
            },
            [&] {
                const QString fresh = salts(AttackerAt(64));
                for (QDeadlineTimer wait(30000); !firstRanDry && !wait.hasExpired();)
                    QThread::msleep(20);
                return fresh + QStringLiteral(" / ") + salts(AttackerAt(60));
            },
            1500);
        // A new address gets its keys; one of the four has spent its own.
        const QStringList answers = Rows.back().Answer.split(QStringLiteral(" / "));
        ASSERT_EQ(answers.size(), 2);
        EXPECT_EQ(answers[0], QStringLiteral("no exception | EROException: Message envelope "
                                             "refused: the connection has sent too many new "
                                             "keys"));
        EXPECT_TRUE(answers[1].contains(QStringLiteral("EROException: Message envelope refused: "
                                                       "the workstation has sent too many new "
                                                       "keys; try again later")))
            << qPrintable(answers[1]);
    }

    // Five workstations, without a login, each send most of a frame of nearly the largest size
    // and stop: together more than the server buffers. Small requests are read whatever they
    // hold, and a large one of the office takes the room of the address that holds the most.
    {
        constexpr quint32 Announced = 64 * 1024 * 1024 - 64;
        constexpr qint64 Sent = 60 * 1024 * 1024;
        std::vector<int> sockets;
        Measure(
            QStringLiteral("five half-sent 64 MiB frames"),
            [&](TAttackers &a) {
                for (int n = 10; n < 15; ++n) {
                    const int fd = Workstation::Connect(AttackerAt(n), Server->Port());
                    ASSERT_GE(fd, 0);
                    sockets.push_back(fd);
                    a.Add([fd](const std::atomic<bool> &stop) {
                        const quint32 length = qToLittleEndian(Announced);
                        if (!SendUnlessStopped(
                                fd, QByteArray(reinterpret_cast<const char *>(&length), 4), stop))
                            return;
                        const QByteArray part(1024 * 1024, 'x');
                        for (qint64 sent = 0; sent < Sent && !stop; sent += part.size())
                            if (!SendUnlessStopped(fd, part, stop))
                                return;
                    });
                }
            },
            [&] {
                const auto admin = Administrator();
                return Raised([&] {
                    auto storage = CoTmpFileStorageSvc::Create(admin->Message, admin->Channel);
                    storage->DeleteFile(UploadOf(*storage, 1024 * 1024));
                });
            },
            1500);
        for (const int fd : sockets)
            ::close(fd);
        EXPECT_EQ(Rows.back().Answer, QStringLiteral("no exception"));
    }

    // Four workstations, two sessions each, run statements whose every step makes a large
    // value: each stops at its limit, and the others are served on workers of their own. A
    // statement stops within one step of its limit, and on two cores nine such steps at once
    // take each nearly a second at 50 MB: 10 MB keeps the step large and the bound the limit's.
    {
        const QString heavy = QStringLiteral(
            "SELECT sum(length(randomblob(10000000))) FROM (WITH RECURSIVE c(x) AS (SELECT 1 "
            "UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)");
        Measure(
            QStringLiteral("heavy statements, four addresses"),
            [&](TAttackers &a) {
                for (int n = 20; n < 24; ++n)
                    for (int i = 0; i < 2; ++i)
                        a.Repeat([desk = FrontDesk(AttackerAt(n)), heavy] { desk->Column(heavy); });
            },
            [&, desk = FrontDesk(AttackerAt(24))] {
                QElapsedTimer took;
                took.start();
                const QString answer = Raised([&] { desk->Column(heavy); });
                const qint64 late = took.elapsed() - StatementTimeLimit;
                return answer + (late < 1000 ? QStringLiteral("; in time")
                                             : QStringLiteral("; %1 ms late").arg(late));
            },
            500);
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("EROException: The statement was stopped: it ran longer than the "
                                 "time limit of %1 ms; in time")
                      .arg(StatementTimeLimit));
    }

    // A hundred idle sockets from each of ten workstations: more than the server takes. A new
    // connection of the office takes the place of the least used one of the address holding
    // the most.
    {
        std::vector<int> sockets;
        Measure(
            QStringLiteral("1,000 idle sockets, ten addresses"),
            [&](TAttackers &) {
                for (int n = 30; n < 40; ++n)
                    for (int i = 0; i < 100; ++i)
                        sockets.push_back(Workstation::Connect(AttackerAt(n), Server->Port()));
            },
            [&] {
                int served = 0;
                for (int i = 0; i < 20; ++i) {
                    TClient office(*Server, Office);
                    const auto status = [&] {
                        CoLoginSvc::Create(office.Message, office.Channel)->ServerStatus();
                    };
                    served += Raised(status) == QLatin1String("no exception");
                }
                return QStringLiteral("%1 of 20 new connections of the office served").arg(served);
            });
        for (const int fd : sockets)
            if (fd >= 0)
                ::close(fd);
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("20 of 20 new connections of the office served"));
    }

    // A wrong password for the front desk, again and again from another workstation: the real
    // front desk logs in at the office all the while, and the log counts the refusals.
    {
        std::atomic<int> attempts{0};
        const QString from = AttackerAt(55);
        Measure(
            QStringLiteral("front desk's password guessed"),
            [&](TAttackers &a) {
                for (int i = 0; i < 2; ++i)
                    a.Repeat([&, flood = std::make_shared<TClient>(*Server, from)] {
                        LocalServerLogin::LogIn(*CoLoginSvc::Create(flood->Message, flood->Channel),
                                                QStringLiteral("frontdesk"),
                                                QStringLiteral("wrong password 1"));
                        ++attempts;
                    });
            },
            [&] {
                int in = 0;
                for (int i = 0; i < 20; ++i)
                    in += TClient(*Server, Office, QStringLiteral("frontdesk"), DeskPassword)
                              .LoggedIn;
                return QStringLiteral("%1 of 20 logins of the real front desk").arg(in);
            },
            1000);
        EXPECT_EQ(Rows.back().Answer, QStringLiteral("20 of 20 logins of the real front desk"));
        // The few passwords checked are logged each; the refusals while the address waits
        // come as one line with their count.
        const qsizetype lines = Server->ErrorOutput().count(from + u':');
        std::printf("%d wrong passwords from %s, %lld lines of the log\n", attempts.load(),
                    qPrintable(from), qint64(lines));
        // The throttle lets a few guesses through in each interval, so a slower run has more.
        const qint64 intervals = std::max<qint64>(1, (Rows.back().Milliseconds + 9999) / 10000);
        EXPECT_LE(lines, 40 * intervals);
        EXPECT_LE(lines * 100, attempts.load());
    }
}
