// Health information exchange against KVLocalServer: the patient's record as a C-CDA document
// and back, received documents read safely, the viewer, reconciliation, the clinical summary,
// syndromic surveillance and data portability.
#include "ChartsSuite.h"
#include "ExceptionText.h"
#include "UiTestSupport.h"

#include "ClinicalSummary.Main.h"
#include "DataPortability.Main.h"
#include "HealthInfoExchange.Data.Viewer.h"
#include "Reconciliation.Main.h"
#include "uHealthInfoExchangePersistentObjects.h"

#include "KVSvrCharts_Intf.h"

#include "EDI/ZOLT.HL7.v251.h"
#include "RTL/Streams.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using uHealthInfoExchangePersistentObjects::THealthInfoExchange;
namespace R = Reconciliation;

// Patient 7 of the demo data is the subject of nearly every test here. Literal SQL and expected
// texts below repeat the number ("PATIENTID = 7", "ID: 7"), so it can't be changed in this one
// place.
constexpr std::int32_t Linda = 7;
// An encounter of patient 7. The clinical summary test relies on that ownership: the same ID
// opened for patient 5 must be refused.
constexpr char Visit[] = "C0000000000000000000000000000001";

// Runs an external program to its end and returns standard output followed by standard error in
// one string, so a failing check can print the tool's own complaint. Callers that parse the result
// compare the exit code with 0 first.
QString RunTool(const QString &Program, const QStringList &Arguments, int *ExitCode = nullptr) {
    QProcess Process;
    Process.start(Program, Arguments);
    // Blocks for at most 60000 ms. The output and exit code are read only after this, when the
    // process has had time to deliver them.
    Process.waitForFinished(60000);
    if (ExitCode)
        *ExitCode = Process.exitCode();
    return QString::fromUtf8(Process.readAllStandardOutput() + Process.readAllStandardError());
}

// Puts the bytes into the temporary directory unchanged and returns the full path. QFile closes
// when the function returns, so the content is flushed before a tool or a form opens the path.
QString Write(const QTemporaryDir &Dir, const char *Name, const QByteArray &Text) {
    const QString Path = Dir.filePath(QLatin1String(Name));
    QFile File(Path);
    File.open(QIODevice::WriteOnly);
    File.write(Text);
    return Path;
}

// Turns a service's answer into a document object. A null stream, the service's answer for text it
// can't read as a document, becomes a null pointer. Callers pass the get() of a temporary, which
// lives until the end of the full expression and so outlasts the parsing here.
std::unique_ptr<THealthInfoExchange> Read(TROBinaryMemoryStream *Stream) {
    if (!Stream)
        return nullptr;
    TBytesStream Bytes(Stream->Bytes());
    return THealthInfoExchange::FromStream(Bytes);
}

class HealthExchange : public TChartsSuite {
protected:
    // Runs once before the first test of the suite, not before each. The base set-up comes first,
    // and the assertion stops the suite if the demo practice doesn't start.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    // Runs before each test and names the areas the administrator's session is opened for.
    // Exchange() and the other service calls go through that session.
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Patients", "Encounters", "Problems", "Allergies", "Medications"});
    }
    // Creates a new proxy on every call, over the message and channel of the Admin session, so it
    // may only be used after SetUp has run.
    TInterfacePtr<IHealthInfoExchangeSvc> Exchange() {
        return CoHealthInfoExchangeSvc::Create(Admin->Message, Admin->Channel);
    }
};

// -- the document

TEST_F(HealthExchange, APatientsRecordIsAValidDocumentThatReadsBackToTheSameItems) {
    const QString Text = Exchange()->ExportCCDAFile(Linda);
    QTemporaryDir Dir;
    const QString Path = Write(Dir, "linda.xml", Text.toUtf8());
    int Exit = -1;
    // With --noout and no schema, xmllint checks well-formedness only and exits with 0 if the text
    // parses. The structure of the sections is left to the script below.
    const QString Lint =
        RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Path}, &Exit);
    EXPECT_EQ(Exit, 0) << Lint.toStdString();

    const std::unique_ptr<THIE> Chart = Exchange()->GetHIE(Linda);
    // The counts are asserted to be above zero because the comparisons below would otherwise pass
    // on an empty chart without having compared anything.
    ASSERT_GT(Chart->ProblemList()->Count(), 0);
    ASSERT_GT(Chart->AllergyList()->Count(), 0);
    ASSERT_GT(Chart->MedicationList()->Count(), 0);
    ASSERT_GT(Chart->VitalList()->Count(), 0);
    // Each section found by its LOINC code: its entries and the code systems they name.
    const char *Script = R"(import sys
