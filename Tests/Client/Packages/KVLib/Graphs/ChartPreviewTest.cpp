// The chart windows as a user meets them: the graph preview sized from the MDI area, its page
// box typed into, its output colouring and its print; the chart preview opened from a file,
// paged and printed through the report preview (and a failing print reported with its file
// gone); copying charts; the stored-chart viewer of the document windows.

#include "ZOLTEditorTestSupport.h"
#include "KeyTyping.h"
#include "ReportCapture.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uGraphPreview.h"
#include "uPreviewFastReport.h"
#include "uPreviewTeeChart.h"
#include "uPrintGraph.h"
#include "uTeeChartFastReport.h"
#include "uTeeChartPlugIn.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTPreviewTeeChartIncludeClient.h"
#include "uZOLTTeeChartLib.h"
#include "uZOLTInterfacedObjects.h"

#include "ZOLT.TempFile.Lib.h"

#include "UI/DBChart.h"
#include "UI/Forms.h"
#include "UI/frxPreview.h"

#include "Report/QuickRpt.h"
#include "RTL/Streams.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Clicks the button that the toolbar made for the action instead of triggering the action, so a
// disabled or absent button shows up as it would for a user. The ASSERT leaves only this helper:
// after a missing button the calling test still goes on.
void Click(QToolBar *Bar, QAction *Action) {
    QWidget *Button = Bar->widgetForAction(Action);
    ASSERT_NE(Button, nullptr) << Action->objectName().toStdString();
    QTest::mouseClick(Button, Qt::LeftButton);
}

// What the test toolbar item's object was handed.
TDBChart *&Received() {
    // The reference lets the item write the pointer and the test read it. It outlives a single
    // test, so SetUp sets it back to null; otherwise a chart from an earlier test could be taken
    // for the current one.
    static TDBChart *Chart = nullptr;
    return Chart;
}

class TTestChartItem : public TZOLTInterfacedObject,
                       public IZOLTPlugInItemIntf,
                       public IZOLTPreviewTeeChartToolbar {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPreviewTeeChartToolbar)

public:
    void Execute(TDBChart *Chart) override { Received() = Chart; }
};

TZOLTPlugInClientHelper *ProgramPlugIn() {
    // Made at the first call, so the registrar below can use it during static initialisation
    // whatever the order of the other globals. The plug-in entry at the end of the file names the
    // same function, so both sides see one helper.
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

// Describes one toolbar item and hands over a factory beside it, so the description exists without
// an object. The preview test counts on exactly one such item in the plug-in group.
const TZOLTPlugInRegistrar Registrar([] {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = ZOLTPreviewTeeChartPlugInType();
    Item->Index = QStringLiteral("TRENDS");
    Item->Title = QStringLiteral("Trends");
    ProgramPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestChartItem>());
    });
});

// Counts its drawings and its copies.
class TCountingEventObj : public TZOLTGraphPreviewEventObj {
public:
    // Static, because a test gives its object away to the form and the copies made from it must be
    // counted too. Nothing sets Drawn back, so a test compares it with a value taken earlier.
    static inline int Drawn = 0;
    static inline int Assigned = 0;
    int Tag = 0;
    void AfterDraw(TDBChart *, QPainter &) override { ++Drawn; }
    // The clone starts with Tag 0; the tag of the source travels through Assign alone.
    std::unique_ptr<TZOLTGraphPreviewEventObj> Clone() const override {
        return std::make_unique<TCountingEventObj>();
    }
    // The cast is unchecked, so Source must be a TCountingEventObj.
    void Assign(const TZOLTGraphPreviewEventObj &Source) override {
        ++Assigned;
        Tag = static_cast<const TCountingEventObj &>(Source).Tag;
    }
};

