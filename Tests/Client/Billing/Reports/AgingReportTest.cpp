// The Aging report against KVLocalServer's demo practice: the age rule, the pass (buckets,
// insurance owed no company can be given, the minimum, collections, totals only), and the
// window as a user works it: opened from the report list, its boxes kept per user, previewed,
// printed to PDF and read back, aborted.
#include "BillingReportsSuite.h"

#include "uAgingReport.h"
#include "uBillingReports.h"

#include "KelEditButton.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>

#include <map>

namespace {

// Open() and the permission test both pass this key to RunItem, so they go through the same report
// list entry.
constexpr const char *AgingItem = "46E26826D9144AF194229B6177D6CB87";

// A plain TEST without the fixture: BucketOf is static and gets both dates as arguments, so no
// login or demo data is involved.
TEST(AgingReportBuckets, AnAmountFallsInTheBucketOfItsAgeInWholeDays) {
    // A fixed day rather than the clock's keeps the cases the same on every run.
    const TDateTime Today = EncodeDate(2026, 12, 29);
    const struct {
        // Subtracted from Today, so a negative value lies in the future: -0.6 is 14:24 on the same
        // day and still has to land in bucket 0.
        double DaysBack;
        int Bucket;
    } Cases[] = {{0, 0},
                 {-0.6, 0},
                 {30, 0},
                 {31, 1},
                 {60, 1},
                 {61, 2},
                 {90, 2},
                 {91, 3},
                 {120, 3},
                 {121, 4},
                 {400, 4},
                 // Dated after today: current, never dropped.
                 {-1, 0},
                 {-45, 0}};
    // Each limit is tried from both sides. Counted back from 29 December, 30 days is 29 November
    // and stays in bucket 0, while 31 days is 28 November and moves to bucket 1.
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.DaysBack);
        EXPECT_EQ(TAgingReportData::BucketOf(TDateTime(Today - C.DaysBack), Today), C.Bucket);
    }
}

// A row of cdsReport or cdsPatToIns as text: "name|class|0-30|31-60|61-90|91-120|121+|total".
QString AgRow(TDataSet &Data) {
    // Reads whatever row the cursor stands on. An empty class leaves two bars side by side, which
    // is why the expected strings below contain "||".
    QStringList Parts{Data.FieldByName(QStringLiteral("IDName"))->AsString(),
                      Data.FieldByName(QStringLiteral("PatientClass"))->AsString()};
    for (const char *Field : {"D030", "D3160", "D6190", "D91120", "D121Plus", "Total"})
        Parts << Data.FieldByName(QLatin1String(Field))->AsCurrency().ToString(2);
    return Parts.join(u'|');
}

// Keys are the row type and the name, such as "P:Alvarez, Leo" or "I:Insurance", so a patient and
// a company of the same name stay apart. Two rows with the same type and name would collapse into
// the later one, so the map's size counts distinct keys, not records. The walk leaves the cursor
// at the end of the data set.
std::map<QString, QString> AgRows(TMemDataSet &Data) {
    std::map<QString, QString> Rows;
    for (Data.First(); !Data.Eof(); Data.Next())
        Rows[Data.FieldByName(QStringLiteral("IDType"))->AsString() + u':' +
             Data.FieldByName(QStringLiteral("IDName"))->AsString()] = AgRow(Data);
    return Rows;
}

class AgingReport : public TBillingReportsSuite {
protected:
    // The saved options are deleted before each test, so boxes ticked by an earlier run can't
    // change the state a test starts from.
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        Exec(QStringLiteral("DELETE FROM ConfigStore WHERE ConfigName = 'TfrmAgingReportOptions'"));
    }
    // Runs the pass directly, without the window. The data object dies on return, so the rows go
    // out as text and the itemized count is taken while cdsPatToIns still exists. A failed pass is
    // reported but does not stop the test; the caller's own checks on the rows then fail too.
    std::map<QString, QString> Run(TAgingCriteria Criteria, int *Itemized = nullptr) {
        TAgingReportData Data;
        EXPECT_TRUE(Data.Run(Criteria, {}));
        if (Itemized)
            *Itemized = Data.cdsPatToIns->RecordCount();
        return AgRows(*Data.cdsReport);
    }
    // Looks the name up by ID so that expected rows follow the demo data's spelling; company 3 is
    // also the one the narrowing test filters on.
    static QString Prairie() {
        return Rows(QStringLiteral("SELECT InsuranceName FROM InsComp WHERE InsuranceID = 3"))
            .value(0);
    }
    // The options window the report item opened.
    TfrmAgingReportOptions *Open() {
        RunItem(AgingItem);
        QCoreApplication::processEvents();
        return Last<TfrmAgingReportOptions>();
    }
};

} // namespace

