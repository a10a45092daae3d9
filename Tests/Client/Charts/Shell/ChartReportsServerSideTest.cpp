// The module's server-side report base against KVLocalServer: a window of the base asks for an
// encounter's plan summary, the pages are downloaded and previewed; the reports still to come
// and plans without items tell of no data.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "ReportOptionsTestSupport.h"
#include "../../Platform/Report/ReportTestSupport.h"

#include "uChartsSvcClients.h"
#include "uPreviewFastReport.h"
#include "uReportOptionsFastReportServerSideCharts.h"
#include "uZOLTServiceList.h"

#include "ZOLT.TempFile.Lib.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "UI/frxPreview.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Both encounters belong to patient 9401. The first carries the plan; the second has only its own
// row in ChEncntr, so a report on it finds the encounter but no items. The ids are repeated as
// literals in the SQL below and have to stay equal to it.
const QString PsEncounter = QStringLiteral("PS000000000000000000000000000001");
const QString PsEmptyEncounter = QStringLiteral("PS000000000000000000000000000002");
constexpr int PsPatient = 9401;

// A plan of one assessment, one order, one referral and one follow-up, given in the reverse of
// the plan's order so that the report's own order shows; and an encounter without a plan.
const char *const PsFixtureSql[] = {
    "INSERT INTO Patients (PatientID, FirstName, LastName) VALUES (9401, 'Zoë', 'Müller'), "
    "(9402, 'Other', 'Patient')",
    "INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName) VALUES "
    "(9411, 'J02.9', 'Acute pharyngitis'), (9412, 'R50.9', 'Fever [high]')",
    "INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName) VALUES "
    "(9421, '87880', 'Strep test')",
    "INSERT INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME) VALUES (9431, 'ENT Clinic')",
    "INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, LASTNAME) VALUES "
    "(9432, 9431, 'Jörg', 'Hals')",
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS) VALUES "
    "('PS000000000000000000000000000001', 9401, julianday('2024-03-04') - 2415018.5, 'N'), "
    "('PS000000000000000000000000000002', 9401, julianday('2024-03-05') - 2415018.5, 'N')",
    "INSERT INTO CHLABS (LABID, LABNAME) VALUES ('PSL', 'Städtisches Labor')",
    "INSERT INTO CHLBTEST (LABTESTID, LABID, LABTESTNAME) VALUES ('PST1', 'PSL', 'CBC'), "
    "('PST2', 'PSL', 'CRP')",
    "INSERT INTO CHORDLAB (LABORDERID, ENCOUNTERID, PATIENTID, LABID) VALUES ('PSLO1', "
    "'PS000000000000000000000000000001', 9401, 'PSL')",
    "INSERT INTO CHORDLABTEST (LABORDERTESTID, LABORDERID, LABTESTID) VALUES ('PSLT2', "
    "'PSLO1', 'PST2'), ('PSLT1', 'PSLO1', 'PST1')",
    "INSERT INTO CHDRUGS (DRUGID, TRADENAME) VALUES ('PSD', 'Amoxil')",
    "INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, DRUGID, DRUGINSTRUCTIONSID, "
    "REMOVEDFROMENCOUNTER) VALUES ('PSM1', 9401, 'PS000000000000000000000000000001', 'PSD', "
    "'I1000000000000000000000000000001', 'F')",
    "INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, MEDICATIONNAME, "
    "REMOVEDFROMENCOUNTER) VALUES ('PSM2', 9401, 'PS000000000000000000000000000001', 'Taken "
    "off', 'T')",
    "INSERT INTO ChOrdFol (FOLLOWUPID, ENCOUNTERID, PATIENTID, FOLLOWUPREASON, FOLLOWUPTYPE, "
    "FOLLOWUPUNITTYPE, FOLLOWUPUNITS) VALUES ('PSF1', 'PS000000000000000000000000000001', 9401, "
    "'Recheck throat', 'S', 'W', 2)",
    "INSERT INTO ChOrdRef (REFERRALID, ENCOUNTERID, PATIENTID, REFERTYPE, REFERID, REFERREASON) "
    "VALUES ('PSR1', 'PS000000000000000000000000000001', 9401, 'P', 9432, 'Tonsils')",
    "INSERT INTO ChOrder (ENCORDERID, ENCOUNTERID, PATIENTID, PROCEDURECODEID, ORDERID) VALUES "
    "('PSO1', 'PS000000000000000000000000000001', 9401, 9421, 1)",
    "INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, ORDERID) VALUES "
    "('PSP2', 9401, 'PS000000000000000000000000000001', 9412, 2), "
    "('PSP1', 9401, 'PS000000000000000000000000000001', 9411, 1)",
};

