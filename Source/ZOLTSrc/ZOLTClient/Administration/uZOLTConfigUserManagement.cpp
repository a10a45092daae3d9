/*
 * Keeps groups, users, email sets, permissions, roles and user-role pairs in six client datasets,
 * shows three of them in grids and lets editor windows change them. Prepare opens the datasets
 * once, the editors post into them, and Save applies them together before it sends the collected
 * passwords. The datasets are shared with the open editor, so each click method first reads the
 * selected IDs, then fills the name lists, then narrows the filters to the edited record. When the
 * editor is destroyed, Restore takes those filters off and selects the rows again. Moving in
 * cdsGroups refilters cdsUsers, which fixes the order of many steps here.
 */
#include "uZOLTConfigUserManagement.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTGlobals.h"
#include "uZOLTGroupEditor.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTRoleEditor.h"
#include "uZOLTUserEditor.h"

#include "uZOLTDataList.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTConfigUserManagement", Text);
}

// This user can be edited but not made inactive: UpdateButtons disables the action and
// itmUserDeleteClick checks again.
constexpr int AdministratorUserID = 1;

// The login's item, when the product registers it.
TZOLTDataListItem *PasswordDaysItem() {
    // Null covers three cases: no globals, no login, or a lookup that raises. Prepare and Save
    // then leave the expiry setting alone.
    if (!ZOLTGlobals() || !ZOLTGlobals()->Login)
        return nullptr;
    try {
        return ZOLTGlobals()->Login->LookUpItem(QStringLiteral("ChangePasswordXDays"));
    } catch (const Exception &) {
        return nullptr;
    }
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTConfigUserManagement, TfrmZOLTDBForm)

