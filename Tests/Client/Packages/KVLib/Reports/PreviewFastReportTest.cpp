// The report preview, its factory and the save dialog offscreen: navigation and zoom from the
// toolbar, who frees the factory and its downloaded file, the modules' toolbar items, and every
// save format checked by the programs that will open it.

#include "ZOLTEditorTestSupport.h"

#include "ExceptionText.h"
#include "ReportFixture.h"
#include "UiTestSupport.h"
#include "TiffInfo.h"
#include "WaitFor.h"

#include "uPreviewFastReport.h"
#include "uPreviewFastReportExport.h"
#include "uZOLTExportFastReport.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPreviewFastReportIncludeClient.h"
#include "uZOLTPreviewInclude.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"

#include "ZOLT.TempFile.Lib.h"

#include "KelButton.h"

#include "UI/ThemeIcons.h"
#include "UI/frxPreview.h"

#include "Report/frxClass.h"
#include "Report/frxExport.h"
#include "Report/ReportRender.h"
#include "RTL/Streams.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

// What the test toolbar item's object was handed.
TfrxPreview *&Received() {
    // The object that receives the preview is made by the plug-in code and is out of the test's
    // reach, so it leaves the pointer here. SetUp clears it, because a static outlives a single
    // test.
    static TfrxPreview *Preview = nullptr;
    return Preview;
}

// Carries no state of its own; it only shows which preview a toolbar click hands to the module's
// object.
class TTestPreviewItem : public TZOLTInterfacedObject,
                         public IZOLTPlugInItemIntf,
                         public IZOLTPreviewFastReportItem {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPreviewFastReportItem)

public:
    void Execute(TfrxPreview *Preview) override { Received() = Preview; }
};

TZOLTPlugInClientHelper *ProgramPlugIn() {
    // Created on the first call and not as a plain global, because the registrar below already
    // needs it while the program's statics are being set up.
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

// Registers one toolbar item before any test runs. The item's description moves into the helper,
// and the second function makes the object that receives the preview when one is asked for.
const TZOLTPlugInRegistrar Registrar([] {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = ZOLTPreviewFastReportPlugInType();
    Item->Index = QStringLiteral("FAXIT");
    Item->Title = QStringLiteral("Faxen");
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestPreviewItem>());
    });
});

using namespace ReportFixture;

// The save dialog with the file dialog answered: the offscreen file dialog lists its folder in
// the background and cannot be answered reliably. It notes what it was asked.
class TTestExportDialog : public TfrmPreviewFastReportExport {
public:
    using TfrmPreviewFastReportExport::TfrmPreviewFastReportExport;

protected:
    // Notes caption and extension as one string, such as "PDF Document|pdf", and gives back the
    // prepared answer. The tests read the notes to see what was asked and in which order.
    QString AskFileName(const QString &Caption, const QString &Extension) override {
        return FileAnswer().Give(Caption + QLatin1Char('|') + Extension, Extension);
    }
};

class TTestPreview : public TfrmPreviewFastReport {
public:
    using TfrmPreviewFastReport::TfrmPreviewFastReport;
    // The first of two replaced steps: the test factory makes this preview, and this preview makes
    // the dialog with the prepared file name. The rest of the save path is the program's own.
    TfrmZOLTPreviewFastReportExport *NeedExportForm() override {
        return TfrmZOLTForm::CreateAppModal<TTestExportDialog>(&Application());
    }
};

// Needed only where a test saves a report; with the plain factory the real file dialog would come
// up.
class TTestFactory : public TZOLTPreviewFastReportFactory {
protected:
    TfrmZOLTPreviewFastReport *NeedPreviewForm() override {
        return TfrmZOLTForm::CreateMDISizeable<TTestPreview>(&Application());
    }
};

