/*
 * Pins the results of the ZOLTLib helpers for text, names, numbers, check digits, GUIDs, dates and
 * colours, plus the wording of the resource strings, by comparing them with literal values. Errors
 * are compared by message text: RaisedMessage runs a lambda and turns the outcome into a string.
 * The pattern and time tables run as parameterized suites, so a failing row is reported as a test
 * case of its own, while the smaller tables are loops that stream the input into the failure text.
 * There is no fixture; the shared format settings are changed in one test and put back there.
 */
#include "uZOLTLib.h"
#include "uZOLTResourceStrings.h"
#include "uZOLTSharedResourceStrings.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

// The message of the Exception that `call` raises, or "no exception".
template <class F> QString RaisedMessage(F call) {
    // Exception and classes derived from it end up as text here; anything else thrown leaves the
    // helper and is not turned into a message.
    try {
        call();
    } catch (const Exception &e) {
        return e.Message();
    }
    // Reached when the call returned normally, so a missing error shows up as a readable mismatch
    // against the expected message.
    return QStringLiteral("no exception");
}

QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

TEST(ZOLTLibBooleans, OnlyAnExactTIsTrue) {
    EXPECT_EQ(ZOLTLib::BoolToStr(true), "T");
    EXPECT_EQ(ZOLTLib::BoolToStr(false), "F");
    EXPECT_TRUE(ZOLTLib::StrToBool("T"));
    // Other spellings of true, padded ones included, read as false and raise nothing, so the
    // conversion neither trims nor ignores case.
    for (const char *text : {"t", "True", "TRUE", " T", "T ", "F", "", "1", "Y"})
        EXPECT_FALSE(ZOLTLib::StrToBool(QString::fromLatin1(text))) << text;
    EXPECT_EQ(ZOLTLib::BoolToYesNo(true), "Yes");
    EXPECT_EQ(ZOLTLib::BoolToYesNo(false), "No");
}

TEST(ZOLTLibBooleans, BlankTrimsControlsButIfBlankDoesNot) {
    // Control characters count as blank along with spaces: the last text is code 1, a space and
    // code 31.
    for (const char *text : {"", " ", "\t\r\n", "\x01 \x1F"})
        EXPECT_TRUE(ZOLTLib::IsBlank(QString::fromLatin1(text))) << text;
    EXPECT_FALSE(ZOLTLib::IsBlank(" a "));
    // A no-break space is text, not blank.
    EXPECT_FALSE(ZOLTLib::IsBlank(U("\u00A0")));
    EXPECT_EQ(ZOLTLib::IfBlank("", "none"), "none");
    // IfBlank replaces the empty string but hands back a single space unchanged, although IsBlank
    // calls that same space blank. The two are not interchangeable.
    EXPECT_EQ(ZOLTLib::IfBlank(" ", "none"), " ");
    EXPECT_EQ(ZOLTLib::IfThen(true, 1, 2), 1);
    EXPECT_EQ(ZOLTLib::IfThen(false, QString("a"), QString("b")), "b");
    // The type is named because both literals are plain ints; deduction would otherwise test the
    // int version instead of the TColor one.
    EXPECT_EQ(ZOLTLib::IfThen<TColor>(false, 0x0000FF, 0x00FF00), 0x00FF00);
}

TEST(ZOLTLibBooleans, LineBreaksAndAmpersands) {
    EXPECT_EQ(ZOLTLib::CRLF(1), "\r\n");
    EXPECT_EQ(ZOLTLib::CRLF(3), "\r\n\r\n\r\n");
    // A count of zero is an error, not a request for an empty string.
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::CRLF(0); }), "Count should be 1 or greater");
    EXPECT_EQ(ZOLTLib::CRLFIfNotBlank("text"), "\r\n");
    EXPECT_EQ(ZOLTLib::CRLFIfNotBlank(""), "");
    // Each ampersand is doubled without looking at its neighbours, so an existing pair becomes
    // four. Expanding a text twice therefore changes it twice.
    EXPECT_EQ(ZOLTLib::ExpandAmpersand("Save & Close && more"), "Save && Close &&&& more");
}

