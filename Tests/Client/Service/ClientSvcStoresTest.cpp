/*
 * Exercises the settings file by writing XML to a temporary program folder, reading it through
 * config objects, changing lists and reading the file's text again. Most round trips use a fresh
 * config for the second read, so that the result depends on the file alone. The expectations fix
 * the file format: element order, number and boolean spelling, enumeration codes, and how each
 * kind of list treats bad input. Further tests cover the files beside the settings, namely the
 * key, the lock and damaged copies set aside. The last test works without the fixture and checks
 * where the files go when no program folder is set.
 */
#include "uClientSvcPassphrase.h"
#include "uClientSvcPersistedConfig.h"
#include "uClientSvcSettingsFile.h"
#include "uZOLTConnectionListXML.h"
#include "uZOLTModuleListXML.h"
#include "uZOLTScannerSettingListXML.h"

#include "uClientConsts.h"
#include "uKelvaEncryption.h"

#include "ExceptionText.h"
#include "TestFiles.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const QString SRoot = QStringLiteral("ClientSettings");

// A program folder of the test's own holding SETTINGS.XML.
class ClientSvcStoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        SetClientProgramFolder(FDir.path());
        // The name depends on the program folder, so it can be asked for only after that folder is
        // set.
        FFile = ClientSvcSettingsFileName();
        FEncryption = TInterfacePtr<IZOLTEncryption>(NewInterfaced<TKelvaEncryption>());
    }
    // The folder setting outlives the fixture object, so it is cleared for whichever test runs
    // next.
    void TearDown() override { SetClientProgramFolder(QString()); }

    // Replaces the whole file. The data reaches the disk when the local QFile is destroyed, so the
    // file is complete once this returns.
    void WriteSettings(const QByteArray &Xml) {
        QFile file(FFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Xml);
    }
    QString Settings() { return QString::fromUtf8(ReadFile(FFile)); }
    // The list element as text, to compare a list that must not change.
    QString ElementText(const QString &Name) {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(ReadFile(FFile)));
        QString text;
        QTextStream stream(&text);
        // An indent of -1 adds no whitespace, so two results differ by content and not by how the
        // writer laid out the file. An absent element gives an empty text.
        doc.documentElement().firstChildElement(Name).save(stream, -1);
        return text;
    }
    // With ReadAll false nothing is loaded, and the test chooses which list to read; with true the
    // lists are read at once.
    std::unique_ptr<TClientSvcPersistedConfig> Config(bool ReadAll) {
        return CreatePersistedConfig<TClientSvcPersistedConfig>(ReadAll, FEncryption);
    }

    QTemporaryDir FDir;
    QString FFile;
    TInterfacePtr<IZOLTEncryption> FEncryption;
};

// One specimen of each part of the file. The booleans are deliberately mixed (True, 0, false, 1),
// and Modules holds a foreign child that the reader has to skip.
const QByteArray SFullFile = R"(<?xml version="1.0"?>
<ClientSettings>
  <InstanceID>B</InstanceID>
  <DataLists><Main><ConfigVersion>2</ConfigVersion><UpdaterMode>1</UpdaterMode></Main></DataLists>
  <Modules><Module><![CDATA[KVCharts.kvp]]></Module><Other>x</Other></Modules>
  <Connections><Connection><ConnectionName>Old</ConnectionName></Connection></Connections>
  <ScannerSettings><ScannerSetting><ScanSettingID>1</ScanSettingID><ScanType>P</ScanType><ScanColorRes>4</ScanColorRes><ShowUI>True</ShowUI><UseADF>0</UseADF><Duplex>false</Duplex><UseSaveAhead>1</UseSaveAhead></ScannerSetting></ScannerSettings>
</ClientSettings>
)";

TEST_F(ClientSvcStoresTest, WithoutAFileListsAreEmptyAndTheFirstWriteMakesIt) {
    auto config = Config(true);
    EXPECT_EQ(config->ModuleList()->Count(), 0);
    EXPECT_EQ(config->Connections()->Count(), 0);
    EXPECT_EQ(config->ScannerSettings()->Count(), 0);
    // The Main list exists even without a file and carries its default version, 2.
    EXPECT_EQ(config->FindDataList(QStringLiteral("Main"))
                  ->LookUp(QStringLiteral("ConfigVersion"))
                  ->AsInteger(),
              2);
    EXPECT_FALSE(QFile::exists(FFile)) << "reading writes nothing";

    config->ModuleList()->Add(QStringLiteral("KVBilling.kvp"));
    config->ModuleList()->WriteModuleList();
    EXPECT_TRUE(Settings().startsWith(QStringLiteral("<?xml version=\"1.0\"?>")));
    // Pins the layout as well: two spaces per level, so a Module two levels down is indented by
    // four, with its name in CDATA.
    EXPECT_TRUE(Settings().contains(
        QStringLiteral("<Modules>\n    <Module><![CDATA[KVBilling.kvp]]></Module>")))
        << Settings().toStdString();
}

