#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// An SFTP client on libssh. Only modern host-key and signature algorithms are offered
// (Ed25519, ECDSA, RSA with SHA-2). Host keys are checked against a known-hosts file: a changed
// key is refused; a first key is recorded only when OnConfirmHostKey accepts its SHA-256
// fingerprint, and refused when nobody is there to ask. Failures raise Exception; the password
// never appears in one.
class KVRTL_EXPORT TNetSftpClient {
public:
    struct TEntry {
        QString Name;
        // The first character of the server's long listing is "d" or "D".
        bool Folder = false;
    };

    TNetSftpClient();
    ~TNetSftpClient();
    TNetSftpClient(const TNetSftpClient &) = delete;
    TNetSftpClient &operator=(const TNetSftpClient &) = delete;

    // The known-hosts file; "ssh_known_hosts" in the user's configuration folder by default.
    QString KnownHostsFile() const { return FKnownHostsFile; }
    void SetKnownHostsFile(const QString &Value) { FKnownHostsFile = Value; }
    static QString DefaultKnownHostsFile();
    // A private key tried before the password; none by default.
    QString IdentityFile() const { return FIdentityFile; }
    void SetIdentityFile(const QString &Value) { FIdentityFile = Value; }
    // Asked with host, port and "SHA256:..." for a host never seen; unset means unattended.
    std::function<bool(const QString &Host, int Port, const QString &Fingerprint)> OnConfirmHostKey;

    void Connect(const QString &Host, int Port, const QString &User, const QString &Password);
    bool Connected() const;
    void Disconnect();

    // The entries of a remote folder, "." and ".." left out.
    QList<TEntry> ReadDir(const QString &Path);
    // The absolute path the server reports for a path.
    QString RealPath(const QString &Path);
    // Copies a remote file into a local one in blocks of ReadBlockSize, replacing it.
    void Download(const QString &RemotePath, const QString &LocalFile);
    // Uploads without replacing a remote file of that name.
    void Upload(const QString &LocalFile, const QString &RemotePath);
    // Writes the local file from offset 0 with create and truncate, in blocks of BlockSize()
    // (at most the file's size).
    void Write(const QString &LocalFile, const QString &RemotePath);
    void Remove(const QString &RemotePath);

    static constexpr int ReadBlockSize = 32768;
    int BlockSize() const { return FBlockSize; }
    void SetBlockSize(int Value) { FBlockSize = Value; }

    // Called when a transfer starts with its size, then with the bytes so far.
    std::function<void(qint64 Size)> OnWorkBegin;
    std::function<void(qint64 Count)> OnWork;

private:
    struct TPrivate;
    [[noreturn]] void Fail(const QString &What) const;
    std::unique_ptr<TPrivate> D;
    QString FKnownHostsFile;
    QString FIdentityFile;
    int FBlockSize = 32768;
};
