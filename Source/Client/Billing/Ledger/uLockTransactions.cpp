/*
 * Asks for one date and has the transaction service lock everything up to it. OpenLockTransactions
 * creates the form and calls Open, which checks the permission before anything is shown. The
 * constructor wires the OK button to ZOLTChoiceOptionsCheckValidity and
 * ZOLTChoiceOptionsGoodClick, and the latter makes the server call. A refusal, local or from the
 * server, ends in the same message box followed by Abort.
 */
#include "uLockTransactions.h"
#include "uTransactionLockRule.h"
#include "uTransactionSvcClient.h"

#include "uZOLTChoiceOptions.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTUIHelper.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelDatePicker.h"

#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString LockText(const char *Text) {
    return QCoreApplication::translate("uLockTransactions", Text);
}

void ShowNoPermission() {
    AppMsgBox(sZOLTError(), sZOLTError(), sZOLTDoNotHavePermission(), QString(), QString(),
              TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

} // namespace

KV_DEFINE_CLASS(TfrmLockTransactions, TfrmZOLTChoice)

TfrmLockTransactions::TfrmLockTransactions(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetName(QStringLiteral("frmLockTransactions"));
    SetCaption(LockText("Lock Transactions Through"));
    SetClientWidth(360);
    SetClientHeight(96);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(8, 8, 8, 8);
    lblLockThroughDate =
        new QLabel(LockText("Lock all transactions created on or before this date:"), Client);
    lblLockThroughDate->setObjectName(QStringLiteral("lblLockThroughDate"));
    lblLockThroughDate->setWordWrap(true);
    Layout->addWidget(lblLockThroughDate);
    fdpLockThroughDate = new TKelDatePicker(this);
    fdpLockThroughDate->setObjectName(QStringLiteral("fdpLockThroughDate"));
    fdpLockThroughDate->setParent(Client);
    fdpLockThroughDate->setMaximumWidth(140);
    lblLockThroughDate->setBuddy(fdpLockThroughDate);
    Layout->addWidget(fdpLockThroughDate);
    Layout->addStretch();

    ZOLTChoiceOptions->OnCheckValidity = [this](TObject *Sender, bool &Valid) {
        ZOLTChoiceOptionsCheckValidity(Sender, Valid);
    };
    ZOLTChoiceOptions->OnGoodClick = [this](TObject *Sender) {
        ZOLTChoiceOptionsGoodClick(Sender);
    };
}

TfrmLockTransactions::~TfrmLockTransactions() = default;

void TfrmLockTransactions::FormCreate(TObject *Sender) {
    TfrmZOLTChoice::FormCreate(Sender);
    fdpLockThroughDate->SetSelectedDate(Date());
}

void TfrmLockTransactions::Open(QWidget *ParentForm) {
    // The last argument asks silently, so the user sees the one box from ShowNoPermission and not
    // another from the framework.
    if (!ZOLTCheckPermission(ClassName(), QLatin1String(LockTransactionsPermission),
                             TZOLTPermissionFlag::perView, true)) {
        ShowNoPermission();
        // The form already exists here, and Abort raises EAbort so nothing after it runs; the
        // dialog has to be cancelled first.
        bbnCancelClick(this);
        Abort();
    }
    Center(ParentForm);
    ClassFormShow();
}

void TfrmLockTransactions::ZOLTChoiceOptionsCheckValidity(TObject *, bool &Valid) {
    // Any date passes, so OK goes straight on to the server call.
    Valid = true;
}

void TfrmLockTransactions::ZOLTChoiceOptionsGoodClick(TObject *) {
    try {
        // The client lives for this one call and is released when the block ends, by exception
        // too.
        const TTransactionSvcClient Client;
        Client.TransactionSvc()->LockTransactionsThrough(fdpLockThroughDate->SelectedDate());
    } catch (const EZOLTPermissionDenied &) {
        ShowNoPermission();
        Abort();
    }
}

void OpenLockTransactions(QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDI<TfrmLockTransactions>(&Application())->Open(ParentForm);
}
