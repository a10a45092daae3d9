// The server administration panels and SQL direct, driven as a person does, against a real
// server: keys and clicks on the panels, the message boxes answered as they come.

#include "uZOLTAdminSQLDirect.h"
#include "uZOLTServerAdmin.h"

#include "MainLoginTestSupport.h"

#include "KVSvrCore_Intf.h"
#include "uKelvaSelectors.h"
#include "uLoginEntryCustom.h"
#include "uZOLTEventDirector.h"
#include "uZOLTLongProcessQueueSvcClient.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include "UI/DBGrid.h"
#include "UI/SynEdit.h"

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "UiTestSupport.h"
#include "ExceptionText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Logs in to a local server, drives the administration panels with real keys and clicks, and
// checks what the widgets, the message boxes and sometimes a second session then show. The
// fixture's Session serves the panels until TearDown logs it out. Answers to message boxes are
// registered before the click or key that raises them, and the texts collect in Boxes in the order
// they appeared. Results that arrive later are awaited with WaitFor, which keeps the event loop
// turning. The login policy controls are the exception: they run without a login, on a panel whose
// service access counts and throws.
template <class F> bool WaitFor(F Condition, int Milliseconds = 10000) {
    QElapsedTimer Waited;
    Waited.start();
    while (!Condition()) {
        // The condition is tested before the clock, so one that already holds returns at once and
        // one that comes true during the last wait still counts.
        if (Waited.elapsed() > Milliseconds)
            return false;
        // qWait processes events while it waits. A plain sleep would hold back the timers and
        // replies that make the condition come true.
        QTest::qWait(10);
    }
    return true;
}

// Types the text key by key, letters outside ASCII too.
void Type(QWidget *Widget, const QString &Text) {
    // Goes by UTF-16 unit, so a character beyond the basic plane would arrive as two separate key
    // presses.
    for (const QChar C : Text) {
        // The key code is unknown on purpose: the text of the event carries the letter, so no key
        // mapping is needed for one like 'Ü'. sendEvent returns only after delivery, so the event
        // can live on the stack.
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(Widget, &Press);
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
        QApplication::sendEvent(Widget, &Release);
    }
}

// A disabled button swallows a mouse click silently, so this is checked first. The ASSERT leaves
// only this helper, and the calling test runs on after the failure.
void Click(QPushButton *Button) {
    ASSERT_TRUE(Button->isEnabled()) << Button->text().toStdString();
    QTest::mouseClick(Button, Qt::LeftButton);
}

// Members are destroyed in reverse order, so Session, declared last, goes before the Server it
// talks to.
class ServerAdminPanels : public ::testing::Test {
protected:
    void LogIn(const QString &UserName, const QString &Password) {
        LogInThroughWindows(Session, Server.Port(), Driver, UserName, Password);
    }
    void LogInAsAdmin() {
        LogIn(QStringLiteral("admin"), LocalServerLogin::AdministratorPassword(Server));
    }
    // The next framework box: its message kept, answered Yes (or OK).
    void AnswerBox(bool Yes = true) {
        // The handler runs after AnswerBox has returned, so Yes is captured by value. One call
        // answers one box: a test expecting two boxes calls it twice.
        Driver.Then("TfrmMessageBox", [this, Yes](QWidget *Window) {
            auto *Box = qobject_cast<TfrmMessageBox *>(Window);
            // The text is read before the button is clicked, because the click closes the box.
            Boxes << Box->lblMessage1->text();
            // A box without a visible Yes gets OK, so the same helper serves for questions and for
            // plain notices.
            if (Yes && Box->bbnYes->isVisible())
                Box->bbnYes->Click();
            else
                Box->bbnOk->Click();
        });
    }
    void AnswerPlainBox() {
        // The SQL page reports a command's outcome in a Qt box instead of the framework's, so it
        // needs a handler under the other class name.
        Driver.Then("QMessageBox", [this](QWidget *Window) {
            auto *Box = qobject_cast<QMessageBox *>(Window);
            Boxes << Box->text();
            Box->accept();
        });
    }
    void TearDown() override {
        // A login that failed may have left Session empty or not logged in, and TearDown runs even
        // then. Panels local to a test are already gone by this point.
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }

    LocalServerFixture Server;
    TCaughtExceptions Caught;
    TModalDriver Driver;
    QStringList Boxes;
    std::unique_ptr<TLoginTestSession> Session;
};

} // namespace

