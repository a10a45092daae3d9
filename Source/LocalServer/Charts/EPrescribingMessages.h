#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// The e-prescribing network's NCPDP SCRIPT messages in their XML form (the namespace the EDI
// viewer recognises), written and read with libxml2. Every function runs inside the caller's
// transaction; what a message tells a user goes into CHERXNOTICES, taken into notifications
// once the transaction is committed.
namespace EPrescribingMessages {

// The e-prescribing data type of the profiles.
QString ProfileTypeID();

// Empty when the bytes are one well-formed XML document, else the parser's complaint. No
// entity is expanded and nothing is fetched from the network.
QString XmlFault(const QByteArray &bytes);

// The profile an answer or a prescription goes out on: the given one when it is an active
// e-prescribing profile, else the first active one; empty when there is none.
QString SendingProfile(const QSqlDatabase &db, const QString &preferred);

// The NewRx of an electronically routed outbox row, stored as an outgoing file of the
// e-prescribing profile: the row is marked sent ('S') with the message's ID and file. A
// prescription that answers a refill request denied with a new one to follow names that
// request and completes it. False (the row stays queued) when no profile can send it.
bool SendNewRx(const QSqlDatabase &db, const QString &outboxID);

// The RxRenewalResponse of an answered refill request, stored as an outgoing file of the
// request's profile; its file ID. Raises EROException when no profile can send it.
QString SendRenewalResponse(const QSqlDatabase &db, const QString &refillRequestID);

// The importer of the e-prescribing profiles' incoming files: an RxRenewalRequest becomes a
// refill request; a Status, Verify or Error message is told to the user who sent the message
// it answers. Its report (empty when all went well) becomes the file's message.
QString ImportFile(const QSqlDatabase &db, const QString &profileID, const QString &fileID,
                   const QByteArray &bytes);

// The medication history request as a SCRIPT RxHistoryRequest on the medication history
// profile; false when no active profile of that type can send it. The request's message ID
// and file are written to it.
bool SendHistoryRequest(const QSqlDatabase &db, const QString &requestID);

// The importer of the medication history profiles: an RxHistoryResponse is stored against the
// request it answers, which is then complete.
QString ImportHistoryFile(const QSqlDatabase &db, const QString &profileID, const QString &fileID,
                          const QByteArray &bytes);

// The first active profile of the type; empty when there is none.
QString ActiveProfileOfType(const QSqlDatabase &db, const QString &typeID);

} // namespace EPrescribingMessages