// The export dialog answered as a user would: a format chosen with the mouse, then OK.
void SaveAs(QRadioButton *TfrmPreviewFastReportExport::*Format, const QString &FileName) {
    // Must be called before the click or key that opens the dialog. That call does not return
    // until the dialog is closed, so the answer and the handler have to be waiting.
    FileAnswer().Answer = FileName;
    // The member pointer is captured by value, because the handler runs after this function has
    // returned.
    WhenShown<TfrmPreviewFastReportExport>([Format](TfrmPreviewFastReportExport &D) {
        QRadioButton *Radio = D.*Format;
        QTest::mouseClick(Radio, Qt::LeftButton, {}, QPoint(6, Radio->height() / 2));
        QTest::mouseClick(D.bbnOk, Qt::LeftButton);
    });
}

class PreviewFastReport : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        // The test program loads itself as a plug-in, which is how the item registered above gets
        // into the preview's toolbar.
        FGlobals->PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
        // The printer in force is remembered before it is replaced, so that TearDown can put it
        // back.
        FBefore = ReportPrinter();
        SetReportPrinter(&Printer);
        Received() = nullptr;
    }
    void TearDown() override {
        // Done while the fixture still exists: the file printer is one of its members and must not
        // stay registered after it.
        SetReportPrinter(FBefore);
        ZOLTEditorTest::TearDown();
    }
    // A downloaded report as the server's reports leave it: a private temporary file.
    QString Downloaded(const TRptDocument &Doc) {
        const QString Name = ZOLTTempFileLib().MakeTempFile();
        SaveReportPagesToFile(Doc, Name);
        return Name;
    }
    TfrmPreviewFastReport *Preview(const TRptDocument &Doc) {
        (new TPreviewFastReportFactory)->Print(true, Downloaded(Doc), true);
        // The factory is not kept here. It belongs to the window it made and goes when that window
        // closes.
        return Last<TfrmPreviewFastReport>();
    }

    // Has to stand before the printer, whose initialiser already asks for the path of this folder.
    // Members are built in the order of their declaration.
    QTemporaryDir Dir;
    TRptFilePrinter Printer{Dir.path()};

private:
    TRptPrinter *FBefore = nullptr;
};

