// The module's code in this program, against KVLocalServer where it reads data: its tables of
// registrations, the neighbour windows' stand-ins, the constants, the drug lookups and the
// chart explorer inside a demo patient's Central window.
#include "ChartsSuite.h"
#include "LoadedModule.h"
#include "uBillingReport.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "NoteTestObjMan.h"

#include "FamilyHealthHistory.Include.Shared.h"
#include "uEncounterNoteEngine.h"
#include "uEncounterNotePanels.h"
#include "PatientAlert.Charts.h"
#include "PatientEducation.Include.Shared.h"
#include "Vaccine.Include.Shared.h"
#include "uChartTabExplorer.h"
#include "uExploreEncounters.h"
#include "uChartsGlobals.h"
#include "uChartsNeighbourWindows.h"
#include "uChartsNeighbourWrappers.h"
#include "uChartsRegistrations.h"
#include "uChartsSvcClients.h"
#include "uMedicationData.h"
#include "uMedicationInclude.h"
#include "uPlugInIntfCharts.h"

#include "uCentral.h"
#include "uObjectManagerInclude.h"
#include "uZOLTConstHelper.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTDataIDs.h"
#include "uZOLTDataList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"

#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"

#include "RichText/RVBuilder.h"
#include "RichText/RVItem.h"
#include "RichText/RVNative.h"
#include "UI/Forms.h"
#include "UI/RichViewEdit.h"
#include "UI/ThemeIcons.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace T = ZOLTPlugInItemTypes;

// A static inside a function, built on first use and shared by all logging tabs. It outlives a
// test, so SetUp clears it.
QStringList &TabLog() {
    static QStringList Log;
    return Log;
}

// A hosted chart-explorer window that tells what happens to it.
class TLoggingTab : public TZOLTInterfacedObject,
                    public IZOLTPlugInItemIntf,
                    public IZOLTPlugInItemPanelIntf,
                    public ICentralPlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemPanelIntf,
                  ICentralPlugInIntf)
public:
    explicit TLoggingTab(QString ATitle)
        : Title(std::move(ATitle)) {}
    // The entry makes the moment of destruction visible. Without it a test could not tell whether
    // the old window went before the new one got its patient.
    ~TLoggingTab() override { TabLog() << Title + QStringLiteral(" gone"); }
    void Prepare(QWidget *Parent) override {
        FPanel = new QLabel(Title, Parent);
        // Hosted counts labels by this name, so changing it here alone would make the count miss
        // the test's windows.
        FPanel->setObjectName(QStringLiteral("lblTestTab"));
    }
    QWidget *GetWinControl() override { return FPanel; }
    // The label may already have gone with its parent widget. The QPointer is null then, and
    // deleting null does nothing.
    void FreePanel() override { delete FPanel.data(); }
    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override {
        TabLog() << Title + QStringLiteral(" patient ") + QString::number(Patient.PatientID);
    }
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    // Constantly busy, so that the explorer's own answer shows whether it passes on what the
    // hosted window says.
    bool IsBusy() override { return true; }

    QString Title;

private:
    QPointer<QLabel> FPanel;
};

// With MakesNothing the factory answers with an empty interface, which plays a module that
// registers a tab but cannot deliver its window.
void AddExplorerItem(const char *ID, const char *Group, const char *Title, bool MakesNothing) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QLatin1String(T::ChartExplorerTabs);
    Item->Index = QLatin1String(ID);
    Item->GroupIndex = QLatin1String(Group);
    Item->Title = QLatin1String(Title);
    // The module's Vaccinations item has order 10, so order 5 puts "Shots" in front of it. That is
    // why selecting the group brings up the test's window first.
    Item->OrderID = 5;
    const QString Name = QLatin1String(Title);
    // The factory runs long after this function has returned, so the title is captured as a copy
    // and not as the pointer.
    ChartsPlugIn()->AddPlugInItem(std::move(Item), [Name, MakesNothing] {
        return MakesNothing ? TInterfacePtr<IZOLTPlugInItemIntf>()
                            : TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TLoggingTab>(Name));
    });
}

// Test items beside the module's own, and a second file's group of the same ID as one of the
// module's.
void RegisterExplorerTestItemsOnce() {
    // The plug-ins outlive a single test, and a second registration would double the tabs. The
    // items stay for the rest of the process, which other tests in it have to allow for.
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    AddExplorerItem("E0000000000000000000000000000001", ChartsGroups::Vaccinations, "Shots", false);
    AddExplorerItem("E0000000000000000000000000000002", ChartsGroups::RadiologyOrders, "X-Ray List",
                    false);
    AddExplorerItem("E0000000000000000000000000000003", ChartsGroups::RadiologyOrders, "Empty One",
                    true);
    // No group has this ID. The item is there to show that a tab without a group is left out and
    // does no harm.
    AddExplorerItem("E0000000000000000000000000000004", "00000000000000000000000000000000",
                    "Homeless", false);
    auto Group = std::make_unique<TZOLTPlugInGroup>();
    Group->ItemTypeID = QLatin1String(T::ChartExplorerTabs);
    Group->GroupIndex = QLatin1String(ChartsGroups::Encounters);
    Group->GroupTitle = QStringLiteral("Encounters again");
    Group->OrderID = 50;
    // Registered through another plug-in than the module's own, so the same group ID arrives from
    // two sources. The explorer must still make one Encounters tab.
    ZOLTLibPlugIn()->AddPlugInGroup(std::move(Group));
}

class ChartsEndToEnd : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    // Sign-in values and configuration are set before the plug-ins are loaded. The log is cleared
    // last, so anything written while loading does not count.
    void SetUp() override {
        TLocalServerSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().Values[QStringLiteral("Patients")] = 0xF;
        Login()
            .AddConfig(QStringLiteral("Application"))
            ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
        LoadProgramPlugIns();
        TabLog().clear();
    }
    void TearDown() override {
        TLocalServerSuite::TearDown();
        // The service list is shared by the process. Its current entries are set to null so that
        // the next test does not start with those of the ended session.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // The message boxes shown while Run runs, each answered with its first visible button.
    static QStringList AnsweredBoxes(const std::function<void()> &Run) {
        QStringList Boxes;
        QTimer Answerer;
        // The ticks arrive inside the box's own event loop, which is why a timer can close a box
        // that Run is waiting on. A tick without an open box gets null from the cast and does
        // nothing.
        QObject::connect(&Answerer, &QTimer::timeout, [&] {
            if (auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget())) {
                Boxes << Box->lblMessage1->text();
                Box->bbnOk->Click();
            }
        });
        Answerer.start(20);
        Run();
        return Boxes;
    }
    // The windows the explorer hosts: the stand-ins' and the test's.
    static int Hosted(const QWidget &Explorer) {
        // The comparisons add 0 or 1 per label. The encounters window is a real form without such
        // a label, so it is counted by its class.
        int Count = 0;
        for (const QLabel *Label : Explorer.findChildren<QLabel *>())
            Count += Label->objectName() == QLatin1String("lblNeighbourWindow") ||
                     Label->objectName() == QLatin1String("lblTestTab");
        return Count + int(Explorer.findChildren<TfrmExploreEncounters *>().size());
    }
    static QStringList OuterTitles(const TfrmChartTabExplorer &Explorer) {
        QStringList Titles;
        for (int I = 0; I < Explorer.pgeExplorer->count(); ++I)
            Titles << Explorer.pgeExplorer->tabText(I);
        return Titles;
    }
    // Returns a pointer into the explorer's own list, good while that list stands, or null when no
    // group has the ID. Callers assert on it before use.
    static const TfrmChartTabExplorer::TGroup2Tab *Group(const TfrmChartTabExplorer &Explorer,
                                                         const char *ID) {
        for (const auto &G : Explorer.Groups())
            if (G.GrpIdx == QLatin1String(ID))
                return &G;
        return nullptr;
    }
};