// Thirty points at 13 to a page make three pages of 13, 13 and 4 points, the count the paging
// tests rely on. An empty title leaves the title lines as the chart made them, for the tests of an
// untitled chart.
TCustomChart ThirtyPoints(const QString &Title) {
    TCustomChart Chart;
    if (!Title.isEmpty())
        Chart.Props.Title.Text = {Title, QStringLiteral("second line")};
    Chart.Props.MaxPointsPerPage = 13;
    TChartSeries &Bars = Chart.AddSeries(TChartSeriesKind::Bar, QStringLiteral("Besuche"));
    Bars.Marks.Visible = true;
    TChartSeries &Pie = Chart.AddSeries(TChartSeriesKind::Pie, QStringLiteral("Anteil"));
    // The pie is hidden but stays in the chart as Series[1], so the tests can see whether output
    // settings reach a series that is not drawn.
    Pie.Visible = false;
    for (int i = 0; i < 30; ++i) {
        // The values repeat: the bars run from 1 to 7 and start again at the eighth point, the pie
        // from 1 to 3. No random data, so two charts made with the same title are equal.
        Bars.Add(1 + i % 7);
        Pie.Add(1 + i % 3);
    }
    return Chart;
}

// A chart-print module whose factory cannot be made.
class TFailingChartPrint : public TTeeChartFastReport {
public:
    // Throws in place of returning a factory, so the print fails with a message the test knows
    // word for word.
    TZOLTPreviewFastReportFactory *NeedPreviewFastReportFactory() override {
        throw Exception(QStringLiteral("The printer driver is missing"));
    }
};

class TFailingChartPreview : public TfrmPreviewTeeChart {
public:
    using TfrmPreviewTeeChart::TfrmPreviewTeeChart;
    // Only the print module is exchanged; the rest of the preview runs as in the program.
    TZOLTTeeChartFastReport *NeedTeeChartFastReport() override { return new TFailingChartPrint; }
};

class ChartPreviews : public TZOLTGlobalsTest<TEditorTestGlobals, 1000, 700> {
protected:
    // The base comes first, because the plug-in manager in FGlobals is used right after it.
    void SetUp() override {
        TZOLTGlobalsTest::SetUp();
        ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager,
                                       ZOLTPlugInLib::SharedLibFileName());
        // The test program adds itself as a plug-in module, which brings in the toolbar item
        // registered above.
        FGlobals->PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
        // The old path is kept before it is replaced, so TearDown can put it back. With the
        // default pointing into Temp, the files made by the code under test can be counted without
        // those of other programs.
        FBeforeTemp = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
        Received() = nullptr;
    }
    // Runs before the members are destroyed, so the default path no longer points into Temp when
    // that folder is removed.
    void TearDown() override {
        ZOLTTempFileLib().SetDefaultTempPath(FBeforeTemp);
        TZOLTGlobalsTest::TearDown();
    }
    QStringList TempFiles() const { return QDir(Temp.path()).entryList(QDir::Files); }
    // The assignment copies the chart into the form's own one, so callers may pass a temporary.
    TfrmGraphPreview *OpenGraph(const TCustomChart &Chart, bool Landscape) {
        auto *Form = TfrmGraphPreview::CreateMDI(&Application(), Landscape);
        Form->chtPreview->Chart() = Chart;
        Form->Open(Main);
        ShowActive(*Form);
        return Form;
    }
    // The file lands in Temp through the default path set in SetUp. The caller owns it until a
    // preview takes it over and deletes it.
    QString ChartFile(const TCustomChart &Chart) {
        const QString Name = ZOLTTempFileLib().MakeTempFile();
        Chart.SaveToFile(Name);
        return Name;
    }

    QTemporaryDir Temp;
    TReportCapture Capture;

private:
    QString FBeforeTemp;
};

