/*
 * Runs the data mining window, where the user builds a tree of AND and OR branches with plug-in
 * criteria under them, mines it and looks through the stored runs. The tree is the working copy:
 * criterion nodes point to objects kept in FCriteria, and outside code reaches nodes through the
 * references that Ref makes. StartMining hands the window to the engine and then reloads the
 * stored runs, whose focused row decides what ShowStoredResult fetches. Criteria objects have to
 * be detached before their nodes are deleted, or they would point to nodes that are gone.
 */
#include "uDataMining.h"

#include "uDataMiningResultsData.h"
#include "uDataMiningSaveManager.h"
#include "uDataMiningSvcClient.h"
#include "uFramePatientMultiSelect.h"
#include "uPatientEditor.h"
#include "uPatientListReports.h"
#include "uZOLTDatabaseObjectManagerData.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDataMining, TfrmZOLTChoice)

namespace {

Q_LOGGING_CATEGORY(lcDataMiningWindow, "kelva.datamining.window")

// A logical table of the data-mining service for one run.
void DmOpenRun(TDAMemDataTable &Table, const char *LogicalName, TDARemoteDataAdapter *Adapter,
               const QString &DataMiningID) {
    Table.SetLogicalName(QLatin1String(LogicalName));
    Table.SetRemoteDataAdapter(Adapter);
    Table.Params().Add(QStringLiteral("DATAMININGID"))->SetValue(Variant(DataMiningID));
    Table.Open();
}

QString DmTr(const char *Text) {
    return QCoreApplication::translate("uDataMining", Text);
}

// These are positions, so they must follow the order in which the constructor creates the columns:
// DisplayText, PlugInItemIdx, UniqueIdx in the criteria tree and Title, ID, IsItem in the
// available list. Reordering the NewDmColumn calls alone would make the code read the wrong cells.
constexpr int DmDisplayTextCol = 0;
constexpr int DmPlugInItemIdxCol = 1;
constexpr int DmUniqueIdxCol = 2;
constexpr int DmAvailTitleCol = 0;
constexpr int DmAvailIDCol = 1;
constexpr int DmAvailIsItemCol = 2;

// These words go into a branch's PlugInItemIdx cell, where a criterion has its plug-in's index.
// IsBranch and AddCriteriaNode compare against them, so they stay untranslated, unlike the text
// from BranchText.
const char *const DmAnd = "AND";
const char *const DmOr = "OR";

QString BranchText(bool IsAnd) {
    return IsAnd ? DmTr("AND Branch - all items under this branch will be ANDed together")
                 : DmTr("OR Branch - all items under this branch will be ORed together");
}

TdxTreeList *NewDmTree(TComponent *Owner, QWidget *Parent, const char *Name) {
    auto *Tree = new TdxTreeList(Owner);
    Tree->SetName(QLatin1String(Name));
    Tree->setParent(Parent);
    Tree->SetOption(TTreeListOption::aoRowSelect, true);
    return Tree;
}

TTreeListColumn *NewDmColumn(TdxTreeList *Tree, const char *Name, const QString &Caption,
                             int Width) {
    TTreeListColumn *Column = Tree->CreateColumn();
    Column->SetName(QLatin1String(Name));
    Column->SetCaption(Caption);
    Column->SetWidth(Width);
    Column->SetReadOnly(true);
    return Column;
}

QAction *NewDmAction(QToolBar *Bar, const char *Name, const QString &Caption) {
    QAction *Action = Bar->addAction(Caption);
    Action->setObjectName(QLatin1String(Name));
    return Action;
}

QToolBar *NewDmBar(QWidget *Parent, const char *Name, const QString &Caption) {
    auto *Bar = new QToolBar(Parent);
    Bar->setObjectName(QLatin1String(Name));
    Bar->setWindowTitle(Caption);
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return Bar;
}

// True only when the answer is Yes. DefaultYes picks the preselected button: callers that delete
// something pass false, those that clear or overwrite the criteria pass true.
bool DmConfirm(const QString &Question, bool DefaultYes) {
    return AppMsgBox(DmTr("Confirm"), DmTr("Confirm"), Question, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                     DefaultYes ? 1 : 2, 0, ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

// A static inside the function is set up on the first call, so a module can register its procedure
// during start-up, whatever the order of global initialisation. The reference makes it one slot
// for registering, testing and calling.
TDataMiningPrintLabelsProc &DmPrintLabels() {
    static TDataMiningPrintLabelsProc Proc;
    return Proc;
}

// Loading criteria over changed ones asks first.
bool DmMayOverwrite(bool Modified) {
    return !Modified ||
           DmConfirm(DmTr("This will overwrite all criteria.  Are you absolutely sure you want "
                          "to do this?"),
                     true);
}

class TDataMiningWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &) override { OpenDataMining(); }
};

} // namespace

// A tree node as the criteria document and the engine see it; made on demand per node.
class TDataMiningNodeRef : public IDataMiningCriteriaNode {
public:
    TDataMiningNodeRef(const TfrmDataMining &Form, TTreeListNode *Node)
        : FForm(Form)
        , FNode(Node) {}

    // The marker cell is tested first, then the attached object. A node with neither is cnkOther,
    // as happens to a loaded node whose plug-in index FHelperAvailCrit does not find.
    TDataMiningCriteriaNodeKind Kind() const override {
        if (FForm.IsBranch(FNode))
            return TDataMiningCriteriaNodeKind::cnkBranch;
        return CriteriaObject() ? TDataMiningCriteriaNodeKind::cnkCriteria
                                : TDataMiningCriteriaNodeKind::cnkOther;
    }
    QString UniqueIdx() const override { return FNode->Strings(DmUniqueIdxCol); }
    QString PlugInItemIdx() const override { return FNode->Strings(DmPlugInItemIdxCol); }
    QString DisplayText() const override { return FNode->Strings(DmDisplayTextCol); }
    QString CriteriaText() const override {
        const TDataMiningCriteria *C = CriteriaObject();
        return C ? C->Criteria()->Text() : QString();
    }
    int ChildCount() const override { return FNode->Count(); }
    IDataMiningCriteriaNode *Child(int Index) const override;
    TDataMiningCriteria *CriteriaObject() const override {
        // Data is an untyped pointer, so the cast must name the very type that was stored;
        // AddSelectedCriteria and AddCriteriaNode both store a TDataMiningCriteriaEx.
        return static_cast<TDataMiningCriteriaEx *>(FNode->Data());
    }

