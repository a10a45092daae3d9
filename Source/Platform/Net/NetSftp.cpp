#include "Net/NetSftp.h"

#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const char NetSftpAlgorithms[] = "ssh-ed25519,ecdsa-sha2-nistp521,ecdsa-sha2-nistp384,"
                                 "ecdsa-sha2-nistp256,rsa-sha2-512,rsa-sha2-256";

struct TSftpFileCloser {
    void operator()(sftp_file File) const {
        if (File)
            sftp_close(File);
    }
};
using TSftpFile = std::unique_ptr<sftp_file_struct, TSftpFileCloser>;

} // namespace

struct TNetSftpClient::TPrivate {
    ssh_session Session = nullptr;
    sftp_session Sftp = nullptr;
};

TNetSftpClient::TNetSftpClient()
    : D(std::make_unique<TPrivate>())
    , FKnownHostsFile(DefaultKnownHostsFile()) {}

TNetSftpClient::~TNetSftpClient() {
    Disconnect();
}

QString TNetSftpClient::DefaultKnownHostsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kelva/ssh_known_hosts");
}

void TNetSftpClient::Fail(const QString &What) const {
    QString Detail;
    if (D->Sftp && sftp_get_error(D->Sftp) != SSH_FX_OK) {
        switch (sftp_get_error(D->Sftp)) {
        case SSH_FX_NO_SUCH_FILE:
            Detail = QStringLiteral("No such file");
            break;
        case SSH_FX_PERMISSION_DENIED:
            Detail = QStringLiteral("Permission denied");
            break;
        case SSH_FX_FILE_ALREADY_EXISTS:
            Detail = QStringLiteral("File already exists");
            break;
        case SSH_FX_EOF:
            Detail = QStringLiteral("End of file");
            break;
        default:
            Detail = QString::fromUtf8(ssh_get_error(D->Session));
            break;
        }
    } else if (D->Session) {
        Detail = QString::fromUtf8(ssh_get_error(D->Session));
    }
    throw Exception(Detail.isEmpty() ? What : What + QStringLiteral(": ") + Detail);
}

void TNetSftpClient::Connect(const QString &Host, int Port, const QString &User,
                             const QString &Password) {
    Disconnect();
    D->Session = ssh_new();
    if (!D->Session)
        throw Exception(QStringLiteral("The SSH client could not be started"));
    ssh_session S = D->Session;
    const QByteArray HostBytes = Host.toUtf8();
    const unsigned PortValue = static_cast<unsigned>(Port);
    const QByteArray UserBytes = User.toUtf8();
    const QByteArray KnownHosts = QFile::encodeName(FKnownHostsFile);
    const long Timeout = 30;
    const int NoConfig = 0;
    // Each SFTP request waits for its reply: without this a block waits on delayed ACKs.
    const int NoDelay = 1;
    ssh_options_set(S, SSH_OPTIONS_HOST, HostBytes.constData());
    ssh_options_set(S, SSH_OPTIONS_PORT, &PortValue);
    ssh_options_set(S, SSH_OPTIONS_USER, UserBytes.constData());
    ssh_options_set(S, SSH_OPTIONS_TIMEOUT, &Timeout);
    ssh_options_set(S, SSH_OPTIONS_PROCESS_CONFIG, &NoConfig);
    ssh_options_set(S, SSH_OPTIONS_KNOWNHOSTS, KnownHosts.constData());
    ssh_options_set(S, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, "/dev/null");
    ssh_options_set(S, SSH_OPTIONS_HOSTKEYS, NetSftpAlgorithms);
    ssh_options_set(S, SSH_OPTIONS_PUBLICKEY_ACCEPTED_TYPES, NetSftpAlgorithms);
    ssh_options_set(S, SSH_OPTIONS_NODELAY, &NoDelay);
    try {
        if (ssh_connect(S) != SSH_OK)
            Fail(QStringLiteral("Cannot connect to %1:%2").arg(Host).arg(Port));
        ssh_key Key = nullptr;
        if (ssh_get_server_publickey(S, &Key) != SSH_OK)
            Fail(QStringLiteral("The server sent no host key"));
        unsigned char *Hash = nullptr;
        size_t HashLength = 0;
        const int HashResult =
            ssh_get_publickey_hash(Key, SSH_PUBLICKEY_HASH_SHA256, &Hash, &HashLength);
        ssh_key_free(Key);
        if (HashResult != SSH_OK)
            Fail(QStringLiteral("The server's host key cannot be read"));
        char *Text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, Hash, HashLength);
        const QString Fingerprint = QString::fromLatin1(Text);
        ssh_string_free_char(Text);
        ssh_clean_pubkey_hash(&Hash);
        switch (ssh_session_is_known_server(S)) {
        case SSH_KNOWN_HOSTS_OK:
            break;
        case SSH_KNOWN_HOSTS_CHANGED:
        case SSH_KNOWN_HOSTS_OTHER:
            throw Exception(
                QStringLiteral("The host key of %1 has changed (%2); the connection is refused")
                    .arg(Host, Fingerprint));
        case SSH_KNOWN_HOSTS_UNKNOWN:
        case SSH_KNOWN_HOSTS_NOT_FOUND:
            if (!OnConfirmHostKey || !OnConfirmHostKey(Host, Port, Fingerprint))
                throw Exception(
                    QStringLiteral(
                        "The host key of %1 (%2) is not known; the connection is refused")
                        .arg(Host, Fingerprint));
            QDir().mkpath(QFileInfo(FKnownHostsFile).absolutePath());
            if (ssh_session_update_known_hosts(S) != SSH_OK)
                Fail(QStringLiteral("The host key cannot be recorded"));
            break;
        default:
            Fail(QStringLiteral("The known hosts file cannot be read"));
        }
        bool In = false;
        if (!FIdentityFile.isEmpty()) {
            ssh_key Private = nullptr;
            if (ssh_pki_import_privkey_file(QFile::encodeName(FIdentityFile).constData(), nullptr,
                                            nullptr, nullptr, &Private) == SSH_OK) {
                In = ssh_userauth_publickey(S, nullptr, Private) == SSH_AUTH_SUCCESS;
                ssh_key_free(Private);
            }
        }
        if (!In &&
            ssh_userauth_password(S, nullptr, Password.toUtf8().constData()) != SSH_AUTH_SUCCESS)
            throw Exception(QStringLiteral("The server refused the login of %1").arg(User));
        D->Sftp = sftp_new(S);
        if (!D->Sftp || sftp_init(D->Sftp) != SSH_OK)
            Fail(QStringLiteral("The SFTP service could not be started"));
    } catch (...) {
        Disconnect();
        throw;
    }
}

