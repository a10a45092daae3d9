/*
 * Edits one user group with its permissions, and deletes groups. The group row comes through
 * dsrMain and the permissions through dsrPermission, which point either at the datasets of the
 * user management panel that opened the editor or at the editor's own. Opening fills two tick
 * lists from the registered permissions, with stored values or, for a new group, the defaults;
 * saving turns the ticks back into one text of encrypted values. The encryption key of a value
 * contains the group's number, so the group row has to be posted before that text is built.
 */
#include "uZOLTGroupEditor.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTConfigUserManagement.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissions.h"
#include "uZOLTPermissionsInclude.h"
#include "uZOLTUIHelper.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEncryption.h"
#include "uZOLTLib.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcGroups, "kelva.useradmin")

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTGroupEditor", Text);
}

constexpr int AdministratorGroupID = 1;
// Set in a permission's default value, this bit marks it as an execute permission with a single
// tick; without it the permission has the four data ticks.
constexpr int ExecuteBit = 16;
const QString PermissionConfig = QStringLiteral("PERMISSION");

TInterfacePtr<IZOLTEncryption> Encryption() {
    if (!ZOLTGlobals() || !ZOLTGlobals()->Encryption)
        throw Exception(QStringLiteral("TfrmZOLTGroupEditor: no encryption object"));
    return ZOLTGlobals()->Encryption;
}

// The key differs per permission and per group, so reading and writing must both pass the same
// permission key and group number, or the value does not decrypt.
QString ValueKey(IZOLTEncryption &E, const QString &Key, int GroupID) {
    return E.DefaultKey() + Key + QString::number(GroupID);
}

// The registered permissions, in the login's order.
const TZOLTDataList *Registered() {
    // An absent or empty list at the login falls through to the master list, so the editor can
    // also be filled without the login's permissions.
    if (ZOLTGlobals() && ZOLTGlobals()->Login)
        if (TZOLTPermissions *List = ZOLTGlobals()->Login->Permissions(); List && List->Count() > 0)
            return List;
    return ZOLTPermissionsMasterList();
}

// Text holds one Key=encrypted value line per permission. A key without a line counts as 0, so a
// permission registered after the group was last saved shows up with no ticks.
int StoredValue(const QString &Text, const QString &Key, int GroupID) {
    TStringList Lines;
    Lines.SetText(Text);
    const int I = Lines.IndexOfName(Key);
    if (I < 0)
        return 0;
    const TInterfacePtr<IZOLTEncryption> E = Encryption();
    return ZOLTLib::UnstoreIntInString(
        E->DecryptString(Lines.ValueFromIndex(I), ValueKey(*E, Key, GroupID)));
}

void Colour(QTreeWidget *List) {
    // Two light greens, as the Windows colours 0x00C1FFC5 and 0x00BCF0BF (blue high).
    for (int I = 0; I < List->topLevelItemCount(); ++I)
        for (int C = 0; C < List->columnCount(); ++C)
            List->topLevelItem(I)->setBackground(C, I % 2 == 0 ? QColor(0xC5, 0xFF, 0xC1)
                                                               : QColor(0xBF, 0xF0, 0xBC));
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTGroupEditor, TfrmZOLTEditor)

