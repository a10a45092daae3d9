#pragma once

#include "uKelvaSearchExGridDA.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include <cstdint>
#include <memory>

class TDataSet;
class TInspectorButtonRow;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TLabResultManagerSearch;
class TPatientName;
class TZOLTSelectDataPickRowList;

// "Lab Result Manager": the practice's lab results by patient and lab, newest collection first;
// Add, Edit and Delete go to the editor registered under "LABRESULT".
class TfrmLabResultManager : public TfrmKelvaSearchExGridDA, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmLabResultManager, TfrmKelvaSearchExGridDA)
    KV_INTERFACES(TfrmKelvaSearchExGridDA, IZOLTSearchSelectResult)

public:
    explicit TfrmLabResultManager(TComponent *AOwner);
    ~TfrmLabResultManager() override;

    void FormNeedString(int Kind, QString &Text) override;
    // The patient manager's choice: the criterion's patient.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // 0: none.
    void SetPatient(std::int32_t PatientID, const QString &First, const QString &Middle,
                    const QString &Last, const QString &GoBy);
    std::int32_t ChosenPatientID() const;
    // The search of the last request.
    const TLabResultManagerSearch *LastSearch() const { return FSearch.get(); }

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorButtonRow *rowPatient = nullptr;
    TInspectorPickRow *rowLab = nullptr;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // No patient, all labs, the focus on the patient.
    void ClearParams() override;

private:
    static void CalcFields(TDataSet *Row);

    std::unique_ptr<TPatientName> FPatient;
    std::unique_ptr<TZOLTSelectDataPickRowList> FLabs;
    std::unique_ptr<TLabResultManagerSearch> FSearch;
};

namespace uLabResultManager {
// The QuickNav item "Lab Results".
TZOLTPlugInFactoryProc CreatePlugInItem();
} // namespace uLabResultManager
