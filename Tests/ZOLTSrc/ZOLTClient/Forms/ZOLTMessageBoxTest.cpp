/*
 * Runs real message boxes and checks their layout, focus, sounds, help and answers. Execute and
 * the message functions do not return until the box is answered, so a test first creates a
 * TBoxAnswerer, whose timer finds the open form and clicks a button from inside that wait. What
 * the form looks like has to be copied into local variables while it is up, and is mostly compared
 * after the call returns. The sound player and the help handler are shared by the whole program,
 * so whoever replaces one puts the old one back.
 */
#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include "UI/Forms.h"

#include "UiTestSupport.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Keeps the sounds played while it lives.
class TSoundRecorder {
public:
    // The player holds a pointer to this object, so the recorder must stay where it was built and
    // must not be copied.
    TSoundRecorder() {
        FPrevious = SetZOLTSoundPlayer([this](const QString &Alias) { Played << Alias; });
    }
    // Without this the program would go on calling a player whose recorder is gone.
    ~TSoundRecorder() { SetZOLTSoundPlayer(FPrevious); }
    QStringList Played;

private:
    TZOLTSoundPlayer FPrevious;
};

// Answers the next framework message box once it is up: Look sees it first, then Answer picks
// the button (the focused one when it answers nil).
class TBoxAnswerer {
public:
    using TLook = std::function<void(TfrmMessageBox *Box)>;
    using TAnswer = std::function<TKelButton *(TfrmMessageBox *Box)>;

    // Both functions may be left out. Without Look nothing is inspected, and without Answer the
    // focused button is clicked.
    TBoxAnswerer(TLook Look = {}, TAnswer Answer = {})
        : FLook(std::move(Look))
        , FAnswer(std::move(Answer)) {
        // The connection has no receiver object, but it ends with FTimer, which is a member, so
        // Poll cannot run after the answerer is gone.
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        // The timer fires while an event loop runs, which is what a waiting box provides. It keeps
        // going after an answer, so one answerer can serve several boxes in turn.
        FTimer.start(5);
    }
    QStringList Texts;
    int Answered = 0;

private:
    void Poll() {
        auto *box = qobject_cast<TfrmMessageBox *>(Screen().ActiveForm());
        if (!box) {
            // The box may be up without being the active form, for instance when the desktop has
            // not given it the focus. Then the visible top-level windows are searched, and the
            // last match is taken.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<TfrmMessageBox *>(w); b && b->isVisible())
                    box = b;
        }
        // FLast makes sure that a box is handled once, although the timer may fire again before it
        // has closed.
        if (!box || !box->isVisible() || box == FLast)
            return;
        // This is set before Look runs: if Look lets events through, a nested Poll finds the same
        // box and returns at once.
        FLast = box;
        Texts << box->lblMessage1->text();
        if (FLook)
            FLook(box);
        TKelButton *button = FAnswer ? FAnswer(box) : nullptr;
        if (!button)
            button = qobject_cast<TKelButton *>(box->focusWidget());
        // Counted before the click, and also when Look has closed the box itself, so Answered is
        // the number of boxes seen and not of clicks made.
        ++Answered;
        // Look may have answered already.
        if (button && box->ModalResult() == mrNone)
            QTest::mouseClick(button, Qt::LeftButton);
    }

    TLook FLook;
    TAnswer FAnswer;
    // A QPointer becomes null when its form is deleted, so a later form at the same address still
    // counts as a new one.
    QPointer<TfrmMessageBox> FLast;
    QTimer FTimer;
};

// Gives the visible buttons as name@top, in a fixed order that does not depend on their place. Yes
// at 8 and No at 36 give "bbnYes@8", "bbnNo@36".
QStringList ShownButtons(TfrmMessageBox *box) {
    QStringList names;
    for (TKelButton *b : {box->bbnYes, box->bbnNo, box->bbnOk, box->bbnCancel, box->bbnHelp})
        if (b->isVisibleTo(box))
            names << b->Name() + QLatin1Char('@') + QString::number(b->Top());
    return names;
}

// The recorder is built anew for each test and takes the place of the program's player, so the
// boxes make no real sound during these tests.
class ZOLTMessageBox : public ::testing::Test {
protected:
    TSoundRecorder Sounds;
};

