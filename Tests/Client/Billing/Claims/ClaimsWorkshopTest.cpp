// The Claims Workshop against KVLocalServer with the demo practice, driven with the mouse: its
// tabs by the user's rights, the submission list's profiles and sums, "Mark Claims As Sent",
// validation, the EDI transaction dialog, and the pages of the windows still to come. Each
// window is grabbed beside the test program.

#include "BillingSuite.h"

#include "uClaimSentManager.h"
#include "uClaimData.h"
#include "uEDIPlugInManager.h"
#include "uPaperInclude.h"
#include "uClaimsMain.h"
#include "uEDITransaction.h"
#include "uEDITransactionRun.h"
#include "uEDIValidate.h"
#include "uSubmitClaims.h"

#include "uBillingNeighbourWindows.h"
#include "uZOLTInterfacedObjects.h"

#include "KelButton.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Currency.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The four rights behind the workshop's tabs. The rights test walks this list and sets each entry,
// so rights a case leaves out are taken away explicitly.
const QStringList WorkshopRights = {
    QStringLiteral("Transmit / Print Claims"), QStringLiteral("Audit Trials"),
    QStringLiteral("Electronic Remits"), QStringLiteral("Sent Claims Management")};

// A paper form that notes what it was asked to print.
struct TPrinted {
    // One entry per PrintClaims call, such as "preview 1": the kind of output, then the number of
    // claims.
    QStringList Calls;
    // What PrintClaims answers; a test sets it to false to play a failed print.
    bool Result = true;
};
// The workshop creates the paper form through the plug-in factory, so the test has no pointer to
// it. Both sides meet in this one static record, which a test clears by assigning {}; that also
// turns Result back to true.
TPrinted &Printed() {
    static TPrinted Value;
    return Value;
}
// A paper form that prints nothing. PrintClaims records its calls in Printed(), while the other
// methods do nothing or report success.
class TTestPaperForm : public TZOLTInterfacedObject, public IPaperIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IPaperIntf)

public:
    bool PrintClaims(const TStringList &, bool APreview, TdatClaimData *datClaims) override {
        // The form takes ownership of the claim data handed in and frees it on return. The record
        // count below is read while Owned still holds it.
        std::unique_ptr<TdatClaimData> Owned(datClaims);
        // A null claim data object is noted as -1, which keeps it apart from an empty one, noted
        // as 0.
        Printed().Calls << QStringLiteral("%1 %2")
                               .arg(APreview ? QStringLiteral("preview") : QStringLiteral("print"))
                               .arg(datClaims ? datClaims->cdsClaims->RecordCount() : -1);
        return Printed().Result;
    }
    bool PrintSample(const TStringList &, bool) override { return true; }
    void RequestParams(const QString &, const QString &, TZOLTParamCollection &) override {}
    bool PrepareClaims(const TStringList &, TStringList &) override { return true; }
};

// Adds the test form once per process, however often it is called. If the plug-in list does not
// exist yet it returns without setting Done, so a later call can still register the form.
void RegisterTestPaperForm() {
    static bool Done = false;
    if (Done || !PaperPlugIns())
        return;
    Done = true;
    // A profile reaches the form by having TESTPAPER as its CLAIMPROFILEINTERFACE. The factory
    // builds a new form on each call, which is why the notes are kept outside the form.
    PaperPlugIns()->Add(QStringLiteral("TESTPAPER"), QStringLiteral("Test Paper Form"),
                        [] { return TInterfacePtr<IInterface>(NewInterfaced<TTestPaperForm>()); });
}

// Saves a picture of the window as a PNG in the test program's folder; a second grab under the
// same name replaces the first.
void Grab(QWidget *Window, const char *Name) {
    Window->grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                        QLatin1String(Name) + QStringLiteral(".png"));
}

// Finds the button that the toolbar made for an action, so a test can click it as a user would.
// Gives null if the action is not on that bar or is shown by another kind of widget.
QToolButton *ButtonOf(QToolBar *Bar, QAction *Action) {
    return qobject_cast<QToolButton *>(Bar->widgetForAction(Action));
}

