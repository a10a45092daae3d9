#pragma once

#include "KVLibGlobal.h"
#include "uZOLTCustomFieldDefinitionEditor.h"
#include "uZOLTCustomFieldEditor.h"

class QLabel;

// The product's list editor of custom-field definitions: it names the kind of record, reads
// through the main database connection and edits definitions in MDI-modal windows.
class KVLIB_EXPORT TfrmCustomFieldEditor : public TfrmZOLTCustomFieldEditor {
    Q_OBJECT
    KV_CLASS(TfrmCustomFieldEditor, TfrmZOLTCustomFieldEditor)

public:
    explicit TfrmCustomFieldEditor(TComponent *AOwner);
    ~TfrmCustomFieldEditor() override;

    using TfrmZOLTCustomFieldEditor::Edit;
    bool Edit(TZOLTFormHandler *FormHandler, TZOLTAbstractConnection *Connection,
              QWidget *ParentForm, int CustomFieldDefTypeID) override;
    void FormCreate(TObject *Sender) override;

    QLabel *lblCustomFieldDefTypeLabel = nullptr;
    QLabel *lblCustomFieldDefType = nullptr;
};

// 1 "Insurance Companies", 2 "Patients", 3 "Visits", any other "Unknown".
KVLIB_EXPORT QString CustomFieldDefTypeName(int CustomFieldDefTypeID);

// A new list editor as an MDI window: what record editors hand their custom-field frame as
// the editor to open.
KVLIB_EXPORT TfrmZOLTCustomFieldEditor *CreateCustomFieldEditor();

class KVLIB_EXPORT TfrmCustomFieldDefinitionEditor : public TfrmZOLTCustomFieldDefinitionEditor {
    Q_OBJECT
    KV_CLASS(TfrmCustomFieldDefinitionEditor, TfrmZOLTCustomFieldDefinitionEditor)

public:
    explicit TfrmCustomFieldDefinitionEditor(TComponent *AOwner);
    ~TfrmCustomFieldDefinitionEditor() override;
};
