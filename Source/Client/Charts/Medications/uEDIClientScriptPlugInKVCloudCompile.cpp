/*
 * Describes the script variable KVCloud to the EDI script compiler: its class name, record types
 * and routine signatures, written as Pascal declarations. Declare builds the description, the
 * constructor hands it to the base class, and a static object at the end registers the wrapper.
 * The routines are only declared here, not implemented.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

// The cloud e-prescribing relay, "KVCloud": compile side only; the EDI client agent binds the
// same names and speaks to the relay.
class TEDIClientScriptPlugInKVCloudCompileWrapper
    : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TEDIClientScriptPlugInKVCloudCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(Declare()) {}

private:
    // Static because it runs to produce the base class's argument, before this object is
    // constructed.
    static TEDIClientScriptDeclarations Declare() {
        TEDIClientScriptDeclarations D;
        D.VariableName = QStringLiteral("KVCloud");
        D.ClassName = QStringLiteral("TEDIClientScriptPlugInKVCloudExecute");
        D.Types = {
            QStringLiteral("DataAgg = record DataID, PurposeID, FormatID, OriginalFilename: "
                           "string; FileSize: integer; end;"),
            // What DeliveredData answers: one delivery confirmation of the relay.
            QStringLiteral("Delivered = record MessageID: string; DeliveryDateTime: TDateTime; "
                           "StatusText: string; end;"),
        };
        // DataAggData and DeliveredData return the records declared above by name, so renaming a
        // record means changing both places. A changed signature must also be matched by the agent
        // that binds it.
        D.Methods = {
            QStringLiteral("procedure SendERx(const CustomerID: string; const NCPDPData: string);"),
            QStringLiteral("procedure SetupComms(const Hostname: string; const Port: integer);"),
            QStringLiteral("procedure DataAggAdd(const ServiceID, PurposeID, DestinationID, "
                           "FormatID, OriginalFileName, LocalFileName: string);"),
            QStringLiteral("function DataAggList(const ServiceID, PurposeID: string): boolean;"),
            QStringLiteral("function DataAggData: DataAgg;"),
            QStringLiteral("procedure DataAggNext;"),
            QStringLiteral("function DataAggEOF: boolean;"),
            QStringLiteral("function DataAggGet(const DataID: string): string;"),
            QStringLiteral("function DeliveredList(const ServiceID, PurposeID: string): boolean;"),
            QStringLiteral("function DeliveredData: Delivered;"),
            QStringLiteral("procedure DeliveredNext;"),
            QStringLiteral("function DeliveredEOF: boolean;"),
        };
        return D;
    }
};

namespace {
// Exists for its constructor, which runs during static initialisation; no code refers to it by
// name.
const TEDIClientScriptPlugInCompileRegistrar<TEDIClientScriptPlugInKVCloudCompileWrapper>
    KVCloudCompileRegistrar;
} // namespace
