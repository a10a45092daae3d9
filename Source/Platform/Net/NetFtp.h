#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// An FTP client on libcurl: one control connection kept between calls, binary transfers, the
// remote folder tracked here. Failures raise Exception with curl's text and the server's reply;
// the password never appears in one.
class KVRTL_EXPORT TNetFtpClient {
public:
    TNetFtpClient();
    ~TNetFtpClient();
    TNetFtpClient(const TNetFtpClient &) = delete;
    TNetFtpClient &operator=(const TNetFtpClient &) = delete;

    // Explicit TLS (AUTH TLS) on the control and data connections, the server's certificate
    // and name checked.
    bool UseTLS() const { return FUseTLS; }
    void SetUseTLS(bool Value) { FUseTLS = Value; }
    // Extra trusted certificates (PEM); the system's store when empty.
    QString CAFile() const { return FCAFile; }
    void SetCAFile(const QString &Value) { FCAFile = Value; }
    // Seconds allowed for connecting; a transfer may take longer.
    int ConnectTimeout() const { return FConnectTimeout; }
    void SetConnectTimeout(int Value) { FConnectTimeout = Value; }

    // Logs in and opens the login folder.
    void Connect(const QString &Host, int Port, const QString &User, const QString &Password,
                 bool Passive);
    bool Connected() const { return FConnected; }
    void Disconnect();

    // Changes the remote folder: an absolute path, or one relative to the current folder.
    void ChDir(const QString &Dir);
    QString CurrentDir() const { return FDir; }
    // The bare names the server lists for a pattern (NLST); empty pattern: the whole folder.
    QStringList List(const QString &Spec);
    // Uploads a local file under RemoteName into the current folder, replacing one there.
    void Put(const QString &LocalFile, const QString &RemoteName);
    // Downloads RemoteName of the current folder into LocalFile, replacing it; a failed
    // transfer leaves no partial file behind.
    void Get(const QString &RemoteName, const QString &LocalFile);

    // Called when a transfer starts with its size (0 when unknown), then with the bytes so far.
    std::function<void(qint64 Size)> OnWorkBegin;
    std::function<void(qint64 Count)> OnWork;

private:
    struct TPrivate;
    QString Url(const QString &Name, bool Folder) const;
    std::unique_ptr<TPrivate> D;
    bool FUseTLS = false;
    QString FCAFile;
    int FConnectTimeout = 30;
    bool FConnected = false;
    QString FHost;
    int FPort = 21;
    // Path below the login folder, "" for the login folder, or absolute with a leading "/".
    QString FDir;
};
