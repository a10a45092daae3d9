#pragma once

#include <memory>

class TLocalFileTransfers;
class TLocalServer;

// "CQMSvc" of the EMR library on the local server: the clinical quality measures of the
// dashboard, computed from this chart by our own definitions (see README.md in this folder).
// Every call needs a session. GetCQMResults answers the aggregate result in the binary
// persistent form (CQM.PersistentObjects); GenerateCQMResults queues a zip holding one QRDA
// category III document ("QRDA_III.xml") and answers its file ID.
void RegisterCQMServices(TLocalServer &Server, std::shared_ptr<TLocalFileTransfers> Transfers);
