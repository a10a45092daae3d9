/*
 * Tests edits for amounts and times of day, first plain and then bound to dataset fields. A helper
 * window types into the edit and moves the focus on; whether the focus really went tells if the
 * text was accepted. Accepted text is shown again in the display format, and in the bound edits it
 * is also written to the field. Refused text stays in the edit with the focus, and a bound field
 * keeps its former value.
 */
#include "ComponentsTestUtil.h"
#include "DateControlsTestUtil.h"

#include "ZOLTCurrencyEdit.h"
#include "ZOLTDBCurrencyEdit.h"
#include "ZOLTDBTimeEdit.h"
#include "ZOLTTimeEdit.h"

#include "uZOLTLib.h"

#include "RTL/FormatUtils.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// An edit of type E and an edit to move the focus to, in a shown window; the framework's
// typed-time reader installed as the framework library does.
template <class E> class TEditWindow {
public:
    TEditWindow() {
        UseUsEasternTime();
        SetZOLTTypedTimeParser(&ZOLTLib::ConvertStringToTime);
        auto *layout = new QVBoxLayout(&window);
        edit = new E;
        other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(other);
        ShowActive(window);
    }
    // Types `text` into the edit and leaves it; answers whether the focus went on.
    bool TypeAndLeave(const QString &text) {
        // The old text is removed with a key of its own before typing. With an empty `text` no
        // other key is sent, and the content of the case before would otherwise remain. A refused
        // exit brings the focus back, which is why the result is read only after two rounds of
        // events.
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        other->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        return !edit->hasFocus();
    }
    QWidget window;
    E *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST(ZOLTCurrencyEditTest, TypedAmountsAreShownAgainInTheDisplayFormat) {
    TEditWindow<TZOLTCurrencyEdit> w;
    int invalid = 0;
    w.edit->OnInvalid = [&](TObject *) { ++invalid; };
    // Amounts are rounded to two places, with a half going away from zero: -3.255 becomes -3.26,
    // while 1.23456 becomes 1.23. Spaces around the number are accepted but a comma is not. Empty
    // text depends on AllowEmpty alone, and refused text is left as typed.
    const struct {
        const char *typed;
        bool allowEmpty;
        bool accepted;
        const char *shown;
    } cases[] = {
        {"12.5", false, true, "12.50"},   {" 7 ", false, true, "7.00"},
        {"-3.255", false, true, "-3.26"}, {"0.1", false, true, "0.10"},
        {"12,5", false, false, "12,5"},   {"abc", false, false, "abc"},
        {"", false, false, ""},           {"", true, true, ""},
        {"1.23456", false, true, "1.23"},
    };
    for (const auto &c : cases) {
        w.edit->SetAllowEmpty(c.allowEmpty);
        // The counter runs on through all cases, so only its growth during this one is compared.
        const int before = invalid;
        EXPECT_EQ(w.TypeAndLeave(QString::fromLatin1(c.typed)), c.accepted) << c.typed;
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(invalid - before, c.accepted ? 0 : 1) << c.typed;
    }
}

TEST(ZOLTCurrencyEditTest, WithoutOnInvalidTheBoxSaysSoAndTheExitIsRefused) {
    TEditWindow<TZOLTCurrencyEdit> w;
    int exits = 0;
    w.edit->OnExit = [&](TObject *) { ++exits; };
    TMessageBoxAnswerer boxes;
    EXPECT_FALSE(w.TypeAndLeave(QStringLiteral("12x")));
    EXPECT_EQ(boxes.Count, 1);
    EXPECT_EQ(boxes.Caption, QStringLiteral("Invalid Currency"));
    EXPECT_EQ(boxes.Text, QStringLiteral("Invalid Currency"));
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("12x"));
    EXPECT_EQ(exits, 0);
    // On the exit above the failure ended in a box and a kept focus. Called directly, CheckText()
    // throws to its caller instead.
    EXPECT_THROW(w.edit->CheckText(), EZOLTCurrencyEditInvalid);
}

