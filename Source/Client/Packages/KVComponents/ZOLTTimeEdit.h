#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QLineEdit>

#include <functional>

KV_DECLARE_EXCEPTION(EZOLTTimeEditInvalid, Exception, KVCOMPONENTS_EXPORT)

// The typed-time reader of the time edits (text, window start, window end, result): an hour
// without AM or PM is placed inside the window. The framework library installs its own when it
// loads; the control library cannot link it.
using TZOLTTypedTimeParser =
    std::function<bool(const QString &text, TDateTime start, TDateTime end, TDateTime &result)>;
KVCOMPONENTS_EXPORT void SetZOLTTypedTimeParser(TZOLTTypedTimeParser parser);
// Reads `text` in office hours, 08:00 AM to 05:00 PM; false without a parser.
KVCOMPONENTS_EXPORT bool ZOLTParseTypedTime(const QString &text, TDateTime &result);

// A one-line edit of a time of day, checked when left and shown again as "hh:mm AMPM".
class KVCOMPONENTS_EXPORT TZOLTTimeEdit : public QLineEdit, public TControl {
    Q_OBJECT
    KV_CLASS(TZOLTTimeEdit, TControl)

public:
    explicit TZOLTTimeEdit(TComponent *owner = nullptr);
    ~TZOLTTimeEdit() override;

    bool AllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool value) { FAllowEmpty = value; }
    const QString &DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString &value) { FDisplayFormat = value; }
    // Raises EConvertError for a text that is no time.
    TDateTime Time() const;
    void SetTime(TDateTime value);
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }

    // Replaces the error box for an invalid entry.
    TNotifyEvent OnInvalid;

    // The exit check; raises EZOLTTimeEditInvalid.
    void CheckText();

protected:
    void DoExit() override;

private:
    bool FAllowEmpty = false;
    QString FDisplayFormat = QStringLiteral("hh:mm AMPM");
};

namespace ZOLTTimeEdit {
KVCOMPONENTS_EXPORT void Register();
} // namespace ZOLTTimeEdit

// Shared by the plain edits: a failed check selects all and takes the focus back.
KVCOMPONENTS_EXPORT void ZOLTRefuseExit(QLineEdit *edit);
