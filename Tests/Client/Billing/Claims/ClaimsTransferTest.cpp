/*
 * Runs the claims transfer classes against live peers on the same machine: an FTP server script,
 * an sshd, and a fake modem script behind a pseudo-terminal pair. The fixtures build a remote tree
 * in a temporary folder and give the transfer object a host whose callbacks record status rows and
 * error texts. Tests then drive the transfer object and compare both the files on disk and what
 * was recorded. FTP and SFTP tests must call Start themselves before connecting, while the modem
 * fixture has its line running once SetUp ends. The dial-up test needs no peer.
 */
#include "Net/NetFtp.h"
#include "Net/NetModem.h"
#include "Net/NetSftp.h"
#include "RTL/Strings.h"
#include "uClaimsTransfer.h"
#include "KelButton.h"
#include "LoopbackSshd.h"
#include "uZOLTMessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// One call of the status callback. The rows checked here carry type 0 for normal steps, 1 for the
// warning about an unencrypted password and 2 for unsupported dial-up.
struct TStatusRow {
    int MessageType;
    int Progress;
    QString Text;
};

// The engine's side: status rows and error boxes collected.
struct TTransferHostDouble {
    // The callbacks set below capture this object's address. A copy of Host therefore still
    // records into these lists, and the double has to outlive every transfer object that uses it.
    TClaimsTransferHost Host;
    QList<TStatusRow> Rows;
    QStringList Errors;
    TTransferHostDouble() {
        // The unnamed reference is left as the caller passed it, so no transfer is influenced
        // through it.
        Host.Status = [this](int Type, int Progress, const QString &Text, bool &) {
            Rows.append({Type, Progress, Text});
        };
        Host.ShowError = [this](const QString &Text) { Errors << Text; };
    }
    // Matches type and exact text but ignores Progress. It looks at every row since the last
    // clear, so a test that asks about one step must empty Rows before that step.
    bool HasRow(int Type, const QString &Text) const {
        for (const auto &Row : Rows)
            if (Row.MessageType == Type && Row.Text == Text)
                return true;
        return false;
    }
};

// Creates missing parent folders, so a fixture can lay out a tree just by naming its files. An
// existing file is truncated first, which lets a test rewrite a claim with shorter content.
bool WriteFile(const QString &Path, const QByteArray &Bytes) {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

// A missing file and an empty one both come back as empty bytes. Comparing with non-empty content
// thus also proves that the file exists, but proving absence takes QFile::exists.
QByteArray ReadFile(const QString &Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Test content that shows up lost or shifted blocks. I * 7 alone repeats every 256 bytes; adding I
// / 251 breaks that, so byte 0 is 0 while byte 256 is (1792 + 1) & 0xFF = 1. Zero, CR and LF all
// occur within the first 251 bytes, so a text-mode conversion would change the result as well.
QByteArray Pattern(int Size) {
    QByteArray Bytes(Size, Qt::Uninitialized);
    for (int I = 0; I < Size; ++I)
        Bytes[I] = static_cast<char>((I * 7 + I / 251) & 0xFF);
    return Bytes;
}

// ---- FTP and FTPS

class FtpTransfer : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the folder is removed only after the server process
    // object is gone.
    QTemporaryDir Temp;
    QString Root, Dest;
    QProcess Server;
    // Zero until Start has read the number the server chose.
    int Port = 0;
    TTransferHostDouble Engine;

    void SetUp() override {
        Root = Temp.filePath(QStringLiteral("root"));
        Dest = Temp.filePath(QStringLiteral("dest"));
        QDir().mkpath(Dest);
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/out/ERA1.835"), "ISA*00~"));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/out/ERA2.835"), "ISA*01~"));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/out/readme.txt"), "x"));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/big.bin"), Pattern(70000)));
        // This file and /tmp/x are the targets of the two names that the listing of /odd offers.
        // Their distinct contents tell FetchedNamesStayInsideDest which one was fetched.
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/evil"), "outside"));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/tmp/x"), "absolute"));
        QDir().mkpath(Root + QStringLiteral("/empty"));
        // Stays empty on disk; the names a client sees in it come from the server script.
        QDir().mkpath(Root + QStringLiteral("/odd"));
    }
    // Waiting after the kill makes sure the process has ended before the temporary folder is
    // deleted. Both calls do nothing harmful if the server was not started.
    void TearDown() override {
        Server.kill();
        Server.waitForFinished();
    }
    // Without a certificate the server speaks plain FTP. The function has to return void because
    // the ASSERT macros leave it with a bare return.
    void Start(const QString &Cert = QString()) {
        QStringList Args{QStringLiteral(KV_FTP_TEST_SERVER), QStringLiteral("--root"), Root};
        if (!Cert.isEmpty())
            Args << QStringLiteral("--cert") << Cert;
        Server.start(QStringLiteral("/usr/bin/python3"), Args);
        // The first output line is both the ready signal and the port number, so no connection is
        // tried too early. A line "40123\n" is trimmed and gives 40123; text that is no number
        // gives 0 and fails the check below. If the script dies at once, its error output becomes
        // the failure message.
        ASSERT_TRUE(Server.waitForReadyRead(15000)) << Server.readAllStandardError().toStdString();
        Port = Server.readLine().trimmed().toInt();
        ASSERT_GT(Port, 0);
    }
    QString Addr() const { return QStringLiteral("127.0.0.1:%1").arg(Port); }
};