TEST_F(ChartPreviews, APortraitGraphPreviewIsAPaperSheetTallCentredInTheMDIArea) {
    const QRect Area = MainFormMDIRect();
    auto *Portrait = OpenGraph(ThirtyPoints(QStringLiteral("Visits")), false);
    // The sheet's width is the area's height times 8.5 / 11, cut to whole pixels.
    EXPECT_EQ(Portrait->Height(), Area.height());
    // The decimal matters, not just the ratio: at a height of 660 it gives 509.999998 and so 509,
    // where an exact 8.5 / 11 would give 510.
    EXPECT_EQ(Portrait->Width(), int(Area.height() * 0.77272727));
    EXPECT_EQ(Portrait->Top(), Area.top());
    // The division is whole, so an odd remainder puts the extra pixel on the right.
    EXPECT_EQ(Portrait->Left(), Area.left() + (Area.width() - Portrait->Width()) / 2);
    EXPECT_EQ(Portrait->Caption(), QStringLiteral("Kelvaro Graph Viewer"));
    auto *Landscape = OpenGraph(ThirtyPoints(QString()), true);
    EXPECT_EQ(Landscape->Width(), Area.width());
    EXPECT_EQ(Landscape->Height(), Area.height());
}

TEST_F(ChartPreviews, OnAMDIAreaOf700PixelsThePortraitWindowIs540Wide) {
    TfrmZOLTGraphPreview *Form = TfrmGraphPreview::CreateMDI(&Application(), false);
    int W = 0, H = 0, L = 0, T = 0;
    // The rectangle is passed in, so the numbers do not depend on the real main window: 700 *
    // 0.77272727 is 540.9, cut to 540, and (1000 - 540) / 2 leaves 230 at the left.
    Form->GetFormSizeAndPos(QRect(0, 0, 1000, 700), W, H, L, T);
    EXPECT_EQ(W, 540);
    EXPECT_EQ(H, 700);
    EXPECT_EQ(L, 230);
    EXPECT_EQ(T, 0);
}

TEST_F(ChartPreviews, ThePageBoxTakesTypedPagesClampedAndTheToolbarFollows) {
    auto *Form = OpenGraph(ThirtyPoints(QStringLiteral("Visits")), false);
    EXPECT_EQ(Form->MaxPage(), 3);
    EXPECT_EQ(Form->stcPages->text(), QStringLiteral("of 3"));
    EXPECT_FALSE(Form->actFirstPage->isEnabled());
    EXPECT_TRUE(Form->actLastPage->isEnabled());
    const struct {
        const char *Typed;
        // Numbers beyond either end go to the nearest page. In "x7" the letter is dropped and the
        // 7 left over is clamped to 3; the "2" before it makes sure the page really has to change.
        int Page;
    } Cases[] = {{"99", 3}, {"0", 1}, {"2", 2}, {"x7", 3}, {"123456", 3}};
    for (const auto &c : Cases) {
        SCOPED_TRACE(c.Typed);
        Form->spnPages->setFocus();
        // Selecting everything first makes the typed text replace the old number; without it "2"
        // would be added to the digits already there. Return then commits the entry.
        QTest::keyClick(Form->spnPages, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Form->spnPages, QLatin1String(c.Typed));
        QTest::keyClick(Form->spnPages, Qt::Key_Return);
        EXPECT_EQ(Form->CurrentPage(), c.Page);
        EXPECT_EQ(Form->chtPreview->Chart().Page(), c.Page);
        EXPECT_EQ(Form->spnPages->value(), c.Page);
    }
    // The last case left the form on page 3, where the clicks below start.
    EXPECT_FALSE(Form->actNextPage->isEnabled());
    Click(Form->barMain, Form->actFirstPage);
    EXPECT_EQ(Form->CurrentPage(), 1);
    Click(Form->barMain, Form->actNextPage);
    EXPECT_EQ(Form->CurrentPage(), 2);
    Form->spnPages->setFocus();
    QTest::keyClick(Form->spnPages, Qt::Key_Up);
    EXPECT_EQ(Form->CurrentPage(), 3);
    // A second step up at the last page changes nothing and does not wrap round to page 1.
    QTest::keyClick(Form->spnPages, Qt::Key_Up);
    EXPECT_EQ(Form->CurrentPage(), 3);
    Click(Form->barMain, Form->actPreviousPage);
    EXPECT_EQ(Form->CurrentPage(), 2);
}

