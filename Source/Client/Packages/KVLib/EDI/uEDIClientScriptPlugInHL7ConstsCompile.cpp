#include "uEDIClientScriptPlugInWrapperListCompile.h"

#include "ZOLT.HL7.Include.Shared.h"

// The HL7 order format: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInHL7ConstsCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInHL7ConstsCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.Constants.append({QStringLiteral("ftHL7ORM"), HL7ConstsShared().ORM.FormatID});
        return D;
    }
};

namespace {
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInHL7ConstsCompileWrapper>
    TEDIClientScriptPlugInHL7ConstsCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(8);
} // namespace
