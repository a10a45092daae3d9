#pragma once

#include "KVLibGlobal.h"
#include "uZOLTClientPersistedConfig.h"

#include <memory>

class TZOLTConnectionList;

// The persisted configuration with the workstation's server connections. Where they are kept is
// the descendant's (NeedConnectionList).
class KVLIB_EXPORT TZOLTClientPersistedConfigMW : public TZOLTClientPersistedConfig {
public:
    explicit TZOLTClientPersistedConfigMW(TInterfacePtr<IZOLTEncryption> AEncryption = {});
    ~TZOLTClientPersistedConfigMW() override;

    // The base's lists, then Connections from NeedConnectionList.
    void AddItemsToPersistedConfig() override;
    virtual std::unique_ptr<TZOLTConnectionList> NeedConnectionList() = 0;
    // The base's, then the connections.
    void ReadAll() override;
    void WriteAll() override;

    // Nil before Create.
    TZOLTConnectionList *Connections() const { return FConnections.get(); }

private:
    std::unique_ptr<TZOLTConnectionList> FConnections;
};
