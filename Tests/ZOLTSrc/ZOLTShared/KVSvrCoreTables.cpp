// Rows of the contract tables for the core library's own services: the framework services it
// offers again under its names, and the legacy data services.

#include "ContractTestSupport.h"
#include "KVSvrCore_Intf.h"

// Named, so that the rows of several tables can share a unity batch.
namespace KVSvrCoreTables {

// The second list opens with the class line and puts SQL first, so the two orders are opposite and
// neither can be derived from the other. A new member of TLegacySQL needs its place in both.
const TContractOrderRows orderRows{
    // The nested request travels before the text on the binary wire.
    {"TLegacySQL", {"RequestInfo", "SQL"}, {"class TLegacySQL", "SQL", "RequestInfo"}},
};

// Library names that more than one proxy row expects; a name needed by a single row is written in
// that row. They are defined ahead of proxyRows because objects at namespace scope in one source
// file are initialised in the order of their definition, and the rows read these strings while
// they are being built.
const QString Core = QStringLiteral("KVSvrCore");
// Expected for operations inherited from Data Abstract, whichever service they are called through.
// GetSchema on LegacyDataSvc expects "DataAbstract4" with "LegacyDataSvc", while ApplyUpdates on
// the same interface expects "KVSvrCore". The library therefore follows the operation and the
// service name follows the proxy.
const QString DataAbstract = QStringLiteral("DataAbstract4");
// Two rows with this library call TransferFileStart, one through TmpFileStorageSvc and one through
// UpdServerToClientFileTransferQueueSvc. Library and operation are equal there, so the service
// name is what tells the two apart.
const QString FileTransfer = QStringLiteral("ZOLTServerFileTransferLib");
// The word Admin in a service name does not settle the library: DatabaseAdminSvc, SessionAdminSvc,
// SearchIndexAdminSvc and UserAuthenticationAdminSvc expect this one, but ObjManAdminSvc expects
// the ObjMan library.
const QString Admin = QStringLiteral("ZOLTServerAdminLib");
const QString ObjMan = QStringLiteral("ZOLTServerObjManLib");
// SelectDataSvc expects this library for GetData although it stands among the data services, whose
// other rows name Data Abstract or a library of their own.
const QString Shared = QStringLiteral("ZOLTServerSharedLib");

// Inherited operations keep the framework's library name and carry the core service name.
const TContractProxyRows proxyRows{
    {ITmpFileStorageSvc::IID, FileTransfer, "TmpFileStorageSvc", "TransferFileStart",
     OnProxy<ITmpFileStorageSvc>(
         [](ITmpFileStorageSvc &s) { s.TransferFileStart(QStringLiteral("scan.tif")); })},
    {ITmpFileStorageSvc::IID, FileTransfer, "TmpFileStorageSvc", "DeleteFiles",
     OnProxy<ITmpFileStorageSvc>([](ITmpFileStorageSvc &s) { s.DeleteFiles(nullptr); })},
    {IClientUpdateSvc::IID, "ZOLTServerClientUpdateLib", "ClientUpdateSvc", "UpdateToProduct",
     OnProxy<IClientUpdateSvc>([](IClientUpdateSvc &s) {
         // The row ends with the call and does not read FileID afterwards. What it states is the
         // library, service and operation name the call must carry, not a result.
         QString FileID;
         s.UpdateToProduct(QString(), QString(), FileID);
     })},
    {IServerAutoUpdateSvc::IID, "ZOLTServerAutoUpdateLib", "ServerAutoUpdateSvc", "CurrentStatus",
     OnProxy<IServerAutoUpdateSvc>([](IServerAutoUpdateSvc &s) { s.CurrentStatus(); })},
    {IServerToClientFileTransferQueueSvc::IID, FileTransfer, "ServerToClientFileTransferQueueSvc",
     "TransferFileChunk",
     OnProxy<IServerToClientFileTransferQueueSvc>(
         [](IServerToClientFileTransferQueueSvc &s) { s.TransferFileChunk(QString(), 1); })},
    // The one re-exposed service with an operation of its own, which is the core library's.
    {IWhatsNewSvc::IID, Core, "WhatsNewSvc", "ReportItems",
     OnProxy<IWhatsNewSvc>(
         [](IWhatsNewSvc &s) { s.ReportItems(QStringLiteral("1.0"), QStringLiteral("2.0"), {}); })},
    {IWhatsNewSvc::IID, "ZOLTServerWhatsNewLib", "WhatsNewSvc", "GetAllItems",
     OnProxy<IWhatsNewSvc>([](IWhatsNewSvc &s) { s.GetAllItems(QStringLiteral("EMR")); })},
    {IEventSvc::IID, Shared, "EventSvc", "SyncEventIDs",
     OnProxy<IEventSvc>([](IEventSvc &s) { s.SyncEventIDs(nullptr); })},
    {IGeneralServerSvc::IID, Shared, "GeneralServerSvc", "CancelShutdown",
     OnProxy<IGeneralServerSvc>([](IGeneralServerSvc &s) { s.CancelShutdown(); })},
    {ILongProcessQueueSvc::IID, "ZOLTServerLongProcessQueueLib", "LongProcessQueueSvc",
     "ListUserProcesses",
     OnProxy<ILongProcessQueueSvc>([](ILongProcessQueueSvc &s) { s.ListUserProcesses(); })},
    {IImportSvc::IID, "ZOLTServerImportLib", "ImportSvc", "StartImportItems",
     OnProxy<IImportSvc>([](IImportSvc &s) {
         QString LongProcessID;
         s.StartImportItems(QString(), LongProcessID);
     })},
    {IObjManSvc::IID, ObjMan, "ObjManSvc", "GetObject",
     OnProxy<IObjManSvc>([](IObjManSvc &s) { s.GetObject(QString()); })},
    // Two generations of framework proxies below it: the name is still the core one.
    {IUpdServerToClientFileTransferQueueSvc::IID, FileTransfer,
     "UpdServerToClientFileTransferQueueSvc", "TransferFileStart",
     OnProxy<IUpdServerToClientFileTransferQueueSvc>([](IUpdServerToClientFileTransferQueueSvc &s) {
         // A qint64 variable, matching the width the operation uses for a size; the row does not
         // look at its value after the call.
         qint64 TotalSize = 0;
         s.TransferFileStart(QString(), TotalSize);
     })},
    {IDatabaseAdminSvc::IID, Admin, "DatabaseAdminSvc", "DBVersionGet",
     OnProxy<IDatabaseAdminSvc>([](IDatabaseAdminSvc &s) { s.DBVersionGet(); })},
    {ISessionAdminSvc::IID, Admin, "SessionAdminSvc", "KillSession",
     OnProxy<ISessionAdminSvc>([](ISessionAdminSvc &s) { s.KillSession(QString()); })},
    {IObjManAdminSvc::IID, ObjMan, "ObjManAdminSvc", "VerifyArchiveContents",
     OnProxy<IObjManAdminSvc>([](IObjManAdminSvc &s) {
         QString LongProcessID;
         s.VerifyArchiveContents(LongProcessID);
     })},
    {ISearchIndexAdminSvc::IID, Admin, "SearchIndexAdminSvc", "RebuildSearchIndex",
     OnProxy<ISearchIndexAdminSvc>(
         [](ISearchIndexAdminSvc &s) { s.RebuildSearchIndex(QString()); })},
    {IChatSvc::IID, "ZOLTServerChatLib", "ChatSvc", "SendMsg",
     OnProxy<IChatSvc>([](IChatSvc &s) { s.SendMsg(nullptr); })},
    // Data services of the framework: the Data Abstract operations, then the framework's own.
    {ISQLDirectSvc::IID, DataAbstract, "SQLDirectSvc", "SQLGetData",
     OnProxy<ISQLDirectSvc>(
         [](ISQLDirectSvc &s) { s.SQLGetData(QStringLiteral("select 1"), false, -1); })},
    {ISQLDirectSvc::IID, "ZOLTServerSQLDirectLib", "SQLDirectSvc", "ExecuteSQLCommand",
     OnProxy<ISQLDirectSvc>([](ISQLDirectSvc &s) { s.ExecuteSQLCommand(QString()); })},
    {IUserAuthenticationAdminSvc::IID, Admin, "UserAuthenticationAdminSvc",
     "IsDirectoryServerAvailable",
     OnProxy<IUserAuthenticationAdminSvc>([](IUserAuthenticationAdminSvc &s) {
         // The one call here that passes a host name and a number together, so both argument kinds
         // are written into the same request.
         s.IsDirectoryServerAvailable(QStringLiteral("ldap.local"), 389);
     })},
    {IWorkflowSvc::IID, DataAbstract, "WorkflowSvc", "GetSchema",
     OnProxy<IWorkflowSvc>([](IWorkflowSvc &s) { s.GetSchema(QString()); })},
    {IWorkflowSvc::IID, "ZOLTServerWorkflowLib", "WorkflowSvc", "GetDefinition",
     OnProxy<IWorkflowSvc>([](IWorkflowSvc &s) { s.GetDefinition(QString()); })},
    {ISelectDataSvc::IID, Shared, "SelectDataSvc", "GetData",
     OnProxy<ISelectDataSvc>([](ISelectDataSvc &s) { s.GetData(nullptr); })},
    {IFeedSvc::IID, "ZOLTServerFeedLib", "FeedSvc", "ForceSyncNow",
     OnProxy<IFeedSvc>([](IFeedSvc &s) { s.ForceSyncNow(); })},

    // Legacy data: the inherited Data Abstract operations, then its own.
    {ILegacyDataSvc::IID, DataAbstract, "LegacyDataSvc", "GetSchema",
     OnProxy<ILegacyDataSvc>([](ILegacyDataSvc &s) { s.GetSchema(QString()); })},
    {ILegacyDataSvc::IID, Core, "LegacyDataSvc", "ApplyUpdates",
     OnProxy<ILegacyDataSvc>([](ILegacyDataSvc &s) { s.ApplyUpdates(); })},
    {ILegacyDataSvc::IID, Core, "LegacyDataSvc", "GetLegacyData",
     OnProxy<ILegacyDataSvc>([](ILegacyDataSvc &s) {
         // The statement object lives on the stack and is passed by address, so it is there for
         // the length of the call. No value is bound to :ID, as the row is about how the call is
         // named and not about rows coming back.
         TLegacySQL sql;
         sql.SetSQL(QStringLiteral("SELECT * FROM PATIENT WHERE PATIENTID = :ID"));
         s.GetLegacyData(&sql);
     })},
    {ILegacyDataSvc::IID, Core, "LegacyDataSvc", "LegacyExecSQL",
     OnProxy<ILegacyDataSvc>([](ILegacyDataSvc &s) {
         TLegacySQLArray batch;
         // Add appends an element and returns it, so the statement is set directly on the element
         // inside the array.
         batch.Add()->SetSQL(QStringLiteral("DELETE FROM TASKS WHERE TASKID = :P0"));
         s.LegacyExecSQL(&batch);
     })},
    {ILegacyDataSvc::IID, Core, "LegacyDataSvc", "GetLegacyDataAfter",
     OnProxy<ILegacyDataSvc>([](ILegacyDataSvc &s) {
         // This operation takes both shapes: first an array of statements, then a single one. The
         // DELETE and the SELECT COUNT work on the same table, which fits a count taken after the
         // batch.
         TLegacySQLArray batch;
         batch.Add()->SetSQL(QStringLiteral("DELETE FROM TASKS WHERE TASKID = :P0"));
         TLegacySQL sql;
         sql.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TASKS"));
         s.GetLegacyDataAfter(&batch, &sql);
     })},
    {ILegacyDataSvc::IID, Core, "LegacyDataSvc", "LegacyExecSQLUpdatingAccounts",
     OnProxy<ILegacyDataSvc>([](ILegacyDataSvc &s) {
         TLegacySQLArray batch;
         batch.Add()->SetSQL(QStringLiteral("DELETE FROM TASKS WHERE TASKID = :P0"));
         // Two separate arrays of the same type, passed after the batch as transactions and then
         // patients. Each gets one element, so neither list travels empty.
         TIntegerArray transactions, patients;
         transactions.Add(1);
         patients.Add(1);
         s.LegacyExecSQLUpdatingAccounts(&batch, &transactions, &patients);
     })},
    {ILegacySvc::IID, Core, "LegacySvc", "InboxTaskCounts", OnProxy<ILegacySvc>([](ILegacySvc &s) {
         // Both counters start at zero and are passed as variables; they are not read back, as in
         // the other rows with such arguments.
         qint32 InboxCount = 0, TaskCount = 0;
         s.InboxTaskCounts(InboxCount, TaskCount);
     })},
    // A named counter: no table.
    {ILegacySvc::IID, Core, "LegacySvc", "NextAutonumberID", OnProxy<ILegacySvc>([](ILegacySvc &s) {
         s.NextAutonumberID(QStringLiteral("EDICOUNT"), QString());
     })},
    {ILegacySvc::IID, Core, "LegacySvc", "ReadConfig",
     OnProxy<ILegacySvc>([](ILegacySvc &s) { s.ReadConfig(QStringLiteral("Application"), 0); })},
    {ILegacySvc::IID, Core, "LegacySvc", "ExportQuestInsuranceData",
     OnProxy<ILegacySvc>([](ILegacySvc &s) { s.ExportQuestInsuranceData(); })},
};

} // namespace KVSvrCoreTables