from lxml import etree
ns = {'c': 'urn:hl7-org:v3'}
doc = etree.parse(sys.argv[1])
for code, path in [('11450-4', 'c:entry/c:act/c:entryRelationship/c:observation/c:value'),
                   ('48765-2', 'c:entry//c:playingEntity/c:code'),
                   ('10160-0', 'c:entry//c:manufacturedMaterial/c:code'),
                   ('8716-3', 'c:entry/c:organizer/c:component/c:observation/c:code')]:
    s = doc.xpath("//c:section[c:code/@code='%s']" % code, namespaces=ns)[0]
    items = s.xpath(path, namespaces=ns)
    systems = sorted(set(i.get('codeSystem') or 'none' for i in items))
    print(code, len(items), ','.join(systems))
)";
    const QString Python = RunTool(QStringLiteral("/usr/bin/python3"),
                                   {QStringLiteral("-c"), QLatin1String(Script), Path}, &Exit);
    ASSERT_EQ(Exit, 0) << Python.toStdString();
    const QStringList Lines = Python.trimmed().split(u'\n');
    ASSERT_EQ(Lines.size(), 4) << Python.toStdString();
    // A line such as "11450-4 3 2.16.840.1.113883.6.90" splits at spaces: field 1 is the count 3,
    // and everything from field 2 on is the list of code systems. Line is the section's position
    // in the script's list, so the two orders must agree.
    const auto Expect = [&](int Line, int Count, const char *Systems) {
        EXPECT_EQ(Lines[Line].section(u' ', 1, 1).toInt(), Count) << Lines[Line].toStdString();
        EXPECT_TRUE(Lines[Line].section(u' ', 2).contains(QLatin1String(Systems)))
            << Lines[Line].toStdString();
    };
    Expect(0, Chart->ProblemList()->Count(), "2.16.840.1.113883.6.90");
    Expect(1, Chart->AllergyList()->Count(), "");
    Expect(2, Chart->MedicationList()->Count(), "2.16.840.1.113883.6.88");
    Expect(3, Chart->VitalList()->Count(), "2.16.840.1.113883.6.1");

    // The round trip: the exported text goes back through the parser and is compared with the
    // chart the server holds, not with the export itself.
    const auto Back = Read(Exchange()->ParseIncomingFile(Text).get());
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->Patient()->LastName(), Chart->LastName());
    EXPECT_EQ(Back->Patient()->FirstName(), Chart->FirstName());
    ASSERT_EQ(Back->ProblemList()->Count(), Chart->ProblemList()->Count());
    // Items are compared index by index, so the order of the chart must survive the export too,
    // not just the set of items.
    for (int i = 0; i < Chart->ProblemList()->Count(); ++i) {
        EXPECT_EQ(Back->ProblemList()->Items(i)->Description(),
                  (*Chart->ProblemList())[i]->DiagnosisCodeName());
        // The chart's diagnosis code must come back as the first code of the problem, since a
        // document item can hold several.
        EXPECT_EQ(Back->ProblemList()->Items(i)->Codes()->Items(0)->Value(),
                  (*Chart->ProblemList())[i]->DiagnosisCode());
        EXPECT_EQ(Back->ProblemList()->Items(i)->StatusAsString(), QStringLiteral("Active"));
    }
    ASSERT_EQ(Back->AllergyList()->Count(), Chart->AllergyList()->Count());
    for (int i = 0; i < Chart->AllergyList()->Count(); ++i) {
        EXPECT_EQ(Back->AllergyList()->Items(i)->Allergen(),
                  (*Chart->AllergyList())[i]->AllergyName());
        EXPECT_EQ(Back->AllergyList()->Items(i)->Reaction(),
                  (*Chart->AllergyList())[i]->AllergyReaction());
    }
    ASSERT_EQ(Back->MedicationList()->Count(), Chart->MedicationList()->Count());
    for (int i = 0; i < Chart->MedicationList()->Count(); ++i)
        EXPECT_EQ(Back->MedicationList()->Items(i)->Drug()->ProductName(),
                  (*Chart->MedicationList())[i]->DrugName());
    // The record of one's own patient carries his ID, and its HTML the sections' titles.
    const auto Own = Read(Exchange()->GetPatientHIE(Linda).get());
    ASSERT_TRUE(Own);
    EXPECT_EQ(Own->Patient()->PatientID(), Linda);
    const QString Html = Exchange()->ParseIncomingFileHumanReadable(Text);
    for (const char *Title : {"Problems", "Medications", "Allergies and Adverse Reactions"})
        EXPECT_TRUE(Html.contains(QLatin1String(Title))) << Title;
}

