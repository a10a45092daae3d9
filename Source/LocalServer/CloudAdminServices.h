#pragma once

class TLocalServer;

// "CloudAdminSvc": the practice's cloud connection (one CloudSettings row), every operation
// behind the administrative right "Administration - Cloud Settings".
// - GetCloudSettings answers the host, port and IDs, never the password (always empty).
// - SetCloudSettings stores them; an empty password keeps the stored one, another is kept
//   sealed with the installation's key. Storing them the first time completes the set-up
//   step "CLOUDNOTCONFIGURED" (a trigger of the table).
// - TestConnection opens a TCP connection to the stored host and port (an empty host: the
//   server's setting "CloudDefaultHost", port "CloudDefaultPort"); IsConnected tells whether the
//   last test of this server run got through.
void RegisterCloudAdminServices(TLocalServer &server);
