/*
 * Answers drug warnings and formulary questions by running one query for each and turning its rows
 * into the contract's types. The two warning checks differ only in the statement and its bindings,
 * and share ReadChecks. The two formulary checks both end in Formulary, one of them after looking
 * up the drug's outside identifier. The service keeps no state between calls beyond the server
 * reference, so each answer reflects the database at that moment.
 */
#include "DrugCheckServices.h"
#include "DrugCheckSql.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/DateTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>

namespace {

// Columns are read by position: check type, severity, title, description. The first two are cast
// straight to the enums, so the statement must answer the contract's ordinals. The list keeps the
// statement's order, by severity number first.
std::unique_ptr<TDrugCheckList> ReadChecks(QSqlQuery rows) {
    auto checks = std::make_unique<TDrugCheckList>();
    while (rows.next()) {
        TDrugCheck *check = checks->Add();
        check->SetCheckType(TDrugCheckType(rows.value(0).toInt()));
        check->SetSeverity(TDrugCheckSeverity(rows.value(1).toInt()));
        check->SetTitle(rows.value(2).toString());
        check->SetDescription(rows.value(3).toString());
    }
    return checks;
}

class TDrugCheckService final : public TDrugCheckSvc_DefaultImpl {
public:
    explicit TDrugCheckService(TLocalServer &server)
        : FServer(server) {}

    // A drug of interest that is also on the active list enters the query twice. When both rows
    // have the same concept, it comes back as duplicate therapy, listed 2 times.
    std::unique_ptr<TDrugCheckList> DrugCheckByPatient(qint32 PatientID,
                                                       const QString &DrugIDOfInterest) override {
        return ReadChecks(
            LocalSqlRun(Db(), DrugCheckSql::ForPatient(), {PatientID, DrugIDOfInterest.trimmed()}));
    }

    // The list travels as one JSON array, so a single placeholder serves any length. A null list
    // becomes [] and gives no warnings, while a DRUGID given twice joins twice and counts as a
    // duplicate.
    std::unique_ptr<TDrugCheckList> DrugCheckQuick(TZOLTStringArray *DrugIDList) override {
        QJsonArray ids;
        if (DrugIDList)
            for (int i = 0; i < DrugIDList->Count(); ++i)
                ids.append(DrugIDList->GetItems(i));
        return ReadChecks(
            LocalSqlRun(Db(), DrugCheckSql::ForDrugList(),
                        {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))}));
    }

    TFormularyCheckResult FormularyCheck(qint32 PatientID, const QString &Ext_Drug_ID) override {
        return Formulary(PatientID, Ext_Drug_ID.trimmed());
    }

    // By the library drug's outside identifier; a drug entered here has none, so no data.
    TFormularyCheckResult FormularyCheckLocal(qint32 PatientID, const QString &DrugID) override {
        QSqlQuery drug = LocalSqlRun(
            Db(), QStringLiteral("SELECT EXT_DRUG_ID FROM CHDRUGS WHERE DRUGID = ?"), {DrugID});
        const QString ext = drug.next() ? drug.value(0).toString().trimmed() : QString();
        drug.finish();
        return Formulary(PatientID, ext);
    }

private:
    QSqlDatabase Db() const { return FServer.Database().Database(); }

    // The practice's formulary of the insurance company of the patient's primary policy today;
    // a drug it does not list, like a patient without one, has no data.
    TFormularyCheckResult Formulary(qint32 patientID, const QString &extDrugID) const {
        // Without an identifier there is nothing to look up, so the answer is no data rather than
        // not on the formulary.
        if (extDrugID.isEmpty())
            return TFormularyCheckResult::fcrNoData;
        const double today = std::floor(Date().Value());
        // Both ends of the coverage period count: a policy that ends today still matches, and one
        // without an end date is open. OrderID 1 picks the primary policy.
        QSqlQuery row = LocalSqlRun(
            Db(),
            QStringLiteral(
                "SELECT x.ONFORMULARY FROM PatInsHi h JOIN PatInsLi l ON "
                "l.PatientInsuranceHistoryID = h.PatientInsuranceHistoryID AND l.OrderID = 1 "
                "JOIN PatIns p ON p.PatientInsuranceID = l.PatientInsuranceID JOIN "
                "CHDRUGFORMULARY f ON f.INSURANCEID = p.InsuranceID JOIN CHDRUGFORMULARYDETAIL x "
                "ON x.DRUGFORMULARYID = f.DRUGFORMULARYID AND x.EXT_DRUG_ID = ? WHERE "
                "h.PatientID = ? AND h.StartDate <= ? AND (h.EndDate IS NULL OR h.EndDate >= ?) "
                "LIMIT 1"),
            {extDrugID, patientID, today, today});
        if (!row.next())
            return TFormularyCheckResult::fcrNoData;
        // A listed drug whose flag is anything but T counts as not on the formulary; no data is
        // kept for drugs without a row.
        return row.value(0).toString() == QLatin1String("T")
                   ? TFormularyCheckResult::fcrInFormulary
                   : TFormularyCheckResult::fcrNotInFormulary;
    }

    TLocalServer &FServer;
};

} // namespace

void RegisterDrugCheckServices(TLocalServer &server) {
    server.RegisterService(QStringLiteral("DrugCheckSvc"), [&server](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TDrugCheckService>(server));
    });
    // The interaction data is the drug library's.
    for (const char *table :
         {"CHDRUGINTERACTION", "CHDRUGFOODINTERACTION", "CHDRUGINTERACTIONSOURCE"})
        TSqlExecutor::GuardTable(QLatin1String(table), QStringLiteral("Drugs"), true);
}
