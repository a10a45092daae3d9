#pragma once

#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

// One crash report as the crash reporter writes it.
struct TZOLTMadExceptReport {
    QString CustomerID;
    QString KelvaUserID;
    QString KelvaUserName;
    QString DatabaseName;
    QString LocationName;
    // 0 when the header line cannot be read.
    TDateTime ExceptionDateTime;
    QString Version;
    QString ExceptionClass;
    QString ExceptionMessage;
    int ExceptionNumber = 0;
    // The lines after the message line, each followed by CR LF.
    QString Body;
    // Every line of the report, each followed by CR LF.
    QString OriginalReport;
};

class IZOLTMadExceptReportParserCallback {
public:
    virtual ~IZOLTMadExceptReportParserCallback() = default;
    // Once per report found, in text order.
    virtual void ParsedResult(const TZOLTMadExceptReport &Report) = 0;
};

// Splits a text holding crash reports into reports. Malformed text never fails: what cannot be
// read stays empty, 0 or the zero date; a report whose header never reaches its message line
// is not reported.
class TZOLTMadExceptReportParser {
public:
    TZOLTMadExceptReportParser();
    ~TZOLTMadExceptReportParser();

    void ParseFromString(const QString &Data, IZOLTMadExceptReportParserCallback &Callback);
    // Raises when the file cannot be read.
    void ParseFromFile(const QString &Filename, IZOLTMadExceptReportParserCallback &Callback);
    // False, calling nothing, when the clipboard holds no text.
    bool ParseFromClipboard(IZOLTMadExceptReportParserCallback &Callback);

    // "date/time" values: "2015-03-04, 13:45:22" read in the current format settings.
    static TDateTime ReadDateTime(const QString &Value);

private:
    QStringList FReportStarters;
};
