/*
 * Declares the SERVER object through which scripts hand over files to process and work through
 * outgoing ones. The headings are plain text for the compiler; the service calls behind them are
 * not made here. The wrapper joins the shared compile list at load through the registrar.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// The application server's EDI client service: compile side only; the EDI client agent binds the
// same names.
class TEDIClientScriptPlugInServerCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInServerCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Runs before the base part is built, so it has to be static.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("SERVER");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInServerExecute");
        // Most outgoing calls name no file, while OutgoingFileDelivered takes an EDIFileID; a
        // script must therefore pass the ID only there.
        D.Methods = {
            QStringLiteral("procedure AddFileToProcess(const FileName, FormatID: string);"),
            QStringLiteral("procedure ProcessFiles;"),
            QStringLiteral("function CheckForOutgoing: boolean;"),
            QStringLiteral("function OutgoingFileID: string;"),
            QStringLiteral("function OutgoingFormatID: string;"),
            QStringLiteral("function OutgoingFileName: string;"),
            QStringLiteral("function OutgoingFileNext: boolean;"),
            QStringLiteral("function LocalFileName: string;"),
            QStringLiteral("procedure OutgoingFileProcessed;"),
            QStringLiteral("procedure OutgoingFileSent;"),
            QStringLiteral("procedure OutgoingFileDelivered(const EDIFileID: string);"),
        };
        return D;
    }
};

namespace {
// Order 3 gives init_priority 60103.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInServerCompileWrapper>
    TEDIClientScriptPlugInServerCompileRegistrar KV_EDI_SCRIPT_UNIT_ORDER(3);
} // namespace
