/*
 * Builds a flow-chart editor frame with a design mode and a test mode, the window that hosts it
 * and the plug-in item that opens it. The chart widget reports inserted, removed and selected
 * blocks through callbacks, and these keep one decision object per decision block in the design's
 * map. The selected block's decision becomes FShownDecision, which the condition list, the two
 * combo boxes and the edit line read and change in place. Test mode writes typed values into the
 * same data fields, runs the executor and prints the path that the chart recorded. FUpdating marks
 * the times when lists are being refilled, so that widget signals are not taken for user edits.
 */
#include "uZOLTWorkflowDesignDiagramFrame.h"

#include "uZOLTFlowDiagram.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTWorkflowDesign.h"
#include "uZOLTWorkflowDiagramExecute.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The translation context is this fixed string, not a class name, so the frame and the window
// below share one set of translations.
QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTWorkflowDesignDiagramFrame", Text);
}

// Serves twice: as the template ID the design is created with, and in ExecuteTest as the key of
// the data that holds the ABNORMAL field.
const QString LabResultTemplateID = QStringLiteral("LABRESULTINCOMING");

// An image that is not found gives an empty icon, and the action then still has its text.
QIcon MasterIcon(const char *Name) {
    const QImage Image = ZOLTResImage(QLatin1String(Name));
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

// Turns text typed in the test inspector into a field value: " TRUE " gives the Boolean true, "12"
// stays the string "12", and an empty text gives an Empty variant. Booleans matter because a
// literal right side of "true" or "false" is resolved to a Boolean too.
Variant TestValue(const QString &Text) {
    const QString Lower = Text.trimmed().toLower();
    // Tests the untrimmed text, so a value of two spaces is kept as a string and does not become
    // Empty.
    if (Text.isEmpty())
        return Variant();
    if (Lower == QLatin1String("true") || Lower == QLatin1String("false"))
        return Variant(Lower == QLatin1String("true"));
    // The text goes in as typed; trimming and lower case serve the Boolean test alone.
    return Variant(Text);
}

} // namespace

KV_DEFINE_CLASS(TZOLTWorkflowDesignDiagramFrame, TZOLTFrame)

