/*
 * Streams the test records, carries the service's calls in both directions, and registers it all
 * with the runtime. Person, employee and login records are driven by tables that pair a member's
 * name with a write and a read function, and the serializer's strict-order flag picks the declared
 * or the sorted table. Reader and writer have to make the same choice, since both walk their list
 * from front to back. A call starts in a proxy method, which writes the arguments, dispatches and
 * reads the result; the invoker reads those arguments under the same names, calls the service and
 * writes the result.
 */
#include "ROTestTypes.h"

#include <algorithm>
#include <functional>
#include <vector>

// Built on the first call, so code that needs it during start-up does not depend on initialisation
// order. The list carries names without ordinals, so they have to stand in the order of the
// TTestColor enumerators.
const TEnumInfo &TestColorInfo() {
    static const TEnumInfo info(QStringLiteral("TTestColor"), {"tcRed", "tcGreen", "tcBlue"});
    return info;
}

const TEnumInfo &TestBandwidthInfo() {
    // Position links a name to its value: cbtHigh is third here and is 2 in the enum, so both
    // lists change together.
    static const TEnumInfo info(QStringLiteral("TTestBandwidth"),
                                {"cbtLow", "cbtMedium", "cbtHigh"});
    return info;
}

namespace {

// A member as generated code would write and read it; the alphabetical lists are sorted with the
// runtime's comparison, the strict ones keep declaration order.
template <class T> struct TMember {
    // Not owned: the sorted and merged tables copy this pointer, so it has to point at text that
    // lives as long as the program, such as a literal. It is read as Latin-1.
    const char *Name;
    // The object is not const even for writing, because the accessors of the owned members may
    // create what they return.
    std::function<void(T &, TROSerializer &, const QString &)> Write;
    std::function<void(T &, TROSerializer &, const QString &)> Read;
};

// Takes the list by value, so the caller's table keeps its declaration order while the copy is
// sorted. Members whose names compare equal stay in the order given.
template <class T> std::vector<TMember<T>> Alphabetical(std::vector<TMember<T>> members) {
    std::stable_sort(members.begin(), members.end(), [](const auto &a, const auto &b) {
        return CompareROMemberNames(QString::fromLatin1(a.Name), QString::fromLatin1(b.Name)) < 0;
    });
    return members;
}

// The order of the list is the order of the write calls, so the list handed to ReadAll for the
// same data has to be in the same order.
template <class T> void WriteAll(T &object, TROSerializer &s, const std::vector<TMember<T>> &list) {
    for (const auto &m : list)
        m.Write(object, s, QString::fromLatin1(m.Name));
}

template <class T> void ReadAll(T &object, TROSerializer &s, const std::vector<TMember<T>> &list) {
    for (const auto &m : list)
        m.Read(object, s, QString::fromLatin1(m.Name));
}

using P = TTestPerson;
using S = TROSerializer;
using N = const QString &;

// Declaration order.
const std::vector<TMember<P>> &PersonMembers() {
    // Name, Photo and Scores are written through their accessors, so an unset one is created and
    // goes out as an empty object. The read functions fill the FName, FPhoto and FScores pointers
    // directly instead.
    static const std::vector<TMember<P>> members{
        {"PersonID", [](P &o, S &s, N n) { s.WriteInteger(n, o.PersonID); },
         [](P &o, S &s, N n) { s.ReadInteger(n, o.PersonID); }},
        {"Name",
         [](P &o, S &s, N n) { s.WriteStruct(n, o.GetName(), TTestName::StaticClassInfo()); },
         [](P &o, S &s, N n) { ROReadStructMember(s, n, o.FName); }},
        {"Color", [](P &o, S &s, N n) { ROWriteEnum(s, n, TestColorInfo(), o.Color); },
         [](P &o, S &s, N n) { ROReadEnum(s, n, TestColorInfo(), o.Color); }},
        {"Active", [](P &o, S &s, N n) { ROWriteBoolean(s, n, o.Active); },
         [](P &o, S &s, N n) { ROReadBoolean(s, n, o.Active); }},
        {"Balance", [](P &o, S &s, N n) { s.WriteDouble(n, o.Balance); },
         [](P &o, S &s, N n) { s.ReadDouble(n, o.Balance); }},
        {"Born", [](P &o, S &s, N n) { s.WriteDateTime(n, o.Born); },
         [](P &o, S &s, N n) { s.ReadDateTime(n, o.Born); }},
        {"Key", [](P &o, S &s, N n) { s.WriteGuid(n, o.Key); },
         [](P &o, S &s, N n) { s.ReadGuid(n, o.Key); }},
        {"Weight", [](P &o, S &s, N n) { s.WriteDouble(n, o.Weight); },
         [](P &o, S &s, N n) { s.ReadDouble(n, o.Weight); }},
        {"Photo", [](P &o, S &s, N n) { s.WriteBinary(n, o.GetPhoto()); },
         [](P &o, S &s, N n) { ROReadBinaryMember(s, n, o.FPhoto); }},
        {"Scores",
         [](P &o, S &s, N n) { s.WriteArray(n, o.GetScores(), TTestIntegers::StaticClassInfo()); },
         [](P &o, S &s, N n) { ROReadArrayMember(s, n, o.FScores); }},
    };
    return members;
}

using E = TTestEmployee;
const std::vector<TMember<E>> &EmployeeMembers() {
    // Holds the employee's own members without the inherited ones. Department, Note and Nick are
    // all QString fields, but each travels through a different string call, and its read function
    // has to use the matching one.
    static const std::vector<TMember<E>> members{
        {"Department", [](E &o, S &s, N n) { s.WriteUnicodeString(n, o.Department); },
         [](E &o, S &s, N n) { s.ReadUnicodeString(n, o.Department); }},
        {"Note", [](E &o, S &s, N n) { s.WriteAnsiString(n, o.Note); },
         [](E &o, S &s, N n) { s.ReadAnsiString(n, o.Note); }},
        {"Nick", [](E &o, S &s, N n) { s.WriteUTF8String(n, o.Nick); },
         [](E &o, S &s, N n) { s.ReadUTF8String(n, o.Nick); }},
        {"Badge", [](E &o, S &s, N n) { s.WriteInt64(n, o.Badge); },
         [](E &o, S &s, N n) { s.ReadInt64(n, o.Badge); }},
    };
    return members;
}

// Inherited and own members in one alphabetical list.
const std::vector<TMember<E>> &EmployeeAlphabetical() {
    // The lambda is called on the spot, so the merged list is built once, on first use, and shared
    // afterwards.
    static const std::vector<TMember<E>> members = [] {
        std::vector<TMember<E>> all;
        // A person's functions are copied into lambdas that take an employee; the reference
        // converts to the base class when it is passed on.
        for (const auto &m : PersonMembers())
            all.push_back({m.Name, [w = m.Write](E &o, S &s, N n) { w(o, s, n); },
                           [r = m.Read](E &o, S &s, N n) { r(o, s, n); }});
        for (const auto &m : EmployeeMembers())
            all.push_back(m);
        // Sorting has to come after both lists are joined. Badge then lands between Active and
        // Balance, which sorting each list on its own could not give.
        return Alphabetical(std::move(all));
    }();
    return members;
}

using L = TTestLoginRequest;
const std::vector<TMember<L>> &LoginMembers() {
    // The declared order starts with UserName, while the sorted copy starts with AppID, so the two
    // modes produce visibly different sequences.
    static const std::vector<TMember<L>> members{
        {"UserName", [](L &o, S &s, N n) { s.WriteUnicodeString(n, o.UserName); },
         [](L &o, S &s, N n) { s.ReadUnicodeString(n, o.UserName); }},
        {"Password", [](L &o, S &s, N n) { s.WriteUnicodeString(n, o.Password); },
         [](L &o, S &s, N n) { s.ReadUnicodeString(n, o.Password); }},
        {"ConnectionName", [](L &o, S &s, N n) { s.WriteUnicodeString(n, o.ConnectionName); },
         [](L &o, S &s, N n) { s.ReadUnicodeString(n, o.ConnectionName); }},
        {"ComputerName", [](L &o, S &s, N n) { s.WriteUnicodeString(n, o.ComputerName); },
         [](L &o, S &s, N n) { s.ReadUnicodeString(n, o.ComputerName); }},
        {"BandwidthType",
         [](L &o, S &s, N n) { ROWriteEnum(s, n, TestBandwidthInfo(), o.BandwidthType); },
         [](L &o, S &s, N n) { ROReadEnum(s, n, TestBandwidthInfo(), o.BandwidthType); }},
        {"LocationID", [](L &o, S &s, N n) { s.WriteInteger(n, o.LocationID); },
         [](L &o, S &s, N n) { s.ReadInteger(n, o.LocationID); }},
        {"Version", [](L &o, S &s, N n) { s.WriteUnicodeString(n, o.Version); },
         [](L &o, S &s, N n) { s.ReadUnicodeString(n, o.Version); }},
        {"AppID", [](L &o, S &s, N n) { s.WriteUnicodeString(n, o.AppID); },
         [](L &o, S &s, N n) { s.ReadUnicodeString(n, o.AppID); }},
    };
    return members;
}

} // namespace