TEST_F(PreviewFastReport, AOnePageReportLeavesThePageActionsDisabledAndTheToolbarTurnsPages) {
    TfrmPreviewFastReport *One = Preview(FixtureReport(1));
    ASSERT_NE(One, nullptr);
    EXPECT_EQ(One->Caption(), QStringLiteral("Patientenliste"));
    EXPECT_EQ(One->FRPreview->ZoomMode(), TfrxZoomMode::zmPageWidth);
    // A single page is both the first and the last, so there is nowhere to turn to and all four
    // actions are off.
    for (QAction *Action : {One->itmFirst, One->itmPrevious, One->itmNext, One->itmLast})
        EXPECT_FALSE(Action->isEnabled()) << Action->objectName().toStdString();
    EXPECT_TRUE(One->itmPrint->isEnabled());
    // Every button shows its picture, none a placeholder square.
    for (QAction *Action : One->tbrMain->actions())
        if (!Action->isSeparator() && !Action->icon().isNull())
            EXPECT_TRUE(IsRealPicture(Action->icon().pixmap(16).toImage()))
                << Action->objectName().toStdString();
    // The loop above passes over actions without a picture, so a lost icon would go unnoticed
    // there. These six are required to have one.
    for (QAction *Action : {One->itmFirst, One->itmLast, One->itmZoom1to1, One->itmZoomToWidth,
                            One->itmZoomToFit, One->itmExport})
        EXPECT_FALSE(Action->icon().isNull()) << Action->objectName().toStdString();

    TfrmPreviewFastReport *Three = Preview(FixtureReport(3));
    // The second report opens a window of its own and does not reuse the first.
    ASSERT_NE(Three, One);
    EXPECT_FALSE(Three->itmFirst->isEnabled());
    EXPECT_TRUE(Three->itmNext->isEnabled());
    ClickToolbarItem(Three->tbrMain, Three->itmLast);
    // Pages count from one here, so the last of three is page 3.
    EXPECT_EQ(Three->CurrentPage(), 3);
    EXPECT_FALSE(Three->itmNext->isEnabled());
    EXPECT_FALSE(Three->itmLast->isEnabled());
    EXPECT_TRUE(Three->itmPrevious->isEnabled());
    ClickToolbarItem(Three->tbrMain, Three->itmPrevious);
    // Back to page 2, a middle page, so the Page Up below still has a page to go to.
    EXPECT_EQ(Three->CurrentPage(), 2);
    // The control's own keys turn pages too, and the toolbar follows.
    Three->FRPreview->setFocus();
    QTest::keyClick(Three->FRPreview, Qt::Key_PageUp);
    EXPECT_EQ(Three->CurrentPage(), 1);
    EXPECT_FALSE(Three->itmFirst->isEnabled());

    ClickToolbarItem(Three->tbrMain, Three->itmZoom1to1);
    EXPECT_EQ(Three->FRPreview->Zoom(), 1.0);
    // Ctrl with the wheel over the window zooms; the wheel alone scrolls.
    QWheelEvent Wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // The event goes to the window and not to the preview control, so the window itself has to
    // deal with it. The 120 in the event is one notch of the wheel, turned away from the user.
    QCoreApplication::sendEvent(Three, &Wheel);
    EXPECT_GT(Three->FRPreview->Zoom(), 1.0);
    ClickToolbarItem(Three->tbrMain, Three->itmZoomToFit);
    EXPECT_EQ(Three->FRPreview->ZoomMode(), TfrxZoomMode::zmWholePage);

    // Shortcuts are matched only for the active window and the focused widget, so both are set
    // before the key is sent. Offscreen, no window manager does it.
    QApplication::setActiveWindow(Main);
    Three->FRPreview->setFocus();
    QTest::keyClick(Three->FRPreview, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(Printer.Jobs().size(), 1);
    EXPECT_EQ(Printer.Jobs()[0].Title, QStringLiteral("Patientenliste"));
}

TEST_F(PreviewFastReport, TwoPreviewsEachFreeTheirOwnFactoryAndDeleteTheirOwnFileOnClose) {
    const QString FirstFile = Downloaded(FixtureReport(1));
    const QString SecondFile = Downloaded(FixtureReport(2));
    struct stat Info {};
    ASSERT_EQ(::stat(QFile::encodeName(FirstFile).constData(), &Info), 0);
    // Masks out the file type bits. Of the rights, only reading and writing by the owner may be
    // left.
    EXPECT_EQ(Info.st_mode & 0777, 0600u);

    auto *FirstFactory = new TPreviewFastReportFactory;
    FirstFactory->Print(true, FirstFile, true);
    // A guarded pointer turns null when the window is destroyed, so the test can see that the
    // window is really gone and not just closed.
    QPointer<TfrmZOLTPreviewFastReport> First = FirstFactory->Preview();
    auto *SecondFactory = new TPreviewFastReportFactory;
    SecondFactory->Print(true, SecondFile, true);
    QPointer<TfrmZOLTPreviewFastReport> Second = SecondFactory->Preview();
    ASSERT_TRUE(First && Second);
    EXPECT_EQ(First->FactoryToFree, FirstFactory);
    EXPECT_EQ(Second->FactoryToFree, SecondFactory);
    EXPECT_EQ(Second->PageCount(), 2);

    // No answers are prepared because no message is expected. It is created before the windows
    // close, so a complaint about a wrongly freed factory would be recorded.
    const TMessageBoxAnswerer Answers({});
    ClickToolbarItem(Second->tbrMain, Second->itmClose);
    // The closed window is released first and destroyed later; its factory and file go with it.
    // The checks below would come too early without this call.
    FreeReleased();
    EXPECT_TRUE(Second.isNull());
    EXPECT_FALSE(QFile::exists(SecondFile));
    EXPECT_TRUE(QFile::exists(FirstFile)) << "the other preview's file stays";
    ASSERT_FALSE(First.isNull());
    // Closing from code has to clean up just as the toolbar button did for the other window.
    First->Close();
    FreeReleased();
    EXPECT_FALSE(QFile::exists(FirstFile));
    // Gives a message that was only queued the chance to appear before the list is checked.
    Application().ProcessMessages();
    EXPECT_TRUE(Answers.Shown.isEmpty()) << Answers.Shown.join(", ").toStdString();
}

TEST_F(PreviewFastReport, PrintingFreesTheFactoryAtOnceAndALoadErrorStillDeletesTheFile) {
    const QString File = Downloaded(FixtureReport(2));
    (new TPreviewFastReportFactory)->Print(false, File, true);
    ASSERT_EQ(Printer.Jobs().size(), 1);
    // Without a window nothing needs the file any longer, so it is gone as soon as Print returns.
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), nullptr);

    // From a report component and from a stream, the same pages.
    TfrxReport Report;
    Report.PreparedPages().Document() = FixtureReport(3);
    (new TPreviewFastReportFactory)->Print(false, &Report);
    // The report and this stream are local objects of the test, so the factory may use them but
    // must not free them.
    TMemoryStream Stream;
    Stream.WriteBytes(SaveReportPages(FixtureReport(1)));
    (new TPreviewFastReportFactory)->Print(false, &Stream);
    // One job from the file, one from the component and one from the stream.
    ASSERT_EQ(Printer.Jobs().size(), 3);

    const QString Damaged = ZOLTTempFileLib().MakeTempFile();
    QFile Bad(Damaged);
    ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
    Bad.write("KVRP and then nothing sensible");
    // Closed before printing, so that the text is on disk when the factory reads the file.
    Bad.close();
    const TMessageBoxAnswerer Answers({});
    // The error has to reach the caller. By then the factory has already cleaned up: the file is
    // deleted and no window is left over.
    EXPECT_THROW((new TPreviewFastReportFactory)->Print(true, Damaged, true), EReportPagesError);
    EXPECT_FALSE(QFile::exists(Damaged));
    EXPECT_EQ(Last<TfrmPreviewFastReport>(), nullptr);
    Application().ProcessMessages();
    EXPECT_TRUE(Answers.Shown.isEmpty()) << "freed by itself, not from outside";
}