// Starts each test from two active profiles with one ready claim apiece and no batches, and opens
// the workshop the way the navigator does. Ready claims outside that pair are parked for the
// length of the test.
class ClaimsWorkshop : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        // Claim 1103 belongs to the electronic profile, 2, and claim 4631 to the paper profile, 1.
        // Tests that send or mark claims change the status, so it is set afresh each time.
        Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID IN "
                            "(1103, 4631)"));
        Exec(QStringLiteral("UPDATE ClmProfl SET CLAIMPROFILEINACTIVE = 'F' WHERE "
                            "CLAIMPROFILEID IN (1, 2)"));
        Exec(QStringLiteral("DELETE FROM BillHist WHERE ClaimProfileID IN (1, 2)"));
        // The other ready claims wait meanwhile: each profile holds one demo claim.
        Held = Rows(QStringLiteral("SELECT PatientClaimID FROM PatClaim WHERE ClaimStatus = 'R' "
                                   "AND PatientClaimID NOT IN (1103, 4631)"));
        // The ids were collected before this change, while the claims were still 'R'. Ids 7 and 9,
        // for example, give IN (7,9).
        if (!Held.isEmpty())
            Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'H' WHERE PatientClaimID IN "
                                "(%1)")
                     .arg(Held.join(u',')));
    }
    void TearDown() override {
        // Restores by the remembered ids and not by status, so a claim that was already 'H' before
        // the test stays 'H'.
        if (!Held.isEmpty())
            Exec(QStringLiteral("UPDATE PatClaim SET ClaimStatus = 'R' WHERE PatientClaimID IN "
                                "(%1)")
                     .arg(Held.join(u',')));
        // Runs after a failed assertion too, so windows the test did not get round to closing are
        // removed here, before the main window closes. Null entries are forms already freed.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && (dynamic_cast<TfrmClaimsMain *>(Form.data()) ||
                         dynamic_cast<TfrmEDIValidate *>(Form.data()) ||
                         dynamic_cast<TfrmEDITransaction *>(Form.data())))
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }
    // The workshop as the navigator item opens it.
    TfrmClaimsMain *OpenWorkshop() {
        // Execute is called through the interface the item offers; an item without it opens
        // nothing.
        Guarded([] {
            TInterfacePtr<IZOLTPlugInItemIntf> Item = BillingNeighbourWindows().Create(
                QStringLiteral("2E52A947215F49359C36C8057DAEBEB6"));
            if (auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get()))
                Run->Execute(QString());
        });
        // Pending events are handled before the newest workshop is looked up. The result is null
        // if none opened, and callers check for that.
        Application().ProcessMessages();
        return Last<TfrmClaimsMain>();
    }
    TfrmClaimsMain *OpenAsAdmin() {
        LogInAsAdmin();
        OpenMainWindow();
        return OpenWorkshop();
    }
    // The submission list's rows: name|claims|charges.
    static QStringList Profiles(TfrmSubmitClaims &List) {
        // Reads the dataset from first row to last, giving entries such as Standard Paper
        // Claim|1|125.00. This leaves the cursor past the last row, so a test that needs a certain
        // row calls Focus afterwards.
        QStringList Result;
        TClientDataSet &Rows = *List.cdsProfiles;
        for (Rows.First(); !Rows.Eof(); Rows.Next())
            Result << QStringLiteral("%1|%2|%3")
                          .arg(Rows.FieldByName(QStringLiteral("CLAIMPROFILENAME"))->AsString())
                          .arg(Rows.FieldByName(QStringLiteral("NUMBEROFCLAIMS"))->AsInteger())
                          .arg(Rows.FieldByName(QStringLiteral("AMOUNT"))->AsCurrency().ToDouble(),
                               0, 'f', 2);
        // Sorted so that the result does not depend on the order of the grid.
        Result.sort();
        return Result;
    }
    static void Focus(TfrmSubmitClaims &List, const QString &Name) {
        // Setting the focused row moves the dataset with it, so the name can be read from the
        // current record. If no row has the name, the last one stays focused.
        for (int Row = 0; Row < List.cdsProfiles->RecordCount(); ++Row) {
            List.grdProfiles->SetFocusedRow(Row);
            if (List.cdsProfiles->FieldByName(QStringLiteral("CLAIMPROFILENAME"))->AsString() ==
                Name)
                break;
        }
        // Brings the toolbar actions in line with the focused row before the test looks at them or
        // clicks them.
        List.UpdateActions();
    }

    // Ids of the ready claims that SetUp parked; TearDown makes them ready again.
    QStringList Held;
};

} // namespace