    const TfrmDataMining &FForm;
    TTreeListNode *FNode;
    // Set by TfrmDataMining::Ref right after construction. Child needs it to get references that
    // the window owns and reuses.
    std::function<TDataMiningNodeRef *(TTreeListNode *)> FRef;
};

IDataMiningCriteriaNode *TDataMiningNodeRef::Child(int Index) const {
    return FRef(FNode->Items(Index));
}

QString DataMiningCriteriaItemType() {
    return QStringLiteral("DD2A26A6EE934C12BF19DA7A6E6F9A4C");
}

QString DataMiningResultsToolbarItemType() {
    return QStringLiteral("373B5FE083C743DEAB27DFC24913AC5F");
}

TDataMiningCriteriaEx::TDataMiningCriteriaEx(int ColNum)
    : FColNum(ColNum) {}

TDataMiningCriteriaEx::~TDataMiningCriteriaEx() = default;

// A detached criterion ignores new text, so a dialog that outlives the node cannot write to it.
// Otherwise the base object and the node's cell in column FColNum both get the text.
void TDataMiningCriteriaEx::SetDisplayText(const QString &Text) {
    if (!Attached())
        return;
    TDataMiningCriteria::SetDisplayText(Text);
    if (Node)
        Node->SetStrings(FColNum, Text);
}

// Only forgets the node; deleting it is left to the caller, as in DeleteSelected and
// ClearCriteria. Cancel is the counterpart that removes the node itself.
void TDataMiningCriteriaEx::Detach() {
    TDataMiningCriteria::Detach();
    Node = nullptr;
}

// The object stays in FCriteria->Items after its node is deleted, so pointers to it remain valid
// while the call that led here is still running.
void TDataMiningCriteriaEx::Cancel() {
    TDataMiningCriteria::Cancel();
    if (Node)
        Node->Delete();
    Node = nullptr;
}

