// The E&M coder window, driven as a person does: boxes clicked, menus chosen, keys typed.
#include "EandMCoderDriving.h"
#include "EandMCoderTestSupport.h"

#include "uEMCalc.h"
#include "uEandMCoder.h"
#include "uEandMItems.h"

#include "KelLabelList.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Opens the coder window before each test and works it through its real controls: clicks, menu
// choices and typed numbers, then reads labels, buttons and the code shown. Accepted codes arrive
// through the callback given in Open and gather in Accepted. Boxes that stop for an answer need
// that answer arranged before the action that raises them. The window can vanish when it closes,
// so it is held in a QPointer and tested for null before use.
class EandMCoder : public EandMCoderTest {
protected:
    void SetUp() override {
        EandMCoderTest::SetUp();
        Open();
    }
    void TearDown() override {
        // A test may have closed the window already. The QPointer is null if it was destroyed, and
        // deleting null does nothing. The window goes before the base class takes down what it set
        // up.
        delete Coder.data();
        EandMCoderTest::TearDown();
    }
    // Can be called again within a test to start over with another visit date. The earlier window
    // is deleted first, so nothing checked in it carries over. Accepted is not cleared.
    void Open(const QDate &VisitDate = QDate()) {
        if (Coder)
            delete Coder.data();
        Coder = TfrmZOLTForm::Create<TfrmEandMCoder>(nullptr);
        // The callback writes into the fixture, so the window must not outlive it; TearDown sees
        // to that.
        Coder->EandMCoder(
            nullptr, nullptr, [this](const QString &Code) { Accepted << Code; }, VisitDate);
        ShowActive(*Coder);
    }
    static void Click(QAbstractButton *Button) { EandMClick(Button); }
    void ShowPage(QWidget *Page) { EandMShowPage(*Coder, Page); }
    // Opens the drop-down with the mouse and clicks the entry.
    static void Choose(QToolButton *Button, const QString &Caption) {
        ChooseFromButtonMenu(Button, Caption);
    }
    static void TypeInto(QSpinBox *Spin, const QString &Text) { EandMTypeInto(Spin, Text); }
    void CheckExam(const QString &Group, int Count) { EandMCheckExam(*Coder, Group, Count); }
    void DocumentLowVisit() { EandMCoderDocumentLowVisit(*Coder); }
    // The tool tip carries the plain status. The label's own text is padded with leading blanks,
    // so comparing it for equality would fail.
    QString Status(QLabel *Label) const { return Label->toolTip(); }

    QPointer<TfrmEandMCoder> Coder;
    QStringList Accepted;
};

