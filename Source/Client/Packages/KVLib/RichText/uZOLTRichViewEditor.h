#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTRichViewEditSubform.h"

class TBlobField;
class TMemoryStream;
class TZOLTMailMergeItemList;

enum class TZOLTRichViewEditorMode { drmDB, drmStream };

// An OK/Cancel window around one rich-text subform, editing a blob field or a pair of
// streams (document and side XML). OK writes back; Cancel leaves field and streams alone.
class KVLIB_EXPORT TfrmZOLTRichViewEditor : public TfrmZOLTChoice {
    KV_CLASS(TfrmZOLTRichViewEditor, TfrmZOLTChoice)

public:
    TfrmZOLTRichViewEditor(TComponent *AOwner,
                           TZOLTRichViewEditSubformClass RichViewEditSubformClass);
    ~TfrmZOLTRichViewEditor() override;

    static TfrmZOLTRichViewEditor *CreateMDI(TZOLTRichViewEditSubformClass RichViewEditSubformClass,
                                             TComponent *AOwner);
    static TfrmZOLTRichViewEditor *
    CreateMDISizeable(TZOLTRichViewEditSubformClass RichViewEditSubformClass, TComponent *AOwner);
    static TfrmZOLTRichViewEditor *
    CreateAppModal(TZOLTRichViewEditSubformClass RichViewEditSubformClass, TComponent *AOwner);
    static TfrmZOLTRichViewEditor *
    CreateSimModal(TZOLTRichViewEditSubformClass RichViewEditSubformClass, TComponent *AOwner,
                   TZOLTFormHandler *AFormHandler);

    // Shows the window editing the field (the format as given).
    void EditViaDBField(TBlobField *BlobField, const QString &Title,
                        TZOLTRichViewEditSubformFormat Format, IZOLTObjectEditorCallback *Callback,
                        QWidget *ParentForm);
    // Shows the window editing the streams, always in the native format; with MMItems the
    // subform is in design mode with those items.
    void EditViaStreams(TMemoryStream *Stream1, TMemoryStream *Stream2, const QString &Title,
                        TZOLTRichViewEditSubformFormat Format, TZOLTMailMergeItemList *MMItems,
                        IZOLTObjectEditorCallback *Callback, QWidget *ParentForm);
    void GoodClick() override;

    TZOLTRichViewEditorMode Mode() const { return FMode; }
    TfrmZOLTRichViewEditSubform *Message() const { return FMessage; }

private:
    void ReplaceSubform(TBlobField *BlobField, TZOLTRichViewEditSubformFormat Format,
                        IZOLTObjectEditorCallback *Callback);

    TZOLTMailMergeItemList *FMMItems = nullptr;
    TZOLTRichViewEditorMode FMode = TZOLTRichViewEditorMode::drmDB;
    TZOLTRichViewEditSubformClass FRichViewEditSubformClass;
    TBlobField *FBlobField = nullptr;
    TMemoryStream *FStream1 = nullptr;
    TMemoryStream *FStream2 = nullptr;
    TfrmZOLTRichViewEditSubform *FMessage = nullptr;
    QWidget *FClient = nullptr;
};