bool TNetSftpClient::Connected() const {
    return D->Session && ssh_is_connected(D->Session);
}

void TNetSftpClient::Disconnect() {
    if (D->Sftp)
        sftp_free(D->Sftp);
    D->Sftp = nullptr;
    if (D->Session) {
        ssh_disconnect(D->Session);
        ssh_free(D->Session);
    }
    D->Session = nullptr;
}

QList<TNetSftpClient::TEntry> TNetSftpClient::ReadDir(const QString &Path) {
    if (!D->Sftp)
        throw Exception(QStringLiteral("Not connected to an SFTP server"));
    sftp_dir Dir = sftp_opendir(D->Sftp, Path.toUtf8().constData());
    if (!Dir)
        Fail(QStringLiteral("Cannot open folder %1").arg(Path));
    QList<TEntry> Entries;
    while (sftp_attributes A = sftp_readdir(D->Sftp, Dir)) {
        const QString Name = QString::fromUtf8(A->name);
        const char First = A->longname ? A->longname[0] : 0;
        const bool Folder =
            First ? (First == 'd' || First == 'D') : A->type == SSH_FILEXFER_TYPE_DIRECTORY;
        sftp_attributes_free(A);
        if (Name != QLatin1String(".") && Name != QLatin1String(".."))
            Entries.append({Name, Folder});
    }
    const bool Ended = sftp_dir_eof(Dir);
    sftp_closedir(Dir);
    if (!Ended)
        Fail(QStringLiteral("Cannot read folder %1").arg(Path));
    return Entries;
}

QString TNetSftpClient::RealPath(const QString &Path) {
    if (!D->Sftp)
        throw Exception(QStringLiteral("Not connected to an SFTP server"));
    char *Real = sftp_canonicalize_path(D->Sftp, Path.toUtf8().constData());
    if (!Real)
        Fail(QStringLiteral("Cannot resolve %1").arg(Path));
    const QString Result = QString::fromUtf8(Real);
    ssh_string_free_char(Real);
    return Result;
}

