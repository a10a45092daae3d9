/*
 * Sends calls from generated proxies through a loopback TCP server to the handlers in
 * ClinicService.cpp and checks what comes back. Each fixture test starts its own server and shares
 * one channel and one message among its proxies; the channel's Requests list shows which library,
 * service and operation a call named. The expected values are the ones those handlers compute, so
 * the two sides have to change together. The event test needs no server: a writer turns calls into
 * stored bytes, and Deliver reads these into a fresh message and dispatches them to a handler
 * object.
 */
#include "ClinicPersonCheck.h"
#include "ClinicService.h"
#include "KVTestLib_Intf.h"

#include "RTL/DateTime.h"

#include "CountingMessage.h"
#include "NotingChannel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Generated proxies calling the generated invokers over TCP, and the event writer and invoker.

namespace {

// Members are destroyed in reverse order, so the proxy, message and channel references go before
// the server thread is stopped. FChannel is a plain pointer for reading Requests; FChannelRef is
// what holds the channel.
class ClinicEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        FServer = std::make_unique<ClinicServer>();
        FChannel = NewInterfaced<TNotingChannel>(FServer->CreateChannel());
        FChannelRef = FChannel;
        FMessage = FServer->CreateMessage();
        FClinic = CoClinicSvc::Create(FMessage, FChannelRef);
    }

    std::unique_ptr<ClinicServer> FServer;
    TNotingChannel *FChannel = nullptr;
    TInterfacePtr<IROTransportChannel> FChannelRef;
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IClinicSvc> FClinic;
};

} // namespace

TEST_F(ClinicEndToEnd, StructuresComeBackWithEveryMemberIntact) {
    const std::unique_ptr<TClinicPerson> person = FClinic->GetPerson(5);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->ClassName(), "TClinicPerson");
    // SamplePerson depends on nothing but the ID, so the expected person can be built here without
    // asking the server.
    ExpectSamePerson(*person, *TClinicService::SamplePerson(5));
    EXPECT_EQ(FChannel->Requests, QStringList({"KVTestLib/ClinicSvc/GetPerson"}));
}

TEST_F(ClinicEndToEnd, ADescendantArrivesAsItsOwnClass) {
    // The operation is declared to return TClinicPerson, so the class checked below must have
    // travelled with the data.
    const std::unique_ptr<TClinicPerson> person = FClinic->GetCustomer(3);
    ASSERT_TRUE(person->InheritsFrom(TClinicCustomer::StaticClassInfo()));
    // The static type is still the base. The ASSERT above is what makes this cast valid.
    const auto &customer = static_cast<const TClinicCustomer &>(*person);
    EXPECT_EQ(customer.CustomerNo(), 3);
    EXPECT_TRUE(customer.Supports24HourStore());
    // The handler never sets this member, so its default has to come back.
    EXPECT_FALSE(customer.SupportsFax());
    ASSERT_EQ(customer.Orders()->Count(), 2);
    // The handler gives order i the raw amount i * 15000. Index 1 is i = 2, hence 30000, which is
    // 3.0000 with four decimals.
    EXPECT_EQ(customer.Orders()->GetItems(1)->Amount(), Currency::FromRaw(30000));
    // GetCustomer builds its person from CustomerNo * 10, so customer 3 carries the data of person
    // 30.
    ExpectSamePerson(customer, *TClinicService::SamplePerson(30));

    // A nested structure declared as a base comes back derived too.
    TClinicNameFull name;
    name.SetPatientID(12);
    name.Name()->SetLast(QStringLiteral("Ng"));
    name.MinDemo()->SetSex(TClinicLevel::clHigh);
    name.SetaUnitName(QStringLiteral("ward"));
    const std::unique_ptr<TClinicName> echoed = FClinic->EchoName(&name);
    // The handler copies the TClinicNameFull it receives into a TClinicNameMinDemo. The unit name
    // set above has no member there and is dropped, while MinDemo survives.
    ASSERT_EQ(echoed->ClassName(), "TClinicNameMinDemo");
    EXPECT_EQ(echoed->PatientID(), 12);
    EXPECT_EQ(echoed->Name()->Last(), "Ng");
    EXPECT_EQ(static_cast<TClinicNameMinDemo &>(*echoed).MinDemo()->Sex(), TClinicLevel::clHigh);
}