TEST_F(HealthExchange, AReceivedDocumentReadsNoLocalFileAndNoOtherTextIsADocument) {
    QTemporaryDir Dir;
    // The marker text exists in this file alone, so finding it in any result would prove that the
    // file was read.
    const QString Secret = Write(Dir, "secret.txt", "TOPSECRET-4711");
    // The DTD declares an external entity that points at the file just written. It's used in the
    // title, the given name and the section's text, so both the parsed fields and the HTML would
    // show the marker if the entity were expanded.
    const QByteArray Hostile =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE ClinicalDocument [<!ENTITY leak SYSTEM \"file://" +
        Secret.toUtf8() +
        "\">]>\n<ClinicalDocument xmlns=\"urn:hl7-org:v3\"><title>&leak;</title>"
        "<recordTarget><patientRole><id extension=\"0\"/><patient><name><given>&leak;</given>"
        "<family>Doe</family></name></patient></patientRole></recordTarget>"
        "<component><structuredBody><component><section><code code=\"11450-4\"/><title>"
        "Problems</title><text>&leak;</text><entry><act><entryRelationship><observation>"
        "<value code=\"J45\" displayName=\"Asthma\"/></observation></entryRelationship></act>"
        "</entry></section></component></structuredBody></component></ClinicalDocument>";
    const auto Back = Read(Exchange()->ParseIncomingFile(QString::fromUtf8(Hostile)).get());
    ASSERT_TRUE(Back);
    // The ordinary fields must still arrive. Without the family name and the one problem, a
    // missing marker could just mean that nothing was parsed.
    EXPECT_EQ(Back->Patient()->LastName(), QStringLiteral("Doe"));
    EXPECT_FALSE(Back->Patient()->FirstName().contains(u"TOPSECRET"));
    ASSERT_EQ(Back->ProblemList()->Count(), 1);
    EXPECT_EQ(Back->ProblemList()->Items(0)->Description(), QStringLiteral("Asthma"));
    EXPECT_FALSE(Exchange()
                     ->ParseIncomingFileHumanReadable(QString::fromUtf8(Hostile))
                     .contains(u"TOPSECRET"));
    // Neither a broken text nor another XML document is one.
    for (const char *Other : {"not xml at all", "<html><body>hi</body></html>", ""}) {
        // The refusal is quiet: a null stream here and an empty string for the HTML, with no
        // exception. A caller therefore has to test the result.
        EXPECT_FALSE(Exchange()->ParseIncomingFile(QLatin1String(Other))) << Other;
        EXPECT_EQ(Exchange()->ParseIncomingFileHumanReadable(QLatin1String(Other)), QString());
    }
}

// -- the viewer

TEST_F(HealthExchange, TheViewerOfAPatientShowsItsRecordAndOneWithoutCannotExportOrSend) {
    auto *Own = TfrmHealthInfoExchangeDataViewer::OpenNew(Linda);
    EXPECT_TRUE(Own->actExport->isEnabled());
    EXPECT_TRUE(Own->actSendDIRECT->isEnabled());
    QStringList Top;
    for (int i = 0; i < Own->tlsMain->Count(); ++i)
        Top << Own->tlsMain->Items(i)->Strings(0);
    // Only the first two rows are fixed by position. The clinical sections after them are looked
    // up by name, so their order is left open.
    EXPECT_EQ(Top.mid(0, 2), (QStringList{"Information Source: Kelva", "Patient Information"}));
    EXPECT_TRUE(Top.contains(QStringLiteral("Problems")));
    // Row 1 is "Patient Information", and its first child carries the ID.
    EXPECT_EQ(Own->tlsMain->Items(1)->Items(0)->Strings(0), QStringLiteral("ID: 7"));
    // Exported as the user saves it.
    QTemporaryDir Dir;
    const QString Saved = Dir.filePath(QStringLiteral("CCR.xml"));
    QString Offered;
    // The hook answers in place of the file dialog. It records the name the form proposes and
    // returns another path, so the checks below can tell the proposal from the place actually
    // written.
    Own->OnChooseSaveFile = [&](const QString &Name) {
        Offered = Name;
        return Saved;
    };
    EXPECT_EQ(AnsweredBoxes([&] { Own->actExport->trigger(); }),
              QStringList{"The XML file was successfully saved."});
    EXPECT_EQ(Offered, QStringLiteral("CCR.xml"));
    EXPECT_TRUE(QFile::exists(Saved));
    // A malformed address is refused before any call; a good one is confirmed, then the
    // server's refusal (audited) reaches the user.
    const auto Sends = [] {
        // Reads the audit entries for DIRECT sends, oldest first. The test compares counts before
        // and after, so entries that are already there don't matter.
        return Rows(QStringLiteral("SELECT LOGDESCRIPTION FROM DataLog WHERE TYPEID = "
                                   "'DIRECTSEND' ORDER BY LOGID"));
    };
    const int Before = int(Sends().size());
    for (const char *Bad : {"", "doc", "doc@direct", "a b@direct.example.org"}) {
        Own->OnAskDIRECTAddress = [&] { return std::optional<QString>(QLatin1String(Bad)); };
        // value(0) yields an empty string if no box appeared, so a missing message fails the
        // comparison instead of indexing past the end of the list.
        EXPECT_EQ(AnsweredBoxes([&] { Own->actSendDIRECT->trigger(); }).value(0),
                  QStringLiteral("\"%1\" is not a DIRECT address.").arg(QLatin1String(Bad)));
    }
    // The audit count hasn't moved, which shows that the malformed addresses never got as far as
    // an audited send.
    EXPECT_EQ(Sends().size(), Before);
    QStringList Asked;
    Own->OnAskDIRECTAddress = [] {
        return std::optional<QString>(QStringLiteral("doc@direct.example.org"));
    };
    Own->OnConfirm = [&](const QString &Question) {
        Asked << Question;
        return true;
    };
    QStringList Errors;
    // The server's refusal is an exception that leaves the triggered action and ends in the
    // application's handler, not in a message box. The handler is swapped for one that collects
    // the texts.
    const TExceptionHandler Kept =
        SetApplicationExceptionHandler([&](const Exception &E) { Errors << E.Message(); });
    const QStringList Boxes = AnsweredBoxes([&] { Own->actSendDIRECT->trigger(); });
    // The old handler goes back before the first check. The temporary one refers to the local
    // Errors, and a failing ASSERT below returns from the test at once, which would leave a
    // handler pointing at a dead variable.
    SetApplicationExceptionHandler(Kept);
    EXPECT_EQ(Asked, QStringList{"Send the patient's record to doc@direct.example.org?"});
    EXPECT_TRUE(Boxes.isEmpty()) << "no \"Message sent!\" after a refusal";
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(u"not supported on this system"));
    // A refused send is audited as well: exactly one entry more than before, from the single
    // confirmed attempt.
    EXPECT_EQ(Sends().size(), Before + 1);
    Own->Close();

    // From QuickNav: no patient, whatever is opened.
    auto *Bare = TfrmZOLTForm::CreateMDISizeable<TfrmHealthInfoExchangeDataViewer>(FOwner.get());
    ShowActive(*Bare);
    const QString Document = Write(Dir, "in.xml", Exchange()->ExportCCDAFile(Linda).toUtf8());
    // The hook supplies the path that the open action would otherwise ask the user for.
    Bare->OnChooseOpenFile = [&] { return Document; };
    Bare->actOpen->trigger();
    // Having a document isn't enough to enable the two actions checked next. They need a patient,
    // which this form was created without.
    ASSERT_TRUE(Bare->Document());
    EXPECT_FALSE(Bare->actExport->isEnabled());
    EXPECT_FALSE(Bare->actSendDIRECT->isEnabled());
    EXPECT_TRUE(Bare->webMain->toPlainText().contains(u"Continuity of Care Document"));
    // A received document's ID is the sender's, shown as its chart number.
    EXPECT_EQ(Bare->tlsMain->Items(1)->Items(0)->Strings(0), QStringLiteral("ID: 7"));
    const QString Junk = Write(Dir, "junk.xml", "<html/>");
    Bare->OnChooseOpenFile = [&] { return Junk; };
    EXPECT_EQ(AnsweredBoxes([&] { Bare->actOpen->trigger(); }),
              QStringList{"Invalid file type - no parser found to process this file.  Please make "
                          "sure file is a valid CCDA, CCD, or CCR format."});
    // A failed open also drops the document that was loaded before it, so the window doesn't go on
    // showing the earlier patient after the error.
    EXPECT_FALSE(Bare->Document());
    Bare->Close();
}

