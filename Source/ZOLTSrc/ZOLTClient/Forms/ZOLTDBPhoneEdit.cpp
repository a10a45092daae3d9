#include "ZOLTDBPhoneEdit.h"

#include "ZOLTTimeEdit.h"
#include "uZOLTLib.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

KV_DEFINE_EXCEPTION(EZOLTDBPhoneEditInvalid)

namespace {
const TClassRegistrar ZOLTDBPhoneEditClasses({&TZOLTDBPhoneEdit::StaticClassInfo()});

// QLineEdit's own default: no limit worth the name.
constexpr int NoMaxLength = 32767;

// Pasted numbers come in any script and typography: full-width forms, digits of other scripts,
// non-breaking spaces and en dashes become their ASCII counterparts before the parse.
QString NormalisedPhoneText(const QString &Text) {
    QString result;
    const QList<uint> codePoints = Text.normalized(QString::NormalizationForm_KC).toUcs4();
    result.reserve(codePoints.size());
    for (const uint c : codePoints) {
        if (QChar::category(char32_t(c)) == QChar::Number_DecimalDigit)
            result += QChar(char16_t(u'0' + QChar::digitValue(char32_t(c))));
        else if (QChar::isSpace(char32_t(c)))
            result += QLatin1Char(' ');
        else if (QChar::category(char32_t(c)) == QChar::Punctuation_Dash)
            result += QLatin1Char('-');
        else
            result += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
    }
    return result;
}

bool IsAsciiPhoneDigits(const QString &Text) {
    return std::all_of(Text.begin(), Text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The stored form holds ASCII digits only: letters ("555-CALL", "x1" of an extension) are
// refused rather than dropped, and eleven digits must begin with the country digit 1.
bool ParsePretty(const QString &Text, const QString &DefaultAreaCode, QString &Shown) {
    const QString plain = NormalisedPhoneText(Text);
    if (std::any_of(plain.begin(), plain.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    QString country, areaCode, prefix, number;
    if (!ZOLTLib::ParsePhoneNum(plain, country, areaCode, prefix, number))
        return false;
    if ((!country.isEmpty() && country != QLatin1String("1")) ||
        !IsAsciiPhoneDigits(areaCode + prefix + number))
        return false;
    if (areaCode.isEmpty())
        areaCode = DefaultAreaCode;
    Shown = QLatin1Char('(') + areaCode + QLatin1String(") ") + prefix + QLatin1Char('-') + number;
    return true;
}
} // namespace

KV_BEGIN_CLASS(TZOLTDBPhoneEdit, TZOLTDBCustomEdit)
    .Property("DefaultAreaCode", &TZOLTDBPhoneEdit::DefaultAreaCode,
              &TZOLTDBPhoneEdit::SetDefaultAreaCode);
KV_END_CLASS

TZOLTDBPhoneEdit::TZOLTDBPhoneEdit(TComponent *owner)
    : TZOLTDBCustomEdit(owner) {
    // The shown form is longer than the stored digits: the field's size must not limit it.
    DataLink()->OnDataChange = [this](TObject *) { PhoneDataChange(); };
    DataLink()->OnActiveChange = [this](TObject *) { PhoneDataChange(); };
}

TZOLTDBPhoneEdit::~TZOLTDBPhoneEdit() = default;

void TZOLTDBPhoneEdit::SetDefaultAreaCode(const QString &value) {
    FDefaultAreaCode = value;
    // A number without area code is shown with the new one, unless the user is typing.
    if (!DataLink()->IsModified())
        PhoneDataChange();
}

QString TZOLTDBPhoneEdit::MakePretty(const QString &Text, const QString &DefaultAreaCode) {
    QString shown;
    return ParsePretty(Text, DefaultAreaCode, shown) ? shown : QString();
}

QString TZOLTDBPhoneEdit::MakeUgly(const QString &Text) {
    QString result;
    result.reserve(Text.size());
    for (QChar c : Text)
        if (c != u'.' && c != u'(' && c != u')' && c != u'-' && c != u' ')
            result += c;
    return result;
}

bool TZOLTDBPhoneEdit::IsEditChar(QChar c) const {
    return c.isDigit() || c == u' ' || c == u'(' || c == u')' || c == u'-' || c == u'.';
}

QString TZOLTDBPhoneEdit::FieldText(TField *field) const {
    return MakePretty(field->DisplayText(), FDefaultAreaCode);
}

void TZOLTDBPhoneEdit::WriteField(TField *field, const QString &text) {
    // The digits deleted leave the punctuation of the shown form behind.
    if (AllowEmpty() && MakeUgly(text).trimmed().isEmpty()) {
        field->Clear();
        return;
    }
    QString shown;
    if (!ParsePretty(text, FDefaultAreaCode, shown)) {
        QApplication::beep();
        if (OnInvalid)
            OnInvalid(this);
        throw EZOLTDBPhoneEditInvalid(QStringLiteral("Invalid Phone Number!"));
    }
    setText(shown);
    field->SetText(MakeUgly(shown));
}

void TZOLTDBPhoneEdit::PhoneDataChange() {
    TField *field = Field();
    if (!field) {
        setText(InState(TComponentStateItem::csDesigning) ? Name() : QString());
        return;
    }
    if (maxLength() == field->Size())
        setMaxLength(NoMaxLength);
    const QString shown = field->IsNull() ? QString() : FieldText(field);
    if (shown != text())
        setText(shown);
}

void TZOLTDBPhoneEdit::DoExit() {
    // Not the shared edit's exit: that one limits the text to the field's size again.
    try {
        DataLink()->UpdateRecord();
    } catch (const EZOLTDBPhoneEditInvalid &) {
        ZOLTRefuseExit(this);
        throw EAbort();
    } catch (...) {
        ZOLTRefuseExit(this);
        throw;
    }
    PhoneDataChange();
    TControl::DoExit();
}

void TZOLTDBPhoneEdit::keyPressEvent(QKeyEvent *event) {
    Guarded([&] {
        // Enter goes on to the window (the next control, or the default button) and Ctrl+C
        // copies; the shared edit would drop both.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            DataLink()->Edit();
            event->ignore();
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        TZOLTDBCustomEdit::keyPressEvent(event);
    });
}

void ZOLTDBPhoneEdit::Register() {
    RegisterComponents(QStringLiteral("ZOLT"), {&TZOLTDBPhoneEdit::StaticClassInfo()});
}
