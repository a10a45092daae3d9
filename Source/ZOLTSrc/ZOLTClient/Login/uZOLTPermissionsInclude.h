#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

// What a permission check asks for; each is one bit of a permission's value.
enum class TZOLTPermissionFlag { perView, perAdd, perEdit, perDelete };

// The permission questions the windows ask of the login's permission list. A refusal that is
// not silent tells the user why before the answer comes back; an unknown key raises.
class KVLIB_EXPORT IZOLTPermissions : public virtual IInterface {
public:
    KV_INTERFACE_ID("{3B8F6A52-0C1D-4E7A-9F25-6D4B1E8C7A03}")
    virtual bool GetPermission(const QString &ItemName, TZOLTPermissionFlag Flag, bool Silent) = 0;
};

// The permission list of the globals' login, or nil when there is no login or it offers none.
KVLIB_EXPORT TInterfacePtr<IZOLTPermissions> ZOLTPermissions();

// A window's question for its permission Key: an empty key needs no right; without a permission
// list nothing is granted and it raises, naming Owner (the asking window's class).
KVLIB_EXPORT bool ZOLTCheckPermission(const QString &Owner, const QString &Key,
                                      TZOLTPermissionFlag Flag, bool Silent);
