/*
 * Drives a phone edit bound to a one-field in-memory dataset with real focus changes, key events
 * and clipboard pastes. Leaving the edit is the step that parses the text: an accepted number goes
 * to the field as digits and is shown again with brackets and dash, while a refused one keeps the
 * focus and leaves the field alone. The fixture's two leave helpers report which of these
 * happened. The formatting functions are also tested on their own, without a window.
 */
#include "ZOLTDBPhoneEdit.h"

#include "UiTestSupport.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A contact with a phone number field as the database keeps it (ten digits), in a window with
// the phone edit and an edit to move the focus to.
class ZOLTDBPhoneEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ten characters hold the digits alone. The displayed form "(205) 555-0187" has fourteen,
        // so it must be reduced before it is stored.
        ds.FieldDefs().Add(QStringLiteral("Phone"), TFieldType::ftString, 10);
        ds.CreateDataSet();
        ds.AppendRecord({Variant(QStringLiteral("2055550100"))});
        ds.First();
        source.SetDataSet(&ds);
        auto *layout = new QVBoxLayout(&window);
        edit = new TZOLTDBPhoneEdit;
        other = new QLineEdit;
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->SetDataSource(&source);
        edit->SetDataField(QStringLiteral("Phone"));
        // setFocus() gives keyboard focus only in an active window, and the helpers below depend
        // on that.
        ShowActive(window);
    }
    TField *Phone() { return ds.FieldByName(QStringLiteral("Phone")); }
    // Types `text` over the edit's text and leaves it; answers whether the focus went on.
    bool TypeAndLeave(const QString &text) {
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        // Deleting by key event instead of clear() sends the change through the edit's own key
        // handling.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        other->setFocus();
        // The second pass gives events posted during the first a chance to run before hasFocus()
        // is read.
        QApplication::processEvents();
        QApplication::processEvents();
        return !edit->hasFocus();
    }

    // Pastes `text` over the edit's text through the clipboard and leaves it.
    bool PasteAndLeave(const QString &text) {
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        QGuiApplication::clipboard()->setText(text);
        // A paste inserts the text in one piece, so letters that would be dropped as single keys
        // can get into the edit and have to be judged on leaving.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        other->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        return !edit->hasFocus();
    }

    TMemDataSet ds;
    TDataSource source;
    // Declared after the dataset and the source, so the window and the edits it owns are destroyed
    // while both still exist.
    QWidget window;
    TZOLTDBPhoneEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST(ZOLTPhoneFormsTest, ShownAndStoredForms) {
    // Seven digits take the default area code, or empty brackets if there is none. Ten digits
    // bring their own code, which wins over the default: 334 stays 334 although 205 is set. Eleven
    // lose their leading 1. Six digits, as in "555-018", give an empty result.
    const struct {
        const char *typed, *defaultAreaCode, *shown;
    } cases[] = {
        {"555.0187", "205", "(205) 555-0187"},
        {"(205) 555-0187", "", "(205) 555-0187"},
        {"205-555-0187", "", "(205) 555-0187"},
        {"2055550187", "", "(205) 555-0187"},
        {"1-205-555-0187", "", "(205) 555-0187"},
        {"5550187", "", "() 555-0187"},
        {"(334) 555-0187", "205", "(334) 555-0187"},
        {"555-018", "205", ""},
        {"", "205", ""},
    };
    for (const auto &c : cases) {
        const QString shown = TZOLTDBPhoneEdit::MakePretty(QString::fromLatin1(c.typed),
                                                           QString::fromLatin1(c.defaultAreaCode));
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.typed;
    }
    EXPECT_EQ(TZOLTDBPhoneEdit::MakeUgly(QStringLiteral("(205) 555-0187")),
              QStringLiteral("2055550187"));
    // Empty brackets add no digits, so the number goes back to seven.
    EXPECT_EQ(TZOLTDBPhoneEdit::MakeUgly(QStringLiteral("() 555-0187")), QStringLiteral("5550187"));
}

