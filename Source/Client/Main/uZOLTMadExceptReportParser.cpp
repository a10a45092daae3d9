/*
 * Splits a text holding one or more exception reports into records and hands each to a callback.
 * Input from a file or the clipboard is turned into a string and goes through ParseFromString,
 * which reads line by line as a small state machine. A line with a starter phrase opens a report,
 * the exception message line ends its header, and the next starter or the end of the text closes
 * its body.
 */
#include "uZOLTMadExceptReportParser.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QStringDecoder>

namespace {

// The states follow one another in this order and return to Searching after each delivered report.
enum class TParseState { Searching, Header, Body };

const QString CRLF = QStringLiteral("\r\n");

} // namespace

TZOLTMadExceptReportParser::TZOLTMadExceptReportParser()
    : FReportStarters{QStringLiteral("customer id"),      QStringLiteral("Kelvaro user id"),
                      QStringLiteral("Kelvaro username"), QStringLiteral("database name"),
                      QStringLiteral("location name"),    QStringLiteral("date/time")} {}

TZOLTMadExceptReportParser::~TZOLTMadExceptReportParser() = default;

TDateTime TZOLTMadExceptReportParser::ReadDateTime(const QString &Value) {
    // Year-month-day, a comma and the time become month-day-year and the time.
    QString Text = Value.mid(5, 5) + u'-' + Value.left(4) + u' ' + Value.mid(12, 8);
    // "2024-03-15, 14:30:05" has become "03-15-2024 14:30:05" and now turns into "03/15/2024
    // 14:30:05". The positions are fixed, and text that does not convert yields a default
    // TDateTime.
    Text.replace(u'-', u'/');
    TDateTime Result;
    if (!TryStrToDateTime(Text, Result))
        return TDateTime();
    return Result;
}

void TZOLTMadExceptReportParser::ParseFromString(const QString &Data,
                                                 IZOLTMadExceptReportParserCallback &Callback) {
    QString Text = Data;
    // The pairs are replaced first; otherwise each CRLF would become two line breaks and add an
    // empty line.
    Text.replace(CRLF, QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList Lines = Text.split(u'\n');
    // A final line break ends the last line rather than starting another.
    if (Lines.size() > 1 && Lines.last().isEmpty())
        Lines.removeLast();

    auto IsStarter = [this](const QString &Line) {
        // A phrase counts anywhere in the line, with case respected.
        for (const QString &Starter : FReportStarters)
            if (Line.contains(Starter))
                return true;
        return false;
    };

    TParseState State = TParseState::Searching;
    TZOLTMadExceptReport Report;
    for (int I = 0; I < Lines.size(); ++I) {
        const QString &Line = Lines.at(I);
        const bool Last = I == Lines.size() - 1;
        if (State == TParseState::Searching) {
            // Lines ahead of the first starter belong to no report and are dropped.
            if (!IsStarter(Line))
                continue;
            // There is no continue here: the starter line carries a value too and is read as a
            // header line just below.
            State = TParseState::Header;
        }
        if (State == TParseState::Header) {
            // Only the first colon divides, so the colons of a time stay in the value. Two
            // characters are skipped, the colon and the space: "customer id: 42" gives "42".
            const int Colon = Line.indexOf(u':');
            const QString Key = Colon < 0 ? Line : Line.left(Colon);
            const QString Value = Colon < 0 ? QString() : Line.mid(Colon + 2);
            if (Key.contains(QLatin1String("customer id")))
                Report.CustomerID = Value;
            else if (Key.contains(QLatin1String("Kelvaro user id")))
                Report.KelvaUserID = Value;
            else if (Key.contains(QLatin1String("Kelvaro username")))
                Report.KelvaUserName = Value;
            else if (Key.contains(QLatin1String("database name")))
                Report.DatabaseName = Value;
            else if (Key.contains(QLatin1String("location name")))
                Report.LocationName = Value;
            else if (Key.startsWith(QLatin1String("date/time")))
                Report.ExceptionDateTime = ReadDateTime(Value);
            else if (Key.contains(QLatin1String("version")))
                Report.Version = Value;
            else if (Key.contains(QLatin1String("exception class")))
                Report.ExceptionClass = Value;
            else if (Key.contains(QLatin1String("exception number")))
                Report.ExceptionNumber = Value.trimmed().toInt();
            else if (Key.contains(QLatin1String("exception message"))) {
                Report.ExceptionMessage = Value;
                // The message is the last header field, so the line after it starts the body.
                State = TParseState::Body;
            }
            Report.OriginalReport += Line + CRLF;
            continue;
        }
        // The body.
        const bool Starter = IsStarter(Line);
        if (!Starter) {
            Report.OriginalReport += Line + CRLF;
            Report.Body += Line + CRLF;
        }
        if (Starter || Last) {
            Callback.ParsedResult(Report);
            // A fresh record keeps fields missing from the next report from taking over the values
            // of this one.
            Report = TZOLTMadExceptReport();
            State = TParseState::Searching;
            // The starter line begins the next report.
            if (Starter)
                --I;
        }
    }
}

void TZOLTMadExceptReportParser::ParseFromFile(const QString &Filename,
                                               IZOLTMadExceptReportParserCallback &Callback) {
    QFile File(Filename);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("TZOLTMadExceptReportParser: Cannot open file \"%1\": %2")
                            .arg(Filename, File.errorString()));
    // The program writes ANSI text; a report in UTF-8 (from elsewhere) is read as such.
    const QByteArray Bytes = File.readAll();
    QStringDecoder Utf8(QStringDecoder::Utf8);
    const QString Text = Utf8.decode(Bytes);
    // A single invalid UTF-8 sequence makes the whole file be read as Latin-1 instead. The error
    // flag means something only after decode has run.
    ParseFromString(Utf8.hasError() ? QString::fromLatin1(Bytes) : Text, Callback);
}

bool TZOLTMadExceptReportParser::ParseFromClipboard(IZOLTMadExceptReportParserCallback &Callback) {
    const QClipboard *Clipboard = QGuiApplication::clipboard();
    const QString Text = Clipboard ? Clipboard->text() : QString();
    // False means there was no text and the callback was not called. True says only that text was
    // parsed, not that it held a report.
    if (Text.isEmpty())
        return false;
    ParseFromString(Text, Callback);
    return true;
}
