#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include "RTL/Strings.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TClientDataSet;
class TDataSetProvider;
class TDBEdit;
class TDataSource;
class TKelDBIDComboBox;

// One user: name (lower case), password, group, names, inactive flag and roles.
//
// Opened from the user management panel (the parent form given to Add or Edit) it edits the
// panel's datasets and the panel stores everything with its own save; opened on its own it reads
// the user, the user's roles, the groups and the roles itself and saves the user with the roles
// in one transaction.
//
// The stored password never comes to the client: the box starts empty and an empty box leaves
// the password as it is (a new user needs one). A typed password goes to the server's password
// operation, never into the user's row: through OnNewPassword when the panel holds the editor
// (it is sent once the panel's transaction is in), else right after the save.
class KVLIB_EXPORT TfrmZOLTUserEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmZOLTUserEditor, TfrmZOLTEditor)

public:
    explicit TfrmZOLTUserEditor(TComponent *AOwner);
    ~TfrmZOLTUserEditor() override;

    // A new user in group GroupID, DetailID 0.
    using TfrmZOLTEditor::Add;
    virtual bool Add(int GroupID, QWidget *AParentForm);
    bool Add(QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;
    bool Edit(int ID, QWidget *AParentForm) override;
    bool Edit(const QString &ID, QWidget *AParentForm) override;

    // On the panel's datasets when the parent form is the panel, else the editor's own.
    void CheckDatasetDataSource() override;
    void NewRecord() override;
    void AfterOpenDatasetsAndGetData() override;
    // Name taken (other users, without regard to case), name blank, password blank for a new
    // user, a short password confirmed, a group chosen; each at its field under "Problem".
    bool CheckValidity() override;
    void SaveChanges() override;
    // Kinds 3 "User", 4 "user".
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;

    // The password typed in the box; empty: unchanged.
    QString NewPassword() const;
    // The user being edited (0 before a new user's key is made).
    int UserID() const;
    // Called with the user's ID and the new password when the editor is the panel's; the panel
    // keeps it until its own save. Unset: the editor sends it itself after saving.
    std::function<void(int UserID, const QString &Password)> OnNewPassword;

    // The name lists: other users' names; roles and groups as "name=ID" lines.
    TStringList UserNames;
    TStringList RoleList;
    TStringList GroupList;
    // The name when opened; empty for a new user.
    QString OldUserName;
    int AddGroupID = 0;

    // Controls. Descendants add their rows to layGeneral (a form layout on tabGeneral) or their
    // boxes to layGeneralPage below it.
    QTabWidget *pgcMain = nullptr;
    QWidget *tabGeneral = nullptr;
    QWidget *tabRoles = nullptr;
    QVBoxLayout *layGeneralPage = nullptr;
    QFormLayout *layGeneral = nullptr;
    TDBEdit *edtUserName = nullptr;
    QLineEdit *edtPassword = nullptr;
    QLabel *lblGroup = nullptr;
    TKelDBIDComboBox *cbxGroup = nullptr;
    TDBEdit *edtFirstName = nullptr;
    TDBEdit *edtMiddleName = nullptr;
    TDBEdit *edtLastName = nullptr;
    TDBEdit *edtNameSuffix = nullptr;
    QCheckBox *chkUserInactive = nullptr;
    QListWidget *lstAvailable = nullptr;
    QListWidget *lstSelected = nullptr;
    QPushButton *btnAddRole = nullptr;
    QPushButton *btnRemoveRole = nullptr;

    // The user's roles: the panel's user-to-role rows, or the editor's own.
    TDataSource *dsrUser2Role = nullptr;

    // ">>" and "<<": move the current role and add or delete its user-to-role row.
    void AddRoleClick();
    void RemoveRoleClick();

protected:
    // After a record was loaded or started: the controls that follow the record (the inactive
    // box, the role lists, the user-1 rules). Descendants extend it.
    virtual void RecordChanged();

private:
    bool FromPanel() const;
    void FillRoleLists();
    void UpdateRoleButtons();
    void OpenOwnData();
    TDataSet *Users() const;
    TDataSet *User2Role() const;

    QPointer<QWidget> FParentPanel;
    std::unique_ptr<TClientDataSet> FOwnUser2Role;
    std::unique_ptr<TZOLTAbstractQuery> FOwnUser2RoleQuery;
    std::unique_ptr<TDataSetProvider> FOwnUser2RoleProvider;
    bool FLoading = false;
};

// The server's password operation: the user's new password, stored by the server as its salted
// hash. Refused by the server for a session that may not configure groups and users, for a
// password shorter than the server's minimum or longer than 30 characters.
KVLIB_EXPORT void ZOLTSetUserPassword(int UserID, const QString &Password);
// The shortest password the server's password operation takes.
KVLIB_EXPORT int ZOLTPasswordMinLength();
