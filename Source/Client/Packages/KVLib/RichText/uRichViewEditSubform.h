#pragma once

#include "KVLibGlobal.h"
#include "uZOLTObjectInclude.h"
#include "uZOLTRichViewEditSubform.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTParamCollectionRenderInspector.h"

#include <QPointer>

#include <functional>

class QTabWidget;
class TDataSet;

// The subform the system creates; its header editor creates this class too.
class KVLIB_EXPORT TfrmRichViewEditSubform : public TfrmZOLTRichViewEditSubform {
    KV_CLASS(TfrmRichViewEditSubform, TfrmZOLTRichViewEditSubform)

public:
    explicit TfrmRichViewEditSubform(TComponent *AOwner);
    ~TfrmRichViewEditSubform() override;

    static TfrmRichViewEditSubform *CreateForDB(QWidget *EmbedIn, TField *BlobField,
                                                TZOLTRichViewEditSubformFormat Format,
                                                IZOLTObjectEditorCallback *Callback,
                                                TComponent *AOwner, bool AReadOnly,
                                                bool AShowRuler);
    static TfrmRichViewEditSubform *
    CreateNonDB(QWidget *EmbedIn, TZOLTRichViewEditSubformFormat Format, TComponent *AOwner,
                IZOLTObjectEditorCallback *Callback, bool AReadOnly, bool AShowRuler);

protected:
    TZOLTRichViewEditSubformClass NeedRichViewEditSubformClass() override;
};

// The comments editor of a record editor: the RTF field of the record, embedded in Host and
// owned by Owner; its print header is HeaderText, and Changed hears of every edit.
KVLIB_EXPORT TfrmRichViewEditSubform *
EmbedCommentsEditor(QWidget *Host, TDataSet &Data, const QString &FieldName, TComponent *Owner,
                    std::function<QString()> HeaderText, std::function<void()> Changed);
// The comments tab's picture: "ZOLTCommentsYes" or "ZOLTCommentsNo".
KVLIB_EXPORT void ShowCommentsTabImage(QTabWidget &Pages, QWidget *Tab, bool HasComments);

// The document-object editors of the three rich-text formats over the subform, made on Init
// inside the host's window and freed with the wrapper or by FreePanel.
class KVLIB_EXPORT TRichViewEditPlugInWrapperBase : public TZOLTObjectEditorPlugInWrapper {
public:
    explicit TRichViewEditPlugInWrapperBase(TZOLTRichViewEditSubformFormat AFormat);
    ~TRichViewEditPlugInWrapperBase() override;

    QWidget *GetWinControl() override;
    void FreePanel() override;
    void Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback, bool ReadOnly) override;
    bool Print(bool ShowPrintOptions) override;
    bool Fax() override;
    bool IsModified() override;
    bool IsEmpty() override;
    void SetModified(bool) override {}
    void SetReadOnly(bool Value) override;
    void SetMinimalUI(bool Value) override;
    void GetObjectInStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                            TZOLTObjectEditorCopyToNewStreamOption Option) override;
    void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2) override;
    void SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                       bool ResetModified) override;

    // Held weakly: the host's window may free it first.
    QPointer<TfrmRichViewEditSubform> Form;

protected:
    // Raises when Init has not made the subform.
    TfrmRichViewEditSubform &Subform() const;

private:
    TZOLTRichViewEditSubformFormat FFormat;
};

// The native format; the only one that takes part in mail merge.
class KVLIB_EXPORT TRichViewEditPlugInWrapper : public TRichViewEditPlugInWrapperBase,
                                                public IZOLTParamCollectionCallbackIntf,
                                                public IZOLTMailMergeSupport {
    KV_INTERFACES(TRichViewEditPlugInWrapperBase, IZOLTParamCollectionCallbackIntf,
                  IZOLTMailMergeSupport)

public:
    TRichViewEditPlugInWrapper();
    ~TRichViewEditPlugInWrapper() override;

    bool ParamCollCustomItemExecute(TZOLTParamCollItem *Item) override;
    void ParamCollModified(TZOLTParamCollItem *Item) override;
    void AddMMItems(TZOLTMailMergeItemList *Items) override;
    void GetValuesNeeded(TZOLTMailMergeValueList &Values) override;
    void MergeValues(TZOLTMailMergeValueList &Values) override;
    void GetOptions(TZOLTParamCollection &Values) override;
    void SetOptions(const QString &Values) override;
    void SetMailMergeMode(TZOLTMailMergeSupportMode Mode) override;
    void SaveMergedToStreams(TMemoryStream &Stream1, TMemoryStream &Stream2) override;
    void SaveMergedTiffToStream(TMemoryStream &Stream) override;
};

class KVLIB_EXPORT TRichTextEditPlugInWrapper : public TRichViewEditPlugInWrapperBase {
public:
    TRichTextEditPlugInWrapper();
    ~TRichTextEditPlugInWrapper() override;
};

class KVLIB_EXPORT TPlainTextEditPlugInWrapper : public TRichViewEditPlugInWrapperBase {
public:
    TPlainTextEditPlugInWrapper();
    ~TPlainTextEditPlugInWrapper() override;
};

// Item types of the registrations besides the document-object editors.
inline constexpr char ZOLTNewDocumentObjectTypes[] = "962BD834DB7B4EF2892BDD92B9A389D0";
inline constexpr char ZOLTMailMergeTemplateObjectTypes[] = "D0FAE108BDD941B4AD4502762864C5B8";
