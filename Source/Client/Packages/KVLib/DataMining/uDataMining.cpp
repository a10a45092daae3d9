/*
 * Runs the data-mining window: the user builds a tree of AND/OR branches and plug-in criteria,
 * mines it, and works with the stored runs. The tree is itself the criteria document. The engine
 * and the XML functions reach its nodes through TDataMiningNodeRef wrappers, while the criteria
 * objects live in FCriteria and are tied to nodes by raw pointers in both directions. Objects must
 * therefore be detached before their nodes go. RefreshStoredResults reloads the list of runs
 * through rdaMain, and ShowStoredResult rebuilds the details for the focused one.
 */
#include "uDataMining.h"

#include "uDataMiningResultsData.h"
#include "uDataMiningSaveEditor.h"
#include "uDataMiningSaveManager.h"
#include "uDataMiningSvcClient.h"
#include "uFramePatientMultiSelect.h"
#include "uPatientEditor.h"
#include "uPatientListReports.h"
#include "uZOLTDatabaseObjectManagerData.h"
#include "ZOLT.DB.Lib.h"
#include "ZOLT.CSV.dxTreeList.h"
#include "uPatientIncludeShared.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "UI/Controls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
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
    // Set before Open, because the parameter selects the run whose rows are fetched.
    Table.Params().Add(QStringLiteral("DATAMININGID"))->SetValue(Variant(DataMiningID));
    Table.Open();
}

QString DmTr(const char *Text) {
    return QCoreApplication::translate("uDataMining", Text);
}

// Positions of the columns in tlsCriteria, then in tlsAvailCrit. They must match the order in
// which the constructor creates those columns.
constexpr int DmDisplayTextCol = 0;
constexpr int DmPlugInItemIdxCol = 1;
constexpr int DmUniqueIdxCol = 2;
constexpr int DmAvailTitleCol = 0;
constexpr int DmAvailIDCol = 1;
constexpr int DmAvailIsItemCol = 2;

// Kept in the hidden PlugInItemIdx cell. A node counts as a branch exactly when that cell holds
// one of these words, so a plug-in item must not use either as its index.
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

// A panel's column under its heading.
QVBoxLayout *NewDmPanel(QWidget *Panel, const char *Heading) {
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(new QLabel(DmTr(Heading), Panel));
    return Layout;
}

QSplitter *NewDmSplitter(const char *Name) {
    // Made without a parent; the tab widget takes it over in addTab.
    auto *Splitter = new QSplitter(Qt::Horizontal);
    Splitter->setObjectName(QLatin1String(Name));
    // Dragging the handle cannot collapse a panel out of sight.
    Splitter->setChildrenCollapsible(false);
    return Splitter;
}

// The panels' widths as designed; the user's own are kept in the settings.
constexpr int DmAvailDesignWidth = 220;
constexpr int DmStoredDesignWidth = 280;
// The settings item that holds the layout of the stored runs' grid. Under another name, a layout
// saved earlier would no longer be found.
const char *const DmGridItem = "grdStored";

// The settings key comes from the object name: pnlAvail gives "pnlAvailWidth". Renaming the widget
// would lose the user's saved width.
QString DmWidthItem(const QWidget *Panel) {
    return Panel->objectName() + QStringLiteral("Width");
}

// A panel beside a splitter keeps its width as the window is sized; only moving the splitter
// changes it.
class TDmPanelWidth : public QObject {
public:
    // The splitter is the parent and frees this object. Panel is 0 or 1, the side whose width is
    // kept; the other side takes the rest.
    TDmPanelWidth(QSplitter *Splitter, int Panel, int Width)
        : QObject(Splitter)
        , FSplitter(Splitter)
        , FPanel(Panel)
        , FWidth(Width) {
        // DmPanelWidth finds the object by this name, so the two must stay the same.
        setObjectName(QStringLiteral("PanelWidth"));
        Splitter->installEventFilter(this);
        // Qt emits splitterMoved when the handle is moved and not for setSizes, so the resizing
        // below does not overwrite the width the user chose.
        connect(Splitter, &QSplitter::splitterMoved, this,
                [this] { FWidth = FSplitter->sizes().value(FPanel); });
    }
    int Width() const { return FWidth; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Watched == FSplitter && Event->type() == QEvent::Resize && FSplitter->width() > 0) {
            const int Total = FSplitter->width() - FSplitter->handleWidth();
            // Leaves 40 pixels for the other side but never goes below zero. With FWidth 280, a
            // Total of 300 gives 260 and 40, and a Total of 30 gives 0 and 30. FWidth itself stays
            // 280, so the panel regains its width when the window grows.
            const int Width = std::max(std::min(FWidth, Total - 40), 0);
            QList<int> Sizes{Total - Width, Width};
            // The list is written for panel 1. For panel 0, with a Total of 600 and a width of
            // 280, {320, 280} becomes {280, 320}.
            if (FPanel == 0)
                std::swap(Sizes[0], Sizes[1]);
            FSplitter->setSizes(Sizes);
        }
        // The filter sees the event before the splitter does; returning true would keep the
        // splitter from handling its own resize.
        return false;
    }

private:
    QSplitter *FSplitter;
    int FPanel;
    int FWidth;
};

int DmPanelWidth(QSplitter *Splitter) {
    // The class has no Q_OBJECT, so it is looked up as a QObject by name and then cast. The cast
    // holds as long as no other direct child of the splitter uses that name. Without a helper the
    // answer is 0.
    QObject *Panel =
        Splitter->findChild<QObject *>(QStringLiteral("PanelWidth"), Qt::FindDirectChildrenOnly);
    return Panel ? static_cast<TDmPanelWidth *>(Panel)->Width() : 0;
}

// The stored runs' date and time columns in the application's formats.
void DmStoredFormats(TDataSet &Data) {
    // Stands in when there are no globals or they carry no format settings. It lives on the stack,
    // so the pointer below is good only within this function.
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings *Formats = ZOLTGlobals() && ZOLTGlobals()->FormatSettings
                                             ? ZOLTGlobals()->FormatSettings.get()
                                             : &Defaults;
    // RUNDATETIME joins both formats with a blank. A field that is missing or not a date-time
    // field fails the cast and is passed over.
    for (const auto &[Name, Format] :
         {std::pair{"RUNDATE", Formats->DateFormat}, std::pair{"RUNTIME", Formats->TimeFormat},
          std::pair{"RUNDATETIME", Formats->DateFormat + QLatin1Char(' ') + Formats->TimeFormat}})
        if (auto *Field = dynamic_cast<TDateTimeField *>(Data.FindField(QLatin1String(Name))))
            Field->SetDisplayFormat(Format);
}

