#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uKelvaRecordPopup.h"

#include <QString>

#include <functional>
#include <memory>

class IZOLTSearchSelectResult;
class QWidget;
class TDataSet;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;
class TProcedureManagerSearch;

// "Procedure Manager": the procedure codes found by the server's ProcedureManager from a
// search structure, by code. Add, Edit and Delete go to the editor of "Procedure Codes".
class KVLIB_EXPORT TfrmProcedureManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmProcedureManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmProcedureManager(TComponent *AOwner);
    ~TfrmProcedureManager() override;

    // The current result row's columns (0 or empty without one).
    int ProcedureCodeID() const;
    QString ProcedureCode() const;
    QString ProcedureCodeName() const;
    QString ProcTypeName() const;

    TInspectorCategoryRow *catSearch = nullptr;
    TInspectorTextRow *rowProcedure = nullptr;
    TInspectorTextRow *rowCode = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // Code and Procedure blank, "Active Only", the focus on Code.
    void ClearParams() override;

private:
    QString Column(const QString &FieldName) const;

    std::unique_ptr<TProcedureManagerSearch> FSearch;
};

// Brings an open "Procedure Manager" to front, else opens one to manage.
KVLIB_EXPORT void ManageProceduresMDI(QWidget *ParentForm);
// The manager simulated-modal, choosing one procedure or several; each chosen key goes to
// ResultIntf. The answer of the manager's Select.
KVLIB_EXPORT int SelectProcedure(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
KVLIB_EXPORT int MultiSelectProcedure(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);

// What the pop-up menu's add and edit open; the procedure editor's unit sets them when it is
// loaded (nothing happens while they are unset).
struct TProcedureEditorOpeners {
    std::function<void(QWidget *ParentForm)> Add;
    std::function<bool(int ProcedureCodeID, QWidget *ParentForm)> Edit;
};
KVLIB_EXPORT TProcedureEditorOpeners &ProcedureEditorOpeners();

// The pop-up menu of an integer ProcedureCodeID field: "&Search for procedure" (the default),
// "&Add a new procedure" and "&Edit currently selected procedure" (only while the field holds a
// value).
class KVLIB_EXPORT TpopProcedure : public TpopKelvaRecord {
public:
    TpopProcedure(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField);
    static std::unique_ptr<TpopProcedure> CreatePopup(QWidget *ParentForm, TDataSet *ParentDataSet,
                                                      const QString &ParentField);
};
