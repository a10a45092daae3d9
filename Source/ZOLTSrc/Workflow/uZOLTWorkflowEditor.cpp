/*
 * Edits a workflow as a table record plus a component tree that travels as a binary stream, and
 * keeps a diagram in step with that tree. Loading reads the catalogue, then the definition, and
 * draws blocks and lines whose Data points at the definition's items, while DiagramObject points
 * back. User edits arrive through the diagram's insert and remove events, which change the
 * definition; FDrawing silences those events while the code itself clears or redraws. Saving
 * applies the table first and sends the definition only if no table change is left pending.
 */
#include "uZOLTWorkflowEditor.h"

#include "uKelvaRecordKind.h"
#include "uZOLTFlowDiagram.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"
#include "uZOLTWorkflowDefinition.h"
#include "uZOLTWorkflowSvcClient.h"

#include "uZOLTLib.h"
#include "ZOLTServerWorkflowLib_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Message.h"
#include "RO/Proxy.h"
#include "RO/SuperTCPChannel.h"
#include "RO/Types.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTWorkflowEditor", Text);
}

// These IDs sit in the hidden ID column of the catalogue's group nodes and come back through
// AddObject, so the tree, LooksOfGroup and GroupOfType must agree on them.
const QString TriggersID = QStringLiteral("TRIGGERS");
const QString ActionsID = QStringLiteral("ACTIONS");
const QString FlowControlID = QStringLiteral("FLOWCONTROL");
const QString EndPointsID = QStringLiteral("ENDPOINTS");
const QString NewBlockSecondLine =
    QStringLiteral("This is a test of the system to see what happens");

// The block and colour of each kind of object.
struct TObjectLooks {
    // The object type that AddObject stores for an entry dropped from this group; NewBlock ignores
    // it and uses the other two fields.
    TZOLTWorkflowDefinitionObjType Type;
    TZOLTDiagramBlockKind Block;
    QColor Color;
};

// Serves two callers: AddObject takes the type from it, NewBlock the block kind and colour. Flow
// control is the one group drawn as a decision block; the others share the action block and differ
// by colour.
TObjectLooks LooksOfGroup(const QString &Group) {
    using T = TZOLTWorkflowDefinitionObjType;
    if (Group == ActionsID)
        return {T::otAction, TZOLTDiagramBlockKind::bkAction, QColor(128, 255, 255)};
    if (Group == FlowControlID)
        return {T::otFlowControl, TZOLTDiagramBlockKind::bkDecision, QColor(255, 255, 128)};
    if (Group == EndPointsID)
        return {T::otEndPoint, TZOLTDiagramBlockKind::bkAction, QColor(255, 128, 128)};
    // Triggers are the fallback, so an unknown group ID also gives a trigger rather than an error.
    return {T::otTrigger, TZOLTDiagramBlockKind::bkAction, QColor(128, 255, 128)};
}

// The inverse of the type in LooksOfGroup. NewBlock chains the two, so otEndPoint becomes
// ENDPOINTS and from there the red action block, and the looks are kept in a single place.
QString GroupOfType(TZOLTWorkflowDefinitionObjType Type) {
    switch (Type) {
    case TZOLTWorkflowDefinitionObjType::otTrigger:
        return TriggersID;
    case TZOLTWorkflowDefinitionObjType::otAction:
        return ActionsID;
    case TZOLTWorkflowDefinitionObjType::otFlowControl:
        return FlowControlID;
    case TZOLTWorkflowDefinitionObjType::otEndPoint:
        return EndPointsID;
    }
    // Reached when the value matches no enumerator; it falls back to triggers just as LooksOfGroup
    // does.
    return TriggersID;
}

