#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"
#include "uZOLTMailMergeInclude.h"
#include "uZOLTObjectInclude.h"
#include "uZOLTParamCollectionRenderInspector.h"

#include "UI/Inspector.h"

#include "RTL/Collections.h"
#include "RTL/Components.h"
#include "RTL/Streams.h"
#include "RichText/RVReport.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
class QDomDocument;
class QMenu;
class QMimeData;
class QPagedPaintDevice;
class QPainter;
class QToolBar;
class TBlobField;
class TField;
class TfrmZOLTMailMergeItemRenderPopupList;
class TfrmZOLTRichViewEditSubform;
class TRichViewEdit;
class TRVRuler;
class TStringList;
class TZOLTMailMergeItemRenderTBX;
struct TRVSideXML;

enum class TZOLTRichViewEditSubformFormat { rvfPlainText, rvfRTF, rvfRVF };

// Called for every printed, previewed or faxed page before its content is drawn; the page
// renderer of the fax and TIFF output calls the same.
class KVLIB_EXPORT IZOLTRichViewEditFaxCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{881AF2B4-1CF0-40FE-9105-3CB65CD08C2E}")
    virtual void PrintPagePrepaint(int TotalPages, int PageNo, QPainter &Canvas, QRect PageRect,
                                   QRect PrintAreaRect) = 0;

protected:
    ~IZOLTRichViewEditFaxCallback() override;
};

// The element names of the side XML.
struct TZOLTRichViewEditXMLNames {
    static constexpr const char *Root = "RichViewEditRoot";
    static constexpr const char *Version = "Version";
    static constexpr const char *NextID = "NextID";
    static constexpr const char *MailMergeItems = "MailMergeItems";
    static constexpr const char *MailMergeItem = "MailMergeItem";
    static constexpr const char *UniqueID = "UniqueID";
    static constexpr const char *MailMergeItemID = "MailMergeItemID";
    static constexpr const char *MailMergeItemType = "MailMergeItemType";
    static constexpr const char *Options = "Options";
    static constexpr const char *Name = "Name";
    static constexpr const char *Value = "Value";
    static constexpr const char *HeadersFooters = "HeadersFooters";
    static constexpr const char *HeaderFooter = "HeaderFooter";
    static constexpr const char *Type = "Type";
    static constexpr const char *Data1 = "Data1";
    static constexpr const char *Data2 = "Data2";
};

// One header/footer slot: its document (native form) and side XML, the merge items in it, and
// an invisible editor holding it.
class KVLIB_EXPORT TZOLTRichViewEditHeaderFooterObj : public TObject {
public:
    explicit TZOLTRichViewEditHeaderFooterObj(QWidget *Parent);
    ~TZOLTRichViewEditHeaderFooterObj() override;
    TZOLTRichViewEditHeaderFooterObj(const TZOLTRichViewEditHeaderFooterObj &) = delete;
    TZOLTRichViewEditHeaderFooterObj &operator=(const TZOLTRichViewEditHeaderFooterObj &) = delete;

    void Clear();
    bool HasContent() const { return Stream1.Size() > 0 || Stream2.Size() > 0; }

    TMemoryStream Stream1;
    TMemoryStream Stream2;
    TZOLTMailMergeInsertedItemList DocMMItems;
    TRichViewEdit *RichViewEdit; // owned by its parent widget
};

// The merge items that travel on the clipboard with copied text, and the definitions of the
// user variables among them.
class KVLIB_EXPORT TZOLTRichViewEditMMItems : public TOwnedCollection {
    KV_CLASS(TZOLTRichViewEditMMItems, TOwnedCollection)

public:
    explicit TZOLTRichViewEditMMItems(TPersistent *Owner = nullptr);
    ~TZOLTRichViewEditMMItems() override;
    TZOLTMailMergeInsertedItem *Add();
    TZOLTMailMergeInsertedItem *Item(int Index) const;
};

class KVLIB_EXPORT TZOLTRichViewEditMMUserVarDefList : public TOwnedCollection {
    KV_CLASS(TZOLTRichViewEditMMUserVarDefList, TOwnedCollection)

public:
    explicit TZOLTRichViewEditMMUserVarDefList(TPersistent *Owner = nullptr);
    ~TZOLTRichViewEditMMUserVarDefList() override;
    TZOLTMailMergeUserVariable *Add();
    TZOLTMailMergeUserVariable *Item(int Index) const;
    // Exact match; nullptr when absent.
    TZOLTMailMergeUserVariable *FindItemByVariableID(const QString &UserVariableID) const;
};

