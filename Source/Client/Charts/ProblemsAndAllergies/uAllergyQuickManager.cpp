/*
 * Lets the user search the quick allergy names and hands adding, editing and deleting to the quick
 * allergy editor. AllergyQuickRecordKind describes the data, its key and its columns to the shared
 * manager base, which the constructor then extends with a calculated type column and one name
 * criterion. BuildWhere turns that criterion into the search expression. The plug-in wrapper and
 * the registrar at the end are the ways the rest of the program reaches the window.
 */
#include "uAllergyQuickManager.h"
#include "uAllergyInclude.h"
#include "uAllergyQuickEditor.h"
#include "uAllergySvcClients.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmAllergyQuickManager, TfrmKelvaRecordKindManager)

namespace {

QString AqmText(const char *Source) {
    return QCoreApplication::translate("uAllergyQuickManager", Source);
}

const QString AqmNameField = QStringLiteral("ALLERGYTO");

} // namespace

const TKelvaRecordKind &AllergyQuickRecordKind() {
    // Built once, on the first call, and kept for the life of the program, so the reference stays
    // valid. The captions are translated at that moment and do not follow a later change of
    // language.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("ALLERGYQUICK");
        K.DisplayName = AqmText("Allergy Quick");
        K.ServiceName = QStringLiteral("AllergyQuickSvc");
        K.KeyField = QStringLiteral("ALLERGYQUICKID");
        K.ManagerCaption = AqmText("Allergy Quick Manager");
        K.ManagerTable = QStringLiteral("AllergyQuickManager");
        // ALLERGYTYPE has no caption here: the grid shows the calculated type name instead, but
        // the raw code must still be fetched to work it out.
        K.ManagerFields = {{QStringLiteral("ALLERGYQUICKID"), TFieldType::ftString, 32},
                           {AqmNameField, TFieldType::ftString, 30, AqmText("Allergy To")},
                           {QStringLiteral("ALLERGYTYPE"), TFieldType::ftString, 1}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmAllergyQuickManager::TfrmAllergyQuickManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, AllergyQuickRecordKind()) {
    SetCaption(AllergyQuickRecordKind().ManagerCaption);
    FAllergyQuickSvc = new TAllergyQuickSvcClient(this);
    // The type's name, blank for a code that is none of the four.
    dtSearch->AddField(QStringLiteral("ALLERGYTYPENAME"), TFieldType::ftString, 10,
                       TFieldKind::fkCalculated);
    // An empty code yields the text for unknown types, so comparing with it finds unknown codes in
    // any language: "C" gives "Chemical", while "X" gives "Unknown", equals the comparison text
    // and is shown blank.
    dtSearch->OnCalcFields = [](TDataSet *Row) {
        const QString Name = uAllergyInclude::AllergyTypeText(
            Row->FieldByName(QStringLiteral("ALLERGYTYPE"))->AsString());
        Row->FieldByName(QStringLiteral("ALLERGYTYPENAME"))
            ->SetAsString(Name == uAllergyInclude::AllergyTypeText(QString()) ? QString() : Name);
    };
    TDBGridColumn *Type = grdSearch->CreateColumn(QStringLiteral("ALLERGYTYPENAME"));
    Type->SetCaption(AqmText("Type"));
    grdSearch->ColumnByFieldName(AqmNameField)->SetWidth(220);
    grdSearch->ColumnByFieldName(AqmNameField)->SetSortOrder(TDBGridSortOrder::gsoAscending);
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowAllergyName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowAllergyName->SetCaption(AqmText("Allergy Name"));
    rowAllergyName->SetCharCase(TEditCharCase::ecUpperCase);
    // Must come after the criteria row is created, since it writes to that row and focuses it.
    ClearParams();
}

TfrmAllergyQuickManager::~TfrmAllergyQuickManager() = default;

void TfrmAllergyQuickManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                         TDAWhereBuilder &WhereBuilder) {
    // The typed text, escaped, is a value of the criteria: never part of the statement.
    if (!ShowAll)
        ExpList.AddStringExp(WhereBuilder, AqmNameField, 30, rowAllergyName->Text(), true, true);
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmAllergyQuickManager::ClearParams() {
    rowAllergyName->SetText(QString());
    insSearch->SetFocusedRow(rowAllergyName);
}

void TfrmAllergyQuickManager::Add() {
    uAllergyQuickEditor::AddAllergyQuick(this);
}

void TfrmAllergyQuickManager::Edit() {
    uAllergyQuickEditor::EditAllergyQuick(PKValue(), this);
}

// Passes Verify as true, so the user is asked first. The result is not needed: a successful delete
// is announced, and that message makes the manager search again.
void TfrmAllergyQuickManager::Delete() {
    uAllergyQuickEditor::DeleteAllergyQuick(*FAllergyQuickSvc->Svc(), PKValue(), this, true);
}

TAllergyQuickManagerWrapper::TAllergyQuickManagerWrapper()
    : TZOLTSearchExPlugInWrapper(SearchExClassOf<TfrmAllergyQuickManager>(), false, false) {}

// The custom string of the navigator item is ignored, as this window takes no options.
void TAllergyQuickManagerWrapper::Execute(const QString &) {
    ManageSearchExMDI<TfrmAllergyQuickManager>(nullptr);
}

// Gives back a factory, not an item: each call of the returned function makes a new wrapper, held
// by the interface pointer it returns.
TZOLTPlugInFactoryProc uAllergyQuickManager::CreatePlugInItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TAllergyQuickManagerWrapper>());
    };
}

namespace {
// Registered under the same ID as the record kind and the editor, which ties the manager to them.
const TZOLTManagerRegistrar
    AllergyQuickManagerRegistrar(QStringLiteral("ALLERGYQUICK"),
                                 SearchExClassOf<TfrmAllergyQuickManager>());
} // namespace
