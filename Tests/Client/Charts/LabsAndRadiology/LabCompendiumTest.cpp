// The lab compendium file read into a lab's tests, without a window: the header's columns, the
// records' values, and what each run of an order code decides against the lab's tests.
#include "Lab.Include.Shared.h"
#include "LabTest.Compendium.Order.CSV.h"

#include "TempFolderTest.h"

#include "uZOLTInterfacedObjects.h"

#include "KVSvrCharts_Intf.h"

#include "DB/MemDataSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What the reader and the load report, each line named by what it is, in order.
class TCompendiumRecorder final : public TZOLTInterfacedObjectNoRef,
                                  public ILabTestCompendiumOrderCallback,
                                  public TLabTestCompendiumLoadResults {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, ILabTestCompendiumOrderCallback)

public:
    void LoadError(const QString &Message) override {
        Lines << QStringLiteral("error: ") + Message;
    }
    void LoadMessage(const QString &Message) override {
        Lines << QStringLiteral("message: ") + Message;
    }
    void AddAlreadyExists(const QString &Line) override {
        Lines << QStringLiteral("already existed: ") + Line;
    }
    void AddMatched(const QString &Line) override { Lines << QStringLiteral("matched: ") + Line; }
    void AddAdded(const QString &Line) override { Lines << QStringLiteral("added: ") + Line; }
    void AddSkipped(const QString &Message) override {
        Lines << QStringLiteral("skipped: ") + Message;
    }
    QStringList Lines;
};

// A lab's test as the table holds it: key, results identifier, order identifier.
struct TTestRow {
    const char *Key;
    const char *Results;
    const char *Order;
};

class LabCompendium : public TTempFolderTest {
protected:
    void SetUp() override {
        for (TMemDataSet *Table : {&Tests, &AddTests})
            for (const char *Name : {"LABTOTESTID", "LABID", "LABTESTID", "LABIDENTIFIER",
                                     "LABORDERIDENTIFIER", "LABTESTNAME", "LABTESTINACTIVE"})
                Table->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 100);
        Tests.CreateDataSet();
        AddTests.CreateDataSet();
    }
    void Offer(const std::vector<TTestRow> &Rows) {
        for (const TTestRow &Row : Rows)
            Tests.AppendRecord({Variant(QLatin1String(Row.Key)), Variant(QStringLiteral("LAB")),
                                Variant(QLatin1String(Row.Key) + QStringLiteral("-TEST")),
                                Variant(QLatin1String(Row.Results)),
                                Variant(QLatin1String(Row.Order)), Variant(QStringLiteral("x")),
                                Variant()});
    }
    // The file loaded into the lab; what was reported, "raised" when the reader refused it.
    QStringList Load(const QByteArray &Bytes) {
        Recorder.Lines.clear();
        const QString File = Write(QStringLiteral("compendium.csv"), Bytes);
        try {
            TLabTestCompendiumOrderCSV Reader(&Recorder);
            Reader.LoadFromFile(File);
            LoadLabTestCompendium(Reader,
                                  {Tests, AddTests, QStringLiteral("LAB"),
                                   [this] { return QStringLiteral("NEW%1").arg(++FKeys); }},
                                  Recorder);
        } catch (const ELabTestCompendiumOrderCSVException &) {
            Recorder.Lines << QStringLiteral("raised");
        }
        return Recorder.Lines;
    }
    // The lab's tests as "results/order name".
    QStringList Offered() {
        QStringList Rows;
        for (Tests.First(); !Tests.Eof(); Tests.Next())
            Rows << Tests.FieldByName(QStringLiteral("LABIDENTIFIER"))->AsString() + u'/' +
                        Tests.FieldByName(QStringLiteral("LABORDERIDENTIFIER"))->AsString() + u' ' +
                        Tests.FieldByName(QStringLiteral("LABTESTNAME"))->AsString();
        return Rows;
    }

    TMemDataSet Tests;
    TMemDataSet AddTests;
    TCompendiumRecorder Recorder;
    int FKeys = 0;
};

const QString CodeFound = QStringLiteral("message: Order Code Column Header Found: ");
const QString NameFound = QStringLiteral("message: Order Name Column Header Found: ");