TEST_F(ZOLTDBPhoneEditTest, TypedNumbersAreStoredAsDigits) {
    EXPECT_EQ(edit->text(), QStringLiteral("(205) 555-0100")) << "longer than the field";
    edit->SetDefaultAreaCode(QStringLiteral("205"));
    const struct {
        const char *typed, *stored, *shown;
    } cases[] = {
        {"555.0187", "2055550187", "(205) 555-0187"},
        {"(334) 555-0187", "3345550187", "(334) 555-0187"},
        {"205-555-0188", "2055550188", "(205) 555-0188"},
        {"1-205-555-0189", "2055550189", "(205) 555-0189"},
    };
    // The cases run on one record without a reset. Their stored numbers all differ, so a value
    // left from the case before cannot pass for a new one.
    for (const auto &c : cases) {
        EXPECT_TRUE(TypeAndLeave(QString::fromLatin1(c.typed))) << c.typed;
        EXPECT_EQ(Phone()->AsString(), QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // Without a default area code seven digits are still valid, and they are stored without
    // padding.
    edit->SetDefaultAreaCode(QString());
    EXPECT_TRUE(TypeAndLeave(QStringLiteral("5550187")));
    EXPECT_EQ(Phone()->AsString(), QStringLiteral("5550187"));
    EXPECT_EQ(edit->text(), QStringLiteral("() 555-0187"));
}

TEST_F(ZOLTDBPhoneEditTest, AnUnparsableNumberIsRefusedAndKeepsTheFocus) {
    TCaughtExceptions caught;
    int invalid = 0, exits = 0;
    edit->OnInvalid = [&](TObject *) { ++invalid; };
    edit->OnExit = [&](TObject *) { ++exits; };
    EXPECT_FALSE(TypeAndLeave(QStringLiteral("555-018")));
    // A refused leave reports OnInvalid once and does not reach OnExit, so code hooked to OnExit
    // does not run for a bad number.
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(caught.Messages.isEmpty()) << "the leave ends in the silent abort";
    EXPECT_EQ(Phone()->AsString(), QStringLiteral("2055550100")) << "the stored number stays";

    // Posting the record with the bad text raises the edit's own error.
    try {
        // The failed leave kept the bad text in the edit. Post() makes the edit hand over its
        // text, so the number is checked a second time and the count goes to 2.
        ds.Post();
        ADD_FAILURE() << "posted";
    } catch (const EZOLTDBPhoneEditInvalid &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid Phone Number!"));
    }
    EXPECT_EQ(invalid, 2);

    edit->SetAllowEmpty(true);
    // Blanks count as empty once that is allowed, and the field becomes null instead of holding
    // the two spaces.
    EXPECT_TRUE(TypeAndLeave(QStringLiteral("  ")));
    EXPECT_TRUE(Phone()->IsNull());
}

TEST_F(ZOLTDBPhoneEditTest, KeysOtherThanThePhoneCharactersAreDropped) {
    edit->setFocus();
    QApplication::processEvents();
    // With the cursor at the end, the digit typed below is appended instead of replacing a
    // selection.
    edit->setCursorPosition(edit->text().size());
    QTest::keyClicks(edit, QStringLiteral("x#"));
    EXPECT_EQ(edit->text(), QStringLiteral("(205) 555-0100"));
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse) << "a dropped key starts no edit";
    QTest::keyClicks(edit, QStringLiteral("9"));
    // The text may grow past a valid number while typing; its length is not judged at this point.
    EXPECT_EQ(edit->text(), QStringLiteral("(205) 555-01009"));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("(205) 555-0100")) << "Escape shows the stored value";
    // Escape also selects the whole text, so the next key typed would replace it.
    EXPECT_EQ(edit->selectedText(), edit->text());
}

} // namespace

