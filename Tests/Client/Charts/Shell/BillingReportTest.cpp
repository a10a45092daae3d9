// The encounter billing report against KVLocalServer: opened as the Encounters tab, the note
// editor and the report list open it, previewed, written to PDF and read back with pdftotext.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "../../Platform/Report/ReportTestSupport.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uBillingReport.h"
#include "uChartsNeighbourWindows.h"
#include "uPlugInIntfCharts.h"
#include "uZOLTPrinterOptions.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// This id names the report item on both routes that Preview takes, through the neighbour windows
// and through the report list. The two encounter ids are written out again in the fixture's SQL,
// so a change to either has to be made in both places.
const QString BrtItem = QStringLiteral("9121360665D348F8B3D2DC2C4CC50BA1");
const QString BrtEncounter = QStringLiteral("BR000000000000000000000000000001");
const QString BrtUninsured = QStringLiteral("BR000000000000000000000000000002");

class BillingReport : public TChartsSuite {
protected:
    // The practice has to be loaded before the statements below run: they update patients 5 and 7
    // and hang encounters on them, and the names and insurance the tests look for come from no
    // insert here. ASSERT_TRUE returns from this function on failure, so none of the inserts run
    // on a half-filled database.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        // The stored fees carry four decimal places: 750000 prints as 75.00, and 255000 as 25.50,
        // which for a quantity of 2 gives 51.00. Dates are stored as days counted from 1899-12-30,
        // hence the 2415018.5 taken off the Julian day, so 2024-03-04 becomes 45355. The links in
        // ChOrd2Pr are inserted with the higher diagnosis first, so the "1 3" expected later shows
        // that the report sorts them.
        for (const char *Sql : {
                 "INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName) VALUES "
                 "(9101, 'J02.9', 'Acute pharyngitis'), (9102, 'R50.9', 'Fever'), "
                 "(9103, 'Z00.00', 'General exam'), (9104, 'R05', 'Cough')",
                 "INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName) VALUES "
                 "(9201, '99213', 'Office visit'), (9202, '87880', 'Strep test'), "
                 "(9203, '94640', 'Nebulizer'), (9204, '90471', 'Immunization admin')",
                 "INSERT INTO FeeSched (FeeScheduleID, FeeScheduleName) VALUES (91, 'Billing "
                 "test'), (92, 'Other schedule')",
                 // The nebulizer has a fee only in the other schedule.
                 "INSERT INTO ProcFees (FeeScheduleID, ProcedureCodeID, ProcedureFee) VALUES "
                 "(91, 9201, 750000), (91, 9202, 255000), (91, 9204, 100000), (92, 9203, 999900)",
                 "UPDATE Patients SET FeeScheduleID = 91 WHERE PatientID IN (5, 7)",
                 "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, DOCTORID, "
                 "ENCOUNTERSTATUS, ENCOUNTERNAME) VALUES "
                 "('BR000000000000000000000000000001', 7, julianday('2024-03-04') - 2415018.5, 2, "
                 "'N', 'Billing'), "
                 "('BR000000000000000000000000000002', 5, julianday('2020-02-01') - 2415018.5, 2, "
                 "'N', 'Uncovered')",
                 "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, ORDERID) "
                 "VALUES ('BP1', 7, 'BR000000000000000000000000000001', 9101, 1), "
                 "('BP2', 7, 'BR000000000000000000000000000001', 9102, 2), "
                 "('BP3', 7, 'BR000000000000000000000000000001', 9103, 3), "
                 "('BP30', 7, 'BR000000000000000000000000000001', 9104, 30)",
                 "INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, PROCEDURECODEID, "
                 "QUANTITY, INHOUSE, ORDERID, MODIFIER1, MODIFIER2, MODIFIER3) VALUES "
                 "('BO1', 'BR000000000000000000000000000001', 7, 9201, 1, 'T', 1, '25', '', '59'), "
                 "('BO2', 'BR000000000000000000000000000001', 7, 9202, 2, 'T', 2, NULL, NULL, "
                 "NULL), "
                 "('BO3', 'BR000000000000000000000000000001', 7, 9203, 1, 'T', 3, NULL, NULL, "
                 "NULL), "
                 "('BO4', 'BR000000000000000000000000000001', 7, 9204, 1, 'F', 4, NULL, NULL, "
                 "NULL)",
                 "INSERT INTO ChOrd2Pr (ENCORDERID, PROBLEMID, ENCOUNTERID) VALUES "
                 "('BO1', 'BP3', 'BR000000000000000000000000000001'), "
                 "('BO1', 'BP1', 'BR000000000000000000000000000001'), "
                 "('BO2', 'BP30', 'BR000000000000000000000000000001'), "
                 "('BO2', 'BP2', 'BR000000000000000000000000000001')",
             })
            File.Exec(QString::fromUtf8(Sql));
    }
    // The right is written into the login of each test afresh, with bits 0 to 3 set, before the
    // plug-ins are loaded and before a test opens the report.
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().UserID = 1;
        Login().Values[QStringLiteral("Encounter Billing Report")] = 0xF;
        LoadProgramPlugIns();
    }

    // The pages the options window previews when opened with the item's data; with PdfFile,
    // printed instead, through the printer options, to the capture's PDF printer.
    static TRptDocument Preview(const QString &Data, bool FromReportList = false,
                                QString *PdfFile = nullptr) {
        // The capture has to exist before any window opens, because it collects the previews and
        // the printed files. It is destroyed on return, so whatever the caller needs must be
        // returned or copied out first.
        TReportCapture Capture;
        if (FromReportList) {
            ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports), BrtItem, Data);
        } else {
            // As the Encounters tab and the note editor reach it.
            TInterfacePtr<IZOLTPlugInItemIntf> Item = ChartsNeighbourWindows().Create(BrtItem);
            auto Execute = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item);
            // EXPECT is used throughout this helper because the ASSERT macros return without a
            // value and would not compile in a function that returns a document. The plain checks
            // after it keep a null from being used.
            EXPECT_TRUE(Execute);
            if (Execute)
                Execute->Execute(Data);
        }
        TfrmBillingReportOptions *Options = nullptr;
        // allWidgets also finds an options window that is embedded in another widget and so is not
        // top-level. The loop does not stop at a hit, so the last visible match wins, and hidden
        // windows are passed over.
        for (QWidget *W : QApplication::topLevelWidgets() + QApplication::allWidgets())
            if (auto *Found = dynamic_cast<TfrmBillingReportOptions *>(W);
                Found && Found->isVisible())
                Options = Found;
        EXPECT_TRUE(Options) << "the options window is open";
        if (!Options)
            return {};
        EXPECT_EQ(Options->windowTitle(), QStringLiteral("Billing Report"));
        if (PdfFile) {
            // The handler is set up before the click on Print, since that click is what brings up
            // the printer options. Registered afterwards, it could miss the dialog.
            WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
                QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
            });
            QTest::mouseClick(Options->bbnPrint, Qt::LeftButton);
            // The wait is for exactly one file within five seconds, so a report that is printed
            // twice can fail here as well as one that never arrives. The check after it shows that
            // printing opens no preview on the way.
            EXPECT_TRUE(WaitFor([&] { return Capture.Printer.Files().size() == 1; }, 5000));
            EXPECT_TRUE(Capture.Previews.isEmpty());
            // The capture's folder goes with it.
            if (!Capture.Printer.Files().isEmpty()) {
                // QFile::copy refuses to overwrite, so a file left at the target path has to go
                // first.
                QFile::remove(*PdfFile);
                QFile::copy(Capture.Printer.Files().first(), *PdfFile);
            }
        } else {
            QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
            EXPECT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }, 5000));
        }
        Options->Close();
        // On the printing route nothing was previewed, and value(0) then gives an empty document
        // where first() or an index would be out of range.
        return Capture.Previews.value(0);
    }
};

} // namespace

