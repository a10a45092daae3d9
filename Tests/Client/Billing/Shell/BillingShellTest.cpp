// The module's registrations compared row by row with its design's tables, and what the items of
// the windows still to come do: the module's code in this program.
#include "BillingSuite.h"

#include "uBillingGlobals.h"
#include "uBillingNeighbourWindows.h"
#include "uBillingRegistrations.h"
#include "uEDIDataTypesIncludeBilling.h"
#include "uEDIPlugInManager.h"
#include "uZOLTParamCollection.h"
#include "uPlugInIntfBilling.h"

#include "uCentralInclude.h"
#include "uCrossModuleIncludeScheduleClient.h"
#include "uDataMiningInclude.h"
#include "uEDIProfileTypes.h"
#include "uPatientAlertInclude.h"

#include "ZOLT.Keyboard.Intercept.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDataIDs.h"
#include "uZOLTEditorPlugIn.h"
#include "uZOLTPermissions.h"

#include "RTL/Strings.h"

#include <QLabel>
#include <QMap>

namespace {

namespace T = ZOLTPlugInItemTypes;

// Turns what the plug-in registers under one type into text rows, so that a whole table can be
// compared at once and a failure shows the differing row. The rows keep the order in which
// GetItems delivers them, which makes each comparison a check of the order as well.
QStringList Items(const char *TypeID) {
    TZOLTPlugInGroupList Groups{true};
    TZOLTPlugInItemList List{true};
    BillingPlugIn()->GetItems(QLatin1String(TypeID), Groups, List, QString(), QString());
    QStringList Rows;
    for (int I = 0; I < List.Count(); ++I) {
        const TZOLTPlugInItem &Item = *List.Items(I);
        // The five common fields are always written, empty ones too, so a field keeps its
        // position. The estimate report has neither group nor permission and starts
        // "Estimate|5D1DC385E8F6401E89587AAFAC6D85DD||0||".
        QString Row = QStringList{Item.Title, Item.Index, Item.GroupIndex,
                                  QString::number(Item.OrderID), Item.Permission}
                          .join(u'|');
        // Only reports carry flags, so the class decides the row's ending. R, G and M stand for
        // Report, Graph and ShowInMasterList, with a dash for a flag that is off. The line breaks
        // in Supports become commas: the estimate report ends in "R--|TRANSACTIONID,DENTAL", and a
        // report that supports nothing ends in a bare bar.
        if (const auto *Report = dynamic_cast<const TZOLTPlugInItemReport *>(&Item))
            Row += QStringLiteral("|") + QLatin1Char(Report->Report ? 'R' : '-') +
                   QLatin1Char(Report->Graph ? 'G' : '-') +
                   QLatin1Char(Report->ShowInMasterList ? 'M' : '-') + QStringLiteral("|") +
                   QString(Item.Supports).replace(u'\n', u',');
        else if (Item.Bitmap && !Item.Bitmap->isNull())
            Row += QStringLiteral("|picture");
        Rows << Row;
    }
    return Rows;
}

// Each of these reports has order 0, so the order ID cannot separate them and the sequence of
// registration is what the comparison pins down. Moving a registration changes the list even if no
// field changes.
TEST(BillingRegistrations, TheThirtySevenReportsInTheirOrderWithTheirFlags) {
    // The fifth field is the permission's ID, which need not equal the title: "Actual Income" is
    // guarded by "Real Income" and "Visit Details" by "Visit Detail List". "Estimate" is the one
    // row with no permission, and also the one without the M flag.
    const QStringList Expected{
        "Credit Card Usage|05FDF2B5A38D46A3ABA21F4453E158DE||0|Credit Card Usage|R-M|",
        "Daysheet|0C3864C280CC48FCA57EF69F777C1F2D||0|Daysheet|R-M|",
        "Deposit Slip|F0E8976EA2DC4DF4A1ABFC6460E4F2F5||0|DEPOSITSLIP|R-M|",
        "Diagnosis by Patient|432AFAE50DCB4066BE5AD2E47566FCEA||0|Diagnosis by Patient|R-M|",
        "Diagnosis Usage|5D816673ABEC45719931BF98AEE1A181||0|Diagnosis Usage|R-M|",
        "Estimate|5D1DC385E8F6401E89587AAFAC6D85DD||0||R--|TRANSACTIONID,DENTAL",
        "Expected Income|EAFBD3E65A6E4618848CF4376E0D3C83||0|Expected Income|-GM|",
        "Number of Visits|4EF9E9447021471C8A5549C61BACCABC||0|Number of Visits|-GM|",
        "Payment Analysis|915F406D90164B4299D74F317DCDC31C||0|Payment Analysis|R-M|",
        "Procedure Analysis|99B112DFACDF48FB90EEC617147A8561||0|Procedure Analysis|R-M|",
        "Procedures by Patient|339629D80F694D0D8AFD7527FA86EBAE||0|Procedures by Patient|R-M|",
        "Procedure Usage|A59E5A1382EB4E2D8DF0645E75703184||0|Procedure Usage|R-M|PATIENTID",
        "Actual Income|4363A57C19E84A4BBBE38DBB264A2E48||0|Real Income|RGM|",
        "Receipt|606F7DD1769A43219D942F893E5882F9||0|Receipt|R-M|PATIENTID",
        "Top Diagnosis|8C1444B00086412288BE87FC22D953B3||0|Top Diagnosis|RGM|",
        "Top Procedures|CA0FE85F6D9D4EDBA9A228DD4832D042||0|Top Procedures|-GM|",
        "Visit Details|8770D7F08918452D9468FE826AC5A81E||0|Visit Detail List|R-M|",
        "Visits per Insurance|1C40706D76524823A9C8F0685C3EE03B||0|Visits per Insurance|R-M|",
        "Aging Report|46E26826D9144AF194229B6177D6CB87||0|Aging Report|R-M|",
        "Amount Charged|A4D1B2D6DCE8482E931611B73B370C33||0|Amount Charged|RGM|",
        "Collection Report|0F3D25A167144122B1B769C25FC95D46||0|Collection Report|R-M|",
        "Credit Balance Report|0DC25167ED1C4E44B34789D6ACE7E153||0|Credit Balances|R-M|",
        "Audit Trail Report|9123F3455290496A8A09BB7CF97DC3AE||0|Audit Trail Report|R-M|",
        "Statements|76A929A6452F4321BB8C388B81FEFE97||0|Statements|R-M|PATIENTID",
        "Remit Report|A269AB9FB8AA48799B9F9A9C39C3454C||0|Remit Report|R-M|",
        "Incoming Referral Usage|444A3ABD35F142A19C8C842E1C3A1C6C||0|Incoming Referral "
        "Usage|-GM|",
        "Top Incoming Referrals|F18363CEEC37442A9EE78EFD554CF3F8||0|Top Incoming Referrals|-GM|",
        "Procedures Paid Report|695E86090DDF48C0B1475E08FD6239E9||0|Procedure Paid Report|R-M|",
        "Remit List|823B2C56631C4C11B8C8EB550C98AF86||0|REMITLIST|R-M|",
        "Payment List|B8EF37B67AC14E738D4D2E526EBB82F8||0|PAYMENTLIST|R-M|",
        "Deposit List|A7156B34E938400B8F267837C3A31B78||0|DEPOSITLIST|R-M|",
        "Write Off Report|056742F5A9124A94825BB2043F43952F||0|WRITEOFFREPORT|R-M|",
        "Estimate List|0458B7E143434736AFEF856158CBE855||0|ESTIMATELIST|R-M|",
        "Allowables by Procedure|FB8BCCA835A845B09713D510069DC7A5||0|ALLOWABLESBYPROCEDURE|R-M|",
        "Adjustment Report|2753409BAEA846D59B3ED6F8D6E2DE59||0|ADJUSTMENTREPORT|R-M|",
        "Loss Prevention Report|A47829E44C524C21A7675D2C40D80800||0|LOSSPREVENTIONREPORT|R-M|",
        "Meaningful Use Eligibility Report|802B3610F44B422BAD6298573811FC32||0|MUELIGIBILITY|R-M|",
    };
    EXPECT_EQ(Items(T::Reports), Expected);
}

// Rows stand in the order of registration, not sorted by order ID: Claims Manager with 6 comes
// before Claims Workshop with 5. A row ends in "picture" only if its item has a bitmap that is not
// empty, which Remit Remarks lacks.
TEST(BillingRegistrations, TheOtherItemsByTypeInLoadOrder) {
    const struct {
        const char *Type;
        QStringList Rows;
    } Cases[] = {
        {"2A9A366CA480468CAD622E40AFAC44FD",
         {"Central Tab - Billing|79B03D19E3209F5BECF274743B18C702|Billing|100|"}},
        {T::CentralToolbarAlerts, {"BILLING|2BB0009EA6224A788FC7E4F0C075343B||0|"}},
        {T::CentralTabs,
         {"Transactions|5DB89E9B594348ACA54F449916681946|7D868A9A2D61407790678AD454D1AB45|0|",
          "Estimates|CA12F64BE7FA4767BA7DC0FB786E6454|7D868A9A2D61407790678AD454D1AB45|10|"}},
        {"6BF9BA9049574B2F98581FE5668EC49A",
         {"Open Account In Central|BA2922A26C6A4DDEB966684EE8AB4A26||100|"}},
        {"F82D78A5F2304AACB3F9D3B038E0BC45",
         {"Open Account In Central|A7AC39EF76F34ECF9905FC4ACBB4BA58||100|"}},
        {T::MainNavigator,
         {"Claims Manager|167248D598164944809218D950E3CDBF|00E60E5BBDA342838FF0AACBEFD14582|6|"
          "Transactions|picture",
          "Claim Profiles|E37F127DE4A445BC98468B460D002B32|CB835D2B8F99424B81BFFECB34F11462|0|"
          "Claim Profiles|picture",
          "Claims Workshop|2E52A947215F49359C36C8057DAEBEB6|00E60E5BBDA342838FF0AACBEFD14582|5||"
          "picture",
          "Payment Manager|936D2D7AF5A34CF7BE83CAECCCB1FCD2|00E60E5BBDA342838FF0AACBEFD14582|15|"
          "Transactions|picture",
          "Deny Payment Reasons|B0733D454A5042C5B45FE4E70ACC892D|"
          "CB835D2B8F99424B81BFFECB34F11462|0|INSURANCEREASON|picture",
          "Remit Remarks|9ACCC8DE1AB1491EAC4B7D94065A48CE|CB835D2B8F99424B81BFFECB34F11462|0|"
          "Remit Remarks"}},
        {T::DataMiningCriteria,
         {"Balance Aging|1DB31EEAD06D4B43A59F95156B3613B9|1C9655223FB847B5A0F3A49DB7286384|0|"}},
        {T::AdminTools,
         {"Recalculate Balances|E3352BC80D934701B1EE646BD305F2D4|"
          "EBFE4A7BCC1345E5A4EFBDD64CBD4510|0|Admin Tools - Recalculate Balances",
          "Remove Orphaned Subtransactions|1ED2C498493A4B219C0ED5F1AD6C29C6|"
          "EBFE4A7BCC1345E5A4EFBDD64CBD4510|0|Admin Tools - Remove Orphaned Subtransactions",
          "Fix Phantom Insurance|BC4079CC4E0E41C59FA069864E94F4B7|"
          "EBFE4A7BCC1345E5A4EFBDD64CBD4510|0|Admin Tools - Fix Phantom Insurance"}},
        {T::TaskActions, {"Bill encounter|BBE||0|"}},
        {T::QuickNav,
         {"Employer Balance|4B004DF9146C43AAADCBAAC6715EA07F||0|",
          "Finance Charges|34A47388A93840778F7EA620DC887A63||0|"}},
        {T::ConfigPanels,
         {"Billing Settings|599B775A8E774933AB883B0CD15D8EEE||0|Configure - Billing Settings"}},
        {TEDIProfileConstsClient::PlugInTypeID, {"Claim|58EFA555E64E47A180FF88157085BEE1||4|"}},
        {T::ProcedureEditorPages, {"NDC|1218743402D74B38BCF035D07DBF0DE5||1|"}},
    };
    // The sum is taken over the expected rows, while the comparison in the loop ties each of them
    // to a registered item. Together they hold the total at 22, so a case dropped from the table
    // by mistake is noticed.
    int Count = 0;
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Type);
        EXPECT_EQ(Items(Case.Type), Case.Rows);
        Count += int(Case.Rows.size());
    }
    EXPECT_EQ(Count, 22);

    // The host tells these apart by class.
    TZOLTPlugInGroupList Groups{true};
    // The three calls append to one list, so positions 0, 1 and 2 follow the order of the types in
    // the loop. The size is asserted first because the casts below read those positions.
    TZOLTPlugInItemList List{true};
    for (const char *Type : {"2A9A366CA480468CAD622E40AFAC44FD", T::ConfigPanels,
                             TEDIProfileConstsClient::PlugInTypeID})
        BillingPlugIn()->GetItems(QLatin1String(Type), Groups, List, QString(), QString());
    ASSERT_EQ(List.Count(), 3);
    // Items of this class carry the alert type and the show types, which the text rows do not
    // include, so they are checked here by themselves.
    const auto *Alert = dynamic_cast<const TPatientAlertPlugInItem *>(List.Items(0));
    ASSERT_TRUE(Alert);
    EXPECT_EQ(Alert->AlertType, TPatientAlertAlertType::atInformation);
    // Normal and pop-up are both offered for the billing tabs.
    EXPECT_EQ(Alert->ShowTypes, (TPatientAlertShowTypes{TPatientAlertShowType::stNormal,
                                                        TPatientAlertShowType::stPopup}));
    EXPECT_TRUE(dynamic_cast<const TZOLTConfigurePlugInItem *>(List.Items(1)));
    EXPECT_TRUE(dynamic_cast<const TEDIProfileTypePlugInItem *>(List.Items(2)));
    // The one group: the data-mining group "Billing", asked for with its criteria.
    TZOLTPlugInGroupList Mining{true};
    // The list from above is reused and gains the criteria item; only the separate group list is
    // looked at from here on.
    BillingPlugIn()->GetItems(QLatin1String(T::DataMiningCriteria), Mining, List, {}, {});
    ASSERT_EQ(Mining.Count(), 1);
    EXPECT_EQ(Mining.Items(0)->GroupTitle, "Billing");
    EXPECT_EQ(Mining.Items(0)->OrderID, 50);
}

