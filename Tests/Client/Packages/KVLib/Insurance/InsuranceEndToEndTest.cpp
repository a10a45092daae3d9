// Insurance data against KVLocalServer and its demo practice: the lookup module, the select-data
// lists, the insurance service's own operations, and the insurance group editor and manager
// driven as the user would.

#include "InsuranceTestSuite.h"

#include "uInsuranceData.h"
#include "uInsuranceGroupEditor.h"
#include "uInsuranceGroupInclude.h"
#include "uInsuranceGroupManager.h"
#include "uInsuranceInclude.h"
#include "uInsuranceManager.h"
#include "uInsuranceSvcClient.h"
#include "uPracticeSelectDataFrames.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDataIDs.h"
#include "uZOLTEditorBase.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uKelvaSearchExGridDA.h"
#include "uZOLTDADynWhereExpList.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Currency.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// GetPayorID looks a company up by its number and this group key together. Companies 1 and 3 have
// a payor ID under the key and company 2 has none, so the one constant serves both the found and
// the empty case.
const QString PayorIDGroup = QStringLiteral("5D8A2C71E0B34F6A9C1D2E3F40516273");

// A window holding the insurance lookups.
class TfrmLookupHost : public TfrmZOLTDBForm {
public:
    // Each frame gets the form as owner in its constructor and as parent in Place, so all four
    // stand on the form before SelectDataHandler()->GetData() is called on it.
    explicit TfrmLookupHost(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        Companies = Place(new TInsuranceSelectDataFrame(this));
        Groups = Place(new TInsuranceGroupSelectDataFrame(this));
        Types = Place(new TProviderNumberTypeSelectDataFrame(this));
        Doctors = Place(new TDoctorSelectDataFrame(this));
    }
    // Sets the parent before calling AfterConstruction, so whatever a frame does there can already
    // reach the form. The template hands back the frame's own type, which lets the constructor
    // assign each result without a cast.
    template <class T> T *Place(T *Frame) {
        Frame->SetParent(this);
        Frame->AfterConstruction();
        return Frame;
    }
    TInsuranceSelectDataFrame *Companies = nullptr;
    TInsuranceGroupSelectDataFrame *Groups = nullptr;
    TProviderNumberTypeSelectDataFrame *Types = nullptr;
    TDoctorSelectDataFrame *Doctors = nullptr;
};

using TSession = TInsuranceTestSession;

// The tests name rows by number. Companies: 1 Medicare Part B, 2 State Medicaid, 3 Prairie Mutual
// Health, 4 Lakeside Health Plan HMO, 5 Riverbend Workers Comp Fund, the inactive one. Groups: 1
// Medicare Group, 2 Commercial Plans. Changing any of these in the demo data breaks expectations
// in several tests at once.
class InsuranceEndToEnd : public TInsuranceTestSuite {
protected:
    void SetUp() override {
        // The base set-up comes first, before the login values are touched. 0xF is 15, all four
        // bits set, the same number the registration test expects for each registered permission.
        TInsuranceTestSuite::SetUp();
        Login().Values[InsuranceGroupInclude::DataID()] = 0xF;
        Login().Values[InsuranceInclude::DataID()] = 0xF;
    }
    // The companies of a group, "ID" each, by ID.
    static QStringList Members(int GroupID) {
        // Reads the table itself and not an editor's list, so it shows what has been saved. The
        // fixed order lets callers compare whole lists, and the numbers come back as text, as in
        // {"3", "4"}.
        return Rows(QStringLiteral("SELECT INSURANCEID FROM InsComp WHERE INSURANCEGROUPID = %1 "
                                   "ORDER BY INSURANCEID")
                        .arg(GroupID));
    }
    static QStringList Manager(const TInsuranceManagerSearch &Search) {
        // The operation takes a pointer to a non-const search, while callers here pass a const
        // reference, hence the cast.
        const std::unique_ptr<TROBinaryMemoryStream> Stream =
            Admin->InsuranceSvc()->InsuranceManager(const_cast<TInsuranceManagerSearch *>(&Search));
        const TDAStreamedDataset Data =
            TDAStreamReader(Stream->Bytes()).ReadDataset(QStringLiteral("InsuranceManager"));
        QStringList Names;
        // The name is taken by position, as the second column of the result. Moving columns in the
        // service's InsuranceManager dataset would make this return something else without an
        // error.
        for (const auto &Row : Data.Rows)
            Names << VarToStr(Row[1]);
        return Names;
    }
};

