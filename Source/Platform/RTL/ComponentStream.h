#pragma once

#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"
#include "RTL/SysUtils.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TCollection;
class TComponent;
class TEnumInfo;
class TPersistent;
class TStream;
class TStrings;
class Variant;
struct TPropInfo;

// Errors of the text form: "<what> on line <n>".
KV_DECLARE_EXCEPTION(EParserError, Exception, KVRTL_EXPORT)

// The streamed components' binary form ("TPF0"): the signature, then a component as its class
// name and name (short strings), its properties as (name, value) pairs ended by an empty name,
// its child components the same way, and an end marker. Every value starts with one of these
// tags; numbers are little-endian. Stored layouts depend on it: the values never change.
enum class TValueType : std::uint8_t {
    vaNull,       // end of a list, or a Null variant
    vaList,       // values up to a vaNull
    vaInt8,       // 1 byte
    vaInt16,      // 2 bytes
    vaInt32,      // 4 bytes
    vaExtended,   // 10 bytes: the 80-bit extended-precision layout
    vaString,     // 1-byte count, 8-bit characters (Windows-1252)
    vaIdent,      // 1-byte count, an identifier
    vaFalse,      // no data
    vaTrue,       // no data
    vaBinary,     // 4-byte count, the bytes
    vaSet,        // identifiers as short strings, ended by an empty one
    vaLString,    // 4-byte count, 8-bit characters
    vaNil,        // no data: no object, or an empty variant
    vaCollection, // items, each [an integer order] vaList properties vaNull; then vaNull
    vaSingle,     // 4 bytes IEEE single
    vaCurrency,   // 8 bytes: ten-thousandths
    vaDate,       // 8 bytes IEEE double: days since 1899-12-30
    vaWString,    // 4-byte count of UTF-16 code units, the code units
    vaInt64,      // 8 bytes
    vaUTF8String, // 4-byte count of bytes, UTF-8
    vaDouble      // 8 bytes IEEE double
};

// The prefix byte that may come before a component's class name: 0xF0 | flags.
enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// The 80-bit extended-precision layout (64-bit significand with an explicit integer bit, then
// sign and 15-bit biased exponent), built and taken apart bit by bit so every platform writes
// the same bytes. A double converts exactly; the way back rounds to nearest, ties to even, as
// the x87 does, with overflow to infinity and gradual underflow.
using TExtended80 = std::array<std::uint8_t, 10>;
KVRTL_EXPORT TExtended80 DoubleToExtended(double value);
KVRTL_EXPORT double ExtendedToDouble(const TExtended80 &bytes);
// Money as the nearest extended value to its count of ten-thousandths, built from the 64-bit
// count (a double cannot hold every count); the way back rounds to the nearest count, so every
// value comes back exactly. Infinities and NaNs raise EInvalidOp, values out of range EOverflow.
KVRTL_EXPORT TExtended80 CurrencyToExtended(Currency value);
KVRTL_EXPORT Currency ExtendedToCurrency(const TExtended80 &bytes);

// Reads and writes a stream through a 1024-byte buffer.
class KVRTL_EXPORT TFiler : public TObject {
public:
    static constexpr int BufferSize = 1024;

    explicit TFiler(TStream &stream);
    TFiler(const TFiler &) = delete;
    TFiler &operator=(const TFiler &) = delete;
    ~TFiler() override;

    TStream &Stream() const { return FStream; }
    // The component whose tree is being written or read: references to components are names
    // below it.
    TComponent *Root() const { return FRoot; }
    void SetRoot(TComponent *value) { FRoot = value; }

protected:
    TStream &FStream;
    std::array<char, BufferSize> FBuffer{};
    int FBufPos = 0;
    int FBufEnd = 0;
    TComponent *FRoot = nullptr;
};

// Writes values and components. What a property writes:
// - integers the smallest of vaInt8/16/32 (64-bit ones vaInt64 beyond 32 bits); enumerations
//   their value name (Booleans vaFalse/vaTrue); sets their member names;
// - text by its content: empty vaWString, ASCII vaString (up to 255 bytes) or vaLString,
//   other text vaUTF8String when that is shorter than UTF-16, else vaWString;
// - Double vaExtended, Single vaSingle, Currency vaCurrency, TDateTime vaDate;
// - a persistent object its own properties as "Prop.Sub", a collection vaCollection, a string
//   list "Prop.Strings" as a list of texts, a component the dotted path of names from the
//   root to it (vaIdent).
// Left out: read-only properties (but for objects), the component's Name (it is in the
// header), a value equal to the property's default, and where no default is declared the
// empty text, 0, an empty variant, no object, an empty collection or string list. Integers,
// enumerations and sets without a default are always written.
// Children are the components each one owns, in order.
class KVRTL_EXPORT TWriter : public TFiler {
public:
    explicit TWriter(TStream &stream);
    // Pushes what is still buffered; a failure there is lost, so call FlushBuffer first to see
    // it.
    ~TWriter() override;
    void FlushBuffer();
    void Write(const void *buffer, qint64 count);

