/*
 * Builds a window that lists administration tools by group and runs the one clicked. Open creates
 * the plug-in helper, and FillNavigator turns its groups and items into tree nodes, each tool node
 * carrying its position in the helper's list. A click turns that position back into an item and
 * passes it to the virtual RunTool, which either hosts the tool's panel in pnlClient or executes
 * the tool. FCurr holds the hosted panel until another panel replaces it or the window is
 * destroyed. The derived class adds log entries and a stored navigator width around the same flow.
 */
#include "uAdminToolsMain.h"

#include "uMainItems.h"

#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInManager.h"

#include "UI/Controls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "RTL/SysUtils.h"

#include <QAction>
#include <QCollator>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

KV_DEFINE_CLASS(TfrmZOLTAdminToolsMain, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfrmAdminToolsMain, TfrmZOLTAdminToolsMain)

namespace {

QString AdminToolsTr(const char *Text) {
    return QCoreApplication::translate("uAdminToolsMain", Text);
}

constexpr int AdminToolsNavWidth = 173;
constexpr int AdminToolsLogAction = 7;

class TAdminToolsWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    // The string argument is ignored, and each run creates another window, opened without a parent
    // form to centre over.
    void Execute(const QString &) override {
        TfrmZOLTForm::CreateMDISizeable<TfrmAdminToolsMain>(&Application())->Open(nullptr);
    }
};

// Without globals, a login or a log, the entry is dropped silently, so callers need no checks of
// their own.
void AdminToolsLog(const QString &Details) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return;
    if (TZOLTLogging *Log = Globals->Login->Log())
        Log->AddLogEntry(AdminToolsLogAction, Globals->Login->UserName, 0, Details);
}

} // namespace

TZOLTPlugInFactoryProc AdminToolsWindowFactory() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TAdminToolsWrapper>()); };
}

TfrmZOLTAdminToolsMain::TfrmZOLTAdminToolsMain(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(AdminToolsTr("Admin Tools"));
    SetHelpContext(1304);
    SetClientWidth(760);
    SetClientHeight(520);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setWindowTitle(AdminToolsTr("Main"));
    auto *Help = tbrMain->addAction(AdminToolsTr("Help"));
    Help->setObjectName(QStringLiteral("actHelp"));
    QObject::connect(Help, &QAction::triggered, this,
                     [this] { Guarded([&] { ShowHelpContext(HelpContext()); }); });
    auto *CloseAction = tbrMain->addAction(AdminToolsTr("Close"));
    CloseAction->setObjectName(QStringLiteral("actClose"));
    QObject::connect(CloseAction, &QAction::triggered, this, [this] { Guarded([&] { Close(); }); });
    Layout->addWidget(tbrMain);
    splMain = new QSplitter(Qt::Horizontal, Client);
    splMain->setObjectName(QStringLiteral("splMain"));
    navMain = new QTreeWidget(splMain);
    navMain->setObjectName(QStringLiteral("navMain"));
    navMain->setHeaderHidden(true);
    // A long title ("Remove Orphaned Subtransactions") wraps rather than being cut.
    KeepRowsWrapped(navMain);
    pnlClient = new QFrame(splMain);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    // RunTool adds panels through pnlClient->layout(), so the layout has to exist before the first
    // tool is run.
    new QVBoxLayout(pnlClient);
    // The navigator keeps its width as the window is resized; the host panel takes the rest.
    splMain->setStretchFactor(0, 0);
    splMain->setStretchFactor(1, 1);
    splMain->setCollapsible(0, false);
    splMain->setSizes({AdminToolsNavWidth, 760 - AdminToolsNavWidth});
    Layout->addWidget(splMain, 1);
    QObject::connect(navMain, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *Node, int) {
        Guarded([&] {
            // Tool nodes store their list position plus one. A group node stores nothing, which
            // reads as 0 and gives -1 here, so clicking a group runs no tool. A stored 3 gives
            // position 2.
            const int Index = Node->data(0, Qt::UserRole).toInt() - 1;
            if (Index >= 0)
                RunTool(FHelper->Items().Items(Index));
        });
    });
}

// The hosted panel is freed here, while pnlClient still exists; the child widgets go later, in the
// base destructors.
TfrmZOLTAdminToolsMain::~TfrmZOLTAdminToolsMain() {
    Guarded([&] { FreeCurrent(); });
}

// The helper has to be created before FillNavigator, which leaves the tree empty without one. The
// window is shown last, already filled.
void TfrmZOLTAdminToolsMain::Open(QWidget *ParentForm) {
    Center(ParentForm);
    FHelper = std::make_unique<TZOLTPlugInConsumerHelper>(
        QLatin1String(ZOLTPlugInItemTypes::AdminTools), QString());
    FillNavigator();
    ClassFormShow();
}

