/*
 * Runs the window that edits one mail-merge template: its row in tblMain, its document in
 * fraObject and its user variables in tblUserVariables. OpenDatasets ties these together: it opens
 * the rows, creates or loads the document, then gives the document editor the list of merge items.
 * The toolbar's variable commands change rows, renumber ORDERID and rebuild that list, so table,
 * list and document stay in step. They share FNextUniqueID, which counts downwards, so deleting a
 * row does not free its number for the next one. SaveChanges stores the document before the rows.
 */
#include "uMailMergeEditor.h"

#include "uKelvaRecordKind.h"
#include "uMailMergeDataIncludeShared.h"
#include "uMailMergeSvcClient.h"
#include "uMailMergeUserVarEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTObjectFrame.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>

#include <algorithm>
#include <vector>

KV_DEFINE_CLASS(TfrmMailMergeEditor, TfrmKelvaRecordKindEditor)

namespace {

// The context name is part of the translation lookup, so changing it would make these texts fall
// back to their source wording.
QString MMEdText(const char *Source) {
    return QCoreApplication::translate("uMailMergeEditor", Source);
}

// Links a variable to its template: the same name is the key of tblMain, a field of the variable
// rows and the parameter that selects them.
const QString MMEdKey = QStringLiteral("MAILMERGEID");
const QString MMEdVarID = QStringLiteral("USERVARIABLEID");
const QString MMEdVarName = QStringLiteral("USERVARIABLENAME");
const QString MMEdVarDefault = QStringLiteral("USERVARIABLEDEFAULT");
// The variables table is indexed on this field, so writing it moves the row within the table.
// Loops that write it must not rely on the cursor's next position.
const QString MMEdOrder = QStringLiteral("ORDERID");
// Rows added in this window get a negative number here, taken from FNextUniqueID, which starts at
// -1 and counts down.
const QString MMEdUnique = QStringLiteral("UNIQUEITEMID");
// The object manager's pkzip compression.
constexpr int MMEdPkZipCompression = 1;

// The box belongs to Parent through Qt. Its geometry is set once, in pixels, and is not tied to a
// layout.
QWidget *MMEdPanel(QWidget *Parent, const QString &Caption, const char *Name, const QRect &At) {
    auto *Box = new QGroupBox(Caption, Parent);
    Box->setObjectName(QLatin1String(Name));
    Box->setGeometry(At);
    return Box;
}

} // namespace

