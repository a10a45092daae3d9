#pragma once

#include "uZOLTChoice.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchInclude.h"

#include "uZOLTInterfacedObjects.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QSplitter;
class QTextBrowser;
class QToolBar;
class TStream;
class TdxTreeList;
class THealthInfoExchangeDataRenderTreeList;
class THealthInfoExchangeSvcClient;

namespace uHealthInfoExchangePersistentObjects {
class THealthInfoExchange;
}

// "Health Information Exchange Data Viewer": a patient's record in exchange form, or a
// document opened from a file or received over DIRECT, as a tree of its sections beside its
// HTML; it exports and sends the patient's record and starts the reconciliation of a document.
class TfrmHealthInfoExchangeDataViewer : public TfrmZOLTChoice, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmHealthInfoExchangeDataViewer, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSearchSelectResult)

public:
    using THealthInfoExchange = uHealthInfoExchangePersistentObjects::THealthInfoExchange;

    explicit TfrmHealthInfoExchangeDataViewer(TComponent *AOwner);
    ~TfrmHealthInfoExchangeDataViewer() override;

    // A new MDI viewer of the patient's record.
    static TfrmHealthInfoExchangeDataViewer *OpenNew(std::int32_t PatientID);

    // 0 or more: the patient's record is fetched and shown; negative: only stored.
    void SetPatientID(std::int32_t PatientID);
    std::int32_t PatientID() const { return FPatientID; }
    void LoadData(std::unique_ptr<THealthInfoExchange> Document);
    void LoadData(TStream &Stream);
    const THealthInfoExchange *Document() const { return FDocument.get(); }

    // The commands.
    void OpenFileClick();
    void GetViaDIRECTClick();
    void SendViaDIRECTClick();
    void ReconcileClick();
    void ExportClick();
    // The document's text as an opened file's: its HTML, then the document read back.
    void LoadIncomingText(const QString &Text);
    // Reconciliation with the chosen patient: a name or birth date that differs from the
    // document's must be confirmed first. The viewer closes once the window is open.
    void ReconcileWithPatient(std::int32_t PatientID);

    void ZOLTSearchSelectResult(TForm *Sender, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    // The dialogs, replaceable: a file to open, a file to save to (given the default name),
    // the DIRECT address (none when cancelled), a yes/no question.
    std::function<QString()> OnChooseOpenFile;
    std::function<QString(const QString &DefaultName)> OnChooseSaveFile;
    std::function<std::optional<QString>()> OnAskDIRECTAddress;
    std::function<bool(const QString &Question)> OnConfirm;

    QToolBar *tbrMain = nullptr;
    QAction *actOpen = nullptr;
    QAction *actGetDIRECT = nullptr;
    QAction *actSendDIRECT = nullptr;
    QAction *actReconcile = nullptr;
    QAction *actExport = nullptr;
    QSplitter *splMain = nullptr;
    TdxTreeList *tlsMain = nullptr;
    QTextBrowser *webMain = nullptr;

private:
    void UpdateCommands();
    void ShowInvalidFile();

    std::int32_t FPatientID = -1;
    std::unique_ptr<THealthInfoExchange> FDocument;
    QString FLastText;
    std::unique_ptr<THealthInfoExchangeDataRenderTreeList> FRenderer;
    std::unique_ptr<THealthInfoExchangeSvcClient> FClient;
};

// The QuickNav item's object: a viewer without a patient.
class THIEWrapper : public TZOLTInterfacedObject,
                    public IZOLTPlugInItemIntf,
                    public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

namespace HealthInfoExchangeDataViewer {
inline constexpr char ItemID[] = "F681A11B27FC43B899BF8646236480AE";
// The QuickNav items of exchange ("Health Information Exchange", "Data Portability") and the
// chart's way in; undone when the module unloads.
void Register();
void Unregister();
} // namespace HealthInfoExchangeDataViewer