TZOLTWorkflowDesignDiagramFrame::TZOLTWorkflowDesignDiagramFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    tbrDesign = new QToolBar(this);
    tbrDesign->setObjectName(QStringLiteral("tbrDesign"));
    actSelect = tbrDesign->addAction(MasterIcon("ZOLTObjSelectSmall"), Tr("Select"));
    actSelect->setCheckable(true);
    actSelect->setChecked(true);
    actAddDecision = tbrDesign->addAction(Tr("Add Decision"));
    actAddActionGroup = tbrDesign->addAction(Tr("Add Action Group"));
    actAddLine = tbrDesign->addAction(Tr("Add Line"));
    actDelete = tbrDesign->addAction(MasterIcon("ZOLTDeleteSmall"), Tr("Delete"));
    actUndo = tbrDesign->addAction(Tr("Undo"));
    // These three and actSelect behave like one radio group, but no QActionGroup enforces it: the
    // click handlers and OnInsertDone set the checks by hand. A further insert action has to be
    // added to each of those lists.
    for (QAction *Insert : {actAddDecision, actAddActionGroup, actAddLine})
        Insert->setCheckable(true);
    Layout->addWidget(tbrDesign);

    auto *Body = new QWidget(this);
    auto *BodyLayout = new QHBoxLayout(Body);
    BodyLayout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Body, 1);

    // -- the design panel: data, then the selected block's panel
    pnlDesign = new QWidget(Body);
    pnlDesign->setObjectName(QStringLiteral("pnlDesign"));
    // Both side panels have the same fixed width and only one is shown at a time, so the chart
    // keeps its horizontal place when the mode changes.
    pnlDesign->setFixedWidth(240);
    auto *DesignLayout = new QVBoxLayout(pnlDesign);
    tvData = new QTreeWidget(pnlDesign);
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->setHeaderLabel(Tr("Workflow Data"));
    DesignLayout->addWidget(tvData, 1);

    pnlDecision = new QWidget(pnlDesign);
    pnlDecision->setObjectName(QStringLiteral("pnlDecision"));
    auto *DecisionLayout = new QVBoxLayout(pnlDecision);
    DecisionLayout->setContentsMargins(0, 0, 0, 0);
    DecisionLayout->addWidget(new QLabel(Tr("Decision"), pnlDecision));
    lstConditions = new QListWidget(pnlDecision);
    DecisionLayout->addWidget(lstConditions);
    auto *Buttons = new QHBoxLayout;
    btnAddCondition = new QPushButton(Tr("Add"), pnlDecision);
    btnRemoveCondition = new QPushButton(Tr("Remove"), pnlDecision);
    Buttons->addWidget(btnAddCondition);
    Buttons->addWidget(btnRemoveCondition);
    DecisionLayout->addLayout(Buttons);
    cbxLeft = new QComboBox(pnlDecision);
    cbxOperator = new QComboBox(pnlDecision);
    // The order is a contract: index 0 is opEqual and index 1 is opNotEqual, both where the combo
    // is loaded and where its choice is stored.
    cbxOperator->addItems({QStringLiteral("="), QStringLiteral("<>")});
    edtRight = new QLineEdit(pnlDecision);
    DecisionLayout->addWidget(cbxLeft);
    DecisionLayout->addWidget(cbxOperator);
    DecisionLayout->addWidget(edtRight);
    DesignLayout->addWidget(pnlDecision);

    pnlActionGroup = new QWidget(pnlDesign);
    pnlActionGroup->setObjectName(QStringLiteral("pnlActionGroup"));
    auto *ActionLayout = new QVBoxLayout(pnlActionGroup);
    ActionLayout->setContentsMargins(0, 0, 0, 0);
    ActionLayout->addWidget(new QLabel(Tr("Action Group"), pnlActionGroup));
    DesignLayout->addWidget(pnlActionGroup);
    BodyLayout->addWidget(pnlDesign);

    // -- the test panel
    pnlTest = new QWidget(Body);
    pnlTest->setObjectName(QStringLiteral("pnlTest"));
    pnlTest->setFixedWidth(240);
    auto *TestLayout = new QVBoxLayout(pnlTest);
    insTest = new QTreeWidget(pnlTest);
    insTest->setColumnCount(2);
    insTest->setHeaderLabels({Tr("Field"), Tr("Value")});
    TestLayout->addWidget(insTest, 1);
    chkTest = new QCheckBox(Tr("Abnormal"), pnlTest);
    TestLayout->addWidget(chkTest);
    btnExecute = new QPushButton(Tr("Execute"), pnlTest);
    TestLayout->addWidget(btnExecute);
    lblTestResult = new QLabel(pnlTest);
    lblTestResult->setWordWrap(true);
    TestLayout->addWidget(lblTestResult);
    BodyLayout->addWidget(pnlTest);

    Diagram = new TZOLTFlowDiagram(Body);
    Diagram->setObjectName(QStringLiteral("Diagram"));
    Diagram->SetShowLinkPoints(true);
    Diagram->SetMultiSelect(true);
    BodyLayout->addWidget(Diagram, 1);

    tabMode = new QTabBar(this);
    tabMode->setShape(QTabBar::RoundedSouth);
    // Tab 0 is design mode and tab 1 is test mode; SetTestMode and the tab handler rely on these
    // positions.
    tabMode->addTab(Tr("Design Mode"));
    tabMode->addTab(Tr("Test Mode"));
    Layout->addWidget(tabMode);

    // The design borrows the chart, which stays a child widget of Body, and the executor in turn
    // gets a plain pointer to the design. Hence the fixed order: chart, design, executor.
    FDesign = std::make_unique<TZOLTWorkflowDesign>(Diagram, LabResultTemplateID);
    FExecutor = std::make_unique<TZOLTWorkflowDiagramExecute>(FDesign.get());

    // -- the chart's events
    Diagram->OnInserted = [this](TZOLTDiagramControl *Control) {
        // Only decision blocks get an entry in the map; start, end and action blocks, and lines,
        // pass through without one.
        if (auto *Block = dynamic_cast<TZOLTDiagramBlock *>(Control);
            Block && Block->Kind() == TZOLTDiagramBlockKind::bkDecision)
            FDesign->DecisionMap()->Add(Block);
    };
    Diagram->OnRemoved = [this](TZOLTDiagramControl *Control) {
        if (auto *Block = dynamic_cast<TZOLTDiagramBlock *>(Control)) {
            // The shown pointer must be dropped before Remove, which destroys the decision it
            // points at.
            if (FDesign->DecisionMap()->Get(Block) == FShownDecision)
                FShownDecision = nullptr;
            FDesign->DecisionMap()->Remove(Block);
        }
    };
    Diagram->OnInsertDone = [this] {
        for (QAction *Insert : {actAddDecision, actAddActionGroup, actAddLine})
            Insert->setChecked(false);
        // Select is checked again only if the chart has really left insert mode.
        actSelect->setChecked(Diagram->InsertMode() == TZOLTDiagramInsertMode::imNone);
    };
    Diagram->OnSelectionChange = [this] { DiagramSelectionChange(); };

    // -- toolbar
    const auto StartInsert = [this](QAction *Action, const std::function<void()> &Start) {
        // Start is captured by copy, since the function object passed in is gone by the time the
        // action is clicked.
        connect(Action, &QAction::triggered, this, [this, Action, Start] {
            Guarded([&] {
                // Clicking a checked action toggles it off, so its check is set again here: two
                // clicks on Add Decision leave it checked. setChecked does not emit triggered, so
                // this handler does not run itself again.
                for (QAction *Insert : {actAddDecision, actAddActionGroup, actAddLine})
                    Insert->setChecked(Insert == Action);
                actSelect->setChecked(false);
                Start();
            });
        });
    };
    connect(actSelect, &QAction::triggered, this, [this] {
        Guarded([&] {
            Diagram->CancelInsert();
            // A click on Select when it is already checked would uncheck it; running the handler
            // directly sets all four checks from the chart's insert mode.
            Diagram->OnInsertDone();
        });
    });
    StartInsert(actAddDecision,
                [this] { Diagram->StartInsertBlock(TZOLTDiagramBlockKind::bkDecision); });
    StartInsert(actAddActionGroup,
                [this] { Diagram->StartInsertBlock(TZOLTDiagramBlockKind::bkAction); });
    StartInsert(actAddLine, [this] { Diagram->StartInsertLine(QStringLiteral("TSideLine")); });
    connect(actDelete, &QAction::triggered, this,
            [this] { Guarded([&] { Diagram->DeleteSelected(); }); });
    connect(actUndo, &QAction::triggered, this, [this] { Guarded([&] { Diagram->Undo(); }); });

    // -- decision panel
    connect(btnAddCondition, &QPushButton::clicked, this,
            [this] { Guarded([&] { AddCondition(); }); });
    connect(btnRemoveCondition, &QPushButton::clicked, this,
            [this] { Guarded([&] { RemoveCondition(); }); });
    // Also fires while ShowConditions clears and refills the list; FocusedConditionChanged ignores
    // those calls through FUpdating.
    connect(lstConditions, &QListWidget::currentRowChanged, this,
            [this] { Guarded([&] { FocusedConditionChanged(); }); });
    // activated comes from user choices only, not from setCurrentIndex, so loading a condition
    // into the controls does not write it back.
    connect(cbxLeft, &QComboBox::activated, this,
            [this](int Index) { Guarded([&] { SetLeftExpression(cbxLeft->itemText(Index)); }); });
    connect(cbxOperator, &QComboBox::activated, this,
            [this](int Index) { Guarded([&] { SetOperator(Index == 1); }); });
    // textEdited, unlike textChanged, is not emitted by setText, which FocusedConditionChanged
    // uses to load the line.
    connect(edtRight, &QLineEdit::textEdited, this,
            [this](const QString &Text) { Guarded([&] { SetRightExpression(Text); }); });

    // -- test panel and mode
    connect(btnExecute, &QPushButton::clicked, this, [this] { Guarded([&] { ExecuteTest(); }); });
    connect(insTest, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *Item, int Column) {
        Guarded([&] {
            // Filling the tree changes items too, hence the FUpdating test. Only column 1 holds
            // values, and an item without a parent is a data heading, not a field.
            if (FUpdating || Column != 1 || !Item->parent())
                return;
            // The heading carries the data key and the row the field key. Both are looked up at
            // each edit, so a key that is no longer there just skips the write.
            TZOLTWorkflowData *Data =
                FDesign->DataList()->Find(Item->parent()->data(0, Qt::UserRole).toString());
            if (TZOLTWorkflowDataField *Field =
                    Data ? Data->FFieldList->Find(Item->data(0, Qt::UserRole).toString()) : nullptr)
                Field->FValue = TestValue(Item->text(1));
        });
    });
    // SetTestMode also sets the tab, which would come back here; it does so only when the index
    // differs, and that ends the round trip.
    connect(tabMode, &QTabBar::currentChanged, this,
            [this](int Index) { Guarded([&] { SetTestMode(Index == 1); }); });

    // The field combo must be filled before a condition is loaded, because loading finds its entry
    // by text.
    FillDataLists();
    SetTestMode(false);
    DiagramSelectionChange();
}