TEST_F(BillingReport, TheEncounterPrintsItsCodesPricesDiagnosesAndCoverage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    QTemporaryDir Dir;
    QString Pdf = Dir.filePath(QStringLiteral("billing.pdf"));
    // The returned document is empty on this route and is dropped; the pages come back through the
    // file named by Pdf.
    Preview(QStringLiteral("ENCOUNTERID=") + BrtEncounter, false, &Pdf);
    const QStringList Lines = ReportPdfTexts(Pdf);
    const QString Text = Lines.join(QLatin1Char('\n'));
    const struct {
        const char *Case;
        const char *Line; // a whole line of the PDF's text, blanks as \s+
    } Cases[] = {
        {"modifiers 25 and 59 follow the code; diagnoses 1 and 3",
         R"(99213 25 59\s+Office visit\s+1\s+75\.00\s+75\.00\s+1 3)"},
        {"quantity times fee; a diagnosis at 30 is not shown",
         R"(87880\s+Strep test\s+2\s+25\.50\s+51\.00\s+2)"},
        {"no fee in the patient's schedule prints 0.00, marked",
         R"(94640\s+Nebulizer\s+1\s+0\.00\s+0\.00\s+no fee)"},
        {"coverage on the encounter date",
         R"(1\s+Prairie Mutual Health\s+PMH555000111\s+EDU-7700)"},
        {"the diagnoses with their order numbers", R"(30\s+R05\s+Cough)"},
        {"patient", R"(Name\s+Chen, Linda Mei.*)"},
        {"encounter date", R"(.*Date\s+03/04/2024)"},
    };
    for (const auto &Case : Cases) {
        // QStringList::indexOf with an expression accepts only an entry that matches as a whole,
        // so trailing text fails a case even without a closing anchor. That is why the patient's
        // pattern ends in ".*", while the fee lines must end with their last column.
        const QRegularExpression Line(QStringLiteral("^%1$").arg(QLatin1String(Case.Line)));
        EXPECT_TRUE(Lines.indexOf(Line) >= 0) << Case.Case << "\n" << Text.toStdString();
    }
    // Order BO4 has a fee in the patient's schedule and lacks only the in-house flag, so its
    // absence can come from that flag alone. The 99.99 looked for next is what the nebulizer's
    // 999900 in schedule 92 would print as.
    EXPECT_FALSE(Text.contains(QStringLiteral("90471"))) << "an order not in-house";
    EXPECT_FALSE(Text.contains(QStringLiteral("99.99"))) << "another schedule's fee";
    // Exactly one mark is expected: the nebulizer's. A second would mean that an order with a fee
    // was marked too.
    EXPECT_EQ(Text.count(QStringLiteral("no fee")), 1);
    for (const char *Header : {"Billing Report", "Patient Information", "Encounter Information",
                               "Insurance", "Diagnosis", "Procedures"})
        EXPECT_TRUE(Text.contains(QLatin1String(Header))) << Header;
}

