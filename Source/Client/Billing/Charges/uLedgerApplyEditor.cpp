/*
 * Runs an editor window for one ledger transaction that can be applied to a charge, with the
 * wording, type letter and detail table supplied by a TLedgerApplyKind. AddFor and Edit fill the
 * main row, the detail row and the embedded allocation frame before the window is shown;
 * CheckValidity then compares the typed amount with the frame's total. SaveChanges writes the
 * rows, the lines and the account recalculation in one batch and broadcasts the change once that
 * batch is committed. Ledger amounts carry the opposite sign to the payments in the frame. The
 * amount box is only a view of the TransactionAmount field, and FShowingAmount stops the two from
 * updating each other in a loop. DeleteLedgerRows and the description list helpers work without an
 * editor instance.
 */
#include "uLedgerApplyEditor.h"

#include "uAccounting.h"
#include "uDropDownData.h"
#include "uDropDownEditor.h"
#include "uDropDownManager.h"
#include "uZOLTMessageInclude.h"
#include "uAccountingConsts.h"
#include "uFrameLineItemEditing.h"
#include "uLegacyData.h"
#include "uRichViewEditSubform.h"
#include "uTransactionLockRule.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTUIHelper.h"
#include "ZOLT.DB.Lib.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <QEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <vector>

KV_DEFINE_CLASS(TfrmLedgerApplyEditor, TfrmZOLTEditor)

QString LedgerApply::Text(const char *Source) {
    return QCoreApplication::translate("uLedgerApplyEditor", Source);
}

namespace {

// Drops the sign on purpose, so the caller has to mark a negative amount itself. The locale is
// fixed to US English, which keeps the grouping the same on every machine: -1234.5 gives
// "1,234.50".
QString LaDigits(Currency Amount) {
    const bool Negative = Amount < Currency();
    const QString Value =
        QLocale(QLocale::English, QLocale::UnitedStates)
            .toString((Negative ? -Amount : Amount).Rounded(2).ToDouble(), 'f', 2);
    return Value;
}

// Modified travels as its address cast to a message parameter, so the structure must outlive the
// call. The callers here pass locals.
void LaBroadcast(TObject *Sender, int Msg, std::int32_t PatientID, TTransactionModified &Modified) {
    AppMessage(Sender, QString(), Msg, PatientID, reinterpret_cast<TZOLTMessageParam>(&Modified));
}

// Null when there are no globals yet or nobody is logged in; both callers test for it.
TZOLTLogin *LaLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

} // namespace

// Runs one statement that returns no rows. Values are bound by name and never spliced into the
// text, so each name in Params has to match a parameter in Sql.
void LedgerApply::Exec(const QString &Sql,
                       std::initializer_list<std::pair<const char *, Variant>> Params) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetValue(Value);
    Query.ExecSQL();
}

