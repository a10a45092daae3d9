// Clinical decision support against the local server on the demo practice: the server's rule
// cases for a patient of 52 and her male twin, the patient's tab driven with the mouse ("Add to
// Patient", "Update" with "Completed"), the due list within the lead time and "Mark Reminded",
// the server's refusals, the rule editor's ages and links, and the quality measures dashboard
// with its rates, its second view and its QRDA archive.
#include "VaccineSuite.h"

#include "KeyTyping.h"
#include "ReportOptionsTestSupport.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "Charts/HealthMaintenanceRules.h"

#include "CQM.PersistentObjects.h"
#include "Infobutton.Viewer.h"
#include "uCQMMain.h"
#include "uHealthMaintenance.h"
#include "uHealthMaintenanceReportOptions.h"
#include "uHealthMaintenanceRuleEditor.h"
#include "uHealthMaintenanceSvcClient.h"
#include "uPlugInIntfCharts.h"

#include "uPreviewFastReport.h"
#include "uZOLTPlugInManager.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "uPracticeSelectDataFrames.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "UI/frxPreview.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "UI/DBGrid.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QTextBrowser>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace HR = HealthMaintenanceRules;
using namespace CQM::PersistentObjects;

// Both IDs go to ChartsPlugIn() with an item type, this one as a Central tab and the next as a
// report. They have to equal the IDs the items are registered under, or OpenTab and DueList find
// no form.
constexpr char TabItem[] = "602F5A80F8644B2B87A1133F3EA04027";
constexpr char ReportItem[] = "ADB17D62C73143258DC660F90B3C647A";
// The three names are compared with whole cells in Recommended and Cell, so they must match
// RULENAME in the demo data letter for letter.
const QString HbA1c = QStringLiteral("Hemoglobin A1c for diabetes");
const QString FluRule = QStringLiteral("Influenza vaccine");
const QString Wellness = QStringLiteral("Adult wellness visit");

// Shown and active at the size the program gives it (ShowActive makes it small).
void ShowAt(QWidget &Window, int Width, int Height) {
    ShowActive(Window);
    Window.resize(Width, Height);
}

// Gives expected dates the same shape as the tab's date cells, month first with leading zeros: May
// 23 of 1969 becomes 05/23/1969.
QString DayText(const QDate &Day) {
    return Day.toString(QStringLiteral("MM/dd/yyyy"));
}

// Fixture for every window test here. It puts the rule tables back before each test, keeps the
// hosted tab alive through Wrapper, and offers readers that turn the tab and the printed list into
// plain text for comparison.
class HealthMaintenanceWindows : public TVaccineSuite {
protected:
    // Demo rows are told from a test's rows by the start of their IDs. An action a test inserts as
    // C54... goes at the next set-up because it is not C53..., and so do rules newly selected for
    // a patient, whose IDs do not start with C52. Rows a test adds to these tables should
    // therefore stay clear of the demo prefixes. Rows that a test deletes are not brought back
    // here.
    void SetUp() override {
        TVaccineSuite::SetUp();
        UseAdminSession({"Patients", "Health Maintenance Rules", "Vaccines"});
        // 0x11 sets the bits 0x01 and 0x10. A session with 1 alone is refused by
        // HealthMaintenanceReportMarkReminded in a later test, so the higher bit is needed for the
        // "Mark Reminded" button to work.
        Login().Values[QStringLiteral("HEALTHMAINTENANCERULES")] = 0x11;
        // The demo's rules and Linda's two selected rules, as the demo made them.
        for (const char *Sql : {
                 "DELETE FROM CHHMACTIONS WHERE ACTIONID NOT LIKE 'C53%'",
                 "DELETE FROM CHHMPATIENTRULES WHERE PATIENTRULEID NOT LIKE 'C52%'",
                 "UPDATE CHHMPATIENTRULES SET REMINDEDFOR = NULL, REMINDEDDATE = NULL",
                 "DELETE FROM CHHMRULELINKS WHERE RULELINKID NOT LIKE 'C51%'",
                 "DELETE FROM CHHMRULES WHERE RULEID NOT LIKE 'C5%'",
                 "DELETE FROM Patients WHERE PatientID = 9010",
                 "DELETE FROM ChProb WHERE PROBLEMID LIKE 'C59%'",
             })
            Exec(QLatin1String(Sql));
    }
    void TearDown() override {
        // The plug-in's tab goes first, then the windows still visible, then whatever FreeReleased
        // collects, and the base class last. The pointers in the loop are QPointers, which turn
        // null when their form is destroyed, so a form that vanishes along with another is
        // skipped.
        Wrapper.reset();
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        FreeReleased();
        TVaccineSuite::TearDown();
    }
    // The Central tab as the Central window makes it: the item's object, placed, given the
    // patient.
    TfrmHealthMaintenance *OpenTab(std::int32_t PatientID) {
        // Released before the next instance is made. A plain assignment would create the new tab
        // while the old one still occupied Host.
        Wrapper.reset();
        Wrapper = ChartsPlugIn()->CreateInstance(QLatin1String(ZOLTPlugInItemTypes::CentralTabs),
                                                 QLatin1String(TabItem), QString());
        // One object is asked for two interfaces: the panel interface places the tab and hands out
        // its widget, the central interface takes the patient. Both are needed; if either is
        // absent the method returns null, which is why callers assert on the result.
        auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Wrapper);
        auto Central = TInterfacePtr<ICentralPlugInIntf>::Query(Wrapper);
        EXPECT_TRUE(Panel && Central);
        if (!Panel || !Central)
            return nullptr;
        // The tab is placed in Host and Host is shown before the patient is set, the order the
        // tests rely on for a tab that is visible when its lists fill.
        Panel->Prepare(&Host);
        ShowAt(Host, 1100, 500);
        PatientPassRec Patient;
        Patient.PatientID = PatientID;
        Central->SetPatient(Patient);
        // The cast yields null when the plug-in hands out another kind of widget, so a wrong item
        // ID shows up as a failed assertion in the test and not as a bad pointer.
        auto *Tab = qobject_cast<TfrmHealthMaintenance *>(Panel->GetWinControl());
        if (Tab)
            Tab->resize(Host.size());
        return Tab;
    }
    // Returns the names from top to bottom as listed, so comparing with a QStringList checks the
    // order of the recommendations as well as their presence.
    static QStringList Recommended(TfrmHealthMaintenance &Tab) {
        QStringList Names;
        for (int I = 0; I < Tab.lstRecommended->topLevelItemCount(); ++I)
            Names << Tab.lstRecommended->topLevelItem(I)->text(0);
        return Names;
    }
    // The shown text of the rule's row in the field; "<no row>" without the rule.
    static QString Cell(TfrmHealthMaintenance &Tab, const QString &Rule, const char *Field) {
        // Reads the dataset behind the grid and moves its cursor while doing so. It ends on the
        // first row, whatever was selected before, so a test that needs a certain row has to click
        // it after its last call of Cell. Comments are taken as the raw string, other fields as
        // the text formatted for display. If two rows had the same rule name, the later one would
        // win.
        TDataSet &Data = *Tab.cdsSelected;
        QString Text = QStringLiteral("<no row>");
        for (Data.First(); !Data.Eof(); Data.Next())
            if (Data.FieldByName(QStringLiteral("RULENAME"))->AsString() == Rule)
                Text = QLatin1String(Field) == QLatin1String("LASTACTIONCOMMENTS")
                           ? Data.FieldByName(QLatin1String(Field))->AsString()
                           : Data.FieldByName(QLatin1String(Field))->DisplayText();
        Data.First();
        return Text;
    }
    static void Check(QWidget *Window, const char *Name) {
        // A fatal assertion leaves only the function it stands in. With a null window Check
        // returns here, but the calling test goes on, so callers that use the window afterwards
        // assert on it themselves.
        ASSERT_NE(Window, nullptr) << Name;
        // Runs the event loop for 20 ms so that pending layout and paint events are handled before
        // texts are audited and the picture is taken.
        QTest::qWait(20);
        EXPECT_EQ(WindowTextFaults(*Window), QStringList()) << Name;
        SavePicture(Window, QLatin1String(Name));
    }
    // The due list's text for the reminder day, as the preview shows it.
    QString DueList(const QDate &Day) {
        // Each call opens a fresh options form, previews for the given day and closes both windows
        // again, so calls can follow one another without leftovers for Last to pick up.
        ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                    QLatin1String(ReportItem), QString());
        auto *Form = Last<TfrmHealthMaintenanceReportOptions>();
        EXPECT_NE(Form, nullptr);
        if (!Form)
            return {};
        // The picker works with the day count of TDateTime, hence the conversion from QDate.
        Form->dtpReminderDueDate->SetSelectedDate(QDateToDateTime(Day));
        QString Text;
        // Preview may answer with a message box instead of a window. AnsweredBoxes runs the click,
        // deals with such boxes and gives back their texts, so the test is not left waiting in a
        // modal box.
        const QStringList Boxes = AnsweredBoxes([&] {
            Click(Form->bbnPreview);
            if (auto *Preview = Last<TfrmPreviewFastReport>()) {
                // The text has to be copied out before the preview is closed and freed.
                Text = Preview->FRPreview->Pages().PlainText();
                Check(Preview, "health-maintenance-due-list");
                Preview->Close();
                FreeReleased();
            }
        });
        Form->Close();
        FreeReleased();
        // When no preview text came, the message texts are returned, joined with a bar. A failed
        // expectation that prints Text then shows what the program said.
        return Text.isEmpty() ? Boxes.join(u'|') : Text;
    }

    // Declared before Wrapper on purpose of order: members are destroyed in reverse, so the tab's
    // wrapper would go before the widget it is placed in. TearDown has normally emptied Wrapper by
    // then.
    QWidget Host;
    TInterfacePtr<IZOLTPlugInItemIntf> Wrapper;
};

