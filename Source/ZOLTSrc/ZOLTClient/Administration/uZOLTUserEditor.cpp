/*
 * Edits one user's record, roles and password in a form that can work on two sets of data.
 * CheckDatasetDataSource attaches the panel's datasets; without the panel, OpenOwnData reads the
 * name lists and role rows from the database. AfterOpenDatasetsAndGetData then fills the controls
 * through RecordChanged and FillRoleLists. Role clicks change the user-to-role rows at once in the
 * client's dataset, while a typed password stays in its box until SaveChanges. FLoading is set
 * while the code itself fills the record and controls, so that their signals do not count as
 * edits.
 */
#include "uZOLTUserEditor.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTConfigUserManagement.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTLoginInclude.h"
#include "uZOLTMessageBox.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The context string is part of the lookup key: if no translation is found under it, Qt returns
// the English text unchanged.
QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTUserEditor", Text);
}

// RecordChanged locks the name box and hides the group and inactive controls for this ID, and
// CheckValidity asks no group of it.
constexpr int AdministratorUserID = 1;
// Shorter than this asks whether the user means it.
constexpr int InsecurePasswordLength = 3;

class TUserAdministrationClient : public TZOLTROSvcClientDataModule {
public:
    // The base call must stay qualified: this Svc hides the base template of the same name.
    TInterfacePtr<IUserAdministrationSvc> Svc() const {
        return TZOLTROSvcClientDataModule::Svc<IUserAdministrationSvc>();
    }
};

} // namespace

// The client module lives on the stack for this one call. SaveChanges calls this only for a
// non-empty password, so an untouched box never reaches the server.
void ZOLTSetUserPassword(int UserID, const QString &Password) {
    TUserAdministrationClient Client;
    Client.Svc()->SetUserPassword(UserID, Password);
}

int ZOLTPasswordMinLength() {
    TUserAdministrationClient Client;
    return Client.Svc()->PasswordMinLength();
}

KV_DEFINE_CLASS(TfrmZOLTUserEditor, TfrmZOLTEditor)

