#pragma once

#include "uKelvaRecordKindManager.h"
#include "uZOLTSearchInclude.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TInspectorButtonRow;
class TInspectorDateRow;
class TZOLTDateNullable;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TMedicationHistoryManagerSearch;

// A date criterion as the searches send it: null when blank (the caller owns it).
TZOLTDateNullable *RequestCriterionDate(const TInspectorDateRow *Row);

// What the medication history and prescription benefits managers share: the patient
// criterion chosen in the patient search (any other button back to "< Any >"), the status list,
// and the calculated columns KEYFIELD, PATIENTFULLNAME, DOCTORFULLNAME and REQUESTSTATUS
// ("Pending" until the response key is stored). Requests are added here; Edit and Delete stay
// off.
class TfrmPatientRequestManager : public TfrmKelvaRecordKindManager,
                                  public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmPatientRequestManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IZOLTSearchSelectResult)

public:
    TfrmPatientRequestManager(TComponent *AOwner, const TKelvaRecordKind &Kind,
                              const QString &ResponseKey, const QStringList &Statuses);
    ~TfrmPatientRequestManager() override;

    void UpdateFormInfo(bool Requery) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // Negative: any patient, shown as "< Any >".
    void SetPatientCriterion(std::int32_t PatientID, const QString &Name);
    std::int32_t PatientCriterion() const { return FPatientID; }
    // The status text's place in the list: 1 pending, 2 completed, else 0 (any or all).
    int StatusPosition() const;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorButtonRow *rowPatient = nullptr;
    TInspectorPickRow *rowStatus = nullptr;

protected:
    // The grid's columns in order: field and caption.
    void ShowColumns(std::initializer_list<std::pair<const char *, const char *>> Columns);
    void AddPatientRow();
    void AddStatusRow(const char *Caption);
    // The current row's field; empty without one.
    QString Current(const char *Field) const;
    void Delete() override;
    // Called after each scroll and result change.
    virtual void RowChanged() {}

    QStringList FStatuses;

private:
    QString FResponseKey;
    std::int32_t FPatientID = -1;
};

// "Medication History Manager": the requests by patient and status.
class TfrmMedicationHistoryManager : public TfrmPatientRequestManager {
    Q_OBJECT
    KV_CLASS(TfrmMedicationHistoryManager, TfrmPatientRequestManager)

public:
    explicit TfrmMedicationHistoryManager(TComponent *AOwner);
    ~TfrmMedicationHistoryManager() override;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    // A row never opens by double-click or key.
    void Edit() override;

private:
    std::unique_ptr<TMedicationHistoryManagerSearch> FSearch;
};
