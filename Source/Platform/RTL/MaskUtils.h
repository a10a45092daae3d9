#pragma once

#include "RTL/KVRtlGlobal.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QString>
#include <QVector>

// The edit-mask language: "mask;save literals;blank", e.g. "!\(999\) 000-0000;0;_".
//   0 digit, 9 optional digit, # optional digit or sign, L letter, l optional letter,
//   A letter or digit, a optional, C any character, c optional;
//   "/" and ":" the settings' date and time separators, "_" a blank, "\" makes the next
//   character literal, any other character is a literal;
//   ">" shifts what follows to upper case, "<" to lower case, "<>" ends the shift;
//   "!" aligns a short text to the right (leading blanks are dropped instead of trailing ones).
// The second field "0" keeps the literals out of the stored text (any other value, or none,
// keeps them in); the third is the character shown for an empty position ("_" when absent).

KV_DECLARE_EXCEPTION(EDBEditError, Exception, KVRTL_EXPORT)

class KVRTL_EXPORT TEditMask {
public:
    enum class TCharCase { None, Upper, Lower };
    enum class TCharClass { Literal, Digit, DigitOrSign, Letter, LetterOrDigit, Any };

    // One position of the shown text.
    struct TPosition {
        TCharClass Class = TCharClass::Literal;
        bool Required = false;
        TCharCase Case = TCharCase::None;
        QChar Literal; // the character a literal position shows
    };

    explicit TEditMask(const QString &editMask, const TFormatSettings &settings = FormatSettings());

    bool IsEmpty() const { return FPositions.isEmpty(); }
    bool SaveLiterals() const { return FSaveLiterals; }
    QChar Blank() const { return FBlank; }
    bool RightAligned() const { return FRightAligned; }
    const QVector<TPosition> &Positions() const { return FPositions; }

    // The shown text of a stored text; empty positions show `blank`. A stored text with its
    // literals (SaveLiterals) keeps them where they match the mask.
    QString FormatText(const QString &value, QChar blank) const;
    // The text stored for a shown text: without literals, and without the blanks at the end
    // (at the start when right-aligned), inner blanks becoming spaces; with SaveLiterals, the
    // shown text again with spaces for blanks.
    QString TextOf(const QString &editText) const;
    // Whether `c` may stand at position `pos`, and as what (after the case shift).
    bool Accepts(int pos, QChar c, QChar *shifted = nullptr) const;
    // The first position of a shown text that is required but empty or holds a character
    // its position does not take; -1 when the text is complete.
    int FirstInvalidPosition(const QString &editText) const;

private:
    QVector<TPosition> FPositions;
    bool FSaveLiterals = true;
    bool FRightAligned = false;
    QChar FBlank = QLatin1Char('_');
};

// The display text of a stored value, empty positions as spaces (what a field with this mask
// shows): FormatMaskText("!\(999\) 000-0000;0;_", "5552013344") is "(555) 201-3344".
KVRTL_EXPORT QString FormatMaskText(const QString &editMask, const QString &value);
// The same with a chosen character for empty positions.
KVRTL_EXPORT QString MaskDoFormatText(const QString &editMask, const QString &value, QChar blank);
// The stored text of a shown text (the inverse of FormatMaskText).
KVRTL_EXPORT QString MaskEditTextToText(const QString &editMask, const QString &editText);
KVRTL_EXPORT bool MaskGetMaskSave(const QString &editMask);
KVRTL_EXPORT QChar MaskGetMaskBlank(const QString &editMask);
// Whether a stored value fills the mask's required positions with characters they take.
KVRTL_EXPORT bool MaskIsValidText(const QString &editMask, const QString &value);
// Raises EDBEditError "Invalid input value.  Use escape key to abandon changes" for a shown text
// that leaves a required position empty or holds a character its position does not take.
KVRTL_EXPORT void MaskValidateEditText(const QString &editMask, const QString &editText);
