/*
 * Converts between an object's published properties and NAME=value text, with FList holding the
 * lines in between. Both directions walk the property list and share StoredName, so a name is
 * spelled alike when written and when read. GetAsString rebuilds FList from the properties;
 * SetAsString replaces it with the received text and then sets the properties. The Read and Write
 * methods work on FList alone and leave the properties as they are.
 */
#include "ZOLT.Notifications.Data.h"

#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"
#include "RTL/Variants.h"

KV_DEFINE_CLASS(TZOLTNotificationsData, TPersistent)

namespace {

bool IsIntegerKind(TTypeKind Kind) {
    return Kind == TTypeKind::tkInteger;
}

bool IsTextKind(TTypeKind Kind) {
    switch (Kind) {
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString:
        return true;
    default:
        return false;
    }
}

} // namespace

TZOLTNotificationsData::TZOLTNotificationsData() {
    // The text travels to and from the server, which joins the lines without a last break.
    FList.SetTrailingLineBreak(false);
}

TZOLTNotificationsData::~TZOLTNotificationsData() = default;

HRESULT TZOLTNotificationsData::QueryInterface(const TGUID &IID, void **Obj) {
    if (QueryInterfaceOf<IInterface>(this, IID, Obj))
        return S_OK;
    *Obj = nullptr;
    return E_NOINTERFACE;
}

int TZOLTNotificationsData::_AddRef() {
    return -1;
}

int TZOLTNotificationsData::_Release() {
    return -1;
}

QString TZOLTNotificationsData::FieldNameAttribute(const QString &) const {
    return QString();
}

QString TZOLTNotificationsData::StoredName(const QString &PropertyName) const {
    const QString Attribute = FieldNameAttribute(PropertyName);
    // With no attribute, a property FeedID is stored as FEEDID.
    return (Attribute.isEmpty() ? PropertyName : Attribute).toUpper();
}

QString TZOLTNotificationsData::GetAsString() {
    const QList<const TPropInfo *> Props = GetPropList(this);
    if (Props.isEmpty())
        throw EAssertionFailed(QStringLiteral("Object must have at least one published property"));
    // Drops lines left by SetAsString or the Write methods, so a value written by hand under a
    // name that is no published property does not survive this call.
    Clear();
    for (const TPropInfo *Prop : Props) {
        const QString Name = StoredName(Prop->Name);
        if (IsIntegerKind(Prop->Kind))
            WriteInteger(Name, GetPropValue(this, *Prop).AsInteger());
        else if (IsTextKind(Prop->Kind))
            WriteString(Name, VarToStr(GetPropValue(this, *Prop)));
        else
            throw Exception(QStringLiteral("Unsupported data type for fieldname: ") + Name);
    }
    return FList.Text();
}

void TZOLTNotificationsData::SetAsString(const QString &Text) {
    FList.SetText(Text);
    for (const TPropInfo *Prop : GetPropList(this)) {
        // GetAsString writes read-only properties as well, but they cannot be set, so their lines
        // are passed over here.
        if (Prop->IsReadOnly())
            continue;
        const QString Name = StoredName(Prop->Name);
        // A property of any other kind is skipped without an error here, whereas GetAsString
        // raises for it.
        if (IsIntegerKind(Prop->Kind))
            SetPropValue(this, *Prop, Variant(ReadInteger(Name)));
        else if (IsTextKind(Prop->Kind))
            SetPropValue(this, *Prop, Variant(ReadString(Name)));
    }
}

QString TZOLTNotificationsData::ReadString(const QString &Name) const {
    return FList.Values(Name.toUpper());
}

int TZOLTNotificationsData::ReadInteger(const QString &Name) const {
    // "12" gives 12, while "abc" or a missing name gives 0, so callers cannot tell a stored 0 from
    // an absent value.
    return StrToIntDef(ReadString(Name), 0);
}

void TZOLTNotificationsData::WriteString(const QString &Name, const QString &Value) {
    FList.SetValues(Name.toUpper(), Value);
}

void TZOLTNotificationsData::WriteInteger(const QString &Name, int Value) {
    WriteString(Name, QString::number(Value));
}

void TZOLTNotificationsData::Clear() {
    FList.Clear();
}
