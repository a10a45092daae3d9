/*
 * Runs a search as an SQL statement and passes the rows along a chain: qrySearch reads them,
 * dspSearch provides them, cdsSearch holds them and dsrSearch offers them to the view. The
 * descendant supplies the statement and its parameter values on each search. A connection name
 * must be set by the end of construction.
 */
#include "uZOLTSearchExBaseDAL.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

KV_DEFINE_CLASS(TfrmZOLTSearchExBaseDAL, TfrmZOLTSearchExBase)

TfrmZOLTSearchExBaseDAL::TfrmZOLTSearchExBaseDAL(TComponent *AOwner)
    : TfrmZOLTSearchExBase(AOwner) {
    qrySearch = new TZOLTAbstractQuery(this);
    qrySearch->SetName(QStringLiteral("qrySearch"));
    dspSearch = new TDataSetProvider(this);
    dspSearch->SetName(QStringLiteral("dspSearch"));
    dspSearch->SetDataSet(qrySearch);
    cdsSearch = new TClientDataSet(this);
    cdsSearch->SetName(QStringLiteral("cdsSearch"));
    // Linked by name, so this text must match the name given to dspSearch above.
    cdsSearch->SetProviderName(QStringLiteral("dspSearch"));
    dsrSearch = new TDataSource(this);
    dsrSearch->SetName(QStringLiteral("dsrSearch"));
    dsrSearch->SetDataSet(cdsSearch);
}

TfrmZOLTSearchExBaseDAL::~TfrmZOLTSearchExBaseDAL() = default;

void TfrmZOLTSearchExBaseDAL::SetConnectionName(const QString &Name) {
    FConnectionName = Name;
}

void TfrmZOLTSearchExBaseDAL::AfterConstruction() {
    TfrmZOLTSearchExBase::AfterConstruction();
    // Checked after the base step, so a name set during that step is still in time.
    if (FConnectionName.isEmpty())
        throw Exception(FormClassName(this) + QStringLiteral(": Connection name not defined!"));
}

void TfrmZOLTSearchExBaseDAL::FillSQLParams(bool) {}

void TfrmZOLTSearchExBaseDAL::GetResults(bool ShowAll) {
    TStringList SQL;
    FillSQLStringList(SQL, ShowAll);
    // The values are filled through a callback because the parameters exist only once the query
    // holds the statement.
    ZOLTSearchLib::RunQuery(*cdsSearch, *qrySearch, SQL, [&] { FillSQLParams(ShowAll); });
}

void TfrmZOLTSearchExBaseDAL::AutoDetectKeyField() {}

TDataSource *TfrmZOLTSearchExBaseDAL::OnNeedDataSource() {
    return dsrSearch;
}

void TfrmZOLTSearchExBaseDAL::ClearDataset() {
    // Emptied only while active, then closed in either case.
    if (cdsSearch->Active())
        cdsSearch->EmptyDataSet();
    cdsSearch->Close();
}

QString TfrmZOLTSearchExBaseDAL::PKValue() {
    if (KeyField.isEmpty())
        throw Exception(QStringLiteral("Keyfield is not defined"));
    return cdsSearch->FieldByName(KeyField)->AsString();
}
