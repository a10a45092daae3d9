// The orders editor's routines until the editor itself comes: editing says so, deleting works.
#include "uChartsNeighbourWindows.h"
#include "uEncounterPlan.h"
#include "uOrdersEditor.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionsInclude.h"

namespace uOrdersEditor {

// Neither parameter is used, so the message is the same for whichever order was asked for.
void EditOrder(const QString &, QWidget *) {
    ZOLTShowMessage(
        ChartsNeighbourText(TChartsNeighbourKind::nkOwn, QStringLiteral("Orders Editor")));
}

// Deleting an order changes the encounter's note: the encounter's edit right, an unsigned
// encounter, and an entry in the audit log.
bool DeleteOrder(const QString &EncOrderID, const QString &EncounterID, bool Verify, QWidget *) {
    // The right is checked before anything else, so a user without it causes no query and sees no
    // confirmation question.
    if (!ZOLTCheckPermission(QStringLiteral("DeleteOrder"), QStringLiteral("Encounters"),
                             TZOLTPermissionFlag::perEdit, false))
        return false;
    TZOLTAbstractQuery Query;
    // The inner join gives no row for an order without its encounter. The left join keeps an order
    // whose procedure has no row in ProcCode, so such an order can still be deleted.
    Query.SQL()->SetText(QStringLiteral(
        "SELECT E.ENCOUNTERSTATUS, E.PATIENTID, C.ProcedureCode FROM ChOrder O JOIN ChEncntr E "
        "ON E.EncounterID = O.ENCOUNTERID LEFT JOIN ProcCode C ON C.ProcedureCodeID = "
        "O.PROCEDURECODEID WHERE O.ENCORDERID = :ENCORDERID"));
    Query.ParamByName(QStringLiteral("ENCORDERID"))->SetAsString(EncOrderID);
    Query.Open();
    // No row means the order is unknown or already gone; the caller gets false and no message is
    // shown here.
    if (Query.Eof())
        return false;
    // The three values are taken before Close and before the delete, because the log entry and the
    // notification need them once the order's row is gone.
    const QString Status = Query.FieldByName(QStringLiteral("ENCOUNTERSTATUS"))->AsString();
    const std::int32_t PatientID = Query.FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    const QString Code = Query.FieldByName(QStringLiteral("ProcedureCode"))->AsString();
    Query.Close();
    // The signed status is tested before the question, so nobody is asked to confirm a delete that
    // would then be refused. It holds with Verify false too.
    if (Status == QLatin1String("S")) {
        AppMsgBox(QStringLiteral("Error"), QStringLiteral("Error"),
                  QStringLiteral("The orders of a signed encounter cannot be deleted."), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        return false;
    }
    // With Verify false the question is skipped. Otherwise anything but Yes, such as closing the
    // box, keeps the order.
    if (Verify &&
        AppMsgBox(QStringLiteral("Confirm Delete"), QStringLiteral("Confirm Delete"),
                  QStringLiteral("Are you sure you want to delete this order?"), QString(),
                  QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                  1, 0, ZOLTSoundOn(), nullptr) != TZOLTMessageBoxResult::frYes)
        return false;
    // The ChOrd2Pr rows refer to the order by ENCORDERID, so they go first and the order last,
    // both in one transaction.
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Delete;
        for (const char *Sql : {"DELETE FROM ChOrd2Pr WHERE ENCORDERID = :ENCORDERID",
                                "DELETE FROM ChOrder WHERE ENCORDERID = :ENCORDERID"}) {
            // One query object serves both statements, so the parameter is set again after each
            // new text.
            Delete.SQL()->SetText(QLatin1String(Sql));
            Delete.ParamByName(QStringLiteral("ENCORDERID"))->SetAsString(EncOrderID);
            Delete.ExecSQL();
        }
    });
    // Logging is optional: without globals, a login or a log the delete still counts as done.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
        if (TZOLTLogging *Log = Globals->Login->Log())
            Log->AddLogEntry(3, Globals->Login->UserName, PatientID,
                             QStringLiteral("Deleted Procedure Order %1").arg(Code));
    // EncounterID comes from the caller, not from the query, so it must be the order's own
    // encounter. The message carries the address of this local, which is valid only until the
    // function returns.
    TGUIDNotifier Notifier;
    Notifier.ID = EncounterID;
    AppMessage(nullptr, QString(), EncounterPlanMessages::OrderDeleted,
               reinterpret_cast<TZOLTMessageParam>(&Notifier), PatientID);
    return true;
}

} // namespace uOrdersEditor
