/*
 * Streams quick reports built in memory to a binary form and to form text, reads them back and
 * checks that fonts, pictures, colours and frames survive. StreamedForm makes both forms, the text
 * being derived from the binary, so one call feeds both directions. A report read back is also
 * prepared, which carries the check on to the finished page items.
 */
#include "ReportTestSupport.h"

#include "Report/QuickRpt.h"

#include "RTL/ComponentStream.h"
#include "RTL/Streams.h"

#include <QBuffer>
#include <QImage>

namespace {

// Encodes the same twelve red pixels at each call, so tests can call it again for the expected
// bytes instead of keeping a copy.
QByteArray StreamPng() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The report streamed into Binary and, as a form's text, into Text; the text.
QString StreamedForm(TQuickRep &rep, TBytesStream &binary, TBytesStream &text) {
    WriteComponentToStream(binary, &rep);
    // Writing leaves the position behind the report, so the conversion would find nothing to read
    // without this. Callers likewise rewind a stream before they read it.
    binary.SetPosition(0);
    ObjectBinaryToText(binary, text);
    return QString::fromUtf8(text.Bytes());
}

} // namespace

TEST(ReportLayoutStream, FontsAndPicturesRoundTrip) {
    TQuickRep rep;
    rep.SetName("qrpReport");
    rep.ReportTitle = "Labels";
    rep.Page()->SetOrientation(TPrinterOrientation::poLandscape);
    rep.Page()->Columns = 3;
    auto *band = new TQRBand(&rep);
    band->SetName("DetailBand1");
    band->Height = 1.0;
    // The label is owned by the band, not by the report, which is why it is looked up below
    // through DetailBand1.
    auto *label = new TQRLabel(band);
    label->SetName("lblName");
    label->Caption = "Name";
    label->Font()->SetName("Times New Roman");
    label->Font()->SetSize(12);
    label->Font()->SetStyle(fsBold | fsUnderline);
    label->Font()->SetColor(0x0000FF);
    auto *image = new TQRImage(band);
    image->SetName("QRImage1");
    image->Picture()->SetData(StreamPng());
    image->Stretch = true;

    TBytesStream binary;
    TBytesStream text;
    const QString form = StreamedForm(rep, binary, text);
    EXPECT_TRUE(form.contains("Font.Name = 'Times New Roman'")) << form.toStdString();
    EXPECT_TRUE(form.contains("Font.Style = [fsBold, fsUnderline]")) << form.toStdString();
    EXPECT_TRUE(form.contains("Picture.Data = {")) << form.toStdString();

    text.SetPosition(0);
    TBytesStream again;
    ObjectTextToBinary(text, again);
    // Equal bytes mean that the text form lost nothing the binary holds.
    EXPECT_EQ(again.Bytes(), binary.Bytes());

    binary.SetPosition(0);
    // No instance is passed in, so the reader makes the report; read owns it and back only borrows
    // it.
    std::unique_ptr<TComponent> read(ReadComponentFromStream(binary, nullptr));
    auto *back = dynamic_cast<TQuickRep *>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ReportTitle, "Labels");
    EXPECT_EQ(back->Page()->Orientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(back->Page()->Columns, 3);
    auto *backLabel =
        dynamic_cast<TQRLabel *>(back->FindComponent("DetailBand1")->FindComponent("lblName"));
    ASSERT_NE(backLabel, nullptr);
    EXPECT_EQ(backLabel->Font()->Name(), "Times New Roman");
    EXPECT_EQ(backLabel->Font()->Size(), 12);
    EXPECT_EQ(backLabel->Font()->Style(), std::uint64_t(fsBold | fsUnderline));
    EXPECT_EQ(backLabel->Font()->Color(), 0x0000FF);
    auto *backImage =
        dynamic_cast<TQRImage *>(back->FindComponent("DetailBand1")->FindComponent("QRImage1"));
    ASSERT_NE(backImage, nullptr);
    EXPECT_EQ(backImage->Picture()->Data(), StreamPng());

    back->Prepare();
    bool sawImage = false;
    for (const TRptItem &item : back->QRPrinter().Pages[0].Items)
        if (item.Kind == TRptItemKind::Image) {
            sawImage = true;
            EXPECT_EQ(item.ImageFormat, TRptImageFormat::Png);
            EXPECT_EQ(item.Data, StreamPng());
        } else if (item.Text == "Name") {
            // The font size arrives times a hundred, 12 as 1200. The colour 0x0000FF, with red in
            // the low byte, arrives as 0xFFFF0000: alpha, red, green, blue.
            EXPECT_EQ(item.Font, (TRptFont{"Times New Roman", 1200, fsBold | fsUnderline}));
            EXPECT_EQ(item.Color, 0xFFFF0000u);
        }
    // Without this the loop would pass on a page with no image at all.
    EXPECT_TRUE(sawImage);
}

TEST(ReportLayoutStream, BandColourAndFrameRoundTripAndBareBandsWriteNeither) {
    TQuickRep rep;
    rep.SetName("qrpReport");
    auto *framed = new TQRBand(&rep);
    framed->SetName("DetailBand1");
    framed->Color = 0xD2D2D2;
    framed->Frame()->DrawLeft = true;
    framed->Frame()->DrawRight = true;
    framed->Frame()->Width = 20;
    framed->Frame()->Color = 0xFF;
    auto *bare = new TQRBand(&rep);
    bare->SetName("SummaryBand1");

    TBytesStream binary;
    TBytesStream text;
    const QString form = StreamedForm(rep, binary, text);
    EXPECT_TRUE(form.contains("Frame.DrawLeft = True")) << form.toStdString();
    // DrawTop was never set, and a value still at its default is not written.
    EXPECT_FALSE(form.contains("Frame.DrawTop")) << form.toStdString();
    // Cuts the text at the second band, since the first band's Frame lines would match too. This
    // relies on the bands being written in the order they were made.
    const QString bareForm = form.mid(form.indexOf("SummaryBand1"));
    EXPECT_FALSE(bareForm.contains("Frame") || bareForm.contains("Color")) << form.toStdString();

    binary.SetPosition(0);
    std::unique_ptr<TComponent> read(ReadComponentFromStream(binary, nullptr));
    auto *back = dynamic_cast<TQRCustomBand *>(read->FindComponent("DetailBand1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Color, 0xD2D2D2);
    EXPECT_TRUE(back->Frame()->DrawLeft && back->Frame()->DrawRight);
    EXPECT_FALSE(back->Frame()->DrawTop || back->Frame()->DrawBottom);
    EXPECT_EQ(back->Frame()->Width, 20);
    EXPECT_EQ(back->Frame()->Color, 0xFF);
}

TEST(ReportLayoutStream, RefusesWhatIsNotAPicture) {
    TQRPicture picture;
    EXPECT_THROW(picture.SetData("GIF89a...."), EInvalidGraphic);
    // The refused bytes open like a GIF but hold no image; a refusal must not leave them behind in
    // the picture.
    EXPECT_TRUE(picture.Empty());
}
