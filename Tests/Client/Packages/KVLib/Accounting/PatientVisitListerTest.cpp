// The charge lister against a running KVLocalServer, and the colours of transaction cells.

#include "AccountingBalancesFixture.h"

#include "uPatientVisitLister.h"

#include "UI/Graphics.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

// Seeds a handful of patients and charges, asks the lister for them with different flags, and
// compares the transaction IDs, names and amounts that come back. The rows go straight into the
// database through the suite's helpers and must be committed before the lister is asked, because
// the answer comes from the server. The second half needs no rows: one helper paints a single cell
// into a small image, and the colour tests read back pixels and the pen. The family test joins
// both sides by painting a filled grid and sampling its rows.
[[maybe_unused]] static void PrintTo(const Currency &c, std::ostream *os) {
    *os << c.ToString().toStdString();
}

namespace {

TDateTime D(int Year, int Month, int Day) {
    return EncodeDate(Year, Month, Day);
}

// The expected ID lists in the tests rest on these rows: charges 10 and 11 for patient 1, charges
// 20 and 21 and payment 22 for patient 2, charge 30 for patient 3. A changed date or owed amount
// here changes which IDs come back and in what order.
class PatientVisitLister : public AccountingBalancesSuite {
protected:
    // The base SetUp runs first because it empties the accounting tables and commits a transaction
    // of its own. Doctors is not among the tables it empties, so that one is cleared here.
    void SetUp() override {
        AccountingBalancesSuite::SetUp();
        Begin();
        Exec(QStringLiteral("DELETE FROM Doctors"));
        Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES "
                            "(1, 'Ann', 'Grey')"));
        // The Lees: Kim responsible for Jo; Max apart.
        AddPatient(1, 1, QStringLiteral("Lee"), QStringLiteral("Kim"));
        // Responsible 1 ties Jo to Kim, so a family list asked for through either of them holds
        // the charges of both.
        AddPatient(2, 1, QStringLiteral("Lee"), QStringLiteral("Jo"));
        AddPatient(3, 0, QStringLiteral("Moss"), QStringLiteral("Max"));
        // Owed are 20 + 30 + 0 = 50 of the 100 charged, so the lister should report 50 left and 50
        // paid.
        AddCharge(10, 1, QStringLiteral("V"), D(2024, 1, 10), Money("100"), Money("20"),
                  Money("30"), Money("0"), QStringLiteral("P"), 1);
        // Settled.
        AddCharge(11, 1, QStringLiteral("B"), D(2024, 3, 1), Money("40"), Money("0"), Money("0"),
                  Money("0"));
        // The employer owes the whole amount, and provider 9 has no row in Doctors, so the
        // provider's name must come back empty.
        AddCharge(20, 2, QStringLiteral("B"), D(2024, 2, 15), Money("15.5"), Money("0"), Money("0"),
                  Money("15.5"), QStringLiteral("P"), 9);
        // Not posted; and a payment: neither is listed.
        AddCharge(21, 2, QStringLiteral("V"), D(2024, 4, 1), Money("9"), Money("9"), Money("0"),
                  Money("0"), QStringLiteral("N"));
        // Linked to charge 20, yet that charge still owes 15.5, because AddPayment leaves TranPaid
        // alone.
        AddPayment(22, 2, D(2024, 4, 2), Money("-5"), 20);
        AddCharge(30, 3, QStringLiteral("V"), D(2024, 5, 1), Money("70"), Money("70"), Money("0"),
                  Money("0"));
        // Until this commit the rows are visible only to this connection, not to the server.
        Commit();
    }

    // Keeps the list's order, so one comparison checks both which charges are listed and how they
    // are sorted.
    static std::vector<int> IDs(const TPatVisitList &List) {
        std::vector<int> Result;
        for (const TPatVisit &Visit : List)
            Result.push_back(Visit.TransactionID);
        return Result;
    }

    TPatientVisitLister FLister;
};

TEST_F(PatientVisitLister, SettledChargesAppearOnlyWithShowPaid) {
    TPatVisitList &List = FLister.PatVisits();
    // Without a grid only the list is filled. The first flag adds settled charges, the second
    // widens the request to the family, and the last argument is the patient.
    FLister.FillPatientVisits(List, nullptr, false, false, 1);
    ASSERT_EQ(IDs(List), (std::vector<int>{10}));
    const TPatVisit &Visit = List.front();
    EXPECT_EQ(Visit.PatientName, QStringLiteral("Lee, Kim"));
    EXPECT_EQ(Visit.DoctorName, QStringLiteral("Grey, Ann"));
    EXPECT_EQ(Visit.TransactionType, QStringLiteral("V"));
    EXPECT_EQ(Visit.VisitID, 10);
    EXPECT_EQ(Visit.Charged, Money("100"));
    EXPECT_EQ(Visit.Left, Money("50"));
    EXPECT_EQ(Visit.Paid, Money("50"));
    EXPECT_FALSE(Visit.Affected);

    FLister.FillPatientVisits(List, nullptr, true, false, 1);
    // Charge 11 of 1 March comes before charge 10 of 10 January. It owes 0 + 0 + 0, which is why
    // the first request left it out.
    ASSERT_EQ(IDs(List), (std::vector<int>{11, 10}));
    EXPECT_EQ(List.front().Left, Money("0"));
    EXPECT_EQ(List.front().Paid, Money("40"));
    // Charge 11 was added with the default DoctorID 0, which matches no doctor.
    EXPECT_EQ(List.front().DoctorName, QString());
}

