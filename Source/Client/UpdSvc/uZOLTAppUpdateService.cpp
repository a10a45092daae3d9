#include "uZOLTAppUpdateService.h"

#include "uClientConsts.h"
#include "uZOLTLogFile.h"
#include "uZOLTServicesLib.h"
#include "uZOLTUpdateFiles.h"
#include "ZOLT.Processes.Lib.h"

#include "Log/CodeSite.h"
#include "OS/Processes.h"
#include "RTL/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

KV_DEFINE_EXCEPTION(EZOLTAppUpdateError)

namespace {

const QString SManifest = QStringLiteral("manifest.xml");

QString WithSlash(const QString &Folder) {
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

void Pause(int Milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

// On this system only a file this user may not read "cannot be opened": a program in use can
// be replaced. A link is replaced, not opened.
bool InUse(const QString &Path) {
    struct stat info {};
    const QByteArray path = QFile::encodeName(Path);
    if (::lstat(path.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

void ParseStart(const QStringView Name, TManifestParseData &P) {
    ++P.Depth;
    using R = TManifestParseRootValue;
    using V = TManifestParseValue;
    if (P.Depth == 2) {
        if (Name == u"DeleteFiles")
            P.RootValue = R::mrvDeleteFiles;
        else if (Name == u"StopServices")
            P.RootValue = R::mrvStopServices;
        else if (Name == u"KillProcesses")
            P.RootValue = R::mrvKillProcesses;
        else if (Name == u"RestartProcesses")
            P.RootValue = R::mrvRestartProcesses;
        else if (Name == u"RestartServices")
            P.RootValue = R::mrvRestartServices;
        else
            P.RootValue = R::mrvNone;
    } else if (P.Depth == 3) {
        if (Name == u"FileName")
            P.CurValue = V::mvFileName;
        else if (Name == u"ProcName")
            P.CurValue = V::mvProcName;
        else if (Name == u"ServiceName")
            P.CurValue = V::mvServiceName;
        else
            P.RootValue = R::mrvNone; // the rest of the section is not collected
    }
}

void ParseCharacters(const QString &Text, TManifestParseData &P, TManifestData &Data) {
    if (P.Depth != 3)
        return;
    using R = TManifestParseRootValue;
    using V = TManifestParseValue;
    if (P.RootValue == R::mrvDeleteFiles && P.CurValue == V::mvFileName)
        Data.DeleteFiles.append(Text);
    else if (P.RootValue == R::mrvStopServices && P.CurValue == V::mvServiceName)
        Data.StopServices.append(Text);
    else if (P.RootValue == R::mrvKillProcesses && P.CurValue == V::mvProcName) {
        TStringList list;
        list.SetCommaText(Text);
        Data.KillProcesses.clear();
        for (int i = 0; i < list.Count(); ++i)
            Data.KillProcesses.append(list.Strings(i));
    } else if (P.RootValue == R::mrvRestartProcesses && P.CurValue == V::mvProcName)
        Data.RestartProcesses.append(Text);
    else if (P.RootValue == R::mrvRestartServices && P.CurValue == V::mvServiceName)
        Data.RestartServices.append(Text);
    P.CurValue = V::mvNone;
}

void ParseEnd(TManifestParseData &P) {
    if (P.Depth == 2)
        P.RootValue = TManifestParseRootValue::mrvNone;
    else if (P.Depth == 3)
        P.CurValue = TManifestParseValue::mvNone;
    --P.Depth;
}

} // namespace

void ReadUpdateManifest(const QByteArray &Xml, TManifestData &Data) {
    Data = TManifestData();
    TManifestParseData parse;
    QXmlStreamReader reader(Xml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ParseStart(reader.name(), parse);
            break;
        case QXmlStreamReader::Characters:
            ParseCharacters(reader.text().toString(), parse, Data);
            break;
        case QXmlStreamReader::EndElement:
            ParseEnd(parse);
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw EZOLTAppUpdateError(QStringLiteral("The manifest is not well-formed: %1 (line %2)")
                                      .arg(reader.errorString())
                                      .arg(reader.lineNumber()));
}

TZOLTAppUpdateService::TZOLTAppUpdateService()
    : FProgramFolder(ClientProgramFolder()) {
    OnStopService = [](const QString &Name) { return ZOLTServicesLib::StopLocalService(Name); };
    OnStartService = [](const QString &Name) { return ZOLTServicesLib::StartLocalService(Name); };
    OnRunProcess = [](const QString &FileName) {
        ZOLTProcessesLib::RunExecutable(nullptr, FileName, QString(),
                                        QFileInfo(FileName).absolutePath(), 1);
    };
}

TZOLTAppUpdateService::~TZOLTAppUpdateService() = default;

void TZOLTAppUpdateService::SetProgramFolder(const QString &Value) {
    FProgramFolder = WithSlash(Value);
}

QString TZOLTAppUpdateService::LogFileName() const {
    return WithSlash(FProgramFolder) + QStringLiteral("AUTOUPDATE.LOG");
}

void TZOLTAppUpdateService::Log(const QString &Msg) {
    CodeSite().Send(Msg);
    if (!FLogFile)
        return;
    // The log must not end the update it describes.
    try {
        FLogFile->WriteToLogFile(Msg);
    } catch (const Exception &e) {
        CodeSite().SendWarning(e.Message());
    }
}

void TZOLTAppUpdateService::Log(const QString &Msg, const QString &Value) {
    Log(Msg + QStringLiteral(": ") + Value);
}

void TZOLTAppUpdateService::Status(int Progress, const QString &Msg) {
    if (FCallback)
        FCallback->UpdateStatus(Progress, Msg);
}

QString TZOLTAppUpdateService::ServiceName(const QString &Name) const {
    return FInstanceID.isEmpty() ? Name : Name + QLatin1Char('_') + FInstanceID;
}

void TZOLTAppUpdateService::Step(const QString &Name, void (TZOLTAppUpdateService::*Run)()) {
    auto trace = CodeSite().TraceMethod(Name);
    Log(Name);
    (this->*Run)();
}

void TZOLTAppUpdateService::BeginUpdate(const QString &InstanceID,
                                        IZOLTAppUpdateServiceCallback *Callback) {
    auto trace = CodeSite().TraceMethod(QStringLiteral("BeginUpdate"));
    FLogFile = std::make_unique<TZOLTLogFile>(LogFileName());
    FLogFile->IncDateTime = true;
    Log(QStringLiteral("BeginUpdate"));
    FCallback = Callback;
    FInstanceID = InstanceID;
    FBackups.clear();
    FStoppedServices.clear();
    try {
        Step(QStringLiteral("InitVars"), &TZOLTAppUpdateService::InitVars);
        Step(QStringLiteral("ReadXML"), &TZOLTAppUpdateService::ReadXML);
        Step(QStringLiteral("InternalStopServices"), &TZOLTAppUpdateService::InternalStopServices);
        Step(QStringLiteral("InternalKillProcesses"),
             &TZOLTAppUpdateService::InternalKillProcesses);
        Step(QStringLiteral("InternalDeleteFiles"), &TZOLTAppUpdateService::InternalDeleteFiles);
        Step(QStringLiteral("InternalUpdateFiles"), &TZOLTAppUpdateService::InternalUpdateFiles);
    } catch (const Exception &e) {
        CodeSite().SendException(e);
        Log(QStringLiteral("EXCEPTION: ") + e.ClassName() + QStringLiteral(" - ") + e.Message());
        RollBack();
        throw;
    }
    // The new version is in place: what it replaced is no longer needed.
    ZOLTUpdateFiles::RemoveEntry(FBackupDir);
    FBackups.clear();
    try {
        Step(QStringLiteral("DeleteUpdateFiles"), &TZOLTAppUpdateService::DeleteUpdateFiles);
        Step(QStringLiteral("InternalRestartServices"),
             &TZOLTAppUpdateService::InternalRestartServices);
        Step(QStringLiteral("InternalRestartProcesses"),
             &TZOLTAppUpdateService::InternalRestartProcesses);
    } catch (const Exception &e) {
        CodeSite().SendException(e);
        Log(QStringLiteral("EXCEPTION: ") + e.ClassName() + QStringLiteral(" - ") + e.Message());
        throw;
    }
}

void TZOLTAppUpdateService::InitVars() {
    FTargetDir = WithSlash(FProgramFolder);
    FSourceDir = FTargetDir + QStringLiteral("$APPUPDATE$/");
    FBackupDir = FTargetDir + QStringLiteral("$APPBACKUP$/");
    Log(QStringLiteral("FSourceDir"), FSourceDir);
    Log(QStringLiteral("FTargetDir"), FTargetDir);
    if (!QFileInfo(FSourceDir).isDir())
        throw EZOLTAppUpdateError(QStringLiteral("Source directory not found: ") + FSourceDir);
}

void TZOLTAppUpdateService::ReadXML() {
    QStringList files, others;
    ZOLTUpdateFiles::ListFolder(FSourceDir, files, others);
    QString manifest;
    for (const QString &name : std::as_const(files))
        if (name.compare(SManifest, Qt::CaseInsensitive) == 0)
            manifest = name;
    if (manifest.isEmpty())
        throw EZOLTAppUpdateError(QStringLiteral("Source manifest file missing"));
    QFile file(FSourceDir + manifest);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(file.fileName(), file.errorString()));
    ReadUpdateManifest(file.readAll(), FManifest);
    CheckManifestEntries();
}

// Nothing outside the program folder is deleted, ended or started, whatever the manifest says.
void TZOLTAppUpdateService::CheckManifestEntries() {
    for (const QStringList *list :
         {&FManifest.DeleteFiles, &FManifest.KillProcesses, &FManifest.RestartProcesses})
        for (const QString &name : *list)
            if (!ZOLTUpdateFiles::InsideFolder(FTargetDir, name))
                throw EZOLTAppUpdateError(
                    QStringLiteral("Manifest entry outside the program folder: ") + name);
}

void TZOLTAppUpdateService::InternalStopServices() {
    for (const QString &base : std::as_const(FManifest.StopServices)) {
        const QString name = ServiceName(base);
        Status(0, QStringLiteral("Stopping service: ") + name);
        Log(QStringLiteral("Stopping service"), name);
        if (OnStopService && OnStopService(name))
            FStoppedServices.append(name);
    }
}

void TZOLTAppUpdateService::InternalKillProcesses() {
    for (const QString &name : std::as_const(FManifest.KillProcesses)) {
        const QString path = ZOLTUpdateFiles::PathInFolder(FTargetDir, name);
        Log(QStringLiteral("Killing process"), path);
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        QList<TOSProcess> processes;
        ListProcesses(processes);
        for (const TOSProcess &process : std::as_const(processes)) {
            if (!process.OwnedByCurrentUser || process.ProcessID == ::getpid() ||
                process.FileName != canonical)
                continue;
            if (KillProcess(process.ProcessID, process.FileName, KillTimeout) ==
                TOSWaitResult::wrTimeout)
                throw EZOLTAppUpdateError(
                    QStringLiteral("Received timeout waiting on TerminateProcess for ") + path);
        }
    }
}

QString TZOLTAppUpdateService::NewBackupName() {
    if (!QFileInfo(FBackupDir).isDir()) {
        QDir().mkpath(FBackupDir);
        ::chmod(QFile::encodeName(FBackupDir).constData(), 0700);
    }
    return FBackupDir + QString::number(FBackups.size());
}

void TZOLTAppUpdateService::BackUp(const QString &Target) {
    for (const TBackupEntry &entry : std::as_const(FBackups))
        if (entry.Target == Target)
            return;
    struct stat info {};
    if (::lstat(QFile::encodeName(Target).constData(), &info) != 0) {
        FBackups.append({Target, QString(), TBackupKind::bkCreated});
        return;
    }
    // A folder is never replaced by a file (the copy fails), so there is nothing to keep.
    if (S_ISDIR(info.st_mode))
        return;
    const QString backup = NewBackupName();
    // A second name for the same file (a link itself, never what it points to): the original
    // stays in place until the new file is renamed over it.
    if (::link(QFile::encodeName(Target).constData(), QFile::encodeName(backup).constData()) != 0)
        ZOLTUpdateFiles::CopyRegularFile(Target, backup);
    FBackups.append({Target, backup, TBackupKind::bkMoved});
}

void TZOLTAppUpdateService::InternalDeleteFiles() {
    for (const QString &name : std::as_const(FManifest.DeleteFiles)) {
        const QString path = ZOLTUpdateFiles::PathInFolder(FTargetDir, name);
        Log(QStringLiteral("Deleting file"), path);
        if (!ZOLTUpdateFiles::EntryExists(path)) {
            Log(QStringLiteral("File not found"), path);
            continue;
        }
        Log(QStringLiteral("File found - deleting"));
        // Moved aside rather than removed, so a failed update can put it back; a link goes as
        // a link, whatever it points to.
        const QString backup = NewBackupName();
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) ==
            0)
            FBackups.append({path, backup, TBackupKind::bkMoved});
        else
            Log(QStringLiteral("File delete failed"), path);
    }
}

bool TZOLTAppUpdateService::CopyWithRetries(const QString &Source, const QString &Target) {
    for (int attempt = 1; attempt <= MaxRetries; ++attempt) {
        if (attempt > 1)
            Pause(RetryPause);
        Log(QStringLiteral("Copying file (attempt %1)").arg(attempt), Source);
        try {
            ZOLTUpdateFiles::CopyRegularFile(Source, Target);
            Log(QStringLiteral("Copy successful"));
            return true;
        } catch (const EFCreateError &e) {
            Log(QStringLiteral("File copy failed - retrying"), e.Message());
        } catch (const Exception &e) {
            Log(QStringLiteral("File copy failed with unexpected error"),
                e.ClassName() + QStringLiteral(": ") + e.Message());
            throw;
        }
    }
    return false;
}

void TZOLTAppUpdateService::InternalUpdateFiles() {
    QStringList names, others;
    ZOLTUpdateFiles::ListFolder(FSourceDir, names, others);
    if (!others.isEmpty())
        throw EZOLTAppUpdateError(QStringLiteral("Staged entry is not a regular file: ") +
                                  others.first());
    QString manifest;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (name.compare(SManifest, Qt::CaseInsensitive) == 0) {
            manifest = name;
            continue;
        }
        const QString target = FTargetDir + name;
        const QString source = FSourceDir + name;
        Log(QStringLiteral("Checking if file is in use"), target);
        for (int waits = 0; InUse(target); ++waits) {
            if (waits >= MaxRetries)
                throw EZOLTAppUpdateError(
                    QStringLiteral("File is still locked and cannot be updated: ") + target);
            Log(QStringLiteral("File in use - waiting"), target);
            Pause(RetryPause);
        }
        Status(int(qint64(i) * 100 / names.size()), QStringLiteral("Copying file: ") + name);
        BackUp(target);
        // A file left behind would mix two versions: the update fails and is taken back.
        if (!CopyWithRetries(source, target))
            throw EZOLTAppUpdateError(QStringLiteral("File could not be updated: ") + target);
    }
    if (!manifest.isEmpty()) {
        const QString target = FTargetDir + SManifest;
        Log(QStringLiteral("Copying manifest file"), FSourceDir + manifest);
        BackUp(target);
        ZOLTUpdateFiles::CopyRegularFile(FSourceDir + manifest, target);
    }
}

void TZOLTAppUpdateService::RollBack() {
    if (FBackups.isEmpty() && FStoppedServices.isEmpty())
        return;
    Log(QStringLiteral("Restoring the installed version"));
    for (int i = int(FBackups.size()) - 1; i >= 0; --i) {
        const TBackupEntry &entry = FBackups.at(i);
        if (entry.Kind == TBackupKind::bkCreated) {
            ZOLTUpdateFiles::RemoveEntry(entry.Target);
            continue;
        }
        if (::rename(QFile::encodeName(entry.Backup).constData(),
                     QFile::encodeName(entry.Target).constData()) != 0)
            Log(QStringLiteral("Restore failed"), entry.Target);
    }
    FBackups.clear();
    ZOLTUpdateFiles::RemoveEntry(FBackupDir);
    for (const QString &name : std::as_const(FStoppedServices)) {
        Log(QStringLiteral("Restarting service"), name);
        if (OnStartService)
            OnStartService(name);
    }
    FStoppedServices.clear();
}

void TZOLTAppUpdateService::DeleteUpdateFiles() {
    Log(QStringLiteral("Preparing to remove source dir"), FSourceDir);
    ZOLTUpdateFiles::RemoveEntry(FSourceDir);
    Log(QFileInfo(FSourceDir).isDir() ? QStringLiteral("Source dir DeleteDir failed")
                                      : QStringLiteral("Source dir successfully removed"));
}

void TZOLTAppUpdateService::InternalRestartServices() {
    for (const QString &base : std::as_const(FManifest.RestartServices)) {
        const QString name = ServiceName(base);
        Status(0, QStringLiteral("Restarting service: ") + name);
        Log(QStringLiteral("Restarting service"), name);
        if (OnStartService)
            OnStartService(name);
    }
}

void TZOLTAppUpdateService::InternalRestartProcesses() {
    for (const QString &name : std::as_const(FManifest.RestartProcesses)) {
        const QString path = ZOLTUpdateFiles::PathInFolder(FTargetDir, name);
        Log(QStringLiteral("Restarting process"), path);
        if (QFileInfo(path).isFile()) {
            Log(QStringLiteral("Process found - running"));
            if (OnRunProcess)
                OnRunProcess(path);
        } else
            Log(QStringLiteral("Process not found"), path);
    }
}
