// Flowsheets against the local server with the demo practice: Thomas's (5) day of two
// weighings (09:00 and 15:00) and his lab results two days before (potassium flagged high),
// the displays "Adult Flowsheet" (the default), "Lipid Panel" and an inactive one. The
// Flowsheet tab and the Summary panel driven with the mouse, the display editor and manager, the
// server's rights, and the flowsheet report with its options window, read back with pdftotext.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uFlowsheetChartTab.h"
#include "uFlowsheetDisplayEditor.h"
#include "uFlowsheetDisplayManager.h"
#include "uFlowsheetInclude.h"
#include "uFlowsheetReportOptions.h"
#include "uReadDefinitionIncludeShared.h"
#include "uVitalsInclude.h"
#include "uVitalsManager.h"

#include "uPlugInIntfCharts.h"
#include "uPreviewFastReport.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportCriteriaDateSelect.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/DateTime.h"
#include "UI/DBChart.h"
#include "UI/DBGrid.h"
#include "UI/TreeList.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr std::int32_t Thomas = 5;
constexpr std::int32_t Linda = 7;
const QString AdultSheet = QStringLiteral("38100000000000000000000000000001");
const QString LipidSheet = QStringLiteral("38100000000000000000000000000002");
const QString OldSheet = QStringLiteral("38100000000000000000000000000003");
constexpr char ReportItem[] = "CC494EAB2D5E417FBCDEF21E7123A3FC";

class FlowsheetWindows : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Flowsheets", "VITALREADING", "Vital Groups"});
        Login().Values[QStringLiteral("FLOWSHEETREPORT")] = 0x11;
    }
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        FreeReleased();
        TChartsSuite::TearDown();
    }

    // The tab as the chart window shows it, for the patient.
    struct TTab {
        TInterfacePtr<IZOLTPlugInItemIntf> Hold;
        TCentralFlowsheetWrapper *Wrapper = nullptr;
        std::unique_ptr<QWidget> Host = std::make_unique<QWidget>();
        TfrmFlowsheetChartTab &Form() const { return *Wrapper->Form(); }
    };
    static std::unique_ptr<TTab> OpenTab(std::int32_t PatientID) {
        auto Tab = std::make_unique<TTab>();
        Tab->Wrapper = NewInterfaced<TCentralFlowsheetWrapper>();
        Tab->Hold = TInterfacePtr<IZOLTPlugInItemIntf>(Tab->Wrapper);
        Tab->Host->resize(1000, 640);
        Tab->Wrapper->Prepare(Tab->Host.get());
        Tab->Host->show();
        Tab->Wrapper->Init(nullptr);
        Tab->Wrapper->SetPatient(uVitalsManager::PatientOf(PatientID));
        return Tab;
    }
    static QStringList Headers(const QTableWidget &Grid) {
        QStringList Captions;
        for (int C = 0; C < Grid.columnCount(); ++C)
            Captions << Grid.horizontalHeaderItem(C)->text();
        return Captions;
    }
    // The row of the reading, with its cells: "Weight||212|209.5".
    static QString RowText(const QTableWidget &Grid, const QString &Reading) {
        for (int R = 0; R < Grid.rowCount(); ++R) {
            if (Grid.item(R, 0)->text() != Reading)
                continue;
            QStringList Cells;
            for (int C = 0; C < Grid.columnCount(); ++C)
                Cells << (Grid.item(R, C) ? Grid.item(R, C)->text() : QString());
            return Cells.join(u'|');
        }
        return QString();
    }
    static int RowOf(const QTableWidget &Grid, const QString &Reading) {
        for (int R = 0; R < Grid.rowCount(); ++R)
            if (Grid.item(R, 0)->text() == Reading)
                return R;
        return -1;
    }
    // A click on the reading's name, as a person focuses the row.
    static void ClickRow(QTableWidget &Grid, const QString &Reading) {
        const int Row = RowOf(Grid, Reading);
        ASSERT_GE(Row, 0) << Reading.toStdString();
        Grid.scrollToItem(Grid.item(Row, 0));
        QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {},
                          Grid.visualItemRect(Grid.item(Row, 0)).center());
    }
    static QAction *MenuItem(QMenu &Menu, const QString &Caption) {
        for (QAction *Action : Menu.actions())
            if (Action->text() == Caption)
                return Action;
        return nullptr;
    }
    static QString ChartTitle(const TfrmFlowsheetChartTab &Tab) {
        return Tab.chtGraph->Chart().Props.Title.Text.join(u'\n');
    }
    static void SendVitalsSaved(std::int32_t PatientID) {
        VitalsMessages::Send(VitalsMessages::Saved, QStringLiteral("X"), PatientID);
    }
};

} // namespace