// -- the lookup module

TEST_F(InsuranceEndToEnd, TheLookupsPositionTheirQueryOrCloseIt) {
    TdatInsuranceData Data;
    // ASSERT stops the test here if the row is missing. A failed lookup closes the query, so the
    // field reads that follow would have no row to read.
    ASSERT_TRUE(Data.LookupInsurance(3));
    EXPECT_EQ(Data.qryInsComp->FieldByName(QStringLiteral("InsuranceName"))->AsString(),
              QStringLiteral("Prairie Mutual Health"));
    EXPECT_EQ(Data.qryInsComp->FieldByName(QStringLiteral("DefaultCopay"))->AsCurrency(),
              Currency::FromInt64(25));
    EXPECT_EQ(Data.qryInsComp->FieldByName(QStringLiteral("InsuranceGroupID"))->AsInteger(), 2);

    ASSERT_TRUE(Data.LookupInsuranceAddress(1));
    // DisplayText is compared, not AsString, so this checks the formatted form with its dash. The
    // phone number below is checked the same way, with brackets and a space.
    EXPECT_EQ(Data.qryInsAddr->FieldByName(QStringLiteral("Zipcode"))->DisplayText(),
              QStringLiteral("62701-0400"));
    ASSERT_TRUE(Data.LookupInsurancePhoneNumber(1));
    EXPECT_EQ(Data.qryInsFone->FieldByName(QStringLiteral("PhoneNumber"))->DisplayText(),
              QStringLiteral("(800) 555-0101"));
    ASSERT_TRUE(Data.LookupClaimProfile(1));
    EXPECT_EQ(Data.qryClmProfl->FieldByName(QStringLiteral("PAPERBASED"))->AsString(),
              QStringLiteral("T"));
    ASSERT_TRUE(Data.LookupInsuranceGroup(1));
    EXPECT_EQ(Data.qryInsGroup->FieldByName(QStringLiteral("InsuranceGroupName"))->AsString(),
              QStringLiteral("Medicare Group"));
    ASSERT_TRUE(Data.LookupInsuranceReason(2));
    EXPECT_EQ(Data.qryIReasons->FieldByName(QStringLiteral("INSREASONNAME"))->AsString(),
              QStringLiteral("Duplicate claim"));

    // The query is still open on company 3 from the first lookup, so finding it inactive
    // afterwards shows that the failed lookup closed it. The group query below was likewise left
    // open on group 1.
    EXPECT_FALSE(Data.LookupInsurance(999));
    EXPECT_FALSE(Data.qryInsComp->Active()) << "closed when nothing was found";
    EXPECT_FALSE(Data.LookupInsuranceGroup(0));
    EXPECT_FALSE(Data.qryInsGroup->Active());
}

TEST_F(InsuranceEndToEnd, ALookupOfTheSameKeyReadsOnceAndAnotherKeyReadsAgain) {
    TdatInsuranceData Data;
    ASSERT_TRUE(Data.LookupInsurance(4));
    // Changes the row directly in the database, without telling the lookup module. The stale name
    // expected next is therefore proof that the second lookup of 4 did not read again.
    Exec(QStringLiteral("UPDATE InsComp SET INSURANCENAME = 'Lakeside Renamed' WHERE "
                        "INSURANCEID = 4"));
    ASSERT_TRUE(Data.LookupInsurance(4));
    EXPECT_EQ(Data.qryInsComp->FieldByName(QStringLiteral("InsuranceName"))->AsString(),
              QStringLiteral("Lakeside Health Plan HMO"))
        << "the open result is used again";
    // Looking up company 3 replaces the open result, so the next lookup of 4 has to go back to the
    // database and sees the new name. Without this step the old name would still be returned.
    ASSERT_TRUE(Data.LookupInsurance(3));
    ASSERT_TRUE(Data.LookupInsurance(4));
    EXPECT_EQ(Data.qryInsComp->FieldByName(QStringLiteral("InsuranceName"))->AsString(),
              QStringLiteral("Lakeside Renamed"));
    // Puts the demo name back, because other tests here expect it in their lists.
    Exec(QStringLiteral("UPDATE InsComp SET INSURANCENAME = 'Lakeside Health Plan HMO' WHERE "
                        "INSURANCEID = 4"));
}

