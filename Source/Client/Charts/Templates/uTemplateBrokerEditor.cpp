/*
 * Edits a template broker together with its tree of items, the pick list values of those items and
 * its links to diagnosis codes. Broker and items live in client datasets, while values and links
 * are held in memory tables that SaveChanges writes out itself, in the same transaction. Moving
 * the tree's focus runs ShowItem, which fills the property controls and then ShowPickList, which
 * reads an item's values the first time they are needed. Control handlers write back to the
 * datasets unless FShowing says that the form itself is filling them, and FLoadingValues does the
 * same for the value table's events. Copying, pasting and file loading pass the four datasets to
 * shared routines as one TTemplateItemsData.
 */
#include "uTemplateBrokerEditor.h"
#include "uEandMItems.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateBrokerItems.h"
#include "uTemplateBrokerManager.h"
#include "uTemplateInclude.h"
#include "uTemplateItemsIO.h"
#include "uTemplateSvcClient.h"

#include "uDiagnosisData.h"
#include "uDiagnosisManager.h"
#include "uProcedureData.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTTreeListLib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "DB/Provider.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include "KelButton.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

KV_DEFINE_CLASS(TfrmTemplateBrokerEditor, TfrmZOLTEditor)

namespace {

QString TbeText(const char *Source) {
    return QCoreApplication::translate("uTemplateBrokerEditor", Source);
}

// These names are used both as dataset fields and as tree keys, so the tree, the datasets and the
// lookups by key stay on the same column.
const QString TbeKeyField = QStringLiteral("TEMPLATEBROKERID");
const QString TbeItemID = QStringLiteral("TEMPLATEITEMID");
const QString TbeEandMField = QStringLiteral("IMPLEMENTEDEMITEM");
// The E&M tree's rows that are lists or parts of a group path.
const QString TbeEandMGroup = QStringLiteral("GROUP");

void TbeGridColumn(TdxDBGrid *Grid, const char *Field, const char *Caption, int Width) {
    TDBGridColumn *Column = Grid->CreateColumn(QLatin1String(Field));
    Column->SetCaption(TbeText(Caption));
    Column->SetWidth(Width);
}

// Builds the save or the open dialog. With the default suffix, a name typed as "Visit" is saved as
// "Visit.ktm". The open dialog accepts one existing file.
QFileDialog *TbeFileDialog(QWidget *Parent, const char *Name, bool Save) {
    auto *Dialog = new QFileDialog(Parent);
    Dialog->setObjectName(QLatin1String(Name));
    Dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (Save)
        Dialog->setAcceptMode(QFileDialog::AcceptSave);
    else
        Dialog->setFileMode(QFileDialog::ExistingFile);
    Dialog->setNameFilters({TbeText("Kelvaro Templates (*.ktm)"), TbeText("All Files (*.*)")});
    Dialog->setDefaultSuffix(QStringLiteral("ktm"));
    return Dialog;
}

// A linked code's code and description, both "Unknown" when it is not found.
std::pair<QString, QString> TbeLinkedCode(const QString &LinkType, const QString &LinkID) {
    // The link ID is stored as text, but the lookups take a number: "17" with type "D" looks up
    // diagnosis 17, and "P" looks up a procedure. Text that is no number, another link type or a
    // key that is not found falls through to the "Unknown" pair.
    bool Numeric = false;
    const int Key = LinkID.toInt(&Numeric);
    if (Numeric && LinkType == QLatin1String("D")) {
        TdatDiagnosisData Diagnoses;
        if (Diagnoses.LookupDiagnosis(Key))
            return {Diagnoses.qryDiagCode->FieldByName(QStringLiteral("DiagnosisCode"))->AsString(),
                    Diagnoses.qryDiagCode->FieldByName(QStringLiteral("DiagnosisCodeName"))
                        ->AsString()};
    } else if (Numeric && LinkType == QLatin1String("P")) {
        TdatProcedureData Procedures;
        if (Procedures.LookupProcedure(Key))
            return {
                Procedures.qryProcCode->FieldByName(QStringLiteral("ProcedureCode"))->AsString(),
                Procedures.qryProcCode->FieldByName(QStringLiteral("ProcedureCodeName"))
                    ->AsString()};
    }
    return {TbeText("Unknown"), TbeText("Unknown")};
}

} // namespace

// Each diagnosis chosen in the diagnosis manager becomes a code link.
class TfrmTemplateBrokerEditor::TDiagnosisReceiver : public TZOLTInterfacedObject,
                                                     public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TDiagnosisReceiver(TfrmTemplateBrokerEditor *Editor)
        : FEditor(Editor) {}

    // Called back by the diagnosis manager for a chosen row. Cancel is left as it came, so this
    // receiver never asks for the selection to stop.
    void ZOLTSearchSelectResult(TForm *, const Variant &ID, bool, TZOLTSearchCancel &) override {
        if (FEditor)
            Guarded([&] { FEditor->AddDiagnosisLink(ID.AsInteger()); });
    }

private:
    // A QPointer turns null when the editor is destroyed, so a choice made after the editor has
    // closed is ignored instead of reaching a dead form.
    QPointer<TfrmTemplateBrokerEditor> FEditor;
};

