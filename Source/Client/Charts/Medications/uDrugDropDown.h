#pragma once

#include "uKelvaCodeDropDown.h"

#include <QString>

#include <functional>

class QWidget;

// What the drop-down hands its caller: the chosen drug and the control it dropped under.
using TDrugSelectDropDownCallback =
    std::function<void(const QString &DrugID, const QString &DrugName, QWidget *ParentControl)>;

// The active drugs of the library whose names begin with the typed text, in a list under the
// box they were typed in; exactly one is taken at once, without the list. Enter, Space or a
// click chooses, Escape closes; in a plain edit box Backspace and other characters go back to
// the box, a data-aware box is left as it is. Created with the application as owner; it frees
// itself when it closes, also when it loses activation.
class TfrmDrugDropDown : public TfrmKelvaCodeDropDown {
    Q_OBJECT
    KV_CLASS(TfrmDrugDropDown, TfrmKelvaCodeDropDown)

public:
    explicit TfrmDrugDropDown(TComponent *AOwner);
    ~TfrmDrugDropDown() override;

    void OpenByDrugName(const QString &DrugName, QWidget *ParentControl,
                        TDrugSelectDropDownCallback SelectCallback);
    // The current row to the callback, then closes.
    void SelectCurrent() override;

    QTreeWidget *lvwDrugs = nullptr;
    TDrugSelectDropDownCallback ResultProc;

protected:
    // A data-aware box keeps its text: the record is the caller's to change.
    QLineEdit *TypingEdit() const override;
};