// Creates the controls and wires them without reading data; the variables table is opened in
// OpenDatasets. The order matters: the table comes before its data source, the actions before the
// list that takes them, and everything UpdateUserVariableButtons touches before the call at the
// end.
TfrmMailMergeEditor::TfrmMailMergeEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, MailMergeRecordKind(), false)
    , FMMItems(true) {
    resize(820, 600);
    const TKelvaRecordKindField NameField{QStringLiteral("MAILMERGENAME"), TFieldType::ftString,
                                          100, MMEdText("Name")};
    AddLabelledEdit(NameField, this, 12, 12, 400, 60);
    AddFlagCheck(QStringLiteral("MAILMERGEINACTIVE"),
                 MMEdText("This Mail Merge template is inactive."));

    pnlEditor = MMEdPanel(this, MMEdText("  Editor"), "pnlEditor", QRect(12, 70, 520, 500));
    fraObject = TZOLTFrame::Create<TfraZOLTObjectFrame>(this, pnlEditor, this);
    fraObject->setGeometry(8, 20, 504, 472);

    pnlOptions = MMEdPanel(this, MMEdText("  Options"), "pnlOptions", QRect(540, 70, 260, 200));
    insOptions = new TInspector(this);
    insOptions->SetName(QStringLiteral("insOptions"));
    insOptions->setParent(pnlOptions);
    insOptions->setGeometry(8, 20, 244, 172);
    FOptions = std::make_unique<TZOLTParamCollectionInspector>(insOptions, this);

    pnlUserVariables = MMEdPanel(this, MMEdText("  User Variables"), "pnlUserVariables",
                                 QRect(540, 278, 260, 292));
    tblUserVariables = new TDAMemDataTable(this);
    tblUserVariables->SetName(QStringLiteral("tblUserVariables"));
    tblUserVariables->SetRemoteDataAdapter(rdaMain);
    tblUserVariables->SetLogicalName(QStringLiteral("MailMUSRByMailMerge"));
    // The key flag marks USERVARIABLEID as the field that identifies a row. The list and the
    // Locate calls use the same field, so it has to stay unique.
    tblUserVariables->FieldDefs().Add(MMEdVarID, TFieldType::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    tblUserVariables->FieldDefs().Add(MMEdKey, TFieldType::ftString, 32);
    tblUserVariables->FieldDefs().Add(MMEdVarName, TFieldType::ftString, 50);
    tblUserVariables->FieldDefs().Add(QStringLiteral("USERVARIABLETYPE"), TFieldType::ftString, 1);
    tblUserVariables->FieldDefs().Add(MMEdVarDefault, TFieldType::ftString, 100);
    tblUserVariables->FieldDefs().Add(MMEdOrder, TFieldType::ftInteger);
    tblUserVariables->FieldDefs().Add(MMEdUnique, TFieldType::ftInteger);
    tblUserVariables->FieldDefs().Add(QStringLiteral("USERVARIABLECHOICES"), TFieldType::ftMemo);
    // The parameter gets its value in OpenDatasets, once the template's key is known.
    tblUserVariables->Params().Add(MMEdKey);
    // Sorting by ORDERID makes the order of the rows the order of the variables, which the move
    // commands and RecNo in UpdateUserVariableButtons depend on.
    tblUserVariables->SetIndexFieldNames(MMEdOrder);
    dsrUserVariables = new TDataSource(this);
    dsrUserVariables->SetDataSet(tblUserVariables);

    barUserVariables = new QToolBar(MMEdText("User Variables"), pnlUserVariables);
    barUserVariables->setObjectName(QStringLiteral("barUserVariables"));
    barUserVariables->setGeometry(8, 18, 244, 26);
    const auto Command = [this](const QString &Caption, const char *Name, auto Run) {
        QAction *Action = barUserVariables->addAction(Caption);
        Action->setObjectName(QLatin1String(Name));
        // Run is captured by value because the Command call that received it has long returned
        // when the action fires.
        connect(Action, &QAction::triggered, this, [Run] { Guarded([&] { Run(); }); });
        return Action;
    };
    itmUVAdd = Command(MMEdText("&Add"), "itmUVAdd", [this] { AddUserVariable(); });
    itmUVEdit = Command(MMEdText("&Edit"), "itmUVEdit", [this] { EditUserVariable(); });
    itmUVDelete = Command(MMEdText("&Delete"), "itmUVDelete", [this] { DeleteUserVariable(); });
    itmUVMoveUp = Command(MMEdText("Move &Up"), "itmUVMoveUp", [this] { MoveUserVariable(true); });
    itmUVMoveDown =
        Command(MMEdText("Move &Down"), "itmUVMoveDown", [this] { MoveUserVariable(false); });

    tlsUserVariables = new TdxDBTreeList(this);
    tlsUserVariables->SetName(QStringLiteral("tlsUserVariables"));
    tlsUserVariables->setParent(pnlUserVariables);
    tlsUserVariables->setGeometry(8, 48, 244, 236);
    tlsUserVariables->SetKeyField(MMEdVarID);
    for (const auto &[Caption, Field] : {std::pair{MMEdText("Variable Name"), MMEdVarName},
                                         std::pair{MMEdText("Default Value"), MMEdVarDefault},
                                         std::pair{MMEdText("Order ID"), MMEdOrder}}) {
        TTreeListColumn *Column = tlsUserVariables->CreateColumn();
        Column->SetCaption(Caption);
        Column->SetFieldName(Field);
    }
    tlsUserVariables->SetDataSource(dsrUserVariables);
    tlsUserVariables->addActions({itmUVAdd, itmUVEdit, itmUVDelete, itmUVMoveUp, itmUVMoveDown});
    tlsUserVariables->setContextMenuPolicy(Qt::ActionsContextMenu);
    tlsUserVariables->OnDblClick = [this](TObject *) { EditUserVariable(); };
    // The move commands depend on where the current row stands, so they are worked out again at
    // each change of node.
    tlsUserVariables->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        UpdateUserVariableButtons();
    };
    // Dropped rows go before the row they land on, or last below the rows.
    tlsUserVariables->SetDragMode(TTreeListDragMode::dmAutomatic);
    tlsUserVariables->SetDropMode(TTreeListDropMode::dmBefore);
    tlsUserVariables->OnMoveTo = [this](TObject *, TTreeListNode *AttachNode, TNodeAttachMode,
                                        QList<TTreeListNode *> &Nodes, bool &, bool &Done) {
        // The handler does the whole move itself through the table. Rows are passed on by key
        // rather than by node, because renumbering edits the rows the nodes stand for. Without a
        // target node the key is empty, which DropUserVariables takes as the end of the list.
        Done = true;
        QStringList Moved;
        for (const TTreeListNode *Node : Nodes)
            Moved << Node->KeyValue().AsString();
        DropUserVariables(Moved, AttachNode ? AttachNode->KeyValue().AsString() : QString());
    };
    lblNoUserVariables = new QLabel(MMEdText("There are no user variables."), pnlUserVariables);
    lblNoUserVariables->setObjectName(QStringLiteral("lblNoUserVariables"));
    lblNoUserVariables->setGeometry(16, 80, 228, 17);
    // Has to follow the creation of the label and the actions, which it dereferences. The table is
    // still closed here, so just Add can be enabled.
    UpdateUserVariableButtons();
}

