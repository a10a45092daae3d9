#pragma once

#include "uKelvaRecordKindManager.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class TInspectorButtonRow;
class TInspectorCategoryRow;
class TInspectorDateRow;
class TInspectorPickRow;
class TInspectorTextRow;
class TLabOrderManagerSearch;
class TLabOrderSvcClient;
struct TKelvaRecordKind;

// The lab orders as the order manager and the requisitions list them (table "LabOrderManager"
// of "LabOrderSvc").
const TKelvaRecordKind &LabOrderRecordKind();

// "Lab Order Manager": the practice's lab orders by service date, printed, finalized and
// released state, patient and specimen; the printed mark toggled, finalized orders released to
// the lab, the patient opened, requisitions printed, orders edited in the lab order editor.
class TfrmLabOrderManager : public TfrmKelvaRecordKindManager, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmLabOrderManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IZOLTSearchSelectResult)

public:
    explicit TfrmLabOrderManager(TComponent *AOwner);
    ~TfrmLabOrderManager() override;

    // Then today on, finalized, not released, searched at once.
    bool Manage(QWidget *ParentForm) override;
    void UpdateFormInfo(bool Requery) override;

    // The patient manager's choice: the criterion's patient.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // 0 or less: any patient.
    void SetPatientCriterion(std::int32_t PatientID, const QString &PatientFullName);
    std::int32_t CriterionPatientID() const { return FPatientID; }

    // The focused row's; 0, empty and 0 without one.
    std::int32_t PatientID() const;
    QString PatientFullName() const;
    TDateTime ServiceDate() const;
    // The search of the last request.
    const TLabOrderManagerSearch *LastSearch() const { return FSearch.get(); }

    void ToggleBeenPrintedClick();
    void ReleaseOrderClick();
    void EditPatientClick();
    void PrintReqsClick();

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;
    TInspectorPickRow *rowBeenPrinted = nullptr;
    TInspectorButtonRow *rowPatient = nullptr;
    TInspectorTextRow *rowSpecimenID = nullptr;
    TInspectorPickRow *rowFinalized = nullptr;
    TInspectorPickRow *rowReleased = nullptr;
    QAction *itmToggleBeenPrinted = nullptr;
    QAction *itmReleaseOrder = nullptr;
    QAction *itmEditPatient = nullptr;
    QAction *itmPrintReqs = nullptr;

protected:
    void FormCreate(TObject *Sender) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    // Through the lab order editor's opener.
    void Edit() override;

private:
    void UpdateButtons();
    QString FocusedOrderID() const;
    bool HasRow() const;

    std::unique_ptr<TLabOrderSvcClient> FLabOrderSvc;
    std::unique_ptr<TLabOrderManagerSearch> FSearch;
    std::int32_t FPatientID = -1;
};

namespace uLabOrderManager {
// How an order is opened for editing: the lab order editor registers its opener here; until
// then (or without one) the editor registered for "Lab Orders" edits it, if any.
using TLabOrderOpener = std::function<void(const QString &LabOrderID, QWidget *ParentForm)>;
void SetLabOrderOpener(TLabOrderOpener Opener);
const TLabOrderOpener &LabOrderOpener();

// An open lab order manager to front, else a new resizable MDI one managing.
void ManageLabOrders(QWidget *ParentForm);
// The QuickNav item "Lab Order Manager".
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uLabOrderManager
