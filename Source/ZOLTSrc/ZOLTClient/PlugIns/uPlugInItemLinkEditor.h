#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPlugInItemLink.h"
#include "uZOLTPlugInItemLinkEditor.h"

// The product's item link editor: "Configure List", with its help page.
class KVLIB_EXPORT TfrmPlugInItemLinkEditor : public TfrmZOLTPlugInItemLinkEditor {
    Q_OBJECT
    KV_CLASS(TfrmPlugInItemLinkEditor, TfrmZOLTPlugInItemLinkEditor)

public:
    static constexpr int HelpContextID = 1323;

    explicit TfrmPlugInItemLinkEditor(TComponent *AOwner);
    ~TfrmPlugInItemLinkEditor() override;
};

// The product's toolbar and menu link: Configure opens the product's editor as an MDI window
// owned by the link's FormOwner.
class KVLIB_EXPORT TPlugInItemLinkTBX : public TZOLTPlugInItemLinkTBX {
public:
    using TZOLTPlugInItemLinkTBX::TZOLTPlugInItemLinkTBX;
    ~TPlugInItemLinkTBX() override;

    TfrmZOLTPlugInItemLinkEditor *NeedEditorForm() override;
};
