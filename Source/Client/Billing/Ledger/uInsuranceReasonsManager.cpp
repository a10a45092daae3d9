/*
 * Lists the deny reasons in a manager window and turns its search row and status choice into a
 * search structure for the server. The constructor replaces the grid's columns, and BuildWhere
 * then prepares each search. Two static objects make the window reachable, one as the manager of
 * its data ID and one as the opener of a navigator item.
 */
#include "uInsuranceReasonsManager.h"
#include "uInsuranceReasonsEditor.h"

#include "uBillingNeighbourWindows.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrBilling_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmInsuranceReasonsManager, TfrmKelvaNameStatusManager)

namespace {

QString IrmText(const char *Source) {
    return QCoreApplication::translate("uInsuranceReasonsManager", Source);
}

// "Deny Payment Reasons" of the navigator.
constexpr char NavigatorItemID[] = "B0733D454A5042C5B45FE4E70ACC892D";

} // namespace

TfrmInsuranceReasonsManager::TfrmInsuranceReasonsManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, InsuranceReasonRecordKind()) {
    rowName->SetCaption(IrmText("Reason"));
    // Drops any columns the grid already has, so that the three created below are the only ones,
    // in this order.
    grdSearch->ClearColumns();
    TDBGridColumn *Name = grdSearch->CreateColumn(QStringLiteral("INSREASONNAME"));
    Name->SetCaption(IrmText("Reason Description"));
    Name->SetWidth(300);
    Name->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // Both flags are stored as "T" or "F" text, so they share one set-up as check columns.
    for (const auto &[Field, Caption] :
         {std::pair{"SHOWONREPORTS", "Prints"}, std::pair{"INSREASONINACTIVE", "Inactive"}}) {
        TDBGridColumn *Flag = grdSearch->CreateColumn(QLatin1String(Field));
        Flag->SetCaption(IrmText(Caption));
        Flag->SetKind(TDBGridColumnKind::gckCheck);
        Flag->SetValueChecked(QStringLiteral("T"));
        Flag->SetValueUnchecked(QStringLiteral("F"));
        Flag->SetAlignment(Qt::AlignCenter);
        Flag->SetWidth(60);
    }
}

TfrmInsuranceReasonsManager::~TfrmInsuranceReasonsManager() = default;

void TfrmInsuranceReasonsManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                             TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TInsuranceReasonManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // Showing all leaves the typed reason and the chosen status out of the new structure, whatever
    // the window still displays.
    if (!ShowAll) {
        FSearch->SetReason(rowName->Text());
        // A plain cast, so the order of the choices in the status row has to match the order of
        // the enumeration's values.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // Passes a bare pointer while FSearch keeps ownership: the structure outlives this method and
    // goes when the next search replaces it.
    UseSearchCall(QStringLiteral("InsuranceReasonManager"), FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

namespace {

const TZOLTManagerRegistrar
    InsuranceReasonManagerRegistrar(QStringLiteral("INSURANCEREASON"),
                                    SearchExClassOf<TfrmInsuranceReasonsManager>());

const struct TInsuranceReasonNavigatorRegistrar {
    TInsuranceReasonNavigatorRegistrar() {
        // Only the function is stored at start-up; a new wrapper is made each time the opener is
        // called.
        BillingNeighbourWindows().SetOpener(QLatin1String(NavigatorItemID), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
                SearchExClassOf<TfrmInsuranceReasonsManager>(), true, false));
        });
    }
    ~TInsuranceReasonNavigatorRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(NavigatorItemID), {});
    }
} InsuranceReasonNavigatorRegistrar;

} // namespace
