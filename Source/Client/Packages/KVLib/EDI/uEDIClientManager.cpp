/*
 * Provides the screens for EDI clients: a list with a connected column, an editor for one client
 * and its profiles, and an administration panel that embeds the list. One record-kind description
 * supplies the fields, captions and rules of both list and editor. Connection events from the
 * server enter through the event handler, travel as messages over the application's bus and end in
 * the manager, which updates the row in place. Static registrars at the end tie the editor and the
 * manager to one data ID and add the panel as a plug-in item.
 */
#include "uEDIClientManager.h"

#include "uEDIProfileManager.h"
#include "uEDIProfileTypes.h"
#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uKelvaAddressBook.h"
#include "uRichViewEditSubform.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "Log/CodeSite.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TEDIClientAdminSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TfrmEDIClientManager, TfrmKelvaRecordKindManager)
KV_DEFINE_CLASS(TfrmEDIClientsAdmin, TfrmZOLTConfigurePanel)
KV_DEFINE_CLASS(TfrmEDIClientEditor, TfrmKelvaRecordKindEditor)

namespace {

QString CliMgrTr(const char *Source) {
    return QCoreApplication::translate("uEDIClientManager", Source);
}

const QString CliDataID = QStringLiteral("Configure - EDI Clients");
const QString CliKey = QStringLiteral("EDICLIENTID");
const QString CliComments = QStringLiteral("EDICLIENTCOMMENTS");
const QString CliProfileKey = QStringLiteral("EDIPROFILEID");
constexpr int CliHelpContext = 1395;
constexpr int CliDefaultInterval = 600;

// Takes ownership of Msg. Without globals or a receiver list the unique_ptr deletes it; otherwise
// release hands it over to SendMessage.
void CliSendOnBus(TZOLTMessage *Msg) {
    std::unique_ptr<TZOLTMessage> Owned(Msg);
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(nullptr, Owned.release(), true);
}

} // namespace

const TKelvaRecordKind &EDIClientRecordKind() {
    // Built once, on the first call. It reads the string constants above, and the registrars at
    // the end call it during static initialisation, so those constants must stay defined before
    // the registrars.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = CliDataID;
        // As the framework's list of data IDs names it.
        K.DisplayName = QStringLiteral("EDI Client");
        K.ServiceName = QStringLiteral("EDIClientAdminSvc");
        K.KeyField = CliKey;
        K.EditorCaption = QStringLiteral("EDI Client Editor");
        K.EditorTable = QStringLiteral("EDIClientEditorMain");
        K.EditorFields = {
            {CliKey, F::ftString, 32},
            {QStringLiteral("EDICLIENTNAME"), F::ftString, 50, QStringLiteral("EDI Client Name")},
            {CliComments, F::ftMemo},
            {QStringLiteral("EDICLIENTINACTIVE"), F::ftString, 1},
            {QStringLiteral("HASCOMMENTS"), F::ftString, 1},
            {QStringLiteral("EDICLIENTUNITID"), F::ftString, 32, QStringLiteral("Unit ID")}};
        K.Rules = {TKelvaRecordKindRule::Required(QStringLiteral("EDICLIENTNAME"),
                                                  QStringLiteral("Enter the EDI client's name."))};
        K.ManagerCaption = QStringLiteral("EDI Client Manager");
        K.ManagerTable = QStringLiteral("EDIClientsManager");
        // The connected state belongs to the list only. The editor's table has no such field, so
        // saving a client cannot write it.
        K.ManagerFields = {
            {CliKey, F::ftString, 32},
            {QStringLiteral("EDICLIENTNAME"), F::ftString, 50, QStringLiteral("EDI Client Name")},
            {QStringLiteral("EDICLIENTUNITID"), F::ftString, 32, QStringLiteral("Unit ID")},
            {QStringLiteral("EDICLIENTINACTIVE"), F::ftString, 1, QStringLiteral("Inactive"), false,
             true},
            {QStringLiteral("EDICLIENTCONNECTED"), F::ftBoolean, 0, QStringLiteral("Connected")}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

const TEDIClientAdminConstsRecord &TEDIClientAdminConsts() {
    static const TEDIClientAdminConstsRecord Consts{
        {QStringLiteral("{272C7F3E-A2F4-42ED-A2D6-9A59EF798EAC}"),
         QStringLiteral("{BF8B91BE-750D-4BFE-BAC8-6056D3B4EEF7}")}};
    return Consts;
}

TEDIClientAdminMessage::TEDIClientAdminMessage(const QString &TypeID, const QString &AEDIClientID)
    : TZOLTMessage(TypeID)
    , EDIClientID(AEDIClientID) {}

TEDIClientAdminMessage::~TEDIClientAdminMessage() = default;

TEDIClientAdminMessageConnected::TEDIClientAdminMessageConnected(const QString &AEDIClientID)
    : TEDIClientAdminMessage(TEDIClientAdminConsts().Messages.Connected, AEDIClientID) {}

TEDIClientAdminMessageDisconnected::TEDIClientAdminMessageDisconnected(const QString &AEDIClientID)
    : TEDIClientAdminMessage(TEDIClientAdminConsts().Messages.Disconnected, AEDIClientID) {}

TEDIClientAdminSvcClient::TEDIClientAdminSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("EDIClientAdminSvc")) {}

TEDIClientAdminSvcClient::~TEDIClientAdminSvcClient() = default;

// -- events

TEDIClientAdminEventHandler::~TEDIClientAdminEventHandler() = default;

// The ID is appended, so whatever the caller has already collected in the list stays.
void TEDIClientAdminEventHandler::NeedEventIDs(QStringList &List) {
    List << QLatin1String(EventID);
}

void TEDIClientAdminEventHandler::EDIClientConnected(const QString &aEDIClientID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("EDIClientConnected"));
    // The handler knows no form. It only wraps the client's ID in a message, and a manager that
    // receives it picks it up in HandMessageEx.
    CliSendOnBus(new TEDIClientAdminMessageConnected(aEDIClientID));
}