// -- the server's evaluation

struct TRuleCase {
    // Used for SCOPED_TRACE, so a failure inside the loop names its case.
    const char *Name;
    std::int32_t Patient;
    // The day on which the age is worked out. It is fixed in each case, which keeps the results
    // the same whatever the date of the run.
    QDate Day;
    HR::TRule Rule;
    // The expected outcome: whether HR::Applies gives a value at all.
    bool Applies;
};

// Calls the rule evaluation directly, without a window, on rows written for the purpose. Each case
// changes one condition, so a failure points to sex, age, link or reading range.
TEST_F(HealthMaintenanceWindows, TheRulesApplyBySexInclusiveAgesAndEveryLink) {
    // Priya Raman (10, female, born 05/23/1969) with diabetes and a last weight of 150; her male
    // twin with the same birth day and no chart.
    Exec(
        QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, Sex, BirthDate) "
                       "VALUES (9010, 'Ravi', 'Raman', 'M', julianday('1969-05-23') - 2415018.5)"));
    // Code ID 1 is the number the Diabetes link below carries. The problem's ID starts with C59,
    // which SetUp deletes, so the diagnosis does not leak into later tests.
    Exec(
        QStringLiteral("INSERT INTO ChProb (PROBLEMID, PATIENTID, DIAGNOSISCODEID, ORDERID) VALUES "
                       "('C5900000000000000000000000000001', 10, 1, 0)"));
    // A named connection of its own to the server's file, so the default connection, if there is
    // one, is not replaced.
    QSqlDatabase Db =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hm-rules"));
    Db.setDatabaseName(Server->DatabaseFile());
    ASSERT_TRUE(Db.open());
    // Born on May 23, 1969, she has had her birthday by December 1, 2021: 2021 - 1969 = 52 full
    // years.
    const QDate At52(2021, 12, 1);
    // Builds a rule in memory. An age of -1 leaves that end open, so Rule(50, -1, "F") means 50
    // and older, and an empty list of links sets no chart condition.
    const auto Rule = [](int Start, int End, const char *Sex, std::vector<HR::TLink> Links = {}) {
        HR::TRule R;
        R.ID = QStringLiteral("X");
        R.StartAge = Start;
        R.EndAge = End;
        R.Sex = QLatin1String(Sex);
        R.Links = std::move(Links);
        return R;
    };
    // The code ID 1 matches the problem inserted for patient 10. The twin has no such problem and
    // so fails this link.
    HR::TLink Diabetes{QStringLiteral("D"),    QStringLiteral("E11.9"), 1, {}, {},
                       QStringLiteral("E11.9")};
    // The string ID is the definition of the reading inserted below. Her last value of 150 lies
    // under the lower bound of 200, so the link is not met.
    HR::TLink Heavy{QStringLiteral("T"),
                    QStringLiteral("5D000000000000000000000000000002"),
                    0,
                    200.0,
                    400.0,
                    QStringLiteral("Weight")};
    // Same definition as Heavy with only the range changed to 100 to 160, which contains 150. The
    // two cases therefore differ in nothing but the range.
    HR::TLink Light = Heavy;
    Light.Low = 100.0;
    Light.High = 160.0;
    // julianday minus 2415018.5 gives the day count from December 30, 1899 that TDateTime uses;
    // November 2, 2021 is stored as 44502. The reading is dated before At52, so it counts as known
    // on the evaluation day.
    Exec(QStringLiteral(
        "INSERT INTO CHREADGP (READGROUPID, PATIENTID, READGROUPDATE, READGROUPTYPE) VALUES "
        "('C5800000000000000000000000000001', 10, julianday('2021-11-02') - 2415018.5, 'V')"));
    // The value is stored twice, as the text 150 and as the number 1500000, which is 150 times
    // 10000. A reading changed here needs both columns changed together.
    Exec(QStringLiteral("INSERT INTO CHREADVL (READVALUEID, READGROUPID, READDEFINITIONID, "
                        "READVALUE, READVALUENUM) VALUES ('C5800000000000000000000000000002', "
                        "'C5800000000000000000000000000001', '5D000000000000000000000000000002', "
                        "'150', 1500000)"));
    // The age cases sit on the edges. On May 23, 2019 she turns exactly 50 and the range 18 to 50
    // still holds, so the end age is inclusive; at 52 it no longer does. On May 22, 1987 she is
    // still 17 and below the start. The last case pairs a link she meets with one she misses,
    // which tells "every link" from "any link".
    const TRuleCase Cases[] = {
        {"over 50 for females", 10, At52, Rule(50, -1, "F"), true},
        {"over 50 for females, the male twin", 9010, At52, Rule(50, -1, "F"), false},
        {"between 18 and 50 at 52", 10, At52, Rule(18, 50, "U"), false},
        {"between 18 and 50 on her 50th birthday", 10, QDate(2019, 5, 23), Rule(18, 50, "U"), true},
        {"between 18 and 50 the day before her 18th", 10, QDate(1987, 5, 22), Rule(18, 50, "U"),
         false},
        {"diabetes linked", 10, At52, Rule(-1, -1, "", {Diabetes}), true},
        {"diabetes linked, the twin", 9010, At52, Rule(-1, -1, "", {Diabetes}), false},
        {"a weight range the last weight misses", 10, At52, Rule(-1, -1, "", {Heavy}), false},
        {"a weight range the last weight meets", 10, At52, Rule(-1, -1, "", {Light}), true},
        {"every link must be met", 10, At52, Rule(-1, -1, "", {Diabetes, Heavy}), false},
    };
    for (const TRuleCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        // Facts returns a map keyed by patient ID. The count is asserted first because at() throws
        // for a missing key.
        const auto Facts = HR::Facts(Db, C.Patient);
        ASSERT_EQ(Facts.count(C.Patient), 1u);
        // Applies returns an optional; only its presence is compared here. The final 1 is the
        // group of the asking user, the administrators.
        EXPECT_EQ(
            HR::Applies(C.Rule, Facts.at(C.Patient), QDateToDateTime(C.Day).Value(), 1).has_value(),
            C.Applies);
    }
    // The rule of another group is not shown to the administrators (group 1).
    HR::TRule Nurses = Rule(-1, -1, "");
    // With both ages open, no sex and no links, the group is the only condition left that can turn
    // this rule down.
    Nurses.GroupID = 2;
    EXPECT_FALSE(HR::Applies(Nurses, HR::Facts(Db, 10).at(10), At52.toJulianDay(), 1));
    // The inactive demo rule is none of the rules evaluated.
    QStringList Names;
    // The names are gathered first so that one list can show both sides: the retired rule is
    // absent and an active one is present, which proves the list is not simply empty.
    for (const HR::TRule &Active : HR::ActiveRules(Db))
        Names << Active.Name;
    EXPECT_FALSE(Names.contains(QStringLiteral("Colon cancer screening (retired)")));
    EXPECT_TRUE(Names.contains(HbA1c));
    Db.close();
    // The handle must let go of the connection before removeDatabase, otherwise Qt warns that the
    // connection is still in use and queries on it stop working.
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("hm-rules"));
}

