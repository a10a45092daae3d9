// The report clients, the stored-report viewer, the report-form converter, the FastReport
// globals and the diagnostic window with its printed copy.

#include "ZOLTEditorTestSupport.h"
#include "ExceptionText.h"

#include "uDiagnosticInformation.h"
#include "uFastReportClient.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"
#include "uFastReportPlugIn.h"
#include "uFastReportRichViewClient.h"
#include "uPreviewFastReport.h"
#include "uQRToFRConvert.h"
#include "uZOLTDiagnosticInfoLib.h"
#include "uZOLTGlobalsFastReport.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPreviewFastReportIncludeClient.h"
#include "uZOLTPreviewInclude.h"
#include "uZOLTLib.h"

#include "Report/QuickRpt.h"
#include "Report/ReportPages.h"
#include "Report/ReportRender.h"
#include "Report/frxClass.h"
#include "Report/frxRichView.h"
#include "RTL/Streams.h"
#include "UI/RichViewEdit.h"
#include "UI/frxPreview.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The document module's fax item of the preview toolbar, as a test stands it in.
class TTestFaxItem : public TZOLTInterfacedObject,
                     public IZOLTPlugInItemIntf,
                     public IZOLTPreviewFastReportItem {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPreviewFastReportItem)
public:
    // Keeps the pages as a value of the test's own, so they can still be compared after the
    // preview has moved on. A null preview stores an empty document but still counts as a run,
    // which is why Runs and Faxed are checked separately.
    void Execute(TfrxPreview *Preview) override {
        Faxed() = Preview ? Preview->Pages() : TRptDocument();
        ++Runs();
    }
    // Static because the plug-in manager creates the item through its factory, and the test holds
    // no pointer to that instance. SetUp does not clear it, so check Runs first: with no run, the
    // pages of an earlier test could still be here.
    static TRptDocument &Faxed() {
        static TRptDocument Pages;
        return Pages;
    }
    // SetUp sets this back to 0 through the reference, so a test can expect an exact count.
    static int &Runs() {
        static int Count = 0;
        return Count;
    }
};

// The document module's fax receiver: notes each page file handed over.
class TTestFaxReceiver : public TInterfacedObject, public IZOLTGlobalsFax {
    KV_INTERFACES(TInterfacedObject, IZOLTGlobalsFax)

public:
    // Reads the page file during the call, so the bytes stay available if the sender removes the
    // file afterwards. There is one entry per call, which makes Files.size() the number of fax
    // pages; a file that cannot be opened adds an empty entry.
    void SendFax(TZOLTNewFax *FaxInfo) override {
        QFile File(FaxInfo->GetTIFFile());
        File.open(QIODevice::ReadOnly);
        Files << File.readAll();
    }
    QList<QByteArray> Files;
};

// A function-local static is built on first use, so Registrar's code may call this whatever the
// order of static initialisation. KV_PLUGIN_ENTRY at the end of the file names the same function,
// so the item registered here and the program's plug-in entry share one helper.
TZOLTPlugInClientHelper *ProgramPlugIn() {
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

// Describes one toolbar item by its type and index, the keys under which the preview window looks
// for a fax button. The factory passed with it builds a new TTestFaxItem on request, so results
// have to travel through that class's statics.
const TZOLTPlugInRegistrar Registrar([] {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = ZOLTPreviewFastReportPlugInType();
    Item->Index = QString::fromLatin1(ZOLTDocumentFaxPreviewItem);
    Item->Title = QStringLiteral("Fax");
    // The description is moved away here, so its fields must be filled in before this call; Item
    // is null afterwards.
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestFaxItem>());
    });
});

// Makes Count pages with one text item each, all at the same spot. The number in the text makes
// the pages differ, so a swapped or lost page breaks an equality check, and the dash, ö and ß test
// the encoding. Pages(3, ...) runs from "Seite 1 – Größe" to "Seite 3 – Größe"; a count of 0 gives
// a titled document without pages.
TRptDocument Pages(int Count, const QString &Title) {
    TRptDocument Doc;
    Doc.Title = Title;
    for (int P = 1; P <= Count; ++P) {
        TRptPage Page;
        TRptItem Item;
        Item.Left = 500;
        Item.Top = 500;
        Item.Width = 4000;
        Item.Height = 200;
        Item.Text = QStringLiteral("Seite %1 – Größe").arg(P);
        Page.Items.append(Item);
        Doc.Pages.append(Page);
    }
    return Doc;
}

