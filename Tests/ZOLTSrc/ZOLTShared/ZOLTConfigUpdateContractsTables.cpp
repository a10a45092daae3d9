// Rows of the contract tables for the settings, object, transfer and update libraries.

#include "ContractTestSupport.h"
#include "KelvaSvcLib_Intf.h"
#include "ZOLTServerAutoUpdateLib_Intf.h"
#include "ZOLTServerClientUpdateLib_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerWhatsNewLib_Intf.h"
#include "ZOLTUpdateServerLib_Intf.h"

// Named, so that the rows of several tables can share a unity batch.
namespace ZOLTConfigUpdateContractsTables {

// Each row gives a type name and two lists of its field names. The first list is alphabetical; the
// second opens with "class " and the type name, then gives the same names in an order of its own.
// For TZOLTServerAutoUpdateConfigDays the first runs Friday, Monday, Saturday and the second
// Monday, Tuesday, Wednesday. A field that is added, dropped or renamed has to change in both
// lists, at its sorted place in the first. A plain comparison of character codes would give
// another order, since "P" has a lower code than "a".
const TContractOrderRows orderRows{
    // "DataSource" before "DPI": letters compare without regard to case.
    {"TZOLTScannerSettingMW",
     {"Brightness", "Contrast", "DataSource", "DPI", "Duplex", "ScanColorRes", "ScanHeight",
      "ScanLeft", "ScanSettingID", "ScanSettingName", "ScanTop", "ScanType", "ScanWidth", "ShowUI",
      "UseADF", "UseSaveAhead"},
     {"class TZOLTScannerSettingMW", "ScanSettingID", "ScanSettingName", "ScanType", "ScanTop",
      "ScanLeft", "ScanHeight", "ScanWidth", "Brightness", "Contrast", "DataSource", "ScanColorRes",
      "DPI", "ShowUI", "UseADF", "Duplex", "UseSaveAhead"}},
    {"TZOLTDataListMW",
     {"ConfigName", "ForceUppercaseConfigName", "IsRoot", "Items", "StoreItemValsAsString"},
     {"class TZOLTDataListMW", "ConfigName", "IsRoot", "StoreItemValsAsString",
      "ForceUppercaseConfigName", "Items"}},
    {"TZOLTObjectItem",
     {"ObjManID", "ObjSize", "ObjTypeID", "SubItems"},
     {"class TZOLTObjectItem", "ObjManID", "ObjTypeID", "ObjSize", "SubItems"}},
    {"TZOLTObjectSubItem",
     {"FileID", "ObjCompID", "SubItemID", "SubItemSize"},
     {"class TZOLTObjectSubItem", "SubItemID", "ObjCompID", "SubItemSize", "FileID"}},
    {"TZOLTServerAutoUpdateConfig",
     {"Days", "ReleaseType", "ScheduledChecking", "Time"},
     {"class TZOLTServerAutoUpdateConfig", "ReleaseType", "ScheduledChecking", "Days", "Time"}},
    {"TZOLTServerAutoUpdateConfigDays",
     {"Friday", "Monday", "Saturday", "Sunday", "Thursday", "Tuesday", "Wednesday"},
     {"class TZOLTServerAutoUpdateConfigDays", "Monday", "Tuesday", "Wednesday", "Thursday",
      "Friday", "Saturday", "Sunday"}},
    {"TZOLTUpdSvrDataCheck",
     {"DataID", "UpdateType", "Version"},
     {"class TZOLTUpdSvrDataCheck", "DataID", "Version", "UpdateType"}},
    {"TZOLTROWhatsNewItem",
     {"ChangeType", "Description", "HelpContextID", "HelpJump", "ItemDate", "Module", "Priority",
      "UniqueID", "Version"},
     {"class TZOLTROWhatsNewItem", "UniqueID", "ItemDate", "ChangeType", "HelpJump",
      "HelpContextID", "Version", "Description", "Priority", "Module"}},
};

// These strings are built at program start, and within one source file that happens in order of
// definition. proxyRows and QueueRow read them while the tables below are built, so a table moved
// ahead of them would read strings that are not yet constructed.
const QString Kelva = QStringLiteral("KelvaSvcLib");
const QString Transfer = QStringLiteral("ZOLTServerFileTransferLib");
const QString ObjMan = QStringLiteral("ZOLTServerObjManLib");
const QString ClientUpd = QStringLiteral("ZOLTServerClientUpdateLib");
const QString AutoUpd = QStringLiteral("ZOLTServerAutoUpdateLib");
const QString UpdSvr = QStringLiteral("ZOLTUpdateServerLib");
const QString WhatsNew = QStringLiteral("ZOLTServerWhatsNewLib");

// One operation of a transfer queue, under the service name the proxy for I sends.
template <class I> TContractProxyRow QueueRow(const char *service, const char *operation) {
    // The name is needed twice: as the operation field of the row and inside the lambda, which
    // chooses its call later.
    const QString op = QString::fromLatin1(operation);
    // op is captured by value. The lambda leaves the function inside the returned row and runs
    // after the local op is gone, so a capture by reference would dangle.
    return {I::IID, Transfer, QString::fromLatin1(service), op, OnProxy<I>([op](I &s) {
                // The choice is made when the lambda runs, not when the row is built, so one
                // lambda covers four calls with different parameters. A row for
                // "TransferFileChunk" fails the first test, matches the second and asks for chunk
                // 1 of F1.
                if (op == u"TransferFileStart") {
                    // TransferFileStart hands the size back through a qint64 reference, so it
                    // needs a variable to write to. The value is dropped after the call.
                    qint64 total = 0;
                    s.TransferFileStart(QStringLiteral("F1"), total);
                } else if (op == u"TransferFileChunk") {
                    // The queue's chunk call takes a sequence number and returns a stream, whereas
                    // the temporary storage call of the same name takes the stream as an argument.
                    s.TransferFileChunk(QStringLiteral("F1"), 1);
                } else if (op == u"TransferFileFinished") {
                    s.TransferFileFinished(QStringLiteral("F1"));
                } else {
                    // Names not matched above end here, so a further operation needs a branch of
                    // its own ahead of this one.
                    s.TransferFileCancel(QStringLiteral("F1"));
                }
            })};
}

// A row carries the interface identifier, the library, the service, the operation and a lambda
// that makes that one call on the typed service. The operation stands twice, as text and as the
// method called, and the compiler checks only the method, so both have to change together.
// Arguments are kept minimal: null for lists and streams, a null QString or a short literal for
// text. Operation names repeat between services, such as DataAvailable in ZOLTServerAutoUpdateSvc
// and ZOLTUpdateServerSvc, so it takes service and operation together to tell rows apart.
const TContractProxyRows proxyRows{
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "CheckForUpdates",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.CheckForUpdates(); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "ProcessDownloadedUpdate",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.ProcessDownloadedUpdate("KVUPD_1", "KVAPP_1"); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "WriteModuleList",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.WriteModuleList(nullptr); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "ReadModuleList",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.ReadModuleList(); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "WriteDataList",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.WriteDataList(nullptr); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "ReadDataList",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.ReadDataList(nullptr); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "WriteConnectionList",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.WriteConnectionList(nullptr); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "ReadConnectionList",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.ReadConnectionList(); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "WriteScannerSettingList",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.WriteScannerSettingList(nullptr); })},
    {IKelvaSvc::IID, Kelva, "KelvaSvc", "ReadScannerSettingList",
     OnProxy<IKelvaSvc>([](IKelvaSvc &s) { s.ReadScannerSettingList(); })},

    {IZOLTTmpFileStorageSvc::IID, Transfer, "ZOLTTmpFileStorageSvc", "TransferFileStart",
     OnProxy<IZOLTTmpFileStorageSvc>(
         [](IZOLTTmpFileStorageSvc &s) { s.TransferFileStart(QString()); })},
    {IZOLTTmpFileStorageSvc::IID, Transfer, "ZOLTTmpFileStorageSvc", "TransferFileChunk",
     OnProxy<IZOLTTmpFileStorageSvc>(
         [](IZOLTTmpFileStorageSvc &s) { s.TransferFileChunk("F1", nullptr); })},
    {IZOLTTmpFileStorageSvc::IID, Transfer, "ZOLTTmpFileStorageSvc", "TransferFileFinished",
     OnProxy<IZOLTTmpFileStorageSvc>(
         [](IZOLTTmpFileStorageSvc &s) { s.TransferFileFinished("F1"); })},
    {IZOLTTmpFileStorageSvc::IID, Transfer, "ZOLTTmpFileStorageSvc", "TransferFileCancel",
     OnProxy<IZOLTTmpFileStorageSvc>(
         [](IZOLTTmpFileStorageSvc &s) { s.TransferFileCancel("F1"); })},
    {IZOLTTmpFileStorageSvc::IID, Transfer, "ZOLTTmpFileStorageSvc", "DeleteFile",
     OnProxy<IZOLTTmpFileStorageSvc>([](IZOLTTmpFileStorageSvc &s) { s.DeleteFile("F1"); })},
    {IZOLTTmpFileStorageSvc::IID, Transfer, "ZOLTTmpFileStorageSvc", "DeleteFiles",
     OnProxy<IZOLTTmpFileStorageSvc>([](IZOLTTmpFileStorageSvc &s) { s.DeleteFiles(nullptr); })},

    {IZOLTObjManSvc::IID, ObjMan, "ZOLTObjManSvc", "DeleteObject",
     OnProxy<IZOLTObjManSvc>([](IZOLTObjManSvc &s) { s.DeleteObject("ID"); })},
    {IZOLTObjManSvc::IID, ObjMan, "ZOLTObjManSvc", "GetObject",
     OnProxy<IZOLTObjManSvc>([](IZOLTObjManSvc &s) { s.GetObject("ID"); })},
    {IZOLTObjManSvc::IID, ObjMan, "ZOLTObjManSvc", "EditObject",
     OnProxy<IZOLTObjManSvc>([](IZOLTObjManSvc &s) { s.EditObject(nullptr); })},
    {IZOLTObjManSvc::IID, ObjMan, "ZOLTObjManSvc", "CopyObject",
     OnProxy<IZOLTObjManSvc>([](IZOLTObjManSvc &s) { s.CopyObject("A", "B"); })},
    {IZOLTObjManAdminSvc::IID, ObjMan, "ZOLTObjManAdminSvc", "UpdateDatabaseObjectSizes",
     OnProxy<IZOLTObjManAdminSvc>([](IZOLTObjManAdminSvc &s) {
         // Starts empty and is dropped when the lambda ends, so whatever the call leaves in it
         // goes unread.
         QString id;
         s.UpdateDatabaseObjectSizes(id);
     })},
    {IZOLTObjManAdminSvc::IID, ObjMan, "ZOLTObjManAdminSvc", "VerifyArchiveContents",
     OnProxy<IZOLTObjManAdminSvc>([](IZOLTObjManAdminSvc &s) {
         QString id;
         s.VerifyArchiveContents(id);
     })},

    {IZOLTClientUpdateSvc::IID, ClientUpd, "ZOLTClientUpdateSvc", "UpdateToProduct",
     OnProxy<IZOLTClientUpdateSvc>([](IZOLTClientUpdateSvc &s) {
         // The file identifier comes back through a non-const QString reference, which a literal
         // or a temporary cannot bind to, hence the named variable. The bool result is ignored.
         QString id;
         s.UpdateToProduct("KV", "<manifest/>", id);
     })},
    {IZOLTClientUpdateSvc::IID, ClientUpd, "ZOLTClientUpdateSvc", "UpdateToServiceUpdater",
     OnProxy<IZOLTClientUpdateSvc>([](IZOLTClientUpdateSvc &s) {
         QString id;
         s.UpdateToServiceUpdater("KV", "<manifest/>", id);
     })},

    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "AppUpdateViaWeb",
     OnProxy<IZOLTServerAutoUpdateSvc>([](IZOLTServerAutoUpdateSvc &s) {
         // AppUpdateViaWeb returns nothing and has this one parameter, so the reference is how its
         // process identifier comes back.
         QString id;
         s.AppUpdateViaWeb(id);
     })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "GetConfig",
     OnProxy<IZOLTServerAutoUpdateSvc>([](IZOLTServerAutoUpdateSvc &s) { s.GetConfig(); })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "SetConfig",
     OnProxy<IZOLTServerAutoUpdateSvc>([](IZOLTServerAutoUpdateSvc &s) { s.SetConfig(nullptr); })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "ValidateConfig",
     OnProxy<IZOLTServerAutoUpdateSvc>([](IZOLTServerAutoUpdateSvc &s) { s.ValidateConfig(); })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "AppUpdateByFileID",
     OnProxy<IZOLTServerAutoUpdateSvc>([](IZOLTServerAutoUpdateSvc &s) {
         // The file identifier goes in as a literal, while the process identifier comes out
         // through the second parameter and needs a variable.
         QString id;
         s.AppUpdateByFileID("F1", id);
     })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "CheckForAppUpdate",
     OnProxy<IZOLTServerAutoUpdateSvc>([](IZOLTServerAutoUpdateSvc &s) {
         // This operation answers twice, with a bool result and with the release version written
         // through the reference.
         QString version;
         s.CheckForAppUpdate(version);
     })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "DataAvailable",
     OnProxy<IZOLTServerAutoUpdateSvc>(
         [](IZOLTServerAutoUpdateSvc &s) { s.DataAvailable(QString()); })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "ForceCheckDataUpdatesNow",
     OnProxy<IZOLTServerAutoUpdateSvc>(
         [](IZOLTServerAutoUpdateSvc &s) { s.ForceCheckDataUpdatesNow(); })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "AddDataIDsToMonitor",
     OnProxy<IZOLTServerAutoUpdateSvc>(
         [](IZOLTServerAutoUpdateSvc &s) { s.AddDataIDsToMonitor(nullptr); })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "RemoveDataIDsToMonitor",
     OnProxy<IZOLTServerAutoUpdateSvc>(
         [](IZOLTServerAutoUpdateSvc &s) { s.RemoveDataIDsToMonitor("D1"); })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "GetDataIDsToMonitor",
     OnProxy<IZOLTServerAutoUpdateSvc>(
         [](IZOLTServerAutoUpdateSvc &s) { s.GetDataIDsToMonitor(); })},
    {IZOLTServerAutoUpdateSvc::IID, AutoUpd, "ZOLTServerAutoUpdateSvc", "CurrentStatus",
     OnProxy<IZOLTServerAutoUpdateSvc>([](IZOLTServerAutoUpdateSvc &s) { s.CurrentStatus(); })},

    {IZOLTUpdateServerSvc::IID, UpdSvr, "ZOLTUpdateServerSvc", "AppUpdateAvailable",
     OnProxy<IZOLTUpdateServerSvc>(
         [](IZOLTUpdateServerSvc &s) { s.AppUpdateAvailable("C", "P", "release", "1.0"); })},
    {IZOLTUpdateServerSvc::IID, UpdSvr, "ZOLTUpdateServerSvc", "DataUpdatesAvailable",
     OnProxy<IZOLTUpdateServerSvc>(
         [](IZOLTUpdateServerSvc &s) { s.DataUpdatesAvailable("C", "P", nullptr); })},
    {IZOLTUpdateServerSvc::IID, UpdSvr, "ZOLTUpdateServerSvc", "DataAvailable",
     OnProxy<IZOLTUpdateServerSvc>(
         [](IZOLTUpdateServerSvc &s) { s.DataAvailable("C", "P", QString()); })},

    {IZOLTWhatsNewSvc::IID, WhatsNew, "ZOLTWhatsNewSvc", "GetItemsByVersion",
     OnProxy<IZOLTWhatsNewSvc>(
         [](IZOLTWhatsNewSvc &s) { s.GetItemsByVersion("1.0", "2.0", "EMR"); })},
    {IZOLTWhatsNewSvc::IID, WhatsNew, "ZOLTWhatsNewSvc", "GetItemsByDate",
     OnProxy<IZOLTWhatsNewSvc>([](IZOLTWhatsNewSvc &s) {
         // Both ends of the range are the value 0. The modules go as one string with a comma
         // between the names, not as a list object.
         s.GetItemsByDate(TDateTime(0.0), TDateTime(0.0), "EMR,BILLING");
     })},
    {IZOLTWhatsNewSvc::IID, WhatsNew, "ZOLTWhatsNewSvc", "GetAllItems",
     OnProxy<IZOLTWhatsNewSvc>([](IZOLTWhatsNewSvc &s) { s.GetAllItems("EMR"); })},
};

