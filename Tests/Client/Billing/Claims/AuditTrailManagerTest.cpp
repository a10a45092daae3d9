// The audit-trail manager, its reports and the remark codes against KVLocalServer with the demo
// practice and the product's login, driven with real key and mouse events: the Claims
// Workshop's page shows the demo 277CA, row changes read the details once, a line's "Toggle
// Corrected" marks its claim, "Mark Processed" stores "P"; the report lists rejected claims
// first, a gone patient's too; the remark codes are added, found, deleted and exported.
#include "BillingSuite.h"
#include "KeyTyping.h"
#include "ReportCapture.h"
#include "UiTestSupport.h"
#include "WaitFor.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uAuditTrailManager.h"
#include "uAuditTrailReport.h"
#include "uAuditTrailReportOptions.h"
#include "uAuditTrailTextViewer.h"
#include "uBillingNeighbourWindows.h"
#include "uPlainTextAuditTrail.h"
#include "uRemitRemarkEditor.h"
#include "uRemitRemarkManager.h"

#include "KelButton.h"
#include "KelEditButton.h"
#include "uPlugInIntfBilling.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSharedResourceStrings.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The demo data must already hold this trail: no code here inserts it. SetUp adds one claim to it,
// and TearDown puts its status back instead of deleting it.
constexpr char DemoTrail[] = "7A3C0E5B9D1F4B6A8C2E4F6A8B0C1D01";
// This trail belongs to the fixture, which inserts it in SetUp and deletes it in TearDown. It is a
// bare table row with no stored file, and the empty report text checked in
// AStoredTextReportShowsAndPrintsItsText depends on that.
constexpr char TextTrail[] = "A2000000000000000000000000000001";