TfrmMailMergeEditor::~TfrmMailMergeEditor() = default;

void TfrmMailMergeEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, MailMergeRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// One server call by key does the work; the client lives for this call alone and no table of an
// open editor is involved.
void TfrmMailMergeEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TMailMergeSvcClient Client;
    Client.MailMergeSvc()->DeleteMailMerge(PKValue);
}

// The two type IDs must be stored before the base call: NewRecord writes the merge type into the
// row and OpenDatasets creates the document from the object type.
bool TfrmMailMergeEditor::Add(int MMTypeID, int ObjTypeID, QWidget *ParentForm) {
    FAddMMTypeID = MMTypeID;
    FAddObjTypeID = ObjTypeID;
    return TfrmKelvaRecordKindEditor::Add(ParentForm);
}

// The fields are set after the base has made the new row. ShowFlagChecks comes last so that the
// check box shows the "F" written here.
void TfrmMailMergeEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("MAILMERGETYPE"))->SetAsInteger(FAddMMTypeID);
    tblMain->FieldByName(QStringLiteral("MAILMERGEINACTIVE"))->SetAsString(QStringLiteral("F"));
    ShowFlagChecks();
}

// Never returns an empty pointer: it throws when no document editor is loaded or when that editor
// has no mail-merge interface. Callers that can run without a document test CurrentEditor first,
// as MMEdVariablesChanged does.
TInterfacePtr<IZOLTMailMergeSupport> TfrmMailMergeEditor::MailMergeSupport() const {
    IZOLTObjectEditorPlugInIntf *Editor = fraObject->CurrentEditor();
    if (!Editor)
        throw Exception(QStringLiteral("CurrEditor is not defined"));
    TInterfacePtr<IZOLTMailMergeSupport> Support;
    if (!Supports(Editor, Support))
        throw Exception(QStringLiteral("Object does not support mail merge"));
    return Support;
}

// The base call comes first because the variables' parameter and the document ID are read from
// tblMain. The document follows, since MailMergeSupport throws without one, and the items and
// options are exchanged once it is in design mode.
void TfrmMailMergeEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    tblUserVariables->Close();
    tblUserVariables->Params().FindParam(MMEdKey)->SetValue(tblMain->FieldByName(MMEdKey)->Value());
    tblUserVariables->Open();

    TField *ObjManID = tblMain->FieldByName(QStringLiteral("OBJMANID"));
    // A new row gets a new object of the type passed to Add, and the ID of that object goes
    // straight into OBJMANID. Any other row loads the object it already names.
    if (tblMain->State() == TDataSetState::dsInsert)
        ObjManID->SetAsString(fraObject->NewObject(FAddObjTypeID, MMEdPkZipCompression));
    else
        fraObject->LoadObject(ObjManID->AsString());
    const TInterfacePtr<IZOLTMailMergeSupport> Support = MailMergeSupport();
    fraObject->SetReadOnly(ReadOnly());
    UpdateUserVariableButtons();
    Support->SetMailMergeMode(TZOLTMailMergeSupportMode::mmoDesign);

    GetMailMergeItems();
    Support->AddMMItems(&FMMItems);
    // The document fills FOptions first; the text of the older column, when there is one, is read
    // over that collection below.
    Support->GetOptions(*FOptions);
    FOptions->RenderCollection();

    // The older column's options move into the document; the column stays empty from then on.
    TField *OldOptions = tblMain->FieldByName(QStringLiteral("MAILMERGEOPTIONS"));
    // A null column means there is nothing to move. Otherwise the row must be in edit or insert
    // state before Clear, hence the Edit call when it is merely being browsed. SetModified marks
    // the move as a change that has to be saved.
    if (!OldOptions->IsNull()) {
        FOptions->ReadFromString(OldOptions->AsString());
        FOptions->RenderCollection();
        if (tblMain->State() == TDataSetState::dsBrowse)
            tblMain->Edit();
        OldOptions->Clear();
        Support->SetOptions(FOptions->BuildString());
        SetModified(true);
    }
}

