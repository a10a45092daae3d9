/*
 * Connects a rich-text editor to the spell module: the editor set active goes to the panel
 * settings and to the module, and a later check runs on the editor the panel remembers.
 */
#include "uZOLTRichViewEditActions.h"

#include "uZOLTSpellCheckRichview.h"

#include "UI/RichViewEdit.h"

KV_DEFINE_CLASS(TdatZOLTRichViewEditActions, TComponent)

TdatZOLTRichViewEditActions::TdatZOLTRichViewEditActions(TComponent *AOwner)
    : TComponent(AOwner) {}

TdatZOLTRichViewEditActions::~TdatZOLTRichViewEditActions() = default;

void TdatZOLTRichViewEditActions::AfterConstruction() {
    // The base answers null here, so FSpellCheck can stay null and each later use tests it.
    FSpellCheck = NeedSpellCheckRichView();
}

TdatZOLTSpellCheckRichview *TdatZOLTRichViewEditActions::NeedSpellCheckRichView() {
    return nullptr;
}

void TdatZOLTRichViewEditActions::SetActiveRichView(TRichViewEdit *RV) {
    rcpMain.DefaultControl = RV;
    if (FSpellCheck)
        FSpellCheck->SetActiveRichView(RV);
}

void TdatZOLTRichViewEditActions::SpellCheck() {
    if (!FSpellCheck || !rcpMain.DefaultControl)
        return;
    FSpellCheck->CheckRichViewEdit(rcpMain.DefaultControl, rcpMain.DefaultControl->window());
}

bool TdatZOLTRichViewEditActions::WordAcceptable(const QString &aWord) const {
    return !FSpellCheck || FSpellCheck->WordAcceptable(aWord);
}

bool TdatZOLTRichViewEditActions::CustomFileOperation(TRVAFileOperation Operation,
                                                      const QString &FileName, int FilterIndex,
                                                      TRichViewEdit *Editor) {
    if (Operation != TRVAFileOperation::rvafoOpen || FilterIndex <= 0 || !Editor)
        return false;
    // Filter 1 is converter 0. Filter 0, a save or a null editor has been left to the panel above.
    TRVOfficeConverter::ImportRVF(FileName, FilterIndex - 1, *Editor);
    return true;
}
