// Visit Detail, Visits per Insurance and the patients-per-code twins against KVLocalServer: the
// visits of 2023 with diagnoses in slots 1, 2 and 4, lines pointing at them, a secondary-only
// policy, no policy at all and two companies of one name; each window as a user runs it.
#include "BillingReportsSuite.h"

#include "uBillingReports.h"
#include "uCodesByPatient.h"
#include "uFrameDateSelect.h"
#include "uFrameDiagnosisMultiSelect.h"
#include "uFrameProcedureMultiSelect.h"
#include "uVisitDetail.h"
#include "uVisitsPerInsurance.h"
#include "uZOLTBalloonHint.h"

#include "KelDatePicker.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"

#include <QRadioButton>
#include <QTimer>

namespace {

// Checks the billing reports on three levels: rules that need no database, the data a report form
// collects, and the options windows as a user works them. The fixture adds the same six visits of
// 2023 before each of its tests and deletes them afterwards, so the expected counts, sums and
// texts below all come from its SetUp. Data tests log in, build a report form, call Collect and
// read its datasets. Window tests start the item by its ID, handle pending events, fetch the
// options window with Last and click Preview. A new row in SetUp therefore changes the
// expectations of several tests at once.
constexpr const char *VisitDetailItem = "8770D7F08918452D9468FE826AC5A81E";
constexpr const char *VisitsPerInsuranceItem = "1C40706D76524823A9C8F0685C3EE03B";
constexpr const char *DiagnosisByPatientItem = "432AFAE50DCB4066BE5AD2E47566FCEA";
constexpr const char *ProceduresByPatientItem = "339629D80F694D0D8AFD7527FA86EBAE";

// The custom range is chosen first, then the dates are set. The click goes near the left edge
// because a radio button reacts only on its indicator and label, which the centre of a wide one
// can miss. Nothing here compares the dates, so tests also use it to enter a reversed range.
void VisitRange(TfraDateSelect *Frame, TDateTime Start, TDateTime End) {
    QTest::mouseClick(Frame->rdoCustomDateRange, Qt::LeftButton, {}, QPoint(6, 6));
    Frame->fdpStartDate->SetSelectedDate(Start);
    Frame->fdpEndDate->SetSelectedDate(End);
}

TEST(VisitReportRules, AgesCountWholeYearsLettersRunTogetherMatchesStopBeforeTheirSize) {
    // Someone born on 29 February turns a year older on 1 March when the year has no such day:
    // born in 2016, the age is still 4 on 28 February 2021 and 5 the day after.
    const struct {
        TDateTime Birth;
        TDateTime Today;
        int Age;
    } Ages[] = {
        {EncodeDate(2000, 3, 1), EncodeDate(2024, 2, 28), 23},
        {EncodeDate(2000, 3, 1), EncodeDate(2024, 2, 29), 23},
        {EncodeDate(2000, 3, 1), EncodeDate(2024, 3, 1), 24},
        // Days / 365.25 gives 3 a day early here; the birthday itself counts.
        {EncodeDate(2016, 2, 29), EncodeDate(2020, 2, 29), 4},
        {EncodeDate(2016, 2, 29), EncodeDate(2021, 2, 28), 4},
        {EncodeDate(2016, 2, 29), EncodeDate(2021, 3, 1), 5},
    };
    for (const auto &Case : Ages)
        EXPECT_EQ(AgeInYears(Case.Birth, Case.Today), Case.Age)
            << DateTimeToQDate(Case.Today).toString().toStdString();
    // Slots count from 1 and each keeps its own letter, so 1, 2 and 4 give A, B and D; the unused
    // slot 3 does not move D up to C. Slot 12 gives L, and no slots give an empty text.
    EXPECT_EQ(DiagnosisLetters({1, 2, 4}), QStringLiteral("ABD"));
    EXPECT_EQ(DiagnosisLetters({12}), QStringLiteral("L"));
    EXPECT_EQ(DiagnosisLetters({}), QString());

    EXPECT_EQ(AddMatch(QStringLiteral("R50.9"), QStringLiteral("M54.2")),
              QStringLiteral("R50.9, M54.2"));
    // The code alone would still fit, 185 + 2 + 10 = 197, but then the closing dots would not. So
    // the dots take its place and the text ends at 190 characters.
    const QString Near(185, u'X');
    // 185 + 10 + 7 passes 200: the text ends and takes no further code.
    const QString Cut = AddMatch(Near, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(Cut, Near + QStringLiteral(", ..."));
    // This text has only 155 characters, so there is room for one more letter. It stays as it is
    // because the dots at its end mark it as closed.
    EXPECT_EQ(AddMatch(QString(150, u'X') + QStringLiteral(", ..."), QStringLiteral("A")),
              QString(150, u'X') + QStringLiteral(", ..."));
    // A text of 190 characters counts as full even without the dots: the code is dropped and no
    // dots are added.
    EXPECT_EQ(AddMatch(QString(190, u'X'), QStringLiteral("A")), QString(190, u'X'));
    EXPECT_LE(Cut.size(), 200);
}

TEST(VisitReportRules, AVisitTakesThePrimaryOfTheFirstPeriodInForceOnItsDay) {
    using TCoverage = TfrmVisitsPerInsurance::TCoverage;
    // Ends 30 June; an overlapping period without a primary policy from 1 June; open from July.
    const std::vector<TCoverage> Periods{
        {EncodeDate(2023, 1, 1), EncodeDate(2023, 6, 30), 3},
        {EncodeDate(2023, 6, 1), EncodeDate(2023, 12, 31), UninsuredInsuranceID},
        {EncodeDate(2023, 7, 1), TDateTime(), 4}};
    // On 1 July two periods are in force, the one without a primary and the open one. The earlier
    // in the list decides, so the answer is uninsured and company 4 is not looked for. By February
    // 2024 only the third period is left, whose empty end date means that it has no end.
    const struct {
        TDateTime Day;
        int InsuranceID;
    } Cases[] = {
        {EncodeDate(2022, 12, 31), UninsuredInsuranceID},
        {EncodeDate(2023, 1, 1), 3},
        // The last day counts whatever the time of the visit.
        {TDateTime(EncodeDate(2023, 6, 30).Value() + 0.75), 3},
        {EncodeDate(2023, 7, 1), UninsuredInsuranceID},
        {EncodeDate(2024, 2, 1), 4},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(TfrmVisitsPerInsurance::PrimaryOn(Periods, Case.Day), Case.InsuranceID)
            << DateTimeToQDate(Case.Day).toString().toStdString();
    // A patient without any period gets the same answer as one whose period lacks a primary.
    EXPECT_EQ(TfrmVisitsPerInsurance::PrimaryOn({}, EncodeDate(2023, 1, 1)), UninsuredInsuranceID);
}

// 2023: Leo (4, Prairie Mutual first, Lakeside second) on 1 March (a visit begun 27 February,
// diagnoses in slots 1, 2 and 4, a line pointing at 1 and 4) and 1 April; Margaret (6, Medicare)
// on 10 March with three diagnoses; Priya (10, only a secondary policy) on 1 May; Ruth (11) on
// 1 June with a company named as Prairie Mutual; Dana (9, no policy in 2023) on 1 July.
class VisitReports : public TBillingReportsSuite {
protected:
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        // The name is copied from company 3 rather than typed, so the two names stay equal
        // whatever the demo data calls it.
        Exec(QStringLiteral("INSERT INTO InsComp (INSURANCEID, INSURANCENAME) SELECT 4150, "
                            "INSURANCENAME FROM InsComp WHERE INSURANCEID = 3"));
        Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID) "
                            "VALUES (4150, 11, 4150), (4157, 10, 4)"));
        // SQLite's julianday less 2415018.5 gives the day number of a TDateTime, which counts from
        // 30 December 1899: 2023-01-01 becomes 44927. A NULL end date leaves the period open.
        Exec(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                            "StartDate, EndDate) VALUES (4150, 11, julianday('2023-01-01') - "
                            "2415018.5, NULL), (4157, 10, julianday('2022-03-01') - 2415018.5, "
                            "NULL)"));
        // OrderID 1 makes Ruth's policy her primary. Priya's gets 2 with no 1 beside it, so she
        // counts as uninsured per company while Visit Detail still prints her policy.
        Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                            "PatientInsuranceHistoryID, PatientInsuranceID, OrderID) VALUES "
                            "(4150, 4150, 4150, 1), (4157, 4157, 4157, 2)"));
        // Each row holds the key, patient, start of the visit, transaction date, amount, doctor
        // and the four diagnosis slots. Amounts are in ten-thousandths, so 1000000 is 100.00. Only
        // 4151 starts on another day than its transaction.
        const std::tuple<int, int, const char *, const char *, int, int, const char *> Visits[] = {
            {4151, 4, "2023-02-27", "2023-03-01", 1000000, 1, "301, 302, NULL, 306"},
            {4152, 4, "2023-04-01", "2023-04-01", 500000, 1, "306, NULL, NULL, NULL"},
            {4153, 6, "2023-03-10", "2023-03-10", 700000, 2, "302, 306, 301, NULL"},
            {4154, 10, "2023-05-01", "2023-05-01", 300000, 2, "NULL, NULL, NULL, NULL"},
            {4155, 11, "2023-06-01", "2023-06-01", 200000, 2, "NULL, NULL, NULL, NULL"},
            {4156, 9, "2023-07-01", "2023-07-01", 400000, 2, "NULL, NULL, NULL, NULL"}};
        for (const auto &[ID, Patient, Start, Day, Amount, Doctor, Codes] : Visits) {
            // The last argument is put in without quotes because it is a piece of SQL filling four
            // columns, which lets an empty slot be a real NULL.
            Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, "
                                "DiagnosisCodeID1, DiagnosisCodeID2, DiagnosisCodeID3, "
                                "DiagnosisCodeID4) VALUES (%1, %2, julianday('%3') - 2415018.5, "
                                "%4)")
                     .arg(ID)
                     .arg(Patient)
                     .arg(QLatin1String(Start), QLatin1String(Codes)));
            // One number serves as TransactionID and DetailID, and it is the VisitID too. That
            // ties the transaction to its visit and lets the tests find a visit by its
            // TransactionID.
            Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                                "TransactionDate, LinkedTransactionID, DetailID, "
                                "TransactionAmount, DoctorID, LocationID, PostStatus, UserID) "
                                "VALUES (%1, 'V', %2, julianday('%3') - 2415018.5, 0, %1, %4, "
                                "%5, 1, 'P', 1)")
                     .arg(ID)
                     .arg(Patient)
                     .arg(QLatin1String(Day))
                     .arg(Amount)
                     .arg(Doctor));
        }
        // Price is the amount of the whole line, not of one unit: 75.00 and 25.00 make the 100.00
        // of visit 4151, although the second line has a quantity of 2. The modifiers mix empty
        // text and NULL so that both kinds of blank are covered.
        Exec(QStringLiteral(
            "INSERT INTO Treatmnt (TreatmentID, VisitID, StartDate, ProcedureCodeID, "
            "ProcedureCodeModifier1, ProcedureCodeModifier2, Diagnosis1, Diagnosis4, Tooth, "
            "Surface, Quantity, Price) VALUES "
            "(4151, 4151, julianday('2023-02-27') - 2415018.5, 2, '25', '', 1, 1, '3', 'MO', 1, "
            "750000), "
            "(4152, 4151, julianday('2023-03-01') - 2415018.5, 3, NULL, '59', 0, 0, NULL, NULL, "
            "2, 250000), "
            "(4153, 4153, julianday('2023-03-10') - 2415018.5, 3, NULL, NULL, 1, 0, NULL, NULL, "
            "1, 700000)"));
    }
    // The keys here are exactly those SetUp inserts. A row added there under another key needs its
    // delete here too, ahead of the base class's own clean-up.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Treatmnt WHERE TreatmentID BETWEEN 4151 AND 4153"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 4151 AND 4156"));
        Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID BETWEEN 4151 AND 4156"));
        Exec(QStringLiteral("DELETE FROM PatInsLi WHERE PatientInsuranceLinkID IN (4150, 4157)"));
        Exec(
            QStringLiteral("DELETE FROM PatInsHi WHERE PatientInsuranceHistoryID IN (4150, 4157)"));
        Exec(QStringLiteral("DELETE FROM PatIns WHERE PatientInsuranceID IN (4150, 4157)"));
        Exec(QStringLiteral("DELETE FROM InsComp WHERE INSURANCEID = 4150"));
        TBillingReportsSuite::TearDown();
    }
    // AllDates has to be off for the two dates to count. DoctorID is left at its default, which
    // takes the visits of every provider; a test that wants one provider sets it on its copy.
    static TPeriodCriteria Year2023() {
        TPeriodCriteria C;
        C.AllDates = false;
        C.StartDate = EncodeDate(2023, 1, 1);
        C.EndDate = EncodeDate(2023, 12, 31);
        return C;
    }
    // Caption and message are joined as "caption: message" so that one comparison checks both, in
    // the order the manager holds them.
    static QStringList Balloons(TfrmZOLTForm *Form) {
        QStringList Result;
        for (int I = 0; I < Form->bhmZOLT->Count(); ++I)
            Result << Form->bhmZOLT->Balloons(I)->PrimaryCaption() + QStringLiteral(": ") +
                          Form->bhmZOLT->Balloons(I)->PrimaryMessage();
        return Result;
    }
};

