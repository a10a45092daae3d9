// Drop-in note sections against the local server: the rows each type takes from the chart of
// one patient, the history copies of the current-health summary with their free text, and the
// transaction the worker writes in (its own or the caller's) with message 90 after it.
#include "ChartsSuite.h"

#include "uEncounterNoteEngine.h"
#include "uTemplateBrokerExecute.h"
#include "uTemplateInclude.h"

#include "uObjectManagerInclude.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTForm.h"

#include "RTL/Streams.h"
#include "RichText/RVBuilder.h"
#include "RichText/RVItem.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// These ids and the patient number are spelled out again inside the SQL texts, so a change here
// needs the same change in SuiteSql, ResetSql and the inserts of the tests.
const QString Visit = QStringLiteral("D1000000000000000000000000000001");
// A visit 100 days before the main one (45300 against 45400), whose problems and medications count
// as those of another visit.
const QString EarlierVisit = QStringLiteral("D1000000000000000000000000000002");
constexpr int Dana = 9;
// The visit's day, 04/18/2024.
constexpr double VisitDay = 45400;

// Dana's chart emptied of what the drop-ins read, then the rows each case adds.
const char *const ResetSql[] = {
    ("DELETE FROM ChTmpVal WHERE BRIDGEID IN (SELECT BRIDGEID FROM ChBridge WHERE PATIENTID "
     "= 9)"),
    "DELETE FROM ChBridge WHERE PATIENTID = 9",
    "DELETE FROM CHALRG WHERE PATIENTID = 9",
    "DELETE FROM ChAlrgUp WHERE PATIENTID = 9",
    "DELETE FROM ChProb WHERE PATIENTID = 9",
    "DELETE FROM ChMed WHERE PATIENTID = 9",
    ("DELETE FROM CHREADVL WHERE READGROUPID IN (SELECT READGROUPID FROM CHREADGP WHERE "
     "PATIENTID = 9)"),
    "DELETE FROM CHREADGP WHERE PATIENTID = 9",
    "DELETE FROM FAMILYHEALTHHISTORY WHERE PATIENTID = 9",
};

// Rows shared by the whole suite, inserted once. ResetSql does not delete from these tables, so a
// test that changed one of these rows would pass the change on to the tests after it.
const char *const SuiteSql[] = {
    "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, ENCOUNTERSTATUS) VALUES "
    "('D1000000000000000000000000000001', 9, 45400.375, 'N'), "
    "('D1000000000000000000000000000002', 9, 45300, 'N')",
    "INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName) VALUES "
    "(9901, 'J45.909', 'Asthma, unspecified'), (9902, 'I10', 'Essential hypertension'), "
    "(9903, 'E11.9', 'Type 2 diabetes mellitus')",
    "INSERT INTO CHDRUGS (DRUGID, TRADENAME) VALUES ('DIDRUG1', 'Lisinopril'), "
    "('DIDRUG2', 'Metformin'), ('DIDRUG3', 'Penicillin G')",
    "INSERT INTO ChDrForm (DRUGFORMID, DOSAGE) VALUES ('DIFORM1', '10 mg tablet')",
    "INSERT INTO ChDrInst (DRUGINSTRUCTIONSID, DRUGINSTRUCTIONS) VALUES ('DIINST1', 'once "
    "daily'), ('DIINST2', 'twice daily with meals')",
    // The weight in pounds, shown through its unit's format script.
    "INSERT INTO CHREADDF (READDEFINITIONID, READNAME, ORDERID, UNITID) VALUES ('DIPULSE', "
    "'Pulse', 1, NULL), ('DIWEIGHT', 'Weight', 2, '6F7A1C2E0B2D4A61B1B3A3C4D5E6F701')",
};

