#pragma once

#include "uZOLTChoice.h"

#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QGroupBox;
class QToolBar;
class TInspector;
class TInspectorCheckRow;

// "Generate Clinical Summary": an encounter's summary as a C-CDA document or as HTML, with the
// sections ticked under "Items to Include", saved to a file the user chooses.
class TfrmClinicalSummaryMain : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmClinicalSummaryMain, TfrmZOLTChoice)

public:
    explicit TfrmClinicalSummaryMain(TComponent *AOwner);
    ~TfrmClinicalSummaryMain() override;

    void Open(const QString &EncounterID, std::int32_t PatientID);
    void GenerateCCDAClick();
    void GenerateHumanReadableClick();

    // The save dialog (title, filter, default extension); an empty name for cancel.
    std::function<QString(const QString &Title, const QString &Filter, const QString &Extension)>
        OnChooseFileName;

    QToolBar *tbrMain = nullptr;
    QAction *actGenerateCCDA = nullptr;
    QAction *actGenerateHumanReadable = nullptr;
    QGroupBox *grpItems = nullptr;
    TInspector *inspItems = nullptr;
    TInspectorCheckRow *rowMedications = nullptr;
    TInspectorCheckRow *rowProblems = nullptr;
    TInspectorCheckRow *rowAllergies = nullptr;
    TInspectorCheckRow *rowVitals = nullptr;
    TInspectorCheckRow *rowLabResults = nullptr;
    TInspectorCheckRow *rowProcedures = nullptr;

private:
    void Generate(bool HumanReadable);

    QString FEncounterID;
    std::int32_t FPatientID = 0;
};
