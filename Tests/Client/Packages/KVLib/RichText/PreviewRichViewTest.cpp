/*
 * Drives the print preview window end to end: header and body are typed into rich text editors, a
 * factory prints them into a preview, and the checks go through its toolbar, through a PDF read
 * back as text, through painted pixels or through the TIFF a fax hands over. The fixture's Preview
 * builds such a window, and the window then owns the factory and reaches it through FactoryToFree.
 * The fax switch and the captured faxes sit in the globals object, so a test sets the switch
 * before it calls Preview.
 */
#include "uPreviewRichView.h"
#include "uZOLTFaxInclude.h"
#include "uZOLTGlobalsFax.h"
#include "uZOLTPreviewRichView.h"

#include "FaxTestSupport.h"
#include "QStringPrinting.h"
#include "RichTextTyping.h"
#include "TiffInfo.h"
#include "ZOLTEditorTestSupport.h"

#include "UI/RichViewEdit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// A failed assertion returns from Click only, so the calling test goes on and its next check on
// the page number fails too.
void Click(QToolBar *Bar, QAction *Action) {
    QWidget *Button = Bar->widgetForAction(Action);
    ASSERT_NE(Button, nullptr);
    QTest::mouseClick(Button, Qt::LeftButton);
}

// Globals that can fax, noting every hand-over's TIFF.
class TFaxGlobals : public TEditorTestGlobals, public IZOLTGlobalsFax {
public:
    using TEditorTestGlobals::TEditorTestGlobals;
    // CanFax is read at each query rather than once. With it false the fax interface is left to
    // the base class, which is how a test plays an application without fax support.
    HRESULT QueryInterface(const TGUID &IID, void **Obj) override {
        if (CanFax && QueryInterfaceOf<IZOLTGlobalsFax>(this, IID, Obj))
            return S_OK;
        return TEditorTestGlobals::QueryInterface(IID, Obj);
    }
    void SendFax(TZOLTNewFax *FaxInfo) override { Files << TFakeFaxReceiver::HandedOver(FaxInfo); }
    QList<QByteArray> Files;
    bool CanFax = true;
};

class TTestFactory : public TZOLTPreviewRichViewFactory {
protected:
    // Prints made through this factory open the TfrmPreviewRichView that the tests look up
    // afterwards with Last.
    TfrmZOLTPreviewRichView *NeedPreviewForm() override {
        return TfrmZOLTForm::CreateMDISizeable<TfrmPreviewRichView>(&Application());
    }
};

QStringList PdfPages(TZOLTPreviewRichViewFactory &Factory) {
    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath(QStringLiteral("pages.pdf"));
    {
        // The inner block destroys the writer before the file is read. Without it the PDF could
        // still be incomplete when its text is extracted.
        QPdfWriter Writer(Pdf);
        Writer.setResolution(300);
        Factory.PrintTo(Writer);
    }
    QStringList Pages = PdfPageTexts(Pdf);
    // The extracted text can carry blanks and page feeds at its ends; trimming lets a test ask
    // what a page starts with.
    for (QString &Page : Pages)
        Page = Page.trimmed();
    return Pages;
}

class PreviewRichView : public TZOLTGlobalsTest<TFaxGlobals, 900, 700> {
protected:
    // A preview of the pages typed, under the header lines typed.
    TfrmPreviewRichView *Preview(const QStringList &Pages, const QStringList &Header) {
        auto *Factory = new TTestFactory;
        // Body is gone once Preview returns, while the tests go on to print, paint and fax from
        // the factory. The print therefore must not depend on this editor staying alive.
        TRichViewEdit Body;
        TypePages(Body, Pages);
        TRichViewEdit *H = Factory->Settings().Header();
        for (int I = 0; I < Header.size(); ++I) {
            // Return goes between the header lines and not after the last one, which would add an
            // empty paragraph and make the header taller.
            if (I > 0)
                QTest::keyClick(H, Qt::Key_Return);
            TypeText(H, Header[I]);
        }
        Factory->Print(true, QStringLiteral("Brief an Frau Ørsted"), Body);
        return Last<TfrmPreviewRichView>();
    }
};

} // namespace

TEST(PreviewRichViewSettings, MarginsAreWholeMillimetresReadBackInInches) {
    TZOLTPreviewRichViewAdvancedSettings S;
    EXPECT_EQ(S.LeftMarginMM, -1);
    S.SetLeftMarginIN(1.0f);
    // One inch is 25.4 mm and is kept as 25. Read back, 25 / 25.4 is 0.984, given as 0.98. Half an
    // inch is 12.7 mm and rounds up to 13.
    EXPECT_EQ(S.LeftMarginMM, 25);
    EXPECT_FLOAT_EQ(S.LeftMarginIN(), 0.98f);
    S.SetRightMarginIN(0.5f);
    EXPECT_EQ(S.RightMarginMM, 13);
    TypeText(S.Body(), QStringLiteral("Größe"));
    TZOLTPreviewRichViewAdvancedSettings Copy;
    Copy.Assign(S);
    EXPECT_EQ(Copy.LeftMarginMM, 25);
    EXPECT_EQ(Copy.RightMarginMM, 13);
    // A margin that was not set stays at -1 through Assign instead of turning into a real width.
    EXPECT_EQ(Copy.BottomMarginMM, -1);
    EXPECT_EQ(Copy.Body()->PlainText(), QStringLiteral("Größe"));
}

