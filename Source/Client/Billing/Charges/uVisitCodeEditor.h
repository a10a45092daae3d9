#pragma once

#include "uVisitCopyEditor.h"

#include <cstdint>

class QGroupBox;
class TDBEdit;

// What the three editors of a visit's claim-code lists share: a new code takes the next order
// number of its list, a new GUID key and the visit; the code box takes two upper-case letters.
class TfrmVisitCodeEditor : public TfrmVisitCopyEditor {
    Q_OBJECT
    KV_CLASS(TfrmVisitCodeEditor, TfrmVisitCopyEditor)

public:
    // KeyField: the list's GUID key; CodeField: its code; Group: the caption of the editor's box.
    TfrmVisitCodeEditor(TComponent *AOwner, const QString &KeyField, const char *CodeField,
                        const QString &Group);
    ~TfrmVisitCodeEditor() override;

    // A new code of the visit; OrderID is the number of codes the list holds.
    bool Add(std::int32_t VisitID, int OrderID, QWidget *AParentForm, TDataSet *Dataset);
    using TfrmVisitCopyEditor::Add;

    QGroupBox *grpMain = nullptr;
    TDBEdit *edtCode = nullptr;

protected:
    void InitRow(TDataSet *Row) override;
    void RowOpened(TDataSet *Row) override;
    // The code must be there; Message is the list's own text.
    bool CodeGiven(const QString &Message);

private:
    std::int32_t FVisitID = 0;
    int FCurOrderID = -1;
};
