/*
 * Edits one distribution of a payment: how much of it goes to the lines of a charge, with the
 * insurance write-off and adjustment codes that belong to it, or an amount put on no charge. Open,
 * reached through the registrar at the end, creates the window and runs Add or Edit, which fill
 * the line item frame; a remitted claim is matched to a charge and fills it too. The frame's lines
 * and cdsPayInsAdj hold the user's work until SaveChanges writes everything in one batch. The ids
 * kept from loading (FOldLinkedTransID, FOldPatientID, FLinkedWriteOffID) tell the save what has
 * moved, so they must be set after a load and renewed after a commit. Header figures and the
 * payment date come from the payment editor that owns the payment.
 */
#include "uPaymentDistributionEditor.h"
#include "uFrameLineItemEditing.h"
#include "uLedgerApplyEditor.h"
#include "uPaymentInsuranceAdjustmentCodeEditor.h"
#include "uRemitData.h"
#include "uTransactionLockRule.h"

#include "uAccounting.h"
#include "uAccountingConsts.h"
#include "uLegacyData.h"
#include "uRichViewEditSubform.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTUIHelper.h"
#include "ZOLT.DB.Lib.h"

#include "KelButton.h"
#include "uZOLTButtonEdit.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

KV_DEFINE_CLASS(TfrmPaymentDistributionEditor, TfrmZOLTEditor)

namespace {

// Looks the text up under one fixed translation context, so the literals passed in must match the
// entries of that context exactly.
QString PdText(const char *Source) {
    return QCoreApplication::translate("uPaymentDistributionEditor", Source);
}

std::int32_t PdNextID(const char *Column, const char *Table) {
    return ZOLTGlobals()->NextAutonumberID(QLatin1String(Column), QLatin1String(Table));
}

// Whole cents of the remittance tables as an amount, exactly.
Currency PdCents(std::int64_t Cents) {
    // Integer arithmetic throughout, so no rounding creeps in as long as Scale is a multiple of
    // 100. With a Scale of 10000 the factor is 100, and 1250 cents become the raw value 125000,
    // which is 12.50.
    return Currency::FromRaw(Cents * (Currency::Scale / 100));
}

// Id128 gives 32 hexadecimal digits without braces or dashes, which just fills the 32 characters
// that INSURANCEADJUSTMENTCODEID has in cdsPayInsAdj.
QString PdGuid() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

} // namespace

// One hook shared by all windows of this class, handed out by reference so that a caller can
// assign it. It starts empty, hence the test before each call in SaveChanges. An exception thrown
// by the hook takes the same way out as a failed save step.
std::function<void(const char *Step)> &TfrmPaymentDistributionEditor::SaveStepHook() {
    static std::function<void(const char *)> Hook;
    return Hook;
}

// Builds the window and its empty datasets; no distribution is loaded yet. Add or Edit has to
// follow before the window is of use, and both expect the frame, the tabs and cdsPayInsAdj to
// exist.
TfrmPaymentDistributionEditor::TfrmPaymentDistributionEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(PdText("Payment Distribution Editor"));
    TableName = QStringLiteral("Trans");
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose,
                              TZOLTEditorButton::oebHelp}));
    SetKeyField(QStringLiteral("TransactionID"));
    cdsMain->FieldDefs().Add(QStringLiteral("TransactionID"), TFieldType::ftInteger);

    // Working copy of the distribution's adjustment codes. The code editor and the remittance
    // prefill change these rows in memory, and the PayInsAdj table sees them when WritePayInsAdj
    // runs in the save.
    cdsPayInsAdj = new TClientDataSet(this);
    cdsPayInsAdj->SetName(QStringLiteral("cdsPayInsAdj"));
    for (const char *Name : {"INSURANCEADJUSTMENTCODEID", "GROUPCODE", "ADJUSTMENTCODE"})
        cdsPayInsAdj->FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 32);
    for (const char *Name : {"TRANSACTIONID", "LINKEDSUBTRANSACTIONID"})
        cdsPayInsAdj->FieldDefs().Add(QLatin1String(Name), TFieldType::ftInteger);
    cdsPayInsAdj->FieldDefs().Add(QStringLiteral("ADJUSTMENTAMOUNT"), TFieldType::ftCurrency);
    // Creating the dataset also opens it, so LoadPayInsAdj, NewRecord and PrefillPayInsAdj can
    // empty and append without opening it first.
    cdsPayInsAdj->CreateDataSet();

    resize(820, 640);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *ClientLayout = new QVBoxLayout(Client);
    pgePaymentEditor = new QTabWidget(Client);
    pgePaymentEditor->setObjectName(QStringLiteral("pgePaymentEditor"));
    ClientLayout->addWidget(pgePaymentEditor);
    tabDistribution = new QWidget(pgePaymentEditor);
    pgePaymentEditor->addTab(tabDistribution, PdText("Distribution Information"));
    tabComments = new QWidget(pgePaymentEditor);
    pgePaymentEditor->addTab(tabComments, PdText("Comments"));
    // The comments editor is built the first time its tab is shown, so a distribution whose
    // comments are never looked at doesn't pay for it. The work runs inside Guarded because an
    // exception must not travel out through Qt's signal delivery.
    connect(pgePaymentEditor, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (pgePaymentEditor->widget(Index) == tabComments)
                ShowComments();
        });
    });
    auto *Page = new QVBoxLayout(tabDistribution);
    auto *Header = new QGridLayout;
    // Puts the caption in the given column and the value label in the one after it, and returns
    // the value label. Callers therefore pass even columns, 0 and 2, which leaves 1 and 3 for the
    // values and the stretch below.
    const auto AddHeader = [&](const char *Caption, int Row, int Column) {
        Header->addWidget(new QLabel(PdText(Caption), tabDistribution), Row, Column);
        auto *Value = new QLabel(tabDistribution);
        Header->addWidget(Value, Row, Column + 1);
        return Value;
    };
    lblTotalAmount = AddHeader("Total Amount:", 0, 0);
    lblPaymentDate = AddHeader("Payment Date:", 1, 0);
    lblPaymentType = AddHeader("Payment Type:", 2, 0);
    lblAmountDistributed = AddHeader("Amount Distributed:", 0, 2);
    lblAmountLeft = AddHeader("Amount Left:", 1, 2);
    Header->setColumnStretch(1, 1);
    Header->setColumnStretch(3, 1);
    Page->addLayout(Header);
    // Created with this form as owner, then moved into the tab, so that the frame belongs to the
    // form but is laid out on the distribution page.
    fraLineItemEditing = TZOLTFrame::Create<TfraLineItemEditing>(this);
    fraLineItemEditing->setParent(tabDistribution);
    fraLineItemEditing->setObjectName(QStringLiteral("fraLineItemEditing"));
    Page->addWidget(fraLineItemEditing, 1);
    // A default set of columns; Open replaces it with the ones named in its request before any
    // data is loaded.
    fraLineItemEditing->SetLineItemColumns(
        {TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff, TLineItemColumn::lcInsReason});
    fraLineItemEditing->SetColumnTitle(TLineItemColumn::lcPayment, PdText("Payment"));
    // A distribution may stand without a charge. SaveChanges stores such a one with a linked
    // transaction and a doctor of 0 and takes its amount from NonLineItemAmount.
    fraLineItemEditing->SetAllowUnapplied(true);
    // The frame's lines live in a dataset of their own, so a change there wouldn't touch cdsMain.
    // Putting the main row in edit mode and setting the modified flag makes a change to a line
    // count as a change to the distribution.
    fraLineItemEditing->OnModify = [this](TObject *) {
        ZOLTDBLib::EditMode(cdsMain);
        SetModified(true);
    };

    bbnEditAdjCodes = new TKelButton(this);
    bbnEditAdjCodes->SetName(QStringLiteral("bbnEditAdjCodes"));
    bbnEditAdjCodes->SetParent(pnlZOLTEditorSideBar);
    bbnEditAdjCodes->SetBounds(4, 241, 85, 25);
    bbnEditAdjCodes->SetCaption(PdText("Edit Adj Codes"));
    bbnEditAdjCodes->OnClick = [this](TObject *) { EditAdjCodesClick(); };
    // Save and Add gets its own handler because, while remittances are being posted, it has to go
    // on to the next claim and not just to a blank record.
    bbnSaveAndAdd->OnClick = [this](TObject *) { SaveAndAddClick(); };
}

