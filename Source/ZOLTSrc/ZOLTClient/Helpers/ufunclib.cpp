#include "ufunclib.h"

#include "uZOLTMessageBox.h"

#include "OS/Processes.h"
#include "Report/ReportRender.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Controls.h"
#include "UI/Graphics.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPrinterInfo>
#include <QRect>
#include <QSaveFile>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace ufunclib {

namespace {

TDateTime AddMonths(TDateTime value, int months) {
    int year, month, day;
    DecodeDate(value, year, month, day);
    const int total = year * 12 + (month - 1) + months;
    const int newYear = total >= 0 ? total / 12 : (total - 11) / 12;
    const int newMonth = total - newYear * 12 + 1;
    day = std::min(day, DaysInAMonth(newYear, newMonth));
    return ComposeDateTime(EncodeDate(newYear, newMonth, day), TimeOf(value));
}

int SecondsOfDay(TDateTime value) {
    int hour, min, sec, msec;
    DecodeTime(value, hour, min, sec, msec);
    return hour * 3600 + min * 60 + sec;
}

void Warn(const QString &text) {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app) {
        qWarning("%s", qPrintable(text));
        return;
    }
    KelMsgBox(QStringLiteral("Warning"), QString(), text, QString(), QString(),
              TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1, 0, true);
}

