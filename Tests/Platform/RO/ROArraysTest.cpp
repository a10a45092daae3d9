/*
 * Exercises the contract array, structure and collection classes through small test types, mostly
 * checking who owns an element and when it is freed. Arrays take over the objects given to them
 * and free them on replacement, deletion or shrinking, while collections copy in both directions.
 * Assign goes deep, so the tests change the source afterwards and look for the change in the copy.
 * Refused calls are compared by their full exception text through ErrorOf, and the state is
 * checked again after them.
 */
#include "ROTestTypes.h"

#include "ExceptionText.h"

#include <gtest/gtest.h>

namespace {

// Counts its destruction, to see which elements an array frees.
class TTrackedName : public TTestName {
public:
    // The counter is borrowed, so it must outlive every array that holds the object.
    explicit TTrackedName(int *destroyed)
        : FDestroyed(destroyed) {}
    // Reached when an array deletes the element through a TTestName pointer, because the base
    // destructor is virtual.
    ~TTrackedName() override { ++*FDestroyed; }

private:
    int *FDestroyed;
};

// An array whose elements are plain names, so that tracked descendants can be put in it. Both
// class macros name TROStructArray as the parent, not the template in between.
class TTestNames : public TROStructArrayOf<TTestName> {
    KV_CLASS(TTestNames, TROStructArray)
};

} // namespace

KV_DEFINE_CLASS(TTestNames, TROStructArray)

TEST(ROArrays, StorageGrowsInTheDocumentedSteps) {
    TTestPeople people;
    TTestIntegers values;
    QList<int> capacities, valueCapacities;
    for (int i = 0; i < 147; ++i) {
        // An empty slot counts as an element, so storage can be grown without creating people.
        people.Add(nullptr);
        values.Add(i);
        // A capacity is noted only when it changes, so the list holds one entry per growth step.
        if (capacities.isEmpty() || capacities.last() != people.Capacity())
            capacities << people.Capacity();
        if (valueCapacities.isEmpty() || valueCapacities.last() != values.Capacity())
            valueCapacities << values.Capacity();
    }
    // Steps of 4 up to 12, then of 16 up to 76, then a quarter of the capacity rounded down: 76 +
    // 19 = 95, 95 + 23 = 118, 118 + 29 = 147. The loop stops at 147 elements, just before another
    // step would be due.
    const QList<int> expected{4, 8, 12, 28, 44, 60, 76, 95, 118, 147};
    EXPECT_EQ(capacities, expected);
    EXPECT_EQ(valueCapacities, expected);
}

TEST(ROArrays, IndexErrorsLeaveTheArrayAsItWas) {
    TTestPeople people;
    people.Add();
    people.Add();
    TTestIntegers values;
    values.Add(1);
    const auto stray = std::make_unique<TTestName>(); // refused: stays ours
    // The lambdas capture by reference, so all cases run one after another on the same two arrays.
    // Deleting reports a bad index with a different text from reading or writing.
    const QList<QPair<std::function<void()>, QString>> cases{
        {[&] { people.GetItems(2); }, "EROException: Array index out of bounds (2)."},
        {[&] { people.SetItems(-1, nullptr); }, "EROException: Array index out of bounds (-1)."},
        {[&] { people.GetItemRef(2); }, "EROException: Array index out of bounds (2)."},
        {[&] { people.Delete(2); }, "EROException: Invalid index 2"},
        {[&] { people.Delete(-1); }, "EROException: Invalid index -1"},
        {[&] { values.GetItems(1); }, "EROException: Array index out of bounds (1)."},
        {[&] { values.Delete(1); }, "EROException: Invalid index 1"},
        {[&] { people.Resize(-1); }, "EROException: Invalid array size -1"},
        {[&] { people.SetItemRef(0, static_cast<TROComplexType *>(stray.get())); },
         "EROException: Class \"TTestName\" is not a descendant of \"TTestPerson\""},
    };
    for (const auto &[call, text] : cases)
        EXPECT_EQ(ErrorOf(call), text);
    // Checked after all the cases, so an element added or lost by any refused call would show
    // here.
    EXPECT_EQ(people.Count(), 2);
    EXPECT_EQ(values.Count(), 1);
}

