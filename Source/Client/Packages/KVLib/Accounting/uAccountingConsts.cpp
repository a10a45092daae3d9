/*
 * Maps one-letter accounting codes to display names, builds SQL conditions that pick out charges,
 * and masks card numbers. Codes and captions exist in two forms: list objects, made on first use
 * and kept until unload, and small static tables read by the name and combo box functions. The two
 * are not linked, so a new or changed code has to be entered in both. Name lookups share one path,
 * which takes the first letter in upper case and scans a table for it. The SQL helpers share one
 * builder and differ in the operator and joiner they pass.
 */
#include "uAccountingConsts.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

#include <memory>

namespace {

// A translatable caption.
QString Res(const char *Text) {
    // The translation is looked up at the moment of the call. The lists call this while being
    // built, so a translator installed after the first AccountingConsts() or VisitConsts() call
    // does not change their captions.
    return QCoreApplication::translate("uAccountingConsts", Text);
}

// Fixed text that is not translated: codes, SQL pieces and captions that stay the same in each
// language.
QString Lit(const char *Text) {
    return QString::fromLatin1(Text);
}

// The constant objects, freed at unload with the visit constants first.
struct TConstsHolder {
    std::unique_ptr<TAccountingConsts> Accounting;
    std::unique_ptr<TVisitConsts> Visit;
    ~TConstsHolder() {
        // Members would be destroyed in reverse order of declaration anyway; the explicit resets
        // keep the order even if the declarations are rearranged.
        Visit.reset();
        Accounting.reset();
    }
};

// A function-local static is built on the first call, so the constants can be asked for during the
// start-up of other units without depending on initialization order.
TConstsHolder &Holder() {
    static TConstsHolder Instance;
    return Instance;
}

// An empty code gives the null character, which matches no table entry, so the lookup ends in
// "Unknown" instead of reading past the string.
QChar FirstLetter(const QString &Code) {
    return Code.isEmpty() ? QChar() : Code.at(0).toUpper();
}

// Code must be an upper-case letter in tables passed to NameOf, because the letter searched for
// has been raised to upper case; a lower-case entry would never match.
struct TCodeName {
    char Code;
    const char *Name;
};

// N is deduced from the array, so a table needs no end marker and can grow without other changes.
// Only the first letter counts: for GetPaymentTypeName both "h" and "H" give "Check".
template <size_t N> QString NameOf(const QString &Code, const TCodeName (&Table)[N]) {
    const QChar Letter = FirstLetter(Code);
    for (const TCodeName &Entry : Table)
        if (Letter == QLatin1Char(Entry.Code))
            return Lit(Entry.Name);
    return QStringLiteral("Unknown");
}

// Keeps the two lists parallel: the code at an index belongs to the caption at the same index, so
// a selected row can be turned into its code. Both are cleared first, so filling again adds no
// duplicates. The table's order is the order shown.
template <size_t N> void Fill(TStrings &Codes, TStrings &Captions, const TCodeName (&Table)[N]) {
    Codes.Clear();
    Captions.Clear();
    for (const TCodeName &Entry : Table) {
        Codes.Add(QString(QLatin1Char(Entry.Code)));
        Captions.Add(Lit(Entry.Name));
    }
}

// Joins one comparison per chosen charge type. At least one of the two flags must be set, since
// with neither there are no terms and the result is a bare "()".
QString ChargeTerms(bool Visits, bool MiscCharges, bool OnLineItems, const char *Operator,
                    const char *Joiner) {
    // The column is qualified by the table's own name, so the query using the condition must
    // contain Trans or SubTrans under that name, not under an alias.
    const QString Table = OnLineItems ? QStringLiteral("SubTrans") : QStringLiteral("Trans");
    QStringList Terms;
    if (Visits)
        Terms << Table + QStringLiteral(".TransactionType ") + Lit(Operator) +
                     QStringLiteral(" 'V'");
    if (MiscCharges)
        Terms << Table + QStringLiteral(".TransactionType ") + Lit(Operator) +
                     QStringLiteral(" 'B'");
    // The parentheses keep an OR inside the condition from mixing with an AND the caller puts next
    // to it.
    return QLatin1Char('(') + Terms.join(Lit(Joiner)) + QLatin1Char(')');
}

} // namespace