TZOLTWorkflowDesignDiagramFrame::~TZOLTWorkflowDesignDiagramFrame() {
    // The chart's handlers reach into the design: gone before it.
    Diagram->OnInserted = nullptr;
    Diagram->OnRemoved = nullptr;
    Diagram->OnSelectionChange = nullptr;
    Diagram->OnInsertDone = nullptr;
    // The executor holds a plain pointer to the design, so it goes first. The chart itself is a
    // child widget and is destroyed later, by the base class.
    FExecutor.reset();
    FDesign.reset();
}

// Starts a new design in design mode. The chart and the design are emptied before the first blocks
// go in, and the panels are refreshed last, from the new data.
void TZOLTWorkflowDesignDiagramFrame::Clear() {
    // The decision it points at does not survive the clearing below.
    FShownDecision = nullptr;
    Diagram->Clear();
    FDesign->Clear();
    // Both blocks share x 100 and width 120, so they stand in one column: Start covers y 30 to 70
    // and End begins at 130, a gap of 60 for the line.
    TZOLTDiagramBlock *Start =
        Diagram->AddBlock(TZOLTDiagramBlockKind::bkStart, QRectF(100, 30, 120, 40));
    Start->SetTextLines({Tr("Start")});
    TZOLTDiagramBlock *End =
        Diagram->AddBlock(TZOLTDiagramBlockKind::bkEnd, QRectF(100, 130, 120, 40));
    End->SetTextLines({Tr("End")});
    Diagram->AddLine(Start, 0, End, 0);
    // Done after the starting chart is built, so Undo cannot take those blocks away.
    Diagram->ClearUndo();
    FillDataLists();
    tabMode->setCurrentIndex(0);
    // Needed besides the tab change: when the tab is already at 0, setCurrentIndex emits nothing.
    SetTestMode(false);
    DiagramSelectionChange();
}

