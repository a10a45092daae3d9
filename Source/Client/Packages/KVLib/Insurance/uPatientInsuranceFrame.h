#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include "RTL/Currency.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TDataSet;
class TDataSetProvider;
class TDataSource;
class TdxDBGrid;
class TfraPatientInsurance;
class TZOLTAbstractQuery;
class TZOLTFormHandler;

// Tells the frame's owner that something changed.
using TfraPatientInsuranceModify = std::function<void()>;

// What the patient insurance editors need of the window that holds the frame (the patient
// editor): the frame, and the person's record as it is being edited, unsaved values included
// (fields PatientID, ResponsiblePatientID, FirstName, MiddleName, LastName, GoByName and
// SocialSecurity).
class KVLIB_EXPORT IPatientInsuranceParent {
public:
    virtual ~IPatientInsuranceParent();
    virtual TfraPatientInsurance *PatientInsuranceFrame() = 0;
    virtual TDataSet *PatientRecord() = 0;
};

// The window's parent interface when it is the patient editor (or stands in for it).
KVLIB_EXPORT IPatientInsuranceParent *PatientInsuranceParentOf(QWidget *ParentForm);

// Windows of the patient subsystem that the frame opens and that live elsewhere: the patient
// manager in select mode (answers the chosen person, 0 when cancelled; Check may refuse a
// choice with a problem text, which keeps the search open) and the patient editor. Until they
// are set the frame says they are not available yet.
struct KVLIB_EXPORT TPatientInsuranceWindows {
    std::function<std::int32_t(QWidget *ParentForm,
                               const std::function<QString(std::int32_t)> &Check)>
        SelectPatient;
    std::function<void(std::int32_t PatientID, QWidget *ParentForm)> EditPatient;
};
KVLIB_EXPORT TPatientInsuranceWindows &PatientInsuranceWindows();

// One policy of the selected period as the frame shows it.
struct KVLIB_EXPORT TPatientInsuranceInfo {
    std::int32_t PatientInsuranceLinkID = 0;
    std::int32_t PatientInsuranceID = 0;
    std::int32_t OrderID = 0;
    std::int32_t InsuranceID = 0;
    QString InsuranceName;
    // The holder.
    std::int32_t PatientID = 0;
    // "This Patient" for the person's own policy.
    QString PatientName;
    QString ClaimIDNumber;
    QString GroupNumber;
    Currency Copay;
    bool IsPercent = false;
    QString Relationship;
    bool IsLink = false;
    bool AutomaticallyBill = false;
    bool HasComments = false;
};

// One person's insurance: the coverage periods, newest first, and the policies of the
// selected period in billing order, each the person's own or a link to somebody else's. All
// edits stay in the two client datasets; the owner saves them (SavePatientInsurance).
class KVLIB_EXPORT TfraPatientInsurance : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraPatientInsurance, TZOLTFrame)

