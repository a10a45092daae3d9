#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include "RTL/Strings.h"

#include <QPointer>

class TDBEdit;

// One role: its name. Edits the panel's roles when opened from the user management panel.
class KVLIB_EXPORT TfrmZOLTRoleEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmZOLTRoleEditor, TfrmZOLTEditor)

public:
    explicit TfrmZOLTRoleEditor(TComponent *AOwner);
    ~TfrmZOLTRoleEditor() override;

    bool Add(QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;
    bool Edit(const QString &ID, QWidget *AParentForm) override;
    void CheckDatasetDataSource() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    // Kinds 3 "Role", 4 "role".
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;

    // The roles as "name=ID".
    TStringList RoleList;
    TDBEdit *edtRoleName = nullptr;

private:
    QPointer<QWidget> FParentPanel;
};
