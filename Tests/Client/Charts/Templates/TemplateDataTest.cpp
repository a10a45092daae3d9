// The template lookups, the code tables and the template-broker exchange file against the local
// server with the demo practice: export, registering a file, the import's cases and names, its
// transactions, and the service that tells a system broker.
#include "ChartsSuite.h"

#include "uTemplateData.h"
#include "uTemplateInclude.h"
#include "uTemplateSvcClient.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"

#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The ID starts with the 7B prefix that SetUp spares, so this broker and its rows outlive every
// cleanup. A test that changes it has to put it back itself.
const QString Exam = QStringLiteral("7B000000000000000000000000000022");

// One broker of a hand-made file: its five texts, then the items as they are written.
QByteArray FileOf(const QString &Brokers, const char *Version = TTemplateXMLV1Tags::Version1GUID) {
    // Only the header goes through arg; the brokers are appended afterwards, so a percent sign in
    // their text is never taken for a placeholder. Passing another Version gives a file that still
    // registers but lists no broker.
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<KelvaroTemplates><VersionID>%1</VersionID>")
                .arg(QLatin1String(Version)) +
            Brokers + QStringLiteral("</KelvaroTemplates>"))
        .toUtf8();
}
// The texts are inserted as they are, without XML escaping, so callers pass names free of markup.
// Without Items the broker gets an empty TemplateBrokerItems element.
QString BrokerXml(const QString &ID, const QString &Name, const QString &Items = QString()) {
    // The three values are filled in by one arg call, which replaces in a single pass: a "%1"
    // inside Items would stay as it is.
    return QStringLiteral("<TemplateBroker><ID>%1</ID><Name>%2</Name><Label/><Type>USR</Type>"
                          "<Class>EXM</Class><TemplateBrokerItems>%3</TemplateBrokerItems>"
                          "</TemplateBroker>")
        .arg(ID, Name, Items);
}
// Grammatic is written raw, so the caller decides between a CDATA section and plain text. The
// import reads the two differently, which the test with the child before its parent relies on.
// HasChild is F even for an item that another one names as its parent.
QString ItemXml(const QString &ID, const QString &Parent, const QString &Name,
                const QString &Grammatic = QStringLiteral("<![CDATA[~]]>")) {
    return QStringLiteral("<Item><ID>%1</ID><ParentID>%2</ParentID><GroupID>0</GroupID>"
                          "<OrderID>0</OrderID><Name>%3</Name><Type>T</Type><NLBefore>F</NLBefore>"
                          "<NLAfter>F</NLAfter><PosText><![CDATA[]]></PosText><NegText/>"
                          "<GrammaticText>%4</GrammaticText><RenderInParent>F</RenderInParent>"
                          "<CriteriaSex>A</CriteriaSex><HasChild>F</HasChild><PickListItems/>"
                          "</Item>")
        .arg(ID, Parent, Name, Grammatic);
}

// Messages 88 as the open windows hear them, with the broker rows stored at that moment.
class TTdRecorder : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // The count is taken inside the message, not after the import, so it shows how far the storing
    // had got when the message was sent.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override {
        TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
        if (Msg == TemplateMessages::BrokerSaved && CountBrokers)
            Heard << QStringLiteral("88 %1").arg(CountBrokers());
    }
    // Set by the test once the form exists. While it is empty, messages pass without being
    // recorded.
    std::function<int()> CountBrokers;
    QStringList Heard;
};