TfrmZOLTGroupEditor::TfrmZOLTGroupEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Name = new QFormLayout;
    edtGroupName = NewDBEdit(QStringLiteral("edtGroupName"), QStringLiteral("GroupName"));
    Name->addRow(Tr("Group &Name"), edtGroupName);
    Layout->addLayout(Name);

    // Builds one titled list with a row for its buttons and returns that row. List is a reference
    // to the member, so tlsData or tlsExecute is set here and must not be used before its Box
    // call.
    auto Box = [&](const char *Caption, QTreeWidget *&List, const QStringList &Columns) {
        auto *Group = new QGroupBox(Tr(Caption), Client);
        auto *V = new QVBoxLayout(Group);
        List = new QTreeWidget(Group);
        List->setRootIsDecorated(false);
        List->setHeaderLabels(Columns);
        V->addWidget(List, 1);
        auto *Buttons = new QHBoxLayout;
        V->addLayout(Buttons);
        Layout->addWidget(Group, 1);
        // itemChanged also fires for changes made by code, not just by the user; FFilling is what
        // lets DataItemChanged tell them apart.
        QObject::connect(List, &QTreeWidget::itemChanged, this,
                         [this](QTreeWidgetItem *Item, int Column) {
                             Guarded([&] { DataItemChanged(Item, Column); });
                         });
        return Buttons;
    };
    auto Button = [this](QHBoxLayout *Row, const char *Caption,
                         void (TfrmZOLTGroupEditor::*Click)()) {
        auto *B = new QPushButton(Tr(Caption));
        Row->addWidget(B);
        QObject::connect(B, &QPushButton::clicked, this,
                         [this, Click] { Guarded([&] { (this->*Click)(); }); });
        return B;
    };
    // The column order is tied to the stored bits: column C + 1 shows bit C, so View is 1, Add 2,
    // Edit 4 and Delete 8. Moving a column would change the meaning of saved values.
    QHBoxLayout *DataRow = Box("  View, Add, Edit, and Delete Data Permissions", tlsData,
                               {Tr("Permission"), Tr("View"), Tr("Add"), Tr("Edit"), Tr("Delete")});
    tlsData->setObjectName(QStringLiteral("tlsData"));
    btnSelectAllData = Button(DataRow, "Select All", &TfrmZOLTGroupEditor::SelectAllDataClick);
    btnUnselectAllData =
        Button(DataRow, "Unselect All", &TfrmZOLTGroupEditor::UnselectAllDataClick);
    btnAllViewOnly = Button(DataRow, "All View Only", &TfrmZOLTGroupEditor::AllViewOnlyClick);
    QHBoxLayout *ExecuteRow =
        Box("  Execute / Print Permissions", tlsExecute, {Tr("Permission"), Tr("Execute")});
    tlsExecute->setObjectName(QStringLiteral("tlsExecute"));
    btnSelectAllExecute =
        Button(ExecuteRow, "Select All", &TfrmZOLTGroupEditor::SelectAllExecuteClick);
    btnUnselectAllExecute =
        Button(ExecuteRow, "Unselect All", &TfrmZOLTGroupEditor::UnselectAllExecuteClick);

    // Has no dataset yet; CheckDatasetDataSource connects the panel's, or
    // AfterOpenDatasetsAndGetData the editor's own.
    dsrPermission = new TDataSource(this);
    cdsMain->FieldDefs().Add(QStringLiteral("GroupID"), TFieldType::ftInteger);
}

TfrmZOLTGroupEditor::~TfrmZOLTGroupEditor() = default;

void TfrmZOLTGroupEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("Groups");
    // Groups is the login's view of UserGroups, which holds the counter.
    CounterTableName = QStringLiteral("UserGroups");
    SetKeyField(QStringLiteral("GroupID"));
}

// Decides between the two ways of working: with the panel as parent its datasets are shared and
// nothing is applied here, otherwise the editor loads and applies its own.
bool TfrmZOLTGroupEditor::FromPanel() const {
    return dynamic_cast<TfrmZOLTConfigUserManagement *>(FParentPanel.data()) != nullptr;
}

// The parent is stored before the inherited call so that the overrides that ask for it, such as
// CheckDatasetDataSource, find it. The old name is cleared because a new group's name has to be
// compared with the existing ones.
bool TfrmZOLTGroupEditor::Add(QWidget *AParentForm) {
    FParentPanel = AParentForm;
    OldGroupName.clear();
    return TfrmZOLTEditor::Add(AParentForm);
}

bool TfrmZOLTGroupEditor::Edit(int ID, QWidget *AParentForm) {
    // The administrator group is refused with a message and false, whereas an ID of 0 or less is a
    // caller's error and raises an exception.
    if (ID == AdministratorGroupID) {
        AppMsgBox(Tr("Information"), Tr("Information"),
                  Tr("The administrator group is created by Kelvaro automatically and cannot be "
                     "modified or deleted."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), GetFormHandler());
        Close();
        return false;
    }
    if (ID <= 0)
        throw Exception(FormClassName(this) + QStringLiteral(": Group edit requires ID!"));
    FParentPanel = AParentForm;
    return TfrmZOLTEditor::Edit(QString::number(ID), AParentForm);
}

// Text that is not a number becomes 0 and so ends in the exception of the integer overload.
bool TfrmZOLTGroupEditor::Edit(const QString &ID, QWidget *AParentForm) {
    bool Ok = false;
    const int Number = ID.trimmed().toInt(&Ok);
    return Edit(Ok ? Number : 0, AParentForm);
}