// -- items ------------------------------------------------------------------------------------

TAccountingConstsTransactionTypeConstItem::TAccountingConstsTransactionTypeConstItem(
    TZOLTConstList *List, const QString &AID, const QString &AName, TTransactionType AStrongType)
    : TZOLTConstItemStr(nullptr, AID, AName)
    , StrongType(AStrongType) {
    // The base gets no list, so joining happens here, after StrongType has been set. Without a
    // list the item stands alone.
    if (List)
        Join(List);
}

TAccountingConstsTransactionTypeConstItem::~TAccountingConstsTransactionTypeConstItem() = default;

TAccountingConstsPostStatusesConstItem::TAccountingConstsPostStatusesConstItem(
    TZOLTConstList *List, const QString &AID, const QString &AName,
    TTransactionPostingStatus AStrongType)
    : TZOLTConstItemStr(nullptr, AID, AName)
    , StrongType(AStrongType) {
    if (List)
        Join(List);
}

TAccountingConstsPostStatusesConstItem::~TAccountingConstsPostStatusesConstItem() = default;

// -- lists ------------------------------------------------------------------------------------

TAccountingConstsAccountTypes::TAccountingConstsAccountTypes()
    : Patient(AddItem(Lit("P"), Res("Patient")))
    , Employer(AddItem(Lit("E"), Res("Employer")))
    , Insurance(AddItem(Lit("I"), Res("Insurance")))
    , Misc(AddItem(Lit("M"), Res("Miscellaneous"))) {}
TAccountingConstsAccountTypes::~TAccountingConstsAccountTypes() = default;

using TTypeItem = TAccountingConstsTransactionTypeConstItem;

// Items are added in the order the members are declared in the class, not the order written here.
// The letters are those IsCharge and HasLineItems test, and the captions repeat those in
// GetTransactionTypeName, so they must be changed together.
TAccountingConstsTransactionTypes::TAccountingConstsTransactionTypes()
    : Visit(AddItem<TTypeItem>(Lit("V"), Lit("Visit"), TTransactionType::ttVisit))
    , Payment(AddItem<TTypeItem>(Lit("P"), Lit("Payment"), TTransactionType::ttPayment))
    , Adjustment(AddItem<TTypeItem>(Lit("A"), Lit("Adjustment"), TTransactionType::ttAdjustment))
    , WriteOff(AddItem<TTypeItem>(Lit("W"), Lit("Write Off"), TTransactionType::ttWriteOff))
    , MiscCharge(AddItem<TTypeItem>(Lit("B"), Lit("Charge"), TTransactionType::ttMiscCharge))
    , InsuranceClaim(
          AddItem<TTypeItem>(Lit("I"), Lit("Insurance Claim"), TTransactionType::ttInsuranceClaim))
    , EmployerClaim(
          AddItem<TTypeItem>(Lit("E"), Lit("Employer Resp"), TTransactionType::ttEmployerClaim)) {}
TAccountingConstsTransactionTypes::~TAccountingConstsTransactionTypes() = default;

// Finds the item, and through it the letter and caption, for an enum value. The item stays owned
// by the list; the result is null when no item carries the value, so callers must check it.
TAccountingConstsTransactionTypeConstItem *
TAccountingConstsTransactionTypes::GetItemByStrongType(TTransactionType Value) const {
    // Items holds the general item type, so the cast picks out those that carry a StrongType and
    // passes over others.
    for (const auto &Item : Items)
        if (auto *Typed = dynamic_cast<TTypeItem *>(Item.get());
            Typed && Typed->StrongType == Value)
            return Typed;
    return nullptr;
}

TAccountingConstsPaymentTypes::TAccountingConstsPaymentTypes()
    : Cash(AddItem(Lit("S"), Lit("Cash")))
    , Check(AddItem(Lit("H"), Lit("Check")))
    , CreditCard(AddItem(Lit("C"), Lit("Credit Card")))
    , Insurance(AddItem(Lit("I"), Lit("Insurance")))
    , Employer(AddItem(Lit("E"), Lit("Employer"))) {}
