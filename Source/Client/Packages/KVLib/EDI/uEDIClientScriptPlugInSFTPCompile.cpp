/*
 * Holds the headings scripts compile against for the SFTP object and registers them while the
 * library is loaded. They resemble those of the FTP object but are not interchangeable with them,
 * so a script moved from one to the other may need its calls changed.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// SFTP: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInSFTPCompileWrapper : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInSFTPCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Static because its result feeds the base constructor.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("SFTP");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInSFTPExecute");
        // ChDir takes a second argument, Relative, which the FTP heading lacks, and Delete and
        // ListDirectories have no FTP counterpart.
        D.Methods = {
            QStringLiteral("function Connect(Addr, User, Pwd: string; Passive: boolean): boolean;"),
            QStringLiteral("function Connected: boolean;"),
            QStringLiteral("function Put(FileName: string): boolean;"),
            QStringLiteral("function ChDir(Dir: string; Relative: boolean): boolean;"),
            QStringLiteral("function Delete(FileName: string): boolean;"),
            QStringLiteral("function Get(FileName, Dest: string): boolean;"),
            QStringLiteral("function List(ADest: TStringList; ASpec: string): boolean;"),
            QStringLiteral("function ListDirectories(ADest: TStringList; ASpec: string): boolean;"),
            QStringLiteral("procedure Disconnect;"),
        };
        return D;
    }
};

namespace {
// Registers at init_priority 60109.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInSFTPCompileWrapper>
    TEDIClientScriptPlugInSFTPCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(9);
} // namespace
