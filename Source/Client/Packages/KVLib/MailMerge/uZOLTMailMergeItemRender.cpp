/*
 * Presents a list of merge items grouped by name in two ways, as nested submenus and as a tree in
 * a tool window, and hands the picked item to a callback. Both Render methods split an item's
 * group name into lines and go down one level per line, reusing a level that already has the same
 * title. An entry stores only its item's index, and the item is looked up again when it is picked.
 * After the list changes, Render must therefore run again before the next pick, or an index may
 * point at another item.
 */
#include "uZOLTMailMergeItemRender.h"

#include "uZOLTMailMergeInclude.h"

#include "UI/Guard.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Windows line ends are folded first, so "A\r\nB" gives "A" and "B", not "A\r". Empty lines are
// kept: "A\n\nB" makes three levels, the middle one with an empty title.
QStringList GroupLines(const QString &GroupName) {
    QString Text = GroupName;
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Text.split(u'\n');
}

} // namespace

KV_DEFINE_CLASS(TZOLTMailMergeItemRenderTBX, TComponent)

TZOLTMailMergeItemRenderTBX::TZOLTMailMergeItemRenderTBX(
    TZOLTMailMergeItemList *Items, QMenu *Root, IZOLTMailMergeItemRenderCallbackIntf *Callback)
    : TComponent(nullptr)
    , FItems(Items)
    , FCallback(Callback)
    , FRoot(Root) {}

TZOLTMailMergeItemRenderTBX::~TZOLTMailMergeItemRenderTBX() {
    // The menu belongs to someone else and may already be gone, in which case the QPointer reads
    // null. If it lives on, its entries are taken out, because their click handlers point to this
    // object.
    if (FRoot)
        FRoot->clear();
}

void TZOLTMailMergeItemRenderTBX::Render() {
    if (!FRoot)
        return;
    // Each call builds from nothing; without this a second call would list the items twice.
    FRoot->clear();
    const int Count = FItems ? FItems->Count() : 0;
    for (int I = 0; I < Count; ++I) {
        const TZOLTMailMergeItem *Item = FItems->Items(I);
        QMenu *Parent = FRoot;
        if (!Item->GroupName.isEmpty())
            for (const QString &Line : GroupLines(Item->GroupName)) {
                // Only the direct submenus of Parent are searched, so "A\nB" and "C\nB" get
                // separate B menus. A plain entry titled like the group has no menu() and is
                // passed over.
                QMenu *Found = nullptr;
                for (QAction *A : Parent->actions())
                    if (A->menu() && A->menu()->title() == Line) {
                        Found = A->menu();
                        break;
                    }
                if (!Found)
                    Found = Parent->addMenu(Line);
                Parent = Found;
            }
        QAction *Entry = Parent->addAction(Item->MailMergeItemName);
        Entry->setData(I);
        // The entry is also the context object, so the connection ends when the action is deleted.
        QObject::connect(Entry, &QAction::triggered, Entry,
                         [this, Entry] { Guarded([&] { ItemClickEvent(Entry); }); });
    }
    FRoot->setEnabled(!FRoot->actions().isEmpty());
    // The menu's own action is what a toolbar or parent menu shows, so it has to follow the menu's
    // enabled state.
    FRoot->menuAction()->setEnabled(FRoot->isEnabled());
}

void TZOLTMailMergeItemRenderTBX::ItemClickEvent(QAction *Entry) {
    if (FCallback)
        FCallback->InsertMailMergeItem(FItems->Items(Entry->data().toInt()));
}

KV_DEFINE_CLASS(TfrmZOLTMailMergeItemRenderPopupList, TfrmZOLTForm)

