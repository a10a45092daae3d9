#pragma once

#include "uVisitCodeEditor.h"

class TZOLTDBCurrencyEdit;

// "Visit Value Code": an institutional value code of a visit with its amount.
class TfrmVisitValueCodeEditor : public TfrmVisitCodeEditor {
    Q_OBJECT
    KV_CLASS(TfrmVisitValueCodeEditor, TfrmVisitCodeEditor)

public:
    explicit TfrmVisitValueCodeEditor(TComponent *AOwner);
    ~TfrmVisitValueCodeEditor() override;

    bool CheckValidity() override;
    void FormNeedString(int Kind, QString &Text) override;

    TZOLTDBCurrencyEdit *edtAmount = nullptr;
};
