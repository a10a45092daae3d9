// A document object's history and its sign-off against KVLocalServer (signed once, by a
// session with the right to), the handwriting frame and its stroke stream, and the load-results
// window.

#include "InsuranceTestSuite.h"
#include "UiTestSupport.h"
#include "ZOLTEditorTestSupport.h"

#include "uDigitalInk.h"
#include "uLoadResultsToolWindow.h"
#include "uObjectCommentViewer.h"
#include "uObjectSignOff.h"
#include "uZOLTInterfacedObjects.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString Signable = QStringLiteral("SIGNME01");
// Tracking rows refer to the object by this key and not by its ObjectID, so the history is looked
// up by it.
const QString ObjManKey = QStringLiteral("ABCDEF0123456789ABCDEF0123456789");

class ObjectSignOffEndToEnd : public TInsuranceTestSuite {
protected:
    // Hides the base's static function of the same name, so it has to call that one itself, and
    // first, because the server and its database must exist before users are added. The users are
    // written straight into the database file.
    static void SetUpTestSuite() {
        TInsuranceTestSuite::SetUpTestSuite();
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(QStringLiteral("UPDATE UserPasswords SET MustChange = 0"));
        LocalServerLogin::AddUserWithAdministratorPassword(File, 21, QStringLiteral("signer"), 2);
        LocalServerLogin::AddUserWithAdministratorPassword(File, 22, QStringLiteral("cosigner"), 2);
        LocalServerLogin::AddUserWithAdministratorPassword(File, 23, QStringLiteral("viewer"), 3);
        File.Exec(QStringLiteral("INSERT OR IGNORE INTO UserGroups (GroupID, GroupName) VALUES (3, "
                                 "'Readers')"));
        // Sets the rights the server goes by: group 2, with signer and cosigner, gets 17 and may
        // sign, while group 3, with viewer, gets 1 and may not.
        File.Exec(QStringLiteral("INSERT OR REPLACE INTO GroupPermissions (GroupID, PermissionKey, "
                                 "PermissionValue) VALUES (2, 'SIGNOBJECTS', 17), (3, "
                                 "'SIGNOBJECTS', 1)"));
    }
    // The database is shared by the suite's tests. Replacing the row sets the object back to "N"
    // after a test that signed it, and emptying ObjTk lets each test count its own tracking rows.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Exec(QStringLiteral("DELETE FROM ObjTk"));
        Exec(QStringLiteral("INSERT OR REPLACE INTO Obj (ObjectID, ObjectFolderID, ObjectStatus, "
                            "ObjManID) VALUES ('%1', '0D5C1E7A2B3F4A6C9E8D7B6A5C4D3E23', 'N', '%2')")
                 .arg(Signable, ObjManKey));
    }

    // The sign-off's writes as one batch of the session.
    static void SignAs(const LocalServerLogin::TSession &Session, const QString &TrackID) {
        TLegacySQLArray Batch;
        for (const QString &SQL :
             {QStringLiteral("UPDATE Obj SET ObjectStatus = 'S' WHERE ObjectID = '%1'").arg(Signable),
              QStringLiteral("INSERT INTO ObjTk (OBJECTTRACKID, OBJECTTRACKDATE, OBJMANID, USERID, "
                             "ACTIONTAKEN) VALUES ('%1', 45000, '%2', 21, 'S')")
                  .arg(TrackID, ObjManKey)}) {
            auto *Statement = new TLegacySQL;
            Statement->SetSQL(SQL);
            Batch.Add(Statement);
        }
        CoLegacyDataSvc::Create(Session.Message, Session.Channel)->LegacyExecSQL(&Batch);
    }
    // The three users were created with the administrator's password, so this one logs in each of
    // them.
    static QString Password() { return LocalServerLogin::AdministratorPassword(*Server); }
};

class TFinishNotes : public TZOLTInterfacedObject, public ISignOffFinish {
    KV_INTERFACES(TZOLTInterfacedObject, ISignOffFinish)

public:
    // Notes both IDs as "ObjectID/ObjManID", so a test can check the arguments as well as the
    // number of calls.
    void SignOffFinish(const QString &ObjectID, const QString &ObjManID) override {
        Calls << ObjectID + QLatin1Char('/') + ObjManID;
    }
    QStringList Calls;
};

