/*
 * Turns an exception into a text report and appends it to one file in a folder set at run time.
 * HandleException asks the screening procedure first and, if that declines, goes to WriteReport,
 * which gets its text from ReportText. ReportText runs the registered header handlers and section
 * procedures on copies taken under the lock that guards the shared state. A static object at the
 * end registers the program's own header fields and control section and takes them out again when
 * it is destroyed. Until SetOutputFolder is given a folder, no report is written.
 */
#include "uMainCrashReport.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTLogin.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TReportPlugIn {
    QString Name;
    QString Description;
    TMainCrashReport::TSectionProc Proc;
};

struct TReportState {
    QMutex Lock;
    QString Folder;
    QList<QPair<int, TMainCrashReport::THeaderHandler>> Handlers;
    // Starts at 1 and only goes up, so the number of a removed handler is not given out again and
    // 0 can stand for "none".
    int NextHandle = 1;
    QList<TReportPlugIn> PlugIns;
    QByteArray MailSubject = "Kelvaro bug report";
    TMainCrashReport::TScreeningProc Screening;
};

// Built on the first call, so static objects can register before main whatever their order. The
// registration object below calls it in its constructor, so the state is finished first and
// destroyed later, and is still there for that object's destructor.
TReportState &State() {
    static TReportState S;
    return S;
}

const QString Placeholder = QStringLiteral("<AppGlobals not defined or value is blank>");

QString OrPlaceholder(const QString &Value) {
    return Value.isEmpty() ? Placeholder : Value;
}

// The value column starts at the same place on every line, as the parser reads "key : value".
QString HeaderLine(const QString &Key, const QString &Value) {
    // "version" has 7 characters and gets 17 spaces, so its value starts after 26 characters. A
    // key longer than 24 is not cut and pushes its value to the right.
    return Key.leftJustified(24, u' ') + QStringLiteral(": ") + Value + QStringLiteral("\r\n");
}

// Reports are read back as ANSI text: what Windows-1252 lacks becomes "?".
QString Ansi(const QString &Value) {
    QString Result = Value;
    // Works on UTF-16 units: 0xE9 stays, 0x2019 becomes "?", and a surrogate pair becomes two.
    // What is left fits toLatin1 in WriteReport, one byte for each unit.
    for (QChar &C : Result)
        if (C.unicode() > 0xFF)
            C = u'?';
    return Result;
}

} // namespace

QString TMainCrashReport::OutputFolder() {
    const QMutexLocker Lock(&State().Lock);
    return State().Folder;
}

void TMainCrashReport::SetOutputFolder(const QString &Folder) {
    const QMutexLocker Lock(&State().Lock);
    State().Folder = Folder;
}

QString TMainCrashReport::ReportFileName() {
    const QString Folder = OutputFolder();
    // Without a folder the name is empty too, not a bare file name that would resolve against the
    // working directory.
    return Folder.isEmpty() ? QString() : QDir(Folder).filePath(QStringLiteral("bugreport.txt"));
}

int TMainCrashReport::AddHeaderHandler(THeaderHandler Handler) {
    const QMutexLocker Lock(&State().Lock);
    const int Handle = State().NextHandle++;
    State().Handlers.append({Handle, std::move(Handler)});
    return Handle;
}

void TMainCrashReport::RemoveHeaderHandler(int Handle) {
    const QMutexLocker Lock(&State().Lock);
    State().Handlers.removeIf([Handle](const auto &H) { return H.first == Handle; });
}

void TMainCrashReport::RegisterPlugIn(const QString &Name, const QString &Description,
                                      TSectionProc Proc) {
    const QMutexLocker Lock(&State().Lock);
    // Replacing a section also moves it to the end, since the new entry is appended and reports
    // follow the list's order.
    State().PlugIns.removeIf([&](const TReportPlugIn &P) { return P.Name == Name; });
    State().PlugIns.append({Name, Description, std::move(Proc)});
}

void TMainCrashReport::UnregisterPlugIn(const QString &Name) {
    const QMutexLocker Lock(&State().Lock);
    State().PlugIns.removeIf([&](const TReportPlugIn &P) { return P.Name == Name; });
}