class KVLIB_EXPORT TZOLTRichViewEditMMClipboard : public TComponent {
    KV_CLASS(TZOLTRichViewEditMMClipboard, TComponent)

public:
    explicit TZOLTRichViewEditMMClipboard(TComponent *AOwner = nullptr);
    ~TZOLTRichViewEditMMClipboard() override;

    TZOLTRichViewEditMMItems *MMItems() const { return FMMItems.get(); }
    TZOLTRichViewEditMMUserVarDefList *MMUserVariableDefinitions() const {
        return FMMUserVariableDefinitions.get();
    }

    // The clipboard block: a little-endian 4-byte count of the bytes that follow, then the
    // holder's component stream.
    QByteArray SaveToBlock() const;
    // Replaces both lists. A count that disagrees with the block, or a damaged stream, raises
    // EReadError and leaves the holder as it was.
    void LoadFromBlock(const QByteArray &Block);

private:
    std::unique_ptr<TZOLTRichViewEditMMUserVarDefList> FMMUserVariableDefinitions;
    std::unique_ptr<TZOLTRichViewEditMMItems> FMMItems;
};

// The clipboard format of the merge-item block, between editors of this system only.
inline constexpr char ZOLTMailMergeItemsClipboardFormat[] = "ZOLT Mail Merge Items";
KVLIB_EXPORT void PutMMItemsOnClipboard(QMimeData &Data, const TZOLTRichViewEditMMClipboard &Items);
// False when the clipboard holds no merge-item block.
KVLIB_EXPORT bool ReadMMItemsFromClipboard(TZOLTRichViewEditMMClipboard &Items);

// How a subform class is made: the editor window creates the class it is given.
struct TZOLTRichViewEditSubformClass {
    TfrmZOLTRichViewEditSubform *(*CreateNonDB)(QWidget *EmbedIn,
                                                TZOLTRichViewEditSubformFormat Format,
                                                TComponent *AOwner,
                                                IZOLTObjectEditorCallback *Callback, bool AReadOnly,
                                                bool AShowRuler) = nullptr;
    TfrmZOLTRichViewEditSubform *(*CreateForDB)(QWidget *EmbedIn, TBlobField *BlobField,
                                                TZOLTRichViewEditSubformFormat Format,
                                                IZOLTObjectEditorCallback *Callback,
                                                TComponent *AOwner, bool AReadOnly,
                                                bool AShowRuler) = nullptr;
};

