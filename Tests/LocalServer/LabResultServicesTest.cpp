// Lab results on KVLocalServer with clients that skip the windows: the ORU messages a lab
// profile's files bring are filed only when lab, tests, items and patient are proved, else kept
// aside and reported, each acknowledged; a result is deleted whole under the delete right; a
// keyed result fills a lab's empty item defaults but never replaces one; the manager's search
// and the result's report.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "ServiceTableClient.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;

// The profile under which ProcessFiles runs each test file. The demo practice loaded in SetUp has
// to contain it, along with the labs the messages name.
const QString LrProfile = QStringLiteral("D0E0D0E0D0E0D0E0D0E0D0E0D0E0D0A1");
const QString LrOruFormat = QStringLiteral("C0D8B5A1E4F2403C9A7B6D5E4F3A2B20");
// A result that the demo practice brings with it; the delete and report tests start from it and do
// not import one first.
const QString LrDemoResult = QStringLiteral("1E000000000000000000000000000001");

// HL7 ends each segment with a carriage return, so one is added after the last line too.
QByteArray Segments(std::initializer_list<const char *> Lines) {
    QByteArray Text;
    for (const char *Line : Lines)
        Text += QByteArray(Line) + '\r';
    return Text;
}

// Linda Chen (7) of the demo, her lipid panel from City Lab: four values, the cholesterol high.
QByteArray LipidPanel(const char *Control, const char *Facility = "CITYLAB",
                      const char *TestCode = "LIPID") {
    // The pointers from constData belong to temporary byte arrays that live until the end of this
    // whole return expression. Segments copies the text before that. Keeping the list in a
    // variable first would leave the pointers dangling.
    return Segments({
        QByteArray("MSH|^~\\&|LAB|")
            .append(Facility)
            .append("|KELVA|CLINIC|20261228101500||ORU^R01|")
            .append(Control)
            .append("|P|2.3.1")
            .constData(),
        "PID|1|7|CL998877||Chen^Linda^Mei||19880105|F",
        QByteArray("OBR|1|ORD1|ACC-1|")
            .append(TestCode)
            .append("^Lipid "
                    "panel|||20261227083000|||||||20261227120000||2^Okoye^Samuel||||||"
                    "20261228100000|||F")
            .constData(),
        "NTE|1||Fasting specimen",
        "OBX|1|NM|001065^Cholesterol^L||212|mg/dL|100-199|H|||F",
        "OBX|2|NM|011817^HDL||48|mg/dL|>39|N|||F",
        "OBX|3|NM|012059^LDL||98|mg/dL|0-99||||F",
        "OBX|4|NM|001172^Triglycerides||115|mg/dL|0-149|N|||F",
    });
}

// One incoming file and everything expected of it: the file's status, how many results were filed,
// how many messages were kept aside, the acknowledgements, and the text of the report.
struct TLrImportCase {
    const char *Name;
    QByteArray Bytes;
    // Differs from the message outcome: a file whose message could not be matched still ends as
    // "P", while the truncated one ends as "E".
    const char *FileStatus;
    int Stored;
    int Unmatched;
    // The acknowledgement codes in message order; empty: none written.
    QStringList Acks;
    // Part of the file's error text. When empty, the check is skipped, so it does not claim that
    // the file has no error text.
    const char *Reported;
};

