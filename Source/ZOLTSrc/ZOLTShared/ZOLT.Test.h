#pragma once

#include "KVCoreGlobal.h"

#include "ZOLT.Test.Lib.h"
#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TCodeSiteLogger;
class TZOLTTestObjectBase;
class TZOLTTestRunnerBase;

// The log a runner writes to; its user interface implements it.
class KVCORE_EXPORT IZOLTTestLog : public virtual IInterface {
public:
    KV_INTERFACE_ID("{E2211415-E367-41F7-854A-78E6E452A9B6}")

    // A test class starts, under its class name.
    virtual void BeginTest(const QString &TestName) = 0;
    // It has ended, passed or failed.
    virtual void EndTest() = 0;
    // For the test program's own use; the runner base never calls these two.
    virtual void ClearLog() = 0;
    virtual void ShowLog() = 0;
    // One line of the run's log. Level is the log's own; the runner base passes 0.
    virtual void LogLine(const QString &Text, int Level) = 0;
};

// Optionally implemented by the same log, to show a failed comparison side by side.
class KVCORE_EXPORT IZOLTTestLogCompare : public virtual IInterface {
public:
    KV_INTERFACE_ID("{2D46A48D-CD1E-4A30-9B1E-6B7B1587B1B1}")

    virtual void ShowStringDifference(const QString &Message, const QString &Expected,
                                      const QString &Actual) = 0;
    virtual void ShowXMLDifference(const QString &Message, const QString &Expected,
                                   const QString &Actual) = 0;
};

// A test class as a value: its name and how to make one for a runner.
//     ZOLTTestClassList().Add(TZOLTTestObjectBaseClass::Of<TPatientNameTest>("TPatientNameTest"));
struct TZOLTTestObjectBaseClass {
    QString ClassName;
    std::function<std::unique_ptr<TZOLTTestObjectBase>(TZOLTTestRunnerBase *)> Create;

    template <class T> static TZOLTTestObjectBaseClass Of(const QString &ClassName) {
        return TZOLTTestObjectBaseClass{
            ClassName, [](TZOLTTestRunnerBase *Runner) -> std::unique_ptr<TZOLTTestObjectBase> {
                return std::make_unique<T>(Runner);
            }};
    }
};

class KVCORE_EXPORT TZOLTTestClassList : public TObject {
public:
    TZOLTTestClassList();
    ~TZOLTTestClassList() override;

    int Add(const TZOLTTestObjectBaseClass &TestClass);
    int Count() const { return int(FItems.size()); }
    const TZOLTTestObjectBaseClass &Items(int Index) const;
    void Clear() { FItems.clear(); }
    // By class name, ordinal and case-sensitive: "TAlpha", "TBeta", "Talpha".
    void Sort();

private:
    std::vector<TZOLTTestObjectBaseClass> FItems;
};

// The process's list; test programs add their classes, no unit of the system does.
KVCORE_EXPORT TZOLTTestClassList &ZOLTTestClassList();

// Runs the test classes of a list one after another. A test fails by raising; a failure is
// logged and the next class runs. A concrete runner sets Log and says whether it has a UI.
class KVCORE_EXPORT TZOLTTestRunnerBase : public TObject {
public:
    // Keeps the list (not owned) and sorts it.
    explicit TZOLTTestRunnerBase(TZOLTTestClassList &aTestClassList);
    TZOLTTestRunnerBase(const TZOLTTestRunnerBase &) = delete;
    TZOLTTestRunnerBase &operator=(const TZOLTTestRunnerBase &) = delete;
    ~TZOLTTestRunnerBase() override;

    bool IsRunning() const { return FIsRunning; }

    // Run false skips the class: it is neither made nor logged.
    virtual void OnRunTests(const TZOLTTestObjectBaseClass &TestClass, bool &Run);
    virtual bool HasUI() = 0;
    // Raises EAssertionFailed when Log is not set.
    virtual void RunTests();
    virtual void Started();
    virtual void Done();

    TInterfacePtr<IZOLTTestLog> Log;

protected:
    TZOLTTestClassList *TestClassList;
    // Failures of the current run.
    int NumberOfExceptions = 0;

private:
    bool FIsRunning = false;
};

// The base of a test class: Test is its body, the assertions those of ZOLTAutomatedTestLib.
class KVCORE_EXPORT TZOLTTestObjectBase : public TZOLTInterfacedObjectNoRef {
public:
    explicit TZOLTTestObjectBase(TZOLTTestRunnerBase *aRunner);
    ~TZOLTTestObjectBase() override;

    TZOLTTestRunnerBase *Runner() const { return FRunner; }
    // The "Automated Test" logger.
    TCodeSiteLogger &CodeSite() const;

    virtual void Test() = 0;

    void TestBoolean(bool SomeBool, const QString &Msg);
    void TestDateTime(TDateTime Expected, TDateTime Actual, const QString &Msg);
    void TestInteger(int Expected, int Actual, const QString &Msg);
    void TestString(const QString &Expected, const QString &Actual, const QString &Msg);
    void TestXML(const QString &Expected, const QString &Actual, const QString &Msg);
    void TestFileContents(const QString &FileName, const QString &Expected, const QString &Msg);
    void TestStreams(TStream &Expected, TStream &Actual, const QString &Msg);
    void TestFloat(long double Expected, long double Actual, const QString &Msg);
    void TestColor(TColor Expected, TColor Actual, const QString &Msg);
    void TestForException(const TZOLTTestForExceptionProc &Proc,
                          const TZOLTExceptionClass &ExpectedExceptionClass, const QString &Msg);
    void TestForException(const TZOLTTestForExceptionProc &Proc, const QString &Msg);

private:
    TZOLTTestRunnerBase *FRunner;
};
