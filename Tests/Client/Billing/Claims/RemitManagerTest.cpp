// The remit manager, viewer and report against KVLocalServer with the demo practice: remittances
// of the test's own (one of each status, one with interest and a claim-level adjustment) found
// through the criteria, their commands shown and hidden by the row, posted and marked by hand
// with the mouse, viewed with sums that equal the tables', and printed as a remittance advice
// whose totals equal SQL over the tables. The server refuses the manual mark without the edit
// right of "Electronic Remits", also to a client that skips the window.
#include "BillingSuite.h"
#include "KeyTyping.h"
#include "RemitFixtures.h"
#include "ReportCapture.h"
#include "../../../Platform/Report/ReportTestSupport.h"

#include "uBillingNeighbourWindows.h"
#include "uEDILoadFromFileRemit.h"
#include "uZOLTEDIViewer.h"
#include "uPaymentDistributionEditor.h"
#include "uPaymentEditor.h"
#include "uRemitManager.h"
#include "uRemitReport.h"
#include "uRemitReportOptions.h"
#include "uRemitSvcClient.h"
#include "uRemitViewer.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLT.DB.Lib.h"
#include "KelEditButton.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTPlugInManager.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "Report/ReportRender.h"
#include "RTL/DateTime.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QComboBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QDate>
#include <QDir>
#include <QTest>
#include <QToolBar>

