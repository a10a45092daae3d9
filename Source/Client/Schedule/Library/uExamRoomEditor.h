#pragma once

#include "uKelvaRecordKindEditor.h"

class TDBEdit;

// One exam room: its name, at most 10 characters; the server's complaint about the name shows
// at its box.
class TfrmExamRoomEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmExamRoomEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmExamRoomEditor(TComponent *AOwner);
    ~TfrmExamRoomEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // ExamRoomSvc.Delete for a key that is a positive integer; any other key deletes nothing.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    TDBEdit *edtExamRoomName = nullptr;
};
