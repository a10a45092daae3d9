#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TLocalServer;

// Lab results on the server: "LabResultSvc" with the editor's tables ("LabResultEditor", its
// reading group "LabResultEditorCHREADGP" and readings "LabResultEditorCHREADVL", the tests a lab
// offers "LabTests" and their items "LabTestItems"), the manager's search and DeleteLabResult,
// all under the right "LABRESULT". A keyed result may fill a lab's item default (units,
// reference range) that is empty, never replace one.
//
// Lab results also arrive as ORU^R01 messages (2.3.1 or 2.5.1) in the files a lab profile
// processes (ProcessEDIFiles); see ImportLabResultFile.
void RegisterLabResultServices(TLocalServer &server);

// What one file's import did.
struct TLabResultImport {
    int Messages = 0;
    // Results stored (one per OBR of a matched message).
    int Stored = 0;
    // Messages stored unmatched, each with its reason in Reports.
    int Unmatched = 0;
    QStringList Reports;
    // One ACK^R01 per message, written with the HL7 writer; empty for a file without messages.
    QByteArray Acknowledgements;
    QStringList StoredResultIDs;
};

// Files the ORU^R01 messages of an incoming file of a lab profile, inside the caller's
// transaction. A message is matched only when what it says can be proved: its sending facility
// (MSH-4) is the RESULTSFACILITYID of a lab of this profile, every OBR's test and every OBX's item
// are that lab's results identifiers, and its patient is the one whose ID the lab sent back with
// the same last name and birth date, else the only patient of that name and birth date. A message
// matched so is stored as one lab result per OBR (details, a reading group of the Lab kind, its
// readings, and a document in the profile's chart folder) and acknowledged "AA"; any other is kept
// whole in CHLABRESULTUNMATCHED, reported, and acknowledged "AE" (another lab's "AR"). A file that
// does not read whole raises the reader's error before anything is stored.
TLabResultImport ImportLabResultFile(const QSqlDatabase &db, const QString &profileID,
                                     const QString &fileID, const QByteArray &bytes);