// The suite's word processor, always embedded in a control of its host: a document bound to a
// blob field or to a pair of streams (document and side XML), merge tokens with unique IDs kept
// in step with the text through undo, redo, copy and paste, the merge itself, page headers,
// printing and the file actions.
class KVLIB_EXPORT TfrmZOLTRichViewEditSubform : public TfrmZOLTForm,
                                                 public IZOLTRichViewEditFaxCallback,
                                                 public IZOLTParamCollectionCallbackIntf,
                                                 public IZOLTMailMergeEditorIntf,
                                                 public IZOLTMailMergeItemRenderCallbackIntf,
                                                 public IZOLTMailMergeSupport {
    KV_CLASS(TfrmZOLTRichViewEditSubform, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IZOLTRichViewEditFaxCallback, IZOLTParamCollectionCallbackIntf,
                  IZOLTMailMergeEditorIntf, IZOLTMailMergeItemRenderCallbackIntf,
                  IZOLTMailMergeSupport)

public:
    explicit TfrmZOLTRichViewEditSubform(TComponent *AOwner);
    ~TfrmZOLTRichViewEditSubform() override;

    // Raises "Field is not assigned!" without a field and "RVF format requires a TBlobField."
    // for a memo (or any text) field in the native format; loads the field, not modified.
    template <class T>
    static T *CreateForDB(QWidget *EmbedIn, TField *BlobField,
                          TZOLTRichViewEditSubformFormat Format,
                          IZOLTObjectEditorCallback *Callback, TComponent *AOwner, bool AReadOnly,
                          bool AShowRuler) {
        CheckField(BlobField, Format);
        T *Form = TfrmZOLTForm::CreateEmbedded<T>(EmbedIn);
        Form->Setup(BlobField, Format, Callback, AOwner, AReadOnly, AShowRuler);
        return Form;
    }
    template <class T>
    static T *CreateNonDB(QWidget *EmbedIn, TZOLTRichViewEditSubformFormat Format,
                          TComponent *AOwner, IZOLTObjectEditorCallback *Callback, bool AReadOnly,
                          bool AShowRuler) {
        T *Form = TfrmZOLTForm::CreateEmbedded<T>(EmbedIn);
        Form->Setup(nullptr, Format, Callback, AOwner, AReadOnly, AShowRuler);
        return Form;
    }

    // -- the document
    // Stream2, when given and not empty, is the side XML; Stream1 the document in Format.
    void LoadFromStreams(TMemoryStream *Stream1, TMemoryStream *Stream2);
    // Stream2 receives the side XML in design mode only ("Stream2 not defined" without one).
    void SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2, bool ResetModified);
    void RefreshFromField();
    // Nothing unless modified: an unedited document is never written back.
    void SaveToField();
    void Clear();
    bool IsEmpty() const;
    bool IsBusy() const { return FBusy; }

    bool Modified() const { return FModed; }
    void SetModified(bool Value) { FModed = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool ShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool Value);
    TZOLTRichViewEditSubformFormat Format() const { return FFormat; }
    void SetFormat(TZOLTRichViewEditSubformFormat Value) { FFormat = Value; }
    bool MinimalUI() const { return FMinimalUI; }
    void SetMinimalUI(bool Value);
    TZOLTMailMergeSupportMode MailMergeMode() const { return FMMMode; }
    // Raises "Not in proper mail merge mode!" unless in Mode.
    void CheckMailMergeMode(TZOLTMailMergeSupportMode Mode) const;

    int NextID() const { return FNextID; }
    const TZOLTMailMergeInsertedItemList &DocMMItems() const { return FDocMMItems; }
    const TZOLTMailMergeInsertedItemList &DocMMItemsUndo() const { return FDocMMItemsUndo; }
    TStringList &Options() const { return *FOptions; }
    // Slot 0 the first-page header, slot 2 the other pages' header.
    TZOLTRichViewEditHeaderFooterObj &HeaderFooter(int Slot) const;
    TRVPrint &PrintComponent() { return rprMain; }

    // -- side XML
    void InitXML();
    void ClearXML();
    void SetNextIDToXML();
    int GetNextIDFromXML(const QDomDocument &Model) const;
    void WriteXML(bool WithItems);
    // Reads Stream into Model and from it into List (and, outside header mode, the next ID,
    // options and headers). A damaged text, a non-integer UniqueID or an unknown item kind
    // raises and changes nothing.
    void ReadXML(QDomDocument &Model, TMemoryStream &Stream, bool HeaderMode,
                 TZOLTMailMergeInsertedItemList &List);
    bool HasExtHeadersFooters() const;
    // The side XML as text.
    QByteArray XMLText() const;

    // -- printing
    // Lays the document out for pages of PagePx at Dpi; the page count.
    int FormatPages(QSize PagePx, int Dpi);
    // Page PageNo (from 1) of the last FormatPages: its header, then its content.
    void DrawPage(int PageNo, QPainter &Painter);
    // Every page on the device, one after another.
    void PrintTo(QPagedPaintDevice &Device);
    // Formats the pages and shows in the editor where they will break (when the action panel
    // shows soft page breaks); the page count.
    int ShowSoftPageBreaks(QSize PagePx, int Dpi);
    bool Print(bool ShowPrintOptions);
    void PrintPreview();
    // The document as fax pages with its headers, to the globals' fax interface.
    void Fax();

    // -- the file actions, without their dialogs
    // Reads the file and, beside it, the ".XML" side file; marks the document modified.
    void OpenFile(const QString &FileName);
    // Writes the document and, when the side XML holds anything, the ".XML" side file.
    void SaveFileAs(const QString &FileName);
    // Asks "Are you sure you want to clear this entire document?"; clears on yes.
    void NewDocument();
    QString CurrentDocument() const { return FCurrentDocument; }

    // -- interfaces
    void PrintPagePrepaint(int TotalPages, int PageNo, QPainter &Canvas, QRect PageRect,
                           QRect PrintAreaRect) override;
    bool ParamCollCustomItemExecute(TZOLTParamCollItem *Item) override;
    void ParamCollModified(TZOLTParamCollItem *Item) override;
    void OptionsModified(TObject *Sender) override;
    int GetNextID() override;
    void InsertMailMergeItem(TZOLTMailMergeItem *Item) override;
    void AddMMItems(TZOLTMailMergeItemList *Items) override;
    void GetValuesNeeded(TZOLTMailMergeValueList &Values) override;
    void MergeValues(TZOLTMailMergeValueList &Values) override;
    void GetOptions(TZOLTParamCollection &Values) override;
    void SetOptions(const QString &Values) override;
    void SetMailMergeMode(TZOLTMailMergeSupportMode Mode) override;
    void SaveMergedToStreams(TMemoryStream &Stream1, TMemoryStream &Stream2) override;
    void SaveMergedTiffToStream(TMemoryStream &Stream) override;

    // The merge items of the editor's selection (all when none), tables walked cell by cell.
    QList<TZOLTMailMergeInsertedItem *> GetMMItemsInSelection() const;
    // The properties button's state for the selection or the current item.
    void UpdateMailMergePropertiesButton();
    void itmMMPropertiesClick();

    // The clipboard: the editor's formats and, in design mode, the merge-item block.
    QMimeData *CopyToMime() const;
    // A paste; with a merge-item block in design mode the items come along and every pasted
    // token whose unique ID the document already has is given a new one.
    void PasteFromMime(const QMimeData &Data);

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    // -- the parts
    TRichViewEdit *rveMain = nullptr;
    TRichViewEdit *rveWork = nullptr;
    QWidget *dckMain = nullptr;
    TRVRuler *rulMain = nullptr;
    QToolBar *tbrFonts = nullptr;
    QToolBar *tbrInsert = nullptr;
    QToolBar *tbrFile = nullptr;
    QToolBar *tbrEdit = nullptr;
    QToolBar *tbrParagraph = nullptr;
    QToolBar *tbrTools = nullptr;
    QToolBar *tbrSearch = nullptr;
    QToolBar *tbrColor = nullptr;
    QToolBar *tbrMailMerge = nullptr;
    QComboBox *cbxFontName = nullptr;
    QComboBox *cbxFontSize = nullptr;
    QMenu *itmAddDataField = nullptr;
    QAction *itmMMChooser = nullptr;
    QAction *itmMMProperties = nullptr;
    QAction *actNew = nullptr;
    QAction *actOpen = nullptr;
    QAction *actSaveAs = nullptr;
    QAction *actPrintPreview = nullptr;
    QAction *actPrint = nullptr;
    QAction *actUndo = nullptr;
    QAction *actRedo = nullptr;
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actBold = nullptr;
    QAction *actItalic = nullptr;
    QAction *actUnderline = nullptr;
    QAction *actStrikeOut = nullptr;
    QAction *actOverline = nullptr;
    QAction *actAllCaps = nullptr;
    QAction *actFontGrow = nullptr;
    QAction *actFontShrink = nullptr;
    // A picture's size, or the caret's table's border and spacing.
    QAction *actObjectProperties = nullptr;
    // The table actions: rows, columns, merging and splitting cells.
    QMenu *mnuTable = nullptr;
    QAction *actInsertPicture = nullptr;
    QAction *actInsertPageBreak = nullptr;
    QAction *actSpellCheck = nullptr;
    QAction *actFind = nullptr;
    QAction *actFindNext = nullptr;
    QAction *actReplace = nullptr;
    QAction *actInsertHyperlink = nullptr;
    QAction *actInsertSymbol = nullptr;
    QAction *actInsertTable = nullptr;
    QAction *actTextColor = nullptr;
    QAction *actParagraph = nullptr;
    QAction *actShowSpecialCharacters = nullptr;
    QAction *actInsertHorizontalLine = nullptr;
    QAction *actIndent = nullptr;
    QAction *actOutdent = nullptr;
    QAction *actLineSpacing100 = nullptr;
    QAction *actLineSpacing150 = nullptr;
    QAction *actLineSpacing200 = nullptr;
    QAction *actBullets = nullptr;
    QAction *actNumbering = nullptr;
    QAction *actParaColor = nullptr;
    QAction *actPageSetup = nullptr;
    QAction *actThesaurus = nullptr;
    // The find and replace window, made on first use; non-modal, beside the editor.
    QDialog *dlgFind = nullptr;
    QList<QAction *> actAlignments;
    TRVPrint rprMain;