QByteArray TMainCrashReport::MailSubject() {
    const QMutexLocker Lock(&State().Lock);
    return State().MailSubject;
}

void TMainCrashReport::SetMailSubject(const QByteArray &Value) {
    const QMutexLocker Lock(&State().Lock);
    State().MailSubject = Value;
}

void TMainCrashReport::SetScreening(TScreeningProc Proc) {
    const QMutexLocker Lock(&State().Lock);
    State().Screening = std::move(Proc);
}

QString TMainCrashReport::ReportText(const Exception &E) {
    QList<QPair<int, THeaderHandler>> Handlers;
    QList<TReportPlugIn> PlugIns;
    {
        // The lists are copied and the lock released before any callback runs. The mutex is not
        // recursive, so a handler that called back into this class with the lock held would
        // deadlock.
        const QMutexLocker Lock(&State().Lock);
        Handlers = State().Handlers;
        PlugIns = State().PlugIns;
    }
    QList<QPair<QString, QString>> Header;
    for (const auto &H : Handlers)
        H.second(Header);
    const QDateTime Now = QDateTime::currentDateTime();
    Header.append(
        {QStringLiteral("date/time"),
         Now.toString(QStringLiteral("yyyy-MM-dd, HH:mm:ss, zzz")) + QStringLiteral("ms")});
    Header.append({QStringLiteral("version"), QCoreApplication::applicationVersion()});
    Header.append({QStringLiteral("exception class"), E.ClassName()});
    // The message line ends the header for the report viewer, so the number comes before it.
    Header.append({QStringLiteral("exception number"), QStringLiteral("1")});
    // A line break in the message would split the header line, so "a\nb" is written as "a b".
    Header.append({QStringLiteral("exception message"), QString(E.Message()).replace(u'\n', u' ')});

    QString Text;
    for (const auto &Pair : Header)
        Text += HeaderLine(Pair.first, Ansi(Pair.second));
    // Each section is a blank line, its name with a colon, then its text. One registered without a
    // procedure still gets its heading, with nothing under it.
    for (const TReportPlugIn &P : PlugIns) {
        Text += QStringLiteral("\r\n") + P.Name + QStringLiteral(":\r\n");
        Text += Ansi(P.Proc ? P.Proc() : QString());
    }
    return Text + QStringLiteral("\r\n");
}

bool TMainCrashReport::HandleException(const Exception &E) {
    TScreeningProc Screening;
    {
        const QMutexLocker Lock(&State().Lock);
        Screening = State().Screening;
    }
    // Called outside the lock, so the screening may use this class itself. Without a screening
    // procedure, the exception goes straight to the report.
    if (Screening && Screening(E))
        return true;
    WriteReport(E);
    return false;
}

