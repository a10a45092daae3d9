#include "KVIdlGenerator.h"
#include "KVIdlText.h"

#include <QFileInfo>
#include <QHash>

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

    // ---- header

    // The structures and arrays as the registrar registers them.
    QStringList RegisterOrder() const {
        if (!C.RegisterOrder.isEmpty())
            return C.RegisterOrder;
        QStringList order;
        for (const StructDef &s : C.Structs)
            order.append(s.Name);
        for (const ArrayDef &a : C.Arrays)
            order.append(a.Name);
        return order;
    }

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
        if (!C.Services.isEmpty()) {
            H(QStringLiteral("// The server invokers of this contract's services, for a serving "
                             "program's"));
            H(QStringLiteral("// TRODispatcher::RegisterInvokers: the unit registers none "
                             "itself."));
            H(QStringLiteral("%1const TROInvokerTable &%2_Invokers();").arg(FExport, C.Library));
            H();
        }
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
        H(QStringLiteral(
            "// The members' table that serializing, copying and the class information walk."));
        H(QStringLiteral("static const TROClassMembers &__Members();"));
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
            H(QStringLiteral("static void __Fields(void *self, void **out);"));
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
            // Defined in the unit, so the template's members are instantiated there only.
            H(QStringLiteral("%1();").arg(name));
            H(QStringLiteral("// Items of a descendant class of %1.").arg(s.Name));
            H(QStringLiteral("explicit %1(const TClassInfo &itemClass);").arg(name));
            H(QStringLiteral("~%1() override;").arg(name));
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

    void SourceCollection(const StructDef &s) {
        const QString base = CollectionBase(s);
        if (!base.startsWith(QLatin1String("TROCollectionOf")))
            return;
        const QString name = s.Name + QStringLiteral("Collection");
        S(QStringLiteral("%1::%1() = default;").arg(name));
        S(QStringLiteral("%1::%1(const TClassInfo &itemClass)").arg(name));
        S(QStringLiteral("    : %1(itemClass) {}").arg(base));
        S(QStringLiteral("%1::~%1() = default;").arg(name));
        S();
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
            H(QStringLiteral("static const TROClassMembers &__Members();"));
            H(QStringLiteral("static void __Fields(void *self, void **out);"));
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
        H(QStringLiteral("KV_INTERFACES_DECL"));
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
        H(QStringLiteral("KV_INTERFACES_DECL"));
        H.Out();
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("~%1() override;").arg(impl));
        H.Out();
        H(QStringLiteral("};"));
        H();

        if (C.Defaults)
            HeaderDefaultImpl(s);

        const QString invoker = QStringLiteral("T%1_Invoker").arg(s.Name);
        const QString invokerBase =
            ServiceBase(s, QStringLiteral("_Invoker"), QStringLiteral("TROInvoker"));
        H(QStringLiteral("class %1%2 : public %3 {").arg(FExport, invoker, invokerBase));
        H(QStringLiteral("public:"));
        H.In();
        H(QStringLiteral("~%1() override;").arg(invoker));
        H(QStringLiteral("bool Invoke(TROInvokeContext &context) override;"));
        H.Out();
        H(QStringLiteral("};"));
        H();
        if (!s.AsyncGuid.isEmpty())
            HeaderAsync(s);
    }

    // A server that builds a service handler by handler derives from this one: every own
    // operation not overridden answers as not supported. An ancestor's operations stay abstract.
    void HeaderDefaultImpl(const ServiceDef &s) {
        if (s.Operations.isEmpty())
            return;
        const QString impl = QStringLiteral("T%1_DefaultImpl").arg(s.Name);
        H(QStringLiteral("class %1%2 : public T%3_ServiceImpl {").arg(FExport, impl, s.Name));
        H(QStringLiteral("public:"));
        H.In();
        for (const OperationDef &op : s.Operations)
            H(QStringLiteral("%1 override;").arg(Signature(op, QString())));
        H.Out();
        H(QStringLiteral("};"));
        H();
    }

    void SourceDefaultImpl(const ServiceDef &s) {
        for (qsizetype i = 0; i < s.Operations.size(); ++i) {
            OperationDef op = s.Operations[i];
            for (ParamDef &p : op.Params)
                p.Name = QStringLiteral("/*%1*/").arg(p.Name);
            S(QStringLiteral("%1 {").arg(
                Signature(op, QStringLiteral("T%1_DefaultImpl::").arg(s.Name))));
            S(QStringLiteral("    ROOperationNotSupported(u\"%1\", %1__Operations[%2]);")
                  .arg(s.Name, QString::number(i)));
            S(QStringLiteral("}"));
        }
        S();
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
    void SourceProxyFrame(const QString &proxy, const QString &proxyBase, const QString &intf,
                          const QString &name) {
        S(QStringLiteral("KV_INTERFACES_IMPL(%1, %2, %3)").arg(proxy, proxyBase, intf));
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
        SourceProxyFrame(proxy, proxyBase, intf, s.Name);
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
        H(QStringLiteral("KV_INTERFACES_DECL"));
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
        if (C.Collections)
            for (const QString &name : SortedStructs())
                SourceCollection(*C.FindStruct(name));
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

    // ---- member and operation tables

    static QString KindName(const CType &t) {
        if (t.IsEnum())
            return QStringLiteral("Enumerated");
        if (t.IsStruct())
            return QStringLiteral("Struct");
        if (t.IsArray())
            return QStringLiteral("Array");
        switch (t.Ref.Simple) {
        case SimpleType::Utf8String:
            return QStringLiteral("UTF8String");
        case SimpleType::Currency:
            return QStringLiteral("Currency");
        case SimpleType::Boolean:
            return QStringLiteral("Boolean");
        default:
            return SimpleOp(t);
        }
    }

    // One row of a member or parameter table.
    QString MemberInfo(const QString &name, const CType &t, ParamDir dir = ParamDir::In) const {
        const QString direction = dir == ParamDir::Out   ? QStringLiteral("Out")
                                  : dir == ParamDir::Var ? QStringLiteral("Var")
                                                         : QStringLiteral("In");
        const QString none = QStringLiteral("nullptr");
        const QString enumInfo = t.IsEnum() ? QStringLiteral("&ROEnumInfo<%1>").arg(t.Cpp()) : none;
        const QString classInfo = t.IsStruct() || t.IsArray()
                                      ? QStringLiteral("&%1::StaticClassInfo").arg(t.Cpp())
                                      : none;
        const QString slot = t.IsObject() ? QStringLiteral("&ROSlot<%1>").arg(t.Cpp()) : none;
        return QStringLiteral("{u\"%1\", TROMemberKind::%2, TROParamDir::%3, %4, %5, %6}")
            .arg(name, KindName(t), direction, enumInfo, classInfo, slot);
    }

    // Every member of a structure in the alphabetical wire order, as (depth, index).
    QStringList AlphabeticalRefs(const StructDef &s) const {
        QHash<const StructDef *, int> depth;
        const StructDef *level = &s;
        const ContractDef *owner = &C;
        for (int d = 0; level && d < 256; ++d) {
            depth.insert(level, d);
            if (level->Ancestor.isEmpty())
                break;
            const ContractDef *next = owner;
            level = FindStructDeep(*owner, level->Ancestor, &next);
            owner = next;
        }
        QStringList refs;
        for (const MemberRef &m : AlphabeticalMembers(C, s))
            refs.append(QStringLiteral("{%1, %2}")
                            .arg(depth.value(m.Declarer))
                            .arg(m.Field - m.Declarer->Fields.constData()));
        return refs;
    }

    // A class's member table, its field accessor and its __Members.
    void MemberTable(const QString &cls, const QString &root, const QString &parent,
                     const QList<FieldDef> &fields, const QStringList &alphabetical) {
        const QString table = cls + QStringLiteral("__MemberTable");
        const QString order = cls + QStringLiteral("__Order");
        const QString none = QStringLiteral("nullptr");
        if (!fields.isEmpty()) {
            S(QStringLiteral("namespace {"));
            S(QStringLiteral("const TROMemberInfo %1[] = {").arg(table));
            for (const FieldDef &f : fields)
                S(QStringLiteral("    %1,").arg(MemberInfo(f.Name, Type(f.Type))));
            S(QStringLiteral("};"));
            S(QStringLiteral("const TROMemberRef %1[] = {%2};")
                  .arg(order, alphabetical.join(QStringLiteral(", "))));
            S(QStringLiteral("} // namespace"));
            S(QStringLiteral("void %1::__Fields(void *self, void **out) {").arg(cls));
            S(QStringLiteral("    auto *o = static_cast<%1 *>(static_cast<%2 *>(self));")
                  .arg(cls, root));
            for (qsizetype i = 0; i < fields.size(); ++i)
                S(QStringLiteral("    out[%1] = &o->F%2;").arg(i).arg(fields[i].Name));
            S(QStringLiteral("}"));
        }
        S(QStringLiteral("const TROClassMembers &%1::__Members() {").arg(cls));
        S(QStringLiteral(
              "    static const TROClassMembers members{&%1::StaticClassInfo, %2, %3, %4, "
              "%5, %6, %7};")
              .arg(cls, parent, fields.isEmpty() ? none : table, QString::number(fields.size()),
                   fields.isEmpty() ? none : QStringLiteral("&%1::__Fields").arg(cls),
                   fields.isEmpty() ? none : order, QString::number(alphabetical.size())));
        S(QStringLiteral("    return members;"));
        S(QStringLiteral("}"));
    }

    void SourceStruct(const StructDef &s) {
        const QString base = StructBase(s);
        const QString parent = s.Ancestor.isEmpty()
                                   ? QStringLiteral("nullptr")
                                   : QStringLiteral("&%1::__Members").arg(s.Ancestor);
        MemberTable(s.Name, QStringLiteral("TROComplexType"), parent, s.Fields,
                    s.Fields.isEmpty() ? QStringList() : AlphabeticalRefs(s));
        S(QStringLiteral("const TClassInfo &%1::StaticClassInfo() {").arg(s.Name));
        S(QStringLiteral(
              "    static const TClassInfo info = ROClassInfo(%1, %2::StaticClassInfo(), "
              "&__Members(), &ROFactory<%3>);")
              .arg(Lit(s.Name), base, s.Name));
        S(QStringLiteral("    return info;"));
        S(QStringLiteral("}"));
        S(QStringLiteral("%1::%1() = default;").arg(s.Name));
        S(QStringLiteral("%1::~%1() = default;").arg(s.Name));
        if (s.Fields.isEmpty()) {
            S();
            return;
        }
        ObjectAccessors(s.Name, s.Fields);
        // A source of this class or a descendant gives its own members; a base-class source
        // gives only what the bases copied.
        S(QStringLiteral("void %1::Assign(const TPersistent *source) {").arg(s.Name));
        S(QStringLiteral("    %1::Assign(source);").arg(base));
        S(QStringLiteral("    ROAssignMembers(this, source, __Members());"));
        S(QStringLiteral("}"));
        S(QStringLiteral("void %1::ReadComplex(TROSerializer &serializer) {").arg(s.Name));
        S(QStringLiteral("    ROReadMembers(serializer, static_cast<TROComplexType *>(this), "
                         "__Members());"));
        S(QStringLiteral("}"));
        S(QStringLiteral("void %1::WriteComplex(TROSerializer &serializer) {").arg(s.Name));
        S(QStringLiteral("    ROWriteMembers(serializer, static_cast<TROComplexType *>(this), "
                         "__Members());"));
        S(QStringLiteral("}"));
        S();
    }

    void SourceArray(const ArrayDef &a) {
        const CType t = Type(a.ElementType);
        S(QStringLiteral("const TClassInfo &%1::StaticClassInfo() {").arg(a.Name));
        S(QStringLiteral(
              "    static const TClassInfo info = ROClassInfo(%1, %2::StaticClassInfo(), "
              "nullptr, &ROFactory<%3>);")
              .arg(Lit(a.Name),
                   t.IsStruct() ? QStringLiteral("TROStructArray") : QStringLiteral("TROArray"),
                   a.Name));
        S(QStringLiteral("    return info;"));
        S(QStringLiteral("}"));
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

        QList<qsizetype> alphabetical;
        for (qsizetype i = 0; i < e.Fields.size(); ++i)
            alphabetical.append(i);
        std::stable_sort(alphabetical.begin(), alphabetical.end(), [&](qsizetype x, qsizetype y) {
            return CompareMemberNames(e.Fields[x].Name, e.Fields[y].Name) < 0;
        });
        QStringList refs;
        for (qsizetype i : alphabetical)
            refs.append(QStringLiteral("{0, %1}").arg(i));
        MemberTable(e.Name, QStringLiteral("EROException"), QStringLiteral("nullptr"), e.Fields,
                    refs);
        S(QStringLiteral("void %1::ReadException(TROSerializer &serializer) {").arg(e.Name));
        S(QStringLiteral("    ROReadMembers(serializer, static_cast<EROException *>(this), "
                         "__Members());"));
        S(QStringLiteral("}"));
        // Writing creates absent object members, which are mutable.
        S(QStringLiteral("void %1::WriteException(TROSerializer &serializer) const {").arg(e.Name));
        S(QStringLiteral("    ROWriteMembers(serializer, static_cast<EROException *>(const_cast<%1 "
                         "*>(this)), __Members());")
              .arg(e.Name));
        S(QStringLiteral("}"));
        S();
    }

    // The operations' table of a service: per operation its result and parameters.
    void OperationTable(const ServiceDef &s) {
        if (s.Operations.isEmpty())
            return;
        S(QStringLiteral("namespace {"));
        QStringList rows;
        for (const OperationDef &op : s.Operations) {
            const qsizetype count = op.Params.size() + (op.ResultType.isEmpty() ? 0 : 1);
            const QString params = QStringLiteral("%1_%2__Params").arg(s.Name, op.Name);
            if (count > 0) {
                S(QStringLiteral("const TROMemberInfo %1[] = {").arg(params));
                if (!op.ResultType.isEmpty())
                    S(QStringLiteral("    %1,").arg(
                        MemberInfo(QStringLiteral("Result"), Type(op.ResultType))));
                for (const ParamDef &p : op.Params)
                    S(QStringLiteral("    %1,").arg(MemberInfo(p.Name, Type(p.Type), p.Dir)));
                S(QStringLiteral("};"));
            }
            rows.append(QStringLiteral("    {u\"%1\", %2, %3, %4},")
                            .arg(op.Name, count > 0 ? params : QStringLiteral("nullptr"),
                                 QString::number(count),
                                 op.ResultType.isEmpty() ? QStringLiteral("false")
                                                         : QStringLiteral("true")));
        }
        S(QStringLiteral("const TROOperationInfo %1__Operations[] = {").arg(s.Name));
        for (const QString &row : rows)
            S(row);
        S(QStringLiteral("};"));
        S(QStringLiteral("} // namespace"));
        S();
    }

    void SourceService(const ServiceDef &s) {
        const QString intf = QStringLiteral("I") + s.Name;
        const QString proxy = QStringLiteral("T%1_Proxy").arg(s.Name);
        const QString proxyBase =
            ServiceBase(s, QStringLiteral("_Proxy"), QStringLiteral("TROProxy"));
        OperationTable(s);
        SourceProxyFrame(proxy, proxyBase, intf, s.Name);
        for (qsizetype i = 0; i < s.Operations.size(); ++i)
            ProxyOperation(s, s.Operations[i], i);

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
        S(QStringLiteral("KV_INTERFACES_IMPL(T%1_ServiceImpl, %2, %3)")
              .arg(s.Name,
                   ServiceBase(s, QStringLiteral("_ServiceImpl"),
                               QStringLiteral("TInterfacedObject")),
                   intf));
        S();
        if (C.Defaults)
            SourceDefaultImpl(s);

        const QString invoker = QStringLiteral("T%1_Invoker").arg(s.Name);
        S(QStringLiteral("%1::~%1() = default;").arg(invoker));
        S();
        S(QStringLiteral("bool %1::Invoke(TROInvokeContext &__context) {").arg(invoker));
        S.In();
        if (!s.Operations.isEmpty()) {
            S(QStringLiteral("switch (ROOperationIndex(__context, %1__Operations, %2)) {")
                  .arg(s.Name)
                  .arg(s.Operations.size()));
            for (qsizetype i = 0; i < s.Operations.size(); ++i)
                InvokerOperation(s, s.Operations[i], i);
            S(QStringLiteral("default:"));
            S(QStringLiteral("    break;"));
            S(QStringLiteral("}"));
        }
        if (s.Ancestor.isEmpty())
            S(QStringLiteral("return false;"));
        else
            S(QStringLiteral("return T%1_Invoker::Invoke(__context);").arg(s.Ancestor));
        S.Out();
        S(QStringLiteral("}"));
        S();
        if (!s.AsyncGuid.isEmpty())
            SourceAsync(s);
    }

    // The local that holds a result or a parameter on the invoker's side, or the proxy's result.
    QString Local(const CType &t, const QString &name) const {
        return t.IsObject() ? QStringLiteral("%1 %2;").arg(t.Owned(), name)
                            : QStringLiteral("%1 %2{};").arg(t.Cpp(), name);
    }

    void ProxyOperation(const ServiceDef &s, const OperationDef &op, qsizetype index) {
        S(QStringLiteral("%1 {").arg(Signature(op, QStringLiteral("T%1_Proxy::").arg(s.Name))));
        S.In();
        QStringList args;
        if (!op.ResultType.isEmpty()) {
            S(Local(Type(op.ResultType), QStringLiteral("__result")));
            args.append(QStringLiteral("&__result"));
        }
        for (const ParamDef &p : op.Params) {
            const CType t = Type(p.Type);
            if (p.Dir != ParamDir::In)
                args.append(QLatin1Char('&') + p.Name);
            else if (t.IsObject())
                args.append(QStringLiteral("static_cast<TObject *>(%1)").arg(p.Name));
            else
                args.append(QStringLiteral("ROArg(&%1)").arg(p.Name));
        }
        if (!args.isEmpty())
            S(QStringLiteral("void *const __args[] = {%1};").arg(args.join(QStringLiteral(", "))));
        S(QStringLiteral("ROProxyInvoke(*this, u\"%1\", %2__Operations[%3], %4);")
              .arg(RequestLibrary(s), s.Name, QString::number(index),
                   args.isEmpty() ? QStringLiteral("nullptr") : QStringLiteral("__args")));
        if (!op.ResultType.isEmpty())
            S(QStringLiteral("return __result;"));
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

    // One case of the invoker's switch: the locals, the request read, the call, the answer.
    void InvokerOperation(const ServiceDef &s, const OperationDef &op, qsizetype index) {
        S(QStringLiteral("case %1: {").arg(index));
        S.In();
        QStringList args;
        QStringList callArgs;
        if (!op.ResultType.isEmpty()) {
            S(Local(Type(op.ResultType), QStringLiteral("__result")));
            args.append(QStringLiteral("&__result"));
        }
        for (const ParamDef &p : op.Params) {
            const CType t = Type(p.Type);
            S(Local(t, p.Name));
            args.append(QLatin1Char('&') + p.Name);
            callArgs.append(
                t.IsObject() && p.Dir == ParamDir::In ? p.Name + QStringLiteral(".get()") : p.Name);
        }
        const QString table = QStringLiteral("%1__Operations[%2]").arg(s.Name).arg(index);
        if (!args.isEmpty()) {
            S(QStringLiteral("void *const __args[] = {%1};").arg(args.join(QStringLiteral(", "))));
            S(QStringLiteral("ROReadRequest(__context, %1, __args);").arg(table));
        }
        const QString call = QStringLiteral("As<I%1>(__context.Implementation())->%2(%3);")
                                 .arg(s.Name, op.Name, callArgs.join(QStringLiteral(", ")));
        S(op.ResultType.isEmpty() ? call : QStringLiteral("__result = ") + call);
        if (!args.isEmpty())
            S(QStringLiteral("ROWriteResponse(__context, %1, __args);").arg(table));
        S(QStringLiteral("return true;"));
        S.Out();
        S(QStringLiteral("}"));
    }

    void SourceSink(const EventSinkDef &e) {
        const QString writer = QStringLiteral("T%1_Writer").arg(e.Name);
        S(QStringLiteral("%1::%1(const TInterfacePtr<IROEventRepository> &repository)")
              .arg(writer));
        S(QStringLiteral("    : TROEventWriter(repository) {}"));
        S(QStringLiteral("%1::~%1() = default;").arg(writer));
        S(QStringLiteral("KV_INTERFACES_IMPL(%1, TROEventWriter, I%2_Writer)").arg(writer, e.Name));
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

    // The registrar's rows; the runtime registers them in its order while the library is
    // loaded.
    void SourceRegistrar() {
        const QString unit = C.Library + QStringLiteral("__Unit");
        auto rows = [&](const QString &type, const QString &name, const QStringList &lines) {
            if (lines.isEmpty())
                return QStringLiteral("nullptr, 0");
            S(QStringLiteral("const %1 %2[] = {").arg(type, name));
            for (const QString &l : lines)
                S(QStringLiteral("    %1,").arg(l));
            S(QStringLiteral("};"));
            return QStringLiteral("%1, %2").arg(name).arg(lines.size());
        };
        QStringList classes;
        for (const QString &name : RegisterOrder())
            classes.append(QStringLiteral("&%1::StaticClassInfo").arg(name));
        QStringList exceptions;
        for (const ExceptionDef &e : C.Exceptions)
            exceptions.append(QStringLiteral("{u\"%1\", &ROCreateException<%1>}").arg(e.Name));
        QStringList proxies;
        for (const ServiceDef &s : C.Services)
            proxies.append(QStringLiteral("{&I%1::IID, &ROCreateProxy<T%1_Proxy>}").arg(s.Name));
        QStringList sinks;
        for (const EventSinkDef &e : C.EventSinks)
            sinks.append(QStringLiteral("{&I%1::IID, u\"%1\", &CreateWriter_%1, "
                                        "&ROCreateEventInvoker<T%1_Invoker>}")
                             .arg(e.Name));
        QStringList enums;
        for (const EnumDef &e : C.Enums)
            enums.append(QStringLiteral("{u\"%1\", &ROEnumInfo<%1>}").arg(e.Name));

        S(QStringLiteral("namespace {"));
        S();
        // A writer holds IROEventWriter twice; TROEventWriter names the one registered.
        for (const EventSinkDef &e : C.EventSinks) {
            S(QStringLiteral("TInterfacePtr<IROEventWriter> CreateWriter_%1("
                             "const TInterfacePtr<IROEventRepository> &repository) {")
                  .arg(e.Name));
            S(QStringLiteral("    return TInterfacePtr<IROEventWriter>(static_cast<TROEventWriter "
                             "*>(NewInterfaced<T%1_Writer>(repository)));")
                  .arg(e.Name));
            S(QStringLiteral("}"));
        }
        if (!classes.isEmpty()) {
            S(QStringLiteral("const TClassInfo &(*const %1__Classes[])() = {").arg(C.Library));
            for (const QString &c : classes)
                S(QStringLiteral("    %1,").arg(c));
            S(QStringLiteral("};"));
        }
        const QString classRows =
            classes.isEmpty()
                ? QStringLiteral("nullptr, 0")
                : QStringLiteral("%1__Classes, %2").arg(C.Library).arg(classes.size());
        const QString exceptionRows = rows(QStringLiteral("TROExceptionRow"),
                                           C.Library + QStringLiteral("__Exceptions"), exceptions);
        const QString proxyRows =
            rows(QStringLiteral("TROProxyRow"), C.Library + QStringLiteral("__Proxies"), proxies);
        const QString sinkRows =
            rows(QStringLiteral("TROEventSinkRow"), C.Library + QStringLiteral("__Sinks"), sinks);
        const QString enumRows =
            rows(QStringLiteral("TROEnumRow"), C.Library + QStringLiteral("__Enums"), enums);
        S(QStringLiteral("const TROContractUnit %1{%2, %3, %4, %5, %6};")
              .arg(unit, classRows, exceptionRows, proxyRows, sinkRows, enumRows));
        S(QStringLiteral("const TROContractRegistrar %1Registrar(%2);").arg(C.Library, unit));
        S();
        S(QStringLiteral("} // namespace"));
        SourceInvokers();
    }

    // Handed to a dispatcher by the programs that serve the contract, never registered here.
    void SourceInvokers() {
        if (C.Services.isEmpty())
            return;
        S();
        S(QStringLiteral("const TROInvokerTable &%1_Invokers() {").arg(C.Library));
        S.In();
        S(QStringLiteral("static const TROInvokerRow rows[] = {"));
        for (const ServiceDef &s : C.Services)
            S(QStringLiteral("    {u\"%1\", &ROCreateInvoker<T%1_Invoker>},").arg(s.Name));
        S(QStringLiteral("};"));
        S(QStringLiteral("static const TROInvokerTable table{rows, %1};").arg(C.Services.size()));
        S(QStringLiteral("return table;"));
        S.Out();
        S(QStringLiteral("}"));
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
