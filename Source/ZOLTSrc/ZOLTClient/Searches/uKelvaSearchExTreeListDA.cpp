/*
 * Connects the tree-list search form to the application's shared channel and message while it is
 * constructed.
 */
#include "uKelvaSearchExTreeListDA.h"

#include "uZOLTGlobalsMW.h"

#include "RO/Message.h"
#include "RO/Proxy.h"
#include "RO/SuperTCPChannel.h"

KV_DEFINE_CLASS(TfrmKelvaSearchExTreeListDA, TfrmZOLTSearchExTreeListDA)

TfrmKelvaSearchExTreeListDA::TfrmKelvaSearchExTreeListDA(TComponent *AOwner)
    : TfrmZOLTSearchExTreeListDA(AOwner) {
    // Without globals the service keeps what the base constructor gave it.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW()) {
        DataSvc->SetChannel(TInterfacePtr<IROTransportChannel>(Globals->SuperTCPChannel()));
        DataSvc->SetMessage(TInterfacePtr<IROMessage>(Globals->BinMessage()));
    }
}

TfrmKelvaSearchExTreeListDA::~TfrmKelvaSearchExTreeListDA() = default;