// Builds both pages first, then wires the actions, creates the service objects and fills the
// available list. UpdateCommands comes last because it touches actions and trees of both pages.
TfrmDataMining::TfrmDataMining(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FCriteria(std::make_unique<TDataMiningCriteriaList>())
    , FData(std::make_unique<TdatDataMiningResultsData>(nullptr, nullptr))
    , FResults(std::make_unique<TDataMiningResultList>()) {
    SetCaption(DmTr("Data Mining"));
    SetHelpContext(1331);
    SetClientWidth(820);
    SetClientHeight(560);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);

    auto *Setup = new QWidget;
    Setup->setObjectName(QStringLiteral("tabSetup"));
    auto *SetupLayout = new QHBoxLayout(Setup);
    auto *Mining = new QVBoxLayout;
    Mining->addWidget(new QLabel(DmTr("  Mining Criteria"), Setup));
    auto *Bars = new QHBoxLayout;
    tbrMining = NewDmBar(Setup, "tbrMining", DmTr("Mining Criteria"));
    actStartMining = NewDmAction(tbrMining, "actStartMining", DmTr("Start &Mining"));
    actAddAnd = NewDmAction(tbrMining, "actAddAnd", DmTr("Add A&ND"));
    actAddOr = NewDmAction(tbrMining, "actAddOr", DmTr("Add &OR"));
    actChangeBranch = NewDmAction(tbrMining, "actChangeBranch", DmTr("C&hange To And"));
    actEditCriteria = NewDmAction(tbrMining, "actEditCriteria", DmTr("&Edit Critieria"));
    actDelete = NewDmAction(tbrMining, "actDelete", DmTr("&Delete"));
    tbrManagement = NewDmBar(Setup, "tbrManagement", DmTr("Criteria Management"));
    actClear = NewDmAction(tbrManagement, "actClear", DmTr("&Clear"));
    actImport = NewDmAction(tbrManagement, "actImport", DmTr("&Import"));
    actExport = NewDmAction(tbrManagement, "actExport", DmTr("E&xport"));
    Bars->addWidget(tbrMining);
    Bars->addWidget(tbrManagement);
    Bars->addStretch();
    Mining->addLayout(Bars);
    tlsCriteria = NewDmTree(this, Setup, "tlsCriteria");
    tlsCriteriaDisplayText =
        NewDmColumn(tlsCriteria, "tlsCriteriaDisplayText", DmTr("DisplayText"), 400);
    tlsCriteriaPlugInItemIdx =
        NewDmColumn(tlsCriteria, "tlsCriteriaPlugInItemIdx", DmTr("PlugInItemIdx"), 120);
    tlsCriteriaUniqueIdx = NewDmColumn(tlsCriteria, "tlsCriteriaUniqueIdx", DmTr("UniqueIdx"), 120);
    tlsCriteria->SetOption(TTreeListOption::aoMultiSelect, true);
    Mining->addWidget(tlsCriteria, 1);
    auto *Available = new QVBoxLayout;
    Available->addWidget(new QLabel(DmTr("  Available Criteria"), Setup));
    tbrAvailable = NewDmBar(Setup, "tbrAvailable", DmTr("Available Critieria"));
    actAddSelected = NewDmAction(tbrAvailable, "actAddSelected", DmTr("Add Selected"));
    Available->addWidget(tbrAvailable);
    tlsAvailCrit = NewDmTree(this, Setup, "tlsAvailCrit");
    tlsAvailCritTitle = NewDmColumn(tlsAvailCrit, "tlsAvailCritTitle", DmTr("Title"), 180);
    tlsAvailCritID = NewDmColumn(tlsAvailCrit, "tlsAvailCritID", DmTr("ID"), 80);
    tlsAvailCritIsItem = NewDmColumn(tlsAvailCrit, "tlsAvailCritIsItem", DmTr("IsItem"), 40);
    // Hidden from the user, but AddSelectedCriteria reads it to tell a plug-in item from a group
    // heading.
    tlsAvailCritIsItem->SetVisible(false);
    Available->addWidget(tlsAvailCrit, 1);
    SetupLayout->addLayout(Mining, 3);
    SetupLayout->addLayout(Available, 1);
    // Added first, this page has index 0 and the results page 1; RerunCriteria and StartMining
    // switch pages by these numbers.
    pgcMain->addTab(Setup, DmTr("Setup"));

    auto *ResultsPage = new QWidget;
    ResultsPage->setObjectName(QStringLiteral("tabResults"));
    auto *ResultsLayout = new QVBoxLayout(ResultsPage);
    auto *StoredLayout = new QHBoxLayout;
    auto *StoredSide = new QVBoxLayout;
    StoredSide->addWidget(new QLabel(DmTr("  Stored Results"), ResultsPage));
    tbrStored = NewDmBar(ResultsPage, "tbrStored", DmTr("Available Critieria"));
    actDeleteStored = NewDmAction(tbrStored, "actDeleteStored", DmTr("&Delete"));
    actDeleteAllStored = NewDmAction(tbrStored, "actDeleteAllStored", DmTr("Delete &All"));
    StoredSide->addWidget(tbrStored);
    tlsStored = NewDmTree(this, ResultsPage, "tlsStored");
    tlsStored->SetShowRoot(false);
    tlsStored->SetOption(TTreeListOption::aoMultiSelect, true);
    NewDmColumn(tlsStored, "tlsStoredDate", DmTr("Date"), 80);
    NewDmColumn(tlsStored, "tlsStoredTime", DmTr("Time"), 70);
    NewDmColumn(tlsStored, "tlsStoredDescription", DmTr("Description"), 140);
    // The hidden cell at index 3 holds the run's key, which FocusedStoredID and DeleteStoredRows
    // read back, so this column has to stay the fourth.
    NewDmColumn(tlsStored, "tlsStoredID", QStringLiteral("DATAMININGID"), 0)->SetVisible(false);
    StoredSide->addWidget(tlsStored, 1);
    StoredLayout->addLayout(StoredSide, 1);
    auto *Details = new QVBoxLayout;
    StoredLayout->addLayout(Details, 3);
    ResultsLayout->addLayout(StoredLayout, 1);
    // From here on the name stands for the right-hand column, so the details label, toolbar and
    // tree land beside the stored runs and not below them.
    ResultsLayout = Details;
    ResultsLayout->addWidget(new QLabel(DmTr("  Details"), ResultsPage));
    tbrResults = NewDmBar(ResultsPage, "tbrResults", DmTr("Results"));
    actRerunCriteria = NewDmAction(tbrResults, "actRerunCriteria", DmTr("&Rerun Criteria"));
    actEditPatient = NewDmAction(tbrResults, "actEditPatient", DmTr("Edit Patient"));
    actPrintList = NewDmAction(tbrResults, "actPrintList", DmTr("&Print List"));
    actPrintLabels = NewDmAction(tbrResults, "actPrintLabels", DmTr("Print Labels"));
    ResultsLayout->addWidget(tbrResults);
    tlsResults = NewDmTree(this, ResultsPage, "tlsResults");
    tlsResults->SetShowRoot(false);
    ResultsLayout->addWidget(tlsResults, 1);
    pgcMain->addTab(ResultsPage, DmTr("Results"));

    // Click is copied into the connected lambda because the parameter is gone once Wire returns,
    // while the action can fire as long as the window lives.
    const auto Wire = [this](QAction *Action, std::function<void()> Click) {
        connect(Action, &QAction::triggered, this, [Click] { Guarded([&] { Click(); }); });
    };
    Wire(actAddSelected, [this] { AddSelectedCriteria(); });
    Wire(actStartMining, [this] { StartMining(); });
    Wire(actAddAnd, [this] { AddBranch(true); });
    Wire(actAddOr, [this] { AddBranch(false); });
    Wire(actChangeBranch, [this] { ChangeBranch(); });
    Wire(actEditCriteria, [this] { EditSelectedCriteria(); });
    Wire(actDelete, [this] { DeleteSelected(); });
    Wire(actClear, [this] { ClearWithConfirmation(); });
    Wire(actImport, [this] { ImportCriteria(); });
    Wire(actExport, [this] { ExportCriteria(); });
    Wire(actEditPatient, [this] { EditPatient(); });
    Wire(actDeleteStored, [this] { DeleteStoredResults(); });
    Wire(actRerunCriteria, [this] { RerunCriteria(); });
    Wire(actDeleteAllStored, [this] { DeleteAllStoredResults(); });
    Wire(actPrintList, [this] { PrintList(); });
    Wire(actPrintLabels, [this] { PrintLabels(); });
    tlsAvailCrit->OnDblClick = [this](TObject *) { AddSelectedCriteria(); };
    // Showing a run queries the service, so focus changes caused by RefreshStoredResults
    // rebuilding the list are ignored.
    tlsStored->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        if (!FRefreshingStored)
            ShowStoredResult();
    };
    tlsCriteria->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateCommands();
    };
    tlsCriteria->OnCustomDrawCell = [this](TObject *, TTreeListCellDraw &Cell) {
        if (Cell.Node && IsBranch(Cell.Node))
            Cell.Font.setBold(true);
    };

    // One adapter serves the whole window: tblStored keeps it, and the short-lived tables in
    // ShowStoredResult and RerunCriteria borrow it.
    FSvc = new TDataMiningSvcClient(this);
    rdaMain = new TDARemoteDataAdapter(this);
    rdaMain->SetRemoteService(FSvc->RemoteSvc());
    tblStored = new TDAMemDataTable(this);
    tblStored->SetName(QStringLiteral("tblStored"));
    tblStored->SetLogicalName(QStringLiteral("DataMiningResultsByUser"));
    tblStored->SetRemoteDataAdapter(rdaMain);

    // Without a plug-in manager (a bare session) no criteria types are offered.
    if (ZOLTGlobals() && ZOLTGlobals()->PlugInManager)
        FHelperAvailCrit =
            std::make_unique<TZOLTPlugInConsumerHelper>(DataMiningCriteriaItemType(), QString());
    FillAvailableCriteria();
    TInterfacePtr<IZOLTGlobalsUIHelper> Helper;
    if (Supports(ZOLTGlobals(), Helper))
        Helper->UIHelper()->SetTreeListColors({tlsAvailCrit, tlsCriteria, tlsResults});
    UpdateCommands();
}