// Both queues: the update variant inherits every operation and only renames the service.
using IQueue = IZOLTServerToClientFileTransferQueueSvc;
using IUpdQueue = IZOLTUpdServerToClientFileTransferQueueSvc;
// Two interfaces times four operations give eight rows. The service name is passed by hand next to
// the template argument and nothing in QueueRow ties the two together, so a mismatched pair would
// still compile. A new operation needs a row for both interfaces as well as a branch in QueueRow.
const TContractProxyRows queueRows{
    QueueRow<IQueue>("ZOLTServerToClientFileTransferQueueSvc", "TransferFileStart"),
    QueueRow<IQueue>("ZOLTServerToClientFileTransferQueueSvc", "TransferFileChunk"),
    QueueRow<IQueue>("ZOLTServerToClientFileTransferQueueSvc", "TransferFileFinished"),
    QueueRow<IQueue>("ZOLTServerToClientFileTransferQueueSvc", "TransferFileCancel"),
    QueueRow<IUpdQueue>("ZOLTUpdServerToClientFileTransferQueueSvc", "TransferFileStart"),
    QueueRow<IUpdQueue>("ZOLTUpdServerToClientFileTransferQueueSvc", "TransferFileChunk"),
    QueueRow<IUpdQueue>("ZOLTUpdServerToClientFileTransferQueueSvc", "TransferFileFinished"),
    QueueRow<IUpdQueue>("ZOLTUpdServerToClientFileTransferQueueSvc", "TransferFileCancel"),
};

} // namespace ZOLTConfigUpdateContractsTables