// DefaultYes chooses the preselected button, 1 or 2. The questions about deleting pass false,
// those about clearing or overwriting the criteria pass true. Any result other than frYes counts
// as a refusal.
bool DmConfirm(const QString &Question, bool DefaultYes) {
    return AppMsgBox(DmTr("Confirm"), DmTr("Confirm"), Question, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                     DefaultYes ? 1 : 2, 0, ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

TDataMiningPrintLabelsProc &DmPrintLabels() {
    // A static inside the function is built on first use, so another file may register its
    // procedure during static initialization, whatever the order. It stays empty until then.
    static TDataMiningPrintLabelsProc Proc;
    return Proc;
}

// A file to write, with the default extension when the name has none; the dialog asks before
// overwriting.
QString DmSaveFileName(QWidget *Parent, const char *Filter, const char *Extension) {
    QString Name = QFileDialog::getSaveFileName(Parent, QString(), QString(), DmTr(Filter));
    // A cancelled dialog gives an empty name, which is returned without an extension so that
    // callers can stop on it. A name such as "runs" becomes "runs.xml" for an XML export.
    if (!Name.isEmpty() && !Name.contains(QLatin1Char('.')))
        Name += QLatin1String(Extension);
    return Name;
}

// Loading criteria over changed ones asks first.
bool DmMayOverwrite(bool Modified) {
    // An unchanged tree gives true at once, without a question.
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
    // The argument is not used. Going through OpenDataMining brings up a window that is already
    // open instead of making a second one.
    void Execute(const QString &) override { OpenDataMining(); }
};

} // namespace

// A tree node as the criteria document and the engine see it; made on demand per node.
class TDataMiningNodeRef : public IDataMiningCriteriaNode {
public:
    // Holds plain references to the form and the node, so a wrapper must not be used after its
    // node is deleted. TfrmDataMining::Ref creates the wrappers and ForgetNodes drops them.
    TDataMiningNodeRef(const TfrmDataMining &Form, TTreeListNode *Node)
        : FForm(Form)
        , FNode(Node) {}

    TDataMiningCriteriaNodeKind Kind() const override {
        // The branch test comes first and reads the tree cell. A node that is no branch and has no
        // criteria object, such as one whose plug-in item was not found on loading, is reported as
        // cnkOther.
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
        // The cast rests on a rule of this window: the data of a tlsCriteria node is null or a
        // pointer stored as exactly TDataMiningCriteriaEx. AddSelectedCriteria and AddCriteriaNode
        // are the places that set it.
        return static_cast<TDataMiningCriteriaEx *>(FNode->Data());
    }

    const TfrmDataMining &FForm;
    TTreeListNode *FNode;
    // Set by TfrmDataMining::Ref right after construction; Child must not be called before that.
    // It returns the form's cached wrapper, so the result of Child is not the caller's to delete.
    std::function<TDataMiningNodeRef *(TTreeListNode *)> FRef;
};

IDataMiningCriteriaNode *TDataMiningNodeRef::Child(int Index) const {
    return FRef(FNode->Items(Index));
}

// The type under which criteria plug-ins are looked up. An item registered under another string
// does not appear among the available criteria.
QString DataMiningCriteriaItemType() {
    return QStringLiteral("DD2A26A6EE934C12BF19DA7A6E6F9A4C");
}

QString DataMiningResultsToolbarItemType() {
    return QStringLiteral("373B5FE083C743DEAB27DFC24913AC5F");
}

// ColNum is the tree column that SetDisplayText writes to; this window passes DmDisplayTextCol.
TDataMiningCriteriaEx::TDataMiningCriteriaEx(int ColNum)
    : FColNum(ColNum) {}

TDataMiningCriteriaEx::~TDataMiningCriteriaEx() = default;

void TDataMiningCriteriaEx::SetDisplayText(const QString &Text) {
    // A dialog may outlast its node. Once detached, its text goes nowhere instead of reaching a
    // deleted node.
    if (!Attached())
        return;
    TDataMiningCriteria::SetDisplayText(Text);
    if (Node)
        Node->SetStrings(FColNum, Text);
}

void TDataMiningCriteriaEx::Detach() {
    TDataMiningCriteria::Detach();
    // With the pointer cleared, a later Cancel has no node to delete.
    Node = nullptr;
}

void TDataMiningCriteriaEx::Cancel() {
    TDataMiningCriteria::Cancel();
    // Cancelling removes the node from the tree, but the object stays in FCriteria. Callers that
    // hold the node must not use it after a dialog has run.
    if (Node)
        Node->Delete();
    Node = nullptr;
}

// Builds widgets first, then the commands and events, then the remote access, and last the plug-in
// items and settings. The later steps use what the earlier ones made: ReadSettings needs both
// splitters and the grid, and UpdateCommands needs all actions.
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
    imgMain = new TImageList(this);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);

    splSetup = NewDmSplitter("splSetup");
    auto *MiningPanel = new QWidget(splSetup);
    QVBoxLayout *Mining = NewDmPanel(MiningPanel, "  Mining Criteria");
    auto *Bars = new QHBoxLayout;
    tbrMining = NewDmBar(MiningPanel, "tbrMining", DmTr("Mining Criteria"));
    actStartMining = NewDmAction(tbrMining, "actStartMining", DmTr("Start &Mining"));
    actAddAnd = NewDmAction(tbrMining, "actAddAnd", DmTr("Add A&ND"));
    actAddOr = NewDmAction(tbrMining, "actAddOr", DmTr("Add &OR"));
    actChangeBranch = NewDmAction(tbrMining, "actChangeBranch", DmTr("C&hange To And"));
    actEditCriteria = NewDmAction(tbrMining, "actEditCriteria", DmTr("&Edit Critieria"));
    actDelete = NewDmAction(tbrMining, "actDelete", DmTr("&Delete"));
    tbrManagement = NewDmBar(MiningPanel, "tbrManagement", DmTr("Criteria Management"));
    actSelect = NewDmAction(tbrManagement, "actSelect", DmTr("&Select"));
    actManage = NewDmAction(tbrManagement, "actManage", DmTr("&Manage"));
    actSave = NewDmAction(tbrManagement, "actSave", DmTr("Sa&ve"));
    actClear = NewDmAction(tbrManagement, "actClear", DmTr("&Clear"));
    actImport = NewDmAction(tbrManagement, "actImport", DmTr("&Import"));
    actExport = NewDmAction(tbrManagement, "actExport", DmTr("E&xport"));
    Bars->addWidget(tbrMining);
    Bars->addWidget(tbrManagement);
    Bars->addStretch();
    Mining->addLayout(Bars);
    tlsCriteria = NewDmTree(this, MiningPanel, "tlsCriteria");
    tlsCriteriaDisplayText =
        NewDmColumn(tlsCriteria, "tlsCriteriaDisplayText", DmTr("DisplayText"), 400);
    tlsCriteriaPlugInItemIdx =
        NewDmColumn(tlsCriteria, "tlsCriteriaPlugInItemIdx", DmTr("PlugInItemIdx"), 120);
    tlsCriteriaUniqueIdx = NewDmColumn(tlsCriteria, "tlsCriteriaUniqueIdx", DmTr("UniqueIdx"), 120);
    // The item and its number are the program's own: only the criterion's text shows, with
    // no header over it.
    tlsCriteriaPlugInItemIdx->SetVisible(false);
    tlsCriteriaUniqueIdx->SetVisible(false);
    tlsCriteria->SetShowHeader(false);
    // DropCriteria moves the whole selection, so several nodes can be dragged in one go.
    tlsCriteria->SetOption(TTreeListOption::aoMultiSelect, true);
    tlsCriteria->SetDragMode(TTreeListDragMode::dmAutomatic);
    Mining->addWidget(tlsCriteria, 1);
    pnlAvail = new QWidget(splSetup);
    pnlAvail->setObjectName(QStringLiteral("pnlAvail"));
    QVBoxLayout *Available = NewDmPanel(pnlAvail, "  Available Criteria");
    tbrAvailable = NewDmBar(pnlAvail, "tbrAvailable", DmTr("Available Critieria"));
    actAddSelected = NewDmAction(tbrAvailable, "actAddSelected", DmTr("Add Selected"));
    Available->addWidget(tbrAvailable);
    tlsAvailCrit = NewDmTree(this, pnlAvail, "tlsAvailCrit");
    tlsAvailCritTitle = NewDmColumn(tlsAvailCrit, "tlsAvailCritTitle", DmTr("Title"), 180);
    tlsAvailCritID = NewDmColumn(tlsAvailCrit, "tlsAvailCritID", DmTr("ID"), 80);
    tlsAvailCritIsItem = NewDmColumn(tlsAvailCrit, "tlsAvailCritIsItem", DmTr("IsItem"), 40);
    tlsAvailCritIsItem->SetVisible(false);
    tlsAvailCrit->SetImages(imgMain);
    Available->addWidget(tlsAvailCrit, 1);
    // Extra width goes to the criteria side. The fixed side is panel 1 here and panel 0 on the
    // results page, the same indices ReadSettings gives to SetPanelWidth.
    splSetup->setStretchFactor(0, 1);
    splSetup->setStretchFactor(1, 0);
    pgcMain->addTab(splSetup, DmTr("Setup"));

    splResults = NewDmSplitter("splResults");
    pnlStored = new QWidget(splResults);
    pnlStored->setObjectName(QStringLiteral("pnlStored"));
    QVBoxLayout *StoredSide = NewDmPanel(pnlStored, "  Stored Results");
    auto *StoredBars = new QHBoxLayout;
    tbrStored = NewDmBar(pnlStored, "tbrStored", DmTr("Available Critieria"));
    actEditDescription = NewDmAction(tbrStored, "actEditDescription", DmTr("&Edit Description"));
    actDeleteStored = NewDmAction(tbrStored, "actDeleteStored", DmTr("&Delete"));
    actDeleteAllStored = NewDmAction(tbrStored, "actDeleteAllStored", DmTr("Delete &All"));
    tbrStoredView = NewDmBar(pnlStored, "tbrStoredView", DmTr("Stored Results"));
    actGrouping = NewDmAction(tbrStoredView, "actGrouping", DmTr("Grouping"));
    actGrouping->setCheckable(true);
    actPickColumns = NewDmAction(tbrStoredView, "actPickColumns", DmTr("Pick Columns"));
    StoredBars->addWidget(tbrStored);
    StoredBars->addWidget(tbrStoredView);
    StoredBars->addStretch();
    StoredSide->addLayout(StoredBars);
    tblStored = new TDAMemDataTable(this);
    tblStored->SetName(QStringLiteral("tblStored"));
    tblStored->SetLogicalName(QStringLiteral("DataMiningResultsByUser"));
    dsrStored = new TDataSource(this);
    dsrStored->SetDataSet(tblStored);
    grdStored = new TdxDBGrid(this);
    grdStored->SetName(QStringLiteral("grdStored"));
    grdStored->setParent(pnlStored);
    // The key field identifies a run; the same field is read by StoredIDs to turn grid rows into
    // run IDs.
    grdStored->SetKeyFieldName(QStringLiteral("DATAMININGID"));
    grdStored->SetOption(TDBGridOption::gopRowSelect, true);
    grdStored->SetOption(TDBGridOption::gopMultiSelect, true);
    for (const auto &[Field, Caption, Width] :
         {std::tuple{"RUNDATE", "Date", 80}, std::tuple{"RUNTIME", "Time", 70},
          std::tuple{"RUNDATETIME", "Date/Time", 130},
          std::tuple{"DATAMININGNAME", "Description", 160}}) {
        TDBGridColumn *Column = grdStored->CreateColumn(QLatin1String(Field));
        Column->SetCaption(DmTr(Caption));
        Column->SetWidth(Width);
        Column->SetReadOnly(true);
    }
    grdStored->SetDataSource(dsrStored);
    StoredSide->addWidget(grdStored, 1);
    auto *DetailsPanel = new QWidget(splResults);
    QVBoxLayout *Details = NewDmPanel(DetailsPanel, "  Details");
    auto *ResultBars = new QHBoxLayout;
    tbrResults = NewDmBar(DetailsPanel, "tbrResults", DmTr("Results"));
    actRerunCriteria = NewDmAction(tbrResults, "actRerunCriteria", DmTr("&Rerun Criteria"));
    // Stays empty here; the results plug-ins put their buttons on it further down.
    grpResultsPlugIns = NewDmBar(DetailsPanel, "grpResultsPlugIns", DmTr("Results"));
    actEditPatient = NewDmAction(tbrResults, "actEditPatient", DmTr("Edit Patient"));
    actPrintList = NewDmAction(tbrResults, "actPrintList", DmTr("&Print List"));
    actPrintLabels = NewDmAction(tbrResults, "actPrintLabels", DmTr("Print Labels"));
    actExportCSV = NewDmAction(tbrResults, "actExportCSV", DmTr("Export CSV"));
    ResultBars->addWidget(tbrResults);
    ResultBars->addWidget(grpResultsPlugIns);
    ResultBars->addStretch();
    Details->addLayout(ResultBars);
    tlsResults = NewDmTree(this, DetailsPanel, "tlsResults");
    tlsResults->SetShowRoot(false);
    // A run's columns take their contents' width, the patient's columns their captions' when
    // there is no run.
    KeepColumnsFitted(tlsResults);
    Details->addWidget(tlsResults, 1);
    splResults->setStretchFactor(0, 0);
    splResults->setStretchFactor(1, 1);
    pgcMain->addTab(splResults, DmTr("Results"));
    stbMain = new QStatusBar(Client);
    stbMain->setObjectName(QStringLiteral("stbMain"));
    stbMain->setSizeGripEnabled(false);
    Layout->addWidget(stbMain);

    // Every command runs inside Guarded, because an exception must not leave a Qt slot. Click is
    // copied into the connection, since the constructor's own function objects are gone by the
    // time the user clicks.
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
    Wire(actSelect, [this] { SelectCriteria(); });
    Wire(actManage, [this] { ManageCriteria(); });
    Wire(actSave, [this] { SaveCriteria(); });
    Wire(actClear, [this] { ClearWithConfirmation(); });
    Wire(actImport, [this] { ImportCriteria(); });
    Wire(actExport, [this] { ExportCriteria(); });
    Wire(actEditPatient, [this] { EditPatient(); });
    Wire(actEditDescription, [this] { EditDescription(); });
    Wire(actDeleteStored, [this] { DeleteStoredResults(); });
    Wire(actRerunCriteria, [this] { RerunCriteria(); });
    Wire(actDeleteAllStored, [this] { DeleteAllStoredResults(); });
    Wire(actGrouping, [this] { grdStored->SetShowGroupPanel(actGrouping->isChecked()); });
    Wire(actPickColumns, [this] { grdStored->ColumnsCustomizing(); });
    Wire(actPrintList, [this] { PrintList(); });
    Wire(actPrintLabels, [this] { PrintLabels(); });
    Wire(actExportCSV, [this] { ExportCSV(); });
    connect(pgcMain, &QTabWidget::currentChanged, this,
            [this] { Guarded([&] { PageChanged(); }); });
    tlsAvailCrit->OnDblClick = [this](TObject *) { AddSelectedCriteria(); };
    grdStored->OnChangeNode = [this](TObject *, int, int) {
        // While the list is being reloaded the focus moves for reasons other than the user. Those
        // moves are ignored, or the details would be fetched several times for one refresh.
        if (!FRefreshingStored)
            ShowStoredResult();
    };
    grdStored->OnCustomDrawCell = [](TdxDBGrid *Grid, TDBGridCellDraw &Cell) {
        if (Cell.Row >= 0 && Cell.Row == Grid->FocusedRow())
            Cell.Font.setBold(true);
    };
    tlsCriteria->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateCommands();
    };
    tlsCriteria->OnCustomDrawCell = [this](TObject *, TTreeListCellDraw &Cell) {
        if (Cell.Node && IsBranch(Cell.Node))
            Cell.Font.setBold(true);
    };
    tlsCriteria->OnDragOver = [this](TObject *, TObject *Source, int X, int Y, TTreeListDragState,
                                     bool &Accept) {
        TTreeListNode *Under = tlsCriteria->GetNodeAt(X, Y);
        TTreeListNode *Focused = tlsCriteria->FocusedNode();
        // The incoming Accept can only be narrowed. The drag must start in this same tree, and
        // either the node under the pointer or the focused one must be a branch.
        Accept = Accept && Source == tlsCriteria &&
                 ((Under && IsBranch(Under)) || (Focused && IsBranch(Focused)));
    };
    tlsCriteria->OnDragDrop = [this](TObject *, TObject *, int X, int Y) {
        DropCriteria(QPoint(X, Y));
    };

    FSvc = new TDataMiningSvcClient(this);
    rdaMain = new TDARemoteDataAdapter(this);
    // One adapter serves the list of runs and the short-lived tables that ShowStoredResult and
    // LoadZippedCriteria open.
    rdaMain->SetRemoteService(FSvc->RemoteSvc());
    tblStored->SetRemoteDataAdapter(rdaMain);
    // Runs after each open, when the date and time fields can be found.
    tblStored->AfterOpen = [](TDataSet *Data) { DmStoredFormats(*Data); };

    // Without a plug-in manager (a bare session) no criteria types and results actions are
    // offered.
    if (ZOLTGlobals() && ZOLTGlobals()->PlugInManager) {
        FHelperAvailCrit =
            std::make_unique<TZOLTPlugInConsumerHelper>(DataMiningCriteriaItemType(), QString());
        FToolbarHelper = std::make_unique<TDataMiningResultsToolbarPlugInHelper>(
            DataMiningResultsToolbarItemType(), this);
        // Must come before the popup menus are filled below, because they copy the bar's actions
        // as they stand at that moment.
        FToolbarHelper->RenderItems(grpResultsPlugIns, imgMain);
    }
    FillAvailableCriteria();
    // Every toolbar group is also in its list's popup menu.
    const auto Popup = [](QWidget *List, const QList<QAction *> &Actions) {
        List->setContextMenuPolicy(Qt::ActionsContextMenu);
        List->addActions(Actions);
    };
    Popup(tlsCriteria, tbrMining->actions() + tbrManagement->actions());
    Popup(tlsAvailCrit, {actAddSelected});
    Popup(grdStored, tbrStored->actions() + tbrStoredView->actions());
    Popup(tlsResults, grpResultsPlugIns->actions() + tbrResults->actions());
    TInterfacePtr<IZOLTGlobalsUIHelper> Helper;
    if (Supports(ZOLTGlobals(), Helper))
        Helper->UIHelper()->SetTreeListColors({tlsAvailCrit, tlsCriteria, grdStored, tlsResults});
    // Page 0 is normally current already, and then currentChanged is not emitted. PageChanged is
    // therefore called directly below to give the toolbars their first state.
    pgcMain->setCurrentIndex(0);
    ReadSettings();
    PageChanged();
    UpdateCommands();
}