// The test panel's own visibility is the state; no flag is kept beside it. isVisibleTo asks
// relative to the frame, so the answer is right even while the window is not shown, where
// isVisible would be false.
bool TZOLTWorkflowDesignDiagramFrame::TestMode() const {
    return pnlTest->isVisibleTo(const_cast<TZOLTWorkflowDesignDiagramFrame *>(this));
}

void TZOLTWorkflowDesignDiagramFrame::SetTestMode(bool Value) {
    tbrDesign->setVisible(!Value);
    pnlDesign->setVisible(!Value);
    pnlTest->setVisible(Value);
    Diagram->SetDesignMode(!Value);
    Diagram->SetShowGrid(!Value);
    Diagram->SetShowRulers(!Value);
    Diagram->SetBackground(Value ? QGuiApplication::palette().color(QPalette::Button)
                                 : QColor(Qt::white));
    // A pending insert must not outlast design mode, as the toolbar that controls it is now
    // hidden.
    if (Value)
        Diagram->CancelInsert();
    if (tabMode->currentIndex() != (Value ? 1 : 0))
        tabMode->setCurrentIndex(Value ? 1 : 0);
}

// One pass fills the data tree, the test inspector and the field combo. Rebuilding the combo loses
// its current entry, so callers follow up with DiagramSelectionChange, which loads the focused
// condition again.
void TZOLTWorkflowDesignDiagramFrame::FillDataLists() {
    FUpdating = true;
    tvData->clear();
    insTest->clear();
    cbxLeft->clear();
    TZOLTWorkflowDataList &List = *FDesign->DataList();
    for (int I = 0; I < List.Count(); ++I) {
        TZOLTWorkflowData *Data = List.ValueAt(I);
        auto *Node = new QTreeWidgetItem(tvData, {Data->FName});
        auto *Category = new QTreeWidgetItem(insTest, {Data->FName});
        // The key, not the displayed name, is stored for the edit handler, since names need not
        // match keys.
        Category->setData(0, Qt::UserRole, List.KeyAt(I));
        for (int F = 0; F < Data->FFieldList->Count(); ++F) {
            TZOLTWorkflowDataField *Field = Data->FFieldList->ValueAt(F);
            new QTreeWidgetItem(Node, {Field->FFieldName});
            auto *Row = new QTreeWidgetItem(Category, {Field->FFieldName, VarToStr(Field->FValue)});
            Row->setData(0, Qt::UserRole, Data->FFieldList->KeyAt(F));
            Row->setFlags(Row->flags() | Qt::ItemIsEditable);
            // Entries have the "DATAID.FIELDID" form that a field expression is resolved from, so
            // the chosen text can be stored unchanged.
            cbxLeft->addItem(List.KeyAt(I) + QLatin1Char('.') + Data->FFieldList->KeyAt(F));
        }
    }
    tvData->expandAll();
    insTest->expandAll();
    FUpdating = false;
}

