/*
 * Ties the recording of claim batches to the right to transmit claims. A static object registers
 * the permission and the two updatable profile columns at program start;
 * PrepareClaimTransmissionSql then gives an executor an SQL function and two insert triggers that
 * ask it.
 */
#include "ClaimTransmissionServices.h"

#include "SqlExecutor.h"

#include <QString>

namespace {

// Must stay above ClaimTransmissionRights: objects of one source file are initialised in order,
// and that constructor uses this text.
const QString TransmitClaimsKey = QStringLiteral("Transmit / Print Claims");
constexpr int TransmitBit = 16;

// Asked of every session before any executor runs.
const struct TClaimTransmissionRights {
    TClaimTransmissionRights() {
        TSqlExecutor::AskPermission(TransmitClaimsKey);
        // A run stores its profile's day counter without the right to edit the profile.
        TSqlExecutor::UpdatableWith(
            QStringLiteral("ClmProfl"),
            {QStringLiteral("DAYSUBMISSIONNUMBER"), QStringLiteral("SUBMISSIONDAYDATE")},
            TransmitClaimsKey, TransmitBit);
    }
} ClaimTransmissionRights;

} // namespace

void PrepareClaimTransmissionSql(TSqlExecutor &executor) {
    // The lambda holds a reference, so the executor must outlive the function. Rights are looked
    // up at each call, not once here.
    executor.AddFunction(
        QStringLiteral("KVSESSIONMAYTRANSMITCLAIMS"), 0, [&executor](const QList<Variant> &) {
            return Variant(
                (executor.SessionPermissionRights(TransmitClaimsKey) & TransmitBit) != 0 ? 1 : 0);
        });
    const QString refused = QStringLiteral(
        " WHEN NOT KVSESSIONMAYTRANSMITCLAIMS() BEGIN SELECT RAISE(ABORT, 'Recording a claim batch "
        "needs the permission \"Transmit / Print Claims\".'); END");
    for (const char *table : {"BillHist", "BillHDt"})
        executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER %1TransmitRight BEFORE INSERT ON "
                                           "main.%1")
                                .arg(QLatin1String(table)) +
                            refused);
}
