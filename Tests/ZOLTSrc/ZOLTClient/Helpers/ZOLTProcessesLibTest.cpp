/*
 * Exercises finding, starting and terminating processes, marking an application as running,
 * opening web addresses and controlling local services. The process and service tests act on live
 * processes run from temporary folders, and TearDown stops what the fixture started, so nothing is
 * left for a later lookup to match. The marker folder, the services folder and the URL handlers
 * are global settings: they are redirected before use and put back before the objects or folders
 * behind them go away.
 */
#include "ZOLT.Processes.Lib.h"
#include "uZOLTServicesLib.h"

#include "Log/CodeSite.h"
#include "OS/Processes.h"
#include "OS/Services.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include "ExceptionText.h"
#include "TestLogFile.h"
#include "TestPrograms.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

// Processes of a program copied into the test's folder under a name of this test process's
// own, so only the test's processes match it, also by name.
class ZOLTProcessesLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        FName = QStringLiteral("kvtest%1").arg(QCoreApplication::applicationPid());
        // The tests compare full paths exactly, so symbolic links in the temporary folder's path
        // are resolved here. For a file that does not exist canonicalFilePath answers an empty
        // string, which leads to the skip below.
        FProgram =
            QFileInfo(CopyOfSleep(FDir.filePath(QStringLiteral("A")), FName)).canonicalFilePath();
        if (FProgram.isEmpty())
            GTEST_SKIP() << "no sleep program to copy";
    }
    // Also runs after a failed or skipped test. Each child is waited for, so that no QProcess is
    // destroyed while its program still runs.
    void TearDown() override {
        for (auto &child : FChildren) {
            child->kill();
            child->waitForFinished();
        }
    }
    // The caller borrows the pointer and FChildren owns the process. The pointer stays valid as
    // the vector grows, since only the unique_ptrs move. Null means that the program did not
    // start, so tests assert on the result first.
    QProcess *Start() {
        auto child = StartSleeping(FProgram);
        if (!child)
            return nullptr;
        FChildren.push_back(std::move(child));
        return FChildren.back().get();
    }

    // Declared first, so the folder is removed only after the children that run the program in it
    // are gone.
    QTemporaryDir FDir;
    QString FName;
    QString FProgram;
    std::vector<std::unique_ptr<QProcess>> FChildren;
};

TEST_F(ZOLTProcessesLibTest, FindsAProgramByNameInAnyFolderButByPathOnlyInItsOwn) {
    ASSERT_TRUE(Start());
    // Folder B is never created and the name is in upper case: matching by name (false) ignores
    // both differences, matching by path (true) neither.
    const QString elsewhere = FDir.filePath(QStringLiteral("B/") + FName.toUpper());
    EXPECT_TRUE(ZOLTProcessesLib::IsProcessRunning(elsewhere, false));
    EXPECT_FALSE(ZOLTProcessesLib::IsProcessRunning(elsewhere, true));
    EXPECT_TRUE(ZOLTProcessesLib::IsProcessRunning(FProgram, true));
    // Linux paths are case-sensitive: another case is another file.
    EXPECT_FALSE(ZOLTProcessesLib::IsProcessRunning(FProgram.toUpper(), true));
}

TEST_F(ZOLTProcessesLibTest, ListsTheMatchingProcessesWithTheirIDs) {
    QProcess *one = Start();
    QProcess *two = Start();
    ASSERT_TRUE(one && two);
    TStringList list;
    ASSERT_TRUE(ZOLTProcessesLib::GetProcessListSpecific(FName.toUpper(), &list, false));
    ASSERT_EQ(list.Count(), 2);
    // The search was in upper case, but the entry carries the name as the program really has it.
    EXPECT_EQ(list.Strings(0), FName);
    QList<qint64> ids{ZOLTProcessesLib::ProcessIDOf(list, 0),
                      ZOLTProcessesLib::ProcessIDOf(list, 1)};
    // The order of two instances in the list is not fixed, so both ID lists are sorted before they
    // are compared.
    std::sort(ids.begin(), ids.end());
    QList<qint64> expected{one->processId(), two->processId()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);

    // The same list is passed again and still counts 2, so earlier entries are replaced and not
    // added to.
    ASSERT_TRUE(ZOLTProcessesLib::GetProcessListSpecific(FProgram, &list, true));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(1), FProgram);

    ASSERT_TRUE(ZOLTProcessesLib::GetProcessList(&list, true));
    // The full list holds the machine's other processes too, so only the presence of the program
    // can be checked.
    EXPECT_GE(list.IndexOf(FProgram), 0);
    EXPECT_EQ(ErrorOf([] { ZOLTProcessesLib::GetProcessList(nullptr, true); }),
              QStringLiteral("EAssertionFailed: Assertion failed: ResultList is not assigned"));
}

