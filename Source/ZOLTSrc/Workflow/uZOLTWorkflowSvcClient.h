#pragma once

#include "KVLibGlobal.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

#include <QString>

class IZOLTWorkflowSvc;
struct TKelvaRecordKind;

// The client of "ZOLTWorkflowSvc", made for one call and freed right after.
class KVLIB_EXPORT TZOLTWorkflowSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TZOLTWorkflowSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TZOLTWorkflowSvcClient(TComponent *AOwner = nullptr);
    ~TZOLTWorkflowSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IZOLTWorkflowSvc> ZOLTWorkflowSvc() const;
};

namespace ZOLTWorkflowInclude {
// "ZOLTWORKFLOWITEM": the data ID of workflow records and their modify permission.
KVLIB_EXPORT QString DataID();
} // namespace ZOLTWorkflowInclude

// The workflow records as the manager shows them ("WorkflowManager" of "ZOLTWorkflowSvc").
KVLIB_EXPORT const TKelvaRecordKind &ZOLTWorkflowRecordKind();