TEST_F(FtpTransfer, AddressGivesHostAndPort) {
    Start();
    struct {
        QString Addr;
        bool Connects;
    } Cases[] = {{Addr(), true},
                 // letters after the colon and no colon at all mean port 21, where no one listens
                 {QStringLiteral("127.0.0.1:abc"), false},
                 {QStringLiteral("127.0.0.1"), false}};
    for (const auto &Case : Cases) {
        // A new object for each case, so the connection made by the first cannot make a later one
        // look connected.
        TFTP Ftp(Engine.Host);
        // Errors are counted per case, but Rows are kept because the checks after the loop look at
        // the rows of the whole run.
        Engine.Errors.clear();
        EXPECT_EQ(Ftp.Connect(Case.Addr, QStringLiteral("claims"), QStringLiteral("s3cret"), true),
                  Case.Connects)
            << Case.Addr.toStdString();
        EXPECT_EQ(Ftp.Connected(), Case.Connects);
        if (!Case.Connects) {
            ASSERT_EQ(Engine.Errors.size(), 1);
            // The port in the message is the evidence that the address was read as port 21, and
            // not merely that connecting failed.
            EXPECT_TRUE(Engine.Errors[0].contains(QLatin1String("port 21")))
                << Engine.Errors[0].toStdString();
        }
    }
    EXPECT_TRUE(Engine.HasRow(0, QStringLiteral("Connecting to FTP server...")));
    EXPECT_TRUE(Engine.HasRow(1, QStringLiteral("FTP sends the password unencrypted")));
}

// The search uses only the ASCII start of the password, so a leak is found even if the last
// character had been encoded differently on the way.
TEST_F(FtpTransfer, WrongPasswordIsAnErrorBoxWithoutThePassword) {
    Start();
    TFTP Ftp(Engine.Host);
    EXPECT_FALSE(
        Ftp.Connect(Addr(), QStringLiteral("claims"), QStringLiteral("wrong-pw-Ω"), false));
    ASSERT_EQ(Engine.Errors.size(), 1);
    EXPECT_FALSE(Engine.Errors[0].contains(QStringLiteral("wrong-pw")));
    for (const auto &Row : Engine.Rows)
        EXPECT_FALSE(Row.Text.contains(QStringLiteral("wrong-pw")));
}

TEST_F(FtpTransfer, ListChDirGetPutWithProgress) {
    Start();
    TFTP Ftp(Engine.Host);
    ASSERT_TRUE(Ftp.Connect(Addr(), QStringLiteral("claims"), QStringLiteral("s3cret"),
                            false)); // active mode
    TStringList Names;
    // The chosen folder holds for the calls that follow: List reads it here, and Get and Put
    // further down work in "/" after the change there.
    ASSERT_TRUE(Ftp.ChDir(QStringLiteral("out")));
    ASSERT_TRUE(Ftp.List(&Names, QStringLiteral("*.835")));
    EXPECT_EQ(Names.Count(), 2);
    EXPECT_EQ(Names.Strings(0), QStringLiteral("ERA1.835"));
    // a lone "No such file or directory" line is no file
    ASSERT_TRUE(Ftp.ChDir(QStringLiteral("/empty")));
    // The same list still held two names, so a count of 0 also shows that List replaces earlier
    // content. For FTP an empty folder is a success with no names, unlike SFTP's List.
    ASSERT_TRUE(Ftp.List(&Names, QString()));
    EXPECT_EQ(Names.Count(), 0);
    EXPECT_FALSE(Ftp.ChDir(QStringLiteral("/missing")));
    // Counted from the start of the test, so this also shows that the empty listing raised no
    // error box.
    EXPECT_EQ(Engine.Errors.size(), 1);

    ASSERT_TRUE(Ftp.ChDir(QStringLiteral("/")));
    // Drops the rows of connecting and listing, so that first() and last() below belong to this
    // one download.
    Engine.Rows.clear();
    ASSERT_TRUE(Ftp.Get(QStringLiteral("big.bin"), Dest));
    EXPECT_EQ(ReadFile(Dest + QStringLiteral("/big.bin")), Pattern(70000));
    ASSERT_FALSE(Engine.Rows.isEmpty());
    EXPECT_EQ(Engine.Rows.first().Text, QStringLiteral("Retrieving file from FTP server..."));
    EXPECT_EQ(Engine.Rows.first().Progress, 0);
    EXPECT_EQ(Engine.Rows.last().Progress, 100);

    const QString Claim = Temp.filePath(QStringLiteral("CLM7.TXT"));
    ASSERT_TRUE(WriteFile(Claim, "claim file"));
    // The remote name is already taken, so the upload has to overwrite it.
    ASSERT_TRUE(WriteFile(Root + QStringLiteral("/CLM7.TXT"), "old"));
    ASSERT_TRUE(Ftp.Put(Claim)); // replaces
    EXPECT_EQ(ReadFile(Root + QStringLiteral("/CLM7.TXT")), QByteArray("claim file"));
    EXPECT_TRUE(Engine.HasRow(0, QStringLiteral("Sending file to FTP server...")));
    EXPECT_FALSE(Ftp.Get(QStringLiteral("nothere.bin"), Dest));
    // A failed download must not leave an empty or partial file that could pass for a received
    // one.
    EXPECT_FALSE(QFile::exists(Dest + QStringLiteral("/nothere.bin")));
    Ftp.Disconnect();
    EXPECT_FALSE(Ftp.Connected());
}

