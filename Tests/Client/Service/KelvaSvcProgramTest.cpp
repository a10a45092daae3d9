/*
 * Checks the parts the service program is made of without running it: how it reads its switches,
 * how names follow from the instance ID, and what installing writes and uninstalling removes. The
 * fixture points the configuration and runtime folders at a temporary one, so the install
 * functions leave the user's own files alone. An identity made from the ID runs through all of it,
 * since unit, autostart entry, registration and socket are named after it.
 */
#include "uKelvaSvcInstall.h"
#include "uKelvaSvcProgram.h"

#include "OS/Services.h"
#include "RTL/SysUtils.h"

#include "TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(KelvaSvcSwitches, AreReadWithAnyPrefixInAnyCase) {
    // Two switches take the word after them, whatever it looks like: "/opt/kelva" becomes the
    // program folder although it starts with a switch prefix, and "KelvaSvc_X" is used up by the
    // service name. A lone "/" is a prefix without a name and ends among the unknown words, which
    // keep their order.
    const TKelvaSvcSwitches s = KelvaSvcParseSwitches(
        {QStringLiteral("/INSTALL"), QStringLiteral("-Silent"), QStringLiteral("\\standalone"),
         QStringLiteral("/SERVICENAME"), QStringLiteral("KelvaSvc_X"), QStringLiteral("-service"),
         QStringLiteral("-ProgramFolder"), QStringLiteral("/opt/kelva"), QStringLiteral("install"),
         QStringLiteral("/"), QStringLiteral("-bogus")});
    EXPECT_TRUE(s.Install);
    EXPECT_TRUE(s.Silent);
    EXPECT_TRUE(s.Standalone);
    EXPECT_TRUE(s.Service);
    EXPECT_FALSE(s.Uninstall);
    EXPECT_EQ(s.ProgramFolder, QStringLiteral("/opt/kelva"));
    // The service name is taken and dropped; words without a prefix are no switches.
    EXPECT_EQ(s.Unknown, (QStringList{QStringLiteral("install"), QStringLiteral("/"),
                                      QStringLiteral("-bogus")}));
    EXPECT_TRUE(KelvaSvcParseSwitches({QStringLiteral("-UNINSTALL")}).Uninstall);
}

TEST(KelvaSvcIdentity, TheInstanceIDSuffixesEveryName) {
    const TKelvaSvcIdentity plain = KelvaSvcIdentity(QString());
    EXPECT_EQ(plain.ServiceName, QStringLiteral("KelvaSvc"));
    EXPECT_EQ(plain.DisplayName, QStringLiteral("Kelvaro Client Service"));
    EXPECT_EQ(plain.PipeName, QStringLiteral("KelvaroService"));
    const TKelvaSvcIdentity b = KelvaSvcIdentity(QStringLiteral("B"));
    EXPECT_EQ(b.ServiceName, QStringLiteral("KelvaSvc_B"));
    EXPECT_EQ(b.DisplayName, QStringLiteral("Kelvaro Client Service_B"));
    EXPECT_EQ(b.PipeName, QStringLiteral("KelvaroService_B"));
    // A space in the ID becomes an underscore, so "Front Desk" gives a service name of one word.
    EXPECT_EQ(KelvaSvcIdentity(QStringLiteral("Front Desk")).ServiceName,
              QStringLiteral("KelvaSvc_Front_Desk"));
}

// Installing into a configuration home of the test's own.
class KelvaSvcInstallTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QTemporaryDir FDir;
    // Declared after FDir, whose path both variables take.
    ScopedEnv FConfigHome{"XDG_CONFIG_HOME", FDir.path().toLocal8Bit()};
    ScopedEnv FRuntime{"XDG_RUNTIME_DIR", FDir.path().toLocal8Bit()};
    const TKelvaSvcIdentity FIdentity = KelvaSvcIdentity(QStringLiteral("B"));
    const QString FProgram = QStringLiteral("/opt/Kelva 5/KelvaSvc");
    // The last argument gathers what needs escaping in a starter file: a space, a percent sign,
    // double quotes, a dollar sign and a backslash right before the closing quote.
    const QStringList FArguments{QStringLiteral("/SERVICE"), QStringLiteral("/PROGRAMFOLDER"),
                                 QStringLiteral("/opt/Kelva 5/100% \"x\" $HOME\\")};
};