// Whole strings are compared, so the order matters as well as the content: lower case, upper case,
// digits, then one space.
TEST(ZOLTLibCharGroups, AreBuiltInOrder) {
    EXPECT_EQ(TZOLTCharGroups::AlphasAll(), "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(TZOLTCharGroups::AlphaNumsWhitespace(), TZOLTCharGroups::AlphasAll() + "0123456789 ");
}

TEST(ZOLTLibFilters, KeepAndDropWholeCharacters) {
    // LeaveChars and RemoveChars are opposites over the same input: one names the characters to
    // keep, the other those to drop. What remains stays in its original order.
    EXPECT_EQ(ZOLTLib::LeaveChars("(555) 201-3344", TZOLTCharGroups::Nums()), "5552013344");
    EXPECT_EQ(ZOLTLib::RemoveChars("(555) 201-3344", "()- "), "5552013344");
    EXPECT_EQ(ZOLTLib::RemoveChars("a-b.c", QList<QChar>{u'-', u'.'}), "abc");
    EXPECT_EQ(ZOLTLib::LeaveChars("a-b.c", QList<QChar>{u'a', u'c'}), "ac");
    // A character outside the basic plane goes or stays whole, never half a pair.
    EXPECT_EQ(ZOLTLib::LeaveChars(U("a\U0001F600b"), TZOLTCharGroups::AlphasAll()), "ab");
    // Both emoji begin with the same high surrogate, D83D, and differ in the low one, DE00 against
    // DE01. A filter working on single code units would strip D83D from the second emoji too and
    // leave half a character behind.
    EXPECT_EQ(ZOLTLib::RemoveChars(U("a\U0001F600b\U0001F601"), U("\U0001F600")),
              U("ab\U0001F601"));
    EXPECT_FALSE(ZOLTLib::HasInvalidChars("abc123", TZOLTCharGroups::AlphaNums()));
    EXPECT_TRUE(ZOLTLib::HasInvalidChars("abc 123", TZOLTCharGroups::AlphaNums()));
    EXPECT_TRUE(ZOLTLib::HasInvalidChars(U("ab\U0001F600"), TZOLTCharGroups::AlphaNums()));
    // An empty text holds no character outside the group, so it counts as valid; a caller that
    // needs some input has to test for that separately.
    EXPECT_FALSE(ZOLTLib::HasInvalidChars("", TZOLTCharGroups::AlphaNums()));
    EXPECT_TRUE(ZOLTLib::HasInvalidChars("12-3", QList<QChar>{u'1', u'2', u'3'}));
}

TEST(ZOLTLibFilters, NumericKeys) {
    // Code 8 is the backspace key, which is let through with all three options off so that typing
    // can be corrected.
    EXPECT_TRUE(ZOLTLib::IsValidNumber(QChar(8), false, false, false));
    EXPECT_TRUE(ZOLTLib::IsValidNumber(u'7', false, false, false));
    // The three flags allow the point, the minus and the comma, in that order. Each sign is tried
    // with its own flag off and the other two on, then the other way round, so mixed-up flags
    // would be noticed.
    EXPECT_FALSE(ZOLTLib::IsValidNumber(u'.', false, true, true));
    EXPECT_TRUE(ZOLTLib::IsValidNumber(u'.', true, false, false));
    EXPECT_FALSE(ZOLTLib::IsValidNumber(u'-', true, false, true));
    EXPECT_TRUE(ZOLTLib::IsValidNumber(u'-', false, true, false));
    EXPECT_FALSE(ZOLTLib::IsValidNumber(u',', true, true, false));
    EXPECT_TRUE(ZOLTLib::IsValidNumber(u',', false, false, true));
    EXPECT_FALSE(ZOLTLib::IsValidNumber(u'a', true, true, true));
    // Numeric means the ASCII digits. The Arabic-Indic three below is a digit to QChar::isDigit,
    // so a check built on that function would wrongly accept it.
    EXPECT_TRUE(ZOLTLib::IsNumeric(u'0'));
    EXPECT_FALSE(ZOLTLib::IsNumeric(QChar(0x0663))); // an Arabic-Indic three
}

TEST(ZOLTLibFilters, InStrAndValueLists) {
    EXPECT_TRUE(ZOLTLib::InStr("lab", "the lab result"));
    EXPECT_FALSE(ZOLTLib::InStr("Lab", "the lab result"));
    // An empty search text is not found, unlike with QString::contains, which reports an empty
    // string as contained in any text.
    EXPECT_FALSE(ZOLTLib::InStr("", "anything"));
    // With a list, each entry has to occur in the text: "the" alone does not make up for the
    // absent "x-ray". An empty list demands nothing and so gives true, the reverse of the empty
    // single text above.
    EXPECT_TRUE(ZOLTLib::InStr(QStringList{"the", "result"}, "the lab result"));
    EXPECT_FALSE(ZOLTLib::InStr(QStringList{"the", "x-ray"}, "the lab result"));
    EXPECT_TRUE(ZOLTLib::InStr(QStringList{}, "the lab result"));
    EXPECT_TRUE(ZOLTLib::StrIn("E", {"I", "E"}));
    EXPECT_FALSE(ZOLTLib::StrIn("e", {"I", "E"}));
    EXPECT_TRUE(ZOLTLib::IntIn(3, {1, 2, 3}));
    EXPECT_FALSE(ZOLTLib::IntIn(4, {1, 2, 3}));
    // Here an empty list gives false, since no value can be a member of it.
    EXPECT_FALSE(ZOLTLib::IntIn(4, {}));
}

// One row for the wildcard matcher. Text and pattern are UTF-8 bytes and are decoded in the test
// body.
struct PatternCase {
    const char *text;
    const char *pattern;
    bool caseSensitive;
    bool matches;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of PatternCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PatternCase &c, std::ostream *os) {
    *os << '"' << c.text << "\" ~ \"" << c.pattern << '"' << (c.caseSensitive ? " (case)" : "");
}

class ZOLTLibMatchesPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(ZOLTLibMatchesPattern, Matches) {
    const PatternCase c = GetParam();
    EXPECT_EQ(ZOLTLib::MatchesPattern(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern),
                                      c.caseSensitive),
              c.matches);
}

// A pattern has to cover the whole text: "a*b" fails on "aXbYc" because "Yc" is left over. With
// "*abd" on "abcabd" the first try stops at the c, so the star must take more characters and try
// again. A dash at the end of a set, as in "[a-]", stands for itself. The accented row checks that
// case folding goes beyond ASCII and that "?" takes one character, not one byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZOLTLibMatchesPattern,
    ::testing::Values(
        PatternCase{"Report.PDF", "*.pdf", false, true},
        PatternCase{"Report.PDF", "*.pdf", true, false}, PatternCase{"bx", "[a-c]x", false, true},
        PatternCase{"dx", "[a-c]x", false, false}, PatternCase{"dx", "[^a-c]x", false, true},
        PatternCase{"bx", "[^a-c]x", false, false}, PatternCase{"qx", "[aq-s]x", true, true},
        PatternCase{"-x", "[a-]x", true, true}, PatternCase{"abc", "a?c", true, true},
        PatternCase{"ac", "a?c", true, false}, PatternCase{"", "*", true, true},
        PatternCase{"", "", true, true}, PatternCase{"a", "", true, false},
        PatternCase{"", "?", true, false}, PatternCase{"aXbYc", "a*b*c", true, true},
        PatternCase{"aXbYc", "a*b", true, false}, PatternCase{"xxxx", "*x", true, true},
        PatternCase{"abc", "a*", true, true}, PatternCase{"abcabd", "*abd", true, true},
        PatternCase{"ab", "ab*", true, true},
        // Sets that cannot be read never match.
        PatternCase{"a", "[", true, false}, PatternCase{"x", "[]x", true, false},
        PatternCase{"[x", "[[x", true, false}, PatternCase{"a", "[abc", true, false},
        PatternCase{"\xC3\x89T\xC3\x89", "\xC3\xA9t?", false, true},
        // Backtracking stays linear in the stars.
        PatternCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*b", true,
                    false}));

