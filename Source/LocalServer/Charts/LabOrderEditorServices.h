#pragma once

#include "DADataTableService.h"

#include <QString>

#include <memory>
#include <vector>

class QSqlDatabase;
class TLabOrderAOEQuestionList;
class TLocalServer;
struct TLocalRecordKind;

// The lab order editor's side of "LabOrderSvc": the order ("LabOrderEditor"), its tests
// ("LabOrderTests", with the lab's order code of each), diagnoses ("LabOrderDiagnoses", with the
// code and name) and answers ("LabOrderTestsAOE"), all under the "Lab Orders" right: a read needs
// its view bit, a change of the order its own bit, a change of the order's rows add or edit.
// A new order gets its provider's "LOR" task and a change of provider moves that task, in the
// transaction of the save; the sign and release stamps, the EDI status and the printed flag are
// the server's and never taken from a client.
namespace LabOrderEditorServices {

// The kind's data ID, right and tables (the editor's, then Others: the service's other tables);
// the service is the caller's.
void PrepareKind(TLocalRecordKind &kind, TLocalServer &server,
                 std::vector<TDAServerTable> others = {});

// The questions the lab asks when the test is ordered, in their order; a pick list's entries in
// theirs.
std::unique_ptr<TLabOrderAOEQuestionList> Questions(const QSqlDatabase &db, const QString &labID,
                                                    const QString &labTestID);

// The order, its tests, diagnoses and answers and its tasks, in one transaction; raises for an
// order that does not exist.
void DeleteOrder(const QSqlDatabase &db, const QString &labOrderID);

} // namespace LabOrderEditorServices