// What each kind and set of buttons looks like, where the focus starts and what it answers.
TEST_F(ZOLTMessageBox, ShowsTheButtonsOfEachKindAndAnswersWithTheFocusedOne) {
    using K = TZOLTMessageBoxKind;
    using B = TZOLTMessageBoxButtons;
    using R = TZOLTMessageBoxResult;
    struct TCase {
        K Kind;
        B Buttons;
        // Counts the buttons from 1. Values out of range are used on purpose: 0 lands on the first
        // button, and 5 on a Yes and No box lands on the second.
        int DefaultButton;
        int HelpContext;
        bool PlaySound;
        // Tops run in steps of 28 from 8, so Help comes at 64 after two other buttons. A help
        // context other than 0 is what brings Help up.
        QStringList Shown;
        const char *Focused;
        // An empty name means that no sound may be played.
        const char *Sound;
        // The answerer clicks the focused button, so this must be the answer that belongs to
        // Focused.
        R Result;
    };
    const TCase cases[] = {
        {K::fkInformation, B::fbOk, 1, 0, true, {"bbnOk@8"}, "bbnOk", "Asterisk", R::frOk},
        {K::fkError, B::fbOk, 3, 0, true, {"bbnOk@8"}, "bbnOk", "Exclamation", R::frOk},
        {K::fkWarning,
         B::fbOkCancel,
         2,
         0,
         true,
         {"bbnOk@8", "bbnCancel@36"},
         "bbnCancel",
         "Asterisk",
         R::frCancel},
        {K::fkConfirmation,
         B::fbYesNo,
         2,
         0,
         true,
         {"bbnYes@8", "bbnNo@36"},
         "bbnNo",
         "Question",
         R::frNo},
        {K::fkConfirmation,
         B::fbYesNo,
         5,
         0,
         true,
         {"bbnYes@8", "bbnNo@36"},
         "bbnNo",
         "Question",
         R::frNo},
        {K::fkInformation,
         B::fbYesNo,
         0,
         0,
         false,
         {"bbnYes@8", "bbnNo@36"},
         "bbnYes",
         "",
         R::frYes},
        {K::fkConfirmation,
         B::fbYesNoCancel,
         3,
         0,
         true,
         {"bbnYes@8", "bbnNo@36", "bbnCancel@64"},
         "bbnCancel",
         "Question",
         R::frCancel},
        {K::fkCustom,
         B::fbYesNoCancel,
         2,
         0,
         true,
         {"bbnYes@8", "bbnNo@36", "bbnCancel@64"},
         "bbnNo",
         "Asterisk",
         R::frNo},
        {K::fkWarning,
         B::fbOkCancel,
         1,
         1417,
         false,
         {"bbnOk@8", "bbnCancel@36", "bbnHelp@64"},
         "bbnOk",
         "",
         R::frOk},
        {K::fkConfirmation,
         B::fbYesNoYesToAll,
         1,
         0,
         false,
         {"bbnYes@8", "bbnNo@36"},
         "bbnYes",
         "",
         R::frYes},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, buttons %2, default %3")
                         .arg(int(c.Kind))
                         .arg(int(c.Buttons))
                         .arg(c.DefaultButton)
                         .toStdString());
        // The recorder lives for the whole test, so the sounds of the case before have to go
        // first.
        Sounds.Played.clear();
        TZOLTMessageBox box;
        box.SetFormCaption(QStringLiteral("Delete"));
        box.SetMessageTitle1(QStringLiteral("Question"));
        box.SetMessage1(QStringLiteral("Delete this appointment?"));
        box.SetKind(c.Kind);
        box.SetButtons(c.Buttons);
        box.SetDefaultButton(c.DefaultButton);
        box.SetHelpContext(c.HelpContext);
        box.SetPlaySound(c.PlaySound);
        QStringList shown;
        QString focused;
        // No Answer is passed, which makes the result depend on where the box itself put the
        // focus.
        TBoxAnswerer answerer([&](TfrmMessageBox *form) {
            EXPECT_EQ(form->Caption(), QStringLiteral("Delete"));
            EXPECT_EQ(form->boxMessage1->title(), QStringLiteral("Question"));
            // The window offers no close button, so the user has to answer through the box.
            EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
            shown = ShownButtons(form);
            if (auto *b = qobject_cast<TKelButton *>(form->focusWidget()))
                focused = b->Name();
        });
        EXPECT_EQ(box.Execute(), c.Result);
        EXPECT_EQ(answerer.Answered, 1);
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(focused, QLatin1String(c.Focused));
        EXPECT_EQ(Sounds.Played, *c.Sound ? QStringList{QLatin1String(c.Sound)} : QStringList());
        // The form exists just for the length of Execute. Afterwards the box object can be run
        // again but has no form to ask.
        EXPECT_EQ(box.MessageBoxForm(), nullptr);
    }
}

