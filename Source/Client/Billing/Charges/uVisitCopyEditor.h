#pragma once

#include "uZOLTEditor.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class TDataSet;
class TfrmZOLTEditorBase;

// An editor of one row of a copy that another editor holds in memory (a visit's claim codes, a
// line's notes): the row is posted into that copy, and the holder writes it at its own save.
class TfrmVisitCopyEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmVisitCopyEditor, TfrmZOLTEditor)

public:
    explicit TfrmVisitCopyEditor(TComponent *AOwner);
    ~TfrmVisitCopyEditor() override;

    // A new row of Copy for the holder AParentForm; InitRow fills each new row.
    bool AddTo(TDataSet *Copy, QWidget *AParentForm);
    // Copy's current row.
    bool EditCurrent(TDataSet *Copy, QWidget *AParentForm);

    void CheckDatasetDataSource() override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

protected:
    // A new row in insert state, keyed and tied to its owner.
    virtual void InitRow(TDataSet *Row) = 0;
    // A row opened for editing (a new one too, after InitRow).
    virtual void RowOpened(TDataSet *Row);
    TDataSet *Row() const;
    // A balloon at the box, titled "Problem".
    void Refuse(QWidget *At, const QString &Message);

private:
    TDataSet *FCopy = nullptr;
    QPointer<TfrmZOLTEditorBase> FHolder;
};

// The holder's copy is being edited: it waits, as under a modal window, until Editor goes.
void WaitForCopyEditor(QWidget *Holder, std::initializer_list<QWidget *> Parts,
                       TfrmZOLTEditorBase *Editor);