TEST_F(PreviewRichView, EveryPageStartsWithTheHeaderAndTheToolbarTurnsPages) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    TfrmPreviewRichView *W =
        Preview({QStringLiteral("Erste Seite"), QStringLiteral("Zweite Seite"),
                 QStringLiteral("Dritte Seite")},
                {QStringLiteral("Praxis Dr. Jürgen Ærø"), QStringLiteral("Hauptstraße 1")});
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->Caption(), QStringLiteral("Brief an Frau Ørsted"));
    EXPECT_TRUE(W->itmFax->isVisible());
    EXPECT_EQ(W->PageCount(), 3);
    EXPECT_EQ(W->CurrentPage(), 1);
    EXPECT_FALSE(W->itmPrevious->isEnabled());
    Click(W->tbrMain, W->itmLast);
    EXPECT_EQ(W->CurrentPage(), 3);
    Click(W->tbrMain, W->itmPrevious);
    EXPECT_EQ(W->CurrentPage(), 2);

    // The pages are printed while page 2 is on show, so that the later check can tell whether
    // printing moved the preview.
    const QStringList Pages = PdfPages(*W->FactoryToFree);
    ASSERT_EQ(Pages.size(), 3);
    const QStringList Texts = {QStringLiteral("Erste"), QStringLiteral("Zweite"),
                               QStringLiteral("Dritte")};
    for (int I = 0; I < 3; ++I) {
        EXPECT_TRUE(Pages[I].startsWith(QStringLiteral("Praxis Dr. Jürgen Ærø")))
            << Pages[I].toStdString();
        EXPECT_LT(Pages[I].indexOf(QStringLiteral("Hauptstraße 1")), Pages[I].indexOf(Texts[I]))
            << Pages[I].toStdString();
    }
    EXPECT_EQ(W->CurrentPage(), 2) << "printing leaves the page shown";

    // The window frees its factory.
    QPointer<TfrmPreviewRichView> Gone = W;
    // Closing only releases the window; FreeReleased then carries out the deletion, and the
    // QPointer turns null when the object is really gone.
    W->Close();
    FreeReleased();
    EXPECT_TRUE(Gone.isNull());
}

TEST_F(PreviewRichView, AnEmptyHeaderTakesNoHeight) {
    // The tops of the bands of rows with ink, from the print area's top.
    const auto InkBands = [](TZOLTPreviewRichViewFactory &F) {
        // 816 by 1056 is 8.5 by 11 inches at 96 dots to the inch. Printable and physical size are
        // equal, so no unprintable border shifts the result.
        TZOLTPrinterPageMetrics M;
        M.PrintableWidth = M.PhysicalWidth = 816;
        M.PrintableHeight = M.PhysicalHeight = 1056;
        // The factory is laid out for these metrics first, because DrawPage and PrintAreaRect are
        // used with that layout.
        F.FormatDoc(M);
        QImage Page(816, 1056, QImage::Format_RGB32);
        Page.fill(Qt::white);
        {
            QPainter P(&Page);
            F.DrawPage(P, true);
        }
        QList<int> Tops;
        // A band begins at a row with a dark pixel that follows a row without one. With ink in
        // rows 100 to 110 and 130 to 140 and a print area starting at 96, the result is 4 and 34.
        bool InBand = false;
        for (int Y = 0; Y < Page.height(); ++Y) {
            bool Ink = false;
            for (int X = 0; X < Page.width() && !Ink; ++X)
                Ink = qGray(Page.pixel(X, Y)) < 128;
            if (Ink && !InBand)
                Tops << Y - F.PrintAreaRect().top();
            InBand = Ink;
        }
        return Tops;
    };
    TfrmPreviewRichView *Plain = Preview({QStringLiteral("Text")}, {});
    ASSERT_NE(Plain, nullptr);
    const QList<int> PlainTops = InkBands(*Plain->FactoryToFree);
    ASSERT_EQ(PlainTops.size(), 1);
    EXPECT_GE(PlainTops[0], 0);
    EXPECT_LT(PlainTops[0], 12) << "the body starts at the top of the print area";
    TfrmPreviewRichView *Headed = Preview({QStringLiteral("Text")}, {QStringLiteral("Kopf")});
    ASSERT_NE(Headed, nullptr);
    const QList<int> HeadedTops = InkBands(*Headed->FactoryToFree);
    ASSERT_EQ(HeadedTops.size(), 2);
    EXPECT_NEAR(HeadedTops[0], PlainTops[0], 2) << "the header where the body was";
    EXPECT_GT(HeadedTops[1], HeadedTops[0] + 10) << "the body under it";
}

TEST_F(PreviewRichView, FaxSendsEveryPageAsOneFax) {
    TfrmPreviewRichView *W = Preview({QStringLiteral("Seite eins"), QStringLiteral("Seite zwei")},
                                     {QStringLiteral("Kopf")});
    ASSERT_NE(W, nullptr);
    // Page 2 is shown before the fax is sent, which gives the final check for page 1 something to
    // prove.
    Click(W->tbrMain, W->itmNext);
    Click(W->tbrMain, W->itmFax);
    ASSERT_EQ(FGlobals->Files.size(), 1);
    const QList<TTiffInfoPage> Info = TiffInfo(FGlobals->Files[0]);
    ASSERT_EQ(Info.size(), 2);
    for (const TTiffInfoPage &P : Info) {
        EXPECT_EQ(QSize(P.Width, P.Height), QSize(1728, 2155));
        EXPECT_EQ(P.Compression, QStringLiteral("CCITT Group 4"));
    }
    EXPECT_EQ(W->CurrentPage(), 1) << "the preview is reset";
}

TEST_F(PreviewRichView, FaxIsHiddenWhenTheApplicationCannotFax) {
    // The switch has to be off before the preview is made, since the window is only looked at
    // after it has been built.
    FGlobals->CanFax = false;
    TfrmPreviewRichView *W = Preview({QStringLiteral("Text")}, {});
    ASSERT_NE(W, nullptr);
    EXPECT_FALSE(W->itmFax->isVisible());
}