// Covers what the module brings besides items: permissions of its own, permissions in the shared
// master list, data IDs and default settings. The module's own tables are compared whole and in
// order, the shared lists only by looking up the expected entries, since they can hold those of
// others.
TEST(BillingRegistrations, PermissionsDataIDsAndSettingsAsTheirTablesGiveThem) {
    QStringList Module;
    // The two texts go into one arg call, which replaces %1 and %2 together, so a percent sign in
    // an ID could not be taken for a placeholder. The number fills %3 afterwards.
    for (const TZOLTPlugInClientHelperPerm &Perm : BillingPlugIn()->Perms())
        Module << QStringLiteral("%1|%2|%3").arg(Perm.PermID, Perm.PermName).arg(Perm.PermVal);
    // A value of 17 or 15 is a number stored with the permission, and the settings page is the
    // only row with 1. The first field is the ID that items refer to and the second the text
    // shown, as in "DEPOSITSLIP|Deposit Slip|17".
    EXPECT_EQ(
        Module,
        (QStringList{"Credit Card Usage|Credit Card Usage|17",
                     "Daysheet|Daysheet|17",
                     "DEPOSITSLIP|Deposit Slip|17",
                     "Diagnosis by Patient|Diagnosis by Patient|17",
                     "Diagnosis Usage|Diagnosis Usage|17",
                     "Expected Income|Expected Income|17",
                     "Payment Analysis|Payment Analysis|17",
                     "Procedure Analysis|Procedure Analysis|17",
                     "Procedures by Patient|Procedures by Patient|15",
                     "Procedure Usage|Procedure Usage|15",
                     "Receipt|Receipt|17",
                     "Top Diagnosis|Top Diagnosis|17",
                     "Visit Detail List|Visit Detail List|17",
                     "Visits per Insurance|Visits per Insurance|17",
                     "Aging Report|Aging Report|17",
                     "Amount Charged|Amount Charged|17",
                     "Collection Report|Collection Report|17",
                     "Credit Balances|Credit Balances|17",
                     "Audit Trail Report|Audit Trail Report|17",
                     "Statements|Statements|17",
                     "Claim Profiles|Claim Profiles|15",
                     "Remit Report|Remit Report|17",
                     "Audit Trials|Audit Trials|15",
                     "Electronic Remits|Electronic Remits|15",
                     "Sent Claims Management|Sent Claims Management|15",
                     "Transmit / Print Claims|Transmit / Print Claims|17",
                     "Incoming Referral Usage|Incoming Referral Usage|17",
                     "Top Incoming Referrals|Top Incoming Referrals|17",
                     "Admin Tools - Recalculate Balances|Admin Tools - Recalculate Balances|17",
                     "Admin Tools - Remove Orphaned Subtransactions|Admin Tools - Remove "
                     "Orphaned Subtransactions|17",
                     "Admin Tools - Fix Phantom Insurance|Admin Tools - Fix Phantom "
                     "Insurance|17",
                     "Configure - Billing Settings|Configure - Billing Settings|1",
                     "REMITLIST|Remit List|17",
                     "PAYMENTLIST|Payment List|17",
                     "DEPOSITLIST|Deposit List|17",
                     "ESTIMATELIST|Estimate List|17",
                     "ALLOWABLESBYPROCEDURE|Allowables By Procedure|17",
                     "LOSSPREVENTIONREPORT|Loss Prevention Report|17"}));
    // Same three fields as above, but for the shared master list. "LOSSPREVENTIONREPORT" stands in
    // both tables, so the module registers it in both ways.
    const QStringList Master{"EDITLOCKEDTRANS|Edit Locked Transactions|17",
                             "LOCKTRANSACTIONS|Lock Transactions|17",
                             "Number of Visits|Number of Visits|17",
                             "Real Income|Actual Income|17",
                             "STATEMENTSETTINGS|Statement Settings|15",
                             "Top Procedures|Top Procedures|17",
                             "Patient Authorizations|Authorization|15",
                             "INSURANCEREASON|Insurance Reason|15",
                             "FINANCECHARGEPROFILE|Finance Charge Profiles|15",
                             "Remit Remarks|Remit Remark|15",
                             "Procedure Paid Report|Procedure Paid Report|17",
                             "WRITEOFFREPORT|Write Off Report|17",
                             "ADJUSTMENTREPORT|Adjustment Report|17",
                             "LOSSPREVENTIONREPORT|Loss Prevention Report|17",
                             "MUELIGIBILITY|Meaningful Use Eligibility Report|17"};
    // Each row is cut at its bars: "Patient Authorizations|Authorization|15" looks up the first
    // part, then compares the description with "Authorization" and the value with 15.
    for (const QString &Row : Master) {
        SCOPED_TRACE(Row.toStdString());
        const TZOLTDataListItem *Perm =
            ZOLTPermissionsMasterList()->LookUp(Row.section(u'|', 0, 0));
        // The lookup gives a null pointer for an unknown ID, so the test stops here before the
        // pointer is used; the trace names the row.
        ASSERT_TRUE(Perm);
        EXPECT_EQ(Perm->ItemDesc, Row.section(u'|', 1, 1));
        EXPECT_EQ(Perm->AsInteger(), Row.section(u'|', 2, 2).toInt());
    }
    // The loop above finds only entries that are expected and absent. Counting the registration
    // table's master steps catches the opposite case, a permission registered without a row in
    // this test.
    int Rows = 0;
    for (int I = 0; I < BillingRegistrations::RowCount(); ++I)
        Rows += BillingRegistrations::Row(I).Step == BillingRegistrations::TStep::Master;
    EXPECT_EQ(Rows, Master.size());

    // An ID and its caption may differ, as "Patient Authorizations" and "Authorization" do, so
    // both are spelled out. Writing std::pair in each element turns the literals into plain
    // pointers and gives the elements one common type.
    for (const auto &[ID, Caption] : {std::pair{"STATEMENTSETTINGS", "Statement Settings"},
                                      std::pair{"Patient Authorizations", "Authorization"},
                                      std::pair{"INSURANCEREASON", "Insurance Reason"},
                                      std::pair{"FINANCECHARGEPROFILE", "Finance Charge Profiles"},
                                      std::pair{"Remit Remarks", "Remit Remark"}})
        EXPECT_EQ(ZOLTDataIDsMasterList().GetItemName(QLatin1String(ID)), QLatin1String(Caption));

    // The first field names the list that holds the setting: "Users" for a user's own,
    // "Application" for one shared by all.
    QStringList Settings;
    for (const TZOLTPlugInClientHelperConfig &Config : BillingPlugIn()->Configs())
        Settings << QStringLiteral("%1|%2|%3")
                        .arg(Config.ConfigName, Config.ConfigItemName)
                        .arg(Config.ConfigValBool);
    // The last field is the default as 0 or 1. Only the warning about an existing visit starts
    // switched on.
    EXPECT_EQ(
        Settings,
        (QStringList{"Users|COPYTREATMENTDIAGPOINTERS|0", "Application|BlankRendProvOnNewVisits|0",
                     "Users|VISITCOPYSTARTENDONCOPYFROM|0", "Users|WARNIFVISITEXISTSFORDOS|1"}));
    // The 23 pictures of the store.
    ASSERT_TRUE(BillingGlobals());
    // Each picture is fetched by its name as the module's windows would ask for it, and the name
    // is printed if the image comes back empty.
    for (int I = 0; I < BillingImageCount(); ++I)
        EXPECT_FALSE(BillingGlobals()->Image(QLatin1String(BillingImageName(I))).isNull())
            << BillingImageName(I);
}

