/*
 * Edits one connection record in a client dataset and can fill its address and port from a
 * discovery on the network. The text edits are bound to the dataset, but the combo boxes and check
 * boxes are not: ShowRecord copies the record into them, and their handlers write the user's
 * choice back. FBusy keeps the first direction from setting off the second. UpdateControls derives
 * which controls are enabled, and CheckValidity relies on that for the poll interval. Saving posts
 * the record, applies the updates and then tells the callback given to Add or Edit.
 */
#include "uConnectionEditor.h"

#include "uZOLTConnection.h"
#include "uZOLTConnectionDiscoveryClient.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uConnectionEditor", Text);
}

// The codes are strings because the field's text is compared with them and with the combo box
// data. This one has no entry in the combo box but still counts in UpdateControls.
const QString SuperTCPCode = QStringLiteral("0");
const QString TCPCode = QStringLiteral("1");
// The local server's port, where a new connection looks first.
constexpr int TCPPort = 8090;

// A function and not a constant, so the text is translated when it is needed and not during static
// initialisation, before a translator can be installed.
QString Problem() {
    return Tr("Problem");
}

// Whole numbers only; an empty field is 0.
int IntOf(TField *Field) {
    return Field->IsNull() ? 0 : Field->AsInteger();
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTConnectionEditor, TfrmZOLTEditorSADataset)