// The first call passes the bare encounter id, where the test above uses the "ENCOUNTERID=" form,
// so both spellings that EncounterOf accepts are run through the real window.
TEST_F(BillingReport, EachCallerReachesTheRealWindowAndTheReportListPrintsHeadersAlone) {
    // No insurance on the encounter date: no insurance rows.
    const QStringList Uninsured = ReportTexts(Preview(BrtUninsured));
    EXPECT_TRUE(Uninsured.contains(QStringLiteral("Brennan, Thomas J (Tom)")) ||
                Uninsured.join('|').contains(QStringLiteral("Brennan")))
        << Uninsured.join('|').toStdString();
    EXPECT_TRUE(Uninsured.contains(QStringLiteral("Insurance")));
    // On a list, contains compares whole entries, so these two lines look for a text item that is
    // exactly the insurer's name.
    EXPECT_FALSE(Uninsured.contains(QStringLiteral("Prairie Mutual Health")));
    EXPECT_FALSE(Uninsured.contains(QStringLiteral("Medicare")));

    // With empty data there is no encounter to look up, and the report still has to lay out its
    // headings.
    const QStringList Headers = ReportTexts(Preview(QString(), true));
    for (const char *Header : {"Insurance", "Company", "Diagnosis", "Procedures", "Diags", "Name"})
        EXPECT_TRUE(Headers.contains(QLatin1String(Header))) << Header;
    // The texts are joined before the search so that a name or code inside a longer entry is found
    // as well.
    for (const char *Data : {"Chen, Linda Mei", "99213 25 59", "Prairie Mutual Health"})
        EXPECT_FALSE(Headers.join('|').contains(QLatin1String(Data))) << Data;
}

TEST(BillingReportText, CodesAndDiagnosisPositions) {
    EXPECT_EQ(TfrmBillingReport::CodeComplete("99213", {"25", "", "59", ""}), "99213 25 59");
    EXPECT_EQ(TfrmBillingReport::CodeComplete("99213", {}), "99213");
    // Positions are kept from 0 to 29, sorted, with duplicates removed. Of the six inputs "30" and
    // "-1" are out of range, "x" is not a number and the second "3" is a repeat, which leaves "1
    // 3". The next line pins both ends of the range.
    EXPECT_EQ(TfrmBillingReport::DiagPositions({"3", "1", "30", "x", "-1", "3"}), "1 3");
    EXPECT_EQ(TfrmBillingReport::DiagPositions({"0", "29"}), "0 29");
    // The value is taken from "ENCOUNTERID=", and text without a key counts as the id itself.
    // Another key gives an empty result, so a patient's number is not mistaken for an encounter.
    EXPECT_EQ(TBillingReportWrapper::EncounterOf("ENCOUNTERID=C1"), "C1");
    EXPECT_EQ(TBillingReportWrapper::EncounterOf("C1"), "C1");
    EXPECT_EQ(TBillingReportWrapper::EncounterOf("PATIENTID=7"), "");
    EXPECT_EQ(TBillingReportWrapper::EncounterOf(""), "");
}