TfrmTemplateBrokerEditor::TfrmTemplateBrokerEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(TbeText("Template Broker Editor"));
    TableName = QStringLiteral("CHTMPBRK");
    SetKeyField(TbeKeyField);
    // The key is a 32-character string that NewRecord fills in itself.
    cdsMain->FieldDefs().Add(TbeKeyField, TFieldType::ftString, 32);
    SetClientWidth(1040);
    SetClientHeight(520);

    // The query's broker parameter is still unset here; OpenDatasets binds it and opens the
    // dataset. TEMPLATEITEMID is the key by which changed items are found when they are applied.
    cdsItems = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsItems"),
        QStringLiteral("SELECT * FROM ChTmpItm WHERE TemplateBrokerID = :TemplateBrokerID ORDER "
                       "BY ORDERID"),
        {TbeItemID});
    dsrItems = new TDataSource(this);
    dsrItems->SetDataSet(cdsItems);
    tblPickList = new TMemDataSet(this);
    tblPickList->SetName(QStringLiteral("tblPickList"));
    // RECSTATUS tells SaveChanges what to do with a value: "A" inserts it, "E" updates it, "D"
    // deletes it, and an empty status means it is stored as shown. Deleted rows stay in the table
    // until the save, since their IDs are needed for the DELETE.
    for (const char *Name : {"TEMPLATEITEMID", "TEMPLATEITEMLISTID"})
        tblPickList->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 32);
    tblPickList->FieldDefs().Add(QStringLiteral("ORDERID"), TFieldType::ftInteger);
    tblPickList->FieldDefs().Add(QStringLiteral("LISTVALUE"), TFieldType::ftString, 50);
    tblPickList->FieldDefs().Add(QStringLiteral("RECSTATUS"), TFieldType::ftString, 1);
    tblPickList->CreateDataSet();
    // Rows sort by the order number, so typing a new number in the grid moves the value.
    tblPickList->SetIndexFieldNames(QStringLiteral("ORDERID"));
    dsrPickList = new TDataSource(this);
    dsrPickList->SetDataSet(tblPickList);
    // A stored value edited becomes "E"; any change but a load marks the window modified.
    tblPickList->BeforePost = [this](TDataSet *) {
        // Loading appends rows through the same Post, so without the flag freshly read values
        // would pass through MarkValueEdited and opening an item would mark the window modified.
        if (!FLoadingValues)
            TemplateBrokerItems::MarkValueEdited(tblPickList);
    };
    tblPickList->AfterPost = [this](TDataSet *) {
        if (!FLoadingValues)
            SetModified(true);
    };

    TStringList Codes, Captions;
    FillTemplateBrokerClassList(Codes, Captions);
    // The codes stay parallel to the combo box entries: entry 2 of cmbClass stands for
    // FClassCodes[2]. They are copied out here because the next fill call reuses both lists for
    // the item types.
    FClassCodes = Codes.ToStringList();
    const QStringList ClassCaptions = Captions.ToStringList();
    FillTemplateItemTypeList(Codes, Captions);
    FTypeCodes = Codes.ToStringList();
    const QStringList TypeCaptions = Captions.ToStringList();

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QFormLayout;
    edtName = NewDBEdit(QStringLiteral("edtName"), QStringLiteral("TEMPLATEBROKERNAME"));
    edtName->setParent(Client);
    edtName->setMaxLength(30);
    Top->addRow(TbeText("Template Broker Name"), edtName);
    cmbClass = new QComboBox(Client);
    cmbClass->setObjectName(QStringLiteral("cmbClass"));
    // Adding entries moves the current index from -1 to 0. No handler is connected yet, so this
    // does not write a class into the record.
    cmbClass->addItems(ClassCaptions);
    Top->addRow(TbeText("Template Class"), cmbClass);
    edtLabel = NewDBEdit(QStringLiteral("edtLabel"), QStringLiteral("TEMPLATEBROKERLABEL"));
    edtLabel->setParent(Client);
    edtLabel->setMaxLength(30);
    Top->addRow(TbeText("Label In Note (only if different)"), edtLabel);
    Layout->addLayout(Top);

    pgcPages = new QTabWidget(Client);
    auto *Items = new QWidget(pgcPages);
    auto *PageLayout = new QVBoxLayout(Items);
    auto *ItemsLayout = new QHBoxLayout;
    auto *TreeSide = new QVBoxLayout;
    // The commands in two rows, so that none hides behind the tool bar's overflow.
    barItems = new QToolBar(Items);
    barItems->setObjectName(QStringLiteral("barItems"));
    barItemsFile = new QToolBar(Items);
    barItemsFile->setObjectName(QStringLiteral("barItemsFile"));
    QToolBar *Bar = barItems;
    // The lambda holds Bar by reference, so pointing Bar at barItemsFile further down sends the
    // later actions to the second tool bar.
    const auto Action = [&](const char *Caption) { return Bar->addAction(TbeText(Caption)); };
    actAddSibling = Action("Add Sibling");
    actAddChild = Action("Add Child");
    actDeleteItem = Action("Delete Item");
    actIndent = Action("Indent");
    actUnindent = Action("Unindent");
    actUp = Action("Up");
    actDown = Action("Down");
    actDuplicate = Action("Duplicate");
    actTest = Action("Test");
    actCopyAll = Action("Copy Entire Template");
    actCopy = Action("Copy");
    actPaste = Action("Paste");
    Bar = barItemsFile;
    actSaveToFile = Action("Save To File");
    actLoadFromFile = Action("Load from File");
    actExpandAll = Action("Expand All");
    actCollapseAll = Action("Collapse All");
    PageLayout->addWidget(barItems);
    PageLayout->addWidget(barItemsFile);
    PageLayout->addLayout(ItemsLayout, 1);
    tlsItems = new TdxDBTreeList(this);
    tlsItems->setObjectName(QStringLiteral("tlsItems"));
    tlsItems->setParent(Items);
    tlsItems->SetDataSource(dsrItems);
    tlsItems->SetKeyField(TbeItemID);
    tlsItems->SetParentField(QStringLiteral("PARENTID"));
    tlsItems->SetDragMode(TTreeListDragMode::dmAutomatic);
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
        bool Check;
    } Columns[] = {{"TEMPLATEITEMNAME", "Item Caption", 130, false},
                   {"TEMPLATEITEMTYPE", "Type", 80, false},
                   {"NEWLINEAFTER", "NL After", 60, true},
                   {"NEWLINEBEFORE", "NL Before", 68, true},
                   {"RENDERINPARENT", "In Parent", 62, true},
                   {"GRAMMATICTEXT", "Grammatic Text", 100, false},
                   {"ORDERID", "Order ID", 68, false}};
    // The drawing code below addresses columns by position, so caption and type have to stay the
    // first two entries, and the seven entries here put the hidden group column at index 7. A new
    // column needs those indexes adjusted.
    for (const auto &C : Columns) {
        TTreeListColumn *Column = tlsItems->CreateColumn();
        Column->SetFieldName(QLatin1String(C.Field));
        Column->SetCaption(TbeText(C.Caption));
        Column->SetWidth(C.Width);
        Column->SetReadOnly(true);
        if (C.Check)
            Column->SetKind(TTreeListColumnKind::ckCheck);
        else if (QLatin1String(C.Field) == QLatin1String("ORDERID"))
            Column->SetSorted(TTreeListColumnSort::csUp);
    }
    // The type's caption, not its code; the caption in the group's colour.
    tlsItems->OnCustomDrawCell = [this](TObject *, TTreeListCellDraw &Cell) {
        if (Cell.Column == tlsItems->Columns(1))
            Cell.Text = TemplateItemTypeCaption(Cell.Text);
        if (Cell.Column == tlsItems->Columns(0) && !Cell.Selected) {
            static const TColor Groups[] = {TColor(0x800000), TColor(0x008000), TColor(0x008080),
                                            TColor(0x800080)};
            // Group numbers 1 to 4 pick a colour, so group 3 takes Groups[2]. An empty or
            // non-numeric group converts to 0 and, like any number outside the range, keeps the
            // normal colour. Selected cells are left out so that they keep the selection's own
            // text colour.
            const int Group = Cell.Node ? VarToStr(Cell.Node->Values(7)).toInt() : 0;
            if (Group >= 1 && Group <= 4)
                Cell.FontColor = Groups[Group - 1];
        }
    };
    // This column is never shown; it exists so that the drawing code can read each node's group as
    // Values(7).
    TTreeListColumn *Group = tlsItems->CreateColumn();
    Group->SetFieldName(QStringLiteral("GROUPID"));
    Group->SetVisible(false);
    tlsItems->OnMoveTo = [this](TObject *Sender, TTreeListNode *AttachNode,
                                TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                bool &IsCopy, bool &Done) {
        // A drag changes the item's parent and order fields in cdsItems, not just the nodes on
        // screen, so the new place is written with the next save.
        ZOLTTreeListLib::DBTreeListMoveTo(Sender, AttachNode, AttachMode, Nodes, IsCopy, Done,
                                          cdsItems->FieldByName(QStringLiteral("PARENTID")),
                                          cdsItems->FieldByName(QStringLiteral("ORDERID")), true);
        SetModified(true);
    };
    // Every item shown in the property controls arrives through here: a focus change in the tree
    // fills them again from the current record.
    tlsItems->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) { ShowItem(); };
    // The item commands are the tree's pop-up menu as well.
    tlsItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The file and expand or collapse commands are left out of the pop-up menu and stay on the
    // second tool bar.
    tlsItems->addActions({actAddSibling, actAddChild, actDeleteItem, actIndent, actUnindent, actUp,
                          actDown, actDuplicate, actTest, actCopyAll, actCopy, actPaste});
    TreeSide->addWidget(tlsItems, 1);
    ItemsLayout->addLayout(TreeSide, 1);

    auto *Properties = new QGroupBox(TbeText("Item Properties"), Items);
    auto *Form = new QFormLayout(Properties);
    // Makes an edit bound to a field of the focused item. A Length of 0 sets no limit, as for the
    // group field.
    const auto ItemEdit = [&](const char *Name, const char *Field, int Length) {
        auto *Edit = new TDBEdit(this);
        Edit->SetName(QLatin1String(Name));
        Edit->setParent(Properties);
        Edit->SetDataSource(dsrItems);
        Edit->SetDataField(QLatin1String(Field));
        if (Length > 0)
            Edit->setMaxLength(Length);
        return Edit;
    };
    edtCaption = ItemEdit("edtCaption", "TEMPLATEITEMNAME", 50);
    Form->addRow(TbeText("Caption"), edtCaption);
    cmbType = new QComboBox(Properties);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->addItems(TypeCaptions);
    Form->addRow(TbeText("Type"), cmbType);
    edtGroup = ItemEdit("edtGroup", "GROUPID", 0);
    Form->addRow(TbeText("Group"), edtGroup);
    memGrammatic = new QPlainTextEdit(Properties);
    memGrammatic->setObjectName(QStringLiteral("memGrammatic"));
    // Tab leaves the memo like the other property controls instead of inserting a tab character
    // into the note text.
    memGrammatic->setTabChangesFocus(true);
    memGrammatic->setFixedHeight(54);
    actCopyFromCaption = new QAction(TbeText("Copy From Caption"), memGrammatic);
    memGrammatic->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew for each request and freed when the handler returns. The extra action
    // belongs to memGrammatic, so it outlives the menu.
    connect(memGrammatic, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        std::unique_ptr<QMenu> Menu(memGrammatic->createStandardContextMenu());
        // The action goes before the present first entry. That entry is then at index 1, so the
        // separator inserted before it lands between the added command and the standard ones.
        Menu->insertAction(Menu->actions().value(0), actCopyFromCaption);
        Menu->insertSeparator(Menu->actions().value(1));
        Menu->exec(memGrammatic->mapToGlobal(At));
    });
    Form->addRow(TbeText("Grammatic Text"), memGrammatic);
    edtPositive = ItemEdit("edtPositive", "POSTEXT", 50);
    Form->addRow(TbeText("Positive"), edtPositive);
    edtNegative = ItemEdit("edtNegative", "NEGTEXT", 50);
    Form->addRow(TbeText("Negative"), edtNegative);
    chkNewLineBefore = new QCheckBox(TbeText("Before"), Properties);
    chkNewLineAfter = new QCheckBox(TbeText("After"), Properties);
    auto *NewLine = new QHBoxLayout;
    NewLine->addWidget(chkNewLineBefore);
    NewLine->addWidget(chkNewLineAfter);
    Form->addRow(TbeText("New Line"), NewLine);
    chkRenderInParent = new QCheckBox(TbeText("In Parent"), Properties);
    Form->addRow(TbeText("Render"), chkRenderInParent);
    edtEandMElement = new QLineEdit(Properties);
    edtEandMElement->setObjectName(QStringLiteral("edtEandMElement"));
    // The element is chosen from the drop-down tree only. The edit shows its name, while the item
    // stores its unique ID.
    edtEandMElement->setReadOnly(true);
    btnEandMElement = new QToolButton(Properties);
    btnEandMElement->setObjectName(QStringLiteral("btnEandMElement"));
    btnEandMElement->setArrowType(Qt::DownArrow);
    btnEandMElement->setPopupMode(QToolButton::InstantPopup);
    btnEandMElement->setToolTip(TbeText("Choose the E&M element this item documents"));
    auto *EandM = new QHBoxLayout;
    EandM->addWidget(edtEandMElement, 1);
    EandM->addWidget(btnEandMElement);
    Form->addRow(TbeText("E&&M Element"), EandM);
    // Needs btnEandMElement to exist already, as the tree is hung into that button's menu.
    BuildEandMTree();
    grpPickList = new QGroupBox(TbeText("Pick List Items"), Items);
    auto *PickLayout = new QVBoxLayout(grpPickList);
    barPickList = new QToolBar(grpPickList);
    actAddValue = barPickList->addAction(TbeText("Add"));
    actDeleteValue = barPickList->addAction(TbeText("Delete"));
    // The order of values is the "Order" number typed: moving does nothing.
    barPickList->addAction(TbeText("Move Up"));
    barPickList->addAction(TbeText("Move Down"));
    PickLayout->addWidget(barPickList);
    grdPickList = new TdxDBGrid(this);
    grdPickList->SetName(QStringLiteral("grdPickList"));
    grdPickList->setParent(grpPickList);
    grdPickList->SetDataSource(dsrPickList);
    grdPickList->SetKeyFieldName(QStringLiteral("TEMPLATEITEMLISTID"));
    grdPickList->SetOption(TDBGridOption::gopEditing, true);
    TbeGridColumn(grdPickList, "ORDERID", "Order", 60);
    TbeGridColumn(grdPickList, "LISTVALUE", "Value", 200);
    PickLayout->addWidget(grdPickList, 1);
    auto *PropertySide = new QVBoxLayout;
    PropertySide->addWidget(Properties);
    PropertySide->addWidget(grpPickList, 1);
    Properties->setMaximumWidth(310);
    grpPickList->setMaximumWidth(310);
    ItemsLayout->addLayout(PropertySide);
    connect(actAddValue, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (const QString ID = FocusedItemID(); !ID.isEmpty())
                TemplateBrokerItems::AddValue(tblPickList, ID);
            SetModified(true);
        });
    });
    connect(actDeleteValue, &QAction::triggered, this, [this] {
        Guarded([&] {
            // Nothing is marked modified when the list has no row to delete. The table is filtered
            // to the focused item, so the current row is the one highlighted in the grid.
            if (tblPickList->IsEmpty())
                return;
            TemplateBrokerItems::DeleteValue(
                tblPickList,
                tblPickList->FieldByName(QStringLiteral("TEMPLATEITEMLISTID"))->AsString());
            SetModified(true);
        });
    });
    pgcPages->addTab(Items, TbeText("Items"));

    auto *Other = new QWidget(pgcPages);
    auto *OtherLayout = new QVBoxLayout(Other);
    chkInactive = new QCheckBox(
        TbeText("This template is inactive and should not be shown in selection lists"), Other);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    OtherLayout->addWidget(chkInactive);
    auto *Links = new QGroupBox(TbeText("Linked to Codes"), Other);
    auto *LinksLayout = new QVBoxLayout(Links);
    barLinks = new QToolBar(Links);
    actAddDiagnosisLink = barLinks->addAction(TbeText("Add Diagnosis Link"));
    actRemoveLink = barLinks->addAction(TbeText("Remove"));
    LinksLayout->addWidget(barLinks);
    tblLinks = new TMemDataSet(this);
    tblLinks->SetName(QStringLiteral("tblLinks"));
    // CODE and DESCRIPTION are for display only and are looked up when a link is loaded or added;
    // SaveChanges writes just the ID, type and linked ID.
    for (const auto &[Name, Size] :
         {std::pair{"TEMPLATEBROKERLINKID", 32}, std::pair{"TEMPLATEBROKERID", 32},
          std::pair{"LINKTYPE", 1}, std::pair{"LINKID", 32}, std::pair{"CODE", 15},
          std::pair{"DESCRIPTION", 255}})
        tblLinks->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, Size);
    tblLinks->CreateDataSet();
    dsrLinks = new TDataSource(this);
    dsrLinks->SetDataSet(tblLinks);
    grdLinks = new TdxDBGrid(this);
    grdLinks->SetName(QStringLiteral("grdLinks"));
    grdLinks->setParent(Links);
    grdLinks->SetDataSource(dsrLinks);
    grdLinks->SetKeyFieldName(QStringLiteral("TEMPLATEBROKERLINKID"));
    TbeGridColumn(grdLinks, "CODE", "Code", 90);
    TbeGridColumn(grdLinks, "DESCRIPTION", "Description", 460);
    LinksLayout->addWidget(grdLinks, 1);
    lblNoLinks =
        new QLabel(TbeText("No diagnosis codes have been linked to this template broker."), Links);
    lblNoLinks->setObjectName(QStringLiteral("lblNoLinks"));
    lblNoLinks->setAlignment(Qt::AlignCenter);
    lblNoLinks->setWordWrap(true);
    LinksLayout->addWidget(lblNoLinks, 1);
    OtherLayout->addWidget(Links, 1);
    // The editor keeps the receiver alive through this interface pointer and hands it to the
    // diagnosis manager on each use. The receiver's own pointer back is weak, so the two do not
    // hold each other.
    FDiagnosisReceiver =
        TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TDiagnosisReceiver>(this));
    connect(actAddDiagnosisLink, &QAction::triggered, this,
            [this] { Guarded([&] { MultiSelectDiagnosis(this, FDiagnosisReceiver.get()); }); });
    connect(actRemoveLink, &QAction::triggered, this, [this] { Guarded([&] { RemoveLink(); }); });
    ShowLinksState();
    pgcPages->addTab(Other, TbeText("Criteria / Other Options"));
    Layout->addWidget(pgcPages, 1);
    lblItemCount = new QLabel(Client);
    lblItemCount->setObjectName(QStringLiteral("lblItemCount"));
    Layout->addWidget(lblItemCount);

    bbnManager = new TKelButton(this);
    bbnManager->SetName(QStringLiteral("bbnManager"));
    bbnManager->SetParent(pnlZOLTEditorSideBar);
    bbnManager->SetBounds(4, 241, 85, 25);
    bbnManager->SetCaption(TbeText("Manager"));
    bbnManager->OnClick = [](TObject *) {
        Guarded([] { uTemplateBrokerManager::ManageTemplateBrokers(nullptr); });
    };

    // Run selects the command: 0 adds a sibling, 1 a child, 2 deletes and 3 duplicates. Each
    // lambda copies its number with an init capture, because the pair is gone once the loop ends
    // and C++17 does not let a lambda capture a structured binding by name.
    for (const auto &[Act, Run] : {std::pair{actAddSibling, 0}, std::pair{actAddChild, 1},
                                   std::pair{actDeleteItem, 2}, std::pair{actDuplicate, 3}})
        connect(Act, &QAction::triggered, this, [this, Run = Run] {
            Guarded([&] {
                if (Run < 2)
                    AddItem(Run == 1);
                else if (Run == 2)
                    DeleteItem();
                else
                    DuplicateItem();
            });
        });
    for (const auto &[Act, Move] : {std::pair{actIndent, int(TMoveNodeType::mntIndent)},
                                    std::pair{actUnindent, int(TMoveNodeType::mntUnindent)},
                                    std::pair{actUp, int(TMoveNodeType::mntUp)},
                                    std::pair{actDown, int(TMoveNodeType::mntDown)}})
        connect(Act, &QAction::triggered, this,
                [this, Move = Move] { Guarded([&] { MoveItem(Move); }); });
    connect(actTest, &QAction::triggered, this, [this] { Guarded([&] { TestBroker(); }); });
    connect(actCopyAll, &QAction::triggered, this, [this] { Guarded([&] { CopyItems(true); }); });
    connect(actCopy, &QAction::triggered, this, [this] { Guarded([&] { CopyItems(false); }); });
    connect(actPaste, &QAction::triggered, this, [this] { Guarded([&] { PasteItems(); }); });
    // Both dialogs are created once and owned by the form, so they are reused each time the
    // commands run.
    dlgSave = TbeFileDialog(this, "dlgSave", true);
    dlgOpen = TbeFileDialog(this, "dlgOpen", false);
    connect(actSaveToFile, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (dlgSave->exec() == QDialog::Accepted && !dlgSave->selectedFiles().isEmpty())
                SaveItemsToFile(dlgSave->selectedFiles().constFirst());
        });
    });
    connect(actLoadFromFile, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (dlgOpen->exec() == QDialog::Accepted && !dlgOpen->selectedFiles().isEmpty())
                LoadItemsFromFile(dlgOpen->selectedFiles().constFirst());
        });
    });
    connect(actCopyFromCaption, &QAction::triggered, this, [this] {
        Guarded([&] {
            // Setting the memo's text fires textChanged, and that handler stores the text in the
            // item and marks the window modified. Nothing else is needed here.
            if (cdsItems->Active() && !cdsItems->IsEmpty())
                memGrammatic->setPlainText(edtCaption->text());
        });
    });
    connect(memGrammatic, &QPlainTextEdit::textChanged, this, [this] {
        Guarded([&] {
            // The memo is not data-bound, so each change is written to the item by hand. ShowItem
            // sets FShowing while it fills the memo; without this check, merely walking through
            // the tree would put every item into edit mode and post it.
            if (FShowing || !cdsItems->Active() || cdsItems->IsEmpty())
                return;
            ZOLTDBLib::EditMode(cdsItems);
            cdsItems->FieldByName(QStringLiteral("GRAMMATICTEXT"))
                ->SetAsString(memGrammatic->toPlainText());
            cdsItems->Post();
            SetModified(true);
        });
    });
    // The filter lets Ctrl+Up and Ctrl+Down walk the tree while the keyboard focus stays in a
    // property control; see eventFilter.
    for (QWidget *Control :
         std::initializer_list<QWidget *>{edtCaption, cmbType, edtGroup, memGrammatic, edtPositive,
                                          edtNegative, chkNewLineBefore, chkNewLineAfter,
                                          chkRenderInParent, edtEandMElement, btnEandMElement})
        Control->installEventFilter(this);
    connect(actExpandAll, &QAction::triggered, this, [this] { tlsItems->FullExpand(); });
    connect(actCollapseAll, &QAction::triggered, this, [this] { tlsItems->FullCollapse(); });
    connect(cmbClass, &QComboBox::currentIndexChanged, this, [this](int Index) {
        Guarded([&] {
            // Index is -1 when ShowRecord finds no entry for the stored class, and an inactive
            // dataset has no record to write to. Both cases leave the stored class untouched.
            if (FShowing || !cdsMain->Active() || Index < 0)
                return;
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERCLASS"))
                ->SetAsString(FClassCodes.value(Index));
        });
    });
    connect(chkInactive, &QCheckBox::toggled, this, [this](bool On) {
        Guarded([&] {
            // ShowRecord sets the box from the record, and that must not count as the user's edit.
            if (FShowing || !cdsMain->Active())
                return;
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERINACTIVE"))
                ->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this](int Index) {
        Guarded([&] {
            if (FShowing || cdsItems->IsEmpty() || Index < 0)
                return;
            // The type is posted before ShowPickList runs, because ShowPickList reads the type
            // from the dataset to decide whether the item still has a value list.
            ZOLTDBLib::EditMode(cdsItems);
            cdsItems->FieldByName(QStringLiteral("TEMPLATEITEMTYPE"))
                ->SetAsString(FTypeCodes.value(Index));
            cdsItems->Post();
            SetModified(true);
            // A pick list's values go when the item is no pick list any more.
            ShowPickList();
        });
    });
    // Field points at a string literal, which lives as long as the program, so the lambda may keep
    // the bare pointer after the loop.
    for (const auto &[Box, Field] :
         {std::pair{chkNewLineBefore, "NEWLINEBEFORE"}, std::pair{chkNewLineAfter, "NEWLINEAFTER"},
          std::pair{chkRenderInParent, "RENDERINPARENT"}})
        connect(Box, &QCheckBox::toggled, this,
                [this, Field = Field](bool On) { Guarded([&] { SetItemFlag(Field, On); }); });
    // The items have a data source of their own beside the editor's main one, so its state changes
    // are passed on to the base editor's routine here.
    dsrItems->OnStateChange = [this](TObject *Sender) {
        ZOLTEditorDataSourceStateChange(this, Sender);
    };
}

TfrmTemplateBrokerEditor::~TfrmTemplateBrokerEditor() = default;

// The base class answers first, and the kinds handled here then replace its text. Kind 4 is the
// lower-case form of kind 3.
void TfrmTemplateBrokerEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Templates");
    else if (Kind == 3)
        Text = TbeText("Template Broker");
    else if (Kind == 4)
        Text = TbeText("template broker");
}

