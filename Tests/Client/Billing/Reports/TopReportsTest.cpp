// The top lists against KVLocalServer: the ranking rule (most first, ties by code or name), Top
// Diagnosis counted slot by slot on the client, Top Procedures built by the server under its
// right, and the incoming-referral charts; each top answer checked against one query with the
// same ORDER BY and LIMIT over the same rows, and the windows run as a user runs them.
#include "BillingReportsSuite.h"

#include "uBillingReports.h"
#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uGraphPreview.h"
#include "uIncomingReferrals.h"
#include "uPreviewTeeChart.h"
#include "uReferDoctorReportCriteriaFrame.h"
#include "uReportCriteriaProcedureTypeFrame.h"
#include "uTopReports.h"
#include "uZOLTReportCriteriaDateSelect.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelDatePicker.h"

#include "Charts/Chart.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "UI/DBChart.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// These keys are what the tests hand to RunItem, which opens the item's options window in the main
// form, so the windows are reached through their items and not built directly.
constexpr const char *TopDiagnosisItem = "8C1444B00086412288BE87FC22D953B3";
constexpr const char *TopProceduresItem = "CA0FE85F6D9D4EDBA9A228DD4832D042";
constexpr const char *ReferralUsageItem = "444A3ABD35F142A19C8C842E1C3A1C6C";
constexpr const char *TopReferralsItem = "F18363CEEC37442A9EE78EFD554CF3F8";
// The key of the procedure type that the window lists as "Supplies and Drugs". The test picks the
// type by that name and puts this key into its own check query, so both must mean the same type.
const QString Supplies = QStringLiteral("6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F73");

// The counts come in a QHash, whose order is not defined, so the whole order has to come from the
// ranking rule. Texts compare character by character: "E11.65" stands before "E11.9" because 6 is
// lower than 9. Keys 1, 3 and 4 tie at 2, so 3 and 4 take the last two places and 1 drops out. Key
// 5 has the lowest text of all but only one count, so its text never comes into play.
TEST(TopRanks, MostFirstTiesByTextThenKeyAndTheFirstNKept) {
    const QHash<int, int> Counts{{1, 2}, {2, 5}, {3, 2}, {4, 2}, {5, 1}};
    const QHash<int, QString> Texts{
        {1, "E11.9"}, {2, "Z00"}, {3, "E11.65"}, {4, "E11.65"}, {5, "A00"}};
    const auto Text = [&](int ID) { return Texts.value(ID); };
    QStringList Ranked;
    for (const TTopEntry &Entry : TopRanks(Counts, Text, 3))
        Ranked << QStringLiteral("%1:%2").arg(Entry.ID).arg(Entry.Count);
    // Three tied at 2: the lower text first, the same text by key; the third one is cut.
    EXPECT_EQ(Ranked, (QStringList{"2:5", "3:2", "4:2"}));
    // A limit above the number of entries gives what there is, without padding; a limit of zero or
    // no counts at all gives an empty list.
    EXPECT_EQ(TopRanks(Counts, Text, 15).size(), 5);
    EXPECT_TRUE(TopRanks(Counts, Text, 0).isEmpty());
    EXPECT_TRUE(TopRanks({}, Text, 15).isEmpty());
}

