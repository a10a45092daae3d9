#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

// The model of one contract definition (<Library>.kvidl) and its parser. A definition is read
// whole and checked before anything is generated, so a bad file never leaves half a unit.

namespace KVIdl {

struct SourcePos {
    QString File;
    int Line = 0;
};

// A bad definition: "file:line: message", as compilers print it, so editors jump to it.
class Error : public std::runtime_error {
public:
    Error(const SourcePos &pos, const QString &message);
    const SourcePos &Pos() const { return FPos; }
    const QString &Message() const { return FMessage; }

private:
    SourcePos FPos;
    QString FMessage;
};

// The wire types a member, parameter or result may have besides the contract's own types.
enum class SimpleType {
    UnicodeString,
    AnsiString,
    Utf8String,
    WideString,
    Integer,
    Int64,
    Double,
    Currency,
    DateTime,
    Boolean,
    Variant,
    Binary,
    Guid,
    Decimal,
    Xml,
};

struct FieldDef {
    QString Name;
    QString Type;
    SourcePos Pos;
    QString Default; // an Integer member's starting value as written; empty: 0
};

struct EnumDef {
    QString Name;
    QStringList Values;
    SourcePos Pos;
};

struct StructDef {
    QString Name;
    QString Ancestor; // empty: the platform's structure base
    QList<FieldDef> Fields;
    SourcePos Pos;
};

struct ArrayDef {
    QString Name;
    QString ElementType;
    SourcePos Pos;
};

struct ExceptionDef {
    QString Name;
    QList<FieldDef> Fields;
    SourcePos Pos;
};

enum class ParamDir { In, Out, Var };

struct ParamDef {
    QString Name;
    ParamDir Dir = ParamDir::In;
    QString Type;
    SourcePos Pos;
};

struct OperationDef {
    QString Name;
    QList<ParamDef> Params;
    QString ResultType; // empty: no result
    SourcePos Pos;
};

struct ServiceDef {
    QString Name;           // the wire name; the interface is I<Name>
    QString Guid;           // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case
    QString Ancestor;       // empty: the platform's proxy base
    QString RequestLibrary; // empty: the contract's library name
    QString AsyncGuid;      // not empty: also an asynchronous interface I<Name>_Async
    QList<OperationDef> Operations;
    SourcePos Pos;
};

struct EventSinkDef {
    QString Name;
    QString Guid;
    QList<OperationDef> Events;
    SourcePos Pos;
};

struct ContractDef;

struct ImportDef {
    QString Path; // as written, relative to the importing file
    SourcePos Pos;
    std::shared_ptr<const ContractDef> Contract;
};

struct ContractDef {
    QString FileName; // absolute path of the definition
    QString Library;
    SourcePos LibraryPos;
    bool Collections = false;
    // Per service also T<Svc>_DefaultImpl, answering each own operation as not supported.
    bool Defaults = false;
    QString ExportMacro;
    QString ExportHeader;
    QList<ImportDef> Imports;
    QStringList Includes; // absolute paths of the files included into this one
    QList<EnumDef> Enums;
    QList<StructDef> Structs;
    QList<ArrayDef> Arrays;
    QList<ExceptionDef> Exceptions;
    QList<ServiceDef> Services;
    QList<EventSinkDef> EventSinks;
    // A `register` list: the order in which the unit registers its structures and arrays
    // (each once, all of them). Empty: structures, then arrays, in declaration order.
    QStringList RegisterOrder;
    QList<SourcePos> RegisterOrderPos;
    SourcePos RegisterPos;

    // Declarations of this contract only (no imports); nullptr when absent.
    const EnumDef *FindEnum(const QString &name) const;
    const StructDef *FindStruct(const QString &name) const;
    const ArrayDef *FindArray(const QString &name) const;
    const ExceptionDef *FindException(const QString &name) const;
    const ServiceDef *FindService(const QString &name) const;
    const EventSinkDef *FindEventSink(const QString &name) const;
};

// What a type name stands for, looked up in a contract and the contracts it imports.
struct TypeRef {
    enum class Kind { None, Simple, Enum, Struct, Array };
    Kind TypeKind = Kind::None;
    SimpleType Simple = SimpleType::Integer;
    const EnumDef *Enum = nullptr;
    const StructDef *Struct = nullptr;
    const ArrayDef *Array = nullptr;
    const ContractDef *Owner = nullptr; // the contract declaring it (not for simple types)

    bool IsObject() const { return TypeKind == Kind::Struct || TypeKind == Kind::Array; }
};

// The simple type of that name (case-insensitive, "string" standing for UnicodeString).
bool FindSimpleType(const QString &name, SimpleType &result);
QString SimpleTypeName(SimpleType type);

TypeRef ResolveType(const ContractDef &contract, const QString &name);
// A structure or service by name, in the contract or (transitively) its imports.
const StructDef *FindStructDeep(const ContractDef &contract, const QString &name,
                                const ContractDef **owner = nullptr);
const ServiceDef *FindServiceDeep(const ContractDef &contract, const QString &name,
                                  const ContractDef **owner = nullptr);

// Every member of a structure, the oldest ancestor's first, as (field, declaring contract).
struct MemberRef {
    const FieldDef *Field = nullptr;
    const StructDef *Declarer = nullptr;
    const ContractDef *Owner = nullptr;
};
QList<MemberRef> AllMembers(const ContractDef &contract, const StructDef &structure);
// The same members in the order the binary wire carries them.
QList<MemberRef> AlphabeticalMembers(const ContractDef &contract, const StructDef &structure);

// The wire's member order: letters without regard to case, digits before letters, a prefix
// before the longer name. Negative, zero or positive.
int CompareMemberNames(const QString &a, const QString &b);

// Reads and checks a definition and, recursively, what it imports. Raises Error.
std::shared_ptr<const ContractDef> ParseFile(const QString &fileName);
// The same for text in memory; imports are resolved relative to fileName's folder.
std::shared_ptr<const ContractDef> ParseText(const QString &text, const QString &fileName);

} // namespace KVIdl
