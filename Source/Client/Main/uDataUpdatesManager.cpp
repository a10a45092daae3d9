/*
 * Fills a search form with the data sets an update service reports and gives the caller the name
 * of the current one. The constructor lays out the result set, its grid column and a name filter.
 * Each run of GetResults asks the service and appends one record per returned item, and DataName
 * then reads from that same set.
 */
#include "uDataUpdatesManager.h"

#include "uZOLTServerAdmin.h"

#include "ZOLTServerAutoUpdateLib_Intf.h"
#include "ZOLTUpdateServerSharedLib_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

KV_DEFINE_CLASS(TfrmZOLTDataUpdatesManager, TfrmZOLTSearchExGridSA)
KV_DEFINE_CLASS(TfrmDataUpdatesManager, TfrmZOLTDataUpdatesManager)

TfrmZOLTDataUpdatesManager::TfrmZOLTDataUpdatesManager(TComponent *AOwner)
    : TfrmZOLTSearchExGridSA(AOwner)
    , FSvcClient(std::make_unique<TZOLTServerAutoUpdateSvcClient>()) {
    SetCaption(QStringLiteral("Data Updates"));
    // CreateDataSet builds the set from these definitions, so they have to be added first.
    // GetResults fills the three fields by name, so a renamed field must be changed there too.
    cdsSearch->FieldDefs().Add(QStringLiteral("DataID"), TFieldType::ftString, 32);
    cdsSearch->FieldDefs().Add(QStringLiteral("DataName"), TFieldType::ftString, 30);
    cdsSearch->FieldDefs().Add(QStringLiteral("DataTypeID"), TFieldType::ftString, 32);
    cdsSearch->CreateDataSet();
    KeyField = QStringLiteral("DataID");
    grdSearch->SetKeyFieldName(KeyField);
    TDBGridColumn *Column = grdSearch->CreateColumn(QStringLiteral("DataName"));
    Column->SetCaption(QStringLiteral("Data Name"));
    Column->SetSortOrder(TDBGridSortOrder::gsoAscending);
    rowName = insSearch->AddRow<TInspectorTextRow>(nullptr);
    rowName->SetCaption(QStringLiteral("Name"));
    rowName->SetCharCase(TEditCharCase::ecUpperCase);
}

void TfrmZOLTDataUpdatesManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGridSA::FormCreate(Sender);
    SetAddEditDeleteDisable(true);
}

TfrmZOLTDataUpdatesManager::~TfrmZOLTDataUpdatesManager() = default;

QString TfrmZOLTDataUpdatesManager::DataName() const {
    return cdsSearch->FieldByName(QStringLiteral("DataName"))->AsString();
}

// ShowAll sends a null string in place of the filter; otherwise the typed name goes out in upper
// case, so "icd" is sent as "ICD".
void TfrmZOLTDataUpdatesManager::GetResults(bool ShowAll) {
    TfrmZOLTSearchExGridSA::GetResults(ShowAll);
    const std::unique_ptr<TZOLTUpdSvrDataAvailableResultList> List =
        FSvcClient->ZOLTServerAutoUpdateSvc()->DataAvailable(ShowAll ? QString()
                                                                     : rowName->Text().toUpper());
    // A null list fails the loop condition and simply adds no records.
    for (int I = 0; List && I < List->Count(); ++I) {
        const TZOLTUpdSvrDataAvailableResult *Item = List->GetItems(I);
        cdsSearch->Append();
        cdsSearch->FieldByName(QStringLiteral("DataID"))->SetAsString(Item->DataID());
        cdsSearch->FieldByName(QStringLiteral("DataName"))->SetAsString(Item->DataName());
        cdsSearch->FieldByName(QStringLiteral("DataTypeID"))->SetAsString(Item->DataTypeID());
        cdsSearch->Post();
    }
    // Appending leaves the last record current, so this moves back to the first, which DataName
    // then reads.
    cdsSearch->First();
}

void TfrmZOLTDataUpdatesManager::ClearParams() {
    rowName->SetText(QString());
}
