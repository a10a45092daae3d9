// The statement wizards as a user runs them: Next, Previous, Finish and Cancel clicked, letters
// and money typed, against KVLocalServer with the demo practice for the pickers' lists.
#include "BillingSuite.h"

#include "uStatementWizard.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Clicks through the patient and employer statement wizards and checks the parameter struct that a
// finished run leaves behind. The wizard holds its caller until it closes, so Drive starts a
// polling timer, enters the run and lets a timer tick hand the visible form to the test's script.
// The script works on whichever page is current and has to end with Finish or a confirmed Cancel,
// because that is what lets the run return its result. Single pages are checked inside the script,
// the parameters after Drive has returned.
class StatementWizard : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        OpenMainWindow();
    }
    // The main window is closed before the base class tears down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        CloseMainWindow();
        TBillingSuite::TearDown();
    }

    // Runs the wizard; Script runs once its main form shows, with the form.
    static bool Drive(const std::function<bool()> &Run,
                      const std::function<void(TfrmStatementWizard &)> &Script) {
        bool Done = false;
        QTimer Poll;
        // The lambda refers to Done and Script by reference. Poll is declared after Done and is
        // destroyed with this call, so no tick can outlive them.
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            if (Done)
                return;
            for (QWidget *Top : QApplication::topLevelWidgets())
                if (auto *Form = dynamic_cast<TfrmStatementWizard *>(Top);
                    Form && Form->isVisible()) {
                    // Set before Script is called, not after it: a click in Script can open a
                    // message box with its own event loop, and a tick arriving there must not
                    // start the script again.
                    Done = true;
                    Script(*Form);
                    return;
                }
        });
        // The timer has to run before Run is entered, as the ticks that find the form come from
        // the event loop the wizard keeps going.
        Poll.start(10);
        return Run();
    }
    // Gives null when the current page is of another type, so the callers' null checks also prove
    // that the clicks so far led to the expected page.
    template <class T> static T *Page(TfrmStatementWizard &Form) {
        return dynamic_cast<T *>(Form.Wizard->CurrPanel());
    }
    static void Next(TfrmStatementWizard &Form) { QTest::mouseClick(Form.bbnNext, Qt::LeftButton); }
};

