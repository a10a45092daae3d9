/*
 * Lays out a small grouped report in code and checks what becomes of it: the texts and places on
 * prepared pages, the saved and exported pages, and the layout file. FrxBuild gives the first
 * three tests the same layout, so their expected texts follow from it and from the rows passed in.
 * The last two tests stand apart, one repeating a band by count and one feeding hand-made pages
 * straight to the text export.
 */
#include "ReportTestSupport.h"

#include "Report/frxClass.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace {

template <class B> B *FrxBand(TComponent *page, const char *name, double top, double height) {
    auto *band = new B(page);
    band->SetName(name);
    band->Top = top;
    band->Height = height;
    return band;
}

TfrxMemoView *FrxMemo(TComponent *band, const char *name, const QString &text, double left = 0) {
    auto *memo = new TfrxMemoView(band);
    memo->SetName(name);
    memo->SetText(text);
    memo->Left = left;
    memo->Width = 200;
    memo->Height = 20;
    // Without gaps a text starts at its memo's corner, so the expected places follow from bands
    // and memos alone.
    memo->GapX = 0;
    memo->GapY = 0;
    return memo;
}

// Letter, 0.5 in margins; a title, a group on Key, the rows' names, a page footer.
void FrxBuild(TfrxReport &report, TDataSet *rows) {
    // A null rows is enough for a test that saves the layout without preparing it.
    report.Title = "Patients";
    auto *page = new TfrxReportPage(&report);
    page->SetName("Page1");
    page->SetDefaults();
    FrxMemo(FrxBand<TfrxReportTitle>(page, "ReportTitle1", 0, 48), "mmoTitle", "[Report.Title]");
    auto *group = FrxBand<TfrxGroupHeader>(page, "GroupHeader1", 60, 24);
    group->Condition = "frxDBDataset1.\"Key\"";
    // The first group still shares its page with the title; a page break comes only before the
    // later ones.
    group->StartNewPage = true;
    // Key is also found by its bare name, without the data set in front.
    FrxMemo(group, "mmoKey", "Key [Key]");
    auto *data = FrxBand<TfrxMasterData>(page, "MasterData1", 100, 24);
    data->DataSet = rows;
    FrxMemo(data, "mmoName", "[frxDBDataset1.\"Name\"]", 96);
    group->Footer = FrxBand<TfrxGroupFooter>(page, "GroupFooter1", 140, 24);
    auto *footer = FrxBand<TfrxPageFooter>(page, "PageFooter1", 200, 24);
    // The total is known only once the last page is laid out, yet page 1 must already show it.
    FrxMemo(footer, "mmoPage", "Page [Page#] of [TotalPages#]");
    auto *line = new TfrxLineView(footer);
    line->SetName("Line1");
    line->Width = 720;
}

} // namespace

TEST(FrxReport, PreparesPagesFromBandsAndViews) {
    TfrxReport report;
    auto rows = ReportRows({{"A", "Ann"}, {"A", "Abe"}, {"B", "Bea"}});
    FrxBuild(report, rows.get());
    EXPECT_NE(report.FindObject("mmoName"), nullptr);
    EXPECT_EQ(report.FindObject("mmoname")->Name(), "mmoName");
    EXPECT_EQ(report.FindObject("none"), nullptr);
    ASSERT_TRUE(report.PrepareReport());
    const TRptDocument &doc = report.PreparedPages().Document();
    ASSERT_EQ(report.PreparedPages().Count(), 2);
    EXPECT_EQ(ReportTexts(doc, 0), QStringList({"Patients", "Key A", "Ann", "Abe", "Page 1 of 2"}));
    EXPECT_EQ(ReportTexts(doc, 1), QStringList({"Key B", "Bea", "Page 2 of 2"}));
    // Bands are stacked by height at 96 units to the inch, whatever gaps their Top values leave.
    // The margin of 0.5 and the title's 48 units put Key A at 1.0; its own 24 units put Ann at
    // 1.25, and Left 96 moves that text to 1.5.
    EXPECT_AT(ReportFindText(doc, "Key A"), 0, 0.5, 1.0);
    EXPECT_AT(ReportFindText(doc, "Ann"), 0, 1.5, 1.25);
    EXPECT_AT(ReportFindText(doc, "Key B"), 1, 0.5, 0.5);
    // The page footer sits at the bottom: 11 less the 0.5 margin less 24 / 96 gives 10.25.
    EXPECT_AT(ReportFindText(doc, "Page 2 of 2"), 1, 0.5, 10.25);
}