TEST_F(ClaimsWorkshop, OpensOnTheSubmissionListWithTheDemoClaims) {
    LogInAsAdmin();
    OpenMainWindow();
    TfrmClaimsMain *Workshop = OpenWorkshop();
    ASSERT_NE(Workshop, nullptr) << Caught.Messages.join(u' ').toStdString();
    EXPECT_EQ(Workshop->Caption(), QStringLiteral("Claims Workshop"));
    EXPECT_EQ(Workshop->TabCaptions(),
              (QStringList{QStringLiteral("Submission / Status"), QStringLiteral("Audit Trails"),
                           QStringLiteral("Electronic Remits"), QStringLiteral("Sent Claims")}));
    TfrmSubmitClaims *List = Workshop->SubmitClaims();
    ASSERT_NE(List, nullptr);
    // The first row focused, its actions offered.
    EXPECT_EQ(List->FocusedProfileID(), 2);
    EXPECT_TRUE(List->actStartEDI->isVisible() && List->actStartEDI->isEnabled());
    Grab(Workshop, "ClaimsWorkshop");
    EXPECT_EQ(ShownColumnCaptions(List->grdProfiles),
              (QStringList{QStringLiteral("Type"), QStringLiteral("Claim Profile"),
                           QStringLiteral("Claims"), QStringLiteral("Charges")}));
    const QStringList Shown = Profiles(*List);
    // The expected charge comes from the database and not from a constant. Amounts are stored as
    // negative integers in ten-thousandths, so -750000 is shown as 75.00.
    EXPECT_TRUE(Shown.contains(
        QStringLiteral("Electronic Claims|1|%1")
            .arg(Rows(QStringLiteral("SELECT printf('%.2f', -TransactionAmount / 10000.0) FROM "
                                     "Trans WHERE DetailID = 1103 AND TransactionType = 'I'"))
                     .value(0))))
        << Shown.join(u' ').toStdString();
    // The bar sums the rows.
    int Claims = 0;
    double Charges = 0;
    // Adds up the second and third fields of the rows, so the status text is checked against what
    // the list itself shows.
    for (const QString &Row : Shown) {
        Claims += Row.section(u'|', 1, 1).toInt();
        Charges += Row.section(u'|', 2, 2).toDouble();
    }
    EXPECT_EQ(
        List->lblStatus->text(),
        QStringLiteral("Claims: %1 for $%2").arg(Claims).arg(QString::number(Charges, 'f', 2)));
    // Looks for captions that do not fit their controls; the failure message lists them.
    EXPECT_TRUE(ClippedTexts(*Workshop).isEmpty())
        << ClippedTexts(*Workshop).join(u' ').toStdString();

    // A paper profile prints; an electronic one sends and validates.
    Focus(*List, QStringLiteral("Standard Paper Claim"));
    EXPECT_TRUE(List->actPrint->isVisible());
    EXPECT_FALSE(List->actStartEDI->isVisible());
    Focus(*List, QStringLiteral("Electronic Claims"));
    EXPECT_FALSE(List->actPrint->isVisible());
    EXPECT_TRUE(List->actStartEDI->isVisible() && List->actValidate->isEnabled());

    // The sent claims page holds its manager in place of the submission list.
    QTabBar *Tabs = Workshop->pgeMain->tabBar();
    // Index 3 is the Sent Claims tab. Switching pages frees the submission list, so List must not
    // be used after this click; the test asks Workshop for the list again.
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(3).center());
    Application().ProcessMessages();
    EXPECT_EQ(Workshop->pgeMain->currentIndex(), 3);
    EXPECT_EQ(Workshop->SubmitClaims(), nullptr) << "the previous page is freed";
    EXPECT_NE(Workshop->pgeMain->currentWidget()->findChild<TfrmClaimSentManager *>(), nullptr);
    // The page must hold the real manager, so none of its labels may carry the text of a page that
    // is still to come.
    for (const QLabel *Label : Workshop->pgeMain->currentWidget()->findChildren<QLabel *>())
        EXPECT_FALSE(Label->text().contains(u"not available yet")) << Label->text().toStdString();
    Grab(Workshop, "ClaimsWorkshopSentClaims");
    // Going back to the first tab builds a new submission list in place of the freed one.
    QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(0).center());
    Application().ProcessMessages();
    EXPECT_NE(Workshop->SubmitClaims(), nullptr);

    // A second open brings this one to the front.
    EXPECT_EQ(OpenWorkshop(), Workshop);
    int Count = 0;
    // A form that is being released can still be in the list, so it is not counted. A null entry
    // fails the cast first, and Releasing is then not called on it.
    for (const QPointer<TForm> &Form : Screen().FormList())
        Count += dynamic_cast<TfrmClaimsMain *>(Form.data()) && !Form->Releasing();
    EXPECT_EQ(Count, 1);
}

