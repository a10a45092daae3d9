/*
 * Leads a spelling check through an editor's document with a modeless dialog. CheckRichViewEdit
 * notes the editor and its caret, opens the dialog and starts the controller, which calls back to
 * prompt for a word and to report the end. Finished then closes the dialog and puts the caret
 * back.
 */
#include "uZOLTSpellCheckRichview.h"

#include "uZOLTMessageBox.h"
#include "uZOLTSpellForm.h"

#include "Spell/Spell.h"
#include "UI/RichViewEdit.h"

#include <QTextCursor>

KV_DEFINE_CLASS(TdatZOLTSpellCheckRichview, TComponent)

TdatZOLTSpellCheckRichview::TdatZOLTSpellCheckRichview(TComponent *AOwner)
    : TComponent(AOwner)
    , FChecker(std::make_unique<TSpellChecker>())
    , FController(std::make_unique<TSpellCheckController>(*FChecker)) {
    OnCheckComplete = [] { ZOLTShowMessage(QObject::tr("The spelling check is complete.")); };
    FController->OnPrompt = [this](const QString &Word, bool Repeated) {
        SelectWord();
        if (FSpellForm)
            FSpellForm->Prompt(Word, Repeated);
    };
    FController->OnFinished = [this](bool Cancelled) { Finished(Cancelled); };
    // A word ignored everywhere or added loses its marks in the editor at once.
    FController->OnWordAccepted = [this](const QString &) {
        if (FLastRichView)
            FLastRichView->RecheckSpelling();
    };
}

TdatZOLTSpellCheckRichview::~TdatZOLTSpellCheckRichview() {
    // The callback is dropped before cancelling, so that destruction cannot run Finished and move
    // the caret.
    FController->OnFinished = nullptr;
    FController->Cancel();
    DestroyDialog();
}

TfrmZOLTSpellForm *TdatZOLTSpellCheckRichview::SpellForm() const { return FSpellForm; }

TfrmZOLTSpellForm *TdatZOLTSpellCheckRichview::NeedSpellForm() {
    return nullptr;
}

void TdatZOLTSpellCheckRichview::CheckRichViewEdit(TRichViewEdit *RVEdit, QWidget *aParentForm) {
    // Cancelling comes before the new editor is stored, so a Finished call it causes still works
    // on the old editor and its saved caret.
    if (FController->Active())
        FController->Cancel();
    FLastRichView = RVEdit;
    ParentForm = aParentForm;
    if (!RVEdit)
        return;
    FCaretBefore = RVEdit->textCursor().position();
    // The dialog must exist before the check starts, as a prompt without a form is dropped.
    CreateDialog();
    FController->Check(RVEdit->document());
}

void TdatZOLTSpellCheckRichview::SetActiveRichView(TRichViewEdit *RV) {
    FLastRichView = RV;
}

bool TdatZOLTSpellCheckRichview::WordAcceptable(const QString &aWord) const {
    return FChecker->WordAcceptable(aWord);
}

void TdatZOLTSpellCheckRichview::CreateDialog() {
    DestroyDialog();
    TfrmZOLTSpellForm *Form = NeedSpellForm();
    if (!Form)
        Form = new TfrmZOLTSpellForm(this, ParentForm);
    Form->AfterConstruction();
    Form->DialogControl = FController.get();
    FSpellForm = Form;
    Form->Show();
}

void TdatZOLTSpellCheckRichview::DestroyDialog() {
    if (!FSpellForm)
        return;
    TfrmZOLTSpellForm *Form = FSpellForm;
    // Clearing the pointer first makes a nested call return at once. Detaching DialogControl
    // before hiding keeps the form's closeEvent from cancelling the check.
    FSpellForm = nullptr;
    Form->DialogControl = nullptr;
    Form->Hide();
    Form->Release();
}

void TdatZOLTSpellCheckRichview::SelectWord() {
    if (!FLastRichView)
        return;
    QTextCursor C = FLastRichView->textCursor();
    // The first call moves anchor and caret together, the second just the caret: a word of 5
    // letters at 10 selects 10 to 15.
    C.setPosition(FController->WordStart());
    C.setPosition(FController->WordStart() + int(FController->Word().size()),
                  QTextCursor::KeepAnchor);
    FLastRichView->setTextCursor(C);
    FLastRichView->ensureCursorVisible();
}

void TdatZOLTSpellCheckRichview::Finished(bool Cancelled) {
    DestroyDialog();
    if (FLastRichView) {
        // The caret goes back where it was.
        QTextCursor C = FLastRichView->textCursor();
        // The last valid position is characterCount() - 1. A caret saved at 30 in a text since cut
        // to 20 characters goes to 20.
        C.setPosition(std::min(FCaretBefore, FLastRichView->document()->characterCount() - 1));
        FLastRichView->setTextCursor(C);
    }
    if (!Cancelled && OnCheckComplete)
        OnCheckComplete();
}
