#pragma once

#include "KVLibGlobal.h"
#include "uZOLTScriptEngine.h"

// The engine EDI client scripts are compiled with while they are edited: the declarations of
// every registered wrapper, with the Classes unit (string lists, streams, files) and
// DateUtils. The scripts run in the EDI client agent, which offers the same names; there is
// no run-time side of them here.
class KVLIB_EXPORT TEDIClientScriptEngineCompile : public TdatZOLTScriptEngine {
    KV_CLASS(TEDIClientScriptEngineCompile, TdatZOLTScriptEngine)

public:
    explicit TEDIClientScriptEngineCompile(TComponent *AOwner = nullptr);
    ~TEDIClientScriptEngineCompile() override;

protected:
    TZOLTScriptEnginePlugInWrapperList *NeedPlugInWrapperList() override;
};
