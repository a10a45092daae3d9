/*
 * Feeds the script compiler and the run time with random input and checks that they end in an
 * orderly way. Three tests build text from loose tokens, damaged good scripts or random
 * characters, and hand it to one shared check against one shared host. The fourth draws
 * well-formed programs from a small grammar and runs them under a step limit, looking at faults,
 * steps and left objects. The generators start from fixed seeds, so a failing round comes back
 * when the same build runs again.
 */
#include "ScriptRunSupport.h"
#include "ScriptTestCases.h"

#include "Script/ScriptCompiler.h"

#include <gtest/gtest.h>

#include <random>

using namespace Script;

namespace {

// Scripts come from users and from profile files: no text may crash or hang the compiler.

const TScriptHost &FuzzHost() {
    // Function-local statics are set up once, in order of declaration, so the host exists before
    // Declare fills it and later rounds reuse the filled host.
    static TScriptHost host;
    static const bool declared = ScriptTest::Declare(host);
    Q_UNUSED(declared);
    return host;
}

// The compiler must return either a program with no messages, or no program and exactly one
// message that has a position and a text. Both at once, or neither, fails.
void ExpectOneOutcome(const QString &text) {
    const auto result = CompileScript(text, FuzzHost());
    if (result.Program) {
        EXPECT_TRUE(result.Messages.empty());
        return;
    }
    // This must be an ASSERT: it leaves the function before front() is called on an empty vector.
    // The text is printed because random input cannot be told from the test name.
    ASSERT_EQ(result.Messages.size(), 1u) << text.toStdString();
    // Lines and columns count from 1, so a 0 here means a message without a position.
    EXPECT_GE(result.Messages.front().Line, 1);
    EXPECT_GE(result.Messages.front().Column, 1);
    EXPECT_FALSE(result.Messages.front().Text.isEmpty());
}

TEST(ScriptFuzzTest, RandomTokenStreamsEndInAProgramOrOneMessage) {
    // Besides whole tokens the list holds openers without their end, such as a lone brace, quote
    // or "(*", which can swallow the rest of the text. The "//" entry carries its own line break,
    // so the tokens after it still count.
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
    // Both bounds of the distribution are inclusive, hence the minus 1; without it pick could read
    // past the table.
    std::uniform_int_distribution<size_t> pick(0, std::size(vocabulary) - 1);
    std::uniform_int_distribution<int> length(1, 120);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            text += QString::fromUtf8(vocabulary[pick(random)]);
            // The blank keeps neighbours apart: "begin" and "end" stay two words, and ":" followed
            // by "=" does not become ":=".
            text += ' ';
        }
        ExpectOneOutcome(text);
        // An ASSERT in the helper only returns from the helper, so the loop has to ask whether to
        // stop.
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
        // An earlier edit can empty the text, and the remainder by a size of 0 below would then be
        // undefined. The empty text still goes to the compiler.
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const int at = int(random() % uint(text.size()));
            switch (random() % 4) {
            case 0:
                // Takes out 1 to 8 characters; remove() stops at the end of the text, so a
                // position near the end needs no check.
                text.remove(at, 1 + int(random() % 8));
                break;
            case 1:
                // 32 plus 0 to 94 gives 32 to 126, the printable ASCII characters.
                text.insert(at, QChar(char16_t(32 + random() % 95)));
                break;
            case 2:
                // Copies up to 19 characters from one place of the script to another, which yields
                // doubled keywords and unbalanced blocks; mid() shortens a piece that would pass
                // the end.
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
        // About one character in three comes from 0 to 0x2FFF, which stays below the surrogates;
        // the others are 9 + 0 to 117, so 9 to 126, with tab and line breaks among them.
        for (int i = 0; i < n; ++i)
            text += QChar(char16_t(random() % 3 == 0 ? random() % 0x3000 : 9 + random() % 118));
        ExpectOneOutcome(text);
        if (HasFatalFailure())
            return;
    }
}

// Random programs from a small grammar run to their end or to one fault, inside the step
// budget, and leave no object behind.
class TRandomProgram {
public:
    // One generator serves all calls of Make, so adding or removing a Pick anywhere changes the
    // programs that come after it.
    explicit TRandomProgram(unsigned seed)
        : FRandom(seed) {}

