#include "uMain.h"
#include "uServiceDataModule.h"

#include "KelvaUpdLib_Intf.h"
#include "uClientConsts.h"

#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The status window against an updater's data module on a thread of its own (the window's
// calls block its own thread), in a program and runtime folder of the test's own.
class KelvaUpdStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        const QString runtime = FDir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QDir().mkpath(Program());
        SetClientProgramFolder(Program());
        FHost.moveToThread(&FThread);
        FThread.start();
    }
    void TearDown() override {
        FWindow.reset();
        QMetaObject::invokeMethod(
            &FHost, [&] { FUpdater.reset(); }, Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
        SetClientProgramFolder(QString());
        qputenv("XDG_RUNTIME_DIR", FOldRuntime);
    }
    QString Program() const { return FDir.filePath(QStringLiteral("prog")) + QLatin1Char('/'); }
    // The updater's socket, served from now or after Delay milliseconds.
    void StartUpdater(int Delay = 0) {
        QMetaObject::invokeMethod(&FHost, [this, Delay] {
            QTimer::singleShot(Delay, &FHost, [this] {
                const QString pipe = QStringLiteral("KelvaroUpdateService");
                FUpdater = std::make_unique<TServiceDataModule>(pipe, LocalServiceSocketPath(pipe));
                FUp = true;
            });
        });
    }
    void OpenWindow(const QStringList &Params = {}) {
        FWindow = std::make_unique<TfrmMain>(Params);
        FWindow->tmrStartup()->stop();
        FWindow->ConnectPause = 100;
        FWindow->OnRunProgram = [this](const QString &Program, const QStringList &Params,
                                       const QString &Folder) {
            FRuns << QDir(this->Program()).relativeFilePath(Program) + QLatin1Char('|') +
                         Params.join(QLatin1Char('|')) + QLatin1Char('|') + Folder;
            return true;
        };
        FWindow->OnNotRunning = [this] { FNotRunning = true; };
        FWindow->OnShutdown = [this] { FShutdown = true; };
    }
    QString Status() const { return FWindow->lblStatusMsg()->text(); }

    QTemporaryDir FDir;
    QByteArray FOldRuntime;
    QThread FThread;
    QObject FHost;
    std::unique_ptr<TServiceDataModule> FUpdater;
    std::atomic<bool> FUp = false;
    std::unique_ptr<TfrmMain> FWindow;
    QStringList FRuns;
    bool FNotRunning = false;
    bool FShutdown = false;
};

TEST_F(KelvaUpdStatusTest, ConnectsWhenTheUpdaterComesShowsItAndStartsTheClient) {
    OpenWindow({QStringLiteral("-user"), QStringLiteral("with blank")});
    EXPECT_EQ(Status(), QStringLiteral("Initializing communications with update service..."));
    StartUpdater(350);
    FWindow->StartUp();
    ASSERT_TRUE(FWindow->Connected());
    EXPECT_EQ(Status(), QStringLiteral("Communication established, please wait..."));

    FUpdater->UpdateStatus(50, QStringLiteral("Copying file: Kelva"));
    ASSERT_TRUE(WaitFor([&] { return FWindow->prgProgress()->value() == 50; }));
    EXPECT_EQ(Status(), QStringLiteral("Copying file: Kelva"));

    FUpdater->SendUpdateFinished();
    ASSERT_TRUE(WaitFor([&] { return FShutdown; }));
    EXPECT_EQ(Status(), QStringLiteral("Update complete!"));
    EXPECT_EQ(FWindow->prgProgress()->value(), 100);
    EXPECT_EQ(FRuns, (QStringList{QStringLiteral("Kelva|-user|with blank|") + Program()}));
}

TEST_F(KelvaUpdStatusTest, AnUpdaterThatNeverAnswersEndsWithTheNotRunningMessage) {
    OpenWindow();
    FWindow->ConnectAttempts = 3;
    FWindow->ConnectPause = 10;
    FWindow->StartUp();
    EXPECT_FALSE(FWindow->Connected());
    EXPECT_TRUE(FNotRunning);
    EXPECT_TRUE(FRuns.isEmpty());
}

TEST_F(KelvaUpdStatusTest, AFailureIsShownAndTheInstalledClientStarted) {
    StartUpdater();
    ASSERT_TRUE(WaitFor([&] { return bool(FUp); }));
    OpenWindow({QStringLiteral("-x")});
    FWindow->StartUp();
    FUpdater->SendUpdateFailed(QStringLiteral("File could not be updated: /p/Lib.so"));
    ASSERT_TRUE(WaitFor([&] { return !FRuns.isEmpty(); }));
    EXPECT_EQ(Status(), QStringLiteral("The update failed and the installed version was kept: "
                                       "File could not be updated: /p/Lib.so"));
    EXPECT_EQ(FRuns, (QStringList{QStringLiteral("Kelva|-x|") + Program()}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(FShutdown) << "the window stays with the failure";
}

// Only programs of the program folder are started, whatever the event lists.
TEST_F(KelvaUpdStatusTest, TheFinishedListStartsOnlyProgramsOfTheProgramFolder) {
    QFile(Program() + QStringLiteral("Helper")).open(QIODevice::WriteOnly);
    OpenWindow();
    TProcesses list;
    for (const QString &name :
         {QStringLiteral("Helper"), QStringLiteral("Missing"), QStringLiteral("/bin/sh"),
          QStringLiteral("../prog/Helper"), Program() + QStringLiteral("Helper")})
        list.Add()->SetFilename(name);
    FWindow->UpdateFinished(&list);
    EXPECT_EQ(FRuns, (QStringList{QStringLiteral("Helper||"), QStringLiteral("Helper||"),
                                  QStringLiteral("Kelva||") + Program()}));
}

} // namespace