namespace {

// Each name tells the state the row is seeded in: Open is U, Posted is P, Manual is M, Partly is
// A, and Old is U but dated 60 days back. SetUp deletes by the shared D1 prefix and Found filters
// by it, so the ID of a further remittance for these tests must start with it too.
const QString Open = QStringLiteral("D1000000000000000000000000000001");
const QString Posted = QStringLiteral("D1000000000000000000000000000002");
const QString Manual = QStringLiteral("D1000000000000000000000000000003");
const QString Partly = QStringLiteral("D1000000000000000000000000000004");
const QString Old = QStringLiteral("D1000000000000000000000000000005");

// Seeds five remittances, with claims under Open alone, then logs in and opens the main window.
// The tables hold amounts in whole cents: the 20500 of each remittance is $205.00, which is also
// what Open's two claims were paid, 13000 + 7500.
class RemitManagers : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        // Details go before what they belong to, and the remittances last. The seeded IDs begin
        // with D1 at every level, D1C for claims, D1L for lines and D1A for adjustments, so one
        // pattern clears them all.
        Exec(QStringLiteral("DELETE FROM RemitsAdj WHERE DETAILID LIKE 'D1%'"));
        Exec(QStringLiteral("DELETE FROM REMITCR WHERE REMITCLAIMID LIKE 'D1%'"));
        Exec(QStringLiteral("DELETE FROM RemitsLI WHERE REMITCLAIMID LIKE 'D1%'"));
        Exec(QStringLiteral("DELETE FROM RemitsCL WHERE REMITID LIKE 'D1%'"));
        Exec(QStringLiteral("DELETE FROM Remits WHERE REMITID LIKE 'D1%'"));
        // Dates near today, so that the default criteria (the last month) find them; the old
        // one only by its dates or Show All.
        const auto Remit = [](const QString &ID, int DaysAgo, const char *Status, const char *EFT,
                              int PaymentID, const char *File, const char *Payor) {
            // Taking 2415018.5 off a Julian day gives the days since 30 December 1899, the scale
            // on which the 45334 of the claims below is 12 February 2024. The first two arg calls
            // fill %1 and %2, the call with four strings fills %3 to %6 in one pass, and the last
            // fills %7. %2 serves both dates and the check number, so a remittance three days old
            // has the check RM3.
            Exec(QStringLiteral(
                     "INSERT INTO Remits (REMITID, REMITDATE, REMITDATERECEIVED, REMITAMOUNT, "
                     "REMITCHECKNUMBER, REMITCHECKDATE, PAYOR, PAYEE, PAYEESTREET, PAYEECITY, "
                     "PAYEESTATE, PAYEEZIPCODE, ORIGINALFILENAME, REMITSTATUS, EFT, "
                     "CLAIMPROFILEID, PAYMENTID) VALUES ('%1', julianday('now', 'localtime', "
                     "'start of day', '-%2 days') - 2415018.5, julianday('now') - 2415018.5, "
                     "20500, 'RM%2', julianday('now', 'localtime', 'start of day', '-%2 days') "
                     "- 2415018.5, '%6', 'Kelvaro Family Practice', '410 Main Street', "
                     "'Springfield', 'IL', '62701', '%5', '%3', '%4', 2, %7)")
                     .arg(ID)
                     .arg(DaysAgo)
                     .arg(QLatin1String(Status), QLatin1String(EFT), QLatin1String(File),
                          QLatin1String(Payor))
                     .arg(PaymentID > 0 ? QString::number(PaymentID) : QStringLiteral("NULL")));
        };
        // The numbers in file names and in check numbers differ: Open has the file ERA-RM1.835 and
        // the check RM3, while Manual has the file ERA-RM3.835 and the check RM5. A payment ID of
        // 0 is stored as NULL.
        Remit(Open, 3, "U", "T", 0, "ERA-RM1.835", "Medicare Part B");
        Remit(Posted, 4, "P", "F", 1, "ERA-RM2.835", "Blue Cross");
        Remit(Manual, 5, "M", "F", 0, "ERA-RM3.835", "Aetna");
        Remit(Partly, 6, "A", "F", 1, "ERA-RM4.835", "Cigna");
        Remit(Old, 60, "U", "F", 0, "OLD-RM5.835", "Humana");
        Exec(QStringLiteral("UPDATE Remits SET OBJMANID = 'D1F00000000000000000000000000003' "
                            "WHERE REMITID = '%1'")
                 .arg(Manual));
        // The open remit: Marco's paid claim, its two lines, the one with CO 45 10.00 and
        // PR 3 5.00; Linh's line-less claim with interest and a claim-level CO 45. Both carry
        // MA130.
        Exec(QStringLiteral(
                 "INSERT INTO RemitsCL (REMITCLAIMID, REMITID, PATIENTID, DOCTORID, CLAIMDATE, "
                 "CLAIMAMOUNT, PAYMENTAMOUNT, PATIENTRESPAMOUNT, WRITEOFFAMOUNT, PATIENTNAME, HIC, "
                 "CLAIMCONTROLNUMBER, TRANSFERREDTO, INTERESTPAID, LATEFILINGCHARGE) VALUES "
                 "('D1C00000000000000000000000000001', '%1', 1, 1, 45334, 20000, 13000, 3500, "
                 "3500, 'Alvarez, Marco Antonio', '1EG4TE5MK72', '24061800412', 'BLUE CROSS', 0, "
                 "0), ('D1C00000000000000000000000000002', '%1', 10, 2, 45306, 10000, 7500, 0, "
                 "2500, 'Nguyen, Linh', '5KT2XY7AB33', '24061800414', '', 125, 40)")
                 .arg(Open));
        // Each line balances: 12000 submitted is 10500 paid, 500 from the patient and 1000 written
        // off, and 8000 is 2500 + 3000 + 2500. Together they give the 20000, 13000, 3500 and 3500
        // of Marco's claim. Keep both sums when changing an amount.
        Exec(QStringLiteral(
            "INSERT INTO RemitsLI (REMITLINEITEMID, REMITCLAIMID, LINEITEMCONTROLNUMBER, "
            "PROCEDURECODE, PROCEDURECODEMODIFIER1, QUANTITY, POSCODE, SERVICEFROMDATE, "
            "SERVICETODATE, SUBMITTEDAMOUNT, PAYMENTAMOUNT, PATIENTRESPAMOUNT, WRITEOFFAMOUNT) "
            "VALUES ('D1L00000000000000000000000000001', 'D1C00000000000000000000000000001', 1, "
            "'99214', '', 1, '11', 45334, 45334, 12000, 10500, 500, 1000), "
            "('D1L00000000000000000000000000002', 'D1C00000000000000000000000000001', 2, "
            "'94010', '25', 1, '11', 45334, 45334, 8000, 2500, 3000, 2500)"));
        // DETAILTYPE tells what DETAILID points to, L for a line and C for a claim. The fifth row
        // belongs to Linh's claim itself, which has no lines, so a sum over line adjustments alone
        // misses its 2500.
        Exec(QStringLiteral(
            "INSERT INTO RemitsAdj (REMITADJUSTMENTID, DETAILTYPE, DETAILID, GROUPCODE, "
            "ADJUSTMENTCODE, ADJUSTMENTAMOUNT) VALUES "
            "('D1A00000000000000000000000000001', 'L', 'D1L00000000000000000000000000001', 'CO', "
            "'45', 1000), ('D1A00000000000000000000000000002', 'L', "
            "'D1L00000000000000000000000000001', 'PR', '3', 500), "
            "('D1A00000000000000000000000000003', 'L', 'D1L00000000000000000000000000002', 'PR', "
            "'1', 3000), ('D1A00000000000000000000000000004', 'L', "
            "'D1L00000000000000000000000000002', 'CO', '45', 2500), "
            "('D1A00000000000000000000000000005', 'C', 'D1C00000000000000000000000000002', 'CO', "
            "'45', 2500)"));
        // MA130 is on both claims and N130 on one, which lets the report test tell a code printed
        // at each claim from a glossary text printed once.
        Exec(QStringLiteral("INSERT INTO REMITCR (REMITCLAIMID, REMITREMARKCODE) VALUES "
                            "('D1C00000000000000000000000000001', 'MA130'), "
                            "('D1C00000000000000000000000000002', 'MA130'), "
                            "('D1C00000000000000000000000000002', 'N130')"));
        // The practice's remark codes, as the remark-code maintenance keeps them.
        Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS REMITREMARKS (REMITREMARKCODE TEXT "
                            "PRIMARY KEY, REMITREMARKDESC TEXT)"));
        Exec(QStringLiteral(
            "INSERT OR REPLACE INTO REMITREMARKS (REMITREMARKCODE, REMITREMARKDESC) VALUES "
            "('MA130', 'Your claim contains incomplete and/or invalid information.'), "
            "('N130', 'Consult plan benefit documents/guidelines for information about "
            "restrictions for this service.')"));
        LogInAsAdmin();
        OpenMainWindow();
    }
    // The list is walked through QPointers because deleting one form can delete another that it
    // owns; the pointer then reads null and is passed over. Main is left to CloseMainWindow, and
    // messages queued by the closing are run before the base class tears down.
    void TearDown() override {
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main)
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        TBillingSuite::TearDown();
    }

    static TfrmRemitManager *NewManager() {
        auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmRemitManager>(&Application());
        Manager->Manage(nullptr);
        Manager->resize(900, 560);
        QApplication::setActiveWindow(Manager);
        return Manager;
    }
    static void Search(TfrmRemitManager &Manager) {
        ClickToolbarItem(Manager.barSearch, Manager.itmSearch);
        Application().ProcessMessages();
    }
    // Returns the IDs in the order of the data set, so a comparison checks the sorting as well.
    // IDs that do not start with D1, such as the demo remittance's, are left out. The walk ends on
    // the first row, so a row picked with Choose before this call is no longer the current one.
    static QStringList Found(TfrmRemitManager &Manager) {
        QStringList IDs;
        TDataSet *Rows = Manager.dtSearch;
        for (Rows->First(); !Rows->Eof(); Rows->Next())
            if (Rows->FieldByName(QStringLiteral("REMITID"))->AsString().startsWith(u"D1"))
                IDs << Rows->FieldByName(QStringLiteral("REMITID"))->AsString();
        Rows->First();
        return IDs;
    }
    // Makes the remittance the current row. It returns void because a fatal gtest assertion cannot
    // stand in a function that returns a value; if it fails, only this function is left and the
    // calling test goes on.
    static void Choose(TfrmRemitManager &Manager, const QString &RemitID) {
        ASSERT_TRUE(Manager.dtSearch->Locate(QStringLiteral("REMITID"), Variant(RemitID), {}));
        Application().ProcessMessages();
    }
    // Saves a picture below the working directory for looking at. The wait gives the window time
    // to paint; nothing here is asserted, so a picture cannot fail a test.
    static void Grab(QWidget *Window, const char *Name) {
        QDir().mkpath(QStringLiteral("remits"));
        QTest::qWait(20);
        Window->grab().save(QStringLiteral("remits/%1.png").arg(QLatin1String(Name)));
    }
    static qint64 Sql(const QString &Statement) { return Rows(Statement).value(0).toLongLong(); }
};