// -- TTestName

KV_BEGIN_CLASS(TTestName, TROComplexType)
    .Property("First", &TTestName::First)
    .Property("Last", &TTestName::Last);
KV_END_CLASS

void TTestName::Assign(const TPersistent *source) {
    TROComplexType::Assign(source);
    // The fields are copied when the source yields a TTestName; on a null result they keep their
    // values.
    if (const auto *src = ROAssignSource<TTestName>(source)) {
        First = src->First;
        Last = src->Last;
    }
}

// First precedes Last both as declared and alphabetically, so one fixed sequence serves both modes
// and no table is needed.
void TTestName::ReadComplex(TROSerializer &s) {
    s.ReadUnicodeString(QStringLiteral("First"), First);
    s.ReadUnicodeString(QStringLiteral("Last"), Last);
}

void TTestName::WriteComplex(TROSerializer &s) {
    // In strict order the serializer is given the class before the members of that class are
    // written.
    if (s.GetRecordStrictOrder())
        s.ChangeClass(StaticClassInfo());
    s.WriteUnicodeString(QStringLiteral("First"), First);
    s.WriteUnicodeString(QStringLiteral("Last"), Last);
}

KV_DEFINE_CLASS(TTestIntegers, TROArray)
KV_DEFINE_CLASS(TTestStrings, TROArray)
KV_DEFINE_CLASS(TTestPeople, TROStructArray)