// The plug-in answers by type while the table is in load order. The answers therefore go into a
// map and are read back by walking the registrations, so the comparison covers order as well as
// content. A change to a title, order or permission in the table needs the same change here.
TEST_F(ChartsEndToEnd, TheRegisteredItemsAreTheTableRowByRow) {
    // Type, ID, group, title, order, permission, supports; in load order within a type.
    const QStringList Expected{
        "9C7F042A|7950E2D3A56349EAA20399F69D442188|978C54F4717D44F29AF7D4CCAA065684|E and M "
        "Coder|10|E and M Coder|",
        "84E3A7C3|B425206925FD4119B9FA5085F599B66E||Encounter Bulk Sign Off|0||",
        "BFAFB7E6|CPE||Print patient education|0||",
        "BFAFB7E6|CRB||Transfer information to billing|0||",
        "BFAFB7E6|CMD||Process prescriptions|0||",
        "BFAFB7E6|CSN||Sign open encounter|0||",
        "BFAFB7E6|CGT||Generate referral letter for referring physician|0||",
        "BFAFB7E6|IRF||Initiate referral|0||",
        "BFAFB7E6|CPR||Print letter for referring physician|0||",
        "BFAFB7E6|LOR||Finalize lab order|0||",
        "BFAFB7E6|LRO||Release lab order|0||",
        "B0B93BB3|9121360665D348F8B3D2DC2C4CC50BA1||Encounter Billing Report|0|Encounter Billing "
        "Report|",
        "B0B93BB3|B4F21BB9BC7743AFAD0455EE6F731848||Reading Graphs|0|Reading Graphs|PATIENTID",
        "6BF9BA90|5176EF5DC6F544DC9BAC825ACFCB9CE6||Create Encounter|300||",
        "B0B93BB3|DCE24F3FB4FB42BC81DC313F965CBFBD||Current Health Report Summary|0|Current Health "
        "Summary Report|PATIENTID",
        "4458F3F5|3EEC8FE3CDFA478A935AED018C92DF64|1EB614B7E0B243D5B6525D3ABE07DA7C|Summary|0||",
        "B0B93BB3|CC494EAB2D5E417FBCDEF21E7123A3FC||Flowsheet Report|0|FLOWSHEETREPORT|",
        "F767709A|8F207401F8714AB0ABAEF25A3E5B51D7|C66EDC45064F4A428574326F4D2F8A55|Encounters|0||",
        "F767709A|D1DA25FEB62049FAAF3AF013B03C929C|266B793968964D42ABCC84401059DF7A|Referrals|0||",
        "F767709A|430A4A216CD542F4B1BE311B877EA274|2232337C0C004A0CAC4E2C0D710A3D2E|Problems|0||",
        "F767709A|87D4071D81074F438A4F3653F64BECAE|37A7E0A076E842E2BCAD961CB40DC32C|Amendments|12|"
        "|",
        "F767709A|0E7AB8F672E0439C800CE437C106B3D3|13DCEDD236B54C49B01C0AC3B2F795DE|Allergies|0||",
        "F767709A|BE9E24F165044ABF8A519C007641CF6A|6111451A52254284AFF9422C6E102332|Lab "
        "Orders|10||",
        "F767709A|B3B3A6F50D0947D5BEE5F092A2CBFE59|73A1D9A97A1442109755026A94FEF789|Radiology|11||",
        "9C7F042A|DBA251D416404E06885806271E8D864E|601A62FA32CE41E5BDDD029C717FB089|Allergy "
        "Quicks|9|ALLERGYQUICK|",
        "84E3A7C3|BED5DE1F1F19433FACDED659965023BE||Records Request|0|RECORDSREQUEST|",
        "4458F3F5|43C38B6D35D04089AA46EFA617D3856E|1EB614B7E0B243D5B6525D3ABE07DA7C|Chart "
        "Explorer|1||",
        "4458F3F5|C4D50DE7305E4D90ADDF46A63E437F3C|1EB614B7E0B243D5B6525D3ABE07DA7C|"
        "Pregnancies|4|Pregnancies|",
        "4458F3F5|5DB06DDFC2FA4A22A7934B69A44E7182|1EB614B7E0B243D5B6525D3ABE07DA7C|"
        "Flowsheet|5||",
        "B0B93BB3|DF2D9F12A02A4E0589D9A33888AB4B24||Pregnancy Due Date List|0|PREGNANCYDUEDATE|",
        "4A7616A8|9E88C1A46FEF4091B6D9D53C7F04B874|EBFE4A7BCC1345E5A4EFBDD64CBD4510|Update Vital "
        "Values|0|Admin Tools - Update Vital Values|",
        "0F0A98BD|235E0CBFC964415DADCDAB95947853DF||Clinical Data Validation|1|Configure - "
        "Clinical Data Validation|",
        "2A9A366C|22802001636E4993A8182ABCDCE72410|Charts|Central Tab - Charts|100||",
        "D585AF74|010906A97F1849A38928E0A5F4311DDD||CHART|0||",
        "6BF9BA90|BA2922A26C6A4DDEB966684EE8AB4A26||Open Chart In Central|20||",
        "F82D78A5|AF579960FBE44A9EB43D73DF7F5AEEC2||Open Chart In Central|20||",
        "373B5FE0|D4F4B99A1922470093CE52A36251751B||Open Chart In Central|0||",
        "ACB15EE4|FB57BB70E77E4889A6B2807967069E9D||Prescription Options|1|PRESCRIPTIONSETTINGS|",
        "B0B93BB3|C31F1850D3164303AB77A645FD5F16BC||Prescription List|0|PRESCRIPTIONLIST|",
        "B0B93BB3|28D87C9F5E514D4A8771CB8CE142FF5D||Lab Order "
        "Requisition|0|LABORDERREQUISITION|LABORDERID",
        "84E3A7C3|6AD83DFD5BD74A7D97E2102AADFD4D4F||Lab Order Manager|0||",
        "84E3A7C3|3B9CA827A2574656A818136F59F1D726||Lab Results|0||",
        "B0B93BB3|A05081E8BABC4290AF6DBED213B8490A||Vaccination List|0|VACCINATIONLIST|",
        "B0B93BB3|0EFFA8C3B903475DB4545B942A433ABD||Alabama Certificate of Immunization (Blue "
        "Card)|0|ALBLUECARD|PATIENTID",
        "F767709A|7E53D9846D0742C39A41205E196CD772|B3138D48092A400F9421FDDF00720DCD|"
        "Vaccinations|10||",
        "0F0A98BD|16311C67489D4D6F8714427EF4004530||Drug Interaction "
        "Settings|1|DRUGINTERACTIONSETTINGS|",
        "0F0A98BD|3BA43F3A42E84E5EB43D09FD325E6AE7||Template Settings|99|TEMPLATESETTINGS|",
        "4458F3F5|602F5A80F8644B2B87A1133F3EA04027|1EB614B7E0B243D5B6525D3ABE07DA7C|Clinical "
        "Decision Support|4||",
        "B0B93BB3|ADB17D62C73143258DC660F90B3C647A||Health Maintenance Rules "
        "Due|0|HEALTHMAINTENANCERULES|",
        "84E3A7C3|1AF7E4C5BBA449B2BE64B2040FB24150||Clinical Quality Measures Dashboard: "
        "2014|0||",
    };
    QStringList Types, Registered;
    // Keeps the first occurrence of each type, so GetItems is asked once per type although many
    // rows share one.
    for (int I = 0; I < ChartsRegistrations::ItemCount(); ++I)
        if (!Types.contains(QLatin1String(ChartsRegistrations::Item(I).TypeID)))
            Types << QLatin1String(ChartsRegistrations::Item(I).TypeID);
    // Asked type by type, as the host asks; then back into load order.
    QMap<QString, QString> ByID;
    for (const QString &Type : Types) {
        TZOLTPlugInGroupList Groups{true};
        TZOLTPlugInItemList Items{true};
        ChartsPlugIn()->GetItems(Type, Groups, Items, QString(), QString());
        for (int I = 0; I < Items.Count(); ++I) {
            const TZOLTPlugInItem *Item = Items.Items(I);
            // These are in the plug-in if the explorer test ran earlier in the same process.
            // Skipping them makes the result independent of the order of the tests.
            if (Item->Index.startsWith(QLatin1String("E0000000")))
                continue; // the explorer test's own
            // The key uses the full type ID, while the text shows its first eight characters to
            // keep the rows readable.
            ByID.insert(Item->ItemTypeID + Item->Index,
                        QStringList{Item->ItemTypeID.left(8), Item->Index, Item->GroupIndex,
                                    Item->Title, QString::number(Item->OrderID), Item->Permission,
                                    Item->Supports}
                            .join(u'|'));
        }
    }
    // A registration the plug-in did not give back yields an empty string at its own place, so the
    // failure points to the row.
    for (int I = 0; I < ChartsRegistrations::ItemCount(); ++I)
        Registered << ByID.value(QLatin1String(ChartsRegistrations::Item(I).TypeID) +
                                 QLatin1String(ChartsRegistrations::Item(I).ID));
    EXPECT_EQ(Registered, Expected);

    // The kinds the host tells apart by class.
    TZOLTPlugInGroupList Groups{true};
    TZOLTPlugInItemList Reports{true};
    ChartsPlugIn()->GetItems(QLatin1String(T::Reports), Groups, Reports, QString(), QString());
    for (int I = 0; I < Reports.Count(); ++I) {
        // The host needs the report class and not just the type ID. A report registered as a plain
        // item would give null here.
        const auto *Report = dynamic_cast<const TZOLTPlugInItemReport *>(Reports.Items(I));
        ASSERT_TRUE(Report) << Reports.Items(I)->Title.toStdString();
        // Graph and Report exclude each other: the one graph has true and false, the other reports
        // false and true.
        const bool Graph = Report->Title == QLatin1String("Reading Graphs");
        EXPECT_EQ(Report->Graph, Graph) << Report->Title.toStdString();
        EXPECT_EQ(Report->Report, !Graph) << Report->Title.toStdString();
        EXPECT_TRUE(Report->ShowInMasterList);
    }
    // The navigator's items with a picture show a real one; the coder, the vital groups and the
    // drug library have one.
    TZOLTPlugInItemList Navigator{true};
    ChartsPlugIn()->GetItems(QLatin1String(T::MainNavigator), Groups, Navigator, QString(), {});
    QStringList Pictured;
    for (int I = 0; I < Navigator.Count(); ++I)
        if (const TZOLTPlugInItem *Item = Navigator.Items(I); Item->Bitmap) {
            EXPECT_TRUE(IsRealPicture(*Item->Bitmap)) << Item->Title.toStdString();
            Pictured << Item->Title;
        }
    EXPECT_TRUE(Pictured.contains(QStringLiteral("E and M Coder")))
        << Pictured.join(u',').toStdString();
    // "Vital Groups" and "Drugs" are not rows of the table above, so the pictures are also checked
    // for items that reach the plug-in in another way.
    EXPECT_TRUE(Pictured.contains(QStringLiteral("Vital Groups")))
        << Pictured.join(u',').toStdString();
    EXPECT_TRUE(Pictured.contains(QStringLiteral("Drugs"))) << Pictured.join(u',').toStdString();
}