TfrmZOLTConnectionEditor::TfrmZOLTConnectionEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetKeyField(QStringLiteral("UniqueID"));
    SetClientWidth(460);
    SetClientHeight(420);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    // The data source and field name bind the edit to the record, so its text needs no handler
    // here; Parent only decides where the edit is placed.
    auto NewEdit = [&](QWidget *Parent, const char *Name, const char *Field) {
        auto *Edit = new TDBEdit(this);
        Edit->setParent(Parent);
        Edit->setObjectName(QLatin1String(Name));
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Field));
        return Edit;
    };
    auto NewLabel = [&](QWidget *Parent, const char *Name, const QString &Text, QWidget *Buddy) {
        auto *Label = new QLabel(Text, Parent);
        Label->setObjectName(QLatin1String(Name));
        Label->setBuddy(Buddy);
        return Label;
    };
    // An edit on Field with its label, as one row of Form.
    auto EditRow = [&](QFormLayout *Form, TDBEdit *&Edit, const char *EditName, const char *Field,
                       QLabel *&Label, const char *LabelName, const QString &Text) {
        QWidget *Parent = Form->parentWidget();
        Edit = NewEdit(Parent, EditName, Field);
        Label = NewLabel(Parent, LabelName, Text, Edit);
        Form->addRow(Label, Edit);
    };

    // Top is added to Layout before its first row because EditRow asks the form for its parent
    // widget. A layout that is not yet in another one has none, while here the answer is the
    // client panel. The other forms are constructed on their group boxes and need no such step.
    auto *Top = new QFormLayout;
    Layout->addLayout(Top);
    EditRow(Top, edtConnectionName, "edtConnectionName", "ConnectionName", lblConnectionName,
            "lblConnectionName", Tr("Connection Name"));

    grpConnection = new QGroupBox(Tr("Connection Parameters"), Client);
    auto *Connection = new QFormLayout(grpConnection);
    cbxConnectionType = new QComboBox(grpConnection);
    cbxConnectionType->setObjectName(QStringLiteral("cbxConnectionType"));
    // Only what the local server speaks: its TCP listener has the worker threads and the
    // connection limits. A stored record of another type shows no type until one is chosen.
    cbxConnectionType->addItem(QStringLiteral("TCP"), TCPCode);
    lblConnectionType =
        NewLabel(grpConnection, "lblConnectionType", Tr("Connection Type"), cbxConnectionType);
    Connection->addRow(lblConnectionType, cbxConnectionType);
    EditRow(Connection, edtServerAddr, "edtServerAddr", "ServerAddr", lblServerAddr,
            "lblServerAddr", Tr("Address"));
    auto *PortRow = new QHBoxLayout;
    edtPort = NewEdit(grpConnection, "edtPort", "Port");
    bbnDiscover = new TKelButton(this);
    bbnDiscover->SetName(QStringLiteral("bbnDiscover"));
    bbnDiscover->setParent(grpConnection);
    bbnDiscover->SetCaption(Tr("Discover"));
    PortRow->addWidget(edtPort, 1);
    PortRow->addWidget(bbnDiscover);
    lblPort = NewLabel(grpConnection, "lblPort", Tr("Port"), edtPort);
    Connection->addRow(lblPort, PortRow);
    Layout->addWidget(grpConnection);

    grpDiscovery = new QGroupBox(Tr("Discovery"), Client);
    auto *Discovery = new QFormLayout(grpDiscovery);
    EditRow(Discovery, edtDiscoveryPort, "edtDiscoveryPort", "DiscoveryPort", lblDiscoveryPort,
            "lblDiscoveryPort", Tr("Discovery Port"));
    chkAutoDiscovery = new QCheckBox(Tr("Automatically discover server every time"), grpDiscovery);
    chkAutoDiscovery->setObjectName(QStringLiteral("chkAutoDiscovery"));
    Discovery->addRow(chkAutoDiscovery);
    Layout->addWidget(grpDiscovery);

    grpSettings = new QGroupBox(Tr("Connection Settings"), Client);
    auto *Settings = new QFormLayout(grpSettings);
    cbxBandwidth = new QComboBox(grpSettings);
    cbxBandwidth->setObjectName(QStringLiteral("cbxBandwidth"));
    {
        const TZOLTConnectionBandwidthTypeConsts &Types = *ZOLTConnectionConsts().BandwidthTypes;
        // The ID is kept as item data: the change handler stores it in BandwidthType, and
        // ShowRecord searches for it to select the entry.
        for (const auto *Item : {Types.Low, Types.Medium, Types.High})
            cbxBandwidth->addItem(Item->Name, Item->ID);
    }
    lblBandwidth = NewLabel(grpSettings, "lblBandwidth", Tr("Connection Speed"), cbxBandwidth);
    Settings->addRow(lblBandwidth, cbxBandwidth);
    EditRow(Settings, edtPollInterval, "edtPollInterval", "PollInterval", lblPollInterval,
            "lblPollInterval", Tr("Event Poll Interval (secs)"));
    chkEncrypted = new QCheckBox(Tr("Encrypted"), grpSettings);
    chkEncrypted->setObjectName(QStringLiteral("chkEncrypted"));
    Settings->addRow(chkEncrypted);
    EditRow(Settings, edtPassphrase, "edtPassphrase", "EncryptionPassphrase", lblPassphrase,
            "lblPassphrase", Tr("Encryption Passphrase"));
    edtPassphrase->setEchoMode(QLineEdit::Password);
    Layout->addWidget(grpSettings);
    Layout->addStretch(1);

    SetButtons(EditorButtons({TZOLTEditorButton::oebOk, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));

    dsrMain->OnDataChange = [this](TObject *, TField *Field) { DataChange(Field); };
    // Connected only after the combo boxes are filled. Adding the first item to an empty box
    // selects it and emits currentIndexChanged, which would otherwise try to edit the dataset
    // during construction.
    QObject::connect(cbxConnectionType, &QComboBox::currentIndexChanged, this, [this] {
        // ShowRecord moves the index too. Without this test, merely displaying a record would
        // write to it.
        if (!FBusy)
            Guarded([this] { cbxConnectionTypeChange(); });
    });
    QObject::connect(cbxBandwidth, &QComboBox::currentIndexChanged, this, [this] {
        if (FBusy)
            return;
        Guarded([this] {
            cdsMain->Edit();
            cdsMain->FieldByName(QStringLiteral("BandwidthType"))
                ->SetAsInteger(cbxBandwidth->currentData().toInt());
        });
    });
    // The clicked signal comes from the user and, unlike toggled, is not emitted by setChecked, so
    // ShowRecord can set the box without storing anything.
    QObject::connect(chkAutoDiscovery, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] { StoreBool(QStringLiteral("AutoDiscovery"), Checked); });
    });
    QObject::connect(chkEncrypted, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            StoreBool(QStringLiteral("EncryptionEnabled"), Checked);
            UpdateControls();
        });
    });
    bbnDiscover->OnClick = [this](TObject *) { bbnDiscoverClick(); };
}