TZOLTWorkflowDecision *TZOLTWorkflowDesignDiagramFrame::SelectedDecision() const {
    return FShownDecision;
}

// Row numbers double as condition indexes, so the list must be rebuilt whenever conditions are
// added or removed. No shown decision, no current row (-1) or a row past the end gives nullptr.
TZOLTWorkflowCondition *TZOLTWorkflowDesignDiagramFrame::FocusedCondition() const {
    const int Row = lstConditions->currentRow();
    if (!FShownDecision || Row < 0 || Row >= FShownDecision->FConditionList->Count())
        return nullptr;
    return FShownDecision->FConditionList->Items(Row);
}

// For example "LABRESULTINCOMING.ABNORMAL = true". A new condition, with both sides empty, reads "
// = ".
QString TZOLTWorkflowDesignDiagramFrame::ConditionText(const TZOLTWorkflowCondition &Condition) {
    return Condition.FLeftSide->Expression +
           (Condition.FOp == TZOLTWorkflowConditionOp::opEqual ? QStringLiteral(" = ")
                                                               : QStringLiteral(" <> ")) +
           Condition.FRightSide->Expression;
}

// Only a single selected block counts: with nothing, a line or two decisions selected, both block
// panels are hidden and FShownDecision becomes nullptr.
void TZOLTWorkflowDesignDiagramFrame::DiagramSelectionChange() {
    const QList<TZOLTDiagramControl *> Selection = Diagram->Selection();
    auto *Block =
        Selection.size() == 1 ? dynamic_cast<TZOLTDiagramBlock *>(Selection.first()) : nullptr;
    const bool Action = Block && Block->Kind() == TZOLTDiagramBlockKind::bkAction;
    FShownDecision = Block && Block->Kind() == TZOLTDiagramBlockKind::bkDecision
                         ? FDesign->DecisionMap()->Get(Block)
                         : nullptr;
    pnlActionGroup->setVisible(Action);
    pnlDecision->setVisible(FShownDecision != nullptr);
    ShowConditions();
}

