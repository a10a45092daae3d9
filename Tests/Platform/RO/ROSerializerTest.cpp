/*
 * Checks the binary serializer from both ends: which members are visited and in what order, the
 * exact bytes they become, and what comes back. A recording serializer shows the order without any
 * bytes, and expected layouts are spelled out in hex. Round trips go through the fixture's two
 * helpers, which write a structure and read it back to the last byte. The remaining tests give the
 * reader cut, oversized or contradictory data and expect the runtime's exception, often with its
 * exact text.
 */
#include "ROTestTypes.h"

#include "RO/BinSerializer.h"

#include "RecordingSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Class changes show as "ChangeClass X" in this file's expectations.
class TMemberRecorder : public TRecordingSerializer {
public:
    // Strict picks declaration order with class changes; otherwise the members are visited
    // alphabetically. The calls gathered in Calls are what the tests compare.
    explicit TMemberRecorder(bool strict)
        : TRecordingSerializer(strict, QStringLiteral("ChangeClass ")) {}
};

QByteArray Hex(const char *text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Reading a structure looks its class up by the name in the data, so the test types must be
// registered before any test body runs.
class ROSerializerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterROTestTypes(); }

    // A structure as the binary message carries it.
    static QByteArray Written(TROComplexType *value, const TClassInfo &declared) {
        TROBinSerializer s;
        s.WriteStruct(QStringLiteral("Value"), value, declared);
        return s.Buffer();
    }
    // T is the declared class; the object returned may be a descendant, or null when the structure
    // travelled as absent. Bytes left over count as a failure, which catches a reader that takes
    // less than the writer put. Exceptions pass through to the caller.
    template <class T>
    static std::unique_ptr<T> ReadBack(const QByteArray &bytes,
                                       const TROMessageLimits &limits = TROMessageLimits()) {
        TROBinSerializer s(limits);
        s.Reset(bytes);
        auto result = ROReadStructValue<T>(s, QStringLiteral("Value"));
        EXPECT_EQ(s.Remaining(), 0);
        return result;
    }
};

} // namespace

// The order ignores case. Plain character codes would put "NCPDPID" before "Name" and "SSN" before
// "Sex", because capitals come before small letters there. Digits come before letters
// ("Supports24HourStore", "SupportsFax"), and a name comes before a longer one that starts with
// it.
TEST(ROMemberOrder, SortsAsTheWireDoes) {
    const QList<QStringList> orders{
        // A doctor's members, in the order the binary message carries them.
        {"CLIANumber", "DEANumber",   "DoctorID",       "EIN",
         "FirstName",  "GroupNumber", "LastName",       "MiddleName",
         "NameAlias",  "NamePrefix",  "NameSuffix",     "NPIGroupNumber",
         "NPINumber",  "PINNumber",   "ProviderNumber", "ProviderNumberTypeID",
         "Sex",        "SSN",         "SuperbillID",    "TaxonomyCode"},
        {"MinDemo", "Name", "PatientID"},
        {"ActiveStatus", "aUnitName"},
        {"Supports24HourStore", "SupportsFax"},
        {"Name", "NCPDPID"},
        {"ActiveStatus", "CodeType", "DiagnosisCode", "DiagnosisName", "ShowAll"},
        {"AppID", "BandwidthType", "ComputerName", "ConnectionName", "LocationID", "Password",
         "UserName", "Version"},
    };
    for (const QStringList &expected : orders) {
        // Starting from the reversed list with a stable sort makes ties visible: if two of the
        // names compared as equal, they would stay reversed and the lists would differ.
        QStringList names = expected;
        std::reverse(names.begin(), names.end());
        std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return CompareROMemberNames(a, b) < 0;
        });
        EXPECT_EQ(names, expected);
    }
    // Names that differ in case alone are equal to the comparison, not merely neighbours.
    EXPECT_EQ(CompareROMemberNames("ShowAll", "showall"), 0);
}