TEST_F(ClaimsWorkshop, TabsFollowTheViewRights) {
    // One case keeps a single right and expects its tab alone; the other holds none and expects a
    // message in place of the window.
    const struct {
        const char *Case;
        QStringList Held;
        QStringList Tabs;
    } Cases[] = {
        {"sent claims only",
         {QStringLiteral("Sent Claims Management")},
         {QStringLiteral("Sent Claims")}},
        {"none", {}, {}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        // Rights are set before the login so that the session starts with them: 15 for a right the
        // case holds, 0 for the rest.
        for (const QString &Key : WorkshopRights)
            SetRight(Key, Case.Held.contains(Key) ? 15 : 0);
        LogInAsFrontDesk();
        OpenMainWindow();
        TfrmClaimsMain *Workshop = nullptr;
        // Runs the opening and collects the texts of the message boxes that come up meanwhile.
        const QStringList Boxes = AnsweredBoxes([&] { Workshop = OpenWorkshop(); });
        FreeReleased();
        // The pointer from the opening may belong to a window that closed itself and has just been
        // freed. Asking again gives either a living window or null.
        Workshop = Last<TfrmClaimsMain>();
        if (Case.Tabs.isEmpty()) {
            EXPECT_EQ(Boxes, QStringList{QStringLiteral(
                                 "You do not have access to any of the items in the Claims "
                                 "Workshop.")});
            EXPECT_EQ(Workshop, nullptr);
        } else {
            ASSERT_NE(Workshop, nullptr);
            EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u' ').toStdString();
            EXPECT_EQ(Workshop->TabCaptions(), Case.Tabs);
        }
        // Window, main window and login all go before the next round, since the next case logs in
        // under different rights.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && dynamic_cast<TfrmClaimsMain *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        LogOut();
    }
}

TEST_F(ClaimsWorkshop, AnInactiveProfileWithClaimsStaysAndAmountsAreTurnedPositive) {
    // Profile 1 still has a ready claim and must stay in the list although inactive; profile 3 has
    // none and must drop out.
    Exec(QStringLiteral("UPDATE ClmProfl SET CLAIMPROFILEINACTIVE = 'T' WHERE CLAIMPROFILEID IN "
                        "(1, 3)"));
    // -1250000 ten-thousandths is -125.00, which the list has to show as 125.00.
    Exec(QStringLiteral("UPDATE Trans SET TransactionAmount = -1250000 WHERE TransactionID = "
                        "4632"));
    TfrmClaimsMain *Workshop = OpenAsAdmin();
    ASSERT_NE(Workshop, nullptr);
    const QStringList Shown = Profiles(*Workshop->SubmitClaims());
    // Put back as soon as the rows are read, because SetUp does not reset transactions and other
    // tests use the same claim.
    Exec(QStringLiteral("UPDATE Trans SET TransactionAmount = -750000 WHERE TransactionID = 4632"));
    EXPECT_TRUE(Shown.contains(QStringLiteral("Standard Paper Claim|1|125.00")))
        << Shown.join(u' ').toStdString();
    for (const QString &Row : Shown)
        EXPECT_FALSE(Row.startsWith(QLatin1String("Blue Cross Paper"))) << "inactive, no claims";
}

