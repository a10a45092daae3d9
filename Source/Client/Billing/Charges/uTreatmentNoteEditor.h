#pragma once

#include "uVisitCopyEditor.h"

#include <cstdint>

class QComboBox;
class TDBEdit;

// A claim note of a charge line: its type and at most 80 characters.
class TfrmTreatmentNoteEditor : public TfrmVisitCopyEditor {
    Q_OBJECT
    KV_CLASS(TfrmTreatmentNoteEditor, TfrmVisitCopyEditor)

public:
    explicit TfrmTreatmentNoteEditor(TComponent *AOwner);
    ~TfrmTreatmentNoteEditor() override;

    // A new note of the visit's line in Dataset, the notes the treatment editor AParentForm holds.
    bool Add(std::int32_t VisitID, std::int32_t TreatmentID, QWidget *AParentForm,
             TDataSet *Dataset);
    using TfrmVisitCopyEditor::Add;

    bool CheckValidity() override;
    void FormNeedString(int Kind, QString &Text) override;

    QComboBox *cbxNoteType = nullptr;
    TDBEdit *edtNote = nullptr;

protected:
    void InitRow(TDataSet *Row) override;
    void RowOpened(TDataSet *Row) override;

private:
    std::int32_t FVisitID = 0;
    std::int32_t FTreatmentID = 0;
};

// The note types as the lists show them: "ADD - Additional Information" for "ADD".
QString TreatmentNoteTypeText(const QString &Code);
