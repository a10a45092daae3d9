#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QTreeWidget;

// What the drop-down hands its caller: the chosen procedure and the control it dropped under.
using TProcedureSelectDropDownCallback =
    std::function<void(int ProcedureCodeID, const QString &ProcedureCode,
                       const QString &ProcedureCodeName, QWidget *ParentControl)>;

// The pick list that drops under a procedure code or description edit while the user types:
// the active procedures beginning with the typed text. One match is chosen at once and the
// list never shows. Enter, Space or a click chooses; Escape closes; Backspace and other
// characters go back to a plain edit and close. Created with the application as owner, it frees
// itself when it closes, also when it loses activation.
class KVLIB_EXPORT TfrmProcedureDropDown : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmProcedureDropDown, TfrmZOLTDBForm)

public:
    explicit TfrmProcedureDropDown(TComponent *AOwner);
    ~TfrmProcedureDropDown() override;

    void OpenByCode(const QString &Typed, QWidget *ParentControl,
                    TProcedureSelectDropDownCallback Callback);
    void OpenByCodeName(const QString &Typed, QWidget *ParentControl,
                        TProcedureSelectDropDownCallback Callback);
    // Remembers both and places the form under the control.
    void Open(QWidget *ParentControl, TProcedureSelectDropDownCallback Callback);
    // The current row to the callback, then closes.
    void SelectProcedure();

    // Where the form goes: P is the control's client origin moved 2 pixels left and up, in
    // screen coordinates; below the control, above it when the bottom would pass the screen,
    // right-aligned with it when the right edge would.
    static QPoint DropDownPlace(QPoint P, QSize Control, QSize Form, QSize Screen);

    QTreeWidget *lvwProcedures = nullptr;

private:
    class TList;
    void Fill(const QString &Typed, bool ByName);
    void KeyInList(int Key, const QString &Text);

    QWidget *FParentControl = nullptr;
    TProcedureSelectDropDownCallback FCallback;
};
