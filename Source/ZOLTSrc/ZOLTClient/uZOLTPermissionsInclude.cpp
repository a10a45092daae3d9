#include "uZOLTPermissionsInclude.h"

#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

TInterfacePtr<IZOLTPermissions> ZOLTPermissions() {
    TInterfacePtr<IZOLTPermissions> result;
    if (TZOLTGlobals *globals = ZOLTGlobals(); globals && globals->Login)
        Supports(globals->Login.get(), result);
    return result;
}
