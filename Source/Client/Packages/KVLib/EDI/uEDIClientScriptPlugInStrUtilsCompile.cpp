/*
 * Adds ReplaceStr to what scripts can compile, as a free function and not as a method of a script
 * object.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// String utilities: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInStrUtilsCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInStrUtilsCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        // Goes into Functions, and VariableName and ClassName stay unset, since there is no object
        // to call it on.
        D.Functions << QStringLiteral(
            "function ReplaceStr(const AText, AFromText, AToText: string): string;");
        return D;
    }
};

namespace {
// Registers at init_priority 60113.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInStrUtilsCompileWrapper>
    TEDIClientScriptPlugInStrUtilsCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(13);
} // namespace
