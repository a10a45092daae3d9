#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTRichViewEditSubform.h"

#include <QByteArray>
#include <QString>

class TFrame;

// A block of 8-bit text in a read-only rich-text editor, under a caption the caller chooses. A
// descendant names the editor class.
class KVLIB_EXPORT TfrmZOLTTextFileViewer : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTTextFileViewer, TfrmZOLTChoice)

public:
    explicit TfrmZOLTTextFileViewer(TComponent *AOwner);
    ~TfrmZOLTTextFileViewer() override;

    // Shows Data (Windows-1252) as plain text, centred on the parent form. Opened again, the
    // window shows the new text in the same editor.
    void OpenPlainText(const QByteArray &Data, const QString &WinCaption, QWidget *AParentForm);
    // Made on first use; null before.
    TfrmZOLTRichViewEditSubform *RichEditSubform() const { return FRichEditSubform; }

    void FormDestroy(TObject *Sender) override;

protected:
    virtual TZOLTRichViewEditSubformClass NeedRichEditSubformClass() = 0;
    // The editor: plain text, read-only, no ruler, no callback, owned by the window.
    void Init();

private:
    TFrame *FClient = nullptr;
    TfrmZOLTRichViewEditSubform *FRichEditSubform = nullptr;
};
