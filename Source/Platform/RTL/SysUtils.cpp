/*
 * Implements the root exception class, two subclasses that carry an error code, and the
 * destructors of the rest. The message is held twice, as a QString and as the UTF-8 bytes what()
 * points into, so both copies are written together.
 */
#include "RTL/SysUtils.h"

Exception::Exception(const QString &message, int helpContext)
    : FMessage(message)
    , FHelpContext(helpContext)
    , FWhat(message.toUtf8()) {}

Exception::Exception(const Exception &other) = default;
Exception &Exception::operator=(const Exception &other) = default;
Exception::~Exception() = default;

// A pointer obtained from what() before this call must not be used after it, because FWhat gets a
// new buffer.
void Exception::SetMessage(const QString &message) {
    FMessage = message;
    FWhat = message.toUtf8();
}

std::unique_ptr<Exception> Exception::Clone() const {
    return std::make_unique<Exception>(*this);
}

// A throw copies by static type, so a subclass without its own override would be raised as a plain
// Exception.
void Exception::Throw() const {
    throw *this;
}

// The bytes belong to FWhat; encoding the message here would return a pointer into a temporary.
const char *Exception::what() const noexcept {
    return FWhat.constData();
}

EAbort::EAbort(const QString &message)
    : Exception(message) {}

EAbort::~EAbort() = default;

EOSError::EOSError(const QString &message, int errorCode)
    : Exception(message)
    , FErrorCode(errorCode) {}

EOSError::~EOSError() = default;

EInOutError::EInOutError(const QString &message, int errorCode)
    : Exception(message)
    , FErrorCode(errorCode) {}

EInOutError::~EInOutError() = default;

// A class declared with KV_DECLARE_EXCEPTION needs its line here, or its destructor stays
// undefined at link time.
KV_DEFINE_EXCEPTION(EConvertError)
KV_DEFINE_EXCEPTION(EArgumentException)
KV_DEFINE_EXCEPTION(EArgumentOutOfRangeException)
KV_DEFINE_EXCEPTION(ENotSupportedException)
KV_DEFINE_EXCEPTION(ENotImplemented)
KV_DEFINE_EXCEPTION(EInvalidOpException)
KV_DEFINE_EXCEPTION(EInvalidPointer)
KV_DEFINE_EXCEPTION(EInvalidCast)
KV_DEFINE_EXCEPTION(EAssertionFailed)
KV_DEFINE_EXCEPTION(EIntError)
KV_DEFINE_EXCEPTION(EDivByZero)
KV_DEFINE_EXCEPTION(EIntOverflow)
KV_DEFINE_EXCEPTION(ERangeError)
KV_DEFINE_EXCEPTION(EMathError)
KV_DEFINE_EXCEPTION(EInvalidOp)
KV_DEFINE_EXCEPTION(EZeroDivide)
KV_DEFINE_EXCEPTION(EOverflow)
KV_DEFINE_EXCEPTION(EListError)
KV_DEFINE_EXCEPTION(EStringListError)
KV_DEFINE_EXCEPTION(EStreamError)
KV_DEFINE_EXCEPTION(EFileStreamError)
KV_DEFINE_EXCEPTION(EFCreateError)
KV_DEFINE_EXCEPTION(EFOpenError)
KV_DEFINE_EXCEPTION(EFilerError)
KV_DEFINE_EXCEPTION(EReadError)
KV_DEFINE_EXCEPTION(EWriteError)
KV_DEFINE_EXCEPTION(EClassNotFound)
KV_DEFINE_EXCEPTION(EVariantError)
KV_DEFINE_EXCEPTION(EPropertyError)
KV_DEFINE_EXCEPTION(EComponentError)
KV_DEFINE_EXCEPTION(EEncodingError)

void Abort() {
    throw EAbort();
}