// -- TTestPerson

KV_BEGIN_CLASS(TTestPerson, TROComplexType)
    .Property("PersonID", &TTestPerson::PersonID)
    .Enum("Color", TestColorInfo(), &TTestPerson::Color)
    .Property("Active", &TTestPerson::Active)
    .Property("Balance", &TTestPerson::Balance);
// This property list is separate from the streaming table: Born, Key, Weight and the three owned
// objects are streamed through PersonMembers without being listed here.
KV_END_CLASS

void TTestPerson::Assign(const TPersistent *source) {
    TROComplexType::Assign(source);
    if (const auto *src = ROAssignSource<TTestPerson>(source)) {
        auto *s = const_cast<TTestPerson *>(src); // reading through the accessors creates
        PersonID = s->PersonID;
        Color = s->Color;
        Active = s->Active;
        Balance = s->Balance;
        Born = s->Born;
        Key = s->Key;
        Weight = s->Weight;
        // The owned objects are copied by content into this person's own instances, so the two
        // persons never share one. Because the accessors create, a source without a name has one
        // afterwards, and HasName() turns true on it.
        GetName()->Assign(s->GetName());
        GetPhoto()->Assign(*s->GetPhoto());
        GetScores()->Assign(s->GetScores());
    }
}

void TTestPerson::ReadComplex(TROSerializer &s) {
    // Sorted once, on the first read, and reused for later persons.
    static const auto alphabetical = Alphabetical(PersonMembers());
    // Both alternatives are const vectors of the same type, so choosing one does not copy the
    // table.
    ReadAll(*this, s, s.GetRecordStrictOrder() ? PersonMembers() : alphabetical);
}