// June 2012, provider 1: visits 3701 and 3702 of the 5th (posted), 3703 of the 20th (not
// posted), 3704 of the 25th (provider 2). Their diagnosis slots and treatment lines:
//   3701: E11.9, E11.65, E11.9 again; 99202 x1, 99203 x4
//   3702: E11.22, E10.9;              99202 x1, A4253 x2, A4550 x1
//   3703: E11.65, a deleted code;     E0114 x9
//   3704: none;                       E0114 x3, J1100 x0.5
class TopReports : public TBillingReportsSuite {
protected:
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        // SQLite's julianday less 2415018.5 is the TDateTime day number, counted from 30 December
        // 1899: 5 June 2012 is 2456083.5 - 2415018.5 = 41065. Code ID 999 has no row in DiagCode
        // and plays the deleted code.
        Exec(QStringLiteral(
            "INSERT INTO Visits (VisitID, PatientID, VisitStartDate, DiagnosisCodeID1, "
            "DiagnosisCodeID2, DiagnosisCodeID3) VALUES "
            "(3701, 4, julianday('2012-06-05') - 2415018.5, 1, 2, 1), "
            "(3702, 4, julianday('2012-06-05') - 2415018.5, 3, 4, NULL), "
            "(3703, 7, julianday('2012-06-20') - 2415018.5, 2, 999, NULL), "
            "(3704, 7, julianday('2012-06-25') - 2415018.5, NULL, NULL, NULL)"));
        // DetailID ties a 'V' transaction to its visit. 3702 carries a time of day, 10:30, stored
        // as 41065.4375, so a filter that stops at midnight of the end date would lose it. 3703
        // alone is not posted, which separates the report that counts unposted visits from the one
        // that does not.
        Exec(QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
            "UserID) VALUES "
            "(3701, 'V', 4, julianday('2012-06-05') - 2415018.5, 0, 3701, 0, 1, 1, 'P', 1), "
            "(3702, 'V', 4, julianday('2012-06-05 10:30') - 2415018.5, 0, 3702, 0, 1, 1, 'P', 1), "
            "(3703, 'V', 7, julianday('2012-06-20') - 2415018.5, 0, 3703, 0, 1, 1, 'N', 1), "
            "(3704, 'V', 7, julianday('2012-06-25') - 2415018.5, 0, 3704, 0, 2, 1, 'P', 1)"));
        // The quantities are chosen so that counting lines and adding quantities rank differently:
        // 99203 has one line with quantity 4, while 99202 has two lines of 1. E0114 has 9 on the
        // unposted visit and 3 on a posted one, so a missing post filter shows up as 12.
        Exec(QStringLiteral(
            "INSERT INTO Treatmnt (TreatmentID, VisitID, ProcedureCodeID, Quantity) VALUES "
            "(3701, 3701, 2, 1), (3702, 3701, 3, 4), (3703, 3702, 2, 1), (3704, 3702, 33, 2), "
            "(3705, 3702, 34, 1), (3706, 3703, 35, 9), (3707, 3704, 35, 3), "
            "(3708, 3704, 37, 0.5)"));
    }
    // Rows go in the reverse order of their insertion, and the base class cleans up last. The
    // ranges cover exactly the keys SetUp uses; a row added there with a key outside them would
    // not be removed here.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Treatmnt WHERE TreatmentID BETWEEN 3701 AND 3708"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3701 AND 3704"));
        Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID BETWEEN 3701 AND 3704"));
        TBillingReportsSuite::TearDown();
    }
    // Both days belong to the period. EndDate is midnight at the start of the last day, and the
    // tests expect a visit at 10:30 on that day to be included.
    static TPeriodCriteria June(int FirstDay, int LastDay) {
        TPeriodCriteria C;
        C.AllDates = false;
        C.StartDate = EncodeDate(2012, 6, FirstDay);
        C.EndDate = EncodeDate(2012, 6, LastDay);
        return C;
    }
    // Turns each record into "rank label=count", such as "1 E11.9=2". The records are read in the
    // dataset's own order, so comparing the lists checks the sorting as well as the rank numbers.
    // Label and Count are field names, and the dataset is left at its end.
    static QStringList Ranked(TDataSet &Data, const char *Label, const char *Count) {
        QStringList Result;
        for (Data.First(); !Data.Eof(); Data.Next())
            Result << Data.FieldByName(QStringLiteral("OrderID"))->AsString() + u' ' +
                          Data.FieldByName(QLatin1String(Label))->AsString() + u'=' +
                          Data.FieldByName(QLatin1String(Count))->AsString();
        return Result;
    }
    // All series are flattened into one list of "label=value", so the result does not tell which
    // series a point came from; where that matters, the caller checks the number of series itself.
    // Whole values print without decimals, 3.0 as "3".
    static QStringList Points(const TCustomChart &Chart) {
        QStringList Result;
        for (const TChartSeries &Series : Chart.Series)
            for (const TChartPoint &Point : Series.Points)
                Result << Point.Label + u'=' + QString::number(Point.Y);
        return Result;
    }
    // The custom choice is clicked before the dates are set. The click is aimed near the left
    // edge, at the button's indicator, because a click without a position goes to the middle of
    // the widget, which on a wide radio button can lie beside the text and do nothing.
    static void Range(TfraDateSelect *Frame, TDateTime Start, TDateTime End) {
        QTest::mouseClick(Frame->rdoCustomDateRange, Qt::LeftButton, {}, QPoint(6, 6));
        Frame->fdpStartDate->SetSelectedDate(Start);
        Frame->fdpEndDate->SetSelectedDate(End);
    }
    // The lookup's entry chosen with the arrow keys, as a user walks the list.
    static void Pick(QComboBox *Box, int Row) {
        // At most one of the two loops presses keys, depending on which side of Row the box
        // stands. The guard ends the walk after 100 presses if the index stops moving, for
        // instance at the end of the list. Nothing is reported then, so a caller that depends on
        // the choice has to check it afterwards.
        Box->setFocus();
        for (int Guard = 0; Box->currentIndex() < Row && Guard < 100; ++Guard)
            QTest::keyClick(Box, Qt::Key_Down);
        for (int Guard = 0; Box->currentIndex() > Row && Guard < 100; ++Guard)
            QTest::keyClick(Box, Qt::Key_Up);
    }
    // The old value is selected first so that the typed digits replace it; otherwise a 3 would
    // join the 15 already there. Tab leaves the field, which makes the spin box take over the
    // typed text.
    static void SetTop(QSpinBox *Box, int Value) {
        Box->setFocus();
        Box->selectAll();
        QTest::keyClicks(Box, QString::number(Value));
        QTest::keyClick(Box, Qt::Key_Tab);
    }
    // The slots of the same visits unpivoted and ranked as the report ranks them.
    static QStringList SqlTopDiagnosis(const QString &Days, int N) {
        // One SELECT for each of the twelve slot columns. UNION ALL keeps equal rows, so a code
        // standing in two slots of one visit gives two rows; a plain UNION would merge them and
        // the count would be too low.
        QString Slots;
        for (int I = 1; I <= 12; ++I)
            Slots += QStringLiteral("%1SELECT v.DiagnosisCodeID%2 AS ID FROM Visits v JOIN Trans "
                                    "t ON v.VisitID = t.DetailID WHERE t.TransactionType = 'V' "
                                    "AND %3")
                         .arg(I > 1 ? QStringLiteral(" UNION ALL ") : QString())
                         .arg(I)
                         .arg(Days);
        // The condition on s.ID drops empty slots, both NULL and zero. The LEFT JOIN keeps a code
        // whose DiagCode row is gone and gives it an empty code. "ORDER BY N DESC, 1, s.ID" is
        // most first, then the code column, then the key. Days ends up inside Slots before N is
        // filled in, so it must not contain a percent sign followed by a digit.
        return Rows(QStringLiteral("SELECT COALESCE(d.DiagnosisCode, ''), COUNT(*) AS N FROM (%1) "
                                   "s LEFT JOIN DiagCode d ON d.DiagnosisCodeID = s.ID WHERE s.ID "
                                   "> 0 GROUP BY s.ID ORDER BY N DESC, 1, s.ID LIMIT %2")
                        .arg(Slots)
                        .arg(N));
    }
};

