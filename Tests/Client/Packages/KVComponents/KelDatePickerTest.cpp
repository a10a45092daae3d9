/*
 * Drives a masked date edit and its drop-down calendar with key events, first on its own and then
 * bound to a dataset field. Both fixtures show a window with the picker and a plain edit, because
 * moving the focus to the plain edit is what completes, checks and stores a typed date. A refused
 * date shows itself by the focus being back on the picker. In the bound tests a calendar day
 * reaches the field at once, while typed text waits for the exit. Event processing after each
 * focus change is part of the sequence, since the checks look at the state it leaves.
 */
#include "ComponentsTestUtil.h"
#include "DateControlsTestUtil.h"

#include "KelButton.h"
#include "KelCalendar.h"
#include "KelDBDatePicker.h"
#include "KelDatePicker.h"

#include "RTL/FormatUtils.h"

#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A picker and an edit to move the focus to, in a shown window.
class KelDatePickerTest : public ::testing::Test {
protected:
    // The layout sits on the window, so both controls become the window's children and are
    // destroyed with it; a test must not delete them. The focus is given only after the window is
    // shown active, because key and focus handling depend on it.
    void SetUp() override {
        UseUsEasternTime();
        auto *layout = new QVBoxLayout(&window);
        picker = new TKelDatePicker;
        other = new QLineEdit;
        layout->addWidget(picker);
        layout->addWidget(other);
        ShowActive(window);
        picker->setFocus();
        QApplication::processEvents();
    }
    void Type(const QString &keys) { QTest::keyClicks(picker, keys); }
    // The second round runs what the first one left queued, so that a focus taken back by a
    // refused exit has settled before a test asks for it.
    void Leave() {
        other->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Gives the stored date as yyyy-MM-dd, which keeps the expected values apart from the
    // MM/dd/yyyy text that the edit shows.
    QString Ymd() const { return DateTimeToQDate(picker->SelectedDate()).toString(Qt::ISODate); }

    QWidget window;
    TKelDatePicker *picker = nullptr;
    QLineEdit *other = nullptr;
};

// A digit that cannot begin a field completes it with a leading zero: "34" gives month 03 and day
// 04, with the caret at 6 behind the second separator. In "13" the 1 could still become 10 to 12,
// but 3 cannot follow it, so the month closes as 01 and the 3 begins the day, where 30 or 31 is
// still possible. A typed slash closes a field early, and letters and spaces are dropped.
TEST_F(KelDatePickerTest, DigitsAreTypedFieldByField) {
    const struct {
        const char *keys;
        const char *text;
        int caret;
    } cases[] = {
        {"12252015", "12/25/2015", 10}, {"3", "03/__/____", 3},    {"13", "01/3_/____", 4},
        {"34", "03/04/____", 6},        {"1/", "01/__/____", 3},   {"0229", "02/29/____", 6},
        {"1/4/", "01/04/____", 6},      {"1a x", "1_/__/____", 1}, {"12251", "12/25/1___", 7},
    };
    for (const auto &c : cases) {
        // With everything selected, the first key replaces the text of the case before, so each
        // case starts from the blank pattern.
        picker->selectAll();
        Type(QString::fromLatin1(c.keys));
        EXPECT_EQ(picker->text(), QString::fromLatin1(c.text)) << c.keys;
        EXPECT_EQ(picker->cursorPosition(), c.caret) << c.keys;
    }
}

TEST_F(KelDatePickerTest, BackspaceAndDeleteBringThePatternBack) {
    Type(QStringLiteral("12252015"));
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClick(picker, Qt::Key_Backspace);
    EXPECT_EQ(picker->text(), QStringLiteral("12/25/20__"));
    // Position 3 is just behind the first separator. Backspace steps over the slash and clears the
    // digit at 1, whereas Delete from the same place clears the first digit of the day.
    picker->setCursorPosition(3);
    QTest::keyClick(picker, Qt::Key_Backspace);
    EXPECT_EQ(picker->text(), QStringLiteral("1_/25/20__"));
    EXPECT_EQ(picker->cursorPosition(), 1);
    picker->setCursorPosition(3);
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_EQ(picker->text(), QStringLiteral("1_/_5/20__"));
    QTest::keyClick(picker, Qt::Key_Left);
    EXPECT_EQ(picker->cursorPosition(), 1) << "the separator is skipped";
}

TEST_F(KelDatePickerTest, TheYearIsCompletedOnExit) {
    // Read at run time because a date typed without a year takes the current one. Of the two-digit
    // years, 15 and 29 land in the 2000s and 45 in 1945, so the century changes somewhere between
    // 29 and 45.
    const int thisYear = QDate::currentDate().year();
    const struct {
        const char *keys;
        bool interpret;
        QString expected;
    } cases[] = {
        {"122515", true, QStringLiteral("2015-12-25")},
        {"122545", true, QStringLiteral("1945-12-25")},
        {"122529", true, QStringLiteral("2029-12-25")},
        {"1225", true, QStringLiteral("%1-12-25").arg(thisYear)},
        {"12251999", true, QStringLiteral("1999-12-25")},
    };
    for (const auto &c : cases) {
        // Leave() has moved the focus away in the turn before. The picker needs it again, or there
        // would be no exit to complete the new text.
        picker->setFocus();
        QApplication::processEvents();
        picker->SetInterpretTwoDigitYears(c.interpret);
        picker->selectAll();
        Type(QString::fromLatin1(c.keys));
        Leave();
        EXPECT_EQ(Ymd(), c.expected) << c.keys;
        // The text is rewritten from the stored date on exit, so "122515" is shown with its
        // four-digit year afterwards.
        EXPECT_EQ(picker->text(),
                  DateTimeToQDate(picker->SelectedDate()).toString(QStringLiteral("MM/dd/yyyy")));
    }
}

TEST_F(KelDatePickerTest, AnInvalidDateIsRefusedWithTheMessageAndKeepsTheFocus) {
    int exits = 0;
    picker->OnExit = [&](TObject *) { ++exits; };
    // Each field is plausible by itself, so typing lets 02/30 through; only the check of the whole
    // date on exit can refuse it. The refusal leaves the text selected, OnExit uncalled and the
    // stored date at 0.
    Type(QStringLiteral("02302015"));
    {
        // The block ends this answerer's life before the second one is created further down.
        TMessageBoxAnswerer boxes;
        Leave();
        EXPECT_EQ(boxes.Count, 1);
        EXPECT_EQ(boxes.Text, QStringLiteral("Invalid date.  Please enter a valid date.  Use the "
                                             "escape key to abandon changes to this date."));
    }
    EXPECT_TRUE(picker->hasFocus());
    EXPECT_EQ(picker->selectedText(), QStringLiteral("02/30/2015"));
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(double(picker->SelectedDate()), 0.0);

    // With OnInvalid no message; a month 13 (pasted: typing cannot give one) and a missing
    // digit are refused the same way.
    int invalid = 0;
    picker->OnInvalid = [&](TObject *) { ++invalid; };
    TMessageBoxAnswerer boxes;
    picker->setText(QStringLiteral("13/01/2015"));
    Leave();
    EXPECT_TRUE(picker->hasFocus());
    // This relies on the refused text being selected: the new digits replace 13/01/2015 instead of
    // being added to it. The Backspace then leaves the day with one digit.
    Type(QStringLiteral("0101"));
    QTest::keyClick(picker, Qt::Key_Backspace);
    EXPECT_EQ(picker->text(), QStringLiteral("01/0_/____"));
    Leave();
    EXPECT_TRUE(picker->hasFocus());
    EXPECT_EQ(invalid, 2);
    EXPECT_EQ(boxes.Count, 0);
}

TEST_F(KelDatePickerTest, ClearingIsInvalidOnlyWithoutAbleToClear) {
    picker->SetSelectedDate(EncodeDate(2015, 12, 25));
    int invalid = 0;
    picker->OnInvalid = [&](TObject *) { ++invalid; };
    picker->SetAbleToClear(false);
    EXPECT_FALSE(picker->ClearButton()->isVisible());
    // The focus goes out and comes back so that the picker is entered with the date already in
    // place. Emptying it is then a change made during this stay, and only a changed text is
    // checked on exit.
    other->setFocus();
    picker->setFocus();
    QApplication::processEvents();
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_EQ(picker->text(), KelDatePicker::EmptyDate);
    Leave();
    EXPECT_EQ(invalid, 1);
    EXPECT_TRUE(picker->hasFocus());

    picker->SetAbleToClear(true);
    picker->selectAll();
    // Typing a digit and erasing it again leads back to the blank pattern, which now counts as a
    // cleared date: the handler is not called again and the stored date becomes 0.
    Type(QStringLiteral("1"));
    QTest::keyClick(picker, Qt::Key_Backspace);
    Leave();
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(double(picker->SelectedDate()), 0.0);
    EXPECT_EQ(picker->text(), KelDatePicker::EmptyDate);
}

TEST_F(KelDatePickerTest, LeavingWithoutAChangeRunsNoCheck) {
    other->setFocus();
    // The impossible date is set before the picker gets the focus, so the text is the same on
    // entry and on exit. The exit must then go through, with OnExit called once, although the same
    // date typed by hand would be refused.
    picker->setText(QStringLiteral("02/30/2015"));
    picker->setFocus();
    QApplication::processEvents();
    int invalid = 0, exits = 0;
    picker->OnInvalid = [&](TObject *) { ++invalid; };
    picker->OnExit = [&](TObject *) { ++exits; };
    Leave();
    EXPECT_EQ(invalid, 0);
    EXPECT_EQ(exits, 1);
}

TEST_F(KelDatePickerTest, TheDropDownFollowsTheCalendar) {
    picker->SetSelectedDate(EncodeDate(2015, 1, 31));
    picker->DropDown();
    TfrmDatePicker *form = picker->PickForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cldCalendar->Date(), EncodeDate(2015, 1, 31));
    EXPECT_EQ(form->width(), 249);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the signal is emitted by hand. Index 1 is February, as the list counts from 0.
    form->cbxMonth->setCurrentIndex(1);
    emit form->cbxMonth->activated(1);
    EXPECT_EQ(Ymd(), QStringLiteral("2015-01-31")) << "February has no 31st";
    form->spdNextYear->click();
    EXPECT_EQ(Ymd(), QStringLiteral("2016-01-31"));
    EXPECT_EQ(form->updYear->value(), 2016);
    form->spdExpand->click();
    EXPECT_EQ(form->width(), 385);
    EXPECT_EQ(form->spdExpand->toolTip(), QStringLiteral("Collapse form"));
    // The quick days count from today, not from the date shown: 1 forward gives tomorrow, although
    // the picker stood on 2016-01-31. A TDateTime counts in days, hence the plain + 1.
    form->rdoForward->setChecked(true);
    form->updQuickDays->setValue(1);
    EXPECT_EQ(double(picker->SelectedDate()), double(::Date()) + 1);
    // The guarded pointer becomes null when the form is destroyed, so the test can ask about it
    // without touching freed memory.
    QPointer<TfrmDatePicker> open(form);
    form->cldCalendar->SelectCell(3, 3);
    QApplication::processEvents();
    // processEvents() does not carry out a deleteLater() requested at this loop level, so the
    // deferred deletions are sent explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull()) << "a day click closes it";
    EXPECT_EQ(picker->PickForm(), nullptr);
}

