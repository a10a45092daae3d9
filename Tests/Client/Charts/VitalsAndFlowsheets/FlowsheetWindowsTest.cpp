// Flowsheets against the local server with the demo practice: Thomas's (5) day of two
// weighings (09:00 and 15:00) and his lab results two days before (potassium flagged high),
// the displays "Adult Flowsheet" (the default), "Lipid Panel" and an inactive one. The
// Flowsheet tab and the Summary panel driven with the mouse, the display editor and manager, the
// server's rights, and the flowsheet report with its options window, read back with pdftotext.
#include "ChartsSuite.h"
#include "KeyTyping.h"
#include "ReportCapture.h"
#include "ReportOptionsTestSupport.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"
#include "ZOLTSearchTestSupport.h"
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
#include "uZOLTResourceStrings.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/DateTime.h"
#include "UI/DBChart.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/Inspector.h"
#include "DB/MemDataSet.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Thomas's readings are the ones the expected values below are counted from. Linda serves as the
// other patient: a message or report meant for Thomas must leave her out.
constexpr std::int32_t Thomas = 5;
constexpr std::int32_t Linda = 7;
// The ids must match the rows of the demo practice. OldSheet is the inactive one, so searches
// don't list it and tests that reset the active flag leave it out.
const QString AdultSheet = QStringLiteral("38100000000000000000000000000001");
const QString LipidSheet = QStringLiteral("38100000000000000000000000000002");
const QString OldSheet = QStringLiteral("38100000000000000000000000000003");
// OpenItem passes this id to the charts plug-in to open the report's options without a tab.
constexpr char ReportItem[] = "CC494EAB2D5E417FBCDEF21E7123A3FC";

// The fixture for the tab and the Summary panel, and the base of the display and report fixtures
// below. The demo practice starts once per suite, not once per test, so a test that changes
// display rows puts them back before it ends.
class FlowsheetWindows : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        // A failed ASSERT leaves only this function, which is why it stands last.
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Flowsheets", "VITALREADING", "Vital Groups"});
        Login().Values[QStringLiteral("FLOWSHEETREPORT")] = 0x11;
    }
    void TearDown() override {
        // The list holds QPointers, so a form already destroyed reads as null and is skipped.
        // Tests can therefore end early on a failed ASSERT and leave their windows to this loop.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        // Runs after the closes and before the base class tears down, so closed forms are dealt
        // with while the suite is still up.
        FreeReleased();
        TChartsSuite::TearDown();
    }

    // The tab as the chart window shows it, for the patient.
    struct TTab {
        // Hold and Wrapper refer to the same object: Hold is the reference, Wrapper the typed way
        // to reach the form. Members are destroyed in reverse order, so the Host widget goes first
        // and Hold last.
        TInterfacePtr<IZOLTPlugInItemIntf> Hold;
        TCentralFlowsheetWrapper *Wrapper = nullptr;
        std::unique_ptr<QWidget> Host = std::make_unique<QWidget>();
        // Dereferences Wrapper without a check, so it is usable only on a tab that OpenTab has
        // filled in. The reference is good only as long as the TTab is kept.
        TfrmFlowsheetChartTab &Form() const { return *Wrapper->Form(); }
    };
    // Takes the tab through its steps in a fixed order: prepared in its host, shown, initialised,
    // then given the patient. The patient comes last, so anything that decides what he sees, such
    // as a row in CHFLWPAT, has to be written before this call.
    static std::unique_ptr<TTab> OpenTab(std::int32_t PatientID) {
        auto Tab = std::make_unique<TTab>();
        Tab->Wrapper = NewInterfaced<TCentralFlowsheetWrapper>();
        // The reference is taken right after creation, before any call that could take and drop
        // one of its own.
        Tab->Hold = TInterfacePtr<IZOLTPlugInItemIntf>(Tab->Wrapper);
        // Wide enough for a normal view; the scrolling check later narrows the same host to 420.
        Tab->Host->resize(1000, 640);
        Tab->Wrapper->Prepare(Tab->Host.get());
        Tab->Host->show();
        Tab->Wrapper->Init(nullptr);
        Tab->Wrapper->SetPatient(uVitalsManager::PatientOf(PatientID));
        return Tab;
    }
    // Reads the captions from left to right, "Item" first. Each column must have a header item,
    // since there is no check for null.
    static QStringList Headers(const QTableWidget &Grid) {
        QStringList Captions;
        for (int C = 0; C < Grid.columnCount(); ++C)
            Captions << Grid.horizontalHeaderItem(C)->text();
        return Captions;
    }
    // The row of the reading, with its cells: "Weight||212|209.5".
    static QString RowText(const QTableWidget &Grid, const QString &Reading) {
        // Column 0 holds the reading's name and must be filled in every row. The first match wins,
        // and a reading that isn't there gives an empty string, which no expected row equals.
        for (int R = 0; R < Grid.rowCount(); ++R) {
            if (Grid.item(R, 0)->text() != Reading)
                continue;
            QStringList Cells;
            // A cell without an item counts as empty text, so gaps keep their place:
            // "Pulse|70||76|" is 70 in column 1, nothing in 2, 76 in 3 and nothing in 4.
            for (int C = 0; C < Grid.columnCount(); ++C)
                Cells << (Grid.item(R, C) ? Grid.item(R, C)->text() : QString());
            return Cells.join(u'|');
        }
        return QString();
    }
    // Gives -1 when no row has that name; callers check for it before they index the grid.
    static int RowOf(const QTableWidget &Grid, const QString &Reading) {
        for (int R = 0; R < Grid.rowCount(); ++R)
            if (Grid.item(R, 0)->text() == Reading)
                return R;
        return -1;
    }
    // A click on the reading's name, as a person focuses the row.
    static void ClickRow(QTableWidget &Grid, const QString &Reading) {
        // The ASSERT returns from this helper only. The calling test goes on and fails at its next
        // check of the graph.
        const int Row = RowOf(Grid, Reading);
        ASSERT_GE(Row, 0) << Reading.toStdString();
        // The click position is in viewport coordinates, so a row below the visible part must be
        // scrolled in first or the click would land outside it.
        Grid.scrollToItem(Grid.item(Row, 0));
        QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {},
                          Grid.visualItemRect(Grid.item(Row, 0)).center());
    }
    // The caption has to match exactly. The callers trigger the result directly, so they may ask
    // only for entries the menu holds at that moment.
    static QAction *MenuItem(QMenu &Menu, const QString &Caption) {
        for (QAction *Action : Menu.actions())
            if (Action->text() == Caption)
                return Action;
        return nullptr;
    }
    // A title is a list of lines; joining them lets a test compare it as one string.
    static QString ChartTitle(const TfrmFlowsheetChartTab &Tab) {
        return Tab.chtGraph->Chart().Props.Title.Text.join(u'\n');
    }
    // The text argument is the same each time, so two calls differ only in the patient, which is
    // what the tab has to tell apart.
    static void SendVitalsSaved(std::int32_t PatientID) {
        VitalsMessages::Send(VitalsMessages::Saved, QStringLiteral("X"), PatientID);
    }
};

} // namespace

