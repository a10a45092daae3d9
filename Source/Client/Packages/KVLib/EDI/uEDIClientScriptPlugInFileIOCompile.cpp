/*
 * Gives the script compiler the FILEIO object: headings for listing, sizing, copying, deleting,
 * reading and writing files and folders, none of which is carried out here. The base class
 * receives the finished declarations from Declare(), and the registrar at the end places the
 * wrapper in the shared compile list for as long as the library is loaded.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// Local files: compile side only; the EDI client agent binds the same names.
class TEDIClientScriptPlugInFileIOCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInFileIOCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Must stay static: the base constructor needs its result before this object is built.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("FILEIO");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInFileIOExecute");
        // Each QStringLiteral is one heading. The first two are split over two source lines, and
        // the compiler joins the pieces, so the space at the end of the first piece is part of the
        // heading.
        D.Methods = {
            QStringLiteral("procedure DirectoryList(const FileMask: string; Directory: string; "
                           "Directories: TStringList);"),
            QStringLiteral("procedure FileList(const FileMask: string; Directory: string; Files: "
                           "TStringList);"),
            QStringLiteral("function FileSize(const FileName: string): Int64;"),
            QStringLiteral("procedure DeleteFile(const FileName: string);"),
            QStringLiteral("function CopyFile(const FromFile, ToFile: string): boolean;"),
            QStringLiteral("procedure SaveStringToFile(const SomeText, Filename: string);"),
            QStringLiteral("function LoadStringFromFile(const Filename: string): string;"),
            QStringLiteral("function MakeTempFile: string;"),
            QStringLiteral("function ExtractFileName(const FileName: string): string;"),
            QStringLiteral("function CreateDirectory(const DirectoryPath: string): boolean;"),
            QStringLiteral("function DirectoryExists(const DirectoryPath: string): boolean;"),
            QStringLiteral("function RemoveDirectory(const DirectoryPath: string): boolean;"),
            QStringLiteral("function FileExists(const FileName: string): boolean;"),
        };
        return D;
    }
};

namespace {
// Order 2 gives init_priority 60102; a lower number registers earlier.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInFileIOCompileWrapper>
    TEDIClientScriptPlugInFileIOCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(2);
} // namespace