TEST_F(KelDatePickerTest, TheDropDownBoxesTodayInRedOnTheHighlight) {
    picker->SetSelectedDate(::Date());
    picker->DropDown();
    QPointer<TfrmDatePicker> form(picker->PickForm());
    ASSERT_FALSE(form.isNull());
    TKelCalendar *calendar = form->cldCalendar;
    const QImage image =
        calendar->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect today =
        calendar->visualItemRect(calendar->item(calendar->currentRow(), calendar->currentColumn()));
    // The middle of the cell's left edge lies on the red frame. The point 5 pixels in from the top
    // left corner lies inside it, on the highlight fill.
    EXPECT_EQ(QColor(image.pixel(today.left(), today.center().y())), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(today.left() + 5, today.top() + 5)),
              calendar->palette().color(QPalette::Highlight));
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// A picker on the visit date, which holds a time of day as well.
class KelDBDatePickerTest : public ::testing::Test {
protected:
    // The first record has a visit at 10:30 and the second a null one, so moving between them
    // covers both displays. The focus is not set here; tests that type or leave must set it
    // themselves.
    void SetUp() override {
        UseUsEasternTime();
        ds.FieldDefs().Add(QStringLiteral("VisitDate"), TFieldType::ftDateTime);
        ds.CreateDataSet();
        ds.AppendRecord({Variant(EncodeDateTime(2015, 3, 9, 10, 30, 0, 0))});
        ds.AppendRecord({Variant(Null)});
        ds.First();
        source.SetDataSet(&ds);
        auto *layout = new QVBoxLayout(&window);
        picker = new TKelDBDatePicker;
        other = new QLineEdit;
        layout->addWidget(picker);
        layout->addWidget(other);
        picker->SetDataSource(&source);
        picker->SetDataField(QStringLiteral("VisitDate"));
        ShowActive(window);
    }
    // Reads the current record's field, so it also gives a value that was written but not yet
    // posted.
    TDateTime Visit() { return ds.FieldByName(QStringLiteral("VisitDate"))->AsDateTime(); }

