// The scheduling library's proxies, the default implementations a server builds on, and the
// schema clients' typed tables.

#include "ScheduleOperationRows.h"

#include "AppointmentResourceSchemaClient_Intf.h"
#include "AppointmentTypeSchemaClient_Intf.h"
#include "ExamRoomSchemaClient_Intf.h"
#include "KVSvrSchedule_Intf.h"

#include "LocalServerLogin.h"
#include "LoopbackChannel.h"
#include "PositionalTable.h"
#include "ProxyCallRecorder.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "RO/RO.h"

#include <gtest/gtest.h>

TEST(KVSvrScheduleProxies, EachOperationSendsItsNamesInOrderAndDatesAsDateTimes) {
    // The number of rows is fixed first, because a table that lost rows would otherwise pass with
    // fewer operations checked. A new operation in the library needs a new row and a new count
    // here.
    ASSERT_EQ(ScheduleOperationRows().size(), 29u);
    ExpectEachOperationSendsItsNames(QStringLiteral("KVSvrSchedule"), ScheduleOperationRows());
}

// The data services' table operations go under the data library's name; the two plain services
// are no data services at all.
TEST(KVSvrScheduleProxies, DataServicesSendTheirInheritedOperationsUnderTheDataLibrary) {
    // Eight data services are expected; as above, the count keeps a shortened table from passing
    // unnoticed.
    ASSERT_EQ(ScheduleDataServiceRows().size(), 8u);
    ExpectDataServicesSendUnderTheDataLibrary(ScheduleDataServiceRows());
    for (const TGUID &plain : {ITelevoxHouseCallsSvc::IID, IReportsScheduleSvc::IID}) {
        const TROProxyFactory factory = FindProxyClass(plain);
        // The assertion stops the test before a missing factory could be called through a null
        // pointer.
        ASSERT_NE(factory, nullptr);
        // The factory is given a fresh message and channel because a proxy is built over both,
        // although no operation is called here. Only the interfaces the proxy answers to matter.
        const TInterfacePtr<IInterface> proxy =
            factory(TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()),
                    TInterfacePtr<IROTransportChannel>(NewInterfaced<TProxyCallChannel>()));
        EXPECT_FALSE(TInterfacePtr<IDataAbstractService>::Query(proxy));
    }
}

namespace {

// A server that has built the slot delete and nothing else of the service.
class TSlotDeleteOnly final : public TAppointmentSlotSvc_DefaultImpl {
public:
    // Puts the ID it received into the text, so the test can tell that the argument reached the
    // server and that the answer belongs to this call.
    void DeleteAppointmentSlot(const QString &AppointmentSlotID, qint32) override {
        throw EAppointmentSlotInUse(AppointmentSlotID + QStringLiteral(" is placed on Dr. Okoye"));
    }
    // The overrides from here on return empty or zero results. The test below calls none of them.
    std::unique_ptr<TROBinaryMemoryStream> GetData(StringArray *,
                                                   TableRequestInfoArray *) override {
        return nullptr;
    }
    QString GetSchema(const QString &) override { return {}; }
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *) override {
        return nullptr;
    }
    qint32 ExecuteCommand(const QString &, DataParameterArray *) override { return 0; }
    qint32 ExecuteCommandEx(const QString &, DataParameterArray *,
                            std::unique_ptr<DataParameterArray> &) override {
        return 0;
    }
    QString GetTableSchema(StringArray *) override { return {}; }
    QString GetCommandSchema(StringArray *) override { return {}; }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetData(const QString &, bool, qint32) override {
        return nullptr;
    }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetDataEx(const QString &, bool, qint32,
                                                        const QString &) override {
        return nullptr;
    }
    qint32 SQLExecuteCommand(const QString &) override { return 0; }
    qint32 SQLExecuteCommandEx(const QString &, const QString &) override { return 0; }
    QString GetDatasetScripts(const QString &) override { return {}; }
    void RegisterForDataChangeNotification(const QString &) override {}
    void UnregisterForDataChangeNotification(const QString &) override {}
};

} // namespace

TEST(KVSvrScheduleDefaults, ASlotStillPlacedArrivesAsItsOwnClassAndTheProxyGoesOn) {
    // Nothing is called directly on the implementation: a call goes from the proxy through the
    // binary message and the loopback channel to the dispatcher, which finds the service by name.
    // The exception has to come back the same way and be rebuilt as its own class on the client
    // side.
    TRODispatcher dispatcher;
    dispatcher.RegisterInvokers(KVSvrSchedule_Invokers());
    dispatcher.RegisterService(QStringLiteral("AppointmentSlotSvc"), [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TSlotDeleteOnly>());
    });
    dispatcher.RegisterService(QStringLiteral("RecallSvc"), [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TSlotDeleteOnly>());
    });
    const TInterfacePtr<IROTransportChannel> channel(NewInterfaced<TLoopbackChannel>(dispatcher));
    const TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
    // Both calls below share this proxy with its message and channel, which is what makes the
    // second one meaningful.
    const TInterfacePtr<IAppointmentSlotSvc> slotService =
        CoAppointmentSlotSvc::Create(message, channel);

    // The slot editor tells exactly this class apart from every other fault.
    try {
        slotService->DeleteAppointmentSlot(QStringLiteral("6F1C"), 0);
        // Reached only when the call returns normally. An exception of another class passes the
        // handler below and fails the test as well.
        ADD_FAILURE() << "nothing raised";
    } catch (const EAppointmentSlotInUse &e) {
        EXPECT_EQ(e.Message(), "6F1C is placed on Dr. Okoye");
    }
    // A second call on the same proxy, with another ID, shows that a fault leaves nothing behind
    // in the message or channel: the answer names 7A2B, not 6F1C.
    EXPECT_EQ(LocalServerLogin::Raised(
                  [&] { slotService->DeleteAppointmentSlot(QStringLiteral("7A2B"), 2); }),
              "EAppointmentSlotInUse: 7A2B is placed on Dr. Okoye");
}