// The demo practice is applied once for the whole suite and the tests share its tables, so SetUp
// clears what earlier tests left before each one.
class TemplateDataEndToEnd : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    // The deletes run from brokers to items to pick lists, because each later one finds its
    // orphans by what the one before removed. The trigger is dropped here and not at the end of
    // its test, so a test that stops early cannot make the next ones refuse items named Boom.
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Templates"});
        // What a test stored goes: the demo's brokers stay.
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS TdRefuseBoom"));
        Exec(QStringLiteral("DELETE FROM ChTmpBrk WHERE SYSTEMTEMPLATE = 'F' AND "
                            "TEMPLATEBROKERID NOT LIKE '7B00000000000000000000000000%'"));
        // Item IDs in the hand-made files start with T, so those items go even when their broker
        // is one that stays.
        Exec(QStringLiteral("DELETE FROM ChTmpItm WHERE TEMPLATEBROKERID NOT IN (SELECT "
                            "TEMPLATEBROKERID FROM ChTmpBrk) OR TEMPLATEITEMID LIKE 'T%'"));
        Exec(QStringLiteral("DELETE FROM ChTmpLst WHERE TemplateItemID NOT IN (SELECT "
                            "TEMPLATEITEMID FROM ChTmpItm)"));
    }

    // Runs a whole export with a data module of its own and returns the bytes written.
    static QByteArray Export(const QStringList &IDs) {
        TdatTemplateData Data;
        TMemoryStream Stream;
        Data.ExportTemplateBrokers(IDs, &Stream);
        // The export has to leave the stream rewound, ready to be read from the start. The check
        // also holds for an empty list, where nothing is written. EXPECT is used because ASSERT
        // cannot return from a function that has a result.
        EXPECT_EQ(Stream.Position(), 0);
        return Stream.Bytes();
    }
    // The TemplateBroker elements of an export, to put into a file of a test's own.
    static QString ExportedBrokers(const QStringList &IDs) {
        // Cuts from the first broker element up to the closing root tag, which drops the XML
        // header and the version. FileOf then supplies its own, and the result can stand beside
        // brokers made by BrokerXml.
        const QString Text = QString::fromUtf8(Export(IDs));
        const qsizetype Start = Text.indexOf(QLatin1String("<TemplateBroker>"));
        return Text.mid(Start, Text.lastIndexOf(QLatin1String("</KelvaroTemplates>")) - Start);
    }
    // The name counts as well as the bytes, since the extension decides whether the file is
    // accepted. The stream is gone when this returns, so what Data lists or imports later cannot
    // depend on it.
    static QString Register(TdatTemplateData &Data, const QByteArray &Bytes,
                            const QString &FileName = QStringLiteral("brokers.ktm")) {
        TMemoryStream Stream;
        Stream.WriteBytes(Bytes);
        return Data.RegisterImportTemplateBrokerFile(Stream, FileName);
    }
    // The results as "type message".
    static QStringList Import(const QByteArray &Bytes, const QStringList &IDs,
                              TTemplateImportExistsAction Action) {
        // A new data module for each call, so no registration carries over from one import to the
        // next.
        TdatTemplateData Data;
        Register(Data, Bytes);
        std::vector<TImportResult> Results;
        // If the import raises, the results gathered so far are lost with this call. A test that
        // needs them calls ImportTemplateBrokers itself.
        Data.ImportTemplateBrokers(&IDs, Action, &Results);
        QStringList Lines;
        for (const TImportResult &R : Results)
            Lines << QStringLiteral("%1 %2").arg(int(R.ResultType)).arg(R.ResultMessage);
        return Lines;
    }
    static QString Raised(const std::function<void()> &Call) {
        return LocalServerLogin::Raised(Call);
    }
    // What the file carries of the brokers, their items and pick lists.
    static QStringList Stored(const QString &Condition) {
        // Returns one line per row: brokers, then their items, then the pick list entries, each
        // group sorted by ID so that the order of storing does not matter. Condition is always
        // applied to ChTmpBrk and may name only its columns. Joining a NULL with || makes the
        // whole line NULL, hence the ifnull calls; as a result NULL and an empty text compare as
        // equal.
        return Rows(QStringLiteral("SELECT TEMPLATEBROKERID || '|' || TEMPLATEBROKERNAME || '|' || "
                                   "ifnull(TEMPLATEBROKERLABEL, '') || '|' || TEMPLATEBROKERTYPE "
                                   "|| '|' || TEMPLATEBROKERCLASS FROM ChTmpBrk WHERE %1 ORDER BY "
                                   "1")
                        .arg(Condition)) +
               Rows(QStringLiteral(
                        "SELECT TEMPLATEITEMID || '|' || PARENTID || '|' || TEMPLATEBROKERID || "
                        "'|' || TEMPLATEITEMNAME || '|' || TEMPLATEITEMTYPE || '|' || HASCHILD || "
                        "'|' || ORDERID || '|' || GROUPID || '|' || ifnull(GRAMMATICTEXT, '') || "
                        "'|' || RENDERINPARENT || NEWLINEBEFORE || NEWLINEAFTER || '|' || "
                        "ifnull(POSTEXT, '') || '|' || ifnull(NEGTEXT, '') || '|' || "
                        "ifnull(CRITERIASEX, '') FROM ChTmpItm WHERE TEMPLATEBROKERID IN (SELECT "
                        "TEMPLATEBROKERID FROM ChTmpBrk WHERE %1) ORDER BY 1")
                        .arg(Condition)) +
               Rows(QStringLiteral("SELECT l.TemplateItemListID || '|' || l.TemplateItemID || "
                                   "'|' || l.ListValue || '|' || l.OrderID FROM ChTmpLst l JOIN "
                                   "ChTmpItm i ON i.TEMPLATEITEMID = l.TemplateItemID WHERE "
                                   "i.TEMPLATEBROKERID IN (SELECT TEMPLATEBROKERID FROM ChTmpBrk "
                                   "WHERE %1) ORDER BY 1")
                        .arg(Condition));
    }
    // The name goes into the SQL unquoted, so it must not contain an apostrophe. It is a QString
    // and not a char pointer because some names have accents, which the Latin-1 conversion of the
    // other two would spoil.
    static void AddBroker(const char *ID, const QString &Name, const char *Inactive = "F") {
        Exec(QStringLiteral("INSERT INTO ChTmpBrk (TEMPLATEBROKERID, TEMPLATEBROKERNAME, "
                            "TEMPLATEBROKERTYPE, TEMPLATEBROKERCLASS, TEMPLATEBROKERINACTIVE) "
                            "VALUES ('%1', '%2', 'USR', 'EXM', '%3')")
                 .arg(QLatin1String(ID), Name, QLatin1String(Inactive)));
    }
};

} // namespace

