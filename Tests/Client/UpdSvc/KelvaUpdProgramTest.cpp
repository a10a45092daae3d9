#include "uKelvaUpdProgram.h"

#include "KelvaUpdLib_Intf.h"

#include "RO/EventReceiver.h"
#include "RO/LocalSocketChannel.h"
#include "RO/Message.h"

#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(KelvaUpdSwitches, AreReadWithAnyPrefixInAnyCase) {
    const TKelvaUpdSwitches s = KelvaUpdParseSwitches(
        {QStringLiteral("/INSTALL"), QStringLiteral("-Silent"), QStringLiteral("/SERVICENAME"),
         QStringLiteral("B"), QStringLiteral("\\ProgramFolder"), QStringLiteral("/opt/kelva"),
         QStringLiteral("-StartDelay"), QStringLiteral("250"), QStringLiteral("/RETRYPAUSE"),
         QStringLiteral("x"), QStringLiteral("-standalone")});
    EXPECT_TRUE(s.Install && s.Silent && s.Standalone);
    EXPECT_EQ(s.ProgramFolder, QStringLiteral("/opt/kelva"));
    EXPECT_EQ(s.StartDelay, 250);
    EXPECT_EQ(s.RetryPause, -1) << "not a number";
    EXPECT_EQ(s.Unknown, (QStringList{QStringLiteral("/RETRYPAUSE"), QStringLiteral("x")}));
}

// What the updater sends, as the status window receives it.
class TRecordingEvents : public TInterfacedObject, public IUpdateEvt {
    KV_INTERFACES(TInterfacedObject, IUpdateEvt)
public:
    void UpdateProgress(qint32 Progress, const QString &StatusMsg) override {
        Events << QStringLiteral("%1 %2").arg(Progress).arg(StatusMsg);
    }
    void UpdateFinished(TProcesses *ProcessesToRestart) override {
        Events << QStringLiteral("finished %1")
                      .arg(ProcessesToRestart ? ProcessesToRestart->Count() : -1);
    }
    void UpdateFailed(const QString &ErrorMsg) override {
        Events << QStringLiteral("failed ") + ErrorMsg;
    }
    QStringList Events;
};

// KelvaUpd run as a child on a program folder and runtime folder of the test's own.
class KelvaUpdProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        QDir().mkpath(Program());
        QDir().mkpath(Runtime());
        ::chmod(QFile::encodeName(Runtime()).constData(), 0700);
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
        FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), FDir.filePath(QStringLiteral("config")));
        FEnv.remove(QStringLiteral("QT_QPA_PLATFORM"));
        FEnv.remove(QStringLiteral("DISPLAY"));
        FEnv.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    void TearDown() override {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished();
        }
    }
    QString Program() const { return FDir.filePath(QStringLiteral("prog")); }
    QString Runtime() const { return FDir.filePath(QStringLiteral("run")); }
    QString Socket() const { return Runtime() + QStringLiteral("/KelvaroUpdateService"); }
    void Write(const QString &Name, const QByteArray &Bytes) {
        QDir().mkpath(QFileInfo(Program() + QLatin1Char('/') + Name).absolutePath());
        QFile file(Program() + QLatin1Char('/') + Name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
    }
    void Start(const QStringList &Extra = {}) {
        FProcess.setProcessEnvironment(FEnv);
        FProcess.setProcessChannelMode(QProcess::MergedChannels);
        FProcess.start(QStringLiteral(KV_KELVAUPD_PATH),
                       QStringList{QStringLiteral("-ProgramFolder"), Program(),
                                   QStringLiteral("-standalone"), QStringLiteral("-StartDelay"),
                                   QStringLiteral("700"), QStringLiteral("-RetryPause"),
                                   QStringLiteral("1")} +
                           Extra);
        ASSERT_TRUE(FProcess.waitForStarted());
        ASSERT_TRUE(WaitFor([&] {
            FOutput += FProcess.readAll();
            return FOutput.contains("KelvaUpd: listening on") ||
                   FProcess.state() == QProcess::NotRunning;
        }));
        ASSERT_TRUE(FOutput.contains("listening on " + QFile::encodeName(Socket())))
            << FOutput.constData();
    }
    // Connects as the status window does and collects events until the updater ends.
    void ReceiveUntilTheEnd() {
        auto *channel = NewInterfaced<TROLocalSocketChannel>();
        TInterfacePtr<IROTransportChannel> holdChannel(channel);
        channel->SetServerName(Socket());
        auto *message = NewInterfaced<TROBinMessage>();
        TInterfacePtr<IROMessage> holdMessage(message);
        message->SetUseCompression(false);
        // Answers, and changes nothing.
        CoUpdateSvc::Create(holdMessage, holdChannel)->StartUpdateProcess();
        TROEventReceiver receiver;
        receiver.SetChannel(holdChannel);
        receiver.SetMessage(holdMessage);
        receiver.SetServiceName(QStringLiteral("UpdateSvc"));
        receiver.RegisterEventHandler(QStringLiteral("UpdateEvt"), FEvents);
        receiver.Poll();
        EXPECT_TRUE(WaitFor(
            [&] {
                if (FProcess.state() == QProcess::NotRunning)
                    return true;
                try {
                    receiver.Poll();
                } catch (const Exception &) {
                }
                return false;
            },
            20000));
        receiver.UnregisterEventHandler(QStringLiteral("UpdateEvt"), FEvents);
    }

    QTemporaryDir FDir;
    QProcessEnvironment FEnv;
    QProcess FProcess;
    QByteArray FOutput;
    TRecordingEvents *FEvents = NewInterfaced<TRecordingEvents>();
    TInterfacePtr<IUpdateEvt> FHoldEvents{FEvents};
};

