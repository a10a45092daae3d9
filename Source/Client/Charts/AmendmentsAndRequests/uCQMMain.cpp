/*
 * Shows clinical quality measures for a provider and a period, with the figures worked out by the
 * server. The constructor builds the criteria panel and lists the available measures, all ticked.
 * View sends the criteria, reads the returned stream into a report object and adds one row per
 * measure; SaveToFile sends the same criteria but has the server produce a file, which is then
 * fetched through a transfer queue. Without the application's globals the window still opens, with
 * an empty measure list.
 */
#include "uCQMMain.h"

#include "CQM.PersistentObjects.h"

#include "uPracticeSelectDataFrames.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTSelectDataHandler.h"

#include "KelButton.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Types.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmCQMMain, TfrmZOLTDBForm)

using namespace CQM::PersistentObjects;

namespace {

QString CqText(const char *Source) {
    return QCoreApplication::translate("uCQMMain", Source);
}

// The application's percent format; the defaults without globals.
QString CqPercent(Currency Percent) {
    // Both the globals and their format settings may be absent; the static defaults are created
    // only when first needed.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
        return Globals->FormatSettings->FormatPercent(Percent);
    static const TZOLTFormatSettings Defaults;
    return Defaults.FormatPercent(Percent);
}

} // namespace

TfrmCQMMain::TfrmCQMMain(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(CqText("Clinical Quality Measures Dashboard"));
    FCQMSvcModule = std::make_unique<TZOLTROSvcClientDataModule>(nullptr, QStringLiteral("CQMSvc"));
    // The service is obtained from the module's connection, so it must be released before the
    // module; the destructor sees to that.
    FCQMSvc = FCQMSvcModule->RemoteSvc()->GetService<ICQMSvc>();

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QHBoxLayout(Client);
    auto *Left = new QWidget(Client);
    Left->setObjectName(QStringLiteral("pnlCriteria"));
    Left->setFixedWidth(400);
    auto *LeftLayout = new QVBoxLayout(Left);
    LeftLayout->setContentsMargins(0, 0, 0, 0);
    LeftLayout->addWidget(new QLabel(CqText("Provider"), Left));
    fraProvider = new TDoctorSelectDataFrame(this);
    fraProvider->SetName(QStringLiteral("fraProvider"));
    fraProvider->SetParent(Left);
    // Called by hand once the frame has its name and parent; the same order is used for the date
    // frame below.
    fraProvider->AfterConstruction();
    LeftLayout->addWidget(fraProvider);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDates->SetParent(Left);
    fraDates->AfterConstruction();
    // Presets the period, so View has dates to send before the user picks any.
    fraDates->ThisYear();
    LeftLayout->addWidget(fraDates);
    LeftLayout->addWidget(new QLabel(CqText("Select CQMs"), Left));
    lstCQMs = new QListWidget(Left);
    lstCQMs->setObjectName(QStringLiteral("lstCQMs"));
    LeftLayout->addWidget(lstCQMs, 1);
    auto *Buttons = new QHBoxLayout;
    btnView = new TKelButton(this);
    btnView->setObjectName(QStringLiteral("btnView"));
    btnView->setParent(Left);
    btnView->SetCaption(CqText("View"));
    btnView->OnClick = [this](TObject *) { View(); };
    Buttons->addWidget(btnView);
    btnSaveToFile = new TKelButton(this);
    btnSaveToFile->setObjectName(QStringLiteral("btnSaveToFile"));
    btnSaveToFile->setParent(Left);
    btnSaveToFile->SetCaption(CqText("Save to File"));
    btnSaveToFile->OnClick = [this](TObject *) { SaveToFile(); };
    Buttons->addWidget(btnSaveToFile);
    LeftLayout->addLayout(Buttons);
    Layout->addWidget(Left);

    tvResults = new QTreeWidget(Client);
    tvResults->setObjectName(QStringLiteral("tvResults"));
    tvResults->setRootIsDecorated(false);
    // No initial population column: the result carries no such count.
    tvResults->setHeaderLabels({CqText("Description"), CqText("Numerator"), CqText("Denominator"),
                                CqText("Exclusions"), CqText("Exceptions"), CqText("Rate")});
    tvResults->header()->setStretchLastSection(false);
    tvResults->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int C = 1; C < 6; ++C)
        tvResults->header()->setSectionResizeMode(C, QHeaderView::ResizeToContents);
    Layout->addWidget(tvResults, 1);

    if (ZOLTGlobals()) {
        FCQMIDList = FCQMSvc->GetAvailableCQMIDList();
        // A null list is tested in the loop condition and simply leaves the box empty.
        for (int I = 0; FCQMIDList && I < FCQMIDList->Count(); ++I) {
            const TZOLTIDNamePair *Pair = FCQMIDList->GetItems(I);
            auto *Item = new QListWidgetItem(Pair->Name(), lstCQMs);
            // The ID is kept out of sight beside the visible name; CheckedIDs reads it back from
            // the same role.
            Item->setData(Qt::UserRole, Pair->ID());
            Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
            Item->setCheckState(Qt::Checked);
        }
    }
    resize(1100, 560);
}