// Messages 90 as an open window hears them, with whether the section was stored by then.
class TDropInRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Runs while the sender is still announcing the section, so the database is queried at the
    // very moment of the message and not after the call under test has returned.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        // Param1 carries the address of the message's record, so a message 90 with a zero there
        // has nothing to read and is skipped.
        if (Msg != EncounterMessages::SectionModified || !Param1)
            return;
        const auto *Modified = reinterpret_cast<const TEncounterModified *>(Param1);
        // One entry is the visit's id and the row count at that moment:
        // "D1000000000000000000000000000001 1" when the section could already be read, the same id
        // with 0 when it could not.
        Heard << QStringLiteral("%1 %2").arg(Modified->EncounterID, Stored(Modified->BridgeID));
    }
    // Must be set before the first message 90 arrives, because calling an empty std::function
    // throws. SetUp fills it right after creating the recorder.
    std::function<QString(const QString &)> Stored;
    QStringList Heard;
};

// Fixture for the drop-in cases: each test starts with the chart of patient 9 emptied and a fresh
// recorder listening. Helpers add a section through the worker and read back what it stored as
// plain text rows.
class DropInSections : public TChartsObjManSuite {
protected:
    static void SetUpTestSuite() {
        TChartsObjManSuite::SetUpTestSuite();
        // If the practice does not start, the assertion returns from here and the shared rows are
        // not inserted.
        ASSERT_TRUE(StartDemoPractice({}));
        for (const char *Sql : SuiteSql)
            Exec(QLatin1String(Sql));
    }
    void SetUp() override {
        TChartsObjManSuite::SetUp();
        UseAdminSession({});
        // The order of ResetSql matters: ChTmpVal and CHREADVL rows are found through their
        // parents' PATIENTID, so they have to go before the ChBridge and CHREADGP rows. The other
        // way round they would stay behind as orphans.
        for (const char *Sql : ResetSql)
            Exec(QLatin1String(Sql));
        Recorder = TfrmZOLTForm::Create<TDropInRecorder>(FOwner.get());
        // COUNT(*) gives a single row, so the join yields plain "0" or "1".
        Recorder->Stored = [](const QString &BridgeID) {
            return Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge WHERE BRIDGEID = '%1'")
                            .arg(BridgeID))
                .join(u',');
        };
    }
    // Fetches the interface that holds the free texts, which are kept apart from the ChTmpVal
    // rows. The text helpers and the note engine both get it from here.
    TInterfacePtr<IZOLTObjMan> ObjMan() const {
        TInterfacePtr<IZOLTObjMan> Intf;
        FGlobals->NeedLegacyObjManIntf(Intf);
        return Intf;
    }
    // A new section of the type in Dana's visit, in a transaction of its own.
    static QString Add(const char *Type) {
        // Passes true where the transaction test passes false, and no after-commit list, so the
        // worker commits and announces by itself. The result is the new section's BRIDGEID, by
        // which the tests look up its rows.
        return TTemplateBrokerDropInExecute::AddDropInTemplate(
            QStringLiteral("BROKER"), Visit, true, nullptr, 3, QStringLiteral("Label"),
            QStringLiteral("HPI"), QLatin1String(Type), QString(), Dana, TDateTime(VisitDay));
    }
    // The section's values as "order|type|text", in their order.
    static QStringList Lines(const QString &BridgeID) {
        // Sorting by ORDERID makes the expected lists independent of the order in which the worker
        // inserted the rows.
        return Rows(QStringLiteral("SELECT ORDERID, ITEMTYPE, GRAMMATICTEXT FROM ChTmpVal WHERE "
                                   "BRIDGEID = '%1' ORDER BY ORDERID")
                        .arg(BridgeID));
    }
    // A string literal picks this overload, which adds a new section on every call, while a
    // QString is taken as the id of an existing section and is just read. Calling Lines("PRO")
    // twice therefore writes two sections, each showing the chart as it is at that call.
    static QStringList Lines(const char *Type) { return Lines(Add(Type)); }
    // Gives an empty array when the object is not found, so a missing text and an empty one look
    // alike to the caller.
    QByteArray StoredText(const QString &ObjManID) {
        TMemoryStream Stream;
        int Type = 0;
        int Compression = 0;
        if (!ObjMan()->GetObject(ObjManID, &Stream, nullptr, Type, Compression))
            return QByteArray();
        return Stream.Bytes();
    }
    void StoreText(const QString &ObjManID, const QByteArray &Text) {
        TMemoryStream Stream;
        Stream.Write(Text.constData(), Text.size());
        // Writing leaves the stream at its end. It is rewound so that the text is read from its
        // first byte.
        Stream.SetPosition(0);
        ObjMan()->EditObject(ObjManID, &Stream, nullptr, TObjectManagerConstsDataType::PlainText,
                             TObjectManagerConstsCompression::Pkzip);
    }
    TDropInRecorder *Recorder = nullptr;
};

} // namespace

