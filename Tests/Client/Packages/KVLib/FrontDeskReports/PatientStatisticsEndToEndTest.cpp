// The patient statistics the client counts, against KVLocalServer with the demo practice and a
// few people of the tests' own: new patients, the age, zip-code and marital-status breakdowns,
// the patient list and patients by insurance, driven through their options windows.

#include "ReportOptionsTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ReportCapture.h"
#include "ServerKeyGlobals.h"
#include "WaitFor.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uFrameInsuranceSelect.h"
#include "uFramePatientMultiSelect.h"
#include "uGraphPreview.h"
#include "uKelvaConfig.h"
#include "uZOLTDataList.h"
#include "uNewPatients.h"
#include "uPatientBreakdowns.h"
#include "uPatientListReports.h"
#include "uZOLTServiceList.h"

#include "KelButton.h"
#include "KelDatePicker.h"
#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "UI/DBChart.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// A click on a check box's or radio button's indicator, as a person aims.
void Tick(QAbstractButton *Button) {
    // Qt clicks a widget's middle by default. A check box stretched wider than its caption doesn't
    // react there, so the click goes four pixels in from the top left corner, where the indicator
    // is. A second Tick on a check box clears it again, while a radio button stays checked.
    QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(4, 4));
}

// Days as the tables hold them.
QString Day(int Y, int M, int D) {
    // Format 'f' with no decimals gives a plain whole number that can be pasted into SQL, never an
    // exponent. A time of day can be appended as text: the ".5" put after Day(2015, 1, 31) below
    // makes that noon.
    return QString::number(double(EncodeDate(Y, M, D)), 'f', 0);
}

// The report tests' login, whose users' window settings are kept for the process.
class TStatisticsTestLogin : public TOptionsTestLogin {
protected:
    // What a window stores on closing is therefore there when the next window of its class opens.
    // The age and patient list tests rely on this when they free a window and read its settings
    // back.
    std::unique_ptr<TZOLTDataList> OnNeedConfigObject(const QString &ConfigName) override {
        return std::make_unique<TStoredTestDataList>(ConfigName);
    }
};

// Only the login differs from the base globals, and the inherited constructors let the suite
// template build this class the same way.
class TStatisticsTestGlobals : public TOptionsTestGlobals {
public:
    using TOptionsTestGlobals::TOptionsTestGlobals;

protected:
    TZOLTLogin *OnNeedLogin() override { return new TStatisticsTestLogin; }
};

