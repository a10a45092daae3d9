#pragma once

#include <QString>

class TLoginPlugIns;
class TZOLTServerPlugInCheckList;

// The server libraries this server offers, by the plug-in ID a client's module asks for: a
// login's plug-in check passes only when the server offers the library of every module the
// client has loaded. Filled as the program registers its services, before the first call.
TZOLTServerPlugInCheckList &LocalServerPlugIns();

// The login's answer to the client's list: false, naming each module whose library the server
// lacks. No list is no module.
bool CheckClientPlugIns(const TZOLTServerPlugInCheckList &offered, const TLoginPlugIns *plugIns,
                        QString &failedMessage);
