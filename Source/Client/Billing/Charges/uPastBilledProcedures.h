#pragma once

#include "uZOLTChoice.h"

#include <cstdint>

class QLabel;
class QTableWidget;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TKelButton;
class TKelDatePicker;

// "Past Billed Procedures": what was billed for a patient in a range of days (three months back
// through today at first), the procedures and the visits' diagnoses, from the visit service's
// two tables; it only shows.
class TfrmPastBilledProcedures : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmPastBilledProcedures, TfrmZOLTChoice)

public:
    explicit TfrmPastBilledProcedures(TComponent *AOwner);
    ~TfrmPastBilledProcedures() override;

    // Centred on the parent, shown, the lists loaded.
    void Open(std::int32_t PatientID, QWidget *ParentForm);
    // Both lists again for the range now ("Update").
    void Load();

    TKelDatePicker *fdpStartDate = nullptr;
    TKelDatePicker *fdpEndDate = nullptr;
    TKelButton *bbnUpdate = nullptr;
    QTableWidget *grdProcedures = nullptr;
    QLabel *lblNoProcedures = nullptr;
    QTableWidget *grdDiagnoses = nullptr;
    QLabel *lblNoDiagnoses = nullptr;
    TDAMemDataTable *tblProcedures = nullptr;
    TDAMemDataTable *tblDiagnoses = nullptr;

private:
    std::int32_t FPatientID = 0;
    TDARemoteDataAdapter *FAdapter = nullptr;
};

// The window for the patient, as the visit editor's "View Past" opens it.
TfrmPastBilledProcedures *ShowPastBilledProcedures(std::int32_t PatientID, QWidget *ParentForm);
