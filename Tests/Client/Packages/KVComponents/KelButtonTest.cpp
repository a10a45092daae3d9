/*
 * Drives TKelButton through its setters, simulated clicks and key presses, then checks the state
 * it reports, the handlers that ran and the pixels it painted. Buttons stand alone where their own
 * state is enough, and sit in a form, panel or dialog where a click or key depends on the
 * surroundings. The later tests give the free image and color functions small inputs whose results
 * can be worked out by hand.
 */
#include "ComponentsTestUtil.h"

#include "KelButton.h"
#include "KelGraphicsLibrary.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QImage Strip(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A strip holds several images when its width is a whole multiple of its height, up to four: 64 /
// 16 gives 4. 80 / 16 would be 5, and 30 is no multiple of 16, so both count as one image.
TEST(KelButtonTest, TheGlyphsShapeGivesTheNumberOfImages) {
    const struct {
        int width, height, numGlyphs;
    } cases[] = {{64, 16, 4}, {80, 16, 1}, {30, 16, 1}, {32, 16, 2}, {48, 16, 3}, {16, 16, 1}};
    for (const auto &c : cases) {
        TKelButton button;
        button.SetNumGlyphs(3);
        button.SetGlyph(Strip(c.width, c.height));
        EXPECT_EQ(button.NumGlyphs(), c.numGlyphs) << c.width << " x " << c.height;
    }
}

// The two setters treat bad values differently: the image count moves to the nearer end of 1 to 4,
// while a margin of -5 is ignored and the old 3 stays. A margin of -1 is legal.
TEST(KelButtonTest, OutOfRangeValuesAreKeptInRange) {
    TKelButton button;
    button.SetNumGlyphs(7);
    EXPECT_EQ(button.NumGlyphs(), 4);
    button.SetNumGlyphs(0);
    EXPECT_EQ(button.NumGlyphs(), 1);
    button.SetMargin(3);
    button.SetMargin(-5);
    EXPECT_EQ(button.Margin(), 3);
    button.SetMargin(-1);
    EXPECT_EQ(button.Margin(), -1);
}

TEST(KelButtonTest, KindsMakeDefaultAndCancelButtons) {
    const struct {
        TKelButtonKind kind;
        bool isDefault, isCancel;
    } cases[] = {
        {TKelButtonKind::kbkOK, true, false},     {TKelButtonKind::kbkYes, true, false},
        {TKelButtonKind::kbkCancel, false, true}, {TKelButtonKind::kbkNo, false, true},
        {TKelButtonKind::kbkClose, false, false}, {TKelButtonKind::kbkAll, false, false},
    };
    for (const auto &c : cases) {
        TKelButton button;
        button.SetCaption(QStringLiteral("Go"));
        button.SetKind(c.kind);
        SCOPED_TRACE(KelButtonKindInfo().Name(int(c.kind)).toStdString());
        EXPECT_EQ(button.Default(), c.isDefault);
        EXPECT_EQ(button.Cancel(), c.isCancel);
        EXPECT_EQ(button.NumGlyphs(), 2);
        EXPECT_EQ(button.Kind(), c.kind);
        EXPECT_EQ(button.Caption(), QStringLiteral("Go")) << "kinds set no caption";
        EXPECT_EQ(button.ModalResult(), mrNone);
    }
}

// Kind() answers for the button's present state, not for the last SetKind call: changing Default
// or the glyph afterwards is enough to make it kbkCustom.
TEST(KelButtonTest, AKindReadsCustomOnceItNoLongerMatches) {
    TKelButton ok;
    ok.SetKind(TKelButtonKind::kbkOK);
    ok.SetDefault(false);
    EXPECT_EQ(ok.Kind(), TKelButtonKind::kbkCustom);
    TKelButton cancel;
    cancel.SetKind(TKelButtonKind::kbkCancel);
    cancel.SetGlyph(Strip(16, 16));
    EXPECT_EQ(cancel.Kind(), TKelButtonKind::kbkCustom);
}

TEST(KelButtonTest, ACloseButtonClosesItsFormWithoutAClickEvent) {
    QWidget form;
    auto *close = new TKelButton;
    close->SetParent(&form);
    close->SetKind(TKelButtonKind::kbkClose);
    int clicks = 0;
    close->OnClick = [&clicks](TObject *) { ++clicks; };
    form.show();
    close->click();
    EXPECT_TRUE(form.isHidden());
    EXPECT_EQ(clicks, 0);

    // Without a form around it, the click is an ordinary one.
    TKelButton alone;
    alone.SetKind(TKelButtonKind::kbkClose);
    alone.OnClick = [&clicks](TObject *) { ++clicks; };
    alone.click();
    EXPECT_EQ(clicks, 1);
}