TEST_F(ChartsEndToEnd, ThePermissionsAndDataIDsAreTheTableReadingGraphsInBothForms) {
    // Module permissions, as the login gets them.
    QStringList Module;
    // The key comes first and the shown name second. They often agree, but
    // "FLOWSHEETREPORT|Flowsheet Report|17" shows that they are separate values.
    for (const TZOLTPlugInClientHelperPerm &Perm : ChartsPlugIn()->Perms())
        Module << Perm.PermID + u'|' + Perm.PermName + u'|' + QString::number(Perm.PermVal);
    EXPECT_EQ(
        Module,
        (QStringList{
            "Drugs|Drugs|15", "Medications|Medications|15", "E and M Coder|E and M Coder|17",
            "Templates|Templates|15", "Encounter Billing Report|Encounter Billing Report|15",
            "Reading Graphs|Reading Graphs|17", "Encounters|Encounters|15",
            "Current Health Summary Report|Current Health Summary Report|15",
            "FLOWSHEETREPORT|Flowsheet Report|17",
            "Antepartum Record Report|Antepartum Record Report|15",
            "Postpartum Record Report|Postpartum Record Report|15",
            "Admin Tools - Update Vital Values|Admin Tools - Update Vital Values|17",
            "Configure - Clinical Data Validation|Configure - Clinical Data Validation|17",
            "PRESCRIPTIONSETTINGS|Prescription Options|17", "PRESCRIPTIONLIST|Prescription List|15",
            "LABORDERREQUISITION|Lab Order Requisition|17",
            "VACCINATIONLIST|Vaccination List|15"}));
    // The master list's, with their bits, and the data IDs' captions.
    const struct {
        const char *Key;
        const char *Caption;
        int Bits;
        // Tells the helper whether the key is also expected among the data IDs. The report and
        // settings keys in this selection are permissions alone.
        bool DataID;
    } Master[] = {
        {"PROBLEM", "Problem", 15, true},
        {"Reading Graphs", "Reading Graph", 15, true},
        {"RADIOLOGYORDERTEST", "Radiology Order Test", 0, true},
        {"Medication", "Medications", 0, true},
        {"PREGNANCYDUEDATE", "Pregnancy Due Date Report", 17, false},
        {"EncounterAddendum", "Encounter Addendum", 15, true},
        {"REFILLRES", "Refill Response", 17, true},
        {"ALBLUECARD", "Alabama Certificate of Immunization (Blue Card)", 17, false},
        {"TEMPLATESETTINGS", "Configuration - Template Settings", 17, false},
    };
    for (const auto &Row : Master)
        ExpectMasterListEntry(Row.Key, Row.Caption, Row.Bits, Row.DataID);
    // A row may count for both lists. 42 and 40 make 82 for 62 rows, so at least 20 rows are
    // permission and data ID at once.
    int MasterRows = 0, DataIDs = 0;
    for (int I = 0; I < ChartsRegistrations::PermissionCount(); ++I) {
        const auto &Row = ChartsRegistrations::Permission(I);
        // A row enters the permission count only if it is marked for the master list and has bits.
        // A data ID without bits, such as "Medication" in the selection above, adds to the second
        // count alone.
        MasterRows += Row.Master && Row.Bits;
        DataIDs += Row.DataID;
        if (Row.Master && Row.Bits) {
            EXPECT_TRUE(ZOLTPermissionsMasterList()->LookUp(QString::fromUtf8(Row.Key))) << Row.Key;
        }
        if (Row.DataID) {
            // The lookup gives a position, so zero is a hit as well. Testing for a true value
            // would wrongly reject the first entry.
            EXPECT_GE(ZOLTDataIDsMasterList().GetItemIndexByID(QString::fromUtf8(Row.Key)), 0)
                << Row.Key;
        }
    }
    EXPECT_EQ(ChartsRegistrations::PermissionCount(), 62);
    // "REFILLRES" grantable: who may answer a refill request.
    EXPECT_EQ(MasterRows, 42);
    EXPECT_EQ(DataIDs, 40);

    // The size is asserted first because the lines below index both entries.
    ASSERT_EQ(ChartsPlugIn()->Configs().size(), 2u);
    for (size_t I = 0; I < 2; ++I) {
        EXPECT_EQ(ChartsPlugIn()->Configs()[I].ConfigName, QStringLiteral("Users"));
        EXPECT_EQ(ChartsPlugIn()->Configs()[I].ConfigValInt, 0);
    }
    EXPECT_EQ(ChartsPlugIn()->Configs()[0].ConfigItemName, QStringLiteral("ActiveMedDefault"));
    EXPECT_EQ(ChartsPlugIn()->Configs()[1].ConfigItemName, QStringLiteral("TEMPLATEFONTSIZE"));
    EXPECT_TRUE(ZOLTEditors()->FindEditorClass(QStringLiteral("EncounterAddendum")));
    EXPECT_EQ(ChartsTemplateItemsMimeType(),
              QStringLiteral("application/x-kelvaro-template-items"));
}

TEST_F(ChartsEndToEnd, NeighbourOpenersSayWhatTheyWaitForUntilARealOneIsSet) {
    const QString BillingReport = QStringLiteral("9121360665D348F8B3D2DC2C4CC50BA1");
    // An empty opener brings the stand-in back; the real window returns at the end.
    ChartsNeighbourWindows().SetOpener(BillingReport, {});
    EXPECT_EQ(AnsweredBoxes([&] {
                  ChartsPlugIn()->ExecuteItem(QLatin1String(T::Reports), BillingReport, {});
              }),
              QStringList{"Encounter Billing Report is not available yet."});
    // A panel stand-in shows what comes later.
    {
        auto Placed = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(
            NewChartsNeighbourObject(ChartsNeighbourText(TChartsNeighbourKind::nkOrders, QString()),
                                     TChartsNeighbourHost::nhTab));
        ASSERT_TRUE(Placed);
        QWidget Host;
        Placed->Prepare(&Host);
        auto *Label = qobject_cast<QLabel *>(Placed->GetWinControl());
        ASSERT_TRUE(Label);
        EXPECT_EQ(Label->text(), QStringLiteral("This window comes with the orders subsystem"));
    }
    // A task action says it too.
    auto Task = TInterfacePtr<ITaskPlugInItemIntf>::Query(
        NewChartsNeighbourObject(ChartsNeighbourText(TChartsNeighbourKind::nkOrders, QString()),
                                 TChartsNeighbourHost::nhAction));
    ASSERT_TRUE(Task);
    EXPECT_EQ(AnsweredBoxes([&] { Task->ExecuteTask(nullptr); }),
              QStringList{"This window comes with the orders subsystem"});

    // A later window plugs in by item ID; nothing else moves.
    int Opened = 0;
    // The opener counts its calls and makes nothing, which is enough to show that CreateInstance
    // reaches it.
    ChartsNeighbourWindows().SetOpener(BillingReport, [&Opened] {
        ++Opened;
        return TInterfacePtr<IZOLTPlugInItemIntf>();
    });
    ChartsPlugIn()->CreateInstance(QLatin1String(T::Reports), BillingReport, {});
    // Taken out again before the count is checked. The lambda holds a reference to the local
    // counter and must not stay registered after the test.
    ChartsNeighbourWindows().SetOpener(BillingReport, {});
    EXPECT_EQ(Opened, 1);
    EXPECT_TRUE(ChartsPlugIn()->CreateInstance(QLatin1String(T::Reports), BillingReport, {}));
    ChartsNeighbourWindows().SetOpener(BillingReport,
                                       ChartsNeighbourOpener<TBillingReportWrapper>());
}

