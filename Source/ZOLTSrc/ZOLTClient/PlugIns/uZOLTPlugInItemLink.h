#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Strings.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QAction;
class QWidget;
class TComponent;
class TCustomImageList;
class TfrmZOLTPlugInItemLinkEditor;
class TZOLTPlugInItemLink;

// One entry of what a link shows: a separator, or a cached item (not owned) with its shortcut.
struct KVLIB_EXPORT TZOLTPlugInItemLinkDisplayItem {
    bool IsSeparator = false;
    TZOLTPlugInItem *Item = nullptr;
    QKeySequence ShortCut;
};

// Before a chosen item runs; clearing Allow stops it.
using TZOLTPlugInItemLinkExecuteEvent =
    std::function<void(TZOLTPlugInItemLink *Link, TZOLTPlugInItem *Item, bool &Allow)>;

// A user's ordered choice among the items of one type, with separators and (when allowed)
// shortcuts, followed by a "Configure List" entry that opens the link editor. IndexList holds
// one line per entry: the item's Index ("Index=F5" with shortcuts, nothing after the equals
// sign for none), an empty line for a separator. Made with Create<T>(...), which renders it.
class KVLIB_EXPORT TZOLTPlugInItemLink : public TObject {
public:
    // IndexList and Supports as text, lines separated by line breaks. The items of the type
    // are loaded unfiltered; the Supports lines filter them in AfterConstruction.
    TZOLTPlugInItemLink(TComponent *FormOwner, const QString &PlugInItemTypeID,
                        const QString &IndexList, const QString &Supports,
                        TZOLTPlugInItemLinkExecuteEvent OnExecute, TCustomImageList *ImageList,
                        bool AllowShortcuts);
    TZOLTPlugInItemLink(const TZOLTPlugInItemLink &) = delete;
    TZOLTPlugInItemLink &operator=(const TZOLTPlugInItemLink &) = delete;
    ~TZOLTPlugInItemLink() override;

    template <class T, class... A> static std::unique_ptr<T> Create(A &&...args) {
        static_assert(std::is_base_of_v<TZOLTPlugInItemLink, T>, "an item link");
        std::unique_ptr<T> Link(new T(std::forward<A>(args)...));
        Link->AfterConstruction();
        return Link;
    }

    // Drops the items FilterItem refuses, then FillDisplayItems and RenderItems.
    virtual void AfterConstruction();

    // -- virtual operations, in slot order
    virtual void RenderItems() = 0;
    // DisplayList from IndexList: a line naming no loaded item adds nothing.
    virtual void FillDisplayItems();
    // Without Supports every item passes; otherwise one whose Supports text contains one of
    // the lines (letter case counts).
    virtual void FilterItem(TZOLTPlugInItem *Item, bool &Include);
    // The editor Configure opens; none in the base.
    virtual TfrmZOLTPlugInItemLinkEditor *NeedEditorForm();
    // OnExecute may refuse; then the plug-in manager runs the item with CustomStrData's text.
    virtual void ExecuteItem(TZOLTPlugInItem *Item);

    // The current selection as text, for the owner to store when Modified is set.
    QString GetIndexList() const;
    // Raises "<class>: NeedEditorForm not defined!" when there is no editor.
    void Configure();
    // The editor's OK: Modified, the display filled again and rendered.
    void Callback();

    // The loaded items of the type that passed the filter, in list order.
    const TZOLTPlugInItemList &Items() const { return FItems; }

    std::unique_ptr<TZOLTPlugInConsumerHelper> Helper;
    TStringList Supports;
    std::vector<std::unique_ptr<TZOLTPlugInItemLinkDisplayItem>> DisplayList;
    QString PlugInItemTypeID;
    TStringList IndexList;
    TZOLTPlugInItemLinkExecuteEvent OnExecute;
    TComponent *FormOwner = nullptr;
    TCustomImageList *ImageList = nullptr;
    bool AllowShortcuts = false;
    bool Modified = false;
    TStringList CustomStrData;
    TStringList TmpStrList;

private:
    TZOLTPlugInItemList FItems{false};
    // The open editor goes with the link: it writes into IndexList.
    QPointer<QWidget> FEditor;
};

// The link rendered under a toolbar or menu (a QToolBar, a QMenu or any widget whose actions
// are its entries).
class KVLIB_EXPORT TZOLTPlugInItemLinkTBX : public TZOLTPlugInItemLink {
public:
    // Raises "<class>: TBItem is not defined!" without TBItem.
    TZOLTPlugInItemLinkTBX(QWidget *TBItem, TComponent *FormOwner, const QString &PlugInItemTypeID,
                           const QString &IndexList, const QString &Supports,
                           TZOLTPlugInItemLinkExecuteEvent OnExecute, TCustomImageList *ImageList,
                           bool AllowShortcuts);
    ~TZOLTPlugInItemLinkTBX() override;

    // ImageList and the sub-items of the toolbar item cleared; one entry per display entry
    // (its position as the entry's data), a separator after them when there were any, and
    // "Configure List" (data -1).
    void RenderItems() override;

    QWidget *TBItem() const { return FTBItem; }

protected:
    QPointer<QWidget> FTBItem;

private:
    void EntryClicked(int Tag);

    QList<QPointer<QAction>> FActions;
};

// "Configure List", the caption of the last entry of every link.
KVLIB_EXPORT QString ZOLTPlugInItemLinkConfigureCaption();