// Ties this window to the payment editor it works for. Once that editor is destroyed there is no
// payment left to distribute, so this window cancels itself. Each call with an editor adds a
// connection, which is why SaveAndAddClick goes to the base Add and doesn't pass through here
// again.
void TfrmPaymentDistributionEditor::SetPaymentEditor(TfrmPaymentEditor *Parent) {
    PaymentEditor = Parent;
    if (Parent)
        connect(Parent, &QObject::destroyed, this, [this] {
            // While this window is itself being torn down, a cancel would start a second closing,
            // so it is skipped.
            if (!Releasing())
                Guarded([this] { Cancel(true); });
        });
}

// Clears the payment editor's pointer to this window, which would otherwise dangle after the
// window has gone.
TfrmPaymentDistributionEditor::~TfrmPaymentDistributionEditor() {
    if (PaymentEditor)
        PaymentEditor->frmPaymentDistributionEditor = nullptr;
}

// Gives 0 when no row is loaded, so callers can test for a positive id without looking at the
// dataset's state first.
std::int32_t TfrmPaymentDistributionEditor::TransactionID() const {
    return cdsMain->Active() && !cdsMain->IsEmpty()
               ? cdsMain->FieldByName(QStringLiteral("TransactionID"))->AsInteger()
               : 0;
}

// The base class answers first, so its text stands for the kinds not handled below. Kind 3 gets
// the name in title case, kind 4 the same in lower case, and kind 2 is deliberately emptied.
void TfrmPaymentDistributionEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = PdText("Payment Distribution");
    else if (Kind == 4)
        Text = PdText("payment distribution");
    else if (Kind == 2)
        Text = QString();
}

// -- opening

bool TfrmPaymentDistributionEditor::Add(std::int32_t APatientID, const QString &ARemitClaimID,
                                        TfrmPaymentEditor *AParentForm) {
    // Has to come before the base Add: NewRecord takes the transaction date and the payment's id
    // from PaymentEditor.
    SetPaymentEditor(AParentForm);
    if (!ZOLTCheckPermission(ClassName(), QLatin1String(TransactionsPermission),
                             TZOLTPermissionFlag::perAdd, false)) {
        Close();
        return false;
    }
    // Showing is held back until the totals and the patient or claim are filled in, so the user
    // doesn't see a half-loaded window. The caller's setting is put back afterwards and decides
    // whether the form is shown at the end.
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    {
        const TWaitCursor Wait;
        TfrmZOLTEditor::Add(AParentForm);
        ShowTotals();
        // A patient id takes precedence over a claim id; with neither, the window opens blank. The
        // result of MatchRemitClaim is not used, so a claim without a matching charge still opens
        // the window and the user can choose the charge by hand.
        if (APatientID > 0)
            fraLineItemEditing->SetApplyPatientID(APatientID);
        else if (!ARemitClaimID.isEmpty())
            MatchRemitClaim(ARemitClaimID);
        // FEditing is what makes SaveChanges take the id of the new row from cdsMain instead of
        // FTransactionID.
        FEditing = false;
    }
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : true;
}

bool TfrmPaymentDistributionEditor::Edit(std::int32_t TransactionID,
                                         std::int32_t LinkedTransactionID, std::int32_t PatientID,
                                         std::int32_t LinkedWriteOffID,
                                         TfrmPaymentEditor *AParentForm) {
    // Opens a stored distribution. Without the edit permission the view permission is enough, but
    // then the window is read-only; with neither it closes and returns false.
    SetPaymentEditor(AParentForm);
    bool ReadOnlyNow = false;
    if (!ZOLTCheckPermission(ClassName(), QLatin1String(TransactionsPermission),
                             TZOLTPermissionFlag::perEdit, false)) {
        if (!ZOLTCheckPermission(ClassName(), QLatin1String(TransactionsPermission),
                                 TZOLTPermissionFlag::perView, true)) {
            Close();
            return false;
        }
        ReadOnlyNow = true;
    }
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    try {
        const TWaitCursor Wait;
        TfrmZOLTEditor::Edit(TransactionID, AParentForm);
        // The row may be gone by the time it is opened. The method then returns false without
        // showing anything, and Open cancels the window.
        if (!cdsMain->Active() || cdsMain->IsEmpty()) {
            AutoShowForm = Shown;
            return false;
        }
        // The ledger's lock rules can withhold editing from a user who has the permission. They
        // are consulted only if the window isn't read-only already, since they can't loosen that.
        if (!ReadOnlyNow && TransactionEditAccess(TransactionID, *LedgerLockChecks()) !=
                                TTransactionEditAccess::teaEdit)
            ReadOnlyNow = true;
        if (ReadOnlyNow)
            SetReadOnly(true);
        const auto Field = [this](const char *Name) {
            return cdsMain->FieldByName(QLatin1String(Name));
        };
        // The frame is loaded from the stored row's own patient, location, amount and type. The
        // charge and the write-off come from the caller.
        fraLineItemEditing->EditExistingTransaction(
            Field("TransactionID")->AsInteger(), LinkedTransactionID, LinkedWriteOffID,
            Field("PatientID")->AsInteger(), Field("LocationID")->AsInteger(),
            Field("TransactionAmount")->AsCurrency(), Field("TransactionType")->AsString());
        FEditing = true;
        ShowTotals();
        // These four remember the state before the user's changes. SaveChanges compares them with
        // the frame to see whether the distribution moved to another charge or patient, and
        // recalculates the former ones as well.
        FTransactionID = TransactionID;
        FOldLinkedTransID = LinkedTransactionID;
        FOldPatientID = PatientID;
        FLinkedWriteOffID = LinkedWriteOffID;
        // Filling the frame is not a change by the user, so whatever was flagged during the load
        // is dropped.
        SetModified(false);
    } catch (...) {
        // A failed load must not leave the showing switched off or a half-filled window open; the
        // error itself goes on to the caller.
        AutoShowForm = Shown;
        Close();
        throw;
    }
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : true;
}

// Fills a blank distribution: a posted ledger row of type P with amount 0, linked to no charge.
// The ids kept from loading go back to 0, because after Save and Add they would still name the
// previous distribution, and the next save would take its charge and write-off for this one's.
void TfrmPaymentDistributionEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    FOldLinkedTransID = FOldPatientID = FTransactionID = FLinkedWriteOffID = 0;
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    Field("TransactionAmount")->SetAsCurrency(Currency());
    Field("TransactionType")->SetAsString(QStringLiteral("P"));
    Field("PostStatus")->SetAsString(QStringLiteral("P"));
    Field("HasComments")->SetAsString(QStringLiteral("F"));
    Field("LinkedTransactionID")->SetAsInteger(0);
    Field("UserID")->SetAsInteger(LedgerApply::LoggedInUser());
    if (PaymentEditor) {
        // The distribution carries the payment's own day, without a time. DetailID holds the
        // payment's id and is the link from this ledger row to its payment.
        Field("TransactionDate")->SetAsDateTime(DateOf(PaymentEditor->PaymentDate()));
        Field("DetailID")->SetAsInteger(PaymentEditor->PaymentID());
    }
    // The comments editor outlives the record when the window is used for several in a row, so it
    // has to be refilled from the new, blank field or it would show the last record's text.
    if (FComments)
        FComments->RefreshFromField();
    cdsPayInsAdj->EmptyDataSet();
}

void TfrmPaymentDistributionEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // A row being inserted has no stored codes yet. Passing -1 matches no positive id, so the
    // working copy simply ends up empty.
    LoadPayInsAdj(cdsMain->State() == TDataSetState::dsInsert ? -1 : TransactionID());
    // Read from the field and not from the comments editor, which doesn't exist until its tab has
    // been opened.
    ShowCommentsTabImage(
        *pgePaymentEditor, tabComments,
        !cdsMain->FieldByName(QStringLiteral("TransactionComments"))->AsString().isEmpty());
}

// Copies the payment editor's figures as they are at the moment of the call; nothing here updates
// them later. After a save it must run again once LoadPaymentList has been through, as
// SaveAndAddClick does. Without a payment editor the labels stay as they were.
void TfrmPaymentDistributionEditor::ShowTotals() {
    if (!PaymentEditor)
        return;
    lblTotalAmount->setText(LedgerApply::MoneyText(PaymentEditor->PaymentAmount()));
    TZOLTGlobals *Globals = ZOLTGlobals();
    lblPaymentDate->setText(Globals && Globals->FormatSettings
                                ? Globals->FormatSettings->FormatDate(PaymentEditor->PaymentDate())
                                : QString());
    lblPaymentType->setText(GetPaymentTypeName(PaymentEditor->PaymentType()));
    lblAmountDistributed->setText(LedgerApply::PlainText(PaymentEditor->Applied));
    lblAmountLeft->setText(LedgerApply::PlainText(PaymentEditor->LeftOver()));
}

void TfrmPaymentDistributionEditor::ShowComments() {
    // One comments editor serves the window's whole life. NewRecord refreshes it for a new record,
    // so it must not be built twice. The caption is passed as a function because the patient can
    // change while the window is open.
    if (FComments)
        return;
    FComments = EmbedCommentsEditor(
        tabComments, *cdsMain, QStringLiteral("TransactionComments"), this,
        [this] { return PdText("Payment Comments: ") + fraLineItemEditing->PatientName(); },
        [this] {
            SetModified(true);
            ShowCommentsTabImage(*pgePaymentEditor, tabComments, !FComments->IsEmpty());
        });
}

// -- adjustment codes

void TfrmPaymentDistributionEditor::LoadPayInsAdj(std::int32_t Transaction) {
    // Replaces the working copy with the stored codes, so unsaved changes to them are lost; it
    // belongs after an open or a finished save.
    cdsPayInsAdj->EmptyDataSet();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT INSURANCEADJUSTMENTCODEID, GROUPCODE, TRANSACTIONID, ADJUSTMENTCODE, "
        "ADJUSTMENTAMOUNT, LINKEDSUBTRANSACTIONID FROM PayInsAdj WHERE TransactionID = "
        ":TransactionID"));
    Query.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(Transaction);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        cdsPayInsAdj->Append();
        // Values are carried over as variants under the same column names on both sides, without
        // going through typed accessors that would turn a null into 0 or an empty text.
        for (const char *Name : {"INSURANCEADJUSTMENTCODEID", "GROUPCODE", "ADJUSTMENTCODE",
                                 "TRANSACTIONID", "LINKEDSUBTRANSACTIONID", "ADJUSTMENTAMOUNT"})
            cdsPayInsAdj->FieldByName(QLatin1String(Name))
                ->SetValue(Query.FieldByName(QLatin1String(Name))->Value());
        cdsPayInsAdj->Post();
    }
}

void TfrmPaymentDistributionEditor::EditAdjCodesClick() {
    // Codes are edited for the selected line, so without lines there is nothing to open.
    if (fraLineItemEditing->cdsLineItems->IsEmpty())
        return;
    const std::int32_t Line =
        fraLineItemEditing->cdsLineItems->FieldByName(QStringLiteral("SubTransactionID"))
            ->AsInteger();
    auto *Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmPaymentInsuranceAdjustmentCodeEditor>(&Application());
    // The code editor gets this window's own dataset, not a copy. Its changes land in cdsPayInsAdj
    // and are stored with the next save of the distribution.
    Editor->SetParentRows(cdsPayInsAdj);
    Editor->Edit(TransactionID(), Line, this);
    // Marks the distribution as modified when the code editor goes away, whether or not a code was
    // changed. With this window as the context object, Qt drops the connection if this window is
    // destroyed first.
    connect(Editor, &QObject::destroyed, this, [this] { SetModified(true); });
}

// The remitted claim's adjustment codes as the distribution's own, to be edited before the save:
// a line's to the charge line it filled, the claim's to none.
void TfrmPaymentDistributionEditor::PrefillPayInsAdj(const QString &RemitClaimID) {
    // Works in two passes: first it pairs the remitted lines with charge lines, then it copies the
    // adjustments using those pairs. The charge's lines must already be in the frame, or each
    // adjustment ends up on no line.
    cdsPayInsAdj->EmptyDataSet();
    // From the remitted line's id to the charge line's SubTransactionID, with 0 for no line.
    std::map<QString, std::int32_t> LineOf;
    TdatRemitData Remit;
    TClientDataSet *Lines = fraLineItemEditing->cdsLineItems;
    if (Remit.LookupRemitLineItemsByRemitClaim(RemitClaimID))
        for (TZOLTAbstractQuery *Items = Remit.qryRemitLineItems; !Items->Eof(); Items->Next()) {
            const QString Code = Items->FieldByName(QStringLiteral("PROCEDURECODE"))->AsString();
            std::int32_t Line = 0;
            for (Lines->First(); !Lines->Eof(); Lines->Next())
                if (Lines->FieldByName(QStringLiteral("ProcedureCode"))->AsString() == Code) {
                    const std::int32_t Key =
                        Lines->FieldByName(QStringLiteral("SubTransactionID"))->AsInteger();
                    const bool Taken =
                        std::any_of(LineOf.begin(), LineOf.end(),
                                    [Key](const auto &L) { return L.second == Key; });
                    if (!Taken) {
                        Line = Key;
                        break;
                    }
                }
            LineOf[Items->FieldByName(QStringLiteral("REMITLINEITEMID"))->AsString()] = Line;
        }
    Lines->First();
    // Takes the adjustments of the claim itself (type C) and those of its lines (type L) in one
    // query. Ordering by the adjustment's id keeps the rows in the same order on each run.
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT DETAILTYPE, DETAILID, GROUPCODE, ADJUSTMENTCODE, ADJUSTMENTAMOUNT FROM RemitsAdj "
        "WHERE (DETAILTYPE = 'C' AND DETAILID = :Claim) OR (DETAILTYPE = 'L' AND DETAILID IN "
        "(SELECT REMITLINEITEMID FROM RemitsLI WHERE REMITCLAIMID = :Claim)) ORDER BY "
        "REMITADJUSTMENTID"));
    Query.ParamByName(QStringLiteral("Claim"))->SetAsString(RemitClaimID);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        const QString Detail = Query.FieldByName(QStringLiteral("DETAILID"))->AsString();
        const bool OfLine = Query.FieldByName(QStringLiteral("DETAILTYPE"))->AsString() == u"L";
        cdsPayInsAdj->Append();
        // The row is new in the distribution's own table, so it gets an id of its own and not the
        // one it has in the remittance.
        cdsPayInsAdj->FieldByName(QStringLiteral("INSURANCEADJUSTMENTCODEID"))
            ->SetAsString(PdGuid());
        cdsPayInsAdj->FieldByName(QStringLiteral("GROUPCODE"))
            ->SetAsString(Query.FieldByName(QStringLiteral("GROUPCODE"))->AsString());
        cdsPayInsAdj->FieldByName(QStringLiteral("ADJUSTMENTCODE"))
            ->SetAsString(Query.FieldByName(QStringLiteral("ADJUSTMENTCODE"))->AsString());
        // The remittance holds whole cents, whereas cdsPayInsAdj and PayInsAdj hold currency
        // amounts; without the conversion 1250 would be stored as 1250.00 instead of 12.50.
        cdsPayInsAdj->FieldByName(QStringLiteral("ADJUSTMENTAMOUNT"))
            ->SetAsCurrency(
                PdCents(Query.FieldByName(QStringLiteral("ADJUSTMENTAMOUNT"))->AsLargeInt()));
        cdsPayInsAdj->FieldByName(QStringLiteral("TRANSACTIONID"))->SetAsInteger(TransactionID());
        // Indexing the map with an id it lacks yields 0, so an adjustment whose line wasn't paired
        // is kept, but on no charge line.
        cdsPayInsAdj->FieldByName(QStringLiteral("LINKEDSUBTRANSACTIONID"))
            ->SetAsInteger(OfLine ? LineOf[Detail] : 0);
        cdsPayInsAdj->Post();
    }
}

