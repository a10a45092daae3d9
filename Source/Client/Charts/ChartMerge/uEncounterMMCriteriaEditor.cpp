/*
 * Edits and lists named criteria that say which template brokers an encounter mail merge includes
 * or excludes. One record kind describes the main table for both windows; the editor adds a detail
 * table of brokers that carry the criteria's key, and sends both tables together when saving.
 * Chosen brokers arrive through a small receiver object, which may outlive the editor. The manager
 * asks the server for the default criteria and marks it in the rows after a search. Saving,
 * deleting and choosing a default each send an application message with the ID concerned.
 */
#include "uEncounterMMCriteriaEditor.h"
#include "uEncounterMMCriteriaInclude.h"

#include "uChartsSvcClients.h"
#include "uTemplateBrokerManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCharts_Intf.h"
#include "uZOLTLib.h"
#include "ZOLT.DB.Lib.h"

#include "KelDBIDComboBox.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmEncounterMMCriteriaEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmEncounterMMCriteriaManager, TfrmKelvaRecordKindManager)

namespace {

QString EmText(const char *Source) {
    return QCoreApplication::translate("uEncounterMMCriteriaEditor", Source);
}

const QString EmDataID = QStringLiteral("ENCMMSELECTCRITERIA");
const QString EmKeyField = QStringLiteral("ENCMMCRITERIAID");

// The message carries the address of a local object, so the pointer is good just until this
// function returns. A receiver that needs the ID later must copy it.
void EmSend(int Msg, const QString &ID) {
    TGUIDNotifier Notifier;
    Notifier.ID = ID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}

// Anything but Yes counts as a refusal.
bool EmConfirm(const char *Caption, const char *Text) {
    return KelMsgBox(EmText(Caption), EmText(Caption), EmText(Text), QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     false) == TZOLTMessageBoxResult::frYes;
}

} // namespace

// Built once, at the first call, and shared by the editor and the manager, so a change to a field
// here reaches both windows.
const TKelvaRecordKind &EncounterMMCriteriaRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        const QString Name = QStringLiteral("ENCMMCRITERIANAME");
        TKelvaRecordKind K;
        K.DataID = EmDataID;
        K.DisplayName = EmText("Encounter Mail Merge Selection Criteria");
        K.ServiceName = QStringLiteral("MailMergeChartsSvc");
        K.KeyField = EmKeyField;
        K.EditorCaption = EmText("Encounter Mail Merge Selection Criteria Editor");
        K.EditorTable = QStringLiteral("EncMMCriteriaEditor");
        K.DatabaseTable = QStringLiteral("CHENCMMCRITERIA");
        TKelvaRecordKindField DefaultType{QStringLiteral("DEFAULTTYPE"), F::ftString, 1,
                                          EmText("Default action for including template items")};
        // The list is filled when a control asks for it, not while the kind is being built.
        DefaultType.Choices = [](TStrings &Codes, TStrings &Captions) {
            EncounterMMCriteriaConsts()->DefaultTypes->FillList(Codes, Captions);
        };
        // The key and USERID have no caption because the user does not edit them; NewRecord fills
        // USERID.
        K.EditorFields = {{EmKeyField, F::ftString, 32, {}},
                          {QStringLiteral("USERID"), F::ftInteger, 0, {}},
                          {Name, F::ftString, 30, EmText("Criteria Name")},
                          DefaultType};
        K.Rules = {TKelvaRecordKindRule::Required(
            Name, EmText("The criteria name cannot be blank.  Please enter a value for it."))};
        K.ManagerCaption = EmText("Encounter Mail Merge Selection Criteria Manager");
        K.ManagerTable = QStringLiteral("EncMMCriteriaManager");
        // ISDEFAULT is five characters wide to hold "False", the longer of the two texts that
        // GetResults writes into it.
        K.ManagerFields = {
            {EmKeyField, F::ftString, 32, {}},
            {Name, F::ftString, 30, EmText("Criteria Name")},
            {QStringLiteral("ISDEFAULT"), F::ftString, 5, EmText("Default"), false, true},
            {QStringLiteral("USERID"), F::ftInteger, 0, {}},
            {QStringLiteral("DEFAULTTYPE"), F::ftString, 1, {}}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// The broker manager hands over each chosen broker standing on its row.
class TfrmEncounterMMCriteriaEditor::TSelectReceiver : public TZOLTInterfacedObject,
                                                       public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    explicit TSelectReceiver(TfrmEncounterMMCriteriaEditor *Editor)
        : FEditor(Editor) {}

    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &) override {
        // The editor may be closed while the broker manager still holds this receiver; the
        // QPointer is null then and the choice is dropped.
        if (!FEditor)
            return;
        // The ID comes as an argument but the name is read from the manager's current row, so that
        // row must be the chosen broker's. If the name cannot be read it stays empty and the
        // broker is still added.
        QString Name;
        if (auto *Manager = qobject_cast<TfrmTemplateBrokerManager *>(SearchForm))
            if (TDataSet *Data = Manager->DataSource ? Manager->DataSource->DataSet() : nullptr;
                Data && Data->Active())
                if (TField *Field = Data->FindField(QStringLiteral("TEMPLATEBROKERNAME")))
                    Name = Field->AsString();
        // The result is ignored: a broker that is already listed is passed over without a message.
        FEditor->AddBroker(ID.AsString(), Name);
        // Done marks the end of a selection, so the return to the first row happens once and not
        // for each broker.
        if (Done) {
            FEditor->UpdateItemsInfo();
            if (FEditor->tblDetails->Active())
                FEditor->tblDetails->First();
        }
    }

