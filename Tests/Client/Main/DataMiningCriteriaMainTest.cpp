// The program's data-mining criteria types against the demo practice of a running
// KVLocalServer: each dialog's data written by OK and read back by Open, the display text, and
// the patients the data-mining engine selects with them, alone and among an earlier criteria's
// patients.

#include "DataMiningTestSupport.h"
#include "InsuranceTestSuite.h"
#include "PatientDemoServer.h"

#include "uDataMiningCriteriaMain.h"
#include "uPlugIn.h"

#include "uDataMining.h"
#include "uDataMiningCriteriaType.h"
#include "uDataMiningCriteriaXML.h"
#include "uDataMiningEngine.h"
#include "uDataMiningInclude.h"
#include "uDataMiningResultsData.h"
#include "uDoctorManager.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"
#include "KelDatePicker.h"
#include "KeyTyping.h"

#include "UI/Forms.h"
#include "UI/TreeList.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Takes criteria along one path: NewCriteria makes one for an item ID, Edit opens its dialog, Set
// fills in the controls, OK writes "name=value" lines, and Mine puts the criteria into a tree,
// runs the engine and returns the patient IDs as text. A table of cases sends the ten types down
// that path, and single tests cover cancelling, missing input, pick boxes, old date forms and the
// window itself. The tests share practice data that is changed once per suite, so the expected ID
// lists depend on those rows and on the fixed "today". The constants are the item IDs by which
// DataMiningCriteriaMainFactory finds a type.
constexpr char Insurance[] = "410C982DD0324754B00F6295074EB78F";
constexpr char Provider[] = "D262F68D8F754E728F2FD1AC22A842EF";
constexpr char Created[] = "430C49098F8944CEAF43D0AB5E104CEB";
constexpr char PatientOrNot[] = "9FFA3A4AD2354C18AA958210C123EA62";
constexpr char Birthdate[] = "7D6129780A2B4A91810FD921D6D137BC";
constexpr char ChartNumber[] = "175DA2EBB3F54ABC860B6C4122879984";
constexpr char ReferralSource[] = "63D164464FC64C608083A6E529B651D8";
constexpr char PatientClass[] = "80FFFCE6B1174D0BB09C1C2A08429FBF";
constexpr char Sex[] = "2E8209DC45A240A4B05AE31F36A89F39";
constexpr char CommPref[] = "8F4DD9A2D31946EC914CD260F530F3DF";

// Counts the cancels the window would act on.
class TCountingCriteria : public TDataMiningCriteria {
public:
    // Does not call the base, so a cancel is only counted and the criteria stays as it was for the
    // checks that follow.
    void Cancel() override { ++Cancels; }
    int Cancels = 0;
};

// A criteria tree as the window keeps it: an AND root with its criteria in order.
class TDmcNode : public IDataMiningCriteriaNode {
public:
    // A null Criteria makes the node a branch, and Idx is then its operator, such as "AND". With a
    // criteria, Idx is the ID of its plug-in item.
    TDmcNode(QString Idx, std::shared_ptr<TDataMiningCriteria> Criteria)
        : FIdx(std::move(Idx))
        , FCriteria(std::move(Criteria)) {}
    TDataMiningCriteriaNodeKind Kind() const override {
        return FCriteria ? TDataMiningCriteriaNodeKind::cnkCriteria
                         : TDataMiningCriteriaNodeKind::cnkBranch;
    }
    // The same for every node, so nodes of this tree can't be told apart by it.
    QString UniqueIdx() const override { return QStringLiteral("0"); }
    QString PlugInItemIdx() const override { return FIdx; }
    QString DisplayText() const override { return FCriteria ? FCriteria->DisplayText() : FIdx; }
    QString CriteriaText() const override {
        return FCriteria ? FCriteria->Criteria()->Text() : QString();
    }
    int ChildCount() const override { return int(Children.size()); }
    // The node keeps ownership and the caller gets a plain pointer. An index out of range throws,
    // because at() checks it.
    IDataMiningCriteriaNode *Child(int Index) const override { return Children.at(Index).get(); }
    TDataMiningCriteria *CriteriaObject() const override { return FCriteria.get(); }

    // Each node owns its children, so the whole tree goes when the top node does.
    std::vector<std::unique_ptr<TDmcNode>> Children;

private:
    QString FIdx;
    // Shared with the test, so a criteria stays alive for as long as a tree refers to it.
    std::shared_ptr<TDataMiningCriteria> FCriteria;
};

// Two fixed levels with the criteria below them: a nameless top node holds the one AND branch, and
// RootNode answers that branch, not the top.
class TDmcTree : public TReadOnlyCriteriaTree {
public:
    TDmcTree()
        : FTop(QString(), nullptr) {
        // Added in the constructor because Root() takes front() of this list, which must not be
        // empty.
        FTop.Children.push_back(std::make_unique<TDmcNode>(QStringLiteral("AND"), nullptr));
    }
    void Add(std::shared_ptr<TDataMiningCriteria> Criteria) {
        // std::move only casts here. The pointer is taken inside make_unique, after PlugInItem has
        // been followed through it, so the item must be set before a criteria is added.
        Root()->Children.push_back(
            std::make_unique<TDmcNode>(Criteria->PlugInItem->Index, std::move(Criteria)));
    }
    TDmcNode *Root() const { return FTop.Children.front().get(); }
    IDataMiningCriteriaNode *RootNode() const override { return Root(); }

private:
    TDmcNode FTop;
};

