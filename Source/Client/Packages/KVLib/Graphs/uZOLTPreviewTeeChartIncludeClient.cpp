/*
 * Defines the interface's destructor and the toolbar items' type ID.
 */
#include "uZOLTPreviewTeeChartIncludeClient.h"

IZOLTPreviewTeeChartToolbar::~IZOLTPreviewTeeChartToolbar() = default;

QString ZOLTPreviewTeeChartPlugInType() {
    return QStringLiteral("5F00CD3137ED43EFB87D81E5A2AA74B1");
}
