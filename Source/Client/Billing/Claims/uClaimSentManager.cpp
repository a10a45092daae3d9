#include "uClaimSentManager.h"
#include "uClaimSvcClient.h"
#include "uEDIStoredFiles.h"
#include "uEDILoadFromFileFuncAck.h"

#include "uBillingGlobals.h"
#include "uBillingNeighbourWindows.h"

#include "KVSvrBilling_Intf.h"
#include "uCentral.h"
#include "uObjectManagerInclude.h"
#include "uPatientEditor.h"
#include "uPatientProcedures.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTTimerPool.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

KV_DEFINE_CLASS(TfrmClaimSentManager, TfrmZOLTSearchExGrid)

namespace {

QString CsmText(const char *Source) {
    return QCoreApplication::translate("uClaimSentManager", Source);
}

// The focused batch's details wait this long after its last change.
constexpr int DetailDelay = 300;

const QString AllProfiles = QStringLiteral("-1");

bool AskedYes(const QString &Message) {
    return AppMsgBox(CsmText("Confirm"), CsmText("Question"), Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

void Inform(const QString &Message) {
    AppMsgBox(CsmText("Information"), CsmText("Information"), Message, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

} // namespace

TfrmClaimSentManager::TfrmClaimSentManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner)
    , FClaimSvcClient(std::make_unique<TClaimSvcClient>())
    , FDetailTimer(
          std::make_unique<TZOLTPendingTimerCall>([this] { Guarded([&] { LoadDetails(); }); })) {
    SetName(QStringLiteral("frmClaimSentManager"));
    SetCaption(CsmText("Claims Sent"));
    KeyField = QStringLiteral("BILLINGHISTORYID");
    UpdateClaimStatus = [this](std::int32_t PatientClaimID, const QString &Status) {
        FClaimSvcClient->ClaimSvc()->UpdateClaimStatus(PatientClaimID, Status);
    };
    SetAddEditDeleteDisable(true);

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(CsmText("Standard Criteria"));
    rowClaimProfile = insSearch->AddRow<TInspectorImageComboRow>(catStandard);
    rowClaimProfile->SetCaption(CsmText("Claim Profile"));
    rowStartDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowStartDate->SetCaption(CsmText("Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowEndDate->SetCaption(CsmText("End Date"));

    imgBatch = new TImageList(this);
    for (const char *Name : {"FiledElectronicSmall", "FiledPaperSmall", "ErrorSmall",
                             "NotPostedSmall", "GreenDot", "WarningSmall"})
        imgBatch->Add(BillingGlobals() ? BillingGlobals()->Image(QLatin1String(Name))
                                       : ZOLTResImage(QLatin1String(Name)));
    TDBGridColumn *Type = grdSearch->CreateColumn(QStringLiteral("BILLINGHISTORYTYPE"));
    Type->SetCaption(CsmText("Batch Type"));
    Type->SetKind(TDBGridColumnKind::gckImage);
    Type->SetImages(imgBatch);
    Type->SetImageItems({{Variant(QStringLiteral("E")), 0, CsmText("EDI")},
                         {Variant(QStringLiteral("P")), 1, CsmText("Paper")}});
    Type->SetWidth(90);
    TDBGridColumn *Profile = grdSearch->CreateColumn(QStringLiteral("CLAIMPROFILENAME"));
    Profile->SetCaption(CsmText("Claim Profile Name"));
    Profile->SetWidth(220);
    TDBGridColumn *When = grdSearch->CreateColumn(QStringLiteral("BILLINGHISTORYDATE"));
    When->SetCaption(CsmText("Date"));
    When->SetWidth(90);
    TDBGridColumn *Status = grdSearch->CreateColumn(QStringLiteral("BATCHSTATUS"));
    Status->SetCaption(CsmText("Status"));
    Status->SetKind(TDBGridColumnKind::gckImage);
    Status->SetImages(imgBatch);
    Status->SetImageItems({{Variant(QStringLiteral("R")), 2, CsmText("Rejected")},
                           {Variant(QStringLiteral("P")), 3, CsmText("Pending")},
                           {Variant(QStringLiteral("A")), 4, CsmText("Accepted")},
                           {Variant(QStringLiteral("E")), 5, CsmText("Accepted with Errors")}});
    Status->SetWidth(150);

    const auto Command = [this](QToolBar *Bar, QAction *&Item, const char *Name,
                                const char *Caption, void (TfrmClaimSentManager::*Run)()) {
        Item = Bar->addAction(CsmText(Caption));
        Item->setObjectName(QLatin1String(Name));
        connect(Item, &QAction::triggered, this, [this, Run] { Guarded([&] { (this->*Run)(); }); });
    };
    // The batch's own commands on a bar of their own: beside the manager's they would not fit.
    barBatch = new QToolBar(boxResults);
    barBatch->setObjectName(QStringLiteral("barBatch"));
    barBatch->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (auto *Layout = qobject_cast<QVBoxLayout *>(boxResults->layout()))
        Layout->insertWidget(std::max(0, Layout->indexOf(barManage)) + 1, barBatch);
    Command(barBatch, itmViewClaim, "itmViewClaim", "EDI Viewer (Claim)",
            &TfrmClaimSentManager::ViewClaimFile);
    Command(barBatch, itmViewFuncAck, "itmViewFuncAck", "EDI Viewer (Functional Acknowledgement)",
            &TfrmClaimSentManager::ViewFuncAck);
    Command(barBatch, itmLoadFuncAck, "itmLoadFuncAck", "Load FA from file",
            &TfrmClaimSentManager::LoadFuncAckFromFile);
    Command(barBatch, itmResubmit, "itmResubmit", "Resubmit Batch",
            &TfrmClaimSentManager::ResubmitBatch);

    // The visits of the focused batch, under the batches.
    pnlDetails = new QWidget(boxResults);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    auto *Details = new QVBoxLayout(pnlDetails);
    Details->setContentsMargins(0, 0, 0, 0);
    lblDetails = new QLabel(CsmText("  Transactions Sent in Batch"), pnlDetails);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    Details->addWidget(lblDetails);
    barDetails = new QToolBar(pnlDetails);
    barDetails->setObjectName(QStringLiteral("barDetails"));
    Command(barDetails, itmEditPatient, "itmEditPatient", "Edit Patient",
            &TfrmClaimSentManager::EditPatient);
    Command(barDetails, itmOpenInCentral, "itmOpenInCentral", "Open in Central",
            &TfrmClaimSentManager::OpenInCentral);
    Details->addWidget(barDetails);
    memDetails = new TMemDataSet(this);
    memDetails->SetName(QStringLiteral("memDetails"));
    memDetails->FieldDefs().Add(QStringLiteral("PATIENTID"), TFieldType::ftInteger);
    memDetails->FieldDefs().Add(QStringLiteral("TRANSACTIONID"), TFieldType::ftInteger);
    memDetails->FieldDefs().Add(QStringLiteral("PATIENTNAME"), TFieldType::ftString, 80);
    memDetails->FieldDefs().Add(QStringLiteral("TRANSACTIONDATE"), TFieldType::ftDateTime);
    memDetails->CreateDataSet();
    static_cast<TDateTimeField *>(memDetails->FieldByName(QStringLiteral("TRANSACTIONDATE")))
        ->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    dsrDetails = new TDataSource(this);
    dsrDetails->SetDataSet(memDetails);
    grdDetails = new TdxDBGrid(this);
    grdDetails->SetName(QStringLiteral("grdDetails"));
    grdDetails->setParent(pnlDetails);
    grdDetails->SetOption(TDBGridOption::gopEditing, false);
    grdDetails->SetDataSource(dsrDetails);
    grdDetails->CreateColumn(QStringLiteral("PATIENTID"))->SetCaption(CsmText("ID"));
    grdDetails->CreateColumn(QStringLiteral("TRANSACTIONID"))->SetVisible(false);
    TDBGridColumn *Patient = grdDetails->CreateColumn(QStringLiteral("PATIENTNAME"));
    Patient->SetCaption(CsmText("Patient"));
    Patient->SetWidth(240);
    grdDetails->CreateColumn(QStringLiteral("TRANSACTIONDATE"))->SetCaption(CsmText("Visit Date"));
    Details->addWidget(grdDetails, 1);
    pnlDetails->setMinimumHeight(160);
    if (auto *Layout = qobject_cast<QVBoxLayout *>(boxResults->layout())) {
        const int At = Layout->indexOf(sbrResultsFooter);
        Layout->insertWidget(At < 0 ? Layout->count() : At, pnlDetails);
    }
    ShowDetails(false);

    cdsSearch->AfterScroll = [this](TDataSet *) { BatchChanged(); };
}

TfrmClaimSentManager::~TfrmClaimSentManager() = default;

void TfrmClaimSentManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
        static_cast<TDateTimeField *>(memDetails->FieldByName(QStringLiteral("TRANSACTIONDATE")))
            ->SetDisplayFormat(Globals->FormatSettings->DateFormat);
    LoadProfiles();
}

void TfrmClaimSentManager::FormDestroy(TObject *Sender) {
    FDetailTimer->Stop();
    TfrmZOLTSearchExGrid::FormDestroy(Sender);
}

void TfrmClaimSentManager::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Sent Claims Management");
    else if (Kind == 3)
        Text = CsmText("Claims Sent");
    else if (Kind == 4)
        Text = CsmText("claim batch");
}

void TfrmClaimSentManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == 40)
        LoadProfiles();
}

void TfrmClaimSentManager::LoadProfiles() {
    // The choice survives the reload while its profile is still there.
    const QString Chosen = rowClaimProfile->Text();
    QStringList Values{AllProfiles};
    QStringList Names{CsmText("< All >")};
    if (ZOLTGlobals()) {
        TZOLTAbstractQuery Profiles;
        Profiles.SQL()->SetText(QStringLiteral(
            "SELECT ClaimProfileID, ClaimProfileName FROM ClmProfl ORDER BY ClaimProfileName"));
        Profiles.Open();
        for (; !Profiles.Eof(); Profiles.Next()) {
            Values << Profiles.FieldByName(QStringLiteral("ClaimProfileID"))->AsString();
            Names << Profiles.FieldByName(QStringLiteral("ClaimProfileName"))->AsString();
        }
    }
    rowClaimProfile->SetValues(Values);
    rowClaimProfile->SetDescriptions(Names);
    rowClaimProfile->SetText(Values.contains(Chosen) ? Chosen : AllProfiles);
}

std::int32_t TfrmClaimSentManager::ProfileID() const {
    bool Number = false;
    const int ID = rowClaimProfile->Text().trimmed().toInt(&Number);
    return Number ? ID : -1;
}

void TfrmClaimSentManager::ClearParams() {
    rowClaimProfile->SetText(AllProfiles);
    const TDateTime Today = Date();
    rowStartDate->SetDate(QDateToDateTime(DateTimeToQDate(Today).addMonths(-1)));
    rowEndDate->SetDate(Today);
    insSearch->SetFocusedRow(rowClaimProfile);
}

void TfrmClaimSentManager::FillSQLStringList(TStrings &SQL, bool ShowAll) {
    SQL.Add(QStringLiteral("SELECT BillHist.*, ClmProfl.ClaimProfileName FROM BillHist"));
    SQL.Add(QStringLiteral(
        "INNER JOIN ClmProfl ON (BillHist.ClaimProfileID = ClmProfl.ClaimProfileID)"));
    SQL.Add(QStringLiteral("WHERE (BillHist.BillingHistoryType = 'E' OR "
                           "BillHist.BillingHistoryType = 'P')"));
    if (ShowAll)
        return;
    if (!rowStartDate->IsNull())
        SQL.Add(QStringLiteral("AND BillHist.BILLINGHISTORYDATE >= :StartDate"));
    if (!rowEndDate->IsNull())
        SQL.Add(QStringLiteral("AND BillHist.BILLINGHISTORYDATE < :EndDate"));
    if (ProfileID() != -1)
        SQL.Add(QStringLiteral("AND BillHist.CLAIMPROFILEID = :ClaimProfileID"));
}

void TfrmClaimSentManager::FillSQLParams(bool ShowAll) {
    if (ShowAll)
        return;
    // The end date counts whole: a batch of that day at any time is in.
    if (!rowStartDate->IsNull())
        qrySearch->ParamByName(QStringLiteral("StartDate"))
            ->SetAsDateTime(DateOf(rowStartDate->Date()));
    if (!rowEndDate->IsNull())
        qrySearch->ParamByName(QStringLiteral("EndDate"))
            ->SetAsDateTime(TDateTime(DateOf(rowEndDate->Date()).Value() + 1));
    if (ProfileID() != -1)
        qrySearch->ParamByName(QStringLiteral("ClaimProfileID"))->SetAsInteger(ProfileID());
}

void TfrmClaimSentManager::GetResults(bool ShowAll) {
    FDetailTimer->Stop();
    FLoading = true;
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } Done{FLoading};
    TfrmZOLTSearchExGrid::GetResults(ShowAll);
    if (cdsSearch->Active())
        if (auto *Field = dynamic_cast<TDateTimeField *>(
                cdsSearch->FindField(QStringLiteral("BILLINGHISTORYDATE"))))
            Field->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
}

