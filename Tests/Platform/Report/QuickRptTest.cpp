/*
 * Runs small reports through layout, painting, printing and preview and checks what comes out.
 * Most layouts sit in a table whose entries pair a function that builds bands into a fresh report
 * with one that checks the pages after Prepare. The helpers place bands and labels in inches, and
 * the expected positions are sums of band heights from the page margin, so changing a helper's
 * height shifts many of them. The printer and the preview hook are installed through free
 * functions, not on a report, so the tests that set one take it out again while their local
 * objects still live.
 */
#include "ReportTestSupport.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include "DB/MemDataSet.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

// Returns the base type, which is also what QRText takes, so plain, group and child bands can all
// be filled the same way. The height is in inches.
TQRCustomBand *QRBand(TQuickRep &rep, TQRBandType type, double height) {
    auto *band = new TQRBand(&rep);
    band->BandType = type;
    band->Height = height;
    return band;
}

// The position counts from the band's corner, in inches. With the default half inch margin, a
// label at left 3 is expected at 3.5 on the page.
template <class L = TQRLabel>
L *QRText(TQRCustomBand *band, const QString &text, double left = 0, double top = 0) {
    auto *label = new L(band);
    // The branch not taken is dropped at compile time, so a label class needs only the member it
    // really uses: DataField for a field's text, Caption for a fixed one.
    if constexpr (std::is_same_v<L, TQRDBText>)
        label->DataField = text;
    else
        label->Caption = text;
    label->Left = left;
    label->Top = top;
    // The box may be taller than its band. The child bands of 0.1 in below carry such a label and
    // still take up only 0.1 in.
    label->Width = 2;
    label->Height = 0.2;
    return label;
}

// A group on Key with the key in its header and "end" in its footer.
TQRGroup *QRKeyGroup(TQuickRep &rep) {
    auto *group = new TQRGroup(&rep);
    group->Height = 0.3;
    group->Expression = QStringLiteral("Key");
    QRText<TQRDBText>(group, QStringLiteral("Key"));
    // The footer is a band of its own, tied to the group by this pointer. It prints when Key
    // changes and again after the last row, so the keys A, A, B give two footers.
    group->FooterBand = QRBand(rep, TQRBandType::rbGroupFooter, 0.2);
    QRText(group->FooterBand, QStringLiteral("end"));
    return group;
}

// One line per row. Its 0.25 in is the step from row to row in the expected positions.
TQRCustomBand *QRNameDetail(TQuickRep &rep) {
    TQRCustomBand *detail = QRBand(rep, TQRBandType::rbDetail, 0.25);
    QRText<TQRDBText>(detail, QStringLiteral("Name"));
    return detail;
}

// Rounds up to a whole layout unit before converting to inches. The caller multiplies the result
// by a line number, so a fraction left in here would add up over a hundred lines.
double QRLineHeight() {
    return std::ceil(TRptTextMeasure::LineHeight(TRptFont())) / RptPerInch;
}

// One entry of the table. The pairs in Rows become the fields Key and Name. Build gets a report
// whose data set is already attached, and Check sees the finished pages.
struct TLayoutCase {
    const char *Name;
    QList<QPair<QString, QString>> Rows; // empty: no data set
    std::function<void(TQuickRep &)> Build;
    std::function<void(const TRptDocument &)> Check;
};

// Has to be defined before the table, which copies it during static initialisation. Objects of one
// source file are initialised in the order they are written.
const QList<QPair<QString, QString>> QRThreeRows = {{"A", "a1"}, {"A", "a2"}, {"B", "b1"}};

