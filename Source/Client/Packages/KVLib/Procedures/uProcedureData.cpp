/*
 * Looks up procedure codes, fees, types and their TOS and POS codes through queries that one
 * component creates and owns, and adds helpers for the drop-down search, cent rounding and NDC
 * units. Each lookup binds its keys and runs a query built in the constructor; the row lookups
 * leave the result open for the caller, while the code lookups return just the first column. The
 * TOS and POS queries share one SQL pattern and one reading routine, for procedures and for
 * treatments alike.
 */
#include "uProcedureData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TdatProcedureData, TComponent)

namespace {

// KeyName must be the key the query was built with in CodeSQL, because it is also the parameter's
// name. A key of 0 means nothing is chosen and returns an empty string without touching the
// database.
QString FirstCode(TZOLTAbstractQuery &Query, int CollectionID, const char *KeyName, int Key) {
    if (CollectionID == 0 || Key == 0)
        return QString();
    if (!ZOLTLookupQuery(Query, {{"CollectionID", Variant(CollectionID)}, {KeyName, Variant(Key)}},
                         false))
        return QString();
    return Query.Fields().Fields(0)->AsString();
}

// Side fills table, column and collection names alike. CodeSQL("TOS", "ProcTOS",
// "ProcedureCodeID") selects c.TOSCode from TOSCodes joined to ProcTOS on TOSCodeID, filtered by
// l.TOSCodeCollectionID and l.ProcedureCodeID.
QString CodeSQL(const char *Side, const char *Link, const char *Key) {
    return QStringLiteral("SELECT c.%1Code FROM %1Codes c JOIN %2 l ON l.%1CodeID = c.%1CodeID\n"
                          "WHERE l.%1CodeCollectionID = :CollectionID AND l.%3 = :%3")
        .arg(QLatin1String(Side), QLatin1String(Link), QLatin1String(Key));
}

QString NDCCaption(const char *Text) {
    return QCoreApplication::translate("uProcedureData", Text);
}

} // namespace

TdatProcedureData::TdatProcedureData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryProcCode =
        NewQuery("qryProcCode", QStringLiteral("SELECT * FROM ProcCode\n"
                                               "WHERE ProcedureCodeID = :ProcedureCodeID"));
    qryProcCodeByCode =
        NewQuery("qryProcCodeByCode", QStringLiteral("SELECT * FROM ProcCode\n"
                                                     "WHERE ProcedureCode = :ProcedureCode"));
    qryProcFees = NewQuery("qryProcFees",
                           QStringLiteral("SELECT * FROM ProcFees\nWHERE ProcedureCodeID = "
                                          ":ProcedureCodeID AND FeeScheduleID = :FeeScheduleID"));
    qryProcType = NewQuery(
        "qryProcType", QStringLiteral("SELECT * FROM ProcType\nWHERE ProcTypeID = :ProcTypeID"));
    qryTOSCodes = NewQuery("qryTOSCodes", CodeSQL("TOS", "ProcTOS", "ProcedureCodeID"));
    qryPOSCodes = NewQuery("qryPOSCodes", CodeSQL("POS", "ProcPOS", "ProcedureCodeID"));
    qryTreatTOS = NewQuery("qryTreatTOS", CodeSQL("TOS", "TreatTOS", "TreatmentID"));
    qryTreatPOS = NewQuery("qryTreatPOS", CodeSQL("POS", "TreatPOS", "TreatmentID"));
}

TdatProcedureData::~TdatProcedureData() {
    // This has to happen here, while the owned queries still exist; the component is their owner,
    // so nothing is deleted by hand.
    for (TZOLTAbstractQuery *Query : {qryProcCode, qryProcFees}) {
        Query->Close();
        Query->UnPrepare();
    }
}

TZOLTAbstractQuery *TdatProcedureData::NewQuery(const char *Name, const QString &SQL) {
    auto *Query = new TZOLTAbstractQuery(this);
    Query->SetName(QLatin1String(Name));
    Query->SQL()->SetText(SQL);
    return Query;
}

bool TdatProcedureData::LookupProcedure(int ProcedureCodeID) {
    return ZOLTLookupQuery(*qryProcCode, {{"ProcedureCodeID", Variant(ProcedureCodeID)}}, false);
}

bool TdatProcedureData::LookupProcedureFee(int ProcedureCodeID, int FeeScheduleID) {
    return ZOLTLookupQuery(
        *qryProcFees,
        {{"ProcedureCodeID", Variant(ProcedureCodeID)}, {"FeeScheduleID", Variant(FeeScheduleID)}},
        false);
}