TEST_F(PreviewFastReport, FreeingAFactoryFromOutsideIsSaidAndItStillCleansUp) {
    // One answer is prepared, because here the message about the wrong way of freeing is expected
    // to appear.
    TMessageBoxAnswerer Answers({mrOk});
    const QString File = Downloaded(FixtureReport(1));
    auto *Factory = new TPreviewFastReportFactory;
    Factory->Print(true, File, true);
    QPointer<TfrmZOLTPreviewFastReport> Window = Factory->Preview();
    ASSERT_TRUE(Window);
    // Taken from its window and freed by hand: the mistake is said, the file still goes.
    Window->FactoryToFree = nullptr;
    // Works only because the window's pointer was cleared first; otherwise the window would later
    // free a factory that no longer exists.
    delete Factory;
    // The message is not shown inside the destructor but comes a little later, so the test waits
    // for it.
    ASSERT_TRUE(WaitFor([&] { return !Answers.Shown.isEmpty(); }));
    EXPECT_TRUE(Answers.Shown.first().contains(QStringLiteral(
        "TZOLTPreviewFastReportFactory should NOT be freed as it handles freeing itself.")));
    EXPECT_FALSE(QFile::exists(File));
}

TEST_F(PreviewFastReport, APlugInToolbarItemReceivesThePreview) {
    TfrmPreviewFastReport *Window = Preview(FixtureReport(2));
    ASSERT_NE(Window, nullptr);
    const QList<QAction *> Items = Window->grpPlugIns->actions();
    // Exactly the one item that the registrar added; its title becomes the text of the action.
    ASSERT_EQ(Items.size(), 1);
    EXPECT_EQ(Items[0]->text(), QStringLiteral("Faxen"));
    ClickToolbarItem(Window->grpPlugIns, Items[0]);
    // The module gets the preview control of the very window whose toolbar was clicked, not a
    // copy.
    EXPECT_EQ(Received(), Window->FRPreview);
}