// Detaches while FCriteria still exists, since members are destroyed only after this body has run.
TfrmDataMining::~TfrmDataMining() {
    DetachAll();
}

void TfrmDataMining::DetachAll() {
    // A criteria dialog still open must find its node gone.
    for (const auto &C : FCriteria->Items)
        C->Detach();
}

// Takes the place of the plug-in manager as the source of criteria instances, for editing and for
// mining alike. An empty function sends CriteriaInstance back to the manager.
void TfrmDataMining::SetCreateInstance(TDataMiningEngine::TCreateInstance CreateInstance) {
    FCreateInstance = std::move(CreateInstance);
}

void TfrmDataMining::FillAvailableCriteria() {
    tlsAvailCrit->ClearNodes();
    // The list then stays empty, which also keeps Add Selected disabled in UpdateCommands.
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
        // Items find their group by this index. Should two groups share one, the later node
        // replaces the earlier in the map and receives the items.
        GroupNodes[Group->GroupIndex] = Node;
    }
    const TZOLTPlugInItemList &Items = FHelperAvailCrit->Items();
    for (int I = 0; I < Items.Count(); ++I) {
        TZOLTPlugInItem *Item = Items.Items(I);
        const auto Group = GroupNodes.find(Item->GroupIndex);
        // An item whose group is not listed is left out of the tree.
        if (Group == GroupNodes.end())
            continue;
        TTreeListNode *Node = Group->second->AddChild();
        Node->SetStrings(DmAvailTitleCol, Item->Title);
        Node->SetStrings(DmAvailIDCol, Item->Index);
        Node->SetValues(DmAvailIsItemCol, Variant(true));
        // Only the address is stored, and criteria made from this row take it over. The helper's
        // item must therefore live as long as either of them.
        Node->SetData(Item);
        if (Item->Bitmap && !Item->Bitmap->isNull()) {
            const int Image = ZOLTAddPlugInItemImage(*imgMain, *Item->Bitmap);
            // A negative index means the picture could not be added. The user is told, and the
            // item is still listed under its title.
            if (Image < 0)
                ZOLTShowPlugInItemImageProblem(Item->Title);
            Node->SetImageIndex(Image);
            Node->SetSelectedIndex(Image);
        }
    }
    for (int I = 0; I < tlsAvailCrit->Count(); ++I)
        tlsAvailCrit->Items(I)->SetExpanded(true);
    tlsAvailCrit->SetFocusedNode(tlsAvailCrit->TopNode());
}