// The first two cases must stay first, because the test later looks up their files by number. The
// second gives three different times: OBR 08:30, TQ1 08:00 and SPM 07:15, so the 07:15 expected
// later can only come from SPM. An unknown test or an ambiguous patient is answered AE, a foreign
// sending facility AR.
std::vector<TLrImportCase> ImportCases() {
    // In the last case chopped(30) cuts from the end: the fourth OBX stops after "001172^Triglyc",
    // without its value or the closing carriage return. Nothing of that file is filed, kept aside
    // or acknowledged, although its first three readings were complete.
    return {
        {"a lipid panel matched", LipidPanel("M1"), "P", 1, 0, {"AA"}, ""},
        {"2.5.1 with TQ1 and SPM",
         Segments({"MSH|^~\\&|LAB|CITYLAB|KELVA|CLINIC|20261228101500||ORU^R01^ORU_R01|M2|P|2.5.1",
                   "PID|1||7^^^CLINIC^MR||Chen^Linda||19880105|F", "ORC|RE|ORD2",
                   "OBR|1|ORD2|ACC-2|LIPID^Lipid panel^L|||20261227083000|||||||||||||||"
                   "20261228100000|||F",
                   "TQ1|1||||||20261227080000",
                   "OBX|1|NM|001065^Cholesterol^L||180|mg/dL|100-199|N|||F",
                   "SPM|1|SP-77^SP-77||BLD^Blood|||||||||||||20261227071500|20261227090000"}),
         "P",
         1,
         0,
         {"AA"},
         ""},
        {"an unknown test identifier",
         LipidPanel("M3", "CITYLAB", "NOPE"),
         "P",
         0,
         1,
         {"AE"},
         "The test identifier \"NOPE\" is not one of City Lab's tests."},
        {"two patients of one name and birth date",
         Segments({"MSH|^~\\&|LAB|CITYLAB|KELVA|CLINIC|20261228101500||ORU^R01|M4|P|2.3.1",
                   "PID|1||LAB-55||Twin^Ann||19900202|F", "OBR|1|ORD4|ACC-4|A1C^A1c",
                   "OBX|1|NM|001481^A1c||5.2|%|4.8-5.6|N|||F"}),
         "P",
         0,
         1,
         {"AE"},
         "More than one patient Twin, Ann born 1990-02-02"},
        {"another lab's sending facility",
         LipidPanel("M5", "OTHERLAB"),
         "P",
         0,
         1,
         {"AR"},
         "The sending facility \"OTHERLAB\" is not a lab of this profile."},
        {"a truncated message", LipidPanel("M6").chopped(30), "E", 0, 0, {}, ""},
    };
}

class LabResultServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so no test works on a
        // half-loaded practice.
        ASSERT_TRUE(ApplyPatientDemoPractice(Server));
        // Two patients who differ only in their ID, for the case where name and birth date fit
        // both. Dates are stored as days since 1899-12-30, which is Julian day 2415018.5, so
        // 1990-02-02 becomes 32906. The queries below add the same number back before formatting.
        Start({"INSERT INTO Patients (PatientID, FirstName, LastName, BirthDate) VALUES (9001, "
               "'Ann', 'Twin', julianday('1990-02-02') - 2415018.5), (9002, 'Ann', 'Twin', "
               "julianday('1990-02-02') - 2415018.5)"});
    }
    // Sends one file as Admin, the way a client hands over what it has fetched. The caller chooses
    // the file ID, and by it finds the status, results, unmatched messages and acknowledgement
    // afterwards.
    QString Process(const QByteArray &Bytes, const QString &FileID) {
        TEDIFiles Files;
        TEDIFile *File = Files.Add();
        File->SetEDIFileID(FileID);
        File->SetEDIFileName(QStringLiteral("results.hl7"));
        File->SetFormatID(LrOruFormat);
        File->SetEDIFileCompressionType(QStringLiteral("N"));
        File->SetEDIFileData(new TROBinaryMemoryStream(Bytes));
        // Only a failure of the call itself shows here. Trouble with a message is recorded on the
        // file, so "no exception" does not mean that anything was filed.
        return Raised([&] {
            CoEDIProfileSvc::Create(Admin->Message, Admin->Channel)
                ->ProcessFiles(LrProfile, &Files);
        });
    }
    // MSA-1 of each message of the file as python3-hl7 reads it.
    static QStringList AckCodes(const QByteArray &Bytes) {
        // The directory and the file in it are removed when the function returns, after Python has
        // finished with them.
        QTemporaryDir Dir;
        const QString Name = Dir.filePath(QStringLiteral("ack.hl7"));
        QFile File(Name);
        File.open(QIODevice::WriteOnly);
        File.write(Bytes);
        // Closing flushes the bytes to disk before the other process opens the file.
        File.close();
        QProcess Python;
        // A separate HL7 parser reads the acknowledgement, so the server's writer is not checked
        // with its own reader. newline='' keeps Python from turning the carriage returns into line
        // feeds, which would break the segments. The text is split at "MSH|" because one file may
        // hold several messages, and each must be of type ACK^R01.
        Python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import hl7, sys\n"
                                     "text = open(sys.argv[1], newline='').read()\n"
                                     "for part in text.split('MSH|')[1:]:\n"
                                     "    m = hl7.parse('MSH|' + part.rstrip('\\r'))\n"
                                     "    assert str(m.segment('MSH')[9]) == 'ACK^R01'\n"
                                     "    print(str(m.segment('MSA')[1]))\n"),
                      Name});
        // Waits at most 30 seconds.
        Python.waitForFinished(30000);
        // A missing hl7 module or a failed assert in the script ends with a non-zero code, and its
        // error text is shown with the failure.
        EXPECT_EQ(Python.exitCode(), 0) << Python.readAllStandardError().toStdString();
        // One code is printed per line; the empty part after the last line feed is dropped.
        return QString::fromLatin1(Python.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(LabResultServices, IncomingMessagesAreFiledOnlyWhenEverythingIsProved) {
    int N = 0;
    for (const TLrImportCase &Case : ImportCases()) {
        SCOPED_TRACE(Case.Name);
        // Pads the counter to 31 digits after the F, giving a 32-character ID that is new for each
        // case: the first ends in 01, the second in 02. The two queries after the loop name these
        // IDs literally.
        const QString FileID = QStringLiteral("F%1").arg(++N, 31, 10, QLatin1Char('0'));
        // Holds the text of a subquery, not its result; it is put into the larger query below.
        const QString Results = QStringLiteral("(SELECT count(*) FROM CHLABRESULTDETAILS WHERE "
                                               "EDIFILEID = '%1')")
                                    .arg(FileID);
        // Holds for bad messages too, even the truncated one: processing finishes and the outcome
        // is written to the file's row.
        ASSERT_EQ(Process(Case.Bytes, FileID), QStringLiteral("no exception"));
        EXPECT_EQ(
            Db.Rows(QStringLiteral("SELECT EDIFILESTATUS FROM EDIFiles WHERE EDIFILEID = '%1'")
                        .arg(FileID)),
            QStringList(QLatin1String(Case.FileStatus)));
        // Filed and kept-aside counts are compared as one text: "1/0" for a matched panel, "0/1"
        // for a message kept aside, "0/0" for the truncated file.
        EXPECT_EQ(Db.Rows(QStringLiteral("SELECT %1 || '/' || (SELECT count(*) FROM "
                                         "CHLABRESULTUNMATCHED WHERE EDIFILEID = '%2')")
                              .arg(Results, FileID)),
                  QStringList(QStringLiteral("%1/%2").arg(Case.Stored).arg(Case.Unmatched)));
        if (*Case.Reported)
            EXPECT_TRUE(Db.Rows(QStringLiteral("SELECT ERRORMSG FROM EDIFiles WHERE EDIFILEID = "
                                               "'%1'")
                                    .arg(FileID))
                            .value(0)
                            .contains(QLatin1String(Case.Reported)));
        // The acknowledgement is a file of its own, of type 'O', tied to the incoming one by
        // EDITRANSID.
        QSqlQuery Ack = Db.Exec(QStringLiteral("SELECT EDIFILEDATA FROM EDIFiles WHERE "
                                               "EDITRANSID = '%1' AND EDIFILETYPE = 'O'")
                                    .arg(FileID));
        // No row gives an empty list, which is what the truncated case expects; so a missing
        // acknowledgement and an unwanted one both fail.
        EXPECT_EQ(Ack.next() ? AckCodes(Ack.value(0).toByteArray()) : QStringList(), Case.Acks);
    }
    // The lipid panel: its four readings for Linda, one flagged, the result abnormal, dated by
    // the result, its document in the profile's folder for the profile's user.
    EXPECT_EQ(Db.Rows(QStringLiteral(
                  "SELECT d.ISABNORMAL || ' ' || g.PATIENTID || ' ' || g.USERID || ' ' || "
                  "(SELECT count(*) FROM CHREADVL v WHERE v.READGROUPID = g.READGROUPID) || ' ' "
                  "|| (SELECT count(*) FROM CHREADVL v WHERE v.READGROUPID = g.READGROUPID AND "
                  "v.ABNORMAL = 'H') || ' ' || d.RESULTCOMMENTS || ' ' || strftime('%Y-%m-%d', "
                  "g.READGROUPDATE + 2415018.5) || ' ' || o.ObjectFolderID || ' ' || o.DetailID "
                  "|| ' ' || o.ObjectName FROM CHLABRESULTDETAILS d JOIN CHREADGP g ON "
                  "g.DETAILID = d.LABRESULTDETAILSID JOIN Obj o ON o.ObjManID = "
                  "d.LABRESULTDETAILSID WHERE d.EDIFILEID = 'F0000000000000000000000000000001'")),
              QStringList({"T 7 1 4 1 Fasting specimen 2026-12-28 1 7 Lipid panel"}));
    // 2.5.1: the specimen and its collection from SPM.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT SPECIMENID || ' ' || strftime('%Y-%m-%d %H:%M', "
                                     "COLLECTIONDATE + COLLECTIONTIME + 2415018.5) FROM "
                                     "CHLABRESULTDETAILS WHERE EDIFILEID = "
                                     "'F0000000000000000000000000000002'")),
              QStringList({"SP-77 2026-12-27 07:15"}));
}