TEST_F(ClinicEndToEnd, ArraysKeepEmptySlotsAndDescendants) {
    TClinicPeople people;
    people.Add()->SetPersonID(1);
    people.Add(nullptr);
    auto *customer = new TClinicCustomer;
    customer->SetCustomerNo(4);
    // The array takes over the customer and frees it at the end of the test.
    people.Add(customer);
    // A value the handler cannot produce, so a Saved that was not brought back would show.
    qint32 saved = -1;
    std::unique_ptr<TClinicIntegers> ids = FClinic->SavePeople(&people, saved);
    // The plain person and the customer count as saved; the empty slot gets an entry in the result
    // but is not counted.
    EXPECT_EQ(saved, 2);
    ASSERT_EQ(ids->Count(), 3);
    EXPECT_EQ(ids->GetItems(0), 1);
    EXPECT_EQ(ids->GetItems(1), -1);
    // A customer is answered as 1000 plus its number: 1000 + 4.
    EXPECT_EQ(ids->GetItems(2), 1004);

    // An empty array travels as present with no elements, nothing as absent.
    TClinicPeople none;
    ids = FClinic->SavePeople(&none, saved);
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->Count(), 0);
    ids = FClinic->SavePeople(nullptr, saved);
    EXPECT_EQ(saved, 0);
}

TEST_F(ClinicEndToEnd, ParametersGoInAndComeBackInDeclarationOrder) {
    QString name = QStringLiteral("ann");
    // The handler overwrites this without reading it, so "stale" must be gone after the call.
    QString previous = QStringLiteral("stale");
    EXPECT_TRUE(FClinic->Rename(7, name, previous));
    EXPECT_EQ(name, "ANN");
    EXPECT_EQ(previous, "ann");
    // The handler returns true for ID 7 alone.
    EXPECT_FALSE(FClinic->Rename(8, name, previous));

    const std::unique_ptr<TClinicPerson> sample = TClinicService::SamplePerson(9);
    TClinicStrings tags;
    tags.Add(QStringLiteral("new"));
    // One day before the TDateTime zero date of 30 December 1899, so the value is negative. By
    // that convention the fraction still counts forward from midnight: day -1 at 06:00 is -1.25.
    const TDateTime when = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    std::unique_ptr<TClinicPerson> echoed =
        FClinic->Echo(sample.get(), TClinicColour::ccGreen, when, &tags);
    EXPECT_EQ(echoed->Colour(), TClinicColour::ccGreen);
    // Compared as the raw number, with no tolerance for rounding on the way.
    EXPECT_EQ(echoed->Changed().Value(), when.Value());
    // The sample went out with two tags. The handler's Assign replaces them with the one sent
    // separately.
    ASSERT_EQ(echoed->Tags()->Count(), 1);
    EXPECT_EQ(echoed->Tags()->GetItems(0), "new");
    // The handler leaves the address alone, so this non-ASCII text has crossed the wire in both
    // directions.
    EXPECT_EQ(echoed->Address()->First(), QStringLiteral("Zoë"));
    // Nothing sent, nothing back.
    EXPECT_EQ(FClinic->Echo(nullptr, TClinicColour::ccRed, 0, nullptr), nullptr);

    std::unique_ptr<TClinicPerson> person = TClinicService::SamplePerson(20);
    std::unique_ptr<TClinicName> copy = std::make_unique<TClinicName>();
    TROBinaryMemoryStream data(QByteArray("abc"));
    // Person and copy are passed by reference and replaced by the call. Person 20 goes in and 21
    // comes back, while copy returns with the ID and address name of the person that was sent.
    const std::unique_ptr<TROBinaryMemoryStream> reversed = FClinic->Swap(person, copy, &data);
    EXPECT_EQ(reversed->Bytes(), "cba");
    EXPECT_EQ(person->PersonID(), 21);
    EXPECT_EQ(copy->PatientID(), 20);
    EXPECT_EQ(copy->Name()->Last(), "Smith");

    FClinic->Ping();
}

TEST_F(ClinicEndToEnd, ServerExceptionsArriveAsTheirRegisteredClass) {
    try {
        FClinic->Fail(1);
        // FAIL returns from the test body, so a call that does not raise also skips the cases
        // after it.
        FAIL() << "no exception";
    } catch (const EClinicPersonNotFound &e) {
        EXPECT_EQ(e.Message(), "Nobody here");
        EXPECT_EQ(e.PersonID(), 1);
        EXPECT_EQ(e.Hint(), "Try 2");
    }
    try {
        FClinic->Fail(2);
        FAIL() << "no exception";
    } catch (const EClinicInvalid &e) {
        EXPECT_EQ(e.Message(), "The person is invalid");
        ASSERT_EQ(e.Errors()->Count(), 2);
        EXPECT_EQ(e.Errors()->GetItems(1), "Too old");
        EXPECT_EQ(e.Field(), "Name");
    }
    try {
        FClinic->Fail(3);
        FAIL() << "no exception";
    } catch (const EClinicClosed &e) {
        EXPECT_EQ(e.Message(), "Closed for lunch");
    }
    try {
        FClinic->Fail(4);
        FAIL() << "no exception";
    } catch (const EROUnregisteredServerException &e) {
        // The handler raises EConvertError, which no contract registers. The client therefore gets
        // a general exception that carries the server's class name and message as data.
        EXPECT_EQ(e.ServerClassName(), "EConvertError");
        EXPECT_EQ(e.ServerMessage(), "'x' is not a valid integer value");
    }
    // IDs of zero and below are refused by the handler.
    EXPECT_THROW(FClinic->GetPerson(0), EClinicPersonNotFound);
    // The proxy cleaned up after each failure: the next call goes through.
    EXPECT_EQ(FClinic->GetPerson(2)->PersonID(), 2);
}

