/*
 * Edits one condition code of a visit; fields, keys and numbering come from the base editor, and
 * this class supplies the key and code field names, the captions, the buttons and the check for a
 * blank code.
 */
#include "uVisitConditionCodeEditor.h"

#include "uZOLTEditorInclude.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmVisitConditionCodeEditor, TfrmVisitCodeEditor)

namespace {

QString CcText(const char *Source) {
    return QCoreApplication::translate("uVisitConditionCodeEditor", Source);
}

} // namespace

// The text is a function of its own because the occurrence editor refuses a blank code with the
// same words.
QString ConditionCodeBlankText() {
    return CcText("The condition code cannot be blank.  Please enter a value for it.");
}

TfrmVisitConditionCodeEditor::TfrmVisitConditionCodeEditor(TComponent *AOwner)
    : TfrmVisitCodeEditor(AOwner, QStringLiteral("VISITCONDCODEID"), "CONDCODE",
                          CcText("Visit Condition Code")) {
    SetCaption(CcText("Visit Condition Code Editor"));
    resize(330, 150);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose}));
}

TfrmVisitConditionCodeEditor::~TfrmVisitConditionCodeEditor() = default;

bool TfrmVisitConditionCodeEditor::CheckValidity() {
    // The base check comes first; the code is tested, and a balloon shown, only when that has
    // passed.
    return TfrmVisitCodeEditor::CheckValidity() && CodeGiven(ConditionCodeBlankText());
}

void TfrmVisitConditionCodeEditor::FormNeedString(int Kind, QString &Text) {
    // The base fills Text first, and only kinds 3 and 4 are replaced: the name in title case and
    // in lower case. Other kinds keep the base's answer.
    TfrmVisitCodeEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = CcText("Visit Condition Code");
    else if (Kind == 4)
        Text = CcText("visit condition code");
}