private:
    // Does not own the editor and turns null by itself when the editor is destroyed.
    QPointer<TfrmEncounterMMCriteriaEditor> FEditor;
};

TfrmEncounterMMCriteriaEditor::TfrmEncounterMMCriteriaEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, EncounterMMCriteriaRecordKind(), false) {
    resize(520, 420);
    // The editor holds its own reference, so the receiver lives at least as long as the editor and
    // AddItems can lend it out by bare pointer.
    FReceiver = TInterfacePtr<IZOLTSearchSelectResult>(NewInterfaced<TSelectReceiver>(this));
    const TKelvaRecordKind &Kind = EncounterMMCriteriaRecordKind();
    AddLabelledEdit(*Kind.FindEditorField(QStringLiteral("ENCMMCRITERIANAME")), this, 110, 12, 280,
                    100);

    tblDetails = new TDAMemDataTable(this);
    tblDetails->SetName(QStringLiteral("tblDetails"));
    // The same adapter as the main table's, so that SaveChanges can send both in one call.
    tblDetails->SetRemoteDataAdapter(rdaMain);
    tblDetails->SetLogicalName(QStringLiteral("EncMMCriteriaDetails"));
    // Marks the column as the key, by which an update or a delete finds its row.
    tblDetails->FieldDefs()
        .Add(QStringLiteral("ENCMMCRITERIADETAILID"), TFieldType::ftString, 32)
        .ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    tblDetails->FieldDefs().Add(EmKeyField, TFieldType::ftString, 32);
    tblDetails->FieldDefs().Add(QStringLiteral("TEMPLATEBROKERID"), TFieldType::ftString, 32);
    tblDetails->FieldDefs().Add(QStringLiteral("TEMPLATEBROKERNAME"), TFieldType::ftString, 30);
    tblDetails->FieldDefs().Add(QStringLiteral("CRITERIAACTION"), TFieldType::ftString, 1);
    // Limits the details to one criteria record; OpenDatasets sets the value before opening the
    // table.
    tblDetails->Params().Add(EmKeyField);
    tblDetails->AfterOpen = [this](TDataSet *) { UpdateItemsInfo(); };
    tblDetails->AfterPost = [this](TDataSet *) { UpdateItemsInfo(); };
    // Both ways of removing end here, so neither has to set the modified flag itself. AddBroker
    // sets it on its own, since AfterPost does not.
    tblDetails->AfterDelete = [this](TDataSet *) {
        SetModified(true);
        UpdateItemsInfo();
    };
    dsrDetails = new TDataSource(this);
    dsrDetails->SetName(QStringLiteral("dsrDetails"));
    dsrDetails->SetDataSet(tblDetails);

    actAddItems = new QAction(EmText("Add Items..."), this);
    // A tool button leaves an ellipsis off unless told.
    actAddItems->setIconText(actAddItems->text());
    actAddItems->setObjectName(QStringLiteral("actAddItems"));
    actRemove = new QAction(EmText("Remove"), this);
    actRemove->setObjectName(QStringLiteral("actRemove"));
    actRemoveAll = new QAction(EmText("Remove All"), this);
    actRemoveAll->setObjectName(QStringLiteral("actRemoveAll"));
    connect(actAddItems, &QAction::triggered, this, [this] { Guarded([&] { AddItems(); }); });
    connect(actRemove, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (actRemove->isEnabled())
                RemoveItem();
        });
    });
    connect(actRemoveAll, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (actRemoveAll->isEnabled())
                RemoveAllItems();
        });
    });
    barDetails = new QToolBar(this);
    barDetails->setObjectName(QStringLiteral("barDetails"));
    barDetails->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The toolbar and the popup menu share these action objects, so enabling or disabling one in
    // UpdateItemsInfo covers both places.
    for (QAction *Action : {actAddItems, actRemove, actRemoveAll})
        barDetails->addAction(Action);
    barDetails->setGeometry(12, 44, 490, 26);

    grdDetails = new TdxDBGrid(this);
    grdDetails->SetName(QStringLiteral("grdDetails"));
    grdDetails->SetParent(this);
    grdDetails->SetBounds(12, 72, 490, 250);
    grdDetails->SetDataSource(dsrDetails);
    TDBGridColumn *Broker = grdDetails->CreateColumn(QStringLiteral("TEMPLATEBROKERNAME"));
    Broker->SetCaption(EmText("Encounter Template Broker"));
    Broker->SetWidth(320);
    // The name is a copy of the broker's own, so it cannot be changed here. The action column next
    // to it stays editable for each row.
    Broker->SetReadOnly(true);
    TDBGridColumn *Action = grdDetails->CreateColumn(QStringLiteral("CRITERIAACTION"));
    Action->SetCaption(EmText("Action"));
    Action->SetWidth(140);
    Action->SetKind(TDBGridColumnKind::gckImage);
    // Pairs each stored code with its name, so the grid shows the name while the field keeps the
    // code.
    std::vector<TDBGridImageItem> Actions;
    for (const auto *Item : {EncounterMMCriteriaConsts()->CriteriaActions->Include,
                             EncounterMMCriteriaConsts()->CriteriaActions->Exclude})
        Actions.push_back({Variant(Item->ID()), -1, Item->Name()});
    Action->SetImageItems(std::move(Actions));
    popDetails = new QMenu(this);
    for (QAction *Item : {actAddItems, actRemove, actRemoveAll})
        popDetails->addAction(Item);
    grdDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt gives this position in the viewport's coordinates for a scrolling widget, so it must be
    // mapped from the viewport and not from the grid.
    connect(grdDetails, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] { popDetails->popup(grdDetails->viewport()->mapToGlobal(At)); });
    });
    lblNoDetails = new QLabel(EmText("No template brokers have been selected."), this);
    lblNoDetails->setObjectName(QStringLiteral("lblNoDetails"));
    lblNoDetails->setGeometry(24, 120, 466, 20);
    cboDefaultType =
        AddLabelledChoice(*Kind.FindEditorField(QStringLiteral("DEFAULTTYPE")), this, 334);
    cboDefaultType->setGeometry(230, 334, 200, 21);
    // Needs the actions and the label created above. The details are still closed, so the window
    // starts with the label shown and both remove actions disabled.
    UpdateItemsInfo();
}

