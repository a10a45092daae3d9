/*
 * Prints address labels through the real label forms and checks the finished pages item by item.
 * The first fixture fills a sheet form directly, prepares its report and keeps the pages after the
 * form is gone. The second derives from it, drives the options window with mouse and keys and
 * reads the previews that the shared report capture collected. Positions are compared in inches:
 * the page items give thousandths, the sheet description gives margins, gaps and label sizes.
 * Previews arrive some time after the click, so the tests wait for them before they read any page.
 */
#include "ZOLTEditorTestSupport.h"

#include "LabelTemplates.h"
#include "ReportCapture.h"
#include "WaitFor.h"

#include "uAddressLabelOptions.h"
#include "uZOLTAddressLabel.h"
#include "uZOLTAddressLabelOptions.h"
#include "uZOLTAddressLabelOptionsEditor.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDymoAddressLabel.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/frxPreview.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// The rectangle (inches) of the k-th position of a sheet, filled column by column.
QRectF Position(const TAddressLabelSheet &Sheet, int K) {
    // The width is not stored but derived: the 8.5 inches of the page, less both side margins and
    // the gaps between columns, shared equally. Three columns have two gaps, hence Columns - 1.
    const double Width =
        (8.5 - 2 * Sheet.SideMargin - (Sheet.Columns - 1) * Sheet.ColumnGap) / Sheet.Columns;
    // K counts from zero and runs down a column before it moves right. With seven rows, K = 9
    // gives column 1 and row 2, the third label of the second column.
    const int Column = K / Sheet.Rows;
    const int Row = K % Sheet.Rows;
    return {Sheet.SideMargin + Column * (Width + Sheet.ColumnGap),
            Sheet.TopMargin + Row * Sheet.LabelHeight, Width, Sheet.LabelHeight};
}

class AddressLabels : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        Capture = std::make_unique<TReportCapture>();
    }
    void TearDown() override {
        // Released before the base fixture tears down, the reverse of SetUp, so the capture does
        // not outlive what the base prepared.
        Capture.reset();
        ZOLTEditorTest::TearDown();
    }
    // A sheet-label form with the addresses "Name 1".. and its finished pages.
    TRptDocument Sheets(TAddressLabelSize Size, int Addresses, int Copies = 0, int StartRow = 0,
                        int StartCol = 0) {
        auto *Form = TfrmZOLTForm::Create<TfrmZOLTAddressLabel>(&Application());
        Form->Options()->LabelSize = Size;
        // Zero copies still prints each address once, and a start row and column of zero begin at
        // the first label, so the defaults give a plain full sheet.
        Form->Options()->LabelCount = Copies;
        Form->Options()->StartRow = StartRow;
        Form->Options()->StartCol = StartCol;
        // Odd addresses have no second street and even ones have a suite, so two records already
        // cover both line layouts. The remainder keeps the postal code at five digits: address 31
        // gets 62701 again.
        for (int I = 1; I <= Addresses; ++I)
            Form->memMain->AppendRecord({QStringLiteral("Name %1").arg(I),
                                         QStringLiteral("%1 Hauptstraße").arg(I),
                                         I % 2 ? QString() : QStringLiteral("Suite %1").arg(I),
                                         QStringLiteral("Springfield, IL 6270%1").arg(I % 10)});
        // Options and records must be complete by now, because the pages are made from them in the
        // next two calls.
        Form->PrepareReport();
        Form->qrpReport->Prepare();
        // Held by value, since the form that owns the report is deleted before the pages are
        // returned.
        const TRptDocument Pages = Form->qrpReport->QRPrinter();
        // The offsets of the first line inside its label can only be read while the form lives.
        // The tests add them to positions in inches.
        LineLeft = Form->lblLine1->Left;
        LineTop = Form->lblLine1->Top;
        delete Form;
        return Pages;
    }
    // The first lines ("Name n") of a document: page, position in inches and text.
    struct TFirstLine {
        // Zero-based index into the document's pages, so the second sheet is page 1.
        int Page;
        QPointF At;
        QString Text;
    };
    // Finds the labels by their "Name " prefix, which only works for addresses made by Sheets. The
    // list keeps page order and then item order, and the tests rely on that when they use the
    // label number as index.
    static QList<TFirstLine> FirstLines(const TRptDocument &Doc) {
        QList<TFirstLine> Lines;
        for (int P = 0; P < Doc.Pages.size(); ++P)
            for (const TRptItem &Item : Doc.Pages[P].Items)
                if (Item.Kind == TRptItemKind::Text && Item.Text.startsWith(u"Name "))
                    Lines.append({P, QPointF(Item.Left / 1000.0, Item.Top / 1000.0), Item.Text});
        return Lines;
    }
    // Leaves out items with empty text, so an unused address line does not shift the indexes that
    // the tests look at.
    static QStringList Texts(const TRptPage &Page) {
        QStringList Result;
        for (const TRptItem &Item : Page.Items)
            if (Item.Kind == TRptItemKind::Text && !Item.Text.isEmpty())
                Result << Item.Text;
        return Result;
    }

    // Both offsets stay zero until Sheets has run, and each run sets them anew. An expected
    // position must therefore be worked out after the call.
    double LineLeft = 0;
    double LineTop = 0;
    std::unique_ptr<TReportCapture> Capture;
    // The reference points into Capture and is valid only between SetUp and TearDown.
    QList<TRptDocument> &Previews() { return Capture->Previews; }
};

