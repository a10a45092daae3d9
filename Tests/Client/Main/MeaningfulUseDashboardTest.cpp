// The meaningful-use dashboard against a real server over the demo practice: QuickNav opens it,
// "Get Results" fills the groups, measures and providers, the provider choice narrows the rows
// but not the measure's verdict, and "Print Report" opens one report window.

#include "uMeaningfulUseMain.h"
#include "uPlugIn.h"

#include "MainPlugInTestGlobals.h"

#include "uListReportOptions.h"
#include "uPracticeSelectDataFrames.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "UI/TreeList.h"

#include "KeyTyping.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "PatientDemoServer.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Drives the dashboard through its own controls and compares the resulting rows, colours and
// windows with fixed expectations. The fixture owns a server and an administrator's session, and
// SetUp makes that session current for the client's services before a form is opened. Year2024
// gives most tests a form with loaded results, Row and Children flatten tree nodes to text, and
// Open finds forms among the main window's MDI children. Tests that need other data change the
// database file first and then ask for results.
constexpr char DashboardItemID[] = "9516D3B18329481D81AB750F7262121F";

class MeaningfulUseDashboard : public TZOLTGlobalsTest<TMainPlugInTestGlobals, 1100, 760> {
protected:
    // The data members are already built when this runs, so the ASSERTs only check how that went.
    // If one fails, googletest skips the test body but still calls TearDown.
    void SetUp() override {
        TZOLTGlobalsTest::SetUp();
        // The expected texts, such as "50.00%" and the month-free captions, are fixed strings, so
        // the default locale must not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(Demo);
        ASSERT_TRUE(Admin.LoggedIn);
        ZOLTServiceList()->SetCurrent(Admin.Message, Admin.Channel);
    }
    void TearDown() override {
        TZOLTGlobalsTest::TearDown();
        // The service list outlives the fixture, while Admin is destroyed right after TearDown.
        // Clearing the current session here keeps the list from referring to a dead one.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    QList<TfrmMeaningfulUseMain *> Dashboards() const { return Open<TfrmMeaningfulUseMain>(); }
    // Walks the MDI children and keeps those whose dynamic type is T. A form that is already
    // releasing is skipped, so a closed window that still awaits deletion is not counted. The
    // pointers are borrowed.
    template <class T> QList<T *> Open() const {
        QList<T *> Found;
        for (int I = 0; I < Main->MDIChildCount(); ++I)
            if (auto *Form = dynamic_cast<T *>(Main->MDIChildren(I)); Form && !Form->Releasing())
                Found << Form;
        return Found;
    }
    // A dashboard over the demo practice's 2024, its results loaded with the mouse.
    TfrmMeaningfulUseMain *Year2024() {
        auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmMeaningfulUseMain>(&Application());
        Form->ClassFormShow();
        // TDateTime counts days: 45292 is 1 January 2024, and 45657, 365 days later, is 31
        // December of that leap year. Both dates must be in place before the click that asks for
        // the results.
        Form->DateSelect->Values()->SetStartDate(TDateTime(45292));
        Form->DateSelect->Values()->SetEndDate(TDateTime(45657));
        GetResults(*Form);
        return Form;
    }
    static void GetResults(TfrmMeaningfulUseMain &Form) {
        QTest::mouseClick(Form.btnGetResults, Qt::LeftButton);
    }
    // The node's cells, "|" between them.
    static QString Row(const TTreeListNode *Node) {
        QStringList Cells;
        // The five columns hold the name, two counts, the percentage and the verdict. Groups and
        // measures leave the middle three empty, which is why a measure reads "name||||False".
        for (int C = 0; C < 5; ++C)
            Cells << Node->Strings(C);
        return Cells.join(u'|');
    }
    // Takes the direct children only, in tree order, so a test that compares the list also checks
    // the order of the providers.
    static QStringList Children(const TTreeListNode *Node) {
        QStringList Rows;
        for (int I = 0; I < Node->Count(); ++I)
            Rows << Row(Node->Items(I));
        return Rows;
    }

    // Declaration order matters here: the server is built first, the demo practice is applied to
    // it, and only then does Admin log in. Destruction runs the other way, so the session ends
    // before its server.
    LocalServerFixture Server;
    bool Demo = ApplyPatientDemoPractice(Server);
    LocalServerLogin::TSession Admin{Server};
};

TEST_F(MeaningfulUseDashboard, TheQuickNavItemOpensANewWindowEachTimeWithoutResults) {
    const TZOLTPlugInItem *Item = FGlobals->PlugInManager->FindItem(
        QLatin1String(ZOLTPlugInItemTypes::QuickNav), QLatin1String(DashboardItemID));
    ASSERT_NE(Item, nullptr);
    FGlobals->PlugInManager->ExecuteItem(*Item, QString());
    // An ASSERT rather than an EXPECT, because first() on an empty list is undefined.
    ASSERT_EQ(Dashboards().size(), 1);
    TfrmMeaningfulUseMain *Form = Dashboards().first();
    EXPECT_EQ(Form->Caption(), QStringLiteral("Meaningful Use Dashboard"));
    EXPECT_EQ(Form->HelpContext(), 1499);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->tlsMetrics->Count(), 0) << "nothing asked yet";
    EXPECT_EQ(Form->DateSelect->cbxDateRange->currentText(), QStringLiteral("This year"));
    EXPECT_EQ(Form->DoctorSelect->cbxData->currentText(), QStringLiteral("(All)"));
    // The first window is still open, so two dashboards prove that the item creates a form on each
    // run instead of fronting the existing one.
    FGlobals->PlugInManager->ExecuteItem(*Item, QString());
    EXPECT_EQ(Dashboards().size(), 2);
}