// An empty chart still gets its ChBridge row, carrying the order, label and class that were passed
// in, but no values. After that each kind of allergy row shows where its name comes from.
TEST_F(DropInSections, AllergiesFollowTheNKDALineNumberedOnAndNothingIsNoValues) {
    const QString Empty = Add("AGY");
    EXPECT_EQ(Lines(Empty), QStringList());
    EXPECT_EQ(Rows(QStringLiteral("SELECT OWNERID, PATIENTID, ORDERID, TEMPLATEBROKERTYPE, "
                                  "TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, BRIDGETYPE FROM "
                                  "ChBridge WHERE BRIDGEID = '%1'")
                       .arg(Empty)),
              QStringList{Visit + "|9|3|AGY|Label|HPI|"});
    Exec(QStringLiteral("INSERT INTO ChAlrgUp (ALLERGYUPDATEID, PATIENTID, NKDA) VALUES "
                        "('D1UP', 9, 'T')"));
    // By drug, by category, by name (a removed one is not current).
    Exec(QStringLiteral(
        "INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, ALLERGYREACTION, DRUGID, "
        "EXT_ALR_CATEGORY_ID, ALLERGYINACTIVE) VALUES ('D1A1', 9, 'Pen', 'Hives', 'DIDRUG3', 2, "
        "'F'), ('D1A2', 9, 'Sulfa', '', NULL, 2, 'F'), ('D1A3', 9, 'Pollen', 'Sneezing', NULL, "
        "NULL, 'F'), ('D1A4', 9, 'Latex', '', NULL, NULL, 'T')"));
    const QString Filled = Add("AGY");
    // The number shown is ORDERID plus one. The NKDA line takes order 0 without a number, so the
    // first allergy is order 1 and reads "2)". The drug's name wins over the category and the
    // stored name: 'Pen' has drug DIDRUG3 and category 2 and comes out as Penicillin G. 'Sulfa'
    // has no drug and takes the category's name, and its empty reaction leaves out the "Reaction"
    // part.
    EXPECT_EQ(Lines(Filled),
              (QStringList{"0|T|Patient has NKDA", "1|T|2) Penicillin G - Reaction: Hives",
                           "2|T|3) Sulfonamides", "3|T|4) Pollen - Reaction: Sneezing"}));
    // A text line's shape.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT DISTINCT PARENTID, TEMPLATEITEMID, ITEMVALUE, "
                            "NEWLINEBEFORE, NEWLINEAFTER, RENDERINPARENT, length(VALUEITEMID) "
                            "FROM ChTmpVal WHERE BRIDGEID = '%1'")
                 .arg(Filled)),
        QStringList{"-1||||T||32"});
}

