/*
 * Edits the server's cloud connection settings in a configuration panel. Prepare fetches them
 * through the service client into the single row of memSettings, to which the edit boxes are
 * bound. Save compares that row with FCloudSettings, the last known server state, and sends the
 * settings only if something differs. TestConnection saves first, then has the server try the
 * connection and shows the outcome. UpdateControls keeps the visible controls in step with the
 * default box and the two password boxes.
 */
#include "uCloudSettingsAdmin.h"

#include "uZOLTForm.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TCloudAdminSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TfrmCloudSettingsAdmin, TfrmZOLTConfigurePanel)

namespace {

QString CloudTr(const char *Text) {
    return QCoreApplication::translate("uCloudSettingsAdmin", Text);
}

const QString CloudHost = QStringLiteral("HOST");
const QString CloudPort = QStringLiteral("PORT");
const QString CloudCustomerID = QStringLiteral("CUSTOMERID");
const QString CloudPassword = QStringLiteral("PASSWORD");
const QString CloudVerificationID = QStringLiteral("VERIFICATIONID");
// The second password box edits a field of the row the server never sees.
const QString CloudVerifyPassword = QStringLiteral("VERIFYPASSWORD");

} // namespace

TCloudAdminSvcClient::TCloudAdminSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("CloudAdminSvc")) {}

TCloudAdminSvcClient::~TCloudAdminSvcClient() = default;

// The base's template has the same name, so the call is qualified; this method would hide it
// otherwise.
TInterfacePtr<ICloudAdminSvc> TCloudAdminSvcClient::Svc() const {
    return TZOLTROSvcClientDataModule::Svc<ICloudAdminSvc>();
}

// The form is created without an owner and then placed in the widget that the caller supplies.
TCloudSettingsWrapper::TCloudSettingsWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmCloudSettingsAdmin>(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}