// Saves the owed shares of the row Lines currently stands on and doesn't move the cursor, so a
// caller has to call it before stepping on. The key is the charge's own line (SubTransactionID),
// not the line of the transaction being applied to it.
void LedgerApply::WriteOwedShares(TDataSet &Lines) {
    const auto Line = [&Lines](const char *Name) { return Lines.FieldByName(QLatin1String(Name)); };
    Exec(QStringLiteral("UPDATE SubTPaid SET PatientOwes = :PatientOwes, InsuranceOwes = "
                        ":InsuranceOwes, EmployerOwes = :EmployerOwes, InsuranceOrderID = "
                        ":InsuranceOrderID WHERE SubTransactionID = :SubTransactionID"),
         {{"PatientOwes", Variant(Line("PatientOwes")->AsCurrency())},
          {"InsuranceOwes", Variant(Line("InsuranceOwes")->AsCurrency())},
          {"EmployerOwes", Variant(Line("EmployerOwes")->AsCurrency())},
          {"InsuranceOrderID", Line("InsuranceOrderID")->AsInteger()},
          {"SubTransactionID", Line("SubTransactionID")->AsInteger()}});
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair to a
// scope keeps that balance on early returns and exceptions too.
TWaitCursor::TWaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

// Returns a reference to the pointer itself, so a caller can put another set of checks in place.
// Edit dereferences it without a test, so it must never be set to null.
ITransactionLockChecks *&LedgerLockChecks() {
    static ITransactionLockChecks *Checks = &DefaultTransactionLockChecks();
    return Checks;
}

// The resting form of the amount box, with negatives in accounting brackets: 1234.5 becomes
// "$1,234.50" and -20 becomes "($20.00)".
QString LedgerApply::MoneyText(Currency Amount) {
    return Amount < Currency() ? QStringLiteral("($%1)").arg(LaDigits(Amount))
                               : QStringLiteral("$%1").arg(LaDigits(Amount));
}

// The form used while typing, with no dollar sign or grouping: 1234.5 becomes "1234.50" and -20
// becomes "(20.00)". ParseTyped reads both back to the same amounts.
QString LedgerApply::PlainText(Currency Amount) {
    const QString Value =
        QString::number((Amount < Currency() ? -Amount : Amount).Rounded(2).ToDouble(), 'f', 2);
    return Amount < Currency() ? QStringLiteral("(%1)").arg(Value) : Value;
}

// Returns false for empty text or text that is no number. Brackets mean a negative, so "$1,234.50"
// gives 1234.50 and "(12.50)" gives -12.50.
bool LedgerApply::ParseTyped(const QString &Text, Currency &Amount) {
    QString Value = Text;
    // Everything up to and including the first dollar sign is dropped, before the brackets are
    // looked for.
    if (const qsizetype Dollar = Value.indexOf(u'$'); Dollar >= 0)
        Value = Value.mid(Dollar + 1);
    Value.remove(u',');
    Value = Value.trimmed();
    bool Negative = false;
    if (Value.startsWith(u'(') && Value.endsWith(u')')) {
        Negative = true;
        Value = Value.mid(1, Value.size() - 2);
    }
    if (Value.isEmpty() || !TryStrToCurr(Value, Amount))
        return false;
    if (Negative)
        Amount = -Amount;
    return true;
}

// A lookup that raises an Exception counts as the default, so a setting that can't be read doesn't
// stop a save or a delete.
bool LedgerApply::ConfigOn(const char *Name, bool Default) {
    try {
        return ZOLTConfigItemOn(QLatin1String(Name));
    } catch (const Exception &) {
        return Default;
    }
}

// Does nothing without a login or a log. The callers here pass action 1 for an add, 2 for an edit
// and 3 for a delete.
void LedgerApply::LogEntry(int Action, std::int32_t PatientID, const QString &Text) {
    if (TZOLTLogin *L = LaLogin())
        if (TZOLTLogging *Log = L->Log())
            Log->AddLogEntry(Action, L->UserName, PatientID, Text);
}

// 0 stands for no login, and AddFor stores that value as the row's UserID.
int LedgerApply::LoggedInUser() {
    TZOLTLogin *L = LaLogin();
    return L ? L->UserID : 0;
}

// Several windows of one class can be open on different rows, so the class name alone isn't enough
// and the transaction key is compared as well. The cast yields null for a form that isn't one of
// these editors, which is then passed over.
bool LedgerApply::BringToFront(const QString &ClassName, std::int32_t TransactionID) {
    bool Found = false;
    GetExistingWindow(ClassName, [&](TForm *Form, bool &Cancel, bool &Result) {
        auto *Editor = dynamic_cast<TfrmLedgerApplyEditor *>(Form);
        if (Editor && Editor->TransactionID() == TransactionID) {
            BringToFrontExistingWindow(Form);
            Found = Result = Cancel = true;
        }
    });
    return Found;
}

// -- creation

TfrmLedgerApplyEditor::TfrmLedgerApplyEditor(TComponent *AOwner, TLedgerApplyKind AKind)
    : TfrmZOLTEditor(AOwner)
    , FKind(std::move(AKind)) {
    // The kind's texts and table names are used from here on through FKind, because AKind has
    // already been moved from.
    SetCaption(FKind.Caption);
    TableName = QStringLiteral("Trans");
    SetKeyField(QStringLiteral("TransactionID"));
    cdsMain->FieldDefs().Add(QStringLiteral("TransactionID"), TFieldType::ftInteger);

    auto *Query = new TZOLTAbstractQuery(this);
    Query->SetName(QStringLiteral("qryDetail"));
    Query->SQL()->SetText(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2").arg(FKind.DetailTable, FKind.DetailKey));
    const QString Key = FKind.DetailKey;
    // The provider finds the row to update by its key fields alone (upWhereKeyOnly), so the key
    // column has to be flagged. Fields exist only once the query is open, hence AfterOpen.
    Query->AfterOpen = [Key](TDataSet *DataSet) {
        if (TField *Field = DataSet->FindField(Key))
            Field->SetProviderFlags(Field->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey));
    };
    auto *Provider = new TDataSetProvider(this);
    Provider->SetName(QStringLiteral("dspDetail"));
    Provider->SetDataSet(Query);
    Provider->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    cdsDetail = new TClientDataSet(this);
    cdsDetail->SetName(QStringLiteral("cdsDetail"));
    cdsDetail->SetProvider(Provider);
    dsrDetail = new TDataSource(this);
    dsrDetail->SetName(QStringLiteral("dsrDetail"));
    dsrDetail->SetDataSet(cdsDetail);
    // The detail row shares the main row's state handler, so a change of state in either one
    // reaches the same code.
    dsrDetail->OnStateChange = [this](TObject *Sender) { dsrMainStateChange(Sender); };

    resize(780, 600);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *ClientLayout = new QVBoxLayout(Client);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    ClientLayout->addWidget(pgcMain);
    tabInformation = new QWidget(pgcMain);
    pgcMain->addTab(tabInformation, FKind.InformationTitle);
    tabComments = new QWidget(pgcMain);
    pgcMain->addTab(tabComments, LedgerApply::Text("Comments"));
    // The comments editor is built on the first visit to its tab. A window whose comments are
    // never opened doesn't create it, and SaveChanges relies on that.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (pgcMain->widget(Index) == tabComments)
                ShowComments();
        });
    });
    auto *PageLayout = new QVBoxLayout(tabInformation);
    grpInformation = new QGroupBox(LedgerApply::Text("Information"), tabInformation);
    grpInformation->setObjectName(QStringLiteral("grpInformation"));
    grpInformation->setMinimumHeight(96);
    grdInformation = new QGridLayout(grpInformation);
    PageLayout->addWidget(grpInformation);
    grpLines = new QGroupBox(LedgerApply::Text("Line Item Distribution"), tabInformation);
    grpLines->setObjectName(QStringLiteral("grpLines"));
    PageLayout->addWidget(grpLines, 1);
    auto *LinesLayout = new QVBoxLayout(grpLines);
    fraLineItemEditing = TZOLTFrame::Create<TfraLineItemEditing>(this);
    fraLineItemEditing->setParent(grpLines);
    fraLineItemEditing->setObjectName(QStringLiteral("fraLineItemEditing"));
    LinesLayout->addWidget(fraLineItemEditing);
    // Only the payment column is offered, under the kind's own title; the frame's default would
    // also include write-offs.
    fraLineItemEditing->SetLineItemColumns({TLineItemColumn::lcPayment});
    fraLineItemEditing->SetColumnTitle(TLineItemColumn::lcPayment, FKind.ColumnTitle);
    fraLineItemEditing->OnModify = [this](TObject *) { SetModified(true); };

    edtAmount = new QLineEdit(grpInformation);
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    edtAmount->installEventFilter(this);
    // textEdited fires for the user's typing and not for setText, so showing an amount doesn't
    // mark the row as changed. The typed value itself reaches the field later, in AmountExit.
    connect(edtAmount, &QLineEdit::textEdited, this, [this] {
        Guarded([&] {
            if (FShowingAmount)
                return;
            // The first keystroke makes the row changed.
            const QScopedValueRollback<bool> Showing(FShowingAmount, true);
            ZOLTDBLib::EditMode(cdsMain);
            SetModified(true);
        });
    });
}

