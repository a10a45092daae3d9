/*
 * Sets only the window caption; all editing behaviour comes from the base class, whose constructor
 * runs first.
 */
#include "uMailMergeExpressionEditor.h"

KV_DEFINE_CLASS(TfrmMailMergeExpressionEditor, TfrmZOLTMailMergeExpressionEditor)

TfrmMailMergeExpressionEditor::TfrmMailMergeExpressionEditor(TComponent *AOwner)
    : TfrmZOLTMailMergeExpressionEditor(AOwner) {
    SetCaption(QStringLiteral("Expression Editor"));
}

TfrmMailMergeExpressionEditor::~TfrmMailMergeExpressionEditor() = default;
