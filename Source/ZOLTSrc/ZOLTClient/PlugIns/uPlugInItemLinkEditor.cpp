/*
 * Sets up the item link editor's caption, help context and OK, Cancel and Help buttons, and makes
 * the toolbar link open this editor.
 */
#include "uPlugInItemLinkEditor.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmPlugInItemLinkEditor, TfrmZOLTPlugInItemLinkEditor)

TfrmPlugInItemLinkEditor::TfrmPlugInItemLinkEditor(TComponent *AOwner)
    : TfrmZOLTPlugInItemLinkEditor(AOwner) {
    SetCaption(QCoreApplication::translate("uPlugInItemLinkEditor", "Configure List"));
    // The Help button opens the window's help context.
    SetHelpContext(HelpContextID);
    SetButtons(ChoiceButtons(
        {TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel, TZOLTChoiceButton::zcbHelp}));
}

TfrmPlugInItemLinkEditor::~TfrmPlugInItemLinkEditor() = default;

TPlugInItemLinkTBX::~TPlugInItemLinkTBX() = default;

// Returns the base editor type, so code working with the base link gets this editor through the
// virtual call.
TfrmZOLTPlugInItemLinkEditor *TPlugInItemLinkTBX::NeedEditorForm() {
    return TfrmZOLTForm::CreateMDI<TfrmPlugInItemLinkEditor>(FormOwner);
}
