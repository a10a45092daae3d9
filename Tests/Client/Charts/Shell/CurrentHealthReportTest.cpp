// The current health summary against KVLocalServer: opened from the report list, printed to the
// test printer and read back with pdftotext, previewed with boxes unticked, and refused without
// a patient or a box.
#include "CapturedMessages.h"
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "../../Platform/Report/ReportTestSupport.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uCurrentHealthReport.h"
#include "uPlugInIntfCharts.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTPrinterOptions.h"

#include "uPatientProcedures.h"

#include <QCheckBox>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// OpenFromReportList hands this item ID to ExecuteItem together with the Reports type. The call
// and the plug-in must agree on it, or no options window opens.
const QString ChtItem = QStringLiteral("DCE24F3FB4FB42BC81DC313F965CBFBD");

// Sofia (3) has no main phone and one of her own; Marco (1), her responsible party, has his
// Home phone as main. Her chart: two active problems (one whose diagnosis is gone), one
// resolved, an NKDA review, an allergy, two chronic medications and one that is not, and a
// section of each history.
const std::initializer_list<const char *> ChtFixtureSql = {
    "INSERT INTO PatFone (PatientPhoneNumberID, PatientID, PhoneNumber, PhoneType, "
    "PhoneExtension) VALUES (90, 3, '2175550177', 'Cell', '12')",
    "INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName) VALUES "
    "(9301, 'J45.909', 'Asthma, uncomplicated'), (9302, 'L20.9', 'Atopic dermatitis'), "
    "(9303, 'S93.401A', 'Ankle sprain')",
    "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, ONSETDATE, "
    "PROBLEMCOURSE, PROBLEMINACTIVE) VALUES "
    "('HP1', 3, 'HE1', 9301, julianday('2019-04-02') - 2415018.5, 'C', 'F'), "
    "('HP2', 3, 'HE1', 9302, NULL, 'C', 'F'), "
    "('HP3', 3, 'HE1', 99999, NULL, 'C', 'F'), "
    "('HP4', 3, 'HE1', 9303, NULL, 'R', 'F')",
    "INSERT INTO ChAlrgUp (ALLERGYUPDATEID, PATIENTID, ALLERGYUPDATEDATE, NKDA, USERID) VALUES "
    "('HU1', 3, julianday('2024-01-10') - 2415018.5, 'y', 1)",
    "INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, ALLERGYREACTION) VALUES "
    "('HA1', 3, 'Peanuts', 'Hives')",
    "INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, CHRONICMEDICATION, DRUGID, "
    "DRUGFORMID, DRUGINSTRUCTIONSID, QUANTITY, QUANTITYUNITS, REFILLS) VALUES "
    "('HM1', 3, 'HE1', 'T', 'D1000000000000000000000000000003', NULL, "
    "'I1000000000000000000000000000003', '1.23456', '', '0'), "
    "('HM2', 3, 'HE1', 'T', 'D1000000000000000000000000000001', "
    "'F1000000000000000000000000000001', 'I1000000000000000000000000000001', '30.50000', "
    "'capsules', '2'), "
    "('HM3', 3, 'HE1', 'F', 'D1000000000000000000000000000002', NULL, NULL, '9', 'x', '0')",
    "INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, TEMPLATEBROKERID, "
    "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) VALUES "
    "('HB1', '', 3, 'SOH', 'BRK98', 'USR', 'Home', 'SOH', 1), "
    "('HB2', '', 3, 'FH', 'BRK98', 'USR', 'Parents', 'FH', 1), "
    "('HB3', '', 3, 'SUH', 'BRK98', 'USR', 'Surgery', 'SUH', 1)",
    // Adam (12): problems enough for a second page.
    "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 80) INSERT INTO "
    "ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, PROBLEMCOURSE, PROBLEMINACTIVE) "
    "SELECT 'HQ' || I, 12, 'HE2', 9302, 'C', 'F' FROM N",
    "INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, ITEMTYPE, ITEMVALUE, GRAMMATICTEXT) VALUES "
    "('HV1', 'HB1', 'S', 'grade 6', 'Attends school in ~.'), "
    "('HV2', 'HB2', 'S', 'asthma', 'Mother has ~.'), "
    "('HV3', 'HB3', 'S', 'tonsils', 'Removal of the ~.')",
};