void TfrmZOLTAdminToolsMain::FillNavigator() {
    navMain->clear();
    if (!FHelper)
        return;
    const TZOLTPlugInItemList &Items = FHelper->Items();
    // Positions are sorted instead of the items, because each node must keep the item's position
    // in the helper's list. Titles "B", "A", "C" give the order 1, 0, 2.
    std::vector<int> Order;
    for (int I = 0; I < Items.Count(); ++I)
        Order.push_back(I);
    QCollator Collator;
    Collator.setCaseSensitivity(Qt::CaseSensitive);
    // The stable sort keeps items with equal titles in their list order.
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
        return Collator.compare(Items.Items(A)->Title, Items.Items(B)->Title) < 0;
    });
    const TZOLTPlugInGroupList &Groups = FHelper->Groups();
    for (int G = 0; G < Groups.Count(); ++G) {
        const TZOLTPlugInGroup *Group = Groups.Items(G);
        auto *GroupNode = new QTreeWidgetItem(navMain, {Group->GroupTitle});
        // Enabled but not selectable: a group can be expanded, yet never becomes the selected row.
        GroupNode->setFlags(Qt::ItemIsEnabled);
        for (const int I : Order) {
            const TZOLTPlugInItem *Item = Items.Items(I);
            if (Item->GroupIndex != Group->GroupIndex || !MainMayView(Item->Permission))
                continue;
            auto *Node = new QTreeWidgetItem(GroupNode, {Item->Title});
            // Plus one, so that position 0 stays distinct from a node without data; the click
            // handler subtracts it again.
            Node->setData(0, Qt::UserRole, I + 1);
        }
        GroupNode->setExpanded(true);
    }
}

void TfrmZOLTAdminToolsMain::FreeCurrent() {
    if (!FCurr)
        return;
    // FCurr is emptied before FreePanel runs, so a nested call finds nothing to free twice. The
    // local reference keeps the object alive until the call returns.
    TInterfacePtr<IZOLTPlugInItemPanelIntf> Current = std::exchange(FCurr, nullptr);
    Current->FreePanel();
}

// The item's own Index is a key, not a position, so it is first looked up in the helper's list. A
// null item, an unknown key or a missing object ends the call without any change to the panel on
// show.
void TfrmZOLTAdminToolsMain::RunTool(TZOLTPlugInItem *Item) {
    if (!Item || !FHelper)
        return;
    const int Index = FHelper->FindListIndexByPlugInIndex(Item->Index);
    if (Index < 0)
        return;
    TInterfacePtr<IZOLTPlugInItemIntf> Instance = FHelper->GetInterfaceByListIndex(Index);
    if (!Instance)
        return;
    TInterfacePtr<IZOLTPlugInItemPanelIntf> Panel;
    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Run;
    // A tool that offers both interfaces is treated as a panel. One that is only executed leaves
    // the current panel in place.
    if (Supports(Instance, Panel)) {
        // The old panel goes before the new one is prepared, since both use pnlClient. FCurr is
        // set before Prepare, so a panel whose preparation throws is still freed later.
        FreeCurrent();
        FCurr = Panel;
        Panel->Prepare(pnlClient);
        // The widget is added only if it sits directly in pnlClient and the layout does not hold
        // it yet.
        if (QWidget *W = Panel->GetWinControl(); W && W->parentWidget() == pnlClient)
            if (pnlClient->layout()->indexOf(W) < 0)
                pnlClient->layout()->addWidget(W);
    } else if (Supports(Instance, Run)) {
        Run->Execute(QString());
    }
}

TfrmAdminToolsMain::TfrmAdminToolsMain(TComponent *AOwner)
    : TfrmZOLTAdminToolsMain(AOwner) {
    const QString WidthItem = navMain->objectName() + QStringLiteral("Width");
    AdminToolsLog(AdminToolsTr("Opened admin tools window"));
    FNavWidth = AdminToolsNavWidth;
    FSettings = ZOLTUserFormSettings(this, [&](TZOLTDataList &List) {
        List.AddConfigItem(WidthItem, std::int32_t(AdminToolsNavWidth));
    });
    // The width is kept at 1 or more, so a stored zero or negative value cannot hide the
    // navigator.
    if (FSettings)
        FNavWidth = std::max(1, FSettings->LookUp(WidthItem)->AsInteger());
    // Provisional sizes from the client width; the first showEvent sets them again from the real
    // splitter width.
    splMain->setSizes({FNavWidth, std::max(1, ClientWidth() - FNavWidth)});
}

TfrmAdminToolsMain::~TfrmAdminToolsMain() {
    if (FSettings)
        Guarded([&] {
            // A window never laid out has no width of its own: the stored one stays.
            const int Width = FShown ? splMain->sizes().value(0, FNavWidth) : FNavWidth;
            FSettings->LookUp(navMain->objectName() + QStringLiteral("Width"))->SetAsInteger(Width);
            FSettings->WriteConfigToStorage();
        });
}

// Only the first show applies the stored width. Later shows return early, so a width the user has
// dragged survives hiding and showing the window.
void TfrmAdminToolsMain::showEvent(QShowEvent *Event) {
    TfrmZOLTAdminToolsMain::showEvent(Event);
    if (FShown)
        return;
    FShown = true;
    // Laid out now: the stored width is what the navigator gets, whatever the window's size.
    if (QLayout *Layout = splMain->parentWidget()->layout())
        Layout->activate();
    // With a splitter 1000 wide and a stored width of 200, the parts become 200 and 800. The
    // second part is at least 1, even when the splitter is narrower than the navigator.
    splMain->setSizes({FNavWidth, std::max(1, splMain->width() - FNavWidth)});
}

// The entry is written before the tool runs, so it records the request even if the base method
// then finds nothing to run.
void TfrmAdminToolsMain::RunTool(TZOLTPlugInItem *Item) {
    if (Item)
        AdminToolsLog(AdminToolsTr("Executed admin tool: ") + Item->Title);
    TfrmZOLTAdminToolsMain::RunTool(Item);
}
