/*
 * Gathers the rows of a received remittance in client datasets and saves them together with the
 * file they came from. OpenAll has to run before rows are appended, and ApplyAll then writes the
 * six datasets. The three LookupProviderBy methods share Lookup, which asks the database once per
 * distinct value and answers repeats from a hash. StoreResponseFile stands apart from the class:
 * it takes the row writing as a callback and ties it to storing the file.
 */
#include "uRemitParseData.h"

#include "uObjectManagerInclude.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QFile>

#include <QStringList>

KV_DEFINE_CLASS(TdatParseRemits, TComponent)

namespace {

// Owner frees the query. The parameter named in Sql has to match the name that the
// LookupProviderBy method hands to Lookup.
TZOLTAbstractQuery *LookupQuery(TComponent *Owner, const char *Sql) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SQL()->SetText(QLatin1String(Sql));
    return Query;
}

} // namespace

TdatParseRemits::TdatParseRemits(TComponent *AOwner)
    : TComponent(AOwner) {
    const auto Data = [this](const char *Name, const char *Sql, QStringList Keys) {
        return ZOLTAdminNewClientData(this, QLatin1String(Name), QLatin1String(Sql), Keys);
    };
    cdsRemits = Data("cdsRemits", "SELECT * FROM Remits WHERE REMITID = ''", {"REMITID"});
    cdsRemitsCL =
        Data("cdsRemitsCL", "SELECT * FROM RemitsCL WHERE REMITCLAIMID = ''", {"REMITCLAIMID"});
    cdsRemitsLI = Data("cdsRemitsLI", "SELECT * FROM RemitsLI WHERE REMITLINEITEMID = ''",
                       {"REMITLINEITEMID"});
    cdsRemitsLR = Data("cdsRemitsLR", "SELECT * FROM RemitsLR WHERE REMITLINETOREMARKID = ''",
                       {"REMITLINETOREMARKID"});
    cdsRemitsAdj = Data("cdsRemitsAdj", "SELECT * FROM RemitsAdj WHERE REMITADJUSTMENTID = ''",
                        {"REMITADJUSTMENTID"});
    // Unlike the five datasets above, this one has a two-column key: rows of the same claim are
    // told apart by their remark code.
    cdsREMITCR = Data("cdsREMITCR", "SELECT * FROM REMITCR WHERE REMITCLAIMID = ''",
                      {"REMITCLAIMID", "REMITREMARKCODE"});
    FByNPI = LookupQuery(this, "SELECT DoctorID FROM Doctors WHERE NPINumber = :NPINumber");
    FByUPIN = LookupQuery(this, "SELECT DoctorID FROM Doctors WHERE PINNumber = :PINNumber");
    FByProvNum =
        LookupQuery(this, "SELECT DoctorID FROM ProvNum WHERE ProviderNumber = :ProviderNumber");
}

TdatParseRemits::~TdatParseRemits() = default;

void TdatParseRemits::OpenAll() {
    // A dataset that is already open is skipped, so a second call leaves its pending rows alone.
    for (TClientDataSet *Data :
         {cdsRemits, cdsRemitsCL, cdsRemitsLI, cdsRemitsLR, cdsRemitsAdj, cdsREMITCR})
        if (!Data->Active())
            Data->Open();
}

void TdatParseRemits::ApplyAll() {
    ZOLTAdminApplyInTransaction(
        {cdsRemits, cdsRemitsCL, cdsRemitsLI, cdsRemitsLR, cdsRemitsAdj, cdsREMITCR});
}

int TdatParseRemits::Lookup(TZOLTAbstractQuery *Query, const QString &Param, const QString &Value,
                            QHash<QString, int> &Known) {
    // An empty value gets -1 without a query and without an entry in Known.
    if (Value.isEmpty())
        return -1;
    if (const auto Found = Known.constFind(Value); Found != Known.constEnd())
        return *Found;
    // The query is reused for every value, so it is closed before the parameter changes; it can
    // still be open here if an earlier call threw after Open.
    Query->Close();
    Query->ParamByName(Param)->SetAsString(Value);
    Query->Open();
    const int Result =
        Query->IsEmpty() ? -1 : Query->FieldByName(QStringLiteral("DoctorID"))->AsInteger();
    Query->Close();
    // Misses are kept as well: a number without a doctor runs one query, stores -1, and its next
    // look-up ends at constFind. A doctor added meanwhile is therefore not seen by this object.
    Known.insert(Value, Result);
    return Result;
}

int TdatParseRemits::LookupProviderByNPI(const QString &NPINumber) {
    // Each kind of number has its own hash, because the same text could be an NPI for one doctor
    // and a provider number for another.
    return Lookup(FByNPI, QStringLiteral("NPINumber"), NPINumber, FNPIs);
}

int TdatParseRemits::LookupProviderByUPIN(const QString &PINNumber) {
    return Lookup(FByUPIN, QStringLiteral("PINNumber"), PINNumber, FUPINs);
}

int TdatParseRemits::LookupProviderByProvNum(const QString &ProviderNumber) {
    return Lookup(FByProvNum, QStringLiteral("ProviderNumber"), ProviderNumber, FProvNums);
}

void StoreResponseFile(const QString &FileName, const QString &FileID,
                       const std::function<void()> &Rows) {
    QFile Source(FileName);
    if (!Source.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read %1: %2").arg(FileName, Source.errorString()));
    // The file is read before the transaction starts, so one that cannot be opened throws before
    // Rows has written anything.
    const QByteArray Bytes = Source.readAll();
    TInterfacePtr<IZOLTObjMan> ObjMan;
    ZOLTGlobals()->NeedLegacyObjManIntf(ObjMan);
    bool Stored = false;
    try {
        TZOLTTransaction Transaction;
        Rows();
        TMemoryStream Stream;
        Stream.Write(Bytes.constData(), Bytes.size());
        // Write leaves the position behind the last byte; a read from there would find nothing.
        Stream.SetPosition(0);
        ObjMan->EditObject(FileID, &Stream, nullptr, TObjectManagerConstsDataType::PlainText,
                           TObjectManagerConstsCompression::Pkzip);
        // Set once EditObject has returned, so an exception from Rows or from EditObject itself
        // does not lead to a delete under FileID.
        Stored = true;
        Transaction.Commit();
    } catch (...) {
        // The rows went back with the transaction; the file goes too.
        if (Stored) {
            // An error while deleting is swallowed here so that the caller gets the exception that
            // caused the rollback, not the one from the cleanup.
            try {
                ObjMan->DeleteObject(FileID);
            } catch (...) {
            }
        }
        throw;
    }
}
