// The program's reports: the catalogue of report items and how they open their options windows,
// the "Reports and Graphs" list with its recent and most-used lists, the banded reports'
// preview window with its save dialog, and the performance-issue note against a real server.

#include "uMainItems.h"
#include "uMainReports.h"
#include "uPlugIn.h"
#include "uReportList.h"
#include "uReportPreview.h"

#include "MainPlugInTestGlobals.h"
#include "MainTestMessageBoxes.h"
#include "ZOLTLoginTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "uExcuseOptions.h"
#include "uKelvaSelectors.h"
#include "uLoginEntryCustom.h"
#include "uPreviewFastReport.h"
#include "uPrinterOptions.h"
#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReport.h"
#include "uZOLTRouteInclude.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDataList.h"
#include "uZOLTLib.h"

#include "UI/frxPreview.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "RTL/Streams.h"

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "QStringPrinting.h"
#include "ReportFixture.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace ReportFixture;
namespace T = ZOLTPlugInItemTypes;

// These IDs must equal the Index under which the items are registered, because RunItem looks them
// up by it. The first three are looked up as Reports items, while ReportsAndGraphsID belongs to
// MainNavigator; with the wrong type the lookup would not find them.
constexpr char PatientListID[] = "CCD0F64A11C14383891E2E09B9686DB5";
constexpr char ExcuseID[] = "B1D6E3FA10854144AF9056A612FFC9AD";
constexpr char CardsID[] = "A301B9A3868C4915B3A596F7CCB2F413";
constexpr char ReportsAndGraphsID[] = "BA5E4AF7A79840B7A6C769EF18DE9AB2";

// What the test report items did when run.
QStringList &Ran() {
    // The list is built on the first call and lives as long as the process, so one test would see
    // the items run by the test before it. MainReports::SetUp clears it for that reason.
    static QStringList List;
    return List;
}

// Report items of the tests' own beside the program's.
const TZOLTPlugInRegistrar TestReports([] {
    // Fills one report item and hands it to the main plug-in together with an action that only
    // notes the ID. The permission is the key that the login is asked for, and InMasterList
    // decides whether the big list shows the item.
    const auto Add = [](const char *ID, const char *Title, bool Report, bool Graph,
                        const char *Permission, bool InMasterList) {
        auto Item = std::make_unique<TZOLTPlugInItemReport>();
        Item->ItemTypeID = QLatin1String(T::Reports);
        Item->Index = QLatin1String(ID);
        Item->Title = QString::fromUtf8(Title);
        Item->Report = Report;
        Item->Graph = Graph;
        Item->Permission = QLatin1String(Permission);
        Item->ShowInMasterList = InMasterList;
        // The action runs long after Add has returned, so it captures its own copy of the ID. The
        // context text passed to the action is ignored.
        const QString Noted = QLatin1String(ID);
        // Ownership of the item moves away here, so its fields must be set before this call and
        // Item must not be used after it.
        MainPlugIn()->AddPlugInItem(
            std::move(Item), MainActionFactory([Noted](const QString &) { Ran() << Noted; }));
    };
    // The items differ in the one property a test looks at: the kind (report, graph, both), not
    // listed, not permitted, and the first letter. "aardvark Report" starts with a small letter,
    // so plain character order would put it behind the capitals, while an order without regard to
    // case puts it first. Changing a title here changes the sorting and filter tests below.
    Add("TESTALPHA", "Älpha Patient Report", true, false, "", true);
    Add("TESTBETA", "Beta Patient Graph", false, true, "", true);
    Add("TESTGAMMA", "Gamma Both", true, true, "", true);
    Add("TESTUNLISTED", "Unlisted Report", true, false, "", false);
    Add("TESTSECRET", "Secret Report", true, false, "TESTSECRETKEY", true);
    Add("TESTLOWER", "aardvark Report", true, false, "", true);
});

// Globals whose plug-in manager offers the test program and the library, whose fax and route
// hand-overs are noted when switched on.
class TReportTestGlobals : public TMainPlugInTestGlobals,
                           public IZOLTGlobalsFax,
                           public IZOLTGlobalsRoute {
public:
    using TMainPlugInTestGlobals::TMainPlugInTestGlobals;
    // The fax and route interfaces are offered only while Receiving is on. Otherwise the question
    // goes on to the base class, and the preview's Fax and Route buttons then raise their "does
    // not support" messages. The fax interface is tried first, and the second attempt is made only
    // if the first did not match.
    HRESULT QueryInterface(const TGUID &IID, void **Obj) override {
        if (Receiving && (QueryInterfaceOf<IZOLTGlobalsFax>(this, IID, Obj) ||
                          QueryInterfaceOf<IZOLTGlobalsRoute>(this, IID, Obj)))
            return S_OK;
        return TMainPlugInTestGlobals::QueryInterface(IID, Obj);
    }
    // Reads the whole TIFF during the call, so the comparison made later does not depend on the
    // file still being there. If the file cannot be opened an empty entry is noted, which fails
    // the check on the first bytes.
    void SendFax(TZOLTNewFax *FaxInfo) override {
        QFile File(FaxInfo->GetTIFFile());
        File.open(QIODevice::ReadOnly);
        Faxed << File.readAll();
    }
    void SendRoute(TZOLTNewRoute *NewRoute, IZOLTAutoRouteCallback *Callback) override {
        // Notes type, component and callback as one text, so a hand-over with type 2, component 1
        // and no callback reads "2/1/none".
        Routed << QStringLiteral("%1/%2/%3")
                      .arg(NewRoute->ObjTypeID)
                      .arg(NewRoute->ObjCompID)
                      .arg(Callback ? QStringLiteral("callback") : QStringLiteral("none"));
        // Kept beside the fax bytes so that a test can compare both hand-overs byte for byte.
        RoutedBytes << NewRoute->Stream()->Bytes();
    }

    // Off at the start, so a test sees the missing interfaces first and can switch them on in
    // mid-test without a new window.
    bool Receiving = false;
    QList<QByteArray> Faxed;
    QStringList Routed;
    QList<QByteArray> RoutedBytes;
};

// Base fixture of the report tests: it grants the report permissions except one, puts a file
// printer in place of the current one and runs items through the plug-in manager. A derived
// fixture that has its own SetUp and TearDown must call this SetUp first and this TearDown last,
// as MainReportOptions does.
class MainReports : public TZOLTGlobalsTest<TReportTestGlobals, 1000, 760> {
protected:
    void SetUp() override {
        TZOLTGlobalsTest::SetUp();
        // What was run and what was stored both live outside the fixture object, so they are
        // emptied here. Otherwise the side lists of one test would turn up in the next.
        Ran().clear();
        TStoredTestDataList::Store().clear();
        // Every report may be viewed but the secret one.
        TZOLTPlugInGroupList Groups(false);
        TZOLTPlugInItemList Items(false);
        // Loads the registered report items only to learn their permission keys, so a newly
        // registered report is granted here without a change to the tests.
        FGlobals->PlugInManager->LoadItems(QLatin1String(T::Reports), Groups, Items);
        for (int I = 0; I < Items.Count(); ++I)
            Login().Values[Items.Items(I)->Permission] = 17;
        // This has to follow the loop, which has just given this key the same value as the others.
        // With 0 the secret report is missing from the big list and is refused when it is started
        // from a side list.
        Login().Values[QStringLiteral("TESTSECRETKEY")] = 0;
        // The report printer is shared by the whole process, and Printer is a member of this
        // fixture. TearDown must put the earlier printer back, or the process would be left with a
        // pointer to a destroyed object.
        FBefore = ReportPrinter();
        SetReportPrinter(&Printer);
    }
    void TearDown() override {
        SetReportPrinter(FBefore);
        TZOLTGlobalsTest::TearDown();
    }

    // Runs an item the way the menus do, by type and ID. Custom is the context, with one KEY=value
    // per line, such as "PATIENTID=6\nPATIENTNAME=Li Wei". A missing item fails the test with its
    // ID, but ASSERT leaves just this helper, so the calling test goes on.
    void RunItem(const char *Type, const char *ID, const QString &Custom = QString()) {
        const TZOLTPlugInItem *Item =
            FGlobals->PlugInManager->FindItem(QLatin1String(Type), QLatin1String(ID));
        ASSERT_NE(Item, nullptr) << ID;
        FGlobals->PlugInManager->ExecuteItem(*Item, Custom);
    }

