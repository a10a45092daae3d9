#pragma once

#include "KVLibGlobal.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>
#include <QTableView>

#include <vector>

class QColor;
class QPainter;
class QRect;
class TPatVisitModel;

// One posted charge with what is still owed on it.
struct TPatVisit {
    int PatientID = 0;
    QString PatientName;
    int DoctorID = 0;
    QString DoctorName;
    int LocationID = 0;
    TDateTime TransactionDate;
    int TransactionID = 0;
    QString TransactionType;
    // The charge's DetailID.
    int VisitID = 0;
    Currency Charged;
    Currency Paid;
    Currency PatientOwes;
    Currency InsuranceOwes;
    Currency EmployerOwes;
    Currency Left;
    // For the caller's use.
    bool Affected = false;
};

using TPatVisitList = std::vector<TPatVisit>;

// The draw grid of a charge list: row 0 is the header, row r shows entry r - 1 of the list it
// is given, painted by TPatientVisitLister::drwChargesDrawCell. Eight columns.
class KVLIB_EXPORT TPatVisitDrawGrid : public QTableView {
public:
    static constexpr int ColCount = 8;

    explicit TPatVisitDrawGrid(QWidget *Parent = nullptr);
    ~TPatVisitDrawGrid() override;

    // The list painted; the caller keeps it alive while the grid shows it.
    void SetPatVisits(const TPatVisitList *List);
    const TPatVisitList *PatVisits() const { return FPatVisits; }

    int RowCount() const;
    void SetRowCount(int Value);
    // The current row, -1 for none.
    int Row() const;
    void SetRow(int Value);
    int ColWidths(int Col) const;
    void SetColWidths(int Col, int Width);

private:
    TPatVisitModel *FModel;
    const TPatVisitList *FPatVisits = nullptr;
};

// A patient's, or a family's, posted charges with their owed amounts, for the charge drop-down
// and the account tab of billing.
class KVLIB_EXPORT TPatientVisitLister {
public:
    TPatientVisitLister();
    ~TPatientVisitLister();

    // Clears List and fills it with the posted charges of the patient (of the patient's family
    // with WholeFamily), newest first; without ShowPaid the settled ones are left out. A grid,
    // when given, is sized to the list and shown only when the list holds a row. PatientID 0
    // only clears the list. Raises "Patient could not be found!", "Could not find patient" and
    // "Not matching TranPaid record.".
    void FillPatientVisits(TPatVisitList &List, TPatVisitDrawGrid *Grid, bool ShowPaid,
                           bool WholeFamily, int PatientID);

    // Paints one cell of the grid over the list: the header in row 0, entry Row - 1 below it.
    static void drwChargesDrawCell(TPatVisitDrawGrid *Grid, int Col, int Row, const QRect &Rect,
                                   bool Selected, const TPatVisitList &List, QPainter &Canvas);

    TPatVisitList &PatVisits() { return FPatVisits; }

private:
    TPatVisitList FPatVisits;
};

// Sets the painter up for a cell of a transaction list and fills it: the header bold on button
// face; a selected cell on the colour of the transaction type with white text; any other on
// the window colour with text in the type's colour. A selected cell of a focused grid gets a
// frame line in the highlight colour along its top and bottom, and along the left in the first
// column or the right in the last, so that the row reads as one bar.
KVLIB_EXPORT void PrepareTransactionCanvas(const QString &TransactionType, const QRect &Rect,
                                           QPainter &Canvas, bool IsLastCol, bool IsFirstCol,
                                           bool IsFixed, bool Focused, bool Selected);
// The colour of a transaction type by its first letter; clWindowText's colour for a blank or
// a letter without one.
KVLIB_EXPORT QColor TransactionTypeColor(const QString &TransactionType);
