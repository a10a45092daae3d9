#pragma once

#include "KVLibGlobal.h"

#include <QString>

class TZOLTConstListStr;

// The registry of data IDs: key = the data ID (e.g. "Providers"), name = the display name of
// one record of it ("Provider"). Made on first use; readers use the constant-list look-ups.
KVLIB_EXPORT TZOLTConstListStr &ZOLTDataIDsMasterList();

// Registers a data ID while the library that holds the registrar is loaded. Several units may
// register the same pair (the owning unit and a shared list both do); the entry stays until
// the last of them goes. The same data ID with another name, or another data ID with a name
// already taken, raises.
class KVLIB_EXPORT TZOLTDataIDRegistrar {
public:
    TZOLTDataIDRegistrar(const QString &DataID, const QString &DisplayName);
    ~TZOLTDataIDRegistrar();
    TZOLTDataIDRegistrar(const TZOLTDataIDRegistrar &) = delete;
    TZOLTDataIDRegistrar &operator=(const TZOLTDataIDRegistrar &) = delete;

private:
    QString FDataID;
};

// The same as functions: Add counts a registration of the pair, Remove takes one back.
KVLIB_EXPORT void ZOLTDataIDsAdd(const QString &DataID, const QString &DisplayName);
KVLIB_EXPORT void ZOLTDataIDsRemove(const QString &DataID);
