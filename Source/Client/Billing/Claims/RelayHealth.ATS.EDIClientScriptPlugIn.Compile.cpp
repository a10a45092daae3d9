/*
 * Registers with the script compiler a RelayHealthATS variable that has one EligibilityRequest
 * procedure, given only as names and signature text, so a script using it can be compiled without
 * any request being made here.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// The clearinghouse's eligibility requests: compile side only; the EDI client agent runs the call.
class TRelayHealthATSEDIClientScriptPlugInCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TRelayHealthATSEDIClientScriptPlugInCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Static because it runs as the base constructor's argument, before this object's own part
    // exists.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("RelayHealthATS");
        D.ClassName = QStringLiteral("TRelayHealthATSEDIClientScriptPlugInExecute");
        D.Methods = {
            QStringLiteral("procedure EligibilityRequest(const UserID, Password, SubmitterID, "
                           "RequestDataFilename, ResponseDataFilename: string);"),
        };
        return D;
    }
};

namespace {
const TEDIClientScriptPlugInCompileRegistrar<TRelayHealthATSEDIClientScriptPlugInCompileWrapper>
    TRelayHealthATSEDIClientScriptPlugInCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(21);
} // namespace
