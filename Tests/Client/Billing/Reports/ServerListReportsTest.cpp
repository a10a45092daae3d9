// The deposit slip, the procedure analysis, the number of visits and the payment, deposit and
// remittance lists against KVLocalServer: the structures the windows send, the settings they
// keep, the rights the window and the server check, the server's lists (their sums checked
// against one query over the same rows) and its chart; and the "Balance Aging" data-mining
// criterion checked against the aging walk.
#include "BillingReportsSuite.h"
#include "KeyTyping.h"

#include "uAccountingAging.h"
#include "uAdjustmentReport.h"
#include "uAllowablesByProcedure.h"
#include "uBillingReports.h"
#include "uDataMiningAging.h"
#include "uZOLTForm.h"
#include "uDepositList.h"
#include "uDepositSlip.h"
#include "uEstimateList.h"
#include "uFrameDateSelect.h"
#include "uZOLTBalloonHint.h"
#include "uFrameDoctorSelect.h"
#include "uFrameInsuranceSelect.h"
#include "uListDateRange.h"
#include "uNumberOfVisits.h"
#include "uPaymentList.h"
#include "uPreviewFastReport.h"
#include "uPreviewTeeChart.h"
#include "uProcedureAnalysis.h"
#include "uRemitList.h"
#include "uWriteOffReport.h"
#include "uZOLTDataList.h"
#include "uZOLTLogin.h"
#include "uZOLTReportCriteriaDateSelect.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "KelDatePicker.h"

#include "Charts/Chart.h"
#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "UI/DBChart.h"
#include "UI/frxPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QListWidget>
#include <QRadioButton>

