// The report base forms offscreen with a file printer: the job runs from the timer after the
// caller returned, previews and prints write the audit line, a silent abort ends quietly, and
// the printer-options dialogs, driven with keys and clicks, hand their choices to the report.

#include "ReportOptionsTestSupport.h"

#include "ExceptionText.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uClassReport.h"
#include "uPrinterOptions.h"
#include "uZOLTPrinterLib.h"
#include "uZOLTPrinterOptions.h"
#include "uZOLTReportGeneric.h"
#include "ufunclib.h"

#include "KelButton.h"

#include "UI/frxPreview.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "RTL/Strings.h"

#include "../../../Platform/Report/ReportTestSupport.h"

#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TReportTestLogging = TOptionsTestLogging;

// The globals create this login and the login creates the noting log, which is what makes the cast
// in ZOLTReport::Entries valid.
class TReportTestLogin : public TNotingLogin {
protected:
    std::unique_ptr<TZOLTLogging> OnNeedLoggingObject() override {
        return std::make_unique<TReportTestLogging>(this);
    }
};

class TReportTestGlobals : public TNotingGlobals {
public:
    using TNotingGlobals::TNotingGlobals;

protected:
    TZOLTLogin *OnNeedLogin() override { return new TReportTestLogin; }
};

// A list report with one line; counts how often it opened its data and when it went.
class TfrmTestReport : public TfrmZOLTReportGeneric {
public:
    // The counter lives outside the form because the form frees itself after its job; it must
    // outlive the form, whose destructor still writes to it.
    TfrmTestReport(TComponent *AOwner, const QString &Name, int *Freed)
        : TfrmZOLTReportGeneric(AOwner)
        , FFreed(Freed) {
        LoggingName = Name;
        qrpReport->ReportTitle = QStringLiteral("Prüfbericht");
        AddLabel(DetailBand1, QStringLiteral("lblLine"), QStringLiteral("Zeile"), 0, 0, 2);
    }
    ~TfrmTestReport() override { ++*FFreed; }
    // Runs inside the job started by the timer. The base opens its data first, and the call is
    // counted before OnOpen, so an opening that throws from there is counted as well.
    void OpenDatasets() override {
        TfrmZOLTReportGeneric::OpenDatasets();
        ++Opened;
        CursorWhileOpening = QGuiApplication::overrideCursor() != nullptr;
        if (OnOpen)
            OnOpen();
    }
    int Opened = 0;
    bool CursorWhileOpening = false;
    std::function<void()> OnOpen;

private:
    int *FFreed;
};

// Goes through the keyboard rather than setText, since Qt reports typing by the user separately
// and the dialog reacts to it by selecting Pages. An empty Text leaves the field empty.
void Retype(QLineEdit *Edit, const QString &Text) {
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClicks(Edit, Text);
}

// On the indicator: a radio button answers clicks on its circle and caption only.
void Choose(QRadioButton *Radio) {
    QTest::mouseClick(Radio, Qt::LeftButton, {}, QPoint(6, Radio->height() / 2));
}

void Press(TKelButton *Button) {
    QTest::mouseClick(Button, Qt::LeftButton);
}

class ZOLTReport : public TZOLTGlobalsTest<TReportTestGlobals, 800, 600> {
protected:
    // The registered function receives the finished pages in place of a preview window. They are
    // copied into Previews, because the report that made them is gone by the time a test looks.
    void SetUp() override {
        TZOLTGlobalsTest::SetUp();
        FBefore = ReportPrinter();
        SetReportPrinter(&Printer);
        RegisterPreviewClass([this](const TRptDocument &Pages) { Previews << Pages; });
    }
    // The preview function captures this fixture and has to be removed before the fixture is
    // destroyed; the printer is a member and goes the same way.
    void TearDown() override {
        RegisterPreviewClass(nullptr);
        SetReportPrinter(FBefore);
        TZOLTGlobalsTest::TearDown();
    }
    // A copy taken at the time of the call; a test has to ask again after each run.
    QStringList Entries() const {
        return static_cast<TReportTestLogging *>(FGlobals->Login->Log())->Entries;
    }
    // The form is owned by the application and goes by itself once its job ends, so the returned
    // pointer must not be used after Freed has gone up.
    TfrmTestReport *NewReport(const QString &Name) {
        return TfrmZOLTForm::Create<TfrmTestReport>(&Application(), Name, &Freed);
    }
    QString Line(const QString &Name) const {
        return QStringLiteral("4|%1|0|%2").arg(FGlobals->Login->UserName, Name);
    }

