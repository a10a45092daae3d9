#pragma once

#include "uStatementInclude.h"
#include "uStatementPrintParts.h"

#include "uZOLTReport.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

class QWidget;
class TDataSet;
class TMemDataSet;
class TQRBand;
class TQRCustomBand;
class TQRGroup;
class TQRLabel;
class TQRShape;
class TQRSubDetail;
class TZOLTAbstractQuery;

// What the options window fills before an employer statement prints. BatchID 0 or less prints
// the whole set; DueDate 0 hides the due date.
struct TStatementEmployerOptionSet {
    bool Preview = true;
    int StatementID = 0;
    int BatchID = 0;
    TDateTime DueDate;
    TStatementType StatementType = TStatementType::stGroup;
};

// The employer statement: one statement per employer of an employer set, each on a new page,
// listing the lines it owes for with the visits' charge lines and the employer's balance.
// Records no billing history and marks nothing printed.
class TfrmStatementEmployer : public TfrmZOLTReport {
    Q_OBJECT
    KV_CLASS(TfrmStatementEmployer, TfrmZOLTReport)

public:
    explicit TfrmStatementEmployer(TComponent *AOwner);
    ~TfrmStatementEmployer() override;

    // Builds the employer query from Options and prints or previews.
    void StatementsEmployer();
    void OpenDatasets() override;

    TStatementEmployerOptionSet Options;
    // The date printed as the statement date; today unless set.
    TDateTime Today;

    TMemDataSet *cdsEmployers = nullptr;
    // The current employer's lines, each visit's charge lines after it (Kind "P").
    TMemDataSet *cdsLines = nullptr;

private:
    void BuildBands();
    void LoadLines();

    TStatementOfficeBlock FOffice;
    int FPage = 1;
    QString FLastEmployer;
};

// The options window's start: the report made, set up and started; false when starting it
// failed (the report freed and the error shown).
bool StatementsEmployer(const TStatementEmployerOptionSet &Options, QWidget *Parent = nullptr);
