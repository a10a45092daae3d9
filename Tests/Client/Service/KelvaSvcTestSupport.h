#pragma once

#include "KelvaSvcLib_Intf.h"

#include "RO/LocalSocketChannel.h"
#include "RO/Message.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

#include <sys/stat.h>

// A client of the service on the socket at Path: its own channel and message, as the client's
// globals make them (plain messages, no envelope).
inline TInterfacePtr<IKelvaSvc> KelvaSvcClient(const QString &Path, int TimeOut = 20000) {
    auto *channel = NewInterfaced<TROLocalSocketChannel>();
    TInterfacePtr<IROTransportChannel> holdChannel(channel);
    channel->SetServerName(Path);
    channel->SetTimeOut(TimeOut);
    channel->SetConnectTimeOut(5000);
    auto *message = NewInterfaced<TROBinMessage>();
    TInterfacePtr<IROMessage> holdMessage(message);
    message->SetUseCompression(false);
    return CoKelvaSvc::Create(holdMessage, holdChannel);
}

// The places one service of a test uses, all inside the test's folder: the program folder
// (SETTINGS.XML), the runtime folder (socket, instance markers) and the configuration home
// (service descriptors, starters, the registry-shaped store).
struct TKelvaSvcFolders {
    explicit TKelvaSvcFolders(const QString &Root)
        : ProgramFolder(Root + QStringLiteral("/prog"))
        , RuntimeFolder(Root + QStringLiteral("/run"))
        , ConfigHome(Root + QStringLiteral("/config")) {
        for (const QString &folder : {ProgramFolder, RuntimeFolder, ConfigHome})
            QDir().mkpath(folder);
        ::chmod(QFile::encodeName(RuntimeFolder).constData(), 0700);
    }
    QString SettingsFile() const { return ProgramFolder + QStringLiteral("/SETTINGS.XML"); }
    QString SocketPath(const QString &Pipe = QStringLiteral("KelvaroService")) const {
        return RuntimeFolder + QLatin1Char('/') + Pipe;
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome);
        // No test window: the service runs headless.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    QString ProgramFolder;
    QString RuntimeFolder;
    QString ConfigHome;
};

// KelvaSvc run as a child of the test.
class TKelvaSvcProcess {
public:
    explicit TKelvaSvcProcess(const TKelvaSvcFolders &Folders)
        : FFolders(Folders) {}
    ~TKelvaSvcProcess() {
        if (FProcess && FProcess->state() != QProcess::NotRunning) {
            FProcess->kill();
            FProcess->waitForFinished(5000);
        }
    }

    // Starts it and waits for the line it prints once it serves; false, with what it wrote
    // in Output(), when it ends or falls silent first.
    bool Start(const QStringList &Switches = {}) {
        FProcess = std::make_unique<QProcess>();
        QProcessEnvironment env = FFolders.Environment();
        for (auto it = Environment.cbegin(); it != Environment.cend(); ++it)
            env.insert(it.key(), it.value());
        FProcess->setProcessEnvironment(env);
        FProcess->setProcessChannelMode(QProcess::MergedChannels);
        FOutput.clear();
        FProcess->start(QStringLiteral(KV_KELVASVC_PATH),
                        QStringList{QStringLiteral("-ProgramFolder"), FFolders.ProgramFolder} +
                            Switches);
        if (!FProcess->waitForStarted(10000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            FProcess->waitForReadyRead(100);
            Collect();
            if (FOutput.contains("KelvaSvc: listening on"))
                return true;
            if (FProcess->state() == QProcess::NotRunning) {
                Collect();
                return false;
            }
        }
        return false;
    }
    // Asks it to end as the service manager does; its exit code, -1 when it did not end.
    int Stop() {
        if (!FProcess)
            return -1;
        FProcess->terminate();
        if (!FProcess->waitForFinished(10000))
            return -1;
        Collect();
        return FProcess->exitStatus() == QProcess::NormalExit ? FProcess->exitCode() : -1;
    }
    // Ends it the way a crash would, leaving its socket file behind.
    void Kill() {
        FProcess->kill();
        FProcess->waitForFinished(10000);
        Collect();
    }
    // What it printed on both channels so far (waiting a moment for what is on its way).
    QString Output() {
        if (FProcess) {
            if (FProcess->state() == QProcess::Running)
                FProcess->waitForReadyRead(200);
            Collect();
        }
        return QString::fromLocal8Bit(FOutput);
    }
    qint64 ProcessID() const { return FProcess ? FProcess->processId() : 0; }

    // Set in its environment besides the folders.
    QHash<QString, QString> Environment;

private:
    void Collect() { FOutput += FProcess->readAll(); }

    const TKelvaSvcFolders &FFolders;
    std::unique_ptr<QProcess> FProcess;
    QByteArray FOutput;
};

// Runs KelvaSvc to its end with these switches; its exit code and what it wrote.
inline int RunKelvaSvc(const TKelvaSvcFolders &Folders, const QStringList &Switches,
                       QString *Output = nullptr) {
    QProcess process;
    process.setProcessEnvironment(Folders.Environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KV_KELVASVC_PATH),
                  QStringList{QStringLiteral("-ProgramFolder"), Folders.ProgramFolder} + Switches);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (Output)
        *Output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
