// The registry storages of the workstation settings (connections, modules, setting lists and
// scanner settings) on the OS layer's registry-shaped store, and the scanner-setting model.

#include "uKelvaEncryption.h"
#include "uZOLTRegistry.h"
#include "uZOLTScannerSettings.h"

#include "RTL/FormatUtils.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the registry-backed lists of scanner settings, connections, modules and data items on a
// registry-shaped store in a temporary folder, along with the scanner model and the key helper.
// The storage tests either write through a list and inspect the raw values with a plain TRegistry,
// or seed raw values and read them through a list. Round trips read into a second object, so
// nothing can come from the writer's memory. This root key ends in a backslash, so sub-key names
// are appended directly. The store's folder and the format settings are process-wide, and the
// fixture resets both after each test.
const QString LegacyKey = QStringLiteral("\\SOFTWARE\\Quorlan\\Kelvaro\\5.0\\Client\\");

class RegistryStorages : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFolder(FDir.path()); }
    // A decimal comma left behind by one test would change how the next one writes and parses its
    // numbers.
    void TearDown() override {
        SetRegistryFolder(QString());
        FormatSettings() = TFormatSettings();
    }

    // Creates the key if it is missing and hands the open key to the caller, who closes it by
    // letting the pointer go. A failure is recorded with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    static std::unique_ptr<TRegistry> Open(const QString &Key) {
        auto Reg = std::make_unique<TRegistry>(HKEY_LOCAL_MACHINE);
        EXPECT_TRUE(Reg->OpenKey(Key, true));
        return Reg;
    }

    // Every test gets its own fixture object and so starts with an empty store; the folder is
    // deleted after TearDown has let go of it.
    QTemporaryDir FDir;
};

// ---- scanner settings ------------------------------------------------------------------------

TEST(ScannerSettingConsts, CodesNamesAndStrongTypesFollowTheTable) {
    const TZOLTScannerSettingConsts &C = ZOLTScannerSettingConsts();
    struct Row {
        const char *ID;
        const char *Name;
        TZOLTScanColorResolution Type;
    };
    // The last two codes are not the enumeration's ordinals.
    for (const Row &R : {Row{"0", "Any Resolution", TZOLTScanColorResolution::scrAnyResolution},
                         Row{"1", "Black and White", TZOLTScanColorResolution::scrBlackAndWhite},
                         Row{"2", "8-bit Gray", TZOLTScanColorResolution::scrGray8Bit},
                         Row{"3", "4-bit Gray", TZOLTScanColorResolution::scrGray4Bit},
                         Row{"4", "24-bit Color", TZOLTScanColorResolution::scrColor24Bit},
                         Row{"5", "8-bit Paletted", TZOLTScanColorResolution::scrPaletted8Bit}}) {
        SCOPED_TRACE(R.ID);
        const auto *ByID = C.ColorResolutions->GetItemByID(QLatin1String(R.ID));
        ASSERT_NE(ByID, nullptr);
        EXPECT_EQ(ByID->Name, QLatin1String(R.Name));
        EXPECT_EQ(ByID->StrongType, R.Type);
        // Compares pointers: the lookups by ID, name and type must all lead to the same table
        // entry, not to equal copies.
        EXPECT_EQ(C.ColorResolutions->GetItemByName(QLatin1String(R.Name)), ByID);
        EXPECT_EQ(C.ColorResolutions->GetItemByStrongType(R.Type), ByID);
    }
    EXPECT_EQ(C.ScanTypes->GetItemByID(QStringLiteral("C"))->StrongType, TZOLTScanType::stIDCard);
    EXPECT_EQ(C.ScanTypes->GetItemByStrongType(TZOLTScanType::stFullPage)->Name,
              QStringLiteral("Full Page"));
    // IDs are case-sensitive, and an unknown one gives null instead of a fallback entry.
    EXPECT_EQ(C.ScanTypes->GetItemByID(QStringLiteral("c")), nullptr);
    EXPECT_EQ(C.ColorResolutions->GetItemByID(QStringLiteral("6")), nullptr);
    EXPECT_EQ(C.Config().UseSaveAhead, QLatin1String("UseSaveAhead"));
}

