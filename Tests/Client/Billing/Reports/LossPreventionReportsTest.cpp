// The procedures paid, loss prevention and meaningful use eligibility reports against
// KVLocalServer: the checks that stop a run before the server is called, the structures the
// windows send (the insurance choice only for insurance payments, a group as a group), the
// server's lists (a procedure's payments by kind, a deleted payment under the user who deleted
// it, the visits per provider), and the server refusing a caller that skips the window.
#include "BillingReportsSuite.h"

#include "uBillingReports.h"
#include "uFrameDateSelect.h"
#include "uFrameInsuranceSelect.h"
#include "uFrameProcedureMultiSelect.h"
#include "uInsuranceGroupInclude.h"
#include "uLossPrevention.h"
#include "uPreviewFastReport.h"
#include "uProcedurePaid.h"
#include "uReportCriteriaInsuranceGroupFrame.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTLogin.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "UI/frxPreview.h"
#include "DB/MemDataSet.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

namespace {

// RunItem opens a report's options window by this key; each test then looks the window up by its
// class.
constexpr const char *ProcedurePaidItem = "695E86090DDF48C0B1475E08FD6239E9";
constexpr const char *LossPreventionItem = "A47829E44C524C21A7675D2C40D80800";
constexpr const char *MeaningfulUseItem = "802B3610F44B422BAD6298573811FC32";

// What a window sent, kept by a service that answers with no file.
class TLossRecordingService : public TReportsBillingSvc_DefaultImpl {
public:
    // The options are copied with Assign because the window that passes them may free its own once
    // the call returns. A fresh copy per call means Paid holds the latest request, and a null Paid
    // means that the server was not called.
    QString ProcedurePaidReport(TProcedurePaidOptions *Options) override {
        Paid = std::make_unique<TProcedurePaidOptions>();
        Paid->Assign(Options);
        return {};
    }
    // Only the number of calls is kept, since the test asks no more than whether the window
    // stopped before calling.
    QString MeaningfulUseEligiblityReport(TMeaningfulUseEligibilityReportOptions *) override {
        ++MeaningfulUseCalls;
        return {};
    }
    std::unique_ptr<TProcedurePaidOptions> Paid;
    int MeaningfulUseCalls = 0;
};

} // namespace

