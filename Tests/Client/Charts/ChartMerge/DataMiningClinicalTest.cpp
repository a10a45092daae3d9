// The clinical data-mining criteria against KVLocalServer: the patients and the result column
// each finds, the run restriction within an AND group, and the dialogs' checks.
#include "ChartsSuite.h"
#include "DataMiningTestSupport.h"
#include "ExceptionText.h"

#include "uDataMiningClinical.h"

#include "uDataMiningCriteriaType.h"
#include "uDataMiningEngine.h"
#include "uDataMiningInclude.h"
#include "uDataMiningResultsData.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "UI/Forms.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace C = DataMiningClinical;

// Runs the clinical data-mining criteria against the demo practice plus a few fixture rows, and
// checks which patients are found, under which column caption, and what the criteria dialogs
// accept. NewCriteria builds a criterion from its settings text, Mine puts one or more of them
// under an AND node and lets the real engine search, and Edit opens the dialog that belongs to a
// criterion. The two small classes for node and tree stand in for the document the engine normally
// reads. Today is fixed at 31 August 2023, so results that depend on months do not change with the
// calendar.
constexpr char LongName[] = "Hemoglobin A1c measured by the reference laboratory, long name";

// The deletes come before the inserts and the two definitions use OR IGNORE, so the list can run
// again on a database that already has the rows. Subtracting 2415018.5 turns a Julian day into the
// day number these columns hold: 2023-02-28 is 2460003.5 and gives 44985. READVALUENUM holds the
// reading times 10000, so 5 is stored as 50000 and 12 as 120000; the reading "pending" has NULL
// there and must not match a numeric comparison. Patient 5 has the drug twice, once inactive from
// February and once active from May.
const char *const DcFixtureSql[] = {
    "INSERT OR IGNORE INTO CHDRUGS (DRUGID, TRADENAME) VALUES ('DM000000000000000000000000000001', "
    "'Metformin Mining')",
    "DELETE FROM ChMed WHERE MEDICATIONID LIKE 'DM%'",
    // 31 August 2023 less six months is 28 February.
    "INSERT INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, DRUGID, STARTDATE, "
    "MEDICATIONINACTIVE) VALUES "
    "('DM01', 1, 'x', 'DM000000000000000000000000000001', julianday('2023-02-28') - 2415018.5, "
    "'F'), "
    "('DM02', 2, 'x', 'DM000000000000000000000000000001', julianday('2023-03-01') - 2415018.5, "
    "'F'), "
    "('DM03', 5, 'x', 'DM000000000000000000000000000001', julianday('2023-02-28') - 2415018.5, "
    "'T'), "
    "('DM04', 5, 'x', 'DM000000000000000000000000000001', julianday('2023-05-01') - 2415018.5, "
    "'F')",
    "INSERT OR IGNORE INTO CHREADDF (READDEFINITIONID, READNAME, READDATATYPE, "
    "READDEFINITIONTYPE) VALUES ('DL000000000000000000000000000001', "
    "'Hemoglobin A1c measured by the reference laboratory, long name', 'N', 'L')",
    "DELETE FROM CHREADVL WHERE READVALUEID LIKE 'DV%'",
    "DELETE FROM CHREADGP WHERE READGROUPID LIKE 'DG%'",
    "INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE, READGROUPTYPE) VALUES "
    "('DG1', 1, 45000, 'L'), ('DG2', 2, 45000, 'L'), ('DG5', 5, 45000, 'L'), ('DG9', 9, 45000, "
    "'L')",
    "INSERT INTO CHREADVL (READVALUEID, READGROUPID, READDEFINITIONID, READVALUE, READVALUENUM) "
    "VALUES ('DV1', 'DG1', 'DL000000000000000000000000000001', '5', 50000), "
    "('DV2', 'DG2', 'DL000000000000000000000000000001', '12', 120000), "
    "('DV5', 'DG5', 'DL000000000000000000000000000001', '2', 20000), "
    "('DV9', 'DG9', 'DL000000000000000000000000000001', 'pending', NULL)",
};

// Counts the calls to Cancel, so a test can tell that a dialog gave up a new criterion.
class TCountingCriteria : public TDataMiningCriteria {
public:
    void Cancel() override { ++Cancels; }
    int Cancels = 0;
};