TAccountingConstsPaymentTypes::~TAccountingConstsPaymentTypes() = default;

// Here "E" is EFT, while among the payment types above it is Employer. A code can be read only by
// knowing which list it came from.
TAccountingConstsInsurancePaymentTypes::TAccountingConstsInsurancePaymentTypes()
    : Check(AddItem(Lit("H"), Lit("Check")))
    , CreditCard(AddItem(Lit("C"), Lit("Credit Card")))
    , EFT(AddItem(Lit("E"), Lit("EFT"))) {}
TAccountingConstsInsurancePaymentTypes::~TAccountingConstsInsurancePaymentTypes() = default;

TAccountingConstsPayorTypes::TAccountingConstsPayorTypes()
    : Insurance(AddItem(Lit("C"), Res("Insurance")))
    , InsuranceGroup(AddItem(Lit("G"), Res("Insurance Group"))) {}
TAccountingConstsPayorTypes::~TAccountingConstsPayorTypes() = default;

TAccountingConstsRemitTypes::TAccountingConstsRemitTypes()
    : None(AddItem(Lit("N"), Lit("None")))
    , Paper(AddItem(Lit("P"), Lit("Paper")))
    , Electronic(AddItem(Lit("E"), Lit("Electronic"))) {}
TAccountingConstsRemitTypes::~TAccountingConstsRemitTypes() = default;

TAccountingConstsMEAReferenceIDCodes::TAccountingConstsMEAReferenceIDCodes()
    : OriginalStartingDosage(AddItem(Lit("OG"), Res("Original Starting Dosage")))
    , TestResults(AddItem(Lit("TR"), Res("Test Results"))) {}
TAccountingConstsMEAReferenceIDCodes::~TAccountingConstsMEAReferenceIDCodes() = default;

// These codes run to three characters and several share a first letter, such as R1 to R4, so they
// must be compared whole and cannot go through NameOf.
TAccountingConstsMEAMeasurementQualifiers::TAccountingConstsMEAMeasurementQualifiers()
    : Concentration(AddItem(Lit("CON"), Res("Concentration")))
    , Creatin(AddItem(Lit("R4"), Res("Creatin")))
    , EpoetinStartingDosage(AddItem(Lit("R3"), Res("Epoetin Starting Dosage")))
    , GasTestRate(AddItem(Lit("GRA"), Res("Gas Test Rate")))
    , Height(AddItem(Lit("HT"), Res("Height")))
    , Hematocrit(AddItem(Lit("R2"), Res("Hematocrit")))
    , Hemoglobin(AddItem(Lit("R1"), Res("Hemoglobin")))
    , Oxygen(AddItem(Lit("ZO"), Res("Oxygen"))) {}
TAccountingConstsMEAMeasurementQualifiers::~TAccountingConstsMEAMeasurementQualifiers() = default;

TAccountingConstsWriteOffTypes::TAccountingConstsWriteOffTypes()
    : InsuranceWriteOff(AddItem(Lit("I"), Lit("Insurance Write Off")))
    , BadDebt(AddItem(Lit("D"), Lit("Bad Debt")))
    , SmallDebt(AddItem(Lit("S"), Lit("Small Debt"))) {}
TAccountingConstsWriteOffTypes::~TAccountingConstsWriteOffTypes() = default;

using TStatusItem = TAccountingConstsPostStatusesConstItem;

TAccountingConstsPostStatuses::TAccountingConstsPostStatuses()
    : Posting(AddItem<TStatusItem>(Lit("P"), Res("Posting"), TTransactionPostingStatus::psPosting))
    , NonPosting(AddItem<TStatusItem>(Lit("N"), Res("Non-Posting"),
                                      TTransactionPostingStatus::psNonPosting)) {}
TAccountingConstsPostStatuses::~TAccountingConstsPostStatuses() = default;

