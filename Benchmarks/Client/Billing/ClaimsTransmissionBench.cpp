// One EDI transaction of 5,000 professional claims of five lines: the 837 writer reads them from
// KVLocalServer over loopback TCP, and the profile's script puts the file on a loopback sshd by
// SFTP; beside, in the same run, the writer alone followed by the sftp program (-b) putting the
// same file on the same server. The aim: the transaction takes at most 1.5 times their sum. The
// profile is a test profile, so every run sends the same claims and records no batch.

#include "uClaimData.h"
#include "uClaimsScriptEngine.h"
#include "uClaimsTransfer.h"
#include "uEDIInclude.h"
#include "uEDIPlugInManager.h"
#include "uEDITransactionRun.h"

#include "ZOLT.TempFile.Lib.h"

#include "BenchClient.h"
#include "ClaimBenchPractice.h"

#include "DB/DBClient.h"
#include "Net/NetSftp.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// KV_TRANSMISSION_BENCH_CLAIMS sets a smaller run to try it quickly.
const int Claims = qEnvironmentVariableIsSet("KV_TRANSMISSION_BENCH_CLAIMS")
                       ? qEnvironmentVariableIntValue("KV_TRANSMISSION_BENCH_CLAIMS")
                       : 5000;

// Both benchmarks read these lines: Fill joins them with CRLF into the profile row's CLAIMPARAMS,
// and the reference adds them one by one to its own list. A line changed here changes both sides,
// which keeps the two files comparable.
const char *const ProfileParams[] = {"FILENAME=bench.837",
                                     "USENPI=O",
                                     "ONLYPRIMARY=T",
                                     "UPPERCASE=T",
                                     "INTERCHANGESENDERID=KEL",
                                     "INTERCHANGERECEIVERID=CLEARHOUSE",
                                     "APPLICATIONSENDERSCODE=KEL",
                                     "APPLICATIONRECEIVERSCODE=CLEARHOUSE",
                                     "SUBMITTERNAME=Springfield Family Practice",
                                     "SUBMITTERID=KD1",
                                     "EDICONTACTNAME=Billing Office",
                                     "EDICONTACTPHONE=5555550100",
                                     "RECEIVERNAME=Clearing House",
                                     "RECEIVERID=CH01"};

// Puts the claim file into the server's folder and says it was sent.
const char *const Script =
    "begin\n"
    "  if SFTP.ConnectWithPort('127.0.0.1', '{USER}', 'unused', {PORT}) then begin\n"
    "    SFTP.ChDir('{HOME}', false);\n"
    "    if SFTP.Put(CLAIMFILE.Filename) then\n"
    "      CLAIMFILE.SentSuccessfully;\n"
    "    SFTP.Disconnect;\n"
    "  end else\n"
    "    LOG.Error('Could not connect');\n"
    "end.";