const TLayoutCase QRLayoutCases[] = {
    {"groups break on a key", QRThreeRows,
     [](TQuickRep &rep) {
         QRKeyGroup(rep);
         QRNameDetail(rep);
     },
     [](const TRptDocument &doc) {
         EXPECT_EQ(doc.Pages.size(), 1);
         EXPECT_EQ(ReportTexts(doc), QStringList({"A", "a1", "a2", "end", "B", "b1", "end"}));
         EXPECT_AT(ReportFindText(doc, "A"), 0, 0.5, 0.5);
         // The header takes 0.5 to 0.8, a1 runs to 1.05 and a2 to 1.30, where the footer of 0.2
         // follows. B then starts at 1.50, b1 at 1.80, and the second footer at 2.05.
         EXPECT_AT(ReportFindText(doc, "a2"), 0, 0.5, 1.05);
         EXPECT_AT(ReportFindText(doc, "end"), 0, 0.5, 1.30);
         EXPECT_AT(ReportFindText(doc, "B"), 0, 0.5, 1.50);
         // The last argument picks the occurrence, counted from zero, so 1 is the second "end".
         EXPECT_AT(ReportFindText(doc, "end", 1), 0, 0.5, 2.05);
     }},
    {"a detail band grows across a page end",
     {},
     [](TQuickRep &rep) {
         QRText(QRBand(rep, TQRBandType::rbTitle, 1.0), QStringLiteral("Title"));
         // With no data set and no OnNeedData the detail band prints once, which is why the check
         // expects 101 texts: the title and a hundred lines.
         TQRCustomBand *detail = QRBand(rep, TQRBandType::rbDetail, 0.4);
         detail->Stretch = true;
         // The memo sits 0.1 in below the band's top. That gap counts on the first page only; the
         // lines carried over start right at the top margin.
         auto *memo = QRText<TQRMemo>(detail, QString(), 0, 0.1);
         QStringList lines;
         for (int i = 1; i <= 100; ++i)
             lines.append(QStringLiteral("Line %1").arg(i));
         memo->Caption = lines.join('\n');
         memo->AutoStretch = true;
         memo->WordWrap = true;
     },
     [](const TRptDocument &doc) {
         // Taking a line height of 0.16 in as an example, 8.9 / 0.16 is 55.6, so 55 lines stay on
         // the first page. The other 45 need 7.2 in, which is one more page. The small 1e-9 keeps
         // an exact fit from being rounded down to one line less.
         const double lh = QRLineHeight();
         // The band starts under the 1 in title; 9 in are left on the first page.
         const int first = int(std::floor((9.0 - 0.1) / lh + 1e-9));
         EXPECT_EQ(doc.Pages.size(), 1 + int(std::ceil((100 - first) * lh / 10.0)));
         EXPECT_AT(ReportFindText(doc, "Line 1"), 0, 0.5, 1.6);
         EXPECT_AT(ReportFindText(doc, QStringLiteral("Line %1").arg(first)), 0, 0.5,
                   1.6 + (first - 1) * lh);
         // The first line that no longer fits opens the second page at its top margin, with
         // neither the title nor the memo's gap above it.
         EXPECT_AT(ReportFindText(doc, QStringLiteral("Line %1").arg(first + 1)), 1, 0.5, 0.5);
         EXPECT_EQ(ReportTexts(doc).size(), 101);
         // No piece may reach into the bottom margin. Items are in thousandths of an inch, so
         // 10500 is the 11 in page less half an inch.
         for (const TRptPage &page : doc.Pages)
             for (const TRptItem &item : page.Items)
                 EXPECT_LE(item.Top + item.Height, 10500);
     }},
    {"a group starts a new column", QRThreeRows,
     [](TQuickRep &rep) {
         // The 7.5 in between the margins, less the 0.5 gap, gives two columns of 3.5 in. The
         // second starts at 0.5 + 3.5 + 0.5 = 4.5.
         rep.Page()->Columns = 2;
         rep.Page()->ColumnSpace = 0.5;
         QRKeyGroup(rep)->ForceNewColumn = true;
         QRNameDetail(rep);
     },
     [](const TRptDocument &doc) {
         EXPECT_EQ(doc.Pages.size(), 1);
         EXPECT_AT(ReportFindText(doc, "A"), 0, 0.5, 0.5);
         // The footer of the first group stays in the first column; the break comes only before
         // the header of the next group.
         EXPECT_AT(ReportFindText(doc, "end"), 0, 0.5, 1.30);
         EXPECT_AT(ReportFindText(doc, "B"), 0, 4.5, 0.5);
         EXPECT_AT(ReportFindText(doc, "b1"), 0, 4.5, 0.8);
     }},
    {"a group starts a new page", QRThreeRows,
     [](TQuickRep &rep) {
         // The break applies between groups and not before the first one, so two keys give two
         // pages and no blank page in front.
         QRKeyGroup(rep)->ForceNewPage = true;
         QRNameDetail(rep);
     },
     [](const TRptDocument &doc) {
         EXPECT_EQ(doc.Pages.size(), 2);
         EXPECT_AT(ReportFindText(doc, "A"), 0, 0.5, 0.5);
         EXPECT_AT(ReportFindText(doc, "end"), 0, 0.5, 1.30);
         EXPECT_AT(ReportFindText(doc, "B"), 1, 0.5, 0.5);
     }},
    {"a band linked to its child goes to the next page with it",
     {},
     [](TQuickRep &rep) {
         // The title ends at 10.0 and the printable area at 10.5. The record alone needs 0.25, but
         // record and child together need 0.75.
         QRText(QRBand(rep, TQRBandType::rbTitle, 9.5), QStringLiteral("Title"));
         TQRCustomBand *record = QRBand(rep, TQRBandType::rbDetail, 0.25);
         QRText(record, QStringLiteral("Record"));
         auto *child = new TQRChildBand(&rep);
         child->ParentBand = record;
         child->Height = 0.5;
         QRText(child, QStringLiteral("Its details"));
         // ParentBand makes the child print after the record; LinkBand is what keeps the two on
         // one page.
         record->LinkBand = child;
     },
     [](const TRptDocument &doc) {
         // 0.5 in are left under the title: the record fits, the two do not.
         ASSERT_EQ(doc.Pages.size(), 2);
         EXPECT_AT(ReportFindText(doc, "Record"), 1, 0.5, 0.5);
         EXPECT_AT(ReportFindText(doc, "Its details"), 1, 0.5, 0.75);
     }},
    {"three label columns fill top to bottom",
     {},
     [](TQuickRep &rep) {
         TQRPage &page = *rep.Page();
         // The columns are (8.5 - 2 * 0.19 - 2 * 0.13) / 3 = 2.62 in wide, so they start at 0.19,
         // 2.94 and 5.69. Ten labels of 1 in fill the 10 in of height, which makes thirty to a
         // page.
         page.TopMargin = page.BottomMargin = 0.5;
         page.LeftMargin = page.RightMargin = 0.19;
         page.ColumnSpace = 0.13;
         page.Columns = 3;
         // Shared ownership, because both hooks use the counter after Build has returned and its
         // locals are gone.
         auto count = std::make_shared<int>(0);
         // Asked before each label, so the counter already holds the number of the label about to
         // print. The 36th call answers false and ends the report after L35.
         rep.OnNeedData = [count](TObject *, bool &more) { more = ++*count <= 35; };
         TQRCustomBand *label = QRBand(rep, TQRBandType::rbDetail, 1.0);
         QRText(label, QString())->OnPrint = [count](TQRCustomLabel *, QString &value) {
             value = QStringLiteral("L%1").arg(*count);
         };
     },
     [](const TRptDocument &doc) {
         EXPECT_EQ(doc.Pages.size(), 2);
         EXPECT_AT(ReportFindText(doc, "L1"), 0, 0.19, 0.5);
         EXPECT_AT(ReportFindText(doc, "L10"), 0, 0.19, 9.5);
         EXPECT_AT(ReportFindText(doc, "L11"), 0, 2.94, 0.5);
         EXPECT_AT(ReportFindText(doc, "L21"), 0, 5.69, 0.5);
         EXPECT_AT(ReportFindText(doc, "L30"), 0, 5.69, 9.5);
         EXPECT_AT(ReportFindText(doc, "L31"), 1, 0.19, 0.5);
         // L31 to L35 are all that is left for the second page.
         EXPECT_EQ(ReportTexts(doc, 1).size(), 5);
     }},
    {"page header, footer on the last page, page count", QRThreeRows,
     [](TQuickRep &rep) {
         QRKeyGroup(rep)->ForceNewPage = true;
         QRNameDetail(rep);
         QRText(QRBand(rep, TQRBandType::rbPageHeader, 0.3), QStringLiteral("Header"));
         TQRCustomBand *footer = QRBand(rep, TQRBandType::rbPageFooter, 0.3);
         // Text is put in front of the value. Data stays at its default here, which prints the
         // page number; the second object asks for the page count instead.
         QRText<TQRSysData>(footer, QString())->Text = QStringLiteral("Page ");
         auto *count = QRText<TQRSysData>(footer, QString(), 3);
         count->Data = TQRSysDataType::qrsPageCount;
         count->Text = QStringLiteral("of ");
     },
     [](const TRptDocument &doc) {
         ASSERT_EQ(doc.Pages.size(), 2);
         // The first "Header" found is on the second page, so by default the first page goes
         // without one. That is also why B stands at 0.8, below the 0.3 in header.
         EXPECT_EQ(ReportFindText(doc, "Header").Page, 1);
         EXPECT_AT(ReportFindText(doc, "B"), 1, 0.5, 0.8);
         // The footer is held at the bottom of the printable area, 10.5 - 0.3 = 10.2, however
         // little the page contains.
         EXPECT_AT(ReportFindText(doc, "Page 1"), 0, 0.5, 10.2);
         EXPECT_AT(ReportFindText(doc, "Page 2"), 1, 0.5, 10.2);
         EXPECT_AT(ReportFindText(doc, "of 2", 1), 1, 3.5, 10.2);
     }},
    {"no footer on the last page without the option", QRThreeRows,
     [](TQuickRep &rep) {
         // The assignment replaces the whole default set, so asking for the first page's header
         // also switches off the footer on the last page.
         rep.Options = FirstPageHeader;
         QRKeyGroup(rep)->ForceNewPage = true;
         QRNameDetail(rep);
         QRText(QRBand(rep, TQRBandType::rbPageHeader, 0.3), QStringLiteral("Header"));
         QRText(QRBand(rep, TQRBandType::rbPageFooter, 0.3), QStringLiteral("Footer"));
     },
     [](const TRptDocument &doc) {
         ASSERT_EQ(doc.Pages.size(), 2);
         EXPECT_AT(ReportFindText(doc, "Header"), 0, 0.5, 0.5);
         EXPECT_AT(ReportFindText(doc, "A"), 0, 0.5, 0.8);
         EXPECT_AT(ReportFindText(doc, "Footer"), 0, 0.5, 10.2);
         // A text that is not found comes back with page -1, so this says there is no second
         // footer.
         EXPECT_EQ(ReportFindText(doc, "Footer", 1).Page, -1);
     }},
    {"a summary after the last row, a child after its parent", QRThreeRows,
     [](TQuickRep &rep) {
         TQRCustomBand *detail = QRNameDetail(rep);
         auto *child = new TQRChildBand(&rep);
         child->ParentBand = detail;
         child->Height = 0.1;
         QRText(child, QStringLiteral("child"));
         QRText(QRBand(rep, TQRBandType::rbSummary, 0.4), QStringLiteral("Total"), 1);
     },
     [](const TRptDocument &doc) {
         EXPECT_EQ(ReportTexts(doc),
                   QStringList({"a1", "child", "a2", "child", "b1", "child", "Total"}));
         // Row and child together take 0.35 in. The third child is at 0.5 + 2 * 0.35 + 0.25 =
         // 1.45, and the summary follows directly at 1.55.
         EXPECT_AT(ReportFindText(doc, "child", 2), 0, 0.5, 1.45);
         EXPECT_AT(ReportFindText(doc, "Total"), 0, 1.5, 1.55);
     }},
    {"the parent's hook switches a child on and hangs another under it", QRThreeRows,
     [](TQuickRep &rep) {
         TQRCustomBand *detail = QRNameDetail(rep);
         auto *first = new TQRChildBand(&rep);
         // Starts disabled and without a parent; the hook of the detail band sets both for each
         // row.
         first->Enabled = false;
         first->Height = 0.1;
         QRText(first, QStringLiteral("first"));
         auto *second = new TQRChildBand(&rep);
         second->ParentBand = detail;
         second->Height = 0.1;
         QRText(second, QStringLiteral("second"));
         // The report is captured by reference, which holds because the hook runs inside Prepare,
         // while the test still owns the report.
         detail->BeforePrint = [&rep, detail, first, second](TQRCustomBand *, bool &) {
             // On the second row the first child prints and the second hangs under it.
             const bool On =
                 rep.DataSet->FieldByName("Key")->AsString() == "A" && rep.RecordNumber() == 2;
             // All three settings are written on every row, not just on the second, because they
             // stay in force. Otherwise the third row would keep the second row's chain.
             first->Enabled = On;
             first->ParentBand = detail;
             second->ParentBand = On ? static_cast<TQRCustomBand *>(first) : detail;
         };
     },
     [](const TRptDocument &doc) {
         EXPECT_EQ(ReportTexts(doc),
                   QStringList({"a1", "second", "a2", "first", "second", "b1", "second"}));
     }},
    {"hooks of bands and objects", QRThreeRows,
     [](TQuickRep &rep) {
         TQRCustomBand *detail = QRNameDetail(rep);
         // A band refused by its hook takes no space and prints none of its labels, so the row
         // with key B leaves no trace.
         detail->BeforePrint = [&rep](TQRCustomBand *, bool &print) {
             print = rep.DataSet->FieldByName("Key")->AsString() == "A";
         };
         auto *mark = QRText(detail, QStringLiteral("*"), 3);
         // Record numbers count from 1, so the mark appears on the row of a2 only.
         mark->BeforePrint = [](TQRPrintable *sender, bool &print) {
             print = static_cast<TQRLabel *>(sender)->Band()->ParentReport()->RecordNumber() == 2;
         };
         // OnPrint changes the text on its way to the page, turning "*" into "*2".
         mark->OnPrint = [](TQRCustomLabel *, QString &value) { value += "2"; };
     },
     [](const TRptDocument &doc) {
         EXPECT_EQ(ReportTexts(doc), QStringList({"a1", "a2", "*2"}));
         EXPECT_AT(ReportFindText(doc, "a2"), 0, 0.5, 0.75);
         EXPECT_AT(ReportFindText(doc, "*2"), 0, 3.5, 0.75);
     }},
};

} // namespace

