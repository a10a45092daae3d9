/*
 * Checks the way of a page to the fax: image pages are turned, scaled and packed into the fax
 * form, put into a multi-page view, and handed over as TIFF streams. Small helpers paint test
 * pages and write them to a stream, and the written bytes are read back as TIFF information rather
 * than trusted from memory. The hand-over tests register a globals object for the process and take
 * it back afterwards, with a fake receiver that keeps the files it gets. The last test sends a
 * banded report down the same path and appends it to a stream that already has a page.
 */
#include "ZOLT.ImageEnMViewLib.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTFaxFastReport.h"
#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTReportLib.h"

#include "ExceptionText.h"
#include "FaxTestSupport.h"
#include "QStringPrinting.h"
#include "TiffInfo.h"

#include "Imaging/ImageEnMView.h"
#include "Report/QuickRpt.h"
#include "RTL/Streams.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Paints a grey bar at the upper left and a black block from one half to three quarters of both
// sides. The uneven layout lets a test see which way a page was turned.
TIEPage Page(int W, int H, QImage::Format Format, int Dpi = 150) {
    QImage Image(W, H, QImage::Format_RGB888);
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.fillRect(W / 10, H / 10, W / 3, H / 20, QColor(90, 90, 90));
    P.fillRect(W / 2, H / 2, W / 4, H / 4, Qt::black);
    P.end();
    // The drawing is done in RGB and converted only at the end, after the painter has finished, so
    // one set of drawing calls serves both colour and black-and-white pages.
    TIEPage Result{IEPageImage(Image.convertToFormat(Format)), {}};
    Result.Params = IEParamsOf(Result.Image);
    // Must follow IEParamsOf, which fills the whole parameter set from the image and would
    // overwrite the resolution.
    Result.Params.DpiX = Result.Params.DpiY = Dpi;
    return Result;
}

// The stream holds one TIFF file with all the given pages in order and belongs to the caller.
std::unique_ptr<TMemoryStream> TiffOf(const QList<TIEPage> &Pages) {
    auto Stream = std::make_unique<TMemoryStream>();
    Stream->WriteBytes(IEWriteTIFF(Pages));
    return Stream;
}

// A page that already has the fax size, depth and resolution. The resolution of 0 handed to Page
// is replaced at once, because the two directions differ.
TIEPage FaxReady() {
    TIEPage Ready = Page(1728, 2200, QImage::Format_Mono, 0);
    Ready.Params.DpiX = 204;
    Ready.Params.DpiY = 196;
    return Ready;
}

void ExpectFaxPages(const QByteArray &File, int Count) {
    const QList<TTiffInfoPage> Info = TiffInfo(File);
    // Ends only this helper when the count is wrong; the calling test goes on with its next line.
    ASSERT_EQ(Info.size(), Count);
    for (const TTiffInfoPage &P : Info) {
        EXPECT_EQ(QSize(P.Width, P.Height), QSize(1728, 2200));
        EXPECT_EQ(P.Bits, 1);
        EXPECT_EQ(P.Samples, 1);
        EXPECT_EQ(P.Compression, QStringLiteral("CCITT Group 4"));
        EXPECT_EQ(P.Resolution, QStringLiteral("204, 196 pixels/inch"));
    }
}

TEST(FaxPages, ALandscapeColourPageBecomesAPortraitFaxPage) {
    TImageEnMView View;
    View.AppendImage(Page(2200, 1700, QImage::Format_RGB888));
    ZOLTImageEnMViewLib::PrepSelectedForFaxing(&View);
    // Expected result: 1728 by 2200 pixels at 204 by 196 dots per inch, one sample of one bit,
    // Group 4 compression. All of it is compared in one step.
    const TIOParams Expected{1728, 2200, 204, 196, 1, 1, TIOTIFFCompression::ioTIFF_G4FAX};
    EXPECT_EQ(View.Params(), Expected);
    EXPECT_EQ(View.IEBitmap().format(), QImage::Format_Mono);
    // The black block at the lower right is now at the upper right, turned to the left.
    EXPECT_EQ(View.IEBitmap().pixelIndex(1728 * 5 / 8, 2200 * 3 / 8), 1);
    // The block covered 1/2 to 3/4 of both sides, so a page that was not turned would be black
    // here, at pixel 1080, 1375. A left turn moves its centre to 5/8 across and 3/8 down, pixel
    // 1080, 825, which the line before looks at.
    EXPECT_EQ(View.IEBitmap().pixelIndex(1728 * 5 / 8, 2200 * 5 / 8), 0);
    ExpectFaxPages(View.SaveToBufferTIFF(), 1);
}

