#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Objects.h"

#include <QString>

// What the scheduling module hands the plug-in items of an appointment's pop-up menu (the
// EMR module creates an encounter, billing opens the account). The caller makes, fills and
// frees the object around the call.
class KVLIB_EXPORT TSchedulingPlugInPassObj : public TObject {
public:
    ~TSchedulingPlugInPassObj() override;

    int AppointmentID = 0;
    int PatientID = 0;
    // The provider of the appointment's resource.
    int DoctorID = 0;
    int ReferDoctorID = 0;
    QString ReasonForAppointment;
};

class KVLIB_EXPORT ISchedulerPlugInItemIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{B85EE2A6-9202-46C4-B5B3-7AA998AEDC31}")
    virtual void Execute(TSchedulingPlugInPassObj *PassObj) = 0;
};