    // The report list's stored lists of the logged-in user (ID 0).
    static void Store(const QString &Recent, const QString &MostUsed) {
        // Writes the two lists as the report window expects to find them: Recent has one ID per
        // line, MostUsed one "ID=count" per line. The entries are added before LookUp asks for
        // them by name, and the line breaks are escaped because a whole list is stored as one
        // value. Call it before the window opens.
        TStoredTestDataList List(QStringLiteral("TfrmReportList"));
        List.AddConfigItem(QStringLiteral("memRecent"), QString());
        List.AddConfigItem(QStringLiteral("memMostUsed"), QString());
        List.LookUp(QStringLiteral("memRecent"))->SetAsString(ZOLTLib::EscapeLineBreaks(Recent));
        List.LookUp(QStringLiteral("memMostUsed"))
            ->SetAsString(ZOLTLib::EscapeLineBreaks(MostUsed));
        List.WriteConfigToStorage();
    }
    static QString Stored(const QString &Item) {
        // Reads through a new list object, so the answer comes from the storage and not from the
        // memory of a window. Unescaping reverses what Store does, which gives one entry per line
        // again.
        TStoredTestDataList List(QStringLiteral("TfrmReportList"));
        List.AddConfigItem(Item, QString());
        List.ReadConfigFromStorage();
        return ZOLTLib::UnescapeLineBreaks(List.LookUp(Item)->AsString());
    }

    // Dir must stay declared before Printer. Members are built in this order and Printer takes its
    // path from Dir; they go in reverse order, so the printer is gone before the directory is
    // removed.
    QTemporaryDir Dir;
    TRptFilePrinter Printer{Dir.path()};

private:
    TRptPrinter *FBefore = nullptr;
};

// ---- catalogue ------------------------------------------------------------------------------

struct TCatalogueRow {
    const char *ID;
    const char *Title;
    const char *Permission;
    const char *Flags; // R report, G graph, P supports "PATIENTID"
    const char *Name;  // the registered permission's name; "master" in the master list
    // The expected value of the registered permission, or for a "master" row the integer value of
    // the entry in the master list.
    int Bits;
    // True if the item comes from the shared library. It decides which file name is expected and
    // which plug-in's permissions are searched.
    bool Lib;
};

// Checks in one direction only: a row without a registered item fails, but a registered item
// without a row goes unnoticed. The test items above are such items. A new report therefore needs
// a row of its own here to be covered.
TEST_F(MainReports, EveryReportIsRegisteredWithItsPermissionOnItsPlugInObject) {
    // clang-format off
    const TCatalogueRow Rows[] = {
        {"798C900E425A4E1D846297E704653E41", "Diagnosis List", "Diagnosis Code List", "R--", "Diagnosis List", 17, false},
        {"D0D1EAF59805483E8187DF17ED1E40B0", "New Patients", "Number of New Patients", "-G-", "Number of New Patients", 17, false},
        {"3915CDBCBDE54A75A97472A96CB3BE2A", "New Patient Form", "New Patient Form", "R-P", "New Patient Form", 15, false},
        {"FC97CC60A3F5458A874B3F8388F21EC2", "Patient Age Breakdown", "Patient Age Breakdown", "RG-", "Patient Age Breakdown", 17, false},
        {"A301B9A3868C4915B3A596F7CCB2F413", "Patient License and Insurance Card", "License and Insurance Card", "R-P", "License and Insurance Card", 17, false},
        {"BBF1CBBA1FA1496D9262304F97D9B3CF", "Patient Folder Labels", "Patient Folder Labels", "R-P", "Patient Folder Labels", 17, false},
        {"B8E8B40901114AC28E413F3D23CE9470", "Patient Mailing Labels", "Patient / Non-Patient Mailing Labels", "R-P", "Patient / Non-Patient Mailing Labels", 17, false},
        {"820D40FE782F441096D65475F94AE443", "Patient Marital Status Breakdown", "Patient Marital Status Breakdown", "-G-", "Patient Marital Status Breakdown", 17, false},
        {"CCD0F64A11C14383891E2E09B9686DB5", "Patient List", "Patient / Non-Patient List", "R-P", "Patient / Non-Patient List", 17, false},
        {"ACF7042118F24C498F812D16F9F19B6B", "Patient Sex Breakdown", "Patient Sex Breakdown", "-G-", "Patient Sex Breakdown", 17, false},
        {"0D93B64EAE3A4F19AE029B5F56E713DD", "Patients by Insurance", "Patients By Insurance", "R--", "Patients By Insurance", 17, false},
        {"2B345FDD865444CA8B942C2968AAE6B0", "Patient Zipcode Breakdown", "Patient Zipcode Breakdown", "RG-", "Patient Zipcode Breakdown", 17, false},
        {"8A80A7A4E08D4E8FA5A023EC6FFB6F66", "Pharmacy List", "PHARMACYLIST", "R--", "master", 17, false},
        {"33A463F2FE5245A59EA54144FE538D6D", "Procedure List", "Procedure Code List", "R--", "Procedure List", 17, false},
        {"91A3B28F7E584F068AAF1C76B0C30749", "Sign-in Sheet", "Sign-In Sheet", "R--", "Sign-In Sheet", 15, false},
        {"C1F645FFCEE8452D9EF1D3E52CC72643", "Referral Providers List", "Referral Provider List", "R--", "Referral Provider List", 17, false},
        {"453DB154FD2A44C4B9EC22623EB815F1", "Return Address Labels", "Return Address Labels", "R--", "Return Address Labels", 17, false},
        {"E5AD01A87E5F47CBAC1E28C43AB9762F", "Employer List", "EMPLOYERLIST", "R--", "Employer List", 17, true},
        {"1285C9AEDB4448CB9E6349D99AC22C8C", "Insurance Group List", "INSURANCEGROUPLIST", "R--", "Insurance Group List", 17, true},
        {"0919663A490947CD9059F66706CBE1D4", "Insurance List", "INSURANCELIST", "R--", "Insurance List", 17, true},
        {"D422DC711B42417B85E5A19BEDD9C633", "Patient Chart Number Index", "PATIENTCHARTNUMBERINDEX", "R--", "master", 17, false},
        {"EAD5418D44694109BDA06E549D209A4A", "Patients by Employer", "PATIENTSBYEMPLOYER", "R--", "Patients by Employer Report", 17, false},
        {"CDD5748D86B0445CBC6917B0775B6C6F", "Zipcode List", "ZIPCODELIST", "R--", "Zipcode List", 17, false},
        {"B1D6E3FA10854144AF9056A612FFC9AD", "Work / School Excuse", "Work/School Excuse", "R-P", "Work / School Excuse", 17, false},
        {"79F31A086E1D4E1BA2B62B9C68630BE4", "Meaningful Use Report", "MEANINGFULUSE", "R--", "Meaningful Use Report", 17, false},
    };
    // clang-format on
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    FGlobals->PlugInManager->LoadItems(QLatin1String(T::Reports), Groups, Items);
    for (const TCatalogueRow &Row : Rows) {
        SCOPED_TRACE(Row.Title);
        // The cast gives null both for an unknown ID and for an item that is no report item. The
        // ASSERT then ends the whole test, so the rows after it are not checked; the trace names
        // the title of the row that failed.
        const auto *Item =
            dynamic_cast<const TZOLTPlugInItemReport *>(Items.FindItem(QLatin1String(Row.ID)));
        ASSERT_NE(Item, nullptr);
        EXPECT_EQ(Item->Title, QString::fromUtf8(Row.Title));
        EXPECT_EQ(Item->Permission, QLatin1String(Row.Permission));
        EXPECT_TRUE(Item->GroupIndex.isEmpty());
        EXPECT_EQ(Item->OrderID, 0);
        EXPECT_TRUE(Item->ShowInMasterList);
        // Builds the three characters of the table's Flags column in a fixed order. Patient Age
        // Breakdown is report and graph but takes no patient, so it gives "RG-"; Patient List
        // gives "R-P". Supports has to be exactly "PATIENTID" to count.
        const QString Flags = QString(Item->Report ? u'R' : u'-') + (Item->Graph ? u'G' : u'-') +
                              (Item->Supports == QLatin1String("PATIENTID") ? u'P' : u'-');
        EXPECT_EQ(Flags, QLatin1String(Row.Flags));
        EXPECT_EQ(Item->PlugInFileName, Row.Lib ? ZOLTPlugInLib::SharedLibFileName()
                                                : QCoreApplication::applicationFilePath());
        // For these rows the permission is looked up in the master list and not among the
        // plug-in's own, and only its value is compared. PHARMACYLIST, for example, must be there
        // with 17. The continue skips the search below.
        if (qstrcmp(Row.Name, "master") == 0) {
            const TZOLTDataListItem *Master =
                ZOLTPermissionsMasterList()->LookUp(QLatin1String(Row.Permission));
            ASSERT_NE(Master, nullptr);
            EXPECT_EQ(Master->AsInteger(), Row.Bits);
            continue;
        }
        // The permission must be registered by the same plug-in that the row names: EMPLOYERLIST
        // is searched in the library, PATIENTSBYEMPLOYER in the main program. The first entry with
        // the same ID is taken, and then its name and value are compared.
        const auto &Perms = (Row.Lib ? *ZOLTLibPlugIn() : *MainPlugIn()).Perms();
        const auto Found = std::find_if(Perms.begin(), Perms.end(), [&](const auto &Perm) {
            return Perm.PermID == QLatin1String(Row.Permission);
        });
        ASSERT_NE(Found, Perms.end());
        EXPECT_EQ(Found->PermName, QLatin1String(Row.Name));
        EXPECT_EQ(Found->PermVal, Row.Bits);
    }
}

