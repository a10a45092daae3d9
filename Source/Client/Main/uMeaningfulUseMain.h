#pragma once

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <memory>

class QAction;
class QLabel;
class QToolBar;
class TDoctorSelectDataFrame;
class TKelButton;
class TMeaningfulUseResults;
class TMeaningfulUseSvcClient;
class TZOLTCriteriaDateSelect;
class TdxTreeList;

// "Meaningful Use Dashboard": for the chosen dates, each measure of the server's four groups
// with its threshold and whether the office and every provider meet it, and under it each
// provider's figures (all providers, or the chosen one's only).
class TfrmMeaningfulUseMain : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmMeaningfulUseMain, TfrmZOLTDBForm)

public:
    explicit TfrmMeaningfulUseMain(TComponent *AOwner);
    ~TfrmMeaningfulUseMain() override;
    // The frames' lookup data loaded.
    void AfterConstruction() override;

    // The results loaded under the hourglass, the tree focused.
    void Go();
    // The tree again from the server's results for the dates.
    void LoadResults();
    // The report options window with the dashboard's dates; an open one only comes forward.
    void PrintReport();

    // The tree's columns.
    enum TMetricColumn { mcDescription, mcDenominator, mcNumerator, mcPercentage, mcMeets };

    QLabel *lblProvider = nullptr;
    TDoctorSelectDataFrame *DoctorSelect = nullptr;
    TZOLTCriteriaDateSelect *DateSelect = nullptr;
    TKelButton *btnGetResults = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *actPrintReport = nullptr;
    QAction *actHelp = nullptr;
    QAction *actClose = nullptr;
    TdxTreeList *tlsMetrics = nullptr;

private:
    std::unique_ptr<TMeaningfulUseSvcClient> FSvc;
    std::unique_ptr<TMeaningfulUseResults> FMUResults;
};

// QuickNav's "Meaningful Use Dashboard: 2014": a new window each time, shown without results.
TZOLTPlugInFactoryProc MeaningfulUseDashboardFactory();
