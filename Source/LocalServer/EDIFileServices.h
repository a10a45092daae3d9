#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class TEDIFiles;
class TLocalServer;
struct TROServerSession;

// "EDIFileSvc": the stored interchange files. They hold patient data, so every operation needs
// "EDI Files" (view for the search "EDIFileManager" and GetFileData, edit for ReprocessFile), a
// group without a value for it holding nothing; the client's own SQL never reads the table.
// GetFileData answers the stored bytes as 8-bit text, one character per byte.
void RegisterEDIFileServices(TLocalServer &server);

// Stores each file under the profile with its format, read whole by the format's reader: "P"
// when it reads and its envelope checks pass, else "E" with the reader's message. Refuses the
// whole call (EROException, nothing stored) for an unknown profile, a format the server does
// not read, a compressed file or a file ID already stored; needs the edit bit of "EDI Files".
void ProcessEDIFiles(TLocalServer &server, const TROServerSession &session,
                     const QString &profileID, const TEDIFiles *files);

// Raises EZOLTPermissionDenied unless the session holds the bit (1 view, 4 edit) of
// "EDI Files".
void CheckEDIFilesPermission(TLocalServer &server, const TROServerSession &session, int bit);

// What a profile type does with an incoming file that read whole, inside the transaction that
// stores it: its report (empty when all went well) becomes the file's message. An exception
// undoes the whole call.
using TEDIFileImporter = std::function<QString(const QSqlDatabase &db, const QString &profileID,
                                               const QString &fileID, const QByteArray &bytes)>;
// The importer of a profile type (its EDI data type ID); an empty one removes it.
void SetEDIFileImporter(const QString &profileTypeID, TEDIFileImporter importer);

// An outgoing file of the profile (processed, with the format of the incoming file it answers)
// stored inside the caller's transaction; its ID.
QString StoreOutgoingEDIFile(const QSqlDatabase &db, const QString &profileID,
                             const QString &answersFileID, const QString &fileName,
                             const QByteArray &bytes);
// An outgoing file of the profile in the format, answering no incoming file (a message the
// practice starts), stored inside the caller's transaction; its ID.
QString StoreOutgoingEDIFileOfFormat(const QSqlDatabase &db, const QString &profileID,
                                     const QString &formatID, const QString &fileName,
                                     const QByteArray &bytes);