// An options window that notes what happened to it, in order.
class TTestOptions : public TfrmZOLTReportOptions {
public:
    using TfrmZOLTReportOptions::TfrmZOLTReportOptions;
    // The note is made before the base class runs, so the order in Events shows whether the
    // patient came before or after: "Execute, Patient 12" for the list, "Patient 7, Execute" for
    // the cards.
    int Execute(QWidget *ParentForm) override {
        Events << QStringLiteral("Execute");
        return TfrmZOLTReportOptions::Execute(ParentForm);
    }
    QStringList Events;
};
// This class and the two after it add nothing but a type. Open() counts windows by their type, so
// with one shared class the patient list, the cards and the excuses could not be told apart.
class TTestPatientListOptions : public TTestOptions {
public:
    using TTestOptions::TTestOptions;
};
class TTestCardOptions : public TTestOptions {
public:
    using TTestOptions::TTestOptions;
};
class TTestExcuseOptions : public TTestOptions {
public:
    using TTestOptions::TTestOptions;
};

// The program's options windows of some reports, away while the object lives.
class TOptionsTakenAway {
public:
    // Copies the registration before taking it out, so that the destructor has something to put
    // back. An ID without a registration is skipped and is not registered later either.
    explicit TOptionsTakenAway(std::initializer_list<const char *> IDs) {
        for (const char *ID : IDs)
            if (const TMainReportOptions *Options = ::MainReportOptions(QLatin1String(ID))) {
                FReal.emplace_back(ID, *Options);
                UnregisterMainReportOptions(QLatin1String(ID));
            }
    }
    // Puts the windows back at the end of the enclosing block, also when a failed ASSERT leaves
    // the test early. The tests open a block of their own around it so that the windows are
    // missing for a few lines only.
    ~TOptionsTakenAway() {
        for (const auto &[ID, Options] : FReal)
            RegisterMainReportOptions(QLatin1String(ID), Options);
    }

private:
    // Holds the ID pointers themselves and not copies, so the IDs passed in must outlive the
    // object. String literals and the constants above do.
    std::vector<std::pair<const char *, TMainReportOptions>> FReal;
};

// Makes C the options window of a report. C must derive from TTestOptions, because the cast in the
// patient function is not checked. An empty name would leave "Patient 12 " with a space at the
// end; trimmed() makes it "Patient 12".
template <class C> void RegisterOptions(const char *ID) {
    RegisterMainReportOptions(
        QLatin1String(ID),
        {TfrmZOLTReportOptions::ClassOf<C>(),
         [](TfrmZOLTReportOptions *Form, int PatientID, const QString &Name) {
             static_cast<TTestOptions *>(Form)->Events
                 << QStringLiteral("Patient %1 %2").arg(PatientID).arg(Name).trimmed();
         }});
}

// Exchanges the options windows of three reports for noting ones, so the tests see the order of
// calls without the real windows. The fixture has the same name as the program's lookup function
// and hides it, which is why calls to that function are written with a leading "::".
class MainReportOptions : public MainReports {
protected:
    void SetUp() override {
        MainReports::SetUp();
        // The program's own windows come back after the test.
        for (const char *ID : {PatientListID, CardsID, ExcuseID})
            if (const TMainReportOptions *Program = ::MainReportOptions(QLatin1String(ID)))
                FProgram.insert(QLatin1String(ID), *Program);
        // From here on the three IDs lead to the noting windows. The copies in FProgram have to be
        // made before this, or TearDown would bring the test windows back as the program's own.
        RegisterOptions<TTestPatientListOptions>(PatientListID);
        RegisterOptions<TTestCardOptions>(CardsID);
        RegisterOptions<TTestExcuseOptions>(ExcuseID);
    }
    // The program's own windows come back for the tests after.
    void TearDown() override {
        // All three are taken out first and only those found in FProgram are registered again. An
        // ID that had no window before the test has none after it.
        for (const char *ID : {PatientListID, CardsID, ExcuseID})
            UnregisterMainReportOptions(QLatin1String(ID));
        for (auto It = FProgram.cbegin(); It != FProgram.cend(); ++It)
            RegisterMainReportOptions(It.key(), It.value());
        MainReports::TearDown();
    }
    QHash<QString, TMainReportOptions> FProgram;
    // Lists the open windows of type C, including types derived from it. Windows that are being
    // released are left out, because a closed window can stay in the screen's list until it is
    // freed. A form that is already gone gives a null pointer, which the cast passes on as null.
    template <class C> static QList<C *> Open() {
        QList<C *> Found;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Window = dynamic_cast<C *>(Form.data()); Window && !Window->Releasing())
                Found << Window;
        return Found;
    }
};

TEST_F(MainReportOptions, APatientContextOnlyBringsAnOpenWindowForwardAndTheExcuseIsOnePerRun) {
    RunItem(T::Reports, PatientListID, QStringLiteral("PATIENTID=12"));
    ASSERT_EQ(Open<TTestPatientListOptions>().size(), 1);
    // The pointer is kept across the second run, so the same window's notes can be checked again.
    TTestOptions *List = Open<TTestPatientListOptions>()[0];
    EXPECT_EQ(List->Events, QStringList({"Execute", "Patient 12"})) << "run, then the patient";
    // Patient 13 must leave no trace: no second window, no second Execute and no new patient in
    // the open one.
    RunItem(T::Reports, PatientListID, QStringLiteral("PATIENTID=13"));
    EXPECT_EQ(Open<TTestPatientListOptions>().size(), 1);
    EXPECT_EQ(List->Events, QStringList({"Execute", "Patient 12"})) << "its own selection kept";

    // The cards get their patient before they run; without a patient none is given.
    RunItem(T::Reports, CardsID, QStringLiteral("NAME=x\npatientid = 7"));
    ASSERT_EQ(Open<TTestCardOptions>().size(), 1);
    // The key is in small letters, has spaces around the equals sign and stands on the second
    // line, and 7 must still be read from it. The order also differs from the patient list: the
    // patient comes first, then Execute.
    EXPECT_EQ(Open<TTestCardOptions>()[0]->Events, QStringList({"Patient 7", "Execute"}));

    // Two patients must give two excuse windows, where the patient list above kept to one.
    RunItem(T::Reports, ExcuseID, QStringLiteral("PATIENTID=5\nPATIENTNAME=Zoë Ångström"));
    RunItem(T::Reports, ExcuseID, QStringLiteral("PATIENTID=6\nPATIENTNAME=Li Wei"));
    const QList<TTestExcuseOptions *> Letters = Open<TTestExcuseOptions>();
    ASSERT_EQ(Letters.size(), 2);
    QStringList Seen;
    for (TTestExcuseOptions *Letter : Letters)
        Seen << Letter->Events.join(u',');
    // Sorted because the order of the screen's form list is not part of what is tested.
    Seen.sort();
    EXPECT_EQ(Seen, QStringList({"Patient 5 Zoë Ångström,Execute", "Patient 6 Li Wei,Execute"}));
    // Without a patient the excuse opens as the other lists do: the open one comes forward.
    RunItem(T::Reports, ExcuseID);
    // Still two: the run without a context neither opened a third window nor failed.
    EXPECT_EQ(Open<TTestExcuseOptions>().size(), 2);
}

TEST_F(MainReports, AReportWithoutItsOptionsWindowSaysItIsNotAvailableYet) {
    // Every report has its window now: two lose theirs for the test.
    TMessageBoxes Boxes;
    {
        // The block ends the absence of the two windows before the next part. The cards are run
        // with a patient to show that a context makes no difference when there is no window to
        // give it to.
        const TOptionsTakenAway Taken({"3915CDBCBDE54A75A97472A96CB3BE2A", CardsID});
        RunItem(T::Reports, "3915CDBCBDE54A75A97472A96CB3BE2A");
        RunItem(T::Reports, CardsID, QStringLiteral("PATIENTID=12"));
    }
    EXPECT_EQ(Boxes.Texts, QStringList({"New Patient Form is not available yet.",
                                        "Patient License and Insurance Card is not available "
                                        "yet."}));
    // The Help menu's note needs the server: without a session it fails and thanks nobody.
    EXPECT_FALSE(RaisedMessage([&] {
                     RunItem(T::MainMenuToolbar, "8BC3883085274A79B0C350BF7298DDE8");
                 }).isEmpty());
    // The count is unchanged from the two messages above, so the failed note brought up no box of
    // thanks.
    EXPECT_EQ(Boxes.Texts.size(), 2);
}

