#pragma once

#include "RO/Message.h"
#include "RO/Serializer.h"
#include "RTL/KVRtlGlobal.h"

#include <QByteArray>
#include <QString>

// The binary message's serializer: alphabetical member order, little-endian values, no names
// on the wire (layout in RO/README.md). Reads check every length and count against the data
// left and the limits before allocating; faults raise EROException "Invalid binary message: ...".
class KVRTL_EXPORT TROBinSerializer : public TROSerializer {
public:
    explicit TROBinSerializer(const TROMessageLimits &limits = TROMessageLimits());
    ~TROBinSerializer() override;

    // Writing appends to the buffer; reading takes from the read position.
    QByteArray &Buffer() { return FBuffer; }
    const QByteArray &Buffer() const { return FBuffer; }
    void Reset(const QByteArray &data = QByteArray(), qint64 readPosition = 0);
    qint64 ReadPosition() const { return FPos; }
    qint64 Remaining() const { return FBuffer.size() - FPos; }
    void SetLimits(const TROMessageLimits &limits) { FLimits = limits; }

    bool GetRecordStrictOrder() const override { return false; }

    using TROSerializer::ReadDouble;
    using TROSerializer::WriteDouble;
    void WriteUnicodeString(const QString &name, const QString &value,
                            int arrayElementId = -1) override;
    void WriteAnsiString(const QString &name, const QString &value,
                         int arrayElementId = -1) override;
    void WriteUTF8String(const QString &name, const QString &value,
                         int arrayElementId = -1) override;
    void WriteWideString(const QString &name, const QString &value,
                         int arrayElementId = -1) override;
    void WriteInteger(const QString &name, qint32 value, int arrayElementId = -1) override;
    void WriteInt64(const QString &name, qint64 value, int arrayElementId = -1) override;
    void WriteDouble(const QString &name, double value, int arrayElementId = -1) override;
    void WriteDouble(const QString &name, Currency value, int arrayElementId = -1) override;
    void WriteDateTime(const QString &name, TDateTime value, int arrayElementId = -1) override;
    void WriteEnumerated(const QString &name, const TEnumInfo &typeInfo, int ordinal,
                         int arrayElementId = -1) override;
    void WriteGuid(const QString &name, const TGUID &value, int arrayElementId = -1) override;
    void WriteVariant(const QString &name, const Variant &value, int arrayElementId = -1) override;
    void WriteBinary(const QString &name, TROBinaryMemoryStream *value,
                     int arrayElementId = -1) override;
    void WriteStruct(const QString &name, TROComplexType *value, const TClassInfo &cls,
                     int arrayElementId = -1) override;
    void WriteArray(const QString &name, TROArray *value, const TClassInfo &cls,
                    int arrayElementId = -1) override;

    void ReadUnicodeString(const QString &name, QString &value, int arrayElementId = -1) override;
    void ReadAnsiString(const QString &name, QString &value, int arrayElementId = -1) override;
    void ReadUTF8String(const QString &name, QString &value, int arrayElementId = -1) override;
    void ReadWideString(const QString &name, QString &value, int arrayElementId = -1) override;
    void ReadInteger(const QString &name, qint32 &value, int arrayElementId = -1) override;
    void ReadInt64(const QString &name, qint64 &value, int arrayElementId = -1) override;
    void ReadDouble(const QString &name, double &value, int arrayElementId = -1) override;
    void ReadDouble(const QString &name, Currency &value, int arrayElementId = -1) override;
    void ReadDateTime(const QString &name, TDateTime &value, int arrayElementId = -1) override;
    void ReadEnumerated(const QString &name, const TEnumInfo &typeInfo, int &ordinal,
                        int arrayElementId = -1) override;
    void ReadGuid(const QString &name, TGUID &value, int arrayElementId = -1) override;
    void ReadVariant(const QString &name, Variant &value, int arrayElementId = -1) override;
    void ReadBinary(const QString &name, TROBinaryMemoryStream *&ref,
                    int arrayElementId = -1) override;
    void ReadStruct(const QString &name, const TClassInfo &cls, TROComplexType *&ref,
                    int arrayElementId = -1) override;
    void ReadArray(const QString &name, const TClassInfo &cls, TROArray *&ref,
                   int arrayElementId = -1) override;

    // The pieces the message header is made of.
    void WriteRaw(const void *data, qint64 size);
    void WriteUInt8(quint8 value);
    void WriteUInt16(quint16 value);
    void WriteUInt32(quint32 value);
    // A name: one length byte, then UTF-8 (EROException over 255 bytes).
    void WriteName(const QString &name);
    void ReadRaw(void *data, qint64 size);
    quint8 ReadUInt8();
    quint16 ReadUInt16();
    quint32 ReadUInt32();
    QString ReadName();

    [[noreturn]] static void RaiseInvalid(const QString &detail);

private:
    const char *Take(qint64 size);
    bool ReadPresence();
    qint64 ReadLength(qint64 unitSize);
    const TClassInfo &ReadClass(const TClassInfo &declared);
    // Class names as they travel (length byte and UTF-8), by class and by bytes: every
    // structure carries one, and a message has few classes. Forgotten on Reset.
    const QByteArray &EncodedClassName(const TClassInfo &cls);
    const TClassInfo *RememberedClass(const char *encoded, int size) const;
    const QByteArray &Remember(const TClassInfo &cls, QByteArray encoded);

    QByteArray FBuffer;
    qint64 FPos = 0;
    TROMessageLimits FLimits;
    int FDepth = 0;
    struct TClassName {
        const TClassInfo *Class = nullptr;
        QByteArray Name;
    };
    static constexpr int ClassNameSlots = 32;
    TClassName FClassNames[ClassNameSlots];
    int FClassNameCount = 0;
    // The slot to reuse next once all are taken.
    int FClassNameNext = 0;
};
