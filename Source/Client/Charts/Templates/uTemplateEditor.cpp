/*
 * Edits one template: its name, its inactive flag and the ordered list of brokers linked to it.
 * Two memory tables feed two tree lists, tblBrokers with the brokers to choose from and tblLinks
 * with those of this template, and a drop on the template's list ends in AddLink or MoveLinks.
 * OpenDatasets fills the brokers before the links, because link names are looked up among the
 * brokers. Changes to links stay in tblLinks until SaveChanges compares them with FStoredLinks and
 * writes the template row and the links in one transaction.
 */
#include "uTemplateEditor.h"
#include "uTemplateBrokerEditor.h"
#include "uTemplateBrokerManager.h"
#include "uTemplateInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditorBase.h"
#include "uZOLTForm.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmTemplateEditor, TfrmZOLTEditor)

namespace {

QString TeText(const char *Source) {
    return QCoreApplication::translate("uTemplateEditor", Source);
}

const QString TeKeyField = QStringLiteral("TEMPLATEID");
const QString TeBrokerID = QStringLiteral("TEMPLATEBROKERID");
const QString TeBrokerName = QStringLiteral("TEMPLATEBROKERNAME");
const QString TeOrderID = QStringLiteral("ORDERID");

// Both lists are keyed on the broker ID, so the KeyValue of a node in either one is a broker ID.
// The drop handlers, FocusedBrokerID and LinkedBrokerIDs build on this. It also makes the broker
// ID the identity of a link, which is why AddLink refuses a second link to the same broker.
TdxDBTreeList *TeNewList(TfrmTemplateEditor *Editor, QWidget *Parent, const char *Name,
                         TDataSource *Rows) {
    auto *List = new TdxDBTreeList(Editor);
    List->setObjectName(QLatin1String(Name));
    List->setParent(Parent);
    List->SetDataSource(Rows);
    List->SetKeyField(TeBrokerID);
    List->SetShowRoot(false);
    List->SetDragMode(TTreeListDragMode::dmAutomatic);
    TTreeListColumn *Column = List->CreateColumn();
    Column->SetFieldName(TeBrokerName);
    Column->SetCaption(TeText("Available Template Items"));
    Column->SetReadOnly(true);
    Column->SetWidth(240);
    return List;
}

} // namespace