// Every layout gets a new report, so no band or option carries over to the next. The trace names
// the layout in a failure message.
TEST(QuickRepLayouts, FinishedPagesOfEachLayout) {
    for (const TLayoutCase &c : QRLayoutCases) {
        SCOPED_TRACE(c.Name);
        TQuickRep rep;
        std::unique_ptr<TMemDataSet> rows;
        // An entry without rows leaves DataSet unset, which is not the same as an empty data set:
        // the detail band then still prints.
        if (!c.Rows.isEmpty()) {
            rows = ReportRows(c.Rows);
            rep.DataSet = rows.get();
        }
        c.Build(rep);
        rep.Prepare();
        c.Check(rep.QRPrinter());
    }
}

TEST(QuickRepLayouts, AnEmptyDataSetPrintsNothingWhenAsked) {
    TQuickRep rep;
    auto rows = ReportRows({});
    rep.DataSet = rows.get();
    QRNameDetail(rep);
    QRText(QRBand(rep, TQRBandType::rbTitle, 0.5), QStringLiteral("Title"));
    rep.Prepare();
    // By default an empty data set still gives a page with the title, but no detail row.
    EXPECT_EQ(ReportTexts(rep.QRPrinter()), QStringList({"Title"}));
    rep.PrintIfEmpty = false;
    rep.Prepare();
    // The second Prepare replaces the pages of the first, so the count drops to zero instead of
    // staying at one.
    EXPECT_EQ(rep.PageCount(), 0);
}

