/*
 * Checks reference counting and interface queries on small classes built on TInterfacedObject,
 * which frees itself at the last release, and TNoRefCountObject, which doesn't. Their destructors
 * raise one shared counter, so a test can tell when, and how often, an object was freed. The
 * queries go through QueryInterface, Supports, Query and As, starting from interface pointers or
 * from TObject pointers.
 */
#include "RTL/Interfaces.h"

#include <gtest/gtest.h>

namespace {

class IGreeter : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6D1C3E9A-0B57-4F0E-9C1A-2B3C4D5E6F70}")
    virtual QString Greet() = 0;
};

class ICounter : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7E2D4FAB-1C68-4011-8D2B-3C4D5E6F7081}")
    virtual int Next() = 0;
};

// No class here lists this interface, so a query for it has to fail.
class IUnused : public virtual IInterface {
public:
    KV_INTERFACE_ID("{8F3E50BC-2D79-4122-9E3C-4D5E6F708192}")
};

// Raised by the destructors and set back to 0 in SetUp, so the expected totals count from the
// start of a test.
int Destroyed = 0;

class TGreeter : public TInterfacedObject, public IGreeter {
    KV_INTERFACES(TInterfacedObject, IGreeter)
public:
    ~TGreeter() override { ++Destroyed; }
    QString Greet() override { return QStringLiteral("hello"); }
};

// Adds an interface to what its base class answers.
class TCountingGreeter : public TGreeter, public ICounter {
    // Names TGreeter as the base, so a query for IGreeter is still answered although only ICounter
    // is added here.
    KV_INTERFACES(TGreeter, ICounter)
public:
    int Next() override { return ++FValue; }

private:
    int FValue = 0;
};

// Hands itself out while it is being built.
class TSelfReferencing : public TInterfacedObject, public IGreeter {
    KV_INTERFACES(TInterfacedObject, IGreeter)
public:
    TSelfReferencing() {
        // This pointer goes away before the constructor ends. If its release brought the count to
        // 0, the object would be deleted while still being built.
        TInterfacePtr<IGreeter> self(this);
        CountInside = RefCount();
    }
    ~TSelfReferencing() override { ++Destroyed; }
    QString Greet() override { return QStringLiteral("built"); }
    int CountInside = 0;
};

class TOwnedGreeter : public TNoRefCountObject, public IGreeter {
    KV_INTERFACES(TNoRefCountObject, IGreeter)
public:
    ~TOwnedGreeter() override { ++Destroyed; }
    QString Greet() override { return QStringLiteral("owned"); }
};

class InterfacesTest : public ::testing::Test {
protected:
    void SetUp() override { Destroyed = 0; }
};

TEST_F(InterfacesTest, CountedObjectIsFreedOnceAtTheLastRelease) {
    auto *obj = NewInterfaced<TCountingGreeter>();
    EXPECT_EQ(obj->RefCount(), 0);
    {
        TInterfacePtr<IGreeter> greeter(obj);
        TInterfacePtr<ICounter> counter;
        ASSERT_TRUE(Supports(greeter, counter));
        // The count goes from 0 to 1 with greeter and to 2 with counter, because a successful
        // Supports leaves a reference of its own in counter.
        EXPECT_EQ(obj->RefCount(), 2);
        TInterfacePtr<IGreeter> copy = greeter;
        TInterfacePtr<IGreeter> moved = std::move(copy);
        // The copy raised the count to 3; the move handed that reference on without adding a
        // fourth.
        EXPECT_EQ(obj->RefCount(), 3);
        EXPECT_EQ(counter->Next(), 1);
        greeter.reset();
        moved.reset();
        // Only counter still holds the object here, and the end of the block releases it.
        EXPECT_EQ(Destroyed, 0);
    }
    EXPECT_EQ(Destroyed, 1);
}

TEST_F(InterfacesTest, ReferencesTakenInTheConstructorDoNotFreeIt) {
    auto *obj = NewInterfaced<TSelfReferencing>();
    // One reference is the local pointer in the constructor; the other is held for the duration of
    // construction and is gone again when NewInterfaced returns, hence the 0 below.
    EXPECT_EQ(obj->CountInside, 2);
    EXPECT_EQ(obj->RefCount(), 0);
    EXPECT_EQ(Destroyed, 0);
    TInterfacePtr<IGreeter> greeter(obj);
    EXPECT_EQ(greeter->Greet(), QStringLiteral("built"));
    greeter.reset();
    EXPECT_EQ(Destroyed, 1);
}

