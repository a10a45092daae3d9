#pragma once

#include "uChartTabExplorer.h"

#include "uPatientInclude.h"
#include "uZOLTChoice.h"
#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class ICentral;
class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTimeEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSource;
class TDoctorSelectDataFrame;
class THealthMaintenanceRecommendedRule;
class THealthMaintenanceRulesByPatient;
class THealthMaintenanceSvcClient;
class TKelDatePicker;
class TMemDataSet;
class TZOLTDataList;
class TdxDBGrid;

// The Central tab "Clinical Decision Support": the rules selected for the shown patient with
// what was last done about each and when the next action is due, and the rules the server
// recommends for the patient. Reloads on a new patient and on "Refresh" only.
class TfrmHealthMaintenance : public TfrmZOLTDBForm, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmHealthMaintenance, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTSearchSelectResult)

public:
    explicit TfrmHealthMaintenance(TComponent *AOwner);
    ~TfrmHealthMaintenance() override;

    void SetCentral(ICentral *Central) { FCentral = Central; }
    void SetPatient(const PatientPassRec &Patient);
    std::int32_t PatientID() const { return FPatient.PatientID; }
    // The server's lists again.
    void Reload();

    void AddToPatient();
    void ViewRuleDetails();
    void ManuallyLinkRules();
    void ManageAllRules();
    // The action dialog for the current selected rule; nothing without one.
    void UpdateClick();
    // "Update" only with a selected rule.
    void UpdateState();
    // The focused recommended rule; nullptr when none.
    THealthMaintenanceRecommendedRule *FocusedRecommended() const;

    // The rule manager's choices, linked in one call when the selection is done.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void FormDestroy(TObject *Sender) override;

    QToolBar *barSelected = nullptr;
    QAction *actUpdate = nullptr;
    QAction *actRefresh = nullptr;
    QAction *actManuallyLink = nullptr;
    QAction *actManageAll = nullptr;
    QAction *actHelp = nullptr;
    TMemDataSet *cdsSelected = nullptr;
    TDataSource *dsrSelected = nullptr;
    TdxDBGrid *grdSelected = nullptr;
    QLabel *lblNoRules = nullptr;
    QToolBar *barRecommended = nullptr;
    QAction *actAddToPatient = nullptr;
    QAction *actViewRuleDetails = nullptr;
    QTreeWidget *lstRecommended = nullptr;

private:
    void WriteLayout();

    ICentral *FCentral = nullptr;
    PatientPassRec FPatient;
    std::unique_ptr<THealthMaintenanceSvcClient> FHMSvc;
    std::unique_ptr<THealthMaintenanceRulesByPatient> FRules;
    QStringList FRulesToPass;
    // The recommended list's rows and the rules they show (FRules owns them).
    QHash<QTreeWidgetItem *, THealthMaintenanceRecommendedRule *> FRecommendedNodeDict;
    std::unique_ptr<TZOLTDataList> FSettings;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

// The Central tab item's object: owns its form until the panel is freed.
class TCentralHealthMaintenanceWrapper : public TChartsTabWrapper {
public:
    TCentralHealthMaintenanceWrapper();

    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    bool IsBusy() override { return false; }

    TfrmHealthMaintenance *Form() const;
};

// "Health Maintenance Update": what was done about a patient's rule, when and by whom.
class TfrmHealthMaintenanceUpdate : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmHealthMaintenanceUpdate, TfrmZOLTChoice)

public:
    explicit TfrmHealthMaintenanceUpdate(TComponent *AOwner);
    ~TfrmHealthMaintenanceUpdate() override;

    // Presets the dialog for the patient's rule and shows it.
    void Open(std::int32_t PatientID, const QString &RuleID, QWidget *ParentForm);
    // An action is chosen.
    bool CheckValidity() override;
    // Sends the action.
    void GoodClick() override;

    TKelDatePicker *dtpDate = nullptr;
    QTimeEdit *tmeTime = nullptr;
    QComboBox *cbxActionTaken = nullptr;
    QPlainTextEdit *memComments = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;

private:
    std::unique_ptr<THealthMaintenanceSvcClient> FSvc;
    std::int32_t FPatientID = 0;
    QString FRuleID;
};

namespace uHealthMaintenance {
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uHealthMaintenance
