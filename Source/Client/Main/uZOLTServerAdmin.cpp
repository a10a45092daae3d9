/*
 * Builds the client's server administration panels as Qt forms that work through remote services.
 * Constructors lay out the widgets and wire the buttons; loading from the server waits for DoInit
 * or, for the database version, Prepare. Most panels derive from TZOLTAdminServicePanel, which
 * ties a panel to one named service and hands out its typed interface through Service. The process
 * list and the server update panel also listen on the message bus: HandMessageEx picks out
 * long-process status messages and carries them into the widgets. Button visibility and enabling
 * are derived again from current state after each load or state change.
 */
#include "uZOLTServerAdmin.h"
#include "uMainItems.h"
#include "uDataUpdatesManager.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerAutoUpdateLib_Intf.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTLongProcessQueueSvcClient.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSingletonObject.h"

#include "Log/CodeSite.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The items of the administration panels, each with the permission registered beside it.
void AddAdminPanel(const char *ItemID, const char *Title, int Order, const char *Permission,
                   std::function<TfrmZOLTForm *()> Make) {
    AddMainPanelItem(AdministrationItemTypeID, ItemID, QLatin1String(Title), Order,
                     QLatin1String(Permission), false, std::move(Make));
}

// The factories only make a panel when they are called, so registering creates no widget and needs
// no QApplication. The two update panels are not in this list; wrapper classes near the end of the
// file create them instead.
const TZOLTPlugInRegistrar ServerAdminItems([] {
    AddAdminPanel("8012773D1253424C830E5909BAB4EE79", "Login Security Policies", 100,
                  "Administration - Login Security Policies",
                  [] { return new TfrmUserAuthenticationAdmin(nullptr); });
    AddAdminPanel("DADA1597C4E44D9781FF291D1D18CF8E", "Server Process List", 100,
                  "FBC5A3AC930245D1B4DE5C04C1B23585",
                  [] { return new TfrmViewLongProcessQueue(nullptr); });
    AddAdminPanel("6786C4B85EAD412A8E452ED57995AB56", "Server Sessions", 998, "SESSIONADMINCLIENT",
                  [] { return new TfrmSessionAdminClient(nullptr); });
    AddAdminPanel("77B88A5776D64268B878D3FA54DF1FFD", "Search Indexes", 998,
                  "SEARCHINDEXADMINCLIENT", [] { return new TfrmSearchIndexAdminClient(nullptr); });
    AddAdminPanel("5541A11355D04E9FA8AC91DE4470F3A2", "Server Shutdown", 999,
                  "SERVERSHUTDOWNCLIENT", [] { return new TfrmServerShutdownClient(nullptr); });
    AddAdminPanel("34221BE338F9416A8D87039C767E7BC9", "Data Archive Management", 999,
                  "OBJMANADMINCLIENT", [] { return new TfrmObjManAdminClient(nullptr); });
    AddAdminPanel("019AD771CE8B45F1A47369D1FE681CDA", "Database Version", 1000,
                  "BB86F4271A0543DBA145F35825229E26",
                  [] { return new TfrmDatabaseVersionAdmin(nullptr); });
});

// Returns the same pointer, so a widget can be created, named and assigned in one expression. The
// object name is what findChild and style sheets see, so renaming one can break a lookup by name.
template <class W> W *Named(W *Widget, const char *Name) {
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

// The range must be set before the value: a new QSpinBox runs from 0 to 99 and setValue clamps, so
// an initial value of 120 set first would end up as 99.
QSpinBox *Spin(QWidget *Parent, const char *Name, int Minimum, int Maximum, int Value) {
    auto *S = Named(new QSpinBox(Parent), Name);
    S->setRange(Minimum, Maximum);
    S->setValue(Value);
    return S;
}

// The button is also the context object of the connection, so the connection ends with the button.
// Action goes through Guarded instead of being called straight from the signal, because an
// exception must not travel through Qt's event loop; wire new buttons the same way.
template <class F> void ClickDoes(QPushButton *Button, F Action) {
    QObject::connect(Button, &QPushButton::clicked, Button, [Action] { Guarded(Action); });
}

// The hourglass while a call runs.
struct THourglass {
    // Qt keeps override cursors on a stack, so hourglasses may nest as long as each set has one
    // restore. The object must be a named local: an unnamed temporary would restore the cursor at
    // once. As a local it also restores it when the remote call throws.
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
};

// Only an explicit Yes returns true; any other result counts as a refusal, so callers can simply
// return on false.
bool AskWarning(const QString &Question) {
    return AppMsgBox(QApplication::applicationName(), QStringLiteral("Warning"), Question,
                     QString(), QString(), TZOLTMessageBoxKind::fkWarning,
                     TZOLTMessageBoxButtons::fbYesNo, 2, 0, false,
                     nullptr) == TZOLTMessageBoxResult::frYes;
}

// Offers OK alone, so the result of the box carries no information and is dropped.
void Inform(const QString &Caption, const QString &Title, const QString &Text,
            TZOLTMessageBoxKind Kind = TZOLTMessageBoxKind::fkInformation) {
    AppMsgBox(Caption, Title, Text, QString(), QString(), Kind, TZOLTMessageBoxButtons::fbOk, 1, 0,
              false, nullptr);
}

// CancelProcess takes a list even for a single process. Callers pass get() on the returned
// temporary, which lives until the end of the full expression and so outlasts the remote call; do
// not store that raw pointer.
std::unique_ptr<TZOLTProcessIDs> OneProcessID(const QString &ID) {
    auto IDs = std::make_unique<TZOLTProcessIDs>();
    IDs->Add(ID);
    return IDs;
}

} // namespace

// TZOLTAdminServicePanel

KV_DEFINE_CLASS(TZOLTAdminServicePanel, TfrmZOLTConfigurePanel)

TZOLTAdminServicePanel::TZOLTAdminServicePanel(TComponent *AOwner, const QString &ServiceName)
    : TfrmZOLTConfigurePanel(AOwner)
    , FSvc(std::make_unique<TZOLTROSvcClientDataModule>(nullptr, ServiceName)) {}

TZOLTAdminServicePanel::~TZOLTAdminServicePanel() = default;

template <class I> TInterfacePtr<I> TZOLTAdminServicePanel::Service() const {
    return FSvc->RemoteSvc()->GetService<I>();
}

// TfrmZOLTUserAuthenticationAdmin

KV_DEFINE_CLASS(TfrmZOLTUserAuthenticationAdmin, TZOLTAdminServicePanel)
KV_DEFINE_CLASS(TfrmUserAuthenticationAdmin, TfrmZOLTUserAuthenticationAdmin)

