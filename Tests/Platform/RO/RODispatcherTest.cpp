/*
 * Exercises the dispatcher within one process: a proxy writes a call into a binary message, a
 * loopback channel hands it to the dispatcher, and an invoker runs the registered service. The
 * fixture sets up that chain for the tests of calls, names, clean-up, logging and invoker
 * precedence. The event test goes the other way, from a writer through stored bytes to a handler.
 * The last test feeds the dispatcher damaged copies of recorded requests, and plain noise, and
 * reads each answer as a client would.
 */
#include "ROTestTypes.h"

#include "RO/BinSerializer.h"

#include "CountingMessage.h"
#include "ExceptionText.h"
#include "LoopbackChannel.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class RODispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterROTestTypes();
        Dispatcher.RegisterInvokers(ROTestInvokers());
        Dispatcher.RegisterService("TestSvc", [](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TTestSvc>());
        });
        Dispatcher.OnLog = [this](const TRODispatchLogEntry &e) { Log << e.ToString(); };
        Channel = TInterfacePtr<IROTransportChannel>(NewInterfaced<TLoopbackChannel>(Dispatcher));
        Message = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    }

    // Takes whatever Message and Channel hold at the time, so a test that swaps the message must
    // do it before asking for a proxy.
    TInterfacePtr<ITestSvc> Proxy(const QString &serviceName = QString()) {
        auto *proxy = NewInterfaced<TTestSvc_Proxy>(Message, Channel, serviceName);
        return TInterfacePtr<ITestSvc>(static_cast<ITestSvc *>(proxy));
    }

    // Declared first because the channel works on it: members are destroyed in reverse order, so
    // the message and channel are released before the dispatcher.
    TRODispatcher Dispatcher;
    QStringList Log;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<IROMessage> Message;
};

} // namespace

TEST_F(RODispatcherTest, ProxyCallsComeBackIntact) {
    const TInterfacePtr<ITestSvc> svc = Proxy();
    EXPECT_EQ(svc->Hello("Ann"), "Hello, Ann");

    TTestEmployee employee;
    employee.Assign(MakeTestPerson(5).get());
    employee.Department = "Billing";
    const std::unique_ptr<TTestPerson> back = svc->Echo(&employee);
    // Echo is declared for TTestPerson, yet the derived class must survive the trip both ways.
    // This is an assertion because the static_cast below is valid only for a real TTestEmployee.
    ASSERT_EQ(back->ClassName(), "TTestEmployee");
    EXPECT_EQ(static_cast<TTestEmployee *>(back.get())->Department, "Billing");
    EXPECT_EQ(back->Balance, employee.Balance);
    EXPECT_EQ(back->GetName()->Last, employee.GetName()->Last);
    EXPECT_EQ(svc->Echo(nullptr), nullptr);

    TTestIntegers values;
    for (int v : {1, 2, 39})
        values.Add(v);
    EXPECT_EQ(svc->Sum(&values), 42);
    EXPECT_EQ(svc->Sum(nullptr), 0);
    svc->Ping();

    try {
        svc->Find(17);
        FAIL() << "no exception";
    } catch (const ETestNotFound &e) {
        // The exception is raised again under its own class, and PersonID must cross over too, not
        // only the text.
        EXPECT_EQ(e.Message(), "Person 17 not found");
        EXPECT_EQ(e.PersonID, 17);
    }
    // The same message and channel serve the next call.
    EXPECT_EQ(svc->Hello("Bo"), "Hello, Bo");
}

TEST_F(RODispatcherTest, UnknownServicesAndOperationsAreNamed) {
    EXPECT_EQ(ErrorOf([&] { Proxy("NoSuchSvc")->Ping(); }),
              "EROException: Unknown service \"NoSuchSvc\"");

    // The service does not know Jump, so the request is put together by hand. The lower-case
    // service name is still found, and the error repeats the spelling of the request, not the
    // registered one.
    auto request = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    request->InitializeRequestMessage(Channel.get(), "KVRoTestLib", "testsvc", "Jump");
    request->Finalize();
    EXPECT_EQ(ErrorOf([&] { Channel->Dispatch(request.get()); }),
              "EROException: Unknown operation \"Jump\" of service \"testsvc\"");
}