// -- the tab

TEST_F(HealthMaintenanceWindows, AddToPatientMovesTheRuleAndACompletedUpdateDuesItAYearOn) {
    // Patient 7 is Linda, whose two selected rules SetUp keeps. The test follows one rule from
    // recommended to selected to completed.
    TfrmHealthMaintenance *Tab = OpenTab(7);
    ASSERT_NE(Tab, nullptr);
    Check(&Host, "health-maintenance-tab");
    // Linda meets the wellness, cervical screening, influenza and HbA1c rules; two are hers.
    EXPECT_EQ(Recommended(*Tab),
              QStringList({Wellness, QStringLiteral("Cervical cancer screening")}));
    EXPECT_EQ(Cell(*Tab, HbA1c, "LASTACTIONTAKEN"), QStringLiteral("Completed"));
    // The last completion was 13 months ago and the rule is yearly. The date is computed in the
    // same two steps because month ends are clamped: from March 31, 2024, going back 13 months
    // gives February 28, 2023, and a year on February 28, 2024, while going back one month would
    // give February 29.
    EXPECT_EQ(Cell(*Tab, HbA1c, "NEXTACTION"),
              DayText(QDate::currentDate().addMonths(-13).addYears(1)));
    EXPECT_EQ(Cell(*Tab, FluRule, "LASTACTIONTAKEN"), QStringLiteral("Advised"));
    EXPECT_FALSE(Tab->lblNoRules->isVisible());

    // "Add to Patient" on the wellness rule.
    QTreeWidgetItem *Row = Tab->lstRecommended->topLevelItem(0);
    // The action works on the chosen row, so the row is clicked first, at its centre in viewport
    // coordinates.
    QTest::mouseClick(Tab->lstRecommended->viewport(), Qt::LeftButton, {},
                      Tab->lstRecommended->visualItemRect(Row).center());
    ClickToolbarItem(Tab->barRecommended, Tab->actAddToPatient);
    // The rule has left the upper list and appears among the selected ones without a "Refresh".
    // Having no action yet, it shows "None", an empty date and today as its next action.
    EXPECT_EQ(Recommended(*Tab), QStringList({QStringLiteral("Cervical cancer screening")}));
    EXPECT_EQ(Cell(*Tab, Wellness, "LASTACTIONTAKEN"), QStringLiteral("None"));
    EXPECT_EQ(Cell(*Tab, Wellness, "LASTACTIONDATE"), QString());
    EXPECT_EQ(Cell(*Tab, Wellness, "NEXTACTION"), DayText(QDate::currentDate()));

    // "Update" on it: "Completed" today.
    ASSERT_TRUE(ClickRowWith(Tab->grdSelected, 0, Wellness));
    // "Update" is enabled only with a selected row, and the calls of Cell above left the cursor on
    // the first one. The click puts it on the wellness rule.
    ASSERT_TRUE(Tab->actUpdate->isEnabled());
    ClickToolbarItem(Tab->barSelected, Tab->actUpdate);
    auto *Dialog = Last<TfrmHealthMaintenanceUpdate>();
    ASSERT_NE(Dialog, nullptr);
    ShowAt(*Dialog, 460, 320);
    Check(Dialog, "health-maintenance-update");
    // OK without an action keeps the dialog and says why.
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Balloon(Dialog),
              QStringLiteral("Action taken cannot be blank. Please select a value for it."));
    // An open drop-down list would receive the arrow keys in place of the box itself, so it is
    // closed before the keys are sent.
    Dialog->cbxActionTaken->hidePopup();
    Dialog->cbxActionTaken->setFocus();
    // Three steps down from the blank box reach "Completed". The assertion after the loop catches
    // a changed order of the entries before a wrong action is saved.
    for (int I = 0; I < 3; ++I)
        QTest::keyClick(Dialog->cbxActionTaken, Qt::Key_Down);
    ASSERT_EQ(Dialog->cbxActionTaken->currentText(), QStringLiteral("Completed"));
    // The spaces at both ends check that the comment is trimmed, and the umlaut that it survives
    // the way to the server and back.
    FocusAndType(Dialog->memComments, QStringLiteral("  Gesprächsnotiz: gut  "));
    QTest::mouseClick(Dialog->bbnOk, Qt::LeftButton);
    FreeReleased();
    // Rows joins the columns with a bar. The cast to INTEGER cuts off the time of day, leaving the
    // day number to compare with Today().
    EXPECT_EQ(Rows(QStringLiteral("SELECT a.ACTIONTAKEN, a.HMCOMMENTS, CAST(a.ACTIONDATETIME AS "
                                  "INTEGER) FROM CHHMACTIONS a JOIN CHHMPATIENTRULES r ON "
                                  "r.PATIENTRULEID = a.PATIENTRULEID WHERE r.PATIENTID = 7 AND "
                                  "r.RULEID = 'C5000000000000000000000000000002'")),
              QStringList({QStringLiteral("C|Gesprächsnotiz: gut|%1").arg(Today())}));
    // The tab shows it after "Refresh".
    ClickToolbarItem(Tab->barSelected, Tab->actRefresh);
    EXPECT_EQ(Cell(*Tab, Wellness, "LASTACTIONTAKEN"), QStringLiteral("Completed"));
    EXPECT_EQ(Cell(*Tab, Wellness, "LASTACTIONCOMMENTS"), QStringLiteral("Gesprächsnotiz: gut"));
    // Completed today with a yearly frequency, the rule moves from due today to due in a year.
    EXPECT_EQ(Cell(*Tab, Wellness, "NEXTACTION"), DayText(QDate::currentDate().addYears(1)));
}

