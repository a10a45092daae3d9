/*
 * Sends printed charts to the program's own report preview by supplying its factory.
 */
#include "uTeeChartFastReport.h"

#include "uPreviewFastReport.h"

TTeeChartFastReport::TTeeChartFastReport() = default;
TTeeChartFastReport::~TTeeChartFastReport() = default;

TZOLTPreviewFastReportFactory *TTeeChartFastReport::NeedPreviewFastReportFactory() {
    return new TPreviewFastReportFactory;
}
