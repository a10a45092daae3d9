#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QString>

#include <exception>
#include <memory>

// The members that keep an exception's dynamic type through ClassName, Clone and Throw.
// Clone makes no std::unique_ptr<Class>: that template, instantiated for every exception class
// in every unit that sees the class, was a large part of each unit's compile time.
#define KV_EXCEPTION_CLASS(Class)                                                                  \
    QString ClassName() const override {                                                           \
        return QStringLiteral(#Class);                                                             \
    }                                                                                              \
    std::unique_ptr<Exception> Clone() const override {                                            \
        return std::unique_ptr<Exception>(new Class(*this));                                       \
    }                                                                                              \
    [[noreturn]] void Throw() const override {                                                     \
        throw *this;                                                                               \
    }

// Declares an exception class. Its destructor is defined once, with KV_DEFINE_EXCEPTION in the
// owning library's .cpp, so the class's type information lives in that library alone.
#define KV_DECLARE_EXCEPTION(Class, Base, Export)                                                  \
    class Export Class : public Base {                                                             \
    public:                                                                                        \
        using Base::Base;                                                                          \
        ~Class() override;                                                                         \
        KV_EXCEPTION_CLASS(Class)                                                                  \
    };

#define KV_DEFINE_EXCEPTION(Class) Class::~Class() = default;

// The base of the system's exceptions. The message is kept exactly as raised.
class KVRTL_EXPORT Exception : public std::exception {
public:
    explicit Exception(const QString &message = QString(), int helpContext = 0);
    Exception(const Exception &other);
    Exception &operator=(const Exception &other);
    ~Exception() override;

    const QString &Message() const { return FMessage; }
    void SetMessage(const QString &message);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }

    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    // Copies and rethrows keep the dynamic type, so an exception caught on one thread can be
    // raised again on another.
    virtual std::unique_ptr<Exception> Clone() const;
    [[noreturn]] virtual void Throw() const;

    const char *what() const noexcept override;

private:
    QString FMessage;
    int FHelpContext = 0;
    QByteArray FWhat;
};

// The silent abort: a user's cancellation, never shown.
class KVRTL_EXPORT EAbort : public Exception {
public:
    explicit EAbort(const QString &message = QStringLiteral("Operation aborted"));
    ~EAbort() override;
    KV_EXCEPTION_CLASS(EAbort)
};

KV_DECLARE_EXCEPTION(EConvertError, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EArgumentException, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(ENotSupportedException, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(ENotImplemented, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EInvalidOpException, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EInvalidPointer, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EInvalidCast, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EAssertionFailed, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EIntError, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EDivByZero, EIntError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EIntOverflow, EIntError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(ERangeError, EIntError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EMathError, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EInvalidOp, EMathError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EZeroDivide, EMathError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EOverflow, EMathError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EListError, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EStringListError, EListError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EStreamError, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EFileStreamError, EStreamError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EFCreateError, EFileStreamError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EFOpenError, EFileStreamError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EFilerError, EStreamError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EReadError, EFilerError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EWriteError, EFilerError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EClassNotFound, EFilerError, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EVariantError, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EPropertyError, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EComponentError, Exception, KVRTL_EXPORT)
KV_DECLARE_EXCEPTION(EEncodingError, Exception, KVRTL_EXPORT)

// An error with the operating system's error code beside the message.
class KVRTL_EXPORT EOSError : public Exception {
public:
    explicit EOSError(const QString &message = QString(), int errorCode = 0);
    ~EOSError() override;
    int ErrorCode() const { return FErrorCode; }
    KV_EXCEPTION_CLASS(EOSError)

private:
    int FErrorCode = 0;
};

// A failed file operation, with its error code.
class KVRTL_EXPORT EInOutError : public Exception {
public:
    explicit EInOutError(const QString &message = QString(), int errorCode = 0);
    ~EInOutError() override;
    int ErrorCode() const { return FErrorCode; }
    KV_EXCEPTION_CLASS(EInOutError)

private:
    int FErrorCode = 0;
};

// Raises the silent EAbort.
[[noreturn]] KVRTL_EXPORT void Abort();