TEST_F(KelvaUpdProgramTest, AppliesTheStagedUpdateReportsItAndStops) {
    Write(QStringLiteral("$APPUPDATE$/manifest.xml"), "<ManifestData/>");
    Write(QStringLiteral("$APPUPDATE$/Kelva"), "new");
    Start();
    ReceiveUntilTheEnd();
    EXPECT_EQ(FProcess.exitCode(), 0) << FOutput.constData();
    EXPECT_EQ(FEvents->Events,
              (QStringList{QStringLiteral("0 Copying file: Kelva"), QStringLiteral("finished 0")}));
    EXPECT_TRUE(QFileInfo::exists(Program() + QStringLiteral("/Kelva")));
    EXPECT_TRUE(QFileInfo::exists(Program() + QStringLiteral("/AUTOUPDATE.LOG")));
    EXPECT_FALSE(QFileInfo::exists(Socket()));
}

// A failure is told to the status window, and the updater ends instead of idling.
TEST_F(KelvaUpdProgramTest, AFailedUpdateSendsTheFailureAndStops) {
    Start();
    ReceiveUntilTheEnd();
    EXPECT_EQ(FProcess.exitCode(), 1);
    ASSERT_EQ(FEvents->Events.size(), 1) << FEvents->Events.join(u'|').toStdString();
    EXPECT_TRUE(
        FEvents->Events.first().startsWith(QStringLiteral("failed Source directory not found: ")));
}

TEST_F(KelvaUpdProgramTest, InstallRecordsAServiceThatIsStartedOnDemand) {
    QProcess install;
    install.setProcessEnvironment(FEnv);
    install.start(QStringLiteral(KV_KELVAUPD_PATH),
                  {QStringLiteral("/INSTALL"), QStringLiteral("/SILENT"),
                   QStringLiteral("/PROGRAMFOLDER"), Program()});
    ASSERT_TRUE(install.waitForFinished());
    EXPECT_EQ(install.exitCode(), 0) << install.readAll().constData();
    const QString config = FDir.filePath(QStringLiteral("config"));
    const QSettings descriptor(config + QStringLiteral("/Kelva/Services/KelvaUpd.service"),
                               QSettings::IniFormat);
    EXPECT_EQ(descriptor.value(QStringLiteral("Socket")).toString(), Socket());
    EXPECT_TRUE(descriptor.value(QStringLiteral("Arguments"))
                    .toStringList()
                    .contains(QStringLiteral("/SERVICE")));
    EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral("/autostart/KelvaUpd.desktop")));
    EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral("/systemd/user/KelvaUpd.service")));

    install.start(QStringLiteral(KV_KELVAUPD_PATH),
                  {QStringLiteral("-uninstall"), QStringLiteral("-silent")});
    ASSERT_TRUE(install.waitForFinished());
    EXPECT_FALSE(QFileInfo::exists(config + QStringLiteral("/Kelva/Services/KelvaUpd.service")));
}

} // namespace