TEST(ZOLTLibShaping, PhraseToWordsSkipsRunsOfBlanks) {
    EXPECT_EQ(ZOLTLib::PhraseToWords("  the  quick brown "),
              QStringList({"the", "quick", "brown"}));
    // Blanks alone give an empty list, not a list with one empty word.
    EXPECT_TRUE(ZOLTLib::PhraseToWords("   ").isEmpty());
}

TEST(ZOLTLibShaping, PadAndTruncate) {
    // Padding goes on the right up to the minimum length; a text already longer is returned whole,
    // never cut.
    EXPECT_EQ(ZOLTLib::PadMinimumLength("ab", 4, u'*'), "ab**");
    EXPECT_EQ(ZOLTLib::PadMinimumLength("abcde", 4, u'*'), "abcde");
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::PadMinimumLength("a", 0, u'*'); }),
              "MinLen must be greater than 0");
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::PadMinimumLength("a", 3, QChar(0)); }),
              "PadWith must be specified");

    EXPECT_EQ(ZOLTLib::StringTrunc("abcdef", 3), "abc");
    EXPECT_EQ(ZOLTLib::StringTrunc("ab", 3), "ab");
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::StringTrunc("abc", 0); }),
              "MaxLen must be larger than 0: 0");
    // The refused length is part of the message, so zero and a negative value give different
    // texts.
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::StringTrunc("abc", -5); }),
              "MaxLen must be larger than 0: -5");
    // Lengths count code units, but a pair at the cut is left out whole.
    const QString smile = U("ab\U0001F600c");
    // The text has five code units: a, b, the two halves of the emoji, and c. A cut at 3 would
    // fall between the halves, so the result shrinks to 2; a cut at 4 falls after the pair and
    // keeps it.
    EXPECT_EQ(ZOLTLib::StringTrunc(smile, 3), "ab");
    EXPECT_EQ(ZOLTLib::StringTrunc(smile, 4), U("ab\U0001F600"));

    EXPECT_EQ(ZOLTLib::RemoveLastChar(""), "");
    EXPECT_EQ(ZOLTLib::RemoveLastChar("a"), "");
    EXPECT_EQ(ZOLTLib::RemoveLastChar("ab"), "a");
    // The emoji is two code units but goes as one character; dropping a single unit would leave a
    // lone surrogate after the a.
    EXPECT_EQ(ZOLTLib::RemoveLastChar(U("a\U0001F600")), "a");

    // Line breaks are taken off repeatedly, but only as complete CR LF pairs at the very end. In
    // "a\r\n\n" the final bare LF stops the removal at once, so the pair before it stays too.
    EXPECT_EQ(ZOLTLib::RemoveTrailingCRLF("a\r\n\r\n"), "a");
    EXPECT_EQ(ZOLTLib::RemoveTrailingCRLF("a\n"), "a\n");
    EXPECT_EQ(ZOLTLib::RemoveTrailingCRLF("a\r\n\n"), "a\r\n\n");
    EXPECT_EQ(ZOLTLib::RemoveTrailingCRLF("\r\n"), "");
}

TEST(ZOLTLibShaping, HumanReadableNonPrintable) {
    // Characters outside printable ASCII become their decimal code in angle brackets. The tilde,
    // code 126, is the last one left as it is; 127 is already replaced.
    EXPECT_EQ(ZOLTLib::HumanReadableNonPrintable("a\tb~"), "a<9>b~");
    EXPECT_EQ(ZOLTLib::HumanReadableNonPrintable(U("caf\u00E9\x7F")), "caf<233><127>");
    // One code point gives one number: 0x1F600 is 128512. Walking over code units would give two
    // surrogate numbers instead.
    EXPECT_EQ(ZOLTLib::HumanReadableNonPrintable(U("\U0001F600")), "<128512>");
}

TEST(ZOLTLibShaping, HumanReadableByteCount) {
    // Units step by 1024, and the unit is chosen before rounding: 1048575 is one short of a
    // megabyte, so it stays in kB, where 1023.999 prints as 1024.00. Negative sizes are not
    // scaled. INT64_MAX, just under 2 to the 63rd, checks that the largest input still finds a
    // unit.
    const std::pair<std::int64_t, const char *> cases[] = {
        {0, "0 B"},
        {-5000, "-5000 B"},
        {1023, "1023 B"},
        {1024, "1.00 kB"},
        {1536, "1.50 kB"},
        {1048575, "1024.00 kB"},
        {1048576, "1.00 MB"},
        {2097152, "2.00 MB"},
        {std::int64_t(1) << 30, "1.00 GB"},
        {std::int64_t(1) << 50, "1.00 PB"},
        {INT64_MAX, "8.00 EB"},
    };
    for (const auto &[size, text] : cases)
        EXPECT_EQ(ZOLTLib::HumanReadableByteCount(size), text) << size;

    // The decimal separator is the format settings' one.
    const TFormatSettings saved = FormatSettings();
    // This changes settings that the helper reads too, not a local copy, so the old value was
    // saved first.
    FormatSettings().DecimalSeparator = u',';
    EXPECT_EQ(ZOLTLib::HumanReadableByteCount(1536), "1,50 kB");
    // Restored so that later tests see the usual separator. The check above is an EXPECT, which
    // does not end the test, so a mismatch there still reaches this line.
    FormatSettings() = saved;
}

