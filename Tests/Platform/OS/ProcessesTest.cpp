#include "OS/Processes.h"

#include "TestFiles.h"
#include "TestPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class OSProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FProgram = CopyOfSleep(FDir.filePath(QStringLiteral("A")), QStringLiteral("prog"));
        if (FProgram.isEmpty())
            GTEST_SKIP() << "no sleep program to copy";
    }

    QTemporaryDir FDir;
    QString FProgram;
};

TEST_F(OSProcessesTest, ListsThisProcessWithItsFullPath) {
    QList<TOSProcess> processes;
    ASSERT_TRUE(ListProcesses(processes));
    const qint64 self = QCoreApplication::applicationPid();
    const QString path = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    bool found = false;
    for (const TOSProcess &p : std::as_const(processes))
        if (p.ProcessID == self) {
            found = true;
            EXPECT_EQ(p.FileName, path);
            EXPECT_TRUE(p.OwnedByCurrentUser);
        }
    EXPECT_TRUE(found);
}

TEST_F(OSProcessesTest, KillsOnlyAProcessStillRunningTheNamedProgram) {
    auto child = StartSleeping(FProgram);
    ASSERT_TRUE(child);
    const qint64 id = child->processId();
    const QString program = QFileInfo(FProgram).canonicalFilePath();

    // Another program under that process ID now: left alone.
    EXPECT_EQ(KillProcess(id, program + QStringLiteral("x"), 1000), TOSWaitResult::wrFailed);
    EXPECT_TRUE(ProcessAlive(id));

    EXPECT_EQ(KillProcess(id, program, 10000), TOSWaitResult::wrEnded);
    EXPECT_FALSE(ProcessAlive(id));
    ASSERT_TRUE(child->waitForFinished(5000));
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);

    // Gone: nothing to reach.
    EXPECT_EQ(KillProcess(id, program, 1000), TOSWaitResult::wrFailed);
}

TEST_F(OSProcessesTest, FindsAProgramReplacedOnDiskUnderItsOldPath) {
    auto child = StartSleeping(FProgram);
    ASSERT_TRUE(child);
    const QString program = QFileInfo(FProgram).canonicalFilePath();
    ASSERT_TRUE(QFile::remove(FProgram));

    QList<TOSProcess> processes;
    ListProcesses(processes);
    const auto it = std::find_if(processes.cbegin(), processes.cend(), [&](const TOSProcess &p) {
        return p.ProcessID == child->processId();
    });
    ASSERT_NE(it, processes.cend());
    EXPECT_EQ(it->FileName, program);
    EXPECT_TRUE(AskProcessToEnd(child->processId(), program));
    EXPECT_TRUE(child->waitForFinished(5000));
}

TEST_F(OSProcessesTest, RunsProgramsWithTheirArgumentsAsGiven) {
    const QString test = QStandardPaths::findExecutable(QStringLiteral("test"));
    ASSERT_FALSE(test.isEmpty());
    int result = -1;
    // A shell would split and run these; the program must get them whole.
    const QString odd = QStringLiteral("a b;touch %1/x $(id)").arg(FDir.path());
    ASSERT_TRUE(RunProgramAndWait(test, {odd, QStringLiteral("="), odd}, result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("x"))));
    ASSERT_TRUE(RunProgramAndWait(
        test, {QStringLiteral("a"), QStringLiteral("="), QStringLiteral("b")}, result));
    EXPECT_EQ(result, 1);
}

TEST_F(OSProcessesTest, RunAndWaitKeepsCallingBackUntilTheProgramEnds) {
    int calls = 0;
    int result = -1;
    ASSERT_TRUE(RunProgramAndWait(FProgram, {QStringLiteral("0.3")}, result, [&] { ++calls; }));
    EXPECT_EQ(result, 0);
    EXPECT_GE(calls, 2);
}

TEST_F(OSProcessesTest, RunAndWaitAnswersWhyAProgramDidNotStart) {
    const QString plain = FDir.filePath(QStringLiteral("plain.txt"));
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        QString Program;
        int Error;
    };
    for (const Case &c : {Case{FDir.filePath(QStringLiteral("missing")), ENOENT},
                          Case{QStringLiteral("kelva-no-such-program"), ENOENT},
                          Case{plain, EACCES}, Case{QString(), ENOENT}}) {
        int result = 0;
        EXPECT_FALSE(RunProgramAndWait(c.Program, {}, result)) << c.Program.toStdString();
        EXPECT_EQ(result, c.Error) << c.Program.toStdString();
    }
}

