// Rows of the contract tables for the shared and the report library.

#include "ContractTestSupport.h"
#include "ZOLTServerSharedLib_Intf.h"

namespace {

const QString Lib = QStringLiteral("ZOLTServerSharedLib");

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

const TContractProxyRows proxyRows{
    {IZOLTEventSvc::IID, Lib, "ZOLTEventSvc", "RegisterGeneralDataIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.RegisterGeneralDataIDs(nullptr); })},
    {IZOLTEventSvc::IID, Lib, "ZOLTEventSvc", "UnregisterGeneralDataIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.UnregisterGeneralDataIDs(nullptr); })},
    {IZOLTEventSvc::IID, Lib, "ZOLTEventSvc", "RegisterEventIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.RegisterEventIDs(nullptr); })},
    {IZOLTEventSvc::IID, Lib, "ZOLTEventSvc", "UnregisterEventIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.UnregisterEventIDs(nullptr); })},
    {IZOLTEventSvc::IID, Lib, "ZOLTEventSvc", "SyncEventIDs",
     OnProxy<IZOLTEventSvc>([](IZOLTEventSvc &s) { s.SyncEventIDs(nullptr); })},
    {IZOLTGeneralServerSvc::IID, Lib, "ZOLTGeneralServerSvc", "ScheduleShutdown",
     OnProxy<IZOLTGeneralServerSvc>(
         [](IZOLTGeneralServerSvc &s) { s.ScheduleShutdown(TDateTime(45000.75)); })},
    {IZOLTGeneralServerSvc::IID, Lib, "ZOLTGeneralServerSvc", "CancelShutdown",
     OnProxy<IZOLTGeneralServerSvc>([](IZOLTGeneralServerSvc &s) { s.CancelShutdown(); })},
    {IZOLTGeneralServerSvc::IID, Lib, "ZOLTGeneralServerSvc", "BroadcastMessage",
     OnProxy<IZOLTGeneralServerSvc>(
         [](IZOLTGeneralServerSvc &s) { s.BroadcastMessage(QStringLiteral("Hello")); })},
    {IZOLTSelectDataSvc::IID, Lib, "ZOLTSelectDataSvc", "GetData",
     OnProxy<IZOLTSelectDataSvc>([](IZOLTSelectDataSvc &s) { s.GetData(nullptr); })},
};

} // namespace