TEST_F(RODispatcherTest, EveryProxyCallCleansUp) {
    // The raw pointer is for reading the counters; Message holds the spy.
    auto *spy = NewInterfaced<TCountingMessage>();
    Message = TInterfacePtr<IROMessage>(spy);
    const TInterfacePtr<ITestSvc> svc = Proxy();
    svc->Ping(); // no parameters and no result: only the stream is freed
    EXPECT_EQ(spy->Unsets, 0);
    EXPECT_EQ(spy->Frees, 1);
    svc->Hello("x");
    // The counters add up over the calls: Unsets and Frees stand at 0 and 1 after Ping, 1 and 2
    // after Hello, 2 and 3 after the failing Find.
    EXPECT_EQ(spy->Unsets, 1);
    EXPECT_EQ(spy->Frees, 2);
    EXPECT_THROW(svc->Find(1), ETestNotFound); // also when the call raises
    EXPECT_EQ(spy->Unsets, 2);
    EXPECT_EQ(spy->Frees, 3);
}

TEST_F(RODispatcherTest, RemoteServiceBuildsTheRegisteredProxyUnderItsServiceName) {
    TRORemoteService remote(Message, Channel);
    EXPECT_EQ(remote.GetService<ITestSvc>()->Hello("Cy"), "Hello, Cy");

    // One contract served under a second name: the component's name is what travels.
    Dispatcher.RegisterInvoker("OtherTestSvc", Dispatcher.FindInvoker("TestSvc"));
    Dispatcher.RegisterService("OtherTestSvc", [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TTestSvc>());
    });
    remote.SetServiceName("OtherTestSvc");
    EXPECT_EQ(remote.GetService<ITestSvc>()->Hello("Di"), "Hello, Di");
    // Both names give the same greeting, so only the log shows which one was sent.
    EXPECT_TRUE(Log.last().contains("/OtherTestSvc.Hello ok")) << Log.last().toStdString();
    remote.SetServiceName("NoSuchSvc");
    EXPECT_EQ(MessageOf([&] { remote.GetService<ITestSvc>()->Hello("x"); }),
              "EROException: Unknown service \"NoSuchSvc\"");
    remote.SetServiceName(QString());
    EXPECT_EQ(remote.GetService<ITestSvc>()->Hello("Ed"), "Hello, Ed");
}

// An invoker that knows no operation, standing for a generic one under the same name.
class TNoOperationInvoker : public TROInvoker {
public:
    // False means the operation is not known here; the caller sees the Unknown operation error,
    // not Unknown service.
    bool Invoke(TROInvokeContext &) override { return false; }
};

