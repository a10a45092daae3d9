/*
 * Shows a health record in exchange form as a tree beside its HTML, and exports, sends or
 * reconciles it. The content comes from the server by patient ID, from a file, or from a DIRECT
 * message; the latter two meet in LoadIncomingText. Parsing and rendering to HTML are done by the
 * service behind FClient, while FRenderer draws the tree from FDocument. FPatientID decides
 * whether export and send are enabled and FDocument whether reconcile is, so UpdateCommands has to
 * run after either changes. Reconciling hands FDocument over to the reconciliation window and
 * closes the viewer.
 */
#include "HealthInfoExchange.Data.Viewer.h"
#include "HealthInfoExchange.Data.RenderTreeList.h"
#include "HealthInfoExchange.SelectDIRECTMessage.h"
#include "HealthInfoExchange.Svc.Client.h"
#include "Reconciliation.Main.h"
#include "uHealthInfoExchangePersistentObjects.h"

#include "uChartTabCurrentHealth.h"
#include "uPatientManager.h"

#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"

#include "KVSvrCharts_Intf.h"

#include "RTL/Streams.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmHealthInfoExchangeDataViewer, TfrmZOLTChoice)

namespace {

QString HvText(const char *Source) {
    return QCoreApplication::translate("HealthInfoExchange.Data.Viewer", Source);
}

// One "@", a local part and a domain with a dot, nothing blank: what the server sends to.
bool ReadsAsDIRECTAddress(const QString &Address) {
    // Static, so the pattern is compiled once. The domain needs two or more non-empty parts:
    // "clinic" fails for want of a dot and "a..b" for its empty middle part. Dots in the local
    // part are allowed. Blanks fail anywhere, which is why the caller trims first.
    static const QRegularExpression Pattern(
        QStringLiteral("^[^@\\s\\x00-\\x1f]+@[^@\\s\\x00-\\x1f.]+(\\.[^@\\s\\x00-\\x1f.]+)+$"));
    return Pattern.match(Address).hasMatch();
}

// Uses the same format and the same word for a missing date as NullableDateText, because
// ReconcileWithPatient compares the two results as text.
QString DateText(const TZOLTPersistentDateTimeField &Date) {
    return Date.IsDefined() && !Date.IsNull()
               ? DateTimeToQDate(Date.Value()).toString(QStringLiteral("MM/dd/yyyy"))
               : HvText("unknown");
}

// A null pointer, a null date and a value below 1, such as 0, all count as no date.
QString NullableDateText(const TZOLTDateNullable *Date) {
    return Date && !Date->IsNull() && Date->Value().Value() >= 1
               ? DateTimeToQDate(Date->Value()).toString(QStringLiteral("MM/dd/yyyy"))
               : HvText("unknown");
}

} // namespace

