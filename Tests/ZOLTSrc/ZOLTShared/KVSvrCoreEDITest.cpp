// The core library's EDI and patient portal contracts: what the generic contract tables do not
// show (the agent administration events, a message's first direction, unset nested members).

#include "KVSvrCore_Intf.h"

#include "RO/RO.h"

#include "ContractTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Checks enumeration names, agent event delivery and the defaults of unset members. The event test
// writes two events into a storing repository, then delivers them to a handler that logs what it
// receives, so both the names on the wire and the decoded arguments are compared. The other tests
// build fresh objects and look at their getters or at what a recording serializer saw.
const TContractEnumRows ediEnumRows{
    {"TEligibilityManagerSearchRequestStatus", {"emrsAll", "emrsPending", "emrsCompleted"}},
    {"TROPatientMessageDirection", {"mdUnknown", "mdToOffice", "mdFromOffice"}},
};

// Turns each event into one line of text, so a single list comparison covers which event came, its
// argument and the order.
class TAdminHandler : public TInterfacedObject, public IEDIClientAdminEvt {
    KV_INTERFACES(TInterfacedObject, IEDIClientAdminEvt)
public:
    void EDIClientConnected(const QString &EDIClientID) override {
        Calls << QStringLiteral("connected ") + EDIClientID;
    }
    void EDIClientDisconnected(const QString &EDIClientID) override {
        Calls << QStringLiteral("disconnected ") + EDIClientID;
    }
    QStringList Calls;
};

} // namespace

TEST(KVSvrCoreEDI, AgentAdministrationEventsReachTheSinkUnderTheCoreLibrary) {
    auto *repository = NewInterfaced<TStoringRepository>();
    // Holds a counted reference for the whole test, while the raw pointer gives access to Events.
    const TInterfacePtr<IROEventRepository> repositoryRef(repository);
    const auto writer = MakeEventWriter<IEDIClientAdminEvt_Writer>(
        TGUID{"{A258EE15-1F83-4A62-AC9E-DD56982B9F23}"}, repository);
    // Fatal, because the next lines dereference the writer.
    ASSERT_TRUE(writer);
    const TGUID sender = TGUID{"{3F1A2B4C-5D6E-4F70-8192-A3B4C5D6E7F8}"};
    writer->EDIClientConnected(sender, QStringLiteral("AGENT-1"));
    writer->EDIClientDisconnected(sender, QStringLiteral("AGENT-1"));
    ASSERT_EQ(repository->Events.size(), 2);

    auto *handler = NewInterfaced<TAdminHandler>();
    // The cast picks one base path to IInterface, and the reference keeps the handler alive
    // through delivery.
    const TInterfacePtr<IInterface> handlerRef(static_cast<IEDIClientAdminEvt *>(handler));
    EXPECT_EQ(DeliverEvents(*repository, handler),
              QStringList({"KVSvrCore/EDIClientAdminEvt/EDIClientConnected",
                           "KVSvrCore/EDIClientAdminEvt/EDIClientDisconnected"}));
    EXPECT_EQ(handler->Calls, QStringList({"connected AGENT-1", "disconnected AGENT-1"}));
}

TEST(KVSvrCoreEDI, APatientMessageStartsWithAnUnknownDirection) {
    EXPECT_EQ(TROPatientMessage().Direction(), TROPatientMessageDirection::mdUnknown);
}

TEST(KVSvrCoreEDI, UnsetNestedMembersTravelAsPresentEmptyStructures) {
    // The file manager's "show all" search still carries both dates and no reprocessed filter.
    TEDIFileManager search;
    search.SetShowAll(true);
    TRecordingSerializer fileManager(false);
    search.WriteComplex(fileManager);
    // A lookup of a name that was never written gives false, so this also fails if the member is
    // missing.
    EXPECT_TRUE(fileManager.Present.value(QStringLiteral("StartDate")));
    EXPECT_TRUE(fileManager.Present.value(QStringLiteral("EndDate")));
    EXPECT_EQ(search.Reprocessed(), TZOLTBoolean::boolNull);
    EXPECT_FALSE(search.StartDate()->IsNull());
    // An unset date reads as zero, not as null.
    EXPECT_EQ(search.StartDate()->Value(), TDateTime(0));

    TDemographicsSync sync;
    TRecordingSerializer demographics(true);
    sync.WriteComplex(demographics);
    // With the loop below, this proves that exactly these three members were written.
    EXPECT_EQ(demographics.Present.size(), 3);
    for (const char *member : {"Patient", "ResponsibleParty", "PatientDefaultProvider"})
        EXPECT_TRUE(demographics.Present.value(QLatin1String(member))) << member;
}
