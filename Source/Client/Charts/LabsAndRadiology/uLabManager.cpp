/*
 * Lists labs in a search grid and turns the search rows into a call to the server. The constructor
 * sets up the columns, one of them calculated on the client, and BuildWhere fills a search
 * structure for each search. The lab's shared record description supplies the table and its
 * fields.
 */
#include "uLabManager.h"

#include "Lab.Include.Shared.h"
#include "uLabEditor.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmLabManager, TfrmKelvaNameStatusManager)

namespace {

QString LmText(const char *Source) {
    return QCoreApplication::translate("uLabManager", Source);
}

const QString LmPhoneField = QStringLiteral("CLEANPHONENUMBER");

} // namespace

TfrmLabManager::TfrmLabManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, LabRecordKind()) {
    rowName->SetCaption(LmText("Lab Name"));
    // The existing fields are fixed first, so that the calculated one is added to them and does
    // not stand alone.
    KelvaAddressBook::PersistFieldDefs(*dtSearch);
    dtSearch->AddField(LmPhoneField, TFieldType::ftString, 20, TFieldKind::fkCalculated);
    // Runs for each row. It needs PHONENUMBER among the manager's fields, and passes an empty
    // extension because a lab has none.
    dtSearch->OnCalcFields = [](TDataSet *Data) {
        Data->FieldByName(LmPhoneField)
            ->SetAsString(KelvaAddressBook::PhoneAndExtension(
                Data->FieldByName(QStringLiteral("PHONENUMBER"))->AsString(), QString()));
    };
    grdSearch->ClearColumns();
    TDBGridColumn *Name = grdSearch->CreateColumn(QStringLiteral("LABNAME"));
    Name->SetCaption(LmText("Lab Name"));
    Name->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdSearch->CreateColumn(LmPhoneField)->SetCaption(LmText("Phone"));
    TDBGridColumn *Inactive = grdSearch->CreateColumn(QStringLiteral("LABINACTIVE"));
    Inactive->SetCaption(LmText("Inactive"));
    Inactive->SetKind(TDBGridColumnKind::gckCheck);
    Inactive->SetValueChecked(QStringLiteral("T"));
}

TfrmLabManager::~TfrmLabManager() = default;

void TfrmLabManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TLabManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the name and status rows are left unread, so text still standing in them does
    // not narrow the list.
    if (!ShowAll) {
        FSearch->SetLabName(rowName->Text());
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // Only a plain pointer is handed over, so the structure is kept in a member and lives on after
    // this method returns.
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void uLabManager::ManageLabs(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmLabManager>(ParentForm);
}

namespace {
// Constructed at program start; it uses the same data ID as the lab editor's registrar, so both
// answer for one kind of record.
const TZOLTManagerRegistrar LabManagerRegistrar(QLatin1String(LabDataIDs::Labs),
                                                SearchExClassOf<TfrmLabManager>());
} // namespace
