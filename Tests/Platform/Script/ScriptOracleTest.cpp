/*
 * Holds the script compiler and interpreter against Free Pascal, used as the reference. Each
 * fixture first builds the Pascal host unit in a temporary folder, then has fpc treat a whole
 * table of scripts, and only then goes through the same scripts with the project's own code,
 * pairing results by index. The first fixture compares acceptance and error lines, the second the
 * logged lines and whether the run ended well. Without an executable fpc the tests are skipped.
 */
#include "ScriptPascalUnit.h"
#include "ScriptRunSupport.h"
#include "ScriptTestCases.h"

#include "Script/ScriptCompiler.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

using namespace Script;

namespace {

// What the outside agent runs must be plain Object Pascal: fpc and the script compiler agree
// on every script of the tables (both accept, or both refuse with the first error on the
// same line), and what fpc takes beyond the subset is refused by name.
class ScriptOracleTest : public ::testing::Test {
protected:
    void SetUp() override {
        FFpc = QStringLiteral(KV_FPC);
        // A skip in SetUp leaves it at once and keeps the test body from running, so nothing below
        // needs to allow for a missing compiler.
        if (FFpc.isEmpty() || !QFileInfo(FFpc).isExecutable())
            GTEST_SKIP() << "fpc is not installed (Debian package fp-compiler)";
        ASSERT_TRUE(FFolder.isValid());
        QString output;
        // The unit has to be built before the first script, because PascalProgram makes each
        // script use KVHost.
        ASSERT_TRUE(ScriptTest::CompileHostUnitWithFpc(FFpc, FFolder.path(), &output))
            << output.toStdString();
        ASSERT_TRUE(ScriptTest::Declare(FHost));
    }

    // fpc's verdict on each case, in order
    std::vector<ScriptTest::TFpcResult> Fpc(const std::vector<ScriptTest::TScriptCase> &cases,
                                            const char *prefix) {
        QStringList scripts;
        for (const auto &c : cases)
            scripts << QString::fromUtf8(c.Text);
        // The prefix and the index form the file names, such as good0.pas and good1.pas.
        return ScriptTest::CompileManyWithFpc(FFpc, FFolder.path(), QString::fromLatin1(prefix),
                                              scripts);
    }

    QString FFpc;
    // googletest makes a new fixture for each test, so each gets its own folder and builds the
    // unit again; the folder is removed with the fixture.
    QTemporaryDir FFolder;
    TScriptHost FHost;
};

TEST_F(ScriptOracleTest, BothAcceptTheGoodScripts) {
    const auto &cases = ScriptTest::GoodScripts();
    const auto verdicts = Fpc(cases, "good");
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto &c = cases[i];
        const auto &fpc = verdicts[i];
        // Names the case in the failures of this pass, since the checks themselves are the same
        // for all scripts.
        SCOPED_TRACE(c.Name);
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_TRUE(fpc.Accepted) << fpc.Output.toStdString();
        EXPECT_TRUE(CompileScript(text, FHost).Program);
    }
}

TEST_F(ScriptOracleTest, BothRefuseTheBadScriptsOnTheSameLine) {
    const auto &cases = ScriptTest::BadScripts();
    const auto verdicts = Fpc(cases, "bad");
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto &c = cases[i];
        const auto &fpc = verdicts[i];
        SCOPED_TRACE(c.Name);
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_FALSE(fpc.Accepted);
        const auto ours = CompileScript(text, FHost);
        // Has to be fatal, as front() below needs a message. It also ends the test, so the cases
        // after it are not looked at.
        ASSERT_EQ(ours.Messages.size(), 1u);
        // Only the line is compared. PascalProgram puts its uses clause on an existing line, which
        // moves columns but no lines.
        EXPECT_EQ(fpc.Line, ours.Messages.front().Line) << fpc.Output.toStdString();
    }
}

