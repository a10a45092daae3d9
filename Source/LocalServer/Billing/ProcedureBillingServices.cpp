/*
 * Looks up the NDC presets stored for one procedure code and registers the service that hands them
 * out, along with the tables and right it is given. Each call runs one query and copies its rows
 * into a new list, with nothing kept between calls.
 */
#include "ProcedureBillingServices.h"

#include "LocalSql.h"

#include "KVSvrBilling_Intf.h"

#include "RTL/Currency.h"

#include <QSqlQuery>

namespace {

class TProcedureBillingService final : public TRecordKindService<TProcedureSvcBilling_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    std::unique_ptr<TProcNDCItems> NDCPresetsForProcedureCode(qint32 ProcedureCodeID) override {
        auto presets = std::make_unique<TProcNDCItems>();
        // The loop reads the columns by position, so the SELECT list and the indexes 0 to 6 have
        // to change together. PROCEDURENDCID settles the order of presets with the same name.
        QSqlQuery q = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT PROCEDURENDCID, PROCEDURECODEID, NDCNAME, NDCNUMBER, "
                           "NDCQUANTITYQUAL, NDCQUANTITY, NDCUNITPRICE FROM PROCNDC WHERE "
                           "PROCEDURECODEID = ? ORDER BY NDCNAME, PROCEDURENDCID"),
            {ProcedureCodeID});
        while (q.next()) {
            TProcNDCItem *item = presets->Add();
            item->SetProcedureNDCID(q.value(0).toString());
            item->SetProcedureCodeID(q.value(1).toInt());
            item->SetNDCName(q.value(2).toString());
            item->SetNDCNumber(q.value(3).toString());
            item->SetNDCQuantityQualifier(q.value(4).toString());
            // The quantity is read as a plain double, while the price after it is a scaled
            // integer: a stored 125000 leaves as 12.5.
            item->SetNDCQuantity(q.value(5).toDouble());
            // The contract carries a double; the stored price is exact ten-thousandths.
            item->SetNDCUnitPrice(Currency::FromRaw(q.value(6).toLongLong()).ToDouble());
        }
        // A code without presets gets an empty list, not null.
        return presets;
    }
};

} // namespace

void RegisterProcedureSvcBilling(TLibraryServices &library, std::vector<TDAServerTable> tables,
                                 const TLibraryServices::TTableRight &right) {
    library.Data<TProcedureBillingService>("ProcedureSvcBilling", std::move(tables), right);
}
