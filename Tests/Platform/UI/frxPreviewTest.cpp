// The page preview control and the library's preview window, driven with the mouse, the wheel
// and keys; the banded engine's preview reaching the registered preview class.

#include "UiTestUtil.h"

#include "UI/frxPreview.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Each page gets one text item, numbered from 1, so three pages read "Seite 1 ü" to "Seite 3 ü"; a
// count of 0 gives a document without pages. The page size stays at its default, which the zoom
// test counts on being 8.5 by 11 inches.
TRptDocument PreviewDocument(int pages) {
    TRptDocument doc;
    doc.Title = QStringLiteral("Vorschau");
    for (int i = 1; i <= pages; ++i) {
        TRptPage page;
        TRptItem item;
        item.Text = QStringLiteral("Seite %1 ü").arg(i);
        item.Left = item.Top = 1000;
        item.Width = 3000;
        item.Height = 200;
        page.Items.append(item);
        doc.Pages.append(page);
    }
    return doc;
}

// Sends the event straight to the widget, so it has been handled when this returns. A delta of 120
// is one wheel notch, positive away from the user.
void Wheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

class LibraryPreview : public ::testing::Test {
protected:
    void SetUp() override {
        Form = TForm::CreateForm<TfrmRptPreview>(nullptr, PreviewDocument(3));
        ShowActive(*Form);
        Form->resize(700, 800);
        QApplication::processEvents();
    }
    // The form is held in a QPointer, so if it has already been destroyed this deletes null, which
    // does nothing.
    void TearDown() override { delete Form.data(); }
    void Click(QToolButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    QPointer<TfrmRptPreview> Form;
};

TEST_F(LibraryPreview, TurnsPagesWithTheButtonsAndKeys) {
    TfrxPreview *Preview = Form->Preview;
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Vorschau"));
    EXPECT_EQ(Preview->PageNo(), 1);
    EXPECT_FALSE(Form->btnFirst->isEnabled());
    EXPECT_FALSE(Form->btnPrior->isEnabled());
    EXPECT_EQ(Form->lblPage->text(), QStringLiteral("Page 1 of 3"));
    Click(Form->btnNext);
    EXPECT_EQ(Preview->PageNo(), 2);
    EXPECT_TRUE(Form->btnPrior->isEnabled());
    Click(Form->btnLast);
    EXPECT_EQ(Preview->PageNo(), 3);
    EXPECT_FALSE(Form->btnNext->isEnabled());
    EXPECT_FALSE(Form->btnLast->isEnabled());
    EXPECT_EQ(Form->lblPage->text(), QStringLiteral("Page 3 of 3"));
    Click(Form->btnPrior);
    EXPECT_EQ(Preview->PageNo(), 2);
    Click(Form->btnFirst);
    EXPECT_EQ(Preview->PageNo(), 1);

    Preview->setFocus();
    QTest::keyClick(Preview, Qt::Key_PageDown);
    QTest::keyClick(Preview, Qt::Key_PageDown);
    // The third press finds the preview on page 3 already and must leave it there.
    QTest::keyClick(Preview, Qt::Key_PageDown);
    EXPECT_EQ(Preview->PageNo(), 3) << "not beyond the last page";
    QTest::keyClick(Preview, Qt::Key_PageUp);
    EXPECT_EQ(Preview->PageNo(), 2);
}

TEST_F(LibraryPreview, ZoomsToFitAndWithCtrlWheelAndScrollsWithTheWheel) {
    TfrxPreview *Preview = Form->Preview;
    const QSize View = Preview->viewport()->size();
    Click(Form->btnWholePage);
    EXPECT_EQ(Preview->ZoomMode(), TfrxZoomMode::zmWholePage);
    // At 96 pixels to the inch an 11-inch page is 1056 pixels high at zoom 1; scaled, it may not
    // exceed the viewport.
    EXPECT_LE(11 * 96 * Preview->Zoom(), View.height());
    EXPECT_EQ(Preview->verticalScrollBar()->maximum(), 0) << "the whole page is in view";
    Click(Form->btnPageWidth);
    // The page's 816 pixels of width are fitted to the viewport less 20 pixels, give or take one
    // for rounding.
    EXPECT_NEAR(8.5 * 96 * Preview->Zoom(), View.width() - 20, 1);
    Click(Form->btn1to1);
    EXPECT_EQ(Preview->Zoom(), 1);
    EXPECT_EQ(Preview->ZoomMode(), TfrxZoomMode::zmDefault);

    Wheel(Preview->viewport(), 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Preview->Zoom(), 1.1);
    // Each notch multiplies or divides the zoom by 1.1. Two notches down from 1.1 divide by 1.21,
    // giving about 0.909.
    Wheel(Preview->viewport(), -240, Qt::ControlModifier);
    EXPECT_NEAR(Preview->Zoom(), 1.1 / 1.21, 1e-9);
    // Eighty more notches would shrink the zoom about two-thousandfold, far enough to run into the
    // lower limit, which must then be hit exactly.
    for (int i = 0; i < 80; ++i)
        Wheel(Preview->viewport(), -120, Qt::ControlModifier);
    EXPECT_EQ(Preview->Zoom(), TfrxPreview::MinZoom);

    // The wheel can only scroll a page taller than the view, so the zoom goes back to 1 and the
    // range is asserted first.
    Click(Form->btn1to1);
    ASSERT_GT(Preview->verticalScrollBar()->maximum(), 0);
    Wheel(Preview->viewport(), -120, Qt::NoModifier);
    EXPECT_GT(Preview->verticalScrollBar()->value(), 0) << "the wheel alone scrolls";
    EXPECT_EQ(Preview->Zoom(), 1);
}

TEST_F(LibraryPreview, PrintsEveryPageOnTheReportPrinter) {
    QTemporaryDir Dir;
    TRptFilePrinter Printer(Dir.path());
    // The report printer is shared by the whole process and this one lives on the stack. The
    // former printer is put back before the assertions, because a failing ASSERT leaves the test
    // at once.
    TRptPrinter *Before = ReportPrinter();
    SetReportPrinter(&Printer);
    Click(Form->btnPrint);
    SetReportPrinter(Before);
    ASSERT_EQ(Printer.Jobs().size(), 1);
    EXPECT_EQ(Printer.Jobs()[0].Title, QStringLiteral("Vorschau"));
    // The job carries 0 at both ends of its range, although the document has three pages.
    EXPECT_EQ(Printer.Jobs()[0].FirstPage, 0);
    EXPECT_EQ(Printer.Jobs()[0].LastPage, 0);
}

TEST(PreviewClass, TheBandedReportPreviewsThroughTheRegisteredClass) {
    TQuickRep Report;
    Report.ReportTitle = QStringLiteral("Liste");
    auto *Detail = new TQRBand(&Report);
    Detail->BandType = TQRBandType::rbDetail;
    auto *Label = new TQRLabel(Detail);
    Label->Caption = QStringLiteral("Zeile");

    QList<TRptDocument> Shown;
    // The callback holds Shown by reference, so it must not stay registered after this test ends;
    // registering null below removes it.
    RegisterPreviewClass([&](const TRptDocument &pages) { Shown << pages; });
    Report.Preview();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Title, QStringLiteral("Liste"));
    EXPECT_TRUE(Shown[0].PlainText().contains(QStringLiteral("Zeile")));

    RegisterPreviewClass(nullptr);
    Report.Preview();
    // Still one document: the second preview did not go through the callback.
    EXPECT_EQ(Shown.size(), 1);
    TfrmRptPreview *Window = nullptr;
    // Preview hands back no window, so it is looked up among the top-level widgets; hidden ones
    // are skipped.
    for (QWidget *W : QApplication::topLevelWidgets())
        if (auto *P = qobject_cast<TfrmRptPreview *>(W); P && P->isVisible())
            Window = P;
    ASSERT_TRUE(Window) << "the library's own preview by default";
    EXPECT_EQ(Window->Preview->PageCount(), 1);
    QPointer<TfrmRptPreview> Closing = Window;
    Window->Close();
    // A deferred delete normally waits for the event loop, which does not run here, so it is
    // delivered by hand. The QPointer then turns null if the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Closing.isNull()) << "frees itself when closed";
}

} // namespace