TEST_F(RemitManagers, TheCriteriaFindTheRemitsTheyName) {
    TfrmRemitManager *Manager = NewManager();
    EXPECT_EQ(Manager->rowRemitStatus->DisplayText(), QStringLiteral("Any"));
    EXPECT_EQ(Manager->rowClaimProfile->DisplayText(), QStringLiteral("< Any >"));
    // An empty Set leaves the cleared criteria as they are, so the first case shows the defaults,
    // which leave out Old at 60 days.
    struct TCase {
        const char *Name;
        std::function<void(TfrmRemitManager &)> Set;
        QStringList Expected;
    };
    // The expected IDs stand newest first. The partly posted remittance is found neither as posted
    // nor as unposted. As a LIKE wildcard, the underscore of RM_ would match all the ERA-RM names,
    // and claim profile 1 finds nothing because the seeded rows have profile 2.
    const QList<TCase> Cases = {
        {"the last month", {}, {Open, Posted, Manual, Partly}},
        {"EFT only", [](TfrmRemitManager &M) { M.rowEFT->SetText(QStringLiteral("1")); }, {Open}},
        {"non-EFT only",
         [](TfrmRemitManager &M) { M.rowEFT->SetText(QStringLiteral("2")); },
         {Posted, Manual, Partly}},
        {"posted",
         [](TfrmRemitManager &M) { M.rowRemitStatus->SetText(QStringLiteral("1")); },
         {Posted}},
        {"unposted",
         [](TfrmRemitManager &M) { M.rowRemitStatus->SetText(QStringLiteral("2")); },
         {Open}},
        {"manually posted",
         [](TfrmRemitManager &M) { M.rowRemitStatus->SetText(QStringLiteral("3")); },
         {Manual}},
        {"a file name typed in part",
         [](TfrmRemitManager &M) { M.rowOriginalFilename->SetText(QStringLiteral("RM3")); },
         {Manual}},
        {"a LIKE wildcard is a plain character",
         [](TfrmRemitManager &M) { M.rowOriginalFilename->SetText(QStringLiteral("RM_")); },
         {}},
        {"another claim profile",
         [](TfrmRemitManager &M) { M.rowClaimProfile->SetText(QStringLiteral("1")); },
         {}},
        {"older dates",
         [](TfrmRemitManager &M) {
             M.rowStartDate->SetDate(QDateToDateTime(QDate::currentDate().addDays(-90)));
             M.rowEndDate->SetDate(QDateToDateTime(QDate::currentDate().addDays(-30)));
         },
         {Old}}};
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Clearing keeps the criteria of one case out of the next. Without it the non-EFT choice
        // would still hold in the status cases, and unposted would find nothing, since Open is an
        // EFT remittance.
        ClickToolbarItem(Manager->barSearch, Manager->itmClear);
        if (Case.Set)
            Case.Set(*Manager);
        Search(*Manager);
        EXPECT_EQ(Found(*Manager), Case.Expected);
    }
    // Newest first; Show All finds the old one too.
    ClickToolbarItem(Manager->barSearch, Manager->itmShowAll);
    Application().ProcessMessages();
    EXPECT_EQ(Found(*Manager), (QStringList{Open, Posted, Manual, Partly, Old}));
    EXPECT_TRUE(Manager->Search()->ShowAll());
}

TEST_F(RemitManagers, AStartAfterTheEndSearchesTheEndDayAlone) {
    TfrmRemitManager *Manager = NewManager();
    // Four days ago is the date of Posted, and the start is set two days later. Had the search
    // swapped the two dates instead, the range would run from four to two days ago and find Open
    // as well.
    const QDate End = QDate::currentDate().addDays(-4);
    Manager->rowStartDate->SetDate(QDateToDateTime(End.addDays(2)));
    Manager->rowEndDate->SetDate(QDateToDateTime(End));
    Search(*Manager);
    EXPECT_EQ(Found(*Manager), QStringList{Posted});
    // The start is brought back to the end both in the criteria and in the row on screen, so the
    // window shows what was searched.
    EXPECT_EQ(DateTimeToQDate(Manager->Search()->StartDate()->Value()), End);
    EXPECT_EQ(DateTimeToQDate(Manager->rowStartDate->Date()), End);
}

TEST_F(RemitManagers, TheCommandsFollowTheRow) {
    TfrmRemitManager *Manager = NewManager();
    // Nothing found: nothing to act on.
    Manager->rowOriginalFilename->SetText(QStringLiteral("NO SUCH FILE"));
    Search(*Manager);
    for (QAction *Action : {Manager->itmPrint, Manager->itmView, Manager->itmPostRemit,
                            Manager->itmViewLinkedPayment, Manager->itmPostedManually})
        EXPECT_FALSE(Action->isEnabled()) << Action->text().toStdString();
    ClickToolbarItem(Manager->barSearch, Manager->itmClear);
    Search(*Manager);
    // Post covers both posting commands, Linked the way to the payment, and Stored the viewing and
    // saving of the original file. In the seeded rows Post goes with the status U or A, Linked
    // with a payment ID and Stored with an OBJMANID, so Partly offers posting and its payment
    // together.
    struct TCase {
        QString RemitID;
        bool Post, Linked, Stored;
    };
    const TCase Cases[] = {{Open, true, false, false},
                           {Posted, false, true, false},
                           {Manual, false, false, true},
                           {Partly, true, true, false}};
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.RemitID.toStdString());
        Choose(*Manager, Case.RemitID);
        EXPECT_TRUE(Manager->itmView->isEnabled());
        EXPECT_EQ(Manager->itmPostRemit->isVisible(), Case.Post);
        EXPECT_EQ(Manager->itmPostedManually->isVisible(), Case.Post);
        EXPECT_EQ(Manager->itmViewLinkedPayment->isVisible(), Case.Linked);
        EXPECT_EQ(Manager->itmEDIViewer->isEnabled(), Case.Stored);
        EXPECT_EQ(Manager->itmSaveToFile->isEnabled(), Case.Stored);
    }
    // The statuses by picture and word, never the letter.
    TDBGridColumn *Status = Manager->grdSearch->ColumnByFieldName(QStringLiteral("REMITSTATUS"));
    ASSERT_NE(Status, nullptr);
    EXPECT_EQ(Status->ImageItemFor(Variant(QStringLiteral("M")))->Description,
              QStringLiteral("Manually Posted"));
    QStringList Captions;
    // Hidden columns are passed over. The captions must agree in number and order, so a visible
    // column added to the grid has to be added to the list below.
    for (int I = 0; I < Manager->grdSearch->ColumnCount(); ++I)
        if (Manager->grdSearch->Columns(I)->Visible())
            Captions << Manager->grdSearch->Columns(I)->Caption();
    EXPECT_EQ(Captions, (QStringList{"Status", "Claim Profile", "Remit Date", "Check Date",
                                     "Amount", "Payor", "EFT"}));
    Choose(*Manager, Open);
    Grab(Manager, "TfrmRemitManager");
}

