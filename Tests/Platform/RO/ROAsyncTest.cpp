/*
 * Runs asynchronous proxies against a server living in the same process, with a service whose
 * answers can be delayed or made to fail. A proxy is busy from a successful invoke until the
 * matching retrieve, which hands over the result or raises the error. The tests wait on the answer
 * event before retrieving, except where a premature retrieve is the point. They also check that a
 * refused or failed call leaves the proxy usable, and how the message's stream and attributes are
 * handled.
 */
#include "KVTestAsyncLib_Intf.h"
#include "LocalServer.h"
#include "ROLocalServerThread.h"

#include <QThread>

#include "CountingMessage.h"

#include <gtest/gtest.h>

// Generated asynchronous proxies against the local server: Invoke_ sends, the answer arrives
// on a worker, Retrieve_ takes it.

namespace {

// Built on the descendant service's base class, so one implementation can serve both registered
// names.
class TSlowService : public TClinicSlowExSvc_ServiceImpl {
public:
    std::unique_ptr<TClinicPerson> Lookup(qint32 PersonID, QString &Note, bool &Found) override {
        // A negative id makes the call fail with an exception of the contract, whose PersonID the
        // client reads back.
        if (PersonID < 0)
            throw EClinicPersonNotFound(QStringLiteral("Nobody here"), PersonID,
                                        QStringLiteral("Try 2"));
        // Id 0 still returns a person, "Person 0", but with Found false.
        Found = PersonID > 0;
        Note = Note.toUpper();
        auto person = std::make_unique<TClinicPerson>();
        person->SetName(QStringLiteral("Person %1").arg(PersonID));
        return person;
    }
    // Blocks for the given time, which keeps a call pending long enough to be examined from the
    // client.
    void Hold(qint32 Milliseconds) override { QThread::msleep(ulong(Milliseconds)); }
    qint32 Count() override { return 7; }
};

// Passed to the server thread by the fixture, to fill its dispatcher.
void RegisterSlowServices(TLocalServer &server) {
    server.Dispatcher().RegisterInvokers(KVTestAsyncLib_Invokers());
    for (const char *name : {"ClinicSlowSvc", "ClinicSlowExSvc"})
        server.Dispatcher().RegisterService(QLatin1String(name), [](TROServerSession &) {
            // Each run of the factory creates a fresh instance, owned by the returned interface
            // reference.
            return TInterfacePtr<IInterface>(NewInterfaced<TSlowService>());
        });
}

// A channel of its own kind, which cannot be copied for a worker.
class TPlainChannel : public TInterfacedObject, public IROTransportChannel {
    KV_INTERFACES(TInterfacedObject, IROTransportChannel)
public:
    void Dispatch(IROMessage *) override {}
};

// Returns the text of an exception of class E or its descendants. Another class is not caught here
// and fails the test, and a call that raises nothing gives a text that matches no expectation.
template <class E> QString MessageOf(const std::function<void()> &call) {
    try {
        call();
    } catch (const E &e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

// The member order matters: the channel is made from the server and the proxy from message and
// channel, and on destruction the proxy goes first and the server last. Every test gets its own
// set.
class AsyncCalls : public ::testing::Test {
protected:
    TROLocalServerThread FServer{&RegisterSlowServices};
    TInterfacePtr<IROMessage> FMessage = TROLocalServerThread::CreateMessage();
    TInterfacePtr<IROTransportChannel> FChannel = FServer.CreateChannel();
    TInterfacePtr<IClinicSlowSvc_Async> FSlow = CoClinicSlowSvc_Async::Create(FMessage, FChannel);
};

} // namespace

TEST_F(AsyncCalls, InvokeThenRetrieveGivesTheAnswerAndItsOutParameters) {
    EXPECT_FALSE(FSlow->Busy());
    FSlow->Invoke_Lookup(5, QStringLiteral("quiet"));
    EXPECT_TRUE(FSlow->Busy());
    // The message id can be read while the call is pending and must be a well-formed GUID.
    TGUID id;
    EXPECT_TRUE(TGUID::TryFromString(FSlow->MessageID(), id));
    // The wait is bounded so that a lost answer fails the test instead of hanging it.
    ASSERT_TRUE(FSlow->AnswerReceivedEvent().WaitFor(10000));
    EXPECT_TRUE(FSlow->AnswerReceived());

    // Starts with values the answer must overwrite: "quiet" went out with the invoke and comes
    // back as "QUIET".
    QString note = QStringLiteral("stale");
    bool found = false;
    const std::unique_ptr<TClinicPerson> person = FSlow->Retrieve_Lookup(note, found);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->Name(), "Person 5");
    EXPECT_EQ(note, "QUIET");
    EXPECT_TRUE(found);
    EXPECT_FALSE(FSlow->Busy());
}

TEST_F(AsyncCalls, OneCallAtATimeAndEachRetrieveMatchesItsInvoke) {
    // The checks down to the early Retrieve_Hold must run within these 300 ms; once the answer is
    // in, that retrieve would succeed.
    FSlow->Invoke_Hold(300);
    EXPECT_EQ(MessageOf<EROAsyncBusy>([&] { FSlow->Invoke_Lookup(1, QString()); }),
              "Cannot invoke Lookup: the proxy is busy with another call");
    QString note;
    bool found = false;
    // The operation is compared before arrival is, so a mismatched retrieve names the pending call
    // even though no answer is there yet.
    EXPECT_EQ(MessageOf<EROException>([&] { FSlow->Retrieve_Lookup(note, found); }),
              "Cannot retrieve Lookup: the pending call is Hold");
    EXPECT_EQ(MessageOf<EROException>([&] { FSlow->Retrieve_Hold(); }),
              "Cannot retrieve Hold: the answer has not arrived");
    // Neither the refused invoke nor the refused retrieves may end the pending call.
    EXPECT_TRUE(FSlow->Busy());

    // The message is free meanwhile: a call of its own goes through on it.
    note = QStringLiteral("sync");
    EXPECT_EQ(CoClinicSlowSvc::Create(FMessage, FChannel)->Lookup(2, note, found)->Name(),
              "Person 2");
    EXPECT_EQ(note, "SYNC");

    ASSERT_TRUE(FSlow->AnswerReceivedEvent().WaitFor(10000));
    FSlow->Retrieve_Hold();
    EXPECT_FALSE(FSlow->Busy());
    // An answer can be taken only once; the retrieve before this one cleared the pending call.
    EXPECT_EQ(MessageOf<EROException>([&] { FSlow->Retrieve_Hold(); }),
              "Cannot retrieve Hold: no call is pending");
}

TEST_F(AsyncCalls, ErrorsComeOutOfRetrieveAndEndTheCall) {
    FSlow->Invoke_Lookup(-1, QString());
    // A failure on the server counts as an answer too, so the event is signalled as usual.
    ASSERT_TRUE(FSlow->AnswerReceivedEvent().WaitFor(10000));
    QString note;
    bool found = true;
    try {
        FSlow->Retrieve_Lookup(note, found);
        FAIL() << "no exception";
    } catch (const EClinicPersonNotFound &e) {
        // The exception arrives as its own class with its own fields, not just as a text.
        EXPECT_EQ(e.Message(), "Nobody here");
        EXPECT_EQ(e.PersonID(), -1);
    }
    EXPECT_FALSE(FSlow->Busy());

    // No server: the channel's error arrives as the answer.
    const TInterfacePtr<IClinicSlowSvc_Async> lost =
        CoClinicSlowSvc_Async::Create(FMessage, TROLocalServerThread().CreateChannel());
    // The temporary server was destroyed at the end of the statement above, so the channel has
    // outlived it. The invoke itself must not raise; the error waits for the retrieve.
    lost->Invoke_Hold(0);
    ASSERT_TRUE(lost->AnswerReceivedEvent().WaitFor(10000));
    // Only the start of the text is compared, which leaves room for details after it.
    EXPECT_TRUE(MessageOf<EROException>([&] {
                    lost->Retrieve_Hold();
                }).startsWith(QString::fromLatin1(ROMessages::NoConnection)));
    EXPECT_FALSE(lost->Busy());

    // The proxy goes on with its next call.
    FSlow->Invoke_Lookup(3, QString());
    ASSERT_TRUE(FSlow->AnswerReceivedEvent().WaitFor(10000));
    EXPECT_EQ(FSlow->Retrieve_Lookup(note, found)->Name(), "Person 3");
}

TEST_F(AsyncCalls, AnInvokeThatCannotBeSentLeavesTheProxyFreeAndTheStreamFreed) {
    // The plain pointer is for reading the counters; the interface reference on the next line
    // keeps the object alive.
    auto *message = NewInterfaced<TCountingMessage>();
    const TInterfacePtr<IROMessage> messageRef(message);
    const TInterfacePtr<IClinicSlowSvc_Async> stuck = CoClinicSlowSvc_Async::Create(
        messageRef, TInterfacePtr<IROTransportChannel>(NewInterfaced<TPlainChannel>()));
    EXPECT_EQ(MessageOf<EROException>([&] { stuck->Invoke_Hold(1); }),
              "The proxy's channel cannot carry asynchronous calls");
    EXPECT_FALSE(stuck->Busy());
    // The request stream is freed once although nothing was sent, and no attributes are unset.
    EXPECT_EQ(message->Frees, 1);
    EXPECT_EQ(message->Unsets, 0);

    // A sent call unsets the attributes when it wrote parameters, and frees the stream.
    const TInterfacePtr<IClinicSlowExSvc_Async> ex =
        CoClinicSlowExSvc_Async::Create(messageRef, FChannel);
    message->Frees = 0;
    ex->Invoke_Hold(0);
    // Hold writes a parameter, so the attributes are unset once. Both counters are read before the
    // wait, so the work must be done by the time the invoke returns.
    EXPECT_EQ(message->Unsets, 1);
    EXPECT_EQ(message->Frees, 1);
    ASSERT_TRUE(ex->AnswerReceivedEvent().WaitFor(10000));
    ex->Retrieve_Hold();
    ex->Invoke_Count();
    // Count has no parameters to write, so the counter stays at 1. This call is not retrieved; the
    // proxy is released without it.
    EXPECT_EQ(message->Unsets, 1);
}

TEST_F(AsyncCalls, TheProxyOfADescendantServiceCarriesItsAncestorsOperations) {
    const TInterfacePtr<IClinicSlowExSvc_Async> ex =
        CoClinicSlowExSvc_Async::Create(FMessage, FChannel);
    ex->Invoke_Count();
    ASSERT_TRUE(ex->AnswerReceivedEvent().WaitFor(10000));
    EXPECT_EQ(ex->Retrieve_Count(), 7);

    // Asks the descendant's proxy for the ancestor's interface, rather than creating a second
    // proxy.
    const TInterfacePtr<IClinicSlowSvc_Async> base = TInterfacePtr<IClinicSlowSvc_Async>::Query(ex);
    ASSERT_TRUE(base);
    base->Invoke_Lookup(4, QString());
    // The call was invoked through the ancestor's interface and is awaited through the
    // descendant's, so both must share one pending call and one event.
    ASSERT_TRUE(TInterfacePtr<IROAsyncInterface>::Query(ex)->AnswerReceivedEvent().WaitFor(10000));
    QString note;
    bool found = false;
    EXPECT_EQ(base->Retrieve_Lookup(note, found)->Name(), "Person 4");
}