// Some boxes override a count and others add weight to one. The three-conditions box lifts the HPI
// to its maximum beside a single item, and clearing it must bring the counted status back.
TEST_F(EandMCoder, OverridesAndWeightsGiveTheirLevels) {
    EXPECT_EQ(Coder->btnVisitType->text(), QStringLiteral("Outpatient Established"));
    EXPECT_EQ(Coder->btnExamType->text(), QStringLiteral("General Multi-System Exam"));
    Click(Coder->chkLocation);
    const QString OneItem = Status(Coder->lblHPIStatus);
    Click(Coder->chk3Conditions);
    EXPECT_EQ(Status(Coder->lblHPIStatus), QStringLiteral("Extended - Max"));
    Click(Coder->chk3Conditions);
    EXPECT_EQ(Status(Coder->lblHPIStatus), OneItem);

    Click(Coder->chkAllOthersNeg);
    // The box for all other systems writes 16, beyond the 10 at which the review is complete, so
    // the number of systems checked singly no longer matters.
    EXPECT_EQ(Coder->Visit()->ValueByName("History")->ValueByName("ROS")->Value(), 16u);
    EXPECT_EQ(Status(Coder->lblROSStatus), QStringLiteral("Complete - Max"));
    EXPECT_TRUE(Coder->lblROSStatus->text().startsWith(QStringLiteral("  Complete")));

    ShowPage(Coder->tabMDM);
    // Two worsened problems reach the highest column, which starts at 4 points, so each counts for
    // at least 2 and not for 1.
    TypeInto(Coder->spnEstProbWorse, QStringLiteral("2"));
    EXPECT_EQ(Status(Coder->lblDiagsStatus), QStringLiteral("Extensive - Max"));
    Click(Coder->chkReviewRecords);
    // The same status that an amount of 2 gives, so this single box counts twice.
    EXPECT_EQ(Status(Coder->lblAmountDataStatus), QStringLiteral("Limited - Next: 1"));
    EXPECT_EQ(Coder->lblAmountDataStatus->palette().color(QPalette::Window), QColor(126, 237, 185));

    // Everything but the risk is answered by now or may stay at zero except the exam, and an
    // unknown visit must offer neither a code nor the button to accept one.
    EXPECT_FALSE(Coder->txtCalculatedCode->isVisible()) << "no risk chosen";
    EXPECT_FALSE(Coder->bbnOk->isVisible());
    EXPECT_TRUE(Coder->lblUnknownInfo->isVisible());
    EXPECT_EQ(Coder->lblUnknownInfo->text(), QStringLiteral("One or more items is unknown."));
    EXPECT_EQ(Coder->lblRiskStatus->palette().color(QPalette::Window), QColor(255, 106, 106));
}

TEST_F(EandMCoder, TheCodeFollowsWhatIsDocumentedAndIsAcceptedOnce) {
    DocumentLowVisit();
    EXPECT_EQ(Coder->txtCalculatedCode->text(), QStringLiteral("99213"));
    EXPECT_TRUE(Coder->bbnOk->isVisible());
    EXPECT_FALSE(Coder->lblUnknownInfo->isVisible());
    EXPECT_EQ(Coder->llsComplexity->SelectedItem(), 2);
    Click(Coder->bbnOk);
    EXPECT_EQ(Accepted, QStringList{"99213"});
    // Lets the events posted by the close run. Afterwards the window may be destroyed or just
    // hidden, so the null test has to come before isVisible.
    QApplication::processEvents();
    EXPECT_TRUE(Coder.isNull() || !Coder->isVisible()) << "accepting closes without asking";
}

// Changing the visit type keeps what is documented and judges it by the other table. The same low
// visit that has a code for an established patient falls short of what an initial inpatient visit
// requires.
TEST_F(EandMCoder, InpatientVisitsSayWhatTheyNeed) {
    DocumentLowVisit();
    Choose(Coder->btnVisitType, QStringLiteral("Inpatient Initial Visit"));
    EXPECT_EQ(Coder->btnVisitType->text(), QStringLiteral("Inpatient Initial Visit"));
    EXPECT_FALSE(Coder->txtCalculatedCode->isVisible());
    EXPECT_EQ(Coder->lblUnknownInfo->text(),
              QStringLiteral("History and Exam must be Detailed or Comprehensive"));
    // Back to a type whose message for an unknown visit is the general one. The inpatient type
    // would go on showing its own requirement when the risk is cleared.
    Choose(Coder->btnVisitType, QStringLiteral("Outpatient New"));
    // Qt does not let a click uncheck a radio button that is auto-exclusive. Turning this off
    // makes the next click clear the risk.
    Coder->rdoLow->setAutoExclusive(false);
    Click(Coder->rdoLow);
    EXPECT_FALSE(Coder->rdoLow->isChecked());
    EXPECT_EQ(Coder->lblUnknownInfo->text(), QStringLiteral("One or more items is unknown."));
}