TEST_F(DropInSections, ProblemsAndMedicationsOfOtherVisitsIncludeThoseOfNoVisit) {
    // The line for an empty list has order 1, while the first line of a filled list has order 0.
    EXPECT_EQ(Lines("PRO"), QStringList{"1|T|No current problems."});
    EXPECT_EQ(Lines("MED"), QStringList{"1|T|No current medications."});
    // D1P1 (no visit) and D1P3 (the earlier visit) are kept. Left out are D1P2 of this visit, D1P4
    // as inactive, D1P5 for its course 'A' and D1P6, whose diagnosis 1234567 has no DiagCode row.
    Exec(QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                        "PROBLEMINACTIVE, PROBLEMCOURSE) VALUES "
                        "('D1P1', 9, NULL, 9901, 'F', 'C'), ('D1P2', 9, '%1', 9902, 'F', 'C'), "
                        "('D1P3', 9, '%2', 9903, 'F', 'C'), ('D1P4', 9, '%2', 9902, 'T', 'C'), "
                        "('D1P5', 9, '%2', 9902, 'F', 'A'), ('D1P6', 9, '%2', 1234567, 'F', 'C')")
             .arg(Visit, EarlierVisit));
    // Numbers are given after the filtering, so the two kept problems read 1) and 2) without a
    // gap.
    EXPECT_EQ(Lines("PRO"), (QStringList{"0|T|1) J45.909 - Asthma, unspecified",
                                         "1|T|2) E11.9 - Type 2 diabetes mellitus"}));
    // Form and instructions; no form; no instructions; no drug row at all; not chronic; this
    // visit's.
    Exec(QStringLiteral(
             "INSERT INTO ChMed (MEDICATIONID, PATIENTID, ENCOUNTERID, MEDICATIONNAME, DRUGID, "
             "DRUGFORMID, DRUGINSTRUCTIONSID, CHRONICMEDICATION, MEDICATIONINACTIVE) VALUES "
             "('D1M1', 9, '%2', 'a', 'DIDRUG1', 'DIFORM1', 'DIINST1', 'T', 'F'), "
             "('D1M2', 9, NULL, 'b', 'DIDRUG2', 'NOFORM', 'DIINST2', 'T', 'F'), "
             "('D1M3', 9, '%2', 'c', 'DIDRUG3', 'DIFORM1', NULL, 'T', 'F'), "
             "('D1M4', 9, '%2', 'd', 'NODRUG', 'DIFORM1', 'DIINST1', 'T', 'F'), "
             "('D1M5', 9, '%2', 'e', 'DIDRUG1', NULL, NULL, 'F', 'F'), "
             "('D1M6', 9, '%1', 'f', 'DIDRUG1', NULL, NULL, 'T', 'F')")
             .arg(Visit, EarlierVisit));
    // Names come from CHDRUGS and not from MEDICATIONNAME, so D1M4 with its unknown drug gives no
    // line at all. An unknown form just drops the brackets, and missing instructions drop the
    // comma with them.
    EXPECT_EQ(Lines("MED"), (QStringList{"0|T|1) Lisinopril(10 mg tablet), once daily",
                                         "1|T|2) Metformin, twice daily with meals",
                                         "2|T|3) Penicillin G(10 mg tablet)"}));
}

TEST_F(DropInSections, VitalsAreTheLatestGroupOfTheVisitsDay) {
    EXPECT_EQ(Lines("VIT"), QStringList{"0|T|No vitals recorded"});
    // The evening before; two sets that day, the later one entered first; a lab set.
    Exec(QStringLiteral(
        "INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE, READGROUPTIME, "
        "READGROUPTYPE) VALUES ('D1G0', 9, 45399.9, 45399.9, 'V'), ('D1G2', 9, 45400.6, "
        "0.6, 'V'), ('D1G1', 9, 45400.3, 0.3, 'V'), ('D1G3', 9, 45400.8, 0.8, 'L')"));
    // The weight goes in before the pulse, so the expected "Pulse, Weight" order has to come from
    // ORDERID and not from the order of insertion.
    Exec(QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, READDEFINITIONID, "
                        "READVALUE, ORDERID) VALUES ('D1V0', 'D1G0', 'DIPULSE', '50', 1), "
                        "('D1V1', 'D1G1', 'DIPULSE', '88', 1), ('D1V3', 'D1G2', 'DIWEIGHT', "
                        "'150.50', 2), ('D1V2', 'D1G2', 'DIPULSE', '72', 1), ('D1V4', 'D1G3', "
                        "'DIPULSE', '1', 1)"));
    // D1G2 at 0.6 of the day (14:24) is chosen over D1G1 at 0.3 (07:12). The lab set at 0.8 is
    // later still but has type 'L', and D1G0 belongs to the day before. The unit's format turns
    // '150.50' into "150.5 lb".
    EXPECT_EQ(Lines("VIT"), QStringList{"0|T|Pulse: 72,  Weight: 150.5 lb"});
    // The latest set without readings gives no line.
    Exec(QStringLiteral("DELETE FROM CHREADVL WHERE READGROUPID = 'D1G2'"));
    // D1G2 itself is still there and still the latest, so the worker neither falls back to the
    // pulse of 88 in D1G1 nor writes "No vitals recorded".
    EXPECT_EQ(Lines("VIT"), QStringList());
}