TEST_F(PatientVisitLister, AFamilyListHoldsEveryMembersChargesNewestFirst) {
    TPatVisitList List;
    TPatVisitDrawGrid Grid;
    Grid.resize(600, 200);
    // Asked through Jo, whose responsible party is Kim. By date that gives 11 (1 March), 20 (15
    // February) and 10 (10 January); unposted charge 21 and payment 22 stay out.
    FLister.FillPatientVisits(List, &Grid, true, true, 2);
    EXPECT_EQ(IDs(List), (std::vector<int>{11, 20, 10}));
    EXPECT_EQ(List[1].PatientName, QStringLiteral("Lee, Jo"));
    EXPECT_EQ(List[1].EmployerOwes, Money("15.5"));
    // Provider 9 does not exist.
    EXPECT_EQ(List[1].DoctorName, QString());

    EXPECT_FALSE(Grid.isHidden());
    // Three charges and the header row.
    EXPECT_EQ(Grid.RowCount(), 4);
    EXPECT_EQ(Grid.Row(), 1);
    EXPECT_EQ(Grid.ColWidths(0), 60);
    EXPECT_EQ(Grid.ColWidths(4), 54);
    // The spare width goes to the patient, provider and description columns.
    EXPECT_GT(Grid.ColWidths(1), 50);
    EXPECT_LE(std::abs(Grid.ColWidths(1) - Grid.ColWidths(2)), 2);

    // Painted as a draw grid: the header row on button face, the current row (the newest
    // charge, a misc charge) on its type's colour, the next (a visit's) on the window colour.
    const QImage Painted = Grid.viewport()->grab().toImage();
    const int Height = Grid.rowHeight(0);
    EXPECT_EQ(Painted.pixelColor(Grid.ColWidths(0) - 2, Height / 2), ColorToQColor(clBtnFace));
    // Height + Height / 2 is the middle of row 1, charge 11 of type B. Sampling close to the
    // column's right edge matters, since a pixel of text would give the text's colour.
    EXPECT_EQ(Painted.pixelColor(Grid.ColWidths(0) - 2, Height + Height / 2),
              ColorToQColor(clOlive));
    // Row 3 is charge 10, a visit. Row 2 holds charge 20, another misc charge.
    EXPECT_EQ(Painted.pixelColor(Grid.ColWidths(0) - 2, 3 * Height + Height / 2),
              ColorToQColor(clWindow));

    // A family member asks for the family by his responsible party.
    FLister.FillPatientVisits(List, &Grid, false, true, 1);
    EXPECT_EQ(IDs(List), (std::vector<int>{20, 10}));
}

TEST_F(PatientVisitLister, AnEmptyListHidesTheGrid) {
    TPatVisitList List;
    TPatVisitDrawGrid Grid;
    Grid.show();
    FLister.FillPatientVisits(List, &Grid, false, false, 2);
    EXPECT_EQ(IDs(List), (std::vector<int>{20}));
    EXPECT_FALSE(Grid.isHidden());

    Begin();
    // With its last owed amount gone, charge 20 counts as settled, so a request without settled
    // charges finds nothing for patient 2.
    Exec(QStringLiteral("UPDATE TranPaid SET EmployerOwes = 0 WHERE TransactionID = 20"));
    Commit();
    FLister.FillPatientVisits(List, &Grid, false, false, 2);
    EXPECT_TRUE(List.empty());
    EXPECT_TRUE(Grid.isHidden());

    // A leftover entry is planted so that the check passes only if the lister empties the list it
    // is given, even for patient 0.
    List.push_back({});
    FLister.FillPatientVisits(List, &Grid, true, false, 0);
    EXPECT_TRUE(List.empty());
}