TEST_F(RemitManagers, PostingOpensThePaymentEditorOnTheRemitOrItsPayment) {
    TfrmRemitManager *Manager = NewManager();
    Search(*Manager);
    Choose(*Manager, Open);
    ClickToolbarItem(Manager->tbrRemit, Manager->itmPostRemit);
    Application().ProcessMessages();
    auto *Editor = Last<TfrmPaymentEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->cbxPaymentType->currentText(), QStringLiteral("Insurance"));
    EXPECT_EQ(Editor->cbxRemitType->currentText(), QStringLiteral("Electronic"));
    // The number comes from Open's check, which SetUp made from its age of three days, and not
    // from its file name, ERA-RM1.835.
    EXPECT_EQ(Editor->edtNumber->text(), QStringLiteral("RM3"));
    // An EFT remit is paid by EFT.
    EXPECT_EQ(Editor->cbxInsurancePaymentType->currentData().toString(), QStringLiteral("E"));
    // The editor is cancelled and freed before another is opened, so that Last finds the second
    // editor and not this one.
    Editor->Cancel(true);
    FreeReleased();

    // A partly posted remit goes on in its payment.
    Choose(*Manager, Partly);
    ClickToolbarItem(Manager->tbrRemit, Manager->itmPostRemit);
    Application().ProcessMessages();
    Editor = Last<TfrmPaymentEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->PaymentID(), 1);
    Editor->Cancel(true);
    FreeReleased();

    // A posted remittance of the results refreshes them; another leaves them.
    Exec(QStringLiteral("UPDATE Remits SET REMITSTATUS = 'P', PAYMENTID = 1 WHERE REMITID = '%1'")
             .arg(Open));
    // The table was changed directly, so the manager's row still says U. A message with an ID that
    // is not among the results must leave that old U in place; the one with Open's ID makes the
    // manager read the table again and show P.
    TGUIDNotifier Other;
    Other.ID = QStringLiteral("FFFF0000000000000000000000000000");
    AppMessage(nullptr, QString(), 128, reinterpret_cast<TZOLTMessageParam>(&Other), 0);
    Choose(*Manager, Open);
    EXPECT_EQ(Manager->CurrentText("REMITSTATUS"), QStringLiteral("U"));
    TGUIDNotifier Mine;
    Mine.ID = Open;
    AppMessage(nullptr, QString(), 128, reinterpret_cast<TZOLTMessageParam>(&Mine), 0);
    Application().ProcessMessages();
    Choose(*Manager, Open);
    EXPECT_EQ(Manager->CurrentText("REMITSTATUS"), QStringLiteral("P"));
    EXPECT_FALSE(Manager->itmPostRemit->isVisible());
}

TEST_F(RemitManagers, PostedManuallyAsksThenMarksTheRowInPlace) {
    TfrmRemitManager *Manager = NewManager();
    Search(*Manager);
    Choose(*Manager, Open);
    const QString Status = QStringLiteral("SELECT REMITSTATUS FROM Remits WHERE REMITID = '%1'");
    // The same click is answered first with No and then with Yes. The U that stays after No shows
    // that the write depends on the answer and not on the click.
    QStringList Boxes = AnsweredBoxes(
        [&] { ClickToolbarItem(Manager->tbrRemit, Manager->itmPostedManually); }, {TAnswer::No});
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Rows(Status.arg(Open)), QStringList{QStringLiteral("U")});
    Boxes = AnsweredBoxes([&] { ClickToolbarItem(Manager->tbrRemit, Manager->itmPostedManually); },
                          {TAnswer::Yes});
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Rows(Status.arg(Open)), QStringList{QStringLiteral("M")});
    // The row shows it at once, with no new search.
    EXPECT_EQ(Manager->CurrentText("REMITSTATUS"), QStringLiteral("M"));
    EXPECT_FALSE(Manager->itmPostRemit->isVisible());
    EXPECT_FALSE(Manager->itmPostedManually->isVisible());
}

TEST_F(RemitManagers, TheServerChecksTheRightsItself) {
    const QString Status = QStringLiteral("SELECT REMITSTATUS FROM Remits WHERE REMITID = '%1'");
    // Runs a call and returns the message of the Exception it threw, or an empty string if it
    // threw none, so a refusal and a success can both be checked in one expression.
    const auto Refusal = [](const std::function<void()> &Call) {
        try {
            Call();
        } catch (const Exception &E) {
            return E.Message();
        }
        return QString();
    };
    // A new login makes new globals, with no window of the old session open.
    CloseMainWindow();
    // At 1 the front desk may search but not mark: UpdateRemitStatus is refused with the name of
    // the right, while RemitManager goes through. At 0 the search is refused too. Each change of
    // the grant is followed by a new login and a new client, so no call is made with the rights of
    // an earlier session.
    Grant(QStringLiteral("Electronic Remits"), 1);
    LogOut();
    LogInAsFrontDesk();
    TRemitSvcClient Client;
    EXPECT_TRUE(Refusal([&] {
                    Client.RemitSvc()->UpdateRemitStatus(Open, QStringLiteral("M"));
                }).contains(QStringLiteral("Electronic Remits")));
    EXPECT_EQ(Rows(Status.arg(Open)), QStringList{QStringLiteral("U")});
    TRemitManagerSearch Search;
    Search.SetShowAll(true);
    EXPECT_TRUE(Refusal([&] { Client.RemitSvc()->RemitManager(&Search); }).isEmpty());
    Grant(QStringLiteral("Electronic Remits"), 0);
    LogOut();
    LogInAsFrontDesk();
    TRemitSvcClient Denied;
    EXPECT_FALSE(Refusal([&] { Denied.RemitSvc()->RemitManager(&Search); }).isEmpty());
    LogOut();
    LogInAsAdmin();
    // An administrator has the right, so what refuses these two calls is the check of their
    // values: X is not a status, and the second ID belongs to no remittance. The U read at the end
    // shows that neither call wrote to Open.
    TRemitSvcClient Admin;
    // Only a remittance's letters, only a remittance that exists.
    EXPECT_FALSE(
        Refusal([&] { Admin.RemitSvc()->UpdateRemitStatus(Open, QStringLiteral("X")); }).isEmpty());
    EXPECT_FALSE(Refusal([&] {
                     Admin.RemitSvc()->UpdateRemitStatus(QStringLiteral("' OR 1=1 --"),
                                                         QStringLiteral("M"));
                 }).isEmpty());
    EXPECT_EQ(Rows(Status.arg(Open)), QStringList{QStringLiteral("U")});
}