TEST(ScannerSettingList, QueriesKeepListOrderAndRefuseANilResultList) {
    TZOLTScannerSettingListMemory List;
    for (const auto &[ID, Type] :
         {std::pair{"A", TZOLTScanType::stFullPage}, std::pair{"B", TZOLTScanType::stIDCard},
          std::pair{"C", TZOLTScanType::stFullPage}}) {
        TZOLTScannerSetting *S = List.AddNew();
        S->ScanSettingID = QLatin1String(ID);
        S->ScanType = Type;
    }
    TZOLTScannerSettingMatches Matches;
    // An entry that does not fit the query. The count of 2 below, not 3, proves that a search
    // empties the result list first.
    Matches.Add(List.Items(1));
    List.FindByScanType(TZOLTScanType::stFullPage, &Matches);
    ASSERT_EQ(Matches.Count(), 2);
    EXPECT_EQ(Matches.Items(0)->ScanSettingID, QStringLiteral("A"));
    EXPECT_EQ(Matches.Items(1)->ScanSettingID, QStringLiteral("C"));
    List.SelectAll(&Matches);
    // 3 and not 5, since SelectAll also starts from an empty result list.
    EXPECT_EQ(Matches.Count(), 3);
    EXPECT_EQ(RaisedMessage([&] { List.SelectAll(nullptr); }), QStringLiteral("MatchList is nil!"));
    EXPECT_EQ(List.FindByID(QStringLiteral("B")), List.Items(1));
    EXPECT_EQ(List.FindByID(QStringLiteral("Z")), nullptr);

    TZOLTScannerSettingListMemory Copy;
    // A blank item that CopyItemsFrom must replace: the count afterwards is 3, not 4.
    Copy.AddNew();
    Copy.CopyItemsFrom(List);
    ASSERT_EQ(Copy.Count(), 3);
    // The copy holds objects of its own, so editing one list leaves the other alone.
    EXPECT_NE(Copy.Items(0), List.Items(0));
    EXPECT_EQ(Copy.Items(2)->ScanSettingID, QStringLiteral("C"));
}

// The frame values are text in the process's format settings, here with a decimal comma.
TEST_F(RegistryStorages, ScannerSettingsRoundTripAndAWriteReplacesTheKey) {
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    TZOLTScannerSettingListRegistry Store(HKEY_LOCAL_MACHINE, LegacyKey + "ScannerSettings");
    // The missing trailing backslash is added. The second list below passes the key with one and
    // must reach the same place.
    EXPECT_EQ(Store.Key(), LegacyKey + "ScannerSettings\\");
    for (const char *Name : {"Front desk", "Old"}) {
        TZOLTScannerSetting *S = Store.AddNew();
        S->ScanSettingName = QLatin1String(Name);
        S->ScanSettingID = QStringLiteral("ID-") + QLatin1String(Name);
        S->ScanType = TZOLTScanType::stFullPage;
        S->ScanColorRes = TZOLTScanColorResolution::scrPaletted8Bit;
        S->ScanTop = 0.25;
        S->ScanWidth = 8.5;
        S->DPI = 300;
        S->Duplex = true;
    }
    Store.WriteToStorage();
    // Removes "Old" from memory only. It is the second write that has to clear its sub-key from
    // the store.
    Store.Delete(1);
    Store.WriteToStorage();

    TRegistry Raw(HKEY_LOCAL_MACHINE);
    // Each setting is a sub-key named after the setting, with its fields as values.
    ASSERT_TRUE(Raw.OpenKeyReadOnly(LegacyKey + "ScannerSettings\\Front desk"));
    // The code from the table is stored, not the enumeration's ordinal.
    EXPECT_EQ(Raw.ReadString(QStringLiteral("ScanColorRes")), QStringLiteral("5"));
    // 8.5 is written with the comma set above, so reading it back depends on the same format
    // settings.
    EXPECT_EQ(Raw.ReadString(QStringLiteral("ScanWidth")), QStringLiteral("8,5"));
    EXPECT_FALSE(Raw.KeyExists(LegacyKey + "ScannerSettings\\Old"));

    TZOLTScannerSettingListRegistry Read(HKEY_LOCAL_MACHINE, LegacyKey + "ScannerSettings\\");
    Read.ReadFromStorage();
    ASSERT_EQ(Read.Count(), 1);
    const TZOLTScannerSetting &S = *Read.Items(0);
    EXPECT_EQ(S.ScanSettingName, QStringLiteral("Front desk"));
    EXPECT_EQ(S.ScanSettingID, QStringLiteral("ID-Front desk"));
    EXPECT_EQ(S.ScanType, TZOLTScanType::stFullPage);
    EXPECT_EQ(S.ScanColorRes, TZOLTScanColorResolution::scrPaletted8Bit);
    EXPECT_EQ(S.ScanTop, 0.25);
    EXPECT_EQ(S.ScanWidth, 8.5);
    EXPECT_EQ(S.DPI, 300);
    EXPECT_TRUE(S.Duplex);
    EXPECT_FALSE(S.ShowUI);
    // Reading appends.
    Read.ReadFromStorage();
    // The one stored setting was added a second time. A caller that wants a fresh list has to
    // clear it before reading.
    EXPECT_EQ(Read.Count(), 2);
}

