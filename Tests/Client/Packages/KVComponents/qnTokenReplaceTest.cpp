/*
 * Checks a text template engine that finds delimited names and swaps them for values. The same
 * search for start and end marks underlies listing the names, replacing them by name and replacing
 * them by position. Replacement by name goes through the value list from top to bottom, so the
 * order of the entries can change the result. One variant also reports where each resulting
 * character came from.
 */
#include "qnTokenReplace.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The caller owns the list and keeps it alive during the call, since the tested methods take a
// plain pointer or a reference.
std::unique_ptr<TStringList> List(std::initializer_list<const char *> lines) {
    auto list = std::make_unique<TStringList>();
    for (const char *line : lines)
        list->Add(QString::fromUtf8(line));
    return list;
}

TEST(qnTokenReplaceTest, EveryStartOpensATokenEndingAtTheNextEnd) {
    const TqnTokenReplace tokens;
    // A point holds the start in x and the end in y, both counted from 1. The two opening braces
    // at 1 and 3 share the closing one at 5, and the brace at 7 closes nothing.
    EXPECT_EQ(tokens.FindTokenPoints(QStringLiteral("{a{b}c}")),
              TqnTokenReplacePointArray({QPoint(1, 5), QPoint(3, 5)}));
    EXPECT_EQ(tokens.FindTokenPoints(QStringLiteral("x {open")), TqnTokenReplacePointArray());
    // An end mark before any start is passed over.
    EXPECT_EQ(tokens.FindTokenPoints(QStringLiteral("}{}")),
              TqnTokenReplacePointArray({QPoint(2, 3)}));
}

TEST(qnTokenReplaceTest, ExtractTokensListsEachNameOnce) {
    const TqnTokenReplace tokens;
    const struct {
        const char *text;
        const char *names;
    } cases[] = {
        {"Dear {First} {Last}, {first}", "First=,Last="},
        {"{}", "="},
        {"{a{b}c}", "a{b=,b="},
        {"none {here", ""},
    };
    for (const auto &c : cases) {
        // The entry already in the list must be gone afterwards: the method replaces the content
        // and does not add to it.
        const auto names = List({"stale="});
        // Names are compared without case and the first spelling stays, so {first} adds nothing
        // after {First}. The equals sign leaves each line ready to take a value.
        tokens.ExtractTokens(QString::fromUtf8(c.text), names.get());
        EXPECT_EQ(names->CommaText(), QString::fromUtf8(c.names)) << c.text;
    }
}

TEST(qnTokenReplaceTest, ReplaceTokensWorksEntryByEntryIgnoringCase) {
    const TqnTokenReplace tokens;
    const struct {
        const char *text;
        std::initializer_list<const char *> pairs;
        const char *result;
    } cases[] = {
        {"Dear {FIRST}", {"First=Ann"}, "Dear Ann"},
        {"{A}", {"A={B}", "B=x"}, "x"},
        {"{A}", {"B=x", "A={B}"}, "{B}"},
        {"{x} {unknown}", {"X=1"}, "1 {unknown}"},
        {"{open", {"open=shut"}, "{open"},
        {"{a}{a}{A}", {"a="}, ""},
    };
    for (const auto &c : cases) {
        const auto pairs = List(c.pairs);
        // Each entry is applied to the whole text before the next one. With A={B} first, the new
        // {B} is still met by B=x. In the other order B has had its turn, and {B} stays.
        EXPECT_EQ(tokens.ReplaceTokens(QString::fromUtf8(c.text), pairs.get()),
                  QString::fromUtf8(c.result))
            << c.text;
    }
}

TEST(qnTokenReplaceTest, ReplaceTokensMapsEachCharacterToWhereItStood) {
    const TqnTokenReplace tokens;
    const struct {
        const char *text;
        std::initializer_list<const char *> pairs;
        const char *result;
        // One origin, counted from 0, for each character of the result and one more for its end.
        // In ab{X}cd both characters of 12 point to the brace at 2, c continues at 5, and the end
        // is 7.
        QList<qsizetype> origins;
    } cases[] = {
        {"ab{X}cd", {"x=12"}, "ab12cd", {0, 1, 2, 2, 5, 6, 7}},
        {"{A}!", {"A={B}", "b=xy"}, "xy!", {0, 0, 3, 4}},
        {"{a}{A}", {"a="}, "", {6}},
        {"no tokens", {"a=1"}, "no tokens", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto &c : cases) {
        const auto pairs = List(c.pairs);
        QList<qsizetype> origins;
        EXPECT_EQ(tokens.ReplaceTokens(QString::fromUtf8(c.text), pairs.get(), origins),
                  QString::fromUtf8(c.result))
            << c.text;
        EXPECT_EQ(origins, c.origins) << c.text;
    }
}

TEST(qnTokenReplaceTest, ReplaceTokensByIndexUsesTheWholeEntries) {
    const TqnTokenReplace tokens;
    EXPECT_EQ(tokens.ReplaceTokensByIndex(QStringLiteral("{x} and {y}"), *List({"1", "2"})),
              QStringLiteral("1 and 2"));
    // The entry is used as it stands, with no split at the equals sign, and spare entries are
    // ignored.
    EXPECT_EQ(tokens.ReplaceTokensByIndex(QStringLiteral("{x}!"), *List({"a=b", "unused"})),
              QStringLiteral("a=b!"));
    EXPECT_EQ(tokens.ReplaceTokensByIndex(QStringLiteral("{open"), *List({})),
              QStringLiteral("{open"));
    // Too few entries are an error and do not leave the token in place, unlike an unknown name in
    // ReplaceTokens.
    EXPECT_THROW(tokens.ReplaceTokensByIndex(QStringLiteral("{x} {y}"), *List({"1"})), EListError);
}

TEST(qnTokenReplaceTest, MissingListsAreAssertionFailures) {
    const TqnTokenReplace tokens;
    try {
        tokens.ExtractTokens(QStringLiteral("{a}"), nullptr);
        FAIL();
    } catch (const EAssertionFailed &e) {
        // The message tells which argument was missing, and it differs between the two methods.
        EXPECT_EQ(e.Message(), QStringLiteral("Tokens is not defined!"));
    }
    try {
        tokens.ReplaceTokens(QStringLiteral("{a}"), nullptr);
        FAIL();
    } catch (const EAssertionFailed &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TokenValues is not defined!"));
    }
}

TEST(qnTokenReplaceTest, OtherDelimiters) {
    TqnTokenReplace tokens;
    tokens.SetTokenStart(QStringLiteral("["));
    tokens.SetTokenEnd(QStringLiteral("]"));
    const auto pairs = List({"Name=Ann"});
    // Once the marks are changed, braces are ordinary text, while the name is still matched
    // without regard to case.
    EXPECT_EQ(tokens.ReplaceTokens(QStringLiteral("[name] {Name}"), pairs.get()),
              QStringLiteral("Ann {Name}"));
}

} // namespace