TEST_F(ClaimsWorkshop, MarkClaimsAsSentMakesAPendingBatch) {
    TfrmClaimsMain *Workshop = OpenAsAdmin();
    ASSERT_NE(Workshop, nullptr);
    TfrmSubmitClaims *List = Workshop->SubmitClaims();
    Focus(*List, QStringLiteral("Electronic Claims"));
    // The click asks for confirmation, and the box is answered with Yes. Its text is kept so the
    // wording can be checked.
    const QStringList Boxes = AnsweredBoxes(
        [&] { QTest::mouseClick(ButtonOf(List->tbrMain, List->actMarkSent), Qt::LeftButton); },
        {TAnswer::Yes});
    Application().ProcessMessages();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(QLatin1String(
        "This will mark ALL \"Ready To Send\" claims for the Electronic Claims claim profile")))
        << Boxes[0].toStdString();
    // The batch is electronic and pending, with an EDICount of 0: marking claims as sent writes no
    // file and so takes no number from the counter.
    EXPECT_EQ(Rows(QStringLiteral("SELECT BillingHistoryType || '|' || BatchStatus || '|' || "
                                  "EDICount FROM BillHist WHERE ClaimProfileID = 2")),
              QStringList{QStringLiteral("E|P|0")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 1103")),
              QStringList{QStringLiteral("S")});
    // The list is fetched from Workshop again instead of relying on the earlier pointer. The
    // profile stays listed after its claim has gone, with 0 claims and 0.00.
    List = Workshop->SubmitClaims();
    EXPECT_TRUE(Profiles(*List).contains(QStringLiteral("Electronic Claims|0|0.00")))
        << Profiles(*List).join(u' ').toStdString();
}

TEST_F(ClaimsWorkshop, ValidationChangesNothing) {
    // Joins the day's submission number and the count of batches into one text, such as 3/12. The
    // same query after the validation must give the same text, so neither a used number nor a new
    // batch goes unnoticed.
    const QString Before =
        Rows(QStringLiteral("SELECT DAYSUBMISSIONNUMBER || '/' || (SELECT COUNT(*) FROM "
                            "BillHist) FROM ClmProfl WHERE CLAIMPROFILEID = 2"))
            .value(0);
    TfrmClaimsMain *Workshop = OpenAsAdmin();
    ASSERT_NE(Workshop, nullptr);
    TfrmSubmitClaims *List = Workshop->SubmitClaims();
    Focus(*List, QStringLiteral("Electronic Claims"));
    // The validation window is not waited for as a modal one: the click returns, and the window is
    // then looked up with its messages already in it.
    QTest::mouseClick(ButtonOf(List->tbrMain, List->actValidate), Qt::LeftButton);
    Application().ProcessMessages();
    TfrmEDIValidate *Validate = Last<TfrmEDIValidate>();
    ASSERT_NE(Validate, nullptr) << Caught.Messages.join(u' ').toStdString();
    ASSERT_GT(Validate->grdMessages->topLevelItemCount(), 0);
    // The closing message has to be the last entry, which shows that the validation ran to its
    // end.
    EXPECT_EQ(Validate->grdMessages->topLevelItem(Validate->grdMessages->topLevelItemCount() - 1)
                  ->text(0),
              QStringLiteral("Validation complete..."));
    EXPECT_TRUE(Validate->btnView->isEnabled());
    EXPECT_FALSE(Validate->FileLines().isEmpty()) << "the file it would send is kept for viewing";
    if (!Validate->FileLines().isEmpty())
        EXPECT_TRUE(Validate->FileLines().first().startsWith(QLatin1String("ISA*")));
    Grab(Validate, "EDIValidate");
    EXPECT_EQ(Rows(QStringLiteral("SELECT DAYSUBMISSIONNUMBER || '/' || (SELECT COUNT(*) FROM "
                                  "BillHist) FROM ClmProfl WHERE CLAIMPROFILEID = 2"))
                  .value(0),
              Before);
    // The claim is still ready, so a validated claim can be sent afterwards.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClaimStatus FROM PatClaim WHERE PatientClaimID = 1103")),
              QStringList{QStringLiteral("R")});
}

TEST_F(ClaimsWorkshop, TheTransactionDialogOffersTheElectronicProfiles) {
    LogInAsAdmin();
    OpenMainWindow();
    auto *Dialog = TfrmZOLTForm::CreateAppModal<TfrmEDITransaction>(&Application());
    TEDIRASManagement RAS;
    // Profile 2 is preselected and the claims argument is null, which is why the transmit box is
    // disabled below. RAS is handed over by address, so the dialog is deleted before RAS goes out
    // of scope.
    Dialog->Prepare(2, nullptr, &RAS);
    // Shown without waiting for a modal result, so the test can inspect the dialog and delete it
    // itself.
    Dialog->Show();
    Application().ProcessMessages();
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("EDI Transaction"));
    EXPECT_EQ(Dialog->cboProfile->currentText(), QStringLiteral("Electronic Claims"));
    EXPECT_FALSE(Dialog->chkTransmit->isEnabled()) << "no claims handed in";
    EXPECT_TRUE(ClippedTexts(*Dialog).isEmpty()) << ClippedTexts(*Dialog).join(u' ').toStdString();
    Grab(Dialog, "EDITransaction");
    delete Dialog;
}