void TfrmClaimSentManager::UpdateFormInfo(bool Requery) {
    TfrmZOLTSearchExGrid::UpdateFormInfo(Requery);
    const bool HasRows = cdsSearch->Active() && !cdsSearch->IsEmpty();
    for (QAction *Item : {itmViewClaim, itmViewFuncAck, itmResubmit})
        Item->setEnabled(HasRows);
    if (!HasRows) {
        FDetailTimer->Stop();
        memDetails->EmptyDataSet();
        ShowDetails(false);
    } else {
        BatchChanged();
    }
}

void TfrmClaimSentManager::BatchChanged() {
    if (FLoading)
        return;
    FDetailTimer->Start(DetailDelay);
}

QString TfrmClaimSentManager::FocusedText(const char *Field) const {
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return QString();
    TField *Found = cdsSearch->FindField(QLatin1String(Field));
    return Found ? Found->AsString().trimmed() : QString();
}

QString TfrmClaimSentManager::FocusedBatchID() const {
    return FocusedText("BILLINGHISTORYID");
}

void TfrmClaimSentManager::LoadDetails() {
    const QString Batch = FocusedBatchID();
    memDetails->DisableControls();
    struct TEnable {
        TMemDataSet *Data;
        ~TEnable() { Data->EnableControls(); }
    } Enable{memDetails};
    memDetails->EmptyDataSet();
    if (!Batch.isEmpty()) {
        TZOLTAbstractQuery Visits;
        Visits.SQL()->SetText(QStringLiteral(
            "SELECT DISTINCT Trans.TransactionID, Trans.PatientID, Trans.DoctorID, "
            "Trans.TransactionDate, Trans.LocationID, Patients.FirstName, Patients.MiddleName, "
            "Patients.LastName, Patients.GoByName FROM Trans\n"
            "INNER JOIN BillHDt ON BillHDt.TransactionID = Trans.TransactionID\n"
            "LEFT JOIN Patients ON Patients.PatientID = Trans.PatientID\n"
            "WHERE BillHDt.BillingHistoryID = :BillingHistoryID\n"
            "ORDER BY Trans.TransactionDate, Trans.TransactionID"));
        Visits.ParamByName(QStringLiteral("BillingHistoryID"))->SetAsString(Batch);
        Visits.Open();
        const auto Text = [&Visits](const char *Name) {
            return Visits.FieldByName(QLatin1String(Name))->AsString();
        };
        for (; !Visits.Eof(); Visits.Next()) {
            memDetails->Append();
            memDetails->FieldByName(QStringLiteral("PATIENTID"))
                ->SetAsInteger(Visits.FieldByName(QStringLiteral("PatientID"))->AsInteger());
            memDetails->FieldByName(QStringLiteral("TRANSACTIONID"))
                ->SetAsInteger(Visits.FieldByName(QStringLiteral("TransactionID"))->AsInteger());
            memDetails->FieldByName(QStringLiteral("PATIENTNAME"))
                ->SetAsString(BuildPatientName(Text("FirstName"), Text("MiddleName"),
                                               Text("LastName"), Text("GoByName")));
            if (TField *Day = Visits.FieldByName(QStringLiteral("TransactionDate")); !Day->IsNull())
                memDetails->FieldByName(QStringLiteral("TRANSACTIONDATE"))
                    ->SetAsDateTime(Day->AsDateTime());
            memDetails->Post();
        }
    }
    memDetails->First();
    ShowDetails(true);
}