// A node with a criterion is a criteria node, one without is a branch. The criterion is shared
// with the test, which goes on reading it, while child nodes belong to their parent and are handed
// out as plain pointers.
class TDcNode : public IDataMiningCriteriaNode {
public:
    TDcNode(QString Idx, std::shared_ptr<TDataMiningCriteria> Criteria)
        : FIdx(std::move(Idx))
        , FCriteria(std::move(Criteria)) {}
    TDataMiningCriteriaNodeKind Kind() const override {
        return FCriteria ? TDataMiningCriteriaNodeKind::cnkCriteria
                         : TDataMiningCriteriaNodeKind::cnkBranch;
    }
    QString UniqueIdx() const override { return QStringLiteral("0"); }
    QString PlugInItemIdx() const override { return FIdx; }
    QString DisplayText() const override { return FCriteria ? FCriteria->DisplayText() : FIdx; }
    QString CriteriaText() const override {
        return FCriteria ? FCriteria->Criteria()->Text() : QString();
    }
    int ChildCount() const override { return int(Children.size()); }
    // at() throws for an index outside 0 to ChildCount() - 1.
    IDataMiningCriteriaNode *Child(int Index) const override { return Children.at(Index).get(); }
    TDataMiningCriteria *CriteriaObject() const override { return FCriteria.get(); }
    std::vector<std::unique_ptr<TDcNode>> Children;

private:
    QString FIdx;
    std::shared_ptr<TDataMiningCriteria> FCriteria;
};

// An AND root with its criteria in order.
class TDcTree : public TReadOnlyCriteriaTree {
public:
    // FTop is a mere holder; the root that the engine sees is its first child, the AND node. It
    // has to be added here because Root() takes front(), which is undefined on an empty list.
    TDcTree()
        : FTop(QString(), nullptr) {
        FTop.Children.push_back(std::make_unique<TDcNode>(QStringLiteral("AND"), nullptr));
    }
    // std::move is just a cast at this point and the pointer is emptied later, inside make_unique,
    // so the index can still be read through Criteria in the same call. The criterion's PlugInItem
    // must be set beforehand.
    void Add(std::shared_ptr<TDataMiningCriteria> Criteria) {
        Root()->Children.push_back(
            std::make_unique<TDcNode>(Criteria->PlugInItem->Index, std::move(Criteria)));
    }
    TDcNode *Root() const { return FTop.Children.front().get(); }
    IDataMiningCriteriaNode *RootNode() const override { return Root(); }

private:
    TDcNode FTop;
};

// Picks the declaration by its item ID. An unknown ID gives an empty factory, and both callers
// invoke the result at once, so the IDs used in the tests have to come from C::Types().
TZOLTPlugInFactoryProc FactoryOf(const QString &ItemID) {
    for (const TDataMiningCriteriaDecl &Decl : C::Types())
        if (QLatin1String(Decl.ItemID) == ItemID)
            return DataMiningCriteriaFactory(Decl);
    return {};
}