// The server and its database belong to the suite, not to a single test, so rows written by one
// test are still there for the next. AgeBreakdown and PatientsByInsurance derive from this
// fixture; googletest treats them as suites of their own and runs the set-up again for each.
class PatientStatisticsEndToEnd
    : public TLocalServerSuite<
          TZOLTGlobalsTest<TServerKeyGlobals<TStatisticsTestGlobals>, 1000, 760>,
                               LocalServerLogin::TSession> {
protected:
    static void SetUpTestSuite() {
        // The base call comes first because the demo practice and Exec both work on the server it
        // starts.
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        // New patients of 2015: a guarantor without visits created first, three patients with
        // a visit, an encounter or a filed document, and one of another provider.
        Exec("INSERT INTO Patients (PatientID, FirstName, LastName, CreatedDate, DoctorID, "
             "ResponsiblePatientID, MaritalStatus) VALUES "
             "(300, 'Greta', 'Guarantor', " +
             Day(2015, 1, 2) +
             ", 1, 300, NULL), "
             "(301, 'Zoë', 'Zeller', " +
             Day(2015, 1, 5) +
             ", 1, 301, ''), "
             "(302, 'Åsa', 'Andersson', " +
             Day(2015, 1, 20) +
             ", 1, 302, 'S'), "
             "(303, 'Bruno', 'Brandt', " +
             Day(2015, 2, 3) +
             ", 1, 303, 'W'), "
             "(304, 'Other', 'Provider', " +
             Day(2015, 2, 4) + ", 2, 304, 'M'), (305, 'Nora', 'Noon', " + Day(2015, 1, 31) +
             ".5, 1, 305, 'D')");
        // Greta (300) gets a transaction of type 'P' and the others type 'V'. She has a row in
        // Trans and still must not count as a new patient, which shows that the type matters and
        // not merely the presence of a transaction.
        Exec("INSERT INTO Trans (TransactionID, TransactionType, PatientID) VALUES "
             "(3010, 'V', 301), (3040, 'V', 304), (3050, 'V', 305), (3001, 'P', 300)");
        // Åsa (302) has no transaction, so this encounter is her only claim to being counted.
        Exec("INSERT INTO ChEncntr (EncounterID, PatientID) VALUES (3020, 302)");
        // Bruno (303) has neither a transaction nor an encounter. He counts through a document
        // alone, which needs this folder and the object filed in it.
        Exec("INSERT INTO ObjFld (ObjectFolderID, ObjectFolderName, ObjectFolderType, OrderID) "
             "VALUES (3030, 'Bruno', 2, 1)");
        // DetailID carries the patient's ID, 303, and ties the scan to Bruno.
        Exec("INSERT INTO Obj (ObjectID, ObjectFolderID, DetailID, ObjectStatus, ObjectName) "
             "VALUES (3030, 3030, 303, 0, 'Scan')");
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // The windows under test reach the server through the globals' session. It is set again
        // before each test, and a test that points it elsewhere has to point it back itself.
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // The keys are the names of the reports opened in these tests, each given a value with its
        // four lowest bits set. They are in place before a test opens its first window.
        for (const char *Key : {"Number of New Patients", "Patient Age Breakdown",
                                "Patient Zipcode Breakdown", "Patient Marital Status Breakdown",
                                "Patient / Non-Patient List", "Patients By Insurance"})
            Login().Values[QLatin1String(Key)] = 0xF;
        // A real message box would wait for a person and hang the run, so each one is answered
        // with Yes. The handler found here is kept and put back in TearDown.
        FBoxes = SetKelStatusMessageBox([](const QString &, bool) { return mrYes; });
    }
    void TearDown() override {
        SetKelStatusMessageBox(FBoxes);
        TLocalServerSuite::TearDown();
        // Leaves no current entry in the service list for the next test to find.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    static void Exec(const QString &Sql) {
        // Opens the database file directly, past the server and the client's session, and lets go
        // of it when the call returns. Test data can be changed this way while windows are open.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(Sql);
    }
    static QStringList Rows(const QString &Sql) {
        // Results come back as text, so a COUNT(*) of nothing is the list {"0"}.
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        return File.Rows(Sql);
    }
    // Creates the window and shows it with Execute, as the tests' one way in. The caller gets a
    // plain pointer and doesn't delete it; a test that needs the window to close and store its
    // settings calls Free.
    template <class T> T *Open() {
        T *Form = TfrmZOLTForm::CreateMDI<T>(&Application());
        Form->Execute(nullptr);
        return Form;
    }
    // The points of the newest graph as "label=value".
    static QStringList Points(const TCustomChart &Chart) {
        QStringList Result;
        // front() on an empty list is undefined, so a chart without series gives an empty list,
        // which then fails the caller's comparison in a readable way.
        if (Chart.Series.empty())
            return Result;
        // Only the first series is read. QString::number drops needless decimals, so a point
        // labelled "Jan, 2015" with the value 3.0 becomes "Jan, 2015=3".
        for (const TChartPoint &Point : Chart.Series.front().Points)
            Result << Point.Label + QLatin1Char('=') + QString::number(Point.Y);
        return Result;
    }
    // Graphs from earlier steps may still be open, so the tests compare this number before and
    // after a click and don't expect zero.
    static int Graphs() {
        int Count = 0;
        // A freed form can stay in the screen's list until it is really deleted. Such forms are
        // marked as releasing and aren't counted, and the QPointer is null for one already gone.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && !Form->Releasing() && dynamic_cast<TfrmGraphPreview *>(Form.data()))
                ++Count;
        return Count;
    }
    // Clicks the progress dialog's Abort as soon as it shows.
    struct TAbortClicker {
        // A timer with interval zero fires whenever events are processed, so the click happens
        // inside the very call that is counting, while its progress dialog is up. The object is
        // meant for a short block: left alive, it would abort later counts too.
        TAbortClicker() {
            QObject::connect(&Timer, &QTimer::timeout, [] {
                // The dialog isn't known to the test, so it is looked for among the top-level
                // windows. Both it and its button must be visible, or the click would go to a
                // dialog that isn't being shown.
                for (QWidget *Top : QApplication::topLevelWidgets())
                    if (auto *Dialog = qobject_cast<TKelStatusForm *>(Top);
                        Dialog && Dialog->isVisible() && Dialog->bbnAbort->isVisible())
                        QTest::mouseClick(Dialog->bbnAbort, Qt::LeftButton);
            });
            Timer.start(0);
        }
        QTimer Timer;
    };
    // The page where Text is printed, drawn at 100 dpi, a pixel a hundredth of an inch, and the
    // pixel Dx, Dy inches from the text's corner.
    static QColor PagePixel(const TRptDocument &Doc, const QString &Text, double Dx, double Dy) {
        // The text must match an item exactly, and the first match in page order is taken. Text
        // that is printed several times is measured at its first place.
        for (const TRptPage &Page : Doc.Pages)
            for (const TRptItem &Item : Page.Items)
                if (Item.Kind == TRptItemKind::Text && Item.Text == Text) {
                    const QImage Image = RenderReportPageToImage(Page, 100);
                    // Item positions are thousandths of an inch, so dividing by ten gives pixels
                    // at 100 dpi. With Left at 1500 and Dx at 5, the column is 150 + 500 = 650.
                    // The point has to lie on the page.
                    return QColor(Image.pixel(int(std::lround(Item.Left / 10.0 + Dx * 100)),
                                              int(std::lround(Item.Top / 10.0 + Dy * 100))));
                }
        // The failure is recorded here, so the test fails whatever the caller makes of the invalid
        // colour returned.
        ADD_FAILURE() << "not printed: " << Text.toStdString();
        return QColor();
    }
    // Whether a line of the page passes within a pixel of that point.
    static bool LineNear(const TRptDocument &Doc, const QString &Text, double Dx, double Dy) {
        // Tries a grid of nine points, since rounding to whole pixels can move a thin line by one.
        // Grey below 128 counts as a line: black does, while the header colour (210) and white
        // (255) don't. Each try draws the page again, so finding no line costs nine drawings.
        for (const double x : {-0.01, 0.0, 0.01})
            for (const double y : {-0.01, 0.0, 0.01})
                if (qGray(PagePixel(Doc, Text, Dx + x, Dy + y).rgb()) < 128)
                    return true;
        return false;
    }
    // The tests compare this for exact equality, so a change of the report header colour, however
    // slight, has to be made here as well.
    static QColor HeaderColour() { return QColor(0xD2, 0xD2, 0xD2); }

    // The dates are passed on as given and not put in order; one test hands in a reversed range on
    // purpose to see it refused.
    static void Range(TfraDateSelect *Frame, TDateTime Start, TDateTime End) {
        Tick(Frame->rdoCustomDateRange);
        Frame->fdpStartDate->SetSelectedDate(Start);
        Frame->fdpEndDate->SetSelectedDate(End);
    }

    // The message box handler that was installed before the test, held from SetUp to TearDown.
    TKelStatusMessageBox FBoxes;
};

// -- new patients -------------------------------------------------------------------------------

TEST_F(PatientStatisticsEndToEnd, NewPatientsByMonthCountOnlyRealPatientsInTheirMonths) {
    auto *Options = Open<TfrmNewPatientsOptions>();
    EXPECT_EQ(Options->Caption(), QStringLiteral("Number of New Patients"));
    // By month is the choice on opening, and the first graph below relies on it without ticking
    // anything.
    EXPECT_TRUE(Options->rdoMonth->isChecked());
    EXPECT_TRUE(Options->bbnGraph->isVisible());
    EXPECT_FALSE(Options->bbnPrint->isVisible());
    Range(Options->fraDateSelect, EncodeDate(2015, 1, 1), EncodeDate(2015, 2, 28));
    Tick(Options->fraDoctorSelect->rdoSpecificDoctor);
    Options->fraDoctorSelect->cbxDoctorID->setCurrentIndex(
        Options->fraDoctorSelect->cbxDoctorID->findData(1));
    // If provider 1 weren't in the list, findData would give -1 and nothing would be selected.
    // Stopping here keeps that from showing up as a puzzling count further down.
    ASSERT_EQ(Options->fraDoctorSelect->DoctorID(), 1);
    Click(Options->bbnGraph);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    // The guarantor created first opens no period; the other provider's patient is left out.
    EXPECT_EQ(Points(Chart), QStringList({"Jan, 2015=3", "Feb, 2015=1"}))
        << "the range's last day counts whole, whatever the time of day";
    // The size is asserted, not just expected, because both lines are indexed next.
    ASSERT_EQ(Chart.Props.Title.Text.size(), 2);
    EXPECT_EQ(Chart.Props.Title.Text[0],
              QStringLiteral("Number of New Patients by Month (01/01/2015 - 02/28/2015)"));
    EXPECT_TRUE(Chart.Props.Title.Text[1].startsWith(QStringLiteral("Specific Doctor: ")));
    EXPECT_FALSE(Chart.Props.Legend.Visible);
    EXPECT_EQ(Chart.Props.Legend.TextStyle, TLegendTextStyle::ltsPlain);
    EXPECT_TRUE(Chart.Props.Title.Bold);
    EXPECT_EQ(Chart.Props.LeftAxis.Title, QStringLiteral("Number of Patients"));
    EXPECT_EQ(Chart.Props.BottomAxis.LabelsAngle, 90);
    EXPECT_FALSE(Chart.Props.BottomAxis.MinorTicks);
    EXPECT_EQ(Chart.Series.front().Kind, TChartSeriesKind::Bar);

    // By year, all providers: the other provider's patient counts too.
    Tick(Options->rdoYear);
    Tick(Options->fraDoctorSelect->rdoAllDoctors);
    Click(Options->bbnGraph);
    // Five are patients 301 to 305; Greta stays out here too. Each click opens a new graph, so the
    // newest one is fetched again, as Chart above still refers to the first.
    EXPECT_EQ(Points(Last<TfrmGraphPreview>()->chtPreview->Chart()), QStringList({"2015=5"}));
    EXPECT_EQ(Last<TfrmGraphPreview>()->chtPreview->Chart().Props.Title.Text[1],
              QStringLiteral("All Doctors"));

    // By day: each day's legend is its date.
    Tick(Options->rdoDay);
    Click(Options->bbnGraph);
    // Nora was created at noon, yet her point is labelled with the plain date: the time of day
    // opens no period of its own. Days without new patients have no bar.
    EXPECT_EQ(Points(Last<TfrmGraphPreview>()->chtPreview->Chart()),
              QStringList({"01/05/2015=1", "01/20/2015=1", "01/31/2015=1", "02/03/2015=1",
                           "02/04/2015=1"}));
}

