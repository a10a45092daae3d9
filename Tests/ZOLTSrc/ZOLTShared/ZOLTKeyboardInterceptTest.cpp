/*
 * Checks both halves of the keyboard intercept. The first turns a command such as "CBL1234" into a
 * call of the handler class registered for its three-letter trigger, with the rest as data. The
 * second watches a stream of time-stamped keys, holds back what lies between a start and an end
 * character, and passes it on as one command. A frame that comes too slowly or grows too long is
 * given up, and its held keys go back to the focused control.
 */
#include "ZOLT.Keyboard.Intercept.h"

#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The data each handler ran with, apart by '|'.
std::string &Calls() {
    static std::string Text;
    return Text;
}

// Counts handler objects that exist now, so a test can see that none is left behind after an
// error.
int &LiveHandlers() {
    static int Count = 0;
    return Count;
}

// The billing module's trigger: opens the patient whose ID is the data.
class TOpenPatientHandler : public TZOLTKeyboardInterceptHandler {
public:
    TOpenPatientHandler() { ++LiveHandlers(); }
    ~TOpenPatientHandler() override { --LiveHandlers(); }
    static QString TriggerString() { return QStringLiteral("CBL"); }

protected:
    void ExecuteCommand(const QString &Data) override {
        // The brackets make empty data visible: "CBL" records "[]", while no call at all leaves
        // the text empty. Recorded before the error below, so a failing call is seen too.
        Calls() += (Calls().empty() ? "" : "|") + ('[' + Data + ']').toStdString();
        if (Data == QLatin1String("fail"))
            throw EConvertError("no such patient");
    }
};

// Inherits TriggerString and so claims "CBL" a second time.
class TOtherPatientHandler : public TOpenPatientHandler {};

const QChar STX = TZOLTKeyboardIntercept::StartChar;
const QChar ETX = TZOLTKeyboardIntercept::EndChar;

class ZOLTKeyboardInterceptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        Intercept.HandlerClassList().Add<TOpenPatientHandler>();
    }
    TZOLTKeyboardIntercept Intercept;
};

TEST_F(ZOLTKeyboardInterceptTest, DispatchesByExactTrigger) {
    struct Case {
        const char *Data;
        const char *Expected;
    };
    const Case Cases[] = {
        {"CBL1234", "[1234]"},
        {"CBL", "[]"},
        {"CB", ""},      // too small
        {"", ""},        // too small
        {"cbl1234", ""}, // triggers keep their letter case
        {"XYZ1234", ""}, // not registered
    };
    for (const Case &C : Cases) {
        Calls().clear();
        Intercept.HaveData(QString::fromLatin1(C.Data));
        EXPECT_EQ(Calls(), C.Expected) << C.Data;
    }
}

TEST_F(ZOLTKeyboardInterceptTest, HandlerErrorReachesCallerAndHandlerIsFreed) {
    EXPECT_THROW(Intercept.HaveData("CBLfail"), EConvertError);
    EXPECT_EQ(LiveHandlers(), 0);
}

TEST_F(ZOLTKeyboardInterceptTest, TriggerTakenTwiceIsRefusedAndCanBeRemoved) {
    EXPECT_THROW(Intercept.HandlerClassList().Add<TOtherPatientHandler>(), EListError);
    Intercept.HandlerClassList().Remove("CBL");
    // A command whose trigger has no handler is dropped without an error.
    Intercept.HaveData("CBL1");
    EXPECT_EQ(Calls(), "");
}

TEST(ZOLTKeyboardInterceptRegistrationTest, RegistersForItsLifetime) {
    {
        // Works on the process-wide intercept, not on a fixture's own, so the entry must be gone
        // again when the object ends.
        TZOLTKeyboardInterceptRegistration<TOpenPatientHandler> Registration;
        EXPECT_TRUE(ZOLTKeyboardIntercept().HandlerClassList().ContainsKey("CBL"));
    }
    EXPECT_FALSE(ZOLTKeyboardIntercept().HandlerClassList().ContainsKey("CBL"));
}

