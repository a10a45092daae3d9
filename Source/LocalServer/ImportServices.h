#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalServer;

// "ImportSvc" (and its framework name), behind a login and the permission "Import":
// StartImportItems reads a file the session sent to the temporary storage as a long process
// "Import", one item a line (blank lines skipped), and records the run in ImportRuns. The
// status text stays "Importing items..." while the items go, so that a client shows one row
// for them. The uploaded copy stays until the client deletes it (or the storage's idle time
// ends); an empty or unknown file ID starts nothing.
void RegisterImportServices(TLocalServer &server, std::shared_ptr<TLocalFileTransfers> transfers);
