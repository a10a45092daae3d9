#pragma once

// The ways into a patient's account from outside the billing windows: the "BBE" task (bill an
// encounter), the scheduler's "Open Account In Central" and the keyboard-wedge command "CBL".
// Each opens the patient's Central window on "Transactions" through OpenCentralToTab, which
// checks the Central window's right first.

#include "uCrossModuleIncludeScheduleClient.h"
#include "uTaskInclude.h"

#include "uZOLTPlugInClientHelper.h"

#include <QString>

#include <cstdint>

class TBillEncounterWrapper : public TZOLTInterfacedObject,
                              public IZOLTPlugInItemIntf,
                              public ITaskPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ITaskPlugInItemIntf)

public:
    // The account, then the visit editor on the task's encounter (DetailID), the task passed on.
    void ExecuteTask(TTaskNotifier *Task) override;
};

class TOpenAccountInCentralWrapper : public TZOLTInterfacedObject,
                                     public IZOLTPlugInItemIntf,
                                     public ISchedulerPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ISchedulerPlugInItemIntf)

public:
    void Execute(TSchedulingPlugInPassObj *PassObj) override;
};

// The patient number the wedge typed after "CBL"; 0 when it is not a number.
std::int32_t BillingWedgePatientID(const QString &Data);