void TfrmDataMining::Open(TForm *) {
    // The tree gets its root branch before the window shows, and the runs are loaded afterwards.
    // The empty ID asks for no particular run, so the grid's first record is focused.
    ClearCriteria(true);
    Show();
    RefreshStoredResults(QString());
    UpdateCommands();
}

bool TfrmDataMining::IsBranch(TTreeListNode *Node) const {
    const QString Idx = Node->Strings(DmPlugInItemIdxCol);
    return Idx == QLatin1String(DmAnd) || Idx == QLatin1String(DmOr);
}

void TfrmDataMining::ForgetNodes() {
    FNodeRefs.clear();
}

TDataMiningNodeRef *TfrmDataMining::Ref(TTreeListNode *Node) const {
    // The subscript adds an empty slot for a node seen for the first time. Later calls for that
    // node return the same wrapper, which stays valid until ForgetNodes.
    auto &Slot = FNodeRefs[Node];
    if (!Slot) {
        Slot = std::make_unique<TDataMiningNodeRef>(*this, Node);
        Slot->FRef = [this](TTreeListNode *N) { return Ref(N); };
    }
    return Slot.get();
}

TTreeListNode *TfrmDataMining::TreeNode(IDataMiningCriteriaNode *Node) const {
    // Nodes handed out by this form all come from Ref, which is what makes the cast hold. A node
    // of another implementation must not be passed in.
    return Node ? static_cast<TDataMiningNodeRef *>(Node)->FNode : nullptr;
}

void TfrmDataMining::ClearCriteria(bool AddRoot) {
    // The order matters: objects let go of their nodes first, then the wrappers and nodes go, and
    // the objects are freed last because nodes still point at them until then.
    DetachAll();
    ForgetNodes();
    tlsCriteria->ClearNodes();
    FCriteria->Items.clear();
    // The tree is empty at this point, so the new branch becomes the root.
    if (AddRoot)
        AddBranch(true);
    FModified = false;
    UpdateCommands();
}

// The focus decides the parent: a focused branch takes the new node as its child, while a focused
// criterion gets it as a sibling within the same branch.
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
    // Opens the parent so that the new node is visible at once.
    if (TTreeListNode *Parent = Node->Parent())
        Parent->SetExpanded(true);
    return Node;
}

// The first node is the root and always starts as AND, whatever the argument says. ChangeBranch
// can turn it into OR afterwards.
void TfrmDataMining::AddBranch(bool IsAnd) {
    TTreeListNode *Node = nullptr;
    if (tlsCriteria->Count() == 0) {
        // The root.
        IsAnd = true;
        Node = tlsCriteria->Add();
    } else {
        // Set only for further branches: a root made by the window is no work of the user's and
        // must not trigger the overwrite question.
        FModified = true;
        Node = NewNodeAtFocus();
    }
    Node->SetStrings(DmDisplayTextCol, BranchText(IsAnd));
    Node->SetStrings(DmPlugInItemIdxCol, QLatin1String(IsAnd ? DmAnd : DmOr));
    // A branch gets a GUID as its key; a criterion added by hand gets its position in FCriteria.
    Node->SetStrings(DmUniqueIdxCol, ZOLTLib::CreateGUIDAsString());
    // Selection and focus both move to the new node, so the next addition goes under this branch.
    tlsCriteria->ClearSelection();
    tlsCriteria->SetFocusedNode(Node);
    Node->SetSelected(true);
    UpdateCommands();
}