TfrmZOLTUserAuthenticationAdmin::TfrmZOLTUserAuthenticationAdmin(TComponent *AOwner)
    : TZOLTAdminServicePanel(AOwner, QStringLiteral("ZOLTUserAuthenticationAdminSvc")) {
    auto *Layout = new QVBoxLayout(this);
    auto *Passwords = new QGroupBox(QStringLiteral("Password Settings"), this);
    auto *PasswordForm = new QFormLayout(Passwords);
    // The ranges in this constructor also bound what is loaded: setValue clamps, so a minimum
    // length of 2 from the server shows as 3, and a later save sends the 3.
    speMinLength = Spin(Passwords, "speMinLength", 3, 20, 3);
    PasswordForm->addRow(QStringLiteral("Minimum password length:"), speMinLength);
    speDisallowDays = Spin(Passwords, "speDisallowDays", 0, 365, 30);
    speDisallowDays->setSuffix(QStringLiteral(" days."));
    PasswordForm->addRow(QStringLiteral("Disallow passwords used in the last"), speDisallowDays);
    speDisallowPasswords = Spin(Passwords, "speDisallowPasswords", 0, 50, 2);
    speDisallowPasswords->setSuffix(QStringLiteral(" passwords."));
    PasswordForm->addRow(QStringLiteral("Disallow reuse of the last"), speDisallowPasswords);
    speResetDays = Spin(Passwords, "speResetDays", 0, 365, 30);
    speResetDays->setSuffix(QStringLiteral(" days."));
    PasswordForm->addRow(QStringLiteral("Passwords will expire after"), speResetDays);
    Layout->addWidget(Passwords);

    auto *Failures = new QGroupBox(QStringLiteral("Authentication Failure Options"), this);
    auto *FailureForm = new QFormLayout(Failures);
    speAttempts = Spin(Failures, "speAttempts", 3, 20, 3);
    FailureForm->addRow(QStringLiteral("Number of failed login attempts before action:"),
                        speAttempts);
    cbxAction = Named(new QComboBox(Failures), "cbxAction");
    // The order is a contract with TZOLTUserAuthenticationAuthAction: the item index is cast to
    // and from that enumeration, and UpdateControls tests for 1 (lock) and 2 (delay). Inserting or
    // reordering items changes what gets saved.
    cbxAction->addItems({QStringLiteral("Do Nothing"), QStringLiteral("Lock Station"),
                         QStringLiteral("Delay Retry")});
    FailureForm->addRow(QStringLiteral("Authentication failure action:"), cbxAction);
    grpLock = Named(new QGroupBox(QStringLiteral("Lock Options"), Failures), "grpLock");
    auto *LockLayout = new QHBoxLayout(grpLock);
    lblLockFor = new QLabel(QStringLiteral("Lock for"), grpLock);
    speLockMinutes = Spin(grpLock, "speLockMinutes", 0, 60, 0);
    speLockMinutes->setSuffix(QStringLiteral(" minutes."));
    // The object name here is chkUnlock, shorter than the field name; a lookup by name must use
    // the short form.
    chkUnlockRequiresAdmin =
        Named(new QCheckBox(QStringLiteral("Require admin to unlock"), grpLock), "chkUnlock");
    LockLayout->addWidget(lblLockFor);
    LockLayout->addWidget(speLockMinutes);
    LockLayout->addWidget(chkUnlockRequiresAdmin);
    FailureForm->addRow(grpLock);
    grpDelay = Named(new QGroupBox(QStringLiteral("Delay Options"), Failures), "grpDelay");
    auto *DelayLayout = new QHBoxLayout(grpDelay);
    lblDelayFor = new QLabel(QStringLiteral("Delay for"), grpDelay);
    speDelaySeconds = Spin(grpDelay, "speDelaySeconds", 0, 120, 0);
    speDelaySeconds->setSuffix(QStringLiteral(" seconds."));
    DelayLayout->addWidget(lblDelayFor);
    DelayLayout->addWidget(speDelaySeconds);
    FailureForm->addRow(grpDelay);
    Layout->addWidget(Failures);

    auto *Message = new QGroupBox(QStringLiteral("Custom Login Message"), this);
    auto *MessageLayout = new QVBoxLayout(Message);
    memLoginMessage = Named(new QPlainTextEdit(Message), "memLoginMessage");
    memLoginMessage->setPlainText(
        QStringLiteral("This system should only be accessed by authorized users."));
    MessageLayout->addWidget(memLoginMessage);
    MessageLayout->addWidget(new QLabel(
        QStringLiteral("This message will be shown below the Kelvaro EULA on the login screen."),
        Message));
    Layout->addWidget(Message);

    auto *Directory = new QGroupBox(QStringLiteral("Directory Services"), this);
    auto *DirectoryLayout = new QHBoxLayout(Directory);
    chkDirSvc = Named(
        new QCheckBox(QStringLiteral("Enable Authentication Through Directory Service"), Directory),
        "chkDirSvc");
    lblHost = new QLabel(QStringLiteral("Host"), Directory);
    edtHost = Named(new QLineEdit(Directory), "edtHost");
    lblPort = new QLabel(QStringLiteral("Port"), Directory);
    // 389 is the standard LDAP port. It stands only until SettingsToControls puts in the stored
    // port.
    edtPort = Named(new QLineEdit(QStringLiteral("389"), Directory), "edtPort");
    // The validator limits typing only; setText from the loaded settings bypasses it. An empty box
    // and 0 remain possible, and an empty box reads as 0 through toInt.
    edtPort->setValidator(new QIntValidator(0, 65535, edtPort));
    btnTest = Named(new QPushButton(QStringLiteral("Test"), Directory), "btnTest");
    for (QWidget *W :
         std::initializer_list<QWidget *>{chkDirSvc, lblHost, edtHost, lblPort, edtPort, btnTest})
        DirectoryLayout->addWidget(W);
    Layout->addWidget(Directory);

    auto *Sessions = new QGroupBox(QStringLiteral("Session Settings"), this);
    auto *SessionForm = new QFormLayout(Sessions);
    speSessionExpire = Spin(Sessions, "speSessionExpire", 0, 365, 15);
    speSessionExpire->setSuffix(QStringLiteral(" minutes."));
    SessionForm->addRow(QStringLiteral("Session will expire after"), speSessionExpire);
    Layout->addWidget(Sessions);

    // Connected only now because UpdateControls touches controls from several groups. The addItems
    // call above already changed the index from -1 to 0; had the signal been connected then, the
    // slot would have reached for the directory controls before they were made.
    connect(cbxAction, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(chkDirSvc, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    ClickDoes(btnTest, [this] { TestDirectoryServer(); });
    // The index change during construction went unheard, so the first enabling and hiding has to
    // be done by hand.
    UpdateControls();
}

TfrmZOLTUserAuthenticationAdmin::~TfrmZOLTUserAuthenticationAdmin() = default;

TInterfacePtr<IZOLTUserAuthenticationAdminSvc> TfrmZOLTUserAuthenticationAdmin::AuthSvc() const {
    return Service<IZOLTUserAuthenticationAdminSvc>();
}

void TfrmZOLTUserAuthenticationAdmin::DoInit() {
    LoadSettings();
}

void TfrmZOLTUserAuthenticationAdmin::LoadSettings() {
    const THourglass Busy;
    // The settings are used within this one expression only; SettingsToControls copies the values
    // into the controls and keeps no reference to S.
    SettingsToControls(*AuthSvc()->GetSettings());
    // The combo box and check box signal only when their value changes. This call brings the
    // dependent controls in line even when the loaded values equal those already shown.
    UpdateControls();
}

// The counterpart of ControlsToSettings. A new setting belongs in both methods: left out here, the
// control would show its default, and the next save would write that default over the stored
// value.
void TfrmZOLTUserAuthenticationAdmin::SettingsToControls(const TZOLTUserAuthenticationSettings &S) {
    speMinLength->setValue(S.PassMinLength());
    speDisallowDays->setValue(S.PassDisallowFromLastXDays());
    speDisallowPasswords->setValue(S.PassDisallowLastXPasswords());
    speResetDays->setValue(S.PassResetDays());
    speAttempts->setValue(S.AuthNumAttemptsBeforeAction());
    const int Action = int(S.AuthAction());
    // Only 0 to 2 have an item. For a value such as 3 the combo box keeps its present choice;
    // setCurrentIndex(3) would clear the selection, and a later save would then cast -1 to the
    // enumeration.
    if (Action >= 0 && Action <= 2)
        cbxAction->setCurrentIndex(Action);
    speLockMinutes->setValue(S.AuthActionLockMinutes());
    chkUnlockRequiresAdmin->setChecked(S.AuthActionLockUnlockRequiresAdmin());
    speDelaySeconds->setValue(S.AuthActionDelaySeconds());
    memLoginMessage->setPlainText(S.CustomLoginMessage());
    chkDirSvc->setChecked(S.DirSvcEnabled());
    edtHost->setText(S.DirSvcHost());
    edtPort->setText(QString::number(S.DirSvcPort()));
    speSessionExpire->setValue(S.SessionsExpireAfter());
}

// Builds a fresh object owned by the caller. Disabled and hidden controls are read too, so the
// lock minutes survive a save while the action is Delay Retry, and the host is kept while the
// directory service is switched off.
std::unique_ptr<TZOLTUserAuthenticationSettings>
TfrmZOLTUserAuthenticationAdmin::ControlsToSettings() const {
    auto S = std::make_unique<TZOLTUserAuthenticationSettings>();
    S->SetPassMinLength(speMinLength->value());
    S->SetPassDisallowFromLastXDays(speDisallowDays->value());
    S->SetPassDisallowLastXPasswords(speDisallowPasswords->value());
    S->SetPassResetDays(speResetDays->value());
    S->SetAuthNumAttemptsBeforeAction(speAttempts->value());
    S->SetAuthAction(TZOLTUserAuthenticationAuthAction(cbxAction->currentIndex()));
    S->SetAuthActionLockMinutes(speLockMinutes->value());
    S->SetAuthActionLockUnlockRequiresAdmin(chkUnlockRequiresAdmin->isChecked());
    S->SetAuthActionDelaySeconds(speDelaySeconds->value());
    S->SetCustomLoginMessage(memLoginMessage->toPlainText());
    S->SetDirSvcEnabled(chkDirSvc->isChecked());
    S->SetDirSvcHost(edtHost->text());
    S->SetDirSvcPort(edtPort->text().toInt());
    S->SetSessionsExpireAfter(speSessionExpire->value());
    return S;
}

// At most one of the lock and delay groups is enabled, and neither for Do Nothing. These groups
// are greyed but stay visible, while the directory fields disappear when the service is off.
void TfrmZOLTUserAuthenticationAdmin::UpdateControls() {
    const bool Lock = cbxAction->currentIndex() == 1;
    const bool Delay = cbxAction->currentIndex() == 2;
    // The children are listed beside their group because a child disabled explicitly stays
    // disabled when only its parent is enabled again; both must be switched together.
    for (QWidget *W : std::initializer_list<QWidget *>{grpLock, lblLockFor, speLockMinutes,
                                                       chkUnlockRequiresAdmin})
        W->setEnabled(Lock);
    for (QWidget *W : std::initializer_list<QWidget *>{grpDelay, lblDelayFor, speDelaySeconds})
        W->setEnabled(Delay);
    const bool Directory = chkDirSvc->isChecked();
    for (QWidget *W : std::initializer_list<QWidget *>{lblHost, edtHost, lblPort, edtPort, btnTest})
        W->setVisible(Directory);
}

// Tests the host and port as typed, before any save. An empty or blank host, or a port of 0, ends
// the method without a message and without a remote call.
void TfrmZOLTUserAuthenticationAdmin::TestDirectoryServer() {
    const QString Host = edtHost->text().trimmed();
    const int Port = edtPort->text().toInt();
    if (Host.isEmpty() || Port <= 0)
        return;
    const QString Caption = btnTest->text();
    btnTest->setText(QStringLiteral("Checking..."));
    btnTest->setEnabled(false);
    // Puts the button back on every way out, including an exception from the remote call. It lives
    // to the end of the method, so the button stays disabled until the result message has been
    // closed.
    struct TRestore {
        QPushButton *B;
        QString Caption;
        ~TRestore() {
            B->setText(Caption);
            B->setEnabled(true);
        }
    } Restore{btnTest, Caption};
    if (AuthSvc()->IsDirectoryServerAvailable(Host, Port))
        Inform(QStringLiteral("Result"), QStringLiteral("Success"),
               QStringLiteral("Server is Available."));
    else
        Inform(QStringLiteral("Result"), QStringLiteral("Failure"),
               QStringLiteral("Server is Unavailable."), TZOLTMessageBoxKind::fkError);
}

// Sends the complete set of settings, not just the changed ones. S keeps ownership; the service is
// lent the pointer for the call.
void TfrmZOLTUserAuthenticationAdmin::DoSave() {
    const THourglass Busy;
    const std::unique_ptr<TZOLTUserAuthenticationSettings> S = ControlsToSettings();
    AuthSvc()->SetSettings(S.get());
}

// TfrmZOLTViewLongProcessQueue

KV_DEFINE_CLASS(TfrmZOLTViewLongProcessQueue, TZOLTAdminServicePanel)
KV_DEFINE_CLASS(TfrmViewLongProcessQueue, TfrmZOLTViewLongProcessQueue)

namespace {
// The order must match the header labels set in the constructor, since these values are used as
// column numbers. pcID is the hidden column that identifies a row.
enum TProcessColumn { pcName, pcState, pcStatus, pcProgress, pcStartedBy, pcCancelable, pcID };
}

TfrmZOLTViewLongProcessQueue::TfrmZOLTViewLongProcessQueue(TComponent *AOwner)
    : TZOLTAdminServicePanel(AOwner, QStringLiteral("ZOLTLongProcessQueueSvc")) {
    auto *Layout = new QVBoxLayout(this);
    auto *Bar = new QHBoxLayout;
    btnRefresh = Named(new QPushButton(QStringLiteral("Refresh"), this), "btnRefresh");
    btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    Bar->addWidget(btnRefresh);
    Bar->addWidget(btnCancel);
    Bar->addStretch();
    Layout->addLayout(Bar);
    tvProcesses = Named(new QTreeWidget(this), "tvProcesses");
    tvProcesses->setRootIsDecorated(false);
    tvProcesses->setHeaderLabels({QStringLiteral("Process Name"), QStringLiteral("State"),
                                  QStringLiteral("Status Message"), QStringLiteral("Progress"),
                                  QStringLiteral("Started By"), QStringLiteral("Cancelable"),
                                  QStringLiteral("ProcessID")});
    // Hidden from the user but needed: RowOf finds a row by this text and CancelFocused sends it
    // to the server.
    tvProcesses->setColumnHidden(pcID, true);
    // With sorting on, rows move when their text in the sorted column changes. Row numbers are
    // therefore valid only for the moment; code that keeps hold of a row keeps the item pointer.
    tvProcesses->setSortingEnabled(true);
    tvProcesses->sortByColumn(pcName, Qt::AscendingOrder);
    Layout->addWidget(tvProcesses);
    lblNoProcesses =
        Named(new QLabel(QStringLiteral("There are no active server processes."), this),
              "lblNoProcesses");
    Layout->addWidget(lblNoProcesses);
    ClickDoes(btnRefresh, [this] { Load(); });
    ClickDoes(btnCancel, [this] { CancelFocused(); });
    connect(tvProcesses, &QTreeWidget::currentItemChanged, this, [this] { UpdateControls(); });
    UpdateControls();
}

// FHandler comes from TZOLTSingletonObject, so it is released with Free and not deleted. It is
// still null when DoInit never ran.
TfrmZOLTViewLongProcessQueue::~TfrmZOLTViewLongProcessQueue() {
    if (FHandler)
        FHandler->Free();
}

void TfrmZOLTViewLongProcessQueue::DoInit() {
    // Made with new by the panel's item, it joins the message bus here for the status messages.
    AfterConstruction();
    // Created at most once even if DoInit runs again, so the single Free in the destructor matches
    // a single Create. Load stays outside the test and refreshes the list each time.
    if (!FHandler)
        FHandler = TZOLTSingletonObject::Create<TZOLTLongProcessQueueAllEventHandler>();
    Load();
}

// States without a text here, lpsRemoving among them, give an empty string. Load and
// StatusReceived keep that state from reaching a row.
QString TfrmZOLTViewLongProcessQueue::StateText(TZOLTLongProcessState State) {
    switch (State) {
    case TZOLTLongProcessState::lpsIdle:
        return QStringLiteral("Idle");
    case TZOLTLongProcessState::lpsRunning:
        return QStringLiteral("Running");
    case TZOLTLongProcessState::lpsComplete:
        return QStringLiteral("Complete");
    case TZOLTLongProcessState::lpsCancelled:
        return QStringLiteral("Canceled");
    default:
        return QString();
    }
}

// Serves both new rows and updates of existing ones, so it sets all the columns and leaves no old
// value behind. Setting the name can move the row in the sorted tree, but the pointer stays valid.
void TfrmZOLTViewLongProcessQueue::Fill(QTreeWidgetItem *Row, const TZOLTLongProcessStatus &S) {
    Row->setText(pcName, S.Name());
    QFont Bold = Row->font(pcName);
    Bold.setBold(true);
    Row->setFont(pcName, Bold);
    Row->setText(pcState, StateText(S.State()));
    Row->setText(pcStatus, S.StatusMsg());
    // Only %1 is a place marker; the last percent sign is literal, so 40 becomes "40%".
    Row->setText(pcProgress, QStringLiteral("%1%").arg(S.ProgressPercent()));
    Row->setData(pcProgress, Qt::UserRole, S.ProgressPercent());
    Row->setText(pcStartedBy, S.Username());
    // This check state is more than display: UpdateControls reads it back to decide whether Cancel
    // is enabled.
    Row->setCheckState(pcCancelable, S.IsCancellable() ? Qt::Checked : Qt::Unchecked);
    Row->setText(pcID, S.ProcessID());
}

// A linear search by exact, case-sensitive ID, as sorting can change positions between two calls.
// Returns nullptr when the process has no row, which StatusReceived takes as a new process or as
// nothing to remove.
QTreeWidgetItem *TfrmZOLTViewLongProcessQueue::RowOf(const QString &ProcessID) const {
    for (int I = 0; I < tvProcesses->topLevelItemCount(); ++I)
        if (tvProcesses->topLevelItem(I)->text(pcID) == ProcessID)
            return tvProcesses->topLevelItem(I);
    return nullptr;
}

void TfrmZOLTViewLongProcessQueue::Load() {
    tvProcesses->clear();
    const std::unique_ptr<TZOLTLongProcessStatuses> All =
        Service<IZOLTLongProcessQueueSvc>()->ListAllProcesses();
    // Processes being removed are left out, in line with StatusReceived, which deletes the row on
    // that state.
    for (int I = 0; I < All->Count(); ++I)
        if (All->GetItems(I)->State() != TZOLTLongProcessState::lpsRemoving)
            Fill(new QTreeWidgetItem(tvProcesses), *All->GetItems(I));
    // Row 0 is the first in sort order, not the first the server returned. The earlier selection
    // is not restored after a refresh.
    if (tvProcesses->topLevelItemCount() > 0)
        tvProcesses->setCurrentItem(tvProcesses->topLevelItem(0));
    UpdateControls();
}

// Applies one status to the list without asking the server again: removal deletes the row, a known
// ID updates its row, and an unknown ID adds one. A process started after the last Load thus
// appears by itself.
void TfrmZOLTViewLongProcessQueue::StatusReceived(const TZOLTLongProcessStatus &Status) {
    QTreeWidgetItem *Row = RowOf(Status.ProcessID());
    if (Status.State() == TZOLTLongProcessState::lpsRemoving) {
        // Deleting the item also takes it out of the tree. Row may be null for a process that was
        // not listed, and deleting a null pointer does nothing.
        delete Row;
    } else if (Row) {
        Fill(Row, Status);
    } else {
        Fill(new QTreeWidgetItem(tvProcesses), Status);
    }
    // Needed even when the current row has not changed, because a status can alter whether that
    // row is cancelable, and adding or deleting rows decides whether the empty-list label shows.
    UpdateControls();
}

// The base class sees the message first. The static_cast is unchecked, so the IsType test before
// it is what makes it valid; a message without a status is ignored.
void TfrmZOLTViewLongProcessQueue::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TZOLTAdminServicePanel::HandMessageEx(Sender, Msg);
    if (Msg && Msg->IsType(QString(ZOLTLongProcQueueMessageStatusID)))
        if (auto *Status = static_cast<TZOLTLongProcQueueMessageStatus *>(Msg)->Status)
            StatusReceived(*Status);
}

// Only asks the server to cancel. The row is not touched here; it changes when the server's next
// status message reaches StatusReceived.
void TfrmZOLTViewLongProcessQueue::CancelFocused() {
    QTreeWidgetItem *Row = tvProcesses->currentItem();
    if (!Row)
        return;
    Service<IZOLTLongProcessQueueSvc>()->CancelProcess(OneProcessID(Row->text(pcID)).get());
}

void TfrmZOLTViewLongProcessQueue::UpdateControls() {
    QTreeWidgetItem *Row = tvProcesses->currentItem();
    btnCancel->setEnabled(Row && Row->checkState(pcCancelable) == Qt::Checked);
    lblNoProcesses->setVisible(tvProcesses->topLevelItemCount() == 0);
}

// TfrmZOLTSessionAdminClient

KV_DEFINE_CLASS(TfrmZOLTSessionAdminClient, TZOLTAdminServicePanel)
KV_DEFINE_CLASS(TfrmSessionAdminClient, TfrmZOLTSessionAdminClient)

namespace {
// Column numbers in the order of the header labels in the constructor; keep the two together.
// scSessionID holds the text that KillSelected sends to the server.
enum TSessionColumn {
    scDescription,
    scDatabase,
    scCreated,
    scLastAccessed,
    scCurrent,
    scSessionID,
    scIPAddress,
    scApplication
};
}

TfrmZOLTSessionAdminClient::TfrmZOLTSessionAdminClient(TComponent *AOwner)
    : TZOLTAdminServicePanel(AOwner, QStringLiteral("ZOLTSessionAdminSvc")) {
    auto *Layout = new QVBoxLayout(this);
    auto *Bar = new QHBoxLayout;
    btnRefresh = Named(new QPushButton(QStringLiteral("Refresh"), this), "btnRefresh");
    btnKill = Named(new QPushButton(QStringLiteral("Kill Session"), this), "btnKill");
    Bar->addWidget(btnRefresh);
    Bar->addWidget(btnKill);
    Bar->addStretch();
    Layout->addLayout(Bar);
    tvSessions = Named(new QTreeWidget(this), "tvSessions");
    tvSessions->setRootIsDecorated(false);
    // Several sessions can be marked with Ctrl or Shift and killed in one go. From here on the
    // current row and the selected rows are different things.
    tvSessions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvSessions->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Database"),
                                 QStringLiteral("Created"), QStringLiteral("Last Accessed"),
                                 QStringLiteral("Current Session"), QStringLiteral("Session ID"),
                                 QStringLiteral("IP Address"), QStringLiteral("Application")});
    tvSessions->setSortingEnabled(true);
    tvSessions->sortByColumn(scDescription, Qt::AscendingOrder);
    Layout->addWidget(tvSessions);
    lblNoSessions =
        Named(new QLabel(QStringLiteral("There are no active sessions on the server."), this),
              "lblNoSessions");
    Layout->addWidget(lblNoSessions);
    ClickDoes(btnRefresh, [this] { Load(); });
    ClickDoes(btnKill, [this] { KillSelected(); });
    connect(tvSessions, &QTreeWidget::currentItemChanged, this, [this] { UpdateControls(); });
    UpdateControls();
}

