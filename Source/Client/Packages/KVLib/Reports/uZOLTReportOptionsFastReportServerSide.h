#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportFastReportServerSideHelper.h"
#include "uZOLTReportOptions.h"

// The base of the report-options windows whose reports the server renders: Print and Preview
// ask the descendant for the server's file and hand it to the helper, which downloads and shows
// or prints it.
class KVLIB_EXPORT TfrmZOLTReportOptionsFastReportServerSide
    : public TfrmZOLTReportOptions,
      public IZOLTReportFastReportServerSideHelperConsumer {
    Q_OBJECT
    KV_CLASS(TfrmZOLTReportOptionsFastReportServerSide, TfrmZOLTReportOptions)
    KV_INTERFACES(TfrmZOLTReportOptions, IZOLTReportFastReportServerSideHelperConsumer)

public:
    explicit TfrmZOLTReportOptionsFastReportServerSide(TComponent *AOwner);
    ~TfrmZOLTReportOptionsFastReportServerSide() override;

    // The inherited checks and OnPrint, then the generate-download-print run.
    void Print(bool Preview) override;
    // A new helper, freed after the run.
    virtual TZOLTReportFastReportServerSideHelper *NeedReportServerSideHelper() = 0;
    // The concrete report: its options filled from the criteria, its operation called.
    void GetReportFromServer(QString &FileID) override = 0;
    void ReportEmpty() override;
};
