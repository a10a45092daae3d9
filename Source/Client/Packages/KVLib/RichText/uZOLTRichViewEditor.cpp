/*
 * Hosts one rich-text subform in an OK/Cancel window and writes the edited text back to where it
 * came from. The Create functions choose the kind of window and hand on the subform class; an
 * EditVia function then records the target, has ReplaceSubform build a new subform, and shows the
 * window. GoodClick looks at the recorded mode to decide between field and streams, so an EditVia
 * call must come before OK is handled. Field and streams are held as bare pointers and have to
 * outlive the editing.
 */
#include "uZOLTRichViewEditor.h"

#include "DB/DB.h"
#include "UI/Forms.h"

KV_DEFINE_CLASS(TfrmZOLTRichViewEditor, TfrmZOLTChoice)

TfrmZOLTRichViewEditor::TfrmZOLTRichViewEditor(
    TComponent *AOwner, TZOLTRichViewEditSubformClass RichViewEditSubformClass)
    : TfrmZOLTChoice(AOwner)
    , FRichViewEditSubformClass(RichViewEditSubformClass) {
    setObjectName(QStringLiteral("frmZOLTRichViewEditor"));
    SetCaption(QString());
    SetClientWidth(640);
    SetClientHeight(420);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    FClient = ZOLTNewClientPanel(this);
    // Without a class of its own the base subform serves.
    if (!FRichViewEditSubformClass.CreateNonDB)
        FRichViewEditSubformClass = RichViewEditSubformClassOf<TfrmZOLTRichViewEditSubform>();
}

TfrmZOLTRichViewEditor::~TfrmZOLTRichViewEditor() = default;

TfrmZOLTRichViewEditor *
TfrmZOLTRichViewEditor::CreateMDI(TZOLTRichViewEditSubformClass RichViewEditSubformClass,
                                  TComponent *AOwner) {
    return TfrmZOLTForm::CreateMDI<TfrmZOLTRichViewEditor>(AOwner, RichViewEditSubformClass);
}

TfrmZOLTRichViewEditor *
TfrmZOLTRichViewEditor::CreateMDISizeable(TZOLTRichViewEditSubformClass RichViewEditSubformClass,
                                          TComponent *AOwner) {
    return TfrmZOLTForm::CreateMDISizeable<TfrmZOLTRichViewEditor>(AOwner,
                                                                   RichViewEditSubformClass);
}

TfrmZOLTRichViewEditor *
TfrmZOLTRichViewEditor::CreateAppModal(TZOLTRichViewEditSubformClass RichViewEditSubformClass,
                                       TComponent *AOwner) {
    return TfrmZOLTForm::CreateAppModal<TfrmZOLTRichViewEditor>(AOwner, RichViewEditSubformClass);
}

TfrmZOLTRichViewEditor *
TfrmZOLTRichViewEditor::CreateSimModal(TZOLTRichViewEditSubformClass RichViewEditSubformClass,
                                       TComponent *AOwner, TZOLTFormHandler *AFormHandler) {
    return TfrmZOLTForm::CreateSimModal<TfrmZOLTRichViewEditor>(AOwner, AFormHandler,
                                                                RichViewEditSubformClass);
}

// A non-null BlobField picks the database factory, null the one for streams. The pointer is
// cleared between deleting and creating, so a factory that throws leaves null behind and not a
// dangling pointer. A subform obtained earlier through Message() is gone after this call.
void TfrmZOLTRichViewEditor::ReplaceSubform(TBlobField *BlobField,
                                            TZOLTRichViewEditSubformFormat Format,
                                            IZOLTObjectEditorCallback *Callback) {
    delete FMessage;
    FMessage = nullptr;
    FMessage = BlobField ? FRichViewEditSubformClass.CreateForDB(FClient, BlobField, Format,
                                                                 Callback, this, false, false)
                         : FRichViewEditSubformClass.CreateNonDB(FClient, Format, this, Callback,
                                                                 false, false);
}

void TfrmZOLTRichViewEditor::EditViaDBField(TBlobField *BlobField, const QString &Title,
                                            TZOLTRichViewEditSubformFormat Format,
                                            IZOLTObjectEditorCallback *Callback,
                                            QWidget *ParentForm) {
    FMode = TZOLTRichViewEditorMode::drmDB;
    FBlobField = BlobField;
    // An empty title keeps the caption already set, so a window used a second time goes on showing
    // its earlier title.
    if (!Title.isEmpty())
        SetCaption(Title);
    ReplaceSubform(BlobField, Format, Callback);
    Center(ParentForm);
    ClassFormShow();
}

void TfrmZOLTRichViewEditor::EditViaStreams(TMemoryStream *Stream1, TMemoryStream *Stream2,
                                            const QString &Title, TZOLTRichViewEditSubformFormat,
                                            TZOLTMailMergeItemList *MMItems,
                                            IZOLTObjectEditorCallback *Callback,
                                            QWidget *ParentForm) {
    FMode = TZOLTRichViewEditorMode::drmStream;
    FStream1 = Stream1;
    FStream2 = Stream2;
    FMMItems = MMItems;
    if (!Title.isEmpty())
        SetCaption(Title);
    ReplaceSubform(nullptr, TZOLTRichViewEditSubformFormat::rvfRVF, Callback);
    if (MMItems) {
        FMessage->SetMailMergeMode(TZOLTMailMergeSupportMode::mmoDesign);
        FMessage->AddMMItems(MMItems);
    }
    // Loading has to follow ReplaceSubform, since that call discards the previous subform together
    // with its text.
    FMessage->LoadFromStreams(Stream1, Stream2);
    Center(ParentForm);
    ClassFormShow();
}

void TfrmZOLTRichViewEditor::GoodClick() {
    if (FMode == TZOLTRichViewEditorMode::drmDB) {
        // The dataset must be in a writable state before the subform stores into the field. A
        // record in dsInsert is left inserting, and one already in dsEdit is not put into edit
        // again; a field without a dataset goes straight to saving.
        if (TDataSet *Data = FBlobField->DataSet(); Data &&
                                                    Data->State() != TDataSetState::dsEdit &&
                                                    Data->State() != TDataSetState::dsInsert)
            Data->Edit();
        FMessage->SaveToField();
    } else {
        FMessage->SaveToStreams(FStream1, FStream2, true);
    }
    // The base handler comes last, so an exception while saving skips it and passes to the caller.
    TfrmZOLTChoice::GoodClick();
}