// The diagram's link points (top, bottom, left, right) of a stored connection point.
int LinkPointOf(TZOLTWorkflowDefinitionLinkConnPoint Point) {
    // The numbers are the diagram's own indexes, so the mapping is spelled out instead of cast
    // from the enum, whose order may then change freely.
    switch (Point) {
    case TZOLTWorkflowDefinitionLinkConnPoint::lcpTop:
        return 0;
    case TZOLTWorkflowDefinitionLinkConnPoint::lcpBottom:
        return 1;
    case TZOLTWorkflowDefinitionLinkConnPoint::lcpLeft:
        return 2;
    case TZOLTWorkflowDefinitionLinkConnPoint::lcpRight:
        return 3;
    }
    // A value outside the enumerators attaches to the top point.
    return 0;
}

// Position of "Object ID" in the lstIssues header, counted from 0; Validate fills its rows in the
// same order, and IssueClicked reads this column.
constexpr int IssueObjectColumn = 3;
constexpr int AvailableIDColumn = 1;

} // namespace

KV_DEFINE_CLASS(TfrmZOLTWorkflowEditor, TfrmZOLTEditorDA)

TfrmZOLTWorkflowEditor::TfrmZOLTWorkflowEditor(TComponent *AOwner)
    : TfrmZOLTEditorDA(AOwner)
    , FWorkflowDef(std::make_unique<TZOLTWorkflowDefinition>())
    , FAvailableObjects(std::make_unique<TZOLTWorkflowAvailableObjects>()) {
    SetCaption(Tr("Workflow Editor"));
    SetClientWidth(900);
    SetClientHeight(600);
    svcMain->SetServiceName(QStringLiteral("ZOLTWorkflowSvc"));
    // Without the globals object the window is still built, but its service gets no channel or
    // message from here.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW()) {
        svcMain->SetChannel(TInterfacePtr<IROTransportChannel>(Globals->SuperTCPChannel()));
        svcMain->SetMessage(TInterfacePtr<IROMessage>(Globals->BinMessage()));
    }
    tblMain->SetLogicalName(QStringLiteral("WorkflowEditor"));
    TFieldDef &Key =
        tblMain->FieldDefs().Add(QStringLiteral("WORKFLOWID"), TFieldType::ftString, 32);
    // Marks the column as the one that identifies the row in updates; SetKeyField below names the
    // same column to the editor, so the two have to change together.
    Key.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    tblMain->FieldDefs().Add(QStringLiteral("WORKFLOWNAME"), TFieldType::ftString, 50);
    tblMain->FieldDefs().Add(QStringLiteral("WORKFLOWINACTIVE"), TFieldType::ftString, 1);
    SetKeyField(QStringLiteral("WORKFLOWID"));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(6, 6, 6, 6);

    auto *Top = new QHBoxLayout;
    auto *NameLabel = new QLabel(Tr("Workflow Name"), Client);
    edtWorkflowName = new TDBEdit(this);
    edtWorkflowName->SetName(QStringLiteral("edtWorkflowName"));
    edtWorkflowName->setParent(Client);
    edtWorkflowName->SetDataSource(dsrMain);
    edtWorkflowName->SetDataField(QStringLiteral("WORKFLOWNAME"));
    // Matches the size of 50 given to the WORKFLOWNAME field above.
    edtWorkflowName->setMaxLength(50);
    NameLabel->setBuddy(edtWorkflowName);
    FieldToControlMapList()->Add(tblMain, edtWorkflowName);
    // This box is not bound to a data source as the name edit is: its click handler writes the
    // field, and ShowInactive copies the field back.
    chkInactive = new QCheckBox(Tr("This workflow is inactive."), Client);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    Top->addWidget(NameLabel);
    Top->addWidget(edtWorkflowName, 1);
    Top->addWidget(chkInactive);
    Layout->addLayout(Top);

    auto *Split = new QSplitter(Qt::Horizontal, Client);
    Layout->addWidget(Split, 1);
    auto *Left = new QSplitter(Qt::Vertical, Split);
    auto *DiagramPanel = new QWidget(Left);
    auto *DiagramLayout = new QVBoxLayout(DiagramPanel);
    DiagramLayout->setContentsMargins(0, 0, 0, 0);
    tbrMain = new QToolBar(Tr("Main"), DiagramPanel);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    actSelect = tbrMain->addAction(Tr("Select"));
    actSelect->setCheckable(true);
    actSelect->setChecked(true);
    actInsertLine = tbrMain->addAction(Tr("Insert Line"));
    actInsertLine->setCheckable(true);
    actDelete = tbrMain->addAction(Tr("Delete"));
    actValidate = tbrMain->addAction(Tr("Validate"));
    DiagramLayout->addWidget(tbrMain);
    Diagram = new TZOLTFlowDiagram(DiagramPanel);
    Diagram->setObjectName(QStringLiteral("Diagram"));
    Diagram->SetMultiSelect(true);
    Diagram->SetShowLinkPoints(true);
    DiagramLayout->addWidget(Diagram, 1);

    lstIssues = new QTreeWidget(Left);
    lstIssues->setObjectName(QStringLiteral("lstIssues"));
    lstIssues->setRootIsDecorated(false);
    lstIssues->setHeaderLabels({Tr("Code"), Tr("Description"), Tr("Link ID"), Tr("Object ID")});

    tvAvailableObjects = new QTreeWidget(Split);
    tvAvailableObjects->setObjectName(QStringLiteral("tvAvailableObjects"));
    tvAvailableObjects->setHeaderLabels({Tr("Name"), Tr("ID")});
    // The column is hidden but needed: AddSelectedAvailableObjects reads the group's ID from it.
    tvAvailableObjects->setColumnHidden(AvailableIDColumn, true);
    tvAvailableObjects->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *Caption = new QLabel(Tr("Available Objects"), Client);
    // Index 1 puts the caption between the name row and the splitter, although the splitter was
    // added to the layout earlier.
    Layout->insertWidget(1, Caption, 0, Qt::AlignRight);
    Split->setStretchFactor(0, 3);
    Split->setStretchFactor(1, 1);

    // -- events
    Diagram->OnLinkAccept = [](TZOLTDiagramBlock *Source, TZOLTDiagramBlock *Target, bool &Accept) {
        // Refuses a line from a block to itself. DrawDefinition skips such links too, so a loaded
        // definition follows the same rule on screen.
        Accept = Source != Target;
    };
    Diagram->OnInserted = [this](TZOLTDiagramControl *Control) { DiagramInserted(Control); };
    Diagram->OnRemoved = [this](TZOLTDiagramControl *Control) { DiagramRemoved(Control); };
    Diagram->OnSelectionChange = [this] { actDelete->setEnabled(!Diagram->Selection().isEmpty()); };
    Diagram->OnDblClick = [this] { DiagramDblClick(); };
    // The key asks as the toolbar's Delete does.
    Diagram->OnDeleteKey = [this] { DeleteSelected(); };
    // The two checkable actions behave as a pair that follows the diagram's insert mode, so they
    // are set here from that mode and not by the clicks themselves.
    Diagram->OnInsertDone = [this] {
        const bool Inserting = Diagram->InsertMode() != TZOLTDiagramInsertMode::imNone;
        actInsertLine->setChecked(Inserting);
        actSelect->setChecked(!Inserting);
    };
    connect(actSelect, &QAction::triggered, this, [this] {
        Guarded([&] {
            Diagram->CancelInsert();
            // Called by hand to bring both buttons in line with the mode at once. Clicking a
            // checkable action has already toggled it, so a click on Select while it is checked
            // would otherwise leave it unchecked.
            Diagram->OnInsertDone();
        });
    });
    connect(actInsertLine, &QAction::triggered, this, [this] {
        Guarded([&] {
            // DrawDefinition passes the same line class name, so lines drawn by hand and loaded
            // lines are of one kind.
            Diagram->StartInsertLine(QStringLiteral("TDFDDataFlowLine"), true);
            Diagram->OnInsertDone();
        });
    });
    connect(actDelete, &QAction::triggered, this, [this] { Guarded([&] { DeleteSelected(); }); });
    connect(actValidate, &QAction::triggered, this, [this] { Guarded([&] { Validate(); }); });
    connect(lstIssues, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *Item) { Guarded([&] { IssueClicked(Item); }); });
    connect(tvAvailableObjects, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded([&] { AddSelectedAvailableObjects(); }); });
    connect(chkInactive, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            if (!tblMain->Active())
                return;
            // The table must be in edit state before the field is written; a record already being
            // edited or inserted is left in its state.
            if (!tblMain->Editing())
                tblMain->Edit();
            tblMain->FieldByName(QStringLiteral("WORKFLOWINACTIVE"))
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
    // Nothing is selected in a new diagram; OnSelectionChange takes over from here.
    actDelete->setEnabled(false);
}

