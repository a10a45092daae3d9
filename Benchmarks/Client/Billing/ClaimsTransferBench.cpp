// A 20 MB claim file sent up and fetched down through the transmission scripts' SFTP and FTP
// objects on loopback, beside the sftp program (-b batch) and curl doing the same with the same
// file on the same servers in the same run. Each side runs a whole session (connect, transfer,
// disconnect), as a script does; the aim for SFTP is at least half the sftp program's rate.
// The servers are the tests': sshd run as this user on a free port with an Ed25519 host key made
// here, and the pyftpdlib server.

#include "uClaimsTransfer.h"

#include "Net/NetSftp.h"

#include "LoopbackSshd.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr qint64 PayloadSize = 20 * 1024 * 1024;
const QString PayloadName = QStringLiteral("CLAIMS20.bin");

// The same bytes on each call, so a received file can be checked without keeping the one sent. I *
// 7 alone would repeat every 256 bytes; adding I / 251 shifts the run, so byte 250 is 214 and byte
// 251 is 222, and the whole repeats only after 251 * 256 = 64,256 bytes. Blocks of 32 or 64 KiB
// put in the wrong place therefore show up in the comparison.
QByteArray Pattern(qint64 Size) {
    QByteArray Bytes(static_cast<qsizetype>(Size), Qt::Uninitialized);
    for (qint64 I = 0; I < Size; ++I)
        Bytes[static_cast<qsizetype>(I)] = static_cast<char>((I * 7 + I / 251) & 0xFF);
    return Bytes;
}