// A window of the base that asks for the plan summary of its options, or whatever Ask asks.
class TfrmPsPlanSummaryOptions : public TfrmReportOptionsFastReportServerSideCharts {
public:
    using TfrmReportOptionsFastReportServerSideCharts::TfrmReportOptionsFastReportServerSideCharts;
    // The base window calls this to learn which file to download, and FileID is the answer it
    // works with. Options are read at the time of the call, so a test can change them on an open
    // window and simply preview again.
    void GetReportFromServer(QString &FileID) override {
        FileID = Ask ? Ask(*ReportsChartsSvc) : ReportsChartsSvc->PatientPlanSummary(&Options);
    }
    TPatientPlanSummaryOptions Options;
    // Empty means the plan summary. It is looked at only when a report is asked for, so it may be
    // set after the window was opened.
    std::function<QString(IReportsChartsSvc &)> Ask;
};

class ChartReportsServerSide : public TChartsSuite {
protected:
    // The rows are inserted once for the suite under fixed keys, and the tests only read them.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        // The literals hold names such as Müller and Jörg, so they have to be read as UTF-8 for
        // the later text comparisons to match.
        for (const char *Sql : PsFixtureSql)
            Exec(QString::fromUtf8(Sql));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // Downloads are sent to a folder of this test's own, so that TempFiles counts nothing but
        // them. The path in use before is kept, because the setting is shared by the whole
        // process.
        FBeforeTemp = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
    }
    // The previews are closed first, because an open preview still holds its download in Temp. The
    // shared path is then put back before the folder itself goes with the fixture object, and the
    // service list is emptied only after the base class has finished.
    void TearDown() override {
        ClosePreviews();
        ZOLTTempFileLib().SetDefaultTempPath(FBeforeTemp);
        TChartsSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // All four optional sections are switched on, so a test turns off what it does not want. A
    // PatientID of 0 leaves the patient out of the search, and the encounter alone then decides
    // what is found. The window stays open until the test closes it.
    TfrmPsPlanSummaryOptions *Open(const QString &EncounterID, int PatientID = PsPatient) {
        auto *Form = TfrmZOLTForm::CreateMDI<TfrmPsPlanSummaryOptions>(&Application());
        Form->Options.SetEncounterID(EncounterID);
        Form->Options.SetPatientID(PatientID);
        Form->Options.SetShowLabs(true);
        Form->Options.SetShowPrescriptions(true);
        Form->Options.SetShowReferrals(true);
        Form->Options.SetShowFollowUp(true);
        Form->Execute(Main);
        return Form;
    }
    // The previewed pages' text; empty when no preview opened. The preview stays open.
    QString Previewed(TfrmPsPlanSummaryOptions *Form) {
        Click(Form->bbnPreview);
        // Last finds a preview that is open, not necessarily one opened by this click. Earlier
        // previews must therefore be closed before a call whose result matters, or their text
        // could be read in its place.
        auto *Preview = Last<TfrmPreviewFastReport>();
        return Preview ? Preview->FRPreview->Pages().PlainText() : QString();
    }
    static void ClosePreviews() {
        // The list holds guarded pointers: a form that is already gone reads as null, and the cast
        // of a null gives null, so it is skipped.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Preview = dynamic_cast<TfrmPreviewFastReport *>(Form.data()))
                Preview->Close();
        // Closing alone does not destroy the windows. The pending messages are worked off and the
        // released forms freed here, so that a caller can check straight afterwards that the
        // downloads have gone too.
        Application().ProcessMessages();
        FreeReleased();
    }
    QStringList TempFiles() const { return QDir(Temp.path()).entryList(QDir::Files); }

    QTemporaryDir Temp;

private:
    QString FBeforeTemp;
};

