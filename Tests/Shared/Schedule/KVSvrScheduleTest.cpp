// The scheduling contract held by a module: its registrations come and go with the module,
// every class travels through the binary message and keeps the orders written down for it, the
// bytes of the cases below are those the server reads, and its arrays grow and shrink as
// their peers' do.

#include "ScheduleContractModule.h"

#include "WireBytes.h"
#include "ContractOrders.h"
#include "ContractTestSupport.h"

#include "uZOLTGlobals.h"

#include "DA/DADataTableRules.h"
#include "RO/BinSerializer.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A structure or array member, made on first read.
TROComplexType *Member(TROComplexType *owner, const char *name) {
    // The cast gives null when the property holds no TROComplexType, and the callers here use the
    // result unchecked, so the name must be that of a structure or array member. The pointer is
    // borrowed: callers do not delete it.
    return dynamic_cast<TROComplexType *>(GetObjectProp(owner, QLatin1String(name)));
}

// The services' interface IDs and the schema clients' rule IDs, as the module's tables give
// them.
const char *const ProxyIIDs[] = {
    "{130B24D3-8B06-4826-9001-97636F084A4D}", "{C9691E69-C4CB-47A9-BA56-A12CC3B6C528}",
    "{D2624206-4E56-4A41-811E-333197FE1945}", "{369EF209-641C-4A2B-B908-308B6B6C21FC}",
    "{5E03627B-4359-4F37-8093-865C2E34F648}", "{E32AD50C-29A5-4C80-92B3-EF5CCE06A38C}",
    "{D7DD2761-1A4A-4669-ABFD-F77268E413F3}", "{03D56D5B-A039-4A4F-95F7-6AE5D94EFE42}",
    "{020D8B3D-4BF6-4A8F-9F6C-25F3A1CABFB2}", "{56D0B3A3-1FB0-4C51-A23D-4A3F9264FF94}",
};
// These must be the rule IDs, not the interface IDs of the schema clients, since they are looked
// up among the registered table rules.
const char *const RuleIDs[] = {
    "{6AA7EB1B-077C-4CCE-88FB-2F53B442CBE5}", "{2C792D13-9212-4402-87FF-0EAA6BCF475F}",
    "{9448C4C0-B439-4B9A-BD0A-D3CAF3D4929B}", "{2C503180-C35D-4437-ADFA-9607C9BF5EA2}",
    "{ACA61E00-1975-4517-A2E0-5DB31CB8C325}", "{A82A807B-4A7D-4903-B31B-7BBD1E72D0EF}",
};

// Adds one for each ID found. With ten proxies and six rules the result is 16 when the module is
// fully registered and 0 when nothing of it is left; a number in between means a partial load or
// unload.
int RegisteredProxiesAndRules() {
    int count = 0;
    for (const char *iid : ProxyIIDs)
        count += FindProxyClass(TGUID::FromString(QLatin1String(iid))) != nullptr;
    for (const char *rid : RuleIDs)
        count += DataTableRulesRegistered(QLatin1String(rid));
    return count;
}

} // namespace