// The steps build on each other: the page numbers continue from one step to the next, and the two
// tasks inserted with F8 are the rows that F9 reads back.
TEST_F(ServerAdminPanels, SQLDirectLoadsTheSchemaWhileResponsiveNumbersPagesAndRunsF8AndF9) {
    LogInAsAdmin();
    QWidget Host;
    // Declared after Host, so it is destroyed first and leaves its parent cleanly. The other way
    // round, Host would delete a child that lives on the stack.
    TfrmSQLDirectAdmin Panel(nullptr);
    Panel.Prepare(&Host);
    Host.resize(900, 600);
    Host.show();
    EXPECT_FALSE(Panel.btnNewQuery->isEnabled()) << "no schema yet";

    Click(Panel.btnLoadSchema);
    // The call is on its way: the panel waits without blocking.
    EXPECT_TRUE(Panel.LoadingSchema());
    EXPECT_TRUE(Panel.pnlWaiting->isVisible());
    EXPECT_FALSE(Panel.btnLoadSchema->isEnabled());
    // Loading ends on failure as well as on success, so the table count below is what shows that
    // the schema arrived.
    ASSERT_TRUE(WaitFor([&] { return !Panel.LoadingSchema(); }));
    EXPECT_FALSE(Panel.pnlWaiting->isVisible());
    ASSERT_GT(Panel.lstTables->count(), 10);
    EXPECT_TRUE(Panel.lblTableSchema->text().endsWith(QStringLiteral(" Schema")));
    const QList<QListWidgetItem *> Tasks = Panel.lstTables->findItems("Tasks", Qt::MatchExactly);
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(Tasks.size(), 1);
    Panel.lstTables->setCurrentItem(Tasks[0]);
    EXPECT_EQ(Panel.lblTableSchema->text(), QStringLiteral(" Tasks Schema"));
    EXPECT_GT(Panel.grdTableSchema->topLevelItemCount(), 2);

    // Pages 1 to 3; closing page 2 activates page 1, and the next one is page 4.
    for (int I = 0; I < 3; ++I)
        Click(Panel.btnNewQuery);
    // Tabs are counted from 0, so index 1 is "Query 2".
    Panel.tabQueries->setCurrentIndex(1);
    Click(Panel.btnCloseQuery);
    EXPECT_EQ(Panel.tabQueries->tabText(Panel.tabQueries->currentIndex()), "Query 1");
    // Numbers are not reused: after closing 2 the tabs are 1, 3 and then 4, although only three
    // are open.
    Click(Panel.btnNewQuery);
    EXPECT_EQ(Panel.tabQueries->tabText(Panel.tabQueries->currentIndex()), "Query 4");
    // Closing the first activates its right neighbour.
    Panel.tabQueries->setCurrentIndex(0);
    // Of the tabs 1, 3, 4 the first goes, which leaves 3 and 4 with "Query 3" active.
    Click(Panel.btnCloseQuery);
    EXPECT_EQ(Panel.tabQueries->tabText(Panel.tabQueries->currentIndex()), "Query 3");

    // Enter on a table opens a page with its query.
    Panel.lstTables->setFocus();
    // The current item is still Tasks, chosen above, so that is the name the query must carry.
    QTest::keyClick(Panel.lstTables, Qt::Key_Return);
    // The panel owns the page and this is a plain pointer to the newest one, so the page must stay
    // open for the rest of the test.
    TfraZOLTAdminSQLDirectQueryPage *Page = Panel.Pages().back().get();
    EXPECT_EQ(Page->edtSQL->Text(), QStringLiteral("SELECT * FROM Tasks"));

    // F8: a command's rows affected, then its message; a failing one, the server's text.
    Page->edtSQL->SetText(QString());
    Page->edtSQL->setFocus();
    Type(Page->edtSQL, "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, TASKSTATUS) "
                       "VALUES ('Ünïcode', 'SGN', 1, 'O'), ('T2', 'SGN', 1, 'O')");
    // Must come before F8: the key click does not return until the box it raises has been closed.
    AnswerPlainBox();
    QTest::keyClick(Page->edtSQL, Qt::Key_F8);
    // One INSERT with two rows of values gives 2.
    EXPECT_EQ(Page->lblRowsAffected->text(), "2");
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes.last(), "Command successfully executed.");
    Page->edtSQL->SetText("UPDATE NoSuchTable SET X = 1");
    AnswerPlainBox();
    QTest::keyClick(Page->edtSQL, Qt::Key_F8);
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_TRUE(Boxes.last().startsWith("Command execution failed.  Error Message: "));
    EXPECT_TRUE(Boxes.last().contains("NoSuchTable"));
    // The 2 of the earlier command must not linger after a failure.
    EXPECT_EQ(Page->lblRowsAffected->text(), "0");

    // F9: a dataset, its count, the key field; copy and CSV export.
    Page->edtSQL->SetText("SELECT TASKID, TASKTYPE FROM Tasks ORDER BY TASKID");
    QTest::keyClick(Page->edtSQL, Qt::Key_F9);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
    EXPECT_EQ(Page->lblRecordCount->text(), "2");
    EXPECT_EQ(Page->grdResults->KeyFieldName(), "TASKID");
    EXPECT_FALSE(Page->lblRowLimit->isVisible());
    Click(Page->btnCopyAll);
    // "T2" sorts before "Ünïcode" because T comes before Ü in code order. Columns are parted by
    // tabs, rows by a line feed, with none after the last row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "TASKID\tTASKTYPE\nT2\tSGN\nÜnïcode\tSGN");
    QTemporaryDir Folder;
    // Takes the path directly, so no file dialog has to be answered.
    Page->ExportCSV(Folder.filePath("tasks.csv"));
    QFile Csv(Folder.filePath("tasks.csv"));
    // Opened without the Text flag, so the CRLF line ends reach the comparison unchanged.
    ASSERT_TRUE(Csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(Csv.readAll()),
              "\"TASKID\",\"TASKTYPE\"\r\n\"T2\",\"SGN\"\r\n\"Ünïcode\",\"SGN\"");

    // The BLOB viewer names the focused column; text shows in the memo.
    Page->grdResults->SetFocusedColumn(Page->grdResults->Columns(0));
    // The viewer follows the focused column, which is why column 0, TASKID, is focused before its
    // tab is shown.
    Page->tabResults->setCurrentIndex(1);
    EXPECT_EQ(Page->lblBlobTitle->text(), "Viewing BLOB data for field \"TASKID\"");

    // A result beyond the server's limit says so.
    Page->edtSQL->SetText("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE "
                          "x < 100002) SELECT x FROM n");
    Click(Page->btnRunDataset);
    EXPECT_EQ(Page->lblRecordCount->text(), "100000");
    EXPECT_TRUE(Page->lblRowLimit->isVisibleTo(&Panel));
    EXPECT_EQ(Page->lblRowLimit->text(),
              "Only the first 100000 rows were returned: the server's limit.");

    // No columns: no key field, count 0.
    Page->edtSQL->SetText("UPDATE Tasks SET TASKSTATUS = 'O' WHERE 1 = 0");
    Click(Page->btnRunDataset);
    EXPECT_EQ(Page->lblRecordCount->text(), "0");
    EXPECT_EQ(Page->grdResults->KeyFieldName(), "");
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