TfrmLedgerApplyEditor::~TfrmLedgerApplyEditor() = default;

// 0 means that no row is loaded, which lets BringToFront question a window that is still empty.
std::int32_t TfrmLedgerApplyEditor::TransactionID() const {
    return cdsMain->Active() && !cdsMain->IsEmpty()
               ? cdsMain->FieldByName(QStringLiteral("TransactionID"))->AsInteger()
               : 0;
}

Currency TfrmLedgerApplyEditor::TransactionAmount() const {
    return cdsMain->Active()
               ? cdsMain->FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency()
               : Currency();
}

// Reads the field as it stands at the moment of the call. SaveChanges logs after setting
// PatientID, so the entry goes to the patient the row now belongs to.
std::int32_t TfrmLedgerApplyEditor::LogPatient() const {
    return cdsMain->FieldByName(QStringLiteral("PatientID"))->AsInteger();
}

// -- add and edit

bool TfrmLedgerApplyEditor::AddFor(std::int32_t APatientID, std::int32_t ChargeTransID,
                                   TDateTime ATransactionDate, QWidget *AParentForm) {
    // The permission is checked before anything is opened; a refusal closes the window and returns
    // false.
    if (!ZOLTCheckPermission(ClassName(), QLatin1String(TransactionsPermission),
                             TZOLTPermissionFlag::perAdd, false)) {
        Close();
        return false;
    }
    // Automatic showing is switched off while the base class adds the row, so the window doesn't
    // appear half filled. The caller's setting is put back before it is used to decide whether to
    // show the form.
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    {
        const TWaitCursor Wait;
        TfrmZOLTEditor::Add(AParentForm);
        ZOLTDBLib::EditMode(cdsMain);
        const auto Field = [this](const char *Name) {
            return cdsMain->FieldByName(QLatin1String(Name));
        };
        Field("TransactionType")->SetAsString(FKind.TypeLetter);
        Field("TransactionAmount")->SetAsCurrency(Currency());
        Field("LinkedTransactionID")->SetAsInteger(0);
        Field("UserID")->SetAsInteger(LedgerApply::LoggedInUser());
        Field("PostStatus")->SetAsString(QStringLiteral("P"));
        Field("HasComments")->SetAsString(QStringLiteral("F"));
        // A zero date means the caller gave none, and the row keeps the date it already has.
        // Otherwise the time of day is cut off.
        if (double(ATransactionDate) != 0.0)
            Field("TransactionDate")->SetAsDateTime(DateOf(ATransactionDate));
        // The patient is set before the charge is selected. Either key may be 0 or less, in which
        // case the frame is left without that choice.
        if (APatientID > 0)
            fraLineItemEditing->SetApplyPatientID(APatientID);
        if (ChargeTransID > 0)
            fraLineItemEditing->SelectChargeByTransactionID(ChargeTransID);
    }
    ShowAmount();
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : true;
}