// The click lands on the button the toolbar made for the action, not on the action itself, so a
// disabled button swallows it as it would for a user. An action that is not on this toolbar has no
// widget and fails the assertion. That assertion leaves this helper alone, and the calling test
// runs on. The final processEvents lets queued work run before the caller checks results.
void Click(QToolBar *Bar, QAction *Action) {
    QWidget *Button = Bar->widgetForAction(Action);
    ASSERT_NE(Button, nullptr) << Action->text().toStdString();
    QTest::mouseClick(Button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Writes a PNG beside the test executable for people to look at; no test compares it. The short
// wait lets layout and painting settle after the resize. The window keeps the new size, so checks
// that follow, such as ClippedTexts, see it at that size.
void Grab(QWidget *Window, const QString &Name, QSize Size) {
    Window->resize(Size);
    QTest::qWait(30);
    Window->grab().save(QCoreApplication::applicationDirPath() + u'/' + Name +
                        QStringLiteral(".png"));
}

} // namespace

// Each test starts with two trails, the demo one and a text one, an administrator's session and an
// open main window. Tests change stored rows through the windows and read them back with SQL, so
// TearDown has to undo every kind of change they make to the trails and their claims.
class AuditTrailManager : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        // A processed text report, and a claim of the demo 277CA whose patient is gone.
        Exec(QStringLiteral("INSERT INTO AuditTrl (AuditTrailID, ClaimProfileID, AuditTrailDate, "
                            "AuditTrailDateReceived, AcceptedClaims, RejectedClaims, "
                            "OriginalFileName, PlainText, AuditTrailStatus) VALUES ('%1', 2, "
                            "45350, 45351, 0, 0, 'report-0301.txt', 'T', 'P')")
                 .arg(QLatin1String(TextTrail)));
        // No patient 99999 is meant to exist, so this claim exercises the "Unknown patient"
        // fallback in the tree and in the report. 'F' makes it a rejected claim, which gives the
        // demo trail two rejected claims and one accepted.
        Exec(QStringLiteral("INSERT INTO AuditTCL (AuditTrailClaimID, AuditTrailID, PatientID, "
                            "ClaimAccepted, ClaimAmount, ClaimMessage) VALUES "
                            "('A2000000000000000000000000000E09', '%1', 99999, 'F', 500000, "
                            "'Subscriber not found')")
                 .arg(QLatin1String(DemoTrail)));
        // The rows are in place before any window opens, so the first search already finds them.
        LogInAsAdmin();
        OpenMainWindow();
    }
    // Windows go first and rows afterwards, so no open window still shows a row that is being
    // deleted. The base class is torn down last because the statements before it still need the
    // database.
    void TearDown() override {
        Host.reset();
        // Deleting one form can take others with it. The QPointer turns null in that case, and the
        // check then skips the entry instead of deleting it twice. The main window is left to
        // CloseMainWindow.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main)
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        // This claim hangs on the demo trail, which stays, so it needs a delete of its own.
        Exec(QStringLiteral("DELETE FROM AuditTCL WHERE AuditTrailClaimID = "
                            "'A2000000000000000000000000000E09'"));
        Exec(QStringLiteral("DELETE FROM AuditTrl WHERE AuditTrailID = '%1'")
                 .arg(QLatin1String(TextTrail)));
        // A test may have marked the demo trail processed. 'U' is the state that the "Mark
        // Processed" and missing-right tests start from.
        Exec(QStringLiteral("UPDATE AuditTrl SET AuditTrailStatus = 'U' WHERE AuditTrailID = '%1'")
                 .arg(QLatin1String(DemoTrail)));
        // There is no WHERE clause: the flag is cleared on every claim, so it does not matter
        // which one a test toggled.
        Exec(QStringLiteral("UPDATE AuditTCL SET ClaimCorrected = 'F'"));
        TBillingSuite::TearDown();
    }
    // The Claims Workshop's "Audit Trails" page, placed as the workshop places it, every row
    // shown.
    TfrmAuditTrailManager *OpenPage() {
        // The host is a member, so the page's parent outlives this function and stays until
        // TearDown resets it.
        Host = std::make_unique<QWidget>();
        Host->resize(1000, 640);
        Page = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(
            BillingNeighbourWindows().Create(QLatin1String(BillingWindows::AuditTrails)));
        EXPECT_TRUE(Page);
        // The fatal ASSERT macros need a function returning void, so a missing page is recorded
        // with EXPECT and handed back as null. Callers therefore assert on the result before using
        // it.
        if (!Page)
            return nullptr;
        Page->Prepare(Host.get());
        Host->show();
        auto *Manager = dynamic_cast<TfrmAuditTrailManager *>(Page->GetWinControl());
        EXPECT_NE(Manager, nullptr);
        Click(Manager->barSearch, Manager->itmShowAll);
        return Manager;
    }
    // The details of the row the grid's keys reach, once the timer fired.
    static void GoTo(TfrmAuditTrailManager &M, const char *ID) {
        // The grid needs the focus for the key presses to move its row, and the dataset's current
        // record follows that row.
        M.grdSearch->setFocus();
        // Moves down from the current row until the dataset stands on the wanted ID, with five
        // presses at most. It does not search upwards and does not report a miss, which is why
        // most callers check AUDITTRAILID afterwards.
        for (int I = 0;
             I < 5 && M.dtSearch->FieldByName(QStringLiteral("AUDITTRAILID"))->AsString() !=
                          QLatin1String(ID);
             ++I)
            QTest::keyClick(M.grdSearch, Qt::Key_Down);
        // The wait has to outlast the manager's delay between a row change and reading the
        // details. A shorter one would let the caller look at the previous row's details.
        QTest::qWait(450);
    }
    // Flattens the tree to one string per node: text, image index and state index, parted by bars,
    // with two spaces in front of any node that has a parent. A rejected service line reads "
    // 02/12/2024 - 02/12/2024: 99213|2|-1". Collapsed children are included, so the tree need not
    // be expanded first. In the expected values image 2 is rejected and 1 accepted, while state 0
    // is corrected and -1 is no mark.
    static QStringList Nodes(TfrmAuditTrailManager &M) {
        QStringList Result;
        for (int I = 0; I < M.tlsDetails->AbsoluteCount(); ++I) {
            TTreeListNode *Node = M.tlsDetails->AbsoluteItems(I);
            Result << QStringLiteral("%1%2|%3|%4")
                          .arg(Node->Parent() ? QStringLiteral("  ") : QString(),
                               Node->DisplayText(1), QString::number(Node->ImageIndex()),
                               QString::number(Node->StateIndex()));
        }
        return Result;
    }
    std::unique_ptr<QWidget> Host;
    TInterfacePtr<IZOLTPlugInItemPanelIntf> Page;
};

