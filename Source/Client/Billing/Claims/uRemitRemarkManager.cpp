/*
 * Lists the remit remarks, searches them by code and exports all of them to a file. A search runs
 * through BuildWhere, which puts the criteria into a fresh structure and names it as the argument
 * of the RemitRemarkManager call. The export takes two services in turn: the remark service
 * produces the dump and returns a file ID, then the transfer queue service delivers the file under
 * that ID. Static registrars at the end make the manager reachable by data name and from the
 * navigator.
 */
#include "uRemitRemarkManager.h"
#include "uRemitRemarkEditor.h"
#include "uRemitRemarkSvcClient.h"

#include "uBillingNeighbourWindows.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTMessageBox.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "RO/Proxy.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmRemitRemarkManager, TfrmKelvaRecordKindManager)

namespace {

QString RrmText(const char *Source) {
    return QCoreApplication::translate("uRemitRemarkManager", Source);
}

// "Remit Remarks" of the navigator.
constexpr char RrmNavigatorItemID[] = "9ACCC8DE1AB1491EAC4B7D94065A48CE";

} // namespace

TfrmRemitRemarkManager::TfrmRemitRemarkManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, RemitRemarkRecordKind()) {
    SetCaption(RrmText("Remit Remark Manager"));
    // Starts from an empty grid so that the code is the one column shown, although the record
    // kind's ManagerFields also carry the description.
    grdSearch->ClearColumns();
    TDBGridColumn *Code = grdSearch->CreateColumn(QStringLiteral("REMITREMARKCODE"));
    Code->SetCaption(RrmText("Remit Remark Code"));
    Code->SetWidth(160);
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowRemarkCode = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowRemarkCode->SetCaption(RrmText("Remark Code"));

    itmExportAll = new QAction(RrmText("Export All"), this);
    itmExportAll->setObjectName(QStringLiteral("itmExportAll"));
    connect(itmExportAll, &QAction::triggered, this,
            [this] { Guarded([this] { itmExportAllClick(); }); });
    barManage->addAction(itmExportAll);
}

TfrmRemitRemarkManager::~TfrmRemitRemarkManager() = default;

void TfrmRemitRemarkManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                        TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TRemitRemarkManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // Show all leaves the typed code out of the structure but not out of the inspector: with N30
    // in the row, show all sends no code, and the next ordinary search sends N30 again.
    if (!ShowAll)
        FSearch->SetRemarkCode(rowRemarkCode->Text());
    // FSearch keeps ownership, so the pointer passed here is good until the next BuildWhere
    // replaces the structure.
    UseSearchCall(QStringLiteral("RemitRemarkManager"), FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmRemitRemarkManager::ClearParams() {
    rowRemarkCode->SetText(QString());
    // Puts the focus back on the code row, ready for the next search.
    insSearch->SetFocusedRow(rowRemarkCode);
}

void TfrmRemitRemarkManager::itmExportAllClick() {
    // ChooseExportFile, when set, takes the place of the dialog. An empty name from either one
    // ends the export before the server is asked for anything.
    QString File =
        ChooseExportFile
            ? ChooseExportFile()
            : QFileDialog::getSaveFileName(this, RrmText("Save Exported Remit Remarks"), QString(),
                                           RrmText("XML files (*.xml);;All files (*.*)"));
    if (File.isEmpty())
        return;
    // Only a name without a suffix is extended: remarks becomes remarks.xml, while remarks.txt and
    // remarks.v2 stay as they are.
    if (QFileInfo(File).suffix().isEmpty())
        File += QStringLiteral(".xml");
    {
        // The block around the transfer ends before the message box, so the wait cursor is gone
        // when the user has to answer. The scope guard also restores it when the dump or the
        // transfer throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto Restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The temporary client lives until the end of this statement, long enough for the call;
        // just the ID is needed afterwards.
        const QString FileID = TRemitRemarkSvcClient().RemitRemarkSvc()->RemitRemarkDataDump();
        TZOLTROSvcClientDataModule Queue(nullptr,
                                         QStringLiteral("ServerToClientFileTransferQueueSvc"));
        // Transfer uses a service obtained from Queue, so Queue is declared first and is destroyed
        // after it.
        TZOLTServerToClientFileTransferQueueSvcHelper Transfer(
            Queue.RemoteSvc()->GetService<IZOLTServerToClientFileTransferQueueSvc>());
        // A false result becomes an exception, which also skips the completion message below.
        if (!Transfer.GetFile(FileID, File))
            throw Exception(RrmText("The exported remit remarks did not arrive whole from the "
                                    "server."));
    }
    AppMsgBox(sZOLTInformation(), sZOLTInformation(), RrmText("Remit remark export complete."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
}

namespace {

// Must carry the same name as the editor's registrar, since both stand for one kind of record.
const TZOLTManagerRegistrar RemitRemarkManagerRegistrar(QStringLiteral("Remit Remarks"),
                                                        SearchExClassOf<TfrmRemitRemarkManager>());

// Ties the navigator item to this window for the lifetime of the static object. The constructor
// merely stores the opener; a new wrapper is created each time the opener is called.
const struct TRemitRemarkNavigatorRegistrar {
    TRemitRemarkNavigatorRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(RrmNavigatorItemID), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
                SearchExClassOf<TfrmRemitRemarkManager>(), true, false));
        });
    }
    ~TRemitRemarkNavigatorRegistrar() {
        // Replaces the opener with an empty one at shutdown, so that no callback from here stays
        // registered.
        BillingNeighbourWindows().SetOpener(QLatin1String(RrmNavigatorItemID), {});
    }
} RemitRemarkNavigatorRegistrar;

} // namespace