// Goes from the merge type in the row to the IDs of its value collections, and from each
// collection to its items. Without a plug-in manager or a matching merge type the list holds just
// the user items.
void TfrmMailMergeEditor::GetMailMergeItems() {
    FMMItems.Clear();
    TZOLTPlugInManager *Manager = ZOLTGlobals() ? ZOLTGlobals()->PlugInManager.get() : nullptr;
    const QString TypeID = tblMain->FieldByName(QStringLiteral("MAILMERGETYPE"))->AsString();
    const TZOLTMailMergePlugInTypeIDs Types = ZOLTMailMergeConsts().PlugInTypeIDs();
    if (Manager) {
        TInterfacePtr<IZOLTPlugInItemMailMergeTypeIntf> MergeType;
        if (Supports(Manager->CreateInstance(Types.MailMergeType, TypeID), MergeType)) {
            TStringList Colls;
            MergeType->GetValColls(Colls);
            for (int I = 0; I < Colls.Count(); ++I) {
                TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf> Coll;
                if (Supports(Manager->CreateInstance(Types.ValueCollection, Colls.Strings(I)),
                             Coll))
                    Coll->GetValItems(FMMItems);
            }
        }
    }
    RebuildUserItems();
}

// Replaces the user items in FMMItems and leaves the others alone, then sets FNextUniqueID. It
// does not pass the list to the document editor; OpenDatasets and MMEdVariablesChanged do that
// themselves.
void TfrmMailMergeEditor::RebuildUserItems() {
    std::vector<TZOLTMailMergeItem *> Old;
    // Matches are collected first and removed afterwards, so that the list does not change while
    // it is being walked.
    for (TZOLTMailMergeItem *Item : FMMItems)
        if (Item->MailMergeItemType == TZOLTMailMergeItemType::sitUser)
            Old.push_back(Item);
    for (TZOLTMailMergeItem *Item : Old)
        FMMItems.Remove(Item);
    // Starting at 0 means that null, zero and positive numbers have no influence. Rows numbered 5
    // and -2 give a lowest of -2 and a next number of -3; with no rows at all the next number is
    // -1.
    int Lowest = 0;
    if (tblUserVariables->Active()) {
        // The walk moves the table's cursor, so the current row is remembered and restored, and
        // the controls are disconnected meanwhile to keep the list from following each step.
        const TBookmark Here = tblUserVariables->GetBookmark();
        tblUserVariables->DisableControls();
        for (tblUserVariables->First(); !tblUserVariables->Eof(); tblUserVariables->Next()) {
            auto *Item = new TZOLTMailMergeItem;
            Item->MailMergeItemID = tblUserVariables->FieldByName(MMEdVarID)->AsString();
            Item->MailMergeItemType = TZOLTMailMergeItemType::sitUser;
            Item->MailMergeItemName = tblUserVariables->FieldByName(MMEdVarName)->AsString();
            Item->GroupName = MMEdText("User Variables");
            FMMItems.Add(Item);
            if (TField *Unique = tblUserVariables->FieldByName(MMEdUnique); !Unique->IsNull())
                Lowest = std::min(Lowest, Unique->AsInteger());
        }
        if (!Here.isEmpty())
            tblUserVariables->GotoBookmark(Here);
        tblUserVariables->EnableControls();
    }
    // May be higher than the previous value when the lowest row has been deleted. Callers that
    // must not reuse a number save it beforehand and take the minimum afterwards.
    FNextUniqueID = Lowest - 1;
}