// -- the remitted claim's charge

bool TfrmPaymentDistributionEditor::MatchRemitClaim(const QString &RemitClaimID) {
    // Finds the charge that a remitted claim pays and fills the frame from the claim. It first
    // trusts the control number sent back with the claim's line, then falls back on scoring visits
    // by procedure and date. Returns false when the claim, its lines or a charge can't be found.
    // The steps are collected in FDiagnostic, which the user sees if the search fails.
    FDiagnostic.clear();
    const auto Diag = [this](const QString &Line) { FDiagnostic += Line + u'\n'; };
    TZOLTAbstractQuery Claim;
    Claim.SQL()->SetText(
        QStringLiteral("SELECT * FROM RemitsCL WHERE RemitClaimID = :RemitClaimID"));
    Claim.ParamByName(QStringLiteral("RemitClaimID"))->SetAsString(RemitClaimID);
    Claim.Open();
    if (Claim.Eof())
        return false;
    // Set as soon as the claim is known to exist, before a charge is found. The save then marks
    // the claim as posted even when the user had to pick the charge by hand.
    FRemitClaimID = RemitClaimID;
    const std::int32_t ClaimPatient = Claim.FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    const std::int32_t ClaimDoctor = Claim.FieldByName(QStringLiteral("DOCTORID"))->AsInteger();
    TdatRemitData Remit;
    if (!Remit.LookupRemitLineItemsByRemitClaim(RemitClaimID))
        return false;
    TZOLTAbstractQuery *Items = Remit.qryRemitLineItems;
    Diag(PdText("Found Remit Line Items"));

    std::int32_t Candidate = -1;
    // Read from the first remitted line, on which the lookup has left the query. A control number
    // is a SubTransactionID of the charge, so one line is enough to lead to the whole transaction.
    const std::int32_t Control =
        Items->FieldByName(QStringLiteral("LINEITEMCONTROLNUMBER"))->AsInteger();
    TZOLTAbstractQuery Query;
    if (Control > 0) {
        Diag(PdText("Remit Line Item Control Number: ") + QString::number(Control));
        Query.SQL()->SetText(QStringLiteral(
            "SELECT TransactionID FROM SubTrans WHERE SubTransactionID = :SubTransactionID"));
        Query.ParamByName(QStringLiteral("SubTransactionID"))->SetAsInteger(Control);
        Query.Open();
        if (!Query.Eof()) {
            Candidate = Query.Fields()[0]->AsInteger();
            Diag(PdText("Found TransID: ") + QString::number(Candidate));
        }
        // The same query object is used again below with other SQL and other parameters, so it is
        // closed between uses.
        Query.Close();
    }
    // The control number alone isn't proof. The transaction must be a visit (type V) with the
    // claim's patient and doctor; if one of these differs, the candidate is dropped and the
    // scoring below takes over.
    if (Candidate > 0) {
        Query.SQL()->SetText(QStringLiteral("SELECT TransactionID, TransactionType, PatientID, "
                                            "DoctorID FROM Trans WHERE TransactionID = "
                                            ":TransactionID"));
        Query.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(Candidate);
        Query.Open();
        if (Query.Eof() ||
            Query.FieldByName(QStringLiteral("TransactionType"))->AsString() != u"V" ||
            Query.FieldByName(QStringLiteral("PatientID"))->AsInteger() != ClaimPatient ||
            Query.FieldByName(QStringLiteral("DoctorID"))->AsInteger() != ClaimDoctor)
            Candidate = -1;
        Query.Close();
        Diag(PdText("TransID after verify: ") + QString::number(Candidate));
    }
    // Scores visits by likeness to the claim. A treatment with a remitted line's procedure and the
    // same start and end dates gives its visit 1 point; the right doctor and the right patient add
    // 5 each. A visit with three matching treatments and the right doctor has 8, one with a single
    // treatment and both right has 11 and wins.
    if (Candidate < 1) {
        std::vector<THitInfo> Hits;
        for (Items->First(); !Items->Eof(); Items->Next()) {
            TZOLTAbstractQuery Code;
            Code.SQL()->SetText(QStringLiteral(
                "SELECT ProcedureCodeID FROM ProcCode WHERE ProcedureCode = :ProcedureCode"));
            Code.ParamByName(QStringLiteral("ProcedureCode"))
                ->SetAsString(Items->FieldByName(QStringLiteral("PROCEDURECODE"))->AsString());
            Code.Open();
            // A procedure code not on file can't point to a visit, so the line is passed over and
            // the others still count.
            if (Code.Eof())
                continue;
            TZOLTAbstractQuery Visits;
            Visits.SQL()->SetText(QStringLiteral(
                "SELECT VisitID FROM Treatmnt WHERE StartDate = :StartDate AND EndDate = :EndDate "
                "AND ProcedureCodeID = :ProcedureCodeID"));
            Visits.ParamByName(QStringLiteral("StartDate"))
                ->SetAsDateTime(
                    Items->FieldByName(QStringLiteral("SERVICEFROMDATE"))->AsDateTime());
            Visits.ParamByName(QStringLiteral("EndDate"))
                ->SetAsDateTime(Items->FieldByName(QStringLiteral("SERVICETODATE"))->AsDateTime());
            Visits.ParamByName(QStringLiteral("ProcedureCodeID"))
                ->SetAsInteger(Code.Fields()[0]->AsInteger());
            Visits.Open();
            for (; !Visits.Eof(); Visits.Next()) {
                const std::int32_t Visit = Visits.Fields()[0]->AsInteger();
                auto Hit = std::find_if(Hits.begin(), Hits.end(),
                                        [Visit](const THitInfo &H) { return H.VisID == Visit; });
                // The first match for a visit creates its entry, with the transaction id left at 0
                // until the next loop looks it up.
                if (Hit == Hits.end())
                    Hit = Hits.insert(Hits.end(), THitInfo{0, Visit, 0});
                ++Hit->Score;
            }
        }
        // Erasing gives back the next position, so the iterator advances only when the entry is
        // kept. A visit without a ledger transaction can't be paid and is removed.
        for (auto Hit = Hits.begin(); Hit != Hits.end();) {
            TZOLTAbstractQuery Visit;
            Visit.SQL()->SetText(QStringLiteral(
                "SELECT TransactionID, PatientID, DoctorID FROM Trans WHERE TransactionType = "
                ":TransactionType AND DetailID = :DetailID"));
            Visit.ParamByName(QStringLiteral("TransactionType"))->SetAsString(QStringLiteral("V"));
            Visit.ParamByName(QStringLiteral("DetailID"))->SetAsInteger(Hit->VisID);
            Visit.Open();
            if (Visit.Eof()) {
                Hit = Hits.erase(Hit);
                continue;
            }
            Hit->TransID = Visit.Fields()[0]->AsInteger();
            if (Visit.Fields()[2]->AsInteger() == ClaimDoctor)
                Hit->Score += 5;
            if (Visit.Fields()[1]->AsInteger() == ClaimPatient)
                Hit->Score += 5;
            ++Hit;
        }
        std::stable_sort(Hits.begin(), Hits.end(),
                         [](const THitInfo &A, const THitInfo &B) { return A.Score > B.Score; });
        // The best visit counts only if it stands alone at the top. Scores of 11 and 11 leave the
        // candidate unset, because choosing between them would be a guess; the size test also
        // keeps Hits[1] from being read when there is one entry.
        if (!Hits.empty() && (Hits.size() == 1 || Hits[0].Score != Hits[1].Score)) {
            Candidate = Hits[0].TransID;
            Diag(PdText("TransID after hit list: ") + QString::number(Candidate));
        }
    }
    if (Candidate < 1) {
        AppMsgBox(PdText("Problem"), PdText("Problem"),
                  PdText("Could not find a matching transaction based on remit information."),
                  PdText("Diag Info"), FDiagnostic, TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
        return false;
    }
    // Fetches the charge's header again, whichever way it was found, since the frame needs its
    // patient, doctor, location, date and type.
    Query.SQL()->SetText(QStringLiteral("SELECT PatientID, DetailID, LocationID, DoctorID, "
                                        "TransactionDate, TransactionType FROM Trans WHERE "
                                        "TransactionID = :TransactionID"));
    Query.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(Candidate);
    Query.Open();
    if (Query.Eof()) {
        if (ClaimPatient > 0)
            fraLineItemEditing->SetApplyPatientID(ClaimPatient);
        return false;
    }
    // Loads the charge into the frame. The lines, shares and policies used from here on are those
    // of this charge, so nothing below may move above this call.
    fraLineItemEditing->ChargeSelectCallback(
        Candidate, Query.FieldByName(QStringLiteral("DetailID"))->AsInteger(),
        Query.FieldByName(QStringLiteral("PatientID"))->AsInteger(),
        Query.FieldByName(QStringLiteral("DoctorID"))->AsInteger(),
        Query.FieldByName(QStringLiteral("LocationID"))->AsInteger(),
        Query.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime(),
        Query.FieldByName(QStringLiteral("TransactionType"))->AsString(), QString());

    // Each remitted line fills the first line of its procedure that is still unpaid.
    TfraLineItemEditing &Frame = *fraLineItemEditing;
    TClientDataSet *Lines = Frame.cdsLineItems;
    // Taken before the loop because the loop itself sets write-offs. If the charge already has
    // one, the remitted write-offs are left out and only payments go in; read inside the loop, the
    // first write-off set would block those of the lines after it.
    const Currency WrittenOffBefore = Frame.WriteOffAmount();
    const bool OneInsurance = Frame.Policies().size() == 1;
    for (Items->First(); !Items->Eof(); Items->Next()) {
        const QString Code = Items->FieldByName(QStringLiteral("PROCEDURECODE"))->AsString();
        int Row = -1;
        const auto &Shares = Frame.Division().Lines();
        for (Lines->First(); !Lines->Eof(); Lines->Next()) {
            // RecNo counts from 1 and the shares from 0. The two lists must stay in the same
            // order, because the row number is what ties a dataset line to its shares.
            const int At = Lines->RecNo() - 1;
            if (Lines->FieldByName(QStringLiteral("ProcedureCode"))->AsString() == Code &&
                Shares[size_t(At)].Payment == Currency() &&
                Shares[size_t(At)].WriteOff == Currency()) {
                Row = At;
                break;
            }
        }
        // A remitted line whose procedure isn't on the charge, or whose lines are all taken, is
        // skipped; its amount is not put elsewhere.
        if (Row < 0)
            continue;
        // An 8000 in PAYMENTAMOUNT becomes 80.00 on the line. A 2000 in WRITEOFFAMOUNT becomes
        // 20.00 in the same way, provided that the charge had no write-off before.
        Frame.SetLineValue(
            Row, TLineItemField::lifPayment,
            PdCents(Items->FieldByName(QStringLiteral("PAYMENTAMOUNT"))->AsLargeInt()));
        if (WrittenOffBefore == Currency())
            Frame.SetLineValue(
                Row, TLineItemField::lifWriteOff,
                PdCents(Items->FieldByName(QStringLiteral("WRITEOFFAMOUNT"))->AsLargeInt()));
        // With a single policy and something paid by insurance, no other insurer is left to owe
        // the rest, so the line's insurance share is set to zero. With several policies the share
        // stays, since another may still pay.
        if (Frame.InsurancePaidAmount() > Currency() && OneInsurance &&
            Frame.Division().Lines()[size_t(Row)].InsuranceOwes > Currency())
            Frame.SetLineValue(Row, TLineItemField::lifInsuranceOwes, Currency());
        // The reason is looked up afresh for the line, with the query closed before its parameter
        // changes. No reason, or one that isn't positive, goes in as 0.
        std::int32_t Reason = 0;
        Remit.qryInsReasonByLineItem->Close();
        Remit.qryInsReasonByLineItem->ParamByName(QStringLiteral("RemitLineItemID"))
            ->SetAsString(Items->FieldByName(QStringLiteral("REMITLINEITEMID"))->AsString());
        Remit.qryInsReasonByLineItem->Open();
        if (!Remit.qryInsReasonByLineItem->Eof() &&
            Remit.qryInsReasonByLineItem->Fields()[0]->AsInteger() > 0)
            Reason = Remit.qryInsReasonByLineItem->Fields()[0]->AsInteger();
        Frame.SetLineValue(Row, TLineItemField::lifInsReasonID, Currency(), Reason);
    }
    // Makes the filled-in values the dataset's baseline, so they no longer count as pending
    // changes against the loaded charge.
    Lines->MergeChangeLog();
    Lines->First();
    // Comes last because it pairs the remitted lines with the charge lines now in the frame.
    PrefillPayInsAdj(RemitClaimID);
    return true;
}

// -- save

void TfrmPaymentDistributionEditor::WriteLines(std::int32_t Distribution, Currency &Total) {
    // Stores one ledger line per charge line and adds the amounts into Total, which the caller
    // writes as the distribution's own amount. Lines with a payment of 0 are written too.
    TClientDataSet *Lines = fraLineItemEditing->cdsLineItems;
    const TDateTime Day = DateOf(
        PaymentEditor ? PaymentEditor->PaymentDate()
                      : cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
    for (Lines->First(); !Lines->Eof(); Lines->Next()) {
        const auto Line = [Lines](const char *Name) {
            return Lines->FieldByName(QLatin1String(Name));
        };
        // Payments are entered as positive amounts but stored as negative ones, since they reduce
        // what is owed: 80.00 on the line is written as -80.00, and Total goes down by 80.00.
        const Currency Amount = -Line("Payment")->AsCurrency();
        const std::int32_t Existing = Line("ExistingSubTransactionID")->AsInteger();
        const Variant Reason = Line("InsReasonID")->AsInteger() > 0
                                   ? Variant(Line("InsReasonID")->AsInteger())
                                   : Variant(0);
        // A line not yet stored gets a new row linked to the charge line it pays; a stored one is
        // updated in place. The update also asks for the distribution's id, so it can't touch a
        // row of another transaction.
        if (Existing < 1)
            LedgerApply::Exec(
                QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, DetailID, "
                               "LinkedSubTransactionID, TransactionType, SubTransactionDate, "
                               "SubTransactionAmount, InsReasonID) VALUES (:SubTransactionID, "
                               ":TransactionID, :DetailID, :LinkedSubTransactionID, "
                               ":TransactionType, :SubTransactionDate, :SubTransactionAmount, "
                               ":InsReasonID)"),
                {{"SubTransactionID", PdNextID("SubTransactionID", "SubTrans")},
                 {"TransactionID", Distribution},
                 {"DetailID", 0},
                 {"LinkedSubTransactionID", Line("SubTransactionID")->AsInteger()},
                 {"TransactionType", QStringLiteral("P")},
                 {"SubTransactionDate", Variant(Day)},
                 {"SubTransactionAmount", Variant(Amount)},
                 {"InsReasonID", Reason}});
        else
            LedgerApply::Exec(
                QStringLiteral("UPDATE SubTrans SET SubTransactionAmount = :SubTransactionAmount, "
                               "InsReasonID = :InsReasonID WHERE SubTransactionID = "
                               ":SubTransactionID AND TransactionID = :TransactionID"),
                {{"SubTransactionAmount", Variant(Amount)},
                 {"InsReasonID", Reason},
                 {"SubTransactionID", Existing},
                 {"TransactionID", Distribution}});
        Total += Amount;
        // Writes the shares of the line the dataset stands on, which is why it is called inside
        // the loop.
        LedgerApply::WriteOwedShares(*Lines);
    }
}

// Keeps the write-off that goes with the distribution in step with the frame. It is a ledger
// transaction of its own, tied to the distribution through PayDTail, and is created, updated or
// removed here depending on what the lines now say.
void TfrmPaymentDistributionEditor::WriteWriteOff(std::int32_t Distribution, bool Editing) {
    TfraLineItemEditing &Frame = *fraLineItemEditing;
    TClientDataSet *Lines = Frame.cdsLineItems;
    const TDateTime Day = DateOf(PaymentEditor->PaymentDate());
    Currency Total;
    bool Any = false;
    for (Lines->First(); !Lines->Eof(); Lines->Next()) {
        const Currency WriteOff = Lines->FieldByName(QStringLiteral("WriteOff"))->AsCurrency();
        Total -= WriteOff;
        // Tested apart from the sum, because amounts of 5.00 and -5.00 add up to 0 and still need
        // their rows.
        Any = Any || WriteOff != Currency();
    }
    if (!Any) {
        if (Editing && FLinkedWriteOffID > 0) {
            const Variant WriteOff(FLinkedWriteOffID);
            // The WriteOff row has to go first: its id is found through the Trans row, which the
            // next statement deletes.
            LedgerApply::Exec(
                QStringLiteral("DELETE FROM WriteOff WHERE WriteOffID = (SELECT DetailID FROM "
                               "Trans WHERE TransactionID = :TransactionID)"),
                {{"TransactionID", WriteOff}});
            LedgerApply::Exec(
                QStringLiteral("DELETE FROM Trans WHERE TransactionID = :TransactionID"),
                {{"TransactionID", WriteOff}});
            LedgerApply::Exec(
                QStringLiteral("DELETE FROM SubTrans WHERE TransactionID = :TransactionID"),
                {{"TransactionID", WriteOff}});
            LedgerApply::Exec(
                QStringLiteral("DELETE FROM PayDTail WHERE TransactionID = :TransactionID"),
                {{"TransactionID", Distribution}});
            // Without this, a later save from the same window would try to update a write-off that
            // no longer exists.
            FLinkedWriteOffID = 0;
        }
        return;
    }
    const bool Existing = Editing && FLinkedWriteOffID > 0;
    std::int32_t WriteOffTrans = FLinkedWriteOffID;
    if (!Existing) {
        // A new write-off needs its detail row before its ledger row, since DetailID of the W
        // transaction names it. The transaction's id is kept because the lines and the PayDTail
        // link below refer to it.
        const std::int32_t WriteOffID = PdNextID("WriteOffID", "WriteOff");
        LedgerApply::Exec(
            QStringLiteral("INSERT INTO WriteOff (WriteOffID, WriteOffType) VALUES (:WriteOffID, "
                           ":WriteOffType)"),
            {{"WriteOffID", WriteOffID}, {"WriteOffType", QStringLiteral("I")}});
        WriteOffTrans = PdNextID("TransactionID", "Trans");
        LedgerApply::Exec(
            QStringLiteral("INSERT INTO Trans (PatientID, DoctorID, LinkedTransactionID, "
                           "TransactionID, TransactionType, DetailID, TransactionAmount, "
                           "TransactionDate, UserID, PostStatus, HasComments, LocationID) "
                           "VALUES (:PatientID, :DoctorID, :LinkedTransactionID, "
                           ":TransactionID, :TransactionType, :DetailID, :TransactionAmount, "
                           ":TransactionDate, :UserID, :PostStatus, :HasComments, :LocationID)"),
            {{"PatientID", Frame.TransPatientID()},
             {"DoctorID", Frame.TransDoctorID()},
             {"LinkedTransactionID", Frame.TransactionID()},
             {"TransactionID", WriteOffTrans},
             {"TransactionType", QStringLiteral("W")},
             {"DetailID", WriteOffID},
             {"TransactionAmount", Variant(Total)},
             {"TransactionDate", Variant(Day)},
             {"UserID", LedgerApply::LoggedInUser()},
             {"PostStatus", QStringLiteral("P")},
             {"HasComments", QStringLiteral("F")},
             {"LocationID", Frame.TransLocationID()}});
    }
    // Brings the lines into step one by one: an amount without a row is inserted, an amount with a
    // row is updated, and a row whose amount is now 0 is deleted. Amounts are stored negative,
    // like payments.
    for (Lines->First(); !Lines->Eof(); Lines->Next()) {
        const Currency WriteOff = Lines->FieldByName(QStringLiteral("WriteOff"))->AsCurrency();
        // Despite its name, the line's WriteOffID is used as the SubTransactionID of the stored
        // write-off line; below 1 means that there is none yet.
        const std::int32_t Row = Lines->FieldByName(QStringLiteral("WriteOffID"))->AsInteger();
        if (WriteOff != Currency() && Row < 1)
            LedgerApply::Exec(
                QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, DetailID, "
                               "LinkedSubTransactionID, TransactionType, SubTransactionDate, "
                               "SubTransactionAmount) VALUES (:SubTransactionID, :TransactionID, "
                               ":DetailID, :LinkedSubTransactionID, :TransactionType, "
                               ":SubTransactionDate, :SubTransactionAmount)"),
                {{"SubTransactionID", PdNextID("SubTransactionID", "SubTrans")},
                 {"TransactionID", WriteOffTrans},
                 {"DetailID", 0},
                 {"LinkedSubTransactionID",
                  Lines->FieldByName(QStringLiteral("SubTransactionID"))->AsInteger()},
                 {"TransactionType", QStringLiteral("W")},
                 {"SubTransactionDate", Variant(Day)},
                 {"SubTransactionAmount", Variant(-WriteOff)}});
        else if (WriteOff != Currency())
            LedgerApply::Exec(
                QStringLiteral("UPDATE SubTrans SET SubTransactionAmount = :SubTransactionAmount "
                               "WHERE SubTransactionID = :SubTransactionID"),
                {{"SubTransactionAmount", Variant(-WriteOff)}, {"SubTransactionID", Row}});
        else if (Row > 0)
            LedgerApply::Exec(
                QStringLiteral("DELETE FROM SubTrans WHERE SubTransactionID = :SubTransactionID"),
                {{"SubTransactionID", Row}});
    }
    // A stored write-off may have moved to another charge or patient with its distribution, so its
    // header is rewritten with the current ones and the new total.
    if (Existing)
        LedgerApply::Exec(
            QStringLiteral("UPDATE Trans SET PatientID = :PatientID, DoctorID = :DoctorID, "
                           "LinkedTransactionID = :LinkedTransactionID, TransactionAmount = "
                           ":TransactionAmount, TransactionDate = :TransactionDate WHERE "
                           "TransactionID = :TransactionID"),
            {{"PatientID", Frame.TransPatientID()},
             {"DoctorID", Frame.TransDoctorID()},
             {"LinkedTransactionID", Frame.TransactionID()},
             {"TransactionAmount", Variant(Total)},
             {"TransactionDate", Variant(Day)},
             {"TransactionID", WriteOffTrans}});
    else {
        // The link is written once, when the write-off is created. Remembering the id makes the
        // next save from this window an update.
        LedgerApply::Exec(
            QStringLiteral("INSERT INTO PayDTail (TransactionID, LinkedWriteOffID) VALUES "
                           "(:TransactionID, :LinkedWriteOffID)"),
            {{"TransactionID", Distribution}, {"LinkedWriteOffID", WriteOffTrans}});
        FLinkedWriteOffID = WriteOffTrans;
    }
}

