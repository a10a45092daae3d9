#pragma once

#include "uChartTabExplorer.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TZOLTDataList;
class TZOLTROSvcClientDataModule;
class TdxDBGrid;

// What tells the chart's two order tabs apart: their service and rows, texts and editor.
struct TExploreOrdersKind;

// A chart-explorer tab of the patient's orders of one kind, newest first, from which the order
// editor adds and edits them. It reads the rows again when the server announces a change of the
// kind for its patient.
class TfrmExploreOrders : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmExploreOrders, TfrmZOLTDBForm)

public:
    TfrmExploreOrders(TComponent *AOwner, const TExploreOrdersKind &Kind);
    ~TfrmExploreOrders() override;

    // Reads the patient's orders and logs the chart access against the patient.
    void Init(std::int32_t PatientID, const QString &PatientName);
    void Refresh();
    std::int32_t PatientID() const { return FPatientID; }
    const QString &PatientName() const { return FPatientName; }
    // The current row's key; empty without rows.
    QString CurrentOrderID() const;

    void AddClick();
    void EditClick();

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    QLabel *lblHeader = nullptr;
    QToolBar *barMain = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actPickColumns = nullptr;
    TdxDBGrid *grdOrders = nullptr;
    QLabel *lblEmpty = nullptr;
    TDAMemDataTable *tblOrders = nullptr;
    TDataSource *dsrOrders = nullptr;

private:
    const TExploreOrdersKind &FKind;
    TZOLTROSvcClientDataModule *FService = nullptr;
    TDARemoteDataAdapter *FAdapter = nullptr;
    std::unique_ptr<TZOLTDataList> FSettings;
    std::int32_t FPatientID = 0;
    QString FPatientName;
};

// "Lab Orders": the patient's lab orders with their printed state.
class TfrmExploreLabOrders final : public TfrmExploreOrders {
    Q_OBJECT
    KV_CLASS(TfrmExploreLabOrders, TfrmExploreOrders)

public:
    explicit TfrmExploreLabOrders(TComponent *AOwner);
    ~TfrmExploreLabOrders() override;
};

// "Radiology": the patient's radiology orders.
class TfrmRadiologyOrders final : public TfrmExploreOrders {
    Q_OBJECT
    KV_CLASS(TfrmRadiologyOrders, TfrmExploreOrders)

public:
    explicit TfrmRadiologyOrders(TComponent *AOwner);
    ~TfrmRadiologyOrders() override;
};

// The objects of the two chart-explorer items: each owns its window until the panel is freed.
class TChartExplorerLabOrdersWrapper : public TChartsTabWrapper {
public:
    TChartExplorerLabOrdersWrapper();
    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }
    TfrmExploreLabOrders *Form() const;
};

class TChartExplorerRadiologyOrdersWrapper : public TChartsTabWrapper {
public:
    TChartExplorerRadiologyOrdersWrapper();
    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }
    TfrmRadiologyOrders *Form() const;
};

namespace uExploreOrders {
// The factories of the chart-explorer items: a new wrapper per tab.
TZOLTPlugInFactoryProc CreateLabOrdersItem();
TZOLTPlugInFactoryProc CreateRadiologyOrdersItem();
} // namespace uExploreOrders