void TfrmMailMergeEditor::UpdateUserVariableButtons() {
    const bool Has = tblUserVariables->Active() && !tblUserVariables->IsEmpty();
    const bool Editable = !ReadOnly();
    itmUVAdd->setEnabled(Editable);
    itmUVEdit->setEnabled(Has && Editable);
    itmUVDelete->setEnabled(Has && Editable);
    // RecNo counts from 1. With three rows, row 1 can only move down, row 2 both ways and row 3
    // only up; 0 stands for no row.
    const int At = Has ? tblUserVariables->RecNo() : 0;
    itmUVMoveUp->setEnabled(Has && Editable && At > 1);
    itmUVMoveDown->setEnabled(Has && Editable && At < tblUserVariables->RecordCount());
    lblNoUserVariables->setVisible(!itmUVEdit->isEnabled());
}

namespace {
// After a row of the variables changed: the items again, and the document told.
void MMEdVariablesChanged(TfrmMailMergeEditor &Editor) {
    Editor.RebuildUserItems();
    // Without a document there is nobody to tell, and MailMergeSupport would throw. The cast is
    // needed because MailMergeItems gives const access while AddMMItems is handed a mutable list.
    if (Editor.fraObject->CurrentEditor())
        Editor.MailMergeSupport()->AddMMItems(
            const_cast<TZOLTMailMergeItemList *>(&Editor.MailMergeItems()));
    Editor.UpdateUserVariableButtons();
}
} // namespace

// The number is used up whether or not a row was added. Rebuilding derives a number from the rows
// again, and the minimum at the end prevents a step back: with Unique at -3 the next one is -4 or
// lower.
void TfrmMailMergeEditor::AddUserVariable() {
    auto *Form = TfrmZOLTForm::CreateAppModal<TfrmMailMergeUserVarEditor>(&Application());
    const int Unique = FNextUniqueID;
    Form->Add(tblMain->FieldByName(MMEdKey)->AsString(), Unique, tblUserVariables, this);
    --FNextUniqueID;
    RenumberUserVariables();
    MMEdVariablesChanged(*this);
    FNextUniqueID = std::min(FNextUniqueID, Unique - 1);
}

void TfrmMailMergeEditor::EditUserVariable() {
    if (!tblUserVariables->Active() || tblUserVariables->IsEmpty())
        return;
    // Saved because rebuilding could raise the number again after an earlier deletion; editing
    // itself uses up no number.
    const int Unique = FNextUniqueID;
    auto *Form = TfrmZOLTForm::CreateAppModal<TfrmMailMergeUserVarEditor>(&Application());
    Form->Edit(tblUserVariables, this);
    MMEdVariablesChanged(*this);
    FNextUniqueID = std::min(FNextUniqueID, Unique);
}