TEST_F(RegistryStorages, ScannerReadFailsOnAnUnknownCodeOrAMissingValue) {
    TZOLTScannerSettingListRegistry Store(HKEY_LOCAL_MACHINE, LegacyKey + "ScannerSettings");
    Store.AddNew()->ScanSettingName = QStringLiteral("S");
    Store.WriteToStorage();
    {
        // The block closes the key again before the list reads it.
        auto Reg = Open(LegacyKey + "ScannerSettings\\S");
        Reg->WriteString(QStringLiteral("ScanType"), QStringLiteral("X"));
    }
    TZOLTScannerSettingListRegistry Read(HKEY_LOCAL_MACHINE, LegacyKey + "ScannerSettings");
    EXPECT_EQ(RaisedMessage([&] { Read.ReadFromStorage(); }),
              QStringLiteral("'X' is not a valid scan type"));
    {
        auto Reg = Open(LegacyKey + "ScannerSettings\\S");
        // Puts a valid scan type back, so that the missing DPI value is the only thing left to
        // fail on.
        Reg->WriteString(QStringLiteral("ScanType"), QStringLiteral("C"));
        Reg->DeleteValue(QStringLiteral("DPI"));
    }
    EXPECT_EQ(RaisedMessage([&] { Read.ReadFromStorage(); }),
              QStringLiteral("Failed to get data for 'DPI'"));
    // Neither failed read left a half-filled item behind.
    EXPECT_EQ(Read.Count(), 0);
    TZOLTScannerSettingListRegistry NoKey(HKEY_LOCAL_MACHINE, QString());
    EXPECT_EQ(RaisedMessage([&] { NoKey.ReadFromStorage(); }), QStringLiteral("No key specified!"));
}

// ---- the registry helper ---------------------------------------------------------------------

