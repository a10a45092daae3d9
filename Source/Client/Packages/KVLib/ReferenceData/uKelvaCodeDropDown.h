#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The pick list that drops under a code or description edit while the user types (procedures,
// diagnoses): a code column and a name column, each row keyed by its record's ID. One match is
// chosen at once and the list never shows. Enter, Space or a click chooses; Escape closes;
// Backspace and other characters go back to a plain edit, and close the list. Created with the
// application as owner, it frees itself when it closes, also when it loses activation.
class KVLIB_EXPORT TfrmKelvaCodeDropDown : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmKelvaCodeDropDown, TfrmZOLTDBForm)

public:
    TfrmKelvaCodeDropDown(TComponent *AOwner, const QString &ListName, const QStringList &Headers);
    ~TfrmKelvaCodeDropDown() override;

    // Remembers the control and places the form under it (above it and right-aligned where the
    // screen ends, as every pop-up form goes).
    void PlaceUnder(QWidget *ParentControl);
    QWidget *ParentControl() const { return FParentControl; }

    // The current row chosen; each kind decides what that means.
    virtual void SelectCurrent() = 0;

    QTreeWidget *lvwCodes = nullptr;

protected:
    void ClearRows();
    QTreeWidgetItem *AddRow(int ID, const QString &Code, const QString &Name);
    // After filling: the first row current; exactly one is chosen at once, otherwise the form
    // shows with the list focused.
    void ShowFilled();
    // The edit whose text Backspace and other characters change; by default the control the
    // list dropped under when it is a line edit.
    virtual QLineEdit *TypingEdit() const;
    // The current row's key, code and name (0 and empty without one).
    int CurrentID() const;
    QString CurrentCode() const;
    QString CurrentName() const;

private:
    class TList;
    void KeyInList(int Key, const QString &Text);

    QWidget *FParentControl = nullptr;
};

class QEvent;
class QLineEdit;

// The keys of a box whose typed code or description a drop-down completes, for its window's
// event filter: Tab, Enter and Down ask Leave(true), which answers true when it opened the
// drop-down; otherwise the focus moves on (back with Shift or Backtab), and the key is taken
// either way. Leaving the box asks Leave(false). True when the event was taken.
KVLIB_EXPORT bool KelvaCodeBoxEvent(QLineEdit *Box, QEvent *Event,
                                    const std::function<bool(bool Open)> &Leave);