// The tests share one server and one database, so rows they log pile up in DataLog, and the boxes
// a user leaves unticked are still unticked in the next window. A test therefore compares only the
// log rows added since it began, and ticks again what it unticked.
class CurrentHealthReport : public TChartsSuite {
protected:
    // Hides the base class's static method, so it has to call it itself, and before anything else:
    // StartDemoPractice loads the demo data and ChtFixtureSql once the server is there. It runs
    // once, and the tests read the same fixture rows.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice(ChtFixtureSql));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        UseAdminSession({"Current Health Summary Report"});
    }
    void TearDown() override {
        // Close hides the window and FreeReleased then deletes it, so each pass of Open finds a
        // window that is still up or ends the loop. This comes before the base TearDown, while the
        // session the windows use still exists.
        for (TfrmCurrentHealthReportOptions *Form = Open(); Form; Form = Open()) {
            Form->Close();
            FreeReleased();
        }
        TLocalServerSuite::TearDown();
    }

    // The visible options window.
    static TfrmCurrentHealthReportOptions *Open() {
        // Searches the widgets of the whole application, since the window is created inside the
        // plug-in and no pointer comes back. A window that was closed but not yet freed is passed
        // over by the visibility check.
        for (QWidget *W : QApplication::allWidgets())
            if (auto *Found = dynamic_cast<TfrmCurrentHealthReportOptions *>(W);
                Found && Found->isVisible())
                return Found;
        return nullptr;
    }
    // As the report list and the Summary tab reach it.
    static TfrmCurrentHealthReportOptions *OpenFromReportList(const QString &Data) {
        // Data travels as text such as "PATIENTID=3", which PatientOf turns into the patient's
        // number. The window is expected as soon as the call returns, without waiting.
        ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports), ChtItem, Data);
        TfrmCurrentHealthReportOptions *Options = Open();
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. Null can
        // therefore come back, and callers have to check the result before they use it.
        EXPECT_TRUE(Options) << "the options window is open";
        if (Options)
            EXPECT_EQ(Options->windowTitle(), "Current Health Summary Report Options");
        return Options;
    }
    // Sets a state instead of toggling: a box that already has the wanted state is not clicked.
    // The click goes 6 pixels from the left edge, on the tick mark, because the middle of a wide
    // box can lie beyond its label, where a click does nothing.
    static void SetBoxes(TfrmCurrentHealthReportOptions &Options, bool Checked,
                         const QList<QCheckBox *> &Which) {
        for (QCheckBox *Box : Which)
            if (Box->isChecked() != Checked)
                QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2));
    }
    // The order counts: one test compares the boxes' states with a fixed list in the order
    // allergies, medications, problems, social, medical, family.
    static QList<QCheckBox *> AllBoxes(TfrmCurrentHealthReportOptions &O) {
        return {O.chkAllergies,     O.chkMedications,    O.chkProblems,
                O.chkSocialHistory, O.chkMedicalHistory, O.chkFamilyHistory};
    }
    // The pages the window previews; none when it refuses (which it does at once).
    static QList<TRptDocument> Preview(TfrmCurrentHealthReportOptions &Options, int WaitMs = 3000) {
        // Has to exist before the click so that the preview lands in it. When nothing arrives
        // within WaitMs the list simply comes back empty, so callers check its size before taking
        // an element. An element is a whole document, with its pages inside.
        TReportCapture Capture;
        QTest::mouseClick(Options.bbnPreview, Qt::LeftButton);
        WaitFor([&] { return !Capture.Previews.isEmpty(); }, WaitMs);
        return Capture.Previews;
    }
    // One text per generated report: patient, subtype, keys, description. COALESCE keeps a row
    // without keys, since joining NULL with || gives NULL for the whole text. The rowid order puts
    // new rows last, so mid(old size) yields just those added since.
    static QStringList ReportGenRows() {
        return Rows(QStringLiteral("SELECT PATIENTID || '|' || SUBTYPEID || '|' || "
                                   "COALESCE(PRIMARYKEYVALUES, '') || '|' || LOGDESCRIPTION FROM "
                                   "DataLog WHERE TYPEID = 'REPORTGEN' ORDER BY rowid"));
    }
};

} // namespace