TEST_F(RegistryStorages, ReadIfExistsAndTheTwoDeletions) {
    {
        auto Reg = Open(QStringLiteral("\\A\\WithValue"));
        Reg->WriteInteger(QStringLiteral("N"), 7);
    }
    TZOLTRegistry Reg(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Reg.CreateKey(QStringLiteral("\\A\\Empty")));
    ASSERT_TRUE(Reg.CreateKey(QStringLiteral("\\A\\Deep\\Deeper\\Deepest")));
    ASSERT_TRUE(Reg.OpenKeyReadOnly(QStringLiteral("\\A\\WithValue")));
    // An existing value wins over the default passed in, here 7 over 1. The missing "M" then
    // returns the default for each overload: integer, text and boolean.
    EXPECT_EQ(Reg.ReadIfExists(QStringLiteral("N"), qint32(1)), 7);
    EXPECT_EQ(Reg.ReadIfExists(QStringLiteral("M"), qint32(1)), 1);
    EXPECT_EQ(Reg.ReadIfExists(QStringLiteral("M"), "text"), QStringLiteral("text"));
    EXPECT_TRUE(Reg.ReadIfExists(QStringLiteral("M"), true));

    // A key with values is kept, and the call reports that by returning false without raising.
    EXPECT_FALSE(Reg.DeleteKeyIfEmpty(QStringLiteral("\\A\\WithValue")));
    EXPECT_TRUE(Reg.KeyExists(QStringLiteral("\\A\\WithValue")));
    EXPECT_TRUE(Reg.DeleteKeyIfEmpty(QStringLiteral("\\A\\Empty")));
    // Also false when the key no longer exists, so false alone does not mean that the key is still
    // there.
    EXPECT_FALSE(Reg.DeleteKeyIfEmpty(QStringLiteral("\\A\\Empty")));
    // This key has no values of its own, but its sub-keys are enough for it not to count as empty.
    EXPECT_FALSE(Reg.DeleteKeyIfEmpty(QStringLiteral("\\A")));

    // Takes all three levels at once and leaves the sibling key untouched.
    Reg.DeleteKeyRecursive(QStringLiteral("\\A\\Deep"));
    EXPECT_FALSE(Reg.KeyExists(QStringLiteral("\\A\\Deep")));
    EXPECT_TRUE(Reg.KeyExists(QStringLiteral("\\A\\WithValue")));
    // A key that does not exist is no error for the recursive deletion.
    Reg.DeleteKeyRecursive(QStringLiteral("\\Nowhere"));
    // A name of blanks alone is refused before anything is deleted.
    EXPECT_EQ(RaisedMessage([&] { Reg.DeleteKeyRecursive(QStringLiteral(" ")); }),
              QStringLiteral("Key cannot be blank"));
}

// ---- setting lists ---------------------------------------------------------------------------

class TProtectedRegistryList : public TZOLTDataListRegistry {
public:
    using TZOLTDataListRegistry::TZOLTDataListRegistry;
    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &) override {
        return QStringLiteral("enc:") + Value;
    }
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &) override {
        return Value.mid(4);
    }
};

// One item for each case: one that must exist in storage, one that may be absent while it equals
// its default, and one that is encrypted. Writer and reader both need the same items before they
// touch storage.
void AddItems(TZOLTDataList &List) {
    List.AddConfigItem(QStringLiteral("ConfigVersion"), std::int32_t(2));
    List.AddConfigItem(QStringLiteral("Optional"), std::int32_t(5))->ForceExistance = false;
    List.AddConfigItem(QStringLiteral("Secret"), QString())->Encrypted = true;
}