TEST_F(ServerAdminPanels, ThePanelClosedBeforeTheSchemaArrivesIsNeverCalledBack) {
    LogInAsAdmin();
    {
        // The inner scope destroys the panel while its schema call is still under way.
        TfrmSQLDirectAdmin Panel(nullptr);
        Click(Panel.btnLoadSchema);
    }
    // Runs the event loop so that a late reply can be delivered while the test is still watching;
    // a callback that raised would show up in Caught.
    QTest::qWait(300);
    EXPECT_TRUE(Caught.Messages.isEmpty());
}

TEST_F(ServerAdminPanels, TheServerRefusesSQLDirectToTheFrontDesk) {
    LogIn(QStringLiteral("frontdesk"),
          LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk")));
    TfrmSQLDirectAdmin Panel(nullptr);
    // Called directly instead of through the button, since the panel is never shown here.
    Panel.LoadDatabaseSchema();
    ASSERT_TRUE(WaitFor([&] { return !Panel.LoadingSchema(); }));
    // The refusal arrives as one caught exception, after the waiting state has ended; the list
    // stays empty and no query page can be opened.
    ASSERT_EQ(Caught.Messages.size(), 1);
    EXPECT_TRUE(Caught.Messages[0].contains("Administration - SQL Direct"));
    EXPECT_EQ(Panel.lstTables->count(), 0);
    EXPECT_FALSE(Panel.btnNewQuery->isEnabled());
}

namespace {

// Counts the service calls; none reaches a server.
class TCountingPolicies : public TfrmUserAuthenticationAdmin {
public:
    using TfrmUserAuthenticationAdmin::TfrmUserAuthenticationAdmin;
    // Mutable because AuthSvc, which counts, is const.
    mutable int Calls = 0;

protected:
    // Throwing after the count means that an unexpected call shows twice: in Calls and as a caught
    // message.
    TInterfacePtr<IZOLTUserAuthenticationAdminSvc> AuthSvc() const override {
        ++Calls;
        throw Exception(QStringLiteral("no server here"));
    }
};

} // namespace

TEST(LoginSecurityPolicies, TheLockAndDelayControlsFollowTheActionAndTestNeedsAHost) {
    TCaughtExceptions Caught;
    TCountingPolicies Panel(nullptr);
    Panel.show();
    // These are the panel's own starting values, as DoInit is not called here. The server's value
    // for the minimum length differs, as the load test below shows.
    EXPECT_EQ(Panel.speMinLength->value(), 3);
    EXPECT_EQ(Panel.speMinLength->maximum(), 20);
    EXPECT_EQ(Panel.speSessionExpire->value(), 15);
    EXPECT_FALSE(Panel.speLockMinutes->isEnabled());
    EXPECT_FALSE(Panel.speDelaySeconds->isEnabled());

    Panel.cbxAction->setFocus();
    // Each Down moves the closed combo box one entry on, in the order Do Nothing, Lock Station,
    // Delay Retry.
    QTest::keyClick(Panel.cbxAction, Qt::Key_Down); // "Lock Station"
    EXPECT_EQ(Panel.cbxAction->currentText(), "Lock Station");
    EXPECT_TRUE(Panel.speLockMinutes->isEnabled());
    EXPECT_TRUE(Panel.chkUnlockRequiresAdmin->isEnabled());
    EXPECT_FALSE(Panel.speDelaySeconds->isEnabled());
    QTest::keyClick(Panel.cbxAction, Qt::Key_Down); // "Delay Retry"
    EXPECT_FALSE(Panel.speLockMinutes->isEnabled());
    EXPECT_TRUE(Panel.speDelaySeconds->isEnabled());
    QTest::keyClick(Panel.cbxAction, Qt::Key_Home); // "Do Nothing"
    // Disabling a group box disables the controls inside it too.
    EXPECT_FALSE(Panel.grpLock->isEnabled());
    EXPECT_FALSE(Panel.grpDelay->isEnabled());

    // Host, port and Test only with directory services; Test without a host calls nothing.
    EXPECT_FALSE(Panel.btnTest->isVisible());
    // Aims at the left edge, where the check mark is. The middle of a wide check box may lie
    // beyond its label, where a click does nothing.
    QTest::mouseClick(Panel.chkDirSvc, Qt::LeftButton, {},
                      QPoint(5, Panel.chkDirSvc->height() / 2));
    EXPECT_TRUE(Panel.btnTest->isVisible());
    QTest::mouseClick(Panel.btnTest, Qt::LeftButton);
    EXPECT_EQ(Panel.Calls, 0);
    EXPECT_TRUE(Caught.Messages.isEmpty());
    EXPECT_EQ(Panel.btnTest->text(), "Test");
}

TEST_F(ServerAdminPanels, PoliciesAreLoadedAndSavedAndTheServerRefusesDirectoryServices) {
    LogInAsAdmin();
    TfrmUserAuthenticationAdmin Panel(nullptr);
    Panel.DoInit();
    // 8 differs from the panel's starting value of 3, so it can only have been loaded.
    EXPECT_EQ(Panel.speMinLength->value(), 8);
    EXPECT_EQ(Panel.edtPort->text(), "389");
    Panel.speMinLength->setFocus();
    // Without the selection the digits would be added to the 8 already there instead of replacing
    // it.
    Panel.speMinLength->selectAll();
    QTest::keyClicks(Panel.speMinLength, "10");
    Panel.Save();
    // A fresh panel reads from the server again, so the 10 it shows is the saved value and not one
    // left in the first panel.
    TfrmUserAuthenticationAdmin Again(nullptr);
    Again.DoInit();
    EXPECT_EQ(Again.speMinLength->value(), 10);

    Again.chkDirSvc->setChecked(true);
    // Here the error comes straight out of Save to the caller, so RaisedMessage picks it up
    // instead of Caught.
    EXPECT_TRUE(RaisedMessage([&] { Again.Save(); }).contains("not supported on this system"));
}

TEST_F(ServerAdminPanels, ThreeSelectedSessionsAreKilledWithThreeCallsAndTheListStays) {
    LogInAsAdmin();
    const QString FrontDesk =
        LocalServerLogin::GeneratedPassword(Server, QStringLiteral("frontdesk"));
    // Held through the end of the test, because each session is used again after it has been
    // killed.
    std::vector<std::unique_ptr<LocalServerLogin::TSession>> Others;
    for (int I = 0; I < 3; ++I)
        Others.push_back(std::make_unique<LocalServerLogin::TSession>(
            Server, QStringLiteral("frontdesk"), FrontDesk, LocalServerLogin::KelvaPlace()));
    TfrmSessionAdminClient Panel(nullptr);
    Panel.DoInit();
    // Three front desk sessions plus the administrator's own make four.
    ASSERT_EQ(Panel.tvSessions->topLevelItemCount(), 4);
    int Current = 0;
    for (int I = 0; I < 4; ++I) {
        QTreeWidgetItem *Row = Panel.tvSessions->topLevelItem(I);
        // Column 4 carries the check mark of the session in use. Exactly one row may have it,
        // hence the count.
        if (Row->checkState(4) == Qt::Checked) {
            ++Current;
            EXPECT_TRUE(Row->font(0).bold());
            EXPECT_TRUE(Row->text(0).startsWith("admin"));
        }
        // Selects the three front desk rows and leaves out the administrator, whose session is
        // needed for the refresh below.
        Row->setSelected(!Row->text(0).startsWith("admin"));
    }
    EXPECT_EQ(Current, 1);
    // One answer is enough: three sessions are killed after a single question.
    AnswerBox();
    Click(Panel.btnKill);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith("Killing an active session will cause the user"));
    EXPECT_EQ(Panel.tvSessions->topLevelItemCount(), 4) << "not reloaded";
    // Each of them is refused its next call.
    for (const auto &Other : Others)
        EXPECT_NE(
            RaisedMessage([&] {
                qint32 Inbox = 0, Tasks = 0;
                CoLegacySvc::Create(Other->Message, Other->Channel)->InboxTaskCounts(Inbox, Tasks);
            }),
            "(nothing raised)");
    Click(Panel.btnRefresh);
    // Only after the refresh do the killed rows go: 4 - 3 = 1.
    EXPECT_EQ(Panel.tvSessions->topLevelItemCount(), 1);
}

