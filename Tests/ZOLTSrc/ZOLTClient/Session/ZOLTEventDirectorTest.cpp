// The event director against an event service of the test's own, in-process: counted
// subscriptions, what is queued while inactive, data changes as bus messages, bad events inside
// a poll, and the long-process handlers.

#include "ZOLTEventDirectorTestSupport.h"

#include "uZOLTLongProcessQueueSvcClient.h"

#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include "RO/EventRepository.h"
#include "RO/Exceptions.h"
#include "RO/RO.h"
#include "RO/Server.h"

#include "ExceptionText.h"
#include "WaitFor.h"

#include <QMutex>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the event service was asked, and its store of events.
struct TEventServer {
    // One line per recorded call in order of arrival, such as "RegisterGeneralDataIDs
    // Patients,Doctors". The tests read and empty it through TakeCalls.
    QStringList Calls;
    // The server refuses every call.
    bool Down = false;
    // The writers of the tests put events in here, and the poll operation of TInProcessChannel
    // takes them out.
    TInterfacePtr<TROMemoryEventRepository> Events{NewInterfaced<TROMemoryEventRepository>()};
};

// Records what it is asked and does nothing else. It does not filter events by subscription, so an
// event addressed to the session arrives whether or not its data type was registered.
class TFakeEventSvc : public TZOLTEventSvc_ServiceImpl {
public:
    explicit TFakeEventSvc(TEventServer &Server)
        : FServer(Server) {}
    void RegisterGeneralDataIDs(TZOLTStringArray *IDs) override {
        Note("RegisterGeneralDataIDs", IDs);
    }
    void UnregisterGeneralDataIDs(TZOLTStringArray *IDs) override {
        Note("UnregisterGeneralDataIDs", IDs);
    }
    void RegisterEventIDs(TZOLTStringArray *IDs) override { Note("RegisterEventIDs", IDs); }
    void UnregisterEventIDs(TZOLTStringArray *IDs) override { Note("UnregisterEventIDs", IDs); }
    void SyncEventIDs(TZOLTStringArray *IDs) override { Note("SyncEventIDs", IDs); }

private:
    // Joins the IDs with commas in the order received, so the tests check order as well as
    // content. A null array counts as empty and leaves the operation name with a space after it.
    void Note(const char *Operation, const TZOLTStringArray *IDs) {
        QStringList Items;
        for (int I = 0; IDs && I < IDs->Count(); ++I)
            Items << IDs->GetItems(I);
        FServer.Calls << QLatin1String(Operation) + u' ' + Items.join(u',');
    }
    TEventServer &FServer;
};

// Records the calls the handlers are expected to make. The two list operations return null, and
// registration for a user's processes leaves no trace in Calls.
class TFakeLongProcessQueueSvc : public TZOLTLongProcessQueueSvc_ServiceImpl {
public:
    explicit TFakeLongProcessQueueSvc(TEventServer &Server)
        : FServer(Server) {}
    void CancelProcess(TZOLTProcessIDs *) override { Note("CancelProcess"); }
    std::unique_ptr<TZOLTLongProcessStatuses> ListAllProcesses() override { return nullptr; }
    std::unique_ptr<TZOLTLongProcessStatuses> ListUserProcesses() override { return nullptr; }
    // Notes the first ID alone, so the array must hold at least one. The test registers a single
    // process at a time.
    void RegisterForProcessStatus(TZOLTProcessIDs *IDs) override {
        Note("RegisterForProcessStatus " + IDs->GetItems(0));
    }
    void UnregisterForProcessStatus(TZOLTProcessIDs *IDs) override {
        Note("UnregisterForProcessStatus " + IDs->GetItems(0));
    }
    void RegisterForUserProcessesStatus(TZOLTProcessIDs *) override {}
    void UnregisterForUserProcessesStatus() override {}
    void RegisterForAllProcessesStatus() override { Note("RegisterForAllProcessesStatus"); }
    void UnregisterForAllProcessesStatus() override { Note("UnregisterForAllProcessesStatus"); }

private:
    void Note(const QString &Call) { FServer.Calls << Call; }
    TEventServer &FServer;
};