    QTemporaryDir Dir;
    // Takes its path from Dir, which must therefore be declared first. File Printer has index 0
    // and is the default, Zweiter Drucker has index 1.
    TRptFilePrinter Printer{Dir.path(),
                            {QStringLiteral("File Printer"), QStringLiteral("Zweiter Drucker")}};
    QList<TRptDocument> Previews;
    // Every form made by NewReport adds one when destroyed; tests wait on it to know that a job is
    // over.
    int Freed = 0;

private:
    TRptPrinter *FBefore = nullptr;
};

TEST_F(ZOLTReport, APreviewRunsAfterTheCallerReturnedAndWritesOneAuditLineEachTime) {
    QPointer<TfrmTestReport> Report = NewReport(QStringLiteral("Patient List"));
    EXPECT_FALSE(Report->isVisible());
    EXPECT_FALSE(Report->qrpReport->PrintIfEmpty);
    EXPECT_EQ(Report->qrpReport->Page()->LeftMargin, 0.5);
    EXPECT_EQ(Report->qrpReport->Font()->Name(), QStringLiteral("Arial"));
    Report->PrintReport(true);
    // Nothing may have happened yet: data, preview and log wait until the test lets the message
    // loop run.
    EXPECT_EQ(Report->Opened, 0) << "PrintReport only arms the timer";
    EXPECT_TRUE(Previews.isEmpty());
    EXPECT_TRUE(Entries().isEmpty());

    // The form's destruction is the last step of the job, so preview and audit line can be checked
    // once it has happened.
    ASSERT_TRUE(WaitFor([&] { return Freed == 1; }));
    EXPECT_TRUE(Report.isNull());
    ASSERT_EQ(Previews.size(), 1);
    EXPECT_TRUE(Previews[0].PlainText().contains(QStringLiteral("Zeile")));
    EXPECT_TRUE(Previews[0].PlainText().contains(QStringLiteral("Prüfbericht")));
    EXPECT_EQ(Entries(), QStringList{Line(QStringLiteral("Patient List"))});

    NewReport(QStringLiteral("Patient List"))->PrintReport(true);
    ASSERT_TRUE(WaitFor([&] { return Freed == 2; }));
    EXPECT_EQ(Entries().size(), 2) << "a second preview, a second line";

    // The same report generated twice, as its preview window's print does.
    int Kept = 0;
    // On the stack and not started by the timer, so it does not free itself. It counts into Kept
    // to leave Freed alone, and Kept stands before it so that the destructor still finds it.
    TfrmTestReport Twice(nullptr, QStringLiteral("Twice"), &Kept);
    Twice.qrpReport->Preview();
    Twice.qrpReport->Preview();
    // The first two entries belong to Patient List. The line is written for each generation, not
    // for each form.
    EXPECT_EQ(Entries().mid(2), (QStringList{Line("Twice"), Line("Twice")}));

    NewReport(QString())->PrintReport(true);
    ASSERT_TRUE(WaitFor([&] { return Freed == 3; }));
    // Two from Patient List, two from Twice and this one make five; the log stays at 2 + 2 = 4.
    EXPECT_EQ(Previews.size(), 5);
    EXPECT_EQ(Entries().size(), 4) << "no line without a logging name";
}

TEST_F(ZOLTReport, ASilentAbortWhileOpeningEndsWithoutAMessageAndFreesTheWindowOnce) {
    // Has to exist before the job runs, as it collects what would otherwise be shown to the user.
    const TCaughtExceptions Caught;
    TfrmTestReport *Report = NewReport(QStringLiteral("Aborted"));
    // The exception leaves OpenDatasets inside the timer's job, long after PrintReport returned,
    // so no caller is there to catch it.
    Report->OnOpen = [] { throw EAbort(); };
    Report->PrintReport(true);
    ASSERT_TRUE(WaitFor([&] { return Freed == 1; }));
    // Another round of messages and releases gives a second release the chance to show up in
    // Freed.
    Application().ProcessMessages();
    FreeReleased();
    EXPECT_EQ(Freed, 1);
    EXPECT_TRUE(Caught.Messages.isEmpty());
    EXPECT_TRUE(Previews.isEmpty());
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is restored";
}

