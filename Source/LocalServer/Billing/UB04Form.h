#pragma once

#include <QSqlDatabase>

class TUB04Options;
struct TRptDocument;

// The UB-04 form as the server prints it: US Letter on a 10 cpi, 6 lpi grid (Courier New 12 pt,
// column c at (c - 1) / 10 in, print line l at l / 6 in), the form locators' data at fixed grid
// cells, 22 service lines a page and the totals line 23 ("PAGE n OF m", the creation date and,
// on a claim's last page, the FL 47 total). Every claim starts a page of its own.
//
// Names, codes and amounts come from the server's tables by the claim transaction and its
// PatClaim row; the request's copy of a claim only names them, and a copy that disagrees with
// the stored claim (patient, visit, order, amount, billing doctor) is refused with
// EROException, as is a claim whose lines do not add up to its amount. PrintTextOnly leaves the
// form's ruling and captions off (pre-printed stock); the offsets, in inches, move everything.
// A sample prints placeholders in every field and reads no claim.
TRptDocument UB04FormPages(const QSqlDatabase &Database, const TUB04Options &Options);

// Where the grid puts a print line and column, in thousandths of an inch (offsets apart).
constexpr int UB04ColumnX(int Column) {
    return (Column - 1) * 100;
}
constexpr int UB04LineY(int Line) {
    return Line * 1000 / 6;
}
// The print line of service line 1, and of the totals line 23.
constexpr int UB04FirstServiceLine = 19;
constexpr int UB04TotalsLine = UB04FirstServiceLine + 22;
constexpr int UB04LinesPerPage = 22;
