#include "OS/Registry.h"

#include "../../Support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFolder(FDir.filePath(QStringLiteral("Registry"))); }
    void TearDown() override { SetRegistryFolder(QString()); }

    QString HiveFile() const {
        return FDir.filePath(QStringLiteral("Registry/HKEY_LOCAL_MACHINE.reg"));
    }
    void WriteHive(const QByteArray &text) {
        QDir().mkpath(FDir.filePath(QStringLiteral("Registry")));
        QFile f(HiveFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir FDir;
};

TEST_F(RegistryTest, ValuesKeepTheirTypesAcrossRegistryObjects) {
    {
        TRegistry reg(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(
            reg.OpenKey(QStringLiteral("\\SOFTWARE\\Quorlan\\Kelvaro\\5.0\\Client\\"), true));
        reg.WriteString(QStringLiteral("Server"), QStringLiteral("C:\\path \"quoted\""));
        reg.WriteInteger(QStringLiteral("Port"), -8090);
        reg.WriteBool(QStringLiteral("AutoDiscovery"), true);
        reg.WriteDateTime(QStringLiteral("When"), TDateTime(45000.25));
        reg.WriteBinaryData(QStringLiteral("Blob"), QByteArray("\x00\x01\xff", 3));
    }
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // Names are found without regard to case; the path may be relative to the open key.
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\software\\quorlan\\KELVARO")));
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("5.0\\client")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("server")), QStringLiteral("C:\\path \"quoted\""));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Port")), -8090);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("AutoDiscovery")));
    EXPECT_EQ(reg.ReadDateTime(QStringLiteral("When")).Value(), 45000.25);
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Blob")), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Port")), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetValueNames(),
              (QStringList{"Server", "Port", "AutoDiscovery", "When", "Blob"}));
    EXPECT_EQ(ModeOf(HiveFile()), 0600);
    EXPECT_EQ(ModeOf(FDir.filePath(QStringLiteral("Registry"))), 0700);
}

TEST_F(RegistryTest, MissingAndMistypedValuesRaiseTheRegistrysErrors) {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Key"), true));
    reg.WriteString(QStringLiteral("Text"), QStringLiteral("1"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString());
    try {
        reg.ReadInteger(QStringLiteral("Missing"));
        FAIL();
    } catch (const ERegistryException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Failed to get data for 'Missing'"));
    }
    try {
        reg.ReadInteger(QStringLiteral("Text"));
        FAIL();
    } catch (const ERegistryException &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid data type for 'Text'"));
    }
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Key")));
    EXPECT_THROW(reg.WriteString(QStringLiteral("Text"), QStringLiteral("2")), ERegistryException);
    reg.CloseKey();
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("X"), 1), ERegistryException);
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("\\Nowhere"), false));
}

TEST_F(RegistryTest, KeysAreListedInOrderAndDeletedWithEverythingBelow) {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    // A bracket in a name is kept: a key's line runs to its last bracket.
    for (const char *key : {"\\Base\\Zeta\\Deep", "\\Base\\Alpha", "\\Base\\[Mid] x]"})
        ASSERT_TRUE(reg.CreateKey(QLatin1String(key)));
    EXPECT_FALSE(reg.CreateKey(QStringLiteral("\\Base\\Two\nLines")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Base"), false));
    EXPECT_TRUE(reg.HasSubKeys());
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{"Zeta", "Alpha", "[Mid] x]"}));
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("zeta")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Base\\Zeta\\Deep")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Zeta")));
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{"Alpha", "[Mid] x]"}));
}

// A key exported on an old workstation is read as it is, UTF-16 with its byte-order mark.
TEST_F(RegistryTest, ReadsAWindowsExportFile) {
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorlan\\Kelvaro\\5.0\\Client]\r\n"
                       "\"ConfigVersion\"=dword:00000002\r\n"
                       "\"Name\"=\"a \\\\ b\"\r\n"
                       "\"Wide\"=hex:01,02,\\\r\n  03\r\n"
                       "@=\"default\"\r\n\r\n"
                       "[HKEY_CURRENT_USER\\Other]\r\n\"Skipped\"=\"x\"\r\n");
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    WriteHive(bytes);
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\SOFTWARE\\Quorlan\\Kelvaro\\5.0\\Client")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ConfigVersion")), 2);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Name")), QStringLiteral("a \\ b"));
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Wide")), QByteArray("\x01\x02\x03"));
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default"));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Other")));
}

TEST_F(RegistryTest, ADamagedFileIsReportedAndLeftAsItWas) {
    const QByteArray damaged("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n"
                             "\"Port\"=dword:xyz\n");
    WriteHive(damaged);
    TRegistry reg(HKEY_LOCAL_MACHINE);
    try {
        reg.KeyExists(QStringLiteral("\\A"));
        FAIL();
    } catch (const ERegistryException &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("is damaged (line 4")));
    }
    EXPECT_THROW(reg.CreateKey(QStringLiteral("\\B")), ERegistryException);
    EXPECT_EQ(ReadFile(HiveFile()), damaged);
}

// Every change is read, changed and written under the lock: parallel writers lose nothing.
TEST_F(RegistryTest, ProcessesWritingAtOnceLoseNoValue) {
    constexpr int Children = 4;
    constexpr int Values = 15;
    std::vector<pid_t> pids;
    for (int c = 0; c < Children; ++c) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                TRegistry reg(HKEY_LOCAL_MACHINE);
                if (!reg.OpenKey(QStringLiteral("\\Shared"), true))
                    status = 2;
                for (int v = 0; v < Values; ++v)
                    reg.WriteInteger(QStringLiteral("C%1V%2").arg(c).arg(v), v);
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        pids.push_back(pid);
    }
    for (const pid_t pid : pids) {
        int status = -1;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TRegistry reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\Shared")));
    EXPECT_EQ(reg.GetValueNames().size(), Children * Values);
}

} // namespace
