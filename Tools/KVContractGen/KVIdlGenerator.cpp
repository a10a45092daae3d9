#include "KVIdlGenerator.h"
#include "KVIdlText.h"

#include <QFileInfo>

#include <functional>

namespace KVIdl {

QStringList DefinitionFiles(const ContractDef &contract) {
    QStringList files{contract.FileName};
    files += contract.Includes;
    for (const ImportDef &imp : contract.Imports)
        for (const QString &f : DefinitionFiles(*imp.Contract))
            if (!files.contains(f))
                files.append(f);
    return files;
}

namespace {

QString Lit(const QString &text) {
    return QStringLiteral("QStringLiteral(\"%1\")").arg(text);
}

// One resolved type with what the generated code needs of it.
struct CType {
    TypeRef Ref;
    QString Name; // the declared name

    bool IsBinary() const {
        return Ref.TypeKind == TypeRef::Kind::Simple && Ref.Simple == SimpleType::Binary;
    }
    bool IsObject() const { return Ref.IsObject() || IsBinary(); }
    bool IsStruct() const { return Ref.TypeKind == TypeRef::Kind::Struct; }
    bool IsArray() const { return Ref.TypeKind == TypeRef::Kind::Array; }
    bool IsEnum() const { return Ref.TypeKind == TypeRef::Kind::Enum; }
    bool Is(SimpleType s) const { return Ref.TypeKind == TypeRef::Kind::Simple && Ref.Simple == s; }

    // The C++ class of an object type, the value type otherwise.
    QString Cpp() const {
        switch (Ref.TypeKind) {
        case TypeRef::Kind::Enum:
            return Ref.Enum->Name;
        case TypeRef::Kind::Struct:
            return Ref.Struct->Name;
        case TypeRef::Kind::Array:
            return Ref.Array->Name;
        default:
            break;
        }
        switch (Ref.Simple) {
        case SimpleType::UnicodeString:
        case SimpleType::AnsiString:
        case SimpleType::Utf8String:
        case SimpleType::WideString:
            return QStringLiteral("QString");
        case SimpleType::Integer:
            return QStringLiteral("qint32");
        case SimpleType::Int64:
            return QStringLiteral("qint64");
        case SimpleType::Double:
            return QStringLiteral("double");
        case SimpleType::Currency:
            return QStringLiteral("Currency");
        case SimpleType::DateTime:
            return QStringLiteral("TDateTime");
        case SimpleType::Boolean:
            return QStringLiteral("bool");
        case SimpleType::Variant:
            return QStringLiteral("Variant");
        case SimpleType::Binary:
            return QStringLiteral("TROBinaryMemoryStream");
        case SimpleType::Guid:
            return QStringLiteral("TGUID");
        default:
            return QString();
        }
    }
    // Passed in: by value, by const reference, or as a pointer the caller keeps.
    QString InParam() const {
        if (IsObject())
            return Cpp() + QStringLiteral(" *");
        if (Is(SimpleType::Variant) || Is(SimpleType::Guid) || Cpp() == QLatin1String("QString"))
            return QStringLiteral("const %1 &").arg(Cpp());
        return Cpp() + QLatin1Char(' ');
    }
    // Returned or handed back: objects belong to the receiver.
    QString Owned() const {
        return IsObject() ? QStringLiteral("std::unique_ptr<%1>").arg(Cpp()) : Cpp();
    }
    QString OutParam() const { return Owned() + QStringLiteral(" &"); }
    QString Getter() const {
        if (IsObject())
            return Cpp() + QStringLiteral(" *");
        return InParam();
    }
    QString ClassInfo() const { return Cpp() + QStringLiteral("::StaticClassInfo()"); }
    QString EnumInfo() const { return QStringLiteral("TypeInfo(%1{})").arg(Cpp()); }
};

class Generator {
public:
    Generator(const ContractDef &contract, const QString &headerName)
        : C(contract)
        , FHeaderName(headerName) {
        FExport =
            contract.ExportMacro.isEmpty() ? QString() : contract.ExportMacro + QLatin1Char(' ');
    }

    GeneratedUnit Run() {
        CheckSupported();
        Header();
        Source();
        return {H.Text(), S.Text()};
    }

private:
    CType Type(const QString &name) const { return CType{ResolveType(C, name), name}; }

    // ---- what the runtime cannot carry yet

    void CheckType(const QString &type, const SourcePos &pos) const {
        const CType t = Type(type);
        if (t.Is(SimpleType::Decimal) || t.Is(SimpleType::Xml))
            throw Error(pos, QStringLiteral("%1 is not supported on this system yet")
                                 .arg(SimpleTypeName(t.Ref.Simple)));
    }

    void CheckSupported() const {
        for (const StructDef &s : C.Structs)
            for (const FieldDef &f : s.Fields)
                CheckType(f.Type, f.Pos);
        for (const ExceptionDef &e : C.Exceptions)
            for (const FieldDef &f : e.Fields)
                CheckType(f.Type, f.Pos);
        for (const ArrayDef &a : C.Arrays) {
            const CType t = Type(a.ElementType);
            static const QList<SimpleType> values{SimpleType::UnicodeString, SimpleType::AnsiString,
                                                  SimpleType::Integer,       SimpleType::Int64,
                                                  SimpleType::Double,        SimpleType::Currency,
                                                  SimpleType::DateTime,      SimpleType::Guid};
            if (!t.IsStruct() &&
                !(t.Ref.TypeKind == TypeRef::Kind::Simple && values.contains(t.Ref.Simple)))
                throw Error(a.Pos, QStringLiteral("an array of %1 is not supported; arrays hold "
                                                  "structures, UnicodeString, AnsiString, "
                                                  "Integer, Int64, Double, Currency, DateTime "
                                                  "or Guid")
                                       .arg(a.ElementType));
        }
        auto ops = [&](const QList<OperationDef> &list) {
            for (const OperationDef &op : list) {
                for (const ParamDef &p : op.Params)
                    CheckType(p.Type, p.Pos);
                if (!op.ResultType.isEmpty())
                    CheckType(op.ResultType, op.Pos);
            }
        };
        for (const ServiceDef &s : C.Services)
            ops(s.Operations);
        for (const EventSinkDef &e : C.EventSinks)
            ops(e.Events);
    }

    // ---- serializer calls

    // Writes a value expression (objects: a pointer expression).
    QString WriteCall(const CType &t, const QString &ser, const QString &name,
                      const QString &value) const {
        const QString n = Lit(name);
        if (t.IsEnum())
            return QStringLiteral("ROWriteEnum(%1, %2, %3, %4);").arg(ser, n, t.EnumInfo(), value);
        if (t.IsStruct())
            return QStringLiteral("%1.WriteStruct(%2, %3, %4);").arg(ser, n, value, t.ClassInfo());
        if (t.IsArray())
            return QStringLiteral("%1.WriteArray(%2, %3, %4);").arg(ser, n, value, t.ClassInfo());
        if (t.Is(SimpleType::Boolean))
            return QStringLiteral("ROWriteBoolean(%1, %2, %3);").arg(ser, n, value);
        return QStringLiteral("%1.Write%2(%3, %4);").arg(ser, SimpleOp(t), n, value);
    }

    // Reads a scalar into an lvalue that holds the current value.
    QString ReadScalar(const CType &t, const QString &ser, const QString &name,
                       const QString &target) const {
        const QString n = Lit(name);
        if (t.IsEnum())
            return QStringLiteral("ROReadEnum(%1, %2, %3, %4);").arg(ser, n, t.EnumInfo(), target);
        if (t.Is(SimpleType::Boolean))
            return QStringLiteral("ROReadBoolean(%1, %2, %3);").arg(ser, n, target);
        return QStringLiteral("%1.Read%2(%3, %4);").arg(ser, SimpleOp(t), n, target);
    }

    // An object that starts as nothing and is owned by the reader.
    QString ReadOwned(const CType &t, const QString &ser, const QString &name) const {
        if (t.IsBinary())
            return QStringLiteral("ROReadBinaryValue(%1, %2)").arg(ser, Lit(name));
        return QStringLiteral("RORead%1Value<%2>(%3, %4)")
            .arg(t.IsStruct() ? QStringLiteral("Struct") : QStringLiteral("Array"), t.Cpp(), ser,
                 Lit(name));
    }

