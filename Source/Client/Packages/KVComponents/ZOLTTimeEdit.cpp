/*
 * Holds a plain time edit checked on exit, together with two helpers the database edits use as
 * well: the typed-time reader and the refusal of an exit. The reader is a replaceable function
 * that has to be installed with SetZOLTTypedTimeParser before any typed time can pass. CheckText
 * reads through it and rewrites the text in FDisplayFormat, and DoExit turns a failed check into a
 * refused exit.
 */
#include "ZOLTTimeEdit.h"

#include "UI/Guard.h"

#include "RTL/FormatUtils.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

KV_DEFINE_EXCEPTION(EZOLTTimeEditInvalid)

namespace {
const TClassRegistrar ZOLTTimeEditClasses({&TZOLTTimeEdit::StaticClassInfo()});

// The function-local static is built on first use, so a parser can be installed from another
// library's static initialisation without depending on the order of initialisers.
TZOLTTypedTimeParser &TypedTimeParser() {
    static TZOLTTypedTimeParser parser;
    return parser;
}
} // namespace

void SetZOLTTypedTimeParser(TZOLTTypedTimeParser parser) {
    TypedTimeParser() = std::move(parser);
}

bool ZOLTParseTypedTime(const QString &text, TDateTime &result) {
    const TZOLTTypedTimeParser &parser = TypedTimeParser();
    return parser && parser(text, EncodeTime(8, 0, 0, 0), EncodeTime(17, 0, 0, 0), result);
}

// The focus is returned from a zero timer, since the focus change that caused the exit is still
// under way here and would override an immediate setFocus. The guard covers an edit destroyed
// before the timer fires.
void ZOLTRefuseExit(QLineEdit *edit) {
    edit->selectAll();
    QPointer<QLineEdit> guard(edit);
    QTimer::singleShot(0, edit, [guard] {
        if (!guard)
            return;
        // A message box may have taken the window's activation with it.
        guard->window()->activateWindow();
        guard->setFocus(Qt::OtherFocusReason);
        guard->selectAll();
    });
}

KV_BEGIN_CLASS(TZOLTTimeEdit, TControl)
    .Property("AllowEmpty", &TZOLTTimeEdit::AllowEmpty, &TZOLTTimeEdit::SetAllowEmpty)
    .Default(false)
    .Property("DisplayFormat", &TZOLTTimeEdit::DisplayFormat, &TZOLTTimeEdit::SetDisplayFormat)
    .Property("Text", &TZOLTTimeEdit::Text, &TZOLTTimeEdit::SetText);
KV_END_CLASS

TZOLTTimeEdit::TZOLTTimeEdit(TComponent *owner)
    : QLineEdit(nullptr)
    , TControl(owner, this) {
    resize(121, 21);
    connect(this, &QLineEdit::textChanged, this, [this] { Guarded([&] { Change(); }); });
}

TZOLTTimeEdit::~TZOLTTimeEdit() = default;

// Reads the text with StrToTime, not with the installed parser, so the office-hours window plays
// no part here.
TDateTime TZOLTTimeEdit::Time() const {
    return StrToTime(text());
}

void TZOLTTimeEdit::SetTime(TDateTime value) {
    setText(FormatDateTime(FDisplayFormat, value));
}

void TZOLTTimeEdit::CheckText() {
    if (FAllowEmpty && text().trimmed().isEmpty())
        return;
    TDateTime parsed;
    if (ZOLTParseTypedTime(text(), parsed)) {
        // SetTime replaces what was typed with the full display form, which shows the user how an
        // hour without AM or PM was understood.
        SetTime(parsed);
        return;
    }
    // As with the currency edit, OnInvalid changes only how the user is told; the exception
    // follows regardless.
    if (OnInvalid)
        OnInvalid(this);
    else
        QMessageBox::critical(window(), QStringLiteral("Invalid Time"),
                              QStringLiteral("Invalid Time"), QMessageBox::Ok);
    throw EZOLTTimeEditInvalid(QStringLiteral("Invalid Time!"));
}

void TZOLTTimeEdit::DoExit() {
    try {
        CheckText();
    } catch (const EZOLTTimeEditInvalid &) {
        // Already told; stays entered, no OnExit.
        ZOLTRefuseExit(this);
        throw EAbort();
    }
    TControl::DoExit();
}

void ZOLTTimeEdit::Register() {
    RegisterComponents(QStringLiteral("ZOLT"), {&TZOLTTimeEdit::StaticClassInfo()});
}