TfrmZOLTSessionAdminClient::~TfrmZOLTSessionAdminClient() = default;

void TfrmZOLTSessionAdminClient::DoInit() {
    Load();
}

// The client ID that travels with this panel's own service messages serves as its session ID.
// Without a message object the result is empty and matches no row that has an ID.
QString TfrmZOLTSessionAdminClient::OwnSessionID() const {
    const TRORemoteService *Svc = SvcComp()->RemoteSvc();
    return Svc->Message() ? Svc->Message()->ClientID().ToString() : QString();
}

void TfrmZOLTSessionAdminClient::Load() {
    const THourglass Busy;
    tvSessions->clear();
    const std::unique_ptr<TZOLTSessionAdminSessions> Sessions =
        Service<IZOLTSessionAdminSvc>()->GetSessions();
    const QString Own = OwnSessionID();
    for (int I = 0; I < Sessions->Count(); ++I) {
        const TZOLTSessionAdminSession *S = Sessions->GetItems(I);
        // The two-argument form of arg replaces both markers in one pass, so a "%1" inside a
        // session ID cannot be taken for a marker.
        CodeSite().Send(QStringLiteral("Session %1: %2").arg(S->SessionID(), S->Description()));
        auto *Row = new QTreeWidgetItem(tvSessions);
        Row->setText(scDescription, S->Description());
        Row->setText(scDatabase, S->DatabaseName());
        Row->setText(scCreated, DateTimeToStr(S->Created()));
        Row->setText(scLastAccessed, DateTimeToStr(S->LastAccessed()));
        // Case is ignored because the two texts come from different sources: "ab12" and "AB12"
        // count as the same session. The match is shown by the check mark and a bold description.
        const bool Current = S->SessionID().compare(Own, Qt::CaseInsensitive) == 0;
        Row->setCheckState(scCurrent, Current ? Qt::Checked : Qt::Unchecked);
        if (Current) {
            QFont Bold = Row->font(scDescription);
            Bold.setBold(true);
            Row->setFont(scDescription, Bold);
        }
        Row->setText(scSessionID, S->SessionID());
        Row->setText(scIPAddress, S->IPAddress());
        Row->setText(scApplication, S->AppName());
    }
    if (tvSessions->topLevelItemCount() > 0) {
        tvSessions->setCurrentItem(tvSessions->topLevelItem(0));
        // KillSelected works on the selection while the button follows the current row, so the
        // first row is made both.
        tvSessions->topLevelItem(0)->setSelected(true);
    }
    UpdateControls();
}