TEST_F(ChartsEndToEnd, TheExplorerBuildsTheGroupsAndHostsOneWindowAtATime) {
    RegisterExplorerTestItemsOnce();
    // The manager may hold lists from before the test items were added. Clearing comes after the
    // registration and before the explorer asks for its tabs.
    ZOLTGlobals()->PlugInManager->ClearCache();
    PatientPassRec Patient;
    Patient.PatientID = 5;
    auto Wrapper = NewInterfaced<TCentralExplorerWrapper>();
    // The interface pointer keeps the wrapper alive, while the plain pointer beside it is for
    // calling methods the interfaces do not offer.
    TInterfacePtr<IZOLTPlugInItemIntf> Hold(Wrapper);
    // The reference is good until FreePanel. After that Form() gives null and the explorer must
    // not be touched.
    TfrmChartTabExplorer &Explorer = *Wrapper->Form();
    QWidget Host;
    Wrapper->Prepare(&Host);
    // The patient is set once, while Encounters is in front. Windows that come later must get the
    // same patient from the explorer, as the log entries below show.
    Wrapper->SetPatient(Patient);
    EXPECT_EQ(
        OuterTitles(Explorer),
        (QStringList{"Encounters", "Documents", "Medication", "Problems", "Referrals",
                     "Vaccinations", "Allergies", "Lab Orders", "Radiology Orders", "Amendments"}))
        << "a second file's Encounters group makes no second tab";
    ASSERT_TRUE(Explorer.CurrentItem());
    EXPECT_EQ(Explorer.CurrentItem()->Title, QStringLiteral("Encounters"));
    EXPECT_FALSE(Explorer.IsBusy()) << "the Encounters tab is never busy";
    // Encounters holds one tab: no strip. Radiology Orders two: a strip; nothing for "Homeless".
    const auto *Encounters = Group(Explorer, ChartsGroups::Encounters);
    const auto *XRays = Group(Explorer, ChartsGroups::RadiologyOrders);
    ASSERT_TRUE(Encounters && XRays);
    // The host is not shown, so isVisible would be false for both strips. isVisibleTo asks whether
    // the strip would be seen if its page control were, which tells a hidden strip from one merely
    // not on screen yet.
    EXPECT_FALSE(Encounters->PageCtl->tabBar()->isVisibleTo(Encounters->PageCtl));
    EXPECT_TRUE(XRays->PageCtl->tabBar()->isVisibleTo(XRays->PageCtl));
    int Sheets = 0;
    for (const auto &G : Explorer.Groups())
        Sheets += G.PageCtl->count();
    // Four test items were registered and three appear: Shots, X-Ray List and Empty One. Empty One
    // has a sheet because the explorer makes the tab from the registration and calls the factory
    // when the tab is selected.
    EXPECT_EQ(Sheets, 12) << "Encounters, Medications, Problems, Referrals, Shots, Vaccinations, "
                             "Allergies, Lab Orders, Radiology, X-Ray List, Empty One, Amendments";

    // Documents: no module fills it here.
    Explorer.pgeExplorer->setCurrentIndex(1);
    EXPECT_FALSE(Explorer.CurrentPlugIn());
    EXPECT_FALSE(Explorer.IsBusy());
    // Vaccinations: the test's window gets the patient stored before.
    Explorer.pgeExplorer->setCurrentIndex(5);
    // Index 5 is Vaccinations, and its first sheet is Shots. One entry means that the window was
    // made once and received the patient once.
    EXPECT_EQ(TabLog(), QStringList{"Shots patient 5"});
    // The true comes from the logging tab. It is checked at the explorer and at the wrapper, since
    // the answer is passed up through both.
    EXPECT_TRUE(Explorer.IsBusy());
    EXPECT_TRUE(Wrapper->IsBusy());
    // Radiology Orders: the previous window goes before the next one comes; one at a time.
    Explorer.pgeExplorer->setCurrentIndex(8);
    // The middle entry is the point: "Shots gone" stands before the patient entry of the next tab.
    // Making the new window first would swap the last two entries.
    EXPECT_EQ(TabLog(), (QStringList{"Shots patient 5", "Shots gone", "X-Ray List patient 5"}));
    EXPECT_EQ(Hosted(Explorer), 1);
    // A factory that makes nothing leaves its tab empty and the explorer not busy.
    XRays->PageCtl->setCurrentIndex(1);
    // The earlier X-Ray List window must have gone too. If it were kept, the explorer would stay
    // busy on behalf of a tab that is no longer shown.
    EXPECT_FALSE(Explorer.CurrentPlugIn());
    EXPECT_FALSE(Explorer.IsBusy());
    EXPECT_EQ(Hosted(Explorer), 0);
    // Back to Encounters: its window with the patient, and one hosted window again.
    Explorer.pgeExplorer->setCurrentIndex(0);
    ASSERT_EQ(Hosted(Explorer), 1);
    auto *Explore = Explorer.findChild<TfrmExploreEncounters *>();
    ASSERT_TRUE(Explore);
    // The patient was set before this window existed, so the explorer must have handed it over
    // when it came back to the tab.
    EXPECT_EQ(Explore->Patient().PatientID, 5);
    // After this the wrapper has no form. IsBusy is asked once more because it has to answer
    // without one.
    Wrapper->FreePanel();
    EXPECT_FALSE(Wrapper->Form());
    EXPECT_FALSE(Wrapper->IsBusy());
}

TEST_F(ChartsEndToEnd, ADemoPatientsCentralWindowShowsTheChartGroupAndItsExplorer) {
    Login().Values[QStringLiteral("Transactions")] = 0xF;
    Login().Values[QStringLiteral("Superbills")] = 0x1F;
    // Another test may have filled the cache for other rights or fewer items. It is emptied before
    // the window collects its groups.
    ZOLTGlobals()->PlugInManager->ClearCache();
    OpenCentral(5, Main);
    TfrmCentral *Central = Last<TfrmCentral>();
    ASSERT_TRUE(Central);
    const TGroup2Tab *Chart = nullptr;
    // Chart points into the window's list of groups and is used only while the window is open. It
    // stays null if the group is missing, which the assertion catches.
    for (const TGroup2Tab &G : Central->Groups())
        if (G.GrpIdx == QLatin1String(ChartsGroups::Chart))
            Chart = &G;
    ASSERT_TRUE(Chart);
    // The orders are 0 Summary, 1 Chart Explorer, 4 Pregnancies, 4 Clinical Decision Support and 5
    // Flowsheet. The two fours keep the order in which they were registered.
    ASSERT_EQ(Chart->PageCtl->count(), 5);
    EXPECT_EQ(Chart->PageCtl->tabText(0), QStringLiteral("Summary"));
    EXPECT_EQ(Chart->PageCtl->tabText(1), QStringLiteral("Chart Explorer"));
    EXPECT_EQ(Chart->PageCtl->tabText(2), QStringLiteral("Pregnancies"));
    EXPECT_EQ(Chart->PageCtl->tabText(3), QStringLiteral("Clinical Decision Support"));
    EXPECT_EQ(Chart->PageCtl->tabText(4), QStringLiteral("Flowsheet"));
    // The outer page comes first and then the sheet inside the group. The explorer is looked up
    // only after both have been selected.
    Central->pgcMain->setCurrentWidget(Chart->GrpTabSheet);
    Chart->PageCtl->setCurrentIndex(1);
    auto *Explorer = Central->findChild<TfrmChartTabExplorer *>();
    ASSERT_TRUE(Explorer);
    EXPECT_EQ(Explorer->Patient().PatientID, 5);
    EXPECT_EQ(Explorer->pgeExplorer->tabText(0), QStringLiteral("Encounters"));
    // Ten groups, with or without the test items: those add sheets inside groups that exist and
    // bring no outer tab of their own.
    EXPECT_EQ(Explorer->pgeExplorer->count(), 10);
    // Switching tabs leaves one hosted window.
    for (int Tab : {4, 1, 0})
        Explorer->pgeExplorer->setCurrentIndex(Tab);
    EXPECT_EQ(Hosted(*Explorer), 1);
    Central->Close();
    FreeReleased();
}

TEST_F(ChartsEndToEnd, TheDrugLookupsReadTheServersTablesAndRequeryOnlyOnANewKey) {
    TdatMedicationData Data;
    ASSERT_TRUE(Data.LookupDrug(QStringLiteral("D1000000000000000000000000000002")));
    EXPECT_EQ(Data.TradeName(), QStringLiteral("Lisinopril"));
    ASSERT_TRUE(Data.LookupDrugForm(QStringLiteral("F1000000000000000000000000000001")));
    EXPECT_EQ(Data.Dosage(), QStringLiteral("500 mg capsule"));
    ASSERT_TRUE(Data.LookupDrugInstruction(QStringLiteral("I1000000000000000000000000000002")));
    EXPECT_EQ(Data.DrugInstructions(), QStringLiteral("Take 1 tablet by mouth once daily"));

    // Changed in the table behind the back of the data object, so that the next lookup shows
    // whether the row was read again.
    Exec(QStringLiteral("UPDATE CHDRUGS SET TRADENAME = 'Zestril ® 10' WHERE DRUGID = "
                        "'D1000000000000000000000000000002'"));
    ASSERT_TRUE(Data.LookupDrug(QStringLiteral("D1000000000000000000000000000002")));
    EXPECT_EQ(Data.TradeName(), QStringLiteral("Lisinopril")) << "the same key keeps its row";
    // A lookup of another drug in between makes the first key new again. Only then does the
    // changed name appear.
    ASSERT_TRUE(Data.LookupDrug(QStringLiteral("D1000000000000000000000000000001")));
    ASSERT_TRUE(Data.LookupDrug(QStringLiteral("D1000000000000000000000000000002")));
    EXPECT_EQ(Data.TradeName(), QStringLiteral("Zestril ® 10"));
    // A key with a quote is a value, never SQL.
    EXPECT_FALSE(Data.LookupDrug(QStringLiteral("x' OR '1'='1")));
    // A failed lookup must empty the fields. Keeping the row found before would show the name of
    // one drug under the key of another.
    EXPECT_TRUE(Data.TradeName().isEmpty());
    EXPECT_FALSE(Data.LookupDrugForm(QStringLiteral("nothing")));
    EXPECT_TRUE(Data.Dosage().isEmpty());
    // The database serves the whole suite, so the name is put back for the tests that print it.
    Exec(QStringLiteral("UPDATE CHDRUGS SET TRADENAME = 'Lisinopril' WHERE DRUGID = "
                        "'D1000000000000000000000000000002'"));
}