TEST(ZOLTLibShaping, OrdinalSuffixes) {
    // The last two digits decide before the last one does: 111 ends in 11 and takes "th", while
    // 101 ends in 01 and takes "st". Likewise 1013 ends in 13. A negative number gets no suffix.
    const std::pair<int, const char *> cases[] = {
        {0, "th"},   {1, "st"},   {2, "nd"},   {3, "rd"},    {4, "th"},
        {11, "th"},  {12, "th"},  {13, "th"},  {21, "st"},   {22, "nd"},
        {101, "st"}, {111, "th"}, {112, "th"}, {1013, "th"}, {-1, ""},
    };
    for (const auto &[n, suffix] : cases)
        EXPECT_EQ(ZOLTLib::GetOrdinalSuffix(n), suffix) << n;
}

TEST(ZOLTLibShaping, ReplySubjects) {
    // One leading RE:, FW: or FWD: is removed whatever its case, the rest is trimmed, and the new
    // prefix is put in front.
    EXPECT_EQ(ZOLTLib::GenerateReplyText("fw: Lab results"), "RE: Lab results");
    // A prefix with nothing after it is treated as the subject itself and kept.
    EXPECT_EQ(ZOLTLib::GenerateReplyText("RE:"), "RE: RE:");
    EXPECT_EQ(ZOLTLib::GenerateReplyText("  Re:   Hello  "), "RE: Hello");
    EXPECT_EQ(ZOLTLib::GenerateReplyText("FWD: x"), "RE: x");
    // Only the first prefix goes: "RE: FW: x" loses its RE:, leaving "FW: x", which then gets the
    // new RE:.
    EXPECT_EQ(ZOLTLib::GenerateReplyText("RE: FW: x"), "RE: FW: x");
    EXPECT_EQ(ZOLTLib::GenerateReplyText("Lab"), "RE: Lab");
    EXPECT_EQ(ZOLTLib::GenerateReplyText(""), "RE: ");
    // The general form takes the new prefix as a parameter, so an old reply mark can be replaced
    // by a forward mark.
    EXPECT_EQ(ZOLTLib::GenerateMessageSubjectText("re: x", "FW:"), "FW: x");
}

struct NameCase {
    const char *first, *middle, *last, *goBy, *expected;
};

