/*
 * Drives the date-range, colour, script and image frames as live widgets, then the toolbar
 * rectangle helper and the object editor brokers. The frame tests share a fixture that installs
 * the client globals and a timer pool before a frame is made and withdraws them after the test
 * body has freed it. The date tests derive from that fixture and run the generated condition with
 * its parameters against an in-memory SQLite table, so text and bound values are checked together.
 * Small subclasses replace the script engine, the file dialog and the editor callback, and log or
 * count what the frames ask of them.
 */
#include "ZOLTClientTestGlobals.h"

#include "ubarprocedures.h"
#include "uFrameColorPicker.h"
#include "uFrameDateSelect.h"
#include "uImageFrame.h"
#include "uZOLTObjectEditorInclude.h"
#include "uZOLTScriptEditorFrame.h"
#include "uZOLTTimerPool.h"

#include "KelDatePicker.h"

#include "UiTestSupport.h"

#include "UI/SynEdit.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"

#include "RTL/Strings.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Frames join the globals' message bus and use their timer pool.
class ZOLTSmallFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Changing the environment alone is not enough: the C library picks up the new zone
        // through tzset(). Zone and locale are fixed here so that date results do not depend on
        // the machine.
        qputenv("TZ", "America/New_York");
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Globals.reset(CreateZOLTGlobals<TNotingGlobals>(nullptr, nullptr));
        // The pool has to exist before a script frame starts a token refresh, because the refresh
        // timer is counted in it.
        Globals->TimerPool = std::make_unique<TZOLTTimerPool>();
        // SetZOLTGlobals gets a raw pointer; the fixture's unique_ptr stays the owner.
        SetZOLTGlobals(Globals.get());
    }
    // Clears the raw pointer while the object still exists; the Globals member is destroyed later,
    // with the fixture. Frames local to a test body are already gone by then.
    void TearDown() override { SetZOLTGlobals(nullptr); }
    // The frame gets no parent, so the returned unique_ptr is what deletes it.
    template <class T> std::unique_ptr<T> Make() {
        return std::unique_ptr<T>(TZOLTFrame::Create<T>(nullptr));
    }
    std::unique_ptr<TNotingGlobals> Globals;
};

// -- date range ------------------------------------------------------------------------------

TEST_F(ZOLTSmallFramesTest, TheDateRangeDescribesItselfAndShowsItsPanelOnlyWhenChosen) {
    auto Frame = Make<TfraDateSelect>();
    // isVisible() is false for a child of a hidden parent, so the panel check after the click can
    // only succeed on a shown frame.
    Frame->show();
    EXPECT_TRUE(Frame->rdoIncludeAllDates->isChecked());
    EXPECT_FALSE(Frame->pnlDateRange->isVisible());
    EXPECT_EQ(Frame->GenerateDesc(), QStringLiteral("All Dates"));
    // An empty condition and no parameters belong together: the caller adds no WHERE clause and
    // has nothing to bind.
    EXPECT_EQ(Frame->GenerateSQL(QStringLiteral("DOS")), QString());
    TParams Params;
    Frame->AssignSQLParams(Params);
    EXPECT_EQ(Params.Count(), 0);

    Frame->rdoCustomDateRange->click();
    EXPECT_TRUE(Frame->pnlDateRange->isVisible());
    Frame->fdpStartDate->SetSelectedDate(EncodeDate(2015, 3, 1));
    Frame->fdpEndDate->SetSelectedDate(EncodeDate(2015, 3, 31));
    EXPECT_EQ(Frame->GenerateDesc(),
              QStringLiteral("Specific Date Range: 03/01/2015 - 03/31/2015"));
    // The range is half open. The end parameter therefore has to hold the day after the chosen
    // one: for 03/31 it is 04/01, which lets in every time on the 31st.
    EXPECT_EQ(Frame->GenerateSQL(QStringLiteral("DOS")),
              QStringLiteral("(DOS >= :DateSelectStart AND DOS < :DateSelectEnd)"));
    Frame->rdoIncludeAllDates->click();
    EXPECT_FALSE(Frame->pnlDateRange->isVisible());
}