TEST_F(TopReports, TopDiagnosisCountsEverySlotAndKeepsTheLowerCodeAtTheCutOff) {
    LogInAsAdmin();
    TdatTopDiagnosis Data;
    int Visits = 0;
    ASSERT_TRUE(Data.Fill(June(5, 5), 15, Visits, {}));
    // Visits is the number of visits, not of diagnoses: these two visits have five filled slots
    // with four different codes.
    EXPECT_EQ(Visits, 2);
    // E11.9 stands twice on one visit and counts twice; four diagnoses, ranks 1 to 4.
    EXPECT_EQ(Ranked(*Data.cdsReport, "DiagnosisDescription", "NumOfVisits"),
              (QStringList{"1 E11.9 - Type 2 diabetes mellitus without complications=2",
                           "2 E10.9 - Type 1 diabetes mellitus without complications=1",
                           "3 E11.22 - Type 2 diabetes mellitus with diabetic chronic kidney "
                           "disease=1",
                           "4 E11.65 - Type 2 diabetes mellitus with hyperglycemia=1"}));
    // Three tied at the cut-off of two: the lowest code stays, every run.
    for (int Run = 0; Run < 3; ++Run) {
        // The limit of two cuts through E10.9, E11.22 and E11.65, which all have one. Repeating
        // the fill shows that the choice among them does not change from run to run.
        ASSERT_TRUE(Data.Fill(June(5, 5), 2, Visits, {}));
        EXPECT_EQ(Ranked(*Data.cdsReport, "DiagnosisCode", "NumOfVisits"),
                  (QStringList{"1 E11.9=2", "2 E10.9=1"}));
    }
    // The range is half open, from midnight of the 5th up to but not including midnight of the
    // 6th, so the visit at 10:30 is in it.
    EXPECT_EQ(SqlTopDiagnosis(QStringLiteral("t.TransactionDate >= julianday('2012-06-05') - "
                                             "2415018.5 AND t.TransactionDate < "
                                             "julianday('2012-06-06') - 2415018.5"),
                              2),
              (QStringList{"E11.9|2", "E10.9|1"}));

    // The unposted visit counts; the deleted code counts as "Unknown" without a code.
    ASSERT_TRUE(Data.Fill(June(1, 30), 15, Visits, {}));
    // 3704 is among the four although it has no diagnosis at all; it adds to the visits but to
    // none of the counts.
    EXPECT_EQ(Visits, 4);
    QStringList Codes;
    for (Data.cdsReport->First(); !Data.cdsReport->Eof(); Data.cdsReport->Next())
        Codes << Data.cdsReport->FieldByName(QStringLiteral("DiagnosisDescription"))->AsString();
    // E11.65 has one slot on 3701 and one on 3703, E11.9 two on 3701, so both have 2 and the lower
    // code leads. Three codes have 1, and the deleted one comes first among them because its empty
    // code sorts before "E10.9" and "E11.22".
    EXPECT_EQ(
        Codes.mid(0, 3),
        (QStringList{"E11.65 - Type 2 diabetes mellitus with hyperglycemia",
                     "E11.9 - Type 2 diabetes mellitus without complications", " - Unknown"}));
    // The query gives the code alone, so the deleted diagnosis appears as an empty text before the
    // bar: "|1".
    EXPECT_EQ(SqlTopDiagnosis(QStringLiteral("t.TransactionDate >= julianday('2012-06-01') - "
                                             "2415018.5 AND t.TransactionDate < "
                                             "julianday('2012-07-01') - 2415018.5"),
                              3),
              (QStringList{"E11.65|2", "E11.9|2", "|1"}));
}

