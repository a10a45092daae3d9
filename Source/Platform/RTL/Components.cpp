#include "RTL/Components.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

KV_DEFINE_EXCEPTION(EPropertyConvertError)

// ---- type information

QString TypeKindName(TTypeKind kind) {
    static const char *const names[] = {
        "tkUnknown", "tkInteger",  "tkChar",    "tkEnumeration", "tkFloat",   "tkString",
        "tkSet",     "tkClass",    "tkMethod",  "tkWChar",       "tkLString", "tkWString",
        "tkVariant", "tkArray",    "tkRecord",  "tkInterface",   "tkInt64",   "tkDynArray",
        "tkUString", "tkClassRef", "tkPointer", "tkProcedure"};
    const auto i = std::size_t(kind);
    return i < std::size(names) ? QString::fromLatin1(names[i]) : QStringLiteral("tkUnknown");
}

TEnumInfo::TEnumInfo(const QString &typeName, std::initializer_list<const char *> names)
    : FTypeName(typeName) {
    int ordinal = 0;
    for (const char *name : names)
        FValues.append({QString::fromUtf8(name), ordinal++});
}

TEnumInfo::TEnumInfo(const QString &typeName,
                     std::initializer_list<std::pair<const char *, int>> values)
    : FTypeName(typeName) {
    for (const auto &[name, ordinal] : values)
        FValues.append({QString::fromUtf8(name), ordinal});
}

int TEnumInfo::MinValue() const {
    int result = FValues.isEmpty() ? 0 : FValues.first().second;
    for (const auto &v : FValues)
        result = std::min(result, v.second);
    return result;
}

int TEnumInfo::MaxValue() const {
    int result = FValues.isEmpty() ? 0 : FValues.first().second;
    for (const auto &v : FValues)
        result = std::max(result, v.second);
    return result;
}

QString TEnumInfo::Name(int ordinal) const {
    for (const auto &v : FValues)
        if (v.second == ordinal)
            return v.first;
    return QString();
}

int TEnumInfo::Value(const QString &name) const {
    for (const auto &v : FValues)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return v.second;
    return -1;
}

const TEnumInfo &BooleanEnumInfo() {
    static const TEnumInfo info(QStringLiteral("Boolean"), {"False", "True"});
    return info;
}

QString GetEnumName(const TEnumInfo &info, int ordinal) {
    return info.Name(ordinal);
}

int GetEnumValue(const TEnumInfo &info, const QString &name) {
    return info.Value(name);
}

QString SetToString(const TEnumInfo &elements, std::uint64_t mask, bool brackets) {
    QStringList names;
    for (const auto &v : elements.Values())
        if (v.second >= 0 && v.second < 64 && (mask & (std::uint64_t(1) << v.second)))
            names.append(v.first);
    QString text = names.join(QLatin1Char(','));
    return brackets ? QLatin1Char('[') + text + QLatin1Char(']') : text;
}

std::uint64_t StringToSet(const TEnumInfo &elements, const QString &text) {
    QString s = text.trimmed();
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
        s = s.mid(1, s.size() - 2);
    std::uint64_t mask = 0;
    for (const QString &part : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const int ordinal = elements.Value(name);
        if (ordinal < 0 || ordinal >= 64)
            throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(name));
        mask |= std::uint64_t(1) << ordinal;
    }
    return mask;
}

TPropInfo &KVClassDetail::LastProperty(QList<TPropInfo> &properties) {
    if (properties.isEmpty())
        throw EPropertyError(QStringLiteral("No property to give a default to"));
    return properties.last();
}