protected:
    virtual TObject *NeedRichViewEditSpellCheck() { return nullptr; }
    virtual TObject *NeedMailMergeExpressionEditor() { return nullptr; }
    // The class the header editor creates; none in the base.
    virtual TZOLTRichViewEditSubformClass NeedRichViewEditSubformClass() { return {}; }

private:
    static void CheckField(TField *BlobField, TZOLTRichViewEditSubformFormat Format);
    void Setup(TField *BlobField, TZOLTRichViewEditSubformFormat Format,
               IZOLTObjectEditorCallback *Callback, TComponent *AOwner, bool AReadOnly,
               bool AShowRuler);
    void BuildParts();
    void UpdateFormActions();
    void UpdateFontBoxes();
    void ShowFindDialog(bool WithReplace);
    // Finds the find window's text again; says so in the window when there is no more.
    bool FindNext();
    void InsertHyperlinkDialog();
    void InsertSymbolDialog();
    void InsertTableDialog();
    void TextColorDialog();
    void ParaColorDialog();
    void ParagraphDialog();
    void PageSetupDialog();
    void ObjectPropertiesDialog();
    void ThesaurusDialog();
    // The paragraph buttons show the caret's paragraph.
    void UpdateParagraphActions();
    // Dock rows: the search bar beside the edit bar when read-only.
    void ArrangeToolbars();