TEST(FrxReport, PreparedPagesSaveLoadAndExport) {
    TfrxReport report;
    auto rows = ReportRows({{"A", "Ann"}, {"B", "Bea"}});
    FrxBuild(report, rows.get());
    report.PrepareReport();
    QTemporaryDir dir;
    const QString path = dir.filePath("pages.rpt");
    report.PreparedPages().SaveToFile(path);
    TfrxPreviewPages loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Document(), report.PreparedPages().Document());

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    TfrxPDFExport pdfExport;
    pdfExport.Stream = &buffer;
    EXPECT_TRUE(report.Export(&pdfExport));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));

    TfrxSimpleTextExport textExport;
    textExport.FileName = dir.filePath("pages.txt");
    EXPECT_TRUE(report.Export(&textExport));
    QFile text(textExport.FileName);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), "Patients\nKey A\nAnn\nPage 1 of 2\n\fKey B\nBea\nPage 2 of 2\n");

    TfrxPreviewPages damaged;
    QBuffer bad;
    bad.setData("KVRP not really");
    bad.open(QIODevice::ReadOnly);
    EXPECT_THROW(damaged.LoadFromStream(bad), EReportPagesError);
}

TEST(FrxReport, LayoutRoundTripsThroughItsFile) {
    TfrxReport report;
    FrxBuild(report, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath("layout.fr3");
    report.SaveToFile(path);
    TfrxReport loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Title, "Patients");
    auto *group = dynamic_cast<TfrxGroupHeader *>(loaded.FindObject("GroupHeader1"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Condition, "frxDBDataset1.\"Key\"");
    // The footer must be the loaded report's own band, so the link has to be resolved again after
    // reading.
    EXPECT_EQ(group->Footer, loaded.FindObject("GroupFooter1"));
    auto *memo = dynamic_cast<TfrxMemoView *>(loaded.FindObject("mmoPage"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Text(), "Page [Page#] of [TotalPages#]");
    EXPECT_EQ(loaded.Pages().size(), 1);
    // The margin is in millimetres: 0.5 * 25.4 = 12.7.
    EXPECT_NEAR(loaded.Pages()[0]->LeftMargin, 12.7, 1e-9);
}

TEST(FrxReport, RowCountDrivesADataBandWithoutData) {
    TfrxReport report;
    auto *page = new TfrxReportPage(&report);
    page->SetDefaults();
    auto *data = FrxBand<TfrxMasterData>(page, "MasterData1", 0, 24);
    data->RowCount = 3;
    FrxMemo(data, "mmoLine", "Row [Line#]");
    int before = 0;
    data->OnBeforePrint = [&before](TfrxComponent *) { ++before; };
    report.PrepareReport();
    EXPECT_EQ(ReportTexts(report.PreparedPages().Document()),
              QStringList({"Row 1", "Row 2", "Row 3"}));
    // The handler runs once for each repeated row, not once for the band.
    EXPECT_EQ(before, 3);
}

// The character grid: 10 columns and 6 lines to the inch, a text never covering the one before
// it, and the blank lines and columns squeezed out when asked.
TEST(FrxReport, PlainTextOnTheCharacterGrid) {
    const auto text = [](TRptUnit left, TRptUnit top, const QString &value) {
        TRptItem item;
        item.Left = left;
        item.Top = top;
        item.Height = 160;
        item.Text = value;
        return item;
    };
    TRptDocument doc;
    TRptPage page;
    page.Items << text(1000, 0, "Name") << text(2500, 0, "Ort")
               << text(1000, 500, "Ä sehr langer Name") << text(2500, 500, "Köln")
               << text(1000, 1000, "   ");
    // The empty second page shows in the output as a form feed and an empty line.
    doc.Pages << page << TRptPage();
    const auto exported = [&doc](bool emptyLines, bool deleteColumns) {
        TfrxSimpleTextExport filter;
        filter.CharacterGrid = true;
        filter.EmptyLines = emptyLines;
        filter.DeleteEmptyColumns = deleteColumns;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        filter.ExportPages(doc, buffer);
        return QString::fromUtf8(bytes);
    };
    // The long name covers columns 10 to 27, so the text meant for column 25 cannot start there;
    // it moves to 29, after one space. The text of blanks at 1000 leaves no trace.
    EXPECT_EQ(exported(true, false),
              "          Name           Ort\n\n\n          Ä sehr langer Name Köln\n\f\n");
    // Only the columns left of every text go: the long name reaches under "Ort".
    EXPECT_EQ(exported(false, true), "Name           Ort\nÄ sehr langer Name Köln\n\f\n");
}
