/*
 * Tests how TZOLTMessageReceiverList hands messages to its receivers, and how message types and
 * related data IDs are compared. The fixture joins a list, its receivers and one shared log. A
 * receiver first logs its name and the message type, then runs an optional hook, in which the
 * tests register, unregister, send again or throw while a delivery is under way. Afterwards the
 * joined log shows who was served and in what order, and Count and Locked show whether the list
 * has cleaned up.
 */
#include "uZOLTAppMessages.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageInclude.h"

#include "RTL/Interfaces.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A form or frame: owned by the test, registered by reference.
class TTestReceiver : public TZOLTInterfacedObjectNoRef, public IZOLTMessageReceiver {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTMessageReceiver)
public:
    // The log is held by reference and must outlive the receiver.
    TTestReceiver(QString AName, std::vector<QString> &ALog)
        : Name(std::move(AName))
        , Log(ALog) {}

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override {
        // Logged before the hook runs, so a nested send appears after the delivery that caused it,
        // and a receiver that throws still leaves its entry.
        Log.push_back(Name + QLatin1Char(':') + Msg->MessageTypeID);
        // The hook is optional; calling an empty std::function would throw.
        if (OnMessage)
            OnMessage(Msg);
    }

    QString Name;
    std::vector<QString> &Log;
    std::function<void(TZOLTMessage *)> OnMessage;
};

// A cache that lives only as long as its references, the list's among them.
class TCountedReceiver : public TZOLTInterfacedObject, public IZOLTMessageReceiver {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTMessageReceiver)
public:
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override {
        // The hook may drop the last reference held outside the delivery, so the list has to keep
        // the object alive until this method returns.
        if (OnMessage)
            OnMessage(this);
        ++Handled; // touches the object after it unregistered itself
    }
    int Handled = 0;
    std::function<void(TCountedReceiver *)> OnMessage;
};

class TTrackedMessage : public TZOLTMessage {
public:
    TTrackedMessage(const QString &ATypeID, bool &AFreed)
        : TZOLTMessage(ATypeID)
        , Freed(AFreed) {}
    ~TTrackedMessage() override { Freed = true; }
    // Refers to a flag outside the message, so the test can still read it after the message is
    // gone.
    bool &Freed;
};

class ZOLTMessageBusTest : public ::testing::Test {
protected:
    TTestReceiver &NewReceiver(const QString &Name) {
        // Kept through pointers so that the receivers stay in place when the vector grows; the
        // list and the returned references point straight at them.
        Receivers.push_back(std::make_unique<TTestReceiver>(Name, Log));
        List.Add(Receivers.back().get());
        return *Receivers.back();
    }
    void Send(const QString &TypeID) { List.SendMessage(nullptr, TypeID); }
    // The deliveries so far, "Receiver:Type" apart by blanks.
    std::string Trace() const {
        QStringList Parts(Log.begin(), Log.end());
        return Parts.join(QLatin1Char(' ')).toStdString();
    }

    // Members are destroyed in reverse order: the list goes first, then the receivers it points
    // to, then the log they refer to. Changing the order of these declarations would break that.
    std::vector<QString> Log;
    std::vector<std::unique_ptr<TTestReceiver>> Receivers;
    TZOLTMessageReceiverList List;
};

TEST_F(ZOLTMessageBusTest, ServesLastRegisteredFirstAndFreesTheMessage) {
    NewReceiver("A");
    NewReceiver("B");
    NewReceiver("C");
    bool Freed = false;
    // The final true hands the message over to the list, which deletes it after the delivery.
    List.SendMessage(nullptr, new TTrackedMessage("M", Freed), true);
    EXPECT_EQ(Trace(), "C:M B:M A:M");
    EXPECT_TRUE(Freed);
    EXPECT_FALSE(List.Locked());
}