TEST_F(ChartsEndToEnd, AFailedSyndromicCallWritesNoFileAndLeavesAnOldOneAsItWas) {
    QTemporaryDir Dir;
    const QString Old = Dir.filePath(QStringLiteral("admit.hl7"));
    {
        // The inner block closes the file, so its content is written out before the client could
        // touch the same path.
        QFile File(Old);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("MSH|old");
    }
    TSyndromicSurveillanceSvcClient Client;
    const QString Fresh = Dir.filePath(QStringLiteral("discharge.hl7"));
    QString Chosen = Old;
    // Chosen is captured by reference, so assigning to it changes what the next save is given. The
    // callback itself is set once.
    Client.OnChooseFileName = [&] { return Chosen; };
    // The local server knows no encounter "ENC1": the call fails.
    EXPECT_ANY_THROW(Client.SaveSyndromicAdmitDataToFile(QStringLiteral("ENC1")));
    QFile File(Old);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), QByteArray("MSH|old"));
    // The second call names a file that does not exist yet. A failed call must not leave an empty
    // one behind.
    Chosen = Fresh;
    EXPECT_ANY_THROW(Client.SaveSyndromicDischargeDataToFile(QStringLiteral("ENC1")));
    EXPECT_FALSE(QFile::exists(Fresh));
    Chosen.clear();
    // The same encounter made the calls above throw. Getting false here means that an empty name
    // ends the save before the failing request is reached.
    EXPECT_FALSE(Client.SaveSyndromicAdmitDataToFile(QStringLiteral("ENC1"))) << "cancelled";
}

// -- without the server

TEST(ChartsConsts, EachAccessorGivesOneInstanceAndAFreedOneIsBuiltAgainEqual) {
    // The pointer is taken first and compared with a second call, which proves a shared instance
    // and not two equal ones.
    TPatientEducationConsts *Education = PatientEducationConsts();
    EXPECT_EQ(PatientEducationConsts(), Education) << "the module's load built it";
    EXPECT_EQ(Education->LinkType->GetItemName(QStringLiteral("M")), QStringLiteral("Drug"));
    EXPECT_EQ(VaccineConsts::Instance(), VaccineConsts::Instance());
    // "N" stands in two lists with different names, so a lookup in the wrong list would show.
    // "mom" gives "Unknown" while "MOM" further down gives "Mother": codes are compared with
    // regard to case, and one that is not found gets "Unknown" and no exception.
    const struct {
        const TZOLTConstItemList *List;
        const char *Code;
        const char *Name;
    } Codes[] = {
        {VaccineConsts::Instance()->VaccinationRoute, "N", "Inhalation"},
        {VaccineConsts::Instance()->InjectionSite, "N", "Not Applicable"},
        {VaccineConsts::Instance()->InjectionSite, "T", "Left Thigh"},
        {VaccineConsts::Instance()->InjectionSite, "Z", "Unknown"},
        {FamilyHealthHistoryConsts::Instance()->FamilyMembers, "PGF", "Paternal Grandfather"},
        {FamilyHealthHistoryConsts::Instance()->FamilyMembers, "mom", "Unknown"},
        {PatientEducationConsts()->LinkType, "L", "Lab Test"},
    };
    for (const auto &Code : Codes)
        EXPECT_EQ(Code.List->GetItemName(QLatin1String(Code.Code)), QLatin1String(Code.Name))
            << Code.Code;
    EXPECT_EQ(VaccineConsts::Instance()->VaccinationRoute->Count(), 4);
    EXPECT_EQ(FamilyHealthHistoryConsts::Instance()->FamilyMembers->Count(), 12);
    EXPECT_EQ(PatientAlertChartsConsts()->CentralTabCharts,
              QStringLiteral("22802001636E4993A8182ABCDCE72410"));

    // Pointers taken from the old instance are no longer good after this. The new one is compared
    // by content and not by address, since memory may be handed out again at the same place.
    FamilyHealthHistoryConsts::FreeInstance();
    const TFamilyHealthHistoryConsts *Again = FamilyHealthHistoryConsts::Instance();
    ASSERT_TRUE(Again);
    EXPECT_EQ(Again->FamilyMembers->GetItemName(QStringLiteral("MOM")), QStringLiteral("Mother"));
}

// A list whose code occurs twice: the first call fails, nothing is kept, the next fails alike.
class TTwiceConsts : public TZOLTConsts {
public:
    class TList : public TZOLTConstItemList {
    public:
        explicit TList(TZOLTConsts *Owner)
            : TZOLTConstItemList(Owner) {
            // Two names under one code. A lookup could return just one of them, so the build is
            // refused as a whole.
            Add(QStringLiteral("S"), QStringLiteral("Subcutaneous"));
            Add(QStringLiteral("S"), QStringLiteral("Sublingual"));
        }
    };
    TTwiceConsts()
        : Routes(new TList(this)) {}
    TList *const Routes;
};

TEST(ChartsConsts, ADuplicateCodeFailsEveryBuildAndStoresNothing) {
    // The second round matters. If the failed first build had been stored, the second call would
    // return it and not throw.
    for (int Attempt = 0; Attempt < 2; ++Attempt)
        EXPECT_THROW(TZOLTConstsFactory<TTwiceConsts>::Instance(), EZOLTConstDuplicate);
}

// The blank is put in only when both parts are there: "30" and "tablets" give "30 tablets", while
// one part alone comes back without a blank at either end.
TEST(ChartsMedicationInclude, QuantityWithUnitsJoinsWhatIsThere) {
    const struct {
        const char *Quantity, *Units, *Shown;
    } Cases[] = {{"30", "tablets", "30 tablets"},
                 {"", "tablets", "tablets"},
                 {"2.5", "", "2.5"},
                 {"", "", ""},
                 {"½", "Löffel", "½ Löffel"}};
    for (const auto &Case : Cases)
        EXPECT_EQ(
            QuantityWithUnits(QString::fromUtf8(Case.Quantity), QString::fromUtf8(Case.Units)),
            QString::fromUtf8(Case.Shown));
}

} // namespace

// -- the encounter note -----------------------------------------------------------------------

namespace {

// The note as lines: one per paragraph, bold runs (text style 1) between asterisks, a tagged
// run followed by "#tag", table rows as "| cell | cell" with a cell's paragraphs joined by "/".
class TNoteDump : public TRVFrameVisitor {
public:
    // Filled in document order by the two callbacks below. A note can then be compared as a plain
    // list of strings, and a difference shows as a line.
    QStringList Lines;
    void Paragraph(const QTextBlock &Block) override { Lines << Text(Block); }
    void Table(QTextTable &Table) override {
        for (int Row = 0; Row < Table.rows(); ++Row) {
            QString Line;
            for (int Column = 0; Column < Table.columns(); ++Column) {
                // A cell gets a dump of its own, so its paragraphs do not mix with the lines of
                // the note. A row with the cells "1)" and "J45 - Asthma" becomes "| 1) | J45 -
                // Asthma".
                TNoteDump Cell;
                VisitCell(Table, Row, Column, Cell);
                Line += QStringLiteral("| ") + Cell.Lines.join(u'/') + u' ';
            }
            Lines << Line.trimmed();
        }
    }
    // Walks the runs of equal format within one paragraph. A bold "DOB: " followed by a plain date
    // gives "*DOB: *" and then the date. Asterisks therefore show where bold starts and ends,
    // including blanks that belong to the bold run.
    static QString Text(const QTextBlock &Block) {
        QString Line;
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            const QTextCharFormat Format = It.fragment().charFormat();
            const QString Run = It.fragment().text();
            Line += TextStyleNo(Format) == 1 ? u'*' + Run + u'*' : Run;
            // A tag of zero is the same as no tag and prints nothing. The entry at position 0 of a
            // note can therefore not be recognised from the dump.
            if (ItemTag(Format))
                Line += u'#' + QString::number(ItemTag(Format));
        }
        return Line;
    }
};

QStringList NoteLines(const QTextDocument &Doc) {
    TNoteDump Dump;
    VisitFrame(Doc.rootFrame(), Dump);
    return Dump.Lines;
}

// The note frame's two text styles: normal and bold.
TRVStyle NoteStyle() {
    // The bold style is derived from style 0 and added after it. TNoteDump and the calls of AddNL
    // rely on it having number 1.
    TRVStyle Style;
    TFontInfo Bold = Style.TextStyle(0);
    Bold.Bold = true;
    Style.FindOrAddTextStyle(Bold);
    return Style;
}

// The first encounter is signed and shown from its stored copy, the second is unsigned and built
// from the tables. Tests that change their rows put them back, because the others compare whole
// notes.
const QString NoteSigned = QStringLiteral("C0000000000000000000000000000001");
const QString NoteWithPlan = QStringLiteral("C0000000000000000000000000000002");

} // namespace