// Holds what must outlive a single helper call: the plug-in items that criteria point to, and the
// results of the latest run.
class DataMiningCriteriaMain : public TInsuranceTestSuite {
protected:
    static void SetUpTestSuite() {
        TInsuranceTestSuite::SetUpTestSuite();
        // The practice has to be loaded before the statements below. An UPDATE that finds no row
        // is no error in SQL, so a wrong order would only show later as wrong patient lists.
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        // Classes, referral sources and communication preferences on a few demo patients; a
        // claim ID with a quote; four births around a 30th birthday on 15 June 2015.
        for (const char *Sql :
             {"UPDATE Patients SET PatientClassID = '1' WHERE PatientID IN (1, 2)",
              "UPDATE Patients SET PatientClassID = '2' WHERE PatientID = 5",
              "INSERT INTO PATREFSRC (PATIENTREFERRALSOURCEID, PATIENTREFERRALSOURCENAME) "
              "VALUES ('R1', 'Newspaper'), ('R2', 'Friend')",
              "UPDATE Patients SET PATIENTREFERRALSOURCEID = 'R1' WHERE PatientID IN (1, 7)",
              "UPDATE Patients SET PATIENTREFERRALSOURCEID = 'R2' WHERE PatientID = 9",
              "UPDATE Patients SET CONFIDENTIALCOMMPREF = 'P' WHERE PatientID IN (1, 5)",
              "UPDATE Patients SET CONFIDENTIALCOMMPREF = 'M' WHERE PatientID = 2",
              "UPDATE PatIns SET ClaimIDNumber = 'MCD''44556677' WHERE PatientInsuranceID = 8",
              "INSERT INTO Patients (PatientID, ChartNumber, FirstName, LastName, Sex, "
              "BirthDate, CreatedDate) VALUES "
              "(20, 'AGE020', 'Ann', 'Age', 'M', julianday('1984-06-15') - 2415018.5, 1), "
              "(21, 'AGE021', 'Ben', 'Age', 'M', julianday('1984-06-16') - 2415018.5, 1), "
              "(22, 'AGE022', 'Cy', 'Age', 'M', julianday('1985-06-15') - 2415018.5, 1), "
              "(23, 'AGE023', 'Di', 'Age', 'M', julianday('1985-06-16') - 2415018.5, 1)"})
            Exec(QLatin1String(Sql));
    }
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        // Ages are counted from this day, and the table's insurance cases name it for their
        // current policies. A fixed date keeps the expected lists from changing with the calendar.
        SetToday(QDate(2024, 6, 15));
    }
    void TearDown() override {
        // The date function is kept outside the fixture, so it is cleared here to keep a test's
        // date from reaching later tests.
        SetDataMiningToday({});
        TInsuranceTestSuite::TearDown();
    }
    static void SetToday(const QDate &Today) {
        // Today is captured by value because the function is called long after this one has
        // returned. A reference would dangle.
        SetDataMiningToday([Today] { return Today; });
    }

    // Without Lines the criteria is empty, as for a new one. With them it holds data as if read
    // from a saved set, so a test can mine it without opening a dialog.
    std::shared_ptr<TDataMiningCriteria> NewCriteria(const char *ItemID,
                                                     const QStringList &Lines = {}) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->Index = QLatin1String(ItemID);
        auto Criteria = std::make_shared<TCountingCriteria>();
        // A plain pointer, so the item must live longer than the criteria. Moving the unique_ptr
        // into FItems below leaves the item itself where it is, and the pointer stays valid.
        Criteria->PlugInItem = Item.get();
        Criteria->Criteria()->SetText(Lines.join(QLatin1Char('\n')));
        FItems.push_back(std::move(Item));
        return Criteria;
    }

    // The newest criteria dialog on screen.
    static TfrmDataMiningCriteria *ShownDialog() {
        // The loop runs through the whole list and keeps the last visible match, so with several
        // dialogs open the one latest in the list wins. Hidden dialogs still in the list are
        // passed over, and the answer is null when none is shown.
        TfrmDataMiningCriteria *Found = nullptr;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Dialog = qobject_cast<TfrmDataMiningCriteria *>(Form.data());
                Dialog && Dialog->isVisible())
                Found = Dialog;
        return Found;
    }

    // The dialog the type's EditCriteria opened.
    TfrmDataMiningCriteria *Edit(TDataMiningCriteria &Criteria, bool New) {
        // The factory answers a creator for the item ID, and the trailing () calls it to make the
        // instance.
        auto Instance = As<IDataMiningCriteriaPlugInIntf>(
            DataMiningCriteriaMainFactory(Criteria.PlugInItem->Index.toLatin1().constData())());
        EXPECT_TRUE(Instance);
        // Returns while the dialog is still open, so the dialog can be looked up on screen next
        // and worked by the test.
        Instance->EditCriteria(&Criteria, New);
        TfrmDataMiningCriteria *Found = ShownDialog();
        EXPECT_TRUE(Found);
        // ASSERT macros need a function that returns void, so a missing dialog is only recorded
        // here and null is returned. Callers therefore assert on the result before they use it.
        if (Found) {
            EXPECT_EQ(Found->ClassName(), QLatin1String(Found->Decl().DialogClass));
            EXPECT_TRUE(Found->InheritsFrom(TfrmZOLTChoice::StaticClassInfo()));
            EXPECT_EQ(Found->Caption(), Found->Decl().Caption);
        }
        return Found;
    }

    // "name=value": a tick ("1"), a text, a date, a pick's ID or a list's code.
    static void Set(TfrmDataMiningCriteria &Dialog, const QString &Setting) {
        // Splits at the first "=" only: "edtAge=30" gives "edtAge" and "30", and a value that
        // contains "=" itself stays whole.
        const QString Name = Setting.section(QLatin1Char('='), 0, 0);
        const QString Value = Setting.section(QLatin1Char('='), 1);
        QWidget *Control = Dialog.Control(Name.toLatin1().constData());
        // Ends only this function, not the test that called it, so a misspelt control name is
        // reported and the test then runs on without that setting.
        ASSERT_TRUE(Control) << Name.toStdString();
        // The order of these casts matters. A pick box is also a QLineEdit, so it has to be
        // recognised before the plain text case, or its ID would be entered as text instead of
        // being chosen. Check boxes and radio buttons are both handled here, and any value other
        // than "1" unticks them.
        if (auto *Box = qobject_cast<QAbstractButton *>(Control))
            Box->setChecked(Value == QLatin1String("1"));
        else if (auto *Picker = qobject_cast<TKelDatePicker *>(Control))
            Picker->SetSelectedDate(QDateToDateTime(QDate::fromString(Value, Qt::ISODate)));
        else if (qobject_cast<TZOLTButtonEdit *>(Control))
            Dialog.ChoosePick(Name.toLatin1().constData(), Value);
        else if (auto *List = qobject_cast<QComboBox *>(Control))
            List->setCurrentIndex(List->findData(Value));
        else if (auto *Text = qobject_cast<QLineEdit *>(Control))
            Text->setText(Value);
    }

    // The patients found, in ID order, each once.
    QString Mine(const std::vector<std::shared_ptr<TDataMiningCriteria>> &Criteria) {
        // The criteria enter the tree in the order given. That order counts, because a later
        // criteria is to search among the patients an earlier one found.
        TDmcTree Tree;
        for (const auto &C : Criteria)
            Tree.Add(C);
        TdatDataMiningResultsData Data(nullptr, nullptr);
        TDataMiningEngine Engine(Data, [](const TZOLTPlugInItem &Item) {
            return DataMiningCriteriaMainFactory(Item.Index.toLatin1().constData())();
        });
        // Kept in the fixture, so a test can look at the columns and matched values afterwards.
        // Each call replaces the results of the one before.
        FResults = std::make_unique<TDataMiningResultList>();
        Engine.StartMining(Tree, *FResults);
        std::vector<int> IDs;
        for (int I = 0; I < FResults->Count(); ++I)
            IDs.push_back(FResults->Items(I)->PatientID);
        // std::unique drops only equal neighbours, so the IDs must be sorted first: 7, 1, 7
        // becomes 1, 7, 7 and then "1,7". With nobody found the text is empty.
        std::sort(IDs.begin(), IDs.end());
        IDs.erase(std::unique(IDs.begin(), IDs.end()), IDs.end());
        QStringList Texts;
        for (int ID : IDs)
            Texts << QString::number(ID);
        return Texts.join(QLatin1Char(','));
    }

    static QString Lines(const TDataMiningCriteria &Criteria) {
        // Makes the comparison independent of the order in which a dialog writes its lines:
        // "ORDERID=0" followed by "INSURANCEID=3" reads "INSURANCEID=3;ORDERID=0". Lines are
        // trimmed before they are sorted, so stray white space can't affect the order.
        QStringList Sorted =
            Criteria.Criteria()->Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &Line : Sorted)
            Line = Line.trimmed();
        Sorted.sort();
        return Sorted.join(QLatin1Char(';'));
    }

    // Owns the items until the test object is destroyed, which is after the criteria local to a
    // test body are gone.
    std::vector<std::unique_ptr<TZOLTPlugInItem>> FItems;
    std::unique_ptr<TDataMiningResultList> FResults;
};

