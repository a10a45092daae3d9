#pragma once

#include "RTL/Interfaces.h"
#include "RTL/KVRtlGlobal.h"
#include "RTL/Objects.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <typeinfo>

class TClassInfo;
class TComponent;
class TPersistent;

KV_DECLARE_EXCEPTION(EPropertyConvertError, EPropertyError, KVRTL_EXPORT)

// The kinds of a published property's type, with the class library's identifiers (TypeKindName
// gives "tkInt64") and ordinals.
enum class TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
    tkUString,
    tkClassRef,
    tkPointer,
    tkProcedure
};
KVRTL_EXPORT QString TypeKindName(TTypeKind kind);

// Of a tkFloat property: Currency is ftCurr; a date-time is ftDouble with the type name
// "TDateTime".
enum class TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// The value names of an enumeration with their ordinals, as streams write enumerations and sets
// by name. Define one per enumeration in a .cpp and hand it to the property declarations.
class KVRTL_EXPORT TEnumInfo {
public:
    // Ordinals from 0 in the order given.
    TEnumInfo(const QString &typeName, std::initializer_list<const char *> names);
    TEnumInfo(const QString &typeName, std::initializer_list<std::pair<const char *, int>> values);

    const QString &TypeName() const { return FTypeName; }
    const QList<QPair<QString, int>> &Values() const { return FValues; }
    int MinValue() const;
    int MaxValue() const;
    // "" for an ordinal without a name.
    QString Name(int ordinal) const;
    // -1 for a name not in the list; letter case is ignored, as the class library does.
    int Value(const QString &name) const;

private:
    QString FTypeName;
    QList<QPair<QString, int>> FValues;
};

// "Boolean": False, True.
KVRTL_EXPORT const TEnumInfo &BooleanEnumInfo();

KVRTL_EXPORT QString GetEnumName(const TEnumInfo &info, int ordinal);
KVRTL_EXPORT int GetEnumValue(const TEnumInfo &info, const QString &name);
// Member names joined by commas ("zcbYes,zcbOk"), bit n of the mask being ordinal n.
KVRTL_EXPORT QString SetToString(const TEnumInfo &elements, std::uint64_t mask,
                                 bool brackets = false);
// Accepts the names with or without brackets and blanks; an unknown name raises
// EPropertyConvertError "Invalid property element: %s".
KVRTL_EXPORT std::uint64_t StringToSet(const TEnumInfo &elements, const QString &text);

// A property's accessor: a plain function and the few bytes it is bound to (a member pointer,
// a function pointer, or a small callable that copies as bytes), so that declaring a property
// instantiates no std::function. Empty when nothing was given.
template <class Sig> class TPropAccessor;
template <class R, class... A> class TPropAccessor<R(A...)> {
public:
    static constexpr std::size_t DataSize = 32;
    using TCall = R (*)(const void *data, A... args);

    TPropAccessor() = default;
    TPropAccessor(std::nullptr_t) {}
    // A callable of its own, such as a lambda with a few plain captures.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TPropAccessor> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_trivially_copyable_v<std::decay_t<F>> && sizeof(std::decay_t<F>) <= DataSize &&
             std::is_invocable_r_v<R, const std::decay_t<F> &, A...>) TPropAccessor(F callable) {
        using C = std::decay_t<F>;
        Bind(&CallCallable<C>, callable);
    }
    // call(data, args...) with a copy of data.
    template <class D> static TPropAccessor Make(TCall call, const D &data) {
        TPropAccessor a;
        a.Bind(call, data);
        return a;
    }

    R operator()(A... args) const { return FCall(FData, static_cast<A>(args)...); }
    explicit operator bool() const { return FCall != nullptr; }

private:
    template <class D> void Bind(TCall call, const D &data) {
        static_assert(std::is_trivially_copyable_v<D> && sizeof(D) <= DataSize);
        std::memcpy(FData, &data, sizeof(D));
        FCall = call;
    }
    template <class C> static R CallCallable(const void *data, A... args) {
        // The bytes were copied from a C, which copies trivially: they are a C.
        return (*std::launder(static_cast<const C *>(data)))(static_cast<A>(args)...);
    }

    alignas(std::max_align_t) unsigned char FData[DataSize] = {};
    TCall FCall = nullptr;
};