TEST(ZOLTLibNames, BuildName) {
    // The parts are trimmed before they are joined. The comma belongs to the last name and appears
    // even when nothing follows it, as in "Smith,", but not when the last name is missing. Blank
    // parts leave no brackets or double spaces behind.
    const NameCase cases[] = {
        {"John", "", "Smith", "Jack", "Smith, John (Jack)"},
        {"", "", "Smith", "", "Smith,"},
        {"", "", "", "", ""},
        {"  ", " ", "\t", "  ", ""},
        {" John ", " Q ", " Smith ", "", "Smith, John Q"},
        {"John", "Q", "", "", "John Q"},
        {"", "", "", "Jack", "(Jack)"},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(ZOLTLib::BuildName(c.first, c.middle, c.last, c.goBy), c.expected) << c.expected;
}

TEST(ZOLTLibNames, BuildPrettyNames) {
    EXPECT_EQ(ZOLTLib::BuildPrettyName("Dr.", "John", "", "Smith", "MD"), "Dr. John Smith, MD");
    // A blank title, middle name or suffix disappears together with its separator, so no double
    // space and no dangling comma remain.
    EXPECT_EQ(ZOLTLib::BuildPrettyName(" ", "John", "  ", "Smith", " "), "John Smith");
    // First and last names are taken as given.
    EXPECT_EQ(ZOLTLib::BuildPrettyName("", "", "", "Smith", ""), " Smith");
    EXPECT_EQ(ZOLTLib::BuildPrettyName("John", "Q", "Smith"), "John Q Smith");

    EXPECT_EQ(ZOLTLib::BuildPrettyUserName("jdoe", "John", "Doe"), "John Doe (jdoe)");
    // Unlike BuildPrettyName, an empty first name leaves no leading space here.
    EXPECT_EQ(ZOLTLib::BuildPrettyUserName("jdoe", "", "Doe"), "Doe (jdoe)");
    EXPECT_EQ(ZOLTLib::BuildPrettyUserName("", "John", ""), "John");
    // With no name at all the login stands alone, without brackets.
    EXPECT_EQ(ZOLTLib::BuildPrettyUserName("jdoe", "", ""), "jdoe");
}

TEST(ZOLTLibNames, Addresses) {
    EXPECT_EQ(ZOLTLib::BuildCSZ("Springfield", "IL", "62701"), "Springfield, IL 62701");
    // BuildCSZ does not drop its separators: three empty parts still give a comma and two spaces,
    // so the result cannot be tested for emptiness to see whether an address was given.
    EXPECT_EQ(ZOLTLib::BuildCSZ("", "", ""), ",  ");
    EXPECT_EQ(ZOLTLib::BuildSingleLineAddress("1 Main St", "Suite 2", "Springfield", "IL", "62701"),
              "1 Main St, Suite 2, Springfield, IL 62701");
    // Empty street lines vanish with their separators; the same holds for the line-feed form
    // below, where no blank line appears.
    EXPECT_EQ(ZOLTLib::BuildSingleLineAddress("", "", "Springfield", "IL", "62701"),
              "Springfield, IL 62701");
    EXPECT_EQ(ZOLTLib::BuildAddressWithLineFeeds("1 Main St", "", "Springfield", "IL", "62701"),
              "1 Main St\r\nSpringfield, IL 62701");
    EXPECT_EQ(
        ZOLTLib::BuildAddressWithLineFeeds("1 Main St", "Suite 2", "Springfield", "IL", "62701"),
        "1 Main St\r\nSuite 2\r\nSpringfield, IL 62701");
}

// One row for the phone parser; the four parts are expected to be empty when ok is false.
struct PhoneCase {
    const char *input;
    bool ok;
    const char *country, *area, *prefix, *number;
};

TEST(ZOLTLibNames, ParsePhoneNum) {
    // The accepted rows hold 7, 10 or 11 digits once the separators are gone. They are split from
    // the right: 1-555-201-3344 gives number 3344, prefix 201, area 555 and country 1. Letters are
    // not skipped but make the whole number fail.
    const PhoneCase cases[] = {
        {"(555) 201-3344", true, "", "555", "201", "3344"},
        {"201-3344", true, "", "", "201", "3344"},
        {"2013344", true, "", "", "201", "3344"},
        {"1-555-201-3344", true, "1", "555", "201", "3344"},
        {"555.201.3344", true, "", "555", "201", "3344"},
        {"555-201-334", false, "", "", "", ""},
        {"555-201-3344 x12", false, "", "", "", ""},
        {"555-CALL-NOW", false, "", "", "", ""},
        {"", false, "", "", "", ""},
        // A quote is no separator: the quoted piece stays and spoils the length.
        {"555 '201' 3344", false, "", "", "", ""},
    };
    for (const PhoneCase &c : cases) {
        // Filled with a marker so that the checks below also prove that parts which do not apply
        // are cleared, on failure as well as on success.
        QString country = "x", area = "x", prefix = "x", number = "x";
        EXPECT_EQ(ZOLTLib::ParsePhoneNum(c.input, country, area, prefix, number), c.ok) << c.input;
        EXPECT_EQ(country, c.country) << c.input;
        EXPECT_EQ(area, c.area) << c.input;
        EXPECT_EQ(prefix, c.prefix) << c.input;
        EXPECT_EQ(number, c.number) << c.input;
    }
}

TEST(ZOLTLibNumbers, IntegersRoundTripThroughFourCharacters) {
    const QString packed = ZOLTLib::StoreIntInString(258);
    // An ASSERT, because the lines below index four characters and must not run on a shorter
    // string.
    ASSERT_EQ(packed.size(), 4);
    // The lowest byte comes first: 258 is 1 * 256 + 2, which gives the codes 2, 1, 0, 0.
    EXPECT_EQ(packed.at(0).unicode(), 2);
    EXPECT_EQ(packed.at(1).unicode(), 1);
    EXPECT_EQ(packed.at(2).unicode(), 0);
    EXPECT_EQ(packed.at(3).unicode(), 0);
    // The negative values and both limits check that the sign survives the split into bytes.
    for (const std::int32_t v : {0, 258, -1, -258, INT_MIN, INT_MAX})
        EXPECT_EQ(ZOLTLib::UnstoreIntInString(ZOLTLib::StoreIntInString(v)), v) << v;
    // Missing characters count as zero bytes, and anything after the fourth is ignored, so a
    // string of the wrong length raises no error.
    EXPECT_EQ(ZOLTLib::UnstoreIntInString(""), 0);
    EXPECT_EQ(ZOLTLib::UnstoreIntInString(packed + QChar(5)), 258);
    // Only the low byte of each code counts.
    EXPECT_EQ(ZOLTLib::UnstoreIntInString(QString(QChar(0x0102))), 2);
}

TEST(ZOLTLibNumbers, VarToInt) {
    // Null becomes 0, so the result cannot tell a missing value from a real zero. Text is
    // converted if it is a number and raises otherwise.
    EXPECT_EQ(ZOLTLib::VarToInt(Variant(Null)), 0);
    EXPECT_EQ(ZOLTLib::VarToInt(Variant(42)), 42);
    EXPECT_EQ(ZOLTLib::VarToInt(Variant(QString("17"))), 17);
    EXPECT_THROW(ZOLTLib::VarToInt(Variant(QString("abc"))), Exception);
}

TEST(ZOLTLibNumbers, Percentages) {
    // The values 29 and 57 are chosen with care: in doubles 0.29 * 100 comes out just below 29,
    // and cutting off the fraction would give 28.
    EXPECT_EQ(ZOLTLib::CalcPercent(29, 100), 29);
    EXPECT_EQ(ZOLTLib::CalcPercent(57, 100), 57);
    EXPECT_EQ(ZOLTLib::CalcPercent(1, 3), 33);
    // The integer form cuts the fraction, so 66.67 becomes 66, while the Currency form below
    // rounds to its four decimals and gives 66.6667.
    EXPECT_EQ(ZOLTLib::CalcPercent(2, 3), 66);
    // A total of zero gives 0 percent instead of a division error.
    EXPECT_EQ(ZOLTLib::CalcPercent(5, 0), 0);
    // The product does not fit in 32 bits, so both the calculation and the result must be 64 bits
    // wide.
    EXPECT_EQ(ZOLTLib::CalcPercent(UINT_MAX, 1), std::int64_t(UINT_MAX) * 100);
    EXPECT_EQ(ZOLTLib::CalcPercentCurrency(1, 3), Currency::FromString("33.3333"));
    EXPECT_EQ(ZOLTLib::CalcPercentCurrency(2, 3), Currency::FromString("66.6667"));
    EXPECT_EQ(ZOLTLib::CalcPercentCurrency(Currency::FromString("12.5"), 50), Currency(25));
    EXPECT_EQ(ZOLTLib::CalcPercentCurrency(5, 0), Currency());
}

TEST(ZOLTLibNumbers, BetweenIncludesBothEnds) {
    EXPECT_TRUE(ZOLTLib::Between(1, 1, 3));
    EXPECT_TRUE(ZOLTLib::Between(3, 1, 3));
    EXPECT_FALSE(ZOLTLib::Between(4, 1, 3));
    // One ten-thousandth is the smallest step of Currency, so these two lines test the nearest
    // values on either side of the lower bound.
    EXPECT_TRUE(ZOLTLib::Between(Currency::FromString("0.0001"), Currency(), Currency(1)));
    EXPECT_FALSE(ZOLTLib::Between(Currency::FromString("-0.0001"), Currency(), Currency(1)));
    EXPECT_TRUE(ZOLTLib::Between(2.5, 2.5, 2.5));
    EXPECT_FALSE(ZOLTLib::Between(2.5, 2.6, 3.0));
    EXPECT_TRUE(ZOLTLib::Between(TDateTime(EncodeDate(2024, 1, 1)), ZOLTLib::DateTimeLow(),
                                 ZOLTLib::DateTimeHigh()));
    // The upper bound is midnight on 1 January 3000, so the following day is already outside.
    EXPECT_FALSE(ZOLTLib::Between(TDateTime(EncodeDate(3000, 1, 2)), ZOLTLib::DateTimeLow(),
                                  ZOLTLib::DateTimeHigh()));
}

TEST(ZOLTLibCheckDigits, Luhn) {
    // For "18" the 8 counts as it is and the 1 is doubled to 2; the sum 10 is a multiple of ten,
    // so it passes. An empty text is refused although its sum would be 0.
    const std::pair<const char *, bool> cases[] = {
        {"79927398713", true}, {"79927398710", false},     {"0", true}, {"18", true},
        {"", false},           {"4111111111111111", true},
    };
    for (const auto &[digits, valid] : cases)
        EXPECT_EQ(ZOLTLib::LuhnChecksum(QString::fromLatin1(digits)), valid) << digits;
    EXPECT_TRUE(ZOLTLib::LuhnChecksum(std::int64_t(79927398713)));
    EXPECT_FALSE(ZOLTLib::LuhnChecksum(std::int64_t(79927398710)));
    const QString message =
        "LuhnChecksum: invalid input.  Param must contain only numeric characters.";
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::LuhnChecksum("7992739871a"); }), message);
    // Spaces are not trimmed: a leading one raises the same error as a letter does.
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::LuhnChecksum(" 18"); }), message);
    // The minus sign of a negative number is refused like any other character that is not a digit.
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::LuhnChecksum(std::int64_t(-18)); }), message);
}