// Replaces the dataset chosen by the inherited method when the panel opened the editor, so edits
// land directly in the panel's groups and permissions.
void TfrmZOLTGroupEditor::CheckDatasetDataSource() {
    TfrmZOLTEditor::CheckDatasetDataSource();
    if (auto *Panel = dynamic_cast<TfrmZOLTConfigUserManagement *>(FParentPanel.data())) {
        UseDataSet(Panel->cdsGroups);
        dsrPermission->SetDataSet(Panel->cdsPermissions);
    }
}

void TfrmZOLTGroupEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    TDataSet *Data = dsrMain->DataSet();
    const bool Adding = Data->State() == TDataSetState::dsInsert;
    // Remembered before the user can type, so that CheckValidity can tell an unchanged name from a
    // new one.
    if (!Adding)
        OldGroupName = Data->FieldByName(QStringLiteral("GroupName"))->AsString();
    if (!FromPanel()) {
        GroupNames.Clear();
        // With -1 for a new group, the name query leaves out no real group and the permission
        // query is aimed at no existing one. When editing, the group's own name is left out, so it
        // cannot clash with itself.
        const int ID = Adding ? -1 : FPassedEditID.toInt();
        ZOLTAdminFillNames(
            QStringLiteral("SELECT GroupName FROM Groups WHERE GroupID <> %1").arg(ID), GroupNames,
            false);
        const QString SQL =
            QStringLiteral("SELECT * FROM DBCONFIG WHERE LOOKUPID = %1 AND CONFIGNAME = "
                           "'PERMISSION'")
                .arg(ID);
        if (!FOwnPermission) {
            FOwnPermission =
                ZOLTAdminNewClientData(this, QStringLiteral("cdsPermission"), SQL,
                                       {QStringLiteral("LOOKUPID"), QStringLiteral("CONFIGNAME")});
        } else {
            // Opened again in the same window (Save and Add): the one dataset on the new
            // record; a second "cdsPermission" of this editor would be refused.
            FOwnPermission->Close();
            auto *Query = dynamic_cast<TZOLTAbstractQuery *>(FOwnPermission->Provider()->DataSet());
            if (!Query)
                throw Exception(FormClassName(this) +
                                QStringLiteral(": cdsPermission has no query"));
            TStringList Lines;
            Lines.Add(SQL);
            // The query is closed before its text is replaced; opening FOwnPermission below then
            // reads the rows for the new ID.
            Query->Close();
            Query->SetSQL(Lines);
        }
        FOwnPermission->Open();
        dsrPermission->SetDataSet(FOwnPermission);
    }
    FillPermissionLists();
}

// Rebuilds both lists from scratch. FFilling stays set throughout, so that filling does not count
// as a change by the user.
void TfrmZOLTGroupEditor::FillPermissionLists() {
    FFilling = true;
    tlsData->clear();
    tlsExecute->clear();
    TDataSet *Data = dsrMain->DataSet();
    const bool Adding = Data->State() == TDataSetState::dsInsert;
    const int GroupID = Adding ? 0 : Data->FieldByName(QStringLiteral("GroupID"))->AsInteger();
    QString Text;
    TDataSet *Record = dsrPermission->DataSet();
    // If no permission record is found, Text stays empty and every value of an existing group
    // reads as 0. The defaults are used for a new group alone.
    if (!Adding && Record && Record->Active() &&
        Record->Locate(QStringLiteral("LOOKUPID"), Variant(GroupID)))
        Text = Record->FieldByName(QStringLiteral("CONFIGVALUE"))->AsString();
    const TZOLTDataList *List = Registered();
    QSet<QString> Seen;
    for (int I = 0; I < List->Count(); ++I) {
        const TZOLTDataListItem *Item = List->Items(I);
        // A key listed twice is one permission.
        if (Seen.contains(Item->ItemName))
            continue;
        Seen.insert(Item->ItemName);
        if (Item->ItemDesc.isEmpty())
            qCWarning(lcGroups) << "Blank ItemDesc" << Item->ItemName;
        const int Default = Item->DefaultAsInteger();
        const int Value = Adding ? Default : StoredValue(Text, Item->ItemName, GroupID);
        // The list is chosen by the default value, not by the stored one, so a permission keeps
        // its place whatever was saved for the group.
        const bool Execute = Default & ExecuteBit;
        auto *Line =
            new QTreeWidgetItem({Item->ItemDesc.isEmpty() ? Item->ItemName : Item->ItemDesc});
        // The caption may be a description, so the key is kept in the line's data; PermissionValue
        // and SetPermissionValue find the line by it.
        Line->setData(0, Qt::UserRole, Item->ItemName);
        const int Columns = Execute ? 1 : 4;
        // Bit C goes to column C + 1. A stored 5 (1 + 4) ticks View and Edit; an execute
        // permission stored as 17 (16 + 1) ticks its one column.
        for (int C = 0; C < Columns; ++C)
            Line->setCheckState(C + 1, Value & (1 << C) ? Qt::Checked : Qt::Unchecked);
        (Execute ? tlsExecute : tlsData)->addTopLevelItem(Line);
    }
    // Setting a background also emits itemChanged, so the colouring has to be done before FFilling
    // is cleared, or just opening a group would mark it as modified.
    Colour(tlsData);
    Colour(tlsExecute);
    FFilling = false;
}