// A write must replace its own element and carry the others over. The texts taken before and after
// are compared part by part, so a list that is merely rewritten in another spelling fails too.
TEST_F(ClientSvcStoresTest, WritingOneListKeepsEveryOtherPartOfTheFile) {
    WriteSettings(SFullFile);
    const QStringList parts{QStringLiteral("InstanceID"), QStringLiteral("DataLists"),
                            QStringLiteral("Modules"), QStringLiteral("Connections"),
                            QStringLiteral("ScannerSettings")};
    QStringList before;
    for (const QString &part : parts)
        before.append(ElementText(part));

    auto config = Config(true);
    ASSERT_EQ(config->ModuleList()->Count(), 1) << "children of other names are skipped";
    ASSERT_EQ(config->ScannerSettings()->Count(), 1);
    config->Connections()->Clear();
    config->Connections()->Add()->ConnectionName = QStringLiteral("New");
    config->Connections()->WriteToStorage();

    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i] != QLatin1String("Connections")) {
            EXPECT_EQ(ElementText(parts[i]), before[i]) << parts[i].toStdString();
        }
    }
    // Index 3 is Connections in parts; keep the two in step when adding a part.
    EXPECT_NE(ElementText(QStringLiteral("Connections")), before[3]);
    EXPECT_EQ(ClientInstanceID(), QStringLiteral("B"));
}

