/*
 * Puts the product's caption and help topic on the framework's role editor: the constructor wraps
 * the Help button's existing handler, and FormCreate sets the caption once the base class has
 * finished its own creation step.
 */
#include "uRoleEditor.h"

#include "KelButton.h"

#include "UI/Controls.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmRoleEditor, TfrmZOLTRoleEditor)

namespace {
constexpr int RoleEditorHelpContext = 1420;
} // namespace

TfrmRoleEditor::TfrmRoleEditor(TComponent *AOwner)
    : TfrmZOLTRoleEditor(AOwner) {
    SetHelpContext(RoleEditorHelpContext);
    // What the framework's editor does on Help comes first, then the product's topic.
    bbnHelp->OnClick = [this, Framework = bbnHelp->OnClick](TObject *Sender) {
        // The button may have had no handler to wrap.
        if (Framework)
            Framework(Sender);
        ShowHelpContext(HelpContext());
    };
}

TfrmRoleEditor::~TfrmRoleEditor() = default;

void TfrmRoleEditor::FormCreate(TObject *Sender) {
    TfrmZOLTRoleEditor::FormCreate(Sender);
    SetCaption(QCoreApplication::translate("uRoleEditor", "Role Editor"));
}