// Selects rules by hand that the evaluation would not recommend, and checks that one "Select"
// stores them all and fills the tab.
TEST_F(HealthMaintenanceWindows, ManuallyLinkedRulesAreLinkedTogetherWhenTheSelectionIsDone) {
    TfrmHealthMaintenance *Tab = OpenTab(5);
    ASSERT_NE(Tab, nullptr);
    ClickToolbarItem(Tab->barSelected, Tab->actManuallyLink);
    auto *Manager = Last<TfrmHealthMaintenanceRuleManager>();
    ASSERT_NE(Manager, nullptr);
    ShowAt(*Manager, 760, 500);
    // The grid is filled by the search, so it has to run before the rows are looked through.
    Manager->itmSearch->trigger();
    // Two rules that do not apply to Thomas, chosen with the control key.
    QAbstractItemModel *Model = Manager->grdSearch->model();
    int Chosen = 0;
    for (int Row = 0; Row < Model->rowCount(); ++Row) {
        // Column 0 holds the rule's name. The rows are found by name because the order of the
        // search result is not fixed here.
        const QModelIndex Index = Model->index(Row, 0);
        const QString Name = Model->data(Index).toString();
        if (Name != QLatin1String("Mammography screening") &&
            Name != QLatin1String("Cervical cancer screening"))
            continue;
        // Chosen++ is 0 at the first match, which gives a plain click that starts a new selection,
        // and 1 at the second, which gives a control click that adds to it. Two plain clicks would
        // leave only the last row selected.
        QTest::mouseClick(Manager->grdSearch->viewport(), Qt::LeftButton,
                          Chosen++ ? Qt::ControlModifier : Qt::KeyboardModifiers(),
                          Manager->grdSearch->visualRect(Index).center());
    }
    // Stops here if a rule was missing from the search, since the later checks would then fail for
    // a less obvious reason.
    ASSERT_EQ(Chosen, 2);
    Manager->itmSelect->trigger();
    FreeReleased();
    // ORDER BY 1 sorts by name, so the result does not depend on the order in which the two were
    // stored.
    EXPECT_EQ(Rows(QStringLiteral("SELECT r.RULENAME FROM CHHMPATIENTRULES p JOIN CHHMRULES r ON "
                                  "r.RULEID = p.RULEID WHERE p.PATIENTID = 5 ORDER BY 1")),
              QStringList({"Cervical cancer screening", "Mammography screening"}));
    // Read without a "Refresh": closing the rule manager with a selection has already reloaded the
    // tab.
    EXPECT_EQ(Cell(*Tab, QStringLiteral("Mammography screening"), "LASTACTIONTAKEN"),
              QStringLiteral("None"));
    // A last action of "N" reads "Non-compliant", after "Refresh".
    Exec(QStringLiteral("INSERT INTO CHHMACTIONS (ACTIONID, PATIENTRULEID, ACTIONDATETIME, "
                        "ACTIONTAKEN) SELECT 'C5400000000000000000000000000001', PATIENTRULEID, "
                        "%1.5, 'N' FROM CHHMPATIENTRULES WHERE PATIENTID = 5 AND RULEID = "
                        "'C5000000000000000000000000000001'")
             .arg(Today()));
    ClickToolbarItem(Tab->barSelected, Tab->actRefresh);
    EXPECT_EQ(Cell(*Tab, QStringLiteral("Mammography screening"), "LASTACTIONTAKEN"),
              QStringLiteral("Non-compliant"));
    // The action was stored as today's day number followed by .5, half a day after midnight, which
    // reads as noon.
    EXPECT_EQ(Cell(*Tab, QStringLiteral("Mammography screening"), "LASTACTIONTIME"),
              QStringLiteral("12:00 PM"));
    EXPECT_FALSE(Tab->lblNoRules->isVisible());
}