TEST_F(RegistryStorages, SettingListWritesOnlyWhatMustExistOrDiffersFromItsDefault) {
    TProtectedRegistryList List(HKEY_LOCAL_MACHINE, QStringLiteral("Main"), LegacyKey);
    AddItems(List);
    // A fresh read marks the items that must exist, so the first write makes them.
    List.ReadConfigFromStorage();
    EXPECT_TRUE(List.LookUp(QStringLiteral("ConfigVersion"))->Modified);
    EXPECT_FALSE(List.LookUp(QStringLiteral("Optional"))->Modified);
    List.LookUp(QStringLiteral("Secret"))->SetValue(QStringLiteral("pw"));
    List.LookUp(QStringLiteral("Optional"))->SetAsInteger(6);
    // Back to the default of 5. The item was edited but no longer differs, so it must not be
    // written.
    List.LookUp(QStringLiteral("Optional"))->SetAsInteger(5);
    List.WriteConfigToStorage();

    TRegistry Raw(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Raw.OpenKeyReadOnly(LegacyKey));
    // "Optional" is absent, which shows that the write compares with the default and does not go
    // by whether the item was touched.
    EXPECT_EQ(Raw.GetValueNames(), (QStringList{"ConfigVersion", "Secret"}));
    EXPECT_EQ(Raw.ReadInteger(QStringLiteral("ConfigVersion")), 2);
    EXPECT_EQ(Raw.ReadString(QStringLiteral("Secret")), QStringLiteral("enc:pw"));

    TProtectedRegistryList Read(HKEY_LOCAL_MACHINE, QStringLiteral("Main"), LegacyKey);
    AddItems(Read);
    Read.ReadConfigFromStorage();
    EXPECT_EQ(Read.LookUp(QStringLiteral("Secret"))->Value(), QStringLiteral("pw"));
    // Nothing was stored for this item, so the 5 is its default.
    EXPECT_EQ(Read.LookUp(QStringLiteral("Optional"))->AsInteger(), 5);
    // The value now exists in storage, so this read has no reason to mark it for writing, unlike
    // the first read above.
    EXPECT_FALSE(Read.LookUp(QStringLiteral("ConfigVersion"))->Modified);
}

TEST_F(RegistryStorages, SettingListRefusesWhatItCannotStore) {
    TZOLTDataListRegistry NoKey(HKEY_LOCAL_MACHINE, QStringLiteral("Main"), QString());
    // MessageOf gives the exception's class along with its text, so the check also pins down that
    // this is an assertion.
    EXPECT_EQ(MessageOf([&] { NoKey.ReadConfigFromStorage(); }),
              QStringLiteral("EAssertionFailed: No ConfigRootKey specified"));
    TZOLTDataListRegistry List(HKEY_LOCAL_MACHINE, QStringLiteral("Main"), LegacyKey);
    // Only string items can be encrypted. Setting the flag on an integer goes through; the list
    // refuses it when it is read.
    List.AddConfigItem(QStringLiteral("Count"), std::int32_t(1))->Encrypted = true;
    EXPECT_EQ(RaisedMessage([&] { List.ReadConfigFromStorage(); }),
              QStringLiteral("Count: item cannot be encrypted and not a string type"));
}

// ---- connections and modules -----------------------------------------------------------------

TEST_F(RegistryStorages, ConnectionsReadWithTheirDefaultsAndAWriteRemovesOldOnes) {
    {
        auto Reg = Open(LegacyKey + "Connections\\Office");
        Reg->WriteString(QStringLiteral("Server"), QStringLiteral("srv1"));
        Reg->WriteInteger(QStringLiteral("Port"), 8095);
        Reg->WriteInteger(QStringLiteral("ConnectionType"), 1);
        // Outside the range of the enumeration; the read below turns it into cbtHigh and does not
        // fail.
        Reg->WriteInteger(QStringLiteral("BandwidthType"), 7);
        Reg->WriteBool(QStringLiteral("EncryptionEnabled"), true);
    }
    TZOLTConnectionListRegistry List(HKEY_LOCAL_MACHINE, LegacyKey + "Connections");
    List.ReadFromStorage();
    ASSERT_EQ(List.Count(), 1);
    const TZOLTConnection &C = *List.Items(0);
    EXPECT_EQ(C.ConnectionName, QStringLiteral("Office"));
    EXPECT_EQ(C.ServerAddr, QStringLiteral("srv1"));
    EXPECT_EQ(C.Port, 8095);
    EXPECT_EQ(C.ConnectionType, TZOLTConnectionConnectionType::sctTCP);
    EXPECT_EQ(C.BandwidthType, TZOLTConnectionBandwidthType::cbtHigh);
    // From here to AutoDiscovery the values were not seeded: a missing discovery port reads as
    // 8090, the interval as 10, the order as -1 and discovery as off.
    EXPECT_EQ(C.DiscoveryPort, 8090);
    EXPECT_EQ(C.PollIntervalInMS, 10);
    EXPECT_EQ(C.OrderID, -1);
    EXPECT_FALSE(C.AutoDiscovery);
    EXPECT_TRUE(C.EncryptionEnabled);

    // The connection name is the name of its sub-key, so a rename means a new key, and the write
    // must remove "Office" as well.
    List.Items(0)->ConnectionName = QStringLiteral("Renamed");
    List.WriteToStorage();
    TRegistry Raw(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Raw.OpenKeyReadOnly(LegacyKey + "Connections"));
    EXPECT_EQ(Raw.GetKeyNames(), QStringList{"Renamed"});
    ASSERT_TRUE(Raw.OpenKeyReadOnly(LegacyKey + "Connections\\Renamed"));
    // Five values were seeded and ten are written: the ones filled in by default are now stored
    // too.
    EXPECT_EQ(Raw.GetValueNames().size(), 10);
}