TEST_F(InsuranceEndToEnd, GetPayorIDIsEmptyForACompanyWithoutOneInTheGroup) {
    TdatInsuranceData Data;
    EXPECT_EQ(Data.GetPayorID(1, PayorIDGroup), QStringLiteral("MCB01"));
    EXPECT_EQ(Data.GetPayorID(3, PayorIDGroup), QStringLiteral("PMH77"));
    EXPECT_EQ(Data.GetPayorID(2, PayorIDGroup), QString());
    // An unknown group gives the same empty string as a company without an ID, so a caller can't
    // tell the two apart from the result.
    EXPECT_EQ(Data.GetPayorID(1, QStringLiteral("no such group")), QString());
}

// -- registrations and lookups

TEST_F(InsuranceEndToEnd, TheDataIDsPermissionsWindowsAndNavigatorItem) {
    // The last case has an item name but no permission entry, so the two registrations are checked
    // independently of each other.
    const struct {
        const char *DataID, *Name;
        bool Permission;
    } Cases[] = {{"Insurance Companies", "Insurance Company", true},
                 {"Insurance Groups", "Insurance Group", true},
                 {"PROVIDERNUMBERTYPES", "Provider Number Type", true},
                 {"PROVIDERNUMBER", "Provider Number", false}};
    for (const auto &Case : Cases) {
        const QString ID = QString::fromLatin1(Case.DataID);
        EXPECT_EQ(ZOLTDataIDsMasterList().GetItemName(ID), QString::fromLatin1(Case.Name));
        TZOLTDataListItem *Permission = ZOLTPermissionsMasterList()->LookUp(ID);
        EXPECT_EQ(Permission != nullptr, Case.Permission) << Case.DataID;
        // LookUp gives null for a data ID without a permission, as for PROVIDERNUMBER, so the
        // value is read only when there is an entry.
        if (Permission) {
            EXPECT_EQ(Permission->AsInteger(), 15) << "view, add, edit, delete";
        }
    }
    EXPECT_TRUE(ZOLTEditors()->FindEditorClass(QStringLiteral("Insurance Groups")));
    const TfrmZOLTSearchExBaseClass *Manager =
        ZOLTManagers()->FindManagerClass(QStringLiteral("Insurance Groups"));
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->ClassName(), QStringLiteral("TfrmInsuranceGroupManager"));

    TZOLTPlugInGroupList Groups(true);
    TZOLTPlugInItemList Items;
    ZOLTLibPlugIn()->GetItems(QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator), Groups,
                              Items, QString(), QString());
    // The item is found by its fixed ID, not by its title, so a changed title shows up as a failed
    // comparison and not as a missing item.
    TZOLTPlugInItem *Item = Items.FindItem(QStringLiteral("3F64A29A02D9441BB8C478212EA3EC60"));
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->Title, QStringLiteral("Insurance Groups"));
    EXPECT_EQ(Item->GroupIndex, QStringLiteral("548D85B1306F46A2A317CA9034E72A85"));
    EXPECT_EQ(Item->OrderID, 7);
    EXPECT_EQ(Item->Permission, QStringLiteral("Insurance Groups"));
}

