#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include <QString>

class IFlowsheetSvc;

// The flowsheet displays' names the windows share: data ID (also the permission key), tables
// and the messages a display's change sends to every open window.
namespace FlowsheetIDs {
inline constexpr char DataID[] = "Flowsheets";
inline constexpr char Displays[] = "CHFLWDIS";
inline constexpr char DisplayItems[] = "CHFLWDDT";
} // namespace FlowsheetIDs

namespace FlowsheetMessages {
// The first parameter a TGUIDNotifier with the display's ID.
inline constexpr int DisplaySaved = 106;
inline constexpr int DisplayDeleted = 107;
} // namespace FlowsheetMessages

// The client of the EMR server's flowsheet service, made for one call or a window's life.
class TFlowsheetSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TFlowsheetSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TFlowsheetSvcClient(TComponent *AOwner = nullptr);
    ~TFlowsheetSvcClient() override;

    TInterfacePtr<IFlowsheetSvc> Svc() const;
};