// One row of the table below. The fields are filled by position, so a row that sets only Today
// must still give empty texts for the two fields before it, as "AgeOrYounger" does.
struct TCriteriaCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char *Name;
    const char *ItemID;
    // The dialog's settings before OK, ";" between them.
    const char *Settings;
    // The criteria data written, sorted, ";" between the lines.
    const char *Data;
    // The text the criteria shows after OK, including names looked up from IDs, such as the
    // provider's name for "bedProvider=2".
    const char *Display;
    // Patient IDs in rising order with "," between them, the form Mine returns. An empty text
    // means that nobody may be found.
    const char *Found;
    // With a Sex criteria before it of this code: found among those patients only.
    const char *AmongSex = "";
    // Read only when AmongSex is set, so both are given or neither.
    const char *FoundAmong = "";
    // "yyyy-mm-dd", else 15 June 2024.
    const char *Today = "";
};

// Printed by name: the discovered test names must not carry addresses.
void PrintTo(const TCriteriaCase &Case, std::ostream *Out) {
    *Out << Case.Name;
}

// Adds the table's parameter to the fixture. As a suite of its own it also runs the inherited
// suite set-up for itself.
class DataMiningCriteriaCases : public DataMiningCriteriaMain,
                                public ::testing::WithParamInterface<TCriteriaCase> {};

} // namespace

