/*
 * Checks how drawn pages and typed documents become fax TIFFs of one-bit pages 1728 dots wide.
 * Sources go through a converter, a fax writer, a subform or a direct export, and the bytes are
 * read back and probed for black dots in chosen rectangles. Sources are measured in pixels at 96
 * per inch and probes in fax dots, about 2.04 to a pixel, so a changed page or mark needs its
 * probes worked out again.
 */
#include "uKelvaAppGlobals.h"
#include "uRichViewProcedures.h"
#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTGraphicConverter.h"
#include "uZOLTRichViewEditFax.h"
#include "uZOLTRichViewEditSubform.h"

#include "ExceptionText.h"
#include "FaxTestSupport.h"
#include "QStringPrinting.h"
#include "RichTextTyping.h"
#include "TiffInfo.h"

#include "Imaging/ImageEnIO.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "UI/RichViewEdit.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An empty rectangle paints nothing, which is how the tests get a blank page of a given size.
QPicture Sheet(QSize Size, QRect Black) {
    return ZOLTPagePicture(Size, [&](QPainter &P) { P.fillRect(Black, Qt::black); });
}

// The area is in the page's own dots and must lie inside it. QRect's right and bottom are the last
// dots within, hence the inclusive loops: QRect(0, 0, 150, 150) visits 22500 dots.
int BlackIn(const QImage &Page, QRect Area) {
    const QImage Grey = Page.convertToFormat(QImage::Format_Grayscale8);
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            Count += qGray(Grey.pixel(X, Y)) < 128;
    return Count;
}

void ExpectFaxPages(const QByteArray &Tiff, int Count) {
    const QList<TTiffInfoPage> Info = TiffInfo(Tiff);
    ASSERT_EQ(Info.size(), Count);
    for (const TTiffInfoPage &P : Info) {
        EXPECT_EQ(P.Width, 1728);
        EXPECT_EQ(P.Bits, 1);
        EXPECT_EQ(P.Compression, QStringLiteral("CCITT Group 4"));
    }
}

struct TPrepaint {
    int Total, PageNo;
    QRect PageRect, PrintArea;
};

class TRecordingCallback : public TInterfacedObject, public IZOLTRichViewEditFaxCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTRichViewEditFaxCallback)

public:
    void PrintPagePrepaint(int TotalPages, int PageNo, QPainter &Canvas, QRect PageRect,
                           QRect PrintAreaRect) override {
        Calls.append({TotalPages, PageNo, PageRect, PrintAreaRect});
        // A mark in the top margin, where the headers go.
        Canvas.fillRect(QRect(PrintAreaRect.left(), 5, 100, 20), Qt::black);
    }
    QList<TPrepaint> Calls;
};

} // namespace