TEST(ROArrays, ElementsAreFreedExactlyWhenReplacedOrDropped) {
    // Declared before the array so that it is destroyed after it; elements still held when a check
    // ends the test early write to it from their destructors.
    int destroyed = 0;
    TTestNames names;
    auto *first = new TTrackedName(&destroyed);
    names.Add(first);
    // Freeing the old element without comparing pointers first would leave the slot dangling here.
    names.SetItems(0, first); // the same object stays alive
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(names.GetItems(0), first);
    names.SetItems(0, new TTrackedName(&destroyed)); // another frees the old one at once
    EXPECT_EQ(destroyed, 1);

    names.Add(new TTrackedName(&destroyed));
    names.Add(new TTrackedName(&destroyed));
    TTestName *kept = names.GetItems(0);
    names.Resize(3); // the current count: nothing happens
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(names.GetItems(0), kept);
    // Two tracked objects go, taking the count from 1 to 3; the capacity shrinks to fit as well.
    names.Resize(1); // frees the last two
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(names.Capacity(), 1);
    // The two new elements are created by the array and are not tracked, so dropping them later
    // leaves the counter alone.
    names.Resize(3); // new empty elements
    ASSERT_NE(names.GetItems(2), nullptr);
    EXPECT_EQ(names.GetItems(0), kept);
    names.Delete(2); // the last: nothing moves
    EXPECT_EQ(names.Capacity(), 2);
    // Removes the tracked element that survived since the replacement, the fourth and last one,
    // leaving one untracked name.
    names.Delete(0);
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(names.Count(), 1);
    names.Resize(0);
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(names.Capacity(), 0);
}

TEST(ROArrays, AssignCopiesDeeplyKeepingClassesAndEmptySlots) {
    TTestPeople source;
    // The array becomes the owner, hence the release.
    source.Add(MakeTestPerson(1).release());
    source.Add(nullptr);
    auto *employee = new TTestEmployee;
    employee->Department = "Front desk";
    source.Add(employee);

    TTestPeople copy;
    // If Assign appended, the count below would be 4 instead of 3.
    copy.Add(); // replaced
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_NE(copy.GetItems(0), source.GetItems(0));
    EXPECT_EQ(copy.GetItems(0)->GetName()->Last, source.GetItems(0)->GetName()->Last);
    EXPECT_EQ(copy.GetItems(1), nullptr);
    // The element's real class must survive the copy; the cast on the next line relies on it, so a
    // mismatch ends the test.
    ASSERT_EQ(copy.GetItems(2)->ClassName(), "TTestEmployee");
    EXPECT_EQ(static_cast<TTestEmployee *>(copy.GetItems(2))->Department, "Front desk");
    // The nested name object is changed, not just the person, to show that the copy reaches below
    // the first level.
    source.GetItems(0)->GetName()->Last = "changed";
    EXPECT_NE(copy.GetItems(0)->GetName()->Last, "changed");

    TTestIntegers values, valueCopy;
    values.Add(3);
    values.Add(4);
    valueCopy.Assign(&values);
    EXPECT_EQ(valueCopy.Count(), 2);
    EXPECT_EQ(valueCopy.GetItems(1), 4);
    // Another array class contributes nothing and raises nothing.
    TTestStrings strings;
    strings.Add("x");
    valueCopy.Assign(&strings);
    EXPECT_EQ(valueCopy.Count(), 2);
}

