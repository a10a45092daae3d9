#pragma once

#include <QString>

#include <memory>

class TLocalFileTransfers;
class TLocalServer;

// The file services, behind a login: the temporary file storage (TmpFileStorageSvc), the
// server-to-client queue (ServerToClientFileTransferQueueSvc and its update variant) and the
// object manager (ObjManSvc), each also under its framework name. Their files live in the folder
// "<database name>-files" beside the database. The transfers are returned for the services that
// queue files of their own for the clients (reports, updates).
std::shared_ptr<TLocalFileTransfers> RegisterFileServices(TLocalServer &server);

// The folder of the object manager's files.
QString LocalObjectStoreFolder(TLocalServer &server);
