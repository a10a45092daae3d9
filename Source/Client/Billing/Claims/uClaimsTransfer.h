#pragma once

#include "uEDIInclude.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TStrings;
class TNetFtpClient;
class TNetSftpClient;
class TNetModem;

// What the transmission script's transfer objects need of the engine that owns them.
struct TClaimsTransferHost {
    // The engine's status callback; reports are dropped when it is empty.
    TEDIStatusProc Status;
    // A plain message dialog with the text; ZOLTShowMessage when empty.
    std::function<void(const QString &Text)> ShowError;
    // Asked to accept a server's host key seen for the first time; empty for an unattended run,
    // which refuses it.
    std::function<bool(const QString &Host, int Port, const QString &Fingerprint)> ConfirmHostKey;
    // The known-hosts file; the user's configuration folder when empty.
    QString KnownHostsFile;
    // Where the modem's port trace is appended; the user's log folder when empty.
    QString ModemTraceFile;

    void Report(int MessageType, int Progress, const QString &Text) const;
    void Error(const QString &Text) const;
};

// Asks the user whether to trust a server's host key seen for the first time, showing its
// fingerprint; the answer defaults to No. The engine's ConfirmHostKey for a run with a user.
bool ClaimsTransferAskHostKey(const QString &Host, int Port, const QString &Fingerprint);

// The local file a fetched remote name goes to: its base name inside Dest. Empty when the base
// name is empty, "." or "..".
QString ClaimsTransferLocalName(const QString &Dest, const QString &RemoteName);

// FTP, and FTPS for an address "ftps://host[:port]". Errors are shown to the user and give false.
class TFTP {
public:
    explicit TFTP(const TClaimsTransferHost &Host);
    ~TFTP();

    bool Connect(const QString &Addr, const QString &User, const QString &Pwd, bool Passive);
    bool Connected() const;
    bool Put(const QString &FileName);
    bool ChDir(const QString &Dir);
    bool Get(const QString &FileName, const QString &Dest);
    bool List(TStrings *ADest, const QString &ASpec);
    void Disconnect();

    TNetFtpClient &Client() { return *FClient; }

private:
    void Step(const QString &Text);
    const TClaimsTransferHost &FHost;
    std::unique_ptr<TNetFtpClient> FClient;
    QString FStepText;
    qint64 FWorkCount = 0;
    qint64 FWorkMax = 0;
};

// SFTP over SSH. Errors go to the log only and give false.
class TSFTP {
public:
    explicit TSFTP(const TClaimsTransferHost &Host);
    ~TSFTP();

    bool Connect(const QString &Addr, const QString &User, const QString &Pwd, bool Passive);
    bool ConnectWithPort(const QString &Addr, const QString &User, const QString &Pwd, int Port);
    bool Connected() const;
    bool Put(const QString &FileName);
    bool ChDir(const QString &Dir, bool Relative);
    bool Delete(const QString &FileName);
    bool Get(const QString &FileName, const QString &Dest);
    bool List(TStrings *ADest, const QString &ASpec);
    bool ListDirectories(TStrings *ADest, const QString &ASpec);
    void Disconnect();

    QString CurrentDir() const { return FCurrentDir; }
    TNetSftpClient &Client() { return *FClient; }

private:
    QString Join(const QString &Name) const;
    void OpenFolder(const QString &Name);
    const TClaimsTransferHost &FHost;
    std::unique_ptr<TNetSftpClient> FClient;
    QString FCurrentDir;
    QStringList FFiles;
    QStringList FFolders;
};

// A modem on a serial port, dialled with Hayes commands, with Zmodem and Ymodem transfers.
// Errors of Send and WaitFor are shown to the user and give false.
class TAsync {
public:
    explicit TAsync(const TClaimsTransferHost &Host);
    ~TAsync();

    bool SelectDevice(const QString &DeviceName);
    bool Dial(const QString &PhoneNumber);
    void Disconnect();
    bool ZmodemUpload(const QString &Filename);
    bool ZmodemDownload(const QString &Dest, TStrings *ARcvdFiles);
    bool YmodemUpload(const QString &Filename);
    bool YmodemDownload(const QString &Dest, TStrings *ARcvdFiles);
    bool YmodemGUpload(const QString &Filename);
    bool YmodemGDownload(const QString &Dest, TStrings *ARcvdFiles);
    bool WaitFor(const QString &SomeStr, int TimeOutSec);
    bool Send(const QString &SomeStr);
    void SetLogging(bool Val);

    // A dial gives up after this long.
    int DialTimeoutMs() const { return FDialTimeoutMs; }
    void SetDialTimeoutMs(int Value) { FDialTimeoutMs = Value; }
    TNetModem &Modem() { return *FModem; }

private:
    bool Upload(int Protocol, const QString &Filename);
    bool Download(int Protocol, const QString &Dest, TStrings *ARcvdFiles);
    void WriteTrace();
    const TClaimsTransferHost &FHost;
    std::unique_ptr<TNetModem> FModem;
    QStringList FReceived;
    int FDialTimeoutMs = 120000;
};

// Dial-up networking entries do not exist on this system: a dial is an error row and false.
class TRASDialer {
public:
    explicit TRASDialer(const TClaimsTransferHost &Host);

    bool Dial(const QString &EntryName);
    bool IsConnected(const QString &EntryName) const;
    void Disconnect(const QString &EntryName);
    void AddToDisconnectList(const QString &EntryName);

    // The entries to hang up when the workshop closes.
    const QStringList &DisconnectList() const { return FDisconnectList; }

private:
    const TClaimsTransferHost &FHost;
    QStringList FDisconnectList;
};