// Ends one session per selected row after a single question. The list is not reloaded afterwards,
// so the rows stay until Refresh.
void TfrmZOLTSessionAdminClient::KillSelected() {
    const QList<QTreeWidgetItem *> Selected = tvSessions->selectedItems();
    if (Selected.isEmpty())
        return;
    if (!AskWarning(QStringLiteral(
            "Killing an active session will cause the user to be logged off immediately!  Any "
            "unsaved data will NOT be saved.  ARE YOU SURE YOU WANT TO DO THIS?")))
        return;
    const THourglass Busy;
    // One interface serves the whole loop. Each session is a separate call: if one throws, the
    // loop stops there and the sessions before it stay killed.
    const TInterfacePtr<IZOLTSessionAdminSvc> Svc = Service<IZOLTSessionAdminSvc>();
    for (const QTreeWidgetItem *Row : Selected)
        Svc->KillSession(Row->text(scSessionID));
}

// Enabling goes by the current row only, so it is possible to click with nothing selected;
// KillSelected covers that by returning on an empty selection.
void TfrmZOLTSessionAdminClient::UpdateControls() {
    btnKill->setEnabled(tvSessions->currentItem() != nullptr);
    lblNoSessions->setVisible(tvSessions->topLevelItemCount() == 0);
}

TfrmSessionAdminClient::TfrmSessionAdminClient(TComponent *AOwner)
    : TfrmZOLTSessionAdminClient(AOwner) {
    SetHelpContext(1435);
}

// TfrmZOLTServerShutdownClient

KV_DEFINE_CLASS(TfrmZOLTServerShutdownClient, TZOLTAdminServicePanel)
KV_DEFINE_CLASS(TfrmServerShutdownClient, TfrmZOLTServerShutdownClient)

