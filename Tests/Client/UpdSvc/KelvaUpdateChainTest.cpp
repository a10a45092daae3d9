// The whole update chain in a temporary program folder: KVLocalServer offers a new version of a
// small client program; the update client downloads and checks it and hands it to a running
// KelvaSvc, which stages it and starts KelvaUpd; KelvaUpd applies it while the status window
// shows the progress, and the status window starts the client again.

#include "../Service/KelvaSvcTestSupport.h"

#include "LocalServerSettings.h"
#include "LocalServerSuite.h"
#include "TestFiles.h"
#include "WaitFor.h"

#include "uMain.h"

#include "uCheckForUpdateClient.h"
#include "uClientConsts.h"
#include "uZOLTAppUpdateSignature.h"
#include "uZOLTCompression.h"
#include "uZOLTServiceList.h"

#include "RTL/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray Manifest(const QString &AppVersion) {
    return QStringLiteral("<?xml version=\"1.0\"?>\n<ManifestData><Version>1</Version>"
                          "<AppVersion>%1</AppVersion><Updater>"
                          "<UpdateFile FileName=\"KelvaUpd\"><Version>5.0.0.0</Version>"
                          "<Timestamp>2024-03-01T10:00:00</Timestamp></UpdateFile></Updater>"
                          "<UpdateFiles/><DeleteFiles><FileName>obsolete.txt</FileName>"
                          "</DeleteFiles></ManifestData>\n")
        .arg(AppVersion)
        .toUtf8();
}