bool TdatProcedureData::LookupProcedureType(const QString &ProcTypeID) {
    return ZOLTLookupQuery(*qryProcType, {{"ProcTypeID", Variant(ProcTypeID)}}, true);
}

bool TdatProcedureData::LookupProcedureByCode(const QString &ProcedureCode) {
    return ZOLTLookupQuery(*qryProcCodeByCode, {{"ProcedureCode", Variant(ProcedureCode)}}, true);
}

QString TdatProcedureData::LookupTOSCode(int TOSCodeCollectionID, int ProcedureCodeID) {
    return FirstCode(*qryTOSCodes, TOSCodeCollectionID, "ProcedureCodeID", ProcedureCodeID);
}

QString TdatProcedureData::LookupPOSCode(int POSCodeCollectionID, int ProcedureCodeID) {
    return FirstCode(*qryPOSCodes, POSCodeCollectionID, "ProcedureCodeID", ProcedureCodeID);
}

QString TdatProcedureData::LookupTOSCodeByTreatment(int TOSCodeCollectionID, int TreatmentID) {
    return FirstCode(*qryTreatTOS, TOSCodeCollectionID, "TreatmentID", TreatmentID);
}

QString TdatProcedureData::LookupPOSCodeByTreatment(int POSCodeCollectionID, int TreatmentID) {
    return FirstCode(*qryTreatPOS, POSCodeCollectionID, "TreatmentID", TreatmentID);
}

void OpenProcedureDropDownQuery(TZOLTAbstractQuery &Query, const QString &Typed, bool ByName) {
    // The typed text is a prefix to match literally: its own wildcards are escaped.
    QString Pattern = ByName ? Typed.toUpper() : Typed;
    // The backslash must be escaped first; done later, it would double the backslashes just put
    // before % and _. Typed "5%" becomes "5\%", and with the wildcard added below the bound
    // pattern is "5\%%".
    Pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    Pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    Pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    Query.Close();
    // The column order is part of the contract: TfrmProcedureDropDown reads ID, code and name by
    // position 0, 1 and 2.
    Query.SQL()->SetText(
        QStringLiteral("SELECT ProcedureCodeID, ProcedureCode, ProcedureCodeName, "
                       "ProcedureCodeInactive FROM ProcCode\nWHERE %1 LIKE :Typed ESCAPE '\\' "
                       "AND ProcedureCodeInactive = 'F'\nORDER BY %2")
            .arg(ByName ? QStringLiteral("UPPER(ProcedureCodeName)")
                        : QStringLiteral("ProcedureCode"),
                 ByName ? QStringLiteral("ProcedureCodeName") : QStringLiteral("ProcedureCode")));
    Query.ParamByName(QStringLiteral("Typed"))->SetAsString(Pattern + QLatin1Char('%'));
    Query.Open();
}

// Raw counts ten-thousandths, so 100 of them make a cent. Raw 12350 gives 123 cents with rest 50,
// and since 123 is odd the result is 124; Raw 12450 stays at 124. Division truncates toward zero,
// so a negative amount has a negative rest and needs its own branch: -12350 gives -124.
qint64 ProcedureAllowableCents(const Currency &Amount) {
    const qint64 Raw = Amount.Raw();
    qint64 Cents = Raw / 100;
    const qint64 Rest = Raw % 100;
    if (Rest > 50 || (Rest == 50 && Cents % 2 != 0))
        ++Cents;
    else if (Rest < -50 || (Rest == -50 && Cents % 2 != 0))
        --Cents;
    return Cents;
}

// Members are initialised in the order they are declared, so the items enter the list in the order
// Gram to Unit.
TNDCDefaultUnits::TNDCDefaultUnits()
    : Gram(AddItem(QStringLiteral("GR"), NDCCaption("Gram")))
    , InternationalUnit(AddItem(QStringLiteral("F2"), NDCCaption("International Unit")))
    , Milligram(AddItem(QStringLiteral("ME"), NDCCaption("Milligram")))
    , Milliliter(AddItem(QStringLiteral("ML"), NDCCaption("Milliliter")))
    , AUnit(AddItem(QStringLiteral("UN"), NDCCaption("Unit"))) {}

TNDCDefaultUnits::~TNDCDefaultUnits() = default;

const TBillableNDCConsts &BillableNDCConsts() {
    static const TBillableNDCConsts Consts;
    return Consts;
}