TEST_F(RemitManagers, TheViewerShowsTheClaimsLinesAndSumsOfTheTables) {
    auto *Viewer = TfrmZOLTForm::CreateMDISizeable<TfrmRemitViewer>(&Application());
    Viewer->Open(Open, Main);
    Application().ProcessMessages();
    EXPECT_EQ(Viewer->dtClaims->RecordCount(), 2);
    // Sorted by provider: Samuel Okoye's claim first.
    Viewer->dtClaims->First();
    // Linh's claim, the one of doctor 2, was inserted second, so its place at the top comes from
    // the sorting and not from the order of the rows.
    EXPECT_EQ(Viewer->dtClaims->FieldByName(QStringLiteral("DOCTORNAME"))->AsString(),
              QStringLiteral("Okoye, Samuel"));
    // Adds up a money column over the rows the table holds and goes back to the first. That moves
    // the current claim, and the line table with it, so the test locates the claim it needs after
    // the sums.
    const auto Sum = [](TDataSet *Table, const char *Field) {
        Currency Total;
        for (Table->First(); !Table->Eof(); Table->Next())
            Total += Table->FieldByName(QLatin1String(Field))->AsCurrency();
        Table->First();
        return Total;
    };
    const QString ClaimSums = QStringLiteral("SELECT SUM(%1) FROM RemitsCL WHERE REMITID = '%2'");
    // Raw counts ten-thousandths and the tables count cents, hence the factor 100: claim amounts
    // of 20000 + 10000 cents are 300.00, or 3000000 raw.
    for (const char *Field :
         {"CLAIMAMOUNT", "PAYMENTAMOUNT", "PATIENTRESPAMOUNT", "WRITEOFFAMOUNT"})
        EXPECT_EQ(Sum(Viewer->dtClaims, (QByteArray(Field) + "CURR").constData()).Raw(),
                  Sql(ClaimSums.arg(QLatin1String(Field), Open)) * 100)
            << Field;
    // The lines of the current claim alone.
    ASSERT_TRUE(
        Viewer->dtClaims->Locate(QStringLiteral("REMITCLAIMID"),
                                 Variant(QStringLiteral("D1C00000000000000000000000000001")), {}));
    Application().ProcessMessages();
    // The line table follows the current claim and is read after the messages have run. Marco's
    // claim has two lines and Linh's none, and the 0 further down also shows that the lines of the
    // claim before do not stay behind.
    EXPECT_EQ(Viewer->dtLineItems->RecordCount(), 2);
    EXPECT_EQ(Sum(Viewer->dtLineItems, "SUBMITTEDAMOUNTCURR").Raw(),
              Sql(QStringLiteral("SELECT SUM(SUBMITTEDAMOUNT) FROM RemitsLI WHERE REMITCLAIMID "
                                 "= 'D1C00000000000000000000000000001'")) *
                  100);
    ASSERT_TRUE(
        Viewer->dtClaims->Locate(QStringLiteral("REMITCLAIMID"),
                                 Variant(QStringLiteral("D1C00000000000000000000000000002")), {}));
    Application().ProcessMessages();
    EXPECT_EQ(Viewer->dtLineItems->RecordCount(), 0);
    Viewer->dtClaims->First();
    Grab(Viewer, "TfrmRemitViewer");
}

TEST_F(RemitManagers, TheOptionsNeedARemitAndComeForwardUnchanged) {
    OpenRemitReport(QString(), QString(), TDateTime(), Currency(), Main);
    auto *Options = Last<TfrmRemitReportOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Remit Report Options"));
    EXPECT_EQ(Options->bedRemitSelect->text(), QStringLiteral("< None Selected >"));
    {
        // The block ends the capture before the calls below. With no remittance chosen, Preview
        // must give no report and show a balloon hint instead.
        TReportCapture Capture;
        QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
        Application().ProcessMessages();
        EXPECT_TRUE(Capture.Previews.isEmpty());
        EXPECT_NE(Options->findChild<TZOLTBalloonHintWindow *>(), nullptr);
    }
    // Opened again from the manager: the window already open comes forward as it is.
    OpenRemitReport(Open, QStringLiteral("Medicare Part B"), QDateToDateTime(QDate(2024, 3, 6)),
                    Currency::FromRaw(2062500), Main);
    // The second call brings a remittance with it, but the options already on screen keep what
    // they have, so a choice made there is not overwritten. Only SetRemit changes it, here with
    // 2062500 ten-thousandths shown as $206.25.
    EXPECT_EQ(Last<TfrmRemitReportOptions>(), Options);
    EXPECT_EQ(Options->bedRemitSelect->text(), QStringLiteral("< None Selected >"));
    Options->SetRemit(Open, QStringLiteral("Medicare Part B"), QDateToDateTime(QDate(2024, 3, 6)),
                      Currency::FromRaw(2062500));
    EXPECT_EQ(Options->bedRemitSelect->text(),
              QStringLiteral("03/06/2024 for $206.25 from Medicare Part B"));
    Grab(Options, "TfrmRemitReportOptions");
}

TEST_F(RemitManagers, TheAdjustmentTextIsFifteenCharactersOrWraps) {
    // Group, code and amount share 15 characters, the amount at the right: CO-45 takes 5 and
    // leaves 10 for 10.00. OA-A1 and 1,234,567.89 would need 5 + 12 = 17, so the amount moves to a
    // second line, itself padded to 15.
    EXPECT_EQ(RemitAdjustmentLines(QStringLiteral("CO"), QStringLiteral("45"), 1000),
              QStringList{QStringLiteral("CO-45     10.00")});
    EXPECT_EQ(RemitAdjustmentLines(QStringLiteral("PR"), QStringLiteral("3"), 500),
              QStringList{QStringLiteral("PR-3       5.00")});
    EXPECT_EQ(RemitAdjustmentLines(QStringLiteral("OA"), QStringLiteral("A1"), 123456789),
              (QStringList{QStringLiteral("OA-A1"), QStringLiteral("   1,234,567.89")}));
    // A negative amount below one unit is the edge case: -5 divided by 100 has 0 whole units, so
    // the sign must not be taken from them.
    EXPECT_EQ(RemitReportMoney(-5), QStringLiteral("-0.05"));
}