TEST_F(EandMCoder, AnEndedCodeIsShownWithItsWarningAndCannotBeAccepted) {
    // Every component at its lowest level: 99201, deleted after 2020 for new patients.
    auto Lowest = [this] {
        // The steps use the Coder member and not a captured window, so the same lambda works again
        // after Open has replaced it.
        Choose(Coder->btnVisitType, QStringLiteral("Outpatient New"));
        Click(Coder->chkLocation);
        Click(Coder->chkConstitutional);
        CheckExam(QStringLiteral("ENT"), 1);
        ShowPage(Coder->tabMDM);
        TypeInto(Coder->spnMinor, QStringLiteral("1"));
        Click(Coder->chkLabs);
        Click(Coder->rdoMinimal);
    };
    // First run in the window from SetUp, which has no visit date. The ended code is still shown,
    // but the accept button is gone and the warning takes its place.
    Lowest();
    EXPECT_EQ(Coder->txtCalculatedCode->text(), QStringLiteral("99201"));
    EXPECT_FALSE(Coder->bbnOk->isVisible());
    EXPECT_TRUE(Coder->lblUnknownInfo->text().startsWith(QStringLiteral("99201 was deleted")))
        << Coder->lblUnknownInfo->text().toStdString();

    // The same input with a visit date before the code's last day. The date of the visit decides,
    // so the code can be accepted.
    Open(QDate(2019, 6, 3));
    Lowest();
    EXPECT_EQ(Coder->txtCalculatedCode->text(), QStringLiteral("99201"));
    EXPECT_TRUE(Coder->bbnOk->isVisible()) << "current on the encounter's date";
}

TEST_F(EandMCoder, HelpSaysItIsNotSupported) {
    // Has to exist before the click, so that it is in place to collect the exception's message.
    TCaughtExceptions Caught;
    ClickToolbarItem(Coder->tbrMain, Coder->itmHelp);
    EXPECT_EQ(Caught.Messages, QStringList{"The help file is not supported on this system."});
}

TEST_F(EandMCoder, DocumentationWaitsForACode) {
    QStringList Titles;
    // Arranged before the page is shown, because the box opens during that call.
    AnswerNextBox(Titles, true);
    ShowPage(Coder->tabDocumentation);
    EXPECT_EQ(Titles, QStringList{"Information"});
    EXPECT_NE(Coder->pgcMain->currentWidget(), Coder->tabDocumentation);
}

TEST_F(EandMCoder, SwitchingExamsWithChecksAsksAndNoKeepsThem) {
    QStringList Titles;
    Choose(Coder->btnExamType, QStringLiteral("Eye Exam"));
    EXPECT_TRUE(Titles.isEmpty()) << "nothing checked, nothing asked";
    EXPECT_EQ(Coder->btnExamType->text(), QStringLiteral("Eye Exam"));
    CheckExam(QStringLiteral("Eyes"), 2);
    // Remembers the object itself. Comparing the pointer after the No shows that the exam was
    // kept, and not rebuilt with the same checks.
    IEMExam *Before = Coder->Exam();
    AnswerNextBox(Titles, false);
    Choose(Coder->btnExamType, QStringLiteral("Skin Exam"));
    EXPECT_EQ(Titles, QStringList{"Current Exam Has Values Selected"});
    EXPECT_EQ(Coder->Exam(), Before);
    EXPECT_TRUE(Coder->Exam()->HasChecks());
    EXPECT_EQ(Coder->btnExamType->text(), QStringLiteral("Eye Exam"));
    // Yes to the same type still replaces the exam, so the checks are gone although the caption
    // does not change.
    AnswerNextBox(Titles, true);
    Choose(Coder->btnExamType, QStringLiteral("Eye Exam"));
    EXPECT_FALSE(Coder->Exam()->HasChecks()) << "the same type again is a fresh frame";
}

