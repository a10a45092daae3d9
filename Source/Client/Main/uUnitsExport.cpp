/*
 * Lets the user pick active units in a grid and saves the server's export of them to a local file.
 * The constructor ties a remote table to the grid and opens it, so the list is there before the
 * window shows. ExportClicked turns the selected rows into IDs, asks for a path, has the server
 * build the file and passes the returned file ID to MainDownloadServerFile. Table and grid share
 * one cursor, which the export moves and then puts back. OpenUnitsExport is the way in and reuses
 * a window that is already open.
 */
#include "uUnitsExport.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTMessageBox.h"
#include "uZOLTROSvcClientDataModule.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmUnitsExport, TfrmZOLTChoice)

void MainDownloadServerFile(const QString &FileID, const QString &Path) {
    // Without an owner the module lives only for this call. Transfer is declared after it and so
    // is destroyed first, while the module that supplied its service still exists.
    TZOLTROSvcClientDataModule Queue(nullptr, QStringLiteral("ServerToClientFileTransferQueueSvc"));
    TZOLTServerToClientFileTransferQueueSvcHelper Transfer(
        Queue.RemoteSvc()->GetService<IZOLTServerToClientFileTransferQueueSvc>());
    // A false result becomes an exception, so code after a call to this function runs only when
    // the transfer reported success.
    if (!Transfer.GetFile(FileID, Path))
        throw Exception(QStringLiteral("The file did not arrive whole from the server."));
}

TfrmUnitsExport::TfrmUnitsExport(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QStringLiteral("Unit Export"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk}));
    FUnitSvc = new TZOLTROSvcClientDataModule(this, QStringLiteral("UnitSvc"));
    auto *Adapter = new TDARemoteDataAdapter(this);
    // The table loads through the same service module that ExportClicked later asks for the
    // export.
    Adapter->SetRemoteService(FUnitSvc->RemoteSvc());
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        Adapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblUnits = new TDAMemDataTable(this);
    tblUnits->SetName(QStringLiteral("tblUnits"));
    tblUnits->SetRemoteDataAdapter(Adapter);
    tblUnits->SetLogicalName(QStringLiteral("ActiveUnits"));
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {
        {"UNITID", TFieldType::ftString, 32},      {"UNITNAME", TFieldType::ftString, 50},
        {"UNITINACTIVE", TFieldType::ftString, 1}, {"UNITNAMESHORT", TFieldType::ftString, 10},
        {"PARSESCRIPT", TFieldType::ftMemo, 0},    {"FORMATSCRIPT", TFieldType::ftMemo, 0},
        {"MAPVALUE", TFieldType::ftString, 32}};
    // The field definitions have to be in place before Open at the end of the constructor. Memo
    // fields carry size 0 because their length is not fixed.
    for (const auto &F : Fields)
        tblUnits->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    dsrUnits = new TDataSource(this);
    dsrUnits->SetDataSet(tblUnits);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QHBoxLayout;
    lblInstructions =
        new QLabel(QStringLiteral("Select the units you wish to export then click -->"), Client);
    btnExport = new QPushButton(QStringLiteral("Export"), Client);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    Top->addWidget(lblInstructions);
    Top->addWidget(btnExport);
    Top->addStretch();
    Layout->addLayout(Top);
    grdUnits = new TdxDBGrid(this);
    grdUnits->SetName(QStringLiteral("grdUnits"));
    grdUnits->setParent(Client);
    grdUnits->SetDataSource(dsrUnits);
    grdUnits->SetKeyFieldName(QStringLiteral("UNITID"));
    grdUnits->SetOptions(grdUnits->Options() | DBGridOption(TDBGridOption::gopMultiSelect) |
                         DBGridOption(TDBGridOption::gopRowSelect));
    grdUnits->CreateColumn(QStringLiteral("UNITNAME"))->SetCaption(QStringLiteral("Units"));
    // Hidden from the user, yet UNITID is the grid's key and the value the export sends.
    grdUnits->CreateColumn(QStringLiteral("UNITID"))->SetVisible(false);
    Layout->addWidget(grdUnits, 1);

    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setOption(QFileDialog::DontUseNativeDialog);
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setNameFilters(
        {QStringLiteral("XML Files (*.xml)"), QStringLiteral("All Files (*.*)")});
    dlgSave->selectFile(QStringLiteral("Units.xml"));

    // ExportClicked can throw, for instance on a failed download, and Qt does not support
    // exceptions leaving a slot, so the call runs inside Guarded.
    connect(btnExport, &QPushButton::clicked, this, [this] { Guarded([&] { ExportClicked(); }); });
    tblUnits->Open();
}

TfrmUnitsExport::~TfrmUnitsExport() = default;

void TfrmUnitsExport::ExportClicked() {
    if (grdUnits->SelectedCount() < 1) {
        BalloonAtControl(grdUnits, QStringLiteral("Problem"),
                         QStringLiteral("Please select at least one unit to export."),
                         TZOLTFormUserNotificationType::untError);
        return;
    }
    QStringList IDs;
    // Reading a selected row's ID means moving the table's cursor to it, so the current row is
    // remembered here and restored after the loop.
    const TBookmark Here = tblUnits->GetBookmark();
    for (const TBookmark &Row : grdUnits->SelectedBookmarks()) {
        tblUnits->GotoBookmark(Row);
        IDs << tblUnits->FieldByName(QStringLiteral("UNITID"))->AsString();
    }
    tblUnits->GotoBookmark(Here);
    // Cancelling ends here, before the server is asked to build anything.
    if (dlgSave->exec() != QDialog::Accepted || dlgSave->selectedFiles().isEmpty())
        return;
    const QString Path = dlgSave->selectedFiles().constFirst();
    // The IDs travel as one comma-separated string: two selected rows with IDs A and B give "A,B".
    // The answer names a file on the server, not its content.
    const QString FileID =
        FUnitSvc->RemoteSvc()->GetService<IUnitSvc>()->ExportUnits(IDs.join(QLatin1Char(',')));
    MainDownloadServerFile(FileID, Path);
    AppMsgBox(QApplication::applicationName(), QStringLiteral("Information"),
              QStringLiteral("Unit Export Complete!"), QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, false,
              nullptr);
}

void OpenUnitsExport() {
    // Filled by ShowExistingWindow; only its return value matters here, true meaning no second
    // window is created.
    TForm *Open = nullptr;
    if (ShowExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmUnitsExport)), Open))
        return;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmUnitsExport>(&Application());
    Form->Center(nullptr);
    Form->ClassFormShow();
}