TEST_F(TopReports, TopDiagnosisGraphsAndPrintsRankedSortedAsTheUserAsks) {
    LogInWithMainForm();
    RunItem(TopDiagnosisItem);
    // Pending events are run before the window is looked up and examined.
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmTopDiagnosisOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Top Diagnosis Options"));
    EXPECT_EQ(Options->edtTopValues->value(), 15);
    EXPECT_FALSE(Options->grpSortBy->isVisible()) << "Sort By only with Print";
    Grab(Options, QStringLiteral("TopDiagnosisOptions"));
    // A single day with four different diagnoses and a limit of three, so the chart has to leave
    // one out.
    Range(Options->fraDateSelect, EncodeDate(2012, 6, 5), EncodeDate(2012, 6, 5));
    SetTop(Options->edtTopValues, 3);
    EXPECT_EQ(Options->edtTopValues->value(), 3);
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    // A reference into the preview window, so it must not be used once that window is closed and
    // released below.
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    EXPECT_EQ(Chart.Props.Title.Text, (QStringList{"Top 3 Diagnosis (06/05/2012 - 06/05/2012)",
                                                   "All Providers", "All Locations"}));
    EXPECT_EQ(Chart.Props.LeftAxis.Title, QStringLiteral("Number of Diagnosis"));
    // The names are long, so the chart is expected to show them in the legend and leave the bottom
    // axis without labels.
    EXPECT_FALSE(Chart.Props.BottomAxis.Labels);
    EXPECT_TRUE(Chart.Props.Legend.Visible);
    ASSERT_EQ(Chart.Series.size(), 1u);
    EXPECT_EQ(Chart.Series[0].Title, QStringLiteral("Number of Diagnosis"));
    EXPECT_EQ(Points(Chart).size(), 3);
    EXPECT_TRUE(Points(Chart).first().startsWith(u"E11.9 - "))
        << Points(Chart).first().toStdString();
    Grab(Graph, QStringLiteral("TopDiagnosisGraph"));
    Graph->Close();
    FreeReleased();

    // Page 1 is the print page, and only there can the sort order be chosen. The dates and the
    // limit of three set for the graph stay in force.
    Options->pgeMain->setCurrentIndex(1);
    EXPECT_TRUE(Options->grpSortBy->isVisible());
    QTest::mouseClick(Options->rdoName, Qt::LeftButton, {}, QPoint(6, 6));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("TopDiagnosisPage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    for (const char *Text : {"Top Diagnosis", "Code", "Diagnosis", "Number", "E10.9", "E11.22"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    // By name: type 1 (rank 2) before type 2 without complications (rank 1).
    const qsizetype Type1 = Texts.indexOf(u"Type 1 diabetes mellitus without complications");
    const qsizetype Type2 = Texts.indexOf(u"Type 2 diabetes mellitus without complications");
    // indexOf gives -1 for a text that is not there, and -1 would pass the "less than" check
    // below, so both positions are asserted first.
    ASSERT_GE(Type1, 0);
    ASSERT_GE(Type2, 0);
    EXPECT_LT(Type1, Type2);
    // A printed line reads rank, code, diagnosis, so the rank stands two texts before the name.
    // E10.9 prints first by name but keeps rank 2, which it got from its count.
    EXPECT_EQ(Texts.value(Type1 - 2), QStringLiteral("2")) << "the rank stays the count's";

    // Nothing in the range: the box, nothing shown.
    Range(Options->fraDateSelect, EncodeDate(2012, 5, 1), EncodeDate(2012, 5, 2));
    // The click is passed in as a function because the message box opens while the click is still
    // being handled; it has to be answered there for the click to return.
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Options->bbnPreview, Qt::LeftButton); });
    EXPECT_EQ(Boxes, QStringList{"There are no visits for the criteria you specified."});
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(TopReports, TopProceduresIsTheServersChartOfPostedLinesUnderItsRight) {
    LogInWithMainForm();
    RunItem(TopProceduresItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmTopProceduresOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Top Procedures Options"));
    EXPECT_TRUE(Options->rdoOccurrenceCount->isChecked());
    Grab(Options, QStringLiteral("TopProceduresOptions"));
    // Dates of one's own make the range "Custom".
    Options->fraDates->Values()->SetStartDate(EncodeDate(2012, 6, 1));
    Options->fraDates->Values()->SetEndDate(EncodeDate(2012, 6, 30));
    SetTop(Options->edtTopValues, 3);
    QTest::mouseClick(Options->rdoQuantitySum, Qt::LeftButton, {}, QPoint(6, 6));
    QComboBox *Types = Options->fraProcedureType->findChild<QComboBox *>();
    ASSERT_NE(Types, nullptr);
    // The list of types may be filled after the window opens. findText gives -1 until the entry is
    // there, and Pick needs a real row, so the test waits up to five seconds.
    ASSERT_TRUE(
        WaitFor([&] { return Types->findText(QStringLiteral("Supplies and Drugs")) >= 0; }, 5000));
    Pick(Types, Types->findText(QStringLiteral("Supplies and Drugs")));
    ASSERT_EQ(Types->currentText(), QStringLiteral("Supplies and Drugs"));
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Preview = Last<TfrmPreviewTeeChart>();
    ASSERT_NE(Preview, nullptr);
    const TCustomChart &Chart = Preview->chtPreview->Chart();
    // The unposted visit's nine crutches do not count; J1100's half is cut at three.
    const QStringList Bars{"E0114 - Crutches, underarm, other than wood, pair=3",
                           "A4253 - Blood glucose test strips, per 50=2",
                           "A4550 - Surgical trays=1"};
    // By quantity the posted supplies are E0114 with 3, A4253 with 2, A4550 with 1 and J1100 with
    // 0.5. The 3 comes from the visit of provider 2, so the chart covers all providers.
    EXPECT_EQ(Points(Chart), Bars);
    EXPECT_EQ(Chart.Props.Title.Text.value(0), QStringLiteral("Top 3 Procedures by Quantity Sum"));
    EXPECT_EQ(Chart.Props.Title.Text.value(1), QStringLiteral("06/01/2012 - 06/30/2012"));
    Grab(Preview, QStringLiteral("TopProceduresGraph"));
    Preview->Close();
    FreeReleased();
    // The same rows, order and limit in one query.
    EXPECT_EQ(
        Rows(QStringLiteral(
                 "SELECT p.ProcedureCode, CAST(TOTAL(t.Quantity) AS TEXT) AS V FROM Trans tr JOIN "
                 "Treatmnt t "
                 "ON t.VisitID = tr.DetailID JOIN ProcCode p ON p.ProcedureCodeID = "
                 "t.ProcedureCodeID WHERE tr.TransactionType = 'V' AND tr.PostStatus = 'P' AND "
                 "p.PROCTYPEID = '%1' AND tr.TransactionDate >= julianday('2012-06-01') - "
                 "2415018.5 AND tr.TransactionDate < julianday('2012-07-01') - 2415018.5 GROUP "
                 "BY t.ProcedureCodeID ORDER BY TOTAL(t.Quantity) DESC, 1 LIMIT 3")
                 .arg(Supplies)),
        (QStringList{"E0114|3.0", "A4253|2.0", "A4550|1.0"}));

    // Counted: 99202 twice, then the ones used once by code.
    Pick(Types, 0);
    QTest::mouseClick(Options->rdoOccurrenceCount, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    Preview = Last<TfrmPreviewTeeChart>();
    ASSERT_NE(Preview, nullptr);
    // Each point reads "code - description=count". The loop keeps the text before the first space
    // and the text after the last equals sign, so "99202 - ...=2" becomes "99202=2" and the check
    // does not depend on the descriptions.
    QStringList Counted = Points(Preview->chtPreview->Chart());
    for (QString &Point : Counted)
        Point = Point.section(u' ', 0, 0) + u'=' + Point.section(u'=', -1);
    // 99203 counts once although its quantity is 4. Five codes have one posted line each; the
    // limit leaves room for two, and 99203 and A4253 are the lowest.
    EXPECT_EQ(Counted, (QStringList{"99202=2", "99203=1", "A4253=1"}));
    Preview->Close();
    FreeReleased();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(TopReports, TheServerRefusesTopProceduresWithoutTheRightAndSaysWhenNothingMatches) {
    Grant(QStringLiteral("Top Procedures"), 0);
    LogInAsFrontDesk();
    // Calls the service directly, without the options window, so only the server can refuse. The
    // criteria are as wide as possible except for the dates: with AllDates false the range is two
    // days in 1990, where nothing is found. The options stay owned by the lambda, which passes a
    // plain pointer for the length of the call.
    const auto Call = [](bool AllDates) {
        TReportsBillingSvcClient Client;
        auto Options = std::make_unique<TTopProcedureOptions>();
        Options->Dates()->SetAllDates(AllDates);
        Options->Dates()->SetStartDate(EncodeDate(1990, 1, 1));
        Options->Dates()->SetEndDate(EncodeDate(1990, 1, 2));
        Options->Doctor()->SetAllDoctors(true);
        Options->Location()->SetAllLocations(true);
        Options->Facility()->SetAllFacilities(true);
        Options->ProcedureType()->SetAllProcedureTypes(true);
        Options->SetNumTopValues(15);
        return Client.ReportsBillingSvc->TopProcedures(Options.get());
    };
    // Asked for all dates, so that the refusal cannot be mistaken for an empty result; the same
    // call succeeds below once the right is granted.
    EXPECT_THROW(Call(true), EZOLTPermissionDenied) << "a client that skips the window's check";
    // The right is changed between two sessions, so the second login starts with it.
    LogOut();
    Grant(QStringLiteral("Top Procedures"), 1);
    LogInAsFrontDesk();
    EXPECT_FALSE(Call(true).isEmpty());
    // With the right in place, the empty range is the only difference from the call before, and it
    // is reported as an exception rather than as an empty chart.
    EXPECT_THROW(Call(false), EZOLTReportEmpty);
    Grant(QStringLiteral("Top Procedures"), 0);
}

// Referring provider 3 (Priya Raman) sends patient 4 on 3 and 28 March, 2 April, 10 and 11 May
// 2014; provider 1 (Helen Ostrowski) patients 7 and 9 once each in March; one visit without a
// referring provider.
class IncomingReferrals : public TopReports {
protected:
    // The June 2012 rows of the base fixture are there too, but they name no referring provider
    // and lie outside the 2014 periods used here.
    void SetUp() override {
        TopReports::SetUp();
        const std::tuple<int, int, const char *, int> Visits[] = {
            {3711, 4, "2014-03-03", 3}, {3712, 4, "2014-03-28", 3}, {3713, 4, "2014-04-02", 3},
            {3714, 4, "2014-05-10", 3}, {3715, 4, "2014-05-11", 3}, {3716, 7, "2014-03-10", 1},
            {3717, 9, "2014-03-12", 1}, {3718, 9, "2014-03-12", 0}};
        // One ID serves as visit key, transaction key and DetailID, which links the two rows. A
        // ReferredByID of 0 stands for no referring provider.
        for (const auto &[ID, Patient, Day, Refer] : Visits) {
            Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, "
                                "ReferredByID) VALUES (%1, %2, julianday('%3') - 2415018.5, %4)")
                     .arg(ID)
                     .arg(Patient)
                     .arg(QLatin1String(Day))
                     .arg(Refer));
            Exec(
                QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                               "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                               "DoctorID, LocationID, PostStatus, UserID) VALUES (%1, 'V', %2, "
                               "julianday('%3') - 2415018.5, 0, %1, 0, 1, 1, 'P', 1)")
                    .arg(ID)
                    .arg(Patient)
                    .arg(QLatin1String(Day)));
        }
    }
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3711 AND 3718"));
        Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID BETWEEN 3711 AND 3718"));
        TopReports::TearDown();
    }
    // The period always ends on the 30th, so LastMonth must be a month that has one; February
    // would make EncodeDate fail. With 4 the May visits are left out, with 5 they are in.
    static TPeriodCriteria Spring(TPeriodKind Kind, int LastMonth) {
        TPeriodCriteria C;
        C.Kind = Kind;
        C.AllDates = false;
        C.StartDate = EncodeDate(2014, 3, 1);
        C.EndDate = EncodeDate(2014, LastMonth, 30);
        return C;
    }
};

