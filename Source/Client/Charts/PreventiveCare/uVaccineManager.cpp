/*
 * Searches the vaccine library by name and active status, sorted by name, and serves as the picker
 * for other forms. SelectVaccine opens a manager in selection mode, and the receiver it was given
 * then reads the chosen name through VaccineName.
 */
#include "uVaccineManager.h"

#include "uVaccineRecordKinds.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmVaccineManager, TfrmKelvaNameStatusManager)

TfrmVaccineManager::TfrmVaccineManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, VaccineRecordKind()) {
    SetHelpContext(1439);
    rowName->SetCaption(QCoreApplication::translate("uVaccineManager", "Vaccine Name"));
    grdSearch->ColumnByFieldName(QStringLiteral("VACCINENAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
}

TfrmVaccineManager::~TfrmVaccineManager() = default;

QString TfrmVaccineManager::VaccineName() const {
    // With the search not yet run or without a result there is no current row to read, so the name
    // is empty. Otherwise it is the name in the row the cursor is on.
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    return dtSearch->FieldByName(QStringLiteral("VACCINENAME"))->AsString();
}

QString TfrmVaccineManager::NeedDataName(bool) {
    return QCoreApplication::translate("uVaccineManager", "Vaccine Manager");
}

void TfrmVaccineManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                    TDAWhereBuilder &WhereBuilder) {
    // Show all drops the status condition along with the name, so inactive vaccines appear too.
    if (!ShowAll) {
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("VACCINENAME"), 50, rowName->Text(), true,
                             true);
        ExpList.AddToList(VaccineWindows::ActiveStatusExp(
            WhereBuilder, QStringLiteral("CHVACCINES"), QStringLiteral("VACCINEINACTIVE"),
            ActiveStatusIndex(rowActiveStatus)));
    }
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void uVaccineManager::SelectVaccine(QWidget *Caller, IZOLTSearchSelectResult *Receiver) {
    // Each call creates its own manager, so criteria from an earlier selection are not carried
    // over. The choice comes back through Receiver, not as a return value.
    auto *Manager = TfrmZOLTForm::CreateSimModal<TfrmVaccineManager>(&Application(), nullptr);
    Manager->Select(Caller, Receiver, true, false, nullptr);
}
