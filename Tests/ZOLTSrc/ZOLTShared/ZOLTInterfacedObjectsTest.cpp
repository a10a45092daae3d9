/*
 * Checks two base classes for objects used through interfaces: one that is freed when its last
 * reference goes, and one that reports no count and belongs to an ordinary owner. A small test
 * class derives from each and adds to a shared counter in its destructor, so the tests can tell
 * exactly when an object dies. The fixture clears that counter before each test.
 */
#include "uZOLTInterfacedObjects.h"

#include <gtest/gtest.h>

namespace {

// Virtual inheritance lets a class that combines several such interfaces keep one IInterface, so
// the conversions to IInterface * in the last test stay unambiguous.
class IZOLTTestItem : public virtual IInterface {
public:
    KV_INTERFACE_ID("{5C2A9E41-7B3D-4F60-8A1E-9D0C2B3A4F51}")
    virtual int Value() = 0;
};

class IZOLTTestOther : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6D3BAF52-8C4E-4071-9B2F-AE1D3C4B5062}")
};

int Destroyed = 0;

class TCountedItem : public TZOLTInterfacedObject, public IZOLTTestItem {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTTestItem)
public:
    TCountedItem() {
        // A reference taken and dropped while building must not free the object.
        TInterfacePtr<IZOLTTestItem> Self(this);
        // Reads 2 here: one reference held for the time of construction and one held by Self.
        // Without the first, the end of Self would drop the count to 0 and destroy a half-built
        // object.
        CountWhileBuilding = RefCount();
    }
    ~TCountedItem() override { ++Destroyed; }
    int Value() override { return 7; }
    int CountWhileBuilding = 0;
};

class TOwnedItem : public TZOLTInterfacedObjectNoRef, public IZOLTTestItem {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTTestItem)
public:
    ~TOwnedItem() override { ++Destroyed; }
    int Value() override { return 8; }
};

class ZOLTInterfacedObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { Destroyed = 0; }
};

TEST_F(ZOLTInterfacedObjectsTest, CountedObjectLivesAsLongAsItsReferences) {
    auto *Obj = NewInterfaced<TCountedItem>();
    EXPECT_EQ(Obj->CountWhileBuilding, 2);
    // The construction reference is gone without freeing the object, which now waits for its first
    // owner.
    EXPECT_EQ(Obj->RefCount(), 0);
    TInterfacePtr<IZOLTTestItem> Item(Obj);
    EXPECT_EQ(Obj->_AddRef(), 2);
    EXPECT_EQ(Obj->_Release(), 1);
    // The query takes its own reference through another interface, so the object outlives Item and
    // dies with Base.
    TInterfacePtr<IInterface> Base = TInterfacePtr<IInterface>::Query(Item);
    EXPECT_EQ(Obj->RefCount(), 2);
    Item.reset();
    EXPECT_EQ(Destroyed, 0);
    Base.reset();
    EXPECT_EQ(Destroyed, 1);
}

TEST_F(ZOLTInterfacedObjectsTest, FreeingWhileReferencedRaisesInvalidPointer) {
    auto *Obj = NewInterfaced<TCountedItem>();
    TInterfacePtr<IZOLTTestItem> Item(Obj);
    try {
        Obj->Free();
        FAIL() << "no exception";
    } catch (const EInvalidPointer &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Invalid pointer"));
    }
    EXPECT_EQ(Destroyed, 0);
    EXPECT_EQ(Item->Value(), 7);
    Item.reset();
    EXPECT_EQ(Destroyed, 1);
    // With no reference outstanding, Free destroys the object at once.
    NewInterfaced<TCountedItem>()->Free();
    EXPECT_EQ(Destroyed, 2);
}

TEST_F(ZOLTInterfacedObjectsTest, NoRefObjectIsNeverFreedByItsReferences) {
    auto Obj = std::make_unique<TOwnedItem>();
    {
        TInterfacePtr<IZOLTTestItem> Item;
        ASSERT_TRUE(Supports(Obj.get(), Item));
        TInterfacePtr<IZOLTTestItem> Copy = Item;
        EXPECT_EQ(Obj->_AddRef(), -1);
        EXPECT_EQ(Obj->_Release(), -1);
        // One release more than was added: since the result is a constant -1 and no count decides
        // the lifetime, the object must survive this.
        EXPECT_EQ(Obj->_Release(), -1);
    }
    EXPECT_EQ(Destroyed, 0);
    EXPECT_EQ(Obj->Value(), 8);
    Obj.reset();
    EXPECT_EQ(Destroyed, 1);
}

TEST_F(ZOLTInterfacedObjectsTest, QueryAnswersOnlyImplementedInterfaces) {
    TOwnedItem Owned;
    TInterfacePtr<IZOLTTestItem> Counted(NewInterfaced<TCountedItem>());
    for (IInterface *Source :
         {static_cast<IInterface *>(&Owned), static_cast<IInterface *>(Counted.get())}) {
        // Starts as a non-null value to prove that a failed query writes null.
        void *Obj = reinterpret_cast<void *>(1);
        EXPECT_EQ(Source->QueryInterface(IZOLTTestOther::IID, &Obj), E_NOINTERFACE);
        EXPECT_EQ(Obj, nullptr);
        EXPECT_TRUE(Supports(Source, IZOLTTestItem::IID));
        EXPECT_TRUE(Supports(Source, IInterface::IID));
    }
    EXPECT_EQ(Destroyed, 0);
}

} // namespace
