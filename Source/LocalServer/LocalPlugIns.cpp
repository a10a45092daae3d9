/*
 * Keeps the process's one list of offered server libraries, and rebuilds a login's plug-ins as a
 * client list to compare with it, passing over null entries; Compare supplies the answer and the
 * message.
 */
#include "LocalPlugIns.h"

#include "KVSvrCore_Intf.h"
#include "uZOLTPlugInCheckList.h"

TZOLTServerPlugInCheckList &LocalServerPlugIns() {
    static TZOLTServerPlugInCheckList list;
    return list;
}

bool CheckClientPlugIns(const TZOLTServerPlugInCheckList &offered, const TLoginPlugIns *plugIns,
                        QString &failedMessage) {
    TZOLTClientPlugInCheckList client;
    for (int i = 0; plugIns && i < plugIns->Count(); ++i) {
        const TLoginPlugIn *plugIn = plugIns->GetItems(i);
        if (plugIn)
            client.AddToList(plugIn->ID(), plugIn->ModuleName());
    }
    return offered.Compare(client, failedMessage);
}
