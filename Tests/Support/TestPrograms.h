#pragma once

#include "OS/Services.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <memory>

// Programs that tests run as their children.

// A copy of the system's sleep program under a name and folder of the test's choosing, so
// processes can be told apart by their program file. Empty where there is no sleep to copy.
inline QString CopyOfSleep(const QString &Folder, const QString &Name) {
    QDir().mkpath(Folder);
    const QString Path = QDir(Folder).filePath(Name);
    const QString Sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (Sleep.isEmpty() || !QFile::copy(Sleep, Path))
        return QString();
    QFile::setPermissions(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return Path;
}

// A sleep program started for 30 seconds; null where it did not start.
inline std::unique_ptr<QProcess> StartSleeping(const QString &Program) {
    auto Process = std::make_unique<QProcess>();
    Process->start(Program, {QStringLiteral("30")});
    if (!Process->waitForStarted())
        return nullptr;
    return Process;
}

// Points Service at a copy of the stand-in daemon Daemon in Folder, serving a socket there;
// false where the copy failed. The copy is the service's own: stopping a service ends every
// process of its program, and other tests run the daemon at the same time.
[[nodiscard]] inline bool SetUpTestDaemonService(TOSService &Service, const QString &Daemon,
                                                 const QString &Folder) {
    Service.Program = QDir(Folder).filePath(QStringLiteral("daemon"));
    if (!QFile::copy(Daemon, Service.Program))
        return false;
    QFile::setPermissions(Service.Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Service.SocketName = QDir(Folder).filePath(QStringLiteral("svc.sock"));
    Service.Arguments = {Service.SocketName};
    return true;
}