TEST(GraphicConverter, PagesAreAddedToThoseTheStreamHolds) {
    TZOLTGraphicConverter Converter;
    TMemoryStream Stream;
    const QString Refused =
        QStringLiteral("ConvertMetafileToTIFFStream: Stream not defined or metafile array empty!");
    EXPECT_EQ(
        RaisedMessage([&] { Converter.ConvertMetafileToTIFFStream(&Stream, QList<QPicture>()); }),
        Refused);
    EXPECT_EQ(RaisedMessage([&] { Converter.ConvertMetafileToTIFFStream(nullptr, QPicture()); }),
              Refused);
    EXPECT_EQ(Stream.Size(), 0);

    const QSize Letter(816, 1056);
    Converter.ConvertMetafileToTIFFStream(
        &Stream, QList<QPicture>{Sheet(Letter, QRect(0, 0, 100, 100)),
                                 Sheet(Letter, QRect(700, 900, 116, 156))});
    ExpectFaxPages(Stream.Bytes(), 2);
    EXPECT_EQ(Stream.Position(), Stream.Size());
    // The stream already holds two pages, so three blank ones must bring it to five and leave the
    // first two readable.
    Converter.ConvertMetafileToTIFFStream(
        &Stream, QList<QPicture>{Sheet(Letter, {}), Sheet(Letter, {}), Sheet(Letter, {})});
    ExpectFaxPages(Stream.Bytes(), 5);

    const QList<TIEPage> Pages = IEReadTIFF(Stream.Bytes());
    EXPECT_EQ(Pages[0].Image.size(), QSize(1728, 2155));
    // Stretched into the first 1665 dots of the line, the whole height.
    EXPECT_GT(BlackIn(Pages[0].Image, QRect(0, 0, 150, 150)), 150 * 150 * 9 / 10);
    // The block starts at 700, 900 on a page of 816 by 1056, so it lands near dot 1428 across (700
    // * 1665 / 816) and 1837 down (900 * 2155 / 1056). The probe sits well inside it.
    EXPECT_GT(BlackIn(Pages[1].Image, QRect(1600, 2100, 60, 50)), 60 * 50 * 9 / 10);
    // Dots from 1670 on lie to the right of the stretched page and must stay white.
    EXPECT_EQ(BlackIn(Pages[1].Image, QRect(1670, 0, 58, 2155)), 0);
    EXPECT_EQ(BlackIn(Pages[2].Image, Pages[2].Image.rect()), 0);
}

TEST(GraphicConverter, ALandscapePageIsTurnedOntoAFaxPage) {
    TZOLTGraphicConverter Converter;
    TMemoryStream Stream;
    // Landscape, marked at its top left.
    Converter.ConvertMetafileToTIFFStream(&Stream, Sheet(QSize(1056, 816), QRect(0, 0, 100, 100)));
    ExpectFaxPages(Stream.Bytes(), 1);
    const QImage Page = IEReadTIFF(Stream.Bytes()).first().Image;
    ASSERT_EQ(Page.size(), QSize(1728, 2155));
    // A quarter turn counter-clockwise takes the top left to the bottom left.
    EXPECT_GT(BlackIn(Page, QRect(0, 2155 - 150, 150, 150)), 150 * 150 * 9 / 10);
    // The mark is about 204 dots wide, so an unturned page would show it here.
    EXPECT_EQ(BlackIn(Page, QRect(0, 0, 300, 300)), 0);
}

TEST(RichViewEditFax, EachPageOfTheDocumentBecomesAFaxPageAfterItsHeaders) {
    TRichViewEdit Edit;
    TypePages(Edit, {QStringLiteral("Erste Seite"), QStringLiteral("Zweite Seite ÄÖÜ"),
                     QStringLiteral("Dritte Seite")});
    auto *Callback = NewInterfaced<TRecordingCallback>();
    TInterfacePtr<IZOLTRichViewEditFaxCallback> Ref(Callback);
    TZOLTRichViewEditFax Fax(Callback);
    EXPECT_TRUE(RaisedMessage([&] {
                    Fax.SaveTiffToStream(Edit, Edit.Style(), nullptr);
                }).startsWith(QStringLiteral("Outstream must be defined!")));

    TMemoryStream Out;
    Out.WriteBytes("left over");
    Out.Clear();
    Fax.SaveTiffToStream(Edit, Edit.Style(), &Out);
    // The converter stops at the stream's end, but this save leaves the stream rewound, ready for
    // a reader.
    EXPECT_EQ(Out.Position(), 0);
    ExpectFaxPages(Out.Bytes(), 3);
    ASSERT_EQ(Callback->Calls.size(), 3);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Callback->Calls[I].Total, 3);
        EXPECT_EQ(Callback->Calls[I].PageNo, I + 1);
        // Letter size in pixels. For the print area below, 10 mm comes to 37.8 pixels: cut to
        // whole numbers that gives 37 at the left and top, and 816 - 37.8 and 1056 - 37.8 give 778
        // and 1018.
        EXPECT_EQ(Callback->Calls[I].PageRect, QRect(0, 0, 816, 1056));
        // 10 mm at 96 dots per inch.
        EXPECT_EQ(Callback->Calls[I].PrintArea, QRect(QPoint(37, 37), QPoint(778, 1018)));
    }
    for (const TIEPage &Page : IEReadTIFF(Out.Bytes())) {
        // The mark covers pixels 37 to 136 across and 5 to 24 down, roughly dots 76 to 279 and 11
        // to 50, so this probe lies inside it. The next one starts at dot 70 down, below the mark,
        // and counts text alone.
        EXPECT_GT(BlackIn(Page.Image, QRect(80, 12, 180, 36)), 1000) << "the callback's mark";
        EXPECT_GT(BlackIn(Page.Image, QRect(70, 70, 600, 60)), 50) << "the page's text";
    }
}