TEST_F(ChartReportsServerSide, ThePreviewShowsTheEncountersPlanInItsOrderAndDropsItsDownload) {
    TfrmPsPlanSummaryOptions *Form = Open(PsEncounter);
    const QString Text = Previewed(Form);
    // Starting at -1 makes the first search begin at position 0 and lets a hit at 0 count as later
    // than the start.
    qsizetype At = -1;
    for (const char *Expected : {"Patient Plan Summary",
                                 "Müller, Zoë",
                                 "Encounter: 03/04/2024",
                                 "Assessments",
                                 "J02.9",
                                 "Acute pharyngitis",
                                 "R50.9",
                                 "Fever [high]",
                                 "Orders",
                                 "87880",
                                 "Strep test",
                                 "Labs",
                                 "Städtisches Labor",
                                 "CRP, CBC",
                                 "Prescriptions",
                                 "Amoxil",
                                 "Take 1 capsule by mouth three times daily",
                                 "Referrals",
                                 "Jörg Hals",
                                 "Tonsils",
                                 "Follow-Up",
                                 "2 week(s)",
                                 "Recheck throat",
                                 "Page 1 of 1"}) {
        // Each search starts behind the beginning of the previous hit, so the list checks the
        // order of the sections and not just their presence. "Labs", for instance, has to be found
        // after "Strep test".
        const qsizetype Found = Text.indexOf(QString::fromUtf8(Expected), At + 1);
        EXPECT_GT(Found, At) << Expected << "\n" << Text.toStdString();
        // A text that is missing gives -1, and the maximum keeps the last good position. One
        // missing text then reports one failure, and the rest are still checked in order.
        At = std::max(At, Found);
    }
    // The medication PSM2 belongs to this encounter but has REMOVEDFROMENCOUNTER set to 'T'.
    // Amoxil, with 'F', is the one that has to appear.
    EXPECT_FALSE(Text.contains(QStringLiteral("Taken off"))) << "off the encounter";
    EXPECT_EQ(Last<TfrmPreviewFastReport>()->Caption(), QStringLiteral("Patient Plan Summary"));
    EXPECT_EQ(TempFiles().size(), 1) << "the download lives as long as its preview";
    ClosePreviews();
    EXPECT_TRUE(TempFiles().isEmpty());
    EXPECT_TRUE(Form->isVisible()) << "the options stay for another run";

    // Printed, the same pages reach the printer: read back from its PDF.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        // Without pdftotext only this block is left out and the rest of the test still runs. The
        // capture lives in the block, so the previews further down are not caught by it.
        TReportCapture Capture;
        Click(Form->bbnPrint);
        ASSERT_EQ(Capture.Printer.Files().size(), 1);
        const QString Pdf = ReportPdfTexts(Capture.Printer.Files().first()).join(u'\n');
        for (const char *Expected : {"Müller, Zoë", "Jörg Hals", "Recheck throat"})
            EXPECT_TRUE(Pdf.contains(QString::fromUtf8(Expected))) << Expected;
        EXPECT_TRUE(TempFiles().isEmpty()) << "a printed download goes at once";
    }

    // The switches leave their sections out; the plan's own items stay.
    Form->Options.SetShowLabs(false);
    Form->Options.SetShowPrescriptions(false);
    Form->Options.SetShowReferrals(false);
    Form->Options.SetShowFollowUp(false);
    const QString Short = Previewed(Form);
    // The order's own text is checked first, because an empty page would pass all the checks for
    // absence that follow.
    EXPECT_TRUE(Short.contains(QStringLiteral("Strep test"))) << Short.toStdString();
    for (const char *Gone : {"Labs", "CRP", "Prescriptions", "Amoxil", "Referrals", "Tonsils",
                             "Follow-Up", "Recheck throat"})
        EXPECT_FALSE(Short.contains(QString::fromUtf8(Gone))) << Gone;
}