TEST_F(ZOLTReport, AnotherErrorReachesTheUserAndTheWindowStillGoes) {
    const TCaughtExceptions Caught;
    TfrmTestReport *Report = NewReport(QStringLiteral("Failing"));
    // The same place as in the abort test but an ordinary exception, so the two tests differ in
    // the message alone: shown here, silent there.
    Report->OnOpen = [] { throw Exception(QStringLiteral("Die Daten fehlen")); };
    Report->PrintReport(true);
    ASSERT_TRUE(WaitFor([&] { return Freed == 1; }));
    EXPECT_EQ(Caught.Messages, QStringList{QStringLiteral("Die Daten fehlen")});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ZOLTReport, APrintAsksThePrinterOptionsAndPrintsOnTheChosenPrinter) {
    TfrmTestReport *Report = NewReport(QStringLiteral("Printed List"));
    // Set up before the dialog exists: the dialog blocks in its own loop, so the keys and clicks
    // have to come from this function once it is shown.
    WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Printer Options"));
        EXPECT_EQ(Dialog.cbxPrinters->count(), 2);
        EXPECT_EQ(Dialog.cbxPrinters->currentIndex(), 0) << "the default printer";
        Dialog.cbxPrinters->setFocus();
        // One step down from index 0 selects the second printer, the PrinterIndex 1 checked in the
        // job below.
        QTest::keyClick(Dialog.cbxPrinters, Qt::Key_Down);
        Press(Dialog.bbnPrint);
    });
    Report->PrintReport(false);
    ASSERT_TRUE(WaitFor([&] { return Freed == 1; }));
    ASSERT_EQ(Printer.Jobs().size(), 1);
    EXPECT_EQ(Printer.Jobs()[0].PrinterIndex, 1);
    EXPECT_EQ(Printer.Jobs()[0].Title, QStringLiteral("Prüfbericht"));
    EXPECT_EQ(Entries(), QStringList{Line(QStringLiteral("Printed List"))});

    NewReport(QStringLiteral("Cancelled"))->PrintReport(false);
    // Still in time after PrintReport, because the dialog opens from the timer and no messages are
    // handled until WaitFor.
    WhenShown<TfrmZOLTPrinterOptions>(
        [](TfrmZOLTPrinterOptions &Dialog) { Press(Dialog.bbnCancel); });
    // The form is freed after Cancel too, although nothing was printed.
    ASSERT_TRUE(WaitFor([&] { return Freed == 2; }));
    EXPECT_EQ(Printer.Jobs().size(), 1) << "nothing printed after Cancel";
}

TEST_F(ZOLTReport, TheGenericLayoutPrintsTitleDescriptionAndTimeAndAPageHeaderFromPageTwo) {
    int Kept = 0;
    TfrmTestReport Report(nullptr, QString(), &Kept);
    Report.qrpReport->Description()->SetText(QStringLiteral("Alle Patienten\nnach Name"));
    // A fixed clock instead of the real one; 15:07 on 4 March 2026 prints as 03/04/2026 03:07 PM,
    // month first and in twelve hours.
    Report.Now = [] { return QDateTime(QDate(2026, 3, 4), QTime(15, 7)); };
    int Rows = 0;
    // Says yes for Rows 0 to 39 and no on the 41st call, giving 40 lines, enough to spill onto a
    // second page but not a third.
    Report.qrpReport->OnNeedData = [&Rows](TObject *, bool &More) { More = Rows++ < 40; };
    Report.qrpReport->Prepare();
    const TRptDocument &Pages = Report.qrpReport->QRPrinter();
    ASSERT_EQ(Pages.Pages.size(), 2);
    const QStringList First = ReportTexts(Pages, 0);
    // A page header on page one would make the title appear twice.
    EXPECT_EQ(First.count(QStringLiteral("Prüfbericht")), 1) << "the title band only";
    EXPECT_TRUE(First.contains(QStringLiteral("03/04/2026 03:07 PM")));
    EXPECT_TRUE(First.contains(QStringLiteral("Alle Patienten")));
    EXPECT_TRUE(First.contains(QStringLiteral("nach Name")));
    const QStringList Second = ReportTexts(Pages, 1);
    // The header comes first on the page and repeats the title with the page number; the
    // description belongs to the title band and is not repeated.
    EXPECT_EQ(Second.mid(0, 3), (QStringList{"Prüfbericht", "Page", "2"}));
    EXPECT_FALSE(Second.contains(QStringLiteral("Alle Patienten")));
}

// -- the dialogs