TEST_F(AuditTrailManager, ThePageShowsTheTrailsAndReadsTheDetailsOnceAfterQuickChanges) {
    TfrmAuditTrailManager *M = OpenPage();
    ASSERT_NE(M, nullptr);
    ASSERT_EQ(M->dtSearch->RecordCount(), 2);
    QStringList Columns;
    for (int I = 0; I < M->grdSearch->ColumnCount(); ++I)
        Columns << M->grdSearch->Columns(I)->Caption();
    EXPECT_EQ(Columns, (QStringList{" ", "Accepted", "Claim Profile", "Date", "Received",
                                    "Original File Name", "# Acc", "$ Acc", "# Rej", "$ Rej"}));
    // Opening the page schedules a load as well. It has to finish before the counter is read, or
    // it would be counted with the key presses.
    QTest::qWait(450);
    const int Before = M->DetailLoads();
    M->grdSearch->setFocus();
    // Down, Up, Down makes three row changes in quick succession and ends on another row than it
    // began. Right after them the counter must be unchanged, and once the delay has passed it must
    // have risen by exactly one.
    for (const Qt::Key Key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down})
        QTest::keyClick(M->grdSearch, Key);
    EXPECT_EQ(M->DetailLoads(), Before);
    QTest::qWait(450);
    EXPECT_EQ(M->DetailLoads(), Before + 1);

    GoTo(*M, DemoTrail);
    // Rejected first (by name, the gone patient's too), the accepted claim with no lines last.
    const QStringList Tree = Nodes(*M);
    // Three claims and one service line make four nodes. This is a fatal check because the lines
    // below index into the list.
    ASSERT_EQ(Tree.size(), 4) << Tree.join(u'\n').toStdString();
    EXPECT_EQ(Tree[0],
              QStringLiteral("5 - Brennan, Thomas J (Tom) (02/12/2024 - 02/12/2024)|2|-1"));
    EXPECT_EQ(Tree[1], QStringLiteral("  02/12/2024 - 02/12/2024: 99213|2|-1"));
    EXPECT_EQ(Tree[2], QStringLiteral("99999 - Unknown patient|2|-1"));
    EXPECT_TRUE(Tree[3].startsWith(u"1 - Alvarez, Marco")) << Tree[3].toStdString();
    EXPECT_TRUE(Tree[3].endsWith(u"|1|-1")) << Tree[3].toStdString();
    EXPECT_TRUE(M->itmToggleCorrected->isEnabled());
    Grab(Host.get(), QStringLiteral("AuditTrailManager"), {1000, 640});
    EXPECT_TRUE(ClippedTexts(*M).isEmpty()) << ClippedTexts(*M).join(u' ').toStdString();

    // "Toggle Corrected" on the line marks its claim.
    M->tlsDetails->FullExpand();
    // Item 1 is the service line under the first claim, item 0. The focus is put on the line on
    // purpose, to show that the command climbs to the claim.
    M->tlsDetails->SetFocusedNode(M->tlsDetails->AbsoluteItems(1));
    Click(M->barDetails, M->itmToggleCorrected);
    // Read straight from the table, so the check proves the flag was stored and not just drawn.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimCorrected FROM AuditTCL WHERE AuditTrailClaimID = "
                                  "'7A3C0E5B9D1F4B6A8C2E4F6A8B0C1E02'")),
              QStringList{QStringLiteral("T")});
    // The focus moves from the line to its claim. The claim's state goes from -1 to 0 while the
    // line keeps -1, so the mark belongs to the claim alone.
    EXPECT_EQ(M->tlsDetails->FocusedNode(), M->tlsDetails->AbsoluteItems(0));
    EXPECT_TRUE(Nodes(*M)[0].endsWith(u"|2|0")) << Nodes(*M)[0].toStdString();
    EXPECT_TRUE(Nodes(*M)[1].endsWith(u"|2|-1")) << Nodes(*M)[1].toStdString();

    // "Mark Processed" stores "P" and gives way to "Mark Unprocessed".
    EXPECT_TRUE(M->itmMarkProcessed->isVisible());
    Click(M->barCommands, M->itmMarkProcessed);
    EXPECT_EQ(Rows(QStringLiteral("SELECT AuditTrailStatus FROM AuditTrl WHERE AuditTrailID = '%1'")
                       .arg(QLatin1String(DemoTrail))),
              QStringList{QStringLiteral("P")});
    EXPECT_FALSE(M->itmMarkProcessed->isVisible());
    EXPECT_TRUE(M->itmMarkUnprocessed->isVisible());
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