// The default display for Thomas: a column per moment, the day of two weighings captioned with
// their times and each weight in its own; the high potassium red, the normal glucose not; the
// quick graph of the focused weight, and a text reading that cannot be graphed.
TEST_F(FlowsheetWindows, TheTabShowsEachMomentInItsOwnColumnAndGraphsTheFocusedReading) {
    // The steps below share one open tab and build on each other: each choice of display or row
    // starts from the state the last one left.
    auto Tab = OpenTab(Thomas);
    TfrmFlowsheetChartTab &Form = Tab->Form();
    EXPECT_EQ(Form.DefaultDisplay(), AdultSheet);
    EXPECT_EQ(Form.ViewingText(), QStringLiteral("Adult Flowsheet"));
    QTableWidget &Grid = *Form.grdFlowsheet;
    // 6/12/2024 has two moments, so both captions carry a time. The other dates have one moment
    // each and show the date alone.
    EXPECT_EQ(Headers(Grid), QStringList({"Item", "3/11/2024", "6/10/2024", "6/12/2024 09:00",
                                          "6/12/2024 15:00"}));
    // The weight is empty on 3/11 and 6/10, then 212 at 09:00 and 209.5 at 15:00, each in the
    // column of its own moment.
    EXPECT_EQ(RowText(Grid, QStringLiteral("Weight")), QStringLiteral("Weight|||212|209.5"));
    EXPECT_EQ(RowText(Grid, QStringLiteral("Pulse")), QStringLiteral("Pulse|70||76|"));
    const int Potassium = RowOf(Grid, QStringLiteral("Potassium"));
    const int Glucose = RowOf(Grid, QStringLiteral("Glucose"));
    ASSERT_GE(Potassium, 0);
    ASSERT_GE(Glucose, 0);
    // Column 2 is 6/10/2024, the day of the lab results. An empty cell may have no item at all, so
    // both are checked before they are dereferenced.
    ASSERT_TRUE(Grid.item(Potassium, 2) && Grid.item(Glucose, 2));
    EXPECT_EQ(Grid.item(Potassium, 2)->text(), QStringLiteral("5.6"));
    // The form's own verdict and the colour on screen are checked apart, since either could be
    // wrong alone. Glucose has a flag too, N, so having a flag is not enough to turn a value red.
    EXPECT_TRUE(Form.CellAbnormal(Potassium, 2));
    EXPECT_EQ(Grid.item(Potassium, 2)->foreground().color(), QColor(Qt::red));
    EXPECT_FALSE(Form.CellAbnormal(Glucose, 2)) << "flagged N";
    EXPECT_NE(Grid.item(Glucose, 2)->foreground().color(), QColor(Qt::red));

    ClickRow(Grid, QStringLiteral("Weight"));
    EXPECT_EQ(ChartTitle(Form), QStringLiteral("5 - ") +
                                    uVitalsManager::PatientOf(Thomas).PatientName +
                                    QStringLiteral(": Weight"));
    // Must be an ASSERT, because front() on an empty list of series is undefined. The two points
    // are the weights 212 and 209.5.
    ASSERT_EQ(Form.chtGraph->Chart().Series.size(), 1u);
    EXPECT_EQ(Form.chtGraph->Chart().Series.front().Count(), 2);
    EXPECT_TRUE(Form.actGraphPrint->isEnabled());
    // Saving a picture fails when its directory is missing. The path is relative to the directory
    // the tests run in.
    QDir().mkpath(QStringLiteral("flowsheets"));
    EXPECT_TRUE(Tab->Host->grab().save(QStringLiteral("flowsheets/TfrmFlowsheetChartTab.png")));
    EXPECT_EQ(WindowTextFaults(*Tab->Host), QStringList());
    // Scrolled to the last date, the names stay in their band.
    Tab->Host->resize(420, 640);
    // Lets the narrow size reach the grid's layout first, so that maximum() is the scroll range
    // for 420 pixels and not the one for 1000.
    QApplication::processEvents();
    Grid.horizontalScrollBar()->setValue(Grid.horizontalScrollBar()->maximum());
    // The band of names is a table view of its own inside the grid, found by its object name; a
    // renamed band stops the test here.
    auto *Fixed = Grid.findChild<QTableView *>(u"grdFixedItems"_s);
    ASSERT_TRUE(Fixed);
    EXPECT_TRUE(Fixed->isVisibleTo(Tab->Host.get()));
    // Proves that the grid really scrolled. Without this, names that stay visible would show
    // nothing about the band.
    EXPECT_GT(Grid.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(Fixed->model()->data(Fixed->model()->index(0, 0)).toString(), u"Weight"_s);
    EXPECT_TRUE(Tab->Host->grab().save(u"flowsheets/TfrmFlowsheetChartTab-scrolled.png"_s));
    // Back to full width, so the clicks that follow meet the same layout as the first ones.
    Tab->Host->resize(1000, 640);

    // All values: every reading Thomas has, the standing position among them as text.
    MenuItem(*Form.mnuSelected, QStringLiteral("All Values"))->trigger();
    EXPECT_EQ(Form.ViewingText(), QStringLiteral("All Values"));
    // "All Values" is a choice in the menu but not a stored display, so it has no id.
    EXPECT_TRUE(Form.FlowsheetDisplayID().isEmpty());
    ClickRow(Grid, QStringLiteral("Position"));
    EXPECT_EQ(ChartTitle(Form), QStringLiteral("This data is not numeric and cannot be graphed."));
    // The three actions are checked together, because with a text reading there is no graph to
    // preview, print or change.
    for (QAction *Action : {Form.actGraphPreview, Form.actGraphPrint, Form.actManipulateGraph})
        EXPECT_FALSE(Action->isEnabled()) << Action->text().toStdString();
    ClickRow(Grid, QStringLiteral("BP Systolic"));
    // One point, the 138 of 3/11/2024. It also shows that the graph comes back after a reading
    // that could not be drawn.
    EXPECT_EQ(Form.chtGraph->Chart().Series.front().Count(), 1);

    // Another display from the menu, then "Refresh" shows it again.
    MenuItem(*Form.mnuSelected, QStringLiteral("Lipid Panel"))->trigger();
    // Thomas has no values for this display, so there are no moments and only the "Item" column is
    // left. The text for no readings stays hidden because the display's rows are still listed.
    EXPECT_EQ(Form.FlowsheetDisplayID(), LipidSheet);
    EXPECT_TRUE(Form.lblNoReadings->isHidden()) << "the rows are there, without values";
    EXPECT_EQ(Grid.columnCount(), 1);
}

// Message 76 reloads only the tab of the patient it names; a display changed elsewhere (106)
// brings the tab back to the patient's display, whatever was chosen.
TEST_F(FlowsheetWindows, VitalsOfItsPatientAndChangedDisplaysReloadTheTab) {
    auto Tab = OpenTab(Thomas);
    TfrmFlowsheetChartTab &Form = Tab->Form();
    // Opening the tab may load more than once, so the test counts from here and not from zero.
    const int Loads = Form.Loads();
    SendVitalsSaved(Linda);
    EXPECT_EQ(Form.Loads(), Loads);
    // The count is read right after the send with no events processed between, so the tab has to
    // reload before Send returns.
    SendVitalsSaved(Thomas);
    EXPECT_EQ(Form.Loads(), Loads + 1);

    // Moves away from the default first; otherwise the tab would show "Adult Flowsheet" whether or
    // not it heard the message. The message names the lipid display, yet the adult one opens: its
    // id is not the display to show.
    MenuItem(*Form.mnuSelected, QStringLiteral("All Values"))->trigger();
    ReadDefMessages::Send(FlowsheetMessages::DisplaySaved, LipidSheet);
    EXPECT_EQ(Form.ViewingText(), QStringLiteral("Adult Flowsheet"));
    EXPECT_EQ(Form.FlowsheetDisplayID(), AdultSheet);
}

// A patient whose own display is none the server knows opens on all values; all values of a
// patient without readings is the text, without headers.
TEST_F(FlowsheetWindows, ATabWithoutItsDisplayShowsAllValues) {
    // Written before the tab opens, since the patient's display is looked up when the patient is
    // set.
    Exec(u"INSERT OR REPLACE INTO CHFLWPAT (PATIENTID, FLOWSHEETDISPLAYID) VALUES (5, "
         "'99000000000000000000000000000009')"_s);
    auto Tab = OpenTab(Thomas);
    EXPECT_EQ(Tab->Form().ViewingText(), QStringLiteral("All Values"));
    EXPECT_GT(Tab->Form().grdFlowsheet->rowCount(), 5);
    // Empties the table, so the next patient opened here, and later tests, get the default display
    // again.
    Exec(u"DELETE FROM CHFLWPAT"_s);

    // The default display for a patient without readings: its rows, empty; all values: none.
    auto Empty = OpenTab(12);
    // The six rows are the readings of the adult display, the same six the Summary panel lists.
    // They come from the display and not from the patient's values.
    EXPECT_EQ(Empty->Form().grdFlowsheet->rowCount(), 6);
    MenuItem(*Empty->Form().mnuSelected, QStringLiteral("All Values"))->trigger();
    EXPECT_EQ(Empty->Form().grdFlowsheet->rowCount(), 0);
    EXPECT_TRUE(Empty->Form().lblNoReadings->isVisibleTo(Empty->Host.get()));
    // isVisibleTo asks whether the widget would show within its host, so the answer doesn't depend
    // on the host's own state.
    EXPECT_FALSE(Empty->Form().grdFlowsheet->horizontalHeader()->isVisibleTo(Empty->Host.get()));
    // With no rows nothing can be focused, so this text appears and not the one about data that is
    // not numeric.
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
    // The panel picks by name among the active displays: "Adult Flowsheet" comes before "Lipid
    // Panel".
    EXPECT_EQ(Panel.ShownDisplayID(), AdultSheet);
    EXPECT_EQ(
        Column(Panel.memRows, "READNAME"),
        QStringList({"Weight", "BP Systolic", "BP Diastolic", "Pulse", "Potassium", "Glucose"}));
    // The three lists run in step: the first entries say Weight, 209.5, 6/12/2024. Both weights
    // fall on that date, so only the time puts 209.5 (15:00) ahead of 212 (09:00). Pulse takes 76
    // of June over 70 of March.
    EXPECT_EQ(Column(Panel.memRows, "READVALUE"),
              QStringList({"209.5", "138", "88", "76", "5.6", "98"}));
    EXPECT_EQ(Column(Panel.memRows, "DATEDISPLAY"),
              QStringList(
                  {"6/12/2024", "3/11/2024", "3/11/2024", "6/12/2024", "6/10/2024", "6/10/2024"}));
    EXPECT_TRUE(Panel.lblHeader->isVisible());
    QDir().mkpath(QStringLiteral("flowsheets"));
    EXPECT_TRUE(Frame.grab().save(QStringLiteral("flowsheets/TfrmFlowsheetSubform.png")));

    // Written straight to the table, so no client hears of it; the message below is what makes the
    // panel load again.
    Exec(u"UPDATE CHFLWDIS SET FLOWSHEETDISPLAYINACTIVE = 'T'"_s);
    ReadDefMessages::Send(FlowsheetMessages::DisplaySaved, AdultSheet);
    EXPECT_TRUE(Panel.memRows->IsEmpty());
    // Back to the starting state, in which OldSheet alone is inactive.
    Exec(u"UPDATE CHFLWDIS SET FLOWSHEETDISPLAYINACTIVE = 'F' WHERE FLOWSHEETDISPLAYID <> '"_s +
         OldSheet + u"'"_s);
}

namespace {

// Adds the mouse helpers for the display editor and manager, and queries that read the tables
// directly, so what was saved is judged by the database and not by what a window still shows.
class FlowsheetDisplays : public FlowsheetWindows {
protected:
    // Clicks the tool button and doesn't call trigger(), so the action has to be on that bar and
    // enabled, as for a person.
    static void ClickAction(QToolBar *Bar, QAction *Action) {
        QTest::mouseClick(Bar->widgetForAction(Action), Qt::LeftButton);
    }
    static void ClickAvailable(TfrmFlowsheetDisplayEditor &Editor, const QString &Name,
                               bool Double) {
        // Exactly one match is required: a reading already added is no longer in the list, and one
        // offered twice would make the click ambiguous.
        const QList<QListWidgetItem *> Found =
            Editor.lbxAvailable->findItems(Name, Qt::MatchExactly);
        ASSERT_EQ(Found.size(), 1) << Name.toStdString();
        // Taken before the first click, so the double click lands on the same spot.
        const QRect Row = Editor.lbxAvailable->visualItemRect(Found[0]);
        QTest::mouseClick(Editor.lbxAvailable->viewport(), Qt::LeftButton, {}, Row.center());
        if (Double)
            QTest::mouseDClick(Editor.lbxAvailable->viewport(), Qt::LeftButton, {}, Row.center());
    }
    static QString Focused(const TfrmFlowsheetDisplayEditor &Editor) {
        const QListWidgetItem *Item = Editor.lbxAvailable->currentItem();
        // With nothing focused the answer is empty, which the caller tells apart from a reading's
        // name.
        return Item ? Item->text() : QString();
    }
    // One string per item, such as "0 V Weight": order, kind, name. The join leaves out items
    // whose reading definition doesn't exist.
    static QStringList Items(const QString &DisplayID) {
        return Rows(u"SELECT i.ORDERID || ' ' || i.FLOWSHEETDISPLAYITEMTYPE || ' ' || d.READNAME "
                    "FROM CHFLWDDT i JOIN CHREADDF d ON d.READDEFINITIONID = i.DETAILID WHERE "
                    "i.FLOWSHEETDISPLAYID = '%1' ORDER BY i.ORDERID"_s.arg(DisplayID));
    }
    // Joins all the names marked as default, so a second default would show up as "A,B" and fail
    // the comparison with a single name.
    static QString Defaults() {
        return Rows(u"SELECT FLOWSHEETDISPLAYNAME FROM CHFLWDIS WHERE DEFAULTDISPLAY = 'T'"_s)
            .join(u',');
    }
    // Runs one service call as a user with the given rights and returns the outcome as text: "no
    // exception", or the exception's class, a colon and its message. The service is to be used
    // only inside Call.
    template <class TCall> static QString AsFlowsheetUser(int Rights, TCall Call) {
        return AsUserWithRightsOf("Flowsheets", Rights, [&](LocalServerLogin::TSession &Session) {
            Call(*CoFlowsheetSvc::Create(Session.Message, Session.Channel));
        });
    }
};

} // namespace

// A new display: the two headings are never added; a double click adds a reading and moves the
// focus to the next one offered; the first of three removed leaves 0 and 1; saved with its kinds
// and message 106.
TEST_F(FlowsheetDisplays, TheEditorKeepsTheReadingsInOrderUnderTheirHeadings) {
    QStringList Heard;
    // Listens like any other open form, so it hears what the editor really sends out.
    struct TRecorder : TfrmZOLTForm {
        using TfrmZOLTForm::TfrmZOLTForm;
        QStringList *Into = nullptr;
        void HandMessage(TObject *S, int Msg, TZOLTMessageParam P1, TZOLTMessageParam P2) override {
            // The base class handles the message first; the recorder only adds a note of the two
            // display messages and ignores the rest.
            TfrmZOLTForm::HandMessage(S, Msg, P1, P2);
            if (Msg == FlowsheetMessages::DisplaySaved || Msg == FlowsheetMessages::DisplayDeleted)
                *Into << QString::number(Msg);
        }
    };
    auto *Recorder = TfrmZOLTForm::CreateMDI<TRecorder>(FOwner.get());
    // Set before anything is saved, because HandMessage writes through this pointer without a
    // check.
    Recorder->Into = &Heard;

    EditorClassOf<TfrmFlowsheetDisplayEditor>().Create(&Application())->Add(Main);
    TfrmFlowsheetDisplayEditor *Editor = Last<TfrmFlowsheetDisplayEditor>();
    ASSERT_TRUE(Editor);
    // Read before the editor is shown and put back afterwards, so clicks and picture use the
    // editor's own size whatever showing it does.
    const QSize Size = Editor->size();
    ShowActive(*Editor);
    Editor->resize(Size);
    QApplication::processEvents();
    // The key exists before the first save; it is kept to find the rows in the database later,
    // when the editor is gone.
    const QString Display = Editor->PKValue();
    // The accented letter is deliberate in effect: the same name is read back from the database
    // below, so it must survive the whole way.
    FocusAndType(Editor->edtName, QStringLiteral("Cardiología"));
    EXPECT_TRUE(Editor->lblNoSelected->isVisible());
    EXPECT_EQ(Editor->lbxAvailable->item(0)->text(), QStringLiteral("Vital Readings"));
    EXPECT_TRUE(
        Editor->lbxAvailable->findItems(QStringLiteral("Lab Readings"), Qt::MatchExactly).size() ==
        1);

    // The headings stand in the same list as the readings, so they can be clicked and focused like
    // them.
    ClickAvailable(*Editor, QStringLiteral("Lab Readings"), true);
    EXPECT_FALSE(Editor->itmAdd->isEnabled());
    EXPECT_TRUE(Editor->SelectedDefinitionIDs().isEmpty()) << "a heading is never added";

    ClickAvailable(*Editor, QStringLiteral("Pulse"), true);
    // Only that the focus moved to some other entry is checked, not to which, so the test doesn't
    // hang on the order of the list.
    const QString Next = Focused(*Editor);
    EXPECT_NE(Next, QStringLiteral("Pulse"));
    EXPECT_FALSE(Next.isEmpty());
    ClickAvailable(*Editor, QStringLiteral("Weight"), true);
    ClickAvailable(*Editor, QStringLiteral("Potassium"), true);
    // Numbers follow the order of adding: Pulse 0, Weight 1, Potassium 2. The kinds below run in
    // the same order, V for the two vital readings and L for the lab one.
    EXPECT_EQ(FieldValues(Editor->tblItems, QStringLiteral("ORDERID")),
              QStringList({"0", "1", "2"}));
    EXPECT_EQ(FieldValues(Editor->tblItems, QStringLiteral("FLOWSHEETDISPLAYITEMTYPE")),
              QStringList({"V", "V", "L"}));
    EXPECT_TRUE(
        Editor->lbxAvailable->findItems(QStringLiteral("Pulse"), Qt::MatchExactly).isEmpty());

    TdxDBTreeList *Tree = Editor->tlsSelected;
    // Puts the focus on the first row, Pulse. Both the state of the move actions and the removal
    // depend on the focused row.
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {},
                      Tree->CellRect(Tree->Items(0), 0).center());
    EXPECT_FALSE(Editor->itmMoveUp->isEnabled());
    EXPECT_TRUE(Editor->itmMoveDown->isEnabled());
    ClickAction(Editor->barSelected, Editor->itmRemove);
    EXPECT_EQ(FieldValues(Editor->tblItems, QStringLiteral("READNAME")),
              QStringList({"Weight", "Potassium"}));
    // Removing the first closes the gap: Weight goes from 1 to 0 and Potassium from 2 to 1. Pulse
    // is then offered again, once.
    EXPECT_EQ(FieldValues(Editor->tblItems, QStringLiteral("ORDERID")), QStringList({"0", "1"}));
    EXPECT_EQ(Editor->lbxAvailable->findItems(QStringLiteral("Pulse"), Qt::MatchExactly).size(), 1);
    QDir().mkpath(QStringLiteral("flowsheets"));
    EXPECT_TRUE(Editor->grab().save(QStringLiteral("flowsheets/TfrmFlowsheetDisplayEditor.png")));
    EXPECT_EQ(WindowTextFaults(*Editor), QStringList());

    QTest::mouseClick(Editor->bbnSave, Qt::LeftButton);
    EXPECT_FALSE(Editor->Modified());
    // Read from the database: saved are the numbers after the removal, not those given when the
    // readings were added.
    EXPECT_EQ(Items(Display), QStringList({"0 V Weight", "1 L Potassium"}));
    // The three flags are joined without blanks, so "FFF" says active, not the default, and not
    // sorted in descending order.
    EXPECT_EQ(
        Rows(u"SELECT FLOWSHEETDISPLAYNAME || ' ' || FLOWSHEETDISPLAYINACTIVE || "
             "DEFAULTDISPLAY || DATESORTDESC FROM CHFLWDIS WHERE FLOWSHEETDISPLAYID = '%1'"_s.arg(
                 Display)),
        QStringList{u"Cardiología FFF"_s});
    EXPECT_TRUE(Heard.contains(QStringLiteral("106")));
    Editor->Cancel(true);
    FreeReleased();

    // Deleted through the editor registry: the items go, message 107.
    const QStringList Boxes = AnsweredBoxes(
        [&] { EditorClassOf<TfrmFlowsheetDisplayEditor>().Delete(Display, true, Main); });
    // One box is shown and answered during the delete.
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Items(Display).isEmpty());
    EXPECT_TRUE(Heard.contains(QStringLiteral("107")));
}