TfrmZOLTServerShutdownClient::TfrmZOLTServerShutdownClient(TComponent *AOwner)
    : TZOLTAdminServicePanel(AOwner, QStringLiteral("ZOLTGeneralServerSvc")) {
    auto *Layout = new QHBoxLayout(this);
    tmeWhen = Named(new QTimeEdit(QTime::currentTime(), this), "tmeWhen");
    tmeWhen->setDisplayFormat(QStringLiteral("hh:mm AP"));
    btnShutdownNow = Named(new QPushButton(QStringLiteral("Shutdown Now"), this), "btnShutdownNow");
    Layout->addWidget(tmeWhen);
    Layout->addWidget(btnShutdownNow);
    Layout->addStretch();
    ClickDoes(btnShutdownNow, [this] { ShutdownNow(); });
}

TfrmZOLTServerShutdownClient::~TfrmZOLTServerShutdownClient() = default;

// Schedules the shutdown for today at the time in tmeWhen, whatever the button's caption says.
// Nothing is asked before the call.
void TfrmZOLTServerShutdownClient::ShutdownNow() {
    const QTime Time = tmeWhen->time();
    // A TDateTime counts days, with the time as the fraction: floor keeps today's midnight and the
    // seconds are divided by 86400. For 18:30:00 that is 66,600,000 ms, 66,600 s and a fraction of
    // about 0.7708. The integer division by 1000 drops milliseconds.
    const TDateTime When(std::floor(Now().Value()) +
                         (Time.msecsSinceStartOfDay() / 1000) / 86400.0);
    Service<IZOLTGeneralServerSvc>()->ScheduleShutdown(When);
}

// TfrmZOLTDatabaseVersionAdmin

KV_DEFINE_CLASS(TfrmZOLTDatabaseVersionAdmin, TZOLTAdminServicePanel)
KV_DEFINE_CLASS(TfrmZOLTDatabaseVersionAdminMW, TfrmZOLTDatabaseVersionAdmin)
KV_DEFINE_CLASS(TfrmDatabaseVersionAdmin, TfrmZOLTDatabaseVersionAdminMW)

TfrmZOLTDatabaseVersionAdmin::TfrmZOLTDatabaseVersionAdmin(TComponent *AOwner,
                                                           const QString &ServiceName)
    : TZOLTAdminServicePanel(AOwner, ServiceName) {
    auto *Layout = new QVBoxLayout(this);
    lblWarning1 = Named(
        new QLabel(QStringLiteral("This should ONLY be done by Kelvaro support or by a user under "
                                  "supervision of Kelvaro support.  Entering the wrong "
                                  "information can lead to data loss or other unexpected "
                                  "errors."),
                   this),
        "lblWarning1");
    lblWarning1->setWordWrap(true);
    lblWarning2 = Named(new QLabel(QStringLiteral("IF YOU CHOOSE TO CONTINUE WITHOUT THE HELP OF "
                                                  "KELVARO SUPPORT YOU DO SO AT YOUR OWN RISK!"),
                                   this),
                        "lblWarning2");
    lblWarning2->setWordWrap(true);
    Layout->addWidget(lblWarning1);
    Layout->addWidget(lblWarning2);
    auto *Row = new QHBoxLayout;
    Row->addWidget(new QLabel(QStringLiteral("Database Version"), this));
    // The range also applies to the number read from the server, which is clamped to 1..999 when
    // ResetControls shows it.
    speVersion = Spin(this, "speVersion", 1, 999, 1);
    Row->addWidget(speVersion);
    btnApply = Named(new QPushButton(QStringLiteral("Apply"), this), "btnApply");
    btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    Row->addWidget(btnApply);
    Row->addWidget(btnCancel);
    Layout->addLayout(Row);
    btnChange = Named(
        new QPushButton(QStringLiteral("Click here to enabled controls and make changes"), this),
        "btnChange");
    Layout->addWidget(btnChange);
    Layout->addStretch();
    ClickDoes(btnChange, [this] { ChangeClicked(); });
    ClickDoes(btnApply, [this] { ApplyClicked(); });
    ClickDoes(btnCancel, [this] { CancelClicked(); });
}

TfrmZOLTDatabaseVersionAdmin::~TfrmZOLTDatabaseVersionAdmin() = default;

void TfrmZOLTDatabaseVersionAdmin::Prepare(QWidget *AParent) {
    TZOLTAdminServicePanel::Prepare(AParent);
    // Not done in the constructor, because ReadDBVersion is supplied by a derived class, and a
    // call from the base constructor would not reach that override.
    ResetControls();
}

// The resting state: number locked, only Change available. The controls are locked before the
// version is read, so a failing read cannot leave them open for editing.
void TfrmZOLTDatabaseVersionAdmin::ResetControls() {
    speVersion->setEnabled(false);
    btnApply->setEnabled(false);
    btnCancel->setEnabled(false);
    btnChange->setEnabled(true);
    speVersion->setValue(ReadDBVersion());
}

// The enabled state of speVersion doubles as the editing flag; there is no separate field. A call
// while editing goes back to the resting state, otherwise a Yes to the first warning opens the
// controls.
void TfrmZOLTDatabaseVersionAdmin::ChangeClicked() {
    if (speVersion->isEnabled()) {
        ResetControls();
        return;
    }
    if (!AskWarning(QStringLiteral("THIS CAN LEAD TO UNPREDICTABLE RESULTS - ARE YOU ABSOLUTELY "
                                   "SURE YOU WANT TO DO THIS?")))
        return;
    speVersion->setEnabled(true);
    btnApply->setEnabled(true);
    btnCancel->setEnabled(true);
    btnChange->setEnabled(false);
    speVersion->setFocus();
}

// The second warning, asked just before writing. A refusal leaves editing open with the typed
// number intact.
void TfrmZOLTDatabaseVersionAdmin::ApplyClicked() {
    if (!AskWarning(QStringLiteral(
            "AGAIN, THIS CAN LEAD TO UNPREDICTABLE RESULTS - ARE YOU ABSOLUTELY SURE YOU WANT TO "
            "DO THIS? THIS IS THE FINAL WARNING AND THERE IS NO UNDO!")))
        return;
    // Only a rejected number is handled here, with its own message. Any other exception leaves
    // through the button's guard before ResetControls is reached, so the controls stay open.
    try {
        WriteDBVersion(speVersion->value());
    } catch (const EDBVersionNewValueInvalid &) {
        Inform(QApplication::applicationName(), QStringLiteral("Problem"),
               QStringLiteral("The version entered is invalid and the database version was NOT "
                              "changed."),
               TZOLTMessageBoxKind::fkError);
    }
    // Runs after success and after a rejected number alike, and reads the version again, so the
    // box shows what the server holds instead of what was typed.
    ResetControls();
}

void TfrmZOLTDatabaseVersionAdmin::CancelClicked() {
    ResetControls();
}

// Supplies the service name and the read and write calls that the base class leaves open; the
// warnings and the locking of controls stay in the base.
TfrmZOLTDatabaseVersionAdminMW::TfrmZOLTDatabaseVersionAdminMW(TComponent *AOwner)
    : TfrmZOLTDatabaseVersionAdmin(AOwner, QStringLiteral("ZOLTDatabaseAdminSvc")) {}

int TfrmZOLTDatabaseVersionAdminMW::ReadDBVersion() {
    return Service<IZOLTDatabaseAdminSvc>()->DBVersionGet();
}

void TfrmZOLTDatabaseVersionAdminMW::WriteDBVersion(int Version) {
    Service<IZOLTDatabaseAdminSvc>()->DBVersionSet(Version);
}

// TfrmZOLTObjManAdminClient

KV_DEFINE_CLASS(TfrmZOLTObjManAdminClient, TZOLTAdminServicePanel)
KV_DEFINE_CLASS(TfrmObjManAdminClient, TfrmZOLTObjManAdminClient)

TfrmZOLTObjManAdminClient::TfrmZOLTObjManAdminClient(TComponent *AOwner)
    : TZOLTAdminServicePanel(AOwner, QStringLiteral("ZOLTObjManAdminSvc")) {
    auto *Layout = new QVBoxLayout(this);
    btnVerify = Named(new QPushButton(QStringLiteral("Verify Contents"), this), "btnVerify");
    btnUpdateSizes = Named(new QPushButton(QStringLiteral("Update Object Size in Database"), this),
                           "btnUpdateSizes");
    Layout->addWidget(btnVerify);
    Layout->addWidget(btnUpdateSizes);
    Layout->addStretch();
    // Each runs on the server as a long process, followed in the server process list.
    ClickDoes(btnVerify, [this] {
        // Receives the ID of the started process. It is dropped because this panel, unlike the
        // server update panel, does not follow the process.
        QString ID;
        Service<IZOLTObjManAdminSvc>()->VerifyArchiveContents(ID);
    });
    ClickDoes(btnUpdateSizes, [this] {
        QString ID;
        Service<IZOLTObjManAdminSvc>()->UpdateDatabaseObjectSizes(ID);
    });
}

