/*
 * Drives a modem on a serial port: opening it, dialling, hanging up, and sending or receiving
 * files through the external programs sz and rz. Bytes that arrive are delivered by Qt's event
 * loop to a handler set up in the constructor, which stores them in a buffer or, during a
 * transfer, feeds them to the running program. The waiting methods therefore turn the event loop
 * in short steps and look at the buffer in between. Upload and Download prepare arguments and
 * folders and share one routine that joins the program to the line. A hang-up is noticed by
 * polling the port, so the loops ask for it regularly.
 */
#include "Net/NetModem.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <poll.h>

// State shared between the signal handlers and the methods. Closed stays set until the next
// successful Open, and Transfer points at a local of RunTransfer, so it is null outside of it.
struct TNetModem::TPrivate {
    QSerialPort Port;
    QByteArray Buffer;
    QByteArray Trace;
    bool Closed = false;
    // While a transfer runs, what arrives goes to its program instead of the buffer.
    QProcess *Transfer = nullptr;
    // The files the receiver announced, in order.
    QStringList Announced;
};

TNetModem::TNetModem()
    : D(std::make_unique<TPrivate>()) {
    QObject::connect(&D->Port, &QSerialPort::readyRead, [this] {
        const QByteArray Bytes = D->Port.readAll();
        // Comes before the branch, so the trace also holds what a transfer receives.
        if (FLogging)
            D->Trace += Bytes;
        if (D->Transfer)
            D->Transfer->write(Bytes);
        else
            D->Buffer += Bytes;
    });
    QObject::connect(&D->Port, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError E) {
        // Just these errors mean that the device is lost; others leave the port usable.
        if (E == QSerialPort::ResourceError || E == QSerialPort::ReadError)
            D->Closed = true;
    });
}

TNetModem::~TNetModem() {
    Close();
}

bool TNetModem::Open(const QString &Device) {
    Close();
    // A device is given as a full path or as a port name the system lists, such as "ttyUSB0".
    const bool Path = Device.startsWith(QLatin1Char('/'));
    bool Exists = Path && QFileInfo::exists(Device);
    if (!Path)
        for (const QSerialPortInfo &Info : QSerialPortInfo::availablePorts())
            Exists = Exists || Info.portName() == Device;
    if (!Exists)
        return false;
    D->Port.setPortName(Device);
    if (!D->Port.open(QIODevice::ReadWrite))
        return false;
    D->Port.setBaudRate(QSerialPort::Baud115200);
    D->Port.setDataBits(QSerialPort::Data8);
    D->Port.setParity(QSerialPort::NoParity);
    D->Port.setStopBits(QSerialPort::OneStop);
    D->Port.setFlowControl(FHardwareFlow ? QSerialPort::HardwareControl
                                         : QSerialPort::NoFlowControl);
    D->Closed = false;
    // Bytes of an earlier session must not be taken for replies in this one.
    D->Buffer.clear();
    return true;
}

bool TNetModem::IsOpen() const {
    if (!D->Port.isOpen() || D->Closed)
        return false;
    // A line that hung up shows only in poll: the port reports no error for it.
    pollfd Poll{static_cast<int>(D->Port.handle()), POLLIN, 0};
    // The time-out of 0 makes poll return at once. The result is kept in Closed, so a line that
    // hung up once stays closed for later calls.
    if (::poll(&Poll, 1, 0) > 0 && (Poll.revents & (POLLHUP | POLLERR | POLLNVAL)))
        D->Closed = true;
    return !D->Closed;
}

void TNetModem::Close() {
    if (D->Port.isOpen())
        D->Port.close();
    // The trace is kept, so TakeTrace still works after closing.
    D->Buffer.clear();
}

void TNetModem::Send(const QByteArray &Bytes) {
    if (!IsOpen())
        throw Exception(QStringLiteral("The port is not open"));
    // The trace gets just the number of bytes sent, while received bytes go in as they are.
    if (FLogging)
        D->Trace += QStringLiteral("<%1 bytes sent>").arg(Bytes.size()).toLatin1();
    D->Port.write(Bytes);
    D->Port.flush();
}