void TEDIClientAdminEventHandler::EDIClientDisconnected(const QString &aEDIClientID) {
    const auto Trace = CodeSite().TraceMethod(QStringLiteral("EDIClientDisconnected"));
    CliSendOnBus(new TEDIClientAdminMessageDisconnected(aEDIClientID));
}

// -- the manager

TfrmEDIClientManager::TfrmEDIClientManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, EDIClientRecordKind()) {
    SetCaption(EDIClientRecordKind().ManagerCaption);
    SetHelpContext(CliHelpContext);
    // BuildWhere uses no criteria, so the panel for them would have no effect and is hidden.
    if (pnlCriteria)
        pnlCriteria->setVisible(false);
    if (itmRefresh)
        itmRefresh->setVisible(true);
    if (auto *Column = grdSearch->ColumnByFieldName(QStringLiteral("EDICLIENTNAME")))
        Column->SetSortOrder(TDBGridSortOrder::gsoAscending);
    if (auto *Column = grdSearch->ColumnByFieldName(QStringLiteral("EDICLIENTCONNECTED")))
        Column->SetKind(TDBGridColumnKind::gckCheck);

    auto *Pane = new QWidget(boxResults);
    Pane->setObjectName(QStringLiteral("pnlStatus"));
    auto *PaneLayout = new QVBoxLayout(Pane);
    PaneLayout->setContentsMargins(0, 0, 0, 0);
    auto *Buttons = new QHBoxLayout;
    btnRefreshStatus = new QPushButton(CliMgrTr("Refresh Status"), Pane);
    btnRefreshStatus->setObjectName(QStringLiteral("btnRefreshStatus"));
    btnFireAll = new QPushButton(CliMgrTr("Fire All Profiles Now"), Pane);
    btnFireAll->setObjectName(QStringLiteral("btnFireAll"));
    Buttons->addWidget(btnRefreshStatus);
    Buttons->addWidget(btnFireAll);
    Buttons->addStretch();
    memStatus = new QPlainTextEdit(Pane);
    memStatus->setObjectName(QStringLiteral("memStatus"));
    memStatus->setReadOnly(true);
    memStatus->setLineWrapMode(QPlainTextEdit::NoWrap);
    memStatus->setMaximumHeight(140);
    PaneLayout->addLayout(Buttons);
    PaneLayout->addWidget(memStatus);
    if (auto *Layout = qobject_cast<QVBoxLayout *>(boxResults->layout())) {
        // The status pane goes directly above the results footer: with the footer at index 2, the
        // pane takes 2 and the footer moves to 3. If the footer is not in this layout, indexOf
        // gives -1 and the pane is appended at the end.
        const int At = Layout->indexOf(sbrResultsFooter);
        Layout->insertWidget(At < 0 ? Layout->count() : At, Pane);
    }
    connect(btnRefreshStatus, &QPushButton::clicked, this,
            [this] { Guarded([&] { RefreshStatusClick(); }); });
    connect(btnFireAll, &QPushButton::clicked, this,
            [this] { Guarded([&] { FireAllProfilesClick(); }); });
}

