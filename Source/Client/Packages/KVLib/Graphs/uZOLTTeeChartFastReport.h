#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <memory>

class TCustomChart;
class TfrxChartView;
class TfrxReport;
class TfrxReportPage;
class TZOLTPreviewFastReportFactory;

// Prints a chart through a one-page report: Page1 on Letter with 0.5 in margins, filled by the
// chart view "Chart"; the prepared page goes through a temporary file to the report preview.
class KVLIB_EXPORT TZOLTTeeChartFastReport : public TObject {
public:
    TZOLTTeeChartFastReport();
    ~TZOLTTeeChartFastReport() override;

    void PrintPortrait(const TCustomChart &Chart, bool Preview);
    void PrintLandscape(const TCustomChart &Chart, bool Preview);

    // A new factory, which frees itself.
    virtual TZOLTPreviewFastReportFactory *NeedPreviewFastReportFactory() = 0;

    TfrxReport *frxReport() const { return FReport.get(); }
    TfrxReportPage *Page1 = nullptr;
    TfrxChartView *Chart = nullptr;

private:
    // A failure deletes the temporary file and reaches the caller.
    void InternalPrint(const TCustomChart &Source, bool Preview);

    std::unique_ptr<TfrxReport> FReport;
};