TEST_F(VisitReports, VisitsPerInsuranceCountsThePrimaryInEffectPerCompanyKey) {
    LogInAsAdmin();
    TfrmVisitsPerInsurance Report(nullptr);
    int Visits = 0;
    ASSERT_TRUE(Report.Collect(Year2023(), Visits, {}));
    EXPECT_EQ(Visits, 6);
    // The sums follow from SetUp: Leo's 100.00 and 50.00 make 150.00 under company 3, Priya's
    // 30.00 and Dana's 40.00 make the 70.00 of the uninsured.
    Report.SetSortOrder(TfrmVisitsPerInsurance::TSortOrder::NumberOfVisits);
    // Largest count first; the secondary-only and the uncovered patient are both uninsured;
    // the two companies of one name stay two rows.
    EXPECT_EQ(Table(*Report.cdsReport, {"InsuranceName", "NumVisits", "InsuranceID", "Charges"}),
              (QStringList{"Prairie Mutual Health|2|3|150.00", "Uninsured|2|-1|70.00",
                           "Medicare Part B|1|1|70.00", "Prairie Mutual Health|1|4150|20.00"}));
    // The same counts and sums from one GROUP BY over the same visits.
    EXPECT_EQ(
        Rows(QStringLiteral(
            "SELECT COALESCE(I.InsuranceID, -1), COUNT(*), printf('%.2f', "
            "SUM(T.TransactionAmount) / 10000.0) FROM Trans T JOIN Visits V ON V.VisitID = "
            "T.DetailID LEFT JOIN PatInsHi H ON H.PatientID = T.PatientID AND H.StartDate <= "
            "T.TransactionDate AND (H.EndDate IS NULL OR H.EndDate >= T.TransactionDate) LEFT "
            "JOIN PatInsLi L ON L.PatientInsuranceHistoryID = H.PatientInsuranceHistoryID AND "
            "L.OrderID = 1 LEFT JOIN PatIns I ON I.PatientInsuranceID = L.PatientInsuranceID "
            "WHERE T.TransactionType = 'V' AND T.TransactionDate BETWEEN julianday('2023-01-01') "
            "- 2415018.5 AND julianday('2023-12-31') - 2415018.5 GROUP BY 1 ORDER BY 1")),
        (QStringList{"-1|2|70.00", "1|1|70.00", "3|2|150.00", "4150|1|20.00"}));
    // Only the order changes, without a new Collect. Between the two equal names the lower key, 3,
    // is expected before 4150.
    Report.SetSortOrder(TfrmVisitsPerInsurance::TSortOrder::InsuranceName);
    EXPECT_EQ(Table(*Report.cdsReport, {"InsuranceName", "InsuranceID"}),
              (QStringList{"Medicare Part B|1", "Prairie Mutual Health|3",
                           "Prairie Mutual Health|4150", "Uninsured|-1"}));
    // One provider's visits only, bound as a key.
    TPeriodCriteria One = Year2023();
    // Doctor 1 has only Leo's two visits. The SQL text must not hold the transaction type as a
    // literal either.
    One.DoctorID = 1;
    EXPECT_FALSE(TfrmVisitsPerInsurance::Sql(One).Text().contains(u"'V'"));
    ASSERT_TRUE(Report.Collect(One, Visits, {}));
    EXPECT_EQ(Visits, 2);
}

