#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditorSADataset.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class TDataSet;
class TDBEdit;
class TInspector;
class TInspectorRow;

// One user variable of the template editor's list: its name, the values offered as a pick list
// (one a line) and its default. Applied to the template editor's table; the template's save
// sends it to the server.
class KVLIB_EXPORT TfrmMailMergeUserVarEditor final : public TfrmZOLTEditorSADataset {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeUserVarEditor, TfrmZOLTEditorSADataset)

public:
    explicit TfrmMailMergeUserVarEditor(TComponent *AOwner);
    ~TfrmMailMergeUserVarEditor() override;

    using TfrmZOLTEditorSADataset::Add;
    // A new row of DataSet with a new ID, the template's key and that unique ID.
    bool Add(const QString &MailMergeID, int NextUniqueID, TDataSet *DataSet, QWidget *ParentForm);

    void NewRecord() override;
    void OpenDatasets() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    QString NeedDataName(bool Capitalised) override;
    void FormNeedString(int Kind, QString &Text) override;

    // The "Default Value" row: plain text without choices, a pick list of them otherwise.
    void RebuildDefaultRow();
    QString DefaultValue() const;

    QLabel *lblInstructions = nullptr;
    TDBEdit *edtName = nullptr;
    QPlainTextEdit *memChoices = nullptr;
    TInspector *insDefault = nullptr;
    TInspectorRow *rowDefault = nullptr;

private:
    void PutInEdit();

    QString FMailMergeID;
    int FNextUniqueID = 0;
    int FOrderID = 0;
    bool FLoading = false;
};
