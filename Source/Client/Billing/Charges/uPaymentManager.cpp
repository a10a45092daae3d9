/*
 * Searches payments by the criteria set in an inspector and lists the matches in a grid, from
 * which a payment can be added, edited or deleted. The constructor sets up the result fields, grid
 * columns and criteria rows, and BuildWhere copies those rows into a fresh FSearch structure for
 * each search. The user criterion takes a detour: the user search answers to FUserReceiver, which
 * calls SetUser, and BuildWhere sends the id stored there. Adding, editing and deleting are handed
 * to uTransactionManager. A static object at the end makes the window known to the navigator for
 * as long as the program's statics live.
 */
#include "uPaymentManager.h"
#include "uTransactionManager.h"

#include "uBillingNeighbourWindows.h"

#include "uAccountingConsts.h"
#include "uUserManager.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>

KV_DEFINE_CLASS(TfrmPaymentManager, TfrmKelvaSearchExGridDA)

namespace {

QString PmText(const char *Source) {
    return QCoreApplication::translate("uPaymentManager", Source);
}

// "Payment Manager" of the navigator.
constexpr char PmNavigatorItemID[] = "936D2D7AF5A34CF7BE83CAECCCB1FCD2";

// An empty date row becomes an object marked as null, not a null pointer, so BuildWhere passes an
// object in both cases. The row's date is read only when there is one.
TZOLTDateNullable *PmDate(const TInspectorDateRow *Row) {
    auto *Value = new TZOLTDateNullable;
    Value->SetIsNull(Row->IsNull());
    if (!Row->IsNull())
        Value->SetValue(Row->Date());
    return Value;
}

// Takes the untranslated caption and translates it here, so callers pass the plain literal.
TInspectorCheckRow *PmCheckRow(TInspector *Inspector, TInspectorCategoryRow *Parent,
                               const char *Caption) {
    auto *Row = Inspector->AddRow<TInspectorCheckRow>(Parent);
    Row->SetCaption(PmText(Caption));
    return Row;
}

TInspectorTextRow *PmTextRow(TInspector *Inspector, TInspectorCategoryRow *Parent,
                             const char *Caption) {
    auto *Row = Inspector->AddRow<TInspectorTextRow>(Parent);
    Row->SetCaption(PmText(Caption));
    return Row;
}

// A form that is null or of another class fails the cast and gives nullptr, as does a search
// without a data source. Callers have to test the result.
TDataSet *PmResultsOf(TForm *Form) {
    auto *Search = dynamic_cast<TfrmZOLTSearchExBase *>(Form);
    return Search && Search->DataSource ? Search->DataSource->DataSet() : nullptr;
}

} // namespace

// The user search's answer: the chosen user.
class TfrmPaymentManager::TUserReceiver : public TZOLTInterfacedObjectNoRef,
                                          public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTSearchSelectResult)

public:
    explicit TUserReceiver(TfrmPaymentManager &Form)
        : FForm(Form) {}

    // The answer carries only an id, so the name is read from the current row of the search's
    // results. If those are closed or have no UserName field, the name stays empty and SetUser
    // shows "Unknown".
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                TZOLTSearchCancel &) override {
        QString Name;
        if (TDataSet *Rows = PmResultsOf(SearchForm); Rows && Rows->Active())
            if (TField *Field = Rows->FindField(QStringLiteral("UserName")))
                Name = Field->AsString();
        // A null or empty id is turned into -1, which SetUser takes as no particular user.
        FForm.SetUser(VarIsNull(ID) || VarIsClear(ID) ? -1 : ID.AsInteger(), Name);
    }

private:
    // The window creates this receiver and holds it in FUserReceiver, so a plain reference back is
    // enough.
    TfrmPaymentManager &FForm;
};

