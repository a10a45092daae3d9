/*
 * Edits one claim note in a row of a dataset the caller hands over, on top of TfrmVisitCopyEditor.
 * Add parks the visit and line ids in fields and InitRow stamps them on the new row, together with
 * a fresh note id. The note box is bound to its field through dsrMain, while the type list is not:
 * RowOpened copies the field into the list, and the list's handler copies a choice back.
 * CheckValidity therefore judges the row, not the widgets.
 */
#include "uTreatmentNoteEditor.h"
#include "uChargeControls.h"

#include "uZOLTEditorInclude.h"
#include "uZOLTGlobals.h"
#include "uZOLTUIHelper.h"

#include "ZOLT.DB.Lib.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

KV_DEFINE_CLASS(TfrmTreatmentNoteEditor, TfrmVisitCopyEditor)

namespace {

QString NtText(const char *Source) {
    return QCoreApplication::translate("uTreatmentNoteEditor", Source);
}

struct TNoteType {
    const char *Code;
    const char *Text;
};

// The code goes into the row and the text is only for display. The texts are marked here and
// translated when used, because the table is built at compile time, before a translator can exist.
constexpr TNoteType NoteTypes[] = {
    {"ADD", QT_TRANSLATE_NOOP("uTreatmentNoteEditor", "ADD - Additional Information")},
    {"DCP", QT_TRANSLATE_NOOP("uTreatmentNoteEditor",
                              "DCP - Goals, Rehabilitation Potential, or Discharge Plans")},
    {"PMT", QT_TRANSLATE_NOOP("uTreatmentNoteEditor", "PMT - Payment")},
    {"TPO", QT_TRANSLATE_NOOP("uTreatmentNoteEditor", "TPO - Third Party Organization Notes")},
};

} // namespace

// A code outside the table comes back unchanged, so a note with an unfamiliar type still shows
// something.
QString TreatmentNoteTypeText(const QString &Code) {
    for (const TNoteType &Type : NoteTypes)
        if (Code == QLatin1String(Type.Code))
            return NtText(Type.Text);
    return Code;
}

TfrmTreatmentNoteEditor::TfrmTreatmentNoteEditor(TComponent *AOwner)
    : TfrmVisitCopyEditor(AOwner) {
    SetCaption(NtText("Treatment Note Editor"));
    SetKeyField(QStringLiteral("TreatmentNoteID"));
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose}));
    resize(560, 160);
    TFrame *Client = ZOLTNewClientPanel(this);
    QLabel *TypeCaption = ChargeCaption(Client, NtText("Note &Type"), 10, 14, 150);
    cbxNoteType = new QComboBox(Client);
    cbxNoteType->setObjectName(QStringLiteral("cbxNoteType"));
    cbxNoteType->setGeometry(164, 12, 340, 22);
    cbxNoteType->addItem(QString(), QString());
    for (const TNoteType &Type : NoteTypes)
        cbxNoteType->addItem(NtText(Type.Text), QLatin1String(Type.Code));
    TypeCaption->setBuddy(cbxNoteType);
    // QComboBox emits activated only for a user's choice, so the setCurrentIndex in RowOpened does
    // not come back here and put the row into edit mode. The blank first entry carries an empty
    // code, which CheckValidity refuses.
    connect(cbxNoteType, &QComboBox::activated, this, [this] {
        Guarded([&] {
            ZOLTDBLib::EditMode(Row());
            Row()
                ->FieldByName(QStringLiteral("TreatmentNoteQual"))
                ->SetAsString(cbxNoteType->currentData().toString());
        });
    });
    QLabel *NoteCaption = ChargeCaption(Client, NtText("&Note (80 characters max)"), 10, 48, 150);
    edtNote = ChargeEdit(this, Client, dsrMain, QStringLiteral("edtNote"), "TreatmentNote",
                         QRect(164, 46, 340, 22), 80);
    WireParentHandlers(edtNote);
    NoteCaption->setBuddy(edtNote);
}

TfrmTreatmentNoteEditor::~TfrmTreatmentNoteEditor() = default;

bool TfrmTreatmentNoteEditor::Add(std::int32_t VisitID, std::int32_t TreatmentID,
                                  QWidget *AParentForm, TDataSet *Dataset) {
    // InitRow receives nothing but the row, so both ids have to be in place before AddTo starts.
    FVisitID = VisitID;
    FTreatmentID = TreatmentID;
    return AddTo(Dataset, AParentForm);
}

void TfrmTreatmentNoteEditor::InitRow(TDataSet *Row) {
    // The stored notes are keyed by the table's counter.
    Row->FieldByName(QStringLiteral("TreatmentNoteID"))
        ->SetAsInteger(ZOLTGlobals()->NextAutonumberID(QStringLiteral("TreatmentNoteID"),
                                                       QStringLiteral("TreatmntNotes")));
    Row->FieldByName(QStringLiteral("VisitID"))->SetAsInteger(FVisitID);
    Row->FieldByName(QStringLiteral("TreatmentID"))->SetAsInteger(FTreatmentID);
}

// findData gives -1 for a code the list lacks, and max turns that into entry 0, the blank one. The
// row itself keeps its code until the user picks another.
void TfrmTreatmentNoteEditor::RowOpened(TDataSet *Row) {
    cbxNoteType->setCurrentIndex(std::max(
        0,
        cbxNoteType->findData(Row->FieldByName(QStringLiteral("TreatmentNoteQual"))->AsString())));
}

bool TfrmTreatmentNoteEditor::CheckValidity() {
    if (!TfrmVisitCopyEditor::CheckValidity())
        return false;
    // Brings text still sitting in the bound note box into the row, so that the checks below see
    // what the user typed last.
    Row()->UpdateRecord();
    if (Row()->FieldByName(QStringLiteral("TreatmentNoteQual"))->AsString().isEmpty()) {
        Refuse(cbxNoteType, NtText("Note type cannot be blank.  Please enter a value for it."));
        return false;
    }
    // A note of spaces alone counts as blank; trimming serves this test only and does not change
    // the stored text.
    if (Row()->FieldByName(QStringLiteral("TreatmentNote"))->AsString().trimmed().isEmpty()) {
        Refuse(edtNote, NtText("The note cannot be blank.  Please enter a value for it."));
        return false;
    }
    return true;
}

void TfrmTreatmentNoteEditor::FormNeedString(int Kind, QString &Text) {
    TfrmVisitCopyEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = NtText("Treatment Note");
    else if (Kind == 4)
        Text = NtText("treatment note");
}