// Relies on SetUp having removed the rules that another test selects for the same patient; with
// any of them left the label would be hidden.
TEST_F(HealthMaintenanceWindows, APatientWithoutSelectedRulesSaysSoAndCannotUpdate) {
    // Thomas (5, male, 71): the influenza rule and, his weights being in its range, weight
    // counselling; neither selected.
    TfrmHealthMaintenance *Tab = OpenTab(5);
    ASSERT_NE(Tab, nullptr);
    EXPECT_TRUE(Tab->lblNoRules->isVisible());
    EXPECT_EQ(Recommended(*Tab), QStringList({FluRule, "Weight management counselling"}));
    // "Update" needs a selected rule.
    EXPECT_FALSE(Tab->actUpdate->isEnabled());
    Check(&Host, "health-maintenance-no-rules");
}

TEST_F(HealthMaintenanceWindows,
       TheServerRefusesAnActionOnARuleNotSelectedAndTheRulesWithoutRights) {
    // Calls the service without any window, so the refusals checked here come from the server and
    // do not depend on disabled buttons.
    THealthMaintenanceSvcClient Client;
    THealthMaintenanceActionTaken Action;
    Action.SetPatientID(5);
    Action.SetRuleID(QStringLiteral("C5000000000000000000000000000005"));
    Action.SetActionDateTime(Date());
    Action.SetActionTaken(QStringLiteral("C"));
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Client.HealthMaintenanceSvc->ActionTaken(&Action);
                }).contains(QStringLiteral("not selected for this patient")));
    // An empty rule ID must get the same refusal as an unselected rule.
    Action.SetRuleID(QString());
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    Client.HealthMaintenanceSvc->ActionTaken(&Action);
                }).contains(QStringLiteral("not selected for this patient")));
    // The two are the demo's own actions, so neither refused call wrote a row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHHMACTIONS")), QStringList({"2"}));
    // Without the rules' rights the server lists none and deletes none, whatever the window.
    EXPECT_TRUE(
        AsUserWithRightsOf("Health Maintenance Rules", 0, [](LocalServerLogin::TSession &S) {
            // The service is created over the message and channel of the other user's session, not
            // over the administrator login of the fixture. The call therefore runs with exactly
            // the rights given above.
            auto Svc = CoHealthMaintenanceSvc::Create(S.Message, S.Channel);
            THealthMaintenanceRuleManagerSearch Search;
            Search.SetShowAll(true);
            Svc->HealthMaintenanceRuleManager(&Search);
        }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
    EXPECT_TRUE(
        AsUserWithRightsOf("Health Maintenance Rules", 1, [](LocalServerLogin::TSession &S) {
            // Rights of 1 are not enough to delete. The rule named here is one that nobody has
            // selected, so the refusal can come only from the rights.
            CoHealthMaintenanceSvc::Create(S.Message, S.Channel)
                ->DeleteHealthMaintenanceRule(QStringLiteral("C5000000000000000000000000000007"));
        }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
    // With the delete bit, a rule selected for a patient stays.
    EXPECT_TRUE(
        AsUserWithRightsOf("Health Maintenance Rules", 15, [](LocalServerLogin::TSession &S) {
            // 15 sets the four lowest bits, so the rights no longer stand in the way. This rule is
            // the HbA1c rule on Linda's list, and that selection is what stops the deletion.
            CoHealthMaintenanceSvc::Create(S.Message, S.Channel)
                ->DeleteHealthMaintenanceRule(QStringLiteral("C5000000000000000000000000000003"));
        }).contains(QStringLiteral("selected for patients")));
    // All seven demo rules are still there after the refused deletions.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHHMRULES")), QStringList({"7"}));
    // The due list's reminders need the report's execute right, not its view right alone.
    EXPECT_TRUE(AsUserWithRightsOf("HEALTHMAINTENANCERULES", 1, [](LocalServerLogin::TSession &S) {
                    CoReportsChartsSvc::Create(S.Message, S.Channel)
                        ->HealthMaintenanceReportMarkReminded(Date());
                }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
    // The refusal must come before any reminder is written, not halfway through the list.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHHMPATIENTRULES WHERE REMINDEDFOR IS NOT "
                                  "NULL")),
              QStringList({"0"}));
    // A rule nobody has selected goes with its links.
    Exec(QStringLiteral("INSERT INTO CHHMRULELINKS (RULELINKID, RULEID, LINKTYPE, STRINGID) VALUES "
                        "('C5B00000000000000000000000000001', 'C5000000000000000000000000000007', "
                        "'V', '1E000000000000000000000000000001')"));
    // The link inserted just before gives the deletion something to take along; without it the
    // count of zero below would prove nothing.
    EXPECT_EQ(AsUserWithRightsOf("Health Maintenance Rules", 15,
                                 [](LocalServerLogin::TSession &S) {
                                     CoHealthMaintenanceSvc::Create(S.Message, S.Channel)
                                         ->DeleteHealthMaintenanceRule(
                                             QStringLiteral("C5000000000000000000000000000007"));
                                 }),
              QStringLiteral("no exception"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM CHHMRULELINKS WHERE RULEID = "
                                  "'C5000000000000000000000000000007'")),
              QStringList({"0"}));
    // Puts the deleted demo rule back. SetUp removes surplus rules but does not restore missing
    // ones, and the count of seven and the retired rule's absence from the active list depend on
    // it.
    Exec(QStringLiteral("INSERT INTO CHHMRULES (RULEID, RULENAME, RULEINACTIVE, RULESEX, "
                        "RULESTARTAGE, RULEENDAGE, RULEFREQUENCY, RULEFREQUENCYUNIT) VALUES "
                        "('C5000000000000000000000000000007', 'Colon cancer screening (retired)', "
                        "'T', 'U', 50, 75, 10, 'Y')"));
}

// -- the due list

TEST_F(HealthMaintenanceWindows, TheDueListListsARuleWithinItsLeadTimeAndMarkRemindedKeepsItOff) {
    // This local hides the helper Today() for the rest of the test, so day numbers are taken from
    // Date() further down.
    const QDate Today = QDate::currentDate();
    // HbA1c was due a month ago; influenza is due in ten months, a month's lead before it.
    QString Text = DueList(Today);
    EXPECT_TRUE(Text.contains(HbA1c)) << Text.toStdString();
    EXPECT_FALSE(Text.contains(FluRule)) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("Chen, Linda")));
    // Due in ten months with one month of lead, the influenza rule should appear from nine months
    // on. Three days either side of that point test the edge while leaving room for months of
    // different length.
    Text = DueList(Today.addMonths(9).addDays(-3));
    EXPECT_FALSE(Text.contains(FluRule)) << "before its lead time";
    Text = DueList(Today.addMonths(9).addDays(3));
    EXPECT_TRUE(Text.contains(FluRule)) << "within its lead time";

    // "Mark Reminded" today: HbA1c stays off until its next action moves.
    ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                QLatin1String(ReportItem), QString());
    // The options form is opened directly here because DueList presses Preview and closes it,
    // while this step needs the other button. The date picker is left as it opens.
    auto *Form = Last<TfrmHealthMaintenanceReportOptions>();
    ASSERT_NE(Form, nullptr);
    Check(Form, "health-maintenance-report-options");
    QTest::mouseClick(Form->btnMarkReminded, Qt::LeftButton);
    Form->Close();
    FreeReleased();
    // The same day as in the last check before the reminder, so only the reminder can explain why
    // HbA1c is gone. Influenza was not yet due when the button was pressed and stays listed.
    Text = DueList(Today.addMonths(9).addDays(3));
    EXPECT_FALSE(Text.contains(HbA1c)) << Text.toStdString();
    EXPECT_TRUE(Text.contains(FluRule)) << "not due when reminded";
    // Completed today, it is due again a year on, less its month of lead time.
    THealthMaintenanceSvcClient Client;
    // Recorded through the service for Linda's HbA1c rule, since the dialog has its own test.
    THealthMaintenanceActionTaken Action;
    Action.SetPatientID(7);
    Action.SetRuleID(QStringLiteral("C5000000000000000000000000000003"));
    Action.SetActionDateTime(Date());
    Action.SetActionTaken(QStringLiteral("C"));
    Client.HealthMaintenanceSvc->ActionTaken(&Action);
    // Twelve months to the next action less one month of lead makes eleven. The reminder was
    // recorded for the earlier due date, so once the date has moved it no longer keeps the rule
    // off the list.
    EXPECT_FALSE(DueList(Today.addMonths(11).addDays(-3)).contains(HbA1c));
    EXPECT_TRUE(DueList(Today.addMonths(11).addDays(3)).contains(HbA1c));
}