class DataMiningClinical : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
        // The rows go in once for the whole suite and need the server that was started above. A
        // test that adds rows has to remove them again, as the one with DM07 does.
        for (const char *Sql : DcFixtureSql)
            Exec(QLatin1String(Sql));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Patients"});
        // Six months before 31 August would be 31 February, which becomes 28 February 2023. The
        // medication dates in the fixture lie on that day and the day after it.
        SetDataMiningToday([] { return QDate(2023, 8, 31); });
    }
    void TearDown() override {
        // The fixed date is set outside this object, so it has to be taken back or it would stay
        // in force after the test.
        SetDataMiningToday({});
        TChartsSuite::TearDown();
    }
    // Semicolons stand for line breaks, so "FILTERMONTHS=T;MONTHS=6" becomes two settings; a value
    // can therefore hold no semicolon itself. The criterion keeps a plain pointer to its plug-in
    // item, and FItems owns that item until the test object goes. Moving the unique_ptr into the
    // list does not change the item's address.
    std::shared_ptr<TCountingCriteria> NewCriteria(const char *ItemID, const QString &Lines) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->Index = QLatin1String(ItemID);
        auto Criteria = std::make_shared<TCountingCriteria>();
        Criteria->PlugInItem = Item.get();
        Criteria->Criteria()->SetText(QString(Lines).replace(u';', u'\n'));
        FItems.push_back(std::move(Item));
        return Criteria;
    }
    // The patients found, in ID order, each once; the result columns' captions.
    QString Mine(const std::vector<std::shared_ptr<TCountingCriteria>> &Criteria,
                 QStringList *Captions = nullptr) {
        TDcTree Tree;
        for (const auto &Each : Criteria)
            Tree.Add(Each);
        TdatDataMiningResultsData Data(nullptr, nullptr);
        // The engine asks for a plug-in by item, and the lambda creates it from the same
        // declarations that the product lists.
        TDataMiningEngine Engine(
            Data, [](const TZOLTPlugInItem &Item) { return FactoryOf(Item.Index)(); });
        TDataMiningResultList Results;
        Engine.StartMining(Tree, Results);
        std::vector<int> IDs;
        for (int I = 0; I < Results.Count(); ++I)
            IDs.push_back(Results.Items(I)->PatientID);
        // unique drops neighbouring duplicates only, so the IDs are sorted first: 5,1,5 becomes
        // 1,5,5 and then 1,5.
        std::sort(IDs.begin(), IDs.end());
        IDs.erase(std::unique(IDs.begin(), IDs.end()), IDs.end());
        QStringList Texts;
        for (int ID : IDs)
            Texts << QString::number(ID);
        if (Captions)
            for (const QString &Key : Results.ColumnDict()->Keys())
                *Captions << Results.ColumnDict()->Find(Key)->Caption;
        return Texts.join(u',');
    }
    // EditCriteria returns with the dialog still open, so the dialog is looked up among the forms
    // on the screen. The last visible one wins and null means none came up. An earlier dialog
    // should be closed before the next call, or it could be mistaken for the new one.
    TfrmDataMiningCriteria *Edit(TDataMiningCriteria &Criteria, bool New) {
        auto Instance = As<IDataMiningCriteriaPlugInIntf>(FactoryOf(Criteria.PlugInItem->Index)());
        Instance->EditCriteria(&Criteria, New);
        TfrmDataMiningCriteria *Found = nullptr;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Dialog = qobject_cast<TfrmDataMiningCriteria *>(Form.data());
                Dialog && Dialog->isVisible())
                Found = Dialog;
        return Found;
    }
    std::vector<std::unique_ptr<TZOLTPlugInItem>> FItems;
};

