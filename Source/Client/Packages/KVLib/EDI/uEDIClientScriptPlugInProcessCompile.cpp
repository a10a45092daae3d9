/*
 * Describes the PROCESSES object to the script compiler: a single function that starts a program,
 * waits and answers an integer. Nothing is started here; the wrapper just carries the heading into
 * the shared compile list.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// Programs: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInProcessCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInProcessCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Called ahead of the base constructor, hence static.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("PROCESSES");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInProcessExecute");
        D.Methods = {
            QStringLiteral("function CreateProcessAndWait(const FileName: string; const Hide: "
                           "boolean): integer;"),
        };
        return D;
    }
};

namespace {
// Order 4 means init_priority 60104, after 60103 and before 60105.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInProcessCompileWrapper>
    TEDIClientScriptPlugInProcessCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(4);
} // namespace