// Both members are created up front: Prepare calls through the client, and Save reads
// FCloudSettings without a null check.
TfrmCloudSettingsAdmin::TfrmCloudSettingsAdmin(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner)
    , FCloudSettings(std::make_unique<TCloudSettings>())
    , FCloudAdminSvcClient(std::make_unique<TCloudAdminSvcClient>()) {
    SetCaption(CloudTr("Cloud Settings"));
    memSettings = new TMemDataSet(this);
    memSettings->SetName(QStringLiteral("memSettings"));
    memSettings->FieldDefs().Add(CloudHost, TFieldType::ftString, 50);
    memSettings->FieldDefs().Add(CloudPort, TFieldType::ftInteger);
    memSettings->FieldDefs().Add(CloudCustomerID, TFieldType::ftString, 32);
    memSettings->FieldDefs().Add(CloudPassword, TFieldType::ftString, 50);
    memSettings->FieldDefs().Add(CloudVerificationID, TFieldType::ftString, 32);
    memSettings->FieldDefs().Add(CloudVerifyPassword, TFieldType::ftString, 50);
    // The fields are all defined before this call, which creates the data set from them.
    memSettings->CreateDataSet();
    dsrSettings = new TDataSource(this);
    dsrSettings->SetDataSet(memSettings);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // The form owns each box while the group box is its visual parent. The name comes from the
    // field, so HOST gives "edtHOST".
    const auto NewEdit = [this](const QString &Field, QWidget *Parent) {
        auto *Edit = new TDBEdit(this);
        Edit->SetName(QStringLiteral("edt") + Field);
        Edit->setParent(Parent);
        Edit->SetDataSource(dsrSettings);
        Edit->SetDataField(Field);
        return Edit;
    };

    grpCommunication = new QGroupBox(CloudTr("Cloud Communication Parameters"), Client);
    auto *Communication = new QFormLayout(grpCommunication);
    chkUseDefault =
        new QCheckBox(CloudTr("Use default cloud communication settings (recommended)"));
    Communication->addRow(chkUseDefault);
    edtHost = NewEdit(CloudHost, grpCommunication);
    lblHost = new QLabel(CloudTr("Host"));
    Communication->addRow(lblHost, edtHost);
    edtPort = NewEdit(CloudPort, grpCommunication);
    // Limits typing to the range of a 16-bit port number.
    edtPort->setValidator(new QIntValidator(0, 65535, edtPort));
    lblPort = new QLabel(CloudTr("Port"));
    Communication->addRow(lblPort, edtPort);
    Layout->addWidget(grpCommunication);

    grpCredentials = new QGroupBox(CloudTr("Cloud Credentials"), Client);
    auto *Credentials = new QFormLayout(grpCredentials);
    edtCustomerID = NewEdit(CloudCustomerID, grpCredentials);
    Credentials->addRow(CloudTr("Customer ID"), edtCustomerID);
    edtPassword = NewEdit(CloudPassword, grpCredentials);
    edtVerifyPassword = NewEdit(CloudVerifyPassword, grpCredentials);
    // Either box triggers the comparison on every change of its text, so the match labels follow
    // the typing.
    for (TDBEdit *Edit : {edtPassword, edtVerifyPassword}) {
        Edit->setEchoMode(QLineEdit::Password);
        // Character 42 is the asterisk, shown in place of the typed text.
        Edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        connect(Edit, &QLineEdit::textChanged, this,
                [this] { Guarded([&] { UpdateControls(); }); });
    }
    Credentials->addRow(CloudTr("Password"), edtPassword);
    Credentials->addRow(CloudTr("Verify Password"), edtVerifyPassword);
    lblPasswordsDiffer = new QLabel(CloudTr("Passwords do not match"));
    lblPasswordsDiffer->setStyleSheet(QStringLiteral("color: red"));
    lblPasswordsMatch = new QLabel(CloudTr("Passwords match"));
    lblPasswordsMatch->setStyleSheet(QStringLiteral("color: green"));
    Credentials->addRow(QString(), lblPasswordsDiffer);
    Credentials->addRow(QString(), lblPasswordsMatch);
    edtVerificationID = NewEdit(CloudVerificationID, grpCredentials);
    Credentials->addRow(CloudTr("Verification ID"), edtVerificationID);
    Layout->addWidget(grpCredentials);

    grpDiagnostic = new QGroupBox(CloudTr("Diagnostic Information"), Client);
    auto *Diagnostic = new QVBoxLayout(grpDiagnostic);
    auto *StatusRow = new QHBoxLayout;
    bbnTestConnection = new QPushButton(CloudTr("Test Connection"), grpDiagnostic);
    StatusRow->addWidget(bbnTestConnection);
    StatusRow->addWidget(new QLabel(CloudTr("Current Status:"), grpDiagnostic));
    lblStatus = new QLabel(grpDiagnostic);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    StatusRow->addWidget(lblStatus, 1);
    Diagnostic->addLayout(StatusRow);
    Diagnostic->addWidget(new QLabel(CloudTr("Test Output"), grpDiagnostic));
    memTestOutput = new QPlainTextEdit(grpDiagnostic);
    memTestOutput->setReadOnly(true);
    Diagnostic->addWidget(memTestOutput, 1);
    Layout->addWidget(grpDiagnostic, 1);

    // Connected after all the controls exist, because UpdateControls reads and changes several of
    // them.
    connect(chkUseDefault, &QCheckBox::toggled, this,
            [this] { Guarded([&] { UpdateControls(); }); });
    connect(bbnTestConnection, &QPushButton::clicked, this,
            [this] { Guarded([&] { TestConnection(); }); });
}

TfrmCloudSettingsAdmin::~TfrmCloudSettingsAdmin() = default;

// Refills the panel from the server each time it is prepared, replacing edits that were not saved.
// The wait cursor covers the service calls and is removed when the method returns.
void TfrmCloudSettingsAdmin::Prepare(QWidget *AParent) {
    TfrmZOLTConfigurePanel::Prepare(AParent);
    TZOLTSearchWaitCursor Hourglass;
    FFilling = true;
    // Emptied first, so that preparing the panel again still leaves exactly one row.
    memSettings->EmptyDataSet();
    // The fetched object is kept as the reference against which Save looks for changes.
    FCloudSettings = FCloudAdminSvcClient->Svc()->GetCloudSettings();
    memSettings->Append();
    memSettings->FieldByName(CloudHost)->SetAsString(FCloudSettings->Host());
    memSettings->FieldByName(CloudPort)->SetAsInteger(FCloudSettings->Port());
    memSettings->FieldByName(CloudCustomerID)->SetAsString(FCloudSettings->CustomerID());
    // The server keeps the password: both boxes start empty, meaning "unchanged".
    memSettings->FieldByName(CloudPassword)->SetAsString(FCloudSettings->Password());
    memSettings->FieldByName(CloudVerifyPassword)->SetAsString(FCloudSettings->Password());
    memSettings->FieldByName(CloudVerificationID)->SetAsString(FCloudSettings->VerificationID());
    // Posting puts the row back into browse state, which Save checks to detect an edit still in
    // progress.
    memSettings->Post();
    // An empty host stands for the default settings. Trimming makes a host of blanks count as
    // empty too.
    chkUseDefault->setChecked(FCloudSettings->Host().trimmed().isEmpty());
    FFilling = false;
    // Called explicitly, because setChecked signals only when the state really changes; a box that
    // was already right would leave the controls as they were.
    UpdateControls();
    UpdateStatus();
}