TEST(ZOLTTimeEditTest, TypedTimesAreReadInOfficeHours) {
    TEditWindow<TZOLTTimeEdit> w;
    int invalid = 0;
    w.edit->OnInvalid = [&](TObject *) { ++invalid; };
    // A bare hour is placed in the working day: 2 is read as 14:00 but 9 as 09:00, and 12 as noon.
    // A suffix or a 24-hour time such as 1430 settles it directly. 2400 lies outside the day and
    // is refused, as are words and empty text.
    const struct {
        const char *typed;
        bool accepted;
        const char *shown;
    } cases[] = {
        {"2", true, "02:00 PM"},    {"9", true, "09:00 AM"},       {"830p", true, "08:30 PM"},
        {"1430", true, "02:30 PM"}, {"7:15 am", true, "07:15 AM"}, {"12", true, "12:00 PM"},
        {"2400", false, "2400"},    {"noon", false, "noon"},       {"", false, ""},
    };
    for (const auto &c : cases) {
        const int before = invalid;
        EXPECT_EQ(w.TypeAndLeave(QString::fromLatin1(c.typed)), c.accepted) << c.typed;
        EXPECT_EQ(w.edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(invalid - before, c.accepted ? 0 : 1) << c.typed;
    }
    // Set from code, without any focus change; Time() gives the time that the text stands for.
    w.edit->SetText(QStringLiteral("02:00 PM"));
    EXPECT_EQ(w.edit->Time(), EncodeTime(14, 0, 0, 0));
    TMessageBoxAnswerer boxes;
    // Without a handler the message box is used, so the answerer must already be in place when
    // CheckText() runs.
    w.edit->OnInvalid = nullptr;
    w.edit->SetText(QStringLiteral("x"));
    // Caught by hand because the message is checked too; it ends in an exclamation mark, which the
    // box's text does not have.
    try {
        w.edit->CheckText();
        ADD_FAILURE() << "no exception";
    } catch (const EZOLTTimeEditInvalid &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid Time!"));
    }
    EXPECT_EQ(boxes.Caption, QStringLiteral("Invalid Time"));
    EXPECT_EQ(boxes.Text, QStringLiteral("Invalid Time"));
}

// A charge with an amount and an appointment time.
class ZOLTDBEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.FieldDefs().Add(QStringLiteral("Amount"), TFieldType::ftCurrency);
        ds.FieldDefs().Add(QStringLiteral("ApptTime"), TFieldType::ftDateTime);
        ds.CreateDataSet();
        // The appointment has both a date and a time, so a test can tell whether an edit of the
        // time leaves the date alone.
        ds.AppendRecord({Variant(Currency(20)), Variant(EncodeDateTime(2015, 3, 9, 10, 30, 0, 0))});
        ds.First();
        source.SetDataSet(&ds);
    }
    TField *Amount() { return ds.FieldByName(QStringLiteral("Amount")); }
    TField *ApptTime() { return ds.FieldByName(QStringLiteral("ApptTime")); }

    TMemDataSet ds;
    TDataSource source;
};

TEST_F(ZOLTDBEditsTest, TheCurrencyEditTakesDigitsAndThePointOnly) {
    // The window is local to the test and is destroyed before the fixture's data source and
    // dataset, which its edit is bound to.
    TEditWindow<TZOLTDBCurrencyEdit> w;
    w.edit->SetDataSource(&source);
    w.edit->SetDataField(QStringLiteral("Amount"));
    EXPECT_TRUE(w.edit->isReadOnly()) << "until the dataset is edited";
    // The first accepted key puts the dataset into edit mode. The minus and the comma are dropped
    // while typing, which leaves 1234.5. A Currency is held as an integer scaled by 10000, so its
    // raw value is 12345000.
    EXPECT_TRUE(w.TypeAndLeave(QStringLiteral("-1,234.5")));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Amount()->AsCurrency(), Currency::FromRaw(12345000));
    EXPECT_EQ(w.edit->text(), Amount()->DisplayText());

    TCaughtExceptions caught;
    int invalid = 0;
    w.edit->OnInvalid = [&](TObject *) { ++invalid; };
    // Digits and points all pass the key filter, so the second point is noticed only on exit. The
    // exception reaches the application's handler and OnInvalid is called as well.
    EXPECT_FALSE(w.TypeAndLeave(QStringLiteral("1.2.3")));
    EXPECT_EQ(caught.Messages, QStringList{QStringLiteral("Invalid Currency.")});
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(Amount()->AsCurrency(), Currency::FromRaw(12345000)) << "the stored value stays";

    // Ctrl+A selects the amount, as in any line edit, and Delete empties it.
    w.edit->SetAllowEmpty(true);
    w.edit->deselect();
    QTest::keyClick(w.edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.edit->selectedText(), w.edit->text());
    QTest::keyClick(w.edit, Qt::Key_Delete);
    w.other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Amount()->IsNull());
}

TEST_F(ZOLTDBEditsTest, TheTimeEditKeepsTheFieldsDate) {
    TEditWindow<TZOLTDBTimeEdit> w;
    w.edit->SetDataSource(&source);
    w.edit->SetDataField(QStringLiteral("ApptTime"));
    EXPECT_EQ(w.edit->text(), QStringLiteral("10:30 AM"));
    // The order matters: "25" is refused, so the field must still have the 14:00 of the case
    // before it. In "2;x" the characters that cannot belong to a time are dropped, and the 2 is
    // read as 14:00 again.
    const struct {
        const char *typed;
        bool accepted;
        int hour, minute;
    } cases[] = {
        {"2", true, 14, 0},      {"25", false, 14, 0}, {"9:15", true, 9, 15},
        {"1145p", true, 23, 45}, {"2;x", true, 14, 0},
    };
    TCaughtExceptions caught;
    for (const auto &c : cases) {
        EXPECT_EQ(w.TypeAndLeave(QString::fromLatin1(c.typed)), c.accepted) << c.typed;
        EXPECT_EQ(ApptTime()->AsDateTime(), EncodeDateTime(2015, 3, 9, c.hour, c.minute, 0, 0))
            << c.typed;
    }
    // The list holds one message for the whole table, which shows that the other cases raised
    // nothing.
    EXPECT_EQ(caught.Messages, QStringList{QStringLiteral("Invalid Time!")});
    ds.Post();
    EXPECT_EQ(w.edit->text(), QStringLiteral("02:00 PM"));
}

} // namespace
