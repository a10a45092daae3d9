/*
 * Builds a search window from a record kind descriptor: the manager's fields become table fields,
 * grid columns and, where marked, criterion rows. BuildWhere later turns the text of those rows
 * into the search expression, and ClearParams empties them. A second class adds a fixed name and
 * active status section for kinds that are searched that way.
 */
#include "uKelvaRecordKindManager.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmKelvaRecordKindManager, TfrmKelvaSearchExGridDA)
KV_DEFINE_CLASS(TfrmKelvaNameStatusManager, TfrmKelvaRecordKindManager)

TfrmKelvaRecordKindManager::TfrmKelvaRecordKindManager(TComponent *AOwner,
                                                       const TKelvaRecordKind &Kind)
    : TfrmKelvaSearchExGridDA(AOwner)
    , FKind(Kind) {
    DataSvc->SetServiceName(Kind.ServiceName);
    dtSearch->SetLogicalName(Kind.ManagerTable);
    // One field can yield up to three things: a table field in any case, a column if it has a
    // caption, and a criterion row if it is marked, whether or not it has a column.
    for (const TKelvaRecordKindField &Field : Kind.ManagerFields) {
        TFieldDef &Def = dtSearch->FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);
        if (Field.FieldName.compare(Kind.KeyField, Qt::CaseInsensitive) == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
        if (!Field.Caption.isEmpty()) {
            TDBGridColumn *Column = grdSearch->CreateColumn(Field.FieldName);
            Column->SetCaption(Field.Caption);
            if (Field.Check) {
                Column->SetKind(TDBGridColumnKind::gckCheck);
                Column->SetValueChecked(QStringLiteral("T"));
            }
        }
        if (Field.Criterion) {
            auto *Row = insSearch->AddRow<TInspectorTextRow>();
            Row->SetCaption(Field.Caption.isEmpty() ? Field.FieldName : Field.Caption);
            // Rows are stored in the order of ManagerFields without a link to their field;
            // BuildWhere relies on that order.
            Criteria.push_back(Row);
        }
    }
    KeyField = Kind.KeyField;
}

TfrmKelvaRecordKindManager::~TfrmKelvaRecordKindManager() = default;

void TfrmKelvaRecordKindManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    // The parameter Kind is the number of the text asked for and hides the accessor's usual
    // meaning; the descriptor is FKind. The base answers first, so an empty caption leaves its
    // text in place.
    if (Kind == 3 && !FKind.ManagerCaption.isEmpty())
        Text = FKind.ManagerCaption;
}

QString TfrmKelvaRecordKindManager::NeedDataID() {
    return FKind.DataID;
}

QString TfrmKelvaRecordKindManager::NeedDataName(bool Capitalised) {
    return FKind.DataName(Capitalised);
}

void TfrmKelvaRecordKindManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                            TDAWhereBuilder &WhereBuilder) {
    if (!ShowAll) {
        // Row counts criterion fields only. With fields A, B and C, of which B and C are criteria,
        // B reads Criteria[0] and C reads Criteria[1]; adding rows to Criteria in another order
        // would pair texts with the wrong fields.
        size_t Row = 0;
        for (const TKelvaRecordKindField &Field : FKind.ManagerFields)
            if (Field.Criterion && Row < Criteria.size())
                ExpList.AddStringExp(WhereBuilder, Field.FieldName, Field.Size,
                                     Criteria[Row++]->Text(), true, true);
    }
    // Set for a show-all search as well, then without any criteria from the rows.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmKelvaRecordKindManager::ClearParams() {
    for (TInspectorTextRow *Row : Criteria)
        Row->SetText(QString());
}

namespace {
QString ActiveText(const char *Source) {
    return QCoreApplication::translate("uKelvaRecordKindManager", Source);
}
} // namespace

TfrmKelvaNameStatusManager::TfrmKelvaNameStatusManager(TComponent *AOwner,
                                                       const TKelvaRecordKind &Kind)
    : TfrmKelvaRecordKindManager(AOwner, Kind) {
    SetCaption(Kind.ManagerCaption);
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    // The name and status rows are not put into Criteria, so the base class's BuildWhere does not
    // read them.
    rowName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowName->SetCaption(ActiveText("Name"));
    rowName->SetCharCase(TEditCharCase::ecUpperCase);
    rowActiveStatus = AddActiveStatusRow(catStandard);
}

TfrmKelvaNameStatusManager::~TfrmKelvaNameStatusManager() = default;

void TfrmKelvaNameStatusManager::ClearParams() {
    rowName->SetText(QString());
    // Resets to the entry at index 1, the second in the list, rather than to an empty text.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowName);
}