void TTestPerson::WriteComplex(TROSerializer &s) {
    static const auto alphabetical = Alphabetical(PersonMembers());
    if (s.GetRecordStrictOrder()) {
        // Has to precede the members. An employee's strict stream relies on this call too, since
        // it starts with this method.
        s.ChangeClass(StaticClassInfo());
        WriteAll(*this, s, PersonMembers());
    } else {
        WriteAll(*this, s, alphabetical);
    }
}

// -- TTestEmployee

KV_BEGIN_CLASS(TTestEmployee, TTestPerson).Property("Department", &TTestEmployee::Department);
KV_END_CLASS

void TTestEmployee::Assign(const TPersistent *source) {
    // The inherited part is copied first. If the source then yields no employee, Department, Note,
    // Nick and Badge stay as they were although the person part has already been handled.
    TTestPerson::Assign(source);
    if (const auto *src = ROAssignSource<TTestEmployee>(source)) {
        Department = src->Department;
        Note = src->Note;
        Nick = src->Nick;
        Badge = src->Badge;
    }
}

void TTestEmployee::ReadComplex(TROSerializer &s) {
    // Strict order keeps the base's members together in front, so the base can read them itself.
    // In sorted order they are mixed with the employee's own, so the base must not be called and
    // one merged list covers both.
    if (s.GetRecordStrictOrder()) {
        TTestPerson::ReadComplex(s);
        ReadAll(*this, s, EmployeeMembers());
    } else {
        ReadAll(*this, s, EmployeeAlphabetical());
    }
}

void TTestEmployee::WriteComplex(TROSerializer &s) {
    if (s.GetRecordStrictOrder()) {
        TTestPerson::WriteComplex(s);
        // Comes after the base has written its part, because that call has set the class to
        // TTestPerson. The sequence is person class, person members, employee class, employee
        // members.
        s.ChangeClass(StaticClassInfo());
        WriteAll(*this, s, EmployeeMembers());
    } else {
        WriteAll(*this, s, EmployeeAlphabetical());
    }
}

// -- TTestLoginRequest

KV_DEFINE_CLASS(TTestLoginRequest, TROComplexType)

void TTestLoginRequest::ReadComplex(TROSerializer &s) {
    static const auto alphabetical = Alphabetical(LoginMembers());
    ReadAll(*this, s, s.GetRecordStrictOrder() ? LoginMembers() : alphabetical);
}

void TTestLoginRequest::WriteComplex(TROSerializer &s) {
    static const auto alphabetical = Alphabetical(LoginMembers());
    // The class is announced in strict mode alone, and the table is then chosen by the same flag,
    // so the two cannot disagree.
    if (s.GetRecordStrictOrder())
        s.ChangeClass(StaticClassInfo());
    WriteAll(*this, s, s.GetRecordStrictOrder() ? LoginMembers() : alphabetical);
}

// -- TTestNode

KV_DEFINE_CLASS(TTestNode, TROComplexType)

void TTestNode::ReadComplex(TROSerializer &s) {
    // Child comes before Value in both modes, although the class declares Value first;
    // WriteComplex keeps the same sequence. Each nested child adds one more level of reading.
    ROReadStructMember(s, QStringLiteral("Child"), Child);
    s.ReadInteger(QStringLiteral("Value"), Value);
}

void TTestNode::WriteComplex(TROSerializer &s) {
    // An unset child travels as absent here, so that a chain can end.
    s.WriteStruct(QStringLiteral("Child"), Child.get(), StaticClassInfo());
    // Written after the child, so in a chain holding 1, 2 and 3 the innermost value 3 is written
    // first and 1 last.
    s.WriteInteger(QStringLiteral("Value"), Value);
}

// -- the service

namespace {
const QString TestLibrary = QStringLiteral("KVRoTestLib");
}

