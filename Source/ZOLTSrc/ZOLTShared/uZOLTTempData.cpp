/*
 * Keeps search rows in TmpSrch through three parameterised queries, one each for inserting,
 * deleting and reading. The constructor builds them with their SQL, adds typed fields to the
 * reading query and connects all three. Each operation then closes its query, sets the parameters
 * and runs it. Only the lookup leaves a query open, and its caller reads the current row through
 * the field members.
 */
#include "uZOLTTempData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatZOLTTempData, TComponent)

namespace {

// Sets up the parts the queries have in common. The connection is not set here, so a query made by
// it cannot run until SetConnection has been called.
TZOLTAbstractQuery *MakeQuery(TComponent *Owner, const QString &Name, const QString &Sql) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(Name);
    Query->SQL()->Add(Sql);
    return Query;
}

} // namespace

TdatZOLTTempData::TdatZOLTTempData(TComponent *AOwner, TZOLTAbstractConnection *Conn,
                                   const QString &TableName)
    : TComponent(AOwner)
    , FTableName(TableName)
    , FConn(Conn) {
    // The names after the colons are the ones InsertTempSearch passes to ParamByName, so the two
    // must change together.
    qryInsTmpSrch = MakeQuery(
        this, QStringLiteral("qryInsTmpSrch"),
        QStringLiteral("INSERT INTO TmpSrch (TempSearchID, TempSearchResultID, TempSearchDataID, "
                       "TempSearchDataID2) VALUES (:TempSearchID, :TempSearchResultID, "
                       ":TempSearchDataID, :TempSearchDataID2)"));
    qryDelTmpSrch =
        MakeQuery(this, QStringLiteral("qryDelTmpSrch"),
                  QStringLiteral("DELETE FROM TmpSrch WHERE TempSearchID = :TempSearchID"));
    qryTmpSrch =
        MakeQuery(this, QStringLiteral("qryTmpSrch"),
                  QStringLiteral("SELECT * FROM TmpSrch WHERE TempSearchID = :TempSearchID"));
    // AddField is told the field type and its result is cast to the matching class without a
    // check, so the type argument and the cast must be kept in step.
    qryTmpSrchTEMPSEARCHID = static_cast<TStringField *>(
        qryTmpSrch->AddField(QStringLiteral("TEMPSEARCHID"), TFieldType::ftString, 32));
    qryTmpSrchTEMPSEARCHRESULTID = static_cast<TIntegerField *>(
        qryTmpSrch->AddField(QStringLiteral("TEMPSEARCHRESULTID"), TFieldType::ftInteger));
    qryTmpSrchTEMPSEARCHDATAID = static_cast<TStringField *>(
        qryTmpSrch->AddField(QStringLiteral("TEMPSEARCHDATAID"), TFieldType::ftString, 32));
    qryTmpSrchTEMPSEARCHDATAID2 = static_cast<TStringField *>(
        qryTmpSrch->AddField(QStringLiteral("TEMPSEARCHDATAID2"), TFieldType::ftString, 32));

    qryTmpSrch->SetConnection(FConn);
    qryDelTmpSrch->SetConnection(FConn);
    qryInsTmpSrch->SetConnection(FConn);
}

// Leaves rows in TmpSrch as they are; only DeleteTempSearch removes them.
TdatZOLTTempData::~TdatZOLTTempData() = default;

void TdatZOLTTempData::InsertTempSearch(const QString &TempSearchID, int TempSearchResultID,
                                        const QString &TempSearchDataID,
                                        const QString &TempSearchDataID2) {
    qryInsTmpSrch->Close();
    qryInsTmpSrch->ParamByName(QStringLiteral("TempSearchID"))->SetAsString(TempSearchID);
    qryInsTmpSrch->ParamByName(QStringLiteral("TempSearchResultID"))
        ->SetAsInteger(TempSearchResultID);
    qryInsTmpSrch->ParamByName(QStringLiteral("TempSearchDataID"))->SetAsString(TempSearchDataID);
    qryInsTmpSrch->ParamByName(QStringLiteral("TempSearchDataID2"))->SetAsString(TempSearchDataID2);
    qryInsTmpSrch->ExecSQL();
}

// The statement has no ORDER BY, so which of several rows comes first is up to the server. A later
// lookup closes this result and moves the same field members to the new key's rows.
bool TdatZOLTTempData::LookupTempSearch(const QString &TempSearchID) {
    qryTmpSrch->Close();
    qryTmpSrch->ParamByName(QStringLiteral("TempSearchID"))->SetAsString(TempSearchID);
    qryTmpSrch->Open();
    if (qryTmpSrch->IsEmpty()) {
        qryTmpSrch->Close();
        return false;
    }
    return true;
}

void TdatZOLTTempData::DeleteTempSearch(const QString &TempSearchID) {
    qryDelTmpSrch->Close();
    qryDelTmpSrch->ParamByName(QStringLiteral("TempSearchID"))->SetAsString(TempSearchID);
    qryDelTmpSrch->ExecSQL();
}