namespace {

// The first ten keys go to RunItem, which opens the report's options window. The last one goes to
// the billing plug-in's CreateInstance in BalanceAging::Criterion, since a data-mining criterion
// is created as an object and not run as an item.
constexpr const char *DepositSlipItem = "F0E8976EA2DC4DF4A1ABFC6460E4F2F5";
constexpr const char *ProcedureAnalysisItem = "99B112DFACDF48FB90EEC617147A8561";
constexpr const char *NumberOfVisitsItem = "4EF9E9447021471C8A5549C61BACCABC";
constexpr const char *PaymentListItem = "B8EF37B67AC14E738D4D2E526EBB82F8";
constexpr const char *RemitListItem = "823B2C56631C4C11B8C8EB550C98AF86";
constexpr const char *WriteOffItem = "056742F5A9124A94825BB2043F43952F";
constexpr const char *EstimateListItem = "0458B7E143434736AFEF856158CBE855";
constexpr const char *AdjustmentItem = "2753409BAEA846D59B3ED6F8D6E2DE59";
constexpr const char *AllowablesItem = "FB8BCCA835A845B09713D510069DC7A5";
constexpr const char *DepositListItem = "A7156B34E938400B8F267837C3A31B78";
constexpr const char *BalanceAgingItem = "1DB31EEAD06D4B43A59F95156B3613B9";

// What a window sent, kept by a service that answers with no file.
class TRecordingService : public TReportsBillingSvc_DefaultImpl {
public:
    // The options are copied field by field because the pointer belongs to the caller. The test
    // reads them after the button click has returned, when the window may have freed its own
    // object.
    QString DepositSlip(TDepositSlipOptions *Options) override {
        // A new object is made on each call, so a null Sent proves that the service was not
        // called. The test without a payment type relies on this.
        Sent = std::make_unique<TDepositSlipOptions>();
        Sent->SetAllDates(Options->AllDates());
        Sent->SetStartDate(Options->StartDate());
        Sent->SetEndDate(Options->EndDate());
        Sent->SetIncludeCash(Options->IncludeCash());
        Sent->SetIncludeCheck(Options->IncludeCheck());
        Sent->SetProviderID(Options->ProviderID());
        Sent->SetProviderName(Options->ProviderName());
        Sent->SetHideZeroDollarPayments(Options->HideZeroDollarPayments());
        return {};
    }
    // The grouping is the one field kept here; a test that must see the dates of this report as
    // well has to add them.
    QString NumberOfVisits(TNumberOfVisitsReportOptions *Options) override {
        GroupBy = Options->GroupBy();
        return {};
    }
    // The counter tells a second call from the first, which the copied values alone cannot do when
    // both calls send the same choices.
    QString PaymentList(TPaymentListOptions *Options) override {
        PaymentSortBy = Options->SortBy();
        PaymentAllDates = Options->AllDates();
        PaymentDateField = Options->DateFilterField();
        ++PaymentCalls;
        return {};
    }
    QString RemitList(TRemitListOptions *Options) override {
        // A second call replaces the object, so a test has to read RemitSent anew after each click
        // and may not hold on to a pointer from the call before.
        RemitSent = std::make_unique<TRemitListOptions>();
        RemitSent->SetAllDates(Options->AllDates());
        RemitSent->SetStartDate(Options->StartDate());
        RemitSent->SetEndDate(Options->EndDate());
        RemitSent->SetDateFilterField(Options->DateFilterField());
        RemitSent->SetEFT(Options->EFT());
        RemitSent->SetCheck(Options->Check());
        RemitSent->SetPayor(Options->Payor());
        RemitSent->SetPayee(Options->Payee());
        return {};
    }
    QString WriteOffReport(TWriteOffReportOptions *Options) override {
        WriteOffDoctorID = Options->DoctorID();
        WriteOffDoctorName = Options->DoctorName();
        // The order is insurance, bad debt, small debt, the same as the rows of the window's type
        // list. {false, true, false} therefore means that row 1 alone was ticked.
        WriteOffTypes = {Options->Insurance(), Options->BadDebt(), Options->SmallDebt()};
        ++WriteOffCalls;
        return {};
    }
    QString AllowablesByProcedureReport(TAllowablesByProcedureReportOptions *Options) override {
        // The company key comes first, the group key second; the list stays empty until the
        // service is called, so it cannot equal {-1, -1} by accident.
        AllowablesKeys = {Options->InsuranceID(), Options->InsuranceGroupID()};
        return {};
    }
    QString DepositList(TDepositListOptions *Options) override {
        DepositGroupBy = Options->GroupBy();
        DepositHideZero = Options->HideZeroDollarPayments();
        return {};
    }
    std::unique_ptr<TDepositSlipOptions> Sent;
    // The start values from here on are picked to differ from what the tests expect, so an
    // assertion cannot pass when no call was made. GroupBy starts as a day where a year is
    // expected, PaymentSortBy as the check date where the payment date is expected, and
    // DepositHideZero as true where false is expected. Keep that difference when a test or a field
    // is added.
    TNumberOfVisitsGroupBy GroupBy = TNumberOfVisitsGroupBy::vgbDay;
    TPaymentListOptionsSortBy PaymentSortBy = TPaymentListOptionsSortBy::plsPaymentCheckDate;
    bool PaymentAllDates = false;
    TPaymentListDateFilterField PaymentDateField = TPaymentListDateFilterField::pffPaymentDate;
    int PaymentCalls = 0;
    std::unique_ptr<TRemitListOptions> RemitSent;
    // -2 is neither a provider's key, nor the 0 sent for an empty choice, nor the -1 the deposit
    // slip sends for all providers, so a 0 read later must have come from the window.
    int WriteOffDoctorID = -2;
    QString WriteOffDoctorName;
    QList<bool> WriteOffTypes;
    int WriteOffCalls = 0;
    QList<int> AllowablesKeys;
    TDepositListGroupBy DepositGroupBy = TDepositListGroupBy::dlgDay;
    bool DepositHideZero = true;
};

// March 2011: cash 12.34 (provider 1) and 1.50 (provider 2), checks 456.78 (bank "First Bank")
// and 9.99; a card payment and April's cash are not in the deposit.
// May 2011: visit 3911 (seen the 3rd, posted the 10th): 99202 x1 at 100.00 ending 2 June,
// 99203 x2 at 50.00 ending 4 May; visit 3912 of 2009 (one 99202).
class ServerListReports : public TBillingReportsSuite {
protected:
    // The rows go in after the base class has set up and come out in TearDown before the base
    // class cleans up, so both steps run inside its environment.
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        // Dates are stored as days since 1899-12-30, whose Julian day is 2415018.5: 2011-03-01
        // becomes 40603. Payment amounts are in ten-thousandths, so 123400 is 12.34. Payment 3902
        // has a time of day and 3903 falls on the last day of March, which tests grouping by day
        // and the inclusive end of a range.
        Exec(QStringLiteral(
            "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentNumber, "
            "PaymentBank, PaymentAmount, PaidBy, PaidByID) VALUES "
            "(3901, julianday('2011-03-01') - 2415018.5, 'S', '', '', 123400, 'P', 4), "
            "(3902, julianday('2011-03-02 15:30') - 2415018.5, 'H', '1001', 'First Bank', "
            "4567800, 'P', 7), "
            "(3903, julianday('2011-03-31') - 2415018.5, 'H', '2002', 'Grüne Sparkasse', 99900, "
            "'P', 4), "
            "(3904, julianday('2011-03-02') - 2415018.5, 'C', '4111', '', 500000, 'P', 4), "
            "(3905, julianday('2011-04-01') - 2415018.5, 'S', '', '', 700000, 'P', 4), "
            "(3906, julianday('2011-03-20') - 2415018.5, 'S', '', '', 15000, 'P', 7)"));
        // Each payment has a transaction whose DetailID is the payment's key and whose amount is
        // negative; the visits are positive. DoctorID stands here and not in Payments, so a report
        // for one provider has to go through this table. Visit 3911 carries 2000000, that is
        // 200.00, the sum of its two treatment lines.
        Exec(QStringLiteral(
            "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
            "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
            "UserID) VALUES "
            "(3901, 'P', 4, julianday('2011-03-01') - 2415018.5, 0, 3901, -123400, 1, 1, 'P', 1), "
            "(3902, 'P', 7, julianday('2011-03-02') - 2415018.5, 0, 3902, -4567800, 1, 1, 'P', 1), "
            "(3903, 'P', 4, julianday('2011-03-31') - 2415018.5, 0, 3903, -99900, 1, 1, 'P', 1), "
            "(3904, 'P', 4, julianday('2011-03-02') - 2415018.5, 0, 3904, -500000, 1, 1, 'P', 1), "
            "(3905, 'P', 4, julianday('2011-04-01') - 2415018.5, 0, 3905, -700000, 1, 1, 'P', 1), "
            "(3906, 'P', 7, julianday('2011-03-20') - 2415018.5, 0, 3906, -15000, 2, 1, 'P', 1), "
            "(3911, 'V', 4, julianday('2011-05-10') - 2415018.5, 0, 3911, 2000000, 1, 1, 'P', 1), "
            "(3912, 'V', 7, julianday('2009-08-10') - 2415018.5, 0, 3912, 1000000, 1, 1, 'P', 1)"));
        // Visit 3911 starts on 3 May while its transaction is dated 10 May and one of its lines
        // ends in June. The three date choices of the procedure analysis can thus give different
        // results for the same visit.
        Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES "
                            "(3911, 4, julianday('2011-05-03') - 2415018.5), "
                            "(3912, 7, julianday('2009-08-10') - 2415018.5)"));
        // Price is per unit in ten-thousandths: 2 x 500000 makes 100.00 for the second line, the
        // same as 1 x 1000000 for the first. The lines differ in code, quantity and end date, not
        // in their total.
        Exec(QStringLiteral(
            "INSERT INTO Treatmnt (TreatmentID, VisitID, ProcedureCodeID, Quantity, Price, "
            "EndDate) VALUES "
            "(3911, 3911, 2, 1, 1000000, julianday('2011-06-02') - 2415018.5), "
            "(3912, 3911, 3, 2, 500000, julianday('2011-05-04') - 2415018.5), "
            "(3913, 3912, 2, 1, 1000000, julianday('2009-08-10') - 2415018.5)"));
    }
    // Rows that single tests add are deleted here too and not at the end of those tests, because a
    // failed ASSERT leaves the test early while TearDown still runs. For a test that added none,
    // these statements match nothing. A new test with its own keys needs its ranges added here.
    void TearDown() override {
        Exec(QStringLiteral("DELETE FROM Treatmnt WHERE TreatmentID BETWEEN 3911 AND 3913"));
        Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID BETWEEN 3911 AND 3912"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3901 AND 3912"));
        // The range reaches to 3939 to take in payments 3931 to 3933 from AddOtherPayments along
        // with the rows of SetUp.
        Exec(QStringLiteral("DELETE FROM Payments WHERE PaymentID BETWEEN 3901 AND 3939"));
        Exec(QStringLiteral("DELETE FROM Remits WHERE REMITID LIKE 'LISTREMIT%'"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3941 AND 3943"));
        Exec(QStringLiteral("DELETE FROM WriteOff WHERE WriteOffID BETWEEN 3941 AND 3943"));
        Exec(QStringLiteral("DELETE FROM Treatmnt WHERE TreatmentID BETWEEN 3951 AND 3953"));
        Exec(QStringLiteral("DELETE FROM Visits WHERE VisitID BETWEEN 3951 AND 3952"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3951 AND 3952"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3961 AND 3963"));
        Exec(QStringLiteral("DELETE FROM Adjstmnt WHERE AdjustmentID BETWEEN 3961 AND 3963"));
        // The allowables test inserts its rows without a key of its own, so they are found by
        // their amounts. An amount changed or added in that test has to be changed here as well.
        Exec(QStringLiteral("DELETE FROM Allwabl WHERE ALLOWABLEAMOUNT IN (8500, 12345, 0)"));
        TBillingReportsSuite::TearDown();
    }
    static void Range(TfraDateSelect *Frame, TDateTime Start, TDateTime End) {
        // The custom range is chosen before the dates are set, the order in which a user would do
        // it. The click aims near the top left corner, where the button's indicator is, because
        // the middle of a wide radio button can lie outside the area that reacts.
        QTest::mouseClick(Frame->rdoCustomDateRange, Qt::LeftButton, {}, QPoint(6, 6));
        Frame->fdpStartDate->SetSelectedDate(Start);
        Frame->fdpEndDate->SetSelectedDate(End);
    }
    // For check boxes and radio buttons, whose reacting area can be smaller than the widget. The
    // tests click push buttons at their middle with a plain mouseClick.
    static void Click(QAbstractButton *Button) {
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, 6));
    }
    // The pages the server's file shows in its preview window; none when the run stops.
    static QList<TRptDocument> ServerPreview(TKelButton *Preview) {
        QTest::mouseClick(Preview, Qt::LeftButton);
        // No preview window means that the run ended with a message or an error. The empty list
        // returned then lets a caller's size check fail, or its value(0) give an empty document,
        // without touching a null window.
        auto *Window = Last<TfrmPreviewFastReport>();
        if (!Window)
            return {};
        // The pages are taken before the window closes, since they are asked of its preview
        // control, which goes with the window.
        QList<TRptDocument> Pages{Window->FRPreview->Pages()};
        Window->Close();
        // Without this the closed window could still be found by the next Last call, and a later
        // run that shows nothing would seem to have a preview.
        FreeReleased();
        return Pages;
    }
    // The window's first balloon, empty when none shows.
    static QString Balloon(TfrmZOLTForm *Form) {
        // Balloon 0 exists only when the count is above zero, so the count is asked first.
        if (Form->bhmZOLT->Count() == 0)
            return QString();
        TZOLTBalloonHintWindow *Hint = Form->bhmZOLT->Balloons(0);
        return Hint ? Hint->PrimaryMessage() : QString();
    }
    // A text matches as a part of one printed line, not across lines. The dollar sign in the
    // searched amounts keeps them exact at the front: "$2.00" is not found in "$12.00".
    static bool Has(const QStringList &Texts, const QString &Text) {
        return std::any_of(Texts.begin(), Texts.end(),
                           [&](const QString &Line) { return Line.contains(Text); });
    }
    // Beside the March deposits: an insurance EFT of 200.00 (checked the 4th, 50.00 unapplied),
    // an insurance check of 0.00 and an employer's 30.00.
    static void AddOtherPayments() {
        // Type 'I' is split by InsurancePaymentType into EFT ('E') and check ('H'). 2000000 is
        // 200.00 and the unapplied 500000 is 50.00. The zero payment 3932 shows whether a list
        // hides or counts empty payments. With the rows of SetUp, March comes to 13.84 + 466.77 +
        // 50.00 + 200.00 + 30.00 = 760.61.
        Exec(QStringLiteral(
            "INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, PaymentCheckDate, "
            "PaymentAmount, UnappliedAmount, PaidBy, PaidByID, InsurancePaymentType) VALUES "
            "(3931, julianday('2011-03-05') - 2415018.5, 'I', julianday('2011-03-04') - "
            "2415018.5, 2000000, 500000, 'C', 1, 'E'), "
            "(3932, julianday('2011-03-06') - 2415018.5, 'I', NULL, 0, 0, 'C', 1, 'H'), "
            "(3933, julianday('2011-03-07') - 2415018.5, 'E', NULL, 300000, 0, 'E', 1, NULL)"));
    }
    // The stored integer of a report window's shared settings.
    static int StoredInteger(const QString &Window, const QString &Name, int Default) {
        // The settings are read through a configuration object of its own and not through the
        // window, so the result is what was stored. A caller that expects a value other than
        // Default proves that it was written.
        std::unique_ptr<TZOLTDataList> Settings = ZOLTGlobals()->Login->NewConfig(Window);
        // The item is declared by name before the read, as LookUp below asks for it by that name.
        Settings->AddConfigItem(Name, Default);
        Settings->ReadConfigFromStorage();
        return Settings->LookUp(Name)->AsInteger();
    }
    // A new session of the user with the main form; the open windows closed first.
    void LogInAgain(bool Admin) {
        // Last is asked again after each close until it finds no options window, so several open
        // ones are closed one by one. Pointers a test holds to such a window are dead afterwards
        // and must be fetched again.
        for (TfrmZOLTReportOptions *Open = Last<TfrmZOLTReportOptions>(); Open;
             Open = Last<TfrmZOLTReportOptions>()) {
            Open->Close();
            FreeReleased();
        }
        // The application lets go of the main form before the form is destroyed, so it is not left
        // with a pointer to a dead one. Logging out and in follows once no window of the old
        // session is left.
        Application().SetMainForm(nullptr);
        Main.reset();
        LogOut();
        LogInWithMainForm(Admin);
    }
    // The recording service in place of the window's own.
    static TRecordingService *Record(TInterfacePtr<IReportsBillingSvc> &Svc) {
        // The interface pointer in Svc holds the recorder; the raw pointer returned here is for
        // reading and must not be used once Svc has been set back. Callers save the old value of
        // Svc first, so that later steps can reach the real server again.
        TRecordingService *Recording = NewInterfaced<TRecordingService>();
        Svc = TInterfacePtr<IReportsBillingSvc>(static_cast<IReportsBillingSvc *>(Recording));
        return Recording;
    }
};

