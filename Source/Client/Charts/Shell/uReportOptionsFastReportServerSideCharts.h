#pragma once

#include "uReportOptionsFastReportServerSide.h"

#include "RTL/Interfaces.h"

#include <memory>

class IReportsChartsSvc;
class TRORemoteService;

// The base of the EMR module's server-side reports: its remote-service component of the chart
// reports service follows the session's connection while the window lives, and the service
// interface is taken from it when the window is made.
class TfrmReportOptionsFastReportServerSideCharts : public TfrmReportOptionsFastReportServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsFastReportServerSideCharts, TfrmReportOptionsFastReportServerSide)

public:
    explicit TfrmReportOptionsFastReportServerSideCharts(TComponent *AOwner);
    ~TfrmReportOptionsFastReportServerSideCharts() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    std::unique_ptr<TRORemoteService> ReportsChartsSvcComp;
    TInterfacePtr<IReportsChartsSvc> ReportsChartsSvc;

private:
    void Unregister();
    bool FRegistered = false;
};