TfrmZOLTWorkflowEditor::~TfrmZOLTWorkflowEditor() {
    // The diagram goes with the window; its handlers must not reach the definition on the way.
    Diagram->OnInserted = nullptr;
    // Without this, removing controls during destruction could call DiagramRemoved, which deletes
    // definition objects through pointers held in Data. The body of this destructor runs before
    // the unique_ptr members are released and before the base class destroys the child widgets.
    Diagram->OnRemoved = nullptr;
    Diagram->OnSelectionChange = nullptr;
    Diagram->OnInsertDone = nullptr;
    Diagram->OnDeleteKey = nullptr;
}

void TfrmZOLTWorkflowEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                    bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ZOLTWorkflowRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmZOLTWorkflowEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // The call is static and has no editor window, hence no svcMain, so it brings its own client.
    TZOLTWorkflowSvcClient Client;
    Client.ZOLTWorkflowSvc()->DeleteWorkflow(PKValue);
}

QString TfrmZOLTWorkflowEditor::NeedDataID() {
    return ZOLTWorkflowInclude::DataID();
}

QString TfrmZOLTWorkflowEditor::NeedDataName(bool Capitalised) {
    return ZOLTWorkflowRecordKind().DataName(Capitalised);
}

TInterfacePtr<IZOLTWorkflowSvc> TfrmZOLTWorkflowEditor::WorkflowSvc() const {
    return svcMain->GetService<IZOLTWorkflowSvc>();
}