// -- the rule editor

TEST_F(HealthMaintenanceWindows, TheRuleEditorShowsTheAgeRangeAndLinksEachItemOncePerKind) {
    // In the table -1 means no limit at that end. NULL in both ages is a different case from -1 in
    // both: it shows "Between ages" with both boxes, not "All ages". "to" appears only between two
    // boxes.
    const struct {
        const char *Start;
        const char *End;
        const char *Range;
        bool StartShown, EndShown, ToShown;
    } Cases[] = {
        {"5", "-1", "Over age", true, false, false},
        {"-1", "12", "Under age", false, true, false},
        {"5", "12", "Between ages", true, true, true},
        {"-1", "-1", "All ages", false, false, false},
        {"NULL", "NULL", "Between ages", true, true, true},
    };
    int N = 0;
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Range);
        // The counter adds one digit, enough for the five cases, and gives every rule an ID of its
        // own.
        const QString ID = QStringLiteral("C5A0000000000000000000000000000%1").arg(++N);
        // The ages are inserted as bare text, without quotes, so "NULL" reaches the database as a
        // real NULL and "5" as a number.
        Exec(QStringLiteral("INSERT INTO CHHMRULES (RULEID, RULENAME, RULEINACTIVE, RULESTARTAGE, "
                            "RULEENDAGE) VALUES ('%1', 'Ages %2', 'F', %3, %4)")
                 .arg(ID)
                 .arg(N)
                 .arg(QLatin1String(C.Start), QLatin1String(C.End)));
        uHealthMaintenanceRuleManager::EditRule(ID, nullptr);
        auto *Editor = Last<TfrmHealthMaintenanceRuleEditor>();
        ASSERT_NE(Editor, nullptr);
        ShowAt(*Editor, 760, 720);
        EXPECT_EQ(Editor->cbxAges->currentText(), QLatin1String(C.Range));
        EXPECT_EQ(Editor->spnStartAge->isVisible(), C.StartShown);
        EXPECT_EQ(Editor->spnEndAge->isVisible(), C.EndShown);
        EXPECT_EQ(Editor->lblTo->isVisible(), C.ToShown);
        // The word for years follows the boxes: it is shown when at least one of them is and
        // hidden for "All ages".
        EXPECT_EQ(Editor->lblYears->isVisible(), C.StartShown || C.EndShown);
        // The third case, 5 to 12, has both boxes visible, so the distance between them can be
        // measured and both ages can be seen to change.
        if (N == 3) {
            Check(Editor, "health-maintenance-rule-editor");
            EXPECT_EQ(Editor->spnEndAge->x() - Editor->spnStartAge->x(), 64);
            // "All ages" writes -1 to both.
            Editor->cbxAges->setFocus();
            // Home jumps to the first entry, "All ages". The values are then read from the
            // editor's table, which shows that the choice is written at once and not on saving.
            QTest::keyClick(Editor->cbxAges, Qt::Key_Home);
            EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("RULESTARTAGE"))->AsString(),
                      QStringLiteral("-1"));
            EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("RULEENDAGE"))->AsString(),
                      QStringLiteral("-1"));
            EXPECT_FALSE(Editor->lblYears->isVisible());
        }
        // The third round leaves a changed record behind. Clearing the flag lets Close go through
        // without the edit being treated as unsaved.
        Editor->SetModified(false);
        Editor->Close();
        FreeReleased();
    }

    // Links: a drug once as a medication and once as an allergy; twice as a medication is one.
    uHealthMaintenanceRuleManager::EditRule(QStringLiteral("C5000000000000000000000000000003"),
                                            nullptr);
    auto *Editor = Last<TfrmHealthMaintenanceRuleEditor>();
    ASSERT_NE(Editor, nullptr);
    ShowAt(*Editor, 760, 720);
    // The editor opens on the rule's first link, the diabetes one, so the button is usable without
    // a click.
    EXPECT_TRUE(Editor->actInfobutton->isEnabled()) << "on the diabetes link";
    // The diabetes link's feed lists the practice's hand-out.
    ClickToolbarItem(Editor->barLinks, Editor->actInfobutton);
    auto *Viewer = Last<TfrmInfobuttonViewer>();
    ASSERT_NE(Viewer, nullptr);
    EXPECT_TRUE(
        Viewer->htmlMain->toPlainText().contains(QStringLiteral("Living with type 2 diabetes")))
        << Viewer->htmlMain->toPlainText().toStdString();
    Viewer->Close();
    FreeReleased();
    const QString Drug = QStringLiteral("D1000000000000000000000000000001");
    // A link counts as the same when kind and item both match. The drug goes in as "M", is refused
    // as "M" a second time, and goes in again as "A". The return value tells whether a row was
    // added.
    EXPECT_TRUE(Editor->AddLink(QStringLiteral("M"), Drug, 0, QStringLiteral("TRADENAME"),
                                QStringLiteral("Amoxicillin")));
    EXPECT_FALSE(Editor->AddLink(QStringLiteral("M"), Drug, 0, QStringLiteral("TRADENAME"),
                                 QStringLiteral("Amoxicillin")));
    EXPECT_TRUE(Editor->AddLink(QStringLiteral("A"), Drug, 0, QStringLiteral("TRADENAME"),
                                QStringLiteral("Amoxicillin")));
    // The three rows stand in the order they were added. The drugs have no code and show "N/A",
    // and the name of an allergy link gets a prefix that tells it from the medication.
    EXPECT_EQ(Column(Editor->tblLinks, "LINKCODE"), QStringList({"E11.9", "N/A", "N/A"}));
    EXPECT_EQ(Column(Editor->tblLinks, "LINKNAME"),
              QStringList({"Type 2 diabetes mellitus without complications", "Amoxicillin",
                           "Allergy to: Amoxicillin"}));
    // A diagnosis is the same by its code ID.
    EXPECT_FALSE(Editor->AddLink(QStringLiteral("D"), QStringLiteral("E11.9x"), 1,
                                 QStringLiteral("DIAGNOSISCODENAME"), QString()));
    // The button follows the current row, so each link is clicked in the name column before its
    // state is read.
    ASSERT_TRUE(ClickRowWith(Editor->grdLinks, 2, QStringLiteral("Allergy to: Amoxicillin")));
    EXPECT_FALSE(Editor->actInfobutton->isEnabled()) << "on the allergy link";
    ASSERT_TRUE(ClickRowWith(Editor->grdLinks, 2, QStringLiteral("Amoxicillin")));
    EXPECT_TRUE(Editor->actInfobutton->isEnabled()) << "on the medication link";
    ClickToolbarItem(Editor->barLinks, Editor->actInfobutton);
    auto *DrugFeed = Last<TfrmInfobuttonViewer>();
    ASSERT_NE(DrugFeed, nullptr);
    EXPECT_TRUE(DrugFeed->htmlMain->toPlainText().contains(QStringLiteral("Taking amoxicillin")));
    DrugFeed->Close();
    FreeReleased();
    // Five calls of AddLink would have been seen as more if the refused ones counted: one link
    // existed, two were accepted, two were refused.
    EXPECT_EQ(Editor->lblLinkCount->text(), QStringLiteral("Number of Links: 3"));
    Click(Editor->bbnSave);
    // Read from the database after saving, sorted by kind: the original diagnosis and the two new
    // links.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINKTYPE FROM CHHMRULELINKS WHERE RULEID = "
                                  "'C5000000000000000000000000000003' ORDER BY LINKTYPE")),
              QStringList({"A", "D", "M"}));
}