TEST_F(ObjectSignOffEndToEnd, SigningOnceThenTheSignedObjectIsRefusedAndUnchanged) {
    // This is the client's copy of the right, which the dialog goes by. The server has its own in
    // GroupPermissions.
    Login().Values[QStringLiteral("SIGNOBJECTS")] = 17;
    auto *Finish = NewInterfaced<TFinishNotes>();
    // Holds a reference for the whole test. Without it, the object could be released with the last
    // reference taken during the sign-off, and Finish would dangle when its calls are read.
    TInterfacePtr<ISignOffFinish> Keep(Finish);
    // Has to be set up before ObjectSignOff, which returns only after the dialog has been closed.
    WhenShown<TfrmObjectSignOff>([](TfrmObjectSignOff &Dialog) {
        QTest::mouseClick(Dialog.bbnOk, Qt::LeftButton);
    });
    EXPECT_EQ(ObjectSignOff(Signable, Main, Finish), mrOk);
    EXPECT_EQ(Finish->Calls, QStringList{Signable + "/" + ObjManKey});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjectStatus FROM Obj WHERE ObjectID = '%1'").arg(Signable)),
              QStringList{"S"});
    // The tracking ID is made up during the sign-off, so only its length of 32 can be checked.
    EXPECT_EQ(Rows(QStringLiteral("SELECT OBJMANID || '|' || ACTIONTAKEN || '|' || "
                                  "length(OBJECTTRACKID) FROM ObjTk")),
              QStringList{ObjManKey + "|S|32"});

    // No dialog handler is set this time: the refusal comes as a message box, and EAbort then ends
    // the call. The answerer must exist beforehand, or the box would wait for a click.
    TMessageBoxAnswerer Answers({mrOk});
    EXPECT_THROW(ObjectSignOff(Signable, Main, Finish), EAbort);
    ASSERT_EQ(Answers.Shown.size(), 1);
    EXPECT_TRUE(Answers.Shown.front().contains(QStringLiteral("This object has already been signed.")));
    EXPECT_TRUE(Answers.Shown.front().startsWith(QStringLiteral("Problem")));
    // The refused attempt adds no tracking row and does not call the finish handler again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ObjTk")), QStringList{"1"});
    EXPECT_EQ(Finish->Calls.size(), 1);
}

TEST_F(ObjectSignOffEndToEnd, AUserWithTheViewBitOnlyMayNotSign) {
    Login().Values[QStringLiteral("SIGNOBJECTS")] = 1;
    TMessageBoxAnswerer Answers({mrOk});
    EXPECT_THROW(ObjectSignOff(Signable, Main, nullptr), EAbort);
    ASSERT_EQ(Answers.Shown.size(), 1);
    EXPECT_TRUE(Answers.Shown.front().contains(
        QStringLiteral("You do not have permission to do this task.")));

    // Nor does the server take the writes from such a session.
    LocalServerLogin::TSession Viewer(*Server, QStringLiteral("viewer"), Password());
    ASSERT_TRUE(Viewer.LoggedIn);
    // Uses try and catch instead of EXPECT_THROW because the message matters: any other failure
    // would throw too, but not with the text about permission.
    try {
        SignAs(Viewer, QStringLiteral("AAAA0000000000000000000000000001"));
        ADD_FAILURE() << "the server signed for a view-only user";
    } catch (const Exception &E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("You do not have permission to do this task.")))
            << E.Message().toStdString();
    }
    // Neither statement of the refused batch may leave a trace: the status is still "N" and there
    // is no tracking row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ObjectStatus FROM Obj WHERE ObjectID = '%1'").arg(Signable)),
              QStringList{"N"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ObjTk")), QStringList{"0"});
}

TEST_F(ObjectSignOffEndToEnd, TwoSessionsSigningAtOnceLeaveOneTrackingRow) {
    // Both looked and saw an unsigned object; the second's transaction meets the signed one.
    LocalServerLogin::TSession First(*Server, QStringLiteral("signer"), Password());
    LocalServerLogin::TSession Second(*Server, QStringLiteral("cosigner"), Password());
    ASSERT_TRUE(First.LoggedIn && Second.LoggedIn);
    // The batches run one after the other, so the result does not depend on timing. Both users
    // have the right to sign and the tracking IDs differ, so the second is refused because the
    // object is signed and not over rights or a duplicate key.
    SignAs(First, QStringLiteral("AAAA0000000000000000000000000002"));
    EXPECT_THROW(SignAs(Second, QStringLiteral("AAAA0000000000000000000000000003")), Exception);
    EXPECT_EQ(Rows(QStringLiteral("SELECT OBJECTTRACKID FROM ObjTk")),
              QStringList{"AAAA0000000000000000000000000002"});
}