// The manager lists the displays with which is the default; setting another leaves the list
// until the next search and one default on the server. Without the edit right the server refuses
// the default, without the delete right the delete, whatever a client does.
TEST_F(FlowsheetDisplays, TheManagerSetsOneDefaultAndTheServerChecksTheRights) {
    uFlowsheetDisplayManager::ManageFlowsheetDisplays(Main);
    auto *Manager = Last<TfrmFlowsheetDisplayManager>();
    ASSERT_TRUE(Manager);
    EXPECT_EQ(Manager->windowTitle(), QStringLiteral("Flowsheet Display Manager"));
    ClickAction(Manager->barSearch, Manager->itmSearch);
    // The inactive display is left out of the search, so two of the three appear.
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("FLOWSHEETDISPLAYNAME")),
              QStringList({"Adult Flowsheet", "Lipid Panel"}));
    EXPECT_TRUE(Manager->itmSetDefault->isEnabled());
    QDir().mkpath(QStringLiteral("flowsheets"));
    EXPECT_TRUE(Manager->grab().save(QStringLiteral("flowsheets/TfrmFlowsheetDisplayManager.png")));
    // Makes the lipid display the current row, the one the action works on. The search leaves
    // another display marked as default, so the change can be seen.
    Manager->dtSearch->Locate(QStringLiteral("FLOWSHEETDISPLAYID"), Variant(LipidSheet));
    ClickAction(Manager->barManage, Manager->itmSetDefault);
    // One name alone also proves that the adult display lost its mark.
    EXPECT_EQ(Defaults(), QStringLiteral("Lipid Panel"));
    EXPECT_EQ(FieldValues(Manager->dtSearch, QStringLiteral("DEFAULTDISPLAY")),
              QStringList({"T", "F"}))
        << "the list as it was";
    // A name that matches nothing empties the list, and without a current row there is no display
    // to make the default.
    Manager->rowName->SetText(QStringLiteral("zzz"));
    ClickAction(Manager->barSearch, Manager->itmSearch);
    EXPECT_FALSE(Manager->itmSetDefault->isEnabled());

    // Only the part before the first colon is compared, the exception's class, so the wording of
    // the message may change.
    EXPECT_EQ(AsFlowsheetUser(1, [](IFlowsheetSvc &Svc) { Svc.SetDefaultFlowsheetID(AdultSheet); })
                  .section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    EXPECT_EQ(AsFlowsheetUser(7, [](IFlowsheetSvc &Svc) { Svc.DeleteFlowsheetDisplay(OldSheet); })
                  .section(u':', 0, 0),
              QStringLiteral("EZOLTPermissionDenied"));
    // The item is still there, so the refused delete removed nothing.
    EXPECT_EQ(Items(OldSheet).size(), 1);
    // The same call that rights of 1 were refused passes with 3. It also makes the adult display
    // the default again, which other tests rely on.
    EXPECT_EQ(AsFlowsheetUser(3, [](IFlowsheetSvc &Svc) { Svc.SetDefaultFlowsheetID(AdultSheet); }),
              QStringLiteral("no exception"));
    EXPECT_EQ(Defaults(), QStringLiteral("Adult Flowsheet"));
}