void TfrmClaimSentManager::ShowDetails(bool Loaded) {
    const bool Any = Loaded && !memDetails->IsEmpty();
    itmEditPatient->setEnabled(Any);
    itmOpenInCentral->setEnabled(Any);
}

std::int32_t TfrmClaimSentManager::FocusedDetailPatientID() const {
    if (memDetails->IsEmpty())
        return 0;
    return memDetails->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
}

void TfrmClaimSentManager::EditPatient() {
    if (const std::int32_t PatientID = FocusedDetailPatientID())
        EditPatientMDI(PatientID, this);
}

void TfrmClaimSentManager::OpenInCentral() {
    if (const std::int32_t PatientID = FocusedDetailPatientID())
        OpenCentral(PatientID, this);
}

void TfrmClaimSentManager::ViewStoredFile(const char *Field) {
    try {
        ViewStoredEDIFile(FocusedText(Field), this);
    } catch (const Exception &E) {
        // A batch whose file is no longer kept shows nothing.
        if (!IsUnknownObjManID(E))
            throw;
    }
}

void TfrmClaimSentManager::ViewClaimFile() {
    ViewStoredFile("OBJMANID");
}

void TfrmClaimSentManager::ViewFuncAck() {
    ViewStoredFile("FAOBJMANID");
}

