/*
 * Runs two service contracts, the long process queue and the workflow service, through their
 * proxies and back inside one process. A proxy writes its call through the fixture's message into
 * TCapturingChannel, which records the request and hands it to the dispatcher; the dispatcher
 * picks TQueueService or TWorkflowService by its registered name. The tests then compare what the
 * implementation received, what the proxy returned and, where a string type matters, how the
 * recorded request ends. Those expected endings are put together by hand from small wire helpers,
 * so they don't lean on the serializer being tested.
 */
#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "ZOLTServerWorkflowLib_Intf.h"

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RO/Server.h"
#include "RTL/Collections.h"
#include "RTL/ComponentStream.h"
#include "RTL/Components.h"

#include <gtest/gtest.h>

#include <memory>

// The admin-side contracts over a dispatcher, checked down to the bytes where a Part fixes a
// wire type that a round trip alone would not show.

namespace {

// Straight into a dispatcher, keeping each request's bytes.
class TCapturingChannel : public TROTransportChannel {
public:
    // Keeps only a reference, so the dispatcher has to outlive the channel.
    explicit TCapturingChannel(TRODispatcher &dispatcher)
        : FDispatcher(dispatcher) {}
    // Oldest first and never cleared: index 0 is the first call of a test and last() the latest.
    // GoogleTest builds a new fixture for each test, so counts start from zero.
    QList<QByteArray> Requests;

protected:
    QByteArray IntDispatch(const QByteArray &request) override {
        // Recorded before dispatching, so that a call whose implementation raises is still
        // counted.
        Requests << request;
        // FSession is a member, so all requests through one channel share the same session.
        return FDispatcher.Dispatch(request, FSession);
    }

private:
    TRODispatcher &FDispatcher;
    TROServerSession FSession;
};

// Little-endian, lowest byte first: Int32(2) gives 02 00 00 00. The cast to quint32 keeps the
// right shift free of sign extension for negative values.
QByteArray Int32(qint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}
// A byte count, then the text without a terminator: "P-2" gives 03 00 00 00 50 2D 32. The caller
// passes bytes that are already Windows-1252; nothing is converted here.
QByteArray AnsiWire(const QByteArray &cp1252) {
    return Int32(int(cp1252.size())) + cp1252;
}
// The prefix counts UTF-16 units, not bytes, and each unit follows low byte first. "Wé1" gives 03
// 00 00 00, then 57 00 E9 00 31 00: a count of 3 ahead of 6 bytes.
QByteArray UnicodeWire(const QString &text) {
    QByteArray b = Int32(int(text.size()));
    for (QChar c : text)
        b += char(c.unicode() & 0xFF), b += char(c.unicode() >> 8);
    return b;
}

// Records cancellations and answers ListAllProcesses with one fixed status; the remaining
// operations do nothing and are there because the interface demands them.
class TQueueService : public TZOLTLongProcessQueueSvc_ServiceImpl {
public:
    QStringList Cancelled;