// The window is tested in two ways: with the recorder in place of its service, to see exactly what
// it sends, and then with the real service, to see what the server makes of it. The later steps
// build on the boxes left ticked by the earlier ones, so their order matters.
TEST_F(ServerListReports, DepositSlipSendsItsChoicesAndTheServerListsCashAndChecksByType) {
    LogInWithMainForm();
    RunItem(DepositSlipItem);
    // Events still queued by opening the window are handled here, before the test looks for it and
    // reads its controls.
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmDepositSlipOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Deposit Slip Options"));
    EXPECT_TRUE(Options->fraDateSelect->rdoCustomDateRange->isChecked());
    // Start and end are both today, so the slip is for the current day unless the user widens the
    // range.
    EXPECT_EQ(Options->fraDateSelect->fdpStartDate->SelectedDate(), Date());
    EXPECT_EQ(Options->fraDateSelect->fdpEndDate->SelectedDate(), Date());
    EXPECT_TRUE(Options->chkCash->isChecked() && Options->chkCheck->isChecked());
    Grab(Options, QStringLiteral("DepositSlipOptions"));

    // Neither type: the balloon, and the server is not called.
    Click(Options->chkCash);
    // Both boxes start ticked, so one click on each leaves neither chosen.
    Click(Options->chkCheck);
    // The real service is kept before Record overwrites the member; without this copy the server
    // could not be reached from this window again.
    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TRecordingService *Recording = Record(Options->ReportsBillingSvc);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_EQ(Balloon(Options), QStringLiteral("You must select at least one payment type."));
    // A null Sent shows that the window stopped by itself and did not leave the refusal to the
    // server.
    EXPECT_FALSE(Recording->Sent);
    Options->ClearBalloons();
    // All dates, all providers: the dates stay at their defaults and no name goes.
    Click(Options->chkCash);
    Click(Options->fraDateSelect->rdoIncludeAllDates);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    ASSERT_TRUE(Recording->Sent);
    EXPECT_TRUE(Recording->Sent->AllDates());
    // The pickers still hold today's date, so an empty TDateTime shows that the window left the
    // dates out and did not send what the pickers happened to contain.
    EXPECT_EQ(Recording->Sent->StartDate(), TDateTime());
    EXPECT_EQ(Recording->Sent->EndDate(), TDateTime());
    // -1 is the key that stands for all providers; the server test below sends the same value.
    EXPECT_EQ(Recording->Sent->ProviderID(), -1);
    EXPECT_TRUE(Recording->Sent->ProviderName().isEmpty());
    EXPECT_TRUE(Recording->Sent->IncludeCash());
    EXPECT_FALSE(Recording->Sent->IncludeCheck());
    EXPECT_FALSE(Recording->Sent->HideZeroDollarPayments());

    // March 2011 through the server, printed and read back with pdftotext.
    Options->ReportsBillingSvc = Real;
    // Cash is still ticked from the run before, so this click makes both types chosen again.
    Click(Options->chkCheck);
    Range(Options->fraDateSelect, EncodeDate(2011, 3, 1), EncodeDate(2011, 3, 31));
    const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
    // One page is expected; when there is none, the messages caught so far are printed with the
    // failure, as they tell why the server gave no report.
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages.first(), QStringLiteral("DepositSlipReport"));
    // The texts come through the Print button while the pages above came through Preview, so both
    // ways to the report are run with the same choices.
    const QStringList Texts = PrintedTexts(Options->bbnPrint);
    ASSERT_FALSE(Texts.isEmpty()) << "pdftotext is installed by scripts/setup";
    // The totals follow from the rows of SetUp: checks 456.78 + 9.99 = 466.77, cash 12.34 + 1.50 =
    // 13.84, together 480.61 for four payments. The bank name with an umlaut shows that text
    // beyond ASCII survives the way from the database to the print, hence fromUtf8.
    for (const char *Text :
         {"Deposit Slip", "03/01/2011 - 03/31/2011", "All Providers", "Payment Type: Check",
          "Payment Type: Cash", "First Bank", "Grüne Sparkasse", "$456.78", "$9.99", "$12.34",
          "$1.50", "Total for Check (Payments: 2)", "$466.77", "Total for Cash (Payments: 2)",
          "$13.84", "Grand Total (Payments: 4)", "$480.61"})
        EXPECT_TRUE(Has(Texts, QString::fromUtf8(Text))) << Text;
    EXPECT_FALSE(Has(Texts, QStringLiteral("$50.00"))) << "the card payment is no deposit";
    EXPECT_FALSE(Has(Texts, QStringLiteral("$70.00"))) << "April's cash is outside the range";
    // The type totals are the database's sums to the cent.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT PaymentType, printf('%.2f', SUM(PaymentAmount) / 10000.0) FROM Payments "
                  "WHERE PaymentID BETWEEN 3901 AND 3906 AND PaymentType IN ('S', 'H') AND "
                  "PaymentDate < julianday('2011-04-01') - 2415018.5 GROUP BY PaymentType ORDER "
                  "BY PaymentType")),
              (QStringList{"H|466.77", "S|13.84"}));

    // One provider: only his payments.
    Click(Options->fraDoctorSelect->rdoSpecificDoctor);
    // The frame picks a provider itself when the button is clicked, so the test asks which one it
    // is and takes the expected number from the database. For provider 1 that is 3 payments, for
    // provider 2 it is 1.
    const int Doctor = Options->fraDoctorSelect->DoctorID();
    const int Count = Rows(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE TransactionID IN "
                                          "(3901, 3902, 3903, 3906) AND DoctorID = %1")
                               .arg(Doctor))
                          .value(0)
                          .toInt();
    // With no payment for the chosen provider the run is left out: an empty report brings a
    // message box and no preview, as the other tests show.
    const QList<TRptDocument> Own =
        Count > 0 ? ServerPreview(Options->bbnPreview) : QList<TRptDocument>();
    if (Count > 0) {
        ASSERT_EQ(Own.size(), 1);
        EXPECT_TRUE(
            Has(ReportTexts(Own.first()), QStringLiteral("Grand Total (Payments: %1)").arg(Count)));
        EXPECT_TRUE(Has(ReportTexts(Own.first()), QStringLiteral("Specific Provider: ")));
    }
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(ServerListReports, DepositSlipNeedsItsRightInTheWindowAndOnTheServer) {
    // The right is set before the login, and after the later Grant the user logs in again, so each
    // check runs in a session that began after the change.
    SetRight(QStringLiteral("DEPOSITSLIP"), 0);
    LogInWithMainForm(false);
    // RunItem shows the refusal box and then throws EAbort. The throw is caught inside the lambda
    // so that AnsweredBoxes can finish and return the box's text.
    const QStringList Boxes =
        AnsweredBoxes([&] { EXPECT_THROW(RunItem(DepositSlipItem), EAbort); });
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(u"You do not have permission to do this task."));
    FreeReleased();
    EXPECT_EQ(Last<TfrmDepositSlipOptions>(), nullptr);
    // This goes to the server without a window. The options are complete, with all dates, both
    // types and all providers, so a refusal can come from the missing right and not from a bad
    // choice. The client is made inside the lambda, so the call after the new login does not reuse
    // one from the old session.
    const auto Call = [] {
        TReportsBillingSvcClient Client;
        auto Options = std::make_unique<TDepositSlipOptions>();
        Options->SetAllDates(true);
        Options->SetIncludeCash(true);
        Options->SetIncludeCheck(true);
        Options->SetProviderID(-1);
        return Client.ReportsBillingSvc->DepositSlip(Options.get());
    };
    EXPECT_THROW(Call(), EZOLTPermissionDenied) << "a client that skips the window's check";
    Grant(QStringLiteral("DEPOSITSLIP"), 1);
    LogInAgain(false);
    // The same call now returns a report, which shows that the right alone made the difference.
    EXPECT_FALSE(Call().isEmpty());
    // The right is taken back by the test itself, since TearDown of this class removes rows but
    // does not touch rights.
    Grant(QStringLiteral("DEPOSITSLIP"), 0);
}

