// The feeds window against KVLocalServer, logged in as the program logs in: the list newest
// first with names cut to 30 and unread subjects bold, read marks told to the server first,
// documents in both stored forms and damaged ones, Ctrl+A, the panel's width across logins,
// and "Check For New" leading to a notification whose "View Feed" opens the window on it.

#include "Feeds.Main.h"
#include "Feeds.Notifications.Client.h"

#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "MainLoginTestSupport.h"
#include "UiTestSupport.h"
#include "WaitFor.h"
#include "ZOLTLoginTestSupport.h"

#include "ZOLT.Notifications.Cache.h"
#include "ZOLT.Notifications.Viewer.h"
#include "uZOLTEventDirector.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTPreviewFastReport.h"

#include "Report/ReportPages.h"
#include "Report/frxClass.h"
#include "RichText/RVNative.h"
#include "RichText/RVStyle.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSplitter>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The texts keep the order of the menu's actions, so an index found in this list is also the index
// of the action in Menu->actions(). The notification test triggers "View Feed" that way.
QStringList Captions(const QMenu *Menu) {
    QStringList Result;
    for (const QAction *Action : Menu->actions())
        Result << Action->text();
    return Result;
}

// Reads the text the subject column displays, from the top row down, so a cut name comes back cut
// and the order is the one on screen.
QStringList Subjects(const TfrmZOLTFeedMain &Form) {
    QStringList Result;
    for (int I = 0; I < Form.tlsFeedHeaders->Count(); ++I)
        Result << Form.tlsFeedHeaders->Items(I)->DisplayText(Form.colSubject->Index());
    return Result;
}

// Whether the list draws the subject of the node bold, as it paints it.
bool DrawnBold(TfrmZOLTFeedMain &Form, TTreeListNode *Node) {
    // The canvas only gives the painter a device to stand on. No pixel is read back: the answer is
    // the font the handler leaves in Cell.
    QImage Canvas(10, 10, QImage::Format_ARGB32);
    QPainter Painter(&Canvas);
    TTreeListCellDraw Cell(Painter);
    Cell.Node = Node;
    Cell.Column = Form.colSubject;
    // Calls the list's own drawing handler for this one cell, so the test needs no repaint and
    // follows the same rule for bold as the window.
    Form.tlsFeedHeaders->OnCustomDrawCell(Form.tlsFeedHeaders, Cell);
    return Cell.Font.bold();
}

// The open feed window, or the one on that feed.
TfrmFeedMain *FindFeedWindow(const QString &FeedID) {
    // A form already destroyed reads as null through its QPointer and fails the cast. One being
    // released is passed over, since it can stay in the list until the event loop has removed it.
    // An empty FeedID accepts the first feed window found.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Feed = dynamic_cast<TfrmFeedMain *>(Form.data()); Feed && !Feed->Releasing())
            if (FeedID.isEmpty() || Feed->CurrentFeedID() == FeedID)
                return Feed;
    return nullptr;
}