TEST_F(RegistryStorages, AConnectionWithoutServerFailsTheReadAndAddsNothing) {
    {
        auto Reg = Open(LegacyKey + "Connections\\A");
        // "A" is complete while "B" has a port but no server. The count of 0 below shows that one
        // bad connection discards the good one as well.
        for (const char *Name : {"Port", "ConnectionType", "BandwidthType"})
            Reg->WriteInteger(QLatin1String(Name), 1);
        Reg->WriteString(QStringLiteral("Server"), QStringLiteral("a"));
        auto Other = Open(LegacyKey + "Connections\\B");
        Other->WriteInteger(QStringLiteral("Port"), 1);
    }
    TZOLTConnectionListRegistry List(HKEY_LOCAL_MACHINE, LegacyKey + "Connections\\");
    EXPECT_EQ(RaisedMessage([&] { List.ReadFromStorage(); }),
              QStringLiteral("Failed to get data for 'Server'"));
    EXPECT_EQ(List.Count(), 0);
    TZOLTConnectionListRegistry NoKey(HKEY_LOCAL_MACHINE, QString());
    EXPECT_EQ(RaisedMessage([&] { NoKey.WriteToStorage(); }), QStringLiteral("No key specified!"));
}

TEST_F(RegistryStorages, PassPhrasesAreWrittenEncryptedAndClearOnesFromOlderVersionsStillRead) {
    const TInterfacePtr<IZOLTEncryption> Encryption(NewInterfaced<TKelvaEncryption>());
    // The encryption object is passed to the list that writes and to those that read; the
    // connection tests above do without it.
    TZOLTConnectionListRegistry List(HKEY_LOCAL_MACHINE, LegacyKey + "Connections", Encryption);
    // The third is not 8-bit text; an empty one stays empty.
    const QStringList Phrases{"office phrase", "3F9A7D2E61B44C0A9E57B8D2C4F1A063",
                              QStringLiteral("h\u00e9las \u0142\u00f3d\u017a"), ""};
    for (int I = 0; I < Phrases.size(); ++I) {
        TZOLTConnection *C = List.Add();
        C->ConnectionName = QStringLiteral("C%1").arg(I);
        C->EncryptionPassphrase = Phrases[I];
    }
    List.WriteToStorage();
    TRegistry Raw(HKEY_LOCAL_MACHINE);
    for (int I = 0; I < Phrases.size(); ++I) {
        ASSERT_TRUE(Raw.OpenKeyReadOnly(LegacyKey + QStringLiteral("Connections\\C%1").arg(I)));
        const QString Stored = Raw.ReadString(QStringLiteral("EncryptionPassphrase"));
        // Handled apart because every string contains the empty string, so the check in the other
        // branch would fail for an empty phrase.
        if (Phrases[I].isEmpty())
            EXPECT_EQ(Stored, QString());
        else
            EXPECT_FALSE(Stored.contains(Phrases[I])) << Stored.toStdString();
    }

    // Written in the clear by an older version, one of them looking like Base64 of whole blocks.
    for (const char *Clear : {"legacy phrase", "3F9A7D2E61B44C0A9E57B8D2C4F1A063"}) {
        // Seeded past the list, so the phrase is stored as plain text without a marker, next to
        // the encrypted connections C0 to C3.
        auto Reg = Open(LegacyKey + "Connections\\Old " + QLatin1String(Clear));
        Reg->WriteString(QStringLiteral("Server"), QStringLiteral("srv"));
        for (const char *Name : {"Port", "ConnectionType", "BandwidthType"})
            Reg->WriteInteger(QLatin1String(Name), 1);
        Reg->WriteString(QStringLiteral("EncryptionPassphrase"), QLatin1String(Clear));
    }
    TZOLTConnectionListRegistry Read(HKEY_LOCAL_MACHINE, LegacyKey + "Connections", Encryption);
    // One read meets both kinds. The 32-character phrase uses only Base64 characters and would
    // decode to 24 bytes without padding, so appearance cannot tell the two apart; the marker in
    // front of the value has to.
    Read.ReadFromStorage();
    for (int I = 0; I < Phrases.size(); ++I)
        EXPECT_EQ(Read.FindByConnectionName(QStringLiteral("C%1").arg(I))->EncryptionPassphrase,
                  Phrases[I]);
    for (const char *Clear : {"legacy phrase", "3F9A7D2E61B44C0A9E57B8D2C4F1A063"})
        EXPECT_EQ(Read.FindByConnectionName(QStringLiteral("Old ") + QLatin1String(Clear))
                      ->EncryptionPassphrase,
                  QLatin1String(Clear));

    // A marked value that does not decrypt is not taken for a clear pass phrase.
    Open(LegacyKey + "Connections\\C1")
        ->WriteString(QStringLiteral("EncryptionPassphrase"), QStringLiteral("KVENC:damaged"));
    TZOLTConnectionListRegistry Damaged(HKEY_LOCAL_MACHINE, LegacyKey + "Connections", Encryption);
    // The message names the connection, so the user knows which phrase to enter again, and leaves
    // out the stored value.
    EXPECT_EQ(RaisedMessage([&] { Damaged.ReadFromStorage(); }),
              QStringLiteral("The pass phrase of connection 'C1' cannot be decrypted"));
    // The other connections in the key were readable, but the failed read adds none of them.
    EXPECT_EQ(Damaged.Count(), 0);
}