// One visit is counted three ways, by post date, treatment end date and visit date. Its dates are
// spread so that a report using the wrong one shows other procedures or none.
TEST_F(ServerListReports, ProcedureAnalysisCountsOnlyTheChosenDateAndKeepsItsChoicesForAll) {
    LogInWithMainForm();
    RunItem(ProcedureAnalysisItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmProcedureAnalysisOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Procedure Analysis Options"));
    EXPECT_TRUE(Options->rdoProcedureCode->isChecked());
    EXPECT_TRUE(Options->rdoPostDate->isChecked());
    // The range is checked to contain today and not for exact days, so the test holds on whatever
    // day it is run.
    EXPECT_TRUE(Options->fraDates->Values()->StartDate() <= Date() &&
                Date() <= Options->fraDates->Values()->EndDate())
        << "this month";
    Grab(Options, QStringLiteral("ProcedureAnalysisOptions"));
    // Runs the report for a whole month, 1 to 31 May or 1 to 30 June, and returns the texts of its
    // first page. The list is empty when no preview came up. The other choices are taken as the
    // window has them at that moment, because Options is captured by reference.
    const auto Run = [&](int Year, int Month) {
        Options->fraDates->Values()->SetStartDate(EncodeDate(Year, Month, 1));
        Options->fraDates->Values()->SetEndDate(
            EncodeDate(Year, Month, QDate(Year, Month, 1).daysInMonth()));
        const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
        if (Pages.isEmpty())
            return QStringList();
        SavePage(Pages.first(), QStringLiteral("ProcedureAnalysisReport"));
        return ReportTexts(Pages.first());
    };
    // By post date May holds both lines of the visit; by treatment end date only the one that
    // ended in May; June has the other one.
    QStringList Texts = Run(2011, 5);
    // Both lines count in May because the visit was posted on the 10th. The grand total of 2
    // counts the procedures, not the units, which would be 1 + 2 = 3; the money is 100.00 + 100.00
    // = 200.00.
    ASSERT_FALSE(Texts.isEmpty());
    for (const char *Text : {"99202", "99203", "Procedure dates by: Post date", "$100.00",
                             "Grand Total (Procedures: 2)", "$200.00"})
        EXPECT_TRUE(Texts.contains(QLatin1String(Text)) || Has(Texts, QLatin1String(Text))) << Text;
    Click(Options->rdoTreatmentEndDate);
    Texts = Run(2011, 5);
    // 99202 ended on 2 June, so it must be gone from May. The code is searched as a whole text
    // here, so it does not match a part of some longer one.
    EXPECT_FALSE(Texts.contains(QStringLiteral("99202")));
    EXPECT_TRUE(Texts.contains(QStringLiteral("99203")));
    // The lone "2" is the quantity of 99203, while the procedure count has dropped to 1; the two
    // numbers must not be mixed up.
    EXPECT_TRUE(Texts.contains(QStringLiteral("2")) &&
                Has(Texts, QStringLiteral("(Procedures: 1)")));
    Texts = Run(2011, 6);
    EXPECT_TRUE(Texts.contains(QStringLiteral("99202")));
    Click(Options->rdoPostDate);
    // The visit was posted in May, so by post date June is empty. Run returns an empty list then,
    // and what is checked is the box that appeared.
    EXPECT_EQ(AnsweredBoxes([&] { Run(2011, 6); }),
              QStringList{"There was no data for the report with the selected criteria."});

    // Name and visit date, kept for every user.
    Click(Options->rdoProcedureName);
    // The visit started on 3 May, so the May report that follows has data by visit date too. The
    // choices then remain in the window until LogInAgain closes it.
    Click(Options->rdoVisitDate);
    Texts = Run(2011, 5);
    EXPECT_TRUE(Has(Texts, QStringLiteral("Procedure dates by: Visit date")));
    Grant(QStringLiteral("Procedure Analysis"), 1);
    // This closes the options window, which frees it, so Options is fetched again below. The new
    // user is not an administrator and has made no choice of his own, so what he sees was kept
    // from the session before.
    LogInAgain(false);
    RunItem(ProcedureAnalysisItem);
    QCoreApplication::processEvents();
    Options = Last<TfrmProcedureAnalysisOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_TRUE(Options->rdoProcedureName->isChecked());
    EXPECT_TRUE(Options->rdoVisitDate->isChecked());
    Options->Close();
    FreeReleased();
    Grant(QStringLiteral("Procedure Analysis"), 0);
    // The box about missing data was answered through AnsweredBoxes and is not among these
    // messages; what would show up here is an unexpected failure along the way.
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// The window's grouping is checked with the recorder first, then the real service draws the chart,
// whose points are read from the chart object and not from its picture.
TEST_F(ServerListReports, NumberOfVisitsChartsEveryPeriodFromTheFirstToTheLast) {
    LogInWithMainForm();
    RunItem(NumberOfVisitsItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmNumberOfVisitsOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Number of Visits Options"));
    EXPECT_TRUE(Options->rdoMonth->isChecked());
    Grab(Options, QStringLiteral("NumberOfVisitsOptions"));
    // Year differs both from the window's preset month and from the recorder's start value of a
    // day, so the value checked next must come from this click.
    Click(Options->rdoYear);
    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TRecordingService *Recording = Record(Options->ReportsBillingSvc);
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    EXPECT_EQ(Recording->GroupBy, TNumberOfVisitsGroupBy::vgbYear);
    Options->ReportsBillingSvc = Real;
    // Visit 3912 lies in 2009 and 3911 in 2011, with a gap between them. The expected bars count
    // every visit in the database, so another one seeded in these three years would change them.
    Options->fraDates->Values()->SetStartDate(EncodeDate(2009, 1, 1));
    Options->fraDates->Values()->SetEndDate(EncodeDate(2011, 12, 31));
    QTest::mouseClick(Options->bbnGraph, Qt::LeftButton);
    auto *Preview = Last<TfrmPreviewTeeChart>();
    ASSERT_NE(Preview, nullptr);
    QStringList Bars;
    // The points of all series are put into one list as "label=value", so a wrong period, count or
    // order shows up in a single comparison.
    for (const TChartSeries &Series : Preview->chtPreview->Chart().Series)
        for (const TChartPoint &Point : Series.Points)
            Bars << Point.Label + u'=' + QString::number(Point.Y);
    // 2010 had no visit and still has its bar.
    EXPECT_EQ(Bars, (QStringList{"2009=1", "2010=0", "2011=1"}));
    EXPECT_EQ(Preview->chtPreview->Chart().Props.Title.Text.value(0),
              QStringLiteral("Number of Visits by Year"));
    Grab(Preview, QStringLiteral("NumberOfVisitsGraph"));
    Preview->Close();
    FreeReleased();
    // A range without visits says so.
    Options->fraDates->Values()->SetStartDate(EncodeDate(1990, 1, 1));
    // The window still groups by year; the month in 1990 lies before the test's visits, so the
    // answer is a box and no chart window.
    Options->fraDates->Values()->SetEndDate(EncodeDate(1990, 1, 31));
    EXPECT_EQ(AnsweredBoxes([&] { QTest::mouseClick(Options->bbnGraph, Qt::LeftButton); }),
              QStringList{"There was no data for the report with the selected criteria."});
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// The test goes through the presets, the values sent, the sums printed and the settings kept. It
// ends by putting the kept choices back, since they are shared and the presets are checked at its
// start.
TEST_F(ServerListReports, PaymentListSendsItsChoicesAndTotalsEachTypeToTheCent) {
    AddOtherPayments();
    LogInWithMainForm();
    RunItem(PaymentListItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmPaymentListOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Payment List Options"));
    EXPECT_TRUE(Options->grpDates->rdoAllDates->isChecked());
    // isHidden asks whether the panel itself was hidden, which holds even if its window is not on
    // the screen; isVisible would also depend on the parents.
    EXPECT_TRUE(Options->grpDates->pnlCustomDates->isHidden())
        << "the range shows only for a custom one";
    // Every type box and the box for hiding zero payments starts ticked. The report of March below
    // relies on this, as it is run without touching them.
    for (QCheckBox *Box :
         {Options->chkCash, Options->chkCheck, Options->chkCreditCard, Options->chkInsurance,
          Options->chkEmployer, Options->chkInsuranceEFT, Options->chkInsuranceCheck,
          Options->chkInsuranceCreditCard, Options->chkHideZero})
        EXPECT_TRUE(Box->isChecked()) << Box->objectName().toStdString();
    EXPECT_FALSE(Options->chkOnlyNotApplied->isChecked());
    EXPECT_TRUE(Options->rdoSortPaymentDate->isChecked());
    Grab(Options, QStringLiteral("PaymentListOptions"));

    // "Payment Date" travels as plsPaymentDate; all dates send no range.
    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TRecordingService *Recording = Record(Options->ReportsBillingSvc);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    ASSERT_EQ(Recording->PaymentCalls, 1);
    // The recorder starts with the check date, so this proves that the value was sent and that the
    // two sort choices were not swapped.
    EXPECT_EQ(Recording->PaymentSortBy, TPaymentListOptionsSortBy::plsPaymentDate);
    EXPECT_TRUE(Recording->PaymentAllDates);
    Click(Options->grpDates->rdoCustomDates);
    EXPECT_FALSE(Options->grpDates->pnlCustomDates->isHidden());
    // Entry 1 of the box is the check date and entry 0 the payment date. It is set back to 0
    // below, because the totals of March are worked out by payment date.
    Options->grpDates->cboDateFilterField->setCurrentIndex(1);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_FALSE(Recording->PaymentAllDates);
    EXPECT_EQ(Recording->PaymentDateField, TPaymentListDateFilterField::pffPaymentCheckDate);
    Options->grpDates->cboDateFilterField->setCurrentIndex(0);

    // March 2011 through the server: each type with its total, the zero check hidden.
    Options->ReportsBillingSvc = Real;
    // Setting the dates alone is enough here, as the custom range was already chosen while the
    // recorder was in place.
    Options->grpDates->fdpStartDate->SetSelectedDate(EncodeDate(2011, 3, 1));
    Options->grpDates->fdpEndDate->SetSelectedDate(EncodeDate(2011, 3, 31));
    const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages.first(), QStringLiteral("PaymentListReport"));
    const QStringList Texts = CheckedPrintedTexts(Options->bbnPrint);
    ASSERT_FALSE(Texts.isEmpty()) << "pdftotext is installed by scripts/setup";
    // Seven payments are left after the zero insurance check is hidden: 2 cash, 2 checks, 1 card,
    // 1 EFT and 1 employer. Their sum is 13.84 + 466.77 + 50.00 + 200.00 + 30.00 = 760.61.
    // 03/04/2011 is the check date of the EFT, which differs from its payment date of the 5th.
    for (const char *Text :
         {"Payment List", "03/01/2011 - 03/31/2011 (Payment Date)", "Payment Type: Cash",
          "Total for Cash (Payments: 2)", "$13.84", "Total for Check (Payments: 2)", "$466.77",
          "Total for Credit Card (Payments: 1)", "Total for Insurance EFT (Payments: 1)", "$200.00",
          "03/04/2011", "$50.00", "Total for Employer (Payments: 1)", "$30.00",
          "Grand Total (Payments: 7)", "$760.61"})
        EXPECT_TRUE(Has(Texts, QString::fromUtf8(Text))) << Text;
    EXPECT_FALSE(Has(Texts, QStringLiteral("Insurance Check"))) << "its only payment is zero";
    EXPECT_FALSE(Has(Texts, QStringLiteral("$70.00"))) << "April's cash is outside the range";
    // The query repeats the window's choices: the end is "before 1 April", so a time on the 31st
    // would still count, and <> 0 stands for the ticked box that hides zero payments.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT printf('%.2f', SUM(PaymentAmount) / 10000.0), COUNT(*) FROM Payments "
                  "WHERE PaymentDate >= julianday('2011-03-01') - 2415018.5 AND PaymentDate < "
                  "julianday('2011-04-01') - 2415018.5 AND PaymentAmount <> 0")),
              QStringList{"760.61|7"});

    // Only what is not applied; without insurance EFT nothing is left.
    Click(Options->chkOnlyNotApplied);
    // Among the test's March payments the EFT 3931 is the one given an unapplied amount, 50.00.
    // value(0) yields an empty document when no preview came up, so the text check fails and
    // nothing reads past the list.
    QStringList Unapplied = ReportTexts(ServerPreview(Options->bbnPreview).value(0));
    EXPECT_TRUE(Has(Unapplied, QStringLiteral("Grand Total (Payments: 1)")));
    Click(Options->chkInsuranceEFT);
    // The box for unapplied payments is still ticked, so with the EFT type gone no payment fits
    // both conditions.
    EXPECT_EQ(AnsweredBoxes([&] { ServerPreview(Options->bbnPreview); }),
              QStringList{"There was no data for the report with the selected criteria."});

    // "Check Date" is kept as 1, "Payment Date" as 0, for every user.
    Click(Options->rdoSortCheckDate);
    Options->Close();
    FreeReleased();
    // The default passed is 0, so the 1 that comes back must have been written by the window.
    EXPECT_EQ(StoredInteger(QStringLiteral("TfrmPaymentListOptions"), QStringLiteral("SortBy"), 0),
              1);
    RunItem(PaymentListItem);
    QCoreApplication::processEvents();
    Options = Last<TfrmPaymentListOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_TRUE(Options->rdoSortCheckDate->isChecked());
    EXPECT_FALSE(Options->chkInsuranceEFT->isChecked());
    EXPECT_FALSE(Options->chkOnlyNotApplied->isChecked()) << "not kept";
    // The order and the EFT box go back to their presets through the window, as the shared
    // settings would otherwise meet the next run of this test.
    Click(Options->rdoSortPaymentDate);
    Click(Options->chkInsuranceEFT);
    Options->Close();
    FreeReleased();
    EXPECT_EQ(StoredInteger(QStringLiteral("TfrmPaymentListOptions"), QStringLiteral("SortBy"), 0),
              0);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// The same payments as in the payment list are grouped by period here, so the sum for March must
// agree with the 760.61 of that test.
TEST_F(ServerListReports, DepositListTotalsEachPeriodByTypeToTheCent) {
    AddOtherPayments();
    LogInWithMainForm();
    RunItem(DepositListItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmDepositListOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Deposit List Options"));
    EXPECT_TRUE(Options->fraDateSelect->rdoIncludeAllDates->isChecked());
    EXPECT_TRUE(Options->rdoMonth->isChecked());
    Grab(Options, QStringLiteral("DepositListOptions"));
    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TRecordingService *Recording = Record(Options->ReportsBillingSvc);
    Click(Options->rdoYear);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_EQ(Recording->DepositGroupBy, TDepositListGroupBy::dlgYear);
    // This window does not hide zero payments by itself, which is why the empty insurance check
    // counts as a type in the report below.
    EXPECT_FALSE(Recording->DepositHideZero);

    Options->ReportsBillingSvc = Real;
    Click(Options->rdoMonth);
    // The range takes in April, so the cash payment of 70.00 that the other tests keep out forms a
    // second period.
    Range(Options->fraDateSelect, EncodeDate(2011, 3, 1), EncodeDate(2011, 4, 30));
    const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages.first(), QStringLiteral("DepositListReport"));
    const QStringList Texts = CheckedPrintedTexts(Options->bbnPrint);
    ASSERT_FALSE(Texts.isEmpty());
    // The six types of March are cash, check, credit card, insurance EFT, insurance check with
    // 0.00, and employer. April has cash alone, and 760.61 + 70.00 = 830.61.
    for (const char *Text :
         {"Deposit List", "Grouped by Month", "Period: 03/2011", "Insurance EFT", "Insurance Check",
          "Total for 03/2011 (Types: 6)", "$760.61", "Period: 04/2011",
          "Total for 04/2011 (Types: 1)", "$70.00", "$830.61"})
        EXPECT_TRUE(Has(Texts, QString::fromUtf8(Text))) << Text;
    // Adding 2415018.5 turns the stored day number back into a Julian day, which strftime needs to
    // form the month. There is no filter for zero amounts, in line with the window's choice.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT strftime('%m/%Y', PaymentDate + 2415018.5), printf('%.2f', "
                  "SUM(PaymentAmount) / 10000.0) FROM Payments WHERE PaymentDate >= "
                  "julianday('2011-03-01') - 2415018.5 AND PaymentDate < julianday('2011-05-01') "
                  "- 2415018.5 GROUP BY 1 ORDER BY 1")),
              (QStringList{"03/2011|760.61", "04/2011|70.00"}));
    // By day the 2nd holds the check and the card apart.
    Click(Options->rdoDay);
    // The check of 2 March was entered at 15:30 and the card payment at midnight. They fall into
    // one period only if the time is dropped: 456.78 + 50.00 = 506.78.
    const QStringList Days = ReportTexts(ServerPreview(Options->bbnPreview).value(0));
    EXPECT_TRUE(Has(Days, QStringLiteral("Total for 03/02/2011 (Types: 2)")));
    EXPECT_TRUE(Has(Days, QStringLiteral("$506.78")));
    // Stored as 0 for a day; anything but 1 or 2 reads back as a day.
    Options->Close();
    FreeReleased();
    // The default passed is 1, so a 0 here means that the day was really stored.
    EXPECT_EQ(StoredInteger(QStringLiteral("TfrmDepositListOptions"), QStringLiteral("GroupBy"), 1),
              0);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// June 2012: an EFT whose payor holds "50%_O'Neil", one whose payor only matches when % and _