TEST_F(ZOLTMessageBusTest, ReceiverRegisteredDuringDeliveryWaitsForTheNextMessage) {
    NewReceiver("A").OnMessage = [&](TZOLTMessage *Msg) {
        // Limited to M1, because M2 would otherwise register yet another receiver.
        if (Msg->IsType("M1"))
            NewReceiver("New");
    };
    Send("M1");
    Send("M2");
    // New misses M1 but comes first for M2, as the last one registered.
    EXPECT_EQ(Trace(), "A:M1 New:M2 A:M2");
}

TEST_F(ZOLTMessageBusTest, ReceiversUnregisteringDuringDeliveryLeaveNoGapsAndNoRepeats) {
    TTestReceiver &A = NewReceiver("A");
    TTestReceiver &B = NewReceiver("B");
    TTestReceiver &C = NewReceiver("C");
    NewReceiver("D");
    // C closes itself and closes A, which has not been served yet.
    C.OnMessage = [&](TZOLTMessage *) {
        // Delivery runs from D down to A, so at this point B and A are still waiting. Removing A
        // must keep it from being served, and B must still get its turn.
        List.Remove(&C);
        List.Remove(&A);
    };
    Send("M");
    EXPECT_EQ(Trace(), "D:M C:M B:M");
    ASSERT_EQ(List.Count(), 2);
    // The cast gives the address of the interface part, which is what the list holds; with two
    // base classes it can differ from the address of the object. B has moved to index 0 because
    // A's slot is gone.
    EXPECT_EQ(List.Items(0), static_cast<IZOLTMessageReceiver *>(&B));
    EXPECT_EQ(List.IndexOf(&C), -1);
}

// The inner delivery ends while the outer one still walks: compacting then would move the
// outer walk's indices, serving C twice and skipping B.
TEST_F(ZOLTMessageBusTest, NestedDeliveryServesEveryReceiverOnce) {
    TTestReceiver &A = NewReceiver("A");
    NewReceiver("B");
    TTestReceiver &C = NewReceiver("C");
    NewReceiver("D");
    A.OnMessage = [&](TZOLTMessage *Msg) {
        // Only the inner message removes A, so A handles Inner and is then missing from the rest
        // of the outer delivery, which has just B left.
        if (Msg->IsType("Inner"))
            List.Remove(&A);
    };
    C.OnMessage = [&](TZOLTMessage *Msg) {
        if (Msg->IsType("Outer"))
            Send("Inner");
    };
    Send("Outer");
    EXPECT_EQ(Trace(), "D:Outer C:Outer D:Inner C:Inner B:Inner A:Inner B:Outer");
    // Once the outer delivery has ended too, A's slot is swept and three receivers remain.
    EXPECT_EQ(List.Count(), 3);
    EXPECT_FALSE(List.Locked());
}

TEST_F(ZOLTMessageBusTest, ReceiverExceptionStopsDeliveryReachesSenderAndFreesMessage) {
    NewReceiver("A");
    TTestReceiver &B = NewReceiver("B");
    NewReceiver("C").OnMessage = [&](TZOLTMessage *) {
        // Leaves an emptied slot behind just before the throw, to show that the sweep also happens
        // when a delivery is cut short.
        List.Remove(&B);
        throw EConvertError("refresh failed");
    };
    bool Freed = false;
    try {
        List.SendMessage(nullptr, new TTrackedMessage("M", Freed), true);
        ADD_FAILURE() << "nothing raised";
    } catch (const EConvertError &E) {
        EXPECT_EQ(E.Message(), "refresh failed");
    }
    // B was removed and A never reached: the exception ends the delivery at C.
    EXPECT_EQ(Trace(), "C:M");
    EXPECT_TRUE(Freed);
    EXPECT_FALSE(List.Locked());
    EXPECT_EQ(List.Count(), 2); // B's emptied slot was swept

    // Without FreeMsgAfterSending the sender keeps its message, exception or not.
    bool KeptFreed = false;
    TTrackedMessage Kept("K", KeptFreed);
    // C is still registered and throws again; removing B a second time does no harm. The message
    // lives on the stack here, so the list must not delete it.
    EXPECT_THROW(List.SendMessage(nullptr, &Kept, false), EConvertError);
    EXPECT_FALSE(KeptFreed);
}

