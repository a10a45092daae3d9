/*
 * Edits only the time part of a date-time field on top of TZOLTDBCustomEdit. Typed text is read by
 * ZOLTParseTypedTime, the reader shared with the plain time edit, and joined with the date the
 * field already has.
 */
#include "ZOLTDBTimeEdit.h"

#include "ZOLTTimeEdit.h"

#include "DB/DB.h"

#include "RTL/FormatUtils.h"

KV_DEFINE_EXCEPTION(EZOLTDBTimeEditInvalid)

namespace {
const TClassRegistrar ZOLTDBTimeEditClasses({&TZOLTDBTimeEdit::StaticClassInfo()});
} // namespace

KV_DEFINE_CLASS(TZOLTDBTimeEdit, TZOLTDBCustomEdit)

TZOLTDBTimeEdit::TZOLTDBTimeEdit(TComponent *owner)
    : TZOLTDBCustomEdit(owner) {}

TZOLTDBTimeEdit::~TZOLTDBTimeEdit() = default;

// Letters of AM and PM are taken in either case; their order is left to the parser.
bool TZOLTDBTimeEdit::IsEditChar(QChar c) const {
    return c.isDigit() || c == u' ' || c == u':' || QStringLiteral("AaMmPp").contains(c);
}

QString TZOLTDBTimeEdit::FieldText(TField *field) const {
    return FormatDateTime(QStringLiteral("hh:mm AM/PM"), field->AsDateTime());
}

void TZOLTDBTimeEdit::WriteField(TField *field, const QString &text) {
    TDateTime parsed;
    if (!ZOLTParseTypedTime(text, parsed)) {
        if (OnInvalid)
            OnInvalid(this);
        throw EZOLTDBTimeEditInvalid(QStringLiteral("Invalid Time!"));
    }
    // A TDateTime counts days, with the time as the fraction: noon typed over 45000.25 gives
    // 45000.5. A null field has no date to keep and gets day 0.
    const TDateTime date = field->IsNull() ? TDateTime(0) : DateOf(field->AsDateTime());
    field->SetAsDateTime(ComposeDateTime(date, parsed));
    setText(FieldText(field));
}

void ZOLTDBTimeEdit::Register() {
    RegisterComponents(QStringLiteral("ZOLT"), {&TZOLTDBTimeEdit::StaticClassInfo()});
}