// The broker gets its ID before anything is saved, so items, values and links can refer to it at
// once. User-made brokers are of type "USR" and start active.
void TfrmTemplateBrokerEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    cdsMain->FieldByName(TbeKeyField)->SetAsString(ZOLTEditorNewStringID());
    cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERTYPE"))->SetAsString(QStringLiteral("USR"));
    cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERINACTIVE"))
        ->SetAsString(QStringLiteral("F"));
    // Values and links of a record shown before must not carry over to the new one, and with the
    // flag cleared the first save leaves the link table alone unless a link is added.
    tblPickList->EmptyDataSet();
    tblLinks->EmptyDataSet();
    FLinksChanged = false;
    ShowLinksState();
}

// The base class opens the broker first, because PKValue supplies the parameter for the items and
// links. The tree is expanded and focused once the items are there. ShowItem is called at the end
// as well, since a broker without items has no node whose focus change would fill the controls.
void TfrmTemplateBrokerEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // The dataset is closed so that opening it runs the query with the new broker ID instead of
    // keeping the rows of the old one.
    cdsItems->Close();
    auto *Query = static_cast<TZOLTAbstractQuery *>(cdsItems->Provider()->DataSet());
    Query->ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(PKValue());
    cdsItems->Open();
    LoadLinks();
    tlsItems->FullExpand();
    ZOLTTreeListLib::MoveToFirstFiringChangeNode(tlsItems);
    ShowRecord();
    ShowItem();
}