TEST_F(EandMCoder, ResetClearsEveryInputAndCancelAsksFirst) {
    // Sets inputs of different kinds on more than one page: check boxes, exam items, a radio
    // button and a spin box. A reset that misses one kind is caught by its own line below.
    Click(Coder->chk3Conditions);
    Click(Coder->chkAllOthersNeg);
    CheckExam(QStringLiteral("ENT"), 1);
    ShowPage(Coder->tabMDM);
    Click(Coder->rdoModerate);
    TypeInto(Coder->spnNewProbWrk, QStringLiteral("3"));
    QStringList Titles;
    AnswerNextBox(Titles, true);
    ClickToolbarItem(Coder->tbrMain, Coder->itmReset);
    EXPECT_EQ(Titles, QStringList{"Confirm"});
    EXPECT_FALSE(Coder->chk3Conditions->isChecked());
    EXPECT_FALSE(Coder->chkAllOthersNeg->isChecked());
    EXPECT_FALSE(Coder->rdoModerate->isChecked());
    EXPECT_EQ(Coder->spnNewProbWrk->value(), 0);
    EXPECT_FALSE(Coder->Exam()->HasChecks());
    // Reset was called from the decision making page and must lead back to the first one.
    EXPECT_EQ(Coder->pgcMain->currentIndex(), 0);

    // Each call answers one box, so No and Yes are arranged separately for the two cancels.
    AnswerNextBox(Titles, false);
    ClickToolbarItem(Coder->tbrMain, Coder->itmCancel);
    EXPECT_TRUE(Coder->isVisible()) << "No keeps the window";
    AnswerNextBox(Titles, true);
    ClickToolbarItem(Coder->tbrMain, Coder->itmCancel);
    QApplication::processEvents();
    EXPECT_TRUE(Coder.isNull() || !Coder->isVisible());
    EXPECT_TRUE(Accepted.isEmpty()) << "cancelling hands back nothing";
}

// The lines unrtf reads from the saved file, without its header.
QStringList UnrtfLines(const QString &FileName) {
    QProcess Unrtf;
    Unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), FileName});
    if (!Unrtf.waitForFinished(20000))
        return {};
    QStringList Lines;
    for (const QString &Line : QString::fromUtf8(Unrtf.readAllStandardOutput()).split(u'\n'))
        if (!Line.startsWith(u'#') && !Line.startsWith(QStringLiteral("---")) &&
            !Line.trimmed().isEmpty())
            Lines << Line.trimmed();
    return Lines;
}

