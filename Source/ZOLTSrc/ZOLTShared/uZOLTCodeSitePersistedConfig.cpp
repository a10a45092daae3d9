/*
 * Turns five logging settings held in a data list into the state of the logging layer.
 * InitDataList seeds the list with defaults; ApplyConfig reads the same items back, then sets the
 * log file and viewer of the manager's default destination and the TCP connection. Both sides take
 * the item names from one table, kConsts, so a renamed item stays in step. A default destination
 * must be in place before ApplyConfig runs.
 */
#include "uZOLTCodeSitePersistedConfig.h"

#include "uZOLTCodeSiteManager.h"
#include "uZOLTDataList.h"

#include "Log/CodeSite.h"

#include "RTL/SysUtils.h"

#include <QFileInfo>

namespace {

constexpr TZOLTConfigCodeSiteConsts kConsts{
    QLatin1StringView("Logging"),         QLatin1StringView("FileLog"),
    QLatin1StringView("FileLogFileName"), QLatin1StringView("LiveLog"),
    QLatin1StringView("TCPHost"),         QLatin1StringView("TCPPort"),
};

constexpr qint64 kMaxLogFileSize = 102400;

// Turns a failed lookup into an exception that names the item, so callers can use the result
// without a null test.
TZOLTDataListItem &Item(TZOLTDataList &DataList, QLatin1StringView Name) {
    TZOLTDataListItem *Found = DataList.LookUp(Name);
    if (!Found)
        throw Exception(
            QStringLiteral("ZOLTCodeSitePersistedConfig.ApplyConfig: Data list is missing item '") +
            Name + QLatin1Char('\''));
    return *Found;
}

} // namespace

const TZOLTConfigCodeSiteConsts &ZOLTCodeSitePersistedConfig::Consts() {
    return kConsts;
}

void ZOLTCodeSitePersistedConfig::InitDataList(TZOLTDataList &DataList) {
    DataList.AddConfigItem(kConsts.FileLog, false);
    DataList.AddConfigItem(kConsts.FileLogFileName, QString());
    DataList.AddConfigItem(kConsts.LiveLog, false);
    DataList.AddConfigItem(kConsts.TCPHost, CodeSiteDefaultTcpHost());
    DataList.AddConfigItem(kConsts.TCPPort, std::int32_t(CodeSiteDefaultTcpPort));
}

void ZOLTCodeSitePersistedConfig::ApplyConfig(TZOLTDataList &DataList) {
    TCodeSiteManager &Manager = CodeSiteManager();
    const std::shared_ptr<TCodeSiteDestination> Destination = Manager.DefaultDestination();
    if (!Destination)
        throw EAssertionFailed(
            QStringLiteral("CodeSiteManager.DefaultDestination object needs to be set!"));
    // All five items are read before anything is changed: a missing one raises here, while the
    // logging layer still has its earlier settings.
    const bool FileLog = Item(DataList, kConsts.FileLog).AsBoolean();
    const QString FileLogFileName = Item(DataList, kConsts.FileLogFileName).AsString();
    const bool LiveLog = Item(DataList, kConsts.LiveLog).AsBoolean();
    const QString TCPHost = Item(DataList, kConsts.TCPHost).AsString();
    const std::int32_t TCPPort = Item(DataList, kConsts.TCPPort).AsInteger();

    Manager.SetEnabled(false);

    TCodeSiteLogFileOptions LogFile;
    LogFile.Active = FileLog;
    if (!FileLogFileName.isEmpty()) {
        // "logs/app.log" gives the folder "logs" below the user's log folder and the file
        // "app.log". A bare "app.log" has the path ".", so FilePath keeps its default.
        const QFileInfo Info(FileLogFileName);
        // A relative name lives in the user's log folder, never in the working folder.
        if (Info.isAbsolute())
            LogFile.FilePath = Info.path();
        else if (Info.path() != QLatin1String("."))
            LogFile.FilePath = CodeSiteUserLogDirectory() + Info.path();
        LogFile.FileName = Info.fileName();
    }
    LogFile.NewFilePerDate = true;
    LogFile.MaxSize = kMaxLogFileSize;
    LogFile.MaxParts = 0;
    Destination->SetLogFile(LogFile);

    Destination->SetViewerActive(LiveLog);

    // A port no socket can have would leave the viewer unreachable for good: take the default.
    const bool PortValid = TCPPort > 0 && TCPPort <= 0xFFFF;
    // The range is tested before the narrowing: 70000 cast straight to quint16 would wrap to 4464
    // and look like a real port.
    ZOLTCodeSiteManager().ConnectUsingTcp(TCPHost.isEmpty() ? CodeSiteDefaultTcpHost() : TCPHost,
                                          PortValid ? quint16(TCPPort) : CodeSiteDefaultTcpPort);

    // This comes before the warning below, which would otherwise be sent while logging is still
    // switched off.
    Manager.SetEnabled(FileLog || LiveLog);
    if (!PortValid)
        CodeSite().SendWarning(
            QStringLiteral("ZOLTCodeSitePersistedConfig.ApplyConfig: TCPPort %1 is not a port; "
                           "using %2")
                .arg(TCPPort)
                .arg(CodeSiteDefaultTcpPort));
}
