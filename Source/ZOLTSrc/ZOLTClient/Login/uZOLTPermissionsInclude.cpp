/*
 * Finds the permission list behind the current globals' login and puts a single permission
 * question to it.
 */
#include "uZOLTPermissionsInclude.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "RTL/SysUtils.h"

TInterfacePtr<IZOLTPermissions> ZOLTPermissions() {
    TInterfacePtr<IZOLTPermissions> result;
    if (TZOLTGlobals *globals = ZOLTGlobals(); globals && globals->Login)
        Supports(globals->Login.get(), result);
    return result;
}

bool ZOLTCheckPermission(const QString &Owner, const QString &Key, TZOLTPermissionFlag Flag,
                         bool Silent) {
    // Tested before the lookup, so a window without a key passes even when no one is logged in.
    if (Key.isEmpty())
        return true;
    const TInterfacePtr<IZOLTPermissions> Permissions = ZOLTPermissions();
    if (!Permissions)
        throw Exception(Owner + QStringLiteral(": No permission list to check \"%1\"").arg(Key));
    return Permissions->GetPermission(Key, Flag, Silent);
}
