/*
 * Provides the concrete rich-text editor subform and makes it usable in two ways: embedded on a
 * form, bound to a database field or free-standing, and as a plug-in that edits document objects.
 * Each plug-in wrapper holds one editor, created by Init, and passes its calls on through
 * Subform(). The three wrappers differ in the format they hand to their base, and the RVF one also
 * forwards mail merge and options. The last block registers them under their data types.
 */
#include "uRichViewEditSubform.h"

#include "uObjectManagerInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"

#include "DB/DB.h"

#include <QIcon>
#include <QPixmap>
#include <QTabWidget>

KV_DEFINE_CLASS(TfrmRichViewEditSubform, TfrmZOLTRichViewEditSubform)

TfrmRichViewEditSubform::TfrmRichViewEditSubform(TComponent *AOwner)
    : TfrmZOLTRichViewEditSubform(AOwner) {}

TfrmRichViewEditSubform::~TfrmRichViewEditSubform() = default;

TfrmRichViewEditSubform *TfrmRichViewEditSubform::CreateForDB(QWidget *EmbedIn, TField *BlobField,
                                                              TZOLTRichViewEditSubformFormat Format,
                                                              IZOLTObjectEditorCallback *Callback,
                                                              TComponent *AOwner, bool AReadOnly,
                                                              bool AShowRuler) {
    // The type argument makes the base create this class, so the result needs no cast.
    return TfrmZOLTRichViewEditSubform::CreateForDB<TfrmRichViewEditSubform>(
        EmbedIn, BlobField, Format, Callback, AOwner, AReadOnly, AShowRuler);
}

TfrmRichViewEditSubform *TfrmRichViewEditSubform::CreateNonDB(QWidget *EmbedIn,
                                                              TZOLTRichViewEditSubformFormat Format,
                                                              TComponent *AOwner,
                                                              IZOLTObjectEditorCallback *Callback,
                                                              bool AReadOnly, bool AShowRuler) {
    return TfrmZOLTRichViewEditSubform::CreateNonDB<TfrmRichViewEditSubform>(
        EmbedIn, Format, AOwner, Callback, AReadOnly, AShowRuler);
}

TZOLTRichViewEditSubformClass TfrmRichViewEditSubform::NeedRichViewEditSubformClass() {
    return RichViewEditSubformClassOf<TfrmRichViewEditSubform>();
}

TfrmRichViewEditSubform *EmbedCommentsEditor(QWidget *Host, TDataSet &Data,
                                             const QString &FieldName, TComponent *Owner,
                                             std::function<QString()> HeaderText,
                                             std::function<void()> Changed) {
    auto *Callback = NewInterfaced<TZOLTObjectEditorCallbackEvents>();
    // Holds a reference for the length of this function, so the counted callback is not freed
    // while its handlers are set and the editor is created.
    TInterfacePtr<IZOLTObjectEditorCallback> Keep(Callback);
    Callback->OnHeaderText = std::move(HeaderText);
    Callback->OnChange = std::move(Changed);
    // The field is edited as RTF; the two closing arguments make the editor writable and leave out
    // the ruler.
    return TfrmRichViewEditSubform::CreateForDB(Host, Data.FieldByName(FieldName),
                                                TZOLTRichViewEditSubformFormat::rvfRTF, Callback,
                                                Owner, false, false);
}

void ShowCommentsTabImage(QTabWidget &Pages, QWidget *Tab, bool HasComments) {
    // Both states have an image, so the icon changes rather than disappears. A Tab that is not in
    // Pages gives index -1, which setTabIcon ignores.
    Pages.setTabIcon(
        Pages.indexOf(Tab),
        QIcon(QPixmap::fromImage(ZOLTResImage(HasComments ? QStringLiteral("ZOLTCommentsYes")
                                                          : QStringLiteral("ZOLTCommentsNo")))));
}

// -- the document-object editors

TRichViewEditPlugInWrapperBase::TRichViewEditPlugInWrapperBase(
    TZOLTRichViewEditSubformFormat AFormat)
    : FFormat(AFormat) {}

TRichViewEditPlugInWrapperBase::~TRichViewEditPlugInWrapperBase() {
    FreePanel();
}

// The gate for the forwarded calls: it turns use before Init, or after the editor is gone, into an
// exception instead of a null access.
TfrmRichViewEditSubform &TRichViewEditPlugInWrapperBase::Subform() const {
    if (!Form)
        throw Exception(QStringLiteral("The rich-text editor has not been initialized"));
    return *Form;
}

QWidget *TRichViewEditPlugInWrapperBase::GetWinControl() {
    return Form.data();
}

void TRichViewEditPlugInWrapperBase::FreePanel() {
    // Form is a guarded pointer that clears itself when the widget dies, so a second call deletes
    // nullptr, which does nothing, and Init may then build a new editor.
    delete Form.data();
}

void TRichViewEditPlugInWrapperBase::Init(QWidget *Owner, IZOLTObjectEditorCallback *Callback,
                                          bool ReadOnly) {
    // A repeated Init keeps the existing editor and ignores the new owner, callback and read-only
    // flag; they take effect only after FreePanel.
    if (Form)
        return;
    // An Owner that is not a TComponent gives a null component owner, while the widget itself is
    // still passed as the place to embed in.
    Form = TfrmRichViewEditSubform::CreateNonDB(Owner, FFormat, dynamic_cast<TComponent *>(Owner),
                                                Callback, ReadOnly, false);
}

bool TRichViewEditPlugInWrapperBase::Print(bool ShowPrintOptions) {
    return Subform().Print(ShowPrintOptions);
}

bool TRichViewEditPlugInWrapperBase::Fax() {
    // The result is true whenever Fax returns; only an exception signals otherwise.
    Subform().Fax();
    return true;
}