TfrmZOLTConfigUserManagement::TfrmZOLTConfigUserManagement(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    // The ORDER BY also sets the order in which FillNames lists the names, and makes First() the
    // first group by name.
    cdsGroups = ZOLTAdminNewClientData(this, QStringLiteral("cdsGroups"),
                                       QStringLiteral("SELECT * FROM Groups ORDER BY GroupName"),
                                       {QStringLiteral("GroupID")});
    cdsUsers = ZOLTAdminNewClientData(this, QStringLiteral("cdsUsers"),
                                      QStringLiteral("SELECT * FROM Users ORDER BY UserName"),
                                      {QStringLiteral("UserID")});
    // Without the accounts' passwords, which only the server's mail reads.
    cdsEmailSets = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsEmailSets"),
        QStringLiteral("SELECT EMAILSETID, EMAILADDRESS, POPHOST, POPPORT, POPUSERNAME, SMTPHOST, "
                       "SMTPPORT, SMTPUSERNAME, SMTPREQUIRESAUTH FROM EmailSet"),
        {QStringLiteral("EMAILSETID")});
    // LOOKUPID holds the group's ID here, as the filter in itmGroupEditClick shows. CONFIGNAME is
    // part of the key because the provider finds rows by the key alone, and LOOKUPID by itself
    // would not tell them from rows of another CONFIGNAME.
    cdsPermissions = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsPermissions"),
        QStringLiteral("SELECT * FROM DBCONFIG WHERE CONFIGNAME = 'PERMISSION'"),
        {QStringLiteral("LOOKUPID"), QStringLiteral("CONFIGNAME")});
    cdsRoles = ZOLTAdminNewClientData(this, QStringLiteral("cdsRoles"),
                                      QStringLiteral("SELECT * FROM Roles ORDER BY ROLENAME"),
                                      {QStringLiteral("ROLEID")});
    cdsUser2Role = ZOLTAdminNewClientData(this, QStringLiteral("cdsUser2Role"),
                                          QStringLiteral("SELECT * FROM USER2ROLE"),
                                          {QStringLiteral("UserID"), QStringLiteral("RoleID")});
    dsrGroups = new TDataSource(this);
    dsrGroups->SetDataSet(cdsGroups);
    dsrUsers = new TDataSource(this);
    dsrUsers->SetDataSet(cdsUsers);
    dsrRoles = new TDataSource(this);
    dsrRoles->SetDataSet(cdsRoles);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QHBoxLayout;
    Layout->addLayout(Top, 1);
    // Builds one captioned box with toolbar and grid, and stores the new widgets in the members
    // passed by reference. UpdateButtons uses these actions without a null check, so all three
    // sections must be built before anything calls it.
    auto Section = [&](QBoxLayout *Into, const char *Caption, QToolBar *&Bar, TdxDBGrid *&Grid,
                       TDataSource *Source, const char *Key, QAction *&Add, QAction *&Edit,
                       QAction *&Delete) {
        auto *Box = new QGroupBox(Tr(Caption), Client);
        auto *V = new QVBoxLayout(Box);
        Bar = new QToolBar(Box);
        Add = Bar->addAction(Tr("Add"));
        Edit = Bar->addAction(Tr("Edit"));
        Delete = Bar->addAction(Tr("Delete"));
        V->addWidget(Bar);
        Grid = new TdxDBGrid(this);
        Grid->SetDataSource(Source);
        Grid->SetKeyFieldName(QLatin1String(Key));
        V->addWidget(Grid, 1);
        Into->addWidget(Box, 1);
    };
    Section(Top, "  Groups", tbrGroups, grdGroups, dsrGroups, "GroupID", itmGroupAdd, itmGroupEdit,
            itmGroupDelete);
    grdGroups->CreateColumn(QStringLiteral("GroupName"))->SetCaption(Tr("Group Name"));
    Section(Top, "  Users in selected group", tbrUsers, grdUsers, dsrUsers, "UserID", itmUserAdd,
            itmUserEdit, itmUserDelete);
    grdUsers->CreateColumn(QStringLiteral("UserName"))->SetCaption(Tr("User Name"));
    grdUsers->CreateColumn(QStringLiteral("FirstName"))->SetCaption(Tr("First"));
    grdUsers->CreateColumn(QStringLiteral("LastName"))->SetCaption(Tr("Last"));
    grdUsers->CreateColumn(QStringLiteral("NameSuffix"))->SetCaption(Tr("Suffix"));
    TDBGridColumn *Inactive = grdUsers->CreateColumn(QStringLiteral("UserInactive"));
    Inactive->SetCaption(Tr("Inactive"));
    Inactive->SetKind(TDBGridColumnKind::gckCheck);
    // The same "T" that itmUserDeleteClick writes, so a user made inactive shows a tick at once.
    Inactive->SetValueChecked(QStringLiteral("T"));
    Section(Layout, "  Roles", tbrRoles, grdRoles, dsrRoles, "ROLEID", itmRoleAdd, itmRoleEdit,
            itmRoleDelete);
    grdRoles->CreateColumn(QStringLiteral("ROLENAME"))->SetCaption(Tr("Role Name"));

    auto *Expiry = new QHBoxLayout;
    Expiry->addWidget(new QLabel(Tr("Passwords expire after "), Client));
    speChangePasswordXDays = new QSpinBox(Client);
    speChangePasswordXDays->setObjectName(QStringLiteral("speChangePasswordXDays"));
    // QSpinBox clamps to this range: a stored value of 12000 would show as 9999, and Save would
    // write 9999 back.
    speChangePasswordXDays->setRange(0, 9999);
    Expiry->addWidget(speChangePasswordXDays);
    Expiry->addWidget(new QLabel(Tr("day(s)"), Client));
    Expiry->addStretch(1);
    Layout->addLayout(Expiry);

    // Click is captured by value because the connection outlives this constructor. With the form
    // as context object, Qt drops the connection when the form goes.
    auto Wire = [this](QAction *Action, void (TfrmZOLTConfigUserManagement::*Click)()) {
        QObject::connect(Action, &QAction::triggered, this,
                         [this, Click] { Guarded([&] { (this->*Click)(); }); });
    };
    Wire(itmUserAdd, &TfrmZOLTConfigUserManagement::itmUserAddClick);
    Wire(itmUserEdit, &TfrmZOLTConfigUserManagement::itmUserEditClick);
    Wire(itmUserDelete, &TfrmZOLTConfigUserManagement::itmUserDeleteClick);
    Wire(itmGroupAdd, &TfrmZOLTConfigUserManagement::itmGroupAddClick);
    Wire(itmGroupEdit, &TfrmZOLTConfigUserManagement::itmGroupEditClick);
    Wire(itmRoleAdd, &TfrmZOLTConfigUserManagement::itmRoleAddClick);
    Wire(itmRoleEdit, &TfrmZOLTConfigUserManagement::itmRoleEditClick);
    grdGroups->OnChangeNode = [this](TObject *, int, int) { GroupChanged(); };
    grdUsers->OnChangeNode = [this](TObject *, int, int) { UpdateButtons(); };
    grdRoles->OnChangeNode = [this](TObject *, int, int) { UpdateButtons(); };
    // Fires for moves made by code as well as by the grid. Walking or repositioning cdsGroups
    // therefore replaces the filter on cdsUsers, and code that needs another users filter must set
    // it after its last move in cdsGroups.
    cdsGroups->AfterScroll = [this](TDataSet *) { GroupChanged(); };
    // The datasets are still closed, so CurrentID gives 0 and the edit and delete actions start
    // disabled.
    UpdateButtons();
}