TEST_F(ClientSvcStoresTest, ListsGoBackAsTheyWereWritten) {
    auto config = Config(false);
    TZOLTConnection *c = config->Connections()->Add();
    // Markup characters test the escaping: "<" and "&" become entities, while ">" stays as it is.
    c->ConnectionName = QStringLiteral("Office <main> & co");
    c->AutoDiscovery = true;
    c->DiscoveryPort = 8090;
    c->ServerAddr = QStringLiteral("10.0.0.5");
    c->Port = 8095;
    c->ConnectionType = TZOLTConnectionConnectionType::sctHTTPBIN;
    c->BandwidthType = TZOLTConnectionBandwidthType::cbtMedium;
    c->OrderID = 3;
    c->PollIntervalInMS = 250;
    c->EncryptionEnabled = true;
    // The phrase contains the end mark of a CDATA section, which would cut the section short if it
    // were written in the clear.
    c->EncryptionPassphrase = QStringLiteral("s3cret ]]> phrase");
    c->UniqueID = QStringLiteral("9A8B7C6D5E4F30211203F4E5D6C7B8A9");
    config->Connections()->WriteToStorage();

    TZOLTScannerSetting *s = config->ScannerSettings()->AddNew();
    s->ScanSettingID = QStringLiteral("A1");
    s->ScanSettingName = QStringLiteral("Front desk");
    s->DataSource = QStringLiteral("Flatbed");
    s->ScanType = TZOLTScanType::stFullPage;
    s->ScanColorRes = TZOLTScanColorResolution::scrColor24Bit;
    s->ScanTop = 0.25;
    s->ScanWidth = 8.5;
    s->Brightness = -10;
    s->DPI = 300;
    s->Duplex = true;
    // A second entry with almost all fields at their defaults shows that entries stay apart and in
    // order.
    config->ScannerSettings()->AddNew()->ScanColorRes = TZOLTScanColorResolution::scrPaletted8Bit;
    config->ScannerSettings()->WriteToStorage();

    const QString text = Settings();
    // The match stops where the CDATA content begins, because the protected phrase is not a text
    // the test can predict.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<ConnectionName>Office &lt;main> &amp; co</ConnectionName><AutoDiscovery>True</"
        "AutoDiscovery><DiscoveryPort>8090</DiscoveryPort><Server>10.0.0.5</Server><Port>8095</"
        "Port><ConnectionType>HTTPBIN</ConnectionType><BandwidthType>Medium</"
        "BandwidthType><OrderID>3</OrderID><PollIntervalInMS>250</"
        "PollIntervalInMS><EncryptionEnabled>True</EncryptionEnabled><EncryptionPassphrase><!"
        "[CDATA[")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret"))) << "the pass phrase is stored protected";
    // The codes of the table, not the enumeration's order.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<ScanSettingID>A1</ScanSettingID><ScanSettingName>Front desk</"
        "ScanSettingName><DataSource>Flatbed</DataSource><ScanType>P</ScanType><ScanColorRes>4</"
        "ScanColorRes><ScanTop>0.25</ScanTop><ScanLeft>0</ScanLeft><ScanHeight>0</"
        "ScanHeight><ScanWidth>8.5</ScanWidth><Brightness>-10</Brightness><Contrast>0</"
        "Contrast><DPI>300</DPI><ShowUI>False</ShowUI><UseADF>False</UseADF><Duplex>True</"
        "Duplex><UseSaveAhead>False</UseSaveAhead>")))
        << text.toStdString();
    // The second entry's code: 8-bit paletted is stored as 5, although 24-bit colour is 4.
    EXPECT_TRUE(text.contains(QStringLiteral("<ScanColorRes>5</ScanColorRes>")));
    // Writing the pass phrase has also created the key file, which its owner alone may read and
    // write.
    EXPECT_EQ(ModeOf(ClientSvcKeyFileName()), 0600);

    auto again = Config(true);
    ASSERT_EQ(again->Connections()->Count(), 1);
    const TZOLTConnection &r = *again->Connections()->Items(0);
    // c still points into the first config, which has to stay alive for these comparisons.
    EXPECT_EQ(r.ConnectionName, c->ConnectionName);
    EXPECT_TRUE(r.AutoDiscovery);
    EXPECT_EQ(r.ConnectionType, TZOLTConnectionConnectionType::sctHTTPBIN);
    EXPECT_EQ(r.BandwidthType, TZOLTConnectionBandwidthType::cbtMedium);
    EXPECT_EQ(r.PollIntervalInMS, 250);
    EXPECT_EQ(r.EncryptionPassphrase, c->EncryptionPassphrase);
    EXPECT_EQ(r.UniqueID, c->UniqueID);
    ASSERT_EQ(again->ScannerSettings()->Count(), 2);
    const TZOLTScannerSetting &rs = *again->ScannerSettings()->Items(0);
    EXPECT_EQ(rs.ScanColorRes, TZOLTScanColorResolution::scrColor24Bit);
    EXPECT_EQ(rs.ScanType, TZOLTScanType::stFullPage);
    EXPECT_DOUBLE_EQ(rs.ScanTop, 0.25);
    EXPECT_EQ(rs.Brightness, -10);
    EXPECT_TRUE(rs.Duplex);
    EXPECT_EQ(again->ScannerSettings()->Items(1)->ScanColorRes,
              TZOLTScanColorResolution::scrPaletted8Bit);
}