// One published property. Get and Set carry the raw value: the ordinal of an enumeration, the
// bit mask of a set (as varInt64), the number, text, date or variant otherwise; a class property
// is reached with GetObject and SetObject instead. An empty Set means read-only.
struct KVRTL_EXPORT TPropInfo {
    QString Name;
    TTypeKind Kind = TTypeKind::tkUnknown;
    // "Integer", "Int64", "Double", "Currency", "TDateTime", "string", "Boolean", "Variant", or
    // the enumeration's, set's or class's name.
    QString TypeName;
    TFloatType FloatType = TFloatType::ftDouble;
    // tkEnumeration (Boolean included) and tkSet (its elements).
    const TEnumInfo *EnumInfo = nullptr;
    // tkClass: the declared class's information, when it has one (reached through a function:
    // a class may have a property of its own class).
    const TClassInfo &(*PropClassInfo)() = nullptr;
    // The value a stream need not write; Unassigned when the property is always written.
    Variant Default;
    TPropAccessor<Variant(TPersistent *)> Get;
    TPropAccessor<void(TPersistent *, const Variant &)> Set;
    TPropAccessor<TObject *(TPersistent *)> GetObject;
    TPropAccessor<void(TPersistent *, TObject *)> SetObject;

    bool IsReadOnly() const { return Kind == TTypeKind::tkClass ? !SetObject : !Set; }
    const TClassInfo *PropClass() const { return PropClassInfo ? &PropClassInfo() : nullptr; }
};

// A class's name, parent, published properties and factory.
class KVRTL_EXPORT TClassInfo {
public:
    using TFactory = TPersistent *(*)(TComponent *owner);

    TClassInfo(const QString &className, const TClassInfo *parent, QList<TPropInfo> properties,
               TFactory factory);

    const QString &ClassName() const { return FClassName; }
    const TClassInfo *Parent() const { return FParent; }
    bool InheritsFrom(const TClassInfo &other) const;
    bool InheritsFrom(const QString &className) const;

    // Declared by this class, in declaration order.
    const QList<TPropInfo> &Properties() const { return FProperties; }
    // By name ignoring case, this class first, then its ancestors; nullptr when none.
    const TPropInfo *FindProperty(const QString &name) const;
    // All published properties: this class's in declaration order, then its parent's and so on
    // up; a property redeclared by a descendant is listed once, where the descendant has it.
    QList<const TPropInfo *> PropList() const;

    // A new instance (owned by `owner` when the class is a component and owner is given, else
    // by the caller); abstract classes and classes without a usable constructor raise
    // EInvalidOp "Cannot create an instance of class %s".
    bool CanCreate() const { return FFactory != nullptr; }
    TPersistent *Create(TComponent *owner = nullptr) const;

private:
    QString FClassName;
    const TClassInfo *FParent;
    QList<TPropInfo> FProperties;
    TFactory FFactory;
};

// Declares a class's information; put it first in the class body (it leaves the section
// public). Its properties are listed in the .cpp with KV_BEGIN_CLASS.
#define KV_CLASS(Class, Parent)                                                                    \
public:                                                                                            \
    static const TClassInfo &StaticClassInfo();                                                    \
    const TClassInfo &ClassInfo() const override {                                                 \
        return StaticClassInfo();                                                                  \
    }