namespace {

// Adds the ways to open, fill in and preview the report's options; its tests then compare plain
// text.
class FlowsheetReport : public FlowsheetWindows {
protected:
    // Opens the options from the list of reports and not from a tab, so no display or patient is
    // preset. Gives null if no such window opened; callers assert on it.
    static TfrmFlowsheetReportOptions *OpenItem() {
        ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                    QLatin1String(ReportItem), QString());
        return Last<TfrmFlowsheetReportOptions>();
    }
    static void Choose(QRadioButton *Choice) {
        // Near the left edge at half height, over the button's mark. A radio button reacts only
        // where its mark and caption are, so the middle of a wide one could miss; the check below
        // would tell.
        QTest::mouseClick(Choice, Qt::LeftButton, {}, QPoint(6, Choice->height() / 2));
        EXPECT_TRUE(Choice->isChecked()) << Choice->objectName().toStdString();
    }
    // The previewed report's text; the boxes shown.
    static QString Previewed(TfrmFlowsheetReportOptions &Form, QStringList *Boxes = nullptr) {
        // The click runs inside AnsweredBoxes, so a message box can't leave the test waiting.
        const QStringList Shown = AnsweredBoxes([&] { Click(Form.bbnPreview); });
        if (Boxes)
            *Boxes = Shown;
        auto *Preview = Last<TfrmPreviewFastReport>();
        // No preview window means the report was refused; callers take the empty text as that
        // sign.
        if (!Preview)
            return {};
        // Must be read before the preview is closed. Closing and freeing it then keeps the next
        // call from finding this window and taking its old text for a new report.
        const QString Text = Preview->FRPreview->Pages().PlainText();
        Preview->Close();
        FreeReleased();
        return Text;
    }
};

} // namespace