TAccountingConstsPostStatusesConstItem *
TAccountingConstsPostStatuses::GetItemByStrongType(TTransactionPostingStatus Value) const {
    for (const auto &Item : Items)
        if (auto *Typed = dynamic_cast<TStatusItem *>(Item.get());
            Typed && Typed->StrongType == Value)
            return Typed;
    return nullptr;
}

TAccountingConsts::TAccountingConsts()
    : AccountTypes(new TAccountingConstsAccountTypes)
    , TransactionTypes(new TAccountingConstsTransactionTypes)
    , PaymentTypes(new TAccountingConstsPaymentTypes)
    , InsurancePaymentTypes(new TAccountingConstsInsurancePaymentTypes)
    , PayorTypes(new TAccountingConstsPayorTypes)
    , RemitTypes(new TAccountingConstsRemitTypes)
    , MEAReferenceIDCodes(new TAccountingConstsMEAReferenceIDCodes)
    , MEAMeasurementQualifiers(new TAccountingConstsMEAMeasurementQualifiers)
    , WriteOffTypes(new TAccountingConstsWriteOffTypes)
    , PostStatuses(new TAccountingConstsPostStatuses) {}

// The lists are held by plain pointers and owned here, so a list added to the constructor needs
// its own delete.
TAccountingConsts::~TAccountingConsts() {
    delete PostStatuses;
    delete WriteOffTypes;
    delete MEAReferenceIDCodes;
    delete MEAMeasurementQualifiers;
    delete RemitTypes;
    delete AccountTypes;
    delete TransactionTypes;
    delete InsurancePaymentTypes;
    delete PaymentTypes;
    delete PayorTypes;
}

TVisitVisitRespType::TVisitVisitRespType()
    : Insurance(AddItem(Lit("I"), Res("Patient/Insurance")))
    , Employer(AddItem(Lit("E"), Res("Employer"))) {}
TVisitVisitRespType::~TVisitVisitRespType() = default;

TVisitConsts::TVisitConsts()
    : RespType(new TVisitVisitRespType) {}
TVisitConsts::~TVisitConsts() {
    delete RespType;
}

// The object is created on the first call and the same pointer is returned afterwards. The holder
// owns it: callers must not delete it or use it after unload.
TAccountingConsts *AccountingConsts() {
    TConstsHolder &H = Holder();
    if (!H.Accounting)
        H.Accounting = std::make_unique<TAccountingConsts>();
    return H.Accounting.get();
}

TVisitConsts *VisitConsts() {
    TConstsHolder &H = Holder();
    if (!H.Visit)
        H.Visit = std::make_unique<TVisitConsts>();
    return H.Visit.get();
}

// -- helpers ----------------------------------------------------------------------------------

bool IsCharge(const QString &Type) {
    // Case matters here, unlike in the name lookups: "V" is a charge, "v" is not. An empty type is
    // no charge.
    return !Type.isEmpty() && (Type.at(0) == QLatin1Char('B') || Type.at(0) == QLatin1Char('V'));
}

// Of the two charge types only a visit is split into lines; a "B" charge is not.
bool HasLineItems(const QString &Type) {
    return !Type.isEmpty() && Type.at(0) == QLatin1Char('V');
}

// With both flags on transactions the result is (Trans.TransactionType = 'V' OR
// Trans.TransactionType = 'B').
QString ChargeSQL(bool IncludeVisits, bool IncludeMiscCharges, bool OnLineItems) {
    return ChargeTerms(IncludeVisits, IncludeMiscCharges, OnLineItems, "=", " OR ");
}

// The terms are joined by AND because a row must differ from both letters. With OR, a 'V' row
// would pass by differing from 'B', and nothing would be excluded.
QString ExcludeChargeSQL(bool ExcludeVisits, bool ExcludeMiscCharges, bool OnLineItems) {
    return ChargeTerms(ExcludeVisits, ExcludeMiscCharges, OnLineItems, "<>", " AND ");
}

QString GetTransactionTypeName(const QString &Code) {
    static const TCodeName Names[] = {
        {'A', "Adjustment"}, {'B', "Charge"}, {'E', "Employer Resp"}, {'I', "Insurance Claim"},
        {'P', "Payment"},    {'V', "Visit"},  {'W', "Write Off"}};
    return NameOf(Code, Names);
}

