/*
 * Edits one exam room on top of the generic record kind editor, which gets its fields and texts
 * from ExamRoomRecordKind. Deletion is static and goes through a short-lived service client.
 */
#include "uExamRoomEditor.h"

#include "uExamRoomSvcClient.h"
#include "uScheduleLibraryKinds.h"

#include "uKelvaRecordKind.h"

#include "KVSvrSchedule_Intf.h"

#include "RTL/FormatUtils.h"

KV_DEFINE_CLASS(TfrmExamRoomEditor, TfrmKelvaRecordKindEditor)

TfrmExamRoomEditor::TfrmExamRoomEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ExamRoomRecordKind()) {
    SetHelpContext(1088);
    // The kind's edit is in the field map already.
    edtExamRoomName = EditOf(QStringLiteral("EXAMROOMNAME"));
    resize(420, 150);
}

TfrmExamRoomEditor::~TfrmExamRoomEditor() = default;

void TfrmExamRoomEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ExamRoomRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmExamRoomEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TExamRoomSvcClient Client;
    // Text that is no integer becomes -1, so "abc" and "0" both fail the test below.
    const int ExamRoomID = StrToIntDef(PKValue, -1);
    if (ExamRoomID > 0)
        Client.ExamRoomSvc->Delete(ExamRoomID);
}
