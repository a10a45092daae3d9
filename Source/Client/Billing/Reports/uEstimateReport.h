#pragma once

#include "uZOLTReportGeneric.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportOptions.h"

class TMemDataSet;

// One estimate (a transaction whose lines are procedures) as a preview: its header and a line
// per procedure of its treatment lines.
class TfrmEstimateReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmEstimateReport, TfrmZOLTReportGeneric)

public:
    struct TEstimateReportOptions {
        bool Preview = true;
    };

    explicit TfrmEstimateReport(TComponent *AOwner = nullptr);
    ~TfrmEstimateReport() override;

    // The header and the lines of the transaction; false when there is no such transaction.
    bool Fill(int TransactionID);
    void Run();

    TEstimateReportOptions Options;
    TMemDataSet *cdsEstimate = nullptr;
    TMemDataSet *cdsDetails = nullptr;
};

// Never shown: it only reads the estimate and hands the preview over.
class TfrmEstimateReportOptions : public TfrmZOLTReportOptions {
    Q_OBJECT
    KV_CLASS(TfrmEstimateReportOptions, TfrmZOLTReportOptions)

public:
    explicit TfrmEstimateReportOptions(TComponent *AOwner);
    ~TfrmEstimateReportOptions() override;

    void TempEntryPoint(int ATransactionID);
    void Print(bool Preview) override;

    int TransactionID = 0;
};

// Previews the estimate; an unknown transaction (0 included) shows nothing.
void OpenEstimateReportOptions(int TransactionID);

// The report item's object: "TRANSACTIONID" of the name=value lines, 0 when missing or not a
// number; "DENTAL" is not read.
class TEstimateWrapper : public TZOLTInterfacedObject,
                         public IZOLTPlugInItemIntf,
                         public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};
