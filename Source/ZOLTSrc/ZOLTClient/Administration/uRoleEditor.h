#pragma once

#include "KVLibGlobal.h"
#include "uZOLTRoleEditor.h"

// The product's role editor ("Role Editor"): the framework's, with the product's help topic.
class KVLIB_EXPORT TfrmRoleEditor : public TfrmZOLTRoleEditor {
    Q_OBJECT
    KV_CLASS(TfrmRoleEditor, TfrmZOLTRoleEditor)

public:
    explicit TfrmRoleEditor(TComponent *AOwner);
    ~TfrmRoleEditor() override;

    void FormCreate(TObject *Sender) override;
};