TEST_F(HealthExchange, ReconcilingWithAnotherPatientAsksFirstAndTheWindowMergesByCode) {
    const QString Text = Exchange()->ExportCCDAFile(Linda);
    auto *Viewer = TfrmZOLTForm::CreateMDISizeable<TfrmHealthInfoExchangeDataViewer>(FOwner.get());
    ShowActive(*Viewer);
    // Loads the text directly, without the open action and its file dialog. The viewer has no
    // patient of its own, so the target chart is given to ReconcileWithPatient.
    Viewer->LoadIncomingText(Text);
    QStringList Asked;
    // Declines every question and counts them. It stays installed for the second call too, where
    // the count must remain 1: a question there would be declined and no window would open.
    Viewer->OnConfirm = [&](const QString &Question) {
        Asked << Question;
        return false;
    };
    // Linda's document, patient 5 chosen: shown and declined, nothing opens.
    Viewer->ReconcileWithPatient(5);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].startsWith(u"The document is of Linda")) << Asked[0].toStdString();
    // Declining leaves the document loaded, so the user can go on to choose the right patient.
    EXPECT_TRUE(Viewer->Document());
    // Her own chart: no question; every chart item is listed once as an update.
    Viewer->ReconcileWithPatient(Linda);
    EXPECT_EQ(Asked.size(), 1);
    TfrmReconciliationMain *Window = nullptr;
    // ReconcileWithPatient gives the test no pointer to the window it opens, so the window is
    // searched for among all widgets. The visibility test skips forms of the same type that exist
    // but aren't shown.
    for (QWidget *W : QApplication::allWidgets())
        if (auto *Found = dynamic_cast<TfrmReconciliationMain *>(W); Found && Found->isVisible())
            Window = Found;
    ASSERT_TRUE(Window);
    EXPECT_TRUE(Window->Caption().startsWith(u"Reconcile Clinical Information - Linda"));
    // The lists follow the order of the pages: 0 holds problems and 2 holds medications, as their
    // columns show.
    EXPECT_EQ(ShownColumnCaptions(Window->Lists[0].Incoming),
              (QStringList{"Diagnosis", "Code", "Status", "Date"}));
    EXPECT_EQ(ShownColumnCaptions(Window->Lists[2].Merged),
              (QStringList{"Medication", "Code", "Action"}));
    for (const R::TPage &Page : Window->Pages())
        for (const R::TMergedRow &Row : Page.Merged)
            EXPECT_EQ(Row.Action, QStringLiteral("U")) << Row.Name.toStdString();
    // Applying the same record again changes no chart item but the update stamps.
    const QStringList Problems =
        Rows(QStringLiteral("SELECT PROBLEMID FROM ChProb WHERE PATIENTID = 7 AND "
                            "PROBLEMINACTIVE = 'F' ORDER BY PROBLEMID"));
    // Confirms the window and thereby applies the merged rows. The queries that follow read the
    // database, so they see what the server stored and not what the window displays.
    Window->bbnOk->Click();
    EXPECT_EQ(Rows(QStringLiteral("SELECT PROBLEMID FROM ChProb WHERE PATIENTID = 7 AND "
                                  "PROBLEMINACTIVE = 'F' ORDER BY PROBLEMID")),
              Problems);
    // Every active problem must carry today's update date. The number of IDs read before the click
    // is the expected count, so a skipped row or an added one would show.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChProb WHERE PATIENTID = 7 AND "
                                  "PROBLEMINACTIVE = 'F' AND UPDATEDATE = %1")
                       .arg(Today())),
              QStringList{QString::number(Problems.size())});
}