class KelvaUpdateChain : public TLocalServerSuite<> {
protected:
    void SetUp() override {
        TLocalServerSuite::SetUp();
        ASSERT_TRUE(FRoot.isValid());
        QDir().mkpath(WorkParent());
        ::chmod(QFile::encodeName(WorkParent()).constData(), 0700);
        FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FFolders.RuntimeFolder));
        SetClientProgramFolder(FFolders.ProgramFolder);

        // The installed version 1, its manifest, the installation's public key.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(KV_TEST_CLIENT_1), Program(QStringLiteral("Kelva"))));
        WriteFile(Program(QStringLiteral("manifest.xml")), Manifest(QStringLiteral("5.0.0.0")));
        WriteFile(Program(QStringLiteral("obsolete.txt")), "from version 1");
        const QString keys = FRoot.filePath(QStringLiteral("keys"));
        QDir().mkpath(keys);
        FPrivateKey = keys + QStringLiteral("/update.key");
        ZOLTAppUpdateSignature::GenerateKeyPair(FPrivateKey,
                                                Program(QStringLiteral("UPDATEKEY.PEM")));

        // The updater, installed as the service the client service starts on demand.
        QProcess install;
        install.setProcessEnvironment(Environment());
        install.start(QStringLiteral(KV_KELVAUPD_PATH),
                      {QStringLiteral("/INSTALL"), QStringLiteral("/SILENT"),
                       QStringLiteral("/PROGRAMFOLDER"), FFolders.ProgramFolder,
                       QStringLiteral("/STARTDELAY"), QStringLiteral("1500"),
                       QStringLiteral("/RETRYPAUSE"), QStringLiteral("5")});
        ASSERT_TRUE(install.waitForFinished());
        ASSERT_EQ(install.exitCode(), 0) << install.readAll().constData();

        FService.Environment.insert(QStringLiteral("TMPDIR"), WorkParent());
        ASSERT_TRUE(FService.Start()) << FService.Output().toStdString();
        ZOLTServiceList()->SetCurrent(Admin->Message, Admin->Channel);
    }
    void TearDown() override {
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
        FWindow.reset();
        FService.Stop();
        SetClientProgramFolder(QString());
        qputenv("XDG_RUNTIME_DIR", FOldRuntime);
    }

    QString Program(const QString &Name) const {
        return QDir(FFolders.ProgramFolder).filePath(Name);
    }
    QString WorkParent() const { return FRoot.filePath(QStringLiteral("tmp")); }
    QString Updates() const { return FRoot.filePath(QStringLiteral("updates")); }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = FFolders.Environment();
        env.insert(QStringLiteral("TMPDIR"), WorkParent());
        return env;
    }

    // The server's update folder with version 2 and Extra, signed with Key.
    void Offer(const QMap<QString, QByteArray> &Extra, const QString &Key) {
        const QByteArray offered = Manifest(QStringLiteral("5.1.0.0"));
        WriteFile(Updates() + QStringLiteral("/manifest.xml"), offered);
        QMap<QString, QByteArray> content = Extra;
        content.insert(QStringLiteral("Kelva"), ReadFile(QStringLiteral(KV_TEST_CLIENT_2)));
        content.insert(QStringLiteral("manifest.xml"), offered);
        const QString staging = FRoot.filePath(QStringLiteral("staging"));
        TStringList files;
        for (auto it = content.cbegin(); it != content.cend(); ++it) {
            const QString path = QDir(staging).filePath(it.key());
            WriteFile(path, it.value());
            if (it.key() == QLatin1String("Kelva"))
                QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
            files.Add(path);
        }
        const QString package = Updates() + QStringLiteral("/application.zip");
        TZOLTCompression::GetCompressIntf(1)->AddFiles(package, files);
        WriteFile(ZOLTAppUpdateSignature::SignatureFileOf(package),
                  ZOLTAppUpdateSignature::SignFile(package, Key));
        SetServerSetting(Server->DatabaseFile(), QStringLiteral("ClientUpdateFolder"), Updates());
    }

    // What the client does on start: check, and on a hand-off give way to the status window.
    bool CheckAndHandOver() {
        auto *form = TfrmZOLTForm::Create<TCheckForUpdateClient>(nullptr);
        form->KelvaSvc = KelvaSvcClient(FFolders.SocketPath());
        form->WorkFolderParent = WorkParent();
        const bool handedOver = form->CheckForUpdate();
        FLastError = form->LastError();
        form->Free();
        return handedOver;
    }
    void RunStatusWindow() {
        FWindow = std::make_unique<TfrmMain>(
            QStringList{QStringLiteral("-user"), QStringLiteral("front desk")});
        FWindow->tmrStartup()->stop();
        // Short pauses, but as long in all as the program waits: a loaded machine starts the
        // updater late.
        FWindow->ConnectPause = 100;
        FWindow->ConnectAttempts = 100;
        FWindow->OnShutdown = [this] { FShutdown = true; };
        FWindow->StartUp();
        ASSERT_TRUE(FWindow->Connected());
    }
    // What the client programs wrote when they ran; empty before any ran.
    QString Ran() const {
        QFile file(Program(QStringLiteral("ran.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir FRoot;
    TKelvaSvcFolders FFolders{FRoot.path()};
    TKelvaSvcProcess FService{FFolders};
    QByteArray FOldRuntime;
    QString FPrivateKey;
    QString FLastError;
    std::unique_ptr<TfrmMain> FWindow;
    bool FShutdown = false;
};

TEST_F(KelvaUpdateChain, DownloadsVerifiesStagesAppliesAndRestartsTheNewVersion) {
    Offer({}, FPrivateKey);
    ASSERT_TRUE(CheckAndHandOver()) << FLastError.toStdString();
    RunStatusWindow();
    ASSERT_TRUE(WaitFor([&] { return FShutdown; }, 30000))
        << FWindow->lblStatusMsg()->text().toStdString();
    EXPECT_EQ(FWindow->lblStatusMsg()->text(), QStringLiteral("Update complete!"));
    ASSERT_TRUE(WaitFor([&] { return !Ran().isEmpty(); }));
    EXPECT_EQ(Ran(), QStringLiteral("2|-user|front desk\n")) << "the new version runs";
    EXPECT_EQ(ReadFile(Program(QStringLiteral("Kelva"))),
              ReadFile(QStringLiteral(KV_TEST_CLIENT_2)));
    EXPECT_TRUE(ReadFile(Program(QStringLiteral("manifest.xml"))).contains("5.1.0.0"));
    EXPECT_FALSE(QFileInfo::exists(Program(QStringLiteral("obsolete.txt"))));
    EXPECT_FALSE(QFileInfo::exists(Program(QStringLiteral("$APPUPDATE$"))));
    EXPECT_TRUE(QDir(WorkParent()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(ReadFile(Program(QStringLiteral("AUTOUPDATE.LOG")))
                    .contains("Source dir successfully removed"));
}

TEST_F(KelvaUpdateChain, APackageWithABadSignatureNeverReachesTheClientService) {
    const QString otherKey = FRoot.filePath(QStringLiteral("keys/other.key"));
    ZOLTAppUpdateSignature::GenerateKeyPair(otherKey,
                                            FRoot.filePath(QStringLiteral("keys/other.pem")));
    Offer({}, otherKey);
    EXPECT_FALSE(CheckAndHandOver());
    EXPECT_TRUE(FLastError.contains(QStringLiteral("signature"))) << FLastError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Program(QStringLiteral("$APPUPDATE$"))));
    EXPECT_FALSE(QFileInfo::exists(FFolders.SocketPath(QStringLiteral("KelvaroUpdateService"))));
    EXPECT_EQ(ReadFile(Program(QStringLiteral("Kelva"))),
              ReadFile(QStringLiteral(KV_TEST_CLIENT_1)));
}

// The client file is replaced first; the next one cannot be (a folder is in its place): the
// update fails, version 1 is back and runs, and the window says what happened.
TEST_F(KelvaUpdateChain, ACopyFailingHalfWayLeavesTheOldVersionWorking) {
    WriteFile(Program(QStringLiteral("zdata.bin/keep.txt")),
              "a folder where the update has a file");
    Offer({{QStringLiteral("zdata.bin"), "new data"}}, FPrivateKey);
    ASSERT_TRUE(CheckAndHandOver()) << FLastError.toStdString();
    RunStatusWindow();
    ASSERT_TRUE(WaitFor([&] { return !Ran().isEmpty(); }, 30000))
        << FWindow->lblStatusMsg()->text().toStdString();
    EXPECT_EQ(Ran(), QStringLiteral("1|-user|front desk\n")) << "the old version runs";
    EXPECT_TRUE(FWindow->lblStatusMsg()->text().startsWith(
        QStringLiteral("The update failed and the installed version was kept: File could not be "
                       "updated: ")))
        << FWindow->lblStatusMsg()->text().toStdString();
    EXPECT_FALSE(FShutdown);
    EXPECT_EQ(ReadFile(Program(QStringLiteral("Kelva"))),
              ReadFile(QStringLiteral(KV_TEST_CLIENT_1)));
    EXPECT_TRUE(ReadFile(Program(QStringLiteral("manifest.xml"))).contains("5.0.0.0"));
    EXPECT_EQ(ReadFile(Program(QStringLiteral("obsolete.txt"))), "from version 1");
    // The updater ends after a failure instead of idling.
    EXPECT_TRUE(WaitFor([&] {
        return !QFileInfo::exists(FFolders.SocketPath(QStringLiteral("KelvaroUpdateService")));
    }));
}

} // namespace