    // Members are destroyed in reverse order: the window and its picker go first, while the data
    // source and dataset they are bound to still exist.
    TMemDataSet ds;
    TDataSource source;
    QWidget window;
    TKelDBDatePicker *picker = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(KelDBDatePickerTest, ShowsTheFieldAndFollowsTheRecord) {
    EXPECT_EQ(picker->text(), QStringLiteral("03/09/2015"));
    ds.Next();
    EXPECT_EQ(picker->text(), KelDatePicker::EmptyDate);
    EXPECT_EQ(double(picker->SelectedDate()), 0.0);
    ds.First();
    EXPECT_EQ(picker->SelectedDate(), EncodeDate(2015, 3, 9)) << "the date part only";
}

TEST_F(KelDBDatePickerTest, ADayPickedFromTheCalendarKeepsTheTimeOfDay) {
    picker->setFocus();
    QApplication::processEvents();
    picker->DropDown();
    TfrmDatePicker *form = picker->PickForm();
    ASSERT_NE(form, nullptr);
    // March 2015 starts on a Sunday: row 3, column 2 is the 17th.
    form->cldCalendar->SelectCell(2, 3);
    QApplication::processEvents();
    // SelectCell takes the column before the row. The pick puts the dataset into edit mode and
    // writes the field without waiting for the picker to lose the focus.
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Visit(), EncodeDateTime(2015, 3, 17, 10, 30, 0, 0));
    // Entering and leaving without typing must not write the bare date over the field, or the
    // 10:30 would be lost before the post.
    picker->setFocus();
    QApplication::processEvents();
    other->setFocus();
    QApplication::processEvents();
    ds.Post();
    EXPECT_EQ(Visit(), EncodeDateTime(2015, 3, 17, 10, 30, 0, 0));
}