TEST_F(PreviewFastReport, TheNativeFormatIsSavedAsRptAndLoadsBackEqual) {
    auto *Factory = new TTestFactory;
    Factory->Print(true, Downloaded(FixtureReport(3)), true);
    TfrmZOLTPreviewFastReport *Window = Factory->Preview();
    ASSERT_NE(Window, nullptr);
    // The notes are shared by all tests, so those of earlier ones are removed before this test
    // compares the list.
    FileAnswer().Asked.clear();
    // Chosen without an extension; the saved file is expected with ".rpt" added.
    const QString Chosen = Dir.filePath(QStringLiteral("gespeichert"));
    bool Checked = false;
    QStringList Captions;
    // Registered before SaveAs, so it looks at the dialog while it is still in its opening state.
    // SaveAs then clicks and closes it.
    WhenShown<TfrmPreviewFastReportExport>([&](TfrmPreviewFastReportExport &D) {
        Checked = D.rdoNative->isChecked() && D.Caption() == QStringLiteral("Save Report to File");
        for (const QRadioButton *Radio : D.grpFormat->findChildren<QRadioButton *>())
            Captions << Radio->text();
    });
    SaveAs(&TfrmPreviewFastReportExport::rdoNative, Chosen);
    QApplication::setActiveWindow(Main);
    Window->FRPreview->setFocus();
    QTest::keyClick(Window->FRPreview, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Checked);
    // findChildren gives the buttons in the order they were added to the group, so this fixes the
    // order as well as the wording.
    EXPECT_EQ(Captions, (QStringList{"Native report format", "PDF Document", "Microsoft Excel",
                                     "XML Document", "HTML Document", "Richtext Document",
                                     "Plain Text Document", "TIFF (Image) Document"}));
    EXPECT_EQ(FileAnswer().Asked, QStringList{QStringLiteral("Native report format|rpt")});
    const QString Saved = Chosen + QStringLiteral(".rpt");
    ASSERT_TRUE(QFile::exists(Saved));
    auto *Loader = new TPreviewFastReportFactory;
    // The last argument false marks the file as one to keep. For the downloaded files it is true,
    // and they are deleted on close.
    Loader->Print(true, Saved, false);
    ASSERT_NE(Loader->Preview(), nullptr);
    // The loaded document is compared as a whole with a newly made fixture, so anything that
    // saving or loading loses would show.
    EXPECT_EQ(Loader->Preview()->FRPreview->Pages(), FixtureReport(3));
    Loader->Preview()->Close();
    FreeReleased();
    EXPECT_TRUE(QFile::exists(Saved)) << "a saved report is no downloaded file";
}

TEST_F(PreviewFastReport, AnotherFormatGoesThroughTheExportModuleToTheChosenFile) {
    auto *Factory = new TTestFactory;
    Factory->Print(true, Downloaded(FixtureReport(3)), true);
    TfrmZOLTPreviewFastReport *Window = Factory->Preview();
    ASSERT_NE(Window, nullptr);
    FileAnswer().Asked.clear();
    const QString Chosen = Dir.filePath(QStringLiteral("liste"));
    SaveAs(&TfrmPreviewFastReportExport::rdoTXT, Chosen);
    ClickToolbarItem(Window->tbrMain, Window->itmExport);
    QFile Saved(Chosen + QStringLiteral(".txt"));
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    // The text holds umlauts, an ampersand and angle brackets, so a wrong encoding or escaping
    // meant for markup would be noticed in plain text.
    EXPECT_TRUE(Saved.readAll().contains("Müller & <Söhne> 31"));

    // Cancelling the file choice writes nothing; TIFF writes every page as a fax page.
    SaveAs(&TfrmPreviewFastReportExport::rdoPDF, QString());
    ClickToolbarItem(Window->tbrMain, Window->itmExport);
    // Collects exceptions from here on, because one thrown while the dialog handles a click would
    // not come back to the test.
    const TCaughtExceptions Caught;
    SaveAs(&TfrmPreviewFastReportExport::rdoTIFF, Dir.filePath(QStringLiteral("bild")));
    ClickToolbarItem(Window->tbrMain, Window->itmExport);
    EXPECT_EQ(Caught.Messages, QStringList());
    QFile Tiff(Dir.filePath(QStringLiteral("bild.tif")));
    ASSERT_TRUE(Tiff.open(QIODevice::ReadOnly));
    EXPECT_EQ(TiffInfo(Tiff.readAll()).size(), 3);
    // The PDF question is in the list although nothing was written for it: the name is asked for
    // first, and only then does the export begin.
    EXPECT_EQ(FileAnswer().Asked, (QStringList{"Plain Text Document|txt", "PDF Document|pdf",
                                               "TIFF (Image) Document|tif"}));
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
    FreeReleased();
    EXPECT_EQ(Last<TTestExportDialog>(), nullptr) << "every save dialog is freed";
}