TEST(ZOLTLibCheckDigits, NPI) {
    // Its digits alone add up to 46 by the Luhn rule, so plain LuhnChecksum would refuse this
    // number. The NPI rule counts the prefix 80840 as well, which adds 24 and gives 70, a multiple
    // of ten.
    EXPECT_TRUE(ZOLTLib::LuhnChecksumNPI("1234567893"));
    EXPECT_FALSE(ZOLTLib::LuhnChecksumNPI("1234567890"));
    EXPECT_FALSE(ZOLTLib::LuhnChecksumNPI("1234567894"));
    // The error carries the wording of LuhnChecksum, so a message from the NPI check does not name
    // the NPI function.
    EXPECT_EQ(RaisedMessage([] { ZOLTLib::LuhnChecksumNPI("12345A7893"); }),
              "LuhnChecksum: invalid input.  Param must contain only numeric characters.");
}

TEST(ZOLTLibGUIDs, TextForms) {
    // The argument true asks for the compact form, 32 hex digits without dashes; false keeps the
    // dashes. Neither form has braces.
    const QString key = ZOLTLib::CreateGUIDAsString(true);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(key).hasMatch()) << qPrintable(key);
    EXPECT_EQ(key, key.toUpper());
    EXPECT_NE(ZOLTLib::CreateGUIDAsString(), ZOLTLib::CreateGUIDAsString());
    const QString dashed = ZOLTLib::CreateGUIDAsString(false);
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(dashed).hasMatch())
        << qPrintable(dashed);

    // A fixed value, so that the exact text can be compared; the created ones above can be checked
    // for shape and difference only.
    const TGUID guid{"{28D819E4-FE27-4D48-A72F-484E16534438}"};
    EXPECT_EQ(ZOLTLib::GUIDAsString(guid, true), "28D819E4FE274D48A72F484E16534438");
    EXPECT_EQ(ZOLTLib::GUIDAsString(guid, false), "28D819E4-FE27-4D48-A72F-484E16534438");
    // This only strips braces and, if asked, dashes. It neither checks that the text is a GUID nor
    // changes the case of its letters.
    EXPECT_EQ(ZOLTLib::CleanGUIDString("{ab-cd}", false), "ab-cd");
    EXPECT_EQ(ZOLTLib::CleanGUIDString("{ab-cd}", true), "abcd");
    EXPECT_TRUE(ZOLTLib::IsEmptyGUID(ZOLTLib::EmptyGUID()));
    EXPECT_FALSE(ZOLTLib::IsEmptyGUID(guid));
    EXPECT_FALSE(ZOLTLib::IsEmptyGUID(ZOLTLib::CreateGUID()));
}