// In the class's .cpp:
//     KV_BEGIN_CLASS(TFoo, TComponent)
//         .Property("Width", &TFoo::Width, &TFoo::SetWidth)
//         .Enum("Kind", FooKindInfo, &TFoo::Kind, &TFoo::SetKind).Default(0)
//         .Property("Caption", &TFoo::FCaption);     // a field read and written directly
//     KV_END_CLASS
// The list sits in a member of the class, so private fields can be named. A class without
// published properties of its own: KV_DEFINE_CLASS(TFoo, TComponent).
#define KV_BEGIN_CLASS(Class, Parent)                                                              \
    const TClassInfo &Class::StaticClassInfo() {                                                   \
        static const TClassInfo info = [] {                                                        \
            TClassBuilder<Class> builder(QStringLiteral(#Class), &Parent::StaticClassInfo());      \
            builder
#define KV_END_CLASS                                                                               \
    return builder.Build();                                                                        \
    }                                                                                              \
    ();                                                                                            \
    return info;                                                                                   \
    }
#define KV_DEFINE_CLASS(Class, Parent)                                                             \
    const TClassInfo &Class::StaticClassInfo() {                                                   \
        static const TClassInfo info =                                                             \
            TClassBuilder<Class>(QStringLiteral(#Class), &Parent::StaticClassInfo()).Build();      \
        return info;                                                                               \
    }

namespace KVClassDetail {
template <class V> struct PropType { static constexpr bool Known = false; };
template <class V>
requires(std::is_integral_v<V> && !std::is_same_v<V, bool> && sizeof(V) <= 4 &&
         !std::is_same_v<V, char> && !std::is_same_v<V, char16_t>) struct PropType<V> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkInteger;
    static constexpr const char *Name = "Integer";
    static V FromVariant(const Variant &v) { return V(v.AsInt64()); }
};
template <class V>
requires(std::is_integral_v<V> && sizeof(V) == 8) struct PropType<V> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkInt64;
    static constexpr const char *Name = "Int64";
    static V FromVariant(const Variant &v) { return V(v.AsInt64()); }
};
template <> struct PropType<bool> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkEnumeration;
    static constexpr const char *Name = "Boolean";
    static bool FromVariant(const Variant &v) { return v.AsBoolean(); }
};
template <> struct PropType<double> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkFloat;
    static constexpr const char *Name = "Double";
    static double FromVariant(const Variant &v) { return v.AsDouble(); }
};
template <> struct PropType<float> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkFloat;
    static constexpr const char *Name = "Single";
    static float FromVariant(const Variant &v) { return float(v.AsDouble()); }
};
template <> struct PropType<Currency> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkFloat;
    static constexpr const char *Name = "Currency";
    static Currency FromVariant(const Variant &v) { return v.AsCurrency(); }
};
template <> struct PropType<TDateTime> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkFloat;
    static constexpr const char *Name = "TDateTime";
    static TDateTime FromVariant(const Variant &v) { return v.AsDateTime(); }
};
template <> struct PropType<QString> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkUString;
    static constexpr const char *Name = "string";
    static QString FromVariant(const Variant &v) { return v.AsString(); }
};
template <> struct PropType<QChar> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkWChar;
    static constexpr const char *Name = "Char";
    static QChar FromVariant(const Variant &v) {
        const QString s = v.AsString();
        return s.isEmpty() ? QChar() : s.at(0);
    }
};
// Bytes (a picture's file, a glyph): streamed as one binary value.
template <> struct PropType<QByteArray> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkDynArray;
    static constexpr const char *Name = "TBytes";
    static QByteArray FromVariant(const Variant &v) { return v.AsByteArray(); }
};
template <> struct PropType<Variant> {
    static constexpr bool Known = true;
    static constexpr TTypeKind Kind = TTypeKind::tkVariant;
    static constexpr const char *Name = "Variant";
    static Variant FromVariant(const Variant &v) { return v; }
};

// The kind, type name and float type a published value of type V has.
template <class V> void DescribeValue(TPropInfo &p) {
    using Traits = PropType<V>;
    static_assert(!std::is_enum_v<V>, "declare enumeration properties with Enum");
    static_assert(Traits::Known, "no published property kind for this type");
    p.Kind = Traits::Kind;
    p.TypeName = QString::fromLatin1(Traits::Name);
    if constexpr (std::is_same_v<V, bool>)
        p.EnumInfo = &BooleanEnumInfo();
    if constexpr (std::is_same_v<V, Currency>)
        p.FloatType = TFloatType::ftCurr;
    if constexpr (std::is_same_v<V, float>)
        p.FloatType = TFloatType::ftSingle;
}

template <class C>
concept HasClassInfo = requires {
    C::StaticClassInfo();
};

KVRTL_EXPORT TPropInfo &LastProperty(QList<TPropInfo> &properties);
// The unqualified class name.
KVRTL_EXPORT QString ClassNameOf(const std::type_info &type);
[[noreturn]] KVRTL_EXPORT void RaiseWrongClass(const QString &property, const TObject *value);
} // namespace KVClassDetail

