#pragma once

#include "KVLibGlobal.h"
#include "uZOLTRichViewEditSubform.h"

#include <functional>

class QTabWidget;
class TDataSet;

// The subform the system creates; its header editor creates this class too.
class KVLIB_EXPORT TfrmRichViewEditSubform : public TfrmZOLTRichViewEditSubform {
    KV_CLASS(TfrmRichViewEditSubform, TfrmZOLTRichViewEditSubform)

public:
    explicit TfrmRichViewEditSubform(TComponent *AOwner);
    ~TfrmRichViewEditSubform() override;

    static TfrmRichViewEditSubform *CreateForDB(QWidget *EmbedIn, TBlobField *BlobField,
                                                TZOLTRichViewEditSubformFormat Format,
                                                IZOLTObjectEditorCallback *Callback,
                                                TComponent *AOwner, bool AReadOnly,
                                                bool AShowRuler);
    static TfrmRichViewEditSubform *CreateNonDB(QWidget *EmbedIn,
                                                TZOLTRichViewEditSubformFormat Format,
                                                TComponent *AOwner,
                                                IZOLTObjectEditorCallback *Callback,
                                                bool AReadOnly, bool AShowRuler);

protected:
    TZOLTRichViewEditSubformClass NeedRichViewEditSubformClass() override;
};

// The comments editor of a record editor: the RTF field of the record, embedded in Host and
// owned by Owner; its print header is HeaderText, and Changed hears of every edit.
KVLIB_EXPORT TfrmRichViewEditSubform *EmbedCommentsEditor(QWidget *Host, TDataSet &Data,
                                                          const QString &FieldName,
                                                          TComponent *Owner,
                                                          std::function<QString()> HeaderText,
                                                          std::function<void()> Changed);
// The comments tab's picture: "ZOLTCommentsYes" or "ZOLTCommentsNo".
KVLIB_EXPORT void ShowCommentsTabImage(QTabWidget &Pages, QWidget *Tab, bool HasComments);