TEST_F(DropInSections, TheHealthSummaryCopiesTheHistoryWithItsFreeTextPartedByBlankLines) {
    // The mother's rows go in first, yet the father's block is expected first, so the family order
    // does not follow the insertion.
    Exec(QStringLiteral("INSERT INTO FAMILYHEALTHHISTORY (FAMILYHEALTHHISTORYID, PATIENTID, "
                        "FAMILYMEMBER, DIAGNOSISCODEID) VALUES ('D1F1', 9, 'MOM', 9902), "
                        "('D1F2', 9, 'DAD', 9903), ('D1F3', 9, 'MOM', 9903)"));
    // A coded family history section (left out), a social history with two answers, a social
    // free text and another patient's.
    Exec(QStringLiteral(
        "INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, TEMPLATEBROKERID, "
        "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) VALUES "
        "('D1H0', '', 9, 'FH', 'HISTORIES', 'FHX', 'Coded', 'FH', 1), "
        "('D1H1', '', 9, 'SOH', 'S', 'USR', 'Tobacco', 'SOH', 1), "
        "('D1H2', '', 9, 'SOH', 'T', 'TXT', 'Diet', 'SOH', 2), "
        "('D1H3', '', 7, 'SOH', 'S', 'USR', 'Not Dana', 'SOH', 3)"));
    Exec(QStringLiteral(
        "INSERT INTO ChTmpVal (VALUEITEMID, BRIDGEID, TEMPLATEITEMID, PARENTID, ITEMTYPE, "
        "ITEMVALUE, ITEMMEMOVALUE, GRAMMATICTEXT, POSTEXT, NEGTEXT, ORDERID, NEWLINEBEFORE, "
        "NEWLINEAFTER, RENDERINPARENT) VALUES "
        "('D1V1', 'D1H1', 'S1', '-1', 'S', 'never', NULL, 'Has ~ smoked.', 'p', 'n', 1, 'F', 'T', "
        "'F'), ('D1V2', 'D1H1', 'S2', 'S1', 'M', '', 'Quit in 2010', '', '', '', 2, 'T', 'F', "
        "'T'), "
        "('D1V3', 'D1H0', 'F1', '-1', 'S', 'x', NULL, 'x', '', '', 1, 'F', 'F', 'F'), "
        "('D1V4', 'D1H3', 'S1', '-1', 'S', 'x', NULL, 'x', '', '', 1, 'F', 'F', 'F')"));
    // The line break and the accented letter make the later byte comparison show that the text
    // survives storing and copying unchanged.
    const QByteArray Diet = QStringLiteral("Vegetarian\nNo café au lait").toUtf8();
    // A TXT section has no ChTmpVal rows here. Its text is stored under the section's own
    // BRIDGEID.
    StoreText(QStringLiteral("D1H2"), Diet);

    const QString Summary = Add("CHS");
    // The family lines count from 0 with a gap at 3. Each copied section then gets its own block
    // of 100000: Tobacco's heading is at 100007 and its values with orders 1 and 2 land at 100009
    // and 100010. Diet follows in the 200000 block as blank row, heading and memo row. The blocks
    // keep sections apart however their own items are numbered.
    EXPECT_EQ(
        Lines(Summary),
        (QStringList{"0|T|Family History - Father:", "1|T|Type 2 diabetes mellitus", "2|B|",
                     "4|T|Family History - Mother:", "5|T|Essential hypertension",
                     "6|T|Type 2 diabetes mellitus", "100007|B|Tobacco", "100009|S|Has ~ smoked.",
                     "100010|M|", "200008|B|", "200009|B|Diet", "200010|M|"}));
    // The copies keep the source's columns; the heading, blank and memo rows have their shapes.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ORDERID, TEMPLATEITEMID, PARENTID, ITEMVALUE, "
                                  "ITEMMEMOVALUE, POSTEXT, NEGTEXT, NEWLINEBEFORE, NEWLINEAFTER, "
                                  "RENDERINPARENT FROM ChTmpVal WHERE BRIDGEID = '%1' AND ORDERID "
                                  "> 100000 ORDER BY ORDERID")
                       .arg(Summary)),
              (QStringList{"100007||-1|T||||T|T|F", "100009|S1|-1|never||p|n|F|T|F",
                           "100010|S2|S1||Quit in 2010|||T|F|T", "200008||-1|T||||F|T|F",
                           "200009||-1|T||||T|T|F", "200010||-1|||||F|F|F"}));
    // The free text is copied under the memo row's own key.
    const QStringList Memo = Rows(QStringLiteral("SELECT VALUEITEMID FROM ChTmpVal WHERE BRIDGEID "
                                                 "= '%1' AND ORDERID = 200010")
                                      .arg(Summary));
    // Stops the test unless there is exactly one memo row, since Memo[0] is read next.
    ASSERT_EQ(Memo.size(), 1);
    EXPECT_EQ(StoredText(Memo[0]), Diet);
    // Six family rows, three for Tobacco and three for Diet make 12. Equal counts mean that every
    // row has a key of its own and that no copy reused the key of its source.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(DISTINCT VALUEITEMID), COUNT(*) FROM ChTmpVal "
                                  "WHERE BRIDGEID = '%1'")
                       .arg(Summary)),
              QStringList{"12|12"});
}