TEST_F(ClaimsWorkshop, PaperClaimsGoToTheProfilesForm) {
    // Points the paper profile at the test form before the workshop opens.
    Exec(QStringLiteral("UPDATE ClmProfl SET CLAIMPROFILEINTERFACE = 'TESTPAPER' WHERE "
                        "CLAIMPROFILEID = 1"));
    LogInAsAdmin();
    RegisterTestPaperForm();
    OpenMainWindow();
    TfrmClaimsMain *Workshop = OpenWorkshop();
    ASSERT_NE(Workshop, nullptr);
    TfrmSubmitClaims *List = Workshop->SubmitClaims();
    Focus(*List, QStringLiteral("Standard Paper Claim"));
    // Clears calls noted by an earlier test and makes printing succeed again.
    Printed() = {};
    // Preview and print both reach the same PrintClaims; its preview flag decides which word is
    // noted. Each call receives the profile's one ready claim.
    QTest::mouseClick(ButtonOf(List->tbrMain, List->actPreview), Qt::LeftButton);
    QTest::mouseClick(ButtonOf(List->tbrMain, List->actPrint), Qt::LeftButton);
    EXPECT_EQ(Printed().Calls,
              (QStringList{QStringLiteral("preview 1"), QStringLiteral("print 1")}));
    // With the form now reporting failure, the list has to tell the user so in a message box.
    Printed().Result = false;
    const QStringList Boxes = AnsweredBoxes(
        [&] { QTest::mouseClick(ButtonOf(List->tbrMain, List->actPrint), Qt::LeftButton); });
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("TfrmSubmitClaims: Claim submission failed!")});
    // SetUp does not reset this column, so the profile gets its own form back here.
    Exec(QStringLiteral("UPDATE ClmProfl SET CLAIMPROFILEINTERFACE = 'UB04' WHERE "
                        "CLAIMPROFILEID = 1"));
}

TEST_F(ClaimsWorkshop, ClosingSaysForEachDialUpEntryThatItCannotBeHungUpHere) {
    TfrmClaimsMain *Workshop = OpenAsAdmin();
    ASSERT_NE(Workshop, nullptr);
    // Two entries, so that closing has to go through more than one and the "2 of 2" count can be
    // seen.
    Workshop->RASManagement().Add({QStringLiteral("Clearinghouse"), QStringLiteral("Payer BBS")});
    // Becomes null when the window is destroyed, which lets the test check that closing really
    // freed it.
    const QPointer<TfrmClaimsMain> Open(Workshop);
    QString Shown, Caption;
    QTimer Reader;
    // Close waits on the modal status window, so a timer presses its OK button. Ticks that come
    // before the button is visible and enabled do nothing.
    QObject::connect(&Reader, &QTimer::timeout, [&] {
        auto *Status = qobject_cast<TKelStatusForm *>(QApplication::activeModalWidget());
        if (!Status || !Status->bbnOk->isVisible() || !Status->bbnOk->isEnabled())
            return;
        // Read before the click, while the text is still on screen. Later messages overwrite
        // earlier ones, so Shown ends up with the message for the second entry.
        Shown = Status->lblCurrentProcess->text();
        Caption = Status->windowTitle();
        QTest::mouseClick(Status->bbnOk, Qt::LeftButton);
    });
    Reader.start(10);
    Workshop->Close();
    Application().ProcessMessages();
    // Closing releases the form rather than deleting it on the spot; this frees it, so the null
    // check at the end can hold.
    FreeReleased();
    Reader.stop();
    EXPECT_EQ(Caption, QStringLiteral("Hanging up active connections"));
    EXPECT_EQ(Shown, QStringLiteral("Hanging up active connection Payer BBS (2 of 2): Dial-up "
                                    "networking is not supported on this system."));
    EXPECT_TRUE(Open.isNull());
}