// Each test gets a server and a login of its own, so rows added or deleted in one test do not
// reach the next. The window under test is opened by the test itself, after it has prepared the
// feeds.
class FeedsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The zone is fixed so that dates do not depend on the machine. tzset makes the C library
        // take up the changed variable.
        qputenv("TZ", "UTC");
        tzset();
        Session = std::make_unique<TLoginTestSession>(Server.Port());
        // A failed ASSERT in LogIn returns from LogIn alone, so SetUp still builds the main form.
        // GoogleTest then skips the test body but runs TearDown, which has to cope with a session
        // that is not logged in.
        LogIn();
        Main = TForm::CreateForm<TForm>(nullptr);
        Main->SetFormStyle(TFormStyle::fsMDIForm);
        Application().SetMainForm(Main);
        Main->resize(1000, 700);
        Main->Show();
    }
    // The order matters: feed windows close while the session still exists, the application lets
    // go of the main form before it is deleted, and the pending messages run before the logout and
    // the end of the session.
    void TearDown() override {
        CloseWindows();
        Application().SetMainForm(nullptr);
        delete Main;
        Application().ProcessMessages();
        // A test can end logged out, for instance when the second login of
        // ThePanelWidthSurvivesANewLogin fails, so the state is asked first.
        if (Session && Session->Login().LoggedIn())
            Session->Login().LogOut(false);
        Session.reset();
    }
    void LogIn() {
        // The answers are handed to the driver before Login() is called, because Login() returns
        // only when the login is over and leaves no later moment to give them.
        AnswerProgramLogin(Driver, QStringLiteral("admin"),
                           LocalServerLogin::AdministratorPassword(Server));
        ASSERT_TRUE(Session->Login().Login()) << Driver.Unexpected.join(u' ').toStdString();
    }
    void CloseWindows() {
        // Windows are closed rather than deleted, so they go through their own closing. The main
        // form and forms that are not TfrmZOLTForm stay open. A form that an earlier turn
        // destroyed reads as null and is skipped.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main && dynamic_cast<TfrmZOLTForm *>(Form.data()))
                static_cast<TfrmZOLTForm *>(Form.data())->Close();
        // Closing may finish only in later events. One round of messages and 20 ms of event loop
        // let those run before the caller looks for windows again.
        Application().ProcessMessages();
        QTest::qWait(20);
    }
    // The QuickNav item's way in.
    TfrmFeedMain *OpenFromQuickNav() {
        // Opens the window through the plug-in manager by item type and ID instead of constructing
        // it, so the registration is tested too. The ID must equal the Index checked in
        // TheQuickNavItemOpensTheFeedsWindow.
        Session->Globals().PlugInManager->ExecuteItem(
            QLatin1String(ZOLTPlugInItemTypes::QuickNav),
            QStringLiteral("B264332D1ED34C65BFB2EB565209599C"), QString(),
            QCoreApplication::applicationFilePath());
        // The result is null if no window opened, which callers assert on. The fixed size gives
        // layout checks the same geometry in each run.
        TfrmFeedMain *Form = FindFeedWindow(QString());
        if (Form)
            Form->resize(800, 500);
        return Form;
    }
    QString AddFeed(const QString &Name, double Published, const QByteArray &Data,
                    const QString &Format) {
        // The counter runs on through all tests of the process, so neither a feed ID nor a
        // connection name is used twice. The first call pads 1 to twelve digits and gives
        // {00000000-0000-4000-8000-000000000001}.
        static int Count = 0;
        const QString ID =
            QStringLiteral("{00000000-0000-4000-8000-%1}").arg(++Count, 12, 10, QLatin1Char('0'));
        const QString Connection = QStringLiteral("feeds-test-%1").arg(Count);
        {
            // The database and query objects live in this inner block because Qt wants them gone
            // before removeDatabase takes the connection away.
            QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
            Db.setDatabaseName(Server.DatabaseFile());
            // EXPECT is used because ASSERT returns without a value and does not compile in a
            // function that returns a string.
            EXPECT_TRUE(Db.open());
            QSqlQuery Q(Db);
            Q.prepare(QStringLiteral("INSERT INTO Feeds (FeedID, FeedName, PublishDateTime, "
                                     "FeedData, FeedFormat) VALUES (?, ?, ?, ?, ?)"));
            // Values are bound by position, so this order has to follow the column list above. The
            // document goes in as a byte array and is therefore stored as a blob.
            for (const QVariant &V : {QVariant(ID), QVariant(Name), QVariant(Published),
                                      QVariant(Data), QVariant(Format)})
                Q.addBindValue(V);
            EXPECT_TRUE(Q.exec());
        }
        QSqlDatabase::removeDatabase(Connection);
        return ID;
    }

    // Declared first, so it is destroyed last: the session takes its port from this server and
    // must not outlive it.
    LocalServerFixture Server{LocalServerFixture::DefaultProgram(),
                              {QStringLiteral("--login-delay"), QStringLiteral("0")}};
    // Collects the messages of exceptions that reach the application. Most tests end by checking
    // that it is empty, since an action that failed would otherwise pass unnoticed.
    TCaughtExceptions Caught;
    TModalDriver Driver;
    std::unique_ptr<TLoginTestSession> Session;
    TForm *Main = nullptr;
};

} // namespace

