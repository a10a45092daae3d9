/*
 * Declares the script constants for three X12 file types, so that scripts can be compiled against
 * their names. The values come from the shared X12 constants, and a registrar at namespace scope
 * puts the wrapper forward during static initialisation.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

#include "EDI/uANSIX12MainConstsShared.h"

// The X12 sets' EDI file types: compile side only; the EDI client agent binds the same names.
class TANSICommonConstsEDIClientScriptPlugInCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TANSICommonConstsEDIClientScriptPlugInCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // It has to be static: its result is an argument of the base constructor, so it runs before
    // any part of this object exists.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.Constants.append({QStringLiteral("ftANSIX12270"),
                            ANSIX12MainConstsSharedServer().ANSI270.EDIFileTypeID});
        D.Constants.append({QStringLiteral("ftANSIX12271"),
                            ANSIX12MainConstsSharedServer().ANSI271.EDIFileTypeID});
        D.Constants.append({QStringLiteral("ftANSIX12999"),
                            ANSIX12MainConstsSharedServer().ANSI999.EDIFileTypeID});
        return D;
    }
};

namespace {
const TEDIClientScriptPlugInCompileRegistrar<TANSICommonConstsEDIClientScriptPlugInCompileWrapper>
    TANSICommonConstsEDIClientScriptPlugInCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(7);
} // namespace