// -- the windows still to come

class BillingNeighbours : public TBillingSuite {};

// An item whose window is not built must answer in a way its host can use. A navigator item is
// executed and shows a message, a tab is asked for a panel, and an alert place gives no object.
// The items whose windows exist are checked for their real interfaces.
TEST_F(BillingNeighbours, EachKindOfItemSaysItIsNotAvailableYetTheWayItsHostUsesIt) {
    const auto Object = [](const char *Type, const char *ID) {
        return BillingPlugIn()->CreateInstance(QLatin1String(Type), QLatin1String(ID), {});
    };
    // The message names the item by its title, so the text also proves that the right item was
    // run.
    EXPECT_EQ(AnsweredBoxes([] {
                  BillingPlugIn()->ExecuteItem(QLatin1String(T::MainNavigator),
                                               QStringLiteral("167248D598164944809218D950E3CDBF"),
                                               {});
              }),
              QStringList{"Claims Manager is not available yet."});
    // A tab is placed and never executed: the Estimates tab is the real one by now.
    {
        const TInterfacePtr<IZOLTPlugInItemIntf> Tab =
            Object(T::CentralTabs, "CA12F64BE7FA4767BA7DC0FB786E6454");
        EXPECT_FALSE(TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Tab));
        EXPECT_TRUE(TInterfacePtr<ICentralPlugInIntf>::Query(Tab));
        EXPECT_TRUE(TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Tab));
        EXPECT_FALSE(TInterfacePtr<IZOLTEditorPlugIn>::Query(Tab)) << "no stand-in page";
    }
    // The "Claim" EDI profile type is the module's own editor by now (it opens on a server).
    const TInterfacePtr<IZOLTPlugInItemIntf> Profile =
        Object(TEDIProfileConstsClient::PlugInTypeID, "58EFA555E64E47A180FF88157085BEE1");
    // Only the interface is asked for here; nothing is opened, as that needs a server.
    EXPECT_TRUE(TInterfacePtr<IEDIProfileType>::Query(Profile));
    // The alert place has no object.
    EXPECT_FALSE(Object("2A9A366CA480468CAD622E40AFAC44FD", "79B03D19E3209F5BECF274743B18C702"));
}