TEST_F(AuditTrailManager, AReportTextShowsItsTextAloneAndOpensInAWindowOfItsOwn) {
    TfrmAuditTrailManager *M = OpenPage();
    ASSERT_NE(M, nullptr);
    // This trail has PlainText 'T', so the text panel replaces the claims tree and the EDI viewer
    // is disabled.
    GoTo(*M, TextTrail);
    ASSERT_EQ(M->dtSearch->FieldByName(QStringLiteral("AUDITTRAILID"))->AsString(),
              QLatin1String(TextTrail));
    EXPECT_TRUE(M->pnlText->isVisible());
    EXPECT_FALSE(M->pnlTree->isVisible());
    EXPECT_FALSE(M->itmEDIViewer->isEnabled());
    // SetUp stored 0 rejected claims for this trail; the display field gives an empty string for
    // it, not "0".
    EXPECT_EQ(M->dtSearch->FieldByName(QStringLiteral("REJECTEDCLAIMSTEXT"))->AsString(),
              QString());
    QTest::mouseClick(M->btnOpenInNewWindow, Qt::LeftButton);
    auto *Viewer = Last<TfrmAuditTrailTextViewer>();
    ASSERT_NE(Viewer, nullptr);
    EXPECT_EQ(Viewer->AuditTrailID(), QLatin1String(TextTrail));
    // Just the start of the heading is compared; the date that follows is left open.
    EXPECT_TRUE(Viewer->lblHeading->text().startsWith(u"  Profile Name: Electronic Claims - "
                                                      u"Audit Trail Date: "))
        << Viewer->lblHeading->text().toStdString();
    Grab(Viewer, QStringLiteral("AuditTrailTextViewer"), {760, 560});
    EXPECT_TRUE(ClippedTexts(*Viewer).isEmpty()) << ClippedTexts(*Viewer).join(u' ').toStdString();
}

TEST_F(AuditTrailManager, TheReportAsksForATrailAndListsRejectedClaimsFirst) {
    BillingPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                 QStringLiteral("9123F3455290496A8A09BB7CF97DC3AE"), QString());
    auto *Options = Last<TfrmAuditTrailReportOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Audit Trail Report Options"));
    EXPECT_EQ(Options->edtAuditTrail->text(), sZOLTNoneSelectedEdit());
    {
        // This capture ends with its block, so the one created further down starts empty and the
        // two never overlap.
        TReportCapture Capture;
        QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
        // Nothing should arrive here, so there is no condition to wait for. A fixed pause gives a
        // wrongly started preview time to show up.
        QTest::qWait(100);
        EXPECT_TRUE(Capture.Previews.isEmpty());
    }
    QStringList Balloons;
    for (int I = 0; I < Options->bhmZOLT->Count(); ++I)
        Balloons << Options->bhmZOLT->Balloons(I)->PrimaryMessage();
    EXPECT_TRUE(Balloons.contains(QStringLiteral("There is no audit trail selected.")))
        << Balloons.join(u' ').toStdString();
    EXPECT_TRUE(ClippedTexts(*Options).isEmpty())
        << ClippedTexts(*Options).join(u' ').toStdString();
    Grab(Options, QStringLiteral("AuditTrailReportOptions"), Options->size());

    // Sets the trail directly; the way through the picker is covered by
    // TheOptionsTakeTheTrailChosenInTheManager.
    Options->SetAuditTrail(QLatin1String(DemoTrail), QStringLiteral("Date: 02/14/2024"), false);
    TReportCapture Capture;
    EXPECT_TRUE(Options->CheckValidity());
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    // Returns as soon as a preview arrives and gives up after five seconds. The assertion after it
    // guards the first() calls, which need a non-empty list.
    WaitFor([&] { return !Capture.Previews.isEmpty(); }, 5000);
    ASSERT_FALSE(Capture.Previews.isEmpty()) << Caught.Messages.join(u' ').toStdString();
    const QStringList Texts = ReportTexts(Capture.Previews.first());
    RenderReportPageToImage(Capture.Previews.first().Pages.first(), 96)
        .save(QCoreApplication::applicationDirPath() + QStringLiteral("/AuditTrailReport.png"));
    // The first text that starts so.
    const auto At = [&Texts](const char *Text) {
        // Gives the position in the report's text order, or -1 if no text starts that way.
        // Comparing two positions therefore compares the printing order.
        for (int I = 0; I < Texts.size(); ++I)
            if (Texts[I].startsWith(QLatin1String(Text)))
                return I;
        return -1;
    };
    for (const char *Head :
         {"Audit Trail Date", "Accepted Number", "Rejected Amount", "Patient Name", "Claim Message",
          "Dates of Service", "Line Item Message"})
        EXPECT_GE(At(Head), 0) << Head;
    EXPECT_GE(At("$200.00"), 0);
    EXPECT_GE(At("$150.00"), 0);
    // Asserted before the order checks because a missing text gives -1, which would pass a
    // less-than check. With this one known to be present, the chain below also proves that each
    // later text was found.
    ASSERT_GE(At("Unknown patient"), 0) << Texts.join(u'|').toStdString();
    // Rejected first ('F' before 'T'), the gone patient's too; then by name.
    EXPECT_LT(At("Unknown patient"), At("Brennan, Thomas"));
    EXPECT_LT(At("Brennan, Thomas"), At("99213"));
    EXPECT_LT(At("99213"), At("Alvarez, Marco"));
    // Counts texts that are exactly "No" or "Yes": the two rejected claims, one of them added by
    // SetUp, and the one accepted claim.
    EXPECT_EQ(Texts.count(QStringLiteral("No")), 2);
    EXPECT_EQ(Texts.count(QStringLiteral("Yes")), 1);
}

