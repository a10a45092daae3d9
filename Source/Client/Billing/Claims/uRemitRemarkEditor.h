#pragma once

#include "uKelvaRecordKindEditor.h"

class QPlainTextEdit;
class TDBEdit;
struct TKelvaRecordKind;

// The practice's remittance remark codes ("Remit Remarks", tables "RemitRemarkEditor" and
// "RemitRemarkManager" of "RemitRemarkSvc", keyed by the code the user types).
const TKelvaRecordKind &RemitRemarkRecordKind();

// One remark code and its text. A new code's key is what the user types; an existing code is
// not renamed (remittances name it).
class TfrmRemitRemarkEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmRemitRemarkEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmRemitRemarkEditor(TComponent *AOwner);
    ~TfrmRemitRemarkEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The remark service's delete of the code.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;

    TDBEdit *edtRemitRemarkCode = nullptr;
    QPlainTextEdit *mmoDesc = nullptr;

private:
    void ShowDesc();
    bool FShowing = false;
};