TfrmEncounterMMCriteriaEditor::~TfrmEncounterMMCriteriaEditor() {
    // The table is destroyed with the window's children, after this class's own part is gone. The
    // handler captures the editor and calls its methods, so it is cut off first.
    tblDetails->AfterDelete = nullptr;
}

void TfrmEncounterMMCriteriaEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                           const QString &PKValue, bool Verify,
                                           QWidget *AParentForm) {
    DeleteRecord(Self, EncounterMMCriteriaRecordKind().DataName(false), PKValue, Verify,
                 AParentForm);
}

void TfrmEncounterMMCriteriaEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                             const QString &PKValue) {
    // Without a key there is no server call and no message.
    if (PKValue.isEmpty())
        return;
    TMailMergeChartsSvcClient Client;
    Client.Svc()->DeleteEncounterMailMergeCriteria(PKValue);
    // Sent after the server call, so a call that raises announces nothing. A delete uses the same
    // message as a change.
    EmSend(EncounterMMCriteriaMessages::Changed, PKValue);
}

void TfrmEncounterMMCriteriaEditor::NewRecord() {
    // Must come first, as it provides the new row whose fields are filled below.
    TfrmKelvaRecordKindEditor::NewRecord();
    TZOLTGlobals *Globals = ZOLTGlobals();
    // Without a login the owner is stored as -1.
    tblMain->FieldByName(QStringLiteral("USERID"))
        ->SetAsInteger(Globals && Globals->Login ? Globals->Login->UserID : -1);
    tblMain->FieldByName(QStringLiteral("DEFAULTTYPE"))
        ->SetAsString(EncounterMMCriteriaConsts()->DefaultTypes->IncludeAll->ID());
    // Remembered for SaveChanges, which uses it to choose between the Added and the Changed
    // message.
    FWasNew = true;
}

