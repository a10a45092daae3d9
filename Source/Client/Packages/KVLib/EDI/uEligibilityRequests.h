#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"
#include "uPatientSelectFrame.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

class IEDITransSvc;
class IEligibilitySvc;
class IZOLTSearchCheckValidity;
class IZOLTSearchSelectResult;
class QAction;
class TDAMemDataTable;
class TDataSource;
class TDoctorSelectDataFrame;
class TEligibilityManagerSearch;
class TInspectorButtonRow;
class TInspectorCategoryRow;
class TInspectorDateRow;
class TInspectorPickRow;
class TKelDBDatePicker;
class TZOLTDBLookupComboBox;
struct TKelvaRecordKind;

// Eligibility requests ("ELIGREQ"): editor table "EligibilityRequestEditor" with the chosen
// patient's policies "EligibilityRequestEditorPatIns", manager table "EligibilityManager" read
// with a search structure.
KVLIB_EXPORT const TKelvaRecordKind &EligibilityRequestRecordKind();

// The clients of the server's "EligibilitySvc" and "EDITransSvc": each service joins the
// session's connection while the module lives.
class KVLIB_EXPORT TEligibilitySvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TEligibilitySvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TEligibilitySvcClient(TComponent *AOwner = nullptr);
    ~TEligibilitySvcClient() override;
    TInterfacePtr<IEligibilitySvc> EligibilitySvc() const;
};

class KVLIB_EXPORT TEDITransSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TEDITransSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TEDITransSvcClient(TComponent *AOwner = nullptr);
    ~TEDITransSvcClient() override;
    TInterfacePtr<IEDITransSvc> EDITransSvc() const;
};

// "Eligibility Request": a patient, one of the patient's policies, the provider and the
// service date to check. A new request is made now for today; choosing another patient clears
// the policy. The server's complaints show at the controls of their fields.
class KVLIB_EXPORT TfrmEligibilityRequestEditor final : public TfrmKelvaRecordKindEditor,
                                                        public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmEligibilityRequestEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IPatientSelectCallback)

public:
    explicit TfrmEligibilityRequestEditor(TComponent *AOwner);
    ~TfrmEligibilityRequestEditor() override;

    void NewRecord() override;
    void OpenDatasets() override;
    void PatientSelectionChanged(std::int32_t PatientID) override;

    TPatientSelectFrame *fraPatient = nullptr;
    TZOLTDBLookupComboBox *cbxPolicy = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    TKelDBDatePicker *dtpServiceDate = nullptr;
    TDAMemDataTable *tblPolicies = nullptr;
    TDataSource *dsrPolicies = nullptr;

private:
    void OpenPolicies(std::int32_t PatientID);
};

// "Eligibility Manager": the requests by request date, status and patient, each with its
// patient, provider, policy and status ("Pending" until a response is stored). Requests are
// added here but never edited or deleted; "View Response Report" shows a completed one's
// response.
class KVLIB_EXPORT TfrmEligibilityManager final : public TfrmKelvaRecordKindManager,
                                                  public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmEligibilityManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IZOLTSearchSelectResult)

public:
    explicit TfrmEligibilityManager(TComponent *AOwner);
    ~TfrmEligibilityManager() override;

    void UpdateFormInfo(bool Requery) override;
    // The patient manager's choice becomes the patient criterion.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // Negative: "< Any >".
    void SetPatientCriterion(std::int32_t PatientID, const QString &Name);
    std::int32_t PatientCriterion() const { return FPatientID; }
    void ViewResponseReport();

    // The current row's.
    QString EligibilityResponseID() const;
    std::int32_t PatientID() const;
    QString PatientName() const;
    TDateTime RequestDate() const;
    const TEligibilityManagerSearch *Search() const { return FSearch.get(); }

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;
    TInspectorPickRow *rowStatus = nullptr;
    TInspectorButtonRow *rowPatient = nullptr;
    QAction *itmAnyPatient = nullptr;
    QAction *itmViewResponse = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    void Edit() override;
    void Delete() override;

private:
    QString Current(const char *Field) const;

    std::int32_t FPatientID = -1;
    std::unique_ptr<TEligibilityManagerSearch> FSearch;
};

KVLIB_EXPORT void ManageEligibilityMDI(QWidget *ParentForm);
// The manager in select mode; CheckIntf judges the row chosen.
KVLIB_EXPORT bool SelectEligibilityResponse(QWidget *ParentForm,
                                            IZOLTSearchSelectResult *ResultIntf,
                                            IZOLTSearchCheckValidity *CheckIntf);
