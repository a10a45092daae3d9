/*
 * Supplies the compile-time headings of the HashLib object, which hashes a string, a stream or a
 * file and answers text in each case. No hashing happens here; loading the library registers the
 * wrapper and unloading it removes it.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// Hashing: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInHashLibCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInHashLibCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Evaluated before the base part is constructed, so it may not use instance state.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("HashLib");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInHashLibExecute");
        D.Methods = {
            QStringLiteral("function HashStringAsHex(const SomeString: string): string;"),
            QStringLiteral("function HashStreamAsHex(AStream: TStream): string;"),
            QStringLiteral("function HashFileAsHex(AFileName: string): string;"),
        };
        return D;
    }
};

namespace {
// Ten on top of 60100 gives init_priority 60110.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInHashLibCompileWrapper>
    TEDIClientScriptPlugInHashLibCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(10);
} // namespace