namespace {

// The manager's table with columns named by position only: row 1 filled, row 2 all Null.
void LoadResourceManagerFixture(TDAMemDataTable &table) {
    // The order of the columns is the contract here: position 0 is read as the resource ID, 1 as
    // its name, 2 as its type and 3 as the inactive flag. Swapping two of the string columns would
    // still load but give wrong values.
    LoadByPosition(table, QStringLiteral("AppointmentResourceManager"),
                   {TDADataType::datInteger, TDADataType::datString, TDADataType::datString,
                    TDADataType::datString},
                   {{Variant(2), Variant(QStringLiteral("Dr. Okoyé")), Variant(QStringLiteral("D")),
                     Variant(QStringLiteral("F"))},
                    {Variant(Null), Variant(Null), Variant(Null), Variant(Null)}});
}

} // namespace

// Two kinds of identifier are involved and must not be mixed up: the rule ID is the key under
// which the rules are registered, while the IID names the interface those rules offer.
TEST(KVSvrScheduleSchemaClients, EachRuleIsRegisteredUnderItsIDWithItsInterface) {
    const struct {
        const char *RuleID;
        TGUID IID;
        const char *Expected;
    } cases[] = {
        {AppointmentTypeSchemaClient::RID_AppointmentTypeEditor,
         AppointmentTypeSchemaClient::IAppointmentTypeEditor::IID,
         "{57CE91F4-B666-430D-A21C-C77AA9499542}"},
        {AppointmentTypeSchemaClient::RID_AppointmentTypeManager,
         AppointmentTypeSchemaClient::IAppointmentTypeManager::IID,
         "{B14BA725-848E-4449-9FE1-2AFB5ADE77D7}"},
        {ExamRoomSchemaClient::RID_ExamRoomEditor, ExamRoomSchemaClient::IExamRoomEditor::IID,
         "{9A83F48D-B3A3-47DB-8E78-FA8E9C71251A}"},
        {ExamRoomSchemaClient::RID_ExamRoomManager, ExamRoomSchemaClient::IExamRoomManager::IID,
         "{748B41D1-CA54-4104-86A1-2783CE86FD68}"},
        {AppointmentResourceSchemaClient::RID_AppointmentResourceEditor,
         AppointmentResourceSchemaClient::IAppointmentResourceEditor::IID,
         "{8309AA56-1669-4CE1-A672-7F11207DC252}"},
        {AppointmentResourceSchemaClient::RID_AppointmentResourceManager,
         AppointmentResourceSchemaClient::IAppointmentResourceManager::IID,
         "{0812C4FC-9D31-46DA-9BB3-2DF22289BD91}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.RuleID);
        // The registration is looked up by the rule ID as text, so this fails if the schema client
        // was not linked in or never registered itself.
        EXPECT_TRUE(DataTableRulesRegistered(QLatin1String(c.RuleID)));
        // Compared as parsed GUIDs, not as text, so the way a GUID is written plays no part.
        EXPECT_EQ(c.IID, TGUID::FromString(QLatin1String(c.Expected)));
    }
    // The one rule ID whose text is pinned in this test; for the others only the registration and
    // the interface are checked.
    EXPECT_EQ(QLatin1String(AppointmentResourceSchemaClient::RID_AppointmentResourceManager),
              "{A82A807B-4A7D-4903-B31B-7BBD1E72D0EF}");
}

TEST(KVSvrScheduleSchemaClients, TheResourceManagerReadsByPositionAndClearsNothingOnFalse) {
    TDAMemDataTable table;
    LoadResourceManagerFixture(table);
    // The ID picks the registered rules for this table and has to be set before the query below,
    // which asks the table for the interface those rules provide.
    table.SetBusinessRulesID(
        QLatin1String(AppointmentResourceSchemaClient::RID_AppointmentResourceManager));
    TInterfacePtr<AppointmentResourceSchemaClient::IAppointmentResourceManager> resources;
    // The getters and setters below act on the table's current row, so moving the table also moves
    // what resources reads.
    ASSERT_TRUE(Supports(&table, resources));

    table.First();
    EXPECT_EQ(resources->GetRESOURCEIDValue(), 2);
    EXPECT_EQ(resources->GetRESOURCENAMEValue(), QStringLiteral("Dr. Okoyé"));
    EXPECT_EQ(resources->GetRESOURCETYPEValue(), "D");
    EXPECT_EQ(resources->GetRESOURCEINACTIVEValue(), "F");

    table.Edit();
    // Passing false is no request to change anything: a filled name keeps its value.
    resources->SetRESOURCENAMEIsNull(false);
    EXPECT_EQ(resources->GetRESOURCENAMEValue(), QStringLiteral("Dr. Okoyé"));
    resources->SetRESOURCEINACTIVEValue(QStringLiteral("T"));
    table.Post();
    // Written through the typed setter but read through the bare column 3, which proves that the
    // setter uses the same position as the fixture.
    EXPECT_EQ(table.Fields()[3]->AsString(), "T");

    table.Next();
    EXPECT_TRUE(resources->GetRESOURCENAMEIsNull());
    table.Edit();
    // On a Null field false does nothing either; it must not turn Null into an empty text.
    resources->SetRESOURCENAMEIsNull(false);
    EXPECT_TRUE(resources->GetRESOURCENAMEIsNull());
    // Leaves the edit state opened for the call above without posting the row.
    table.Cancel();
}
