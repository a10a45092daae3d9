/*
 * Declares a thin subclass of the expression editor that adds no fields or editing methods, so
 * behaviour is inherited.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTMailMergeExpressionEditor.h"

// The window modules open: "Expression Editor", without help.
class KVLIB_EXPORT TfrmMailMergeExpressionEditor : public TfrmZOLTMailMergeExpressionEditor {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeExpressionEditor, TfrmZOLTMailMergeExpressionEditor)

public:
    explicit TfrmMailMergeExpressionEditor(TComponent *AOwner);
    ~TfrmMailMergeExpressionEditor() override;
};
