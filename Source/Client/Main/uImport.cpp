/*
 * Sends a chosen file to the server and lists the progress of the import that the server then runs
 * on it. SelectFileClicked runs the transfer dialog, whose start callback is Upload; only when
 * that sets FUploaded does StartImport ask the server to begin and register the returned process
 * ID with FEvt. From then on control comes back through HandMessageEx, which matches each status
 * to FProcessID and adds or updates rows until the process is done. The select button stays
 * disabled in between, so one window follows one import at a time.
 */
#include "uImport.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerImportLib_Intf.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTLongProcessQueueSvcClient.h"
#include "uZOLTMessageBox.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSingletonObject.h"

#include "KelStatus.h"

#include "Log/CodeSite.h"
#include "RTL/DateTime.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTImport, TfrmZOLTChoice)
KV_DEFINE_CLASS(TfrmImport, TfrmZOLTImport)

namespace {

// The order must match the header labels set in the constructor, because these values serve as
// column indexes.
enum TImportColumn { icDateTime, icMessage, icProgress, icCurr, icMax, icPercent };

// Restores the cursor on scope exit, so an exception thrown while the import is being started does
// not leave the wait cursor on.
struct TImportHourglass {
    TImportHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TImportHourglass() { QApplication::restoreOverrideCursor(); }
};

// The upload's progress moves the dialog's gauge; the dialog's abort stops the upload.
class TImportUploadProgress : public TInterfacedObject,
                              public IZOLTTmpFileStorageSvcHelperCallback {
    KV_INTERFACES(TInterfacedObject, IZOLTTmpFileStorageSvcHelperCallback)
public:
    explicit TImportUploadProgress(TKelStatus *Status)
        : FStatus(Status) {}
    void TmpFileStorageStatus(int Progress, bool &Cancel) override {
        FStatus->SetProgress(Progress);
        // Runs pending events so that a click on the abort button is handled during the upload. It
        // has to come before Canceled is read, or the abort would be noticed only at the next
        // progress call.
        QCoreApplication::processEvents();
        Cancel = FStatus->Canceled;
    }

private:
    // Not owned: the form's dialog must outlive the upload that reports to it.
    TKelStatus *FStatus;
};

} // namespace

TfrmZOLTImport::TfrmZOLTImport(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QStringLiteral("Import Data"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    FImportSvc = new TZOLTROSvcClientDataModule(this, QStringLiteral("ZOLTImportSvc"));
    FTmpFileStorageSvc =
        new TZOLTROSvcClientDataModule(this, QStringLiteral("ZOLTTmpFileStorageSvc"));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    btnSelectFile = new QPushButton(QStringLiteral("Select File To Import"), Client);
    btnSelectFile->setObjectName(QStringLiteral("btnSelectFile"));
    Layout->addWidget(btnSelectFile, 0, Qt::AlignLeft);
    tvResults = new QTreeWidget(Client);
    tvResults->setObjectName(QStringLiteral("tvResults"));
    tvResults->setRootIsDecorated(false);
    tvResults->setHeaderLabels({QString(), QStringLiteral("Message"), QStringLiteral("Progress"),
                                QStringLiteral("Curr"), QStringLiteral("Max"), QString()});
    // These columns hold the raw numbers behind the visible progress text.
    for (int Column : {icCurr, icMax, icPercent})
        tvResults->setColumnHidden(Column, true);
    Layout->addWidget(tvResults, 1);

    dlgOpen = new QFileDialog(this);
    dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
    dlgOpen->setOption(QFileDialog::DontUseNativeDialog);
    dlgOpen->setFileMode(QFileDialog::ExistingFile);
    dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);

    stsTransfer = new TKelStatus(this);
    stsTransfer->SetFormCaption(QStringLiteral("Transfer"));
    stsTransfer->SetGaugeVisible(true);
    stsTransfer->SetAbortButton(true);
    stsTransfer->SetConfirmAbort(true);
    stsTransfer->SetWaitWhenFinished(false);
    stsTransfer->SetStatusMessage(QStringLiteral("Please wait..."));
    stsTransfer->OnStartProcessing = [this] { Upload(); };

    connect(btnSelectFile, &QPushButton::clicked, this,
            [this] { Guarded([&] { SelectFileClicked(); }); });
}

