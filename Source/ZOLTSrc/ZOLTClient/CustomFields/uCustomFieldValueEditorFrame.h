#pragma once

#include "KVLibGlobal.h"
#include "uZOLTCustomFieldValueEditorFrame.h"

// The product's custom-field frame, as the insurance-company and patient editors embed it.
class KVLIB_EXPORT TfraCustomFieldValueEditorFrame : public TfraZOLTCustomFieldValueEditorFrame {
    Q_OBJECT
    KV_CLASS(TfraCustomFieldValueEditorFrame, TfraZOLTCustomFieldValueEditorFrame)

public:
    using TfraZOLTCustomFieldValueEditorFrame::TfraZOLTCustomFieldValueEditorFrame;
    ~TfraCustomFieldValueEditorFrame() override;
};