public:
    // The editor's context menu takes the subform's actions.
    void AddContextActions(QMenu &Menu);

private:
    void ItemAction(int Action, int Tag);
    void DocumentChanged();
    void Changed();
    void LoadDocument(TRichViewEdit &Edit, const QByteArray &Bytes,
                      TZOLTRichViewEditSubformFormat AFormat);
    QByteArray SaveDocument(const TRichViewEdit &Edit,
                            TZOLTRichViewEditSubformFormat AFormat) const;
    void MergeEditor(TRichViewEdit &Edit, int GroupID, TZOLTMailMergeValueList &Values);
    void WalkValues(const TRichViewEdit &Edit, int GroupID,
                    const TZOLTMailMergeInsertedItemList &Items, TZOLTMailMergeValueList &Values);
    void EditHeader(int Slot, const QString &Caption);
    void ApplySideXML(const TRVSideXML &Side, bool HeaderMode,
                      TZOLTMailMergeInsertedItemList &List);
    QString HeaderSlotCaption(int Slot) const;

    bool FPasteMode = false;
    int FPasteNextID = -1;
    bool FLoading = false;
    QString FCurrentDocument;
    bool FUpdating = false;
    TZOLTMailMergeItemList *FMMItemList = nullptr;
    bool FModed = false;
    TField *FField = nullptr;
    TZOLTRichViewEditSubformFormat FFormat = TZOLTRichViewEditSubformFormat::rvfRVF;
    bool FReadOnly = false;
    bool FShowRuler = false;
    TInterfacePtr<IZOLTObjectEditorCallback> FCallback;
    TZOLTMailMergeSupportMode FMMMode = TZOLTMailMergeSupportMode::mmoNone;
    std::unique_ptr<TZOLTMailMergeItemRenderTBX> FRenderTBX;
    TfrmZOLTMailMergeItemRenderPopupList *FRenderPopup = nullptr;
    bool FMinimalUI = false;
    int FNextID = 10000;
    TZOLTMailMergeInsertedItemList FDocMMItems;
    TZOLTMailMergeInsertedItemList FDocMMItemsUndo;
    int FXMLVer = 1;
    std::unique_ptr<TStringList> FOptions;
    std::vector<std::unique_ptr<TZOLTRichViewEditHeaderFooterObj>> FHeadersFootersList;
    QWidget *FParentForm = nullptr;
    bool FBusy = false;
    std::unique_ptr<QDomDocument> XML;
    std::unique_ptr<TRVReportHelper> rphHeader;
    QSize FPagePx;
    int FPageDpi = 96;
};

// The creation functions of subform class T.
template <class T> TZOLTRichViewEditSubformClass RichViewEditSubformClassOf() {
    return {[](QWidget *EmbedIn, TZOLTRichViewEditSubformFormat Format, TComponent *AOwner,
               IZOLTObjectEditorCallback *Callback, bool AReadOnly,
               bool AShowRuler) -> TfrmZOLTRichViewEditSubform * {
                return TfrmZOLTRichViewEditSubform::CreateNonDB<T>(EmbedIn, Format, AOwner,
                                                                   Callback, AReadOnly, AShowRuler);
            },
            [](QWidget *EmbedIn, TBlobField *Field, TZOLTRichViewEditSubformFormat Format,
               IZOLTObjectEditorCallback *Callback, TComponent *AOwner, bool AReadOnly,
               bool AShowRuler) -> TfrmZOLTRichViewEditSubform * {
                return TfrmZOLTRichViewEditSubform::CreateForDB<T>(EmbedIn, Field, Format, Callback,
                                                                   AOwner, AReadOnly, AShowRuler);
            }};
}

// Opens the option editor of the first item with one, for every item that shares it; items
// unknown to MMItemList are left out.
KVLIB_EXPORT void ZOLTEditMMItemOptions(const QList<TZOLTMailMergeInsertedItem *> &Items,
                                        const TZOLTMailMergeItemList *MMItemList,
                                        IZOLTMailMergeEditorIntf *EditorIntf, QWidget *ParentForm);

// The readable text of an RTF text, as the rich-text layer reads it (paragraphs and line
// breaks end lines, trailing blanks dropped). A text that is not RTF comes back as it is; one
// the reader refuses gives an empty text.
KVLIB_EXPORT QString RichTextToPlainText(const QString &Text);