// Reads the texts of the boxes and not the row, since typed text reaches the row only later.
void TfrmCloudSettingsAdmin::UpdateControls() {
    // Host and port, with their labels, are shown only while the default box is unticked.
    const bool Custom = !chkUseDefault->isChecked();
    for (QWidget *Control : {static_cast<QWidget *>(lblHost), static_cast<QWidget *>(edtHost),
                             static_cast<QWidget *>(lblPort), static_cast<QWidget *>(edtPort)})
        Control->setVisible(Custom);
    const QString Password = edtPassword->text();
    const QString Verify = edtVerifyPassword->text();
    // Two empty boxes show neither label. "ab" and "a" show the red one, "ab" and "ab" the green
    // one.
    lblPasswordsDiffer->setVisible(Password != Verify);
    lblPasswordsMatch->setVisible(Password == Verify && !Password.isEmpty());
}

// Asks the service afresh on each call, so the label shows the state at that moment and does not
// follow later changes by itself.
void TfrmCloudSettingsAdmin::UpdateStatus() {
    lblStatus->setText(FCloudAdminSvcClient->Svc()->IsConnected() ? CloudTr("Connected")
                                                                  : CloudTr("Not connected"));
}

void TfrmCloudSettingsAdmin::Save() {
    // An edit in progress is posted first, so the values read below include what was last typed.
    if (memSettings->State() != TDataSetState::dsBrowse)
        memSettings->Post();
    // Ticking the default box clears host and port in the row, whatever was typed there. The empty
    // host is also what makes Prepare tick the box again next time.
    if (chkUseDefault->isChecked()) {
        memSettings->Edit();
        memSettings->FieldByName(CloudHost)->Clear();
        memSettings->FieldByName(CloudPort)->Clear();
        memSettings->Post();
    }
    const QString Host = memSettings->FieldByName(CloudHost)->AsString();
    const int Port = memSettings->FieldByName(CloudPort)->AsInteger();
    const QString CustomerID = memSettings->FieldByName(CloudCustomerID)->AsString();
    const QString VerificationID = memSettings->FieldByName(CloudVerificationID)->AsString();
    const QString Password = memSettings->FieldByName(CloudPassword)->AsString();
    // If every value equals the last known state, nothing is sent. With a stored host "a" and the
    // default box just ticked, the host is now empty, so the comparison fails and the settings go
    // out.
    if (Host == FCloudSettings->Host() && Port == FCloudSettings->Port() &&
        CustomerID == FCloudSettings->CustomerID() &&
        VerificationID == FCloudSettings->VerificationID() &&
        Password == FCloudSettings->Password())
        return;
    // All five values are copied, not just the changed ones, because the service takes the
    // settings as one object.
    FCloudSettings->SetHost(Host);
    FCloudSettings->SetPort(Port);
    FCloudSettings->SetCustomerID(CustomerID);
    FCloudSettings->SetVerificationID(VerificationID);
    FCloudSettings->SetPassword(Password);
    FCloudAdminSvcClient->Svc()->SetCloudSettings(FCloudSettings.get());
    // Sent once: the next save sends it only when typed again.
    FCloudSettings->SetPassword(QString());
    // The row is cleared along with FCloudSettings so that both passwords compare equal again.
    // After sending "x", a second save finds both empty and returns without a call.
    memSettings->Edit();
    memSettings->FieldByName(CloudPassword)->SetAsString(QString());
    memSettings->FieldByName(CloudVerifyPassword)->SetAsString(QString());
    memSettings->Post();
}

void TfrmCloudSettingsAdmin::TestConnection() {
    // The test takes no settings of its own, so what is on screen has to reach the server first.
    // If saving throws, no test is run.
    Save();
    QString Message;
    // The condition is evaluated before either text is chosen, so Message has been filled by the
    // call when it is read. It is shown only if the test fails.
    memTestOutput->setPlainText(FCloudAdminSvcClient->Svc()->TestConnection(Message)
                                    ? CloudTr("Test connection successful.")
                                    : Message);
    // Refreshed last, because the saved settings or the test itself may have changed the
    // connection.
    UpdateStatus();
}