void TfrmMailMergeEditor::DeleteUserVariable() {
    if (!tblUserVariables->Active() || tblUserVariables->IsEmpty())
        return;
    if (AppMsgBox(MMEdText("Confirm"), MMEdText("Confirm Delete"),
                  MMEdText("Are you sure you wish to delete this mail merge user variable?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  GetFormHandler()) != TZOLTMessageBoxResult::frYes)
        return;
    // With rows -1 and -2 the next number is -3. After -2 is deleted, rebuilding alone would give
    // -2 again; the minimum keeps -3.
    const int Unique = FNextUniqueID;
    tblUserVariables->Delete();
    RenumberUserVariables();
    SetModified(true);
    MMEdVariablesChanged(*this);
    FNextUniqueID = std::min(FNextUniqueID, Unique);
}

// Returns the keys in ORDERID order and leaves the cursor behind the last row, so callers read
// what they need from the current row first.
QStringList TfrmMailMergeEditor::UserVariableKeys() {
    QStringList Keys;
    for (tblUserVariables->First(); !tblUserVariables->Eof(); tblUserVariables->Next())
        Keys << tblUserVariables->FieldByName(MMEdVarID)->AsString();
    return Keys;
}

// Each row is found by key and written only when its number differs, which avoids marking
// untouched rows as changed. Orders -1, 0, 1 become 0, 1, 2. A key that is not found is passed
// over.
void TfrmMailMergeEditor::RenumberUserVariables(const QStringList &Keys) {
    if (!tblUserVariables->Active())
        return;
    // The keys are read first: renumbering moves rows within the index.
    const QStringList Order = Keys.isEmpty() ? UserVariableKeys() : Keys;
    for (int I = 0; I < Order.size(); ++I)
        if (tblUserVariables->Locate(MMEdVarID, Variant(Order.at(I))) &&
            tblUserVariables->FieldByName(MMEdOrder)->AsInteger() != I) {
            tblUserVariables->Edit();
            tblUserVariables->FieldByName(MMEdOrder)->SetAsInteger(I);
            tblUserVariables->Post();
        }
}

void TfrmMailMergeEditor::MoveUserVariable(bool Up) {
    if (!tblUserVariables->Active() || tblUserVariables->IsEmpty())
        return;
    // Read before UserVariableKeys moves the cursor away from the selected row.
    const QString ID = tblUserVariables->FieldByName(MMEdVarID)->AsString();
    QStringList Keys = UserVariableKeys();
    // Swaps the row with its neighbour: in A, B, C, moving B up takes From 1 and To 0 and gives B,
    // A, C. The first row moving up and the last moving down end in the range check without a
    // change.
    const int From = int(Keys.indexOf(ID));
    const int To = Up ? From - 1 : From + 1;
    if (From < 0 || To < 0 || To >= Keys.size())
        return;
    Keys.swapItemsAt(From, To);
    ReorderUserVariables(Keys, ID);
}

void TfrmMailMergeEditor::DropUserVariables(const QStringList &Moved, const QString &Before) {
    if (ReadOnly() || Moved.isEmpty() || !tblUserVariables->Active())
        return;
    const QString Focused = tblUserVariables->FieldByName(MMEdVarID)->AsString();
    QStringList Keys = UserVariableKeys();
    // The moved keys are taken out before the target is looked up, so its index already fits the
    // shortened list. Moving A and C before D in A, B, C, D leaves B, D with D at 1, and the
    // result is B, A, C, D.
    for (const QString &Key : Moved)
        Keys.removeAll(Key);
    // Is -1 when the target is one of the moved rows, because that key has just been removed; the
    // drop then changes nothing.
    qsizetype At = Before.isEmpty() ? Keys.size() : Keys.indexOf(Before);
    if (At < 0)
        return;
    // Advancing the position with each insertion keeps the dropped rows in the order in which they
    // were passed.
    for (const QString &Key : Moved)
        Keys.insert(At++, Key);
    ReorderUserVariables(Keys, Focused);
}

// Renumbering leaves the cursor on whichever row it located last, so the focused row is sought
// again before the buttons are worked out.
void TfrmMailMergeEditor::ReorderUserVariables(const QStringList &Keys, const QString &Focus) {
    RenumberUserVariables(Keys);
    tblUserVariables->Locate(MMEdVarID, Variant(Focus));
    SetModified(true);
    MMEdVariablesChanged(*this);
}

// Returns the ID of the variable with that name, ignoring case, and adds a row when there is none.
// An existing variable keeps its stored default value. A null argument gives an empty string.
QString TfrmMailMergeEditor::AddToUserVariables(TZOLTMailMergeUserVariable *UserVariable) {
    if (!UserVariable)
        return QString();
    const TBookmark Here = tblUserVariables->GetBookmark();
    QString Found;
    for (tblUserVariables->First(); !tblUserVariables->Eof(); tblUserVariables->Next())
        if (tblUserVariables->FieldByName(MMEdVarName)
                ->AsString()
                .compare(UserVariable->UserVariableName, Qt::CaseInsensitive) == 0)
            Found = tblUserVariables->FieldByName(MMEdVarID)->AsString();
    if (Found.isEmpty()) {
        Found = ZOLTEditorNewStringID();
        tblUserVariables->Append();
        tblUserVariables->FieldByName(MMEdVarID)->SetAsString(Found);
        tblUserVariables->FieldByName(MMEdKey)->SetValue(tblMain->FieldByName(MMEdKey)->Value());
        tblUserVariables->FieldByName(MMEdVarName)->SetAsString(UserVariable->UserVariableName);
        tblUserVariables->FieldByName(MMEdVarDefault)
            ->SetAsString(UserVariable->UserVariableDefaultValue);
        // -1 sorts the new row ahead of those numbered from 0. It gets its final place at the next
        // RenumberUserVariables, which is not called here.
        tblUserVariables->FieldByName(MMEdOrder)->SetAsInteger(-1);
        tblUserVariables->FieldByName(MMEdUnique)->SetAsInteger(FNextUniqueID);
        tblUserVariables->Post();
        const int Next = FNextUniqueID - 1;
        SetModified(true);
        RebuildUserItems();
        FNextUniqueID = std::min(FNextUniqueID, Next);
        UpdateUserVariableButtons();
    }
    if (!Here.isEmpty())
        tblUserVariables->GotoBookmark(Here);
    return Found;
}

// The returned object belongs to the editor and is replaced by the next successful call, so
// callers must not delete it or hold on to it. An unknown ID gives nullptr. The current row is
// restored in both cases.
TZOLTMailMergeUserVariable *
TfrmMailMergeEditor::GetUserVariableInfo(const QString &UserVariableID) {
    const TBookmark Here = tblUserVariables->GetBookmark();
    TZOLTMailMergeUserVariable *Result = nullptr;
    if (tblUserVariables->Active() &&
        tblUserVariables->Locate(MMEdVarID, Variant(UserVariableID))) {
        FUserVariableInfo = std::make_unique<TZOLTMailMergeUserVariable>();
        FUserVariableInfo->UserVariableID = UserVariableID;
        FUserVariableInfo->UserVariableName =
            tblUserVariables->FieldByName(MMEdVarName)->AsString();
        FUserVariableInfo->UserVariableDefaultValue =
            tblUserVariables->FieldByName(MMEdVarDefault)->AsString();
        Result = FUserVariableInfo.get();
    }
    if (!Here.isEmpty())
        tblUserVariables->GotoBookmark(Here);
    return Result;
}

// The document editor, not this window, knows what a custom option does, so the call is passed on
// to its own callback interface.
bool TfrmMailMergeEditor::ParamCollCustomItemExecute(TZOLTParamCollItem *Item) {
    IZOLTObjectEditorPlugInIntf *Editor = fraObject->CurrentEditor();
    if (!Editor)
        throw Exception(QStringLiteral("CurrEditor is not defined"));
    TInterfacePtr<IZOLTParamCollectionCallbackIntf> Callback;
    if (!Supports(Editor, Callback))
        throw Exception(QStringLiteral("Object does not support param coll callback"));
    return Callback->ParamCollCustomItemExecute(Item);
}

// Whichever item changed, the whole collection is written to one string and handed to the
// document, which keeps the options from then on.
void TfrmMailMergeEditor::ParamCollModified(TZOLTParamCollItem *) {
    SetModified(true);
    MailMergeSupport()->SetOptions(FOptions->BuildString());
}

void TfrmMailMergeEditor::GetHeader(TObject *, int, int, QString &, QString &, QString &) {}
void TfrmMailMergeEditor::GetFooter(TObject *, int, int, QString &, QString &, QString &) {}

void TfrmMailMergeEditor::OnModified(TObject *) {
    SetModified(true);
}

// The base check runs first and ends the check when it fails. A document that is missing counts
// the same as an empty one, and the message is shown at the object frame.
bool TfrmMailMergeEditor::CheckValidity() {
    if (!TfrmKelvaRecordKindEditor::CheckValidity())
        return false;
    IZOLTObjectEditorPlugInIntf *Editor = fraObject->CurrentEditor();
    if (!Editor || Editor->IsEmpty()) {
        IssueAtControl(fraObject, MMEdText("Problem"),
                       MMEdText("The data for this mail merge cannot be blank."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Calls TfrmKelvaEditorDA directly, so an override in TfrmKelvaRecordKindEditor would not run;
// posting and applying happen here instead.
void TfrmMailMergeEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // The document first: a row never names an object that was not stored.
    fraObject->Save();
    // Values still being typed belong to the row only after Post, so both tables are posted before
    // their changes go out together in one ApplyUpdates call.
    if (tblMain->State() != TDataSetState::dsBrowse)
        tblMain->Post();
    if (tblUserVariables->State() != TDataSetState::dsBrowse)
        tblUserVariables->Post();
    rdaMain->ApplyUpdates({tblMain, tblUserVariables});
}

bool AddMailMergeMDI(int MMTypeID, int ObjTypeID, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeEditor>(&Application());
    return Editor->Add(MMTypeID, ObjTypeID, ParentForm);
}

// The result is fixed at true, so it says nothing about whether a window was opened or an existing
// one shown.
bool EditMailMergeMDI(const QString &MailMergeID, QWidget *ParentForm) {
    EditorClassOf<TfrmMailMergeEditor>().NewOrShowExisting(MailMergeID, ParentForm);
    return true;
}

namespace {
// A static object, so its constructor ties the editor class to the data ID while the library
// loads, without any call from elsewhere.
const TZOLTEditorRegistrar MailMergeEditorRegistrar(MailMergeDataIncludeShared::DataID(),
                                                    EditorClassOf<TfrmMailMergeEditor>());
} // namespace