TEST_F(IncomingReferrals, UsageCountsOneProvidersVisitsPerPeriodUnderItsFirstVisit) {
    LogInAsAdmin();
    TdatIncomingReferralUsageData Data;
    // Provider 3 only, March and April: the visits of 3 and 28 March make one period, 2 April
    // another. Provider 1's visits in March must not be added.
    ASSERT_TRUE(Data.Fill(Spring(TPeriodKind::Month, 4), 3, {}));
    QStringList Periods;
    for (Data.cdsData->First(); !Data.cdsData->Eof(); Data.cdsData->Next())
        Periods << FormatDateTime(
                       QStringLiteral("yyyy-mm-dd"),
                       Data.cdsData->FieldByName(QStringLiteral("PeriodDate"))->AsDateTime()) +
                       u'|' + Data.cdsData->FieldByName(QStringLiteral("Legend"))->AsString() +
                       u'|' +
                       Data.cdsData->FieldByName(QStringLiteral("NumberOfReferrals"))->AsString();
    // PeriodDate is the day of the period's first visit, 3 March, and not the first day of the
    // month.
    EXPECT_EQ(Periods, (QStringList{"2014-03-03|Mar, 2014|2", "2014-04-02|Apr, 2014|1"}));
}

TEST_F(IncomingReferrals, TopReferralsRankByVisitsOrByPatientsCountedOnce) {
    LogInAsAdmin();
    TdatTopIncomingReferralsData Data;
    // This local variable hides the fixture's Rows function, which is why the query further down
    // calls it as TopReports::Rows.
    int Rows = 0;
    TPeriodCriteria C = Spring(TPeriodKind::Month, 5);
    // The second argument switches from visits (false) to different patients (true). The data
    // makes the order turn round: provider 3 has five visits by one patient, provider 1 two visits
    // by two patients.
    ASSERT_TRUE(Data.Fill(C, false, 15, Rows, {}));
    EXPECT_EQ(Ranked(*Data.cdsData, "ReferralDescription", "NumOfReferrals"),
              (QStringList{"1 Dr. Priya Raman, MD=5", "2 Dr. Helen R Ostrowski, MD=2"}));
    ASSERT_TRUE(Data.Fill(C, true, 15, Rows, {}));
    // Patient 4's five visits count once; the visit without a referring provider never.
    EXPECT_EQ(Ranked(*Data.cdsData, "ReferralDescription", "NumOfReferrals"),
              (QStringList{"1 Dr. Helen R Ostrowski, MD=2", "2 Dr. Priya Raman, MD=1"}));
    ASSERT_TRUE(Data.Fill(C, true, 1, Rows, {}));
    EXPECT_EQ(Data.cdsData->RecordCount(), 1);
    // The key range keeps the check to this fixture's own rows. COUNT(DISTINCT) gives provider 1
    // two patients and provider 3 one, so the single row left is "1|2".
    EXPECT_EQ(TopReports::Rows(QStringLiteral(
                  "SELECT v.ReferredByID, COUNT(DISTINCT t.PatientID) AS N FROM Trans t JOIN "
                  "Visits v ON v.VisitID = t.DetailID WHERE t.TransactionType = 'V' AND "
                  "v.ReferredByID > 0 AND t.TransactionID BETWEEN 3711 AND 3718 GROUP BY "
                  "v.ReferredByID ORDER BY N DESC LIMIT 1")),
              QStringList{"1|2"});
}

