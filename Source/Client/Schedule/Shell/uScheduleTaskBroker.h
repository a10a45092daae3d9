#pragma once

// The task action of "SFU" tasks ("Schedule follow-up appointment"): the task is taken over
// by the logged-in user and the scheduler opens, whose workspace lists it to drag onto the book.

#include "uTaskInclude.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Components.h"

class TScheduleFollowUpWrapper : public TZOLTInterfacedObject,
                                 public IZOLTPlugInItemIntf,
                                 public ITaskPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ITaskPlugInItemIntf)

public:
    void ExecuteTask(TTaskNotifier *Task) override;
};

// The unit's data module: it holds nothing.
class TdatScheduleTaskBroker : public TComponent {
    KV_CLASS(TdatScheduleTaskBroker, TComponent)

public:
    explicit TdatScheduleTaskBroker(TComponent *AOwner = nullptr);
    ~TdatScheduleTaskBroker() override;
};

namespace uScheduleTaskBroker {
// The action in place of its stand-in under the task type "SFU".
void RegisterWindows();
} // namespace uScheduleTaskBroker
