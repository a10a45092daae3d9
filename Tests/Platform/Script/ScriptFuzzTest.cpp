#include "ScriptTestCases.h"

#include "Script/ScriptCompiler.h"

#include <gtest/gtest.h>

#include <random>

using namespace Script;

namespace {

// Scripts come from users and from profile files: no text may crash or hang the compiler.

const TScriptHost &FuzzHost() {
    static TScriptHost host;
    static const bool declared = ScriptTest::Declare(host);
    Q_UNUSED(declared);
    return host;
}

void ExpectOneOutcome(const QString &text) {
    const auto result = CompileScript(text, FuzzHost());
    if (result.Program) {
        EXPECT_TRUE(result.Messages.empty());
        return;
    }
    ASSERT_EQ(result.Messages.size(), 1u) << text.toStdString();
    EXPECT_GE(result.Messages.front().Line, 1);
    EXPECT_GE(result.Messages.front().Column, 1);
    EXPECT_FALSE(result.Messages.front().Text.isEmpty());
}

TEST(ScriptFuzzTest, RandomTokenStreamsEndInAProgramOrOneMessage) {
    static const char *const vocabulary[] = {
        "begin",    "end",     "end.",   "var",         "const",     "type",      "procedure",
        "function", "if",      "then",   "else",        "case",      "of",        "for",
        "to",       "downto",  "do",     "while",       "repeat",    "until",     "try",
        "except",   "finally", "raise",  "on",          "record",    "array",     "set",
        "string",   "nil",     "not",    "and",         "or",        "div",       "mod",
        "in",       "is",      "as",     "forward",     "Exit",      "Break",     "Continue",
        "Result",   "i",       "s",      "Integer",     "Double",    "Boolean",   "TStringList",
        "FTP",      "Connect", "LOG",    "Information", "Length",    "SetLength", "High",
        "Inc",      "Ord",     "Chr",    "Assigned",    "X",         "Y",         "TXML",
        "Create",   "Free",    "Items",  "E",           "Exception", "Message",   ":=",
        ";",        ":",       ",",      ".",           "..",        "(",         ")",
        "[",        "]",       "+",      "-",           "*",         "/",         "=",
        "<>",       "<",       ">=",     "^",           "@",         "0",         "1",
        "255",      "$FF",     "1.5e3",  "'a'",         "'abc'",     "#13",       "''",
        "{ c }",    "(* c *)", "// c\n", "\n",          "\u00e4",    "'\u2603'",  "{",
        "'",        "(*",      "#",      "$",           "with",      "class",     "goto",
        "asm",      "<T>",
    };
    std::mt19937 random(20261217);
    std::uniform_int_distribution<size_t> pick(0, std::size(vocabulary) - 1);
    std::uniform_int_distribution<int> length(1, 120);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            text += QString::fromUtf8(vocabulary[pick(random)]);
            text += ' ';
        }
        ExpectOneOutcome(text);
        if (HasFatalFailure())
            return;
    }
}

TEST(ScriptFuzzTest, MutatedGoodScriptsEndInAProgramOrOneMessage) {
    std::mt19937 random(17122026);
    const auto &good = ScriptTest::GoodScripts();
    for (int round = 0; round < 3000; ++round) {
        QString text = QString::fromUtf8(good[size_t(random()) % good.size()].Text);
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const int at = int(random() % uint(text.size()));
            switch (random() % 4) {
            case 0:
                text.remove(at, 1 + int(random() % 8));
                break;
            case 1:
                text.insert(at, QChar(char16_t(32 + random() % 95)));
                break;
            case 2:
                text.insert(at, text.mid(int(random() % uint(text.size())), int(random() % 20)));
                break;
            default:
                text.truncate(at);
                break;
            }
        }
        ExpectOneOutcome(text);
        if (HasFatalFailure())
            return;
    }
}

TEST(ScriptFuzzTest, RandomCharactersEndInAProgramOrOneMessage) {
    std::mt19937 random(4242);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int n = int(random() % 200);
        for (int i = 0; i < n; ++i)
            text += QChar(char16_t(random() % 3 == 0 ? random() % 0x3000 : 9 + random() % 118));
        ExpectOneOutcome(text);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