// Returns false without showing the form when the row can't be loaded. Any exception restores
// AutoShowForm, closes the window and is passed on to the caller.
bool TfrmLedgerApplyEditor::Edit(int ID, QWidget *AParentForm) {
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    try {
        const TWaitCursor Wait;
        TfrmZOLTEditor::Edit(ID, AParentForm);
        if (!cdsMain->Active() || cdsMain->IsEmpty()) {
            AutoShowForm = Shown;
            return false;
        }
        // A locked row stays unchanged without the right to change locked transactions.
        if (!ReadOnly() &&
            TransactionEditAccess(ID, *LedgerLockChecks()) != TTransactionEditAccess::teaEdit)
            SetReadOnly(true);
        const auto Field = [this](const char *Name) {
            return cdsMain->FieldByName(QLatin1String(Name));
        };
        // The link and patient as stored are kept because the user may move the transaction.
        // SaveChanges needs the old pair to recalculate and notify the account that lost it.
        FOldLinkedTransID = Field("LinkedTransactionID")->AsInteger();
        FOldPatientID = Field("PatientID")->AsInteger();
        BeforeEditLines();
        fraLineItemEditing->EditExistingTransaction(
            ID, FOldLinkedTransID, 0, FOldPatientID, Field("LocationID")->AsInteger(),
            Field("TransactionAmount")->AsCurrency(), Field("TransactionType")->AsString());
        // Filling the frame can raise its OnModify, so the flag is cleared last; otherwise a
        // freshly opened row could count as changed.
        SetModified(false);
    } catch (...) {
        AutoShowForm = Shown;
        Close();
        throw;
    }
    ShowAmount();
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : true;
}

// The base class goes first, because the main row's state and DetailID decide how the detail row
// is opened. Both detail datasets are closed before the parameter changes so that the next Open
// runs the query again.
void TfrmLedgerApplyEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    auto *Query = static_cast<TZOLTAbstractQuery *>(cdsDetail->Provider()->DataSet());
    cdsDetail->Close();
    Query->Close();
    if (cdsMain->State() == TDataSetState::dsInsert) {
        // For a new row the detail key is reserved up front and written to both rows, which links
        // them before either is saved. The query is opened with key -1 just to obtain the table's
        // columns for the appended row.
        const std::int32_t Key =
            ZOLTGlobals()->NextAutonumberID(FKind.DetailKey, FKind.DetailTable);
        Query->ParamByName(FKind.DetailKey)->SetAsInteger(-1);
        cdsDetail->Open();
        cdsDetail->Append();
        cdsDetail->FieldByName(FKind.DetailKey)->SetAsInteger(Key);
        cdsMain->FieldByName(QStringLiteral("DetailID"))->SetAsInteger(Key);
        NewDetail(Key);
    } else {
        Query->ParamByName(FKind.DetailKey)
            ->SetAsInteger(cdsMain->FieldByName(QStringLiteral("DetailID"))->AsInteger());
        cdsDetail->Open();
    }
    // Keeps the box in step when other code changes the amount. It holds back while the box has
    // focus, where a refresh would overwrite what the user is typing, and while the editor itself
    // is writing the field.
    cdsMain->FieldByName(QStringLiteral("TransactionAmount"))->OnChange = [this](TField *) {
        if (!FShowingAmount && !edtAmount->hasFocus())
            Guarded([&] { ShowAmount(); });
    };
    ShowCommentsTabImage(
        *pgcMain, tabComments,
        !cdsMain->FieldByName(QStringLiteral("TransactionComments"))->AsString().isEmpty());
}

// Kind 2 is answered with the transactions permission, replacing whatever text the base class
// supplied.
void TfrmLedgerApplyEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QLatin1String(TransactionsPermission);
}

void TfrmLedgerApplyEditor::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTEditor::HandMessageEx(Sender, Msg);
}

// The caption takes one grid column and the control takes Span columns after it. With Column 2 and
// Span 3, the caption is in column 2 and the control covers 3 to 5.
QLabel *TfrmLedgerApplyEditor::AddField(const QString &Title, QWidget *Buddy, int Row, int Column,
                                        int Span) {
    auto *Caption = new QLabel(Title, grpInformation);
    Caption->setBuddy(Buddy);
    grdInformation->addWidget(Caption, Row, Column);
    grdInformation->addWidget(Buddy, Row, Column + 1, 1, Span);
    return Caption;
}

// -- the amount box

void TfrmLedgerApplyEditor::ShowAmount() {
    // Without an open dataset there is no amount to show, and the box keeps its text.
    if (!cdsMain->Active())
        return;
    const QScopedValueRollback<bool> Showing(FShowingAmount, true);
    edtAmount->setText(LedgerApply::MoneyText(LedgerToShown(TransactionAmount())));
}

// Swaps the formatted text for the plain one and selects it, so that typing replaces the old
// amount.
void TfrmLedgerApplyEditor::AmountEnter() {
    const QScopedValueRollback<bool> Showing(FShowingAmount, true);
    edtAmount->setText(LedgerApply::PlainText(LedgerToShown(TransactionAmount())));
    edtAmount->selectAll();
}