TfrmTemplateEditor::TfrmTemplateEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(TeText("Template Editor"));
    TableName = QStringLiteral("CHTEMPLT");
    SetKeyField(TeKeyField);
    cdsMain->FieldDefs().Add(TeKeyField, TFieldType::ftString, 32);
    SetClientWidth(820);
    SetClientHeight(420);

    tblLinks = new TMemDataSet(this);
    tblLinks->SetName(QStringLiteral("tblLinks"));
    tblLinks->FieldDefs().Add(TeBrokerID, TFieldType::ftString, 32);
    tblLinks->FieldDefs().Add(TeBrokerName, TFieldType::ftString, 30);
    tblLinks->FieldDefs().Add(TeOrderID, TFieldType::ftInteger);
    tblLinks->CreateDataSet();
    // The index holds the rows in ORDERID order, so the list shows the template's order and a new
    // number written to ORDERID is enough to move a row.
    tblLinks->SetIndexFieldNames(TeOrderID);
    dsrLinks = new TDataSource(this);
    dsrLinks->SetDataSet(tblLinks);
    tblBrokers = new TMemDataSet(this);
    tblBrokers->SetName(QStringLiteral("tblBrokers"));
    tblBrokers->FieldDefs().Add(TeBrokerID, TFieldType::ftString, 32);
    tblBrokers->FieldDefs().Add(TeBrokerName, TFieldType::ftString, 30);
    tblBrokers->FieldDefs().Add(QStringLiteral("TEMPLATEBROKERINACTIVE"), TFieldType::ftString, 1);
    tblBrokers->CreateDataSet();
    // The brokers are sorted by name here; the query in LoadBrokers asks for no order.
    tblBrokers->SetIndexFieldNames(TeBrokerName);
    dsrBrokers = new TDataSource(this);
    dsrBrokers->SetDataSet(tblBrokers);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QGridLayout(Client);
    Layout->addWidget(new QLabel(TeText("Template Name"), Client), 0, 0);
    edtTemplateName = NewDBEdit(QStringLiteral("edtTemplateName"), QStringLiteral("TEMPLATENAME"));
    edtTemplateName->setParent(Client);
    edtTemplateName->setMaxLength(30);
    Layout->addWidget(edtTemplateName, 0, 1);
    // The box is not bound to the dataset. ShowInactive copies the record's flag into it, and the
    // toggled handler at the end of this constructor copies a click back.
    chkInactive = new QCheckBox(TeText("This template is inactive"), Client);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    Layout->addWidget(chkInactive, 1, 1);

    auto *Left = new QGroupBox(TeText("Template Items"), Client);
    auto *LeftLayout = new QVBoxLayout(Left);
    barLinks = new QToolBar(Left);
    QAction *Add = barLinks->addAction(TeText("Add"));
    actRemove = barLinks->addAction(TeText("Remove"));
    actRemove->setObjectName(QStringLiteral("actRemove"));
    // Brokers come in by dragging; the toolbar's Add has nothing to add.
    Add->setEnabled(false);
    LeftLayout->addWidget(barLinks);
    tlsLinks = TeNewList(this, Left, "tlsLinks", dsrLinks);
    // With this policy the widget's own actions form its context menu, so menu and toolbar share
    // the same actions and their enabled state.
    tlsLinks->setContextMenuPolicy(Qt::ActionsContextMenu);
    tlsLinks->addActions({Add, actRemove});
    LeftLayout->addWidget(tlsLinks, 1);
    Layout->addWidget(Left, 2, 0, 1, 2);

    auto *Right = new QGroupBox(TeText("Template Brokers"), Client);
    auto *RightLayout = new QVBoxLayout(Right);
    barBrokers = new QToolBar(Right);
    actAddBroker = barBrokers->addAction(TeText("Add Broker"));
    actEditBroker = barBrokers->addAction(TeText("Edit Broker"));
    QAction *RemoveBroker = barBrokers->addAction(TeText("Remove Broker"));
    RemoveBroker->setEnabled(false);
    actManage = barBrokers->addAction(TeText("Manage"));
    RightLayout->addWidget(barBrokers);
    tlsBrokers = TeNewList(this, Right, "tlsBrokers", dsrBrokers);
    tlsBrokers->Columns(0)->SetWidth(200);
    TTreeListColumn *Inactive = tlsBrokers->CreateColumn();
    Inactive->SetFieldName(QStringLiteral("TEMPLATEBROKERINACTIVE"));
    Inactive->SetCaption(TeText("Inactive"));
    Inactive->SetKind(TTreeListColumnKind::ckCheck);
    Inactive->SetReadOnly(true);
    Inactive->SetWidth(60);
    tlsBrokers->setContextMenuPolicy(Qt::ActionsContextMenu);
    tlsBrokers->addActions({actAddBroker, actEditBroker, RemoveBroker, actManage});
    RightLayout->addWidget(tlsBrokers, 1);
    Layout->addWidget(Right, 2, 2);
    Layout->setRowStretch(2, 1);
    Layout->setColumnStretch(0, 0);
    Layout->setColumnStretch(1, 2);
    Layout->setColumnStretch(2, 3);

    // A drop on the template's list: a broker from the other list is added, the list's own
    // rows go before the row they are dropped on.
    tlsLinks->OnDragOver = [this](TObject *, TObject *Source, int, int, TTreeListDragState,
                                  bool &Accept) {
        // Drags from other controls are refused, so the drop handler has just these two sources to
        // tell apart.
        Accept = Source == tlsBrokers || Source == tlsLinks;
    };
    tlsLinks->OnDragDrop = [this](TObject *, TObject *Source, int X, int Y) {
        Guarded([&] {
            TTreeListNode *Target = tlsLinks->GetNodeAt(X, Y);
            // The target is kept as an ID and not as a node, because AddLink changes the rows
            // before the ID is used. A drop on empty space gives an empty Before, which MoveLinks
            // takes as the end of the list.
            const QString Before = Target ? VarToStr(Target->KeyValue()) : QString();
            QStringList IDs;
            if (Source == tlsBrokers) {
                for (TTreeListNode *Node : tlsBrokers->DragNodes()) {
                    const QString ID = VarToStr(Node->KeyValue());
                    // This test has to come before AddLink, after which the broker would count as
                    // linked. A broker that was linked already stays where it is: it does not
                    // enter IDs, and AddLink returns at once for it.
                    if (!LinkedBrokerIDs().contains(ID))
                        IDs << ID;
                    AddLink(ID);
                }
            } else if (Source == tlsLinks) {
                for (TTreeListNode *Node : tlsLinks->DragNodes())
                    IDs << VarToStr(Node->KeyValue());
            }
            // AddLink has already put new brokers last, so a drop on empty space needs no move.
            // With links A, B, C and D dropped on B, AddLink first gives A, B, C, D and MoveLinks
            // then makes it A, D, B, C.
            if (!IDs.isEmpty() && (Source == tlsLinks || !Before.isEmpty()))
                MoveLinks(IDs, Before);
        });
    };
    tlsLinks->OnMoveTo = [this](TObject *, TTreeListNode *AttachNode, TNodeAttachMode,
                                QList<TTreeListNode *> &Nodes, bool &, bool &Done) {
        // The move is reported as done because the order comes from ORDERID, which MoveLinks
        // writes. It is set ahead of the guarded block, so an error in there cannot leave it
        // unset.
        Done = true;
        Guarded([&] {
            QStringList IDs;
            for (TTreeListNode *Node : Nodes)
                IDs << VarToStr(Node->KeyValue());
            MoveLinks(IDs, AttachNode ? VarToStr(AttachNode->KeyValue()) : QString());
        });
    };
    tlsBrokers->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateActions();
    };
    tlsBrokers->OnDblClick = [this](TObject *) {
        // The double click goes through the action, so it does nothing while the action is
        // disabled, as it is for a fixed broker.
        if (actEditBroker->isEnabled())
            actEditBroker->trigger();
    };
    connect(actRemove, &QAction::triggered, this, [this] { Guarded([this] { RemoveLink(); }); });
    connect(actAddBroker, &QAction::triggered, this,
            [this] { Guarded([this] { uTemplateBrokerEditor::AddTemplateBroker(this); }); });
    connect(actEditBroker, &QAction::triggered, this, [this] {
        Guarded([this] {
            // The focused broker is read and tested again at the moment of use; the action's state
            // only dates from the last UpdateActions.
            if (const QString ID = FocusedBrokerID(); !ID.isEmpty() && !IsFixedBroker(ID))
                uTemplateBrokerEditor::EditTemplateBroker(ID, this);
        });
    });
    connect(actManage, &QAction::triggered, this,
            [] { Guarded([] { uTemplateBrokerManager::ManageTemplateBrokers(nullptr); }); });
    connect(chkInactive, &QCheckBox::toggled, this, [this](bool On) {
        Guarded([&] {
            // ShowInactive sets the box from code, which raises this signal too. Without FShowing,
            // merely opening an inactive template would put its record into edit mode.
            if (FShowing || !cdsMain->Active())
                return;
            // A dataset takes field values only while it is being edited or inserted, so the
            // record is brought into that state before the flag is written.
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("TEMPLATEINACTIVE"))
                ->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
}

TfrmTemplateEditor::~TfrmTemplateEditor() = default;

// The base answers first, so kinds other than 2, 3 and 4 keep its text. Kinds 3 and 4 are the same
// word with and without a capital, and kind 2 is not translated.
void TfrmTemplateEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Templates");
    else if (Kind == 3)
        Text = TeText("Template");
    else if (Kind == 4)
        Text = TeText("template");
}

// A broker may have been renamed or added in another window. LoadBrokers then also renews the
// names shown in the links, without touching which brokers are linked or their order.
void TfrmTemplateEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                     TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == TemplateMessages::BrokerSaved || Msg == TemplateMessages::BrokerChanged)
        LoadBrokers();
}

void TfrmTemplateEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    // The ID is given out here and not on saving, so that SaveChanges has a key under which to
    // write the links along with the new row.
    cdsMain->FieldByName(TeKeyField)->SetAsString(ZOLTEditorNewStringID());
    cdsMain->FieldByName(QStringLiteral("TEMPLATETYPE"))->SetAsString(QStringLiteral("S"));
    cdsMain->FieldByName(QStringLiteral("TEMPLATEINACTIVE"))->SetAsString(QStringLiteral("F"));
}

void TfrmTemplateEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // LoadBrokers must run before LoadLinks: BrokerName searches tblBrokers, and with that table
    // still empty the links would read "Unknown".
    LoadBrokers();
    LoadLinks();
    ShowInactive();
}

void TfrmTemplateEditor::LoadBrokers() {
    // The focused broker is remembered before the table is emptied, since its row goes away with
    // the others. It is looked up again after the fill.
    const QString Here = FocusedBrokerID();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT TEMPLATEBROKERID, TEMPLATEBROKERNAME, "
                                        "TemplateBrokerInactive FROM ChTmpBrk"));
    // The query is opened before the table is emptied, so an error raised here leaves the old list
    // in place.
    Query.Open();
    tblBrokers->DisableControls();
    tblBrokers->EmptyDataSet();
    for (; !Query.Eof(); Query.Next()) {
        tblBrokers->Append();
        tblBrokers->FieldByName(TeBrokerID)->SetAsString(Query.FieldByName(TeBrokerID)->AsString());
        tblBrokers->FieldByName(TeBrokerName)
            ->SetAsString(Query.FieldByName(TeBrokerName)->AsString());
        tblBrokers->FieldByName(QStringLiteral("TEMPLATEBROKERINACTIVE"))
            ->SetAsString(Query.FieldByName(QStringLiteral("TemplateBrokerInactive"))->AsString());
        tblBrokers->Post();
    }
    tblBrokers->First();
    // If the remembered broker no longer exists, Locate finds nothing and the first row stays
    // current.
    if (!Here.isEmpty())
        tblBrokers->Locate(TeBrokerID, Variant(Here));
    tblBrokers->EnableControls();
    // The links show the names as they are now.
    if (tblLinks->Active() && !tblLinks->IsEmpty()) {
        tblLinks->DisableControls();
        // Only the name is rewritten. ORDERID, on which the table is indexed, stays as it is, so
        // the rows keep their places while the loop walks over them.
        for (tblLinks->First(); !tblLinks->Eof(); tblLinks->Next()) {
            tblLinks->Edit();
            tblLinks->FieldByName(TeBrokerName)
                ->SetAsString(BrokerName(tblLinks->FieldByName(TeBrokerID)->AsString()));
            tblLinks->Post();
        }
        tblLinks->First();
        tblLinks->EnableControls();
    }
    // The focus may now be on a different broker, so the state of "Edit Broker" is worked out
    // again.
    UpdateActions();
}