TEST_F(LabResultServices, ADeleteTakesDetailsGroupAndReadingsUnderTheDeleteRight) {
    const auto Svc = CoLabResultSvc::Create(FrontDesk->Message, FrontDesk->Channel);
    // Joins four counts into one text: details, reading group, readings, document. The readings
    // are counted by a fixed group ID and not through the group's row, so readings left behind
    // without their group would still show.
    const auto Count = [&] {
        return Db.Rows(
            QStringLiteral(
                "SELECT (SELECT count(*) FROM CHLABRESULTDETAILS WHERE LABRESULTDETAILSID = '%1') "
                "|| "
                "(SELECT count(*) FROM CHREADGP WHERE DETAILID = '%1') || (SELECT count(*) FROM "
                "CHREADVL WHERE READGROUPID = '1E200000000000000000000000000001') || (SELECT "
                "count(*) FROM Obj WHERE ObjManID = '%1')")
                .arg(LrDemoResult));
    };
    // The starting state is one details row, one group, four readings and one document. Without
    // this check the later "0000" could pass on data that was never there.
    ASSERT_EQ(Count(), QStringList({"1141"}));
    // 7 lacks the 8 that 15 has, so every right but deleting is granted here.
    Grant("LABRESULT", 7);
    EXPECT_TRUE(
        Raised([&] { Svc->DeleteLabResult(LrDemoResult); }).contains("EZOLTPermissionDenied"));
    // The refused call must leave all four parts, not just the details row.
    EXPECT_EQ(Count(), QStringList({"1141"}));
    Grant("LABRESULT", 15);
    EXPECT_EQ(Raised([&] { Svc->DeleteLabResult(LrDemoResult); }), QStringLiteral("no exception"));
    EXPECT_EQ(Count(), QStringList({"0000"}));
    // The result is gone now, so a repeated delete is an error and not a silent success.
    EXPECT_TRUE(
        Raised([&] { Svc->DeleteLabResult(LrDemoResult); }).contains("Lab result not found"));
    // A delete through the tables is refused: a result never goes in part.
    TServiceTable Details(*Admin, QStringLiteral("LabResultSvc"),
                          QStringLiteral("LabResultEditor"));
    // The other demo result is opened because the first was deleted above.
    Details.Open(QStringLiteral("LABRESULTDETAILSID"),
                 QStringLiteral("1E000000000000000000000000000002"));
    EXPECT_TRUE(Details.DeleteFirst().contains("never in part"));
}

TEST_F(LabResultServices, AKeyedResultFillsEmptyItemDefaultsButNeverReplacesThem) {
    // Empties the units of one item and leaves the rest filled, so the same table offers both a
    // default that may be filled and defaults that must be kept.
    Db.Exec(QStringLiteral("UPDATE CHLABTESTITEM SET UNITTEXT = NULL WHERE READDEFINITIONID = "
                           "'6C000000000000000000000000000002' AND LABID = "
                           "'1A000000000000000000000000000001'"));
    TServiceTable Items(*Admin, QStringLiteral("LabResultSvc"), QStringLiteral("LabTestItems"));
    // Reads the items of one lab test afresh. It closes the table first, adds each parameter on
    // the first run only, and sets the values each time.
    const auto Open = [&] {
        Items.Table.Close();
        for (const auto &[Name, Value] :
             {std::pair{"LABID", "1A000000000000000000000000000001"},
              std::pair{"LABTESTID", "1B000000000000000000000000000004"}}) {
            if (!Items.Table.Params().FindParam(QLatin1String(Name)))
                Items.Table.Params().Add(QLatin1String(Name));
            Items.Table.Params()
                .FindParam(QLatin1String(Name))
                ->SetValue(Variant(QLatin1String(Value)));
        }
        Items.Table.Open();
    };
    Open();
    // The test needs all four items there: one to fill, the others to remain unchanged.
    ASSERT_EQ(Items.Table.RecordCount(), 4);
    // The total cholesterol's units stay the lab's.
    EXPECT_TRUE(Items.Update("UNITTEXT", Variant(QStringLiteral("mmol/L")))
                    .contains("The lab's default is kept"));
    // Drops the refused "mmol/L" from memory, so the next ApplyUpdates does not send it again.
    Open();
    // Moves to the item whose units were emptied; the edit below acts on the current row, and on
    // another row it would be refused.
    ASSERT_TRUE(Items.Table.Locate(QStringLiteral("READDEFINITIONID"),
                                   Variant(QStringLiteral("6C000000000000000000000000000002"))));
    Items.Table.Edit();
    Items.Table.FieldByName(QStringLiteral("UNITTEXT"))->SetAsString(QStringLiteral("mg/dL"));
    Items.Table.Post();
    // The same column that was refused before is accepted now, because the stored value is empty.
    EXPECT_EQ(Raised([&] { Items.Adapter.ApplyUpdates({&Items.Table}); }),
              QStringLiteral("no exception"));
    // All four read "mg/dL": the emptied one was filled, and the refused "mmol/L" left no trace.
    EXPECT_EQ(Db.Rows(QStringLiteral("SELECT READDEFINITIONID || '=' || UNITTEXT FROM "
                                     "CHLABTESTITEM WHERE LABID = "
                                     "'1A000000000000000000000000000001' AND LABTESTID = "
                                     "'1B000000000000000000000000000004' ORDER BY 1")),
              QStringList({"5D000000000000000000000000000023=mg/dL",
                           "6C000000000000000000000000000001=mg/dL",
                           "6C000000000000000000000000000002=mg/dL",
                           "6C000000000000000000000000000003=mg/dL"}));
}