// Moves the typed text into the field. Text that can't be read is reported and then counts as
// zero, so the old amount is not kept.
void TfrmLedgerApplyEditor::AmountExit() {
    Currency Typed;
    if (!LedgerApply::ParseTyped(edtAmount->text(), Typed)) {
        AppMsgBox(LedgerApply::Text("Problem"), LedgerApply::Text("Problem"),
                  LedgerApply::Text("The value you have entered is not a valid currency format.  "
                                    "Please enter the a valid currency amount."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
        Typed = Currency();
    }
    const Currency Ledger = TypedToLedger(Typed);
    // The field is written only if the amount really differs, so tabbing through the box doesn't
    // mark the row as changed. The text is formatted again in either case.
    if (Ledger != TransactionAmount())
        SetLedgerAmount(Ledger);
    ShowAmount();
}

// The dataset must be in an edit state before a field is set. The flag silences the field's
// OnChange meanwhile, which leaves refreshing the box to the caller.
void TfrmLedgerApplyEditor::SetLedgerAmount(Currency Value) {
    const QScopedValueRollback<bool> Showing(FShowingAmount, true);
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(QStringLiteral("TransactionAmount"))->SetAsCurrency(Value);
    SetModified(true);
}

// A read-only editor skips all of this, so the box keeps its formatted text and nothing is written
// back. Focus events are still passed on to the box after being handled.
bool TfrmLedgerApplyEditor::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == edtAmount && !ReadOnly()) {
        switch (Event->type()) {
        case QEvent::FocusIn:
            Guarded([&] { AmountEnter(); });
            break;
        case QEvent::FocusOut:
            Guarded([&] { AmountExit(); });
            break;
        case QEvent::KeyPress: {
            // Digits, "." and backspace only; moving and leaving keys still work.
            auto *Key = static_cast<QKeyEvent *>(Event);
            // Returning true swallows the key. A "-" is printable and neither a digit nor a point,
            // so it is dropped; arrows carry no text and backspace or Ctrl+V carry a control
            // character, so they pass. Pasted text is therefore checked only in AmountExit.
            const QString Typed = Key->text();
            if (!Typed.isEmpty() && Typed.at(0).isPrint() && !Typed.at(0).isDigit() &&
                Typed != QLatin1String("."))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

// -- comments

void TfrmLedgerApplyEditor::ShowComments() {
    // The editor is created once and kept, so later visits to the tab return here with the text as
    // the user left it.
    if (FComments)
        return;
    // The header is built by a callback instead of a fixed string, so it can take in the patient
    // the frame holds when it is asked.
    FComments = EmbedCommentsEditor(
        tabComments, *cdsMain, QStringLiteral("TransactionComments"), this,
        [this] { return FKind.CommentsHeader + fraLineItemEditing->PatientName(); },
        [this] {
            SetModified(true);
            ShowCommentsTabImage(*pgcMain, tabComments, !FComments->IsEmpty());
        });
}

// -- validation and save

void TfrmLedgerApplyEditor::Problem(QWidget *At, const QString &Message) {
    // The page is brought forward before focus is set, since a control on a hidden tab page can't
    // take the focus.
    pgcMain->setCurrentWidget(tabInformation);
    AppMsgBox(LedgerApply::Text("Problem"), LedgerApply::Text("Problem"), Message, QString(),
              QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
              ZOLTSoundOn(), nullptr);
    if (At)
        At->setFocus();
}

// The result is always false, so CheckValidity can report the mismatch and refuse the save in one
// statement.
bool TfrmLedgerApplyEditor::LineTotalDiffers() {
    pgcMain->setCurrentWidget(tabInformation);
    IssueAtControl(edtAmount, LedgerApply::Text("Problem"),
                   LedgerApply::Text("The total %1 amount in the line items does not match the "
                                     "amount of the %1 specified.")
                       .arg(FKind.LogText.toLower()),
                   TZOLTFormUserNotificationType::untError, TZOLTBalloonHintPos::hpAuto,
                   LedgerApply::Text("Explanation"),
                   LedgerApply::Text("This amount is the total amount of the %1, and should match "
                                     "the total amount of line items below.")
                       .arg(FKind.LogText.toLower()),
                   LedgerApply::Text("For more help on line item posting, click here."),
                   QStringLiteral("AboutAccounting"));
    return false;
}

// The checks run from the base class to the amount, the detail and finally the line total, and
// stop at the first that fails, so the user sees one problem at a time.
bool TfrmLedgerApplyEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Saving by keyboard may leave the focus in the box, with the typed amount not yet in the
    // field. It is taken over here, or the checks below would judge the old amount.
    if (edtAmount->hasFocus())
        AmountExit();
    if (!AmountAllowed(TransactionAmount())) {
        Problem(edtAmount, FKind.AmountRule);
        return false;
    }
    if (!DetailValid())
        return false;
    // The signs are opposite: a ledger amount of -50.00 needs payments of 50.00 in the frame.
    if (fraLineItemEditing->PaymentTotal() != -TransactionAmount())
        return LineTotalDiffers();
    return true;
}

// Writes one row for each line of the charge, including lines with a zero payment. It must run
// inside the batch of SaveChanges, so that an exception halfway leaves nothing stored. The dataset
// cursor ends up past the last line.
void TfrmLedgerApplyEditor::WriteLines() {
    TClientDataSet *Lines = fraLineItemEditing->cdsLineItems;
    const TDateTime Day =
        DateOf(cdsMain->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
    const std::int32_t Transaction = TransactionID();
    Currency Sum;
    for (Lines->First(); !Lines->Eof(); Lines->Next()) {
        const auto Line = [Lines](const char *Name) {
            return Lines->FieldByName(QLatin1String(Name));
        };
        // Payments are entered as positive amounts and stored negated. Lines of 30.00 and 20.00
        // are written as -30.00 and -20.00, and the transaction becomes -50.00.
        const Currency Amount = -Line("Payment")->AsCurrency();
        const std::int32_t Existing = Line("ExistingSubTransactionID")->AsInteger();
        // An empty reason stays null in the database; AsInteger alone would turn it into 0.
        const Variant Reason = Line("InsReasonID")->IsNull()
                                   ? Variant(Null)
                                   : Variant(Line("InsReasonID")->AsInteger());
        // No earlier row for this line, so one is inserted under a new key, with
        // LinkedSubTransactionID pointing at the charge's line that it pays.
        if (Existing < 1) {
            LedgerApply::Exec(
                QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, DetailID, "
                               "LinkedSubTransactionID, TransactionType, SubTransactionDate, "
                               "SubTransactionAmount, InsReasonID) VALUES (:SubTransactionID, "
                               ":TransactionID, :DetailID, :LinkedSubTransactionID, "
                               ":TransactionType, :SubTransactionDate, :SubTransactionAmount, "
                               ":InsReasonID)"),
                {{"SubTransactionID",
                  ZOLTGlobals()->NextAutonumberID(QStringLiteral("SubTransactionID"),
                                                  QStringLiteral("SubTrans"))},
                 {"TransactionID", Transaction},
                 {"DetailID", 0},
                 {"LinkedSubTransactionID", Line("SubTransactionID")->AsInteger()},
                 {"TransactionType", FKind.TypeLetter},
                 {"SubTransactionDate", Variant(Day)},
                 {"SubTransactionAmount", Variant(Amount)},
                 {"InsReasonID", Reason}});
        } else {
            // The update below goes by SubTransactionID alone, and would change nothing without
            // complaint if the row were gone. This look-up makes sure that it exists and belongs
            // to this transaction, and raises an exception otherwise.
            TZOLTAbstractQuery Find;
            Find.SQL()->SetText(QStringLiteral("SELECT SubTransactionID FROM SubTrans WHERE "
                                               "SubTransactionID = :SubTransactionID AND "
                                               "TransactionID = :TransactionID"));
            Find.ParamByName(QStringLiteral("SubTransactionID"))->SetAsInteger(Existing);
            Find.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(Transaction);
            Find.Open();
            if (Find.Eof())
                throw Exception(LedgerApply::Text("SubTransaction not found!"));
            LedgerApply::Exec(
                QStringLiteral("UPDATE SubTrans SET SubTransactionAmount = :SubTransactionAmount, "
                               "InsReasonID = :InsReasonID, SubTransactionDate = "
                               ":SubTransactionDate WHERE SubTransactionID = :SubTransactionID"),
                {{"SubTransactionAmount", Variant(Amount)},
                 {"InsReasonID", Reason},
                 {"SubTransactionDate", Variant(Day)},
                 {"SubTransactionID", Existing}});
        }
        Sum += Amount;
        LedgerApply::WriteOwedShares(*Lines);
    }
    // The stored total is taken from the lines, so the two agree. Without lines the amount already
    // in the row stands.
    if (!Lines->IsEmpty())
        cdsMain->FieldByName(QStringLiteral("TransactionAmount"))->SetAsCurrency(Sum);
}

void TfrmLedgerApplyEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // Must be read before the rows are posted, because posting ends the insert state.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert;
    const auto Main = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    TfraLineItemEditing &Frame = *fraLineItemEditing;
    // Without an existing charge the transaction is stored as unapplied: the link is 0 and the
    // patient is the one chosen in the frame instead of the charge's.
    const bool OnCharge = Frame.ExistingCharge() && Frame.TransactionID() > 0;
    const std::int32_t Linked = OnCharge ? Frame.TransactionID() : 0;
    const std::int32_t Patient = OnCharge ? Frame.TransPatientID() : Frame.ApplyPatientID();
    const std::int32_t Transaction = TransactionID();
    {
        // The rows, their lines and the recalculation that reads them go to the server as one
        // batch: all of it is stored, or nothing.
        TZOLTTransaction Batch;
        LegacyDataSvcClient().SetReadsSeePending(true);
        ZOLTDBLib::EditMode(cdsMain);
        Main("PatientID")->SetAsInteger(Patient);
        Main("LinkedTransactionID")->SetAsInteger(Linked);
        if (OnCharge) {
            Main("DoctorID")->SetAsInteger(Frame.TransDoctorID());
        } else {
            // With no charge to take them from, the doctor is cleared and the location comes from
            // the frame. The frame's single amount replaces the row's only where unapplied amounts
            // are allowed.
            Main("DoctorID")->SetAsInteger(0);
            Main("LocationID")->SetAsInteger(Frame.TransLocationID());
            if (Frame.AllowUnapplied())
                Main("TransactionAmount")->SetAsCurrency(Frame.NonLineItemAmount());
        }
        // If the comments tab was never opened there is nothing new to store, and both the text
        // and the HasComments mark stay as they are.
        if (FComments) {
            FComments->SaveToField();
            Main("HasComments")
                ->SetAsString(FComments->IsEmpty() ? QStringLiteral("F") : QStringLiteral("T"));
        }
        if (Adding ? LedgerApply::ConfigOn("LogAdds", true)
                   : LedgerApply::ConfigOn("LogEdits", true))
            LedgerApply::LogEntry(Adding ? 1 : 2, LogPatient(), FKind.LogText);
        // The transaction has moved to another charge, so its lines against the old one go first.
        // This has to precede WriteLines, whose new rows carry the same transaction key.
        if (!Adding && FOldLinkedTransID > 0 && FOldLinkedTransID != Linked)
            TAccounting::RemoveSubTransactionsSQL(Transaction);
        BeforeWrite();
        WriteLines();
        AfterLines();
        // Applying sends only posted changes, so both datasets are posted first. The hooks and
        // WriteLines come earlier because they may still alter these rows.
        ZOLTDBLib::PostIfNeeded(cdsMain);
        ZOLTDBLib::PostIfNeeded(cdsDetail);
        ZOLTAdminApplyInTransaction({cdsMain, cdsDetail});
        // The server works the owed amounts and balances out from the stored rows in the same
        // call and transaction, as the visit editor's save does.
        std::vector<int> Charges, Patients;
        // The charge that gained the transaction and the one that lost it both need new balances,
        // each listed once. Moving from charge 10 to 12 gives 12 and 10; staying on 10 gives just
        // 10. Patients follow the same rule.
        if (Linked > 0)
            Charges.push_back(Linked);
        if (FOldLinkedTransID > 0 && FOldLinkedTransID != Linked)
            Charges.push_back(FOldLinkedTransID);
        if (Patient > 0)
            Patients.push_back(Patient);
        if (FOldPatientID > 0 && FOldPatientID != Patient)
            Patients.push_back(FOldPatientID);
        LegacyDataSvcClient().CommitUpdatingAccounts(Charges, Patients);
        Batch.Commit();
    }
    // Listeners are told only after the commit, so a window that reloads on the message finds the
    // stored data.
    TTransactionModified Modified;
    Modified.TransactionID = Transaction;
    Modified.LinkedTransactionID = Linked;
    Modified.TransactionType = MessageType();
    Modified.PatientID = Patient;
    LaBroadcast(this, 43, Patient, Modified);
    // The second message names the old charge, not this transaction, so that displays of the
    // charge it left can refresh as well.
    if (FOldLinkedTransID > 0 && FOldLinkedTransID != Linked) {
        TTransactionModified Old;
        Old.TransactionID = FOldLinkedTransID;
        Old.PatientID = FOldPatientID;
        LaBroadcast(this, 43, FOldPatientID, Old);
    } else if (!Adding && FOldLinkedTransID == 0 && Linked != 0 && FOldPatientID > 0) {
        // The transaction was unapplied and now has a charge. The patient who held it before is
        // told about the transaction itself, as there is no old charge to name.
        TTransactionModified Old;
        Old.TransactionID = Transaction;
        Old.TransactionType = MessageType();
        Old.PatientID = FOldPatientID;
        LaBroadcast(this, 43, FOldPatientID, Old);
    }
    // The saved state becomes the new starting point, so another save from the same window
    // compares with it and not with the row as first opened.
    FOldLinkedTransID = Linked;
    FOldPatientID = Patient;
}

// -- delete

bool TfrmLedgerApplyEditor::DeleteLedgerRows(const TLedgerApplyKind &Kind, const QString &SelectSql,
                                             std::int32_t ID, bool Verify,
                                             const std::function<void()> &AlsoDelete) {
    // Returns false if the deletion is not confirmed or allowed, or if it fails, and true once it
    // is committed.
    if (!PrepareToDelete(Verify, Kind.DeleteQuestion, nullptr,
                         QLatin1String(TransactionsPermission), 8))
        return false;
    struct TRow {
        std::int32_t TransactionID, LinkedTransactionID, PatientID;
    };
    std::vector<TRow> Rows;
    try {
        const TWaitCursor Wait;
        TZOLTTransaction Batch;
        LegacyDataSvcClient().SetReadsSeePending(true);
        // SelectSql has to take a parameter named ID and return the transaction, linked
        // transaction and patient keys in that order, because the fields are read by position.
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(SelectSql);
        Query.ParamByName(QStringLiteral("ID"))->SetAsInteger(ID);
        Query.Open();
        // All rows are collected before anything is removed: the log, the recalculation and the
        // messages need their keys after the rows themselves are gone.
        for (; !Query.Eof(); Query.Next())
            Rows.push_back({Query.Fields()[0]->AsInteger(), Query.Fields()[1]->AsInteger(),
                            Query.Fields()[2]->AsInteger()});
        Query.Close();
        if (LedgerApply::ConfigOn("LogDeletes", true))
            for (const TRow &Row : Rows)
                LedgerApply::LogEntry(3, Row.PatientID, Kind.LogText);
        // The caller's extra deletions join the same batch, so they are undone together with the
        // rest if a later step fails.
        if (AlsoDelete)
            AlsoDelete();
        // Sets remove duplicates, so two deleted rows on the same charge cause one recalculation
        // of it. Keys of 0 mean no charge or patient and are left out.
        std::set<std::int32_t> Charges, Patients;
        for (const TRow &Row : Rows) {
            TAccounting::RemoveTransactionSQL(Row.TransactionID);
            if (Row.LinkedTransactionID > 0)
                Charges.insert(Row.LinkedTransactionID);
            if (Row.PatientID > 0)
                Patients.insert(Row.PatientID);
        }
        LegacyDataSvcClient().CommitUpdatingAccounts(
            std::vector<int>(Charges.begin(), Charges.end()),
            std::vector<int>(Patients.begin(), Patients.end()));
        Batch.Commit();
    } catch (const EAbort &) {
        // A silent abort is passed on without a message. Its handler has to come before the
        // general one, which would catch it as well.
        throw;
    } catch (const Exception &E) {
        AppMsgBox(LedgerApply::Text("Error"), LedgerApply::Text("Error"), E.Message(), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        return false;
    }
    // Sent only after the commit, one message per row. If the query found no rows, nothing is sent
    // and the result is still true.
    for (const TRow &Row : Rows) {
        TTransactionModified Modified;
        Modified.TransactionID = Row.TransactionID;
        Modified.LinkedTransactionID = Row.LinkedTransactionID;
        Modified.PatientID = Row.PatientID;
        Modified.TransactionType = Kind.TypeLetter;
        LaBroadcast(nullptr, 48, Row.PatientID, Modified);
    }
    return true;
}

// -- the description lists

QComboBox *NewLedgerDescription(QWidget *Parent, QToolButton *&Options, const QString &TypeID,
                                int Size, const std::function<void(const QString &)> &Changed) {
    // Options is an output: the button is created here and handed back, and the caller places both
    // widgets in its layout.
    auto *Box = new QComboBox(Parent);
    Box->setEditable(true);
    // Text typed by the user is used for this row but not added to the list; new values go through
    // the menu.
    Box->setInsertPolicy(QComboBox::NoInsert);
    Box->lineEdit()->setMaxLength(Size);
    QObject::connect(Box, &QComboBox::currentTextChanged, Box, [Box, Changed](const QString &Text) {
        if (!Box->signalsBlocked())
            Guarded([&] { Changed(Text); });
    });
    Options = new QToolButton(Parent);
    Options->setText(LedgerApply::Text("More &Options"));
    Options->setPopupMode(QToolButton::InstantPopup);
    auto *Menu = new QMenu(Options);
    QAction *Add = Menu->addAction(LedgerApply::Text("Add New Value"));
    Add->setObjectName(QStringLiteral("itmAddNewValue"));
    QAction *Manage = Menu->addAction(LedgerApply::Text("Manage Values"));
    Manage->setObjectName(QStringLiteral("itmManageValues"));
    Options->setMenu(Menu);
    // The type and size are captured by value, since the arguments are gone by the time the menu
    // is used. With Box as context the connection ends when the box is destroyed.
    QObject::connect(Add, &QAction::triggered, Box, [TypeID, Size, Box] {
        Guarded([&] { AddDropDownMDI(TypeID, QString(), Size, Box->window()); });
    });
    QObject::connect(Manage, &QAction::triggered, Box, [TypeID, Size, Box] {
        Guarded([&] { ManageDropdownDataMDI(TypeID, Size, Box->window()); });
    });
    return Box;
}

void LoadLedgerDescriptions(QComboBox *Box, const QString &TypeID) {
    // Clearing and refilling would otherwise fire currentTextChanged and report a change the user
    // didn't make.
    const QSignalBlocker Quiet(Box);
    const QString Current = Box->currentText();
    QStringList Values;
    TdatDropDownData Data;
    // If the look-up fails the list ends up empty, but the current text is still put back.
    if (Data.LookupDropDownByTypeID(TypeID, LedgerApply::LoggedInUser()))
        for (; !Data.qryDropDown->Eof(); Data.qryDropDown->Next())
            Values << Data.qryDropDown->FieldByName(QStringLiteral("DROPDOWNVALUE"))->AsString();
    Values.sort(Qt::CaseInsensitive);
    Box->clear();
    Box->addItems(Values);
    // Adding items to an empty box selects the first one, so the selection is cleared and the
    // earlier text restored. Text that is no longer in the list, or never was, survives the reload
    // this way.
    Box->setCurrentIndex(-1);
    Box->setEditText(Current);
}

// True only for a drop-down data change that lists this type, so a box reloads for its own values
// and ignores other lists. Any other kind of message fails the cast and gives false.
bool IsDescriptionChange(TZOLTMessage *Msg, const QString &TypeID) {
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    return Change && Change->IsType(QStringLiteral("DROPDOWN")) &&
           Change->RelatedDataIDList().Contains(QStringLiteral("DROPDOWNTYPE"), TypeID);
}
