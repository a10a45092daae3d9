#pragma once

#include "uStatementInclude.h"

#include <QByteArray>
#include <QString>

class QWidget;

// What the caller of a printed statement fills before printing (the options window, the receipt
// options). Dates are day values; DueDate 0 means due on receipt. Notes is rich text, the receipt
// note.
struct TStatementPatientOptionSet {
    bool Preview = true;
    int StatementID = 0;
    int BatchID = 0; // 0 or less: every row of the set
    TDateTime StatementDate;
    TDateTime DueDate;
    TStatementType StatementType = TStatementType::stGroup;
    TDateTime ReceiptDate;
    QString PayableTo;
    QByteArray Notes;
};

// Prints or previews one statement set. True when the pages were shown or went to the printer;
// false when the print failed to start, failed or was cancelled (its error has been shown, and no
// billing history or printed mark was written).
bool StatementPatients(const TStatementPatientOptionSet &Options, QWidget *Parent = nullptr);