TEST_F(PatientStatisticsEndToEnd,
       NewPatientsItemisedReportListsEachPeriodsPatientsInTheOrderChosen) {
    // Collects each preview in the order asked for. Indexes 0, 1 and 2 below belong to the three
    // clicks: itemised by name, itemised by patient ID, and counts only.
    TReportCapture Capture;
    auto *Options = Open<TfrmNewPatientsOptions>();
    Options->pgeMain->setCurrentWidget(Options->tabReport);
    EXPECT_FALSE(Options->bbnGraph->isVisible());
    EXPECT_TRUE(Options->grpAdditional->isVisible());
    EXPECT_FALSE(Options->rdoPatientID->isEnabled()) << "order only while itemizing";
    Tick(Options->chkItemize);
    EXPECT_TRUE(Options->rdoPatientID->isEnabled());
    // The end is the 31st at midnight and Nora was created at noon that day, half a day later. She
    // is listed only because the last day counts whole.
    Range(Options->fraDateSelect, EncodeDate(2015, 1, 1), EncodeDate(2015, 1, 31));

    Click(Options->bbnPreview);
    // The preview may arrive after the click has returned, so its arrival is waited for before it
    // is indexed.
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }));
    QString Text = Capture.Previews[0].PlainText();
    EXPECT_TRUE(Text.contains(QStringLiteral("Number of New Patients by Month (01/01/2015 - "
                                             "01/31/2015)")));
    EXPECT_TRUE(Text.contains(QStringLiteral("All Providers")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Jan, 2015")));
    // indexOf gives -1 for missing text, which would pass as "before" anything, so the first name
    // must be known to be there. The chain of comparisons below then fails by itself if either of
    // the later names is missing.
    ASSERT_TRUE(Text.contains(QStringLiteral("Andersson, Åsa")));
    EXPECT_LT(Text.indexOf(QStringLiteral("Andersson, Åsa")),
              Text.indexOf(QStringLiteral("Noon, Nora")));
    EXPECT_LT(Text.indexOf(QStringLiteral("Noon, Nora")),
              Text.indexOf(QStringLiteral("Zeller, Zoë")));
    EXPECT_FALSE(Text.contains(QStringLiteral("Guarantor")));
    // Itemised, each period's line is boxed on all four sides above its patients; the column
    // heads stand on the report header colour.
    const TRptDocument &Itemised = Capture.Previews[0];
    const QString Period = QStringLiteral("Jan, 2015");
    // Offsets are inches from the period text's corner. The four probes describe a box from 0.02
    // above to 0.23 below that corner and from 0.1 left to 7.4 right of it. Five inches along is
    // well clear of the text, whose own dark pixels would pass for a line.
    EXPECT_TRUE(LineNear(Itemised, Period, 5, -0.02)) << "top";
    EXPECT_TRUE(LineNear(Itemised, Period, 5, 0.23)) << "bottom";
    EXPECT_TRUE(LineNear(Itemised, Period, -0.1, 0.1)) << "left";
    EXPECT_TRUE(LineNear(Itemised, Period, 7.4, 0.1)) << "right";
    // A patient's own line has no rule at this point, so the box belongs to the period alone.
    EXPECT_FALSE(LineNear(Itemised, QStringLiteral("Noon, Nora"), 5.5, 0.05));
    // One probe just left of the heading and one five inches to its right show that the colour
    // fills the whole band and not only the space behind the word.
    EXPECT_EQ(PagePixel(Itemised, QStringLiteral("Date"), -0.05, 0.1), HeaderColour());
    EXPECT_EQ(PagePixel(Itemised, QStringLiteral("Date"), 5, 0.1), HeaderColour());
    EXPECT_EQ(PagePixel(Itemised, Period, 5, 0.1), QColor(Qt::white));

    Tick(Options->rdoPatientID);
    Click(Options->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 2; }));
    Text = Capture.Previews[1].PlainText();
    // By name Andersson came first, so the reversed pair proves that the report was sorted anew
    // and not merely printed again.
    EXPECT_LT(Text.indexOf(QStringLiteral("Zeller, Zoë")),
              Text.indexOf(QStringLiteral("Andersson, Åsa")))
        << "301 before 302";

    // Counts alone print unboxed.
    Tick(Options->chkItemize);
    // The tick before this cleared the box that was set at the start of the test, so this preview
    // has itemizing off.
    Click(Options->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 3; }));
    const TRptDocument &Counts = Capture.Previews[2];
    EXPECT_FALSE(Counts.PlainText().contains(QStringLiteral("Noon, Nora")));
    EXPECT_FALSE(LineNear(Counts, QStringLiteral("Jan, 2015"), 5, -0.02));
    EXPECT_FALSE(LineNear(Counts, QStringLiteral("Jan, 2015"), -0.1, 0.1));
    EXPECT_EQ(PagePixel(Counts, QStringLiteral("Date"), -0.05, 0.1), HeaderColour());
}