TEST_F(MainReports, TheListReportsHaveTheirOptionsWindows) {
    // Only the registered class names are compared, as text; no window is created, so the test
    // needs no server even for a window that would want one. A renamed class has to be renamed
    // here as well.
    const struct {
        const char *ID;
        const char *Class;
    } Cases[] = {{"798C900E425A4E1D846297E704653E41", "TfrmDiagnosisListOptions"},
                 {"E5AD01A87E5F47CBAC1E28C43AB9762F", "TfrmEmployerListOptions"},
                 {"0919663A490947CD9059F66706CBE1D4", "TfrmInsuranceListOptions"},
                 {"C1F645FFCEE8452D9EF1D3E52CC72643", "TfrmReferListOptions"},
                 {"ACF7042118F24C498F812D16F9F19B6B", "TfrmPatientSexGraphOptions"},
                 {"CDD5748D86B0445CBC6917B0775B6C6F", "TfrmZipcodeListOptions"},
                 {"D422DC711B42417B85E5A19BEDD9C633", "TfrmPatientChartNumberIndexOptions"},
                 {"33A463F2FE5245A59EA54144FE538D6D", "TfrmProcedureListOptions"},
                 {"8A80A7A4E08D4E8FA5A023EC6FFB6F66", "TfrmPharmacyListOptions"},
                 {"EAD5418D44694109BDA06E549D209A4A", "TfrmPatientsByEmployerOptions"},
                 {"1285C9AEDB4448CB9E6349D99AC22C8C", "TfrmInsuranceGroupListOptions"},
                 {"3915CDBCBDE54A75A97472A96CB3BE2A", "TfrmNewPatientFormOptions"},
                 {"91A3B28F7E584F068AAF1C76B0C30749", "TfrmSigninSheetOptions"},
                 {ExcuseID, "TfrmExcuseOptions"},
                 {"79F31A086E1D4E1BA2B62B9C68630BE4", "TfrmMeaningfulUseReportOptions"}};
    for (const auto &C : Cases) {
        const TMainReportOptions *Options = ::MainReportOptions(QLatin1String(C.ID));
        ASSERT_NE(Options, nullptr) << C.Class;
        EXPECT_EQ(Options->Class.ClassName, QLatin1String(C.Class));
    }
}

// The real letter: a new window per patient context, each showing its patient.
TEST_F(MainReports, TheExcuseOpensAWindowOfItsOwnForEachPatient) {
    // The letter's window takes its report service from the session's connection.
    LocalServerFixture Server;
    // The connection has to be in the service list before the first window is opened, since the
    // window asks for it then.
    ZOLTServiceList()->SetCurrent(Server.CreateMessage(), Server.CreateChannel());
    RunItem(T::Reports, ExcuseID, QStringLiteral("PATIENTID=5\nPATIENTNAME=Ångström, Zoë"));
    RunItem(T::Reports, ExcuseID, QStringLiteral("PATIENTID=6\nPATIENTNAME=Wei, Li"));
    QStringList Shown;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Letter = dynamic_cast<TfrmExcuseOptions *>(Form.data());
            Letter && !Letter->Releasing()) {
            // The text is read before Close, and the closed window is then freed by FreeReleased
            // below. Windows already on their way out are skipped.
            Shown << Letter->bedPatientID->Text();
            Letter->Close();
        }
    Shown.sort();
    EXPECT_EQ(Shown, QStringList({"5 - Ångström, Zoë", "6 - Wei, Li"}));
    // Frees the closed windows while their connection still stands; only then is it taken out of
    // the service list. Server is local to this test, so the list must not keep its connection
    // past the end. An ASSERT added above would return early and skip both steps.
    FreeReleased();
    ZOLTServiceList()->SetCurrent(nullptr, nullptr);
}

TEST_F(MainReports, ThePatientStatisticsHaveTheirOptionsWindows) {
    const struct {
        const char *ID;
        const char *Class;
    } Cases[] = {{"D0D1EAF59805483E8187DF17ED1E40B0", "TfrmNewPatientsOptions"},
                 {"FC97CC60A3F5458A874B3F8388F21EC2", "TfrmPatientAgeBreakdownOptions"},
                 {"2B345FDD865444CA8B942C2968AAE6B0", "TfrmPatientZipcodeBreakdownOptions"},
                 {"820D40FE782F441096D65475F94AE443", "TfrmPatientMaritalStatusGraph"},
                 {PatientListID, "TfrmPatientListOptions"},
                 {"0D93B64EAE3A4F19AE029B5F56E713DD", "TfrmPatientsByInsuranceOptions"}};
    for (const auto &C : Cases) {
        const TMainReportOptions *Options = ::MainReportOptions(QLatin1String(C.ID));
        // The message carries the class name, because a null pointer alone would not tell which
        // row failed.
        ASSERT_NE(Options, nullptr) << C.Class;
        EXPECT_EQ(Options->Class.ClassName, QLatin1String(C.Class));
    }
    EXPECT_TRUE(::MainReportOptions(QLatin1String(PatientListID))->ApplyPatient)
        << "the patient list takes the patient of a patient context";
}

// ---- report list ----------------------------------------------------------------------------

class TTestReportList : public TfrmReportList {
public:
    using TfrmReportList::TfrmReportList;
    // The file that the next load gets. Empty stands for a cancelled dialog.
    QString Chosen;

protected:
    // Takes the place of the file dialog, so a click on Load goes straight on with Chosen and
    // nothing waits for a user.
    QString AskReportFile() override { return Chosen; }
};

// Returns the titles in the order shown and leaves out rows that the filter has hidden. The same
// helper therefore reads the full list, the filtered one and the two side lists. Only top-level
// rows are looked at.
QStringList Titles(const QTreeWidget *List) {
    QStringList Result;
    for (int I = 0; I < List->topLevelItemCount(); ++I)
        if (!List->topLevelItem(I)->isHidden())
            Result << List->topLevelItem(I)->text(0);
    return Result;
}

// Sends a click and then a double click to the middle of the row with exactly this title. No match
// or more than one fails, but ASSERT leaves just this helper. The row is scrolled into view first,
// because a row further down has a rectangle outside the viewport and the click would miss it.
void DoubleClick(QTreeWidget *List, const QString &Title) {
    const QList<QTreeWidgetItem *> Found = List->findItems(Title, Qt::MatchExactly);
    ASSERT_EQ(Found.size(), 1) << Title.toStdString();
    List->scrollToItem(Found[0]);
    const QPoint At = List->visualItemRect(Found[0]).center();
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, At);
    QTest::mouseDClick(List->viewport(), Qt::LeftButton, {}, At);
}

class ReportList : public MainReports {
protected:
    // Opens the list through its navigator item and returns null if no window came up, which the
    // callers check. The main window is made active because Qt gives keyboard focus only inside
    // the active window, and the filter test waits for hasFocus().
    TfrmReportList *OpenList() {
        RunItem(T::MainNavigator, ReportsAndGraphsID);
        auto *Window = Last<TfrmReportList>();
        if (Window) {
            QApplication::setActiveWindow(Main);
            Window->BringToFront();
        }
        return Window;
    }
    // Closes and frees the window, so the pointer must not be used afterwards. The tests call this
    // before they read the lists back with Stored().
    void CloseList(TfrmReportList *Window) {
        Window->Close();
        FreeReleased();
    }
};