TfrmZOLTObjManAdminClient::~TfrmZOLTObjManAdminClient() = default;

// TfrmZOLTSearchIndexAdminClient

KV_DEFINE_CLASS(TfrmZOLTSearchIndexAdminClient, TZOLTAdminServicePanel)
KV_DEFINE_CLASS(TfrmSearchIndexAdminClient, TfrmZOLTSearchIndexAdminClient)

TfrmZOLTSearchIndexAdminClient::TfrmZOLTSearchIndexAdminClient(TComponent *AOwner)
    : TZOLTAdminServicePanel(AOwner, QStringLiteral("ZOLTSearchIndexAdminSvc")) {
    auto *Layout = new QVBoxLayout(this);
    tvIndexes = Named(new QTreeWidget(this), "tvIndexes");
    tvIndexes->setRootIsDecorated(false);
    tvIndexes->setHeaderLabels(
        {QStringLiteral("PlugInID"), QStringLiteral("Available Search Indexes")});
    // The hidden first column carries the ID that Rebuild sends; the user sees and sorts by the
    // name in column 1.
    tvIndexes->setColumnHidden(0, true);
    tvIndexes->setSortingEnabled(true);
    tvIndexes->sortByColumn(1, Qt::AscendingOrder);
    Layout->addWidget(tvIndexes);
    lblNoIndexes = Named(new QLabel(QStringLiteral("There are no search indexes available."), this),
                         "lblNoIndexes");
    Layout->addWidget(lblNoIndexes);
    btnRebuild = Named(new QPushButton(QStringLiteral("Rebuild"), this), "btnRebuild");
    // Disabled until Load has found at least one index, so Rebuild cannot be clicked on an empty
    // list.
    btnRebuild->setEnabled(false);
    Layout->addWidget(btnRebuild);
    ClickDoes(btnRebuild, [this] { Rebuild(); });
}

TfrmZOLTSearchIndexAdminClient::~TfrmZOLTSearchIndexAdminClient() = default;

void TfrmZOLTSearchIndexAdminClient::DoInit() {
    Load();
}

void TfrmZOLTSearchIndexAdminClient::Load() {
    const THourglass Busy;
    tvIndexes->clear();
    const std::unique_ptr<TZOLTSearchIndexes> Indexes =
        Service<IZOLTSearchIndexAdminSvc>()->GetSearchIndexes();
    for (int I = 0; I < Indexes->Count(); ++I) {
        const TZOLTSearchIndex *Index = Indexes->GetItems(I);
        CodeSite().Send(QStringLiteral("Search index %1: %2").arg(Index->ID(), Index->Name()));
        // Passing the tree as parent adds the row and gives the tree ownership. Texts are cut: a
        // 60-character name shows its first 50, and the ID is held to 32 characters, which is also
        // the form that Rebuild sends.
        new QTreeWidgetItem(tvIndexes, {Index->ID().left(32), Index->Name().left(50)});
    }
    const bool Any = tvIndexes->topLevelItemCount() > 0;
    // Rebuild acts on the current row, so one is chosen whenever the button becomes enabled.
    if (Any)
        tvIndexes->setCurrentItem(tvIndexes->topLevelItem(0));
    btnRebuild->setEnabled(Any);
    lblNoIndexes->setVisible(!Any);
}

void TfrmZOLTSearchIndexAdminClient::Rebuild() {
    QTreeWidgetItem *Row = tvIndexes->currentItem();
    // The row is tested first, so without one the question is not asked at all.
    if (!Row || !AskWarning(QStringLiteral("Are you sure you wish to rebuild this search index?")))
        return;
    // The message appears only for a non-empty answer. The call just starts the work; its progress
    // is seen in the server process list.
    if (!Service<IZOLTSearchIndexAdminSvc>()->RebuildSearchIndex(Row->text(0)).isEmpty())
        Inform(QApplication::applicationName(), QStringLiteral("Information"),
               QStringLiteral("The requested search index is being rebuilt.  Check the server "
                              "process list for progress and status information."));
}

TfrmSearchIndexAdminClient::TfrmSearchIndexAdminClient(TComponent *AOwner)
    : TfrmZOLTSearchIndexAdminClient(AOwner) {
    SetHelpContext(1442);
}

// TZOLTServerAutoUpdateSvcClient

KV_DEFINE_CLASS(TZOLTServerAutoUpdateSvcClient, TZOLTROSvcClientDataModule)

TZOLTServerAutoUpdateSvcClient::TZOLTServerAutoUpdateSvcClient(TComponent *AOwner,
                                                               const QString &ServiceName)
    : TZOLTROSvcClientDataModule(AOwner, ServiceName) {}

TZOLTServerAutoUpdateSvcClient::~TZOLTServerAutoUpdateSvcClient() = default;

// Typed access for code that owns the client module directly, as the data updates panel does
// through FSvcClient.
TInterfacePtr<IZOLTServerAutoUpdateSvc>
TZOLTServerAutoUpdateSvcClient::ZOLTServerAutoUpdateSvc() const {
    return Svc<IZOLTServerAutoUpdateSvc>();
}

// TfrmZOLTAdminServerUpdates

KV_DEFINE_CLASS(TfrmZOLTAdminServerUpdates, TZOLTAdminServicePanel)
KV_DEFINE_CLASS(TfrmServerUpdatesAdmin, TfrmZOLTAdminServerUpdates)

namespace {

// The same question as AskWarning apart from the title, "Warning!" instead of "Warning". Here too,
// only Yes returns true.
bool AskUpdateWarning(const QString &Question) {
    return AppMsgBox(QApplication::applicationName(), QStringLiteral("Warning!"), Question,
                     QString(), QString(), TZOLTMessageBoxKind::fkWarning,
                     TZOLTMessageBoxButtons::fbYesNo, 2, 0, false,
                     nullptr) == TZOLTMessageBoxResult::frYes;
}

// Cancelling needs the long-process queue, while the update panel's own client is bound to the
// update service, so the application's shared queue service is used. It throws when there is none,
// which spares callers a null check.
TInterfacePtr<IZOLTLongProcessQueueSvc> SessionLongProcessQueue() {
    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    if (!Globals || !Globals->LongProcessQueueSvc)
        throw Exception(QStringLiteral("There is no connection to the server."));
    return Globals->LongProcessQueueSvc;
}

} // namespace

TfrmZOLTAdminServerUpdates::TfrmZOLTAdminServerUpdates(TComponent *AOwner)
    : TZOLTAdminServicePanel(AOwner, QStringLiteral("ZOLTServerAutoUpdateSvc")) {
    auto *Layout = new QVBoxLayout(this);
    grpUpdate = Named(new QGroupBox(QStringLiteral("Update"), this), "grpUpdate");
    auto *UpdateLayout = new QVBoxLayout(grpUpdate);
    lblStatus = Named(new QLabel(grpUpdate), "lblStatus");
    lblStatus->setWordWrap(true);
    UpdateLayout->addWidget(lblStatus);
    auto *Buttons = new QHBoxLayout;
    btnCheck = Named(new QPushButton(QStringLiteral("Check"), grpUpdate), "btnCheck");
    btnUpdate = Named(new QPushButton(QStringLiteral("Update"), grpUpdate), "btnUpdate");
    btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), grpUpdate), "btnCancel");
    Buttons->addWidget(btnCheck);
    Buttons->addWidget(btnUpdate);
    Buttons->addWidget(btnCancel);
    Buttons->addStretch();
    UpdateLayout->addLayout(Buttons);
    pbProgress = Named(new QProgressBar(grpUpdate), "pbProgress");
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    UpdateLayout->addWidget(pbProgress);
    Layout->addWidget(grpUpdate);

    grpSettings = Named(new QGroupBox(QStringLiteral("Settings"), this), "grpSettings");
    auto *Settings = new QFormLayout(grpSettings);
    cbxReleaseType = Named(new QComboBox(grpSettings), "cbxReleaseType");
    // These texts are data, not just captions: LoadConfig looks the stored release type up among
    // them and ApplyClicked saves the current text. Translating or rewording them would change
    // what reaches the server.
    cbxReleaseType->addItems(
        {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("release")});
    Settings->addRow(QStringLiteral("Release Type"), cbxReleaseType);
    auto *SettingsButtons = new QHBoxLayout;
    btnChange = Named(new QPushButton(QStringLiteral("Change"), grpSettings), "btnChange");
    btnApply = Named(new QPushButton(QStringLiteral("Apply"), grpSettings), "btnApply");
    SettingsButtons->addWidget(btnChange);
    SettingsButtons->addWidget(btnApply);
    SettingsButtons->addStretch();
    Settings->addRow(SettingsButtons);
    Layout->addWidget(grpSettings);
    Layout->addStretch();

    ClickDoes(btnCheck, [this] { CheckClicked(); });
    ClickDoes(btnUpdate, [this] { UpdateClicked(); });
    ClickDoes(btnCancel, [this] { CancelClicked(); });
    ClickDoes(btnChange, [this] { ChangeClicked(); });
    ClickDoes(btnApply, [this] { ApplyClicked(); });
    lblStatus->setText(
        QStringLiteral("Click the \"Check\" button to check for application update."));
    // Also runs UpdateButtons, which chooses between Update and Cancel, so it must come after all
    // the buttons exist.
    SetEditing(false);
}