TEST_F(PatientStatisticsEndToEnd, NewPatientsAbortedShowNothingAndAnEmptyRangeSaysSo) {
    TBoxNotes Boxes;
    auto *Options = Open<TfrmNewPatientsOptions>();
    const int Before = Graphs();
    {
        // The block ends the clicker before the next graph is asked for; otherwise the count for
        // 1990 would be aborted as well and its message would never come.
        TAbortClicker Clicker;
        Click(Options->bbnGraph);
    }
    EXPECT_EQ(Graphs(), Before);
    // Aborting is silent. The message about no new patients is kept for a count that ran to its
    // end and found none.
    EXPECT_TRUE(Boxes.Shown.isEmpty());

    Range(Options->fraDateSelect, EncodeDate(1990, 1, 1), EncodeDate(1990, 12, 31));
    Click(Options->bbnGraph);
    EXPECT_EQ(Graphs(), Before);
    // Each note joins its parts with bars, with the message text last. The list holding exactly
    // one also shows that the aborted count before it added nothing.
    EXPECT_EQ(Boxes.Shown, QStringList({"Information|Information|There are no new patients for "
                                        "the dates you have selected."}));

    // The start is a month after the end. CheckValidity is called directly, and the reason is read
    // from the balloon it leaves on the window.
    Range(Options->fraDateSelect, EncodeDate(2015, 2, 1), EncodeDate(2015, 1, 1));
    EXPECT_FALSE(Options->CheckValidity());
    ASSERT_GT(Options->bhmZOLT->Count(), 0);
    EXPECT_EQ(Options->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The start date cannot be greater that the end date.  Enter a start "
                             "date that is less than the end date."));
}

// -- age ----------------------------------------------------------------------------------------

class AgeBreakdown : public PatientStatisticsEndToEnd {
protected:
    // Runs the parent's set-up first, so the patients of 2015 are here too. They were inserted
    // without a birth date and therefore appear in no age range, not even Åsa, who has an
    // encounter.
    static void SetUpTestSuite() {
        PatientStatisticsEndToEnd::SetUpTestSuite();
        // Encounters for: a centenarian, a child on his eleventh birthday (the fifteenth of June
        // 2015), a fifteen-year-old, and a patient without a birth date.
        Exec("INSERT INTO Patients (PatientID, FirstName, LastName, BirthDate, "
             "ResponsiblePatientID) "
             "VALUES (310, 'Hundred', 'Years', " +
             Day(1915, 6, 1) +
             ", 310), "
             "(311, 'Eleven', 'Today', " +
             Day(2004, 6, 15) +
             ", 311), "
             "(312, 'Fifteen', 'Teen', " +
             Day(2000, 1, 1) +
             ", 312), "
             "(313, 'No', 'Birthday', NULL, 313)");
        // Patient 310 has two encounters and must still count once. Patient 313 has one but no
        // birth date, so he is found and then falls in no range.
        Exec("INSERT INTO ChEncntr (EncounterID, PatientID) VALUES (3100, 310), (3101, 310), "
             "(3110, 311), (3120, 312), (3130, 313)");
    }
    // Lists the filled ranges as "AgePeriod=Patients" in the table's order and skips those with
    // zero. It leaves the table at its end, so a caller that wants to read rows afterwards has to
    // call First again.
    static QStringList Counted(TMemDataSet *Rows) {
        QStringList Result;
        for (Rows->First(); !Rows->Eof(); Rows->Next())
            if (const int N = Rows->FieldByName(QStringLiteral("Patients"))->AsInteger())
                Result << Rows->FieldByName(QStringLiteral("AgePeriod"))->AsString() + '=' +
                              QString::number(N);
        return Result;
    }
    // Replaces whatever ranges are there and keeps the order given, which lets tests pass them
    // unsorted.
    static void SetRanges(TMemDataSet *Ranges, std::initializer_list<std::pair<int, int>> List) {
        Ranges->EmptyDataSet();
        for (const auto &[Start, End] : List) {
            Ranges->Append();
            Ranges->FieldByName(QStringLiteral("Start"))->SetAsInteger(Start);
            Ranges->FieldByName(QStringLiteral("End"))->SetAsInteger(End);
            Ranges->Post();
        }
    }
};

TEST_F(AgeBreakdown, CalendarYearsPutEachPatientInTheFirstRangeThatHoldsHim) {
    auto *Options = Open<TfrmPatientAgeBreakdownOptions>();
    EXPECT_EQ(Options->memRange->RecordCount(), 11) << "the default ranges";
    // Fixes the day that ages are counted on. Without it the expected ranges would shift as real
    // time passes.
    Options->Today = EncodeDate(2015, 6, 15);
    Click(Options->bbnGraph);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    EXPECT_EQ(Chart.Props.Title.Text, QStringList({"Patient Age Breakdown"}));
    EXPECT_TRUE(Chart.Props.Title.Bold);
    EXPECT_EQ(Chart.Props.Legend.LegendStyle, TLegendStyle::lsValues);
    EXPECT_EQ(Chart.Props.Legend.TextStyle, TLegendTextStyle::ltsRightPercent);
    ASSERT_EQ(Chart.Series.size(), 1u);
    EXPECT_EQ(Chart.Series.front().Kind, TChartSeriesKind::Pie);
    EXPECT_EQ(Chart.Series.front().ExplodeBiggest, 20);
    // The chart keeps a point for each range, even one without patients. The zeros are taken out
    // here so that the comparison names only the ranges that matter.
    QStringList Shown = Points(Chart);
    Shown.erase(std::remove_if(Shown.begin(), Shown.end(),
                               [](const QString &P) { return P.endsWith(QLatin1String("=0")); }),
                Shown.end());
    // 100 is in 91 - 100 only; the demo's Linda Chen is 27 and Dana Okafor 22; eleven on his
    // birthday.
    EXPECT_EQ(Shown, QStringList({"11 - 20=2", "21 - 30=2", "91 - 100=1"}));

    // The day before his birthday he is still ten.
    Options->Today = EncodeDate(2015, 6, 14);
    // Born on 15 June 2004, patient 311 moves from "11 - 20" to "0 - 10" when the day goes back by
    // one. The fifteen-year-old is then alone in the older range.
    Click(Options->bbnGraph);
    Shown = Points(Last<TfrmGraphPreview>()->chtPreview->Chart());
    EXPECT_TRUE(Shown.contains(QStringLiteral("0 - 10=1")));
    EXPECT_TRUE(Shown.contains(QStringLiteral("11 - 20=1")));
}

