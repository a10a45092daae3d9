#pragma once

// The data changes a session's poll brought, each as "<change> <data ID> <key> [<related data
// ID> <key>, ...]" (change 0 added, 1 edited, 2 deleted).

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/Interfaces.h"

#include <QString>
#include <QStringList>

class TNotedDataChanges : public TInterfacedObject, public IZOLTGeneralDataEvt {
    KV_INTERFACES(TInterfacedObject, IZOLTGeneralDataEvt)
public:
    void DataChangeEvent(TZOLTDataChangeInfo *Info) override {
        QStringList related;
        for (int i = 0; Info->RelatedDataIDList() && i < Info->RelatedDataIDList()->Count(); ++i)
            related << Info->RelatedDataIDList()->GetItems(i)->DataID() + u' ' +
                           Info->RelatedDataIDList()->GetItems(i)->ID();
        Lines << QStringLiteral("%1 %2 %3 [%4]")
                     .arg(int(Info->ChangeType()))
                     .arg(Info->DataID(), Info->ID(), related.join(QStringLiteral(", ")));
    }
    QStringList Lines;
};
