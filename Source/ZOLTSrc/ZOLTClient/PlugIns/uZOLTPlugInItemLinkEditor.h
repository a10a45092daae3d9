#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

#include <QString>

#include <functional>

class QAction;
class QLabel;
class QToolBar;
class TdxTreeList;
class TqnResImageList;
class TStrings;
class TTreeListColumn;
class TTreeListNode;
class TZOLTPlugInItemList;

// Where the user chooses and orders the entries of an item link: the items still available on
// the left, the chosen ones with separators (and, when the link allows them, function-key
// shortcuts) on the right. OK writes the choice into the link's index list and calls the
// link back; Cancel changes nothing.
class KVLIB_EXPORT TfrmZOLTPlugInItemLinkEditor : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTPlugInItemLinkEditor, TfrmZOLTChoice)

public:
    explicit TfrmZOLTPlugInItemLinkEditor(TComponent *AOwner);
    ~TfrmZOLTPlugInItemLinkEditor() override;

    // Fills both lists from the items and the link's selection, and shows the window. Neither
    // list is owned; IndexList is written on OK. Raises "<class>: IndexList not assigned!" or
    // "<class>: PIItems not assigned!".
    void Open(const TZOLTPlugInItemList *PIItems, TStrings *IndexList, bool AllowShortcuts,
              std::function<void()> Callback);

    // With shortcuts, two chosen rows with the same shortcut are refused at the list.
    bool CheckValidity() override;
    // Writes the selection and calls the link back.
    void GoodClick() override;
    void FormCreate(TObject *Sender) override;

    // The actions of the two toolbars.
    void itmAddToSelectedClick();
    void itmSepClick();
    void itmRemoveClick();
    void itmMoveUpClick();
    void itmMoveDownClick();
    // The enabled states, from the lists and the focused chosen row.
    void UpdateActionStates();

    // A separator row's index holds a question mark.
    static bool IsSeparatorIndex(const QString &Index);

    QLabel *lblAvailable = nullptr;
    QToolBar *tbrAvailable = nullptr;
    QAction *itmAddToSelected = nullptr;
    TdxTreeList *tlsAvailable = nullptr;
    TTreeListColumn *tlsAvailableTitle = nullptr;
    TTreeListColumn *tlsAvailableIndex = nullptr;
    QLabel *lblSelected = nullptr;
    QToolBar *barSelected = nullptr;
    QAction *itmSep = nullptr;
    QAction *itmRemove = nullptr;
    QAction *itmMoveUp = nullptr;
    QAction *itmMoveDown = nullptr;
    TdxTreeList *tlsSelected = nullptr;
    TTreeListColumn *tlsSelectedTitle = nullptr;
    TTreeListColumn *tlsSelectedShortcut = nullptr;
    TTreeListColumn *tlsSelectedIndex = nullptr;
    TqnResImageList *iltMain = nullptr;

protected:
    const TZOLTPlugInItemList *FPIItems = nullptr;
    TStrings *FIndexList = nullptr;
    bool FAllowShortcuts = false;
    std::function<void()> FCallback;

private:
    TTreeListNode *AddSelectedRow(const QString &Title, const QString &Index,
                                  const QString &Shortcut);
    static void FocusRowAt(TdxTreeList *Tree, int Position);
};

// "< separator >", the title of a separator row.
KVLIB_EXPORT QString ZOLTPlugInItemLinkSeparatorCaption();