TEST_F(TemplateDataEndToEnd, TheCodeTablesAndCaptions) {
    TStringList Codes;
    TStringList Captions;
    FillTemplateBrokerClassList(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), QStringLiteral("HPI,EXM,PLN,FH,SOH,SUH"));
    // The index counts from zero: entry 3 belongs to FH, the fourth code, so both lists must run
    // in the same order.
    EXPECT_EQ(Captions.Strings(3), QStringLiteral("History: Family"));
    // The same two lists are filled again while they still hold the six classes. Exactly eight
    // entries afterwards prove that filling replaces the content; appending would give fourteen.
    FillTemplateItemTypeList(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), QStringLiteral("G,T,B,P,D,I,L,M"));
    EXPECT_EQ(Captions.Count(), 8);
    // Only the first letter counts, in either case: "Bx" is read as B and "memo" as M. The two
    // caption functions know different codes: "s" is a template type but no item type, and "memo"
    // the reverse.
    const struct {
        const char *Code;
        const char *Item;
        const char *Template;
    } Cases[] = {{"b", "Yes/No", "Unknown"},
                 {"Bx", "Yes/No", "Unknown"},
                 {"p", "Negative/Positive For", "Unknown"},
                 {"", "Unknown", "Unknown"},
                 {"X", "Unknown", "Unknown"},
                 {"s", "Unknown", "S"},
                 {"Text", "Text", "T"},
                 {"memo", "Memo", "Unknown"}};
    for (const auto &C : Cases) {
        EXPECT_EQ(TemplateItemTypeCaption(QLatin1String(C.Code)), QLatin1String(C.Item)) << C.Code;
        EXPECT_EQ(TemplateTypeCaption(QLatin1String(C.Code)), QLatin1String(C.Template)) << C.Code;
    }
    EXPECT_TRUE(IsDropInBrokerType(QStringLiteral("AGY")));
    EXPECT_TRUE(IsDropInBrokerType(QStringLiteral("CHS")));
    // Unlike the captions above, this check is case-sensitive.
    EXPECT_FALSE(IsDropInBrokerType(QStringLiteral("agy")));
    EXPECT_FALSE(IsDropInBrokerType(QStringLiteral("USR")));
}

