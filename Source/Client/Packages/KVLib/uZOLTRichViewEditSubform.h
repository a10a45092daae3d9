#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

#include <functional>

class QTextEdit;
class QWidget;
class TDataSource;

// The comments editor of a record, placed in a control of the owning window and bound to a
// blob field holding RTF. The rich-text editor comes with its own subsystem; until then the
// text is shown read-only, as plain text, and the stored RTF is never rewritten from what is
// shown: SaveToField writes only a text given through SetRichText, and only when it differs
// from the stored one.
class KVLIB_EXPORT TfrmZOLTRichViewEditSubform : public TComponent {
    KV_CLASS(TfrmZOLTRichViewEditSubform, TComponent)

public:
    // Fills Parent.
    TfrmZOLTRichViewEditSubform(TComponent *AOwner, QWidget *Parent, TDataSource *DataSource,
                                const QString &DataField);
    ~TfrmZOLTRichViewEditSubform() override;

    // Shows the field's text again; a change given and not saved is dropped.
    void LoadFromField();
    // Writes the new text into the field (putting its dataset into edit mode); nothing when
    // none was given or it equals the stored text.
    void SaveToField();
    // No text shown (blanks only count as none).
    bool IsEmpty() const;
    // A new text, RTF or plain, for the next SaveToField; fires OnModified.
    void SetRichText(const QString &Value);
    // The text the field will hold after SaveToField.
    QString RichText() const;
    bool HasNewValue() const { return FHasNewValue; }

    // Asked for the header and footer of a printout.
    std::function<QString()> OnNeedPrintHeader;
    std::function<QString()> OnNeedPrintFooter;
    std::function<void()> OnModified;

    QTextEdit *redMain = nullptr;

private:
    QString StoredText() const;

    TDataSource *FDataSource;
    QString FDataField;
    QString FNewValue;
    bool FHasNewValue = false;
};

// The readable text of an RTF text, as the rich-text layer reads it (paragraphs and line
// breaks end lines, trailing blanks dropped). A text that is not RTF comes back as it is; one
// the reader refuses gives an empty text.
KVLIB_EXPORT QString RichTextToPlainText(const QString &Text);
