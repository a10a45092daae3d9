/*
 * Tells the script compiler about an FTP object: a variable name, an execute class name and Pascal
 * headings, with no transfer code here. A namespace-scope registrar builds the wrapper at library
 * load, puts it in the shared compile list and takes it out at unload.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// FTP: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInFTPCompileWrapper : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInFTPCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Static, since it runs as an argument of the base constructor, before this object's own part
    // exists.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("FTP");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInFTPExecute");
        D.Methods = {
            QStringLiteral("function Connect(Addr, User, Pwd: string; Passive: boolean): boolean;"),
            QStringLiteral("function Connected: boolean;"),
            QStringLiteral("function Put(FileName: string): boolean;"),
            QStringLiteral("function ChDir(Dir: string): boolean;"),
            QStringLiteral("function Get(FileName, Dest: string): boolean;"),
            QStringLiteral("function List(ADest: TStringList; ASpec: string): boolean;"),
            QStringLiteral("procedure Disconnect;"),
        };
        return D;
    }
};

namespace {
// Order 5 gives init_priority 60105, so this unit registers after 60104 and before 60106.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInFTPCompileWrapper>
    TEDIClientScriptPlugInFTPCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(5);
} // namespace