void TZOLTWorkflowDesignDiagramFrame::ShowConditions() {
    // Read before clear, which resets it, so that the same line can be focused again afterwards.
    const int Row = lstConditions->currentRow();
    FUpdating = true;
    lstConditions->clear();
    if (FShownDecision)
        for (int I = 0; I < FShownDecision->FConditionList->Count(); ++I)
            lstConditions->addItem(ConditionText(*FShownDecision->FConditionList->Items(I)));
    // With three conditions and row 2 removed, two lines remain and row 2 is not restored; with
    // row 0 removed, focus passes to the condition that moved up.
    if (Row >= 0 && Row < lstConditions->count())
        lstConditions->setCurrentRow(Row);
    FUpdating = false;
    // The row signals were ignored during the refill, so the editors are brought up to date by
    // hand.
    FocusedConditionChanged();
}

void TZOLTWorkflowDesignDiagramFrame::FocusedConditionChanged() {
    if (FUpdating)
        return;
    const TZOLTWorkflowCondition *Condition = FocusedCondition();
    cbxLeft->setEnabled(Condition);
    cbxOperator->setEnabled(Condition);
    edtRight->setEnabled(Condition);
    btnRemoveCondition->setEnabled(Condition);
    // Without a condition the editors are disabled but keep their last contents.
    if (!Condition)
        return;
    // findText gives -1 for an expression that is not in the list, such as a new empty one, and
    // the combo then shows no choice.
    cbxLeft->setCurrentIndex(cbxLeft->findText(Condition->FLeftSide->Expression));
    cbxOperator->setCurrentIndex(Condition->FOp == TZOLTWorkflowConditionOp::opEqual ? 0 : 1);
    edtRight->setText(Condition->FRightSide->Expression);
}

void TZOLTWorkflowDesignDiagramFrame::AddCondition() {
    if (!FShownDecision)
        return;
    FShownDecision->AddCondition();
    ShowConditions();
    // ShowConditions has just restored the old row; moving to the last one fires the row signal,
    // which loads the new condition into the editors.
    lstConditions->setCurrentRow(FShownDecision->FConditionList->Count() - 1);
}

void TZOLTWorkflowDesignDiagramFrame::RemoveCondition() {
    if (TZOLTWorkflowCondition *Condition = FocusedCondition()) {
        // This destroys the condition, so the pointer must not be used after it.
        FShownDecision->FConditionList->Remove(Condition);
        ShowConditions();
    }
}

void TZOLTWorkflowDesignDiagramFrame::SetLeftExpression(const QString &Expression) {
    if (TZOLTWorkflowCondition *Condition = FocusedCondition()) {
        Condition->FLeftSide->Expression = Expression;
        Condition->FLeftSide->LinkType = TZOLTWorkflowExpressionLinkType::ltField;
        // Field still belongs to the previous expression until the side is resolved again.
        Condition->FLeftSide->Resolved = false;
        ShowConditions();
    }
}

