#include "RO/Message.h"

#include "RO/BinSerializer.h"
#include "RO/Exceptions.h"
#include "RO/Registry.h"
#include "RTL/Streams.h"

#include <cstring>

namespace {
constexpr char MessageMagic[4] = {'K', 'V', 'R', 'O'};
constexpr quint8 MessageVersion = 1;
// Flags this release understands; compression and envelopes come with their channels.
constexpr quint16 KnownFlags = 0;
} // namespace

TROBinMessage::TROBinMessage()
    : FSerializer(std::make_unique<TROBinSerializer>())
    , FClientID(TGUID::NewGuid()) {}

TROBinMessage::~TROBinMessage() = default;

void TROBinMessage::Initialize(TROMessageKind kind, const QString &libraryName,
                               const QString &interfaceName, const QString &messageName) {
    FSerializer->Reset();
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
    FSerializer->WriteUInt16(FFlags);
    FSerializer->WriteGuid(QString(), FClientID);
    FSerializer->WriteName(libraryName);
    FSerializer->WriteName(interfaceName);
    FSerializer->WriteName(messageName);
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

void TROBinMessage::Finalize() {}

QByteArray TROBinMessage::ToBytes() const {
    return FSerializer->Buffer();
}

void TROBinMessage::WriteToStream(TStream &stream) {
    const QByteArray &data = FSerializer->Buffer();
    stream.WriteBuffer(data.constData(), data.size());
}

void TROBinMessage::Load(const QByteArray &data) {
    if (data.size() > FLimits.MaxMessageSize)
        TROBinSerializer::RaiseInvalid(QStringLiteral("length %1 exceeds the limit of %2")
                                           .arg(data.size())
                                           .arg(FLimits.MaxMessageSize));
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
        FSerializer->Reset();
        invalid();
    }
}

void TROBinMessage::RaiseException() {
    if (FKind != TROMessageKind::Exception)
        throw EROException(QStringLiteral("The message carries no exception"));
    const QString className = FSerializer->ReadName();
    QString message;
    FSerializer->ReadUnicodeString(QString(), message);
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

void TROBinMessage::ReadFromBytes(const QByteArray &data) {
    Load(data);
    if (FKind == TROMessageKind::Exception)
        RaiseException();
}

void TROBinMessage::ReadFromStream(TStream &stream) {
    ReadFromBytes(stream.ReadBytes());
}

void TROBinMessage::UnsetAttributes(IROTransportChannel *) {}

void TROBinMessage::FreeStream() {
    FSerializer->Reset();
}
