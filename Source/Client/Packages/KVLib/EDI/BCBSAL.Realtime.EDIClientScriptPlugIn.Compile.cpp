/*
 * Declares what a script sees of a payer's real-time eligibility check: one object variable, its
 * request procedure and the file type of the response. A registrar at namespace scope puts the
 * declarations forward during static initialisation.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

#include "EDI/bcbsal_eligibility_include_shared.h"

// The payer's real-time eligibility: compile side only; the EDI client agent binds the same names.
class TBCBSALRealtimeEDIClientScriptPlugInCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TBCBSALRealtimeEDIClientScriptPlugInCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("BCBSALRealtime");
        D.ClassName = QStringLiteral("TBCBSALRealtimeEDIClientScriptPlugInExecute");
        // The declaration is Pascal text inside a string, so the C++ compiler cannot catch a
        // mistake in it. Its name and parameters must agree with what the executing side binds.
        D.Methods = {
            QStringLiteral("procedure EligibilityRequest(const UserID: string; const "
                           "RequestDataFilename: string; const ResponseDataFilename: string);"),
        };
        D.Constants.append({QStringLiteral("ftBCBSALEligibilityResponse"),
                            QString::fromLatin1(ftBCBSALEligibilityResponse)});
        return D;
    }
};

namespace {
const TEDIClientScriptPlugInCompileRegistrar<TBCBSALRealtimeEDIClientScriptPlugInCompileWrapper>
    TBCBSALRealtimeEDIClientScriptPlugInCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(11);
} // namespace