TEST(ZOLTLibDates, RangesAndDifferences) {
    EXPECT_EQ(double(ZOLTLib::DateTimeLow()), double(EncodeDate(1850, 1, 1)));
    EXPECT_EQ(double(ZOLTLib::DateTimeHigh()), double(EncodeDate(3000, 1, 1)));

    const TDateTime t0 = EncodeDateTime(2024, 3, 1, 10, 0, 0, 0);
    // The gap is 89 minutes 36 seconds and counts as 90, while 89 minutes 20 seconds below counts
    // as 89: minutes are rounded, not cut. The second call also swaps the arguments, so the order
    // does not affect the sign.
    EXPECT_EQ(ZOLTLib::MinutesBetween(t0, EncodeDateTime(2024, 3, 1, 11, 29, 36, 0)), 90);
    EXPECT_EQ(ZOLTLib::MinutesBetween(EncodeDateTime(2024, 3, 1, 11, 29, 20, 0), t0), 89);
    EXPECT_EQ(ZOLTLib::MinutesBetween(t0, t0), 0);

    EXPECT_EQ(ZOLTLib::MonthsBetween(EncodeDate(2024, 3, 15), EncodeDate(2024, 1, 20)), 1);
    EXPECT_EQ(ZOLTLib::MonthsBetween(EncodeDate(2024, 1, 20), EncodeDate(2024, 3, 20)), 2);
    EXPECT_EQ(ZOLTLib::MonthsBetween(EncodeDate(2025, 2, 1), EncodeDate(2023, 12, 31)), 13);
    EXPECT_EQ(ZOLTLib::MonthsBetween(EncodeDate(2024, 1, 5), EncodeDate(2024, 1, 25)), 0);

    EXPECT_EQ(ZOLTLib::GetDaysInMonth(2024, 2), 29);
    EXPECT_EQ(ZOLTLib::GetDaysInMonth(2023, 2), 28);
    // 1900 divides by 100 but not by 400, so it is no leap year.
    EXPECT_EQ(ZOLTLib::GetDaysInMonth(1900, 2), 28);
    EXPECT_EQ(ZOLTLib::GetDaysInMonth(2024, 12), 31);
}

TEST(ZOLTLibDates, AgeTexts) {
    // A fixed reference date keeps the expected ages independent of the clock.
    const TDateTime today = EncodeDate(2024, 6, 15);
    struct Case {
        TDateTime birth;
        const char *longText, *shortText;
    };
    // The unit depends on the completed time: years from 24 months on, months from one full month
    // on, days below that. A birth on 15 June 2022 is exactly 24 months back and gives "2 year
    // old"; one day later gives "23 month old". From 16 May there are 30 days but no full month
    // yet.
    const Case cases[] = {
        {EncodeDate(2022, 12, 15), "18 month old", "18 mos"},
        {EncodeDate(2024, 6, 5), "10 day old", "10 dys"},
        {EncodeDate(2019, 6, 16), "4 year old", "4 yrs"},
        {EncodeDate(2019, 6, 15), "5 year old", "5 yrs"},
        {EncodeDate(2022, 6, 15), "2 year old", "2 yrs"},
        {EncodeDate(2022, 6, 16), "23 month old", "23 mos"},
        {EncodeDate(2023, 6, 15), "12 month old", "12 mos"},
        {EncodeDate(2024, 5, 16), "30 day old", "30 dys"},
        {today, "0 day old", "0 dys"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZOLTLib::CalcAgeStringOnDate(c.birth, today, false), c.longText) << c.longText;
        EXPECT_EQ(ZOLTLib::CalcAgeStringOnDate(c.birth, today, true), c.shortText) << c.longText;
    }
    // A date of zero stands for no birth date and gives an empty text, not an age counted from day
    // zero.
    EXPECT_EQ(ZOLTLib::CalcAgeStringOnDate(TDateTime(0.0), today, false), "");
    EXPECT_EQ(ZOLTLib::CalcAgeString(TDateTime(0.0), true), "");
    // CalcAgeString measures against the current date, so the birth date has to be derived from
    // Date() here.
    EXPECT_EQ(ZOLTLib::CalcAgeString(TDateTime(double(Date()) - 3), false), "3 day old");
}

// One row for the time parser. Hour and minute are not looked at when ok is false.
struct TimeCase {
    const char *input;
    int startHour, endHour; // equal: no window
    bool ok;
    int hour, minute;
};

// The window is printed with the input because the same text occurs with different windows: "2" is
// 14:00 between 8 and 17 but 2:00 without a window.
void PrintTo(const TimeCase &c, std::ostream *os) {
    *os << '"' << c.input << "\" in " << c.startHour << "-" << c.endHour;
}

class ZOLTLibConvertStringToTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ZOLTLibConvertStringToTime, Reads) {
    const TimeCase c = GetParam();
    // About 2:57, a time that no row expects, so a result left alone can be told from one that was
    // written.
    const TDateTime unchanged = 0.123;
    TDateTime result = unchanged;
    const bool ok =
        ZOLTLib::ConvertStringToTime(QString::fromLatin1(c.input), EncodeTime(c.startHour, 0, 0, 0),
                                     EncodeTime(c.endHour, 0, 0, 0), result);
    // An ASSERT, since the checks below make sense only if success or failure was as expected.
    ASSERT_EQ(ok, c.ok);
    // Times are fractions of a day, so they are compared with a tolerance; 1e-9 of a day is less
    // than a tenth of a millisecond. A failed parse must leave the caller's value alone, unlike
    // ParsePhoneNum, which clears its results.
    if (c.ok)
        EXPECT_NEAR(double(result), double(EncodeTime(c.hour, c.minute, 0, 0)), 1e-9);
    else
        EXPECT_EQ(double(result), double(unchanged));
}