TEST(QuickRepLayouts, WrapsRotatesAndAlignsText) {
    TQuickRep rep;
    TQRCustomBand *detail = QRBand(rep, TQRBandType::rbDetail, 2);
    auto *wrapped = QRText(detail, QStringLiteral("one two three four five six seven"));
    wrapped->Width = 1.0;
    wrapped->Height = 1.5;
    wrapped->WordWrap = true;
    auto *turned = QRText(detail, QStringLiteral("Turned"), 3);
    turned->Rotation = 90;
    auto *right = QRText(detail, QStringLiteral("R"), 5);
    right->Alignment = TAlignment::taRightJustify;
    rep.Prepare();
    const TRptDocument &doc = rep.QRPrinter();
    const QStringList texts = ReportTexts(doc);
    // "Turned" and "R" are one text each, so more than four texts means the sentence was broken
    // into at least three lines.
    EXPECT_GT(texts.size(), 4);
    EXPECT_EQ(texts.first(), "one two three");
    for (const TRptItem &item : doc.Pages[0].Items) {
        if (item.Text == "Turned") {
            EXPECT_EQ(item.Rotation, 90);
        } else if (item.Text == "R") {
            EXPECT_EQ(item.HAlign, TRptHAlign::Right);
        } else {
            // What remains are the wrapped lines, each of which has to fit the label's 1.0 in, or
            // 1000 units.
            EXPECT_LE(TRptTextMeasure::TextWidth(item.Font, item.Text), 1000);
        }
    }
}