TEST_F(InsuranceEndToEnd, TheLookupsListActiveCompaniesWithTheirCopayTermsGroupsAndTypes) {
    auto *Host = TfrmZOLTForm::Create<TfrmLookupHost>(&Application());
    std::unique_ptr<TfrmLookupHost> Hold(Host);
    // One call on the form's handler fills the lists of the frames placed on it. It must run
    // before any cdsData is read below.
    Host->SelectDataHandler()->GetData();

    EXPECT_EQ(FieldValues(Host->Companies->cdsData, QStringLiteral("DATANAME")),
              (QStringList{"Lakeside Health Plan HMO", "Medicare Part B", "Prairie Mutual Health",
                           "State Medicaid"}))
        << "the inactive fund is left out";
    // The terms a new policy starts from travel with each company.
    auto Terms = [&](int ID) {
        TDataSet *Rows = Host->Companies->cdsData;
        // EXPECT is used because ASSERT contains a bare return, which does not compile in a lambda
        // that returns a value.
        EXPECT_TRUE(Rows->Locate(QStringLiteral("DATAID"), Variant(QString::number(ID))));
        TStringList Lines;
        // CUSTOMDATA is a text of name=value lines, and Values picks a line by its name. For
        // company 3 the three values read are F, 25.0000 and T.
        Lines.SetText(Rows->FieldByName(QStringLiteral("CUSTOMDATA"))->AsString());
        return QStringList{Lines.Values(QStringLiteral("ISPER")),
                           Lines.Values(QStringLiteral("COPAY")),
                           Lines.Values(QStringLiteral("AA"))};
    };
    // The copay travels as text with four decimals, so the 25 that the lookup test reads as
    // currency appears here as 25.0000.
    EXPECT_EQ(Terms(3), (QStringList{"F", "25.0000", "T"}));
    EXPECT_EQ(Terms(1), (QStringList{"T", "20.0000", "T"}));
    EXPECT_EQ(Terms(4), (QStringList{"F", "15.0000", "F"}));

    EXPECT_EQ(FieldValues(Host->Groups->cdsData, QStringLiteral("DATANAME")),
              (QStringList{"Commercial Plans", "Medicare Group"}));
    EXPECT_EQ(FieldValues(Host->Types->cdsData, QStringLiteral("DATANAME")).size(), 3);
    EXPECT_TRUE(Host->Types->IsInteger());

    EXPECT_EQ(Host->Doctors->DataID(), QStringLiteral("Providers"));
    EXPECT_EQ(TPOSCodeCollectionSelectDataFrame(nullptr).DataID(), QStringLiteral("POS Codes"));
    EXPECT_EQ(TTOSCodeCollectionSelectDataFrame(nullptr).DataID(), QStringLiteral("TOS Codes"));
}

// -- the service's own operations

TEST_F(InsuranceEndToEnd, TheInsuranceManagerSearchMatchesPartsOfNamesInAnyCase) {
    // One search object is changed step by step and keeps what was set before, so a criterion has
    // to be emptied before the next is tried alone.
    TInsuranceManagerSearch Search;
    Search.SetActiveStatus(TZOLTManagerSearchActive::siActiveOnly);
    EXPECT_EQ(Manager(Search).size(), 4) << "active only";
    Search.SetInsuranceName(QStringLiteral("mutual"));
    EXPECT_EQ(Manager(Search), QStringList{"Prairie Mutual Health"});
    Search.SetInsuranceName(QString());
    Search.SetInsuranceGroupName(QStringLiteral("COMMERCIAL"));
    EXPECT_EQ(Manager(Search), (QStringList{"Lakeside Health Plan HMO", "Prairie Mutual Health"}));
    Search.SetInsuranceGroupName(QString());
    Search.SetInsuranceName(QStringLiteral("%"));
    EXPECT_TRUE(Manager(Search).isEmpty()) << "a typed % is no wildcard";
    // The only company with "fund" in its name is inactive, so the active-only search finds
    // nothing. The name then stays set while the status changes, which shows that both criteria
    // apply together.
    Search.SetInsuranceName(QStringLiteral("fund"));
    EXPECT_TRUE(Manager(Search).isEmpty());
    Search.SetActiveStatus(TZOLTManagerSearchActive::siInactiveOnly);
    EXPECT_EQ(Manager(Search), QStringList{"Riverbend Workers Comp Fund"});
    // The name "fund" and the inactive status are still set, yet all five companies come back:
    // show all overrides the other criteria.
    Search.SetShowAll(true);
    EXPECT_EQ(Manager(Search).size(), 5);
}

