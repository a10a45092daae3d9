/*
 * Lists the vaccine manufacturers in the generic name-and-status search window, set up by
 * VaccineManufacturerRecordKind. BuildWhere turns the inspector rows for name and status into the
 * search condition, and VaccineManuName reads the name back from the current row of the result.
 */
#include "uVaccineManufacturerManager.h"

#include "uVaccineRecordKinds.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmVaccineManufacturerManager, TfrmKelvaNameStatusManager)

TfrmVaccineManufacturerManager::TfrmVaccineManufacturerManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, VaccineManufacturerRecordKind()) {
    SetHelpContext(1437);
    // The column is found by field name, so VACCINEMANUNAME has to stay among the record kind's
    // ManagerFields.
    grdSearch->ColumnByFieldName(QStringLiteral("VACCINEMANUNAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
}

TfrmVaccineManufacturerManager::~TfrmVaccineManufacturerManager() = default;

QString TfrmVaccineManufacturerManager::VaccineManuName() const {
    // Before a first search the dataset may be closed, so its state is checked before its rows and
    // its field.
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    return dtSearch->FieldByName(QStringLiteral("VACCINEMANUNAME"))->AsString();
}

QString TfrmVaccineManufacturerManager::NeedDataName(bool Capitalised) {
    const QString Name =
        QCoreApplication::translate("uVaccineManufacturerManager", "Vaccine Manufacturer");
    return Capitalised ? Name : Name + QLatin1Char('s');
}

void TfrmVaccineManufacturerManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                                TDAWhereBuilder &WhereBuilder) {
    // Show-all skips both criteria, but the expression is still set below, from a list without
    // entries.
    if (!ShowAll) {
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("VACCINEMANUNAME"), 100, rowName->Text(),
                             true, true);
        // The status index 0 ("Any") yields a null expression here; 1 and 2 yield a comparison
        // with "F" or "T".
        ExpList.AddToList(VaccineWindows::ActiveStatusExp(WhereBuilder, QString(),
                                                          QStringLiteral("VACCINEMANUINACTIVE"),
                                                          ActiveStatusIndex(rowActiveStatus)));
    }
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}
