/*
 * Builds a search window that lists drug formularies by insurance company. The constructor sets up
 * the service, the result fields, the grid column and the criteria row. Each search then goes
 * through BuildWhere, which puts the chosen insurance into a search structure instead of building
 * a where clause. The base form works on a bare pointer to that structure, which FSearch owns, so
 * the two must change together.
 */
#include "uDrugFormularyManager.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataGenericConsumer.h"

#include "KVSvrCharts_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RO/Proxy.h"
#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmDrugFormularyManager, TfrmKelvaSearchExGridDA)

namespace {
QString FmText(const char *Source) {
    return QCoreApplication::translate("uDrugFormularyManager", Source);
}
} // namespace

TfrmDrugFormularyManager::TfrmDrugFormularyManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner)
    , FSearch(std::make_unique<TDrugFormularyManagerSearch>()) {
    SetCaption(FmText("Drug Formulary Manager"));
    DataSvc->SetServiceName(QStringLiteral("DrugFormularySvc"));
    dtSearch->SetLogicalName(QStringLiteral("DrugFormularyManager"));
    // pfInKey marks the field as the row's key, and KeyField below must name the same field.
    dtSearch->FieldDefs()
        .Add(QStringLiteral("DRUGFORMULARYID"), TFieldType::ftString, 32)
        .ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    dtSearch->FieldDefs().Add(QStringLiteral("INSURANCEID"), TFieldType::ftInteger);
    dtSearch->FieldDefs().Add(QStringLiteral("INSURANCENAME"), TFieldType::ftString, 50);
    KeyField = QStringLiteral("DRUGFORMULARYID");
    TDBGridColumn *Insurance = grdSearch->CreateColumn(QStringLiteral("INSURANCENAME"));
    Insurance->SetCaption(FmText("Insurance"));
    Insurance->SetWidth(320);
    UseSearchCall(QStringLiteral("DrugFormularyManager"), FSearch.get());
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(FmText("  Standard Criteria"));
    rowInsurance = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowInsurance->SetCaption(FmText("Insurance"));
    rowInsurance->SetDropDownListStyle(true);
    // The list takes rowInsurance as its target, so the row has to be created before it.
    FInsurances = std::make_unique<TZOLTSelectDataPickRowList>(
        this, QStringLiteral("Insurance Companies"), TZOLTSelectDataOptionalInclude::oiNoInclude,
        rowInsurance);
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and deleting them needs the full types.
TfrmDrugFormularyManager::~TfrmDrugFormularyManager() = default;

void TfrmDrugFormularyManager::FormNeedString(int Kind, QString &Text) {
    // The base runs before the test, so its own answer for kind 3 is replaced here.
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = FmText("Drug Formulary Manager");
}

QString TfrmDrugFormularyManager::NeedDataID() {
    return QStringLiteral("DRUGFORMULARY");
}

QString TfrmDrugFormularyManager::NeedDataName(bool Capitalised) {
    return Capitalised ? FmText("Drug Formulary") : FmText("drug formulary");
}

int TfrmDrugFormularyManager::ChosenInsuranceID() const {
    bool Ok = false;
    // An empty or non-numeric ID fails the conversion and gives -1, while "17" gives 17.
    const int ID = FInsurances->ChosenID().toInt(&Ok);
    return Ok ? ID : -1;
}

void TfrmDrugFormularyManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &,
                                          TDAWhereBuilder &) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TDrugFormularyManagerSearch>();
    // Replacing FSearch has just freed the structure registered earlier, so the new pointer must
    // be handed over before anything else uses the search.
    UseSearchCall(QStringLiteral("DrugFormularyManager"), FSearch.get());
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the insurance is left unset, whatever the row holds. Otherwise -1 is passed on
    // when nothing is chosen.
    if (!ShowAll)
        FSearch->SetInsuranceID(ChosenInsuranceID());
}

void TfrmDrugFormularyManager::ClearParams() {
    FInsurances->Reset();
    insSearch->SetFocusedRow(rowInsurance);
}