// The body runs before the members are destroyed, so FCriteria still holds its objects while they
// are detached.
TfrmDataMining::~TfrmDataMining() {
    DetachAll();
}

void TfrmDataMining::DetachAll() {
    // A criteria dialog still open must find its node gone.
    for (const auto &C : FCriteria->Items)
        C->Detach();
}

// Replaces the way plug-in instances are made, both for editing in CriteriaInstance and for the
// engine in StartMining.
void TfrmDataMining::SetCreateInstance(TDataMiningEngine::TCreateInstance CreateInstance) {
    FCreateInstance = std::move(CreateInstance);
}

// Groups are added before items, because an item can only be placed once its group's node is in
// GroupNodes. If the constructor made no helper, the tree is just emptied.
void TfrmDataMining::FillAvailableCriteria() {
    tlsAvailCrit->ClearNodes();
    if (!FHelperAvailCrit)
        return;
    const TZOLTPlugInGroupList &Groups = FHelperAvailCrit->Groups();
    std::map<QString, TTreeListNode *> GroupNodes;
    for (int I = 0; I < Groups.Count(); ++I) {
        const TZOLTPlugInGroup *Group = Groups.Items(I);
        TTreeListNode *Node = tlsAvailCrit->Add();
        Node->SetStrings(DmAvailTitleCol, Group->GroupTitle);
        Node->SetStrings(DmAvailIDCol, Group->GroupIndex);
        Node->SetValues(DmAvailIsItemCol, Variant(false));
        GroupNodes[Group->GroupIndex] = Node;
    }
    const TZOLTPlugInItemList &Items = FHelperAvailCrit->Items();
    for (int I = 0; I < Items.Count(); ++I) {
        TZOLTPlugInItem *Item = Items.Items(I);
        const auto Group = GroupNodes.find(Item->GroupIndex);
        // An item that names an unknown group is left out of the list.
        if (Group == GroupNodes.end())
            continue;
        TTreeListNode *Node = Group->second->AddChild();
        Node->SetStrings(DmAvailTitleCol, Item->Title);
        Node->SetStrings(DmAvailIDCol, Item->Index);
        Node->SetValues(DmAvailIsItemCol, Variant(true));
        // The node only borrows the item from the helper's list, and each criterion added from it
        // copies the same pointer, so the items have to outlive both.
        Node->SetData(Item);
    }
    for (int I = 0; I < tlsAvailCrit->Count(); ++I)
        tlsAvailCrit->Items(I)->SetExpanded(true);
    tlsAvailCrit->SetFocusedNode(tlsAvailCrit->TopNode());
}

// Starts with a lone AND root and no pending changes. The stored runs are read after Show, with no
// key to look for, so the top one gets the focus.
void TfrmDataMining::Open(TForm *) {
    ClearCriteria(true);
    Show();
    RefreshStoredResults(QString());
    UpdateCommands();
}

bool TfrmDataMining::IsBranch(TTreeListNode *Node) const {
    const QString Idx = Node->Strings(DmPlugInItemIdxCol);
    return Idx == QLatin1String(DmAnd) || Idx == QLatin1String(DmOr);
}

// The map is keyed by node address and would otherwise keep entries for deleted nodes. Pointers
// obtained from Ref must not be used after this.
void TfrmDataMining::ForgetNodes() {
    FNodeRefs.clear();
}

// Makes a reference on the first request for a node and returns the same one afterwards. The map
// owns it, so callers must not delete it.
TDataMiningNodeRef *TfrmDataMining::Ref(TTreeListNode *Node) const {
    auto &Slot = FNodeRefs[Node];
    if (!Slot) {
        Slot = std::make_unique<TDataMiningNodeRef>(*this, Node);
        Slot->FRef = [this](TTreeListNode *N) { return Ref(N); };
    }
    return Slot.get();
}

// The inverse of Ref; the cast relies on the reference having come from there. Null stands for no
// node, which AddCriteriaNode takes as a request for a top-level one.
TTreeListNode *TfrmDataMining::TreeNode(IDataMiningCriteriaNode *Node) const {
    return Node ? static_cast<TDataMiningNodeRef *>(Node)->FNode : nullptr;
}

// The order matters: the objects let go of their nodes while both exist, then the references and
// nodes go, and the objects are freed last because the nodes' Data points to them.
void TfrmDataMining::ClearCriteria(bool AddRoot) {
    DetachAll();
    ForgetNodes();
    tlsCriteria->ClearNodes();
    FCriteria->Items.clear();
    if (AddRoot)
        AddBranch(true);
    FModified = false;
    UpdateCommands();
}

// A focused branch takes the new node as a child, a focused criterion gets it as a sibling. If OR
// holds criterion A, the node lands under OR whether OR or A has the focus. Callers must move the
// focus only after this call.
TTreeListNode *TfrmDataMining::NewNodeAtFocus() {
    TTreeListNode *Focused = tlsCriteria->FocusedNode();
    TTreeListNode *Node = nullptr;
    // Without a focused node (its dialog cancelled it) new nodes go under the root.
    if (!Focused)
        Node = tlsCriteria->TopNode() ? tlsCriteria->TopNode()->AddChild() : tlsCriteria->Add();
    else if (IsBranch(Focused))
        Node = Focused->AddChild();
    else if (Focused->Parent())
        Node = Focused->Parent()->AddChild();
    else
        Node = tlsCriteria->Add();
    if (TTreeListNode *Parent = Node->Parent())
        Parent->SetExpanded(true);
    return Node;
}

// The first branch in an empty tree is the root and is forced to AND, so even "Add OR" gives an
// AND root there. That case leaves FModified alone, so a bare root does not bring up the overwrite
// question.
void TfrmDataMining::AddBranch(bool IsAnd) {
    TTreeListNode *Node = nullptr;
    if (tlsCriteria->Count() == 0) {
        // The root.
        IsAnd = true;
        Node = tlsCriteria->Add();
    } else {
        FModified = true;
        Node = NewNodeAtFocus();
    }
    Node->SetStrings(DmDisplayTextCol, BranchText(IsAnd));
    Node->SetStrings(DmPlugInItemIdxCol, QLatin1String(IsAnd ? DmAnd : DmOr));
    // A branch is identified by a new GUID, whereas AddSelectedCriteria gives a criterion its
    // position in the list.
    Node->SetStrings(DmUniqueIdxCol, ZOLTLib::CreateGUIDAsString());
    // The tree allows several selected nodes; without this the earlier ones would stay selected
    // and DeleteSelected would take them too.
    tlsCriteria->ClearSelection();
    tlsCriteria->SetFocusedNode(Node);
    Node->SetSelected(true);
    UpdateCommands();
}

