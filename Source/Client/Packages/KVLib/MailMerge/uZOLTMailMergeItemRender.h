#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include "RTL/Components.h"
#include "RTL/Interfaces.h"

#include <QPointer>

class IZOLTMailMergeItemRenderCallbackIntf;
class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TZOLTMailMergeItem;
class TZOLTMailMergeItemList;

// The available merge items as a nested menu under a toolbar submenu: one submenu per line of
// an item's group, items in list order; a click inserts the item through the callback.
class KVLIB_EXPORT TZOLTMailMergeItemRenderTBX : public TComponent {
    KV_CLASS(TZOLTMailMergeItemRenderTBX, TComponent)

public:
    TZOLTMailMergeItemRenderTBX(TZOLTMailMergeItemList *Items, QMenu *Root,
                                IZOLTMailMergeItemRenderCallbackIntf *Callback);
    ~TZOLTMailMergeItemRenderTBX() override;

    void SetItems(TZOLTMailMergeItemList *Items) { FItems = Items; }
    // Rebuilds the menu; the root is enabled when it has an entry.
    void Render();
    // The entry's tag is its item's index.
    void ItemClickEvent(QAction *Entry);

private:
    TZOLTMailMergeItemList *FItems; // not owned
    TInterfacePtr<IZOLTMailMergeItemRenderCallbackIntf> FCallback;
    QPointer<QMenu> FRoot; // not owned
};

// The "Mail Merge Items" tool window: the items in a tree by their groups. Closing it only
// hides it.
class KVLIB_EXPORT TfrmZOLTMailMergeItemRenderPopupList : public TfrmZOLTForm {
    KV_CLASS(TfrmZOLTMailMergeItemRenderPopupList, TfrmZOLTForm)

public:
    TfrmZOLTMailMergeItemRenderPopupList(TComponent *AOwner, TZOLTMailMergeItemList *Items,
                                         IZOLTMailMergeItemRenderCallbackIntf *Callback);
    ~TfrmZOLTMailMergeItemRenderPopupList() override;

    static TfrmZOLTMailMergeItemRenderPopupList *
    Create(TZOLTMailMergeItemList *Items, IZOLTMailMergeItemRenderCallbackIntf *Callback,
           TComponent *AOwner);

    void Render();
    // The focused node's item, when it is an item node; a group node inserts nothing.
    void InsertItem();
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    QTreeWidget *tlsItems = nullptr;
    QToolBar *tbrPopup = nullptr;
    QAction *itmInsertItem = nullptr;
    QAction *itmExpandAll = nullptr;
    QAction *itmCollapseAll = nullptr;
    TZOLTMailMergeItemList *FItems; // not owned

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TInterfacePtr<IZOLTMailMergeItemRenderCallbackIntf> FCallback;
};
