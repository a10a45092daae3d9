/*
 * Builds and reads binary messages: a header with magic, version, kind, flags, client identity and
 * three names, then a body that may be deflated, enveloped or both. When sending, an Initialize...
 * call writes the header into the serializer, the caller adds its values there, and Finalize packs
 * the body into FPacked if compression or an envelope applies. When receiving, Load checks the
 * header and Unpack undoes the packing in reverse order, so the serializer again holds plain
 * content. FHeaderSize marks the border between the two parts for both directions and must be set
 * before Finalize can pack anything.
 */
#include "RO/Message.h"

#include "RO/BinSerializer.h"
#include "RO/Compression.h"
#include "RO/Exceptions.h"
#include "RO/Registry.h"
#include "RTL/Streams.h"

#include <cstring>

namespace {
constexpr char MessageMagic[4] = {'K', 'V', 'R', 'O'};
constexpr quint8 MessageVersion = 1;
// Load refuses a message with any bit outside this mask: flags 0x0004 leave 0x0004 after masking
// and fail, while 0x0003 leaves 0.
constexpr quint16 KnownFlags = romfCompressed | romfEnveloped;
// Where the flags sit in the header.
constexpr int FlagsOffset = 6;

// Overwrites the flags in a finished header, low byte first: 0x0003 becomes the bytes 03 00. Load
// gets them back through ReadUInt16, so the byte order here has to match the serializer's.
void PutFlags(QByteArray &header, quint16 flags) {
    header[FlagsOffset] = char(flags & 0xFF);
    header[FlagsOffset + 1] = char(flags >> 8);
}
} // namespace

// The message starts with a fresh client identity; Load replaces it with the one found in the
// header it reads.
TROBinMessage::TROBinMessage()
    : FSerializer(std::make_unique<TROBinSerializer>())
    , FClientID(TGUID::NewGuid()) {}

// Defined here because the header only forward-declares TROBinSerializer, and std::unique_ptr
// needs the complete type to delete it.
TROBinMessage::~TROBinMessage() = default;

void TROBinMessage::Initialize(TROMessageKind kind, const QString &libraryName,
                               const QString &interfaceName, const QString &messageName) {
    FSerializer->Reset();
    // Limits() hands out a changeable reference, so the limits are passed on again at each start;
    // a later change counts from the next Initialize or Load.
    FSerializer->SetLimits(FLimits);
    FSerializer->Buffer().reserve(256);
    FKind = kind;
    FFlags = 0;
    FLibraryName = libraryName;
    FInterfaceName = interfaceName;
    FMessageName = messageName;
    FSerializer->WriteRaw(MessageMagic, 4);
    FSerializer->WriteUInt8(MessageVersion);
    FSerializer->WriteUInt8(quint8(kind));
    // Written as zero to hold the place: whether the body gets packed is known only in Finalize,
    // which sets the bits in its own copy of the header.
    FSerializer->WriteUInt16(FFlags);
    // The identity goes into the bytes here, so SetClientID has to come before the Initialize...
    // call to affect this message.
    FSerializer->WriteGuid(QString(), FClientID);
    FSerializer->WriteName(libraryName);
    FSerializer->WriteName(interfaceName);
    FSerializer->WriteName(messageName);
    FHeaderSize = FSerializer->Buffer().size();
    // Without this, ToBytes would return the packed bytes of the previous message.
    FPacked.clear();
    FSentEnveloped = false;
}

void TROBinMessage::InitializeRequestMessage(IROTransportChannel *, const QString &libraryName,
                                             const QString &interfaceName,
                                             const QString &messageName) {
    Initialize(TROMessageKind::Request, libraryName, interfaceName, messageName);
}

void TROBinMessage::InitializeEventMessage(IROTransportChannel *, const QString &libraryName,
                                           const QString &interfaceName,
                                           const QString &messageName) {
    Initialize(TROMessageKind::Event, libraryName, interfaceName, messageName);
}

void TROBinMessage::InitializeResponseMessage(IROTransportChannel *, const QString &libraryName,
                                              const QString &interfaceName,
                                              const QString &messageName) {
    Initialize(TROMessageKind::Response, libraryName, interfaceName, messageName);
}