// The double click on the available list also comes here, past the action, so the enabled state is
// checked again. Group headings carry no item and are ignored.
void TfrmDataMining::AddSelectedCriteria() {
    TTreeListNode *Avail = tlsAvailCrit->FocusedNode();
    if (!actAddSelected->isEnabled() || !Avail || !Avail->Values(DmAvailIsItemCol).AsBoolean() ||
        !Avail->Data())
        return;
    FModified = true;
    auto Owned = std::make_shared<TDataMiningCriteriaEx>(DmDisplayTextCol);
    TDataMiningCriteriaEx *Criteria = Owned.get();
    // This is the index the object is about to get: with two objects in the list the new one
    // becomes 2. DeleteSelected and Cancel leave their objects in the list, so a number given here
    // is not given here again until ClearCriteria empties it.
    const int Position = int(FCriteria->Items.size());
    FCriteria->Items.push_back(std::move(Owned));
    Criteria->PlugInItem = static_cast<TZOLTPlugInItem *>(Avail->Data());
    TTreeListNode *Node = NewNodeAtFocus();
    tlsCriteria->ClearSelection();
    tlsCriteria->SetFocusedNode(Node);
    Node->SetSelected(true);
    Node->SetStrings(DmUniqueIdxCol, QString::number(Position));
    Node->SetStrings(DmPlugInItemIdxCol, Avail->Strings(DmAvailIDCol));
    // Node and object have to point at each other before the dialog opens, since the criterion's
    // SetDisplayText writes through Node.
    Node->SetData(Criteria);
    Criteria->Node = Node;
    // The dialog may cancel the criterion, which deletes Node, so Node must not be used after this
    // call.
    EditCriteriaItem(Criteria, true);
    UpdateCommands();
}

// Uses FCreateInstance when it is set, otherwise the plug-in manager of the globals. The result is
// empty when the criterion has no plug-in or no instance could be had, and EditCriteriaItem then
// opens no dialog.
TInterfacePtr<IDataMiningCriteriaPlugInIntf>
TfrmDataMining::CriteriaInstance(const TDataMiningCriteria &C) {
    if (!C.PlugInItem)
        return {};
    TInterfacePtr<IZOLTPlugInItemIntf> Item;
    if (FCreateInstance) {
        Item = FCreateInstance(*C.PlugInItem);
    } else if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->PlugInManager) {
        Item = Globals->PlugInManager->CreateInstance(*C.PlugInItem);
    }
    if (!Item)
        return {};
    return As<IDataMiningCriteriaPlugInIntf>(Item);
}

void TfrmDataMining::EditCriteriaItem(TDataMiningCriteriaEx *Criteria, bool IsNew) {
    if (auto Instance = CriteriaInstance(*Criteria))
        Instance->EditCriteria(Criteria, IsNew);
    UpdateCommands();
}

// A node without a criteria object, such as a loaded one whose plug-in is unknown, is passed over.
void TfrmDataMining::EditSelectedCriteria() {
    TTreeListNode *Focused = tlsCriteria->FocusedNode();
    if (!actEditCriteria->isEnabled() || !actEditCriteria->isVisible() || !Focused ||
        !Focused->Data())
        return;
    EditCriteriaItem(static_cast<TDataMiningCriteriaEx *>(Focused->Data()), false);
}

void TfrmDataMining::ChangeBranch() {
    if (tlsCriteria->Count() == 0)
        return;
    FModified = true;
    TTreeListNode *Focused = tlsCriteria->FocusedNode();
    if (!Focused || !IsBranch(Focused))
        return;
    // OR becomes AND and AND becomes OR. Marker and text change together: IsBranch tests the
    // marker, the text describes it. The children and the UniqueIdx stay as they are.
    const bool ToAnd = Focused->Strings(DmPlugInItemIdxCol) == QLatin1String(DmOr);
    Focused->SetStrings(DmPlugInItemIdxCol, QLatin1String(ToAnd ? DmAnd : DmOr));
    Focused->SetStrings(DmDisplayTextCol, BranchText(ToAnd));
    UpdateCommands();
}

// The root is unselected first and skipped again when the top nodes are gathered, so it survives
// even if the user selected it.
void TfrmDataMining::DeleteSelected() {
    if (tlsCriteria->SelectedCount() == 0 ||
        !DmConfirm(DmTr("Are you sure you want to delete the selected criteria?"), false))
        return;
    FModified = true;
    TTreeListNode *Root = tlsCriteria->TopNode();
    if (Root)
        Root->SetSelected(false);
    const QList<TTreeListNode *> Selection = tlsCriteria->Selection();
    // A node under another selected one goes with it.
    QList<TTreeListNode *> Tops;
    // If branch X and the criterion Y inside it are both selected, Y counts as nested and only X
    // reaches Tops. Deleting X takes Y along, so a second Delete on Y would touch a node that is
    // gone.
    for (TTreeListNode *Node : Selection) {
        bool Nested = false;
        for (TTreeListNode *Other : Selection)
            Nested = Nested || (Other != Node && Node->HasAsParent(Other));
        if (!Nested && Node != Root)
            Tops << Node;
    }
    for (TTreeListNode *Node : Tops) {
        // The criteria objects stay in the list; their nodes are gone.
        for (const auto &C : FCriteria->Items) {
            // Detaching comes before Delete because HasAsParent needs nodes that still exist. It
            // reaches the criteria at any depth under the deleted node.
            auto *Ex = static_cast<TDataMiningCriteriaEx *>(C.get());
            if (Ex->Node && (Ex->Node == Node || Ex->Node->HasAsParent(Node)))
                Ex->Detach();
        }
        Node->Delete();
    }
    ForgetNodes();
    UpdateCommands();
}