TfrmZOLTConfigUserManagement::~TfrmZOLTConfigUserManagement() = default;

// -- the settings panel --

void TfrmZOLTConfigUserManagement::Prepare(QWidget *AParent) {
    if (!FPrepared) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // A destructor restores the cursor, so it also comes back when one of the Open calls
        // raises.
        struct TRestore {
            ~TRestore() { QGuiApplication::restoreOverrideCursor(); }
        } Hourglass;
        // Opened ahead of the groups, because GroupChanged does nothing while cdsUsers is closed.
        cdsUsers->Open();
        cdsGroups->Open();
        // Without an email table the dataset stays closed for the panel's whole life, so code that
        // filters it asks Active() first.
        if (ZOLTGlobals() && ZOLTGlobals()->Login &&
            !ZOLTGlobals()->Login->EmailTableName.isEmpty())
            cdsEmailSets->Open();
        cdsPermissions->Open();
        cdsRoles->Open();
        cdsUser2Role->Open();
        if (TZOLTDataListItem *Item = PasswordDaysItem())
            speChangePasswordXDays->setValue(Item->AsInteger());
        // Set only after everything has loaded. The configuration window calls Prepare each time
        // the panel is selected; later calls must skip the loading so that pending edits and the
        // expiry value on screen survive.
        FPrepared = true;
        GroupChanged();
    }
    ZOLTEmbedPanelForm(this, AParent);
}

bool TfrmZOLTConfigUserManagement::CheckValidity() {
    return true;
}

void TfrmZOLTConfigUserManagement::Save() {
    // Changes the login's item in memory. TfrmZOLTConfigure::GoodClick has the login write its
    // configuration to storage after the panels' Save calls have returned, so an exception below
    // keeps that write from happening.
    if (TZOLTDataListItem *Item = PasswordDaysItem())
        Item->SetAsInteger(speChangePasswordXDays->value());
    try {
        // The order counts: groups go ahead of the users that carry their GroupID, and
        // cdsUser2Role comes after the users and roles it pairs.
        ZOLTAdminApplyInTransaction(
            {cdsGroups, cdsUsers, cdsEmailSets, cdsPermissions, cdsRoles, cdsUser2Role});
    } catch (const EAbort &) {
        // Passed on unchanged, ahead of the general handler, so that a silent abort is not turned
        // into an error message.
        throw;
    } catch (const Exception &E) {
        // The server's own text alone ("not authorized") says neither what was lost nor what
        // to do; nothing was, the changes stay pending.
        throw Exception(Tr("The changes to groups, users and roles could not be saved, and none "
                           "of them was stored. They are kept: correct the problem and choose OK "
                           "again, or Cancel to drop them.") +
                        QStringLiteral("\n\n") + E.Message());
    }
    // The users exist now; a refused password stays pending for the next OK.
    for (auto It = FPasswords.begin(); It != FPasswords.end();) {
        // An entry is erased only after its call returns. With passwords pending for users 5 and
        // 8, where 5 succeeds and 8 raises, 5 is gone and 8 waits for the next Save. erase returns
        // the next valid iterator, which is why the loop header has no increment.
        ZOLTSetUserPassword(It.key(), It.value());
        It = FPasswords.erase(It);
    }
}

