#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"

#include <QString>

// A plain text log that is opened and closed for every line, so it can be read or removed
// between writes. Lines end with CR LF in Windows-1252. A file it creates is 0600: the caller
// chooses the folder, and a log that may hold SQL or patient data belongs in the user's own
// data folder.
class KVCORE_EXPORT TZOLTLogFile : public TObject {
public:
    explicit TZOLTLogFile(const QString &FileName);
    ~TZOLTLogFile() override;

    const QString &LogFileName() const { return FLogFileName; }

    // Appends SpaceBefore empty lines, the line, and SpaceAfter empty lines, creating the file
    // when it is missing. File errors raise EInOutError; the file is closed in every case.
    void WriteToLogFile(const QString &NewText, int SpaceBefore = 0, int SpaceAfter = 0);

    bool IncDateTime = false;
    bool IncPrefix = false;
    bool IncSuffix = false;
    QString Prefix;
    QString Suffix;
    // The format language of FormatDateTime; an empty format is taken as "c".
    QString DateTimeFormatStr = QStringLiteral("c");

private:
    QString FLogFileName;
};
