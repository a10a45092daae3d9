#pragma once

#include "uChartTabExplorer.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QString>

#include <cstdint>

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TdxDBGrid;
class TZOLTROSvcClientDataModule;

// The chart's "Amendments" tab: the patient's amendment requests, newest first, with the
// selected one's request and information details. Reloads when the server announces an
// amendment change of its patient.
class TfrmExploreAmendments : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmExploreAmendments, TfrmZOLTDBForm)

public:
    explicit TfrmExploreAmendments(TComponent *AOwner);
    ~TfrmExploreAmendments() override;

    void Init(std::int32_t PatientID, const QString &PatientName);
    void LoadAmendments();
    void UpdateActions();

    void AddClick();
    void EditClick();
    void DeleteClick();
    void PickColumnsClick();

    QString FocusedAmendmentID() const;
    std::int32_t PatientID() const { return FPatientID; }
    int Loads() const { return FLoads; }

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    void FormDestroy(TObject *Sender) override;

    QToolBar *tbrAmendments = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actPickColumns = nullptr;
    TDAMemDataTable *tblAmendments = nullptr;
    TDataSource *dsrAmendments = nullptr;
    TdxDBGrid *grdAmendments = nullptr;
    QLabel *lblNoAmendments = nullptr;
    QPlainTextEdit *mmoRequestDetails = nullptr;
    QPlainTextEdit *mmoInformationDetails = nullptr;

private:
    bool HasRows() const;
    void ShowDetails();
    void Unsubscribe();

    TZOLTROSvcClientDataModule *FClient = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
    std::int32_t FPatientID = 0;
    QString FPatientName;
    int FLoads = 0;
    bool FSubscribed = false;
};

// The object of the chart-explorer item "Amendments": owns its window until the panel is freed.
class TChartAmendmentsWrapper : public TChartsTabWrapper {
public:
    TChartAmendmentsWrapper();

    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmExploreAmendments *Form() const;
};

namespace uExploreAmendments {
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uExploreAmendments