QWidget *TfrmZOLTConfigUserManagement::GetWinControl() {
    return this;
}

void TfrmZOLTConfigUserManagement::SetFormHandler(TZOLTFormHandler *AFormHandler) {
    // Not owned: the configuration window holds the handler and passes it in after Prepare, so
    // Prepare cannot rely on it. OpenEditor hands it to the editors.
    FFormHandler = AFormHandler;
}

void TfrmZOLTConfigUserManagement::FreePanel() {
    Release();
}

void TfrmZOLTConfigUserManagement::Show() {
    show();
}

// -- lists --

TfrmZOLTUserEditor *TfrmZOLTConfigUserManagement::OnNeedUserEditor() {
    return nullptr;
}
TfrmZOLTGroupEditor *TfrmZOLTConfigUserManagement::OnNeedGroupEditor() {
    return nullptr;
}
TfrmZOLTRoleEditor *TfrmZOLTConfigUserManagement::OnNeedRoleEditor() {
    return nullptr;
}

namespace {

// Lists just the rows that pass the dataset's current filter and leaves the cursor at the end.
// Callers must set the filter they want before the call, and read any current ID before it too. A
// role "Clerk" with ID 4 becomes "Clerk=4"; an empty ID argument gives the name alone. A closed
// dataset gives an empty list.
void FillNames(TClientDataSet *Data, const QString &Name, const QString &ID, TStrings &List) {
    List.Clear();
    if (!Data->Active())
        return;
    for (Data->First(); !Data->Eof(); Data->Next())
        List.Add(ID.isEmpty() ? Data->FieldByName(Name)->AsString()
                              : Data->FieldByName(Name)->AsString() + QLatin1Char('=') +
                                    Data->FieldByName(ID)->AsString());
}

} // namespace

void TfrmZOLTConfigUserManagement::FillGroupNames(TStrings &List) {
    FillNames(cdsGroups, QStringLiteral("GroupName"), QString(), List);
}
void TfrmZOLTConfigUserManagement::FillUserNames(TStrings &List) {
    FillNames(cdsUsers, QStringLiteral("UserName"), QString(), List);
}
void TfrmZOLTConfigUserManagement::FillRoleNames(TStrings &List) {
    FillNames(cdsRoles, QStringLiteral("ROLENAME"), QStringLiteral("ROLEID"), List);
}

// 0 stands for "no record", whether the dataset is closed or empty. Callers treat only values
// above 0 as a real record.
int TfrmZOLTConfigUserManagement::CurrentID(TClientDataSet *Data, const QString &Field) const {
    return Data->Active() && !Data->IsEmpty() ? Data->FieldByName(Field)->AsInteger() : 0;
}

void TfrmZOLTConfigUserManagement::SetFilter(TClientDataSet *Data, const QString &Filter) {
    // Switched off while the text changes, so the new condition takes effect in one step. An empty
    // text leaves the dataset unfiltered.
    Data->SetFiltered(false);
    Data->SetFilter(Filter);
    Data->SetFiltered(!Filter.isEmpty());
}

void TfrmZOLTConfigUserManagement::GroupChanged() {
    if (!cdsUsers->Active())
        return;
    const int GroupID = CurrentID(cdsGroups, QStringLiteral("GroupID"));
    // Group 3 gives the filter "GroupID = 3". With no current group the users' filter stays as it
    // was.
    if (GroupID > 0)
        SetFilter(cdsUsers, QStringLiteral("GroupID = %1").arg(GroupID));
    UpdateButtons();
}

void TfrmZOLTConfigUserManagement::UpdateButtons() {
    const int UserID = CurrentID(cdsUsers, QStringLiteral("UserID"));
    itmUserEdit->setEnabled(UserID > 0);
    itmUserDelete->setEnabled(UserID > 0 && UserID != AdministratorUserID);
    const bool Group = CurrentID(cdsGroups, QStringLiteral("GroupID")) > 0;
    itmGroupEdit->setEnabled(Group);
    itmGroupDelete->setEnabled(Group);
    const bool Role = CurrentID(cdsRoles, QStringLiteral("ROLEID")) > 0;
    itmRoleEdit->setEnabled(Role);
    itmRoleDelete->setEnabled(Role);
}