// The ten members of TTestPerson come first, in an order of their own, then the four of
// TTestEmployee.
TEST_F(ROSerializerTest, StrictOrderWritesBaseFirstAndAnnouncesEachClass) {
    TTestEmployee employee;
    TMemberRecorder strict(true);
    employee.WriteComplex(strict);
    EXPECT_EQ(strict.Calls,
              QStringList({"ChangeClass TTestPerson", "PersonID", "Name", "Color", "Active",
                           "Balance", "Born", "Key", "Weight", "Photo", "Scores",
                           "ChangeClass TTestEmployee", "Department", "Note", "Nick", "Badge"}));

    // Reading visits the members in the same strict order but announces no class, so the expected
    // list is the written one without its two ChangeClass entries.
    TMemberRecorder strictRead(true);
    employee.ReadComplex(strictRead);
    EXPECT_EQ(strictRead.Calls,
              QStringList({"PersonID", "Name", "Color", "Active", "Balance", "Born", "Key",
                           "Weight", "Photo", "Scores", "Department", "Note", "Nick", "Badge"}));

    // Alphabetical: one list, inherited and own members interleaved, no class changes.
    const QStringList alphabetical{"Active",     "Badge", "Balance", "Born",  "Color",
                                   "Department", "Key",   "Name",    "Nick",  "Note",
                                   "PersonID",   "Photo", "Scores",  "Weight"};
    // Sorting covers the whole object: Badge, which the derived class adds, lands between the
    // inherited Active and Balance. Writer and reader must agree on this, because the structure's
    // bytes hold no member names to match values by.
    TMemberRecorder plain(false);
    employee.WriteComplex(plain);
    EXPECT_EQ(plain.Calls, alphabetical);
    TMemberRecorder plainRead(false);
    employee.ReadComplex(plainRead);
    EXPECT_EQ(plainRead.Calls, alphabetical);
}

// Pins the bytes of a structure: a presence byte 01, the class name behind a one-byte length (11
// hex is 17 letters), then the members without names. The members are assigned out of order here
// on purpose of the check: the order of assignment has no effect.
TEST_F(ROSerializerTest, LoginRequestTravelsInAlphabeticalOrder) {
    TTestLoginRequest request;
    request.UserName = "u";
    request.Password = "pw";
    request.ConnectionName = "c";
    request.ComputerName = "PC";
    request.BandwidthType = TTestBandwidth::cbtHigh;
    request.LocationID = 258;
    request.Version = "5";
    request.AppID = "K";
    // Strings are a four-byte count of UTF-16 units and then the units, low byte first: "pw" is
    // 02000000 70007700. Integers are low byte first too, so 258, which is 0102 hex, becomes
    // 02010000. An enumeration travels as its ordinal in four bytes.
    const QByteArray expected = Hex("01 11") + QByteArray("TTestLoginRequest") +
                                Hex("01000000 4B00"     // AppID
                                    "02000000"          // BandwidthType: cbtHigh
                                    "02000000 50004300" // ComputerName
                                    "01000000 6300"     // ConnectionName
                                    "02010000"          // LocationID
                                    "02000000 70007700" // Password
                                    "01000000 7500"     // UserName
                                    "01000000 3500");   // Version
    // Compared as spaced hex, so a mismatch prints readable bytes.
    EXPECT_EQ(Written(&request, TTestLoginRequest::StaticClassInfo()).toHex(' '),
              expected.toHex(' '));
    // Reads the hand-written bytes, not the writer's output, so an error shared by writer and
    // reader can't cancel itself out.
    auto back = ReadBack<TTestLoginRequest>(expected);
    EXPECT_EQ(back->Password, "pw");
    EXPECT_EQ(back->BandwidthType, TTestBandwidth::cbtHigh);
    EXPECT_EQ(back->LocationID, 258);
}

TEST_F(ROSerializerTest, RequestHeaderLayout) {
    auto *message = NewInterfaced<TROBinMessage>();
    // Owns the message; the raw pointer stays for calls that need the concrete class.
    TInterfacePtr<IROMessage> hold(message);
    // The digits differ so that byte order shows: the GUID's first three fields are stored low
    // byte first (00112233 becomes 33221100), and the last eight bytes keep their order.
    message->SetClientID(TGUID{"{00112233-4455-6677-8899-AABBCCDDEEFF}"});
    message->InitializeRequestMessage(nullptr, "Lib", "Svc", "Op");
    message->Finalize();
    EXPECT_EQ(message->ToBytes().toHex(' '),
              (QByteArray("KVRO") + Hex("01 01 0000 33221100 5544 7766 8899AABBCCDDEEFF") +
               Hex("03") + "Lib" + Hex("03") + "Svc" + Hex("02") + "Op")
                  .toHex(' '));
}