TfrmEDIClientManager::~TfrmEDIClientManager() = default;

void TfrmEDIClientManager::FormCreate(TObject *Sender) {
    TfrmKelvaRecordKindManager::FormCreate(Sender);
    FSvcClient = std::make_unique<TEDIClientAdminSvcClient>();
    // A session without an event director (no server events) keeps the rows as loaded.
    if (ZOLTEventDirector())
        FEventHandler = TZOLTSingletonObject::Create<TEDIClientAdminEventHandler>();
}

void TfrmEDIClientManager::FormDestroy(TObject *Sender) {
    // The event handler and the service client are given up before the base tears down the form.
    // The handler exists only if there was an event director in FormCreate, hence the test.
    if (FEventHandler)
        FEventHandler->Free();
    FEventHandler = nullptr;
    FSvcClient.reset();
    TfrmKelvaRecordKindManager::FormDestroy(Sender);
}

void TfrmEDIClientManager::BuildWhere(bool, TZOLTDADynWhereExpList &ExpList,
                                      TDAWhereBuilder &WhereBuilder) {
    // Every client is listed.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmEDIClientManager::RefreshStatusClick() {
    const QString ID = PKValue();
    // Without a selected row the key is empty, and the memo keeps the text it last showed.
    if (ID.isEmpty() || !FSvcClient)
        return;
    memStatus->setPlainText(FSvcClient->Svc()->GetEDIClientStatus(ID));
}

void TfrmEDIClientManager::FireAllProfilesClick() {
    const QString ID = PKValue();
    if (ID.isEmpty() || !FSvcClient)
        return;
    // The call carries the selected client's ID, so "all" means the profiles of that client and
    // not those of every client in the list.
    FSvcClient->Svc()->FireAllClientsProfiles(ID);
}

void TfrmEDIClientManager::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmKelvaRecordKindManager::HandMessageEx(Sender, Msg);
    // Messages of other kinds reach this method too. The cast gives null for them, and they are
    // left to the base, which has already had its turn.
    auto *Message = dynamic_cast<TEDIClientAdminMessage *>(Msg);
    if (!Message)
        return;
    if (Message->IsType(TEDIClientAdminConsts().Messages.Connected))
        SetConnected(Message->EDIClientID, true);
    else if (Message->IsType(TEDIClientAdminConsts().Messages.Disconnected))
        SetConnected(Message->EDIClientID, false);
}