void TfrmPaymentDistributionEditor::WritePayInsAdj(std::int32_t Distribution) {
    // The stored codes are replaced as a whole, which covers added, changed and deleted rows alike
    // without tracking them.
    LedgerApply::Exec(QStringLiteral("DELETE FROM PayInsAdj WHERE TransactionID = :TransactionID"),
                      {{"TransactionID", Distribution}});
    for (cdsPayInsAdj->First(); !cdsPayInsAdj->Eof(); cdsPayInsAdj->Next()) {
        const auto Field = [this](const char *Name) {
            return cdsPayInsAdj->FieldByName(QLatin1String(Name));
        };
        // The transaction id comes from the parameter and not from the row, so rows added in
        // memory are stored under the distribution being saved whatever id they carry.
        LedgerApply::Exec(
            QStringLiteral("INSERT INTO PayInsAdj (INSURANCEADJUSTMENTCODEID, GROUPCODE, "
                           "TRANSACTIONID, ADJUSTMENTCODE, ADJUSTMENTAMOUNT, "
                           "LINKEDSUBTRANSACTIONID) VALUES (:ID, :GroupCode, :TransactionID, "
                           ":AdjustmentCode, :AdjustmentAmount, :LinkedSubTransactionID)"),
            {{"ID", Field("INSURANCEADJUSTMENTCODEID")->AsString()},
             {"GroupCode", Field("GROUPCODE")->AsString()},
             {"TransactionID", Distribution},
             {"AdjustmentCode", Field("ADJUSTMENTCODE")->AsString()},
             {"AdjustmentAmount", Variant(Field("ADJUSTMENTAMOUNT")->AsCurrency())},
             {"LinkedSubTransactionID", Field("LINKEDSUBTRANSACTIONID")->AsInteger()}});
    }
}