// The values are picked to break a lossy path: text outside one code page, a surrogate pair and
// half of one, a blob with a zero byte, and numbers at the edge of their type.
TEST_F(ROSerializerTest, EveryKindOfMemberComesBackIntact) {
    auto employee = std::make_unique<TTestEmployee>();
    // Assign fills the inherited members from the sample person; those the employee adds are set
    // one by one below.
    employee->Assign(MakeTestPerson(42).get());
    employee->Department = QStringLiteral("A\xD800 lone surrogate survives"); // UTF-16 as is
    employee->Note = QStringLiteral("caf\u00E9 \u20AC");                      // in Windows-1252
    employee->Nick = QStringLiteral("\U0001F600");
    // The smallest 64-bit value, built in two steps because its positive counterpart doesn't fit
    // the type as a literal.
    employee->Badge = Q_INT64_C(-9223372036854775807) - 1;
    // The sum isn't the double nearest to 0.3, so the exact comparison below fails if the value is
    // rounded on the way.
    employee->Weight = 0.1 + 0.2;

    auto back = ReadBack<TTestPerson>(Written(employee.get(), TTestPerson::StaticClassInfo()));
    // Declared as the base, arrives as itself.
    ASSERT_TRUE(back->InheritsFrom(TTestEmployee::StaticClassInfo()));
    // The cast relies on the class check just above, which ends the test if another class arrived.
    auto *e = static_cast<TTestEmployee *>(back.get());
    EXPECT_EQ(e->PersonID, 42);
    EXPECT_EQ(e->GetName()->First, QStringLiteral("Zoë"));
    EXPECT_EQ(e->GetName()->Last, QStringLiteral("O'Neil \U0001F600"));
    EXPECT_EQ(e->Color, TTestColor::tcBlue);
    EXPECT_TRUE(e->Active);
    EXPECT_EQ(e->Balance.Raw(), employee->Balance.Raw());
    EXPECT_EQ(e->Born.Value(), employee->Born.Value());
    EXPECT_EQ(e->Key, employee->Key);
    EXPECT_EQ(e->Weight, 0.1 + 0.2);
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(e->GetPhoto()->Bytes(), QByteArray("\x00\x01\xFF\xFE", 4));
    ASSERT_EQ(e->GetScores()->Count(), 2);
    EXPECT_EQ(e->GetScores()->GetItems(1), -1);
    EXPECT_EQ(e->Department, employee->Department);
    EXPECT_EQ(e->Note, employee->Note);
    EXPECT_EQ(e->Nick, employee->Nick);
    EXPECT_EQ(e->Badge, employee->Badge);
}

// Raw counts ten-thousandths, so 1 is 0.0001. The value 10000000000000007 is odd and above 2 to
// the 53rd (9007199254740992), so a double can't hold it; a detour through floating point would
// show here or at the two limits.
TEST_F(ROSerializerTest, MoneyIsExactToTheTenThousandth) {
    for (qint64 raw : {Q_INT64_C(1), Q_INT64_C(-1), Q_INT64_C(3), Q_INT64_C(10000000000000007),
                       std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        TTestPerson p;
        p.Balance = Currency::FromRaw(raw);
        EXPECT_EQ(ReadBack<TTestPerson>(Written(&p, TTestPerson::StaticClassInfo()))->Balance.Raw(),
                  raw);
    }
}

TEST_F(ROSerializerTest, AbsentAndPresentMembers) {
    // Nothing travels as absent and reads back as nothing.
    EXPECT_EQ(ReadBack<TTestPerson>(Written(nullptr, TTestPerson::StaticClassInfo())), nullptr);

    // An unset member is created by its accessor and travels present; the writer then holds it.
    TTestPerson fresh;
    // The Has methods ask without creating, so they can show the state before and after writing.
    ASSERT_FALSE(fresh.HasName());
    const QByteArray bytes = Written(&fresh, TTestPerson::StaticClassInfo());
    EXPECT_TRUE(fresh.HasName() && fresh.HasPhoto() && fresh.HasScores());
    auto back = ReadBack<TTestPerson>(bytes);
    EXPECT_TRUE(back->HasName());
    ASSERT_TRUE(back->HasScores());
    EXPECT_EQ(back->GetScores()->Count(), 0); // an empty array is present with count 0

    // An absent member read from the message leaves the member empty.
    TTestNode node; // writes an unset child as absent
    // TTestNode is the contrast to the person above: its child stays null, is written as absent
    // and reads back as null.
    node.Value = 5;
    auto nodeBack = ReadBack<TTestNode>(Written(&node, TTestNode::StaticClassInfo()));
    EXPECT_EQ(nodeBack->Child, nullptr);
    EXPECT_EQ(nodeBack->Value, 5);
}

TEST_F(ROSerializerTest, ArraysCarryDerivedElementsAndEmptySlots) {
    TTestPeople people;
    // release() hands the object over to the array, so the test frees none of the elements itself.
    people.Add(MakeTestPerson(1).release());
    people.Add(nullptr);
    auto *e = new TTestEmployee;
    e->Department = "Billing";
    people.Add(e);
    TROBinSerializer s;
    s.WriteArray(QStringLiteral("People"), &people, TTestPeople::StaticClassInfo());
    // The serializer that wrote is reset onto its own buffer and becomes the reader.
    s.Reset(s.Buffer());
    auto back = ROReadArrayValue<TTestPeople>(s, QStringLiteral("People"));
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->GetItems(0)->PersonID, 1);
    EXPECT_EQ(back->GetItems(1), nullptr);
    // The class is checked before the cast below, since the array is declared to hold TTestPerson
    // and the element's own class comes from the message.
    ASSERT_EQ(back->GetItems(2)->ClassName(), "TTestEmployee");
    EXPECT_EQ(static_cast<TTestEmployee *>(back->GetItems(2))->Department, "Billing");
}

