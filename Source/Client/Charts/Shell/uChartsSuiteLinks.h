#pragma once

// What connects the chart to the rest of the suite: the "Clinical Data Validation" settings
// panel, the chart's patient alerts on the Central window's "Chart" tabs, and "Open Chart In
// Central" of the scheduler and the data-mining results.

#include "uCentralInclude.h"
#include "uCrossModuleIncludeScheduleClient.h"
#include "uDataMiningInclude.h"

#include "uZOLTConfigureInclude.h"
#include "uZOLTPlugInClientHelper.h"

#include <QPointer>

class TInspector;
class TInspectorPickRow;

// The per-user default of whether a new medication goes on the active list.
class TfrmClinicalDataValidation : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmClinicalDataValidation, TfrmZOLTForm)

public:
    explicit TfrmClinicalDataValidation(TComponent *AOwner);
    ~TfrmClinicalDataValidation() override;

    void FormCreate(TObject *Sender) override;
    // The shown text's place in the pick list into "ActiveMedDefault"; true.
    bool Save();
    void SetMasterForm(QWidget *Form) { FMasterForm = Form; }
    void SetFormHandler(TZOLTFormHandler *) {}

    TInspector *insMain = nullptr;
    TInspectorPickRow *insMainActiveMedDefault = nullptr;

private:
    QWidget *FMasterForm = nullptr;
};

class TClinicalDataValidationWrapper : public TZOLTInterfacedObject,
                                       public IZOLTConfigurePlugInIntf,
                                       public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTConfigurePlugInIntf, IZOLTPlugInItemPanelIntf,
                  IZOLTPlugInItemIntf)

public:
    ~TClinicalDataValidationWrapper() override;

    void Prepare(QWidget *Parent) override;
    QWidget *GetWinControl() override { return FPanel; }
    void FreePanel() override;
    bool CheckValidity() override { return true; }
    void Save() override;
    void SetFormHandler(TZOLTFormHandler *FormHandler) override;

    TfrmClinicalDataValidation *Panel() const { return FPanel; }

private:
    QPointer<TfrmClinicalDataValidation> FPanel;
};

// Puts an alert panel named "AlertPanel" on every tab of the "Chart" group and fills it, with
// the pop-up, when such a tab gets the focus.
class TCentralTabNotificationChartWrapper : public TZOLTInterfacedObject,
                                            public ICentralTabNotification,
                                            public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, ICentralTabNotification, IZOLTPlugInItemIntf)

public:
    void TabCreated(QWidget *Tab, const QString &GrpIdx, std::int32_t PatientID) override;
    void TabFocused(QWidget *Tab, const QString &GrpIdx, std::int32_t PatientID) override;
};

// The patient's Central window on the "Summary" tab.
class TSchedulingOpenChartInCentralWrapper : public TZOLTInterfacedObject,
                                             public IZOLTPlugInItemIntf,
                                             public ISchedulerPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, ISchedulerPlugInItemIntf)

public:
    void Execute(TSchedulingPlugInPassObj *PassObj) override;
};

class TDataMiningOpenChartInCentralWrapper : public TZOLTInterfacedObject,
                                             public IDataMiningResultsToolbarPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IDataMiningResultsToolbarPlugInItemIntf,
                  IZOLTPlugInItemIntf)

public:
    void Execute(int PatientID) override;
};