TEST_F(ZOLTProcessesLibTest, TerminatesEveryInstanceAndLogsEach) {
    // Created before the first call, so that everything logged during the test can be read back
    // below.
    const TTestLogFile log;
    QProcess *one = Start();
    QProcess *two = Start();
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(ZOLTProcessesLib::TerminateProcess(FName.toUpper(), false));
    // The instances are children of this process and remain as zombies until they are waited for,
    // so this comes before the check that none is running.
    EXPECT_TRUE(one->waitForFinished(5000));
    EXPECT_TRUE(two->waitForFinished(5000));
    EXPECT_FALSE(ZOLTProcessesLib::IsProcessRunning(FProgram, true));
    // With nothing left to end the answer is false, and the log counts below stay at 2 in spite of
    // this second call.
    EXPECT_FALSE(ZOLTProcessesLib::TerminateProcess(FProgram, true));

    const QString text = QString::fromUtf8(log.ReadAll());
    EXPECT_EQ(text.count(QStringLiteral("Found process: ") + FProgram), 2);
    EXPECT_EQ(text.count(QStringLiteral("Received WAIT_OBJECT_0")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("ZOLTProcessesLib.TerminateProcess")));
}

TEST_F(ZOLTProcessesLibTest, RunsExecutablesWithoutAShell) {
    // A shell would run the touch; the program gets "30;", "touch" and the path as arguments.
    const QString marker = FDir.filePath(QStringLiteral("touched"));
    // True tells only that the program was started. Sleep rejects "touch" as a time and ends by
    // itself.
    ASSERT_TRUE(ZOLTProcessesLib::RunExecutable(
        nullptr, FProgram, QStringLiteral("30; touch \"%1\"").arg(marker), FDir.path(), 1));
    // This run keeps sleeping and gives the checks below a process to find. It is not in
    // FChildren, so the test has to terminate it itself.
    ASSERT_TRUE(
        ZOLTProcessesLib::RunExecutable(nullptr, FProgram, QStringLiteral("30"), FDir.path(), 1));
    EXPECT_TRUE(ZOLTProcessesLib::IsProcessRunning(FProgram, true));
    EXPECT_TRUE(ZOLTProcessesLib::TerminateProcess(FProgram, true));
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(ZOLTProcessesLib::RunExecutable(nullptr, FDir.filePath(QStringLiteral("none")),
                                                 QString(), QString(), 1));
}

TEST_F(ZOLTProcessesLibTest, CreateProcessAndWaitAnswersTheExitCode) {
    // The test utility exits with 0 when its expression holds and with 1 when it does not, which
    // gives two known exit codes.
    const QString test = QStandardPaths::findExecutable(QStringLiteral("test"));
    ASSERT_FALSE(test.isEmpty());
    // 99 is none of the codes expected below, so a call that left the variable alone would show.
    std::uint32_t retVal = 99;
    // The quoted words must each arrive as one argument with the blank inside; split at the
    // blanks, the expression would no longer be a plain comparison.
    EXPECT_TRUE(ZOLTProcessesLib::CreateProcessAndWait(
        QStringLiteral("%1 \"a b\" = \"a b\"").arg(test), 1, retVal));
    EXPECT_EQ(retVal, 0u);
    // The result tells whether the program ran, not whether it succeeded: exit code 1 still
    // answers true.
    EXPECT_TRUE(
        ZOLTProcessesLib::CreateProcessAndWait(QStringLiteral("%1 a = b").arg(test), 1, retVal));
    EXPECT_EQ(retVal, 1u);
    // When the program cannot be started the answer is false and retVal carries the system's error
    // number instead of an exit code.
    EXPECT_FALSE(ZOLTProcessesLib::CreateProcessAndWait(FDir.filePath(QStringLiteral("missing")), 1,
                                                        retVal));
    EXPECT_EQ(retVal, std::uint32_t(ENOENT));
    // Too long for the command line: refused whole, never cut short.
    const QString longLine = QStringLiteral("%1 %2 = %2").arg(test, QString(300, QLatin1Char('x')));
    EXPECT_FALSE(ZOLTProcessesLib::CreateProcessAndWait(longLine, 1, retVal));
    EXPECT_EQ(retVal, std::uint32_t(E2BIG));
}

