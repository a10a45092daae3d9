#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A Hayes modem on a serial port (Qt SerialPort), with file transfers by lrzsz's sz and rz run
// on the open port. Every wait loops on the application's events, so windows keep painting.
class KVRTL_EXPORT TNetModem {
public:
    enum class TProtocol { Zmodem, Ymodem, YmodemG };

    TNetModem();
    ~TNetModem();
    TNetModem(const TNetModem &) = delete;
    TNetModem &operator=(const TNetModem &) = delete;

    // Opens the port: a device path ("/dev/ttyS0") or a port name ("ttyUSB0"). False when it
    // does not exist or cannot be opened.
    bool Open(const QString &Device);
    // RTS/CTS on the port (a pseudo-terminal has none).
    bool HardwareFlow() const { return FHardwareFlow; }
    void SetHardwareFlow(bool Value) { FHardwareFlow = Value; }
    bool IsOpen() const;
    void Close();

    // Dials with ATDT. True on CONNECT; false on a refusal (NO CARRIER, BUSY, NO DIALTONE,
    // NO ANSWER, ERROR), when TimeoutMs pass or when the port closes. A number with other
    // characters than digits and dial modifiers raises, so it cannot carry a command.
    bool Dial(const QString &Number, int TimeoutMs = 120000);
    // Leaves data mode (guard time, "+++", guard time) and hangs up.
    void HangUp();
    int GuardTimeMs() const { return FGuardTimeMs; }
    void SetGuardTimeMs(int Value) { FGuardTimeMs = Value; }

    void Send(const QByteArray &Bytes);
    // True when Text arrives within TimeoutMs; what came up to its end is consumed.
    bool WaitFor(const QByteArray &Text, int TimeoutMs);

    // Sends a file; false when the protocol ends with an error or the port closes.
    bool Upload(TProtocol Protocol, const QString &FileName);
    // Receives into Dest under each file's base name; Received lists the files received so
    // far even when the protocol ends with an error (then false). The receiver runs
    // restricted: an offered name that points outside its folder ends the transfer.
    bool Download(TProtocol Protocol, const QString &Dest, QStringList &Received);
    // Seconds the receiver waits for a silent sender before giving up.
    int TransferTimeoutSec() const { return FTransferTimeoutSec; }
    void SetTransferTimeoutSec(int Value) { FTransferTimeoutSec = Value; }

    // The port trace: what arrived, and only the size of what was sent (it may be a password).
    bool Logging() const { return FLogging; }
    void SetLogging(bool Value) { FLogging = Value; }
    QByteArray TakeTrace();

    // Progress of a transfer: bytes so far and the file's length (0 when unknown).
    std::function<void(qint64 Done, qint64 Size)> OnProgress;
    // A file offered by the sender, by its base name.
    std::function<void(const QString &Name)> OnFileAccepted;

private:
    struct TPrivate;
    // Handles events until data arrives, the port fails or TimeoutMs (at most 50) pass.
    void Pump(int TimeoutMs);
    bool RunTransfer(const QString &Program, const QStringList &Args, const QString &WorkDir,
                     qint64 Size);
    std::unique_ptr<TPrivate> D;
    int FGuardTimeMs = 1000;
    int FTransferTimeoutSec = 10;
    bool FLogging = false;
    bool FHardwareFlow = true;
};
