// The ways into a patient's account (the wedge command, the "BBE" task, the scheduler's action)
// and the alerts of the Central window's billing tabs, against the local server.

#include "BillingSuite.h"

#include "uVisitEditor.h"

#include "PatientAlert.Billing.h"
#include "uBillingEntryPoints.h"
#include "uBillingNeighbourWindows.h"
#include "uPlugInIntfBilling.h"

#include "uCentral.h"
#include "uPatientAlertInclude.h"

#include "ZOLT.Keyboard.Intercept.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInManager.h"

#include "qnAlertPanel.h"

#include <QVBoxLayout>

namespace {

namespace T = ZOLTPlugInItemTypes;

// The same value is the group index of the Transactions and Estimates tabs in the module's
// registrations, so the group added in OpenMain and those tabs meet under one heading.
constexpr char BillingGroup[] = "7D868A9A2D61407790678AD454D1AB45";
constexpr char ChartGroup[] = "1EB614B7E0B243D5B6525D3ABE07DA7C";

// A test logs in first, then calls OpenMain, then uses one of the entry points. The base class's
// SetUp runs first and its TearDown last, so the rows and windows made here live inside the
// session it provides.
class BillingEntryPoints : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        // Linda (7): one alert on the billing tabs' panel, one as their pop-up.
        Exec(QStringLiteral("DELETE FROM PATALERTSHOW WHERE PATIENTALERTID IN ('B71', 'B72')"));
        // Deleting by fixed ID before inserting lets SetUp run again on a database that still
        // holds the rows of the test before; TearDown here does not remove them.
        Exec(QStringLiteral("DELETE FROM PATALERT WHERE PatientAlertID IN ('B71', 'B72')"));
        Exec(QStringLiteral(
            "INSERT INTO PATALERT (PatientAlertID, PatientID, PatientAlertMessage, "
            "PATIENTALERTTYPE, FONTBOLD) VALUES ('B71', 7, 'Collect the co-pay first', 'W', 'T'), "
            "('B72', 7, 'Statement returned – address wrong', 'E', 'F')"));
        // Both rows name the same alert place, the "Central Tab - Billing" item, and differ in the
        // show type: 'N' sends B71 to the panel, 'P' sends B72 to the pop-up. The last test relies
        // on this split.
        Exec(
            QStringLiteral("INSERT INTO PATALERTSHOW (PATIENTALERTSHOWID, PATIENTALERTID, "
                           "PATIENTALERTSHOWPLUGINID, PATIENTALERTSHOWTYPE) VALUES ('B71N', 'B71', "
                           "'796F542D8FE04EEBAB67716A817E0C45', 'N'), ('B72P', 'B72', "
                           "'796F542D8FE04EEBAB67716A817E0C45', 'P')"));
    }
    void TearDown() override {
        // Each pass takes one open Central window or, when there is none, one alert pop-up, closes
        // it and frees it before searching again. The loop ends when neither kind is left, so a
        // test may stop at a failed assertion with several windows open.
        for (;;) {
            TForm *Window = Last<TfrmCentral>();
            if (!Window)
                Window = Last<TfrmPatientAlertHandlerPopup>();
            if (!Window)
                break;
            Window->close();
            FreeReleased();
        }
        // The application must let go of the main form before the form is destroyed, otherwise it
        // would keep a pointer to a dead window.
        Application().SetMainForm(nullptr);
        Main.reset();
        TBillingSuite::TearDown();
    }
    // Central opens as an MDI child of the main form, made once the user is logged in.
    void OpenMain() {
        // The main program gives Central its "Billing" group; this program stands in for it.
        static const bool GroupAdded = [] {
            // The lambda initialises a static, so it runs once per process however many tests call
            // OpenMain. The plug-in object outlives the single test, and a second run would give
            // it the "Billing" group twice.
            auto Group = std::make_unique<TZOLTPlugInGroup>();
            Group->GroupIndex = QLatin1String(BillingGroup);
            Group->GroupTitle = QStringLiteral("Billing");
            Group->ItemTypeID = QLatin1String(T::CentralTabs);
            BillingPlugIn()->AddPlugInGroup(std::move(Group));
            return true;
        }();
        (void)GroupAdded;
        // This program holds the module's code and its entry, then the library.
        TZOLTPlugInManager &Plugins = *ZOLTGlobals()->PlugInManager;
        // IndexOf skips a file that an earlier test already added, so repeated calls leave one
        // entry for each of the two files.
        for (const QString &File :
             {ZOLTLib::GetModuleFileName(nullptr), ZOLTPlugInLib::SharedLibFileName()})
            if (Plugins.IndexOf(File) < 0)
                Plugins.AddPlugIn(File, false, true);
        Plugins.ClearCache();
        // Created without an owner, so the unique_ptr alone decides when the form goes; TearDown
        // resets it after the child windows are closed.
        Main.reset(TForm::CreateForm<TForm>(nullptr));
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Main->SetBounds(0, 0, 1200, 800);
        Application().SetMainForm(Main.get());
        Main->Show();
    }
    std::unique_ptr<TForm> Main;
    // A closed window can stay in the screen's form list until it is freed. Such a window is left
    // out, so the count means windows still in use.
    static int Centrals() {
        int Count = 0;
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (auto *Central = dynamic_cast<TfrmCentral *>(Form.data()))
                Count += !Central->Releasing();
        return Count;
    }
    // The ASSERT macros leave only this helper, not the test that called it, so the lines after a
    // call still run when no window was found.
    static void ExpectAccountOf(std::int32_t PatientID) {
        TfrmCentral *Central = Last<TfrmCentral>();
        ASSERT_TRUE(Central);
        EXPECT_EQ(Central->GetPatientID(), PatientID);
        ASSERT_TRUE(Central->CurrentPlugInItem());
        EXPECT_EQ(Central->CurrentPlugInItem()->Index,
                  QLatin1String(CentralTabItems::Transactions));
    }
};

