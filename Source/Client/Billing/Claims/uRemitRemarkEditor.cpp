/*
 * Describes the remit remark record once, as data, and builds the editor for it on the generic
 * record kind editor. The base class is constructed with that description, and this class adds a
 * plain memo for the description text, which it keeps in step with tblMain by hand. Typing goes
 * from the memo to the table through textChanged, and ShowDesc brings the table's text back, with
 * FShowing keeping the two from feeding each other. NewRecord and OpenDatasets decide whether the
 * code may be typed.
 */
#include "uRemitRemarkEditor.h"
#include "uRemitRemarkSvcClient.h"

#include "uKelvaRecordKind.h"

#include "KVSvrBilling_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

KV_DEFINE_CLASS(TfrmRemitRemarkEditor, TfrmKelvaRecordKindEditor)

namespace {

QString RreText(const char *Source) {
    return QCoreApplication::translate("uRemitRemarkEditor", Source);
}

// Used by the field lists, the required rule and the control mapping alike, so a column is renamed
// in one place.
const QString CodeField = QStringLiteral("REMITREMARKCODE");
const QString DescField = QStringLiteral("REMITREMARKDESC");

} // namespace

// Built on the first call and shared from then on, so the captions stay in the language that was
// active at that moment. It reads CodeField and DescField, which must already be initialised by
// then.
const TKelvaRecordKind &RemitRemarkRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Remit Remarks");
        K.DisplayName = RreText("Remit Remark");
        K.ServiceName = QStringLiteral("RemitRemarkSvc");
        K.KeyField = CodeField;
        K.EditorCaption = RreText("Remit Remark Editor");
        K.EditorTable = QStringLiteral("RemitRemarkEditor");
        K.DatabaseTable = QStringLiteral("REMITREMARKS");
        K.EditorFields = {{CodeField, F::ftString, 30, RreText("Remit Remark Code")},
                          {DescField, F::ftMemo, 0, {}}};
        // NewRecord leaves the code empty, so a new record breaks this rule until the user has
        // typed one.
        K.Rules = {TKelvaRecordKindRule::Required(
            CodeField, RreText("The remit remark code cannot be blank.  Please enter a value for "
                               "it."))};
        K.ManagerCaption = RreText("Remit Remark Manager");
        K.ManagerTable = QStringLiteral("RemitRemarkManager");
        K.ManagerFields = {{CodeField, F::ftString, 30, RreText("Remit Remark Code")},
                           {DescField, F::ftMemo, 0, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmRemitRemarkEditor::TfrmRemitRemarkEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, RemitRemarkRecordKind(), false) {
    resize(460, 300);
    // CodeField has to stay in EditorFields: the entry found there is dereferenced at once.
    edtRemitRemarkCode = AddLabelledEdit(*RemitRemarkRecordKind().FindEditorField(CodeField));
    edtRemitRemarkCode->SetName(QStringLiteral("edtRemitRemarkCode"));
    edtRemitRemarkCode->setMaximumWidth(160);
    edtRemitRemarkCode->resize(160, edtRemitRemarkCode->height());
    auto *lblDesc = new QLabel(RreText("Description"), this);
    lblDesc->setGeometry(12, 44, 120, 17);
    mmoDesc = new QPlainTextEdit(this);
    mmoDesc->setObjectName(QStringLiteral("mmoDesc"));
    mmoDesc->setGeometry(12, 64, 436, 170);
    lblDesc->setBuddy(mmoDesc);
    FieldToControlMapList()->Add(tblMain, DescField, mmoDesc);
    connect(mmoDesc, &QPlainTextEdit::textChanged, this, [this] {
        Guarded([this] {
            // setPlainText raises textChanged too. Without the FShowing test, merely showing a
            // record would put it into edit state and mark it modified.
            if (FShowing || !tblMain->Active())
                return;
            // The first keystroke puts the table into edit state; later ones find it editing and
            // just write the text.
            if (!tblMain->Editing())
                tblMain->Edit();
            tblMain->FieldByName(DescField)->SetAsString(mmoDesc->toPlainText());
            SetModified(true);
        });
    });
}

TfrmRemitRemarkEditor::~TfrmRemitRemarkEditor() = default;

void TfrmRemitRemarkEditor::ShowDesc() {
    // The rollback object restores the flag even when reading the field throws; otherwise later
    // typing would be ignored.
    QScopedValueRollback<bool> Showing(FShowing, true);
    mmoDesc->setPlainText(tblMain->Active() ? tblMain->FieldByName(DescField)->AsString()
                                            : QString());
}

void TfrmRemitRemarkEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // The code is the key the user types: none is made up for him.
    tblMain->FieldByName(CodeField)->Clear();
    // Lifts the read-only state that OpenDatasets sets for a stored code, in case the same form
    // showed one before.
    edtRemitRemarkCode->setReadOnly(false);
    // The memo is not a data-aware control and would go on showing the previous text without this
    // call.
    ShowDesc();
    edtRemitRemarkCode->setFocus();
}

void TfrmRemitRemarkEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Remittances name a stored code: it is not renamed.
    edtRemitRemarkCode->setReadOnly(tblMain->State() != TDataSetState::dsInsert);
    ShowDesc();
}

void TfrmRemitRemarkEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                   bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, RemitRemarkRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmRemitRemarkEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // Trimming serves this test alone: a key of blanks never reaches the service, while any other
    // key is sent exactly as given, surrounding spaces included.
    if (PKValue.trimmed().isEmpty())
        return;
    TRemitRemarkSvcClient Client;
    Client.RemitRemarkSvc()->DeleteRemitRemark(PKValue);
}

namespace {
// Runs during static initialisation. The name is the same text as the DataID in
// RemitRemarkRecordKind, and the manager registers under it too, so the three change together.
const TZOLTEditorRegistrar RemitRemarkEditorRegistrar(QStringLiteral("Remit Remarks"),
                                                      EditorClassOf<TfrmRemitRemarkEditor>());
} // namespace
