/*
 * Shows one refill request and sends the prescriber's answer to it. Open fetches the request
 * object and then the wide tblRequest row for the same ID; the summary, the pharmacy box, the
 * approval preset and the e-prescribing check all read that row through Column, so they must run
 * after it is open. The radio buttons and the PRN box drive ApplyVisibility. CheckValidity judges
 * the answer, and GoodClick packs it into a TRefillResponse, sends it and, for a denial with a new
 * prescription, opens the medication editor with the same response ID.
 */
#include "uRefillEditor.h"
#include "uMedicationEditorEx.h"
#include "uMedicationSvcClients.h"
#include "uPrescriptionRefillRequestIncludeShared.h"
#include "uRefillSvcClient.h"

#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "Common.Consts.Shared.h"
#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "RichText/RVBuilder.h"
#include "RichText/RVStyle.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QUuid>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmRefillEditor, TfrmZOLTChoice)

namespace {

// Translates under the context "uRefillEditor"; a text with no translation comes back as it is.
QString RfeText(const char *Source) {
    return QCoreApplication::translate("uRefillEditor", Source);
}

// The summary's sheet: normal lines and headings.
const TRVStyle &RfeSummaryStyle() {
    // Built once and kept, because the viewer and the document builder must work from the same
    // style numbers.
    static const TRVStyle Style = [] {
        TRVStyle S;
        // The default styles go first, so that the two added below get the numbers 0 and 1.
        S.TextStyles.clear();
        const auto Text = [&S](const char *Name, bool Bold, int Size) {
            TFontInfo F;
            F.StyleName = QLatin1String(Name);
            F.FontName = QStringLiteral("Arial");
            F.Size = Size;
            F.Bold = Bold;
            S.TextStyles.push_back(F);
        };
        Text("Normal text", false, 9);
        Text("Heading", true, 10);
        S.ParaStyles.clear();
        TParaInfo Para;
        Para.StyleName = QStringLiteral("Paragraph Style");
        S.ParaStyles.push_back(Para);
        return S;
    }();
    return Style;
}
// Indexes into TextStyles of RfeSummaryStyle; the order here must match the order of the Text
// calls there.
enum { rfeNormal, rfeHeading };

// May return nullptr, when there are no globals or they hold no format settings; each of the
// formatting helpers below then falls back to a plain form.
TZOLTFormatSettings *RfeFormats() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->FormatSettings.get() : nullptr;
}

// Without format settings the number is shown just as it is stored.
QString RfePhone(const QString &Number) {
    TZOLTFormatSettings *Formats = RfeFormats();
    return Formats ? Formats->FormatPhoneNumber(Number, QString()) : Number;
}

// A missing field and a null one both give an empty text, so the caller's label stands alone.
// Without format settings 9 March 2024 reads 03/09/2024.
QString RfeDate(TField *Field) {
    if (!Field || Field->IsNull())
        return QString();
    TZOLTFormatSettings *Formats = RfeFormats();
    return Formats ? Formats->FormatDate(Field->AsDateTime())
                   : DateTimeToQDateTime(Field->AsDateTime()).date().toString(u"MM/dd/yyyy");
}

// As RfeDate, with the time added; the fallback uses the 24-hour clock, so five past two in the
// afternoon ends in 14:05.
QString RfeDateTime(TField *Field) {
    if (!Field || Field->IsNull())
        return QString();
    TZOLTFormatSettings *Formats = RfeFormats();
    return Formats ? Formats->FormatDateTime(Field->AsDateTime())
                   : DateTimeToQDateTime(Field->AsDateTime()).toString(u"MM/dd/yyyy hh:mm");
}

} // namespace