TEST_F(AddressLabels, TheThreeSheetsMatchTheirLabelTemplatesWithinAThirtySecond) {
    // One thirty-second of an inch is 0.03125; the millionth on top absorbs floating-point
    // rounding, so a difference of exactly that size still passes.
    const double Tolerance = 1.0 / 32 + 1e-6;
    for (auto [Size, Part] : {std::pair{TAddressLabelSize::als5160, "5160"},
                              std::pair{TAddressLabelSize::als5161, "5161"},
                              std::pair{TAddressLabelSize::als5162, "5162"}}) {
        const TTemplate T = LabelTemplate(QLatin1String(Part));
        // A template that was not found shows as zero columns. Going on would compare nothing,
        // since the label count would be zero too, so the test stops here.
        ASSERT_GT(T.NX, 0) << "glabels-data has no template " << Part;
        const TAddressLabelSheet Sheet = AddressLabelSheet(Size);
        EXPECT_EQ(Sheet.Columns, T.NX) << Part;
        EXPECT_EQ(Sheet.Rows, T.NY) << Part;
        // Exactly one full sheet, so the index of a label is also its position on the sheet and
        // the page needs no check.
        const int Count = T.NX * T.NY;
        const QList<TFirstLine> Lines = FirstLines(Sheets(Size, Count));
        // Must stop the test on a mismatch, because the loop below reads Lines[K] without a check
        // of its own.
        ASSERT_EQ(Lines.size(), Count) << Part;
        for (int K = 0; K < Count; ++K) {
            const QRectF Ours = Position(Sheet, K);
            // Centres are compared instead of corners, so a small difference in label size does
            // not count double on one side. X0 and Y0 are the corner of the first label, DX and DY
            // the steps from label to label. For seven rows, K = 9 lies one DX to the right and
            // two DY down.
            const QPointF Theirs(T.X0 + (K / T.NY) * T.DX + T.Width / 2,
                                 T.Y0 + (K % T.NY) * T.DY + T.Height / 2);
            EXPECT_LE(std::abs(Ours.center().x() - Theirs.x()), Tolerance) << Part << ' ' << K;
            EXPECT_LE(std::abs(Ours.center().y() - Theirs.y()), Tolerance) << Part << ' ' << K;
            EXPECT_LE(std::abs(Ours.width() - T.Width), Tolerance) << Part;
            EXPECT_LE(std::abs(Ours.height() - T.Height), Tolerance) << Part;
            // The printed label stands where the sheet has it.
            EXPECT_EQ(Lines[K].Text, QStringLiteral("Name %1").arg(K + 1));
            // Page items are stored in whole thousandths of an inch, so 0.002 allows for rounding
            // and nothing more.
            EXPECT_NEAR(Lines[K].At.x(), Ours.left() + LineLeft, 0.002) << Part << ' ' << K;
            EXPECT_NEAR(Lines[K].At.y(), Ours.top() + LineTop, 0.002) << Part << ' ' << K;
        }
    }
}

TEST_F(AddressLabels, ThirtyOneAddressesFillOneSheetAndOneLabel) {
    const QList<TFirstLine> Lines = FirstLines(Sheets(TAddressLabelSize::als5160, 31));
    ASSERT_EQ(Lines.size(), 31);
    // Index 29 is the thirtieth address, the last that fits on the first sheet; index 30 opens the
    // second.
    EXPECT_EQ(Lines[29].Page, 0);
    EXPECT_EQ(Lines[30].Page, 1);
    // The margins are written out here, 0.19 at the side and 0.5 at the top, so this check does
    // not lean on the sheet table. The new sheet has to begin again at its top left label.
    EXPECT_NEAR(Lines[30].At.x(), 0.19 + LineLeft, 0.002);
    EXPECT_NEAR(Lines[30].At.y(), 0.5 + LineTop, 0.002);
}

