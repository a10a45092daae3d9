#include "ReportTestSupport.h"

#include "Report/QuickRpt.h"

#include "RTL/ComponentStream.h"
#include "RTL/Streams.h"

#include <QBuffer>
#include <QImage>

namespace {

QByteArray StreamPng() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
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
    WriteComponentToStream(binary, &rep);
    binary.SetPosition(0);
    TBytesStream text;
    ObjectBinaryToText(binary, text);
    const QString form = QString::fromUtf8(text.Bytes());
    EXPECT_TRUE(form.contains("Font.Name = 'Times New Roman'")) << form.toStdString();
    EXPECT_TRUE(form.contains("Font.Style = [fsBold, fsUnderline]")) << form.toStdString();
    EXPECT_TRUE(form.contains("Picture.Data = {")) << form.toStdString();

    text.SetPosition(0);
    TBytesStream again;
    ObjectTextToBinary(text, again);
    EXPECT_EQ(again.Bytes(), binary.Bytes());

    binary.SetPosition(0);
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
            EXPECT_EQ(item.Font, (TRptFont{"Times New Roman", 1200, fsBold | fsUnderline}));
            EXPECT_EQ(item.Color, 0xFFFF0000u);
        }
    EXPECT_TRUE(sawImage);
}

TEST(ReportLayoutStream, RefusesWhatIsNotAPicture) {
    TQRPicture picture;
    EXPECT_THROW(picture.SetData("GIF89a...."), EInvalidGraphic);
    EXPECT_TRUE(picture.Empty());
}