void TfrmZOLTWorkflowEditor::CustomFillDataTables(const QString &ID, bool &Handled) {
    // Leaves the table's own loading to the caller; this method adds the catalogue and the
    // definition to it.
    Handled = false;
    TInterfacePtr<IZOLTWorkflowSvc> Svc = WorkflowSvc();
    // The nodes in tvAvailableObjects hold raw pointers to these entries, so the clearing must be
    // followed by FillAvailableObjects, which rebuilds the tree, before a node is used again.
    FAvailableObjects->Triggers()->Clear();
    FAvailableObjects->Actions()->Clear();
    FAvailableObjects->FlowControl()->Clear();
    FAvailableObjects->EndPoints()->Clear();
    if (std::unique_ptr<TROBinaryMemoryStream> Catalogue = Svc->GetAvailableObjects())
        ZOLTWorkflowReadComponent(Catalogue->Bytes(), FAvailableObjects.get());
    FillAvailableObjects();

    // Clearing the diagram reports removals. With the flag set, DiagramRemoved ignores them;
    // otherwise a reload would delete the definition's objects one by one and mark the editor as
    // modified.
    FDrawing = true;
    Diagram->Clear();
    FDrawing = false;
    // Emptied after the diagram, because the blocks and lines hold pointers to these objects and
    // links.
    FWorkflowDef->Clear();
    // A null stream leaves the definition empty, and the diagram is then drawn with nothing on it.
    if (std::unique_ptr<TROBinaryMemoryStream> Definition = Svc->GetDefinition(ID))
        ZOLTWorkflowReadComponent(Definition->Bytes(), FWorkflowDef.get());
    // Needs the catalogue read above, from which it takes the names of the blocks.
    DrawDefinition();
    lstIssues->clear();
    actDelete->setEnabled(!Diagram->Selection().isEmpty());
}