// Fills tblLinks from the database and takes the snapshot that SaveChanges compares with. Link
// changes not yet saved are dropped, which is why a broker message calls LoadBrokers alone.
void TfrmTemplateEditor::LoadLinks() {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT TEMPLATEBROKERID, ORDERID FROM ChTmp2Bk WHERE "
                                        "TemplateID = :TemplateID ORDER BY ORDERID"));
    Query.ParamByName(QStringLiteral("TemplateID"))->SetAsString(PKValue());
    Query.Open();
    tblLinks->DisableControls();
    tblLinks->EmptyDataSet();
    FStoredLinks.clear();
    for (; !Query.Eof(); Query.Next()) {
        const QString ID = Query.FieldByName(TeBrokerID)->AsString();
        tblLinks->Append();
        tblLinks->FieldByName(TeBrokerID)->SetAsString(ID);
        tblLinks->FieldByName(TeBrokerName)->SetAsString(BrokerName(ID));
        tblLinks->FieldByName(TeOrderID)->SetAsInteger(Query.FieldByName(TeOrderID)->AsInteger());
        tblLinks->Post();
        // One entry is the broker ID, an equals sign and the order number, for example "EXAM=0".
        // SaveChanges builds its entries in the same form; if the two differed, unchanged links
        // would be written again.
        FStoredLinks << ID + QLatin1Char('=') + Query.FieldByName(TeOrderID)->AsString();
    }
    tblLinks->First();
    tblLinks->EnableControls();
    UpdateActions();
}

void TfrmTemplateEditor::ShowInactive() {
    // setChecked raises toggled when the state changes. FShowing tells that handler the change
    // comes from the record and not from the user.
    FShowing = true;
    chkInactive->setChecked(cdsMain->Active() &&
                            cdsMain->FieldByName(QStringLiteral("TEMPLATEINACTIVE"))->AsString() ==
                                QLatin1String("T"));
    FShowing = false;
}

QString TfrmTemplateEditor::FocusedBrokerID() const {
    TTreeListNode *Node = tlsBrokers->FocusedNode();
    return Node ? VarToStr(Node->KeyValue()) : QString();
}

// The IDs are read from the list's nodes and not from tblLinks, so the table's current row is not
// moved. The order is the one on display.
QStringList TfrmTemplateEditor::LinkedBrokerIDs() const {
    QStringList IDs;
    for (int I = 0; I < tlsLinks->Count(); ++I)
        IDs << VarToStr(tlsLinks->Items(I)->KeyValue());
    return IDs;
}