void TfrmDataMining::AddSelectedCriteria() {
    TTreeListNode *Avail = tlsAvailCrit->FocusedNode();
    // The enabled state is tested again because a double click arrives here without passing
    // through the action. Group rows hold false in IsItem and carry no data, so nothing is added
    // for them.
    if (!actAddSelected->isEnabled() || !Avail || !Avail->Values(DmAvailIsItemCol).AsBoolean() ||
        !Avail->Data())
        return;
    FModified = true;
    auto Owned = std::make_shared<TDataMiningCriteriaEx>(DmDisplayTextCol);
    TDataMiningCriteriaEx *Criteria = Owned.get();
    // Taken before the push: with three objects in the list the new one becomes number 3. Deleting
    // nodes leaves their objects in the list, so a number given here is not given again until the
    // criteria are cleared.
    const int Position = int(FCriteria->Items.size());
    // The list becomes the owner; the raw pointer taken above stays valid because moving a shared
    // pointer does not move its object.
    FCriteria->Items.push_back(std::move(Owned));
    Criteria->PlugInItem = static_cast<TZOLTPlugInItem *>(Avail->Data());
    TTreeListNode *Node = NewNodeAtFocus();
    tlsCriteria->ClearSelection();
    tlsCriteria->SetFocusedNode(Node);
    Node->SetSelected(true);
    Node->SetStrings(DmUniqueIdxCol, QString::number(Position));
    Node->SetStrings(DmPlugInItemIdxCol, Avail->Strings(DmAvailIDCol));
    Node->SetData(Criteria);
    // Object and node know each other before the dialog opens, since the dialog writes its text
    // through the node. Node must not be touched after EditCriteriaItem, which may end in Cancel
    // and delete it.
    Criteria->Node = Node;
    EditCriteriaItem(Criteria, true);
    UpdateCommands();
}

TInterfacePtr<IDataMiningCriteriaPlugInIntf>
TfrmDataMining::CriteriaInstance(const TDataMiningCriteria &C) {
    // The result is empty when the criterion has no plug-in item, when there is neither a factory
    // function nor a manager, or when no instance was made. Callers must test it.
    if (!C.PlugInItem)
        return {};
    TInterfacePtr<IZOLTPlugInItemIntf> Item;
    // A function set from outside takes precedence; the manager is asked only when there is none.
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
    // This reference ends with the if statement, so an editor that stays open longer cannot rely
    // on it. Without an instance no dialog opens.
    if (auto Instance = CriteriaInstance(*Criteria))
        Instance->EditCriteria(Criteria, IsNew);
    UpdateCommands();
}

void TfrmDataMining::EditSelectedCriteria() {
    TTreeListNode *Focused = tlsCriteria->FocusedNode();
    // The action's state is checked here too, and a node without a criteria object, such as a
    // branch, has nothing to edit.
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
    // An OR branch turns into AND and an AND branch into OR. The cell with the word and the
    // visible text change together, and the children stay as they are.
    const bool ToAnd = Focused->Strings(DmPlugInItemIdxCol) == QLatin1String(DmOr);
    Focused->SetStrings(DmPlugInItemIdxCol, QLatin1String(ToAnd ? DmAnd : DmOr));
    Focused->SetStrings(DmDisplayTextCol, BranchText(ToAnd));
    UpdateCommands();
}

void TfrmDataMining::DeleteSelected() {
    if (tlsCriteria->SelectedCount() == 0 ||
        !DmConfirm(DmTr("Are you sure you want to delete the selected criteria?"), false))
        return;
    FModified = true;
    TTreeListNode *Root = tlsCriteria->TopNode();
    // The root is taken out of the selection, because mining, saving and new nodes all start from
    // it.
    if (Root)
        Root->SetSelected(false);
    const QList<TTreeListNode *> Selection = tlsCriteria->Selection();
    // A node under another selected one goes with it.
    QList<TTreeListNode *> Tops;
    for (TTreeListNode *Node : Selection) {
        // If branch B and a criterion C inside it are both selected, C is nested and only B is
        // kept. Deleting B frees C as well, so a second deletion of C would reach a node that no
        // longer exists.
        bool Nested = false;
        for (TTreeListNode *Other : Selection)
            Nested = Nested || (Other != Node && Node->HasAsParent(Other));
        if (!Nested && Node != Root)
            Tops << Node;
    }
    for (TTreeListNode *Node : Tops) {
        // The criteria objects stay in the list; their nodes are gone.
        for (const auto &C : FCriteria->Items) {
            // Done before Node->Delete, because HasAsParent still has to read the nodes. The test
            // covers the node itself and everything below it.
            auto *Ex = static_cast<TDataMiningCriteriaEx *>(C.get());
            if (Ex->Node && (Ex->Node == Node || Ex->Node->HasAsParent(Node)))
                Ex->Detach();
        }
        Node->Delete();
    }
    // Drops the wrappers, some of which now refer to deleted nodes.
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

void TfrmDataMining::StartMining() {
    // Mining starts with fresh wrappers; ones left over from nodes that a dialog's Cancel deleted
    // are dropped here.
    ForgetNodes();
    TDataMiningEngine Engine(*FData, FCreateInstance);
    // The engine reads the criteria through this window's tree interface and collects its findings
    // in FResults.
    Engine.StartMining(*this, *FResults);
    pgcMain->setCurrentIndex(1);
    // The ID of the run just mined makes the refreshed list focus that run.
    RefreshStoredResults(FData->DataMiningID());
}

void TfrmDataMining::RefreshStoredResults(const QString &DataMiningID) {
    // The run is shown once, at the end; the grid's focus changes stay quiet also when this
    // fails.
    FRefreshingStored = true;
    // A shared pointer calls its deleter even for a null pointer, so the flag is reset on every
    // way out, exceptions included.
    const std::shared_ptr<void> Attach(nullptr, [this](void *) { FRefreshingStored = false; });
    // The user parameter is set at the first open; later refreshes of the open table use it again.
    if (tblStored->Active()) {
        tblStored->Refresh();
    } else {
        tblStored->Params().Clear();
        tblStored->Params().Add(QStringLiteral("USERID"))->SetValue(Variant(DataMiningUserID()));
        tblStored->Open();
    }
    if (!tblStored->IsEmpty()) {
        // -1 stands for no ID given or a run not in the list. In both cases the focus goes to the
        // grid's first record.
        const int Located = DataMiningID.isEmpty() ? -1 : int(StoredIDs().indexOf(DataMiningID));
        if (Located >= 0)
            grdStored->SetFocusedRow(Located);
        else if (grdStored->RecordCount() > 0)
            grdStored->SetFocusedRow(grdStored->Records(0));
    }
    // Reset before the details are shown, so that focus changes count again from here on; the
    // deleter's second reset does no harm.
    FRefreshingStored = false;
    ShowStoredResult();
}

QStringList TfrmDataMining::StoredIDs() const {
    QStringList IDs;
    if (!tblStored->Active())
        return IDs;
    // The walk moves the table's cursor. The bookmark brings it back, and the disabled controls
    // keep the grid from following each step.
    const TBookmark At = tblStored->GetBookmark();
    tblStored->DisableControls();
    // The IDs come in record order: entry 2 belongs to record 2, which is how callers use a grid
    // row number as an index.
    for (tblStored->First(); !tblStored->Eof(); tblStored->Next())
        IDs << tblStored->FieldByName(QStringLiteral("DATAMININGID"))->AsString();
    tblStored->GotoBookmark(At);
    tblStored->EnableControls();
    return IDs;
}

QString TfrmDataMining::FocusedStoredID() const {
    const int Row = grdStored->FocusedRow();
    // No focused row gives an empty string, and so does a row beyond the list, because value()
    // answers out-of-range indices with a default.
    return Row >= 0 ? StoredIDs().value(Row) : QString();
}

void TfrmDataMining::DeleteStoredRows(const QList<int> &Rows) {
    // Read once before the first deletion, so the row numbers keep their meaning throughout the
    // loop.
    const QStringList IDs = StoredIDs();
    // A data object of its own, so FData keeps the ID of the run mined last.
    TdatDataMiningResultsData Run(nullptr, nullptr);
    {
        tblStored->DisableControls();
        // Turns the controls on again at the end of the block, also when ClearAll raises, and
        // before the list is refreshed.
        const std::shared_ptr<void> Enable(nullptr,
                                           [this](void *) { tblStored->EnableControls(); });
        for (int Row : Rows) {
            Run.SetDataMiningID(IDs.value(Row));
            Run.ClearAll();
        }
    }
    RefreshStoredResults(QString());
}

void TfrmDataMining::DeleteStoredResults() {
    if (grdStored->SelectedCount() == 0 ||
        !DmConfirm(DmTr("Are you sure you want to delete the selected results?"), false))
        return;
    DeleteStoredRows(grdStored->SelectedRows());
}

void TfrmDataMining::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    // The base class sees every message first; only results messages go on to reload the list.
    TfrmZOLTChoice::HandMessageEx(Sender, Msg);
    if (!Msg || !Msg->IsType(QStringLiteral("Data Mining Result")))
        return;
    // A message of another class carries no ID here, and the refresh then focuses the first
    // record.
    const auto *Changed = dynamic_cast<const TZOLTMessageStringID *>(Msg);
    RefreshStoredResults(Changed ? Changed->ID : QString());
}