// Hands each request to a dispatcher serving the fakes; refuses all while the server is down.
class TInProcessChannel : public TROTransportChannel {
public:
    explicit TInProcessChannel(TEventServer &Server)
        : FServer(Server) {
        // The dispatcher needs the invokers of both libraries to turn a request into a call on one
        // of the fakes.
        FDispatcher.RegisterInvokers(ZOLTServerSharedLib_Invokers());
        FDispatcher.RegisterInvokers(ZOLTServerLongProcessQueueLib_Invokers());
        // The factory builds a fake on request, so whatever has to outlast a call is kept in
        // TEventServer and not in the service object.
        FDispatcher.RegisterService(QStringLiteral("ZOLTEventSvc"), [this](TROServerSession &) {
            return TInterfacePtr<IInterface>(NewInterfaced<TFakeEventSvc>(FServer));
        });
        FDispatcher.RegisterService(
            QStringLiteral("ZOLTLongProcessQueueSvc"), [this](TROServerSession &) {
                return TInterfacePtr<IInterface>(NewInterfaced<TFakeLongProcessQueueSvc>(FServer));
            });
        // Polling is no method of the fake service. It is registered as a separate operation under
        // the same service name and answered straight from the event store.
        FDispatcher.RegisterOperation(
            QStringLiteral("ZOLTEventSvc"), QString::fromLatin1(ROEventPoll::OperationName),
            [this](TROInvokeContext &Context) {
                bool More = false;
                // Events are taken for the client ID of the caller. SetUp adds a session under
                // that ID and the writers address the same one; if they differed, nothing would
                // arrive. More is passed on with the answer.
                const QList<QByteArray> Events =
                    FServer.Events->TakeEvents(Context.Session().ClientID, 1 << 20, &More);
                ROWriteEventPollAnswer(Context.Response().Serializer(), Events, More);
            });
    }

protected:
    // The check comes before the dispatch, so a refused request leaves no line in Calls. Polls
    // pass through here as well and fail in the same way.
    QByteArray IntDispatch(const QByteArray &Request) override {
        if (FServer.Down)
            throw EROException(QStringLiteral("No connection available"));
        return FDispatcher.Dispatch(Request, FSession);
    }

private:
    TEventServer &FServer;
    TRODispatcher FDispatcher;
    // One session serves all requests of this channel, as there is a single client.
    TROServerSession FSession;
};

// Every bus message, one line each.
class TBusRecorder : public TInterfacedObject, public IZOLTMessageReceiver {
    KV_INTERFACES(TInterfacedObject, IZOLTMessageReceiver)
public:
    // Builds one line from the message type and whatever the message carries. An integer ID gives
    // "Patients edited #5", a text ID "Codes added 'A1'". Related IDs follow in list order, with
    // the # after the number there: "+Patients:4#".
    void HandMessageEx(TObject *, TZOLTMessage *Msg) override {
        // Indexed by the value of ChangeType, so the order must stay that of the enumeration.
        static const char *const Kinds[] = {"added", "edited", "deleted"};
        QString Line = Msg->MessageTypeID;
        if (const auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg)) {
            Line += u' ' + QLatin1String(Kinds[int(Change->ChangeType)]);
            if (const auto *ByInteger = dynamic_cast<const TZOLTMessageIntegerID *>(Change))
                Line += QStringLiteral(" #%1").arg(ByInteger->ID);
            if (const auto *ByText = dynamic_cast<const TZOLTMessageStringID *>(Change))
                Line += QStringLiteral(" '%1'").arg(ByText->ID);
            // The cast is there to call RelatedDataIDList through a const pointer. The list is
            // only read.
            auto &Related = const_cast<TZOLTDataChangeMessage *>(Change)->RelatedDataIDList();
            for (int I = 0; I < Related.Count(); ++I)
                Line += QStringLiteral(" +%1:%2%3")
                            .arg(Related.Items(I)->DataID, Related.Items(I)->ID,
                                 Related.Items(I)->IsInteger ? QStringLiteral("#") : QString());
        }
        if (const auto *Status = dynamic_cast<TZOLTLongProcQueueMessageStatus *>(Msg))
            Line += u' ' + Status->Status->ProcessID() + u' ' + Status->Status->StatusMsg();
        // The line is stored before the exception is raised, so a message whose receiver fails can
        // still be seen in Lines.
        Lines << Line;
        if (Raise)
            throw Exception(QStringLiteral("a window failed"));
    }
    QStringList Lines;
    bool Raise = false;
};

// Warnings of the event receiver, captured.
QMutex CapturedLock;
// Guarded by CapturedLock, because Qt may call a message handler from any thread.
QStringList Captured;
// qInstallMessageHandler takes a plain function pointer, so the result goes into globals. Other
// output is dropped, not passed on, while this handler is installed.
void CaptureWarning(QtMsgType Type, const QMessageLogContext &Context, const QString &Text) {
    if (Type == QtWarningMsg && qstrcmp(Context.category, "kelva.ro.events") == 0) {
        const QMutexLocker Lock(&CapturedLock);
        Captured << Text;
    }
}

