/*
 * Edits one condition occurrence of a visit: the code box of the base editor plus a start and an
 * end date bound to the same row. Key, visit and order number are filled by the base class, and a
 * save is refused while the code is blank.
 */
#include "uVisitConditionOccurrenceEditor.h"
#include "uChargeControls.h"
#include "uVisitConditionCodeEditor.h"

#include "uZOLTEditorInclude.h"

#include "KelDBDatePicker.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

KV_DEFINE_CLASS(TfrmVisitConditionOccurrenceEditor, TfrmVisitCodeEditor)

namespace {

QString OcText(const char *Source) {
    return QCoreApplication::translate("uVisitConditionOccurrenceEditor", Source);
}

} // namespace

TfrmVisitConditionOccurrenceEditor::TfrmVisitConditionOccurrenceEditor(TComponent *AOwner)
    : TfrmVisitCodeEditor(AOwner, QStringLiteral("VISITCONDITIONSID"), "CONDCODE",
                          OcText("Visit Condition Occurrence")) {
    SetCaption(OcText("Visit Condition Occurrence Editor"));
    // The window is taller than the base's 190, because the two date rows at 58 and 90 are placed
    // below the code box inside grpMain.
    resize(330, 220);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    QLabel *StartCaption = ChargeCaption(grpMain, OcText("&Start Date"), 12, 60, 80);
    dtpStartDate = ChargeDatePicker(this, grpMain, dsrMain, "dtpStartDate", "OCCURRENCESTARTDATE",
                                    QRect(96, 58, 120, 22));
    // The start date cannot be emptied through its picker once it is set. The end date picker
    // keeps its default behaviour.
    dtpStartDate->SetAbleToClear(false);
    QLabel *EndCaption = ChargeCaption(grpMain, OcText("&End Date"), 12, 92, 80);
    dtpEndDate = ChargeDatePicker(this, grpMain, dsrMain, "dtpEndDate", "OCCURRENCEENDDATE",
                                  QRect(96, 90, 120, 22));
    StartCaption->setBuddy(dtpStartDate);
    EndCaption->setBuddy(dtpEndDate);
}

TfrmVisitConditionOccurrenceEditor::~TfrmVisitConditionOccurrenceEditor() = default;

bool TfrmVisitConditionOccurrenceEditor::CheckValidity() {
    // The code is tested only after the base check has passed, and the message is the one the
    // condition code editor uses.
    return TfrmVisitCodeEditor::CheckValidity() && CodeGiven(ConditionCodeBlankText());
}

void TfrmVisitConditionOccurrenceEditor::FormNeedString(int Kind, QString &Text) {
    // The base answers first. Kinds 3 and 4 then get this editor's name, in title case and in
    // lower case, and the other kinds keep what the base gave.
    TfrmVisitCodeEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = OcText("Visit Condition Occurrence");
    else if (Kind == 4)
        Text = OcText("visit condition occurrence");
}