    // A null list cancels nothing, since the loop condition tests the pointer before each use. IDs
    // pile up over several calls in the order they arrive.
    void CancelProcess(TZOLTProcessIDs *ProcessIDs) override {
        for (int i = 0; ProcessIDs && i < ProcessIDs->Count(); ++i)
            Cancelled << ProcessIDs->GetItems(i);
    }
    std::unique_ptr<TZOLTLongProcessStatuses> ListAllProcesses() override {
        // The values differ from what an empty status would plausibly hold, and the text has a
        // non-ASCII letter, so a member lost or wrongly encoded on the way back shows up.
        // ProcessIDsTravelAsAnsiStrings repeats these values and must change with them.
        auto list = std::make_unique<TZOLTLongProcessStatuses>();
        TZOLTLongProcessStatus *s = list->Add();
        s->SetProcessID(QStringLiteral("P-1"));
        s->SetState(TZOLTLongProcessState::lpsRemoving);
        s->SetStatusMsg(QString::fromUtf8("Réindexing"));
        s->SetIsDone(true);
        s->SetProgressPercent(100);
        return list;
    }
    std::unique_ptr<TZOLTLongProcessStatuses> ListUserProcesses() override { return nullptr; }
    void RegisterForProcessStatus(TZOLTProcessIDs *) override {}
    void UnregisterForProcessStatus(TZOLTProcessIDs *) override {}
    void RegisterForUserProcessesStatus(TZOLTProcessIDs *) override {}
    void UnregisterForUserProcessesStatus() override {}
    void RegisterForAllProcessesStatus() override {}
    void UnregisterForAllProcessesStatus() override {}
};

// Shaped as the workflow designer's definition, which the service carries as a component
// stream inside its Binary parameters.
class TTestWorkflowObject : public TCollectionItem {
    KV_CLASS(TTestWorkflowObject, TCollectionItem)
public:
    QString FID;
    QString FComment;
};
KV_BEGIN_CLASS(TTestWorkflowObject, TCollectionItem)
    .Property("ID", &TTestWorkflowObject::FID)
    .Property("Comment", &TTestWorkflowObject::FComment);
KV_END_CLASS

class TTestWorkflowDefinition : public TComponent {
    KV_CLASS(TTestWorkflowDefinition, TComponent)
public:
    explicit TTestWorkflowDefinition(TComponent *owner = nullptr)
        : TComponent(owner) {}
    QString FWorkflowID;
    QString FWorkflowName;
    // The class info tells the collection which item type to create, which is what makes the casts
    // of Add() to TTestWorkflowObject in the test valid.
    TOwnedCollection FObjects{this, TTestWorkflowObject::StaticClassInfo()};
    // The property is registered through this const getter, yet reading a stream has to fill the
    // collection it returns, hence the const_cast.
    TOwnedCollection *Objects() const { return const_cast<TOwnedCollection *>(&FObjects); }
};
// Properties are matched by these names in the stream, so a field left out here would not be
// written or read back.
KV_BEGIN_CLASS(TTestWorkflowDefinition, TComponent)
    .Property("WorkflowID", &TTestWorkflowDefinition::FWorkflowID)
    .Property("WorkflowName", &TTestWorkflowDefinition::FWorkflowName)
    .Property("Objects", &TTestWorkflowDefinition::Objects);
KV_END_CLASS

const TClassRegistrar WorkflowClasses({&TTestWorkflowDefinition::StaticClassInfo()});

// Keeps definitions as the bytes it was given, as a store would; serves no table data.
class TWorkflowService : public TZOLTWorkflowSvc_ServiceImpl {
    // Being [[noreturn]], it lets overrides with any return type consist of this one call, without
    // a dummy return value.
    [[noreturn]] static void NoData() { throw EROException(QStringLiteral("No table data")); }

public:
    QString GetSchema(const QString &) override { NoData(); }
    std::unique_ptr<TROBinaryMemoryStream> GetData(StringArray *,
                                                   TableRequestInfoArray *) override {
        NoData();
    }
    std::unique_ptr<TROBinaryMemoryStream> UpdateData(TROBinaryMemoryStream *) override {
        NoData();
    }
    qint32 ExecuteCommand(const QString &, DataParameterArray *) override { NoData(); }
    qint32 ExecuteCommandEx(const QString &, DataParameterArray *,
                            std::unique_ptr<DataParameterArray> &) override {
        NoData();
    }
    QString GetTableSchema(StringArray *) override { NoData(); }
    QString GetCommandSchema(StringArray *) override { NoData(); }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetData(const QString &, bool, qint32) override {
        NoData();
    }
    std::unique_ptr<TROBinaryMemoryStream> SQLGetDataEx(const QString &, bool, qint32,
                                                        const QString &) override {
        NoData();
    }
    qint32 SQLExecuteCommand(const QString &) override { NoData(); }
    qint32 SQLExecuteCommandEx(const QString &, const QString &) override { NoData(); }
    QString GetDatasetScripts(const QString &) override { NoData(); }
    void RegisterForDataChangeNotification(const QString &) override { NoData(); }
    void UnregisterForDataChangeNotification(const QString &) override { NoData(); }

    // One slot for all workflows: SetDefinition overwrites it, and GetDefinition returns it
    // whichever ID is asked for.
    QByteArray Stored;
    QStringList Deleted;
    QStringList Asked;

