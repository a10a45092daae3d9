#pragma once

#include "uKelvaRecordKindManager.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>

class TInspectorButtonRow;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TRecordsRequestManagerSearch;

// "Records Request Manager": the records requests the server's RecordsRequestManager finds by
// patient and active status; Add, Edit and Delete go to the records request editor.
class TfrmRecordsRequestManager : public TfrmKelvaRecordKindManager,
                                  public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmRecordsRequestManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IZOLTSearchSelectResult)

public:
    explicit TfrmRecordsRequestManager(TComponent *AOwner);
    ~TfrmRecordsRequestManager() override;

    // The patient manager's choice: the criterion's patient.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void SetPatientCriterion(std::int32_t PatientID, const QString &PatientFullName);
    std::int32_t CriterionPatientID() const { return FPatientID; }
    const QString &PatientFullName() const { return FPatientFullName; }

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorButtonRow *rowPatient = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // No patient, "Active Only", the focus on the patient.
    void ClearParams() override;

private:
    std::unique_ptr<TRecordsRequestManagerSearch> FSearch;
    std::int32_t FPatientID = 0;
    QString FPatientFullName;
};

namespace uRecordsRequestManager {
// The QuickNav item "Records Request": the manager as a window of its own.
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uRecordsRequestManager
