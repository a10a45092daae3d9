/*
 * Lets scripts compile calls that build, recognise and read HL7 acknowledgements through a
 * HL7AckLib variable. Only headings are held here, each taking the message as a string; the
 * registrar adds them to the shared compile list at load.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// HL7 acknowledgements: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInHL7AckLibCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInHL7AckLibCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Static because the base constructor takes its result before this object exists.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("HL7AckLib");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInHL7AckLibExecute");
        D.Methods = {
            QStringLiteral("function GenerateAckMessage(const AMessage: string): string;"),
            QStringLiteral("function IsAckMessage(const AMessage: string): boolean;"),
            QStringLiteral("function AckMessageValue(const AMessage: string): boolean;"),
        };
        return D;
    }
};

namespace {
// Registers at init_priority 60112, from 60100 plus 12.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInHL7AckLibCompileWrapper>
    TEDIClientScriptPlugInHL7AckLibCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(12);
} // namespace