struct TFileCase {
    const char *Name;
    QByteArray File;
    std::vector<TTestRow> Offered;
    QStringList Reported;
};

} // namespace

TEST_F(LabCompendium, EachFileIsReadAsItsHeaderAndRecordsSay) {
    const QString Found = CodeFound + QStringLiteral("Order Code");
    const QString NamesFound = NameFound + QStringLiteral("Order Name");
    const TFileCase Cases[] = {
        {"the usual captions",
         "Order Code,Order Name\r\n1001,CBC\r\n",
         {},
         {Found, NamesFound, "added: 1001 - CBC"}},
        {"other captions, spaced and in any case, shown as written",
         "Lab, Order Choice ID , ORDERNAME \n1002,1003,Iron\n",
         {},
         {CodeFound + " Order Choice ID ", NameFound + " ORDERNAME ", "added: 1003 - Iron"}},
        {"no code column",
         "Test Code,Order Name\n1,A\n",
         {},
         {"error: Could not find \"Order Code\" column", "raised"}},
        {"a code column but no name column",
         "Order Code,Description\n1,A\n",
         {},
         {"error: Could not find \"Order Name\" column", "raised"}},
        {"no lines", "", {}, {"error: There are no records", "raised"}},
        {"quoted names with commas and doubled quotes",
         "Order Code,Order Name\n\"2001\",\"Lipid panel, fasting\"\n2002,\"Vitamin \"\"D\"\" "
         "25-OH\"\n",
         {},
         {Found, NamesFound, "added: 2001 - Lipid panel, fasting",
          "added: 2002 - Vitamin \"D\" 25-OH"}},
        {"a run of one code is one decision",
         "Order Code,Order Name,Component\n3001,Basic panel,Sodium\n3001,Basic panel,"
         "Potassium\n3001,Basic panel,Chloride\n",
         {},
         {Found, NamesFound, "added: 3001 - Basic panel"}},
        {"records with an empty code are skipped",
         "Order Code,Order Name\n,Section heading\n4001,Ferritin\n,Another heading\n",
         {},
         {Found, NamesFound, "added: 4001 - Ferritin"}},
        {"a short line and an empty one are reported and the load goes on",
         "Order Code,Order Name\n5001\n\n5002,Ferritin\n",
         {},
         {Found, NamesFound,
          "skipped: Line 2 has 1 values where the order code and name need 2; it was skipped.",
          "skipped: Line 3 is empty; it was skipped.", "added: 5002 - Ferritin"}},
        {"UTF-8 after a byte-order mark",
         "\xEF\xBB\xBFOrder Code,Order Name\n6001,Caf\xC3\xA9ine\n",
         {},
         {Found, NamesFound, QStringLiteral("added: 6001 - Caf\u00E9ine")}},
        {"Windows-1252 without a mark",
         "Order Code,Order Name\n6002,Caf\xE9ine\n",
         {},
         {Found, NamesFound, QStringLiteral("added: 6002 - Caf\u00E9ine")}},
        {"codes are compared exactly: leading zeros and letter case count",
         "Order Code,Order Name\n100,Hundred\n0100,Zero hundred\nabc,Lower\n",
         {{"T1", "0100", ""}, {"T2", "", "ABC"}},
         {Found, NamesFound, "added: 100 - Hundred", "matched: 0100 - Zero hundred",
          "added: abc - Lower"}},
        {"a results identifier matches only a test without an order identifier",
         "Order Code,Order Name\n7001,Lead\n",
         {{"T1", "7001", "X1"}, {"T2", "7001", ""}},
         {Found, NamesFound, "matched: 7001 - Lead"}},
        {"the first test in table order decides",
         "Order Code,Order Name\n9001,TSH\n",
         {{"T1", "9001", ""}, {"T2", "", "9001"}},
         {Found, NamesFound, "matched: 9001 - TSH"}},
        {"a code seen again after another is decided again",
         "Order Code,Order Name\n8001,A1c\n8002,TSH\n8001,A1c\n",
         {},
         {Found, NamesFound, "added: 8001 - A1c", "added: 8002 - TSH",
          "already existed: 8001 - A1c"}},
    };
    for (const TFileCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Tests.EmptyDataSet();
        AddTests.EmptyDataSet();
        Offer(Case.Offered);
        EXPECT_EQ(Load(Case.File), Case.Reported);
    }
}