TEST_F(AgeBreakdown, GapsLeaveAgesOutOfThePercentagesAndTheReportTotalsThem) {
    TReportCapture Capture;
    auto *Options = Open<TfrmPatientAgeBreakdownOptions>();
    Options->Today = EncodeDate(2015, 6, 15);
    // The ranges are given with the later one first, so that the check for Start order below means
    // something. The ages 11 to 19 and those above 30 are left uncovered.
    SetRanges(Options->memRange, {{20, 30}, {0, 10}});
    auto *Data = new TdatPatientAgeBreakdownData(Options);
    // Counts straight into the data module's table, without the window's button, so that the rows
    // can be read before anything is printed.
    ASSERT_TRUE(TdatPatientAgeBreakdownData::Count(*Options->memRange, *Data->cdsGraphing,
                                                   Options->Today, nullptr));
    // Only Linda Chen (27) and Dana Okafor (22) are in a range: the two teenagers and the
    // centenarian are not.
    EXPECT_EQ(Counted(Data->cdsGraphing), QStringList({"20 - 30=2"}));
    // Counted ran to the end of the table, so reading starts over. The first row is the empty
    // range "0 - 10", which is kept with no patients.
    Data->cdsGraphing->First();
    EXPECT_EQ(Data->cdsGraphing->FieldByName(QStringLiteral("AgePeriod"))->AsString(),
              QStringLiteral("0 - 10"))
        << "in Start order";
    // The share is taken of those in a range: 2 of 2 is 100. If the three people outside the
    // ranges were part of the total, it would be 2 of 5, or 40.
    Data->cdsGraphing->Next();
    EXPECT_EQ(Data->cdsGraphing->FieldByName(QStringLiteral("Percent"))->AsCurrency(),
              Currency(100));

    Click(Options->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }));
    const QString Text = Capture.Previews[0].PlainText();
    EXPECT_TRUE(Text.contains(QStringLiteral("Grand Totals")));
    EXPECT_TRUE(Text.contains(QStringLiteral("20 - 30")));
    EXPECT_TRUE(Text.contains(QStringLiteral("100.00%")));
    EXPECT_EQ(PagePixel(Capture.Previews[0], QStringLiteral("Age"), -0.05, 0.1), HeaderColour());
    EXPECT_EQ(PagePixel(Capture.Previews[0], QStringLiteral("20 - 30"), 1, 0.1), QColor(Qt::white));
}

TEST_F(AgeBreakdown, SomeoneBornAfterTheReportsDayIsInNoRange) {
    auto *Options = Open<TfrmPatientAgeBreakdownOptions>();
    // One range wide enough for anyone alive, so that only an age below zero can leave somebody
    // out.
    SetRanges(Options->memRange, {{0, 200}});
    auto *Data = new TdatPatientAgeBreakdownData(Options);
    // The child of 2004 is not born yet; the fifteen-year-old of 2000 is three.
    ASSERT_TRUE(TdatPatientAgeBreakdownData::Count(*Options->memRange, *Data->cdsGraphing,
                                                   EncodeDate(2003, 1, 1), nullptr));
    // The four are the centenarian, who is 87 on that day, the boy of three and the demo's two
    // patients. The child born in June 2004 has no age yet.
    EXPECT_EQ(Counted(Data->cdsGraphing), QStringList({"0 - 200=4"}));
}

TEST_F(AgeBreakdown, NobodyInTheRangesSaysSoAndShowsNothing) {
    TBoxNotes Boxes;
    auto *Options = Open<TfrmPatientAgeBreakdownOptions>();
    // The encounters are still there, but nobody is 200, so the message depends on the ranges
    // being empty and not on a lack of patients.
    SetRanges(Options->memRange, {{200, 300}});
    const int Before = Graphs();
    Click(Options->bbnGraph);
    EXPECT_EQ(Graphs(), Before);
    EXPECT_EQ(Boxes.Shown, QStringList({"Information|Information|There are no patients to print "
                                        "an age breakdown for."}));
}

TEST_F(AgeBreakdown, DeletedRangesComeBackAsTheDefaultsAndAPracticeWithoutEncountersUsesBalances) {
    {
        auto *Options = Open<TfrmPatientAgeBreakdownOptions>();
        // Stored in the wrong order on purpose: the window that is opened next shows 1 before 5.
        SetRanges(Options->memRange, {{5, 9}, {1, 4}});
        // Closing the window is what stores the ranges, so it has to happen before the next one
        // opens.
        Options->Free();
    }
    auto *Again = Open<TfrmPatientAgeBreakdownOptions>();
    EXPECT_EQ(FieldValues(Again->memRange, QStringLiteral("Start")), QStringList({"1", "5"}));
    // The toolbar's own button is clicked, as a person would, in place of triggering the action in
    // code.
    QTest::mouseClick(Again->tbrRanges->widgetForAction(Again->itmAdd), Qt::LeftButton);
    EXPECT_EQ(Again->memRange->RecordCount(), 3) << "an empty row to fill";
    QWidget *Remove = Again->tbrRanges->widgetForAction(Again->itmRemove);
    // widgetForAction gives null for an action that isn't on the toolbar, and mouseClick needs a
    // real widget.
    ASSERT_NE(Remove, nullptr);
    // Three clicks for three rows: the two stored ranges and the empty one just added.
    for (int I = 0; I < 3; ++I)
        QTest::mouseClick(Remove, Qt::LeftButton);
    EXPECT_TRUE(Again->memRange->IsEmpty());
    Again->Free();
    // An empty list that was stored reads as no choice at all, so the window starts with its
    // eleven defaults again.
    EXPECT_EQ(Open<TfrmPatientAgeBreakdownOptions>()->memRange->RecordCount(), 11);

    // Without encounters, a practice of its own (the demo's signed ones stay whoever asks):
    // the patients with a patient balance and a last visit.
    LocalServerFixture Bare;
    // A second server with its own database and its own login; the suite's server keeps running
    // beside it.
    LocalServerLogin::TSession BareAdmin(Bare);
    ASSERT_TRUE(BareAdmin.LoggedIn);
    {
        // The block closes the database file before the client asks the second server for its
        // patients.
        LocalServerLogin::TDatabaseFile File(Bare.DatabaseFile());
        File.Exec("INSERT INTO Patients (PatientID, FirstName, LastName, BirthDate, "
                  "ResponsiblePatientID) VALUES (320, 'Balance', 'Only', " +
                  Day(1990, 1, 1) + ", 320)");
        // The patient has no encounter anywhere. A balance of type 'P' with a last visit date is
        // all there is to find him by.
        File.Exec("INSERT INTO Balance (PatientID, BalanceType, LastVisitDate) VALUES (320, 'P', " +
                  Day(2015, 1, 1) + ")");
    }
    FGlobals->UseSession(BareAdmin.Message, BareAdmin.Channel);
    TComponent Owner;
    TMemDataSet Ranges;
    // Built by hand because no options window is open here. It needs just the two columns
    // SetRanges fills, and they must be defined before CreateDataSet, which makes the table ready
    // for rows.
    Ranges.FieldDefs().Add(QStringLiteral("Start"), TFieldType::ftInteger);
    Ranges.FieldDefs().Add(QStringLiteral("End"), TFieldType::ftInteger);
    Ranges.CreateDataSet();
    // Both ends of a range belong to it, so 25 to 25 holds exactly one year of age. Born on 1
    // January 1990, the patient is 25 on 1 June 2015.
    SetRanges(&Ranges, {{25, 25}});
    TMemDataSet *Result = NewAgeBreakdownTable(&Owner, QStringLiteral("Result"));
    const bool Found =
        TdatPatientAgeBreakdownData::Count(Ranges, *Result, EncodeDate(2015, 6, 1), nullptr);
    // The session goes back before the result is asserted. A failed ASSERT leaves the test at
    // once, and the globals would then still point at a server that ends with this test.
    FGlobals->UseSession(Admin->Message, Admin->Channel);
    ASSERT_TRUE(Found);
    EXPECT_EQ(Counted(Result), QStringList({"25 - 25=1"}));
}