    // Fixed declarations and F come first, then 1 to 12 random statements. The number put into F
    // is its step down: with 1, F(3) is 3 + 2 + 1 = 6; with 2, F(5) is 5 + 3 + 1 = 9.
    QString Make() {
        QString text = QStringLiteral(
            "var i, j, k: Integer; s, t: string; d: Double; L: TStringList; a: array of Integer;\n"
            "  r: array[1..3] of Integer; b: Boolean;\n"
            "function F(N: Integer): Integer;\nbegin\n  if N <= 0 then Exit(0);\n"
            "  Result := N + F(N - %1);\nend;\n\nbegin\n")
                           .arg(Pick(3)); // 0 recurses without end
        const int n = 1 + Pick(12);
        for (int i = 0; i < n; ++i)
            text += Statement(2) + QStringLiteral(";\n");
        return text + QStringLiteral("end.");
    }

private:
    // Gives 0 to n - 1; n must be positive. The remainder is taken unsigned, so it cannot be
    // negative.
    int Pick(int n) { return int(FRandom() % unsigned(n)); }
    // Int, Str and Real call each other with depth - 1 and fall back to an atom at 0, which is
    // what ends the recursion. A draw of 0 out of 3 also ends a branch early.
    QString Int(int depth) {
        static const char *const atoms[] = {"i", "j", "k", "0", "1", "-7", "MaxInt", "Length(s)",
                                            "L.Count", "Length(a)", "r[2]", "Pos('a', s)",
                                            "StrToIntDef(s, 3)", "F(i mod 50)", "Round(d)"};
        if (depth <= 0 || Pick(3) == 0)
            return QString::fromLatin1(atoms[Pick(int(std::size(atoms)))]);
        static const char *const ops[] = {"+", "-", "*", "div", "mod", "shl", "and"};
        // The index is any integer expression, so it may well lie outside the array; such accesses
        // are a source of run-time faults.
        if (Pick(4) == 0)
            return QStringLiteral("a[%1]").arg(Int(depth - 1));
        if (Pick(5) == 0)
            return QStringLiteral("StrToInt(%1)").arg(Str(depth - 1));
        // The brackets keep the drawn tree: an inner "j + 1" under "*" stays one operand.
        return QStringLiteral("(%1 %2 %3)")
            .arg(Int(depth - 1), QLatin1String(ops[Pick(int(std::size(ops)))]), Int(depth - 1));
    }
    QString Str(int depth) {
        static const char *const atoms[] = {"s", "t", "'abc'", "''", "'12'", "L[0]",
                                            "IntToStr(i)", "FloatToStr(d)", "L.CommaText"};
        if (depth <= 0 || Pick(3) == 0)
            return QString::fromLatin1(atoms[Pick(int(std::size(atoms)))]);
        switch (Pick(4)) {
        case 0:
            return QStringLiteral("Copy(%1, %2, %3)").arg(Str(depth - 1), Int(depth - 1), Int(depth - 1));
        case 1:
            return QStringLiteral("%1 + %2").arg(Str(depth - 1), Str(depth - 1));
        case 2:
            // arg() replaces only numbered markers, so %d and %s reach the script as they are.
            return QStringLiteral("Format('%d %s', [%1, %2])").arg(Int(depth - 1), Str(depth - 1));
        default:
            return QStringLiteral("s[%1]").arg(Int(depth - 1));
        }
    }
    QString Real(int depth) {
        if (depth <= 0 || Pick(2) == 0)
            return Pick(2) ? QStringLiteral("d") : QStringLiteral("1.5");
        return QStringLiteral("(%1 / %2)").arg(Real(depth - 1), Int(depth - 1));
    }
    // At depth 0 only the ten simple statements can be drawn; cases 10 and up nest further
    // statements with depth - 1. Expressions get their own depth, independent of this one.
    QString Statement(int depth) {
        switch (Pick(depth > 0 ? 16 : 10)) {
        case 0:
            return QStringLiteral("i := %1").arg(Int(2));
        case 1:
            return QStringLiteral("s := %1").arg(Str(2));
        case 2:
            return QStringLiteral("d := %1").arg(Real(2));
        case 3:
            return QStringLiteral("L := TStringList.Create");
        case 4:
            return QStringLiteral("L.Free");
        case 5:
            return QStringLiteral("L.Add(%1)").arg(Str(1));
        case 6:
            return QStringLiteral("SetLength(a, %1)").arg(Int(1));
        case 7:
            return QStringLiteral("a[%1] := %2").arg(Int(1), Int(1));
        case 8:
            return QStringLiteral("r[%1] := %2").arg(Int(1), Int(1));
        // Doubles the string, so in a loop its length grows by powers of two: three passes turn
        // 'abc' into 24 characters.
        case 9:
            return QStringLiteral("s := s + s");
        case 10:
            return QStringLiteral("if %1 < %2 then %3 else %4")
                .arg(Int(1), Int(1), Statement(depth - 1), Statement(depth - 1));
        case 11:
            return QStringLiteral("for k := %1 to %2 do %3").arg(Int(1), Int(1), Statement(depth - 1));
        case 12:
            // The condition may hold for ever, as with 1 <> 0; the step limit set by the test
            // bounds such loops.
            return QStringLiteral("while %1 <> %2 do %3").arg(Int(1), Int(1), Statement(depth - 1));
        case 13:
            // Keeps the message in t, so that statements after a caught fault can work with it.
            return QStringLiteral("try %1 except on E: Exception do t := E.Message end")
                .arg(Statement(depth - 1));
        case 14:
            return QStringLiteral("try %1 finally j := j + 1 end").arg(Statement(depth - 1));
        default:
            return QStringLiteral("begin %1; %2 end").arg(Statement(depth - 1), Statement(depth - 1));
        }
    }
    std::mt19937 FRandom;
};

TEST(ScriptFuzzTest, RandomProgramsRunToTheirEndOrToOneFault) {
    ScriptTest::TRunHost host;
    // One host runs all the programs, and the limit is set once before the first.
    host.Runtime->SetStepLimit(20000);
    TRandomProgram generator(20261218);
    int compiled = 0, faults = 0;
    for (int round = 0; round < 1500; ++round) {
        const QString text = generator.Make();
        // A program the compiler refuses is skipped here; the count after the loop keeps this from
        // hiding a grammar that hardly compiles.
        const auto r = host.Run(text);
        if (!r.Compiled)
            continue;
        ++compiled;
        if (!r.Ok) {
            ++faults;
            EXPECT_GE(r.Error.Line, 1) << text.toStdString();
            EXPECT_GE(r.Error.Column, 1) << text.toStdString();
            EXPECT_FALSE(r.Error.Message.isEmpty());
        }
        EXPECT_EQ(r.LeftObjects, 0);
        // Allows one step above the limit of 20000.
        EXPECT_LE(host.Runtime->Steps(), 20001);
        // The checks above are EXPECTs, so HasFailure is needed to stop at the first bad program;
        // HasFatalFailure would not see them.
        if (HasFailure())
            return;
    }
    // the grammar must reach the run time, both ways
    EXPECT_GT(compiled, 1000);
    EXPECT_GT(faults, 100);
    // At least one compiled program must also reach its end without a fault.
    EXPECT_LT(faults, compiled);
}

} // namespace