void TfrmEncounterMMCriteriaEditor::OpenDatasets() {
    // The main table must be open first, because its key selects the details.
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // The parameter takes effect on opening, so a table left open would keep the details of the
    // former record.
    tblDetails->Close();
    tblDetails->Params().FindParam(EmKeyField)->SetValue(tblMain->FieldByName(EmKeyField)->Value());
    tblDetails->Open();
}

void TfrmEncounterMMCriteriaEditor::SaveChanges() {
    // Not the record kind's save, which sends the preset alone.
    TfrmKelvaEditorDA::SaveChanges();
    // A row still being edited is not yet among the changes to send, so both tables are posted
    // before the update.
    if (tblMain->Editing())
        tblMain->Post();
    if (tblDetails->Editing())
        tblDetails->Post();
    // The criteria row is named before the details that refer to it.
    rdaMain->ApplyUpdates({tblMain, tblDetails});
    // Reached when the update has not raised, so the other windows hear of saved data alone.
    EmSend(FWasNew ? EncounterMMCriteriaMessages::Added : EncounterMMCriteriaMessages::Changed,
           PKValue());
    // A second save in the same window must be announced as a change and not as another new
    // record.
    FWasNew = false;
}

void TfrmEncounterMMCriteriaEditor::AddItems() {
    uTemplateBrokerManager::MultiSelectTemplateBrokers(this, FReceiver.get());
}