// Visit 3971 of Leo's (2011-07-05) with one 99202 line of 100.00, paid 60.00 by his insurance
// and 15.00 in cash on 2011-07-20.
class LossPreventionReports : public TBillingReportsSuite {
protected:
    // The base set-up runs first, so the rows go into a database that is ready. Amounts are stored
    // in ten-thousandths, so 1000000 is 100.00. Subtracting 2415018.5 turns SQLite's Julian day
    // into a TDateTime, which counts days from 30 December 1899.
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        // The two payments point at the charge through LinkedTransactionID 3971, and their
        // DetailID is the PaymentID inserted below. A charge is positive here and a payment
        // negative: -600000 is 60.00 paid.
        Exec(QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
            "UserID) VALUES "
            "(3971, 'V', 4, julianday('2011-07-05') - 2415018.5, 0, 3971, 1000000, 1, 1, 'P', 1), "
            "(3972, 'P', 4, julianday('2011-07-20') - 2415018.5, 3971, 3972, -600000, 1, 1, 'P', "
            "1), "
            "(3973, 'P', 4, julianday('2011-07-20') - 2415018.5, 3971, 3973, -150000, 1, 1, 'P', "
            "1)"));
        Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES "
                            "(3971, 4, julianday('2011-07-05') - 2415018.5)"));
        // TreatmentID 3971 is the DetailID of the first SubTrans row, which ties the charge to
        // procedure 2, the 99202 the report names.
        Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, ProcedureCodeID, "
                            "Quantity, Price) VALUES (3971, 3971, 2, 1, 1000000)"));
        // In this table the amounts are positive, unlike the same payments in Trans. PaidBy and
        // PaidByID name the payer: company 1 for the insurance's 60.00, patient 4 for the cash.
        Exec(QStringLiteral(
            "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentAmount, PaidBy, "
            "PaidByID, InsurancePaymentType) VALUES "
            "(3972, julianday('2011-07-20') - 2415018.5, 'I', 600000, 'C', 1, 'H'), "
            "(3973, julianday('2011-07-20') - 2415018.5, 'S', 150000, 'P', 4, NULL)"));
        // These rows split each transaction over the visit's procedures. Both payments link to
        // sub-transaction 3971, so the 60.00 and the 15.00 belong to the 99202 line and not just
        // to the visit as a whole.
        Exec(QStringLiteral(
            "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, DetailID, "
            "LinkedSubTransactionID, SubTransactionAmount, SubTransactionDate) VALUES "
            "(3971, 3971, 'V', 3971, 0, 1000000, julianday('2011-07-05') - 2415018.5), "
            "(3972, 3972, 'P', 0, 3971, -600000, julianday('2011-07-20') - 2415018.5), "
            "(3973, 3973, 'P', 0, 3971, -150000, julianday('2011-07-20') - 2415018.5)"));
    }
    // The fixture's own rows go first and the base tear-down runs last, while the database can
    // still be reached through Exec up to then. The ranges cover just the keys that SetUp
    // inserted.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM SubTrans WHERE SubTransactionID BETWEEN 3971 AND 3973"));
        Exec(QStringLiteral("DELETE FROM Payments WHERE PaymentID BETWEEN 3972 AND 3973"));
        Exec(QStringLiteral("DELETE FROM Treatmnt WHERE TreatmentID = 3971"));
        Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID = 3971"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3971 AND 3973"));
        // The log entry gets its key when it is written, so it is found by its text. The pattern
        // must go on matching the description that the deleted payment test logs.
        Exec(QStringLiteral("DELETE FROM AuditLog WHERE Details LIKE 'Loss prevention check%'"));
        TBillingReportsSuite::TearDown();
    }
    // The click lands near the top left corner, on the button's mark. QTest clicks the middle by
    // default, and in a wide radio button or check box that point can lie beyond the label, where
    // Qt ignores it.
    static void Click(QAbstractButton *Button) {
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, 6));
    }
    // Puts a recording service in the place of the window's own and hands back a plain pointer for
    // reading what arrives. The pointer owns nothing, so the tests stop using it once they put the
    // real service back.
    static TLossRecordingService *Record(TInterfacePtr<IReportsBillingSvc> &Svc) {
        TLossRecordingService *Recording = NewInterfaced<TLossRecordingService>();
        Svc = TInterfacePtr<IReportsBillingSvc>(static_cast<IReportsBillingSvc *>(Recording));
        return Recording;
    }
    // The texts of the first page a click on Preview shows from the server.
    static QString ServerPreview(TKelButton *Preview, const QString &Picture = {}) {
        QTest::mouseClick(Preview, Qt::LeftButton);
        auto *Window = Last<TfrmPreviewFastReport>();
        if (!Window)
            return {};
        // The pages are copied out before the window is closed, because the preview that holds
        // them goes away with it.
        const QList<TRptDocument> Pages{Window->FRPreview->Pages()};
        Window->Close();
        FreeReleased();
        if (Pages.isEmpty())
            return {};
        if (!Picture.isEmpty())
            SavePage(Pages.first(), Picture);
        // One text per line lets a caller search the whole page or split it again to read
        // neighbouring cells. With no window or no page the result is an empty string, so an
        // expectation that a text is absent proves little without another that finds something.
        return ReportTexts(Pages.first()).join(u'\n');
    }
};

