/*
 * Holds a plain, non-database amount edit whose content is judged only when the control is left.
 * Keystrokes pass unfiltered; on exit DoExit calls CheckText, which either rewrites the text in
 * FDisplayFormat or reports the entry and raises. DoExit turns that raise into a refused exit:
 * ZOLTRefuseExit brings the focus back and EAbort stops the rest of the exit.
 */
#include "ZOLTCurrencyEdit.h"

#include "ZOLTTimeEdit.h"

#include "UI/Guard.h"

#include "RTL/FormatUtils.h"

#include <QMessageBox>

KV_DEFINE_EXCEPTION(EZOLTCurrencyEditInvalid)

namespace {
const TClassRegistrar ZOLTCurrencyEditClasses({&TZOLTCurrencyEdit::StaticClassInfo()});
} // namespace

KV_BEGIN_CLASS(TZOLTCurrencyEdit, TControl)
    .Property("AllowEmpty", &TZOLTCurrencyEdit::AllowEmpty, &TZOLTCurrencyEdit::SetAllowEmpty)
    .Default(false)
    .Property("DisplayFormat", &TZOLTCurrencyEdit::DisplayFormat,
              &TZOLTCurrencyEdit::SetDisplayFormat)
    .Property("Text", &TZOLTCurrencyEdit::Text, &TZOLTCurrencyEdit::SetText);
KV_END_CLASS

TZOLTCurrencyEdit::TZOLTCurrencyEdit(TComponent *owner)
    : QLineEdit(nullptr)
    , TControl(owner, this) {
    resize(121, 21);
    // textChanged also fires for setText, so Change runs for assignments from code and for the
    // reformatting in CheckText, not just for typing.
    connect(this, &QLineEdit::textChanged, this, [this] { Guarded([&] { Change(); }); });
}

TZOLTCurrencyEdit::~TZOLTCurrencyEdit() = default;

void TZOLTCurrencyEdit::CheckText() {
    const QString trimmed = text().trimmed();
    if (FAllowEmpty && trimmed.isEmpty())
        return;
    Currency value;
    if (TryStrToCurr(trimmed, value)) {
        // With the default format "0.00", an entry of 7.5 is shown again as 7.50.
        setText(FormatCurr(FDisplayFormat, value));
        return;
    }
    // The handler only replaces the message box; the exception below is raised in both cases, so a
    // handler cannot accept the entry.
    if (OnInvalid)
        OnInvalid(this);
    else
        QMessageBox::critical(window(), QStringLiteral("Invalid Currency"),
                              QStringLiteral("Invalid Currency"), QMessageBox::Ok);
    throw EZOLTCurrencyEditInvalid(QStringLiteral("Invalid Currency"));
}

void TZOLTCurrencyEdit::DoExit() {
    try {
        // TControl::DoExit runs only after a passed check. Only the invalid-entry exception is
        // caught here; others leave DoExit without the refocus.
        CheckText();
    } catch (const EZOLTCurrencyEditInvalid &) {
        ZOLTRefuseExit(this);
        throw EAbort();
    }
    TControl::DoExit();
}

void ZOLTCurrencyEdit::Register() {
    RegisterComponents(QStringLiteral("ZOLT"), {&TZOLTCurrencyEdit::StaticClassInfo()});
}
