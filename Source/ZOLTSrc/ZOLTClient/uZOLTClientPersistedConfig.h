#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

// The workstation's persisted configuration, which the globals hold and free. Its setting
// lists, module list and connections, kept by the local client service, come with the
// workstation configuration itself; until then it is an empty base for the globals' hook.
class KVLIB_EXPORT TZOLTClientPersistedConfig : public TObject {
public:
    TZOLTClientPersistedConfig();
    ~TZOLTClientPersistedConfig() override;
};