TEST_F(AuditTrailManager, RemarkCodesAreAddedFoundDeletedAndExported) {
    auto *M = TfrmZOLTForm::CreateMDI<TfrmRemitRemarkManager>(&Application());
    M->Manage(nullptr);
    M->show();
    // Three lower-case letters and digits must find MA130, so the search matches part of a code
    // and ignores case.
    M->rowRemarkCode->SetText(QStringLiteral("ma1"));
    Click(M->barSearch, M->itmSearch);
    ASSERT_EQ(M->dtSearch->RecordCount(), 1);
    EXPECT_EQ(M->dtSearch->FieldByName(QStringLiteral("REMITREMARKCODE"))->AsString(),
              QStringLiteral("MA130"));
    Grab(M, QStringLiteral("RemitRemarkManager"), {900, 520});
    EXPECT_TRUE(ClippedTexts(*M).isEmpty()) << ClippedTexts(*M).join(u' ').toStdString();

    // Add: the code typed is the key. The manager stays open for what follows.
    Click(M->barManage, M->itmLeaveOpen);
    // Turns null if the manager is destroyed while the editor is in use. It is checked before M is
    // used again for the export.
    const QPointer<TfrmRemitRemarkManager> Open(M);
    Click(M->barManage, M->itmAdd);
    auto *Editor = Last<TfrmRemitRemarkEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_TRUE(Editor->edtRemitRemarkCode->text().isEmpty());
    FocusAndType(Editor->edtRemitRemarkCode, QStringLiteral("N777"));
    // The umlaut checks that the text survives the way from the keyboard to the table, and later
    // into the exported file.
    FocusAndType(Editor->mmoDesc, QStringLiteral("Prüfung der Unterlagen erforderlich."));
    EXPECT_TRUE(ClippedTexts(*Editor).isEmpty()) << ClippedTexts(*Editor).join(u' ').toStdString();
    Grab(Editor, QStringLiteral("RemitRemarkEditor"), Editor->size());
    EXPECT_TRUE(Editor->Save(false, false, true)) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT REMITREMARKDESC FROM REMITREMARKS WHERE REMITREMARKCODE "
                                  "= 'N777'")),
              QStringList{QStringLiteral("Prüfung der Unterlagen erforderlich.")});
    delete Editor;
    ASSERT_FALSE(Open.isNull());

    // Export: cancelling the dialog asks the server nothing; a file passes the kept schema.
    int Boxes = 0;
    // The hook takes the place of the file dialog, and an empty name counts as cancelled.
    // AnsweredBoxes returns the texts of the message boxes shown during the click, so a size of 0
    // means the export ended silently.
    M->ChooseExportFile = [] { return QString(); };
    Boxes = int(AnsweredBoxes([&] { Click(M->barManage, M->itmExportAll); }).size());
    EXPECT_EQ(Boxes, 0);
    QTemporaryDir Dir;
    // The name has no extension; the export adds ".xml" itself, as the checks below expect.
    const QString Target = Dir.filePath(QStringLiteral("remarks"));
    M->ChooseExportFile = [&Target] { return Target; };
    EXPECT_EQ(AnsweredBoxes([&] { Click(M->barManage, M->itmExportAll); }),
              QStringList{QStringLiteral("Remit remark export complete.")});
    ASSERT_TRUE(QFile::exists(Target + QStringLiteral(".xml")));
    // The schema check runs where xmllint is installed and is skipped elsewhere, so the test does
    // not depend on the tool. The content check further down runs in both cases.
    if (const QString Lint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        !Lint.isEmpty()) {
        QProcess Run;
        Run.start(Lint,
                  {QStringLiteral("--noout"), QStringLiteral("--schema"),
                   QStringLiteral(KV_REMIT_REMARK_EXPORT_SCHEMA), Target + QStringLiteral(".xml")});
        ASSERT_TRUE(Run.waitForFinished(20000));
        EXPECT_EQ(Run.exitCode(), 0) << Run.readAllStandardError().toStdString();
    }
    QFile Saved(Target + QStringLiteral(".xml"));
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    // Looks for the description directly after the Code attribute, so it must be the element's
    // text, and decodes the file as UTF-8, so the umlaut must have been written that way.
    EXPECT_TRUE(
        QString::fromUtf8(Saved.readAll())
            .contains(QStringLiteral("Code=\"N777\">Prüfung der Unterlagen erforderlich.<")));

    // Delete: the service takes the code away.
    M->rowRemarkCode->SetText(QStringLiteral("N777"));
    // The list still holds the result of the "ma1" search. The new search must leave exactly one
    // row, so that the delete cannot hit one of the demo codes.
    Click(M->barSearch, M->itmSearch);
    ASSERT_EQ(M->dtSearch->RecordCount(), 1);
    // Yes answers the confirmation. TearDown does not touch REMITREMARKS, so this step also clears
    // away the code the test added.
    AnsweredBoxes([&] { Click(M->barManage, M->itmDelete); }, {TAnswer::Yes});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM REMITREMARKS WHERE REMITREMARKCODE = "
                                  "'N777'")),
              QStringList{QStringLiteral("0")});
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u' ').toStdString();
}