// Fills the two broker controls that are not data-bound. An unknown class gives index -1, which
// leaves the combo box blank, and any inactive value other than "T" leaves the box unchecked.
void TfrmTemplateBrokerEditor::ShowRecord() {
    FShowing = true;
    cmbClass->setCurrentIndex(int(FClassCodes.indexOf(
        cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERCLASS"))->AsString())));
    chkInactive->setChecked(
        cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERINACTIVE"))->AsString() ==
        QLatin1String("T"));
    FShowing = false;
}

// Shows the current item in the controls that are not data-bound. FShowing is on while they are
// set because their signals fire at once and would otherwise write the values back. It is off
// again before ShowPickList. With no item the boxes are unchecked, the type is blank and the
// element button is disabled.
void TfrmTemplateBrokerEditor::ShowItem() {
    FShowing = true;
    const bool Has = cdsItems->Active() && !cdsItems->IsEmpty();
    const auto Flag = [&](const char *Field) {
        return Has && cdsItems->FieldByName(QLatin1String(Field))->AsString() == QLatin1String("T");
    };
    // Stored types are compared in upper case, so "l" selects the entry for "L". A type outside
    // the list gives -1, which the change handler ignores.
    cmbType->setCurrentIndex(
        Has ? int(FTypeCodes.indexOf(
                  cdsItems->FieldByName(QStringLiteral("TEMPLATEITEMTYPE"))->AsString().toUpper()))
            : -1);
    chkNewLineBefore->setChecked(Flag("NEWLINEBEFORE"));
    chkNewLineAfter->setChecked(Flag("NEWLINEAFTER"));
    chkRenderInParent->setChecked(Flag("RENDERINPARENT"));
    memGrammatic->setPlainText(
        Has ? cdsItems->FieldByName(QStringLiteral("GRAMMATICTEXT"))->AsString() : QString());
    // An empty or unknown element ID finds no element, and the edit is then left blank.
    const TEandMItem *Element =
        Has ? FEandM->FindItemByUniqueID(cdsItems->FieldByName(TbeEandMField)->AsString())
            : nullptr;
    edtEandMElement->setText(Element ? Element->FlatItemName() : QString());
    btnEandMElement->setEnabled(Has);
    FShowing = false;
    ShowPickList();
    UpdateActions();
}

// Reads stored values into tblPickList, each item once per editor. Items already read are taken
// out of the request first: reading them again would duplicate their rows and bring back stored
// text beside the user's edits.
void TfrmTemplateBrokerEditor::LoadValues(const QStringList &ItemIDs) {
    QSet<QString> Wanted;
    for (const QString &ID : ItemIDs)
        if (!FLoadedItems.contains(ID))
            Wanted.insert(ID);
    if (Wanted.isEmpty())
        return;
    FLoadingValues = true;
    const bool Filtered = tblPickList->Filtered();
    // The filter is taken off while rows for other items are appended, and the former setting is
    // put back at the end.
    tblPickList->SetFiltered(false);
    try {
        // One item's values, or all the stored broker's at once.
        TZOLTAbstractQuery Values;
        // With item A already loaded, a request for A and B leaves only B and reads by item ID. A
        // request for A, B and C leaves two, and one query fetches the whole broker's values
        // instead of one query per item.
        if (Wanted.size() == 1) {
            Values.SQL()->SetText(QStringLiteral("SELECT TemplateItemID, TemplateItemListID, "
                                                 "ListValue, OrderID FROM ChTmpLst WHERE "
                                                 "TemplateItemID = :ItemID"));
            Values.ParamByName(QStringLiteral("ItemID"))->SetAsString(*Wanted.cbegin());
        } else {
            Values.SQL()->SetText(QStringLiteral(
                "SELECT TemplateItemID, TemplateItemListID, ListValue, OrderID FROM ChTmpLst "
                "WHERE TemplateItemID IN (SELECT TemplateItemID FROM ChTmpItm WHERE "
                "TemplateBrokerID = :BrokerID)"));
            Values.ParamByName(QStringLiteral("BrokerID"))->SetAsString(PKValue());
        }
        Values.Open();
        for (; !Values.Eof(); Values.Next()) {
            const QString ItemID = Values.FieldByName(QStringLiteral("TemplateItemID"))->AsString();
            // The broker query also returns values of items loaded before, such as A in that
            // example. Skipping them keeps A's edited rows as they are.
            if (Wanted.contains(ItemID))
                tblPickList->AppendRecord(
                    {Variant(ItemID),
                     Values.FieldByName(QStringLiteral("TemplateItemListID"))->Value(),
                     Values.FieldByName(QStringLiteral("OrderID"))->Value(),
                     Values.FieldByName(QStringLiteral("ListValue"))->Value(), Variant(QString())});
        }
    } catch (...) {
        // The flag has to come off on an error too, otherwise later edits would no longer be
        // marked for saving.
        FLoadingValues = false;
        throw;
    }
    FLoadingValues = false;
    // Items that turned out to have no values are recorded too, so focusing them again costs no
    // query. This comes after the read, so a failed one can be tried again.
    FLoadedItems.unite(Wanted);
    tblPickList->SetFiltered(Filtered);
}

// Narrows the shared value table to the focused item and shows the group only for type "L". It
// loads the item's values even when it is no list, because stored values can be marked for
// deletion only once their rows are in the table.
void TfrmTemplateBrokerEditor::ShowPickList() {
    const QString ID = FocusedItemID();
    const bool IsList =
        !ID.isEmpty() && cdsItems->Active() && !cdsItems->IsEmpty() &&
        cdsItems->FieldByName(QStringLiteral("TEMPLATEITEMTYPE"))->AsString().toUpper() ==
            QLatin1String("L");
    grpPickList->setVisible(IsList);
    tblPickList->SetFiltered(false);
    if (ID.isEmpty())
        return;
    LoadValues({ID});
    // A stored list whose item is no pick list any more loses its values.
    if (!IsList)
        TemplateBrokerItems::DiscardValues(tblPickList, ID);
    // Rows marked "D" stay in the table for SaveChanges but are hidden from the grid. A quote in
    // the ID is doubled to keep the filter text well formed: O'B becomes 'O''B'.
    tblPickList->SetFilter(QStringLiteral("TEMPLATEITEMID = '%1' AND RECSTATUS <> 'D'")
                               .arg(QString(ID).replace('\'', "''")));
    tblPickList->SetFiltered(true);
}

// Stores a check box as "T" or "F" and posts at once, so the tree's check column follows. Boxes
// set by ShowItem are ignored through FShowing.
void TfrmTemplateBrokerEditor::SetItemFlag(const char *Field, bool On) {
    if (FShowing || !cdsItems->Active() || cdsItems->IsEmpty())
        return;
    ZOLTDBLib::EditMode(cdsItems);
    cdsItems->FieldByName(QLatin1String(Field))
        ->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
    cdsItems->Post();
    SetModified(true);
}

// Returns an empty string when no node has the focus, which the callers take as no item.
QString TfrmTemplateBrokerEditor::FocusedItemID() const {
    TTreeListNode *Node = tlsItems->FocusedNode();
    return Node ? VarToStr(Node->KeyValue()) : QString();
}

// Moves the focus in a way that fires OnChangeNode, so ShowItem runs for the new item. An ID
// without a node leaves the focus where it is.
void TfrmTemplateBrokerEditor::FocusItem(const QString &ItemID) {
    if (TTreeListNode *Node = tlsItems->FindNodeByKeyValue(Variant(ItemID)))
        ZOLTTreeListLib::MoveToNodeFiringChangeNode(tlsItems, Node);
}

// Add Sibling and Paste are not in this list, as they must stay available for a template that has
// no items yet. The count is of the dataset's records, so collapsed items are included.
void TfrmTemplateBrokerEditor::UpdateActions() {
    const bool Has = cdsItems->Active() && !cdsItems->IsEmpty();
    for (QAction *Act :
         {actDeleteItem, actAddChild, actCopy, actIndent, actUnindent, actUp, actDown})
        Act->setEnabled(Has);
    actDuplicate->setEnabled(Has);
    lblItemCount->setText(QString::number(Has ? cdsItems->RecordCount() : 0) + TbeText(" items"));
}

// Adds beside or under the focused item; with an empty template the focused ID is empty. The last
// field of the initializer says whether the broker itself is still being inserted.
void TfrmTemplateBrokerEditor::AddItem(bool AsChild) {
    const QString ID = TemplateBrokerItems::AddItem(
        {cdsMain, cdsItems, tblPickList, nullptr, cdsMain->State() == TDataSetState::dsInsert},
        FocusedItemID(), AsChild);
    SetModified(true);
    // The parent is opened before the focus moves, so a child added under a collapsed item can be
    // seen.
    if (TTreeListNode *Node = tlsItems->FindNodeByKeyValue(Variant(ID)))
        if (Node->Parent())
            Node->Parent()->Expand(false);
    FocusItem(ID);
}

void TfrmTemplateBrokerEditor::DeleteItem() {
    TTreeListNode *Node = tlsItems->FocusedNode();
    if (!Node)
        return;
    if (AppMsgBox(TbeText("Confirm"), TbeText("Confirm"),
                  TbeText("Deleting this item will delete it, as well as any child items.  Are "
                          "you sure you want to delete this item and it's child items?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, false,
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    // The item to focus afterwards is chosen before the deletion and kept by ID, because the node
    // pointers may not survive it. The fallback is a sibling and not a child, since children are
    // deleted along with the item.
    TTreeListNode *Next = Node->GetPrev() ? Node->GetPrev() : Node->GetNextSibling();
    const QString NextID = Next ? VarToStr(Next->KeyValue()) : QString();
    // Values of items never shown are read first, so that none is left behind in the table.
    tblPickList->SetFiltered(false);
    LoadValues(TemplateBrokerItems::Subtree(cdsItems, VarToStr(Node->KeyValue())));
    // The filter is off at this point, so the values of the whole subtree are within reach and not
    // just those of the focused item.
    TemplateBrokerItems::DeleteItem({cdsMain, cdsItems, tblPickList, nullptr, false},
                                    VarToStr(Node->KeyValue()));
    SetModified(true);
    if (!NextID.isEmpty())
        FocusItem(NextID);
    // Needed for the last item: with no neighbour to focus, no focus change would clear the
    // property controls.
    ShowItem();
}

// Move is a TMoveNodeType passed as an int by the constructor's connections and cast back here.
void TfrmTemplateBrokerEditor::MoveItem(int Move) {
    ZOLTTreeListLib::DBMoveNode(tlsItems, TMoveNodeType(Move));
}

// Takes the copy's ID from the shared routine and focuses it, so the user goes on editing the copy
// and not the original.
void TfrmTemplateBrokerEditor::DuplicateItem() {
    const QString ID = FocusedItemID();
    if (ID.isEmpty())
        return;
    const QString Copy =
        TemplateBrokerItems::DuplicateItem({cdsMain, cdsItems, tblPickList, nullptr, false}, ID);
    SetModified(true);
    FocusItem(Copy);
}

// Checks in order the base class's rules, the name, the class and then the items, and stops at the
// first problem with the focus on its control. SaveChanges relies on each item having a type by
// then.
bool TfrmTemplateBrokerEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Text still being typed in a bound control is not yet in the record; UpdateRecord brings it
    // there so that the check sees what the user sees.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    if (cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERNAME"))
            ->AsString()
            .trimmed()
            .isEmpty()) {
        IssueAtControl(edtName, TbeText("Problem"),
                       TbeText("The template name cannot be blank.  Please enter a value for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERCLASS"))->AsString().isEmpty()) {
        IssueAtControl(cmbClass, TbeText("Problem"),
                       TbeText("A template class has not been selected.  Please select one."),
                       TZOLTFormUserNotificationType::untError);
        cmbClass->showPopup();
        return false;
    }
    const QString Focused = FocusedItemID();
    // ItemIDs with true gives the items that have no type. value(0) returns an empty string for an
    // empty list, which here means that every item is typed.
    const QString Untyped = TemplateBrokerItems::ItemIDs(cdsItems, true).value(0);
    if (!Untyped.isEmpty()) {
        // The items page is brought to front and the item focused first, since cmbType shows the
        // type of the focused item only.
        pgcPages->setCurrentIndex(0);
        FocusItem(Untyped);
        IssueAtControl(cmbType, TbeText("Problem"),
                       TbeText("The template item has no type selected.  You must select a "
                               "type."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // The search for untyped items can leave the dataset on another record, so the user's item is
    // focused again.
    if (!Focused.isEmpty())
        FocusItem(Focused);
    return true;
}

// Collects the pending values and links in memory, writes everything in one transaction, and only
// then resets the status marks and announces the save. An exception leaving the transaction skips
// those last steps, so the marks remain for another attempt.
void TfrmTemplateBrokerEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    const QString Focused = FocusedItemID();
    // This updates the items, so it has to come before they are applied below. The focus is put
    // back afterwards.
    TemplateBrokerItems::RecomputeHasChild(cdsItems);
    if (!Focused.isEmpty())
        FocusItem(Focused);
    struct TValue {
        QString Status, ListID, ItemID, Value;
        int Order;
    };
    std::vector<TValue> Values;
    // The filter would hide the values of other items and the rows marked "D", and neither would
    // then be written. ShowItem at the end sets the filter again.
    tblPickList->SetFiltered(false);
    for (tblPickList->First(); !tblPickList->Eof(); tblPickList->Next()) {
        const auto Text = [&](const char *Name) {
            return tblPickList->FieldByName(QLatin1String(Name))->AsString();
        };
        // Rows with an empty status are stored already and need no statement.
        if (!Text("RECSTATUS").isEmpty())
            Values.push_back({Text("RECSTATUS"), Text("TEMPLATEITEMLISTID"), Text("TEMPLATEITEMID"),
                              Text("LISTVALUE"),
                              tblPickList->FieldByName(QStringLiteral("ORDERID"))->AsInteger()});
    }
    struct TLink {
        QString ID, Type, LinkID;
    };
    std::vector<TLink> Links;
    // When no link was changed the loop ends at once, Links stays empty and the stored links are
    // not touched.
    for (tblLinks->First(); FLinksChanged && !tblLinks->Eof(); tblLinks->Next()) {
        const auto Text = [&](const char *Name) {
            return tblLinks->FieldByName(QLatin1String(Name))->AsString();
        };
        Links.push_back({Text("TEMPLATEBROKERLINKID"), Text("LINKTYPE"), Text("LINKID")});
    }
    ZOLTAdminInTransaction([&] {
        // Broker and items are written first, since the links and values that follow refer to
        // their IDs.
        ZOLTAdminApplyInTransaction({cdsMain, cdsItems});
        // The links as shown replace the stored ones.
        if (FLinksChanged) {
            TZOLTAbstractQuery Clear;
            Clear.SQL()->SetText(
                QStringLiteral("DELETE FROM ChTmpBCR WHERE TemplateBrokerID = :BrokerID"));
            Clear.ParamByName(QStringLiteral("BrokerID"))->SetAsString(PKValue());
            Clear.ExecSQL();
            for (const TLink &L : Links) {
                TZOLTAbstractQuery Insert;
                Insert.SQL()->SetText(
                    QStringLiteral("INSERT INTO ChTmpBCR (TemplateBrokerLinkID, TemplateBrokerID, "
                                   "LinkType, LinkID) "
                                   "VALUES (:LinkID, :BrokerID, :LinkType, :CodeID)"));
                Insert.ParamByName(QStringLiteral("LinkID"))->SetAsString(L.ID);
                Insert.ParamByName(QStringLiteral("BrokerID"))->SetAsString(PKValue());
                Insert.ParamByName(QStringLiteral("LinkType"))->SetAsString(L.Type);
                Insert.ParamByName(QStringLiteral("CodeID"))->SetAsString(L.LinkID);
                Insert.ExecSQL();
            }
        }
        // One statement per changed value. For example, a value added, one edited and one deleted
        // give an INSERT, an UPDATE and a DELETE, in the table's order.
        for (const TValue &V : Values) {
            TZOLTAbstractQuery Write;
            if (V.Status == QLatin1String("A"))
                Write.SQL()->SetText(QStringLiteral(
                    "INSERT INTO ChTmpLst (TemplateItemListID, TemplateItemID, ListValue, OrderID) "
                    "VALUES (:ListID, :ItemID, :ListValue, :OrderID)"));
            else if (V.Status == QLatin1String("E"))
                Write.SQL()->SetText(QStringLiteral("UPDATE ChTmpLst SET ListValue = :ListValue, "
                                                    "OrderID = :OrderID WHERE TemplateItemListID "
                                                    "= :ListID"));
            else
                Write.SQL()->SetText(
                    QStringLiteral("DELETE FROM ChTmpLst WHERE TemplateItemListID = :ListID"));
            Write.ParamByName(QStringLiteral("ListID"))->SetAsString(V.ListID);
            // Parameters are bound only where the chosen statement names them: ListID is in all
            // three, ItemID only in the insert, and the text and order are absent from the delete.
            if (V.Status == QLatin1String("A"))
                Write.ParamByName(QStringLiteral("ItemID"))->SetAsString(V.ItemID);
            if (V.Status != QLatin1String("D")) {
                Write.ParamByName(QStringLiteral("ListValue"))->SetAsString(V.Value);
                Write.ParamByName(QStringLiteral("OrderID"))->SetAsInteger(V.Order);
            }
            Write.ExecSQL();
        }
    });
    // Written: deleted values go, the others are stored as they are.
    FLoadingValues = true;
    tblPickList->First();
    while (!tblPickList->Eof()) {
        const QString Status = tblPickList->FieldByName(QStringLiteral("RECSTATUS"))->AsString();
        if (Status == QLatin1String("D")) {
            // Delete makes the following row current, so the loop continues without Next; calling
            // it would skip that row.
            tblPickList->Delete();
            continue;
        }
        if (!Status.isEmpty()) {
            tblPickList->Edit();
            tblPickList->FieldByName(QStringLiteral("RECSTATUS"))->SetAsString(QString());
            tblPickList->Post();
        }
        tblPickList->Next();
    }
    FLoadingValues = false;
    FLinksChanged = false;
    // The message carries the address of this local, which is gone when the method returns. A
    // receiver that needs the ID later has to copy it.
    TGUIDNotifier Broker;
    Broker.ID = PKValue();
    AppMessage(nullptr, QString(), TemplateMessages::BrokerSaved,
               reinterpret_cast<TZOLTMessageParam>(&Broker), 0);
    ShowItem();
}

// Bundles the four datasets for the copy, paste and file routines. The last field is true while
// the broker is a new record not yet saved.
TTemplateItemsData TfrmTemplateBrokerEditor::ItemsData() {
    return {cdsMain, cdsItems, tblPickList, tblLinks, cdsMain->State() == TDataSetState::dsInsert};
}

void TfrmTemplateBrokerEditor::TestBroker() {
    // The test is given only the broker's ID, so pending changes are saved first. If that save
    // does not go through, the test is not started.
    if (Modified() && !Save(false, true, true))
        return;
    TestTemplateBroker(PKValue(), this);
}

// An empty start ID stands for the entire template, so copying a single item has to stop here when
// none is focused; otherwise it would copy everything.
void TfrmTemplateBrokerEditor::CopyItems(bool Entire) {
    const QString Start = Entire ? QString() : FocusedItemID();
    if (!Entire && Start.isEmpty())
        return;
    CopyTemplateItemsToClipboard(TemplateItemsToBytes(ItemsData(), Start, true));
}

void TfrmTemplateBrokerEditor::PasteItems() {
    QByteArray Bytes;
    if (!TemplateItemsFromClipboard(Bytes))
        return;
    // The focused item tells the routine where the paste was asked for. An empty result means
    // nothing was added, and the window is then not marked modified.
    const QStringList Appended = PasteTemplateItemsIntoBroker(Bytes, ItemsData(), FocusedItemID());
    if (Appended.isEmpty())
        return;
    SetModified(true);
    tlsItems->FullExpand();
    FocusItem(Appended.constFirst());
}

void TfrmTemplateBrokerEditor::SaveItemsToFile(const QString &FileName) {
    // The bytes are built before the file is opened, because fmCreate empties an existing file and
    // a failure while building should not cost the user that file.
    const QByteArray Bytes = TemplateItemsToBytes(ItemsData(), QString(), false);
    TFileStream File(FileName, fmCreate);
    File.Write(Bytes.constData(), Bytes.size());
}

// Takes the filter off and requests each item in the dataset; LoadValues leaves out those read
// before.
void TfrmTemplateBrokerEditor::LoadAllValues() {
    tblPickList->SetFiltered(false);
    LoadValues(TemplateBrokerItems::ItemIDs(cdsItems, false));
}

void TfrmTemplateBrokerEditor::LoadItemsFromFile(const QString &FileName) {
    // Only a clear Yes replaces the present items. Any other answer keeps them and adds the file's
    // items.
    const bool RemoveExisting =
        AppMsgBox(TbeText("Question"), TbeText("Question"), TbeText(TemplateItemsOverwriteQuestion),
                  TbeText("Explanation"), TbeText(TemplateItemsOverwriteExplanation),
                  TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0, false,
                  nullptr) == TZOLTMessageBoxResult::frYes;
    // The file is read before anything in the editor changes, so an exception from reading it
    // leaves the template as it was.
    const QByteArray Bytes = ReadTemplateItemsFile(FileName);
    // Values of items never shown are read first, so that a removal leaves none behind.
    if (RemoveExisting)
        LoadAllValues();
    const TTemplateItemsLoad Load = LoadTemplateItemsIntoBroker(Bytes, ItemsData(), RemoveExisting);
    SetModified(true);
    // SaveChanges writes the links under PKValue(). When the load has taken over the file's broker
    // ID, they must be written again under that ID even though the user touched none of them.
    if (Load.BrokerIDAdopted)
        FLinksChanged = true;
    if (!Load.Warning.isEmpty())
        AppMsgBox(TbeText("Warning!"), TbeText("Warning!"), Load.Warning, QString(), QString(),
                  TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1, 0, false,
                  nullptr);
    // The load also receives the broker record, so the class and the inactive box are refreshed
    // along with the tree.
    ShowRecord();
    tlsItems->FullExpand();
    if (!Load.AppendedItemIDs.isEmpty())
        FocusItem(Load.AppendedItemIDs.constFirst());
    ShowItem();
}

// Fills the link table from the database and looks up the code and description for each row. A
// link whose code is not found is still listed as "Unknown" and keeps its stored type and ID, so a
// later save writes it back unchanged.
void TfrmTemplateBrokerEditor::LoadLinks() {
    tblLinks->EmptyDataSet();
    FLinksChanged = false;
    TZOLTAbstractQuery Links;
    Links.SQL()->SetText(QStringLiteral("SELECT TemplateBrokerLinkID, LinkType, LinkID FROM "
                                        "ChTmpBCR WHERE TemplateBrokerID = :BrokerID"));
    Links.ParamByName(QStringLiteral("BrokerID"))->SetAsString(PKValue());
    Links.Open();
    for (; !Links.Eof(); Links.Next()) {
        const QString Type = Links.FieldByName(QStringLiteral("LinkType"))->AsString();
        const QString CodeID = Links.FieldByName(QStringLiteral("LinkID"))->AsString();
        const auto [Code, Description] = TbeLinkedCode(Type, CodeID);
        tblLinks->AppendRecord({Links.FieldByName(QStringLiteral("TemplateBrokerLinkID"))->Value(),
                                Variant(PKValue()), Variant(Type), Variant(CodeID), Variant(Code),
                                Variant(Description)});
    }
    tblLinks->First();
    ShowLinksState();
}

// The link gets its own new ID here and exists only in memory until SaveChanges, which
// FLinksChanged tells to rewrite the broker's links.
void TfrmTemplateBrokerEditor::AddDiagnosisLink(int DiagnosisCodeID) {
    const auto [Code, Description] =
        TbeLinkedCode(QStringLiteral("D"), QString::number(DiagnosisCodeID));
    tblLinks->AppendRecord({Variant(ZOLTEditorNewStringID()), Variant(PKValue()),
                            Variant(QStringLiteral("D")), Variant(QString::number(DiagnosisCodeID)),
                            Variant(Code), Variant(Description)});
    FLinksChanged = true;
    SetModified(true);
    ShowLinksState();
}

void TfrmTemplateBrokerEditor::RemoveLink() {
    if (tblLinks->IsEmpty())
        return;
    // Removing only drops the row in memory. No status mark is needed as for values, because a
    // save deletes the broker's stored links and inserts those still in the table.
    tblLinks->Delete();
    FLinksChanged = true;
    SetModified(true);
    ShowLinksState();
}

// Shows either the grid or the label in the same place, so it has to be called after each change
// to the number of links.
void TfrmTemplateBrokerEditor::ShowLinksState() {
    const bool Has = !tblLinks->IsEmpty();
    grdLinks->setVisible(Has);
    lblNoLinks->setVisible(!Has);
    actRemoveLink->setEnabled(Has);
}

// Builds the drop-down tree from the element master list. Each row carries data that decides what
// a click does: an element's unique ID, an empty string for "< None >", or TbeEandMGroup for a row
// that only groups others.
void TfrmTemplateBrokerEditor::BuildEandMTree() {
    FEandM = std::make_unique<TEandMMasterList>();
    tvwEandM = new QTreeWidget;
    tvwEandM->setObjectName(QStringLiteral("tvwEandM"));
    tvwEandM->setHeaderHidden(true);
    tvwEandM->setMinimumSize(320, 360);
    const auto Row = [](QTreeWidgetItem *Parent, const QString &Text, const QString &ID) {
        auto *Item = new QTreeWidgetItem(Parent, {Text});
        Item->setData(0, Qt::UserRole, ID);
        return Item;
    };
    auto *None = new QTreeWidgetItem(tvwEandM, {TbeText("< None >")});
    None->setData(0, Qt::UserRole, QString());
    for (int L = 0; L < FEandM->Count(); ++L) {
        const TEandMItemList *List = FEandM->Items(L);
        auto *ListRow = new QTreeWidgetItem(tvwEandM, {List->ItemListName});
        ListRow->setData(0, Qt::UserRole, TbeEandMGroup);
        for (int I = 0; I < List->Count(); ++I) {
            const TEandMItem *Element = List->Items(I);
            QTreeWidgetItem *Under = ListRow;
            // Group is a path split at "~". An element with the group "A~B" is put under B, which
            // is under A, and a second one with "A~C" reuses the same A and adds C. An empty path
            // puts the element directly under its list.
            for (const QString &Part : Element->Group.split('~', Qt::SkipEmptyParts)) {
                QTreeWidgetItem *Found = nullptr;
                for (int C = 0; C < Under->childCount() && !Found; ++C)
                    if (Under->child(C)->text(0) == Part &&
                        Under->child(C)->data(0, Qt::UserRole).toString() == TbeEandMGroup)
                        Found = Under->child(C);
                Under = Found ? Found : Row(Under, Part, TbeEandMGroup);
            }
            Row(Under, Element->ItemName, Element->UniqueID);
        }
    }
    tvwEandM->collapseAll();
    auto *Menu = new QMenu(btnEandMElement);
    auto *Holder = new QWidgetAction(Menu);
    // The widget action takes ownership of the tree, which was created without a parent.
    Holder->setDefaultWidget(tvwEandM);
    Menu->addAction(Holder);
    btnEandMElement->setMenu(Menu);
    connect(tvwEandM, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *Item) { Guarded([&] { ChooseEandMElement(Item); }); });
}

void TfrmTemplateBrokerEditor::ChooseEandMElement(QTreeWidgetItem *Row) {
    if (!Row || !cdsItems->Active() || cdsItems->IsEmpty())
        return;
    const QString ID = Row->data(0, Qt::UserRole).toString();
    // Clicking a list or group row chooses nothing, and the menu stays open so that the user can
    // go on to an element.
    if (ID == TbeEandMGroup)
        return;
    ZOLTDBLib::EditMode(cdsItems);
    // "< None >" clears the field to null instead of storing an empty ID.
    if (ID.isEmpty())
        cdsItems->FieldByName(TbeEandMField)->Clear();
    else
        cdsItems->FieldByName(TbeEandMField)->SetAsString(ID);
    cdsItems->Post();
    SetModified(true);
    // A click inside a widget action does not close its menu, so the menu is hidden here. ShowItem
    // then puts the chosen element's name into the edit.
    btnEandMElement->menu()->hide();
    ShowItem();
}

// Ctrl+Down in the caption edit, for instance, focuses the next item and selects its caption,
// ready to be typed over. Other keys and events go on to the base class.
bool TfrmTemplateBrokerEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Event->type() == QEvent::KeyPress) {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        if ((Key->modifiers() & Qt::ControlModifier) &&
            (Key->key() == Qt::Key_Up || Key->key() == Qt::Key_Down)) {
            Guarded([&] {
                if (TTreeListNode *Node = tlsItems->FocusedNode()) {
                    TTreeListNode *To =
                        Key->key() == Qt::Key_Down ? Node->GetNext() : Node->GetPrev();
                    if (To)
                        FocusItem(VarToStr(To->KeyValue()));
                }
                if (auto *Line = qobject_cast<QLineEdit *>(Watched))
                    Line->selectAll();
                else if (auto *Memo = qobject_cast<QPlainTextEdit *>(Watched))
                    Memo->selectAll();
            });
            // The key is used up even at the first or last item. Passed on, it could reach the
            // combo box and change the item's type.
            return true;
        }
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

// -- the unit's routines

bool uTemplateBrokerEditor::AddTemplateBroker(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmTemplateBrokerEditor>(&Application());
    return Editor->Add(ParentForm);
}

bool uTemplateBrokerEditor::EditTemplateBroker(const QString &TemplateBrokerID,
                                               QWidget *ParentForm) {
    bool Found = false;
    // Looks through the open editors of this class for one that shows the broker, so that the same
    // broker is not edited in two windows.
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmTemplateBrokerEditor)),
                      [&](TForm *Form, bool &Cancel, bool &Result) {
                          auto *Editor = dynamic_cast<TfrmTemplateBrokerEditor *>(Form);
                          if (Editor && Editor->PKValue() == TemplateBrokerID) {
                              BringToFrontExistingWindow(Editor);
                              Found = Cancel = Result = true;
                          }
                      });
    if (Found)
        return true;
    // System brokers are not edited here: the user is told so and the result is false. The check
    // comes after the search for an open window, so an editor already open is brought to front
    // without it.
    if (TTemplateSvcClient::TemplateBrokerIsSystemBroker(TemplateBrokerID)) {
        uTemplateBrokerManager::ShowSystemBrokerRefusal();
        return false;
    }
    return EditorClassOf<TfrmTemplateBrokerEditor>().NewOrShowExisting(TemplateBrokerID,
                                                                       ParentForm) != nullptr;
}