// Visits at the edges of March 2015, stored as the local server keeps dates: day numbers.
class DateRangeConditionTest : public ZOLTSmallFramesTest {
protected:
    void SetUp() override {
        ZOLTSmallFramesTest::SetUp();
        // Qt keeps connections in a process-wide registry by name, so a fresh UUID keeps one test
        // from replacing the connection of another.
        Connection = QUuid::createUuid().toString();
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        Db.setDatabaseName(QStringLiteral(":memory:"));
        // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(Db.open());
        QSqlQuery Q(Db);
        ASSERT_TRUE(Q.exec(QStringLiteral("CREATE TABLE Visits (VisitDate REAL)")));
        for (TDateTime When :
             {EncodeDateTime(2015, 2, 28, 23, 59, 0, 0), EncodeDateTime(2015, 3, 1, 0, 0, 0, 0),
              EncodeDateTime(2015, 3, 15, 12, 0, 0, 0), EncodeDateTime(2015, 3, 31, 0, 0, 0, 0),
              EncodeDateTime(2015, 3, 31, 23, 59, 59, 0), EncodeDateTime(2015, 4, 1, 0, 0, 0, 0)}) {
            Q.prepare(QStringLiteral("INSERT INTO Visits VALUES (?)"));
            // The whole part of the number is the day and the fraction the time, so noon on March
            // 15 ends in .5 and a date without a time is a whole number.
            Q.addBindValue(double(When));
            ASSERT_TRUE(Q.exec());
        }
    }
    void TearDown() override {
        // The handle is a temporary that ends with this statement. removeDatabase() warns about a
        // connection that is still in use if a QSqlDatabase copy outlives it.
        QSqlDatabase::database(Connection).close();
        QSqlDatabase::removeDatabase(Connection);
        ZOLTSmallFramesTest::TearDown();
    }
    // The visits the frame's condition selects, its parameters bound as a query binds them.
    int CountVisits(const TfraDateSelect &Frame) {
        // Builds the statement the way a caller of the frame would: the WHERE clause is added only
        // if there is a condition, then the named parameters are turned into positional ones and
        // bound.
        QString Sql = QStringLiteral("SELECT COUNT(*) FROM Visits");
        if (const QString Where = Frame.GenerateSQL(QStringLiteral("VisitDate")); !Where.isEmpty())
            Sql += QStringLiteral(" WHERE ") + Where;
        TParams Params;
        QStringList Names;
        // The returned text is prepared for positional binding, and Names tells which parameter
        // belongs to each placeholder. The binding loop depends on that order.
        Sql = Params.ParseSQL(Sql, true, &Names);
        Frame.AssignSQLParams(Params);
        QSqlQuery Q(QSqlDatabase::database(Connection));
        Q.prepare(Sql);
        // Bound as doubles, the same form the rows were stored in, so that SQLite compares numbers
        // with numbers.
        for (const QString &Name : Names)
            Q.addBindValue(double(Params.ParamByName(Name)->AsDateTime()));
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // int, so a failed query is reported here and the function goes on.
        EXPECT_TRUE(Q.exec()) << Q.lastError().text().toStdString();
        // -1 matches no expected count, so a query without a row cannot pass for an empty range.
        return Q.next() ? Q.value(0).toInt() : -1;
    }
    QString Connection;
};

TEST_F(DateRangeConditionTest, BothDaysAreIncludedWithAllTheirTimes) {
    auto Frame = Make<TfraDateSelect>();
    EXPECT_EQ(CountVisits(*Frame), 6) << "all dates";
    Frame->rdoCustomDateRange->setChecked(true);
    // Each row holds the first day, the last day and the number of the six visits between them.
    // For 3/2 to 3/30 only noon on March 15 is left; 2/1 to 4/1 takes in all six.
    const struct {
        int StartMonth, StartDay, EndMonth, EndDay, Visits;
    } Cases[] = {
        {3, 1, 3, 31, 4},  // the whole month, the last evening included
        {3, 31, 3, 31, 2}, // one day: midnight and one second before the next
        {2, 28, 2, 28, 1}, {3, 1, 3, 1, 1}, {4, 1, 4, 30, 1},
        {3, 2, 3, 30, 1},  {2, 1, 4, 1, 6}, {3, 31, 3, 1, 0}, // backwards
    };
    for (const auto &C : Cases) {
        // A time of day in the pickers does not narrow the range.
        Frame->fdpStartDate->SetSelectedDate(
            EncodeDateTime(2015, C.StartMonth, C.StartDay, 9, 30, 0, 0));
        // The 3/1 to 3/1 case shows that the start time is dropped: from 9:30 on, the midnight
        // visit would be missed and the count would be 0, not 1. The 3/2 to 3/30 case shows it for
        // the end: a bound of 3/31 9:30 would also take in midnight on the 31st and give 2.
        Frame->fdpEndDate->SetSelectedDate(EncodeDateTime(2015, C.EndMonth, C.EndDay, 9, 30, 0, 0));
        EXPECT_EQ(CountVisits(*Frame), C.Visits)
            << C.StartMonth << "/" << C.StartDay << " - " << C.EndMonth << "/" << C.EndDay;
    }
}

