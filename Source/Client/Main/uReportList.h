#pragma once

#include "uZOLTReportList.h"

#include "uZOLTPlugInClientHelper.h"

// The program's "Reports and Graphs" window: a saved report file opens in the report preview.
class TfrmReportList : public TfrmZOLTReportList {
    Q_OBJECT
    KV_CLASS(TfrmReportList, TfrmZOLTReportList)

public:
    explicit TfrmReportList(TComponent *AOwner);
    ~TfrmReportList() override;

    // Read through the stored form's checked reader: a file that is not a whole report raises
    // and opens nothing.
    void LoadReportFile(const QString &FileName) override;
};

// The navigator item's object: brings the open window forward, else opens a new one.
TZOLTPlugInFactoryProc ReportListWrapperFactory();