TEST_F(RemitManagers, TheReportPrintsTheTablesTotalsAndTheGlossaryOnce) {
    auto *Report = TfrmZOLTForm::Create<TfrmRemitReport>(&Application());
    Report->AddRemit(Open);
    Report->SetOptions({true});
    // Made before PrintReport, so that the preview lands in Previews. It may come after the call
    // has returned, so the loop below waits in steps of 20 ms, for about a second at most.
    TReportCapture Capture;
    Report->PrintReport(true);
    for (int I = 0; I < 50 && Capture.Previews.isEmpty(); ++I)
        QTest::qWait(20);
    ASSERT_EQ(Capture.Previews.size(), 1);
    const QString Pdf = Capture.Dir.filePath(QStringLiteral("remit.pdf"));
    WriteReportPdf(Capture.Previews.first(), Pdf);
    QDir().mkpath(QStringLiteral("remits"));
    RenderReportPageToImage(Capture.Previews.first().Pages.first(), 110)
        .save(QStringLiteral("remits/RemitReport.png"));
    // The report goes into a PDF and back to text, so the checks see what is printed. The -layout
    // switch keeps a printed row on one line, which the search for the totals needs. If the tool
    // gives no text, the test is skipped from here on, with the preview and the PDF already made.
    const QString Text = ReportTool(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    if (Text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const auto Money = [](qint64 Cents) { return RemitReportMoney(Cents); };
    const QString Where = QStringLiteral(" WHERE REMITID = '%1'").arg(Open);
    const qint64 Billed = Sql(QStringLiteral("SELECT SUM(CLAIMAMOUNT) FROM RemitsCL") + Where);
    // Allowed is what was paid plus what the patient owes, summed over the lines: (500 + 10500) +
    // (3000 + 2500) = 16500. Linh's claim has no lines and adds nothing, so the figure cannot be
    // taken from the claims.
    const qint64 Allowed =
        Sql(QStringLiteral("SELECT SUM(l.PATIENTRESPAMOUNT + l.PAYMENTAMOUNT) FROM RemitsLI l "
                           "JOIN RemitsCL c ON c.REMITCLAIMID = l.REMITCLAIMID WHERE c.REMITID = "
                           "'%1'")
                .arg(Open));
    // An adjustment can belong to a line or to a claim, so the UNION gathers the IDs of both. Code
    // 1 gives the deductible, here 3000, and codes 2 and 3 the coinsurance, here 500; the group
    // code plays no part.
    const QString Adjustments =
        QStringLiteral("SELECT COALESCE(SUM(a.ADJUSTMENTAMOUNT), 0) FROM RemitsAdj a WHERE "
                       "a.ADJUSTMENTCODE IN (%1) AND a.DETAILID IN (SELECT REMITLINEITEMID FROM "
                       "RemitsLI l JOIN RemitsCL c ON c.REMITCLAIMID = l.REMITCLAIMID WHERE "
                       "c.REMITID = '%2' UNION SELECT REMITCLAIMID FROM RemitsCL WHERE REMITID = "
                       "'%2')");
    const qint64 Deduct = Sql(Adjustments.arg(QStringLiteral("'1'"), Open));
    const qint64 Coins = Sql(Adjustments.arg(QStringLiteral("'2', '3'"), Open));
    const qint64 WriteOff = Sql(QStringLiteral("SELECT SUM(WRITEOFFAMOUNT) FROM RemitsCL") + Where);
    const qint64 Paid = Sql(QStringLiteral("SELECT SUM(PAYMENTAMOUNT) FROM RemitsCL") + Where);
    const qint64 Check = Sql(QStringLiteral("SELECT REMITAMOUNT FROM Remits") + Where);
    // The remit's totals line, in the footer's order.
    const QStringList Totals{QStringLiteral("2"), Money(Billed),   Money(Allowed), Money(Deduct),
                             Money(Coins),        Money(WriteOff), Money(Paid),    Money(Check)};
    // With the seeded rows the line reads 2 300.00 165.00 30.00 5.00 60.00 205.00 205.00, the 2
    // being the number of claims. simplified() folds the blanks between the columns, so their
    // widths do not matter.
    bool Found = false;
    for (const QString &Line : Text.split(u'\n'))
        if (Line.simplified() == Totals.join(u' '))
            Found = true;
    EXPECT_TRUE(Found) << Totals.join(u' ').toStdString() << "\n" << Text.toStdString();
    // The payer without a street: its name alone; the payee's block whole.
    EXPECT_TRUE(Text.contains(QStringLiteral("Springfield, IL 62701")));
    // The two-adjustment line: DEDUCT 0.00, COINS 5.00, and CO 45 in GRP/RC-AMT, 15 wide
    // (pdftotext shows a run of blanks as one).
    EXPECT_TRUE(Text.contains(QRegularExpression(QStringLiteral(
        "120\\.00\\s+110\\.00\\s+0\\.00\\s+5\\.00\\s+CO-45\\s+10\\.00\\s+105\\.00"))))
        << Text.toStdString();
    // Exact blanks are checked in the report's own text items, since the PDF text does not keep
    // them. PR 3 must not be among the items because its 5.00 already stands in the coinsurance
    // column. The claim's write-off has no code before it: 10 blanks and 25.00 fill the 15
    // characters.
    const QStringList Items = ReportTexts(Capture.Previews.first());
    EXPECT_TRUE(Items.contains(QStringLiteral("CO-45     10.00")));
    EXPECT_FALSE(Items.contains(QStringLiteral("PR-3       5.00"))) << "code 3 is coinsurance";
    EXPECT_TRUE(Items.contains(QStringLiteral("          25.00"))) << "a claim's write-off";
    // Interest is told and NET is the paid amount.
    EXPECT_TRUE(Text.contains(QStringLiteral("INTEREST: 1.25")));
    // Linh's claim was paid 75.00, with 1.25 interest and a late filing charge of 0.40; neither of
    // the two changes the net.
    EXPECT_TRUE(Text.contains(QStringLiteral("NET: 75.00")));
    // Forwarded only where the claim was.
    EXPECT_EQ(Text.count(QStringLiteral("CLAIM INFORMATION FORWARDED TO:")), 1);
    EXPECT_TRUE(Text.contains(QStringLiteral("FORWARDED TO: BLUE CROSS")));
    // Each remark code once in the glossary, MA130 on both claim lines.
    EXPECT_EQ(Text.count(QStringLiteral("Your claim contains incomplete")), 1);
    EXPECT_EQ(Text.count(QStringLiteral("Consult plan benefit")), 1);
    EXPECT_EQ(Text.count(QStringLiteral("MOA MA130")), 2);
    EXPECT_FALSE(Text.contains(QStringLiteral("GroupCode")));
}

TEST_F(RemitManagers, TheWorkshopPageIsTheManagerAndTheReportItemItsOptions) {
    TInterfacePtr<IZOLTPlugInItemPanelIntf> Page = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(
        BillingNeighbourWindows().Create(QLatin1String(BillingWindows::ElectronicRemits)));
    ASSERT_TRUE(Page);
    QWidget Host;
    Host.resize(900, 560);
    Page->Prepare(&Host);
    Host.show();
    // The page puts its manager inside Host as a child and not as a window of its own, so it is
    // looked up with findChild. Host must be there before Prepare is called.
    auto *Manager = Host.findChild<TfrmRemitManager *>();
    ASSERT_NE(Manager, nullptr);
    Search(*Manager);
    EXPECT_EQ(Found(*Manager).size(), 4);
    Grab(&Host, "ElectronicRemitsPage");
    // The panel is released while Host still exists. Host is declared after Page and so is
    // destroyed before it, and the manager is a child of Host.
    Page->FreePanel();

    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Item =
        TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(
            BillingNeighbourWindows().Create(QStringLiteral("A269AB9FB8AA48799B9F9A9C39C3454C")));
    ASSERT_TRUE(Item);
    Item->Execute(QString());
    Application().ProcessMessages();
    EXPECT_NE(Last<TfrmRemitReportOptions>(), nullptr);
}

} // namespace

namespace {

// This ID lies outside the D1 range, so the fixture's own SetUp neither seeds nor deletes the
// remittance, and the test first asserts that it is still unposted.
const QString DemoRemit = QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A4B01");

} // namespace

TEST_F(RemitManagers, TheDemoRemitIsPostedPartlyThenWhollyFromTheManager) {
    const QString Status =
        QStringLiteral("SELECT REMITSTATUS FROM Remits WHERE REMITID = '%1'").arg(DemoRemit);
    ASSERT_EQ(Rows(Status), QStringList{QStringLiteral("U")});
    // The payment editor's Post for the next unposted claim, its distribution saved and
    // closed, then the payment saved and closed: the boxes shown on the way.
    const auto PostNextClaim = [](TfrmPaymentEditor *Payment) {
        // Index 1 is the second tab. Its page has to be in front before a cell of the claims grid
        // can be clicked.
        QTest::mouseClick(Payment->pgcDistributions->tabBar(), Qt::LeftButton, {},
                          Payment->pgcDistributions->tabBar()->tabRect(1).center());
        // The first claim still unposted, clicked as a biller picks it.
        QTableWidget *Claims = Payment->grdRemitClaims;
        // Column 5 holds the posting state as text, and a cell without an item gives a null
        // pointer, so that is tested first. The loop stops at the first match; on the second round
        // the claim posted before no longer reads Unposted and is passed over.
        for (int Row = 0; Row < Claims->rowCount(); ++Row)
            if (Claims->item(Row, 5) && Claims->item(Row, 5)->text() == u"Unposted") {
                QTest::mouseClick(Claims->viewport(), Qt::LeftButton, {},
                                  Claims->visualItemRect(Claims->item(Row, 1)).center());
                break;
            }
        QStringList Boxes = AnsweredBoxes(
            [&] { QTest::keyClick(Payment, Qt::Key_P, Qt::ControlModifier); }, {TAnswer::Yes});
        FreeReleased();
        // If no distribution editor came up, that is noted among the boxes, so it is printed when
        // the status check after the call fails.
        if (auto *Editor = Last<TfrmPaymentDistributionEditor>()) {
            Boxes << AnsweredBoxes([&] { QTest::mouseClick(Editor->bbnOk, Qt::LeftButton); });
            FreeReleased();
        } else {
            Boxes << QStringLiteral("no distribution editor");
        }
        Boxes << AnsweredBoxes([&] { QTest::mouseClick(Payment->bbnOk, Qt::LeftButton); });
        Application().ProcessMessages();
        FreeReleased();
        return Boxes;
    };
    TfrmRemitManager *Manager = NewManager();
    // Its dates, so that the refresh a posting brings runs the same search.
    Manager->rowStartDate->SetDate(QDateToDateTime(QDate(2024, 3, 1)));
    Manager->rowEndDate->SetDate(QDateToDateTime(QDate(2024, 3, 31)));
    Search(*Manager);
    Choose(*Manager, DemoRemit);
    ClickToolbarItem(Manager->tbrRemit, Manager->itmPostRemit);
    Application().ProcessMessages();
    TfrmPaymentEditor *Payment = Last<TfrmPaymentEditor>();
    ASSERT_NE(Payment, nullptr);
    QApplication::setActiveWindow(Payment);
    // One posted claim makes the status A, and the second round further down makes it P. This
    // rests on the demo remittance having two claims to post; with three, the second round would
    // still end at A.
    QStringList Boxes = PostNextClaim(Payment);
    EXPECT_EQ(Rows(Status), QStringList{QStringLiteral("A")}) << Boxes.join(u'|').toStdString();
    // The manager heard of the posting: the row is partly posted and goes on in its payment.
    Choose(*Manager, DemoRemit);
    EXPECT_EQ(Manager->CurrentText("REMITSTATUS"), QStringLiteral("A"));
    const int PaymentID = Manager->CurrentText("PAYMENTID").toInt();
    EXPECT_GT(PaymentID, 0);
    ASSERT_TRUE(Manager->itmPostRemit->isVisible());
    ClickToolbarItem(Manager->tbrRemit, Manager->itmPostRemit);
    Application().ProcessMessages();
    Payment = Last<TfrmPaymentEditor>();
    ASSERT_NE(Payment, nullptr);
    // The second round must go on in the payment the first one made. The ID read from the
    // manager's row checks that here, and the count of 1 in Payments checks it again after the
    // posting.
    EXPECT_EQ(Payment->PaymentID(), PaymentID);
    QApplication::setActiveWindow(Payment);
    Boxes = PostNextClaim(Payment);
    EXPECT_EQ(Rows(Status), QStringList{QStringLiteral("P")}) << Boxes.join(u'|').toStdString();
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COUNT(*) FROM Payments WHERE RemitID = '%1'").arg(DemoRemit)),
        QStringList{QStringLiteral("1")})
        << "one payment for the check, never a second";
    Choose(*Manager, DemoRemit);
    EXPECT_EQ(Manager->CurrentText("REMITSTATUS"), QStringLiteral("P"));
    EXPECT_FALSE(Manager->itmPostRemit->isVisible());
    EXPECT_FALSE(Manager->itmPostedManually->isVisible());
}