TEST_F(DataMiningClinical, EachCriterionFindsItsPatientsWithItsColumn) {
    const QString Drug = QStringLiteral("DRUGID=DM000000000000000000000000000001");
    const QString Lab = QStringLiteral("READDEFINITIONID=DL000000000000000000000000000001");
    // The demo practice's encounters, as the database has them.
    const auto Patients = [](const char *Where) {
        return Rows(QStringLiteral("SELECT group_concat(PatientID) FROM (SELECT DISTINCT "
                                   "PatientID FROM ChEncntr %1 ORDER BY PatientID)")
                        .arg(QLatin1String(Where)))
            .value(0);
    };
    const QString AllEncounters = Patients("");
    const QString November = Patients("WHERE ENCOUNTERDATE >= julianday('2023-11-01') - "
                                      "2415018.5 AND ENCOUNTERDATE <= julianday('2023-11-30') - "
                                      "2415018.5");
    // With no encounters in November, the range case below would pass by finding nobody.
    ASSERT_FALSE(November.isEmpty());
    const struct {
        const char *Name;
        const char *ItemID;
        QString Lines;
        // For six months the limit is 28 February. Patient 1 started on that day and is found;
        // patient 2 started on 1 March, and patient 5's second entry is from May, so both count as
        // having received the drug. For the lab, readings of 5 and 2 lie within 2 to 10, limits
        // included, and 12 does not, which gives patients 1 and 5 whichever way round the limits
        // are entered.
        QString Found;
        // A lab column is named after its reading, cut to 50 characters; LongName has 62. When no
        // reading matches, the column is still there but its caption is empty.
        QString Caption;
    } Cases[] = {
        {"every medication of the drug", C::MedicationsItemID, Drug, "1,2,5", "Medication"},
        {"not received in 6 months", C::MedicationsItemID,
         Drug + QStringLiteral(";FILTERMONTHS=T;MONTHS=6"), "1", "Medication"},
        {"months that are no number switch the filter off", C::MedicationsItemID,
         Drug + QStringLiteral(";FILTERMONTHS=T;MONTHS=six"), "1,2,5", "Medication"},
        {"between 10 and 2 as between 2 and 10", C::LabResultsItemID,
         Lab + QStringLiteral(";EQUAL=F;BETWEENLOWVALUE=10;BETWEENHIGHVALUE=2"), "1,5",
         QString::fromLatin1(LongName).left(50)},
        {"equal to 5 or less, none without a value", C::LabResultsItemID,
         Lab + QStringLiteral(";EQUAL=T;EQUALTOVALUE=5;LESSTHAN=T"), "1,5",
         QString::fromLatin1(LongName).left(50)},
        {"equal to 5", C::LabResultsItemID, Lab + QStringLiteral(";EQUAL=T;EQUALTOVALUE=5"), "1",
         QString::fromLatin1(LongName).left(50)},
        {"no reading: an empty caption", C::LabResultsItemID,
         Lab + QStringLiteral(";EQUAL=T;EQUALTOVALUE=99"), "", QString()},
        {"all encounter dates", C::EncounterDateItemID,
         QStringLiteral("ALL=T;STARTDATE=2099-01-01;ENDDATE=2099-01-02"), AllEncounters,
         "Most Recent Encounter"},
        {"an encounter range", C::EncounterDateItemID,
         QStringLiteral("ALL=F;STARTDATE=2023-11-01;ENDDATE=11/30/2023"), November,
         "Most Recent Encounter"},
        {"an encounter range before any", C::EncounterDateItemID,
         QStringLiteral("ALL=F;STARTDATE=2000-01-01;ENDDATE=2000-12-31"), "",
         "Most Recent Encounter"},
    };
    for (const auto &Case : Cases) {
        // Adds the case's name to a failure message, as the checks in the loop are the same for
        // all cases.
        SCOPED_TRACE(Case.Name);
        QStringList Captions;
        EXPECT_EQ(Mine({NewCriteria(Case.ItemID, Case.Lines)}, &Captions), Case.Found);
        EXPECT_EQ(Captions, QStringList{Case.Caption});
    }
    // Within an AND group the second criterion looks among the first one's patients only.
    const QString Asthma = Rows(QStringLiteral("SELECT DiagnosisCodeID FROM DiagCode WHERE "
                                               "DiagnosisCode = 'J45.20'"))
                               .value(0);
    const QString WithAsthma =
        Rows(QStringLiteral("SELECT group_concat(PATIENTID) FROM (SELECT DISTINCT PATIENTID FROM "
                            "ChProb WHERE DIAGNOSISCODEID = %1 ORDER BY PATIENTID)")
                 .arg(Asthma))
            .value(0);
    // Patient 7 must have the diagnosis already, because the AND check below gives this patient
    // the drug and expects the two criteria to meet there.
    ASSERT_TRUE(WithAsthma.split(u',').contains(QStringLiteral("7")));
    EXPECT_EQ(Mine({NewCriteria(C::ProblemsItemID, QStringLiteral("DIAGCODEID=") + Asthma)}),
              WithAsthma);
    // Now the drug alone would find 1, 2, 5 and 7, and of these the diagnosis leaves just 7.
    Exec(QStringLiteral("INSERT OR REPLACE INTO ChMed (MEDICATIONID, PATIENTID, MEDICATIONNAME, "
                        "DRUGID, STARTDATE, MEDICATIONINACTIVE) VALUES ('DM07', 7, 'x', "
                        "'DM000000000000000000000000000001', 45000, 'F')"));
    EXPECT_EQ(Mine({NewCriteria(C::MedicationsItemID, Drug),
                    NewCriteria(C::ProblemsItemID, QStringLiteral("DIAGCODEID=") + Asthma)}),
              QStringLiteral("7"));
    // Without this row the drug finds 1, 2 and 5 again, none of whom has the diagnosis, so the
    // group finds nobody although the diagnosis alone still has patients.
    Exec(QStringLiteral("DELETE FROM ChMed WHERE MEDICATIONID = 'DM07'"));
    EXPECT_EQ(Mine({NewCriteria(C::MedicationsItemID, Drug),
                    NewCriteria(C::ProblemsItemID, QStringLiteral("DIAGCODEID=") + Asthma)}),
              QString());
}