// -- reconciliation's rules, without the server

class TRecordingTarget final : public R::IReconciliationTarget {
public:
    // Each override turns its arguments into one line of text and hands it to Call. The patient's
    // ID is left out, so the recorded lines say nothing about which patient was addressed.
    void AddProblemByCode(std::int32_t, const QString &Code) override {
        Call("AddProblem " + Code);
    }
    void UpdateProblemByCode(std::int32_t, const QString &Code) override {
        Call("UpdateProblem " + Code);
    }
    void RemoveProblemByCode(std::int32_t, const QString &Code) override {
        Call("RemoveProblem " + Code);
    }
    void AddDrugAllergyByRXCUI(std::int32_t, const QString &Code, const QString &Reaction,
                               TDateTime Onset) override {
        // The onset is written as the plain number of its date value, so an onset of
        // TDateTime(44000) gives "AddAllergy 7980 Hives 44000".
        Call("AddAllergy " + Code + " " + Reaction + " " + QString::number(Onset.Value()));
    }
    void RemoveAllergyByRXCUI(std::int32_t, const QString &Code) override {
        Call("RemoveAllergy " + Code);
    }
    void AddMedicationByRXCUI(std::int32_t, const QString &Code, const QString &Text) override {
        Call("AddMedication " + Code + " " + Text);
    }
    void RemoveMedicationByRXCUI(std::int32_t, const QString &Code) override {
        Call("RemoveMedication " + Code);
    }
    QStringList Calls;
    // Number of the call that throws, counted from 1. The value 0 never matches, because the
    // counter is raised before it's compared.
    int FailAt = 0;

private:
    void Call(const QString &What) {
        // The failing call is counted but not recorded, as the throw comes before the append. With
        // FailAt = 3, Calls holds two lines after the failure.
        if (++FCount == FailAt)
            throw Exception(QStringLiteral("injected"));
        Calls << What;
    }
    int FCount = 0;
};