TEST_F(ZOLTMessageBox, SizesItsTextsBetweenTheMinimumAndMaximumWidth) {
    TZOLTMessageBox box;
    box.SetPlaySound(false);
    box.SetMessage1(QStringLiteral("Saved."));
    // Expected heights come from the box's own font, because the height of a line differs between
    // machines.
    const QFontMetrics metrics(box.MessageFont());
    // These outlive the form, which can no longer be measured once Execute has returned.
    QRect label, box1, picture;
    int clientHeight = 0;
    // Starts as the opposite of what is expected, so the check fails if the look never ran.
    bool solutionShown = true;
    {
        // The answerer has its own scope, so its timer is gone before the next one starts. Two at
        // once would both act on the same box.
        TBoxAnswerer answerer([&](TfrmMessageBox *form) {
            picture = form->Image->isVisibleTo(form) ? form->Image->geometry() : QRect();
            label = form->lblMessage1->geometry();
            box1 = form->boxMessage1->geometry();
            solutionShown = form->boxMessage2->isVisibleTo(form);
            clientHeight = form->ClientHeight();
        });
        box.Execute();
    }
    // The short text needs less than the minimum of 150, so the label gets 150. The group box adds
    // 16 to the width and 24 to the height.
    EXPECT_EQ(label.width(), 150);
    EXPECT_EQ(label.height(), metrics.height());
    EXPECT_EQ(box1.width(), 150 + 16);
    EXPECT_EQ(box1.height(), metrics.height() + 24);
    EXPECT_FALSE(solutionShown);
    // No taller than the first box, the picture or the buttons need.
    EXPECT_EQ(clientHeight, std::max({box1.height() + 8, 8 + 25 + 8,
                                      picture.isNull() ? 0 : 2 * 5 + picture.height()}));

    // Twelve sentences are far wider than the maximum of 400, so the text must wrap. The label may
    // end up a little narrower than 400, as lines break between words, which is why a range is
    // checked.
    box.SetMessage1(QString(QStringLiteral("The claim could not be sent. ")).repeated(12));
    box.SetMessageTitle2(QStringLiteral("Solution"));
    box.SetMessage2(QStringLiteral("Check the payer ID."));
    QRect box2;
    {
        TBoxAnswerer answerer([&](TfrmMessageBox *form) {
            label = form->lblMessage1->geometry();
            box1 = form->boxMessage1->geometry();
            box2 = form->boxMessage2->geometry();
            solutionShown = form->boxMessage2->isVisibleTo(form);
            EXPECT_EQ(form->boxMessage2->title(), QStringLiteral("Solution"));
            EXPECT_EQ(form->lblMessage2->text(), QStringLiteral("Check the payer ID."));
        });
        box.Execute();
    }
    EXPECT_LE(label.width(), 400);
    EXPECT_GT(label.width(), 300);
    EXPECT_GE(label.height(), 3 * metrics.height());
    EXPECT_TRUE(solutionShown);
    // Top plus height is used because QRect's bottom() is one less than that. The gap between the
    // two boxes is 5.
    EXPECT_EQ(box2.top(), box1.top() + box1.height() + 5);
    EXPECT_EQ(box2.width(), box1.width());
    EXPECT_EQ(box2.left(), box1.left());
}

