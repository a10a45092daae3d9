/*
 * Starts the local server as a process of its own and checks it from outside: by its database
 * file, its answers on a socket, its error output and its exit code. The tests that need a running
 * server get one from the fixture, each its own, so no state passes between them. Hand-built
 * requests are framed and sent over a plain socket, which lets a test send bytes that the client's
 * channel would not produce. The command line test starts the program directly instead, because
 * there it is expected to end by itself.
 */
#include "LocalServerFixture.h"
#include "RawFrames.h"

#include "RO/RO.h"
#include "QStringPrinting.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds the bytes of a request with a single text parameter, which is named Password whatever the
// operation. The result has no frame yet, so callers can cut it before they frame it.
QByteArray Request(const QString &service, const QString &operation, const QString &text) {
    auto message = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    message->InitializeRequestMessage(nullptr, "KVSvrCore", service, operation);
    message->Serializer().WriteUnicodeString("Password", text);
    return message->ToBytes();
}

// The server runs in a process of its own: a longer wait for its answers.
QString Exchange(QTcpSocket &socket, const QByteArray &bytes) {
    return ExchangeFrame(socket, bytes, 10000);
}

} // namespace

TEST(LocalServer, StartsOnAFreePortWithANewDatabase) {
    LocalServerFixture server;
    EXPECT_NE(server.Port(), 0);
    ASSERT_TRUE(QFile::exists(server.DatabaseFile()));
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase, since Qt warns about a connection that is still in use when it is
        // removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "LocalServerTest");
        db.setDatabaseName(server.DatabaseFile());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // The next() moves onto the first row; before it the query has no value to read.
        ASSERT_TRUE(query.exec("PRAGMA user_version") && query.next());
        const int version = query.value(0).toInt();
        EXPECT_GE(version, 3);
        ASSERT_TRUE(query.exec("SELECT MAX(Version) FROM SchemaVersion") && query.next());
        EXPECT_EQ(query.value(0).toInt(), version);
        ASSERT_TRUE(query.exec("SELECT Value FROM ServerInfo WHERE Name = 'Created'"));
        EXPECT_TRUE(query.next());
    }
    QSqlDatabase::removeDatabase("LocalServerTest");
}

TEST(LocalServer, BadInputGetsItsErrorAndTheServerServesOn) {
    LocalServerFixture server;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.Port());
    ASSERT_TRUE(socket.waitForConnected(5000));

    const QByteArray request = Request("NoSuchSvc", "Login", "pw");
    // The fixed seed makes the noise the same on each run, so a failure can be repeated.
    std::mt19937 random(11);
    QByteArray noise(200, '\0');
    for (char &c : noise)
        c = char(random());
    // The first request is cut to 30 bytes before it is framed, so the frame is complete and only
    // the message inside is broken. The last one is well formed and gets as far as the service
    // lookup.
    const QList<QPair<QByteArray, QString>> cases{
        {Framed(request.left(30)), "Invalid binary header"},
        {Framed(noise), "Invalid binary header"},
        {Framed(request), "Unknown service \"NoSuchSvc\""},
    };
    // All cases share one connection, so each answer also shows that the error before it did not
    // end the connection.
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(Exchange(socket, bytes), text);

    // Uses a connection of its own, which leaves the first socket untouched for the last exchange
    // of the test.
    QTcpSocket oversized;
    oversized.connectToHost(QHostAddress::LocalHost, server.Port());
    ASSERT_TRUE(oversized.waitForConnected(5000));
    // The four bytes are a length in little-endian order: F0 FF FF FF reads as 0xFFFFFFF0, which
    // is 4294967280. No content follows, so the server has to refuse on the length alone.
    EXPECT_EQ(Exchange(oversized, QByteArray("\xF0\xFF\xFF\xFF", 4)),
              "Invalid binary message: length 4294967280 exceeds the limit of 67108864");

    // Through the client's own channel, on a new connection and on the old one.
    auto message = server.CreateMessage();
    message->InitializeRequestMessage(nullptr, "KVSvrCore", "NoSuchSvc", "GetPatient");
    message->Finalize();
    try {
        server.CreateChannel()->Dispatch(message.get());
        ADD_FAILURE() << "no exception";
    } catch (const EROException &e) {
        EXPECT_EQ(e.Message(), "Unknown service \"NoSuchSvc\"");
    }
    EXPECT_EQ(Exchange(socket, Framed(request)), "Unknown service \"NoSuchSvc\"");
    EXPECT_TRUE(server.IsRunning());
}

TEST(LocalServer, LogsOneLinePerCallWithoutItsParameters) {
    LocalServerFixture server;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.Port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    Exchange(socket, Framed(Request("LoginSvc", "Login", "hunter2-secret")));
    // The output is read after the server has stopped, when it can write no more.
    server.Stop();
    const QString log = server.ErrorOutput();
    EXPECT_TRUE(log.contains("KVSvrCore/LoginSvc.Login failed EROException")) << log.toStdString();
    // Looks for the first part of the password only, so a shortened copy in the log would be found
    // too.
    EXPECT_FALSE(log.contains("hunter2"));
}

TEST(LocalServer, RefusesABadCommandLine) {
    QTcpServer taken;
    // Stays listening through the loop, which makes the last case a valid port number that is
    // already in use.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const QList<QPair<QStringList, QString>> cases{
        {{"--port", "abc"}, "Not a port: abc"},
        {{"--listen", "nowhere"}, "Not an address: nowhere"},
        {{"--login-delay", "-5"}, "Not a login delay: -5"},
        {{"--shutdown-grace", "soon"}, "Not a shutdown grace: soon"},
        {{"--port", QString::number(taken.serverPort())}, "Cannot listen"},
    };
    // Bad values and a failed listen are held to the same result: exit code 2 and a reason on the
    // error output.
    for (const auto &[arguments, text] : cases) {
        QTemporaryDir folder;
        QProcess process;
        process.start(LocalServerFixture::DefaultProgram(),
                      arguments + QStringList{QStringLiteral("--database"),
                                              folder.filePath(QStringLiteral("db.sqlite"))});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 2) << text.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError()).contains(text))
            << text.toStdString();
    }
}