// -- the quality measures

TEST(CQMAggregate, ThePerformanceRateIsTruncatedAndZeroWithoutADivisor) {
    // The divisor is the denominator less exclusions and exceptions. 2 of 5 with one of each gives
    // 2 / 3, or 66.67, cut to 66 where rounding would give 67. 1 of 3 with two exclusions and one
    // exception leaves a divisor of 0, and the rate is 0 instead of a division by zero.
    const struct {
        int Numerator, Denominator, Exclusions, Exceptions;
        qint64 Percent;
    } Cases[] = {{2, 3, 0, 0, 66}, {2, 5, 1, 1, 66},  {0, 0, 0, 0, 0},
                 {1, 3, 2, 1, 0},  {3, 3, 0, 0, 100}, {1, 7, 0, 0, 14}};
    for (const auto &C : Cases) {
        TAggregate A;
        A.Numerator()->SetTotalCount(C.Numerator);
        A.Denominator()->SetTotalCount(C.Denominator);
        A.DenExclusions()->SetTotalCount(C.Exclusions);
        A.DenExceptions()->SetTotalCount(C.Exceptions);
        EXPECT_EQ(A.PerformanceRate(), Currency::FromInt64(C.Percent))
            << C.Numerator << "/" << C.Denominator;
    }
}