// Builds a class's information; see KV_BEGIN_CLASS. The kind of a property follows from its
// getter's type: integers up to 32 bits, 64-bit integers, double, float, Currency, TDateTime,
// QString, QChar, bool, Variant, or a pointer to a TObject class; enumerations go through Enum,
// sets through Set. Each accessor is a plain function made once per member type, bound to the
// member pointer it was given: no std::function and no lambda per property.
template <class T> class TClassBuilder {
public:
    TClassBuilder(const QString &className, const TClassInfo *parent)
        : FClassName(className)
        , FParent(parent) {}

    // Getter and setter members; the setter may be left out for a read-only property.
    template <class C, class R, class S>
    requires std::is_base_of_v<C, T> TClassBuilder &Property(const char *name, R (C::*get)() const,
                                                             void (C::*set)(S)) {
        using V = std::remove_cvref_t<R>;
        using G = R (C::*)() const;
        using W = void (C::*)(S);
        if constexpr (std::is_pointer_v<V>) {
            using O = std::remove_pointer_t<V>;
            TPropInfo p = ObjectBase<O>(name);
            p.GetObject = TPropAccessor<TObject *(TPersistent *)>::Make(&GetObjectVia<G>, get);
            if (set)
                p.SetObject = TPropAccessor<void(TPersistent *, TObject *)>::Make(
                    &SetObjectVia<W, O>, TNamed<W>{set, name});
            FProperties.append(std::move(p));
        } else {
            TPropInfo p = ValueBase<V>(name);
            p.Get = TPropAccessor<Variant(TPersistent *)>::Make(&GetVia<G>, get);
            if (set)
                p.Set =
                    TPropAccessor<void(TPersistent *, const Variant &)>::Make(&SetVia<W, V>, set);
            FProperties.append(std::move(p));
        }
        return *this;
    }
    template <class C, class R>
    requires std::is_base_of_v<C, T> TClassBuilder &Property(const char *name,
                                                             R (C::*get)() const) {
        return Property(name, get, static_cast<void (C::*)(std::remove_cvref_t<R>)>(nullptr));
    }
    // A field read and written directly.
    template <class C, class V>
    requires(std::is_base_of_v<C, T> &&
             !std::is_member_function_pointer_v<V C::*>) TClassBuilder &Property(const char *name,
                                                                                 V C::*field) {
        using M = V C::*;
        if constexpr (std::is_pointer_v<V>) {
            using O = std::remove_pointer_t<V>;
            TPropInfo p = ObjectBase<O>(name);
            p.GetObject = TPropAccessor<TObject *(TPersistent *)>::Make(&GetObjectField<M>, field);
            p.SetObject = TPropAccessor<void(TPersistent *, TObject *)>::Make(
                &SetObjectField<M, O>, TNamed<M>{field, name});
            FProperties.append(std::move(p));
        } else {
            TPropInfo p = ValueBase<V>(name);
            p.Get = TPropAccessor<Variant(TPersistent *)>::Make(&GetField<M>, field);
            p.Set =
                TPropAccessor<void(TPersistent *, const Variant &)>::Make(&SetField<M, V>, field);
            FProperties.append(std::move(p));
        }
        return *this;
    }

    // An enumeration (enum class or plain enum) with its value names.
    template <class C, class R, class S>
    requires std::is_base_of_v<C, T> TClassBuilder &Enum(const char *name, const TEnumInfo &info,
                                                         R (C::*get)() const, void (C::*set)(S)) {
        using E = std::remove_cvref_t<R>;
        static_assert(std::is_enum_v<E>, "Enum declares enumeration properties");
        using G = R (C::*)() const;
        using W = void (C::*)(S);
        TPropInfo p = Base(name, TTypeKind::tkEnumeration, info.TypeName());
        p.EnumInfo = &info;
        p.Get = TPropAccessor<Variant(TPersistent *)>::Make(&GetEnumVia<G>, get);
        if (set)
            p.Set =
                TPropAccessor<void(TPersistent *, const Variant &)>::Make(&SetEnumVia<W, E>, set);
        FProperties.append(std::move(p));
        return *this;
    }
    template <class C, class E>
    requires(std::is_base_of_v<C, T> &&std::is_enum_v<E>) TClassBuilder &Enum(const char *name,
                                                                              const TEnumInfo &info,
                                                                              E C::*field) {
        using M = E C::*;
        TPropInfo p = Base(name, TTypeKind::tkEnumeration, info.TypeName());
        p.EnumInfo = &info;
        p.Get = TPropAccessor<Variant(TPersistent *)>::Make(&GetEnumField<M>, field);
        p.Set =
            TPropAccessor<void(TPersistent *, const Variant &)>::Make(&SetEnumField<M, E>, field);
        FProperties.append(std::move(p));
        return *this;
    }

    // A set of the elements' enumeration, as a mask with bit n for ordinal n.
    TClassBuilder &Set(const char *name, const QString &typeName, const TEnumInfo &elements,
                       std::uint64_t (*get)(const T &), void (*set)(T &, std::uint64_t) = nullptr) {
        TPropInfo p = Base(name, TTypeKind::tkSet, typeName);
        p.EnumInfo = &elements;
        p.Get = TPropAccessor<Variant(TPersistent *)>::Make(&GetSetVia, get);
        if (set)
            p.Set = TPropAccessor<void(TPersistent *, const Variant &)>::Make(&SetSetVia, set);
        FProperties.append(std::move(p));
        return *this;
    }

    // Any other property, described in full.
    TClassBuilder &Add(TPropInfo info) {
        FProperties.append(std::move(info));
        return *this;
    }
    // The default of the property declared last.
    TClassBuilder &Default(const Variant &value) {
        KVClassDetail::LastProperty(FProperties).Default = value;
        return *this;
    }

    TClassInfo Build() {
        TClassInfo::TFactory factory = nullptr;
        if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent *>)
            factory = &CreateOwned;
        else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            factory = &CreatePlain;
        return TClassInfo(FClassName, FParent, std::move(FProperties), factory);
    }