void TNetSftpClient::Download(const QString &RemotePath, const QString &LocalFile) {
    if (!D->Sftp)
        throw Exception(QStringLiteral("Not connected to an SFTP server"));
    TSftpFile Remote(sftp_open(D->Sftp, RemotePath.toUtf8().constData(), O_RDONLY, 0));
    if (!Remote)
        Fail(QStringLiteral("Cannot open %1").arg(RemotePath));
    QSaveFile File(LocalFile);
    if (!File.open(QIODevice::WriteOnly))
        throw Exception(
            QStringLiteral("Cannot create file \"%1\". %2").arg(LocalFile, File.errorString()));
    qint64 Size = 0;
    if (sftp_attributes A = sftp_fstat(Remote.get())) {
        Size = static_cast<qint64>(A->size);
        sftp_attributes_free(A);
    }
    if (OnWorkBegin)
        OnWorkBegin(Size);
    QByteArray Block(ReadBlockSize, Qt::Uninitialized);
    qint64 Count = 0;
    for (;;) {
        const ssize_t Read =
            sftp_read(Remote.get(), Block.data(), static_cast<size_t>(Block.size()));
        if (Read < 0)
            Fail(QStringLiteral("Cannot read %1").arg(RemotePath));
        if (Read == 0)
            break;
        if (File.write(Block.constData(), Read) != Read)
            throw Exception(
                QStringLiteral("Cannot write file \"%1\". %2").arg(LocalFile, File.errorString()));
        Count += Read;
        if (OnWork)
            OnWork(Count);
    }
    if (!File.commit())
        throw Exception(
            QStringLiteral("Cannot write file \"%1\". %2").arg(LocalFile, File.errorString()));
}

namespace {

void NetSftpSend(sftp_file Remote, QFile &Local, int BlockSize,
                 const std::function<void(qint64)> &OnWorkBegin,
                 const std::function<void(qint64)> &OnWork, const std::function<void()> &Fail) {
    const qint64 Size = Local.size();
    const qint64 Block = std::max<qint64>(1, std::min<qint64>(BlockSize, Size));
    if (OnWorkBegin)
        OnWorkBegin(Size);
    QByteArray Buffer(static_cast<qsizetype>(Block), Qt::Uninitialized);
    qint64 Count = 0;
    while (Count < Size) {
        const qint64 Read = Local.read(Buffer.data(), std::min(Block, Size - Count));
        if (Read <= 0)
            throw Exception(QStringLiteral("Read Error"));
        qint64 Done = 0;
        while (Done < Read) {
            const ssize_t Written =
                sftp_write(Remote, Buffer.constData() + Done, static_cast<size_t>(Read - Done));
            if (Written <= 0)
                Fail();
            Done += Written;
        }
        Count += Read;
        if (OnWork)
            OnWork(Count);
    }
}

} // namespace

void TNetSftpClient::Upload(const QString &LocalFile, const QString &RemotePath) {
    if (!D->Sftp)
        throw Exception(QStringLiteral("Not connected to an SFTP server"));
    QFile Local(LocalFile);
    if (!Local.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("Cannot open file \"%1\". %2").arg(LocalFile, Local.errorString()));
    TSftpFile Remote(sftp_open(D->Sftp, RemotePath.toUtf8().constData(),
                               O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR));
    if (!Remote)
        Fail(QStringLiteral("Cannot create %1").arg(RemotePath));
    NetSftpSend(Remote.get(), Local, ReadBlockSize, OnWorkBegin, OnWork,
                [&] { Fail(QStringLiteral("Cannot write %1").arg(RemotePath)); });
}

void TNetSftpClient::Write(const QString &LocalFile, const QString &RemotePath) {
    if (!D->Sftp)
        throw Exception(QStringLiteral("Not connected to an SFTP server"));
    QFile Local(LocalFile);
    if (!Local.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Read Error"));
    TSftpFile Remote(sftp_open(D->Sftp, RemotePath.toUtf8().constData(),
                               O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR));
    if (!Remote)
        Fail(QStringLiteral("Cannot create %1").arg(RemotePath));
    NetSftpSend(Remote.get(), Local, FBlockSize, OnWorkBegin, OnWork,
                [&] { Fail(QStringLiteral("Cannot write %1").arg(RemotePath)); });
}

void TNetSftpClient::Remove(const QString &RemotePath) {
    if (!D->Sftp)
        throw Exception(QStringLiteral("Not connected to an SFTP server"));
    if (sftp_unlink(D->Sftp, RemotePath.toUtf8().constData()) != SSH_OK)
        Fail(QStringLiteral("Cannot delete %1").arg(RemotePath));
}
