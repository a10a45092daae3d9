// Rows of the contract tables for the core library's login, session, set-up and diagnostics
// services.

#include "ContractTestSupport.h"

#include "KVSvrCore_Intf.h"

// Named, so that the rows of several tables can share a unity batch.
namespace KVSvrCoreLoginTables {

// Feeds the contract tests with the expected behaviour of the login, session, set-up and
// diagnostics services. The order rows state how each structure's members sort and in which
// sequence they are written, and the proxy rows state which library, service and operation name
// each proxy call must carry. Every proxy row takes its library name from this constant. It has to
// stay above the table, because namespace-scope objects in one file are initialized from top to
// bottom and the rows read it while being built.
const QString Lib = QStringLiteral("KVSvrCore");

// The second list of a row is the member names in sorted order and the third is the write
// sequence, opened by the class marker. For TLoginServerStatus the sorted order is Msg, State,
// while the writes are State, Msg. None of these types has a base class marker, so each sequence
// is one marker plus its members: TLoginResult has twelve members and thirteen entries.
const TContractOrderRows orderRows{
    {"TLoginResult",
     {"CustomerID", "DefaultAreaCode", "FirstName", "GroupID", "LastName", "LocationID",
      "LocationName", "MiddleName", "NamePrefix", "NameSuffix", "NeedsPasswordChange", "UserID"},
     {"class TLoginResult", "UserID", "GroupID", "NamePrefix", "FirstName", "MiddleName",
      "LastName", "NameSuffix", "LocationID", "LocationName", "DefaultAreaCode", "CustomerID",
      "NeedsPasswordChange"}},
    {"TLoginDatabase",
     {"DatabaseName", "Status"},
     {"class TLoginDatabase", "DatabaseName", "Status"}},
    {"TLoginServerStatus", {"Msg", "State"}, {"class TLoginServerStatus", "State", "Msg"}},
    {"TInitialSetupPlugIn",
     {"HelpContextID", "IsComplete", "PlugInDescription", "PlugInID", "PlugInName"},
     {"class TInitialSetupPlugIn", "PlugInID", "PlugInName", "PlugInDescription", "HelpContextID",
      "IsComplete"}},
    {"TLoginPlugIn", {"ID", "ModuleName"}, {"class TLoginPlugIn", "ID", "ModuleName"}},
    {"TLoginLocation",
     {"LocationID", "LocationName"},
     {"class TLoginLocation", "LocationID", "LocationName"}},
};

// A filler for string parameters whose content does not matter to a row. The lambdas name it
// without capturing it, so it is read when a call is made and not when the table is built.
const QString AnyText = QStringLiteral("AnyText");

// The operation name in each row must match the method its lambda calls, as the compiler cannot
// compare the text with the call. Overlooking this when copying a row would leave the name of one
// operation beside a call to another.
const TContractProxyRows proxyRows{
    {ILoginSvc::IID, Lib, "LoginSvc", "Login",
     OnProxy<ILoginSvc>([](ILoginSvc &s) { s.Login(nullptr); })},
    {ILoginSvc::IID, Lib, "LoginSvc", "LoginSimple", OnProxy<ILoginSvc>([](ILoginSvc &s) {
         // All five parameters take the same string, so this row cannot show whether two of them
         // changed places.
         s.LoginSimple(AnyText, AnyText, AnyText, AnyText, AnyText);
     })},
    {ILoginSvc::IID, Lib, "LoginSvc", "AvailableDatabases",
     OnProxy<ILoginSvc>([](ILoginSvc &s) { s.AvailableDatabases(); })},
    {ILoginSvc::IID, Lib, "LoginSvc", "AvailableLocations",
     OnProxy<ILoginSvc>([](ILoginSvc &s) { s.AvailableLocations(AnyText); })},
    {ILoginSvc::IID, Lib, "LoginSvc", "PlugInCheck", OnProxy<ILoginSvc>([](ILoginSvc &s) {
         // The two results come back through these variables, which follow the null structure in
         // the argument list. Their starting values only keep them defined before the call.
         bool success = false;
         QString failed;
         s.PlugInCheck(nullptr, success, failed);
     })},
    {ILoginSvc::IID, Lib, "LoginSvc", "ServerStatus",
     OnProxy<ILoginSvc>([](ILoginSvc &s) { s.ServerStatus(); })},
    {ILoginSvc::IID, Lib, "LoginSvc", "VersionCheck",
     OnProxy<ILoginSvc>([](ILoginSvc &s) { s.VersionCheck(AnyText); })},
    {ILoginPostSvc::IID, Lib, "LoginPostSvc", "VerifyPassword",
     OnProxy<ILoginPostSvc>([](ILoginPostSvc &s) { s.VerifyPassword(nullptr); })},
    {ILoginPostSvc::IID, Lib, "LoginPostSvc", "Logout",
     OnProxy<ILoginPostSvc>([](ILoginPostSvc &s) { s.Logout(); })},
    {ILoginPostSvc::IID, Lib, "LoginPostSvc", "ChangePassword",
     OnProxy<ILoginPostSvc>([](ILoginPostSvc &s) { s.ChangePassword(AnyText); })},
    {ILoginPostSvc::IID, Lib, "LoginPostSvc", "EmergencyAccess",
     OnProxy<ILoginPostSvc>([](ILoginPostSvc &s) { s.EmergencyAccess(true); })},
    {ILoginPostSvc::IID, Lib, "LoginPostSvc", "GetUserInfo",
     OnProxy<ILoginPostSvc>([](ILoginPostSvc &s) { s.GetUserInfo(); })},
    {IInitialSetupSvc::IID, Lib, "InitialSetupSvc", "IsInitialSetupNeeded",
     OnProxy<IInitialSetupSvc>([](IInitialSetupSvc &s) { s.IsInitialSetupNeeded(); })},
    {IInitialSetupSvc::IID, Lib, "InitialSetupSvc", "GetPlugInList",
     OnProxy<IInitialSetupSvc>([](IInitialSetupSvc &s) { s.GetPlugInList(); })},
    {IInitialSetupSvc::IID, Lib, "InitialSetupSvc", "Execute",
     OnProxy<IInitialSetupSvc>([](IInitialSetupSvc &s) { s.Execute(AnyText); })},
    {IDiagnosticToolsSvc::IID, Lib, "DiagnosticToolsSvc", "UnhandledException",
     OnProxy<IDiagnosticToolsSvc>([](IDiagnosticToolsSvc &s) { s.UnhandledException(); })},
    {IDiagnosticToolsSvc::IID, Lib, "DiagnosticToolsSvc", "GetBugReport",
     OnProxy<IDiagnosticToolsSvc>([](IDiagnosticToolsSvc &s) { s.GetBugReport(); })},
    {IDiagnosticToolsSvc::IID, Lib, "DiagnosticToolsSvc", "CodeSiteGetConfig",
     OnProxy<IDiagnosticToolsSvc>([](IDiagnosticToolsSvc &s) {
         // Five variables for the five values handed back, in the same order in which
         // CodeSiteSetConfig takes them: two flags, two strings and the port. The port is declared
         // qint32 to match the fixed-width integers of the interface.
         bool live = false, file = false;
         QString fileName, host;
         qint32 port = 0;
         s.CodeSiteGetConfig(live, file, fileName, host, port);
     })},
    {IDiagnosticToolsSvc::IID, Lib, "DiagnosticToolsSvc", "CodeSiteSetConfig",
     OnProxy<IDiagnosticToolsSvc>(
         [](IDiagnosticToolsSvc &s) { s.CodeSiteSetConfig(true, false, AnyText, AnyText, 3434); })},
    {IDiagnosticToolsSvc::IID, Lib, "DiagnosticToolsSvc", "CodeSiteAppStatus",
     OnProxy<IDiagnosticToolsSvc>([](IDiagnosticToolsSvc &s) { s.CodeSiteAppStatus(); })},
    {IDiagnosticToolsSvc::IID, Lib, "DiagnosticToolsSvc", "GetServerHardwareUptimeString",
     OnProxy<IDiagnosticToolsSvc>(
         [](IDiagnosticToolsSvc &s) { s.GetServerHardwareUptimeString(); })},
    {IDiagnosticToolsSvc::IID, Lib, "DiagnosticToolsSvc", "GetServerApplicationUptimeString",
     OnProxy<IDiagnosticToolsSvc>(
         [](IDiagnosticToolsSvc &s) { s.GetServerApplicationUptimeString(); })},
    {IProfilingSvc::IID, Lib, "ProfilingSvc", "ReportPerformanceIssue",
     OnProxy<IProfilingSvc>([](IProfilingSvc &s) { s.ReportPerformanceIssue(); })},
};

} // namespace KVSvrCoreLoginTables