TEST_F(ChartPreviews, TheOutputChoiceColoursTheChartForScreenColourOrBlackAndWhitePaper) {
    auto *Form = OpenGraph(ThirtyPoints(QStringLiteral("Visits")), false);
    // A reference to the live chart, so each check below sees what the last key press did.
    const TCustomChart &Chart = Form->chtPreview->Chart();
    Form->cbxOutput->setFocus();
    QTest::keyClick(Form->cbxOutput, Qt::Key_Down);
    QTest::keyClick(Form->cbxOutput, Qt::Key_Down);
    ASSERT_EQ(Form->cbxOutput->currentText(), QStringLiteral("Black and White Printer"));
    EXPECT_TRUE(Chart.Props.Monochrome);
    EXPECT_FALSE(Chart.Props.BackWall.Gradient.Visible);
    EXPECT_EQ(Chart.Series[0].Marks.BackColor, 0xFFFFFFFFu);
    // Series[1] is the hidden pie: the patterns are set on it as well.
    EXPECT_TRUE(Chart.Series[1].UsePatterns);
    QTest::keyClick(Form->cbxOutput, Qt::Key_Up);
    EXPECT_FALSE(Chart.Props.Monochrome);
    EXPECT_FALSE(Chart.Props.BackWall.Gradient.Visible);
    EXPECT_EQ(Chart.Series[0].Marks.BackColor, 0xFFFFFF80u);
    EXPECT_FALSE(Chart.Series[1].UsePatterns);
    // Back at the first choice the gradient returns, so the paper choices have not lost the screen
    // look for good.
    QTest::keyClick(Form->cbxOutput, Qt::Key_Up);
    EXPECT_TRUE(Chart.Props.BackWall.Gradient.Visible);
}

TEST_F(ChartPreviews, PrintingAGraphWithoutTitleUsesTheProductNameAndLeavesTheShownChartAlone) {
    TCountingEventObj::Assigned = 0;
    auto *Form = OpenGraph(ThirtyPoints(QString()), false);
    auto Hook = std::make_unique<TCountingEventObj>();
    Hook->Tag = 7;
    // The form owns the hook from here and Hook is null, so the test can follow it only through
    // the static counters.
    Form->RegisterEventObj(std::move(Hook));
    Form->GoToPage(2);
    // Taken after the page change, so the comparison at the end concerns the print alone.
    const QByteArray Before = Form->chtPreview->Chart().SaveToBytes();
    const int DrawnBefore = TCountingEventObj::Drawn;
    Click(Form->barMain, Form->actPrint);
    auto *Print = Last<TfrmPrintGraph>();
    ASSERT_NE(Print, nullptr);
    EXPECT_EQ(TCountingEventObj::Assigned, 1);
    EXPECT_EQ(Print->qrpReport->ReportTitle, QStringLiteral("Kelvaro Graph"));
    // The captured preview need not be there when the click returns, hence the wait before the
    // first one is read.
    ASSERT_TRUE(WaitFor([this] { return !Capture.Previews.isEmpty(); }));
    const TRptDocument &Pages = Capture.Previews.first();
    ASSERT_EQ(Pages.Pages.size(), 1);
    // Portrait: one picture 7.5 by 10 inches drawn at 300 dpi.
    const auto Image = std::find_if(Pages.Pages[0].Items.begin(), Pages.Pages[0].Items.end(),
                                    [](const TRptItem &Item) { return Item.Kind == TRptItemKind::Image; });
    ASSERT_NE(Image, Pages.Pages[0].Items.end());
    // The height counts thousandths of an inch, so 10000 is 10 inches. The bitmap has 7.5 * 300 =
    // 2250 by 10 * 300 = 3000 pixels.
    EXPECT_EQ(Image->Height, 10000);
    EXPECT_EQ(QImage::fromData(Image->Data).size(), QSize(2250, 3000));
    // Only "more than before" is asked for, because the chart on the screen may repaint during the
    // print as well.
    EXPECT_GT(TCountingEventObj::Drawn, DrawnBefore);
    EXPECT_EQ(Form->chtPreview->Chart().SaveToBytes(), Before);
    EXPECT_EQ(Form->chtPreview->Chart().Page(), 2);
}