TEST_F(ObjectSignOffEndToEnd, TheHistoryNamesKnownUsersAndLeavesUnknownOnesBlank) {
    // The second row names user 999, who has no entry in Users, and has no recipient. Its action
    // "F" is a known code, so the empty action name expected below comes from the missing user.
    Exec(QStringLiteral("INSERT INTO ObjTk (OBJECTTRACKID, OBJECTTRACKDATE, OBJMANID, USERID, "
                        "TOUSERID, OBJECTCOMMENTS, ACTIONTAKEN) VALUES "
                        "('T1000000000000000000000000000001', 45000, '%1', 21, 22, 'Bitte prüfen', "
                        "'R'), ('T1000000000000000000000000000002', 45001, '%1', 999, NULL, "
                        "'Gone', 'F')")
             .arg(ObjManKey));
    Exec(QStringLiteral("UPDATE Users SET FirstName = 'Sig', LastName = 'Ner' WHERE UserID = 21"));
    Exec(QStringLiteral("UPDATE Users SET FirstName = 'Co', LastName = 'Signer' WHERE UserID = 22"));
    TfrmObjectCommentViewerSubForm Viewer(nullptr);
    Viewer.LoadComments(ObjManKey, QStringLiteral("Lab Report"));
    // This local hides the fixture's Rows helper for the rest of the test.
    TClientDataSet *Rows = Viewer.memComments;
    ASSERT_EQ(Rows->RecordCount(), 2);
    Rows->First();
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("USERNAME"))->AsString(), QStringLiteral("Sig Ner"));
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("ACTIONTAKENNAME"))->AsString(), QStringLiteral("Routed"));
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("TOUSERNAME"))->AsString(), QStringLiteral("Co Signer"));
    Rows->Next();
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("USERNAME"))->AsString(), QString());
    EXPECT_EQ(Rows->FieldByName(QStringLiteral("ACTIONTAKENNAME"))->AsString(), QString())
        << "a tracking row of a user who is gone keeps both empty";
    // Day 45000, counted from 30 December 1899, is 15 March 2023, hence the date in the text. The
    // title comes first, then a blank line, then the entry's heading and its comment.
    const QString Text = Viewer.ContinuousText();
    EXPECT_TRUE(Text.startsWith(QStringLiteral("Lab Report\n\n03/15/2023 - Sig Ner - Routed\nBitte "
                                               "prüfen\n")))
        << Text.toStdString();
}

// -- digital ink

class DigitalInk : public ZOLTEditorTest {};

