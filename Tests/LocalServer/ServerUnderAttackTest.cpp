// The local server tried as a hostile workstation on the practice network would try it: one
// table of attacks, each with the answer it gets, and a well-formed client's ServerStatus timed
// before, during and after it. The attacks that need their own address come from 127.0.0.2; the
// well-formed client is the administrator at 127.0.0.1.

#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "WorkstationChannel.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "RO/RO.h"
#include "RTL/GUID.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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
constexpr int StatementTimeLimit = 1500;
constexpr int FrameTimeOut = 3000;
constexpr int IdleTimeOut = 4000;
constexpr int PerAddress = 64;
constexpr int OpenTransfers = 16;
constexpr int TransferIdle = 1500;
constexpr int Pipelined = 200000;
// The aim is a client within 5x of its idle time while an attack runs (the load benchmark
// measures it); the test allows ten times that for a busy machine.
constexpr double AllowedFactor = 5 * 10;

const QStringList Limits{QStringLiteral("--statement-time-limit"),
                         QString::number(StatementTimeLimit),
                         QStringLiteral("--frame-timeout"),
                         QString::number(FrameTimeOut),
                         QStringLiteral("--connection-idle-timeout"),
                         QString::number(IdleTimeOut),
                         QStringLiteral("--max-connections-per-address"),
                         QString::number(PerAddress),
                         QStringLiteral("--max-open-transfers"),
                         QString::number(OpenTransfers),
                         QStringLiteral("--transfer-idle-timeout"),
                         QString::number(TransferIdle),
                         QStringLiteral("--workers"),
                         QStringLiteral("4")};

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
        EXPECT_LE(row.During, AllowedFactor * row.Before)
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

TEST_F(ServerUnderAttack, EveryAttackGetsItsAnswerAndAWellFormedClientStaysNearIdle) {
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
        if (countedAfter < FrameTimeOut)
            EXPECT_EQ(closed, 1000 - PerAddress) << "counted after " << countedAfter << " ms";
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

    // Enveloped requests, each with a salt of its own: each costs the server a key derivation,
    // and one connection gets a few.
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
        const auto salts = [&] {
            const int fd = Workstation::Connect(Hostile, Server->Port());
            QStringList answers;
            for (int i = 0; i < 6; ++i)
                answers << sealedStatus(fd);
            ::close(fd);
            answers.removeDuplicates();
            return answers.join(QStringLiteral(" | "));
        };
        Measure(
            QStringLiteral("random envelope salts"), [&](TAttackers &a) { a.Repeat(salts); },
            salts);
        EXPECT_EQ(Rows.back().Answer,
                  QStringLiteral("no exception | EROException: Message envelope refused: the "
                                 "connection has sent too many new keys"));
    }
}