TEST_F(ReportList, OpensOnceAndListsWhatTheUserMayViewWithoutAWord) {
    TfrmReportList *Window = OpenList();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->Caption(), QStringLiteral("Reports and Graphs"));
    EXPECT_EQ(Window->HelpContext(), 1325);
    RunItem(T::MainNavigator, ReportsAndGraphsID);
    // Adds one for each live report list on the screen; a window being released does not count.
    // The second run must have made no new one.
    int Windows = 0;
    for (const QPointer<TForm> &Form : Screen().FormList())
        Windows += dynamic_cast<TfrmReportList *>(Form.data()) && !Form->Releasing();
    EXPECT_EQ(Windows, 1) << "the open one comes forward";

    const QStringList Shown = Titles(Window->tlsMain);
    EXPECT_TRUE(Shown.contains(QStringLiteral("Älpha Patient Report")));
    EXPECT_TRUE(Shown.contains(QStringLiteral("Diagnosis List")));
    EXPECT_FALSE(Shown.contains(QStringLiteral("Unlisted Report")));
    EXPECT_FALSE(Shown.contains(QStringLiteral("Secret Report")));
    EXPECT_EQ(Shown.first(), QStringLiteral("aardvark Report")) << "sorted without regard to case";
    EXPECT_LT(Shown.indexOf(QStringLiteral("Beta Patient Graph")),
              Shown.indexOf(QStringLiteral("Diagnosis List")));
    EXPECT_EQ(Window->tlsMain->currentItem()->text(0), Shown.first()) << "on the first row";
    // The login notes the permission questions as key, colon and answer, with "!" at the end where
    // the refusal was also told to the user. Filling the list must ask for the secret key and get
    // 0, but without a "!" anywhere; the next test shows the other case, "TESTSECRETKEY:0!".
    EXPECT_TRUE(Login().Asked.contains(QStringLiteral("TESTSECRETKEY:0")));
    EXPECT_FALSE(Login().Asked.join(u' ').contains(u'!')) << "no refusal shown";
    // The images: report, graph, both.
    const auto Image = [&](const char *Title) {
        // The row keeps its image number in this data role: 0 for a report, 1 for a graph, 2 for
        // both. The first match is taken unchecked, so the title must be one that is in the list.
        return Window->tlsMain->findItems(QString::fromUtf8(Title), Qt::MatchExactly)[0]
            ->data(0, Qt::UserRole + 2)
            .toInt();
    };
    EXPECT_EQ(Image("Älpha Patient Report"), 0);
    EXPECT_EQ(Image("Beta Patient Graph"), 1);
    EXPECT_EQ(Image("Gamma Both"), 2);
}

TEST_F(ReportList, TheSideListsKeepHiddenReportsButRefuseWhatTheUserMayNotViewAndDropGoneOnes) {
    // The stored entries cover the different cases: an item hidden from the big list but
    // permitted, one that is not permitted, an ID with no item behind it, and a count that is not
    // a number. They must be stored before OpenList, because the window reads them when it opens.
    Store(QStringLiteral("TESTUNLISTED\nTESTSECRET\nGONE00000000000000000000000000001"),
          QStringLiteral("GONE00000000000000000000000000001=4\nTESTALPHA=lots"));
    TfrmReportList *Window = OpenList();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Titles(Window->tlsRecent), QStringList({"Unlisted Report", "Secret Report"}));
    EXPECT_EQ(Titles(Window->tlsMostUsed), QStringList({"Älpha Patient Report"}));
    ASSERT_EQ(Window->MostUsed().size(), 1u);
    EXPECT_EQ(Window->MostUsed()[0]->Used, 0) << "a count that is no number";

    DoubleClick(Window->tlsRecent, QStringLiteral("Unlisted Report"));
    EXPECT_EQ(Ran(), QStringList({"TESTUNLISTED"}));
    DoubleClick(Window->tlsRecent, QStringLiteral("Secret Report"));
    EXPECT_EQ(Ran(), QStringList({"TESTUNLISTED"})) << "refused";
    EXPECT_TRUE(Login().Asked.contains(QStringLiteral("TESTSECRETKEY:0!"))) << "said so";
    // The refused run changed nothing: the secret report stays in the list and does not move to
    // the top.
    EXPECT_EQ(Titles(Window->tlsRecent), QStringList({"Unlisted Report", "Secret Report"}));

    CloseList(Window);
    // The ID without an item was dropped on loading and is not written back, so it disappears from
    // the settings for good.
    EXPECT_EQ(Stored(QStringLiteral("memRecent")), QStringLiteral("TESTUNLISTED\nTESTSECRET"));
    // Sorted for the comparison, so that the order of equal counts does not matter here. The
    // unlisted report was run once and stands at 0, because an entry starts at 0 and counts only
    // the runs after the first. The refused report got no entry.
    QStringList Most = Stored(QStringLiteral("memMostUsed")).split(u'\n');
    Most.sort();
    EXPECT_EQ(Most, QStringList({"TESTALPHA=0", "TESTUNLISTED=0"}));
}

TEST_F(ReportList, TypedFilterNarrowsTheListAndEnterRunsTheReportThreeTimesAsOneRecentEntry) {
    TfrmReportList *Window = OpenList();
    ASSERT_NE(Window, nullptr);
    Window->edtFilter->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Window->edtFilter->hasFocus(); }));
    // Typed in capitals on purpose: the box turns them into small letters. "patient r" then occurs
    // only in "Älpha Patient Report"; "Beta Patient Graph" fails at the last letter.
    QTest::keyClicks(Window->edtFilter, QStringLiteral("PATIENT R"));
    EXPECT_EQ(Window->edtFilter->text(), QStringLiteral("patient r"));
    EXPECT_EQ(Titles(Window->tlsMain), QStringList({"Älpha Patient Report"}));
    // isVisibleTo asks whether the label itself is shown within the window, whatever the state of
    // the windows around it.
    EXPECT_TRUE(Window->lblFiltered->isVisibleTo(Window));
    // Down leaves the filter box for the list, where Return runs the current row. With one row
    // left, that is the filtered report.
    QTest::keyClick(Window->edtFilter, Qt::Key_Down);
    ASSERT_TRUE(Window->tlsMain->hasFocus());
    for (int I = 0; I < 3; ++I)
        QTest::keyClick(Window->tlsMain, Qt::Key_Return);
    EXPECT_EQ(Ran(), QStringList({"TESTALPHA", "TESTALPHA", "TESTALPHA"}));
    EXPECT_EQ(Titles(Window->tlsRecent), QStringList({"Älpha Patient Report"}));
    ASSERT_EQ(Window->MostUsed().size(), 1u);
    // Three runs give 2: the first creates the entry with 0, the second makes it 1, the third 2.
    // The recent list above has the report only once.
    EXPECT_EQ(Window->MostUsed()[0]->Used, 2);

    // Backspace in the filtered list goes back to the filter, at its end, unless the list is
    // in the middle of its own search.
    QTest::keyClick(Window->tlsMain, Qt::Key_A);
    // The letter typed just before has started the list's own search, so this Backspace belongs to
    // that search and the focus must not move.
    QTest::keyClick(Window->tlsMain, Qt::Key_Backspace);
    EXPECT_TRUE(Window->tlsMain->hasFocus());
    // The view forgets a typed search once the keyboard input interval has passed without a key.
    // The extra 50 ms are a margin; without this wait the next Backspace would still belong to the
    // search.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(Window->tlsMain, Qt::Key_Backspace);
    ASSERT_TRUE(Window->edtFilter->hasFocus());
    // "patient r" has nine characters, so 9 is the position behind the last one. Nothing may be
    // selected, or the next Backspace would delete the whole text and not just the "r".
    EXPECT_EQ(Window->edtFilter->cursorPosition(), 9);
    EXPECT_FALSE(Window->edtFilter->hasSelectedText());
    QTest::keyClick(Window->edtFilter, Qt::Key_Backspace);
    // The space at the end is kept and "patient " now matches "Beta Patient Graph" again, so the
    // list has widened with the shorter text.
    EXPECT_EQ(Window->edtFilter->text(), QStringLiteral("patient "));
    EXPECT_TRUE(Titles(Window->tlsMain).contains(QStringLiteral("Beta Patient Graph")));

    // Upper and lower case select alike.
    Window->edtFilter->clear();
    QTest::keyClicks(Window->edtFilter, QStringLiteral("graph"));
    const QStringList Lower = Titles(Window->tlsMain);
    Window->edtFilter->clear();
    QTest::keyClicks(Window->edtFilter, QStringLiteral("GRAPH"));
    EXPECT_EQ(Titles(Window->tlsMain), Lower);
    EXPECT_TRUE(Lower.contains(QStringLiteral("Beta Patient Graph")));

    // Clicks the button that the toolbar made for the action, so the way from the button to the
    // action is tested too.
    QTest::mouseClick(Window->tbrMain->widgetForAction(Window->itmClearFilter), Qt::LeftButton);
    EXPECT_TRUE(Window->edtFilter->text().isEmpty());
    EXPECT_FALSE(Window->lblFiltered->isVisibleTo(Window));
    // The catalogue above names 25 reports and four test items are listed beside them, so more
    // than 20 means the whole list is back, with room for small changes.
    EXPECT_GT(Titles(Window->tlsMain).size(), 20);
}

