#pragma once

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearch.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class TClaimSvcClient;
struct TDBGridCellDraw;
class TKelStatus;
class TfraDateSelect;
class TfraDoctorSelect;

// "Claim Manager": insurance claims found by claim date, doctor and status, with their patient,
// location and the insurance of their billing order on the claim date; the pop-up moves the
// selected claims among Ready To Send, Hold, Sent and Complete on the claim service. The rows
// and their look-ups come in two joined statements, whatever the number of claims.
class TfrmClaimManager final : public TfrmZOLTSearch {
    Q_OBJECT
    KV_CLASS(TfrmClaimManager, TfrmZOLTSearch)

public:
    explicit TfrmClaimManager(TComponent *AOwner);
    ~TfrmClaimManager() override;

    // Edit and delete are no business of this window.
    bool Manage(QWidget *ParentForm) override;
    void FormNeedString(int Kind, QString &Text) override;
    void actClearExecute(QObject *Sender) override;
    // A claim has no editor here: a double click keeps the window as it is.
    void actEditExecute(QObject *Sender) override;
    // Sorting on "Status" sorts by the status letter.
    void AddToSortOrder(TDBGridColumn *Column, TField *Field, bool ClearFirst,
                        bool Descending) override;

    // The pop-up's status entries: every selected row (the focused one when none is selected)
    // gets the letter, unless the focused row has it already. A refusal of the server stops at
    // that claim; the claims changed before it keep their new status.
    void SetClaimStatus(const QString &Status);
    void EditPatient();
    void OpenInCentral();

    // The claim service's call; a test may count the calls on their way.
    std::function<void(std::int32_t PatientClaimID, const QString &Status)> UpdateClaimStatus;

    TfraDateSelect *fraDateSelect = nullptr;
    TfraDoctorSelect *fraDoctorSelect = nullptr;
    QGroupBox *boxStatus = nullptr;
    QCheckBox *chkReady = nullptr;
    QCheckBox *chkHold = nullptr;
    QCheckBox *chkSent = nullptr;
    QCheckBox *chkComplete = nullptr;
    QMenu *popClaims = nullptr;
    QAction *itmReadyToSend = nullptr;
    QAction *itmHold = nullptr;
    QAction *itmSent = nullptr;
    QAction *itmComplete = nullptr;
    QAction *itmEditPatient = nullptr;
    QAction *itmOpenInCentral = nullptr;
    TKelStatus *stsSearch = nullptr;

protected:
    bool CheckValidity() override;
    void GetResults(bool ShowAll) override;
    void SizeGridCols() override;

private:
    void CreateDataSet();
    void ReadClaims(bool ShowAll);
    void PaintCell(TDBGridCellDraw &Cell);
    std::int32_t FocusedPatientID() const;

    std::unique_ptr<TClaimSvcClient> FClaimSvcClient;
    bool FShowAll = false;
};

// The navigator item's object: the open Claims Manager to the front, or a new one managing.
class TClaimsManagerWrapper : public TZOLTInterfacedObject,
                              public IZOLTPlugInItemIntf,
                              public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};
