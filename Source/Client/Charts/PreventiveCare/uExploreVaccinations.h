#pragma once

#include "uChartTabExplorer.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

class IVaccineSvc;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TdxDBGrid;
class TZOLTDataList;
class TZOLTROSvcClientDataModule;

// The chart's "Vaccinations" tab: the patient's doses newest first, added, edited and deleted
// through the vaccination editor; the patient's immunization HL7 in the EDI viewer and the
// patient's registry settings. Reloads when a change of vaccinations names its patient.
class TfrmExploreVaccinations : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmExploreVaccinations, TfrmZOLTDBForm)

public:
    explicit TfrmExploreVaccinations(TComponent *AOwner);
    ~TfrmExploreVaccinations() override;

    // Logs the access ("ACCESSVACCINATIONS") against the patient, then loads the doses.
    void Init(std::int32_t PatientID, const QString &PatientName);
    void Reload();
    // The empty text and the commands that need a row, from the table.
    void RefreshState();

    void AddClick();
    void EditClick();
    void DeleteClick();
    void GenerateHL7Click();
    void EditImmunizationSettingsClick();

    QString FocusedVaccinationID() const;
    std::int32_t PatientID() const { return FPatientID; }
    int Loads() const { return FLoads; }

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void FormDestroy(TObject *Sender) override;

    QLabel *lblHeader = nullptr;
    QToolBar *tbrVaccinations = nullptr;
    QMenu *popVaccinations = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actGenerateHL7 = nullptr;
    QAction *actEditImmunizationSettings = nullptr;
    QAction *actPickColumns = nullptr;
    TDAMemDataTable *tblVaccinations = nullptr;
    TDataSource *dsrVaccinations = nullptr;
    TdxDBGrid *grdVaccinations = nullptr;
    QLabel *lblNoVaccinations = nullptr;

private:
    bool HasRows() const;
    void CalcFields();
    void SaveSettings();
    void Unsubscribe();

    TZOLTROSvcClientDataModule *FClient = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
    TInterfacePtr<IVaccineSvc> FSvc;
    std::unique_ptr<TZOLTDataList> FSettings;
    std::int32_t FPatientID = 0;
    QString FPatientName;
    int FLoads = 0;
    bool FSubscribed = false;
};

// The object of the chart-explorer item "Vaccinations": owns its window until the panel is freed.
class TChartVaccinationsWrapper : public TChartsTabWrapper {
public:
    TChartVaccinationsWrapper();

    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmExploreVaccinations *Form() const;
};

namespace uExploreVaccinations {
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uExploreVaccinations
