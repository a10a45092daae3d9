#pragma once

#include "uChartsNeighbourWindows.h"

#include <QFrame>

#include <cstdint>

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

// Orders, results and preventive care.
class TReadGraphWrapper : public TChartsOrdersWrapper {};

// A frame of another subsystem shown on the Summary tab: for now its text.
class TChartsNeighbourFrame : public QFrame {
public:
    TChartsNeighbourFrame(TChartsNeighbourKind Kind, QWidget *Parent);
    ~TChartsNeighbourFrame() override;

    void Init(std::int32_t PatientID) { FPatientID = PatientID; }
    std::int32_t PatientID() const { return FPatientID; }

private:
    std::int32_t FPatientID = 0;
};

class TfraFlowsheet : public TChartsNeighbourFrame {
public:
    explicit TfraFlowsheet(QWidget *Parent = nullptr)
        : TChartsNeighbourFrame(TChartsNeighbourKind::nkOrders, Parent) {}
    void Init(const PatientPassRec &Patient) { TChartsNeighbourFrame::Init(Patient.PatientID); }
};