private:
    // A setter with the property's name, for the wrong-class error (names are literals).
    template <class M> struct TNamed {
        M Member;
        const char *Name;
    };
    template <class M> static M MemberOf(const void *data) {
        M member;
        std::memcpy(static_cast<void *>(&member), data, sizeof(M));
        return member;
    }
    static T *Self(TPersistent *o) { return static_cast<T *>(o); }

    template <class G> static Variant GetVia(const void *d, TPersistent *o) {
        return Variant((Self(o)->*MemberOf<G>(d))());
    }
    template <class W, class V>
    static void SetVia(const void *d, TPersistent *o, const Variant &v) {
        (Self(o)->*MemberOf<W>(d))(KVClassDetail::PropType<V>::FromVariant(v));
    }
    template <class M> static Variant GetField(const void *d, TPersistent *o) {
        return Variant(Self(o)->*MemberOf<M>(d));
    }
    template <class M, class V>
    static void SetField(const void *d, TPersistent *o, const Variant &v) {
        Self(o)->*MemberOf<M>(d) = KVClassDetail::PropType<V>::FromVariant(v);
    }
    template <class G> static TObject *GetObjectVia(const void *d, TPersistent *o) {
        return (Self(o)->*MemberOf<G>(d))();
    }
    template <class O> static O *Checked(const char *name, TObject *v) {
        O *value = v ? dynamic_cast<O *>(v) : nullptr;
        if (v && !value)
            KVClassDetail::RaiseWrongClass(QString::fromUtf8(name), v);
        return value;
    }
    template <class W, class O>
    static void SetObjectVia(const void *d, TPersistent *o, TObject *v) {
        const auto named = MemberOf<TNamed<W>>(d);
        (Self(o)->*named.Member)(Checked<O>(named.Name, v));
    }
    template <class M> static TObject *GetObjectField(const void *d, TPersistent *o) {
        return Self(o)->*MemberOf<M>(d);
    }
    template <class M, class O>
    static void SetObjectField(const void *d, TPersistent *o, TObject *v) {
        const auto named = MemberOf<TNamed<M>>(d);
        Self(o)->*named.Member = Checked<O>(named.Name, v);
    }
    template <class G> static Variant GetEnumVia(const void *d, TPersistent *o) {
        return Variant(int((Self(o)->*MemberOf<G>(d))()));
    }
    template <class W, class E>
    static void SetEnumVia(const void *d, TPersistent *o, const Variant &v) {
        (Self(o)->*MemberOf<W>(d))(E(v.AsInteger()));
    }
    template <class M> static Variant GetEnumField(const void *d, TPersistent *o) {
        return Variant(int(Self(o)->*MemberOf<M>(d)));
    }
    template <class M, class E>
    static void SetEnumField(const void *d, TPersistent *o, const Variant &v) {
        Self(o)->*MemberOf<M>(d) = E(v.AsInteger());
    }
    static Variant GetSetVia(const void *d, TPersistent *o) {
        return Variant(std::int64_t(MemberOf<std::uint64_t (*)(const T &)>(d)(*Self(o))));
    }
    static void SetSetVia(const void *d, TPersistent *o, const Variant &v) {
        MemberOf<void (*)(T &, std::uint64_t)>(d)(*Self(o), std::uint64_t(v.AsInt64()));
    }
    static TPersistent *CreateOwned(TComponent *owner) { return new T(owner); }
    static TPersistent *CreatePlain(TComponent *) { return new T(); }

    static TPropInfo Base(const char *name, TTypeKind kind, const QString &typeName) {
        TPropInfo p;
        p.Name = QString::fromUtf8(name);
        p.Kind = kind;
        p.TypeName = typeName;
        return p;
    }

    template <class V> static TPropInfo ValueBase(const char *name) {
        TPropInfo p;
        p.Name = QString::fromUtf8(name);
        KVClassDetail::DescribeValue<V>(p);
        return p;
    }

    template <class O> static TPropInfo ObjectBase(const char *name) {
        static_assert(std::is_base_of_v<TObject, O>, "class properties hold TObject classes");
        TPropInfo p = Base(name, TTypeKind::tkClass, KVClassDetail::ClassNameOf(typeid(O)));
        if constexpr (KVClassDetail::HasClassInfo<O>)
            p.PropClassInfo = &O::StaticClassInfo;
        return p;
    }

    QString FClassName;
    const TClassInfo *FParent;
    QList<TPropInfo> FProperties;
};