void TfrmEDIClientManager::SetConnected(const QString &ClientID, bool Connected) {
    // With no rows loaded there is nothing to mark, and no current row that a bookmark could bring
    // back.
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return;
    // The user's row stays where it is.
    dtSearch->DisableControls();
    const TBookmark At = dtSearch->GetBookmark();
    try {
        // Locate moves the current row, which is why the bookmark was taken first. A client that
        // is not in the loaded rows is simply passed over.
        if (dtSearch->Locate(CliKey, Variant(ClientID),
                             LocateOption(TLocateOption::loCaseInsensitive))) {
            TField *Field = dtSearch->FieldByName(QStringLiteral("EDICLIENTCONNECTED"));
            // The field may be read-only to the user, so the lock is lifted for this one write and
            // then put back as it was found, not just set to true.
            const bool ReadOnly = Field->ReadOnly();
            Field->SetReadOnly(false);
            dtSearch->Edit();
            Field->SetAsBoolean(Connected);
            dtSearch->Post();
            Field->SetReadOnly(ReadOnly);
        }
        dtSearch->GotoBookmark(At);
    } catch (...) {
        // Controls were disabled above and have to be enabled on both ways out; otherwise the grid
        // would stop following the data after an error.
        dtSearch->EnableControls();
        throw;
    }
    dtSearch->EnableControls();
}

// -- the administration panel

TfrmEDIClientsAdmin::TfrmEDIClientsAdmin(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(CliMgrTr("EDI Clients"));
    SetHelpContext(CliHelpContext);
}

TfrmEDIClientsAdmin::~TfrmEDIClientsAdmin() = default;

void TfrmEDIClientsAdmin::DoInit() {
    TfrmZOLTConfigurePanel::DoInit();
    // A repeated DoInit keeps the manager that is already embedded instead of making a second one.
    if (Manager)
        return;
    Manager = TfrmZOLTForm::Create<TfrmEDIClientManager>(this);
    ZOLTEmbedPanelForm(Manager, this);
    Manager->MiniManage(this);
}

void TfrmEDIClientsAdmin::FormDestroy(TObject *Sender) {
    // deleteLater leaves the actual deletion to the event loop, so a call still running inside the
    // manager can finish first.
    if (Manager)
        Manager->deleteLater();
    TfrmZOLTConfigurePanel::FormDestroy(Sender);
}

// -- the editor