TEST_F(DateRangeConditionTest, TwoFramesBindUnderTheirOwnNames) {
    auto Service = Make<TfraDateSelect>(), Posted = Make<TfraDateSelect>();
    // Without a prefix of its own, this frame would also write DateSelectStart and DateSelectEnd,
    // and both frames could not serve one query.
    Posted->SetSQLParamPrefix(QStringLiteral("Posted"));
    for (TfraDateSelect *Frame : {Service.get(), Posted.get()})
        Frame->rdoCustomDateRange->setChecked(true);
    Service->fdpStartDate->SetSelectedDate(EncodeDate(2015, 3, 1));
    Service->fdpEndDate->SetSelectedDate(EncodeDate(2015, 3, 31));
    Posted->fdpStartDate->SetSelectedDate(EncodeDate(2015, 4, 1));
    Posted->fdpEndDate->SetSelectedDate(EncodeDate(2015, 4, 1));
    TParams Params;
    Service->AssignSQLParams(Params);
    Posted->AssignSQLParams(Params);
    // Two bounds for each frame; a name clash would leave fewer than four.
    ASSERT_EQ(Params.Count(), 4);
    // The exclusive bound is one day past the chosen end: 3/31 becomes 4/1 here, and 4/1 becomes
    // 4/2 for the posted range below, although that range starts and ends on the same day.
    EXPECT_EQ(Params.ParamByName(QStringLiteral("DateSelectEnd"))->AsDateTime(),
              EncodeDate(2015, 4, 1));
    EXPECT_EQ(Params.ParamByName(QStringLiteral("PostedStart"))->AsDateTime(),
              EncodeDate(2015, 4, 1));
    EXPECT_EQ(Params.ParamByName(QStringLiteral("PostedEnd"))->AsDateTime(),
              EncodeDate(2015, 4, 2));
}

// -- colours ---------------------------------------------------------------------------------

TEST_F(ZOLTSmallFramesTest, TheColourPickerShowsBoundColoursAndWritesChosenOnes) {
    TMemDataSet Ds;
    Ds.FieldDefs().Add(QStringLiteral("TextColor"), TFieldType::ftInteger);
    Ds.FieldDefs().Add(QStringLiteral("BackColor"), TFieldType::ftInteger);
    Ds.CreateDataSet();
    // Colours are stored as plain integers in a single record, so text and background can be told
    // apart by value.
    Ds.AppendRecord({Variant(int(clNavy)), Variant(int(clYellow))});
    Ds.First();
    auto Frame = Make<TfraColorPicker>();
    EXPECT_FALSE(Frame->TabStop());
    EXPECT_EQ(Frame->BackgroundColor(), clWhite);
    // Reads the colours the sample label is really painted with: WindowText is its text and Window
    // its background.
    const auto Sample = [&](QPalette::ColorRole Role) {
        return QColorToColor(Frame->txtSample->palette().color(Role));
    };

    Frame->MakeDataBound(Ds.FieldByName(QStringLiteral("TextColor")),
                         Ds.FieldByName(QStringLiteral("BackColor")));
    EXPECT_EQ(Frame->TextColor(), clNavy);
    EXPECT_EQ(Frame->BackgroundColor(), clYellow);
    EXPECT_EQ(Sample(QPalette::WindowText), clNavy);
    EXPECT_EQ(Sample(QPalette::Window), clYellow);
    // Binding only reads the fields. If it wrote the colours back, the dataset would already be in
    // edit state here.
    EXPECT_EQ(Ds.State(), TDataSetState::dsBrowse);

    // A choice made through the control puts the dataset into edit state and writes only the field
    // it belongs to; the text colour must keep its value.
    Frame->clrBackground->SetSelectionColor(clAqua);
    EXPECT_EQ(Ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Ds.FieldByName(QStringLiteral("BackColor"))->AsInteger(), int(clAqua));
    EXPECT_EQ(Ds.FieldByName(QStringLiteral("TextColor"))->AsInteger(), int(clNavy));
    EXPECT_EQ(Sample(QPalette::Window), clAqua);

    // Unbound, a choice only changes the sample.
    Frame->MakeDataBound(nullptr, nullptr);
    // Drops the edit begun by the aqua choice. Otherwise the final state check would find dsEdit
    // left over from it and say nothing about the unbound frame.
    Ds.Cancel();
    Frame->clrText->SetSelectionColor(clRed);
    EXPECT_EQ(Sample(QPalette::WindowText), clRed);
    EXPECT_EQ(Ds.State(), TDataSetState::dsBrowse);
}