TEST_F(ZOLTMessageBox, PlacesItsPictureBesideTheText) {
    TZOLTMessageBox box;
    box.SetPlaySound(false);
    box.SetMessage1(QStringLiteral("Hello"));
    QImage glyph(40, 30, QImage::Format_RGB32);
    glyph.fill(Qt::red);
    box.SetGlyph(glyph);
    // Setting a picture changes the kind to custom without a call to SetKind.
    EXPECT_EQ(box.Kind(), TZOLTMessageBoxKind::fkCustom);
    QRect picture, box1;
    int clientHeight = 0;
    {
        TBoxAnswerer answerer([&](TfrmMessageBox *form) {
            picture = form->Image->geometry();
            box1 = form->boxMessage1->geometry();
            clientHeight = form->ClientHeight();
        });
        box.Execute();
    }
    // The picture of 40 by 30 gets a frame 2 larger each way, 42 by 32, placed 5 from the top and
    // left. The text then starts at 5 + 42 + 8 = 55.
    EXPECT_EQ(picture, QRect(5, 5, 42, 32));
    EXPECT_EQ(box1.left(), 5 + 42 + 8);
    EXPECT_GE(clientHeight, 2 * 5 + 32);

    // A custom box without a picture puts the text at the left edge.
    box.SetGlyph(QImage());
    bool pictureShown = true;
    {
        TBoxAnswerer answerer([&](TfrmMessageBox *form) {
            pictureShown = form->Image->isVisibleTo(form);
            box1 = form->boxMessage1->geometry();
        });
        box.Execute();
    }
    EXPECT_FALSE(pictureShown);
    // With no picture the text box keeps just its margin of 8, instead of the 55 from before.
    EXPECT_EQ(box1.left(), 8);
}

TEST_F(ZOLTMessageBox, IsCentredOnTheScreenUnlessPlaced) {
    TZOLTMessageBox box;
    box.SetPlaySound(false);
    box.SetMessage1(QStringLiteral("Hello"));
    QRect placed;
    // Both runs use the same look, and placed is overwritten by the second one.
    const auto look = [&](TfrmMessageBox *form) { placed = form->BoundsRect(); };
    {
        TBoxAnswerer answerer(look);
        box.Execute();
    }
    const QPoint centre = Screen().ScreenRect().center();
    // A difference of 1 is allowed because the centre of an even width or height is rounded to a
    // whole pixel.
    EXPECT_LE(std::abs(placed.center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(placed.center().y() - centre.y()), 1);
    // The same box is run again: being centred the first time must not stop a position set later
    // from taking effect.
    box.SetDialogXPos(30);
    box.SetDialogYPos(40);
    {
        TBoxAnswerer answerer(look);
        box.Execute();
    }
    EXPECT_EQ(placed.topLeft(), QPoint(30, 40));
}

// No is the one cancel button; a box without it ignores Escape.
TEST_F(ZOLTMessageBox, EscapeAnswersNoOnlyWhereNoIsShown) {
    const auto escape = [](TfrmMessageBox *form) {
        // The key goes to the focused widget, as a real key press would, and to the form itself
        // when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form,
                        Qt::Key_Escape);
        return nullptr;
    };
    TZOLTMessageBox box;
    box.SetPlaySound(false);
    box.SetButtons(TZOLTMessageBoxButtons::fbYesNoCancel);
    {
        // Here and below, stillOpen starts as the value that would fail, so the check also proves
        // that the look ran.
        bool stillOpen = true;
        TBoxAnswerer answerer([&](TfrmMessageBox *form) {
            escape(form);
            // Escape must have set the result by now. Poll then sees that the box is answered and
            // clicks nothing, so the No comes from the key and not from the focused button.
            stillOpen = form->ModalResult() == mrNone;
        });
        // The answer is No although this box has a Cancel button too.
        EXPECT_EQ(box.Execute(), TZOLTMessageBoxResult::frNo);
        EXPECT_FALSE(stillOpen);
    }
    box.SetButtons(TZOLTMessageBoxButtons::fbOkCancel);
    {
        bool stillOpen = false;
        TBoxAnswerer answerer(
            [&](TfrmMessageBox *form) {
                escape(form);
                stillOpen = form->ModalResult() == mrNone;
            },
            [](TfrmMessageBox *form) { return form->bbnOk; });
        EXPECT_EQ(box.Execute(), TZOLTMessageBoxResult::frOk);
        EXPECT_TRUE(stillOpen);
    }
}

