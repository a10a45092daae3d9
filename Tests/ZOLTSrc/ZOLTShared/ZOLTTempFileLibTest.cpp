/*
 * Checks where temporary files and folders are made, how they are named and who may open them, and
 * then the exact bytes and errors of a plain log file. The temporary file library is one object
 * for the whole process, so the fixture remembers its default folder and puts it back after each
 * test. The log tests use a folder of their own and read the written file back to compare it.
 */
#include "ZOLT.TempFile.Lib.h"
#include "uZOLTLogFile.h"

#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include "ExceptionText.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace {

// The process's instance, pointed at a folder of the test's own and back.
class TempFileLibTest : public ::testing::Test {
protected:
    void SetUp() override { FSaved = ZOLTTempFileLib().DefaultTempPath(); }
    // Runs even when an assertion ends the test early, so later tests do not inherit the changed
    // folder. FDir is deleted only afterwards, when the fixture goes, so the library no longer
    // points at it by then.
    void TearDown() override { ZOLTTempFileLib().SetDefaultTempPath(FSaved); }

    QTemporaryDir FDir;
    QString FSaved;
};

// ---------------------------------------------------------------------------------------------
// Temporary files and folders

TEST_F(TempFileLibTest, MakeTempFileMakesNewPrivateEmptyFilesInTheDefaultFolder) {
    ZOLTTempFileLib().SetDefaultTempPath(FDir.path()); // no trailing delimiter
    EXPECT_EQ(ZOLTTempFileLib().DefaultTempPath(), FDir.path() + "/");

    const QString First = ZOLTTempFileLib().MakeTempFile();
    const QString Second = ZOLTTempFileLib().MakeTempFile();
    EXPECT_NE(First, Second);
    for (const QString &Name : {First, Second}) {
        const QFileInfo Info(Name);
        EXPECT_EQ(Info.path(), FDir.path());
        EXPECT_TRUE(Info.fileName().startsWith(QStringLiteral("tmp"))) << Name.toStdString();
        EXPECT_TRUE(Info.exists());
        EXPECT_EQ(Info.size(), 0);
        // Octal 0600 lets the owner read and write and gives group and others nothing.
        EXPECT_EQ(ModeOf(Name), 0600);
    }
}

TEST_F(TempFileLibTest, MakeTempFileInSpecificDirChecksItsFolder) {
    const QString Made = ZOLTTempFileLib().MakeTempFileInSpecificDir(FDir.path() + "/");
    EXPECT_EQ(QFileInfo(Made).path(), FDir.path());

    EXPECT_EQ(MessageOf([] { ZOLTTempFileLib().MakeTempFileInSpecificDir(QString()); }),
              QStringLiteral("Exception: Dir is cannot be blank"));
    // The missing folder is not created on the way; the call raises. Only the start of the message
    // is compared, up to the line break, because the rest is not fixed by this test.
    const QString Missing =
        MessageOf([&] { ZOLTTempFileLib().MakeTempFileInSpecificDir(FDir.path() + "/missing"); });
    EXPECT_TRUE(Missing.startsWith(
        QStringLiteral("EOSError: TZOLTTempFilePath.MakeTempFile - GetTempFileName <> 0\r\n")))
        << Missing.toStdString();
}

TEST_F(TempFileLibTest, MakeTempDirMakesAPrivateFolderUnderTheTemporaryFolder) {
    QTemporaryDir Elsewhere;
    ASSERT_TRUE(QDir().mkpath(FDir.path() + "/tmp"));
    // Resolved to the canonical path, without symbolic links, because the parent of the made
    // folder is compared with it as text.
    const QString Temporary = QDir(FDir.path() + "/tmp").canonicalPath();
    ScopedEnv Tmp("TMPDIR", QFile::encodeName(Temporary));
    // MakeTempDir goes by TMPDIR and not by this default folder, which governs MakeTempFile. The
    // two point to different places so that a mix-up would show in the path.
    ZOLTTempFileLib().SetDefaultTempPath(Elsewhere.path());

    const QString Made = ZOLTTempFileLib().MakeTempDir();
    EXPECT_TRUE(Made.endsWith(QLatin1Char('/')));
    // The trailing slash has to go first: with it, QFileInfo would give an empty file name and
    // take the folder itself as the path.
    const QFileInfo Info(Made.chopped(1));
    EXPECT_EQ(Info.path(), Temporary);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(Info.fileName()).hasMatch());
    EXPECT_TRUE(Info.isDir());
    EXPECT_TRUE(QDir(Made).isEmpty());
    EXPECT_EQ(ModeOf(Made), 0700);
    EXPECT_NE(ZOLTTempFileLib().MakeTempDir(), Made);
}

