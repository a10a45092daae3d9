/*
 * Provides the search window for workflow records and registers it as manager and as a navigation
 * item. The constructor sets up the grid columns and the criteria rows, BuildWhere turns those
 * rows into the query's condition, and ClearParams puts them back to their starting values. The
 * derived window differs in the service it asks, and it is the one the registrars at the end make
 * available.
 */
#include "uZOLTWorkflowManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTWorkflowSvcClient.h"

#include "uZOLTInterfacedObjects.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "RO/Proxy.h"

#include <QCoreApplication>

namespace {
QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTWorkflowManager", Text);
}

// These texts are both the items shown in the pick row and the values BuildWhere compares, so they
// are kept untranslated and in one place.
const QString AnyStatus = QStringLiteral("Any");
const QString ActiveOnly = QStringLiteral("Active Only");
const QString InactiveOnly = QStringLiteral("Inactive Only");
} // namespace

KV_DEFINE_CLASS(TfrmZOLTWorkflowManager, TfrmKelvaRecordKindManager)

TfrmZOLTWorkflowManager::TfrmZOLTWorkflowManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ZOLTWorkflowRecordKind()) {
    TDBGridColumn *Name = grdSearch->CreateColumn(QStringLiteral("WORKFLOWNAME"));
    Name->SetCaption(Tr("Workflow Name"));
    Name->SetSortOrder(TDBGridSortOrder::gsoAscending);
    TDBGridColumn *Inactive = grdSearch->CreateColumn(QStringLiteral("WORKFLOWINACTIVE"));
    Inactive->SetCaption(Tr("Inactive"));
    Inactive->SetKind(TDBGridColumnKind::gckCheck);
    // The column holds text, so the grid is told which value counts as checked.
    Inactive->SetValueChecked(QStringLiteral("T"));

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowName->SetCaption(Tr("Name"));
    rowName->SetCharCase(TEditCharCase::ecUpperCase);
    rowName->SetMaxLength(50);
    rowActiveStatus = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowActiveStatus->SetCaption(Tr("Active Status"));
    rowActiveStatus->SetItems({AnyStatus, ActiveOnly, InactiveOnly});
    rowActiveStatus->SetDropDownListStyle(true);
    // A new window hides inactive workflows until the user picks another status.
    rowActiveStatus->SetText(ActiveOnly);
}

TfrmZOLTWorkflowManager::~TfrmZOLTWorkflowManager() = default;

void TfrmZOLTWorkflowManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                         TDAWhereBuilder &WhereBuilder) {
    // With ShowAll the criteria are skipped, and just what the caller has already put into ExpList
    // takes part.
    if (!ShowAll) {
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("WORKFLOWNAME"), 50, rowName->Text(),
                             true, true);
        const QString Status = rowActiveStatus->Text();
        // "Any" matches neither text and adds no condition. The field states inactivity, so the
        // choice is reversed: "Active Only" gives WORKFLOWINACTIVE = "F" and "Inactive Only" gives
        // "T".
        if (Status == ActiveOnly || Status == InactiveOnly)
            ExpList.AddToList(WhereBuilder.NewBinaryExpression(
                WhereBuilder.NewField(QString(), QStringLiteral("WORKFLOWINACTIVE")),
                WhereBuilder.NewConstant(
                    Variant(Status == ActiveOnly ? QStringLiteral("F") : QStringLiteral("T"))),
                TDABinaryOperator::dboEqual));
    }
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmZOLTWorkflowManager::ClearParams() {
    rowName->SetText(QString());
    // Goes back to the constructor's default, not to "Any", so a cleared search still leaves out
    // inactive workflows.
    rowActiveStatus->SetText(ActiveOnly);
    insSearch->SetFocusedRow(rowName);
}

KV_DEFINE_CLASS(TfrmWorkflowManager, TfrmZOLTWorkflowManager)

TfrmWorkflowManager::TfrmWorkflowManager(TComponent *AOwner)
    : TfrmZOLTWorkflowManager(AOwner) {
    // Overrides the service name after the base constructor has finished its own set-up.
    DataSvc->SetServiceName(QStringLiteral("WorkflowSvc"));
}

TfrmWorkflowManager::~TfrmWorkflowManager() = default;

namespace {

const TZOLTManagerRegistrar WorkflowManagerRegistrar(ZOLTWorkflowInclude::DataID(),
                                                     SearchExClassOf<TfrmWorkflowManager>());

const TZOLTPlugInRegistrar WorkflowManagerItem([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QString::fromLatin1(WorkflowManagerItemID);
    Item->Title = QStringLiteral("Workflow Manager");
    Item->OrderID = 0;
    // The item is handed over by move, together with a factory; the wrapper around the manager
    // class is made when the factory is called, not at registration.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmWorkflowManager>(), false, false));
    });
});

} // namespace