// -- script editor ---------------------------------------------------------------------------

// An engine that notes what it was asked.
class TNotingEngine : public IZOLTScriptEditorEngine {
public:
    explicit TNotingEngine(QStringList &Calls)
        : FCalls(Calls) {}
    // Appends three entries for each call: the script, the token values without their trailing
    // line break, and the mode. It returns false, so the test also shows that the completion line
    // follows a failed compile.
    bool CompileScript(const QString &Script, TStrings *Msgs, const TStrings *TokenValues,
                       bool CompileOnly) override {
        FCalls << Script << TokenValues->Text().trimmed()
               << (CompileOnly ? QStringLiteral("compile only") : QStringLiteral("to run"));
        Msgs->Add(QStringLiteral("[Error] (1:1): Unknown identifier 'x'"));
        return false;
    }

private:
    // A reference, because the frame receives the engine as a unique_ptr and decides when it dies.
    // The log lives in the frame subclass and can be read afterwards.
    QStringList &FCalls;
};

// Supplies its own engine through the NeedScriptEngine hook instead of the installed factory. A
// new engine is made for each request, and all of them write to the one Calls list.
class TEngineScriptFrame : public TfraZOLTScriptEditorFrame {
public:
    using TfraZOLTScriptEditorFrame::TfraZOLTScriptEditorFrame;
    QStringList Calls;

protected:
    std::unique_ptr<IZOLTScriptEditorEngine> NeedScriptEngine() override {
        return std::make_unique<TNotingEngine>(Calls);
    }
};

// Runs the event loop while it waits, which a plain sleep would not do, so the refresh timer can
// fire. The result is false if a refresh is still pending after five seconds.
bool RefreshDone(const TfraZOLTScriptEditorFrame &Frame) {
    return QTest::qWaitFor([&] { return !Frame.TokenRefreshPending(); }, 5000);
}

QStringList Messages(const QListWidget *List) {
    QStringList Result;
    for (int i = 0; i < List->count(); ++i)
        Result << List->item(i)->text();
    return Result;
}

