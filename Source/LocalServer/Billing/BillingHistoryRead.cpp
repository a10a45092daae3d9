#include "BillingHistoryServices.h"

#include "LocalServer.h"
#include "LocalSql.h"

#include "RTL/DateTime.h"

#include <QSqlQuery>

#include <cmath>

namespace {

// The stored letters in the ordinal order of TMWBillingHistoryType (htUnknown first).
TMWBillingHistoryType TypeOf(const QString &Code) {
    if (Code == u"S")
        return TMWBillingHistoryType::htPaperStatement;
    if (Code == u"T")
        return TMWBillingHistoryType::htElectronicStatement;
    if (Code == u"P")
        return TMWBillingHistoryType::htPaperFiled;
    if (Code == u"E")
        return TMWBillingHistoryType::htElectronicFiled;
    return TMWBillingHistoryType::htUnknown;
}

// What a person reads of the entry: what went out, and for a claim batch where and under
// which submission number.
QString DescriptionOf(TMWBillingHistoryType Type, const QString &Profile, int EDICount, int Lines) {
    const QString Count =
        Lines == 1 ? QStringLiteral("1 charge line") : QStringLiteral("%1 charge lines").arg(Lines);
    switch (Type) {
    case TMWBillingHistoryType::htPaperStatement:
        return QStringLiteral("Statement printed (%1)").arg(Count);
    case TMWBillingHistoryType::htElectronicStatement:
        return QStringLiteral("Statement sent electronically (%1)").arg(Count);
    case TMWBillingHistoryType::htPaperFiled:
        return QStringLiteral("Paper claim printed with %1 (%2)").arg(Profile, Count);
    case TMWBillingHistoryType::htElectronicFiled:
        return EDICount > 0 ? QStringLiteral("Claim file %1 sent with %2 (%3)")
                                  .arg(QString::number(EDICount), Profile, Count)
                            : QStringLiteral("Claim file sent with %1 (%2)").arg(Profile, Count);
    default:
        return QStringLiteral("Billed (%1)").arg(Count);
    }
}

} // namespace

std::unique_ptr<TMWBillingHistoryItems>
BillingHistory::ByTransaction(TLocalServer &server, TROServerSession &, qint32 TransactionID) {
    auto items = std::make_unique<TMWBillingHistoryItems>();
    // One entry per statement or batch that carried a line of the charge; a claim row of the
    // ledger stands for its visit, which is what the history records.
    QSqlQuery q = LocalSqlRun(
        server.Database().Database(),
        QStringLiteral(
            "SELECT h.BillingHistoryDate, h.BillingHistoryTime, h.BillingHistoryType, "
            "COALESCE(h.ClaimProfileID, 0), COALESCE(cp.CLAIMPROFILENAME, ''), "
            "COALESCE(h.EDICount, 0), COUNT(*) FROM BillHist h JOIN BillHDt d ON "
            "d.BillingHistoryID = h.BillingHistoryID LEFT JOIN ClmProfl cp ON "
            "cp.CLAIMPROFILEID = h.ClaimProfileID WHERE d.TransactionID = ? OR d.TransactionID "
            "= (SELECT LinkedTransactionID FROM Trans WHERE TransactionID = ? AND "
            "TransactionType = 'I' AND LinkedTransactionID > 0) GROUP BY h.BillingHistoryID "
            "ORDER BY h.BillingHistoryDate DESC, h.BillingHistoryTime DESC, "
            "h.BillingHistoryID"),
        {TransactionID, TransactionID});
    while (q.next()) {
        TMWBillingHistoryItem *item = items->Add();
        const TMWBillingHistoryType type = TypeOf(q.value(2).toString());
        const double date = q.value(0).toDouble();
        const double time = q.value(1).toDouble();
        item->SetItemType(type);
        item->SetItemDate(TDateTime(std::floor(date)));
        // Kept as a time of day; a full date-time gives its part after midnight.
        item->SetItemTime(TDateTime(time - std::floor(time)));
        item->SetClaimProfileID(q.value(3).toInt());
        item->SetClaimProfileName(q.value(4).toString());
        item->SetDescription(
            DescriptionOf(type, q.value(4).toString(), q.value(5).toInt(), q.value(6).toInt()));
    }
    return items;
}