TEST_F(LabResultServices, TheManagerSearchesByPatientAndLabAndTheReportShowsOneResult) {
    const auto Svc = CoLabResultSvc::Create(Admin->Message, Admin->Channel);
    // Runs one search and shortens each row to the last digit of the result's ID and the first
    // four letters of the lab, so a result of City Lab ending in 1 reads "1City".
    const auto Found = [&](bool ShowAll, int Patient, const QString &Lab) {
        TLabResultManagerSearch Search;
        Search.SetShowAll(ShowAll);
        Search.SetPatientID(Patient);
        Search.SetLabID(Lab);
        std::unique_ptr<TROBinaryMemoryStream> Stream = Svc->LabResultManager(&Search);
        // As the stream holds named datasets, the first is taken whatever it is called.
        const TDAStreamReader Reader(Stream->Bytes());
        TDAMemDataTable Rows;
        Rows.LoadStreamedDataset(Reader.ReadDataset(Reader.DatasetNames().value(0)));
        QStringList IDs;
        for (Rows.First(); !Rows.Eof(); Rows.Next())
            IDs << Rows.FieldByName(QStringLiteral("LABRESULTDETAILSID"))->AsString().right(1) +
                       Rows.FieldByName(QStringLiteral("LABNAME"))->AsString().left(4);
        return IDs;
    };
    // Patient 0 and an empty lab mean no filter, so both demo results come back.
    EXPECT_EQ(Found(false, 0, QString()), QStringList({"1City", "2Clin"}));
    EXPECT_EQ(Found(false, 7, QString()), QStringList({"1City"}));
    EXPECT_EQ(Found(false, 0, QStringLiteral("1A000000000000000000000000000003")),
              QStringList({"2Clin"}));
    // Patient 7 alone finds result 1 and this lab alone finds result 2, so the two filters
    // together would fit neither. Both rows appear because ShowAll sets the filters aside.
    EXPECT_EQ(Found(true, 7, QStringLiteral("1A000000000000000000000000000003")),
              QStringList({"1City", "2Clin"}));

    const auto Reports = CoReportsChartsSvc::Create(Admin->Message, Admin->Channel);
    TLabResultReportOptions Options;
    Options.SetGroupID(LrDemoResult);
    // Checks only that a report with content comes back, not what it shows.
    EXPECT_FALSE(Reports->LabResultReport(&Options).isEmpty());
    // An unknown result raises an error instead of giving a blank report.
    Options.SetGroupID(QStringLiteral("NOSUCHRESULT"));
    EXPECT_TRUE(Raised([&] { Reports->LabResultReport(&Options); }).contains("EZOLTReportEmpty"));
    // The report is the chart's: a user without the right does not see it.
    Grant("LABRESULT", 0);
    // Set back to a result that exists, so the refusal below is about the right and not about an
    // empty report.
    Options.SetGroupID(LrDemoResult);
    EXPECT_TRUE(Raised([&] {
                    CoReportsChartsSvc::Create(FrontDesk->Message, FrontDesk->Channel)
                        ->LabResultReport(&Options);
                }).contains("EZOLTPermissionDenied"));
}