TEST_F(MeaningfulUseDashboard, GetResultsListsTheGroupsMeasuresAndProvidersInTheirColours) {
    TfrmMeaningfulUseMain *Form = Year2024();
    TdxTreeList *Tree = Form->tlsMetrics;
    ASSERT_EQ(Tree->Count(), 4);
    QStringList Groups;
    for (int I = 0; I < 4; ++I)
        Groups << Tree->Items(I)->Strings(0);
    EXPECT_EQ(Groups, (QStringList{"Stage 1 Core Measures", "Stage 1 Menu Measures",
                                   "Stage 2 Core Measures", "Stage 2 Menu Measures"}));
    const TTreeListNode *Problems = Tree->Items(0)->Items(0);
    // The threshold is strict and applies per provider: Okoye's 1 of 2 is 50.00%, below 80, and
    // Whitfield has 0 of 1, so both rows and the measure say False.
    EXPECT_EQ(Row(Problems),
              QStringLiteral("Maintain an up-to-date problem list (> 80.00%)||||False"));
    EXPECT_EQ(Children(Problems),
              (QStringList{"Helen Whitfield|1|0|0.00%|False", "Samuel Okoye|2|1|50.00%|False"}));
    // Linda's handout: Okoye meets it, Whitfield does not, so the measure does not.
    const TTreeListNode *Education = Tree->Items(1)->Items(0);
    // The verdict does not come from the pooled counts. Together the providers have 1 of 3, about
    // 33%, which would pass 10%, yet the measure is False because Whitfield's own 0.00% misses it.
    EXPECT_EQ(Row(Education),
              QStringLiteral("Patient-specific education resources (> 10.00%)||||False"));
    EXPECT_EQ(Children(Education),
              (QStringList{"Helen Whitfield|1|0|0.00%|False", "Samuel Okoye|2|1|50.00%|True"}));
    EXPECT_TRUE(Education->Expanded());
    EXPECT_TRUE(Tree->Items(3)->Expanded());

    // Unfocused cells by level; the focused node in the tree's own colours.
    Tree->SetFocusedNode(Problems->Items(1));
    // repaint() draws at once instead of waiting for the event loop, so the focus change is in the
    // picture taken next.
    Tree->viewport()->repaint();
    const QImage Shot = Tree->viewport()->grab().toImage();
    const auto Colour = [&](const TTreeListNode *Node) {
        // CellRect takes a non-const node, hence the cast. The sample lies three pixels inside the
        // right edge of column 1, at mid height.
        const QRect Cell = Tree->CellRect(const_cast<TTreeListNode *>(Node), 1);
        return Shot.pixelColor(Cell.right() - 3, Cell.center().y()).name();
    };
    // name() gives "#rrggbb", here "#50a062", so the comparison is by exact colour and leaves out
    // alpha.
    EXPECT_EQ(Colour(Tree->Items(0)), QColor(80, 160, 98).name());
    EXPECT_EQ(Colour(Problems), QColor(126, 190, 141).name());
    EXPECT_EQ(Colour(Problems->Items(0)), QColor(207, 231, 213).name());
    // Only a difference from the provider colour is checked, since the focused row's colour
    // belongs to the tree and is not fixed here.
    EXPECT_NE(Colour(Problems->Items(1)), QColor(207, 231, 213).name());
    Form->Close();
}

