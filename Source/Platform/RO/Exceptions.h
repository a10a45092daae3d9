#pragma once

#include "RTL/KVRtlGlobal.h"
#include "RTL/SysUtils.h"

#include <QString>

class TROSerializer;

// The remote-object exception. Server exceptions travel under their class name; a class with
// members writes and reads them with WriteException / ReadException (alphabetically on the
// binary wire, like a structure's members).
class KVRTL_EXPORT EROException : public Exception {
public:
    explicit EROException(const QString &message = QString());
    ~EROException() override;
    KV_EXCEPTION_CLASS(EROException)

    virtual void ReadException(TROSerializer &serializer);
    virtual void WriteException(TROSerializer &serializer) const;
};

// A server exception whose class no loaded contract registered: the text names the server's
// class and carries its message.
class KVRTL_EXPORT EROUnregisteredServerException : public EROException {
public:
    EROUnregisteredServerException(const QString &serverClassName, const QString &serverMessage);
    ~EROUnregisteredServerException() override;
    KV_EXCEPTION_CLASS(EROUnregisteredServerException)

    const QString &ServerClassName() const { return FServerClassName; }
    const QString &ServerMessage() const { return FServerMessage; }

private:
    QString FServerClassName;
    QString FServerMessage;
};

// A channel gave up waiting for the server's answer.
class KVRTL_EXPORT EROTimeout : public EROException {
public:
    using EROException::EROException;
    ~EROTimeout() override;
    KV_EXCEPTION_CLASS(EROTimeout)
};

// The server needs a login for the call: a channel's OnLoginNeeded may log in again and retry.
// Registered, so the server's error of this class arrives as one.
KV_DECLARE_EXCEPTION(EROSessionNotFound, EROException, KVRTL_EXPORT)

// A message came in an envelope nobody here knows. Never registered for reading, so a client
// sees the server's as EROUnregisteredServerException, whose text keeps "envelope isn't found".
KV_DECLARE_EXCEPTION(EROEnvelopeNotFound, EROException, KVRTL_EXPORT)

// Texts that callers match.
namespace ROMessages {
inline constexpr const char *NoConnection = "No connection available";
inline constexpr const char *InvalidBinaryHeader = "Invalid binary header";
} // namespace ROMessages