// Joins the director to the in-process channel and puts a recorder on the message bus. Calls to
// the server are then checked through TakeCalls and deliveries through Bus->Lines. SetUp leaves
// the director inactive, and the tests activate it themselves.
class ZOLTEventDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bus = NewInterfaced<TBusRecorder>();
        Globals->MessageReceiverList->Add(TInterfacePtr<IZOLTMessageReceiver>(Bus.get()));
        Channel = TInterfacePtr<IROTransportChannel>(NewInterfaced<TInProcessChannel>(Server));
        Message = Globals->Message();
        // The store must know the client ID before events are written for it. It is the ID of the
        // message that the director polls with.
        Server.Events->AddSession(Message->ClientID());
        Director = ZOLTEventDirector();
        ASSERT_NE(Director, nullptr);
        // Polling every 5 ms keeps the waits of the tests short.
        Director->SetPollIntervalInMS(5);
        Director->SetConnection(Channel, Message);
    }
    void TearDown() override {
        // Polling stops first, so no event is delivered while the recorder is taken off the bus
        // and the channel goes away.
        Director->SetActive(false);
        // The long-process test puts a proxy here that was made on this test's channel, so it must
        // not stay behind in the globals.
        Globals->LongProcessQueueSvc.reset();
        Globals->MessageReceiverList->Remove(TInterfacePtr<IZOLTMessageReceiver>(Bus.get()));
    }

    TInterfacePtr<IROEventRepository> Store() const {
        return TInterfacePtr<IROEventRepository>(Server.Events.get());
    }
    // Writes a data change into the store as the server would. Nothing reaches the bus until the
    // director polls. The ID is text even when IsInteger is set, which lets a test send an integer
    // ID that cannot be converted.
    void RaiseChange(const QString &DataID, const QString &ID, bool IsInteger,
                     TZOLTGeneralDataChangeType Type,
                     const QList<std::tuple<QString, QString, bool>> &Related = {}) {
        TZOLTDataChangeInfo Info;
        Info.SetDataID(DataID);
        Info.SetID(ID);
        Info.SetIsInteger(IsInteger);
        Info.SetChangeType(Type);
        for (const auto &[RelatedDataID, RelatedID, RelatedIsInteger] : Related) {
            TZOLTDataChangeID *Item = Info.RelatedDataIDList()->Add();
            Item->SetDataID(RelatedDataID);
            Item->SetID(RelatedID);
            Item->SetIsInteger(RelatedIsInteger);
        }
        TInterfacePtr<TZOLTGeneralDataEvt_Writer> Writer(
            NewInterfaced<TZOLTGeneralDataEvt_Writer>(Store()));
        // Addresses the event to the test's own session, the one the polls come from.
        Writer->SetSessionList(Message->ClientID().ToString());
        Writer->DataChangeEvent(TGUID(), &Info);
    }
    // Returns the calls and empties the list, so each expectation covers just what happened since
    // the last one.
    QStringList TakeCalls() { return std::exchange(Server.Calls, QStringList()); }

    // Declared before the other members and so destroyed after them: the channel and its fakes
    // hold a reference to it.
    TEventServer Server;
    TDirectorGlobalsHolder Globals;
    TInterfacePtr<TBusRecorder> Bus;
    TInterfacePtr<IROTransportChannel> Channel;
    TInterfacePtr<IROMessage> Message;
    TZOLTEventDirector *Director = nullptr;
};

} // namespace

