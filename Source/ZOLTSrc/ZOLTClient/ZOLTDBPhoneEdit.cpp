/*
 * Edits a phone number held in a database field: the field gets the number without punctuation,
 * while the control shows it as (area) prefix-number. Field changes arrive through the data link
 * and reach PhoneDataChange, which formats the stored text. Input goes the other way when DoExit
 * asks the link to update the record and WriteField parses, reformats and strips it. Both
 * directions go through ParsePretty, so saving and showing follow the same rules.
 */
#include "ZOLTDBPhoneEdit.h"

#include "ZOLTTimeEdit.h"
#include "uZOLTLib.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"

#include <QApplication>
#include <QKeyEvent>

KV_DEFINE_EXCEPTION(EZOLTDBPhoneEditInvalid)

namespace {
const TClassRegistrar ZOLTDBPhoneEditClasses({&TZOLTDBPhoneEdit::StaticClassInfo()});

// QLineEdit's own default: no limit worth the name.
constexpr int NoMaxLength = 32767;

// Shown is set only on success, so callers must test the result first. With default area code 555,
// a text parsed into prefix 123 and number 4567 without an area code becomes (555) 123-4567.
bool ParsePretty(const QString &Text, const QString &DefaultAreaCode, QString &Shown) {
    QString country, areaCode, prefix, number;
    if (!ZOLTLib::ParsePhoneNum(Text, country, areaCode, prefix, number))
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
}

// An empty result stands for text that does not parse.
QString TZOLTDBPhoneEdit::MakePretty(const QString &Text, const QString &DefaultAreaCode) {
    QString shown;
    return ParsePretty(Text, DefaultAreaCode, shown) ? shown : QString();
}

// Strips only these five separators, so (555) 123-4567 becomes 5551234567; other characters stay.
QString TZOLTDBPhoneEdit::MakeUgly(const QString &Text) {
    QString result;
    result.reserve(Text.size());
    for (QChar c : Text)
        if (c != u'.' && c != u'(' && c != u')' && c != u'-' && c != u' ')
            result += c;
    return result;
}

// Besides digits, admits the same five separators that MakeUgly strips; keep the two lists in
// step.
bool TZOLTDBPhoneEdit::IsEditChar(QChar c) const {
    return c.isDigit() || c == u' ' || c == u'(' || c == u')' || c == u'-' || c == u'.';
}

QString TZOLTDBPhoneEdit::FieldText(TField *field) const {
    return MakePretty(field->DisplayText(), FDefaultAreaCode);
}

// On a parse failure neither the shown text nor the field is changed, and OnInvalid runs before
// the exception is thrown.
void TZOLTDBPhoneEdit::WriteField(TField *field, const QString &text) {
    QString shown;
    if (!ParsePretty(text, FDefaultAreaCode, shown)) {
        QApplication::beep();
        if (OnInvalid)
            OnInvalid(this);
        throw EZOLTDBPhoneEditInvalid(QStringLiteral("Invalid Phone Number!"));
    }
    // The field value is derived from the formatted text, so a default area code filled in by
    // ParsePretty is stored as well.
    setText(shown);
    field->SetText(MakeUgly(shown));
}

void TZOLTDBPhoneEdit::PhoneDataChange() {
    TField *field = Field();
    if (!field) {
        setText(InState(TComponentStateItem::csDesigning) ? Name() : QString());
        return;
    }
    // A limit equal to the field's size is lifted: with size 10, (555) 123-4567 would not fit, as
    // it needs 14 characters.
    if (maxLength() == field->Size())
        setMaxLength(NoMaxLength);
    const QString shown = field->IsNull() ? QString() : FieldText(field);
    // QLineEdit::setText moves the cursor and clears the undo history, so equal text is left
    // alone.
    if (shown != text())
        setText(shown);
}

void TZOLTDBPhoneEdit::DoExit() {
    // Not the shared edit's exit: that one limits the text to the field's size again.
    try {
        DataLink()->UpdateRecord();
    } catch (const EZOLTDBPhoneEditInvalid &) {
        // WriteField has already beeped and called OnInvalid, so this error goes on as EAbort;
        // other errors are rethrown unchanged below.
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
            // Qt passes an ignored key event on to the parent widget.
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
