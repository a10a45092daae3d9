#pragma once

#include "uZOLTChoice.h"
#include "uZOLTSelectDataManagerFrame.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TPatientPharmacySvcClient;
class TPharmacySelectFrame;
class TPrescriptionSvcClient;
class TUnprocessedPrescription;
class TUnprocessedPrescriptionsAndRouteInfo;
enum class TPrescriptionRouteMethod;

// "Process Prescriptions": a patient's prescriptions not yet routed, sent to one pharmacy (or
// printed only) in three steps: the pharmacy, each prescription's delivery method, a
// confirmation. OK hands every row to the server in one call and prints the report it returns.
class TfrmProcessPrescriptionsEx : public TfrmZOLTChoice,
                                   public IZOLTSelectDataManagerFrameCallback {
    Q_OBJECT
    KV_CLASS(TfrmProcessPrescriptionsEx, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSelectDataManagerFrameCallback)

public:
    explicit TfrmProcessPrescriptionsEx(TComponent *AOwner);
    ~TfrmProcessPrescriptionsEx() override;

    // PatientID must be above 0. With a pharmacy the wizard starts on its second page for it.
    static TfrmProcessPrescriptionsEx *
    CreateAndOpen(std::int32_t PatientID, const QString &LimitToPharmacyID = QString(),
                  const QString &LimitToPharmacyName = QString(),
                  const QString &LimitToMedicationID = QString());
    void Open(std::int32_t PatientID, const QString &LimitToPharmacyID,
              const QString &LimitToPharmacyName, const QString &LimitToMedicationID);

    void NextClick();
    void PreviousClick();
    void ShowPage(int Index);
    // The pharmacy from the checked source.
    void SourceClick();
    void SetPharmacy(const QString &PharmacyID, const QString &PharmacyName);
    void LoadPatientPharmacies();
    void AddSelectedToPatientPharmacies();
    // The list for the current pharmacy, unless it is loaded already.
    void LoadPrescriptions();
    void UpdateSelectionMode();
    void ChangeSelectedTo(QObject *Sender);
    void RenderConfirmation();
    void Process();

    void SelectDataManagerFrameValueChanged(TZOLTSelectDataManagerFrame *Frame) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // A change of this patient's pharmacies reloads them.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    QString PharmacyID() const { return FPharmacyID; }
    QString PharmacyName() const { return FPharmacyName; }
    // Each row's Action ID, in list order.
    QStringList Actions() const;

    QLabel *lblTitle = nullptr;
    QLabel *lblStep = nullptr;
    QLabel *lblPatientName = nullptr;
    QLabel *lblPatientInfo = nullptr;
    QStackedWidget *pgeWizard = nullptr;
    QRadioButton *rbPatientPharmacies = nullptr;
    QRadioButton *rbSearchPharmacies = nullptr;
    QRadioButton *rbPrintOnly = nullptr;
    QTreeWidget *tlPatientPharmacies = nullptr;
    QAction *itmManagePatientPharmacies = nullptr;
    QAction *itmEditPharmacy = nullptr;
    QAction *itmRefreshPharmacies = nullptr;
    TPharmacySelectFrame *fraPharmacySearch = nullptr;
    QAction *itmAddToPatientPharmacies = nullptr;
    QLabel *lblSelectedPharmacy = nullptr;
    QLabel *lblPharmacyAddress = nullptr;
    QToolBar *barPrescriptions = nullptr;
    QAction *itmSelectMultiple = nullptr;
    QAction *itmSelectAll = nullptr;
    QAction *itmUnselectAll = nullptr;
    QAction *itmInvertSelection = nullptr;
    QMenu *mnuChangeSelectedTo = nullptr;
    QAction *itmEPrescribe = nullptr;
    QAction *itmFax = nullptr;
    QAction *itmCallIn = nullptr;
    QAction *itmPrint = nullptr;
    QAction *itmIgnore = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmRemove = nullptr;
    // Columns: the hidden MedicationID, Selected (a check), "Drug", "Action".
    QTreeWidget *tlPrescriptions = nullptr;
    QTextEdit *rveConfirmation = nullptr;
    // On the side bar.
    TKelButton *btnPrevious = nullptr;
    TKelButton *btnNext = nullptr;

protected:
    void UpdateButtons() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void UpdateWizardButtons();
    const TUnprocessedPrescription *Prescription(QTreeWidgetItem *Row) const;
    void SetAction(QTreeWidgetItem *Row, TPrescriptionRouteMethod Method);

    std::int32_t FPatientID = 0;
    QString FPharmacyID;
    QString FPharmacyName;
    bool FLimitToPharmacy = false;
    bool FUnprocessedLoaded = false;
    bool FSubscribed = false;
    std::unique_ptr<TUnprocessedPrescriptionsAndRouteInfo> FRouteInfo;
    std::unique_ptr<TPrescriptionSvcClient> FPrescriptionSvc;
    std::unique_ptr<TPatientPharmacySvcClient> FPatientPharmacySvc;
};

namespace uProcessPrescriptionsEx {
// The medication editor and the removal editor of the list's rows, which the medication editor's
// subsystem plugs in; until then each says so.
using TMedicationOpener = std::function<void(const QString &MedicationID)>;
void SetEditMedicationOpener(TMedicationOpener Opener);
void SetRemoveMedicationOpener(TMedicationOpener Opener);
// The openers of the plan, the task broker and the Summary tab.
void RegisterOpeners(bool Register);
} // namespace uProcessPrescriptionsEx