TEST_F(FtpTransfer, FetchedNamesStayInsideDest) {
    Start();
    TFTP Ftp(Engine.Host);
    ASSERT_TRUE(Ftp.Connect(Addr(), QStringLiteral("claims"), QStringLiteral("s3cret"), true));
    ASSERT_TRUE(Ftp.ChDir(QStringLiteral("odd")));
    TStringList Names;
    ASSERT_TRUE(Ftp.List(&Names, QString()));
    ASSERT_EQ(Names.Count(), 2);
    // The names carry folder parts, yet each file has to land directly in Dest under its last
    // part: the file served from /tmp/x becomes Dest/x.
    for (int I = 0; I < Names.Count(); ++I)
        EXPECT_TRUE(Ftp.Get(Names.Strings(I), Dest)) << Engine.Errors.join(u'|').toStdString();
    EXPECT_EQ(ReadFile(Dest + QStringLiteral("/evil")), QByteArray("outside"));
    EXPECT_EQ(ReadFile(Dest + QStringLiteral("/x")), QByteArray("absolute"));
    // An exact count catches a stray copy stored under some other name as well.
    EXPECT_EQ(QDir(Dest).entryList(QDir::Files).size(), 2);
    // Dest lies directly below Temp, so a name such as "../evil" joined to Dest unchanged would
    // have been written here.
    EXPECT_FALSE(QFile::exists(Temp.filePath(QStringLiteral("evil"))));
    // None of these has a usable last part: "a/.." ends in "..", which names a folder, so reducing
    // a name to its last part is not enough by itself.
    for (const QString &Bad :
         {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/..")})
        EXPECT_FALSE(Ftp.Get(Bad, Dest)) << Bad.toStdString();
}

TEST_F(FtpTransfer, FtpsChecksTheCertificate) {
    const QString Cert = Temp.filePath(QStringLiteral("server.pem"));
    const QString Key = Temp.filePath(QStringLiteral("key.pem"));
    // Makes a self-signed certificate. The subjectAltName entry is needed because the client
    // connects by IP address, which the common name "localhost" does not match.
    ASSERT_TRUE(
        RunTool(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                 Key, QStringLiteral("-out"), Cert, QStringLiteral("-days"), QStringLiteral("1"),
                 QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")}));
    // The server is given a single file through --cert, so private key and certificate are joined
    // into one.
    const QByteArray Both = ReadFile(Key) + ReadFile(Cert);
    const QString Pem = Temp.filePath(QStringLiteral("both.pem"));
    ASSERT_TRUE(WriteFile(Pem, Both));
    Start(Pem);
    const QString Url = QStringLiteral("ftps://") + Addr();
    {
        // No CA file is set here, so the self-signed certificate has no trusted issuer and the
        // connection must fail with one error box.
        TFTP Untrusted(Engine.Host);
        EXPECT_FALSE(
            Untrusted.Connect(Url, QStringLiteral("claims"), QStringLiteral("s3cret"), true));
        EXPECT_EQ(Engine.Errors.size(), 1);
    }
    TFTP Ftp(Engine.Host);
    // A self-signed certificate is its own issuer, so it can serve as the CA file. It has to be
    // set before Connect, where the check takes place.
    Ftp.Client().SetCAFile(Cert);
    // Ensures that the missing warning below is judged on the rows of the successful connection
    // alone.
    Engine.Rows.clear();
    ASSERT_TRUE(Ftp.Connect(Url, QStringLiteral("claims"), QStringLiteral("s3cret"), true));
    EXPECT_FALSE(Engine.HasRow(1, QStringLiteral("FTP sends the password unencrypted")));
    // (the loopback server resets a TLS data connection opened before its transfer command,
    // as curl opens it, so transfers over TLS are not run here)
    EXPECT_TRUE(Ftp.Connected());
}

// ---- SFTP against sshd run by this user on a free port

class SftpTransfer : public ::testing::Test {
protected:
    QTemporaryDir Temp;
    QString Home, Dest;
    QProcess Server;
    int Port = 0;
    TTransferHostDouble Engine;
    // How often the host was asked to accept a server key. GoogleTest builds a new fixture for
    // each test, so it starts at 0 each time.
    int Confirmations = 0;

    void SetUp() override {
        Home = Temp.filePath(QStringLiteral("remote"));
        Dest = Temp.filePath(QStringLiteral("dest"));
        QDir().mkpath(Dest);
        // The nested "jan" folder must not appear when inbox is listed: ListDirectories is
        // expected to give just 2024 and 2025.
        QDir().mkpath(Home + QStringLiteral("/inbox/2024/jan"));
        QDir().mkpath(Home + QStringLiteral("/inbox/2025"));
        QDir().mkpath(Home + QStringLiteral("/nofiles/sub"));
        ASSERT_TRUE(WriteFile(Home + QStringLiteral("/inbox/ERA1.835"), "ISA~"));
        ASSERT_TRUE(WriteFile(Home + QStringLiteral("/inbox/big.bin"), Pattern(70000)));
        ASSERT_TRUE(AuthorizeNewUserKey(Temp.path()));
        // A file of its own keeps the user's real known hosts out of the test, and since it does
        // not exist yet, the first connection meets an unknown key.
        Engine.Host.KnownHostsFile = Temp.filePath(QStringLiteral("known_hosts"));
        // Accepts only a fingerprint in the SHA256: form, so a change of format would make the
        // connecting tests fail.
        Engine.Host.ConfirmHostKey = [this](const QString &, int, const QString &Fingerprint) {
            ++Confirmations;
            return Fingerprint.startsWith(QLatin1String("SHA256:"));
        };
        // Picked once per test and kept over a restart, so a restarted sshd is the same host and
        // port to the client and is compared with the key already stored.
        Port = FreePort();
    }
    void TearDown() override { Stop(); }
    // Called by a test to restart the server and again by TearDown; on a process that has already
    // ended it has no effect.
    void Stop() {
        Server.terminate();
        Server.waitForFinished();
    }
    // sshd with one host key, serving SFTP only to the test's own key.
    void Start(const QString &KeyType, const QString &Algorithms = QString()) {
        // An existing key file is reused, so a restart keeps the server's identity unless the test
        // has replaced the file. Key type "ed25519" gives the file host_ed25519.
        const QString HostKey = Temp.filePath(QStringLiteral("host_") + KeyType);
        if (!QFile::exists(HostKey))
            ASSERT_TRUE(SshKeyGen(HostKey, KeyType));
        // Returns an empty text on success, otherwise the reason. Algorithms adds one
        // configuration line: "ssh-dss" becomes "HostKeyAlgorithms ssh-dss".
        const QString Error = StartLoopbackSshd(
            Server, Temp.path(), Port, HostKey,
            Algorithms.isEmpty() ? QString()
                                 : QStringLiteral("HostKeyAlgorithms %1\n").arg(Algorithms));
        ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    }
    // Gives a new, unconnected object. When used as Client()->ConnectWithPort(...), it is
    // destroyed at the end of that statement, so only the known hosts file carries anything over
    // to the next connection.
    std::unique_ptr<TSFTP> Client() {
        auto Sftp = std::make_unique<TSFTP>(Engine.Host);
        Sftp->Client().SetIdentityFile(Temp.filePath(QStringLiteral("user_key")));
        return Sftp;
    }
    // An sshd started by an ordinary user can only log in that same user, so the test signs in
    // under its own account name.
    QString User() const { return qEnvironmentVariable("USER", QStringLiteral("root")); }
};

TEST_F(SftpTransfer, FoldersListsGetAndPut) {
    Start(QStringLiteral("ed25519"));
    auto Sftp = Client();
    ASSERT_TRUE(
        Sftp->ConnectWithPort(QStringLiteral("127.0.0.1"), User(), QStringLiteral("pw"), Port));
    ASSERT_TRUE(Sftp->ChDir(Home, false));
    TStringList Names;
    // With no matching file, SFTP's List returns false, whereas FTP's returns true with an empty
    // list.
    EXPECT_FALSE(Sftp->List(&Names, QString())); // no files here
    ASSERT_TRUE(Sftp->ListDirectories(&Names, QString()));
    EXPECT_EQ(Names.Count(), 2);

    ASSERT_TRUE(Sftp->ChDir(QStringLiteral("inbox"), true));
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link, which the server resolves.
    EXPECT_EQ(Sftp->CurrentDir(), QDir(Home + QStringLiteral("/inbox")).canonicalPath());
    ASSERT_TRUE(Sftp->ListDirectories(&Names, QString()));
    QStringList Folders;
    for (int I = 0; I < Names.Count(); ++I)
        Folders << Names.Strings(I);
    // A server may send folder names in any order, so they are sorted before comparing.
    Folders.sort();
    EXPECT_EQ(Folders, (QStringList{QStringLiteral("2024"), QStringLiteral("2025")}));
    ASSERT_TRUE(Sftp->List(&Names, QStringLiteral("*.835")));
    EXPECT_EQ(Names.Count(), 1);
    EXPECT_FALSE(Sftp->List(&Names, QStringLiteral("*.BIN"))); // case-sensitive

    ASSERT_TRUE(Sftp->Get(QStringLiteral("big.bin"), Dest));
    EXPECT_EQ(ReadFile(Dest + QStringLiteral("/big.bin")), Pattern(70000));
    EXPECT_FALSE(Sftp->Get(QStringLiteral(".."), Dest));

    const QString Claim = Temp.filePath(QStringLiteral("CLM1.TXT"));
    ASSERT_TRUE(WriteFile(Claim, Pattern(50000)));
    ASSERT_TRUE(Sftp->Put(Claim));
    EXPECT_EQ(ReadFile(Home + QStringLiteral("/inbox/CLM1.TXT")), Pattern(50000));
    // a second upload of that name fails the first way and is written by the fallback
    ASSERT_TRUE(WriteFile(Claim, "shorter"));
    // Splits the 7 bytes of "shorter" into writes of 3, 3 and 1, so the fallback has to advance
    // its offset correctly. The file held 50000 bytes before, so equality also shows that the old
    // tail was cut off.
    Sftp->Client().SetBlockSize(3);
    ASSERT_TRUE(Sftp->Put(Claim));
    EXPECT_EQ(ReadFile(Home + QStringLiteral("/inbox/CLM1.TXT")), QByteArray("shorter"));
    EXPECT_FALSE(Sftp->Put(Temp.filePath(QStringLiteral("missing.txt"))));

    ASSERT_TRUE(Sftp->Delete(QStringLiteral("CLM1.TXT")));
    EXPECT_FALSE(QFile::exists(Home + QStringLiteral("/inbox/CLM1.TXT")));
    // The file is already gone, and deleting it again is reported as a failure, not ignored.
    EXPECT_FALSE(Sftp->Delete(QStringLiteral("CLM1.TXT")));
    EXPECT_FALSE(Sftp->ChDir(QStringLiteral("nowhere"), true));
    Sftp->Disconnect();
    EXPECT_FALSE(Sftp->Connected());
}

TEST_F(SftpTransfer, HostKeysFirstSeenAndChanged) {
    Start(QStringLiteral("ed25519"));
    {
        // The copy still records into Engine and names the same known hosts file; only the
        // question to the user is taken away. An unknown key must then be refused, and nothing may
        // be stored.
        TClaimsTransferHost Unattended = Engine.Host;
        Unattended.ConfirmHostKey = nullptr;
        TSFTP Sftp(Unattended);
        Sftp.Client().SetIdentityFile(Temp.filePath(QStringLiteral("user_key")));
        EXPECT_FALSE(Sftp.ConnectWithPort(QStringLiteral("127.0.0.1"), User(), QString(), Port));
        EXPECT_FALSE(QFile::exists(Engine.Host.KnownHostsFile));
    }
    EXPECT_TRUE(Client()->ConnectWithPort(QStringLiteral("127.0.0.1"), User(), QString(), Port));
    EXPECT_EQ(Confirmations, 1);
    // A new object connects without asking, so the accepted key must have been read back from the
    // file.
    EXPECT_TRUE(Client()->ConnectWithPort(QStringLiteral("127.0.0.1"), User(), QString(), Port));
    EXPECT_EQ(Confirmations, 1); // known now

    Stop();
    // Replaces the host key under the same file name. The server is stopped first and started
    // afterwards because sshd loads its host keys at startup.
    ASSERT_TRUE(SshKeyGen(Temp.filePath(QStringLiteral("host_ed25519"))));
    Start(QStringLiteral("ed25519"));
    EXPECT_FALSE(Client()->ConnectWithPort(QStringLiteral("127.0.0.1"), User(), QString(), Port));
    EXPECT_EQ(Confirmations, 1); // a changed key is never offered for acceptance
}

TEST_F(SftpTransfer, TheUserIsAskedWithTheFingerprint) {
    Start(QStringLiteral("ed25519"));
    Engine.Host.ConfirmHostKey = ClaimsTransferAskHostKey;
    QString Shown;
    // Schedules the click before the connection is tried, because ConnectWithPort blocks while the
    // message box is open and the timer fires inside the box's own event loop. Button is captured
    // by value, since Answer has returned by the time the timer runs.
    auto Answer = [&](TKelButton *TfrmMessageBox::*Button) {
        QTimer::singleShot(50, [&, Button] {
            auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(Box, nullptr);
            // Gathers the text of every label, so the fingerprint check does not depend on which
            // one shows it.
            for (const QLabel *Label : Box->findChildren<QLabel *>())
                Shown += Label->text() + QLatin1Char('\n');
            Box->grab().save(QCoreApplication::applicationDirPath() +
                             QStringLiteral("/SftpUnknownHostKey.png"));
            QTest::mouseClick(Box->*Button, Qt::LeftButton);
        });
    };
    // The refusal has to come first: once a key is accepted it is known, and no box would appear
    // for the second click.
    Answer(&TfrmMessageBox::bbnNo);
    EXPECT_FALSE(Client()->ConnectWithPort(QStringLiteral("127.0.0.1"), User(), QString(), Port));
    EXPECT_TRUE(Shown.contains(QLatin1String("SHA256:"))) << Shown.toStdString();
    Answer(&TfrmMessageBox::bbnYes);
    EXPECT_TRUE(Client()->ConnectWithPort(QStringLiteral("127.0.0.1"), User(), QString(), Port));
}

TEST_F(SftpTransfer, DsaOnlyServerIsRefused) {
    Start(QStringLiteral("dsa"), QStringLiteral("ssh-dss"));
    EXPECT_FALSE(Client()->ConnectWithPort(QStringLiteral("127.0.0.1"), User(), QString(), Port));
    // Zero shows that the server was turned down before any question, not because a question was
    // answered with no.
    EXPECT_EQ(Confirmations, 0);
}

// ---- modem: a pty pair made by socat, a fake modem at its far end

class ModemTransfer : public ::testing::Test {
protected:
    QTemporaryDir Temp;
    // Dest is only a path here; SetUp does not create the folder, so the first download has to.
    QString Root, Dest, Device;
    QProcess Pair, Modem;
    TTransferHostDouble Engine;

    void SetUp() override {
        Root = Temp.filePath(QStringLiteral("far"));
        Dest = Temp.filePath(QStringLiteral("dest"));
        QDir().mkpath(Root + QStringLiteral("/in"));
        QDir().mkpath(Root + QStringLiteral("/d1/d2"));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/ERA1.835"), Pattern(70000)));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/ERA2.835"), "ISA*00~"));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/small.txt"), "first"));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/huge.bin"), Pattern(8 * 1024 * 1024)));
        ASSERT_TRUE(WriteFile(Root + QStringLiteral("/x"), "outside"));
        Device = Temp.filePath(QStringLiteral("modem"));
        const QString Line = Temp.filePath(QStringLiteral("line"));
        // Joins two pseudo-terminals, so bytes written to one come out of the other. Raw mode
        // without echo is needed for file transfers: control bytes pass unchanged and nothing sent
        // is returned to its sender.
        Pair.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + Device,
                                             QStringLiteral("pty,raw,echo=0,link=") + Line});
        // The two links appear only once socat is up, so they are polled for, up to 100 times 20
        // ms or about 2 seconds. The fake modem is started after that because it needs its end of
        // the line.
        for (int I = 0; I < 100 && !(QFile::exists(Device) && QFile::exists(Line)); ++I)
            QThread::msleep(20);
        ASSERT_TRUE(QFile::exists(Line));
        Modem.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(KV_FAKE_MODEM), QStringLiteral("--line"), Line,
                     QStringLiteral("--root"), Root});
        // The script's first output marks it as ready; dialling earlier could go unanswered.
        ASSERT_TRUE(Modem.waitForReadyRead(10000));
        Engine.Host.ModemTraceFile = Temp.filePath(QStringLiteral("trace.log"));
    }
    void TearDown() override {
        Modem.kill();
        Modem.waitForFinished();
        Pair.kill();
        Pair.waitForFinished();
    }
    // Returns a dialled connection. It uses EXPECT because ASSERT cannot be used in a function
    // that returns a value. Hardware flow control is off since a pseudo-terminal has no such
    // signal lines.
    std::unique_ptr<TAsync> Connected() {
        auto Async = std::make_unique<TAsync>(Engine.Host);
        Async->Modem().SetHardwareFlow(false);
        EXPECT_TRUE(Async->SelectDevice(Device));
        // Room for the far end to start its sender on a loaded machine: a silent line ends a
        // transfer.
        Async->Modem().SetTransferTimeoutSec(15);
        Async->SetDialTimeoutMs(5000);
        EXPECT_TRUE(Async->Dial(QStringLiteral("5551234")));
        return Async;
    }
};