TEST_F(InsuranceEndToEnd, DeletingAGroupNeedsTheRightAndLeavesItsCompaniesInNoGroup) {
    // Works on a group of its own, so that the delete does not touch the demo groups. Company 5 is
    // its only member.
    Exec(QStringLiteral("INSERT INTO InsGroup VALUES (50, 'Temporary')"));
    Exec(QStringLiteral("UPDATE InsComp SET INSURANCEGROUPID = 50 WHERE INSURANCEID = 5"));

    TSession FrontDesk(*Server, QStringLiteral("frontdesk"),
                       LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    ASSERT_TRUE(FrontDesk.LoggedIn);
    // 7 is 15 without the bit worth 8, and the delete is refused with it. The GroupID here is a
    // key of GroupPermissions and has nothing to do with insurance groups.
    Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                        "PermissionValue) VALUES (2, 'Insurance Groups', 7)"));
    // Only the part before the first colon is compared, which is the exception's class name. The
    // wording of the message may change without failing the test.
    EXPECT_EQ(LocalServerLogin::Raised([&] {
                  FrontDesk.InsuranceSvc()->DeleteInsuranceGroup(50);
              }).section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    // The refusal has to come before any company is released, so company 5 must still be in group
    // 50.
    EXPECT_EQ(Members(50), QStringList{"5"});
    Exec(QStringLiteral("DELETE FROM GroupPermissions WHERE PermissionKey = 'Insurance Groups'"));

    // Through the editor's delete, as the manager's Delete runs it.
    EditorClassOf<TfrmInsuranceGroupEditor>().DoDelete(QStringLiteral("50"));
    EXPECT_TRUE(
        Rows(QStringLiteral("SELECT 1 FROM InsGroup WHERE INSURANCEGROUPID = 50")).isEmpty());
    // COALESCE turns NULL into the word none, so a company in no group is told apart from a query
    // that returns no row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(INSURANCEGROUPID, 'none') FROM InsComp WHERE "
                                  "INSURANCEID = 5")),
              QStringList{"none"});
}

TEST_F(InsuranceEndToEnd, DeletingACompanyTakesItsContactRowsWithIt) {
    Exec(QStringLiteral("INSERT INTO InsComp (INSURANCEID, INSURANCENAME) VALUES (90, 'Gone')"));
    Exec(QStringLiteral("INSERT INTO InsAddr (INSURANCEADDRESSID, INSURANCEID) VALUES (90, 90)"));
    Exec(QStringLiteral(
        "INSERT INTO InsFone (INSURANCEPHONENUMBERID, INSURANCEID) VALUES (90, 90)"));
    TInsuranceSvcClient Client;
    Client.InsuranceSvc()->DeleteInsurance(90);
    // Counts can't be negative, so the sum is 0 only when the company, its address and its phone
    // number are all gone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM InsComp WHERE INSURANCEID = 90) + "
                                  "(SELECT COUNT(*) FROM InsAddr WHERE INSURANCEID = 90) + "
                                  "(SELECT COUNT(*) FROM InsFone WHERE INSURANCEID = 90)")),
              QStringList{"0"});
    // The five demo companies must survive, which shows that the delete was limited to number 90.
    // A test that leaves an extra company behind would make this fail.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM InsComp")), QStringList{"5"});
}

// -- the group windows