void TfrmDataMining::ClearWithConfirmation() {
    if (!DmConfirm(DmTr("This will clear all criteria.  Are you absolutely sure you want to do "
                        "this?"),
                   true))
        return;
    ClearCriteria(true);
}

// The run's key is read from FData after the engine has finished, so the refreshed list can put
// the focus on the new run and show it.
void TfrmDataMining::StartMining() {
    ForgetNodes();
    TDataMiningEngine Engine(*FData, FCreateInstance);
    Engine.StartMining(*this, *FResults);
    pgcMain->setCurrentIndex(1);
    RefreshStoredResults(FData->DataMiningID());
}

// Reloads the user's runs and focuses the one with the given key, or the top row if the key is
// empty or not in the list. It ends by showing that run, so callers need not.
void TfrmDataMining::RefreshStoredResults(const QString &DataMiningID) {
    if (tblStored->Active())
        tblStored->Close();
    // Without this, Add would put a second USERID beside the one from the last refresh.
    tblStored->Params().Clear();
    tblStored->Params().Add(QStringLiteral("USERID"))->SetValue(Variant(DataMiningUserID()));
    tblStored->Open();
    // The list shows the run once, at the end, also when this fails.
    FRefreshingStored = true;
    // A shared_ptr calls its deleter even when it holds null, unlike a unique_ptr, so the flag is
    // lowered on every way out, exceptions included. Otherwise a failed refresh would leave the
    // list ignoring focus changes.
    const std::shared_ptr<void> Attach(nullptr, [this](void *) { FRefreshingStored = false; });
    tlsStored->ClearNodes();
    TTreeListNode *Located = nullptr;
    for (tblStored->First(); !tblStored->Eof(); tblStored->Next()) {
        TTreeListNode *Row = tlsStored->Add();
        Row->SetStrings(0, tblStored->FieldByName(QStringLiteral("RUNDATE"))->AsString());
        Row->SetStrings(1, tblStored->FieldByName(QStringLiteral("RUNTIME"))->AsString());
        Row->SetStrings(2, tblStored->FieldByName(QStringLiteral("DATAMININGNAME"))->AsString());
        const QString ID = tblStored->FieldByName(QStringLiteral("DATAMININGID"))->AsString();
        Row->SetStrings(3, ID);
        if (!DataMiningID.isEmpty() && ID == DataMiningID)
            Located = Row;
    }
    tlsStored->SetFocusedNode(Located ? Located : tlsStored->TopNode());
    // The guard acts only when the method returns, so the flag is lowered here, before the run is
    // shown.
    FRefreshingStored = false;
    ShowStoredResult();
}

QString TfrmDataMining::FocusedStoredID() const {
    TTreeListNode *Focused = tlsStored->FocusedNode();
    return Focused ? Focused->Strings(3) : QString();
}

// The refresh comes last because it clears the very nodes that Rows points to. Using a separate
// results object leaves the run key in FData untouched.
void TfrmDataMining::DeleteStoredRows(const QList<TTreeListNode *> &Rows) {
    TdatDataMiningResultsData Run(nullptr, nullptr);
    for (TTreeListNode *Row : Rows) {
        Run.SetDataMiningID(Row->Strings(3));
        Run.ClearAll();
    }
    RefreshStoredResults(QString());
}

void TfrmDataMining::DeleteStoredResults() {
    if (tlsStored->SelectedCount() == 0 ||
        !DmConfirm(DmTr("Are you sure you want to delete the selected results?"), false))
        return;
    DeleteStoredRows(tlsStored->Selection());
}

// The base class gets the message first. A result message that carries a string ID moves the focus
// to that run, one without it to the top row.
void TfrmDataMining::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTChoice::HandMessageEx(Sender, Msg);
    if (!Msg || !Msg->IsType(QStringLiteral("Data Mining Result")))
        return;
    const auto *Changed = dynamic_cast<const TZOLTMessageStringID *>(Msg);
    RefreshStoredResults(Changed ? Changed->ID : QString());
}

QString TfrmDataMining::PromptForImportFileName() {
    return QFileDialog::getOpenFileName(this, QString(), QString(), DmTr("XML Files (*.xml)"));
}

QString TfrmDataMining::PromptForExportFileName() {
    QString Name =
        QFileDialog::getSaveFileName(this, QString(), QString(), DmTr("XML Files (*.xml)"));
    // The name "flu" becomes "flu.xml", while "flu.txt" is kept. An empty name means the dialog
    // was cancelled and is passed on for ExportCriteria to stop at.
    if (!Name.isEmpty() && !Name.contains(QLatin1Char('.')))
        Name += QStringLiteral(".xml");
    return Name;
}

void TfrmDataMining::ImportCriteria() {
    if (!DmMayOverwrite(FModified))
        return;
    const QString FileName = PromptForImportFileName();
    if (FileName.isEmpty())
        return;
    TMemoryStream File;
    File.LoadFromFile(FileName);
    LoadCriteriaFromXML(File.Bytes(), *this);
    // CriteriaLoaded clears the flag, so it is raised after the load. Imported criteria thus count
    // as changed, and the next import or rerun asks before replacing them.
    FModified = true;
}

void TfrmDataMining::ExportCriteria() {
    const QString FileName = PromptForExportFileName();
    if (FileName.isEmpty())
        return;
    // The document is built in full before the file is written, so a failure here leaves an
    // existing file as it was.
    const QByteArray Document = BuildCriteriaXML(*this);
    TMemoryStream File;
    File.Write(Document.constData(), Document.size());
    File.SaveToFile(FileName);
    AppMsgBox(DmTr("Information"), DmTr("Information"), DmTr("File Successfully saved"), QString(),
              QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
              ZOLTSoundOn(), nullptr);
}