TEST_F(CurrentHealthReport, TheSummaryPrintsThePatientOfficePhonesSectionsAndHistories) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    // Other tests print and preview against the same database, so the row expected at the end is
    // looked for only behind the ones already there.
    const QStringList LogBefore = ReportGenRows();
    // Created before the window opens, so that the warning about HP3, raised while the report is
    // generated, is caught.
    TCapturedMessages Warnings(QtWarningMsg);
    TfrmCurrentHealthReportOptions *Options = OpenFromReportList(QStringLiteral("PATIENTID=3"));
    ASSERT_TRUE(Options);
    EXPECT_EQ(Options->bedPatientID->Text(), "3 - Alvarez, Sofia Isabel");
    QTemporaryDir Dir;
    QString Pdf;
    {
        TReportCapture Capture;
        // Registered before the click on Print, because that click brings up the printer dialog;
        // the dialog is then answered by its own Print button when it shows.
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        QTest::mouseClick(Options->bbnPrint, Qt::LeftButton);
        // Waits for the finished file. The PDF is then copied into Dir, which outlives the block,
        // so the checks below don't depend on files belonging to Capture.
        ASSERT_TRUE(WaitFor([&] { return Capture.Printer.Files().size() == 1; }, 5000));
        Pdf = Dir.filePath(QStringLiteral("summary.pdf"));
        QFile::copy(Capture.Printer.Files().first(), Pdf);
    }
    const QStringList Lines = ReportPdfTexts(Pdf);
    const QString Text = Lines.join(QLatin1Char('\n'));
    // The age changes with the day the test runs, so the expected text is computed from the birth
    // date instead of written out. It is escaped below because it becomes part of a regular
    // expression.
    const QString AgeAndSex = LookupPatientAgeAndSex(EncodeDate(2012, 9, 20), QStringLiteral("F"));
    // The phone lines follow from the fixture: Sofia has only the Cell number and no main phone,
    // so Marco's numbers carry (RP) and his Home phone takes (Primary). The quantities are stored
    // as '30.50000' and '1.23456' and print as 30.5 and 1.2346. The Ibuprofen pattern covers only
    // the first printed line of the instructions, which has the quantity at its end.
    const struct {
        const char *Case;
        QString Line; // a whole line of the PDF's text, blanks as \s+
    } Cases[] = {
        {"name", QStringLiteral("Alvarez, Sofia Isabel")},
        {"age and sex", QRegularExpression::escape(AgeAndSex)},
        {"date of birth", QStringLiteral("DOB: 09/20/2012")},
        {"her own phone, with its extension, not primary",
         QStringLiteral(R"(Cell: \(217\) 555-0177 x12)")},
        {"the party's main phone is hers",
         QStringLiteral(R"(Home: \(217\) 555-0110 \(RP\) \(Primary\))")},
        {"the party's other phone", QStringLiteral(R"(Work: \(217\) 555-0199 \(RP\))")},
        {"office", QStringLiteral("Office:")},
        {"office name", QStringLiteral("Springfield Family Practice")},
        {"office street", QStringLiteral("100 Main Street")},
        {"office city", QStringLiteral("Springfield, IL 62701-0400")},
        {"problems header", QStringLiteral(R"(Problem Name\s+Onset Date\s+Diagnosis Code)")},
        {"a problem with its onset",
         QStringLiteral(R"(Asthma, uncomplicated\s+04/02/2019\s+J45\.909)")},
        {"a problem without onset", QStringLiteral(R"(Atopic dermatitis\s+L20\.9)")},
        {"medications header", QStringLiteral(R"(Drug\s+Instructions\s+Quantity)")},
        {"drug with its form, quantity and units",
         QStringLiteral(
             R"(Amoxicillin \(500 mg capsule\)\s+Take 1 capsule by mouth three times daily\s+30\.5 capsules)")},
        {"four places, no units",
         QStringLiteral(R"(Ibuprofen\s+Take 1 tablet by mouth every 6 hours as\s+1\.2346)")},
        {"allergy", QStringLiteral(R"(Peanuts\s+Hives)")},
        {"social history", QStringLiteral("Social History")},
        {"family history", QStringLiteral("Family History")},
        {"medical history", QStringLiteral("Medical History")},
    };
    for (const auto &Case : Cases) {
        // The anchors demand a whole line, so "Office:" is not satisfied by a longer line that
        // merely contains it. The full text is printed on failure, since a missing line can't be
        // understood without its neighbours.
        const QRegularExpression Line(QStringLiteral("^%1$").arg(Case.Line));
        EXPECT_TRUE(Lines.indexOf(Line) >= 0) << Case.Case << "\n" << Text.toStdString();
    }
    // Looked up inside the whole text, not as lines. The history sentences are built by putting
    // ITEMVALUE in place of the "~" in GRAMMATICTEXT: 'Mother has ~.' with 'asthma' gives "Mother
    // has asthma."
    for (const char *Sentence : {"grade 6", "Mother has asthma", "tonsils"})
        EXPECT_TRUE(Text.contains(QLatin1String(Sentence))) << Sentence << "\n"
                                                            << Text.toStdString();
    const int Nkda = Lines.indexOf(QStringLiteral("NKDA"));
    // indexOf gives -1 for a missing text, and -1 would pass the "comes before" check that
    // follows, so presence is checked first.
    EXPECT_GE(Nkda, 0);
    EXPECT_LT(Nkda, Lines.indexOf(QRegularExpression(QStringLiteral("^Peanuts.*"))));
    // QStringList::indexOf matches a regular expression against the entire item, hence the
    // trailing ".*". Both drugs were already found by the table above, so neither index is -1
    // unless a check there failed. HM1, Ibuprofen, is inserted before HM2, Amoxicillin, so
    // insertion order would fail here.
    EXPECT_LT(Lines.indexOf(QRegularExpression(QStringLiteral("^Amoxicillin.*"))),
              Lines.indexOf(QRegularExpression(QStringLiteral("^Ibuprofen.*"))))
        << "medications by name";
    EXPECT_FALSE(Text.contains(QStringLiteral("ICD-9")));
    // HP4 has the course 'R' where the printed problems have 'C'; in the same way HM3, checked
    // next, has CHRONICMEDICATION 'F'.
    EXPECT_FALSE(Text.contains(QStringLiteral("Ankle sprain"))) << "a resolved problem";
    EXPECT_FALSE(Text.contains(QStringLiteral("Lisinopril"))) << "not a chronic medication";
    // Only one number may be marked, even though two people's phones are listed together.
    EXPECT_EQ(Text.count(QStringLiteral("(Primary)")), 1);
    // The problem whose diagnosis is gone is left out, and said so.
    EXPECT_TRUE(Warnings.Messages().join('\n').contains(QStringLiteral("problem HP3 left out")))
        << Warnings.Messages().join('\n').toStdString();
    // A single print writes a single row. The empty third field means that the report is logged
    // without key values.
    EXPECT_EQ(ReportGenRows().mid(LogBefore.size()),
              QStringList{"3|CURRENTHEALTHSUMMARY||Current Health Summary"});
}