TEST_F(ReportList, SixEqualCountsShowFromZToAAndASeventhStaysInTheSettings) {
    // Catches the "not available yet" message that the run of the Sign-in Sheet brings up further
    // down.
    TMessageBoxes Boxes;
    Store(QString(), QStringLiteral("798C900E425A4E1D846297E704653E41=3\n"  // Diagnosis List
                                    "33A463F2FE5245A59EA54144FE538D6D=3\n"  // Procedure List
                                    "8A80A7A4E08D4E8FA5A023EC6FFB6F66=3\n"  // Pharmacy List
                                    "C1F645FFCEE8452D9EF1D3E52CC72643=3\n"  // Referral Providers
                                    "CDD5748D86B0445CBC6917B0775B6C6F=3\n"  // Zipcode List
                                    "CCD0F64A11C14383891E2E09B9686DB5=3\n"  // Patient List
                                    "91A3B28F7E584F068AAF1C76B0C30749=3")); // Sign-in Sheet
    TfrmReportList *Window = OpenList();
    ASSERT_NE(Window, nullptr);
    // All seven have the count 3, and equal counts are ordered by title from Z to A. Only six are
    // shown, so Diagnosis List, the first in the alphabet, is the one left out.
    EXPECT_EQ(Titles(Window->tlsMostUsed),
              QStringList({"Zipcode List", "Sign-in Sheet", "Referral Providers List",
                           "Procedure List", "Pharmacy List", "Patient List"}));
    // One more run of one shown puts it first (without its window, which needs a server).
    {
        const TOptionsTakenAway Taken({"91A3B28F7E584F068AAF1C76B0C30749"});
        DoubleClick(Window->tlsMostUsed, QStringLiteral("Sign-in Sheet"));
    }
    // The run raised its count from 3 to 4, above the others. It counts even though the report had
    // no options window to open.
    EXPECT_EQ(Titles(Window->tlsMostUsed).first(), QStringLiteral("Sign-in Sheet"));
    CloseList(Window);
    // The entry that was never shown must keep its count in the settings, so that it can come back
    // into view later. Writing back only the six shown rows would lose it.
    EXPECT_TRUE(Stored(QStringLiteral("memMostUsed"))
                    .contains(QStringLiteral("798C900E425A4E1D846297E704653E41=3")));
    EXPECT_EQ(Stored(QStringLiteral("memRecent")),
              QStringLiteral("91A3B28F7E584F068AAF1C76B0C30749"));
}

TEST_F(ReportList, ASavedReportLoadsThroughTheCheckedReaderAndADamagedOneOpensNothing) {
    // Created directly and not through the navigator item, because the test needs the subclass
    // that answers the file question itself.
    auto *Window = TfrmZOLTForm::CreateMDI<TTestReportList>(&Application());
    Window->Open(nullptr);
    const QString Good = Dir.filePath(QStringLiteral("saved.KRP"));
    SaveReportPagesToFile(FixtureReport(2), Good);
    Window->Chosen = Good;
    QTest::mouseClick(Window->tbrMain->widgetForAction(Window->itmLoad), Qt::LeftButton);
    TfrmPreviewFastReport *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_NE(Preview, nullptr);
    // FixtureReport gives equal pages for an equal page count, so a second call serves as the
    // expected value for what was saved and loaded.
    EXPECT_EQ(Preview->FRPreview->Pages(), FixtureReport(2));
    EXPECT_TRUE(QFile::exists(Good)) << "the user's file stays";

    QFile Damaged(Dir.filePath(QStringLiteral("damaged.rpt")));
    ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
    QByteArray Bytes = SaveReportPages(FixtureReport(1));
    // Cutting seven bytes off the end leaves a file that begins like a good one and stops too
    // early, so the reader has to notice the end and not just the start.
    Bytes.chop(7);
    Damaged.write(Bytes);
    Damaged.close();
    Window->Chosen = Damaged.fileName();
    // Declared only now, so its messages count from the damaged file on. The click runs in an
    // event handler, and the error is caught and noted there instead of ending the test.
    const TCaughtExceptions Caught;
    QTest::mouseClick(Window->tbrMain->widgetForAction(Window->itmLoad), Qt::LeftButton);
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), Preview) << "no new preview";
    Window->Chosen.clear();
    QTest::mouseClick(Window->tbrMain->widgetForAction(Window->itmLoad), Qt::LeftButton);
    EXPECT_EQ(Caught.Messages.size(), 1) << "a cancelled dialog loads nothing";
}

// ---- preview and export ---------------------------------------------------------------------

// The save dialog with the file dialog answered, noting what it was asked.
class TTestReportExport : public TfrmReportExport {
public:
    using TfrmReportExport::TfrmReportExport;

protected:
    QString AskFileName(const QString &Title, const QString &Filter,
                        const QString &Extension) override {
        // Notes title, filter and extension joined by bars, the form in which the export test
        // compares them, and returns the prepared answer without opening a dialog.
        return FileAnswer().Give(Title + u'|' + Filter + u'|' + Extension, Extension);
    }
};

class TTestReportPreview : public TfrmReportPreview {
public:
    using TfrmReportPreview::TfrmReportPreview;
    // Gives the preview the save dialog with the answered file question. The rest of the save path
    // remains the program's own.
    TfrmZOLTReportExport *NeedExportForm() override {
        return TfrmZOLTForm::CreateAppModal<TTestReportExport>(this);
    }
};

class ReportPreview : public MainReports {
protected:
    TfrmReportPreview *Show(const TRptDocument &Doc) {
        // The window is given only the address of Doc, and tests pass temporaries such as
        // FixtureReport(3) that are gone once the statement ends. The window must therefore have
        // its own pages by the time Show returns.
        auto *Form = TfrmZOLTForm::CreateMDISizeable<TTestReportPreview>(&Application(), &Doc);
        Form->ClassFormShow();
        QApplication::setActiveWindow(Main);
        return Form;
    }
    // Types into the page box as a user does, then the key.
    static void TypePage(TfrmReportPreview *Form, const QString &Keys, Qt::Key Then) {
        Form->edtPages->setFocus();
        ASSERT_TRUE(WaitFor([&] { return Form->edtPages->hasFocus(); }));
        // Selecting everything makes the typed keys replace the old page number. With no keys
        // nothing would be replaced, so the Backspace empties the box in that case.
        Form->edtPages->selectAll();
        if (Keys.isEmpty())
            QTest::keyClick(Form->edtPages, Qt::Key_Backspace);
        QTest::keyClicks(Form->edtPages, Keys);
        // The last key decides whether the page is applied: Return goes to it, while Home and End
        // only move the cursor and leave the typed text waiting in the box.
        QTest::keyClick(Form->edtPages, Then);
    }
    // Saves through the toolbar and the dialog, with a member pointer naming the output to choose.
    // FileName is given without its extension, and an empty one stands for a cancelled file
    // dialog. The earlier questions are cleared, so Asked holds only those of this save.
    void SaveAs(TfrmReportPreview *Form, QRadioButton *TfrmZOLTReportExport::*Output,
                const QString &FileName) {
        FileAnswer().Answer = FileName;
        FileAnswer().Asked.clear();
        // The answer is set up before the click, because the dialog is modal and the click does
        // not return until it has closed.
        WhenShown<TfrmZOLTReportExport>([Output](TfrmZOLTReportExport &D) {
            QRadioButton *Radio = D.*Output;
            // Clicks near the left edge, on the round mark. A radio button reacts only over its
            // mark and text, so the middle of a wide one could miss.
            QTest::mouseClick(Radio, Qt::LeftButton, {}, QPoint(6, Radio->height() / 2));
            QTest::mouseClick(D.bbnOk, Qt::LeftButton);
        });
        ClickToolbarItem(Form->tbrMain, Form->itmSaveToFile);
    }
};

TEST_F(ReportPreview, ABandedReportsPreviewOpensTheProgramsWindowWithTheReportsPrinterSettings) {
    TQuickRep Report;
    Report.ReportTitle = QStringLiteral("Geburtstagsliste");
    // The value 2 is followed through the whole test: from the report to the window's printer
    // settings and on to the finished print job.
    Report.PrinterSettings()->Copies = 2;
    auto *Band = new TQRBand(&Report);
    Band->BandType = TQRBandType::rbTitle;
    auto *Label = new TQRLabel(Band);
    Label->Caption = QStringLiteral("Jürgen");
    Report.Preview();
    TfrmReportPreview *Form = Last<TfrmReportPreview>();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Print Preview - Geburtstagsliste"));
    EXPECT_EQ(Form->FormStyle(), TFormStyle::fsMDIChild);
    EXPECT_GE(Form->minimumWidth(), 635);
    EXPECT_GE(Form->minimumHeight(), 470);
    EXPECT_EQ(Form->PrinterSettings().Copies, 2);
    // Once the window has taken over, no report may still be marked as being previewed.
    EXPECT_EQ(PreviewingReport(), nullptr);
    ASSERT_NE(Form->QRPrinter(), nullptr);
    EXPECT_TRUE(Form->QRPrinter()->PlainText().contains(QStringLiteral("Jürgen")));
    // One page: the four buttons are off.
    for (QAction *Action :
         {Form->itmFirstPage, Form->itmPreviousPage, Form->itmNextPage, Form->itmLastPage})
        EXPECT_FALSE(Action->isEnabled()) << Action->objectName().toStdString();
    EXPECT_EQ(Form->stcPages->text(), QStringLiteral("of 1"));

    // Print asks for the printer options; cancelled, nothing prints.
    WhenShown<TfrmPrinterOptions>([](TfrmPrinterOptions &D) { D.bbnCancel->Click(); });
    ClickToolbarItem(Form->tbrMain, Form->itmPrint);
    EXPECT_TRUE(Printer.Jobs().isEmpty());
    WhenShown<TfrmPrinterOptions>([](TfrmPrinterOptions &D) { D.bbnPrint->Click(); });
    ClickToolbarItem(Form->tbrMain, Form->itmPrint);
    // One job after two clicks on Print: the cancelled options made none, the confirmed ones made
    // this one.
    ASSERT_EQ(Printer.Jobs().size(), 1);
    EXPECT_EQ(Printer.Jobs()[0].Copies, 2);
    EXPECT_EQ(Printer.Jobs()[0].Title, QStringLiteral("Geburtstagsliste"));
}

