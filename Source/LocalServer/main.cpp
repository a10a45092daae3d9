#include "LocalServer.h"
#include "EventServices.h"
#include "DemoDataTables.h"
#include "DropDownServices.h"
#include "FileServices.h"
#include "LegacyDataService.h"
#include "LocalDiscovery.h"
#include "SelectDataServices.h"
#include "LoginServices.h"
#include "WordIndexServices.h"

int main(int argc, char **argv) {
    return LocalServerMain(argc, argv, [](TLocalServer &server) {
        RegisterLoginServices(server);
        RegisterEventServices(server);
        RegisterLegacyDataServices(server);
        RegisterDiscovery(server);
        RegisterFileServices(server);
        RegisterDemoDataTables(server);
        RegisterWordIndexServices(server);
        RegisterSelectDataServices(server);
        RegisterDropDownServices(server);
    });
}