class ZOLTAppRunningTest : public ::testing::Test {
protected:
    void SetUp() override { SetInstanceMarkerFolder(FDir.path()); }
    // The setting outlives the fixture, so it is replaced before FDir removes the folder.
    void TearDown() override { SetInstanceMarkerFolder(QString()); }
    QTemporaryDir FDir;
};

TEST_F(ZOLTAppRunningTest, ARegisteredProgramIsRunningUntilUnregistered) {
    const QString name = QStringLiteral("KelvaClient");
    EXPECT_FALSE(ZOLTProcessesLib::IsAppRunning(name));
    auto semaphore = ZOLTProcessesLib::RegisterAppRunning(name);
    ASSERT_TRUE(semaphore);
    EXPECT_GT(semaphore->Handle(), 0);
    EXPECT_TRUE(ZOLTProcessesLib::IsAppRunning(name));
    // A second registration is refused even within the same process.
    EXPECT_EQ(ErrorOf([&] { ZOLTProcessesLib::RegisterAppRunning(name); }),
              QStringLiteral("Exception: Semaphore already exists: KelvaClient"));
    // Only the marker ends here; the object still belongs to semaphore, and the next assignment
    // frees it.
    ZOLTProcessesLib::UnregisterAppRunning(semaphore.get());
    EXPECT_FALSE(ZOLTProcessesLib::IsAppRunning(name));

    // Freeing the object without unregistering lets the marker go too.
    semaphore = ZOLTProcessesLib::RegisterAppRunning(name);
    semaphore.reset();
    EXPECT_FALSE(ZOLTProcessesLib::IsAppRunning(name));
}

// Stands in for the browser: receives what QDesktopServices would open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // Has to be a slot, because QDesktopServices finds it at run time by the name "Open".
    void Open(const QUrl &url) { Opened << url; }
};

TEST(ZOLTOpenWebsite, OpensOnlyHttpAndHttpsAddresses) {
    TUrlCatcher catcher;
    // The schemes that must be refused are caught as well, so an address opened by mistake is
    // counted below and starts no program.
    const QStringList schemes{QStringLiteral("http"),       QStringLiteral("https"),
                              QStringLiteral("file"),       QStringLiteral("ftp"),
                              QStringLiteral("javascript"), QStringLiteral("mailto")};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");

    EXPECT_TRUE(ZOLTProcessesLib::OpenWebsite(QStringLiteral("https://help.example.com/a?b=c")));
    // Blanks around the address and a scheme in capitals are accepted; the address arrives
    // trimmed.
    EXPECT_TRUE(ZOLTProcessesLib::OpenWebsite(nullptr, QStringLiteral(" HTTP://example.com ")));
    for (const QString &refused :
         {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://example.com/x"),
          QStringLiteral("javascript:alert(1)"), QStringLiteral("mailto:a@example.com"),
          QStringLiteral("/usr/bin/xterm"), QStringLiteral("http://"), QString()})
        EXPECT_FALSE(ZOLTProcessesLib::OpenWebsite(refused)) << refused.toStdString();

    // The handlers hold the address of catcher, a local, so they must go before the test ends. The
    // checks above are EXPECTs, which do not leave the function early.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(catcher.Opened.size(), 2);
    EXPECT_EQ(catcher.Opened.at(0), QUrl(QStringLiteral("https://help.example.com/a?b=c")));
    EXPECT_EQ(catcher.Opened.at(1), QUrl(QStringLiteral("http://example.com")));
}

// The stand-in daemon installed as a service of this machine, in the test's own folder.
class ZOLTServicesLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetServicesFolder(FDir.filePath(QStringLiteral("services")));
        FService.ServiceName = QStringLiteral("KelvaroTest");
        FService.DisplayName = QStringLiteral("Kelva Test");
        // A failure here ends SetUp before the installation, and the test body is then not run.
        ASSERT_TRUE(
            SetUpTestDaemonService(FService, QStringLiteral(KV_OS_TEST_DAEMON), FDir.path()));
        InstallService(FService);
    }
    void TearDown() override {
        // Stops the daemon while the services folder is still set, also when a test failed halfway
        // and left it running.
        StopOSService(FService.ServiceName, 5000);
        SetServicesFolder(QString());
    }
    QTemporaryDir FDir;
    TOSService FService;
};