void TfrmDataMining::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                 TZOLTMessageParam Param2) {
    TfrmZOLTChoice::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg != DataMiningRunMessage)
        return;
    // For this message Param1 holds the address of a TGUIDNotifier. It is read only during the
    // call, and a null address refreshes without a particular run.
    const auto *Run = reinterpret_cast<const TGUIDNotifier *>(Param1);
    RefreshStoredResults(Run ? Run->ID : QString());
}

QString TfrmDataMining::PromptForImportFileName() {
    return QFileDialog::getOpenFileName(this, QString(), QString(), DmTr("XML Files (*.xml)"));
}

QString TfrmDataMining::PromptForExportFileName() {
    return DmSaveFileName(this, "XML Files (*.xml)", ".xml");
}

void TfrmDataMining::ImportCriteria() {
    // Asked before the file dialog, so a refusal ends the command without choosing a file.
    if (!DmMayOverwrite(FModified))
        return;
    const QString FileName = PromptForImportFileName();
    if (FileName.isEmpty())
        return;
    TMemoryStream File;
    File.LoadFromFile(FileName);
    LoadCriteriaFromXML(File.Bytes(), *this);
    // CriteriaLoaded clears the flag, so it is set after the load. An imported tree then counts as
    // changed, and replacing it asks first.
    FModified = true;
}

void TfrmDataMining::ExportCriteria() {
    const QString FileName = PromptForExportFileName();
    if (FileName.isEmpty())
        return;
    // The whole document is built in memory before the file is written, and the success message
    // follows only when saving has returned without an exception.
    const QByteArray Document = BuildCriteriaXML(*this);
    TMemoryStream File;
    File.Write(Document.constData(), Document.size());
    File.SaveToFile(FileName);
    AppMsgBox(DmTr("Information"), DmTr("Information"), DmTr("File Successfully saved"), QString(),
              QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
              ZOLTSoundOn(), nullptr);
}

void TfrmDataMining::RerunCriteria() {
    const QString ID = FocusedStoredID();
    if (ID.isEmpty())
        return;
    if (!DmMayOverwrite(FModified))
        return;
    // Shows the setup page, where the run's criteria are about to appear.
    pgcMain->setCurrentIndex(0);
    LoadZippedCriteria("DataMiningXML", "DATAMININGID", ID, "DATAMININGXML");
}

// Serves both the criteria kept with a run and those saved by name; the callers supply the table,
// its key parameter and the field with the compressed document.
void TfrmDataMining::LoadZippedCriteria(const char *LogicalName, const char *ParamName,
                                        const QString &ID, const char *FieldName) {
    TDAMemDataTable Table;
    Table.SetLogicalName(QLatin1String(LogicalName));
    Table.SetRemoteDataAdapter(rdaMain);
    Table.Params().Add(QLatin1String(ParamName))->SetValue(Variant(ID));
    Table.Open();
    // No such record leaves the present criteria untouched, and so does a document that cannot be
    // decompressed below.
    if (Table.Eof())
        return;
    TMemoryStream Zipped;
    const QByteArray Blob = Table.FieldByName(QLatin1String(FieldName))->AsBytes();
    Zipped.Write(Blob.constData(), Blob.size());
    TMemoryStream Document;
    TdatDatabaseObjectManagerData ObjMan;
    if (!ObjMan.DecompressStream(&Zipped, &Document, 1))
        return;
    LoadCriteriaFromXML(Document.Bytes(), *this);
}

void TfrmDataMining::DeleteAllStoredResults() {
    if (grdStored->RecordCount() == 0 ||
        !DmConfirm(DmTr("You are about to delete ALL mining results.  THERE IS NO UNDO FOR THIS "
                        "OPERATION!\n\nAre you REALLY sure you want to delete ALL results?"),
                   false))
        return;
    // Selecting everything lets the same deletion path serve one run or all of them.
    grdStored->SelectAllRecords();
    DeleteStoredRows(grdStored->SelectedRows());
}