TEST_F(CurrentHealthReport, UntickedBoxesHideTheirBandsAndStayUntickedForTheUser) {
    TfrmCurrentHealthReportOptions *Options = OpenFromReportList(QStringLiteral("PATIENTID=3"));
    ASSERT_TRUE(Options);
    // Sets the three histories only; the other three boxes are expected to be ticked already,
    // which holds as long as every test leaves them so.
    SetBoxes(*Options, false,
             {Options->chkSocialHistory, Options->chkFamilyHistory, Options->chkMedicalHistory});
    QList<TRptDocument> Pages = Preview(*Options);
    ASSERT_EQ(Pages.size(), 1);
    QString Text = ReportTexts(Pages[0]).join('\n');
    for (const char *Hidden : {"Social History", "Family History", "Medical History", "tonsils"})
        EXPECT_FALSE(Text.contains(QLatin1String(Hidden))) << Hidden;
    // NKDA belongs to the allergies band and must stay when the histories go.
    for (const char *Shown : {"Active Problems", "Active Medications", "Allergies", "NKDA"})
        EXPECT_TRUE(Text.contains(QLatin1String(Shown))) << Shown;

    // Without the first history, the later ones still print; the lists go too.
    SetBoxes(*Options, true, {Options->chkFamilyHistory, Options->chkMedicalHistory});
    // The social history stays unticked from the first round, so the family history is now the
    // first history printed. This catches a heading or band that depends on the one before it.
    SetBoxes(*Options, false, {Options->chkProblems, Options->chkMedications});
    Pages = Preview(*Options);
    ASSERT_EQ(Pages.size(), 1);
    Text = ReportTexts(Pages[0]).join('\n');
    // The comparison respects case: "Asthma" is the hidden problem, while "Mother has asthma" from
    // the family history is still expected below.
    for (const char *Hidden : {"Social History", "grade 6", "Active Problems", "Asthma",
                               "Active Medications", "Amoxicillin"})
        EXPECT_FALSE(Text.contains(QLatin1String(Hidden))) << Hidden;
    for (const char *Shown : {"Family History", "Mother has asthma", "Medical History", "Peanuts"})
        EXPECT_TRUE(Text.contains(QLatin1String(Shown))) << Shown << "\n" << Text.toStdString();
    EXPECT_EQ(Text.count(QStringLiteral("Family History")), 1) << "printed once for the patient";

    // The boxes are the user's until changed again.
    Options->Close();
    // The old window has to be gone before the next one opens, so that the states read below come
    // from what was kept for the user and not from the same window.
    FreeReleased();
    Options = OpenFromReportList(QStringLiteral("PATIENTID=3"));
    ASSERT_TRUE(Options);
    QList<bool> Ticked;
    for (QCheckBox *Box : AllBoxes(*Options))
        Ticked << Box->isChecked();
    // In the order of AllBoxes: allergies was never touched, medications and problems went in the
    // second round, social history went in the first and stayed out, medical and family history
    // were ticked again.
    EXPECT_EQ(Ticked, (QList<bool>{true, false, false, false, true, true}));
    // The choice outlives the window, so it is put back; other tests need the bands, such as the
    // one that counts 80 printed problems.
    SetBoxes(*Options, true, AllBoxes(*Options));
}