// -- the export module over every format

class ExportFastReport : public ::testing::Test {
protected:
    // Runs one export and returns the full path, so that each test can open the result or hand it
    // to another program.
    QString Export(const QString &ID, const QString &Name) {
        const QString File = Dir.filePath(Name);
        Module.ExportToFile(ID, File, &Report);
        return File;
    }
    // The same three pages for each format, so the counts in the tests below can be compared with
    // each other.
    void SetUp() override { Report.PreparedPages().Document() = FixtureReport(3); }

    TZOLTExportFastReport Module{true};
    TfrxReport Report;
    QTemporaryDir Dir;
    // Supplies the filter IDs, so the tests pick a format by its ID and not by its place in the
    // list.
    const TZOLTExportFastReportConsts &Consts = *ZOLTExportFastReportConsts();
};

TEST_F(ExportFastReport, TheFilterListHoldsTheFormatsInOrderWithEveryDialogOff) {
    TZOLTExportFastReport WithUI(false);
    QStringList Names;
    for (int I = 0; I < WithUI.FilterList->Count(); ++I) {
        const TZOLTExportFastReportFilter *Filter = WithUI.FilterList->Items(I);
        Names << Filter->Name;
        // Also holds for a module built with false, while the fixture's own is built with true: no
        // filter may bring up a dialog or a progress window by itself.
        EXPECT_FALSE(Filter->Filter->ShowDialog) << Filter->Name.toStdString();
        EXPECT_FALSE(Filter->Filter->ShowProgress) << Filter->Name.toStdString();
    }
    EXPECT_EQ(Names, (QStringList{"PDF", "Microsoft Excel", "XML", "HTML", "TIFF", "Richtext",
                                  "Plain Text"}));
    // The list does not hold copies: an entry points at the module's own export component.
    EXPECT_EQ(WithUI.FilterList->FindByFilterID(Consts.HTML->ID())->Filter, WithUI.HTMLExport);
    EXPECT_EQ(WithUI.FilterList->FindByFilterName(QStringLiteral("XML"))->Filter, WithUI.XMLExport);
    // Names are matched with upper and lower case, and a name that is not found gives null instead
    // of an error.
    EXPECT_EQ(WithUI.FilterList->FindByFilterName(QStringLiteral("xml")), nullptr);
    // Written out as a literal, so that a changed ID is noticed here.
    EXPECT_EQ(Consts.Excel->ID(), QStringLiteral("AD0B592BA0E146EC8E01930F11E5126F"));

    // The filter is looked up before a file is created, so an unknown ID leaves nothing behind.
    EXPECT_EQ(RaisedMessage([&] { Export(QStringLiteral("NOSUCHFILTER"), QStringLiteral("x")); }),
              QStringLiteral("Filter not found for ID: NOSUCHFILTER"));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("x")))) << "nothing written";
}

TEST_F(ExportFastReport, PdfPassesQpdfAndKeepsItsTexts) {
    // The export comes before the check for the tool, so it is still exercised where qpdf is
    // absent; only the check of the result is skipped.
    const QString File = Export(Consts.PDF->ID(), QStringLiteral("liste.pdf"));
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    EXPECT_EQ(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), File}).ExitCode, 0);
    const QString Text = QString::fromUtf8(
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), File, QStringLiteral("-")})
            .Output);
    EXPECT_TRUE(Text.contains(QStringLiteral("Müller & <Söhne> 12")));
    // pdftotext ends each page with a form feed, so the count of those characters is the count of
    // pages.
    EXPECT_EQ(Text.count(QLatin1Char('\f')), 3);
}

