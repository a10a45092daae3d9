#pragma once

#include "KVLibGlobal.h"
#include "uReportOptionsTeeChartServerSide.h"

#include "RTL/Interfaces.h"

#include <memory>

class IReportsCoreSvc;
class TRORemoteService;

// The base of the graphs of the core reports service: its remote-service component follows the
// session's connection while the window lives.
class KVLIB_EXPORT TfrmReportOptionsTeeChartServerSideMain
    : public TfrmReportOptionsTeeChartServerSide {
    Q_OBJECT
    KV_CLASS(TfrmReportOptionsTeeChartServerSideMain, TfrmReportOptionsTeeChartServerSide)

public:
    explicit TfrmReportOptionsTeeChartServerSideMain(TComponent *AOwner);
    ~TfrmReportOptionsTeeChartServerSideMain() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;

    std::unique_ptr<TRORemoteService> ReportsMainSvcComp;
    TInterfacePtr<IReportsCoreSvc> ReportsMainSvc;

private:
    bool FRegistered = false;
};