TfrmHealthInfoExchangeDataViewer::TfrmHealthInfoExchangeDataViewer(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FRenderer(std::make_unique<THealthInfoExchangeDataRenderTreeList>())
    , FClient(std::make_unique<THealthInfoExchangeSvcClient>()) {
    SetCaption(HvText("Health Information Exchange Data Viewer"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));
    SetClientWidth(900);
    SetClientHeight(560);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(4, 4, 4, 4);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Ties a toolbar action to a member function, so a new command needs one more call here and a
    // method without parameters.
    const auto Add = [this](const char *Name, const char *Caption,
                            void (TfrmHealthInfoExchangeDataViewer::*Slot)()) {
        QAction *Action = tbrMain->addAction(HvText(Caption));
        Action->setObjectName(QLatin1String(Name));
        QObject::connect(Action, &QAction::triggered, this,
                         [this, Slot] { Guarded([&] { (this->*Slot)(); }); });
        return Action;
    };
    actOpen = Add("actOpen", "Open CCDA/CCR/CCD", &TfrmHealthInfoExchangeDataViewer::OpenFileClick);
    actGetDIRECT = Add("actGetDIRECT", "Get CCDA via DIRECT",
                       &TfrmHealthInfoExchangeDataViewer::GetViaDIRECTClick);
    actSendDIRECT = Add("actSendDIRECT", "Send CCDA via DIRECT",
                        &TfrmHealthInfoExchangeDataViewer::SendViaDIRECTClick);
    actReconcile =
        Add("actReconcile", "Reconcile", &TfrmHealthInfoExchangeDataViewer::ReconcileClick);
    actExport = Add("actExport", "Export CCDA", &TfrmHealthInfoExchangeDataViewer::ExportClick);
    Layout->addWidget(tbrMain);
    splMain = new QSplitter(Qt::Horizontal, Client);
    splMain->setObjectName(QStringLiteral("splMain"));
    tlsMain = new TdxTreeList(this);
    tlsMain->SetName(QStringLiteral("tlsMain"));
    tlsMain->setParent(splMain);
    tlsMain->SetOption(TTreeListOption::aoRowSelect, true);
    splMain->addWidget(tlsMain);
    webMain = new QTextBrowser(splMain);
    webMain->setObjectName(QStringLiteral("webMain"));
    // A received document's links lead nowhere from here.
    webMain->setOpenLinks(false);
    webMain->setOpenExternalLinks(false);
    splMain->addWidget(webMain);
    splMain->setSizes({420, 480});
    Layout->addWidget(splMain, 1);
    // Drawing no document still creates the column, so the tree has its heading before anything is
    // loaded.
    FRenderer->Render(tlsMain, nullptr);

    OnChooseOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, HvText("Open"), QString(),
                                            HvText("XML Files (*.xml);;All Files (*)"));
    };
    OnChooseSaveFile = [this](const QString &DefaultName) {
        return QFileDialog::getSaveFileName(this, HvText("Save"), DefaultName,
                                            HvText("XML Files (*.xml);;All Files (*.*)"));
    };
    OnAskDIRECTAddress = [this]() -> std::optional<QString> {
        bool Ok = false;
        const QString Text =
            QInputDialog::getText(this, HvText("Destination"), HvText("Enter DIRECT email address"),
                                  QLineEdit::Normal, QString(), &Ok);
        // Cancel gives no value, while OK on an empty box gives an empty string.
        // SendViaDIRECTClick drops the first silently and answers the second with a message.
        return Ok ? std::optional<QString>(Text) : std::nullopt;
    };
    OnConfirm = [](const QString &Question) {
        return KelMsgBox(HvText("Confirm"), HvText("Confirm"), Question, QString(), QString(),
                         TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                         false) == TZOLTMessageBoxResult::frYes;
    };
    // Has to come after the actions are created, as it dereferences them. With no patient and no
    // document yet, export, send and reconcile start disabled.
    UpdateCommands();
}

TfrmHealthInfoExchangeDataViewer::~TfrmHealthInfoExchangeDataViewer() = default;

// The record is loaded before the window is shown, so a failing fetch leaves no half-filled viewer
// on the screen.
TfrmHealthInfoExchangeDataViewer *
TfrmHealthInfoExchangeDataViewer::OpenNew(std::int32_t PatientID) {
    auto *Viewer =
        TfrmZOLTForm::CreateMDISizeable<TfrmHealthInfoExchangeDataViewer>(&Application());
    // The pointer turns null if the viewer is destroyed while the record loads, which keeps the
    // handler below from releasing it a second time.
    QPointer<TfrmHealthInfoExchangeDataViewer> Guard(Viewer);
    try {
        Viewer->SetPatientID(PatientID);
    } catch (...) {
        if (Guard)
            Guard->Release();
        // Rethrown so that the caller learns of the failure once the window has been released.
        throw;
    }
    Viewer->ClassFormShow();
    return Viewer;
}

// Tree and HTML come from separate requests: the tree from GetPatientHIE, the HTML from the export
// text run through the parser for incoming files. An ID of 0 is fetched too, though export and
// send stay disabled because they need an ID above 0.
void TfrmHealthInfoExchangeDataViewer::SetPatientID(std::int32_t PatientID) {
    FPatientID = PatientID;
    if (PatientID >= 0) {
        std::unique_ptr<TROBinaryMemoryStream> Stream = FClient->Svc()->GetPatientHIE(PatientID);
        if (Stream) {
            TBytesStream Bytes(Stream->Bytes());
            LoadData(Bytes);
        }
        // The record as the recipient of an export would read it.
        webMain->setHtml(FClient->Svc()->ParseIncomingFileHumanReadable(
            FClient->Svc()->ExportCCDAFile(PatientID)));
    }
    UpdateCommands();
}

// Takes ownership and frees the previous document; the renderer just borrows the new one. The
// commands are not refreshed here, so callers run UpdateCommands afterwards, as SetPatientID and
// LoadIncomingText do.
void TfrmHealthInfoExchangeDataViewer::LoadData(std::unique_ptr<THealthInfoExchange> Document) {
    FDocument = std::move(Document);
    FRenderer->Render(tlsMain, FDocument.get());
    tlsMain->FullExpand();
    // Each line whole: the pane scrolls sideways rather than cutting a long one.
    tlsMain->resizeColumnToContents(0);
}