TfrmEDIClientEditor::TfrmEDIClientEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, EDIClientRecordKind(), false) {
    SetHelpContext(CliHelpContext);
    resize(620, 460);
    // The name has to be one of the record kind's EditorFields, because the lookup's result is
    // dereferenced at once.
    const auto Field = [](const char *Name) {
        return *EDIClientRecordKind().FindEditorField(QLatin1String(Name));
    };
    AddLabelledEdit(Field("EDICLIENTNAME"), this, 120, 12, 300);
    AddLabelledEdit(Field("EDICLIENTUNITID"), this, 120, 38, 300);
    AddFlagCheck(QStringLiteral("EDICLIENTINACTIVE"),
                 CliMgrTr("This EDI Client is no longer active."))
        ->setGeometry(120, 64, 360, 20);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 92, 510, 350);
    tabProfiles = new QWidget(pgcMain);
    tabProfiles->setObjectName(QStringLiteral("tabProfiles"));
    pgcMain->addTab(tabProfiles, CliMgrTr("EDI Client Profiles"));
    tabComments = new QWidget(pgcMain);
    tabComments->setObjectName(QStringLiteral("tabComments"));
    pgcMain->addTab(tabComments, CliMgrTr("Comments"));
    // The caption is passed as a function, not as text, so the client's name is read when the
    // caption is needed and follows a renamed or newly loaded record.
    Comments = std::make_unique<TKelvaCommentsPage>(
        this, pgcMain, tabComments, tblMain, CliComments, QStringLiteral("HASCOMMENTS"),
        [this] { return CliMgrTr("EDI Client Comments: ") + ClientName(); });

    tblLinks = new TDAMemDataTable(this);
    tblLinks->SetName(QStringLiteral("tblLinks"));
    tblLinks->SetRemoteDataAdapter(rdaMain);
    tblLinks->SetLogicalName(QStringLiteral("EDIClientEditorProfileLinks"));
    using F = TFieldType;
    // Client and profile together form the key of a link row. The same profile may hang on many
    // clients, but only once on each, and ZOLTSearchSelectResult turns a repeat away.
    tblLinks->FieldDefs().Add(CliKey, F::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    tblLinks->FieldDefs().Add(CliProfileKey, F::ftString, 32).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    tblLinks->FieldDefs().Add(QStringLiteral("EDIPROFILEINTERVAL"), F::ftInteger);
    // Shown only: never sent as a change.
    for (const auto &[Shown, Size] :
         {std::pair{"EDIPROFILENAME", 30}, std::pair{"EDIPROFILETYPEID", 32}})
        tblLinks->FieldDefs().Add(QLatin1String(Shown), F::ftString, Size).ProviderFlags &=
            TProviderFlags(~(ProviderFlag(TProviderFlag::pfInUpdate) |
                             ProviderFlag(TProviderFlag::pfInWhere)));
    // The parameter only gets its place here; OpenDatasets fills in the client's key before each
    // opening.
    tblLinks->Params().Add(CliKey);
    dsrLinks = new TDataSource(this);
    dsrLinks->SetDataSet(tblLinks);
    // Moving between rows or changing one raises this event, so the actions and the empty-list
    // label keep up with the grid.
    dsrLinks->OnDataChange = [this](TObject *, TField *) { UpdateProfileActions(); };
    // A removed link counts as a change of the client. The flag is set here, so RemoveProfileClick
    // itself only has to delete.
    tblLinks->AfterDelete = [this](TDataSet *) {
        SetModified(true);
        UpdateProfileActions();
    };

    auto *ProfilesLayout = new QVBoxLayout(tabProfiles);
    barProfiles = new QToolBar(tabProfiles);
    actAddProfile = barProfiles->addAction(CliMgrTr("&Add"));
    actAddProfile->setObjectName(QStringLiteral("actAddProfile"));
    actRemoveProfile = barProfiles->addAction(CliMgrTr("&Remove"));
    actRemoveProfile->setObjectName(QStringLiteral("actRemoveProfile"));
    actEditProfile = barProfiles->addAction(CliMgrTr("Edit Profile"));
    actEditProfile->setObjectName(QStringLiteral("actEditProfile"));
    connect(actAddProfile, &QAction::triggered, this,
            [this] { Guarded([&] { AddProfileClick(); }); });
    connect(actRemoveProfile, &QAction::triggered, this,
            [this] { Guarded([&] { RemoveProfileClick(); }); });
    connect(actEditProfile, &QAction::triggered, this,
            [this] { Guarded([&] { EditProfileClick(); }); });
    grdProfiles = new TdxDBGrid(this);
    grdProfiles->SetName(QStringLiteral("grdProfiles"));
    grdProfiles->SetParent(tabProfiles);
    grdProfiles->SetDataSource(dsrLinks);
    grdProfiles->SetKeyFieldName(CliProfileKey);
    TDBGridColumn *NameColumn = grdProfiles->CreateColumn(QStringLiteral("EDIPROFILENAME"));
    NameColumn->SetCaption(CliMgrTr("EDI Profile Name"));
    NameColumn->SetReadOnly(true);
    NameColumn->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdProfiles->CreateColumn(QStringLiteral("EDIPROFILEINTERVAL"))
        ->SetCaption(CliMgrTr("Interval"));
    grdProfiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Toolbar and context menu share the same action objects, so enabling or disabling one in
    // UpdateProfileActions takes effect in both.
    grdProfiles->addActions({actAddProfile, actRemoveProfile, actEditProfile});
    lblNoProfiles = new QLabel(CliMgrTr("There are no EDI client profiles entered."), tabProfiles);
    lblNoProfiles->setObjectName(QStringLiteral("lblNoProfiles"));
    lblNoProfiles->setAlignment(Qt::AlignCenter);
    ProfilesLayout->addWidget(barProfiles);
    ProfilesLayout->addWidget(grdProfiles, 1);
    ProfilesLayout->addWidget(lblNoProfiles);

    // A null field means the record as a whole changed, for example after loading another client.
    // Otherwise the comments mark is refreshed only when the comments field itself changed, not
    // for each letter typed into the name.
    dsrMain->OnDataChange = [this](TObject *, TField *Changed) {
        if (!Changed || Changed->FieldName().compare(CliComments, Qt::CaseInsensitive) == 0)
            Comments->ShowImage();
    };
    Comments->VisitWhenShown();
    pgcMain->setCurrentIndex(0);
}

