#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uKelvaRecordPopup.h"

#include "RTL/Interfaces.h"

#include <QObject>
#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QMenu;
class QWidget;
class TDataSet;
class TInspectorCategoryRow;
class TInspectorTextRow;

// "Insurance Group Manager": the groups by name, searched by a part of the name in any letter
// case. Registered as the manager of "Insurance Groups" and on the main navigator.
class KVLIB_EXPORT TfrmInsuranceGroupManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceGroupManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmInsuranceGroupManager(TComponent *AOwner);
    ~TfrmInsuranceGroupManager() override;

    TInspectorCategoryRow *catStandard = nullptr;
    // "Group Name", typed in upper case.
    TInspectorTextRow *rowGroupName = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // Empties "Group Name" and focuses it.
    void ClearParams() override;
};

// An MDI "Insurance Group Manager".
KVLIB_EXPORT void ManageInsuranceGroupsMDI(QWidget *ParentForm);

// The pop-up menu of a field holding an InsuranceGroupID: "&PowerSearch for Insurance Group"
// (the default: the manager in select mode; the chosen ID goes into the field, its dataset
// put into edit mode first), "&Add a new insurance group" and "&Edit currently selected
// insurance group" (only while the field holds a value).
class KVLIB_EXPORT TpopInsuranceGroup : public TpopKelvaRecord {
public:
    TpopInsuranceGroup(QWidget *ParentForm, TDataSet *ParentDataSet, const QString &ParentField);

    // The chosen group's ID into the field.
    void SetGroup(int InsuranceGroupID) { SetKey(InsuranceGroupID); }
};
