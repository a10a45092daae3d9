#pragma once

#include <QString>

#include <functional>
#include <memory>

class TLocalFileTransfers;
class TLocalServer;
struct TROServerSession;

// What the file services ask of the logins and the rights (FileServiceChecks of the legacy
// data services); a server without logins (a test server, where every call passes) leaves them
// empty.
struct TFileServiceChecks {
    // The session's user, as a text of its own (for the caps of one user); empty for none.
    std::function<QString(const TROServerSession &)> UserOf;
    // Whether the session holds the bit of the permission key; without it, records of a kind
    // that needs a right are refused.
    std::function<bool(const TROServerSession &, const QString &key, int bit)> Holds;
    // A write the schema refused (action 1 insert, 2 update, 3 delete): audited when it was one
    // of signed content.
    std::function<void(const TROServerSession &, int action, const QString &message)> Refused;
};

// The file services, behind a login: the temporary file storage (TmpFileStorageSvc), the
// server-to-client queue (ServerToClientFileTransferQueueSvc and its update variant) and the
// object manager (ObjManSvc), each also under its framework name. Their files live in the folder
// "<database name>-files" beside the database. The transfers are returned for the services that
// queue files of their own for the clients (reports, updates).
std::shared_ptr<TLocalFileTransfers> RegisterFileServices(TLocalServer &server,
                                                          TFileServiceChecks checks = {});

// The folder of the object manager's files.
QString LocalObjectStoreFolder(TLocalServer &server);
