/*
 * Checks event delivery with a real server thread and one or more clients. A test first polls so
 * that the server knows the session, then raises events through a writer that stores them straight
 * in the server's repository. It polls again, by hand or by the receiver's timer, and compares
 * what the handler recorded with what was raised. A session refused by the server's check gets an
 * exception from its poll instead.
 */
#include "KVTestLib_Intf.h"
#include "LocalServer.h"
#include "ROLocalServerThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

// Server events end to end: the local server stores them per session, each client's event
// receiver polls for its own over TCP and hands them to its handlers.

namespace {

class TPersonHandler : public TInterfacedObject, public IClinicEvt {
    KV_INTERFACES(TInterfacedObject, IClinicEvt)
public:
    void PersonChanged(TClinicPerson *Person, TClinicColour Colour) override {
        // The name is recorded before the throw, so a failing call still counts, and the flag
        // clears itself so that just one call fails.
        Calls << Person->Name();
        if (RaiseOnce) {
            RaiseOnce = false;
            throw EClinicClosed(QStringLiteral("handler failed"));
        }
    }
    void Cleared() override { Calls << QStringLiteral("Cleared"); }

    QStringList Calls;
    bool RaiseOnce = false;
};

// One client session: its own message (so its own client ID), a channel and a receiver.
struct TClient {
    explicit TClient(const TROLocalServerThread &server)
        : Message(TROLocalServerThread::CreateMessage()) {
        Receiver.SetName(QStringLiteral("Events"));
        Receiver.SetChannel(server.CreateChannel());
        Receiver.SetMessage(Message);
        Receiver.SetServiceName(QStringLiteral("ZOLTEventSvc"));
        Receiver.RegisterEventHandler(QStringLiteral("clinicevt"), Handler.get());
    }
    // The receiver was given a bare handler pointer, so it is unregistered in the destructor body,
    // while Receiver and Handler both still exist.
    ~TClient() { Receiver.UnregisterEventHandler(QStringLiteral("ClinicEvt"), Handler.get()); }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<TPersonHandler> Handler{NewInterfaced<TPersonHandler>()};
    TROEventReceiver Receiver;
};

TInterfacePtr<IClinicEvt_Writer> Writer(TROLocalServerThread &server) {
    const TInterfacePtr<IROEventRepository> repository(&server.Events());
    return TInterfacePtr<IClinicEvt_Writer>::Query(
        FindEventWriterClass(IClinicEvt::IID)(repository));
}

void RaisePersonChanged(IClinicEvt_Writer &writer, const TGUID &sender, const QString &name) {
    TClinicPerson person;
    person.SetName(name);
    writer.PersonChanged(sender, &person, TClinicColour::ccGreen);
}

// Runs the event loop until the condition holds or five seconds pass.
bool WaitUntil(const std::function<bool()> &condition) {
    QDeadlineTimer deadline(5000);
    // The receiver's timer fires only while events are processed. The condition is evaluated once
    // more after the loop, so one met in the last turn counts even if the deadline has passed.
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

TEST(EventPoll, AnEventRaisedForASessionReachesThatSessionsPollAndNotAnExcludedOne) {
    TROLocalServerThread server;
    TClient a(server), b(server), c(server);
    // A session is known to the server from its first poll.
    for (TClient *client : {&a, &b, &c})
        EXPECT_EQ(client->Receiver.Poll(), 0);
    const TInterfacePtr<IROEventWriter> made =
        FindEventWriterClass(IClinicEvt::IID)(TInterfacePtr<IROEventRepository>(&server.Events()));
    // The list settings sit on TROEventWriter, not on the contract's interface. Both pointers lead
    // to one object, so what is set here applies to events raised through writer.
    auto *settings = static_cast<TROEventWriter *>(made.get());
    const TInterfacePtr<IClinicEvt_Writer> writer = TInterfacePtr<IClinicEvt_Writer>::Query(made);

    struct Case {
        const char *Name;
        QString Sessions;
        bool Exclude;
        TGUID Sender; // the sender's own session never gets its event here
        QString Reached;
    };
    // In the first row the list holds A and is no exclusion, so only A is reached. In the second B
    // is shut out, leaving A and C. In the third the empty list means everyone, but the sender A
    // is left out, leaving B and C.
    const std::vector<Case> cases{
        {"for A", a.Message->ClientID().ToString(), false, c.Message->ClientID(), "A"},
        {"for all but B", b.Message->ClientID().ToString(), true, TGUID(), "AC"},
        {"for all but the sender", QString(), false, a.Message->ClientID(), "BC"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.Name);
        // Both settings stay on the writer until changed, so each case sets the two of them.
        settings->SetSessionList(test.Sessions);
        settings->SetExcludeSessionList(test.Exclude);
        RaisePersonChanged(*writer, test.Sender, QString::fromLatin1(test.Name));
        QString reached;
        const std::pair<TClient *, char> clients[] = {{&a, 'A'}, {&b, 'B'}, {&c, 'C'}};
        for (const auto &[client, letter] : clients) {
            client->Handler->Calls.clear();
            const int count = client->Receiver.Poll();
            if (count > 0) {
                reached += QLatin1Char(letter);
                EXPECT_EQ(client->Handler->Calls, QStringList({QString::fromLatin1(test.Name)}));
            }
        }
        EXPECT_EQ(reached, test.Reached);
    }
}

TEST(EventPoll, OnlyASessionThatPassesTheCheckMayPoll) {
    const TGUID allowed{"{0D5F2A11-6C3B-4E7A-9F10-2B4C6D8E0A12}"};
    TROLocalServerThread server([&](TLocalServer &s) {
        // The setup runs in the server's thread before the server starts. The check keeps a
        // reference to allowed, which is therefore declared ahead of the server and outlives it.
        s.Events().SessionCheck = [&](const TROServerSession &session) {
            return session.ClientID == allowed;
        };
    });
    TClient stranger(server), member(server);
    member.Message->SetClientID(allowed);
    try {
        stranger.Receiver.Poll();
        FAIL() << "no exception";
    } catch (const EROSessionNotFound &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The session is not known to the server"));
    }
    EXPECT_EQ(member.Receiver.Poll(), 0);
    // The refused poll must not leave a session behind.
    EXPECT_EQ(server.Events().Sessions(), QList<TGUID>({allowed}));
}

TEST(EventPoll, TheTimerDeliversAndAFailingHandlerLosesNoOtherEvent) {
    TROLocalServerThread server;
    TClient client(server);
    client.Receiver.Poll();
    client.Handler->RaiseOnce = true;
    QStringList errors;
    client.Receiver.OnPollException = [&](const Exception &e) { errors << e.Message(); };
    const TInterfacePtr<IClinicEvt_Writer> writer = Writer(server);
    RaisePersonChanged(*writer, TGUID(), QStringLiteral("first"));
    RaisePersonChanged(*writer, TGUID(), QStringLiteral("second"));
    writer->Cleared(TGUID());

    client.Receiver.SetInterval(20);
    client.Receiver.SetActive(true);
    // All three calls arrive although the first one raises; its error goes to OnPollException and
    // does not end the delivery.
    EXPECT_TRUE(WaitUntil([&] { return client.Handler->Calls.size() == 3; }));
    client.Receiver.SetActive(false);
    EXPECT_EQ(client.Handler->Calls, QStringList({"first", "second", "Cleared"}));
    EXPECT_EQ(errors, QStringList({"handler failed"}));

    // A failed poll goes to the same handler, and the timer keeps going.
    client.Receiver.SetChannel(TROLocalServerThread().CreateChannel());
    // The server made in the line above was a temporary and has already stopped, so its port no
    // longer answers.
    client.Receiver.SetActive(true);
    // One error is there already, so three means two failed polls: the timer survived the first.
    EXPECT_TRUE(WaitUntil([&] { return errors.size() >= 3; }));
    client.Receiver.SetActive(false);
    EXPECT_TRUE(errors.last().startsWith(QString::fromLatin1(ROMessages::NoConnection)))
        << errors.last().toStdString();
}

TEST(EventPoll, ABacklogLargerThanOneAnswerArrivesInOnePoll) {
    TROLocalServerThread server([](TLocalServer &s) { s.Events().SetMaxAnswerBytes(300); });
    TClient client(server);
    client.Receiver.Poll();
    const TInterfacePtr<IClinicEvt_Writer> writer = Writer(server);
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        names << QStringLiteral("person %1").arg(i);
        RaisePersonChanged(*writer, TGUID(), names.last());
    }
    // The 40 names alone come to 350 characters (ten of 8, thirty of 9), more than the 300 bytes
    // set for one answer, so this single Poll has to fetch more than one.
    EXPECT_EQ(client.Receiver.Poll(), 40);
    EXPECT_EQ(client.Handler->Calls, names);
}
