#include "uTemplateBrokerEditor.h"
#include "uTemplateBrokerItems.h"
#include "uTemplateBrokerManager.h"
#include "uTemplateInclude.h"
#include "uTemplateSvcClient.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"
#include "uZOLTTreeListLib.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "DB/Provider.h"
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
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmTemplateBrokerEditor, TfrmZOLTEditor)

namespace {

QString TbeText(const char *Source) {
    return QCoreApplication::translate("uTemplateBrokerEditor", Source);
}

const QString TbeKeyField = QStringLiteral("TEMPLATEBROKERID");
const QString TbeItemID = QStringLiteral("TEMPLATEITEMID");

} // namespace

TfrmTemplateBrokerEditor::TfrmTemplateBrokerEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(TbeText("Template Broker Editor"));
    TableName = QStringLiteral("CHTMPBRK");
    SetKeyField(TbeKeyField);
    cdsMain->FieldDefs().Add(TbeKeyField, TFieldType::ftString, 32);
    SetClientWidth(820);
    SetClientHeight(520);

    cdsItems = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsItems"),
        QStringLiteral("SELECT * FROM ChTmpItm WHERE TemplateBrokerID = :TemplateBrokerID ORDER "
                       "BY ORDERID"),
        {TbeItemID});
    dsrItems = new TDataSource(this);
    dsrItems->SetDataSet(cdsItems);
    tblPickList = new TMemDataSet(this);
    tblPickList->SetName(QStringLiteral("tblPickList"));
    for (const char *Name : {"TEMPLATEITEMID", "TEMPLATEITEMLISTID"})
        tblPickList->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 32);
    tblPickList->FieldDefs().Add(QStringLiteral("ORDERID"), TFieldType::ftInteger);
    tblPickList->FieldDefs().Add(QStringLiteral("LISTVALUE"), TFieldType::ftString, 50);
    tblPickList->FieldDefs().Add(QStringLiteral("RECSTATUS"), TFieldType::ftString, 1);
    tblPickList->CreateDataSet();
    tblPickList->SetIndexFieldNames(QStringLiteral("ORDERID"));
    dsrPickList = new TDataSource(this);
    dsrPickList->SetDataSet(tblPickList);
    // A stored value edited becomes "E"; any change but a load marks the window modified.
    tblPickList->BeforePost = [this](TDataSet *) {
        if (!FLoadingValues)
            TemplateBrokerItems::MarkValueEdited(tblPickList);
    };
    tblPickList->AfterPost = [this](TDataSet *) {
        if (!FLoadingValues)
            SetModified(true);
    };

    TStringList Codes, Captions;
    FillTemplateBrokerClassList(Codes, Captions);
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
    cmbClass->addItems(ClassCaptions);
    Top->addRow(TbeText("Template Class"), cmbClass);
    edtLabel = NewDBEdit(QStringLiteral("edtLabel"), QStringLiteral("TEMPLATEBROKERLABEL"));
    edtLabel->setParent(Client);
    edtLabel->setMaxLength(30);
    Top->addRow(TbeText("Label In Note (only if different)"), edtLabel);
    Layout->addLayout(Top);

    pgcPages = new QTabWidget(Client);
    auto *Items = new QWidget(pgcPages);
    auto *ItemsLayout = new QHBoxLayout(Items);
    auto *TreeSide = new QVBoxLayout;
    barItems = new QToolBar(Items);
    const auto Action = [&](const char *Caption) { return barItems->addAction(TbeText(Caption)); };
    actAddSibling = Action("Add Sibling");
    actAddChild = Action("Add Child");
    actDeleteItem = Action("Delete Item");
    actIndent = Action("Indent");
    actUnindent = Action("Unindent");
    actUp = Action("Up");
    actDown = Action("Down");
    actDuplicate = Action("Duplicate");
    barItems->addSeparator();
    actExpandAll = Action("Expand All");
    actCollapseAll = Action("Collapse All");
    TreeSide->addWidget(barItems);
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
    } Columns[] = {{"TEMPLATEITEMNAME", "Item Caption", 200, false},
                   {"TEMPLATEITEMTYPE", "Type", 95, false},
                   {"NEWLINEAFTER", "NL After", 65, true},
                   {"NEWLINEBEFORE", "NL Before", 70, true},
                   {"RENDERINPARENT", "In Parent", 70, true},
                   {"GRAMMATICTEXT", "Grammatic Text", 140, false},
                   {"ORDERID", "Order ID", 70, false}};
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
            const int Group = Cell.Node ? VarToStr(Cell.Node->Values(7)).toInt() : 0;
            if (Group >= 1 && Group <= 4)
                Cell.FontColor = Groups[Group - 1];
        }
    };
    TTreeListColumn *Group = tlsItems->CreateColumn();
    Group->SetFieldName(QStringLiteral("GROUPID"));
    Group->SetVisible(false);
    tlsItems->OnMoveTo = [this](TObject *Sender, TTreeListNode *AttachNode,
                                TNodeAttachMode AttachMode, QList<TTreeListNode *> &Nodes,
                                bool &IsCopy, bool &Done) {
        ZOLTTreeListLib::DBTreeListMoveTo(Sender, AttachNode, AttachMode, Nodes, IsCopy, Done,
                                          cdsItems->FieldByName(QStringLiteral("PARENTID")),
                                          cdsItems->FieldByName(QStringLiteral("ORDERID")), true);
        SetModified(true);
    };
    tlsItems->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) { ShowItem(); };
    // The item commands are the tree's pop-up menu as well.
    tlsItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    tlsItems->addActions({actAddSibling, actAddChild, actDeleteItem, actIndent, actUnindent, actUp,
                          actDown, actDuplicate});
    TreeSide->addWidget(tlsItems, 1);
    ItemsLayout->addLayout(TreeSide, 3);

    auto *Properties = new QGroupBox(TbeText("Item Properties"), Items);
    auto *Form = new QFormLayout(Properties);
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
    edtGrammatic = ItemEdit("edtGrammatic", "GRAMMATICTEXT", 1024);
    Form->addRow(TbeText("Grammatic Text"), edtGrammatic);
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
    TDBGridColumn *Order = grdPickList->CreateColumn(QStringLiteral("ORDERID"));
    Order->SetCaption(TbeText("Order"));
    Order->SetWidth(60);
    TDBGridColumn *Value = grdPickList->CreateColumn(QStringLiteral("LISTVALUE"));
    Value->SetCaption(TbeText("Value"));
    Value->SetWidth(200);
    PickLayout->addWidget(grdPickList, 1);
    auto *PropertySide = new QVBoxLayout;
    PropertySide->addWidget(Properties);
    PropertySide->addWidget(grpPickList, 1);
    ItemsLayout->addLayout(PropertySide, 2);
    connect(actAddValue, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (const QString ID = FocusedItemID(); !ID.isEmpty())
                TemplateBrokerItems::AddValue(tblPickList, ID);
            SetModified(true);
        });
    });
    connect(actDeleteValue, &QAction::triggered, this, [this] {
        Guarded([&] {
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
    OtherLayout->addStretch();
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
    connect(actExpandAll, &QAction::triggered, this, [this] { tlsItems->FullExpand(); });
    connect(actCollapseAll, &QAction::triggered, this, [this] { tlsItems->FullCollapse(); });
    connect(cmbClass, &QComboBox::currentIndexChanged, this, [this](int Index) {
        Guarded([&] {
            if (FShowing || !cdsMain->Active() || Index < 0)
                return;
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERCLASS"))
                ->SetAsString(FClassCodes.value(Index));
        });
    });
    connect(chkInactive, &QCheckBox::toggled, this, [this](bool On) {
        Guarded([&] {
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
            ZOLTDBLib::EditMode(cdsItems);
            cdsItems->FieldByName(QStringLiteral("TEMPLATEITEMTYPE"))
                ->SetAsString(FTypeCodes.value(Index));
            cdsItems->Post();
            SetModified(true);
            // A pick list's values go when the item is no pick list any more.
            ShowPickList();
        });
    });
    for (const auto &[Box, Field] :
         {std::pair{chkNewLineBefore, "NEWLINEBEFORE"}, std::pair{chkNewLineAfter, "NEWLINEAFTER"},
          std::pair{chkRenderInParent, "RENDERINPARENT"}})
        connect(Box, &QCheckBox::toggled, this,
                [this, Field = Field](bool On) { Guarded([&] { SetItemFlag(Field, On); }); });
    dsrItems->OnStateChange = [this](TObject *Sender) {
        ZOLTEditorDataSourceStateChange(this, Sender);
    };
}

TfrmTemplateBrokerEditor::~TfrmTemplateBrokerEditor() = default;

void TfrmTemplateBrokerEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Templates");
    else if (Kind == 3)
        Text = TbeText("Template Broker");
    else if (Kind == 4)
        Text = TbeText("template broker");
}

void TfrmTemplateBrokerEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    cdsMain->FieldByName(TbeKeyField)->SetAsString(ZOLTEditorNewStringID());
    cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERTYPE"))->SetAsString(QStringLiteral("USR"));
    cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERINACTIVE"))
        ->SetAsString(QStringLiteral("F"));
    tblPickList->EmptyDataSet();
}

void TfrmTemplateBrokerEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    cdsItems->Close();
    auto *Query = static_cast<TZOLTAbstractQuery *>(cdsItems->Provider()->DataSet());
    Query->ParamByName(QStringLiteral("TemplateBrokerID"))->SetAsString(PKValue());
    cdsItems->Open();
    tlsItems->FullExpand();
    ZOLTTreeListLib::MoveToFirstFiringChangeNode(tlsItems);
    ShowRecord();
    ShowItem();
}