// Coloured and framed bands as the page shows them: colour under the texts over the band's
// whole width, frame lines on the sides asked for, and bare bands left as they were.
TEST(QuickRepLayouts, BandsPaintTheirColourAndFrameRoundThemselves) {
    TQuickRep rep;
    auto rows = ReportRows({{"A", "a1"}, {"B", "b1"}});
    rep.DataSet = rows.get();
    TQRCustomBand *header = QRBand(rep, TQRBandType::rbColumnHeader, 0.3);
    header->Width = 4;
    // The result is 0x00D2D2FF: red 0xFF, green 0xD2, blue 0xD2. It matches headerColour below,
    // where red is written first.
    header->Color = 0x00D2D2D2 | 0x0000FF; // a TColor: red in the low byte
    QRText(header, QStringLiteral("Name"), 0.1);
    TQRCustomBand *detail = QRNameDetail(rep);
    detail->Width = 4;
    detail->Frame()->SetAll(true);
    detail->Frame()->Width = 20;
    TQRCustomBand *summary = QRBand(rep, TQRBandType::rbSummary, 0.3);
    QRText(summary, QStringLiteral("Total"));
    rep.Prepare();
    const TRptPage &page = rep.QRPrinter().Pages[0];
    // The bare summary band adds its text and nothing else.
    int Shapes = 0, Lines = 0;
    for (const TRptItem &item : page.Items) {
        Shapes += item.Kind == TRptItemKind::Shape;
        Lines += item.Kind == TRptItemKind::Line;
    }
    // The one shape is the header's fill. The lines are four sides for each of the two detail
    // rows.
    EXPECT_EQ(Shapes, 1);
    EXPECT_EQ(Lines, 2 * 4);

    // At 100 dpi a hundredth of an inch is a pixel; the page's margins are half an inch.
    const QImage image = RenderReportPageToImage(page, 100).convertToFormat(QImage::Format_RGB32);
    // Takes inches from the margin corner, so at(2, 0.3) reads the pixel (250, 80).
    const auto at = [&](double x, double y) {
        return QColor(image.pixel(int(std::lround(50 + x * 100)), int(std::lround(50 + y * 100))));
    };
    const QColor headerColour(0xFF, 0xD2, 0xD2);
    // The header: its colour across its width, under and beside its text, white past it.
    EXPECT_EQ(at(0.05, 0.15), headerColour);
    EXPECT_EQ(at(3.9, 0.02), headerColour);
    EXPECT_EQ(at(3.9, 0.28), headerColour);
    EXPECT_EQ(at(4.1, 0.15), QColor(Qt::white));
    EXPECT_EQ(at(2, 0.35), QColor(Qt::white));
    // Each detail row is boxed: its edges black, its inside white.
    for (double top : {0.3, 0.55}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(at(2, top), QColor(Qt::black));
        EXPECT_EQ(at(2, top + 0.25), QColor(Qt::black));
        EXPECT_EQ(at(0, top + 0.12), QColor(Qt::black));
        EXPECT_EQ(at(4, top + 0.12), QColor(Qt::black));
        EXPECT_EQ(at(3, top + 0.12), QColor(Qt::white));
    }
    // Under the summary band nothing but its text.
    for (double x = 0.6; x < 7.5; x += 0.1)
        ASSERT_EQ(at(x, 0.95), QColor(Qt::white)) << x;

    // Frames on some sides only: top and bottom rules, no sides.
    detail->Frame()->SetAll(false);
    // Set after SetAll(false), which would otherwise clear them again.
    detail->Frame()->DrawTop = detail->Frame()->DrawBottom = true;
    rep.Prepare();
    const QImage rules = RenderReportPageToImage(rep.QRPrinter().Pages[0], 100)
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(rules.pixel(250, 80)), QColor(Qt::black));
    // On the line where the right side of the first row was black before, at 4 in from the margin.
    EXPECT_EQ(QColor(rules.pixel(450, 92)), QColor(Qt::white));
}