// The "-" makes pdftotext write to standard output instead of a file. It waits at most 30 seconds,
// and a tool that cannot start gives an empty string rather than an error, so the caller looks for
// the tool first.
QString RunPdfToText(const QString &File) {
    QProcess Process;
    Process.start(QStringLiteral("pdftotext"), {File, QStringLiteral("-")});
    Process.waitForFinished(30000);
    return QString::fromUtf8(Process.readAllStandardOutput());
}

// Runs the report clients with the process-wide report printer swapped for one that prints into a
// temporary folder, and with this program loaded as a plug-in so that the Fax item above is found.
class ReportClients : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        // A null module means the running program, so the manager loads the test executable itself
        // through its KV_PLUGIN_ENTRY.
        FGlobals->PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
        // The old printer must be read before the next line replaces it, or TearDown would have
        // nothing to put back.
        FBefore = ReportPrinter();
        SetReportPrinter(&Printer);
        TTestFaxItem::Runs() = 0;
    }
    void TearDown() override {
        // The global holds a plain pointer to a member of this fixture, so it has to be put back
        // before the fixture is destroyed.
        SetReportPrinter(FBefore);
        ZOLTEditorTest::TearDown();
    }

    // Must stay above Printer: members are initialised in the order of their declaration, and
    // Printer's initialiser reads Dir.path().
    QTemporaryDir Dir;
    TRptFilePrinter Printer{Dir.path()};

private:
    TRptPrinter *FBefore = nullptr;
};

} // namespace

TEST_F(ReportClients, ALongRichTextDocumentPrintsAcrossPagesInItsOrder) {
    TRichViewEdit Edit;
    QStringList Lines;
    for (int I = 1; I <= 150; ++I)
        Lines << QStringLiteral("Zeile %1: Grüße aus Köln – naïve façade").arg(I);
    // One paragraph per line of the list, so the printed items can later be compared one to one
    // with Lines.
    Edit.LoadText(Lines.join(QLatin1Char('\n')));
    TFastReportRichViewClient Client;
    Client.Print(&Edit, false, QStringLiteral("Langer Brief"));
    ASSERT_EQ(Printer.Jobs().size(), 1);
    const TRptDocument &Doc = Client.frxReport->PreparedPages().Document();
    // Without several pages the order check below would prove nothing about page breaks, so the
    // test stops here if the text fits on fewer than three.
    ASSERT_GE(Doc.Pages.size(), 3) << "150 lines do not fit one page";
    QStringList Printed;
    for (const TRptPage &Page : Doc.Pages)
        for (const TRptItem &Item : Page.Items) {
            Printed << Item.Text;
            // Positions count 1000 to the inch, since 500 is the half-inch margin. On a page 11000
            // high, an item would have to end at 10500 or above.
            EXPECT_GE(Item.Top, 500) << "inside the half-inch margin";
            EXPECT_LE(Item.Top + Item.Height, Page.Height - 500) << Item.Text.toStdString();
        }
    // Comparing the whole list catches a line that is lost, printed twice or moved at a page break
    // in one step.
    EXPECT_EQ(Printed, Lines);
    EXPECT_EQ(Client.frxReport->Title, QStringLiteral("Langer Brief"));
}

TEST_F(ReportClients, MissingOrWrongComponentsAndNoFaxLayerGiveTheirErrors) {
    TFastReportRichViewClient Client;
    EXPECT_EQ(MessageOf([&] { Client.FindReportComponent(QStringLiteral("Nirgends")); }),
              QStringLiteral("Exception: Could not find component: Nirgends"));
    // The lookup ignores case: the lower-case name finds the component stored as MasterData.
    EXPECT_EQ(Client.FindReportComponent(QStringLiteral("masterdata")), Client.MasterData);

    TRichViewEdit Edit;
    Edit.LoadText(QStringLiteral("Fax für Dr. Ødegård"));
    // The fixture's own globals do not offer the fax interface, so the client has to stop with
    // this message instead of faxing nothing in silence.
    EXPECT_EQ(MessageOf([&] { Client.Fax(&Edit, QStringLiteral("Fax")); }),
              QStringLiteral("Exception: ZOLTGlobals does not support IZOLTGlobalsFax!"));
    {
        // The product's globals with a receiver: each page is handed over as a fax page.
        TKelvaAppGlobals Kelva{nullptr, nullptr};
        // The raw pointer is for reading the result. Kelva.Fax holds the receiver, so Files must
        // be looked at inside this block, before Kelva is destroyed.
        auto *Receiver = NewInterfaced<TTestFaxReceiver>();
        Kelva.Fax = Receiver;
        SetZOLTGlobals(&Kelva);
        // MessageOf turns an exception into text, so the next line puts the globals back even when
        // Fax fails. Expecting the result before that would risk leaving the global pointer on a
        // local object.
        const QString Error = MessageOf([&] { Client.Fax(&Edit, QStringLiteral("Fax")); });
        SetZOLTGlobals(FGlobals.get());
        EXPECT_EQ(Error, QStringLiteral("no exception"));
        ASSERT_EQ(Receiver->Files.size(), 1);
        // A TIFF file starts with "II*" in little-endian order or "MM" in big-endian order; both
        // are accepted.
        EXPECT_TRUE(Receiver->Files[0].startsWith("II*") || Receiver->Files[0].startsWith("MM"))
            << "a TIFF page";
    }

    // The real component goes first, then a memo takes over its name. The lookup by name still
    // succeeds, so the error must come from the type check and not from a missing component.
    delete Client.RichView;
    auto *Memo = new TfrxMemoView(Client.MasterData);
    Memo->SetName(QStringLiteral("RichView"));
    EXPECT_EQ(MessageOf([&] { Client.Print(&Edit, false, QString()); }),
              QStringLiteral("EAssertionFailed: Component not TfrxRichViewView: RichView"));
    EXPECT_EQ(
        MessageOf([] { CheckZOLTGlobalsForFastReportIntf(); }),
        QStringLiteral("Exception: ZOLTGlobals does not support IZOLTGlobalsFastReportIntf!"));
}