// Read into an array it is given, a reader leaves it holding the message's elements only,
// an absent one as an empty slot, whatever it held before.
TEST_F(ROSerializerTest, ArrayReadIntoAHeldArrayHoldsTheMessagesElements) {
    TTestPeople written;
    written.Add(MakeTestPerson(1).release());
    written.Add(nullptr);
    TROBinSerializer w;
    w.WriteArray(QStringLiteral("People"), &written, TTestPeople::StaticClassInfo());
    // The message holds two elements, so the array in turn is empty, too short and too long. With
    // four held, two surplus people must go and not trail behind the new ones.
    for (int held : {0, 1, 4}) {
        TTestPeople people;
        for (int i = 0; i < held; ++i)
            people.Add(MakeTestPerson(100 + i).release());
        TROBinSerializer s;
        s.Reset(w.Buffer());
        // Passed by reference, so the reader could put another array there; the check after the
        // call makes sure it filled the given one.
        TROArray *ref = &people;
        s.ReadArray(QStringLiteral("People"), TTestPeople::StaticClassInfo(), ref);
        ASSERT_EQ(ref, &people);
        ASSERT_EQ(people.Count(), 2) << held;
        // Capacity must fit as well as count, so four held slots don't linger as spare room.
        EXPECT_EQ(people.Capacity(), 2) << held;
        ASSERT_NE(people.GetItems(0), nullptr) << held;
        EXPECT_EQ(people.GetItems(0)->PersonID, 1) << held;
        EXPECT_EQ(people.GetItems(1), nullptr) << held;
    }
}

// Cuts the structure at each length from zero to one byte short. Every such prefix must raise
// EROException; a partly filled object or another exception type fails the test and prints the
// length.
TEST_F(ROSerializerTest, EveryTruncationIsRefusedCleanly) {
    const QByteArray full = Written(MakeTestPerson(7).get(), TTestPerson::StaticClassInfo());
    for (qsizetype n = 0; n < full.size(); ++n) {
        TROBinSerializer s;
        s.Reset(full.left(n));
        EXPECT_THROW(ROReadStructValue<TTestPerson>(s, "Value"), EROException) << n;
    }
}

