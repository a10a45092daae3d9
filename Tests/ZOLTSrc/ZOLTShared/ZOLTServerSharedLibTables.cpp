// Rows of the contract tables for the shared and the report library.

#include "ContractTestSupport.h"
#include "ZOLTServerSharedLib_Intf.h"

namespace {

// Must stay above proxyRows: objects in one source file are initialized from top to bottom, and
// the rows copy this name while they are being built.
const QString SharedLibName = QStringLiteral("ZOLTServerSharedLib");

// Each row gives a type, its members in alphabetical order, and the same members in a second order
// with a "class" entry ahead of each group. TZOLTDataChangeInfo has two groups: DataID, ID and
// IsInteger stand under TZOLTDataChangeID, and its own ChangeType and RelatedDataIDList follow,
// while the first list merges all five. A type without members, such as TZOLTReportCriteria, has
// two empty lists and no "class" entry. A new member has to go into both lists.
const TContractOrderRows orderRows{
    {"TZOLTLoginRequest",
     {"AppID", "BandwidthType", "ComputerName", "ConnectionName", "LocationID", "Password",
      "UserName", "Version"},
     {"class TZOLTLoginRequest", "UserName", "Password", "ConnectionName", "ComputerName",
      "BandwidthType", "LocationID", "Version", "AppID"}},
    {"TZOLTDataChangeInfo",
     {"ChangeType", "DataID", "ID", "IsInteger", "RelatedDataIDList"},
     {"class TZOLTDataChangeID", "DataID", "ID", "IsInteger", "class TZOLTDataChangeInfo",
      "ChangeType", "RelatedDataIDList"}},
    {"TZOLTNotification",
     {"CreatedDateTime", "Data", "NotificationID", "NotificationMessage", "NotificationType",
      "PlugInID", "Transient", "UpdatedDateTime", "Viewed"},
     {"class TZOLTNotification", "NotificationID", "NotificationMessage", "PlugInID",
      "NotificationType", "CreatedDateTime", "UpdatedDateTime", "Viewed", "Data", "Transient"}},
    {"TZOLTDateNullable", {"IsNull", "Value"}, {"class TZOLTDateNullable", "Value", "IsNull"}},
    {"TZOLTManagerSearch", {"ShowAll"}, {"class TZOLTManagerSearch", "ShowAll"}},
    {"TZOLTIDNamePair",
     {"CustomData", "ID", "Name"},
     {"class TZOLTIDNamePair", "ID", "Name", "CustomData"}},
    {"TZOLTReportOptions", {"ExportFilterID"}, {"class TZOLTReportOptions", "ExportFilterID"}},
    {"TZOLTReportCriteria", {}, {}},
    {"TZOLTReportCriteriaUser",
     {"AllUsers", "UserID", "UserName"},
     {"class TZOLTReportCriteriaUser", "AllUsers", "UserID", "UserName"}},
    {"TZOLTReportCriteriaDate",
     {"AllDates", "EndDate", "StartDate"},
     {"class TZOLTReportCriteriaDate", "AllDates", "StartDate", "EndDate"}},
};

// Each row pairs an interface ID and the library, service and operation names with a lambda that
// makes that one call. The compiler checks the lambda but not the strings, so a renamed operation
// has to be changed in both places. List arguments are passed as nullptr, which keeps the rows
// free of set-up. ScheduleShutdown gets a value with a fraction: 0.75 of a day is 18:00, so the
// argument carries a time as well as a date.
const TContractProxyRows proxyRows{
    {IZOLTEventSvc::IID, SharedLibName, "ZOLTEventSvc", "RegisterGeneralDataIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.RegisterGeneralDataIDs(nullptr); })},
    {IZOLTEventSvc::IID, SharedLibName, "ZOLTEventSvc", "UnregisterGeneralDataIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.UnregisterGeneralDataIDs(nullptr); })},
    {IZOLTEventSvc::IID, SharedLibName, "ZOLTEventSvc", "RegisterEventIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.RegisterEventIDs(nullptr); })},
    {IZOLTEventSvc::IID, SharedLibName, "ZOLTEventSvc", "UnregisterEventIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.UnregisterEventIDs(nullptr); })},
    {IZOLTEventSvc::IID, SharedLibName, "ZOLTEventSvc", "SyncEventIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.SyncEventIDs(nullptr); })},
    {IZOLTGeneralServerSvc::IID, SharedLibName, "ZOLTGeneralServerSvc", "ScheduleShutdown",
     OnProxy<IZOLTGeneralServerSvc>(
         [](IZOLTGeneralServerSvc &s) { s.ScheduleShutdown(TDateTime(45000.75)); })},
    {IZOLTGeneralServerSvc::IID, SharedLibName, "ZOLTGeneralServerSvc", "CancelShutdown",
     OnProxy<IZOLTGeneralServerSvc>([](IZOLTGeneralServerSvc &s) { s.CancelShutdown(); })},
    {IZOLTGeneralServerSvc::IID, SharedLibName, "ZOLTGeneralServerSvc", "BroadcastMessage",
     OnProxy<IZOLTGeneralServerSvc>(
         [](IZOLTGeneralServerSvc &s) { s.BroadcastMessage(QStringLiteral("Hello")); })},
    {IZOLTSelectDataSvc::IID, SharedLibName, "ZOLTSelectDataSvc", "GetData",
     OnProxy<IZOLTSelectDataSvc>([](IZOLTSelectDataSvc &s) { s.GetData(nullptr); })},
};

} // namespace
