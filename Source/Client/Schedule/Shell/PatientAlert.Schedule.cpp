/*
 * Shows patient alerts on Central's appointment tabs: the alert panel is added when a tab is
 * created and filled when the tab gets the focus. The place ID needed for filling comes from a
 * shared constants object that TZOLTConstsFactory supplies. RegisterWindows makes the hook
 * available through an opener.
 */
#include "PatientAlert.Schedule.h"
#include "uPlugInIntfSchedule.h"
#include "uScheduleNeighbourWindows.h"

#include "uPatientAlertInclude.h"

#include "ZOLT.ConstHelper.h"

TPatientAlertScheduleConsts::TPatientAlertScheduleConsts()
    : AppointmentEditor(QStringLiteral("83BBB348CC5D4FCF9F9CFF0DEFE1F4B7"))
    , CentralTabAppointments(QStringLiteral("F909A342FD0B498E824501A39457983F")) {}

TPatientAlertScheduleConsts::~TPatientAlertScheduleConsts() = default;

TPatientAlertScheduleConsts *PatientAlertScheduleConsts() {
    return TZOLTConstsFactory<TPatientAlertScheduleConsts>::Instance();
}

void FreePatientAlertScheduleConsts() {
    TZOLTConstsFactory<TPatientAlertScheduleConsts>::FreeInstance();
}

// The patient ID is left unnamed because adding the panel does not need it; TabFocused passes the
// patient on.
void TCentralTabNotificationScheduleWrapper::TabCreated(QWidget *Tab, const QString &GrpIdx,
                                                        std::int32_t) {
    if (GrpIdx == QLatin1String(ScheduleGroups::Appointments))
        TPatientAlertHandlerInit::AddCentralTabAlertPanel(Tab);
}

void TCentralTabNotificationScheduleWrapper::TabFocused(QWidget *Tab, const QString &GrpIdx,
                                                        std::int32_t PatientID) {
    // This is the same group test as in TabCreated, so alerts are requested only for tabs of the
    // group that gets a panel.
    if (GrpIdx == QLatin1String(ScheduleGroups::Appointments))
        TPatientAlertHandlerInit::ShowCentralTabAlerts(
            Tab, PatientAlertScheduleConsts()->CentralTabAppointments, PatientID);
}

void PatientAlertSchedule::RegisterWindows() {
    // Every call of the opener makes a new wrapper, which has no fields of its own to share.
    ScheduleNeighbourWindows().SetOpener(QStringLiteral("16D4A2C4DEE744C2B012547EA8447B1A"), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TCentralTabNotificationScheduleWrapper>());
    });
}