TfrmZOLTMailMergeItemRenderPopupList::TfrmZOLTMailMergeItemRenderPopupList(
    TComponent *AOwner, TZOLTMailMergeItemList *Items,
    IZOLTMailMergeItemRenderCallbackIntf *Callback)
    : TfrmZOLTForm(AOwner)
    , FItems(Items)
    , FCallback(Callback) {
    setObjectName(QStringLiteral("frmZOLTMailMergeItemRenderPopupList"));
    SetCaption(QStringLiteral("Mail Merge Items"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrPopup = new QToolBar(QStringLiteral("Mail merge Popup Toolbar"), this);
    Layout->addWidget(tbrPopup);
    tlsItems = new QTreeWidget(this);
    tlsItems->setObjectName(QStringLiteral("tlsItems"));
    // The hidden second column tells the kinds of node apart: "T" is a group and "F" an item. The
    // visible text can't do that, since an item may be named like a group.
    tlsItems->setColumnCount(2);
    tlsItems->setHeaderLabels({QStringLiteral("Item Name"), QStringLiteral("IsGroup")});
    tlsItems->setColumnHidden(1, true);
    tlsItems->setHeaderHidden(true);
    tlsItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Key presses go to the focused tree, not to the form, so eventFilter has to see them there
    // first.
    tlsItems->installEventFilter(this);
    Layout->addWidget(tlsItems);
    // One action serves both the toolbar and the tree's context menu, which Qt builds from the
    // tree's own actions. Run is copied into the connection because it is called long after the
    // constructor has returned.
    auto Act = [this](const QString &Caption, auto &&Run) {
        auto *A = new QAction(Caption, this);
        connect(A, &QAction::triggered, this, [Run] { Guarded(Run); });
        tbrPopup->addAction(A);
        tlsItems->addAction(A);
        return A;
    };
    itmInsertItem = Act(QStringLiteral("Insert Item"), [this] { InsertItem(); });
    itmExpandAll = Act(QStringLiteral("Expand All"), [this] { tlsItems->expandAll(); });
    itmCollapseAll = Act(QStringLiteral("Collapse All"), [this] { tlsItems->collapseAll(); });
    connect(tlsItems, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { InsertItem(); }); });
    resize(220, 320);
}

TfrmZOLTMailMergeItemRenderPopupList::~TfrmZOLTMailMergeItemRenderPopupList() = default;

TfrmZOLTMailMergeItemRenderPopupList *
TfrmZOLTMailMergeItemRenderPopupList::Create(TZOLTMailMergeItemList *Items,
                                             IZOLTMailMergeItemRenderCallbackIntf *Callback,
                                             TComponent *AOwner) {
    auto *Form =
        TfrmZOLTForm::Create<TfrmZOLTMailMergeItemRenderPopupList>(AOwner, Items, Callback);
    // Neither this method nor the constructor fills the tree; that takes a call to Render.
    Form->setWindowFlag(Qt::Tool);
    return Form;
}

void TfrmZOLTMailMergeItemRenderPopupList::Render() {
    // Painting is held back until the tree is complete, so it doesn't redraw for each added node.
    tlsItems->setUpdatesEnabled(false);
    tlsItems->clear();
    const int Count = FItems ? FItems->Count() : 0;
    for (int I = 0; I < Count; ++I) {
        const TZOLTMailMergeItem *Item = FItems->Items(I);
        QTreeWidgetItem *Group = nullptr;
        if (!Item->GroupName.isEmpty())
            for (const QString &Line : GroupLines(Item->GroupName)) {
                QTreeWidgetItem *Found = nullptr;
                // A null Group stands for the root, whose children are reached through the tree
                // widget and not through a parent node.
                const int Children = Group ? Group->childCount() : tlsItems->topLevelItemCount();
                for (int C = 0; C < Children && !Found; ++C) {
                    QTreeWidgetItem *N = Group ? Group->child(C) : tlsItems->topLevelItem(C);
                    if (N->text(1) == QLatin1String("T") && N->text(0) == Line)
                        Found = N;
                }
                if (!Found) {
                    Found = Group ? new QTreeWidgetItem(Group) : new QTreeWidgetItem(tlsItems);
                    Found->setText(0, Line);
                    Found->setText(1, QStringLiteral("T"));
                }
                Group = Found;
            }
        auto *Node = Group ? new QTreeWidgetItem(Group) : new QTreeWidgetItem(tlsItems);
        Node->setText(0, Item->MailMergeItemName);
        Node->setText(1, QStringLiteral("F"));
        Node->setData(0, Qt::UserRole, I);
    }
    tlsItems->expandAll();
    tlsItems->setUpdatesEnabled(true);
}

void TfrmZOLTMailMergeItemRenderPopupList::InsertItem() {
    const QTreeWidgetItem *Node = tlsItems->currentItem();
    // The marker is tested before the index is read: a group node has no stored index, and toInt
    // would turn that into 0, the first item.
    if (!Node || Node->text(1) != QLatin1String("F") || !FCallback)
        return;
    FCallback->InsertMailMergeItem(FItems->Items(Node->data(0, Qt::UserRole).toInt()));
}

void TfrmZOLTMailMergeItemRenderPopupList::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTForm::FormClose(Sender, Action);
    // Set after the base call so that it overrides whatever action the base class chose.
    Action = TCloseAction::caHide;
}

bool TfrmZOLTMailMergeItemRenderPopupList::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == tlsItems && Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent *>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            Guarded([this] { InsertItem(); });
            // The key counts as handled even when nothing was inserted, so the tree doesn't act on
            // it as well.
            return true;
        }
    }
    return TfrmZOLTForm::eventFilter(Watched, Event);
}