TEST_F(RemitManagers, ALoadedRemitIsViewedWithTheFootersOfItsTables) {
    // The demo 835's second header loop names Samuel Okoye by his NPI.
    Exec(QStringLiteral("UPDATE Doctors SET NPINUMBER = '1467503221' WHERE DoctorID = 2"));
    Exec(QStringLiteral("INSERT OR IGNORE INTO BillHist (BillingHistoryID, BillingHistoryType, "
                        "BatchStatus, EDICount) VALUES ('LD7101', 'E', 'P', 7101)"));
    QTemporaryDir Dir;
    const QString Path =
        RemitFixtures::WriteFile(Dir, QStringLiteral("ERA-LOADED.835"), RemitFixtures::Demo835());
    TfrmRemitManager *Manager = NewManager();
    ClickToolbarItem(Manager->tbrRemit, Manager->itmLoadFromFile);
    Application().ProcessMessages();
    auto *Loader = Last<TfrmEDILoadFromFileRemit>();
    ASSERT_NE(Loader, nullptr);
    // The file chooser is replaced by one that returns no name, so no dialog can hold up the test;
    // the path is typed into the field instead.
    Loader->ChooseFile = [](QWidget *) { return QString(); };
    Loader->edtFile->setFocus();
    Loader->edtFile->selectAll();
    TypeKeys(Loader->edtFile, Path);
    Loader->cbxRemitFormat->setFocus();
    QTest::keyClick(Loader->cbxRemitFormat, Qt::Key_Down);
    QTest::mouseClick(Loader->bbnOk, Qt::LeftButton);
    Application().ProcessMessages();
    FreeReleased();
    // The ID is not known beforehand, so it is looked up by the file name. If nothing was loaded,
    // value(0) gives an empty string, and the assertion prints the messages caught on the way.
    const QString RemitID =
        Rows(QStringLiteral("SELECT REMITID FROM Remits WHERE ORIGINALFILENAME = "
                            "'ERA-LOADED.835'"))
            .value(0);
    ASSERT_FALSE(RemitID.isEmpty()) << Caught.Messages.join(u' ').toStdString();

    // Part of the name is enough. The dates are set because the file's remittance is from March
    // 2024 and the default range covers only the last month. The count is read from dtSearch and
    // not through Found, which drops IDs that do not start with D1.
    Manager->rowOriginalFilename->SetText(QStringLiteral("LOADED"));
    Manager->rowStartDate->SetDate(QDateToDateTime(QDate(2024, 3, 1)));
    Manager->rowEndDate->SetDate(QDateToDateTime(QDate(2024, 3, 31)));
    Search(*Manager);
    ASSERT_EQ(Manager->dtSearch->RecordCount(), 1);
    EXPECT_EQ(Manager->CurrentText("REMITID"), RemitID);
    EXPECT_TRUE(Manager->itmEDIViewer->isEnabled()) << "the file was stored with it";
    // The stored file, as received, in the EDI viewer.
    Manager->itmEDIViewer->trigger();
    Application().ProcessMessages();
    EXPECT_NE(Last<TfrmZOLTEDIViewer>(), nullptr) << Caught.Messages.join(u' ').toStdString();
    ClickToolbarItem(Manager->tbrRemit, Manager->itmView);
    Application().ProcessMessages();
    auto *Viewer = Last<TfrmRemitViewer>();
    ASSERT_NE(Viewer, nullptr);
    EXPECT_EQ(Viewer->RemitID(), RemitID);
    const auto Footer = [](TdxDBGrid *Grid, const char *Field) {
        return Grid->FooterText(Grid->ColumnByFieldName(QLatin1String(Field)));
    };
    // The footer of the name column counts the claims, while those of the money columns add up.
    // Demo835Set has three CLP segments, one for each claim.
    EXPECT_EQ(
        Footer(Viewer->grdClaims, "PATIENTNAME"),
        Rows(QStringLiteral("SELECT COUNT(*) FROM RemitsCL WHERE REMITID = '%1'").arg(RemitID))
            .value(0));
    for (const char *Field :
         {"CLAIMAMOUNT", "PAYMENTAMOUNT", "PATIENTRESPAMOUNT", "WRITEOFFAMOUNT"})
        EXPECT_EQ(Footer(Viewer->grdClaims, (QByteArray(Field) + "CURR").constData()),
                  RemitReportMoney(Sql(QStringLiteral("SELECT SUM(%1) FROM RemitsCL WHERE "
                                                      "REMITID = '%2'")
                                           .arg(QLatin1String(Field), RemitID))))
            << Field;
    // Marco's claim: the footers of its lines are its lines' sums.
    ASSERT_TRUE(Viewer->dtClaims->Locate(QStringLiteral("PATIENTID"), Variant(1), {}));
    Application().ProcessMessages();
    const QString Claim = Viewer->dtClaims->FieldByName(QStringLiteral("REMITCLAIMID"))->AsString();
    // Marco's claim has two SVC segments in the file. A footer over the lines of the whole
    // remittance would count three, with the one of the denied claim.
    EXPECT_EQ(Footer(Viewer->grdLineItems, "PROCEDURECODE"), QStringLiteral("2"));
    for (const char *Field :
         {"SUBMITTEDAMOUNT", "PAYMENTAMOUNT", "PATIENTRESPAMOUNT", "WRITEOFFAMOUNT"})
        EXPECT_EQ(Footer(Viewer->grdLineItems, (QByteArray(Field) + "CURR").constData()),
                  RemitReportMoney(Sql(QStringLiteral("SELECT SUM(%1) FROM RemitsLI WHERE "
                                                      "REMITCLAIMID = '%2'")
                                           .arg(QLatin1String(Field), Claim))))
            << Field;
}

