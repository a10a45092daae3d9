// The EMR contract's arrays: growth, deletion, ownership, copying, and the one array of dates.

#include "ChartsContractModule.h"

#include "ArrayCases.h"
#include "ContractTestSupport.h"

#include "RTL/DateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TDates = TROValueArrayOf<TDateTime>;

} // namespace

using KVSvrChartsArrays = ChartsContractTest;

// Works through TROStructArray and property names, creating the array by its class name, so the
// operations are tested on what the loaded module registers and without the contract's own types.
TEST_F(KVSvrChartsArrays, OperationsOfTheArraysOfStructures) {
    struct Case {
        const char *What;
        std::function<QString(TROStructArray &)> Run;
        const char *Expected;
    };
    // After 118 the steps go on by a quarter, rounded down: 118 + 29 = 147, 147 + 36 = 183, 183 +
    // 45 = 228.
    const Case cases[] = {
        {"capacity from empty, one append at a time",
         [](TROStructArray &a) { return CapacitySteps(a, 228); },
         "4 8 12 28 44 60 76 95 118 147 183 228"},
        {"13 appends, one delete, one append",
         [](TROStructArray &a) {
             // Called here just for its 13 appends; the returned steps are dropped.
             CapacitySteps(a, 13);
             QString steps = QStringLiteral("%1/%2").arg(a.Count()).arg(a.Capacity());
             // Deleting brings the capacity down to the count, 12/12. The array is then full, so
             // the next append grows it by 16 to 28 again.
             a.Delete(5);
             steps += QStringLiteral(" %1/%2").arg(a.Count()).arg(a.Capacity());
             a.AddItem();
             return steps + QStringLiteral(" %1/%2").arg(a.Count()).arg(a.Capacity());
         },
         "13/28 12/12 13/28"},
        {"delete at Count",
         [](TROStructArray &a) {
             CapacitySteps(a, 3);
             return ArrayOutcome([&] {
                 a.Delete(3);
                 return QString();
             });
         },
         "raises Invalid index 3"},
        {"delete at -1",
         [](TROStructArray &a) {
             CapacitySteps(a, 3);
             return ArrayOutcome([&] {
                 a.Delete(-1);
                 return QString();
             });
         },
         "raises Invalid index -1"},
        {"delete of the only element and of the last",
         [](TROStructArray &a) {
             a.AddItem();
             a.Delete(0);
             // Starts over from the emptied array, which has to accept appends again after losing
             // its only element.
             CapacitySteps(a, 2);
             TROComplexType *first = a.GetItem(0);
             a.Delete(1);
             return QStringLiteral("%1 %2").arg(a.Count()).arg(a.GetItem(0) == first);
         },
         "1 1"},
        {"an element read below 0 or at Count",
         [](TROStructArray &a) {
             a.AddItem();
             return ArrayOutcome([&] { return QString::number(a.GetItem(-1) != nullptr); }) + u'/' +
                    ArrayOutcome([&] { return QString::number(a.GetItem(1) != nullptr); });
         },
         "raises Array index out of bounds (-1)./raises Array index out of bounds (1)."},
        {"an element stored at Count",
         [](TROStructArray &a) {
             return ArrayOutcome([&] {
                 // The array is empty, so index 0 equals Count; the bounds check comes into play
                 // even for a null element.
                 a.SetItem(0, nullptr);
                 return QString();
             });
         },
         "raises Array index out of bounds (0)."},
        {"storing the element already held",
         [](TROStructArray &a) {
             TROComplexType *held = a.AddItem();
             SetPropValue(held, QStringLiteral("Title"), Variant(QStringLiteral("Warfarin")));
             // Storing over a slot releases what it held. Without a check for the same pointer the
             // element would be freed and then kept, and the read below would touch freed memory.
             a.SetItem(0, held);
             return GetPropValue(a.GetItem(0), QStringLiteral("Title")).AsString();
         },
         "Warfarin"},
        {"a negative size",
         [](TROStructArray &a) {
             a.AddItem();
             return ArrayOutcome([&] {
                        // The size is refused before anything is removed, which the count of 1
                        // confirms.
                        a.Resize(-1);
                        return QString();
                    }) +
                    QStringLiteral(", count %1").arg(a.Count());
         },
         "raises Invalid array size -1, count 1"},
        {"resizing up fills with new elements, down to 0 frees them",
         [](TROStructArray &a) {
             a.Resize(3);
             const bool filled = a.GetItem(0) && a.GetItem(1) && a.GetItem(2);
             // Resizing to 0 gives up the capacity as well, hence 0/0.
             a.Resize(0);
             return QStringLiteral("%1 %2/%3").arg(filled).arg(a.Count()).arg(a.Capacity());
         },
         "1 0/0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const std::unique_ptr<TROComplexType> array = Create(QStringLiteral("TDrugCheckList"));
        EXPECT_EQ(c.Run(*static_cast<TROStructArray *>(array.get())), c.Expected);
    }
}

TEST_F(KVSvrChartsArrays, NullEntriesTravelAndCopyAsNull) {
    const TClassInfo &cls = Class(QStringLiteral("TEncounterLabOrderTests"));
    const std::unique_ptr<TROComplexType> object = ROCreateInstance(cls);
    auto &tests = *static_cast<TROStructArray *>(object.get());
    // Nulls stand on both sides of a real element, so a reader that skipped them would move "CBC"
    // from index 1 to 0.
    tests.AddItem(nullptr);
    SetPropValue(tests.AddItem(), QStringLiteral("LabTestName"), Variant(QStringLiteral("CBC")));
    tests.AddItem(nullptr);
    const QStringList expected = DumpContract(tests);
    // Makes sure the dump shows a null at all; if it did not, the comparisons below could pass
    // with the nulls lost.
    EXPECT_TRUE(expected.first().endsWith(u"#0=<absent>")) << expected.first().toStdString();

    const std::unique_ptr<TROComplexType> read = ReadBinaryValue(WriteBinaryValue(tests, cls), cls);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(DumpContract(*read), expected);
    const auto &readTests = *static_cast<TROStructArray *>(read.get());
    EXPECT_EQ(readTests.GetItem(0), nullptr);
    EXPECT_EQ(readTests.GetItem(2), nullptr);

    const std::unique_ptr<TROComplexType> copy = ROCreateInstance(cls);
    copy->Assign(&tests);
    EXPECT_EQ(DumpContract(*copy), expected);
    EXPECT_NE(static_cast<TROStructArray *>(copy.get())->GetItem(1), tests.GetItem(1));
}

TEST_F(KVSvrChartsArrays, AssigningAnotherClassChangesNothing) {
    const std::unique_ptr<TROComplexType> checks = Create(QStringLiteral("TDrugCheckList"));
    // One element is enough to show an unwanted clearing of the target.
    static_cast<TROStructArray *>(checks.get())->AddItem();
    const QStringList before = DumpContract(*checks);
    // Three kinds of mismatch: another array of structures, a single structure of the element's
    // own type, and an array of plain values. None of them may raise or change the target.
    for (const char *other : {"TEncounterOrders", "TDrugCheck", "TFlowsheetDates"}) {
        SCOPED_TRACE(other);
        const std::unique_ptr<TROComplexType> source = Create(QString::fromLatin1(other));
        checks->Assign(source.get());
        EXPECT_EQ(DumpContract(*checks), before);
    }
}

TEST_F(KVSvrChartsArrays, TheFlowsheetDatesHoldPlainDateTimes) {
    const TClassInfo &cls = Class(QStringLiteral("TFlowsheetDates"));
    const std::unique_ptr<TROComplexType> object = ROCreateInstance(cls);
    auto &dates = *static_cast<TDates *>(object.get());
    // Plain values have no class, so the item class is null, and the size is that of the double
    // inside a date-time: 8 bytes.
    EXPECT_EQ(dates.GetItemType(), TROTypeKind::DateTime);
    EXPECT_EQ(dates.GetItemClass(), nullptr);
    EXPECT_EQ(dates.GetItemSize(), 8);

    dates.Resize(3);
    ASSERT_EQ(dates.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dates.GetItems(i).Value(), 0.0);
    // Looking up by property name needs elements with properties. Dates have none, so the answer
    // is -1 although three elements equal 0.0.
    EXPECT_EQ(dates.GetIndex(QStringLiteral("Value"), Variant(0.0)), -1);

    // Halves and quarters are exact in binary, so the values can be compared with == after the
    // round trip.
    dates.SetItems(1, TDateTime(46000.5));
    EXPECT_EQ(dates.Add(TDateTime(46001.25)), 3);
    const std::unique_ptr<TROComplexType> read = ReadBinaryValue(WriteBinaryValue(dates, cls), cls);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(DumpContract(*read), DumpContract(dates));
    EXPECT_EQ(static_cast<TDates *>(read.get())->GetItems(3).Value(), 46001.25);

    EXPECT_THROW(dates.GetItems(4), EROException);
    EXPECT_THROW(dates.Delete(4), EROException);
    // The array goes from 0, 46000.5, 0, 46001.25 to 46000.5, 0, 46001.25: three are left and the
    // former second element is now first.
    dates.Delete(0);
    EXPECT_EQ(dates.Count(), 3);
    EXPECT_EQ(dates.GetItems(0).Value(), 46000.5);
}
