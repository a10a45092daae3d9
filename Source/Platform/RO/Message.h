#pragma once

#include "RO/Envelope.h"
#include "RO/Serializer.h"
#include "RTL/GUID.h"
#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class Exception;
class IROTransportChannel;
class TROBinSerializer;
class TStream;

enum class TROMessageKind : quint8 { Request = 1, Response = 2, Exception = 3, Event = 4 };

// Flags of the message header: how the part after the header travels (RO/README.md).
inline constexpr quint16 romfCompressed = 0x0001;
inline constexpr quint16 romfEnveloped = 0x0002;

// Caps checked before anything is allocated for what a message announces.
struct KVRTL_EXPORT TROMessageLimits {
    qint64 MaxMessageSize = 64 * 1024 * 1024;
    int MaxArrayCount = 1024 * 1024;
    int MaxDepth = 64;
};

// One message of a call, an answer or an event. A proxy uses it for one call at a time:
// Initialize..., parameters through Serializer(), Finalize, the channel's Dispatch (which
// leaves the answer in the message), the results through Serializer(), UnsetAttributes and
// FreeStream.
class KVRTL_EXPORT IROMessage : public virtual IInterface {
public:
    KV_INTERFACE_ID("{5B0F4C66-0B5A-4E36-9B83-2E3C0D7A51A1}")

    virtual void InitializeRequestMessage(IROTransportChannel *channel, const QString &libraryName,
                                          const QString &interfaceName,
                                          const QString &messageName) = 0;
    virtual void InitializeEventMessage(IROTransportChannel *channel, const QString &libraryName,
                                        const QString &interfaceName,
                                        const QString &messageName) = 0;
    // The server's answer to the request read last: its "Result" and out-parameters follow.
    virtual void InitializeResponseMessage(IROTransportChannel *channel, const QString &libraryName,
                                           const QString &interfaceName,
                                           const QString &messageName) = 0;
    // An answer that carries the error: its class name, message and members.
    virtual void InitializeExceptionMessage(IROTransportChannel *channel,
                                            const QString &libraryName,
                                            const QString &interfaceName,
                                            const QString &messageName, const Exception &error) = 0;
    virtual TROSerializer &Serializer() = 0;
    // Closes what has been written.
    virtual void Finalize() = 0;

    // The whole message as it travels.
    virtual QByteArray ToBytes() const = 0;
    virtual void WriteToStream(TStream &stream) = 0;
    // Takes in a received message; its contents are then read through Serializer(). An
    // exception message raises its exception (the registered class of that name, or
    // EROUnregisteredServerException); a message that cannot be read raises EROException.
    virtual void ReadFromBytes(const QByteArray &data) = 0;
    virtual void ReadFromStream(TStream &stream) = 0;

    // Message-format attributes set for a call (none on the binary message).
    virtual void UnsetAttributes(IROTransportChannel *channel) = 0;
    // Lets go of the message's buffers.
    virtual void FreeStream() = 0;

    virtual TROMessageKind MessageKind() const = 0;
    virtual QString LibraryName() const = 0;
    virtual QString InterfaceName() const = 0;
    virtual QString MessageName() const = 0;
    // The client's identity, sent with each request (the server keeps sessions by it).
    virtual TGUID ClientID() const = 0;
    virtual void SetClientID(const TGUID &value) = 0;
};

// The binary message (layout in RO/README.md).
class KVRTL_EXPORT TROBinMessage : public TInterfacedObject, public IROMessage {
    KV_INTERFACES(TInterfacedObject, IROMessage)
public:
    TROBinMessage();
    ~TROBinMessage() override;

    void InitializeRequestMessage(IROTransportChannel *channel, const QString &libraryName,
                                  const QString &interfaceName,
                                  const QString &messageName) override;
    void InitializeEventMessage(IROTransportChannel *channel, const QString &libraryName,
                                const QString &interfaceName, const QString &messageName) override;
    void InitializeResponseMessage(IROTransportChannel *channel, const QString &libraryName,
                                   const QString &interfaceName,
                                   const QString &messageName) override;
    void InitializeExceptionMessage(IROTransportChannel *channel, const QString &libraryName,
                                    const QString &interfaceName, const QString &messageName,
                                    const Exception &error) override;
    TROSerializer &Serializer() override;
    void Finalize() override;
    QByteArray ToBytes() const override;
    void WriteToStream(TStream &stream) override;
    void ReadFromBytes(const QByteArray &data) override;
    void ReadFromStream(TStream &stream) override;
    void UnsetAttributes(IROTransportChannel *channel) override;
    void FreeStream() override;
    TROMessageKind MessageKind() const override { return FKind; }
    QString LibraryName() const override { return FLibraryName; }
    QString InterfaceName() const override { return FInterfaceName; }
    QString MessageName() const override { return FMessageName; }
    TGUID ClientID() const override { return FClientID; }
    void SetClientID(const TGUID &value) override { FClientID = value; }

    // Takes in a received message without raising the exception it may carry (the server's
    // and the tests' way in); header faults raise EROException "Invalid binary header".
    void Load(const QByteArray &data);
    // For a loaded exception message: creates and raises its exception.
    [[noreturn]] void RaiseException();
    // Bytes of the body not read yet.
    qint64 Remaining() const;

    TROMessageLimits &Limits() { return FLimits; }
    const TROMessageLimits &Limits() const { return FLimits; }
    // Put in front of the text of every server exception raised from this message.
    const QString &ServerExceptionPrefix() const { return FServerExceptionPrefix; }
    void SetServerExceptionPrefix(const QString &value) { FServerExceptionPrefix = value; }
    // The flags of the message as it travelled (taken in) or will travel (after Finalize).
    quint16 Flags() const { return FFlags; }

    // Deflate from ROCompressionThreshold bytes up (on by default; off for the local pipe).
    bool UseCompression() const { return FUseCompression; }
    void SetUseCompression(bool value) { FUseCompression = value; }
    // The envelopes this message opens when reading; the first one wraps what it sends.
    QList<TInterfacePtr<IROMessageEnvelope>> &Envelopes() { return FEnvelopes; }
    const QList<TInterfacePtr<IROMessageEnvelope>> &Envelopes() const { return FEnvelopes; }
    // An answer goes in the envelope its request came in (or none), whatever Envelopes holds.
    void AnswerInKind(const TROBinMessage &request);
    // The envelope the message taken in last came in, or null.
    IROMessageEnvelope *ReceivedEnvelope() const { return FReceivedEnvelope.get(); }

private:
    void Initialize(TROMessageKind kind, const QString &libraryName, const QString &interfaceName,
                    const QString &messageName);

    void Unpack(const QByteArray &data, qint64 headerSize);

    std::unique_ptr<TROBinSerializer> FSerializer;
    // The message as it travels, when Finalize packed it; else the serializer's buffer is.
    QByteArray FPacked;
    qint64 FHeaderSize = 0;
    bool FUseCompression = true;
    QList<TInterfacePtr<IROMessageEnvelope>> FEnvelopes;
    TInterfacePtr<IROMessageEnvelope> FReceivedEnvelope;
    QByteArray FReceivedContext;
    TInterfacePtr<IROMessageEnvelope> FReplyEnvelope;
    QByteArray FReplyContext;
    bool FSentEnveloped = false;
    TROMessageLimits FLimits;
    TROMessageKind FKind = TROMessageKind::Request;
    quint16 FFlags = 0;
    QString FLibraryName;
    QString FInterfaceName;
    QString FMessageName;
    QString FServerExceptionPrefix;
    TGUID FClientID;
};