void TZOLTWorkflowDesignDiagramFrame::SetRightExpression(const QString &Text) {
    if (TZOLTWorkflowCondition *Condition = FocusedCondition()) {
        Condition->FRightSide->Expression = Text;
        Condition->FRightSide->LinkType = TZOLTWorkflowExpressionLinkType::ltLiteral;
        // Resolving keeps the value of a text it does not know: a new text must not compare as
        // the old one did.
        Condition->FRightSide->LiteralValue = Variant();
        Condition->FRightSide->Resolved = false;
        // Only the line's text is changed. A full ShowConditions would call setText on the edit
        // box and move the cursor to the end while the user is typing.
        if (lstConditions->currentItem())
            lstConditions->currentItem()->setText(ConditionText(*Condition));
    }
}

void TZOLTWorkflowDesignDiagramFrame::SetOperator(bool NotEqual) {
    if (TZOLTWorkflowCondition *Condition = FocusedCondition()) {
        Condition->FOp =
            NotEqual ? TZOLTWorkflowConditionOp::opNotEqual : TZOLTWorkflowConditionOp::opEqual;
        if (lstConditions->currentItem())
            lstConditions->currentItem()->setText(ConditionText(*Condition));
    }
}

// Sets ABNORMAL from the check box at each run, over anything typed for that field in the
// inspector; the other fields keep their typed values. If the data or field is not there, the
// chart runs without this step.
void TZOLTWorkflowDesignDiagramFrame::ExecuteTest() {
    if (TZOLTWorkflowData *Data = FDesign->DataList()->Find(LabResultTemplateID))
        if (TZOLTWorkflowDataField *Field = Data->FFieldList->Find(QStringLiteral("ABNORMAL")))
            Field->FValue = Variant(chkTest->isChecked());
    FExecutor->Execute();
    // Read after Execute, as the path is that of the latest run.
    const QList<TZOLTDiagramBlock *> &Path = Diagram->RunPath();
    QStringList Names;
    // Shows each block by its first text line, with "?" for one without text: a decision without
    // text between the two end blocks gives "Start > ? > End".
    for (TZOLTDiagramBlock *Block : Path)
        Names << (Block->TextLines().isEmpty() ? QStringLiteral("?") : Block->TextLines().first());
    lblTestResult->setText(Names.join(QStringLiteral(" > ")));
}

// -- the window -----------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmWorkflowEditorEx, TfrmZOLTForm)

TfrmWorkflowEditorEx::TfrmWorkflowEditorEx(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(Tr("Workflow Editor Ex"));
    SetClientWidth(900);
    SetClientHeight(600);
    // The frame starts with an empty chart; the Start and End blocks appear only when the caller
    // runs its Clear.
    fraDesign = TZOLTFrame::Create<TZOLTWorkflowDesignDiagramFrame>(this);
    fraDesign->SetName(QStringLiteral("fraDesign"));
    fraDesign->SetParent(this);
    fraDesign->SetAlign(TAlign::alClient);
}

TfrmWorkflowEditorEx::~TfrmWorkflowEditorEx() = default;

TWorkflowEditorExWrapper::TWorkflowEditorExWrapper() = default;
TWorkflowEditorExWrapper::~TWorkflowEditorExWrapper() = default;

// The string argument is ignored. Clear goes last and gives the window its starting chart.
void TWorkflowEditorExWrapper::Execute(const QString &) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmWorkflowEditorEx>(&Application());
    Form->ClassFormShow();
    Form->fraDesign->Clear();
}

namespace {
// A static object, so constructing it during library load is what hands over the registration. The
// inner function makes a new wrapper at each call, so no wrapper state is shared between calls.
const TZOLTPlugInRegistrar WorkflowEditorExItem([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QString::fromLatin1(WorkflowEditorExItemID);
    Item->Title = QStringLiteral("Workflow Editor Ex");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TWorkflowEditorExWrapper>());
    });
});
} // namespace