TEST_F(ChartsEndToEnd, TheNoteOfAnUnsignedEncounterHasItsHeaderSectionsAndPlan) {
    TfrmEncounterNoteEngine Engine(nullptr);
    QTextDocument Doc;
    const TRVStyle Style = NoteStyle();
    TRVDocumentBuilder View(Doc, Style);
    QList<TTemplateBrokerInfo *> Items;
    // True asks for the read-only form, without button panels. The list collects one entry per
    // section and belongs to the caller afterwards. Passing it is also what gives the labels their
    // tags: the tests that pass null see "*Notes*" and not "*Notes*#5".
    Engine.BuildEncounterNode(NoteWithPlan, View, true, &Items, nullptr, nullptr);
    // The number after # is the position in Items, so "*Assessment*#6" belongs to Items[6].
    // Numbers 0 and 3 do not show up in the lines, though their entries are counted in the eight.
    // Blank strings are real empty paragraphs, and a change of spacing fails here too.
    const QStringList Expected{
        "*Patient: *Chen, Linda Mei* ID: *7",
        "*DOB: *01/05/1988",
        "*Visit Date: *Monday, March 4, 2024 - 2:05 pm",
        "*Provider: *Okoye, Samuel",
        "*Referring Provider: *Whitfield, Helen R",
        "*Supervised by: *Whitfield, Helen R",
        "*Location: *Main Location",
        "*Facility: *Springfield General",
        "",
        "*CC: *",
        "Sore throat and fever for three days",
        "",
        // The history area's anchor, without a label.
        "",
        "*History*#1",
        "Symptoms began three days ago. ",
        "She reports having fever and chills, but not cough. ",
        "",
        "*Family History*#2",
        "Mother:",
        "Type 2 diabetes mellitus without complications",
        "Asthma",
        "",
        "Unknown:",
        "Mild intermittent asthma, uncomplicated",
        "",
        "",
        "*Examination*#4",
        "Pharyngeal erythema (+) ",
        "Tonsils enlarged.",
        "No exudate.",
        "",
        "*Notes*#5",
        "",
        "*Assessment*#6",
        "| 1) | J45 - Asthma",
        "| 2) | E11.9 - Type 2 diabetes mellitus without complications",
        "",
        "*Plan*#7",
        "*Orders*",
        "1) 99202 - Office visit, new patient, straightforward Qty: 1 Modifiers: 25 59 ",
        "3) 99203 - Office visit, new patient, low complexity Qty: 2",
        "",
        "*Processed Medications*",
        "1) Amoxicillin (500 mg capsule)* Ins: *Take 1 capsule by mouth three times daily* Qty: "
        "*30 capsules* Refills: *0* Samples Given: *Yes",
        "",
        "*Labs Ordered*",
        "",
        "City Lab, Fasting, Draw before noon",
        "1) Complete blood count",
        "2) Rapid strep test, STAT",
        "",
        "Regional Reference Lab",
        "1) Throat culture",
        "",
        "*Vaccinations Administered*",
        "1) Influenza 0.5 mL, Route: Intramuscular, Site: Right Arm, Comments: Lot 42",
        "2) Tetanus, Route: Unknown, Site: Unknown",
        "",
        "*Radiology Tests Ordered*",
        "",
        "Springfield Imaging, STAT",
        "1) Chest X-ray, two views",
        "2) Neck soft tissue X-ray",
        "",
        "*Referrals*",
        "| 1) | Ear, nose and throat specialist - Within 1 Week/Recurrent tonsillitis",
        "| 2) | Allergist",
        "",
        "*Patient received the following education:*",
        "1) Sore throat care at home",
        "",
        "*Follow Up*",
        "1) 1 week(s) if not better",
        "2) As needed for the culture result",
        "",
    };
    EXPECT_EQ(NoteLines(Doc), Expected);
    // Asserted before Items[6] is read, since a shorter list would be indexed past its end.
    ASSERT_EQ(Items.size(), 8);
    EXPECT_EQ(Items[6]->BridgeID, "B2000000000000000000000000000005");
    // The engine has filled the list with pointers and does not free them, so the caller does.
    qDeleteAll(Items);
}

TEST_F(ChartsEndToEnd, ANoteShowsOnlyTheListedPartsAndABlankLabelShowsNoLabel) {
    TfrmEncounterNoteEngine Engine(nullptr);
    QTextDocument Doc;
    const TRVStyle Style = NoteStyle();
    TRVDocumentBuilder View(Doc, Style);
    // The list mixes fixed names for parts with the IDs of sections. For this encounter the last
    // two entries add no line. The header is missing because it was not asked for.
    const QStringList Show{"CC", "B3000000000000000000000000000001",
                           "B2000000000000000000000000000006", "PLANMEDS"};
    Engine.BuildEncounterNode(QStringLiteral("C0000000000000000000000000000003"), View, true,
                              nullptr, nullptr, &Show);
    EXPECT_EQ(NoteLines(Doc), QStringList({"*CC: *", "Follow-up of sore throat", "",
                                           "The throat is better. ", ""}));
}

// Goes through the three sources of a signed note: no stored copy, a stored copy, and parts
// rebuilt from the tables. The addenda follow in all three, as they are not part of the stored
// copy.
TEST_F(ChartsEndToEnd, ASignedNoteIsItsStoredCopyWithTheAddendaOrSaysItIsMissing) {
    TNoteTestObjMan *ObjMan = NewInterfaced<TNoteTestObjMan>();
    // Keep holds the reference for the whole test, while the plain pointer is used to put objects
    // into the store between renderings.
    TInterfacePtr<IZOLTObjMan> Keep(ObjMan);
    const TRVStyle Style = NoteStyle();
    // Engine and document are made anew for each rendering, so nothing from one result can show up
    // in the next. What changes between calls is the object store and the list of parts.
    auto Render = [&](const QStringList *Show) {
        TfrmEncounterNoteEngine Engine(nullptr);
        Engine.SetObjMan(Keep);
        QTextDocument Doc;
        TRVDocumentBuilder View(Doc, Style);
        Engine.BuildEncounterNode(NoteSigned, View, true, nullptr, nullptr, Show);
        return NoteLines(Doc);
    };
    const QStringList Addenda{"*Addenda*", "", "11/22/2023 04:45 PM - Administrator, System",
                              "Spirometry results reviewed with the patient.", ""};
    EXPECT_EQ(Render(nullptr),
              QStringList{"The signed note of this encounter was not found."} + Addenda);
    {
        QTextDocument Stored;
        TRVDocumentBuilder Note(Stored, Style);
        Note.AddNL(QStringLiteral("Signed: "), 1, 0);
        // A paragraph number of -1 continues the current paragraph. Both pieces therefore come out
        // as one line, "*Signed: *as it was".
        Note.AddNL(QStringLiteral("as it was"), 0, -1);
        // The copy is filed under the encounter's own ID, together with its type. The wording
        // differs on purpose from what the tables would give, so the source of the line is beyond
        // doubt.
        ObjMan->Objects[NoteSigned] = {TObjectManagerConstsDataType::RichView,
                                       SaveRVF(Stored, Style)};
    }
    EXPECT_EQ(Render(nullptr), QStringList{"*Signed: *as it was"} + Addenda);
    // Parts asked for: rebuilt from the tables, still with the addenda.
    const QStringList Show{"B1000000000000000000000000000001"};
    // The stored copy is still there but cannot be cut into parts, so the tables are read although
    // the encounter is signed.
    EXPECT_EQ(Render(&Show),
              QStringList({"*History*", "The patient reports night-time wheezing. ", ""}) +
                  Addenda);
}

TEST_F(ChartsEndToEnd, AMissingDiagnosisOrEncounterRaises) {
    TfrmEncounterNoteEngine Engine(nullptr);
    QTextDocument Doc;
    const TRVStyle Style = NoteStyle();
    TRVDocumentBuilder View(Doc, Style);
    // The inner handler checks the message and throws again, so that EXPECT_THROW can check the
    // class. Without the second throw the outer check would report that nothing was raised.
    EXPECT_THROW(
        try {
            Engine.BuildEncounterNode(QStringLiteral("NOPE"), View, true, nullptr, nullptr,
                                      nullptr);
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(),
                      "TfrmEncounterNoteEngine: could not find encounter in chencntr!");
            throw;
        },
        Exception);
    // A problem row whose diagnosis code is not in the code table. The build must stop there,
    // since a note that silently drops a diagnosis would look complete.
    Exec(QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, ENCOUNTERID, DIAGNOSISCODEID, "
                        "ORDERID) VALUES ('A00000000000000000000000000000FF', 7, '%1', 987654, 9)")
             .arg(NoteWithPlan));
    // Just the section that lists diagnoses, so the exception can only come from the row added
    // above.
    const QStringList Show{"B2000000000000000000000000000005"};
    EXPECT_THROW(
        try {
            Engine.BuildEncounterNode(NoteWithPlan, View, true, nullptr, nullptr, &Show);
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), "TfrmEncounterNoteEngine: could not find diagnosis!");
            throw;
        },
        Exception);
    // Left in place, this row would make every later full build of the same note raise.
    Exec(QStringLiteral("DELETE FROM ChProb WHERE PROBLEMID = 'A00000000000000000000000000000FF'"));
}