TEST_F(AddressLabels, TheStartPositionLeavesTheLabelsBeforeItBlank) {
    // Two addresses, no copies, start row 3 and start column 2, both counted from one. That skips
    // (2 - 1) * 7 + (3 - 1) = 9 labels.
    const QList<TFirstLine> Lines = FirstLines(Sheets(TAddressLabelSize::als5162, 2, 0, 3, 2));
    ASSERT_EQ(Lines.size(), 2);
    const TAddressLabelSheet Sheet = AddressLabelSheet(TAddressLabelSize::als5162);
    // Nine blanks: the column of seven, then two: the first address is the tenth label.
    EXPECT_NEAR(Lines[0].At.x(), Position(Sheet, 9).left() + LineLeft, 0.002);
    EXPECT_NEAR(Lines[0].At.y(), Position(Sheet, 9).top() + LineTop, 0.002);
    // The second address stands directly below the first: position 10 is column 1, row 3, counted
    // from zero.
    EXPECT_NEAR(Lines[1].At.y(), Position(Sheet, 10).top() + LineTop, 0.002);
}

TEST_F(AddressLabels, CopiesRepeatEachAddressInARow) {
    // Each pair holds the copies asked for and the labels expected per address. Zero and one must
    // give the same result.
    for (auto [Copies, Expected] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{3, 3}}) {
        QStringList Names;
        for (const TFirstLine &Line : FirstLines(Sheets(TAddressLabelSize::als5161, 2, Copies)))
            Names << Line.Text;
        // All copies of one address come before the next address, so three copies give Name 1
        // three times and then Name 2 three times.
        QStringList Wanted;
        for (const char *Name : {"Name 1", "Name 2"})
            for (int I = 0; I < Expected; ++I)
                Wanted << QLatin1String(Name);
        EXPECT_EQ(Names, Wanted) << Copies;
    }
}

TEST_F(AddressLabels, ASecondStreetOnlyTakesALineWhenThereIsOne) {
    // Without a second street the city moves up to the third line and the empty string goes last.
    // The result still has four entries, one for each line of a label.
    EXPECT_EQ(AddressLabelLines("A", "B", "", "C"), (QStringList{"A", "B", "C", ""}));
    EXPECT_EQ(AddressLabelLines("A", "B", "D", "C"), (QStringList{"A", "B", "D", "C"}));
    const TRptDocument Doc = Sheets(TAddressLabelSize::als5160, 2);
    const QStringList All = Texts(Doc.Pages[0]);
    // The first address has no suite and so gives three texts, because Texts drops its empty
    // fourth line. That is why the second address starts at index 3 and takes four.
    EXPECT_EQ(All.mid(0, 3), (QStringList{"Name 1", "1 Hauptstraße", "Springfield, IL 62701"}));
    EXPECT_EQ(All.mid(3, 4),
              (QStringList{"Name 2", "2 Hauptstraße", "Suite 2", "Springfield, IL 62702"}));
}

// Behaves exactly like the form it derives from; it only gives GenericOpen a type of the test's
// own to create.
class TTestLabelOptions : public TfrmAddressLabelOptions {
public:
    using TfrmAddressLabelOptions::TfrmAddressLabelOptions;
};

class AddressLabelOptions : public AddressLabels {
protected:
    void SetUp() override {
        AddressLabels::SetUp();
        // The office address comes from a replaceable function, set before the form opens. Its
        // null second street makes the return address three lines long.
        SetAddressLabelOfficeData([] {
            return TAddressLabelOfficeAddress{QStringLiteral("Praxis Dr. Weiß"),
                                              QStringLiteral("1 Office Way"), QString(),
                                              QStringLiteral("Springfield, IL 62701")};
        });
        Form = TfrmZOLTReportOptions::GenericOpen<TTestLabelOptions>(Main);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests use
        // Form without checking it again.
        ASSERT_NE(Form, nullptr);
    }
    void TearDown() override {
        // The supplier is not part of the fixture and would stay in force for later tests if it
        // were not taken back.
        SetAddressLabelOfficeData(nullptr);
        AddressLabels::TearDown();
    }
    void ClickOn(QAbstractButton *Button) {
        // A failed check leaves only this helper, not the test that called it; the click is then
        // left out.
        ASSERT_TRUE(Button->isVisible());
        // Radio buttons and check boxes react only on their indicator and text, so a click in the
        // middle of a wide one could miss. Six pixels from the left edge lands on the indicator.
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, Button->height() / 2));
    }
    TTestLabelOptions *Form = nullptr;
};

