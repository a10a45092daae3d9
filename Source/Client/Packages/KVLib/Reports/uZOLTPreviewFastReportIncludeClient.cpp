/*
 * Anchors the toolbar item interface's destructor in this one source file.
 */
#include "uZOLTPreviewFastReportIncludeClient.h"

IZOLTPreviewFastReportItem::~IZOLTPreviewFastReportItem() = default;
