/*
 * Builds the visit value code dialog on top of the shared visit code editor by adding a currency
 * field bound to VALCODEAMOUNT. The constructor passes the key field, code field and caption to
 * the base. CheckValidity then adds the code and amount rules to the base's own checks.
 */
#include "uVisitValueCodeEditor.h"
#include "uChargeControls.h"

#include "uZOLTEditorInclude.h"

#include "ZOLTDBCurrencyEdit.h"

#include "DB/DB.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

KV_DEFINE_CLASS(TfrmVisitValueCodeEditor, TfrmVisitCodeEditor)

namespace {

QString VcText(const char *Source) {
    return QCoreApplication::translate("uVisitValueCodeEditor", Source);
}

} // namespace

TfrmVisitValueCodeEditor::TfrmVisitValueCodeEditor(TComponent *AOwner)
    : TfrmVisitCodeEditor(AOwner, QStringLiteral("VISITVALCODEID"), "VALCODE",
                          VcText("Visit Value Code")) {
    SetCaption(VcText("Visit Value Code Editor"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    QLabel *AmountCaption = ChargeCaption(grpMain, VcText("&Amount"), 12, 60, 80);
    edtAmount = new TZOLTDBCurrencyEdit(this);
    edtAmount->SetName(QStringLiteral("edtAmount"));
    edtAmount->setParent(grpMain);
    edtAmount->setGeometry(96, 58, 100, 22);
    edtAmount->SetDataSource(dsrMain);
    edtAmount->SetDataField(QStringLiteral("VALCODEAMOUNT"));
    WireParentHandlers(edtAmount);
    AmountCaption->setBuddy(edtAmount);
}

TfrmVisitValueCodeEditor::~TfrmVisitValueCodeEditor() = default;

// The tests run in order and stop at the first failure, so the amount is looked at only once the
// base checks and the code have passed. Only a null amount is refused: an entered 0.00 is
// accepted.
bool TfrmVisitValueCodeEditor::CheckValidity() {
    if (!TfrmVisitCodeEditor::CheckValidity() ||
        !CodeGiven(VcText("The value code cannot be blank.  Please enter a value for it.")))
        return false;
    if (!Row()->FieldByName(QStringLiteral("VALCODEAMOUNT"))->IsNull())
        return true;
    Refuse(edtAmount,
           VcText("The value code amount cannot be blank.  Please enter a value for it."));
    return false;
}

// The base fills Text first, so its answer stands for kinds other than 3 and 4.
void TfrmVisitValueCodeEditor::FormNeedString(int Kind, QString &Text) {
    TfrmVisitCodeEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = VcText("Visit Value Code");
    else if (Kind == 4)
        Text = VcText("visit value code");
}