TEST_F(ModemTransfer, DeviceAndDialling) {
    TAsync Async(Engine.Host);
    Async.Modem().SetHardwareFlow(false);
    EXPECT_FALSE(Async.SelectDevice(Temp.filePath(QStringLiteral("nosuchport"))));
    EXPECT_FALSE(Async.SelectDevice(QStringLiteral("ttyNOSUCH9")));
    ASSERT_TRUE(Async.SelectDevice(Device));
    Async.SetDialTimeoutMs(5000);
    EXPECT_FALSE(Async.Dial(QStringLiteral("5550000"))); // busy
    // a number cannot carry a command of its own
    EXPECT_FALSE(Async.Dial(QStringLiteral("555\rATH")));
    // Counted over the whole test so far: the two bad devices, the busy line and the rejected
    // number raised one error box between them.
    EXPECT_EQ(Engine.Errors.size(), 1);
    Async.SetDialTimeoutMs(500);
    QElapsedTimer Clock;
    Clock.start();
    EXPECT_FALSE(Async.Dial(QStringLiteral("5559999"))); // never answers
    // The limit is 500 ms; accepting 450 allows for timer rounding while still proving that Dial
    // really waited.
    EXPECT_GE(Clock.elapsed(), 450);
    // The same object dials again, so a timed-out attempt must leave the line usable.
    EXPECT_TRUE(Async.Dial(QStringLiteral("5551234")));
    EXPECT_TRUE(Engine.HasRow(0, QStringLiteral("Dialing 5551234...")));
}

