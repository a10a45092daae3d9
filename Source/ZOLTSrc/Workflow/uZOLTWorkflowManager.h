#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;

// "Workflow Manager": the workflows by name with their inactive flag, searched by a part of the
// name and by active status. Add, Edit and Delete go to the workflow editor.
class KVLIB_EXPORT TfrmZOLTWorkflowManager : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmZOLTWorkflowManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmZOLTWorkflowManager(TComponent *AOwner);
    ~TfrmZOLTWorkflowManager() override;

    TInspectorCategoryRow *catStandard = nullptr;
    // Typed in upper case.
    TInspectorTextRow *rowName = nullptr;
    // "Any", "Active Only", "Inactive Only".
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // Empties the name, chooses "Active Only" and focuses the name.
    void ClearParams() override;
};

// The same search on the core library's copy of the service ("WorkflowSvc"); the manager of
// "ZOLTWORKFLOWITEM" and the quick-navigation item "Workflow Manager".
class KVLIB_EXPORT TfrmWorkflowManager : public TfrmZOLTWorkflowManager {
    Q_OBJECT
    KV_CLASS(TfrmWorkflowManager, TfrmZOLTWorkflowManager)

public:
    explicit TfrmWorkflowManager(TComponent *AOwner);
    ~TfrmWorkflowManager() override;
};

inline constexpr char WorkflowManagerItemID[] = "1C530E61BE214C73840E8BC145C5A52F";
