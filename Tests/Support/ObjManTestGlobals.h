// Test globals whose legacy object manager is the product's, over the test's session.

#pragma once

#include "ServerKeyGlobals.h"

#include "uZOLTDatabaseObjectManagerLegacyIntf.h"

#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerObjManLib_Intf.h"

// Hands out an object manager wrapper made of three service proxies, all built over the Message
// and Channel that TServerKeyGlobals holds at that moment, so UseSession has to set them before
// the object manager is asked for.
template <class TBase> class TObjManTestGlobals : public TServerKeyGlobals<TBase> {
public:
    using TServerKeyGlobals<TBase>::TServerKeyGlobals;

protected:
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &Intf) override {
        // Message and Channel need this-> because they belong to a base that depends on TBase.
        Intf = NewInterfaced<TZOLTObjectManagerClientLegacyWrapper>(
            CoObjManSvc::Create(this->Message, this->Channel),
            CoTmpFileStorageSvc::Create(this->Message, this->Channel),
            CoServerToClientFileTransferQueueSvc::Create(this->Message, this->Channel));
    }
};