TEST_F(LossPreventionReports, ProcedurePaidChecksItsChoicesAndSendsTheInsuranceOnlyForInsurance) {
    LogInWithMainForm();
    RunItem(ProcedurePaidItem);
    // Events still queued by the opening of the window are handled before it is looked up and its
    // controls are read.
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmProcedurePaidOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), u"Procedure Paid Options"_qs);
    EXPECT_TRUE(Options->rdoInsurancePayments->isChecked());
    EXPECT_TRUE(Options->fraInsuranceSelect->isVisible());
    EXPECT_TRUE(Options->fraDateSelect->AllDates());
    Grab(Options, QStringLiteral("ProcedurePaidOptions"));
    // The real service is kept before Record overwrites the window's pointer, as the last part of
    // the test needs it back.
    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TLossRecordingService *Recording = Record(Options->ReportsBillingSvc);

    // Nothing has been added to the procedure list yet, so the click must end in the balloon, with
    // Paid still null.
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_EQ(Balloon(Options), u"You have not selected a procedure.  You must select at least "
                                "one procedure to continue."_qs);
    EXPECT_FALSE(Recording->Paid);
    Options->ClearBalloons();
    // Two procedures are chosen so that the request can be checked for both their number and their
    // order: 2, then 3.
    Options->fraProcedures->AddOrUpdateProcedure(2);
    Options->fraProcedures->AddOrUpdateProcedure(3);

    // Both kinds: the insurance choice hides and sends nothing.
    Options->fraInsuranceSelect->rdoInsuranceGroup->click();
    Click(Options->rdoBothPayments);
    EXPECT_FALSE(Options->fraInsuranceSelect->isVisible());
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    ASSERT_TRUE(Recording->Paid) << Balloon(Options).toStdString();
    EXPECT_EQ(Recording->Paid->PaymentTypes(), TProcedurePaidPaymentTypes::pptBoth);
    ASSERT_EQ(Recording->Paid->ProcedureIDs()->Count(), 2);
    EXPECT_EQ((*Recording->Paid->ProcedureIDs())[0], 2);
    EXPECT_EQ((*Recording->Paid->ProcedureIDs())[1], 3);
    EXPECT_FALSE(Recording->Paid->IsInsuranceGroup());
    EXPECT_EQ(Recording->Paid->InsuranceID(), 0);
    EXPECT_TRUE(Recording->Paid->InsuranceName().isEmpty());
    // The window sends -1 when no single doctor or location was picked.
    EXPECT_EQ(Recording->Paid->DoctorID(), -1);
    EXPECT_EQ(Recording->Paid->LocationID(), -1);

    // Insurance only, a group: the group's key as a group.
    Click(Options->rdoInsurancePayments);
    Options->fraInsuranceSelect->rdoInsuranceGroup->click();
    QComboBox *Groups = Options->fraInsuranceSelect->cbxInsuranceGroup;
    ASSERT_GT(Groups->count(), 0);
    Groups->setCurrentIndex(0);
    const int Group = Options->fraInsuranceSelect->InsuranceGroupID();
    // The key must be a real one, because 0 is what the window sends when there is no insurance
    // choice and the comparison below could not tell the two apart.
    ASSERT_GT(Group, 0);
    // Paid still held the earlier request, but the kind changing from both to insurance only shows
    // that this click made a new call.
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_EQ(Recording->Paid->PaymentTypes(), TProcedurePaidPaymentTypes::pptInsuranceOnly);
    EXPECT_TRUE(Recording->Paid->IsInsuranceGroup());
    EXPECT_EQ(Recording->Paid->InsuranceID(), Group);
    EXPECT_EQ(Recording->Paid->InsuranceName(), Groups->currentText());

    // A custom range needs its start before its end.
    Click(Options->fraDateSelect->rdoCustomDateRange);
    // The range runs backwards, from 1 August to 1 July 2011, which is the one order the window
    // must turn down.
    Options->fraDateSelect->fdpStartDate->SetSelectedDate(EncodeDate(2011, 8, 1));
    Options->fraDateSelect->fdpEndDate->SetSelectedDate(EncodeDate(2011, 7, 1));
    // The earlier request is dropped first, so that a null Paid after the click can only mean that
    // the service was not called.
    Recording->Paid.reset();
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_EQ(Balloon(Options), u"The start date cannot be greater that the end date.  Enter a "
                                "start date that is less than the end date."_qs);
    EXPECT_FALSE(Recording->Paid);
    Options->ClearBalloons();

    // July 2011 through the server: the insurance's 60.00 alone, then both kinds.
    Options->ReportsBillingSvc = Real;
    // The visit of 5 July and both payments of 20 July lie in this range. If the 15.00 is missing
    // from the first report, that is due to the payment kind and not to the dates.
    Options->fraDateSelect->fdpStartDate->SetSelectedDate(EncodeDate(2011, 7, 1));
    Options->fraDateSelect->fdpEndDate->SetSelectedDate(EncodeDate(2011, 7, 31));
    // The group chosen above would otherwise still narrow the report and could hide the company's
    // payment.
    Options->fraInsuranceSelect->rdoAllInsurance->click();
    const QString Insurance = ServerPreview(Options->bbnPreview);
    EXPECT_TRUE(Insurance.contains(u"$60.00")) << Insurance.toStdString();
    EXPECT_FALSE(Insurance.contains(u"$15.00")) << Insurance.toStdString();
    Click(Options->rdoBothPayments);
    const QString Both = ServerPreview(Options->bbnPreview, QStringLiteral("ProcedurePaidReport"));
    // With both kinds the procedure shows its two payments and their sum: 60.00 + 15.00 = 75.00.
    for (const char *Text : {"Procedures Paid Report", "Procedure: 99202", "Alvarez, Leo", "$60.00",
                             "$15.00", "$75.00", "Insurance", "Patient"})
        EXPECT_TRUE(Both.contains(QLatin1String(Text))) << Text << "\n" << Both.toStdString();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(LossPreventionReports, APaymentDeletedByTheFrontDeskIsListedUnderItsUser) {
    // The delete entry the ledger editors write, as the front desk.
    LogInWithMainForm(false);
    ZOLTGlobals()->Login->Log()->AddLogEntry(3, ZOLTGlobals()->Login->UserName, 4,
                                             u"Loss prevention check: deleted Payment"_qs);
    // The application lets go of the main form before the form is destroyed, so it never holds a
    // pointer to a dead one. The second login then starts afresh as the user who may run the
    // report.
    LogOut();
    Application().SetMainForm(nullptr);
    Main.reset();

    LogInWithMainForm();
    RunItem(LossPreventionItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmLossPreventionReportOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), u"Loss Prevention Report Options"_qs);
    Grab(Options, QStringLiteral("LossPreventionOptions"));
    // The entry bears the time of this run, so all dates are asked for instead of relying on the
    // range the window opens with.
    Options->fraDates->Values()->SetIsAll(true);
    const QString Text = ServerPreview(Options->bbnPreview, QStringLiteral("LossPreventionReport"));
    const qsizetype Under = Text.indexOf(u"User: frontdesk");
    // The user's heading must be found before positions are compared. A missing entry gives -1,
    // which can then never be greater than Under.
    ASSERT_GE(Under, 0) << Text.toStdString();
    const qsizetype Entry = Text.indexOf(u"Loss prevention check: deleted Payment");
    EXPECT_GT(Entry, Under) << Text.toStdString();
    // The search minds case, and the description says "deleted" in small letters, so "Delete" has
    // to come from the report's own naming of the action.
    EXPECT_TRUE(Text.contains(u"Delete")) << Text.toStdString();
    // Printed, the file is whole and reads the same.
    const QString Printed = CheckedPrintedTexts(Options->bbnPrint).join(u'\n');
    ASSERT_FALSE(Printed.isEmpty()) << "pdftotext is installed by scripts/setup";
    // The same order is checked in the text read back from the printed file: the entry follows the
    // heading of its user.
    EXPECT_GT(Printed.indexOf(u"Loss prevention check: deleted Payment"),
              Printed.indexOf(u"User: frontdesk"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(LossPreventionReports, MeaningfulUseNeedsAGroupAndCountsTheVisitsPerProvider) {
    LogInWithMainForm();
    RunItem(MeaningfulUseItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmMeaningfulUseEligibilityReportOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), u"Meaningful Use Eligibility Report Options"_qs);
    EXPECT_FALSE(Options->chkIncludeInactiveProviders->isChecked());
    Grab(Options, QStringLiteral("MeaningfulUseOptions"));
    // Kept for the second half of the test, which runs against the server.
    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TLossRecordingService *Recording = Record(Options->ReportsBillingSvc);
    // No group is chosen when the window opens, so the click has to stop at the balloon and the
    // call count stays at 0.
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_EQ(Balloon(Options), u"Insurance Group is required.  Please select a value."_qs);
    EXPECT_EQ(Recording->MeaningfulUseCalls, 0);
    Options->ClearBalloons();

    // The July visit's primary insurance is not asked after: its provider counts it.
    Options->ReportsBillingSvc = Real;
    Options->fraDates->Values()->SetIsAll(true);
    auto *Group = Options->fraInsuranceGroup->InsuranceGroupSelectDataFrame;
    // The groups may not be loaded when the window appears, so the test waits up to five seconds
    // for them. Going on with an empty list would leave no row to take a key from.
    ASSERT_TRUE(WaitFor([Group] { return !Group->cdsData->IsEmpty(); }, 5000));
    Group->cdsData->First();
    Group->SetKeyValue(Variant(Group->cdsData->FieldByName(u"DATAID"_qs)->AsInteger()));
    // Confirms that the key set on the inner grid frame reaches the outer frame, so that the
    // previews below are not stopped by the check for a missing group.
    ASSERT_GT(Options->fraInsuranceGroup->SelectedIntegerKey(), 0);
    const QString Text = ServerPreview(Options->bbnPreview, QStringLiteral("MeaningfulUseReport"));
    for (const char *Expected : {"Meaningful Use Eligibility Report",
                                 "Insurance Group: ", "Provider", "Group Visits", "Share", "%"})
        EXPECT_TRUE(Text.contains(QLatin1String(Expected))) << Expected << "\n"
                                                            << Text.toStdString();
    // An inactive provider only when asked; with no visits his share is 0%.
    Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName, DoctorInactive) "
                        "VALUES (3979, 'Ida', 'Retired', 'T')"));
    // The box is still unchecked, so he must be left out. The same preview with the box checked
    // follows, and finding him there shows that this absence was no accident.
    EXPECT_FALSE(ServerPreview(Options->bbnPreview).contains(u"Retired, Ida"));
    Click(Options->chkIncludeInactiveProviders);
    const QStringList Lines = ServerPreview(Options->bbnPreview).split(u'\n');
    // The row goes as soon as the page has been read and before the next ASSERT, which would leave
    // the test on failure. TearDown does not remove doctors.
    Exec(QStringLiteral("DELETE FROM Doctors WHERE DoctorID = 3979"));
    const qsizetype At = Lines.indexOf(u"Retired, Ida"_qs);
    ASSERT_GE(At, 0) << Lines.join(u'|').toStdString();
    // The three cells after his name are read together, so a figure from another provider's row
    // cannot satisfy the check.
    EXPECT_EQ(Lines.mid(At + 1, 3), (QStringList{"0", "0", "0%"}))
        << Lines.join(u'|').toStdString();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(LossPreventionReports, TheServerRefusesTheThreeReportsToAUserWithoutTheirRights) {
    // The three rights are taken away before the front desk user logs in, so the whole session
    // runs without them.
    for (const char *Key : {"Procedure Paid Report", "LOSSPREVENTIONREPORT", "MUELIGIBILITY"}) {
        SetRight(QLatin1String(Key), 0);
    }
    LogInWithMainForm(false);
    // The client calls the service directly. No window, and none of its checks, stands between the
    // test and the server.
    TReportsBillingSvcClient Client;
    // The requests carry what the windows would insist on, such as a procedure and an insurance
    // group, so a refusal is about the user's rights and not about a missing choice.
    auto Paid = std::make_unique<TProcedurePaidOptions>();
    Paid->ProcedureIDs()->Add(2);
    Paid->SetAllDates(true);
    auto Loss = std::make_unique<TLossPreventionReportOptions>();
    Loss->DateCriteria()->SetAllDates(true);
    auto Use = std::make_unique<TMeaningfulUseEligibilityReportOptions>();
    Use->InsuranceGroupCriteria()->SetInsuranceGroupID(1);
    // A client that skips the windows' checks.
    EXPECT_THROW(Client.ReportsBillingSvc->ProcedurePaidReport(Paid.get()), EZOLTPermissionDenied);
    EXPECT_THROW(Client.ReportsBillingSvc->LossPreventionReport(Loss.get()), EZOLTPermissionDenied);
    EXPECT_THROW(Client.ReportsBillingSvc->MeaningfulUseEligiblityReport(Use.get()),
                 EZOLTPermissionDenied);
    // The rights are granted again at the end. EXPECT_THROW lets the test go on after a failure,
    // so a report that was wrongly allowed does not keep this loop from running.
    for (const char *Key : {"Procedure Paid Report", "LOSSPREVENTIONREPORT", "MUELIGIBILITY"})
        Grant(QLatin1String(Key), 0);
}