// The receiver is given the window while it is still being built, which works because its
// constructor only stores the reference.
TfrmPaymentManager::TfrmPaymentManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner)
    , FUserReceiver(std::make_unique<TUserReceiver>(*this)) {
    SetCaption(PmText("Payment Manager"));
    DataSvc->SetServiceName(QStringLiteral("TransactionSvc"));
    dtSearch->SetLogicalName(QStringLiteral("PaymentManager"));
    // PAYMENTID is flagged as the key here and named again in KeyField below. The field names must
    // match those the grid columns and AfterOpen look up.
    dtSearch->FieldDefs().Add(QStringLiteral("PAYMENTID"), TFieldType::ftInteger).ProviderFlags |=
        ProviderFlag(TProviderFlag::pfInKey);
    dtSearch->FieldDefs().Add(QStringLiteral("PAYMENTDATE"), TFieldType::ftDateTime);
    dtSearch->FieldDefs().Add(QStringLiteral("PAYMENTTYPE"), TFieldType::ftString, 1);
    dtSearch->FieldDefs().Add(QStringLiteral("PAYMENTAMOUNT"), TFieldType::ftCurrency);
    dtSearch->FieldDefs().Add(QStringLiteral("UNAPPLIEDAMOUNT"), TFieldType::ftCurrency);
    KeyField = QStringLiteral("PAYMENTID");
    // The type by name (empty for a code the list does not know), dates and amounts in the
    // application's formats.
    dtSearch->AfterOpen = [](TDataSet *Data) {
        // The fields are looked up afresh at each opening, and a missing one is passed over.
        // OnGetText changes only the text shown; the field still holds the type's code. This comes
        // before the globals test, so type names appear even without format settings.
        if (TField *Type = Data->FindField(QStringLiteral("PAYMENTTYPE")))
            Type->OnGetText = [](TField *Sender, QString &Text, bool) {
                Text = Sender->IsNull() ? QString() : GetPaymentTypeName(Sender->AsString());
            };
        TZOLTGlobals *Globals = ZOLTGlobals();
        if (!Globals || !Globals->FormatSettings)
            return;
        if (auto *Day =
                dynamic_cast<TDateTimeField *>(Data->FindField(QStringLiteral("PAYMENTDATE"))))
            Day->SetDisplayFormat(Globals->FormatSettings->DateFormat);
        for (const char *Money : {"PAYMENTAMOUNT", "UNAPPLIEDAMOUNT"})
            if (auto *Amount = dynamic_cast<TNumericField *>(Data->FindField(QLatin1String(Money))))
                Amount->SetDisplayFormat(Globals->FormatSettings->CurrencyFormat);
    };
    for (const auto &[Field, Caption, Width] :
         {std::tuple{"PAYMENTID", "Payment ID", 80}, std::tuple{"PAYMENTDATE", "Date", 90},
          std::tuple{"PAYMENTTYPE", "Type", 110}, std::tuple{"PAYMENTAMOUNT", "Amount", 100},
          std::tuple{"UNAPPLIEDAMOUNT", "Unapplied", 100}}) {
        TDBGridColumn *Column = grdSearch->CreateColumn(QLatin1String(Field));
        Column->SetCaption(PmText(Caption));
        Column->SetWidth(Width);
        // The width doubles as the mark of a money column: only the two amounts are 100 wide and
        // so right-aligned. Widening one to 110 would also lose its alignment, and setting another
        // column to 100 would align it right.
        if (Width == 100)
            Column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(PmText(" Standard Criteria"));
    rowStartDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowStartDate->SetCaption(PmText("Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowEndDate->SetCaption(PmText("End Date"));
    catPaymentTypes = insSearch->AddRow<TInspectorCategoryRow>();
    catPaymentTypes->SetCaption(PmText(" Payment Types"));
    rowCash = PmCheckRow(insSearch, catPaymentTypes, "Cash");
    rowCheck = PmCheckRow(insSearch, catPaymentTypes, "Check");
    rowCreditCard = PmCheckRow(insSearch, catPaymentTypes, "Credit Card");
    rowInsurance = PmCheckRow(insSearch, catPaymentTypes, "Insurance");
    catUnapplied = insSearch->AddRow<TInspectorCategoryRow>();
    catUnapplied->SetCaption(PmText(" Unapplied Amount"));
    catPaymentAmount = insSearch->AddRow<TInspectorCategoryRow>();
    catPaymentAmount->SetCaption(PmText(" Payment Amount"));
    // The parent passed in decides the category, so this row still belongs to the standard
    // criteria although it is added after the other categories. The two pairs of "Greater Than"
    // and "Less Than" rows are told apart by their category alone.
    rowNumber = PmTextRow(insSearch, catStandard, "Check/Credit Card #");
    rowAmountGreater = PmTextRow(insSearch, catPaymentAmount, "Greater Than");
    rowAmountLess = PmTextRow(insSearch, catPaymentAmount, "Less Than");
    rowUnappliedGreater = PmTextRow(insSearch, catUnapplied, "Greater Than");
    rowUnappliedLess = PmTextRow(insSearch, catUnapplied, "Less Than");
    rowCreatedBy = insSearch->AddRow<TInspectorButtonRow>(catStandard);
    rowCreatedBy->SetCaption(PmText("Created By"));
    // Typing is blocked because the text only mirrors FSelectedUserID; the two buttons change both
    // together through SetUser.
    rowCreatedBy->SetReadOnly(true);
    rowCreatedBy->OnButtonClick = [this](TObject *) { SelectUser(this, FUserReceiver.get()); };
    rowCreatedBy->OnClearClick = [this](TObject *) { SetUser(-1, QString()); };
    SetUser(-1, QString());
}

TfrmPaymentManager::~TfrmPaymentManager() = default;

void TfrmPaymentManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = PmText("Payment Manager");
}

// Results are loaded again only if a search is already open, so a message that arrives before the
// first search does not start one.
void TfrmPaymentManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                     TZOLTMessageParam Param2) {
    TfrmKelvaSearchExGridDA::HandMessage(Sender, Msg, Param1, Param2);
    if ((Msg == 45 || Msg == 63) && dtSearch->Active())
        RefreshResults();
}

// Keeps the stored id and the shown text in step. An id below 1 means no choice of user:
// SetUser(0, "Smith") stores -1 and shows "< Any >". A valid id with an empty name shows
// "Unknown", yet the id is still sent with the search.
void TfrmPaymentManager::SetUser(std::int32_t ID, const QString &Name) {
    if (ID < 1) {
        FSelectedUserID = -1;
        rowCreatedBy->SetText(PmText("< Any >"));
        return;
    }
    FSelectedUserID = ID;
    rowCreatedBy->SetText(Name.isEmpty() ? PmText("Unknown") : Name);
}

void TfrmPaymentManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                    TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TPaymentManagerSearch>();
    // The call gets a plain pointer, which is why the structure is a member and outlives this
    // method. It must be handed over each time, since the line before has just destroyed the one
    // passed earlier.
    UseSearchCall(QStringLiteral("PaymentManager"), FSearch.get());
    FSearch->SetShowAll(ShowAll);
    // For a search of everything only the flag is set, and the criteria keep the structure's
    // initial values. Otherwise the amounts go out as the text the user typed, with no parsing or
    // check here.
    if (!ShowAll) {
        FSearch->SetPaymentNumber(rowNumber->Text());
        FSearch->SetPaymentAmountGreater(rowAmountGreater->Text());
        FSearch->SetPaymentAmountLess(rowAmountLess->Text());
        FSearch->SetUnappliedAmountGreater(rowUnappliedGreater->Text());
        FSearch->SetUnappliedAmountLess(rowUnappliedLess->Text());
        FSearch->SetStartDate(PmDate(rowStartDate));
        FSearch->SetEndDate(PmDate(rowEndDate));
        FSearch->SetIncludeCash(rowCash->Checked());
        FSearch->SetIncludeCheck(rowCheck->Checked());
        FSearch->SetIncludeCreditCard(rowCreditCard->Checked());
        FSearch->SetIncludeInsurance(rowInsurance->Checked());
        // These three have no row in the inspector, so they are sent as true whatever the user has
        // ticked.
        FSearch->SetIncludeInsuranceEFT(true);
        FSearch->SetIncludeInsuranceCheck(true);
        FSearch->SetIncludeInsuranceCreditCard(true);
        FSearch->SetUserID(FSelectedUserID);
    }
    // No criterion of this window is added to ExpList; they all travel in FSearch. The expression
    // holds just what the list was given elsewhere.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

// The dates go back to the month up to today: on 15 March, 15 February to 15 March. addMonths
// falls back to a month's last day, so on 31 March the start is 28 February, or 29 in a leap year.
void TfrmPaymentManager::ClearParams() {
    const QDate Today = QDate::currentDate();
    rowStartDate->SetDate(QDateToDateTime(Today.addMonths(-1)));
    rowEndDate->SetDate(QDateToDateTime(Today));
    for (TInspectorCheckRow *Row : {rowCash, rowCheck, rowCreditCard, rowInsurance})
        Row->SetChecked(true);
    for (TInspectorTextRow *Row :
         {rowNumber, rowAmountGreater, rowAmountLess, rowUnappliedGreater, rowUnappliedLess})
        Row->SetText(QString());
    insSearch->SetFocusedRow(rowStartDate);
}

void TfrmPaymentManager::Add() {
    uTransactionManager::AddTransactionMDI(0, QStringLiteral("P"), this,
                                           QDateToDateTime(QDate::currentDate()));
}

// toInt gives 0 for a key that is not a number, and the test then leaves the command without
// effect. Delete relies on the same rule.
void TfrmPaymentManager::Edit() {
    const std::int32_t Payment = PKValue().toInt();
    if (Payment > 0)
        uTransactionManager::EditTransactionMDI(0, Payment, QStringLiteral("P"), this);
}

// The grid is not changed here. It loads again when message 45 or 63 reaches HandMessage.
void TfrmPaymentManager::Delete() {
    const std::int32_t Payment = PKValue().toInt();
    if (Payment > 0)
        uTransactionManager::DeleteTransaction(0, Payment, QStringLiteral("P"), true, this);
}

namespace {

// Being a static object, it registers the opener during static initialisation, with no call from
// elsewhere. The item id is constexpr, so it is ready by then whatever the order in which files
// are initialised.
const struct TPaymentManagerNavigatorRegistrar {
    TPaymentManagerNavigatorRegistrar() {
        // The lambda captures nothing and runs only when called, so registering creates no window;
        // each call makes a new wrapper.
        BillingNeighbourWindows().SetOpener(QLatin1String(PmNavigatorItemID), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
                SearchExClassOf<TfrmPaymentManager>(), false, false));
        });
    }
    ~TPaymentManagerNavigatorRegistrar() {
        // An empty opener replaces the lambda, so the registry does not keep a function whose code
        // may be going away.
        BillingNeighbourWindows().SetOpener(QLatin1String(PmNavigatorItemID), {});
    }
} PaymentManagerNavigatorRegistrar;

} // namespace