TEST_F(RODispatcherTest, ServesOnlyTheInvokersItIsGivenAndAContractsOwnComeFirst) {
    TRODispatcher bare;
    bare.RegisterService("TestSvc", [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TTestSvc>());
    });
    const TInterfacePtr<IROTransportChannel> channel(NewInterfaced<TLoopbackChannel>(bare));
    auto *proxy = NewInterfaced<TTestSvc_Proxy>(Message, channel, QString());
    const TInterfacePtr<ITestSvc> svc(static_cast<ITestSvc *>(proxy));
    // An implementation alone is not served: the call fails, the dispatcher was made.
    EXPECT_EQ(MessageOf([&] { svc->Hello("Al"); }), "EROException: Unknown service \"TestSvc\"");

    // A generic invoker gives way to the contract's, whichever comes first.
    bare.RegisterInvoker("TestSvc", &ROCreateInvoker<TNoOperationInvoker>);
    EXPECT_EQ(MessageOf([&] { svc->Hello("Al"); }),
              "EROException: Unknown operation \"Hello\" of service \"TestSvc\"");
    // The contract's table replaces the generic invoker registered above. Loading it a second time
    // is accepted, as it brings the same factory for the name, and a generic invoker added
    // afterwards does not push it out.
    bare.RegisterInvokers(ROTestInvokers());
    bare.RegisterInvokers(ROTestInvokers());
    bare.RegisterInvoker("testsvc", &ROCreateInvoker<TNoOperationInvoker>);
    EXPECT_EQ(svc->Hello("Al"), "Hello, Al");
    // The lookup ignores case, and the comparison relies on TestSvc being the first row of the
    // table.
    EXPECT_EQ(bare.FindInvoker("TESTSVC"), ROTestInvokers().Rows[0].Factory);

    // Two contracts answering one name with different invokers are a mistake of the program.
    static const TROInvokerRow other[] = {{u"TestSvc", &ROCreateInvoker<TNoOperationInvoker>}};
    // The refusal must leave the earlier registration in force, which the next call checks.
    EXPECT_EQ(MessageOf([&] {
                  bare.RegisterInvokers({other, 1});
              }),
              "EROException: An invoker for TestSvc is already registered");
    EXPECT_EQ(svc->Hello("Bo"), "Hello, Bo");
    // Other dispatchers of the process know nothing of it.
    EXPECT_EQ(TRODispatcher().FindInvoker("TestSvc"), nullptr);
}

TEST_F(RODispatcherTest, TheLogHasOneLinePerCallAndNoParameters) {
    const TInterfacePtr<ITestSvc> svc = Proxy();
    svc->Hello("hunter2-secret");
    EXPECT_THROW(svc->Find(31337), ETestNotFound);
    // Asserted because both entries are indexed below. A failed call is logged too, with the class
    // name of its exception.
    ASSERT_EQ(Log.size(), 2);
    EXPECT_TRUE(Log[0].contains("KVRoTestLib/TestSvc.Hello ok")) << Log[0].toStdString();
    EXPECT_FALSE(Log.join('\n').contains("hunter2"));
    EXPECT_TRUE(Log[1].contains("TestSvc.Find failed ETestNotFound")) << Log[1].toStdString();
}

namespace {

class ITestEvents : public virtual IInterface {
public:
    KV_INTERFACE_ID("{3D2A1B0C-9E8F-4A7B-8C6D-5E4F3A2B1C0D}")
    virtual void OnChanged(qint32 ID, TTestPerson *Person) = 0;
};

class TTestEvents_Writer : public TROEventWriter {
public:
    using TROEventWriter::TROEventWriter;
    // Names and order of the parameters must match the invoker below, which reads ID and then
    // Person. They are written between BeginEvent and EndEvent; the latter passes the finished
    // bytes to the repository.
    void OnChanged(const TGUID &sender, qint32 ID, TTestPerson *Person) {
        TROSerializer &s = BeginEvent("KVRoTestLib", "TestEvents", "OnChanged");
        s.WriteInteger("ID", ID);
        s.WriteStruct("Person", Person, TTestPerson::StaticClassInfo());
        EndEvent(sender);
    }
};

class TTestEvents_Invoker : public TROEventInvoker {
public:
    // Returns false before reading anything when the event is not its own. The person is owned
    // here and only lent to the handler, so it is freed whether OnChanged returns or throws, and a
    // handler must not keep the pointer.
    bool Invoke(const QString &eventName, IROMessage &message, IInterface *target) override {
        if (eventName != u"OnChanged")
            return false;
        qint32 id = 0;
        message.Serializer().ReadInteger("ID", id);
        const std::unique_ptr<TTestPerson> person =
            ROReadStructValue<TTestPerson>(message.Serializer(), "Person");
        As<ITestEvents>(target)->OnChanged(id, person.get());
        return true;
    }
};

class TRepository : public TInterfacedObject, public IROEventRepository {
    KV_INTERFACES(TInterfacedObject, IROEventRepository)
public:
    QList<QByteArray> Events;
    QString Sessions;
    bool ExcludeSender = false;
    void StoreEventData(const TGUID &, const QByteArray &data, bool excludeSender, bool,
                        const QString &sessionList) override {
        Events << data;
        ExcludeSender = excludeSender;
        Sessions = sessionList;
    }
};

class THandler : public TInterfacedObject, public ITestEvents {
    KV_INTERFACES(TInterfacedObject, ITestEvents)
public:
    QString Seen;
    bool Raise = false;
    void OnChanged(qint32 ID, TTestPerson *Person) override {
        // Recorded before the throw, so Seen is set even when the handler fails. A null person
        // shows as a dash in place of the name.
        Seen = QStringLiteral("%1 %2").arg(ID).arg(Person ? Person->GetName()->First : "-");
        if (Raise)
            throw Exception("handler failed");
    }
};

} // namespace