TEST_F(ReportClients, TheStoredReportViewerRoundTripsItsPagesAndFaxesThroughTheToolbarItem) {
    QWidget Host;
    Host.resize(700, 500);
    Host.show();
    TInterfacePtr<IZOLTObjectEditorPlugInIntf> Viewer(NewInterfaced<TFastReportPlugInWrapper>());
    Viewer->Init(&Host, nullptr, true);
    // The form is not reachable through the plug-in interface, so the test casts back to the
    // wrapper to look inside.
    auto *Wrapper = dynamic_cast<TFastReportPlugInWrapper *>(Viewer.get());
    ASSERT_NE(Wrapper->Form, nullptr);
    EXPECT_FALSE(Wrapper->Form->grpPlugIns->isVisibleTo(Wrapper->Form));

    const TRptDocument Stored = Pages(3, QStringLiteral("Befundbericht"));
    // The pages travel in the first stream. The second one is left empty here and is passed as
    // null further down; both must load.
    TMemoryStream In, Unused;
    In.WriteBytes(SaveReportPages(Stored));
    Viewer->LoadFromStreams(&In, &Unused);
    EXPECT_EQ(Wrapper->Form->FRPreview->Pages(), Stored);
    EXPECT_EQ(Wrapper->Form->FRPreview->ZoomMode(), TfrxZoomMode::zmPageWidth);

    TMemoryStream Out, Side;
    // The flag is set by hand because nothing was edited; saving with true as the last argument
    // has to clear it.
    Viewer->SetModified(true);
    EXPECT_TRUE(Viewer->IsModified());
    Viewer->SaveToStreams(&Out, &Side, true);
    EXPECT_FALSE(Viewer->IsModified());
    // The stream is handed back rewound, which lets the second viewer load from Out below without
    // seeking first.
    EXPECT_EQ(Out.Position(), 0);
    EXPECT_EQ(LoadReportPages(Out.Bytes()), Stored);
    EXPECT_EQ(Side.Size(), 0);

    // Into a second viewer: the same pages.
    TInterfacePtr<IZOLTObjectEditorPlugInIntf> Second(NewInterfaced<TFastReportPlugInWrapper>());
    Second->Init(&Host, nullptr, true);
    Second->LoadFromStreams(&Out, nullptr);
    EXPECT_EQ(dynamic_cast<TFastReportPlugInWrapper *>(Second.get())->Form->FRPreview->Pages(),
              Stored);

    // Tries the numbers around the two supported ones as well: 0 and 3 are accepted, while -1, 1,
    // 2, 4 and 5 are refused.
    for (int Func = -1; Func <= 5; ++Func)
        EXPECT_EQ(Viewer->FuncSupported(Func), Func == 0 || Func == 3) << Func;
    EXPECT_FALSE(Viewer->IsEmpty());
    EXPECT_EQ(Viewer->GetWinControl(), nullptr);

    // Runs the whole chain: the viewer finds the toolbar item registered by this program, creates
    // it and passes it the preview whose pages TTestFaxItem keeps.
    EXPECT_TRUE(Viewer->Fax());
    EXPECT_EQ(TTestFaxItem::Runs(), 1);
    EXPECT_EQ(TTestFaxItem::Faxed(), Stored);

    TMemoryStream Damaged;
    // The bytes are no page file, so loading must raise before the preview is touched; the next
    // check would fail if the old pages were cleared first.
    Damaged.WriteBytes("not a page file");
    EXPECT_FALSE(MessageOf([&] { Viewer->LoadFromStreams(&Damaged, nullptr); }).isEmpty());
    EXPECT_EQ(Wrapper->Form->FRPreview->Pages(), Stored) << "the shown pages stay";
}