// A bare container that is a Qt widget and a TControl at once, so that it can be a button's parent
// and carry a help context.
class TPanel : public QWidget, public TControl {
public:
    TPanel()
        : QWidget(nullptr)
        , TControl(nullptr, this) {}
};

// The first context other than 0 on the way up the parents wins. While inner has none, the click
// shows outer's 1200; once inner has 1250, that nearer one is shown. OnClick runs when both are 0.
TEST(KelButtonTest, AHelpButtonShowsTheNearestHelpContext) {
    QList<int> shown;
    // The handler refers to the local list, so the previous one has to be back in place before the
    // test returns.
    const THelpHandler previous = SetHelpHandler([&shown](int context) { shown << context; });
    TPanel outer, inner;
    inner.SetParent(&outer);
    auto *help = new TKelButton;
    help->SetParent(&inner);
    help->SetKind(TKelButtonKind::kbkHelp);
    int clicks = 0;
    help->OnClick = [&clicks](TObject *) { ++clicks; };
    outer.SetHelpContext(1200);
    help->click();
    inner.SetHelpContext(1250);
    help->click();
    EXPECT_EQ(shown, QList<int>({1200, 1250}));
    EXPECT_EQ(clicks, 0);
    outer.SetHelpContext(0);
    inner.SetHelpContext(0);
    help->click();
    EXPECT_EQ(clicks, 1) << "no help context: an ordinary click";
    SetHelpHandler(previous);
}

// A form with an edit, an OK (default) and a Cancel button.
class DialogKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto *layout = new QVBoxLayout(&form);
        edit = new QLineEdit;
        ok = new TKelButton;
        cancel = new TKelButton;
        ok->SetKind(TKelButtonKind::kbkOK);
        cancel->SetKind(TKelButtonKind::kbkCancel);
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        ok->OnClick = [this](TObject *) { clicks << QStringLiteral("ok"); };
        cancel->OnClick = [this](TObject *) { clicks << QStringLiteral("cancel"); };
        ShowActive(form);
        edit->setFocus();
    }
    QWidget form;
    QLineEdit *edit = nullptr;
    TKelButton *ok = nullptr;
    TKelButton *cancel = nullptr;
    QStringList clicks;
};

TEST_F(DialogKeysTest, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(clicks, QStringList({"ok", "cancel"}));
}

// With the focus on cancel, Return goes to it although ok is the default. With ClickOnReturn off
// the key clicks nothing; it doesn't fall back to ok.
TEST_F(DialogKeysTest, EnterOnAFocusedButtonIsThatButtons) {
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(clicks, QStringList({"cancel"}));
    cancel->SetClickOnReturn(false);
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(clicks, QStringList({"cancel"})) << "neither it nor the default button";
}

TEST(KelButtonTest, TheModalResultEndsADialogUnlessTheHandlerAborts) {
    QDialog dialog;
    auto *button = new TKelButton;
    button->SetParent(&dialog);
    button->SetModalResult(mrYes);
    bool refuse = true;
    // Abort() leaves the handler early and the modal result is then not applied, so the first
    // click keeps the dialog open. The second click returns normally and closes it with mrYes.
    button->OnClick = [&refuse](TObject *) {
        if (refuse)
            Abort();
    };
    dialog.show();
    button->click();
    EXPECT_TRUE(dialog.isVisible());
    refuse = false;
    button->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrYes);
}

TEST(KelButtonTest, AutoSizeFitsCaptionAndGlyph) {
    TKelButton button;
    button.SetCaption(QStringLiteral("&Save"));
    button.SetGlyph(Strip(32, 16));
    button.SetAutoSize(true);
    // The ampersand marks the shortcut letter and takes no room, so the width is measured from
    // "Save".
    EXPECT_EQ(button.width(), button.fontMetrics().horizontalAdvance(QStringLiteral("Save")) + 16);
    button.SetShowCaption(false);
    button.SetGlyph(QImage());
    button.SetAutoSize(true);
    EXPECT_EQ(button.width(), 10);
}