// Shows the sequence the other calls follow: arguments before Dispatch, the result after it. The
// names "Name" and "Result" have to match those used in the Hello branch of the invoker.
QString TTestSvc_Proxy::Hello(const QString &Name) {
    TROProxyCall call(*this, TestLibrary, QStringLiteral("Hello"), true);
    call.Serializer().WriteUnicodeString(QStringLiteral("Name"), Name);
    call.Dispatch();
    QString result;
    call.Serializer().ReadUnicodeString(QStringLiteral("Result"), result);
    return result;
}

std::unique_ptr<TTestPerson> TTestSvc_Proxy::Echo(TTestPerson *Person) {
    TROProxyCall call(*this, TestLibrary, QStringLiteral("Echo"), true);
    // Person is lent for the call and stays with the caller; the returned person is a separate
    // object.
    call.Serializer().WriteStruct(QStringLiteral("Person"), Person, TTestPerson::StaticClassInfo());
    call.Dispatch();
    return ROReadStructValue<TTestPerson>(call.Serializer(), QStringLiteral("Result"));
}

qint32 TTestSvc_Proxy::Sum(TTestIntegers *Values) {
    TROProxyCall call(*this, TestLibrary, QStringLiteral("Sum"), true);
    call.Serializer().WriteArray(QStringLiteral("Values"), Values,
                                 TTestIntegers::StaticClassInfo());
    call.Dispatch();
    // Starts at zero, so the variable has a defined value before the reader fills it.
    qint32 result = 0;
    call.Serializer().ReadInteger(QStringLiteral("Result"), result);
    return result;
}

void TTestSvc_Proxy::Find(qint32 PersonID) {
    // Passes true like the calls that return a value, though there is no result to read; Ping is
    // the one that passes false.
    TROProxyCall call(*this, TestLibrary, QStringLiteral("Find"), true);
    call.Serializer().WriteInteger(QStringLiteral("PersonID"), PersonID);
    call.Dispatch();
}

void TTestSvc_Proxy::Ping() {
    TROProxyCall call(*this, TestLibrary, QStringLiteral("Ping"), false);
    call.Dispatch();
}

// Returns false for an operation it does not know, before anything is read or written. Exceptions
// from the service are not caught here and pass to the caller.
bool TTestSvc_Invoker::Invoke(TROInvokeContext &c) {
    const TInterfacePtr<ITestSvc> svc = As<ITestSvc>(c.Implementation());
    TROSerializer &in = c.Request().Serializer();
    TROSerializer &out = c.Response().Serializer();
    const QString &op = c.OperationName();
    // The comparison is exact and case-sensitive: "hello" matches no branch and ends in the false
    // return.
    if (op == u"Hello") {
        QString name;
        in.ReadUnicodeString(QStringLiteral("Name"), name);
        out.WriteUnicodeString(QStringLiteral("Result"), svc->Hello(name));
    } else if (op == u"Echo") {
        std::unique_ptr<TTestPerson> person =
            ROReadStructValue<TTestPerson>(in, QStringLiteral("Person"));
        // The service borrows the decoded person, which stays owned here until the result has been
        // written.
        std::unique_ptr<TTestPerson> result = svc->Echo(person.get());
        out.WriteStruct(QStringLiteral("Result"), result.get(), TTestPerson::StaticClassInfo());
    } else if (op == u"Sum") {
        std::unique_ptr<TTestIntegers> values =
            ROReadArrayValue<TTestIntegers>(in, QStringLiteral("Values"));
        out.WriteInteger(QStringLiteral("Result"), svc->Sum(values.get()));
    } else if (op == u"Find") {
        // Neither Find nor Ping writes a "Result", and their proxy methods read none.
        qint32 id = 0;
        in.ReadInteger(QStringLiteral("PersonID"), id);
        svc->Find(id);
    } else if (op == u"Ping") {
        svc->Ping();
    } else {
        return false;
    }
    return true;
}

QString TTestSvc::Hello(const QString &Name) {
    return QStringLiteral("Hello, %1").arg(Name);
}