TEST_P(DataMiningCriteriaCases, OkWritesTheDataOpenReadsItBackAndTheEngineMinesIt) {
    const TCriteriaCase &Case = GetParam();
    // Set before the dialog opens, so that dialog and engine work with the same day.
    if (*Case.Today)
        SetToday(QDate::fromString(QLatin1String(Case.Today), Qt::ISODate));
    auto Criteria = NewCriteria(Case.ItemID);
    TfrmDataMiningCriteria *Dialog = Edit(*Criteria, true);
    ASSERT_TRUE(Dialog);
    for (const QString &Setting :
         QString::fromUtf8(Case.Settings).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        Set(*Dialog, Setting);
    // OK may delete the dialog. The QPointer turns null in that case, so the check below never
    // touches a dialog that is gone.
    const QPointer<TfrmDataMiningCriteria> Open(Dialog);
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    // A dialog still open with a balloon has refused the input. Failing with the balloon's own
    // text tells more than the mismatch in the data that would follow.
    if (Open && Open->isVisible() && Open->bhmZOLT->Count() > 0)
        FAIL() << Open->bhmZOLT->Balloons(0)->PrimaryMessage().toStdString();
    EXPECT_EQ(Lines(*Criteria), QString::fromUtf8(Case.Data));
    EXPECT_EQ(Criteria->DisplayText(), QString::fromUtf8(Case.Display));

    // Open shows what OK wrote: OK again writes the same.
    const QString Written = Criteria->Criteria()->Text();
    // No control is set this time, so whatever OK writes must come from what the dialog read out
    // of the data. A value that Open failed to show would be lost here.
    TfrmDataMiningCriteria *Again = Edit(*Criteria, false);
    ASSERT_TRUE(Again);
    QTest::mouseClick(Again->bbnOk, Qt::LeftButton);
    EXPECT_EQ(Lines(*Criteria), QString::fromUtf8(Case.Data));
    EXPECT_EQ(Criteria->DisplayText(), QString::fromUtf8(Case.Display));

    EXPECT_EQ(Mine({Criteria}), QLatin1String(Case.Found));
    if (*Case.AmongSex) {
        // The Sex criteria comes first, so the tested one has to stay within its patients.
        // "InsuranceCompanyAnyPolicy" finds 1,2,3,4,7,8 alone, but among the female patients only
        // 2,3,7.
        auto First = NewCriteria(Sex, {QStringLiteral("SexValue=") + QLatin1String(Case.AmongSex)});
        EXPECT_EQ(Mine({First, Criteria}), QLatin1String(Case.FoundAmong));
    }
}

// Settings are applied from left to right, as a person would fill in the dialog. In the data -1
// stands for a ticked option and 0 for one that is not. The age cases share the births around the
// limit on 15 June 2015: patient 20 has turned 31 that day, 21 and 22 are 30, and 23 is still 29.
// So 20 appears only under "or older" and 23 only under "or younger", while 21 and 22 appear in
// all three.
INSTANTIATE_TEST_SUITE_P(
    TenTypes, DataMiningCriteriaCases,
    ::testing::Values(
        // Insurance on 15 June 2024: current policies of company 3 are Marco's (covering his
        // family, second for Elena) and Linda's (covering Noah).
        TCriteriaCase{"InsuranceCompanyAnyPolicy", Insurance, "chkInsurance=1;bedInsurance=3",
                      "INSURANCEID=3;ORDERID=0",
                      "Anyone matching specific insurance company: 'Prairie Mutual Health' on Any "
                      "policy",
                      "1,2,3,4,7,8", "F", "2,3,7"},
        TCriteriaCase{"InsuranceCompanyPrimary", Insurance,
                      "chkInsurance=1;bedInsurance=3;cbxPolicy=1", "INSURANCEID=3;ORDERID=1",
                      "Anyone matching specific insurance company: 'Prairie Mutual Health' on "
                      "Primary policy",
                      "1,3,4,7,8"},
        // Inverted with only a company: a current policy of another company.
        TCriteriaCase{"InsuranceInvertedCompanyOnly", Insurance,
                      "chkMode=1;chkInsurance=1;bedInsurance=3",
                      "INSURANCEID=3;MODE=ISNOT;ORDERID=0",
                      "Anyone NOT matching specific insurance company: 'Prairie Mutual Health' on "
                      "Any policy",
                      "1,2,3,4,5,6,12,31,32", "F", "2,3,6,31"},
        // Inverted with a company and a group text: the company still has to match.
        TCriteriaCase{"InsuranceInvertedCompanyAndGroup", Insurance,
                      "chkMode=1;chkInsurance=1;bedInsurance=3;chkGroupNum=1;edtGroupNum=edu",
                      "GROUPNUM=edu;INSURANCEID=3;MODE=ISNOT;ORDERID=0",
                      "Anyone NOT matching specific insurance company and Group Number on Any "
                      "policy",
                      "1,2,3,4"},
        TCriteriaCase{"InsuranceGroupOnSecondaryPolicies", Insurance,
                      "cbxPolicy=2;chkGroupNum=1;edtGroupNum=lhp",
                      "GROUPNUM=lhp;INSURANCEID=-1;ORDERID=2",
                      "Anyone matching specific Group Number: 'lhp' on Secondary policy", "1,3,4"},
        // A quote is searched literally, not as SQL.
        TCriteriaCase{"InsuranceClaimWithAQuote", Insurance, "chkClaimIDNum=1;edtClaimIDNum=d'44",
                      "CLAIMIDNUM=d'44;INSURANCEID=-1;ORDERID=0",
                      "Anyone matching specific Claim ID Number: 'd'44' on Any policy", "12"},
        TCriteriaCase{"InsuranceClaimWildcards", Insurance,
                      "chkClaimIDNum=1;edtClaimIDNum=pmh5%1_1;chkGroupNum=1;edtGroupNum=E_U",
                      "CLAIMIDNUM=pmh5%1_1;GROUPNUM=E_U;INSURANCEID=-1;ORDERID=0",
                      "Anyone matching specific Claim ID Number and Group Number on Any policy",
                      "7,8"},
        TCriteriaCase{"DefaultProvider", Provider, "bedProvider=2", "DOCTORID=2",
                      "Default provider is Samuel Okoye, DO", "7,8,9,10,12", "F", "7,9,10"},
        // The others, those without a provider among them.
        TCriteriaCase{"DefaultProviderInverted", Provider, "chkMode=1;bedProvider=2",
                      "DOCTORID=2;MODE=NOT", "Default provider is NOT Samuel Okoye, DO",
                      "1,2,3,4,5,6,11,13,20,21,22,23,31,32"},
        TCriteriaCase{"DateCreated", Created, "dtpStart=2019-05-01;dtpEnd=2020-12-31",
                      "EndDate=2020-12-31;StartDate=2019-05-01",
                      "Date patient / non-patient created between 05/01/2019 and 12/31/2020",
                      "1,2,3,4,7", "F", "2,3,7"},
        TCriteriaCase{"Patients", PatientOrNot, "rdoPatients=1", "PATIENTTYPE=PATIENT",
                      "Patients only", "1,7", "F", "7"},
        TCriteriaCase{"NonPatients", PatientOrNot, "rdoNonPatients=1", "PATIENTTYPE=NONPATIENT",
                      "Non-patients only", ""},
        // Age 30 on 15 June 2015: born 16 June 1984 to 15 June 1985.
        TCriteriaCase{"AgeExact", Birthdate, "rdoAge=1;edtAge=30",
                      "AgeValue=30;IncludeOlder=0;IncludeYounger=0;UseAge=-1;UseDateRange=0",
                      "Patient / Non-Patient 30 year(s) of age", "21,22,31", "M", "21,22",
                      "2015-06-15"},
        TCriteriaCase{"AgeOrOlder", Birthdate, "edtAge=30;chkOlder=1",
                      "AgeValue=30;IncludeOlder=-1;IncludeYounger=0;UseAge=-1;UseDateRange=0",
                      "Patient / Non-Patient 30 year(s) of age or older",
                      "1,2,5,6,10,11,20,21,22,31,32", "F", "2,6,10,11,31", "2015-06-15"},
        TCriteriaCase{"AgeOrYounger", Birthdate, "edtAge=30;chkYounger=1",
                      "AgeValue=30;IncludeOlder=0;IncludeYounger=-1;UseAge=-1;UseDateRange=0",
                      "Patient / Non-Patient 30 year(s) of age or younger",
                      "3,4,7,8,9,12,21,22,23,31", "", "", "2015-06-15"},
        TCriteriaCase{"BirthDateRange", Birthdate,
                      "rdoDateRange=1;dtpStart=1978-01-01;dtpEnd=1980-12-31",
                      "BirthdateEnd=1980-12-31;BirthdateStart=1978-01-01;UseAge=0;UseDateRange=-1",
                      "Birthdate of patient / non-patient between 01/01/1978 and 12/31/1980", "1,2",
                      "F", "2"},
        TCriteriaCase{"ChartNumberBlank", ChartNumber, "rdoBlank=1", "CRITERIATYPE=BLANK",
                      "Patient chart number is blank", "6,11,13", "F", "6,11"},
        TCriteriaCase{"ChartNumberNotBlank", ChartNumber, "rdoNotBlank=1", "CRITERIATYPE=NOTBLANK",
                      "Patient chart number is not blank",
                      "1,2,3,4,5,7,8,9,10,12,20,21,22,23,31,32"},
        // An empty like matches every chart number there is.
        TCriteriaCase{"ChartNumberLikeEmpty", ChartNumber, "rdoLike=1", "CRITERIATYPE=LIKE",
                      "Patient chart number is like \"\"",
                      "1,2,3,4,5,6,7,8,9,10,11,12,20,21,22,23,31,32"},
        TCriteriaCase{"ChartNumberLike", ChartNumber, "rdoLike=1;edtLike=al'v",
                      "CHARTNUMLIKE=al'v;CRITERIATYPE=LIKE",
                      "Patient chart number is like \"al'v\"", ""},
        TCriteriaCase{"ChartNumberLikeWildcard", ChartNumber, "rdoLike=1;edtLike=c_e",
                      "CHARTNUMLIKE=c_e;CRITERIATYPE=LIKE", "Patient chart number is like \"c_e\"",
                      "7,8", "M", "8"},
        TCriteriaCase{"ReferralSource", ReferralSource, "bedReferralSource=R1", "PATREFSRCID=R1",
                      "Patient referral source is Newspaper", "1,7", "F", "7"},
        TCriteriaCase{"ReferralSourceInverted", ReferralSource, "chkMode=1;bedReferralSource=R1",
                      "MODE=NOT;PATREFSRCID=R1", "Patient referral source is NOT Newspaper",
                      "2,3,4,5,6,8,9,10,11,12,13,20,21,22,23,31,32"},
        TCriteriaCase{"PatientClass", PatientClass, "bedPatientClass=1", "PATIENTCLASSID=1",
                      "Patient class is Regular", "1,2", "F", "2"},
        TCriteriaCase{"SexFemale", Sex, "cbxSex=F", "SexValue=F", "Patient Sex is Female",
                      "2,3,6,7,9,10,11,31"},
        TCriteriaCase{"CommunicationPreference", CommPref, "cbxCommPref=P", "CommPref=P",
                      "Patient communication preference is Phone", "1,5", "M", "1,5"}),
    [](const ::testing::TestParamInfo<TCriteriaCase> &Info) { return Info.param.Name; });

TEST_F(DataMiningCriteriaMain, BirthDateAndSexCarryTheirColumns) {
    SetToday(QDate(2015, 6, 15));
    auto Age = NewCriteria(Birthdate, {"UseAge=-1", "AgeValue=30"});
    auto Male = NewCriteria(Sex, {"SexValue=M"});
    // Sex goes first and the age second, and the matched values checked at the end are expected in
    // that same order.
    EXPECT_EQ(Mine({Male, Age}), "21,22");
    TColumnDict *Columns = FResults->ColumnDict();
    // One column for each of the two criteria. The columns belong to the whole result list, while
    // the values hang on the single patients.
    ASSERT_EQ(Columns->Count(), 2);
    QStringList Captions;
    for (const QString &ID : Columns->Keys()) {
        EXPECT_EQ(ID.size(), 32) << ID.toStdString();
        // Joins caption and type code into one text, so "Birth Date D" checks both at once. The
        // list is sorted afterwards, so the order of the keys doesn't matter.
        Captions << Columns->Find(ID)->Caption + QLatin1Char(' ') +
                        DataMiningDataTypeCode(Columns->Find(ID)->DataType);
    }
    Captions.sort();
    EXPECT_EQ(Captions, QStringList({"Birth Date D", "Sex S"}));
    QStringList Values;
    // Only the first result is looked at. The birth date 1984-06-16 expected below shows that it
    // is patient 21.
    for (int I = 0; I < FResults->Items(0)->MatchedDataList()->Count(); ++I) {
        const TMatchedData *Value = FResults->Items(0)->MatchedDataList()->Items(I);
        // A date arrives as a date-time value and is turned into ISO text here, so that it can be
        // compared in one list with the plain text of the other column.
        Values << (Value->DataType == TDataMiningMatchedDataDataType::mmftDateTime
                       ? DateTimeToQDate(Value->Value.AsDateTime()).toString(Qt::ISODate)
                       : Value->Value.AsString());
    }
    EXPECT_EQ(Values, QStringList({"M", "1984-06-16"}));
}

TEST_F(DataMiningCriteriaMain, ASetSavedWithSlashedDatesMinesTheSamePatients) {
    // The slashed form puts the month first, so 05/01/2019 is 1 May and has to find the same
    // patients as 2019-05-01.
    auto Old = NewCriteria(Created, {"StartDate=05/01/2019", "EndDate=12/31/2020"});
    auto Now = NewCriteria(Created, {"StartDate=2019-05-01", "EndDate=2020-12-31"});
    EXPECT_EQ(Mine({Old}), "1,2,3,4,7");
    EXPECT_EQ(Mine({Now}), "1,2,3,4,7");
    // Month and day may also come without a leading zero. The patients are those of the table's
    // "BirthDateRange" case, which covers the same three years.
    auto OldRange = NewCriteria(
        Birthdate, {"UseDateRange=-1", "BirthdateStart=1/1/1978", "BirthdateEnd=12/31/1980"});
    EXPECT_EQ(Mine({OldRange}), "1,2");
    // Opened and confirmed, the old set is written in the one form.
    TfrmDataMiningCriteria *Dialog = Edit(*Old, false);
    ASSERT_TRUE(Dialog);
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    EXPECT_EQ(Lines(*Old), "EndDate=2020-12-31;StartDate=2019-05-01");
}

TEST_F(DataMiningCriteriaMain, TextsThatAreNoDateOrAgeStopTheRun) {
    // The text has the right form but names a thirteenth month. The run must stop with an
    // exception, since an empty result would look like an honest "nobody found".
    auto Created1 = NewCriteria(Created, {"StartDate=2019-13-01", "EndDate=2020-12-31"});
    EXPECT_EQ(MessageOf<EConvertError>([&] { Mine({Created1}); }),
              "'2019-13-01' is not a valid date");
    auto Age = NewCriteria(Birthdate, {"UseAge=-1", "AgeValue=thirty"});
    EXPECT_EQ(MessageOf<EConvertError>([&] { Mine({Age}); }),
              "'thirty' is not a valid integer value");
}

TEST_F(DataMiningCriteriaMain, CancelLeavesAnExistingCriteriaAndCancelsANewOne) {
    // Starts with data and a display text already in place, so the checks after the cancel can
    // tell "left alone" from "never written".
    auto Existing = NewCriteria(ChartNumber, {"CRITERIATYPE=LIKE", "CHARTNUMLIKE=ALV"});
    Existing->SetDisplayText(QStringLiteral("Patient chart number is like \"ALV\""));
    TfrmDataMiningCriteria *Dialog = Edit(*Existing, false);
    ASSERT_TRUE(Dialog);
    EXPECT_TRUE(static_cast<QRadioButton *>(Dialog->Control("rdoLike"))->isChecked());
    EXPECT_EQ(static_cast<QLineEdit *>(Dialog->Control("edtLike"))->text(), "ALV");
    // Changes the dialog before cancelling. A dialog that wrote its changes at once instead of on
    // OK would be caught by the checks below.
    Set(*Dialog, QStringLiteral("rdoBlank=1"));
    QTest::mouseClick(Dialog->bbnCancel, Qt::LeftButton);
    EXPECT_EQ(Lines(*Existing), "CHARTNUMLIKE=ALV;CRITERIATYPE=LIKE");
    EXPECT_EQ(Existing->DisplayText(), "Patient chart number is like \"ALV\"");
    // Cancelling the edit of an existing criteria must not cancel the criteria itself, whereas the
    // new one below counts one cancel. The cast is valid because NewCriteria makes nothing but
    // TCountingCriteria.
    EXPECT_EQ(static_cast<TCountingCriteria &>(*Existing).Cancels, 0);

    auto New = NewCriteria(ChartNumber);
    Dialog = Edit(*New, true);
    ASSERT_TRUE(Dialog);
    QTest::mouseClick(Dialog->bbnCancel, Qt::LeftButton);
    EXPECT_EQ(static_cast<TCountingCriteria &>(*New).Cancels, 1);
    EXPECT_EQ(New->Criteria()->Count(), 0);

    // A dialog whose criteria the window let go of writes nothing, and keeps it alive.
    Dialog = Edit(*New, true);
    ASSERT_TRUE(Dialog);
    New->Detach();
    // Watches the criteria without owning it. Once the test drops its own pointer, lock() succeeds
    // only if another owner is left, which shows that the open dialog still holds it.
    const std::weak_ptr<TDataMiningCriteria> Held = New;
    New.reset();
    const auto Kept = Held.lock();
    ASSERT_TRUE(Kept);
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    EXPECT_EQ(Kept->Criteria()->Count(), 0);
    EXPECT_EQ(Kept->DisplayText(), "");
}

// OK without the selection the statement needs keeps the dialog open with a balloon.
TEST_F(DataMiningCriteriaMain, OkWithoutASelectionShowsTheProblem) {
    // At names the control that must have the focus after the refusal, so the user lands where the
    // missing choice is made.
    const struct {
        const char *ItemID;
        const char *At;
        const char *Message;
    } Cases[] = {
        {Insurance, "chkInsurance", "At least one of the 3 options must be selected to continue."},
        {Provider, "bedProvider", "A provider must be selected to continue."},
        {PatientOrNot, "rdoPatients",
         "Patients only or Non-patients only must be selected to continue."},
        {ReferralSource, "bedReferralSource",
         "A patient referral source must be selected to continue."},
        {PatientClass, "bedPatientClass", "A patient class must be selected to continue."},
    };
    for (const auto &Case : Cases) {
        auto Criteria = NewCriteria(Case.ItemID);
        TfrmDataMiningCriteria *Dialog = Edit(*Criteria, true);
        ASSERT_TRUE(Dialog);
        QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
        // Asserted, because the next line takes the first balloon and needs it to exist.
        ASSERT_EQ(Dialog->bhmZOLT->Count(), 1) << Case.ItemID;
        TZOLTBalloonHintWindow *Balloon = Dialog->bhmZOLT->Balloons(0);
        EXPECT_EQ(Balloon->PrimaryCaption(), "Problem");
        EXPECT_EQ(Balloon->PrimaryMessage(), QLatin1String(Case.Message));
        // Asks the dialog for its focus widget, not the application, so the check holds even when
        // the test window is not the active one.
        EXPECT_EQ(Dialog->focusWidget(), Dialog->Control(Case.At)) << Case.At;
        EXPECT_TRUE(Dialog->isVisible());
        // A refused OK must write nothing, neither data nor display text.
        EXPECT_EQ(Criteria->Criteria()->Count(), 0);
        EXPECT_EQ(Criteria->DisplayText(), "");
        // The refused dialog is still visible. It is closed so that the next round finds only its
        // own dialog on screen.
        Dialog->close();
    }
    // The company is asked for once its box is ticked.
    auto Criteria = NewCriteria(Insurance);
    TfrmDataMiningCriteria *Dialog = Edit(*Criteria, true);
    ASSERT_TRUE(Dialog);
    // Ticking the box satisfies the first rule, that one of the three options is selected. OK then
    // has to ask for the company itself, with a different message from the one in the table.
    QTest::mouseClick(Dialog->Control("chkInsurance"), Qt::LeftButton);
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    ASSERT_EQ(Dialog->bhmZOLT->Count(), 1);
    EXPECT_EQ(Dialog->bhmZOLT->Balloons(0)->PrimaryMessage(),
              "An insurance company must be selected to continue.");
}

// The birth-date dialog as a person fills it in: options and boxes clicked, the age typed.
TEST_F(DataMiningCriteriaMain, TheBirthDateDialogByMouseAndKeys) {
    auto Criteria = NewCriteria(Birthdate);
    TfrmDataMiningCriteria *Dialog = Edit(*Criteria, true);
    ASSERT_TRUE(Dialog);
    auto *Age = static_cast<QRadioButton *>(Dialog->Control("rdoAge"));
    auto *Older = static_cast<QCheckBox *>(Dialog->Control("chkOlder"));
    auto *Younger = static_cast<QCheckBox *>(Dialog->Control("chkYounger"));
    // A new criteria opens on the age.
    EXPECT_TRUE(Age->isChecked());
    // The controls of the option not chosen are disabled, which the next clicks check in the other
    // direction as well.
    EXPECT_FALSE(Dialog->Control("dtpStart")->isEnabled());
    QTest::mouseClick(Dialog->Control("rdoDateRange"), Qt::LeftButton);
    EXPECT_TRUE(Dialog->Control("dtpStart")->isEnabled());
    EXPECT_FALSE(Dialog->Control("edtAge")->isEnabled());
    // Goes back to the age first, because its edit box is disabled while the date range is chosen
    // and would take no typing.
    QTest::mouseClick(Age, Qt::LeftButton);
    FocusAndType(Dialog->Control("edtAge"), QStringLiteral("30"));
    QTest::mouseClick(Older, Qt::LeftButton);
    // Ticking the second box has to untick the first, so the data below holds IncludeOlder=0 and
    // IncludeYounger=-1.
    QTest::mouseClick(Younger, Qt::LeftButton);
    // The two exclude each other.
    EXPECT_FALSE(Older->isChecked());
    EXPECT_TRUE(Younger->isChecked());
    // Presses OK from the keyboard, where the table's cases use the mouse.
    QTest::keyClick(Dialog->bbnOk, Qt::Key_Space);
    EXPECT_EQ(Lines(*Criteria),
              "AgeValue=30;IncludeOlder=0;IncludeYounger=-1;UseAge=-1;UseDateRange=0");
    EXPECT_EQ(Criteria->DisplayText(), "Patient / Non-Patient 30 year(s) of age or younger");
}

// A click on the provider box opens the provider manager to choose from; the choice shows its
// name, and unticking the insurance company forgets the company.
TEST_F(DataMiningCriteriaMain, PickBoxesOpenTheirManagersAndTakeTheChoice) {
    Login().Values[QStringLiteral("Providers")] = 0xF;
    auto Criteria = NewCriteria(Provider);
    TfrmDataMiningCriteria *Dialog = Edit(*Criteria, true);
    ASSERT_TRUE(Dialog);
    auto *Box = static_cast<TZOLTButtonEdit *>(Dialog->Control("bedProvider"));
    EXPECT_EQ(Box->text(), "< None Selected >");
    Box->setFocus();
    QTest::keyClick(Box, Qt::Key_Space);
    TfrmDoctorManager *Manager = nullptr;
    // The manager is a form of its own, so it is looked up in the screen's form list and not among
    // the dialog's children.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = qobject_cast<TfrmDoctorManager *>(Form.data()))
            Manager = Found;
    ASSERT_TRUE(Manager) << "the space opens the provider manager";
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    // Hands the choice to the dialog directly instead of picking a row in the manager. The 1 is
    // the provider's ID: the box shows the name that belongs to it, and OK writes DOCTORID=1.
    Dialog->ZOLTSearchSelectResult(Manager, Variant(1), true, Cancel);
    EXPECT_EQ(Box->text(), "Helen R Whitfield, MD");
    Manager->close();
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    EXPECT_EQ(Lines(*Criteria), "DOCTORID=1");
    EXPECT_EQ(Criteria->DisplayText(), "Default provider is Helen R Whitfield, MD");

    // The ticks are not stored as such. The dialog has to derive them from the data: a company ID
    // ticks the insurance box, and a group number ticks its own.
    auto Policy = NewCriteria(Insurance, {"INSURANCEID=3", "GROUPNUM=STD"});
    Dialog = Edit(*Policy, false);
    ASSERT_TRUE(Dialog);
    EXPECT_TRUE(static_cast<QCheckBox *>(Dialog->Control("chkInsurance"))->isChecked());
    EXPECT_TRUE(static_cast<QCheckBox *>(Dialog->Control("chkGroupNum"))->isChecked());
    EXPECT_EQ(static_cast<QLineEdit *>(Dialog->Control("bedInsurance"))->text(),
              "Prairie Mutual Health");
    // The insurance box opens its manager by click only.
    const int Forms = Screen().FormList().size();
    // A form count that stays the same shows that the key opened no manager.
    QTest::keyClick(Dialog->Control("bedInsurance"), Qt::Key_Space);
    EXPECT_EQ(Screen().FormList().size(), Forms);
    // Unticking drops the company, so OK writes INSURANCEID=-1. The group number stays, and
    // ORDERID=0 is added although the data given above had no such line.
    QTest::mouseClick(Dialog->Control("chkInsurance"), Qt::LeftButton);
    EXPECT_EQ(static_cast<QLineEdit *>(Dialog->Control("bedInsurance"))->text(),
              "< Select Insurance >");
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    EXPECT_EQ(Lines(*Policy), "GROUPNUM=STD;INSURANCEID=-1;ORDERID=0");
}

// The program's plug-in object makes each of its criteria items as a criteria type.
TEST(DataMiningCriteriaMainItems, EachCriteriaItemIsACriteriaType) {
    // Uses no fixture, since listing the items and making instances is all that is checked here.
    const QString Type = QLatin1String(ZOLTPlugInItemTypes::DataMiningCriteria);
    TZOLTPlugInGroupList Groups;
    TZOLTPlugInItemList Items;
    MainPlugIn()->GetItems(Type, Groups, Items, QStringLiteral("file"), QString());
    ASSERT_EQ(Items.Count(), 10);
    for (int I = 0; I < Items.Count(); ++I) {
        const QString Index = Items.Items(I)->Index;
        EXPECT_EQ(Items.Items(I)->GroupIndex, "2249FE236CA741C1A3B4C628355AA7B0");
        // Takes each index from the list and asks the same plug-in object to create it, so an item
        // that is offered but can't be made, or is of another kind, fails with its index in the
        // message.
        EXPECT_TRUE(
            As<IDataMiningCriteriaPlugInIntf>(MainPlugIn()->CreateInstance(Type, Index, QString())))
            << Index.toStdString();
    }
}

// The data-mining window with the program's Sex criteria offered: added from the available
// list, its dialog answered with the keyboard, mined into results with the Sex column.
TEST_F(DataMiningCriteriaMain, TheWindowAddsAndMinesADeclaredCriteria) {
    // The ID is looked up by user name, so the test doesn't depend on the number the practice
    // gives this user.
    Login().UserID =
        Rows(QStringLiteral("SELECT UserID FROM Users WHERE UserName = 'admin'")).value(0).toInt();
    OpenDataMining();
    TfrmDataMining *Window = nullptr;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Found = qobject_cast<TfrmDataMining *>(Form.data()))
            Window = Found;
    ASSERT_TRUE(Window);
    // The tree node keeps only the address of this local item, so the item must stay alive while
    // the node is used.
    TZOLTPlugInItem Item;
    Item.Index = QLatin1String(Sex);
    Item.Title = QStringLiteral("Sex");
    TTreeListNode *Offered = Window->tlsAvailCrit->Add();
    Offered->SetStrings(0, Item.Title);
    Offered->SetStrings(1, Item.Index);
    Offered->SetValues(2, Variant(true));
    Offered->SetData(&Item);
    // The add command works on the focused node, so the focus is set before the command is
    // triggered.
    Window->tlsAvailCrit->SetFocusedNode(Offered);
    // Supplies the program's own factory, so that the window can make the criteria type when it is
    // added.
    Window->SetCreateInstance([](const TZOLTPlugInItem &Criteria) {
        return DataMiningCriteriaMainFactory(Criteria.Index.toLatin1().constData())();
    });
    // Brings the actions up to date with the new focus. A disabled QAction ignores trigger(), and
    // no dialog would open.
    Window->UpdateCommands();
    Window->actAddSelected->trigger();

    TfrmDataMiningCriteria *Dialog = ShownDialog();
    ASSERT_TRUE(Dialog);
    auto *List = static_cast<QComboBox *>(Dialog->Control("cbxSex"));
    EXPECT_EQ(List->currentText(), "Male") << "a new criteria shows the first value";
    // Asserted, because with the list still on "Male" the rest would mine the wrong patients.
    ASSERT_TRUE(ChooseByDownKeys(List, QStringLiteral("Female")));
    QTest::keyClick(Dialog->bbnOk, Qt::Key_Space);
    TTreeListNode *Root = Window->tlsCriteria->TopNode();
    // The criteria must hang below the root exactly once, and its text is the one the dialog wrote
    // on OK.
    ASSERT_EQ(Root->Count(), 1);
    EXPECT_EQ(Root->Items(0)->Strings(0), "Patient Sex is Female");

    Window->actStartMining->trigger();
    QList<int> Found = Window->ResultPatientIDs();
    std::sort(Found.begin(), Found.end());
    // The same patients as in the table's "SexFemale" case, so the window's way through add,
    // dialog and mining agrees with calling the engine directly.
    EXPECT_EQ(Found, QList<int>({2, 3, 6, 7, 9, 10, 11, 31}));
    ASSERT_EQ(Window->Results().ColumnDict()->Count(), 1);
    const QString Column = Window->Results().ColumnDict()->Keys().value(0);
    EXPECT_EQ(Window->Results().ColumnDict()->Find(Column)->Caption, "Sex");
}