    static QString SimpleOp(const CType &t) {
        switch (t.Ref.Simple) {
        case SimpleType::UnicodeString:
            return QStringLiteral("UnicodeString");
        case SimpleType::AnsiString:
            return QStringLiteral("AnsiString");
        case SimpleType::Utf8String:
            return QStringLiteral("UTF8String");
        case SimpleType::WideString:
            return QStringLiteral("WideString");
        case SimpleType::Integer:
            return QStringLiteral("Integer");
        case SimpleType::Int64:
            return QStringLiteral("Int64");
        case SimpleType::Double:
        case SimpleType::Currency:
            return QStringLiteral("Double");
        case SimpleType::DateTime:
            return QStringLiteral("DateTime");
        case SimpleType::Variant:
            return QStringLiteral("Variant");
        case SimpleType::Binary:
            return QStringLiteral("Binary");
        case SimpleType::Guid:
            return QStringLiteral("Guid");
        default:
            return QString();
        }
    }

    // A member written through its accessor (so absent objects are created and travel).
    QString WriteMember(const FieldDef &f, const QString &ser) const {
        const CType t = Type(f.Type);
        return WriteCall(t, ser, f.Name,
                         t.IsObject() ? QStringLiteral("Get%1()").arg(f.Name)
                                      : QStringLiteral("%1()").arg(f.Name));
    }

    // A member read through its accessors: the held object goes to the serializer and what
    // comes back is stored by the write accessor, which frees the held one if it differs.
    void ReadMember(Code &o, const FieldDef &f, const QString &ser) const {
        const CType t = Type(f.Type);
        if (t.IsObject()) {
            const QString base = t.IsStruct()  ? QStringLiteral("TROComplexType")
                                 : t.IsArray() ? QStringLiteral("TROArray")
                                               : QStringLiteral("TROBinaryMemoryStream");
            o(QStringLiteral("{"));
            o.In();
            o(QStringLiteral("%1 *__held = Get%2();").arg(t.Cpp(), f.Name));
            o(QStringLiteral("%1 *__ref = __held;").arg(base));
            if (t.IsBinary())
                o(QStringLiteral("%1.ReadBinary(%2, __ref);").arg(ser, Lit(f.Name)));
            else
                o(QStringLiteral("%1.Read%2(%3, %4, __ref);")
                      .arg(ser, t.IsStruct() ? QStringLiteral("Struct") : QStringLiteral("Array"),
                           Lit(f.Name), t.ClassInfo()));
            o(QStringLiteral("if (__ref != __held)"));
            o(QStringLiteral("    Set%1(%2);")
                  .arg(f.Name, t.IsBinary()
                                   ? QStringLiteral("__ref")
                                   : QStringLiteral("static_cast<%1 *>(__ref)").arg(t.Cpp())));
            o.Out();
            o(QStringLiteral("}"));
            return;
        }
        o(QStringLiteral("{"));
        o.In();
        o(QStringLiteral("%1 __v = %2();").arg(t.Cpp(), f.Name));
        o(ReadScalar(t, ser, f.Name, QStringLiteral("__v")));
        o(QStringLiteral("Set%1(__v);").arg(f.Name));
        o.Out();
        o(QStringLiteral("}"));
    }

    // ---- header

    QStringList SortedStructs() const {
        QStringList order;
        std::function<void(const StructDef &)> visit = [&](const StructDef &s) {
            if (order.contains(s.Name))
                return;
            if (const StructDef *a = C.FindStruct(s.Ancestor))
                visit(*a);
            order.append(s.Name);
        };
        for (const StructDef &s : C.Structs)
            visit(s);
        return order;
    }

    QStringList SortedServices() const {
        QStringList order;
        std::function<void(const ServiceDef &)> visit = [&](const ServiceDef &s) {
            if (order.contains(s.Name))
                return;
            if (const ServiceDef *a = C.FindService(s.Ancestor))
                visit(*a);
            order.append(s.Name);
        };
        for (const ServiceDef &s : C.Services)
            visit(s);
        return order;
    }

    bool UsesType(SimpleType type) const {
        auto uses = [&](const QString &name) { return Type(name).Is(type); };
        for (const StructDef &s : C.Structs)
            for (const FieldDef &f : s.Fields)
                if (uses(f.Type))
                    return true;
        for (const ExceptionDef &e : C.Exceptions)
            for (const FieldDef &f : e.Fields)
                if (uses(f.Type))
                    return true;
        for (const ServiceDef &s : C.Services)
            for (const OperationDef &op : s.Operations) {
                if (uses(op.ResultType))
                    return true;
                for (const ParamDef &p : op.Params)
                    if (uses(p.Type))
                        return true;
            }
        for (const EventSinkDef &e : C.EventSinks)
            for (const OperationDef &op : e.Events)
                for (const ParamDef &p : op.Params)
                    if (uses(p.Type))
                        return true;
        return false;
    }

    void Header() {
        H(QStringLiteral("// Generated by KVContractGen from %1: do not edit.")
              .arg(QFileInfo(C.FileName).fileName()));
        H(QStringLiteral("#pragma once"));
        H();
        if (!C.ExportHeader.isEmpty())
            H(QStringLiteral("#include \"%1\"").arg(C.ExportHeader));
        for (const ImportDef &imp : C.Imports)
            H(QStringLiteral("#include \"%1_Intf.h\"").arg(imp.Contract->Library));
        H(QStringLiteral("#include \"RO/RO.h\""));
        H(QStringLiteral("#include \"RTL/Currency.h\""));
        H(QStringLiteral("#include \"RTL/DateTime.h\""));
        H(QStringLiteral("#include \"RTL/GUID.h\""));
        H(QStringLiteral("#include \"RTL/Interfaces.h\""));
        if (UsesType(SimpleType::Variant))
            H(QStringLiteral("#include \"RTL/Variants.h\""));
        H();
        H(QStringLiteral("#include <QString>"));
        H();
        H(QStringLiteral("#include <memory>"));
        H();

        H(QStringLiteral(
            "// Structure, array and Binary members are created empty on first read; their"));
        H(QStringLiteral(
            "// setters take the object given and free the one held, unless it is the same."));
        H(QStringLiteral("// Results and out-parameters of those types belong to the caller."));
        H();
        const QString lib = QStringLiteral("%1_LibraryName").arg(C.Library);
        H(QStringLiteral("// The library name every request and event of this contract carries."));
        H(QStringLiteral("inline constexpr const char *%1 = \"%2\";").arg(lib, C.Library));
        H();

        for (const EnumDef &e : C.Enums)
            HeaderEnum(e);

        // Structures and arrays refer to each other by pointer only.
        for (const StructDef &s : C.Structs)
            H(QStringLiteral("class %1;").arg(s.Name));
        for (const ArrayDef &a : C.Arrays)
            H(QStringLiteral("class %1;").arg(a.Name));
        if (!C.Structs.isEmpty() || !C.Arrays.isEmpty())
            H();

        for (const QString &name : SortedStructs())
            HeaderStruct(*C.FindStruct(name));
        for (const ArrayDef &a : C.Arrays)
            HeaderArray(a);
        if (C.Collections)
            for (const QString &name : SortedStructs())
                HeaderCollection(*C.FindStruct(name));
        for (const ExceptionDef &e : C.Exceptions)
            HeaderException(e);
        for (const QString &name : SortedServices())
            HeaderService(*C.FindService(name));
        for (const EventSinkDef &e : C.EventSinks)
            HeaderSink(e);
    }

    void HeaderEnum(const EnumDef &e) {
        H(QStringLiteral("enum class %1 { %2 };").arg(e.Name, e.Values.join(QStringLiteral(", "))));
        H(QStringLiteral("// Its name and value names, in ordinal order."));
        H(QStringLiteral("%1const TEnumInfo &TypeInfo(%2);").arg(FExport, e.Name));
        H();
    }

    // Getter and setter declarations of members.
    void MemberAccessors(const QList<FieldDef> &fields) {
        for (const FieldDef &f : fields) {
            const CType t = Type(f.Type);
            if (t.IsObject()) {
                H(QStringLiteral("%1 *Get%2() const;").arg(t.Cpp(), f.Name));
                H(QStringLiteral("%1 *%2() const { return Get%2(); }").arg(t.Cpp(), f.Name));
                H(QStringLiteral("void Set%1(%2 *value);").arg(f.Name, t.Cpp()));
            } else {
                H(QStringLiteral("%1%2() const { return F%2; }").arg(t.Getter(), f.Name));
                H(QStringLiteral("void Set%1(%2value) { F%1 = value; }").arg(f.Name, t.InParam()));
            }
        }
    }