TEST_F(AgingReport, EachOwedAmountFallsInItsRowsBucketAndTheRowTotalIsTheirSum) {
    LogInAsAdmin();
    // This local hides the suite's Rows() query helper for the rest of the test; Prairie() still
    // reaches the helper from its own scope.
    const auto Rows = Run({});
    // Lines aged today, 30, 31, 120 and 121 days; one dated tomorrow; today's fee.
    EXPECT_EQ(Rows.at(QStringLiteral("P:Alvarez, Leo")),
              QStringLiteral("Alvarez, Leo||73.00|30.00|0.00|40.00|50.00|193.00"));
    // A credit line ages like any other amount.
    EXPECT_EQ(Rows.at(QStringLiteral("P:Okafor, Dana")),
              QStringLiteral("Okafor, Dana||0.00|0.00|5.00|0.00|0.00|5.00"));
    EXPECT_EQ(Rows.at(QStringLiteral("P:Chen, Linda Mei")),
              QStringLiteral("Chen, Linda Mei||12.00|0.00|0.00|0.00|35.00|47.00"));
    // No policy in force on the visit's day, and the fee's insurance part: listed, not lost.
    EXPECT_EQ(Rows.at(QStringLiteral("I:< Unassigned Insurance >")),
              QStringLiteral("< Unassigned Insurance >||30.00|0.00|85.00|0.00|0.00|115.00"));
    // Leo's 60.00 and Marco's 180.00 are old; Leo's visit of tomorrow and Noah's of today are
    // current.
    EXPECT_EQ(Rows.at(QStringLiteral("I:") + Prairie()),
              Prairie() + QStringLiteral("||85.00|0.00|0.00|0.00|240.00|325.00"));
    // The counterpart of the collections check in the next test: she is listed by default, so her
    // absence there comes from HideCollections.
    EXPECT_EQ(Rows.count(QStringLiteral("P:Brennan, Margaret (Peggy)")), 1u);
}

TEST_F(AgingReport, CollectionsTheMinimumAndTotalsOnlyNarrowTheRows) {
    LogInAsAdmin();
    TAgingCriteria Hide;
    Hide.HideCollections = true;
    EXPECT_EQ(Run(Hide).count(QStringLiteral("P:Brennan, Margaret (Peggy)")), 0u);

    TAgingCriteria Itemize;
    Itemize.ItemizeUnderIns = true;
    int AllItemized = 0, MinimumItemized = 0;
    const auto All = Run(Itemize, &AllItemized);
    // Copied from Itemize so that the two runs differ in the minimum alone.
    TAgingCriteria Minimum = Itemize;
    Minimum.Minimum = true;
    Minimum.MinAmount = Currency(50);
    const auto Kept = Run(Minimum, &MinimumItemized);
    // Against a minimum of 50, the totals 5.00 and 47.00 drop out, while 193.00 and the unassigned
    // 115.00 stay.
    EXPECT_EQ(Kept.count(QStringLiteral("P:Okafor, Dana")), 0u) << "5.00";
    EXPECT_EQ(Kept.count(QStringLiteral("P:Chen, Linda Mei")), 0u) << "47.00";
    EXPECT_EQ(Kept.count(QStringLiteral("P:Alvarez, Leo")), 1u) << "193.00";
    EXPECT_EQ(Kept.count(QStringLiteral("I:< Unassigned Insurance >")), 1u);
    EXPECT_LT(Kept.size(), All.size());
    EXPECT_EQ(MinimumItemized, AllItemized) << "the itemized patients stay";
    // Without this, the equality above would also hold for two empty sets.
    EXPECT_GT(AllItemized, 0);

    TAgingCriteria Totals;
    Totals.TotalsOnly = true;
    const auto Two = Run(Totals);
    // Fatal on a mismatch, because at() throws on a missing key.
    ASSERT_EQ(Two.size(), 2u);
    EXPECT_TRUE(Two.at(QStringLiteral("I:Insurance")).startsWith(u"Insurance||"));
    EXPECT_TRUE(Two.at(QStringLiteral("P:Patients")).startsWith(u"Patients||"));
}