TEST(FaxPages, APageAlreadyInFaxFormKeepsItsPixels) {
    TIEPage Ready = FaxReady();
    // The compression is the one thing that differs from the fax form, so the test shows it being
    // corrected while the image stays the same.
    Ready.Params.TIFF_Compression = TIOTIFFCompression::ioTIFF_UNCOMPRESSED;
    TImageEnMView View;
    View.AppendImage(Ready);
    ZOLTImageEnMViewLib::PrepForFaxing(&View);
    EXPECT_EQ(View.IEBitmap(), Ready.Image);
    EXPECT_EQ(View.Params().TIFF_Compression, TIOTIFFCompression::ioTIFF_G4FAX);
}

TEST(FaxPages, InsertedPagesTakeTheirPlacesAndAppendedOnesGoLast) {
    TImageEnMView View;
    // The widths 11 to 15 serve as names for the pages, and the inserted ones use 21 to 23 and 31.
    // The order can then be read from the widths alone.
    for (int W = 11; W <= 15; ++W)
        View.AppendImage(Page(W, 30, QImage::Format_RGB888));
    const auto Three =
        TiffOf({Page(21, 30, QImage::Format_RGB888), Page(22, 30, QImage::Format_RGB888),
                Page(23, 30, QImage::Format_RGB888)});
    // The stream is left at its end on purpose: inserting and appending both have to read it from
    // the start, and the same stream is used twice.
    Three->SetPosition(Three->Size());
    ZOLTImageEnMViewLib::InsertTiffStream(&View, Three.get(), false, 1);
    ZOLTImageEnMViewLib::AppendTiffStream(&View, Three.get(), false);
    TImageEnMView Other;
    Other.AppendImage(Page(31, 30, QImage::Format_RGB888));
    // A negative position puts the page at the front, as the 31 at the head of the expected list
    // shows.
    ZOLTImageEnMViewLib::CopySelected(&Other, &View, -4);
    QList<int> Widths;
    for (int I = 0; I < View.ImageCount(); ++I)
        Widths << View.Page(I).Image.width();
    // Position 1 puts 21, 22 and 23 right after page 11. Appending adds the same three at the end,
    // and the copied page 31 then moves everything back by one.
    EXPECT_EQ(Widths, (QList<int>{31, 11, 21, 22, 23, 12, 13, 14, 15, 21, 22, 23}));
    // Page 2 is the first inserted one, width 21, so its resolution has come through the TIFF
    // stream and not straight from Page.
    EXPECT_EQ(View.Page(2).Params.DpiX, 150) << "the page's parameters come with it";
    EXPECT_EQ(RaisedMessage([&] { ZOLTImageEnMViewLib::AppendTiffStream(&View, nullptr, true); }),
              QStringLiteral("AddTiffStreamInternal: no view or no stream"));
}

