#pragma once

#include "KVLibGlobal.h"
#include "uZOLTTeeChartFastReport.h"

// Prints charts into the program's report preview.
class KVLIB_EXPORT TTeeChartFastReport : public TZOLTTeeChartFastReport {
public:
    TTeeChartFastReport();
    ~TTeeChartFastReport() override;
    TZOLTPreviewFastReportFactory *NeedPreviewFastReportFactory() override;
};