// Runs the event loop until something arrives, an error occurs or the time is up. Other events of
// this thread are handled meanwhile, so handlers elsewhere in the program may run during a wait.
void TNetModem::Pump(int TimeoutMs) {
    QEventLoop Loop;
    QTimer Tick;
    Tick.setSingleShot(true);
    QObject::connect(&Tick, &QTimer::timeout, &Loop, &QEventLoop::quit);
    // Queued, so the loop ends after the constructor's handler has stored the bytes.
    QObject::connect(&D->Port, &QSerialPort::readyRead, &Loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QObject::connect(&D->Port, &QSerialPort::errorOccurred, &Loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    // At most 50 ms, so callers get back to IsOpen often enough to see a hang-up, which sends no
    // signal. A time-out of 2000 gives 50, one of -5 gives 0.
    Tick.start(std::max(0, std::min(50, TimeoutMs)));
    Loop.exec();
}

// Looks at the buffer before the clock, so text that is already there is found even with a
// time-out of 0. Success removes everything up to the end of Text; failure leaves the buffer
// alone.
bool TNetModem::WaitFor(const QByteArray &Text, int TimeoutMs) {
    QElapsedTimer Clock;
    Clock.start();
    for (;;) {
        const qsizetype At = D->Buffer.indexOf(Text);
        if (At >= 0) {
            D->Buffer.remove(0, At + Text.size());
            return true;
        }
        if (!IsOpen() || Clock.elapsed() >= TimeoutMs)
            return false;
        Pump(static_cast<int>(TimeoutMs - Clock.elapsed()));
    }
}

bool TNetModem::Dial(const QString &Number, int TimeoutMs) {
    static const QRegularExpression Allowed(QStringLiteral("^[0-9*#,;WwPpTt@!() +-]*$"));
    if (!Allowed.match(Number).hasMatch())
        throw Exception(QStringLiteral("Invalid phone number"));
    if (!IsOpen())
        return false;
    // A reply left from before would be read as the answer to this call.
    D->Buffer.clear();
    Send(QByteArrayLiteral("ATDT") + Number.toLatin1() + '\r');
    QElapsedTimer Clock;
    Clock.start();
    static const QList<QByteArray> Refusals{"NO CARRIER", "BUSY", "NO DIALTONE", "NO ANSWER",
                                            "ERROR"};
    while (Clock.elapsed() < TimeoutMs && IsOpen()) {
        // Judges whole lines: a partial "CONN" waits in the buffer until its line feed arrives.
        const qsizetype End = D->Buffer.indexOf('\n');
        if (End < 0) {
            Pump(static_cast<int>(TimeoutMs - Clock.elapsed()));
            continue;
        }
        const QByteArray Line = D->Buffer.left(End).trimmed();
        D->Buffer.remove(0, End + 1);
        // The prefix also accepts a speed, as in "CONNECT 9600". What follows the line stays in
        // the buffer for the caller; lines that match nothing, such as the command's echo, are
        // skipped.
        if (Line.startsWith("CONNECT"))
            return true;
        for (const QByteArray &Refusal : Refusals)
            if (Line.startsWith(Refusal))
                return false;
    }
    return false;
}

void TNetModem::HangUp() {
    if (!IsOpen())
        return;
    // The modem takes "+++" as its escape when the line is silent before and after it, hence the
    // pause here and no carriage return below.
    QThread::msleep(static_cast<unsigned long>(FGuardTimeMs));
    Send(QByteArrayLiteral("+++"));
    // The OK comes after the modem's own silent time, so twice the guard time is allowed: 1000 ms
    // waits up to 2000. Without an OK the hang-up command is sent all the same.
    WaitFor(QByteArrayLiteral("OK"), FGuardTimeMs * 2);
    Send(QByteArrayLiteral("ATH0\r"));
    WaitFor(QByteArrayLiteral("OK"), 2000);
    D->Port.setDataTerminalReady(false);
}

QByteArray TNetModem::TakeTrace() {
    QByteArray Result;
    Result.swap(D->Trace);
    return Result;
}

// Joins the program's input and output to the line until it ends, the line drops or both sides
// fall silent. Size serves the progress reports alone; 0 turns them off. True needs an open line
// and exit code 0.
bool TNetModem::RunTransfer(const QString &Program, const QStringList &Args, const QString &WorkDir,
                            qint64 Size) {
    if (!IsOpen())
        return false;
    QProcess Process;
    Process.setWorkingDirectory(WorkDir);
    // Standard output carries the protocol itself; messages mixed into it would go down the line.
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    qint64 Sent = 0;
    QEventLoop Loop;
    QObject::connect(&Process, &QProcess::readyReadStandardOutput, [&] {
        const QByteArray Bytes = Process.readAllStandardOutput();
        D->Port.write(Bytes);
        Sent += Bytes.size();
        // Sent counts protocol bytes, which exceed the file's own, so it is capped: 1030 sent of
        // 1000 reports 1000.
        if (OnProgress && Size > 0)
            OnProgress(std::min(Sent, Size), Size);
    });
    QByteArray Errors;
    QObject::connect(&Process, &QProcess::readyReadStandardError, [&] {
        Errors += Process.readAllStandardError();
        qsizetype End;
        // progress lines end with a carriage return, others with a line feed
        while ((End = Errors.indexOf('\n')) >= 0 || (End = Errors.indexOf('\r')) >= 0) {
            // Takes whichever line end comes first: in "ab\rcd\n" End is 5 and Cr 2, so "ab" is
            // cut off first. An unfinished line waits for more output.
            const qsizetype Cr = Errors.indexOf('\r');
            if (Cr >= 0 && Cr < End)
                End = Cr;
            const QString Line = QString::fromLocal8Bit(Errors.left(End)).trimmed();
            Errors.remove(0, End + 1);
            static const QRegularExpression Receiving(QStringLiteral("^Receiving:\\s*(.+)$"));
            const auto M = Receiving.match(Line);
            if (!M.hasMatch())
                continue;
            D->Announced << M.captured(1).trimmed();
            if (OnFileAccepted)
                OnFileAccepted(QFileInfo(D->Announced.last()).fileName());
        }
    });
    QObject::connect(&Process, &QProcess::finished, &Loop, &QEventLoop::quit);
    QObject::connect(&Process, &QProcess::errorOccurred, &Loop, &QEventLoop::quit);
    // Either side silent for the transfer time-out ends it, as a line that dropped would.
    QElapsedTimer Quiet;
    Quiet.start();
    const auto Heard =
        QObject::connect(&D->Port, &QSerialPort::readyRead, [&] { Quiet.restart(); });
    QObject::connect(&Process, &QProcess::readyReadStandardOutput, [&] { Quiet.restart(); });
    QTimer Watch;
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        // The port is polled here too, as a hang-up would otherwise go unnoticed while the loop
        // runs.
        if (!IsOpen() || Quiet.elapsed() > FTransferTimeoutSec * 1000LL)
            Loop.quit();
    });
    Watch.start(100);
    // From here the constructor's handler feeds the program. Process is a local, so each way out
    // must set this back to null.
    D->Transfer = &Process;
    // what arrived before the program started belongs to it
    const QByteArray Early = D->Buffer;
    D->Buffer.clear();
    Process.start(Program, Args);
    if (!Process.waitForStarted(10000)) {
        D->Transfer = nullptr;
        return false;
    }
    if (!Early.isEmpty())
        Process.write(Early);
    // The program may have ended already, and its finished signal would then have passed before
    // the loop could hear it.
    if (Process.state() != QProcess::NotRunning)
        Loop.exec();
    D->Transfer = nullptr;
    QObject::disconnect(Heard);
    // Still running means that the loop was ended from outside the program, by silence or a lost
    // line, so the transfer has failed.
    if (Process.state() != QProcess::NotRunning) {
        Process.kill();
        Process.waitForFinished(5000);
        return false;
    }
    D->Port.flush();
    return IsOpen() && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}

