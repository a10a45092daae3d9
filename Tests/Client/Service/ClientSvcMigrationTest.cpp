/*
 * Builds old settings in a registry kept under a temporary folder, runs the migration functions on
 * them and checks both ends: what the config objects and the settings file hold afterwards, and
 * which registry keys are left. The tests write keys through Open, close the registry and then
 * take from Config an object that has loaded nothing yet. Where a second object is made, it proves
 * that the values come from the file and not from the first object's memory. One registry object
 * serves the whole fixture, so reads and writes go to the key opened last.
 */
#include "uClientSvcPersistedConfig.h"
#include "uClientSvcSettingsFile.h"

#include "uClientConsts.h"
#include "uKelvaEncryption.h"

#include "OS/Registry.h"

#include "ExceptionText.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An older version's registry copy of the lists, in a registry store of the test's own.
class ClientSvcMigrationTest : public ::testing::Test {
protected:
    // Settings file and registry store both lie below FDir, so they vanish with it and no test
    // sees another's keys.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        SetClientProgramFolder(FDir.filePath(QStringLiteral("prog")));
        QDir().mkpath(FDir.filePath(QStringLiteral("prog")));
        SetRegistryFolder(FDir.filePath(QStringLiteral("registry")));
        FEncryption = TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>());
    }
    void TearDown() override {
        SetRegistryFolder(QString());
        SetClientProgramFolder(QString());
    }

    // Creates the key if it is absent. The result is the shared FRegistry itself, so a reference
    // kept from an earlier call follows to the new key.
    TRegistry &Open(const QString &Key) {
        FRegistry.CloseKey();
        EXPECT_TRUE(FRegistry.OpenKey(Key, true)) << Key.toStdString();
        return FRegistry;
    }
    bool KeyExists(const QString &Key) { return FRegistry.KeyExists(Key); }
    std::unique_ptr<TClientSvcPersistedConfig> Config() {
        return CreatePersistedConfig<TClientSvcPersistedConfig>(false, FEncryption);
    }
    // A data list as a request names it: its items with their defaults.
    TZOLTDataList *Requested(TClientSvcPersistedConfig &Config, const QString &Name) {
        // Emptying the config first leaves the new list as its sole one; do not use a list from an
        // earlier call on the same config afterwards.
        Config.ConfigList().Clear();
        TZOLTDataList *list = Config.NewConfigDataList(Name);
        list->AddConfigItem(QStringLiteral("ConfigVersion"), std::int32_t(2));
        // The default differs from the colours the tests store, so a value that was not moved
        // shows up as "none".
        list->AddConfigItem(QStringLiteral("Color"), "none");
        list->AddConfigItem(QStringLiteral("Secret"), "")->Encrypted = true;
        return list;
    }

    QTemporaryDir FDir;
    TInterfacePtr<IZOLTEncryption> FEncryption;
    TRegistry FRegistry{HKEY_LOCAL_MACHINE};
    const QString FClient = ClientSvcLegacyClientKey();
};

TEST_F(ClientSvcMigrationTest, MainMovesFirstAndTheClientKeyGoesWithTheLastList) {
    Open(FClient).WriteInteger(QStringLiteral("ConfigVersion"), 1);
    FRegistry.WriteString(QStringLiteral("Color"), QStringLiteral("blue"));
    // Encrypted with the same FEncryption that Config hands to the config object, so the migration
    // can turn it back into "hidden".
    FRegistry.WriteString(
        QStringLiteral("Secret"),
        FEncryption->EncryptString(QStringLiteral("hidden"), QStringLiteral("Secret")));
    // The values of Main sit in the client key itself. This subkey of the same name is a decoy:
    // its "x" must lose to "blue", yet the subkey must go too.
    Open(FClient + QStringLiteral("Main"))
        .WriteString(QStringLiteral("Color"), QStringLiteral("x"));
    Open(FClient + QStringLiteral("Other"))
        .WriteString(QStringLiteral("Color"), QStringLiteral("red"));
    FRegistry.CloseKey();

    auto config = Config();
    TZOLTDataList *main = Requested(*config, QStringLiteral("Main"));
    ASSERT_TRUE(ClientSvcMigrateDataList(*config, *main));
    EXPECT_EQ(main->LookUp(QStringLiteral("Color"))->Value(), QStringLiteral("blue"));
    EXPECT_EQ(main->LookUp(QStringLiteral("Secret"))->Value(), QStringLiteral("hidden"));
    // The registry held 1, but the migrated list reports the current version, 2.
    EXPECT_EQ(main->LookUp(QStringLiteral("ConfigVersion"))->AsInteger(), 2);
    EXPECT_FALSE(KeyExists(FClient + QStringLiteral("Main")));
    ASSERT_TRUE(FRegistry.OpenKeyReadOnly(FClient));
    EXPECT_TRUE(FRegistry.GetValueNames().isEmpty()) << "the values of Main are gone";
    FRegistry.CloseKey();
    EXPECT_TRUE(KeyExists(FClient + QStringLiteral("Other"))) << "other lists wait their turn";

    // What moved is in the file, and a second read finds nothing more to move.
    auto reread = Config();
    TZOLTDataList *stored = Requested(*reread, QStringLiteral("Main"));
    EXPECT_FALSE(ClientSvcMigrateDataList(*reread, *stored));
    stored->ReadConfigFromStorage();
    EXPECT_EQ(stored->LookUp(QStringLiteral("Color"))->Value(), QStringLiteral("blue"));
    EXPECT_EQ(stored->LookUp(QStringLiteral("Secret"))->Value(), QStringLiteral("hidden"));
    EXPECT_FALSE(ReadFile(ClientSvcSettingsFileName()).contains("hidden"));

    // Other is the last list left, so moving it also removes the client key and the legacy base
    // key.
    TZOLTDataList *other = Requested(*config, QStringLiteral("Other"));
    ASSERT_TRUE(ClientSvcMigrateDataList(*config, *other));
    EXPECT_EQ(other->LookUp(QStringLiteral("Color"))->Value(), QStringLiteral("red"));
    EXPECT_FALSE(KeyExists(FClient));
    EXPECT_FALSE(KeyExists(ClientSvcLegacyBaseKey()));
    EXPECT_TRUE(KeyExists(QStringLiteral("\\SOFTWARE\\Quorlan"))) << "keys above are left";
}

