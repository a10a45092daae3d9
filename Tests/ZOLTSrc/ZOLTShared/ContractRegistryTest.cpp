// Checks over every contract registered in KVLib: structures and arrays round-trip through the
// binary serializer and copy deeply; the order, enumeration and proxy tables that each contract
// fills.

#include "ContractOrders.h"
#include "ContractTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A proxy's channel that keeps the names of each request and answers nothing: the call then
// ends with TDispatched, after the proxy has cleaned up.
struct TDispatched {};
class TRecordingChannel : public TInterfacedObject, public IROTransportChannel {
    KV_INTERFACES(TInterfacedObject, IROTransportChannel)
public:
    void Dispatch(IROMessage *message) override {
        Sent << message->LibraryName() + u'/' + message->InterfaceName() + u'/' +
                    message->MessageName();
        throw TDispatched();
    }
    QStringList Sent;
};

} // namespace

TEST(ContractRegistry, EveryRegisteredStructureRoundTripsThroughTheBinaryMessage) {
    const QList<const TClassInfo *> classes = RegisteredROClasses();
    // The framework's own contracts are among them.
    ASSERT_NE(FindROClass(QStringLiteral("TZOLTLoginRequest")), nullptr);
    ASSERT_NE(FindROClass(QStringLiteral("TZOLTReportCriteriaUser")), nullptr);
    int checked = 0;
    for (const TClassInfo *cls : classes) {
        SCOPED_TRACE(cls->ClassName().toStdString());
        CheckContractRoundTrip(*cls);
        ++checked;
    }
    EXPECT_EQ(checked, classes.size());
}

TEST(ContractRegistry, MemberOrdersMatchTheContracts) {
    ASSERT_FALSE(ContractOrderRows().empty());
    for (const TContractOrderRow &row : ContractOrderRows()) {
        SCOPED_TRACE(row.ClassName.toStdString());
        const TClassInfo *cls = FindROClass(row.ClassName);
        ASSERT_NE(cls, nullptr) << "not registered";
        const std::unique_ptr<TROComplexType> object = ROCreateInstance(*cls);

        TOrderRecordingSerializer alphabetical(false);
        object->WriteComplex(alphabetical);
        EXPECT_EQ(alphabetical.Calls, row.Alphabetical);
        TOrderRecordingSerializer alphabeticalRead(false);
        object->ReadComplex(alphabeticalRead);
        EXPECT_EQ(alphabeticalRead.Calls, row.Alphabetical);

        TOrderRecordingSerializer strict(true);
        object->WriteComplex(strict);
        EXPECT_EQ(strict.Calls, row.Strict);
        // Reading announces no class.
        QStringList strictRead = row.Strict;
        strictRead.removeIf([](const QString &c) { return c.startsWith(u"class "); });
        TOrderRecordingSerializer strictReader(true);
        object->ReadComplex(strictReader);
        EXPECT_EQ(strictReader.Calls, strictRead);
    }
}

// Every contract unit of the product with structures, exceptions or enumerations (the others
// have only services).
TEST(ContractRegistry, EveryUnitKeepsTheOrdersWrittenDownForIt) {
    CheckContractOrders({"DataAbstract4", "KVServerReportLib", "KVServerSharedLib", "KVSvrCore",
                         "KelvaUpdLib", "ZOLTPersistedConfigLib", "ZOLTServerAdminLib",
                         "ZOLTServerAutoUpdateLib", "ZOLTServerChatLib",
                         "ZOLTServerClientUpdateLib", "ZOLTServerFaxClientLib", "ZOLTServerFeedLib",
                         "ZOLTServerLongProcessQueueLib", "ZOLTServerObjManLib",
                         "ZOLTServerReportLib", "ZOLTServerSQLDirectLib", "ZOLTServerSharedLib",
                         "ZOLTServerWhatsNewLib", "ZOLTUpdateServerSharedLib"},
                        true);
}

TEST(ContractRegistry, EnumerationsAreRegisteredByNameWithTheirValuesInWireOrder) {
    ASSERT_FALSE(ContractEnumRows().empty());
    for (const TContractEnumRow &row : ContractEnumRows()) {
        SCOPED_TRACE(row.TypeName.toStdString());
        const TEnumInfo *info = FindROEnum(row.TypeName);
        ASSERT_NE(info, nullptr) << "not registered";
        QStringList names;
        for (const auto &[name, ordinal] : info->Values()) {
            EXPECT_EQ(ordinal, names.size());
            names << name;
        }
        EXPECT_EQ(names, row.Values);
    }
}

TEST(ContractRegistry, EachProxySendsItsLibraryServiceAndOperation) {
    ASSERT_FALSE(ContractProxyRows().empty());
    for (const TContractProxyRow &row : ContractProxyRows()) {
        SCOPED_TRACE((row.Service + u'.' + row.Operation).toStdString());
        const TROProxyFactory factory = FindProxyClass(row.IID);
        ASSERT_NE(factory, nullptr) << "no proxy registered";
        auto *channel = NewInterfaced<TRecordingChannel>();
        const TInterfacePtr<IROTransportChannel> channelRef(channel);
        const TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
        const TInterfacePtr<IInterface> proxy = factory(message, channelRef);
        EXPECT_THROW(row.Call(proxy.get()), TDispatched);
        EXPECT_EQ(channel->Sent,
                  QStringList(row.Library + u'/' + row.Service + u'/' + row.Operation));
    }
}