TEST_F(TemplateDataEndToEnd, EveryLookupAsksAgainAndTheClassListHasTheActiveBrokersByName) {
    TdatTemplateData Data;
    // Reads from the row the query stands on at the time of the call, so it can be used again
    // after each lookup.
    const auto Name = [&] {
        return Data.qryTemplateBroker->FieldByName(QStringLiteral("TEMPLATEBROKERNAME"))
            ->AsString();
    };
    ASSERT_TRUE(Data.LookupTemplateBroker(Exam));
    EXPECT_EQ(Name(), QStringLiteral("Physical Exam"));
    // The same key again reads the row again.
    Exec(QStringLiteral("UPDATE ChTmpBrk SET TEMPLATEBROKERNAME = 'Exam, Physical' WHERE "
                        "TEMPLATEBROKERID = '%1'")
             .arg(Exam));
    // The row was changed behind the module's back. A lookup that skipped the query because the
    // key was unchanged would still answer "Physical Exam".
    ASSERT_TRUE(Data.LookupTemplateBroker(Exam));
    EXPECT_EQ(Name(), QStringLiteral("Exam, Physical"));
    // Puts the demo's name back, since SetUp does not restore changed rows and later tests expect
    // this name.
    Exec(QStringLiteral("UPDATE ChTmpBrk SET TEMPLATEBROKERNAME = 'Physical Exam' WHERE "
                        "TEMPLATEBROKERID = '%1'")
             .arg(Exam));
    EXPECT_FALSE(Data.LookupTemplateBroker(QStringLiteral("NONE")));
    // A lookup that finds nothing closes its query, so no row of the lookup before can be read by
    // mistake.
    EXPECT_FALSE(Data.qryTemplateBroker->Active());

    ASSERT_TRUE(Data.LookupTemplateBrokerByClass(QStringLiteral("EXM")));
    // The list by class does not select this column, so code that needs it has to ask elsewhere.
    EXPECT_EQ(Data.qryTemplateBrokerByClass->FindField(QStringLiteral("SYSTEMTEMPLATE")), nullptr);
    QStringList Names;
    // The lookup leaves the query on its first row, so the loop reads before it moves on.
    for (; !Data.qryTemplateBrokerByClass->Eof(); Data.qryTemplateBrokerByClass->Next())
        Names << Data.qryTemplateBrokerByClass->FieldByName(QStringLiteral("TEMPLATEBROKERNAME"))
                     ->AsString();
    // "Physical Exam (2019)" is inactive.
    EXPECT_EQ(Names, (QStringList{"Abdomen Exam", "Exam", "Examination", "Notes", "Physical Exam",
                                  "Vitals"}));

    ASSERT_TRUE(Data.LookupTemplateItem(QStringLiteral("7C000000000000000000000000002204")));
    EXPECT_EQ(Data.qryTemplateItem->FieldByName(QStringLiteral("GROUPID"))->AsInteger(), 1);
    // The column exists in ChTmpItm, but this lookup does not fetch it.
    EXPECT_EQ(Data.qryTemplateItem->FindField(QStringLiteral("CRITERIASEX")), nullptr);
    ASSERT_TRUE(
        Data.LookupTemplateValuesByBridge(QStringLiteral("B2000000000000000000000000000001")));
    QStringList Orders;
    for (; !Data.qryTemplateValuesByBridge->Eof(); Data.qryTemplateValuesByBridge->Next())
        Orders
            << Data.qryTemplateValuesByBridge->FieldByName(QStringLiteral("ORDERID"))->AsString();
    EXPECT_EQ(Orders, (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(TemplateDataEndToEnd, TheServerTellsTheSystemBrokers) {
    EXPECT_TRUE(TTemplateSvcClient::TemplateBrokerIsSystemBroker(QStringLiteral("VITALS")));
    EXPECT_TRUE(TTemplateSvcClient::TemplateBrokerIsSystemBroker(QStringLiteral("2")));
    EXPECT_FALSE(TTemplateSvcClient::TemplateBrokerIsSystemBroker(Exam));
    // An ID that is not stored gets the answer false and no error, so false alone does not prove
    // that the broker exists.
    EXPECT_FALSE(TTemplateSvcClient::TemplateBrokerIsSystemBroker(QStringLiteral("NONE")));
}

TEST_F(TemplateDataEndToEnd, ThreeBrokersExportAsValidXMLAndImportBackAsTheSameRows) {
    // Accented captions and texts, a "]]>" in a grammatic text, items without values.
    AddBroker("E1000000000000000000000000000001", QStringLiteral("Évaluation générale"));
    AddBroker("E1000000000000000000000000000002", QStringLiteral("Plain"));
    // The values are picked for what is hard to carry through XML: markup characters and "]]>"
    // inside a text, a text that is nothing but "]]>", a NULL, empty texts, accents, and a child
    // under its parent. No pick lists are added for these items.
    Exec(QStringLiteral(
        "INSERT INTO ChTmpItm (TEMPLATEITEMID, PARENTID, TEMPLATEBROKERID, TEMPLATEITEMNAME, "
        "TEMPLATEITEMTYPE, HASCHILD, ORDERID, GROUPID, GRAMMATICTEXT, RENDERINPARENT, "
        "NEWLINEBEFORE, NEWLINEAFTER, POSTEXT, NEGTEXT, CRITERIASEX) VALUES "
        "('E2000000000000000000000000000001', '-1', 'E1000000000000000000000000000001', 'Douleur "
        "à la tête', 'G', 'T', 0, 2, 'Le patient a ^ <fièvre> & ]]> encore', 'F', 'T', 'F', 'ça', "
        "'non', 'F'), "
        "('E2000000000000000000000000000002', 'E2000000000000000000000000000001', "
        "'E1000000000000000000000000000001', 'Nausée', 'L', 'F', 1, 2, ']]>', 'T', 'F', 'T', "
        "NULL, '', 'A'), "
        "('E2000000000000000000000000000003', '-1', 'E1000000000000000000000000000002', 'Size', "
        "'I', 'F', 300, 0, 'Size ~ cm', 'F', 'F', 'F', '', '', '')"));
    // The condition names only TEMPLATEBROKERID, a column that brokers and items both have, so the
    // same text also serves the deletes on both tables below.
    const QString Three = QStringLiteral("TEMPLATEBROKERID IN ('E1000000000000000000000000000001', "
                                         "'E1000000000000000000000000000002', '%1')")
                              .arg(Exam);
    const QStringList Before = Stored(Three);
    // Three brokers; ten items, of which three were inserted above and seven belong to the demo's
    // exam; and three pick list entries, all from the exam. The check makes sure the comparison at
    // the end is not one of empty lists.
    ASSERT_EQ(Before.size(), 3 + 10 + 3);

    // The first broker twice: written once.
    const QByteArray Bytes =
        Export({"E1000000000000000000000000000001", "E1000000000000000000000000000002", Exam,
                "E1000000000000000000000000000001"});
    EXPECT_TRUE(Bytes.startsWith("<?xml version=\"1.0\"?>\n<KelvaroTemplates>\n  <VersionID>"
                                 "60F5C7DE1BC846AB908645C5B31F9B7D</VersionID>\n"
                                 "  <TemplateBroker>\n    <ID>E1000000000000000000000000000001"
                                 "</ID>\n"))
        << Bytes.left(300).toStdString();
    // The closing bracket in the search text keeps the TemplateBrokerItems elements out of the
    // count.
    EXPECT_EQ(Bytes.count("<TemplateBroker>"), 3);
    // "]]>" would end a CDATA section, so it is split over two: the first carries "]]" and the
    // second ">". A reader joins them to the original text again.
    EXPECT_TRUE(Bytes.contains("<GrammaticText><![CDATA[]]]]><![CDATA[>]]></GrammaticText>"));
    EXPECT_TRUE(Bytes.contains(QStringLiteral("<Name>Douleur à la tête</Name>").toUtf8()));
    EXPECT_TRUE(Bytes.contains("<PickListItems/>"));
    QTemporaryDir Dir;
    QFile File(Dir.filePath(QStringLiteral("brokers.ktm")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    // Closed before xmllint starts, so that buffered bytes are on disk when the other process
    // reads the file.
    File.close();
    const QString Xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The tool is optional: where it is not installed, this check is passed over and the test goes
    // on.
    if (!Xmllint.isEmpty()) {
        QProcess Lint;
        Lint.start(Xmllint, {QStringLiteral("--noout"), File.fileName()});
        ASSERT_TRUE(Lint.waitForFinished(30000));
        EXPECT_EQ(Lint.exitCode(), 0) << Lint.readAllStandardError().toStdString();
    }

    // No broker, no element at all; a broker that is not stored, or no stream, is an error.
    EXPECT_TRUE(Export({}).isEmpty());
    EXPECT_EQ(Raised([] { Export({QStringLiteral("NONE")}); }),
              QStringLiteral("Exception: TdatTemplateData::WriteTemplateBrokerToXML: Template ID "
                             "NONE does not exist in the database!"));
    EXPECT_EQ(Raised([] {
                  TdatTemplateData Data;
                  Data.ExportTemplateBrokers({Exam}, nullptr);
              }),
              QStringLiteral("Exception: TdatTemplateData::ExportTemplates: DataStream not "
                             "defined!"));

    // Into empty tables: the same rows, announced once each is stored.
    Exec(QStringLiteral("DELETE FROM ChTmpLst WHERE TemplateItemID IN (SELECT TEMPLATEITEMID FROM "
                        "ChTmpItm WHERE %1)")
             .arg(Three));
    // The pick list entries are found through their items and therefore had to go first.
    Exec(QStringLiteral("DELETE FROM ChTmpItm WHERE %1").arg(Three));
    Exec(QStringLiteral("DELETE FROM ChTmpBrk WHERE %1").arg(Three));
    // The form has to be open before the import starts, or it would miss the first messages.
    auto *Recorder = TfrmZOLTForm::CreateMDI<TTdRecorder>(FOwner.get());
    Recorder->CountBrokers = [&] {
        return Rows(QStringLiteral("SELECT 1 FROM ChTmpBrk WHERE %1").arg(Three)).size();
    };
    // The IDs are given in another order than the brokers have in the file. Results and storing
    // follow the given list: Plain comes first although the file starts with the accented one.
    // Nothing is stored any more, so teaSkip has nothing to skip.
    EXPECT_EQ(Import(Bytes,
                     {"E1000000000000000000000000000002", "E1000000000000000000000000000001", Exam},
                     TTemplateImportExistsAction::teaSkip),
              (QStringList{"0 Template broker 'Plain' added.",
                           "0 Template broker 'Évaluation générale' added.",
                           "0 Template broker 'Physical Exam' added."}));
    EXPECT_EQ(Stored(Three), Before);
    // The count rises by one with each message, so a broker's row can be read when its message
    // arrives and the next broker is not stored yet. Three messages after the whole import would
    // each have counted 3.
    EXPECT_EQ(Recorder->Heard, (QStringList{"88 1", "88 2", "88 3"}));
}

TEST_F(TemplateDataEndToEnd, AnExistingBrokerIsOverwrittenCopiedOrSkippedAndASystemOneNever) {
    // Same name as the file's broker apart from case, but another ID: the import must see a
    // duplicate name, not an existing broker.
    AddBroker("E3000000000000000000000000000001", QStringLiteral("Knee Check"));
    const QString Knee = QStringLiteral("E3000000000000000000000000000002");
    const QByteArray File =
        FileOf(BrokerXml(Knee, QStringLiteral("knee check"),
                         ItemXml(QStringLiteral("T3000000000000000000000000000001"),
                                 QStringLiteral("-1"), QStringLiteral("Swelling"))) +
               ExportedBrokers({QStringLiteral("VITALS")}));
    const QString Renamed = QStringLiteral(
        "  The broker's name was found to be a duplicate, so it has been renamed to '%1' to avoid "
        "confusion.");
    // GLOB is case-sensitive in SQLite, so the "Knee Check" added above stays out of the result.
    // The comparison yields 1 for the row that holds the file's own ID and 0 for a copy.
    const auto KneeNames = [&] {
        return Rows(QStringLiteral("SELECT TEMPLATEBROKERNAME || ' ' || (TEMPLATEBROKERID = '%1') "
                                   "FROM ChTmpBrk WHERE TEMPLATEBROKERNAME GLOB 'knee check*' "
                                   "ORDER BY 1")
                        .arg(Knee));
    };
    const QString System = QStringLiteral(
        "2 Template broker 'Vitals' skipped.  The template broker already exists and is a system "
        "template, preventing it from modification.");
    // Taken before the first import and compared after the last, to show that no action touched a
    // system broker or its items.
    const QStringList SystemBefore = Stored(QStringLiteral("SYSTEMTEMPLATE = 'T'"));
    using A = TTemplateImportExistsAction;

    // New: its name is an active broker's in another case.
    EXPECT_EQ(Import(File, {Knee, QStringLiteral("VITALS")}, A::teaOverwrite),
              (QStringList{"1 Template broker 'knee check' added." + Renamed.arg("knee check #2"),
                           System}));
    // A copy: all new IDs, the next number.
    EXPECT_EQ(Import(File, {Knee, QStringLiteral("VITALS")}, A::teaCopy),
              (QStringList{"1 Template broker 'knee check' has had a copy created." +
                               Renamed.arg("knee check #3"),
                           System}));
    EXPECT_EQ(KneeNames(), (QStringList{"knee check #2 1", "knee check #3 0"}));
    // A copy that kept the item IDs of the file would clash with this row or add a second one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ChTmpItm WHERE TEMPLATEITEMID = "
                                  "'T3000000000000000000000000000001'")),
              QStringList{"1"});
    // Overwritten: stored again under its own name, which is no duplicate of itself.
    Exec(QStringLiteral("UPDATE ChTmpItm SET TEMPLATEITEMNAME = 'Changed' WHERE TEMPLATEITEMID = "
                        "'T3000000000000000000000000000001'"));
    // "knee check" still clashes with "Knee Check", so it is numbered again. Its own stored "#2"
    // must not count as taken: otherwise, with "#3" held by the copy, the result would be "#4".
    EXPECT_EQ(
        Import(File, {Knee, QStringLiteral("VITALS")}, A::teaOverwrite),
        (QStringList{"1 Template broker 'knee check' overwritten." + Renamed.arg("knee check #2"),
                     System}));
    EXPECT_EQ(KneeNames(), (QStringList{"knee check #2 1", "knee check #3 0"}));
    // The changed item has its name from the file again, so overwriting replaces the items as well
    // as the broker row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEITEMNAME FROM ChTmpItm WHERE TEMPLATEITEMID = "
                                  "'T3000000000000000000000000000001'")),
              QStringList{"Swelling"});
    // Skipped: nothing changes.
    EXPECT_EQ(Import(File, {Knee}, A::teaSkip),
              QStringList{"2 Template broker 'knee check' skipped."});
    EXPECT_EQ(KneeNames(), (QStringList{"knee check #2 1", "knee check #3 0"}));
    EXPECT_EQ(Stored(QStringLiteral("SYSTEMTEMPLATE = 'T'")), SystemBefore);
}