std::unique_ptr<TTestPerson> TTestSvc::Echo(TTestPerson *Person) {
    // Returns a copy because the argument still belongs to the caller; handing back the same
    // object would give it two owners. Null comes back as null.
    return Person ? CloneAs(*Person) : nullptr;
}

qint32 TTestSvc::Sum(TTestIntegers *Values) {
    quint32 sum = 0; // wraps around rather than overflowing on whatever arrives
    // A null array gives 0. With 7 and -1 the second item is added as 4294967295, the sum wraps to
    // 6, and 6 is returned.
    for (int i = 0; Values && i < Values->Count(); ++i)
        sum += quint32(Values->GetItems(i));
    return qint32(sum);
}

void TTestSvc::Find(qint32 PersonID) {
    // Throws for every id. For 42 the message reads "Person 42 not found", and the number also
    // travels as a field of its own, so a receiver need not parse the text.
    throw ETestNotFound(QStringLiteral("Person %1 not found").arg(PersonID), PersonID);
}

void RegisterROTestTypes() {
    // The initialiser runs once even when several threads arrive together. Should it throw, the
    // flag stays unset and the next call starts again from the first class.
    static const bool registered = [] {
        for (const TClassInfo *cls :
             {&TTestName::StaticClassInfo(), &TTestPerson::StaticClassInfo(),
              &TTestEmployee::StaticClassInfo(), &TTestLoginRequest::StaticClassInfo(),
              &TTestNode::StaticClassInfo(), &TTestIntegers::StaticClassInfo(),
              &TTestStrings::StaticClassInfo(), &TTestPeople::StaticClassInfo()})
            RegisterROClass(*cls);
        RegisterExceptionClass(QStringLiteral("ETestNotFound"), &ROCreateException<ETestNotFound>);
        RegisterProxyClass(ITestSvc::IID, &ROCreateProxy<TTestSvc_Proxy>);
        RegisterROEnum(QStringLiteral("TTestColor"), TestColorInfo());
        // Each name is mapped to itself, so tcRed stays tcRed; the ordinal is not needed for that.
        for (const auto &[name, ordinal] : TestColorInfo().Values())
            RegisterEnumMapping(QStringLiteral("TTestColor"), name, name);
        return true;
    }();
    (void)registered;
}

std::unique_ptr<TTestPerson> MakeTestPerson(qint32 id) {
    auto p = std::make_unique<TTestPerson>();
    p->PersonID = id;
    p->GetName()->First = QStringLiteral("Zoë");
    // The last character lies outside the basic plane and takes two UTF-16 units, so a length
    // counted in characters differs from one counted in units.
    p->GetName()->Last = QStringLiteral("O'Neil \U0001F600");
    p->Color = TTestColor::tcBlue;
    p->Active = true;
    // The sum is 9223372036854775807, the highest value of a signed 64-bit integer; one more would
    // overflow.
    p->Balance = Currency::FromRaw(Q_INT64_C(922337203685477) * 10000 + 5807); // the largest
    p->Born = EncodeDateTime(1961, 7, 4, 13, 45, 30, 250);
    p->Key = TGUID{"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}"};
    // A double cannot hold 0.1 exactly, so a text format has to write enough digits to get the
    // same value back.
    p->Weight = 0.1;
    // The length is given because the first byte is zero; without it the data would be taken as an
    // empty string.
    p->GetPhoto()->SetBytes(QByteArray("\x00\x01\xFF\xFE", 4));
    p->GetScores()->Add(7);
    // The negative item shows whether signs survive, and the order of the two items matters as
    // well.
    p->GetScores()->Add(-1);
    return p;
}

const TROInvokerTable &ROTestInvokers() {
    static const TROInvokerRow rows[] = {{u"TestSvc", &ROCreateInvoker<TTestSvc_Invoker>}};
    // The count is written by hand and has to follow the number of rows. Both objects are static,
    // so the returned reference stays valid until the program ends.
    static const TROInvokerTable table{rows, 1};
    return table;
}
