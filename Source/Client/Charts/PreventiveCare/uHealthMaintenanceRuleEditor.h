#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QToolBar;
class QToolButton;
class TDAMemDataTable;
class TDataLink;
class TDataSource;
class TGroupSelectDataFrame;
class THealthMaintenanceRuleManagerSearch;
class TKelDBIDComboBox;
class TdxDBGrid;
struct TKelvaRecordKind;

// "Health Maintenance Rules" (shown as "Clinical Decision Support Rules"): a rule of the
// service "HealthMaintenanceSvc" with its links.
const TKelvaRecordKind &HealthMaintenanceRuleRecordKind();

// The rule window: name and status, links to diagnoses, drugs (as medications or allergies),
// vaccines, labs and vitals with their value ranges, the patients it applies to (sex, ages,
// group), how often it is due and how long before that a reminder is wanted, and where the
// intervention comes from.
class TfrmHealthMaintenanceRuleEditor final : public TfrmKelvaRecordKindEditor,
                                              public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmHealthMaintenanceRuleEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTSearchSelectResult)

public:
    // The ages box's items in order.
    enum TAgeRange { arAll, arOver, arUnder, arBetween };

    explicit TfrmHealthMaintenanceRuleEditor(TComponent *AOwner);
    ~TfrmHealthMaintenanceRuleEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // HealthMaintenanceSvc.DeleteHealthMaintenanceRule.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Active.
    void NewRecord() override;
    // The rule's links too.
    void OpenDatasets() override;
    // The rule and its links in one update.
    void SaveChanges() override;
    // A manager's choice becomes a link of its kind unless the rule has it already.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The link commands: the manager of the kind in select mode.
    void LinkLabResult();
    void LinkMedication();
    void LinkMedicationAllergy();
    void LinkDiagnosis();
    void LinkVital();
    void LinkVaccine();
    void RemoveLink();
    // The current link's infobutton feed in the viewer; nothing when the server has none.
    void ShowInfobutton();
    // "Remove Link", "Infobutton" and the no-links text as the links are.
    void UpdateLinkControls();
    // The ages box from the record's ages, its own handler detached.
    void ShowAgeRange();
    // The user's choice: the ages it writes, then what shows.
    void AgeRangeChosen(int Index);
    // Which age boxes, "to" and "years" show, and where.
    void PlaceAgeControls();
    // False when the link is there already; else the new row.
    bool AddLink(const QString &LinkType, const QString &StringID, int IntegerID,
                 const QString &NameField, const QString &Name);

    TDBEdit *edtRuleName = nullptr;
    QCheckBox *chkInactive = nullptr;
    QToolBar *barLinks = nullptr;
    QToolButton *btnAddLink = nullptr;
    QMenu *mnuAddLink = nullptr;
    QAction *actLinkLabResult = nullptr;
    QAction *actLinkMedication = nullptr;
    QAction *actLinkMedicationAllergy = nullptr;
    QAction *actLinkDiagnosis = nullptr;
    QAction *actLinkVital = nullptr;
    QAction *actLinkVaccine = nullptr;
    QAction *actRemoveLink = nullptr;
    QAction *actInfobutton = nullptr;
    TdxDBGrid *grdLinks = nullptr;
    QLabel *lblNoLinks = nullptr;
    QLabel *lblLinkCount = nullptr;
    TKelDBIDComboBox *cbxSex = nullptr;
    QComboBox *cbxAges = nullptr;
    QSpinBox *spnStartAge = nullptr;
    QSpinBox *spnEndAge = nullptr;
    QLabel *lblTo = nullptr;
    QLabel *lblYears = nullptr;
    QSpinBox *spnLeadTime = nullptr;
    TKelDBIDComboBox *cbxLeadTimeUnits = nullptr;
    QSpinBox *spnFrequency = nullptr;
    TKelDBIDComboBox *cbxFrequencyUnits = nullptr;
    TGroupSelectDataFrame *fraGroup = nullptr;
    TDAMemDataTable *tblLinks = nullptr;
    TDataSource *dsrLinks = nullptr;

private:
    void SetAge(const char *Field, int Value);

    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    // The next drug chosen is a medication allergy rather than a medication.
    bool FSelectingMedAllergy = false;
    bool FShowingAges = false;
    std::unique_ptr<TDataLink> FRecordLink;
};

// The rules by name and active status ("Active Only" at first).
class TfrmHealthMaintenanceRuleManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmHealthMaintenanceRuleManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmHealthMaintenanceRuleManager(TComponent *AOwner);
    ~TfrmHealthMaintenanceRuleManager() override;

protected:
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    std::unique_ptr<THealthMaintenanceRuleManagerSearch> FSearch;
};

namespace uHealthMaintenanceRuleManager {
// The manager as an MDI child, managing (an open one to front).
void ManageRules(QWidget *ParentForm);
// A manager in select mode choosing one rule or several for Receiver.
void SelectRules(QWidget *Caller, IZOLTSearchSelectResult *Receiver);
// The editor of a stored rule, or the one open on it to front.
void EditRule(const QString &RuleID, QWidget *ParentForm);
} // namespace uHealthMaintenanceRuleManager