// Printing from Thomas's tab: all patients chosen, the tab's display preset; the specific
// patient shows the tab's patient. The checks refuse what is missing, at its box.
TEST_F(FlowsheetReport, TheOptionsAreCheckedBeforeTheServerIsAsked) {
    auto Tab = OpenTab(Thomas);
    QTest::mouseClick(Tab->Form().tbrMain->widgetForAction(Tab->Form().actPrint), Qt::LeftButton);
    TfrmFlowsheetReportOptions *Form = Last<TfrmFlowsheetReportOptions>();
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->rbAllPatients->isChecked());
    // With all patients chosen the form reports -1, though it already knows the tab's patient, as
    // the next choice shows.
    EXPECT_EQ(Form->PatientID(), -1);
    EXPECT_EQ(Form->FlowsheetDisplayID(), AdultSheet);
    EXPECT_EQ(Form->edtFlowsheetDisplay->Text(), QStringLiteral("Adult Flowsheet"));
    Choose(Form->rbSpecificPatient);
    EXPECT_EQ(Form->PatientID(), Thomas);
    QDir().mkpath(QStringLiteral("flowsheets"));
    EXPECT_TRUE(Form->grab().save(QStringLiteral("flowsheets/TfrmFlowsheetReportOptions.png")));
    EXPECT_EQ(WindowTextFaults(*Form), QStringList());
    TFlowsheetReportOptions Options;
    // Checks that the choices also reach the options object, not just the form's own getters.
    Form->FillOptions(Options);
    EXPECT_EQ(Options.PatientID(), Thomas);
    EXPECT_EQ(Options.FlowsheetDisplayID(), AdultSheet);
    // Closed before the cases start, so that Last finds the window each case opens.
    Form->Close();
    FreeReleased();

    // Set brings a freshly opened form into the state to be refused; Refused is the text expected
    // in the balloon.
    struct TCase {
        const char *Name;
        std::function<void(TfrmFlowsheetReportOptions &)> Set;
        QString Refused;
    };
    const TCase Cases[] = {
        {"no display", [](TfrmFlowsheetReportOptions &) {},
         u"You must select a flowsheet display to run this report."_s},
        {"a specific patient not chosen, after switching back and forth",
         [](TfrmFlowsheetReportOptions &F) {
             // The cases after the first choose a display, since without one the first check would
             // refuse and hide the one being tested.
             F.SetFlowsheetDisplay(AdultSheet, u"Adult Flowsheet"_s);
             Choose(F.rbSpecificPatient);
             Choose(F.rbAllPatients);
             Choose(F.rbSpecificPatient);
         },
         u"No patient has been selected.  Please select a patient."_s},
        {"a class not chosen",
         [](TfrmFlowsheetReportOptions &F) {
             F.SetFlowsheetDisplay(AdultSheet, u"Adult Flowsheet"_s);
             Choose(F.rbPatientClass);
         },
         u"You have selected to filter by a patient class, but have not made your selection.  "
         "Please select a patient class, or choose a different patient filtering option."_s},
        {"a start after the end",
         [](TfrmFlowsheetReportOptions &F) {
             F.SetFlowsheetDisplay(AdultSheet, u"Adult Flowsheet"_s);
             // Starts on 1 July and ends on 1 June 2024, so the range is the wrong way round.
             F.fraDates->Values()->SetStartDate(QDateToDateTime(QDate(2024, 7, 1)));
             F.fraDates->Values()->SetEndDate(QDateToDateTime(QDate(2024, 6, 1)));
         },
         rs_StartDateGreaterThanEndDate()},
    };
    // Each case gets its own form, so no choice carries over to the next.
    for (const TCase &C : Cases) {
        TfrmFlowsheetReportOptions *Options = OpenItem();
        ASSERT_TRUE(Options) << C.Name;
        C.Set(*Options);
        QStringList Boxes;
        // Empty text means no preview opened; the reason is then read from the balloon at the
        // form.
        EXPECT_TRUE(Previewed(*Options, &Boxes).isEmpty()) << C.Name;
        EXPECT_EQ(Balloon(Options), C.Refused) << C.Name;
        Options->Close();
        FreeReleased();
    }
}