void TfrmClaimSentManager::LoadFuncAckFromFile() {
    OpenEDILoadFromFileFuncAck();
}

void TfrmClaimSentManager::ResubmitBatch() {
    const QString Batch = FocusedBatchID();
    if (Batch.isEmpty())
        return;
    if (!AskedYes(CsmText("Are you sure you want to mark all claims in this batch Ready to Send "
                          "again?")))
        return;
    // The claims the batch itself sent, each once: not every claim of its visits.
    TZOLTAbstractQuery Claims;
    Claims.SQL()->SetText(QStringLiteral(
        "SELECT DISTINCT PatClaim.PatientClaimID, PatClaim.ClaimStatus FROM BillHDt\n"
        "INNER JOIN PatClaim ON PatClaim.PatientClaimID = BillHDt.PatientClaimID\n"
        "WHERE BillHDt.BillingHistoryID = :BillingHistoryID\n"
        "ORDER BY PatClaim.PatientClaimID"));
    Claims.ParamByName(QStringLiteral("BillingHistoryID"))->SetAsString(Batch);
    Claims.Open();
    std::vector<std::pair<std::int32_t, QString>> Rows;
    for (; !Claims.Eof(); Claims.Next())
        Rows.emplace_back(Claims.FieldByName(QStringLiteral("PatientClaimID"))->AsInteger(),
                          Claims.FieldByName(QStringLiteral("ClaimStatus"))->AsString());
    Claims.Close();
    int Kept = 0;
    {
        TZOLTSearchWaitCursor Wait;
        for (const auto &[ClaimID, Status] : Rows) {
            // A complete claim was settled; sending it again would bill it twice.
            if (Status == QLatin1String("C")) {
                ++Kept;
                continue;
            }
            if (Status != QLatin1String("R"))
                UpdateClaimStatus(ClaimID, QStringLiteral("R"));
        }
    }
    AppMessage(this, QString(), 46, 0, 0);
    if (Rows.empty())
        Inform(CsmText("This batch holds no claims that can be marked ready to send."));
    else if (Kept == 0)
        Inform(CsmText("All claims in this batch have been marked ready to send."));
    else
        Inform(CsmText("%1 of the %2 claims in this batch have been marked ready to send. %3 "
                       "complete claim(s) keep their status.")
                   .arg(int(Rows.size()) - Kept)
                   .arg(int(Rows.size()))
                   .arg(Kept));
}

void TfrmClaimSentManager::Add() {}
void TfrmClaimSentManager::Edit() {}
void TfrmClaimSentManager::Delete() {}

QWidget *NewSentClaimsPanel() {
    auto *Panel = new QWidget;
    Panel->setObjectName(QStringLiteral("pnlSentClaims"));
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *Form = TfrmZOLTForm::CreateEmbedded<TfrmClaimSentManager>(Panel);
    Layout->addWidget(Form);
    try {
        Form->Manage(nullptr);
    } catch (const EAbort &) {
        // Refused by the user's rights (the framework said so): the page stays empty, and the
        // workshop's other pages work on.
        delete Form;
    }
    return Panel;
}

namespace {

const struct TSentClaimsPageRegistrar {
    TSentClaimsPageRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::SentClaims), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(
                NewInterfaced<TZOLTEmbeddedFormWrapper>(NewSentClaimsPanel()));
        });
    }
    ~TSentClaimsPageRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::SentClaims), {});
    }
} SentClaimsPageRegistrar;

} // namespace