TfrmZOLTAdminServerUpdates::~TfrmZOLTAdminServerUpdates() {
    // FEvt is set only by DoInit, so a panel that was never initialized has nothing to release.
    // Free stands after the try block and therefore runs even when StopFollowing throws.
    if (FEvt) {
        // The last Free must not fail because the server has gone.
        try {
            StopFollowing();
        } catch (const std::exception &E) {
            CodeSite().SendException(QStringLiteral("Server Updates"), E);
        }
        FEvt->Free();
    }
}

TInterfacePtr<IZOLTServerAutoUpdateSvc> TfrmZOLTAdminServerUpdates::UpdateSvc() const {
    return Service<IZOLTServerAutoUpdateSvc>();
}

void TfrmZOLTAdminServerUpdates::DoInit() {
    // This block runs once per panel. FCreated is set before anything that can throw, so a failed
    // status call does not lead to a second AfterConstruction or a second handler on the next
    // DoInit.
    if (!FCreated) {
        FCreated = true;
        // Made with new by the panel's item, it joins the message bus here.
        AfterConstruction();
        FEvt = TZOLTSingletonObject::Create<TZOLTLongProcessQueueSpecificEventHandler>();
        const std::unique_ptr<TZOLTServerAutoUpdateCurrentStatus> Status =
            UpdateSvc()->CurrentStatus();
        // An update may already be running, started from elsewhere or before this panel was
        // opened. Its process is then followed as if it had been started here, with Cancel in
        // place of Update.
        if (Status && !Status->LongProcessID().isEmpty()) {
            FollowProcess(Status->LongProcessID());
            lblStatus->setText(QStringLiteral("Update already in progress..."));
        }
        UpdateButtons();
    }
    // Kept apart from the one-time block: if loading failed, the pointer is still null and the
    // next DoInit tries again.
    if (!FAutoUpdateSettingsConfig)
        LoadConfig();
    SetEditing(false);
}

void TfrmZOLTAdminServerUpdates::LoadConfig() {
    // Cleared before the call, so a failure leaves no stale settings behind. DoInit and
    // ApplyClicked both take a null pointer to mean that nothing is loaded.
    FAutoUpdateSettingsConfig.reset();
    std::unique_ptr<TZOLTServerAutoUpdateConfig> Config = UpdateSvc()->GetConfig();
    if (!Config)
        throw Exception(QStringLiteral("AutoUpdateSettings could not be retrieved!"));
    FAutoUpdateSettingsConfig = std::move(Config);
    // findText gives -1 for a release type that is not in the list, and the combo box then shows
    // no choice.
    cbxReleaseType->setCurrentIndex(
        cbxReleaseType->findText(FAutoUpdateSettingsConfig->ReleaseType()));
}

// Turns the update service's own exceptions into status text instead of letting them reach the
// button's guard. The invalid-settings case comes first so that it gets its own wording;
// exceptions of other types pass through.
template <class F> void TfrmZOLTAdminServerUpdates::RunUpdateCall(F Call) {
    try {
        Call();
    } catch (const EZOLTServerAutoUpdateInvalidConfig &) {
        lblStatus->setText(QStringLiteral("Problem(s) with update server settings.  Click the "
                                          "\"Settings\" button to modify."));
        UpdateButtons();
    } catch (const EZOLTServerAutoUpdate &E) {
        lblStatus->setText(E.MsgForUI());
    }
}

void TfrmZOLTAdminServerUpdates::CheckClicked() {
    const THourglass Busy;
    lblStatus->setText(QStringLiteral("Checking Quorlan Update Server for updates..."));
    // Paints the new text at once. The remote call that follows blocks the event loop, so an
    // ordinary repaint request would be served only after the answer had already replaced the
    // text.
    lblStatus->repaint();
    RunUpdateCall([this] {
        QString Version;
        // Version is filled in by the call and is shown only when it returns true.
        if (UpdateSvc()->CheckForAppUpdate(Version))
            lblStatus->setText(QStringLiteral("New version available: ") + Version);
        else
            lblStatus->setText(QStringLiteral("This is the most up-to-date version."));
        UpdateButtons();
    });
}

void TfrmZOLTAdminServerUpdates::UpdateClicked() {
    if (!AskUpdateWarning(QStringLiteral(
            "You are about to update the ENTIRE application, not just your installation.  The "
            "server application will be restarted and all users will be logged out.  Are you "
            "absolutely sure you want to do this?")))
        return;
    // The call hands back the ID of a server process, and the progress then arrives through
    // HandMessageEx. If the call throws, FollowProcess is skipped and the buttons stay as they
    // were.
    RunUpdateCall([this] {
        QString ProcessID;
        UpdateSvc()->AppUpdateViaWeb(ProcessID);
        FollowProcess(ProcessID);
    });
}

// The ID is stored before the handler is told about it, so a status that arrives straight away is
// already recognized by HandMessageEx. A non-empty FLongProcessID is what marks the panel as
// following an update.
void TfrmZOLTAdminServerUpdates::FollowProcess(const QString &ProcessID) {
    FLongProcessID = ProcessID;
    if (FEvt)
        FEvt->AddInterestedProcessID(ProcessID);
    UpdateButtons();
}

void TfrmZOLTAdminServerUpdates::StopFollowing() {
    // Taking the ID and clearing the field in one step means the panel has stopped following even
    // if the removal below throws, and that a second call does nothing.
    const QString ID = std::exchange(FLongProcessID, QString());
    if (!ID.isEmpty() && FEvt)
        FEvt->RemoveInterestedProcessID(ID);
}

// Only requests the cancel. The panel keeps following, with Cancel still visible, until a status
// of lpsCancelled or lpsComplete comes in.
void TfrmZOLTAdminServerUpdates::CancelClicked() {
    if (!FLongProcessID.isEmpty())
        SessionLongProcessQueue()->CancelProcess(OneProcessID(FLongProcessID).get());
}

void TfrmZOLTAdminServerUpdates::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TZOLTAdminServicePanel::HandMessageEx(Sender, Msg);
    if (!Msg || !Msg->IsType(QString(ZOLTLongProcQueueMessageStatusID)))
        return;
    const TZOLTLongProcessStatus *Status =
        static_cast<TZOLTLongProcQueueMessageStatus *>(Msg)->Status;
    // Status messages of other processes can pass here as well, so only the followed ID counts.
    // Once following has ended the ID is empty, and late messages about the finished update are
    // ignored.
    if (!Status || FLongProcessID.isEmpty() || Status->ProcessID() != FLongProcessID)
        return;
    pbProgress->setValue(Status->ProgressPercent());
    const TZOLTLongProcessState State = Status->State();
    if (State == TZOLTLongProcessState::lpsComplete ||
        State == TZOLTLongProcessState::lpsCancelled) {
        lblStatus->setText(State == TZOLTLongProcessState::lpsComplete
                               ? QStringLiteral("Complete")
                               : QStringLiteral("Canceled"));
        pbProgress->setValue(0);
        // Must come before UpdateButtons, which reads FLongProcessID: in the reverse order Cancel
        // would stay visible and Check disabled after the update had ended.
        StopFollowing();
        UpdateButtons();
    } else {
        lblStatus->setText(Status->StatusMsg());
    }
    repaint();
}

// Derives the buttons from two facts, following and editing. While an update is followed, Cancel
// replaces Update, and Check and Change are disabled; while the release type is being edited,
// Check and Update are disabled.
void TfrmZOLTAdminServerUpdates::UpdateButtons() {
    const bool Following = !FLongProcessID.isEmpty();
    btnUpdate->setVisible(!Following);
    btnCancel->setVisible(Following);
    btnCheck->setEnabled(!Following && !FEditing);
    btnUpdate->setEnabled(!FEditing);
    btnChange->setEnabled(!Following);
}