// An INI value as the system's profile reader gives it: sections and keys without regard to
// case, the first match, blanks around the value and one pair of quotes around it dropped.
QString IniValue(const QString &fileName, const QString &section, const QString &ident,
                 const QString &defaultValue) {
    TStringList lines;
    try {
        lines.LoadFromFile(fileName);
    } catch (const Exception &) {
        return defaultValue;
    }
    bool inSection = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Strings(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection =
                line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0 ||
            line.left(equals).trimmed().compare(ident, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return defaultValue;
}

[[noreturn]] void LZCopyError() {
    throw Exception(QStringLiteral("Error using LZCopy"));
}

// The "SZDD" format of the system's file compressor: a 14-byte header (magic, mode 'A', the
// missing last character of the name, the expanded length) and LZSS over a 4096-byte window
// that starts filled with blanks, written at 4096 - 16. Each control byte's bits, lowest
// first, announce a literal byte (1) or a two-byte reference (0) of 3 to 18 bytes.
QByteArray ExpandSZDD(const QByteArray &data) {
    if (data.size() < 14 || data.at(8) != 'A')
        LZCopyError();
    const auto byteAt = [&data](int i) { return static_cast<unsigned char>(data.at(i)); };
    const quint32 length = quint32(byteAt(10)) | quint32(byteAt(11)) << 8 |
                           quint32(byteAt(12)) << 16 | quint32(byteAt(13)) << 24;
    unsigned char window[4096];
    std::fill(std::begin(window), std::end(window), ' ');
    int pos = 4096 - 16;
    QByteArray out;
    int in = 14;
    const int end = int(data.size());
    while (in < end && quint32(out.size()) < length) {
        const unsigned control = byteAt(in++);
        for (int bit = 0; bit < 8 && in < end && quint32(out.size()) < length; ++bit) {
            if (control & (1u << bit)) {
                const unsigned char c = byteAt(in++);
                out.append(char(c));
                window[pos] = c;
                pos = (pos + 1) & 0xFFF;
                continue;
            }
            if (in + 1 >= end)
                LZCopyError();
            const unsigned b1 = byteAt(in++);
            const unsigned b2 = byteAt(in++);
            int match = int(b1 | ((b2 & 0xF0u) << 4));
            for (unsigned n = (b2 & 0x0Fu) + 3; n > 0; --n) {
                const unsigned char c = window[match];
                out.append(char(c));
                window[pos] = c;
                pos = (pos + 1) & 0xFFF;
                match = (match + 1) & 0xFFF;
            }
        }
    }
    if (quint32(out.size()) != length)
        LZCopyError();
    return out;
}

} // namespace

TDateTime ChangeDate(TDateTime ADate, int Years, int Months, int Days) {
    TDateTime result = ADate;
    if (Days != 0)
        result = ComposeDateTime(TDateTime(double(DateOf(result)) + Days), TimeOf(result));
    if (Months != 0)
        result = AddMonths(result, Months);
    if (Years != 0)
        result = AddMonths(result, Years * 12);
    return result;
}

TDateTime ChangeTime(TDateTime ATime, int Hours, int Minutes, int Seconds) {
    int hour, min, sec, msec;
    DecodeTime(ATime, hour, min, sec, msec);
    long long total = (static_cast<long long>(hour) + Hours) * 3600 +
                      (static_cast<long long>(min) + Minutes) * 60 + sec + Seconds;
    total %= SecsPerDay;
    if (total < 0)
        total += SecsPerDay;
    return EncodeTime(int(total / 3600), int(total / 60 % 60), int(total % 60), msec);
}

void AmountBetweenTimes(TDateTime Time1, TDateTime Time2, std::uint16_t &Hours,
                        std::uint16_t &Minutes, std::uint16_t &Seconds) {
    const int difference = std::abs(SecondsOfDay(Time1) - SecondsOfDay(Time2));
    Hours = std::uint16_t(difference / 3600);
    Minutes = std::uint16_t(difference / 60 % 60);
    Seconds = std::uint16_t(difference % 60);
}

void DateDifference(TDateTime Date1, TDateTime Date2, int &Days, int &Months, int &Years) {
    TDateTime from = DateOf(Date1), to = DateOf(Date2);
    if (double(from) > double(to))
        std::swap(from, to);
    int y1, m1, d1, y2, m2, d2;
    DecodeDate(from, y1, m1, d1);
    DecodeDate(to, y2, m2, d2);
    int months = (y2 - y1) * 12 + (m2 - m1);
    // Step back a month when the later day has not reached the earlier day (clamped to the
    // month's length, so Jan 31 to Feb 28 is one whole month).
    if (d2 < std::min(d1, int(DaysInAMonth(y2, m2))))
        --months;
    Years = months / 12;
    Months = months % 12;
    Days = int(double(to) - double(ChangeDate(from, 0, months, 0)));
}

int DateDifferenceDays(TDateTime Date1, TDateTime Date2) {
    return int(std::abs(double(DateOf(Date2)) - double(DateOf(Date1))));
}

int CalculateAge(TDateTime BirthDate) {
    return CalculateAge(BirthDate, Date());
}

int CalculateAge(TDateTime BirthDate, TDateTime Today) {
    if (double(BirthDate) == 0.0)
        return 0;
    int birthYear, birthMonth, birthDay, year, month, day;
    DecodeDate(BirthDate, birthYear, birthMonth, birthDay);
    DecodeDate(Today, year, month, day);
    int age = year - birthYear;
    if (month < birthMonth || (month == birthMonth && day < birthDay))
        --age;
    return age;
}

void DrawTextRightJusitified(QPainter &Canvas, const QString &Text, const QRect &Rect) {
    Canvas.drawText(Rect, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, Text);
}

void DrawTextCenterJustified(QPainter &Canvas, const QString &Text, const QRect &Rect) {
    Canvas.drawText(Rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, Text);
}

void SizeHeaderColumns(QHeaderView *Header, const int ClientWidth, const std::vector<int> &Cols,
                       const std::vector<int> &Sizes) {
    if (Cols.size() != Sizes.size())
        throw Exception(QStringLiteral(
            "uFuncLDB:SizeDBGridColumns: Column count and Size count are not equal!"));
    if (!Header || Cols.empty())
        return;
    int spare = ClientWidth;
    for (int section = 0; section < Header->count(); ++section) {
        if (Header->isSectionHidden(section))
            continue;
        // One pixel per column for its grid line.
        spare -= 1;
        if (std::find(Cols.begin(), Cols.end(), section) == Cols.end())
            spare -= Header->sectionSize(section);
    }
    for (int size : Sizes)
        spare -= size;
    if (spare < 1)
        return;
    const int count = int(Cols.size());
    const int share = spare / count;
    for (int i = 0; i < count; ++i)
        Header->resizeSection(Cols[size_t(i)],
                              Sizes[size_t(i)] + share + (i == 0 ? spare % count : 0));
}

void SizeDrawGridColumns(QTableView *Grid, const std::vector<int> &Cols,
                         const std::vector<int> &Sizes) {
    SizeHeaderColumns(Grid ? Grid->horizontalHeader() : nullptr,
                      Grid ? Grid->viewport()->width() : 0, Cols, Sizes);
}

void DrawGridRightClickSelect(QTableView *Grid, Qt::MouseButton Button, Qt::KeyboardModifiers, int,
                              int Y) {
    if (!Grid || !Grid->model() || Button != Qt::RightButton)
        return;
    const int row = Grid->rowAt(Y);
    const QModelIndex current = Grid->currentIndex();
    if (row < 0 || (current.isValid() && current.row() == row))
        return;
    Grid->setCurrentIndex(Grid->model()->index(row, current.isValid() ? current.column() : 0));
}

void SetControlColor(TControl *Control, TColor Color, TColor FontColor, TColor &OldColor,
                     TColor &OldFontColor) {
    if (!Control)
        return;
    QWidget *widget = Control->Widget();
    const QPalette::ColorRole role = widget->foregroundRole();
    OldColor = Control->Color();
    OldFontColor = widget->palette().isBrushSet(QPalette::Active, role)
                       ? QColorToColor(widget->palette().color(role))
                       : clWindowText;
    // The control's colour resets the palette; the font colour goes on top of it.
    Control->SetColor(Color);
    QPalette palette = widget->palette();
    const QColor text = ColorToQColor(FontColor, palette);
    for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(r, text);
    widget->setPalette(palette);
}

QString ShortenPathName(const QString &Path, int MaxWidth, const QFont &Font) {
    const QFontMetrics metrics(Font);
    return metrics.elidedText(Path, Qt::ElideMiddle, std::max(0, MaxWidth - 10)).left(260);
}

bool GetScreenInformation(int &Width, int &Height, int &ColorDepth) {
    Width = Height = ColorDepth = 0;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    Width = screen->geometry().width();
    Height = screen->geometry().height();
    ColorDepth = screen->depth();
    return true;
}

bool ReadIniFile(const QString &FileName, const QString &Section, const QString &Ident,
                 const QString &Default, QString &Value) {
    if (!QFileInfo(FileName).isFile())
        Warn(QStringLiteral("Could not find file %1!").arg(FileName));
    Value = IniValue(FileName, Section, Ident, Default);
    return true;
}

void CopyFile(const QString &Source, const QString &Dest) {
    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(Source, source.errorString()),
            source.exists() ? EACCES : ENOENT);
    const QByteArray data = source.readAll();
    if (source.error() != QFileDevice::NoError)
        throw EInOutError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(Source, source.errorString()), EIO);
    static const QByteArray magic("SZDD\x88\xF0\x27\x33", 8);
    const QByteArray contents = data.startsWith(magic) ? ExpandSZDD(data) : data;

    // Written aside and put in place whole, so a failed copy leaves Dest as it was.
    QSaveFile dest(Dest);
    if (!dest.open(QIODevice::WriteOnly))
        throw EInOutError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(Dest, dest.errorString()), EACCES);
    if (dest.write(contents) != contents.size() || !dest.commit())
        LZCopyError();
}

