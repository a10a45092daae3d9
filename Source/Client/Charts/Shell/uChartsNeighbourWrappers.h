#pragma once

#include "uChartsNeighbourWindows.h"

// The windows of the medication, order and template subsystems that this module registers or
// shows, under their own names: those subsystems replace the bodies, and no caller changes.
// Until then each says which subsystem brings it.

// An action stand-in of one subsystem.
template <TChartsNeighbourKind Kind> class TChartsNeighbourWrapper : public TChartsNeighbourAction {
public:
    TChartsNeighbourWrapper()
        : TChartsNeighbourAction(ChartsNeighbourText(Kind, QString())) {}
};

using TChartsMedicationsWrapper = TChartsNeighbourWrapper<TChartsNeighbourKind::nkMedications>;
using TChartsOrdersWrapper = TChartsNeighbourWrapper<TChartsNeighbourKind::nkOrders>;
using TChartsTemplatesWrapper = TChartsNeighbourWrapper<TChartsNeighbourKind::nkTemplates>;
