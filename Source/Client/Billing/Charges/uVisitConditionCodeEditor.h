#pragma once

#include "uVisitCodeEditor.h"

// "Visit Condition Code": an institutional condition code of a visit.
class TfrmVisitConditionCodeEditor : public TfrmVisitCodeEditor {
    Q_OBJECT
    KV_CLASS(TfrmVisitConditionCodeEditor, TfrmVisitCodeEditor)

public:
    explicit TfrmVisitConditionCodeEditor(TComponent *AOwner);
    ~TfrmVisitConditionCodeEditor() override;

    bool CheckValidity() override;
    void FormNeedString(int Kind, QString &Text) override;
};

// The condition codes' and the occurrences' common complaint.
QString ConditionCodeBlankText();