TEST_F(KelvaSvcInstallTest, ASystemdUnitIsWrittenAndEnabledThenRemoved) {
    TKelvaSvcInstallOptions options;
    // Chosen explicitly, so the result does not depend on whether the machine runs systemd.
    options.Starter = TKelvaSvcStarter::ksSystemd;
    KelvaSvcInstall(FIdentity, FProgram, FArguments, options);

    EXPECT_TRUE(KelvaSvcInstalled(FIdentity));
    TOSService service;
    // Reads the registration back by name; the program is recorded without its arguments.
    ASSERT_TRUE(FindService(QStringLiteral("KelvaSvc_B"), service));
    EXPECT_EQ(service.Program, FProgram);
    EXPECT_TRUE(service.SocketName.endsWith(QStringLiteral("/KelvaroService_B")));

    const QString unit = KelvaSvcSystemdUnitFileName(FIdentity);
    EXPECT_EQ(unit, FDir.path() + QStringLiteral("/systemd/user/KelvaSvc_B.service"));
    const QString text = QString::fromUtf8(ReadFile(unit));
    EXPECT_TRUE(text.contains(QStringLiteral("Description=Kelvaro Client Service_B\n")));
    // In a unit file % and $ are doubled, while quotes and backslashes get a backslash in front,
    // so 100% "x" $HOME turns into 100%% \"x\" $$HOME and the backslash at the end into two.
    EXPECT_TRUE(text.contains(
        QStringLiteral("ExecStart=\"/opt/Kelva 5/KelvaSvc\" \"/SERVICE\" \"/PROGRAMFOLDER\" "
                       "\"/opt/Kelva 5/100%% \\\"x\\\" $$HOME\\\\\"\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("WantedBy=default.target")));
    // This link is what enables a unit for the target; the unit file alone would not be started at
    // login.
    const QFileInfo wants(FDir.path() +
                          QStringLiteral("/systemd/user/default.target.wants/KelvaSvc_B.service"));
    EXPECT_TRUE(wants.isSymLink());
    EXPECT_EQ(wants.symLinkTarget(), unit);

    EXPECT_TRUE(KelvaSvcUninstall(FIdentity, options));
    EXPECT_FALSE(KelvaSvcInstalled(FIdentity));
    EXPECT_FALSE(QFileInfo::exists(unit));
    // Built anew, as a QFileInfo may keep earlier answers. exists() follows links and is false for
    // one whose target is gone, so isSymLink() is needed to notice a link left behind.
    const QFileInfo gone(wants.filePath());
    EXPECT_FALSE(gone.exists() || gone.isSymLink());
    EXPECT_FALSE(KelvaSvcUninstall(FIdentity, options)) << "nothing left to remove";
}

TEST_F(KelvaSvcInstallTest, WithoutSystemdAnAutostartEntryStartsIt) {
    // Default options lead to the autostart entry and write no unit.
    KelvaSvcInstall(FIdentity, FProgram, FArguments, TKelvaSvcInstallOptions{});
    const QString entry = KelvaSvcAutostartFileName(FIdentity);
    // Traced for the backslash at the end of the argument: the first escaping makes it two, the
    // second four. A quote gets one backslash and then a second, and % is doubled once as %%.
    const QString text = QString::fromUtf8(ReadFile(entry));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    // Quoted as the Exec key wants: reserved characters escaped, then the string escaped again.
    EXPECT_TRUE(text.contains(
        QStringLiteral("Exec=\"/opt/Kelva 5/KelvaSvc\" \"/SERVICE\" \"/PROGRAMFOLDER\" "
                       "\"/opt/Kelva 5/100%% \\\\\"x\\\\\" \\\\$HOME\\\\\\\\\"\n")))
        << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(KelvaSvcSystemdUnitFileName(FIdentity)));
    EXPECT_TRUE(KelvaSvcUninstall(FIdentity, TKelvaSvcInstallOptions{}));
    EXPECT_FALSE(QFileInfo::exists(entry));
}

TEST_F(KelvaSvcInstallTest, ANameTheServiceManagerCannotTakeInstallsNothing) {
    // The slash would act as a path separator in the file names made from the identity. Building
    // the identity succeeds; the install refuses it before even the autostart folder is created.
    const TKelvaSvcIdentity bad = KelvaSvcIdentity(QStringLiteral("a/b"));
    EXPECT_THROW(KelvaSvcInstall(bad, FProgram, FArguments, TKelvaSvcInstallOptions{}),
                 EArgumentException);
    EXPECT_FALSE(QFileInfo::exists(FDir.path() + QStringLiteral("/autostart")));
}

} // namespace