// An object with class information and the copying protocol of the stored formats.
class KVRTL_EXPORT TPersistent : public TObject {
public:
    ~TPersistent() override;

    static const TClassInfo &StaticClassInfo();
    virtual const TClassInfo &ClassInfo() const;
    QString ClassName() const;
    bool InheritsFrom(const TClassInfo &info) const;

    // Copies source into this object: source->AssignTo(this) unless the class knows the
    // source; raises EConvertError "Cannot assign a TFoo to a TBar" ("nil" for no source).
    virtual void Assign(const TPersistent *source);
    virtual QString GetNamePath() const;

protected:
    virtual void AssignTo(TPersistent *dest) const;
    virtual TPersistent *GetOwner() const;
    [[noreturn]] void AssignError(const TPersistent *source) const;
};

enum class TOperation { opInsert, opRemove };

enum class TComponentStateItem {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};

// A named object that may own others: the owner frees the components it owns, a component that
// is freed leaves its owner, and components that asked for it (FreeNotification) hear of each
// other's end through Notification. Hands out interfaces without counting references: its
// owner frees it.
class KVRTL_EXPORT TComponent : public TPersistent, public virtual IInterface {
    KV_CLASS(TComponent, TPersistent)

public:
    explicit TComponent(TComponent *owner = nullptr);
    ~TComponent() override;

    HRESULT QueryInterface(const TGUID &iid, void **obj) override;
    int _AddRef() override;
    int _Release() override;