// Keeps the data ticks consistent: Add, Edit and Delete need View. Ticking Edit on an empty line
// also ticks View and gives 5; unticking View on that line clears the other three and gives 0.
// Column 0 is the caption and is ignored. Lines of the execute list have no such dependency.
void TfrmZOLTGroupEditor::DataItemChanged(QTreeWidgetItem *Item, int Column) {
    if (FFilling || Column < 1)
        return;
    // The setCheckState calls below emit itemChanged again; the flag keeps them from re-entering
    // this method and undoing each other.
    FFilling = true;
    if (Item->treeWidget() == tlsData) {
        if (Column == 1 && Item->checkState(1) == Qt::Unchecked)
            for (int C = 2; C <= 4; ++C)
                Item->setCheckState(C, Qt::Unchecked);
        else if (Column > 1 && Item->checkState(Column) == Qt::Checked)
            Item->setCheckState(1, Qt::Checked);
        else if (Column > 1)
            // Checking or unchecking Add, Edit or Delete checks View.
            Item->setCheckState(1, Qt::Checked);
    }
    FFilling = false;
    // The ticks are not bound to a field, so the dataset is put into edit state by hand. One in
    // insert state is left as it is.
    if (TDataSet *Data = dsrMain->DataSet(); Data->State() == TDataSetState::dsBrowse)
        Data->Edit();
    SetModified(true);
}

// Sets the columns FromColumn to ToColumn, both included, on each line. FFilling switches off the
// rules of DataItemChanged: with them, clearing all four columns would go wrong, since unticking
// Add after View would tick View again.
void TfrmZOLTGroupEditor::SetAll(QTreeWidget *List, int FromColumn, int ToColumn, bool Checked) {
    FFilling = true;
    for (int I = 0; I < List->topLevelItemCount(); ++I)
        for (int C = FromColumn; C <= ToColumn; ++C)
            List->topLevelItem(I)->setCheckState(C, Checked ? Qt::Checked : Qt::Unchecked);
    FFilling = false;
    if (TDataSet *Data = dsrMain->DataSet(); Data->State() == TDataSetState::dsBrowse)
        Data->Edit();
    SetModified(true);
}

void TfrmZOLTGroupEditor::SelectAllDataClick() {
    SetAll(tlsData, 1, 4, true);
}
void TfrmZOLTGroupEditor::UnselectAllDataClick() {
    SetAll(tlsData, 1, 4, false);
}
// Two passes, because View gets the opposite state of the other three; each line ends with the
// value 1.
void TfrmZOLTGroupEditor::AllViewOnlyClick() {
    SetAll(tlsData, 2, 4, false);
    SetAll(tlsData, 1, 1, true);
}
void TfrmZOLTGroupEditor::SelectAllExecuteClick() {
    SetAll(tlsExecute, 1, 1, true);
}
void TfrmZOLTGroupEditor::UnselectAllExecuteClick() {
    SetAll(tlsExecute, 1, 1, false);
}