void TfrmZOLTWorkflowEditor::FillAvailableObjects() {
    tvAvailableObjects->clear();
    // Group nodes carry their ID in the hidden column and no pointer; entry nodes below them carry
    // the pointer as well. AddSelectedAvailableObjects tells the two apart by the missing parent.
    const auto AddGroup = [this](const QString &GroupID, const QString &Name, TCollection *List) {
        auto *Group = new QTreeWidgetItem(tvAvailableObjects, {Name, GroupID});
        for (int I = 0; I < List->Count(); ++I) {
            auto *Available = List->ItemsAs<TZOLTWorkflowAvailableBase>(I);
            auto *Node = new QTreeWidgetItem(Group, {Available->Name, Available->ID});
            // The address is stored as an integer, without ownership, and stays usable for as long
            // as the entry remains in FAvailableObjects.
            Node->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(quintptr(Available)));
        }
        Group->setExpanded(true);
    };
    AddGroup(TriggersID, Tr("Triggers"), FAvailableObjects->Triggers());
    AddGroup(ActionsID, Tr("Actions"), FAvailableObjects->Actions());
    AddGroup(FlowControlID, Tr("Flow Control"), FAvailableObjects->FlowControl());
    AddGroup(EndPointsID, Tr("End Points"), FAvailableObjects->EndPoints());
}

TZOLTDiagramBlock *TfrmZOLTWorkflowEditor::NewBlock(TZOLTWorkflowDefinitionObject *Object,
                                                    const QString &Name, const QRectF &Rect) {
    // The type decides the looks by way of its group, so loaded objects and newly added ones are
    // dressed alike.
    const TObjectLooks Looks = LooksOfGroup(GroupOfType(Object->ObjectType));
    TZOLTDiagramBlock *Block = Diagram->AddBlock(Looks.Block, Rect);
    Block->SetTextLines({Name, NewBlockSecondLine});
    Block->SetFirstLineBold(true);
    Block->SetColor(Looks.Color);
    // The selection colour equals the normal one, so a selected block keeps the colour that tells
    // its type.
    Block->SetSelColor(Looks.Color);
    Block->SetShadow(true);
    Block->SetResizable(false);
    // Ties block and object both ways: Data lets the diagram's events find the object, and
    // DiagramObject lets DrawDefinition and IssueClicked find the block. Neither pointer owns its
    // target.
    Block->Data = Object;
    Object->DiagramObject = Block;
    return Block;
}

