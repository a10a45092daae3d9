/*
 * Binds a line edit to one dataset field through a TFieldDataLink, leaving characters, display and
 * conversion to subclasses. An accepted key asks the link to go into edit, which lifts the
 * read-only state, and the resulting textEdited signal marks the link modified. Leaving the
 * control calls UpdateRecord on the link, whose OnUpdateData handler clears the field or hands the
 * text to WriteField. DataChange carries values the other way, from field to edit. An exception
 * during the update keeps the user in the control.
 */
#include "ZOLTDBCustomEdit.h"

#include "ZOLTTimeEdit.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"

#include <QApplication>
#include <QKeyEvent>

KV_BEGIN_CLASS(TZOLTDBCustomEdit, TControl)
    .Property("DataField", &TZOLTDBCustomEdit::DataField, &TZOLTDBCustomEdit::SetDataField)
    .Property("ReadOnly", &TZOLTDBCustomEdit::ReadOnly, &TZOLTDBCustomEdit::SetReadOnly)
    .Default(false)
    .Property("AllowEmpty", &TZOLTDBCustomEdit::AllowEmpty, &TZOLTDBCustomEdit::SetAllowEmpty)
    .Default(false);
KV_END_CLASS

TZOLTDBCustomEdit::TZOLTDBCustomEdit(TComponent *owner)
    : QLineEdit(nullptr)
    , TControl(owner, this)
    , FDataLink(std::make_unique<TFieldDataLink>()) {
    resize(121, 21);
    // The edit starts read-only and follows the link's editing state through OnEditingChange, so
    // text can be typed only while the link is editing.
    setReadOnly(true);
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TObject *) { DataChange(); };
    FDataLink->OnUpdateData = [this](TObject *) { UpdateData(); };
    FDataLink->OnEditingChange = [this](TObject *) { setReadOnly(!FDataLink->Editing()); };
    FDataLink->OnActiveChange = [this](TObject *) { DataChange(); };
    // textEdited, unlike textChanged, is not emitted by setText, so refreshing the display from
    // the field does not mark the record as modified.
    connect(this, &QLineEdit::textEdited, this, [this] { Guarded([&] { Change(); }); });
}

// The handlers capture this, and the link is destroyed only after this body has run; clearing them
// first keeps its teardown from calling into a half-destroyed edit.
TZOLTDBCustomEdit::~TZOLTDBCustomEdit() {
    FDataLink->OnDataChange = nullptr;
    FDataLink->OnUpdateData = nullptr;
    FDataLink->OnEditingChange = nullptr;
    FDataLink->OnActiveChange = nullptr;
}

TDataSource *TZOLTDBCustomEdit::DataSource() const {
    return FDataLink->DataSource();
}
void TZOLTDBCustomEdit::SetDataSource(TDataSource *value) {
    FDataLink->SetDataSource(value);
}
QString TZOLTDBCustomEdit::DataField() const {
    return FDataLink->FieldName();
}
void TZOLTDBCustomEdit::SetDataField(const QString &value) {
    FDataLink->SetFieldName(value);
}
// This is the link's setting, distinct from QLineEdit::isReadOnly, which is also true whenever the
// link is merely not editing.
bool TZOLTDBCustomEdit::ReadOnly() const {
    return FDataLink->ReadOnly();
}
void TZOLTDBCustomEdit::SetReadOnly(bool value) {
    FDataLink->SetReadOnly(value);
}
TField *TZOLTDBCustomEdit::Field() const {
    return FDataLink->Field();
}

void TZOLTDBCustomEdit::DataChange() {
    TField *field = Field();
    if (!field) {
        setText(InState(TComponentStateItem::csDesigning) ? Name() : QString());
        return;
    }
    const bool isText =
        field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftWideString;
    // A string field of size 10 limits typing to 10 characters; other fields get 32767, the usual
    // QLineEdit limit, which also undoes a limit left by an earlier field.
    setMaxLength(isText && field->Size() > 0 ? field->Size() : 32767);
    const QString shown = field->IsNull() ? QString() : FieldText(field);
    // setText moves the cursor and drops the selection and undo history, so equal text is left
    // alone.
    if (shown != text())
        setText(shown);
}

void TZOLTDBCustomEdit::UpdateData() {
    TField *field = Field();
    // Text of blanks alone counts as empty and makes the field null. Without AllowEmpty it goes to
    // WriteField like any other entry.
    if (FAllowEmpty && text().trimmed().isEmpty()) {
        field->Clear();
        return;
    }
    WriteField(field, text());
}

void TZOLTDBCustomEdit::Change() {
    FDataLink->Modified();
    TControl::Change();
}

void TZOLTDBCustomEdit::DoEnter() {
    // A focus change while DoExit is still writing, such as one caused by a message box, is not a
    // new entry, so it neither selects the text nor runs the inherited DoEnter.
    if (FTryExit)
        return;
    FFocused = true;
    selectAll();
    TControl::DoEnter();
}

void TZOLTDBCustomEdit::DoExit() {
    FTryExit = true;
    try {
        FDataLink->UpdateRecord();
    } catch (...) {
        // The flag must drop before control returns to the event loop, because ZOLTRefuseExit
        // gives the focus back from a timer and that entry has to count. Rethrowing skips the
        // inherited DoExit.
        FTryExit = false;
        ZOLTRefuseExit(this);
        throw;
    }
    FTryExit = false;
    FFocused = false;
    // Shows the field's own formatting again, whether or not anything was written.
    DataChange();
    TControl::DoExit();
}

void TZOLTDBCustomEdit::keyPressEvent(QKeyEvent *event) {
    Guarded([&] {
        const int key = event->key();
        const auto typed = [&] {
            // Going into edit lifts the read-only state, and with it the selection typed over.
            const int start = selectionStart();
            const int length = selectedText().size();
            FDataLink->Edit();
            // With 12.50 wholly selected, start is 0 and length 5; restoring that selection lets
            // the next key replace the amount instead of being inserted into it.
            if (length > 0 && !hasSelectedText())
                setSelection(start, length);
            QLineEdit::keyPressEvent(event);
        };
        const auto refuse = [&] {
            QApplication::beep();
            event->accept();
        };
        if (key == Qt::Key_Escape) {
            // Escape drops the pending typing through the link; accepting the event keeps it from
            // reaching the parent.
            FDataLink->Reset();
            selectAll();
            event->accept();
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Not typed, but the window's default button still sees it.
            QApplication::beep();
            event->ignore();
            return;
        }
        // Selecting changes nothing: the line edit's own shortcut, not a typed character.
        if (event->matches(QKeySequence::SelectAll))
            return QLineEdit::keyPressEvent(event);
        // These keys change text without being characters to test. Pasted text is therefore not
        // filtered by IsEditChar, and WriteField judges it on exit.
        if (key == Qt::Key_Backspace || event->matches(QKeySequence::Paste) ||
            event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
            key == Qt::Key_Delete)
            return typed();
        const QString t = event->text();
        // Keys without text, such as the arrows, Home and End, move the cursor without putting the
        // record into edit.
        if (t.isEmpty())
            return QLineEdit::keyPressEvent(event);
        const QChar c = t.at(0);
        const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        // A character must be in the range 32 to 255, suit the field and suit the subclass. In the
        // currency edit a minus sign fails IsEditChar, so it beeps and the record does not go into
        // edit.
        if (!control && c.unicode() >= 32 && c.unicode() <= 255 && FieldIsValidChar(Field(), c) &&
            IsEditChar(c))
            return typed();
        refuse();
    });
}
