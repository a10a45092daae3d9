/*
 * Exercises the contract's generated classes in memory, with SamplePerson as the source of a
 * filled person and no server running. TCounted counts destructions to show who owns an object,
 * RaisedMessage turns an exception into comparable text, and TRecordingSerializer lists the
 * members a structure hands over and their order. Together the tests fix the ownership rules:
 * arrays and structures take over the objects stored in them, while Assign and collections make
 * copies.
 */
#include "ClinicPersonCheck.h"
#include "ClinicService.h"
#include "KVTestLib_Intf.h"

#include "ContractOrders.h"
#include "QStringPrinting.h"
#include "RecordingSerializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// What the generated structures, arrays, collections and exceptions do, without a server.

namespace {

// Counts its destruction, to see which objects a structure or array frees.
template <class T> class TCounted : public T {
public:
    // Holds the counter by reference, so the counter must outlive every object made with it.
    explicit TCounted(int &destroyed)
        : FDestroyed(destroyed) {}
    ~TCounted() override { ++FDestroyed; }

private:
    int &FDestroyed;
};

// Gives "Class: message" for a raised Exception, so one comparison covers both the type and the
// text. A call that raises nothing gives a text that matches no expected error.
template <class F> QString RaisedMessage(F &&f) {
    try {
        f();
    } catch (const Exception &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("nothing raised");
}

} // namespace

// ---- arrays

TEST(ContractArrays, GrowInTheStepsOfTheContract) {
    // The steps fit this rule: add 4 up to a capacity of 8, add 16 up to 64, then add a quarter,
    // rounded down. So 12 + 16 = 28, 60 + 16 = 76, 76 + 19 = 95, 95 + 23 = 118 and 118 + 29 = 147.
    const QList<int> expected{4, 8, 12, 28, 44, 60, 76, 95, 118, 147};
    // Adds elements until ten different capacities have been seen. The last one, 147, appears with
    // the 119th element, when 118 are full.
    auto steps = [](auto &array, auto add) {
        QList<int> seen;
        while (seen.size() < 10) {
            add(array);
            if (seen.isEmpty() || seen.last() != array.Capacity())
                seen.append(array.Capacity());
        }
        return seen;
    };
    TClinicPeople people;
    EXPECT_EQ(steps(people, [](TClinicPeople &a) { a.Add(); }), expected);
    TClinicIntegers integers;
    EXPECT_EQ(steps(integers, [](TClinicIntegers &a) { a.Add(1); }), expected);
    // The expected size is 4 here too, although an object element is held by pointer, which takes
    // 8 bytes on a 64-bit platform.
    EXPECT_EQ(people.GetItemSize(), 4);
    EXPECT_EQ(integers.GetItemSize(), 4);
}

TEST(ContractArrays, IndexErrorsNameTheIndexAndChangeNothing) {
    TClinicPeople people;
    people.Add()->SetPersonID(1);
    people.Add()->SetPersonID(2);
    // Stays owned by the unique_ptr. A refused store must not take the object over, or it would be
    // freed twice.
    auto stray = std::make_unique<TClinicPerson>();
    const QString outOfBounds = QStringLiteral("EROException: Array index out of bounds (%1).");
    EXPECT_EQ(RaisedMessage([&] { people.GetItems(2); }), outOfBounds.arg(2));
    EXPECT_EQ(RaisedMessage([&] { people.GetItems(-1); }), outOfBounds.arg(-1));
    EXPECT_EQ(RaisedMessage([&] { people.SetItems(2, stray.get()); }), outOfBounds.arg(2));
    EXPECT_EQ(RaisedMessage([&] { people.GetItemRef(3); }), outOfBounds.arg(3));
    EXPECT_EQ(RaisedMessage([&] { people.SetItemRef(2, stray.get()); }), outOfBounds.arg(2));
    // Delete words its error differently from the element accessors.
    EXPECT_EQ(RaisedMessage([&] { people.Delete(2); }), "EROException: Invalid index 2");
    EXPECT_EQ(RaisedMessage([&] { people.Delete(-1); }), "EROException: Invalid index -1");
    ASSERT_EQ(people.Count(), 2);
    EXPECT_EQ(people[1]->PersonID(), 2);

    TClinicStrings strings;
    strings.Add(QStringLiteral("a"));
    EXPECT_EQ(RaisedMessage([&] { strings.GetItems(1); }), outOfBounds.arg(1));
    EXPECT_EQ(RaisedMessage([&] { strings.SetItems(1, QStringLiteral("b")); }), outOfBounds.arg(1));
    EXPECT_EQ(RaisedMessage([&] { strings.Delete(1); }), "EROException: Invalid index 1");
    EXPECT_EQ(strings.GetItems(0), "a");
}

TEST(ContractArrays, StoringAnElementFreesThePreviousOneUnlessItIsTheSame) {
    int destroyed = 0;
    TClinicPeople people;
    auto *first = new TCounted<TClinicPerson>(destroyed);
    people.Add(first);
    // Freeing the previous element without comparing first would leave the array holding a dead
    // pointer.
    people.SetItems(0, first);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(people[0], first);
    people.SetItems(0, new TClinicPerson);
    EXPECT_EQ(destroyed, 1);
    // Add returns the index of the new element, and a null argument makes an empty slot.
    EXPECT_EQ(people.Add(nullptr), 1);
    EXPECT_EQ(people[1], nullptr);
}

TEST(ContractArrays, ResizeDeleteAndClearOfStructures) {
    int destroyed = 0;
    TClinicPeople people;
    for (int id = 1; id <= 3; ++id)
        people.GetItems(people.Add(new TCounted<TClinicPerson>(destroyed)))->SetPersonID(id);
    TClinicPerson *second = people[1];

    // Resizing to the current count leaves the elements where they are.
    people.Resize(3);
    EXPECT_EQ(people[1], second);
    people.Resize(5);
    EXPECT_EQ(people.Count(), 5);
    // Resize sets the capacity to the exact count, where growing through Add would have gone from
    // 4 to 8.
    EXPECT_EQ(people.Capacity(), 5);
    ASSERT_NE(people[4], nullptr);
    // The added slots hold new default objects, not null.
    EXPECT_EQ(people[4]->PersonID(), 0);

    people.Resize(2);
    EXPECT_EQ(destroyed, 1); // the third; the two new ones were not counted
    EXPECT_EQ(people.Capacity(), 2);
    EXPECT_EQ(people[1], second);
    // A negative count is refused before anything changes, as the next check shows.
    EXPECT_THROW(people.Resize(-1), EROException);
    EXPECT_EQ(people.Count(), 2);

    // Frees the first element, moves the second down to index 0 and trims the capacity to the new
    // count.
    people.Delete(0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(people.Count(), 1);
    EXPECT_EQ(people.Capacity(), 1);
    EXPECT_EQ(people[0], second);
    people.Add()->SetPersonID(9);
    people.Delete(1); // the last: nothing moves
    EXPECT_EQ(people[0], second);

    people.Clear();
    // The counted objects went one by one: the third in Resize(2), the first in Delete(0) and the
    // second here.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(people.Count(), 0);
    EXPECT_EQ(people.Capacity(), 0);
    people.Add()->SetPersonID(1);
    people.Resize(0);
    EXPECT_EQ(people.Count(), 0);
}

TEST(ContractArrays, ResizeDeleteAndAssignOfValues) {
    TClinicIntegers integers;
    integers.Add(7);
    integers.Add(8);
    integers.Resize(4);
    EXPECT_EQ(integers.Count(), 4);
    // Slots added to an array of values start at zero.
    EXPECT_EQ(integers.GetItems(3), 0);
    integers.Delete(0);
    EXPECT_EQ(integers.GetItems(0), 8);
    // Delete trims the capacity along with the count: four elements less one.
    EXPECT_EQ(integers.Capacity(), 3);
    *static_cast<qint32 *>(integers.GetItemRef(1)) = 5;
    // For values, GetItemRef gives the address of the element in the array, so the write above
    // changed the array itself.
    EXPECT_EQ(integers.GetItems(1), 5);
    // The value 8 is at index 0, yet an array of plain values finds nothing by member name and
    // answers -1.
    EXPECT_EQ(integers.GetIndex(QStringLiteral("anything"), Variant(8)), -1);

    TClinicStrings strings;
    strings.Resize(2);
    EXPECT_EQ(strings.GetItems(1), QString());
    strings.SetItems(1, QStringLiteral("x"));
    TClinicStrings copy;
    copy.Add(QStringLiteral("old"));
    copy.Assign(&strings);
    // Assign replaces the old content: "old" is gone and the two source elements remain.
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetItems(1), "x");
    EXPECT_EQ(copy.GetItemType(), TROTypeKind::UnicodeString);
    // Strings are not objects, so there is no element class to report.
    EXPECT_EQ(copy.GetItemClass(), nullptr);
}

TEST(ContractArrays, AssignCopiesEachElementInItsOwnClassAndKeepsEmptySlots) {
    TClinicPeople people;
    people.Add(TClinicService::SamplePerson(1).release());
    people.Add(nullptr);
    auto *customer = new TClinicCustomer;
    customer->SetCustomerNo(4);
    customer->Orders()->Add()->SetOrderID(11);
    people.Add(customer);

    TClinicPeople copy;
    // Present beforehand to show that Assign drops what the target held.
    copy.Add()->SetPersonID(99);
    copy.Assign(&people);
    ASSERT_EQ(copy.Count(), 3);
    // The copy must own objects of its own, since each array frees its elements.
    ASSERT_NE(copy[0], people[0]);
    ExpectSamePerson(*copy[0], *people[0]);
    EXPECT_EQ(copy[1], nullptr);
    ASSERT_TRUE(copy[2]->InheritsFrom(TClinicCustomer::StaticClassInfo()));
    const auto *copied = static_cast<TClinicCustomer *>(copy[2]);
    EXPECT_EQ(copied->CustomerNo(), 4);
    // Changing the source after the copy shows that the nested orders were copied too: the source
    // now says 12 and the copy still 11.
    customer->Orders()->GetItems(0)->SetOrderID(12);
    EXPECT_EQ(copied->Orders()->GetItems(0)->OrderID(), 11);
    // The declared element class is reported, even though one element is a TClinicCustomer.
    EXPECT_EQ(copy.GetItemClass(), &TClinicPerson::StaticClassInfo());
}

// ---- structures

TEST(ContractStructures, ObjectMembersAreCreatedOnFirstReadAndOwned) {
    TClinicPerson person;
    // The first read creates the object, and later reads through either getter return that same
    // one.
    TClinicSubName *address = person.Address();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(person.Address(), address);
    EXPECT_EQ(person.GetAddress(), address);
    EXPECT_EQ(person.Tags()->Count(), 0);
    EXPECT_EQ(person.Photo()->Size(), 0);

    int destroyed = 0;
    auto *counted = new TCounted<TClinicSubName>(destroyed);
    // Storing another object frees the one held so far, so address must not be used after this.
    person.SetAddress(counted);
    EXPECT_EQ(person.Address(), counted);
    // Storing the object the member already holds keeps it alive.
    person.SetAddress(counted);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(person.Address(), counted);
    person.SetAddress(nullptr);
    EXPECT_EQ(destroyed, 1);
    // After null was stored, the next read creates a fresh object again.
    EXPECT_NE(person.Address(), nullptr);

    auto *held = new TCounted<TClinicSubName>(destroyed);
    {
        TClinicPerson owner;
        owner.SetAddress(held);
    }
    // The owner's destructor freed its address, which takes the count from 1 to 2.
    EXPECT_EQ(destroyed, 2);
}

TEST(ContractStructures, AssignCopiesDeepAndOnlyWhatBothClassesShare) {
    const std::unique_ptr<TClinicPerson> source = TClinicService::SamplePerson(5);
    TClinicPerson copy;
    copy.Assign(source.get());
    ExpectSamePerson(copy, *source);
    EXPECT_NE(copy.Address(), source->Address());
    // The source is changed only after the copy, so a shared nested object would show up in the
    // checks below.
    source->Address()->SetFirst(QStringLiteral("changed"));
    source->Tags()->SetItems(0, QStringLiteral("changed"));
    EXPECT_EQ(copy.Address()->First(), QStringLiteral("Zoë"));
    EXPECT_EQ(copy.Tags()->GetItems(0), "vip");

    // A base-class source fills the base's members and leaves the rest.
    TClinicCustomer customer;
    customer.SetCustomerNo(8);
    customer.Assign(source.get());
    EXPECT_EQ(customer.PersonID(), 5);
    EXPECT_EQ(customer.CustomerNo(), 8);

    TClinicPerson fromCustomer;
    // The other direction: a customer gives a plain person the members they share, and the rest
    // has nowhere to go.
    fromCustomer.Assign(&customer);
    EXPECT_EQ(fromCustomer.PersonID(), 5);

    // Another structure class copies nothing and raises nothing.
    TClinicOrder order;
    order.SetOrderID(3);
    order.Assign(source.get());
    EXPECT_EQ(order.OrderID(), 3);

    EXPECT_EQ(RaisedMessage([&] { copy.Assign(nullptr); }),
              "EConvertError: Cannot assign a nil to a TClinicPerson");
    // The static result type follows the argument, so the customer's own members can be read
    // without a cast.
    const std::unique_ptr<TClinicCustomer> clone = CloneAs(customer);
    EXPECT_EQ(clone->ClassName(), "TClinicCustomer");
    EXPECT_EQ(clone->CustomerNo(), 8);
}

TEST(ContractStructures, AlphabeticalOrderInterleavesInheritedMembers) {
    TClinicNameFull name;
    TRecordingSerializer write(false);
    name.WriteComplex(write);
    // The sort ignores case. By character code, the lower-case "aUnitName" would come last instead
    // of second.
    const QStringList order{"ActiveStatus", "aUnitName", "MinDemo", "Name", "PatientID"};
    EXPECT_EQ(write.Calls, order);
    TRecordingSerializer read(false);
    name.ReadComplex(read);
    // Reading has to ask for the members in the order they were written.
    EXPECT_EQ(read.Calls, order);

    TClinicCustomer customer;
    TRecordingSerializer customerWrite(false);
    customer.WriteComplex(customerWrite);
    // The customer's own members are sorted in among the inherited ones: CustomerNo stands between
    // Colour and Key.
    EXPECT_EQ(customerWrite.Calls,
              QStringList({"Active", "Address", "Balance", "Big", "Changed", "Code", "Colour",
                           "CustomerNo", "Key", "Name", "Note", "Orders", "PersonID", "Photo",
                           "Ratio", "Supports24HourStore", "SupportsFax", "Tags"}));
    // Across contracts: the imported ancestors' members merge the same way.
    TClinicVip vip;
    TRecordingSerializer vipWrite(false);
    vip.WriteComplex(vipWrite);
    // Level and Notes are the members that TClinicVip adds to the customer's list.
    EXPECT_EQ(
        vipWrite.Calls,
        QStringList(
            {"Active",      "Address",    "Balance",  "Big",   "Changed", "Code",
             "Colour",      "CustomerNo", "Key",      "Level", "Name",    "Note",
             "Notes",       "Orders",     "PersonID", "Photo", "Ratio",   "Supports24HourStore",
             "SupportsFax", "Tags"}));

    // Members never set travel as present empty objects, which the structure then holds.
    EXPECT_TRUE(customerWrite.Present.value("Address"));
    EXPECT_TRUE(customerWrite.Present.value("Orders"));
    EXPECT_TRUE(customerWrite.Present.value("Photo"));
}

TEST(ContractStructures, StrictOrderAnnouncesEachClassThatDeclaresMembers) {
    TClinicNameFull name;
    // True selects strict order: base class first, then each descendant, with members in the order
    // of their declaration.
    TRecordingSerializer write(true);
    name.WriteComplex(write);
    EXPECT_EQ(write.Calls,
              QStringList({"class TClinicName", "PatientID", "Name", "class TClinicNameMinDemo",
                           "MinDemo", "class TClinicNameFull", "aUnitName", "ActiveStatus"}));
    TRecordingSerializer read(true);
    name.ReadComplex(read);
    // Reading follows the same member order but records no class names.
    EXPECT_EQ(read.Calls,
              QStringList({"PatientID", "Name", "MinDemo", "aUnitName", "ActiveStatus"}));

    // A structure that adds no members writes nothing of its own.
    TClinicNameMinDemoX empty;
    TRecordingSerializer emptyWrite(true);
    empty.WriteComplex(emptyWrite);
    EXPECT_EQ(emptyWrite.Calls, QStringList({"class TClinicName", "PatientID", "Name",
                                             "class TClinicNameMinDemo", "MinDemo"}));
}

// The class information publishes every member from the structure's member table, so streams
// and inspectors reach each kind of member by name.
TEST(ContractStructures, PublishedPropertiesReachEveryMemberKind) {
    TClinicPerson person;
    QStringList names;
    for (const TPropInfo &p : person.ClassInfo().Properties())
        names << p.Name;
    // Properties are listed in the order of declaration, not in the alphabetical order used by the
    // plain serializer.
    EXPECT_EQ(names,
              QStringList({"PersonID", "Name", "Address", "Colour", "Active", "Balance", "Changed",
                           "Photo", "Note", "Key", "Big", "Ratio", "Code", "Tags"}));

    const TGUID key = TGUID::FromString(QStringLiteral("{2EFD86AD-D5AA-486F-A4AA-FD63A149BC9E}"));
    SetPropValue(&person, QStringLiteral("PersonID"), Variant(42));
    SetPropValue(&person, QStringLiteral("Name"), Variant(QStringLiteral("Zoë Ångström")));
    // An enum member is set by the name of its value, and reading it below gives the name back.
    SetPropValue(&person, QStringLiteral("Colour"), Variant(QStringLiteral("ccBlue")));
    SetPropValue(&person, QStringLiteral("Active"), Variant(true));
    // Currency counts ten-thousandths, so this raw value is 12345.6789. Passing it as a Currency
    // keeps all four decimals.
    SetPropValue(&person, QStringLiteral("Balance"), Variant(Currency::FromRaw(123456789)));
    SetPropValue(&person, QStringLiteral("Changed"), Variant(TDateTime(45000.25)));
    SetPropValue(&person, QStringLiteral("Note"), Variant(QStringLiteral("a note")));
    SetPropValue(&person, QStringLiteral("Key"), Variant(key));
    SetPropValue(&person, QStringLiteral("Big"), Variant(qint64(1) << 40));
    SetPropValue(&person, QStringLiteral("Ratio"), Variant(0.125));
    SetPropValue(&person, QStringLiteral("Code"), Variant(QStringLiteral("A1")));
    EXPECT_EQ(person.PersonID(), 42);
    EXPECT_EQ(person.Name(), QStringLiteral("Zoë Ångström"));
    EXPECT_EQ(person.Colour(), TClinicColour::ccBlue);
    EXPECT_TRUE(person.Active());
    EXPECT_EQ(person.Balance(), Currency::FromRaw(123456789));
    EXPECT_EQ(person.Changed(), TDateTime(45000.25));
    EXPECT_EQ(person.Note().AsString(), QStringLiteral("a note"));
    EXPECT_EQ(person.Key(), key);
    EXPECT_EQ(person.Big(), qint64(1) << 40);
    EXPECT_EQ(person.Ratio(), 0.125);
    EXPECT_EQ(person.Code(), QStringLiteral("A1"));
    EXPECT_EQ(GetPropValue(&person, QStringLiteral("Colour")).AsString(), QStringLiteral("ccBlue"));
    EXPECT_EQ(GetPropValue(&person, QStringLiteral("Balance")).AsCurrency(),
              Currency::FromRaw(123456789));
    EXPECT_EQ(GetPropValue(&person, QStringLiteral("Key")).AsGUID(), key);

    // Object members: created on first read, replaced by a fitting object, refused otherwise.
    EXPECT_EQ(GetObjectProp(&person, QStringLiteral("Address")), person.Address());
    auto *address = new TClinicSubName;
    // The person takes over the new object and frees the address that the read above created.
    SetObjectProp(&person, QStringLiteral("Address"), address);
    EXPECT_EQ(person.Address(), address);
    // Lives on the stack, so the class has to be checked before the person takes it over; freeing
    // it would be an error.
    TClinicOrder wrong;
    EXPECT_EQ(RaisedMessage([&] { SetObjectProp(&person, QStringLiteral("Address"), &wrong); }),
              QStringLiteral("EPropertyError: Invalid class TClinicOrder for property Address"));
    EXPECT_EQ(person.Address(), address);
    auto *photo = new TROBinaryMemoryStream(QByteArrayLiteral("jpeg"));
    SetObjectProp(&person, QStringLiteral("Photo"), photo);
    EXPECT_EQ(person.Photo(), photo);
    EXPECT_EQ(RaisedMessage([&] { SetObjectProp(&person, QStringLiteral("Photo"), &wrong); }),
              QStringLiteral("EPropertyError: Invalid class TClinicOrder for property Photo"));
    // Null empties the member, and the read below creates a new list without elements.
    SetObjectProp(&person, QStringLiteral("Tags"), nullptr);
    EXPECT_EQ(person.Tags()->Count(), 0);
}

TEST(ContractStructures, ReadingKeepsWhatTheSerializerAnswers) {
    int destroyed = 0;
    TClinicName name;
    name.SetName(new TCounted<TClinicSubName>(destroyed));

    // The held object comes back: nothing is freed.
    TRecordingSerializer same(false);
    name.ReadComplex(same);
    EXPECT_EQ(destroyed, 0);

    // Another object: the held one is freed and the new one kept.
    auto *replacement = new TClinicSubName;
    TRecordingSerializer other(false);
    // Stands for a serializer that builds a new object. The structure has to take it over, because
    // nothing else here frees it.
    other.ReadObject = [&](const QString &, TROComplexType *) { return replacement; };
    name.ReadComplex(other);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(name.Name(), replacement);

    // Absent on the wire: the member is empty until it is read again.
    name.SetName(new TCounted<TClinicSubName>(destroyed));
    TRecordingSerializer absent(false);
    absent.ReadObject = [](const QString &, TROComplexType *) { return nullptr; };
    name.ReadComplex(absent);
    // The object was freed while reading. The getter called on the next line is what creates a new
    // one.
    EXPECT_EQ(destroyed, 2);
    EXPECT_NE(name.Name(), nullptr);
}

// ---- collections

TEST(ContractCollections, ItemsAreCopiesAndFollowTheirClass) {
    TClinicPersonCollection people;
    TClinicPerson *item = people.Add();
    const std::unique_ptr<TClinicPerson> sample = TClinicService::SamplePerson(3);
    // Unlike an array, a collection copies the values into the item it already has, so the sample
    // stays with its unique_ptr and the item's address does not change.
    people.SetItems(0, sample.get());
    EXPECT_EQ(people.GetItems(0), item);
    ExpectSamePerson(*item, *sample);
    sample->SetPersonID(4);
    EXPECT_EQ(item->PersonID(), 3);

    TClinicPeople array;
    array.Add(TClinicService::SamplePerson(1).release());
    array.Add(nullptr);
    array.Add(new TClinicCustomer);
    // The item class can be passed in; the collections created without one use their own.
    TClinicPersonCollection loaded(TClinicPerson::StaticClassInfo());
    loaded.LoadFromArray(array);
    ASSERT_EQ(loaded.Count(), 2); // the empty slot is skipped
    // The item takes the class of the array element, not the collection's declared item class.
    EXPECT_EQ(loaded[1]->ClassName(), "TClinicCustomer");
    EXPECT_EQ(array.Count(), 3);

    TClinicPeople saved;
    loaded.SaveToArray(saved);
    ASSERT_EQ(saved.Count(), 2);
    // The array gets copies, since both sides free what they hold.
    EXPECT_NE(saved[0], loaded[0]);
    EXPECT_EQ(saved[0]->PersonID(), 1);

    // A descendant's collection is built on its base's and typed by its own class.
    TClinicCustomerCollection customers;
    TClinicCustomer *c = customers.Add();
    c->SetCustomerNo(2);
    EXPECT_EQ(customers.ItemClass().ClassName(), "TClinicCustomer");
    // Even through the base type, the items are those of the descendant's class.
    TClinicPersonCollection &asBase = customers;
    EXPECT_EQ(asBase.GetItems(0)->ClassName(), "TClinicCustomer");
    // The item class must fit the collection: a plain person cannot stand in for a customer.
    EXPECT_THROW(TClinicCustomerCollection{TClinicPerson::StaticClassInfo()}, EROException);
    TClinicVipCollection vips;
    TClinicCustomerCollection &vipsAsBase = vips;
    // Called through the base collection, Add still creates the item class of the actual
    // collection, here TClinicVip.
    vipsAsBase.Add()->SetCustomerNo(5);
    EXPECT_EQ(vips.GetItems(0)->ClassName(), "TClinicVip");
}

// ---- exceptions

TEST(ContractExceptions, MembersTravelInBothOrdersAndCopyDeep) {
    EClinicPersonNotFound notFound(QStringLiteral("No such person"), 5, QStringLiteral("hint"));
    EXPECT_EQ(notFound.Message(), "No such person");
    EXPECT_EQ(notFound.PersonID(), 5);
    EXPECT_EQ(notFound.Hint(), "hint");
    TRecordingSerializer plain(false);
    notFound.WriteException(plain);
    // Plain order is alphabetical, so Hint comes before PersonID. The message text is not among
    // the recorded members.
    EXPECT_EQ(plain.Calls, QStringList({"Hint", "PersonID"}));
    TRecordingSerializer strict(true);
    notFound.WriteException(strict);
    // Strict order announces the class first and then keeps the order of declaration, PersonID
    // before Hint.
    EXPECT_EQ(strict.Calls, QStringList({"class EClinicPersonNotFound", "PersonID", "Hint"}));

    auto *errors = new TClinicStrings;
    errors->Add(QStringLiteral("first"));
    // The exception takes over the list passed as a plain pointer.
    EClinicInvalid invalid(QStringLiteral("Invalid"), errors, QStringLiteral("Name"));
    const std::unique_ptr<Exception> copy = invalid.Clone();
    ASSERT_EQ(copy->ClassName(), "EClinicInvalid");
    const auto &copied = static_cast<const EClinicInvalid &>(*copy);
    // The clone holds a list of its own, so each exception can free its list when it is destroyed.
    EXPECT_NE(copied.Errors(), errors);
    EXPECT_EQ(copied.Errors()->GetItems(0), "first");
    EXPECT_EQ(copied.Field(), "Name");
    // Throw raises the object as its own class. A plain throw of *copy would slice it down to
    // Exception, the static type.
    EXPECT_THROW(copy->Throw(), EClinicInvalid);
}

// ---- registration

TEST(ContractRegistration, TheTestContractsKeepTheOrdersWrittenDownForThem) {
    // The platform's own contract is in every program.
    CheckContractOrders({"KVTestLib", "KVTestExtLib", "DataAbstract4"}, true);
}

TEST(ContractRegistration, TheUnitRegistersEverythingByNameAndIdentifier) {
    // Compares addresses: the registry has to return the very class information the type itself
    // uses.
    EXPECT_EQ(FindROClass(QStringLiteral("TClinicPerson")), &TClinicPerson::StaticClassInfo());
    EXPECT_EQ(FindROClass(QStringLiteral("TClinicNameMinDemoX")),
              &TClinicNameMinDemoX::StaticClassInfo());
    EXPECT_EQ(FindROClass(QStringLiteral("TClinicIntegers")), &TClinicIntegers::StaticClassInfo());
    // Collections are not entered in the class registry, unlike structures and arrays.
    EXPECT_EQ(FindROClass(QStringLiteral("TClinicPersonCollection")), nullptr);

    // Server exceptions are found without regard to case.
    const TROExceptionFactory factory = FindExceptionClass(QStringLiteral("eclinicclosed"));
    ASSERT_NE(factory, nullptr);
    // The factory takes the message alone and builds the registered class behind the common
    // EROException type.
    const std::unique_ptr<EROException> e = factory(QStringLiteral("Closed"));
    EXPECT_EQ(e->ClassName(), "EClinicClosed");
    EXPECT_EQ(e->Message(), "Closed");

    EXPECT_NE(FindProxyClass(IClinicSvc::IID), nullptr);
    EXPECT_NE(FindProxyClass(IClinicExSvc::IID), nullptr);
    // Clients load the unit too: its server invokers are a table for the serving programs.
    const TROInvokerTable &invokers = KVTestLib_Invokers();
    QStringList served;
    for (int i = 0; i < invokers.Count; ++i)
        served << invokers.Rows[i].ServiceName.toString();
    // The rows are compared in table order, so adding or moving a service in the contract changes
    // this list.
    EXPECT_EQ(served, QStringList({"ClinicSvc", "ClinicExSvc", "ClinicLegacySvc"}));
    EXPECT_NE(FindEventWriterClass(IClinicEvt::IID), nullptr);
    EXPECT_NE(FindEventInvokerClass(QStringLiteral("ClinicEvt")), nullptr);

    const TEnumInfo *colours = FindROEnum(QStringLiteral("TClinicColour"));
    ASSERT_EQ(colours, &TypeInfo(TClinicColour{}));
    // Values are numbered from zero, so index 2 is the third colour. Event texts that print a
    // colour as a number rely on this.
    EXPECT_EQ(colours->Name(2), "ccBlue");
    EXPECT_EQ(TypeInfo(TClinicLevel{}).Value(QStringLiteral("clHigh")), 2);
    EXPECT_EQ(GetEnumWireName(QStringLiteral("TClinicColour"), QStringLiteral("ccGreen")),
              "ccGreen");
    EXPECT_EQ(QString::fromLatin1(KVTestLib_LibraryName), "KVTestLib");
}