TEST(FaxObject, RecipientsGetIDsAndTheTemporaryFileIsPrivateAndGoesWithTheObject) {
    // Declared outside the block, so the path is still known when the fax object is gone and the
    // file can be looked for.
    QString File;
    {
        TZOLTNewFaxTIFStream Fax;
        const QString ID =
            Fax.Recipients()->Add(QStringLiteral("Dr. Jürgen Weiß"), QStringLiteral("555-0100"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(ID).hasMatch());
        ASSERT_EQ(Fax.Recipients()->Items.size(), 1);
        EXPECT_EQ(Fax.Recipients()->Items[0].ID, ID);
        EXPECT_EQ(Fax.Recipients()->Items[0].FaxNum, QStringLiteral("555-0100"));
        Fax.Stream()->WriteBytes(IEWriteTIFF({Page(40, 50, QImage::Format_Mono)}));
        File = Fax.GetTIFFile();
        // The mask covers the rights of group and others. The rights of the owner are left out,
        // because Qt may report them under more than one flag.
        const QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        EXPECT_EQ(QFileInfo(File).permissions() & Others, QFileDevice::Permissions());
        QFile Written(File);
        ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
        // The file must hold the bytes of the stream exactly, not pages encoded a second time.
        EXPECT_EQ(Written.readAll(), Fax.Stream()->Bytes());
    }
    EXPECT_FALSE(QFile::exists(File));
}

class FaxHandOver : public ::testing::Test {
protected:
    FaxHandOver() { SetZOLTGlobals(&Globals); }
    // The registered pointer refers to a member of this fixture, so it has to be cleared before
    // that member goes.
    ~FaxHandOver() override { SetZOLTGlobals(nullptr); }
    TKelvaAppGlobals Globals{nullptr, nullptr};
};

TEST_F(FaxHandOver, WithoutAReceiverTheGlobalsSayTheInterfaceIsNil) {
    TZOLTNewFaxTIFStream Fax;
    EXPECT_EQ(RaisedMessage([&] { CheckZOLTGlobalsForFaxIntf()->SendFax(&Fax); }),
              QStringLiteral("Fax interface is nil."));
    // Two different failures: above, the globals are registered but hold no fax receiver; from
    // here on no globals are registered, and the module already fails while it is constructed.
    SetZOLTGlobals(nullptr);
    EXPECT_EQ(RaisedMessage([&] { TZOLTFaxFastReport Module; }),
              QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsFax!"));
}

TEST_F(FaxHandOver, AThreePageReportIsHandedOverOnePageAtATime) {
    auto *Receiver = NewInterfaced<TFakeFaxReceiver>();
    Globals.Fax = Receiver;
    TRptDocument Report;
    for (int I = 0; I < 3; ++I) {
        TRptPage P;
        TRptItem Text;
        Text.Left = 1000;
        // Each page has its text at another height, 1000, 1500 and 2000, besides another number.
        // The images are therefore sure to differ in the comparison at the end.
        Text.Top = 1000 + I * 500;
        Text.Width = 3000;
        Text.Height = 200;
        Text.Text = QStringLiteral("Seite %1").arg(I + 1);
        P.Items << Text;
        Report.Pages << P;
    }
    TZOLTFaxFastReport Module;
    Module.Execute(Report);
    // One file per page, not one file with three pages; the loop checks that each holds exactly
    // one.
    ASSERT_EQ(Receiver->Files.size(), 3);
    QList<QImage> Pages;
    for (const QByteArray &File : Receiver->Files) {
        const QList<TTiffInfoPage> Info = TiffInfo(File);
        ASSERT_EQ(Info.size(), 1);
        // These pages keep 1700 by 2200 pixels and do not take the 1728 of the fax form used in
        // the tests above.
        EXPECT_EQ(QSize(Info[0].Width, Info[0].Height), QSize(1700, 2200));
        EXPECT_EQ(Info[0].Compression, QStringLiteral("CCITT Group 4"));
        Pages << IEReadTIFF(File).first().Image;
    }
    EXPECT_NE(Pages[0], Pages[1]) << "each hand-over holds its own page";
    EXPECT_NE(Pages[1], Pages[2]);
}

TEST(FaxReports, AQuickReportBecomesFaxPagesAfterWhatTheStreamHolds) {
    EXPECT_EQ(RaisedMessage([] { ConvertReportToTIFFStream(nullptr, TRptDocument()); }),
              QStringLiteral("ConvertReportToTIFFStream: Stream not defined!"));
    TQuickRep Report;
    auto *Band = new TQRBand(&Report);
    Band->BandType = TQRBandType::rbDetail;
    // Tall enough that the three rows do not fit on one page; the report comes to two.
    Band->Height = 5;
    auto *Label = new TQRLabel(Band);
    Label->Caption = QStringLiteral("Überweisung");
    int Rows = 0;
    // Called before each row: the counter gives true for 1, 2 and 3 and false on the fourth call,
    // which ends the report. Without that false the report would never finish.
    Report.OnNeedData = [&](TObject *, bool &MoreData) { MoreData = ++Rows <= 3; };
    TIEPage First = FaxReady();
    // The page already in the stream must be Group 4 as well, because the final check applies to
    // all pages in it.
    First.Params.TIFF_Compression = TIOTIFFCompression::ioTIFF_G4FAX;
    const auto Stream = TiffOf({First});
    RenderReportToTIFFStream(Stream.get(), &Report);
    ASSERT_EQ(Report.PageCount(), 2);
    // One page from before plus two from the report: the new pages are added and the old one is
    // kept.
    ExpectFaxPages(Stream->Bytes(), 3);
}

} // namespace