TfrmZOLTImport::~TfrmZOLTImport() {
    // Null when AfterConstruction never ran. An exception leaving a destructor would end the
    // program, so a failure to unregister is logged and FEvt is still released.
    if (FEvt) {
        try {
            StopFollowing();
        } catch (const std::exception &E) {
            CodeSite().SendException(QStringLiteral("Import"), E);
        }
        FEvt->Free();
    }
}

void TfrmZOLTImport::AfterConstruction() {
    TfrmZOLTChoice::AfterConstruction();
    if (!FEvt)
        FEvt = TZOLTSingletonObject::Create<TZOLTLongProcessQueueSpecificEventHandler>();
    FProcessID.clear();
}

std::unique_ptr<TZOLTTmpFileStorageSvcHelper> TfrmZOLTImport::NewStorageHelper() {
    return std::make_unique<TZOLTTmpFileStorageSvcHelper>(
        FTmpFileStorageSvc->RemoteSvc()->GetService<IZOLTTmpFileStorageSvc>(),
        TInterfacePtr<IZOLTTmpFileStorageSvcHelperCallback>(
            NewInterfaced<TImportUploadProgress>(stsTransfer)));
}

void TfrmZOLTImport::SelectFileClicked() {
    if (dlgOpen->exec() != QDialog::Accepted || dlgOpen->selectedFiles().isEmpty()) {
        // Closing the dialog without a choice also drops the file uploaded earlier: it is deleted
        // from the server's temporary storage and its ID forgotten. With no earlier upload there
        // is nothing to delete.
        if (!FImportFileID.isEmpty())
            NewStorageHelper()->DeleteFile(FImportFileID);
        FImportFileID.clear();
        return;
    }
    FImportFile = dlgOpen->selectedFiles().constFirst();
    // Reset before each transfer, so that success of an earlier upload cannot start an import
    // after this one fails.
    FUploaded = false;
    stsTransfer->Execute();
    // A failed or aborted upload leaves nothing to import.
    if (FUploaded)
        StartImport();
}