// Makes the parent folder first; false when the file cannot be opened or takes fewer bytes than
// given.
bool WriteFile(const QString &Path, const QByteArray &Bytes) {
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

// Empty for a file that cannot be opened, which CheckArrived then sees as different from the
// payload.
QByteArray ReadFile(const QString &Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The program's error text, empty when it ran and exited 0.
QString Run(const QString &Program, const QStringList &Args, const QByteArray &Input = {}) {
    QProcess P;
    P.start(Program, Args);
    if (!P.waitForStarted(10000))
        return Program + QStringLiteral(" did not start");
    if (!Input.isEmpty())
        P.write(Input);
    // Ends the program's input once the pending bytes are written. Both sftp with "-b -" and curl
    // with "-K -" read standard input to its end and would otherwise wait until the timeout.
    P.closeWriteChannel();
    // A timeout of two minutes, a crash and a non-zero exit all count as failure. The program's
    // own error output is preferred as the text, with a plain "failed" when it printed none, so a
    // failure never returns the empty string that means success.
    if (!P.waitForFinished(120000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) {
        const QString Err = QString::fromLocal8Bit(P.readAllStandardError()).trimmed();
        return Err.isEmpty() ? Program + QStringLiteral(" failed") : Err;
    }
    return QString();
}

// Both servers over one remote folder: "down" holds the file to fetch, each side uploads into a
// folder of its own.
struct TServers {
    // Declared first and so destroyed last: the keys, logs and payloads stay in place until the
    // server processes are gone.
    QTemporaryDir Temp;
    QString Remote, Local, KnownHosts, UserKey, User;
    QProcess Sshd, Ftpd;
    int SshPort = 0;
    int FtpPort = 0;
    // Empty when both servers are up. The constructor does not throw; Ready reads this text and
    // skips each benchmark with it.
    QString Error;

    TServers() {
        Remote = Temp.filePath(QStringLiteral("remote"));
        Local = Temp.filePath(QStringLiteral("local"));
        for (const char *Folder : {"down", "up-client", "up-program"})
            QDir().mkpath(Remote + QLatin1Char('/') + QLatin1String(Folder));
        for (const char *Folder : {"client", "program"})
            QDir().mkpath(Local + QLatin1Char('/') + QLatin1String(Folder));
        // The same bytes go to the upload source and to the remote "down" folder, so one expected
        // pattern serves both directions.
        const QByteArray Payload = Pattern(PayloadSize);
        if (!WriteFile(Local + QLatin1Char('/') + PayloadName, Payload) ||
            !WriteFile(Remote + QStringLiteral("/down/") + PayloadName, Payload)) {
            Error = QStringLiteral("Cannot write the payload");
            return;
        }
        // sshd runs under this account, so the login must be for the same user.
        if (const passwd *Pw = getpwuid(geteuid()))
            User = QString::fromLocal8Bit(Pw->pw_name);
        // The first failure is kept: the FTP server is not started when sshd did not come up.
        Error = StartSshd();
        if (Error.isEmpty())
            Error = StartFtpd();
    }
    ~TServers() {
        // Asks each server to stop, kills it after five seconds if it has not, and waits again, so
        // the process has ended before its QProcess and the temporary folder go away.
        for (QProcess *Server : {&Sshd, &Ftpd}) {
            Server->terminate();
            if (!Server->waitForFinished(5000))
                Server->kill();
            Server->waitForFinished();
        }
    }

    QString StartSshd() {
        UserKey = Temp.filePath(QStringLiteral("user_key"));
        const QString HostKey = Temp.filePath(QStringLiteral("host_ed25519"));
        if (!AuthorizeNewUserKey(Temp.path()) || !SshKeyGen(HostKey))
            return QStringLiteral("ssh-keygen failed");
        // Chosen before the known hosts file is written, because the entry there carries the port.
        SshPort = FreePort();
        // The host is known to both clients from the start: the run measures transfers, not
        // the first-key question.
        KnownHosts = Temp.filePath(QStringLiteral("known_hosts"));
        if (!WriteFile(KnownHosts, QStringLiteral("[127.0.0.1]:%1 ").arg(SshPort).toUtf8() +
                                       ReadFile(HostKey + QStringLiteral(".pub"))))
            return QStringLiteral("Cannot write the known hosts");
        // The servers' logs go to files: a pipe nobody reads in the run would fill and stall them.
        Sshd.setStandardErrorFile(Temp.filePath(QStringLiteral("sshd.log")));
        if (const QString E = StartLoopbackSshd(Sshd, Temp.path(), SshPort, HostKey); !E.isEmpty())
            return E + QStringLiteral(": ") +
                   QString::fromLocal8Bit(ReadFile(Temp.filePath(QStringLiteral("sshd.log"))));
        return QString();
    }

    QString StartFtpd() {
        Ftpd.setStandardErrorFile(Temp.filePath(QStringLiteral("ftpd.log")));
        Ftpd.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(KV_FTP_TEST_SERVER), QStringLiteral("--root"), Remote});
        // Standard output stays a pipe, unlike the error log, because the server announces its
        // port there. Waiting for that line also tells that the server is up; if none comes in 15
        // seconds, the log goes into the error text.
        if (!Ftpd.waitForReadyRead(15000))
            return QStringLiteral("The FTP server did not start: ") +
                   QString::fromLocal8Bit(ReadFile(Temp.filePath(QStringLiteral("ftpd.log"))));
        // Text that is not a number converts to 0, which the next line treats as no port.
        FtpPort = Ftpd.readLine().trimmed().toInt();
        return FtpPort > 0 ? QString() : QStringLiteral("The FTP server gave no port");
    }

    QString RemoteFile(const QString &Folder) const {
        return Remote + QLatin1Char('/') + Folder + QLatin1Char('/') + PayloadName;
    }
    // Without a folder this is the upload source, local/CLAIMS20.bin; with one it is a download's
    // destination, such as local/client/CLAIMS20.bin. Keeping them apart means a download cannot
    // overwrite what the uploads send.
    QString LocalFile(const QString &Folder = QString()) const {
        return Folder.isEmpty()
                   ? Local + QLatin1Char('/') + PayloadName
                   : Local + QLatin1Char('/') + Folder + QLatin1Char('/') + PayloadName;
    }

    // The program's options for this server: the test's key, the known host, no questions.
    QStringList SftpProgramArgs() const {
        // "-b -" takes the commands from standard input and makes sftp stop with a non-zero exit
        // at a failed transfer, which Run turns into an error. BatchMode and the strict host check
        // make a wrong key fail at once instead of asking.
        return {QStringLiteral("-b"),
                QStringLiteral("-"),
                QStringLiteral("-q"),
                QStringLiteral("-i"),
                UserKey,
                QStringLiteral("-P"),
                QString::number(SshPort),
                QStringLiteral("-o"),
                QStringLiteral("UserKnownHostsFile=") + KnownHosts,
                QStringLiteral("-o"),
                QStringLiteral("StrictHostKeyChecking=yes"),
                QStringLiteral("-o"),
                QStringLiteral("BatchMode=yes"),
                User + QStringLiteral("@127.0.0.1")};
    }
    // Path is relative to the served root, as in "down/CLAIMS20.bin", whereas the SFTP side names
    // files by their full path on the disk.
    QString FtpUrl(const QString &Path) const {
        return QStringLiteral("ftp://127.0.0.1:%1/%2").arg(FtpPort).arg(Path);
    }
};

// The servers start at the first call, which Ready makes before any timed loop, and stop when the
// program ends.
TServers &Servers() {
    static TServers Instance;
    return Instance;
}

// The engine's side of the transfer objects: no rows, errors kept for the report.
struct TQuietHost {
    // ShowError captures this object's address, so a TQuietHost must stay where it was made. The
    // benchmarks declare it before the transfer object, which is therefore destroyed first.
    TClaimsTransferHost Host;
    QStringList Errors;
    TQuietHost() {
        Host.ShowError = [this](const QString &Text) { Errors << Text; };
    }
};

// Skips the benchmark when the servers or a program are missing; true when it may run.
bool Ready(benchmark::State &State, const QString &Program = QString()) {
    // Program is named only by the benchmarks that run one; the client's sides leave it empty and
    // need just the servers.
    if (!Servers().Error.isEmpty()) {
        State.SkipWithError(Servers().Error.toStdString().c_str());
        return false;
    }
    if (!Program.isEmpty() && QStandardPaths::findExecutable(Program).isEmpty()) {
        State.SkipWithError((Program + QStringLiteral(" is not installed")).toStdString().c_str());
        return false;
    }
    return true;
}

// The file arrived whole; otherwise the benchmark is marked failed.
void CheckArrived(benchmark::State &State, const QString &File) {
    // Made once and compared after the loop, outside the timing, so it is the last pass's file
    // that is checked. The byte count turns the time into a rate: five passes count as 104,857,600
    // bytes.
    static const QByteArray Expected = Pattern(PayloadSize);
    if (ReadFile(File) != Expected)
        State.SkipWithError(("Not the file sent: " + File).toStdString().c_str());
    State.SetBytesProcessed(State.iterations() * PayloadSize);
}

// A connected session already in Folder, or null when either step fails. The engine is passed in
// by the caller because it has to outlive the returned object.
std::unique_ptr<TSFTP> SftpSession(TQuietHost &Engine, const QString &Folder) {
    TServers &S = Servers();
    // The known hosts file and the identity file are both set before connecting, so the session
    // uses the same key and host entry as the sftp program.
    Engine.Host.KnownHostsFile = S.KnownHosts;
    auto Sftp = std::make_unique<TSFTP>(Engine.Host);
    Sftp->Client().SetIdentityFile(S.UserKey);
    if (!Sftp->ConnectWithPort(QStringLiteral("127.0.0.1"), S.User, QString(), S.SshPort) ||
        !Sftp->ChDir(S.Remote + QLatin1Char('/') + Folder, false))
        return nullptr;
    return Sftp;
}

void BM_SftpUpThroughTSFTP(benchmark::State &State) {
    if (!Ready(State))
        return;
    TServers &S = Servers();
    const QString Target = S.RemoteFile(QStringLiteral("up-client"));
    for (auto _ : State) {
        // Removing the last pass's file is left out of the time.
        State.PauseTiming();
        QFile::remove(Target); // a fresh upload each time, not the replacing fallback
        State.ResumeTiming();
        // Engine and session are made anew in each pass, so connecting and logging in are timed,
        // as they are for the program, which starts afresh each time.
        TQuietHost Engine;
        auto Sftp = SftpSession(Engine, QStringLiteral("up-client"));
        if (!Sftp || !Sftp->Put(S.LocalFile())) {
            State.SkipWithError("SFTP upload failed");
            return;
        }
        // Inside the loop, since closing the session belongs to the measured whole.
        Sftp->Disconnect();
    }
    CheckArrived(State, Target);
}

void BM_SftpUpBySftpProgram(benchmark::State &State) {
    if (!Ready(State, QStringLiteral("sftp")))
        return;
    TServers &S = Servers();
    const QString Target = S.RemoteFile(QStringLiteral("up-program"));
    // One batch line with full paths serves all passes, so the program needs no change of folder.
    const QByteArray Batch = QStringLiteral("put %1 %2\n").arg(S.LocalFile(), Target).toUtf8();
    for (auto _ : State) {
        State.PauseTiming();
        QFile::remove(Target);
        State.ResumeTiming();
        // The time includes starting the process, its login and its exit.
        if (const QString E = Run(QStringLiteral("sftp"), S.SftpProgramArgs(), Batch);
            !E.isEmpty()) {
            State.SkipWithError(E.toStdString().c_str());
            return;
        }
    }
    CheckArrived(State, Target);
}

void BM_SftpDownThroughTSFTP(benchmark::State &State) {
    if (!Ready(State))
        return;
    TServers &S = Servers();
    // Get is given a folder and the file keeps its name there, giving the
    // local/client/CLAIMS20.bin that is checked below.
    const QString Dest = S.Local + QStringLiteral("/client");
    for (auto _ : State) {
        TQuietHost Engine;
        auto Sftp = SftpSession(Engine, QStringLiteral("down"));
        if (!Sftp || !Sftp->Get(PayloadName, Dest)) {
            State.SkipWithError("SFTP download failed");
            return;
        }
        Sftp->Disconnect();
    }
    CheckArrived(State, S.LocalFile(QStringLiteral("client")));
}

void BM_SftpDownBySftpProgram(benchmark::State &State) {
    if (!Ready(State, QStringLiteral("sftp")))
        return;
    TServers &S = Servers();
    const QString Target = S.LocalFile(QStringLiteral("program"));
    const QByteArray Batch =
        QStringLiteral("get %1 %2\n").arg(S.RemoteFile(QStringLiteral("down")), Target).toUtf8();
    // Nothing is removed between passes: each download writes over the one before, as on the
    // client's side.
    for (auto _ : State)
        if (const QString E = Run(QStringLiteral("sftp"), S.SftpProgramArgs(), Batch);
            !E.isEmpty()) {
            State.SkipWithError(E.toStdString().c_str());
            return;
        }
    CheckArrived(State, Target);
}

// curl reads the login from its standard input, not from its command line.
const QByteArray CurlLogin = "user = \"claims:s3cret\"\n";

bool FtpSession(TFTP &Ftp, const QString &Folder) {
    const QString Addr = QStringLiteral("127.0.0.1:%1").arg(Servers().FtpPort);
    return Ftp.Connect(Addr, QStringLiteral("claims"), QStringLiteral("s3cret"), true) &&
           Ftp.ChDir(Folder);
}

void BM_FtpUpThroughTFTP(benchmark::State &State) {
    if (!Ready(State))
        return;
    TServers &S = Servers();
    for (auto _ : State) {
        TQuietHost Engine;
        TFTP Ftp(Engine.Host);
        if (!FtpSession(Ftp, QStringLiteral("up-client")) || !Ftp.Put(S.LocalFile())) {
            // What the transfer object reported through ShowError, joined into one line.
            State.SkipWithError(Engine.Errors.join(u'|').toStdString().c_str());
            return;
        }
        Ftp.Disconnect();
    }
    CheckArrived(State, S.RemoteFile(QStringLiteral("up-client")));
}

void BM_FtpUpByCurl(benchmark::State &State) {
    if (!Ready(State, QStringLiteral("curl")))
        return;
    TServers &S = Servers();
    // "-sS" hides the progress meter but still prints errors, which Run returns as its text. "-K
    // -" reads the login given as input, and "-T" uploads the local file to the URL.
    const QStringList Args{
        QStringLiteral("-sS"), QStringLiteral("-K"),
        QStringLiteral("-"),   QStringLiteral("-T"),
        S.LocalFile(),         S.FtpUrl(QStringLiteral("up-program/") + PayloadName)};
    for (auto _ : State)
        if (const QString E = Run(QStringLiteral("curl"), Args, CurlLogin); !E.isEmpty()) {
            State.SkipWithError(E.toStdString().c_str());
            return;
        }
    CheckArrived(State, S.RemoteFile(QStringLiteral("up-program")));
}

void BM_FtpDownThroughTFTP(benchmark::State &State) {
    if (!Ready(State))
        return;
    TServers &S = Servers();
    const QString Dest = S.Local + QStringLiteral("/client");
    for (auto _ : State) {
        TQuietHost Engine;
        TFTP Ftp(Engine.Host);
        if (!FtpSession(Ftp, QStringLiteral("down")) || !Ftp.Get(PayloadName, Dest)) {
            // Read before Engine goes out of scope at the return; the library keeps its own copy
            // of the message.
            State.SkipWithError(Engine.Errors.join(u'|').toStdString().c_str());
            return;
        }
        Ftp.Disconnect();
    }
    CheckArrived(State, S.LocalFile(QStringLiteral("client")));
}

void BM_FtpDownByCurl(benchmark::State &State) {
    if (!Ready(State, QStringLiteral("curl")))
        return;
    TServers &S = Servers();
    const QString Target = S.LocalFile(QStringLiteral("program"));
    // The upload's options with "-o" in place of "-T", naming the local file to write.
    const QStringList Args{QStringLiteral("-sS"),
                           QStringLiteral("-K"),
                           QStringLiteral("-"),
                           QStringLiteral("-o"),
                           Target,
                           S.FtpUrl(QStringLiteral("down/") + PayloadName)};
    for (auto _ : State)
        if (const QString E = Run(QStringLiteral("curl"), Args, CurlLogin); !E.isEmpty()) {
            State.SkipWithError(E.toStdString().c_str());
            return;
        }
    CheckArrived(State, Target);
}

// The work is in the servers and the programs: wall time is the measure.
#define KV_TRANSFER_BENCH(Name) BENCHMARK(Name)->Unit(benchmark::kMillisecond)->UseRealTime()

// Registered in pairs, the client's side and then the program's, so the two rates to compare stand
// next to each other. If the sftp program reaches 400 MB/s, the aim asks for at least 200 from the
// line above it.
KV_TRANSFER_BENCH(BM_SftpUpThroughTSFTP);
KV_TRANSFER_BENCH(BM_SftpUpBySftpProgram);
KV_TRANSFER_BENCH(BM_SftpDownThroughTSFTP);
KV_TRANSFER_BENCH(BM_SftpDownBySftpProgram);
KV_TRANSFER_BENCH(BM_FtpUpThroughTFTP);
KV_TRANSFER_BENCH(BM_FtpUpByCurl);
KV_TRANSFER_BENCH(BM_FtpDownThroughTFTP);
KV_TRANSFER_BENCH(BM_FtpDownByCurl);

} // namespace