// -- zip code and marital status ----------------------------------------------------------------

TEST_F(PatientStatisticsEndToEnd, ZipcodesCountRecentVisitorsAndLeaveNoSearchRows) {
    TReportCapture Capture;
    // A last visit in 2030 against the minimum of 2029 set below brings patients 1 and 7 into the
    // count without depending on the day the test runs.
    Exec("UPDATE Balance SET LastVisitDate = " + Day(2030, 1, 1) +
         " WHERE BalanceType = 'P' AND PatientID IN (1, 7)");
    auto *Options = Open<TfrmPatientZipcodeBreakdownOptions>();
    Options->fdpMinVisitDate->SetSelectedDate(EncodeDate(2029, 1, 1));
    Click(Options->bbnGraph);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    EXPECT_EQ(Chart.Props.Title.Text, QStringList({"Patients by Zipcode"}));
    EXPECT_TRUE(Chart.Props.Title.Bold);
    EXPECT_EQ(Chart.Props.Legend.TextStyle, TLegendTextStyle::ltsRightPercent);
    EXPECT_TRUE(Chart.Props.Legend.Frame);
    EXPECT_EQ(Chart.Props.Legend.Alignment, TLegendAlignment::laRight);
    EXPECT_FALSE(Chart.Props.LeftAxis.MinorTicks);
    EXPECT_FALSE(Chart.Props.BottomAxis.Labels);
    EXPECT_EQ(Chart.Series.front().Marks.Style, TSeriesMarksStyle::smsLabelValue);
    EXPECT_TRUE(Chart.Series.front().Marks.MultiLine);
    // The two visitors live in different zip codes, so each has a slice. On a failure the points
    // themselves are printed.
    EXPECT_EQ(Points(Chart).size(), 2) << Points(Chart).join(u';').toStdString();
    // TmpSrch holds rows only while a count needs them. It is checked after each way a count can
    // end: a finished graph, a printed report and an abort.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM TmpSrch"), QStringList({"0"}));

    Click(Options->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }));
    EXPECT_TRUE(Capture.Previews[0].PlainText().contains(QStringLiteral("62629")));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM TmpSrch"), QStringList({"0"}));

    const int Before = Graphs();
    {
        // An abort leaves the count halfway, when its search rows may already be written, so
        // clearing them can't be left to the normal end alone.
        TAbortClicker Clicker;
        Click(Options->bbnGraph);
    }
    EXPECT_EQ(Graphs(), Before);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM TmpSrch"), QStringList({"0"}));
}

// Needs no server or window: the table is filled by hand and handed to FillChart.
TEST(PatientZipcodeChart, ManySmallSlicesBecomeOneAndAFewStayApart) {
    for (const int Zips : {20, 21}) {
        TdatPatientZipcodeBreakdownData Data;
        TMemDataSet &Rows = *Data.cdsReport;
        // One zip code holds most patients; the others one each, under 2 percent.
        for (int Z = 0; Z < Zips; ++Z) {
            Rows.Append();
            Rows.FieldByName(QStringLiteral("Zipcode"))->SetAsString(QString::number(62700 + Z));
            // With 21 zip codes there are 120 patients, and each small one has 1 of 120, about 0.8
            // percent. With 20 it is 1 of 119, just as small, and they still stay apart. So it is
            // the number of zip codes that decides whether small slices are joined.
            Rows.FieldByName(QStringLiteral("Count"))->SetAsInteger(Z == 0 ? 100 : 1);
            Rows.FieldByName(QStringLiteral("Full"))->SetAsString(QString::number(62700 + Z));
            Rows.Post();
        }
        TCustomChart Chart;
        TdatPatientZipcodeBreakdownData::FillChart(Chart, Rows);
        const QList<TChartPoint> &Slices = Chart.Series.front().Points;
        if (Zips == 20) {
            EXPECT_EQ(Slices.size(), 20) << "twenty zip codes stay apart";
            continue;
        }
        // The big zip code keeps its own slice, and the twenty others add up to a single one with
        // the value 20.
        ASSERT_EQ(Slices.size(), 2);
        EXPECT_EQ(Slices[0].Label, QStringLiteral("62700"));
        EXPECT_EQ(Slices[1].Label, QStringLiteral("Other"));
        EXPECT_EQ(Slices[1].Y, 20);
    }
}

TEST_F(PatientStatisticsEndToEnd, MaritalStatusCountsEveryoneAndABlankIsUnknown) {
    auto *Options = Open<TfrmPatientMaritalStatusGraph>();
    EXPECT_FALSE(Options->bbnPrint->isVisible());
    Click(Options->bbnGraph);
    auto *Graph = Last<TfrmGraphPreview>();
    ASSERT_NE(Graph, nullptr);
    const TCustomChart &Chart = Graph->chtPreview->Chart();
    EXPECT_EQ(Chart.Props.Title.Text, QStringList({"Patient Marital Status"}));
    EXPECT_TRUE(Chart.Props.Title.Bold);
    EXPECT_EQ(Chart.Props.Legend.TextStyle, TLegendTextStyle::ltsLeftPercent);
    EXPECT_EQ(Chart.Series.front().ExplodeBiggest, 20);
    double Total = 0;
    QStringList Labels;
    // Adds up the slices and collects their labels, to compare the sum with the table and look for
    // doubles.
    for (const TChartPoint &Point : Chart.Series.front().Points) {
        Total += Point.Y;
        Labels << Point.Label;
    }
    // Compared with a plain count of the table, so everybody is in some slice, including Greta,
    // who was no new patient for lack of a visit.
    EXPECT_EQ(Total, Rows("SELECT COUNT(*) FROM Patients").value(0).toDouble());
    // Greta's status is NULL and Zoë's is an empty string. Both belong to the same slice, so the
    // label must appear once and not twice.
    EXPECT_EQ(Labels.count(QStringLiteral("Unknown")), 1) << Labels.join(u',').toStdString();
    EXPECT_TRUE(Labels.contains(QStringLiteral("Widowed")));
}