class RichViewEditFaxing : public ::testing::Test {
protected:
    // Globals is a member, so it is built before this body publishes its address and still exists
    // when the destructor's body withdraws it.
    RichViewEditFaxing() { SetZOLTGlobals(&Globals); }
    ~RichViewEditFaxing() override { SetZOLTGlobals(nullptr); }
    TKelvaAppGlobals Globals{nullptr, nullptr};
};

TEST_F(RichViewEditFaxing, TheSubformFaxesAndSavesItsDocumentAsFaxPages) {
    QWidget Window;
    auto *F = TfrmZOLTRichViewEditSubform::CreateNonDB<TfrmZOLTRichViewEditSubform>(
        &Window, TZOLTRichViewEditSubformFormat::rvfRVF, nullptr, nullptr, false, false);
    TypePages(*F->rveMain, {QStringLiteral("Sehr geehrte Frau Ørsted,"), QStringLiteral("Grüße")});
    // The globals are looked up when Fax runs, not when the form is made, so withdrawing them here
    // is enough to raise the error.
    SetZOLTGlobals(nullptr);
    EXPECT_EQ(RaisedMessage([&] { F->Fax(); }),
              QStringLiteral("ZOLTGlobals does not support IZOLTGlobalsFax!"));
    SetZOLTGlobals(&Globals);
    auto *Receiver = NewInterfaced<TFakeFaxReceiver>();
    Globals.Fax = Receiver;
    F->Fax();
    ASSERT_EQ(Receiver->Files.size(), 1);
    ExpectFaxPages(Receiver->Files[0], 2);

    TMemoryStream Merged;
    F->SaveMergedTiffToStream(Merged);
    EXPECT_EQ(Merged.Bytes(), Receiver->Files[0]);
}

TEST(RichViewToTiff, TheRunningTextIsOnEveryPageButTheFirst) {
    TRichViewEdit Edit;
    TypePages(Edit, {QStringLiteral("Eins"), QStringLiteral("Zwei"), QStringLiteral("Drei")});
    // Where the line goes: half an inch from the top left, above the text's top margin.
    const QRect Line(90, 90, 600, 40);
    // The empty text is the control: with it the strip must stay without a line on the later pages
    // too.
    for (const QString &Text : {QString(), QStringLiteral("Patient: Jürgen Ærø, 01/02/1960")}) {
        TMemoryStream Stream;
        RichViewToTiff(Edit, nullptr, &Stream, Text);
        ExpectFaxPages(Stream.Bytes(), 3);
        const QList<TIEPage> Pages = IEReadTIFF(Stream.Bytes());
        EXPECT_EQ(BlackIn(Pages[0].Image, Line), 0) << Text.toStdString();
        for (int I = 1; I < 3; ++I)
            EXPECT_EQ(BlackIn(Pages[I].Image, Line) > 100, !Text.isEmpty())
                << Text.toStdString() << I;
        EXPECT_GT(BlackIn(Pages[1].Image, QRect(90, 140, 400, 60)), 50) << "the page's text";
    }
}