void TfrmZOLTImport::Upload() {
    stsTransfer->SetProgress(0);
    stsTransfer->SetStatusMessage(QStringLiteral("Sending file to server for list retrieval..."));
    QCoreApplication::processEvents();
    // Kept in a local until the upload succeeds, so a failed attempt leaves FImportFileID as it
    // was.
    QString FileID;
    bool Sent = false;
    try {
        Sent = NewStorageHelper()->PutFile(FImportFile, QFileInfo(FImportFile).fileName(), FileID);
    } catch (const std::exception &E) {
        CodeSite().SendException(QStringLiteral("Import upload"), E);
    }
    // An exception from PutFile was logged above and counts as not sent. The error box is skipped
    // when the user aborted, since that is no connection problem.
    if (Sent) {
        FImportFileID = FileID;
        FUploaded = true;
        stsTransfer->SetProgress(0);
        stsTransfer->SetStatusMessage(
            QStringLiteral("Retrieving list of available import items..."));
    } else if (!stsTransfer->Canceled) {
        AppMsgBox(QStringLiteral("Problem"), QStringLiteral("File Send Error"),
                  QStringLiteral("There was an error while attempting to send the import file to "
                                 "the server for processing.  Please check your connection to the "
                                 "server and try again."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, false, nullptr);
    }
}

void TfrmZOLTImport::StartImport() {
    const TImportHourglass Busy;
    tvResults->clear();
    // Clearing the tree deleted its items, so the old row pointer must not be used again.
    FCurrNode = nullptr;
    FLastStatusMsg.clear();
    // Unregisters the previous process before a new ID takes its place; afterwards the old ID
    // would be lost.
    StopFollowing();
    btnSelectFile->setEnabled(false);
    // If the server refuses the start or the registration fails, no final status would come to
    // enable the button again, so it is done here before the exception goes on.
    try {
        QString ProcessID;
        FImportSvc->RemoteSvc()->GetService<IZOLTImportSvc>()->StartImportItems(FImportFileID,
                                                                                ProcessID);
        FProcessID = ProcessID;
        FEvt->AddInterestedProcessID(FProcessID);
    } catch (...) {
        btnSelectFile->setEnabled(true);
        throw;
    }
    AddRow(QStringLiteral("Import started..."));
}

void TfrmZOLTImport::StopFollowing() {
    // The ID is cleared before the call, so FProcessID is empty even if unregistering throws, and
    // a second call does nothing.
    const QString ID = std::exchange(FProcessID, QString());
    if (!ID.isEmpty() && FEvt)
        FEvt->RemoveInterestedProcessID(ID);
}

QTreeWidgetItem *TfrmZOLTImport::AddRow(const QString &Text) {
    auto *Row = new QTreeWidgetItem(tvResults);
    Row->setText(icMessage, Text);
    SetProgress(Row, 0, 0, 0);
    tvResults->scrollToItem(Row);
    return Row;
}

// Also renews the row's time, so a row shows when it last changed. With Curr 3, Max 12 and Percent
// 25 the visible text is "25%"; with Max 0, as for a row just added, it is empty.
void TfrmZOLTImport::SetProgress(QTreeWidgetItem *Row, int Curr, int Max, int Percent) {
    Row->setText(icDateTime,
                 QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")));
    Row->setText(icCurr, QString::number(Curr));
    Row->setText(icMax, QString::number(Max));
    Row->setText(icPercent, QString::number(Percent));
    // The bar is drawn only while there is a maximum.
    Row->setText(icProgress, Max > 0 ? QStringLiteral("%1%").arg(Percent) : QString());
}

void TfrmZOLTImport::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTChoice::HandMessageEx(Sender, Msg);
    if (!Msg || !Msg->IsType(QString(ZOLTLongProcQueueMessageStatusID)))
        return;
    const TZOLTLongProcessStatus *Status =
        static_cast<TZOLTLongProcQueueMessageStatus *>(Msg)->Status;
    // Statuses of other processes are dropped, as are late ones for an import already finished,
    // because StopFollowing has emptied FProcessID by then.
    if (!Status || FProcessID.isEmpty() || Status->ProcessID() != FProcessID)
        return;
    if (Status->IsDone()) {
        AddRow(QStringLiteral("Import complete."));
        StopFollowing();
        btnSelectFile->setEnabled(true);
    } else {
        // A new text opens a new row and a repeated one updates the current row: "Reading" at 10%,
        // "Reading" at 60%, then "Writing" gives two rows, the first left at 60%.
        if (!FCurrNode || Status->StatusMsg() != FLastStatusMsg) {
            FLastStatusMsg = Status->StatusMsg();
            FCurrNode = AddRow(FLastStatusMsg);
        }
        SetProgress(FCurrNode, Status->ProgressCurr(), Status->ProgressMax(),
                    Status->ProgressPercent());
    }
    repaint();
}

TfrmImport::TfrmImport(TComponent *AOwner)
    : TfrmZOLTImport(AOwner) {
    SetHelpContext(784);
    // The base constructor has already created both modules under its own service names; changing
    // them here, before a file can be selected, sends all later calls to these services.
    FImportSvc->RemoteSvc()->SetServiceName(QStringLiteral("ImportSvc"));
    FTmpFileStorageSvc->RemoteSvc()->SetServiceName(QStringLiteral("TmpFileStorageSvc"));
}

void OpenImportMDI() {
    TfrmZOLTForm::CreateMDI<TfrmImport>(&Application())->ClassFormShow();
}