QString KVClassDetail::ClassNameOf(const std::type_info &type) {
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

void KVClassDetail::RaiseWrongClass(const QString &property, const TObject *value) {
    const auto *persistent = dynamic_cast<const TPersistent *>(value);
    throw EPropertyError(
        QStringLiteral("Invalid class %1 for property %2")
            .arg(persistent ? persistent->ClassName() : QStringLiteral("TObject"), property));
}

TClassInfo::TClassInfo(const QString &className, const TClassInfo *parent,
                       QList<TPropInfo> properties, TFactory factory)
    : FClassName(className)
    , FParent(parent)
    , FProperties(std::move(properties))
    , FFactory(std::move(factory)) {}

bool TClassInfo::InheritsFrom(const TClassInfo &other) const {
    // By name as well: a class template's information may exist once per library.
    for (const TClassInfo *c = this; c; c = c->FParent)
        if (c == &other || c->FClassName == other.FClassName)
            return true;
    return false;
}

bool TClassInfo::InheritsFrom(const QString &className) const {
    for (const TClassInfo *c = this; c; c = c->FParent)
        if (c->FClassName.compare(className, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const TPropInfo *TClassInfo::FindProperty(const QString &name) const {
    for (const TClassInfo *c = this; c; c = c->FParent)
        for (const TPropInfo &p : c->FProperties)
            if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &p;
    return nullptr;
}

QList<const TPropInfo *> TClassInfo::PropList() const {
    QList<const TPropInfo *> result;
    for (const TClassInfo *c = this; c; c = c->FParent)
        for (const TPropInfo &p : c->FProperties)
            if (std::none_of(result.cbegin(), result.cend(), [&](const TPropInfo *q) {
                    return q->Name.compare(p.Name, Qt::CaseInsensitive) == 0;
                }))
                result.append(&p);
    return result;
}

TPersistent *TClassInfo::Create(TComponent *owner) const {
    if (!FFactory)
        throw EInvalidOp(QStringLiteral("Cannot create an instance of class %1").arg(FClassName));
    return FFactory(owner);
}

// ---- TPersistent

TPersistent::~TPersistent() = default;

// The root of the class information: no parent.
const TClassInfo &TPersistent::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TPersistent>(QStringLiteral("TPersistent"), nullptr).Build();
    return info;
}

const TClassInfo &TPersistent::ClassInfo() const {
    return StaticClassInfo();
}

QString TPersistent::ClassName() const {
    return ClassInfo().ClassName();
}

bool TPersistent::InheritsFrom(const TClassInfo &info) const {
    return ClassInfo().InheritsFrom(info);
}

void TPersistent::Assign(const TPersistent *source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent *dest) const {
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent *source) const {
    throw EConvertError(
        QStringLiteral("Cannot assign a %1 to a %2")
            .arg(source ? source->ClassName() : QStringLiteral("nil"), ClassName()));
}

TPersistent *TPersistent::GetOwner() const {
    return nullptr;
}

QString TPersistent::GetNamePath() const {
    return ClassName();
}

// ---- TComponent

KV_BEGIN_CLASS(TComponent, TPersistent)
    .Property("Name", &TComponent::Name, &TComponent::SetName)
    .Property("Tag", &TComponent::Tag, &TComponent::SetTag)
    .Default(0);
KV_END_CLASS

namespace {

bool IsValidIdent(const QString &name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

std::uint32_t StateBit(TComponentStateItem item) {
    return std::uint32_t(1) << int(item);
}

} // namespace

TComponent::TComponent(TComponent *owner) {
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent() {
    SetState(TComponentStateItem::csDestroying, true);
    // Those who asked hear of the end first, while the owned components still exist.
    while (!FFreeNotifies.isEmpty()) {
        TComponent *other = FFreeNotifies.takeLast();
        other->FFreeNotifies.removeAll(this);
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

HRESULT TComponent::QueryInterface(const TGUID &iid, void **obj) {
    if (QueryInterfaceOf<IInterface>(this, iid, obj))
        return S_OK;
    *obj = nullptr;
    return E_NOINTERFACE;
}

int TComponent::_AddRef() {
    return -1;
}

int TComponent::_Release() {
    return -1;
}

void TComponent::SetName(const QString &value) {
    if (FName == value)
        return;
    if (!value.isEmpty() && !IsValidIdent(value))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(value));
    if (FOwner)
        FOwner->ValidateRename(this, FName, value);
    FName = value;
}

void TComponent::ValidateRename(TComponent *component, const QString &currentName,
                                const QString &newName) const {
    if (newName.isEmpty() || currentName.compare(newName, Qt::CaseInsensitive) == 0)
        return;
    const TComponent *found = FindComponent(newName);
    if (found && found != component)
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(newName));
}

TComponent *TComponent::Components(int index) const {
    if (index < 0 || index >= FComponents.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FComponents.at(index);
}

int TComponent::ComponentIndex() const {
    return FOwner ? int(FOwner->FComponents.indexOf(const_cast<TComponent *>(this))) : -1;
}

TComponent *TComponent::FindComponent(const QString &name) const {
    if (name.isEmpty())
        return nullptr;
    for (TComponent *c : FComponents)
        if (c->FName.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent *component) {
    if (!component || component->FOwner == this)
        return;
    ValidateRename(component, QString(), component->FName);
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    Insert(component);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent *component) {
    if (!component || component->FOwner != this)
        return;
    Notification(component, TOperation::opRemove);
    Remove(component);
}

void TComponent::Insert(TComponent *component) {
    FComponents.append(component);
    component->FOwner = this;
}

void TComponent::Remove(TComponent *component) {
    FComponents.removeOne(component);
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.isEmpty()) {
        TComponent *c = FComponents.last();
        // One that watches or is watched tells its siblings; the rest go quietly.
        if (c->InState(TComponentStateItem::csFreeNotification))
            RemoveComponent(c);
        else
            Remove(c);
        delete c;
    }
}

void TComponent::FreeNotification(TComponent *component) {
    if (!component || component == this)
        return;
    // Components of one owner already hear of each other through the owner.
    if (!FOwner || component->FOwner != FOwner) {
        if (!component->FFreeNotifies.contains(this))
            component->FFreeNotifies.append(this);
        if (!FFreeNotifies.contains(component))
            FFreeNotifies.append(component);
    }
    SetState(TComponentStateItem::csFreeNotification, true);
}

void TComponent::RemoveFreeNotification(TComponent *component) {
    if (!component)
        return;
    FFreeNotifies.removeAll(component);
    component->FFreeNotifies.removeAll(this);
}

void TComponent::Notification(TComponent *component, TOperation operation) {
    if (operation == TOperation::opRemove && component)
        RemoveFreeNotification(component);
    // Copied: a handler may free components of ours.
    const QList<TComponent *> owned = FComponents;
    for (qsizetype i = owned.size() - 1; i >= 0; --i) {
        // Still in its place unless a handler freed something: no search then, so that an owner
        // of many components hears of each insertion in linear time.
        const bool Kept = i < FComponents.size() && FComponents.at(i) == owned.at(i);
        if (Kept || FComponents.contains(owned.at(i)))
            owned.at(i)->Notification(component, operation);
    }
}

bool TComponent::InState(TComponentStateItem item) const {
    return (FComponentState & StateBit(item)) != 0;
}

void TComponent::SetState(TComponentStateItem item, bool on) {
    if (on)
        FComponentState |= StateBit(item);
    else
        FComponentState &= ~StateBit(item);
}

void TComponent::Loading() {
    SetState(TComponentStateItem::csLoading, true);
}

void TComponent::Loaded() {
    SetState(TComponentStateItem::csLoading, false);
}

QString TComponent::GetNamePath() const {
    return FName;
}

TPersistent *TComponent::GetOwner() const {
    return FOwner;
}

// ---- properties by name

namespace {

const TPropInfo &PropOrRaise(const TPersistent *instance, const QString &name) {
    const TPropInfo *p = instance ? instance->ClassInfo().FindProperty(name) : nullptr;
    if (!p)
        throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(name));
    return *p;
}

const TPropInfo &KindOrRaise(const TPersistent *instance, const QString &name, TTypeKind kind) {
    const TPropInfo &p = PropOrRaise(instance, name);
    if (p.Kind != kind)
        throw EPropertyError(QStringLiteral("Invalid property type: %1").arg(p.TypeName));
    return p;
}

void RaiseReadOnly(const TPropInfo &prop) {
    throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(prop.Name));
}

} // namespace

const TPropInfo *GetPropInfo(const TPersistent *instance, const QString &name) {
    return instance ? instance->ClassInfo().FindProperty(name) : nullptr;
}

QList<const TPropInfo *> GetPropList(const TPersistent *instance) {
    return instance ? instance->ClassInfo().PropList() : QList<const TPropInfo *>();
}

bool IsPublishedProp(const TPersistent *instance, const QString &name) {
    return GetPropInfo(instance, name) != nullptr;
}

Variant GetPropValue(TPersistent *instance, const TPropInfo &prop, bool preferStrings) {
    if (prop.Kind == TTypeKind::tkClass || !prop.Get)
        throw EPropertyError(QStringLiteral("Invalid property type: %1").arg(prop.TypeName));
    const Variant value = prop.Get(instance);
    if (preferStrings && prop.Kind == TTypeKind::tkEnumeration && prop.EnumInfo &&
        prop.EnumInfo != &BooleanEnumInfo())
        return prop.EnumInfo->Name(value.AsInteger());
    if (preferStrings && prop.Kind == TTypeKind::tkSet && prop.EnumInfo)
        return SetToString(*prop.EnumInfo, std::uint64_t(value.AsInt64()));
    return value;
}

Variant GetPropValue(TPersistent *instance, const QString &name, bool preferStrings) {
    return GetPropValue(instance, PropOrRaise(instance, name), preferStrings);
}

void SetPropValue(TPersistent *instance, const TPropInfo &prop, const Variant &value) {
    if (prop.Kind == TTypeKind::tkClass)
        throw EPropertyError(QStringLiteral("Invalid property type: %1").arg(prop.TypeName));
    if (!prop.Set)
        RaiseReadOnly(prop);
    if (prop.Kind == TTypeKind::tkEnumeration && prop.EnumInfo && VarIsStr(value)) {
        const int ordinal = prop.EnumInfo->Value(value.AsString().trimmed());
        if (ordinal < 0)
            throw EPropertyConvertError(
                QStringLiteral("Invalid property element: %1").arg(value.AsString()));
        prop.Set(instance, Variant(ordinal));
        return;
    }
    if (prop.Kind == TTypeKind::tkEnumeration && prop.EnumInfo &&
        prop.EnumInfo != &BooleanEnumInfo()) {
        const int ordinal = value.AsInteger();
        if (prop.EnumInfo->Name(ordinal).isEmpty())
            throw EPropertyConvertError(
                QStringLiteral("Invalid property element: %1").arg(ordinal));
        prop.Set(instance, Variant(ordinal));
        return;
    }
    if (prop.Kind == TTypeKind::tkSet && prop.EnumInfo && VarIsStr(value)) {
        prop.Set(instance, Variant(std::int64_t(StringToSet(*prop.EnumInfo, value.AsString()))));
        return;
    }
    prop.Set(instance, value);
}

void SetPropValue(TPersistent *instance, const QString &name, const Variant &value) {
    SetPropValue(instance, PropOrRaise(instance, name), value);
}

QString GetEnumProp(TPersistent *instance, const QString &name) {
    const TPropInfo &p = KindOrRaise(instance, name, TTypeKind::tkEnumeration);
    const Variant value = p.Get(instance);
    // A Boolean's variant is True or False, whose ordinals are 1 and 0.
    return p.EnumInfo->Name(VarType(value) == varBoolean ? int(value.AsBoolean())
                                                         : value.AsInteger());
}

void SetEnumProp(TPersistent *instance, const QString &name, const QString &value) {
    SetPropValue(instance, KindOrRaise(instance, name, TTypeKind::tkEnumeration), Variant(value));
}

QString GetSetProp(TPersistent *instance, const QString &name, bool brackets) {
    const TPropInfo &p = KindOrRaise(instance, name, TTypeKind::tkSet);
    return SetToString(*p.EnumInfo, std::uint64_t(p.Get(instance).AsInt64()), brackets);
}

void SetSetProp(TPersistent *instance, const QString &name, const QString &value) {
    SetPropValue(instance, KindOrRaise(instance, name, TTypeKind::tkSet), Variant(value));
}

TObject *GetObjectProp(TPersistent *instance, const QString &name) {
    return KindOrRaise(instance, name, TTypeKind::tkClass).GetObject(instance);
}

void SetObjectProp(TPersistent *instance, const QString &name, TObject *value) {
    const TPropInfo &p = KindOrRaise(instance, name, TTypeKind::tkClass);
    if (!p.SetObject)
        RaiseReadOnly(p);
    p.SetObject(instance, value);
}

// ---- class registry

namespace {

struct TClassRegistry {
    QMutex Lock;
    QHash<QString, const TClassInfo *> Classes; // by lower-case name
};

TClassRegistry &Registry() {
    static TClassRegistry registry;
    return registry;
}

} // namespace

void RegisterClass(const TClassInfo &info) {
    TClassRegistry &r = Registry();
    QMutexLocker lock(&r.Lock);
    const QString key = info.ClassName().toLower();
    const TClassInfo *existing = r.Classes.value(key);
    if (existing == &info)
        return;
    if (existing)
        throw EFilerError(QStringLiteral("A class named %1 already exists").arg(info.ClassName()));
    r.Classes.insert(key, &info);
}

void RegisterClasses(std::initializer_list<const TClassInfo *> classes) {
    for (const TClassInfo *c : classes)
        RegisterClass(*c);
}

void UnRegisterClass(const TClassInfo &info) {
    TClassRegistry &r = Registry();
    QMutexLocker lock(&r.Lock);
    const QString key = info.ClassName().toLower();
    if (r.Classes.value(key) == &info)
        r.Classes.remove(key);
}

const TClassInfo *GetClass(const QString &className) {
    TClassRegistry &r = Registry();
    QMutexLocker lock(&r.Lock);
    return r.Classes.value(className.toLower());
}

const TClassInfo &FindClass(const QString &className) {
    const TClassInfo *info = GetClass(className);
    if (!info)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
    return *info;
}

TClassRegistrar::TClassRegistrar(std::initializer_list<const TClassInfo *> classes)
    : FClasses(classes) {
    for (const TClassInfo *c : std::as_const(FClasses))
        RegisterClass(*c);
}

TClassRegistrar::~TClassRegistrar() {
    for (const TClassInfo *c : std::as_const(FClasses))
        UnRegisterClass(*c);
}
