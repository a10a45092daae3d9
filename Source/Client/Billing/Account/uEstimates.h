#pragma once

#include "uCentralInclude.h"
#include "uPatientInclude.h"

#include "uZOLTDBForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include <QPointer>

#include <cstdint>

class QAction;
class QLabel;
class QToolBar;
class TClientDataSet;
class TDataSource;
class TdxDBGrid;

// The Central window's "Estimates" tab: the patient's non-posting visits, with Add, Edit, Delete
// and the two prints.
class TfrmEstimates : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmEstimates, TfrmZOLTDBForm)

public:
    explicit TfrmEstimates(TComponent *AOwner);
    ~TfrmEstimates() override;

    void SetPatient(const PatientPassRec &Patient);
    void LoadEstimates();
    // 43 (saved) and 48 (deleted) for the shown patient reload the list.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    void itmAddClick();
    void itmEditClick();
    void itmDeleteClick();
    // The estimate's insurance claim on the primary insurance's paper form; nothing without a
    // claim or a paper profile.
    void itmPrintClaimClick();
    void itmPrintEstimateClick();
    // The paper claim profile the claim form would print on (0: none), and the claim.
    std::int32_t EstimateClaim(std::int32_t &PaperClaimProfileID) const;

    std::int32_t PatientID() const { return FPatient.PatientID; }

    QToolBar *tbrMain = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;
    QAction *itmDelete = nullptr;
    QAction *itmPrintClaim = nullptr;
    QAction *itmPrintEstimate = nullptr;
    QLabel *lblNoEstimates = nullptr;
    TdxDBGrid *grdEstimates = nullptr;
    TClientDataSet *cdsMain = nullptr;
    TDataSource *dsrMain = nullptr;

private:
    std::int32_t CurrentTransactionID() const;

    PatientPassRec FPatient;
};

// The tab's item object.
class TCentralEstimatesWrapper : public TZOLTInterfacedObject,
                                 public ICentralPlugInIntf,
                                 public IZOLTPlugInItemPanelIntf,
                                 public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, ICentralPlugInIntf, IZOLTPlugInItemPanelIntf,
                  IZOLTPlugInItemIntf)

public:
    TCentralEstimatesWrapper();
    ~TCentralEstimatesWrapper() override;

    void Prepare(QWidget *Parent) override;
    QWidget *GetWinControl() override { return FForm; }
    void FreePanel() override;
    void Init(ICentral *) override {}
    void SetPatient(const PatientPassRec &Patient) override;
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return false; }

    TfrmEstimates *Form() const { return FForm; }

private:
    QPointer<TfrmEstimates> FForm;
};