// Connections are read leniently: a field that cannot be understood falls back to a fixed value
// and the record stays. The first record collects the failures, the second the spellings that
// work.
TEST_F(ClientSvcStoresTest, ConnectionFieldsThatDoNotParseReadAsThePartSays) {
    WriteSettings(R"(<?xml version="1.0"?><ClientSettings><Connections>
        <Anything><ConnectionName>A</ConnectionName><ConnectionType>tcp</ConnectionType>
          <BandwidthType>low</BandwidthType><AutoDiscovery>TRUE</AutoDiscovery>
          <EncryptionEnabled>yes</EncryptionEnabled><DiscoveryPort>x</DiscoveryPort></Anything>
        <Connection><ConnectionType>TCP</ConnectionType><BandwidthType>Low</BandwidthType>
          <AutoDiscovery>0</AutoDiscovery><EncryptionEnabled>7</EncryptionEnabled>
          <EncryptionPassphrase><![CDATA[typed in the clear]]></EncryptionPassphrase></Connection>
        </Connections></ClientSettings>)");
    auto config = Config(false);
    config->Connections()->ReadFromStorage();
    ASSERT_EQ(config->Connections()->Count(), 2) << "every child is a connection";
    const TZOLTConnection &a = *config->Connections()->Items(0);
    // Type and bandwidth names are case-sensitive: "tcp" and "low" match nothing and fall back to
    // SuperTCP and High, whereas "TCP" and "Low" are recognised below.
    EXPECT_EQ(a.ConnectionType, TZOLTConnectionConnectionType::sctSuperTCP);
    EXPECT_EQ(a.BandwidthType, TZOLTConnectionBandwidthType::cbtHigh);
    // Booleans follow other rules: "TRUE" counts despite its case, "yes" reads as false, and of
    // the numbers 0 is false and 7 is true.
    EXPECT_TRUE(a.AutoDiscovery);
    EXPECT_FALSE(a.EncryptionEnabled);
    // Missing numbers (Port, OrderID) and one that does not parse (DiscoveryPort "x") both read as
    // -1, not 0.
    EXPECT_EQ(a.Port, -1);
    EXPECT_EQ(a.DiscoveryPort, -1);
    EXPECT_EQ(a.OrderID, -1);
    const TZOLTConnection &b = *config->Connections()->Items(1);
    EXPECT_EQ(b.ConnectionType, TZOLTConnectionConnectionType::sctTCP);
    EXPECT_EQ(b.BandwidthType, TZOLTConnectionBandwidthType::cbtLow);
    EXPECT_FALSE(b.AutoDiscovery);
    EXPECT_TRUE(b.EncryptionEnabled);
    // Text that is not in protected form is taken as the phrase itself, so hand-edited files work.
    EXPECT_EQ(b.EncryptionPassphrase, QStringLiteral("typed in the clear"));

    // Written before records had IDs: each gets one, its own.
    EXPECT_EQ(a.UniqueID.size(), 32);
    EXPECT_NE(a.UniqueID, b.UniqueID);

    // A pass phrase found in the clear is protected at the next write; the IDs are kept.
    config->Connections()->WriteToStorage();
    EXPECT_FALSE(Settings().contains(QStringLiteral("typed in the clear")));
    auto again = Config(false);
    again->Connections()->ReadFromStorage();
    EXPECT_EQ(again->Connections()->Items(1)->EncryptionPassphrase,
              QStringLiteral("typed in the clear"));
    EXPECT_EQ(again->Connections()->Items(0)->UniqueID, a.UniqueID);
    EXPECT_EQ(again->Connections()->Items(1)->UniqueID, b.UniqueID);
}

// Replacing a bad key file would make phrases protected with the old key unreadable for good.
// Reading therefore just reports false, protecting throws, and the file keeps its bytes.
TEST_F(ClientSvcStoresTest, ADamagedKeyFileStopsWritesAndIsNeverReplaced) {
    const QString key = ClientSvcKeyFileName();
    QFile file(key);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a key\n");
    // Closed explicitly so that the content is on disk before the key is read.
    file.close();
    QString clear;
    EXPECT_FALSE(ClientSvcUnprotectPassphrase(
        QStringLiteral("AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0e"), clear));
    EXPECT_TRUE(MessageOf([] {
                    ClientSvcProtectPassphrase(QStringLiteral("x"));
                }).contains(QStringLiteral("is damaged")));
    EXPECT_EQ(ReadFile(key), QByteArray("not a key\n"));
    EXPECT_EQ(ClientSvcProtectPassphrase(QString()), QString()) << "nothing to protect";
}

