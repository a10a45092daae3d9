/*
 * Holds a thin wrapper over one prepared query and small functions that turn database text,
 * addresses and money into the form the claim file needs. A look-up is built once from its SQL,
 * then bound and opened again for each new key; S, I, B, D and C read the current row and give an
 * empty value when there is none. WrAddressOf builds trimmed addresses from such a row. WrCents
 * rounds before amounts are added up, and WrMoneyText turns the result into text.
 */
#pragma once

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <cstdint>

// What the 837 writer's units share: single-row look-ups, addresses, the guide's codes for a
// relationship and a payer type, and amounts as the file writes them.
namespace ANSI837Lib {

inline QString WrText(const char *Source) {
    return QCoreApplication::translate("uANSIX12v5010_837Writer", Source);
}

inline const QString WrDateFormat = QStringLiteral("mm/dd/yyyy");

// "T" and "1" must match exactly while "true" matches in either case, so "t", "Y" and a blank all
// count as false.
inline bool WrFlag(const QString &Value) {
    return Value == u"T" || Value == u"1" || Value.compare(u"true", Qt::CaseInsensitive) == 0;
}

inline bool WrBlank(const QString &Value) {
    return Value.trimmed().isEmpty();
}

// Digits of a ZIP code: the file carries no dash, and only nine digits are a full code.
inline QString WrZipDigits(const QString &Zip) {
    // QChar::isDigit also accepts digits of other scripts, hence the ASCII test. "12345-6789"
    // gives "123456789", which passes a test for nine digits.
    QString Result;
    for (QChar C : Zip)
        if (C.isDigit() && C.unicode() < 128)
            Result += C;
    return Result;
}

// One prepared single-row look-up: parameters bound by name, the row's values by column.
class T837Lookup {
public:
    explicit T837Lookup(const char *Sql) { FQuery.SQL()->SetText(QLatin1String(Sql)); }
    T837Lookup &Bind(const char *Name, int Value) {
        FQuery.ParamByName(QLatin1String(Name))->SetAsInteger(Value);
        return *this;
    }
    T837Lookup &Bind(const char *Name, const QString &Value) {
        FQuery.ParamByName(QLatin1String(Name))->SetAsString(Value);
        return *this;
    }
    T837Lookup &Bind(const char *Name, TDateTime Value) {
        FQuery.ParamByName(QLatin1String(Name))->SetAsFloat(Value.Value());
        return *this;
    }
    // Whether a row was found.
    bool Open() {
        FQuery.Close();
        FQuery.Open();
        // Records the first row's result, and Next leaves it as it is. A loop over several rows
        // must therefore test Eof as well as Found.
        FFound = !FQuery.Eof();
        return FFound;
    }
    bool Found() const { return FFound; }
    bool Eof() const { return FQuery.Eof(); }
    void Next() { FQuery.Next(); }
    // A missing row, like a blank column, reads as an empty string, so callers that must tell them
    // apart test the result of Open.
    QString S(const char *Name) const { return FFound ? F(Name).AsString() : QString(); }
    // Null and a missing row both give 0, which is why callers test an optional ID with > 0.
    int I(const char *Name) const {
        const TField &Field = F(Name);
        return FFound && !Field.IsNull() ? Field.AsInteger() : 0;
    }
    bool Null(const char *Name) const { return !FFound || F(Name).IsNull(); }
    bool B(const char *Name) const { return WrFlag(S(Name)); }
    TDateTime D(const char *Name) const {
        const TField &Field = F(Name);
        return FFound && !Field.IsNull() ? Field.AsDateTime() : TDateTime();
    }
    Currency C(const char *Name) const {
        const TField &Field = F(Name);
        return FFound && !Field.IsNull() ? Field.AsCurrency() : Currency();
    }

private:
    const TField &F(const char *Name) const { return *FQuery.FieldByName(QLatin1String(Name)); }
    TZOLTAbstractQuery FQuery;
    bool FFound = false;
};

struct T837Address {
    QString Street, Street2, City, State, Zipcode;
    // Street2 may be blank in a complete address.
    bool Complete() const {
        return !Street.isEmpty() && !City.isEmpty() && !State.isEmpty() && !Zipcode.isEmpty();
    }
    // The same place, whether its ZIP code is written with a dash or not.
    bool SamePlace(const T837Address &Other) const;
};

inline bool T837Address::SamePlace(const T837Address &Other) const {
    // The comparison does no trimming and relies on WrAddressOf for that. A five-digit ZIP code
    // and the nine-digit one that extends it count as different places.
    const auto Same = [](const QString &A, const QString &B) {
        return A.compare(B, Qt::CaseInsensitive) == 0;
    };
    return Same(Street, Other.Street) && Same(Street2, Other.Street2) && Same(City, Other.City) &&
           Same(State, Other.State) && WrZipDigits(Zipcode) == WrZipDigits(Other.Zipcode);
}

inline T837Address WrAddressOf(const T837Lookup &Row, const char *Street, const char *Street2,
                               const char *City, const char *State, const char *Zip) {
    return {Row.S(Street).trimmed(), Row.S(Street2).trimmed(), Row.S(City).trimmed(),
            Row.S(State).trimmed(), Row.S(Zip).trimmed()};
}

inline QString WrFilingIndicator(const QString &InsuranceType) {
    // The first letter decides and is case-sensitive. H and V share CH, and an empty or unknown
    // type gives ZZ.
    static const QHash<QChar, const char *> Codes{{u'B', "WC"}, {u'C', "MB"}, {u'D', "MC"},
                                                  {u'F', "CI"}, {u'G', "BL"}, {u'H', "CH"},
                                                  {u'V', "CH"}, {u'I', "HM"}};
    const auto It = InsuranceType.isEmpty() ? Codes.end() : Codes.find(InsuranceType.at(0));
    return QLatin1String(It == Codes.end() ? "ZZ" : It.value());
}

inline QString WrRelationshipCode(const QString &Relationship) {
    if (Relationship.startsWith(u'C'))
        return QStringLiteral("19");
    if (Relationship.startsWith(u'S'))
        return QStringLiteral("01");
    return QStringLiteral("G8");
}

inline QString WrGenderCode(const QString &Sex) {
    if (Sex.startsWith(u'F'))
        return QStringLiteral("F");
    if (Sex.startsWith(u'M'))
        return QStringLiteral("M");
    return QStringLiteral("U");
}

// Whole cents, half away from zero: each line is written so, and the claim adds up those.
inline Currency WrCents(Currency Value) {
    // Raw counts ten-thousandths, and integer division drops the remainder toward zero, so the 50
    // takes the sign of the value. 1.2350 is 12350, plus 50 is 12400, which gives 124 cents;
    // -1.2350 gives -124.
    const std::int64_t Raw = Value.Raw();
    const std::int64_t Cents = (Raw >= 0 ? Raw + 50 : Raw - 50) / 100;
    return Currency::FromRaw(Cents * 100);
}

inline QString WrMoneyText(Currency Value) {
    // At most two decimals, no trailing zeros, as the guide's R type wants.
    QString Text = Value.ToString(2);
    // Zeros are cut only behind a decimal point: "12.50" becomes "12.5" and "100.00" becomes
    // "100". Without this test a plain "100" would shrink to "1".
    if (Text.contains(u'.')) {
        while (Text.endsWith(u'0'))
            Text.chop(1);
        if (Text.endsWith(u'.'))
            Text.chop(1);
    }
    return Text;
}

// Finds the coverage at one position in the patient's order that is in force on a day, both end
// dates included and a null end date still open. The newest start date sorts first, and that is
// the row a single-row look-up reads. OnDate and OnDate2 must be bound to the same day.
inline constexpr const char *WrSqlPatIns =
    "SELECT PatIns.PatientInsuranceID, PatIns.PatientID, PatIns.InsuranceID, PatIns.GroupNumber, "
    "PatIns.ClaimIDNumber, PatIns.AcceptAssignment, PatInsLi.RelationshipToInsured FROM PatInsHi "
    "INNER JOIN PatInsLi ON PatInsLi.PatientInsuranceHistoryID = "
    "PatInsHi.PatientInsuranceHistoryID INNER JOIN PatIns ON PatIns.PatientInsuranceID = "
    "PatInsLi.PatientInsuranceID WHERE PatInsHi.PatientID = :PatientID AND PatInsLi.OrderID = "
    ":OrderID AND PatInsHi.StartDate <= :OnDate AND (PatInsHi.EndDate IS NULL OR "
    "PatInsHi.EndDate >= :OnDate2) ORDER BY PatInsHi.StartDate DESC";
inline constexpr const char *WrSqlPayorID =
    "SELECT PAYORID FROM InsPayorIdsLink WHERE INSURANCEID = :ID "
    "AND INSURANCEPAYORID = :GroupID";
inline constexpr const char *WrSqlPatient =
    "SELECT PatientID, FirstName, MiddleName, LastName, PatientGeneration, Sex, BirthDate, "
    "Deceased, DeceasedDate, MailingAddressID FROM Patients WHERE PatientID = :ID";
inline constexpr const char *WrSqlPatAddr =
    "SELECT Street, Street2, City, State, Zipcode FROM PatAddr "
    "WHERE PatientAddressID = :ID";

} // namespace ANSI837Lib