TEST_F(CurrentHealthReport, NoPatientAndNoBoxAreRefusedAtTheirControls) {
    const QStringList LogBefore = ReportGenRows();
    TfrmCurrentHealthReportOptions *Options = OpenFromReportList(QString());
    ASSERT_TRUE(Options);
    // Empty item data yields patient 0, which the window treats as no patient selected.
    EXPECT_EQ(Options->PatientID(), 0);
    // A refusal is immediate, so a short wait is enough to show that no preview comes; the default
    // would hold the test up for three seconds.
    EXPECT_TRUE(Preview(*Options, 200).isEmpty());
    ASSERT_EQ(Options->bhmZOLT->Count(), 1);
    EXPECT_EQ(Options->bhmZOLT->Balloons(0)->PrimaryMessage(),
              "There is no patient selected.  Please select a patient.");
    // The window's own focusWidget is asked, which answers even when the window is not the active
    // one. The cast gives both sides the same pointer type for the comparison.
    EXPECT_EQ(Options->focusWidget(), static_cast<QWidget *>(Options->bedPatientID));
    // Open returns the first visible window it meets, so the first one must go before another is
    // opened for patient 3.
    Options->Close();
    FreeReleased();

    Options = OpenFromReportList(QStringLiteral("PATIENTID=3"));
    ASSERT_TRUE(Options);
    SetBoxes(*Options, false, AllBoxes(*Options));
    EXPECT_TRUE(Preview(*Options, 200).isEmpty());
    ASSERT_GE(Options->bhmZOLT->Count(), 1);
    // The newest balloon is the last. Earlier ones may still be there, which is why the count is
    // only required to be at least 1, enough for the index to be valid.
    EXPECT_EQ(Options->bhmZOLT->Balloons(Options->bhmZOLT->Count() - 1)->PrimaryMessage(),
              "At least one item must be selected to print this report.");
    EXPECT_EQ(Options->focusWidget(), static_cast<QWidget *>(Options->chkAllergies));
    EXPECT_EQ(ReportGenRows(), LogBefore) << "nothing was generated";
    // Needed twice: the preview below would be refused without a box, and the ticks stay with the
    // user for the tests that follow.
    SetBoxes(*Options, true, AllBoxes(*Options));

    // The patient search's choice replaces the patient.
    TZOLTSearchCancel Cancel{};
    // Calls the handler that receives the search's result directly, with 7 as the chosen patient,
    // so no search window has to be opened.
    Options->ZOLTSearchSelectResult(nullptr, Variant(7), true, Cancel);
    EXPECT_EQ(Options->PatientID(), 7);
    EXPECT_EQ(Options->bedPatientID->Text(), "7 - Chen, Linda Mei");
    const QList<TRptDocument> Pages = Preview(*Options);
    ASSERT_EQ(Pages.size(), 1);
    EXPECT_TRUE(ReportTexts(Pages[0]).contains(QStringLiteral("Chen, Linda Mei")));
}