TEST_F(TemplateDataEndToEnd, DuplicateNamesAreNumberedShortenedAndInactiveBrokersDoNotCount) {
    const QString Long = QStringLiteral("Twenty-eight character name!");
    // Guards the arithmetic of the test: 28 characters and " #2" would make 31. The expected name
    // keeps the first 23, then adds "..." and " #2", 29 in all.
    ASSERT_EQ(Long.size(), 28);
    // Stored in capitals, so the clash is found only if case is ignored.
    AddBroker("E4000000000000000000000000000001", Long.toUpper());
    // The inactive flag is the point here: the name is taken in the table but still free for an
    // import.
    AddBroker("E4000000000000000000000000000002", QStringLiteral("Old Form"), "T");
    const QByteArray File = FileOf(
        BrokerXml(QStringLiteral("E4000000000000000000000000000003"), Long) +
        BrokerXml(QStringLiteral("E4000000000000000000000000000004"), QStringLiteral("Old Form")));
    const QStringList Results =
        Import(File, {"E4000000000000000000000000000003", "E4000000000000000000000000000004"},
               TTemplateImportExistsAction::teaSkip);
    // Stops here if a result is missing, because the next lines index the list directly.
    ASSERT_EQ(Results.size(), 2);
    EXPECT_TRUE(Results[0].endsWith("renamed to 'Twenty-eight character ... #2' to avoid "
                                    "confusion."))
        << qPrintable(Results[0]);
    EXPECT_EQ(Results[1], QStringLiteral("0 Template broker 'Old Form' added."));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERNAME FROM ChTmpBrk WHERE TEMPLATEBROKERID "
                                  "IN ('E4000000000000000000000000000003', "
                                  "'E4000000000000000000000000000004') ORDER BY 1")),
              (QStringList{"Old Form", "Twenty-eight character ... #2"}));
}

