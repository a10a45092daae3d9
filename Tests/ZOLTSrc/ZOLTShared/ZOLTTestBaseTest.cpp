/*
 * Covers the assertion helpers of a test library and the runner that executes registered test
 * classes. The first half calls the helpers directly and compares the class and wording of what
 * they raise. In the second half small test classes pass or fail in a known way while a fake log
 * records what the runner tells it, so order, counting and reporting can be compared as a list of
 * events. Failures that derive from Exception are counted and the run goes on; a foreign exception
 * leaves the runner at once.
 */
#include "ZOLT.Test.Lib.h"
#include "ZOLT.Test.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The blank line that the helpers put between their own sentence and the caller's text.
const QString Twice = QStringLiteral("\r\n\r\n");

// ---------------------------------------------------------------------------------------------
// Assertions

TEST(ZOLTAutomatedTestLib, PassingChecksRaiseNothing) {
    TMemoryStream A, B;
    A.WriteBytes("same");
    B.WriteBytes("same");
    QTemporaryDir Dir;
    QFile File(Dir.path() + "/f.txt");
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // A lone E9 byte is é in Windows-1252 and Latin-1 but malformed in UTF-8, so the contents
    // check below passes only if the file is read in a single-byte encoding.
    File.write("Caf\xE9");
    File.close();

    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestBoolean(true, "m"));
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestInteger(7, 7, "m"));
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestColor(0xFF, 0xFF, "m"));
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestFloat(0.5, 0.5, "m"));
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestDateTime(45000.0, 45000.0 + 1e-11, "m"));
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestString("abc", "abc", "m"));
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestXML("<a/>", "<a/>", "m"));
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestFileContents(File.fileName(), "Caf\u00E9", "m"));
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestStreams(A, B, "m"));
}

TEST(ZOLTAutomatedTestLib, FailuresSayWhatWasComparedThenTheCallersText) {
    struct TCase {
        // Expected holds the class name, a colon and the message, the form in which MessageOf
        // gives back what the check raised.
        std::function<void()> Check;
        QString Expected;
    };
    // Text and XML mismatches raise classes of their own, the others a plain Exception. Colours
    // are reported in decimal: 0x00C1FFC5 is 193 * 65536 + 255 * 256 + 197 = 12713925.
    const std::vector<TCase> Cases = {
        {[] { ZOLTAutomatedTestLib::TestBoolean(false, "flag"); },
         "Exception: TestBoolean failed:" + Twice + "flag"},
        {[] { ZOLTAutomatedTestLib::TestInteger(3, -4, "count"); },
         "Exception: TestInteger failed: expected 3 - actual -4" + Twice + "count"},
        {[] { ZOLTAutomatedTestLib::TestColor(0x00C1FFC5, 255, "colour"); },
         "Exception: TestColor failed: expected 12713925 - actual 255" + Twice + "colour"},
        // Exact: 0.1 + 0.2 is not 0.3, though both print alike.
        {[] { ZOLTAutomatedTestLib::TestFloat(0.1 + 0.2, 0.3, "sum"); },
         "Exception: TestFloat failed: expected 0.3 - actual 0.3" + Twice + "sum"},
        {[] { ZOLTAutomatedTestLib::TestString("abc", "abC", "text"); },
         "EZOLTTestStringFailed: TestString failed: \r\nexpected:\r\nabc\r\nactual:\r\nabC" +
             Twice + "text"},
        {[] { ZOLTAutomatedTestLib::TestXML("<a/>", "<b/>", "xml"); },
         "EZOLTTestXMLFailed: TestXML failed: \r\nexpected:\r\n<a/>\r\nactual:\r\n<b/>" + Twice +
             "xml"},
    };
    for (const TCase &Case : Cases)
        EXPECT_EQ(MessageOf(Case.Check), Case.Expected);
}

TEST(ZOLTAutomatedTestLib, DateTimesMayDifferByATenthOfANanoDay) {
    // Stored near 45000, this difference becomes a single step of about 7.28E-12 day: not zero, so
    // exact comparison would fail, but within the tolerance.
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestDateTime(45000.5, 45000.5 - 1e-11, "m"));
    // The day numbers hold the difference only to their own precision.
    EXPECT_EQ(
        MessageOf([] { ZOLTAutomatedTestLib::TestDateTime(45000.5, 45000.5 - 1e-9, "when"); }),
        "Exception: TestDateTime failed: expected 3/15/2023 12:00:00 PM - actual 3/15/2023 "
        "12:00:00 PM - diff 9.96806193143129E-10" +
            Twice + "when");
}