// The host side: a key stream with time stamps, as the main window would feed it.
class ZOLTKeyboardWedgeFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Filter.OnCommand = [this](const QString &Data) {
            Commands += (Commands.empty() ? "" : "|") + Data.toStdString();
        };
    }
    // Feeds Keys Gap milliseconds apart; returns what reached the focused control.
    std::string Type(const QString &Keys, std::int64_t Gap = 10) {
        QString Typed;
        for (QChar Key : Keys) {
            // The clock moves before each key, so the first key of a call also comes Gap after the
            // last key of the call before.
            Now += Gap;
            const TZOLTKeyboardWedgeKeyResult R = Filter.KeyPressed(Key, Now);
            // Released holds earlier keys that were kept back, so they go in ahead of the current
            // key to keep the typed order.
            Typed += R.Released;
            if (!R.Swallowed)
                Typed += Key;
        }
        return Typed.toStdString();
    }

    TZOLTKeyboardWedgeFilter Filter;
    std::string Commands; // apart by '|'
    std::int64_t Now = 1000;
};

TEST_F(ZOLTKeyboardWedgeFilterTest, FrameIsSwallowedAndDispatched) {
    EXPECT_EQ(Type(QString("ab") + STX + "CBL1234" + ETX + "cd"), "abcd");
    EXPECT_EQ(Commands, "CBL1234");
    EXPECT_FALSE(Filter.Collecting());
}

TEST_F(ZOLTKeyboardWedgeFilterTest, SlowKeysAbandonTheFrameAndAreHandedBack) {
    Filter.SetInterCharTimeout(500);
    EXPECT_EQ(Type(QString(STX) + "CB"), "");
    // The "h" comes 600 ms after the "B", beyond the 500 allowed, so "CB" is released first and
    // "h" follows as a normal key. The start character itself is not handed back.
    EXPECT_EQ(Type("hello", 600), "CBhello");
    // With no frame open, an end character is an ordinary key and reaches the control.
    EXPECT_EQ(Type(QString(ETX)), "\x03");
    EXPECT_EQ(Commands, "");

    // A gap of exactly the time-out still belongs to the frame.
    EXPECT_EQ(Type(QString(STX) + "CBL" + ETX, 500), "");
    EXPECT_EQ(Commands, "CBL");
}

TEST_F(ZOLTKeyboardWedgeFilterTest, TimedOutStartBeginsANewFrame) {
    Type(QString(STX) + "XX");
    Now += 10000;
    // The late start character does two things: it gives back "XX" from the stale frame and opens
    // a new one.
    EXPECT_EQ(Type(QString(STX) + "CBL9" + ETX), "XX");
    EXPECT_EQ(Commands, "CBL9");
}

TEST_F(ZOLTKeyboardWedgeFilterTest, FrameBeyondTheCapIsAbandoned) {
    Filter.SetMaxFrameLength(5);
    EXPECT_EQ(Type(QString(STX) + "CBL12" + ETX), ""); // exactly the cap
    // The cap counts the characters between the two marks. The "3" is the sixth, so all six are
    // handed back and the end character passes through as well.
    EXPECT_EQ(Type(QString(STX) + "CBL123" + ETX), "CBL123\x03");
    EXPECT_EQ(Commands, "CBL12");
}

TEST_F(ZOLTKeyboardWedgeFilterTest, HandlerErrorLeavesNoFrameOpen) {
    Filter.OnCommand = [](const QString &) { throw EConvertError("no such patient"); };
    EXPECT_THROW(Type(QString(STX) + "CBL1" + ETX), EConvertError);
    // The frame has to be closed even though the handler threw, or the "x" below would be
    // swallowed.
    EXPECT_FALSE(Filter.Collecting());
    EXPECT_EQ(Type("x"), "x");
}

} // namespace