// Brings the criteria of the focused run back into the setup tree. It does not mine them; that
// takes a separate StartMining.
void TfrmDataMining::RerunCriteria() {
    const QString ID = FocusedStoredID();
    if (ID.isEmpty())
        return;
    if (!DmMayOverwrite(FModified))
        return;
    pgcMain->setCurrentIndex(0);
    TDAMemDataTable Xml;
    Xml.SetLogicalName(QStringLiteral("DataMiningXML"));
    Xml.SetRemoteDataAdapter(rdaMain);
    Xml.Params().Add(QStringLiteral("DATAMININGID"))->SetValue(Variant(ID));
    Xml.Open();
    // A run without a stored document, or with one that does not decompress, leaves the current
    // criteria in place, since only the load at the end replaces them.
    if (Xml.Eof())
        return;
    TMemoryStream Zipped;
    const QByteArray Blob = Xml.FieldByName(QStringLiteral("DATAMININGXML"))->AsBytes();
    Zipped.Write(Blob.constData(), Blob.size());
    TMemoryStream Document;
    TdatDatabaseObjectManagerData ObjMan;
    if (!ObjMan.DecompressStream(&Zipped, &Document, 1))
        return;
    LoadCriteriaFromXML(Document.Bytes(), *this);
}

void TfrmDataMining::DeleteAllStoredResults() {
    if (tlsStored->Count() == 0 ||
        !DmConfirm(DmTr("You are about to delete ALL mining results.  THERE IS NO UNDO FOR THIS "
                        "OPERATION!\n\nAre you REALLY sure you want to delete ALL results?"),
                   false))
        return;
    // What gets deleted is what the list holds, the runs fetched for this user, one at a time as
    // in DeleteStoredResults.
    tlsStored->SelectAll();
    DeleteStoredRows(tlsStored->Selection());
}

// Rebuilds the details from nothing, columns included, because each run brings its own. Columns,
// patients and values come from three tables and are joined here by their keys.
void TfrmDataMining::ShowStoredResult() {
    tlsResults->ClearNodes();
    while (tlsResults->ColumnCount() > 0)
        tlsResults->DeleteColumn(tlsResults->Columns(0));
    // A pair's index is also its column's position. PATIENTID has to stay at 0, where
    // GetCurrentPatientID and ResultPatientIDs read it.
    const char *const Fixed[][2] = {
        {"Patient ID", "PATIENTID"},   {"Chart Number", "CHARTNUMBER"},
        {"Last Name", "LASTNAME"},     {"First Name", "FIRSTNAME"},
        {"Middle Name", "MIDDLENAME"}, {"Comm Pref", "CONFIDENTIALCOMMPREF"}};
    for (const auto &Column : Fixed)
        NewDmColumn(tlsResults, Column[1], DmTr(Column[0]), 90);
    const QString ID = FocusedStoredID();
    // With no run focused, the tree keeps its fixed headings and no rows.
    if (ID.isEmpty()) {
        UpdateCommands();
        return;
    }
    // Column key to its position and type code.
    std::map<QString, std::pair<int, QString>> Columns;
    TDAMemDataTable ColumnRows;
    DmOpenRun(ColumnRows, "DataMiningColumns", rdaMain, ID);
    for (ColumnRows.First(); !ColumnRows.Eof(); ColumnRows.Next()) {
        NewDmColumn(tlsResults, "tlsResultsValue",
                    ColumnRows.FieldByName(QStringLiteral("COLUMNNAME"))->AsString(), 120);
        // Six fixed columns take positions 0 to 5, so the first column of the run is stored with
        // 6. The type code later picks the field its values are read from.
        Columns[ColumnRows.FieldByName(QStringLiteral("DATAMININGCOLUMNID"))->AsString()] = {
            tlsResults->ColumnCount() - 1,
            ColumnRows.FieldByName(QStringLiteral("COLUMNDATATYPE"))->AsString()};
    }
    TDAMemDataTable Rows;
    DmOpenRun(Rows, "DataMiningResultSet", rdaMain, ID);
    TDAMemDataTable Values;
    DmOpenRun(Values, "DataMiningValues", rdaMain, ID);
    const auto Text = [](TDataSet &Data, const char *Field) {
        return Data.FieldByName(QLatin1String(Field))->AsString();
    };
    Values.First();
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        TTreeListNode *Node = tlsResults->Add();
        Node->SetValues(0, Variant(Rows.FieldByName(QStringLiteral("PATIENTID"))->AsInteger()));
        // The patient's key was set above as a number; 1 to 5 take the remaining pairs of Fixed as
        // text.
        for (int I = 1; I < 6; ++I)
            Node->SetStrings(I, Text(Rows, Fixed[I][1]));
        // Both come ordered by result row: a value out of that order ends the walk.
        const QString ResultID = Text(Rows, "DATAMININGRESULTID");
        // Values is not rewound for each row. With rows 1, 2, 3 and values for 1, 1, 3, row 1
        // takes two values, row 2 none because the next one belongs to 3, and row 3 takes the
        // last.
        for (; !Values.Eof() && Text(Values, "DATAMININGRESULTID") == ResultID; Values.Next()) {
            const auto Column = Columns.find(Text(Values, "DATAMININGCOLUMNID"));
            if (Column == Columns.end()) {
                // The value itself stays out of the log: it is a patient's data.
                qCWarning(lcDataMiningWindow)
                    << "run" << ID << ": a value of a column the run does not have is skipped";
                // The loop's Values.Next() still runs, so a skipped value does not hold up those
                // after it.
                continue;
            }
            const QString &Type = Column->second.second;
            Variant Value;
            // I, F and D are read from their typed fields and keep their type in the cell; any
            // other code is read as text.
            if (Type == QLatin1String("I"))
                Value = Variant(Values.FieldByName(QStringLiteral("INTEGERVALUE"))->AsInteger());
            else if (Type == QLatin1String("F"))
                Value = Variant(Values.FieldByName(QStringLiteral("FLOATVALUE"))->AsFloat());
            else if (Type == QLatin1String("D"))
                Value = Values.FieldByName(QStringLiteral("DATETIMEVALUE"))->Value();
            else
                Value = Variant(Text(Values, "STRINGVALUE"));
            Node->SetValues(Column->second.first, Value);
        }
    }
    UpdateCommands();
}

// Without a focused row the result is -1, which EditPatient turns away by asking for a positive
// key.
int TfrmDataMining::GetCurrentPatientID() const {
    TTreeListNode *Focused = tlsResults->FocusedNode();
    return Focused ? Focused->Values(0).AsInteger() : -1;
}

// Going through the siblings of the top node covers all results, since ShowStoredResult adds its
// rows at the top level. A patient with two rows is listed twice.
QList<int> TfrmDataMining::ResultPatientIDs() const {
    QList<int> IDs;
    for (TTreeListNode *Node = tlsResults->TopNode(); Node; Node = Node->GetNextSibling())
        IDs << Node->Values(0).AsInteger();
    return IDs;
}