TEST_F(DropInSections, InTheCallersTransactionNothingIsWrittenOrHeardBeforeItsCommit) {
    // With this list the worker does not send message 90 itself. It leaves the sending here as a
    // function for the caller to run once the commit is done.
    std::vector<std::function<void()>> AfterCommit;
    QString BridgeID;
    {
        TZOLTTransaction Transaction;
        BridgeID = TTemplateBrokerDropInExecute::AddDropInTemplate(
            QStringLiteral("BROKER"), Visit, false, nullptr, 1, QStringLiteral("Problems"),
            QStringLiteral("HPI"), QStringLiteral("PRO"), QString(), Dana, TDateTime(VisitDay),
            &AfterCommit);
        // The section's id is already known at this point, but a query finds no rows for it and no
        // window has been told.
        EXPECT_EQ(Lines(BridgeID), QStringList());
        EXPECT_EQ(Recorder->Heard, QStringList());
        Transaction.Commit();
    }
    EXPECT_EQ(Lines(BridgeID), QStringList{"1|T|No current problems."});
    ASSERT_EQ(AfterCommit.size(), 1u);
    // Run after the commit, so the recorder's query finds the section and the entry ends in 1. Run
    // earlier it would end in 0.
    AfterCommit.front()();
    EXPECT_EQ(Recorder->Heard, QStringList{Visit + " 1"});

    // Rolled back by the caller: nothing stays.
    Recorder->Heard.clear();
    // The worker adds to the list, so the function left from the first call is removed before the
    // second.
    AfterCommit.clear();
    {
        // This block ends without a Commit, so the transaction is rolled back when it goes out of
        // scope. The functions collected in AfterCommit are then not run.
        TZOLTTransaction Transaction;
        BridgeID = TTemplateBrokerDropInExecute::AddDropInTemplate(
            QStringLiteral("BROKER"), Visit, false, nullptr, 1, QStringLiteral("Problems"),
            QStringLiteral("HPI"), QStringLiteral("MED"), QString(), Dana, TDateTime(VisitDay),
            &AfterCommit);
    }
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge WHERE BRIDGEID = '%1'").arg(BridgeID)),
        QStringList{"0"});
    // In a transaction of its own the message follows the commit.
    Add("VIT");
    // The single entry belongs to the VIT section, so the rolled-back call was never announced.
    // Its 1 shows that the row could be read when the message came.
    EXPECT_EQ(Recorder->Heard, QStringList{Visit + " 1"});
}

