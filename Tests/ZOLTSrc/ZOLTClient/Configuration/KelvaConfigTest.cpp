// The practice's setting lists in the database: through the legacy service of a running
// KVLocalServer, and through a counting stand-in for what is sent.

#include "LocalServerFixture.h"
#include "LocalServerSession.h"

#include "uKelvaConfig.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uKelvaEncryption.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

// Checks that a practice's setting list is stored encrypted under its name and lookup ID, and that
// it is sent only when something has changed. NewConfig builds a list over an IO handler, which
// gets the legacy service from a callable and the cipher from this function; the cipher is created
// on first use and shared afterwards. The end-to-end fixture logs in and publishes its message and
// channel through ZOLTServiceList, where a handler with an empty source finds them. The last test
// passes a counting class as the source instead and needs no server.
TInterfacePtr<IZOLTEncryption> Encryption() {
    static TInterfacePtr<IZOLTEncryption> Instance(
        static_cast<IZOLTEncryption *>(NewInterfaced<TKelvaEncryption>()));
    return Instance;
}

// An empty Svc makes the handler use the session's service. The lookup ID is set before the list
// is handed out, because reads and writes use it together with the name. The values given to
// AddConfigItem are the defaults that a read falls back to.
std::unique_ptr<TKelvaConfig> NewConfig(const QString &Name, int LookupID,
                                        TKelvaConfigIOHandler::TLegacySvcSource Svc = {}) {
    auto Config = std::make_unique<TKelvaConfig>(
        Name, std::make_unique<TKelvaConfigIOHandler>(std::move(Svc), &Encryption));
    Config->ConfigLookupID = LookupID;
    Config->AddConfigItem(QStringLiteral("SoundOn"), true);
    Config->AddConfigItem(QStringLiteral("Signature"), QStringLiteral("none"));
    return Config;
}

// Logged in as the administrator, with the session's services pointing at the server.
class KelvaConfigEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        FMessage = FServer.CreateMessage();
        FChannel = FServer.CreateChannel();
        ASSERT_TRUE(LocalServerLogin::LogInAsAdministrator(*CoLoginSvc::Create(FMessage, FChannel),
                                                           FServer));
        ZOLTServiceList()->SetCurrent(FMessage, FChannel);
    }
    // The service list is global, so it is cleared before the fixture's server goes away;
    // otherwise a later test could reach for a dead channel.
    void TearDown() override { ZOLTServiceList()->SetCurrent(nullptr, nullptr); }

    // Gives the tests the stored text as the server holds it, past the handler and its decryption.
    TInterfacePtr<ILegacySvc> LegacySvc() const { return CoLegacySvc::Create(FMessage, FChannel); }

    // Declared before the message and the channel, so these are released first and the server
    // last.
    LocalServerFixture FServer;
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FChannel;
};

TEST_F(KelvaConfigEndToEnd, AUsersListIsStoredEncryptedUnderItsNameAndLookupID) {
    std::unique_ptr<TKelvaConfig> Written = NewConfig(QStringLiteral("Users"), 5);
    EXPECT_EQ(Written->ConfigName(), QStringLiteral("USERS"));
    Written->LookUp(QStringLiteral("SoundOn"))->SetAsBoolean(false);
    Written->LookUp(QStringLiteral("Signature"))->SetValue(QStringLiteral("Dr. Lee"));
    Written->WriteConfigToStorage();

    const QString Stored = LegacySvc()->ReadConfig(QStringLiteral("USERS"), 5);
    // Item names stay readable in the stored text; it is the value after "=" that is encrypted.
    EXPECT_TRUE(Stored.startsWith(QStringLiteral("SoundOn=")));
    EXPECT_FALSE(Stored.contains(QStringLiteral("Dr. Lee")));

    std::unique_ptr<TKelvaConfig> Read = NewConfig(QStringLiteral("USERS"), 5);
    // An unsaved edit that the read must overwrite, leaving the item unmodified.
    Read->LookUp(QStringLiteral("Signature"))->SetValue(QStringLiteral("changed"));
    Read->ReadConfigFromStorage();
    EXPECT_EQ(Read->LookUp(QStringLiteral("Signature"))->Value(), QStringLiteral("Dr. Lee"));
    EXPECT_FALSE(Read->LookUp(QStringLiteral("SoundOn"))->AsBoolean());
    EXPECT_FALSE(Read->LookUp(QStringLiteral("Signature"))->Modified);

    // The same text under another user's ID does not read back as the first user's values.
    LegacySvc()->WriteConfig(QStringLiteral("USERS"), 6, Stored);
    std::unique_ptr<TKelvaConfig> Other = NewConfig(QStringLiteral("USERS"), 6);
    // Either outcome is accepted: decryption may raise or may yield some other text. Only getting
    // "Dr. Lee" back under ID 6 counts as a failure, which is why the handler below is empty.
    bool Same = false;
    try {
        Other->ReadConfigFromStorage();
        Same = Other->LookUp(QStringLiteral("Signature"))->Value() == QStringLiteral("Dr. Lee");
    } catch (const Exception &) {
    }
    EXPECT_FALSE(Same);
}