void TfrmDataMining::EditPatient() {
    const int PatientID = GetCurrentPatientID();
    if (PatientID > 0)
        EditPatientMDI(PatientID, this);
}

// Takes all patients of the shown run, not just the focused one, and fills the selection before
// Execute starts the options window.
void TfrmDataMining::PrintList() {
    auto *Options = TfrmZOLTForm::CreateMDI<TfrmPatientListOptions>(&Application());
    for (int PatientID : ResultPatientIDs())
        Options->fraPatientMultiSelect->AddOrUpdatePatient(PatientID);
    Options->Execute(this, 0);
}

void TfrmDataMining::PrintLabels() {
    if (DmPrintLabels())
        DmPrintLabels()(ResultPatientIDs(), this);
}

// Derives the state of the actions from the trees and the focus, so it has to run again after
// either changes.
void TfrmDataMining::UpdateCommands() {
    actAddSelected->setEnabled(tlsAvailCrit->Count() > 0);
    actPrintLabels->setEnabled(bool(DmPrintLabels()));
    actDeleteStored->setEnabled(tlsStored->Count() > 0);
    actDeleteAllStored->setEnabled(tlsStored->Count() > 0);
    actRerunCriteria->setEnabled(tlsStored->Count() > 0);
    TTreeListNode *Focused = tlsCriteria->FocusedNode();
    // In an empty tree these actions are switched off and their visibility stays as it was.
    if (tlsCriteria->Count() == 0) {
        for (QAction *Action : {actChangeBranch, actEditCriteria, actDelete})
            Action->setEnabled(false);
        return;
    }
    const bool Branch = Focused && IsBranch(Focused);
    // A branch shows the change action and a criterion the edit action. The caption names the
    // target, so an AND branch reads "Change to OR".
    actChangeBranch->setVisible(Branch);
    if (Branch)
        actChangeBranch->setText(Focused->Strings(DmPlugInItemIdxCol) == QLatin1String(DmAnd)
                                     ? DmTr("Change to OR")
                                     : DmTr("Change to AND"));
    actEditCriteria->setVisible(!Branch);
    actDelete->setEnabled(true);
    actChangeBranch->setEnabled(Branch);
    actEditCriteria->setEnabled(!Branch);
}

IDataMiningCriteriaNode *TfrmDataMining::RootNode() const {
    TTreeListNode *Top = tlsCriteria->TopNode();
    return Top ? Ref(Top) : nullptr;
}

// A null Parent gives a top-level node. A plug-in index that is not found still gets its node, but
// with no criteria object behind it, and the setters below allow for that.
IDataMiningCriteriaNode *TfrmDataMining::AddCriteriaNode(IDataMiningCriteriaNode *Parent,
                                                         const QString &PlugInItemIdx) {
    TTreeListNode *ParentNode = TreeNode(Parent);
    TTreeListNode *Node = ParentNode ? ParentNode->AddChild() : tlsCriteria->Add();
    Node->SetStrings(DmPlugInItemIdxCol, PlugInItemIdx);
    if (PlugInItemIdx != QLatin1String(DmAnd) && PlugInItemIdx != QLatin1String(DmOr)) {
        if (TZOLTPlugInItem *Item = FHelperAvailCrit
                                        ? FHelperAvailCrit->FindItemByPlugInIndex(PlugInItemIdx)
                                        : nullptr) {
            auto Criteria = std::make_shared<TDataMiningCriteriaEx>(DmDisplayTextCol);
            Criteria->PlugInItem = Item;
            Criteria->Node = Node;
            // The raw pointer is taken before the move below empties Criteria; from then on
            // FCriteria keeps the object alive for the node.
            Node->SetData(Criteria.get());
            FCriteria->Items.push_back(std::move(Criteria));
        }
    }
    return Ref(Node);
}

void TfrmDataMining::SetUniqueIdx(IDataMiningCriteriaNode *Node, const QString &Value) {
    TreeNode(Node)->SetStrings(DmUniqueIdxCol, Value);
}

// With a criteria object the text goes through it, so object and cell stay alike; this needs the
// Node link that AddCriteriaNode sets. Other nodes have only the cell.
void TfrmDataMining::SetDisplayText(IDataMiningCriteriaNode *Node, const QString &Value) {
    TTreeListNode *N = TreeNode(Node);
    if (auto *C = static_cast<TDataMiningCriteriaEx *>(N->Data()))
        C->SetDisplayText(Value);
    else
        N->SetStrings(DmDisplayTextCol, Value);
}

// Does nothing for a node without a criteria object, which has no place to keep the text.
void TfrmDataMining::SetCriteriaText(IDataMiningCriteriaNode *Node, const QString &Value) {
    if (auto *C = static_cast<TDataMiningCriteriaEx *>(TreeNode(Node)->Data()))
        C->Criteria()->SetText(Value);
}

void TfrmDataMining::CriteriaLoaded() {
    // A document without criteria still leaves a root to mine, save and export.
    if (tlsCriteria->Count() == 0)
        AddBranch(true);
    tlsCriteria->FullExpand();
    // Loaded criteria count as unchanged, so they can be replaced without a question unless the
    // caller raises the flag again, as ImportCriteria does.
    FModified = false;
    UpdateCommands();
}

// A later registration replaces the earlier one. UpdateCommands reads the slot, so a window
// already open enables its label action at its next update.
void RegisterDataMiningPrintLabels(TDataMiningPrintLabelsProc Proc) {
    DmPrintLabels() = std::move(Proc);
}

const TDataMiningPrintLabelsProc &DataMiningPrintLabels() {
    return DmPrintLabels();
}

void OpenDataMining() {
    // An open window is looked for by its class name, and a new one is made only if none is found.
    if (ShowExistingWindow(QStringLiteral("TfrmDataMining")))
        return;
    TfrmZOLTForm::CreateMDISizeable<TfrmDataMining>(&Application())->Open(nullptr);
}

// Each call of the returned procedure makes a new wrapper; the window opens only when the
// wrapper's Execute is called.
TZOLTPlugInFactoryProc DataMiningWindowFactory() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDataMiningWrapper>()); };
}