TEST(ZOLTAutomatedTestLib, StringFailureCarriesBothTexts) {
    try {
        ZOLTAutomatedTestLib::TestString("expected", "actual", "m");
        ADD_FAILURE() << "no exception";
    } catch (const EZOLTTestStringFailed &E) {
        EXPECT_EQ(E.Expected, QStringLiteral("expected"));
        EXPECT_EQ(E.Actual, QStringLiteral("actual"));
        // A copy, as a rethrow on another thread makes, keeps them.
        const std::unique_ptr<Exception> Copy = E.Clone();
        // The cast holds only if Clone makes an object of the exception's own class; a copy cut
        // down to Exception would have no Actual to read.
        EXPECT_EQ(static_cast<EZOLTTestStringFailed &>(*Copy).Actual, QStringLiteral("actual"));
    }
}

TEST(ZOLTAutomatedTestLib, StreamsCompareWholeContentsWhateverTheirPositions) {
    TMemoryStream A, B;
    A.WriteBytes("12345");
    B.WriteBytes("12345");
    // A comparison that began at the current position would see only 345 in A.
    A.SetPosition(2);
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestStreams(A, B, "m"));

    TMemoryStream Short;
    Short.WriteBytes("123");
    try {
        ZOLTAutomatedTestLib::TestStreams(A, Short, "lengths");
        ADD_FAILURE() << "no exception";
    } catch (const EZOLTTestStreamsFailed &E) {
        // Unlike the other helpers, the stream check passes on the caller's text alone, with no
        // sentence of its own in front; the contents travel in Expected and Actual.
        EXPECT_EQ(E.Message(), QStringLiteral("lengths"));
        EXPECT_EQ(E.Expected->Bytes(), QByteArray("12345"));
        EXPECT_EQ(E.Actual->Bytes(), QByteArray("123"));
        // The copies are handed over rewound, so a handler can read them from the start.
        EXPECT_EQ(E.Expected->Position(), 0);
        // The copies are the exception's own.
        Short.WriteBytes("9");
        EXPECT_EQ(E.Actual->Bytes(), QByteArray("123"));
        const std::unique_ptr<Exception> Copy = E.Clone();
        EXPECT_EQ(static_cast<EZOLTTestStreamsFailed &>(*Copy).Expected->Bytes(),
                  QByteArray("12345"));
    }
}

TEST(ZOLTAutomatedTestLib, TestForExceptionMatchesTheClassAndItsDescendants) {
    // Holds both what is needed to match a thrown exception and the class name that the failure
    // message quotes.
    const auto Expected = TZOLTExceptionClass::Of<EStreamError>();
    EXPECT_EQ(Expected.ClassName, QStringLiteral("EStreamError"));

    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestForException(
        [] { throw EStreamError(QStringLiteral("x")); }, Expected, "m"));
    // EReadError derives from EStreamError, so it satisfies the expectation just as the class
    // itself does.
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestForException(
        [] { throw EReadError(QStringLiteral("derived")); }, Expected, "m"));
    EXPECT_EQ(MessageOf([&] {
                  ZOLTAutomatedTestLib::TestForException(
                      [] { throw EConvertError(QStringLiteral("other")); }, Expected, "m");
              }),
              "Exception: TestForException failed - expected exception class: EStreamError "
              "actual: EConvertError" +
                  Twice + "m");
    // Raising nothing gives a shorter message than raising the wrong class, as there is no actual
    // class to name.
    EXPECT_EQ(MessageOf([&] { ZOLTAutomatedTestLib::TestForException([] {}, Expected, "none"); }),
              "Exception: TestForException failed:" + Twice + "none");
    // What is not an Exception passes through as it was raised.
    EXPECT_THROW(ZOLTAutomatedTestLib::TestForException([] { throw std::runtime_error("foreign"); },
                                                        Expected, "m"),
                 std::runtime_error);

    // The overload without a class is content with whatever was thrown, here an int, whereas the
    // one above lets foreign types through.
    EXPECT_NO_THROW(ZOLTAutomatedTestLib::TestForException([] { throw 42; }, "anything"));
    EXPECT_EQ(MessageOf([] { ZOLTAutomatedTestLib::TestForException([] {}, "none"); }),
              "Exception: TestForException failed:" + Twice + "none");
}

// ---------------------------------------------------------------------------------------------
// Runner