namespace {

TEST_F(ZOLTDBPhoneEditTest, PastedNumbersAreStoredAsAsciiDigitsOrRefused) {
    TCaughtExceptions caught;
    int invalid = 0;
    edit->OnInvalid = [&](TObject *) { ++invalid; };
    // Unicode digits, here full-width and Arabic-Indic ones, must reach the field as ASCII digits,
    // and other dashes or blanks are skipped like the plain ones. A letter makes the number
    // invalid even if the digits around it would be enough.
    const struct {
        const char16_t *pasted;
        const char *stored; // nullptr: refused, the stored number stays
    } cases[] = {
        {u"205 555\u20130187", "2055550187"},      // en dash
        {u"205\u00A0555\u00A00187", "2055550187"}, // non-breaking spaces
        {u"\uFF12\uFF10\uFF15\uFF15\uFF15\uFF15\uFF10\uFF11\uFF18\uFF17",
         "2055550187"}, // full width
        {u"\u0662\u0660\u0665-\u0665\u0665\u0665-\u0660\u0661\u0668\u0667", "2055550187"},
        {u"+1 (205) 555-0187", "2055550187"},
        {u"205-555-0187 x1", nullptr}, // an extension is not a country digit
        {u"2-205-555-0187", nullptr},  // eleven digits need the leading 1
        {u"555-CALL", nullptr},
        {u"205-555-01X87", nullptr},
    };
    for (const auto &c : cases) {
        const QString pasted = QString::fromUtf16(c.pasted);
        // A paste can leave the record in edit state without posting it. That edit is dropped
        // before the stored number is set anew.
        if (ds.State() != TDataSetState::dsBrowse)
            ds.Cancel();
        ds.Edit();
        // This number differs from each expected result, so an unchanged field shows up in the
        // accepted cases and can be verified in the refused ones.
        Phone()->SetText(QStringLiteral("3345550188"));
        ds.Post();
        // The counter runs on through all cases, so a refusal is measured as an increase of one.
        const int invalidBefore = invalid;
        const bool left = PasteAndLeave(pasted);
        if (c.stored) {
            EXPECT_TRUE(left) << qPrintable(pasted);
            EXPECT_EQ(Phone()->AsString(), QString::fromLatin1(c.stored)) << qPrintable(pasted);
        } else {
            EXPECT_FALSE(left) << qPrintable(pasted);
            EXPECT_EQ(invalid, invalidBefore + 1) << qPrintable(pasted);
            EXPECT_EQ(Phone()->AsString(), QStringLiteral("3345550188")) << qPrintable(pasted);
            // Takes the refused text out of the edit. Left there, it could be checked again and
            // raise when the next case works on the record.
            QTest::keyClick(edit, Qt::Key_Escape);
        }
    }
    EXPECT_TRUE(caught.Messages.isEmpty()) << caught.Messages.join(u'|').toStdString();
}

TEST_F(ZOLTDBPhoneEditTest, TheDefaultAreaCodeIsShownOnceSet) {
    ds.Edit();
    Phone()->SetText(QStringLiteral("5550187"));
    ds.Post();
    EXPECT_EQ(edit->text(), QStringLiteral("() 555-0187"));
    edit->SetDefaultAreaCode(QStringLiteral("205"));
    // Setting the code redraws the number already on show, without a focus change or a new read of
    // the record.
    EXPECT_EQ(edit->text(), QStringLiteral("(205) 555-0187"));
    EXPECT_EQ(Phone()->AsString(), QStringLiteral("5550187")) << "shown, not stored";
}

TEST_F(ZOLTDBPhoneEditTest, OnlyThePunctuationLeftCountsAsEmpty) {
    edit->SetAllowEmpty(true);
    // The user deletes the digits and keeps the brackets, the blank and the dash.
    EXPECT_TRUE(TypeAndLeave(QStringLiteral("() -")));
    EXPECT_TRUE(Phone()->IsNull());
    edit->SetAllowEmpty(false);
    // The field is already null here, yet leaving is refused: the check concerns the text typed,
    // and the setting can be changed while the edit is in use.
    EXPECT_FALSE(TypeAndLeave(QStringLiteral("() -"))) << "refused without AllowEmpty";
}

} // namespace
