/*
 * Sets the one fixed item ID and leaves building, sharing and freeing its holder to
 * TZOLTConstsFactory; callers must not delete the pointer.
 */
#include "PatientAlert.Charts.h"

TPatientAlertChartsConsts::TPatientAlertChartsConsts()
    : CentralTabCharts(QStringLiteral("22802001636E4993A8182ABCDCE72410")) {}

TPatientAlertChartsConsts::~TPatientAlertChartsConsts() = default;

TPatientAlertChartsConsts *PatientAlertChartsConsts() {
    return TZOLTConstsFactory<TPatientAlertChartsConsts>::Instance();
}

void FreePatientAlertChartsConsts() {
    TZOLTConstsFactory<TPatientAlertChartsConsts>::FreeInstance();
}
