#include "uEDIClientScriptEngineCompile.h"

#include "uEDIClientScriptPlugInWrapperListCompile.h"

#include "Script/ScriptComponent.h"

KV_DEFINE_CLASS(TEDIClientScriptEngineCompile, TdatZOLTScriptEngine)

TEDIClientScriptEngineCompile::TEDIClientScriptEngineCompile(TComponent *AOwner)
    : TdatZOLTScriptEngine(AOwner) {
    PSScript()->SetUnits(Script::suClasses | Script::suStreams | Script::suFileAccess |
                         Script::suDateUtils);
}

TEDIClientScriptEngineCompile::~TEDIClientScriptEngineCompile() = default;

TZOLTScriptEnginePlugInWrapperList *TEDIClientScriptEngineCompile::NeedPlugInWrapperList() {
    return EDIClientScriptPlugInWrapperListCompile();
}
