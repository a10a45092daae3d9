/*
 * Connects the grid search form to the application's shared streamer, channel and message while it
 * is constructed.
 */
#include "uKelvaSearchExGridDA.h"

#include "uZOLTGlobalsMW.h"

#include "DA/DARemoteDataAdapter.h"
#include "RO/Message.h"
#include "RO/Proxy.h"
#include "RO/SuperTCPChannel.h"

KV_DEFINE_CLASS(TfrmKelvaSearchExGridDA, TfrmZOLTSearchExGridDA)

TfrmKelvaSearchExGridDA::TfrmKelvaSearchExGridDA(TComponent *AOwner)
    : TfrmZOLTSearchExGridDA(AOwner) {
    // Without globals the adapter and the service keep what the base constructor gave them.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW()) {
        DARemoteDataAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
        DataSvc->SetChannel(TInterfacePtr<IROTransportChannel>(Globals->SuperTCPChannel()));
        DataSvc->SetMessage(TInterfacePtr<IROMessage>(Globals->BinMessage()));
    }
}

TfrmKelvaSearchExGridDA::~TfrmKelvaSearchExGridDA() = default;