// Writes the distribution, its lines, codes and write-off, then has the payment, charges and
// balances recalculated. What the window and others are told comes after the commit, so that a
// failed save leaves them with the old state.
void TfrmPaymentDistributionEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    const auto Main = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    TfraLineItemEditing &Frame = *fraLineItemEditing;
    const bool Editing = FEditing;
    const std::int32_t Distribution = Editing ? FTransactionID : TransactionID();
    // Decides between the two forms a distribution can take. On a charge, the patient, doctor and
    // amounts come from the charge and its lines; otherwise the patient is the one chosen in the
    // frame and the link is 0.
    const bool OnCharge = Frame.ExistingCharge() && Frame.TransactionID() > 0;
    const std::int32_t Linked = OnCharge ? Frame.TransactionID() : 0;
    const std::int32_t Patient = OnCharge ? Frame.TransPatientID() : Frame.ApplyPatientID();
    const std::int32_t Payment = PaymentEditor ? PaymentEditor->PaymentID() : 0;
    // WriteWriteOff changes the member before the batch is committed, so the old value is kept for
    // the failure case.
    const std::int32_t OldLinkedWriteOff = FLinkedWriteOffID;
    try {
        // Everything, the recalculation of the payment, the charges and the balances included,
        // goes to the server as one batch: all of it is stored, or nothing.
        TZOLTTransaction Batch;
        // Later steps work out figures from rows that earlier steps have written but not yet
        // committed, so reads must take those in.
        LegacyDataSvcClient().SetReadsSeePending(true);
        if (Editing ? LedgerApply::ConfigOn("LogEdits", true)
                    : LedgerApply::ConfigOn("LogAdds", true))
            LedgerApply::LogEntry(Editing ? 2 : 1, 0, PdText("Payment"));
        ZOLTDBLib::EditMode(cdsMain);
        // On a move to another charge, or off a charge altogether, the lines on the old one are
        // removed before new ones are written. A first save has no old charge and skips this.
        if (Editing && FOldLinkedTransID > 0 && FOldLinkedTransID != Linked) {
            TAccounting::RemoveSubTransactionsSQL(Distribution);
            // The write-off moves with its distribution: its lines on the old charge go, and
            // the new charge's are written below.
            if (FLinkedWriteOffID > 0)
                LedgerApply::Exec(
                    QStringLiteral("DELETE FROM SubTrans WHERE TransactionID = :TransactionID"),
                    {{"TransactionID", FLinkedWriteOffID}});
        }
        if (PaymentEditor)
            Main("TransactionDate")->SetAsDateTime(DateOf(PaymentEditor->PaymentDate()));
        // If the comments tab was never opened, there is no editor and the field and its flag stay
        // as loaded.
        if (FComments) {
            FComments->SaveToField();
            Main("HasComments")
                ->SetAsString(FComments->IsEmpty() ? QStringLiteral("F") : QStringLiteral("T"));
        }
        Main("PatientID")->SetAsInteger(Patient);
        Main("LinkedTransactionID")->SetAsInteger(Linked);
        Main("LocationID")->SetAsInteger(Frame.TransLocationID());
        if (OnCharge) {
            Main("DoctorID")->SetAsInteger(Frame.TransDoctorID());
            // A charge without line items takes the amount entered for the whole; with lines, the
            // amount is always their sum, so header and lines can't disagree.
            if (Frame.cdsLineItems->IsEmpty()) {
                Main("TransactionAmount")->SetAsCurrency(Frame.NonLineItemAmount());
            } else {
                Currency Total;
                WriteLines(Distribution, Total);
                Main("TransactionAmount")->SetAsCurrency(Total);
            }
        } else {
            Main("DoctorID")->SetAsInteger(0);
            Main("TransactionAmount")->SetAsCurrency(Frame.NonLineItemAmount());
        }
        // The row must be posted before it can be applied. WriteLines has to be done by then,
        // because it supplies the amount.
        ZOLTDBLib::PostIfNeeded(cdsMain);
        ZOLTAdminApplyInTransaction({cdsMain});
        if (SaveStepHook())
            SaveStepHook()("PayInsAdj");
        WritePayInsAdj(Distribution);
        // A write-off needs charge lines to stand against, so an unapplied distribution doesn't
        // get one.
        if (OnCharge)
            WriteWriteOff(Distribution, Editing);
        if (!FRemitClaimID.isEmpty())
            LedgerApply::Exec(QStringLiteral("UPDATE RemitsCL SET RemitClaimStatus = :Status WHERE "
                                             "RemitClaimID = :RemitClaimID"),
                              {{"Status", QStringLiteral("P")}, {"RemitClaimID", FRemitClaimID}});
        // Comes after the distribution is written, since its new amount changes what is left of
        // the payment.
        if (Payment > 0)
            uPaymentEditor::UpdateUnappliedAmount(Payment);
        // Gathers the accounts the change touches, without repeats. Moving from charge 100 to 200
        // gives 200 and 100; staying on 100 gives just 100. Leaving out the former charge or
        // patient would leave its balance as if the payment were still there.
        std::vector<int> Charges, Patients;
        if (Linked > 0)
            Charges.push_back(Linked);
        if (FOldLinkedTransID > 0 && FOldLinkedTransID != Linked)
            Charges.push_back(FOldLinkedTransID);
        if (Patient > 0)
            Patients.push_back(Patient);
        if (FOldPatientID > 0 && FOldPatientID != Patient)
            Patients.push_back(FOldPatientID);
        if (SaveStepHook())
            SaveStepHook()("Recalculate");
        LegacyDataSvcClient().CommitUpdatingAccounts(Charges, Patients);
        Batch.Commit();
    } catch (...) {
        // The batch wasn't stored, so the member must not name a write-off that was never written
        // or forget one that still exists.
        FLinkedWriteOffID = OldLinkedWriteOff;
        throw;
    }
    if (!FRemitClaimID.isEmpty() && PaymentEditor)
        PaymentEditor->SetRemitClaimStatus(FRemitClaimID, QStringLiteral("P"));
    if (PaymentEditor)
        PaymentEditor->LoadPaymentList(Distribution);
    // Must run before the members below are renewed, because it compares the new link with
    // FOldLinkedTransID and looks at the old FEditing.
    Broadcast(Distribution, Linked, Patient);
    // From now on the window holds a stored distribution, so a further save without closing
    // updates it instead of adding another.
    FTransactionID = Distribution;
    FEditing = true;
    FOldLinkedTransID = Linked;
    FOldPatientID = Patient;
    LoadPayInsAdj(Distribution);
}