TEST_F(ZOLTEventDirectorTest, SubscriptionsAreCountedAndTheServerHearsOfTheFirstAndTheLast) {
    Director->SetActive(true);
    // The director has a handler of its own for data changes, so this event ID is sent even when
    // no window has registered anything. It is also the 1 in the handler counts below.
    EXPECT_EQ(TakeCalls(), QStringList({"SyncEventIDs ZOLTGeneralDataEvt"}));

    // Three windows ask for the same type, but the server is called for the first one only. The
    // others just raise the count.
    for (int Window = 0; Window < 3; ++Window)
        Director->AddDataTypeID(QStringLiteral("Patients"));
    EXPECT_EQ(TakeCalls(), QStringList({"RegisterGeneralDataIDs Patients"}));
    EXPECT_EQ(Director->DataTypeRefCount(QStringLiteral("Patients")), 3);
    // Two removals bring the count from 3 to 1, and a name that was not registered is ignored. No
    // call goes out until the third removal reaches 0.
    Director->RemoveDataTypeID(QStringLiteral("Patients"));
    Director->RemoveDataTypeID(QStringLiteral("Patients"));
    Director->RemoveDataTypeID(QStringLiteral("Unknown"));
    EXPECT_EQ(TakeCalls(), QStringList());
    Director->RemoveDataTypeID(QStringLiteral("Patients"));
    EXPECT_EQ(TakeCalls(), QStringList({"UnregisterGeneralDataIDs Patients"}));
    EXPECT_EQ(Director->DataTypeIDs(), QStringList());

    // Two IDs are given with one handler. The mismatch must be found before anything is
    // registered, so the count stays at the director's own handler.
    EXPECT_EQ(MessageOf([&] {
                  Director->RegisterEventHandlers({QStringLiteral("ZOLTGeneralServerEvt"),
                                                   QStringLiteral("ZOLTGeneralUserEvt")},
                                                  {Bus.get()});
              }),
              "Exception: EventIDs and EventHandlers counts do not match!");
    EXPECT_EQ(Director->EventHandlerCount(), 1);
}

TEST_F(ZOLTEventDirectorTest, WhatIsRegisteredWhileInactiveIsSentAtTheNextActivation) {
    Director->AddDataTypeID(QStringLiteral("Patients"));
    Director->AddDataTypeID(QStringLiteral("Doctors"));
    Director->AddDataTypeID(QStringLiteral("Gone"));
    // The count of Gone is back at 0 and the server has not heard of it, yet the removal is
    // remembered and sent at the activation.
    Director->RemoveDataTypeID(QStringLiteral("Gone"));
    Director->RegisterEventHandlers({QStringLiteral("ZOLTGeneralServerEvt")}, {Bus.get()});
    EXPECT_EQ(MessageOf([&] { Director->SyncEventIDsWithServer(); }),
              "Exception: Cannot sync IDs with server when not active!");
    EXPECT_EQ(TakeCalls(), QStringList());

    Director->SetActive(true);
    // The order is event IDs, then removals, then the types still wanted, in the order they were
    // added.
    EXPECT_EQ(TakeCalls(), QStringList({"SyncEventIDs ZOLTGeneralDataEvt,ZOLTGeneralServerEvt",
                                        "UnregisterGeneralDataIDs Gone",
                                        "RegisterGeneralDataIDs Patients,Doctors"}));

    // A connection change deactivates; what changes meanwhile waits again.
    Director->SetConnection(Channel, Message);
    EXPECT_FALSE(Director->Active());
    Director->RemoveDataTypeID(QStringLiteral("Doctors"));
    Director->UnregisterEventHandlers({QStringLiteral("ZOLTGeneralServerEvt")});
    EXPECT_EQ(TakeCalls(), QStringList());
    Director->SetActive(true);
    // Patients is sent again though nothing about it changed, since an activation registers the
    // whole set. Gone is missing because its removal was already delivered the first time.
    EXPECT_EQ(TakeCalls(),
              QStringList({"SyncEventIDs ZOLTGeneralDataEvt", "UnregisterGeneralDataIDs Doctors",
                           "RegisterGeneralDataIDs Patients"}));
}

TEST_F(ZOLTEventDirectorTest, AServerThatCannotBeReachedChangesNothing) {
    // The activation fails at its first call. The exception must reach the caller and leave the
    // director inactive, with no receiver.
    Server.Down = true;
    EXPECT_EQ(MessageOf([&] { Director->SetActive(true); }),
              "EROException: No connection available");
    EXPECT_FALSE(Director->Active());
    EXPECT_EQ(Director->Receiver(), nullptr);
    // Works although the server is down, because an inactive director just notes the type and
    // makes no call.
    Director->AddDataTypeID(QStringLiteral("Patients"));

    Server.Down = false;
    Director->SetActive(true);
    // The failed activation left nothing half done: the next one sends the complete set, including
    // the type added in between.
    EXPECT_EQ(TakeCalls(),
              QStringList({"SyncEventIDs ZOLTGeneralDataEvt", "RegisterGeneralDataIDs Patients"}));

    // Active: a refused subscription raises and leaves no count; a refused removal is kept for
    // the next activation, and the window that removed it goes on.
    Server.Down = true;
    EXPECT_EQ(MessageOf([&] { Director->AddDataTypeID(QStringLiteral("Doctors")); }),
              "EROException: No connection available");
    EXPECT_EQ(Director->DataTypeRefCount(QStringLiteral("Doctors")), 0);
    // The refusal is not raised here, unlike in AddDataTypeID above.
    Director->RemoveDataTypeID(QStringLiteral("Patients"));
    Server.Down = false;
    Director->SetActive(false);
    Director->SetActive(true);
    // No registration follows: the count of Doctors was taken back when it was refused, and
    // Patients is no longer wanted. What remains is the removal that could not be sent.
    EXPECT_EQ(TakeCalls(), QStringList({"SyncEventIDs ZOLTGeneralDataEvt",
                                        "UnregisterGeneralDataIDs Patients"}));
}