TEST_F(AuditTrailManager, WithoutTheEditRightTheServerRefusesAndTheRowStaysUnprocessed) {
    // SetUp logged in the administrator, so that session is closed first. The right is changed
    // between logout and login, so the new session starts with it. Level 1 is enough to open the
    // page and list the trails, but not to mark one processed.
    CloseMainWindow();
    LogOut();
    Grant(QStringLiteral("Audit Trials"), 1);
    LogInAsFrontDesk();
    OpenMainWindow();
    TfrmAuditTrailManager *M = OpenPage();
    ASSERT_NE(M, nullptr);
    GoTo(*M, DemoTrail);
    ASSERT_EQ(M->dtSearch->FieldByName(QStringLiteral("AUDITTRAILID"))->AsString(),
              QLatin1String(DemoTrail));
    // The command is still offered to this user and the refusal comes from the server.
    // AnsweredBoxes deals with any message box, so the test does not stop at it.
    AnsweredBoxes([&] { Click(M->barCommands, M->itmMarkProcessed); });
    EXPECT_EQ(Rows(QStringLiteral("SELECT AuditTrailStatus FROM AuditTrl WHERE AuditTrailID = '%1'")
                       .arg(QLatin1String(DemoTrail))),
              QStringList{QStringLiteral("U")});
    // The table and the page's own copy of the row are both checked: a refused change must not
    // remain on screen as if it had been stored.
    EXPECT_EQ(M->dtSearch->FieldByName(QStringLiteral("AUDITTRAILSTATUS"))->AsString(),
              QStringLiteral("U"));
    EXPECT_TRUE(M->itmMarkProcessed->isVisible());
    EXPECT_FALSE(M->itmMarkUnprocessed->isVisible());
    Grant(QStringLiteral("Audit Trials"), 0);
}