TEST_F(ServerAdminPanels, AnInvalidVersionShowsTheMessageAndTheFieldReturnsToTheServersValue) {
    LogInAsAdmin();
    QWidget Host;
    TfrmDatabaseVersionAdmin Panel(nullptr);
    Panel.Prepare(&Host);
    // Kept to compare with at the end, when the field must have gone back to it.
    const int Version = Panel.speVersion->value();
    EXPECT_GT(Version, 1);
    EXPECT_FALSE(Panel.speVersion->isEnabled());
    EXPECT_FALSE(Panel.btnApply->isEnabled());
    // The first of three boxes: Change asks before it unlocks the field.
    AnswerBox();
    Click(Panel.btnChange);
    EXPECT_TRUE(Panel.speVersion->isEnabled());
    EXPECT_FALSE(Panel.btnChange->isEnabled());
    Panel.speVersion->selectAll();
    QTest::keyClicks(Panel.speVersion, "5");
    EXPECT_EQ(Panel.speVersion->value(), 5);
    // Two answers for one click: Apply warns again, and then the refusal is shown as a notice.
    // Together with the box from Change, that makes three.
    AnswerBox();
    AnswerBox();
    Click(Panel.btnApply);
    ASSERT_EQ(Boxes.size(), 3);
    EXPECT_TRUE(Boxes[1].startsWith("AGAIN, THIS CAN LEAD"));
    EXPECT_EQ(Boxes[2], "The version entered is invalid and the database version was NOT changed.");
    EXPECT_EQ(Panel.speVersion->value(), Version);
    EXPECT_FALSE(Panel.speVersion->isEnabled());
}

