#pragma once

#include "KVLibGlobal.h"

#include <QString>

// The crash-report set-up the client programs share (the client service, the updater and the
// main program): whether a report closes by itself, what is shown of it, and the file it goes
// to. One for the process, made on first use.
class KVLIB_EXPORT TZOLTMadExceptLib {
public:
    enum class TShowSetting {
        // A service: nothing on screen.
        ssShowNothing,
        // A program with a window: the whole report in its box.
        ssFullBox
    };

    static TZOLTMadExceptLib &Instance();

    // Automatic closing off; nothing shown in service mode, the full report box otherwise.
    void InitComboService(bool AsService);
    // Creates Folder (with its parents, each made 0700) when missing and points the report file
    // at it, keeping the file's name. Raises EInOutError when the folder cannot be made.
    void SetBugReportOutputDir(const QString &Folder);

    bool AutoClose() const { return FAutoClose; }
    TShowSetting ShowSetting() const { return FShowSetting; }
    // "bugreport.txt" until a folder is set.
    QString BugReportFile() const { return FBugReportFile; }

private:
    TZOLTMadExceptLib() = default;

    bool FAutoClose = true;
    TShowSetting FShowSetting = TShowSetting::ssFullBox;
    QString FBugReportFile = QStringLiteral("bugreport.txt");
};
