/*
 * Stands in for a real serializer so that a test can compare which names are written and read, and
 * in what order. Both directions append to the one list, so a member written and then read appears
 * twice with nothing to tell the two apart. Structures, arrays and binaries are noted by their own
 * name without descending into their members, and writing one also records whether it was there.
 */
#pragma once

#include "RO/Serializer.h"

#include <QHash>
#include <QStringList>

#include <functional>

// Records member names and class changes in order; values are dropped. Reads leave every value
// as it is; structures read answer what ReadObject says (by default the object held).
class TRecordingSerializer : public TROSerializer {
public:
    // strict is only handed back through GetRecordStrictOrder; nothing here reorders by it. The
    // prefix keeps class changes apart from members: by default a class TFoo is noted as "class
    // TFoo".
    explicit TRecordingSerializer(bool strict,
                                  const QString &changeClassPrefix = QStringLiteral("class "))
        : FStrict(strict)
        , FChangeClassPrefix(changeClassPrefix) {}

    // Never cleared here, so a serializer used for two runs holds the names of both.
    QStringList Calls;
    // Member name -> whether a structure, array or Binary travelled as present.
    QHash<QString, bool> Present;
    // Asked for structures only, not for arrays or binaries. Its result replaces the reference as
    // it is, null included, and the object held before is not freed here.
    std::function<TROComplexType *(const QString &name, TROComplexType *held)> ReadObject;

    bool GetRecordStrictOrder() const override { return FStrict; }
    void ChangeClass(const TClassInfo &cls) override {
        Calls << FChangeClassPrefix + cls.ClassName();
    }
    void WriteUnicodeString(const QString &n, const QString &, int) override { Calls << n; }
    void WriteAnsiString(const QString &n, const QString &, int) override { Calls << n; }
    void WriteUTF8String(const QString &n, const QString &, int) override { Calls << n; }
    void WriteWideString(const QString &n, const QString &, int) override { Calls << n; }
    void WriteInteger(const QString &n, qint32, int) override { Calls << n; }
    void WriteInt64(const QString &n, qint64, int) override { Calls << n; }
    void WriteDouble(const QString &n, double, int) override { Calls << n; }
    void WriteDouble(const QString &n, Currency, int) override { Calls << n; }
    // Leaves the bare name, as a string would; TProxyCallSerializer and TCallSerializer override
    // this to append "@".
    void WriteDateTime(const QString &n, TDateTime, int) override { Calls << n; }
    void WriteEnumerated(const QString &n, const TEnumInfo &, int, int) override { Calls << n; }
    void WriteGuid(const QString &n, const TGUID &, int) override { Calls << n; }
    void WriteVariant(const QString &n, const Variant &, int) override { Calls << n; }
    void WriteBinary(const QString &n, TROBinaryMemoryStream *v, int) override { Object(n, v); }
    void WriteStruct(const QString &n, TROComplexType *v, const TClassInfo &, int) override {
        Object(n, v);
    }
    void WriteArray(const QString &n, TROArray *v, const TClassInfo &, int) override {
        Object(n, v);
    }
    void ReadUnicodeString(const QString &n, QString &, int) override { Calls << n; }
    void ReadAnsiString(const QString &n, QString &, int) override { Calls << n; }
    void ReadUTF8String(const QString &n, QString &, int) override { Calls << n; }
    void ReadWideString(const QString &n, QString &, int) override { Calls << n; }
    void ReadInteger(const QString &n, qint32 &, int) override { Calls << n; }
    void ReadInt64(const QString &n, qint64 &, int) override { Calls << n; }
    void ReadDouble(const QString &n, double &, int) override { Calls << n; }
    void ReadDouble(const QString &n, Currency &, int) override { Calls << n; }
    void ReadDateTime(const QString &n, TDateTime &, int) override { Calls << n; }
    void ReadEnumerated(const QString &n, const TEnumInfo &, int &, int) override { Calls << n; }
    void ReadGuid(const QString &n, TGUID &, int) override { Calls << n; }
    void ReadVariant(const QString &n, Variant &, int) override { Calls << n; }
    void ReadBinary(const QString &n, TROBinaryMemoryStream *&, int) override { Calls << n; }
    void ReadStruct(const QString &n, const TClassInfo &, TROComplexType *&ref, int) override {
        Calls << n;
        if (ReadObject)
            ref = ReadObject(n, ref);
    }
    void ReadArray(const QString &n, const TClassInfo &, TROArray *&, int) override { Calls << n; }

private:
    // A name written twice is listed twice but keeps only its last presence: an object and then
    // null under "Items" leaves false. Looking up a name never written also gives false, so
    // contains() is needed to tell absent from null.
    void Object(const QString &n, const void *v) {
        Calls << n;
        Present.insert(n, v != nullptr);
    }

    bool FStrict;
    QString FChangeClassPrefix;
};