TEST_F(TemplateDataEndToEnd, ACopyKeepsTheTreeWhenAChildComesBeforeItsParent) {
    // The broker must already exist under the file's ID, or teaCopy would add it instead of
    // copying it.
    AddBroker("E5000000000000000000000000000001", QStringLiteral("Out Of Order"));
    // The child first; the parent's grammatic text is plain text, which is not read.
    const QByteArray File = FileOf(BrokerXml(
        QStringLiteral("E5000000000000000000000000000001"), QStringLiteral("Out Of Order"),
        ItemXml(QStringLiteral("T5000000000000000000000000000002"),
                QStringLiteral("T5000000000000000000000000000001"), QStringLiteral("Child")) +
            ItemXml(QStringLiteral("T5000000000000000000000000000001"), QStringLiteral("-1"),
                    QStringLiteral("Parent"), QStringLiteral("plain text"))));
    // Two copies of one file show that new IDs are made for each import. value(0) gives an empty
    // text if there is no result, so the check fails without a crash.
    for (int Copy = 0; Copy < 2; ++Copy)
        EXPECT_EQ(
            Import(File, {"E5000000000000000000000000000001"}, TTemplateImportExistsAction::teaCopy)
                .value(0)
                .left(2),
            QStringLiteral("1 "));
    // The "#" in the pattern leaves out the original, whose name has no number.
    const QStringList Copies = Rows(QStringLiteral(
        "SELECT TEMPLATEBROKERID FROM ChTmpBrk WHERE TEMPLATEBROKERNAME LIKE 'Out Of Order #%' "
        "ORDER BY TEMPLATEBROKERNAME"));
    ASSERT_EQ(Copies.size(), 2);
    QSet<QString> IDs;
    for (const QString &Broker : Copies) {
        IDs.insert(Broker);
        // Joins the child to its parent through PARENTID, with both required to be in the same
        // copy. A child still pointing to the file's parent ID would give no row. The final dot
        // marks the end: with an empty grammatic text the fourth part is just ".", whereas a
        // stored "plain text" would make it "plain".
        const QStringList Items = Rows(
            QStringLiteral("SELECT c.TEMPLATEITEMID || ' ' || p.TEMPLATEITEMID || ' ' || "
                           "p.PARENTID || ' ' || ifnull(p.GRAMMATICTEXT, '') || '.' FROM ChTmpItm "
                           "c JOIN ChTmpItm p ON p.TEMPLATEITEMID = c.PARENTID WHERE "
                           "c.TEMPLATEBROKERID = '%1' AND c.TEMPLATEITEMNAME = 'Child' AND "
                           "p.TEMPLATEBROKERID = '%1'")
                .arg(Broker));
        ASSERT_EQ(Items.size(), 1) << qPrintable(Broker);
        const QStringList Parts = Items[0].split(u' ');
        EXPECT_EQ(Parts.value(2), QStringLiteral("-1"));
        EXPECT_EQ(Parts.value(3), QStringLiteral("."));
        IDs.insert(Parts.value(0));
        IDs.insert(Parts.value(1));
    }
    // All new, none of the file's.
    EXPECT_EQ(IDs.size(), 6);
    // New IDs are random: compare with the file's whole IDs, never with a prefix.
    for (const char *FileID :
         {"E5000000000000000000000000000001", "T5000000000000000000000000000001",
          "T5000000000000000000000000000002"})
        EXPECT_FALSE(IDs.contains(QLatin1String(FileID))) << FileID;
}