// What the runner told its log, in order.
class TFakeLog : public TNoRefCountObject, public IZOLTTestLog, public IZOLTTestLogCompare {
public:
    explicit TFakeLog(bool Compares)
        : FCompares(Compares) {}

    HRESULT QueryInterface(const TGUID &IID, void **Obj) override {
        // Denies the comparing interface although the class implements it, so that one fake can
        // play both kinds of log. This has to come before the general lookup, which would find the
        // interface.
        if (!FCompares && IID == IZOLTTestLogCompare::IID) {
            *Obj = nullptr;
            return E_NOINTERFACE;
        }
        if (QueryInterfaceOf<IZOLTTestLog, IZOLTTestLogCompare>(this, IID, Obj))
            return S_OK;
        // Neither log interface was asked for, so the base answers for whatever it supports.
        return TNoRefCountObject::QueryInterface(IID, Obj);
    }

    void BeginTest(const QString &TestName) override { Events << "Begin " + TestName; }
    void EndTest() override { Events << QStringLiteral("End"); }
    // ClearLog and ShowLog leave no event, so the expected lists say nothing about whether the
    // runner calls them.
    void ClearLog() override {}
    void ShowLog() override {}
    void LogLine(const QString &Text, int Level) override {
        Events << QStringLiteral("Line %1 ").arg(Level) + Text;
    }
    void ShowStringDifference(const QString &Message, const QString &Expected,
                              const QString &Actual) override {
        Events << "StringDiff " + Expected + "/" + Actual;
    }
    void ShowXMLDifference(const QString &Message, const QString &Expected,
                           const QString &Actual) override {
        Events << "XMLDiff " + Expected + "/" + Actual;
    }

    QStringList Events;

private:
    bool FCompares;
};

// Gains one entry per run of a passing test class. It outlives the single test, so a test that
// counts entries has to clear it first.
QStringList gMade;

class TPassing : public TZOLTTestObjectBase {
public:
    using TZOLTTestObjectBase::TZOLTTestObjectBase;
    void Test() override {
        gMade << QStringLiteral("pass");
        TestInteger(1, 1, "one");
    }
};

// This class and the next two fail through different checks, because the runner reports text, XML
// and plain failures in different ways.
class TStringFailing : public TZOLTTestObjectBase {
public:
    using TZOLTTestObjectBase::TZOLTTestObjectBase;
    void Test() override { TestString("a", "b", "names"); }
};

class TXMLFailing : public TZOLTTestObjectBase {
public:
    using TZOLTTestObjectBase::TZOLTTestObjectBase;
    void Test() override { TestXML("<a/>", "<b/>", "doc"); }
};

class TPlainFailing : public TZOLTTestObjectBase {
public:
    using TZOLTTestObjectBase::TZOLTTestObjectBase;
    void Test() override { TestBoolean(false, "flag"); }
};

class TForeignFailing : public TZOLTTestObjectBase {
public:
    using TZOLTTestObjectBase::TZOLTTestObjectBase;
    // std::runtime_error does not derive from Exception, so the runner does not treat it as a test
    // failure.
    void Test() override { throw std::runtime_error("not ours"); }
};

class TRunner : public TZOLTTestRunnerBase {
public:
    using TZOLTTestRunnerBase::TZOLTTestRunnerBase;
    bool HasUI() override { return false; }
    // Run is cleared but never set here, so a class that is not skipped goes by the value the
    // runner passed in. An empty Skip matches none of the names registered in these tests.
    void OnRunTests(const TZOLTTestObjectBaseClass &TestClass, bool &Run) override {
        if (TestClass.ClassName == Skip)
            Run = false;
    }
    void Started() override { Calls << QStringLiteral("Started"); }
    void Done() override { Calls << QStringLiteral("Done"); }
    // Opens the runner's own failure count to the tests.
    int Failures() const { return NumberOfExceptions; }

    QString Skip;
    QStringList Calls;
};