// Two groups on a page each give two pages, of which only the second is printed, twice, on the
// second of the two printers.
TEST(QuickRepPrinting, PrintsThePageRangeAndCopiesToTheChosenPrinter) {
    QTemporaryDir dir;
    TRptFilePrinter printer(dir.path(), {"First", "Second"});
    SetReportPrinter(&printer);
    TQuickRep rep;
    rep.ReportTitle = "Range";
    auto rows = ReportRows(QRThreeRows);
    rep.DataSet = rows.get();
    QRKeyGroup(rep)->ForceNewPage = true;
    QRNameDetail(rep);
    rep.PrinterSettings()->PrinterIndex = 1;
    rep.PrinterSettings()->FirstPage = 2;
    rep.PrinterSettings()->LastPage = 2;
    rep.PrinterSettings()->Copies = 2;
    rep.Print();
    // Taken out before the assertions, since a failing ASSERT leaves the function at once and the
    // printer is a local object.
    SetReportPrinter(nullptr);
    ASSERT_EQ(printer.Jobs().size(), 1);
    EXPECT_EQ(printer.Jobs()[0].Title, "Range");
    EXPECT_TRUE(printer.Files()[0].endsWith("2-1.pdf"));
    QFile pdf(printer.Files()[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(pdf.readAll());
    // Counts the page objects in the PDF: one page times two copies. The [^s] keeps the page
    // tree's /Pages entry out of the count. Latin-1 turns every byte into one character, so binary
    // content does no harm to the search.
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page[^s]")), 2);
    // With no printer set, Print has to throw.
    EXPECT_THROW(rep.Print(), EReportPagesError);
}

TEST(QuickRepPrinting, PreviewHandsThePagesToTheHook) {
    // Starts at a value no document can give, so a hook that is never called fails the test.
    int pages = -1;
    SetReportPreviewHook([&pages](const TRptDocument &doc) { pages = int(doc.Pages.size()); });
    TQuickRep rep;
    QRText(QRBand(rep, TQRBandType::rbTitle, 0.5), QStringLiteral("Title"));
    rep.Preview();
    SetReportPreviewHook(nullptr);
    EXPECT_EQ(pages, 1);
}

// A text measures as tall as the lines the engine prints of it: a box exactly that tall prints
// every line, one line less drops the last.
TEST(QuickRepLayouts, ATextMeasuresAsTallAsTheLinesItPrints) {
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota");
    TRptFont font;
    const TRptUnit width = 1000;
    const QStringList lines = TRptTextMeasure::WrapLines(font, text, width);
    ASSERT_GT(lines.size(), 2);
    const TRptUnit needed = TRptTextMeasure::TextHeight(font, text, width);
    EXPECT_EQ(needed, lines.size() * TRptTextMeasure::LineStep(font));
    EXPECT_EQ(TRptTextMeasure::TextHeight(font, QString(), width), 0);
    // A carriage return with line feed counts as one break, not two.
    EXPECT_EQ(TRptTextMeasure::TextHeight(font, QStringLiteral("a\r\nb"), width),
              2 * TRptTextMeasure::LineStep(font));

    // One unit is a thousandth of an inch, the smallest amount by which the box can fall short.
    // The 2 in band leaves the label's own height as the limit.
    for (const TRptUnit height : {needed, needed - 1}) {
        SCOPED_TRACE(height);
        TQuickRep rep;
        auto *label = QRText(QRBand(rep, TQRBandType::rbTitle, 2), text);
        label->WordWrap = true;
        label->Width = RptToInches(width);
        label->Height = RptToInches(height);
        rep.Prepare();
        const QStringList printed = ReportTexts(rep.QRPrinter());
        EXPECT_EQ(printed, height == needed ? lines : lines.mid(0, lines.size() - 1));
    }
}

// A framed label draws its four sides round its box; an unframed one only its text.
TEST(QuickRepLayouts, LabelsDrawTheirFrameRoundTheirBox) {
    TQuickRep rep;
    TQRCustomBand *title = QRBand(rep, TQRBandType::rbTitle, 1);
    auto *framed = QRText(title, QStringLiteral("SEP"), 1, 0.25);
    framed->Width = 0.4;
    framed->Height = 0.2;
    framed->Frame()->SetAll(true);
    QRText(title, QStringLiteral("S"), 2, 0.25);
    rep.Prepare();
    using TBox = std::tuple<TRptUnit, TRptUnit, TRptUnit, TRptUnit>;
    QList<TBox> lines;
    for (const TRptItem &item : rep.QRPrinter().Pages[0].Items)
        if (item.Kind == TRptItemKind::Line)
            lines << TBox(item.Left, item.Top, item.Width, item.Height);
    // The page's margins are half an inch: top, bottom, left and right side.
    EXPECT_EQ(
        lines,
        (QList<TBox>{
            {1500, 750, 400, 0}, {1500, 950, 400, 0}, {1500, 750, 0, 200}, {1900, 750, 0, 200}}));
}

// The composite prints its reports' pages in the order it was given them, as one job under its
// own title and settings, each time anew, and says when it may go: after a print and after a
// preview.
TEST(QuickRepPrinting, ACompositePrintsItsReportsAsOneDocument) {
    TQuickRep first;
    auto rows = ReportRows(QRThreeRows);
    first.DataSet = rows.get();
    QRKeyGroup(first)->ForceNewPage = true;
    QRNameDetail(first);
    TQuickRep second;
    QRText(QRBand(second, TQRBandType::rbTitle, 0.5), QStringLiteral("Second"));
    second.Page()->SetOrientation(TPrinterOrientation::poLandscape);

    TQRCompositeReport composite;
    composite.ReportTitle = QStringLiteral("Both");
    composite.PrinterSettings()->Copies = 2;
    // Called on each Prepare. The list has to start empty each time, or the second call would
    // double the pages.
    composite.OnAddReports = [&](TQRCompositeReport *sender) {
        sender->Reports() << &second << &first;
    };
    int freed = 0;
    composite.OnCanFree = [&](TQRCompositeReport *) { ++freed; };

    composite.Prepare();
    composite.Prepare();
    const TRptDocument &doc = composite.QRPrinter();
    // Prepared on its own only now, to have pages to compare with. The composite's document keeps
    // its pages regardless.
    first.Prepare();
    const int firstPages = first.PageCount();
    ASSERT_GE(firstPages, 2);
    // One page of the second report, which was added first, and then those of the first.
    ASSERT_EQ(doc.Pages.size(), 1 + firstPages) << "prepared twice, no page twice";
    EXPECT_EQ(doc.Title, "Both");
    EXPECT_EQ(ReportTexts(doc, 0), QStringList{"Second"});
    EXPECT_EQ(doc.Pages[0].Width, 11000) << "each page keeps its own paper";
    for (int page = 1; page <= firstPages; ++page)
        EXPECT_EQ(doc.Pages[page], first.QRPrinter().Pages[page - 1]);
    // Preparing alone does not release the reports, since they are still needed to print or
    // preview.
    EXPECT_EQ(freed, 0);

    QTemporaryDir dir;
    TRptFilePrinter printer(dir.path());
    SetReportPrinter(&printer);
    composite.Print();
    SetReportPrinter(nullptr);
    ASSERT_EQ(printer.Jobs().size(), 1);
    EXPECT_EQ(printer.Jobs()[0].Title, "Both");
    EXPECT_EQ(printer.Jobs()[0].Copies, 2);
    EXPECT_EQ(freed, 1);

    int previewed = -1;
    SetReportPreviewHook([&](const TRptDocument &pages) {
        previewed = int(pages.Pages.size());
        EXPECT_EQ(PreviewingReport(), &composite);
        // The hook runs before OnCanFree, so the count is still the one left by Print and reaches
        // 2 only after Preview.
        EXPECT_EQ(freed, 1) << "not before the preview holds the pages";
    });
    composite.Preview();
    SetReportPreviewHook(nullptr);
    EXPECT_EQ(previewed, 1 + firstPages);
    EXPECT_EQ(freed, 2);
}