TEST_F(ReportClients, AReportFormConvertsToAReportFile) {
    TQuickRep Report;
    Report.SetName(QStringLiteral("qrpLetter"));
    auto *Band = new TQRBand(&Report);
    Band->SetName(QStringLiteral("DetailBand1"));
    Band->BandType = TQRBandType::rbDetail;
    auto *Label = new TQRLabel(Band);
    Label->SetName(QStringLiteral("lblGreeting"));
    Label->Caption = QStringLiteral("Sehr geehrte Frau Müller");
    const QString File = Dir.filePath(QStringLiteral("letter.fr3"));
    // The result is read back into a fresh report, so what is checked comes from the file and not
    // from objects left by the conversion. The label's name is kept and serves as the key to find
    // its memo.
    QRToFRConvertData(&Report, File);
    TfrxReport Back;
    Back.LoadFromFile(File);
    auto *Memo = dynamic_cast<TfrxMemoView *>(Back.FindObject(QStringLiteral("lblGreeting")));
    ASSERT_NE(Memo, nullptr);
    EXPECT_EQ(Memo->Text(), QStringLiteral("Sehr geehrte Frau Müller"));
    // The overload for a list refuses an empty one with a message instead of writing an empty
    // report.
    EXPECT_EQ(MessageOf([&] { QRToFRConvertData(QList<TQuickRep *>{}, File); }),
              QStringLiteral("Exception: No quickreports have been added to SourceList!"));
}

TEST(DiagnosticInfoLib, TheComposedTexts) {
    using L = ZOLTDiagnosticInfoLib;
    // The count is put in front from two processors on; a single one shows just its name.
    EXPECT_EQ(L::ProcessorText(1, QStringLiteral("Xeon E5")), QStringLiteral("Xeon E5"));
    EXPECT_EQ(L::ProcessorText(4, QStringLiteral("Xeon E5")), QStringLiteral("4x Xeon E5"));
    // Sizes are in powers of 1024: 3 << 30 bytes is 3.0 GB and, below, 1536 << 20 bytes is 1.5 GB,
    // while 512 stays in bytes.
    EXPECT_EQ(L::FreeDiskSpaceText({{QStringLiteral("/"), 3LL << 30}}),
              QStringLiteral("(/) 3.0 GB"));
    EXPECT_EQ(
        L::FreeDiskSpaceText({{QStringLiteral("/"), 1536LL << 20}, {QStringLiteral("/opt"), 512}}),
        QStringLiteral("(/) 1.5 GB (/opt) 512 bytes"));
    EXPECT_EQ(L::UserNameText(QStringLiteral("root"), true), QStringLiteral("root <admin>"));
    // A name of 300 characters is cut to 260.
    EXPECT_EQ(L::UserNameText(QString(300, QLatin1Char('u')), false).size(), 260);
    // 90061 seconds are 86400 + 3600 + 60 + 1, that is one day, one hour, one minute and one
    // second.
    EXPECT_EQ(L::UptimeText(90061), QStringLiteral("1 day, 01:01:01"));
    // PRETTY_NAME wins when it is there. Without it, as in the next case, NAME and VERSION are
    // joined, and double, single or missing quotes are all read.
    EXPECT_EQ(L::OSReleaseName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
                               "(bookworm)\"\nVERSION=\"12 (bookworm)\"\n"),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(L::OSReleaseName("NAME=Alpine\nVERSION='3.19'\n"), QStringLiteral("Alpine 3.19"));
}