TEST_F(ChartPreviews, SavedToAFileChosenInTheDialogAndCopiedToTheClipboard) {
    auto *Form = OpenGraph(ThirtyPoints(QStringLiteral("Visits")), true);
    const QString Path = QDir(Temp.path()).filePath(QStringLiteral("Grafik.bmp"));
    Click(Form->barMain, Form->actSaveToFile);
    QFileDialog *Dialog = Form->dlgSavePicture;
    ASSERT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Save Graph to File"));
    EXPECT_EQ(Dialog->defaultSuffix(), QStringLiteral("bmp"));
    Dialog->selectFile(Path);
    // QFileDialog declares accept as protected, so it is invoked by name through the meta-object.
    QMetaObject::invokeMethod(Dialog, "accept");
    EXPECT_EQ(QImage(Path).size(), Form->chtPreview->size());
    Click(Form->barMain, Form->actCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), Form->chtPreview->size());
}

TEST_F(ChartPreviews, TheChartPreviewOpensADownloadedFileDeletesItAndPrintsThroughTheReportPreview) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmPreviewTeeChart>(&Application());
    const QString File = ChartFile(ThirtyPoints(QStringLiteral("Besuche je Woche")));
    Form->ShowChartFile(File);
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_EQ(Form->Caption(), QStringLiteral("Besuche je Woche"));
    EXPECT_EQ(Form->PageCount(), 3);
    Click(Form->tbrMain, Form->itmLast);
    EXPECT_EQ(Form->CurrentPage(), 3);
    EXPECT_FALSE(Form->itmNext->isEnabled());
    Click(Form->tbrMain, Form->itmFirst);
    EXPECT_FALSE(Form->itmPrevious->isEnabled());
    // The modules' item gets the chart.
    ASSERT_EQ(Form->grpPlugIns->actions().size(), 1);
    Click(Form->grpPlugIns, Form->grpPlugIns->actions()[0]);
    // The item receives the form's chart control itself and not a copy.
    EXPECT_EQ(Received(), Form->chtPreview);

    Click(Form->tbrMain, Form->itmPrint);
    auto *Report = Last<TfrmPreviewFastReport>();
    ASSERT_NE(Report, nullptr);
    EXPECT_EQ(Report->Caption(), QStringLiteral("Besuche je Woche"));
    const TRptDocument &Pages = Report->FRPreview->Pages();
    ASSERT_EQ(Pages.Pages.size(), 1);
    EXPECT_LT(Pages.Pages[0].Width, Pages.Pages[0].Height) << "portrait";
    ASSERT_EQ(Pages.Pages[0].Items.size(), 1);
    EXPECT_EQ(Pages.Pages[0].Items[0].Kind, TRptItemKind::Image);
    EXPECT_EQ(TempFiles().size(), 1) << "the printed page lives as long as its preview";
    Report->Close();
    // The printed file goes with the report form, so released forms are freed before the folder is
    // looked at.
    FreeReleased();
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ChartPreviews, AFailingChartPrintIsReportedAndItsTemporaryFileStillGoes) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TFailingChartPreview>(&Application());
    Form->Open(ThirtyPoints(QString()));
    EXPECT_EQ(Form->Caption(), QString());
    // Must exist before the click, since the failure is reported while the click is handled.
    TCaughtExceptions Caught;
    Click(Form->tbrMain, Form->itmPrint);
    EXPECT_EQ(Caught.Messages, QStringList{QStringLiteral("The printer driver is missing")});
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ChartPreviews, ADamagedDownloadIsRefusedClosesItsWindowAndIsDeleted) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmPreviewTeeChart>(&Application());
    const QString File = ZOLTTempFileLib().MakeTempFile();
    {
        // The inner block closes the file, so its bytes are written out before the form reads it.
        QFile Damaged(File);
        ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
        Damaged.write("KVCH and then nothing of a chart");
    }
    EXPECT_THROW(Form->ShowChartFile(File), EChartError);
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_TRUE(Form->Releasing());
}