// Builds the window without any request data: service clients and table first, then the summary on
// the left and the two fixed-width boxes on the right. No response is checked at the start, so the
// closing ApplyVisibility hides every field that belongs to one.
TfrmRefillEditor::TfrmRefillEditor(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(RfeText("Refill Response"));
    SetClientWidth(820);
    SetClientHeight(560);
    FRefillSvc = new TRefillSvcClient(this);
    FDrugSvc = new TDrugSvcClient(this);
    FAdapter = new TDARemoteDataAdapter(this);
    // The table loads through this adapter, so the refill service client has to exist before this
    // step.
    FAdapter->SetRemoteService(FRefillSvc->RemoteSvc());
    tblRequest = new TDAMemDataTable(this);
    tblRequest->SetName(QStringLiteral("tblRequest"));
    tblRequest->SetLogicalName(QStringLiteral("RefillEditor"));
    tblRequest->SetRemoteDataAdapter(FAdapter);
    // Added once here with an empty value; Open looks it up by this name and puts the real ID in.
    tblRequest->Params().Add(QStringLiteral("REFILLREQUESTID"))->SetValue(Variant(QString()));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QHBoxLayout(Client);
    Layout->setContentsMargins(6, 6, 6, 6);
    rvwSummary = new TRichViewEdit(Client);
    rvwSummary->setObjectName(QStringLiteral("rvwSummary"));
    rvwSummary->setReadOnly(true);
    rvwSummary->SetStyle(RfeSummaryStyle());
    Layout->addWidget(rvwSummary, 1);

    auto *Right = new QVBoxLayout;
    grpPharmacy = new QGroupBox(RfeText("Requesting Pharmacy"), Client);
    grpPharmacy->setObjectName(QStringLiteral("grpPharmacy"));
    auto *PharmacyLayout = new QVBoxLayout(grpPharmacy);
    const auto Label = [](QWidget *Parent, const char *Name) {
        auto *L = new QLabel(Parent);
        L->setObjectName(QLatin1String(Name));
        L->setWordWrap(true);
        return L;
    };
    lblPharmacyName = Label(grpPharmacy, "lblPharmacyName");
    QFont Bold = lblPharmacyName->font();
    Bold.setBold(true);
    lblPharmacyName->setFont(Bold);
    lblPharmacyAddress = Label(grpPharmacy, "lblPharmacyAddress");
    lblPharmacyPhone = Label(grpPharmacy, "lblPharmacyPhone");
    PharmacyLayout->addWidget(lblPharmacyName);
    PharmacyLayout->addWidget(lblPharmacyAddress);
    PharmacyLayout->addWidget(lblPharmacyPhone);
    Right->addWidget(grpPharmacy);

    // The box's caption as the system has always spelled it.
    grpResponse = new QGroupBox(RfeText("Refill Reponse"), Client);
    grpResponse->setObjectName(QStringLiteral("grpResponse"));
    auto *ResponseLayout = new QGridLayout(grpResponse);
    const auto Radio = [this](const char *Name, const char *Caption) {
        auto *R = new QRadioButton(RfeText(Caption), grpResponse);
        R->setObjectName(QLatin1String(Name));
        // The signal clicked comes from a click and not from setChecked, so code that checks one
        // of these buttons itself must call ApplyVisibility afterwards.
        connect(R, &QRadioButton::clicked, this,
                [this] { Guarded([this] { ApplyVisibility(); }); });
        return R;
    };
    rbApprove = Radio("rbApprove", "Approve");
    rbDeny = Radio("rbDeny", "Deny");
    rbDenyNew = Radio("rbDenyNew", "Deny and send new prescription");
    ResponseLayout->addWidget(rbApprove, 0, 0, 1, 2);
    ResponseLayout->addWidget(rbDeny, 1, 0, 1, 2);
    ResponseLayout->addWidget(rbDenyNew, 2, 0, 1, 2);
    chkPRN = new QCheckBox(RfeText("PRN"), grpResponse);
    chkPRN->setObjectName(QStringLiteral("chkPRN"));
    // The signal toggled also fires when PresetApproval changes the box from code, so the
    // dispensings field follows either way.
    connect(chkPRN, &QCheckBox::toggled, this, [this] { Guarded([this] { ApplyVisibility(); }); });
    ResponseLayout->addWidget(chkPRN, 3, 0, 1, 2);
    lblDispensings = new QLabel(RfeText("Total dispensings approved"), grpResponse);
    lblDispensings->setObjectName(QStringLiteral("lblDispensings"));
    edtDispensings = new QSpinBox(grpResponse);
    edtDispensings->setObjectName(QStringLiteral("edtDispensings"));
    // Zero can be entered but not approved: CheckValidity refuses it unless PRN is checked. A
    // value set from code is held to the same range, so 120 becomes 99.
    edtDispensings->setRange(0, 99);
    lblDispensings->setBuddy(edtDispensings);
    ResponseLayout->addWidget(lblDispensings, 4, 0);
    ResponseLayout->addWidget(edtDispensings, 4, 1);
    lblReason = new QLabel(RfeText("Reason"), grpResponse);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    cbxReason = new QComboBox(grpResponse);
    cbxReason->setObjectName(QStringLiteral("cbxReason"));
    // The blank first entry carries an empty code and is the initial choice, which lets
    // CheckValidity tell that no reason was picked.
    cbxReason->addItem(QString(), QString());
    const auto *Reasons = PrescriptionRefillRequestConsts::Instance()->RefillDeniedReasons;
    // The name is what the user sees; the ID travels as the item's data and is what GoodClick
    // sends as the denial code.
    for (int I = 0; I < Reasons->Count(); ++I)
        cbxReason->addItem(Reasons->GetItem(I)->Name(), Reasons->GetItem(I)->ID());
    cbxReason->setMinimumContentsLength(24);
    // The box asks for room for about 24 characters instead of its longest reason, so long texts
    // don't press against the fixed width of the group.
    cbxReason->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblReason->setBuddy(cbxReason);
    ResponseLayout->addWidget(lblReason, 5, 0, 1, 2);
    ResponseLayout->addWidget(cbxReason, 6, 0, 1, 2);
    lblNotes = new QLabel(RfeText("Notes to pharmacist"), grpResponse);
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    memNotes = new QPlainTextEdit(grpResponse);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    // Tab moves on to the next control instead of putting a tab character in the note.
    memNotes->setTabChangesFocus(true);
    // Lets eventFilter see the memo lose focus, which is when its text is trimmed.
    memNotes->installEventFilter(this);
    lblNotes->setBuddy(memNotes);
    ResponseLayout->addWidget(lblNotes, 7, 0, 1, 2);
    ResponseLayout->addWidget(memNotes, 8, 0, 1, 2);
    ResponseLayout->setRowStretch(8, 1);
    Right->addWidget(grpResponse, 1);
    Layout->addLayout(Right);
    grpPharmacy->setFixedWidth(300);
    grpResponse->setFixedWidth(300);
    ApplyVisibility();
}