TEST_F(ZOLTSmallFramesTest, CompileListsTheEnginesMessagesThenTheCompletionLine) {
    // A frame without an engine of its own compiles with the one the library installs.
    auto Frame = Make<TfraZOLTScriptEditorFrame>();
    // A short interval keeps the waits for the refresh brief.
    Frame->SetTokenRefreshInterval(10);
    ShowActive(*Frame);
    Frame->mmoMain->setFocus();
    QTest::keyClicks(Frame->mmoMain, QStringLiteral("begin"));
    QTest::keyClick(Frame->mmoMain, Qt::Key_Return);
    // Each character travels as the text of its own key event, so that ö, ß and the braces reach
    // the editor as they are, whatever key they might map to.
    for (const QChar C : QStringLiteral("  Gewicht := 'Größe' + {Wert};"))
        QTest::sendKeyEvent(QTest::Click, Frame->mmoMain, Qt::Key_unknown, QString(C),
                            Qt::NoModifier);
    QTest::keyClick(Frame->mmoMain, Qt::Key_Return);
    QTest::keyClicks(Frame->mmoMain, QStringLiteral("end."));
    // The grid row for Wert is created by the refresh. Before that, item(0, 1) would be null and
    // setting its text would crash.
    ASSERT_TRUE(RefreshDone(*Frame));
    Frame->valTokens->item(0, 1)->setText(QStringLiteral("'ß'"));
    // A line from an earlier run, to show that Compile() empties the list before it adds messages.
    Frame->lbxMessages->addItem(QStringLiteral("left over"));
    Frame->Compile();
    // The position is that of the typed text: Gewicht stands on the second line after two spaces,
    // hence (2:3).
    EXPECT_EQ(Messages(Frame->lbxMessages),
              (QStringList{QStringLiteral("[Error] (2:3): Unknown identifier 'Gewicht'"),
                           QStringLiteral("Compile complete...")}));

    // Without the library's factory the stand-in says there is no engine.
    TZOLTScriptEditorEngineFactory Installed = SetZOLTScriptEditorEngineFactory({});
    auto Bare = Make<TfraZOLTScriptEditorFrame>();
    Bare->Compile();
    // The factory is shared by the whole process, so it is put back as soon as the compile is
    // over, for the tests that follow.
    SetZOLTScriptEditorEngineFactory(std::move(Installed));
    EXPECT_EQ(Messages(Bare->lbxMessages),
              (QStringList{QStringLiteral("script engine not available"),
                           QStringLiteral("Compile complete...")}));

    auto WithEngine = Make<TEngineScriptFrame>();
    WithEngine->SetScript(QStringLiteral("x := {Name};"));
    WithEngine->SetTokenValues(QStringLiteral("Name=Smith"));
    // There is no wait for the token refresh that SetScript started; the values must reach the
    // engine all the same. The script arrives with {Name} still in it, and the value is passed
    // beside it.
    WithEngine->Compile();
    EXPECT_EQ(WithEngine->Calls,
              (QStringList{QStringLiteral("x := {Name};"), QStringLiteral("Name=Smith"),
                           QStringLiteral("compile only")}));
    EXPECT_EQ(Messages(WithEngine->lbxMessages),
              (QStringList{QStringLiteral("[Error] (1:1): Unknown identifier 'x'"),
                           QStringLiteral("Compile complete...")}));
}

TEST_F(ZOLTSmallFramesTest, TheTokenGridFollowsTheScriptAndKeepsTypedValues) {
    auto Frame = Make<TfraZOLTScriptEditorFrame>();
    Frame->SetTokenRefreshInterval(10);
    int Modified = 0;
    Frame->OnModified = [&](TObject *) { ++Modified; };
    ShowActive(*Frame);

    EXPECT_GT(Frame->mmoMain->GutterWidth(), 0) << "the code editor, with its line numbers";
    Frame->mmoMain->setFocus();
    QTest::keyClicks(Frame->mmoMain, QStringLiteral("Dear {Name}, {Date}"));
    EXPECT_TRUE(Frame->TokenRefreshPending());
    ASSERT_TRUE(RefreshDone(*Frame));
    // Tokens are listed in the order they appear in the script, one CR LF terminated line each,
    // with nothing after the equals sign until a value is given.
    EXPECT_EQ(Frame->GetTokenValues(), QStringLiteral("Name=\r\nDate=\r\n"));
    // "Dear {Name}, {Date}" has 19 characters: 5 up to the brace, 6 for {Name}, 2 for the comma
    // and space, and 6 for {Date}. A refresh that counted as a change would push the number
    // higher.
    EXPECT_EQ(Modified, 19) << "each keystroke, not the refresh";

    // The user types a value for Name, removes the token and types it again.
    Frame->valTokens->item(0, 1)->setText(QStringLiteral("Smith"));
    // Editing a value in the grid does count as a modification, unlike the rows the refresh fills
    // in.
    EXPECT_EQ(Modified, 20);
    QTextCursor Cursor = Frame->mmoMain->textCursor();
    Cursor.movePosition(QTextCursor::Start);
    // Twelve characters cover "Dear {Name}," and leave " {Date}" in the editor.
    Cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 12);
    Frame->mmoMain->setTextCursor(Cursor);
    QTest::keyClick(Frame->mmoMain, Qt::Key_Delete);
    ASSERT_TRUE(RefreshDone(*Frame));
    EXPECT_EQ(Frame->GetTokenValues(), QStringLiteral("Date=\r\n"));
    Frame->mmoMain->moveCursor(QTextCursor::End);
    QTest::keyClicks(Frame->mmoMain, QStringLiteral(" {name}"));
    ASSERT_TRUE(RefreshDone(*Frame));
    // The value typed for Name outlives its row and is found again without regard to case, while
    // the row takes the new spelling from the script.
    EXPECT_EQ(Frame->GetTokenValues(), QStringLiteral("Date=\r\nname=Smith\r\n"));

    // Loading a script and values is no modification.
    Modified = 0;
    Frame->SetScript(QStringLiteral("{A}{B}"));
    // Values may come in with bare line feeds and no final break; they are given back with CR LF
    // after each line.
    Frame->SetTokenValues(QStringLiteral("A=1\nB="));
    ASSERT_TRUE(RefreshDone(*Frame));
    EXPECT_EQ(Frame->GetTokenValues(), QStringLiteral("A=1\r\nB=\r\n"));
    EXPECT_EQ(Modified, 0);
}