// The report's rows as a table of cases: one patient, a patient class, a range; then the
// printed file read back.
TEST_F(FlowsheetReport, TheReportHoldsTheReadingsTheOptionsChoose) {
    // Gives Thomas a class that surely exists, the lowest id, so the case by class has someone to
    // find.
    Exec(u"UPDATE Patients SET PatientClassID = (SELECT MIN(PatientClassID) FROM PatClass) "
         "WHERE PatientID = 5"_s);
    const QString ThomasClass =
        Rows(u"SELECT PatientClassID FROM Patients WHERE PatientID = 5"_s).value(0);
    // Holds are pieces of text the report must contain and Lacks those it must not. The second
    // list is what proves the filter, since an unfiltered report would also hold the first.
    struct TCase {
        const char *Name;
        std::function<void(TfrmFlowsheetReportOptions &)> Set;
        QStringList Holds, Lacks;
    };
    const TCase Cases[] = {
        {"Thomas alone",
         [](TfrmFlowsheetReportOptions &F) {
             Choose(F.rbSpecificPatient);
             F.SetPatient(Thomas, uVitalsManager::PatientOf(Thomas).PatientName);
             F.fraDates->All();
         },
         {"Flowsheet Report", "Brennan, Thomas", "06/12/2024 09:00", "212", "06/12/2024 15:00",
          "209.5", "Potassium", "5.6 mmol/L", "H"},
         {"Chen, Linda"}},
        {"his patient class",
         [&](TfrmFlowsheetReportOptions &F) {
             // The lambda captures ThomasClass by reference, which holds because the cases run in
             // this same scope.
             Choose(F.rbPatientClass);
             F.SetPatientClass(ThomasClass, u"Class"_s);
             F.fraDates->All();
         },
         {"Brennan, Thomas", "212"},
         {"Chen, Linda"}},
        {"June 11 to 12 for all",
         [](TfrmFlowsheetReportOptions &F) {
             F.fraDates->Values()->SetStartDate(QDateToDateTime(QDate(2024, 6, 11)));
             // The end date is given without a time, yet the weighing at 15:00 on the 12th must
             // appear: the last day counts in full. The lab results of 10 June and the readings of
             // 11 March fall before the start.
             F.fraDates->Values()->SetEndDate(QDateToDateTime(QDate(2024, 6, 12)));
         },
         {"212", "209.5"},
         {"Potassium", "03/11/2024"}},
    };
    for (const TCase &C : Cases) {
        TfrmFlowsheetReportOptions *Form = OpenItem();
        ASSERT_TRUE(Form) << C.Name;
        // Set for all cases alike, before the case's own choices, so a case names only what it is
        // about.
        Form->SetFlowsheetDisplay(AdultSheet, u"Adult Flowsheet"_s);
        C.Set(*Form);
        QStringList Boxes;
        const QString Text = Previewed(*Form, &Boxes);
        // A report that runs shows no box at all; the text of one that does appear goes into the
        // failure message.
        EXPECT_TRUE(Boxes.isEmpty()) << C.Name << Boxes.join(u'|').toStdString();
        for (const QString &Holds : C.Holds)
            EXPECT_TRUE(Text.contains(Holds)) << C.Name << " " << Holds.toStdString() << "\n"
                                              << Text.toStdString();
        for (const QString &Lacks : C.Lacks)
            EXPECT_FALSE(Text.contains(Lacks)) << C.Name << " " << Lacks.toStdString();
        Form->Close();
        FreeReleased();
    }

    // Stands after the preview cases, so these run in any event. Skipping ends the test here and
    // marks it as skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TfrmFlowsheetReportOptions *Form = OpenItem();
    ASSERT_TRUE(Form);
    Form->SetFlowsheetDisplay(AdultSheet, u"Adult Flowsheet"_s);
    Form->fraDates->All();
    // Has to exist before the print button is clicked, since it holds the printer whose files are
    // read below.
    TReportCapture Capture;
    Click(Form->bbnPrint);
    // An ASSERT, because first() needs a file to be there; more than one would mean the report was
    // printed twice or split.
    ASSERT_EQ(Capture.Printer.Files().size(), 1);
    const QString Pdf = ReportPdfTexts(Capture.Printer.Files().first()).join(u'\n');
    // "All Dates" comes from the range set above, so the printed file is checked for the chosen
    // options as well as for the readings.
    for (const char *Expected :
         {"Flowsheet Report", "All Dates", "Brennan, Thomas", "Potassium", "5.6 mmol/L", "209.5"})
        EXPECT_TRUE(Pdf.contains(QLatin1String(Expected))) << Expected << Pdf.toStdString();
}