TEST_F(ClinicEndToEnd, RequestsCarryTheirServiceAndLibraryNames) {
    // This proxy and the ones below share the fixture's message and channel, so their requests all
    // end up in one list, in call order.
    const TInterfacePtr<IClinicExSvc> ex = CoClinicExSvc::Create(FMessage, FChannelRef);
    EXPECT_EQ(ex->Count(), 42);
    EXPECT_EQ(ex->GetPerson(4)->PersonID(), 4);
    const TInterfacePtr<IClinicLegacySvc> legacy = CoClinicLegacySvc::Create(FMessage, FChannelRef);
    EXPECT_EQ(legacy->Version(), "1.2");

    // A proxy made by the remote service goes to the component's service name, or to its own
    // when the component names none.
    TRORemoteService remote(FMessage, FChannelRef);
    remote.GetService<IClinicExSvc>()->Ping();
    remote.SetServiceName(QStringLiteral("ClinicExSvc"));
    // An IClinicSvc proxy can talk to ClinicExSvc because that service also answers the operations
    // of ClinicSvc.
    remote.GetService<IClinicSvc>()->Ping();

    // A name given to the proxy replaces the generated one.
    const TInterfacePtr<IClinicSvc> renamed(
        NewInterfaced<TClinicSvc_Proxy>(FMessage, FChannelRef, QStringLiteral("ClinicExSvc")));
    renamed->Ping();

    // Each entry reads library/service/operation. Version carries another library name than the
    // rest, and the last three entries are equal although each proxy came by its service name in a
    // different way.
    EXPECT_EQ(FChannel->Requests,
              QStringList({"KVTestLib/ClinicExSvc/Count", "KVTestLib/ClinicExSvc/GetPerson",
                           "KVClinicLegacy/ClinicLegacySvc/Version", "KVTestLib/ClinicExSvc/Ping",
                           "KVTestLib/ClinicExSvc/Ping", "KVTestLib/ClinicExSvc/Ping"}));
}

TEST_F(ClinicEndToEnd, AServiceOfAnImportingContractServesItsOwnAndInheritedOperations) {
    const TInterfacePtr<IClinicVipSvc> vips = CoClinicVipSvc::Create(FMessage, FChannelRef);
    // The handler builds customer 6 from person 60, then adds the level and the note.
    const std::unique_ptr<TClinicVip> vip = vips->GetVip(6);
    EXPECT_EQ(vip->CustomerNo(), 6);
    EXPECT_EQ(vip->Level(), TClinicLevel::clHigh);
    EXPECT_EQ(vip->Orders()->Count(), 2);
    ASSERT_EQ(vip->Notes()->Count(), 1);
    EXPECT_EQ(vip->Notes()->GetItems(0), "prefers mornings");
    ExpectSamePerson(*vip, *TClinicService::SamplePerson(60));
    EXPECT_EQ(vips->GetPerson(3)->PersonID(), 3);
    // The service part follows the proxy, while the library part follows the contract that
    // declares the operation. The inherited GetPerson is therefore sent under KVTestLib.
    EXPECT_EQ(FChannel->Requests, QStringList({"KVTestExtLib/ClinicVipSvc/GetVip",
                                               "KVTestLib/ClinicVipSvc/GetPerson"}));
}