// On 29 February a year back is 28 February: born on 29 February four years ago is four today.
TEST_F(DataMiningCriteriaMain, AgesCountCalendarYearsOnALeapDay) {
    // Four births around the limits, seen from 29 February 2016. Three years back is 28 February
    // 2013 and four years back is 29 February 2012. So 930 is already four, 931, a day younger, is
    // three, 932 has just turned three, and 933 is still two.
    Exec(QStringLiteral(
        "INSERT INTO Patients (PatientID, FirstName, LastName, Sex, BirthDate) VALUES "
        "(930, 'Leap', 'Four', 'U', julianday('2012-02-29') - 2415018.5), "
        "(931, 'Leap', 'ThreeOld', 'U', julianday('2012-03-01') - 2415018.5), "
        "(932, 'Leap', 'ThreeYoung', 'U', julianday('2013-02-28') - 2415018.5), "
        "(933, 'Leap', 'Two', 'U', julianday('2013-03-01') - 2415018.5)"));
    SetToday(QDate(2016, 2, 29));
    auto Three = NewCriteria(Birthdate, {"UseAge=-1", "AgeValue=3"});
    const QString Found = Mine({Three});
    // The practice is shared by the tests of the suite, so these patients are removed again. Left
    // in place, they would turn up in other tests' lists. The result was stored beforehand because
    // the rows are gone by the time it is checked.
    Exec(QStringLiteral("DELETE FROM Patients WHERE PatientID BETWEEN 930 AND 933"));
    // Sofia, born 20 September 2012, is three as well.
    EXPECT_EQ(Found, "3,931,932");
}
