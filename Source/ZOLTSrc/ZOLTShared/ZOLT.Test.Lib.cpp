/*
 * Implements the test assertions and the exceptions they fail with. The value checks log their
 * inputs to the automated test logger, compare them, and return silently on success or throw on
 * failure. Text, XML and stream mismatches throw their own classes carrying both values, so that a
 * catcher can show the difference; the other checks throw a plain Exception. The two exception
 * checks work the other way round: they run a callback and fail when it does not throw as wanted.
 */
#include "ZOLT.Test.Lib.h"

#include "uZOLTCodeSiteLoggerAutomatedTest.h"

#include "Log/CodeSite.h"

#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"

#include <cmath>

namespace {

TCodeSiteLogger &Logger() {
    return ZOLTCodeSiteLoggerAutomatedTest();
}

QString Tail(const QString &Msg) {
    return ZOLTLib::CRLF(2) + Msg;
}

// Expected "a", actual "b" and Msg "m" give the title, "expected:", "a", "actual:" and "b" on
// lines of their own, then Tail's breaks and "m".
QString Difference(const QString &Title, const QString &Expected, const QString &Actual,
                   const QString &Msg) {
    const QString LineBreak = ZOLTLib::CRLF();
    return Title + LineBreak + QStringLiteral("expected:") + LineBreak + Expected + LineBreak +
           QStringLiteral("actual:") + LineBreak + Actual + Tail(Msg);
}

std::unique_ptr<TMemoryStream> CopyOf(TStream &Source) {
    auto Copy = std::make_unique<TMemoryStream>();
    // The rewind makes the copy cover the whole stream wherever the caller left it; the source's
    // old position is not restored.
    Source.SetPosition(0);
    Copy->CopyFrom(Source, 0);
    Copy->SetPosition(0);
    return Copy;
}

// Reads a const stream through Bytes, so the source needs no rewind while an exception is copied.
std::unique_ptr<TMemoryStream> CopyOf(const TMemoryStream &Source) {
    auto Copy = std::make_unique<TMemoryStream>();
    Copy->WriteBytes(Source.Bytes());
    Copy->SetPosition(0);
    return Copy;
}

} // namespace

// -- failures

EZOLTTestStringFailed::EZOLTTestStringFailed(const QString &aMsg, const QString &aExpected,
                                             const QString &aActual)
    : Exception(aMsg)
    , Expected(aExpected)
    , Actual(aActual) {}

EZOLTTestStringFailed::~EZOLTTestStringFailed() = default;

EZOLTTestXMLFailed::EZOLTTestXMLFailed(const QString &aMsg, const QString &aExpected,
                                       const QString &aActual)
    : Exception(aMsg)
    , Expected(aExpected)
    , Actual(aActual) {}

EZOLTTestXMLFailed::~EZOLTTestXMLFailed() = default;

// The copies are taken at throw time, as the caller's streams may be gone when the exception is
// caught.
EZOLTTestStreamsFailed::EZOLTTestStreamsFailed(const QString &aMsg, TStream &aExpected,
                                               TStream &aActual)
    : Exception(aMsg)
    , Expected(CopyOf(aExpected))
    , Actual(CopyOf(aActual)) {}

// unique_ptr members cannot be copied, and throwing or storing an exception may copy it, so the
// contents are duplicated and each exception owns its streams.
EZOLTTestStreamsFailed::EZOLTTestStreamsFailed(const EZOLTTestStreamsFailed &Other)
    : Exception(Other)
    , Expected(CopyOf(*Other.Expected))
    , Actual(CopyOf(*Other.Actual)) {}

EZOLTTestStreamsFailed::~EZOLTTestStreamsFailed() = default;

// -- assertions

void ZOLTAutomatedTestLib::TestBoolean(bool SomeBool, const QString &Msg) {
    Logger().Send(QStringLiteral("SomeBool"), SomeBool);
    if (!SomeBool)
        throw Exception(QStringLiteral("TestBoolean failed:") + Tail(Msg));
}

void ZOLTAutomatedTestLib::TestInteger(int Expected, int Actual, const QString &Msg) {
    Logger().Send(QStringLiteral("Expected"), Expected);
    Logger().Send(QStringLiteral("Actual"), Actual);
    if (Expected != Actual)
        throw Exception(QStringLiteral("TestInteger failed: expected %1 - actual %2")
                            .arg(Expected)
                            .arg(Actual) +
                        Tail(Msg));
}

void ZOLTAutomatedTestLib::TestColor(TColor Expected, TColor Actual, const QString &Msg) {
    Logger().Send(QStringLiteral("Expected"), int(Expected));
    Logger().Send(QStringLiteral("Actual"), int(Actual));
    if (Expected != Actual)
        throw Exception(
            QStringLiteral("TestColor failed: expected %1 - actual %2").arg(Expected).arg(Actual) +
            Tail(Msg));
}