TEST_F(BillingEntryPoints, TheWedgeOpensTheNumberedPatientsAccountAndNothingElse) {
    LogInAsAdmin();
    OpenMain();
    // The inputs cover a missing number, letters, zero with and without padding, a minus sign and
    // a trailing letter. Each must be dropped silently: no message box and no window.
    for (const char *Data : {"CBL", "CBLabc", "CBL0", "CBL000", "CBL-7", "CBL12x"}) {
        SCOPED_TRACE(Data);
        EXPECT_EQ(AnsweredBoxes([&] { ZOLTKeyboardIntercept().HaveData(QLatin1String(Data)); }),
                  QStringList{});
        EXPECT_EQ(Centrals(), 0);
    }
    // Leading zeros are padding: "CBL000007" means patient 7, and the shorter "CBL7" below reaches
    // the same window.
    ZOLTKeyboardIntercept().HaveData(QStringLiteral("CBL000007"));
    ExpectAccountOf(7);
    // The module's hook gave the billing group's tab its alert panel.
    for (const TGroup2Tab &Group : Last<TfrmCentral>()->Groups())
        if (Group.GrpIdx == QLatin1String(BillingGroup))
            EXPECT_TRUE(
                Group.GrpTabSheet->findChild<TqnAlertPanel *>(QStringLiteral("AlertPanel")));
    ZOLTKeyboardIntercept().HaveData(QStringLiteral("CBL7"));
    EXPECT_EQ(Centrals(), 1) << "the open window is brought forward";
}

TEST_F(BillingEntryPoints, AUserWithoutTheCentralRightOpensNoAccountAnyWay) {
    // Every bit but the view bit.
    Grant(QStringLiteral("Transactions"), 14);
    // The grant is written before the login, so the session starts with it. 14 is 8 + 4 + 2, which
    // leaves out bit 1, the view bit.
    LogInAsFrontDesk();
    OpenMain();
    TSchedulingPlugInPassObj Pass;
    Pass.PatientID = 7;
    // Both ways in run inside one capture, so two boxes are expected, one refusal from each. The
    // joined texts show which one is absent when the count differs.
    const QStringList Refusals = AnsweredBoxes([&] {
        ZOLTKeyboardIntercept().HaveData(QStringLiteral("CBL000007"));
        NewInterfaced<TOpenAccountInCentralWrapper>()->Execute(&Pass);
    });
    FreeReleased();
    EXPECT_EQ(Refusals.size(), 2) << Refusals.join(u'|').toStdString();
    EXPECT_EQ(Centrals(), 0);
}