TEST_F(HealthMaintenanceWindows, TheDashboardViewsTheChosenMeasuresOnceAndSavesAValidQRDAArchive) {
    // Three adults Dr. 2 saw this year, two of them with a medication on record.
    Exec(QStringLiteral("DELETE FROM ChEncntr WHERE EncounterID LIKE 'C57%'"));
    // The first arg fills both places marked %1, so the patient's number ends the encounter ID and
    // also fills PatientID; the second fills the date with today, inside the current year.
    for (int Patient : {7, 9, 10})
        Exec(QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, "
                            "ENCOUNTERSTATUS, TEMPLATETYPE, DOCTORID, LOCATIONID) VALUES "
                            "('C570000000000000000000000000000%1', %1, %2, 'N', 'S', 2, 1)")
                 .arg(Patient)
                 .arg(Today()));
    ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::QuickNav),
                                QStringLiteral("1AF7E4C5BBA449B2BE64B2040FB24150"), QString());
    auto *Dashboard = Last<TfrmCQMMain>();
    ASSERT_NE(Dashboard, nullptr);
    ShowAt(*Dashboard, 1100, 560);
    // A lower bound, so measures added later do not break the test.
    ASSERT_GE(Dashboard->lstCQMs->count(), 22);
    // The same number as DOCTORID in the encounters above; with another provider those visits
    // would not count.
    Dashboard->fraProvider->SetKeyValue(Variant(2));
    // Only the medications measure.
    for (int I = 0; I < Dashboard->lstCQMs->count(); ++I)
        if (!Dashboard->lstCQMs->item(I)->text().startsWith(QStringLiteral("CMS68 ")))
            Dashboard->lstCQMs->item(I)->setCheckState(Qt::Unchecked);
    // Checks the result of the unticking by ID. A renamed measure would leave the list empty and
    // stop the test here.
    ASSERT_EQ(Dashboard->CheckedIDs(), QStringList({"cqm_CMS68_DocumentationOfCurrentMeds"}));
    // The expected numerator is counted from the data, not written down. DISTINCT is needed
    // because a patient may have several active medications.
    const QString Meds =
        Rows(QStringLiteral(
                 "SELECT count(DISTINCT PATIENTID) FROM ChMed WHERE PATIENTID IN (7, 9, 10) AND "
                 "MEDICATIONINACTIVE = 'F'"))
            .value(0);
    // Viewing twice must still leave one row, so the results are cleared before they are filled.
    for (int Pass = 0; Pass < 2; ++Pass) {
        QTest::mouseClick(Dashboard->btnView, Qt::LeftButton);
        ASSERT_EQ(Dashboard->tvResults->topLevelItemCount(), 1) << "the second view replaces";
    }
    QTreeWidgetItem *Row = Dashboard->tvResults->topLevelItem(0);
    EXPECT_TRUE(Row->text(0).startsWith(QStringLiteral("CMS68v4 - Documentation of Current")));
    EXPECT_EQ(Row->text(1), Meds);
    EXPECT_EQ(Row->text(2), QStringLiteral("3"));
    EXPECT_EQ(Dashboard->tvResults->headerItem()->text(2), QStringLiteral("Denominator"));
    EXPECT_EQ(Dashboard->tvResults->columnCount(), 6) << "no initial population column";
    // Integer division cuts the fraction as PerformanceRate does: with 2 of 3 patients, 200 / 3
    // gives 66.
    const qint64 Rate = Meds.toInt() * 100 / 3;
    // Only the beginning is compared, which leaves the cell free to add decimals or a sign after
    // the number.
    EXPECT_TRUE(Row->text(5).startsWith(QString::number(Rate))) << Row->text(5).toStdString();
    Check(Dashboard, "cqm-dashboard");

    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("cqm.zip"));
    // Set up before the button is pressed, because the file dialog holds up the click until it is
    // closed. The name fileNameEdit belongs to Qt's own dialog, so a native one would not be found
    // this way.
    WhenShown<QFileDialog>([&](QFileDialog &Dialog) {
        auto *Edit = Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(Edit, nullptr);
        Edit->setText(Name);
        QTest::keyClick(Edit, Qt::Key_Return);
    });
    QTest::mouseClick(Dashboard->btnSaveToFile, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(Name));
    QProcess Unzip;
    // -o overwrites without asking; a question from unzip would leave the process waiting for an
    // answer nobody gives.
    Unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-o"), Name, QStringLiteral("-d"), Dir.path()});
    // Also false when unzip could not be started, so a machine without it fails here.
    ASSERT_TRUE(Unzip.waitForFinished());
    const QString Xml = Dir.filePath(QStringLiteral("QRDA_III.xml"));
    ASSERT_TRUE(QFile::exists(Xml));
    const QString Lint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(Lint.isEmpty()) << "xmllint comes with libxml2-utils";
    // From here on the name hides the fixture's Check, so the dashboard's picture has to be taken
    // earlier.
    QProcess Check;
    // --noout suppresses the printed document; an exit code of 0 means the file was parsed as XML
    // without errors, and the messages go to standard error for the failure text.
    Check.start(Lint, {QStringLiteral("--noout"), Xml});
    ASSERT_TRUE(Check.waitForFinished());
    EXPECT_EQ(Check.exitCode(), 0) << Check.readAllStandardError().toStdString();
    QFile File(Xml);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // The archive carries more than the dashboard shows: the initial population has no column in
    // the tree but is still written to the file.
    const QString Text = QString::fromUtf8(File.readAll());
    // The initial population the server counted, beside the denominator.
    EXPECT_TRUE(Text.contains(QStringLiteral("code=\"IPP\"")));
    EXPECT_TRUE(Text.contains(QStringLiteral("code=\"DENOM\"")));
}

} // namespace