TEST_F(MeaningfulUseDashboard, OneProviderChosenKeepsTheOfficesVerdictAndAMeasureWithoutProviders) {
    // Seven of the twelve active patients with a pharmacy: the practice-wide measure is met.
    LocalServerLogin::TDatabaseFile(Server.DatabaseFile())
        .Exec(QStringLiteral("UPDATE Patients SET PharmacyID = 'P1' WHERE PatientID <= 7"));
    // Opened after the UPDATE, so its first request already sees the pharmacies.
    TfrmMeaningfulUseMain *Form = Year2024();
    ASSERT_TRUE(ChooseByDownKeys(Form->DoctorSelect->cbxData, QStringLiteral("Okoye, Samuel")));
    // Choosing a provider is followed by a new request, and the nodes are looked up only
    // afterwards, from the reloaded tree.
    GetResults(*Form);
    const TTreeListNode *Education = Form->tlsMetrics->Items(1)->Items(0);
    EXPECT_EQ(Education->Strings(4), QStringLiteral("False")) << "Whitfield's miss still counts";
    EXPECT_EQ(Children(Education), QStringList{"Samuel Okoye|2|1|50.00%|True"});
    const TTreeListNode *Pharmacy = Form->tlsMetrics->Items(3)->Items(0);
    // Seven of twelve is about 58.33%, above the 50.00% threshold. The measure is judged for the
    // whole practice, so it keeps its verdict with Okoye chosen and has no provider rows beneath
    // it.
    EXPECT_EQ(Row(Pharmacy),
              QStringLiteral("Preferred pharmacy, practice-wide (> 50.00%)||||True"));
    EXPECT_EQ(Pharmacy->Count(), 0);
    Form->Close();
}

// A failed request leaves no rows of the last results and the normal cursor.
TEST_F(MeaningfulUseDashboard, AFailedRequestLeavesTheTreeEmptyAndTheCursorAsItWas) {
    TfrmMeaningfulUseMain *Form = Year2024();
    // The tree must be full first, otherwise the empty tree after the failure would prove nothing.
    ASSERT_EQ(Form->tlsMetrics->Count(), 4);
    LocalServerLogin::TDatabaseFile(Server.DatabaseFile())
        .Exec(QStringLiteral("DROP TABLE PatientRaces"));
    // Go() is called directly so that the exception reaches this statement; Qt does not support
    // exceptions thrown through its event delivery, as a mouse click would need.
    EXPECT_ANY_THROW(Form->Go());
    EXPECT_EQ(Form->tlsMetrics->Count(), 0);
    // Qt returns null here only when no override cursor is left on its stack, so each one set
    // during the request has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Form->Close();
}

TEST_F(MeaningfulUseDashboard, PrintReportTwiceOpensOneReportWindowWithItsOwnDates) {
    Login().Values[QStringLiteral("MEANINGFULUSE")] = 1;
    TfrmMeaningfulUseMain *Form = Year2024();
    ClickToolbarItem(Form->tbrMain, Form->actPrintReport);
    ASSERT_EQ(Open<TfrmMeaningfulUseReportOptions>().size(), 1);
    TfrmMeaningfulUseReportOptions *Report = Open<TfrmMeaningfulUseReportOptions>().first();
    // The report starts with the dashboard's range, 1 January to 31 December 2024.
    EXPECT_EQ(Report->DateSelectFrame->fdpStartDate->SelectedDate().Value(), 45292);
    EXPECT_EQ(Report->DateSelectFrame->fdpEndDate->SelectedDate().Value(), 45657);

    // Day 40000 falls in 2009. Moving only the dashboard's start date lets the later check tell
    // whether the open report follows the dashboard or keeps the dates it was opened with.
    Form->DateSelect->Values()->SetStartDate(TDateTime(40000));
    Form->activateWindow();
    ClickToolbarItem(Form->tbrMain, Form->actPrintReport);
    ASSERT_EQ(Open<TfrmMeaningfulUseReportOptions>().size(), 1);
    // The same pointer rules out that the first report was closed and replaced by another, which a
    // count of one would not.
    EXPECT_EQ(Open<TfrmMeaningfulUseReportOptions>().first(), Report);
    EXPECT_EQ(Report->DateSelectFrame->fdpStartDate->SelectedDate().Value(), 45292);
    Report->Close();
    Form->Close();
}

} // namespace