// Adds one problem with a single code to a document. Add returns the item already placed in the
// list, so its fields are filled in there.
void AddProblem(THealthInfoExchange &Doc, const char *Name, const char *Code,
                uProblemPersistentObjects::TProblemStatus Status) {
    auto *P = Doc.ProblemList()->Add();
    P->SetDescription(QLatin1String(Name));
    P->Codes()->Add()->SetValue(QLatin1String(Code));
    P->SetStatus(Status);
}

TEST(Reconciliation, MergesByCodeAndAppliesEachRowOnceAcrossAFailure) {
    using PS = uProblemPersistentObjects::TProblemStatus;
    THealthInfoExchange Doc;
    AddProblem(Doc, "Asthma", "J45", PS::psActive);         // charted: one update
    AddProblem(Doc, "Migraine", "G43", PS::psChronic);      // new: added
    AddProblem(Doc, "Old fracture", "S52", PS::psResolved); // resolved: not merged
    AddProblem(Doc, "asthma", "j45", PS::psActive);         // another code by its case
    // A medication with the status "Removed" is listed as incoming but not proposed for the chart:
    // below, page 2 has two incoming rows and only one merged row.
    auto *Stopped = Doc.MedicationList()->Add();
    Stopped->Drug()->SetProductName(QStringLiteral("Warfarin"));
    Stopped->Drug()->Codes()->Add()->SetValue(QStringLiteral("855288"));
    Stopped->SetStatus(QStringLiteral("Removed"));
    auto *Taken = Doc.MedicationList()->Add();
    Taken->Drug()->SetProductName(QStringLiteral("Albuterol"));
    Taken->Drug()->Codes()->Add()->SetValue(QStringLiteral("745679"));
    // The dose has no column of its own in the merged row. It arrives there as the extra text
    // "Dose: 2 puffs" and is later passed on as the medication's text.
    Taken->Direction()->SetDose(QStringLiteral("2 puffs"));
    Taken->SetStatus(QStringLiteral("Active"));
    auto *Allergy = Doc.AllergyList()->Add();
    Allergy->SetAllergen(QStringLiteral("Penicillin"));
    Allergy->Codes()->Add()->SetValue(QStringLiteral("7980"));
    Allergy->SetReaction(QStringLiteral("Hives"));
    Allergy->SetStatus(uAllergyPersistentObjects::TAllergyStatus::asCurrent);
    Allergy->StartDate()->SetDateTimeType(TZOLTDateTimeExtendedType::dttSingle);
    Allergy->StartDate()->Single()->SetValType(TZOLTDateTimeExtendedValueType::dvtExact);
    Allergy->StartDate()->Single()->SetExactDateTime(TDateTime(44000));
    // The chart side of the merge: J45 is held by both, while E11 and the allergy 10180 are held
    // by the chart alone.
    THIE Chart;
    auto *Charted = Chart.ProblemList()->Add();
    Charted->SetDiagnosisCode(QStringLiteral("J45"));
    Charted->SetDiagnosisCodeName(QStringLiteral("Asthma"));
    auto *Gone = Chart.ProblemList()->Add();
    Gone->SetDiagnosisCode(QStringLiteral("E11"));
    Gone->SetDiagnosisCodeName(QStringLiteral("Diabetes"));
    auto *Sulfa = Chart.AllergyList()->Add();
    Sulfa->SetRXCUI(QStringLiteral("10180"));
    Sulfa->SetAllergyName(QStringLiteral("Sulfa"));

    std::array<R::TPage, 3> Pages = R::Merge(Doc, Chart);
    // Reduces a page to "code action" strings. The kind's numeric value is the index of its page,
    // so the enumeration and the array must keep the same order.
    const auto Merged = [&](R::TKind Kind) {
        QStringList Result;
        for (const R::TMergedRow &Row : Pages[int(Kind)].Merged)
            Result << Row.Code + u' ' + Row.Action;
        return Result;
    };
    EXPECT_EQ(Pages[0].Incoming.size(), 4) << "every incoming item is listed";
    // Chart rows come first, all marked U, then the document's new codes marked A. J45 matches and
    // gives one row, E11 stays though the document lacks it, G43 is new, S52 is left out as
    // resolved, and j45 counts as new because codes are compared with regard to case.
    EXPECT_EQ(Merged(R::TKind::rkProblems), (QStringList{"J45 U", "E11 U", "G43 A", "j45 A"}));
    EXPECT_EQ(Pages[2].Incoming.size(), 2);
    EXPECT_EQ(Merged(R::TKind::rkMedications), QStringList{"745679 A"});
    EXPECT_EQ(Pages[2].Merged[0].Extra, QStringLiteral("Dose: 2 puffs"));
    EXPECT_EQ(Merged(R::TKind::rkAllergies), (QStringList{"10180 U", "7980 A"}));
    // The chart's diabetes marked Remove.
    Pages[0].Merged[1].Action = QStringLiteral("R");

    TRecordingTarget Target;
    // Rows are applied in order, so call 1 updates J45, call 2 removes E11 and call 3, the adding
    // of G43, throws. The message must name the code that failed and the rows already done.
    Target.FailAt = 3;
    const QString Failed = MessageOf([&] { R::Apply(Pages, 7, Target); });
    EXPECT_TRUE(Failed.contains(u"G43")) << Failed.toStdString();
    EXPECT_TRUE(Failed.contains(u"Applied: Asthma (Update); Diabetes (Remove)"))
        << Failed.toStdString();
    Target.FailAt = 0;
    // The same Pages are passed again and the work resumes at G43. J45 and E11 appear once in the
    // list below, so which rows are done must be kept between calls; merging anew would lose it.
    R::Apply(Pages, 7, Target);
    // Only the code both hold is updated; the allergy keeps the document's onset.
    EXPECT_EQ(Target.Calls, (QStringList{"UpdateProblem J45", "RemoveProblem E11", "AddProblem G43",
                                         "AddProblem j45", "AddAllergy 7980 Hives 44000",
                                         "AddMedication 745679 Dose: 2 puffs"}));
    // A third run finds nothing left to do and makes no call, so the six recorded lines stay six.
    R::Apply(Pages, 7, Target);
    EXPECT_EQ(Target.Calls.size(), 6) << "every row applied once";
}