    const QString &Name() const { return FName; }
    // An identifier or empty; raises EComponentError "'%s' is not a valid component name" or
    // "A component named %s already exists" (among the owner's components, ignoring case).
    virtual void SetName(const QString &value);
    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t value) { FTag = value; }

    TComponent *Owner() const { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    // Raises EListError "List index out of bounds (%d)" outside 0..ComponentCount-1.
    TComponent *Components(int index) const;
    // The position among the owner's components, -1 without owner.
    int ComponentIndex() const;
    // An owned component by name, ignoring case; nullptr when none.
    TComponent *FindComponent(const QString &name) const;
    void InsertComponent(TComponent *component);
    void RemoveComponent(TComponent *component);
    // Frees every owned component.
    void DestroyComponents();

    // component hears of this one's end, and this one of component's.
    void FreeNotification(TComponent *component);
    void RemoveFreeNotification(TComponent *component);

    bool InState(TComponentStateItem item) const;
    // Marks the component (and its owned ones) as being read from a stream; Loaded ends it.
    virtual void Loading();
    virtual void Loaded();

    QString GetNamePath() const override;

protected:
    // An owned component was inserted or removed, or a component this one watches is going.
    // Passed on to the owned components.
    virtual void Notification(TComponent *component, TOperation operation);
    TPersistent *GetOwner() const override;
    void SetState(TComponentStateItem item, bool on);

private:
    void Insert(TComponent *component);
    void Remove(TComponent *component);
    void ValidateRename(TComponent *component, const QString &currentName,
                        const QString &newName) const;

    QString FName;
    std::intptr_t FTag = 0;
    TComponent *FOwner = nullptr;
    QList<TComponent *> FComponents;
    QList<TComponent *> FFreeNotifies;
    std::uint32_t FComponentState = 0;
};

// Published properties by name (letter case ignored).
KVRTL_EXPORT const TPropInfo *GetPropInfo(const TPersistent *instance, const QString &name);
KVRTL_EXPORT QList<const TPropInfo *> GetPropList(const TPersistent *instance);
KVRTL_EXPORT bool IsPublishedProp(const TPersistent *instance, const QString &name);
// The value; enumerations and sets as their names when preferStrings. An unknown property
// raises EPropertyError "Property %s does not exist"; a class property has no variant value.
KVRTL_EXPORT Variant GetPropValue(TPersistent *instance, const QString &name,
                                  bool preferStrings = true);
// Sets from a variant: an enumeration from its name or ordinal, a set from its member names or
// mask. Raises EPropertyError for an unknown or read-only property, EPropertyConvertError
// "Invalid property element: %s" for an unknown name.
KVRTL_EXPORT void SetPropValue(TPersistent *instance, const QString &name, const Variant &value);
KVRTL_EXPORT Variant GetPropValue(TPersistent *instance, const TPropInfo &prop,
                                  bool preferStrings = true);
KVRTL_EXPORT void SetPropValue(TPersistent *instance, const TPropInfo &prop, const Variant &value);
KVRTL_EXPORT QString GetEnumProp(TPersistent *instance, const QString &name);
KVRTL_EXPORT void SetEnumProp(TPersistent *instance, const QString &name, const QString &value);
KVRTL_EXPORT QString GetSetProp(TPersistent *instance, const QString &name, bool brackets = false);
KVRTL_EXPORT void SetSetProp(TPersistent *instance, const QString &name, const QString &value);
KVRTL_EXPORT TObject *GetObjectProp(TPersistent *instance, const QString &name);
KVRTL_EXPORT void SetObjectProp(TPersistent *instance, const QString &name, TObject *value);

// The class registry, by class name ignoring case. Registering another class under a name
// already taken raises EFilerError "A class named %s already exists".
KVRTL_EXPORT void RegisterClass(const TClassInfo &info);
KVRTL_EXPORT void RegisterClasses(std::initializer_list<const TClassInfo *> classes);
KVRTL_EXPORT void UnRegisterClass(const TClassInfo &info);
// nullptr when not registered.
KVRTL_EXPORT const TClassInfo *GetClass(const QString &className);
// Raises EClassNotFound "Class %s not found".
KVRTL_EXPORT const TClassInfo &FindClass(const QString &className);

// Registers classes while its library is loaded: a static object in the unit's .cpp.
class KVRTL_EXPORT TClassRegistrar {
public:
    TClassRegistrar(std::initializer_list<const TClassInfo *> classes);
    ~TClassRegistrar();
    TClassRegistrar(const TClassRegistrar &) = delete;
    TClassRegistrar &operator=(const TClassRegistrar &) = delete;

private:
    QList<const TClassInfo *> FClasses;
};
