/*
 * Presents a TCP connection to the script compiler as the TCP object, with headings to connect,
 * write, read a byte count and wait for a string. No socket is opened here; the registrar below
 * only places the declarations in the shared compile list.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// TCP: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInTCPCompileWrapper : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInTCPCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Static, because the base constructor consumes the result before this object exists.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("TCP");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInTCPExecute");
        D.Methods = {
            QStringLiteral("function Connect(const Addr: string; const Port: integer): boolean;"),
            QStringLiteral("function Connected: boolean;"),
            QStringLiteral("procedure Disconnect;"),
            QStringLiteral("procedure Write(const SomeStr: string);"),
            QStringLiteral("function Read(const ByteCount: integer): string;"),
            QStringLiteral("function WaitFor(const AStr: string; AReadTimeout: integer): string;"),
        };
        return D;
    }
};

namespace {
// Order 6 gives init_priority 60106, directly after 60105.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInTCPCompileWrapper>
    TEDIClientScriptPlugInTCPCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(6);
} // namespace