TEST_F(OSProcessesTest, StartsDetachedProgramsInTheirFolder) {
    qint64 id = 0;
    ASSERT_TRUE(StartProgram(FProgram, {QStringLiteral("30")}, FDir.path(), &id));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(ProcessAlive(id));
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(id)).canonicalFilePath(),
              QFileInfo(FDir.path()).canonicalFilePath());
    EXPECT_EQ(KillProcess(id, QFileInfo(FProgram).canonicalFilePath(), 10000),
              TOSWaitResult::wrEnded);
    EXPECT_FALSE(StartProgram(FDir.filePath(QStringLiteral("missing")), {}));
}

class OSInstanceMarkerTest : public ::testing::Test {
protected:
    void SetUp() override { SetInstanceMarkerFolder(FDir.filePath(QStringLiteral("markers"))); }
    void TearDown() override { SetInstanceMarkerFolder(QString()); }
    QTemporaryDir FDir;
};

TEST_F(OSInstanceMarkerTest, AMarkerIsHeldUntilReleased) {
    const QString name = QStringLiteral("Kelva Client");
    EXPECT_FALSE(InstanceMarkerHeld(name));
    bool held = true;
    const int handle = AcquireInstanceMarker(name, held);
    ASSERT_GT(handle, 0);
    EXPECT_FALSE(held);
    EXPECT_TRUE(InstanceMarkerHeld(name));
    EXPECT_FALSE(InstanceMarkerHeld(QStringLiteral("kelva client"))) << "names are case-sensitive";

    EXPECT_EQ(AcquireInstanceMarker(name, held), 0);
    EXPECT_TRUE(held);

    ReleaseInstanceMarker(handle);
    EXPECT_FALSE(InstanceMarkerHeld(name));
    const int again = AcquireInstanceMarker(name, held);
    EXPECT_GT(again, 0);
    ReleaseInstanceMarker(again);
    ReleaseInstanceMarker(again); // a second release is ignored
}

TEST_F(OSInstanceMarkerTest, NamesNeverLeaveTheMarkerFolder) {
    bool held = false;
    for (const QString &name :
         {QStringLiteral("../escape"), QStringLiteral("Global\\Kelva"), QStringLiteral("/etc/x"),
          QStringLiteral(".."), QString(), QString(300, QLatin1Char('n'))}) {
        const int handle = AcquireInstanceMarker(name, held);
        EXPECT_GT(handle, 0) << name.toStdString();
        ReleaseInstanceMarker(handle);
    }
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("markers")});
    EXPECT_EQ(QDir(FDir.filePath(QStringLiteral("markers"))).entryList(QDir::Files).size(), 6);
}

} // namespace

// Without XDG_RUNTIME_DIR the runtime folder is one of the user's own in the cache folder, per
// host, 0700; a folder of the wrong mode is mended, a link in its place refused.
TEST(OSUserRuntimeFolderTest, WithoutXdgRuntimeDirItIsAPrivateFolderOfTheUsersOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::optional<QByteArray> runtime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                                                  ? std::optional(qgetenv("XDG_RUNTIME_DIR"))
                                                  : std::nullopt;
    qunsetenv("XDG_RUNTIME_DIR");
    {
        const ScopedEnv cache("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        const QString expected =
            dir.filePath(QStringLiteral("cache/Kelva/run-") + QString::fromLocal8Bit(host));
        EXPECT_EQ(UserRuntimeFolder(), expected);
        EXPECT_EQ(ModeOf(expected), 0700);
        ::chmod(QFile::encodeName(expected).constData(), 0755);
        EXPECT_EQ(UserRuntimeFolder(), expected);
        EXPECT_EQ(ModeOf(expected), 0700);

        ASSERT_TRUE(QDir(expected).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
        ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), expected));
        EXPECT_EQ(UserRuntimeFolder(), QString());
        EXPECT_FALSE(MakeUserPrivateFolder(expected));
    }
    if (runtime)
        qputenv("XDG_RUNTIME_DIR", *runtime);

    // With it, it is the session's.
    const ScopedEnv session("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(UserRuntimeFolder(), dir.path());
}