// The summary is all or nothing: when one free text cannot be copied, the call throws and its
// transaction leaves no section behind.
TEST_F(DropInSections, AFreeTextThatCannotBeCopiedFailsTheSummaryAndNothingIsHeard) {
    // A free-text history whose text was never stored.
    Exec(QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, "
                        "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) "
                        "VALUES ('D1H9', '', 9, 'SUH', 'TXT', 'Surgeries', 'SUH', 1)"));
    // Taken after the insert of D1H9 and over the whole table, so any section left by the failing
    // call would change the count.
    const QStringList Before = Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge"));
    EXPECT_THROW(Add("CHS"), Exception);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge")), Before);
    EXPECT_EQ(Recorder->Heard, QStringList());
    // A type that is no drop-in writes nothing but is announced.
    const QString None = Add("USR");
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ChBridge")), Before);
    // The entry ends in 0 because no ChBridge row exists for the announced id, though the caller
    // still gets an id of 32 characters.
    EXPECT_EQ(Recorder->Heard, QStringList{Visit + " 0"});
    EXPECT_EQ(None.size(), 32);
}

// Follows the sections to the finished note: the worker writes them, then the engine reads the
// visit back and renders it into a text document.
TEST_F(DropInSections, TheVisitsNoteShowsTheDropInLinesAndTheCopiedFreeText) {
    Exec(QStringLiteral("INSERT INTO ChAlrgUp (ALLERGYUPDATEID, PATIENTID, NKDA) VALUES "
                        "('D1UP', 9, 'T')"));
    // With neither drug nor category the allergy shows its own name, and it is numbered 2) because
    // the NKDA line comes before it.
    Exec(QStringLiteral("INSERT INTO CHALRG (ALLERGYID, PATIENTID, ALLERGYNAME, ALLERGYREACTION, "
                        "ALLERGYINACTIVE) VALUES ('D1A1', 9, 'Latex', 'Rash', 'F')"));
    Exec(QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, "
                        "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, TEMPLATEBROKERCLASS, ORDERID) "
                        "VALUES ('D1H2', '', 9, 'SOH', 'TXT', 'Diet', 'SOH', 1)"));
    StoreText(QStringLiteral("D1H2"), QStringLiteral("Vegetarian since 2015").toUtf8());
    Add("AGY");
    Add("CHS");
    TfrmEncounterNoteEngine Engine(nullptr);
    // The copied text is held by the object manager and not in ChTmpVal, so the engine is given
    // access to it before the build.
    Engine.SetObjMan(ObjMan());
    QTextDocument Doc;
    TRVStyle Style;
    TRVDocumentBuilder View(Doc, Style);
    Engine.BuildEncounterNode(Visit, View, true, nullptr, nullptr, nullptr);
    const QString Note = Doc.toPlainText();
    // Checks that each line occurs somewhere in the note, not where, so a change of layout does
    // not fail the test. On failure the missing line and the whole note are printed.
    for (const char *Line :
         {"Patient has NKDA", "2) Latex - Reaction: Rash", "Diet", "Vegetarian since 2015"})
        EXPECT_TRUE(Note.contains(QLatin1String(Line))) << Line << "\n" << Note.toStdString();
}