TEST_F(StatementWizard, AllDefaultsGiveAFamilyRunOverEveryClassProviderAndName) {
    TStatementSelectParamsPatient P;
    // The print type and the start letter begin with values other than the expected ones, so the
    // checks below show that the wizard overwrites them: sptPatient becomes sptFamily and C
    // becomes '!'.
    P.StatementPrintType = TStatementPrintType::sptPatient;
    P.StartLetter = u'C';
    QStringList Pages;
    const bool Finished =
        Drive([&] { return RunStatementPatientWizard(Main, &P); },
              [&](TfrmStatementWizard &Form) {
                  EXPECT_EQ(Form.Caption(), QStringLiteral("Statement Wizard"));
                  EXPECT_FALSE(Form.imgStatement->pixmap().isNull());
                  Form.grab().save(QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/StatementWizard.png"));
                  // Six clicks on Next cross seven pages. A title is noted before each click and
                  // once more after the loop; the pages at index 4 and 5 share the title "Balance
                  // Selection", which is why it is expected twice.
                  for (int i = 0; i < 6; ++i) {
                      Pages << dynamic_cast<TfrmZOLTWizardPanel *>(Form.Wizard->CurrPanel())
                                   ->boxMain->title();
                      if (i == 5)
                          Form.grab().save(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/StatementWizardBalance.png"));
                      Next(Form);
                  }
                  Pages << dynamic_cast<TfrmZOLTWizardPanel *>(Form.Wizard->CurrPanel())
                               ->boxMain->title();
                  QTest::mouseClick(Form.bbnFinish, Qt::LeftButton);
              });
    EXPECT_TRUE(Finished);
    EXPECT_EQ(Pages, (QStringList{"Date Information", "Patient Class",
                                  "Print for Each Family or Patient", "Patient Name Criteria",
                                  "Balance Selection", "Balance Selection", "Finished"}));
    const QDate Today = QDate::currentDate();
    // addMonths keeps to the end of a shorter month, so on 31 March the expected start is 28
    // February, or 29 in a leap year.
    EXPECT_EQ(DateTimeToQDate(P.StartDate), Today.addMonths(-1));
    EXPECT_EQ(DateTimeToQDate(P.EndDate), Today);
    // Every class and every provider are both written as -1, the class as text and the provider as
    // a number.
    EXPECT_EQ(P.PatientClassID, QStringLiteral("-1"));
    EXPECT_EQ(P.DoctorID, -1);
    EXPECT_EQ(P.StatementPrintType, TStatementPrintType::sptFamily);
    EXPECT_EQ(P.StartLetter, u'!');
    EXPECT_EQ(P.EndLetter, u'!');
    EXPECT_EQ(P.BalanceType, TBalanceType::btWithIns);
    EXPECT_EQ(P.BalanceCriteria, TBalanceCriteria::bcAll);
    EXPECT_EQ(P.NumberPerBatch, 0);
}

TEST_F(StatementWizard, PagesRefuseEqualDatesCrossedLimitsAndAMissingEmployer) {
    TStatementSelectParamsPatient P;
    Drive([&] { return RunStatementPatientWizard(Main, &P); },
          [&](TfrmStatementWizard &Form) {
              // Equal dates: the start date set to the end date's.
              auto *Dates = Page<TfrmStatementDateInformation>(Form);
              ASSERT_NE(Dates, nullptr);
              Dates->dtpStartDate->SetSelectedDate(Dates->dtpEndDate->SelectedDate());
              Next(Form);
              EXPECT_EQ(Form.Wizard->CurrPanelIdx(), 0) << "equal dates";
              // Seven days before today lies before the end date, which starts out as today, so
              // the same page now lets Next through.
              Dates->dtpStartDate->SetSelectedDate(
                  QDateTimeToDateTime(QDate::currentDate().addDays(-7).startOfDay()));
              Next(Form);
              Next(Form);
              Next(Form);
              // A range from M back to C: the end letter follows the start letter.
              auto *Names = Page<TfrmStatementPatientNameCriteria>(Form);
              ASSERT_NE(Names, nullptr);
              // The click goes 6 pixels from the left edge at half height, onto the round
              // indicator. The default is the centre of the widget, which in a wide radio button
              // can lie beyond the area that reacts.
              QTest::mouseClick(Names->rdoSelectNameRange, Qt::LeftButton, {},
                                QPoint(6, Names->rdoSelectNameRange->height() / 2));
              EXPECT_EQ(Names->cbxEndLetter->currentText(), QStringLiteral("Z"));
              Names->cbxStartLetter->setFocus();
              // Twelve steps down from A, the first letter, end on M, the start letter expected in
              // the parameters after Finish.
              for (int i = 0; i < 12; ++i)
                  QTest::keyClick(Names->cbxStartLetter, Qt::Key_Down);
              Next(Form);
              Next(Form);
              auto *Balance = Page<TfrmStatementBalance>(Form);
              ASSERT_NE(Balance, nullptr);
              QTest::mouseClick(Balance->rdoAmountBoth, Qt::LeftButton, {},
                                QPoint(6, Balance->rdoAmountBoth->height() / 2));
              QTest::mouseClick(Balance->edtMinimum, Qt::LeftButton);
              // Ctrl+A selects the amount already in the box, so that the typed 10.00 replaces it
              // instead of being inserted into it.
              QTest::keyClick(Balance->edtMinimum, Qt::Key_A, Qt::ControlModifier);
              QTest::keyClicks(Balance->edtMinimum, QStringLiteral("10.00"));
              EXPECT_EQ(Balance->edtMinimum->text(), QStringLiteral("10.00"));
              Next(Form);
              EXPECT_EQ(Form.Wizard->CurrPanelIdx(), 5) << "maximum 0.00 below minimum 10.00";
              // With the maximum alone chosen, the minimum of 10.00 still in its box no longer
              // counts, and the 0.00 refused a moment ago is accepted.
              QTest::mouseClick(Balance->rdoAmountMaximum, Qt::LeftButton, {},
                                QPoint(6, Balance->rdoAmountMaximum->height() / 2));
              Next(Form);
              EXPECT_EQ(Form.Wizard->CurrPanelIdx(), 6) << "a maximum of 0.00 alone";
              QTest::mouseClick(Form.bbnFinish, Qt::LeftButton);
          });
    EXPECT_EQ(P.StartLetter, u'M');
    EXPECT_EQ(P.EndLetter, u'Z');
    EXPECT_EQ(P.BalanceCriteria, TBalanceCriteria::bcMax);
    EXPECT_EQ(P.MaxBalance, Currency());
    // The 10.00 typed earlier is not handed over, because the final choice was the maximum alone.
    EXPECT_EQ(P.MinBalance, Currency());

    TStatementSelectParamsEmployer E;
    const bool Finished =
        Drive([&] { return RunStatementEmployerWizard(Main, &E); },
              [&](TfrmStatementWizard &Form) {
                  Next(Form);
                  auto *Employers = Page<TfrmStatementEmployerInformation>(Form);
                  ASSERT_NE(Employers, nullptr);
                  QTest::mouseClick(Employers->rdoSingleEmployer, Qt::LeftButton, {},
                                    QPoint(6, Employers->rdoSingleEmployer->height() / 2));
                  EXPECT_TRUE(Employers->edtEmployer->isVisible());
                  Next(Form);
                  EXPECT_EQ(Form.Wizard->CurrPanelIdx(), 1) << "no employer chosen";
                  // The refused Next left the wizard on this page, so Employers still points to
                  // the page shown.
                  QTest::mouseClick(Employers->rdoAllTrans, Qt::LeftButton, {},
                                    QPoint(6, Employers->rdoAllTrans->height() / 2));
                  QTest::mouseClick(Employers->rdoAllEmployers, Qt::LeftButton, {},
                                    QPoint(6, Employers->rdoAllEmployers->height() / 2));
                  Next(Form);
                  QTest::mouseClick(Form.bbnFinish, Qt::LeftButton);
              });
    EXPECT_TRUE(Finished);
    EXPECT_EQ(E.EmployerID, QString());
    EXPECT_EQ(E.TransFilter, TStatementTransFilter::stfAll);
}

TEST_F(StatementWizard, CancelAsksAndNoKeepsTheWizardOpen) {
    TStatementSelectParamsEmployer E;
    QStringList Boxes;
    bool StillOpen = false;
    const bool Finished =
        Drive([&] { return RunStatementEmployerWizard(Main, &E); },
              [&](TfrmStatementWizard &Form) {
                  Boxes << AnsweredBoxes([&] { QTest::mouseClick(Form.bbnCancel, Qt::LeftButton); },
                                         {TAnswer::No});
                  // Read between the two cancels: after No the form must still be up, after Yes
                  // the run ends and Drive returns false.
                  StillOpen = Form.isVisible();
                  Boxes << AnsweredBoxes([&] { QTest::mouseClick(Form.bbnCancel, Qt::LeftButton); },
                                         {TAnswer::Yes});
              });
    EXPECT_FALSE(Finished);
    EXPECT_TRUE(StillOpen);
    EXPECT_EQ(Boxes, (QStringList{"Are you sure you want to abort the Statement Wizard?",
                                  "Are you sure you want to abort the Statement Wizard?"}));
    // Called without Drive, as the exception has to come before a wizard is shown; no script would
    // be there to close one.
    EXPECT_THROW(RunStatementPatientWizard(Main, nullptr), Exception);
}

} // namespace