// Writes class name, text and then the exception's own members, the order in which RaiseException
// reads them. An exception not derived from EROException sends just the first two.
void TROBinMessage::InitializeExceptionMessage(IROTransportChannel *, const QString &libraryName,
                                               const QString &interfaceName,
                                               const QString &messageName, const Exception &error) {
    Initialize(TROMessageKind::Exception, libraryName, interfaceName, messageName);
    FSerializer->WriteName(error.ClassName());
    FSerializer->WriteUnicodeString(QString(), error.Message());
    if (const auto *ro = dynamic_cast<const EROException *>(&error))
        ro->WriteException(*FSerializer);
}

TROSerializer &TROBinMessage::Serializer() {
    return *FSerializer;
}

// Keeps the request's envelope and context for Finalize to wrap with. Call it after the request is
// loaded and before this message is finalized; Initialize leaves both values in place.
void TROBinMessage::AnswerInKind(const TROBinMessage &request) {
    FReplyEnvelope = request.FReceivedEnvelope;
    FReplyContext = request.FReceivedContext;
}

// Deflates, then wraps: what is compressed must be readable, and cipher text doesn't deflate.
void TROBinMessage::Finalize() {
    const QByteArray &plain = FSerializer->Buffer();
    FPacked.clear();
    FFlags = 0;
    // Nothing to pack when no header was written, or when the buffer was emptied since, as after
    // FreeStream.
    if (FHeaderSize <= 0 || plain.size() < FHeaderSize)
        return;
    IROMessageEnvelope *envelope = FReplyEnvelope.get();
    if (!envelope && !FEnvelopes.isEmpty())
        envelope = FEnvelopes.first().get();
    QByteArray body;
    quint16 flags = 0;
    if (FUseCompression && plain.size() >= ROCompressionThreshold) {
        body = ROCompress(plain.mid(FHeaderSize));
        // Deflated bytes are kept only if they are shorter. With a header of 60 and a message of
        // 5060 bytes, a result of 4999 is sent deflated, one of 5000 is dropped and the body
        // travels as it is.
        if (body.size() < plain.size() - FHeaderSize)
            flags |= romfCompressed;
        else
            body.clear();
    }
    if (!envelope && flags == 0)
        return;
    if (!(flags & romfCompressed))
        body = plain.mid(FHeaderSize);
    QByteArray header = plain.left(FHeaderSize);
    if (envelope) {
        flags |= romfEnveloped;
        // The flags must be final before Wrap sees the header, since Unpack hands Unwrap the
        // header as it travelled.
        PutFlags(header, flags);
        const QByteArray marker = envelope->EnvelopeMarker().toUtf8();
        // The marker's length travels in a single byte ahead of it: "abc" goes out as 3, 'a', 'b',
        // 'c', followed by the wrapped body.
        if (marker.size() > 255)
            throw EROException(QStringLiteral("The envelope marker is longer than 255 bytes"));
        const QByteArray wrapped = envelope->Wrap(header, body, FReplyContext);
        body.clear();
        body.reserve(1 + marker.size() + wrapped.size());
        body.append(char(marker.size()));
        body.append(marker);
        body.append(wrapped);
        FSentEnveloped = true;
    } else {
        PutFlags(header, flags);
    }
    FPacked = header + body;
    FFlags = flags;
}

// FPacked stays empty when Finalize had nothing to pack, and the serializer's buffer is then the
// message itself.
QByteArray TROBinMessage::ToBytes() const {
    return FPacked.isEmpty() ? FSerializer->Buffer() : FPacked;
}

void TROBinMessage::WriteToStream(TStream &stream) {
    const QByteArray data = ToBytes();
    stream.WriteBuffer(data.constData(), data.size());
}

void TROBinMessage::Load(const QByteArray &data) {
    if (data.size() > FLimits.MaxMessageSize)
        TROBinSerializer::RaiseInvalid(QStringLiteral("length %1 exceeds the limit of %2")
                                           .arg(data.size())
                                           .arg(FLimits.MaxMessageSize));
    FReceivedEnvelope.reset();
    FReceivedContext.clear();
    FSerializer->Reset(data);
    FSerializer->SetLimits(FLimits);
    const auto invalid = [] {
        throw EROException(QString::fromLatin1(ROMessages::InvalidBinaryHeader));
    };
    try {
        char magic[4];
        FSerializer->ReadRaw(magic, 4);
        const quint8 version = FSerializer->ReadUInt8();
        const quint8 kind = FSerializer->ReadUInt8();
        const quint16 flags = FSerializer->ReadUInt16();
        if (std::memcmp(magic, MessageMagic, 4) != 0 || version != MessageVersion ||
            kind < quint8(TROMessageKind::Request) || kind > quint8(TROMessageKind::Event) ||
            (flags & ~KnownFlags) != 0)
            invalid();
        TGUID clientID;
        FSerializer->ReadGuid(QString(), clientID);
        FLibraryName = FSerializer->ReadName();
        FInterfaceName = FSerializer->ReadName();
        FMessageName = FSerializer->ReadName();
        FKind = TROMessageKind(kind);
        FFlags = flags;
        FClientID = clientID;
    } catch (const EROException &) {
        // Any EROException while reading the header, a short read or a failed check alike, ends as
        // the same error, with the received data dropped from the serializer.
        FSerializer->Reset();
        invalid();
    }
    FPacked.clear();
    FHeaderSize = FSerializer->ReadPosition();
    if (FFlags != 0) {
        try {
            Unpack(data, FHeaderSize);
        } catch (...) {
            FSerializer->Reset();
            throw;
        }
    }
}