// Also names "W", which the payment type list and the combo boxes do not offer.
QString GetPaymentTypeName(const QString &Code) {
    static const TCodeName Names[] = {{'C', "Credit Card"}, {'E', "Employer"}, {'H', "Check"},
                                      {'I', "Insurance"},   {'S', "Cash"},     {'W', "Write Off"}};
    return NameOf(Code, Names);
}

QString GetClaimStatusName(const QString &Code) {
    static const TCodeName Names[] = {
        {'C', "Complete"}, {'H', "Hold"}, {'R', "Ready To Send"}, {'S', "Sent"}};
    return NameOf(Code, Names);
}

QString GetCreditCardTypeName(const QString &Code) {
    static const TCodeName Names[] = {
        {'A', "American Express"}, {'D', "Discover"}, {'M', "MasterCard"}, {'V', "Visa"}};
    return NameOf(Code, Names);
}

QString GetWriteOffTypeName(const QString &Code) {
    static const TCodeName Names[] = {
        {'D', "Bad Debt"}, {'I', "Insurance Write Off"}, {'S', "Small Debt"}};
    return NameOf(Code, Names);
}

QString GetBillingHistoryTypeName(const QString &Code) {
    static const TCodeName Names[] = {{'E', "Insurance Electronic Filed"},
                                      {'P', "Insurance Paper Filed"},
                                      {'S', "Paper Statement"},
                                      {'T', "Electronic Statement"}};
    return NameOf(Code, Names);
}

void FillWriteOffTypeComboBox(TStrings &Codes, TStrings &Captions) {
    static const TCodeName Items[] = {
        {'I', "Insurance Write Off"}, {'D', "Bad Debt"}, {'S', "Small Debt"}};
    Fill(Codes, Captions, Items);
}

void FillCreditCardTypeComboBox(TStrings &Codes, TStrings &Captions) {
    static const TCodeName Items[] = {
        {'V', "Visa"}, {'M', "MasterCard"}, {'D', "Discover"}, {'A', "American Express"}};
    Fill(Codes, Captions, Items);
}

// NoInsurance drops Employer as well as Insurance, leaving the three ways a patient pays directly.
void FillPaymentTypeComboBox(TStrings &Codes, TStrings &Captions, bool NoInsurance) {
    static const TCodeName All[] = {
        {'S', "Cash"}, {'H', "Check"}, {'C', "Credit Card"}, {'I', "Insurance"}, {'E', "Employer"}};
    static const TCodeName Own[] = {{'S', "Cash"}, {'H', "Check"}, {'C', "Credit Card"}};
    if (NoInsurance)
        Fill(Codes, Captions, Own);
    else
        Fill(Codes, Captions, All);
}

// Fills captions only, so the caller has to work from the caption or its index. The indexes 0 to 3
// agree with the overload above, but Employer is not offered here.
void FillPaymentTypeComboBox(TStrings &Captions, bool NoInsurance) {
    Captions.Clear();
    for (const char *Caption : {"Cash", "Check", "Credit Card"})
        Captions.Add(Lit(Caption));
    if (!NoInsurance)
        Captions.Add(QStringLiteral("Insurance"));
}

void FillOralCavityComboBox(TStrings &Codes, TStrings &Captions) {
    static const TCodeName Items[] = {
        {'0', "N/A"}, {'1', "UR"}, {'2', "UL"}, {'3', "LR"}, {'4', "LL"}};
    Fill(Codes, Captions, Items);
}

QString MaskCreditCardNumber(const QString &Number, QChar MaskChar) {
    // With four characters or fewer there is nothing ahead of the last four to mask, and the count
    // below would not be positive.
    if (Number.size() <= 4)
        return Number;
    // The length is kept: 16 digits become 12 mask characters and the last 4 digits. Separators
    // count as characters, so "1234-5678" with '*' gives "*****5678".
    return QString(Number.size() - 4, MaskChar) + Number.right(4);
}
