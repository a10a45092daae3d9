#include "uZOLTMadExceptLib.h"

#include "RTL/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TZOLTMadExceptLib &TZOLTMadExceptLib::Instance() {
    static TZOLTMadExceptLib Lib;
    return Lib;
}

void TZOLTMadExceptLib::InitComboService(bool AsService) {
    FAutoClose = false;
    FShowSetting = AsService ? TShowSetting::ssShowNothing : TShowSetting::ssFullBox;
}

void TZOLTMadExceptLib::SetBugReportOutputDir(const QString &Folder) {
    const QString Path = QDir::cleanPath(QDir(Folder).absolutePath());
    // Reports name the user and his data: every folder made for them is his alone.
    QStringList Missing;
    for (QString At = Path; !QFileInfo::exists(At); At = QFileInfo(At).path())
        Missing.prepend(At);
    for (const QString &Made : Missing)
        if (!QDir().mkdir(Made) ||
            !QFile::setPermissions(Made, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            throw EInOutError(QStringLiteral("Cannot create the crash report folder ") + Made);
    FBugReportFile = QDir(Path).filePath(QFileInfo(FBugReportFile).fileName());
}