// A broker that is not in tblBrokers gives a null lookup and the name "Unknown". Its link still
// keeps the real ID, so it can be moved, removed and saved like the others.
QString TfrmTemplateEditor::BrokerName(const QString &TemplateBrokerID) const {
    const Variant Name = tblBrokers->Lookup(TeBrokerID, Variant(TemplateBrokerID), TeBrokerName);
    return Name.IsNull() ? TeText("Unknown") : VarToStr(Name);
}

// True means that the broker editor must not open this broker. The comparison is exact, including
// upper and lower case.
bool TfrmTemplateEditor::IsFixedBroker(const QString &TemplateBrokerID) {
    static const QStringList Fixed{"EXAM",        "2",        "9",         "HISTORY", "ALLERGIES",
                                   "MEDICATIONS", "PROBLEMS", "HISTORIES", "VITALS"};
    return Fixed.contains(TemplateBrokerID);
}

void TfrmTemplateEditor::AddLink(const QString &TemplateBrokerID) {
    if (TemplateBrokerID.isEmpty() || LinkedBrokerIDs().contains(TemplateBrokerID))
        return;
    // The next number is one above the highest in use, not the count of rows: with 0, 1 and 4
    // stored, the new link gets 5 and so sorts last. The first link of an empty template gets 0.
    int Next = 0;
    for (tblLinks->First(); !tblLinks->Eof(); tblLinks->Next())
        Next = qMax(Next, tblLinks->FieldByName(TeOrderID)->AsInteger() + 1);
    tblLinks->Append();
    tblLinks->FieldByName(TeBrokerID)->SetAsString(TemplateBrokerID);
    tblLinks->FieldByName(TeBrokerName)->SetAsString(BrokerName(TemplateBrokerID));
    tblLinks->FieldByName(TeOrderID)->SetAsInteger(Next);
    tblLinks->Post();
    SetModified(true);
    UpdateActions();
}

// Locate makes the focused node's row the current one, because Delete works on the current row.
// Without a focused node, or a row for it, nothing changes and the form is not marked as modified.
void TfrmTemplateEditor::RemoveLink() {
    TTreeListNode *Node = tlsLinks->FocusedNode();
    if (!Node || !tblLinks->Locate(TeBrokerID, Node->KeyValue()))
        return;
    tblLinks->Delete();
    // Deleting leaves a gap in the numbers, and this closes it: after removing 1 from 0, 1, 2 the
    // remaining links are 0 and 1.
    Renumber();
    SetModified(true);
    UpdateActions();
}

// The new order is first worked out as a list of IDs and then written to the table as numbers.
// With A, B, C, D and D moved before B, taking D out leaves A, B, C, the place of B is 1, and the
// result A, D, B, C is numbered 0 to 3.
void TfrmTemplateEditor::MoveLinks(const QStringList &TemplateBrokerIDs, const QString &Before) {
    // This has to be read before DisableControls, while the list still follows the table.
    QStringList Order = LinkedBrokerIDs();
    for (const QString &ID : TemplateBrokerIDs)
        Order.removeAll(ID);
    qsizetype At = Before.isEmpty() ? Order.size() : Order.indexOf(Before);
    if (At < 0)
        At = Order.size();
    // At advances with each insert, so several moved links keep the order in which they were
    // passed.
    for (const QString &ID : TemplateBrokerIDs)
        if (!ID.isEmpty() && ID != Before)
            Order.insert(At++, ID);
    tblLinks->DisableControls();
    // The rows are found by ID and not by stepping through the table, because each new ORDERID can
    // shift a row within the index and a plain walk could skip rows or meet them twice.
    for (qsizetype I = 0; I < Order.size(); ++I)
        if (tblLinks->Locate(TeBrokerID, Variant(Order[I]))) {
            tblLinks->Edit();
            tblLinks->FieldByName(TeOrderID)->SetAsInteger(int(I));
            tblLinks->Post();
        }
    tblLinks->EnableControls();
    // The focus goes to the first moved link. This waits until the controls are enabled again,
    // when the list shows the new order.
    if (!TemplateBrokerIDs.isEmpty())
        if (TTreeListNode *First = tlsLinks->FindNodeByKeyValue(Variant(TemplateBrokerIDs[0])))
            tlsLinks->SetFocusedNode(First);
    // The form counts as modified even if the order came out the same; SaveChanges then finds the
    // links equal and leaves them alone.
    SetModified(true);
}