TfrmEDIClientEditor::~TfrmEDIClientEditor() = default;

void TfrmEDIClientEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, EDIClientRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmEDIClientEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // An empty key deletes nothing. The deletion goes straight to the service through a client
    // made for this one call, since no editor instance or open table is at hand here.
    if (PKValue.isEmpty())
        return;
    TEDIClientAdminSvcClient Client;
    Client.Svc()->DeleteEDIClient(PKValue);
}

QString TfrmEDIClientEditor::ClientName() const {
    // The comments caption may ask for the name while the table is closed; it then gets an empty
    // string instead of a failing field access.
    return tblMain->Active() ? tblMain->FieldByName(QStringLiteral("EDICLIENTNAME"))->AsString()
                             : QString();
}

void TfrmEDIClientEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // The flags are stored as text, and a new client starts out active and without comments. They
    // have to be set before ShowFlagChecks, which brings the check boxes into line with them.
    tblMain->FieldByName(QStringLiteral("EDICLIENTINACTIVE"))->SetAsString(QStringLiteral("F"));
    tblMain->FieldByName(QStringLiteral("HASCOMMENTS"))->SetAsString(QStringLiteral("F"));
    Comments->Free();
    pgcMain->setCurrentIndex(0);
    ShowFlagChecks();
    Comments->ShowImage();
}

void TfrmEDIClientEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // The base must have opened tblMain by now, because its key selects the links. They are closed
    // first so that reopening fetches the rows of this client and not those of the one shown
    // before.
    tblLinks->Close();
    tblLinks->Params().FindParam(CliKey)->SetValue(tblMain->FieldByName(CliKey)->Value());
    tblLinks->Open();
    Comments->ShowImage();
    UpdateProfileActions();
}

void TfrmEDIClientEditor::UpdateProfileActions() {
    const bool Rows = tblLinks->Active() && !tblLinks->IsEmpty();
    actAddProfile->setEnabled(!ReadOnly());
    actRemoveProfile->setEnabled(Rows && !ReadOnly());
    // Editing opens the profile itself and leaves this client alone, so it stays available in a
    // read-only editor. A writable client without links offers only Add and shows the label.
    actEditProfile->setEnabled(Rows);
    lblNoProfiles->setVisible(!Rows);
}

void TfrmEDIClientEditor::AddProfileClick() {
    if (ReadOnly())
        return;
    // The choice does not come back from this call: the search form reports a chosen profile to
    // ZOLTSearchSelectResult, which adds the link.
    MultiSelectEDIProfile(this, this);
}

void TfrmEDIClientEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                 TZOLTSearchCancel &) {
    const QString ProfileID = ID.AsString();
    if (ProfileID.isEmpty() || !tblLinks->Active())
        return;
    // A profile that is already linked is not added twice. The current row then simply moves to
    // the existing link, which keeps its interval.
    if (tblLinks->Locate(CliProfileKey, Variant(ProfileID),
                         LocateOption(TLocateOption::loCaseInsensitive)))
        return;
    TDataSet *Chosen = nullptr;
    // Name and type are read from the search form's current row. If the form is of another class,
    // or its data set is closed or empty, both stay blank and the link is still added.
    if (auto *Manager = dynamic_cast<TfrmZOLTSearchExBase *>(SearchForm))
        Chosen = Manager->DataSource ? Manager->DataSource->DataSet() : nullptr;
    const auto Chosen_ = [Chosen](const char *Name) {
        return Chosen && Chosen->Active() && !Chosen->IsEmpty()
                   ? Chosen->FieldByName(QLatin1String(Name))->AsString()
                   : QString();
    };
    tblLinks->Append();
    tblLinks->FieldByName(CliKey)->SetAsString(tblMain->FieldByName(CliKey)->AsString());
    tblLinks->FieldByName(CliProfileKey)->SetAsString(ProfileID);
    // A new link starts with an interval of 600.
    tblLinks->FieldByName(QStringLiteral("EDIPROFILEINTERVAL"))->SetAsInteger(CliDefaultInterval);
    // Shown only: the server never takes them.
    for (const char *Shown : {"EDIPROFILENAME", "EDIPROFILETYPEID"}) {
        TField *Field = tblLinks->FieldByName(QLatin1String(Shown));
        // These fields may be locked against typing, so the lock is lifted for the assignment and
        // its former state put back.
        const bool ReadOnly = Field->ReadOnly();
        Field->SetReadOnly(false);
        Field->SetAsString(Chosen_(Shown));
        Field->SetReadOnly(ReadOnly);
    }
    tblLinks->Post();
    SetModified(true);
    UpdateProfileActions();
}