TfrmZOLTUserEditor::TfrmZOLTUserEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(6, 6, 6, 6);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);

    tabGeneral = new QWidget;
    tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
    pgcMain->addTab(tabGeneral, Tr("General"));
    layGeneralPage = new QVBoxLayout(tabGeneral);
    layGeneral = new QFormLayout;
    layGeneralPage->addLayout(layGeneral);
    // Each call appends a row at the bottom of the form, so the order of the statements below is
    // the order of the rows: the password and group rows sit between the names because they are
    // added between these calls.
    auto Edit = [this](const char *Name, const char *Field, const char *Caption) {
        TDBEdit *E = NewDBEdit(QLatin1String(Name), QLatin1String(Field));
        layGeneral->addRow(Tr(Caption), E);
        return E;
    };
    edtUserName = Edit("edtUserName", "UserName", "User &Name");
    // textEdited fires for the user's typing but not for setText, so the correction below does not
    // call this handler again.
    QObject::connect(edtUserName, &QLineEdit::textEdited, this, [this](const QString &Text) {
        // User names are lower case.
        if (Text != Text.toLower()) {
            // setText moves the cursor to the end, so its place is kept and put back. Typing "X"
            // between "a" and "b" gives "aXb" with the cursor at 2; the text becomes "axb" and the
            // cursor returns to 2 instead of 3.
            const int At = edtUserName->cursorPosition();
            edtUserName->setText(Text.toLower());
            edtUserName->setCursorPosition(At);
        }
    });
    edtPassword = new QLineEdit(tabGeneral);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(TZOLTLoginSharedConsts::MaxPasswordLength);
    edtPassword->setPlaceholderText(Tr("(unchanged)"));
    layGeneral->addRow(Tr("&Password"), edtPassword);
    // The password is bound to no field, so typing it would leave the record untouched. The
    // handler puts a browsing dataset into edit and marks the form modified by hand; a dataset
    // already inserting or editing is left as it is.
    QObject::connect(edtPassword, &QLineEdit::textEdited, this, [this] {
        Guarded([this] {
            if (FLoading || ReadOnly())
                return;
            if (TDataSet *Data = Users(); Data && Data->State() == TDataSetState::dsBrowse)
                Data->Edit();
            SetModified(true);
        });
    });
    lblGroup = new QLabel(Tr("&Group"), tabGeneral);
    cbxGroup = new TKelDBIDComboBox(this);
    cbxGroup->SetName(QStringLiteral("cbxGroup"));
    cbxGroup->SetStyle(TComboBoxStyle::csDropDownList);
    // The box writes the chosen ID straight into GroupID. Its items come later, in
    // AfterOpenDatasetsAndGetData, once GroupList is filled.
    cbxGroup->SetDataSource(dsrMain);
    cbxGroup->SetDataField(QStringLiteral("GroupID"));
    lblGroup->setBuddy(cbxGroup);
    layGeneral->addRow(lblGroup, cbxGroup);
    edtFirstName = Edit("edtFirstName", "FirstName", "&First Name");
    edtMiddleName = Edit("edtMiddleName", "MiddleName", "&Middle Name");
    edtLastName = Edit("edtLastName", "LastName", "&Last Name");
    edtNameSuffix = Edit("edtNameSuffix", "NameSuffix", "Suffi&x");
    chkUserInactive = new QCheckBox(Tr("&Inactive"), tabGeneral);
    chkUserInactive->setObjectName(QStringLiteral("chkUserInactive"));
    layGeneral->addRow(QString(), chkUserInactive);
    // toggled also fires when RecordChanged calls setChecked. Without the FLoading test, merely
    // opening an inactive user would put the record into edit.
    QObject::connect(chkUserInactive, &QCheckBox::toggled, this, [this](bool Checked) {
        Guarded([this, Checked] {
            if (FLoading)
                return;
            TDataSet *Data = Users();
            if (Data->State() == TDataSetState::dsBrowse)
                Data->Edit();
            Data->FieldByName(QStringLiteral("UserInactive"))
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
    layGeneralPage->addStretch(1);

    tabRoles = new QWidget;
    tabRoles->setObjectName(QStringLiteral("tabRoles"));
    pgcMain->addTab(tabRoles, Tr("Roles"));
    auto *Roles = new QHBoxLayout(tabRoles);
    // Each call appends a column to the page's horizontal layout, so the "Available" call, the
    // button column and the "Selected" call must keep this order to stand from left to right.
    auto List = [&](const char *Name, const char *Caption) {
        auto *Column = new QVBoxLayout;
        Column->addWidget(new QLabel(Tr(Caption), tabRoles));
        auto *L = new QListWidget(tabRoles);
        L->setObjectName(QLatin1String(Name));
        Column->addWidget(L, 1);
        Roles->addLayout(Column, 1);
        return L;
    };
    lstAvailable = List("lstAvailable", "Available");
    auto *Buttons = new QVBoxLayout;
    btnAddRole = new QPushButton(QStringLiteral(">>"), tabRoles);
    btnRemoveRole = new QPushButton(QStringLiteral("<<"), tabRoles);
    Buttons->addStretch(1);
    Buttons->addWidget(btnAddRole);
    Buttons->addWidget(btnRemoveRole);
    Buttons->addStretch(1);
    Roles->addLayout(Buttons);
    lstSelected = List("lstSelected", "Selected");
    QObject::connect(btnAddRole, &QPushButton::clicked, this,
                     [this] { Guarded([this] { AddRoleClick(); }); });
    QObject::connect(btnRemoveRole, &QPushButton::clicked, this,
                     [this] { Guarded([this] { RemoveRoleClick(); }); });
    // Goes through the same method as the ">>" button, which takes the list's current item.
    QObject::connect(lstAvailable, &QListWidget::itemDoubleClicked, this,
                     [this] { Guarded([this] { AddRoleClick(); }); });

    // Has no dataset yet: CheckDatasetDataSource gives it the panel's rows, or OpenOwnData the
    // editor's own.
    dsrUser2Role = new TDataSource(this);
    dsrUser2Role->SetName(QStringLiteral("dsrUser2Role"));
    cdsMain->FieldDefs().Add(QStringLiteral("UserID"), TFieldType::ftInteger);
}

TfrmZOLTUserEditor::~TfrmZOLTUserEditor() = default;

void TfrmZOLTUserEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    // The login may name another user table. The name list in OpenOwnData and the key made for a
    // new user both use this TableName, so it must be set before either runs.
    TableName =
        ZOLTGlobals() && ZOLTGlobals()->Login && !ZOLTGlobals()->Login->UserTableName.isEmpty()
            ? ZOLTGlobals()->Login->UserTableName
            : QStringLiteral("Users");
    SetKeyField(QStringLiteral("UserID"));
}

bool TfrmZOLTUserEditor::FromPanel() const {
    // A null parent, or one of another class, gives false, and the editor then works on its own
    // data.
    return dynamic_cast<TfrmZOLTConfigUserManagement *>(FParentPanel.data()) != nullptr;
}

TDataSet *TfrmZOLTUserEditor::Users() const {
    return dsrMain->DataSet();
}

TDataSet *TfrmZOLTUserEditor::User2Role() const {
    return dsrUser2Role->DataSet();
}

bool TfrmZOLTUserEditor::Add(int GroupID, QWidget *AParentForm) {
    // Kept in a member because NewRecord reads it later to preset the group. If it stays 0,
    // CheckValidity insists that a group is chosen.
    AddGroupID = GroupID;
    return Add(AParentForm);
}

bool TfrmZOLTUserEditor::Add(QWidget *AParentForm) {
    FParentPanel = AParentForm;
    OldUserName.clear();
    return TfrmZOLTEditor::Add(AParentForm);
}

bool TfrmZOLTUserEditor::Edit(int ID, QWidget *AParentForm) {
    return Edit(QString::number(ID), AParentForm);
}

bool TfrmZOLTUserEditor::Edit(const QString &ID, QWidget *AParentForm) {
    FParentPanel = AParentForm;
    return TfrmZOLTEditor::Edit(ID, AParentForm);
}

void TfrmZOLTUserEditor::CheckDatasetDataSource() {
    // The base class goes first, so that the panel's datasets replace whatever it attached.
    TfrmZOLTEditor::CheckDatasetDataSource();
    if (auto *Panel = dynamic_cast<TfrmZOLTConfigUserManagement *>(FParentPanel.data())) {
        UseDataSet(Panel->cdsUsers);
        dsrUser2Role->SetDataSet(Panel->cdsUser2Role);
    }
}

void TfrmZOLTUserEditor::OpenOwnData() {
    // With the panel the lists are used as they stand; clearing them here would lose what was put
    // into them.
    if (FromPanel())
        return;
    // On its own: the name lists and the user's roles from the database.
    UserNames.Clear();
    RoleList.Clear();
    GroupList.Clear();
    ZOLTAdminFillNames(QStringLiteral("SELECT UserName FROM %1 ORDER BY UserName").arg(TableName),
                       UserNames, false);
    ZOLTAdminFillNames(QStringLiteral("SELECT ROLENAME, ROLEID FROM Roles ORDER BY ROLENAME"),
                       RoleList, true);
    ZOLTAdminFillNames(QStringLiteral("SELECT GroupName, GroupID FROM Groups ORDER BY GroupName"),
                       GroupList, true);
    // Text that is not a number becomes 0, and only this integer goes into the SQL text.
    const int ID = FPassedEditID.toInt();
    FOwnUser2RoleQuery = std::make_unique<TZOLTAbstractQuery>();
    TStringList Lines;
    Lines.Add(QStringLiteral("SELECT * FROM USER2ROLE WHERE UserID = %1").arg(ID));
    FOwnUser2RoleQuery->SetSQL(Lines);
    // Set before Open so that the key is marked as soon as the query opens. The provider's
    // upWhereKeyOnly mode finds rows by their key fields alone, and only UserID and RoleID
    // together identify a role row.
    FOwnUser2RoleQuery->AfterOpen = [](TDataSet *DataSet) {
        ZOLTAdminMarkKey(DataSet, {QStringLiteral("UserID"), QStringLiteral("RoleID")});
    };
    FOwnUser2RoleProvider = std::make_unique<TDataSetProvider>();
    FOwnUser2RoleProvider->SetDataSet(FOwnUser2RoleQuery.get());
    FOwnUser2RoleProvider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    FOwnUser2Role = std::make_unique<TClientDataSet>();
    FOwnUser2Role->SetProvider(FOwnUser2RoleProvider.get());
    FOwnUser2Role->Open();
    dsrUser2Role->SetDataSet(FOwnUser2Role.get());
}

void TfrmZOLTUserEditor::NewRecord() {
    // Covers the defaults below, so that controls following the new record do not take them for
    // the user's changes.
    FLoading = true;
    OldUserName.clear();
    TfrmZOLTEditor::NewRecord();
    TDataSet *Data = Users();
    Data->FieldByName(QStringLiteral("DetailID"))->SetAsInteger(0);
    Data->FieldByName(QStringLiteral("GroupID"))->SetAsInteger(AddGroupID);
    Data->FieldByName(QStringLiteral("UserInactive"))->SetAsString(QStringLiteral("F"));
    FLoading = false;
}

void TfrmZOLTUserEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    FLoading = true;
    // Must come before the group box and RecordChanged below, which read GroupList and RoleList.
    OpenOwnData();
    TDataSet *Data = Users();
    // OldUserName stays empty for a new user, so that CheckValidity compares any name typed with
    // the whole list.
    if (Data->State() != TDataSetState::dsInsert)
        OldUserName = Data->FieldByName(QStringLiteral("UserName"))->AsString();
    // The stored password never comes here; the box starts empty.
    edtPassword->clear();
    // Two parallel lists: the line "Staff=3" puts "Staff" into the shown names and "3" into the
    // IDs at the same index, so picking "Staff" stores 3 in GroupID.
    TStringList IDs, Names;
    for (int I = 0; I < GroupList.Count(); ++I) {
        Names.Add(GroupList.Names(I));
        IDs.Add(GroupList.ValueFromIndex(I));
    }
    cbxGroup->SetItems(&IDs);
    cbxGroup->SetShowItems(&Names);
    RecordChanged();
    FLoading = false;
}

void TfrmZOLTUserEditor::RecordChanged() {
    TDataSet *Data = Users();
    // A record still being inserted is never treated as the administrator, whatever its UserID
    // holds.
    const bool IsAdministrator =
        Data->State() != TDataSetState::dsInsert &&
        Data->FieldByName(QStringLiteral("UserID"))->AsInteger() == AdministratorUserID;
    // The administrator keeps his name, his group and his access.
    edtUserName->setEnabled(!IsAdministrator);
    lblGroup->setVisible(!IsAdministrator);
    cbxGroup->setVisible(!IsAdministrator);
    chkUserInactive->setVisible(!IsAdministrator);
    chkUserInactive->setChecked(Data->FieldByName(QStringLiteral("UserInactive"))->AsString() ==
                                QLatin1String("T"));
    FillRoleLists();
}

int TfrmZOLTUserEditor::UserID() const {
    TDataSet *Data = Users();
    return Data && Data->Active() ? Data->FieldByName(QStringLiteral("UserID"))->AsInteger() : 0;
}

QString TfrmZOLTUserEditor::NewPassword() const {
    return edtPassword->text();
}

// Rebuilds both lists from RoleList, looking up each role in the user-to-role rows. For user 7,
// the line "Front=4" lands in Selected if a row (7, 4) exists, else in Available. A user without a
// key holds no roles yet, so the lookup is skipped. Locate moves the dataset's current row, so
// callers cannot count on its position afterwards.
void TfrmZOLTUserEditor::FillRoleLists() {
    lstAvailable->clear();
    lstSelected->clear();
    TDataSet *Rows = User2Role();
    const int ID = UserID();
    for (int I = 0; I < RoleList.Count(); ++I) {
        const int RoleID = RoleList.ValueFromIndex(I).toInt();
        bool Held = false;
        if (Rows && Rows->Active() && ID > 0)
            Held = Rows->Locate(QStringLiteral("UserID;RoleID"),
                                Variant(TVariantArray{Variant(ID), Variant(RoleID)}));
        auto *Item = new QListWidgetItem(RoleList.Names(I));
        // The role's ID travels with the item; both click methods read it back from here.
        Item->setData(Qt::UserRole, RoleID);
        (Held ? lstSelected : lstAvailable)->addItem(Item);
    }
    UpdateRoleButtons();
}

void TfrmZOLTUserEditor::UpdateRoleButtons() {
    btnAddRole->setEnabled(lstAvailable->count() > 0);
    btnRemoveRole->setEnabled(lstSelected->count() > 0);
}

void TfrmZOLTUserEditor::AddRoleClick() {
    QListWidgetItem *Item = lstAvailable->currentItem();
    // With nothing selected, the first role is taken, so repeated clicks move the whole list one
    // by one.
    if (!Item && lstAvailable->count() > 0)
        Item = lstAvailable->item(0);
    if (!Item)
        return;
    // A new user needs its key before a role row can name it.
    ZOLTAdminEnsureKey(Users(), QStringLiteral("UserID"), TableName);
    TDataSet *Rows = User2Role();
    Rows->Append();
    Rows->FieldByName(QStringLiteral("UserID"))->SetAsInteger(UserID());
    Rows->FieldByName(QStringLiteral("RoleID"))->SetAsInteger(Item->data(Qt::UserRole).toInt());
    // Posted before the item moves, so a refused row raises while the lists still show the old
    // state.
    Rows->Post();
    // takeItem hands the item over without deleting it, and addItem gives it to the other list, so
    // the role's ID goes along.
    lstSelected->addItem(lstAvailable->takeItem(lstAvailable->row(Item)));
    SetModified(true);
    UpdateRoleButtons();
}

void TfrmZOLTUserEditor::RemoveRoleClick() {
    QListWidgetItem *Item = lstSelected->currentItem();
    if (!Item && lstSelected->count() > 0)
        Item = lstSelected->item(0);
    if (!Item)
        return;
    TDataSet *Rows = User2Role();
    // The row must match both user and role, since the dataset may hold other users' rows when it
    // is the panel's. If none is found, only the item moves.
    if (Rows->Locate(
            QStringLiteral("UserID;RoleID"),
            Variant(TVariantArray{Variant(UserID()), Variant(Item->data(Qt::UserRole).toInt())})))
        Rows->Delete();
    lstAvailable->addItem(lstSelected->takeItem(lstSelected->row(Item)));
    SetModified(true);
    UpdateRoleButtons();
}

bool TfrmZOLTUserEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = Users();
    // Brings pending control text into the record, so the checks below read what is on the screen.
    Data->UpdateRecord();
    const QString Name = Data->FieldByName(QStringLiteral("UserName"))->AsString().trimmed();
    auto Problem = [this](QWidget *At, const QString &Text) {
        IssueAtControl(At, Tr("Problem"), Text, TZOLTFormUserNotificationType::untError);
        return false;
    };
    // An unchanged name is not compared, because the list read by OpenOwnData contains the edited
    // user too. Changing "bob" to "amy" searches the list for "amy"; leaving "bob", in whatever
    // case, skips the search.
    if (Name.compare(OldUserName, Qt::CaseInsensitive) != 0)
        for (int I = 0; I < UserNames.Count(); ++I)
            if (UserNames.Strings(I).compare(Name, Qt::CaseInsensitive) == 0)
                return Problem(edtUserName,
                               Tr("This username already exists.  Please enter another username."));
    if (Name.isEmpty())
        return Problem(edtUserName,
                       Tr("The username cannot be blank.  Please enter a value for it."));
    const QString Password = edtPassword->text();
    // An existing user's empty box keeps the stored password.
    if (Password.isEmpty() && Data->State() == TDataSetState::dsInsert)
        return Problem(edtPassword,
                       Tr("The password cannot be blank.  Please enter a value for it."));
    // The server would refuse it after the row was written: refused here, before anything is.
    if (!Password.isEmpty()) {
        // The server is asked only when a password was typed, so other edits make no call here.
        const int Minimum = ZOLTPasswordMinLength();
        if (Password.size() < Minimum)
            return Problem(edtPassword, Tr("The password must have at least %1 characters.  "
                                           "Please enter a longer one.")
                                            .arg(Minimum));
    }
    // The limit is inclusive: if the minimum is 2, "abc" passes the check above and is asked about
    // here, while "abcd" is not. With a minimum of 4 or more the question cannot appear. An answer
    // other than yes returns to the password box.
    if (!Password.isEmpty() && Password.size() <= InsecurePasswordLength &&
        AppMsgBox(Tr("Problem"), Tr("Problem"),
                  Tr("Your password is too short to be considered secure.  Are you sure you want "
                     "to use an insecure password?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  GetFormHandler()) != TZOLTMessageBoxResult::frYes) {
        edtPassword->setFocus();
        return false;
    }
    // The administrator's group box is hidden, so he could not answer this complaint. For others,
    // 0 or less means no group, which is also what NewRecord sets when AddGroupID was not given.
    if (Data->FieldByName(QStringLiteral("UserID"))->AsInteger() != AdministratorUserID &&
        Data->FieldByName(QStringLiteral("GroupID"))->AsInteger() <= 0) {
        cbxGroup->setFocus();
        return Problem(cbxGroup,
                       Tr("User has not been assigned to a group.  Please select a group."));
    }
    return true;
}

void TfrmZOLTUserEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Yields the user's ID, which the password needs in both branches below.
    const int ID = ZOLTAdminPostWithKey(Users(), QStringLiteral("UserID"), TableName);
    const QString Password = edtPassword->text();
    if (FromPanel()) {
        if (!Password.isEmpty() && OnNewPassword)
            OnNewPassword(ID, Password);
        return;
    }
    // Both datasets go into one transaction, the user first, then the role rows that name him. If
    // this raises, the password call below is not reached.
    ZOLTAdminApplyInTransaction({cdsMain, FOwnUser2Role.get()});
    // After the user's row exists; the server checks the right and the length.
    if (!Password.isEmpty())
        ZOLTSetUserPassword(ID, Password);
}

void TfrmZOLTUserEditor::FormNeedString(int Kind, QString &Text) {
    // The base class answers first; kinds other than 3 and 4 keep its text.
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = Tr("User");
    else if (Kind == 4)
        Text = Tr("user");
}
