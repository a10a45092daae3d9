// Rows of the contract tables for the core library's EDI, patient portal and EDI client agent
// services.

#include "ContractTestSupport.h"
#include "KVSvrCore_Intf.h"

// Named, so that the rows of several tables can share a unity batch.
namespace KVSvrCoreEDITables {

// Supplies expected values to the shared contract tests and runs no checks of its own. One table
// gives, for each structure, its member names in sorted order and the exact sequence of calls that
// writing it makes. The other pairs an interface, library, service and operation name with a
// lambda that makes that one call on a proxy. Both tables are namespace-scope objects, so they are
// built during static initialization, and Search() builds the write sequences that share the
// manager search prefix.
QStringList Search(const char *cls, QStringList own) {
    // The prefix is the base class marker, the base's one member and the derived class marker, in
    // that order. For TEligibilityManagerSearch with four own members the result has seven
    // entries: "class TZOLTManagerSearch", "ShowAll", "class TEligibilityManagerSearch", then
    // PatientID, StartDate, EndDate and RequestStatus. The own names must come in write order, as
    // nothing here sorts them.
    return QStringList{"class TZOLTManagerSearch", "ShowAll", QStringLiteral("class ") + cls} + own;
}

// Each row is the type name, its members sorted by name, and the calls in write order, with a
// "class" marker ahead of each class's own members. Both lists must name the same members:
// TCloudSettings sorts as CustomerID, Host, Password, Port, VerificationID but is written Host,
// Port, CustomerID, VerificationID, Password. In a Search() row the sorted list is one longer than
// the own list, because it includes the inherited ShowAll.
const TContractOrderRows orderRows{
    {"TEDITransaction",
     {"EDITransDateTime", "EDITransID", "EDITransStatus", "Incoming", "Outgoing"},
     {"class TEDITransaction", "EDITransID", "EDITransDateTime", "EDITransStatus", "Incoming",
      "Outgoing"}},
    {"TEDIIncoming", {"EDIIncomingID"}, {"class TEDIIncoming", "EDIIncomingID"}},
    {"TEDIOutgoing", {"EDIOutgoingID"}, {"class TEDIOutgoing", "EDIOutgoingID"}},
    {"TEDITransactionSearchOptions",
     {"AllDates", "EndDate", "StartDate"},
     {"class TEDITransactionSearchOptions", "AllDates", "StartDate", "EndDate"}},
    // Manager searches write the framework base under its own class first.
    {"TEDIFileManager",
     {"EDIFileStatus", "EDIFileType", "EDIProfileID", "EndDate", "ErrorMsgContains",
      "FileDataContains", "OriginalFilename", "Reprocessed", "ServerVersion", "ShowAll",
      "StartDate"},
     Search("TEDIFileManager",
            {"EDIProfileID", "ErrorMsgContains", "FileDataContains", "StartDate", "EndDate",
             "EDIFileStatus", "EDIFileType", "OriginalFilename", "ServerVersion", "Reprocessed"})},
    {"TEDIProfile",
     {"EDIProfileID", "EDIProfileName", "EDIProfileTypeID"},
     {"class TEDIProfile", "EDIProfileID", "EDIProfileTypeID", "EDIProfileName"}},
    {"TEligibilityResponseReportOptions",
     {"EligibilityResponseID", "ExportFilterID"},
     {"class TZOLTReportOptions", "ExportFilterID", "class TEligibilityResponseReportOptions",
      "EligibilityResponseID"}},
    {"TCloudSettings",
     {"CustomerID", "Host", "Password", "Port", "VerificationID"},
     {"class TCloudSettings", "Host", "Port", "CustomerID", "VerificationID", "Password"}},
    {"TEligibilityManagerSearch",
     {"EndDate", "PatientID", "RequestStatus", "ShowAll", "StartDate"},
     Search("TEligibilityManagerSearch", {"PatientID", "StartDate", "EndDate", "RequestStatus"})},
    {"TDemographicsSync",
     {"Patient", "PatientDefaultProvider", "ResponsibleParty"},
     {"class TDemographicsSync", "Patient", "ResponsibleParty", "PatientDefaultProvider"}},
    {"TWebConnector",
     {"ComputerName", "DatabaseName", "WebConnectorUnitID"},
     {"class TWebConnector", "WebConnectorUnitID", "DatabaseName", "ComputerName"}},
    {"TROPatientMessage",
     {"BeenRead", "Date", "Direction", "DoctorID", "DoctorName", "Subject", "Text", "ThreadId",
      "Time"},
     {"class TROPatientMessage", "Date", "Time", "Subject", "Text", "BeenRead", "Direction",
      "ThreadId", "DoctorID", "DoctorName"}},
    // ThreadID here, ThreadId in TROPatientMessage: each travels as spelled.
    {"TROIncomingPatientMessage",
     {"DoctorID", "Subject", "Text", "ThreadID"},
     {"class TROIncomingPatientMessage", "Subject", "Text", "DoctorID", "ThreadID"}},
    {"TROPatientDoctor",
     {"Default", "DoctorID", "DoctorName"},
     {"class TROPatientDoctor", "DoctorID", "DoctorName", "Default"}},
    {"TPatientMessageManagerSearch",
     {"DoctorID", "PatientID", "ShowAll", "UnreadOnly"},
     Search("TPatientMessageManagerSearch", {"PatientID", "DoctorID", "UnreadOnly"})},
};

// Each row reads interface id, library name, service name, operation name, call. The lambda must
// call the operation named in the fourth field, since that text and the call are tied together
// only by being in the same row. The row has no place for argument values, so many calls pass null
// or an empty string. A service can appear under two libraries: EDIProfileSvc has GetData under
// DataAbstract4 and Delete under KVSvrCore.
const TContractProxyRows proxyRows{
    // EDI administration.
    {IEDITransSvc::IID, "KVSvrCore", "EDITransSvc", "GetEDITransactions",
     OnProxy<IEDITransSvc>([](IEDITransSvc &s) { s.GetEDITransactions(nullptr); })},
    {IEDITransSvc::IID, "KVSvrCore", "EDITransSvc", "LegacyCreateEDIItem",
     OnProxy<IEDITransSvc>([](IEDITransSvc &s) {
         // Both arguments are strings, so the 7 goes out as text and not as an integer.
         s.LegacyCreateEDIItem(QStringLiteral("7"), QStringLiteral("BOLDPATIENT"));
     })},
    // A data service's inherited operations go out under the Data Abstract library.
    {IEDIProfileSvc::IID, "DataAbstract4", "EDIProfileSvc", "GetData",
     OnProxy<IEDIProfileSvc>([](IEDIProfileSvc &s) { s.GetData(nullptr, nullptr); })},
    {IEDIProfileSvc::IID, "KVSvrCore", "EDIProfileSvc", "Delete",
     OnProxy<IEDIProfileSvc>([](IEDIProfileSvc &s) { s.Delete(QString()); })},
    {IEDIProfileSvc::IID, "KVSvrCore", "EDIProfileSvc", "GetFormatList",
     OnProxy<IEDIProfileSvc>([](IEDIProfileSvc &s) { s.GetFormatList(true, false, QString()); })},
    {IEDIProfileSvc::IID, "KVSvrCore", "EDIProfileSvc", "GetListenerList",
     OnProxy<IEDIProfileSvc>([](IEDIProfileSvc &s) { s.GetListenerList(); })},
    {IEDIProfileSvc::IID, "KVSvrCore", "EDIProfileSvc", "ForceEDIClientConfigRefresh",
     OnProxy<IEDIProfileSvc>([](IEDIProfileSvc &s) { s.ForceEDIClientConfigRefresh(); })},
    {IEDIClientAdminSvc::IID, "KVSvrCore", "EDIClientAdminSvc", "GetEDIClientStatus",
     OnProxy<IEDIClientAdminSvc>([](IEDIClientAdminSvc &s) { s.GetEDIClientStatus(QString()); })},
    {IEDIClientAdminSvc::IID, "KVSvrCore", "EDIClientAdminSvc", "FireAllClientsProfiles",
     OnProxy<IEDIClientAdminSvc>(
         [](IEDIClientAdminSvc &s) { s.FireAllClientsProfiles(QString()); })},
    {IEDIFileSvc::IID, "KVSvrCore", "EDIFileSvc", "EDIFileManager",
     OnProxy<IEDIFileSvc>([](IEDIFileSvc &s) { s.EDIFileManager(nullptr); })},
    {IEDIFileSvc::IID, "KVSvrCore", "EDIFileSvc", "GetFileData",
     OnProxy<IEDIFileSvc>([](IEDIFileSvc &s) { s.GetFileData(QString()); })},
    {IEligibilitySvc::IID, "KVSvrCore", "EligibilitySvc", "AddRequest",
     OnProxy<IEligibilitySvc>([](IEligibilitySvc &s) {
         // The last two arguments need named variables for the operation to fill in. They live
         // only for the call, and what comes back is dropped.
         QString id;
         qint32 unique = 0;
         // A TDateTime counts days, with the time of day as the fraction, so 45000.5 is noon on
         // day 45000 and gives the call both a date and a time part.
         s.AddRequest(1, 2, 3, TDateTime(45000.5), id, unique);
     })},
    {IEligibilitySvc::IID, "KVSvrCore", "EligibilitySvc", "EligibilityManager",
     OnProxy<IEligibilitySvc>([](IEligibilitySvc &s) { s.EligibilityManager(nullptr); })},
    {IEDIQueueSvc::IID, "KVSvrCore", "EDIQueueSvc", "GetQueues",
     OnProxy<IEDIQueueSvc>([](IEDIQueueSvc &s) {
         // Six separate owners, all null before the call. Whatever lists the call puts in them are
         // freed when the lambda returns. They share one type, so the compiler would not notice
         // two of them swapped in the argument list.
         std::unique_ptr<TEDIOutgoingQueueItems> p, r, h, v, e, sent;
         s.GetQueues(QString(), p, r, h, v, e, sent);
     })},
    {IEDIQueueSvc::IID, "KVSvrCore", "EDIQueueSvc", "ChangeStatus",
     OnProxy<IEDIQueueSvc>([](IEDIQueueSvc &s) {
         // An empty list passed by address is a structure that is present with no items, unlike
         // the null pointers used in other rows. The lambda keeps ownership, and the list outlives
         // the call.
         TEDIOutgoingQueueItems none;
         s.ChangeStatus(QString(), &none, QStringLiteral("P"));
     })},
    {IEDIQueueSvc::IID, "KVSvrCore", "EDIQueueSvc", "GetEDIProfiles",
     OnProxy<IEDIQueueSvc>([](IEDIQueueSvc &s) { s.GetEDIProfiles(); })},
    {ICloudAdminSvc::IID, "KVSvrCore", "CloudAdminSvc", "GetCloudSettings",
     OnProxy<ICloudAdminSvc>([](ICloudAdminSvc &s) { s.GetCloudSettings(); })},
    {ICloudAdminSvc::IID, "KVSvrCore", "CloudAdminSvc", "TestConnection",
     OnProxy<ICloudAdminSvc>([](ICloudAdminSvc &s) {
         // Receives the text that the operation hands back beside its result; both are ignored, as
         // the row is only about the call going out.
         QString msgs;
         s.TestConnection(msgs);
     })},
    // Patient portal.
    {IWebConnectorRegisterSvc::IID, "KVSvrCore", "WebConnectorRegisterSvc", "RegisterWebConnector",
     OnProxy<IWebConnectorRegisterSvc>(
         [](IWebConnectorRegisterSvc &s) { s.RegisterWebConnector(nullptr); })},
    {IWebConnectorSvc::IID, "KVSvrCore", "WebConnectorSvc", "UnregisterWebConnector",
     OnProxy<IWebConnectorSvc>([](IWebConnectorSvc &s) { s.UnregisterWebConnector(); })},
    {IWebConnectorSvc::IID, "KVSvrCore", "WebConnectorSvc", "PatientLogin",
     OnProxy<IWebConnectorSvc>([](IWebConnectorSvc &s) {
         // Starts empty and is the last argument, after the two inputs, so that the login call has
         // a variable to write to.
         QString session;
         s.PatientLogin(QStringLiteral("pat"), QString(), session);
     })},
    {IWebConnectorAdminSvc::IID, "KVSvrCore", "WebConnectorAdminSvc", "DeleteWebConnector",
     OnProxy<IWebConnectorAdminSvc>(
         [](IWebConnectorAdminSvc &s) { s.DeleteWebConnector(QString()); })},
    // No operation of its own: only the Data Abstract ones.
    {IWebPatientsSvc::IID, "DataAbstract4", "WebPatientsSvc", "GetData",
     OnProxy<IWebPatientsSvc>([](IWebPatientsSvc &s) { s.GetData(nullptr, nullptr); })},
    {IWebConnectorPatientMessageSvc::IID, "KVSvrCore", "WebConnectorPatientMessageSvc",
     "GetPatientMessageThreads",
     OnProxy<IWebConnectorPatientMessageSvc>(
         [](IWebConnectorPatientMessageSvc &s) { s.GetPatientMessageThreads(QString()); })},
    {IWebConnectorPatientMessageSvc::IID, "KVSvrCore", "WebConnectorPatientMessageSvc",
     "AddPatientMessage",
     OnProxy<IWebConnectorPatientMessageSvc>(
         [](IWebConnectorPatientMessageSvc &s) { s.AddPatientMessage(QString(), nullptr); })},
    {IWebConnectorDoctorSvc::IID, "KVSvrCore", "WebConnectorDoctorSvc", "GetDoctorsForPatient",
     OnProxy<IWebConnectorDoctorSvc>(
         [](IWebConnectorDoctorSvc &s) { s.GetDoctorsForPatient(QString()); })},
    {IPatientMessageSvc::IID, "KVSvrCore", "PatientMessageSvc", "PatientMessageManager",
     OnProxy<IPatientMessageSvc>([](IPatientMessageSvc &s) { s.PatientMessageManager(nullptr); })},
    {IPatientMessageSvc::IID, "KVSvrCore", "PatientMessageSvc", "MarkAsRead",
     OnProxy<IPatientMessageSvc>([](IPatientMessageSvc &s) { s.MarkAsRead(QString()); })},
    // The EDI client agent's services.
    {IEDIClientSvc::IID, "KVSvrCore", "EDIClientSvc", "ProcessFiles",
     OnProxy<IEDIClientSvc>([](IEDIClientSvc &s) { s.ProcessFiles(QString(), nullptr); })},
    {IEDIClientSvc::IID, "KVSvrCore", "EDIClientSvc", "ActionComplete",
     OnProxy<IEDIClientSvc>(
         [](IEDIClientSvc &s) { s.ActionComplete(QString(), false, QString()); })},
    {IEDIClientSvc::IID, "KVSvrCore", "EDIClientSvc", "GetConfiguration",
     OnProxy<IEDIClientSvc>([](IEDIClientSvc &s) { s.GetConfiguration(); })},
    {IEDIClientSvc::IID, "KVSvrCore", "EDIClientSvc", "StillAlive",
     OnProxy<IEDIClientSvc>([](IEDIClientSvc &s) { s.StillAlive(); })},
    {IEDIClientRegisterSvc::IID, "KVSvrCore", "EDIClientRegisterSvc", "RegisterClient",
     OnProxy<IEDIClientRegisterSvc>([](IEDIClientRegisterSvc &s) { s.RegisterClient(nullptr); })},
};

} // namespace KVSvrCoreEDITables
