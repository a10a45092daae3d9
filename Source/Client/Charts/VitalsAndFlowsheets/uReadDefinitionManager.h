#pragma once

#include "uReadDefinitionIncludeShared.h"

#include "uKelvaSearchExTreeListDA.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"

#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QMenu;
class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;
class TReadDefinitionManagerSearch;
class TfrmZOLTEditorBaseClass;

// Which definitions a manager window shows.
enum class TManageReadDefType { rdtVital, rdtLab, rdtAll };

// "Vital/Lab Readings": the reading definitions the server's ReadDefinitionManager finds by
// name and active status, vitals, labs or both, in a tree with the kind's picture. Vital
// definitions open in the vital item editor, lab definitions in the lab item editor.
class TfrmReadDefinitionManager final : public TfrmKelvaSearchExTreeListDA {
    Q_OBJECT
    KV_CLASS(TfrmReadDefinitionManager, TfrmKelvaSearchExTreeListDA)

public:
    explicit TfrmReadDefinitionManager(TComponent *AOwner);
    ~TfrmReadDefinitionManager() override;

    // The kinds, then the manager opened over the parent.
    bool Manage(TReadDefItemTypes ReadDefTypes, QWidget *ParentForm);
    using TfrmKelvaSearchExTreeListDA::Manage;
    // Both kinds give rdtAll, else the one asked for; none raises "ReadDefTypes is undefined!".
    // The caption and the Add button follow.
    void SetReadDefTypes(TReadDefItemTypes ReadDefTypes);
    TManageReadDefType ManageMode() const { return FManageMode; }

    // The current row, as the callers of select mode read it (empty without one).
    QString ReadDefinitionName() const;
    TReadDefItemType ReadDefItemType() const;
    QString UnitName() const;

    void FormNeedString(int Kind, QString &Text) override;
    // Definitions and vital groups saved or deleted: the search runs again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowReadName = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;
    // The "&Add" submenu of both kinds.
    QMenu *mnuAdd = nullptr;
    QAction *itmAddVital = nullptr;
    QAction *itmAddLab = nullptr;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The name blank, "Active Only", the focus on the name.
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    QString Column(const QString &FieldName) const;
    void AddOfKind(TReadDefItemType Kind);

    TManageReadDefType FManageMode = TManageReadDefType::rdtAll;
    std::unique_ptr<TReadDefinitionManagerSearch> FSearch;
};

// The navigator's "Vital/Lab Readings": the manager of both kinds.
class TReadDefinitionManagerWrapper : public TZOLTInterfacedObject,
                                      public IZOLTPlugInItemIntf,
                                      public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

namespace uReadDefinitionManager {
// An open manager (of whatever kinds) to front; else a new MDI one managing these kinds.
void ManageReadDefinitions(TReadDefItemTypes ReadDefTypes, QWidget *ParentForm);
// A manager of the kinds choosing one definition for Result, which reads the choice from the
// manager (ReadDefinitionName, ReadDefItemType, UnitName); no rows until the user searches.
// The answer of the manager's Select.
int SelectReadDefinition(TReadDefItemTypes ReadDefTypes, QWidget *ParentForm,
                         IZOLTSearchSelectResult *Result);
int SelectVitalReadDefinition(QWidget *ParentForm, IZOLTSearchSelectResult *Result);
int SelectLabReadDefinition(QWidget *ParentForm, IZOLTSearchSelectResult *Result);
int SelectAnyReadDefinition(QWidget *ParentForm, IZOLTSearchSelectResult *Result);

// The editor of lab definitions, which the lab set-up brings; until it registers here a lab
// definition's Add and Edit say that it is not available yet, and its Delete goes through the
// vital item editor's (the same server call). Null puts that back.
void SetLabItemEditorClass(const TfrmZOLTEditorBaseClass *EditorClass);
const TfrmZOLTEditorBaseClass *LabItemEditorClass();
} // namespace uReadDefinitionManager
