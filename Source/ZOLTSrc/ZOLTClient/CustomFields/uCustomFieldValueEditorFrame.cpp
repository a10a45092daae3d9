/*
 * Ties the product's value frame to its base; behaviour is inherited.
 */
#include "uCustomFieldValueEditorFrame.h"

KV_DEFINE_CLASS(TfraCustomFieldValueEditorFrame, TfraZOLTCustomFieldValueEditorFrame)

TfraCustomFieldValueEditorFrame::~TfraCustomFieldValueEditorFrame() = default;