// Unlike connections, scanner settings are read strictly: one bad ScanType, ScanColorRes or
// boolean rejects the whole list.
TEST_F(ClientSvcStoresTest, AScannerEntryWithABadCodeOrBooleanFailsTheWholeRead) {
    const QString good = QStringLiteral(
        "<ScannerSetting><ScanType>C</ScanType><ScanColorRes>0</ScanColorRes><ShowUI>1</ShowUI>"
        "<UseADF>False</UseADF><Duplex>true</Duplex><UseSaveAhead>0</UseSaveAhead>"
        "<DPI>x</DPI><ScanTop>1,5</ScanTop></ScannerSetting>");
    // Each case turns the good entry into a bad one by replacing Replace with By, and Error must
    // occur in the message. An empty By removes the text, which tests a missing element.
    struct TCase {
        QString Replace;
        QString By;
        QString Error;
    } cases[] = {
        {QStringLiteral("<ScanType>C"), QStringLiteral("<ScanType>Q"), QStringLiteral("Q")},
        {QStringLiteral("<ScanType>C</ScanType>"), QString(), QStringLiteral("Could not find ID")},
        {QStringLiteral("<ScanColorRes>0"), QStringLiteral("<ScanColorRes>6"), QStringLiteral("6")},
        {QStringLiteral("<ShowUI>1"), QStringLiteral("<ShowUI>yes"),
         QStringLiteral("'yes' is not a valid boolean value")},
        {QStringLiteral("<ShowUI>1</ShowUI>"), QString(),
         QStringLiteral("'' is not a valid boolean value")},
    };
    for (const TCase &c : cases) {
        QString bad = good;
        bad.replace(c.Replace, c.By);
        // The good entry comes first, so it has been reached before the bad one fails. The count
        // of 0 below shows that it is not left behind in the list.
        WriteSettings((QStringLiteral("<ClientSettings><ScannerSettings>") + good + bad +
                       QStringLiteral("</ScannerSettings></ClientSettings>"))
                          .toUtf8());
        auto config = Config(false);
        EXPECT_TRUE(
            MessageOf([&] { config->ScannerSettings()->ReadFromStorage(); }).contains(c.Error))
            << c.By.toStdString();
        EXPECT_EQ(config->ScannerSettings()->Count(), 0);
    }
    // The good entry alone must load, which proves that the failures above came from the replaced
    // text.
    WriteSettings((QStringLiteral("<ClientSettings><ScannerSettings>") + good +
                   QStringLiteral("</ScannerSettings></ClientSettings>"))
                      .toUtf8());
    auto config = Config(false);
    config->ScannerSettings()->ReadFromStorage();
    ASSERT_EQ(config->ScannerSettings()->Count(), 1);
    EXPECT_EQ(config->ScannerSettings()->Items(0)->DPI, 0) << "numbers that do not parse read 0";
    // "1,5" does not parse because the decimal sign is a point, so it reads as 0 and not as 1 or
    // 1.5.
    EXPECT_EQ(config->ScannerSettings()->Items(0)->ScanTop, 0);
    EXPECT_TRUE(config->ScannerSettings()->Items(0)->Duplex);
}

TEST_F(ClientSvcStoresTest, DataListsKeepTheirCaseEncryptTheirFlaggedItemsAndDropStrangers) {
    auto config = Config(false);
    TZOLTDataList *upper = config->NewConfigDataList(QStringLiteral("Mail"));
    TZOLTDataListItem *password = upper->AddConfigItem(QStringLiteral("SMTPPassword"), "pw 1");
    // The flag has to be set before the write, since it decides whether the value is stored
    // encrypted.
    password->Encrypted = true;
    upper->AddConfigItem(QStringLiteral("Port"), std::int32_t(25));
    upper->WriteConfigToStorage();
    // Differs from the first list by case alone, and each must get an element of its own;
    // otherwise Port 26 would overwrite 25.
    TZOLTDataList *lower = config->NewConfigDataList(QStringLiteral("mail"));
    lower->AddConfigItem(QStringLiteral("Port"), std::int32_t(26));
    lower->WriteConfigToStorage();

    const QString text = Settings();
    EXPECT_FALSE(text.contains(QStringLiteral("pw 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Port>25</Port>"))) << "integers are text nodes";
    EXPECT_TRUE(text.contains(QStringLiteral("<mail>"))) << text.toStdString();

    // A stored element that matches no item is ignored, and gone after the next write.
    QString withStranger = text;
    // Only Mail holds Port 25, so the stranger lands in that list and not in mail.
    withStranger.replace(QStringLiteral("<Port>25</Port>"),
                         QStringLiteral("<Port>25</Port><Stranger>1</Stranger>"));
    WriteSettings(withStranger.toUtf8());
    auto again = Config(false);
    TZOLTDataList *read = again->NewConfigDataList(QStringLiteral("Mail"));
    // The items are declared with other values than the stored ones, so "pw 1" and 25 can come
    // only from the file. The Encrypted flag must be set again here, before the read.
    read->AddConfigItem(QStringLiteral("SMTPPassword"), "")->Encrypted = true;
    read->AddConfigItem(QStringLiteral("Port"), std::int32_t(0));
    read->ReadConfigFromStorage();
    EXPECT_EQ(read->LookUp(QStringLiteral("SMTPPassword"))->Value(), QStringLiteral("pw 1"));
    EXPECT_EQ(read->LookUp(QStringLiteral("Port"))->AsInteger(), 25);
    // The element is rebuilt from the declared items, which drops the stranger; the sibling list
    // mail keeps its 26.
    read->WriteConfigToStorage();
    EXPECT_FALSE(Settings().contains(QStringLiteral("Stranger")));
    EXPECT_TRUE(Settings().contains(QStringLiteral("<Port>26</Port>")));
}

