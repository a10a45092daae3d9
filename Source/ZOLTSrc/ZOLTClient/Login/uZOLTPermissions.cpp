/*
 * Decides what the logged-in group may do, from one set of bits for each permission key. Keys,
 * names and default values are registered in the process-wide master list, and LoadFromMasterList
 * copies them into a login's list, so a permission registered after that load is missing there
 * until the next one. GetPermission then looks up the key, lets group 1 and emergency access
 * through, and otherwise tests a single bit. Unknown keys and refusals go to virtual hooks that do
 * nothing here.
 */
#include "uZOLTPermissions.h"

#include "RTL/SysUtils.h"

#include <memory>

namespace {

std::int32_t FlagBit(TZOLTPermissionFlag Flag) {
    switch (Flag) {
    case TZOLTPermissionFlag::perView:
        return TZOLTPermissionBits::View;
    case TZOLTPermissionFlag::perAdd:
        return TZOLTPermissionBits::Add;
    case TZOLTPermissionFlag::perEdit:
        return TZOLTPermissionBits::Edit;
    case TZOLTPermissionFlag::perDelete:
        return TZOLTPermissionBits::Delete;
    }
    // Reached only for a value outside the enumeration; no permission value has a bit in common
    // with 0, so the check ends in a refusal.
    return 0;
}

} // namespace

// TZOLTPermissions

TZOLTPermissions::TZOLTPermissions(const QString &ConfigName, IInterface *SessionObj)
    : TZOLTDataListDB(ConfigName) {
    if (!SessionObj)
        throw EAssertionFailed(QStringLiteral("TZOLTPermissions: no session object"));
    // A session without this interface is accepted; the pointer then stays empty, which is why
    // GetPermission tests it before use.
    Supports(SessionObj, FEmergencyAccess);
}

TZOLTPermissions::~TZOLTPermissions() = default;

HRESULT TZOLTPermissions::QueryInterface(const TGUID &IID, void **Obj) {
    if (QueryInterfaceOf<IZOLTPermissions, IInterface>(this, IID, Obj))
        return S_OK;
    *Obj = nullptr;
    return E_NOINTERFACE;
}

bool TZOLTPermissions::GetPermission(const QString &ItemName, TZOLTPermissionFlag Flag,
                                     bool Silent) {
    const TZOLTDataListItem *Item = LookUp(ItemName);
    // The key is checked before the group, so an unregistered key is refused even to group 1 and
    // during emergency access.
    if (!Item) {
        PermissionNotFound(ItemName);
        return false;
    }
    // Emergency access is read at each check, so switching it takes effect at once, without
    // reloading the list.
    if (ConfigLookupID == 1 || (FEmergencyAccess && FEmergencyAccess->EmergencyAccess().Enabled))
        return true;
    const std::int32_t Value = Item->AsInteger();
    // With a value of 17, perView finds 17 & 1 = 1 and passes, while perEdit finds 17 & 4 = 0 and
    // is refused.
    if (Value & FlagBit(Flag))
        return true;
    // The hook takes the opposite of Silent. The last argument becomes true when the execute bit
    // is set, as in 17 & 16 = 16.
    PermissionDenied(!Silent, Item->ItemDesc, Flag, Value & TZOLTPermissionBits::Execute);
    return false;
}

bool TZOLTPermissions::GetPermission(const QString &ItemName, int Level, bool ShowMessage) {
    TZOLTPermissionFlag Flag;
    // The level must be exactly one of the four bits: a sum such as 3 raises, and so does 16, as
    // no flag stands for the execute bit.
    switch (Level) {
    case TZOLTPermissionBits::View:
        Flag = TZOLTPermissionFlag::perView;
        break;
    case TZOLTPermissionBits::Add:
        Flag = TZOLTPermissionFlag::perAdd;
        break;
    case TZOLTPermissionBits::Edit:
        Flag = TZOLTPermissionFlag::perEdit;
        break;
    case TZOLTPermissionBits::Delete:
        Flag = TZOLTPermissionFlag::perDelete;
        break;
    default:
        throw Exception(QStringLiteral("Unhandled GetPermission Level: ") + QString::number(Level));
    }
    return GetPermission(ItemName, Flag, !ShowMessage);
}

void TZOLTPermissions::LoadFromMasterList(bool ClearExisting) {
    // Copying from a temporary, empty list is what empties this one; the process's master list is
    // not touched.
    if (ClearExisting)
        CopyItemsFrom(TZOLTPermissionsMasterList());
    const TZOLTPermissionsMasterList &Master = *ZOLTPermissionsMasterList();
    for (int I = 0; I < Master.Count(); ++I) {
        const TZOLTDataListItem *Source = Master.Items(I);
        TZOLTDataListItem *Item =
            AddConfigItem(Source->ItemName, Source->ItemDesc, std::int32_t(0));
        Item->SetValue(Source->Value());
        // The default is set to the same value as the item itself, so both start out equal.
        Item->DefaultValue = Source->Value();
    }
}