bool TRichViewEditPlugInWrapperBase::IsModified() {
    return Subform().Modified();
}

bool TRichViewEditPlugInWrapperBase::IsEmpty() {
    return Subform().IsEmpty();
}

void TRichViewEditPlugInWrapperBase::SetReadOnly(bool Value) {
    Subform().SetReadOnly(Value);
}

void TRichViewEditPlugInWrapperBase::SetMinimalUI(bool Value) {
    Subform().SetMinimalUI(Value);
}

void TRichViewEditPlugInWrapperBase::GetObjectInStreams(TMemoryStream *Stream1,
                                                        TMemoryStream *Stream2,
                                                        TZOLTObjectEditorCopyToNewStreamOption) {
    // Taking a copy is not a save: false is passed for ResetModified, and the copy option makes no
    // difference.
    Subform().SaveToStreams(Stream1, Stream2, false);
}

void TRichViewEditPlugInWrapperBase::LoadFromStreams(TMemoryStream *Stream1,
                                                     TMemoryStream *Stream2) {
    Subform().LoadFromStreams(Stream1, Stream2);
}

void TRichViewEditPlugInWrapperBase::SaveToStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                                   bool ResetModified) {
    Subform().SaveToStreams(Stream1, Stream2, ResetModified);
}

// The only one of the three wrappers with the mail-merge and option calls; like the base's calls
// they need Init first.
TRichViewEditPlugInWrapper::TRichViewEditPlugInWrapper()
    : TRichViewEditPlugInWrapperBase(TZOLTRichViewEditSubformFormat::rvfRVF) {}

TRichViewEditPlugInWrapper::~TRichViewEditPlugInWrapper() = default;

bool TRichViewEditPlugInWrapper::ParamCollCustomItemExecute(TZOLTParamCollItem *Item) {
    return Subform().ParamCollCustomItemExecute(Item);
}

void TRichViewEditPlugInWrapper::ParamCollModified(TZOLTParamCollItem *Item) {
    Subform().ParamCollModified(Item);
}

void TRichViewEditPlugInWrapper::AddMMItems(TZOLTMailMergeItemList *Items) {
    Subform().AddMMItems(Items);
}

void TRichViewEditPlugInWrapper::GetValuesNeeded(TZOLTMailMergeValueList &Values) {
    Subform().GetValuesNeeded(Values);
}

void TRichViewEditPlugInWrapper::MergeValues(TZOLTMailMergeValueList &Values) {
    Subform().MergeValues(Values);
}

void TRichViewEditPlugInWrapper::GetOptions(TZOLTParamCollection &Values) {
    Subform().GetOptions(Values);
}

void TRichViewEditPlugInWrapper::SetOptions(const QString &Values) {
    Subform().SetOptions(Values);
}

void TRichViewEditPlugInWrapper::SetMailMergeMode(TZOLTMailMergeSupportMode Mode) {
    Subform().SetMailMergeMode(Mode);
}

void TRichViewEditPlugInWrapper::SaveMergedToStreams(TMemoryStream &Stream1,
                                                     TMemoryStream &Stream2) {
    Subform().SaveMergedToStreams(Stream1, Stream2);
}

void TRichViewEditPlugInWrapper::SaveMergedTiffToStream(TMemoryStream &Stream) {
    Subform().SaveMergedTiffToStream(Stream);
}

TRichTextEditPlugInWrapper::TRichTextEditPlugInWrapper()
    : TRichViewEditPlugInWrapperBase(TZOLTRichViewEditSubformFormat::rvfRTF) {}

TRichTextEditPlugInWrapper::~TRichTextEditPlugInWrapper() = default;

TPlainTextEditPlugInWrapper::TPlainTextEditPlugInWrapper()
    : TRichViewEditPlugInWrapperBase(TZOLTRichViewEditSubformFormat::rvfPlainText) {}

TPlainTextEditPlugInWrapper::~TPlainTextEditPlugInWrapper() = default;

namespace {

template <class T> TZOLTPlugInFactoryProc RichTextEditorFactory() {
    // The lambda makes a new wrapper on every call, so each has its own editor and its own Init.
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<T>()); };
}

void AddRichTextEditorItem(const char *ItemType, int DataType, const char *Title,
                   TZOLTPlugInFactoryProc Factory) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ItemType);
    // The data type's number as decimal text; the same number may appear under several item types,
    // as RichView does below.
    Item->Index = QString::number(DataType);
    Item->Title = QString::fromLatin1(Title);
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
}

// A namespace-scope object, so the registration needs no explicit call from the program.
const TZOLTPlugInRegistrar RichTextEditors([] {
    using T = TObjectManagerConstsDataType;
    const char *Viewers = ZOLTPlugInItemTypes::DocumentObjectViewers;
    AddRichTextEditorItem(Viewers, T::RichView, "RichView Files", RichTextEditorFactory<TRichViewEditPlugInWrapper>());
    AddRichTextEditorItem(Viewers, T::RichText, "RichText Files", RichTextEditorFactory<TRichTextEditPlugInWrapper>());
    AddRichTextEditorItem(Viewers, T::PlainText, "PlainText Files",
                  RichTextEditorFactory<TPlainTextEditPlugInWrapper>());
    // RichView alone is also registered for new documents and mail-merge templates; the rich-text
    // and plain-text wrappers are added as viewers only.
    AddRichTextEditorItem(ZOLTNewDocumentObjectTypes, T::RichView, "Text",
                  RichTextEditorFactory<TRichViewEditPlugInWrapper>());
    AddRichTextEditorItem(ZOLTMailMergeTemplateObjectTypes, T::RichView, "Text",
                  RichTextEditorFactory<TRichViewEditPlugInWrapper>());
});

} // namespace