void TfrmZOLTWorkflowEditor::DrawDefinition() {
    // Lines added below raise OnInserted. The flag keeps DiagramInserted from adding a second link
    // for a link that is already in the definition.
    FDrawing = true;
    try {
        TZOLTWorkflowDefinitionObjectList &Objects = *FWorkflowDef->Objects();
        for (int I = 0; I < Objects.Count(); ++I) {
            TZOLTWorkflowDefinitionObject *Object = Objects.GetItem(I);
            const TZOLTWorkflowAvailableBase *Available =
                FAvailableObjects->FindByID(Object->DefinitionID);
            // Four blocks to a row, 180 apart across and 90 apart down. Object 5 falls in column 1
            // of row 1, so its corner is at (10 + 180, 10 + 90) = (190, 100). A block of 150 by 50
            // leaves gaps of 30 and 40.
            const QRectF Rect(10 + (I % 4) * 180, 10 + (I / 4) * 90, 150, 50);
            // An object whose definition is no longer in the catalogue is still drawn, with its
            // DefinitionID as the text.
            NewBlock(Object, Available ? Available->Name : Object->DefinitionID, Rect);
        }
        TZOLTWorkflowDefinitionLinkList &Links = *FWorkflowDef->Links();
        // Links come after all the objects, since a line needs the blocks that NewBlock has put
        // into DiagramObject.
        for (int I = 0; I < Links.Count(); ++I) {
            TZOLTWorkflowDefinitionLink *Link = Links.GetItem(I);
            const TZOLTWorkflowDefinitionObject *From = Objects.FindObjectByID(Link->ObjectID1);
            const TZOLTWorkflowDefinitionObject *To = Objects.FindObjectByID(Link->ObjectID2);
            // A link to an object that is not there stays in the definition for the validation
            // to name; it has no line to draw.
            if (!From || !To || From == To)
                continue;
            auto *Source = static_cast<TZOLTDiagramBlock *>(From->DiagramObject);
            auto *Target = static_cast<TZOLTDiagramBlock *>(To->DiagramObject);
            // AddLine may return null; the link then stays in the definition without a line, like
            // one with a missing end.
            if (TZOLTDiagramLine *Line =
                    Diagram->AddLine(Source, LinkPointOf(Link->ObjectConnectionPoint1), Target,
                                     LinkPointOf(Link->ObjectConnectionPoint2),
                                     QStringLiteral("TDFDDataFlowLine"))) {
                Line->Data = Link;
                Link->DiagramObject = Line;
            }
        }
    } catch (...) {
        // The flag must be dropped on failure too, or later edits by the user would be ignored by
        // DiagramInserted and DiagramRemoved.
        FDrawing = false;
        throw;
    }
    FDrawing = false;
    // Drawing a loaded definition is not a user action, so it must not be something the user can
    // undo.
    Diagram->ClearUndo();
}

TZOLTDiagramBlock *TfrmZOLTWorkflowEditor::AddObject(TZOLTWorkflowAvailableBase *Available,
                                                     const QString &Group) {
    TZOLTWorkflowDefinitionObject *Object = FWorkflowDef->Objects()->Add();
    // A fresh ID per object, distinct from DefinitionID: the same catalogue entry can be added
    // twice, and links refer to ID.
    Object->ID = ZOLTLib::CreateGUIDAsString(true);
    Object->DefinitionID = Available->ID;
    Object->ObjectType = LooksOfGroup(Group).Type;
    TZOLTDiagramBlock *Block = NewBlock(Object, Available->Name, QRectF(10, 10, 150, 50));
    // The definition lives outside the table, so adding to it changes no field; the editor has to
    // be told that there is something to save.
    SetModified(true);
    return Block;
}

void TfrmZOLTWorkflowEditor::AddSelectedAvailableObjects() {
    for (QTreeWidgetItem *Item : tvAvailableObjects->selectedItems()) {
        QTreeWidgetItem *Group = Item->parent();
        // A top-level item is a group heading, which stands for no catalogue entry.
        if (!Group)
            continue;
        auto *Available = reinterpret_cast<TZOLTWorkflowAvailableBase *>(
            Item->data(0, Qt::UserRole).value<quintptr>());
        if (Available)
            AddObject(Available, Group->text(AvailableIDColumn));
    }
}

void TfrmZOLTWorkflowEditor::DiagramInserted(TZOLTDiagramControl *Control) {
    auto *Line = dynamic_cast<TZOLTDiagramLine *>(Control);
    // A block ends here because NewBlock ties it to its object itself; a line drawn from the
    // loaded definition ends here because its link exists already. What remains is a line the user
    // has drawn.
    if (!Line || FDrawing)
        return;
    auto *From = static_cast<TZOLTWorkflowDefinitionObject *>(Line->Source()->Data);
    auto *To = static_cast<TZOLTWorkflowDefinitionObject *>(Line->Target()->Data);
    // Without an object at both ends there are no IDs to link, so the line stays on the diagram
    // with no link behind it.
    if (!From || !To)
        return;
    TZOLTWorkflowDefinitionLink *Link = FWorkflowDef->Links()->Add();
    Link->ObjectID1 = From->ID;
    Link->ObjectID2 = To->ID;
    Line->Data = Link;
    Link->DiagramObject = Line;
    SetModified(true);
}

