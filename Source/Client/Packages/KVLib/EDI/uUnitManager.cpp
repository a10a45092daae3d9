/*
 * Sets up the window that finds units of measure and hooks it into the program. The constructor
 * adapts the inherited manager to units, and NewSearch turns the name and status asked for into a
 * search structure. Two static registrars run while the program loads: one ties the manager to the
 * unit data ID, the other adds a navigator item that opens it through ManageUnitsMDI.
 */
#include "uUnitManager.h"

#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uUnitConsts.h"
#include "uUnitSvcClient.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmUnitManager, TfrmCodeCollectionManager)

TfrmUnitManager::TfrmUnitManager(TComponent *AOwner)
    : TfrmCodeCollectionManager(AOwner, UnitRecordKind()) {
    SetHelpContext(1419);
    rowName->SetCaption(QCoreApplication::translate("uUnitManager", "Unit Name"));
    rowName->SetMaxLength(50);
    if (auto *Column = grdSearch->ColumnByFieldName(QStringLiteral("UNITNAME")))
        Column->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // Gives Search a structure to return from the start. Within a constructor this virtual call
    // reaches the NewSearch of this class.
    NewSearch(false, QString(), 1);
}

TfrmUnitManager::~TfrmUnitManager() = default;

TROComplexType *TfrmUnitManager::NewSearch(bool ShowAll, const QString &Name, int ActiveStatus) {
    FSearch = std::make_unique<TUnitManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    FSearch->SetaUnitName(Name);
    FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatus));
    // The structure stays owned by FSearch. The next call destroys it, so a pointer from an
    // earlier call must not be kept.
    return FSearch.get();
}

void ManageUnitsMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmUnitManager>(ParentForm);
}

namespace {

const TZOLTManagerRegistrar UnitManagerRegistrar(QLatin1String(UnitConsts::DataID),
                                                 SearchExClassOf<TfrmUnitManager>());

const TZOLTPlugInRegistrar UnitItems([] {
    AddReferenceNavigatorItem({"BFE6D25657F346AEBB241C93196C142D",
                               "548D85B1306F46A2A317CA9034E72A85", "Units of Measure", 100,
                               QLatin1String(UnitConsts::DataID), "UnitsLarge"},
                              ReferenceNavigatorOpener([] { ManageUnitsMDI(nullptr); }));
});

} // namespace