// Returns true when a row was added and false when the broker was already in the list, judged by
// its ID and not by its name.
bool TfrmEncounterMMCriteriaEditor::AddBroker(const QString &BrokerID, const QString &BrokerName) {
    if (!tblDetails->Active())
        tblDetails->Open();
    if (tblDetails->Locate(QStringLiteral("TEMPLATEBROKERID"), Variant(BrokerID)))
        return false;
    tblDetails->Append();
    // The key is made here, so the row can be told from the others before the server has seen it.
    tblDetails->FieldByName(QStringLiteral("ENCMMCRITERIADETAILID"))
        ->SetAsString(ZOLTLib::CreateGUIDAsString(true));
    // Ties the detail to its criteria; OpenDatasets selects by this same key.
    tblDetails->FieldByName(EmKeyField)->SetAsString(tblMain->FieldByName(EmKeyField)->AsString());
    tblDetails->FieldByName(QStringLiteral("TEMPLATEBROKERID"))->SetAsString(BrokerID);
    // The field holds 30 characters, so a longer name is cut to fit.
    tblDetails->FieldByName(QStringLiteral("TEMPLATEBROKERNAME"))->SetAsString(BrokerName.left(30));
    // A new broker starts as included; the user can change the action in the grid.
    tblDetails->FieldByName(QStringLiteral("CRITERIAACTION"))
        ->SetAsString(EncounterMMCriteriaConsts()->CriteriaActions->Include->ID());
    // Posting fires AfterPost, which refreshes the label and the remove actions.
    tblDetails->Post();
    SetModified(true);
    return true;
}

// Removes the current row after a Yes. The row goes from the local table at once, and the server
// learns of it when SaveChanges applies the updates.
void TfrmEncounterMMCriteriaEditor::RemoveItem() {
    if (!tblDetails->Active() || tblDetails->IsEmpty())
        return;
    if (EmConfirm("Remove selection criteria",
                  "Are you sure you wish to remove this selection criteria?"))
        tblDetails->Delete();
}

void TfrmEncounterMMCriteriaEditor::RemoveAllItems() {
    if (!tblDetails->Active() || tblDetails->IsEmpty())
        return;
    if (!EmConfirm("Remove all selection criteria",
                   "Are you sure you wish to remove all selection criteria?"))
        return;
    // A delete leaves the table on a neighbouring row, so the loop needs no moves of its own.
    // AfterDelete runs for each row.
    while (!tblDetails->IsEmpty())
        tblDetails->Delete();
}

void TfrmEncounterMMCriteriaEditor::UpdateItemsInfo() {
    // A closed table counts as empty, which lets the constructor call this before any data is
    // open.
    const bool Empty = !tblDetails->Active() || tblDetails->IsEmpty();
    actRemove->setEnabled(!Empty);
    actRemoveAll->setEnabled(actRemove->isEnabled());
    lblNoDetails->setVisible(Empty);
}

// -- the manager

TfrmEncounterMMCriteriaManager::TfrmEncounterMMCriteriaManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, EncounterMMCriteriaRecordKind()) {
    actSetDefault = new QAction(EmText("Set Selected Criteria as Default"), this);
    actSetDefault->setObjectName(QStringLiteral("actSetDefault"));
    connect(actSetDefault, &QAction::triggered, this,
            [this] { Guarded([&] { SetSelectedAsDefault(); }); });
    barManage->addAction(actSetDefault);
    // The column is looked up by field name, and the step is skipped if the grid has none. The two
    // texts must match what GetResults writes.
    if (TDBGridColumn *Default = grdSearch->ColumnByFieldName(QStringLiteral("ISDEFAULT"))) {
        Default->SetKind(TDBGridColumnKind::gckCheck);
        Default->SetValueChecked(QStringLiteral("True"));
        Default->SetValueUnchecked(QStringLiteral("False"));
    }
}

TfrmEncounterMMCriteriaManager::~TfrmEncounterMMCriteriaManager() = default;

