#pragma once

#include "KVCoreGlobal.h"

#include "uZOLTLib.h"

#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class TMemoryStream;
class TStream;

// The code a TestForException expects to raise.
using TZOLTTestForExceptionProc = std::function<void()>;

// A failed string comparison, with both texts for a log that shows the difference.
class KVCORE_EXPORT EZOLTTestStringFailed : public Exception {
public:
    EZOLTTestStringFailed(const QString &aMsg, const QString &aExpected, const QString &aActual);
    ~EZOLTTestStringFailed() override;
    KV_EXCEPTION_CLASS(EZOLTTestStringFailed)

    QString Expected;
    QString Actual;
};

class KVCORE_EXPORT EZOLTTestXMLFailed : public Exception {
public:
    EZOLTTestXMLFailed(const QString &aMsg, const QString &aExpected, const QString &aActual);
    ~EZOLTTestXMLFailed() override;
    KV_EXCEPTION_CLASS(EZOLTTestXMLFailed)

    QString Expected;
    QString Actual;
};

// A failed stream comparison, holding copies of both streams' whole contents.
class KVCORE_EXPORT EZOLTTestStreamsFailed : public Exception {
public:
    // Rewinds both streams and copies each whole.
    EZOLTTestStreamsFailed(const QString &aMsg, TStream &aExpected, TStream &aActual);
    EZOLTTestStreamsFailed(const EZOLTTestStreamsFailed &Other);
    ~EZOLTTestStreamsFailed() override;
    KV_EXCEPTION_CLASS(EZOLTTestStreamsFailed)

    std::unique_ptr<TMemoryStream> Expected;
    std::unique_ptr<TMemoryStream> Actual;
};

// An exception class as a value, as TestForException is given it:
//     TZOLTExceptionClass::Of<EConvertError>()
// matches EConvertError and every class derived from it.
struct TZOLTExceptionClass {
    QString ClassName;
    bool (*Matches)(const std::exception_ptr &Raised) = nullptr;

    template <class E> static TZOLTExceptionClass Of() {
        return TZOLTExceptionClass{E().ClassName(), &IsOf<E>};
    }

private:
    template <class E> static bool IsOf(const std::exception_ptr &Raised) {
        try {
            std::rethrow_exception(Raised);
        } catch (const E &) {
            return true;
        } catch (...) {
            return false;
        }
    }
};

// The assertions of the framework's test base. Each sends the compared values to the
// "Automated Test" logger, then raises when the check fails; the message ends with two line
// breaks and the caller's Msg.
class KVCORE_EXPORT ZOLTAutomatedTestLib {
public:
    ZOLTAutomatedTestLib() = delete;

    static void TestBoolean(bool SomeBool, const QString &Msg);
    static void TestInteger(int Expected, int Actual, const QString &Msg);
    static void TestColor(TColor Expected, TColor Actual, const QString &Msg);
    // Exactly equal.
    static void TestFloat(long double Expected, long double Actual, const QString &Msg);
    // Equal within 1e-10 days.
    static void TestDateTime(TDateTime Expected, TDateTime Actual, const QString &Msg);
    // Case-sensitive; raises EZOLTTestStringFailed.
    static void TestString(const QString &Expected, const QString &Actual, const QString &Msg);
    // Compared as text; raises EZOLTTestXMLFailed.
    static void TestXML(const QString &Expected, const QString &Actual, const QString &Msg);
    // The file's text (Windows-1252) against Expected, as TestString.
    static void TestFileContents(const QString &FileName, const QString &Expected,
                                 const QString &Msg);
    // Whole contents, whatever the positions; raises EZOLTTestStreamsFailed.
    static void TestStreams(TStream &Expected, TStream &Actual, const QString &Msg);
    // Proc must raise an Exception of ExpectedExceptionClass or a descendant. What it raises
    // that is not an Exception passes through unchanged.
    static void TestForException(const TZOLTTestForExceptionProc &Proc,
                                 const TZOLTExceptionClass &ExpectedExceptionClass,
                                 const QString &Msg);
    // Proc must raise something.
    static void TestForException(const TZOLTTestForExceptionProc &Proc, const QString &Msg);
};