TEST_F(PatientVisitLister, MissingRowsAreErrors) {
    TPatVisitList List;
    // An unknown patient fails with a different text for a family request than for a single one.
    EXPECT_EQ(RaisedMessage([&] { FLister.FillPatientVisits(List, nullptr, true, true, 99); }),
              QStringLiteral("Patient could not be found!"));
    EXPECT_EQ(RaisedMessage([&] { FLister.FillPatientVisits(List, nullptr, true, false, 99); }),
              QStringLiteral("Could not find patient"));
    Begin();
    // Charge 30 stays in Trans but loses its owed amounts. The lister must raise rather than skip
    // the charge or show it as settled.
    Exec(QStringLiteral("DELETE FROM TranPaid WHERE TransactionID = 30"));
    Commit();
    EXPECT_EQ(RaisedMessage([&] { FLister.FillPatientVisits(List, nullptr, true, false, 3); }),
              QStringLiteral("Not matching TranPaid record."));
}

// -- colours ----------------------------------------------------------------------------------

QImage Cell(const QString &Type, bool IsLastCol, bool IsFirstCol, bool IsFixed, bool Focused,
            bool Selected, QColor *Pen = nullptr) {
    QImage Image(20, 10, QImage::Format_RGB32);
    // Magenta shows up in the samples if the background is not painted at all.
    Image.fill(Qt::magenta);
    QPainter Painter(&Image);
    PrepareTransactionCanvas(Type, QRect(0, 0, 20, 10), Painter, IsLastCol, IsFirstCol, IsFixed,
                             Focused, Selected);
    if (Pen)
        *Pen = Painter.pen().color();
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns an image.
    if (IsFixed) {
        EXPECT_TRUE(Painter.font().bold());
    }
    EXPECT_EQ(Painter.font().family(), QStringLiteral("Arial"));
    return Image;
}

struct TColourCase {
    const char *Type;
    TColor Colour;
};

class TransactionColours : public ::testing::TestWithParam<TColourCase> {};

// Selection swaps the roles of the colours. Type P, for example, is a red pen on the window
// colour, and when selected a white pen on red.
TEST_P(TransactionColours, ColourTheTextAndTheSelectedBackground) {
    const QColor Expected = ColorToQColor(GetParam().Colour);
    QColor Pen;
    const QImage Plain =
        Cell(QLatin1String(GetParam().Type), false, false, false, false, false, &Pen);
    EXPECT_EQ(Pen, Expected);
    EXPECT_EQ(Plain.pixelColor(10, 5), ColorToQColor(clWindow));
    const QImage Selected =
        Cell(QLatin1String(GetParam().Type), false, false, false, false, true, &Pen);
    EXPECT_EQ(Selected.pixelColor(10, 5), Expected);
    EXPECT_EQ(Pen, ColorToQColor(clWhite));
}

// The type letter becomes the test's name, so each letter may appear only once in the list.
INSTANTIATE_TEST_SUITE_P(Letters, TransactionColours,
                         ::testing::Values(TColourCase{"A", clPurple}, TColourCase{"B", clOlive},
                                           TColourCase{"E", clNavy}, TColourCase{"I", clBlue},
                                           TColourCase{"P", clRed}, TColourCase{"V", clGreen},
                                           TColourCase{"W", clBlack}),
                         [](const auto &Info) { return std::string(Info.param.Type); });

TEST(TransactionCanvas, TheHeaderIsBoldOnButtonFaceAndAFocusedRowIsFramed) {
    QColor Pen;
    // Focused and selected are both true here, yet the fixed cell keeps its button face and gets
    // no frame.
    const QImage Header = Cell(QStringLiteral(" "), false, false, true, true, true, &Pen);
    EXPECT_EQ(Header.pixelColor(10, 5), ColorToQColor(clBtnFace));
    EXPECT_EQ(Pen, ColorToQColor(clBlack));
    EXPECT_EQ(Header.pixelColor(10, 0), ColorToQColor(clBtnFace));

    const QColor Frame = ColorToQColor(clHighlight);
    // In a 20 by 10 cell the edges lie at x 0 and 19 and y 0 and 9. The first column draws top,
    // bottom and left but leaves the right edge open, and the last column closes it, so the cells
    // of a row share one frame.
    const QImage First = Cell(QStringLiteral("P"), false, true, false, true, true);
    EXPECT_EQ(First.pixelColor(10, 0), Frame);
    EXPECT_EQ(First.pixelColor(10, 9), Frame);
    EXPECT_EQ(First.pixelColor(0, 5), Frame);
    EXPECT_EQ(First.pixelColor(19, 5), ColorToQColor(clRed));
    const QImage Last = Cell(QStringLiteral("P"), true, false, false, true, true);
    EXPECT_EQ(Last.pixelColor(19, 5), Frame);
    EXPECT_EQ(Last.pixelColor(0, 5), ColorToQColor(clRed));
    // Without the focus, no frame.
    const QImage Unfocused = Cell(QStringLiteral("P"), true, true, false, false, true);
    EXPECT_EQ(Unfocused.pixelColor(10, 0), ColorToQColor(clRed));
    // A blank type changes no colour.
    EXPECT_EQ(TransactionTypeColor(QString()), ColorToQColor(clWindowText));
}

} // namespace
