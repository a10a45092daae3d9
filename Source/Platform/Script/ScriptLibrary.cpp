// The standard library: the language's own routines and classes, bound on the class library's
// strings, formats, dates, string lists and streams.

#include "Script/ScriptCompiler.h"
#include "Script/ScriptRuntime.h"
#include "Script/ScriptRuntimePrivate.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QDate>
#include <QThread>

#include <cmath>

namespace Script {

namespace {

// The script object behind the string list class. The list is a member, so it lives exactly as
// long as the object.
class TScriptStringList : public TScriptObject {
public:
    TStringList List;
};

// One wrapper serves memory, string and file streams. It owns the stream, and only the script
// class tells which kind is inside.
class TScriptStream : public TScriptObject {
public:
    explicit TScriptStream(std::unique_ptr<TStream> stream)
        : Stream(std::move(stream)) {}
    std::unique_ptr<TStream> Stream;
};

using C = TScriptCall;

// Returns a reference into the script object, so a change made through it is a change to the
// script's own list.
TStringList &ListOf(C &c) {
    auto *l = c.SelfAs<TScriptStringList>();
    return l->List;
}

TStream &StreamOf(C &c) {
    return *c.SelfAs<TScriptStream>()->Stream;
}

// Has to run before the file is touched; the LoadFromFile, SaveToFile and TFileStream.Create rows
// call it first.
void CheckFileAccess(C &c) {
    if (!c.Runtime.FileAccess())
        c.Runtime.Raise(QStringLiteral("File access is not allowed in this script"));
}

// Accepts 0 to count - 1. The test is made in 64 bits before narrowing, since 4294967296 cut to an
// int would pass as 0.
int CheckedIndex(C &c, int count, qint64 index) {
    if (index < 0 || index >= count)
        c.Runtime.Raise(QStringLiteral("List index out of bounds (%1)").arg(index));
    return int(index);
}

// Round half to even, as the processor rounds by default.
qint64 RoundToInt(C &c, double x) {
    // nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(x);
    // 9.2e18 lies just below the qint64 limit of about 9.223e18, so the conversion that follows
    // stays defined. NaN and infinity fail the first test.
    if (!std::isfinite(r) || std::fabs(r) >= 9.2e18)
        c.Runtime.Raise(QStringLiteral("Invalid floating point operation"));
    return qint64(r);
}

// Index counts from 1. A smaller index is moved up to 1 without shortening count, so "abcdef" from
// -2 with count 3 gives "abc".
QString CopyOf(const QString &s, qint64 index, qint64 count) {
    if (index < 1)
        index = 1;
    if (index > s.size() || count <= 0)
        return {};
    // Capping count at the length keeps the conversion in range; mid() cuts what still reaches
    // past the end.
    return s.mid(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size())));
}