// Called once an editor is gone. It also ends an unfinished edit in any of the six datasets, so
// nothing may be left unposted that should be kept.
void TfrmZOLTConfigUserManagement::Restore(int GroupID, int UserID) {
    if (!cdsGroups->Active())
        return;
    for (TClientDataSet *Data :
         {cdsGroups, cdsUsers, cdsEmailSets, cdsPermissions, cdsRoles, cdsUser2Role})
        if (Data->Active()) {
            // An editor that saved has posted its record; one cancelled (or refused) leaves an
            // edit behind, which the filter would post.
            if (Data->State() == TDataSetState::dsEdit || Data->State() == TDataSetState::dsInsert)
                Data->Cancel();
            SetFilter(Data, QString());
        }
    if (GroupID > 0)
        cdsGroups->Locate(QStringLiteral("GroupID"), Variant(GroupID));
    // Puts the group's filter back on the users. The user is located after this, because
    // refiltering can move the cursor.
    GroupChanged();
    if (UserID > 0)
        cdsUsers->Locate(QStringLiteral("UserID"), Variant(UserID));
    UpdateButtons();
}

// -- editors --

namespace {

// Runs After once the editor is gone, whichever way it closed.
void WhenClosed(QObject *Editor, QObject *Context, std::function<void()> After) {
    // The context object ties the connection to the panel: if the panel is destroyed first, After
    // is not called on a dead object. The destroyed signal covers saving, cancelling and closing
    // alike.
    QObject::connect(Editor, &QObject::destroyed, Context,
                     [After = std::move(After)] { Guarded([&] { After(); }); });
}

} // namespace

// A non-null Given is used as it is, and the descendant that supplied it has created it.
template <class T> T *TfrmZOLTConfigUserManagement::OpenEditor(T *Given) {
    return Given ? Given : TfrmZOLTForm::CreateMDIModal<T>(this, FFormHandler);
}

void TfrmZOLTConfigUserManagement::RestoreWhenClosed(QObject *Editor, int GroupID, int UserID) {
    WhenClosed(Editor, this, [this, GroupID, UserID] { Restore(GroupID, UserID); });
}

TfrmZOLTUserEditor *TfrmZOLTConfigUserManagement::OpenUserEditor() {
    TfrmZOLTUserEditor *Editor = OpenEditor(OnNeedUserEditor());
    // QHash::insert replaces an earlier entry, so if a user's password is changed twice before OK,
    // only the last one is sent.
    Editor->OnNewPassword = [this](int UserID, const QString &Password) {
        FPasswords.insert(UserID, Password);
    };
    // The name list must hold the users of all groups, not just those of the selected one. It has
    // to be filled before the groups are walked below, since each move there puts a group filter
    // back on cdsUsers.
    SetFilter(cdsUsers, QString());
    FillUserNames(Editor->UserNames);
    FillRoleNames(Editor->RoleList);
    FillNames(cdsGroups, QStringLiteral("GroupName"), QStringLiteral("GroupID"), Editor->GroupList);
    return Editor;
}

void TfrmZOLTConfigUserManagement::itmUserAddClick() {
    TfrmZOLTUserEditor *Editor = OpenUserEditor();
    // The first group in name order.
    cdsGroups->First();
    const int GroupID = CurrentID(cdsGroups, QStringLiteral("GroupID"));
    // Real IDs are above 0, so -1 matches no row and the editor starts with an empty view.
    SetFilter(cdsUsers, QStringLiteral("UserID=-1"));
    if (cdsEmailSets->Active())
        SetFilter(cdsEmailSets, QStringLiteral("EmailSetID=-1"));
    RestoreWhenClosed(Editor, GroupID, 0);
    Editor->Add(GroupID, this);
}