TEST(ROEvents, AWrittenEventReachesItsHandler) {
    RegisterROTestTypes();
    // The name must be the one the writer passes to BeginEvent, or the event finds no invoker.
    RegisterEventInvokerClass("TestEvents", &ROCreateEventInvoker<TTestEvents_Invoker>);
    auto *repository = NewInterfaced<TRepository>();
    TInterfacePtr<IROEventRepository> holdRepository(repository);
    auto *writer = NewInterfaced<TTestEvents_Writer>(holdRepository);
    TInterfacePtr<IROEventWriter> holdWriter(writer);
    writer->SetSessionList("{A},{B}");
    writer->OnChanged(TGUID::NewGuid(), 8, MakeTestPerson(8).get());
    ASSERT_EQ(repository->Events.size(), 1);
    // The test sets no such flag, so true is what the writer sends by default.
    EXPECT_TRUE(repository->ExcludeSender);
    EXPECT_EQ(repository->Sessions, "{A},{B}");

    auto *handler = NewInterfaced<THandler>();
    TInterfacePtr<IInterface> holdHandler(static_cast<IInterface *>(handler));
    auto message = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    message->ReadFromBytes(repository->Events[0]);
    EXPECT_EQ(message->MessageKind(), TROMessageKind::Event);
    EXPECT_TRUE(ROInvokeEvent(*message, handler));
    EXPECT_EQ(handler->Seen, "8 Zoë");

    // A raising handler still lets the invoker free what it read (the sanitizers watch).
    handler->Raise = true;
    // Invoking reads the parameters out of the message, so the stored bytes are loaded again
    // before each further attempt.
    message->ReadFromBytes(repository->Events[0]);
    EXPECT_THROW(ROInvokeEvent(*message, handler), Exception);
    UnregisterEventInvokerClass("TestEvents");
    message->ReadFromBytes(repository->Events[0]);
    EXPECT_FALSE(ROInvokeEvent(*message, handler));
}