TEST_F(AuditTrailManager, AStoredTextReportShowsAndPrintsItsText) {
    // A clearinghouse's text report, read by the generic reader: its file goes to the object
    // manager as the 8-bit bytes it came as.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("report-text.txt"));
    {
        // The block closes the file, so all bytes are on disk before the reader opens it.
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        // In Latin-1 the Ü is a single byte, which is not valid UTF-8 at that place. The text
        // comes out right later only if the bytes are read as 8-bit text.
        File.write(QStringLiteral("CLEARINGHOUSE DAILY REPORT\r\nCLAIM 5 REJECTED: NPI MÜLLER\r\n")
                       .toLatin1());
    }
    auto Reader = NewInterfaced<TIPlainTextAuditTrail>();
    Reader->ParseAuditTrailFile(Path, QStringLiteral("report-text.txt"), 2, {});
    // The new trail's ID is looked up by file name. value(0) gives an empty string when no row was
    // stored, and the assertion then ends the test.
    const QString ID = Rows(QStringLiteral("SELECT AuditTrailID FROM AuditTrl WHERE "
                                           "OriginalFileName = 'report-text.txt'"))
                           .value(0);
    ASSERT_FALSE(ID.isEmpty());
    // TearDown does not know this trail, so the guard deletes it however the test ends, including
    // after a failed assertion further down. It refers to ID, which is declared earlier and so
    // outlives it.
    const auto Remove = qScopeGuard(
        [&ID] { Exec(QStringLiteral("DELETE FROM AuditTrl WHERE AuditTrailID = '%1'").arg(ID)); });

    TfrmAuditTrailManager *M = OpenPage();
    ASSERT_NE(M, nullptr);
    // There are three trails now, still within the five key presses GoTo allows. The temporary
    // byte array lives until the call returns, so the pointer stays valid.
    GoTo(*M, ID.toLatin1().constData());
    ASSERT_EQ(M->dtSearch->FieldByName(QStringLiteral("AUDITTRAILID"))->AsString(), ID);
    EXPECT_TRUE(M->pnlText->isVisible());
    // The text control returns its lines parted by a plain line feed, so the expected text is
    // converted the same way.
    EXPECT_EQ(M->mmoText->toPlainText(),
              QStringLiteral("CLEARINGHOUSE DAILY REPORT\r\nCLAIM 5 REJECTED: NPI MÜLLER\r\n")
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Grab(Host.get(), QStringLiteral("AuditTrailManagerText"), {1000, 640});

    // The report is driven without its options window: the ID must be set before the datasets
    // open, and they must be open before Prepare lays out the pages.
    TfrmAuditTrailReportText Report(nullptr);
    Report.Options.AuditTrailID = ID;
    Report.OpenDatasets();
    Report.qrpReport->Prepare();
    const QStringList Texts = ReportTexts(Report.qrpReport->QRPrinter());
    EXPECT_TRUE(Texts.join(u'\n').contains(QStringLiteral("CLAIM 5 REJECTED: NPI MÜLLER")))
        << Texts.join(u'|').toStdString();
    // A trail with no stored file prints an empty text.
    TfrmAuditTrailReportText Empty(nullptr);
    Empty.Options.AuditTrailID = QLatin1String(TextTrail);
    Empty.OpenDatasets();
    EXPECT_EQ(Empty.mmoText->Lines()->Count(), 0);
}

TEST_F(AuditTrailManager, TheOptionsTakeTheTrailChosenInTheManager) {
    OpenAuditTrailReportOptions(QString(), QString(), nullptr, false);
    auto *Options = Last<TfrmAuditTrailReportOptions>();
    ASSERT_NE(Options, nullptr);
    // A click on the edit opens the same manager as a picker, where the Select command is visible.
    QTest::mouseClick(Options->edtAuditTrail, Qt::LeftButton);
    auto *Picker = Last<TfrmAuditTrailManager>();
    ASSERT_NE(Picker, nullptr);
    EXPECT_TRUE(Picker->itmSelect->isVisible());
    // The picker does not come from OpenPage, so its rows have to be listed here before GoTo can
    // reach one.
    Click(Picker->barSearch, Picker->itmShowAll);
    GoTo(*Picker, DemoTrail);
    ASSERT_EQ(Picker->dtSearch->FieldByName(QStringLiteral("AUDITTRAILID"))->AsString(),
              QLatin1String(DemoTrail));
    Click(Picker->barManage, Picker->itmSelect);
    // Select hands the trail back to the options window: the ID, whether it is a text report, and
    // a caption made of the date, the received date and the profile's name.
    EXPECT_EQ(Options->AuditTrailID(), QLatin1String(DemoTrail));
    EXPECT_FALSE(Options->IsPlainText());
    EXPECT_EQ(Options->edtAuditTrail->text(),
              QStringLiteral("Date: 02/14/2024; Recv. Date: 02/15/2024; Electronic Claims"));
    EXPECT_EQ(Options->edtAuditTrail->toolTip(), Options->edtAuditTrail->text());
}