// Reads the ticks of one permission back as a number, the reverse of FillPermissionLists. View and
// Delete give 1 + 8 = 9. An execute permission gives 17 or 16, so the bit that marks its kind is
// kept even when it is not ticked. A key in neither list gives -1, which differs from 0, a listed
// permission without ticks.
int TfrmZOLTGroupEditor::PermissionValue(const QString &Key) const {
    for (QTreeWidget *List : {tlsData, tlsExecute})
        for (int I = 0; I < List->topLevelItemCount(); ++I) {
            QTreeWidgetItem *Line = List->topLevelItem(I);
            if (Line->data(0, Qt::UserRole).toString() != Key)
                continue;
            if (List == tlsExecute)
                return Line->checkState(1) == Qt::Checked ? 17 : 16;
            int Value = 0;
            for (int C = 0; C < 4; ++C)
                if (Line->checkState(C + 1) == Qt::Checked)
                    Value |= 1 << C;
            return Value;
        }
    return -1;
}

// FFilling is not set here, so the rules of DataItemChanged apply and the editor becomes modified
// when a tick changes. The value 2 on an empty data line therefore ends as 3, as ticking Add also
// ticks View. An unknown key changes nothing.
void TfrmZOLTGroupEditor::SetPermissionValue(const QString &Key, int Value) {
    for (QTreeWidget *List : {tlsData, tlsExecute})
        for (int I = 0; I < List->topLevelItemCount(); ++I) {
            QTreeWidgetItem *Line = List->topLevelItem(I);
            if (Line->data(0, Qt::UserRole).toString() != Key)
                continue;
            for (int C = 0; C < (List == tlsExecute ? 1 : 4); ++C)
                Line->setCheckState(C + 1, Value & (1 << C) ? Qt::Checked : Qt::Unchecked);
        }
}

// Builds the whole text anew from the lists, which must have been filled before. Entries of the
// old text whose key is no longer registered are not carried over. GroupID must be the final
// number, since it is part of each value's key.
QString TfrmZOLTGroupEditor::PermissionText(int GroupID) const {
    const TInterfacePtr<IZOLTEncryption> E = Encryption();
    TStringList Lines;
    const TZOLTDataList *List = Registered();
    QSet<QString> Seen;
    for (int I = 0; I < List->Count(); ++I) {
        const QString Key = List->Items(I)->ItemName;
        const int Value = PermissionValue(Key);
        // Skips keys that no list shows and repeated keys, so each permission gets a single line,
        // as StoredValue expects.
        if (Value < 0 || Seen.contains(Key))
            continue;
        Seen.insert(Key);
        Lines.Add(Key + QLatin1Char('=') +
                  E->EncryptString(ZOLTLib::StoreIntInString(Value), ValueKey(*E, Key, GroupID)));
    }
    return Lines.Text();
}

bool TfrmZOLTGroupEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Moves what is still in the edit control into the field, so that the name being checked is
    // the one on screen.
    Data->UpdateRecord();
    const QString Name = Data->FieldByName(QStringLiteral("GroupName"))->AsString().trimmed();
    auto Problem = [this](const QString &Text) {
        IssueAtControl(edtGroupName, Tr("Problem"), Text, TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (Name.isEmpty())
        return Problem(Tr("The group name cannot be blank.  Please enter a value for it."));
    // An unchanged name needs no comparison. Otherwise case is ignored: with \"Sales\" in
    // GroupNames, \"SALES\" is refused.
    if (Name != OldGroupName)
        for (int I = 0; I < GroupNames.Count(); ++I)
            if (GroupNames.Strings(I).compare(Name, Qt::CaseInsensitive) == 0)
                return Problem(Tr("This group name is already in use in this system.  Please "
                                  "pick a different group name or cancel."));
    return true;
}

void TfrmZOLTGroupEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // The view's rows live in the login's group table, which holds the counter.
    const int GroupID = ZOLTAdminPostWithKey(dsrMain->DataSet(), QStringLiteral("GroupID"),
                                             QStringLiteral("UserGroups"));

    TDataSet *Record = dsrPermission->DataSet();
    const QString Text = PermissionText(GroupID);
    // An existing record is overwritten, so a group keeps one permission record; a new one gets
    // its two identifying fields first.
    if (Record->Locate(QStringLiteral("LOOKUPID"), Variant(GroupID))) {
        Record->Edit();
    } else {
        Record->Append();
        Record->FieldByName(QStringLiteral("LOOKUPID"))->SetAsInteger(GroupID);
        Record->FieldByName(QStringLiteral("CONFIGNAME"))->SetAsString(PermissionConfig);
    }
    Record->FieldByName(QStringLiteral("CONFIGVALUE"))->SetAsString(Text);
    Record->Post();
    // The group and its permissions are applied together, so a failure cannot store one without
    // the other. With the panel, the posted rows stay in its datasets.
    if (!FromPanel())
        ZOLTAdminApplyInTransaction({cdsMain, FOwnPermission});
}