void TfrmZOLTWorkflowEditor::DiagramRemoved(TZOLTDiagramControl *Control) {
    // During a reload CustomFillDataTables empties the definition itself, so removals reported
    // meanwhile are not edits.
    if (FDrawing)
        return;
    if (auto *Line = dynamic_cast<TZOLTDiagramLine *>(Control)) {
        // Data is set to null before the link is deleted, so the line no longer points at it. A
        // line without a link gives null, and deleting null does nothing.
        delete static_cast<TZOLTWorkflowDefinitionLink *>(std::exchange(Line->Data, nullptr));
        SetModified(true);
    } else if (auto *Block = dynamic_cast<TZOLTDiagramBlock *>(Control)) {
        auto *Object =
            static_cast<TZOLTWorkflowDefinitionObject *>(std::exchange(Block->Data, nullptr));
        // A block with no object has nothing behind it to delete, and the editor is not marked as
        // modified for it.
        if (!Object)
            return;
        // Links the diagram does not show (to a missing object) go as well.
        FWorkflowDef->Links()->RemoveObjectByID(Object->ID);
        // Deleted last, since the removal of the links above still reads its ID.
        delete Object;
        SetModified(true);
    }
}

void TfrmZOLTWorkflowEditor::DiagramDblClick() {
    // Lines in the selection are not counted, and with no block selected the double click does
    // nothing.
    const QList<TZOLTDiagramBlock *> Blocks = Diagram->SelectedBlocks();
    if (Blocks.size() > 1)
        ZOLTShowMessage(Tr("More than one object selected!"));
    else if (Blocks.size() == 1)
        ZOLTShowMessage(Tr("Clicked on ") + (Blocks.first()->TextLines().isEmpty()
                                                 ? QString()
                                                 : Blocks.first()->TextLines().first()));
}