// are wildcards, and a paper check whose payor holds the text in small letters.
TEST_F(ServerListReports, RemitListMatchesThePayorAsTypedAndSendsItsDatesOnlyForARange) {
    // REMITAMOUNT is in hundredths, unlike the payments: 12345 is 123.45. As a LIKE pattern
    // "50%_O'Neil" would also find "50xyO'Neil", with % taking the x and _ the y, so the second
    // remit exposes wildcards left active. The third has its check date on 30 May and its remit
    // date in June, which keeps the two date choices apart. Doubled quotes are SQL's way to write
    // one.
    Exec(QStringLiteral(
        "INSERT INTO Remits (REMITID, REMITDATE, REMITCHECKDATE, REMITAMOUNT, REMITCHECKNUMBER, "
        "PAYOR, PAYEE, EFT, REMITSTATUS) VALUES "
        "('LISTREMIT1', julianday('2012-06-04') - 2415018.5, julianday('2012-06-01') - "
        "2415018.5, 12345, 'EFT001', 'Acme 50%_O''Neil Health', 'Kelvaro Clinic', 'T', 'P'), "
        "('LISTREMIT2', julianday('2012-06-05') - 2415018.5, julianday('2012-06-02') - "
        "2415018.5, 50000, 'EFT002', 'Acme 50xyO''Neil Mutual', 'Kelvaro Clinic', 'T', 'U'), "
        "('LISTREMIT3', julianday('2012-06-06') - 2415018.5, julianday('2012-05-30') - "
        "2415018.5, 2055, 'CHK003', 'acme 50%_o''neil west', 'Kelvaro Müller Clinic', 'F', "
        "'U')"));
    LogInWithMainForm();
    RunItem(RemitListItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmRemitListOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Remit List Options"));
    EXPECT_TRUE(Options->grpDates->rdoAllDates->isChecked());
    EXPECT_TRUE(Options->grpDates->pnlCustomDates->isHidden());
    EXPECT_TRUE(Options->chkEFT->isChecked() && Options->chkPaperCheck->isChecked());
    Grab(Options, QStringLiteral("RemitListOptions"));

    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TRecordingService *Recording = Record(Options->ReportsBillingSvc);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    // The assertion comes first because the lines below read through the pointer, which is null if
    // the window made no call.
    ASSERT_TRUE(Recording->RemitSent);
    EXPECT_TRUE(Recording->RemitSent->AllDates());
    EXPECT_EQ(Recording->RemitSent->StartDate(), TDateTime());
    EXPECT_EQ(Recording->RemitSent->EndDate(), TDateTime());
    Click(Options->grpDates->rdoCustomDates);
    EXPECT_FALSE(Options->grpDates->pnlCustomDates->isHidden());
    Options->grpDates->fdpStartDate->SetSelectedDate(EncodeDate(2012, 6, 1));
    Options->grpDates->fdpEndDate->SetSelectedDate(EncodeDate(2012, 6, 30));
    Options->grpDates->cboDateFilterField->setCurrentIndex(1);
    // The name with an umlaut is typed to show that the text arrives at the service unchanged.
    TypeText(Options->edtPayee, QStringLiteral("Müller"));
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    EXPECT_FALSE(Recording->RemitSent->AllDates());
    EXPECT_EQ(Recording->RemitSent->StartDate(), EncodeDate(2012, 6, 1));
    EXPECT_EQ(Recording->RemitSent->EndDate(), EncodeDate(2012, 6, 30));
    // Entry 1 of the date box stands for the check date here as well.
    EXPECT_EQ(Recording->RemitSent->DateFilterField(),
              TRemitListDateFilterField::rffRemitCheckDate);
    EXPECT_EQ(Recording->RemitSent->Payee(), QStringLiteral("Müller"));
    // The payee must be emptied before the real run: "Müller" occurs in the third remit alone and
    // would cut the expected two remits down to one.
    Options->edtPayee->clear();

    // By remit date, the payor typed: its % and _ are plain characters, small letters match.
    Options->ReportsBillingSvc = Real;
    Options->grpDates->cboDateFilterField->setCurrentIndex(0);
    QTest::keyClicks(Options->edtPayor, QStringLiteral("50%_O'Neil"));
    const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages.first(), QStringLiteral("RemitListReport"));
    const QStringList Texts = CheckedPrintedTexts(Options->bbnPrint);
    ASSERT_FALSE(Texts.isEmpty());
    // EFT001 and CHK003 match, the latter although its payor is written in small letters: 123.45 +
    // 20.55 = 144.00.
    for (const char *Text : {"Remit List", "06/01/2012 - 06/30/2012 (Remit Date)",
                             "Payor contains: 50%_O'Neil", "EFT001", "CHK003", "$123.45", "$20.55",
                             "Paper Check", "Grand Total (Remits: 2)", "$144.00"})
        EXPECT_TRUE(Has(Texts, QString::fromUtf8(Text))) << Text;
    EXPECT_FALSE(Has(Texts, QStringLiteral("EFT002"))) << "% and _ are no wildcards";
    // Paper checks only, and by check date the paper check of May is outside June.
    Click(Options->chkEFT);
    // The payor text is still in its field, so of the two matches the paper check is left.
    QStringList Paper = ReportTexts(ServerPreview(Options->bbnPreview).value(0));
    EXPECT_TRUE(Has(Paper, QStringLiteral("Grand Total (Remits: 1)")));
    EXPECT_TRUE(Has(Paper, QStringLiteral("CHK003")));
    // By check date the remaining remit falls on 30 May, before the range. EFT001, with its check
    // date of 1 June, would fit but its type is switched off, so nothing is left.
    Options->grpDates->cboDateFilterField->setCurrentIndex(1);
    EXPECT_EQ(AnsweredBoxes([&] { ServerPreview(Options->bbnPreview); }),
              QStringList{"There was no data for the report with the selected criteria."});
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// February 2013: an insurance write-off of 25.00 and a small debt of 3.33 for provider 1, a bad
// debt of 100.00 for provider 2.
TEST_F(ServerListReports, WriteOffReportNeedsATypeAndTotalsEachType) {
    // The type of a write-off is kept in this table while its date, provider and amount are in
    // Trans. The two are joined by DetailID, which is why both use the keys 3941 to 3943.
    Exec(QStringLiteral("INSERT INTO WriteOff (WriteOffID, WriteOffType, WriteOffDescription) "
                        "VALUES (3941, 'I', 'Contractual'), (3942, 'D', 'Sent to collections'), "
                        "(3943, 'S', 'Under a dollar')"));
    // Write-offs are stored as negative amounts in ten-thousandths and printed as positive ones:
    // -250000 appears as $25.00. The last one lies on 28 February, the end of the range used
    // below.
    Exec(QStringLiteral(
        "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
        "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
        "UserID) VALUES "
        "(3941, 'W', 4, julianday('2013-02-04') - 2415018.5, 0, 3941, -250000, 1, 1, 'P', 1), "
        "(3942, 'W', 7, julianday('2013-02-14') - 2415018.5, 0, 3942, -1000000, 2, 1, 'P', 1), "
        "(3943, 'W', 4, julianday('2013-02-28') - 2415018.5, 0, 3943, -33300, 1, 1, 'P', 1)"));
    LogInWithMainForm();
    RunItem(WriteOffItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmWriteOffReportOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Write Off Report Options"));
    EXPECT_TRUE(Options->fraDateSelect->rdoCustomDateRange->isChecked());
    // QDate::addMonths stays within the target month, so on 31 March the start is the last day of
    // February. The window has to reckon the same way for this to hold on every day.
    EXPECT_EQ(Options->fraDateSelect->fdpStartDate->SelectedDate(),
              QDateToDateTime(QDate::currentDate().addMonths(-1)));
    EXPECT_EQ(Options->fraDateSelect->fdpEndDate->SelectedDate(), Date());
    QStringList Types;
    // Each row is checked for its tick and collected in order; the order matters because the steps
    // below address the types by row number.
    for (int Row = 0; Row < Options->lstWriteOffTypes->count(); ++Row) {
        EXPECT_EQ(Options->lstWriteOffTypes->item(Row)->checkState(), Qt::Checked);
        Types << Options->lstWriteOffTypes->item(Row)->text();
    }
    EXPECT_EQ(Types, (QStringList{"Insurance Write Off", "Bad Debt", "Small Debt"}));
    Grab(Options, QStringLiteral("WriteOffReportOptions"));

    // No type: the message at the list, no call.
    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TRecordingService *Recording = Record(Options->ReportsBillingSvc);
    for (int Row = 0; Row < 3; ++Row)
        Options->lstWriteOffTypes->item(Row)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    // The text has two blanks between its sentences, and the comparison is exact.
    EXPECT_EQ(Balloon(Options), QStringLiteral("There are no write off types selected to report.  "
                                               "You must select at least one write off type."));
    EXPECT_EQ(Recording->WriteOffCalls, 0);
    Options->ClearBalloons();
    // A specific provider whose key is 0: the key travels, no name.
    Options->lstWriteOffTypes->item(1)->setCheckState(Qt::Checked);
    Click(Options->fraDoctorSelect->rdoSpecificDoctor);
    // Index -1 leaves the box without a choice while the option for one provider stays active.
    // DoctorID is 0 then, which must not be taken for "all providers".
    Options->fraDoctorSelect->cbxDoctorID->setCurrentIndex(-1);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    ASSERT_EQ(Recording->WriteOffCalls, 1);
    EXPECT_EQ(Recording->WriteOffDoctorID, 0);
    EXPECT_TRUE(Recording->WriteOffDoctorName.isEmpty());
    // Row 1 is the bad debt, ticked alone just above.
    EXPECT_EQ(Recording->WriteOffTypes, (QList<bool>{false, true, false}));

    // February 2013, every type and provider, through the server.
    Options->ReportsBillingSvc = Real;
    // The window still has one provider chosen without a name, so this has to be undone before the
    // run that should show every write-off.
    Click(Options->fraDoctorSelect->rdoAllDoctors);
    for (int Row = 0; Row < 3; ++Row)
        Options->lstWriteOffTypes->item(Row)->setCheckState(Qt::Checked);
    Range(Options->fraDateSelect, EncodeDate(2013, 2, 1), EncodeDate(2013, 2, 28));
    const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages.first(), QStringLiteral("WriteOffReport"));
    const QStringList Texts = CheckedPrintedTexts(Options->bbnPrint);
    ASSERT_FALSE(Texts.isEmpty());
    // 25.00 + 100.00 + 3.33 = 128.33. Each type has one entry, so a write-off put under the wrong
    // type would change two of the counts.
    for (const char *Text :
         {"Write Off Report", "02/01/2013 - 02/28/2013", "All Providers",
          "Write Off Type: Insurance Write Off", "Contractual", "$25.00",
          "Total for Insurance Write Off (Write Offs: 1)", "Total for Bad Debt (Write Offs: 1)",
          "$100.00", "Total for Small Debt (Write Offs: 1)", "$3.33", "Grand Total (Write Offs: 3)",
          "$128.33"})
        EXPECT_TRUE(Has(Texts, QString::fromUtf8(Text))) << Text;
    // Provider 1 without bad debts: his two.
    Options->lstWriteOffTypes->item(1)->setCheckState(Qt::Unchecked);
    Click(Options->fraDoctorSelect->rdoSpecificDoctor);
    // The provider is the one the frame offers, so the expected number is worked out for him: 2
    // for provider 1, whose write-offs are 3941 and 3943, and 0 for provider 2, whose only one is
    // the bad debt now left out.
    const int Doctor = Options->fraDoctorSelect->DoctorID();
    const QString Expected =
        Rows(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE TransactionID IN (3941, 3943) AND "
                            "DoctorID = %1")
                 .arg(Doctor))
            .value(0);
    // Zero is skipped because the server then answers with a message and there would be no page to
    // read.
    if (Expected != u"0") {
        const QStringList Own = ReportTexts(ServerPreview(Options->bbnPreview).value(0));
        EXPECT_TRUE(Has(Own, QStringLiteral("Grand Total (Write Offs: %1)").arg(Expected)));
        EXPECT_FALSE(Has(Own, QStringLiteral("Bad Debt")));
    }
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// January 2014: a non-posting visit of 2 x 12.50 and 1 x 40.00, and a posted visit.
TEST_F(ServerListReports, EstimateListShowsOnlyNonPostingVisitsWithTheirCharges) {
    // PostStatus is what separates the two visits: 'N' for the estimate and 'P' for the posted
    // one. They belong to different patients and days, so the wrong one would be seen by its date.
    Exec(QStringLiteral(
        "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
        "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
        "UserID) VALUES "
        "(3951, 'V', 4, julianday('2014-01-09') - 2415018.5, 0, 3951, 650000, 1, 1, 'N', 1), "
        "(3952, 'V', 7, julianday('2014-01-10') - 2415018.5, 0, 3952, 990000, 1, 1, 'P', 1)"));
    Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate) VALUES "
                        "(3951, 4, julianday('2014-01-09') - 2415018.5), "
                        "(3952, 7, julianday('2014-01-10') - 2415018.5)"));
    // The estimate's lines give 2 x 12.50 + 1 x 40.00 = 65.00, the same as the 650000 of its
    // transaction. The posted visit has a line too, so it is not missing from the list merely for
    // lack of charges.
    Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, ProcedureCodeID, Quantity, "
                        "Price) VALUES (3951, 3951, 2, 2, 125000), (3952, 3951, 3, 1, 400000), "
                        "(3953, 3952, 2, 1, 990000)"));
    LogInWithMainForm();
    RunItem(EstimateListItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmEstimateListOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Estimate List Options"));
    EXPECT_TRUE(Options->fraDateSelect->rdoIncludeAllDates->isChecked());
    // The pickers are filled in although all dates are chosen, so a user who switches to a range
    // starts with the last month.
    EXPECT_EQ(Options->fraDateSelect->fdpStartDate->SelectedDate(),
              QDateToDateTime(QDate::currentDate().addMonths(-1)));
    Grab(Options, QStringLiteral("EstimateListOptions"));
    Range(Options->fraDateSelect, EncodeDate(2014, 1, 1), EncodeDate(2014, 1, 31));
    const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages.first(), QStringLiteral("EstimateListReport"));
    const QStringList Texts = ReportTexts(Pages.first());
    // One estimate with 65.00 is expected, not two, although both visits lie in the chosen month.
    for (const char *Text : {"Estimate List", "01/01/2014 - 01/31/2014", "01/09/2014", "$65.00",
                             "Grand Total (Estimates: 1)"})
        EXPECT_TRUE(Has(Texts, QString::fromUtf8(Text))) << Text;
    EXPECT_FALSE(Has(Texts, QStringLiteral("01/10/2014"))) << "a posted visit is no estimate";
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// March 2015: a debit "LATE_FEE 10%" of 7.50 and a credit "Courtesy" of 12.00 for provider 1,
// a debit "LATEXFEE" of 2.00 for provider 2.
TEST_F(ServerListReports, AdjustmentReportKeepsDebitsAndCreditsApartAndMatchesTheText) {
    // "LATEXFEE" differs from "Late_fee" in the place of the underscore. If _ worked as a
    // wildcard, a search for LATE_FEE would find both.
    Exec(QStringLiteral("INSERT INTO Adjstmnt (AdjustmentID, AdjustmentDescription) VALUES "
                        "(3961, 'Late_fee 10%'), (3962, 'Courtesy'), (3963, 'LATEXFEE')"));
    // The sign tells the kinds apart: 75000 is a debit of 7.50 and -120000 a credit of 12.00.
    Exec(QStringLiteral(
        "INSERT INTO Trans (TransactionID, TransactionType, PatientID, TransactionDate, "
        "LinkedTransactionID, DetailID, TransactionAmount, DoctorID, LocationID, PostStatus, "
        "UserID) VALUES "
        "(3961, 'A', 4, julianday('2015-03-03') - 2415018.5, 0, 3961, 75000, 1, 1, 'P', 1), "
        "(3962, 'A', 4, julianday('2015-03-04') - 2415018.5, 0, 3962, -120000, 1, 1, 'P', 1), "
        "(3963, 'A', 7, julianday('2015-03-05') - 2415018.5, 0, 3963, 20000, 2, 1, 'P', 1)"));
    LogInWithMainForm();
    RunItem(AdjustmentItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmAdjustmentReportOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Adjustment Report Options"));
    Grab(Options, QStringLiteral("AdjustmentReportOptions"));
    Options->fraDates->Values()->SetStartDate(EncodeDate(2015, 3, 1));
    Options->fraDates->Values()->SetEndDate(EncodeDate(2015, 3, 31));
    const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages.first(), QStringLiteral("AdjustmentReport"));
    const QStringList Texts = CheckedPrintedTexts(Options->bbnPrint);
    ASSERT_FALSE(Texts.isEmpty());
    // Credits are printed without a sign. The $9.50 is the sum of the debits alone, 7.50 + 2.00;
    // with the credit taken off it would be -2.50, so this text shows that the two are not netted.
    for (const char *Text :
         {"Adjustment Report", "03/01/2015 - 03/31/2015", "Late_fee 10%", "Courtesy", "$7.50",
          "$12.00", "$2.00", "Grand Total (Adjustments: 3)", "$9.50"})
        EXPECT_TRUE(Has(Texts, QString::fromUtf8(Text))) << Text;
    // Typed in small letters it shows in capitals; its _ and % are plain characters.
    QTest::keyClicks(Options->edtDescriptionContains, QStringLiteral("late_fee"));
    // The field turns the typed text into capitals while the stored description is "Late_fee 10%",
    // so the match below must ignore case.
    EXPECT_EQ(Options->edtDescriptionContains->text(), QStringLiteral("LATE_FEE"));
    const QStringList Matched = ReportTexts(ServerPreview(Options->bbnPreview).value(0));
    EXPECT_TRUE(Has(Matched, QStringLiteral("Grand Total (Adjustments: 1)")));
    EXPECT_FALSE(Has(Matched, QStringLiteral("LATEXFEE")));
    // The text is kept for every user.
    Options->Close();
    FreeReleased();
    // The stored text is read through a separate configuration object after the window has gone,
    // as StoredInteger does for numbers.
    std::unique_ptr<TZOLTDataList> Settings =
        ZOLTGlobals()->Login->NewConfig(QStringLiteral("TfrmAdjustmentReportOptions"));
    Settings->AddConfigItem(QStringLiteral("edtDescriptionContains"), QString());
    Settings->ReadConfigFromStorage();
    EXPECT_EQ(Settings->LookUp(QStringLiteral("edtDescriptionContains"))->AsString(),
              QStringLiteral("LATE_FEE"));
    // The filter is emptied in the storage, since the window would otherwise open with LATE_FEE
    // the next time and hide two of the three adjustments.
    Settings->LookUp(QStringLiteral("edtDescriptionContains"))->SetAsString(QString());
    Settings->WriteConfigToStorage();
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// The first company allows 85.00 for procedure 2, 123.45 for procedure 3 and nothing for 4.
TEST_F(ServerListReports, AllowablesListEachCompanysAmountsAndKeepEachUsersChoices) {
    // The company is taken as the lowest key in InsComp, so the test needs no fixed one. The
    // amounts are in hundredths: 8500 is 85.00. TearDown finds these rows by their amounts.
    Exec(QStringLiteral("INSERT INTO Allwabl (INSURANCEID, PROCEDURECODEID, ALLOWABLEAMOUNT) "
                        "SELECT MIN(INSURANCEID), 2, 8500 FROM InsComp UNION ALL SELECT "
                        "MIN(INSURANCEID), 3, 12345 FROM InsComp UNION ALL SELECT "
                        "MIN(INSURANCEID), 4, 0 FROM InsComp"));
    LogInWithMainForm();
    RunItem(AllowablesItem);
    QCoreApplication::processEvents();
    auto *Options = Last<TfrmAllowablesByProcedureOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_EQ(Options->Caption(), QStringLiteral("Allowables By Procedure Report Options"));
    EXPECT_TRUE(Options->chkHideZero->isChecked());
    EXPECT_TRUE(Options->rdoProcedureCode->isChecked());
    Grab(Options, QStringLiteral("AllowablesByProcedureOptions"));
    TInterfacePtr<IReportsBillingSvc> Real = Options->ReportsBillingSvc;
    TRecordingService *Recording = Record(Options->ReportsBillingSvc);
    QTest::mouseClick(Options->bbnPreview, Qt::LeftButton);
    // -1 for both company and group means that neither limits the report.
    EXPECT_EQ(Recording->AllowablesKeys, (QList<int>{-1, -1})) << "all insurances";

    Options->ReportsBillingSvc = Real;
    const QList<TRptDocument> Pages = ServerPreview(Options->bbnPreview);
    ASSERT_EQ(Pages.size(), 1) << Caught.Messages.join(u'\n').toStdString();
    SavePage(Pages.first(), QStringLiteral("AllowablesByProcedureReport"));
    QStringList Texts = ReportTexts(Pages.first());
    for (const char *Text :
         {"Allowables by Procedure", "All Insurances", "$85.00", "$123.45", "(Procedures: 2)"})
        EXPECT_TRUE(Has(Texts, QString::fromUtf8(Text))) << Text;
    EXPECT_FALSE(Has(Texts, QStringLiteral("$0.00"))) << "zero allowables hidden";
    // The third procedure, allowed at 0.00, comes into view once the box is off; until then the
    // report counted 2 procedures.
    Click(Options->chkHideZero);
    Texts = ReportTexts(ServerPreview(Options->bbnPreview).value(0));
    EXPECT_TRUE(Has(Texts, QStringLiteral("$0.00")));

    // The name order kept for this user only: another user finds the defaults.
    Click(Options->rdoProcedureName);
    Options->Close();
    FreeReleased();
    RunItem(AllowablesItem);
    QCoreApplication::processEvents();
    Options = Last<TfrmAllowablesByProcedureOptions>();
    ASSERT_NE(Options, nullptr);
    // The window was closed and opened anew, so its controls show what was stored and not what was
    // left in memory.
    EXPECT_TRUE(Options->rdoProcedureName->isChecked());
    EXPECT_FALSE(Options->chkHideZero->isChecked());
    // The presets are put back through the window for this user, as the test expects to find them
    // when it starts.
    Click(Options->rdoProcedureCode);
    Click(Options->chkHideZero);
    Options->Close();
    FreeReleased();
    Grant(QStringLiteral("ALLOWABLESBYPROCEDURE"), 1);
    // The report needs its right for a user who is not an administrator, hence the Grant before
    // this login.
    LogInAgain(false);
    RunItem(AllowablesItem);
    QCoreApplication::processEvents();
    Options = Last<TfrmAllowablesByProcedureOptions>();
    ASSERT_NE(Options, nullptr);
    EXPECT_TRUE(Options->rdoProcedureCode->isChecked());
    EXPECT_TRUE(Options->chkHideZero->isChecked());
    Options->Close();
    FreeReleased();
    Grant(QStringLiteral("ALLOWABLESBYPROCEDURE"), 0);
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

// The server must refuse these calls by itself, so no window is opened. Both halves use the same
// options objects, which leaves the rights as the only thing that changes.
TEST_F(ServerListReports, PaymentDepositAndRemitListsAreRefusedOnTheServerWithoutTheirRights) {
    SetRight(QStringLiteral("PAYMENTLIST"), 0);
    SetRight(QStringLiteral("DEPOSITLIST"), 0);
    SetRight(QStringLiteral("REMITLIST"), 0);
    LogInWithMainForm(false);
    TReportsBillingSvcClient Client;
    // The service takes a plain pointer, and the test keeps ownership, which lets it pass the same
    // object again after the second login.
    auto Payments = std::make_unique<TPaymentListOptions>();
    Payments->SetAllDates(true);
    Payments->SetIncludeCash(true);
    auto Deposits = std::make_unique<TDepositListOptions>();
    Deposits->SetAllDates(true);
    // A client that skips the window's check.
    EXPECT_THROW(Client.ReportsBillingSvc->PaymentList(Payments.get()), EZOLTPermissionDenied);
    EXPECT_THROW(Client.ReportsBillingSvc->DepositList(Deposits.get()), EZOLTPermissionDenied);
    auto Remits = std::make_unique<TRemitListOptions>();
    Remits->SetAllDates(true);
    Remits->SetEFT(true);
    Remits->SetCheck(true);
    EXPECT_THROW(Client.ReportsBillingSvc->RemitList(Remits.get()), EZOLTPermissionDenied);
    Grant(QStringLiteral("PAYMENTLIST"), 1);
    Grant(QStringLiteral("DEPOSITLIST"), 1);
    Grant(QStringLiteral("REMITLIST"), 1);
    LogInAgain(false);
    // A new client is made for the new session; the first one was made while the user had no
    // rights.
    TReportsBillingSvcClient Allowed;
    // A text that is not empty means that the server produced a report. What is in it is checked
    // by the tests of the single lists.
    EXPECT_FALSE(Allowed.ReportsBillingSvc->PaymentList(Payments.get()).isEmpty());
    EXPECT_FALSE(Allowed.ReportsBillingSvc->DepositList(Deposits.get()).isEmpty());
    EXPECT_FALSE(Allowed.ReportsBillingSvc->RemitList(Remits.get()).isEmpty()) << "the demo's";
    // The rights go back to 0 for the tests that follow, as TearDown does not reset them.
    Grant(QStringLiteral("PAYMENTLIST"), 0);
    Grant(QStringLiteral("DEPOSITLIST"), 0);
    Grant(QStringLiteral("REMITLIST"), 0);
}

// Patients 3921-3925 with balances, their lines aged from today:
//   3921: owes 50.00 of a line 100 days old (and a balance kept above 0)   not selected
//   3922: its insurance owes 80.00 of 150 days; it owes 10.00 of 10 days    selected
//   3923: only a family balance row                                        not examined
//   3924: a patient balance of 0                                           not examined
//   3925: owes 20.00 of 20 days; 30.00 of a misc charge 95 days old, and
//         a credit of 30.00 on a line 200 days old                         selected
class BalanceAging : public TBillingReportsSuite {
protected:
    void SetUp() override {
        TBillingReportsSuite::SetUp();
        // No other patient is responsible for any of these five, so each one's own lines decide.
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, FirstName, LastName, "
                            "ResponsiblePatientID) VALUES (3921, 'Ana', 'Aging', 0), (3922, "
                            "'Ben', 'Aging', 0), (3923, 'Cleo', 'Aging', 0), (3924, 'Dov', "
                            "'Aging', 0), (3925, 'Eun', 'Aging', 0)"));
        // Mine examines the rows of type 'P' above zero. Patient 3923 has a row of another type
        // and 3924 a balance of 0, so each fails one of the two conditions.
        Exec(QStringLiteral("INSERT INTO Balance (PatientID, BalanceType, Balance) VALUES "
                            "(3921, 'P', 500000), (3922, 'P', 100000), (3923, 'F', 100000), "
                            "(3924, 'P', 0), (3925, 'P', 200000)"));
        // Builds the SQL for a day that lies Days before today, as a stored day number.
        // 'localtime' comes first because SQLite's 'now' is UTC, and 'start of day' then cuts off
        // the time; the other way round, the day could be wrong around midnight.
        const auto Ago = [](int Days) {
            return QStringLiteral("julianday('now', 'localtime', 'start of day', '-%1 days') - "
                                  "2415018.5")
                .arg(Days);
        };
        // Transaction 3922 is 90.00, split below into 80.00 owed by the insurance and 10.00 by the
        // patient. The misc charge 3924 has type 'B' and gets no row in SubTrans, so its age comes
        // from this date.
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, DetailID, TransactionAmount, PostStatus) VALUES "
                            "(3921, 'V', 3921, %1, 3921, 500000, 'P'), "
                            "(3922, 'V', 3922, %2, 3922, 900000, 'P'), "
                            "(3923, 'V', 3925, %3, 3923, 200000, 'P'), "
                            "(3924, 'B', 3925, %4, 0, 300000, 'P'), "
                            "(3925, 'V', 3925, %5, 3925, 0, 'P')")
                 .arg(Ago(100), Ago(150), Ago(20), Ago(95), Ago(200)));
        // The amount the patient owes is given per transaction; the credit on 3925 is negative.
        Exec(QStringLiteral("INSERT INTO TranPaid (TransactionID, PatientOwes) VALUES (3921, "
                            "500000), (3922, 100000), (3923, 200000), (3924, 300000), (3925, "
                            "-300000)"));
        // Transaction 3922 has two parts, one of 150 and one of 10 days. This lets the insurance's
        // old share and the patient's recent share of one visit have different ages.
        Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                            "TransactionType, SubTransactionDate) VALUES (3921, 3921, 'V', %1), "
                            "(3922, 3922, 'V', %2), (3923, 3922, 'V', %3), (3924, 3923, 'V', %3), "
                            "(3925, 3925, 'V', %4)")
                 .arg(Ago(100), Ago(150), Ago(10), Ago(200)));
        // For patient 3922 the 150 days belong to the insurance's 80.00, and his own 10.00 is 10
        // days old. For patient 3925 the old credit of -30.00 offsets the 30.00 of the misc
        // charge, so nothing is left over 90 days.
        Exec(QStringLiteral("INSERT INTO SubTPaid (SubTransactionID, PatientOwes, InsuranceOwes, "
                            "AgingDate) VALUES (3921, 500000, 0, %1), (3922, 0, 800000, %2), "
                            "(3923, 100000, 0, %3), (3924, 200000, 0, %4), (3925, -300000, 0, "
                            "%5)")
                 .arg(Ago(100), Ago(150), Ago(10), Ago(20), Ago(200)));
        // A stored run with one patient, used to show that mining can be limited to the results of
        // an earlier run.
        Exec(QStringLiteral("INSERT INTO DatMinRS (DataMiningResultID, DataMiningID, PatientID) "
                            "VALUES ('00000000000000000000000000003922', 'AGINGRUN', 3922)"));
    }
    void TearDown() override {
        // The rows are removed in the reverse order of SetUp, the dependent ones first and the
        // patients last.
        Exec(QStringLiteral("DELETE FROM DatMinRS WHERE DataMiningID = 'AGINGRUN'"));
        Exec(QStringLiteral("DELETE FROM SubTPaid WHERE SubTransactionID BETWEEN 3921 AND 3925"));
        Exec(QStringLiteral("DELETE FROM SubTrans WHERE SubTransactionID BETWEEN 3921 AND 3925"));
        Exec(QStringLiteral("DELETE FROM TranPaid WHERE TransactionID BETWEEN 3921 AND 3925"));
        Exec(QStringLiteral("DELETE FROM Trans WHERE TransactionID BETWEEN 3921 AND 3925"));
        Exec(QStringLiteral("DELETE FROM Balance WHERE PatientID BETWEEN 3921 AND 3925"));
        Exec(QStringLiteral("DELETE FROM Patients WHERE PatientID BETWEEN 3921 AND 3925"));
        TBillingReportsSuite::TearDown();
    }
    // The criterion is created through the plug-in by its item key, as the program would do it.
    // The result is empty if the object does not offer the interface, so callers assert it before
    // use.
    static TInterfacePtr<IDataMiningCriteriaPlugInIntf> Criterion() {
        return TInterfacePtr<IDataMiningCriteriaPlugInIntf>::Query(
            BillingPlugIn()->CreateInstance(QLatin1String(ZOLTPlugInItemTypes::DataMiningCriteria),
                                            QLatin1String(BalanceAgingItem), {}));
    }
    static QList<int> Patients(const TDataMiningResultList &Results) {
        QList<int> IDs;
        for (int I = 0; I < Results.Count(); ++I)
            IDs << Results.Items(I)->PatientID;
        // Sorted, so that the tests compare which patients were found and do not depend on the
        // order in which they were.
        std::sort(IDs.begin(), IDs.end());
        return IDs;
    }
};