TEST(KelButtonTest, PaintsTheGlyphTheDisabledImageAndTheMenuArrow) {
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    // Both 16 x 16 images get an 8 x 8 square in the middle, red in the first and blue in the
    // second. The magenta around it reaches the lower-left corner, which makes it the clear color.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) {
            strip.setPixel(x, y, qRgb(255, 0, 0));
            strip.setPixel(x + 16, y, qRgb(0, 0, 255));
        }
    TKelButton button;
    button.resize(40, 30);
    button.SetGlyph(strip);
    button.SetMargin(4);
    // The glyph sits Margin from the left, centred vertically; its lower-left color is clear.
    QImage up = button.grab().toImage();
    // The image starts at x = 4 + 2 = 6 and y = (30 - 16) / 2 = 7. Adding 8 to both lands in the
    // square, adding 1 in the magenta around it.
    EXPECT_EQ(up.pixel(4 + 2 + 8, 7 + 8), qRgb(255, 0, 0));
    EXPECT_NE(up.pixel(4 + 2 + 1, 7 + 1), qRgb(255, 0, 255));
    button.SetEnabled(false);
    EXPECT_EQ(button.grab().toImage().pixel(4 + 2 + 8, 7 + 8), qRgb(0, 0, 255));

    QMenu menu;
    button.SetEnabled(true);
    button.SetDropdownMenu(&menu);
    const QColor arrow = button.grab().toImage().pixel(40 - 9 + 2, 30 / 2 - 1);
    EXPECT_LT(arrow.lightness(), 100);
}

// The scale is the smallest of maxW / w, maxH / h and 1. For 400 x 100 into 200 x 40 that is 0.4,
// giving 160 x 40, while 100 x 50 keeps its size. A flat picture can end with a height of 0.
TEST(KelGraphicsLibraryTest, ProportionalSizesFitTheBoxWithoutGrowing) {
    const struct {
        int w, h, maxW, maxH, newW, newH;
    } cases[] = {
        {400, 300, 200, 200, 200, 150},
        {300, 400, 200, 200, 150, 200},
        {100, 50, 200, 200, 100, 50},
        {400, 100, 200, 40, 160, 40},
        {4, 1, 2, 2, 2, 0}, // 0.5 rounds to even
    };
    for (const auto &c : cases) {
        int w = -1, h = -1;
        CalculateProportional(c.w, c.h, c.maxW, c.maxH, w, h);
        EXPECT_EQ(QSize(w, h), QSize(c.newW, c.newH))
            << c.w << "x" << c.h << " into " << c.maxW << "x" << c.maxH;
    }
}

TEST(KelGraphicsLibraryTest, ColorsSplitAndJoinWithRedInTheLowByte) {
    EXPECT_EQ(KelRGBToColor(0x12, 0x34, 0x56), 0x563412);
    int r = 0, g = 0, b = 0;
    KelColorToRGB(0x563412, r, g, b);
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(0x12, 0x34, 0x56));
}

// Shrinking 4 x 2 to 2 x 1 makes each target pixel the mean of a 2 x 2 box. The right box has a
// green sum of 3 * 255 + 254 = 1019, and 1019 / 4 = 254.75.
TEST(KelGraphicsLibraryTest, ReduceBitmapAveragesEachBox) {
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(Qt::black);
    source.setPixel(2, 0, qRgb(255, 255, 255));
    source.setPixel(3, 0, qRgb(255, 255, 255));
    source.setPixel(2, 1, qRgb(255, 255, 255));
    source.setPixel(3, 1, qRgb(255, 254, 255));
    QImage target(2, 1, QImage::Format_RGB32);
    target.fill(Qt::green);
    EXPECT_TRUE(ReduceBitmap(source, target, 0, 0, 4, 2, 0, 0, 2, 1));
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
    // 254.75 rounds to 255.
    EXPECT_EQ(target.pixel(1, 0), qRgb(255, 255, 255));

    QImage one(1, 1, QImage::Format_RGB32);
    ReduceBitmap(source, one, 0, 0, 2, 1, 0, 0, 1, 1);
    EXPECT_EQ(one.pixel(0, 0), qRgb(0, 0, 0));
    QImage pair(2, 1, QImage::Format_RGB32);
    pair.fill(Qt::black);
    pair.setPixel(1, 0, qRgb(255, 255, 255));
    ReduceBitmap(pair, one, 0, 0, 2, 1, 0, 0, 1, 1);
    EXPECT_EQ(one.pixel(0, 0), qRgb(128, 128, 128)) << "127.5 rounds to even";

    QImage rows(1, 4, QImage::Format_RGB32);
    rows.fill(Qt::green);
    QList<int> percents;
    // The callback gets the share of target rows done: 0, 25 and 50 before rows 0, 1 and 2 of
    // four. Returning false at 50 stops the work, so the function returns false and row 3 keeps
    // its green.
    EXPECT_FALSE(ReduceBitmap(source, rows, 0, 0, 4, 2, 0, 0, 1, 4, [&percents](int p) {
        percents << p;
        return p < 50;
    }));
    EXPECT_EQ(percents, QList<int>({0, 25, 50}));
    EXPECT_EQ(rows.pixel(0, 3), QColor(Qt::green).rgb());
}

} // namespace
