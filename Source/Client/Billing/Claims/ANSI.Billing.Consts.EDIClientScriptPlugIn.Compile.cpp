/*
 * Publishes the file type IDs of the X12 276, 277, 835 and 837 sets as named constants to the EDI
 * client script compiler. The values are read from the shared billing constants, and a static
 * registrar object enters the wrapper when the program loads.
 */
#include "uANSIX12BillingConstsShared.h"
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// The X12 billing sets' EDI file types: compile side only; the EDI client agent binds the same
// names.
class TANSIBillingConstsEDIClientScriptPlugInCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TANSIBillingConstsEDIClientScriptPlugInCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Static because its result is an argument to the base constructor, which runs before this
    // object exists.
    static TEDIClientScriptDeclarations Declare() {
        const TANSIX12BillingConstsSharedServer &Sets = ANSIX12BillingConstsSharedServer();
        TEDIClientScriptDeclarations D;
        D.Constants.append({QStringLiteral("ftANSIX12276"), Sets.ANSI276.EDIFileTypeID});
        D.Constants.append({QStringLiteral("ftANSIX12277"), Sets.ANSI277.EDIFileTypeID});
        D.Constants.append({QStringLiteral("ftANSIX12835"), Sets.ANSI835.EDIFileTypeID});
        D.Constants.append({QStringLiteral("ftANSIX12837"), Sets.ANSI837.EDIFileTypeID});
        return D;
    }
};

namespace {
const TEDIClientScriptPlugInCompileRegistrar<TANSIBillingConstsEDIClientScriptPlugInCompileWrapper>
    TANSIBillingConstsEDIClientScriptPlugInCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(20);
} // namespace