void ZOLTAutomatedTestLib::TestFloat(long double Expected, long double Actual, const QString &Msg) {
    // The log and the message show doubles, while the comparison below uses the full long double
    // values; NaN fails even against NaN.
    Logger().Send(QStringLiteral("Expected"), double(Expected));
    Logger().Send(QStringLiteral("Actual"), double(Actual));
    if (Expected != Actual)
        throw Exception(QStringLiteral("TestFloat failed: expected ") +
                        FloatToStr(double(Expected)) + QStringLiteral(" - actual ") +
                        FloatToStr(double(Actual)) + Tail(Msg));
}

void ZOLTAutomatedTestLib::TestDateTime(TDateTime Expected, TDateTime Actual, const QString &Msg) {
    Logger().Send(QStringLiteral("Expected"), Expected);
    Logger().Send(QStringLiteral("Actual"), Actual);
    const double Diff = Expected.Value() - Actual.Value();
    // 1e-10 of a day is 8.64 microseconds, so rounding noise passes while one millisecond, about
    // 1.16e-8 of a day, fails.
    if (std::fabs(Diff) > 1e-10)
        throw Exception(QStringLiteral("TestDateTime failed: expected ") + DateTimeToStr(Expected) +
                        QStringLiteral(" - actual ") + DateTimeToStr(Actual) +
                        QStringLiteral(" - diff ") + FloatToStr(Diff) + Tail(Msg));
}

void ZOLTAutomatedTestLib::TestString(const QString &Expected, const QString &Actual,
                                      const QString &Msg) {
    Logger().Send(QStringLiteral("Expected"), Expected);
    Logger().Send(QStringLiteral("Actual"), Actual);
    if (Expected != Actual)
        throw EZOLTTestStringFailed(
            Difference(QStringLiteral("TestString failed: "), Expected, Actual, Msg), Expected,
            Actual);
}

// Nothing is parsed, so a change in indentation or attribute order counts as a difference.
void ZOLTAutomatedTestLib::TestXML(const QString &Expected, const QString &Actual,
                                   const QString &Msg) {
    Logger().SendXML(QStringLiteral("Expected"), Expected);
    Logger().SendXML(QStringLiteral("Actual"), Actual);
    if (Expected != Actual)
        throw EZOLTTestXMLFailed(
            Difference(QStringLiteral("TestXML failed: "), Expected, Actual, Msg), Expected,
            Actual);
}

// A mismatch is raised by TestString, so it arrives as EZOLTTestStringFailed and can be shown as a
// text difference.
void ZOLTAutomatedTestLib::TestFileContents(const QString &FileName, const QString &Expected,
                                            const QString &Msg) {
    TestString(Expected, ZOLTLib::LoadFromFileToString(FileName), Msg);
}

void ZOLTAutomatedTestLib::TestStreams(TStream &Expected, TStream &Actual, const QString &Msg) {
    Expected.SetPosition(0);
    Actual.SetPosition(0);
    Logger().SendStreamAsHex(QStringLiteral("Expected"), Expected);
    Logger().SendStreamAsHex(QStringLiteral("Actual"), Actual);
    // The message is Msg alone, without a title; the exception's constructor rewinds both streams
    // again before copying them.
    if (!ZOLTLib::AreStreamsEqual(Expected, Actual))
        throw EZOLTTestStreamsFailed(Msg, Expected, Actual);
}

void ZOLTAutomatedTestLib::TestForException(const TZOLTTestForExceptionProc &Proc,
                                            const TZOLTExceptionClass &ExpectedExceptionClass,
                                            const QString &Msg) {
    Logger().Send(QStringLiteral("Expected"), ExpectedExceptionClass.ClassName);
    // Stays empty unless Proc raises an Exception of the wrong class, which tells the two failures
    // below apart.
    QString RaisedClass;
    try {
        Proc();
    } catch (const Exception &E) {
        // E is only a base reference, so the class test is given the current exception to rethrow
        // and see its real type; a null Matches accepts nothing, and the check then fails.
        if (ExpectedExceptionClass.Matches &&
            ExpectedExceptionClass.Matches(std::current_exception()))
            return;
        RaisedClass = E.ClassName();
    }
    if (RaisedClass.isEmpty())
        throw Exception(QStringLiteral("TestForException failed:") + Tail(Msg));
    Logger().Send(QStringLiteral("Actual"), RaisedClass);
    throw Exception(QStringLiteral("TestForException failed - expected exception class: ") +
                    ExpectedExceptionClass.ClassName + QStringLiteral(" actual: ") + RaisedClass +
                    Tail(Msg));
}

void ZOLTAutomatedTestLib::TestForException(const TZOLTTestForExceptionProc &Proc,
                                            const QString &Msg) {
    try {
        Proc();
    } catch (...) {
        return;
    }
    // Thrown outside the try block, since catch (...) above would take this failure for the one
    // Proc was meant to raise.
    throw Exception(QStringLiteral("TestForException failed:") + Tail(Msg));
}