// -- patient list and patients by insurance -----------------------------------------------------

TEST_F(PatientStatisticsEndToEnd, ThePatientListRefusesAnEmptySelectionAndPrintsTheChosen) {
    TReportCapture Capture;
    // Starts without stored settings for this window, so that the ones written next are the ones
    // it reads.
    Exec("DELETE FROM ConfigStore WHERE ConfigName = 'TfrmPatientListOptions'");
    {
        TKelvaConfig Stored(QStringLiteral("TfrmPatientListOptions"));
        Stored.AddConfigItem(QStringLiteral("SortBy"), std::int32_t(7));
        Stored.ReadConfigFromStorage();
        // SortBy is the only item added, so it is item 0. It is set after reading, because reading
        // may replace the value it was added with.
        Stored.Items(0)->SetAsInteger(7);
        Stored.WriteConfigToStorage();
    }
    auto *Options = Open<TfrmPatientListOptions>();
    EXPECT_TRUE(Options->rdoPersonsName->isChecked()) << "7 reads as the person's name";
    EXPECT_FALSE(Options->CheckValidity());
    EXPECT_EQ(Options->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("There are no patients / non-patients selected.  You must select at "
                             "least one patient / non-patient to print this report."));
    // The patients are chosen in the order 5, 2, while the report is expected by name, Alvarez
    // before Brennan.
    Options->fraPatientMultiSelect->AddOrUpdatePatient(5);
    Options->fraPatientMultiSelect->AddOrUpdatePatient(2);
    Click(Options->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }));
    const QString Text = Capture.Previews[0].PlainText();
    EXPECT_TRUE(Text.contains(QStringLiteral("Patient / Non-Patient List")));
    EXPECT_LT(Text.indexOf(QStringLiteral("Alvarez")), Text.indexOf(QStringLiteral("Brennan")));
    Tick(Options->rdoChartNumber);
    Tick(Options->rdoComplete);
    // Closing stores the two choices just ticked; the block below reads them back without a
    // window.
    Options->Free();
    {
        // Both items are added with the default 0, so the 2 and the 1 expected below can only come
        // from what the window stored.
        TKelvaConfig Stored(QStringLiteral("TfrmPatientListOptions"));
        TZOLTDataListItem *SortBy = Stored.AddConfigItem(QStringLiteral("SortBy"), std::int32_t(0));
        TZOLTDataListItem *Type =
            Stored.AddConfigItem(QStringLiteral("ReportType"), std::int32_t(0));
        Stored.ReadConfigFromStorage();
        EXPECT_EQ(SortBy->AsInteger(), 2) << "kept when the window goes";
        EXPECT_EQ(Type->AsInteger(), 1);
    }
    // The cast relies on the login of the test globals keeping its log in a TOptionsTestLogging.
    // The entry sought has the user's name filled in for %1 and ends with the report's name.
    const QStringList Entries = static_cast<TOptionsTestLogging *>(FGlobals->Login->Log())->Entries;
    EXPECT_TRUE(Entries.contains(
        QStringLiteral("4|%1|0|Patient / Non-Patient List").arg(FGlobals->Login->UserName)));
}

class PatientsByInsurance : public PatientStatisticsEndToEnd {
protected:
    // Writes each row as "insurance:count:share", for example "-1:4:all", where "all" stands for
    // exactly 100 percent and "part" for anything else. The rows are sorted as text, so the order
    // of the report's table plays no part.
    static QStringList Listed(TfrmPatientsByInsurance *Report) {
        QStringList Result;
        TMemDataSet *Rows = Report->cdsReport;
        for (Rows->First(); !Rows->Eof(); Rows->Next())
            Result << QStringLiteral("%1:%2:%3")
                          .arg(Rows->FieldByName(QStringLiteral("InsuranceID"))->AsInteger())
                          .arg(Rows->FieldByName(QStringLiteral("Count"))->AsInteger())
                          .arg(Rows->FieldByName(QStringLiteral("Percent"))->AsCurrency() ==
                                       Currency(100)
                                   ? QStringLiteral("all")
                                   : QStringLiteral("part"));
        Result.sort();
        return Result;
    }
    // Runs the count alone, without the options window or a preview, and leaves the other criteria
    // at their defaults. The report has no owner, so the returned pointer is what frees it; its
    // tables must not be used after that.
    static std::unique_ptr<TfrmPatientsByInsurance> Count(TUninsuredChoice Choice) {
        auto Report = std::make_unique<TfrmPatientsByInsurance>(nullptr);
        TPatientsByInsuranceCriteria Criteria;
        Criteria.Uninsured = Choice;
        Criteria.Today = Date();
        Report->Count(Criteria, nullptr);
        return Report;
    }
};

TEST_F(PatientsByInsurance, ThePassesFollowTheUninsuredChoice) {
    // Leaving out the uninsured and asking only for them use different passes, and including them
    // runs both sets in order.
    EXPECT_EQ(TfrmPatientsByInsurance::Passes(TUninsuredChoice::Exclude), QList<int>({1}));
    EXPECT_EQ(TfrmPatientsByInsurance::Passes(TUninsuredChoice::Only), QList<int>({2, 3}));
    EXPECT_EQ(TfrmPatientsByInsurance::Passes(TUninsuredChoice::Include), QList<int>({1, 2, 3}));

    // The report lives until the end of this statement, which is long enough for Listed to copy
    // its rows into strings.
    const QStringList Insured = Listed(Count(TUninsuredChoice::Exclude).get());
    for (const QString &Row : Insured)
        EXPECT_FALSE(Row.startsWith(QLatin1String("-1:"))) << Row.toStdString();
    const QStringList Uninsured = Listed(Count(TUninsuredChoice::Only).get());
    // The uninsured stand under insurance -1. Two passes look for them, yet they must end in a
    // single row, which then holds the whole 100 percent.
    ASSERT_EQ(Uninsured.size(), 1);
    EXPECT_TRUE(Uninsured[0].startsWith(QLatin1String("-1:")));
    EXPECT_TRUE(Uninsured[0].endsWith(QLatin1String(":all"))) << Uninsured[0].toStdString();
}

