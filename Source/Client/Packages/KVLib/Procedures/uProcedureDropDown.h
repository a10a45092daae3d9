#pragma once

#include "KVLibGlobal.h"
#include "uKelvaCodeDropDown.h"

#include <QString>

#include <functional>

class QTreeWidget;

// What the drop-down hands its caller: the chosen procedure and the control it dropped under.
using TProcedureSelectDropDownCallback =
    std::function<void(int ProcedureCodeID, const QString &ProcedureCode,
                       const QString &ProcedureCodeName, QWidget *ParentControl)>;

// The code drop-down of procedures: the active procedures beginning with the typed text.
class KVLIB_EXPORT TfrmProcedureDropDown : public TfrmKelvaCodeDropDown {
    Q_OBJECT
    KV_CLASS(TfrmProcedureDropDown, TfrmKelvaCodeDropDown)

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
    void SelectCurrent() override { SelectProcedure(); }

    QTreeWidget *lvwProcedures = nullptr;

private:
    void Fill(const QString &Typed, bool ByName);

    TProcedureSelectDropDownCallback FCallback;
};