TEST_F(TemplateDataEndToEnd, WhatIsNoTemplateFileIsRefusedAndLeavesNoFileRegistered) {
    const QByteArray Good = FileOf(
        BrokerXml(QStringLiteral("E6000000000000000000000000000001"), QStringLiteral("Good")));
    // Message is only a part of the expected text. The first two cases use the good content, so
    // their refusal rests on the file name alone. The gzip and zip bytes are given with their
    // length because they contain zero bytes, which would end a plain C string early.
    const struct {
        const char *What;
        const char *FileName;
        QByteArray Bytes;
        const char *Message;
    } Cases[] = {
        {"capitals", "BROKERS.KTM", Good,
         "TdatTemplateData::RegisterImportTemplateBrokerFile: Import file of an unknown file "
         "type!  Extension = '.KTM'"},
        {"no extension", "brokers", Good, "Extension = ''"},
        {"a wrong root", "a.ktm", "<?xml version=\"1.0\"?><Templates/>",
         "GetTemplateBrokerXMLRootNode: too many instances of 'KelvaroTemplates' node in "
         "referenced xml object, or xml object was not properly setup!"},
        {"two roots", "a.ktm", "<KelvaroTemplates/>\n<KelvaroTemplates/>", "(line 2, column"},
        {"malformed text", "a.ktmz", "<KelvaroTemplates>\n<VersionID>1</Version>",
         "The file is not a template broker file:"},
        {"an entity", "a.ktm",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE KelvaroTemplates [<!ENTITY x \"y\">]>\n"
         "<KelvaroTemplates>&x;</KelvaroTemplates>",
         "a document type declaration is not accepted (line 2, column"},
        {"an undeclared entity", "a.ktm", "<KelvaroTemplates>&x;</KelvaroTemplates>", "(line 1"},
        {"gzip", "a.ktmz", QByteArray("\x1f\x8b\x08\x00\x00\x00", 6), "gzip-compressed"},
        {"zip", "a.ktmz", QByteArray("PK\x03\x04\x14\x00", 6), "zip-compressed"},
    };
    for (const auto &C : Cases) {
        TdatTemplateData Data;
        // A good file is registered first, so the checks below show that a refused one also drops
        // the registration it was meant to replace.
        const QString ID = Register(Data, Good);
        ASSERT_NE(Data.ImportFile(), nullptr);
        const QString Answer = Raised([&] { Register(Data, C.Bytes, QLatin1String(C.FileName)); });
        EXPECT_TRUE(Answer.contains(QLatin1String(C.Message)))
            << C.What << ": " << qPrintable(Answer);
        EXPECT_EQ(Data.ImportFile(), nullptr) << C.What;
        // Starts with a made-up entry, so an empty list afterwards means that the call cleared it,
        // even though the ID is no longer registered.
        std::vector<TTemplateBrokerItem> List{{QStringLiteral("x"), QStringLiteral("y")}};
        Data.RetrieveImportTemplateBrokerList(ID, &List);
        EXPECT_TRUE(List.empty()) << C.What;
    }
    // A file of another version registers and offers nothing.
    TdatTemplateData Data;
    // The version is not checked on registering: no error is raised, and only the empty list tells
    // that the file cannot be used.
    const QString Other =
        Register(Data, FileOf(BrokerXml(QStringLiteral("E6"), QStringLiteral("Later")), "2"));
    std::vector<TTemplateBrokerItem> List;
    Data.RetrieveImportTemplateBrokerList(Other, &List);
    EXPECT_TRUE(List.empty());
    // With a byte-order mark the good one lists its broker; only its own ID unregisters it.
    const QString ID = Register(Data, "\xEF\xBB\xBF" + Good);
    Data.RetrieveImportTemplateBrokerList(ID, &List);
    ASSERT_EQ(List.size(), 1u);
    EXPECT_EQ(List[0].TemplateBrokerName, QStringLiteral("Good"));
    EXPECT_EQ(ID.size(), 32);
    // Registering the good file replaced the other one, whose ID no longer matches. The call
    // answers false and leaves the current file in place.
    EXPECT_FALSE(Data.UnregisterImportTemplateBrokerFile(Other));
    EXPECT_TRUE(Data.UnregisterImportTemplateBrokerFile(ID));
    EXPECT_EQ(Data.ImportFile(), nullptr);
    // With no file registered the answer is true for an ID that does not match either, so true
    // means "nothing is registered now" and not "this one was removed".
    EXPECT_TRUE(Data.UnregisterImportTemplateBrokerFile(Other));
}

TEST_F(TemplateDataEndToEnd, AFailingBrokerRollsBackAloneAndTheOnesBeforeItStay) {
    // The second item name is longer than its column: that broker fails, the others are stored.
    QByteArray File = FileOf(
        BrokerXml(QStringLiteral("E7000000000000000000000000000001"), QStringLiteral("First"),
                  ItemXml(QStringLiteral("T7000000000000000000000000000001"), QStringLiteral("-1"),
                          QStringLiteral("Fine"))) +
        BrokerXml(QStringLiteral("E7000000000000000000000000000002"), QStringLiteral("Second"),
                  ItemXml(QStringLiteral("T7000000000000000000000000000002"), QStringLiteral("-1"),
                          QString(60, u'w'))) +
        BrokerXml(QStringLiteral("E7000000000000000000000000000003"), QStringLiteral("Third"),
                  ItemXml(QStringLiteral("T7000000000000000000000000000003"), QStringLiteral("-1"),
                          QStringLiteral("Boom"))));
    // All three IDs are new to the tables, so teaSkip adds them, and the failure in the middle is
    // the only reason for one to be absent.
    const QStringList IDs{"E7000000000000000000000000000001", "E7000000000000000000000000000002",
                          "E7000000000000000000000000000003"};
    const QStringList Results = Import(File, IDs, TTemplateImportExistsAction::teaSkip);
    ASSERT_EQ(Results.size(), 3);
    // A name that is too long is reported as a result of type 2 and the import goes on. The
    // message quotes the item by its first 50 characters only, but gives the full length of 60.
    EXPECT_EQ(Results[1],
              QStringLiteral("2 Template broker 'Second' not imported.  The item '%1': its Name of "
                             "60 characters is longer than the 50 it may have.")
                  .arg(QString(50, u'w')));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERNAME FROM ChTmpBrk WHERE TEMPLATEBROKERID "
                                  "LIKE 'E7%' ORDER BY 1")),
              (QStringList{"First", "Third"}));
    // The broker's row and its item must both be absent; an item left behind would belong to no
    // broker.
    EXPECT_TRUE(Rows(QStringLiteral("SELECT 1 FROM ChTmpItm WHERE TEMPLATEITEMID = "
                                    "'T7000000000000000000000000000002'"))
                    .isEmpty());

    // The server refuses the third broker's item: its broker is rolled back, also an
    // overwrite's removal, and the import ends there; the first stays as it was written.
    Exec(QStringLiteral("UPDATE ChTmpBrk SET TEMPLATEBROKERLABEL = 'kept' WHERE TEMPLATEBROKERID "
                        "= 'E7000000000000000000000000000003'"));
    // An error from the server, unlike the length check above, is raised out of the import. The
    // trigger is made only now because the first import had to store the item Boom.
    Exec(QStringLiteral("CREATE TRIGGER TdRefuseBoom BEFORE INSERT ON ChTmpItm WHEN "
                        "NEW.TEMPLATEITEMNAME = 'Boom' BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    // With its rows gone the first broker is added anew, so finding it later proves that this
    // import stored it.
    for (const char *Table : {"ChTmpBrk", "ChTmpItm"})
        Exec(QStringLiteral("DELETE FROM %1 WHERE TEMPLATEBROKERID = "
                            "'E7000000000000000000000000000001'")
                 .arg(QLatin1String(Table)));
    TdatTemplateData Data;
    Register(Data, File);
    std::vector<TImportResult> Partial;
    // The failing broker stands in the middle and "Second" last. If the import went on after the
    // error, there would be another result for "Second".
    const QStringList Again{"E7000000000000000000000000000001", "E7000000000000000000000000000003",
                            "E7000000000000000000000000000002"};
    EXPECT_TRUE(Raised([&] {
                    Data.ImportTemplateBrokers(&Again, TTemplateImportExistsAction::teaOverwrite,
                                               &Partial);
                }).contains(QLatin1String("boom")));
    // Neither the failing broker nor the one after it leaves a result, so the caller learns of the
    // failure from the exception alone.
    ASSERT_EQ(Partial.size(), 1u);
    EXPECT_EQ(Partial[0].ResultType, TImportResultType::irtSuccess);
    // The label "kept" is in the table but not in the file, so seeing it again shows that the old
    // row came back with the rollback. "First" ends in a space because its label is empty.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TEMPLATEBROKERNAME || ' ' || ifnull(TEMPLATEBROKERLABEL, "
                                  "'') FROM ChTmpBrk WHERE TEMPLATEBROKERID LIKE 'E7%' ORDER BY "
                                  "1")),
              (QStringList{"First ", "Third kept"}));
}