TEST_F(ChartsEndToEnd, AWholeDocumentEncounterShowsItsOwnDocumentAfterTheChiefComplaint) {
    const QString Encounter = QStringLiteral("C0000000000000000000000000000003");
    const QString Document = QStringLiteral("D0C00000000000000000000000000003");
    // The type 'T' makes the note take its body from one stored document. The test sets it on a
    // demo encounter and restores it at the end.
    Exec(QStringLiteral("UPDATE ChEncntr SET TEMPLATETYPE = 'T', DOCUMENTOBJMANID = '%1' WHERE "
                        "EncounterID = '%2'")
             .arg(Document, Encounter));
    TNoteTestObjMan *ObjMan = NewInterfaced<TNoteTestObjMan>();
    TInterfacePtr<IZOLTObjMan> Keep(ObjMan);
    const TRVStyle Style = NoteStyle();
    auto Render = [&](const QStringList &Show) {
        TfrmEncounterNoteEngine Engine(nullptr);
        Engine.SetObjMan(Keep);
        QTextDocument Doc;
        TRVDocumentBuilder View(Doc, Style);
        Engine.BuildEncounterNode(Encounter, View, true, nullptr, nullptr, &Show);
        return NoteLines(Doc);
    };
    const QStringList Show{"CC", Document};
    // Not stored yet, or not a document: nothing in its place.
    EXPECT_EQ(Render(Show), QStringList({"*CC: *", "Follow-up of sore throat", ""}));
    // The bytes are a bare header with nothing behind it. The type says document but reading
    // fails, and the note must leave the place empty and not raise.
    ObjMan->Objects[Document] = {TObjectManagerConstsDataType::RichView, QByteArray("KVRVF\x1a")};
    EXPECT_EQ(Render(Show), QStringList({"*CC: *", "Follow-up of sore throat", ""}));
    {
        QTextDocument Own;
        TRVDocumentBuilder Note(Own, Style);
        Note.AddNL(QStringLiteral("Whole visit, typed ünder one template"), 0, 0);
        // Stored under the ID from DOCUMENTOBJMANID and not under the encounter's, which is where
        // a signed copy would be.
        ObjMan->Objects[Document] = {TObjectManagerConstsDataType::RichView, SaveRVF(Own, Style)};
    }
    EXPECT_EQ(Render(Show), QStringList({"*CC: *", "Follow-up of sore throat", "",
                                         "Whole visit, typed ünder one template"}));
    // The document is a part like the others. Without its ID in the list it stays out, even though
    // it is stored and readable.
    EXPECT_EQ(Render({"CC"}), QStringList({"*CC: *", "Follow-up of sore throat", ""}));
    // Other tests render this encounter from its sections, so type and document go back to what
    // they expect.
    Exec(QStringLiteral("UPDATE ChEncntr SET TEMPLATETYPE = 'S', DOCUMENTOBJMANID = NULL WHERE "
                        "EncounterID = '%1'")
             .arg(Encounter));
}

TEST_F(ChartsEndToEnd, InEditModeSectionsGetButtonPanelsWhoseClicksReachTheirHandlers) {
    QStringList Clicks;
    // Writes down which button was pressed on which panel. The text is compared later, so the
    // order of the two arguments is covered as well.
    const TEncNoteNavAction OnSection = [&](int Button, int Panel) {
        Clicks << QStringLiteral("section %1 on %2").arg(Button).arg(Panel);
    };
    const TRVStyle Style = NoteStyle();
    // No sections: one add panel for the place after the first.
    const QString Empty = QStringLiteral("C00000000000000000000000000000EE");
    // An encounter without sections does not come with the demo data, so one is made here and
    // deleted at the end of the test.
    Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS, "
                        "CHIEFCOMPLAINT) VALUES ('%1', 7, 'N', 'Nothing yet')")
             .arg(Empty));
    {
        TfrmEncounterNoteEngine Engine(nullptr);
        QTextDocument Doc;
        TRVDocumentBuilder View(Doc, Style);
        Engine.BuildEncounterNode(Empty, View, false, nullptr, OnSection, nullptr);
        const QList<TNotePanelPlace> Panels = NotePanels(Doc);
        ASSERT_EQ(Panels.size(), 1);
        EXPECT_EQ(Panels[0].PanelTag, 2);
        // A button takes 13 pixels and one of spacing, so two of them make 28.
        EXPECT_EQ(Panels[0].Rect.size(), QSizeF(28, 13));
        ASSERT_EQ(Panels[0].Buttons.size(), 2);
        EXPECT_EQ(Panels[0].Buttons[1].Hint, "Add new entry via Free Text");
    }
    // A section with a blank label, on a view a person clicks.
    TRichViewEdit Edit;
    Edit.resize(600, 400);
    Edit.SetStyle(Style);
    // Clicks on the panels are not handled by the view itself. This call connects the two, and it
    // comes before the note is built into the view's document.
    HandleNotePanelClicks(Edit);
    Edit.show();
    TRVDocumentBuilder View(*Edit.document(), Edit.Style());
    QList<TTemplateBrokerInfo *> Items;
    {
        // The engine is gone before the first click. The panels must therefore carry the callback
        // themselves and not reach back into the engine.
        TfrmEncounterNoteEngine Engine(nullptr);
        const QStringList Show{"B3000000000000000000000000000001"};
        Engine.BuildEncounterNode(QStringLiteral("C0000000000000000000000000000003"), View, false,
                                  &Items, OnSection, &Show);
    }
    const QList<TNotePanelPlace> Panels = NotePanels(*Edit.document());
    ASSERT_EQ(Panels.size(), 2);
    EXPECT_EQ(Panels[0].PanelTag, 0);
    ASSERT_EQ(Panels[0].Buttons.size(), 6);
    EXPECT_EQ(Panels[0].Buttons[5].Caption, "No Description");
    EXPECT_EQ(Panels[0].Buttons[5].CaptionColor, QColor(Qt::blue));
    // Five glyph buttons of 13 pixels, five pixels of spacing and the measured width of the label.
    // The text is measured and not given as a number because it depends on the font.
    EXPECT_EQ(Panels[0].Rect.width(), 5 * 13 + NotePanelTextWidth("No Description") + 5);
    // The glyphs come from the module's store, the label button has none.
    ASSERT_NE(ChartsGlobals(), nullptr);
    ASSERT_EQ(Panels[0].Glyphs.size(), 6);
    EXPECT_FALSE(Panels[0].Glyphs[0].isNull());
    // Position 0 and position 4 are compared with named pictures, so a shifted list of glyphs
    // would show.
    EXPECT_EQ(Panels[0].Glyphs[0], ChartsGlobals()->Image(QStringLiteral("ChartTemplate")));
    EXPECT_EQ(Panels[0].Glyphs[4], ChartsGlobals()->Image(QStringLiteral("ChartElementDelete")));
    EXPECT_TRUE(Panels[0].Glyphs[5].isNull());
    // The add panel after the last row (the plan, not shown): its order plus one.
    EXPECT_EQ(Panels[1].PanelTag, 2001);
    // The panels live in the shown document only: storing it is refused, with nothing written.
    EXPECT_THROW(
        try { SaveRVF(*Edit.document(), Edit.Style()); } catch (const ERichTextError &E) {
            EXPECT_EQ(E.Message(), "The document holds controls of an editable view and cannot "
                                   "be stored; store it as rendered read-only.");
            throw;
        },
        ERichTextError);
    // "Delete this entry" is the fifth button.
    const QPointF Delete = Panels[0].Rect.topLeft() + QPointF(56 + 6, 8);
    const QPoint OnViewport =
        (Delete - QPointF(Edit.horizontalScrollBar()->value(), Edit.verticalScrollBar()->value()))
            .toPoint();
    QTest::mouseClick(Edit.viewport(), Qt::LeftButton, Qt::NoModifier, OnViewport);
    // The fifth button reports 3, so the number is the button's action and not its position. The 0
    // is the panel's tag, the place of the section in Items.
    EXPECT_EQ(Clicks, QStringList{"section 3 on 0"});
    // Beside the buttons a click is the text's.
    QTest::mouseClick(Edit.viewport(), Qt::LeftButton, Qt::NoModifier, OnViewport + QPoint(400, 0));
    EXPECT_EQ(Clicks.size(), 1);
    qDeleteAll(Items);
    Exec(QStringLiteral("DELETE FROM ChEncntr WHERE EncounterID = '%1'").arg(Empty));
}

// A free-text section is stored as an object of its own under the section's ID. Its type decides
// whether the bytes may be shown.
TEST_F(ChartsEndToEnd, AFreeTextSectionWritesItsStoredLinesAndOnlyPlainText) {
    TNoteTestObjMan *ObjMan = NewInterfaced<TNoteTestObjMan>();
    TInterfacePtr<IZOLTObjMan> Keep(ObjMan);
    const TRVStyle Style = NoteStyle();
    const QString Notes = QStringLiteral("B2000000000000000000000000000004");
    auto Render = [&] {
        TfrmEncounterNoteEngine Engine(nullptr);
        Engine.SetObjMan(Keep);
        QTextDocument Doc;
        TRVDocumentBuilder View(Doc, Style);
        const QStringList Show{Notes};
        Engine.BuildEncounterNode(NoteWithPlan, View, true, nullptr, nullptr, &Show);
        return NoteLines(Doc);
    };
    ObjMan->Objects[Notes] = {TObjectManagerConstsDataType::PlainText,
                              QByteArray("Gargle with salt water.\r\nRest ½ day.\n\n")};
    EXPECT_EQ(Render(), QStringList({"*Notes*", "Gargle with salt water.", "Rest ½ day.", ""}));
    // The bytes stay and only the type changes. The label remaining alone shows that the type is
    // checked and not guessed from the content.
    ObjMan->Objects[Notes].first = TObjectManagerConstsDataType::RichView;
    EXPECT_EQ(Render(), QStringList({"*Notes*", ""}));
}

