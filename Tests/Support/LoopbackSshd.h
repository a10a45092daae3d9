#pragma once

// An sshd run as this user on a free loopback port, serving SFTP only to a key made for the run:
// the SSH peer of the transfer tests and benchmarks. Its files (configuration, pid file,
// authorized keys) stand in one folder of the caller's.

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

// Whether the program ran and exited 0 within 30 seconds.
inline bool RunTool(const QString &Program, const QStringList &Args) {
    QProcess P;
    P.start(Program, Args);
    return P.waitForFinished(30000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

inline int FreePort() {
    QTcpServer S;
    S.listen(QHostAddress::LocalHost, 0);
    return S.serverPort();
}

// Whether a server answers on the loopback port within about 25 seconds.
inline bool WaitForPort(int Port) {
    for (int I = 0; I < 100; ++I) {
        QTcpSocket Socket;
        Socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(Port));
        if (Socket.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// A new key pair without a passphrase in File and File.pub, in place of any there.
inline bool SshKeyGen(const QString &File, const QString &Type = QStringLiteral("ed25519")) {
    QFile::remove(File);
    QFile::remove(File + QStringLiteral(".pub"));
    return RunTool(QStringLiteral("ssh-keygen"),
                   {QStringLiteral("-q"), QStringLiteral("-t"), Type, QStringLiteral("-N"),
                    QString(), QStringLiteral("-f"), File});
}

// The client's key, Folder/user_key, made and made the only one sshd lets in.
inline bool AuthorizeNewUserKey(const QString &Folder) {
    const QDir Dir(Folder);
    const QString Key = Dir.filePath(QStringLiteral("user_key"));
    const QString Authorized = Dir.filePath(QStringLiteral("authorized_keys"));
    QFile::remove(Authorized);
    return SshKeyGen(Key) && QFile::copy(Key + QStringLiteral(".pub"), Authorized);
}

// Starts Server as sshd on the loopback Port with the one HostKey and Extra lines of
// configuration; empty when it answers, else what went wrong.
inline QString StartLoopbackSshd(QProcess &Server, const QString &Folder, int Port,
                                 const QString &HostKey, const QString &Extra = QString()) {
    const QDir Dir(Folder);
    if (geteuid() == 0)
        QDir().mkpath(QStringLiteral("/run/sshd")); // its privilege separation folder
    const QString Config = Dir.filePath(QStringLiteral("sshd_config"));
    QFile File(Config);
    if (!File.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write the sshd configuration");
    File.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\n"
                              "AuthorizedKeysFile %4\nStrictModes no\nUsePAM no\n"
                              "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                              "PermitRootLogin prohibit-password\nSubsystem sftp internal-sftp\n")
                   .arg(Port)
                   .arg(HostKey, Dir.filePath(QStringLiteral("sshd.pid")),
                        Dir.filePath(QStringLiteral("authorized_keys")))
                   .toUtf8() +
               Extra.toUtf8());
    File.close();
    Server.start(QStringLiteral("/usr/sbin/sshd"),
                 {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), Config});
    if (!WaitForPort(Port))
        return QStringLiteral("sshd did not start");
    return QString();
}
