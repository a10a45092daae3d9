#pragma once

#include "ZOLT.ConstHelper.h"

// The record kinds the module writes to the change log, each also kept in a field of its name.
class TLogConstsSchedule : public TZOLTConstItemList {
public:
    TLogConstsSchedule();
    ~TLogConstsSchedule() override;

    ZOLT::ConstHelper::TZOLTConstItem *const Appointment;
    ZOLT::ConstHelper::TZOLTConstItem *const AppointmentEvent;
    ZOLT::ConstHelper::TZOLTConstItem *const AppointmentResource;
    ZOLT::ConstHelper::TZOLTConstItem *const AppointmentSlot;
    ZOLT::ConstHelper::TZOLTConstItem *const AppointmentType;
    ZOLT::ConstHelper::TZOLTConstItem *const ExamRoom;
    ZOLT::ConstHelper::TZOLTConstItem *const Recall;
};

// Built on the first call, freed when the module unloads.
TLogConstsSchedule *LogConstsSchedule();
void FreeLogConstsSchedule();