// The items themselves stay, so a check after this is an ordinary refusal and not an unknown key.
void TZOLTPermissions::ClearValues() {
    for (int I = 0; I < Count(); ++I) {
        TZOLTDataListItem *Item = Items(I);
        Item->SetAsInteger(0);
        // Reset after the value is set, so that the zeroing itself cannot leave the item marked as
        // modified.
        Item->Modified = false;
    }
}

// This and OnDecryptString have to remain each other's inverse, or stored text would not read
// back.
QString TZOLTPermissions::OnEncryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

QString TZOLTPermissions::OnDecryptString(const QString &Value, const TZOLTDataListItem &) {
    return Value;
}

// A group that was never written yields an empty string. The configuration name is not part of the
// key, as each list has its own store.
QString TZOLTPermissions::OnReadConfigFromDB(const QString &, int LookupID) {
    return FStored.value(LookupID);
}

void TZOLTPermissions::OnWriteConfigFromDB(const QString &, int LookupID, const QString &Value) {
    FStored.insert(LookupID, Value);
}

void TZOLTPermissions::PermissionDenied(bool, const QString &, TZOLTPermissionFlag, bool) {}

void TZOLTPermissions::PermissionNotFound(const QString &) {}

// TZOLTPermissionsMasterList

TZOLTPermissionsMasterList::TZOLTPermissionsMasterList()
    : TZOLTDataListDB(QString()) {}

TZOLTPermissionsMasterList::~TZOLTPermissionsMasterList() = default;

void TZOLTPermissionsMasterList::AddPermissionModify(const QString &PermID,
                                                     const QString &PermName) {
    InternalAddPermission(PermID, PermName, TZOLTPermissionBits::Modify);
}

void TZOLTPermissionsMasterList::AddPermissionExecute(const QString &PermID,
                                                      const QString &PermName) {
    InternalAddPermission(PermID, PermName, TZOLTPermissionBits::ExecuteItem);
}

void TZOLTPermissionsMasterList::InternalAddPermission(const QString &PermID,
                                                       const QString &PermName,
                                                       std::int32_t Value) {
    // The trimmed forms are compared and stored, while the error messages quote the texts as they
    // were passed.
    const QString ID = PermID.trimmed();
    const QString Name = PermName.trimmed();
    if (ID.isEmpty())
        throw Exception(QStringLiteral("PermID is blank.  PermName = ") + PermName);
    if (Name.isEmpty())
        throw Exception(QStringLiteral("PermName is blank.  PermID = ") + PermID);
    // The comparison is case-sensitive, so "Edit" and "EDIT" count as different. Checking the
    // whole list before adding means that a refused registration leaves it unchanged.
    for (int I = 0; I < Count(); ++I)
        if (Items(I)->ItemName == ID || Items(I)->ItemDesc == Name)
            throw Exception(QStringLiteral("PermID already added. PermID, PermName: ") + PermID +
                            QStringLiteral(", ") + PermName);
    AddConfigItem(ID, Name, Value);
}

void TZOLTPermissionsMasterList::RemovePermission(const QString &PermID) {
    // Keys are stored trimmed, so the argument has to be trimmed too, or it would match no entry.
    const QString ID = PermID.trimmed();
    if (!LookUp(ID))
        return;
    // Data lists only ever grow: the list is made again without the entry.
    TZOLTPermissionsMasterList Kept;
    // Entries go over in their order, so the same index means the same entry in both lists; the
    // loop that restores the descriptions depends on it.
    for (int I = 0; I < Count(); ++I)
        if (const TZOLTDataListItem *Item = Items(I); Item->ItemName != ID)
            Kept.AddConfigItem(Item->ItemName, Item->ItemDesc, Item->AsInteger());
    CopyItemsFrom(Kept);
    // Copying leaves the descriptions behind.
    for (int I = 0; I < Count(); ++I)
        Items(I)->ItemDesc = Kept.Items(I)->ItemDesc;
}

QString TZOLTPermissionsMasterList::OnEncryptString(const QString &Value,
                                                    const TZOLTDataListItem &) {
    return Value;
}

QString TZOLTPermissionsMasterList::OnDecryptString(const QString &Value,
                                                    const TZOLTDataListItem &) {
    return Value;
}

QString TZOLTPermissionsMasterList::OnReadConfigFromDB(const QString &, int) {
    return QString();
}

void TZOLTPermissionsMasterList::OnWriteConfigFromDB(const QString &, int, const QString &) {}

// The list is created inside the first call, so units can register from their static initializers
// whatever order those run in.
TZOLTPermissionsMasterList *ZOLTPermissionsMasterList() {
    static const auto Instance = std::make_unique<TZOLTPermissionsMasterList>();
    return Instance.get();
}
