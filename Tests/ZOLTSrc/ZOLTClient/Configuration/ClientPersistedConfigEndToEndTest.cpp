// The client's workstation configuration through a running KelvaSvc: written, the service
// restarted, read back.

#include "ClientPersistedConfigTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>

namespace {

// Runs the real service executable as a child process and checks that what a client writes is
// still there after that process has been stopped and started again. The fixture owns one QProcess
// at a time, and its runtime and configuration folders are redirected to the test's own.
// StartService has to come before NewConfig, since it waits until the service has announced that
// it is listening. The test then writes, stops the service, looks at SETTINGS.XML on disk, starts
// a new process and reads through a new configuration object. The destructor stops the service
// even when an assertion has ended the test early.
class ClientPersistedConfigEndToEnd : public ClientWorkstationTest {
protected:
    ClientPersistedConfigEndToEnd() { QDir().mkpath(Folder("config")); }
    ~ClientPersistedConfigEndToEnd() override { StopService(); }

    void StartService() {
        FService = std::make_unique<QProcess>();
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder("run"));
        Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder("config"));
        // Without these two the child cannot pick up the desktop session or the Qt platform choice
        // of whoever runs the tests.
        Env.remove(QStringLiteral("DISPLAY"));
        Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        FService->setProcessEnvironment(Env);
        // One merged stream means the readiness line is found on either output, and start-up
        // errors end up in the failure message below.
        FService->setProcessChannelMode(QProcess::MergedChannels);
        FService->start(QStringLiteral(KV_KELVASVC_PATH),
                        {QStringLiteral("-ProgramFolder"), ProgramFolder()});
        ASSERT_TRUE(FService->waitForStarted(10000));
        QByteArray Output;
        QElapsedTimer Timer;
        Timer.start();
        // The wait ends on the announcement, after 20 seconds or when the process exits, so a
        // service that dies early does not cost the full time. Output is accumulated because the
        // line may arrive split over two reads.
        while (!Output.contains("KelvaSvc: listening on") && Timer.elapsed() < 20000 &&
               FService->state() == QProcess::Running) {
            FService->waitForReadyRead(100);
            Output += FService->readAll();
        }
        ASSERT_TRUE(Output.contains("KelvaSvc: listening on")) << Output.toStdString();
    }
    // Does nothing when no process was started or it has already ended, so the destructor can
    // follow an explicit call. A service that ignores the request to terminate for ten seconds is
    // killed.
    void StopService() {
        if (!FService || FService->state() == QProcess::NotRunning)
            return;
        FService->terminate();
        if (!FService->waitForFinished(10000)) {
            FService->kill();
            FService->waitForFinished(5000);
        }
    }

    std::unique_ptr<QProcess> FService;
};

TEST_F(ClientPersistedConfigEndToEnd, ListsWrittenByTheClientSurviveARestartOfTheService) {
    StartService();
    {
        std::unique_ptr<TClientPersistedConfig> Config = NewConfig();
        Config->ModuleList()->FromStringList({QStringLiteral("KVSched.kvp")});
        Config->FindDataList(QStringLiteral("Main"))
            ->LookUp(QStringLiteral("IgnoreVersionCheck"))
            ->SetAsBoolean(true);
        Config->FindDataList(QStringLiteral("ExceptionHandling"))
            ->LookUp(QStringLiteral("SMTPPassword"))
            ->SetValue(QStringLiteral("mail-secret-1"));
        TZOLTConnection *C = Config->Connections()->Add();
        C->ConnectionName = QStringLiteral("Office");
        C->ConnectionType = TZOLTConnectionConnectionType::sctTCP;
        C->ServerAddr = QStringLiteral("10.0.0.5");
        C->Port = 8095;
        C->EncryptionEnabled = true;
        C->EncryptionPassphrase = QStringLiteral("phrase-secret-2");
        TZOLTScannerSetting *S = Config->ScannerSettings()->AddNew();
        S->ScanSettingID = QStringLiteral("S1");
        S->ScanSettingName = QStringLiteral("Cards");
        S->ScanColorRes = TZOLTScanColorResolution::scrPaletted8Bit;
        S->ScanWidth = 3.375;
        Config->WriteAll();
    }
    StopService();

    // Neither secret is kept in the clear.
    const QByteArray File = ReadFile(ProgramFolder() + QStringLiteral("/SETTINGS.XML"));
    // Guards the two checks after it: an empty or wrong file would contain no secret either and
    // let them pass.
    EXPECT_TRUE(File.contains("<ClientSettings")) << File.toStdString();
    EXPECT_FALSE(File.contains("mail-secret-1"));
    EXPECT_FALSE(File.contains("phrase-secret-2"));

    StartService();
    std::unique_ptr<TClientPersistedConfig> Config = NewConfig();
    EXPECT_EQ(Config->ModuleList()->ToStringList(), QStringList{"KVSched.kvp"});
    // The setting comes back as text, so the boolean true written above is compared with "1".
    EXPECT_EQ(KelvaWorkstationLib::WorkstationSetting(Config.get(), QStringLiteral("Main"),
                                                      QStringLiteral("IgnoreVersionCheck")),
              QVariant(QStringLiteral("1")));
    EXPECT_EQ(KelvaWorkstationLib::WorkstationSetting(Config.get(),
                                                      QStringLiteral("ExceptionHandling"),
                                                      QStringLiteral("SMTPPassword")),
              QVariant(QStringLiteral("mail-secret-1")));
    ASSERT_EQ(Config->Connections()->Count(), 1);
    EXPECT_EQ(Config->Connections()->Items(0)->EncryptionPassphrase,
              QStringLiteral("phrase-secret-2"));
    EXPECT_EQ(Config->Connections()->Items(0)->ConnectionType,
              TZOLTConnectionConnectionType::sctTCP);
    ASSERT_EQ(Config->ScannerSettings()->Count(), 1);
    EXPECT_EQ(Config->ScannerSettings()->Items(0)->ScanColorRes,
              TZOLTScanColorResolution::scrPaletted8Bit);
    // 3.375 is 27/8 and exact in binary, so strict equality holds if the value was stored without
    // rounding.
    EXPECT_EQ(Config->ScannerSettings()->Items(0)->ScanWidth, 3.375);
}

} // namespace