TEST_F(DataMiningClinical, TheDialogsWriteTheirSettingsAndRefuseWhatIsNoNumber) {
    // A lab value that is no decimal stays in the dialog with a word for it.
    auto Lab = NewCriteria(C::LabResultsItemID, QString());
    TfrmDataMiningCriteria *Dialog = Edit(*Lab, true);
    ASSERT_TRUE(Dialog);
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("Criteria: Lab Results"));
    for (const char *Edit : {"edtEqualTo", "edtBetweenLow", "edtBetweenHigh"})
        EXPECT_EQ(qobject_cast<QLineEdit *>(Dialog->Control(Edit))->text(), QStringLiteral("0"))
            << Edit;
    Dialog->ChoosePick("bedLabResult", QStringLiteral("DL000000000000000000000000000001"));
    // Only the chosen mode's boxes show.
    EXPECT_TRUE(Dialog->Control("edtEqualTo")->isVisible());
    EXPECT_FALSE(Dialog->Control("edtBetweenLow")->isVisible());
    qobject_cast<QAbstractButton *>(Dialog->Control("rdoBetween"))->click();
    EXPECT_FALSE(Dialog->Control("edtEqualTo")->isVisible());
    EXPECT_TRUE(Dialog->Control("edtBetweenHigh")->isVisible());
    // Back to the equal mode, so that the text typed next is in the box that OK checks.
    qobject_cast<QAbstractButton *>(Dialog->Control("rdoEqual"))->click();
    qobject_cast<QLineEdit *>(Dialog->Control("edtEqualTo"))->setText(QStringLiteral("five"));
    Dialog->bbnOk->Click();
    EXPECT_TRUE(Dialog->isVisible()) << "refused";
    // The refused dialog is still the same object, so the value is corrected in place and OK
    // pressed again.
    qobject_cast<QLineEdit *>(Dialog->Control("edtEqualTo"))->setText(QStringLiteral("5.5"));
    qobject_cast<QAbstractButton *>(Dialog->Control("chkGreaterThan"))->click();
    Dialog->bbnOk->Click();
    // The display text carries the full name of the reading, unlike the column caption with its 50
    // characters.
    EXPECT_EQ(Lab->DisplayText(), QStringLiteral("Lab Result: ") + QLatin1String(LongName) +
                                      QStringLiteral("; value = 5.5 or greater."));
    EXPECT_EQ(Lab->Criteria()->Values(QStringLiteral("EQUAL")), QStringLiteral("T"));
    EXPECT_EQ(Lab->Criteria()->Values(QStringLiteral("GREATERTHAN")), QStringLiteral("T"));

    // Months that are no whole number are refused; a whole number is written.
    auto Medication = NewCriteria(C::MedicationsItemID, QString());
    // The lab dialog was accepted and has gone from the screen, so Edit finds the medication
    // dialog.
    Dialog = Edit(*Medication, true);
    ASSERT_TRUE(Dialog);
    Dialog->ChoosePick("bedMedication", QStringLiteral("DM000000000000000000000000000001"));
    qobject_cast<QAbstractButton *>(Dialog->Control("chkFilterMonths"))->click();
    // 1.5 would pass as a decimal, as 5.5 did for the lab value, but months have to be whole.
    qobject_cast<QLineEdit *>(Dialog->Control("edtMonths"))->setText(QStringLiteral("1.5"));
    Dialog->bbnOk->Click();
    EXPECT_TRUE(Dialog->isVisible()) << "refused";
    qobject_cast<QLineEdit *>(Dialog->Control("edtMonths"))->setText(QStringLiteral("6"));
    Dialog->bbnOk->Click();
    EXPECT_EQ(Medication->DisplayText(),
              QStringLiteral("Medication: Metformin Mining, not received in the past 6 months."));

    // Cancel on a new criterion takes it away again.
    auto Allergy = NewCriteria(C::AllergiesItemID, QString());
    Dialog = Edit(*Allergy, true);
    ASSERT_TRUE(Dialog);
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("Criteria: Allergy"));
    Dialog->bbnCancel->Click();
    EXPECT_EQ(Allergy->Cancels, 1);

    // A document saved with the old short dates opens with the same dates.
    auto Dates = NewCriteria(C::EncounterDateItemID,
                             QStringLiteral("ALL=F;STARTDATE=01/15/2023;ENDDATE=2023-02-20"));
    // Opened as an existing criterion, with New false, so the dialog starts from the stored
    // settings. The two dates are written in different forms on purpose, and both have to be read.
    Dialog = Edit(*Dates, false);
    ASSERT_TRUE(Dialog);
    EXPECT_EQ(DateTimeToQDate(
                  qobject_cast<TKelDatePicker *>(Dialog->Control("dtpStart"))->SelectedDate()),
              QDate(2023, 1, 15));
    // OK without a change still rewrites the settings: 01/15/2023 is stored as 2023-01-15, while
    // the display text shows both dates as month/day/year.
    Dialog->bbnOk->Click();
    EXPECT_EQ(Dates->Criteria()->Values(QStringLiteral("STARTDATE")), QStringLiteral("2023-01-15"));
    EXPECT_EQ(Dates->DisplayText(),
              QStringLiteral("Encounter Date: Between 01/15/2023 and 02/20/2023"));
}

} // namespace