// A later unit sets its window from a registrar of its own, which may run before the module's
// registrations or after them; an empty opener brings the stand-in back.
TEST_F(BillingNeighbours, ALaterWindowPlugsInByItemIDWhateverTheOrderOfRegistration) {
    // A registry of its own keeps the ID "X1" and its opener out of the module's registry, which
    // other tests read.
    TModuleNeighbourWindows Windows(QStringLiteral("Test"));
    int Made = 0;
    // The opener is set before the item exists, which is the harder of the two orders. It returns
    // an empty interface on purpose: the counter alone shows whether it was called.
    Windows.SetOpener(QStringLiteral("X1"), [&Made] {
        ++Made;
        return TInterfacePtr<IZOLTPlugInItemIntf>();
    });
    // An opener without an item stays dormant: the registry does not report the ID as contained,
    // and Create gives nothing.
    EXPECT_FALSE(Windows.Contains(QStringLiteral("X1")));
    EXPECT_FALSE(Windows.Create(QStringLiteral("X1"))) << "no item of that ID yet";
    // The ampersand marks a keyboard shortcut in the caption and is dropped from the message, so
    // "&Later Window" becomes "Later Window is not available yet."
    Windows.Add(QStringLiteral("X1"), ModuleNotAvailableYetText(QStringLiteral("&Later Window")),
                TModuleNeighbourHost::nhAction);
    const TZOLTPlugInFactoryProc Factory = Windows.Factory(QStringLiteral("X1"));
    Factory();
    EXPECT_EQ(Made, 1);
    Windows.SetOpener(QStringLiteral("X1"), {});
    EXPECT_EQ(Windows.Text(QStringLiteral("X1")), "Later Window is not available yet.");
    EXPECT_TRUE(TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Factory()));

    // The module's own: set from its registration table.
    EXPECT_TRUE(
        BillingNeighbourWindows().HasOpener(QStringLiteral("599B775A8E774933AB883B0CD15D8EEE")));
    // This is the Claims Manager's ID. Having no opener is why the test above gets the "not
    // available yet" message from it; once its window is set, both checks have to change.
    EXPECT_FALSE(
        BillingNeighbourWindows().HasOpener(QStringLiteral("167248D598164944809218D950E3CDBF")));
}