// The default display for Thomas: a column per moment, the day of two weighings captioned with
// their times and each weight in its own; the high potassium red, the normal glucose not; the
// quick graph of the focused weight, and a text reading that cannot be graphed.
TEST_F(FlowsheetWindows, TheTabShowsEachMomentInItsOwnColumnAndGraphsTheFocusedReading) {
    auto Tab = OpenTab(Thomas);
    TfrmFlowsheetChartTab &Form = Tab->Form();
    EXPECT_EQ(Form.DefaultDisplay(), AdultSheet);
    EXPECT_EQ(Form.ViewingText(), QStringLiteral("Adult Flowsheet"));
    QTableWidget &Grid = *Form.grdFlowsheet;
    EXPECT_EQ(Headers(Grid), QStringList({"Item", "3/11/2024", "6/10/2024", "6/12/2024 09:00",
                                          "6/12/2024 15:00"}));
    EXPECT_EQ(RowText(Grid, QStringLiteral("Weight")), QStringLiteral("Weight|||212|209.5"));
    EXPECT_EQ(RowText(Grid, QStringLiteral("Pulse")), QStringLiteral("Pulse|70||76|"));
    const int Potassium = RowOf(Grid, QStringLiteral("Potassium"));
    const int Glucose = RowOf(Grid, QStringLiteral("Glucose"));
    ASSERT_GE(Potassium, 0);
    ASSERT_GE(Glucose, 0);
    ASSERT_TRUE(Grid.item(Potassium, 2) && Grid.item(Glucose, 2));
    EXPECT_EQ(Grid.item(Potassium, 2)->text(), QStringLiteral("5.6"));
    EXPECT_TRUE(Form.CellAbnormal(Potassium, 2));
    EXPECT_EQ(Grid.item(Potassium, 2)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(Form.CellAbnormal(Glucose, 2)) << "flagged N";
    EXPECT_NE(Grid.item(Glucose, 2)->foreground().color(), QColor(Qt::red));

    ClickRow(Grid, QStringLiteral("Weight"));
    EXPECT_EQ(ChartTitle(Form), QStringLiteral("5 - ") +
                                    uVitalsManager::PatientOf(Thomas).PatientName +
                                    QStringLiteral(": Weight"));
    ASSERT_EQ(Form.chtGraph->Chart().Series.size(), 1u);
    EXPECT_EQ(Form.chtGraph->Chart().Series.front().Count(), 2);
    EXPECT_TRUE(Form.actGraphPrint->isEnabled());
    QDir().mkpath(QStringLiteral("flowsheets"));
    EXPECT_TRUE(Tab->Host->grab().save(QStringLiteral("flowsheets/TfrmFlowsheetChartTab.png")));
    EXPECT_EQ(WindowTextFaults(*Tab->Host), QStringList());

    // All values: every reading Thomas has, the standing position among them as text.
    MenuItem(*Form.mnuSelected, QStringLiteral("All Values"))->trigger();
    EXPECT_EQ(Form.ViewingText(), QStringLiteral("All Values"));
    EXPECT_TRUE(Form.FlowsheetDisplayID().isEmpty());
    ClickRow(Grid, QStringLiteral("Position"));
    EXPECT_EQ(ChartTitle(Form), QStringLiteral("This data is not numeric and cannot be graphed."));
    for (QAction *Action : {Form.actGraphPreview, Form.actGraphPrint, Form.actManipulateGraph})
        EXPECT_FALSE(Action->isEnabled()) << Action->text().toStdString();
    ClickRow(Grid, QStringLiteral("BP Systolic"));
    EXPECT_EQ(Form.chtGraph->Chart().Series.front().Count(), 1);

    // Another display from the menu, then "Refresh" shows it again.
    MenuItem(*Form.mnuSelected, QStringLiteral("Lipid Panel"))->trigger();
    EXPECT_EQ(Form.FlowsheetDisplayID(), LipidSheet);
    EXPECT_TRUE(Form.lblNoReadings->isHidden()) << "the rows are there, without values";
    EXPECT_EQ(Grid.columnCount(), 1);
}

// Message 76 reloads only the tab of the patient it names; a display changed elsewhere (106)
// brings the tab back to the patient's display, whatever was chosen.
TEST_F(FlowsheetWindows, VitalsOfItsPatientAndChangedDisplaysReloadTheTab) {
    auto Tab = OpenTab(Thomas);
    TfrmFlowsheetChartTab &Form = Tab->Form();
    const int Loads = Form.Loads();
    SendVitalsSaved(Linda);
    EXPECT_EQ(Form.Loads(), Loads);
    SendVitalsSaved(Thomas);
    EXPECT_EQ(Form.Loads(), Loads + 1);

    MenuItem(*Form.mnuSelected, QStringLiteral("All Values"))->trigger();
    ReadDefMessages::Send(FlowsheetMessages::DisplaySaved, LipidSheet);
    EXPECT_EQ(Form.ViewingText(), QStringLiteral("Adult Flowsheet"));
    EXPECT_EQ(Form.FlowsheetDisplayID(), AdultSheet);
}

// A patient whose own display is none the server knows opens on all values; all values of a
// patient without readings is the text, without headers.
TEST_F(FlowsheetWindows, ATabWithoutItsDisplayShowsAllValues) {
    Exec(u"INSERT OR REPLACE INTO CHFLWPAT (PATIENTID, FLOWSHEETDISPLAYID) VALUES (5, "
         "'99000000000000000000000000000009')"_s);
    auto Tab = OpenTab(Thomas);
    EXPECT_EQ(Tab->Form().ViewingText(), QStringLiteral("All Values"));
    EXPECT_GT(Tab->Form().grdFlowsheet->rowCount(), 5);
    Exec(u"DELETE FROM CHFLWPAT"_s);

    // The default display for a patient without readings: its rows, empty; all values: none.
    auto Empty = OpenTab(12);
    EXPECT_EQ(Empty->Form().grdFlowsheet->rowCount(), 6);
    MenuItem(*Empty->Form().mnuSelected, QStringLiteral("All Values"))->trigger();
    EXPECT_EQ(Empty->Form().grdFlowsheet->rowCount(), 0);
    EXPECT_TRUE(Empty->Form().lblNoReadings->isVisibleTo(Empty->Host.get()));
    EXPECT_FALSE(Empty->Form().grdFlowsheet->horizontalHeader()->isVisibleTo(Empty->Host.get()));
    EXPECT_EQ(ChartTitle(Empty->Form()), QStringLiteral("No item is selected to graph."));
}

// The Summary panel: the first active display by name; of the two weights of one day the later
// one; a reading without values says none; without an active display, no rows.
TEST_F(FlowsheetWindows, TheSummaryPanelShowsTheLatestValueByDateAndTime) {
    TfraFlowsheet Frame(nullptr);
    Frame.resize(420, 300);
    Frame.show();
    Frame.Init(uVitalsManager::PatientOf(Thomas));
    TfrmFlowsheetSubform &Panel = *Frame.Flowsheet();
    EXPECT_EQ(Panel.ShownDisplayID(), AdultSheet);
    EXPECT_EQ(
        Column(Panel.memRows, "READNAME"),
        QStringList({"Weight", "BP Systolic", "BP Diastolic", "Pulse", "Potassium", "Glucose"}));
    EXPECT_EQ(Column(Panel.memRows, "READVALUE"),
              QStringList({"209.5", "138", "88", "76", "5.6", "98"}));
    EXPECT_EQ(Column(Panel.memRows, "DATEDISPLAY"),
              QStringList(
                  {"6/12/2024", "3/11/2024", "3/11/2024", "6/12/2024", "6/10/2024", "6/10/2024"}));
    EXPECT_TRUE(Panel.lblHeader->isVisible());
    QDir().mkpath(QStringLiteral("flowsheets"));
    EXPECT_TRUE(Frame.grab().save(QStringLiteral("flowsheets/TfrmFlowsheetSubform.png")));

    Exec(u"UPDATE CHFLWDIS SET FLOWSHEETDISPLAYINACTIVE = 'T'"_s);
    ReadDefMessages::Send(FlowsheetMessages::DisplaySaved, AdultSheet);
    EXPECT_TRUE(Panel.memRows->IsEmpty());
    Exec(u"UPDATE CHFLWDIS SET FLOWSHEETDISPLAYINACTIVE = 'F' WHERE FLOWSHEETDISPLAYID <> '"_s +
         OldSheet + u"'"_s);
}