// Runs after the inherited method to override its text for two kinds: the capitalised and the
// lower-case word for the edited object.
void TfrmZOLTGroupEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = Tr("Group");
    else if (Kind == 4)
        Text = Tr("group");
}

// Returns true once the group is deleted and false when it is the administrator group, the
// permission is missing or the user says no. An invalid ID and a group that still has users raise
// exceptions instead, so callers must be ready for both. With the panel as Form the rows are
// removed from its datasets; otherwise they are deleted in the database.
bool DeleteGroup(int GroupID, bool Verify, QWidget *Form) {
    if (GroupID <= 0)
        throw Exception(QStringLiteral("DeleteGroup: Group delete requires ID!"));
    if (GroupID == AdministratorGroupID) {
        AppMsgBox(Tr("Problem"), Tr("Problem"),
                  Tr("You cannot delete the group \"Administrators\".  This is the administrators "
                     "group and cannot be removed."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
        return false;
    }
    auto *Panel = dynamic_cast<TfrmZOLTConfigUserManagement *>(Form);
    bool HasUsers = false;
    if (Panel) {
        TClientDataSet *Users = Panel->cdsUsers;
        const QString Filter = Users->Filter();
        const bool Filtered = Users->Filtered();
        // A filter could hide users of this group and make it look empty, so it is switched off
        // for the search and restored afterwards.
        Users->SetFiltered(false);
        HasUsers = Users->Locate(QStringLiteral("GroupID"), Variant(GroupID));
        Users->SetFilter(Filter);
        Users->SetFiltered(Filtered);
    } else {
        // Without the panel the users are counted in the database; an empty result counts as no
        // users.
        TStringList Count;
        ZOLTAdminFillNames(
            QStringLiteral("SELECT COUNT(*) FROM Users WHERE GroupID = %1").arg(GroupID), Count,
            false);
        HasUsers = Count.Count() > 0 && Count.Strings(0).toInt() > 0;
    }
    if (HasUsers) {
        AppMsgBox(Tr("Problem"), Tr("Problem"),
                  Tr("This group cannot be deleted because there are users assigned to it.  "
                     "Please change all users assigned to this group to a different group.  When "
                     "there are no users assigned to this group, you will be able to delete it."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
        // The user has already seen the message; EAbort is the RTL's silent exception and stops
        // the caller's operation without a second one.
        throw EAbort(QString());
    }
    if (!ZOLTCheckPermission(QStringLiteral("DeleteGroup"),
                             QStringLiteral("Configure - Groups and Users"),
                             TZOLTPermissionFlag::perView, false))
        return false;
    if (Verify && AppMsgBox(Tr("Confirm Delete"), Tr("Question"),
                            Tr("Are you sure you want to delete this group?"), QString(), QString(),
                            TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2,
                            0, ZOLTSoundOn(), nullptr) != TZOLTMessageBoxResult::frYes)
        return false;
    if (Panel) {
        TClientDataSet *Records = Panel->cdsPermissions;
        const bool Filtered = Records->Filtered();
        Records->SetFiltered(false);
        // Repeats until no record of the group is left, with the filter off so that hidden records
        // are found too.
        while (Records->Locate(QStringLiteral("LOOKUPID"), Variant(GroupID)))
            Records->Delete();
        Records->SetFiltered(Filtered);
        if (Panel->cdsGroups->Locate(QStringLiteral("GroupID"), Variant(GroupID)))
            Panel->cdsGroups->Delete();
        return true;
    }
    // The group's values go with the group; one transaction for both.
    ZOLTAdminInTransaction([GroupID] {
        // One query object runs both statements in turn; both name their parameter GroupID, so the
        // same assignment serves each. The permission rows go first, then the group.
        TZOLTAbstractQuery Query;
        for (const char *SQL : {"DELETE FROM DBCONFIG WHERE LOOKUPID = :GroupID AND CONFIGNAME = "
                                "'PERMISSION'",
                                "DELETE FROM Groups WHERE GroupID = :GroupID"}) {
            TStringList Lines;
            Lines.Add(QLatin1String(SQL));
            Query.SetSQL(Lines);
            Query.ParamByName(QStringLiteral("GroupID"))->SetAsInteger(GroupID);
            Query.ExecSQL();
        }
    });
    return true;
}