// Each case is answered "no data": the box says so, no preview opens, nothing is downloaded.
TEST_F(ChartReportsServerSide, NoPlanItemsAnotherPatientAndTheReportsToComeFindNoData) {
    struct TCase {
        const char *Name;
        QString EncounterID;
        int PatientID;
        // Left empty, the case asks for the plan summary with the two ids above; otherwise the
        // function picks the report and the ids play no part in it.
        std::function<QString(IReportsChartsSvc &)> Ask;
    };
    // The quoted id is sent with patient 0, which sets no limit on the patient, so only the
    // encounter id can keep rows out. If its quotes were read as SQL, the condition would hold for
    // every row and a plan would be found. The second case uses an encounter that does have a
    // plan, so there the patient alone makes the difference.
    const TCase Cases[] = {
        {"an encounter without plan items", PsEmptyEncounter, PsPatient, {}},
        {"another patient's encounter", PsEncounter, 9402, {}},
        {"a quote trick as the encounter", QStringLiteral("x' OR '1'='1"), 0, {}},
        {"a flowsheet display that is none", PsEncounter, PsPatient,
         [](IReportsChartsSvc &Svc) {
             TFlowsheetReportOptions O;
             O.SetFlowsheetDisplayID(QStringLiteral("x' OR '1'='1"));
             // All dates are allowed, so it is the unknown display id and not a date range that
             // leaves the report without data.
             O.SetAllDates(true);
             O.SetPatientID(-1);
             return Svc.FlowsheetReport(&O);
         }},
        {"the prescription list", PsEncounter, PsPatient,
         [](IReportsChartsSvc &Svc) {
             TPrescriptionListOptions O;
             return Svc.PrescriptionList(&O);
         }},
    };
    for (const TCase &C : Cases) {
        // A new recorder for each case means that Shown holds only this case's boxes, and
        // comparing the whole list also fails if a second box appears. It has to be in place
        // before the preview is asked for.
        TBoxNotes Boxes;
        TfrmPsPlanSummaryOptions *Form = Open(C.EncounterID, C.PatientID);
        Form->Ask = C.Ask;
        EXPECT_TRUE(Previewed(Form).isEmpty()) << C.Name;
        EXPECT_EQ(Boxes.Shown, QStringList{"Information|No Data For Report|There was no data "
                                           "for the report with the selected criteria."})
            << C.Name;
        EXPECT_TRUE(TempFiles().isEmpty()) << C.Name;
        // The window is closed and freed before the next case opens its own, so the cases do not
        // pile up windows.
        Form->Close();
        FreeReleased();
    }
    // Without the patient the encounter's own plan is found.
    EXPECT_FALSE(Previewed(Open(PsEncounter, 0)).isEmpty());
}

// The service client reaches the same service; every report of it is behind the login.
TEST_F(ChartReportsServerSide, TheServiceClientAsksTheSameServiceAndAnonymousCallsAreRefused) {
    // No window takes part here, so the client has to find its service and session by itself. A
    // non-empty file id is enough to show that the report was made.
    TReportsChartSvcClient Client;
    TPatientPlanSummaryOptions Options;
    Options.SetEncounterID(PsEncounter);
    EXPECT_FALSE(Client.ReportsChartSvc->PatientPlanSummary(&Options).isEmpty());
    TVaccinationListOptions Vaccinations;
    // A direct caller gets the lack of data as an exception of its own type, which sets it apart
    // from a failed call.
    EXPECT_THROW(Client.ReportsChartSvc->VaccinationList(&Vaccinations), EZOLTReportEmpty);

    // The message and channel are new and have not been through a login. The options are the same
    // ones that succeeded above, so the refusal can only come from the missing session.
    const TInterfacePtr<IReportsChartsSvc> Anonymous =
        CoReportsChartsSvc::Create(Server->CreateMessage(), Server->CreateChannel());
    EXPECT_THROW(Anonymous->PatientPlanSummary(&Options), EROException);
}

} // namespace