// FEditing is set first because UpdateButtons reads it. The Change button doubles as the way out,
// so its caption turns to "Cancel" while editing.
void TfrmZOLTAdminServerUpdates::SetEditing(bool Value) {
    FEditing = Value;
    btnChange->setText(Value ? QStringLiteral("Cancel") : QStringLiteral("Change"));
    cbxReleaseType->setEnabled(Value);
    btnApply->setEnabled(Value);
    UpdateButtons();
}

// One button, two uses: while editing it closes the edit without a question, otherwise it opens it
// after a warning.
void TfrmZOLTAdminServerUpdates::ChangeClicked() {
    if (FEditing) {
        SetEditing(false);
        return;
    }
    if (!AskUpdateWarning(QStringLiteral(
            "Changing the update release type could place your installation in an unstable "
            "state.  Are you sure you want to change your update release type?")))
        return;
    SetEditing(true);
    cbxReleaseType->setFocus();
}

void TfrmZOLTAdminServerUpdates::ApplyClicked() {
    if (!FAutoUpdateSettingsConfig ||
        !AskUpdateWarning(
            QStringLiteral("Are you absolutely sure you want to change your update release type?")))
        return;
    // Only the release type is changed in the settings object that was loaded, and the whole
    // object is sent back, so its other values return as they came.
    FAutoUpdateSettingsConfig->SetReleaseType(cbxReleaseType->currentText());
    UpdateSvc()->SetConfig(FAutoUpdateSettingsConfig.get());
    // Reads the settings back so that the panel shows what the server now holds. Editing closes
    // only after that, so a failed save or reload leaves it open.
    LoadConfig();
    SetEditing(false);
}

TfrmServerUpdatesAdmin::TfrmServerUpdatesAdmin(TComponent *AOwner)
    : TfrmZOLTAdminServerUpdates(AOwner) {
    SetHelpContext(1427);
    // The base constructor has already set up the client with its own service name. Replacing it
    // here is early enough, since the base constructor makes no remote call; the first one comes
    // in DoInit.
    SvcComp()->RemoteSvc()->SetServiceName(QStringLiteral("ServerAutoUpdateSvc"));
}

TAdminServerUpdatesWrapper::TAdminServerUpdatesWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        // Made without a component owner; setParent then makes AParent the Qt parent, which
        // deletes the panel along with itself.
        TfrmZOLTForm *Panel = new TfrmServerUpdatesAdmin(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}

// TfrmZOLTDataUpdatesAdmin

KV_DEFINE_CLASS(TfrmZOLTDataUpdatesAdmin, TfrmZOLTConfigurePanel)
KV_DEFINE_CLASS(TfrmDataUpdatesAdmin, TfrmZOLTDataUpdatesAdmin)

namespace {
// Column numbers matching both the header labels and the order of the texts that Refresh gives
// each new row.
enum TDataColumn { dcItem, dcVersion, dcID };
}

// Derives straight from TfrmZOLTConfigurePanel and owns its update service client, so Service is
// not available here; calls go through FSvcClient.
TfrmZOLTDataUpdatesAdmin::TfrmZOLTDataUpdatesAdmin(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner)
    , FIDsToAdd(std::make_unique<TStringList>())
    , FSvcClient(std::make_unique<TZOLTServerAutoUpdateSvcClient>()) {
    auto *Layout = new QVBoxLayout(this);
    auto *Bar = new QHBoxLayout;
    btnAdd = Named(new QPushButton(QStringLiteral("Add"), this), "btnAdd");
    btnCheckForUpdates =
        Named(new QPushButton(QStringLiteral("Check for Updates"), this), "btnCheckForUpdates");
    btnRefresh = Named(new QPushButton(QStringLiteral("Refresh"), this), "btnRefresh");
    Bar->addWidget(btnAdd);
    Bar->addWidget(btnCheckForUpdates);
    Bar->addWidget(btnRefresh);
    Bar->addStretch();
    Layout->addLayout(Bar);
    tvData = Named(new QTreeWidget(this), "tvData");
    tvData->setRootIsDecorated(false);
    tvData->setHeaderLabels(
        {QStringLiteral("Item"), QStringLiteral("Version"), QStringLiteral("ID")});
    tvData->setColumnHidden(dcID, true);
    tvData->setSortingEnabled(true);
    tvData->sortByColumn(dcItem, Qt::AscendingOrder);
    Layout->addWidget(tvData);
    lblNoData = Named(new QLabel(QStringLiteral("There is no data currently being monitored.  "
                                                "Click \"Add\" to begin monitoring new data."),
                                 this),
                      "lblNoData");
    lblNoData->setWordWrap(true);
    Layout->addWidget(lblNoData);
    ClickDoes(btnAdd, [this] { AddClicked(); });
    ClickDoes(btnCheckForUpdates, [this] { CheckForUpdatesClicked(); });
    ClickDoes(btnRefresh, [this] { Refresh(); });
    UpdateControls();
}

TfrmZOLTDataUpdatesAdmin::~TfrmZOLTDataUpdatesAdmin() = default;

void TfrmZOLTDataUpdatesAdmin::DoInit() {
    Refresh();
}

void TfrmZOLTDataUpdatesAdmin::Refresh() {
    tvData->clear();
    const std::unique_ptr<TZOLTServerDataUpdateToMonitorList> List =
        FSvcClient->ZOLTServerAutoUpdateSvc()->GetDataIDsToMonitor();
    // A null list is treated like an empty one: the loop does not run and UpdateControls shows the
    // hint to add data.
    for (int I = 0; List && I < List->Count(); ++I) {
        const TZOLTServerDataUpdateToMonitor *Item = List->GetItems(I);
        new QTreeWidgetItem(tvData,
                            {Item->DataName(), QString::number(Item->Version()), Item->DataID()});
    }
    UpdateControls();
}

// With no monitored data the list gives way to the hint, and Add is the only button left enabled.
void TfrmZOLTDataUpdatesAdmin::UpdateControls() {
    const bool Any = tvData->topLevelItemCount() > 0;
    btnCheckForUpdates->setEnabled(Any);
    btnRefresh->setEnabled(Any);
    tvData->setVisible(Any);
    lblNoData->setVisible(!Any);
}

void TfrmZOLTDataUpdatesAdmin::CheckForUpdatesClicked() {
    {
        // The inner block ends the hourglass before the message box opens; otherwise the wait
        // cursor would stay over a box that expects a click.
        const THourglass Busy;
        FSvcClient->ZOLTServerAutoUpdateSvc()->ForceCheckDataUpdatesNow();
    }
    Inform(QApplication::applicationName(), QStringLiteral("Information"),
           QStringLiteral("Application will check for new updates in next 30 seconds."));
}

// AddClicked casts the result to TfrmZOLTDataUpdatesManager without a check, so whatever is
// created here must derive from that class.
TfrmZOLTForm *TfrmZOLTDataUpdatesAdmin::NewManager() {
    return TfrmZOLTForm::CreateSimModal<TfrmDataUpdatesManager>(&Application(), ConfigFormHandler);
}

void TfrmZOLTDataUpdatesAdmin::AddClicked() {
    // Drops picks left over from an earlier selection that never reached Done, so they are not
    // added along with the new ones.
    FIDsToAdd->Clear();
    auto *Manager = static_cast<TfrmZOLTDataUpdatesManager *>(NewManager());
    Manager->Select(this, NewSearchSelectForwarder(this, this).get(), false, true, nullptr);
}

// Receives the picks from the manager form. Each is noted as an ID and name pair, and nothing goes
// to the server until Done; the pick is stored before that test, so the one that arrives with Done
// is included.
void TfrmZOLTDataUpdatesAdmin::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                      bool Done, TZOLTSearchCancel &) {
    auto *Manager = static_cast<TfrmZOLTDataUpdatesManager *>(SearchForm);
    // Stored under the ID as the name part, so picking the same item twice leaves one entry, not
    // two.
    FIDsToAdd->SetValues(ID.AsString(), Manager->DataName());
    if (!Done)
        return;
    auto List = std::make_unique<TZOLTServerDataUpdateList>();
    for (int I = 0; I < FIDsToAdd->Count(); ++I) {
        TZOLTServerDataUpdate *Item = List->Add();
        Item->SetDataID(FIDsToAdd->Names(I));
        Item->SetDataName(FIDsToAdd->ValueFromIndex(I));
    }
    {
        const THourglass Busy;
        FSvcClient->ZOLTServerAutoUpdateSvc()->AddDataIDsToMonitor(List.get());
    }
    // Reached only when the server accepted the list. The reload that follows is needed because
    // the version of each item is known to the server, not to the picks.
    FIDsToAdd->Clear();
    Refresh();
}

// Ownership works as in TAdminServerUpdatesWrapper: no component owner, with AParent as the Qt
// parent.
TServerDataUpdatesAdminWrapper::TServerDataUpdatesAdminWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        TfrmZOLTForm *Panel = new TfrmDataUpdatesAdmin(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}