void TfrmZOLTWorkflowEditor::DeleteSelected() {
    // Both the toolbar's Delete and the Delete key come through here. The definition is not
    // touched directly: removing the controls raises OnRemoved, and DiagramRemoved drops the
    // matching objects and links.
    if (AppMsgBox(Tr("Confirm Delete"), Tr("Confirm Delete"),
                  Tr("Are you sure you want to delete the selected item(s)?"), QString(), QString(),
                  TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                  ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes)
        Diagram->DeleteSelected();
}

void TfrmZOLTWorkflowEditor::Validate() {
    // The definition goes to the server as it stands in memory, unsaved edits included, and
    // nothing is stored in the editor by the check.
    const QByteArray Written = ZOLTWorkflowWriteComponent(FWorkflowDef.get());
    TROBinaryMemoryStream Data(Written);
    std::unique_ptr<TROBinaryMemoryStream> Answer = WorkflowSvc()->ValidateDefinition(&Data);
    TZOLTWorkflowDefinitionValidatorResults Results;
    // No answer leaves Results empty, so the list is cleared and shows no issues.
    if (Answer)
        ZOLTWorkflowReadComponent(Answer->Bytes(), &Results);
    lstIssues->clear();
    // Warnings are listed above errors; the texts are copied into the items, so Results can go at
    // the end of the method.
    for (TZOLTWorkflowDefinitionValidatorIssueList *List : {Results.Warnings(), Results.Errors()})
        for (int I = 0; I < List->Count(); ++I) {
            const TZOLTWorkflowDefinitionValidatorIssue *Issue = List->GetItem(I);
            new QTreeWidgetItem(lstIssues,
                                {Issue->IssueTypeID, Issue->Msg, Issue->LinkID, Issue->ObjectID});
        }
    if (lstIssues->topLevelItemCount() > 0)
        lstIssues->setCurrentItem(lstIssues->topLevelItem(0));
}

void TfrmZOLTWorkflowEditor::IssueClicked(QTreeWidgetItem *Item) {
    // An issue that names no object, for instance one about a link, has no block to mark.
    if (!Item || Item->text(IssueObjectColumn).isEmpty())
        return;
    TZOLTWorkflowDefinitionObject *Object =
        FWorkflowDef->Objects()->FindObjectByID(Item->text(IssueObjectColumn));
    // The object may have been deleted since the validation ran, as the list is not refreshed by
    // edits.
    if (!Object || !Object->DiagramObject)
        return;
    static_cast<TZOLTDiagramBlock *>(Object->DiagramObject)->SetBorder(Qt::red, 4);
}

void TfrmZOLTWorkflowEditor::ShowInactive() {
    // An inactive table or a missing field gives null here, which shows as an unchecked box.
    TField *Field =
        tblMain->Active() ? tblMain->FindField(QStringLiteral("WORKFLOWINACTIVE")) : nullptr;
    // setChecked does not emit clicked, so showing the value does not run the handler that puts
    // the table into edit state.
    chkInactive->setChecked(Field && Field->AsString() == QLatin1String("T"));
}

void TfrmZOLTWorkflowEditor::NewRecord() {
    TfrmZOLTEditorDA::NewRecord();
    // Set after the base class has made the record, so that the flag holds an explicit "F" even if
    // the user never touches the box.
    tblMain->FieldByName(QStringLiteral("WORKFLOWINACTIVE"))->SetAsString(QStringLiteral("F"));
    ShowInactive();
}

void TfrmZOLTWorkflowEditor::PrepareToEdit(QWidget *AParentForm) {
    TfrmZOLTEditorDA::PrepareToEdit(AParentForm);
    ShowInactive();
}

void TfrmZOLTWorkflowEditor::SaveChanges() {
    TfrmZOLTEditorDA::SaveChanges();
    // Sends the table's changes now, so that the delta read next shows what was left unapplied.
    ApplyTableUpdates();
    // A record the server refused is not saved: its definition waits with it.
    if (std::unique_ptr<TDADelta> Pending = tblMain->GetDelta(); Pending && Pending->Count() > 0)
        return;
    // A definition that came without an ID takes the record's key, which ties the two together on
    // the server; a loaded one keeps its own.
    if (FWorkflowDef->WorkflowID.isEmpty())
        FWorkflowDef->WorkflowID = PKValue();
    TROBinaryMemoryStream Data(ZOLTWorkflowWriteComponent(FWorkflowDef.get()));
    WorkflowSvc()->SetDefinition(&Data);
}

// -- the product's window -------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmWorkflowEditor, TfrmZOLTWorkflowEditor)

TfrmWorkflowEditor::TfrmWorkflowEditor(TComponent *AOwner)
    : TfrmZOLTWorkflowEditor(AOwner) {
    // Runs after the base constructor and replaces the service name set there; channel and message
    // stay as they were.
    svcMain->SetServiceName(QStringLiteral("WorkflowSvc"));
}

TfrmWorkflowEditor::~TfrmWorkflowEditor() = default;

void TfrmWorkflowEditor::FormCreate(TObject *Sender) {
    TfrmZOLTWorkflowEditor::FormCreate(Sender);
    // The base FormCreate runs first, and the adapter's streamer is replaced afterwards. Without
    // the globals object or its streamer the adapter keeps the one it has.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        rdaMain->SetDataStreamer(Globals->DABin2DataStreamer());
}

namespace {
// Constructed during static initialisation, it registers the derived window, not the base one, for
// the workflow data ID.
const TZOLTEditorRegistrar WorkflowEditorRegistrar(ZOLTWorkflowInclude::DataID(),
                                                   EditorClassOf<TfrmWorkflowEditor>());
} // namespace
