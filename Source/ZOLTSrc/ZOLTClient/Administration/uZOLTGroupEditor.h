#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include "RTL/Strings.h"

#include <QPointer>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDBEdit;
class TDataSource;

// One group: its name and the values of every registered permission, stored as the group's
// permission record (DBCONFIG "PERMISSION", one "key=value" line per permission, each value
// packed and encrypted under the default key, the key and the group ID). Edits the panel's
// datasets when opened from the user management panel, else its own in one transaction.
class KVLIB_EXPORT TfrmZOLTGroupEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmZOLTGroupEditor, TfrmZOLTEditor)

public:
    explicit TfrmZOLTGroupEditor(TComponent *AOwner);
    ~TfrmZOLTGroupEditor() override;

    bool Add(QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;
    // Group 1 shows the information and opens nothing; an ID of 0 or less raises.
    bool Edit(int ID, QWidget *AParentForm) override;
    bool Edit(const QString &ID, QWidget *AParentForm) override;

    void CheckDatasetDataSource() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    // Kinds 3 "Group", 4 "group".
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;

    // The rights shown for a permission (1 view, 2 add, 4 edit, 8 delete; 17 or 16 for an
    // execute permission); -1 for a key not listed.
    int PermissionValue(const QString &Key) const;
    void SetPermissionValue(const QString &Key, int Value);
    // The record's text for the shown values.
    QString PermissionText(int GroupID) const;

    void SelectAllDataClick();
    void UnselectAllDataClick();
    void AllViewOnlyClick();
    void SelectAllExecuteClick();
    void UnselectAllExecuteClick();

    // Other groups' names.
    TStringList GroupNames;
    QString OldGroupName;

    TDBEdit *edtGroupName = nullptr;
    QTreeWidget *tlsData = nullptr;
    QTreeWidget *tlsExecute = nullptr;
    QPushButton *btnSelectAllData = nullptr;
    QPushButton *btnUnselectAllData = nullptr;
    QPushButton *btnAllViewOnly = nullptr;
    QPushButton *btnSelectAllExecute = nullptr;
    QPushButton *btnUnselectAllExecute = nullptr;
    // The group's permission record: the panel's, or the editor's own.
    TDataSource *dsrPermission = nullptr;

private:
    void FillPermissionLists();
    void DataItemChanged(QTreeWidgetItem *Item, int Column);
    void SetAll(QTreeWidget *List, int FromColumn, int ToColumn, bool Checked);
    bool FromPanel() const;

    QPointer<QWidget> FParentPanel;
    TClientDataSet *FOwnPermission = nullptr;
    bool FFilling = false;
};

// Deletes a group that no user belongs to: with Form the panel, from its datasets (stored with
// the panel); without, from the database in one transaction. False for group 1, for a refused
// right or a "No"; a group with users shows why and aborts silently; an ID of 0 or less raises.
KVLIB_EXPORT bool DeleteGroup(int GroupID, bool Verify, QWidget *Form);