// Without a source of its own the handler uses the session's legacy service.
TEST_F(KelvaConfigEndToEnd, TheDefaultHandlerUsesTheSessionsService) {
    auto Config = std::make_unique<TKelvaConfig>(
        QStringLiteral("Application"), std::make_unique<TKelvaConfigIOHandler>(
                                           TKelvaConfigIOHandler::TLegacySvcSource(), &Encryption));
    Config->AddConfigItem(QStringLiteral("PracticeName"), QStringLiteral(""));
    Config->LookUp(QStringLiteral("PracticeName"))->SetValue(QStringLiteral("Main Street"));
    Config->WriteConfigToStorage();
    // No lookup ID was set on this list, so its text is found under 0, and under the upper-case
    // form of the name.
    EXPECT_FALSE(LegacySvc()->ReadConfig(QStringLiteral("APPLICATION"), 0).isEmpty());
}

// Holds a single text regardless of name and ID and counts the writes. The methods the config does
// not need here return fixed values.
class TCountingLegacySvc : public TInterfacedObject, public ILegacySvc {
    KV_INTERFACES(TInterfacedObject, ILegacySvc)
public:
    void InboxTaskCounts(qint32 &, qint32 &) override {}
    qint32 NextAutonumberID(const QString &, const QString &) override { return 0; }
    void WriteConfig(const QString &, qint32, const QString &Value) override {
        ++Writes;
        Text = Value;
    }
    QString ReadConfig(const QString &, qint32) override { return Text; }
    void AddLogEntry(qint32, const QString &, qint32) override {}
    qint32 FixPhantomInsurance(qint32) override { return 0; }
    qint32 RemoveOrphanedSubtransactions(qint32) override { return 0; }
    QString ExportQuestPatientData() override { return {}; }
    QString ExportQuestInsuranceData() override { return {}; }

    int Writes = 0;
    QString Text;
};

TEST(KelvaConfig, AListWithoutChangesIsNotSentAndAReadResetsToDefaultsFirst) {
    // The raw pointer is there to read the counter and the text. Held and the copy in the lambda
    // are the references that keep the object alive.
    auto *Svc = NewInterfaced<TCountingLegacySvc>();
    TInterfacePtr<ILegacySvc> Held(static_cast<ILegacySvc *>(Svc));
    std::unique_ptr<TKelvaConfig> Config =
        NewConfig(QStringLiteral("GROUPS"), 2, [Held] { return Held; });
    Config->ReadConfigFromStorage();
    Config->WriteConfigToStorage();
    // The stored text is empty, so the read left both items at their defaults and there was
    // nothing to send.
    EXPECT_EQ(Svc->Writes, 0);
    Config->LookUp(QStringLiteral("Signature"))->SetValue(QStringLiteral("x"));
    Config->WriteConfigToStorage();
    EXPECT_EQ(Svc->Writes, 1);
    Config->WriteConfigToStorage();
    // The first write cleared the change mark, so the count stays at 1 until another value is set.
    EXPECT_EQ(Svc->Writes, 1);

    // Nothing stored for an item leaves its default, whatever the list held before.
    Svc->Text.clear();
    Config->ReadConfigFromStorage();
    EXPECT_EQ(Config->LookUp(QStringLiteral("Signature"))->Value(), QStringLiteral("none"));
}

} // namespace