// With no IDs to move, MoveLinks keeps the displayed order and only numbers it from 0 again.
void TfrmTemplateEditor::Renumber() {
    MoveLinks({}, QString());
}

// Must run after a change to the number of links or to the focused broker. MoveLinks alters
// neither and does not call it.
void TfrmTemplateEditor::UpdateActions() {
    actRemove->setEnabled(tlsLinks->Count() > 0);
    const QString ID = FocusedBrokerID();
    actEditBroker->setEnabled(!ID.isEmpty() && !IsFixedBroker(ID));
}

bool TfrmTemplateEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Text still being typed in the name box reaches the record only when the bound controls are
    // told to write it. Without this the test below could judge the old name.
    if (ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->UpdateRecord();
    // A name of blanks passes: only an empty one is refused.
    if (!cdsMain->FieldByName(QStringLiteral("TEMPLATENAME"))->AsString().isEmpty())
        return true;
    IssueAtControl(edtTemplateName, TeText("Problem"),
                   TeText("The template name cannot be blank.  Please enter a value for it."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmTemplateEditor::SaveChanges() {
    // The base's part comes first; the ID and the links are collected after it, before the
    // transaction opens.
    TfrmZOLTEditor::SaveChanges();
    const QString ID = PKValue();
    QStringList Links;
    for (tblLinks->First(); !tblLinks->Eof(); tblLinks->Next())
        Links << tblLinks->FieldByName(TeBrokerID)->AsString() + QLatin1Char('=') +
                     tblLinks->FieldByName(TeOrderID)->AsString();
    ZOLTAdminInTransaction([&] {
        // The template row goes in before its links, so a new template exists by the time rows
        // refer to it.
        ZOLTAdminApplyInTransaction({cdsMain});
        // This return leaves only the lambda: the template row has been applied by then, and the
        // transaction ends without touching the links.
        if (Links == FStoredLinks)
            return;
        // The template's links are few: written anew as they stand.
        TZOLTAbstractQuery Delete;
        Delete.SQL()->SetText(
            QStringLiteral("DELETE FROM ChTmp2Bk WHERE TemplateID = :TemplateID"));
        Delete.ParamByName(QStringLiteral("TemplateID"))->SetAsString(ID);
        Delete.ExecSQL();
        for (const QString &Link : Links) {
            TZOLTAbstractQuery Insert;
            Insert.SQL()->SetText(QStringLiteral(
                "INSERT INTO ChTmp2Bk (TEMPLATEID, TEMPLATEBROKERID, ORDERID) VALUES "
                "(:TemplateID, :TemplateBrokerID, :OrderID)"));
            Insert.ParamByName(QStringLiteral("TemplateID"))->SetAsString(ID);
            // The entry is split again at the equals sign: "EXAM=0" gives "EXAM" here and 0 for
            // the order. This relies on broker IDs that contain no equals sign.
            Insert.ParamByName(QStringLiteral("TemplateBrokerID"))
                ->SetAsString(Link.section(QLatin1Char('='), 0, 0));
            Insert.ParamByName(QStringLiteral("OrderID"))
                ->SetAsInteger(Link.section(QLatin1Char('='), 1).toInt());
            Insert.ExecSQL();
        }
    });
    // Reached only when the transaction raised no exception. After a failure the old snapshot
    // stays, so the next save still sees the links as changed.
    FStoredLinks = Links;
    // The notifier lives on the stack and is passed by address, so a receiver must take the ID
    // during the call and not keep the pointer.
    TGUIDNotifier Template;
    Template.ID = ID;
    AppMessage(nullptr, QString(), TemplateMessages::TemplateSaved,
               reinterpret_cast<TZOLTMessageParam>(&Template), 0);
}

// -- the unit's routines

bool uTemplateEditor::AddTemplate(QWidget *ParentForm) {
    // Each call makes a new editor, whereas EditTemplate goes through NewOrShowExisting with the
    // template's ID.
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTemplateEditor>(&Application());
    return Editor->Add(ParentForm);
}

bool uTemplateEditor::EditTemplate(const QString &TemplateID, QWidget *ParentForm) {
    // True means that an editor window came back, not that the template was changed or saved.
    return EditorClassOf<TfrmTemplateEditor>().NewOrShowExisting(TemplateID, ParentForm) != nullptr;
}