TEST_F(ReportClients, TheDiagnosticWindowListsEveryFactCopiesThemAllAndPrintsThem) {
    // Opened from its Help-menu item, as the main window runs it.
    ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager, ZOLTPlugInLib::SharedLibFileName());
    // The consumer finds the item by the menu's type and the item's index, so the plug-in file has
    // to be offered to the manager first.
    TZOLTPlugInConsumerHelper Menu(QString::fromLatin1(ZOLTPlugInItemTypes::MainMenuToolbar),
                                   QString());
    auto *Item = dynamic_cast<TZOLTPlugInItemToolbar *>(
        Menu.FindItemByPlugInIndex(QString::fromLatin1(DiagnosticInformationItem)));
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->Title, QStringLiteral("Diagnostic Information"));
    EXPECT_EQ(Item->GroupIndex, QLatin1String(ZOLTPlugInGroups::MainMenuHelp));
    EXPECT_EQ(Item->OrderID, 900);
    EXPECT_TRUE(Item->SeparatorBefore);
    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Run;
    ASSERT_TRUE(Supports(FGlobals->PlugInManager->CreateInstance(*Item), Run));
    Run->Execute(QString());
    TfrmDiagnosticInformation *Window = Last<TfrmDiagnosticInformation>();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->Caption(), QStringLiteral("Diagnostic Information"));
    EXPECT_EQ(Window->HelpContext(), 1514);
    // The window's text holds one fact per line, with a tab between name and value. Headings and
    // the blank lines between the groups have no tab, so the part before the first tab is the
    // whole line.
    const QString Text = Window->rvwMain->PlainText();
    const QStringList Lines = Text.split(QLatin1Char('\n'));
    QStringList Names;
    for (const QString &Line : Lines)
        Names << Line.section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(Names, (QStringList{"Network",
                                  "IP Addresses:",
                                  "",
                                  "Operating System",
                                  "OS Version:",
                                  "Computer Name:",
                                  "System Language:",
                                  "System Uptime:",
                                  "Program Uptime:",
                                  "Processor(s):",
                                  "Physical Memory:",
                                  "Free Disk Space:",
                                  "Display Mode:",
                                  "",
                                  "Application",
                                  "Version:",
                                  "Command Line:",
                                  "Exec. Date/Time:",
                                  "Customer ID:",
                                  "User ID:",
                                  "User Name:",
                                  "Database Name:",
                                  "Location Name:"}));
    // Adds the colon itself and returns all that follows the first tab, including further tabs. An
    // unknown name gives an empty string, so a missing line fails the checks below just as an
    // empty value does.
    const auto ValueOf = [&](const QString &Name) {
        for (const QString &Line : Lines)
            if (Line.startsWith(Name + QLatin1Char(':')))
                return Line.section(QLatin1Char('\t'), 1);
        return QString();
    };
    EXPECT_TRUE(ValueOf(QStringLiteral("IP Addresses")).contains(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(ValueOf(QStringLiteral("Processor(s)")),
              ZOLTDiagnosticInfoLib::ProcessorInformationString());
    EXPECT_TRUE(ValueOf(QStringLiteral("Free Disk Space")).startsWith(QStringLiteral("(/) ")));
    EXPECT_EQ(ValueOf(QStringLiteral("Command Line")), QCoreApplication::applicationFilePath());
    EXPECT_FALSE(ValueOf(QStringLiteral("OS Version")).isEmpty());

    // Cleared first, so text left over from earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    // An action has no place on the screen; widgetForAction gives the tool button that a mouse can
    // hit.
    QTest::mouseClick(Window->tbrMain->widgetForAction(Window->itmCopyAll), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), Text);
    // Copying everything must not leave the text selected in the window.
    EXPECT_FALSE(Window->rvwMain->textCursor().hasSelection());

    QTest::mouseClick(Window->tbrMain->widgetForAction(Window->itmPrint), Qt::LeftButton);
    TfrmPreviewFastReport *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_NE(Preview, nullptr);
    const TRptDocument &Printed = Preview->FRPreview->Pages();
    EXPECT_EQ(Printed.Title, QStringLiteral("Diagnostic Information"));

    // The checks above have run by now; this skips the rest, which needs the external tool.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString Pdf = Dir.filePath(QStringLiteral("diagnostic.pdf"));
    TfrxPDFExport Export;
    QFile Out(Pdf);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Export.ExportPages(Printed, Out);
    // Closing flushes the file, so the tool reads a complete PDF.
    Out.close();
    // Wrapped lines and column gaps come out of the PDF as varying white space. Both sides are
    // reduced to single spaces, and name and value are looked up separately because they are
    // printed in different columns.
    const QString PdfText = RunPdfToText(Pdf).simplified();
    for (const QString &Line : Lines) {
        for (const QString &Part : Line.split(QLatin1Char('\t'))) {
            if (!Part.trimmed().isEmpty()) {
                EXPECT_TRUE(PdfText.contains(Part.simplified())) << Part.toStdString();
            }
        }
    }
}

KV_PLUGIN_ENTRY(ProgramPlugIn)