TEST_F(InsuranceEndToEnd, TheEditorMovesCompaniesIntoTheGroupAndOutOfIt) {
    EditInsuranceGroupMDI(2, Main);
    auto *Editor = Last<TfrmInsuranceGroupEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->EditOf(QStringLiteral("INSURANCEGROUPNAME"))->Text(),
              QStringLiteral("Commercial Plans"));
    EXPECT_EQ(FieldValues(Editor->tblInsComps, QStringLiteral("INSURANCENAME")),
              (QStringList{"Lakeside Health Plan HMO", "Prairie Mutual Health"}));
    EXPECT_EQ(Editor->lblInsCompsFooter->text(),
              QStringLiteral("Number of Insurance Companies: 2"));

    // Medicare Part B and Prairie Mutual chosen in the manager: only the first is new.
    ASSERT_TRUE(Editor->tblInsComps->Locate(QStringLiteral("INSURANCEID"), Variant(4)));
    Editor->actAddInsuranceCompany->trigger();
    auto *Companies = Last<TfrmInsuranceManager>();
    ASSERT_TRUE(Companies);
    Companies->itmShowAll->trigger();
    // The rows are selected by index below, so the list must be complete first. Counted from 0 in
    // name order, Lakeside is row 0, Medicare Part B row 1 and Prairie Mutual row 2; a missing or
    // extra company could shift them.
    ASSERT_EQ(Companies->dtSearch->RecordCount(), 5);
    // Drops any selection the grid already has, so that only the two rows chosen next are handed
    // to the editor.
    Companies->grdSearch->ClearRowSelection();
    Companies->grdSearch->SetRowSelected(1, true);
    Companies->grdSearch->SetRowSelected(2, true);
    Companies->itmSelect->trigger();
    EXPECT_EQ(FieldValues(Editor->tblInsComps, QStringLiteral("INSURANCENAME")),
              (QStringList{"Lakeside Health Plan HMO", "Prairie Mutual Health", "Medicare Part B"}))
        << "a company already listed is not added again";
    // The added row remembers the group the company is being taken from, here Medicare Group,
    // although nothing has been saved yet.
    ASSERT_TRUE(Editor->tblInsComps->Locate(QStringLiteral("INSURANCEID"), Variant(1)));
    EXPECT_EQ(
        Editor->tblInsComps->FieldByName(QStringLiteral("PREVIOUSINSURANCEGROUPNAME"))->AsString(),
        QStringLiteral("Medicare Group"));
    EXPECT_TRUE(Editor->Modified());
    // False means the company was not added: number 3 is already in the list.
    EXPECT_FALSE(Editor->AddInsuranceCompany(3, QStringLiteral("Prairie Mutual Health"), {}));

    // Remove works on the current row, so the cursor is first put on company 4. The list goes from
    // three rows to two, which the footer then shows.
    ASSERT_TRUE(Editor->tblInsComps->Locate(QStringLiteral("INSURANCEID"), Variant(4)));
    Editor->actRemove->trigger();
    EXPECT_EQ(Editor->lblInsCompsFooter->text(),
              QStringLiteral("Number of Insurance Companies: 2"));
    EXPECT_EQ(Members(2), (QStringList{"3", "4"})) << "nothing is written before the save";

    // The save writes both directions: company 1 gets group 2 and company 4 loses its group, while
    // 3 stays. Members(2) therefore changes from 3 and 4 to 1 and 3.
    ASSERT_TRUE(Editor->Save(true, false, true));
    EXPECT_EQ(Members(2), (QStringList{"1", "3"}));
    EXPECT_TRUE(Members(1).isEmpty()) << "Medicare Part B left its old group";
    EXPECT_EQ(Rows(QStringLiteral("SELECT INSURANCENAME || '|' || COALESCE(INSURANCEGROUPID, "
                                  "'none') FROM InsComp WHERE INSURANCEID = 4")),
              QStringList{"Lakeside Health Plan HMO|none"})
        << "a removed company stays, in no group";

    // Restores the demo memberships that the save changed. The manager search test, for one,
    // expects companies 3 and 4 in Commercial Plans.
    Exec(QStringLiteral("UPDATE InsComp SET INSURANCEGROUPID = 1 WHERE INSURANCEID = 1"));
    Exec(QStringLiteral("UPDATE InsComp SET INSURANCEGROUPID = 2 WHERE INSURANCEID = 4"));
}

TEST_F(InsuranceEndToEnd, ANewGroupIsSavedWithItsMembersOrNotAtAll) {
    ASSERT_TRUE(AddInsuranceGroupMDI(Main));
    auto *Editor = Last<TfrmInsuranceGroupEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->lblInsCompsFooter->text(),
              QStringLiteral("There are no insurance companies associated with this group."));
    EXPECT_FALSE(Editor->actRemove->isEnabled());
    // The key is already assigned while the group is unsaved, so the same number can be used to
    // check the database before and after the save.
    const int GroupID = Editor->PKValue().toInt();
    EXPECT_GT(GroupID, 2) << "the next number of INSGROUP";
    // The previous group name is empty because State Medicaid is in no group.
    ASSERT_TRUE(Editor->AddInsuranceCompany(2, QStringLiteral("State Medicaid"), QString()));

    // Without a name neither the group nor its member is sent.
    EXPECT_FALSE(Editor->Save(false, false, true));
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The insurance group name cannot be blank.  Please enter a value "
                             "for it."));
    // The member itself was valid, so finding it unsaved shows that the blank group name holds
    // back the whole save and not just the group row.
    EXPECT_TRUE(Members(GroupID).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT COALESCE(INSURANCEGROUPID, 'none') FROM InsComp WHERE "
                                  "INSURANCEID = 2")),
              QStringList{"none"});

    // The dataset must be in edit state before a field can be set. The same editor is saved again
    // after the refusal, and the company added earlier is still waiting in it, so it does not have
    // to be added twice.
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("INSURANCEGROUPNAME"))
        ->SetAsString(QStringLiteral("MEDICAID"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT INSURANCEGROUPNAME FROM InsGroup WHERE "
                                  "INSURANCEGROUPID = %1")
                       .arg(GroupID)),
              QStringList{"MEDICAID"});
    EXPECT_EQ(Members(GroupID), QStringList{"2"});
}