TEST_F(RegistryStorages, ModulesAreTheValueNamesOfTheirKey) {
    TZOLTModuleListRegistry List(HKEY_LOCAL_MACHINE, LegacyKey + "Modules");
    List.Add(QStringLiteral("KVCharts.kvp"));
    List.Add(QStringLiteral("KVSched.kvp"));
    List.WriteModuleList();
    // Empties the list in memory; the second write must then drop the two earlier names from the
    // key and not add to them.
    List.Clear();
    List.Add(QStringLiteral("KVBilling.kvp"));
    List.WriteModuleList();

    TZOLTModuleListRegistry Read(HKEY_LOCAL_MACHINE, LegacyKey + "Modules");
    // Must be gone after the read: unlike the scanner settings, reading modules replaces what the
    // list held.
    Read.Add(QStringLiteral("stale"));
    Read.ReadModuleList();
    EXPECT_EQ(Read.ToStringList(), QStringList{"KVBilling.kvp"});
    TZOLTModuleListRegistry Missing(HKEY_LOCAL_MACHINE, QStringLiteral("\\Nowhere"));
    Missing.Add(QStringLiteral("stale"));
    Missing.ReadModuleList();
    // A key that does not exist reads as an empty list without an error, and the stale entry is
    // cleared here too. Only a list created without a key name raises.
    EXPECT_EQ(Missing.Count(), 0);
    TZOLTModuleListRegistry NoKey(HKEY_LOCAL_MACHINE, QString());
    EXPECT_EQ(RaisedMessage([&] { NoKey.ReadModuleList(); }), QStringLiteral("No key specified!"));
}

} // namespace