TEST_F(ZOLTReport, TheRangeOffersThePagesAndAllPagesLeavesTheSettings) {
    TQuickRep Report;
    // A range no default would give, so that the check after the dialog can tell untouched
    // settings from rewritten ones.
    Report.PrinterSettings()->FirstPage = 3;
    Report.PrinterSettings()->LastPage = 5;
    WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
        EXPECT_EQ(Dialog.edtFrom->text(), QStringLiteral("1"));
        EXPECT_EQ(Dialog.edtTo->text(), QStringLiteral("10000")) << "a report without pages";
        EXPECT_TRUE(Dialog.rdoAllPages->isChecked()) << "filling the range selects nothing";
        // Open, so that typing there selects Pages; choosing All pages closes them.
        EXPECT_TRUE(Dialog.edtFrom->isEnabled());
        // All pages is already chosen, and clicking a checked radio button changes nothing, so the
        // test goes to Pages first to make the way back a real change.
        Choose(Dialog.rdoRange);
        EXPECT_TRUE(Dialog.rdoRange->isChecked());
        Choose(Dialog.rdoAllPages);
        EXPECT_FALSE(Dialog.edtFrom->isEnabled());
        EXPECT_FALSE(Dialog.edtTo->isEnabled());
        Press(Dialog.bbnPrint);
    });
    // True stands for Print and false for Cancel. With All pages the range 3 to 5 is left alone,
    // while the printer is written.
    EXPECT_TRUE(uZOLTPrinterOptions::OpenPrinterOptions(&Report, nullptr));
    EXPECT_EQ(Report.PrinterSettings()->FirstPage, 3);
    EXPECT_EQ(Report.PrinterSettings()->LastPage, 5);
    EXPECT_EQ(Report.PrinterSettings()->PrinterIndex, 0);

    auto *Detail = new TQRBand(&Report);
    Detail->BandType = TQRBandType::rbDetail;
    // Puts each row on a page of its own, so the two rows granted by OnNeedData give two pages.
    Detail->ForceNewPage = true;
    int Rows = 0;
    Report.OnNeedData = [&Rows](TObject *, bool &More) { More = Rows++ < 2; };
    Report.Prepare();
    ASSERT_EQ(Report.PageCount(), 2);
    WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
        // Once the report is prepared, the upper end is its page count and no longer 10000.
        EXPECT_EQ(Dialog.edtTo->text(), QStringLiteral("2"));
        Press(Dialog.bbnCancel);
    });
    EXPECT_FALSE(uZOLTPrinterOptions::OpenPrinterOptions(&Report, nullptr));

    // A missing report raises an error here, unlike missing settings in the second dialog, which
    // count as a yes.
    EXPECT_EQ(RaisedMessage([] { uZOLTPrinterOptions::OpenPrinterOptions(nullptr, nullptr); }),
              QStringLiteral("No Report Object!"));
    // Dialogs are released, not deleted at once, and would still be in the list without this call.
    FreeReleased();
    EXPECT_EQ(Screen().FormList().size(), 1) << "every dialog is freed";
}

TEST_F(ZOLTReport, ARangeThatIsNoRangeIsRefusedInTheDialog) {
    TQuickRep Report;
    QStringList Refusals;
    WhenShown<TfrmZOLTPrinterOptions>([&Refusals](TfrmZOLTPrinterOptions &Dialog) {
        Retype(Dialog.edtFrom, QStringLiteral("7"));
        EXPECT_TRUE(Dialog.rdoRange->isChecked()) << "typing selects Pages";
        EXPECT_TRUE(Dialog.edtTo->isEnabled());
        Retype(Dialog.edtTo, QStringLiteral("3"));
        // Each pass presses Print on what the previous step typed and then types the next value.
        // The first judges 7 to 3, the second x, the third 0; the empty text typed last is left
        // for the press after the loop. That is why three refusals are collected.
        for (const QString &To : {QStringLiteral("x"), QStringLiteral("0"), QString()}) {
            Press(Dialog.bbnPrint);
            EXPECT_TRUE(Dialog.isVisible());
            Refusals << (Dialog.bhmZOLT->Count() ? Dialog.bhmZOLT->Balloons(0)->PrimaryMessage()
                                                 : QString());
            // Clears the message so that Balloons(0) in the next pass is the one of the next
            // press.
            Dialog.ClearBalloons();
            Retype(Dialog.edtTo, To);
        }
        Press(Dialog.bbnPrint);
        EXPECT_TRUE(Dialog.isVisible()) << "an empty page number";
        // 2 to 3 is the first proper range, so this press closes the dialog and the call returns
        // true.
        Retype(Dialog.edtFrom, QStringLiteral("2"));
        Retype(Dialog.edtTo, QStringLiteral("3"));
        Press(Dialog.bbnPrint);
    });
    EXPECT_TRUE(uZOLTPrinterOptions::OpenPrinterOptions(&Report, nullptr));
    EXPECT_EQ(Refusals, (QStringList{"The first page cannot come after the last page.",
                                     "Enter a whole page number of 1 or more.",
                                     "Enter a whole page number of 1 or more."}));
    EXPECT_EQ(Report.PrinterSettings()->FirstPage, 2);
    EXPECT_EQ(Report.PrinterSettings()->LastPage, 3);
}