TEST(ZOLTTestRunnerBase, RunsClassesInOrdinalNameOrderAndSkipsOnRequest) {
    TZOLTTestClassList List;
    List.Add(TZOLTTestObjectBaseClass::Of<TPassing>("TBeta"));
    List.Add(TZOLTTestObjectBaseClass::Of<TPassing>("TAlpha"));
    List.Add(TZOLTTestObjectBaseClass::Of<TPassing>("Talpha"));
    List.Add(TZOLTTestObjectBaseClass::Of<TPassing>("TSkipped"));
    TFakeLog Log(false);
    TRunner Runner(List);
    Runner.Log = &Log;
    Runner.Skip = QStringLiteral("TSkipped");
    gMade.clear();

    Runner.RunTests();
    // Ordinal order compares character codes: A is 65, B is 66 and a is 97, so Talpha comes after
    // TBeta. Ignoring case would put TBeta last. All the entries share one C++ class, so the order
    // can come only from the registered names.
    EXPECT_EQ(Log.Events,
              (QStringList{"Begin TAlpha", "End", "Begin TBeta", "End", "Begin Talpha", "End"}));
    EXPECT_EQ(gMade.size(), 3); // the skipped class was never made
    EXPECT_EQ(Runner.Calls, (QStringList{"Started", "Done"}));
    EXPECT_EQ(Runner.Failures(), 0);
    EXPECT_FALSE(Runner.IsRunning());
}

TEST(ZOLTTestRunnerBase, FailuresAreCountedShownAndTheRunGoesOn) {
    TZOLTTestClassList List;
    List.Add(TZOLTTestObjectBaseClass::Of<TStringFailing>("TA"));
    List.Add(TZOLTTestObjectBaseClass::Of<TXMLFailing>("TB"));
    List.Add(TZOLTTestObjectBaseClass::Of<TPlainFailing>("TC"));
    List.Add(TZOLTTestObjectBaseClass::Of<TPassing>("TD"));

    TFakeLog Comparing(true);
    TRunner First(List);
    First.Log = &Comparing;
    First.RunTests();
    // A log that can compare receives the two texts and no line for them. The boolean failure has
    // no pair of texts, so it arrives as a line, numbered 3 because the two before it were counted
    // as well. End follows a failed test just as it follows a passed one.
    EXPECT_EQ(
        Comparing.Events,
        (QStringList{
            "Begin TA", "StringDiff a/b", "End", "Begin TB", "XMLDiff <a/>/<b/>", "End", "Begin TC",
            "Line 0 Unhandled Exception 3: Exception - TestBoolean failed:" + Twice + "flag", "End",
            "Begin TD", "End"}));
    EXPECT_EQ(First.Failures(), 3);

    // A log that cannot compare gets every failure as a line.
    TFakeLog Plain(false);
    // A second runner over the same list counts from the beginning, so its first failure is number
    // 1 again.
    TRunner Second(List);
    Second.Log = &Plain;
    Second.RunTests();
    EXPECT_EQ(Plain.Events[1],
              "Line 0 Unhandled Exception 1: EZOLTTestStringFailed - TestString failed: "
              "\r\nexpected:\r\na\r\nactual:\r\nb" +
                  Twice + "names");
    // Each failing test leaves three events, Begin, Line and End, so the line for the second class
    // is at index 4.
    EXPECT_TRUE(Plain.Events[4].startsWith("Line 0 Unhandled Exception 2: EZOLTTestXMLFailed"));
    EXPECT_EQ(Second.Failures(), 3);
}

TEST(ZOLTTestRunnerBase, WhatIsNotAnExceptionEndsTheRunAtOnce) {
    TZOLTTestClassList List;
    List.Add(TZOLTTestObjectBaseClass::Of<TForeignFailing>("TA"));
    List.Add(TZOLTTestObjectBaseClass::Of<TPassing>("TB"));
    TFakeLog Log(true);
    TRunner Runner(List);
    Runner.Log = &Log;

    EXPECT_THROW(Runner.RunTests(), std::runtime_error);
    // The exception cuts the test off before its End, and TB never begins.
    EXPECT_EQ(Log.Events, QStringList{"Begin TA"});
    // The running flag is reset although the exception left RunTests, so the runner does not
    // appear busy afterwards; Done, by contrast, is skipped.
    EXPECT_FALSE(Runner.IsRunning());
    EXPECT_EQ(Runner.Calls, QStringList{"Started"}); // no Done
}

TEST(ZOLTTestRunnerBase, RefusesToRunWithoutALog) {
    TZOLTTestClassList List;
    List.Add(TZOLTTestObjectBaseClass::Of<TPassing>("TA"));
    TRunner Runner(List);
    // A missing log is refused with an exception rather than a silent return, and the runner does
    // not stay marked as running.
    EXPECT_EQ(MessageOf([&] { Runner.RunTests(); }),
              QStringLiteral("EAssertionFailed: TZOLTTestRunnerBase.RunTests: Log is not set"));
    EXPECT_FALSE(Runner.IsRunning());
}

} // namespace
