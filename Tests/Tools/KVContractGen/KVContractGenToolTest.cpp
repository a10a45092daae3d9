/*
 * Runs the contract generator as a separate process on small definitions and judges it from
 * outside, by its exit code, its error output and the files it leaves. Each test writes
 * definitions to a temporary folder, calls Run, and then looks at the header, source or dependency
 * file under out/. Run also keeps the error text of the last process, which the assertions print
 * or compare.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "TempFolderTest.h"

#include <gtest/gtest.h>

// The generator program as the build runs it.

namespace {

class KVContractGenTool : public TTempFolderTest {
protected:
    QString Out(const QString &name) const { return FDir.filePath(QStringLiteral("out/") + name); }

    int Run(const QString &definition, const QString &library) {
        QProcess p;
        p.start(QStringLiteral(KVCONTRACTGEN_PATH),
                {definition, QStringLiteral("--header"), Out(library + "_Intf.h"),
                 QStringLiteral("--source"), Out(library + "_Intf.cpp"),
                 QStringLiteral("--depfile"), Out(library + "_Intf.d")});
        // This is also false when the program could not be started, so a wrong path shows up here
        // and not as a puzzling exit code.
        EXPECT_TRUE(p.waitForFinished(30000));
        FStderr = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
    static QByteArray Read(const QString &path) {
        QFile f(path);
        // A missing file reads as empty, so a contains() check on it fails like one on wrong text.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString FStderr;
};

} // namespace

TEST_F(KVContractGenTool, WritesTheUnitAndADependencyOnEveryImport) {
    Write("Base.kvidl", "library Base\nstruct TBase { ShowAll: Boolean }\n");
    const QString def = Write("Top.kvidl", "library Top\nimport \"Base.kvidl\"\n"
                                           "struct TSearch : TBase { Code: string }\n");
    ASSERT_EQ(Run(def, "Top"), 0) << FStderr.toStdString();
    const QByteArray header = Read(Out("Top_Intf.h"));
    EXPECT_TRUE(header.contains("class TSearch"));
    EXPECT_TRUE(header.contains("#include \"Base_Intf.h\""));
    EXPECT_TRUE(Read(Out("Top_Intf.cpp")).contains("#include \"Top_Intf.h\""));
    const QString dep = QString::fromUtf8(Read(Out("Top_Intf.d")));
    // The header is the rule's target and the import a prerequisite, so an edit of Base.kvidl
    // alone makes Top out of date.
    EXPECT_TRUE(dep.startsWith(Out("Top_Intf.h") + ": ")) << dep.toStdString();
    EXPECT_TRUE(dep.contains(QFileInfo(def).absoluteFilePath()));
    EXPECT_TRUE(dep.contains(FDir.filePath("Base.kvidl")));
}

TEST_F(KVContractGenTool, ABadDefinitionFailsWithItsLineAndWritesNothing) {
    const QString def = Write("Bad.kvidl", "library Bad\n\nstruct TA { X: Nope }\n");
    EXPECT_EQ(Run(def, "Bad"), 1);
    EXPECT_EQ(FStderr.trimmed(), def + ":3: error: unknown type Nope");
    EXPECT_FALSE(QFile::exists(Out("Bad_Intf.h")));
    EXPECT_FALSE(QFile::exists(Out("Bad_Intf.cpp")));
}

// A unit whose text did not change keeps its file (and time), so nothing that includes it is
// built again; a changed definition writes it anew.
TEST_F(KVContractGenTool, AnUnchangedUnitIsLeftAsItWas) {
    const QString def = Write("Same.kvidl", "library Same\nstruct TA { X: Integer }\n");
    ASSERT_EQ(Run(def, "Same"), 0) << FStderr.toStdString();
    const QString header = Out("Same_Intf.h");
    // An hour back, so that a rewrite shows even when both runs fall within one tick of the clock.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile f(header);
        // ReadWrite keeps the contents; WriteOnly would truncate the header, and the next run
        // would find a changed text.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(Run(def, "Same"), 0) << FStderr.toStdString();
    EXPECT_EQ(QFileInfo(header).lastModified(), old);

    Write("Same.kvidl", "library Same\nstruct TA { X: Integer; Y: Integer }\n");
    ASSERT_EQ(Run(def, "Same"), 0) << FStderr.toStdString();
    EXPECT_NE(QFileInfo(header).lastModified(), old);
    EXPECT_TRUE(Read(header).contains("SetY"));
}