// -- Format: %[index:][-][width][.precision]type with d u x e f g n m s
QString FormatText(C &c, const QString &fmt, const TScriptCells *cells) {
    // Whatever is wrong, the message shows the whole format string. The code after a call to bad()
    // counts on Raise not returning.
    const auto bad = [&]() -> QString {
        c.Runtime.Raise(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
    };
    // Without an array the count is 0: plain text still comes through, while the first specifier
    // that needs an argument raises.
    const size_t count = cells ? cells->Items.size() : 0;
    // The argument the next specifier takes. An index sets it and later specifiers go on from
    // there: "%1:s %s" with a, b, c gives "b c".
    size_t next = 0;
    QString out;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar ch = fmt.at(i);
        if (ch != '%') {
            out += ch;
            continue;
        }
        // A single percent sign at the very end has no type and is refused.
        if (++i >= fmt.size())
            bad();
        if (fmt.at(i) == '%') {
            out += '%';
            continue;
        }
        // Reads digits, or takes the value from the argument list for a star, which uses that
        // argument up: "%.*f" with 3 and 1.5 formats 1.5 with precision 3. Returns false when
        // neither is there.
        auto number = [&](qint64 &into) {
            if (i < fmt.size() && fmt.at(i) == '*') {
                if (next >= count || !cells->Types[next]->IsInteger())
                    bad();
                into = cells->Items[next++].I;
                ++i;
                return true;
            }
            bool any = false;
            into = 0;
            while (i < fmt.size() && fmt.at(i).isDigit()) {
                // The cap keeps a long row of digits from overflowing and limits the padding that
                // digits can ask for.
                into = std::min<qint64>(into * 10 + fmt.at(i).digitValue(), 100000);
                ++i;
                any = true;
            }
            return any;
        };
        qint64 n = -1;
        // Digits here may be an index or a width, and only a colon behind them tells. In "%5d"
        // there is none, so the position goes back and the 5 is read again as the width.
        const qsizetype start = i;
        if (number(n) && i < fmt.size() && fmt.at(i) == ':') {
            // Indexes count from 0. One past the last argument is caught by the test before the
            // type is read.
            next = size_t(n);
            ++i;
        } else {
            i = start;
        }
        bool left = false;
        if (i < fmt.size() && fmt.at(i) == '-') {
            left = true;
            ++i;
        }
        qint64 width = -1, precision = -1;
        // number() writes 0 even when it finds nothing, so the mark for "not given" has to be
        // restored.
        if (!number(width))
            width = -1;
        if (i < fmt.size() && fmt.at(i) == '.') {
            ++i;
            // A dot without digits means precision 0, which differs from no dot at all, where each
            // type takes its default.
            if (!number(precision))
                precision = 0;
        }
        // Both the type letter and an argument for it must exist before either is read.
        if (i >= fmt.size() || next >= count)
            bad();
        const QChar type = fmt.at(i).toLower();
        const TScriptValue &v = cells->Items[next];
        const TScriptType *t = cells->Types[next];
        ++next;
        QString text;
        if (type == 'd' || type == 'u' || type == 'x') {
            if (!t->IsInteger())
                bad();
            qint64 x = v.I;
            const bool negative = type == 'd' && x < 0;
            // A negative value is cut to 32 bits, so -1 prints as 4294967295.
            if (type == 'u' && x < 0)
                x = qint64(quint32(x));
            // Hex shows all 64 bits, so -1 gives sixteen F digits. Negating in unsigned arithmetic
            // gives the magnitude even of the lowest qint64, which has no positive counterpart.
            text = type == 'x' ? QString::number(quint64(x), 16).toUpper()
                                : QString::number(negative ? 0 - quint64(x) : quint64(x));
            // For integers precision is the least number of digits. The sign is added afterwards,
            // so "%.4d" with -7 gives "-0007".
            if (precision > text.size())
                text = QString(qsizetype(precision - text.size()), '0') + text;
            if (negative)
                text.prepend('-');
        } else if (type == 'e' || type == 'f' || type == 'g' || type == 'n' || type == 'm') {
            if (!t->IsReal() && !t->IsInteger())
                bad();
            const double x = t->IsReal() ? v.D : double(v.I);
            switch (type.unicode()) {
            case 'e':
                // For e and g the given precision sets the significant digits, 15 by default. For
                // f, n and m those stay at 15 and the given number sets the decimals.
                text = FloatToStrF(x, TFloatFormat::ffExponent, precision < 0 ? 15 : int(precision), 3);
                break;
            case 'f':
                text = FloatToStrF(x, TFloatFormat::ffFixed, 15, precision < 0 ? 2 : int(precision));
                break;
            case 'g':
                text = FloatToStrF(x, TFloatFormat::ffGeneral, precision < 0 ? 15 : int(precision), 3);
                break;
            case 'n':
                text = FloatToStrF(x, TFloatFormat::ffNumber, 15, precision < 0 ? 2 : int(precision));
                break;
            default:
                text = FloatToStrF(x, TFloatFormat::ffCurrency, 15,
                                    precision < 0 ? FormatSettings().CurrencyDecimals : int(precision));
            }
        } else if (type == 's') {
            if (!t->IsStringLike())
                bad();
            text = v.S;
            // For strings precision is a maximum length: "%.2s" with "abc" gives "ab".
            if (precision >= 0 && precision < text.size())
                text.truncate(qsizetype(precision));
        } else {
            bad();
        }
        // Width only pads and never cuts: "abc" at width 5 gets two blanks in front, or behind
        // with the minus flag.
        if (width > text.size()) {
            const QString pad(qsizetype(width - text.size()), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
        // Tested after each specifier, so repeated wide fields cannot build up without limit.
        // Plain characters add no more than the format's own length.
        if (out.size() > ScriptMaxStringLength)
            c.Runtime.Raise(QStringLiteral("Out of memory"));
    }
    return out;
}

// Blanks and control characters go, as the class library trims.
QString TrimText(const QString &s, bool left, bool right) {
    // Both loops test a against b, so the ends cannot cross and a string of blanks gives an empty
    // result.
    qsizetype a = 0, b = s.size();
    while (left && a < b && s.at(a).unicode() <= ' ')
        ++a;
    while (right && b > a && s.at(b - 1).unicode() <= ' ')
        --b;
    return s.mid(a, b - a);
}

QString ReplaceAll(const QString &text, const QString &from, const QString &to,
                   Qt::CaseSensitivity cs) {
    // An empty pattern would match at every position and insert the new text between all
    // characters, so the text is returned unchanged.
    if (from.isEmpty())
        return text;
    QString r = text;
    return r.replace(from, to, cs);
}

// Drops the time of day; callers that must keep it put it back through WithDate.
QDate DateOfValue(double v) {
    return DateTimeToQDate(TDateTime(v));
}

// Joins the day number of d with the time of v. For 45321.75 the .75 survives, so IncMonth and
// IncYear change the date but not the hour.
double WithDate(double v, const QDate &d) {
    return double(QDateToDateTime(d)) + (v - std::floor(v));
}

// Fn is a plain pointer, so a row's lambda can capture nothing; arguments, result and run time all
// come through the call object.
struct TFunction {
    const char *Name;
    void (*Fn)(C &);
};

// Arguments count from 0 in declaration order. A row serves all overloads of its name, so where
// they differ the body looks at the argument count or the result type.
const TFunction ScriptFunctions[] = {
    {"IntToStr", [](C &c) { c.ReturnStr(QString::number(c.Int(0))); }},
    {"IntToHex",
     [](C &c) {
         // The value is taken as unsigned 64 bits, so a negative one fills all sixteen digits.
         QString s = QString::number(quint64(c.Int(0)), 16).toUpper();
         // Pads with zeros up to the wanted digits, at most 64 in total: 255 with 4 digits gives
         // "00FF". A number that is already longer is left whole.
         if (c.Int(1) > s.size())
             s = QString(qsizetype(std::min<qint64>(c.Int(1), 64) - s.size()), '0') + s;
         c.ReturnStr(s);
     }},
    {"StrToInt", [](C &c) { c.ReturnInt(StrToInt(c.Str(0))); }},
    {"StrToIntDef", [](C &c) { c.ReturnInt(StrToIntDef(c.Str(0), int(c.Int(1)))); }},
    {"StrToInt64", [](C &c) { c.ReturnInt(StrToInt64(c.Str(0))); }},
    {"StrToInt64Def", [](C &c) { c.ReturnInt(StrToInt64Def(c.Str(0), c.Int(1))); }},
    {"TryStrToInt",
     [](C &c) {
         int v = 0;
         const bool ok = TryStrToInt(c.Str(0), v);
         // On failure the script's variable becomes 0 instead of keeping its earlier value.
         c.Var(1).I = ok ? v : 0;
         c.ReturnBool(ok);
     }},
    {"FloatToStr", [](C &c) { c.ReturnStr(FloatToStr(c.Real(0))); }},
    {"StrToFloat", [](C &c) { c.ReturnReal(StrToFloat(c.Str(0))); }},
    {"StrToFloatDef", [](C &c) { c.ReturnReal(StrToFloatDef(c.Str(0), c.Real(1))); }},
    {"TryStrToFloat",
     [](C &c) {
         double v = 0;
         const bool ok = TryStrToFloat(c.Str(0), v);
         c.Var(1).D = ok ? v : 0;
         c.ReturnBool(ok);
     }},
    {"FormatFloat", [](C &c) { c.ReturnStr(FormatFloat(c.Str(0), c.Real(1))); }},
    {"Format", [](C &c) { c.ReturnStr(FormatText(c, c.Str(0), c.Cells(1))); }},
    {"Copy",
     [](C &c) {
         // Without a third argument the whole length is passed as count, and CopyOf cuts it at the
         // end.
         c.ReturnStr(CopyOf(c.Str(0), c.Int(1), c.Count() > 2 ? c.Int(2) : c.Str(0).size()));
     }},
    {"Pos",
     [](C &c) {
         // indexOf gives -1 for no match, so adding 1 yields both the 1-based position and 0 for
         // "not found". An empty pattern would match at once and give 1, hence its own case.
         c.ReturnInt(c.Str(0).isEmpty() ? 0 : c.Str(1).indexOf(c.Str(0)) + 1);
     }},
    {"PosEx",
     [](C &c) {
         // The offset and the result both count from 1: "a" in "banana" from offset 3 gives 4. An
         // offset outside the string gives 0.
         const qint64 offset = c.Int(2);
         if (c.Str(0).isEmpty() || offset < 1 || offset > c.Str(1).size())
             return c.ReturnInt(0);
         c.ReturnInt(c.Str(1).indexOf(c.Str(0), qsizetype(offset - 1)) + 1);
     }},
    {"Delete",
     [](C &c) {
         // Works directly on the caller's variable. Unlike Copy, an index below 1 is not moved up:
         // the string stays as it is.
         QString &s = c.Var(0).S;
         const qint64 index = c.Int(1), count = c.Int(2);
         if (index >= 1 && index <= s.size() && count > 0)
             s.remove(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size())));
     }},
    {"Insert",
     [](C &c) {
         // The text to insert comes first and the variable to change second, so the target is
         // argument 1.
         QString &s = c.Var(1).S;
         if (qint64(s.size()) + c.Str(0).size() > ScriptMaxStringLength)
             c.Runtime.Raise(QStringLiteral("Out of memory"));
         // Positions out of range are moved to the nearest end: 0 inserts at the front, and one
         // beyond the length appends.
         const qint64 index = std::clamp<qint64>(c.Int(2), 1, s.size() + 1);
         s.insert(qsizetype(index - 1), c.Str(0));
     }},
    {"UpperCase", [](C &c) { c.ReturnStr(c.Str(0).toUpper()); }},
    {"LowerCase", [](C &c) { c.ReturnStr(c.Str(0).toLower()); }},
    {"AnsiUpperCase", [](C &c) { c.ReturnStr(c.Str(0).toUpper()); }},
    {"AnsiLowerCase", [](C &c) { c.ReturnStr(c.Str(0).toLower()); }},
    {"Trim", [](C &c) { c.ReturnStr(TrimText(c.Str(0), true, true)); }},
    {"TrimLeft", [](C &c) { c.ReturnStr(TrimText(c.Str(0), true, false)); }},
    {"TrimRight", [](C &c) { c.ReturnStr(TrimText(c.Str(0), false, true)); }},
    {"QuotedStr", [](C &c) { c.ReturnStr('\'' + QString(c.Str(0)).replace('\'', QStringLiteral("''")) + '\''); }},
    {"StringOfChar",
     [](C &c) {
         // The limit is tested before anything is allocated; zero or a negative count gives an
         // empty string.
         const qint64 n = c.Int(1);
         if (n > ScriptMaxStringLength)
             c.Runtime.Raise(QStringLiteral("Out of memory"));
         c.ReturnStr(n > 0 ? QString(qsizetype(n), c.Char(0)) : QString());
     }},
    {"CompareText",
     [](C &c) { c.ReturnInt(QString::compare(c.Str(0), c.Str(1), Qt::CaseInsensitive)); }},
    {"AnsiCompareText",
     [](C &c) { c.ReturnInt(QString::compare(c.Str(0), c.Str(1), Qt::CaseInsensitive)); }},
    {"CompareStr", [](C &c) { c.ReturnInt(QString::compare(c.Str(0), c.Str(1))); }},
    {"SameText",
     [](C &c) { c.ReturnBool(QString::compare(c.Str(0), c.Str(1), Qt::CaseInsensitive) == 0); }},
    {"AnsiSameText",
     [](C &c) { c.ReturnBool(QString::compare(c.Str(0), c.Str(1), Qt::CaseInsensitive) == 0); }},
    {"LastDelimiter",
     [](C &c) {
         // Looks from the end for any one of the characters in the first argument: ".:" in "c:a.b"
         // gives 4, counted from 1. No match gives 0.
         const QString &s = c.Str(1);
         for (qsizetype i = s.size() - 1; i >= 0; --i)
             if (c.Str(0).contains(s.at(i)))
                 return c.ReturnInt(i + 1);
         c.ReturnInt(0);
     }},
    {"ExtractFileName",
     [](C &c) {
         const QString &s = c.Str(0);
         // Both slashes and the drive colon count as separators on every platform. With none of
         // them p is -1, and p + 1 takes the name from the start.
         const qsizetype p = std::max({s.lastIndexOf('\\'), s.lastIndexOf('/'), s.lastIndexOf(':')});
         c.ReturnStr(s.mid(p + 1));
     }},
    {"ExtractFilePath",
     [](C &c) {
         const QString &s = c.Str(0);
         // The separator stays with the path, so path and file name joined give the input again.
         const qsizetype p = std::max({s.lastIndexOf('\\'), s.lastIndexOf('/'), s.lastIndexOf(':')});
         c.ReturnStr(s.left(p + 1));
     }},
    {"ExtractFileExt",
     [](C &c) {
         const QString &s = c.Str(0);
         const qsizetype dot = s.lastIndexOf('.');
         // A dot counts only behind the last separator, so "a.b/c" has no extension.
         const qsizetype p = std::max({s.lastIndexOf('\\'), s.lastIndexOf('/'), s.lastIndexOf(':')});
         c.ReturnStr(dot > p ? s.mid(dot) : QString());
     }},
    {"ChangeFileExt",
     [](C &c) {
         const QString &s = c.Str(0);
         const qsizetype dot = s.lastIndexOf('.');
         const qsizetype p = std::max({s.lastIndexOf('\\'), s.lastIndexOf('/'), s.lastIndexOf(':')});
         // The new extension is appended as given, so it must bring its own dot.
         c.ReturnStr((dot > p ? s.left(dot) : s) + c.Str(1));
     }},
    {"BoolToStr",
     [](C &c) {
         // The second argument chooses words over numbers; as a number, true is -1.
         c.ReturnStr(c.Bool(1) ? (c.Bool(0) ? QStringLiteral("True") : QStringLiteral("False"))
                               : (c.Bool(0) ? QStringLiteral("-1") : QStringLiteral("0")));
     }},
    {"Round", [](C &c) { c.ReturnInt(RoundToInt(c, c.Real(0))); }},
    {"Trunc",
     [](C &c) {
         const double x = std::trunc(c.Real(0));
         // The same range limit as in RoundToInt, needed for the same conversion.
         if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
             c.Runtime.Raise(QStringLiteral("Invalid floating point operation"));
         c.ReturnInt(qint64(x));
     }},
    {"Sqrt",
     [](C &c) {
         // std::sqrt would quietly give NaN for a negative number, so it is refused first.
         if (c.Real(0) < 0)
             c.Runtime.Raise(QStringLiteral("Invalid floating point operation"));
         c.ReturnReal(std::sqrt(c.Real(0)));
     }},
    {"Abs",
     [](C &c) {
         // The result type of the overload being called tells which argument field holds the
         // value; Max and Min decide the same way.
         if (c.Routine->ResultType->IsReal())
             return c.ReturnReal(std::fabs(c.Real(0)));
         // Works in 32 bits and negates as unsigned, so the lowest value, -2147483648, comes back
         // unchanged instead of overflowing.
         c.ReturnInt(qint32(c.Int(0) < 0 ? 0 - quint32(c.Int(0)) : quint32(c.Int(0))));
     }},
    {"Max",
     [](C &c) {
         if (c.Routine->ResultType->IsReal())
             return c.ReturnReal(std::max(c.Real(0), c.Real(1)));
         c.ReturnInt(std::max(c.Int(0), c.Int(1)));
     }},
    {"Min",
     [](C &c) {
         if (c.Routine->ResultType->IsReal())
             return c.ReturnReal(std::min(c.Real(0), c.Real(1)));
         c.ReturnInt(std::min(c.Int(0), c.Int(1)));
     }},
    {"Frac", [](C &c) { c.ReturnReal(c.Real(0) - std::trunc(c.Real(0))); }},
    {"Int", [](C &c) { c.ReturnReal(std::trunc(c.Real(0))); }},
    {"Power",
     [](C &c) {
         const double r = std::pow(c.Real(0), c.Real(1));
         // One test covers a negative base with a fractional exponent, which gives NaN, zero to a
         // negative power, and plain overflow.
         if (!std::isfinite(r))
             c.Runtime.Raise(QStringLiteral("Invalid floating point operation"));
         c.ReturnReal(r);
     }},
    {"Ln",
     [](C &c) {
         // The logarithm of 0 is minus infinity and that of a negative number NaN, so both are
         // refused beforehand.
         if (c.Real(0) <= 0)
             c.Runtime.Raise(QStringLiteral("Invalid floating point operation"));
         c.ReturnReal(std::log(c.Real(0)));
     }},
    {"Exp",
     [](C &c) {
         const double r = std::exp(c.Real(0));
         // Reached for arguments above roughly 709.78, where the result no longer fits a double.
         if (!std::isfinite(r))
             c.Runtime.Raise(QStringLiteral("Floating point overflow"));
         c.ReturnReal(r);
     }},
    {"Now", [](C &c) { c.ReturnReal(double(Now())); }},
    {"Date", [](C &c) { c.ReturnReal(double(Date())); }},
    {"Time", [](C &c) { c.ReturnReal(double(Time())); }},
    {"FormatDateTime", [](C &c) { c.ReturnStr(FormatDateTime(c.Str(0), TDateTime(c.Real(1)))); }},
    {"DateToStr", [](C &c) { c.ReturnStr(DateToStr(TDateTime(c.Real(0)))); }},
    {"TimeToStr", [](C &c) { c.ReturnStr(TimeToStr(TDateTime(c.Real(0)))); }},
    {"DateTimeToStr", [](C &c) { c.ReturnStr(DateTimeToStr(TDateTime(c.Real(0)))); }},
    {"StrToDate", [](C &c) { c.ReturnReal(double(StrToDate(c.Str(0)))); }},
    {"StrToDateTime", [](C &c) { c.ReturnReal(double(StrToDateTime(c.Str(0)))); }},
    {"EncodeDate",
     [](C &c) { c.ReturnReal(double(EncodeDate(int(c.Int(0)), int(c.Int(1)), int(c.Int(2))))); }},
    {"DecodeDate",
     [](C &c) {
         // DecodeDate fills ints, while script variables keep their integers in the wider I, so
         // the parts pass through locals.
         int y = 0, m = 0, d = 0;
         DecodeDate(TDateTime(c.Real(0)), y, m, d);
         c.Var(1).I = y;
         c.Var(2).I = m;
         c.Var(3).I = d;
     }},
    {"DayOfWeek", [](C &c) { c.ReturnInt(DayOfWeek(TDateTime(c.Real(0)))); }},
    {"IncDay", [](C &c) { c.ReturnReal(c.Real(0) + double(c.Int(1))); }},
    {"IncMonth",
     [](C &c) { c.ReturnReal(WithDate(c.Real(0), DateOfValue(c.Real(0)).addMonths(int(c.Int(1))))); }},
    {"IncYear",
     [](C &c) { c.ReturnReal(WithDate(c.Real(0), DateOfValue(c.Real(0)).addYears(int(c.Int(1))))); }},
    {"IncHour", [](C &c) { c.ReturnReal(c.Real(0) + double(c.Int(1)) / 24.0); }},
    {"IncMinute", [](C &c) { c.ReturnReal(c.Real(0) + double(c.Int(1)) / 1440.0); }},
    {"DaysBetween",
     [](C &c) {
         // Half a millisecond is added before truncating, so a difference such as 0.9999999999,
         // short of a day only by rounding, counts as 1.
         c.ReturnInt(qint64(std::trunc(std::fabs(c.Real(0) - c.Real(1)) + 0.5 / 86400000.0)));
     }},
    {"YearOf", [](C &c) { c.ReturnInt(DateOfValue(c.Real(0)).year()); }},
    {"MonthOf", [](C &c) { c.ReturnInt(DateOfValue(c.Real(0)).month()); }},
    {"DayOf", [](C &c) { c.ReturnInt(DateOfValue(c.Real(0)).day()); }},
    {"Sleep",
     [](C &c) { QThread::msleep(quint32(std::min<qint64>(c.Int(0), 60000))); }},
    {"LeftStr", [](C &c) { c.ReturnStr(c.Int(1) > 0 ? c.Str(0).left(qsizetype(c.Int(1))) : QString()); }},
    {"RightStr",
     [](C &c) { c.ReturnStr(c.Int(1) > 0 ? c.Str(0).right(qsizetype(c.Int(1))) : QString()); }},
    {"MidStr", [](C &c) { c.ReturnStr(CopyOf(c.Str(0), c.Int(1), c.Int(2))); }},
    {"ReplaceStr",
     [](C &c) { c.ReturnStr(ReplaceAll(c.Str(0), c.Str(1), c.Str(2), Qt::CaseSensitive)); }},
    {"ReplaceText",
     [](C &c) { c.ReturnStr(ReplaceAll(c.Str(0), c.Str(1), c.Str(2), Qt::CaseInsensitive)); }},
    {"ContainsStr", [](C &c) { c.ReturnBool(c.Str(0).contains(c.Str(1))); }},
    {"ContainsText",
     [](C &c) { c.ReturnBool(c.Str(0).contains(c.Str(1), Qt::CaseInsensitive)); }},
    {"StartsStr", [](C &c) { c.ReturnBool(c.Str(1).startsWith(c.Str(0))); }},
    {"StartsText",
     [](C &c) { c.ReturnBool(c.Str(1).startsWith(c.Str(0), Qt::CaseInsensitive)); }},
    {"EndsStr", [](C &c) { c.ReturnBool(c.Str(1).endsWith(c.Str(0))); }},
    {"EndsText", [](C &c) { c.ReturnBool(c.Str(1).endsWith(c.Str(0), Qt::CaseInsensitive)); }},
    {"DupeString",
     [](C &c) {
         if (c.Int(1) * c.Str(0).size() > ScriptMaxStringLength)
             c.Runtime.Raise(QStringLiteral("Out of memory"));
         c.ReturnStr(c.Int(1) > 0 ? c.Str(0).repeated(qsizetype(c.Int(1))) : QString());
     }},
    {"ReverseString",
     [](C &c) {
         // Reversing a copy leaves the argument as it was.
         QString s = c.Str(0);
         std::reverse(s.begin(), s.end());
         c.ReturnStr(s);
     }},
};