bool TNetModem::Upload(TProtocol Protocol, const QString &FileName) {
    const QFileInfo Info(FileName);
    if (!Info.isFile())
        throw Exception(QStringLiteral("Cannot open file \"%1\"").arg(FileName));
    QStringList Args{QStringLiteral("-b")};
    if (Protocol != TProtocol::Zmodem)
        Args << QStringLiteral("--ymodem") << QStringLiteral("-k");
    // The bare name goes with the file's folder as working directory, so the receiver is not given
    // the local path.
    Args << Info.fileName();
    if (OnProgress)
        OnProgress(0, Info.size());
    return RunTransfer(QStringLiteral("sz"), Args, Info.absolutePath(), Info.size());
}

bool TNetModem::Download(TProtocol Protocol, const QString &Dest, QStringList &Received) {
    Received.clear();
    if (!QDir().mkpath(Dest))
        throw Exception(QStringLiteral("Cannot create folder \"%1\"").arg(Dest));
    // rz writes into a folder of its own; each file then moves under its base name.
    QTemporaryDir Staging(QDir(Dest).filePath(QStringLiteral(".receiving-XXXXXX")));
    if (!Staging.isValid())
        throw Exception(QStringLiteral("Cannot create folder \"%1\"").arg(Dest));
    // RunTransfer learns the file names from the lines that -v makes rz print. The time-out is
    // given in tenths of a second, so 60 seconds become 600.
    QStringList Args{QStringLiteral("-R"), QStringLiteral("-b"),
                     QStringLiteral("-y"), QStringLiteral("-v"),
                     QStringLiteral("-t"), QString::number(FTransferTimeoutSec * 10)};
    Args << (Protocol == TProtocol::Zmodem ? QStringLiteral("--zmodem")
                                           : QStringLiteral("--ymodem"));
    // RunTransfer appends to this list, and a name from an earlier download would be taken for the
    // broken file below.
    D->Announced.clear();
    const bool Ok = RunTransfer(QStringLiteral("rz"), Args, Staging.path(), 0);
    // A transfer that broke off leaves its last file cut short: it is no received file.
    if (!Ok && !D->Announced.isEmpty())
        QFile::remove(QDir(Staging.path()).filePath(D->Announced.last()));
    // Files in subfolders are found as well and lose their folder: "a/b.txt" arrives as "b.txt" in
    // Dest.
    QDirIterator It(Staging.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString From = It.next();
        const QString To = QDir(Dest).filePath(QFileInfo(From).fileName());
        // QFile::rename does not overwrite, so an existing file has to go first.
        QFile::remove(To);
        if (QFile::rename(From, To))
            Received << To;
    }
    // False can come together with names in Received: the files completed before the break are
    // kept.
    return Ok;
}