    void MemberFields(const QList<FieldDef> &fields) {
        for (const FieldDef &f : fields) {
            const CType t = Type(f.Type);
            if (t.IsObject())
                H(QStringLiteral("mutable std::unique_ptr<%1> F%2;").arg(t.Cpp(), f.Name));
            else
                H(QStringLiteral("%1 F%2{%3};").arg(t.Cpp(), f.Name, f.Default));
        }
    }

    QString StructBase(const StructDef &s) const {
        return s.Ancestor.isEmpty() ? QStringLiteral("TROComplexType") : s.Ancestor;
    }

    void HeaderStruct(const StructDef &s) {
        const QString base = StructBase(s);
        H(QStringLiteral("class %1%2 : public %3 {").arg(FExport, s.Name, base));
        H.In();
        H(QStringLiteral("KV_CLASS(%1, %2)").arg(s.Name, base));
        H.Out();
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("%1();").arg(s.Name));
        H(QStringLiteral("~%1() override;").arg(s.Name));
        if (!s.Fields.isEmpty()) {
            H();
            MemberAccessors(s.Fields);
            H();
            H(QStringLiteral("void Assign(const TPersistent *source) override;"));
            H(QStringLiteral("void ReadComplex(TROSerializer &serializer) override;"));
            H(QStringLiteral("void WriteComplex(TROSerializer &serializer) override;"));
            H.Out();
            H();
            H(QStringLiteral("private:"));
            H.In();
            MemberFields(s.Fields);
        }
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    void HeaderArray(const ArrayDef &a) {
        const CType t = Type(a.ElementType);
        const QString base = t.IsStruct() ? QStringLiteral("TROStructArrayOf<%1>").arg(t.Cpp())
                                          : QStringLiteral("TROValueArrayOf<%1>").arg(t.Cpp());
        H(QStringLiteral("class %1%2 : public %3 {").arg(FExport, a.Name, base));
        H.In();
        H(QStringLiteral("KV_CLASS(%1, %2)")
              .arg(a.Name,
                   t.IsStruct() ? QStringLiteral("TROStructArray") : QStringLiteral("TROArray")));
        H.Out();
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("%1();").arg(a.Name));
        H(QStringLiteral("~%1() override;").arg(a.Name));
        if (t.Is(SimpleType::AnsiString)) {
            // The runtime's text arrays travel as UnicodeString; these elements as AnsiString.
            H(QStringLiteral("TROTypeKind GetItemType() const override;"));
            H(QStringLiteral("void ReadComplex(TROSerializer &serializer) override;"));
            H(QStringLiteral("void WriteComplex(TROSerializer &serializer) override;"));
        }
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    // The collection a structure's collection derives from: its ancestor's, when that
    // contract has collections.
    QString CollectionBase(const StructDef &s) const {
        if (!s.Ancestor.isEmpty()) {
            const ContractDef *owner = nullptr;
            if (FindStructDeep(C, s.Ancestor, &owner) && owner->Collections)
                return s.Ancestor + QStringLiteral("Collection");
        }
        return QStringLiteral("TROCollectionOf<%1>").arg(s.Name);
    }

    void HeaderCollection(const StructDef &s) {
        const QString name = s.Name + QStringLiteral("Collection");
        const QString base = CollectionBase(s);
        const bool templ = base.startsWith(QLatin1String("TROCollectionOf"));
        H(QStringLiteral("class %1%2 : public %3 {").arg(FExport, name, base));
        H(QStringLiteral("public:"));
        H.In();
        if (templ) {
            H(QStringLiteral("%1() = default;").arg(name));
            H(QStringLiteral("// Items of a descendant class of %1.").arg(s.Name));
            H(QStringLiteral("explicit %1(const TClassInfo &itemClass)").arg(name));
            H(QStringLiteral("    : %1(itemClass) {}").arg(base));
        } else {
            H(QStringLiteral("%1()").arg(name));
            H(QStringLiteral("    : %1(%2::StaticClassInfo()) {}").arg(base, s.Name));
            H(QStringLiteral("// Items of a descendant class of %1.").arg(s.Name));
            H(QStringLiteral("explicit %1(const TClassInfo &itemClass)").arg(name));
            H(QStringLiteral("    : %1(CheckItemClass(itemClass, %2::StaticClassInfo())) {}")
                  .arg(base, s.Name));
            H();
            H(QStringLiteral("%1 *Add() { return static_cast<%1 *>(AddItem()); }").arg(s.Name));
            H(QStringLiteral(
                  "%1 *GetItems(int index) const { return static_cast<%1 *>(GetItem(index)); }")
                  .arg(s.Name));
            H(QStringLiteral("void SetItems(int index, const %1 *value) { SetItem(index, value); }")
                  .arg(s.Name));
            H(QStringLiteral("%1 *operator[](int index) const { return GetItems(index); }")
                  .arg(s.Name));
        }
        for (const ArrayDef &a : C.Arrays)
            if (a.ElementType == s.Name) {
                H();
                H(QStringLiteral(
                      "void LoadFromArray(const %1 &array) { LoadItemsFromArray(array); }")
                      .arg(a.Name));
                H(QStringLiteral("void SaveToArray(%1 &array) const { SaveItemsToArray(array); }")
                      .arg(a.Name));
            }
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    QString ExceptionArgs(const ExceptionDef &e) const {
        QStringList args{QStringLiteral("const QString &anExceptionMessage")};
        for (const FieldDef &f : e.Fields)
            args.append(Type(f.Type).InParam() + QStringLiteral("a") + f.Name);
        return args.join(QStringLiteral(", "));
    }

    bool HasObjectMembers(const QList<FieldDef> &fields) const {
        for (const FieldDef &f : fields)
            if (Type(f.Type).IsObject())
                return true;
        return false;
    }

    void HeaderException(const ExceptionDef &e) {
        H(QStringLiteral("class %1%2 : public EROException {").arg(FExport, e.Name));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("explicit %1(const QString &message = QString());").arg(e.Name));
        if (!e.Fields.isEmpty()) {
            H(QStringLiteral("%1(%2);").arg(e.Name, ExceptionArgs(e)));
            if (HasObjectMembers(e.Fields))
                H(QStringLiteral("%1(const %1 &other);").arg(e.Name));
        }
        H(QStringLiteral("~%1() override;").arg(e.Name));
        H(QStringLiteral("KV_EXCEPTION_CLASS(%1)").arg(e.Name));
        if (!e.Fields.isEmpty()) {
            H();
            H(QStringLiteral("// What ChangeClass announces in strict order."));
            H(QStringLiteral("static const TClassInfo &StaticClassInfo();"));
            MemberAccessors(e.Fields);
            H();
            H(QStringLiteral("void ReadException(TROSerializer &serializer) override;"));
            H(QStringLiteral("void WriteException(TROSerializer &serializer) const override;"));
            H.Out();
            H();
            H(QStringLiteral("private:"));
            H.In();
            MemberFields(e.Fields);
        }
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    // ---- operations

    QString Signature(const OperationDef &op, const QString &prefix,
                      const QString &first = QString()) const {
        QStringList params;
        if (!first.isEmpty())
            params.append(first);
        for (const ParamDef &p : op.Params) {
            const CType t = Type(p.Type);
            params.append((p.Dir == ParamDir::In ? t.InParam() : t.OutParam()) + p.Name);
        }
        const QString result =
            op.ResultType.isEmpty() ? QStringLiteral("void") : Type(op.ResultType).Owned();
        return QStringLiteral("%1 %2%3(%4)")
            .arg(result, prefix, op.Name, params.join(QStringLiteral(", ")));
    }

    QString RequestLibrary(const ServiceDef &s) const {
        return s.RequestLibrary.isEmpty() ? C.Library : s.RequestLibrary;
    }

    QString ServiceBase(const ServiceDef &s, const QString &suffix, const QString &root) const {
        return s.Ancestor.isEmpty() ? root : QStringLiteral("T%1%2").arg(s.Ancestor, suffix);
    }

    // An interface of a service: methods are the signatures it declares.
    void HeaderInterface(const QString &intf, const QString &parent, const QString &guid,
                         const QStringList &methods) {
        H(QStringLiteral("class %1%2 : public virtual %3 {").arg(FExport, intf, parent));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("KV_INTERFACE_ID(\"%1\")").arg(guid));
        for (const QString &m : methods)
            H(QStringLiteral("virtual %1 = 0;").arg(m));
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    // A proxy class over a message and a channel; methods are the signatures it overrides.
    void HeaderProxy(const QString &proxy, const QString &proxyBase, const QString &intf,
                     const QStringList &methods, bool noteInterfaceName) {
        H(QStringLiteral("class %1%2 : public %3, public virtual %4 {")
              .arg(FExport, proxy, proxyBase, intf));
        H.In();
        H(QStringLiteral("KV_INTERFACES(%1, %2)").arg(proxyBase, intf));
        H.Out();
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("%1(const TInterfacePtr<IROMessage> &message,").arg(proxy));
        H(QStringLiteral("    const TInterfacePtr<IROTransportChannel> &channel);"));
        if (noteInterfaceName)
            H(QStringLiteral(
                "// Requests carry interfaceName as the service name, when not empty."));
        H(QStringLiteral("%1(const TInterfacePtr<IROMessage> &message,").arg(proxy));
        H(QStringLiteral("    const TInterfacePtr<IROTransportChannel> &channel, const QString "
                         "&interfaceName);"));
        H(QStringLiteral("~%1() override;").arg(proxy));
        for (const QString &m : methods)
            H(QStringLiteral("%1 override;").arg(m));
        H.Out();
        H();
        H(QStringLiteral("protected:"));
        H.In();
        H(QStringLiteral("QString __GetInterfaceName() const override;"));
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    void HeaderFactory(const QString &factory, const QString &intf) {
        H(QStringLiteral("class %1%2 {").arg(FExport, factory));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral(
              "static TInterfacePtr<%1> Create(const TInterfacePtr<IROMessage> &aMessage,")
              .arg(intf));
        H(QStringLiteral("    const TInterfacePtr<IROTransportChannel> &aTransportChannel);"));
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    void HeaderService(const ServiceDef &s) {
        const QString intf = QStringLiteral("I") + s.Name;
        const QString parent =
            s.Ancestor.isEmpty() ? QStringLiteral("IInterface") : QStringLiteral("I") + s.Ancestor;
        QStringList methods;
        for (const OperationDef &op : s.Operations)
            methods.append(Signature(op, QString()));
        HeaderInterface(intf, parent, s.Guid, methods);

        const QString proxy = QStringLiteral("T%1_Proxy").arg(s.Name);
        const QString proxyBase =
            ServiceBase(s, QStringLiteral("_Proxy"), QStringLiteral("TROProxy"));
        HeaderProxy(proxy, proxyBase, intf, methods, true);
        HeaderFactory(QStringLiteral("Co") + s.Name, intf);

        const QString impl = QStringLiteral("T%1_ServiceImpl").arg(s.Name);
        const QString implBase =
            ServiceBase(s, QStringLiteral("_ServiceImpl"), QStringLiteral("TInterfacedObject"));
        H(QStringLiteral(
            "// The server's side: implement one handler per operation, and register a"));
        H(QStringLiteral("// factory of the implementation under \"%1\".").arg(s.Name));
        H(QStringLiteral("class %1%2 : public %3, public virtual %4 {")
              .arg(FExport, impl, implBase, intf));
        H.In();
        H(QStringLiteral("KV_INTERFACES(%1, %2)").arg(implBase, intf));
        H.Out();
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("~%1() override;").arg(impl));
        H.Out();
        H(QStringLiteral("};"));
        H();

        const QString invoker = QStringLiteral("T%1_Invoker").arg(s.Name);
        const QString invokerBase =
            ServiceBase(s, QStringLiteral("_Invoker"), QStringLiteral("TROInvoker"));
        H(QStringLiteral("class %1%2 : public %3 {").arg(FExport, invoker, invokerBase));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("~%1() override;").arg(invoker));
        H(QStringLiteral("bool Invoke(TROInvokeContext &context) override;"));
        H.Out();
        if (!s.Operations.isEmpty()) {
            H();
            H(QStringLiteral("private:"));
            H.In();
            for (const OperationDef &op : s.Operations)
                H(QStringLiteral("void Invoke_%1(TROInvokeContext &context);").arg(op.Name));
            H.Out();
        }
        H(QStringLiteral("};"));
        H();
        if (!s.AsyncGuid.isEmpty())
            HeaderAsync(s);
    }

