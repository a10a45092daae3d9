/*
 * Parses an edit mask into a list of positions and uses it to lay out stored text, recover stored
 * text from shown text, and check characters. The constructor does all the parsing; the other
 * methods only read its result, with one position standing for one shown character. FormatText and
 * TextOf work in opposite directions, and TextOf calls FormatText to put literals back. The free
 * functions build a mask for each call, taking the date and time separators from the default
 * settings.
 */
#include "RTL/MaskUtils.h"

#include <QStringList>

KV_DEFINE_EXCEPTION(EDBEditError)

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TEditMask::TEditMask(const QString &editMask, const TFormatSettings &settings) {
    const int n = int(editMask.size());
    TCharCase charCase = TCharCase::None;
    auto addLiteral = [&](QChar c) {
        TPosition p;
        p.Literal = c;
        FPositions.append(p);
    };
    auto addMask = [&](TCharClass cls, bool required) {
        TPosition p;
        p.Class = cls;
        p.Required = required;
        // The shift in force at this point is stored with the position: in ">LL<>L" the first two
        // letters get Upper and the third None.
        p.Case = charCase;
        FPositions.append(p);
    };
    int i = 0;
    for (; i < n; ++i) {
        const QChar c = editMask[i];
        // Tested outside the switch, so this break ends the loop with i on the semicolon. An
        // escaped semicolon does not end the mask, because the backslash case consumes the
        // character after it.
        if (c == QLatin1Char(';'))
            break;
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < n)
                addLiteral(editMask[++i]);
            break;
        case '!':
            FRightAligned = true;
            break;
        case '>':
            charCase = TCharCase::Upper;
            break;
        case '<':
            if (i + 1 < n && editMask[i + 1] == QLatin1Char('>')) {
                charCase = TCharCase::None;
                ++i;
            } else {
                charCase = TCharCase::Lower;
            }
            break;
        case '0':
            addMask(TCharClass::Digit, true);
            break;
        case '9':
            addMask(TCharClass::Digit, false);
            break;
        case '#':
            addMask(TCharClass::DigitOrSign, false);
            break;
        case 'L':
            addMask(TCharClass::Letter, true);
            break;
        case 'l':
            addMask(TCharClass::Letter, false);
            break;
        case 'A':
            addMask(TCharClass::LetterOrDigit, true);
            break;
        case 'a':
            addMask(TCharClass::LetterOrDigit, false);
            break;
        case 'C':
            addMask(TCharClass::Any, true);
            break;
        case 'c':
            addMask(TCharClass::Any, false);
            break;
        case '/':
            addLiteral(settings.DateSeparator);
            break;
        case ':':
            addLiteral(settings.TimeSeparator);
            break;
        case '_':
            addLiteral(QLatin1Char(' '));
            break;
        default:
            addLiteral(c);
            break;
        }
    }
    // The fields after the mask: save literals, then the blank character.
    const QStringList fields = editMask.mid(i + 1).split(QLatin1Char(';'));
    // Without a semicolon i equals n and the defaults stand: literals saved, '_' as the blank.
    if (i < n) {
        if (!fields.isEmpty() && fields[0].startsWith(QLatin1Char('0')))
            FSaveLiterals = false;
        if (fields.size() > 1 && !fields[1].isEmpty())
            FBlank = fields[1][0];
    }
}

QString TEditMask::FormatText(const QString &value, QChar blank) const {
    const int count = int(FPositions.size());
    const int length = int(value.size());
    QString out;
    if (!FRightAligned) {
        int j = 0;
        for (int k = 0; k < count; ++k) {
            const TPosition &p = FPositions[k];
            if (p.Class == TCharClass::Literal) {
                out += p.Literal;
                // A literal already in the stored text is stepped over, not shown twice: under
                // "000-0000" both "555-2013" and "5552013" show as "555-2013".
                if (FSaveLiterals && j < length && value[j] == p.Literal)
                    ++j;
            } else {
                out += j < length ? value[j++] : blank;
            }
        }
        // What the mask has no room for still shows.
        return out + value.mid(j);
    }
    // Right-aligned text is filled from the last position backwards, so a short value leaves its
    // blanks at the front. With "!\(999\) 000-0000;0;_" and a space as blank, "2013344" fills the
    // seven required digits and gives "(   ) 201-3344".
    int j = length - 1;
    for (int k = count - 1; k >= 0; --k) {
        const TPosition &p = FPositions[k];
        if (p.Class == TCharClass::Literal) {
            out.prepend(p.Literal);
            if (FSaveLiterals && j >= 0 && value[j] == p.Literal)
                --j;
        } else {
            out.prepend(j >= 0 ? value[j--] : blank);
        }
    }
    // Surplus characters go in front here. When the whole value was used j is -1, and left(0) adds
    // nothing.
    return value.left(j + 1) + out;
}