TfrmZOLTConnectionEditor::~TfrmZOLTConnectionEditor() = default;

bool TfrmZOLTConnectionEditor::Add(TDataSet *Dataset, QWidget *AParentForm,
                                   IZOLTConnectionModifiedCallback *ACallback) {
    // Set before the base call, so that a save made during it finds the callback. The pointer is
    // not owned here and must stay valid until the edit is over; null means nobody is told.
    FCallback = ACallback;
    return TfrmZOLTEditorSADataset::Add(Dataset, AParentForm);
}

bool TfrmZOLTConnectionEditor::Edit(TDataSet *Dataset, QWidget *AParentForm,
                                    IZOLTConnectionModifiedCallback *ACallback) {
    FCallback = ACallback;
    return TfrmZOLTEditorSADataset::Edit(Dataset, AParentForm);
}

// The defaults go on top of what the base call sets up. ServerAddr gets none, so CheckValidity
// refuses a new record until an address is entered or automatic discovery is switched on.
void TfrmZOLTConnectionEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    auto Field = [this](const char *Name) { return cdsMain->FieldByName(QLatin1String(Name)); };
    Field("UniqueID")->SetAsString(ZOLTLib::CreateGUIDAsString(true));
    // The same value as TCPCode, the one type the combo box offers, so a new record starts with a
    // type selected.
    Field("ConnectionType")->SetAsInteger(1);
    Field("Port")->SetAsInteger(TCPPort);
    Field("BandwidthType")->SetAsInteger(2);
    // The largest value an int can hold, so no other OrderID can be above it.
    Field("OrderID")->SetAsInteger(std::numeric_limits<int>::max());
    Field("PollInterval")->SetAsInteger(10);
    Field("DiscoveryPort")->SetAsInteger(8090);
    Field("AutoDiscovery")->SetAsBoolean(false);
    Field("EncryptionEnabled")->SetAsBoolean(false);
    Field("EncryptionPassphrase")->SetAsString(QString());
}

QString TfrmZOLTConnectionEditor::NeedDataName(bool Capitalised) {
    return Capitalised ? Tr("Connection") : Tr("Connection").toLower();
}

void TfrmZOLTConnectionEditor::PrepareToEdit(QWidget *AParentForm) {
    TfrmZOLTEditorSADataset::PrepareToEdit(AParentForm);
    // Fills the unbound controls once the base has prepared the dataset, without relying on a
    // change event having arrived.
    ShowRecord();
}

void TfrmZOLTConnectionEditor::DataChange(TField *Field) {
    if (!cdsMain->Active())
        return;
    // A null Field means the record as a whole changed, for example when the dataset opens or
    // moves, so everything is shown again. Of the single fields, the four named below matter; the
    // text edits follow theirs by themselves.
    const QString Name = Field ? Field->FieldName() : QString();
    if (Name.isEmpty() || Name.compare(QLatin1String("ConnectionType"), Qt::CaseInsensitive) == 0 ||
        Name.compare(QLatin1String("AutoDiscovery"), Qt::CaseInsensitive) == 0 ||
        Name.compare(QLatin1String("BandwidthType"), Qt::CaseInsensitive) == 0 ||
        Name.compare(QLatin1String("EncryptionEnabled"), Qt::CaseInsensitive) == 0)
        ShowRecord();
}

void TfrmZOLTConnectionEditor::ShowRecord() {
    if (!cdsMain->Active() || FBusy)
        return;
    FBusy = true;
    // Clears the flag on every way out, including an exception from a field access. If it stayed
    // set, the combo boxes and check boxes would stop writing to the record.
    struct TClear {
        bool &Busy;
        ~TClear() { Busy = false; }
    } Clear{FBusy};
    auto Field = [this](const char *Name) { return cdsMain->FieldByName(QLatin1String(Name)); };
    const QString Type = Field("ConnectionType")->AsString();
    // The item data is a string, so the field is searched as text: "1" gives index 0, while "0"
    // gives -1. Clearing the selection leaves the stored type as it is, since the handler is held
    // off by FBusy.
    const int TypeIndex = cbxConnectionType->findData(Type);
    if (TypeIndex >= 0)
        cbxConnectionType->setCurrentIndex(TypeIndex);
    else
        cbxConnectionType->setCurrentIndex(-1);
    cbxBandwidth->setCurrentIndex(cbxBandwidth->findData(IntOf(Field("BandwidthType"))));
    chkAutoDiscovery->setChecked(Field("AutoDiscovery")->AsBoolean());
    chkEncrypted->setChecked(Field("EncryptionEnabled")->AsBoolean());
    // Has to follow the two setChecked calls, because it reads the check boxes and not the fields.
    UpdateControls();
}