TEST_F(ROSerializerTest, BadContentNamesTheFault) {
    // The start of a structure: presence byte, one-byte name length, class name. A case can add
    // its own members after it or stop there.
    const auto structOf = [](const char *className) {
        return Hex("01") + QByteArray(1, char(strlen(className))) + className;
    };
    // Limits are set this low so that small samples exceed them; the serializers that write the
    // samples keep the default limits.
    TROMessageLimits small;
    small.MaxArrayCount = 10;
    small.MaxDepth = 8;

    TTestPeople eleven;
    for (int i = 0; i < 11; ++i)
        eleven.Add();
    TROBinSerializer elevenWriter;
    elevenWriter.WriteArray("A", &eleven, TTestPeople::StaticClassInfo());

    // The root and 20 descendants make a chain of 21 nodes, well past the limit of 8.
    TTestNode deep;
    TTestNode *tail = &deep;
    for (int i = 0; i < 20; ++i) {
        tail->Child = std::make_unique<TTestNode>();
        tail = tail->Child.get();
    }

    TTestPerson badColor;
    QByteArray badColorBytes = Written(&badColor, TTestPerson::StaticClassInfo());
    // Color follows presence, name, Active (4), Balance (8) and Born (8).
    const qsizetype colorAt = 2 + int(strlen("TTestPerson")) + 4 + 8 + 8;
    // The offset is 2 + 11 + 4 + 8 + 8 = 33. Members travel alphabetically, so Active, Balance and
    // Born come before Color; a new member sorting before Color would move it.
    badColorBytes.replace(colorAt, 4, Hex("07000000"));

    // What labels a failure, Declared is the class the caller asks for, and Text is the full
    // message expected.
    struct Case {
        const char *What;
        QByteArray Bytes;
        const TClassInfo *Declared;
        QString Text;
    };
    const QList<Case> cases{
        {"unknown class", structOf("TTestNobody"), &TTestPerson::StaticClassInfo(),
         R"(Unknown class "TTestNobody")"},
        {"class outside the declared one", structOf("TTestLoginRequest"),
         &TTestPerson::StaticClassInfo(),
         R"(Class "TTestLoginRequest" is not a descendant of "TTestPerson")"},
        {"bad presence flag", Hex("02"), &TTestPerson::StaticClassInfo(),
         "Invalid binary message: bad presence flag 2"},
        {"ordinal outside the enumeration", badColorBytes, &TTestPerson::StaticClassInfo(),
         "Invalid binary message: value 7 is out of range for TTestColor"},
        {"string longer than the data", structOf("TTestName") + Hex("FFFFFF7F 41"),
         &TTestName::StaticClassInfo(),
         "Invalid binary message: length 2147483647 exceeds the data"},
        {"nesting too deep", Written(&deep, TTestNode::StaticClassInfo()),
         &TTestNode::StaticClassInfo(), "Invalid binary message: structures nested deeper than 8"},
    };
    for (const Case &c : cases) {
        TROBinSerializer s(small);
        s.Reset(c.Bytes);
        // Null asks the reader to create the object; after a successful read it belongs to the
        // caller, hence the delete.
        TROComplexType *ref = nullptr;
        try {
            s.ReadStruct("Value", *c.Declared, ref);
            delete ref;
            ADD_FAILURE() << c.What << ": no error";
        } catch (const EROException &e) {
            EXPECT_EQ(e.Message(), c.Text) << c.What;
        }
    }

    // The two checks are separate. Eleven elements are really there but exceed the limit of 10. In
    // the second case the count of 10 is within the limit, yet one byte follows, too few for ten
    // elements with a presence byte each.
    const QList<QPair<QByteArray, QString>> arrays{
        {elevenWriter.Buffer(), "Invalid binary message: array count 11 exceeds the limit of 10"},
        {Hex("01 0A000000 01"), "Invalid binary message: array count 10 exceeds the data"},
    };
    for (const auto &[bytes, text] : arrays) {
        TROBinSerializer s(small);
        s.Reset(bytes);
        try {
            ROReadArrayValue<TTestPeople>(s, "A");
            ADD_FAILURE() << text.toStdString() << ": no error";
        } catch (const EROException &e) {
            EXPECT_EQ(e.Message(), text);
        }
    }
}

// The integers sit where a wrong sign or width would show: 250 as a signed byte would be -6, and
// 4000000000 doesn't fit a signed 32-bit integer. Empty and Null are separate entries because they
// must stay distinct.
TEST_F(ROSerializerTest, VariantsKeepTheirTypeAndValue) {
    const QList<Variant> values{
        Variant(),
        Variant(Null),
        Variant(qint8(-5)),
        Variant(quint8(250)),
        Variant(qint16(-30000)),
        Variant(quint16(65000)),
        Variant(qint32(-2000000000)),
        Variant(quint32(4000000000u)),
        Variant(qint64(-9000000000000000000)),
        Variant(quint64(18000000000000000000ull)),
        Variant(1.5f),
        Variant(0.1),
        Variant(Currency::FromRaw(-12345)),
        Variant(TDateTime(45123.25)),
        Variant(true),
        Variant(QStringLiteral("text \U0001F600")),
        Variant(QByteArray("\x00\x01", 2)),
        Variant(TVariantArray{Variant(1), Variant(QStringLiteral("two")), Variant(Null)}),
    };
    TROBinSerializer s;
    for (const Variant &v : values)
        s.WriteVariant("V", v);
    s.Reset(s.Buffer());
    // Values are read in the order written, each bringing its own type. The type is compared as
    // well as the value, so a number that comes back equal but in another type fails.
    for (const Variant &v : values) {
        Variant back;
        s.ReadVariant("V", back);
        EXPECT_EQ(back.VarType(), v.VarType()) << VarTypeAsText(v.VarType()).toStdString();
        EXPECT_TRUE(back == v) << VarToStr(v).toStdString();
    }
    // Nothing is left, so the reads together took exactly what the writes had put.
    EXPECT_EQ(s.Remaining(), 0);

    // Two bytes that give no readable variant must raise.
    TROBinSerializer bad;
    bad.Reset(Hex("0900"));
    Variant v;
    EXPECT_THROW(bad.ReadVariant("V", v), EROException);
}
