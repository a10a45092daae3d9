#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordPopup.h"
#include "uKelvaSearchExTreeListDA.h"

#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QToolBar;
class QWidget;
class TCustomImageList;
class TComponent;
class TDataSet;
class TDiagnosisManagerSearch;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;

// "Diagnosis Manager": the diagnosis codes the server's DiagnosisManager finds by code, name,
// status and code set, in a tree list with the billable dot. A search needs a code or a name.
// Add and Edit go to the diagnosis editor; Delete only deactivates the code.
class KVLIB_EXPORT TfrmDiagnosisManager final : public TfrmKelvaSearchExTreeListDA {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosisManager, TfrmKelvaSearchExTreeListDA)

public:
    explicit TfrmDiagnosisManager(TComponent *AOwner);
    ~TfrmDiagnosisManager() override;

    // The current result row's columns (0 or empty without one).
    int DiagnosisCodeID() const;
    QString DiagnosisCode() const;
    QString DiagnosisCodeName() const;

    void FormNeedString(int Kind, QString &Text) override;
    // 5 (a code saved or deactivated) and 51 search again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // "Convert": the conversion window for the current row's code.
    void ConvertClick();

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowCode = nullptr;
    TInspectorTextRow *rowDiagnosis = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;
    TInspectorPickRow *rowCodeType = nullptr;
    QToolBar *barTools = nullptr;
    QAction *itmConvert = nullptr;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void GetResults(bool ShowAll) override;
    // Code and diagnosis blank, code type "Any", "Active Only", the focus on Diagnosis.
    void ClearParams() override;
    // A code or a diagnosis to search by.
    bool CheckValidity() override;
    void Delete() override;

private:
    QString Column(const QString &FieldName) const;

    std::unique_ptr<TDiagnosisManagerSearch> FSearch;
};

// Green dot (0) for billable codes, nothing (1) for the others.
KVLIB_EXPORT TCustomImageList *NewDiagnosisBillableImages(TComponent *Owner);

// Brings an open "Diagnosis Manager" to front, else opens one to manage.
KVLIB_EXPORT void ManageDiagnosisMDI(QWidget *ParentForm);
// The manager simulated-modal, choosing one code or several; each chosen key goes to ResultIntf.
// The answer of the manager's Select.
KVLIB_EXPORT int SelectDiagnosis(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
KVLIB_EXPORT int MultiSelectDiagnosis(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
// A manager owned by the control, filling it without border, shown.
KVLIB_EXPORT TfrmDiagnosisManager *EmbedDiagnosisManager(QWidget *OwnerControl);

// The pop-up menu of an integer DiagnosisCodeID field: "&Search for diagnosis" (the default),
// "&Add a new diagnosis" and "&Edit currently selected diagnosis" (only while the field holds a
// value).
class KVLIB_EXPORT TpopDiagnosis : public TpopKelvaRecord {
public:
    TpopDiagnosis(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField);
    static std::unique_ptr<TpopDiagnosis> CreatePopup(QWidget *ParentForm, TDataSet *ParentDataSet,
                                                      const QString &ParentField);
};
