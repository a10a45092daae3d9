#pragma once

#include "uZOLTSearchExGrid.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolBar;
class TClaimSvcClient;
class TMemDataSet;
class TDataSource;
class TImageList;
class TInspectorCategoryRow;
class TInspectorDateRow;
class TInspectorImageComboRow;
class TZOLTPendingTimerCall;
class TdxDBGrid;

// "Claims Sent": the claim batches of the billing history by claim profile and date, with the
// visits of the focused batch under them (read 300 ms after the focus last moved), its stored
// claim file and acknowledgement in the EDI viewer, an acknowledgement loaded from a file, and
// the batch's own claims put back to Ready To Send. Message 40 reloads the profile choices.
class TfrmClaimSentManager final : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmClaimSentManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmClaimSentManager(TComponent *AOwner);
    ~TfrmClaimSentManager() override;

    void FormCreate(TObject *Sender) override;
    void FormDestroy(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void UpdateFormInfo(bool Requery) override;

    // The focused batch's key; empty when none.
    QString FocusedBatchID() const;
    void ViewClaimFile();
    void ViewFuncAck();
    void LoadFuncAckFromFile();
    // Every claim the batch sent (its own, each once) back to "R"; a complete claim keeps its
    // status. A refusal of the server stops at that claim.
    void ResubmitBatch();
    void EditPatient();
    void OpenInCentral();
    // The details of the focused batch now (the timer's call).
    void LoadDetails();

    // The claim service's call; a test may count the calls on their way.
    std::function<void(std::int32_t PatientClaimID, const QString &Status)> UpdateClaimStatus;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorImageComboRow *rowClaimProfile = nullptr;
    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;
    QToolBar *barBatch = nullptr;
    QAction *itmViewClaim = nullptr;
    QAction *itmViewFuncAck = nullptr;
    QAction *itmLoadFuncAck = nullptr;
    QAction *itmResubmit = nullptr;
    QWidget *pnlDetails = nullptr;
    QLabel *lblDetails = nullptr;
    QToolBar *barDetails = nullptr;
    QAction *itmEditPatient = nullptr;
    QAction *itmOpenInCentral = nullptr;
    TdxDBGrid *grdDetails = nullptr;
    TMemDataSet *memDetails = nullptr;
    TDataSource *dsrDetails = nullptr;
    TImageList *imgBatch = nullptr;

protected:
    // The dates and the profile are bound as parameters.
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void GetResults(bool ShowAll) override;
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    void LoadProfiles();
    void BatchChanged();
    void ShowDetails(bool Loaded);
    void ViewStoredFile(const char *Field);
    QString FocusedText(const char *Field) const;
    std::int32_t FocusedDetailPatientID() const;
    // The chosen profile; -1 for all.
    std::int32_t ProfileID() const;

    std::unique_ptr<TClaimSvcClient> FClaimSvcClient;
    std::unique_ptr<TZOLTPendingTimerCall> FDetailTimer;
    bool FLoading = false;
};

// The Claims Workshop's "Sent Claims" page: the manager embedded in a panel, managing.
QWidget *NewSentClaimsPanel();