TEST_F(CurrentHealthReport, LaterPagesNameThePatientInTheirHeader) {
    TfrmCurrentHealthReportOptions *Options = OpenFromReportList(QStringLiteral("PATIENTID=12"));
    ASSERT_TRUE(Options);
    const QList<TRptDocument> Pages = Preview(*Options);
    // One document is previewed, however many pages it has; the page count is checked on the
    // document itself.
    ASSERT_EQ(Pages.size(), 1);
    ASSERT_GE(Pages[0].Pages.size(), 2);
    EXPECT_TRUE(
        ReportTexts(Pages[0], 1)
            .contains(QStringLiteral("Current Health Summary - Kowalski, Adam DOB: 10/31/2007")))
        << ReportTexts(Pages[0], 1).join('|').toStdString();
    // Without a page number the texts of the whole document are read. The fixture gives Adam 80
    // problems with this same diagnosis, so the count shows that no row is lost or printed twice
    // where a page ends.
    EXPECT_EQ(ReportTexts(Pages[0]).join('\n').count(QStringLiteral("Atopic dermatitis")), 80);
}

TEST_F(CurrentHealthReport, APatientThatCannotBeLoadedStopsTheReport) {
    std::unique_ptr<TfrmCurrentHealthReport> Report(
        TfrmZOLTForm::Create<TfrmCurrentHealthReport>(nullptr));
    // No patient has this number. The report form is created without its options window, so the
    // number is set directly on the options it reads.
    Report->FOptions->PatientID = 4711;
    try {
        Report->OpenDatasets();
        // Reached only when OpenDatasets returns normally. Without it the test would pass although
        // nothing was raised.
        ADD_FAILURE() << "no error";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), "Patient 4711 could not be found.");
    }
}