// Class names the class that declares the method. TStrings rows reach their list through ListOf,
// and TStream rows work on whatever stream the wrapper holds.
struct TMethod {
    const char *Class;
    const char *Name;
    void (*Fn)(C &);
};

// The TMemoryStream and TStringStream rows cast the stream without a test. They rely on the
// factories and Create rows to pair each class name with the stream type of the same name.
const TMethod ScriptMethods[] = {
    {"TObject", "ClassName",
     [](C &c) { c.ReturnStr(c.Self->Class ? c.Self->Class->Name : QStringLiteral("TObject")); }},
    {"Exception", "Create",
     [](C &c) {
         auto e = std::make_unique<TScriptExceptionObject>();
         // The class comes from the type being constructed, not from this row's name, so it need
         // not be Exception itself.
         e->Class = c.ConstructType->Class;
         e->Message = c.Str(0);
         c.ReturnOwned(std::move(e));
     }},
    {"TStrings", "Add", [](C &c) { c.ReturnInt(ListOf(c).Add(c.Str(0))); }},
    {"TStrings", "AddStrings",
     [](C &c) {
         // A nil list adds nothing, whereas CopyFrom below raises for a nil source.
         if (auto *other = c.ObjectAs<TScriptStringList>(0))
             ListOf(c).AddStrings(other->List.ToStringList());
     }},
    {"TStrings", "Clear", [](C &c) { ListOf(c).Clear(); }},
    {"TStrings", "Delete",
     [](C &c) { ListOf(c).Delete(CheckedIndex(c, ListOf(c).Count(), c.Int(0))); }},
    {"TStrings", "IndexOf", [](C &c) { c.ReturnInt(ListOf(c).IndexOf(c.Str(0))); }},
    {"TStrings", "IndexOfName", [](C &c) { c.ReturnInt(ListOf(c).IndexOfName(c.Str(0))); }},
    {"TStrings", "Insert",
     [](C &c) {
         // One more than Count is allowed here, because inserting at index Count appends.
         ListOf(c).Insert(CheckedIndex(c, ListOf(c).Count() + 1, c.Int(0)), c.Str(1));
     }},
    {"TStrings", "LoadFromFile",
     [](C &c) {
         CheckFileAccess(c);
         ListOf(c).LoadFromFile(c.Str(0));
     }},
    {"TStrings", "SaveToFile",
     [](C &c) {
         CheckFileAccess(c);
         ListOf(c).SaveToFile(c.Str(0));
     }},
    {"TStringList", "Sort", [](C &c) { ListOf(c).Sort(); }},
    {"TStream", "CopyFrom",
     [](C &c) {
         auto *source = c.ObjectAs<TScriptStream>(0);
         // Tested before the source's stream is reached, so a nil argument becomes a script error.
         if (!source)
             c.Runtime.Raise(QStringLiteral("Access violation: the object is nil"));
         c.ReturnInt(StreamOf(c).CopyFrom(*source->Stream, c.Int(1)));
     }},
    {"TMemoryStream", "LoadFromFile",
     [](C &c) {
         CheckFileAccess(c);
         static_cast<TMemoryStream &>(StreamOf(c)).LoadFromFile(c.Str(0));
     }},
    {"TMemoryStream", "SaveToFile",
     [](C &c) {
         CheckFileAccess(c);
         static_cast<TMemoryStream &>(StreamOf(c)).SaveToFile(c.Str(0));
     }},
    {"TMemoryStream", "Clear", [](C &c) { static_cast<TMemoryStream &>(StreamOf(c)).Clear(); }},
    {"TFileStream", "Create",
     [](C &c) {
         // Checked before the stream is constructed, so a refused script never gets as far as
         // opening the file.
         CheckFileAccess(c);
         c.ReturnOwned(std::make_unique<TScriptStream>(
             std::make_unique<TFileStream>(c.Str(0), quint16(c.Int(1)))));
     }},
    {"TStringStream", "Create",
     [](C &c) {
         c.ReturnOwned(std::make_unique<TScriptStream>(std::make_unique<TStringStream>(c.Str(0))));
     }},
    {"TStringStream", "WriteString",
     [](C &c) { static_cast<TStringStream &>(StreamOf(c)).WriteString(c.Str(0)); }},
    {"TStringStream", "ReadString",
     [](C &c) { c.ReturnStr(static_cast<TStringStream &>(StreamOf(c)).ReadString(c.Int(0))); }},
};