TEST_F(FeedsEndToEnd, TheQuickNavItemOpensTheFeedsWindow) {
    const auto Item = FeedsMain::CreateQuickNavPlugInItem();
    EXPECT_EQ(Item->ItemTypeID, QLatin1String(ZOLTPlugInItemTypes::QuickNav));
    EXPECT_EQ(Item->Index, QStringLiteral("B264332D1ED34C65BFB2EB565209599C"));
    EXPECT_EQ(Item->Title, QStringLiteral("Kelvaro Feed"));
    TfrmFeedMain *Form = OpenFromQuickNav();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Kelvaro Feed"));
    EXPECT_EQ(Form->HelpContext(), 1520);
    // This is the width for a user who has not set one. The width test below uses 301 so that the
    // two cannot be confused.
    EXPECT_EQ(Form->PanelWidth(), 233);
}

TEST_F(FeedsEndToEnd, AUserWithoutFeedsSeesTheTextAndNoMarkActions) {
    // The rows the server starts with go before the window opens, because the window reads its
    // list on opening.
    LocalServerLogin::TDatabaseFile(Server.DatabaseFile())
        .Exec(QStringLiteral("DELETE FROM Feeds"));
    TfrmFeedMain *Form = OpenFromQuickNav();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->tlsFeedHeaders->Count(), 0);
    // isVisibleTo asks whether the label would show along with the form, so the answer does not
    // depend on the form itself being on screen.
    EXPECT_TRUE(Form->lblNoFeeds->isVisibleTo(Form));
    EXPECT_EQ(Form->lblNoFeeds->text(), QStringLiteral("There are no feeds to view."));
    EXPECT_FALSE(Form->actMarkRead->isEnabled());
    EXPECT_FALSE(Form->actMarkUnread->isEnabled());
    EXPECT_TRUE(Form->rvwFeed->PlainText().isEmpty());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(FeedsEndToEnd, ListsNewestFirstCutsNamesAndMarksReadOnTheServerFirst) {
    const QString Long = QStringLiteral("Ärzte-Rundschreiben über die neuen Abrechnungsregeln");
    // The date is later than those of the three feeds already stored, which puts this one on top.
    // In the RTF text \'fc is one byte given by two hex digits, ü in the ANSI code page, so the r
    // after it is text again.
    const QString LongID = AddFeed(Long, 46380, "{\\rtf1\\ansi Neue Regeln f\\'fcr alle.\\par}",
                                   QStringLiteral("RTF"));
    TfrmFeedMain *Form = OpenFromQuickNav();
    ASSERT_NE(Form, nullptr);
    // The cut counts characters, not bytes: the 30 characters kept read "Ärzte-Rundschreiben über
    // die n", with each umlaut counted once.
    ASSERT_EQ(Subjects(*Form), (QStringList{Long.left(30), "Holiday office hours",
                                            "Spring release notes", "Welcome to Kelva"}));
    // The newest is selected and shown; viewing marks nothing read.
    EXPECT_EQ(Form->CurrentFeedID(), LongID);
    EXPECT_EQ(Form->rvwFeed->PlainText().trimmed(), QStringLiteral("Neue Regeln für alle."));
    TTreeListNode *Top = Form->tlsFeedHeaders->TopNode();
    EXPECT_TRUE(DrawnBold(*Form, Top));
    EXPECT_TRUE(Form->actMarkRead->isVisible());
    EXPECT_FALSE(Form->actMarkUnread->isVisible());
    // The date stands below the subject.
    const QRect Subject = Form->tlsFeedHeaders->CellRect(Top, Form->colSubject->Index());
    const QRect Published = Form->tlsFeedHeaders->CellRect(Top, Form->colPublished->Index());
    EXPECT_GE(Published.top(), Subject.bottom());
    EXPECT_EQ(Published.left(), Subject.left());

    ShowActive(*Main);
    ClickToolbarItem(Form->tbrFeeds, Form->actMarkRead);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    LocalServerLogin::TDatabaseFile File(Server.DatabaseFile());
    // Exactly one row shows both that the click reached the server and that selecting and viewing
    // the feed had stored no mark before it.
    EXPECT_EQ(File.Rows(QStringLiteral("SELECT FeedID FROM FeedReads")), QStringList{LongID});
    // The top node is fetched again instead of reusing Top, which may not outlive a rebuild of the
    // list.
    EXPECT_FALSE(DrawnBold(*Form, Form->tlsFeedHeaders->TopNode()));
    EXPECT_TRUE(Form->actMarkUnread->isVisible());
    EXPECT_FALSE(Form->actMarkRead->isVisible());
    EXPECT_EQ(Form->CurrentFeedID(), LongID);

    // A refusal of the server leaves the row as it was.
    File.Exec(QStringLiteral("DELETE FROM Feeds WHERE FeedID = '%1'").arg(LongID));
    // The feed was removed in the database file while the list still shows it, so the server has
    // nothing to unmark and refuses. The row stays plain and "Mark Unread" stays offered because
    // the list changes only after the server has agreed.
    Form->actMarkUnread->trigger();
    EXPECT_EQ(Caught.Messages, QStringList{QStringLiteral("There is no feed ") + LongID});
    EXPECT_FALSE(DrawnBold(*Form, Form->tlsFeedHeaders->TopNode()));
    EXPECT_TRUE(Form->actMarkUnread->isVisible());

    // "Refresh" asks again: the feed is gone and the newest of the rest is selected.
    Caught.Messages.clear();
    Form->actRefresh->trigger();
    EXPECT_EQ(Form->tlsFeedHeaders->Count(), 3);
    EXPECT_EQ(Form->rvwFeed->PlainText().trimmed(),
              QStringLiteral("Support keeps shorter hours over the holidays."));
}