TEST_F(ZOLTReport, TheBinAndPrinterOfTheSecondDialogReachTheSettings) {
    // The order matters, as the position in this list is the number stored in OutputBin.
    EXPECT_EQ(TfrmPrinterOptions::OutputBinNames(),
              (QStringList{"First", "Upper", "Lower", "Middle", "Manual", "Envelope", "EnvManual",
                           "Auto", "Tractor", "SmallFormat", "LargeFormat", "LargeCapacity",
                           "Cassette", "Last"}));
    TQuickRep Report;
    WhenShown<TfrmPrinterOptions>([](TfrmPrinterOptions &Dialog) {
        EXPECT_EQ(Dialog.cbxOutputBin->currentIndex(), 0);
        EXPECT_TRUE(ClippedTexts(Dialog).isEmpty())
            << ClippedTexts(Dialog).join(", ").toStdString();
        Dialog.cbxPrinters->setCurrentIndex(1);
        Dialog.cbxOutputBin->setFocus();
        // Four steps down from First, index 0, pass Upper, Lower and Middle and end on Manual,
        // index 4.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(Dialog.cbxOutputBin, Qt::Key_Down);
        // Only the upper end is typed; the lower keeps the 1 it was filled with, hence FirstPage
        // 1.
        Choose(Dialog.rdoRange);
        Retype(Dialog.edtTo, QStringLiteral("4"));
        Press(Dialog.bbnPrint);
    });
    EXPECT_TRUE(uPrinterOptions::OpenPrinterOptions(&Report, nullptr));
    const TQuickRepPrinterSettings &Settings = *Report.PrinterSettings();
    EXPECT_EQ(Settings.PrinterIndex, 1);
    EXPECT_EQ(Settings.OutputBin, 4) << "Manual";
    EXPECT_EQ(Settings.FirstPage, 1);
    EXPECT_EQ(Settings.LastPage, 4);

    // Without settings nothing is asked.
    bool Shown = false;
    // Should a dialog open after all, it is noted and cancelled, so the test fails instead of
    // waiting for an answer.
    WhenShown<TfrmPrinterOptions>([&Shown](TfrmPrinterOptions &Dialog) {
        Shown = true;
        Press(Dialog.bbnCancel);
    });
    // The second argument stands for the settings; null is answered with true at once, as if Print
    // had been pressed. The message round below gives a late dialog time to appear.
    EXPECT_TRUE(uPrinterOptions::OpenPrinterOptions(nullptr, nullptr, nullptr));
    Application().ProcessMessages();
    EXPECT_FALSE(Shown);
}

TEST_F(ZOLTReport, TheDefaultPrinterIsTheReportPrintersOwn) {
    EXPECT_TRUE(ZOLTPrinterLib().HasDefaultPrinter());
    // Each call returns the same object, so nothing learned from it belongs to a single caller.
    EXPECT_EQ(&ZOLTPrinterLib(), &ZOLTPrinterLib());
    TRptFilePrinter None(Dir.path(), {});
    SetReportPrinter(&None);
    // The object is the same as before the switch, so the printer is looked up on each question
    // and not remembered.
    EXPECT_FALSE(ZOLTPrinterLib().HasDefaultPrinter());
    EXPECT_FALSE(ufunclib::IsThereADefaultPrinter());
    // None is about to go out of scope, so the global printer must not point to it any longer.
    SetReportPrinter(&Printer);
}

TEST(ClassReport, IsAnEmptyForm) {
    TfrmClassReport Form(nullptr);
    EXPECT_EQ(Form.Caption(), QStringLiteral("frmClassReport"));
}

} // namespace