// -- the clinical summary, syndromic surveillance, data portability

TEST_F(HealthExchange, AClinicalSummaryCarriesTheTickedSectionsOnly) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmClinicalSummaryMain>(FOwner.get());
    Form->Open(QLatin1String(Visit), Linda);
    QStringList Captions;
    // The rows are the sections that can be ticked, in the order they're shown.
    for (TInspectorRow *Row : Form->inspItems->AllRows())
        Captions << Row->Caption();
    EXPECT_EQ(Captions, (QStringList{"Medications", "Problems", "Allergies", "Vitals",
                                     "Lab Results", "Procedures"}));
    QTemporaryDir Dir;
    QString Chosen = Dir.filePath(QStringLiteral("summary.xml"));
    QStringList Dialogs;
    // Chosen is captured by reference, so assigning a new path before the second action changes
    // what this same hook returns.
    Form->OnChooseFileName = [&](const QString &Title, const QString &Filter, const QString &Ext) {
        Dialogs << Title + u'|' + Filter + u'|' + Ext;
        return Chosen;
    };
    // The rows start ticked, so one toggle takes the vitals out. Medications and problems stay in,
    // and their section codes are checked beside the missing one.
    Form->rowVitals->Toggle();
    Form->actGenerateCCDA->trigger();
    QFile File(Chosen);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Xml = File.readAll();
    EXPECT_FALSE(Xml.contains("8716-3")) << "no vitals section";
    EXPECT_TRUE(Xml.contains("10160-0"));
    EXPECT_TRUE(Xml.contains("11450-4"));
    Chosen = Dir.filePath(QStringLiteral("summary.html"));
    Form->actGenerateHumanReadable->trigger();
    EXPECT_EQ(Dialogs, (QStringList{"Save Clinical Summary|XML Files (*.xml)|xml",
                                    "Save Clinical Summary|HTML Files (*.html)|html"}));
    QFile Html(Chosen);
    ASSERT_TRUE(Html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Html.readAll().contains("<h2>Problems</h2>"));
    // Another patient's encounter is refused by the server.
    Form->Open(QLatin1String(Visit), 5);
    // The click handler is called directly, so its exception reaches MessageOf here. The form
    // accepts the mismatched pair when opened; the refusal comes when the summary is generated.
    EXPECT_TRUE(MessageOf([&] { Form->GenerateCCDAClick(); }).contains(u"is not one of patient 5"));
    Form->Close();
}

