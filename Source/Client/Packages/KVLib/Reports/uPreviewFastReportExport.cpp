/*
 * Registers the export dialog class; its behaviour is inherited unchanged.
 */
#include "uPreviewFastReportExport.h"

KV_DEFINE_CLASS(TfrmPreviewFastReportExport, TfrmZOLTPreviewFastReportExport)

TfrmPreviewFastReportExport::~TfrmPreviewFastReportExport() = default;