    // ---- asynchronous interface, proxy and factory (a service declared with "async")

    // Invoke_ takes what the request carries: in- and var-parameters.
    QString InvokeSignature(const OperationDef &op, const QString &prefix) const {
        QStringList params;
        for (const ParamDef &p : op.Params)
            if (p.Dir != ParamDir::Out)
                params.append(Type(p.Type).InParam() + p.Name);
        return QStringLiteral("void %1Invoke_%2(%3)")
            .arg(prefix, op.Name, params.join(QStringLiteral(", ")));
    }

    // Retrieve_ gives back what the answer carries: the result, out- and var-parameters.
    QString RetrieveSignature(const OperationDef &op, const QString &prefix) const {
        QStringList params;
        for (const ParamDef &p : op.Params)
            if (p.Dir != ParamDir::In)
                params.append(Type(p.Type).OutParam() + p.Name);
        const QString result =
            op.ResultType.isEmpty() ? QStringLiteral("void") : Type(op.ResultType).Owned();
        return QStringLiteral("%1 %2Retrieve_%3(%4)")
            .arg(result, prefix, op.Name, params.join(QStringLiteral(", ")));
    }

    void HeaderAsync(const ServiceDef &s) {
        const QString intf = QStringLiteral("I%1_Async").arg(s.Name);
        const QString parent = s.Ancestor.isEmpty() ? QStringLiteral("IROAsyncInterface")
                                                    : QStringLiteral("I%1_Async").arg(s.Ancestor);
        H(QStringLiteral("// %1 called asynchronously: Invoke_ sends, Retrieve_ takes the answer.")
              .arg(s.Name));
        QStringList methods;
        for (const OperationDef &op : s.Operations)
            methods.append(InvokeSignature(op, QString()));
        for (const OperationDef &op : s.Operations)
            methods.append(RetrieveSignature(op, QString()));
        HeaderInterface(intf, parent, s.AsyncGuid, methods);

        const QString proxy = QStringLiteral("T%1_AsyncProxy").arg(s.Name);
        const QString proxyBase =
            ServiceBase(s, QStringLiteral("_AsyncProxy"), QStringLiteral("TROAsyncProxy"));
        HeaderProxy(proxy, proxyBase, intf, methods, false);
        H(QStringLiteral("// Made only here: asynchronous proxies are not registered."));
        HeaderFactory(QStringLiteral("Co%1_Async").arg(s.Name), intf);
    }

    // The constructors, destructor and service name that every proxy, plain or asynchronous, has.
    void SourceProxyFrame(const QString &proxy, const QString &proxyBase, const QString &name) {
        S(QStringLiteral("%1::%1(const TInterfacePtr<IROMessage> &message,").arg(proxy));
        S(QStringLiteral("    const TInterfacePtr<IROTransportChannel> &channel)"));
        S(QStringLiteral("    : %1(message, channel) {}").arg(proxyBase));
        S(QStringLiteral("%1::%1(const TInterfacePtr<IROMessage> &message,").arg(proxy));
        S(QStringLiteral("    const TInterfacePtr<IROTransportChannel> &channel, const QString "
                         "&interfaceName)"));
        S(QStringLiteral("    : %1(message, channel, interfaceName) {}").arg(proxyBase));
        S(QStringLiteral("%1::~%1() = default;").arg(proxy));
        S();
        S(QStringLiteral("QString %1::__GetInterfaceName() const { return %2; }")
              .arg(proxy, Lit(name)));
        S();
    }

