#pragma once

#include "uStatementPrintParts.h"

#include "uZOLTReport.h"

#include "RTL/Currency.h"

#include <QString>

class QWidget;
class TMemDataSet;

struct TStatementEmployerInvoiceOptions {
    int StatementID = 0;
    bool Preview = true;
};

// The employer invoice: one page per visit of an employer set (everything applied to it under
// the visit), with the patient, the employer, the lines, the visit's charge lines and the total.
class TfrmStatementEmployerInvoice : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmStatementEmployerInvoice, TfrmZOLTReport)

public:
    explicit TfrmStatementEmployerInvoice(TComponent *AOwner);
    ~TfrmStatementEmployerInvoice() override;

    void EmployerInvoices();
    void OpenDatasets() override;

    TStatementEmployerInvoiceOptions Options;

    TMemDataSet *cdsInvoiceLines = nullptr;
    TMemDataSet *cdsProcedures = nullptr;
    // The invoice being printed: its total so far.
    Currency InvoiceTotal;

private:
    void BuildBands();
    void LoadProcedures();

    TStatementOfficeBlock FOffice;
    struct TEmployer {
        QString Name;
        QString Street;
        QString Street2;
        QString CityStateZip;
    } FEmployer;
    QString FEmployerID;
};

// The options window's start: the report made, set up and started; false when starting it
// failed (the report freed and the error shown).
bool EmployerInvoices(const TStatementEmployerInvoiceOptions &Options, QWidget *Parent = nullptr);
