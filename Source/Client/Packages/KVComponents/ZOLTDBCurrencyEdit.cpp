/*
 * Supplies the amount-specific parts of TZOLTDBCustomEdit: which characters may be typed, how a
 * field is shown and how typed text becomes a field value. The base class decides when these run;
 * WriteField reports bad text by raising, which makes the base refuse the exit.
 */
#include "ZOLTDBCurrencyEdit.h"

#include "DB/DB.h"

#include "RTL/FormatUtils.h"

KV_DEFINE_EXCEPTION(EZOLTDBCurrencyEditInvalid)

namespace {
const TClassRegistrar ZOLTDBCurrencyEditClasses({&TZOLTDBCurrencyEdit::StaticClassInfo()});
} // namespace

KV_DEFINE_CLASS(TZOLTDBCurrencyEdit, TZOLTDBCustomEdit)

TZOLTDBCurrencyEdit::TZOLTDBCurrencyEdit(TComponent *owner)
    : TZOLTDBCustomEdit(owner) {}

TZOLTDBCurrencyEdit::~TZOLTDBCurrencyEdit() = default;

bool TZOLTDBCurrencyEdit::IsEditChar(QChar c) const {
    return c.isDigit() || c == u'.';
}

QString TZOLTDBCurrencyEdit::FieldText(TField *field) const {
    return field->DisplayText();
}

void TZOLTDBCurrencyEdit::WriteField(TField *field, const QString &text) {
    Currency value;
    // The field is touched only after the text has parsed, so a bad entry leaves its value alone.
    if (!TryStrToCurr(text.trimmed(), value)) {
        if (OnInvalid)
            OnInvalid(this);
        throw EZOLTDBCurrencyEditInvalid(QStringLiteral("Invalid Currency."));
    }
    // The text goes through Currency to a plain number, for instance 12.50 to 12.5, before the
    // field gets it. The edit holds that plain form should field->SetText raise, and the field's
    // own display text afterwards.
    const QString plain = CurrToStr(value);
    setText(plain);
    field->SetText(plain);
    setText(field->DisplayText());
}

void ZOLTDBCurrencyEdit::Register() {
    RegisterComponents(QStringLiteral("ZOLT"), {&TZOLTDBCurrencyEdit::StaticClassInfo()});
}