TEST_F(ServerAdminPanels, ARebuiltIndexIsAProcessOfTheListAndItsRemovingEventDeletesTheRow) {
    LogInAsAdmin();
    // Opened before the rebuild starts, so the list is still empty and nothing can be cancelled.
    TfrmViewLongProcessQueue Processes(nullptr);
    Processes.DoInit();
    EXPECT_TRUE(Processes.lblNoProcesses->isVisibleTo(&Processes));
    EXPECT_FALSE(Processes.btnCancel->isEnabled());

    TfrmSearchIndexAdminClient Indexes(nullptr);
    Indexes.DoInit();
    ASSERT_EQ(Indexes.tvIndexes->topLevelItemCount(), 2);
    EXPECT_TRUE(Indexes.btnRebuild->isEnabled());
    // The first answer is for the question, the second for the notice that the rebuild has begun.
    AnswerBox();
    AnswerBox();
    Click(Indexes.btnRebuild);
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Boxes[0], "Are you sure you wish to rebuild this search index?");
    EXPECT_TRUE(Boxes[1].startsWith("The requested search index is being rebuilt."));

    // The status events reach the panel through the event poll; the list shows it meanwhile.
    Click(Processes.btnRefresh);
    ASSERT_TRUE(WaitFor([&] {
        for (int I = 0; I < Processes.tvProcesses->topLevelItemCount(); ++I)
            if (Processes.tvProcesses->topLevelItem(I)->text(0).startsWith("Rebuild Search Index"))
                return true;
        return false;
    }));

    // A status for an unknown process adds it; its removing status deletes the row.
    TZOLTLongProcessStatus Status;
    Status.SetProcessID("{11111111-2222-3333-4444-555555555555}");
    Status.SetName("Import");
    Status.SetState(TZOLTLongProcessState::lpsRunning);
    Status.SetIsCancellable(true);
    // Taken at run time, because the rebuild's own row may be in the list as well.
    const int Before = Processes.tvProcesses->topLevelItemCount();
    TZOLTLongProcQueueMessageStatus Added(&Status);
    // Hands the message over directly, in place of the event poll, so the outcome does not depend
    // on timing.
    Processes.HandMessageEx(nullptr, &Added);
    EXPECT_EQ(Processes.tvProcesses->topLevelItemCount(), Before + 1);
    // The same status with the same ID goes out again and only its state has changed, so the row
    // must be found by its process and removed.
    Status.SetState(TZOLTLongProcessState::lpsRemoving);
    TZOLTLongProcQueueMessageStatus Removed(&Status);
    Processes.HandMessageEx(nullptr, &Removed);
    EXPECT_EQ(Processes.tvProcesses->topLevelItemCount(), Before);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}