TEST_F(ZOLTMessageBox, ClampsTheDefaultButtonAndRefusesCrossedTextWidths) {
    struct TCase {
        TZOLTMessageBoxButtons Buttons;
        // Asked is the number passed in and Kept is what the box reports afterwards: 5 on a Yes
        // and No box becomes 2, and -4 becomes 1.
        int Asked;
        int Kept;
    };
    const TCase cases[] = {
        {TZOLTMessageBoxButtons::fbOk, 2, 1},
        {TZOLTMessageBoxButtons::fbOkCancel, 2, 2},
        {TZOLTMessageBoxButtons::fbYesNo, 5, 2},
        {TZOLTMessageBoxButtons::fbYesNoCancel, 3, 3},
        {TZOLTMessageBoxButtons::fbYesNoCancel, -4, 1},
        {TZOLTMessageBoxButtons::fbYesNoYesToAll, 2, 1},
    };
    for (const TCase &c : cases) {
        TZOLTMessageBox box;
        box.SetButtons(c.Buttons);
        box.SetDefaultButton(c.Asked);
        EXPECT_EQ(box.DefaultButton(), c.Kept) << int(c.Buttons) << " " << c.Asked;
    }
    // New buttons clamp the default kept before.
    TZOLTMessageBox box;
    box.SetButtons(TZOLTMessageBoxButtons::fbYesNoCancel);
    box.SetDefaultButton(3);
    box.SetButtons(TZOLTMessageBoxButtons::fbYesNo);
    // The 3 was valid for three buttons, and with two left it drops to 2.
    EXPECT_EQ(box.DefaultButton(), 2);

    // The two refused widths below each bring up a message box of their own, so the answerer must
    // exist before the setters are called, or the test would wait for ever.
    TBoxAnswerer answerer;
    // 500 is above the maximum of 400 and 100 is below the minimum of 150. Both are refused, and
    // the old widths stay as they were.
    box.SetMinTextWidth(500);
    box.SetMaxTextWidth(100);
    EXPECT_EQ(box.MinTextWidth(), 150);
    EXPECT_EQ(box.MaxTextWidth(), 400);
    EXPECT_EQ(answerer.Texts, QStringList({"MinTextWidth must be less than MaxTextLength",
                                           "MaxTextWidth must be greater than MinTextLength"}));
    // Equal widths are allowed: with both at 200, the text has exactly one possible width.
    box.SetMaxTextWidth(200);
    box.SetMinTextWidth(200);
    EXPECT_EQ(box.MinTextWidth(), 200);
    EXPECT_EQ(box.MaxTextWidth(), 200);
}

TEST_F(ZOLTMessageBox, HelpGoesToTheHandlerOrTheApplicationsHelp) {
    QList<int> shownHelp;
    // The handler writes to a local list, so the previous one must be back in place before this
    // test ends.
    const THelpHandler previous = SetHelpHandler([&](int context) { shownHelp << context; });
    TZOLTMessageBox box;
    box.SetPlaySound(false);
    box.SetHelpContext(1417);
    {
        TBoxAnswerer answerer(
            [](TfrmMessageBox *form) { QTest::mouseClick(form->bbnHelp, Qt::LeftButton); },
            [](TfrmMessageBox *form) { return form->bbnOk; });
        box.Execute();
    }
    EXPECT_EQ(shownHelp, QList<int>{1417});
    QList<int> handled;
    // Once the box has its own handler, the program's help is no longer called, so shownHelp stays
    // at the one entry from the first run.
    box.OnHelp = [&](TObject *, int context) { handled << context; };
    {
        TBoxAnswerer answerer(
            [](TfrmMessageBox *form) { QTest::mouseClick(form->bbnHelp, Qt::LeftButton); },
            [](TfrmMessageBox *form) { return form->bbnOk; });
        box.Execute();
    }
    EXPECT_EQ(handled, QList<int>{1417});
    EXPECT_EQ(shownHelp.size(), 1);
    SetHelpHandler(previous);
}