TEST_F(BalanceAging, OnlyThePatientsOwnOverdueShareKeepsAPatientOut) {
    LogInAsAdmin();
    const TInterfacePtr<IDataMiningCriteriaPlugInIntf> Aging = Criterion();
    ASSERT_TRUE(Aging) << "the criterion is the reports' own";
    TDataMiningCriteria Criteria;
    TDataMiningResultList Results;
    Aging->Mine(&Criteria, &Results, QString());
    QList<int> Mine;
    // The database holds other patients with balances who may be selected as well, so the first
    // check looks at the test's own keys alone.
    for (int ID : Patients(Results))
        if (ID >= 3921 && ID <= 3925)
            Mine << ID;
    // 3922 is in although 80.00 is 150 days old, because the insurance owes it. 3925 is in because
    // 30.00 and -30.00 cancel out. 3921 is out with 50.00 of his own at 100 days.
    EXPECT_EQ(Mine, (QList<int>{3922, 3925}));

    // Every patient examined is selected exactly when the aging walk of that patient alone
    // finds nothing of its own over 90 days.
    const std::unique_ptr<TfrmDataMiningAging> Form(
        TfrmZOLTForm::Create<TfrmDataMiningAging>(nullptr));
    TDataMiningResultList Again;
    // Mine returns how many patients it examined, not how many it selected; the two are checked
    // separately below.
    const int Examined = Form->Mine(&Again, QString());
    // The order by key is needed: Walked is filled in this order and then compared with the sorted
    // list from Patients.
    const QStringList Positive = Rows(QStringLiteral(
        "SELECT PatientID FROM Balance WHERE BalanceType = 'P' AND Balance > 0 ORDER BY 1"));
    EXPECT_EQ(Examined, Positive.size());
    QList<int> Walked;
    TAging Walk;
    for (const QString &ID : Positive) {
        Walk.GetAging(ID.toInt(), 0, false);
        // Entries 3 and 4 hold what is older than 90 days. Their sum is tested and not each entry,
        // so an old credit can offset an old debt: 30.00 - 30.00 = 0 passes, while the 50.00 of
        // patient 3921 does not.
        if (Walk.Patient()[3] + Walk.Patient()[4] <= Currency())
            Walked << ID.toInt();
    }
    EXPECT_EQ(Patients(Again), Walked);

    // With a run, only its patients are examined.
    TDataMiningResultList Run;
    // One patient is examined because the run holds one result; he is selected again as his own
    // share is still recent.
    EXPECT_EQ(Form->Mine(&Run, QStringLiteral("AGINGRUN")), 1);
    EXPECT_EQ(Patients(Run), (QList<int>{3922}));
}