void TfrmHealthInfoExchangeDataViewer::LoadData(TStream &Stream) {
    // Rewound first, because a stream that has just been filled or read may stand at its end.
    Stream.SetPosition(0);
    LoadData(THealthInfoExchange::FromStream(Stream));
}

// The two conditions are independent. After a file is opened in the viewer of patient 7, reconcile
// works on that file, while export and send still concern patient 7's own record.
void TfrmHealthInfoExchangeDataViewer::UpdateCommands() {
    const bool HasPatient = FPatientID > 0;
    actExport->setEnabled(HasPatient);
    actSendDIRECT->setEnabled(HasPatient);
    actReconcile->setEnabled(FDocument != nullptr);
}

void TfrmHealthInfoExchangeDataViewer::ShowInvalidFile() {
    ZOLTShowMessage(HvText("Invalid file type - no parser found to process this file.  Please "
                           "make sure file is a valid CCDA, CCD, or CCR format."));
}

void TfrmHealthInfoExchangeDataViewer::LoadIncomingText(const QString &Text) {
    // The old document, tree and HTML go before the new text is parsed, so a rejected file is not
    // mistaken for the one shown before it.
    FDocument.reset();
    FRenderer->Render(tlsMain, nullptr);
    webMain->clear();
    FLastText = Text;
    // An empty rendering is how the service says that no parser took the text, and the second
    // request is then spared.
    const QString Html = FClient->Svc()->ParseIncomingFileHumanReadable(Text);
    if (Html.isEmpty()) {
        ShowInvalidFile();
        UpdateCommands();
        return;
    }
    webMain->setHtml(Html);
    std::unique_ptr<TROBinaryMemoryStream> Stream = FClient->Svc()->ParseIncomingFile(Text);
    // A rendering without a document to read: the file is not one this viewer can use.
    if (!Stream || Stream->Bytes().isEmpty()) {
        webMain->clear();
        ShowInvalidFile();
        UpdateCommands();
        return;
    }
    TBytesStream Bytes(Stream->Bytes());
    LoadData(Bytes);
    UpdateCommands();
}

void TfrmHealthInfoExchangeDataViewer::OpenFileClick() {
    const QString FileName = OnChooseOpenFile ? OnChooseOpenFile() : QString();
    if (FileName.isEmpty())
        return;
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(
            HvText("The file %1 could not be read: %2").arg(FileName, File.errorString()));
    LoadIncomingText(QString::fromUtf8(File.readAll()));
}

// The list stays owned here and is lent to the dialog while it is open. If no message is chosen,
// LoadIncomingText is not called and the current document remains.
void TfrmHealthInfoExchangeDataViewer::GetViaDIRECTClick() {
    std::unique_ptr<TDIRECTMessageList> Messages = FClient->Svc()->GetDIRECTMessageList();
    const std::optional<std::int32_t> MessageID =
        TfrmHealthInfoExchangeSelectDIRECTMessage::Choose(this, Messages.get());
    if (MessageID)
        LoadIncomingText(FClient->Svc()->GetDIRECTMessageAttachment(*MessageID));
}

void TfrmHealthInfoExchangeDataViewer::SendViaDIRECTClick() {
    // The method is public and can be called without the action, so the state is tested again.
    // Enabled also means that FPatientID is above 0.
    if (!actSendDIRECT->isEnabled())
        return;
    const std::optional<QString> Address = OnAskDIRECTAddress ? OnAskDIRECTAddress() : std::nullopt;
    if (!Address)
        return;
    // The trimmed form is the one checked, shown in the question and sent to; the refusal message
    // quotes the text as typed.
    const QString To = Address->trimmed();
    // A record leaves the practice only to an address, and only when the user says so.
    if (!ReadsAsDIRECTAddress(To)) {
        ZOLTShowMessage(HvText("\"%1\" is not a DIRECT address.").arg(*Address));
        return;
    }
    // A missing OnConfirm counts as a no, so nothing is sent without an answer.
    if (!OnConfirm || !OnConfirm(HvText("Send the patient's record to %1?").arg(To)))
        return;
    FClient->Svc()->SendCCDAViaDIRECT(FPatientID, To);
    ZOLTShowMessage(HvText("Message sent!"));
}

