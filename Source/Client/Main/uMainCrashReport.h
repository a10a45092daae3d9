#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class Exception;
class QWidget;

// The program's crash reports: text files "bugreport.txt" in the crash-report folder (0700),
// written 0600, one report after another. A report starts with the header pairs the handlers
// insert (the program's five come first), then the standard pairs (date/time, version,
// exception class, exception number, exception message), then one section per registered
// report plug-in.
class TMainCrashReport {
public:
    using THeaderHandler = std::function<void(QList<QPair<QString, QString>> &Header)>;
    using TSectionProc = std::function<QString()>;

    // The folder reports are written to; created 0700 on the first report. Empty: no report
    // is written.
    static QString OutputFolder();
    static void SetOutputFolder(const QString &Folder);
    // The report file in the folder.
    static QString ReportFileName();

    // Runs for every report, in registration order.
    static int AddHeaderHandler(THeaderHandler Handler);
    static void RemoveHeaderHandler(int Handle);
    // A named section; the same name twice replaces the first.
    static void RegisterPlugIn(const QString &Name, const QString &Description, TSectionProc Proc);
    static void UnregisterPlugIn(const QString &Name);

    // The mail subject of reports; the main window appends the program's version.
    static QByteArray MailSubject();
    static void SetMailSubject(const QByteArray &Value);

    // Runs before a report is made: answers true when it took care of the exception, so that
    // no report is made.
    using TScreeningProc = std::function<bool(const Exception &E)>;
    static void SetScreening(TScreeningProc Proc);

    // The text of one report of the exception.
    static QString ReportText(const Exception &E);
    // Screening first: true when it took care of the exception. Otherwise the report is
    // appended to the file (when there is a folder) and the answer is false.
    static bool HandleException(const Exception &E);
    // Appends one report to the file; false when there is no folder or it cannot be written.
    static bool WriteReport(const Exception &E);
};

// The program's five header pairs, with the placeholder for what is missing.
QList<QPair<QString, QString>> MainCrashReportHeaderFields();
// The "active control" section: the focused control and its parents, up to the topmost.
QString MainCrashReportActiveControl(const QWidget *Focused);
// "[Loading, Reading]" from the component-state bits.
QString MainCrashReportComponentState(int Bits);
// Where the program writes reports by default: the user's data folder, then "Kelvaro 7".
QString MainCrashReportDefaultFolder();
