#pragma once

#include "uZOLTReportGeneric.h"

#include <QString>

class TMemDataSet;
class TQRMemo;
class TZOLTAbstractQuery;

enum class TAuditTrailReportPrintType { ptSingle, ptMultiple };

struct TAuditTrailReportOptionSet {
    TAuditTrailReportPrintType PrintType = TAuditTrailReportPrintType::ptSingle;
    QString SingleAuditTrailID;
    bool Preview = false;
};

struct TAuditTrailReportTextOptions {
    QString AuditTrailID;
    bool Preview = false;
};

// "Audit Trail Report": each audit trail's totals, then its claims (rejected first, then by
// patient name) and under each claim its lines. A claim whose patient is gone prints as
// "Unknown patient".
class TfrmAuditTrailReport : public TfrmZOLTReportGeneric {
    Q_OBJECT
    KV_CLASS(TfrmAuditTrailReport, TfrmZOLTReportGeneric)

public:
    explicit TfrmAuditTrailReport(TComponent *AOwner = nullptr);
    ~TfrmAuditTrailReport() override;

    void OpenDatasets() override;
    // The options' run: opens the data and prints or previews.
    void Run(const TAuditTrailReportOptionSet &Options);

    TAuditTrailReportOptionSet Options;
    TZOLTAbstractQuery *qryReport = nullptr;
    // The audit trails the query found: the report's own data.
    TMemDataSet *cdsTrails = nullptr;
    // Per audit trail: the claims' heads, each claim, and each claim's line heads and lines,
    // one row each in print order (RowKind "H", "C", "LH", "L").
    TMemDataSet *cdsRows = nullptr;

private:
    void FillRows();
};

// "Audit Trail Text Report": the stored text of a plain-text audit trail.
class TfrmAuditTrailReportText : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmAuditTrailReportText, TfrmZOLTReport)

public:
    explicit TfrmAuditTrailReportText(TComponent *AOwner = nullptr);
    ~TfrmAuditTrailReportText() override;

    void OpenDatasets() override;
    void Run(const TAuditTrailReportTextOptions &Options);

    TAuditTrailReportTextOptions Options;
    TQRMemo *mmoText = nullptr;
};