void TfrmZOLTConnectionEditor::StoreBool(const QString &FieldName, bool Value) {
    if (FBusy)
        return;
    // A dataset already in edit or insert state can take the value at once, so a new record goes
    // on being an insert.
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    cdsMain->FieldByName(FieldName)->SetAsBoolean(Value);
}

void TfrmZOLTConnectionEditor::UpdateControls() {
    // With automatic discovery on, the type, address and port are not for the user to enter, and
    // CheckValidity does not ask for an address or port either.
    const bool Auto = chkAutoDiscovery->isChecked();
    for (QWidget *Control :
         std::initializer_list<QWidget *>{cbxConnectionType, lblConnectionType, edtServerAddr,
                                          lblServerAddr, edtPort, lblPort, bbnDiscover})
        Control->setEnabled(!Auto);
    edtPassphrase->setEnabled(chkEncrypted->isChecked());
    lblPassphrase->setEnabled(chkEncrypted->isChecked());
    const bool NotSuperTCP =
        cdsMain->Active() &&
        cdsMain->FieldByName(QStringLiteral("ConnectionType"))->AsString() != SuperTCPCode;
    // With automatic discovery off, type "0" disables the interval and type "1" enables it; with
    // discovery on it is enabled for both. CheckValidity checks the interval only while this edit
    // is enabled.
    edtPollInterval->setEnabled(Auto || NotSuperTCP);
    lblPollInterval->setEnabled(Auto || NotSuperTCP);
}

void TfrmZOLTConnectionEditor::cbxConnectionTypeChange() {
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
    const QString Text = cbxConnectionType->currentData().toString();
    bool Ok = false;
    // With nothing selected the item data is invalid and Text is empty, so Ok is false, -1 goes
    // into the field and the exception below follows. It is thrown inside the handler's Guarded
    // call.
    const int Code = Text.toInt(&Ok);
    cdsMain->FieldByName(QStringLiteral("ConnectionType"))->SetAsInteger(Ok ? Code : -1);
    UpdateControls();
    if (!Ok || Code != 1)
        throw Exception(
            QStringLiteral("TfrmZOLTConnectionEditor::cbxConnectionTypeChange: Unknown Connection "
                           "Type: ") +
            Text);
}

// The caller owns the client; bbnDiscoverClick makes a new one for each discovery and destroys it
// on return.
std::unique_ptr<TZOLTConnectionDiscoveryClient> TfrmZOLTConnectionEditor::NeedDiscoveryClient() {
    return std::make_unique<TZOLTConnectionDiscoveryClient>();
}

QString TfrmZOLTConnectionEditor::NeedDiscoveryServiceName() {
    return QString();
}

void TfrmZOLTConnectionEditor::ShowInformation(const QString &Text) {
    AppMsgBox(Tr("Information"), Tr("Information"), Text, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 0, 0, false,
              FormHandler);
}