TEST_F(ScriptOracleTest, WhatFpcTakesBeyondTheSubsetIsRefusedByName) {
    const auto &cases = ScriptTest::UnsupportedScripts();
    const auto verdicts = Fpc(cases, "unsupported");
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto &c = cases[i];
        const auto &fpc = verdicts[i];
        SCOPED_TRACE(c.Name);
        const QString text = QString::fromUtf8(c.Text);
        // A script in this table must be valid for fpc; otherwise the refusal below would say
        // nothing about the limits of the subset.
        EXPECT_TRUE(fpc.Accepted) << fpc.Output.toStdString();
        const auto ours = CompileScript(text, FHost);
        ASSERT_EQ(ours.Messages.size(), 1u);
        EXPECT_TRUE(
            ours.Messages.front().Text.endsWith(QLatin1String("is not supported in scripts")));
    }
}

// What the interpreter does, fpc's program does: the same lines through LOG, and a fault in
// one is a fault in the other (fpc with range checks on).
class ScriptRunOracleTest : public ::testing::Test {
protected:
    void SetUp() override {
        FFpc = QStringLiteral(KV_FPC);
        if (FFpc.isEmpty() || !QFileInfo(FFpc).isExecutable())
            GTEST_SKIP() << "fpc is not installed (Debian package fp-compiler)";
        ASSERT_TRUE(FFolder.isValid());
        QString output;
        // The last argument asks for the runnable unit, with bodies instead of abstract methods,
        // so that the programs can be linked and started.
        ASSERT_TRUE(ScriptTest::CompileHostUnitWithFpc(FFpc, FFolder.path(), &output, true))
            << output.toStdString();
    }
    // Takes pairs of case name and script. All fpc programs are built and run first, then the
    // interpreter runs the same scripts in order on one host.
    void Compare(const std::vector<std::pair<const char *, const char *>> &cases,
                 const char *prefix) {
        QStringList scripts;
        for (const auto &c : cases)
            scripts << QString::fromUtf8(c.second);
        const auto runs =
            ScriptTest::RunManyWithFpc(FFpc, FFolder.path(), QString::fromLatin1(prefix), scripts);
        ScriptTest::TRunHost ours;
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].first);
            const auto &fpc = runs[i];
            // A script that one side cannot build has no run to compare, so this and the next
            // ASSERT end the comparison.
            ASSERT_TRUE(fpc.Built) << fpc.Output.toStdString();
            const auto r = ours.Run(scripts[qsizetype(i)]);
            ASSERT_TRUE(r.Compiled) << r.CompileMessage.toStdString();
            // Only the fact of a fault is compared, not its wording; both texts are printed to
            // explain a difference.
            EXPECT_EQ(r.Ok, fpc.Ok) << fpc.Output.toStdString() << r.Error.Message.toStdString();
            // The lines logged before a fault count too. Joined into one string, a difference
            // shows the whole log of both sides.
            EXPECT_EQ(r.Lines.join('\n').toStdString(), fpc.Lines.join('\n').toStdString());
        }
    }

    QString FFpc;
    QTemporaryDir FFolder;
};

TEST_F(ScriptRunOracleTest, TheRunScriptsWriteWhatFpcsProgramsWrite) {
    std::vector<std::pair<const char *, const char *>> cases;
    for (const auto &c : ScriptTest::RunScripts())
        cases.emplace_back(c.Name, c.Text);
    Compare(cases, "run");
}

TEST_F(ScriptRunOracleTest, TheAcceptedCorpusEndsAsFpcsProgramsEnd) {
    std::vector<std::pair<const char *, const char *>> cases;
    for (const auto &c : ScriptTest::GoodScripts())
        // fpc folds the constant 1 / 0 to infinity; the run time raises as the platform does
        if (QLatin1String(c.Name) != QLatin1String("left to the run time"))
            cases.emplace_back(c.Name, c.Text);
    Compare(cases, "good");
}

} // namespace