// Defined here and not in the header, where TRefillRequest is only declared: the unique_ptr needs
// the full type to delete it.
TfrmRefillEditor::~TfrmRefillEditor() = default;

// Zero until Open has fetched a request.
int TfrmRefillEditor::PatientID() const {
    return FRequest ? FRequest->PatientID() : 0;
}

// A column that is missing, null or empty gives the same empty text, so a misspelled column name
// shows up as a blank and not as an error.
QString TfrmRefillEditor::Column(const char *Name) const {
    TField *Field = tblRequest->FindField(QLatin1String(Name));
    return Field && !Field->IsNull() ? Field->AsString() : QString();
}

bool TfrmRefillEditor::Open(const QString &RefillRequestID) {
    FRefillRequestID = RefillRequestID;
    try {
        // The server refuses a request that already has an answer by raising this exception; any
        // other failure goes on to the caller before the table is touched.
        FRequest = FRefillSvc->Svc->GetRefillRequest(RefillRequestID);
    } catch (const ERefillRequestAlreadyRespondedTo &) {
        AppMsgBox(RfeText("Problem"), RfeText("Problem"),
                  RfeText("This refill has already been responded to and cannot be responded to "
                          "again."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
        Close();
        return false;
    }
    // Closed before the parameter changes, so that opening it fetches the row for this request and
    // not the one held before.
    tblRequest->Close();
    tblRequest->Params()
        .FindParam(QStringLiteral("REFILLREQUESTID"))
        ->SetValue(Variant(RefillRequestID));
    tblRequest->Open();
    // One ID for each opening, 32 uppercase hex digits without dashes or braces. It is made here
    // and not in GoodClick, so sending again from the same window keeps the ID, and the new
    // prescription can refer to it.
    FRefillResponseID = QUuid::createUuid().toString(QUuid::Id128).toUpper();
    FillSummary();
    FillPharmacy();
    try {
        PresetApproval();
    } catch (const Exception &) {
        // The request shows what it holds; the answer's preset stays unset.
        ApplyVisibility();
        Show();
        // The window is already shown at this point, so the error is reported while the user can
        // still read the request behind it.
        throw;
    }
    CheckEPrescribable();
    ApplyVisibility();
    Show();
    return true;
}

// Rewrites the whole summary from tblRequest, which must be open. Clearing the document first
// means a second call replaces the text and doesn't add to it.
void TfrmRefillEditor::FillSummary() {
    QTextDocument &Doc = *rvwSummary->document();
    Doc.clear();
    TRVDocumentBuilder Builder(Doc, RfeSummaryStyle());
    bool First = true;
    const auto Heading = [&](const char *Text) {
        // A blank line goes before each heading but the first.
        if (!First)
            Builder.AddEmptyPara(rfeNormal, 0);
        First = false;
        Builder.AddNL(RfeText(Text), rfeHeading, 0);
    };
    const auto Line = [&](const QString &Text) { Builder.AddNL(Text, rfeNormal, 0); };
    const auto Address = [this](const char *Street, const char *Street2, const char *City,
                                const char *State, const char *Zip) {
        return ZOLTLib::BuildSingleLineAddress(Column(Street), Column(Street2), Column(City),
                                               Column(State), Column(Zip));
    };

    Heading("Requested At");
    Line(RfeDateTime(tblRequest->FindField(QStringLiteral("SENTDATETIME"))));
    Heading("Patient");
    Line(ZOLTLib::BuildName(Column("PATIENTFIRSTNAME"), Column("PATIENTMIDDLENAME"),
                            Column("PATIENTLASTNAME"), QString()));
    const QString Sex = Column("PATIENTSEX");
    // A code that the table doesn't know is shown as it came.
    const auto *SexItem = CommonConsts::Instance()->Sex->GetItemByID(Sex);
    Line(SexItem ? SexItem->Name() : Sex);
    Line(RfeText("DOB: ") + RfeDate(tblRequest->FindField(QStringLiteral("PATIENTBIRTHDATE"))));
    // The dispensed and the prescribed drug have the same columns under two prefixes, so one pass
    // serves both: C("QTY") reads DISPQTY first and PRESQTY second. A column added here must exist
    // under both.
    for (const char *Prefix : {"DISP", "PRES"}) {
        const auto C = [this, Prefix](const char *Name) {
            return Column(QByteArray(Prefix).append(Name).constData());
        };
        Heading(QByteArray(Prefix) == "DISP" ? "Dispensed" : "Prescribed");
        Line(C("DESCRIPTION"));
        Line(RfeText("SIG: ") + C("DIRECTIONS"));
        Line(RfeText("Quantity: ") + C("QTY") + u' ' + C("POTENCYUNITNAME"));
        const QString Qualifier = C("REFILLSQTYQUAL");
        const auto *Known =
            PrescriptionRefillRequestConsts::Instance()->RefillQuantityQualifier->GetItemByID(
                Qualifier);
        // The qualifier decides whether the count means anything. Empty gives "< Not Specified >",
        // a code outside the table is shown with a remark, N gives PRN, and only the remaining
        // known codes show REFILLS as a number, where a blank or non-numeric text reads 0. Unlike
        // PresetApproval, this doesn't fail on an unknown code.
        const QString Refills = Qualifier.isEmpty() ? RfeText("< Not Specified >")
                                : !Known            ? Qualifier + RfeText(" (not recognised)")
                                : Qualifier == QLatin1String("N")
                                    ? RfeText("PRN")
                                    : QString::number(C("REFILLS").toInt());
        Line(RfeText("Refills: ") + Refills);
        Line(RfeText("Written: ") +
             RfeDate(tblRequest->FindField(QLatin1String(Prefix) + QStringLiteral("WRITTENDATE"))));
        // Only T reads as substitutions allowed; any other value, a blank one included, reads as
        // dispense as written.
        Line(RfeText("Generics: ") + (C("SUBSALLOWED") == QLatin1String("T")
                                          ? RfeText("Substitutions allowed")
                                          : RfeText("Dispense as written")));
        const QString Note = C("NOTE").trimmed();
        Line(RfeText("Notes from Pharmacist: ") + (Note.isEmpty() ? RfeText("< None >") : Note));
    }
    Heading("Prescriber");
    Line(ZOLTLib::BuildName(Column("DOCFIRSTNAME"), Column("DOCMIDDLENAME"), Column("DOCLASTNAME"),
                            QString()));
    Line(Address("DOCSTREET", "DOCSTREET2", "DOCCITY", "DOCSTATE", "DOCZIPCODE"));
    Line(RfeText("Phone Number: ") + RfePhone(Column("DOCPHONENUMBER")));
}

void TfrmRefillEditor::FillPharmacy() {
    lblPharmacyName->setText(Column("PHARMNAME"));
    lblPharmacyAddress->setText(ZOLTLib::BuildSingleLineAddress(
        Column("PHARMSTREET"), Column("PHARMSTREET2"), Column("PHARMCITY"), Column("PHARMSTATE"),
        Column("PHARMZIPCODE")));
    lblPharmacyPhone->setText(RfeText("Phone") + u' ' + RfePhone(Column("PHARMPHONE")));
}

// An unknown qualifier stops the opening with the table's lookup error.
void TfrmRefillEditor::PresetApproval() {
    // The preset follows the dispensed drug's columns, not the prescribed one's. With a known
    // qualifier other than as-needed and DISPREFILLS of 3, PRN is cleared and the number becomes
    // 3.
    const QString Qualifier = Column("DISPREFILLSQTYQUAL");
    // With no qualifier nothing is preset, so in a new window the number stays 0 and the
    // prescriber must enter one before approving.
    if (Qualifier.isEmpty())
        return;
    const auto *Table = PrescriptionRefillRequestConsts::Instance()->RefillQuantityQualifier;
    // The typed lookup raises an error for an unknown code; Open catches it, shows the window and
    // passes it on.
    if (Table->GetItemTyped(Qualifier) == TDrugRefillQuantityQualifier::rqqAsNeeded) {
        chkPRN->setChecked(true);
    } else {
        chkPRN->setChecked(false);
        edtDispensings->setValue(Column("DISPREFILLS").toInt());
    }
}

// Decides whether Approve is offered; the two denials stay available either way. A drug without an
// NDC counts as e-prescribable, and the server is then not asked.
void TfrmRefillEditor::CheckEPrescribable() {
    const QString NDC = Column("DISPNDC").trimmed();
    FDrugIsEPrescribable = NDC.isEmpty() || FDrugSvc->Svc->IsDrugEPrescribableByNDC(NDC);
    rbApprove->setEnabled(FDrugIsEPrescribable);
    rbApprove->setText(FDrugIsEPrescribable
                           ? RfeText("Approve")
                           : RfeText("Approve") +
                                 QStringLiteral(" unavailable for controlled substance"));
}

// Derives what is shown from the buttons alone, so it can be called at any time. Deny shows the
// reason, Approve shows the PRN box and, unless that is checked, the number; either one shows the
// notes. Hiding a field doesn't clear it: a note typed under Deny is still there after a switch to
// Approve.
void TfrmRefillEditor::ApplyVisibility() {
    const bool Deny = rbDeny->isChecked() || rbDenyNew->isChecked();
    const bool Approve = rbApprove->isChecked();
    const bool Any = Deny || Approve;
    lblReason->setVisible(Deny);
    cbxReason->setVisible(Deny);
    chkPRN->setVisible(Approve);
    lblDispensings->setVisible(Approve);
    edtDispensings->setVisible(Approve && !chkPRN->isChecked());
    lblNotes->setVisible(Any);
    memNotes->setVisible(Any);
}

bool TfrmRefillEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == memNotes && Event->type() == QEvent::FocusOut) {
        const QString Trimmed = memNotes->toPlainText().trimmed();
        // Set only when trimming changes something, because setPlainText resets the cursor and the
        // undo history.
        if (Trimmed != memNotes->toPlainText())
            memNotes->setPlainText(Trimmed);
    }
    // The event is passed on and not consumed, so the memo still handles its own loss of focus.
    return TfrmZOLTChoice::eventFilter(Watched, Event);
}