TEST_F(ZOLTEventDirectorTest, DataChangesArriveOnTheBusByDataIDWithTheirRelatedIDsInOrder) {
    // Patients is the one type registered, but the fake service does not filter, so the changes to
    // Appointments and Codes arrive as well.
    Director->AddDataTypeID(QStringLiteral("Patients"));
    Director->SetActive(true);
    // The three events cover an integer ID with related IDs, a text ID and a plain integer ID. One
    // related ID is an integer and the other is text, to see that both kinds get through.
    RaiseChange("Appointments", "17", true, TZOLTGeneralDataChangeType::gdctEdited,
                {{"Patients", "4", true}, {"Doctors", "D-2", false}});
    RaiseChange("Codes", "A1", false, TZOLTGeneralDataChangeType::gdctAdded);
    RaiseChange("Patients", "4", true, TZOLTGeneralDataChangeType::gdctDeleted);

    // The timer polls every few milliseconds.
    ASSERT_TRUE(WaitFor([&] { return Bus->Lines.size() >= 3; }));
    EXPECT_EQ(Bus->Lines, QStringList({"Appointments edited #17 +Patients:4# +Doctors:D-2",
                                       "Codes added 'A1'", "Patients deleted #4"}));
}

TEST_F(ZOLTEventDirectorTest, ABadEventInsideAPollIsLoggedAndPollingGoesOn) {
    Director->SetActive(true);
    // The previous handler has to be back before the first ASSERT, because a failing ASSERT leaves
    // the test at once and the capture would stay installed. For that reason Arrived is stored
    // here and checked later.
    const QtMessageHandler Previous = qInstallMessageHandler(CaptureWarning);
    // Marked as an integer ID but not convertible to one. The event is logged and dropped, and the
    // good one behind it must still come through.
    RaiseChange("Patients", "not a number", true, TZOLTGeneralDataChangeType::gdctEdited);
    RaiseChange("Patients", "5", true, TZOLTGeneralDataChangeType::gdctEdited);
    const bool Arrived = WaitFor([&] { return !Bus->Lines.isEmpty(); });
    // A window that raises does not stop the poll either.
    Bus->Raise = true;
    RaiseChange("Patients", "6", true, TZOLTGeneralDataChangeType::gdctEdited);
    RaiseChange("Patients", "7", true, TZOLTGeneralDataChangeType::gdctEdited);
    // The result is not checked here, since the comparison of Lines below reports a missing
    // message.
    WaitFor([&] { return Bus->Lines.size() >= 3; });
    qInstallMessageHandler(Previous);

    ASSERT_TRUE(Arrived);
    // Changes 6 and 7 are listed although the recorder raised on both, as it stores the line
    // first.
    EXPECT_EQ(Bus->Lines,
              QStringList({"Patients edited #5", "Patients edited #6", "Patients edited #7"}));
    const QMutexLocker Lock(&CapturedLock);
    // One warning for the ID that is no number and one for each of the two changes on which the
    // recorder raised.
    ASSERT_GE(Captured.size(), 3);
    EXPECT_TRUE(Captured[0].contains("'not a number' is not a valid integer value"))
        << Captured[0].toStdString();
    EXPECT_TRUE(Captured[1].contains("a window failed"));
    // The list is global, so it is emptied for the next test that captures.
    Captured.clear();
}

