#pragma once

#include "Problem.Editor.h"

#include <QString>

#include <cstdint>

class QLabel;
class QWidget;
class TDBEdit;
class TKelDBDatePicker;

namespace uProblemRemovalEditor {
// Brings the removal editor already open on the problem to the front, else opens one.
void RemoveProblem(const QString &ProblemID, QWidget *ParentForm);
} // namespace uProblemRemovalEditor

// Ends a problem: it stays, inactive, with the date, the reason and the user who removed it.
class TfrmProblemRemovalEditor : public TfrmProblemRecordEditor {
    Q_OBJECT
    KV_CLASS(TfrmProblemRemovalEditor, TfrmProblemRecordEditor)

public:
    explicit TfrmProblemRemovalEditor(TComponent *AOwner);
    ~TfrmProblemRemovalEditor() override;

    bool Edit(const QString &ID, QWidget *AParentForm) override;
    using TfrmKelvaEditorDA::Edit;

    void NewRecord() override;
    void SaveChanges() override;

    QLabel *lblProblem = nullptr;
    TKelDBDatePicker *fdpRemoveDate = nullptr;
    TDBEdit *edtRemoveReason = nullptr;
};