bool TfrmRefillEditor::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    // As the memo's leaving would have it.
    if (const QString Trimmed = memNotes->toPlainText().trimmed();
        Trimmed != memNotes->toPlainText())
        memNotes->setPlainText(Trimmed);
    const bool Deny = rbDeny->isChecked() || rbDenyNew->isChecked();
    if (!Deny && !rbApprove->isChecked()) {
        IssueAtControl(grpResponse, RfeText("Problem"),
                       RfeText("You must choose a response for the request."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Approval needs PRN or a number from 1 to 99. With PRN checked the number is hidden and its
    // value doesn't matter.
    if (rbApprove->isChecked() && edtDispensings->value() == 0 && !chkPRN->isChecked()) {
        IssueAtControl(edtDispensings, RfeText("Problem"),
                       RfeText("Dispensings must be greater than greater than zero if approving."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Either a reason or a note is enough; this fails only when both are empty. A note of nothing
    // but spaces counts as empty.
    if (Deny && memNotes->toPlainText().trimmed().isEmpty() &&
        cbxReason->currentData().toString().isEmpty()) {
        IssueAtControl(cbxReason, RfeText("Problem"),
                       RfeText("When denying a refill request, you must specify a denial reason "
                               "and/or note."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmRefillEditor::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    {
        // Lives only for this block: the service gets its address for the call, and it is gone
        // before the medication editor opens.
        TRefillResponse Response;
        Response.SetRefillResponseID(FRefillResponseID);
        Response.SetRefillRequestID(FRefillRequestID);
        Response.SetDoctorID(FRequest->DoctorID());
        // Approve is what remains when neither denial is checked; CheckValidity refuses a form
        // with no choice, so that case must not get this far.
        Response.SetResponseAction(rbDeny->isChecked() ? TRefillResponseAction::rraDeny
                                   : rbDenyNew->isChecked()
                                       ? TRefillResponseAction::rraDenyNewToFollow
                                       : TRefillResponseAction::rraApprove);
        // A reason picked before switching to Approve is still in the hidden box, so visibility
        // decides whether it is sent. isVisible is also false while the window itself is hidden,
        // so this must be read while the form is on screen.
        Response.SetDenialReasonCode(cbxReason->isVisible() ? cbxReason->currentData().toString()
                                                            : QString());
        Response.SetRefillNotes(memNotes->toPlainText());
        // The value -1 stands for as needed; otherwise the number goes as entered, so 3 is sent as
        // 3.
        Response.SetNewRefillQuantity(chkPRN->isChecked() ? -1 : edtDispensings->value());
        const QString Qualifier = Column("DISPREFILLSQTYQUAL");
        // What the pharmacy asked for, in the same coding: N becomes -1 and a counted request its
        // number. A request without a qualifier gives 0, the same as a count of zero.
        Response.SetReqRefillQuantity(Qualifier.isEmpty() ? 0
                                      : Qualifier == QLatin1String("N")
                                          ? -1
                                          : Column("DISPREFILLS").toInt());
        FRefillSvc->Svc->RespondToRefill(&Response);
    }
    // Reached only when the answer was sent without an exception, so a failed send opens no new
    // prescription. The editor gets the pharmacy, location, doctor and patient of the request,
    // with FRefillResponseID to tie the prescription to this denial.
    if (rbDenyNew->isChecked()) {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmMedicationEditorEx>(&Application());
        Editor->Add(QString(), QString(), Column("PHARMNAME"), FRequest->PharmacyID(),
                    Column("RXREFERENCENUMBER"), FRefillResponseID, nullptr, FRequest->LocationID(),
                    FRequest->DoctorID(), FRequest->PatientID(), QString());
    }
}

TfrmRefillEditor *uRefillEditor::OpenRefillRequest(const QString &RefillRequestID) {
    // Open may close the window; the QPointer turns null if the form is destroyed, so no dangling
    // pointer is returned. An exception from Open passes through to the caller, and after a failed
    // preset the window stays up.
    QPointer<TfrmRefillEditor> Editor = TfrmZOLTForm::CreateMDI<TfrmRefillEditor>(&Application());
    if (!Editor->Open(RefillRequestID))
        return nullptr;
    return Editor;
}
