#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class TDBEdit;
class TKelDBIDComboBox;
class TZOLTAbstractConnection;
class TfrmZOLTCustomFieldEditor;

// One custom-field definition: the list editor's current row, edited in place. Saving posts the
// row into the list's pending changes (with a new key and the list's kind when it is new) and
// queues 60002 in the list's queue; the list stores it with its own Save.
class KVLIB_EXPORT TfrmZOLTCustomFieldDefinitionEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmZOLTCustomFieldDefinitionEditor, TfrmZOLTEditor)

public:
    explicit TfrmZOLTCustomFieldDefinitionEditor(TComponent *AOwner);
    ~TfrmZOLTCustomFieldDefinitionEditor() override;

    void Init(TZOLTAbstractConnection *Connection);
    // The parent must be a TfrmZOLTCustomFieldEditor: "<class>: ParentForm is not correct type!"
    // otherwise. Both show the window after the base operation.
    bool Add(QWidget *AParentForm) override;
    using TfrmZOLTEditor::Edit;
    bool Edit(const QString &ID, QWidget *AParentForm) override;

    // The row is the list's: no dataset or query of its own.
    void CheckDatasetDataSource() override;
    // A blank name is refused with a balloon at the name.
    bool CheckValidity() override;
    void SaveChanges() override;
    // Kinds 3 "Custom Field", 4 "custom field", 1003 the delete question.
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;
    // A pending edit or insert of the row is cancelled.
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    TfrmZOLTCustomFieldEditor *ListEditor() const { return FListEditor; }

    QWidget *pnlName = nullptr;
    QLabel *lblCustomFieldDefName = nullptr;
    TDBEdit *edtCustomFieldDefName = nullptr;
    QGroupBox *boxProperties = nullptr;
    QLabel *lblCustomFieldDefDataType = nullptr;
    TKelDBIDComboBox *cbxCustomFieldDataType = nullptr;

private:
    void TakeParent(QWidget *AParentForm);

    TZOLTAbstractConnection *FConn = nullptr;
    QPointer<TfrmZOLTCustomFieldEditor> FListEditor;
};