// Other exists here merely as the parent of Deeper, and the client key has no values either. Both
// calls must return false, delete nothing and create no settings file.
TEST_F(ClientSvcMigrationTest, ADataListKeyWithoutValuesIsNotMigrated) {
    Open(FClient + QStringLiteral("Other\\Deeper")).WriteInteger(QStringLiteral("A"), 1);
    FRegistry.CloseKey();
    auto config = Config();
    EXPECT_FALSE(ClientSvcMigrateDataList(*config, *Requested(*config, QStringLiteral("Other"))));
    EXPECT_FALSE(ClientSvcMigrateDataList(*config, *Requested(*config, QStringLiteral("Main"))));
    EXPECT_TRUE(KeyExists(FClient + QStringLiteral("Other\\Deeper")));
    EXPECT_FALSE(QFile::exists(ClientSvcSettingsFileName()));
}

TEST_F(ClientSvcMigrationTest, ConnectionsAndModulesMoveIntoTheFileAndLeaveTheRegistry) {
    TRegistry &c = Open(FClient + QStringLiteral("Connections\\Office"));
    c.WriteString(QStringLiteral("Server"), QStringLiteral("10.1.1.1"));
    c.WriteInteger(QStringLiteral("Port"), 8095);
    c.WriteInteger(QStringLiteral("ConnectionType"), 1);
    c.WriteInteger(QStringLiteral("BandwidthType"), 0);
    c.WriteString(QStringLiteral("EncryptionPassphrase"), QStringLiteral("legacy phrase"));
    // From here on FRegistry, and with it c, stands on the Modules key. Module names are stored as
    // value names with empty data.
    Open(FClient + QStringLiteral("Modules"))
        .WriteString(QStringLiteral("KVCharts.kvp"), QString());
    FRegistry.WriteString(QStringLiteral("KVSched.kvp"), QString());
    FRegistry.CloseKey();

    auto config = Config();
    ASSERT_TRUE(ClientSvcMigrateConnections(*config));
    ASSERT_EQ(config->Connections()->Count(), 1);
    const TZOLTConnection &office = *config->Connections()->Items(0);
    // The name comes from the registry key, not from a value.
    EXPECT_EQ(office.ConnectionName, QStringLiteral("Office"));
    EXPECT_EQ(office.ConnectionType, TZOLTConnectionConnectionType::sctTCP);
    // No DiscoveryPort was stored, so the migration supplies 8090; the stored Port of 8095 plays
    // no part in it.
    EXPECT_EQ(office.DiscoveryPort, 8090);
    EXPECT_EQ(office.EncryptionPassphrase, QStringLiteral("legacy phrase"));
    EXPECT_FALSE(KeyExists(FClient + QStringLiteral("Connections")));
    EXPECT_TRUE(KeyExists(FClient)) << "the modules are still there";

    ASSERT_TRUE(ClientSvcMigrateModuleList(*config));
    ASSERT_EQ(config->ModuleList()->Count(), 2);
    EXPECT_EQ(config->ModuleList()->Strings(0), QStringLiteral("KVCharts.kvp"));
    // The modules were the last content, so their move takes the base key along.
    EXPECT_FALSE(KeyExists(ClientSvcLegacyBaseKey()));
    EXPECT_FALSE(ClientSvcMigrateScannerSettings(*config)) << "nothing left to move";

    auto reread = Config();
    reread->ReadAll();
    EXPECT_EQ(reread->Connections()->Count(), 1);
    EXPECT_EQ(reread->ModuleList()->Count(), 2);
    EXPECT_FALSE(ReadFile(ClientSvcSettingsFileName()).contains("legacy phrase"))
        << "the pass phrase is protected once it is in the file";
}

TEST_F(ClientSvcMigrationTest, AFailedMigrationLeavesTheRegistryAndTheFileAsTheyWere) {
    // A connection without its server cannot be read.
    Open(FClient + QStringLiteral("Connections\\Broken")).WriteInteger(QStringLiteral("Port"), 1);
    FRegistry.CloseKey();
    auto config = Config();
    // The wording of the error is left open; the test asks just that the call throws. Registry
    // keys may therefore be deleted only after the new data has been read and written.
    EXPECT_NE(MessageOf([&] { ClientSvcMigrateConnections(*config); }),
              QStringLiteral("no exception"));
    EXPECT_TRUE(KeyExists(FClient + QStringLiteral("Connections\\Broken")));
    EXPECT_FALSE(QFile::exists(ClientSvcSettingsFileName()));
}

} // namespace