TEST_F(RemitManagers, TheOptionsChooseTheirRemitInTheManager) {
    OpenRemitReport(QString(), QString(), TDateTime(), Currency(), Main);
    auto *Options = Last<TfrmRemitReportOptions>();
    ASSERT_NE(Options, nullptr);
    QApplication::setActiveWindow(Options);
    // A click on the field opens the manager for choosing, with its Select command shown. Select
    // hands the current row to the options, so a row has to be chosen before it is clicked.
    QTest::mouseClick(Options->bedRemitSelect, Qt::LeftButton);
    Application().ProcessMessages();
    auto *Manager = Last<TfrmRemitManager>();
    ASSERT_NE(Manager, nullptr);
    EXPECT_TRUE(Manager->itmSelect->isVisible());
    Search(*Manager);
    Choose(*Manager, Open);
    ClickToolbarItem(Manager->barManage, Manager->itmSelect);
    Application().ProcessMessages();
    FreeReleased();
    // The options take over the ID and build their text from the row: the date three days before
    // today that SetUp gave Open, its 20500 cents as $205.00, and its payor.
    EXPECT_EQ(Options->RemitID(), Open);
    EXPECT_EQ(Options->bedRemitSelect->text(),
              QDate::currentDate().addDays(-3).toString(QStringLiteral("MM/dd/yyyy")) +
                  QStringLiteral(" for $205.00 from Medicare Part B"));
}