TEST_F(ModemTransfer, WaitForCountsSecondsAndTheTraceKeepsNoSecret) {
    auto Async = Connected();
    Async->SetLogging(true);
    EXPECT_TRUE(Async->Send(QStringLiteral("pw-Secret1\r")));
    QElapsedTimer Clock;
    Clock.start();
    // The second argument is in seconds, and the bounds below would expose a wait counted in other
    // units.
    EXPECT_FALSE(Async->WaitFor(QStringLiteral("WELCOME"), 1));
    EXPECT_GE(Clock.elapsed(), 950);
    EXPECT_LT(Clock.elapsed(), 3000);
    // The answer may already have arrived during the failed wait, so a timeout must not discard
    // text that was received.
    EXPECT_TRUE(Async->WaitFor(QStringLiteral("?"), 1)); // the fake's answer to an unknown line
    const QByteArray Trace = ReadFile(Engine.Host.ModemTraceFile);
    // Proves that the trace was written at all; otherwise the missing password below would mean
    // nothing.
    EXPECT_TRUE(Trace.contains("?")) << Trace.toStdString();
    EXPECT_FALSE(Trace.contains("pw-Secret1"));
}

TEST_F(ModemTransfer, ZmodemAndYmodemBothWays) {
    auto Async = Connected();
    TStringList Files;
    // The line tells the far end to begin sending, so it has to go out before the download starts
    // to listen.
    ASSERT_TRUE(Async->Send(QStringLiteral("SEND ERA1.835 ERA2.835\r")));
    ASSERT_TRUE(Async->ZmodemDownload(Dest, &Files));
    ASSERT_EQ(Files.Count(), 2);
    EXPECT_EQ(ReadFile(Dest + QStringLiteral("/ERA1.835")), Pattern(70000));
    EXPECT_EQ(ReadFile(Dest + QStringLiteral("/ERA2.835")), QByteArray("ISA*00~"));
    // Hidden entries are counted too, so a leftover temporary or partial file would fail the test.
    EXPECT_EQ(QDir(Dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
              2);
    EXPECT_TRUE(Engine.HasRow(0, QStringLiteral("Downloading file ERA1.835...")));

    const QString Claim = Temp.filePath(QStringLiteral("CLM3.TXT"));
    ASSERT_TRUE(WriteFile(Claim, Pattern(30000)));
    ASSERT_TRUE(Async->Send(QStringLiteral("RECV\r")));
    // The fake modem reads its command line and our sender's first frames in one read, and
    // drops those frames; a real host's receiver is running before it asks for the file.
    QThread::msleep(500);
    ASSERT_TRUE(Async->ZmodemUpload(Claim));
    // The far end's receiver closes its file after our sender has finished.
    QElapsedTimer Closing;
    Closing.start();
    // Polls for at most 10 seconds for the complete content; the comparison after the loop decides
    // the result, so running out of time shows up as a mismatch.
    while (ReadFile(Root + QStringLiteral("/in/CLM3.TXT")) != Pattern(30000) &&
           Closing.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_EQ(ReadFile(Root + QStringLiteral("/in/CLM3.TXT")), Pattern(30000));
    EXPECT_TRUE(Engine.HasRow(0, QStringLiteral("Uploading file CLM3.TXT...")));

    const QString Ydest = Temp.filePath(QStringLiteral("ydest"));
    ASSERT_TRUE(Async->Send(QStringLiteral("YSEND ERA2.835\r")));
    // Nothing has created this folder, so the download must do so. Files still held two names, and
    // the count of 1 shows that the list is started afresh.
    ASSERT_TRUE(Async->YmodemDownload(Ydest, &Files));
    ASSERT_EQ(Files.Count(), 1);
    EXPECT_EQ(ReadFile(Ydest + QStringLiteral("/ERA2.835")), QByteArray("ISA*00~"));
}

TEST_F(ModemTransfer, ANameOutsideTheFolderIsRefused) {
    auto Async = Connected();
    TStringList Files;
    // An old entry makes sure the list is emptied even when the transfer is refused.
    Files.Add(QStringLiteral("left from before"));
    ASSERT_TRUE(Async->Send(QStringLiteral("OUTSIDE\r")));
    EXPECT_FALSE(Async->ZmodemDownload(Dest, &Files));
    EXPECT_EQ(Files.Count(), 0);
    // Temp is the parent of Dest, so this is where a name such as "../x" would have ended up.
    EXPECT_FALSE(QFile::exists(Temp.filePath(QStringLiteral("x"))));
    EXPECT_TRUE(
        QDir(Dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(ModemTransfer, ACutTransferIsFalseWithTheFilesSoFar) {
    auto Async = Connected();
    TStringList Files;
    ASSERT_TRUE(Async->Send(QStringLiteral("CUT\r")));
    EXPECT_FALSE(Async->ZmodemDownload(Dest, &Files));
    // Only the completed file is reported, not the one under way when the line was cut. The
    // entries are paths, hence the fileName() below.
    ASSERT_EQ(Files.Count(), 1);
    EXPECT_EQ(QFileInfo(Files.Strings(0)).fileName(), QStringLiteral("small.txt"));
    EXPECT_EQ(ReadFile(Dest + QStringLiteral("/small.txt")), QByteArray("first"));
}

// ---- dial-up networking

TEST(RasDialerTransfer, DialUpIsNotSupported) {
    TTransferHostDouble Engine;
    TRASDialer Dialer(Engine.Host);
    EXPECT_FALSE(Dialer.Dial(QStringLiteral("Clearinghouse")));
    // The exact count shows that nothing is reported beyond the attempt and its refusal.
    ASSERT_EQ(Engine.Rows.size(), 2);
    EXPECT_EQ(Engine.Rows[0].MessageType, 0);
    EXPECT_EQ(Engine.Rows[0].Text, QStringLiteral("Dialing Clearinghouse..."));
    EXPECT_EQ(Engine.Rows[1].MessageType, 2);
    EXPECT_EQ(Engine.Rows[1].Text,
              QStringLiteral("Dial-up networking is not supported on this system."));
    EXPECT_FALSE(Dialer.IsConnected(QStringLiteral("Clearinghouse")));
    // The name was never connected; the call must simply return.
    Dialer.Disconnect(QStringLiteral("Clearinghouse"));
    Dialer.AddToDisconnectList(QStringLiteral("Clearinghouse"));
    // A repeated name is kept once, and the names stay in the order in which they were first
    // added.
    Dialer.AddToDisconnectList(QStringLiteral("Clearinghouse"));
    Dialer.AddToDisconnectList(QStringLiteral("Payer"));
    EXPECT_EQ(Dialer.DisconnectList(),
              (QStringList{QStringLiteral("Clearinghouse"), QStringLiteral("Payer")}));
}

} // namespace