// An empty result means that nothing was moved, either because there is no file or because it is
// sound. Otherwise the file is renamed and the new path returned.
TEST_F(ClientSvcStoresTest, ADamagedFileIsKeptAsideWholeAndASoundOneStays) {
    EXPECT_EQ(ClientSvcKeepDamagedSettingsAside(), QString()) << "no file";
    WriteSettings(SFullFile);
    EXPECT_EQ(ClientSvcKeepDamagedSettingsAside(), QString());
    EXPECT_TRUE(QFile::exists(FFile));

    // Four kinds of damage: cut off in the middle, empty, well-formed with the wrong root, and
    // binary. The length 9 (two control bytes and seven letters) is needed because the text begins
    // with a zero byte, where a plain C string would end.
    for (const QByteArray &damaged : {SFullFile.left(SFullFile.size() / 2), QByteArray(),
                                      QByteArray("<Other/>"), QByteArray("\x00\x01garbage", 9)}) {
        WriteSettings(damaged);
        const QString aside = ClientSvcKeepDamagedSettingsAside();
        ASSERT_FALSE(aside.isEmpty()) << damaged.toStdString();
        EXPECT_TRUE(aside.startsWith(FFile + QStringLiteral(".damaged-")));
        EXPECT_FALSE(QFile::exists(FFile));
        // The copy must match byte for byte, so that its content can still be recovered by hand.
        EXPECT_EQ(ReadFile(aside), damaged);
    }
    EXPECT_EQ(QDir(FDir.path()).entryList({QStringLiteral("SETTINGS.XML.damaged-*")}).size(), 4)
        << "a second damaged file in the same second gets a name of its own";
}

// The second thread blocks while constructing its lock, so taken stays false until first is
// released. The flag is atomic because both threads use it.
TEST_F(ClientSvcStoresTest, TheSettingsLockExcludesOtherHolders) {
    std::atomic<bool> taken{false};
    auto first = std::make_unique<TClientSvcSettingsLock>();
    std::thread other([&] {
        TClientSvcSettingsLock second;
        taken = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Keep this an EXPECT: an ASSERT would return before the join, and destroying a joinable
    // thread ends the program.
    EXPECT_FALSE(taken) << "flock holds across open files, in this process as in others";
    // Must come before the join, which would otherwise wait forever for a thread that waits for
    // this lock.
    first.reset();
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_EQ(ModeOf(ClientSvcLockFileName()), 0600);
}

TEST_F(ClientSvcStoresTest, TextXmlCannotCarryIsRefusedAndTheFileIsLeftAsItWas) {
    WriteSettings(SFullFile);
    auto config = Config(false);
    // XML 1.0 does not allow the character 0x01, not even escaped. The write has to notice this
    // before it touches the file, whose bytes are compared afterwards.
    config->ModuleList()->Add(QStringLiteral("bad\x01name"));
    EXPECT_TRUE(MessageOf([&] {
                    config->ModuleList()->WriteModuleList();
                }).contains(QStringLiteral("holds a character that XML cannot carry")));
    EXPECT_EQ(ReadFile(FFile), SFullFile);
}

// Without a program folder named, the settings are the user's, never the program folder's: a
// rebuilt or replaced program folder keeps them.
TEST(ClientSettingsFolder, WithoutAProgramFolderSetTheSettingsLiveInTheUsersConfigFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the user's config folder into the temporary directory, so the real one is not used.
    const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    SetClientProgramFolder(QString());
    const QString folder = dir.filePath(QStringLiteral("config/Kelva"));
    EXPECT_EQ(ClientSvcSettingsFileName(), folder + QStringLiteral("/SETTINGS.XML"));
    EXPECT_EQ(ClientSvcKeyFileName(), folder + QStringLiteral("/SETTINGS.KEY"));
    // Nothing in the test creates this folder; asking for the file names does, with access for the
    // owner only.
    EXPECT_EQ(ModeOf(folder), 0700);

    // A folder that is not the user's own (here: a link to another) is refused, not used.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("other")));
    // The link takes the place of the folder, which had to be removed first, and leads to a
    // directory that does exist. The refusal is thus due to the link and not to a missing target.
    ASSERT_TRUE(QFile::link(dir.filePath("other"), folder));
    EXPECT_TRUE(
        ErrorOf([] { ClientSvcSettingsFileName(); }).startsWith("EOSError: The settings folder"));
}

} // namespace