// The other suites hold the module only while they run, so this one starts without it.
TEST(ScheduleContractModule, RegistersEveryTypeOnceWhileLoadedAndAgainAfterAReload) {
    (void)ZOLTGlobals();
    // The state to return to: after each unload the registered names must equal this set again.
    const QSet<QString> before = RegisteredROClassNames();
    for (const QString &name : ScheduleClassNames())
        EXPECT_FALSE(before.contains(name)) << name.toStdString() << " is already taken";
    // Proves that the test program itself does not link these registrations in; otherwise the
    // later counts would say nothing about the module.
    EXPECT_EQ(RegisteredProxiesAndRules(), 0);

    // Holds the fault as plain bytes, so the same answer can be read once with the module loaded
    // and once after it has gone.
    QByteArray refusal;
    // The second round shows that an unload leaves nothing behind that would block or double the
    // next registration.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first load" : "second load");
        // The destructor of QLibrary does not unload the library, so the explicit unload() below
        // is needed for the second round to be a real reload.
        QLibrary module(QStringLiteral(KVSCHEDULEMODULE_PATH));
        ASSERT_TRUE(module.load()) << module.errorString().toStdString();

        // These pointers lead to class information registered by the module, so they are followed
        // only before the unload below.
        const QList<const TClassInfo *> classes = RegisteredROClasses();
        // classes is a list, so a class registered twice makes it longer, whereas a set of names
        // would hide the duplicate. The module has to add exactly 21.
        EXPECT_EQ(classes.size(), before.size() + 21);
        for (const QString &name : ScheduleClassNames()) {
            // Found by name first, then counted by address in the list: together they show that
            // the name leads to a registered class and that this class is there once.
            const TClassInfo *cls = FindROClass(name);
            ASSERT_NE(cls, nullptr) << name.toStdString();
            EXPECT_EQ(std::count(classes.begin(), classes.end(), cls), 1) << name.toStdString();
            EXPECT_EQ(ROCreateInstance(*cls)->ClassName(), name);
        }
        for (const QString &name : ScheduleEnumNames())
            EXPECT_NE(FindROEnum(name), nullptr) << name.toStdString();
        EXPECT_EQ(GetEnumWireName(QStringLiteral("TAppointmentReminderSortBy"),
                                  QStringLiteral("arsb_AppointmentResource")),
                  "arsb_AppointmentResource");
        // Ten proxies and six table rules.
        EXPECT_EQ(RegisteredProxiesAndRules(), 16);

        // The slot service's refusal arrives as its own class with the server's text.
        refusal = ServerFaultAnswer(
            QStringLiteral("KVSvrSchedule"), QStringLiteral("AppointmentSlotSvc"),
            QStringLiteral("DeleteAppointmentSlot"), QStringLiteral("EAppointmentSlotInUse"),
            QStringLiteral("Placed on Dr. Okoye"));
        EXPECT_EQ(RaisedByAnswer(refusal), "EAppointmentSlotInUse: Placed on Dr. Okoye");

        // With QLibrary a library stays loaded while another instance still holds it, so a
        // leftover holder elsewhere would make this step or the checks after it fail.
        ASSERT_TRUE(module.unload());
        EXPECT_EQ(RegisteredROClassNames(), before);
        for (const QString &name : ScheduleEnumNames())
            EXPECT_EQ(FindROEnum(name), nullptr) << name.toStdString();
        EXPECT_EQ(RegisteredProxiesAndRules(), 0);
        // Same bytes as before the unload: the class can no longer be rebuilt, but its name and
        // the server's text still reach the caller.
        EXPECT_EQ(RaisedByAnswer(refusal),
                  "unregistered EAppointmentSlotInUse: Placed on Dr. Okoye");
    }
}

using KVSvrScheduleContract = ScheduleContractTest;

TEST_F(KVSvrScheduleContract, EveryClassRoundTripsThroughTheBinaryMessage) {
    for (const QString &name : ScheduleClassNames()) {
        SCOPED_TRACE(name.toStdString());
        // The class is looked up by name through the fixture, so a class added to
        // ScheduleClassNames() is covered here without further code.
        CheckContractRoundTrip(Class(name));
    }
}

