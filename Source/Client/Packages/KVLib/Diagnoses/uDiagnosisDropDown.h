#pragma once

#include "KVLibGlobal.h"
#include "uKelvaCodeDropDown.h"

#include <QString>

#include <functional>

class QPushButton;
class TCustomImageList;

// What the drop-down hands its caller: the chosen code and the control it dropped under. ID -1
// with an empty code and name asks the caller for its own search.
using TDiagnosisSelectDropDownCallback =
    std::function<void(int DiagnosisCodeID, const QString &DiagnosisCode,
                       const QString &DiagnosisCodeName, QWidget *ParentControl)>;

// The code drop-down of diagnoses: the active codes of the current code set (ICD-10 while the
// ICD-10 switch is on, ICD-9 before) containing the typed code, or matching the typed words of
// their description. Only a billable code (the green dot) can be chosen; "Advanced Search"
// hands the choice back to the caller.
class KVLIB_EXPORT TfrmDiagnosisDropDown : public TfrmKelvaCodeDropDown {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosisDropDown, TfrmKelvaCodeDropDown)

public:
    explicit TfrmDiagnosisDropDown(TComponent *AOwner);
    ~TfrmDiagnosisDropDown() override;

    void OpenByCode(const QString &Typed, QWidget *ParentControl,
                    TDiagnosisSelectDropDownCallback Callback);
    void OpenByCodeName(const QString &Typed, QWidget *ParentControl,
                        TDiagnosisSelectDropDownCallback Callback);
    // A billable row to the callback and closed; a row that is not billable leaves the form
    // open (shown, also when it was the only match) with the billable warning at the list.
    void SelectDiagnosis();
    void SelectCurrent() override { SelectDiagnosis(); }
    void AdvancedSearchClick();

    // The stored code set searched: "10" with ICD10, "9" without.
    QString CodeType() const;

    // The globals' ICD-10 switch when the form was made.
    bool ICD10 = true;
    QPushButton *bbnAdvancedSearch = nullptr;
    TCustomImageList *iltBillable = nullptr;

private:
    void Open(QWidget *ParentControl, TDiagnosisSelectDropDownCallback Callback);
    void AddDiagnosis(TDataSet &Row);
    void Filled();

    TDiagnosisSelectDropDownCallback FCallback;
};
