/*
 * Runs one EDI transaction for a claim profile and shows its messages and progress. Prepare takes
 * over the claims and presets the choices, and Start moves the claims into a TEDITransactionRun,
 * whose callbacks write to this window. FStarted limits the window to a single run, while FBusy
 * blocks closing as long as that run executes.
 */
#include "uEDITransaction.h"

#include "uClaimData.h"
#include "uEDITransactionRun.h"
#include "uEDIValidate.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEDITransaction, TfrmZOLTForm)

namespace {

QString EtFormText(const char *Source) {
    return QCoreApplication::translate("uEDITransaction", Source);
}

} // namespace

TfrmEDITransaction::TfrmEDITransaction(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetName(QStringLiteral("frmEDITransaction"));
    SetCaption(EtFormText("EDI Transaction"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);

    auto *Options = new QFormLayout;
    cboProfile = new QComboBox(Client);
    cboProfile->setObjectName(QStringLiteral("cboProfile"));
    cboProfile->setMinimumWidth(320);
    Options->addRow(EtFormText("Selected Claim Profile"), cboProfile);
    chkTransmit = new QCheckBox(EtFormText("Transmit Claims"), Client);
    chkTransmit->setObjectName(QStringLiteral("chkTransmit"));
    Options->addRow(QString(), chkTransmit);
    Layout->addLayout(Options);

    lvMessages = new QTreeWidget(Client);
    lvMessages->setObjectName(QStringLiteral("lvMessages"));
    lvMessages->setHeaderLabels({EtFormText("Message")});
    lvMessages->setRootIsDecorated(false);
    lvMessages->setUniformRowHeights(true);
    lvMessages->setWordWrap(false);
    lvMessages->header()->setStretchLastSection(true);
    Layout->addWidget(lvMessages, 1);

    pbProgress = new QProgressBar(Client);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    // The same range to which the progress callback clamps its values.
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    Layout->addWidget(pbProgress);

    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch();
    btnStart = new TKelButton(this);
    btnStart->SetName(QStringLiteral("btnStart"));
    btnStart->setParent(Client);
    btnStart->SetCaption(EtFormText("Start"));
    btnStart->SetDefault(true);
    btnStart->OnClick = [this](TObject *) { btnStartClick(); };
    btnClose = new TKelButton(this);
    btnClose->SetName(QStringLiteral("btnClose"));
    btnClose->setParent(Client);
    btnClose->SetCaption(EtFormText("Close"));
    btnClose->SetCancel(true);
    btnClose->OnClick = [this](TObject *) { btnCloseClick(); };
    Buttons->addWidget(btnStart);
    Buttons->addWidget(btnClose);
    Layout->addLayout(Buttons);

    SetClientWidth(560);
    SetClientHeight(400);
    LoadProfiles();
}

TfrmEDITransaction::~TfrmEDITransaction() = default;

void TfrmEDITransaction::LoadProfiles() {
    const QSignalBlocker Quiet(cboProfile);
    cboProfile->clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT ClaimProfileID, ClaimProfileName FROM ClmProfl "
                                        "WHERE PaperBased = 'F' ORDER BY ClaimProfileName"));
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        cboProfile->addItem(Query.FieldByName(QStringLiteral("ClaimProfileName"))->AsString(),
                            Query.FieldByName(QStringLiteral("ClaimProfileID"))->AsInteger());
}

// FClaims takes ownership of datClaims, so the caller must not delete it or go on using it. A
// profile ID that is not in the list keeps the current selection.
void TfrmEDITransaction::Prepare(int ClaimProfileID, TdatClaimData *datClaims,
                                 TEDIRASManagement *RASMgr) {
    FClaims.reset(datClaims);
    FRASMgr = RASMgr;
    if (const int Index = cboProfile->findData(ClaimProfileID); Index >= 0)
        cboProfile->setCurrentIndex(Index);
    // Transmission is offered, and ticked, only when there are records to send. With no claims
    // object or an empty data set the box is both cleared and disabled.
    const bool HasClaims = FClaims && FClaims->cdsClaims->RecordCount() > 0;
    chkTransmit->setEnabled(HasClaims);
    chkTransmit->setChecked(HasClaims);
}

bool TfrmEDITransaction::Open(int ClaimProfileID, TdatClaimData *datClaims,
                              TEDIRASManagement *RASMgr, QWidget *AParentForm) {
    Prepare(ClaimProfileID, datClaims, RASMgr);
    // Without a parent the window is centred on the application's main form.
    Center(AParentForm ? AParentForm : Application().MainForm());
    return ClassFormShow();
}

int TfrmEDITransaction::SelectedProfileID() const {
    // 0 stands for no profile, as when the list is empty.
    return cboProfile->currentIndex() >= 0 ? cboProfile->currentData().toInt() : 0;
}

void TfrmEDITransaction::AddRow(int Icon, const QString &Text) {
    auto *Item = new QTreeWidgetItem(lvMessages, {Text});
    Item->setIcon(0, EDIMessageIcon(Icon));
    // The icon number is kept with the row as data, since it cannot be read back from the picture.
    Item->setData(0, Qt::UserRole, Icon);
    // Rows do not wrap, so the tooltip is where a long message can be read in full.
    Item->setToolTip(0, Text);
    lvMessages->scrollToItem(Item);
}

void TfrmEDITransaction::btnStartClick() {
    // FStarted is not reset in this method: the claims are moved out below, and a second start
    // would have none to work with.
    if (FStarted)
        return;
    FStarted = true;
    btnStart->setVisible(false);
    // The choices are locked so that they keep showing what the run was started with. Disabling
    // the check box does not alter its state, which is read below.
    cboProfile->setEnabled(false);
    chkTransmit->setEnabled(false);
    lvMessages->clear();
    pbProgress->setValue(0);
    FBusy = true;
    // Run becomes the owner of the claims and FClaims is empty afterwards. Run is local, so the
    // claims it still holds are released when this method ends.
    TEDITransactionRun Run(SelectedProfileID(), std::move(FClaims), FRASMgr);
    Run.TransmitClaims = chkTransmit->isChecked();
    Run.OnMessage = [this](int Icon, const QString &Text) { AddRow(Icon, Text); };
    // A value outside the bar's range is pulled to its nearer end: 120 shows as 100 and -5 as 0.
    Run.OnProgress = [this](int Value) { pbProgress->setValue(std::clamp(Value, 0, 100)); };
    // Called after the settings and callbacks are in place, so the hook can inspect or replace
    // them before the run begins.
    if (OnPrepareRun)
        OnPrepareRun(Run);
    // The destructor clears FBusy both when Execute returns and when it throws, so Close works
    // again after a failed run.
    struct TNotBusy {
        bool &Busy;
        ~TNotBusy() { Busy = false; }
    } NotBusy{FBusy};
    try {
        Run.Execute();
    } catch (const Exception &E) {
        // The error is added to the message list, where it remains readable after the run, and is
        // then passed on unchanged to the caller.
        AddRow(2, E.Message());
        throw;
    }
}

void TfrmEDITransaction::btnCloseClick() {
    // The run's callbacks use this window's controls, so a click on Close is ignored while it
    // executes.
    if (FBusy)
        return;
    // mrOk tells the caller that a run was started, not that it succeeded; mrCancel means that
    // Start was never pressed.
    ZOLTFormClose(FStarted ? mrOk : mrCancel);
}