TEST_F(PatientsByInsurance, ARepeatedPairIsListedOnceAndTheSharesAddUpToAHundred) {
    // Bruno (303) holds two links to one company and one to another in his current period;
    // deceased and inactive people are never counted.
    Exec("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID) VALUES "
         "(3031, 303, 1), (3032, 303, 1), (3033, 303, 2)");
    Exec("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, StartDate) VALUES (3030, "
         "303, " +
         Day(2015, 1, 1) + ")");
    // The links 3031 and 3032 lead to the same insurance 1 through two separate PatIns rows, and
    // 3033 leads to insurance 2. Of three links, two pairs of patient and insurance remain.
    Exec("INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
         "PatientInsuranceID, OrderID) VALUES (3031, 3030, 3031, 1), (3032, 3030, 3032, 2), "
         "(3033, 3030, 3033, 3)");
    Exec("UPDATE Patients SET Deceased = 'T' WHERE PatientID = 301");
    Exec("UPDATE Patients SET PatientInactive = 'T' WHERE PatientID = 302");
    const auto Report = Count(TUninsuredChoice::Include);
    Currency Sum;
    int Pairs = 0;
    for (Report->cdsReport->First(); !Report->cdsReport->Eof(); Report->cdsReport->Next()) {
        Sum += Report->cdsReport->FieldByName(QStringLiteral("Percent"))->AsCurrency();
        Pairs += Report->cdsReport->FieldByName(QStringLiteral("Count"))->AsInteger();
    }
    // Each counted pair has its own patient row, so the counts of all insurances add up to the
    // number of rows. A patient with two insurances is counted in both.
    EXPECT_EQ(Report->cdsPatients->RecordCount(), Pairs);
    // Each share is rounded to the ten-thousandth.
    EXPECT_LE(std::abs(double(Sum.Raw() - Currency(100).Raw())), 10.0);
    QStringList Bruno;
    for (Report->cdsPatients->First(); !Report->cdsPatients->Eof(); Report->cdsPatients->Next())
        if (Report->cdsPatients->FieldByName(QStringLiteral("PatientID"))->AsInteger() == 303)
            Bruno << Report->cdsPatients->FieldByName(QStringLiteral("InsuranceID"))->AsString();
    Bruno.sort();
    EXPECT_EQ(Bruno, QStringList({"1", "2"}));
    for (const QString &ID : FieldValues(Report->cdsPatients, QStringLiteral("PatientID")))
        EXPECT_TRUE(ID != QStringLiteral("301") && ID != QStringLiteral("302"))
            << "deceased or inactive";
    // The database is shared by the suite, so both people are made countable again for the tests
    // that follow.
    Exec("UPDATE Patients SET Deceased = 'F' WHERE PatientID = 301");
    Exec("UPDATE Patients SET PatientInactive = 'F' WHERE PatientID = 302");
}

TEST_F(PatientsByInsurance, NobodyQualifyingSaysSoAndLeavesNoReport) {
    TBoxNotes Boxes;
    auto *Options = Open<TfrmPatientsByInsuranceOptions>();
    // Only the uninsured of a provider whose patients are all insured: nobody.
    Exec("INSERT INTO Doctors (DoctorID, FirstName, LastName) VALUES (390, 'Nobody', 'Treats')");
    // The window was opened before the provider was added, so the list is loaded again; otherwise
    // findData wouldn't find 390.
    Options->fraDoctorSelect->Prepare(true);
    Tick(Options->fraDoctorSelect->rdoSpecificDoctor);
    Options->fraDoctorSelect->cbxDoctorID->setCurrentIndex(
        Options->fraDoctorSelect->cbxDoctorID->findData(390));
    ASSERT_EQ(Options->fraDoctorSelect->DoctorID(), 390);
    Tick(Options->rdoOnlyUninsured);
    Click(Options->bbnPreview);
    EXPECT_EQ(Boxes.Shown, QStringList({"Problem|Problem|There are no patients / non-patients that "
                                        "matched the criteria specified."}));
    // The report's form is created to do the counting, so it has to be gone, or at least
    // releasing, once nothing was found.
    int Reports = 0;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (Form && !Form->Releasing() && dynamic_cast<TfrmPatientsByInsurance *>(Form.data()))
            ++Reports;
    EXPECT_EQ(Reports, 0);
}

TEST_F(PatientsByInsurance, OnlyUninsuredIgnoresTheHiddenFrameButPrintsItsChoice) {
    TReportCapture Capture;
    auto *Options = Open<TfrmPatientsByInsuranceOptions>();
    // An insurance is chosen while its frame is still visible. Asking for only the uninsured then
    // hides the frame but leaves the choice in it.
    Tick(Options->fraInsuranceSelect->rdoSpecificInsurance);
    Options->fraInsuranceSelect->cbxInsurance->setCurrentIndex(0);
    Tick(Options->rdoOnlyUninsured);
    EXPECT_FALSE(Options->fraInsuranceSelect->isVisible());
    const TPatientsByInsuranceCriteria Criteria = Options->Criteria();
    // 0 means no particular insurance: the hidden choice must not narrow the count, since nobody
    // uninsured would match it.
    EXPECT_EQ(Criteria.InsuranceID, 0);
    EXPECT_EQ(Criteria.Uninsured, TUninsuredChoice::Only);
    Click(Options->bbnPreview);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }));
    const QString Text = Capture.Previews[0].PlainText();
    // The heading is taken from the frame and not from the criteria, so the chosen insurance is
    // printed although it had no effect on the count.
    EXPECT_TRUE(Text.contains(QStringLiteral("Specific Insurance: ") +
                              Options->fraInsuranceSelect->cbxInsurance->currentText()));
    EXPECT_TRUE(Text.contains(QStringLiteral("Uninsured")));
    EXPECT_TRUE(Text.contains(QStringLiteral("Total Count")));
    EXPECT_TRUE(Text.contains(QStringLiteral("100.00%"))) << "a share with its sign appended";
    // Each insurance's line and the total stand on the report header colour, the patients not.
    const TRptDocument &Doc = Capture.Previews[0];
    // Each probe lies to the right of its text, on the band itself, so that no letter is hit.
    EXPECT_EQ(PagePixel(Doc, QStringLiteral("Uninsured"), 3.7, 0.1), HeaderColour());
    EXPECT_EQ(PagePixel(Doc, QStringLiteral("Total Count"), 3, 0.1), HeaderColour());
    EXPECT_EQ(PagePixel(Doc, QStringLiteral("Patient Name"), 5.8, 0.1), QColor(Qt::white));
    // The frame comes back as soon as insured patients are part of the report again.
    Tick(Options->rdoIncludeUninsured);
    EXPECT_TRUE(Options->fraInsuranceSelect->isVisible());
}

} // namespace