TEST_F(FeedsEndToEnd, DocumentsInEitherFormDamagedOnesAndCtrlA) {
    QTextDocument Source;
    TRVStyle Style;
    Style.StyleMode = TRVStyleMode::rvsmDynamic;
    Source.setPlainText(QStringLiteral("Native Grüße"));
    // A valid document made by the library's own writer. Its first half serves below as the
    // damaged one: it begins like a real document and breaks off in the middle.
    const QByteArray Native = SaveRVF(Source, Style);
    const QString NativeID =
        AddFeed(QStringLiteral("Native"), 46381, Native, QStringLiteral("RVF"));
    const QString DamagedID = AddFeed(QStringLiteral("Damaged"), 46382,
                                      Native.left(Native.size() / 2), QStringLiteral("RVF"));
    // A format that is neither RTF nor RVF; the view names it in its message.
    const QString OtherID =
        AddFeed(QStringLiteral("Other"), 46383, "<html></html>", QStringLiteral("HTML"));

    // The native feed is the oldest of the three added here, so showing it proves that the window
    // went by the ID and did not just select the newest.
    TfrmFeedMain *Form = TfrmZOLTFeedMain::OpenToFeed<TfrmFeedMain>(NativeID);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->CurrentFeedID(), NativeID);
    EXPECT_EQ(Form->rvwFeed->PlainText().trimmed(), QStringLiteral("Native Grüße"));

    // Clicking the damaged feed's row shows why in the view; the window goes on.
    ShowActive(*Main);
    // This window did not come from OpenFromQuickNav, so it gets its size here, before the cell
    // rectangle for the click is taken.
    Form->resize(800, 500);
    TTreeListNode *Damaged = Form->tlsFeedHeaders->FindNodeByKeyValue(Variant(DamagedID));
    ASSERT_NE(Damaged, nullptr);
    const QRect Row = Form->tlsFeedHeaders->CellRect(Damaged, Form->colSubject->Index());
    // The click goes to the viewport, since that is the widget that paints the rows and the one
    // CellRect measures in.
    QTest::mouseClick(Form->tlsFeedHeaders->viewport(), Qt::LeftButton, {}, Row.center());
    EXPECT_EQ(Form->CurrentFeedID(), DamagedID);
    EXPECT_EQ(Form->rvwFeed->PlainText().trimmed(),
              QStringLiteral("This feed cannot be shown: its document is damaged."));
    // Moving the focus in code is enough to load the document, just as the click was.
    Form->tlsFeedHeaders->SetFocusedNode(
        Form->tlsFeedHeaders->FindNodeByKeyValue(Variant(OtherID)));
    EXPECT_EQ(Form->rvwFeed->PlainText().trimmed(),
              QStringLiteral("This feed is in a format that cannot be shown (HTML)."));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();

    // Too large a document is not read.
    Form->LoadFeedDocument(QByteArray(TfrmZOLTFeedMain::MaxFeedSize + 1, 'x'),
                           QStringLiteral("RTF"));
    // The array is one byte over MaxFeedSize, the smallest size that is refused. The format given
    // is one the view can read, so the message can only come from the size.
    EXPECT_EQ(Form->rvwFeed->PlainText().trimmed(),
              QStringLiteral("This feed is too large to be shown."));

    // Ctrl+A selects the whole document and types nothing.
    Form->tlsFeedHeaders->SetFocusedNode(
        Form->tlsFeedHeaders->FindNodeByKeyValue(Variant(NativeID)));
    // The key goes to the view, which needs the focus for it. The native feed was focused again
    // just before, because the view still held the message about the size.
    Form->rvwFeed->setFocus();
    QTest::keyClick(Form->rvwFeed, Qt::Key_A, Qt::ControlModifier);
    const QTextCursor Selection = Form->rvwFeed->textCursor();
    EXPECT_EQ(Selection.selectionStart(), 0);
    EXPECT_EQ(Selection.selectedText(), QStringLiteral("Native Grüße"));
    // An A that was typed would have replaced the selected text, so the unchanged document shows
    // the key was taken as a command alone.
    EXPECT_EQ(Form->rvwFeed->PlainText().trimmed(), QStringLiteral("Native Grüße"));
}