TEST_F(HealthExchange, ASyndromicAdmitReadsWholeAsHL7) {
    auto Syndromic = CoSyndromicSurveillanceSvc::Create(Admin->Message, Admin->Channel);
    // Both messages share the segments, the segment count and the admit reason, and differ in the
    // event type alone.
    for (const bool Admit : {true, false}) {
        const QString Text =
            Admit ? Syndromic->GenerateAdmitHL7ByEncounterID(QLatin1String(Visit))
                  : Syndromic->GenerateDischargeHL7ByEncounterID(QLatin1String(Visit));
        TZOLTHL7v251 File;
        File.ReadFromString(Text);
        QStringList IDs;
        for (int i = 0; i < File.RecordCount(); ++i)
            IDs << File.ClaimRecord(i)->ClaimRecordData().left(3);
        EXPECT_EQ(IDs.mid(0, 4), (QStringList{"MSH", "EVN", "PID", "PV1"}));
        // Each segment ends in a carriage return, so equal numbers mean that the parser split the
        // text into all its segments and dropped none.
        EXPECT_EQ(IDs.size(), Text.count(u'\r'));
        // Counting from 0 at "MSH", the ninth piece between bars is the message type, as the
        // header segment is the first in the text.
        EXPECT_TRUE(Text.section(u'|', 8, 8).startsWith(Admit ? u"ADT^A04" : u"ADT^A03"));
        // The reason stands in the third field of PV2. The caret in front of it leaves the code
        // component empty and makes it the descriptive text.
        EXPECT_TRUE(Text.contains(u"PV2|||^Wheezing at night"));
    }
}

TEST_F(HealthExchange, DataPortabilityIsAnAdministratorsAndGivesOneDocumentPerPatient) {
    // Rights on patients alone don't suffice for the export of all charts. The call is made in
    // that user's own session, and the text of the refusal comes back.
    const QString Refused = AsUserWithRightsOf("Patients", 0xF, [](auto &Session) {
        CoHealthInfoExchangeSvc::Create(Session.Message, Session.Channel)
            ->GenerateCCDAForAllPatients();
    });
    EXPECT_TRUE(Refused.contains(u"needs the permission")) << Refused.toStdString();

    auto *Form = TfrmZOLTForm::CreateMDI<TfrmDataPortability>(FOwner.get());
    ShowActive(*Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Data Portability"));
    QTemporaryDir Dir;
    const QString Zip = Dir.filePath(QStringLiteral("all.zip"));
    Form->OnChooseFileName = [&] { return Zip; };
    // A real mouse click, so the wiring of the button is tested along with the export. The box
    // appears once the export is finished, and the archive can be read after it.
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Form->btnExport, Qt::LeftButton); }),
              QStringList{"Done!"});
    int Exit = -1;
    // Prints two lines: the number of entries in the archive, then whether every entry contains a
    // ClinicalDocument element. The second is also True for an empty archive, so the count has to
    // be checked with it.
    const QString Names = RunTool(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                        "print(len(z.namelist())); print(all(b'<ClinicalDocument' in z.read(n) "
                        "for n in z.namelist()))"),
         Zip},
        &Exit);
    ASSERT_EQ(Exit, 0) << Names.toStdString();
    // One entry is expected per active patient; inactive ones aren't exported.
    EXPECT_EQ(Names.trimmed().split(u'\n'),
              (QStringList{Rows(QStringLiteral("SELECT count(*) FROM Patients WHERE "
                                               "PatientInactive = 'F'"))
                               .value(0),
                           "True"}));
    // Just one entry: the completed export is logged, while the refused call at the start of the
    // test left none.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM DataLog WHERE TYPEID = 'DATAPORTABILITY'")),
              QStringList{"1"});
    // A cancelled dialog asks the server nothing.
    Form->OnChooseFileName = [] { return QString(); };
    // An empty file name means the dialog was cancelled. The handler then returns without the
    // "Done!" box.
    EXPECT_TRUE(AnsweredBoxes([&] { Form->ExportClick(); }).isEmpty());
    Form->Close();
}

} // namespace