TEST_F(VisitReports, VisitsPerInsuranceWindowPrintsTheCompaniesAndSaysWhenNothingIsFound) {
    LogInWithMainForm();
    RunItem(VisitsPerInsuranceItem);
    // Pending events are handled before the window is looked up and its controls are read.
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmVisitsPerInsuranceOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Visits Per Insurance Company"));
    EXPECT_TRUE(Options->rdoNumberOfVisits->isChecked());
    EXPECT_TRUE(Options->fraDateSelect->AllDates());
    // The end date already shows today although all dates are included, so a user who switches to
    // a custom range starts from there.
    EXPECT_EQ(DateOf(Options->fraDateSelect->fdpEndDate->SelectedDate()), Date());
    Grab(Options, QStringLiteral("VisitsPerInsuranceOptions"));

    VisitRange(Options->fraDateSelect, EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("VisitsPerInsurancePage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    for (const char *Text : {"Visits Per Insurance Company", "Insurance", "Visits", "Charges",
                             "Uninsured", "Medicare Part B", "$150.00", "$20.00", "All Providers",
                             "All Locations", "Specific Date Range: 01/01/2023 - 12/31/2023"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    // The page names the company twice because rows are made per key: merging them by name would
    // give one row of 170.00.
    EXPECT_EQ(Texts.count(u"Prairie Mutual Health"), 2);
    // The window starts sorted by number of visits, so the row with two visits stands above the
    // one with a single visit.
    EXPECT_LT(Texts.indexOf(u"$150.00"), Texts.indexOf(u"$20.00"));

    // A reversed range is no error of the window: it finds nothing.
    VisitRange(Options->fraDateSelect, EncodeDate(2023, 12, 31), EncodeDate(2023, 1, 1));
    // The capture begins after the successful preview, so its empty list speaks only for the click
    // below.
    TReportCapture Capture;
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Options->bbnPreview, Qt::LeftButton); });
    EXPECT_EQ(Boxes, QStringList{"There are no visits for the specified critieria."});
    EXPECT_TRUE(Capture.Previews.isEmpty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(VisitReports, DiagnosisByPatientListsEachPatientOnceWithTheCodesOfEachVisit) {
    LogInAsAdmin();
    TfrmCodesByPatient Report(nullptr, TCodesByPatientKind::Diagnoses());
    QString CodesLine;
    // The order of this list matters: it sets the order of the codes line and of the matches in
    // each visit. Leo's slots hold 301, 302, 306 and Margaret's 302, 306, 301, yet both visits
    // give the same text.
    const QList<TChosenCode> Codes{{301, "R50.9"}, {306, "M25.561"}, {302, "R53.83"}};
    ASSERT_TRUE(Report.Collect(Year2023(), Codes, CodesLine, {}));
    EXPECT_EQ(CodesLine, QStringLiteral("Selected Codes: R50.9, M25.561, R53.83"));
    EXPECT_EQ(Table(*Report.cdsPatients, {"PatientID", "PatientName", "ChartNumber"}),
              (QStringList{"4|Alvarez, Leo|ALV004", "6|Brennan, Margaret (Peggy)|"}));
    // Margaret's visit matched all three, in the list's order, whatever its slots.
    EXPECT_EQ(Table(*Report.cdsVisits, {"PatientID", "TransactionID", "Matches"}),
              (QStringList{"4|4151|R50.9, M25.561, R53.83", "6|4153|R50.9, M25.561, R53.83",
                           "4|4152|M25.561"}));
    // The code is bound, never pasted.
    const TReportSql Sql = Report.Sql(Year2023());
    EXPECT_FALSE(Sql.Text().contains(u"301"));
    EXPECT_TRUE(Sql.Text().contains(u":CodeID"));

    // The same form serves procedures through another kind. Visit 4151 has lines with codes 2 and
    // 3, and since 3 is chosen first its match reads 99203, 99202.
    TfrmCodesByPatient Procedures(nullptr, TCodesByPatientKind::Procedures());
    ASSERT_TRUE(Procedures.Collect(Year2023(), {{3, "99203"}, {2, "99202"}}, CodesLine, {}));
    EXPECT_EQ(Table(*Procedures.cdsVisits, {"TransactionID", "Matches"}),
              (QStringList{"4151|99203, 99202", "4153|99203"}));
}

TEST_F(VisitReports, DiagnosisByPatientWindowChecksItsListAndRangeThenPrintsTheCodesFirst) {
    LogInWithMainForm();
    RunItem(DiagnosisByPatientItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmDiagnosisByPatientOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Diagnosis By Patient"));
    EXPECT_TRUE(Options->rdoPatientName->isChecked());
    TReportCapture Capture;
    // With nothing chosen the click must end in a balloon at the window, not in a report or a
    // message box.
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_EQ(Balloons(Options),
              QStringList{"Problem: You have not selected a diagnosis.  You must select at least "
                          "one diagnosis to view patients for first."});
    // The window holds its code list through a general pointer. The cast is unchecked and right
    // only for the diagnosis window; the procedures window needs the other type.
    auto *List = static_cast<TfraDiagnosisMultiSelect *>(Options->fraCodes);
    for (const int ID : {301, 306, 302})
        List->AddOrUpdateDiagnosis(ID);
    VisitRange(Options->fraDateSelect, EncodeDate(2023, 12, 31), EncodeDate(2023, 1, 1));
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    // Only the last balloon is compared, as the one from the first click may still be in the list.
    EXPECT_EQ(Balloons(Options).value(Balloons(Options).size() - 1),
              QStringLiteral("Problem: The start date cannot be greater that the end date.  "
                             "Enter a start date that is less than the end date."));
    EXPECT_TRUE(Capture.Previews.isEmpty());

    // Including all dates puts the reversed range out of play, so the dates need not be corrected
    // before the preview.
    QTest::mouseClick(Options->fraDateSelect->rdoIncludeAllDates, Qt::LeftButton, {}, QPoint(6, 6));
    Grab(Options, QStringLiteral("DiagnosisByPatientOptions"));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("DiagnosisByPatientPage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    // The two lines that follow are checked by position, which fixes the order of the heading:
    // codes, then dates, then providers.
    const qsizetype Codes = Texts.indexOf(u"Selected Codes: R50.9, M25.561, R53.83");
    ASSERT_GE(Codes, 0);
    EXPECT_EQ(Texts.value(Codes + 1), QStringLiteral("All Dates"));
    EXPECT_EQ(Texts.value(Codes + 2), QStringLiteral("All Providers"));
    for (const char *Text : {"Diagnosis by Patient", "Visit Date", "Matches", "03/01/2023",
                             "R50.9, M25.561, R53.83", "Alvarez, Leo"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text << Texts.join(u'|').toStdString();
    // Leo has two matching visits, but his name heads them once.
    EXPECT_EQ(Texts.count(u"Alvarez, Leo"), 1);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(VisitReports, ProceduresByPatientSaysWhenTheCodeWasNotUsed) {
    LogInWithMainForm();
    RunItem(ProceduresByPatientItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmProceduresByPatientOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Procedures By Patient"));
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_EQ(Balloons(Options),
              QStringList{"Problem: You have not selected a procedure.  You must select at least "
                          "one procedure to view patients for first."});
    // Procedure 36 can be chosen but is on no treatment line of 2023, so the search runs and comes
    // back empty.
    static_cast<TfraProcedureMultiSelect *>(Options->fraCodes)->AddOrUpdateProcedure(36);
    VisitRange(Options->fraDateSelect, EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31));
    Grab(Options, QStringLiteral("ProceduresByPatientOptions"));
    TReportCapture Capture;
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Options->bbnPreview, Qt::LeftButton); });
    EXPECT_EQ(Boxes,
              QStringList{"The selected procedure was not used in the criteria you specified."});
    EXPECT_TRUE(Capture.Previews.isEmpty());
    // Code 2 joins 36 in the list instead of replacing it: one code that was used is enough for a
    // report.
    static_cast<TfraProcedureMultiSelect *>(Options->fraCodes)->AddOrUpdateProcedure(2);
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("ProceduresByPatientPage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    EXPECT_TRUE(Texts.contains(u"99202")) << Texts.join(u'|').toStdString();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(VisitReports, VisitDetailLooksUpEachVisitAsItPrints) {
    LogInAsAdmin();
    TfrmVisitDetails Report(nullptr);
    TVisitDetailCriteria C;
    C.StartDate = EncodeDate(2023, 1, 1);
    C.EndDate = EncodeDate(2023, 12, 31);
    int Visits = 0;
    ASSERT_TRUE(Report.Collect(C, Visits, {}));
    EXPECT_EQ(Visits, 6);
    // A fixed day keeps the age from changing with the calendar. On 28 February 2024 Leo is one
    // day short of 8, so 7 is expected.
    Report.Today = EncodeDate(2024, 2, 28);
    Report.Dental = false;
    // LookUpVisit takes no key and works on the current row of cdsReport, so the row has to be
    // located before each call for another visit.
    ASSERT_TRUE(Report.cdsReport->Locate(QStringLiteral("TransactionID"), Variant(4151), 0));
    TfrmClassVisitDetail::TPrintedVisit V = Report.LookUpVisit();
    EXPECT_EQ(V.VisitDate, QStringLiteral("02/27/2023 - 03/01/2023"));
    EXPECT_EQ(V.PatientName, QStringLiteral("Alvarez, Leo"));
    EXPECT_EQ(V.Age, QStringLiteral("7")) << "born 29 February 2016";
    // The number before each company is the policy's OrderID, 1 for the primary and 2 for the
    // secondary.
    EXPECT_EQ(V.Insurance, (QStringList{"1 Prairie Mutual Health", "2 Lakeside Health Plan HMO"}));
    // The list has twelve entries however many diagnoses there are; an empty slot, such as the
    // third here, keeps its bare letter.
    ASSERT_EQ(V.Diagnoses.size(), 12);
    EXPECT_EQ(V.Diagnoses[0], QStringLiteral("A  R50.9 - Fever, unspecified"));
    EXPECT_TRUE(V.Diagnoses[1].startsWith(u"B  R53.83 - "));
    EXPECT_EQ(V.Diagnoses[2], QStringLiteral("C"));
    EXPECT_EQ(V.Diagnoses[3], QStringLiteral("D  M25.561 - Pain in right knee"));
    EXPECT_EQ(V.Diagnoses[11], QStringLiteral("L"));
    // Each modifier brings its own leading space, hence " 25" and " 59", and a blank one adds
    // nothing. The first line points at slots 1 and 4 and prints AD; the second points at none and
    // stays empty.
    EXPECT_EQ(Table(*Report.cdsTreatmnt, {"StartDate", "ProcedureCode", "Modifiers", "Tooth",
                                          "Diagnosis", "Quantity", "Price"}),
              (QStringList{"02/27/2023|99202| 25||AD|1|75.00", "03/01/2023|99203| 59|||2|25.00"}));
    EXPECT_EQ(Report.VisitTotal.ToString(2), QStringLiteral("100.00"));

    // The switch takes effect at the next lookup, so the visit is looked up again before its tooth
    // and surface are read.
    Report.Dental = true;
    V = Report.LookUpVisit();
    EXPECT_EQ(Table(*Report.cdsTreatmnt, {"Tooth", "Surface"}).value(0), QStringLiteral("3|MO"));
    // Equal dates print once; no policy on the day, no lines; only a secondary one, its line.
    ASSERT_TRUE(Report.cdsReport->Locate(QStringLiteral("TransactionID"), Variant(4156), 0));
    V = Report.LookUpVisit();
    EXPECT_EQ(V.VisitDate, QStringLiteral("07/01/2023"));
    EXPECT_TRUE(V.Insurance.isEmpty());
    EXPECT_TRUE(Report.cdsInsurance->IsEmpty());
    ASSERT_TRUE(Report.cdsReport->Locate(QStringLiteral("TransactionID"), Variant(4154), 0));
    EXPECT_EQ(Report.LookUpVisit().Insurance, QStringList{"2 Lakeside Health Plan HMO"});

    // One provider, bound; a reversed range finds nothing.
    C.DoctorID = 1;
    ASSERT_TRUE(Report.Collect(C, Visits, {}));
    EXPECT_EQ(Visits, 2);
    // Finding nothing is not a failure: Collect still returns true, and only the count of 0 tells
    // the caller that there is nothing to print.
    std::swap(C.StartDate, C.EndDate);
    ASSERT_TRUE(Report.Collect(C, Visits, {}));
    EXPECT_EQ(Visits, 0);
}

TEST_F(VisitReports, VisitDetailWindowPrintsEachVisitInFull) {
    LogInWithMainForm();
    RunItem(VisitDetailItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmVisitDetailOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Visit Detail"));
    // Unlike Visits per Insurance, this window starts on today alone instead of all dates.
    EXPECT_FALSE(Options->fraDateSelect->AllDates());
    EXPECT_EQ(DateOf(Options->fraDateSelect->fdpStartDate->SelectedDate()), Date());
    EXPECT_EQ(DateOf(Options->fraDateSelect->fdpEndDate->SelectedDate()), Date());
    Grab(Options, QStringLiteral("VisitDetailOptions"));
    // The range takes in Leo's visit of 1 March and Margaret's of 10 March, whose 70.00 is looked
    // for below.
    VisitRange(Options->fraDateSelect, EncodeDate(2023, 2, 1), EncodeDate(2023, 3, 31));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("VisitDetailPage"));
    // One document can have several pages, so the texts of all its pages are gathered before the
    // search.
    QStringList Texts;
    for (int Page = 0; Page < int(Pages[0].Pages.size()); ++Page)
        Texts << ReportTexts(Pages[0], Page);
    for (const char *Text :
         {"Visit Detail", "Patient Information", "Insurance Information", "Prairie Mutual Health",
          "02/27/2023 - 03/01/2023", "A  R50.9 - Fever, unspecified", "Start Date", "Price", "Qty",
          "AD", "75.00", "Total", "100.00", "70.00"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    EXPECT_FALSE(Texts.contains(u"Tooth")) << "not in dental mode";

    // Printed: the same through the PDF.
    const QStringList Printed = PrintedTexts(Options->bbnPrint);
    EXPECT_TRUE(Printed.join(u'\n').contains(u"02/27/2023 - 03/01/2023"))
        << Printed.join(u'\n').toStdString();

    // Aborted in the progress dialog: nothing shown, and the report window is gone.
    FreeReleased();
    const TKelStatusMessageBox Before =
        SetKelStatusMessageBox([](const QString &, bool) { return mrYes; });
    // A timer of zero fires whenever events are processed, also while the report is busy inside
    // the click. Until the progress form exists the pointer is null and the tick does nothing.
    QTimer Abort;
    QObject::connect(&Abort, &QTimer::timeout, [Options] {
        if (TKelStatusForm *Form = Options->stsProcess->KelStatusForm())
            Form->bbnAbort->Click();
    });
    Abort.start(0);
    // No preview is expected, so the call gets a time limit of its own.
    EXPECT_TRUE(PreviewClick(Options->bbnPreview, 1500).isEmpty());
    Abort.stop();
    SetKelStatusMessageBox(Before);
    EXPECT_TRUE(Options->stsProcess->Canceled);
    // The closed window may still be waiting for its release; without this call Last could find it
    // although it is on its way out.
    FreeReleased();
    EXPECT_EQ(Last<TfrmVisitDetails>(), nullptr);

    // Nothing in the range: the box, nothing shown.
    VisitRange(Options->fraDateSelect, EncodeDate(2012, 5, 1), EncodeDate(2012, 5, 2));
    TReportCapture Capture;
    const QStringList Boxes =
        AnsweredBoxes([&] { QTest::mouseClick(Options->bbnPreview, Qt::LeftButton); });
    EXPECT_EQ(Boxes, QStringList{"There are no visits for the criteria you specified."});
    EXPECT_TRUE(Capture.Previews.isEmpty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace
