#pragma once

#include <QByteArray>

#include <memory>

class QSqlDatabase;
class TLocalFileTransfers;
class TLocalServer;

// The billing library's "RemitRemarkSvc": the practice's remark codes (REMITREMARKS) behind the
// tables "RemitRemarkEditor" (one code by REMITREMARKCODE) and "RemitRemarkManager" (the
// manager's search, RemitRemarkManager, by the code anywhere in it), DeleteRemitRemark and
// RemitRemarkDataDump, which queues every code as an XML file of our own
// (RemitRemarkDataDump.xsd) for the client to pull. Reads and the export need the view bit of
// "Remit Remarks", a change its add or edit bit, the delete its delete bit. A code is typed by
// the user: required, at most 30 characters, never taken twice and never renamed; a code goes
// only through DeleteRemitRemark.
void RegisterRemitRemarkSvc(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers);

namespace RemitRemarkDataDump {
// Every code in code order, read in one statement.
QByteArray Write(const QSqlDatabase &db);
} // namespace RemitRemarkDataDump
