#pragma once

#include "KelvaUpdLib_Intf.h"

#include "RO/EventRepository.h"

// The updater's service object. The update is started by the updater's own timer, so the one
// operation does nothing: a client calls it to see that the updater answers.
class TUpdateSvc : public TUpdateSvc_ServiceImpl {
public:
    explicit TUpdateSvc(const TInterfacePtr<TROMemoryEventRepository> &Repository);
    ~TUpdateSvc() override;

    void StartUpdateProcess() override;

private:
    TInterfacePtr<TROMemoryEventRepository> FRepository;
};