void TfrmDataMining::ShowStoredResult() {
    // Rows and columns are built anew for each run, because every run brings its own set of value
    // columns.
    tlsResults->ClearNodes();
    // Removing the first column moves the next one into its place, so the loop always takes
    // position 0.
    while (tlsResults->ColumnCount() > 0)
        tlsResults->DeleteColumn(tlsResults->Columns(0));
    // Caption and field name in pairs. These six take positions 0 to 5, which the code below
    // relies on, and the run's own columns start at 6.
    const char *const Fixed[][2] = {{"Patient ID", "PATIENTID"},   {"Chart Number", "CHARTNUMBER"},
                                    {"Last Name", "LASTNAME"},     {"First Name", "FIRSTNAME"},
                                    {"Middle Name", "MIDDLENAME"}, {"Comm Pref", "COMMPREF"}};
    for (const auto &Column : Fixed)
        NewDmColumn(tlsResults, Column[1], DmTr(Column[0]), 90);
    const QString ID = FocusedStoredID();
    // Without a focused run the patient columns stay, with no rows under them.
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
        Columns[ColumnRows.FieldByName(QStringLiteral("DATAMININGCOLUMNID"))->AsString()] = {
            // The column just made is the last one: after the six fixed columns the first value
            // column makes the count 7 and gets position 6.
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
    // Set to the start once only. The cursor then moves on together with the result rows, so each
    // value is visited at most once.
    Values.First();
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        TTreeListNode *Node = tlsResults->Add();
        // Stored as a number because GetCurrentPatientID and ResultPatientIDs read it back from
        // this column.
        Node->SetValues(0, Variant(Rows.FieldByName(QStringLiteral("PATIENTID"))->AsInteger()));
        // Columns 1 to 4 are copied as text; 0 is set above, and 5 needs its code translated
        // first.
        for (int I = 1; I < 5; ++I)
            Node->SetStrings(I, Text(Rows, Fixed[I][1]));
        // The preference by its name, as the patient editor offers it.
        const QString CommPref = Text(Rows, "CONFIDENTIALCOMMPREF");
        if (!CommPref.isEmpty())
            Node->SetStrings(
                5,
                PatientConstsShared()->ConfidentialCommunicationPreferences.GetItemName(CommPref));
        // Both come ordered by result row: a value out of that order ends the walk.
        const QString ResultID = Text(Rows, "DATAMININGRESULTID");
        // With values for results A, A and B, row A takes the first two and the loop stops at the
        // third, which is then waiting for row B.
        for (; !Values.Eof() && Text(Values, "DATAMININGRESULTID") == ResultID; Values.Next()) {
            const auto Column = Columns.find(Text(Values, "DATAMININGCOLUMNID"));
            if (Column == Columns.end()) {
                // The value itself stays out of the log: it is a patient's data.
                qCWarning(lcDataMiningWindow)
                    << "run" << ID << ": a value of a column the run does not have is skipped";
                // In a for loop continue still runs Values.Next(), so the walk goes on with the
                // next value.
                continue;
            }
            const QString &Type = Column->second.second;
            Variant Value;
            // The type code tells which field holds the value: I, F and D have their own, and any
            // other code is read as text from STRINGVALUE.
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

int TfrmDataMining::GetCurrentPatientID() {
    TTreeListNode *Focused = tlsResults->FocusedNode();
    // -1 stands for no focused row; callers act only on an ID above zero.
    return Focused ? Focused->Values(0).AsInteger() : -1;
}

QList<int> TfrmDataMining::ResultPatientIDs() const {
    QList<int> IDs;
    // ShowStoredResult adds all rows at the top level, so following the siblings reaches each of
    // them.
    for (TTreeListNode *Node = tlsResults->TopNode(); Node; Node = Node->GetNextSibling())
        IDs << Node->Values(0).AsInteger();
    return IDs;
}

void TfrmDataMining::EditPatient() {
    const int PatientID = GetCurrentPatientID();
    // With no row focused the ID is -1 and no editor opens.
    if (PatientID > 0)
        EditPatientMDI(PatientID, this);
}

void TfrmDataMining::PrintList() {
    auto *Options = TfrmZOLTForm::CreateMDI<TfrmPatientListOptions>(&Application());
    // All patients of the shown run are handed over, whatever the selection, before the options
    // window is run.
    for (int PatientID : ResultPatientIDs())
        Options->fraPatientMultiSelect->AddOrUpdatePatient(PatientID);
    Options->Execute(this, 0);
}

void TfrmDataMining::PrintLabels() {
    // Nothing happens until a procedure has been registered; UpdateCommands disables the action
    // for the same reason.
    if (DmPrintLabels())
        DmPrintLabels()(ResultPatientIDs(), this);
}

// Works out the command states from the trees and the grid as they are now, so it has to be called
// after every change to them or to the focus.
void TfrmDataMining::UpdateCommands() {
    actAddSelected->setEnabled(tlsAvailCrit->Count() > 0);
    actPrintLabels->setEnabled(bool(DmPrintLabels()));
    const bool Stored = grdStored->RecordCount() > 0;
    for (QAction *Action :
         {actEditDescription, actDeleteStored, actDeleteAllStored, actRerunCriteria})
        Action->setEnabled(Stored);
    TTreeListNode *Focused = tlsCriteria->FocusedNode();
    // An empty tree has no node to act on, so the three node commands are disabled and the rest is
    // skipped.
    if (tlsCriteria->Count() == 0) {
        for (QAction *Action : {actChangeBranch, actEditCriteria, actDelete})
            Action->setEnabled(false);
        return;
    }
    // A focused branch offers the change between AND and OR and hides Edit. A criterion, or no
    // focus at all, does the opposite.
    const bool Branch = Focused && IsBranch(Focused);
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
    // Null when the tree is empty; otherwise the first top-level node, which stands for the whole
    // document.
    return Top ? Ref(Top) : nullptr;
}

IDataMiningCriteriaNode *TfrmDataMining::AddCriteriaNode(IDataMiningCriteriaNode *Parent,
                                                         const QString &PlugInItemIdx) {
    TTreeListNode *ParentNode = TreeNode(Parent);
    // A null Parent puts the node at the top level, as is needed for the root.
    TTreeListNode *Node = ParentNode ? ParentNode->AddChild() : tlsCriteria->Add();
    Node->SetStrings(DmPlugInItemIdxCol, PlugInItemIdx);
    // A branch needs no object. A criterion whose plug-in item is not available keeps its node and
    // index but gets no object either, so Kind reports it as cnkOther.
    if (PlugInItemIdx != QLatin1String(DmAnd) && PlugInItemIdx != QLatin1String(DmOr)) {
        if (TZOLTPlugInItem *Item = FHelperAvailCrit
                                        ? FHelperAvailCrit->FindItemByPlugInIndex(PlugInItemIdx)
                                        : nullptr) {
            auto Criteria = std::make_shared<TDataMiningCriteriaEx>(DmDisplayTextCol);
            Criteria->PlugInItem = Item;
            Criteria->Node = Node;
            // Object and node are linked both ways before the pointer is moved into the list,
            // since Criteria is empty afterwards.
            Node->SetData(Criteria.get());
            FCriteria->Items.push_back(std::move(Criteria));
        }
    }
    return Ref(Node);
}

void TfrmDataMining::SetUniqueIdx(IDataMiningCriteriaNode *Node, const QString &Value) {
    TreeNode(Node)->SetStrings(DmUniqueIdxCol, Value);
}

void TfrmDataMining::SetDisplayText(IDataMiningCriteriaNode *Node, const QString &Value) {
    TTreeListNode *N = TreeNode(Node);
    // Goes through the object when there is one, which also writes the cell, so both hold the same
    // text. Branches and nodes without an object get only the cell.
    if (auto *C = static_cast<TDataMiningCriteriaEx *>(N->Data()))
        C->SetDisplayText(Value);
    else
        N->SetStrings(DmDisplayTextCol, Value);
}

void TfrmDataMining::SetCriteriaText(IDataMiningCriteriaNode *Node, const QString &Value) {
    // For a node without a criteria object the text is dropped.
    if (auto *C = static_cast<TDataMiningCriteriaEx *>(TreeNode(Node)->Data()))
        C->Criteria()->SetText(Value);
}

void TfrmDataMining::CriteriaLoaded() {
    // A document without criteria still leaves a root to mine, save and export.
    if (tlsCriteria->Count() == 0)
        AddBranch(true);
    tlsCriteria->FullExpand();
    // A freshly loaded tree counts as unchanged; a caller that wants otherwise sets the flag after
    // loading.
    FModified = false;
    UpdateCommands();
}

void TfrmDataMining::DropCriteria(const QPoint &Point) {
    FModified = true;
    // A copy, because the loop below deselects nodes and so changes the tree's live selection.
    const QList<TTreeListNode *> Selection = tlsCriteria->Selection();
    TTreeListNode *Root = tlsCriteria->TopNode();
    if (Selection.isEmpty() || !Root)
        return;
    const TTreeListHitInfo Hit = tlsCriteria->GetHitInfo(Point);
    // The default is to append under the root, which a drop on empty space keeps.
    TTreeListNode *Attach = Root;
    TNodeAttachMode Mode = TNodeAttachMode::natlAddChild;
    switch (Hit.HitType) {
    case TTreeListHitTest::htButton:
    case TTreeListHitTest::htIcon:
    case TTreeListHitTest::htStateIcon:
    case TTreeListHitTest::htLabel:
        // On the row itself the dropped nodes become children of the node under the pointer.
        Attach = Hit.Node;
        break;
    case TTreeListHitTest::htIndent:
        // Before the root they would stand beside it, in neither mining nor the document.
        if (Hit.Node != Root) {
            // On the indent they are inserted before that node, as its siblings.
            Attach = Hit.Node;
            Mode = TNodeAttachMode::natlInsert;
        }
        break;
    case TTreeListHitTest::htNowhere:
        break;
    default:
        // Any other part of the tree is no target, and nothing is moved.
        return;
    }
    for (TTreeListNode *Node : Selection) {
        // Deselected also when the node cannot be moved, so no part of the old selection remains.
        Node->SetSelected(false);
        // The root stays where it is; no node goes into its own subtree.
        if (Node == Root || Attach == Node || Attach->HasAsParent(Node))
            continue;
        Node->MoveTo(Attach, Mode);
    }
    if (Mode == TNodeAttachMode::natlAddChild)
        Attach->SetExpanded(true);
    UpdateCommands();
}

QString TfrmDataMining::PromptForCSVFileName() {
    return DmSaveFileName(this, "CSV Files (*.csv)", ".csv");
}

void TfrmDataMining::ExportCSV() {
    const QString FileName = PromptForCSVFileName();
    if (!FileName.isEmpty())
        ZOLTCSVWriter_dxTreeList::WriteToFile(tlsResults, FileName);
}

void TfrmDataMining::SaveCriteria() {
    TMemoryStream Zipped;
    // The tree is compressed as it stands at the click, before the editor opens.
    CompressCriteriaXML(*this, Zipped);
    TfrmZOLTForm::CreateMDI<TfrmDataMiningSaveEditor>(&Application())->Add(Zipped, this);
}

void TfrmDataMining::SelectCriteria() {
    if (!DmMayOverwrite(FModified))
        return;
    // The user's choice arrives in ZOLTSearchSelectResult, which loads it. The overwrite question
    // has been answered by then and is not asked there.
    TfrmZOLTForm::CreateMDI<TfrmDataMiningSaveManager>(&Application())
        ->Select(this, this, false, false, nullptr);
}

void TfrmDataMining::ManageCriteria() {
    TfrmZOLTForm::CreateMDI<TfrmDataMiningSaveManager>(&Application())->Manage(this);
}

void TfrmDataMining::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool, TZOLTSearchCancel &) {
    FModified = true;
    // Saved criteria come from a table and field of their own; RerunCriteria reads those stored
    // with a run.
    LoadZippedCriteria("DataMiningSaveXML", "DATAMININGSAVEID", ID.AsString(), "DATAMININGSAVEXML");
}

void TfrmDataMining::EditDescription() {
    const QString ID = FocusedStoredID();
    if (!ID.isEmpty())
        EditDataMiningResult(ID, this);
}

void TfrmDataMining::SetPanelWidth(QSplitter *Splitter, int Panel, int Width) {
    // Not kept here because the splitter owns it. One call per splitter is expected, since
    // DmPanelWidth looks for a single helper.
    new TDmPanelWidth(Splitter, Panel, Width);
}

void TfrmDataMining::ReadSettings() {
    int AvailWidth = DmAvailDesignWidth;
    int StoredWidth = DmStoredDesignWidth;
    // The callback declares the three items with their defaults, and the lookups below use the
    // same names. Without settings the designed widths stay in force.
    FSettings = ZOLTUserFormSettings(this, [this](TZOLTDataList &List) {
        List.AddConfigItem(QLatin1String(DmGridItem), QString());
        List.AddConfigItem(DmWidthItem(pnlAvail), std::int32_t(DmAvailDesignWidth));
        List.AddConfigItem(DmWidthItem(pnlStored), std::int32_t(DmStoredDesignWidth));
    });
    if (FSettings) {
        // One line per item: the layout's line breaks travel escaped.
        const QString Layout =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(QLatin1String(DmGridItem))->AsString());
        // Empty is the declared default, so a user without a saved layout sees the grid as
        // designed.
        if (!Layout.isEmpty()) {
            // A layout that no longer reads leaves the grid as designed.
            try {
                grdStored->RestoreLayoutFromString(Layout);
            } catch (const Exception &E) {
                qCWarning(lcDataMiningWindow) << "stored runs layout not applied:" << E.Message();
            }
        }
        AvailWidth = FSettings->LookUp(DmWidthItem(pnlAvail))->AsInteger();
        StoredWidth = FSettings->LookUp(DmWidthItem(pnlStored))->AsInteger();
    }
    // A restored layout may show the group panel, and the button has to agree with it. setChecked
    // does not emit triggered, so the grid is not changed in return.
    actGrouping->setChecked(grdStored->ShowGroupPanel());
    // At least 40 pixels: a saved width of 0 becomes 40, so the panel remains visible and can be
    // dragged wider.
    SetPanelWidth(splSetup, 1, std::max(AvailWidth, 40));
    SetPanelWidth(splResults, 0, std::max(StoredWidth, 40));
}

void TfrmDataMining::FormDestroy(TObject *Sender) {
    if (FSettings) {
        Guarded([this] {
            // The line breaks are escaped because a settings item is a single line; ReadSettings
            // reverses this.
            FSettings->LookUp(QLatin1String(DmGridItem))
                ->SetAsString(ZOLTLib::EscapeLineBreaks(grdStored->SaveLayoutToString()));
            // A page never shown has no widths of its own yet.
            FSettings->LookUp(DmWidthItem(pnlAvail))->SetAsInteger(DmPanelWidth(splSetup));
            FSettings->LookUp(DmWidthItem(pnlStored))->SetAsInteger(DmPanelWidth(splResults));
            // Written once, after all three items have their new values.
            FSettings->WriteConfigToStorage();
        });
    }
    FSettings.reset();
    // The helper holds this window as its callback and must be gone before the window is taken
    // down.
    FToolbarHelper.reset();
    TfrmZOLTChoice::FormDestroy(Sender);
}

void TfrmDataMining::PageChanged() {
    // Page 1 is the results page because it was the second tab added. Each page's toolbars work
    // only while that page is in front.
    const bool Results = pgcMain->currentIndex() == 1;
    for (QToolBar *Bar : {tbrStored, tbrStoredView, tbrResults, grpResultsPlugIns})
        Bar->setEnabled(Results);
    for (QToolBar *Bar : {tbrMining, tbrManagement})
        Bar->setEnabled(!Results);
}

// Callback is kept as a plain pointer and must outlive the helper. The window passes itself and
// drops the helper in FormDestroy.
TDataMiningResultsToolbarPlugInHelper::TDataMiningResultsToolbarPlugInHelper(
    const QString &PlugInTypeID, IDataMiningResultsToolbarCallbackIntf *Callback)
    : TZOLTPlugInConsumerHelperTBX(PlugInTypeID, QString())
    , FCallback(Callback) {}

TDataMiningResultsToolbarPlugInHelper::~TDataMiningResultsToolbarPlugInHelper() = default;

void TDataMiningResultsToolbarPlugInHelper::DoExecute(TZOLTPlugInItem *Item) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Item || !Globals || !Globals->PlugInManager)
        return;
    const TInterfacePtr<IZOLTPlugInItemIntf> Instance =
        Globals->PlugInManager->CreateInstance(*Item);
    if (!Instance)
        return;
    const auto Action = As<IDataMiningResultsToolbarPlugInItemIntf>(Instance);
    // The ID is asked for at the click, so the action applies to the row focused at that moment.
    // Without a focused patient the ID is -1 and the plug-in is not run.
    if (const int PatientID = FCallback->GetCurrentPatientID(); PatientID > 0)
        Action->Execute(PatientID);
}

void RegisterDataMiningPrintLabels(TDataMiningPrintLabelsProc Proc) {
    // Replaces any earlier procedure, and an empty one turns label printing off. A window already
    // open changes its button at its next UpdateCommands.
    DmPrintLabels() = std::move(Proc);
}

const TDataMiningPrintLabelsProc &DataMiningPrintLabels() {
    return DmPrintLabels();
}

void OpenDataMining() {
    // A window that is already open is shown again with its criteria kept; Open, which clears
    // them, runs only for a new one.
    if (ShowExistingWindow(QStringLiteral("TfrmDataMining")))
        return;
    TfrmZOLTForm::CreateMDISizeable<TfrmDataMining>(&Application())->Open(nullptr);
}

TZOLTPlugInFactoryProc DataMiningWindowFactory() {
    // Each call makes a new wrapper, and the window itself opens only when that wrapper is
    // executed.
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDataMiningWrapper>()); };
}