void TfrmZOLTConfigUserManagement::itmUserEditClick() {
    const int UserID = CurrentID(cdsUsers, QStringLiteral("UserID"));
    if (UserID <= 0)
        return;
    // Both IDs are read before OpenUserEditor, which removes the users' filter and moves the
    // cursors of users and groups.
    const int GroupID = CurrentID(cdsGroups, QStringLiteral("GroupID"));
    TfrmZOLTUserEditor *Editor = OpenUserEditor();
    SetFilter(cdsUser2Role, QStringLiteral("UserID=%1").arg(UserID));
    // Must come before the email filter, which reads EmailSetID from the one user row this leaves.
    SetFilter(cdsUsers, QStringLiteral("UserID=%1").arg(UserID));
    if (cdsEmailSets->Active())
        SetFilter(cdsEmailSets,
                  QStringLiteral("EmailSetID=%1")
                      .arg(cdsUsers->FieldByName(QStringLiteral("EmailSetID"))->AsInteger()));
    // Registered before the editor starts, so the filters are restored even if it closes during
    // Edit.
    RestoreWhenClosed(Editor, GroupID, UserID);
    Editor->Edit(UserID, this);
}

void TfrmZOLTConfigUserManagement::itmUserDeleteClick() {
    const int UserID = CurrentID(cdsUsers, QStringLiteral("UserID"));
    if (UserID <= 0 || UserID == AdministratorUserID)
        return;
    // The row stays in the dataset with its flag changed, and reaches the server with the next
    // Save.
    cdsUsers->Edit();
    cdsUsers->FieldByName(QStringLiteral("UserInactive"))->SetAsString(QStringLiteral("T"));
    cdsUsers->Post();
}

void TfrmZOLTConfigUserManagement::itmGroupAddClick() {
    TfrmZOLTGroupEditor *Editor = OpenEditor(OnNeedGroupEditor());
    // Read before FillGroupNames moves the cursor, so that Restore can return to the group
    // selected now.
    const int GroupID = CurrentID(cdsGroups, QStringLiteral("GroupID"));
    FillGroupNames(Editor->GroupNames);
    SetFilter(cdsGroups, QStringLiteral("GroupID=-1"));
    SetFilter(cdsPermissions, QStringLiteral("LookupID=-1"));
    RestoreWhenClosed(Editor, GroupID, 0);
    Editor->Add(this);
}

void TfrmZOLTConfigUserManagement::itmGroupEditClick() {
    const int GroupID = CurrentID(cdsGroups, QStringLiteral("GroupID"));
    if (GroupID <= 0)
        return;
    TfrmZOLTGroupEditor *Editor = OpenEditor(OnNeedGroupEditor());
    SetFilter(cdsPermissions, QStringLiteral("LookupID = %1").arg(GroupID));
    // Leaves the edited group's own name out of the list. For group 5 the names are taken under
    // "GroupID<>5", then the view is narrowed to "GroupID=5" for the editor.
    SetFilter(cdsGroups, QStringLiteral("GroupID<>%1").arg(GroupID));
    FillGroupNames(Editor->GroupNames);
    SetFilter(cdsGroups, QStringLiteral("GroupID=%1").arg(GroupID));
    RestoreWhenClosed(Editor, GroupID, 0);
    Editor->Edit(GroupID, this);
}

void TfrmZOLTConfigUserManagement::itmRoleAddClick() {
    OpenRoleEditor(0);
}

void TfrmZOLTConfigUserManagement::itmRoleEditClick() {
    const int RoleID = CurrentID(cdsRoles, QStringLiteral("ROLEID"));
    if (RoleID > 0)
        OpenRoleEditor(RoleID);
}

void TfrmZOLTConfigUserManagement::OpenRoleEditor(int RoleID) {
    TfrmZOLTRoleEditor *Editor = OpenEditor(OnNeedRoleEditor());
    const int GroupID = CurrentID(cdsGroups, QStringLiteral("GroupID"));
    // Filled before the filter below, which would cut the list down to one role or none.
    FillRoleNames(Editor->RoleList);
    // Role 7 gives "RoleID=7". A new role, passed as 0, gives "RoleID=-1" and so an empty view.
    SetFilter(cdsRoles, QStringLiteral("RoleID=%1").arg(RoleID > 0 ? RoleID : -1));
    RestoreWhenClosed(Editor, GroupID, 0);
    if (RoleID > 0)
        Editor->Edit(QString::number(RoleID), this);
    else
        Editor->Add(this);
}