    std::unique_ptr<TROBinaryMemoryStream> GetAvailableObjects() override { return nullptr; }
    void DeleteWorkflow(const QString &WorkflowID) override { Deleted << WorkflowID; }
    std::unique_ptr<TROBinaryMemoryStream> GetDefinition(const QString &WorkflowID) override {
        // Noted before the empty check, so a request that finds nothing is recorded too.
        Asked << WorkflowID;
        if (Stored.isEmpty())
            return nullptr;
        // Each call builds a new stream because ownership passes to the caller; Stored stays as it
        // is for the next request.
        auto stream = std::make_unique<TROBinaryMemoryStream>();
        stream->SetBytes(Stored);
        return stream;
    }
    void SetDefinition(TROBinaryMemoryStream *DefinitionData) override {
        // A null stream and an empty one both leave Stored empty, after which GetDefinition
        // answers with nullptr.
        Stored = DefinitionData ? DefinitionData->Bytes() : QByteArray();
    }
    std::unique_ptr<TROBinaryMemoryStream>
    ValidateDefinition(TROBinaryMemoryStream *DefinitionData) override {
        auto copy = std::make_unique<TROBinaryMemoryStream>();
        copy->SetBytes(DefinitionData->Bytes());
        return copy;
    }
};

// Wires proxies, channel, dispatcher and both implementations together. Each implementation is
// held twice: a raw pointer for reading its recorded calls, and an interface reference that holds
// on to it for the fixture's lifetime. The raw pointer must be declared first, as it initializes
// the reference.
class ZOLTServerAdminContracts : public ::testing::Test {
protected:
    void SetUp() override {
        FDispatcher.RegisterInvokers(ZOLTServerLongProcessQueueLib_Invokers());
        FDispatcher.RegisterInvokers(ZOLTServerWorkflowLib_Invokers());
        // The service name has to equal the one the proxy writes into its request. The factory
        // ignores the session and returns the same object every time, so a test can inspect
        // through FQueue what the call did.
        FDispatcher.RegisterService("ZOLTLongProcessQueueSvc", [this](TROServerSession &) {
            return TInterfacePtr<IInterface>(FQueue);
        });
        FDispatcher.RegisterService("ZOLTWorkflowSvc", [this](TROServerSession &) {
            return TInterfacePtr<IInterface>(FWorkflow);
        });
        FChannel = NewInterfaced<TCapturingChannel>(FDispatcher);
        FChannelRef = TInterfacePtr<IROTransportChannel>(FChannel);
        FMessage = TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>());
    }

    // Declared first and therefore destroyed last, after the channel that refers to it.
    TRODispatcher FDispatcher;
    TQueueService *FQueue = NewInterfaced<TQueueService>();
    TInterfacePtr<IInterface> FQueueRef{FQueue};
    TWorkflowService *FWorkflow = NewInterfaced<TWorkflowService>();
    TInterfacePtr<IInterface> FWorkflowRef{FWorkflow};
    TCapturingChannel *FChannel = nullptr;
    TInterfacePtr<IROTransportChannel> FChannelRef;
    TInterfacePtr<IROMessage> FMessage;
};

} // namespace

// Process IDs are an array of AnsiString: each element one Windows-1252 byte a character.
TEST_F(ZOLTServerAdminContracts, ProcessIDsTravelAsAnsiStrings) {
    const auto queue = CoZOLTLongProcessQueueSvc::Create(FMessage, FChannelRef);
    TZOLTProcessIDs ids;
    ids.Add(QString::fromUtf8("Ä-7"));
    ids.Add(QStringLiteral("P-2"));
    queue->CancelProcess(&ids);
    EXPECT_EQ(FQueue->Cancelled, QStringList({QString::fromUtf8("Ä-7"), QStringLiteral("P-2")}));
    ASSERT_EQ(FChannel->Requests.size(), 1);
    // A single byte 1, the element count, then the two strings: 1 + 4 + 7 + 7 = 19 bytes. Ä is the
    // one byte C4 here; in UTF-8 it would take two and change the length prefix as well.
    const QByteArray wire = QByteArray(1, '\1') + Int32(2) + AnsiWire("\xC4-7") + AnsiWire("P-2");
    // Only the end is compared, which leaves the message header and the names before the parameter
    // out of this test.
    EXPECT_TRUE(FChannel->Requests[0].endsWith(wire));
    EXPECT_EQ(ids.GetItemType(), TROTypeKind::AnsiString);

    // Statuses come back with their enumeration and text members.
    const std::unique_ptr<TZOLTLongProcessStatuses> list = queue->ListAllProcesses();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItems(0)->State(), TZOLTLongProcessState::lpsRemoving);
    EXPECT_EQ(list->GetItems(0)->StatusMsg(), QString::fromUtf8("Réindexing"));
    EXPECT_TRUE(list->GetItems(0)->IsDone());
    EXPECT_EQ(list->GetItems(0)->ProgressPercent(), 100);
}

