#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include "RTL/SysUtils.h"

#include <QLineEdit>

KV_DECLARE_EXCEPTION(EZOLTCurrencyEditInvalid, Exception, KVCOMPONENTS_EXPORT)

// A one-line edit of an amount, checked when left and shown again as "0.00". Callers convert
// its text.
class KVCOMPONENTS_EXPORT TZOLTCurrencyEdit : public QLineEdit, public TControl {
    Q_OBJECT
    KV_CLASS(TZOLTCurrencyEdit, TControl)

public:
    explicit TZOLTCurrencyEdit(TComponent *owner = nullptr);
    ~TZOLTCurrencyEdit() override;

    bool AllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool value) { FAllowEmpty = value; }
    const QString &DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &value) { FDisplayFormat = value; }
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }

    // Replaces the error box for an invalid entry.
    TNotifyEvent OnInvalid;

    // The exit check; raises EZOLTCurrencyEditInvalid.
    void CheckText();

protected:
    void DoExit() override;

private:
    bool FAllowEmpty = false;
    QString FDisplayFormat = QStringLiteral("0.00");
};

namespace ZOLTCurrencyEdit {
KVCOMPONENTS_EXPORT void Register();
} // namespace ZOLTCurrencyEdit