// A null Write marks a property that can only be read.
struct TProperty {
    const char *Class;
    const char *Name;
    void (*Read)(C &);
    void (*Write)(C &);
};

// For a property with an index or name, that comes as argument 0 and the value to write as
// argument 1; without one, the value itself is argument 0.
const TProperty ScriptProperties[] = {
    {"Exception", "Message",
     [](C &c) { c.ReturnStr(c.SelfAs<TScriptExceptionObject>()->Message); },
     [](C &c) { c.SelfAs<TScriptExceptionObject>()->Message = c.Str(0); }},
    {"TStrings", "Count", [](C &c) { c.ReturnInt(ListOf(c).Count()); }, nullptr},
    {"TStrings", "Text", [](C &c) { c.ReturnStr(ListOf(c).Text()); },
     [](C &c) { ListOf(c).SetText(c.Str(0)); }},
    {"TStrings", "CommaText", [](C &c) { c.ReturnStr(ListOf(c).CommaText()); },
     [](C &c) { ListOf(c).SetCommaText(c.Str(0)); }},
    {"TStrings", "DelimitedText", [](C &c) { c.ReturnStr(ListOf(c).DelimitedText()); },
     [](C &c) { ListOf(c).SetDelimitedText(c.Str(0)); }},
    {"TStrings", "Delimiter", [](C &c) { c.ReturnStr(QString(ListOf(c).Delimiter())); },
     [](C &c) { ListOf(c).SetDelimiter(c.Char(0)); }},
    {"TStrings", "Strings",
     [](C &c) { c.ReturnStr(ListOf(c).Get(CheckedIndex(c, ListOf(c).Count(), c.Int(0)))); },
     [](C &c) { ListOf(c).Put(CheckedIndex(c, ListOf(c).Count(), c.Int(0)), c.Str(1)); }},
    {"TStrings", "Names",
     [](C &c) { c.ReturnStr(ListOf(c).Names(CheckedIndex(c, ListOf(c).Count(), c.Int(0)))); },
     nullptr},
    {"TStrings", "Values", [](C &c) { c.ReturnStr(ListOf(c).Values(c.Str(0))); },
     [](C &c) { ListOf(c).SetValues(c.Str(0), c.Str(1)); }},
    {"TStringList", "Sorted", [](C &c) { c.ReturnBool(ListOf(c).Sorted()); },
     [](C &c) { ListOf(c).SetSorted(c.Bool(0)); }},
    {"TStream", "Position", [](C &c) { c.ReturnInt(StreamOf(c).Position()); },
     [](C &c) { StreamOf(c).SetPosition(c.Int(0)); }},
    {"TStream", "Size", [](C &c) { c.ReturnInt(StreamOf(c).Size()); },
     [](C &c) {
         // A script sets the size freely, so negative sizes and those above the string limit are
         // refused before the stream is resized.
         if (c.Int(0) < 0 || c.Int(0) > ScriptMaxStringLength)
             c.Runtime.Raise(QStringLiteral("Out of memory"));
         StreamOf(c).SetSize(c.Int(0));
     }},
    {"TStringStream", "DataString",
     [](C &c) { c.ReturnStr(static_cast<TStringStream &>(StreamOf(c)).DataString()); }, nullptr},
};

} // namespace

