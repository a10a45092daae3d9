#pragma once

#include "uChartsConsts.h"

#include <QString>

// The identifiers of the chart's patient alerts.
class TPatientAlertChartsConsts {
public:
    TPatientAlertChartsConsts();
    ~TPatientAlertChartsConsts();
    TPatientAlertChartsConsts(const TPatientAlertChartsConsts &) = delete;
    TPatientAlertChartsConsts &operator=(const TPatientAlertChartsConsts &) = delete;

private:
    TChartsConstsLife FLife{"TPatientAlertChartsConsts"};

public:
    // The item ID of the place "Central Tab - Charts" where chosen alerts appear.
    const QString CentralTabCharts;
};

// Built on the first call (the module's load makes it, building the chart alert item) and
// freed when the module unloads.
TPatientAlertChartsConsts *PatientAlertChartsConsts();
void FreePatientAlertChartsConsts();
