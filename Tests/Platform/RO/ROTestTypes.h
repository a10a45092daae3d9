/*
 * Declares a small remoting contract: records, arrays and a collection of them, an exception with
 * a field of its own, and a service with its proxy, invoker and implementation. Records stream
 * themselves through ReadComplex and WriteComplex, and the person owns its nested objects and
 * makes them when they are first asked for. Proxy and implementation share the ITestSvc interface,
 * so a caller can use either one the same way. RegisterROTestTypes has to run before the runtime
 * is expected to find these types by name.
 */
#pragma once

// A small hand-written contract, shaped as generated units are, for the runtime's own tests.

#include "RO/RO.h"
#include "QStringPrinting.h"

#include <memory>
#include <ostream>

// The values 0, 1 and 2 follow from the order, which the name list in TestColorInfo has to repeat.
enum class TTestColor { tcRed, tcGreen, tcBlue };
const TEnumInfo &TestColorInfo();
enum class TTestBandwidth { cbtLow, cbtMedium, cbtHigh };
const TEnumInfo &TestBandwidthInfo();

class TTestName : public TROComplexType {
    KV_CLASS(TTestName, TROComplexType)
public:
    QString First;
    QString Last;

    void Assign(const TPersistent *source) override;
    void ReadComplex(TROSerializer &s) override;
    void WriteComplex(TROSerializer &s) override;
};

// The elements are handled by the template, while the class info names TROArray as the parent, as
// the definition in the source file does.
class TTestIntegers : public TROValueArrayOf<qint32> {
    KV_CLASS(TTestIntegers, TROArray)
};

class TTestStrings : public TROValueArrayOf<QString> {
    KV_CLASS(TTestStrings, TROArray)
};

class TTestPerson : public TROComplexType {
    KV_CLASS(TTestPerson, TROComplexType)
public:
    qint32 PersonID = 0;
    TTestColor Color = TTestColor::tcRed;
    bool Active = false;
    Currency Balance;
    TDateTime Born;
    TGUID Key;
    double Weight = 0;

    // Not const, because it creates the name if there is none. Ask HasName() first when the
    // difference between unset and empty matters.
    TTestName *GetName() { return ROGetMember(FName); }
    void SetName(TTestName *value) { ROSetMember(FName, value); }
    bool HasName() const { return bool(FName); }
    TROBinaryMemoryStream *GetPhoto() { return ROGetMember(FPhoto); }
    bool HasPhoto() const { return bool(FPhoto); }
    TTestIntegers *GetScores() { return ROGetMember(FScores); }
    bool HasScores() const { return bool(FScores); }

    void Assign(const TPersistent *source) override;
    void ReadComplex(TROSerializer &s) override;
    void WriteComplex(TROSerializer &s) override;

    // Null until first used. Public because the member tables are built from free functions that
    // read straight into these pointers.
    std::unique_ptr<TTestName> FName;
    std::unique_ptr<TROBinaryMemoryStream> FPhoto;
    std::unique_ptr<TTestIntegers> FScores;
};

// A descendant: in alphabetical order its members interleave with its base's.
class TTestEmployee : public TTestPerson {
    KV_CLASS(TTestEmployee, TTestPerson)
public:
    QString Department;
    QString Note; // AnsiString
    QString Nick; // Utf8String
    // Sorts in front of the inherited Balance although it is declared last in the descendant.
    qint64 Badge = 0;

    void Assign(const TPersistent *source) override;
    void ReadComplex(TROSerializer &s) override;
    void WriteComplex(TROSerializer &s) override;
};

class TTestPeople : public TROStructArrayOf<TTestPerson> {
    KV_CLASS(TTestPeople, TROStructArray)
};

class TTestPersonCollection : public TROCollectionOf<TTestPerson> {
public:
    using TROCollectionOf::TROCollectionOf;
    // The typed parameter makes the compiler refuse an array of another record type.
    void LoadFromArray(const TTestPeople &array) { LoadItemsFromArray(array); }
    void SaveToArray(TTestPeople &array) const { SaveItemsToArray(array); }
};

// Holds plain values and no nested objects; its declared order differs from the alphabetical one,
// so strict and sorted streams can be told apart.
class TTestLoginRequest : public TROComplexType {
    KV_CLASS(TTestLoginRequest, TROComplexType)
public:
    QString UserName;
    QString Password;
    QString ConnectionName;
    QString ComputerName;
    TTestBandwidth BandwidthType = TTestBandwidth::cbtLow;
    qint32 LocationID = 0;
    QString Version;
    QString AppID;

    void ReadComplex(TROSerializer &s) override;
    void WriteComplex(TROSerializer &s) override;
};

// Nests itself, for the depth limit.
class TTestNode : public TROComplexType {
    KV_CLASS(TTestNode, TROComplexType)
public:
    qint32 Value = 0;
    // Each node owns the next, so destroying the head destroys the whole chain, one nested
    // destructor call per node. Null marks the end.
    std::unique_ptr<TTestNode> Child;

    void ReadComplex(TROSerializer &s) override;
    void WriteComplex(TROSerializer &s) override;
};

class ETestNotFound : public EROException {
public:
    // Both arguments have defaults, so an instance can be made empty first and get its PersonID
    // from ReadException afterwards.
    explicit ETestNotFound(const QString &message = QString(), qint32 personID = 0)
        : EROException(message)
        , PersonID(personID) {}
    KV_EXCEPTION_CLASS(ETestNotFound)

    qint32 PersonID = 0;

    void ReadException(TROSerializer &s) override {
        s.ReadInteger(QStringLiteral("PersonID"), PersonID);
    }
    // Handles the extra field alone, under the same name as ReadException; the message is not
    // written here.
    void WriteException(TROSerializer &s) const override {
        s.WriteInteger(QStringLiteral("PersonID"), PersonID);
    }
};

// Virtual inheritance lets a class that also reaches IInterface through another virtual base hold
// a single copy of it.
class ITestSvc : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6A1C7E42-5B3D-4C2A-9E81-0F4D2B7C3A19}")
    virtual QString Hello(const QString &Name) = 0;
    // The result belongs to the caller.
    virtual std::unique_ptr<TTestPerson> Echo(TTestPerson *Person) = 0;
    virtual qint32 Sum(TTestIntegers *Values) = 0;
    virtual void Find(qint32 PersonID) = 0;
    virtual void Ping() = 0;
};

class TTestSvc_Proxy : public TROProxy, public ITestSvc {
    KV_INTERFACES(TROProxy, ITestSvc)
public:
    using TROProxy::TROProxy;
    QString Hello(const QString &Name) override;
    std::unique_ptr<TTestPerson> Echo(TTestPerson *Person) override;
    qint32 Sum(TTestIntegers *Values) override;
    void Find(qint32 PersonID) override;
    void Ping() override;

protected:
    // Has to equal the name in the row of ROTestInvokers, which ties this proxy to its invoker.
    QString __GetInterfaceName() const override { return QStringLiteral("TestSvc"); }
};

class TTestSvc_Invoker : public TROInvoker {
public:
    // Keeps no state between calls: all it needs comes from the context.
    bool Invoke(TROInvokeContext &c) override;
};

// The server side.
class TTestSvc : public TInterfacedObject, public ITestSvc {
    KV_INTERFACES(TInterfacedObject, ITestSvc)
public:
    QString Hello(const QString &Name) override;
    std::unique_ptr<TTestPerson> Echo(TTestPerson *Person) override;
    qint32 Sum(TTestIntegers *Values) override;
    void Find(qint32 PersonID) override;
    // Does nothing on purpose: the operation has neither arguments nor a result, so a call
    // exercises the transport alone.
    void Ping() override {}
};

// Registers the classes, exception, proxy and enumerations once per process.
void RegisterROTestTypes();
// The invoker of "TestSvc", for the dispatchers that serve it.
const TROInvokerTable &ROTestInvokers();
// A person with every kind of member filled.
std::unique_ptr<TTestPerson> MakeTestPerson(qint32 id);