void TfrmHealthInfoExchangeDataViewer::ReconcileClick() {
    if (!FDocument) {
        ZOLTShowMessage(HvText("There is no document to reconcile: open one first."));
        return;
    }
    // The viewer passes itself as the receiver of the choice, which comes back through
    // ZOLTSearchSelectResult and goes on to ReconcileWithPatient.
    SelectPatient(this, this);
}

void TfrmHealthInfoExchangeDataViewer::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                              TZOLTSearchCancel &) {
    ReconcileWithPatient(ID.AsInteger());
}

void TfrmHealthInfoExchangeDataViewer::ReconcileWithPatient(std::int32_t PatientID) {
    if (!FDocument || PatientID <= 0)
        return;
    std::unique_ptr<THIE> Chart = FClient->Svc()->GetHIE(PatientID);
    // Refers into FDocument, so it must not be used once the document has been moved out below.
    const uPatientPersistentObjects::TPatient &Incoming = *FDocument->Patient();
    const QString ChartName = Chart->FirstName() + QLatin1Char(' ') + Chart->LastName();
    const QString DocumentName = Incoming.FirstName() + QLatin1Char(' ') + Incoming.LastName();
    const QString ChartBirth = NullableDateText(Chart->BirthDate());
    const QString DocumentBirth = DateText(*Incoming.BirthDate());
    // Case and outer blanks do not count: "ANN LEE" matches "Ann Lee". If the name or the birth
    // date differs, the user must agree, and with OnConfirm unset a difference ends the attempt.
    const bool SameName =
        ChartName.trimmed().compare(DocumentName.trimmed(), Qt::CaseInsensitive) == 0;
    if ((!SameName || ChartBirth != DocumentBirth) &&
        (!OnConfirm ||
         !OnConfirm(
             HvText("The document is of %1, born %2; the chosen patient is %3, born %4.  "
                    "Reconcile the document with this patient?")
                 .arg(DocumentName.trimmed(), DocumentBirth, ChartName.trimmed(), ChartBirth))))
        return;
    auto *Window = TfrmZOLTForm::CreateMDISizeable<TfrmReconciliationMain>(&Application());
    // The window becomes the document's owner here and FDocument is left null, so this comes after
    // the last use of Incoming.
    Window->Open(PatientID, ChartName.trimmed(), this, std::move(FDocument));
    // Redrawn empty because the viewer no longer has a document to show.
    FRenderer->Render(tlsMain, nullptr);
    ZOLTFormClose(mrOk);
}

void TfrmHealthInfoExchangeDataViewer::ExportClick() {
    if (!actExport->isEnabled())
        return;
    const QString FileName =
        OnChooseSaveFile ? OnChooseSaveFile(QStringLiteral("CCR.xml")) : QString();
    if (FileName.isEmpty())
        return;
    // Fetched after a file name has been chosen, so a cancel makes no request. An empty text is
    // reported as a failure and no file is touched.
    const QString Text = FClient->Svc()->ExportCCDAFile(FPatientID);
    if (Text.isEmpty()) {
        ZOLTShowMessage(HvText("The XML file could not be saved."));
        return;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit, so an existing file
    // keeps its content if opening, writing or committing fails.
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text.toUtf8()) < 0 || !File.commit()) {
        ZOLTShowMessage(HvText("The XML file could not be saved."));
        return;
    }
    ZOLTShowMessage(HvText("The XML file was successfully saved."));
}

// SetPatientID is not called, so the patient ID stays at -1 and the viewer opens empty, ready for
// a file or a DIRECT message.
void THIEWrapper::Execute(const QString &) {
    TfrmZOLTForm::CreateMDISizeable<TfrmHealthInfoExchangeDataViewer>(&Application())
        ->ClassFormShow();
}

void HealthInfoExchangeDataViewer::Register() {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QString::fromLatin1(ItemID);
    Item->Title = HvText("Health Information Exchange");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<THIEWrapper>());
    });
    // The chart opens the viewer through this hook and so needs no direct tie to the class. Unlike
    // the QuickNav item, it comes with a patient.
    ChartsSummaryWindows().OpenHealthInfoExchange = [](std::int32_t PatientID) {
        TfrmHealthInfoExchangeDataViewer::OpenNew(PatientID);
    };
}

void HealthInfoExchangeDataViewer::Unregister() {
    // Emptied so that the chart does not keep a function whose code goes away with the module.
    ChartsSummaryWindows().OpenHealthInfoExchange = {};
    ZOLTLibPlugIn()->RemovePlugInItem(QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav),
                                      QString::fromLatin1(ItemID));
}