// Connects the three tables and the factories to the declarations of this run time's host. A row
// does not declare anything: it only gives code to a name the host already knows.
void TScriptRuntime::BindStandardLibrary() {
    for (const TFunction &f : ScriptFunctions) {
        const TScriptSymbolEntry *s = FHost.System().Find(QString::fromLatin1(f.Name));
        // A function name the host does not declare, or declares as something other than a
        // routine, is passed over without an error.
        if (s && s->Kind == TScriptSymbolKind::Routine)
            BindRoutines(s->Routines, f.Fn);
    }
    for (const TMethod &m : ScriptMethods)
        BindMethod(QString::fromLatin1(m.Class), QString::fromLatin1(m.Name), m.Fn);
    // A missing writer is handed on as an empty routine, not as one wrapped around a null pointer.
    for (const TProperty &p : ScriptProperties)
        BindProperty(QString::fromLatin1(p.Class), QString::fromLatin1(p.Name), p.Read,
                     p.Write ? TScriptHostRoutine(p.Write) : TScriptHostRoutine());
    // Each call makes a new object that the caller owns. TFileStream has no factory, because its
    // stream needs a name and a mode that only its Create row receives.
    BindFactory(QStringLiteral("TStringList"), [] { return std::make_unique<TScriptStringList>(); });
    BindFactory(QStringLiteral("TMemoryStream"),
                [] { return std::make_unique<TScriptStream>(std::make_unique<TMemoryStream>()); });
    // Makes an empty string stream; the Create row above is the one that starts with text.
    BindFactory(QStringLiteral("TStringStream"), [] {
        return std::make_unique<TScriptStream>(std::make_unique<TStringStream>());
    });
    BindFactory(QStringLiteral("Exception"), [] {
        auto e = std::make_unique<TScriptExceptionObject>();
        return e;
    });
}

// Lets other code reach the list inside a script object. Null and objects of another kind both
// give null, and the pointer is good only while the object lives.
TStringList *ScriptStringList(TScriptObject *object) {
    auto *l = dynamic_cast<TScriptStringList *>(object);
    return l ? &l->List : nullptr;
}

// As ScriptStringList, for streams: the wrapper keeps ownership, so the caller must not delete the
// result.
TStream *ScriptStream(TScriptObject *object) {
    auto *s = dynamic_cast<TScriptStream *>(object);
    return s ? s->Stream.get() : nullptr;
}

// Lists the table rows, not what was bound: a function the host does not declare still appears.
// Functions come as plain names, members as "TStrings.Add", and overloads share a single name.
QStringList ScriptStandardRoutineNames() {
    QStringList names;
    for (const TFunction &f : ScriptFunctions)
        names << QString::fromLatin1(f.Name);
    for (const TMethod &m : ScriptMethods)
        names << QStringLiteral("%1.%2").arg(QLatin1String(m.Class), QLatin1String(m.Name));
    for (const TProperty &p : ScriptProperties)
        names << QStringLiteral("%1.%2").arg(QLatin1String(p.Class), QLatin1String(p.Name));
    return names;
}

} // namespace Script
