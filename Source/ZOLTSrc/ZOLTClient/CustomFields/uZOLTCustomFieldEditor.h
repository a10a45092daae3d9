#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QToolBar;
class TdxDBGrid;
class TfrmZOLTCustomFieldDefinitionEditor;
class TZOLTAbstractConnection;
class TZOLTFormHandler;
class TZOLTMessageQueue;

// The custom-field definitions of one kind of record. Additions, changes and deletions stay in
// cdsMain until Save, which stores them all or none and only then tells the open windows
// (60002 per definition saved, 60003 per definition deleted, with the kind and the ID).
// Deleting a definition deletes its values as well.
class KVLIB_EXPORT TfrmZOLTCustomFieldEditor : public TfrmZOLTEditor {
    Q_OBJECT
    KV_CLASS(TfrmZOLTCustomFieldEditor, TfrmZOLTEditor)

public:
    // Answers the definition editor to use; nullptr makes a simulated-modal one.
    using TNeedEditorEvent = std::function<TfrmZOLTCustomFieldDefinitionEditor *()>;

    explicit TfrmZOLTCustomFieldEditor(TComponent *AOwner);
    ~TfrmZOLTCustomFieldEditor() override;

    // Opens the list of the kind and shows the window.
    using TfrmZOLTEditor::Edit;
    virtual bool Edit(TZOLTFormHandler *FormHandler, TZOLTAbstractConnection *Connection,
                      QWidget *ParentForm, int CustomFieldDefTypeID);

    // The editor reads its own list: no record query.
    void CheckDatasetDataSource() override;
    bool CheckValidity() override;
    // Applies cdsMain's changes as one, then sends the queued messages. A failure raises the
    // database layer's error and sends nothing.
    void SaveChanges() override;
    void FormCreate(TObject *Sender) override;

    void itmAddClick();
    void itmEditClick();
    void itmDeleteClick();
    // Enables Edit and Delete when there are rows, shows stcNone when there are none.
    void UpdateItems();

    int CustomFieldDefTypeID() const { return FCustomFieldDefTypeID; }
    TZOLTAbstractConnection *Connection() const { return FConn; }
    // The form handler of the simulated-modal definition editors.
    TZOLTFormHandler *CustomFieldFormHandler() const { return FCustomFieldFormHandler.get(); }

    QGroupBox *boxCustomFields = nullptr;
    QToolBar *tbrCustomFields = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmDelete = nullptr;
    QMenu *popCustomFields = nullptr;
    TdxDBGrid *grdMain = nullptr;
    QLabel *stcNone = nullptr;
    // Messages for the open windows, sent after a successful save.
    std::unique_ptr<TZOLTMessageQueue> MsgQueue;
    TZOLTFormHandler *MsgBoxFormHandler = nullptr;
    TNeedEditorEvent OnNeedEditor;

protected:
    // The header of a descendant's own (the product's kind label) goes above the list.
    QWidget *ClientArea() const { return FClient; }

private:
    void OpenDefinitionEditor(bool Adding);

    QWidget *FClient = nullptr;
    TZOLTAbstractConnection *FConn = nullptr;
    int FCustomFieldDefTypeID = 0;
    // The simulated-modal definition editors are this window's own.
    std::unique_ptr<TZOLTFormHandler> FCustomFieldFormHandler;
};
