#include "LocalServer.h"
#include "EventServices.h"
#include "DemoDataTables.h"
#include "DropDownServices.h"
#include "FileServices.h"
#include "ImportServices.h"
#include "InsuranceServices.h"
#include "ClientUpdateServices.h"
#include "LegacyDataService.h"
#include "LocalDiscovery.h"
#include "SelectDataServices.h"
#include "LoginServices.h"
#include "WordIndexServices.h"
#include "NotificationServices.h"
#include "UserAdministrationServices.h"
#include "LogServices.h"
#include "PatientDemoPractice.h"
#include "WorkflowServices.h"
#include "FeedServices.h"
#include "MainProgramServices.h"
#include "InitialSetupServices.h"
#include "ImageRepositoryServices.h"
#include "DoctorServices.h"
#include "ReferLocationServices.h"
#include "PracticeDirectoryServices.h"
#include "PatientServices.h"
#include "TaskServices.h"
#include "ChartsServices.h"
#include "HealthExchangeServices.h"
#include "EPrescribingProfileServices.h"
#include "BillingReportServices.h"
#include "ScheduleReportServices.h"
#include "BillingServices.h"
#include "ScheduleServices.h"
#include "DataMiningServices.h"
#include "ChatServices.h"
#include "CloudAdminServices.h"
#include "DiagnosisServices.h"
#include "ProcedureServices.h"
#include "SuperbillServices.h"
#include "ReportServices.h"
#include "ZipcodeServices.h"
#include "LocalLongProcesses.h"
#include "ServerAdminServices.h"
#include "EDIClientServices.h"
#include "EDIFileServices.h"
#include "EDIProfileServices.h"
#include "MailMergeServices.h"
#include "PortalServices.h"
#include "UnitServices.h"
#include "ServerUpdateServices.h"
#include "EligibilityServices.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerAdminLib_Intf.h"
#include "ZOLTServerAutoUpdateLib_Intf.h"
#include "ZOLTServerChatLib_Intf.h"
#include "ZOLTServerClientUpdateLib_Intf.h"
#include "ZOLTServerFeedLib_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerImportLib_Intf.h"
#include "ZOLTServerLongProcessQueueLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"
#include "ZOLTServerSQLDirectLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "ZOLTServerWhatsNewLib_Intf.h"
#include "ZOLTServerWorkflowLib_Intf.h"

int main(int argc, char **argv) {
    return LocalServerMain(argc, argv, [](TLocalServer &server) {
        // The contracts answered here: their units register no invokers, since clients load
        // them too. A service no contract of these declares fails when it is called.
        for (const TROInvokerTable *contract :
             {&KVSvrCore_Invokers(), &ZOLTServerSharedLib_Invokers(),
              &ZOLTServerAdminLib_Invokers(), &ZOLTServerAutoUpdateLib_Invokers(),
              &ZOLTServerChatLib_Invokers(), &ZOLTServerImportLib_Invokers(),
              &ZOLTServerClientUpdateLib_Invokers(), &ZOLTServerFeedLib_Invokers(),
              &ZOLTServerFileTransferLib_Invokers(), &ZOLTServerLongProcessQueueLib_Invokers(),
              &ZOLTServerObjManLib_Invokers(), &ZOLTServerSQLDirectLib_Invokers(),
              &ZOLTServerWhatsNewLib_Invokers(), &ZOLTServerWorkflowLib_Invokers()})
            server.Dispatcher().RegisterInvokers(*contract);
        RegisterLoginServices(server);
        RegisterEventServices(server);
        RegisterLongProcessServices(server);
        RegisterServerAdminServices(server);
        RegisterDiscovery(server);
        const auto fileTransfers = RegisterFileServices(server, FileServiceChecks(server));
        RegisterLegacyDataServices(server, fileTransfers);
        RegisterDemoDataTables(server);
        RegisterWordIndexServices(server);
        RegisterSelectDataServices(server);
        RegisterDropDownServices(server);
        RegisterNotificationServices(server);
        RegisterLogServices(server);
        RegisterUserAdministrationServices(server);
        RegisterInsuranceServices(server);
        RegisterClientUpdateServices(server, fileTransfers);
        RegisterPatientDemoPractice(server);
        RegisterWorkflowServices(server);
        RegisterFeedServices(server);
        RegisterMainProgramServices(server);
        RegisterInitialSetupServices(server);
        RegisterPatientServices(server);
        RegisterTaskServices(server);
        RegisterChartsServices(server);
        RegisterHealthExchangeServices(server, fileTransfers);
        RegisterScheduleServices(server);
        ScheduleReportServices::RegisterReportsScheduleSvc(server, fileTransfers);
        RegisterChartsReportServices(server, fileTransfers);
        RegisterBillingServices(server, fileTransfers);
        RegisterBillingReportServices(server, fileTransfers);
        RegisterDataMiningServices(server);
        RegisterChatServices(server);
        RegisterProcedureServices(server);
        RegisterCloudAdminServices(server);
        RegisterSuperbillServices(server);
        RegisterDiagnosisServices(server);
        RegisterZipcodeServices(server);
        RegisterDoctorServices(server);
        RegisterReferLocationServices(server);
        RegisterPracticeDirectoryServices(server);
        auto reports = std::make_shared<TLocalReportOperations>(fileTransfers);
        RegisterCoreReportOperations(*reports);
        RegisterCoreListReports(*reports);
        RegisterFrontDeskReports(*reports);
        RegisterEligibilityReportOperations(*reports);
        auto graphs = std::make_shared<TLocalGraphOperations>(fileTransfers);
        RegisterCoreGraphOperations(*graphs);
        RegisterReportServices(server, reports, graphs,
                               [&server](const QString &name, TROServerSession &session) {
                                   CheckEligibilityReportRight(server, name, session);
                                   CheckCoreListReportRight(server, name, session);
                               });
        RegisterEDIProfileServices(server);
        RegisterEPrescribingProfileServices(server);
        RegisterEDIFileServices(server);
        RegisterEDIClientServices(server);
        RegisterPortalServices(server);
        RegisterMailMergeServices(server);
        RegisterUnitServices(server, fileTransfers);
        RegisterServerUpdateServices(server);
        RegisterImportServices(server, fileTransfers);
        RegisterEligibilityServices(server);
        RegisterImageRepositoryServices(server);
    });
}