void TfrmEDIClientEditor::RemoveProfileClick() {
    if (!tblLinks->Active() || tblLinks->IsEmpty() || ReadOnly())
        return;
    if (AppMsgBox(CliMgrTr("Confirm Delete"), CliMgrTr("Question"),
                  CliMgrTr("Are you sure you want to remove this EDI profile from this EDI "
                           "client?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 0, 0, false,
                  GetFormHandler()) != TZOLTMessageBoxResult::frYes)
        return;
    // This removes the row only from the local table; the server hears of it in SaveChanges.
    // AfterDelete sets the modified flag and refreshes the actions.
    tblLinks->Delete();
}

void TfrmEDIClientEditor::EditProfileClick() {
    if (!tblLinks->Active() || tblLinks->IsEmpty())
        return;
    EditEDIProfileMDI(tblLinks->FieldByName(CliProfileKey)->AsString(),
                      tblLinks->FieldByName(QStringLiteral("EDIPROFILETYPEID"))->AsString(), this);
}

void TfrmEDIClientEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    // The comments must be in the record before tblMain is posted below, or they would miss this
    // save.
    Comments->SaveInto();
    if (tblMain->Editing())
        tblMain->Post();
    // A row still being edited, such as a link whose interval was just typed, has to be posted
    // first to be part of the pending changes.
    if (tblLinks->Editing())
        tblLinks->Post();
    // The client and its links go out in one call, with the client named first, so a new client
    // comes ahead of the links that refer to it.
    rdaMain->ApplyUpdates({tblMain, tblLinks});
}

void EditEDIClientMDI(const QString &EDIClientID, QWidget *ParentForm) {
    EditorClassOf<TfrmEDIClientEditor>().NewOrShowExisting(EDIClientID, ParentForm);
}

namespace {

// Objects at namespace scope are initialised from top to bottom within a file, so the record kind
// is registered before the editor and the manager that use its data ID.
const TKelvaRecordKindRegistrar EDIClientKindRegistrar(EDIClientRecordKind());
const TZOLTEditorRegistrar EDIClientEditorRegistrar(CliDataID,
                                                    EditorClassOf<TfrmEDIClientEditor>());
const TZOLTManagerRegistrar EDIClientManagerRegistrar(CliDataID,
                                                      SearchExClassOf<TfrmEDIClientManager>());

const TZOLTPlugInRegistrar EDIClientItems([] {
    auto Panel = std::make_unique<TZOLTConfigurePlugInItem>();
    Panel->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::AdminPanels);
    Panel->Index = QStringLiteral("E0863DCC69BE44F6810703D90344941D");
    Panel->Title = CliMgrTr("EDI Clients");
    // The panel is governed by the same data ID under which the editor and the manager are
    // registered.
    Panel->Permission = CliDataID;
    // Only the item is added at start-up. The inner functions run later, when the panel is asked
    // for, so no form is created during static initialisation. The form is made without an owner,
    // and the widget passed in is not used.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Panel), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTConfigurePanelPlugInWrapper>(
            [](QWidget *) { return TfrmZOLTForm::Create<TfrmEDIClientsAdmin>(nullptr); }));
    });
});

} // namespace