// Tells the other windows which ledger rows changed. When an edited distribution has moved, a
// second message covers the place it left.
void TfrmPaymentDistributionEditor::Broadcast(std::int32_t Distribution, std::int32_t Linked,
                                              std::int32_t Patient) {
    const auto Send = [this](std::int32_t Transaction, std::int32_t Charge, const QString &Type,
                             std::int32_t PatientID) {
        // The record lives on the stack and is passed by address, so a receiver may read it during
        // the call but must not keep the pointer.
        TTransactionModified Modified;
        Modified.TransactionID = Transaction;
        Modified.LinkedTransactionID = Charge;
        Modified.TransactionType = Type;
        Modified.PatientID = PatientID;
        AppMessage(this, QString(), 43, PatientID, reinterpret_cast<TZOLTMessageParam>(&Modified));
    };
    Send(Distribution, Linked, QStringLiteral("P"), Patient);
    // After a move from charge 100 to 200, the first message names the distribution and 200, the
    // second names 100. If it was unapplied before, there is no old charge to name, so the second
    // repeats the distribution with link 0 for the former patient.
    if (FOldLinkedTransID != Linked && FEditing) {
        if (FOldLinkedTransID < 1)
            Send(Distribution, 0, QStringLiteral("P"), FOldPatientID);
        else
            Send(FOldLinkedTransID, 0, QString(), FOldPatientID);
    }
}

