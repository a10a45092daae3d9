/*
 * Two editors on the shared record-kind form, one for saved data-mining criteria and one for
 * stored results. The record kind passed to the base constructor tells them apart; they add the
 * name edit and deletion through the data-mining service. The criteria editor also stamps the user
 * on new records and puts the criteria XML into the record after the base Add has succeeded.
 */
#include "uDataMiningSaveEditor.h"

#include "uDataMiningSaveManager.h"
#include "uDataMiningSvcClient.h"
#include "uKelvaRecordKind.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Streams.h"

KV_DEFINE_CLASS(TfrmDataMiningSaveEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmDataMiningResultsEditor, TfrmKelvaRecordKindEditor)

TfrmDataMiningSaveEditor::TfrmDataMiningSaveEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, DataMiningSaveRecordKind()) {
    edtDataMiningSaveName = EditOf(QStringLiteral("DATAMININGSAVENAME"));
    edtDataMiningSaveName->setObjectName(QStringLiteral("edtDataMiningSaveName"));
}

TfrmDataMiningSaveEditor::~TfrmDataMiningSaveEditor() = default;

// Only passes the record's display name and key on to DeleteRecord; the service call that removes
// the record is in DoDelete.
void TfrmDataMiningSaveEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                      bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, DataMiningSaveRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmDataMiningSaveEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TDataMiningSvcClient Client;
    Client.DataMiningSvc()->DeleteDataMiningSave(PKValue);
}

// The base call comes first because USERID has to be written into the record it starts.
void TfrmDataMiningSaveEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("USERID"))->SetAsInteger(DataMiningUserID());
}

// If the base Add returns false, the stream is left unread and the caller gets false.
bool TfrmDataMiningSaveEditor::Add(TStream &XMLStream, QWidget *AParentForm) {
    if (!TfrmKelvaRecordKindEditor::Add(AParentForm))
        return false;
    // The caller may have just written the stream and left it at its end, so reading restarts from
    // the beginning.
    XMLStream.SetPosition(0);
    // A dataset accepts field values only while inserting or editing, and the base Add may have
    // left the table in another state.
    if (tblMain->State() != TDataSetState::dsInsert && tblMain->State() != TDataSetState::dsEdit)
        tblMain->Edit();
    tblMain->FieldByName(QStringLiteral("DATAMININGSAVEXML"))->SetAsBytes(XMLStream.ReadBytes());
    return true;
}

TfrmDataMiningResultsEditor::TfrmDataMiningResultsEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, DataMiningResultRecordKind()) {
    edtDataMiningName = EditOf(QStringLiteral("DATAMININGNAME"));
    edtDataMiningName->setObjectName(QStringLiteral("edtDataMiningName"));
}

TfrmDataMiningResultsEditor::~TfrmDataMiningResultsEditor() = default;

void TfrmDataMiningResultsEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                         const QString &PKValue, bool Verify,
                                         QWidget *AParentForm) {
    DeleteRecord(Self, DataMiningResultRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmDataMiningResultsEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                           const QString &PKValue) {
    TDataMiningSvcClient Client;
    Client.DataMiningSvc()->DeleteDataMiningResult(PKValue);
}

// The editor is created with the application as owner and is not deleted here, so it stays open
// after this function returns.
void EditDataMiningResult(const QString &DataMiningID, QWidget *Window) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmDataMiningResultsEditor>(&Application());
    Editor->Edit(DataMiningID, Window);
}

namespace {
// The run editor is opened by the data-mining window itself, not through the data ID.
const TZOLTEditorRegistrar DataMiningSaveEditorRegistrar(QStringLiteral("Data Mining Criteria"),
                                                         EditorClassOf<TfrmDataMiningSaveEditor>());
} // namespace