TEST_F(ZOLTSmallFramesTest, AFrameFreedWithARefreshPendingLeavesNoTimer) {
    auto Frame = Make<TfraZOLTScriptEditorFrame>();
    Frame->SetScript(QStringLiteral("{A}"));
    // No events have run since SetScript, so its refresh timer is still waiting in the pool when
    // the frame is freed. A timer left behind could fire for a frame that no longer exists.
    ASSERT_EQ(Globals->TimerPool->Count(), 1);
    Frame.reset();
    EXPECT_EQ(Globals->TimerPool->Count(), 0);
}

// -- image frame -----------------------------------------------------------------------------

class TNotingImageEditor : public TInterfacedObject, public IZOLTImageEditorSubformCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTImageEditorSubformCallback)
public:
    void SubformModified() override { ++Calls; }
    int Calls = 0;
};

// Stands in for the file dialog: the load action asks ChooseImageFile for a path and gets Picked.
// An empty string plays the cancelled dialog.
class TPickingImageFrame : public TZOLTImageFrame1 {
public:
    using TZOLTImageFrame1::TZOLTImageFrame1;
    QString Picked;

protected:
    QString ChooseImageFile() override { return Picked; }
};

TEST_F(ZOLTSmallFramesTest, TheImageFrameTellsItsEditorOfChangesAndLoadsPictures) {
    auto Frame = Make<TPickingImageFrame>();
    EXPECT_EQ(Frame->itmLoad->text(), QStringLiteral("Load From File"));
    TInterfacePtr<TNotingImageEditor> Editor = NewInterfaced<TNotingImageEditor>();
    Frame->Init(Editor.get(), true);
    EXPECT_TRUE(Frame->ReadOnly());
    // Clearing takes effect even though the frame was initialised read-only; it marks the frame
    // modified and calls the editor back once.
    Frame->ClearContents();
    EXPECT_TRUE(Frame->Modified());
    EXPECT_EQ(Editor->Calls, 1);
    // Null streams are accepted as "nothing to load" and still reset the modified state.
    Frame->LoadFromStreams(nullptr, nullptr);
    EXPECT_FALSE(Frame->Modified());
    EXPECT_EQ(Editor->Calls, 1) << "loading does not call back";

    QTemporaryDir Dir;
    // The unequal sides make the size a usable sign that this very picture was loaded, and not
    // turned.
    QImage Picture(12, 8, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    Frame->Picked = Dir.filePath(QStringLiteral("scan.png"));
    ASSERT_TRUE(Picture.save(Frame->Picked));
    Frame->itmLoad->trigger();
    EXPECT_EQ(Frame->vctMain->Image().size(), QSize(12, 8));
    EXPECT_FALSE(Frame->Modified()) << "loading a file leaves the modified state";

    // Has to be in place before the failing load, because it collects the exceptions raised by the
    // action and keeps them for the checks below.
    TCaughtExceptions Caught;
    Frame->Picked = Dir.filePath(QStringLiteral("missing.png"));
    Frame->itmLoad->trigger();
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_TRUE(Caught.Messages[0].startsWith(QStringLiteral("Could not load the picture ")));
    EXPECT_EQ(Frame->vctMain->Image().size(), QSize(12, 8)) << "the shown picture stays";
    Frame->Picked.clear();
    Frame->itmLoad->trigger();
    // Still the one message from the missing file: an empty path must end the action before any
    // load is tried.
    EXPECT_EQ(Caught.Messages.size(), 1) << "a cancelled dialog loads nothing";
}

// -- bar helpers and object editor brokers ---------------------------------------------------

TEST(ZOLTBarProceduresTest, AnItemHasARectangleOnlyOnAToolbar) {
    QMainWindow Window;
    auto *Bar = Window.addToolBar(QStringLiteral("Main"));
    QAction *OnBar = Bar->addAction(QStringLiteral("Add"));
    QMenu *Menu = Window.menuBar()->addMenu(QStringLiteral("File"));
    QAction *InMenu = Menu->addAction(QStringLiteral("Open"));
    // The window is shown so that the toolbar is laid out and its buttons have a real place on the
    // screen.
    ShowActive(Window);
    // Arbitrary values, to show that a refused call leaves the caller's rectangle untouched.
    QRect Rect(1, 2, 3, 4);
    EXPECT_FALSE(GetBarItemRect(InMenu, Rect));
    EXPECT_EQ(Rect, QRect(1, 2, 3, 4));
    // The action is now in a menu as well as on the toolbar; it must still be found through its
    // toolbar button.
    Menu->addAction(OnBar);
    ASSERT_TRUE(GetBarItemRect(OnBar, Rect));
    QWidget *Button = Bar->widgetForAction(OnBar);
    // The rectangle is in screen coordinates, not relative to the toolbar or the window.
    EXPECT_EQ(Rect, QRect(Button->mapToGlobal(QPoint(0, 0)), Button->size()));
    EXPECT_EQ(BoolToBarVis(true), TBarItemVisible::ivAlways);
    EXPECT_EQ(BoolToBarVis(false), TBarItemVisible::ivNever);
}

// Makes a bare widget as the editor and parents it to Owner, so the editor can die in two ways:
// through the broker or together with its owner.
class TTestBroker : public TObjectEditorBroker {
public:
    void Init(QWidget *Owner, bool, TStream *, TStream *) override {
        ObjectEditorObj = new QWidget(Owner);
    }
};

TEST(ZOLTObjectEditorBrokerTest, TheContainerMakesBrokersForItsTypeThatFreeTheirEditor) {
    TObjectEditorContainer Container(7, &ObjectEditorBrokerClassOf<TTestBroker>);
    std::unique_ptr<TObjectEditorBroker> Broker = Container.GetBroker();
    EXPECT_EQ(Broker->ObjectTypeID, 7);
    EXPECT_FALSE(Broker->Defined());
    QWidget Host;
    Broker->Init(&Host, false, nullptr, nullptr);
    ASSERT_TRUE(Broker->Defined());
    // A QPointer turns null when its widget is destroyed. No event loop runs before the check, so
    // DeInit() has to delete the editor at once and not merely schedule it.
    QPointer<QWidget> Editor = Broker->ObjectEditorObj;
    Broker->DeInit();
    EXPECT_TRUE(Editor.isNull());
    EXPECT_FALSE(Broker->Defined());
    // Freed with its window first, the editor is not freed again.
    auto *Window = new QWidget;
    // A broker can be initialised again after DeInit(). This time the window deletes the editor as
    // its child, and Defined() has to notice that without being told.
    Broker->Init(Window, false, nullptr, nullptr);
    delete Window;
    EXPECT_FALSE(Broker->Defined());
    Broker.reset();

    // A container without a broker class can be built; the error comes only when a broker is
    // requested.
    TObjectEditorContainer Empty(8, nullptr);
    EXPECT_THROW(Empty.GetBroker(), Exception);
}

} // namespace