    void SourceAsync(const ServiceDef &s) {
        const QString intf = QStringLiteral("I%1_Async").arg(s.Name);
        const QString proxy = QStringLiteral("T%1_AsyncProxy").arg(s.Name);
        const QString proxyBase =
            ServiceBase(s, QStringLiteral("_AsyncProxy"), QStringLiteral("TROAsyncProxy"));
        SourceProxyFrame(proxy, proxyBase, s.Name);
        const QString prefix = proxy + QStringLiteral("::");
        for (const OperationDef &op : s.Operations) {
            bool writes = false;
            for (const ParamDef &p : op.Params)
                writes = writes || p.Dir != ParamDir::Out;
            S(QStringLiteral("%1 {").arg(InvokeSignature(op, prefix)));
            S.In();
            S(QStringLiteral("TROAsyncInvokeCall __call(*this, %1, %2, %3);")
                  .arg(Lit(RequestLibrary(s)), Lit(op.Name),
                       writes ? QStringLiteral("true") : QStringLiteral("false")));
            for (const ParamDef &p : op.Params)
                if (p.Dir != ParamDir::Out)
                    S(WriteCall(Type(p.Type), QStringLiteral("__call.Serializer()"), p.Name,
                                p.Name));
            S(QStringLiteral("__call.Dispatch();"));
            S.Out();
            S(QStringLiteral("}"));
            S();
        }
        for (const OperationDef &op : s.Operations) {
            S(QStringLiteral("%1 {").arg(RetrieveSignature(op, prefix)));
            S.In();
            for (const ParamDef &p : op.Params) {
                const CType t = Type(p.Type);
                if (p.Dir != ParamDir::Out)
                    continue;
                if (t.IsObject())
                    S(QStringLiteral("%1.reset();").arg(p.Name));
                else if (t.Cpp() == QLatin1String("QString"))
                    S(QStringLiteral("%1.clear();").arg(p.Name));
            }
            S(QStringLiteral("TROAsyncRetrieveCall __call(*this, %1);").arg(Lit(op.Name)));
            ReadAnswer(op);
            S.Out();
            S(QStringLiteral("}"));
            S();
        }
        S(QStringLiteral(
              "TInterfacePtr<%1> Co%2_Async::Create(const TInterfacePtr<IROMessage> &aMessage,")
              .arg(intf, s.Name));
        S(QStringLiteral("    const TInterfacePtr<IROTransportChannel> &aTransportChannel) {"));
        S(QStringLiteral(
              "    return TInterfacePtr<%1>(NewInterfaced<%2>(aMessage, aTransportChannel));")
              .arg(intf, proxy));
        S(QStringLiteral("}"));
        S();
    }

    void HeaderSink(const EventSinkDef &e) {
        const QString intf = QStringLiteral("I") + e.Name;
        H(QStringLiteral("class %1%2 : public virtual IInterface {").arg(FExport, intf));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("KV_INTERFACE_ID(\"%1\")").arg(e.Guid));
        H(QStringLiteral("// The objects handed to a handler are freed when it returns."));
        for (const OperationDef &op : e.Events)
            H(QStringLiteral("virtual %1 = 0;").arg(Signature(op, QString())));
        H.Out();
        H(QStringLiteral("};"));
        H();

        const QString wintf = intf + QStringLiteral("_Writer");
        H(QStringLiteral("class %1%2 : public virtual IROEventWriter {").arg(FExport, wintf));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("KV_INTERFACE_ID(\"%1\")").arg(e.Guid));
        for (const OperationDef &op : e.Events)
            H(QStringLiteral("virtual %1 = 0;")
                  .arg(Signature(op, QString(), QStringLiteral("const TGUID &__Sender"))));
        H.Out();
        H(QStringLiteral("};"));
        H();