TEST_F(LabCompendium, TheDecisionsChangeTheLabsTestsAndASecondLoadAddsNothing) {
    Offer({{"T1", "CBC", "005009"}, {"T2", "LIPID", ""}, {"T3", "", ""}});
    const QByteArray File = "Order Code,Order Name\n005009,CBC\nLIPID,Lipid panel\n"
                            "322000,Comp. metabolic\n";
    EXPECT_EQ(Load(File).mid(2),
              (QStringList{"already existed: 005009 - CBC", "matched: LIPID - Lipid panel",
                           "added: 322000 - Comp. metabolic"}));
    // The matched test takes the code; the new test is offered under it as both identifiers.
    EXPECT_EQ(Offered(), (QStringList{"CBC/005009 x", "LIPID/LIPID x", "/ x",
                                      "322000/322000 Comp. metabolic"}));
    Tests.Last();
    EXPECT_EQ(Tests.FieldByName(QStringLiteral("LABID"))->AsString(), QStringLiteral("LAB"));
    const QString NewTest = Tests.FieldByName(QStringLiteral("LABTESTID"))->AsString();
    ASSERT_EQ(AddTests.RecordCount(), 1);
    AddTests.First();
    EXPECT_EQ(AddTests.FieldByName(QStringLiteral("LABTESTID"))->AsString(), NewTest);
    EXPECT_EQ(AddTests.FieldByName(QStringLiteral("LABTESTNAME"))->AsString(),
              QStringLiteral("Comp. metabolic"));
    EXPECT_EQ(AddTests.FieldByName(QStringLiteral("LABTESTINACTIVE"))->AsString(),
              QStringLiteral("F"));
    EXPECT_NE(NewTest, Tests.FieldByName(QStringLiteral("LABTOTESTID"))->AsString())
        << "the test and its place in the lab have keys of their own";

    EXPECT_EQ(Load(File).mid(2),
              (QStringList{"already existed: 005009 - CBC", "already existed: LIPID - Lipid panel",
                           "already existed: 322000 - Comp. metabolic"}));
    EXPECT_EQ(AddTests.RecordCount(), 1);
    EXPECT_EQ(Tests.RecordCount(), 4);
}

TEST(LabConstants, UnknownCodesReadUnknownAndFillingIsRepeatable) {
    TLabConsts &Consts = *LabConsts();
    EXPECT_EQ(LabConsts(), &Consts) << "one instance";
    EXPECT_EQ(Consts.PatientRace.GetItemName(QStringLiteral("7")), QStringLiteral("Unknown"));
    EXPECT_EQ(Consts.BloodLeadType.GetItemByID(QStringLiteral("X")), nullptr);
    EXPECT_EQ(Consts.Abnormal.GetItemName(QStringLiteral(">")), QStringLiteral("Critical High"));
    TStringList Codes, Captions;
    Codes.Add(QStringLiteral("left over"));
    for (int Round = 0; Round < 2; ++Round)
        Consts.PatientRace.FillList(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), QStringLiteral("3,4,2,5,1,9")) << "listed, not sorted by code";
    EXPECT_EQ(Captions.Strings(0), QStringLiteral("American Indian"));
    Consts.HispanicHeritage.FillListNamesOnly(Captions);
    EXPECT_EQ(Captions.CommaText(), QStringLiteral("No,Yes,Unknown"));
    // The two question lists agree with the contract's and the set-up's enumerations.
    TLabOrderConstsShared Order;
    TLabTestAOEConsts SetUp;
    EXPECT_EQ(Order.AOEQuestionDataType->GetItemID(TLabOrderAOEQuestionDataType::dtNumber),
              QStringLiteral("N"));
    EXPECT_EQ(SetUp.DataTypes->GetItemTypedDef(QStringLiteral("P"), TLabTestAOEDataTypes::adtDate),
              TLabTestAOEDataTypes::adtPickList);
    EXPECT_EQ(SetUp.DataTypes->GetItemTypedDef(QStringLiteral("?"), TLabTestAOEDataTypes::adtDate),
              TLabTestAOEDataTypes::adtDate);
    EXPECT_EQ(Order.EDIDataTypeID(), QStringLiteral("LABORDER"));
}
