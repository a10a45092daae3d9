#include "ScriptPascalUnit.h"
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
        if (FFpc.isEmpty() || !QFileInfo(FFpc).isExecutable())
            GTEST_SKIP() << "fpc is not installed (Debian package fp-compiler)";
        ASSERT_TRUE(FFolder.isValid());
        QString output;
        ASSERT_TRUE(ScriptTest::CompileHostUnitWithFpc(FFpc, FFolder.path(), &output))
            << output.toStdString();
        ASSERT_TRUE(ScriptTest::Declare(FHost));
    }

    ScriptTest::TFpcResult Fpc(const QString &text) {
        return ScriptTest::CompileWithFpc(FFpc, FFolder.path(), QStringLiteral("s%1").arg(++FCount),
                                          text);
    }

    QString FFpc;
    QTemporaryDir FFolder;
    TScriptHost FHost;
    int FCount = 0;
};

TEST_F(ScriptOracleTest, BothAcceptTheGoodScripts) {
    for (const auto &c : ScriptTest::GoodScripts()) {
        SCOPED_TRACE(c.Name);
        const QString text = QString::fromUtf8(c.Text);
        const auto fpc = Fpc(text);
        EXPECT_TRUE(fpc.Accepted) << fpc.Output.toStdString();
        EXPECT_TRUE(CompileScript(text, FHost).Program);
    }
}

TEST_F(ScriptOracleTest, BothRefuseTheBadScriptsOnTheSameLine) {
    for (const auto &c : ScriptTest::BadScripts()) {
        SCOPED_TRACE(c.Name);
        const QString text = QString::fromUtf8(c.Text);
        const auto fpc = Fpc(text);
        EXPECT_FALSE(fpc.Accepted);
        const auto ours = CompileScript(text, FHost);
        ASSERT_EQ(ours.Messages.size(), 1u);
        EXPECT_EQ(fpc.Line, ours.Messages.front().Line) << fpc.Output.toStdString();
    }
}

TEST_F(ScriptOracleTest, WhatFpcTakesBeyondTheSubsetIsRefusedByName) {
    for (const auto &c : ScriptTest::UnsupportedScripts()) {
        SCOPED_TRACE(c.Name);
        const QString text = QString::fromUtf8(c.Text);
        const auto fpc = Fpc(text);
        EXPECT_TRUE(fpc.Accepted) << fpc.Output.toStdString();
        const auto ours = CompileScript(text, FHost);
        ASSERT_EQ(ours.Messages.size(), 1u);
        EXPECT_TRUE(
            ours.Messages.front().Text.endsWith(QLatin1String("is not supported in scripts")));
    }
}

} // namespace