TEST_F(AddressLabelOptions, TheSwitchShowsOnePanelAndTheReturnBoxOnlyForSmallLabels) {
    EXPECT_EQ(Form->Caption(), QStringLiteral("Mailing Labels - Dymo Label Printer"));
    EXPECT_TRUE(Form->pnlFullSheet->isVisible());
    EXPECT_FALSE(Form->pnlDymo->isVisible());
    EXPECT_FALSE(Form->chkReturn->isVisible());
    // The return box can be seen only while the Dymo panel is chosen, so this click has to come
    // before any look at that box.
    ClickOn(Form->rdoDymo);
    EXPECT_FALSE(Form->pnlFullSheet->isVisible());
    EXPECT_TRUE(Form->pnlDymo->isVisible());
    EXPECT_TRUE(Form->chkReturn->isVisible());
    EXPECT_TRUE(Form->chkReturn->isEnabled());
    ClickOn(Form->rdoLargeAddress);
    EXPECT_FALSE(Form->chkReturn->isEnabled());
    ClickOn(Form->rdoFullSheet);
    EXPECT_TRUE(Form->pnlFullSheet->isVisible());
}

TEST_F(AddressLabelOptions, AnEmptyListPrintsNothingAndAddressesGetTheirPrintedForm) {
    QTest::mouseClick(Form->bbnPreview, Qt::LeftButton);
    // Stops the test if no balloon came up, because the next line reads the first one.
    ASSERT_GT(Form->bhmZOLT->Count(), 0);
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("There are no addresses entered to print.  You must enter at least "
                             "one address to print a label."));
    // Reports run on a timer, so an unwanted preview would not be there at once. The pause gives
    // it time to appear before the list is checked.
    QTest::qWait(200);
    EXPECT_TRUE(Previews().isEmpty());

    Form->AddAddress(QStringLiteral("Jürgen Groß"), QStringLiteral("Am Markt 3"), QString(),
                     QStringLiteral("Springfield, IL 62704"));
    Form->AddAddress(QStringLiteral("Ann Lee"), QStringLiteral("5 Elm"), QStringLiteral("Apt 2"),
                     QStringLiteral("Salem, OR 97301"));
    Form->memMain->First();
    // The printed form joins the used lines with carriage return and line feed. A missing second
    // street leaves no blank line behind: three lines here, four for the next address.
    EXPECT_EQ(Form->memMain->FieldByName(QStringLiteral("Full"))->AsString(),
              QStringLiteral("Jürgen Groß\r\nAm Markt 3\r\nSpringfield, IL 62704"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$"))
                    .match(Form->memMain->FieldByName(QStringLiteral("ID"))->AsString())
                    .hasMatch());
    Form->memMain->Last();
    EXPECT_EQ(Form->memMain->FieldByName(QStringLiteral("Full"))->AsString(),
              QStringLiteral("Ann Lee\r\n5 Elm\r\nApt 2\r\nSalem, OR 97301"));
    ClickOn(Form->rdo5162);
    QTest::mouseClick(Form->bbnPreview, Qt::LeftButton);
    // The click returns before the report is made, so the test has to wait before it touches the
    // first preview.
    ASSERT_TRUE(WaitFor([&] { return !Previews().isEmpty(); }));
    EXPECT_EQ(Texts(Previews()[0].Pages[0]).first(), QStringLiteral("Jürgen Groß"));
}