TEST_F(ZOLTEventDirectorTest, ReregisteringSendsEverythingAgainAndEachEventComesOnce) {
    Director->AddDataTypeID(QStringLiteral("Patients"));
    Director->SetActive(true);
    // Drops the calls of the activation, so what follows shows the reregistration alone.
    TakeCalls();
    // The message goes to every receiver on the list, so the recorder notes it as well. This is
    // the first of the two lines expected at the end.
    Globals->MessageReceiverList->SendMessage(nullptr,
                                              QString(ZOLTMessagesMW.ReregisterEventReceivers));
    // The calls are there as soon as SendMessage returns, without waiting for a poll. The director
    // is still active and sends the same set as at an activation.
    EXPECT_EQ(TakeCalls(),
              QStringList({"SyncEventIDs ZOLTGeneralDataEvt", "RegisterGeneralDataIDs Patients"}));
    RaiseChange("Patients", "8", true, TZOLTGeneralDataChangeType::gdctAdded);
    ASSERT_TRUE(WaitFor([&] { return Bus->Lines.size() >= 2; }));
    // Further polls bring no second copy.
    WaitFor([] { return false; }, 100);
    // In 100 ms at an interval of 5 ms there is time for about 20 more polls. A second receiver
    // left over from the reregistration would have shown up by then.
    EXPECT_EQ(Bus->Lines,
              QStringList({QString(ZOLTMessagesMW.ReregisterEventReceivers), "Patients added #8"}));
}

TEST_F(ZOLTEventDirectorTest, LongProcessStatusReachesTheBusThroughEachHandler) {
    // Set before the handlers are created, as they make their calls to the queue service through
    // it. It runs on the test's channel, so those calls end up in the fake.
    Globals->LongProcessQueueSvc = CoZOLTLongProcessQueueSvc::Create(Message, Channel);
    Director->SetActive(true);
    TakeCalls();

    // Creating this handler registers it at once, while the specific one asks for a process when
    // AddInterestedProcessID is called.
    auto *All = TZOLTSingletonObject::Create<TZOLTLongProcessQueueAllEventHandler>();
    auto *Specific = TZOLTSingletonObject::Create<TZOLTLongProcessQueueSpecificEventHandler>();
    Specific->AddInterestedProcessID(QStringLiteral("P-1"));
    // Both handlers listen to the same event ID and it is sent for each of them, unlike data
    // types, which are registered once and counted.
    EXPECT_EQ(TakeCalls(), QStringList({"RegisterEventIDs ZOLTLongProcessStatusSpecificEvt",
                                        "RegisterForAllProcessesStatus",
                                        "RegisterEventIDs ZOLTLongProcessStatusSpecificEvt",
                                        "RegisterForProcessStatus P-1"}));

    TZOLTLongProcessStatus Status;
    Status.SetProcessID(QStringLiteral("P-1"));
    Status.SetStatusMsg(QStringLiteral("half"));
    TInterfacePtr<TZOLTLongProcessStatusSpecificEvt_Writer> Writer(
        NewInterfaced<TZOLTLongProcessStatusSpecificEvt_Writer>(Store()));
    Writer->SetSessionList(Message->ClientID().ToString());
    // Written once, but delivered to both handlers, so two equal lines reach the bus.
    Writer->SpecificStatusChanged(TGUID(), &Status);
    // Both listen to the one sink.
    ASSERT_TRUE(WaitFor([&] { return Bus->Lines.size() >= 2; }));
    EXPECT_EQ(Bus->Lines, QStringList({"C861A83003A84DAE8A4960D0BBBA9116 P-1 half",
                                       "C861A83003A84DAE8A4960D0BBBA9116 P-1 half"}));

    Specific->RemoveInterestedProcessID(QStringLiteral("P-1"));
    Specific->Free();
    All->Free();
    // Each handler takes back what it registered. The specific one gives up its process first and
    // then its event ID; the one for all processes follows with its event ID and then its
    // registration with the queue.
    EXPECT_EQ(TakeCalls(), QStringList({"UnregisterForProcessStatus P-1",
                                        "UnregisterEventIDs ZOLTLongProcessStatusSpecificEvt",
                                        "UnregisterEventIDs ZOLTLongProcessStatusSpecificEvt",
                                        "UnregisterForAllProcessesStatus"}));
    // What remains is the director's own handler for data changes.
    EXPECT_EQ(Director->EventHandlerCount(), 1);

    // A subscription the server refuses leaves no handler behind.
    Server.Down = true;
    // Create must not leave a half-registered handler when its first call fails. The exception
    // reaches the caller and the count stays at 1.
    EXPECT_EQ(
        MessageOf([] { TZOLTSingletonObject::Create<TZOLTLongProcessQueueAllEventHandler>(); }),
        "EROException: No connection available");
    EXPECT_EQ(Director->EventHandlerCount(), 1);
    // Reachable again before TearDown deactivates the director.
    Server.Down = false;
}