void TfrmZOLTConnectionEditor::bbnDiscoverClick() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bbnDiscover->setEnabled(false);
    // Undoes both steps above on every exit, the early returns and exceptions included. While the
    // button is disabled, a second click cannot start another discovery.
    struct TRestore {
        TKelButton *Button;
        ~TRestore() {
            Button->setEnabled(true);
            QGuiApplication::restoreOverrideCursor();
        }
    } Restore{bbnDiscover};
    // Brings text still being typed into the fields, so a discovery port entered a moment ago is
    // used even if its edit has not lost the focus.
    cdsMain->UpdateRecord();
    const QString ServiceName = NeedDiscoveryServiceName();
    const std::unique_ptr<TZOLTConnectionDiscoveryClient> Client = NeedDiscoveryClient();
    const TZOLTConnectionDiscoveryItems Found = Client->DiscoverConnections(
        IntOf(cdsMain->FieldByName(QStringLiteral("DiscoveryPort"))), ServiceName);
    if (Found.isEmpty()) {
        ShowInformation(Tr("No broadcast servers were detected."));
        return;
    }
    // The first TCP entry with an address wins and the rest are ignored. If the finds are another
    // type, a TCP entry without an address and then a complete one, the third is taken.
    for (const TZOLTConnectionDiscoveryItem &Item : Found) {
        if (Item.ConnectionType != TZOLTConnectionConnectionType::sctTCP ||
            Item.ServerAddr.isEmpty())
            continue;
        // Reached only for a usable entry, so a discovery that finds none does not put the record
        // into edit state.
        if (cdsMain->State() == TDataSetState::dsBrowse)
            cdsMain->Edit();
        cdsMain->FieldByName(QStringLiteral("ConnectionType"))->SetAsInteger(1);
        cdsMain->FieldByName(QStringLiteral("ServerAddr"))->SetAsString(Item.ServerAddr);
        cdsMain->FieldByName(QStringLiteral("Port"))->SetAsInteger(Item.Port);
        return;
    }
    // Getting here means servers answered but none passed the test above, which is why the text
    // differs from the one for an empty result.
    ShowInformation(Tr("None of the broadcast servers found allow client connections.  Please "
                       "ensure at least one 'TCP' endpoint is established on the server, "
                       "and try again."));
}

bool TfrmZOLTConnectionEditor::CheckValidity() {
    if (!TfrmZOLTEditorSADataset::CheckValidity())
        return false;
    // The checks below read the fields, so text still in an edit has to reach them first.
    cdsMain->UpdateRecord();
    auto Field = [this](const char *Name) { return cdsMain->FieldByName(QLatin1String(Name)); };
    const bool Auto = Field("AutoDiscovery")->AsBoolean();
    // Reports at the control and returns false, so each check can do both in one statement. The
    // first failure ends the method, and the user sees one problem at a time.
    auto Fail = [this](QWidget *Control, const QString &Text) {
        IssueAtControl(Control, Problem(), Text, TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (Field("ConnectionName")->AsString().isEmpty())
        return Fail(edtConnectionName,
                    Tr("The connection name cannot be blank.  Please enter a value for it."));
    if (!Auto && Field("ServerAddr")->AsString().isEmpty())
        return Fail(edtServerAddr,
                    Tr("The connection address cannot be blank.  Please enter a value for it."));
    // IntOf turns an empty field into 0, so a blank port, 0 and a negative number all fail here.
    if (!Auto && IntOf(Field("Port")) <= 0)
        return Fail(edtPort, Tr("The connection port cannot be blank or accept a value less than "
                                "1.  Please enter a value for it."));
    // Asks the edit and not the fields, so an interval the user cannot change does not block the
    // save.
    if (edtPollInterval->isEnabled() && IntOf(Field("PollInterval")) <= 0)
        return Fail(edtPollInterval,
                    Tr("The event polling interval cannot be left blank or accept a value less "
                       "than 1 second when choosing a connection type that is not ") +
                        QStringLiteral("SuperTCP") + Tr(".  Please enter a polling interval."));
    return true;
}

void TfrmZOLTConnectionEditor::SaveChanges() {
    // Updates are applied from posted changes, so a record still in edit or insert state must be
    // posted first; in browse state there is nothing to post.
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->Post();
    // Zero is the number of errors tolerated, so applying stops at the first one.
    cdsMain->ApplyUpdates(0);
    // Comes last, so a listener that reads the connections again does so after the updates were
    // applied.
    if (FCallback)
        FCallback->ConnectionModified();
}

KV_DEFINE_CLASS(TfrmConnectionEditor, TfrmZOLTConnectionEditor)

TfrmConnectionEditor::TfrmConnectionEditor(TComponent *AOwner)
    : TfrmZOLTConnectionEditor(AOwner) {
    SetHelpContext(1387);
}

TfrmConnectionEditor::~TfrmConnectionEditor() = default;

QString TfrmConnectionEditor::NeedDiscoveryServiceName() {
    // Read from the shared constants and not spelled out here, so a change of the name there
    // reaches this editor as well.
    return QString(CommunicationEndpointIncludeSharedConsts.AutoDiscoveryServiceName);
}