TEST_F(ServerAdminPanels, ShutdownNowSchedulesTheShutdownForTheTimeOfToday) {
    LogInAsAdmin();
    TfrmServerShutdownClient Panel(nullptr);
    EXPECT_EQ(Panel.tmeWhen->displayFormat(), "hh:mm AP");
    // Later today; a time that has passed would shut the server down at once.
    const QTime Later = QTime::currentTime().addSecs(30 * 60);
    if (Later < QTime::currentTime())
        GTEST_SKIP() << "too close to midnight";
    Panel.tmeWhen->setTime(Later);
    Click(Panel.btnShutdownNow);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
    // Another session sees it scheduled: it may call it off.
    LocalServerLogin::TSession Other(Server);
    // CancelShutdown raising nothing is the proof that a shutdown was pending, and it also keeps
    // the server from going down later.
    EXPECT_EQ(RaisedMessage([&] {
                  CoGeneralServerSvc::Create(Other.Message, Other.Channel)->CancelShutdown();
              }),
              "(nothing raised)");
}

TEST_F(ServerAdminPanels, ARebuildsStatusEventsAddTheRowAndMarkItComplete) {
    LogInAsAdmin();
    TZOLTEventDirector *Director = ZOLTEventDirector();
    ASSERT_NE(Director, nullptr);
    // The program starts polling once logged in; the test session does not.
    Director->SetPollIntervalInMS(20);
    Director->SetActive(true);
    TfrmViewLongProcessQueue Processes(nullptr);
    // Loaded before the rebuild begins, so a row that appears later must have come through the
    // events.
    Processes.DoInit();
    // Gives the state in column 1 of the rebuild's row, or an empty string while there is no such
    // row, so waiting for "Complete" covers both its arrival and its end.
    const auto Listed = [&] {
        for (int I = 0; I < Processes.tvProcesses->topLevelItemCount(); ++I)
            if (Processes.tvProcesses->topLevelItem(I)->text(0).startsWith("Rebuild Search Index"))
                return Processes.tvProcesses->topLevelItem(I)->text(1);
        return QString();
    };
    TfrmSearchIndexAdminClient Indexes(nullptr);
    Indexes.DoInit();
    AnswerBox();
    AnswerBox();
    Click(Indexes.btnRebuild);
    // No refresh: the polled status events bring the row and its completion (its removal
    // comes a minute later, and is driven by a status message above).
    ASSERT_TRUE(WaitFor([&] { return Listed() == "Complete"; }));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join('\n').toStdString();
}