// A report whose paper differs from its preview: its preview's Print asks it for a print of
// its own, counted here.
class TReprintingReport : public TfrmZOLTReport {
public:
    explicit TReprintingReport(TComponent *AOwner)
        : TfrmZOLTReport(AOwner) {
        // The report has a title band but no data behind it. PrintIfEmpty makes it produce its
        // page all the same.
        qrpReport->PrintIfEmpty = true;
        auto *Band = new TQRBand(qrpReport);
        Band->BandType = TQRBandType::rbTitle;
        auto *Label = new TQRLabel(Band);
        Label->Caption = QStringLiteral("Überweisung");
    }
    // The returned function holds its own share of the counter and nothing of the report. The
    // report is already released when the preview's Print is clicked, so a captured this would
    // point to a destroyed object.
    std::function<void()> PreviewPrintRequest() override {
        return [Requests = Requests] { ++*Requests; };
    }
    std::shared_ptr<int> Requests = std::make_shared<int>(0);
};

TEST_F(ReportPreview, PrintHandsTheRequestBackWhenTheReportMakesItsOwnPrint) {
    auto *Report = TfrmZOLTForm::Create<TReprintingReport>(&Application());
    // Taken before PrintReport, because the report is freed once the preview shows and its member
    // can no longer be read then. The guarded pointer turns null at that moment, which the wait
    // below relies on.
    const std::shared_ptr<int> Requests = Report->Requests;
    QPointer<TReprintingReport> Alive(Report);
    Report->PrintReport(true);
    ASSERT_TRUE(WaitFor([&] { return Alive.isNull(); })) << "released once the preview shows";
    TfrmReportPreview *Form = Last<TfrmReportPreview>();
    ASSERT_NE(Form, nullptr);
    ASSERT_TRUE(Form->QRPrinter()->PlainText().contains(QStringLiteral("Überweisung")));
    ClickToolbarItem(Form->tbrMain, Form->itmPrint);
    ClickToolbarItem(Form->tbrMain, Form->itmPrint);
    // One request for each click, and no options window came up that would have held the click.
    EXPECT_EQ(*Requests, 2) << "no printer options of the preview's own";
    EXPECT_TRUE(Printer.Jobs().isEmpty()) << "the shown pages are not printed";
}

TEST_F(ReportPreview, ThePageBoxKeepsTheTypedPageInsideTheReport) {
    TfrmReportPreview *Form = Show(FixtureReport(3));
    EXPECT_EQ(Form->edtPages->text(), QStringLiteral("1"));
    EXPECT_EQ(Form->stcPages->text(), QStringLiteral("of 3"));
    EXPECT_FALSE(Form->itmFirstPage->isEnabled());
    EXPECT_TRUE(Form->itmLastPage->isEnabled());
    // The rows build on one another. "0" is below the first page and becomes 1, "99999" is past
    // the end and becomes 3, and in "2x" the letter is not accepted. The empty box leaves the page
    // as it was, so its 2 comes from the row before; reordering the rows changes the expected
    // values.
    const struct {
        const char *Keys;
        int Page;
        const char *Box;
    } Cases[] = {
        {"2", 2, "2"}, {"0", 1, "1"}, {"99999", 3, "3"}, {"2x", 2, "2"}, {"", 2, ""},
    };
    for (const auto &Case : Cases) {
        TypePage(Form, QLatin1String(Case.Keys), Qt::Key_Return);
        EXPECT_EQ(Form->CurrentPage(), Case.Page) << Case.Keys;
        EXPECT_EQ(Form->edtPages->text(), QLatin1String(Case.Box)) << Case.Keys;
    }
    // Six characters at most, digits only.
    TypePage(Form, QStringLiteral("12345678"), Qt::Key_Home);
    // The digits after the sixth are not taken, and Home did not apply the page, so the box still
    // shows the typed text and not the 3 it would be brought back to.
    EXPECT_EQ(Form->edtPages->text(), QStringLiteral("123456"));
    // Leaving the box goes to the typed page too.
    TypePage(Form, QStringLiteral("1"), Qt::Key_End);
    // The 1 has been typed but not applied, and the report still shows page 2. Moving the focus to
    // the page view has to apply it.
    Form->qrpPreview->setFocus();
    ASSERT_TRUE(WaitFor([&] { return Form->qrpPreview->hasFocus(); }));
    EXPECT_EQ(Form->CurrentPage(), 1);
    EXPECT_FALSE(Form->itmPreviousPage->isEnabled());
    ClickToolbarItem(Form->tbrMain, Form->itmLastPage);
    EXPECT_EQ(Form->edtPages->text(), QStringLiteral("3"));
    EXPECT_FALSE(Form->itmNextPage->isEnabled());
    ClickToolbarItem(Form->tbrMain, Form->itmPreviousPage);
    EXPECT_EQ(Form->CurrentPage(), 2);

    ClickToolbarItem(Form->tbrMain, Form->itmZoom1To1);
    EXPECT_EQ(Form->qrpPreview->Zoom(), 1.0);
    ClickToolbarItem(Form->tbrMain, Form->itmZoomToFit);
    EXPECT_EQ(Form->qrpPreview->ZoomMode(), TfrxZoomMode::zmWholePage);
    ClickToolbarItem(Form->tbrMain, Form->itmZoomToWidth);
    EXPECT_EQ(Form->qrpPreview->ZoomMode(), TfrxZoomMode::zmPageWidth);

    // A right click on the page pops up the zooms.
    const QPoint At(40, 40);
    // The event is sent straight to the viewport with both its own and the screen position, since
    // the menu needs the latter to open in the right place. The test then waits for the menu and
    // closes it again, so that it does not take the input of the later steps.
    QContextMenuEvent Menu(QContextMenuEvent::Mouse, At,
                           Form->qrpPreview->viewport()->mapToGlobal(At));
    QCoreApplication::sendEvent(Form->qrpPreview->viewport(), &Menu);
    ASSERT_TRUE(WaitFor([&] { return Form->popPreview->isVisible(); }));
    EXPECT_TRUE(Form->popPreview->actions().contains(Form->itmZoomToFit));
    Form->popPreview->close();

    // The gauge shows only while pages are being made.
    const struct {
        int Percent;
        bool Shown;
    } Gauge[] = {{0, false}, {1, true}, {50, true}, {99, true}, {100, false}};
    for (const auto &Step : Gauge) {
        Form->SetProgress(Step.Percent);
        EXPECT_EQ(Form->itmStatus->isVisible(), Step.Shown) << Step.Percent;
    }
}