void TfrmEncounterMMCriteriaManager::GetResults(bool ShowAll) {
    {
        // The default is fetched before the search, so a call that raises leaves the former rows
        // in place. The block releases the client before the search begins.
        TMailMergeChartsSvcClient Client;
        FDefaultID = Client.Svc()->GetDefaultEncounterMailMergeCriteriaID();
    }
    TfrmKelvaRecordKindManager::GetResults(ShowAll);
    if (!dtSearch->Active())
        return;
    // The default is the server's, told per row; the rows stay as read.
    const TBookmark Position = dtSearch->GetBookmark();
    // Keeps the grid from following the loop through every row.
    dtSearch->DisableControls();
    // The marks are for display, so they must not be recorded as changes to send back.
    dtSearch->SetLogChanges(false);
    // The server sends the column read-only: it is this window's to fill.
    dtSearch->FieldByName(QStringLiteral("ISDEFAULT"))->SetReadOnly(false);
    // Every row is written, not just the default, so no row is left without a value. With default
    // "B" the rows A, B and C get False, True and False.
    for (dtSearch->First(); !dtSearch->Eof(); dtSearch->Next()) {
        dtSearch->Edit();
        dtSearch->FieldByName(QStringLiteral("ISDEFAULT"))
            ->SetAsString(dtSearch->FieldByName(EmKeyField)->AsString() == FDefaultID
                              ? QStringLiteral("True")
                              : QStringLiteral("False"));
        dtSearch->Post();
    }
    dtSearch->SetLogChanges(true);
    // The position is restored before the controls are enabled, so the grid shows the final row
    // straight away. An empty bookmark means there was no position to return to.
    if (!Position.isEmpty())
        dtSearch->GotoBookmark(Position);
    else
        dtSearch->First();
    dtSearch->EnableControls();
}

void TfrmEncounterMMCriteriaManager::SetSelectedAsDefault() {
    const QString ID = PKValue();
    // With no row selected nothing is sent and the default stays as it is.
    if (ID.isEmpty())
        return;
    {
        TMailMergeChartsSvcClient Client;
        Client.Svc()->SetDefaultEncounterMailMergeCriteriaID(ID);
    }
    EmSend(EncounterMMCriteriaMessages::Changed, ID);
    // Searches again with the current criteria, because the marks in the rows are set in
    // GetResults and would otherwise show the former default.
    GetResults(false);
}

// -- registration

namespace {

// Both registrars run during static set-up and use EmDataID. Objects in one file are built in the
// order they are written, so EmDataID must stay above them.
const TZOLTEditorRegistrar EmEditorRegistrar(EmDataID,
                                             EditorClassOf<TfrmEncounterMMCriteriaEditor>());
const TZOLTManagerRegistrar EmManagerRegistrar(EmDataID,
                                               SearchExClassOf<TfrmEncounterMMCriteriaManager>());

class TEncounterMMCriteriaWrapper : public TZOLTInterfacedObject,
                                    public IZOLTPlugInItemIntf,
                                    public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    // Opens the manager as a window of its own and ignores the text it is passed.
    void Execute(const QString &) override {
        ManageSearchExMDI<TfrmEncounterMMCriteriaManager>(nullptr);
    }
};

} // namespace

void EncounterMMCriteria::Register() {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QString::fromLatin1(QuickNavItemID);
    Item->Title = EmText("Encounter Mail Merge Selection Criteria");
    // The item is moved into the call, so its fields must be set before. The wrapper is not made
    // until the factory runs.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TEncounterMMCriteriaWrapper>());
    });
    // Lets other code open the manager through a function, without knowing its class.
    SetEncounterMMCriteriaManagerOpener([](QWidget *ParentForm, bool) {
        TfrmZOLTForm::CreateMDI<TfrmEncounterMMCriteriaManager>(&Application())
            ->MiniManage(ParentForm);
    });
}

// Undoes both halves of Register. The item is found by its type and index, so these must be the
// same pair that Register used.
void EncounterMMCriteria::Unregister() {
    SetEncounterMMCriteriaManagerOpener({});
    ZOLTLibPlugIn()->RemovePlugInItem(QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav),
                                      QString::fromLatin1(QuickNavItemID));
}