public:
    explicit TfraPatientInsurance(TComponent *AOwner);
    ~TfraPatientInsurance() override;

    // Loads the person's periods and every link of them, selects the newest period.
    void Init(std::int32_t APatientID, TfraPatientInsuranceModify AModify,
              TZOLTFormHandler *AFormHandler, bool AShowLinksGreyed);
    // Rebuilds the policy list of the selected period (when forced or empty), renumbering the
    // links' orders 1, 2, 3 without gaps.
    void FillPatInsList(bool Force);

    std::int32_t PatientID() const { return FPatientID; }
    TZOLTFormHandler *FormHandler() const { return FFormHandler; }
    bool ShowLinksGreyed() const { return FShowLinksGreyed; }
    const std::vector<TPatientInsuranceInfo> &PatInsList() const { return FPatInsList; }
    int PolicyCount() const { return int(FPatInsList.size()); }
    // The selected period's ID; 0 without periods.
    std::int32_t SelectedPeriodID() const;
    // Selects a period and rebuilds its policy list; false for an unknown ID.
    bool SelectPeriod(std::int32_t PatientInsuranceHistoryID);
    // The selected policy (index into PatInsList), -1 when none.
    int SelectedPolicy() const { return FSelectedPolicy; }
    void SelectPolicy(int Index);
    // Selects the period that holds the policy, newest first, and the policy in it (the
    // holder's own row before a link to it); false when no period holds it.
    bool SelectPolicyByID(std::int32_t PatientInsuranceID);
    const TPatientInsuranceInfo *SelectedInfo() const;

    // The link editor shows the frame only to pick a policy: no period or policy buttons, no
    // edits of the datasets, and double-click, the Bill column and the help link do nothing.
    void SetBrowseOnly(bool Value);
    bool BrowseOnly() const { return FBrowseOnly; }

    // The actions.
    void AddPeriod();
    void EditPeriod();
    void DeletePeriod();
    void AddPolicy();
    void LinkPolicy();
    void EditPolicy();
    void EditLink();
    void DeletePolicy();
    void EditInsuranceCompany();
    void EditPolicyHolder();
    // Swaps the selected policy's order with its neighbour's; nothing at either end.
    void MoveInsurance(bool Up);
    // The Bill column of a policy row.
    void ToggleAutomaticallyBill(int Index);

    // Messages 29, 30, 61 and 62 for this person rebuild the policy list.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    // The text lines a policy row shows: "Insurance: <name>  Copay: <copay>",
    // "Contract: <number>  Group: <group>" and, for a link, "Subscriber: <holder>  Relation:
    // <relationship>".
    static QStringList PolicyLines(const TPatientInsuranceInfo &Info);
    // A policy row's height: 44 for a link (three lines), 31 for an own policy.
    static int PolicyRowHeight(const TPatientInsuranceInfo &Info);

    TZOLTAbstractQuery *qryPatInsHi = nullptr;
    TDataSetProvider *dspPatInsHi = nullptr;
    TClientDataSet *cdsPatInsHi = nullptr;
    TDataSource *dsPatInsHi = nullptr;
    TZOLTAbstractQuery *qryPatInsLi = nullptr;
    TDataSetProvider *dspPatInsLi = nullptr;
    TClientDataSet *cdsPatInsLi = nullptr;
    TDataSource *dsPatInsLi = nullptr;

    TdxDBGrid *grdPatInsHi = nullptr;
    QTableWidget *grdPatIns = nullptr;
    QWidget *pnlPolicies = nullptr;
    QWidget *pnlPeriodButtons = nullptr;
    QWidget *pnlPolicyButtons = nullptr;
    QLabel *lblNoHistory = nullptr;
    QLabel *lblNoHistoryHelp = nullptr;
    QLabel *lblUninsured = nullptr;

    QAction *actAddPeriod = nullptr;
    QAction *actEditPeriod = nullptr;
    QAction *actDeletePeriod = nullptr;
    QAction *actAddPolicy = nullptr;
    QAction *actLinkPolicy = nullptr;
    QAction *actEditPolicy = nullptr;
    QAction *actEditLink = nullptr;
    QAction *actDeletePolicy = nullptr;
    QAction *actEditInsuranceCompany = nullptr;
    QAction *actEditPolicyHolder = nullptr;
    QAction *actMoveUp = nullptr;
    QAction *actMoveDown = nullptr;
    QMenu *popPolicies = nullptr;
    QMenu *popPeriods = nullptr;

private:
    void BuildDataSets();
    void BuildControls();
    void PeriodsChanged();
    void ShowPolicies();
    void UpdatePolicyActions();
    void Modified();
    // False, with the explanation shown, when the period holds the most policies allowed.
    bool CanAddPolicy();
    // Runs Call with cdsPatInsLi filtered as given, and restores the filter after.
    void WithLinkFilter(const QString &Filter, const std::function<void()> &Call);
    void WithPeriodFilter(const QString &Filter, const std::function<void()> &Call);
    QWidget *EditorParent() const;

    std::int32_t FPatientID = 0;
    TfraPatientInsuranceModify FModify;
    TZOLTFormHandler *FFormHandler = nullptr;
    bool FShowLinksGreyed = false;
    bool FBrowseOnly = false;
    bool FFilling = false;
    int FSelectedPolicy = -1;
    std::vector<TPatientInsuranceInfo> FPatInsList;
};

// What the patient editor does with the frame when it saves: the periods and then the links
// and policies (through TdatUpdatePatIns for WorkingPatientID) in one transaction, all or
// nothing; the change logs are kept for another try when it fails.
KVLIB_EXPORT void SavePatientInsurance(TfraPatientInsurance &Frame, std::int32_t WorkingPatientID);