TEST_F(ExportFastReport, ExcelIsAWholeWorkbookWithOneCellPerText) {
    const QString File = Export(Consts.Excel->ID(), QStringLiteral("liste.xlsx"));
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // The test option of unzip reads each entry and compares its checksum, so a damaged archive
    // gives an exit code other than zero.
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), File}).ExitCode, 0);
    const QByteArray Sheet =
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), File, "xl/worksheets/sheet1.xml"})
            .Output;
    EXPECT_EQ(
        RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")}, Sheet)
            .ExitCode,
        0);
    const QByteArray Strings =
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), File, "xl/sharedStrings.xml"})
            .Output;
    // Texts are kept in the shared string table and not in the cells. In the XML the ampersand and
    // the brackets have to be escaped.
    EXPECT_TRUE(Strings.contains("Müller &amp; &lt;Söhne&gt; 31"));
    // Three pages of eight texts.
    EXPECT_EQ(Sheet.count("<c "), 24);
    // Three report pages on one sheet need two breaks between them.
    EXPECT_TRUE(Sheet.contains("<rowBreaks count=\"2\""));
    const QByteArray Listing =
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-l"), File}).Output;
    EXPECT_EQ(Listing.count("xl/media/image"), 2) << "both pictures";
}

TEST_F(ExportFastReport, XmlAndHtmlAreWellFormedAndHtmlKeepsItsPicturesBeside) {
    const QString Xml = Export(Consts.XML->ID(), QStringLiteral("liste.xml"));
    const QString Html = Export(Consts.HTML->ID(), QStringLiteral("liste.html"));
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    for (const QString &File : {Xml, Html})
        EXPECT_EQ(RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File}).ExitCode, 0)
            << File.toStdString();
    QFile XmlFile(Xml);
    ASSERT_TRUE(XmlFile.open(QIODevice::ReadOnly));
    const QByteArray Sheet = XmlFile.readAll();
    // The three pages go onto one worksheet instead of one sheet each.
    EXPECT_EQ(Sheet.count("Worksheet ss:Name="), 1) << "unsplit";
    // XML allows a closing bracket in text both raw and escaped, so either spelling is accepted.
    EXPECT_TRUE(Sheet.contains("Müller &amp; &lt;Söhne> 22") ||
                Sheet.contains("Müller &amp; &lt;Söhne&gt; 22"));

    const QString Folder = TfrxHTMLExport::PicturesFolder(Html);
    EXPECT_EQ(QDir(Folder).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 2);
    // Taking the string value of the body drops the tags and resolves the entities, so the name
    // can be searched for as the reader sees it. Matching by local name works with or without a
    // namespace.
    const QString Text =
        QString::fromUtf8(RunTool(QStringLiteral("xmllint"),
                                  {QStringLiteral("--xpath"),
                                   QStringLiteral("string(//*[local-name()='body'])"), Html})
                              .Output);
    EXPECT_TRUE(Text.contains(QStringLiteral("Müller & <Söhne> 30")));
    QFile HtmlFile(Html);
    ASSERT_TRUE(HtmlFile.open(QIODevice::ReadOnly));
    const QByteArray Page = HtmlFile.readAll();
    // The path is relative to the page, so the file and its folder of pictures can be moved
    // together.
    EXPECT_TRUE(Page.contains("src=\"liste.html.files/img1.png\""));
    // At 96 pixels per inch, 816 by 1056 is a page of 8.5 by 11 inches.
    EXPECT_TRUE(Page.contains("width:816.00px;height:1056.00px")) << "fixed width";
    for (const QString &Png : QDir(Folder).entryList({QStringLiteral("*.png")}, QDir::Files))
        EXPECT_FALSE(QImage(QDir(Folder).filePath(Png)).isNull());
}