        const QString writer = QStringLiteral("T%1_Writer").arg(e.Name);
        // TROEventWriter holds its IROEventWriter as a plain base, so the writer has two; the
        // registration converts through TROEventWriter, which names one of them.
        H(QStringLiteral("#pragma GCC diagnostic push"));
        H(QStringLiteral("#pragma GCC diagnostic ignored \"-Winaccessible-base\""));
        H(QStringLiteral("class %1%2 : public TROEventWriter, public virtual %3 {")
              .arg(FExport, writer, wintf));
        H.In();
        H(QStringLiteral("KV_INTERFACES(TROEventWriter, %1)").arg(wintf));
        H.Out();
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("explicit %1(const TInterfacePtr<IROEventRepository> &repository);")
              .arg(writer));
        H(QStringLiteral("~%1() override;").arg(writer));
        for (const OperationDef &op : e.Events)
            H(QStringLiteral("%1 override;")
                  .arg(Signature(op, QString(), QStringLiteral("const TGUID &__Sender"))));
        H.Out();
        H(QStringLiteral("};"));
        H(QStringLiteral("#pragma GCC diagnostic pop"));
        H();

        const QString invoker = QStringLiteral("T%1_Invoker").arg(e.Name);
        H(QStringLiteral("class %1%2 : public TROEventInvoker {").arg(FExport, invoker));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("~%1() override;").arg(invoker));
        H(QStringLiteral("bool Invoke(const QString &eventName, IROMessage &message, IInterface "
                         "*target) override;"));
        for (const OperationDef &op : e.Events)
            H(QStringLiteral("void Invoke_%1(IROMessage &message, IInterface *target);")
                  .arg(op.Name));
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    // ---- source

    void Source() {
        S(QStringLiteral("// Generated by KVContractGen from %1: do not edit.")
              .arg(QFileInfo(C.FileName).fileName()));
        S(QStringLiteral("#include \"%1\"").arg(FHeaderName));
        S();
        for (const EnumDef &e : C.Enums)
            SourceEnum(e);
        for (const QString &name : SortedStructs())
            SourceStruct(*C.FindStruct(name));
        for (const ArrayDef &a : C.Arrays)
            SourceArray(a);
        for (const ExceptionDef &e : C.Exceptions)
            SourceException(e);
        for (const QString &name : SortedServices())
            SourceService(*C.FindService(name));
        for (const EventSinkDef &e : C.EventSinks)
            SourceSink(e);
        SourceRegistrar();
    }

    void SourceEnum(const EnumDef &e) {
        QStringList names;
        for (const QString &v : e.Values)
            names.append(QStringLiteral("\"%1\"").arg(v));
        S(QStringLiteral("const TEnumInfo &TypeInfo(%1) {").arg(e.Name));
        S.In();
        S(QStringLiteral("static const TEnumInfo info(%1, {%2});")
              .arg(Lit(e.Name), names.join(QStringLiteral(", "))));
        S(QStringLiteral("return info;"));
        S.Out();
        S(QStringLiteral("}"));
        S();
    }

    // The published members of a class, for its class information.
    void PublishedMembers(const QString &cls, const QList<FieldDef> &fields) {
        for (const FieldDef &f : fields) {
            const CType t = Type(f.Type);
            if (t.IsObject())
                S(QStringLiteral("    .Property(\"%2\", &%1::Get%2, &%1::Set%2)").arg(cls, f.Name));
            else if (t.IsEnum())
                S(QStringLiteral("    .Enum(\"%2\", %3, &%1::%2, &%1::Set%2)")
                      .arg(cls, f.Name, t.EnumInfo()));
            else if (t.Is(SimpleType::Guid))
                GuidProperty(cls, f.Name);
            else
                S(QStringLiteral("    .Property(\"%2\", &%1::%2, &%1::Set%2)").arg(cls, f.Name));
        }
    }

    // A GUID has no property kind of its own: published as a record the variant carries.
    void GuidProperty(const QString &cls, const QString &name) {
        S(QStringLiteral("    .Add([] {"));
        S(QStringLiteral("        TPropInfo p;"));
        S(QStringLiteral("        p.Name = %1;").arg(Lit(name)));
        S(QStringLiteral("        p.Kind = TTypeKind::tkRecord;"));
        S(QStringLiteral("        p.TypeName = QStringLiteral(\"TGUID\");"));
        S(QStringLiteral(
              "        p.Get = [](TPersistent *o) { return Variant(static_cast<%1 *>(o)->%2()); };")
              .arg(cls, name));
        S(QStringLiteral("        p.Set = [](TPersistent *o, const Variant &v) {"));
        S(QStringLiteral("            static_cast<%1 *>(o)->Set%2(v.AsGUID());").arg(cls, name));
        S(QStringLiteral("        };"));
        S(QStringLiteral("        return p;"));
        S(QStringLiteral("    }())"));
    }

    void ObjectAccessors(const QString &cls, const QList<FieldDef> &fields) {
        for (const FieldDef &f : fields) {
            const CType t = Type(f.Type);
            if (!t.IsObject())
                continue;
            S(QStringLiteral("%1 *%2::Get%3() const { return ROGetMember(F%3); }")
                  .arg(t.Cpp(), cls, f.Name));
            S(QStringLiteral("void %1::Set%2(%3 *value) { ROSetMember(F%2, value); }")
                  .arg(cls, f.Name, t.Cpp()));
        }
    }

    bool AncestorsHaveMembers(const StructDef &s) const {
        return AllMembers(C, s).size() > s.Fields.size();
    }

    void SourceStruct(const StructDef &s) {
        const QString base = StructBase(s);
        if (s.Fields.isEmpty()) {
            S(QStringLiteral("KV_DEFINE_CLASS(%1, %2)").arg(s.Name, base));
        } else {
            S(QStringLiteral("KV_BEGIN_CLASS(%1, %2)").arg(s.Name, base));
            PublishedMembers(s.Name, s.Fields);
            S(QStringLiteral("    ;"));
            S(QStringLiteral("KV_END_CLASS"));
        }
        S();
        S(QStringLiteral("%1::%1() = default;").arg(s.Name));
        S(QStringLiteral("%1::~%1() = default;").arg(s.Name));
        if (s.Fields.isEmpty()) {
            S();
            return;
        }
        ObjectAccessors(s.Name, s.Fields);
        S();

        // A source of this class or a descendant gives its own members; a base-class source
        // gives only what the bases copied.
        S(QStringLiteral("void %1::Assign(const TPersistent *source) {").arg(s.Name));
        S.In();
        S(QStringLiteral("%1::Assign(source);").arg(base));
        S(QStringLiteral("if (const %1 *src = ROAssignSource<%1>(source)) {").arg(s.Name));
        S.In();
        for (const FieldDef &f : s.Fields) {
            const CType t = Type(f.Type);
            if (t.IsBinary())
                S(QStringLiteral("Get%1()->Assign(*src->Get%1());").arg(f.Name));
            else if (t.IsObject())
                S(QStringLiteral("Get%1()->Assign(src->Get%1());").arg(f.Name));
            else
                S(QStringLiteral("F%1 = src->F%1;").arg(f.Name));
        }
        S.Out();
        S(QStringLiteral("}"));
        S.Out();
        S(QStringLiteral("}"));
        S();

        const bool callBase = AncestorsHaveMembers(s);
        const QList<MemberRef> alphabetical = AlphabeticalMembers(C, s);

        // Where declaration order is already alphabetical, one sequence serves both orders.
        bool sameOrder = !callBase;
        for (qsizetype i = 0; sameOrder && i < s.Fields.size(); ++i)
            sameOrder = alphabetical[i].Field == &s.Fields[i];

        S(QStringLiteral("void %1::ReadComplex(TROSerializer &serializer) {").arg(s.Name));
        S.In();
        if (sameOrder) {
            for (const FieldDef &f : s.Fields)
                ReadMember(S, f, QStringLiteral("serializer"));
        } else {
            S(QStringLiteral("if (serializer.GetRecordStrictOrder()) {"));
            S.In();
            if (callBase)
                S(QStringLiteral("%1::ReadComplex(serializer);").arg(base));
            for (const FieldDef &f : s.Fields)
                ReadMember(S, f, QStringLiteral("serializer"));
            S.Out();
            S(QStringLiteral("} else {"));
            S.In();
            for (const MemberRef &m : alphabetical)
                ReadMember(S, *m.Field, QStringLiteral("serializer"));
            S.Out();
            S(QStringLiteral("}"));
        }
        S.Out();
        S(QStringLiteral("}"));
        S();

        S(QStringLiteral("void %1::WriteComplex(TROSerializer &serializer) {").arg(s.Name));
        S.In();
        if (sameOrder) {
            S(QStringLiteral("if (serializer.GetRecordStrictOrder())"));
            S(QStringLiteral("    serializer.ChangeClass(%1::StaticClassInfo());").arg(s.Name));
            for (const FieldDef &f : s.Fields)
                S(WriteMember(f, QStringLiteral("serializer")));
        } else {
            S(QStringLiteral("if (serializer.GetRecordStrictOrder()) {"));
            S.In();
            if (callBase)
                S(QStringLiteral("%1::WriteComplex(serializer);").arg(base));
            S(QStringLiteral("serializer.ChangeClass(%1::StaticClassInfo());").arg(s.Name));
            for (const FieldDef &f : s.Fields)
                S(WriteMember(f, QStringLiteral("serializer")));
            S.Out();
            S(QStringLiteral("} else {"));
            S.In();
            for (const MemberRef &m : alphabetical)
                S(WriteMember(*m.Field, QStringLiteral("serializer")));
            S.Out();
            S(QStringLiteral("}"));
        }
        S.Out();
        S(QStringLiteral("}"));
        S();
    }

    void SourceArray(const ArrayDef &a) {
        const CType t = Type(a.ElementType);
        S(QStringLiteral("KV_DEFINE_CLASS(%1, %2)")
              .arg(a.Name,
                   t.IsStruct() ? QStringLiteral("TROStructArray") : QStringLiteral("TROArray")));
        S(QStringLiteral("%1::%1() = default;").arg(a.Name));
        S(QStringLiteral("%1::~%1() = default;").arg(a.Name));
        if (t.Is(SimpleType::AnsiString)) {
            S(QStringLiteral("TROTypeKind %1::GetItemType() const { return "
                             "TROTypeKind::AnsiString; }")
                  .arg(a.Name));
            S(QStringLiteral("void %1::ReadComplex(TROSerializer &serializer) {").arg(a.Name));
            S(QStringLiteral("    for (int i = 0; i < Count(); ++i) {"));
            S(QStringLiteral("        QString value = GetItems(i);"));
            S(QStringLiteral("        serializer.ReadAnsiString("));
            S(QStringLiteral("            serializer.GetArrayElementName(GetItemType(), "
                             "GetItemRef(i)), value, i);"));
            S(QStringLiteral("        SetItems(i, value);"));
            S(QStringLiteral("    }"));
            S(QStringLiteral("}"));
            S(QStringLiteral("void %1::WriteComplex(TROSerializer &serializer) {").arg(a.Name));
            S(QStringLiteral("    for (int i = 0; i < Count(); ++i)"));
            S(QStringLiteral("        serializer.WriteAnsiString("));
            S(QStringLiteral("            serializer.GetArrayElementName(GetItemType(), "
                             "GetItemRef(i)), GetItems(i), i);"));
            S(QStringLiteral("}"));
        }
        S();
    }

    void SourceException(const ExceptionDef &e) {
        S(QStringLiteral("%1::%1(const QString &message)").arg(e.Name));
        S(QStringLiteral("    : EROException(message) {}"));
        if (!e.Fields.isEmpty()) {
            S(QStringLiteral("%1::%1(%2)").arg(e.Name, ExceptionArgs(e)));
            S(QStringLiteral("    : EROException(anExceptionMessage) {"));
            S.In();
            for (const FieldDef &f : e.Fields)
                S(QStringLiteral("Set%1(a%1);").arg(f.Name));
            S.Out();
            S(QStringLiteral("}"));
            if (HasObjectMembers(e.Fields)) {
                // Copies (Clone, Throw) get copies of the members.
                S(QStringLiteral("%1::%1(const %1 &other)").arg(e.Name));
                S(QStringLiteral("    : EROException(other) {"));
                S.In();
                for (const FieldDef &f : e.Fields) {
                    const CType t = Type(f.Type);
                    if (t.IsBinary())
                        S(QStringLiteral(
                              "if (other.F%1)\n        F%1 = "
                              "std::make_unique<TROBinaryMemoryStream>(other.F%1->Bytes());")
                              .arg(f.Name));
                    else if (t.IsObject())
                        S(QStringLiteral("if (other.F%1)\n        F%1 = CloneAs(*other.F%1);")
                              .arg(f.Name));
                    else
                        S(QStringLiteral("F%1 = other.F%1;").arg(f.Name));
                }
                S.Out();
                S(QStringLiteral("}"));
            }
        }
        S(QStringLiteral("%1::~%1() = default;").arg(e.Name));
        if (e.Fields.isEmpty()) {
            S();
            return;
        }
        S();
        S(QStringLiteral("const TClassInfo &%1::StaticClassInfo() {").arg(e.Name));
        S(QStringLiteral("    static const TClassInfo info(%1, nullptr, {}, nullptr);")
              .arg(Lit(e.Name)));
        S(QStringLiteral("    return info;"));
        S(QStringLiteral("}"));
        ObjectAccessors(e.Name, e.Fields);
        S();

        QList<FieldDef> alphabetical = e.Fields;
        std::stable_sort(alphabetical.begin(), alphabetical.end(),
                         [](const FieldDef &x, const FieldDef &y) {
                             return CompareMemberNames(x.Name, y.Name) < 0;
                         });
        S(QStringLiteral("void %1::ReadException(TROSerializer &serializer) {").arg(e.Name));
        S.In();
        S(QStringLiteral("if (serializer.GetRecordStrictOrder()) {"));
        S.In();
        for (const FieldDef &f : e.Fields)
            ReadMember(S, f, QStringLiteral("serializer"));
        S.Out();
        S(QStringLiteral("} else {"));
        S.In();
        for (const FieldDef &f : alphabetical)
            ReadMember(S, f, QStringLiteral("serializer"));
        S.Out();
        S(QStringLiteral("}"));
        S.Out();
        S(QStringLiteral("}"));
        S();
        S(QStringLiteral("void %1::WriteException(TROSerializer &serializer) const {").arg(e.Name));
        S.In();
        S(QStringLiteral("if (serializer.GetRecordStrictOrder()) {"));
        S.In();
        S(QStringLiteral("serializer.ChangeClass(StaticClassInfo());"));
        for (const FieldDef &f : e.Fields)
            S(WriteMember(f, QStringLiteral("serializer")));
        S.Out();
        S(QStringLiteral("} else {"));
        S.In();
        for (const FieldDef &f : alphabetical)
            S(WriteMember(f, QStringLiteral("serializer")));
        S.Out();
        S(QStringLiteral("}"));
        S.Out();
        S(QStringLiteral("}"));
        S();
    }

    void SourceService(const ServiceDef &s) {
        const QString intf = QStringLiteral("I") + s.Name;
        const QString proxy = QStringLiteral("T%1_Proxy").arg(s.Name);
        const QString proxyBase =
            ServiceBase(s, QStringLiteral("_Proxy"), QStringLiteral("TROProxy"));
        SourceProxyFrame(proxy, proxyBase, s.Name);
        for (const OperationDef &op : s.Operations)
            ProxyOperation(s, op);

        S(QStringLiteral(
              "TInterfacePtr<%1> Co%2::Create(const TInterfacePtr<IROMessage> &aMessage,")
              .arg(intf, s.Name));
        S(QStringLiteral("    const TInterfacePtr<IROTransportChannel> &aTransportChannel) {"));
        S(QStringLiteral(
              "    return TInterfacePtr<%1>(NewInterfaced<%2>(aMessage, aTransportChannel));")
              .arg(intf, proxy));
        S(QStringLiteral("}"));
        S();

        S(QStringLiteral("T%1_ServiceImpl::~T%1_ServiceImpl() = default;").arg(s.Name));
        S();

        const QString invoker = QStringLiteral("T%1_Invoker").arg(s.Name);
        S(QStringLiteral("%1::~%1() = default;").arg(invoker));
        S();
        S(QStringLiteral("bool %1::Invoke(TROInvokeContext &__context) {").arg(invoker));
        S.In();
        if (!s.Operations.isEmpty())
            S(QStringLiteral("const QString &__operation = __context.OperationName();"));
        for (const OperationDef &op : s.Operations) {
            S(QStringLiteral("if (__operation == QLatin1String(\"%1\")) {").arg(op.Name));
            S(QStringLiteral("    Invoke_%1(__context);").arg(op.Name));
            S(QStringLiteral("    return true;"));
            S(QStringLiteral("}"));
        }
        if (s.Ancestor.isEmpty())
            S(QStringLiteral("return false;"));
        else
            S(QStringLiteral("return T%1_Invoker::Invoke(__context);").arg(s.Ancestor));
        S.Out();
        S(QStringLiteral("}"));
        S();
        for (const OperationDef &op : s.Operations)
            InvokerOperation(s, op);
        if (!s.AsyncGuid.isEmpty())
            SourceAsync(s);
    }

    void ProxyOperation(const ServiceDef &s, const OperationDef &op) {
        S(QStringLiteral("%1 {").arg(Signature(op, QStringLiteral("T%1_Proxy::").arg(s.Name))));
        S.In();
        // Out-parameters start empty, so a failed call leaves nothing stale in them.
        for (const ParamDef &p : op.Params) {
            const CType t = Type(p.Type);
            if (p.Dir != ParamDir::Out)
                continue;
            if (t.IsObject())
                S(QStringLiteral("%1.reset();").arg(p.Name));
            else if (t.Cpp() == QLatin1String("QString"))
                S(QStringLiteral("%1.clear();").arg(p.Name));
        }
        const bool hasAny = !op.Params.isEmpty() || !op.ResultType.isEmpty();
        S(QStringLiteral("TROProxyCall __call(*this, %1, %2, %3);")
              .arg(Lit(RequestLibrary(s)), Lit(op.Name),
                   hasAny ? QStringLiteral("true") : QStringLiteral("false")));
        for (const ParamDef &p : op.Params) {
            if (p.Dir == ParamDir::Out)
                continue;
            const CType t = Type(p.Type);
            const QString value =
                t.IsObject() && p.Dir == ParamDir::Var ? p.Name + QStringLiteral(".get()") : p.Name;
            S(WriteCall(t, QStringLiteral("__call.Serializer()"), p.Name, value));
        }
        S(QStringLiteral("__call.Dispatch();"));
        ReadAnswer(op);
        S.Out();
        S(QStringLiteral("}"));
        S();
    }

    // The answer of a call: the result, then the out- and var-parameters.
    void ReadAnswer(const OperationDef &op) {
        if (!op.ResultType.isEmpty()) {
            const CType t = Type(op.ResultType);
            if (t.IsObject()) {
                S(QStringLiteral("%1 __result = %2;")
                      .arg(t.Owned(), ReadOwned(t, QStringLiteral("__call.Serializer()"),
                                                QStringLiteral("Result"))));
            } else {
                S(QStringLiteral("%1 __result{};").arg(t.Cpp()));
                S(ReadScalar(t, QStringLiteral("__call.Serializer()"), QStringLiteral("Result"),
                             QStringLiteral("__result")));
            }
        }
        for (const ParamDef &p : op.Params) {
            if (p.Dir == ParamDir::In)
                continue;
            const CType t = Type(p.Type);
            if (t.IsObject())
                S(QStringLiteral("%1 = %2;")
                      .arg(p.Name, ReadOwned(t, QStringLiteral("__call.Serializer()"), p.Name)));
            else
                S(ReadScalar(t, QStringLiteral("__call.Serializer()"), p.Name, p.Name));
        }
        if (!op.ResultType.isEmpty())
            S(QStringLiteral("return __result;"));
    }

    void InvokerOperation(const ServiceDef &s, const OperationDef &op) {
        S(QStringLiteral("void T%1_Invoker::Invoke_%2(TROInvokeContext &__context) {")
              .arg(s.Name, op.Name));
        S.In();
        bool reads = false;
        for (const ParamDef &p : op.Params)
            reads = reads || p.Dir != ParamDir::Out;
        if (reads)
            S(QStringLiteral("TROSerializer &__in = __context.Request().Serializer();"));
        QStringList args;
        for (const ParamDef &p : op.Params) {
            const CType t = Type(p.Type);
            if (p.Dir == ParamDir::Out) {
                S(QStringLiteral("%1 %2{};").arg(t.Owned(), p.Name));
            } else if (t.IsObject()) {
                S(QStringLiteral("%1 %2 = %3;")
                      .arg(t.Owned(), p.Name, ReadOwned(t, QStringLiteral("__in"), p.Name)));
            } else {
                S(QStringLiteral("%1 %2{};").arg(t.Cpp(), p.Name));
                S(ReadScalar(t, QStringLiteral("__in"), p.Name, p.Name));
            }
            args.append(t.IsObject() && p.Dir == ParamDir::In ? p.Name + QStringLiteral(".get()")
                                                              : p.Name);
        }
        const QString call = QStringLiteral("As<I%1>(__context.Implementation())->%2(%3);")
                                 .arg(s.Name, op.Name, args.join(QStringLiteral(", ")));
        if (op.ResultType.isEmpty())
            S(call);
        else
            S(QStringLiteral("%1 __result = %2").arg(Type(op.ResultType).Owned(), call));
        QList<const ParamDef *> outs;
        for (const ParamDef &p : op.Params)
            if (p.Dir != ParamDir::In)
                outs.append(&p);
        if (!op.ResultType.isEmpty() || !outs.isEmpty())
            S(QStringLiteral("TROSerializer &__out = __context.Response().Serializer();"));
        if (!op.ResultType.isEmpty()) {
            const CType t = Type(op.ResultType);
            S(WriteCall(t, QStringLiteral("__out"), QStringLiteral("Result"),
                        t.IsObject() ? QStringLiteral("__result.get()")
                                     : QStringLiteral("__result")));
        }
        for (const ParamDef *p : outs) {
            const CType t = Type(p->Type);
            S(WriteCall(t, QStringLiteral("__out"), p->Name,
                        t.IsObject() ? p->Name + QStringLiteral(".get()") : p->Name));
        }
        S.Out();
        S(QStringLiteral("}"));
        S();
    }

    void SourceSink(const EventSinkDef &e) {
        const QString writer = QStringLiteral("T%1_Writer").arg(e.Name);
        S(QStringLiteral("%1::%1(const TInterfacePtr<IROEventRepository> &repository)")
              .arg(writer));
        S(QStringLiteral("    : TROEventWriter(repository) {}"));
        S(QStringLiteral("%1::~%1() = default;").arg(writer));
        S();
        for (const OperationDef &op : e.Events) {
            S(QStringLiteral("%1 {").arg(Signature(op, writer + QStringLiteral("::"),
                                                   QStringLiteral("const TGUID &__Sender"))));
            S.In();
            const QString begin = QStringLiteral("BeginEvent(%1, %2, %3);")
                                      .arg(Lit(C.Library), Lit(e.Name), Lit(op.Name));
            S(op.Params.isEmpty() ? begin : QStringLiteral("TROSerializer &__s = ") + begin);
            for (const ParamDef &p : op.Params)
                S(WriteCall(Type(p.Type), QStringLiteral("__s"), p.Name, p.Name));
            S(QStringLiteral("EndEvent(__Sender);"));
            S.Out();
            S(QStringLiteral("}"));
            S();
        }

        const QString invoker = QStringLiteral("T%1_Invoker").arg(e.Name);
        S(QStringLiteral("%1::~%1() = default;").arg(invoker));
        S();
        S(QStringLiteral("bool %1::Invoke(const QString &__eventName, IROMessage &__message, "
                         "IInterface *__target) {")
              .arg(invoker));
        S.In();
        for (const OperationDef &op : e.Events) {
            S(QStringLiteral(
                  "if (__eventName.compare(QLatin1String(\"%1\"), Qt::CaseInsensitive) == 0) {")
                  .arg(op.Name));
            S(QStringLiteral("    Invoke_%1(__message, __target);").arg(op.Name));
            S(QStringLiteral("    return true;"));
            S(QStringLiteral("}"));
        }
        S(QStringLiteral("return false;"));
        S.Out();
        S(QStringLiteral("}"));
        S();
        for (const OperationDef &op : e.Events) {
            S(QStringLiteral("void %1::Invoke_%2(IROMessage &__message, IInterface *__target) {")
                  .arg(invoker, op.Name));
            S.In();
            if (!op.Params.isEmpty())
                S(QStringLiteral("TROSerializer &__in = __message.Serializer();"));
            QStringList args;
            // What is read here is freed when this returns, also when the handler raised.
            for (const ParamDef &p : op.Params) {
                const CType t = Type(p.Type);
                if (t.IsObject()) {
                    S(QStringLiteral("%1 %2 = %3;")
                          .arg(t.Owned(), p.Name, ReadOwned(t, QStringLiteral("__in"), p.Name)));
                    args.append(p.Name + QStringLiteral(".get()"));
                } else {
                    S(QStringLiteral("%1 %2{};").arg(t.Cpp(), p.Name));
                    S(ReadScalar(t, QStringLiteral("__in"), p.Name, p.Name));
                    args.append(p.Name);
                }
            }
            S(QStringLiteral("As<I%1>(__target)->%2(%3);")
                  .arg(e.Name, op.Name, args.join(QStringLiteral(", "))));
            S.Out();
            S(QStringLiteral("}"));
            S();
        }
    }

    void SourceRegistrar() {
        const QString reg = QStringLiteral("T%1Registrar").arg(C.Library);
        S(QStringLiteral("namespace {"));
        S();
        S(QStringLiteral("// Registers the contract while its library is loaded; unregisters in "
                         "the same order."));
        S(QStringLiteral("class %1 {").arg(reg));
        S(QStringLiteral("public:"));
        S.In();
        S(QStringLiteral("%1() {").arg(reg));
        S.In();
        for (const StructDef &s : C.Structs)
            S(QStringLiteral("RegisterROClass(%1::StaticClassInfo());").arg(s.Name));
        for (const ArrayDef &a : C.Arrays)
            S(QStringLiteral("RegisterROClass(%1::StaticClassInfo());").arg(a.Name));
        for (const ExceptionDef &e : C.Exceptions)
            S(QStringLiteral("RegisterExceptionClass(%1, &ROCreateException<%2>);")
                  .arg(Lit(e.Name), e.Name));
        for (const ServiceDef &s : C.Services)
            S(QStringLiteral("RegisterProxyClass(I%1::IID, &ROCreateProxy<T%1_Proxy>);")
                  .arg(s.Name));
        for (const ServiceDef &s : C.Services)
            S(QStringLiteral("RegisterInvokerClass(%1, &ROCreateInvoker<T%2_Invoker>);")
                  .arg(Lit(s.Name), s.Name));
        for (const EventSinkDef &e : C.EventSinks) {
            S(QStringLiteral("RegisterEventWriterClass(I%1::IID, [](const "
                             "TInterfacePtr<IROEventRepository> &repository) {")
                  .arg(e.Name));
            S(QStringLiteral("    return TInterfacePtr<IROEventWriter>("));
            S(QStringLiteral(
                  "        static_cast<TROEventWriter *>(NewInterfaced<T%1_Writer>(repository)));")
                  .arg(e.Name));
            S(QStringLiteral("});"));
            S(QStringLiteral("RegisterEventInvokerClass(%1, &ROCreateEventInvoker<T%2_Invoker>);")
                  .arg(Lit(e.Name), e.Name));
        }
        for (const EnumDef &e : C.Enums) {
            S(QStringLiteral("RegisterROEnum(%1, TypeInfo(%2{}));").arg(Lit(e.Name), e.Name));
            for (const QString &v : e.Values)
                S(QStringLiteral("RegisterEnumMapping(%1, %2, %2);").arg(Lit(e.Name), Lit(v)));
        }
        S.Out();
        S(QStringLiteral("}"));
        S(QStringLiteral("~%1() {").arg(reg));
        S.In();
        for (const StructDef &s : C.Structs)
            S(QStringLiteral("UnregisterROClass(%1::StaticClassInfo());").arg(s.Name));
        for (const ArrayDef &a : C.Arrays)
            S(QStringLiteral("UnregisterROClass(%1::StaticClassInfo());").arg(a.Name));
        for (const ExceptionDef &e : C.Exceptions)
            S(QStringLiteral("UnregisterExceptionClass(%1);").arg(Lit(e.Name)));
        for (const ServiceDef &s : C.Services)
            S(QStringLiteral("UnregisterProxyClass(I%1::IID);").arg(s.Name));
        for (const ServiceDef &s : C.Services)
            S(QStringLiteral("UnregisterInvokerClass(%1);").arg(Lit(s.Name)));
        for (const EventSinkDef &e : C.EventSinks) {
            S(QStringLiteral("UnregisterEventWriterClass(I%1::IID);").arg(e.Name));
            S(QStringLiteral("UnregisterEventInvokerClass(%1);").arg(Lit(e.Name)));
        }
        for (const EnumDef &e : C.Enums) {
            S(QStringLiteral("UnRegisterEnumMappings(%1);").arg(Lit(e.Name)));
            S(QStringLiteral("UnregisterROEnum(%1);").arg(Lit(e.Name)));
        }
        S.Out();
        S(QStringLiteral("}"));
        S(QStringLiteral("%1(const %1 &) = delete;").arg(reg));
        S(QStringLiteral("%1 &operator=(const %1 &) = delete;").arg(reg));
        S.Out();
        S(QStringLiteral("};"));
        S();
        S(QStringLiteral("const %1 %2Registrar;").arg(reg, C.Library));
        S();
        S(QStringLiteral("} // namespace"));
    }

    const ContractDef &C;
    QString FHeaderName;
    QString FExport;
    Code H;
    Code S;
};

} // namespace

GeneratedUnit Generate(const ContractDef &contract, const QString &headerName) {
    return Generator(contract, headerName).Run();
}

} // namespace KVIdl
