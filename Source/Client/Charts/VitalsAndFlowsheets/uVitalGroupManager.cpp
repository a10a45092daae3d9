/*
 * Searches vital groups by name and active status, and renews the results when a group changes.
 * BuildWhere packs the criteria into FSearch and passes them to the manager's search call;
 * HandMessage repeats the search after a group is saved or deleted. A static registrar offers the
 * form under the vital groups' data ID.
 */
#include "uVitalGroupManager.h"

#include "uReadDefinitionIncludeShared.h"
#include "uVitalGroupEditor.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"

#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmVitalsGroupManager, TfrmKelvaNameStatusManager)

TfrmVitalsGroupManager::TfrmVitalsGroupManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, VitalGroupRecordKind()) {
    rowName->SetCaption(QCoreApplication::translate("uVitalGroupManager", "Group Name"));
}

// Defined here because the header only forward-declares TVitalGroupManagerSearch, and unique_ptr
// needs the complete type to delete it.
TfrmVitalsGroupManager::~TfrmVitalsGroupManager() = default;

void TfrmVitalsGroupManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                        TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TVitalGroupManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetVitalGroupName(rowName->Text());
        // The row's index is cast straight to the enum, so the choices in rowActiveStatus must
        // keep the order of TZOLTManagerSearchActive.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // Only a raw pointer is passed on; FSearch stays the owner, so the structure lives until the
    // next BuildWhere replaces it.
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmVitalsGroupManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                         TZOLTMessageParam Param2) {
    TfrmKelvaNameStatusManager::HandMessage(Sender, Msg, Param1, Param2);
    if ((Msg == ReadDefMessages::GroupSaved || Msg == ReadDefMessages::GroupDeleted) &&
        dtSearch->Active())
        RefreshResults();
}

void uVitalGroupManager::ManageVitalGroups(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmVitalsGroupManager>(ParentForm);
}

namespace {
const TZOLTManagerRegistrar VitalGroupManagerRegistrar(QLatin1String(ReadDefDataIDs::VitalGroups),
                                                       SearchExClassOf<TfrmVitalsGroupManager>());
} // namespace