// ---------------------------------------------------------------------------------------------
// Plain log file

TEST(ZOLTLogFile, CreatesThenAppendsCRLFLinesInWindows1252) {
    QTemporaryDir Dir;
    const QString Name = Dir.path() + "/AUTOUPDATE.LOG";
    TZOLTLogFile Log(Name);
    EXPECT_EQ(Log.LogFileName(), Name);
    EXPECT_FALSE(Log.IncDateTime);
    EXPECT_EQ(Log.DateTimeFormatStr, QStringLiteral("c"));

    Log.WriteToLogFile(QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(ModeOf(Name), 0600);
    // The numbers ask for two blank lines before the text and one after it. The first entry ends
    // with its own line break, two more follow, then comes second with its line break and one
    // extra.
    Log.WriteToLogFile(QStringLiteral("second"), 2, 1);
    EXPECT_EQ(ReadFile(Name), QByteArray("Caf\xE9\r\n\r\n\r\nsecond\r\n\r\n"));
}

TEST(ZOLTLogFile, LineIsPrefixDateTextSuffix) {
    QTemporaryDir Dir;
    const QString Name = Dir.path() + "/log.txt";
    TZOLTLogFile Log(Name);
    Log.IncPrefix = true;
    Log.IncSuffix = true;
    Log.Prefix = QStringLiteral("[U] ");
    Log.Suffix = QStringLiteral(" <");
    Log.IncDateTime = true;
    Log.DateTimeFormatStr = QStringLiteral("yyyy-mm-dd");

    const TDateTime Before = Date();
    Log.WriteToLogFile(QStringLiteral("Starting up"));
    const QString Line = QString::fromLatin1(ReadFile(Name));
    const QString Day = FormatDateTime(QStringLiteral("yyyy-mm-dd"), Before);
    // The parts join without added blanks except for the dash after the date, so the text reads
    // like [U] 2024-01-31 - Starting up <, the blank before < coming from the suffix itself.
    EXPECT_EQ(Line, QStringLiteral("[U] ") + Day + QStringLiteral(" - Starting up <\r\n"));

    // Without the prefix the line starts with the date, a blank, a dash and a blank.
    Log.IncPrefix = false;
    Log.IncSuffix = false;
    // An empty format is not an error: the write falls back to c and stores that in the field, as
    // the check below shows.
    Log.DateTimeFormatStr.clear();
    Log.WriteToLogFile(QStringLiteral("again"));
    EXPECT_EQ(Log.DateTimeFormatStr, QStringLiteral("c"));
    // Element 0 is the entry written earlier, element 1 the new one, and the last is empty because
    // the file ends with a line break.
    const QStringList Lines = QString::fromLatin1(ReadFile(Name)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(
        QRegularExpression("^\\d{1,2}/\\d{1,2}/\\d{4}.* - again$").match(Lines[1]).hasMatch())
        << Lines[1].toStdString();
}

TEST(ZOLTLogFile, ErrorsRaiseAndLeaveNothingOpen) {
    QTemporaryDir Dir;
    EXPECT_EQ(MessageOf([] { TZOLTLogFile(QString()).WriteToLogFile(QStringLiteral("x")); }),
              QStringLiteral("EAssertionFailed: TZOLTLogFile: LogFileName is blank"));

    const QString Missing = Dir.path() + "/no/such/folder/x.log";
    try {
        TZOLTLogFile(Missing).WriteToLogFile(QStringLiteral("x"));
        ADD_FAILURE() << "no exception";
    } catch (const EInOutError &E) {
        // The exception carries the plain errno value, so callers can tell a missing folder from a
        // full disk by number.
        EXPECT_EQ(E.ErrorCode(), ENOENT);
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Cannot open file \"") + Missing))
            << E.Message().toStdString();
    }

    // A full disk, as /dev/full answers every write.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        try {
            // Opening this device succeeds, so the error has to come out of the write itself,
            // unlike the missing folder above, which fails at the open.
            TZOLTLogFile(QStringLiteral("/dev/full")).WriteToLogFile(QStringLiteral("x"));
            ADD_FAILURE() << "no exception";
        } catch (const EInOutError &E) {
            EXPECT_EQ(E.ErrorCode(), ENOSPC);
        }
    }
}

} // namespace