// Opens the envelope, then inflates; the serializer then holds the plain message, positioned
// after the header.
void TROBinMessage::Unpack(const QByteArray &data, qint64 headerSize) {
    QByteArray body;
    if (FFlags & romfEnveloped) {
        const QString marker = FSerializer->ReadName();
        const qint64 start = FSerializer->ReadPosition();
        TInterfacePtr<IROMessageEnvelope> envelope;
        for (const TInterfacePtr<IROMessageEnvelope> &e : FEnvelopes) {
            // Null entries are skipped, case is ignored, and the first envelope with the marker
            // wins.
            if (e && e->EnvelopeMarker().compare(marker, Qt::CaseInsensitive) == 0) {
                envelope = e;
                break;
            }
        }
        if (!envelope)
            throw EROEnvelopeNotFound(
                QStringLiteral("Message envelope isn't found: \"%1\"").arg(marker));
        QByteArray context;
        try {
            body = envelope->Unwrap(data.left(headerSize), data.mid(start), context);
        } catch (const Exception &) {
            // A wrong pass phrase and a damaged message are told apart by nobody.
            throw EROException(QString::fromLatin1(ROMessages::InvalidBinaryHeader));
        }
        // Recorded only after Unwrap succeeded, so a message that failed to open leaves no
        // envelope for AnswerInKind to copy.
        FReceivedEnvelope = envelope;
        FReceivedContext = context;
    } else {
        body = data.mid(headerSize);
    }
    if (FFlags & romfCompressed)
        body = RODecompress(body, FLimits.MaxMessageSize - headerSize);
    QByteArray plain;
    plain.reserve(headerSize + body.size());
    plain.append(data.constData(), headerSize);
    plain.append(body);
    body.clear();
    FSerializer->Reset(plain, headerSize);
}

void TROBinMessage::RaiseException() {
    if (FKind != TROMessageKind::Exception)
        throw EROException(QStringLiteral("The message carries no exception"));
    const QString className = FSerializer->ReadName();
    QString message;
    FSerializer->ReadUnicodeString(QString(), message);
    // The prefix is added before the class lookup, so registered and unregistered exceptions both
    // carry it.
    message.prepend(FServerExceptionPrefix);
    if (TROExceptionFactory factory = FindExceptionClass(className)) {
        std::unique_ptr<EROException> error = factory(message);
        error->ReadException(*FSerializer);
        error->Throw();
    }
    throw EROUnregisteredServerException(className, message);
}

qint64 TROBinMessage::Remaining() const {
    return FSerializer->Remaining();
}

// Returns normally only for a message that is not an exception; an exception message ends in
// RaiseException.
void TROBinMessage::ReadFromBytes(const QByteArray &data) {
    const bool sentEnveloped = FSentEnveloped;
    Load(data);
    // An answer to a sealed request is sealed too: only an error the server could not seal
    // (it could not open the request) comes plain.
    if (sentEnveloped && !(FFlags & romfEnveloped) && FKind != TROMessageKind::Exception) {
        FSerializer->Reset();
        throw EROException(QString::fromLatin1(ROMessages::InvalidBinaryHeader));
    }
    if (FKind == TROMessageKind::Exception)
        RaiseException();
}

void TROBinMessage::ReadFromStream(TStream &stream) {
    ReadFromBytes(stream.ReadBytes());
}

void TROBinMessage::UnsetAttributes(IROTransportChannel *) {}

void TROBinMessage::FreeStream() {
    FSerializer->Reset();
    FPacked.clear();
    // clear() may keep reserved memory; squeeze() gives it back.
    FPacked.squeeze();
}
