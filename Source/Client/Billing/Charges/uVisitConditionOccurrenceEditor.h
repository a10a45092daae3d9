#pragma once

#include "uVisitCodeEditor.h"

class TKelDBDatePicker;

// "Visit Condition Occurrence": a condition code of a visit with the dates it held.
class TfrmVisitConditionOccurrenceEditor : public TfrmVisitCodeEditor {
    Q_OBJECT
    KV_CLASS(TfrmVisitConditionOccurrenceEditor, TfrmVisitCodeEditor)

public:
    explicit TfrmVisitConditionOccurrenceEditor(TComponent *AOwner);
    ~TfrmVisitConditionOccurrenceEditor() override;

    bool CheckValidity() override;
    void FormNeedString(int Kind, QString &Text) override;

    TKelDBDatePicker *dtpStartDate = nullptr;
    TKelDBDatePicker *dtpEndDate = nullptr;
};