// True only when the program ended by itself with exit code 0 within 60 seconds. A program that
// could not be started also gives false, because waitForFinished then fails.
bool Tool(const QString &Program, const QStringList &Args) {
    QProcess P;
    P.start(Program, Args);
    return P.waitForFinished(60000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

// Passed to the base constructor, so it runs without knowing the sshd port. The script is
// therefore stored with {USER}, {PORT} and {HOME} still in it, and TBench() writes their values
// once StartSshd has chosen the port.
void Fill(QSqlDatabase &Db) {
    FillClaimBenchPractice(Db, Claims);
    QStringList Params;
    for (const char *Line : ProfileParams)
        Params << QString::fromUtf8(Line);
    // The CLAIMFORMAT id is the one the reference passes to GetEDIClaimIntf, so both sides use the
    // same writer; change them together. As an UPDATE it needs profile 2 to be there already,
    // hence after FillClaimBenchPractice.
    BenchSqlRun(Db,
                "UPDATE ClmProfl SET CLAIMFORMAT = '549E4FFDC764461281EEB8CE4F2F659A', "
                "CLAIMCOMPRESSION = '', CLAIMPARAMS = ?, CLAIMPROFILETEST = 'T', "
                "INSURANCEPAYORID = 'BENCHGROUP', COMMSCRIPT = ? WHERE CLAIMPROFILEID = 2",
                {Params.join(QStringLiteral("\r\n")), QString::fromUtf8(Script)});
}

// Owns the sshd process and the folder holding its keys, configuration and received files. A
// failed start is kept as text in Problem instead of thrown, and each benchmark skips itself when
// that text is not empty.
struct TBench : TBenchClient {
    TBench()
        : TBenchClient("KVClaimsTransmissionBench", Fill, {600000, false, true}) {
        Remote = Temp.filePath(QStringLiteral("remote"));
        QDir().mkpath(Remote);
        Problem = StartSshd();
        // Has to follow StartSshd, which sets Port. The stored text has one NAME=value per line,
        // such as USER=root, PORT=40123 and HOME= with the path of Remote.
        if (Problem.isEmpty())
            BenchClientExec(QStringLiteral("UPDATE ClmProfl SET COMMTOKENVALS = :Tokens WHERE "
                                           "ClaimProfileID = 2"),
                            {{"Tokens", Variant(QStringLiteral("USER=%1\r\nPORT=%2\r\nHOME=%3")
                                                    .arg(User())
                                                    .arg(Port)
                                                    .arg(Remote))}});
    }
    // Stops sshd before the members are destroyed, so its folder is not removed while it still
    // runs.
    ~TBench() {
        Sshd.terminate();
        Sshd.waitForFinished();
    }
    // The account that sshd logs in, used by the script and by the sftp program alike. An sshd
    // started by an ordinary user can only serve that same user, so this must name the account
    // running the benchmark.
    static QString User() { return qEnvironmentVariable("USER", QStringLiteral("root")); }
    // Returns an empty string on success, otherwise the reason for Problem. The steps depend on
    // each other: the known hosts line and the configuration need the port, and both need the host
    // key.
    QString StartSshd() {
        UserKey = Temp.filePath(QStringLiteral("user_key"));
        const QString HostKey = Temp.filePath(QStringLiteral("host_ed25519"));
        // ssh-keygen writes the private key to Key and the public one to Key with .pub added; the
        // steps below read both .pub files. The folder is new, so it has no existing key to ask
        // about overwriting.
        for (const QString &Key : {UserKey, HostKey})
            if (!Tool(QStringLiteral("ssh-keygen"),
                      {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                       QStringLiteral("-N"), QString(), QStringLiteral("-f"), Key}))
                return QStringLiteral("ssh-keygen failed");
        const QString Authorized = Temp.filePath(QStringLiteral("authorized_keys"));
        QFile::copy(UserKey + QStringLiteral(".pub"), Authorized);
        {
            // Listening on port 0 makes the system choose a free port. The inner block closes this
            // listener before sshd starts, as sshd could not bind the port while it is held here.
            QTcpServer Free;
            Free.listen(QHostAddress::LocalHost, 0);
            Port = Free.serverPort();
        }
        KnownHosts = Temp.filePath(QStringLiteral("known_hosts"));
        QFile Known(KnownHosts);
        QFile HostPub(HostKey + QStringLiteral(".pub"));
        if (!Known.open(QIODevice::WriteOnly) || !HostPub.open(QIODevice::ReadOnly))
            return QStringLiteral("Cannot write the known hosts");
        Known.write(QStringLiteral("[127.0.0.1]:%1 ").arg(Port).toUtf8() + HostPub.readAll());
        Known.close();
        // When started by root, sshd refuses to run without its privilege separation folder, which
        // may be absent where no ssh service has been started. An ordinary user does not need it.
        if (geteuid() == 0)
            QDir().mkpath(QStringLiteral("/run/sshd"));
        const QString Config = Temp.filePath(QStringLiteral("sshd_config"));
        QFile ConfigFile(Config);
        if (!ConfigFile.open(QIODevice::WriteOnly))
            return QStringLiteral("Cannot write the sshd configuration");
        // Login is by key alone, and prohibit-password still lets root in that way. StrictModes is
        // off because sshd would otherwise check the owner and mode of the temporary folders above
        // authorized_keys. internal-sftp needs no path to a separate server program.
        ConfigFile.write(
            QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\n"
                           "AuthorizedKeysFile %4\nStrictModes no\nUsePAM no\n"
                           "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                           "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp\n")
                .arg(Port)
                .arg(HostKey, Temp.filePath(QStringLiteral("sshd.pid")), Authorized)
                .toUtf8());
        // Closing writes out the buffered text; sshd reads the file as soon as it starts.
        ConfigFile.close();
        Sshd.setStandardErrorFile(Temp.filePath(QStringLiteral("sshd.log")));
        // -D keeps sshd in the foreground, so the process held in Sshd is the server itself and
        // terminate() reaches it. -e sends its log to standard error, which goes to sshd.log.
        Sshd.start(QStringLiteral("/usr/sbin/sshd"),
                   {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), Config});
        // Waits until the port accepts a connection. A refused try returns at once, so 100 tries
        // with 50 ms pauses give about 5 seconds; if each try also used its 200 ms, the limit
        // would be 25 seconds.
        for (int I = 0; I < 100; ++I) {
            QTcpSocket Socket;
            Socket.connectToHost(QHostAddress::LocalHost, quint16(Port));
            if (Socket.waitForConnected(200))
                return QString();
            QThread::msleep(50);
        }
        return QStringLiteral("sshd did not start");
    }
    // Builds a new list on each call, because the transmission run takes ownership of the one it
    // is given.
    std::unique_ptr<TdatClaimData> ClaimList() const {
        auto Data = std::make_unique<TdatClaimData>();
        FillClaimBenchList(*Data, Claims, 2);
        return Data;
    }

    // Declared before Sshd and therefore destroyed after it; the folder goes with everything in
    // it, Remote included.
    QTemporaryDir Temp;
    QString Remote, UserKey, KnownHosts, Problem;
    QProcess Sshd;
    int Port = 0;
};

// Built on first use and shared by both benchmarks. They call it before their timed loops, so
// filling the database and starting sshd are not measured.
TBench &Bench() {
    static TBench Instance;
    return Instance;
}

void BM_TransmissionBySftp(benchmark::State &State) {
    TBench &B = Bench();
    if (!B.Problem.isEmpty()) {
        State.SkipWithError(B.Problem.toStdString().c_str());
        return;
    }
    QStringList Rows;
    qint64 Size = 0;
    for (auto _ : State) {
        Rows.clear();
        // Without this, a file left by an earlier upload would give a size above zero below and
        // hide a failed transfer.
        QFile::remove(B.Remote + QStringLiteral("/bench.837"));
        TEDITransactionRun Run(2, B.ClaimList(), nullptr);
        Run.TransmitClaims = true;
        Run.QuarantinePath = B.Temp.filePath(QStringLiteral("quarantine"));
        // Messages with Icon 2 are collected, and a single one makes the benchmark fail; messages
        // with other icons are dropped.
        Run.OnMessage = [&Rows](int Icon, const QString &Text) {
            if (Icon == 2)
                Rows << Text;
        };
        // The script's password is 'unused' and sshd accepts no passwords, so the login rests on
        // the identity file set here. The host key is already in KnownHosts.
        Run.PrepareEngine = [&B](TdatClaimsScriptEngine &Engine) {
            Engine.TransferHost().KnownHostsFile = B.KnownHosts;
            Engine.TransferHost().ConfirmHostKey = nullptr;
            Engine.Sftp().Client().SetIdentityFile(B.UserKey);
        };
        // An exception becomes a row like the others, so it is reported as this benchmark's error
        // and does not end the whole program.
        try {
            Run.Execute();
        } catch (const std::exception &E) {
            Rows << QString::fromUtf8(E.what());
        }
        // QFileInfo gives 0 for a file that does not exist, so the check after the loop also
        // catches a run that reported nothing and delivered nothing.
        Size = QFileInfo(B.Remote + QStringLiteral("/bench.837")).size();
    }
    if (!Rows.isEmpty() || Size == 0) {
        State.SkipWithError(("the run failed: " + Rows.join(u' ')).toStdString().c_str());
        return;
    }
    State.counters["bytes"] = double(Size);
}

// The reference: the writer alone, then the sftp program putting its file.
void BM_WriterThenSftpProgram(benchmark::State &State) {
    TBench &B = Bench();
    if (!B.Problem.isEmpty()) {
        State.SkipWithError(B.Problem.toStdString().c_str());
        return;
    }
    // One list serves the whole loop here and is built outside the timing, since the writer only
    // borrows it through Data.get().
    const std::unique_ptr<TdatClaimData> Data = B.ClaimList();
    TStringList Params;
    for (const char *Line : ProfileParams)
        Params.Add(QString::fromUtf8(Line));
    // No profile row is read on this side, so these two are added by hand. BENCHGROUP must match
    // the INSURANCEPAYORID that Fill writes.
    Params.Add(QStringLiteral("SUBNUM=42"));
    Params.Add(QStringLiteral("INSURANCEPAYORID=BENCHGROUP"));
    QTemporaryDir Out;
    // The default temporary path belongs to a library object shared by the process, so the old
    // value is kept and put back after the loop, before Out deletes its folder.
    const QString Before = ZOLTTempFileLib().DefaultTempPath();
    ZOLTTempFileLib().SetDefaultTempPath(Out.path());
    QString Failure;
    for (auto _ : State) {
        const TInterfacePtr<IEDIClaim> Writer =
            GetEDIClaimIntf(QStringLiteral("549E4FFDC764461281EEB8CE4F2F659A"));
        TStringList Ret;
        // The writer returns the path of its file in Ret under FILENAME, which the put command
        // below needs.
        Writer->PrepareClaimFile(Params, Ret, Data.get(), {}, nullptr);
        QProcess Sftp;
        // "-b -" takes the commands from standard input and makes sftp stop with a non-zero exit
        // code when one fails. BatchMode=yes keeps ssh from waiting for an answer at a prompt.
        Sftp.start(QStringLiteral("sftp"),
                   {QStringLiteral("-b"), QStringLiteral("-"), QStringLiteral("-q"),
                    QStringLiteral("-i"), B.UserKey, QStringLiteral("-P"), QString::number(B.Port),
                    QStringLiteral("-o"), QStringLiteral("UserKnownHostsFile=") + B.KnownHosts,
                    QStringLiteral("-o"), QStringLiteral("BatchMode=yes"),
                    TBench::User() + QStringLiteral("@127.0.0.1")});
        Sftp.write(QStringLiteral("cd %1\nput %2\nbye\n")
                       .arg(B.Remote, Ret.Values(QStringLiteral("FILENAME")))
                       .toUtf8());
        Sftp.closeWriteChannel();
        if (!Sftp.waitForFinished(120000) || Sftp.exitCode() != 0)
            Failure = QString::fromLocal8Bit(Sftp.readAllStandardError());
    }
    ZOLTTempFileLib().SetDefaultTempPath(Before);
    if (!Failure.isEmpty())
        State.SkipWithError(("sftp failed: " + Failure).toStdString().c_str());
}

} // namespace

// Wall time is reported because much of the work happens in the server and in sshd, whose
// processor time this process would not count.
BENCHMARK(BM_TransmissionBySftp)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WriterThenSftpProgram)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
