/*
 * Search windows for the POS and TOS code collections, with their registration as managers and as
 * navigator items. BuildWhere reads the name and status rows, has the side's NewSearch fill a new
 * search structure and passes that to UseSearchCall for the manager table. The structure stays
 * owned by the manager in FSearch. The registrars at the end run while the library loads.
 */
#include "uPOSTOSManagers.h"

#include "uKelvaRecordKind.h"
#include "uPOSTOSDataIncludeShared.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmCodeCollectionManager, TfrmKelvaNameStatusManager)
KV_DEFINE_CLASS(TfrmPOSManager, TfrmCodeCollectionManager)
KV_DEFINE_CLASS(TfrmTOSManager, TfrmCodeCollectionManager)

TfrmCodeCollectionManager::~TfrmCodeCollectionManager() = default;

void TfrmCodeCollectionManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                           TDAWhereBuilder &WhereBuilder) {
    // ShowAll overrides the rows: the name goes out empty and the status as 0, whatever the user
    // left in them.
    UseSearchCall(Kind().ManagerTable, NewSearch(ShowAll, ShowAll ? QString() : rowName->Text(),
                                                 ShowAll ? 0 : ActiveStatusIndex(rowActiveStatus)));
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

TfrmPOSManager::TfrmPOSManager(TComponent *AOwner)
    : TfrmCodeCollectionManager(AOwner, POSCodeCollectionRecordKind()) {
    // Gives FSearch a structure before the first BuildWhere. The virtual call reaches this class's
    // NewSearch here; from the base constructor it could not.
    NewSearch(false, QString(), 1);
}

TfrmPOSManager::~TfrmPOSManager() = default;

TROComplexType *TfrmPOSManager::NewSearch(bool ShowAll, const QString &Name, int ActiveStatus) {
    // Assigning destroys the previous structure, so a pointer returned by an earlier call must not
    // be used after this.
    FSearch = std::make_unique<TPOSCodeCollectionManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    FSearch->SetPOSCodeCollectionName(Name);
    FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatus));
    return FSearch.get();
}

TfrmTOSManager::TfrmTOSManager(TComponent *AOwner)
    : TfrmCodeCollectionManager(AOwner, TOSCodeCollectionRecordKind()) {
    NewSearch(false, QString(), 1);
}

TfrmTOSManager::~TfrmTOSManager() = default;

TROComplexType *TfrmTOSManager::NewSearch(bool ShowAll, const QString &Name, int ActiveStatus) {
    FSearch = std::make_unique<TTOSCodeCollectionManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    FSearch->SetTOSCodeCollectionName(Name);
    FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatus));
    return FSearch.get();
}

namespace {

const TZOLTManagerRegistrar POSManagerRegistrar(POSTOSDataIncludeShared::POSDataID(),
                                                SearchExClassOf<TfrmPOSManager>());
const TZOLTManagerRegistrar TOSManagerRegistrar(POSTOSDataIncludeShared::TOSDataID(),
                                                SearchExClassOf<TfrmTOSManager>());

// The manager type is a template argument, so the lambda needs no capture. Each call of the
// factory makes a new wrapper.
template <class TManager> TZOLTPlugInFactoryProc SearchExItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(
            NewInterfaced<TZOLTSearchExPlugInWrapper>(SearchExClassOf<TManager>(), false, false));
    };
}

// Data ID and manager type have to be paired as in the registrars above, POSDataID with
// TfrmPOSManager and TOSDataID with TfrmTOSManager.
const TZOLTPlugInRegistrar CodeCollectionItems([] {
    AddReferenceNavigatorItem({"4667FB1F042C483EABBDDBB315D7A789",
                               ZOLTPlugInGroups::LibrariesBilling, "Place of Service Codes", 0,
                               POSTOSDataIncludeShared::POSDataID(), "POSLarge"},
                              SearchExItem<TfrmPOSManager>());
    AddReferenceNavigatorItem({"1F282E6803F546ACB8407A767BAAC160",
                               ZOLTPlugInGroups::LibrariesBilling, "Type of Service Codes", 0,
                               POSTOSDataIncludeShared::TOSDataID(), "TOSLarge"},
                              SearchExItem<TfrmTOSManager>());
});

} // namespace