TEST_F(ReportPreview, EachOutputTitlesTheSaveDialogAndReadsBack) {
    const TRptDocument Doc = FixtureReport(3);
    TfrmReportPreview *Form = Show(Doc);
    // The name has no extension. The files are looked for with it added, so the test also shows
    // that the program appends the right one for the chosen output.
    const QString Base = Dir.filePath(QStringLiteral("liste"));

    SaveAs(Form, &TfrmZOLTReportExport::rdoTextFile, Base);
    EXPECT_EQ(
        FileAnswer().Asked,
        QStringList("Export to a text file|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|txt"));
    QFile Text(Base + QStringLiteral(".txt"));
    ASSERT_TRUE(Text.open(QIODevice::ReadOnly));
    // The expected text is a resource. A change to the fixture's pages or to the layout of the
    // text export needs a new version of it.
    QFile Kept(QStringLiteral(":/Report/ExportPlainText.txt"));
    ASSERT_TRUE(Kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(Text.readAll()).toStdString(),
              QString::fromUtf8(Kept.readAll()).toStdString());

    SaveAs(Form, &TfrmZOLTReportExport::rdoSaveToFile, Base);
    EXPECT_EQ(FileAnswer().Asked,
              QStringList("Save report to file|Kelvaro Report Files (*.KRP)|*.KRP|All Files "
                          "(*.*)|*.*|KRP"));
    // Reading the file back must give an equal document, not just similar text, so nothing of the
    // pages may be lost in saving.
    EXPECT_EQ(LoadReportPagesFromFile(Base + QStringLiteral(".KRP")), Doc);

    SaveAs(Form, &TfrmZOLTReportExport::rdoExcel, Base);
    EXPECT_EQ(FileAnswer().Asked,
              QStringList("Export to Microsoft Excel format|Excel Files (*.xlsx)|*.xlsx|All Files "
                          "(*.*)|*.*|xlsx"));
    // An independent reader opens the workbook: the small script prints the non-empty cells of the
    // active sheet, one value per line, for the file named in its first argument.
    const TRun Cells =
        RunTool(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, openpyxl\n"
                                "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                "print('\\n'.join(str(c.value) for r in ws.iter_rows() for c in r "
                                "if c.value is not None))"),
                 Base + QStringLiteral(".xlsx")});
    if (Cells.ExitCode == -1)
        ADD_FAILURE() << "python3-openpyxl is not installed";
    EXPECT_EQ(Cells.ExitCode, 0);
    const QString Sheet = QString::fromUtf8(Cells.Output);
    // The text has an umlaut, an ampersand and angle brackets, which must be escaped in the file's
    // XML and come back unchanged. The heading is expected three times, once for each page.
    EXPECT_TRUE(Sheet.contains(QStringLiteral("Müller & <Söhne> 31"))) << Sheet.toStdString();
    EXPECT_EQ(Sheet.count(QStringLiteral("Patientenliste")), 3);

    SaveAs(Form, &TfrmZOLTReportExport::rdoWord, Base);
    EXPECT_EQ(FileAnswer().Asked,
              QStringList("Export to Microsoft Word RTF format|Word RTF Files (*.rtf)|*.rtf|All "
                          "Files (*.*)|*.*|rtf"));
    const TRun Rtf =
        RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), Base + QStringLiteral(".rtf")});
    EXPECT_EQ(Rtf.ExitCode, 0);
    // The text of the last page shows that the export did not stop after the first one.
    EXPECT_TRUE(QString::fromUtf8(Rtf.Output).contains(QStringLiteral("Page 3 of 3")));

    // Cancelling the file dialog writes nothing.
    QFile::remove(Base + QStringLiteral(".txt"));
    // The text file of the first export was removed just before. Otherwise it would still be there
    // and the check below would fail without any new write.
    SaveAs(Form, &TfrmZOLTReportExport::rdoTextFile, QString());
    EXPECT_FALSE(QFile::exists(Base + QStringLiteral(".txt")));
}

TEST_F(ReportPreview, TheSaveDialogNeedsPagesAndItsHiddenHtmlOptionStaysHidden) {
    auto *Dialog = TfrmZOLTForm::CreateAppModal<TfrmReportExport>(&Application());
    // Without pages Open raises its message before it shows anything, so this call returns
    // although the dialog is modal.
    EXPECT_EQ(RaisedMessage([&] { Dialog->Open(nullptr, nullptr); }),
              QStringLiteral("There is no printer object to save!"));
    EXPECT_TRUE(Dialog->rdoSaveToFile->isChecked());
    EXPECT_FALSE(Dialog->rdoHTML->isVisibleTo(Dialog));
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("Save / Export Report"));
    EXPECT_TRUE(Dialog->lblExcel->text().contains(QStringLiteral("XLSX")));
    // The dialog was never shown and so never closed, which is why the test deletes it itself.
    delete Dialog;
}

TEST_F(ReportPreview, FaxAndRouteHandAllPagesOverAsOneTiffOrSayTheInterfaceIsMissing) {
    TfrmReportPreview *Form = Show(FixtureReport(2));
    const TCaughtExceptions Caught;
    ClickToolbarItem(Form->tbrMain, Form->itmFax);
    ClickToolbarItem(Form->tbrMain, Form->itmRouteFile);
    EXPECT_EQ(Caught.Messages, QStringList({"ZOLTGlobals does not support IZOLTGlobalsFax!",
                                            "ZOLTGlobals does not support IZOLTGlobalsRoute!"}));
    // The same window is used again, so the preview must ask for the interfaces at each click and
    // not remember the first refusal.
    FGlobals->Receiving = true;
    ClickToolbarItem(Form->tbrMain, Form->itmFax);
    ClickToolbarItem(Form->tbrMain, Form->itmRouteFile);
    EXPECT_EQ(Caught.Messages.size(), 2);
    ASSERT_EQ(FGlobals->Faxed.size(), 1);
    // "II*" is how a TIFF file with little-endian byte order begins, so real image data was handed
    // over and not an empty file.
    EXPECT_TRUE(FGlobals->Faxed[0].startsWith("II*"));
    EXPECT_EQ(FGlobals->Routed, QStringList({"2/1/none"}));
    EXPECT_EQ(FGlobals->RoutedBytes[0], FGlobals->Faxed[0]) << "the same pages";
}

// ---- performance issue ----------------------------------------------------------------------

class PerformanceIssue : public ::testing::Test {
protected:
    void LogIn() {
        // Starts a session against the local server and prepares the answers to the two windows
        // the login brings up, the database choice and then the name and password. They must be in
        // place before Login(), which waits in those windows. If the login fails, the message
        // lists what the driver did not expect.
        Session = std::make_unique<TLoginTestSession>(Server.Port());
        Driver.Then("TfrmDatabaseSelector", [](QWidget *Window) {
            qobject_cast<TfrmDatabaseSelector *>(Window)->bbnOk->Click();
        });
        Driver.Then("TfrmLoginEntryCustom", [this](QWidget *Window) {
            auto *Entry = qobject_cast<TfrmLoginEntryCustom *>(Window);
            Entry->edtUserName->setText(QStringLiteral("admin"));
            Entry->edtPassword->setText(LocalServerLogin::AdministratorPassword(Server));
            Entry->bbnOk->Click();
        });
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
    }
    void TearDown() override {
        // A test may fail before it has a session, or log out itself, so both are checked first.
        // The session is then destroyed here, while the server is still running.
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }
    QStringList Noted() {
        QStringList Users;
        {
            // Reads the server's database file directly, so the answer does not come from the
            // program under test. The inner block matters: the query and the connection object
            // must be gone before removeDatabase, or Qt warns that the connection is still in use.
            // The name "noted" keeps it apart from other connections.
            QSqlDatabase Db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("noted"));
            Db.setDatabaseName(Server.DatabaseFile());
            Db.open();
            // A query built with its text runs at once, so no exec() follows. If it fails, next()
            // gives false and the list stays empty.
            QSqlQuery Query(QStringLiteral("SELECT UserName, ReportedAt FROM PerformanceIssues"),
                            Db);
            while (Query.next())
                Users << Query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("noted"));
        return Users;
    }

    // Declared first and therefore destroyed last, so the session does not outlive the server it
    // talks to.
    LocalServerFixture Server;
    TModalDriver Driver;
    std::unique_ptr<TLoginTestSession> Session;
};

TEST_F(PerformanceIssue, TheNoteReachesTheServerWithTheUserAndAFailedCallThanksNobody) {
    LogIn();
    QStringList Shown;
    // Execute waits inside the message box until someone answers it. The timer goes on firing in
    // that wait, notes the caption, title and text of the box and presses OK, so it must be
    // started before Execute.
    QTimer Answer;
    QObject::connect(&Answer, &QTimer::timeout, [&] {
        auto *Box = qobject_cast<TfrmMessageBox *>(QApplication::activeModalWidget());
        // A box that has already been answered can still be the active window at the next tick.
        // Checking for mrNone keeps it from being noted a second time.
        if (!Box || Box->ModalResult() != mrNone)
            return;
        Shown << Box->Caption() + u'|' + Box->boxMessage1->title() + u'|' +
                     Box->lblMessage1->text();
        Box->bbnOk->click();
    });
    Answer.start(10);
    const TInterfacePtr<TReportPerformanceIssueWrapper> Wrapper(
        NewInterfaced<TReportPerformanceIssueWrapper>());
    Wrapper->Execute(QString());
    // The row carries the name of the logged-in user, which was typed in LogIn.
    EXPECT_EQ(Noted(), QStringList({"admin"}));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0],
              QStringLiteral("Report Performance Issue|Performance Issue Successfully Reported|"
                             "You have made a note for our technical support team detailing the "
                             "exact date and time you were having a problem.  The technical "
                             "support team will be able to use this information to help track "
                             "the source of performance problems.\n\nThanks for your help!"));

    // Without a session the same wrapper's call must raise an error. The checks after it show that
    // neither a second box nor a second row came of it; the one row is that of the first call.
    Session->Login().LogOut(false);
    EXPECT_FALSE(RaisedMessage([&] { Wrapper->Execute(QString()); }).isEmpty());
    EXPECT_EQ(Shown.size(), 1) << "no confirmation";
    EXPECT_EQ(Noted().size(), 1);
}

} // namespace