TEST_F(ZOLTServicesLibTest, StartsListsAndStopsAService) {
    EXPECT_TRUE(ZOLTServicesLib::IsLocalServiceInstalled(QStringLiteral("kelvarotest")));
    EXPECT_FALSE(ZOLTServicesLib::IsLocalServiceInstalled(QStringLiteral("Other")));
    EXPECT_FALSE(ZOLTServicesLib::IsLocalServiceRunning(QStringLiteral("KelvaroTest")));
    TZOLTServiceStatusArray list;
    // An installed service that has not been started does not count as active.
    ZOLTServicesLib::GetServices(QString(), TZOLTServiceState::ssActive, &list);
    EXPECT_TRUE(list.isEmpty());

    ASSERT_TRUE(ZOLTServicesLib::StartLocalService(QStringLiteral("KelvaroTest")));
    // "localhost" is taken as this machine, so the remote functions work with it, and the service
    // name matches in any case.
    EXPECT_TRUE(ZOLTServicesLib::IsRemoteServiceRunning(QStringLiteral("localhost"),
                                                        QStringLiteral("KELVAROTEST")));
    ZOLTServicesLib::GetServices(QString(), TZOLTServiceState::ssActive, &list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).ServiceName, QStringLiteral("KelvaroTest"));
    EXPECT_EQ(list.at(0).DisplayName, QStringLiteral("Kelva Test"));
    EXPECT_EQ(list.at(0).ServiceStatus.CurrentState, SERVICE_RUNNING);
    // The list still holds the running service from the call before; it must come back empty.
    ZOLTServicesLib::GetServices(QString(), TZOLTServiceState::ssInactive, &list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(ZOLTServicesLib::StartLocalService(QStringLiteral("KelvaroTest")))
        << "starting a running service fails";

    EXPECT_TRUE(ZOLTServicesLib::StopLocalService(QStringLiteral("KelvaroTest")));
    EXPECT_FALSE(ZOLTServicesLib::IsLocalServiceRunning(QStringLiteral("KelvaroTest")));
    ZOLTServicesLib::GetServices(QString(), TZOLTServiceState::ssInactive, &list);
    EXPECT_EQ(list.size(), 1);
}

TEST_F(ZOLTServicesLibTest, AnotherMachineIsNotReachable) {
    const QString expected = QStringLiteral("ENotSupportedException: Service control on another "
                                            "machine is not supported on this system");
    TZOLTServiceStatusArray list;
    // Naming another machine raises instead of answering false, so a caller cannot take "not
    // supported" for "not installed" or "not started".
    EXPECT_EQ(ErrorOf([&] {
                  ZOLTServicesLib::GetServices(QStringLiteral("far"), TZOLTServiceState::ssAll,
                                               &list);
              }),
              expected);
    EXPECT_EQ(ErrorOf([] {
                  ZOLTServicesLib::IsRemoteServiceInstalled(QStringLiteral("far"),
                                                            QStringLiteral("KelvaroTest"));
              }),
              expected);
    EXPECT_EQ(ErrorOf([] {
                  ZOLTServicesLib::StartRemoteService(QStringLiteral("far"),
                                                      QStringLiteral("KelvaroTest"));
              }),
              expected);
    EXPECT_EQ(
        ErrorOf([] { ZOLTServicesLib::GetServices(QString(), TZOLTServiceState::ssAll, nullptr); }),
        QStringLiteral("EAssertionFailed: Assertion failed: List is not assigned"));
}

TEST(ZOLTServicesLibStop, AServiceStopsItselfThroughItsOwnHandler) {
    TService service;
    QList<std::uint32_t> codes;
    service.OnControl = [&](std::uint32_t code) { codes << code; };
    // The stop code goes straight to the object's own OnControl, once and before the call returns,
    // so no installed service is needed here.
    ZOLTServicesLib::StopService(&service);
    EXPECT_EQ(codes, QList<std::uint32_t>{SERVICE_CONTROL_STOP});
}

} // namespace

#include "ZOLTProcessesLibTest.moc"
