/*
 * Shows a record's comment field as read-only plain text and holds a replacement text until it is
 * saved. SetRichText keeps the new text and raises FHasNewValue, SaveToField hands it to the
 * dataset, and LoadFromField drops it and reads the field again. The shown text is derived through
 * RichTextToPlainText and is not a source for saving.
 */
#include "uZOLTRichViewEditSubform.h"

#include "DB/DB.h"
#include "RichText/RVRtf.h"

#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>


KV_DEFINE_CLASS(TfrmZOLTRichViewEditSubform, TComponent)

QString RichTextToPlainText(const QString &Text) {
    if (!Text.startsWith(QStringLiteral("{\\rtf")))
        return Text;
    // RTF is 7-bit; a character beyond that (a memo field keeps characters, not bytes) goes
    // to the reader as the \uN it stands for.
    QByteArray Bytes;
    Bytes.reserve(Text.size());
    for (QChar C : Text) {
        if (C.unicode() < 0x80)
            Bytes.append(char(C.unicode()));
        else
            Bytes += "\\u" + QByteArray::number(qint16(C.unicode())) + "?";
    }
    QString Result;
    try {
        Result = RTFToPlainText(Bytes);
    } catch (const ERichTextError &) {
        return QString();
    }
    while (!Result.isEmpty() && Result.back().isSpace())
        Result.chop(1);
    return Result;
}

TfrmZOLTRichViewEditSubform::TfrmZOLTRichViewEditSubform(TComponent *AOwner, QWidget *Parent,
                                                         TDataSource *DataSource,
                                                         const QString &DataField)
    : TComponent(AOwner)
    , FDataSource(DataSource)
    , FDataField(DataField) {
    redMain = new QTextEdit(Parent);
    redMain->setObjectName(QStringLiteral("redMain"));
    redMain->setReadOnly(true);
    if (Parent) {
        auto *Layout = Parent->layout() ? Parent->layout() : new QVBoxLayout(Parent);
        Layout->addWidget(redMain);
    }
    LoadFromField();
}

TfrmZOLTRichViewEditSubform::~TfrmZOLTRichViewEditSubform() = default;

QString TfrmZOLTRichViewEditSubform::StoredText() const {
    TDataSet *Data = FDataSource ? FDataSource->DataSet() : nullptr;
    // No source, no dataset, a closed dataset and an unknown field all end in an empty text, so
    // the callers need no checks of their own.
    TField *Field = Data && Data->Active() ? Data->FindField(FDataField) : nullptr;
    return Field ? Field->AsString() : QString();
}

void TfrmZOLTRichViewEditSubform::LoadFromField() {
    FHasNewValue = false;
    FNewValue.clear();
    redMain->setPlainText(RichTextToPlainText(StoredText()));
}

void TfrmZOLTRichViewEditSubform::SaveToField() {
    // The comparison comes before Edit, so an unchanged text does not put the dataset into edit
    // mode.
    if (!FHasNewValue || FNewValue == StoredText())
        return;
    TDataSet *Data = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!Data)
        return;
    if (Data->State() != TDataSetState::dsEdit && Data->State() != TDataSetState::dsInsert)
        Data->Edit();
    Data->FieldByName(FDataField)->SetAsString(FNewValue);
}

bool TfrmZOLTRichViewEditSubform::IsEmpty() const {
    return redMain->toPlainText().trimmed().isEmpty();
}

void TfrmZOLTRichViewEditSubform::SetRichText(const QString &Value) {
    FNewValue = Value;
    FHasNewValue = true;
    redMain->setPlainText(RichTextToPlainText(Value));
    if (OnModified)
        OnModified();
}

QString TfrmZOLTRichViewEditSubform::RichText() const {
    return FHasNewValue ? FNewValue : StoredText();
}