TEST(ChartCopies, ByStreamAndByPropertiesGiveEqualCharts) {
    const TCustomChart Source = ThirtyPoints(QStringLiteral("Größe"));
    TCustomChart ByStream = ThirtyPoints(QStringLiteral("old"));
    // The targets start with a third series and another title, so a copy that only adds or
    // overwrites would leave the line series behind and fail.
    ByStream.AddSeries(TChartSeriesKind::Line);
    TCustomChart ByProps = ByStream;
    ZOLTTeeChartLib().CopyChartByExport(Source, ByStream);
    ZOLTTeeChartLib().CopyChartByProp(Source, ByProps);
    EXPECT_TRUE(ByStream == Source);
    EXPECT_TRUE(ByProps == Source);
    EXPECT_EQ(&ZOLTTeeChartLib(), &ZOLTTeeChartLib());
}

TEST_F(ChartPreviews, TheStoredChartViewerRoundTripsItsChartAndKeepsItOnADamagedStream) {
    TZOLTPlugInConsumerHelper Viewers(
        QString::fromLatin1(ZOLTPlugInItemTypes::DocumentObjectViewers), QString());
    TZOLTPlugInItem *Item = Viewers.FindItemByPlugInIndex(QStringLiteral("17"));
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->Title, QStringLiteral("Tee Charts"));
    TInterfacePtr<IZOLTObjectEditorPlugInIntf> Made;
    // This instance only proves that the registered item makes the right class; the checks below
    // use a wrapper of their own.
    ASSERT_TRUE(Supports(FGlobals->PlugInManager->CreateInstance(*Item), Made));
    EXPECT_NE(dynamic_cast<TTeeChartPlugInWrapper *>(Made.get()), nullptr);

    QWidget Host;
    Host.resize(700, 500);
    Host.show();
    // Declared after Host and so destroyed before it, while the parent window still exists.
    TInterfacePtr<IZOLTObjectEditorPlugInIntf> Viewer(NewInterfaced<TTeeChartPlugInWrapper>());
    Viewer->Init(&Host, nullptr, true);
    auto *Wrapper = dynamic_cast<TTeeChartPlugInWrapper *>(Viewer.get());
    ASSERT_NE(Wrapper->Form, nullptr);
    EXPECT_FALSE(Wrapper->Form->itmEditGraph->isVisible());
    EXPECT_FALSE(Wrapper->Form->grpPlugIns->isVisibleTo(Wrapper->Form));
    Viewer->SetReadOnly(false);
    EXPECT_TRUE(Wrapper->Form->itmEditGraph->isVisible());

    const TCustomChart Stored = ThirtyPoints(QStringLiteral("Gewicht"));
    TMemoryStream In, Unused;
    In.WriteBytes(Stored.SaveToBytes());
    Viewer->LoadFromStreams(&In, &Unused);
    EXPECT_TRUE(Wrapper->Form->chtPreview->Chart() == Stored);
    TMemoryStream Out, Side;
    Viewer->SaveToStreams(&Out, &Side, true);
    EXPECT_EQ(Out.Position(), 0);
    TCustomChart Back;
    Back.LoadFromBytes(Out.Bytes());
    EXPECT_TRUE(Back == Stored);
    TMemoryStream Damaged;
    // Thirty bytes of a valid chart: the start is right and the rest is cut off, so loading fails
    // part way. The chart shown must not be touched before the whole stream has been read.
    Damaged.WriteBytes(Out.Bytes().left(30));
    EXPECT_THROW(Viewer->LoadFromStreams(&Damaged, nullptr), EChartError);
    EXPECT_TRUE(Wrapper->Form->chtPreview->Chart() == Stored);

    EXPECT_FALSE(Viewer->Print(true));
    EXPECT_FALSE(Viewer->Fax());
    EXPECT_FALSE(Viewer->IsModified());
    // The range goes past both ends, so negative and larger numbers are shown to be refused and 0
    // alone accepted.
    for (int Func = -1; Func <= 5; ++Func)
        EXPECT_EQ(Viewer->FuncSupported(Func), Func == 0) << Func;
}

} // namespace

KV_PLUGIN_ENTRY(ProgramPlugIn)