void TfrmPaymentDistributionEditor::SaveAndAddClick() {
    // If the save doesn't go through, the record stays on screen as it is, and nothing is cleared.
    if (!Save(false, false, true))
        return;
    // The save has reloaded the payment's list, so the amounts distributed and left are current
    // again.
    ShowTotals();
    const QString Posting = FRemitClaimID;
    TfrmZOLTEditor::Add(PaymentEditor);
    // SaveChanges has just set this to true; left so, the new record would be saved over the
    // previous distribution.
    FEditing = false;
    fraLineItemEditing->ResetLineItemEditing(true);
    pgePaymentEditor->setCurrentWidget(tabDistribution);
    // No claim was being posted, so the next distribution starts with the user choosing a patient.
    if (Posting.isEmpty() || !PaymentEditor) {
        fraLineItemEditing->bedPatientID->setFocus();
        return;
    }
    // The next unposted claim from the focused one on.
    FRemitClaimID.clear();
    QString Next;
    std::vector<TPaymentRemitClaim> &Claims = PaymentEditor->RemitClaims();
    const TPaymentRemitClaim *Current = PaymentEditor->CurrentRemitClaim();
    // The current claim is a pointer into this same vector, so its distance from the start gives
    // its index. The search goes forward only; with no current claim it begins at the first one.
    // The claim just saved has status P and is passed over, as U is what is looked for.
    auto From = Current ? Claims.begin() + (Current - Claims.data()) : Claims.begin();
    for (auto Claim = From; Claim != Claims.end(); ++Claim)
        if (Claim->RemitClaimStatus == u"U") {
            Next = Claim->RemitClaimID;
            break;
        }
    if (Next.isEmpty()) {
        AppMsgBox(PdText("Information"), PdText("Information"),
                  PdText("There are no more remit items to post."), QString(), QString(),
                  TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        Cancel(true);
        return;
    }
    MatchRemitClaim(Next);
    // The new record counts as unsaved work whether or not a charge was found, because the claim
    // is already taken up.
    SetModified(true);
}

// -- the payment editor's way in

namespace {

// Registers Open with the payment editor's side when the program's static objects are built, and
// withdraws it when they are destroyed, so the opener is never left pointing here afterwards.
const struct TPaymentDistributionRegistrar {
    TPaymentDistributionRegistrar() {
        PaymentDistributionOpener() = &TfrmPaymentDistributionEditor::Open;
    }
    ~TPaymentDistributionRegistrar() { PaymentDistributionOpener() = {}; }
} PaymentDistributionRegistrar;

} // namespace

// Creates the window and loads it as the request asks, returning it when it opened and null
// otherwise. The guarded pointer is needed because Add and Edit can close the window themselves,
// for example when a permission is lacking.
TForm *TfrmPaymentDistributionEditor::Open(const TPaymentDistributionRequest &Request) {
    QPointer<TfrmPaymentDistributionEditor> Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmPaymentDistributionEditor>(&Application());
    // Set before loading, so the frame already has the requested columns when its lines arrive.
    Editor->fraLineItemEditing->SetLineItemColumns(Request.Columns);
    const bool Opened =
        Request.Adding ? Editor->Add(Request.PersonID, Request.RemitClaimID, Request.PaymentEditor)
                       : Editor->Edit(Request.TransactionID, Request.LinkedTransactionID,
                                      Request.PersonID, Request.WriteOffID, Request.PaymentEditor);
    // Checked before the result is used: the window may have been destroyed during the call, and
    // then there is nothing left to cancel.
    if (!Editor)
        return nullptr;
    if (!Opened) {
        Editor->Cancel(true);
        return nullptr;
    }
    return Editor;
}
