#pragma once

#include "uZOLTConfigUserManagement.h"

// The product's user management panel: the framework's, with the product's user and role
// editors; groups keep the framework's editor.
class TfrmConfigUserManagement : public TfrmZOLTConfigUserManagement {
    Q_OBJECT
    KV_CLASS(TfrmConfigUserManagement, TfrmZOLTConfigUserManagement)

public:
    explicit TfrmConfigUserManagement(TComponent *AOwner);
    ~TfrmConfigUserManagement() override;

    // MDI-modal under the panel's form handler.
    TfrmZOLTUserEditor *OnNeedUserEditor() override;
    TfrmZOLTRoleEditor *OnNeedRoleEditor() override;
};

inline constexpr char UserManagementItemID[] = "C6D935BF0C0F468DA2D3AE6089470D31";
