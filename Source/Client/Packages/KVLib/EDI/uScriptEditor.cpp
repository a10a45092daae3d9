/*
 * Defines a family of script editor forms on top of TfrmZOLTScriptEditor; the constructors hand
 * the owner up the chain, and the EDI profile editor then sets its own help context.
 */
#include "uScriptEditor.h"

KV_DEFINE_CLASS(TfrmScriptEditor, TfrmZOLTScriptEditor)
KV_DEFINE_CLASS(TfrmEDIProfileScriptEditor, TfrmScriptEditor)
KV_DEFINE_CLASS(TfrmUnitFormatScriptEditor, TfrmScriptEditor)
KV_DEFINE_CLASS(TfrmUnitParseScriptEditor, TfrmScriptEditor)
KV_DEFINE_CLASS(TfrmUnitConversionScriptEditor, TfrmScriptEditor)

TfrmScriptEditor::TfrmScriptEditor(TComponent *AOwner)
    : TfrmZOLTScriptEditor(AOwner) {}

TfrmScriptEditor::~TfrmScriptEditor() = default;

TfrmEDIProfileScriptEditor::TfrmEDIProfileScriptEditor(TComponent *AOwner)
    : TfrmScriptEditor(AOwner) {
    SetHelpContext(1422);
}

TfrmEDIProfileScriptEditor::~TfrmEDIProfileScriptEditor() = default;
