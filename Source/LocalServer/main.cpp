#include "LocalServer.h"
#include "LegacyDataService.h"
#include "LocalDiscovery.h"
#include "LoginServices.h"

int main(int argc, char **argv) {
    return LocalServerMain(argc, argv, [](TLocalServer &server) {
        RegisterLoginServices(server);
        RegisterLegacyDataServices(server);
        RegisterDiscovery(server);
    });
}