// Here the copy is fetched through the real services and not from a map in memory, so reading,
// transfer and rendering are tested in one go.
TEST_F(ChartsEndToEnd, TheDemosSignedEncounterShowsTheNoteStoredBesideTheDatabase) {
    TfrmEncounterNoteEngine Engine(nullptr);
    // The product's object manager over this session.
    Engine.SetObjMan(
        TInterfacePtr<IZOLTObjMan>(NewInterfaced<TZOLTObjectManagerClientLegacyWrapper>(
            CoObjManSvc::Create(Admin->Message, Admin->Channel),
            CoTmpFileStorageSvc::Create(Admin->Message, Admin->Channel),
            CoServerToClientFileTransferQueueSvc::Create(Admin->Message, Admin->Channel))));
    QTextDocument Doc;
    const TRVStyle Style = NoteStyle();
    TRVDocumentBuilder View(Doc, Style);
    Engine.BuildEncounterNode(NoteSigned, View, true, nullptr, nullptr, nullptr);
    // The wording up to the plan comes from the stored copy. The addenda after it are read from
    // the tables at the time of showing.
    EXPECT_EQ(NoteLines(Doc), QStringList({"*Patient: *Chen, Linda Mei* ID: *7",
                                           "*DOB: *01/05/1988",
                                           "*Visit Date: *Monday, November 20, 2023 - 10:15 am",
                                           "*Provider: *Okoye, Samuel",
                                           "*Location: *Main Location",
                                           "",
                                           "*CC: *",
                                           "Wheezing at night",
                                           "",
                                           "*History*",
                                           "The patient reports night-time wheezing. ",
                                           "",
                                           "*Plan*",
                                           "*Orders*",
                                           "",
                                           "*Processed Medications*",
                                           "None",
                                           "",
                                           "*Addenda*",
                                           "",
                                           "11/22/2023 04:45 PM - Administrator, System",
                                           "Spirometry results reviewed with the patient.",
                                           ""}));
}

TEST_F(ChartsEndToEnd, APictureSectionShowsItsStoredBitmapOnlyWhenItIsOneThatCanBeRead) {
    const QString Section = QStringLiteral("B3000000000000000000000000000009");
    // Order 1500 gives the section a place among the others of this encounter. The rendering asks
    // for this section alone, so its neighbours do not appear.
    Exec(QStringLiteral("INSERT INTO ChBridge (BRIDGEID, OWNERID, PATIENTID, BRIDGETYPE, "
                        "TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL, ORDERID) VALUES ('%1', "
                        "'C0000000000000000000000000000003', 7, '', 'IMG', 'Sketch', 1500)")
             .arg(Section));
    TNoteTestObjMan *ObjMan = NewInterfaced<TNoteTestObjMan>();
    TInterfacePtr<IZOLTObjMan> Keep(ObjMan);
    const TRVStyle Style = NoteStyle();
    // Render returns the lines and leaves the picture's bytes here. It empties the value first, so
    // a picture from an earlier call cannot pass for the present one.
    QByteArray Shown;
    auto Render = [&] {
        TfrmEncounterNoteEngine Engine(nullptr);
        Engine.SetObjMan(Keep);
        QTextDocument Doc;
        TRVDocumentBuilder View(Doc, Style);
        const QStringList Show{Section};
        Engine.BuildEncounterNode(QStringLiteral("C0000000000000000000000000000003"), View, true,
                                  nullptr, nullptr, &Show);
        Shown.clear();
        // A picture is a run with an image format and not text, so the blocks are searched run by
        // run. The test note has at most one.
        for (QTextBlock Block = Doc.begin(); Block.isValid(); Block = Block.next())
            for (auto It = Block.begin(); !It.atEnd(); ++It)
                if (It.fragment().charFormat().isImageFormat())
                    Shown = PictureData(Doc, It.fragment().charFormat());
        return NoteLines(Doc);
    };
    QImage Sketch(30, 20, QImage::Format_RGB32);
    Sketch.fill(qRgb(250, 10, 10));
    QByteArray Bitmap;
    {
        // The block ends the buffer's life before the bytes are used, so the bitmap is complete
        // when it is put into the store.
        QBuffer Buffer(&Bitmap);
        Buffer.open(QIODevice::WriteOnly);
        Sketch.save(&Buffer, "BMP");
    }
    // Appended to the label's paragraph.
    ObjMan->Objects[Section] = {TObjectManagerConstsDataType::Bitmap, Bitmap};
    // Qt's documents hold one replacement character for an embedded object. It stands directly
    // behind the label, which shows that the picture did not start a paragraph of its own.
    EXPECT_EQ(Render(), QStringList({"*Sketch*" + QString(QChar::ObjectReplacementCharacter), ""}));
    // Byte for byte the stored file: the picture is kept as it was and not decoded and written
    // anew.
    EXPECT_EQ(Shown, Bitmap);
    // Another kind of object, a damaged picture, an empty one or none: the label alone.
    for (const std::pair<int, QByteArray> &Object :
         {std::pair{int(TObjectManagerConstsDataType::PlainText), Bitmap},
          std::pair{int(TObjectManagerConstsDataType::Bitmap), QByteArray("BM not a picture")},
          std::pair{int(TObjectManagerConstsDataType::Bitmap), QByteArray()}}) {
        // Three objects in turn: a good bitmap filed as plain text, damaged bytes filed as a
        // bitmap, and an empty bitmap. Type and content must both be right before anything is
        // shown.
        ObjMan->Objects[Section] = Object;
        EXPECT_EQ(Render(), QStringList({"*Sketch*", ""}));
        EXPECT_TRUE(Shown.isEmpty());
    }
    // With nothing stored at all the result is the same as with an unreadable object, so a missing
    // picture does not stop the note.
    ObjMan->Objects.clear();
    EXPECT_EQ(Render(), QStringList({"*Sketch*", ""}));
    Exec(QStringLiteral("DELETE FROM ChBridge WHERE BRIDGEID = '%1'").arg(Section));
}

TEST_F(ChartsEndToEnd, NoteTablesHaveInvisibleBordersInTheViewsBackgroundAndANarrowFirstColumn) {
    TfrmEncounterNoteEngine Engine(nullptr);
    QTextDocument Doc;
    QTextFrameFormat Root = Doc.rootFrame()->frameFormat();
    Root.setBackground(QColor(255, 250, 230));
    Doc.rootFrame()->setFrameFormat(Root);
    // The frame format is a copy and has to be set back. This happens before the note is built,
    // because the tables take their colours from the background they find then.
    const TRVStyle Style = NoteStyle();
    TRVDocumentBuilder View(Doc, Style);
    const QStringList Show{"B2000000000000000000000000000005"};
    Engine.BuildEncounterNode(NoteWithPlan, View, true, nullptr, nullptr, &Show);
    // Written as a function because the same checks run on the built note and on the copy loaded
    // from storage. An assertion that fails leaves this function and not the test.
    const auto ExpectNoteTable = [](const QTextDocument &Note) {
        QTextTable *Table = nullptr;
        for (QTextFrame *Frame : Note.rootFrame()->childFrames())
            if ((Table = qobject_cast<QTextTable *>(Frame)))
                break;
        ASSERT_NE(Table, nullptr);
        const QTextTableFormat Format = Table->format();
        EXPECT_EQ(Format.border(), 0);
        EXPECT_EQ(Format.cellPadding(), 2);
        EXPECT_EQ(Format.cellSpacing(), 1);
        // The border has no width, and its colour is that of the background as well. A border
        // drawn in spite of the zero width would then still not be seen.
        EXPECT_EQ(Format.borderBrush().color(), QColor(255, 250, 230));
        EXPECT_EQ(Format.background().color(), QColor(255, 250, 230));
        EXPECT_EQ(Format.width(), QTextLength(QTextLength::PercentageLength, 100));
        ASSERT_EQ(Format.columnWidthConstraints().size(), 2);
        // The first column holds just the number of the entry, so it has a fixed width. The
        // percentage above is for the table as a whole.
        EXPECT_EQ(Format.columnWidthConstraints()[0], QTextLength(QTextLength::FixedLength, 15));
        for (int Row = 0; Row < Table->rows(); ++Row)
            for (int Column = 0; Column < 2; ++Column) {
                // Cells have formats of their own that can override the table's. Checking the
                // table alone would miss a cell with a visible border or other padding.
                const QTextTableCellFormat Cell =
                    Table->cellAt(Row, Column).format().toTableCellFormat();
                EXPECT_EQ(Cell.topBorder(), 0);
                EXPECT_EQ(Cell.leftBorderBrush().color(), QColor(255, 250, 230));
                EXPECT_EQ(Cell.topPadding(), 2);
            }
    };
    ExpectNoteTable(Doc);
    // A signed note is stored and shown again from the stored copy: its tables look the same.
    QTextDocument Stored;
    // A separate copy, because loading takes the style as something it may change. The original
    // must stay as it was for the comparison at the end.
    TRVStyle StoredStyle = Style;
    LoadRVF(Stored, StoredStyle, SaveRVF(Doc, Style));
    ExpectNoteTable(Stored);
    // Storing the loaded copy gives the same bytes as storing the original, so nothing is lost or
    // added when a note is stored again.
    EXPECT_EQ(SaveRVF(Stored, StoredStyle), SaveRVF(Doc, Style));
}
