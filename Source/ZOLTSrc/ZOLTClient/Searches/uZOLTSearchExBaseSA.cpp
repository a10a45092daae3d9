/*
 * Shows rows that the descendant puts into cdsSearch itself; nothing here fetches data. The
 * descendant's GetResults calls this one, which checks and empties the dataset, and then adds its
 * rows.
 */
#include "uZOLTSearchExBaseSA.h"

#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

KV_DEFINE_CLASS(TfrmZOLTSearchExBaseSA, TfrmZOLTSearchExBase)

TfrmZOLTSearchExBaseSA::TfrmZOLTSearchExBaseSA(TComponent *AOwner)
    : TfrmZOLTSearchExBase(AOwner) {
    cdsSearch = new TClientDataSet(this);
    cdsSearch->SetName(QStringLiteral("cdsSearch"));
    dsrSearch = new TDataSource(this);
    dsrSearch->SetName(QStringLiteral("dsrSearch"));
    dsrSearch->SetDataSet(cdsSearch);
}

TfrmZOLTSearchExBaseSA::~TfrmZOLTSearchExBaseSA() = default;

void TfrmZOLTSearchExBaseSA::GetResults(bool) {
    if (!cdsSearch->Active())
        throw Exception(QStringLiteral("Standalone search forms should have ClientDataSet data "
                                       "created and Active before GetResults is called."));
    ClearDataset();
}

// Nothing is detected, so PKValue raises until the manager sets KeyField.
void TfrmZOLTSearchExBaseSA::AutoDetectKeyField() {}

TDataSource *TfrmZOLTSearchExBaseSA::OnNeedDataSource() {
    return dsrSearch;
}

// Does not close the dataset: GetResults refuses an inactive one, so closing here would make the
// next search raise.
void TfrmZOLTSearchExBaseSA::ClearDataset() {
    if (cdsSearch->Active())
        cdsSearch->EmptyDataSet();
}

QString TfrmZOLTSearchExBaseSA::PKValue() {
    if (KeyField.isEmpty())
        throw Exception(QStringLiteral("Keyfield is not defined"));
    return cdsSearch->FieldByName(KeyField)->AsString();
}