bool DeleteAllFilesInDir(const QString &Dir) {
    const QDir dir(Dir);
    const QStringList files =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &file : files)
        if (!QFile::remove(dir.filePath(file)))
            return false;
    return true;
}

bool IsAppAlreadyRunning(const QString &Name, int &Handle) {
    bool held = false;
    Handle = AcquireInstanceMarker(Name, held);
    return held;
}

void ReleaseAppAlreadyRunning(int Handle) {
    ReleaseInstanceMarker(Handle);
}

void ShowExistingInstance() {
    throw ENotSupportedException(
        QStringLiteral("Bringing the running instance forward is not supported on this system"));
}

bool IsThereADefaultPrinter() {
    // Reports print to the installed report printer, so its default is the one that counts.
    if (const TRptPrinter *Printer = ReportPrinter())
        return Printer->DefaultPrinterIndex() >= 0;
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

int GetSystemResources(int) {
    return -1;
}

QString SearchReplaceInString(const QString &Search, const QString &Replace, const QString &Str) {
    if (Search.isEmpty() || Replace.isEmpty())
        return Str;
    QString result = Str;
    result.replace(Search.at(0), Replace.at(0));
    return result;
}

Currency ReadCurrency(const QString &Text) {
    Currency value;
    if (TryStrToCurr(Text, value))
        return value;
    QString text = Text;
    bool negative = false;
    if (text.contains(QLatin1Char('-'))) {
        negative = true;
        text.remove(QLatin1Char('-'));
    } else if (text.contains(QLatin1Char('(')) && text.contains(QLatin1Char(')'))) {
        negative = true;
        text.remove(QLatin1Char('('));
        text.remove(QLatin1Char(')'));
    }
    text.remove(QLatin1Char('$'));
    value = StrToCurr(text);
    return negative ? -value : value;
}

QString BoolToStr(bool B) {
    return B ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace ufunclib
