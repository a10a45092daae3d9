#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IExamRoomSvc;

// The scheduling library's exam rooms' service: deletes a room. Made for one call and freed right
// after.
class TExamRoomSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TExamRoomSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TExamRoomSvcClient(TComponent *AOwner = nullptr);
    ~TExamRoomSvcClient() override;

    // Held while the client lives.
    TInterfacePtr<IExamRoomSvc> ExamRoomSvc;
};
