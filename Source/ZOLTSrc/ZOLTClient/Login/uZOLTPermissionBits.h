#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>

// The bits of a permission the logged-in group holds, for checks beyond the four flags of the
// permission questions (the execute bit of an action, which those answer with the view bit).
class KVLIB_EXPORT IZOLTPermissionBits : public virtual IInterface {
public:
    KV_INTERFACE_ID("{9A41C2E6-5B7D-4F13-8E0A-2C6D9B3F4E71}")
    virtual bool HoldsBits(const QString &ItemName, std::int32_t Bits) const = 0;
};

// Whether the globals' login holds every bit of Bits for the key: through its
// IZOLTPermissionBits when it offers one, else from its permission list, where group 1 and a
// session's emergency access hold everything; false without a login or for an unknown key.
KVLIB_EXPORT bool ZOLTHoldsPermissionBits(const QString &ItemName, std::int32_t Bits);