    void WriteValue(TValueType value);
    void WriteInteger(int value);
    void WriteInteger(std::int64_t value);
    void WriteBoolean(bool value);
    void WriteString(const QString &value);
    void WriteFloat(double value);
    void WriteDouble(double value);
    void WriteSingle(float value);
    void WriteCurrency(Currency value);
    void WriteDate(TDateTime value);
    // "False", "True", "nil" and "Null" (any case) become their own tags.
    void WriteIdent(const QString &value);
    void WriteBinary(const QByteArray &value);
    void WriteSet(const QStringList &names);
    // Empty as vaNil, Null as vaNull, others by their type; arrays raise EWriteError.
    void WriteVariant(const Variant &value);
    void WriteListBegin();
    void WriteListEnd();
    // A short string without tag; more than 255 bytes raise EWriteError.
    void WriteStr(const QString &value);
    void WriteUTF8Str(const QString &value);
    void WriteSignature();

    // The signature and the whole tree of root.
    void WriteRootComponent(TComponent *root);
    void WriteComponent(TComponent *component);
    void WriteProperties(TPersistent *instance);
    void WriteCollection(TCollection *collection);

private:
    void WriteProperty(TPersistent *instance, const TPropInfo &prop);
    void WritePropName(const QString &name);
    QString ComponentPath(TComponent *component) const;

    QString FPropPath;
};

// Reads values and components; see TWriter for what properties hold. A value of the wrong kind
// raises EReadError "Invalid property value", a stream that ends early "Stream read error",
// a bad signature or nesting deeper than 100 levels "Invalid stream format". No length is
// trusted: long values are read in pieces, so a corrupt count costs no more memory than the
// bytes really there.
class KVRTL_EXPORT TReader : public TFiler {
public:
    explicit TReader(TStream &stream);
    // Gives back what was read ahead: the stream then stands right after the last value read.
    ~TReader() override;
    void Read(void *buffer, qint64 count);
    // The position in the stream of the next value.
    qint64 Position() const;

    TValueType ReadValue();
    TValueType NextValue();
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();

    // vaInt8, vaInt16 and vaInt32.
    int ReadInteger();
    // Those and vaInt64.
    std::int64_t ReadInt64();
    bool ReadBoolean();
    // vaString, vaLString, vaWString and vaUTF8String.
    QString ReadString();
    // vaExtended, vaDouble, vaSingle and vaDate.
    double ReadFloat();
    // Any number, integers and vaCurrency included.
    double ReadDouble();
    float ReadSingle();
    // vaCurrency and vaExtended exactly; other numbers rounded to four places.
    Currency ReadCurrency();
    TDateTime ReadDate();
    // vaIdent, and vaFalse, vaTrue, vaNil and vaNull as their names.
    QString ReadIdent();
    QByteArray ReadBinary();
    QStringList ReadSet();
    Variant ReadVariant();
    QString ReadStr();
    void ReadSignature();
    // The flags of a component's prefix (0 without one) and its child position (-1).
    void ReadPrefix(int &flags, int &childPos);
    void SkipValue();

    // Reads the signature and the tree into root, or into a new instance of the streamed class
    // (found with FindClass, owned by the caller) when root is nullptr; every component read
    // is between Loading and Loaded while it is read, and references are resolved at the end.
    // A component the stream creates is freed again when reading it fails; an existing one
    // keeps what was read.
    TComponent *ReadRootComponent(TComponent *root);
    // A child of parent: an owned component of that name is read into, else one is created.
    TComponent *ReadComponent(TComponent *parent);
    // Replaces the collection's items with the stream's, after the vaCollection tag.
    void ReadCollection(TCollection *collection);
    // An error in a property is raised again with "Error reading <name path>.<property>: "
    // in front of its message, its class kept.
    void ReadProperty(TPersistent *instance);

private:
    struct TFixup {
        TPersistent *Instance;
        const TPropInfo *Prop;
        QString Path;
    };

    void FillBuffer();
    QByteArray ReadBytes(qint64 count);
    qint64 ReadCount();
    void ReadComponentData(TComponent *component);
    void ReadPropValue(TPersistent *instance, const TPropInfo &prop);
    void ReadStrings(TStrings *strings);
    void ResolveFixups();
    void EnterLevel();

    QList<TFixup> FFixups;
    QList<TComponent *> FLoaded;
    int FDepth = 0;
};

// The text form of streamed components: "object Name: TClass", "Prop = value" lines indented
// two blanks a level, child objects, "end". Texts are quoted with '' for a quote and #n for
// characters outside printable ASCII, so the text is plain ASCII; floats use ".", Single,
// Currency and TDateTime carry the suffixes s, c and d. The reverse accepts that form (and
// UTF-8 with its byte-order mark, else Windows-1252); errors raise EParserError. A stream that
// TWriter made survives both conversions byte for byte.
KVRTL_EXPORT void ObjectBinaryToText(TStream &input, TStream &output);
KVRTL_EXPORT void ObjectTextToBinary(TStream &input, TStream &output);

// The whole tree of component at the stream's position.
KVRTL_EXPORT void WriteComponentToStream(TStream &stream, TComponent *component);
// See TReader::ReadRootComponent.
KVRTL_EXPORT TComponent *ReadComponentFromStream(TStream &stream, TComponent *instance);
// The same for a stream that must hold a component of instance's class: another class's stream
// (which would read as an empty instance) raises EReadError "Invalid stream format".
KVRTL_EXPORT TComponent *ReadComponentOfClassFromStream(TStream &stream, TComponent *instance);
