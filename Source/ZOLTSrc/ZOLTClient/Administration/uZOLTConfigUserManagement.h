#pragma once

#include "KVLibGlobal.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTDBForm.h"

#include "RTL/Strings.h"

#include <QHash>
#include <QString>

class QAction;
class QSpinBox;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdxDBGrid;
class TfrmZOLTGroupEditor;
class TfrmZOLTRoleEditor;
class TfrmZOLTUserEditor;

// The settings panel of groups, users and roles. Every change made through its editors stays in
// its client datasets until the configuration window's OK calls Save, which writes them all in
// one transaction; Cancel drops them. New passwords wait here too and go to the server's
// password operation once the transaction is in.
class KVLIB_EXPORT TfrmZOLTConfigUserManagement : public TfrmZOLTDBForm,
                                                  public IZOLTConfigurePlugInWrapperIntf {
    Q_OBJECT
    KV_CLASS(TfrmZOLTConfigUserManagement, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTConfigurePlugInWrapperIntf, IZOLTConfigurePlugInIntf,
                  IZOLTPlugInItemPanelIntf)

public:
    explicit TfrmZOLTConfigUserManagement(TComponent *AOwner);
    ~TfrmZOLTConfigUserManagement() override;

    // The settings panel.
    void Prepare(QWidget *AParent) override;
    bool CheckValidity() override;
    void Save() override;
    QWidget *GetWinControl() override;
    void SetFormHandler(TZOLTFormHandler *AFormHandler) override;
    void FreePanel() override;
    void Show() override;

    // The editors to open; none here, so the framework's are made.
    virtual TfrmZOLTUserEditor *OnNeedUserEditor();
    virtual TfrmZOLTGroupEditor *OnNeedGroupEditor();
    virtual TfrmZOLTRoleEditor *OnNeedRoleEditor();
    // The names of the open datasets' rows (roles as "name=ID").
    void FillGroupNames(TStrings &List);
    void FillUserNames(TStrings &List);
    void FillRoleNames(TStrings &List);

    void itmUserAddClick();
    void itmUserEditClick();
    // Marks the user inactive; users are never removed, user 1 never touched.
    void itmUserDeleteClick();
    void itmGroupAddClick();
    void itmGroupEditClick();
    void itmRoleAddClick();
    void itmRoleEditClick();
    // The users grid follows the selected group.
    void GroupChanged();
    void UpdateButtons();

    // The pending new passwords by user ID.
    const QHash<int, QString> &PendingPasswords() const { return FPasswords; }
    TZOLTFormHandler *PanelFormHandler() const { return FFormHandler; }

    TClientDataSet *cdsGroups = nullptr;
    TClientDataSet *cdsUsers = nullptr;
    TClientDataSet *cdsEmailSets = nullptr;
    TClientDataSet *cdsPermissions = nullptr;
    TClientDataSet *cdsRoles = nullptr;
    TClientDataSet *cdsUser2Role = nullptr;
    TDataSource *dsrGroups = nullptr;
    TDataSource *dsrUsers = nullptr;
    TDataSource *dsrRoles = nullptr;
    TdxDBGrid *grdGroups = nullptr;
    TdxDBGrid *grdUsers = nullptr;
    TdxDBGrid *grdRoles = nullptr;
    QToolBar *tbrGroups = nullptr;
    QToolBar *tbrUsers = nullptr;
    QToolBar *tbrRoles = nullptr;
    QAction *itmGroupAdd = nullptr;
    QAction *itmGroupEdit = nullptr;
    QAction *itmGroupDelete = nullptr;
    QAction *itmUserAdd = nullptr;
    QAction *itmUserEdit = nullptr;
    QAction *itmUserDelete = nullptr;
    QAction *itmRoleAdd = nullptr;
    QAction *itmRoleEdit = nullptr;
    QAction *itmRoleDelete = nullptr;
    QSpinBox *speChangePasswordXDays = nullptr;

private:
    int CurrentID(TClientDataSet *Data, const QString &Field) const;
    void SetFilter(TClientDataSet *Data, const QString &Filter);
    // After an editor closed: the filters off, the group and the row selected again.
    void Restore(int GroupID, int UserID);
    void RestoreWhenClosed(QObject *Editor, int GroupID, int UserID);
    // The editor a descendant gives, else the framework's.
    template <class T> T *OpenEditor(T *Given);
    // With the name lists filled and new passwords kept here.
    TfrmZOLTUserEditor *OpenUserEditor();
    // RoleID 0: a new role.
    void OpenRoleEditor(int RoleID);

    TZOLTFormHandler *FFormHandler = nullptr;
    QHash<int, QString> FPasswords;
    bool FPrepared = false;
};
