#include "uKelvaSvcUpdateHandOff.h"

#include "uClientConsts.h"
#include "uZOLTServicesLib.h"
#include "uZOLTUpdateFiles.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>

#include <utility>

#include <sys/stat.h>

namespace {

void Log(const TKelvaSvcHandOff &HandOff, const QString &Line) {
    if (HandOff.OnLog)
        HandOff.OnLog(Line);
}

// Empty when the folder is not there to take; else its path, checked.
QString CheckedFolder(const TKelvaSvcHandOff &HandOff, const QString &Folder, QStringList &Files) {
    if (Folder.isEmpty() || !ZOLTUpdateFiles::EntryExists(Folder))
        return QString();
    const QString reason = ZOLTUpdateFiles::CheckPrivateTempFolder(Folder, HandOff.TempRoot);
    if (!reason.isEmpty())
        throw EArgumentException(
            QStringLiteral("The update folder %1 is not taken: %2").arg(Folder, reason));
    QStringList others;
    ZOLTUpdateFiles::ListFolder(Folder, Files, others);
    if (!others.isEmpty())
        throw EArgumentException(
            QStringLiteral("The update folder %1 is not taken: %2 is not a regular file")
                .arg(Folder, others.first()));
    return Folder;
}

void CopyInto(const QString &From, const QStringList &Files, const QString &To) {
    for (const QString &name : Files)
        ZOLTUpdateFiles::CopyRegularFile(QDir(From).filePath(name), QDir(To).filePath(name));
}

} // namespace

QString KelvaSvcAppUpdateFolder(const QString &ProgramFolder) {
    return ProgramFolder + QStringLiteral("$APPUPDATE$");
}

void KelvaSvcHandOffUpdate(const TKelvaSvcHandOff &HandOff, const QString &PathToUpdUpd,
                           const QString &PathToAppUpd) {
    QStringList updaterFiles, appFiles;
    const QString updater = CheckedFolder(HandOff, PathToUpdUpd, updaterFiles);
    const QString app = CheckedFolder(HandOff, PathToAppUpd, appFiles);

    if (!updater.isEmpty()) {
        Log(HandOff, QStringLiteral("Copying files from ") + updater);
        CopyInto(updater, updaterFiles, HandOff.ProgramFolder);
        ZOLTUpdateFiles::RemoveEntry(updater);
    }
    if (!app.isEmpty()) {
        const QString staging = KelvaSvcAppUpdateFolder(HandOff.ProgramFolder);
        ZOLTUpdateFiles::RemoveEntry(staging);
        if (!QDir().mkdir(staging))
            throw EFCreateError(QStringLiteral("Cannot create the folder ") + staging);
        ::chmod(QFile::encodeName(staging).constData(), 0700);
        Log(HandOff, QStringLiteral("AppUpdDir ") + staging);
        Log(HandOff, QStringLiteral("Copying files from ") + app);
        CopyInto(app, appFiles, staging);
        ZOLTUpdateFiles::RemoveEntry(app);
    }
}

TStartUpdServiceThread::TStartUpdServiceThread(QString Service,
                                               std::function<void(const QString &Line)> OnLog)
    : TZOLTThread(false, QStringLiteral("StartUpdServiceThread"), true)
    , FService(std::move(Service))
    , FOnLog(std::move(OnLog)) {}

void TStartUpdServiceThread::Execute() {
    TZOLTThread::Execute();
    if (FOnLog)
        FOnLog(QStringLiteral("Starting updater service ") + FService);
    try {
        if (!ZOLTServicesLib::StartLocalService(FService) && FOnLog)
            FOnLog(QStringLiteral("The updater service %1 did not start").arg(FService));
    } catch (const Exception &e) {
        if (FOnLog)
            FOnLog(QStringLiteral("The updater service %1 did not start: %2")
                       .arg(FService, e.Message()));
    }
}

void KelvaSvcStartUpdServiceThread(const std::function<void(const QString &Line)> &OnLog) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("StartUpdService"));
    // Holds itself while it runs.
    NewZOLTThread<TStartUpdServiceThread>(
        AddInstanceIDIfExist(QLatin1String(ClientConsts.UpdateService.ServiceName)), OnLog);
}
