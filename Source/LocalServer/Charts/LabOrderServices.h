#pragma once

#include "DADataTableService.h"

#include "RTL/DateTime.h"
#include "RTL/Variants.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QSqlDatabase;
class TLabOrderManagerSearch;
class TLocalServer;
struct TROServerSession;

// What "LabOrderSvc" answers for the lab order manager, the requisitions and the release to the
// lab. Rights: the manager's reads need the view bit of "Lab Orders" and its printed toggle the
// edit bit; the requisitions' list and marks need "LABORDERREQUISITION" (execute).
namespace LabOrderServices {

// "LabOrderManager": one row per order with its patient's, provider's, lab's and location's
// names and FINALIZED / RELEASED from the sign and release stamps; read with the parameters
// below.
TDAServerTable ManagerTable();
std::vector<std::pair<QString, Variant>> SearchParams(const TLabOrderManagerSearch *Search);
// The orders whose requisition has not been printed.
std::vector<std::pair<QString, Variant>> UnprintedParams();
// The orders of one patient.
std::vector<std::pair<QString, Variant>> PatientParams(int PatientID);

void RequireManagerView(TLocalServer &Server, const TROServerSession &Session);
void RequireRequisitionRight(TLocalServer &Server, const TROServerSession &Session);

// Flips BEENPRINTED ("Lab Orders" edit).
void ToggleBeenPrinted(TLocalServer &Server, const TROServerSession &Session,
                       const QString &LabOrderID);
// Sets BEENPRINTED of each order, in one transaction ("LABORDERREQUISITION").
void SetBeenPrinted(TLocalServer &Server, const TROServerSession &Session, const QStringList &IDs,
                    bool Printed);

// The order as an ORM^O01 message of HL7 2.3.1: MSH, PID, ORC, then an OBR per test (the lab's
// order code and the test's name, STAT as the priority) and the comments as NTE.
QByteArray OrderMessage(const QSqlDatabase &Db, const QString &LabOrderID, TDateTime Now);
// Writes the message into the outgoing files of the order's lab's EDI profile, inside the
// caller's transaction; refused when the lab has no EDI profile.
void QueueOrderMessage(const QSqlDatabase &Db, const QString &LabOrderID, TDateTime Now);

} // namespace LabOrderServices