// Runs each call on a message that counts its clean-up calls. One Free is expected per call, also
// when the server raises; the Unsets depend on whether the call has attributes.
TEST_F(ClinicEndToEnd, EveryCallFreesTheStreamAndUnsetsAttributesWhenItHasAny) {
    auto *message = NewInterfaced<TCountingMessage>();
    const TInterfacePtr<IROMessage> messageRef(message);
    const TInterfacePtr<IClinicSvc> clinic = CoClinicSvc::Create(messageRef, FChannelRef);
    struct Case {
        const char *Call;
        std::function<void()> Run;
        // Expected value of the message's Unsets counter after one run of the call.
        int Unsets;
    };
    const Case cases[] = {
        {"no parameters, no result", [&] { clinic->Ping(); }, 0},
        {"a parameter and a result", [&] { clinic->GetPerson(1); }, 1},
        {"failing in Dispatch", [&] { EXPECT_THROW(clinic->Fail(3), EClinicClosed); }, 1},
    };
    for (const Case &c : cases) {
        // Adds the name of the case to any failure reported inside the loop.
        SCOPED_TRACE(c.Call);
        // One message serves all cases, so the counters start again for each.
        message->Unsets = message->Frees = 0;
        c.Run();
        EXPECT_EQ(message->Unsets, c.Unsets);
        EXPECT_EQ(message->Frees, 1);
    }
}

// ---- events

namespace {

// Keeps every event's bytes but only the latest sender and session list. It also serves below as
// an object that does not implement IClinicEvt.
class TStoringRepository : public TInterfacedObject, public IROEventRepository {
    KV_INTERFACES(TInterfacedObject, IROEventRepository)
public:
    void StoreEventData(const TGUID &sourceSessionID, const QByteArray &data, bool excludeSender,
                        bool excludeSessionList, const QString &sessionList) override {
        Sender = sourceSessionID;
        Events.append(data);
        Sessions = sessionList;
    }
    TGUID Sender;
    QList<QByteArray> Events;
    QString Sessions;
};

// Records each event as a line of text. With Raise set, PersonChanged throws after recording, so
// the call is still listed.
class TClinicHandler : public TInterfacedObject, public IClinicEvt {
    KV_INTERFACES(TInterfacedObject, IClinicEvt)
public:
    void PersonChanged(TClinicPerson *Person, TClinicColour Colour) override {
        Calls << QStringLiteral("PersonChanged %1 %2")
                     .arg(Person ? Person->Name() : QStringLiteral("nobody"))
                     .arg(int(Colour));
        if (Raise)
            throw EClinicClosed(QStringLiteral("handler failed"));
    }
    void Cleared() override { Calls << QStringLiteral("Cleared"); }
    QStringList Calls;
    bool Raise = false;
};

// Replays one stored event: the bytes go into a new message, and the invoker is chosen from what
// the message holds. Exceptions from the handler pass through to the caller.
bool Deliver(const QByteArray &event, IInterface *handler) {
    TInterfacePtr<IROMessage> message(NewInterfaced<TROBinMessage>());
    message->ReadFromBytes(event);
    return ROInvokeEvent(*message, handler);
}

} // namespace

TEST(ClinicEvents, TheWriterStoresWhatTheInvokerDelivers) {
    auto *repository = NewInterfaced<TStoringRepository>();
    const TInterfacePtr<IROEventRepository> repositoryRef(repository);
    // The lookup relies on the contract unit having registered its writer under the event
    // interface's IID.
    const TROEventWriterFactory factory = FindEventWriterClass(IClinicEvt::IID);
    ASSERT_NE(factory, nullptr);
    const TInterfacePtr<IClinicEvt_Writer> writer =
        TInterfacePtr<IClinicEvt_Writer>::Query(factory(repositoryRef));
    ASSERT_TRUE(writer);
    const TGUID sender = TGUID{"{11111111-2222-3333-4444-555555555555}"};
    // The person is a temporary that dies at the end of this statement, so the writer has to
    // encode it during the call.
    writer->PersonChanged(sender, TClinicService::SamplePerson(1).get(), TClinicColour::ccBlue);
    writer->Cleared(sender);
    ASSERT_EQ(repository->Events.size(), 2);
    EXPECT_EQ(repository->Sender, sender);

    auto *handler = NewInterfaced<TClinicHandler>();
    const TInterfacePtr<IClinicEvt> handlerRef(handler);
    EXPECT_TRUE(Deliver(repository->Events[0], handler));
    EXPECT_TRUE(Deliver(repository->Events[1], handler));
    // The trailing 2 is the ordinal of ccBlue, the colour passed to the writer.
    EXPECT_EQ(handler->Calls, QStringList({"PersonChanged Zoë Smith 2", "Cleared"}));

    // What was read is freed when the handler raises, and a target without the sink is refused.
    handler->Raise = true;
    // The repository still holds the bytes, so the same event can be delivered again.
    EXPECT_THROW(Deliver(repository->Events[0], handler), EClinicClosed);
    auto *stranger = NewInterfaced<TStoringRepository>();
    const TInterfacePtr<IROEventRepository> strangerRef(stranger);
    EXPECT_THROW(Deliver(repository->Events[0], stranger), EIntfCastError);
}