// The workflow ID is an AnsiString in DeleteWorkflow and a UnicodeString in GetDefinition.
TEST_F(ZOLTServerAdminContracts, EachWorkflowOperationWritesTheIDTypeItDeclares) {
    const auto svc = CoZOLTWorkflowSvc::Create(FMessage, FChannelRef);
    const QString id = QString::fromUtf8("Wé1");
    svc->DeleteWorkflow(id);
    EXPECT_EQ(FWorkflow->Deleted, QStringList({id}));
    // The literal is split because a hex escape takes in every hex digit that follows; written in
    // one piece, the 1 would become part of \xE9.
    EXPECT_TRUE(FChannel->Requests.last().endsWith(AnsiWire("W\xE9"
                                                            "1")));

    // Nothing has been stored yet, so the implementation returns nullptr, and that has to reach
    // the caller as nullptr rather than as an empty stream.
    EXPECT_EQ(svc->GetDefinition(id), nullptr);
    EXPECT_EQ(FWorkflow->Asked, QStringList({id}));
    EXPECT_TRUE(FChannel->Requests.last().endsWith(UnicodeWire(id)));

    // The inherited data operations reach the same implementation.
    EXPECT_THROW(svc->SQLGetData(QStringLiteral("select 1"), false, 1), EROException);
    // Deletion, definition and the failed SQLGetData: the exception came back from a request that
    // was really sent, not from the proxy.
    EXPECT_EQ(FChannel->Requests.size(), 3);
}

TEST_F(ZOLTServerAdminContracts, AWorkflowDefinitionTravelsAsAComponentStream) {
    const auto svc = CoZOLTWorkflowSvc::Create(FMessage, FChannelRef);
    TTestWorkflowDefinition def;
    def.SetName(QStringLiteral("Definition"));
    def.FWorkflowID = QStringLiteral("0A1B");
    // The dash lies outside Latin-1, and the comment below holds a line break, so both texts go
    // beyond plain ASCII words on one line.
    def.FWorkflowName = QString::fromUtf8("Intake – new patient");
    static_cast<TTestWorkflowObject *>(def.FObjects.Add())->FID = QStringLiteral("T1");
    auto *action = static_cast<TTestWorkflowObject *>(def.FObjects.Add());
    action->FID = QStringLiteral("A1");
    action->FComment = QStringLiteral("line 1\r\nline 2");

    TROBinaryMemoryStream out;
    WriteComponentToStream(out, &def);
    svc->SetDefinition(&out);
    // TPF0 is the signature that opens a binary component stream. The next check shows that the
    // bytes arrive unchanged, although out was not rewound after writing.
    EXPECT_TRUE(FWorkflow->Stored.startsWith("TPF0"));
    EXPECT_EQ(FWorkflow->Stored, out.Bytes());

    const std::unique_ptr<TROBinaryMemoryStream> back = svc->GetDefinition(QStringLiteral("0A1B"));
    ASSERT_NE(back, nullptr);
    TTestWorkflowDefinition read;
    // Reading starts at the current position, so the stream is set to its beginning first.
    back->SetPosition(0);
    ReadComponentFromStream(*back, &read);
    EXPECT_EQ(read.FWorkflowName, def.FWorkflowName);
    ASSERT_EQ(read.FObjects.Count(), 2);
    // The second item is checked because only it has a comment; this also shows that the items
    // kept their order.
    EXPECT_EQ(read.FObjects.ItemsAs<TTestWorkflowObject>(1)->FComment, action->FComment);

    // A nil stream travels as absent and arrives as nothing.
    svc->SetDefinition(nullptr);
    EXPECT_TRUE(FWorkflow->Stored.isEmpty());
}
