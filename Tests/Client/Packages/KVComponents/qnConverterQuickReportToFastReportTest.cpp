// Banded layouts turned into a report file's layout: pages, bands, objects and their names.

#include "qnConverterQuickReportToFastReport.h"

#include "ExceptionText.h"
#include "TestLogFile.h"

#include "Report/QuickRpt.h"
#include "Report/frxClass.h"

#include "RTL/Strings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A control the report file has no object for, as a database picture is.
class TQRDBImage : public TQRPrintable {
    // The class name given here is what the log is expected to show in brackets after the
    // control's own name.
    KV_CLASS(TQRDBImage, TQRPrintable)

public:
    using TQRPrintable::TQRPrintable;
};

} // namespace

KV_DEFINE_CLASS(TQRDBImage, TQRPrintable)

namespace {

// The report passed to the constructor is the only holder of the band, since no caller frees the
// returned pointer. Bands stack in the order of these calls, and Height is in inches: at 96 units
// an inch, 0.5 becomes 48.
TQRBand *AddBand(TQuickRep &Report, const QString &Name, TQRBandType Kind, double Height) {
    auto *Band = new TQRBand(&Report);
    Band->SetName(Name);
    Band->BandType = Kind;
    Band->Height = Height;
    return Band;
}

// Works for any control type whose constructor takes a band. It hands back the concrete type so
// that a test can go on to set the fields only that type has.
template <class T> T *AddControl(TQRCustomBand *Band, const QString &Name) {
    auto *Control = new T(Band);
    Control->SetName(Name);
    return Control;
}

// Members are destroyed in reverse order, so the converter goes before the target and the two
// layouts it was given pointers to. Keep it declared last.
class ConverterQuickReportToFastReport : public ::testing::Test {
protected:
    // The order of the source list sets the page numbers: First becomes Page1 and Second Page2. A
    // test that needs another list, or no target, has to set the converter up itself.
    void Convert() {
        Converter.SetTarget(&Target);
        Converter.SourceList() = {&First, &Second};
        Converter.Convert();
    }
    TQuickRep First;
    TQuickRep Second;
    TfrxReport Target;
    TConverterQuickReportToFastReport Converter;
};

TEST_F(ConverterQuickReportToFastReport, EachLayoutFillsItsPageAndClashingNamesGetTheReportNumber) {
    TQRBand *Title = AddBand(First, QStringLiteral("TitleBand1"), TQRBandType::rbTitle, 0.5);
    auto *Label = AddControl<TQRLabel>(Title, QStringLiteral("QRLabel1"));
    Label->Caption = QStringLiteral("Größe");
    Label->Alignment = TAlignment::taRightJustify;
    Label->Left = 1;
    Label->Top = 0.25;
    Label->Width = 2;
    Label->Height = 0.2;
    Label->Font()->SetSize(14);
    TQRBand *Detail = AddBand(First, QStringLiteral("DetailBand1"), TQRBandType::rbDetail, 0.3);
    // The caption is left unset on purpose here, because only then does the converter take the
    // text from Lines.
    auto *Memo = AddControl<TQRMemo>(Detail, QStringLiteral("QRMemo1"));
    Memo->Lines()->SetText(QStringLiteral("one\ntwo"));
    auto *Line = AddControl<TQRShape>(Detail, QStringLiteral("QRShape1"));
    Line->Shape = TQRShapeType::qrsHorLine;
    // A pen width counts in thousandths of an inch: 20 * 96 / 1000 gives the frame width of 1.92
    // checked below.
    Line->PenWidth = 20;
    Line->PenColor = 0xFF;
    auto *Circle = AddControl<TQRShape>(Detail, QStringLiteral("QRShape2"));
    Circle->Shape = TQRShapeType::qrsCircle;
    auto *Check = AddControl<TQRCheckBox>(Detail, QStringLiteral("QRCheckBox1"));
    Check->Checked = false;
    // This band does not reach the output, but its 0.4 inches still push the page footer down.
    TQRBand *Summary = AddBand(First, QStringLiteral("SummaryBand1"), TQRBandType::rbSummary, 0.4);
    AddControl<TQRLabel>(Summary, QStringLiteral("QRLabelTotal"));
    TQRBand *Footer =
        AddBand(First, QStringLiteral("PageFooterBand1"), TQRBandType::rbPageFooter, 0.25);
    AddControl<TQRLabel>(Footer, QStringLiteral("QRLabelFooter"));
    // Band and label repeat names already used in First, which forces the clash that the second
    // page's checks are about.
    TQRBand *Title2 = AddBand(Second, QStringLiteral("TitleBand1"), TQRBandType::rbTitle, 0.5);
    AddControl<TQRLabel>(Title2, QStringLiteral("QRLabel1"));
    Convert();

    const QList<TfrxReportPage *> Pages = Target.Pages();
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(Pages.size(), 2);
    EXPECT_EQ(Pages[0]->Name(), QStringLiteral("Page1"));
    EXPECT_EQ(Pages[1]->Name(), QStringLiteral("Page2"));
    EXPECT_EQ(Pages[0]->LeftMargin, 12.7) << "page defaults";

    const QList<TfrxBand *> Bands = Pages[0]->Children<TfrxBand>();
    ASSERT_EQ(Bands.size(), 3) << "the summary band is dropped";
    // The kind of a source band shows only in the class of the result: a title becomes a header, a
    // detail band a detail data band.
    EXPECT_TRUE(dynamic_cast<TfrxHeader *>(Bands[0]));
    EXPECT_TRUE(dynamic_cast<TfrxDetailData *>(Bands[1]));
    EXPECT_TRUE(dynamic_cast<TfrxPageFooter *>(Bands[2]));
    // The detail band starts where the title ends, 0.5 * 96 = 48, and is 0.3 * 96 = 28.8 high.
    EXPECT_DOUBLE_EQ(Bands[1]->Top, 48);
    EXPECT_DOUBLE_EQ(Bands[1]->Height, 28.8);
    // 0.5 + 0.3 + 0.4 inches lie above the footer, and 1.2 * 96 = 115.2. Without the dropped
    // summary it would be 76.8.
    EXPECT_DOUBLE_EQ(Bands[2]->Top, 115.2) << "bands keep their place, the summary's too";
    // Dropping a band drops the controls on it too.
    EXPECT_FALSE(Target.FindObject(QStringLiteral("QRLabelTotal")));

    auto *Memo1 = dynamic_cast<TfrxMemoView *>(Target.FindObject(QStringLiteral("QRLabel1")));
    ASSERT_TRUE(Memo1);
    EXPECT_EQ(Memo1->Text(), QStringLiteral("Größe"));
    EXPECT_EQ(Memo1->HAlign, TfrxHAlign::haRight);
    EXPECT_EQ(Memo1->GapX, 0);
    EXPECT_EQ(Memo1->GapY, 0);
    EXPECT_EQ(Memo1->Font()->Size(), 14);
    // Positions are relative to the band and scale like heights: 1, 0.25 and 2 inches give 96, 24
    // and 192.
    EXPECT_DOUBLE_EQ(Memo1->Left, 96);
    EXPECT_DOUBLE_EQ(Memo1->Top, 24);
    EXPECT_DOUBLE_EQ(Memo1->Width, 192);

    auto *Lines = dynamic_cast<TfrxMemoView *>(Target.FindObject(QStringLiteral("QRMemo1")));
    ASSERT_TRUE(Lines);
    EXPECT_EQ(Lines->Memo()->Count(), 2) << "an empty caption takes the lines";
    EXPECT_EQ(Lines->Memo()->Strings(1), QStringLiteral("two"));

    auto *LineView = dynamic_cast<TfrxLineView *>(Target.FindObject(QStringLiteral("QRShape1")));
    ASSERT_TRUE(LineView);
    EXPECT_EQ(LineView->Color, 0xFF);
    EXPECT_DOUBLE_EQ(LineView->FrameWidth, 1.92);
    auto *Ellipse = dynamic_cast<TfrxShapeView *>(Target.FindObject(QStringLiteral("QRShape2")));
    ASSERT_TRUE(Ellipse);
    EXPECT_EQ(Ellipse->Shape, TfrxShapeKind::skEllipse);
    auto *Box = dynamic_cast<TfrxCheckBoxView *>(Target.FindObject(QStringLiteral("QRCheckBox1")));
    ASSERT_TRUE(Box);
    EXPECT_FALSE(Box->Checked);
    EXPECT_EQ(Box->CheckStyle, TfrxCheckStyle::csLineCross);

    const QList<TfrxBand *> Bands2 = Pages[1]->Children<TfrxBand>();
    ASSERT_EQ(Bands2.size(), 1);
    // A band does not carry over its source name, TitleBand1 in this case, whereas a control keeps
    // its own unless it clashes.
    EXPECT_EQ(Bands2[0]->Name(), QStringLiteral("Header2"));
    const QList<TfrxMemoView *> Views2 = Bands2[0]->Children<TfrxMemoView>();
    ASSERT_EQ(Views2.size(), 1);
    // Page1 already holds a QRLabel1, so the one from the second report gets that report's number
    // as a suffix.
    EXPECT_EQ(Views2[0]->Name(), QStringLiteral("QRLabel1_2"));

    // Converting again starts from an empty target.
    Convert();
    EXPECT_EQ(Target.PagesCount(), 2);
    EXPECT_TRUE(Target.FindObject(QStringLiteral("QRLabel1_2")));
    // Objects left over from the first run would still occupy QRLabel1 and QRLabel1_2 and push the
    // new label on to this name.
    EXPECT_FALSE(Target.FindObject(QStringLiteral("QRLabel1_2_2")));
}

TEST_F(ConverterQuickReportToFastReport, AFurtherClashAppendsTheNumberAgain) {
    // Second is filled before First to show that only the source list decides who keeps a name,
    // not the order of creation.
    TQRBand *Detail = AddBand(Second, QStringLiteral("DetailBand1"), TQRBandType::rbDetail, 0.3);
    AddControl<TQRLabel>(Detail, QStringLiteral("QRLabel1"));
    AddControl<TQRLabel>(AddBand(First, QStringLiteral("DetailBand1"), TQRBandType::rbDetail, 0.3),
                         QStringLiteral("QRLabel1"));
    // First now owns both QRLabel1 and QRLabel1_2. The label from Second tries the first, then the
    // second, and ends as QRLabel1_2_2.
    AddControl<TQRLabel>(AddBand(First, QStringLiteral("DetailBand2"), TQRBandType::rbDetail, 0.3),
                         QStringLiteral("QRLabel1_2"));
    Convert();
    EXPECT_TRUE(Target.FindObject(QStringLiteral("QRLabel1_2_2")));
}

TEST_F(ConverterQuickReportToFastReport, ControlsWithoutAnObjectAreLoggedAndSkipped) {
    // The log has to exist before the conversion runs, or the messages counted at the end would
    // not be caught.
    const TTestLogFile Log;
    TQRBand *Detail = AddBand(First, QStringLiteral("DetailBand1"), TQRBandType::rbDetail, 0.3);
    AddControl<TQRDBImage>(Detail, QStringLiteral("QRDBImage1"));
    auto *Sides = AddControl<TQRShape>(Detail, QStringLiteral("QRShapeSides"));
    // This kind has no counterpart in the report file, so the converter logs it and falls back to
    // a rectangle instead of skipping the control.
    Sides->Shape = TQRShapeType::qrsRightAndLeft;
    Converter.SetTarget(&Target);
    Converter.SourceList() = {&First};
    Converter.Convert();

    EXPECT_FALSE(Target.FindObject(QStringLiteral("QRDBImage1")));
    auto *Shape = dynamic_cast<TfrxShapeView *>(Target.FindObject(QStringLiteral("QRShapeSides")));
    ASSERT_TRUE(Shape) << "an unknown shape kind still gives a shape";
    EXPECT_EQ(Shape->Shape, TfrxShapeKind::skRectangle);
    const QString Written = QString::fromUtf8(Log.ReadAll());
    // The exact counts show that each problem is reported once and under its own message: the
    // image as an object, the shape as a shape.
    EXPECT_EQ(Written.count(QStringLiteral("Unknown object type")), 1) << Written.toStdString();
    EXPECT_TRUE(Written.contains(QStringLiteral("QRDBImage1 (TQRDBImage)")));
    EXPECT_EQ(Written.count(QStringLiteral("Unknown shape type")), 1);
    EXPECT_TRUE(Written.contains(QStringLiteral("QRShapeSides")));
}

TEST_F(ConverterQuickReportToFastReport, RefusesBeforeTouchingTheTarget) {
    // This page is the marker: a conversion that cleared the target before checking its input
    // would lose it, and the last check would find 0 pages.
    new TfrxReportPage(&Target);
    // Both the list and the target are missing at this point, and the message about the list wins.
    EXPECT_EQ(RaisedMessage([&] { Converter.Convert(); }),
              QStringLiteral("No quickreports have been added to SourceList!"));
    Converter.SetTarget(&Target);
    EXPECT_EQ(RaisedMessage([&] { Converter.Convert(); }),
              QStringLiteral("No quickreports have been added to SourceList!"))
        << "the empty list comes first, also with a target";
    Converter.SetTarget(nullptr);
    Converter.SourceList() = {&First};
    EXPECT_EQ(RaisedMessage([&] { Converter.Convert(); }), QStringLiteral("Target not assigned"));
    EXPECT_EQ(Target.PagesCount(), 1);
}

} // namespace