// Valid requests, bent at random: every answer must be a message the client can read, and the
// dispatcher must go on serving. Run under the sanitizers.
TEST_F(RODispatcherTest, RandomFramesNeverBreakTheServer) {
    std::vector<QByteArray> seeds;
    // Runs one call against a channel that only records. EAbort ends the call as soon as the
    // request bytes exist, so no server is needed and no answer has to be made up.
    const auto capture = [&](const std::function<void(ITestSvc &)> &call) {
        struct TCapture : TROTransportChannel {
            std::vector<QByteArray> *Out;
            QByteArray IntDispatch(const QByteArray &request) override {
                Out->push_back(request);
                throw EAbort();
            }
        };
        auto *c = NewInterfaced<TCapture>();
        c->Out = &seeds;
        TInterfacePtr<IROTransportChannel> channel(c);
        auto *proxy = NewInterfaced<TTestSvc_Proxy>(Message, channel);
        TInterfacePtr<ITestSvc> svc(static_cast<ITestSvc *>(proxy));
        try {
            call(*svc);
        } catch (const EAbort &) {
        }
    };
    TTestPeople people;
    capture([](ITestSvc &s) { s.Hello("seed"); });
    capture([](ITestSvc &s) { s.Echo(MakeTestPerson(1).get()); });
    capture([](ITestSvc &s) {
        TTestEmployee e;
        e.Nick = "n";
        s.Echo(&e);
    });
    capture([](ITestSvc &s) {
        TTestIntegers v;
        v.Add(1);
        v.Add(2);
        s.Sum(&v);
    });
    capture([](ITestSvc &s) { s.Find(3); });
    capture([](ITestSvc &s) { s.Ping(); });
    ASSERT_EQ(seeds.size(), 6u);

    // Otherwise each of the 100000 rounds would add a line to Log.
    Dispatcher.OnLog = nullptr;
    // The fixed seed makes a failing round come back on the next run of the same build.
    std::mt19937 random(20240601);
    const auto byte = [&] { return char(random() & 0xFF); };
    int answered = 0, refused = 0;
    for (int round = 0; round < 100000; ++round) {
        QByteArray frame = seeds[random() % seeds.size()];
        switch (random() % 5) {
        case 0: // flip a few bytes
            for (int i = 0, n = 1 + int(random() % 4); i < n; ++i)
                frame[random() % frame.size()] = byte();
            break;
        case 1: // cut it short
            // The new length is at least one byte less than the old and may be 0.
            frame.truncate(random() % frame.size());
            break;
        case 2: // bytes inserted
            frame.insert(random() % frame.size(), QByteArray(1 + int(random() % 8), byte()));
            break;
        case 3: // a huge length or count somewhere after the header
            if (frame.size() > 28) {
                // The offset leaves room for the four bytes: a frame of 40 gives 24 to 35, so at
                // most bytes 35 to 38 are overwritten and the length stays 40. The size check
                // above also keeps the modulo from being taken by zero.
                const qsizetype at = 24 + random() % (frame.size() - 28);
                frame.replace(at, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
            }
            break;
        default: // noise
            frame = QByteArray(int(random() % 200), '\0');
            for (char &c : frame)
                c = byte();
            // About half of the noise gets a fixed eight-byte start; a shorter frame is replaced
            // whole and grows to eight. The explicit length is needed because the literal contains
            // zero bytes.
            if (random() % 2)
                frame.replace(0, std::min<qsizetype>(frame.size(), 8),
                              QByteArray("KVRO\x01\x01\x00\x00", 8));
        }
        TROServerSession session;
        const QByteArray answer = Dispatcher.Dispatch(frame, session);
        auto reply = NewInterfaced<TROBinMessage>();
        TInterfacePtr<IROMessage> hold(reply);
        reply->Load(answer); // always a readable message
        if (reply->MessageKind() == TROMessageKind::Response) {
            ++answered;
        } else {
            ASSERT_EQ(reply->MessageKind(), TROMessageKind::Exception);
            ++refused;
            EXPECT_THROW(reply->RaiseException(), Exception);
        }
        // The client side reads bent answers as safely.
        if (round % 4 == 0 && !answer.isEmpty()) {
            QByteArray bent = answer;
            bent[random() % bent.size()] = byte();
            // An Exception is a fair outcome for a bent answer; something of another type would
            // escape and fail the test.
            try {
                reply->ReadFromBytes(bent);
                const std::unique_ptr<TTestPerson> person =
                    ROReadStructValue<TTestPerson>(reply->Serializer(), "Result");
            } catch (const Exception &) {
            }
        }
    }
    // Both paths must have been taken often, or the rounds would prove little.
    EXPECT_GT(answered, 1000);
    EXPECT_GT(refused, 10000);
    EXPECT_EQ(Proxy()->Hello("after"), "Hello, after");
}
