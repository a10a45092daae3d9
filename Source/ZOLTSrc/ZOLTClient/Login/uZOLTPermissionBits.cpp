/*
 * Tests several permission bits at once and without any message to the user, leaving the answer to
 * the login when it offers IZOLTPermissionBits.
 */
#include "uZOLTPermissionBits.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTPermissions.h"

bool ZOLTHoldsPermissionBits(const QString &ItemName, std::int32_t Bits) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return false;
    TInterfacePtr<IZOLTPermissionBits> Holder;
    if (Supports(Globals->Login.get(), Holder))
        return Holder->HoldsBits(ItemName, Bits);
    TZOLTPermissions *List = Globals->Login->Permissions();
    const TZOLTDataListItem *Item = List ? List->LookUp(ItemName) : nullptr;
    if (!Item)
        return false;
    TInterfacePtr<IZOLTSessionEmergencyAccess> Emergency;
    if (List->ConfigLookupID == 1 ||
        (Supports(Globals->Login.get(), Emergency) && Emergency->EmergencyAccess().Enabled))
        return true;
    // All bits must be present: a value of 15 asked for 17 leaves 15 & 17 = 1, so the answer is
    // false.
    return (Item->AsInteger() & Bits) == Bits;
}
