/*
 * Exercises reference-counted singletons, which a manager records under their exact class name.
 * Create runs Init when the class has no instance yet and otherwise hands out the existing one
 * with a higher count; Free lowers the count, and the last one runs Uninit and drops the entry.
 * The handlers report both hooks through file-wide counters, which the fixture zeroes before each
 * of its tests.
 */
#include "uZOLTSingletonObject.h"

#include <gtest/gtest.h>

namespace {

int Inits = 0;
int Uninits = 0;

class TTestEventHandler : public TZOLTSingletonObject {
public:
    int Calls = 0;

protected:
    void Init() override {
        ++Inits;
        Ready = true;
    }
    void Uninit() override { ++Uninits; }
    // Being protected, the destructor keeps outside code from deleting an instance, so a holder
    // has to give it up through Free.
    ~TTestEventHandler() override = default;

public:
    bool Ready = false;
};

// Differs from its base in class name alone, which is enough for an instance of its own; the
// inherited hooks feed the same counters.
class TOtherEventHandler : public TTestEventHandler {
protected:
    ~TOtherEventHandler() override = default;
};

class TFailingHandler : public TZOLTSingletonObject {
protected:
    void Init() override {
        ++Inits;
        // Relies on Inits starting at zero: the first Init raises, the second succeeds, so one
        // test can see both the failure and the retry.
        if (Inits == 1)
            throw Exception(QStringLiteral("no connection"));
    }
    ~TFailingHandler() override = default;
};

class ZOLTSingletonObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Inits = 0;
        Uninits = 0;
    }
};

TEST_F(ZOLTSingletonObjectTest, EveryCreateSharesOneCountedInstance) {
    auto *A = TZOLTSingletonObject::Create<TTestEventHandler>();
    auto *B = TZOLTSingletonObject::Create<TTestEventHandler>();
    EXPECT_EQ(A, B);
    EXPECT_EQ(Inits, 1);
    EXPECT_TRUE(A->Ready);
    TZOLTSingletonItem *Item = ZOLTSingletonManager().GetItem(QStringLiteral("TTestEventHandler"));
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->SIRefCount, 2);
    EXPECT_EQ(Item->SIInstance, A);

    A->Calls = 5;
    // Two creates need two frees: this one takes the count from 2 to 1 and leaves the object to B,
    // the next one ends it.
    A->Free();
    EXPECT_EQ(Uninits, 0);
    EXPECT_EQ(B->Calls, 5); // still usable
    B->Free();
    EXPECT_EQ(Uninits, 1);
    EXPECT_EQ(ZOLTSingletonManager().GetItem(QStringLiteral("TTestEventHandler")), nullptr);

    auto *C = TZOLTSingletonObject::Create<TTestEventHandler>();
    EXPECT_EQ(Inits, 2);
    // A new object, not the old one revived: the first instance ended with Calls at 5.
    EXPECT_EQ(C->Calls, 0);
    C->Free();
}

TEST_F(ZOLTSingletonObjectTest, EachClassHasItsOwnInstance) {
    auto *Base = TZOLTSingletonObject::Create<TTestEventHandler>();
    auto *Derived = TZOLTSingletonObject::Create<TOtherEventHandler>();
    EXPECT_NE(static_cast<TTestEventHandler *>(Derived), Base);
    EXPECT_EQ(Derived->ClassName(), QStringLiteral("TOtherEventHandler"));
    EXPECT_EQ(Inits, 2);
    Derived->Free();
    EXPECT_EQ(Uninits, 1);
    EXPECT_NE(ZOLTSingletonManager().GetItem(QStringLiteral("TTestEventHandler")), nullptr);
    Base->Free();
    EXPECT_EQ(Uninits, 2);
}

TEST_F(ZOLTSingletonObjectTest, AFailedInitLeavesNoInstanceBehind) {
    EXPECT_THROW(TZOLTSingletonObject::Create<TFailingHandler>(), Exception);
    EXPECT_EQ(ZOLTSingletonManager().GetItem(QStringLiteral("TFailingHandler")), nullptr);
    auto *Handler = TZOLTSingletonObject::Create<TFailingHandler>();
    EXPECT_EQ(Inits, 2);
    Handler->Free();
}

TEST(ZOLTSingletonManager, KeepsOneEntryPerClassName) {
    // A manager apart from the shared one, so entries can be added and counted by hand without
    // touching the count that Create keeps.
    TZOLTSingletonManager Manager;
    auto *Instance = TZOLTSingletonObject::Create<TTestEventHandler>();
    TZOLTSingletonItem *Item = Manager.Add(Instance);
    EXPECT_EQ(Item->SIClassName, QStringLiteral("TTestEventHandler"));
    // Add records the instance but does not count it; a second Add returns the same entry.
    EXPECT_EQ(Item->SIRefCount, 0);
    EXPECT_EQ(Manager.Add(Instance), Item);
    EXPECT_EQ(Manager.GetItem(QStringLiteral("ttesteventhandler")), nullptr); // exact case
    Manager.IncRefCount(QStringLiteral("TTestEventHandler"));
    Manager.IncRefCount(QStringLiteral("TTestEventHandler"));
    EXPECT_EQ(Manager.DecRefCount(QStringLiteral("TTestEventHandler")), 1);
    Manager.Remove(QStringLiteral("TTestEventHandler"));
    EXPECT_EQ(Manager.GetItem(QStringLiteral("TTestEventHandler")), nullptr);
    Manager.Remove(QStringLiteral("TTestEventHandler")); // absent: nothing happens
    // Dropping the local entry did not end the instance, so the reference from Create is still to
    // be given back.
    Instance->Free();
}

} // namespace