TEST_F(AddressLabelOptions, SmallLabelsAlternateWithTheOfficeReturnAddressAndLargeOnesDoNot) {
    Form->AddAddress(QStringLiteral("Ann Lee"), QStringLiteral("5 Elm"), QString(),
                     QStringLiteral("Salem, OR 97301"));
    Form->AddAddress(QStringLiteral("Bo Kim"), QStringLiteral("7 Oak"), QString(),
                     QStringLiteral("Salem, OR 97302"));
    ClickOn(Form->rdoDymo);
    // Has to follow the click on the Dymo switch, since ClickOn refuses a button that is not
    // visible.
    ClickOn(Form->chkReturn);
    QTest::mouseClick(Form->bbnPreview, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Previews().size() == 1; }));
    QStringList Firsts;
    for (const TRptPage &Page : Previews()[0].Pages) {
        // A page holds one label, so its first text tells whether it is a recipient or the office.
        // Two recipients with the return box ticked give four pages, in pairs.
        Firsts << Texts(Page).first();
        EXPECT_EQ(Page.Width, 3500) << "the small label";
    }
    EXPECT_EQ(Firsts, (QStringList{"Ann Lee", "Praxis Dr. Weiß", "Bo Kim", "Praxis Dr. Weiß"}));
    const TRptPage &Small = Previews()[0].Pages[0];
    // The text is turned by 270 degrees, so the lines of an address differ in their left edge and
    // not in their top. At 96 pixels per inch, 75 pixels are 0.781 in; with the margin of 0.05 in
    // that makes 831 thousandths.
    QList<int> Lefts;
    for (const TRptItem &Item : Small.Items)
        if (Item.Kind == TRptItemKind::Text && !Item.Text.isEmpty()) {
            Lefts << Item.Left;
            EXPECT_EQ(Item.Rotation, 270);
        }
    // 75, 55 and 35 pixels in, after the 0.05 in margin; the return lines and divider hidden.
    EXPECT_EQ(Lefts, (QList<int>{831, 623, 415}));

    ClickOn(Form->rdoLargeAddress);
    QTest::mouseClick(Form->bbnPreview, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Previews().size() == 2; }));
    // Two addresses give two pages although the return box was ticked before: the large label
    // carries the return address itself instead of alternating with it.
    ASSERT_EQ(Previews()[1].Pages.size(), 2);
    const QStringList Large = Texts(Previews()[1].Pages[0]);
    EXPECT_EQ(Large.first(), QStringLiteral("Ann Lee"));
    EXPECT_TRUE(Large.contains(QStringLiteral("Praxis Dr. Weiß"))) << "beside the divider";
    EXPECT_EQ(Previews()[1].Pages[0].Width, 4000);
}

// The labels window of a first preview is still there (its report runs on a timer) when a quick
// second click makes another.
TEST_F(AddressLabelOptions, TwoQuickPreviewsMakeTwoPreviewsWithoutAnError) {
    Form->AddAddress(QStringLiteral("Ann Lee"), QStringLiteral("5 Elm"), QString(),
                     QStringLiteral("Salem, OR 97301"));
    for (QRadioButton *Kind : {Form->rdoDymo, Form->rdoFullSheet}) {
        ClickOn(Kind);
        // The second round starts with the two previews of the first still in the list, so the
        // wait counts from here and not from zero.
        const qsizetype Before = Previews().size();
        QTest::mouseClick(Form->bbnPreview, Qt::LeftButton);
        // No wait between the clicks on purpose: the second must arrive while the first report is
        // still pending.
        QTest::mouseClick(Form->bbnPreview, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return Previews().size() == Before + 2; }));
        EXPECT_EQ(Texts(Previews().last().Pages[0]).first(), QStringLiteral("Ann Lee"));
    }
}

TEST_F(AddressLabelOptions, ADoubleClickedAddressIsEditedInTheListItself) {
    Form->AddAddress(QStringLiteral("Ann Lee"), QStringLiteral("5 Elm"), QString(),
                     QStringLiteral("Salem, OR 97301"));
    Form->AddAddress(QStringLiteral("Bo Kim"), QStringLiteral("7 Oak"), QString(),
                     QStringLiteral("Salem, OR 97302"));
    TdxDBGrid *Grid = Form->grdMain;
    // Row 1 counted from zero, the second address, so an editor that simply opened the first
    // record would be noticed.
    const QRect Cell = Grid->visualRect(Grid->model()->index(1, 0));
    // The single click makes the row current before the double click asks for the editor.
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
    auto *Editor = Last<TfrmAddressLabelOptionsEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->HelpContext(), 1312);
    EXPECT_EQ(Editor->edtName->text(), QStringLiteral("Bo Kim"));
    Editor->edtStreet2->setFocus();
    QTest::keyClicks(Editor->edtStreet2, QStringLiteral("Hinterhaus "));
    // keyClicks turns plain ASCII characters into keys, so the umlaut is sent as its own key event
    // that carries the character as text.
    QKeyEvent Umlaut(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
    QCoreApplication::sendEvent(Editor->edtStreet2, &Umlaut);
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    // Lets the closed editor be freed before the list is read again.
    FreeReleased();
    // Still two records: saving changed the one that was clicked and did not append another.
    EXPECT_EQ(Form->memMain->RecordCount(), 2);
    Form->memMain->Last();
    // The printed form is rebuilt after the edit, so the new second street now takes a line of its
    // own before the city.
    EXPECT_EQ(Form->memMain->FieldByName(QStringLiteral("Full"))->AsString(),
              QStringLiteral("Bo Kim\r\n7 Oak\r\nHinterhaus ü\r\nSalem, OR 97302"));
}

} // namespace