TEST_F(AgingReport, TheWindowComesForwardAndKeepsItsBoxesPerUser) {
    LogInWithMainForm();
    TfrmAgingReportOptions *Options = Open();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Aging Report Options"));
    EXPECT_EQ(Open(), Options) << "a second choice brings the open window forward";
    EXPECT_FALSE(Options->chkSpacer->isChecked());
    // The click goes near the left edge, where the box is drawn; the centre of a widget wider than
    // its text can fall outside the area that reacts.
    QTest::mouseClick(Options->chkSpacer, Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(Options->chkSpacer->isChecked());
    // The forced choices of "Show".
    QTest::mouseClick(Options->rdoPatientsOnly, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(Options->grpPatient->isVisible());
    EXPECT_FALSE(Options->grpInsurance->isVisible());
    QTest::mouseClick(Options->rdoSpecificPatient, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(Options->PatientBox->Edit()->isVisible());
    EXPECT_EQ(Options->PatientBox->Edit()->text(), QStringLiteral("No Patient Selected"));
    // A specific patient was chosen just before, so this shows that switching to insurance alone
    // puts the patient choice back to all.
    QTest::mouseClick(Options->rdoInsuranceOnly, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(Options->rdoAllPatients->isChecked());
    EXPECT_TRUE(Options->grpInsurance->isVisible());
    Grab(Options, QStringLiteral("AgingReportOptions"));
    // The old window has to be gone before the item is run again. Otherwise Open() would bring it
    // forward, as checked above, and the boxes would show its live state instead of the stored
    // one.
    Options->Close();
    FreeReleased();
    Options = Open();
    ASSERT_NE(Options, nullptr);
    EXPECT_TRUE(Options->chkSpacer->isChecked()) << "kept";
    EXPECT_TRUE(Options->rdoPatientsAndInsurance->isChecked()) << "not kept";
    Options->Close();
    FreeReleased();
    LogOut();
    // The application lets go of the main form before the form is destroyed, so it is not left
    // pointing at a dead object.
    Application().SetMainForm(nullptr);
    Main.reset();

    Grant(QStringLiteral("Aging Report"), 17);
    LogInWithMainForm(false);
    Options = Open();
    ASSERT_NE(Options, nullptr);
    // The first user's box was stored as ticked, so an unticked one here shows that the options
    // are not shared between users.
    EXPECT_FALSE(Options->chkSpacer->isChecked()) << "the front desk's own";
}

TEST_F(AgingReport, APreviewShowsBothSectionsAndAPrintReadsBackTheSameWords) {
    LogInWithMainForm();
    TfrmAgingReportOptions *Options = Open();
    ASSERT_NE(Options, nullptr);
    QTest::mouseClick(Options->chkItemizeUnderIns, Qt::LeftButton, {}, QPoint(6, 6));
    const QList<TRptDocument> Pages = PreviewClick(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1);
    SavePage(Pages[0], QStringLiteral("AgingReportPage"));
    const QStringList Texts = ReportTexts(Pages[0]);
    for (const char *Text : {"Aging Report",
                             "All Dates",
                             "All Balances",
                             "Owed by Patients and Insurance",
                             "All Providers",
                             "Name",
                             "0 - 30",
                             "31 - 60",
                             "61 - 90",
                             "91 - 120",
                             "121+",
                             "Total",
                             "Insurance Aging",
                             "< Unassigned Insurance >",
                             "Total for Insurance Aging:",
                             "Patient Aging",
                             "Alvarez, Leo",
                             "Totals for Patient Aging:",
                             "Grand Totals",
                             "$193.00",
                             "$115.00"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text))) << Text;
    // Insurance before patients.
    EXPECT_LT(Texts.indexOf(QStringLiteral("Insurance Aging")),
              Texts.indexOf(QStringLiteral("Patient Aging")));

    // Skipping leaves the test at this point, so the preview checks above run even where the tool
    // is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    // The window is still open with its itemize box ticked; the print therefore differs from the
    // preview by the collections choice.
    QTest::mouseClick(Options->chkHideCollections, Qt::LeftButton, {}, QPoint(6, 6));
    const QString Printed = PrintedTexts(Options->bbnPrint).join(u'\n');
    EXPECT_TRUE(Printed.contains(u"< Unassigned Insurance >")) << Printed.toStdString();
    EXPECT_TRUE(Printed.contains(u"Alvarez, Leo")) << Printed.toStdString();
    EXPECT_FALSE(Printed.contains(u"Brennan, Margaret")) << "in collections";
}

TEST_F(AgingReport, AnAbortedPassOrABadMinimumPrintsNothing) {
    LogInWithMainForm();
    TfrmAgingReportOptions *Options = Open();
    ASSERT_NE(Options, nullptr);
    // The replacement answers yes to every status question, so the abort does not wait for a user.
    // The previous handler is kept to be put back afterwards.
    const TKelStatusMessageBox Before =
        SetKelStatusMessageBox([](const QString &, bool) { return mrYes; });
    QTimer Abort;
    QObject::connect(&Abort, &QTimer::timeout, [Options] {
        if (TKelStatusForm *Form = Options->stsAging->KelStatusForm())
            Form->bbnAbort->Click();
    });
    // A zero interval fires whenever the event loop runs. The status form may not exist at first,
    // so the handler keeps looking until there is one to click.
    Abort.start(0);
    EXPECT_TRUE(PreviewClick(Options->bbnPreview, 1500).isEmpty());
    // Stopped before the second half, where a leftover tick could abort the next preview and hide
    // the reason it printed nothing.
    Abort.stop();
    SetKelStatusMessageBox(Before);
    // Tells a canceled pass from one that merely produced no pages.
    EXPECT_TRUE(Options->stsAging->Canceled);

    QTest::mouseClick(Options->rdoMinimum, Qt::LeftButton, {}, QPoint(6, 6));
    // Typed keys are added to the text already there, so the box is emptied first. "1.2.3" has two
    // decimal points and is no amount.
    Options->edtMinimum->clear();
    QTest::keyClicks(Options->edtMinimum, QStringLiteral("1.2.3"));
    EXPECT_TRUE(PreviewClick(Options->bbnPreview, 500).isEmpty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(AgingReport, ACompanyAGroupOrAPatientNarrowsTheSectionItBelongsTo) {
    LogInAsAdmin();
    TAgingCriteria Company;
    // With the patient section off, the single row expected below has to come from the insurance
    // section.
    Company.Patients = false;
    Company.InsuranceID = 3;
    const auto One = Run(Company);
    ASSERT_EQ(One.size(), 1u);
    EXPECT_EQ(One.count(QStringLiteral("I:") + Prairie()), 1u);

    // A missing or null group reads as 0, and the checks further down are then passed over, since
    // there is no group to narrow by.
    const int Group =
        Rows(QStringLiteral("SELECT InsuranceGroupID FROM InsComp WHERE InsuranceID = 3"))
            .value(0)
            .toInt();
    TAgingCriteria ByGroup;
    ByGroup.Patients = false;
    ByGroup.InsuranceGroupID = Group;
    const auto Grouped = Run(ByGroup);
    if (Group > 0) {
        EXPECT_EQ(Grouped.count(QStringLiteral("I:") + Prairie()), 1u);
        EXPECT_EQ(Grouped.count(QStringLiteral("I:< Unassigned Insurance >")), 0u)
            << "no company, so no group";
    }

    TAgingCriteria Patient;
    Patient.Insurance = false;
    Patient.PatientID = 4;
    const auto Leo = Run(Patient);
    // Fatal on a mismatch, because begin() of an empty map must not be dereferenced.
    ASSERT_EQ(Leo.size(), 1u);
    EXPECT_EQ(Leo.begin()->first, QStringLiteral("P:Alvarez, Leo"));
}

TEST_F(AgingReport, WithoutTheViewRightTheWindowSaysSoAndCloses) {
    Grant(QStringLiteral("Aging Report"), 0);
    // The group is taken from the front desk user's own record, so the 0 reaches the group that
    // user belongs to, and it is in place before the login.
    Exec(QStringLiteral("INSERT INTO GroupPermissions (GroupID, PermissionKey, PermissionValue) "
                        "SELECT GroupID, 'Aging Report', 0 FROM Users WHERE UserName = "
                        "'frontdesk'"));
    LogInWithMainForm(false);
    // The click ends there, silently.
    const QStringList Boxes = AnsweredBoxes([&] { EXPECT_THROW(RunItem(AgingItem), EAbort); });
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(u"You do not have permission to do this task."));
    // The refused window is freed first; only then does a null result show that none stayed open.
    FreeReleased();
    EXPECT_EQ(Last<TfrmAgingReportOptions>(), nullptr);
}