TEST_F(InterfacesTest, FreeRefusesAnObjectStillReferenced) {
    auto *obj = NewInterfaced<TGreeter>();
    TInterfacePtr<IGreeter> greeter(obj);
    try {
        obj->Free();
        FAIL();
    } catch (const EInvalidPointer &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid pointer operation"));
    }
    // The refused Free must leave the object whole, since greeter still points to it.
    EXPECT_EQ(greeter->Greet(), QStringLiteral("hello"));
    greeter.reset();
    EXPECT_EQ(Destroyed, 1);

    NewInterfaced<TGreeter>()->Free(); // never referenced
    EXPECT_EQ(Destroyed, 2);
}

TEST_F(InterfacesTest, NonCountedObjectSurvivesItsLastRelease) {
    {
        TOwnedGreeter owned;
        {
            TInterfacePtr<IGreeter> greeter(&owned);
            // A result of -1 instead of a count tells that this object isn't counted, so its
            // lifetime is that of the variable.
            EXPECT_EQ(owned._AddRef(), -1);
            EXPECT_EQ(owned._Release(), -1);
        }
        EXPECT_EQ(Destroyed, 0);
        EXPECT_EQ(owned.Greet(), QStringLiteral("owned"));
    }
    EXPECT_EQ(Destroyed, 1);
}

TEST_F(InterfacesTest, QueriesGoByIdentifier) {
    TInterfacePtr<IGreeter> greeter(NewInterfaced<TCountingGreeter>());
    void *raw = nullptr;
    EXPECT_EQ(greeter->QueryInterface(IUnused::IID, &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(greeter->QueryInterface(ICounter::IID, &raw), S_OK);
    ASSERT_NE(raw, nullptr);
    // The void pointer must be cast to the very interface that was asked for, as the interfaces of
    // an object lie at different addresses. Attach takes over the reference that QueryInterface
    // added; adding another would leak the object.
    auto counter = TInterfacePtr<ICounter>::Attach(static_cast<ICounter *>(raw));
    EXPECT_EQ(counter->Next(), 1);

    EXPECT_TRUE(Supports(greeter, IInterface::IID));
    EXPECT_TRUE(Supports<ICounter>(greeter));
    EXPECT_FALSE(Supports<IUnused>(greeter));
    EXPECT_FALSE(TInterfacePtr<IUnused>::Query(greeter));
    // Two interfaces of one object are the same object.
    EXPECT_TRUE(counter == greeter);
    EXPECT_TRUE(TInterfacePtr<IInterface>::Query(counter) == greeter);

    TInterfacePtr<IUnused> unused(nullptr);
    EXPECT_FALSE(Supports(greeter, unused));
    EXPECT_FALSE(Supports(static_cast<IInterface *>(nullptr), IGreeter::IID));
    try {
        As<IUnused>(greeter);
        FAIL();
    } catch (const EIntfCastError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Interface not supported"));
    }
    // Next gives 2 because the call through counter above already took 1 from the same object.
    EXPECT_EQ(As<ICounter>(greeter)->Next(), 2);
}

TEST_F(InterfacesTest, ObjectsReachedAsTObjectAnswerTheirInterfaces) {
    TOwnedGreeter owned;
    TObject plain;
    // Declared after owned, so it is destroyed first and releases an object that still exists.
    TInterfacePtr<IGreeter> greeter;
    EXPECT_TRUE(Supports(static_cast<TObject *>(&owned), greeter));
    EXPECT_EQ(greeter->Greet(), QStringLiteral("owned"));
    EXPECT_FALSE(Supports(&plain, greeter));
    // greeter pointed to owned before the failed query, which has to empty it and not leave the
    // old pointer behind.
    EXPECT_FALSE(greeter);
    EXPECT_FALSE(Supports<IGreeter>(&plain));
}

} // namespace
