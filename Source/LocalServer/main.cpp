#include "LocalServer.h"
#include "EventServices.h"
#include "DemoDataTables.h"
#include "DropDownServices.h"
#include "FileServices.h"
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
#include "PatientServices.h"

int main(int argc, char **argv) {
    return LocalServerMain(argc, argv, [](TLocalServer &server) {
        RegisterLoginServices(server);
        RegisterEventServices(server);
        RegisterLegacyDataServices(server);
        RegisterDiscovery(server);
        const auto fileTransfers = RegisterFileServices(server);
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
    });
}