void TfrmTemplateBrokerEditor::ShowRecord() {
    FShowing = true;
    cmbClass->setCurrentIndex(int(FClassCodes.indexOf(
        cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERCLASS"))->AsString())));
    chkInactive->setChecked(
        cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERINACTIVE"))->AsString() ==
        QLatin1String("T"));
    FShowing = false;
}

void TfrmTemplateBrokerEditor::ShowItem() {
    FShowing = true;
    const bool Has = cdsItems->Active() && !cdsItems->IsEmpty();
    const auto Flag = [&](const char *Field) {
        return Has && cdsItems->FieldByName(QLatin1String(Field))->AsString() == QLatin1String("T");
    };
    cmbType->setCurrentIndex(
        Has ? int(FTypeCodes.indexOf(
                  cdsItems->FieldByName(QStringLiteral("TEMPLATEITEMTYPE"))->AsString().toUpper()))
            : -1);
    chkNewLineBefore->setChecked(Flag("NEWLINEBEFORE"));
    chkNewLineAfter->setChecked(Flag("NEWLINEAFTER"));
    chkRenderInParent->setChecked(Flag("RENDERINPARENT"));
    FShowing = false;
    ShowPickList();
    UpdateActions();
}

void TfrmTemplateBrokerEditor::LoadValues(const QString &ItemID) {
    if (FLoadedItems.contains(ItemID))
        return;
    FLoadingValues = true;
    const bool Filtered = tblPickList->Filtered();
    tblPickList->SetFiltered(false);
    try {
        TZOLTAbstractQuery Values;
        Values.SQL()->SetText(QStringLiteral("SELECT TemplateItemListID, ListValue, OrderID FROM "
                                             "ChTmpLst WHERE TemplateItemID = :ItemID"));
        Values.ParamByName(QStringLiteral("ItemID"))->SetAsString(ItemID);
        Values.Open();
        for (; !Values.Eof(); Values.Next())
            tblPickList->AppendRecord(
                {Variant(ItemID), Values.FieldByName(QStringLiteral("TemplateItemListID"))->Value(),
                 Values.FieldByName(QStringLiteral("OrderID"))->Value(),
                 Values.FieldByName(QStringLiteral("ListValue"))->Value(), Variant(QString())});
    } catch (...) {
        FLoadingValues = false;
        throw;
    }
    FLoadingValues = false;
    FLoadedItems.insert(ItemID);
    tblPickList->SetFiltered(Filtered);
}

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
    LoadValues(ID);
    // A stored list whose item is no pick list any more loses its values.
    if (!IsList)
        TemplateBrokerItems::DiscardValues(tblPickList, ID);
    tblPickList->SetFilter(QStringLiteral("TEMPLATEITEMID = '%1' AND RECSTATUS <> 'D'")
                               .arg(QString(ID).replace('\'', "''")));
    tblPickList->SetFiltered(true);
}

void TfrmTemplateBrokerEditor::SetItemFlag(const char *Field, bool On) {
    if (FShowing || !cdsItems->Active() || cdsItems->IsEmpty())
        return;
    ZOLTDBLib::EditMode(cdsItems);
    cdsItems->FieldByName(QLatin1String(Field))
        ->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
    cdsItems->Post();
    SetModified(true);
}

QString TfrmTemplateBrokerEditor::FocusedItemID() const {
    TTreeListNode *Node = tlsItems->FocusedNode();
    return Node ? VarToStr(Node->KeyValue()) : QString();
}

void TfrmTemplateBrokerEditor::FocusItem(const QString &ItemID) {
    if (TTreeListNode *Node = tlsItems->FindNodeByKeyValue(Variant(ItemID)))
        ZOLTTreeListLib::MoveToNodeFiringChangeNode(tlsItems, Node);
}

void TfrmTemplateBrokerEditor::UpdateActions() {
    const bool Has = cdsItems->Active() && !cdsItems->IsEmpty();
    for (QAction *Act : {actDeleteItem, actAddChild, actIndent, actUnindent, actUp, actDown})
        Act->setEnabled(Has);
    actDuplicate->setEnabled(Has);
    lblItemCount->setText(QString::number(Has ? cdsItems->RecordCount() : 0) + TbeText(" items"));
}

void TfrmTemplateBrokerEditor::AddItem(bool AsChild) {
    const QString ID = TemplateBrokerItems::AddItem(
        {cdsMain, cdsItems, tblPickList, nullptr, cdsMain->State() == TDataSetState::dsInsert},
        FocusedItemID(), AsChild);
    SetModified(true);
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
    TTreeListNode *Next = Node->GetPrev() ? Node->GetPrev() : Node->GetNextSibling();
    const QString NextID = Next ? VarToStr(Next->KeyValue()) : QString();
    // Values of items never shown are read first, so that none is left behind in the table.
    tblPickList->SetFiltered(false);
    for (const QString &ID : TemplateBrokerItems::Subtree(cdsItems, VarToStr(Node->KeyValue())))
        LoadValues(ID);
    TemplateBrokerItems::DeleteItem({cdsMain, cdsItems, tblPickList, nullptr, false},
                                    VarToStr(Node->KeyValue()));
    SetModified(true);
    if (!NextID.isEmpty())
        FocusItem(NextID);
    ShowItem();
}

void TfrmTemplateBrokerEditor::MoveItem(int Move) {
    ZOLTTreeListLib::DBMoveNode(tlsItems, TMoveNodeType(Move));
}

void TfrmTemplateBrokerEditor::DuplicateItem() {
    const QString ID = FocusedItemID();
    if (ID.isEmpty())
        return;
    const QString Copy =
        TemplateBrokerItems::DuplicateItem({cdsMain, cdsItems, tblPickList, nullptr, false}, ID);
    SetModified(true);
    FocusItem(Copy);
}

bool TfrmTemplateBrokerEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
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
    QString Untyped;
    for (cdsItems->First(); !cdsItems->Eof() && Untyped.isEmpty(); cdsItems->Next())
        if (cdsItems->FieldByName(QStringLiteral("TEMPLATEITEMTYPE"))->AsString().isEmpty())
            Untyped = cdsItems->FieldByName(TbeItemID)->AsString();
    if (!Untyped.isEmpty()) {
        pgcPages->setCurrentIndex(0);
        FocusItem(Untyped);
        IssueAtControl(cmbType, TbeText("Problem"),
                       TbeText("The template item has no type selected.  You must select a "
                               "type."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (!Focused.isEmpty())
        FocusItem(Focused);
    return true;
}

void TfrmTemplateBrokerEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    const QString Focused = FocusedItemID();
    TemplateBrokerItems::RecomputeHasChild(cdsItems);
    if (!Focused.isEmpty())
        FocusItem(Focused);
    struct TValue {
        QString Status, ListID, ItemID, Value;
        int Order;
    };
    std::vector<TValue> Values;
    tblPickList->SetFiltered(false);
    for (tblPickList->First(); !tblPickList->Eof(); tblPickList->Next()) {
        const auto Text = [&](const char *Name) {
            return tblPickList->FieldByName(QLatin1String(Name))->AsString();
        };
        if (!Text("RECSTATUS").isEmpty())
            Values.push_back({Text("RECSTATUS"), Text("TEMPLATEITEMLISTID"), Text("TEMPLATEITEMID"),
                              Text("LISTVALUE"),
                              tblPickList->FieldByName(QStringLiteral("ORDERID"))->AsInteger()});
    }
    ZOLTAdminInTransaction([&] {
        ZOLTAdminApplyInTransaction({cdsMain, cdsItems});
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
    TGUIDNotifier Broker;
    Broker.ID = PKValue();
    AppMessage(nullptr, QString(), TemplateMessages::BrokerSaved,
               reinterpret_cast<TZOLTMessageParam>(&Broker), 0);
    ShowItem();
}

// -- the unit's routines

bool uTemplateBrokerEditor::AddTemplateBroker(QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmTemplateBrokerEditor>(&Application());
    return Editor->Add(ParentForm);
}

bool uTemplateBrokerEditor::EditTemplateBroker(const QString &TemplateBrokerID,
                                               QWidget *ParentForm) {
    bool Found = false;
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
    if (TTemplateSvcClient::TemplateBrokerIsSystemBroker(TemplateBrokerID)) {
        uTemplateBrokerManager::ShowSystemBrokerRefusal();
        return false;
    }
    return EditorClassOf<TfrmTemplateBrokerEditor>().NewOrShowExisting(TemplateBrokerID,
                                                                       ParentForm) != nullptr;
}