TEST(ROArrays, GetIndexSearchesStructureMembers) {
    TTestPeople people;
    for (int id : {5, 6, 5}) {
        TTestPerson *p = people.Add();
        p->PersonID = id;
    }
    // The searches that find nothing have to pass this empty slot without failing.
    people.Add(nullptr);
    EXPECT_EQ(people.GetIndex("PersonID", 5), 0);
    // The third argument is the index to start from: starting at 1 skips the match at 0 and finds
    // the one at 2.
    EXPECT_EQ(people.GetIndex("PersonID", 5, 1), 2);
    // Member names match regardless of case, while string values do so only with soIgnoreCase.
    EXPECT_EQ(people.GetIndex("personid", 6), 1);
    EXPECT_EQ(people.GetIndex("PersonID", 7), -1);
    EXPECT_EQ(people.GetIndex("NoSuchMember", 5), -1);

    TTestNames names;
    names.Add()->First = "Maria";
    names.Add()->First = "Mark";
    EXPECT_EQ(names.GetIndex("First", "mark", 0, soIgnoreCase), 1);
    // Both names begin with "Mar"; the lowest index wins.
    EXPECT_EQ(names.GetIndex("First", "Mar", 0, soPartialKey), 0);
    EXPECT_EQ(names.GetIndex("First", "mark"), -1);

    TTestIntegers values;
    values.Add(5);
    EXPECT_EQ(values.GetIndex("PersonID", 5), -1); // arrays of values never search
}

TEST(ROStructures, AssignCopiesTheMembersBothClassesShare) {
    RegisterROTestTypes();
    auto person = MakeTestPerson(9);
    TTestEmployee employee;
    employee.Department = "Lab";
    // Department has no counterpart in the source, so it keeps "Lab" while the inherited members
    // are overwritten.
    employee.Assign(person.get()); // a base-class source fills the base's members only
    EXPECT_EQ(employee.PersonID, 9);
    EXPECT_EQ(employee.GetName()->First, person->GetName()->First);
    EXPECT_EQ(employee.Department, "Lab");
    person->GetName()->First = "changed";
    EXPECT_NE(employee.GetName()->First, "changed"); // deep

    TTestName name;
    name.First = "kept";
    name.Assign(&employee); // another contract class: nothing copied, nothing raised
    EXPECT_EQ(name.First, "kept");

    EXPECT_EQ(ErrorOf([&] { employee.Assign(nullptr); }),
              "EConvertError: Cannot assign a nil to a TTestEmployee");
    // The error names the class of the refused source, or nil when there is none.
    TPersistent notAContractType;
    EXPECT_EQ(ErrorOf([&] { employee.Assign(&notAContractType); }),
              "EConvertError: Cannot assign a TPersistent to a TTestEmployee");

    // Clone returns the base type but creates an object of the real class, with the members the
    // descendant adds.
    const std::unique_ptr<TROComplexType> clone = employee.Clone();
    EXPECT_EQ(clone->ClassName(), "TTestEmployee");
    EXPECT_EQ(static_cast<TTestEmployee *>(clone.get())->Department, "Lab");
}

TEST(ROCollections, CopyInAndOutAndNeverShareObjects) {
    TTestPersonCollection collection;
    TTestPerson *item = collection.Add();
    auto person = MakeTestPerson(3);
    // The values are copied into the existing item, so the caller still owns person and pointers
    // to the item stay valid.
    collection.SetItems(0, person.get());
    EXPECT_EQ(collection.GetItems(0), item); // the collection keeps its own item
    EXPECT_EQ(item->PersonID, 3);
    person->PersonID = 4;
    EXPECT_EQ(item->PersonID, 3);
    EXPECT_EQ(ErrorOf([&] { collection.GetItems(1); }), "EListError: List index out of bounds (1)");

    TTestPeople people;
    people.Add(MakeTestPerson(1).release());
    people.Add(nullptr); // a collection holds no empty item: skipped
    people.Add(new TTestEmployee);
    // Replaces the earlier item: three slots, one of them empty, give two items. The array keeps
    // its own elements, as its count of 3 shows.
    collection.LoadFromArray(people);
    ASSERT_EQ(collection.Count(), 2);
    EXPECT_EQ(collection.GetItems(1)->ClassName(), "TTestEmployee");
    EXPECT_EQ(people.Count(), 3);

    TTestPeople saved;
    // The array receives new objects that it owns, independent of the collection's items.
    collection.SaveToArray(saved);
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_NE(saved.GetItems(0), collection.GetItems(0));
    EXPECT_EQ(saved.GetItems(0)->PersonID, 1);
}