TEST_F(BalanceAging, TheDialogNamesTheCriterionOrCancelsANewOne) {
    LogInWithMainForm();
    const TInterfacePtr<IDataMiningCriteriaPlugInIntf> Aging = Criterion();
    ASSERT_TRUE(Aging);
    // Replaces Cancel by a counter, so the test sees how often the dialog gives up a criterion.
    struct TCounting : TDataMiningCriteria {
        void Cancel() override { ++Cancelled; }
        int Cancelled = 0;
    };
    // The object has to live as long as the dialog uses it. EditCriteria gets a plain pointer and
    // returns while the dialog is still open.
    auto Criteria = std::make_shared<TCounting>();
    // true marks the criterion as new, the case in which Cancel must also cancel the criterion
    // itself.
    ASSERT_TRUE(Aging->EditCriteria(Criteria.get(), true));
    auto *Dialog = Last<TfrmDataMiningAging>();
    ASSERT_NE(Dialog, nullptr);
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("Criteria: Balance Aging"));
    Grab(Dialog, QStringLiteral("BalanceAgingCriteria"));
    QTest::mouseClick(Dialog->bbnCancel, Qt::LeftButton);
    FreeReleased();
    // One call of Cancel and no text: a new criterion that is given up leaves nothing behind to
    // display.
    EXPECT_EQ(Criteria->Cancelled, 1);
    EXPECT_TRUE(Criteria->DisplayText().isEmpty());
    // An existing one keeps its text on Cancel; OK names it.
    Criteria->SetDisplayText(QStringLiteral("Earlier"));
    Aging->EditCriteria(Criteria.get(), false);
    QTest::mouseClick(Last<TfrmDataMiningAging>()->bbnCancel, Qt::LeftButton);
    FreeReleased();
    // The count is still 1, so closing the dialog of an existing criterion did not cancel it.
    EXPECT_EQ(Criteria->Cancelled, 1);
    EXPECT_EQ(Criteria->DisplayText(), QStringLiteral("Earlier"));
    Aging->EditCriteria(Criteria.get(), false);
    QTest::mouseClick(Last<TfrmDataMiningAging>()->bbnOk, Qt::LeftButton);
    FreeReleased();
    // OK replaces the earlier text with the criterion's fixed description, which names the same
    // limit of 90 days that the mining test checks.
    EXPECT_EQ(Criteria->DisplayText(), QStringLiteral("No balance greater than 90 days"));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

} // namespace