TEST_F(InsuranceEndToEnd, TheManagerFindsPartsOfGroupNamesInAnyCase) {
    // OR IGNORE makes the insert do nothing if group 60 is already there. The upper-case name is
    // needed to show that the lower-case "med" below matches in any case.
    Exec(QStringLiteral("INSERT OR IGNORE INTO InsGroup VALUES (60, 'MEDICAID PLANS')"));
    ManageInsuranceGroupsMDI(Main);
    auto *Form = Last<TfrmInsuranceGroupManager>();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->catStandard->Caption(), QStringLiteral("  Standard Criteria"));
    EXPECT_EQ(Form->rowGroupName->Caption(), QStringLiteral("Group Name"));

    Form->rowGroupName->SetText(QStringLiteral("med"));
    Form->itmSearch->trigger();
    QStringList Found = FieldValues(Form->dtSearch, QStringLiteral("INSURANCEGROUPNAME"));
    Found.sort();
    EXPECT_TRUE(Found.contains(QStringLiteral("Medicare Group")));
    EXPECT_TRUE(Found.contains(QStringLiteral("MEDICAID PLANS")));
    EXPECT_FALSE(Found.contains(QStringLiteral("Commercial Plans")));

    Form->itmClear->trigger();
    EXPECT_TRUE(Form->rowGroupName->Text().isEmpty());
    // The search is run again after clearing, so that the count below belongs to the blank
    // criterion and not to the earlier "med" search.
    Form->itmSearch->trigger();
    // The expected number is read from the table and not written down, so groups added by other
    // tests don't upset it.
    EXPECT_EQ(Form->dtSearch->RecordCount(),
              Rows(QStringLiteral("SELECT COUNT(*) FROM InsGroup")).first().toInt())
        << "a blank name lists every group";
    Form->Close();
}

TEST_F(InsuranceEndToEnd, ThePopupMenuWritesTheChosenGroupIntoTheField) {
    // Declared before the popup, which is given its address, so it is destroyed after the popup.
    TMemDataSet Record;
    Record.FieldDefs().Add(QStringLiteral("INSURANCEGROUPID"), TFieldType::ftInteger);
    Record.CreateDataSet();
    Record.Append();
    // Posting ends the append with the field still empty. The record is then no longer being
    // edited, so the dsEdit state found at the end must come from the popup.
    Record.Post();
    TpopInsuranceGroup Popup(Main, &Record, QStringLiteral("INSURANCEGROUPID"));
    EXPECT_EQ(Popup.Menu()->defaultAction(), Popup.itmPowerSearch);
    EXPECT_FALSE(Popup.itmEdit->isEnabled()) << "the field is empty";

    Popup.itmPowerSearch->trigger();
    auto *Form = Last<TfrmInsuranceGroupManager>();
    ASSERT_TRUE(Form);
    // Group 1 can only be located once the manager has loaded its list. Select then takes the
    // current row, so Locate decides which group is written.
    Form->itmShowAll->trigger();
    ASSERT_TRUE(Form->dtSearch->Locate(QStringLiteral("INSURANCEGROUPID"), Variant(1)));
    Form->itmSelect->trigger();
    // The popup puts the record into edit state and sets the field but does not post, so saving or
    // cancelling is left to whoever owns the record.
    EXPECT_EQ(Record.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Record.FieldByName(QStringLiteral("INSURANCEGROUPID"))->AsInteger(), 1);
    // The edit item follows the field: disabled while it was empty, enabled now that it holds
    // group 1.
    EXPECT_TRUE(Popup.itmEdit->isEnabled());
}

} // namespace