// Compares the names in both directions before the orders: a structure registered but not written
// down fails just as one written down but not registered.
TEST_F(KVSvrScheduleContract, EveryStructureKeepsItsWrittenDownOrders) {
    QStringList listed;
    // The written-down list also has items of other kinds, which have no place in a comparison
    // with the structure names.
    for (const TContractOrderItem &item : ReadContractOrders(QStringLiteral("KVSvrSchedule")))
        if (item.Kind == u"struct")
            listed << item.Name;
    QStringList registered = ScheduleStructureNames();
    // The two lists come from different sources with their own order, so both are sorted and only
    // the names count.
    std::sort(listed.begin(), listed.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(listed, registered);
    CheckContractOrders({QStringLiteral("KVSvrSchedule")}, false);
}

// A new patient's booking as the server answers it, on the binary message: the inherited
// members in their alphabetical places.
TEST_F(KVSvrScheduleContract, ANewPatientsDataTravelsInTheOrderOfEachSerializer) {
    const std::unique_ptr<TROComplexType> info = Create(QStringLiteral("TGetInfoForNewPatient"));
    // Only some members are set. The rest keep their defaults and still appear in the expected
    // bytes, as zeros and empty texts.
    SetPropValue(info.get(), QStringLiteral("PatientID"), Variant(15));
    // Reading the member also creates it, so the values set next land in the structure that info
    // will write.
    TROComplexType *name = Member(info.get(), "Name");
    SetPropValue(name, QStringLiteral("First"), Variant(QStringLiteral("Omar")));
    SetPropValue(name, QStringLiteral("Last"), Variant(QStringLiteral("Haddád")));
    TROComplexType *demo = Member(info.get(), "MinDemo");
    SetPropValue(demo, QStringLiteral("Age"), Variant(38));
    // Two levels down: the date belongs to MinDemo, not to info itself.
    TROComplexType *born = Member(demo, "BirthDate");
    SetPropValue(born, QStringLiteral("Value"), Variant(TDateTime(31307.0)));
    TROComplexType *phone = Member(info.get(), "Phone");
    SetPropValue(phone, QStringLiteral("PhoneNumber"), Variant(QStringLiteral("2175550147")));

    // The members go out sorted by name across the inheritance levels: MinDemo, Name, PatientID,
    // Phone. Texts(n) stands for n empty texts in a row, so in Name "Omar" is First, Texts(2)
    // covers Generation and GoBy, then comes Last, and Texts(1) is Middle. The order of these
    // calls is the order of the bytes, so a member added to one of the structures needs its entry
    // at its alphabetical place.
    const QByteArray expected = TWire()
                                    .Object("TGetInfoForNewPatient")
                                    // MinDemo: Age, BirthDate, ChartNumber, DoctorID, Inactive,
                                    // Locked, Race, ResponsiblePatientID, Sex, SocialSecurity.
                                    .Object("TPatientSubStructMinDemo")
                                    .Int(38)
                                    .Object("TZOLTDateNullable")
                                    .Int(0)
                                    .Date(31307.0)
                                    .Texts(1)
                                    .Int(0)
                                    .Int(0)
                                    .Int(0)
                                    .Int(0)
                                    .Int(0)
                                    .Int(0)
                                    .Texts(1)
                                    // Name: First, Generation, GoBy, Last, Middle.
                                    .Object("TPatientSubStructName")
                                    .Text(QStringLiteral("Omar"))
                                    .Texts(2)
                                    .Text(QStringLiteral("Haddád"))
                                    .Texts(1)
                                    .Int(15) // PatientID
                                    // Phone: MainPhone, PatientPhoneID, PhoneNumber, PhoneType.
                                    .Object("TPatientSubStructPhone")
                                    .Texts(1)
                                    .Int(0)
                                    .Text(QStringLiteral("2175550147"))
                                    .Texts(1)
                                    .Bytes();
    const TClassInfo &cls = Class(QStringLiteral("TGetInfoForNewPatient"));
    const QByteArray bytes = WriteBinaryValue(*info, cls);
    // Compared as hex so that a failure shows readable digits instead of raw bytes.
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    // Reading back proves that the bytes are accepted as well as produced; the dumps then compare
    // the contents, not the addresses of the objects.
    const std::unique_ptr<TROComplexType> read = ReadBinaryValue(bytes, cls);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(DumpContract(*read), DumpContract(*info));

    // The same object written through a recording serializer, which notes the order in which
    // WriteComplex hands over the members.
    TRecordingSerializer strict(true);
    info->WriteComplex(strict);
    // Here the order goes class by class from the base down: PatientID and Name, then MinDemo,
    // then Phone. The binary bytes above start with MinDemo, so the two orders must be kept apart
    // when a member is added.
    EXPECT_EQ(strict.Calls,
              (QStringList{"class TPatientName", "PatientID", "Name", "class TPatientNameMinDemo",
                           "MinDemo", "class TGetInfoForNewPatient", "Phone"}));
}

// The appointment manager's search as the manager sends it: any patient and resource, from a
// date on; the untouched end travels as a new nullable date, not null.
TEST_F(KVSvrScheduleContract, TheManagersSearchTravelsAlphabeticallyWithItsBaseMember) {
    const std::unique_ptr<TROComplexType> search =
        Create(QStringLiteral("TAppointmentManagerSearch"));
    // The enumeration is set by its number and travels as a plain integer.
    SetPropValue(search.get(), QStringLiteral("SearchType"), Variant(1));
    SetPropValue(search.get(), QStringLiteral("PatientID"), Variant(-1));
    SetPropValue(search.get(), QStringLiteral("LastName"), Variant(QStringLiteral("O'Brien")));
    SetPropValue(search.get(), QStringLiteral("ResourceID"), Variant(-1));
    SetPropValue(search.get(), QStringLiteral("ShowAll"), Variant(true));
    // Only DateFrom is touched. DateTo is never read here, so the bytes below also show what an
    // unread date member looks like when written.
    TROComplexType *from = Member(search.get(), "DateFrom");
    SetPropValue(from, QStringLiteral("Value"), Variant(TDateTime(45355.0)));

    // ShowAll comes from the base class yet stands last, because its name sorts after SearchType;
    // the boolean travels as the integer 1. The two -1 values are PatientID and ResourceID, and
    // the single empty texts around the last name are FirstName and MiddleName.
    const QByteArray expected = TWire()
                                    .Object("TAppointmentManagerSearch")
                                    .Object("TZOLTDateNullable") // DateFrom
                                    .Int(0)
                                    .Date(45355.0)
                                    .NewDate() // DateTo
                                    .Texts(1)  // FirstName
                                    .Text(QStringLiteral("O'Brien"))
                                    .Texts(1) // MiddleName
                                    .Int(-1)  // PatientID
                                    .Int(-1)  // ResourceID
                                    .Int(1)   // SearchType amst_ExistingPatients
                                    .Int(1)   // ShowAll
                                    .Bytes();
    EXPECT_EQ(WriteBinaryValue(*search, Class(QStringLiteral("TAppointmentManagerSearch"))).toHex(),
              expected.toHex());

    TRecordingSerializer strict(true);
    search->WriteComplex(strict);
    // Written class by class, the inherited ShowAll comes first, where the binary message has it
    // last.
    EXPECT_EQ(strict.Calls,
              (QStringList{"class TZOLTManagerSearch", "ShowAll", "class TAppointmentManagerSearch",
                           "SearchType", "PatientID", "LastName", "FirstName", "MiddleName",
                           "ResourceID", "DateFrom", "DateTo"}));
}

TEST_F(KVSvrScheduleContract, ArraysGrowAsTheirPeersDoAndRefuseIndexesOutside) {
    // Each case gets an array of the named class and reports what happened as text, so capacities,
    // counts and refusals can all be compared with one Expected string.
    struct Case {
        const char *What;
        const char *Array;
        std::function<QString(TROArray &)> Run;
        const char *Expected;
    };
    // Appends empty items and notes the capacity only when it changes, so the result is the list
    // of growth steps. The cast is unchecked: pass only arrays of structures, not an array of
    // plain values.
    const auto capacities = [](TROArray &a, int appends) {
        QStringList steps;
        auto &items = static_cast<TROStructArray &>(a);
        for (int i = 0; i < appends; ++i) {
            items.AddItem();
            // The test for an empty list must come first, since last() may not be called on one.
            if (steps.isEmpty() || steps.last() != QString::number(a.Capacity()))
                steps << QString::number(a.Capacity());
        }
        return steps.join(u' ');
    };
    // Turns a refusal into text that starts with "raises". Only EROException is caught; anything
    // else leaves the lambda and fails the test.
    const auto outcome = [](const std::function<QString()> &run) {
        try {
            return run();
        } catch (const EROException &e) {
            return QStringLiteral("raises ") + e.Message();
        }
    };
    // The first case shows the growth rule: steps of 4 up to 12, steps of 16 up to 76, then 19, a
    // quarter of 76, which gives 95. The 77th append makes that last step and the 95th just fills
    // it, so no further step appears.
    const Case cases[] = {
        {"one at a time", "TScheduledItemROArray", [&](TROArray &a) { return capacities(a, 95); },
         "4 8 12 28 44 60 76 95"},
        {"the last deleted", "TAppointmentGroupROArray",
         [&](TROArray &a) {
             capacities(a, 3);
             auto &groups = static_cast<TROStructArray &>(a);
             // Kept from before the delete to check identity: the item left at index 0 must be the
             // same object, not a new one with equal contents. The "1" in the expected text is
             // that comparison being true.
             TROComplexType *first = groups.GetItem(0);
             groups.Delete(2);
             return QStringLiteral("%1 %2").arg(a.Count()).arg(groups.GetItem(0) == first);
         },
         "2 1"},
        {"delete at Count", "TAppointmentFinderItems",
         [&](TROArray &a) {
             capacities(a, 2);
             return outcome([&] {
                 // With two items the valid indexes are 0 and 1, so 2, equal to Count, is the
                 // first one refused.
                 a.Delete(2);
                 return QString();
             });
         },
         "raises Invalid index 2"},
        {"an element read at Count", "TAppointmentTimeBreakdownTimePeriods",
         [&](TROArray &a) {
             capacities(a, 1);
             return outcome([&] {
                 // One item, so index 1 is already outside. The wording differs from that of
                 // Delete, and both texts are pinned.
                 return QString::number(static_cast<TROStructArray &>(a).GetItem(1) != nullptr);
             });
         },
         "raises Array index out of bounds (1)."},
        {"resource keys resized up hold zeros", "TAppointmentsPerHourResourceIDs",
         [](TROArray &a) {
             // This array holds numbers instead of structures, so it needs its own cast and cannot
             // go through capacities.
             auto &keys = static_cast<TROValueArrayOf<qint32> &>(a);
             keys.Add(7);
             // Growing from one element to three keeps the 7 and fills the new places with zeros.
             keys.Resize(3);
             // The -1 after the slash is the search by a property name: it finds nothing, although
             // 7 stands at index 0.
             return QStringLiteral("%1 %2 %3 / %4")
                 .arg(keys[0])
                 .arg(keys[1])
                 .arg(keys[2])
                 .arg(a.GetIndex(QStringLiteral("ID"), Variant(7)));
         },
         "7 0 0 / -1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // A new array for each case, so no count or capacity carries over from the one before.
        const std::unique_ptr<TROComplexType> array = Create(QLatin1String(c.Array));
        EXPECT_EQ(c.Run(*static_cast<TROArray *>(array.get())), c.Expected);
    }
}

// Assign has to copy the items themselves, not just the pointers to them: changing an item of the
// copy must not show in the source.
TEST_F(KVSvrScheduleContract, AGroupCopiedKeepsItsOwnItems) {
    const std::unique_ptr<TROComplexType> source = Create(QStringLiteral("TAppointmentGroupRO"));
    // Fills the source so that there are items to copy; with an empty list the rest of the test
    // would have nothing to check.
    FillContract(*source);
    const std::unique_ptr<TROComplexType> copy = Create(QStringLiteral("TAppointmentGroupRO"));
    copy->Assign(source.get());
    // Checked before the change below, while the two still have to be equal.
    EXPECT_EQ(DumpContract(*copy), DumpContract(*source));

    auto *items = static_cast<TROStructArray *>(Member(copy.get(), "ItemList"));
    // Stops the test before index 0 is read from an empty list.
    ASSERT_GT(items->Count(), 0);
    SetPropValue(items->GetItem(0), QStringLiteral("Description"),
                 Variant(QStringLiteral("moved")));
    const auto *held = static_cast<TROStructArray *>(Member(source.get(), "ItemList"));
    // If the two groups shared their items, the source would now read "moved" too.
    EXPECT_NE(GetPropValue(held->GetItem(0), QStringLiteral("Description")).AsString(), "moved");
}