TEST_F(ZOLTMessageBusTest, CountedReceiverSurvivesUnregisteringItselfWhileHandling) {
    auto *Cache = NewInterfaced<TCountedReceiver>();
    List.Add(Cache); // the list's reference is the only one
    Cache->OnMessage = [&](TCountedReceiver *Self) { List.Remove(Self); };
    Send("M");
    EXPECT_EQ(List.Count(), 0); // freed by now; the sanitizer build checks the access above
}

TEST_F(ZOLTMessageBusTest, NilMessageFailsTheAssertion) {
    try {
        List.SendMessage(nullptr, nullptr, true);
        ADD_FAILURE() << "nothing raised";
    } catch (const EAssertionFailed &E) {
        EXPECT_EQ(E.Message(), "SendMessage cannot send Msg of nil.");
    }
    // The refused call must not leave the list locked.
    EXPECT_FALSE(List.Locked());
}

TEST_F(ZOLTMessageBusTest, TypeIDAloneIsSentAsPlainMessage) {
    Send("Nobody listens"); // frees its message with no receivers too (the sanitizer checks)
    NewReceiver("A").OnMessage = [](TZOLTMessage *Msg) {
        EXPECT_TRUE(Msg->IsType(ZOLTMessages.AppLocked));
    };
    Send(ZOLTMessages.AppLocked);
    // Written out as a literal, so a change to the constant's value is noticed as well.
    EXPECT_EQ(Trace(), "A:4EE2BC7710DE4F14BB04740F8126DBED");
}

TEST(ZOLTMessageTest, IsTypeComparesExactly) {
    TZOLTMessage Msg("2cc2ecac535d426b86a0c73aaf9f7f8c");
    EXPECT_FALSE(Msg.IsType(ZOLTMessages.LoginChanged));
    // The comparison respects case: the same ID in upper case is a different type, and lowering
    // the constant makes it match.
    EXPECT_TRUE(Msg.IsType(QString(ZOLTMessages.LoginChanged).toLower()));
    // The list form is true as soon as one entry matches exactly.
    EXPECT_FALSE(Msg.IsType({ZOLTMessages.AppLocked, ZOLTMessages.LoginChanged}));
    EXPECT_TRUE(Msg.IsType({"X", "2cc2ecac535d426b86a0c73aaf9f7f8c"}));
}

TEST(ZOLTMessageTest, RelatedDataIDsOfADataChange) {
    TZOLTMessageIntegerID Msg("APPT", TZOLTDataChangeMessageChangeType::ctEdited, 7);
    EXPECT_EQ(Msg.RelatedDataIDList().Count(), 0);
    // Add returns the new entry, which is then filled in place.
    TZOLTDataChangeRelatedDataID *Patient = Msg.RelatedDataIDList().Add();
    Patient->DataID = "PAT";
    Patient->ID = "42";
    // Marks the ID text as a number, so that the lookup with the integer 42 below finds "42". The
    // doctor's entry leaves it unset.
    Patient->IsInteger = true;
    TZOLTDataChangeRelatedDataID *Doctor = Msg.RelatedDataIDList().Add();
    Doctor->DataID = "DOC";
    Doctor->ID = "AB12";

    const TZOLTDataChangeRelatedDataIDList &Related = Msg.RelatedDataIDList();
    EXPECT_TRUE(Related.Contains("PAT", 42));
    EXPECT_TRUE(Related.Contains("DOC", "AB12"));
    EXPECT_FALSE(Related.Contains("DOC", "ab12"));
    EXPECT_FALSE(Related.Contains("DOC", 42));
    EXPECT_EQ(Related.GetItemWithDataID("DOC"), Doctor);
    // An unknown data ID gives a null pointer, not an exception, so callers have to check the
    // result.
    EXPECT_EQ(Related.GetItemWithDataID("FAC"), nullptr);
}

} // namespace