TEST_F(BillingEntryPoints, TheSchedulersActionAndTheBillingTaskOpenTheAccount) {
    LogInAsAdmin();
    OpenMain();
    const auto Make = [](const char *Type, const char *ID) {
        return BillingPlugIn()->CreateInstance(QLatin1String(Type), QLatin1String(ID), {});
    };
    TSchedulingPlugInPassObj Pass;
    Pass.PatientID = 7;
    // The two item types need different item IDs, and the type's first character picks the one
    // that belongs to it. Both actions run for patient 7, so the second finds the window of the
    // first and the count stays 1.
    for (const char *Type :
         {"6BF9BA9049574B2F98581FE5668EC49A", "F82D78A5F2304AACB3F9D3B038E0BC45"}) {
        auto Action = TInterfacePtr<ISchedulerPlugInItemIntf>::Query(
            Make(Type, Type[0] == '6' ? "BA2922A26C6A4DDEB966684EE8AB4A26"
                                      : "A7AC39EF76F34ECF9905FC4ACBB4BA58"));
        ASSERT_TRUE(Action);
        Action->Execute(&Pass);
    }
    ExpectAccountOf(7);
    EXPECT_EQ(Centrals(), 1);

    // The task opens the account first, then the visit editor on the encounter.
    auto Task = TInterfacePtr<ITaskPlugInItemIntf>::Query(Make(T::TaskActions, "BBE"));
    ASSERT_TRUE(Task);
    TTaskNotifier Notifier;
    Notifier.TaskID = QStringLiteral("T1");
    Notifier.TaskType = QStringLiteral("BBE");
    Notifier.PatientID = 7;
    Notifier.DetailID = QStringLiteral("4711");
    // An encounter that is not there fills nothing.
    EXPECT_EQ(AnsweredBoxes([&] { Task->ExecuteTask(&Notifier); }), QStringList{});
    // The editor must open even though encounter 4711 does not exist; its label then shows that no
    // patient was filled in.
    TfrmVisitEditor *Editor = Last<TfrmVisitEditor>();
    ASSERT_TRUE(Editor) << Caught.Messages.join(u'\n').toStdString();
    EXPECT_EQ(Editor->lblPatient->text(), QStringLiteral("No Patient Selected"));
    Editor->Cancel(true);
    FreeReleased();
    EXPECT_EQ(Centrals(), 1) << "the open window is brought forward";
    ExpectAccountOf(7);
}

TEST_F(BillingEntryPoints, BillingTabsShowTheirAlertsOnThePanelAndThePopUpApart) {
    LogInAsAdmin();
    OpenMain();
    auto Hook = TInterfacePtr<ICentralTabNotification>::Query(
        BillingPlugIn()->CreateInstance(QLatin1String(T::CentralToolbarAlerts),
                                        QStringLiteral("2BB0009EA6224A788FC7E4F0C075343B"), {}));
    ASSERT_TRUE(Hook);
    // Two bare widgets stand in for Central's tab sheets. They get a layout because the hook puts
    // its panel in as the first layout item.
    QWidget Chart, Tab;
    for (QWidget *Sheet : {&Chart, &Tab})
        new QVBoxLayout(Sheet);
    Hook->TabCreated(&Chart, QLatin1String(ChartGroup), 7);
    EXPECT_FALSE(Chart.findChild<QWidget *>(QStringLiteral("AlertPanel")));
    // Even a panel of that name on another group's tab is not filled: no call is made.
    auto *Foreign = new TqnAlertPanel(nullptr);
    // The parent is set so that findChild on the sheet can find the panel by name, and so that the
    // sheet deletes it.
    Foreign->setParent(&Chart);
    Foreign->setObjectName(QStringLiteral("AlertPanel"));
    Hook->TabFocused(&Chart, QLatin1String(ChartGroup), 7);
    EXPECT_EQ(Foreign->AlertCount(), 0);
    EXPECT_FALSE(Last<TfrmPatientAlertHandlerPopup>());

    Hook->TabCreated(&Tab, QLatin1String(BillingGroup), 7);
    auto *Panel = Tab.findChild<TqnAlertPanel *>(QStringLiteral("AlertPanel"));
    ASSERT_TRUE(Panel);
    EXPECT_EQ(Tab.layout()->itemAt(0)->widget(), Panel) << "at the top";
    Hook->TabFocused(&Tab, QLatin1String(BillingGroup), 7);
    // Linda has two alerts, but only B71 may reach the panel. A count of 2 would mean that the
    // pop-up's alert was shown here too.
    ASSERT_EQ(Panel->AlertCount(), 1);
    EXPECT_EQ(Panel->Alerts(0)->Caption(), QStringLiteral("Collect the co-pay first"));
    auto *Popup = Last<TfrmPatientAlertHandlerPopup>();
    ASSERT_TRUE(Popup);
    ASSERT_EQ(Popup->pnlAlerts->AlertCount(), 1);
    EXPECT_EQ(Popup->pnlAlerts->Alerts(0)->Caption(),
              QStringLiteral("Statement returned – address wrong"));
    // The pop-up is closed and freed before the next focus, so the final check cannot find this
    // one and take it for a new one.
    Popup->Close();
    FreeReleased();
    // A patient without alerts here empties the panel and pops nothing up.
    Hook->TabFocused(&Tab, QLatin1String(BillingGroup), 5);
    EXPECT_EQ(Panel->AlertCount(), 0);
    EXPECT_FALSE(Last<TfrmPatientAlertHandlerPopup>());
}

} // namespace
