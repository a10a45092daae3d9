#pragma once

// The patient-alert places of scheduling and the alert panel of Central's "Appointments" group.

#include "uCentralInclude.h"

#include "uZOLTPlugInClientHelper.h"

#include <QString>

class TPatientAlertScheduleConsts {
public:
    TPatientAlertScheduleConsts();
    ~TPatientAlertScheduleConsts();
    TPatientAlertScheduleConsts(const TPatientAlertScheduleConsts &) = delete;
    TPatientAlertScheduleConsts &operator=(const TPatientAlertScheduleConsts &) = delete;

    // The item IDs of the places "Appointment Editor" and "Central Tab - Appointments".
    const QString AppointmentEditor;
    const QString CentralTabAppointments;
};

// Built on the first call and freed when the module unloads.
TPatientAlertScheduleConsts *PatientAlertScheduleConsts();
void FreePatientAlertScheduleConsts();

// Puts an alert panel named "AlertPanel" on the tabs of the "Appointments" group and fills it,
// with its pop-ups at once, each time such a tab gets the focus. Other groups cost nothing.
class TCentralTabNotificationScheduleWrapper : public TZOLTInterfacedObject,
                                               public ICentralTabNotification,
                                               public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, ICentralTabNotification, IZOLTPlugInItemIntf)

public:
    void TabCreated(QWidget *Tab, const QString &GrpIdx, std::int32_t PatientID) override;
    void TabFocused(QWidget *Tab, const QString &GrpIdx, std::int32_t PatientID) override;
};

namespace PatientAlertSchedule {
// The hook in place of its stand-in under item "16D4A2C4DEE744C2B012547EA8447B1A".
void RegisterWindows();
} // namespace PatientAlertSchedule