// Without an a or p the window decides: "2" in 8 to 17 lies before the start, and 2 + 12 = 14 lies
// inside, so it becomes 14:00. For "6" the other reading, 18:00, is outside too, so 6:00 stays. A
// written marker wins over the window, as "8a" in 12 to 17 shows. A bare "12" is midnight without
// a window but noon in 8 to 17. A number too large for an int fails quietly instead of raising.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZOLTLibConvertStringToTime,
    ::testing::Values(TimeCase{"8", 0, 0, true, 8, 0}, TimeCase{"2", 8, 17, true, 14, 0},
                      TimeCase{"2", 0, 0, true, 2, 0}, TimeCase{"830p", 0, 0, true, 20, 30},
                      TimeCase{"12", 0, 0, true, 0, 0}, TimeCase{"12", 8, 17, true, 12, 0},
                      TimeCase{"12p", 0, 0, true, 12, 0}, TimeCase{"12a", 8, 17, true, 0, 0},
                      TimeCase{"8:00 AM", 0, 0, true, 8, 0}, TimeCase{"8a", 12, 17, true, 8, 0},
                      TimeCase{"8:15 pm", 0, 0, true, 20, 15},
                      TimeCase{" 7 pm ", 0, 0, true, 19, 0}, TimeCase{"P7", 0, 0, true, 19, 0},
                      TimeCase{"930", 0, 0, true, 9, 30}, TimeCase{"1430", 0, 0, true, 14, 30},
                      TimeCase{"13", 0, 0, true, 13, 0}, TimeCase{"2:30", 8, 17, true, 14, 30},
                      // Read as 24-hour, never moved on past midnight into the window.
                      TimeCase{"13", 0, 2, true, 13, 0},
                      // Inside the window already, or outside it both ways.
                      TimeCase{"9", 8, 17, true, 9, 0}, TimeCase{"6", 8, 17, true, 6, 0},
                      TimeCase{"2400", 0, 0, false, 0, 0}, TimeCase{"8:75", 0, 0, false, 0, 0},
                      TimeCase{"1:2:3", 0, 0, false, 0, 0}, TimeCase{"", 0, 0, false, 0, 0},
                      TimeCase{"pm", 0, 0, false, 0, 0}, TimeCase{"99999999999", 0, 0, false, 0, 0},
                      TimeCase{"8~", 0, 0, false, 0, 0}, TimeCase{"100", 0, 0, false, 0, 0}));

TEST(ZOLTLibColours, SplitsAndPicksForeground) {
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation;
    // the colour literals further down are to be read the same way, so 0x00FFFF is yellow.
    const TZOLTRGB c = ZOLTLib::ColorToRGB(0x00332211);
    EXPECT_EQ(c.R, 0x11);
    EXPECT_EQ(c.G, 0x22);
    EXPECT_EQ(c.B, 0x33);
    // System colours: the window background and the button face.
    const TZOLTRGB window = ZOLTLib::ColorToRGB(TColor(0xFF000005));
    EXPECT_EQ(window.R + window.G + window.B, 3 * 255);
    const TZOLTRGB face = ZOLTLib::ColorToRGB(TColor(0xFF00000F));
    EXPECT_EQ(face.R, 0xF0);

    EXPECT_EQ(ZOLTLib::AutoCalcForegroundColor(0xFFFFFF, 128), 0x000000);
    EXPECT_EQ(ZOLTLib::AutoCalcForegroundColor(0x000000, 128), 0xFFFFFF);
    // Yellow is bright (226), blue dark (29).
    EXPECT_EQ(ZOLTLib::AutoCalcForegroundColor(0x00FFFF, 128), 0x000000);
    EXPECT_EQ(ZOLTLib::AutoCalcForegroundColor(0xFF0000, 128), 0xFFFFFF);
    // The second argument is no plain minimum brightness: this grey has brightness 128, yet 127
    // gives white and 128 gives black. Raising the argument favours black, as if the distance from
    // white, 255 - 128 = 127, had to be below it.
    EXPECT_EQ(ZOLTLib::AutoCalcForegroundColor(0x808080, 127), 0xFFFFFF);
    EXPECT_EQ(ZOLTLib::AutoCalcForegroundColor(0x808080, 128), 0x000000);
    TZOLTRGB v;
    v.SetValue(1, 2, 3);
    // The weights 1, 10 and 100 give each channel its own decimal place, so swapped channels would
    // change the sum.
    EXPECT_EQ(v.R + v.G * 10 + v.B * 100, 321);
}

TEST(ZOLTLibTexts, KeepTheirExactWording) {
    // The %s is a placeholder and must survive any rewording.
    EXPECT_EQ(sZOLTCouldNotLoadDLL(), "Could not load %s");
    EXPECT_EQ(sZOLTNoneSelectedEdit(), "< None Selected >");
    EXPECT_EQ(sZOLTWarning(), "Warning!");
    // The leading space is part of the text.
    EXPECT_EQ(rs_ReadOnly(), " - READ ONLY");
    EXPECT_EQ(rs_ReportOptionsTableName(), "RptOpt");
    EXPECT_EQ(sZOLTCommonCaptionOk(), "&Ok");
    // The explanations separate their lines with LF then CR.
    for (const QString &desc : {sZOLTInvalidTimeDesc(), sZOLTInvalidPhoneDesc(),
                                sZOLTInvalidDateDesc(), sZOLTInvalidCurrDesc()}) {
        EXPECT_TRUE(desc.contains("\n\r")) << qPrintable(desc);
        // This also rules out two breaks in a row: LF CR LF CR has a CR LF in its middle.
        EXPECT_FALSE(desc.contains("\r\n")) << qPrintable(desc);
    }
    EXPECT_TRUE(sZOLTInvalidPhoneDesc().contains("the default area code will be appended"));
}

} // namespace