// Lookups by the EDIID are exact, and each hands out a new instance of the registry's interface;
// a format this build does not have hands out nothing.
TEST_F(BillingNeighbours, TheEDIRegistriesListTheirFormatsAndLookUpByTheExactEDIID) {
    // FillList fills two parallel lists: the name at a position belongs to the ID at the same
    // position, so the two must be changed together.
    TStringList ValueList, NameList;
    EDIAuditTrailPlugIns()->FillList(ValueList, NameList);
    QStringList Values, Names;
    for (int I = 0; I < ValueList.Count(); ++I)
        Values << ValueList.Strings(I);
    for (int I = 0; I < NameList.Count(); ++I)
        Names << NameList.Strings(I);
    EXPECT_EQ(Values, (QStringList{
                          "5BB8A021C5F344CE945D9B27563DAC63", "706AF1D505D04535988E005F080D161C",
                          "C935DD569D5543EF927EFC09F7A80094", "D0DADAA369584EB0B3B71B0D782D7EFB"}));
    EXPECT_EQ(Names, (QStringList{"ANSI X12 277 5010", "Alabama BCBS/Medicare Non-HIPAA",
                                  "Alabama BCBS/Medicare HIPAA", "Generic Text Report"}));
    // The table holds the functions, not their results, so each registry is fetched only when its
    // case is checked.
    const struct {
        TEDIPlugInManager *(*Registry)();
        int Count;
    } Counts[] = {
        {&EDIClaimPlugIns, 1}, {&EDIRemitPlugIns, 1}, {&EDIFuncAckPlugIns, 1}, {&PaperPlugIns, 3}};
    for (const auto &Case : Counts)
        EXPECT_EQ(Case.Registry()->Count(), Case.Count);
    // Paper forms use a readable EDIID in place of a 32-digit one, and position 1 is the form
    // looked up below.
    EXPECT_EQ(PaperPlugIns()->Items(1).EDIID, "CMS-1500");
    EXPECT_EQ(PaperPlugIns()->Items(1).EDIName, "CMS-1500 Form NPI");

    // The 837 writer is built; a format not built yet is no format, and lookups are exact.
    const QString Claim = QStringLiteral("549E4FFDC764461281EEB8CE4F2F659A");
    // The first instance is held until after the comparison. If it were released, the second could
    // be created at the same address and the two would look like one.
    const TInterfacePtr<IEDIClaim> First = GetEDIClaimIntf(Claim);
    ASSERT_TRUE(First);
    EXPECT_NE(First.get(), GetEDIClaimIntf(Claim).get()) << "a fresh instance each time";
    TZOLTParamCollection Params;
    // The writer must announce its parameters without any claim data having been given to it.
    First->RequestParams(Params);
    EXPECT_EQ(Params.Count(), 28);
    // Lower case, an empty ID and a trailing space must each find nothing, so a stored ID has to
    // be passed on unchanged, without trimming or change of case.
    EXPECT_FALSE(GetEDIClaimIntf(Claim.toLower()));
    EXPECT_FALSE(GetEDIClaimIntf(QString()));
    EXPECT_FALSE(GetEDIClaimIntf(Claim + QLatin1Char(' ')));
    // The ID exists, but in the claim registry. A lookup never searches the other registries.
    EXPECT_FALSE(GetPaperIntf(Claim)) << "another registry's format";
    EXPECT_TRUE(GetEDIRemitIntf(QStringLiteral("541AD1C5D51F4C9F8ABFD2658DCC5EEA")));
    EXPECT_TRUE(GetEDIFuncAckIntf(QStringLiteral("D37ECB1905D846DBB15B62619DF45AF1")));
    EXPECT_TRUE(GetPaperIntf(QStringLiteral("CMS-1500")));
    EXPECT_FALSE(GetPaperIntf(QStringLiteral("cms-1500")));

    // A factory of the wrong kind of object is an error, not a reader.
    class TWriter : public TZOLTInterfacedObject, public IEDIClaim {
        // The writer offers the claim interface and no paper interface, which makes it the wrong
        // kind of object for the lookup below. Its methods stay empty because they are never
        // reached.
        KV_INTERFACES(TZOLTInterfacedObject, IEDIClaim)
    public:
        void RequestParams(TZOLTParamCollection &) override {}
        void PrepareClaimFile(const TStringList &, TStringList &, TdatClaimData *,
                              const TZOLTStatusProc &, IEDIMsgs *) override {}
    };
    // A paper form not built yet.
    const QString Paper = QStringLiteral("CMS-1500");
    // The opener returns the plain base interface, so the compiler accepts a writer under a paper
    // form's ID. The mismatch shows only when the lookup asks the object for the paper interface.
    SetEDIPlugInOpener(Paper, [] { return TInterfacePtr<IInterface>(NewInterfaced<TWriter>()); });
    // A wrong object throws, whereas an unknown format gives an empty result. A caller can
    // therefore treat empty as "not available" without hiding a faulty registration.
    EXPECT_THROW(GetPaperIntf(Paper), EIntfCastError);
    SetEDIPlugInOpener(Paper, {});
    EXPECT_FALSE(GetPaperIntf(Paper));
    EXPECT_EQ(EDIDataTypesBillingConsts()->ClaimStatus->ID, "403AEE6898084F738B64E728243D0156");
}

} // namespace
