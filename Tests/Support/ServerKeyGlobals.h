// Globals for tests (and benchmarks) of product code that needs the framework's globals but no
// login, plug-ins or object manager, and new keys from a test server's counters.

#pragma once

#include "KVSvrCore_Intf.h"
#include "uZOLTGlobals.h"
#include "uZOLTServiceList.h"

#include "RO/Channel.h"
#include "RO/Message.h"
#include "RTL/Interfaces.h"

#include <QString>

// Nothing but the globals themselves; every new key is 0.
class TBareTestGlobals : public TZOLTGlobals {
public:
    TBareTestGlobals()
        : TZOLTGlobals(nullptr, nullptr) {}
    int NextAutonumberID(const QString &, const QString &) override { return 0; }

protected:
    TZOLTLogin *OnNeedLogin() override { return nullptr; }
    void OnNeedEncryption(TInterfacePtr<IZOLTEncryption> &) override {}
    void OnNeedLegacyObjManIntf(TInterfacePtr<IZOLTObjMan> &) override {}
    TZOLTObjectManagerClient *OnNeedObjMan() override { return nullptr; }
    void DoInitPlugInClassList(TZOLTGlobalsPlugInClassList &) override {}
};

// TBase's globals handing out new keys from the server's counters, as the product's do, over
// the session set in Message and Channel.
template <class TBase = TBareTestGlobals> class TServerKeyGlobals : public TBase {
public:
    using TBase::TBase;
    int NextAutonumberID(const QString &FieldName, const QString &TableName) override {
        return CoLegacySvc::Create(Message, Channel)->NextAutonumberID(FieldName, TableName);
    }
    // Keys and the framework's service calls both go over this session from now on.
    void UseSession(const TInterfacePtr<IROMessage> &AMessage,
                    const TInterfacePtr<IROTransportChannel> &AChannel) {
        Message = AMessage;
        Channel = AChannel;
        ZOLTServiceList()->SetCurrent(AMessage, AChannel);
    }

    TInterfacePtr<IROMessage> Message;
    TInterfacePtr<IROTransportChannel> Channel;
};