TEST_F(IncomingReferrals, BothChartsOpenFromTheirItemsAndDrawWhatWasCounted) {
    LogInWithMainForm();
    RunItem(ReferralUsageItem);
    QCoreApplication::processEvents();
    auto *Usage = Last<TfrmIncomingReferralUsageOptions>();
    ASSERT_NE(Usage, nullptr);
    EXPECT_EQ(Usage->Caption(), QStringLiteral("Incoming Referral Usage Options"));
    Grab(Usage, QStringLiteral("IncomingReferralUsageOptions"));
    // No referring provider chosen: said at that control, nothing runs.
    QTest::mouseClick(Usage->bbnGraph, Qt::LeftButton);
    // No preview window may exist at this point, so the one found after the next click must come
    // from that click.
    EXPECT_EQ(Last<TfrmGraphPreview>(), nullptr);
    QComboBox *Refer = Usage->fraReferDoctor->findChild<QComboBox *>();
    ASSERT_NE(Refer, nullptr);
    ASSERT_TRUE(WaitFor(
        [&] { return Refer->findText(QStringLiteral("Raman"), Qt::MatchContains) >= 0; }, 5000));
    // The entry is found by the surname within its text, since the list shows more than the
    // surname.
    Pick(Refer, Refer->findText(QStringLiteral("Raman"), Qt::MatchContains));
    ASSERT_GE(Refer->currentIndex(), 0);
    Range(Usage->fraDateSelect, EncodeDate(2014, 3, 1), EncodeDate(2014, 4, 30));
    QTest::mouseClick(Usage->bbnGraph, Qt::LeftButton);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    EXPECT_EQ(Points(Graph->chtPreview->Chart()), (QStringList{"Mar, 2014=2", "Apr, 2014=1"}));
    EXPECT_EQ(Graph->chtPreview->Chart().Props.Title.Text.value(0),
              QStringLiteral("Number of Incoming Referrals by Month (03/01/2014 - 04/30/2014)"));
    Grab(Graph, QStringLiteral("IncomingReferralUsageGraph"));
    Graph->Close();
    FreeReleased();
    // The first window and its preview are closed and released before the second item runs. Both
    // items use the same preview class, and a leftover one could be taken for the new chart.
    Usage->Close();
    FreeReleased();

    RunItem(TopReferralsItem);
    QCoreApplication::processEvents();
    auto *Top = Last<TfrmTopIncomingReferralsOptions>();
    ASSERT_NE(Top, nullptr);
    EXPECT_EQ(Top->edtTopValues->maximum(), 30);
    Grab(Top, QStringLiteral("TopIncomingReferralsOptions"));
    Range(Top->fraDateSelect, EncodeDate(2014, 3, 1), EncodeDate(2014, 5, 31));
    QTest::mouseClick(Top->rdoPatients, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseClick(Top->bbnGraph, Qt::LeftButton);
    Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    EXPECT_EQ(Points(Graph->chtPreview->Chart()),
              (QStringList{"Dr. Helen R Ostrowski, MD=2", "Dr. Priya Raman, MD=1"}));
    // The title names the limit, here the untouched default of 15, and not the number of bars, of
    // which there are two.
    EXPECT_EQ(Graph->chtPreview->Chart().Props.Title.Text.value(0),
              QStringLiteral("Top 15 Referring Doctors by Number of Patients (03/01/2014 - "
                             "05/31/2014)"));
    Grab(Graph, QStringLiteral("TopIncomingReferralsGraph"));
    Graph->Close();
    FreeReleased();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace
