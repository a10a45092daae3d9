/*
 * Keeps a list of test classes and runs them in order, reporting to a log. The list stores names
 * with factories; the runner sorts it once when constructed, then makes a test object per class,
 * calls Test and turns an Exception into a failure entry before going on to the next class. Test
 * objects pass their checks to ZOLTAutomatedTestLib, whose exceptions are what the runner catches.
 * Log must be set before RunTests, and the class list must stay alive while the runner uses it.
 */
#include "ZOLT.Test.h"

#include "uZOLTCodeSiteLoggerAutomatedTest.h"

#include "Log/CodeSite.h"

#include <QScopeGuard>

#include <algorithm>

// -- class list

TZOLTTestClassList::TZOLTTestClassList() = default;

TZOLTTestClassList::~TZOLTTestClassList() = default;

// The returned index holds until the next Sort or Clear.
int TZOLTTestClassList::Add(const TZOLTTestObjectBaseClass &TestClass) {
    FItems.push_back(TestClass);
    return Count() - 1;
}

const TZOLTTestObjectBaseClass &TZOLTTestClassList::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[size_t(Index)];
}

void TZOLTTestClassList::Sort() {
    // std::sort does not keep the order of equal names, so two entries with the same name may run
    // in either order.
    std::sort(FItems.begin(), FItems.end(),
              [](const TZOLTTestObjectBaseClass &A, const TZOLTTestObjectBaseClass &B) {
                  return QString::compare(A.ClassName, B.ClassName, Qt::CaseSensitive) < 0;
              });
}

TZOLTTestClassList &ZOLTTestClassList() {
    static TZOLTTestClassList List;
    return List;
}

// -- runner

TZOLTTestRunnerBase::TZOLTTestRunnerBase(TZOLTTestClassList &aTestClassList)
    : TestClassList(&aTestClassList) {
    // The runner sorts at this point alone, so a class added later runs after the sorted ones
    // unless the list is sorted again.
    TestClassList->Sort();
}

TZOLTTestRunnerBase::~TZOLTTestRunnerBase() {
    Log.reset();
    TestClassList = nullptr;
}

void TZOLTTestRunnerBase::OnRunTests(const TZOLTTestObjectBaseClass &TestClass, bool &Run) {}

void TZOLTTestRunnerBase::Started() {}

void TZOLTTestRunnerBase::Done() {}

void TZOLTTestRunnerBase::RunTests() {
    if (!Log)
        throw EAssertionFailed(QStringLiteral("TZOLTTestRunnerBase.RunTests: Log is not set"));
    TCodeSiteLogger &Logger = ZOLTCodeSiteLoggerAutomatedTest();
    FIsRunning = true;
    {
        // Clears the flag on leaving this block, also when an exception escapes it, so IsRunning
        // does not stay true.
        const auto Running = qScopeGuard([this] { FIsRunning = false; });
        Started();
        NumberOfExceptions = 0;
        for (int I = 0; I < TestClassList->Count(); ++I) {
            // A copy, so the entry stays valid even if OnRunTests changes the list.
            const TZOLTTestObjectBaseClass TestClass = TestClassList->Items(I);
            bool Run = true;
            OnRunTests(TestClass, Run);
            if (!Run)
                continue;
            const std::unique_ptr<TZOLTTestObjectBase> TestObject = TestClass.Create(this);
            Log->BeginTest(TestClass.ClassName);
            try {
                // Unwinding destroys Trace before the handler below runs, so the exception is
                // logged after the method's trace object is gone.
                auto Trace = Logger.TraceMethod(TestClass.ClassName + QStringLiteral(".Test"));
                TestObject->Test();
            } catch (const Exception &E) {
                // Counted whichever way the failure is shown: if the first went to the comparison
                // view, the next plain line reads "Unhandled Exception 2: ".
                ++NumberOfExceptions;
                Logger.SendException(E);
                TInterfacePtr<IZOLTTestLogCompare> Compare;
                const auto *StringFailed = dynamic_cast<const EZOLTTestStringFailed *>(&E);
                const auto *XMLFailed = dynamic_cast<const EZOLTTestXMLFailed *>(&E);
                // The comparison view needs a log that also implements IZOLTTestLogCompare;
                // without it a text or XML failure becomes a plain line, as other failures do.
                if (StringFailed && Supports(Log, Compare))
                    Compare->ShowStringDifference(E.Message(), StringFailed->Expected,
                                                  StringFailed->Actual);
                else if (XMLFailed && Supports(Log, Compare))
                    Compare->ShowXMLDifference(E.Message(), XMLFailed->Expected, XMLFailed->Actual);
                else
                    Log->LogLine(
                        QStringLiteral("Unhandled Exception %1: ").arg(NumberOfExceptions) +
                            E.ClassName() + QStringLiteral(" - ") + E.Message(),
                        0);
            }
            Log->EndTest();
        }
    }
    // The guard has run by now, so Done sees IsRunning as false, while Started sees it as true.
    Done();
}

// -- test objects

TZOLTTestObjectBase::TZOLTTestObjectBase(TZOLTTestRunnerBase *aRunner)
    : FRunner(aRunner) {}

TZOLTTestObjectBase::~TZOLTTestObjectBase() = default;

TCodeSiteLogger &TZOLTTestObjectBase::CodeSite() const {
    return ZOLTCodeSiteLoggerAutomatedTest();
}

void TZOLTTestObjectBase::TestBoolean(bool SomeBool, const QString &Msg) {
    ZOLTAutomatedTestLib::TestBoolean(SomeBool, Msg);
}

void TZOLTTestObjectBase::TestDateTime(TDateTime Expected, TDateTime Actual, const QString &Msg) {
    ZOLTAutomatedTestLib::TestDateTime(Expected, Actual, Msg);
}

void TZOLTTestObjectBase::TestInteger(int Expected, int Actual, const QString &Msg) {
    ZOLTAutomatedTestLib::TestInteger(Expected, Actual, Msg);
}

void TZOLTTestObjectBase::TestString(const QString &Expected, const QString &Actual,
                                     const QString &Msg) {
    ZOLTAutomatedTestLib::TestString(Expected, Actual, Msg);
}

void TZOLTTestObjectBase::TestXML(const QString &Expected, const QString &Actual,
                                  const QString &Msg) {
    ZOLTAutomatedTestLib::TestXML(Expected, Actual, Msg);
}

// Fails as a string comparison, so RunTests can show both texts.
void TZOLTTestObjectBase::TestFileContents(const QString &FileName, const QString &Expected,
                                           const QString &Msg) {
    ZOLTAutomatedTestLib::TestFileContents(FileName, Expected, Msg);
}

// A mismatch reaches the log as a plain line, since RunTests has no comparison view for stream
// contents.
void TZOLTTestObjectBase::TestStreams(TStream &Expected, TStream &Actual, const QString &Msg) {
    ZOLTAutomatedTestLib::TestStreams(Expected, Actual, Msg);
}

void TZOLTTestObjectBase::TestFloat(long double Expected, long double Actual, const QString &Msg) {
    ZOLTAutomatedTestLib::TestFloat(Expected, Actual, Msg);
}

void TZOLTTestObjectBase::TestColor(TColor Expected, TColor Actual, const QString &Msg) {
    ZOLTAutomatedTestLib::TestColor(Expected, Actual, Msg);
}

void TZOLTTestObjectBase::TestForException(const TZOLTTestForExceptionProc &Proc,
                                           const TZOLTExceptionClass &ExpectedExceptionClass,
                                           const QString &Msg) {
    ZOLTAutomatedTestLib::TestForException(Proc, ExpectedExceptionClass, Msg);
}

void TZOLTTestObjectBase::TestForException(const TZOLTTestForExceptionProc &Proc,
                                           const QString &Msg) {
    ZOLTAutomatedTestLib::TestForException(Proc, Msg);
}
