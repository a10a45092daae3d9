/*
 * Makes the LOG object known to the script compiler, with one procedure for each of three message
 * levels. The texts are declarations only, passed through the base constructor and registered by
 * the static object below.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// Log: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInLogCompileWrapper : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInLogCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Static, as no instance exists yet when the base constructor's argument is worked out.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("LOG");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInLogExecute");
        D.Methods = {
            QStringLiteral("procedure Information(const Msg: string);"),
            QStringLiteral("procedure Error(const Msg: string);"),
            QStringLiteral("procedure Warning(const Msg: string);"),
        };
        return D;
    }
};

namespace {
// The lowest order number here, 1, gives init_priority 60101.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInLogCompileWrapper>
    TEDIClientScriptPlugInLogCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(1);
} // namespace