// A plain TEST without the fixture: the functions called are static and work on their arguments
// alone, so no server is started.
TEST(CurrentHealthReportText, PhonesQuantitiesAndTheItemsData) {
    using TRow = TCurrentHealthPhoneRow;
    // Stands in for the phone number format, so that the expected lines show that the number
    // passed through it: "1" becomes "<1>".
    const auto Mask = [](const QString &Number) { return QStringLiteral("<%1>").arg(Number); };
    // A row holds the owner's patient number, the owner's main phone ID, this phone's ID, number,
    // type and extension. A phone is main when the second and third agree. With patient 3, {3, 90,
    // 90} is her own main phone and takes (Primary); with {3, 0, 90} she has none, and {1, 1, 1}
    // of the party takes it. Her own lines come first even when the party's row is passed first.
    const struct {
        const char *Case;
        std::vector<TRow> Rows;
        QStringList Lines;
    } Cases[] = {
        {"no phones: no lines", {}, {}},
        {"the patient's main phone",
         {{3, 3, 3, "1", "Home", ""}, {3, 3, 8, "2", "Work", "7"}},
         {"Home: <1> (Primary)", "Work: <2> x7"}},
        {"no main phone of her own: the party's",
         {{1, 1, 1, "1", "Home", ""}, {3, 0, 90, "9", "Cell", ""}},
         {"Cell: <9>", "Home: <1> (RP) (Primary)"}},
        {"her own main phone wins over the party's",
         {{1, 1, 1, "1", "Home", ""}, {3, 90, 90, "9", "Cell", ""}},
         {"Cell: <9> (Primary)", "Home: <1> (RP)"}},
        {"a row without a number prints nothing", {{3, 4, 4, "", "Home", "5"}}, {}},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(TfrmCurrentHealthReport::PhoneLines(Case.Rows, Case.Rows.empty() ? 0 : 3, Mask),
                  Case.Lines)
            << Case.Case;
    // Numbers are rounded to four places and lose trailing zeros, so 0.00001 becomes "0". Text
    // that is not a number, such as " 1/2 ", is kept and only trimmed, and empty stays empty.
    for (const auto &[Stored, Shown] :
         {std::pair{"30.50000", "30.5"}, std::pair{"1.23456", "1.2346"}, std::pair{"2", "2"},
          std::pair{"0.00001", "0"}, std::pair{" 1/2 ", "1/2"}, std::pair{"", ""}})
        EXPECT_EQ(TfrmCurrentHealthReport::QuantityText(QLatin1String(Stored)),
                  QLatin1String(Shown))
            << Stored;
    // The blank between quantity and units appears only when both are there.
    EXPECT_EQ(TfrmCurrentHealthReport::QuantityWithUnits("2", "tabs"), "2 tabs");
    EXPECT_EQ(TfrmCurrentHealthReport::QuantityWithUnits("2", ""), "2");
    EXPECT_EQ(TfrmCurrentHealthReport::QuantityWithUnits("", "tabs"), "tabs");
    // The number is found on its own line among others. A missing or non-numeric value gives 0
    // instead of an error, and 0 is what the options window refuses.
    EXPECT_EQ(TCurrentHealthReportWrapper::PatientOf("PATIENTID=7"), 7);
    EXPECT_EQ(TCurrentHealthReportWrapper::PatientOf("X=1\nPATIENTID=12\n"), 12);
    EXPECT_EQ(TCurrentHealthReportWrapper::PatientOf("PATIENTID=abc"), 0);
    EXPECT_EQ(TCurrentHealthReportWrapper::PatientOf(""), 0);
}