bool TMainCrashReport::WriteReport(const Exception &E) {
    const QString Folder = OutputFolder();
    if (Folder.isEmpty())
        return false;
    // The folder and the file are the user's alone: reports carry user names and data.
    if (!QDir().mkpath(Folder))
        return false;
    ::chmod(QFile::encodeName(Folder).constData(), 0700);
    const QByteArray FileName = QFile::encodeName(ReportFileName());
    // O_APPEND keeps the earlier reports. The mode given here counts only when the file is created
    // and is narrowed by the umask, hence the fchmod that follows for a file that already exists.
    const int Fd = ::open(FileName.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (Fd < 0)
        return false;
    ::fchmod(Fd, 0600);
    // The text is made only once the file is open, so the handlers do not run for a report that
    // has nowhere to go.
    const QByteArray Bytes = ReportText(E).toLatin1();
    // One write for the whole report. A short count is reported as failure, though the bytes
    // already written stay in the file.
    const bool Written = ::write(Fd, Bytes.constData(), size_t(Bytes.size())) == Bytes.size();
    ::close(Fd);
    return Written;
}

QList<QPair<QString, QString>> MainCrashReportHeaderFields() {
    QString CustomerID, UserID, UserName, DatabaseName, LocationName;
    // Without the globals or a login the strings stay empty and come out as the placeholder, so
    // the five pairs are present in any case. With a login, a user ID of 0 is written as "0".
    if (TKelvaAppGlobals *G = KelvaAppGlobals()) {
        CustomerID = G->CustomerID;
        DatabaseName = G->DatabaseName;
        LocationName = G->LocationName;
        if (G->Login) {
            UserID = QString::number(G->Login->UserID);
            UserName = G->Login->UserName;
        }
    }
    return {{QStringLiteral("customer id"), OrPlaceholder(CustomerID)},
            {QStringLiteral("Kelvaro user id"), OrPlaceholder(UserID)},
            {QStringLiteral("Kelvaro username"), OrPlaceholder(UserName)},
            {QStringLiteral("database name"), OrPlaceholder(DatabaseName)},
            {QStringLiteral("location name"), OrPlaceholder(LocationName)}};
}

QString MainCrashReportComponentState(int Bits) {
    static const char *const Names[] = {
        "Loading",  "Reading", "Writing",          "Destroying", "Designing",     "Ancestor",
        "Updating", "Fixups",  "FreeNotification", "Inline",     "DesignInstance"};
    QStringList Set;
    for (int I = 0; I < 11; ++I)
        if (Bits & (1 << I))
            Set << QLatin1String(Names[I]);
    return u'[' + Set.join(QStringLiteral(", ")) + u']';
}

QString MainCrashReportActiveControl(const QWidget *Focused) {
    QString Text;
    // Goes from the control outwards, one line per widget; null gives an empty text. A widget that
    // is not a TComponent has no state to ask for and shows "[]".
    for (const QWidget *W = Focused; W; W = W->parentWidget()) {
        int Bits = 0;
        if (const auto *C = dynamic_cast<const TComponent *>(W)) {
            // The loop number serves both as enumerator and as bit, so TComponentStateItem and
            // Names must keep the same order.
            for (int I = 0; I < 11; ++I)
                if (C->InState(TComponentStateItem(I)))
                    Bits |= 1 << I;
        }
        QString ClassName = QString::fromLatin1(W->metaObject()->className());
        // Drops the namespace: in "Ui::Edit" the last colon is at 3, so the name starts at 4.
        // Without a colon, -1 + 1 = 0 keeps it whole.
        ClassName = ClassName.mid(ClassName.lastIndexOf(u':') + 1);
        Text += ClassName + QStringLiteral(" \t\"") + W->objectName() + QStringLiteral("\" \t") +
                MainCrashReportComponentState(Bits) + QStringLiteral("\r\n");
    }
    return Text;
}

QString MainCrashReportDefaultFolder() {
    QString Base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (Base.isEmpty())
        Base = QDir::homePath();
    return QDir(Base).filePath(QStringLiteral("Kelvaro 7")) + u'/';
}

namespace {

// The program's additions to every report, registered before the entry runs.
struct TMainCrashReportRegistration {
    TMainCrashReportRegistration() {
        FHandle = TMainCrashReport::AddHeaderHandler([](QList<QPair<QString, QString>> &Header) {
            const QList<QPair<QString, QString>> Fields = MainCrashReportHeaderFields();
            for (int I = 0; I < Fields.count(); ++I)
                Header.insert(I, Fields.at(I));
        });
        TMainCrashReport::RegisterPlugIn(
            QStringLiteral("active control"),
            QStringLiteral("active control hierarchy information"), [] {
                // An exception may come before the application object exists or after it is gone;
                // the section is then empty.
                return MainCrashReportActiveControl(qApp ? QApplication::focusWidget() : nullptr);
            });
    }
    ~TMainCrashReportRegistration() {
        TMainCrashReport::UnregisterPlugIn(QStringLiteral("active control"));
        TMainCrashReport::RemoveHeaderHandler(FHandle);
        // With the folder emptied, an exception later in the shutdown writes no report.
        TMainCrashReport::SetOutputFolder(QString());
    }
    int FHandle = 0;
};

const TMainCrashReportRegistration MainCrashReportRegistration;

} // namespace