QString TEditMask::TextOf(const QString &editText) const {
    // With no positions the loop below would collect nothing and the text would be lost.
    if (FPositions.isEmpty())
        return editText;
    QString raw;
    for (int k = 0; k < FPositions.size(); ++k)
        if (FPositions[k].Class != TCharClass::Literal)
            raw += k < editText.size() ? editText[k] : FBlank;
    // Trimming has to come before blanks turn into spaces, or blanks could not be told from typed
    // spaces. Under "000-0000;0;_", "555-20__" gives "55520__" and then "55520", while the inner
    // blank of "5_5-2013" stays and becomes a space: "5 52013".
    if (FRightAligned) {
        int lead = 0;
        while (lead < raw.size() && raw[lead] == FBlank)
            ++lead;
        raw.remove(0, lead);
    } else {
        while (!raw.isEmpty() && raw.back() == FBlank)
            raw.chop(1);
    }
    raw.replace(FBlank, QLatin1Char(' '));
    // The trimmed text is laid out again, so with literals saved "555-20__" is stored as "555-20"
    // followed by two spaces.
    return FSaveLiterals ? FormatText(raw, QLatin1Char(' ')) : raw;
}

bool TEditMask::Accepts(int pos, QChar c, QChar *shifted) const {
    if (pos < 0 || pos >= FPositions.size())
        return false;
    const TPosition &p = FPositions[pos];
    // The case shift comes before the class test, so the character tested is the one handed back.
    QChar s = c;
    if (p.Case == TCharCase::Upper)
        s = c.toUpper();
    else if (p.Case == TCharCase::Lower)
        s = c.toLower();
    bool ok = false;
    switch (p.Class) {
    case TCharClass::Literal:
        ok = c == p.Literal;
        // A literal must match exactly and is returned without a case shift.
        s = c;
        break;
    case TCharClass::Digit:
        ok = IsAsciiDigit(s);
        break;
    case TCharClass::DigitOrSign:
        ok = IsAsciiDigit(s) || s == QLatin1Char('+') || s == QLatin1Char('-');
        break;
    case TCharClass::Letter:
        ok = s.isLetter();
        break;
    case TCharClass::LetterOrDigit:
        ok = s.isLetter() || IsAsciiDigit(s);
        break;
    case TCharClass::Any:
        ok = !s.isNull();
        break;
    }
    // shifted is left untouched when the character is refused.
    if (ok && shifted)
        *shifted = s;
    return ok;
}

int TEditMask::FirstInvalidPosition(const QString &editText) const {
    for (int k = 0; k < FPositions.size(); ++k) {
        const TPosition &p = FPositions[k];
        if (p.Class == TCharClass::Literal)
            continue;
        const QChar c = k < editText.size() ? editText[k] : FBlank;
        // A blank is empty; so is a space, except where any character may stand.
        const bool empty = c == FBlank || (c == QLatin1Char(' ') && p.Class != TCharClass::Any);
        // An empty position fails only if it is required; a filled one fails if its class refuses
        // the character. For 'C' a space counts as filled, but the mask's blank character still
        // counts as empty.
        if (empty ? p.Required : !Accepts(k, c))
            return k;
    }
    return -1;
}

QString FormatMaskText(const QString &editMask, const QString &value) {
    return MaskDoFormatText(editMask, value, QLatin1Char(' '));
}

QString MaskDoFormatText(const QString &editMask, const QString &value, QChar blank) {
    return TEditMask(editMask).FormatText(value, blank);
}

QString MaskEditTextToText(const QString &editMask, const QString &editText) {
    return TEditMask(editMask).TextOf(editText);
}

bool MaskGetMaskSave(const QString &editMask) {
    return TEditMask(editMask).SaveLiterals();
}

QChar MaskGetMaskBlank(const QString &editMask) {
    return TEditMask(editMask).Blank();
}

bool MaskIsValidText(const QString &editMask, const QString &value) {
    const TEditMask mask(editMask);
    // Formatting with the mask's own blank lets FirstInvalidPosition recognize unfilled positions
    // as empty.
    const QString shown = mask.FormatText(value, mask.Blank());
    // The length test catches values too long for the mask, since FormatText keeps the surplus:
    // "1234" under "000" shows four characters for three positions.
    return shown.size() == mask.Positions().size() && mask.FirstInvalidPosition(shown) < 0;
}

void MaskValidateEditText(const QString &editMask, const QString &editText) {
    // Position 0 is a valid failure result, so the test is >= 0; only -1 means the text is
    // complete.
    if (TEditMask(editMask).FirstInvalidPosition(editText) >= 0)
        throw EDBEditError(
            QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
}
