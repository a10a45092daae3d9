/*
 * Connects the editor to the application's shared channel, message and stream format, and hands
 * View Log to a replaceable opener. Channel and message are set in the constructor, the streamer
 * in FormCreate once the base class has done its part; without a globals object both steps are
 * skipped.
 */
#include "uKelvaEditorDA.h"

#include "uZOLTGlobalsMW.h"
#include "uZOLTMessageBox.h"

#include "DA/DARemoteDataAdapter.h"
#include "RO/Message.h"
#include "RO/Proxy.h"
#include "RO/SuperTCPChannel.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmKelvaEditorDA, TfrmZOLTEditorDA)

TfrmKelvaEditorDA::TfrmKelvaEditorDA(TComponent *AOwner)
    : TfrmZOLTEditorDA(AOwner) {
    // The session re-points the service at every connection change; until then it uses the
    // application's own channel and message.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW()) {
        svcMain->SetChannel(TInterfacePtr<IROTransportChannel>(Globals->SuperTCPChannel()));
        svcMain->SetMessage(TInterfacePtr<IROMessage>(Globals->BinMessage()));
    }
}

TfrmKelvaEditorDA::~TfrmKelvaEditorDA() = default;

void TfrmKelvaEditorDA::FormCreate(TObject *Sender) {
    TfrmZOLTEditorDA::FormCreate(Sender);
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        rdaMain->SetDataStreamer(Globals->DABin2DataStreamer());
}

void TfrmKelvaEditorDA::DoOpenLog(const QString &DataID, const QString &PKValue) {
    if (const TKelvaChangeLogOpener &Opener = KelvaChangeLogOpener()) {
        Opener(DataID, PKValue);
        return;
    }
    const QString Text =
        QCoreApplication::translate("uKelvaEditorDA", "The change log is not available.");
    AppMsgBox(Text, Text, Text, QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, false, nullptr);
}

// Returned by reference so that assigning to the result installs the opener. The static is built
// on the first call, so another unit can set it during its own start-up, whatever the order of
// loading.
TKelvaChangeLogOpener &KelvaChangeLogOpener() {
    static TKelvaChangeLogOpener Opener;
    return Opener;
}
