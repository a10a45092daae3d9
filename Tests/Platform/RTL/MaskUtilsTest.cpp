/*
 * Checks edit masks: showing stored text through a mask, reading the stored text back from what
 * the user typed, and validating an entry. A mask has up to three parts split by ';': the pattern,
 * whether literals are saved with the text (1) or dropped (0), and the character that marks an
 * unfilled position. The free functions take the mask as a string, while TEditMask exposes its
 * parsed positions. The fixture sets the global locale and format settings before a test runs.
 */
#include "RTL/MaskUtils.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// 0 is a required digit, 9 an optional one, and a backslash makes the next character a literal.
// The leading '!' fills the mask from the right.
const QString Phone = QStringLiteral("!\\(999\\) 000-0000;0;_");
const QString Zip = QStringLiteral("00000\\-9999;0;_");
const QString SSN = QStringLiteral("000\\-00\\-0000;0;_");

class MaskUtils : public ::testing::Test {
protected:
    void SetUp() override {
        // German dates are written with dots, yet the cases below expect '/', so a separator taken
        // from the default QLocale instead of FormatSettings would fail them.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FormatSettings() = TFormatSettings{};
    }
    // The default locale belongs to the whole process, so it is put back for tests that run later.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

struct MaskCase {
    QString mask;
    const char *stored;
    const char *shown;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so it
// has to stay in the namespace of MaskCase.
void PrintTo(const MaskCase &c, std::ostream *os) {
    *os << c.mask.toStdString() << " \"" << c.stored << '"';
}

class MaskDisplay : public MaskUtils, public ::testing::WithParamInterface<MaskCase> {};

// What a field with the mask shows for its stored text, and the stored text it keeps for what
// the user sees.
TEST_P(MaskDisplay, ShowsTheStoredTextAndReadsItBack) {
    const MaskCase &c = GetParam();
    EXPECT_EQ(FormatMaskText(c.mask, QLatin1String(c.stored)), QLatin1String(c.shown));
    // The edit text marks unfilled positions with the blank of the mask where FormatMaskText shows
    // spaces: "2013344" becomes "(___) 201-3344" here and must come back as "2013344".
    const QString edit =
        MaskDoFormatText(c.mask, QLatin1String(c.stored), MaskGetMaskBlank(c.mask));
    EXPECT_EQ(MaskEditTextToText(c.mask, edit), QLatin1String(c.stored)) << edit.toStdString();
}

// Without '!' the text fills from the left, so "12345" leaves the end of Zip empty. Where literals
// are saved, the stored and shown texts are the same, and an empty mask passes the text through.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskDisplay,
    ::testing::Values(
        MaskCase{Phone, "5552013344", "(555) 201-3344"},
        // Right-aligned: a number without its area code leaves the optional digits empty.
        MaskCase{Phone, "2013344", "(   ) 201-3344"}, MaskCase{Phone, "", "(   )    -    "},
        MaskCase{Zip, "123456789", "12345-6789"}, MaskCase{Zip, "12345", "12345-    "},
        MaskCase{SSN, "123456789", "123-45-6789"},
        MaskCase{QStringLiteral("999\\-99\\-9999;0;_"), "123456789", "123-45-6789"},
        MaskCase{QStringLiteral("000 000 0000;0;_"), "5552013344", "555 201 3344"},
        // Literals saved with the text.
        MaskCase{QStringLiteral("!\\(999\\) 000-0000;1;_"), "(555) 201-3344", "(555) 201-3344"},
        MaskCase{QStringLiteral("!99/0000;1;_"), "12/2015", "12/2015"},
        MaskCase{QStringLiteral("!99/0000;1;_"), " 1/2015", " 1/2015"},
        MaskCase{QStringLiteral("00:00;0;_"), "1230", "12:30"},
        MaskCase{QString(), "as is", "as is"}));

TEST_F(MaskUtils, SavedLiteralsAreRestoredWhereTheTextLacksThem) {
    const QString mask = QStringLiteral("000-000-0000;1;_");
    // After "555" the mask wants '-' but the text has '2', so the literal is put in and the '2'
    // goes to the next position.
    EXPECT_EQ(FormatMaskText(mask, QStringLiteral("5552013344")), QStringLiteral("555-201-3344"));
    // An empty entry keeps its literals, as the expiry box of a card compares it.
    EXPECT_EQ(MaskEditTextToText(QStringLiteral("!99/0000;1;_"), QStringLiteral("__/____")),
              QStringLiteral("  /    "));
}

TEST_F(MaskUtils, StoredTextDropsLiteralsAndOuterBlanks) {
    EXPECT_EQ(MaskEditTextToText(Phone, QStringLiteral("(___) 201-3344")),
              QStringLiteral("2013344"));
    EXPECT_EQ(MaskEditTextToText(Zip, QStringLiteral("12345-____")), QStringLiteral("12345"));
    // The gap between digits stays as a space; dropping it would move 4 and 5 one place to the
    // left.
    EXPECT_EQ(MaskEditTextToText(Zip, QStringLiteral("12_45-____")), QStringLiteral("12 45"));
}

TEST_F(MaskUtils, FieldsOfTheMask) {
    EXPECT_FALSE(MaskGetMaskSave(Zip));
    EXPECT_TRUE(MaskGetMaskSave(QStringLiteral("!99/0000;1;_")));
    // With the later parts left out, literals are saved and the blank is '_'.
    EXPECT_TRUE(MaskGetMaskSave(QStringLiteral("000")));
    EXPECT_EQ(MaskGetMaskBlank(QStringLiteral("000;0;*")), QLatin1Char('*'));
    EXPECT_EQ(MaskGetMaskBlank(QStringLiteral("000")), QLatin1Char('_'));
    // An escaped ';' belongs to the mask.
    EXPECT_EQ(FormatMaskText(QStringLiteral("0\\;0;0;_"), QStringLiteral("12")),
              QStringLiteral("1;2"));
    TFormatSettings fs;
    fs.DateSeparator = QLatin1Char('.');
    const TEditMask dated(QStringLiteral("99/99;1;_"), fs);
    // Positions 0 and 1 are digits; position 2 is the '/' of the mask, replaced by the separator
    // from the settings passed in.
    EXPECT_EQ(dated.Positions()[2].Literal, QLatin1Char('.'));
}

TEST_F(MaskUtils, RequiredAndOptionalPositions) {
    // Zip needs its five 0 digits and can take four more, so five and nine digits pass while four
    // and ten don't.
    EXPECT_TRUE(MaskIsValidText(Zip, QStringLiteral("12345")));
    EXPECT_TRUE(MaskIsValidText(Zip, QStringLiteral("123456789")));
    EXPECT_FALSE(MaskIsValidText(Zip, QStringLiteral("1234")));
    EXPECT_FALSE(MaskIsValidText(Zip, QStringLiteral("1234A")));
    EXPECT_FALSE(MaskIsValidText(Zip, QStringLiteral("1234567890")));
    // Filled from the right, seven digits cover the required positions and leave the area code
    // empty; six leave a required one open.
    EXPECT_TRUE(MaskIsValidText(Phone, QStringLiteral("2013344")));
    EXPECT_FALSE(MaskIsValidText(Phone, QStringLiteral("201334")));
    EXPECT_FALSE(MaskIsValidText(SSN, QStringLiteral("12345678")));

    // The result is the zero-based index of the first bad position, or -1. L, A and C must be
    // filled, while l, a, c, # and 9 may stay blank. C accepts a space, which isn't the same as
    // the blank '_'.
    const TEditMask m(QStringLiteral("LlAaCc#9;0;_"));
    EXPECT_EQ(m.FirstInvalidPosition(QStringLiteral("x_1_ _+_")), -1);
    EXPECT_EQ(m.FirstInvalidPosition(QStringLiteral("1_1_ _+_")), 0); // L takes letters only
    EXPECT_EQ(m.FirstInvalidPosition(QStringLiteral("x_-_ _+_")), 2); // A letters or digits
    EXPECT_EQ(m.FirstInvalidPosition(QStringLiteral("x_1_____")), 4); // C is required
    EXPECT_EQ(m.FirstInvalidPosition(QStringLiteral("x_1_ _+x")), 7); // 9 digits only
}

TEST_F(MaskUtils, CaseShiftsAndEscapes) {
    const TEditMask m(QStringLiteral(">LL<ll<>L\\L;0;_"));
    // The case marks and the backslash take no position of their own: two upper-case letters, two
    // lower-case, one unshifted after "<>", and the literal L.
    ASSERT_EQ(m.Positions().size(), 6);
    QChar shifted;
    EXPECT_TRUE(m.Accepts(0, QLatin1Char('a'), &shifted));
    EXPECT_EQ(shifted, QLatin1Char('A'));
    EXPECT_TRUE(m.Accepts(2, QLatin1Char('B'), &shifted));
    EXPECT_EQ(shifted, QLatin1Char('b'));
    EXPECT_TRUE(m.Accepts(4, QLatin1Char('c'), &shifted));
    EXPECT_EQ(shifted, QLatin1Char('c'));
    EXPECT_FALSE(m.Accepts(0, QLatin1Char('1')));
    // The escaped L is a literal.
    EXPECT_EQ(m.Positions()[5].Class, TEditMask::TCharClass::Literal);
    EXPECT_TRUE(m.Accepts(5, QLatin1Char('L')));
    EXPECT_FALSE(m.Accepts(5, QLatin1Char('x')));
    // Index 6 is one past the last position and is refused, not read.
    EXPECT_FALSE(m.Accepts(6, QLatin1Char('x')));
}

TEST_F(MaskUtils, ValidationRaisesTheEditMessage) {
    MaskValidateEditText(Zip, QStringLiteral("12345-____"));
    try {
        // The fifth digit is required and still blank; the four blanks after the hyphen are
        // allowed, as the call above shows.
        MaskValidateEditText(Zip, QStringLiteral("1234_-____"));
        FAIL() << "no error";
    } catch (const EDBEditError &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
    }
}

} // namespace