TEST_F(DigitalInk, ADraggedStrokeSavedAndReadBackDrawsTheSameBitmap) {
    auto *Frame = TZOLTFrame::Create<TfraDigitalInk>(FOwner.get());
    Frame->show();
    ASSERT_TRUE(Frame->InkPresent());
    EXPECT_FALSE(Frame->lblNoInk->isVisibleTo(Frame));
    QTest::mousePress(Frame->pnlInk, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Twenty moves from X = 25 to 120. The last gives y = 20 + 120 / 4 = 50, the point where the
    // button is released. The test asks for more than 10 points, so it does not depend on each
    // move being recorded.
    for (int X = 25; X <= 120; X += 5)
        QTest::mouseMove(Frame->pnlInk, QPoint(X, 20 + X / 4));
    QTest::mouseRelease(Frame->pnlInk, Qt::LeftButton, Qt::NoModifier, QPoint(120, 50));
    ASSERT_EQ(Frame->InkColl()->Strokes().size(), 1u);
    EXPECT_GT(Frame->InkColl()->Strokes().front().Points.size(), 10u);
    EXPECT_EQ(Frame->InkColl()->Strokes().front().PenWidth, 100);

    QImage Direct;
    Frame->RenderToBitmap(&Direct);
    TMemoryStream Stream;
    // Writes 24 bytes and leaves the position behind them. Saving must drop the old content and
    // also return to 0, or the reader that follows would meet stale bytes or start at the end.
    Stream.WriteBuffer("stale bytes that must go", 24);
    Frame->InkIO()->SaveInkToStream(Frame->InkColl(), &Stream);
    EXPECT_EQ(Stream.Position(), 0);
    QImage FromStream;
    Frame->InkIO()->RenderToBitmapFromStream(&Stream, &FromStream);
    EXPECT_FALSE(Direct.isNull());
    EXPECT_EQ(FromStream, Direct);
    // The stroke runs from the upper left to the lower right, so the lower left corner is free of
    // ink.
    EXPECT_EQ(Direct.pixelColor(0, Direct.height() - 1).alpha(), 0) << "transparent where there is no ink";

    Frame->Clear();
    EXPECT_TRUE(Frame->InkColl()->Strokes().empty());
}

TEST_F(DigitalInk, MissingArgumentsAndForeignBytesAreRefused) {
    TDigitalInkIO IO;
    QImage Bitmap;
    TMemoryStream Stream;
    TInkCollector Collector;
    // Each call leaves out a different argument: the ink, the target stream and the source stream.
    // All three must answer with the same message.
    for (const auto &Call : std::vector<std::function<void()>>{
             [&] { IO.RenderToBitmap(nullptr, &Bitmap); },
             [&] { IO.SaveInkToStream(&Collector, nullptr); },
             [&] { IO.RenderToBitmapFromStream(nullptr, &Bitmap); }}) {
        try {
            Call();
            ADD_FAILURE() << "no error";
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), QStringLiteral("TDigitalInkIO: one or more params not assigned!"));
        }
    }
    // A valid stroke with its last three bytes cut off: the beginning is right, so the reader only
    // finds out when the data runs short.
    QByteArray Truncated = TDigitalInkIO::Serialize({TInkStroke{{{1, 2}, {3, 4}}, 100, Qt::black}});
    Truncated.chop(3);
    // QByteArrayLiteral takes its length from the literal, so the zero byte in the first input
    // does not end it early. Each input must raise, and not yield part of a stroke list.
    for (const QByteArray &Bytes : {QByteArrayLiteral("ISF\x00\x01"), Truncated,
                                    QByteArrayLiteral("KVINK\x01\xff\xff\xff\xff")})
        EXPECT_THROW(TDigitalInkIO::Deserialize(Bytes), Exception) << Bytes.toHex().constData();
}

// -- load results

TEST(LoadResultsToolWindow, CountsInTheCaptionsAndAnAbortingErrorKeepsItsLine) {
    TComponent Owner;
    TfrmLoadResultsToolWindow Window(&Owner);
    Window.BeginUpdate();
    Window.AddMessage(QStringLiteral("Loading"));
    for (const char *Line : {"a", "b", "c"})
        Window.AddAdded(QLatin1String(Line));
    // The counts are checked after the update has ended. A group without lines then shows "(0)",
    // while after Clear the caption stands without a number.
    Window.EndUpdate();
    EXPECT_EQ(Window.Added()->text(0), QStringLiteral("Added (3)"));
    EXPECT_EQ(Window.Matched()->text(0), QStringLiteral("Matched (0)"));
    EXPECT_EQ(Window.tvwResults->topLevelItem(Window.tvwResults->topLevelItemCount() - 1),
              Window.Results());
    EXPECT_TRUE(Window.Results()->isExpanded());
    // Asking for an abort raises EAbort, but only after the line is in the tree, so the user can
    // still read what stopped the load. The line lands below the results node, which was last
    // until then.
    EXPECT_THROW(Window.AddError(QStringLiteral("Bad line"), true), EAbort);
    EXPECT_EQ(Window.tvwResults->topLevelItem(Window.tvwResults->topLevelItemCount() - 1)->text(0),
              QStringLiteral("Bad line"));
    Window.Clear();
    EXPECT_EQ(Window.tvwResults->topLevelItemCount(), 1);
    EXPECT_EQ(Window.Added()->text(0), QStringLiteral("Added"));
    Window.show();
    Window.Close();
    EXPECT_FALSE(Window.isVisible()) << "closing hides the window, which stays";
}

} // namespace