TfrmCQMMain::~TfrmCQMMain() {
    // Drops the service explicitly while the module still exists, whatever the order in which the
    // members are declared.
    FCQMSvc.reset();
}

void TfrmCQMMain::AfterConstruction() {
    TfrmZOLTDBForm::AfterConstruction();
    if (ZOLTGlobals())
        SelectDataHandler()->GetData();
}

// Returns the IDs in list order. With nothing ticked the result is empty, and View and SaveToFile
// pass it on as it is.
QStringList TfrmCQMMain::CheckedIDs() const {
    QStringList IDs;
    for (int I = 0; I < lstCQMs->count(); ++I)
        if (lstCQMs->item(I)->checkState() == Qt::Checked)
            IDs << lstCQMs->item(I)->data(Qt::UserRole).toString();
    return IDs;
}

void TfrmCQMMain::View() {
    const TZOLTSearchWaitCursor Wait;
    // The old rows and report go before the request, so a failed call cannot leave earlier figures
    // standing beside new criteria.
    tvResults->clear();
    FAggregate.reset();
    // Held locally until it has been read in full: an exception during reading leaves FAggregate
    // empty rather than half filled.
    auto Report = std::make_unique<TCQMAggregateReport>();
    TZOLTStringArray IDs;
    for (const QString &ID : CheckedIDs())
        IDs.Add(ID);
    std::unique_ptr<TROBinaryMemoryStream> Stream =
        FCQMSvc->GetCQMResults(fraDates->Values()->StartDate(), fraDates->Values()->EndDate(),
                               fraProvider->DataIDInteger(), &IDs);
    // Without a stream the report keeps its initial state and is still taken over, so the loop
    // below needs no null test for it.
    if (Stream)
        TZOLTPersistentReaderBinary().ReadObjectFromStream(*Stream, Report.get());
    FAggregate = std::move(Report);
    for (int I = 0; I < FAggregate->MeasureList()->Count(); ++I) {
        const TQRDAAggregate &M = *FAggregate->MeasureList()->Items(I);
        const TAggregate &A = *M.Aggregate();
        // The tree given as parent owns the row and deletes it at the next clear.
        new QTreeWidgetItem(tvResults, {M.CMSID() + QStringLiteral(" - ") + M.Name(),
                                        QString::number(A.Numerator()->TotalCount()),
                                        QString::number(A.Denominator()->TotalCount()),
                                        QString::number(A.DenExclusions()->TotalCount()),
                                        QString::number(A.DenExceptions()->TotalCount()),
                                        CqPercent(A.PerformanceRate())});
    }
}

QString TfrmCQMMain::PromptForFileName() {
    QString Name = QFileDialog::getSaveFileName(this, CqText("Save to File"), QString(),
                                                CqText("Zip files (*.zip)"));
    // Cancelling gives an empty name, which must stay empty for SaveToFile to notice. Otherwise
    // "report" becomes "report.zip", while "report.ZIP" is left alone.
    if (!Name.isEmpty() && !Name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        Name += QStringLiteral(".zip");
    return Name;
}

void TfrmCQMMain::SaveToFile() {
    // Asked first, so that cancelling costs no work on the server and no wait cursor covers the
    // dialog.
    const QString FileName = PromptForFileName();
    if (FileName.isEmpty())
        return;
    const TZOLTSearchWaitCursor Wait;
    TZOLTStringArray IDs;
    for (const QString &ID : CheckedIDs())
        IDs.Add(ID);
    // The server answers with an identifier, not the file itself; the transfer queue needs it to
    // find the file.
    const QString FileID =
        FCQMSvc->GenerateCQMResults(fraDates->Values()->StartDate(), fraDates->Values()->EndDate(),
                                    fraProvider->DataIDInteger(), &IDs);
    TZOLTROSvcClientDataModule Queue(nullptr, QStringLiteral("ServerToClientFileTransferQueueSvc"));
    TZOLTServerToClientFileTransferQueueSvcHelper Transfer(
        Queue.RemoteSvc()->GetService<IZOLTServerToClientFileTransferQueueSvc>());
    // A false result becomes an exception, so an incomplete download is not mistaken for a saved
    // file.
    if (!Transfer.GetFile(FileID, FileName))
        throw Exception(CqText("The file did not arrive whole from the server."));
}

void TCQMMainWrapper::Execute(const QString &) {
    TfrmZOLTForm::CreateMDISizeable<TfrmCQMMain>(&Application())->ClassFormShow();
}