TEST_F(KelDBDatePickerTest, ATypedDateIsWrittenOnExitAndEscapeAbandonsIt) {
    picker->setFocus();
    QApplication::processEvents();
    picker->selectAll();
    QTest::keyClicks(picker, QStringLiteral("040116"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Visit(), EncodeDateTime(2016, 4, 1, 10, 30, 0, 0));

    picker->setFocus();
    QApplication::processEvents();
    picker->selectAll();
    QTest::keyClicks(picker, QStringLiteral("05"));
    // Escape goes back to the field's present value. That is the 04/01/2016 written by the exit
    // above, still unposted, and not the 03/09/2015 the record began with.
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(picker->text(), QStringLiteral("04/01/2016"));
    EXPECT_EQ(picker->selectedText(), QStringLiteral("04/01/2016"));
}

TEST_F(KelDBDatePickerTest, ClearingEmptiesTheField) {
    picker->ClearDate();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("VisitDate"))->IsNull());
}

// A window closing with a picker that may not be cleared in focus: its data goes first, and
// leaving it then is no empty date to refuse.
TEST_F(KelDBDatePickerTest, LeavingAfterTheDataClosedAsksNothing) {
    int invalid = 0;
    picker->OnInvalid = [&](TObject *) { ++invalid; };
    picker->SetAbleToClear(false);
    picker->setFocus();
    QApplication::processEvents();
    // Closing the dataset blanks the text while the picker has the focus. To the exit check this
    // must not look like a user clearing a date that may not be cleared.
    ds.Close();
    EXPECT_EQ(picker->text(), KelDatePicker::EmptyDate);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(invalid, 0);
    EXPECT_TRUE(other->hasFocus());
}

} // namespace