TEST_F(ExportFastReport, RtfReadsBackAsItsTexts) {
    const QString File = Export(Consts.Richtext->ID(), QStringLiteral("liste.rtf"));
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    const TRun Text = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--text"), File});
    EXPECT_EQ(Text.ExitCode, 0);
    const QString Out = QString::fromUtf8(Text.Output);
    EXPECT_TRUE(Out.contains(QStringLiteral("Page 3 of 3")));
    // Only the part without umlauts is looked for in the tool's output; the umlauts are checked in
    // the file itself below.
    EXPECT_TRUE(Out.contains(QStringLiteral("& <S"))) << Out.toStdString();
    QFile Rtf(File);
    ASSERT_TRUE(Rtf.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Rtf.readAll();
    EXPECT_EQ(Bytes.count("\\pngblip"), 2) << "the JPEG one as PNG too";
    // One section for each of the three pages.
    EXPECT_EQ(Bytes.count("\\sectd"), 3);
    // RTF writes a character outside ASCII as its decimal code, 252 for ü and 246 for ö. The
    // question mark after it is what a reader without Unicode shows instead.
    EXPECT_TRUE(Bytes.contains("M\\u252?ller & <S\\u246?hne> 10"));
}

TEST_F(ExportFastReport, PlainTextStandsOnACharacterGridLikeTheKeptFile) {
    const QString File = Export(Consts.PlainText->ID(), QStringLiteral("liste.txt"));
    QFile Got(File);
    ASSERT_TRUE(Got.open(QIODevice::ReadOnly));
    // The expected text is built into the program as a resource. Both files are opened without
    // text translation, so line ends must match as well.
    QFile Expected(QStringLiteral(":/Report/ExportPlainText.txt"));
    ASSERT_TRUE(Expected.open(QIODevice::ReadOnly));
    // Compared as standard strings, which googletest prints as readable lines when they differ.
    EXPECT_EQ(QString::fromUtf8(Got.readAll()).toStdString(),
              QString::fromUtf8(Expected.readAll()).toStdString());
}

TEST_F(ExportFastReport, TiffHoldsEveryPageAsAFaxPageAndAnExportErrorKeepsNothingOpen) {
    QFile File(Export(Consts.TIFF->ID(), QStringLiteral("liste.tif")));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QList<TTiffInfoPage> Pages = TiffInfo(File.readAll());
    ASSERT_EQ(Pages.size(), 3);
    for (const TTiffInfoPage &Page : Pages) {
        EXPECT_EQ(QSize(Page.Width, Page.Height), QSize(1728, 2200));
        EXPECT_EQ(Page.Bits, 1);
        EXPECT_EQ(Page.Compression, QStringLiteral("CCITT Group 4"));
        EXPECT_EQ(Page.Resolution, QStringLiteral("204, 196 pixels/inch"));
    }
    // After the export the filter must have let go of its stream, or the next use would write to
    // one that no longer exists.
    EXPECT_EQ(Module.FilterList->FindByFilterID(Consts.TIFF->ID())->Filter->Stream, nullptr);
    auto *Tif = Module.FilterList->FindByFilterID(Consts.TIFF->ID())->Filter;
    // The name from the export above is still set. With it cleared and the stream null, the filter
    // has no target and has to say so, even though a buffer is handed to the call.
    Tif->FileName.clear();
    QBuffer Nowhere;
    Nowhere.open(QIODevice::WriteOnly);
    EXPECT_EQ(RaisedMessage([&] { Tif->ExportPages(Report.PreparedPages().Document(), Nowhere); }),
              QStringLiteral("FileName and Stream are both blank.  Not sure what to do."));
    // The folder does not exist, so the file cannot be created. Only the first 19 characters are
    // compared, which leaves the rest of the message open.
    EXPECT_EQ(RaisedMessage([&] {
                  Module.ExportToFile(Consts.PDF->ID(), Dir.filePath("no/such/folder/x.pdf"),
                                      &Report);
              }).left(19),
              QStringLiteral("Cannot write the fi"));
}

} // namespace

// Makes this program loadable as a plug-in: SetUp adds the program's own file, and this entry
// leads to the helper that holds the registered item.
KV_PLUGIN_ENTRY(ProgramPlugIn)
