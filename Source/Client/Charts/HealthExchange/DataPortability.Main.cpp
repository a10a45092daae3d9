/*
 * Saves the server's export of patient records as a zip file, and edits the DIRECT address and
 * password kept by the server. In the export window a click asks for a file name, has the server
 * build the archive, then downloads it by the file ID the server returned. The admin panel reads
 * both settings from the service in DoInit and sends them back in DoSave; in between they live in
 * its edit boxes. Register publishes the window as a QuickNav item and the panel as an admin panel
 * item, each with a factory that makes its wrapper object.
 */
#include "DataPortability.Main.h"
#include "HealthInfoExchange.Svc.Client.h"

#include "uPlugInIntfCharts.h"

#include "uZOLTFileTransferHelpers.h"
#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTROSvcClientDataModule.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDataPortability, TfrmZOLTChoice)
KV_DEFINE_CLASS(TfrmDIRECTAddressAdmin, TfrmZOLTConfigurePanel)

namespace {

// Translations are looked up under this context string, so renaming it would leave the captions in
// their source language.
QString DpText(const char *Source) {
    return QCoreApplication::translate("DataPortability.Main", Source);
}

// The data module lives just for this call. A false result from GetFile becomes an exception,
// which keeps ExportClick from going on to its "Done!" message.
void DownloadServerFile(const QString &FileID, const QString &Path) {
    TZOLTROSvcClientDataModule Queue(nullptr, QStringLiteral("ServerToClientFileTransferQueueSvc"));
    TZOLTServerToClientFileTransferQueueSvcHelper Transfer(
        Queue.RemoteSvc()->GetService<IZOLTServerToClientFileTransferQueueSvc>());
    if (!Transfer.GetFile(FileID, Path))
        throw Exception(DpText("The file did not arrive whole from the server."));
}

class TDataPortabilityWrapper : public TZOLTInterfacedObject,
                                public IZOLTPlugInItemIntf,
                                public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &) override {
        TfrmZOLTForm::CreateMDI<TfrmDataPortability>(&Application())->ClassFormShow();
    }
};

} // namespace

TfrmDataPortability::TfrmDataPortability(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(DpText("Data Portability"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    SetClientWidth(360);
    SetClientHeight(140);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(12, 12, 12, 12);
    auto *Note = new QLabel(DpText("Export every patient's record as a C-CDA document, one file "
                                   "per patient in one zip file."),
                            Client);
    Note->setWordWrap(true);
    Layout->addWidget(Note);
    btnExport = new QPushButton(DpText("Export CCDA for all patients"), Client);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    QObject::connect(btnExport, &QPushButton::clicked, this,
                     [this] { Guarded([&] { ExportClick(); }); });
    Layout->addWidget(btnExport, 0, Qt::AlignLeft);
    Layout->addStretch(1);
    OnChooseFileName = [this] {
        QFileDialog Dialog(this, DpText("Data Portability"), QString(),
                           DpText("Zip Files (*.zip)"));
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Added when the typed name has no extension: "records" comes back as "records.zip".
        Dialog.setDefaultSuffix(QStringLiteral("zip"));
        return Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty()
                   ? Dialog.selectedFiles().first()
                   : QString();
    };
    OnDownload = &DownloadServerFile;
}

TfrmDataPortability::~TfrmDataPortability() = default;

// The name is asked for first, so a cancelled dialog costs no work on the server. An unset
// OnChooseFileName counts as a cancel, while OnDownload is called untested and must be set.
void TfrmDataPortability::ExportClick() {
    const QString FileName = OnChooseFileName ? OnChooseFileName() : QString();
    if (FileName.isEmpty())
        return;
    // Declared outside the block because the ID outlives the service client, which is destroyed at
    // the closing brace before the download starts.
    QString FileID;
    {
        THealthInfoExchangeSvcClient Client;
        FileID = Client.Svc()->GenerateCCDAForAllPatients();
    }
    OnDownload(FileID, FileName);
    ZOLTShowMessage(DpText("Done!"));
}

TfrmDIRECTAddressAdmin::TfrmDIRECTAddressAdmin(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(DpText("DIRECT Address"));
    setMinimumSize(390, 120);
    auto *Layout = new QVBoxLayout(this);
    auto *Group = new QGroupBox(DpText("DIRECT Address (provided by Kelvaro Support)"), this);
    Group->setObjectName(QStringLiteral("grpDIRECTAddress"));
    auto *Form = new QFormLayout(Group);
    edtDIRECTAddress = new QLineEdit(Group);
    edtDIRECTAddress->setObjectName(QStringLiteral("edtDIRECTAddress"));
    Form->addRow(DpText("DIRECT Address"), edtDIRECTAddress);
    edtPassword = new QLineEdit(Group);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    // Qt shows the placeholder while the box is empty and hides it once there is text.
    edtPassword->setPlaceholderText(DpText("(unchanged)"));
    Form->addRow(DpText("Password"), edtPassword);
    Layout->addWidget(Group);
    Layout->addStretch(1);
}

TfrmDIRECTAddressAdmin::~TfrmDIRECTAddressAdmin() = default;

// The service fills both locals through reference parameters, and the boxes are set after the call
// returns, so a call that throws leaves them as they were.
void TfrmDIRECTAddressAdmin::DoInit() {
    TfrmZOLTConfigurePanel::DoInit();
    THealthInfoExchangeSvcClient Client;
    QString Address, Password;
    Client.Svc()->GetDIRECTAddressSettings(Address, Password);
    edtDIRECTAddress->setText(Address);
    edtPassword->setText(Password);
}

// The address is sent without surrounding blanks, but the password goes exactly as typed, since a
// blank may be part of it.
void TfrmDIRECTAddressAdmin::DoSave() {
    TfrmZOLTConfigurePanel::DoSave();
    THealthInfoExchangeSvcClient Client;
    Client.Svc()->SetDIRECTAddressSettings(edtDIRECTAddress->text().trimmed(), edtPassword->text());
}

TDIRECTAddressAdminWrapper::TDIRECTAddressAdminWrapper()
    : TZOLTConfigurePanelPlugInWrapper([](QWidget *AParent) {
        // Created without an owner and then given a Qt parent, so the panel is destroyed together
        // with AParent.
        TfrmZOLTForm *Panel = TfrmZOLTForm::Create<TfrmDIRECTAddressAdmin>(nullptr);
        Panel->setParent(AParent);
        return Panel;
    }) {}

// The two items go to different plug-in objects: the window to the shared library's, the panel to
// that of the charts. The factories run later, when an item's object is asked for, so they capture
// nothing.
void DataPortability::Register() {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QString::fromLatin1(DataPortabilityItemID);
    Item->Title = DpText("Data Portability");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDataPortabilityWrapper>());
    });
    auto Panel = std::make_unique<TZOLTPlugInItem>();
    Panel->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::AdminPanels);
    Panel->Index = QString::fromLatin1(DIRECTAddressItemID);
    Panel->Title = DpText("DIRECT Address");
    Panel->OrderID = 99;
    ChartsPlugIn()->AddPlugInItem(std::move(Panel), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDIRECTAddressAdminWrapper>());
    });
}

void DataPortability::Unregister() {
    // The item is found by type and index, so both must stay the same as the values Register gave
    // it.
    ZOLTLibPlugIn()->RemovePlugInItem(QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav),
                                      QString::fromLatin1(DataPortabilityItemID));
}
