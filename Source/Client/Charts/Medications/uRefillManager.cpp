/*
 * Builds the search window for pharmacy refill requests: the constructor sets up the data table,
 * the grid columns and the two date criteria, and a registrar ties the window class to its data
 * ID. A search goes through BuildWhere, which puts the criteria into a TRefillManagerSearch
 * structure for the RefillManager call and adds nothing to the where-lists it is given. The form
 * owns that structure and hands it on as a raw pointer, so each replacement has to be followed by
 * UseSearchCall.
 */
#include "uRefillManager.h"
#include "uRefillEditor.h"
#include "uMedicationHistoryManager.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"

#include <QCoreApplication>

#include <cmath>

KV_DEFINE_CLASS(TfrmRefillManager, TfrmKelvaSearchExGridDA)

namespace {
QString RfmText(const char *Source) {
    return QCoreApplication::translate("uRefillManager", Source);
}
} // namespace

TfrmRefillManager::TfrmRefillManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner)
    , FSearch(std::make_unique<TRefillManagerSearch>()) {
    SetCaption(RfmText("Refill Manager"));
    DataSvc->SetServiceName(QStringLiteral("RefillSvc"));
    dtSearch->SetLogicalName(QStringLiteral("RefillManager"));
    dtSearch->FieldDefs()
        .Add(QStringLiteral("REFILLREQUESTID"), TFieldType::ftString, 32)
        .ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    dtSearch->FieldDefs().Add(QStringLiteral("SENTDATETIME"), TFieldType::ftDateTime);
    dtSearch->FieldDefs().Add(QStringLiteral("PHARMNAME"), TFieldType::ftString, 50);
    KeyField = QStringLiteral("REFILLREQUESTID");
    // The application's date-time format for the sent time.
    dtSearch->AfterOpen = [](TDataSet *Data) {
        // Without the globals or their format settings the field simply keeps its default format.
        TZOLTGlobals *Globals = ZOLTGlobals();
        if (!Globals || !Globals->FormatSettings)
            return;
        // The cast gives null for a field of another type, and then the formatting is skipped.
        if (auto *Sent =
                dynamic_cast<TDateTimeField *>(Data->FindField(QStringLiteral("SENTDATETIME"))))
            Sent->SetDisplayFormat(Globals->FormatSettings->DateTimeFormat());
    };
    TDBGridColumn *Sent = grdSearch->CreateColumn(QStringLiteral("SENTDATETIME"));
    Sent->SetCaption(RfmText("Sent Date"));
    Sent->SetWidth(160);
    TDBGridColumn *Pharmacy = grdSearch->CreateColumn(QStringLiteral("PHARMNAME"));
    Pharmacy->SetCaption(RfmText("Pharmacy Name"));
    Pharmacy->SetWidth(280);
    // Hands over the still empty structure, so the call has a valid argument before the first
    // BuildWhere.
    UseSearchCall(QStringLiteral("RefillManager"), FSearch.get());
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(RfmText(" Standard Criteria"));
    rowStartDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowStartDate->SetCaption(RfmText("Sent Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowEndDate->SetCaption(RfmText("Sent End Date"));
}

// Defined here, where TRefillManagerSearch is a complete type: unique_ptr could not delete the
// class the header only forward-declares.
TfrmRefillManager::~TfrmRefillManager() = default;

void TfrmRefillManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = RfmText("Refill Manager");
}

QString TfrmRefillManager::NeedDataID() {
    return QStringLiteral("PRESCRIPTIONREFILLREQ");
}

QString TfrmRefillManager::NeedDataName(bool Capitalised) {
    return Capitalised ? RfmText("Prescription Refill Request")
                       : RfmText("prescription refill request");
}

void TfrmRefillManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &, TDAWhereBuilder &) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TRefillManagerSearch>();
    // The assignment above destroyed the previous structure, so the pointer registered earlier has
    // to be replaced before a search uses it.
    UseSearchCall(QStringLiteral("RefillManager"), FSearch.get());
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the new structure goes out with the flag alone, its dates never set.
    if (ShowAll)
        return;
    FSearch->SetStartDate(RequestCriterionDate(rowStartDate));
    FSearch->SetEndDate(RequestCriterionDate(rowEndDate));
}

void TfrmRefillManager::ClearParams() {
    // A TDateTime counts days and keeps the time as the fraction, so the floor gives midnight:
    // 45000.75, six in the evening, becomes 45000.0.
    const TDateTime Today(std::floor(Now().Value()));
    rowStartDate->SetDate(Today);
    rowEndDate->SetDate(Today);
    insSearch->SetFocusedRow(rowStartDate);
}

void TfrmRefillManager::Edit() {
    const QString ID = PKValue();
    if (!ID.isEmpty())
        uRefillEditor::OpenRefillRequest(ID);
}

namespace {
// The constant's constructor does the registering during static initialisation, so no code has to
// call it.
const TZOLTManagerRegistrar RefillManagerRegistrar(QStringLiteral("PRESCRIPTIONREFILLREQ"),
                                                   SearchExClassOf<TfrmRefillManager>());
} // namespace
