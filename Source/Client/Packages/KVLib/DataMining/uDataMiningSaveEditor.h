#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

class TStream;

// One saved criteria set: its description; the criteria come from the data-mining window.
class KVLIB_EXPORT TfrmDataMiningSaveEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmDataMiningSaveEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmDataMiningSaveEditor(TComponent *AOwner);
    ~TfrmDataMiningSaveEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteDataMiningSave.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // A new set owned by the logged-in user.
    void NewRecord() override;
    using TfrmKelvaRecordKindEditor::Add;
    // A new set holding the compressed criteria in XMLStream; the user names it and saves.
    bool Add(TStream &XMLStream, QWidget *AParentForm);

    TDBEdit *edtDataMiningSaveName = nullptr;
};

// A stored run's description.
class KVLIB_EXPORT TfrmDataMiningResultsEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmDataMiningResultsEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmDataMiningResultsEditor(TComponent *AOwner);
    ~TfrmDataMiningResultsEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteDataMiningResult: the run with its rows, columns and values.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    TDBEdit *edtDataMiningName = nullptr;
};

// The run's editor as an MDI child, for the data-mining window.
KVLIB_EXPORT void EditDataMiningResult(const QString &DataMiningID, QWidget *Window);