TEST_F(ZOLTMessageBox, KelMsgBoxBitShowsItsBitmapOnlyForACustomBox) {
    QImage bitmap(20, 20, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    QSize picture;
    const auto look = [&](TfrmMessageBox *form) {
        // A hidden picture gives an invalid size, which cannot be mistaken for a real one.
        picture = form->Image->isVisibleTo(form) ? form->Image->size() : QSize();
    };
    {
        TBoxAnswerer answerer(look);
        EXPECT_EQ(KelMsgBoxBit(QStringLiteral("Scan"), QStringLiteral("Done"),
                               QStringLiteral("Page scanned."), QString(), QString(),
                               TZOLTMessageBoxKind::fkCustom, TZOLTMessageBoxButtons::fbOk, 1, 0,
                               false, bitmap),
                  TZOLTMessageBoxResult::frOk);
        EXPECT_EQ(answerer.Texts, QStringList{"Page scanned."});
    }
    // 20 by 20 plus the frame of 2 each way.
    EXPECT_EQ(picture, QSize(22, 22));
    {
        TBoxAnswerer answerer(look);
        KelMsgBoxBit(QStringLiteral("Scan"), QString(), QStringLiteral("Page scanned."), QString(),
                     QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1,
                     0, false, bitmap);
    }
    // An information box may show a picture of its own or none, so the test checks merely that the
    // size is not that of the framed bitmap.
    EXPECT_NE(picture, QSize(22, 22));
}

// -- simulated modality

class TPlainForm : public TfrmZOLTForm {
public:
    explicit TPlainForm(TComponent *AOwner)
        : TfrmZOLTForm(AOwner) {}
};

TEST_F(ZOLTMessageBox, AppMsgBoxBlocksOnlyTheWindowsOfItsFormHandler) {
    std::unique_ptr<TPlainForm> main(TfrmZOLTForm::Create<TPlainForm>(nullptr));
    // This form is never given to the handler, so it stands for the rest of the program, which
    // must stay usable.
    std::unique_ptr<TPlainForm> other(TfrmZOLTForm::Create<TPlainForm>(nullptr));
    main->Show();
    other->Show();
    TZOLTFormHandler handler;
    handler.SetMainForm(main.get());

    // These two start as the opposite of what the first box should give.
    bool mainEnabled = true;
    bool appModal = true;
    int registered = 0;
    TZOLTMessageBoxResult result;
    {
        TBoxAnswerer answerer(
            [&](TfrmMessageBox *) {
                mainEnabled = main->FormEnabled();
                // Qt must know of no modal widget here, as that would block the other form too.
                // The main form is held back through its own FormEnabled flag instead.
                appModal = QApplication::activeModalWidget() != nullptr;
                registered = handler.Count();
                // The rest of the application goes on while the box waits.
                EXPECT_TRUE(other->FormEnabled());
                EXPECT_TRUE(other->isEnabled());
            },
            [](TfrmMessageBox *form) { return form->bbnYes; });
        result = AppMsgBox(QStringLiteral("Confirm"), QStringLiteral("Question"),
                           QStringLiteral("Save the changes?"), QString(), QString(),
                           TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbYesNo, 1,
                           0, false, &handler);
    }
    EXPECT_EQ(result, TZOLTMessageBoxResult::frYes);
    EXPECT_FALSE(mainEnabled);
    EXPECT_FALSE(appModal);
    // The handler counts the box while it is up. The count is 0 again afterwards, though the main
    // form is still set, so the main form itself is not counted.
    EXPECT_EQ(registered, 1);
    // The main form must be released once the box is answered, or it would stay blocked.
    EXPECT_TRUE(main->FormEnabled());
    EXPECT_EQ(handler.Count(), 0);

    // Without a handler the box is modal to the whole application.
    {
        TBoxAnswerer answerer([&](TfrmMessageBox *) {
            appModal = QApplication::activeModalWidget() != nullptr;
            mainEnabled = main->FormEnabled();
        });
        AppMsgBox(QStringLiteral("Note"), QString(), QStringLiteral("Done."), QString(), QString(),
                  TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, false,
                  nullptr);
    }
    EXPECT_TRUE(appModal);
    // Qt's own modality does the blocking this time, so the form's flag is left alone.
    EXPECT_TRUE(mainEnabled);
}

// The messages a user meets while the program starts, logs in and shuts down, as the program
// words them: each is read whole, at its width, with nothing under the buttons' side bar.
TEST_F(ZOLTMessageBox, EveryMessageOfStartLoginAndShutdownShowsItsWholeText) {
    using K = TZOLTMessageBoxKind;
    using B = TZOLTMessageBoxButtons;
    struct TCase {
        const char *Caption;
        const char *Title;
        const char *Message;
        // Empty solution texts are for messages that have just the first box.
        const char *SolutionTitle;
        const char *Solution;
        K Kind;
        B Buttons;
    };
    const TCase cases[] = {
        {"Problem", "Server auto discovery failed",
         "No servers responded to auto discovery broadcast request.  This could mean that the "
         "server is not running or that the connection configuration is invalid.  Please select "
         "another connection or contact your system administrator.",
         "", "", K::fkError, B::fbOk},
        {"Error", "Error",
         "The server could not be contacted.  Please select another connection or contact your "
         "system administrator.",
         "", "", K::fkError, B::fbOk},
        {"Problem", "Problem",
         "There is no default printer.  You cannot print reports and it is possible that the "
         "preview will not look correct because of this.  If you add a printer, you will need "
         "to restart the application before the new printer will be available.",
         "", "", K::fkWarning, B::fbOk},
        {"Log Out", "Question", "Are you sure you want to log out?", "", "", K::fkConfirmation,
         B::fbYesNo},
        {"Confirm", "Confirm", "Are you sure you want to exit?", "", "", K::fkConfirmation,
         B::fbYesNo},
        {"Confirm Cancel of Changes", "Question",
         "Are you sure that you want to cancel the changes you just made?", "", "",
         K::fkConfirmation, B::fbYesNo},
        {"Reports and Graphs", "Not Available Yet", "Reports and Graphs is not available yet.", "",
         "", K::fkInformation, B::fbOk},
        {"Wrong Password", "Problem",
         "The password you entered is not valid for this account, or this is not a valid "
         "account.",
         "Solution",
         "If you are sure you have a login, perhaps you mistyped it.  Reenter the password to "
         "make sure you typed it correctly.  If you do not have a login, get the system "
         "administrator to create one for you.",
         K::fkWarning, B::fbOk},
        {"Problem", "Problem",
         "You can't complete this action without being logged on. Would you like to logon now?", "",
         "", K::fkConfirmation, B::fbYesNo},
        {"Communication Issue", "Communication Issue",
         "There has been a problem while trying to communicate with your Kelvaro Server.  You "
         "may continue, but if this message persists if could be signs of a network issue.",
         "", "", K::fkWarning, B::fbOk},
        {"Problem", "Permission Denied",
         "You do not have permission to do this task.\n\nInsurance Companies - Edit", "", "",
         K::fkError, B::fbOk},
    };
    for (const TCase &c : cases) {
        // Declared inside the loop so that nothing measured for one message carries over to the
        // next.
        QStringList clipped;
        QRect boxes, sideBar;
        TBoxAnswerer answerer([&](TfrmMessageBox *form) {
            clipped = ClippedTexts(*form);
            boxes = form->boxMessage1->geometry();
            // The second box counts just when it is shown, as a hidden one has no meaningful place
            // in the layout.
            if (form->boxMessage2->isVisibleTo(form))
                boxes |= form->boxMessage2->geometry();
            sideBar = form->pnlSideBar->geometry();
        });
        AppMsgBox(QLatin1String(c.Caption), QLatin1String(c.Title), QLatin1String(c.Message),
                  QLatin1String(c.SolutionTitle), QLatin1String(c.Solution), c.Kind, c.Buttons, 1,
                  0, false, nullptr);
        // This guards the two checks after it: if no box came up, clipped would be empty and the
        // rectangles null, and both would pass without having tested anything.
        EXPECT_EQ(answerer.Answered, 1) << c.Title;
        EXPECT_EQ(clipped, QStringList()) << c.Message;
        EXPECT_LE(boxes.right(), sideBar.left()) << c.Message;
    }
}

// A text too long for the screen scrolls inside its box instead of running off the window.
TEST_F(ZOLTMessageBox, AVeryLongTextScrollsWithinTheBox) {
    TZOLTMessageBox box;
    box.SetPlaySound(false);
    // 400 lines are meant to be taller than the screen. The accented letters are there so that the
    // text is not plain ASCII.
    box.SetMessage1(
        QStringLiteral("Line of the server's error report, \u00e9t\u00e9.\n").repeated(400));
    QRect window, available;
    bool scrolls = false;
    QStringList clipped;
    {
        TBoxAnswerer answerer([&](TfrmMessageBox *form) {
            // The frame includes the title bar, and the available area leaves out space taken by
            // the desktop's own bars, so the whole window has to fit.
            window = form->frameGeometry();
            available = form->screen()->availableGeometry();
            auto *scroller = form->findChild<QScrollArea *>();
            // A scroll bar maximum above 0 means that the text is taller than the area showing it.
            // A form without a scroll area counts as not scrolling.
            scrolls = scroller && scroller->isVisibleTo(form) &&
                      scroller->verticalScrollBar()->maximum() > 0;
            clipped = ClippedTexts(*form);
        });
        box.Execute();
    }
    EXPECT_TRUE(scrolls);
    EXPECT_LE(window.height(), available.height());
    EXPECT_EQ(clipped, QStringList());
}

} // namespace