TEST_F(EandMCoder, SavedDocumentationReadsBackInOrder) {
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    DocumentLowVisit();
    auto *Frame = dynamic_cast<TfraEandMExamBase *>(Coder->Exam()->ExposeObject());
    TEandMItemList *List = Frame->GetItemList();
    QString Female;
    // Takes the name of the first item in the group from the frame's own list, so the test need
    // not repeat the item's wording. The loop stops as soon as a name is found.
    for (int I = 0; I < List->Count() && Female.isEmpty(); ++I)
        if (List->Items(I)->Group == QStringLiteral("Genitourinary~Female"))
            Female = List->Items(I)->ItemName;
    CheckExam(QStringLiteral("Genitourinary~Female"), 1);
    // Works here because the low visit has a code; without one the page would refuse to open.
    ShowPage(Coder->tabDocumentation);
    ASSERT_EQ(Coder->pgcMain->currentWidget(), Coder->tabDocumentation);

    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("x.RTF"));
    // Set up before the click, as the dialog is answered while the click is still being handled.
    // The edit is found under the name Qt's own file dialog gives it, which a native dialog would
    // not have.
    WhenShown<QFileDialog>([&](QFileDialog &Dialog) {
        auto *Edit = Dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(Edit, nullptr);
        Edit->setText(Name);
        QTest::keyClick(Edit, Qt::Key_Return);
    });
    ClickToolbarItem(Coder->tbrDocumentation, Coder->btnSave);
    QFile File(Name);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_TRUE(File.read(5) == "{\\rtf") << "capitals are rich text too";
    const QStringList Lines = UnrtfLines(Name);
    // The order in which the lines must appear. The group "Genitourinary~Female" is split at the
    // tilde into a heading and a subheading, each on its own line.
    const QStringList Expected{"Outpatient Established",
                               "History: ",
                               "Location",
                               "Constitutional",
                               "General Multi-System Exam",
                               "Genitourinary",
                               "Female",
                               Female,
                               "Complexity of Medical Decision: ",
                               "Calculated code: 99213"};
    // Counts how many expected lines have been found so far. A line moves it on by at most one, so
    // other lines may stand in between but the order must hold. At the end it is also the index of
    // the first missing line.
    int At = 0;
    for (const QString &Line : Lines)
        if (At < Expected.size() && Line.startsWith(Expected[At]))
            ++At;
    EXPECT_EQ(At, Expected.size()) << "missing: " << Expected.value(At).toStdString() << "\n"
                                   << Lines.join(u'\n').toStdString();

    const QString Text = Dir.filePath(QStringLiteral("x.txt"));
    // Called directly, without the dialog. The .txt ending selects plain text, where the .RTF
    // ending above gave rich text.
    Coder->SaveDocumentation(Text);
    QFile Plain(Text);
    ASSERT_TRUE(Plain.open(QIODevice::ReadOnly));
    const QByteArray PlainText = Plain.readAll();
    EXPECT_TRUE(PlainText.startsWith("Outpatient Established\n"))
        << PlainText.left(80).toStdString();

    // Prints into a PDF file, so no printer is needed. Margins and document name are read from the
    // printer after the call, and the file's first bytes show that something was really written.
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(Dir.filePath(QStringLiteral("x.pdf")));
    Coder->PrintDocumentation(Printer);
    EXPECT_EQ(Printer.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));
    EXPECT_EQ(Printer.docName(), QStringLiteral("E and M Coder - Documentation"));
    QFile Pdf(Dir.filePath(QStringLiteral("x.pdf")));
    ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Pdf.read(4) == "%PDF");

    ClickToolbarItem(Coder->tbrDocumentation, Coder->btnCopy);
    // The clipboard owns this object, so it must not be deleted here. The copy has to offer both
    // rich text and HTML, so the program pasted into can choose.
    const QMimeData *Copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(Copied, nullptr);
    EXPECT_TRUE(Copied->data(QStringLiteral("text/rtf")).startsWith("{\\rtf"));
    EXPECT_TRUE(Copied->hasHtml());
}

TEST_F(EandMCoder, TheNavigatorItemOpensTheCoderWithoutACallback) {
    // The coder opens as an MDI child of the main form.
    std::unique_ptr<TForm> Main(TForm::CreateForm<TForm>(nullptr));
    Main->SetFormStyle(TFormStyle::fsMDIForm);
    Main->SetBounds(0, 0, 1200, 800);
    Application().SetMainForm(Main.get());
    Main->Show();
    // Declared after Main and therefore run before Main is destroyed, also when an ASSERT leaves
    // the test early. The application is never left pointing to a deleted form.
    const auto NoMain = qScopeGuard([] { Application().SetMainForm(nullptr); });
    // The first call yields the function that makes the item, the second makes it. Running the
    // item is a separate interface, which has to be queried for.
    TInterfacePtr<IZOLTPlugInItemIntf> Item = EandMCoderOpener()();
    auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item);
    ASSERT_TRUE(Run);
    Run->Execute(QString());
    QPointer<TfrmEandMCoder> Opened = TEandMCoderWrapper::LastOpened();
    ASSERT_FALSE(Opened.isNull());
    // Must work although this window was opened without anyone to receive the code.
    Opened->Recalc();
    QStringList Titles;
    AnswerNextBox(Titles, true);
    Opened->Close();
    QApplication::processEvents();
    EXPECT_EQ(Titles, QStringList{"Confirm"});
    // Removes the window if closing has only hidden it, and does nothing if it is already gone.
    // This has to happen while the main form that holds it still exists.
    delete Opened.data();
}

} // namespace