TEST_F(FeedsEndToEnd, ThePanelWidthSurvivesANewLogin) {
    TfrmFeedMain *Form = OpenFromQuickNav();
    ASSERT_NE(Form, nullptr);
    ShowActive(*Main);
    Form->SetPanelWidth(301);
    QTest::qWait(20);
    // Reads the splitter itself, so the property is known to have moved the real panel and not
    // just to have kept a number.
    EXPECT_EQ(Form->splMain->sizes().value(0), 301);
    CloseWindows();
    ASSERT_EQ(FindFeedWindow(QString()), nullptr);
    // The window is closed before the logout and a new one opened after the next login, so 301
    // cannot come from a window still in memory. The server and its database stay the same
    // throughout.
    ASSERT_TRUE(Session->Login().LogOut(false));
    LogIn();
    Form = OpenFromQuickNav();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->PanelWidth(), 301);
}

TEST_F(FeedsEndToEnd, CheckForNewNotifiesAndViewFeedOpensTheWindowOnThatFeed) {
    // Polling every 20 ms brings the server's event quickly, and it is switched on before the
    // check is asked for.
    ZOLTEventDirector()->SetPollIntervalInMS(20);
    ZOLTEventDirector()->SetActive(true);
    TfrmFeedMain *Form = OpenFromQuickNav();
    ASSERT_NE(Form, nullptr);
    ShowActive(*Main);
    QStringList Shown;
    // Has to be set before the click: the message box holds up the click until it is answered, so
    // nothing after the click could answer it.
    WhenShown<TfrmMessageBox>([&Shown](TfrmMessageBox &Box) {
        Shown << Box.Caption() << Box.lblMessage1->text();
        Box.bbnOk->Click();
    });
    ClickToolbarItem(Form->tbrMain, Form->actCheckForNew);
    EXPECT_EQ(Shown, (QStringList{"Information",
                                  "Application will check for new feeds in next 30 seconds.  If "
                                  "there are new feeds, you will receive a notification."}));
    // The three feeds are those stored at the start. The window opened from the notification
    // further down lists four.
    EXPECT_EQ(Form->tlsFeedHeaders->Count(), 3) << "the list waits for the notification";

    const QString PlugInID(TZOLTFeedsNotificationsConsts::PlugInID);
    TZOLTNotification *Notice = nullptr;
    // The cache is asked for anew on each attempt and may still be null on the first ones. WaitFor
    // repeats the search until a notification of this plug-in turns up or its time is over.
    ASSERT_TRUE(WaitFor([&] {
        TZOLTNotificationsCache *Cache = ZOLTNotificationsCache();
        for (int I = 0; Cache && I < Cache->WorkList().Count(); ++I)
            if (Cache->WorkList().Items(I)->PlugInID() == PlugInID)
                Notice = Cache->WorkList().Items(I);
        return Notice != nullptr;
    }));
    TZOLTFeedsNotificationsData Payload;
    // The notification carries the feed's ID in its data string, and that ID is what the window is
    // looked up by below.
    Payload.SetAsString(Notice->Data());
    ASSERT_FALSE(Payload.FeedID().isEmpty());

    auto *Viewer =
        TfrmZOLTForm::Create<TfrmZOLTNotificationsViewer>(nullptr, TZOLTNotificationType::ntInfo);
    // Frees the viewer when the test body ends, before TearDown closes the other windows and logs
    // out.
    const std::unique_ptr<TfrmZOLTNotificationsViewer> Owned(Viewer);
    Viewer->LoadNotifications();
    // The action menu belongs to the focused notification, so the new one must have the focus
    // before "View Feed" is looked up.
    ASSERT_EQ(Viewer->FocusedNotificationID(), Notice->NotificationID());
    const QStringList Actions = Captions(Viewer->pmActions);
    ASSERT_TRUE(Actions.contains(QStringLiteral("View Feed"))) << Actions.join(u',').toStdString();
    Viewer->pmActions->actions().at(Actions.indexOf(QStringLiteral("View Feed")))->trigger();
    TfrmFeedMain *Opened = FindFeedWindow(Payload.FeedID());
    ASSERT_NE(Opened, nullptr);
    // The first window stays open on its own feed and a second one opens. The second reads the
    // list afresh and so has the new feed as its fourth row.
    EXPECT_NE(Opened, Form);
    EXPECT_EQ(Opened->tlsFeedHeaders->Count(), 4);
    // The 21 characters are exactly the length of "Scheduled maintenance"; the rest of the
    // document is left out of the check.
    EXPECT_EQ(Opened->rvwFeed->PlainText().trimmed().left(21),
              QStringLiteral("Scheduled maintenance"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();

    // Its payload and class are what the action needs: a wrong payload is a programming error.
    TFeedsNotificationsClientActionViewFeed Action;
    bool Dismiss = false;
    EXPECT_THROW(Action.DoExecute(nullptr, Dismiss), EAssertionFailed);
}

TEST_F(FeedsEndToEnd, PrintPreviewsTheShownFeedUnderTheWindowsCaption) {
    TfrmFeedMain *Form = OpenFromQuickNav();
    ASSERT_NE(Form, nullptr);
    ShowActive(*Main);
    ClickToolbarItem(Form->tbrMain, Form->actPrint);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
    TfrmZOLTPreviewFastReport *Preview = nullptr;
    for (const QPointer<TForm> &Open : Screen().FormList())
        if (auto *P = dynamic_cast<TfrmZOLTPreviewFastReport *>(Open.data()))
            Preview = P;
    ASSERT_NE(Preview, nullptr);
    ASSERT_NE(Preview->FactoryToFree, nullptr);
    // The prepared pages hold the finished output, so the texts gathered below are what would be
    // printed and not the report's template.
    TfrxReport *Report = Preview->FactoryToFree->Report();
    EXPECT_EQ(Preview->Caption(), QStringLiteral("Kelvaro Feed"));
    QStringList Printed;
    for (const TRptPage &Page : Report->PreparedPages().Document().Pages)
        for (const TRptItem &Item : Page.Items)
            Printed << Item.Text;
    // The window opens on the newest feed, whose text this is. The page may carry other items as
    // well, so the text only has to be among them.
    EXPECT_TRUE(Printed.contains(QStringLiteral("Support keeps shorter hours over the holidays.")))
        << Printed.join(u'|').toStdString();
}
