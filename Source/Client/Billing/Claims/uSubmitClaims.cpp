/*
 * Lists the claim profiles with the count and charges of their waiting claims, and starts
 * printing, electronic transfer, validation or marking as sent for the focused one. RefreshList
 * loads the claims into FClaims and tallies them per profile into cdsProfiles, which feeds the
 * grid. The claim actions work on a copy of one profile's claims made by ProfileClaims, so FClaims
 * keeps the full list. UpdateActions fits the buttons to the focused row. Messages about changed
 * profiles, claim states or insurance companies lead to a new RefreshList unless one is running.
 */
#include "uSubmitClaims.h"

#include "uClaimData.h"
#include "uClaimSvcClient.h"
#include "uEDIPlugInManager.h"
#include "uEDITransaction.h"
#include "uEDITransactionRun.h"
#include "uEDIValidate.h"
#include "uPaperInclude.h"

#include "uBillingGlobals.h"
#include "uInsuranceData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditorBase.h"
#include "uZOLTMessageBox.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Currency.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmSubmitClaims, TfrmZOLTForm)

namespace {

QString ScText(const char *Source) {
    return QCoreApplication::translate("uSubmitClaims", Source);
}

constexpr int ScClaimProfilesChanged = 40;
constexpr int ScClaimStatesChanged = 46;
const QString ScClassName = QStringLiteral("TfrmSubmitClaims");

// Paper, electronic.
TCustomImageList *ScNewImages(TComponent *Owner) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    // The order fixes the image indexes used by the Type column: 0 for paper, 1 for electronic. A
    // missing image is replaced by a transparent one and not left out, because otherwise the
    // electronic image would move to index 0.
    for (const char *Name : {"FiledPaperSmall", "FiledElectronicSmall"}) {
        QImage Image = BillingGlobals() ? BillingGlobals()->Image(QLatin1String(Name)) : QImage();
        if (Image.isNull()) {
            Image = QImage(16, 16, QImage::Format_ARGB32);
            Image.fill(Qt::transparent);
        }
        Images->Add(Image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return Images;
}

} // namespace

TfrmSubmitClaims::TfrmSubmitClaims(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetName(QStringLiteral("frmSubmitClaims"));
    SetCaption(ScText("Submission / Status"));
    FClaims = std::make_unique<TdatClaimData>();
    FClaimSvc = std::make_unique<TClaimSvcClient>();

    cdsProfiles = new TClientDataSet(this);
    cdsProfiles->SetName(QStringLiteral("cdsProfiles"));
    cdsProfiles->FieldDefs().Add(QStringLiteral("CLAIMPROFILEID"), TFieldType::ftInteger);
    cdsProfiles->FieldDefs().Add(QStringLiteral("CLAIMPROFILENAME"), TFieldType::ftString, 100);
    cdsProfiles->FieldDefs().Add(QStringLiteral("NUMBEROFCLAIMS"), TFieldType::ftInteger);
    cdsProfiles->FieldDefs().Add(QStringLiteral("PAPERBASED"), TFieldType::ftBoolean);
    cdsProfiles->FieldDefs().Add(QStringLiteral("AMOUNT"), TFieldType::ftCurrency);
    cdsProfiles->FieldDefs().Add(QStringLiteral("CLAIMPROFILEINACTIVE"), TFieldType::ftBoolean);
    // Creates the data set in memory, empty but open, so that the grid and UpdateActions can use
    // it before the first refresh.
    cdsProfiles->CreateDataSet();
    dsrProfiles = new TDataSource(this);
    dsrProfiles->SetDataSet(cdsProfiles);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Creates an action, stores it in the given member and appends it to the toolbar, so the order
    // of the calls is the order of the buttons. Run is moved into the connection, which keeps it
    // for as long as the action is connected.
    const auto Act = [this](QAction **Target, const char *Name, const char *Caption,
                            std::function<void()> Run) {
        auto *A = new QAction(ScText(Caption), this);
        A->setObjectName(QLatin1String(Name));
        connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        tbrMain->addAction(A);
        *Target = A;
    };
    Act(&actPrint, "actPrint", "Print Claims", [this] { actPrintExecute(false); });
    Act(&actPreview, "actPreview", "Preview Claims", [this] { actPrintExecute(true); });
    Act(&actStartEDI, "actStartEDI", "Start EDI Transfer", [this] { actStartEDIExecute(); });
    Act(&actValidate, "actValidate", "Validate Claims", [this] { actValidateExecute(); });
    Act(&actMarkSent, "actMarkSent", "Mark Claims As Sent", [this] { actMarkSentExecute(); });
    tbrMain->addSeparator();
    Act(&actRefresh, "actRefresh", "Refresh", [this] { RefreshList(); });
    Act(&actEditProfile, "actEditProfile", "Edit Claim Profile",
        [this] { actEditProfileExecute(); });
    actRefresh->setIcon(
        QIcon(QPixmap::fromImage(ZOLTResImage(QStringLiteral("ZOLTRefreshSmall")))));
    Layout->addWidget(tbrMain);

    grdProfiles = new TdxDBGrid(this);
    grdProfiles->SetName(QStringLiteral("grdProfiles"));
    grdProfiles->setParent(Client);
    grdProfiles->SetDataSource(dsrProfiles);
    grdProfiles->SetKeyFieldName(QStringLiteral("CLAIMPROFILEID"));
    grdProfiles->SetOptions(DBGridOption(TDBGridOption::gopRowSelect) |
                            DBGridOption(TDBGridOption::gopColumnSizing));
    grdProfiles->SetShowFooter(true);
    TDBGridColumn *Kind = grdProfiles->CreateColumn(QStringLiteral("PAPERBASED"));
    Kind->SetName(QStringLiteral("colPaperBased"));
    Kind->SetCaption(ScText("Type"));
    Kind->SetWidth(44);
    Kind->SetKind(TDBGridColumnKind::gckImage);
    Kind->SetImages(ScNewImages(this));
    // Pairs each value of PAPERBASED with its image index from ScNewImages and a text.
    Kind->SetImageItems(
        {{Variant(true), 0, ScText("Paper")}, {Variant(false), 1, ScText("Electronic")}});
    // False sorts before true, so electronic profiles come first. The query in RefreshList orders
    // its rows the same way; change both together.
    Kind->SetSortOrder(TDBGridSortOrder::gsoAscending);
    TDBGridColumn *Name = grdProfiles->CreateColumn(QStringLiteral("CLAIMPROFILENAME"));
    Name->SetName(QStringLiteral("colClaimProfileName"));
    Name->SetCaption(ScText("Claim Profile"));
    Name->SetWidth(260);
    TDBGridColumn *Count = grdProfiles->CreateColumn(QStringLiteral("NUMBEROFCLAIMS"));
    Count->SetName(QStringLiteral("colNumberOfClaims"));
    Count->SetCaption(ScText("Claims"));
    Count->SetWidth(80);
    Count->SetSummaryFooterType(TDBGridSummaryKind::gskSum);
    Count->SetSummaryFooterFormat(QStringLiteral("0"));
    TDBGridColumn *Amount = grdProfiles->CreateColumn(QStringLiteral("AMOUNT"));
    Amount->SetName(QStringLiteral("colAmount"));
    Amount->SetCaption(ScText("Charges"));
    Amount->SetWidth(120);
    Amount->SetSummaryFooterType(TDBGridSummaryKind::gskSum);
    Amount->SetSummaryFooterFormat(QStringLiteral("$#,##0.00"));
    // A change of the focused row can switch between a paper and an electronic profile, or to one
    // without claims, so the buttons are worked out again.
    grdProfiles->OnChangeNode = [this](TObject *, int, int) {
        Guarded([this] { UpdateActions(); });
    };
    grdProfiles->OnDblClick = [this](TObject *) { Guarded([this] { actEditProfileExecute(); }); };
    Layout->addWidget(grdProfiles, 1);

    auto *Bar = new QHBoxLayout;
    Bar->setContentsMargins(4, 2, 4, 2);
    lblStatus = new QLabel(Client);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    pbProgress = new QProgressBar(Client);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setMaximumWidth(200);
    pbProgress->setTextVisible(false);
    Bar->addWidget(lblStatus, 1);
    Bar->addWidget(pbProgress);
    Layout->addLayout(Bar);
    // The list is still empty here, so this leaves just Refresh enabled until the first load.
    UpdateActions();
}

TfrmSubmitClaims::~TfrmSubmitClaims() = default;

bool TfrmSubmitClaims::Open(TEDIRASManagement *RASMgr, QWidget *) {
    // Kept as a plain pointer, handed to the transfer dialog and not freed here, so the object has
    // to outlive its use by this window.
    FRASMgr = RASMgr;
    // Shown before loading, so that the progress of RefreshList can be seen.
    ClassFormShow();
    RefreshList();
    return true;
}

// Shows progress in percent, limited to 0 to 100, and then handles pending events so that the
// window repaints during a long loop. Those events may include messages that ask for a refresh,
// which is why RefreshList sets FBusy while it runs.
void TfrmSubmitClaims::Status(int Progress, const QString &Text) {
    pbProgress->setValue(std::clamp(Progress, 0, 100));
    lblStatus->setText(Text);
    QCoreApplication::processEvents();
}

void TfrmSubmitClaims::RefreshList() {
    FBusy = true;
    // Its destructor clears the flag and the progress bar on every way out, also when a query
    // throws. A flag left set would make the message handlers ignore all later changes.
    struct TNotBusy {
        TfrmSubmitClaims &Form;
        ~TNotBusy() {
            Form.FBusy = false;
            Form.pbProgress->setValue(0);
        }
    } NotBusy{*this};
    cdsProfiles->EmptyDataSet();
    Status(0, ScText("Gathering claims to send, please wait..."));
    FClaims->GetClaims();
    {
        // Each profile first gets a row with no claims and no charges, which the loop below fills.
        // Flags are stored as text, "T" for true. The braces end the query's life before the
        // claims are counted.
        TZOLTAbstractQuery Profiles;
        Profiles.SQL()->SetText(QStringLiteral(
            "SELECT CLAIMPROFILEID, CLAIMPROFILENAME, CLAIMPROFILEINACTIVE, PAPERBASED FROM "
            "ClmProfl ORDER BY PAPERBASED = 'T', CLAIMPROFILENAME"));
        // In the grid's order, so that the first record is the first row shown.
        Profiles.Open();
        for (; !Profiles.Eof(); Profiles.Next())
            cdsProfiles->AppendRecord(
                {Variant(Profiles.FieldByName(QStringLiteral("CLAIMPROFILEID"))->AsInteger()),
                 Variant(Profiles.FieldByName(QStringLiteral("CLAIMPROFILENAME"))->AsString()),
                 Variant(0),
                 Variant(Profiles.FieldByName(QStringLiteral("PAPERBASED"))->AsString() == u"T"),
                 Variant(Currency()),
                 Variant(Profiles.FieldByName(QStringLiteral("CLAIMPROFILEINACTIVE"))->AsString() ==
                         u"T")});
    }
    TClientDataSet &Claims = *FClaims->cdsClaims;
    const int Total = Claims.RecordCount();
    int Done = 0;
    // Both references are fetched once and read whichever record is current, so they need no new
    // lookup per claim.
    TField &Profile = *Claims.FieldByName(QStringLiteral("ClaimProfileID"));
    TField &Amount = *Claims.FieldByName(QStringLiteral("TransactionAmount"));
    for (Claims.First(); !Claims.Eof(); Claims.Next()) {
        ++Done;
        // The body runs only when there is a claim, so Total is not 0 here. With three claims the
        // bar shows 33, 66 and 100.
        Status(int(std::trunc(double(Done) / Total * 100)),
               ScText("Gathering claims to send, please wait..."));
        // Makes the claim's profile the current row, which the edit below changes. A claim whose
        // profile is not in the list is skipped and does not enter the totals either.
        if (!cdsProfiles->Locate(QStringLiteral("CLAIMPROFILEID"), Variant(Profile.AsInteger())))
            continue;
        cdsProfiles->Edit();
        TField &Count = *cdsProfiles->FieldByName(QStringLiteral("NUMBEROFCLAIMS"));
        Count.SetAsInteger(Count.AsInteger() + 1);
        // The claim's amount is stored negative.
        TField &Sum = *cdsProfiles->FieldByName(QStringLiteral("AMOUNT"));
        // Subtracting turns the stored sign round: amounts of -80.00 and -45.50 bring the sum from
        // 0 to 80.00 and then to 125.50.
        Sum.SetAsCurrency(Sum.AsCurrency() - Amount.AsCurrency());
        cdsProfiles->Post();
    }
    // Removes inactive profiles that have no claims; an inactive one with claims still waiting
    // stays in the list. Deleting makes the following record current, so Next is called only when
    // nothing was deleted, or that record would be skipped untested.
    for (cdsProfiles->First(); !cdsProfiles->Eof();) {
        if (cdsProfiles->FieldByName(QStringLiteral("CLAIMPROFILEINACTIVE"))->AsBoolean() &&
            cdsProfiles->FieldByName(QStringLiteral("NUMBEROFCLAIMS"))->AsInteger() == 0)
            cdsProfiles->Delete();
        else
            cdsProfiles->Next();
    }
    // Totals are taken from the rows that remain. The deleted rows had no claims, so nothing is
    // lost by it.
    int Claimed = 0;
    Currency Charges;
    for (cdsProfiles->First(); !cdsProfiles->Eof(); cdsProfiles->Next()) {
        Claimed += cdsProfiles->FieldByName(QStringLiteral("NUMBEROFCLAIMS"))->AsInteger();
        Charges += cdsProfiles->FieldByName(QStringLiteral("AMOUNT"))->AsCurrency();
    }
    cdsProfiles->First();
    // The data set and the grid are both put on the first row, because FocusedProfileID tests the
    // grid's focus but reads the data set's current record. -1 stands for no focused row.
    grdProfiles->SetFocusedRow(cdsProfiles->RecordCount() > 0 ? 0 : -1);
    grdProfiles->setFocus();
    UpdateActions();
    // For 12 claims with charges of 1500 this reads "Claims: 12 for $1500.00"; the number is
    // written without a thousands separator.
    Status(
        0,
        ScText("Claims: %1 for $%2").arg(Claimed).arg(QString::number(Charges.ToDouble(), 'f', 2)));
    // Comes last, so that the finished list is already on screen behind the message. FBusy is
    // still set while the message is open.
    if (!FClaims->ClaimsReturnedTwice().isEmpty()) {
        QStringList Lines;
        for (const TClaimReturnedTwice &Claim : FClaims->ClaimsReturnedTwice())
            Lines << Claim.PatientName + QStringLiteral(": ") + Claim.Message;
        KelMsgBox(ScText("Problem"), ScText("Claims left out"),
                  ScText("These claims were left out of the list, so that none is sent twice:") +
                      QLatin1Char('\n') + Lines.join(QLatin1Char('\n')),
                  QString(), QString(), TZOLTMessageBoxKind::fkWarning,
                  TZOLTMessageBoxButtons::fbOk, 0, 0, false);
    }
}

// Gives 0 when the list is empty or no row has the focus; callers take only an ID above 0 as a
// profile.
int TfrmSubmitClaims::FocusedProfileID() const {
    if (cdsProfiles->RecordCount() == 0 || grdProfiles->FocusedRow() < 0)
        return 0;
    return cdsProfiles->FieldByName(QStringLiteral("CLAIMPROFILEID"))->AsInteger();
}

void TfrmSubmitClaims::UpdateActions() {
    // Any is tested first in the conditions below, so the fields are read only when there is a
    // current row.
    const bool Any = FocusedProfileID() > 0;
    const bool Paper = Any && cdsProfiles->FieldByName(QStringLiteral("PAPERBASED"))->AsBoolean();
    const bool HasClaims =
        Any && cdsProfiles->FieldByName(QStringLiteral("NUMBEROFCLAIMS"))->AsInteger() > 0;
    actMarkSent->setEnabled(HasClaims);
    actValidate->setEnabled(HasClaims);
    // A paper profile shows Print and Preview, an electronic one Start EDI and Validate. With no
    // profile focused the print buttons stay visible but disabled.
    actPrint->setVisible(!Any || Paper);
    actPreview->setVisible(!Any || Paper);
    actPrint->setEnabled(HasClaims);
    actPreview->setEnabled(HasClaims);
    actStartEDI->setVisible(Any && !Paper);
    actValidate->setVisible(Any && !Paper);
    // Also without claims: the run fetches responses.
    actStartEDI->setEnabled(Any);
    actEditProfile->setEnabled(Any);
}

// Returns a new list with the focused profile's claims, and the caller takes ownership of it. The
// shared claims are filtered for the copying, for profile 7 with "ClaimProfileID = 7". The filter
// has to be lifted on both ways out, because otherwise later calls would go on working with one
// profile's claims.
TdatClaimData *TfrmSubmitClaims::ProfileClaims() const {
    TClientDataSet &Claims = *FClaims->cdsClaims;
    Claims.SetFilter(QStringLiteral("ClaimProfileID = ") + QString::number(FocusedProfileID()));
    Claims.SetFiltered(true);
    auto List = std::make_unique<TdatClaimData>();
    try {
        List->CopyFrom(*FClaims);
    } catch (...) {
        Claims.SetFiltered(false);
        throw;
    }
    Claims.SetFiltered(false);
    Claims.SetFilter(QString());
    List->cdsClaims->First();
    return List.release();
}

void TfrmSubmitClaims::actPrintExecute(bool Preview) {
    const int ID = FocusedProfileID();
    if (ID <= 0)
        return;
    // Frees the copy if the profile or its interface is not found and an exception leaves the
    // block before the list is handed over.
    std::unique_ptr<TdatClaimData> List(ProfileClaims());
    // Failures are thrown and shown at one place at the end. EAbort is caught ahead of its base
    // class Exception, so an aborted run ends without a message.
    try {
        TdatInsuranceData Insurance;
        if (!Insurance.LookupClaimProfile(ID))
            throw Exception(ScClassName + QStringLiteral(": could not find claim profile!"));
        TZOLTAbstractQuery &Profile = *Insurance.qryClmProfl;
        // The profile names the paper form that prints it, and its stored parameters are passed on
        // as lines of text.
        const TInterfacePtr<IPaperIntf> Form =
            GetPaperIntf(Profile.FieldByName(QStringLiteral("CLAIMPROFILEINTERFACE"))->AsString());
        if (!Form)
            throw Exception(ScClassName + QStringLiteral(": Profile Interface not found!"));
        TStringList Params;
        Params.SetText(Profile.FieldByName(QStringLiteral("CLAIMPARAMS"))->AsString());
        // The form owns the list from this call on.
        if (!Form->PrintClaims(Params, Preview, List.release()))
            throw Exception(ScClassName + QStringLiteral(": Claim submission failed!"));
    } catch (const EAbort &) {
    } catch (const Exception &E) {
        ZOLTShowMessage(E.Message());
    }
}

void TfrmSubmitClaims::actStartEDIExecute() {
    const int ID = FocusedProfileID();
    if (ID <= 0)
        return;
    auto *Dialog = TfrmZOLTForm::CreateAppModal<TfrmEDITransaction>(&Application());
    // The copy is passed on as a plain pointer and not freed here; the same holds for validation.
    // It may hold no claims, since this action is also enabled for a profile without any.
    Dialog->Open(ID, ProfileClaims(), FRASMgr, this);
}

void TfrmSubmitClaims::actValidateExecute() {
    const int ID = FocusedProfileID();
    if (ID <= 0)
        return;
    auto *Validate = TfrmZOLTForm::Create<TfrmEDIValidate>(&Application());
    Validate->Open(ProfileClaims(), ID, this);
}

void TfrmSubmitClaims::actMarkSentExecute() {
    const int ID = FocusedProfileID();
    if (ID <= 0)
        return;
    const QString Name = cdsProfiles->FieldByName(QStringLiteral("CLAIMPROFILENAME"))->AsString();
    const bool Paper = cdsProfiles->FieldByName(QStringLiteral("PAPERBASED"))->AsBoolean();
    const QString Question =
        QStringLiteral("This will mark ALL \"Ready To Send\" claims for the %1 claim profile as "
                       "sent.\r\n\r\nAre you absolutely sure that you want to do this?")
            .arg(Name);
    // Any answer but Yes, closing the box included, leaves the claims untouched.
    if (KelMsgBox(ScText("Confirm"), ScText("Confirm"), Question, QString(), QString(),
                  TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 1, 0,
                  false) != TZOLTMessageBoxResult::frYes)
        return;
    std::unique_ptr<TdatClaimData> List(ProfileClaims());
    // The kind is "P" for a paper profile and "E" for an electronic one. Progress goes through
    // Status, so the window keeps handling events during the update.
    List->UpdateClaimStatus(
        QString(), Paper ? QStringLiteral("P") : QStringLiteral("E"), ID, 0,
        [this](int Progress, const QString &Text, bool &) { Status(Progress, Text); });
    Status(0, QString());
}

void TfrmSubmitClaims::actEditProfileExecute() {
    const int ID = FocusedProfileID();
    // Also reached by a double click, which does nothing when no profile is focused.
    if (ID > 0)
        ZOLTEditors()->EditorEdit(QStringLiteral("Claim Profiles"), QString::number(ID), nullptr);
}

void TfrmSubmitClaims::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                   TZOLTMessageParam Param2) {
    TfrmZOLTForm::HandMessage(Sender, Msg, Param1, Param2);
    // A message that arrives during a refresh is dropped, not queued. Without the test, one
    // handled inside Status could start a second RefreshList within the first and empty
    // cdsProfiles in the middle of the count.
    if ((Msg == ScClaimProfilesChanged || Msg == ScClaimStatesChanged) && !FBusy)
        RefreshList();
}

void TfrmSubmitClaims::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTForm::HandMessageEx(Sender, Msg);
    // The same rule for messages told apart by a type name; Msg is tested for null before its type
    // is asked.
    if (Msg && Msg->IsType(QStringLiteral("Insurance Companies")) && !FBusy)
        RefreshList();
}
