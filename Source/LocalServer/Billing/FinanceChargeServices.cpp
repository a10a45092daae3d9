/*
 * Keeps finance-charge profiles and posts the charges they produce. Profiles are edited through a
 * table checked by SoundProfile and listed through a read-only one. A run reads one profile, the
 * patients already charged that day and the last payment days, then ages what patients owe into
 * four buckets. For each remaining patient FinanceChargeOf works out the amount and PostCharge
 * writes it. The four buckets share one index order everywhere: rates, aged sums and the tests for
 * the two fees must all change together.
 */
#include "FinanceChargeServices.h"

#include "GroupPermissions.h"
#include "LegacyDataService.h"
#include "LibraryServices.h"
#include "LoginServices.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uAccounting.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "RTL/SysUtils.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cmath>
#include <map>

namespace {

using T = TDADataType;

// One text serves as the table's name, the permission that guards it and the record kind's DataID.
const QString ProfileKey = QStringLiteral("FINANCECHARGEPROFILE");

// The profile's rates and money are exact ten-thousandths; the rate is a per cent.
const char *const RateFields[] = {"AGE30RATE", "AGE60RATE", "AGE90RATE", "AGE120RATE"};

// Checks a profile row before it is stored. It does not stop at the first problem, so one save can
// report several issues, each tied to its field. Null rates, amounts and grace days pass; only
// values below zero are refused.
void SoundProfile(TDARuleRow &row) {
    // A deleted row needs no valid values, so a profile with bad contents can still be removed.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    // Name tests use the trimmed text: a name of blanks counts as missing, and outer blanks do not
    // count towards the 50 characters.
    const QString name = row.Value(QStringLiteral("FINANCECHARGEPROFILENAME")).AsString().trimmed();
    if (name.isEmpty())
        row.AddIssue(QStringLiteral("FINANCECHARGEPROFILENAME"),
                     QStringLiteral("Finance Charge Profile Name is required"));
    else if (name.size() > 50)
        row.AddIssue(QStringLiteral("FINANCECHARGEPROFILENAME"),
                     QStringLiteral("Finance Charge Profile Name may be at most 50 characters"));
    for (const char *rate : RateFields) {
        const Variant value = row.Value(QLatin1String(rate));
        // Currency() is zero, so a rate of 0 is allowed and simply charges nothing for its bucket.
        if (!value.IsNull() && value.AsCurrency() < Currency())
            row.AddIssue(QLatin1String(rate), QStringLiteral("A rate cannot be negative"));
    }
    for (const char *money : {"AGE90FEE", "AGE120FEE", "MINIMUMFINANCECHARGE"}) {
        const Variant value = row.Value(QLatin1String(money));
        if (!value.IsNull() && value.AsCurrency() < Currency())
            row.AddIssue(QLatin1String(money), QStringLiteral("An amount cannot be negative"));
    }
    const Variant grace = row.Value(QStringLiteral("SUPPRESSWHENPATIENTPAYMENTDAYS"));
    if (!grace.IsNull() && grace.AsInteger() < 0)
        row.AddIssue(QStringLiteral("SUPPRESSWHENPATIENTPAYMENTDAYS"),
                     QStringLiteral("The grace days cannot be negative"));
    const QString inactive = row.Value(QStringLiteral("FINANCECHARGEPROFILEINACTIVE")).AsString();
    // Exactly one capital letter is accepted; "t", "Y" or an empty text is an issue. ReadProfile
    // compares with "T" in the same exact way.
    if (inactive != QLatin1String("T") && inactive != QLatin1String("F"))
        row.AddIssue(QStringLiteral("FINANCECHARGEPROFILEINACTIVE"),
                     QStringLiteral("FINANCECHARGEPROFILEINACTIVE must be T or F"));
}

// Describes the one-profile table the editor reads and writes. The columns of Source and the
// entries of Fields name the same set, so a new column has to be added to both, and to ReadProfile
// if a run should use it.
TDAServerTable ProfileEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("FinanceChargeProfileEditor");
    table.Source = QStringLiteral(
        "SELECT FINANCECHARGEPROFILEID, FINANCECHARGEPROFILENAME, AGE30RATE, AGE60RATE, "
        "AGE90RATE, AGE120RATE, AGE90FEE, AGE120FEE, AGE90FEEDESC, AGE120FEEDESC, "
        "SUPPRESSWHENPATIENTPAYMENTDAYS, MINIMUMFINANCECHARGE, FINANCECHARGEPROFILEINACTIVE FROM "
        "FINANCECHARGEPROFILE WHERE FINANCECHARGEPROFILEID = :FINANCECHARGEPROFILEID");
    table.UpdateTable = QStringLiteral("FINANCECHARGEPROFILE");
    table.KeyFields = {QStringLiteral("FINANCECHARGEPROFILEID")};
    // The captions show how the column names are meant: the number is the age a debt has passed,
    // so AGE30RATE applies to days 31 to 60 and AGE120RATE from day 121.
    table.Fields = {
        ServerField("FINANCECHARGEPROFILEID", T::datString, 32, true),
        Captioned(ServerField("FINANCECHARGEPROFILENAME", T::datString, 50),
                  "Finance Charge Profile Name"),
        Captioned(ServerField("AGE30RATE", T::datCurrency), "31 - 60 Days"),
        Captioned(ServerField("AGE60RATE", T::datCurrency), "61 - 90 Days"),
        Captioned(ServerField("AGE90RATE", T::datCurrency), "91 - 120 Days"),
        Captioned(ServerField("AGE120RATE", T::datCurrency), "121+ Days"),
        ServerField("AGE90FEE", T::datCurrency),
        ServerField("AGE120FEE", T::datCurrency),
        ServerField("AGE90FEEDESC", T::datString, 30),
        ServerField("AGE120FEEDESC", T::datString, 30),
        Captioned(ServerField("SUPPRESSWHENPATIENTPAYMENTDAYS", T::datInteger), "Grace"),
        Captioned(ServerField("MINIMUMFINANCECHARGE", T::datCurrency), "Minimum"),
        ServerField("FINANCECHARGEPROFILEINACTIVE", T::datString, 1),
    };
    table.Rules = {&SoundProfile};
    return table;
}

// Every profile by name, for the manager and the choices.
TDAServerTable ProfileManager() {
    TDAServerTable table;
    table.Name = QStringLiteral("FinanceChargeProfileManager");
    // The ID after the name gives profiles of the same name a fixed order. Inactive profiles are
    // listed too, with their flag, because there is no condition on it.
    table.Source = QStringLiteral(
        "SELECT FINANCECHARGEPROFILEID, FINANCECHARGEPROFILENAME, FINANCECHARGEPROFILEINACTIVE "
        "FROM FINANCECHARGEPROFILE ORDER BY FINANCECHARGEPROFILENAME, FINANCECHARGEPROFILEID");
    table.KeyFields = {QStringLiteral("FINANCECHARGEPROFILEID")};
    table.Fields = {ReadOnlyField("FINANCECHARGEPROFILEID", T::datString, 32),
                    ReadOnlyField("FINANCECHARGEPROFILENAME", T::datString, 50),
                    ReadOnlyField("FINANCECHARGEPROFILEINACTIVE", T::datString, 1)};
    return table;
}

// Drops the time of day, so that ages are differences of whole calendar days: 45000.75 becomes
// 45000. Both sides of a subtraction have to go through this.
int DayNumber(TDateTime value) {
    return int(std::trunc(value.Value()));
}

// The bucket of the four charged ones (0: 31-60 ... 3: over 120), or -1: current or later.
int ChargedBucket(int days) {
    // The limits belong to the lower bucket: 30 days gives -1, 31 gives 0, 120 gives 2 and 121
    // gives 3. A date after the run day gives a negative age and so -1 as well.
    if (days <= 30)
        return -1;
    if (days <= 60)
        return 0;
    if (days <= 90)
        return 1;
    if (days <= 120)
        return 2;
    return 3;
}

// Replaces the query's SQL and returns the same query, which lets PostCharge use one object for
// several statements. Parameters belong to the current text and are set after this call.
TZOLTAbstractQuery &Prepared(TZOLTAbstractQuery &query, const QString &sql) {
    query.SQL()->SetText(sql);
    return query;
}

// A profile as a run needs it: the numbers FinanceChargeOf calculates with, and apart from them
// the fee texts that only ChargeDescription uses.
struct TProfileRow {
    TFinanceChargeRates Rates;
    QString Fee90Description, Fee120Description;
};

// Loads the profile for a run and refuses a blank, unknown or inactive one with an exception.
// CreateFinanceCharges calls it first, so a bad choice ends the run before anything is posted.
TProfileRow ReadProfile(const QString &profileID) {
    if (profileID.trimmed().isEmpty())
        throw EROException(QStringLiteral("Choose the finance-charge profile to create."));
    TZOLTAbstractQuery query;
    Prepared(query,
             QStringLiteral("SELECT FINANCECHARGEPROFILENAME, AGE30RATE, AGE60RATE, AGE90RATE, "
                            "AGE120RATE, AGE90FEE, AGE120FEE, AGE90FEEDESC, AGE120FEEDESC, "
                            "SUPPRESSWHENPATIENTPAYMENTDAYS, MINIMUMFINANCECHARGE, "
                            "FINANCECHARGEPROFILEINACTIVE FROM FINANCECHARGEPROFILE WHERE "
                            "FINANCECHARGEPROFILEID = :ID"));
    query.ParamByName(QStringLiteral("ID"))->SetAsString(profileID);
    query.Open();
    if (query.Eof())
        throw EROException(
            QStringLiteral("The finance-charge profile %1 does not exist.").arg(profileID));
    const auto field = [&](const char *name) { return query.FieldByName(QLatin1String(name)); };
    if (field("FINANCECHARGEPROFILEINACTIVE")->AsString() == QLatin1String("T"))
        throw EROException(QStringLiteral("The finance-charge profile \"%1\" is inactive.")
                               .arg(field("FINANCECHARGEPROFILENAME")->AsString()));
    TProfileRow profile;
    // RateFields lists the columns in the order of ChargedBucket's results; index 0 is AGE30RATE
    // for 31 to 60 days. Reordering that list would apply rates to the wrong ages.
    for (int i = 0; i < 4; ++i)
        profile.Rates.Rates[size_t(i)] = field(RateFields[i])->AsCurrency();
    profile.Rates.Fee90 = field("AGE90FEE")->AsCurrency();
    profile.Rates.Fee120 = field("AGE120FEE")->AsCurrency();
    profile.Rates.Minimum = field("MINIMUMFINANCECHARGE")->AsCurrency();
    // Overwrites the structure's default of 30 days with the profile's own value.
    profile.Rates.GraceDays = field("SUPPRESSWHENPATIENTPAYMENTDAYS")->AsInteger();
    profile.Fee90Description = field("AGE90FEEDESC")->AsString().trimmed();
    profile.Fee120Description = field("AGE120FEEDESC")->AsString().trimmed();
    query.Close();
    return profile;
}

// What the patients owe themselves, aged, by patient: the lines of posted visits by their aging
// date and posted misc charges by their date, as the accounting's aging walks them; the finance
// charges of earlier runs are left out.
std::map<int, std::array<Currency, 4>> AgedShares(int patientID, int runDay) {
    // The first half of the union takes visits line by line, each with its own aging date, so one
    // visit can fall into several buckets. The second half takes 'B' transactions whole by their
    // transaction date. NOT EXISTS drops those with a FINANCECHARGE record, so that no charge is
    // raised on an earlier charge.
    TZOLTAbstractQuery query;
    // -1: every patient.
    Prepared(query,
             QStringLiteral(
                 "SELECT t.PatientID AS PatientID, p.AgingDate AS AgedOn, p.PatientOwes AS Owes "
                 "FROM Trans t JOIN TranPaid tp ON tp.TransactionID = t.TransactionID JOIN "
                 "SubTrans s ON s.TransactionID = t.TransactionID JOIN SubTPaid p ON "
                 "p.SubTransactionID = s.SubTransactionID WHERE t.PostStatus = 'P' AND "
                 "t.TransactionType = 'V' AND p.PatientOwes <> 0 AND (:AllPatients1 = 1 OR "
                 "t.PatientID = :Patient1) UNION ALL SELECT t.PatientID, t.TransactionDate, "
                 "tp.PatientOwes FROM Trans t JOIN TranPaid tp ON tp.TransactionID = "
                 "t.TransactionID WHERE t.PostStatus = 'P' AND t.TransactionType = 'B' AND "
                 "tp.PatientOwes <> 0 AND NOT EXISTS (SELECT 1 FROM FINANCECHARGE f WHERE "
                 "f.TransactionID = t.TransactionID) AND (:AllPatients2 = 1 OR t.PatientID = "
                 ":Patient2)"));
    // Each half of the union has its own pair of parameters. With the flag at 1 the patient
    // comparison no longer matters, so the -1 set below never has to match a patient.
    for (const char *Name : {"AllPatients1", "AllPatients2"})
        query.ParamByName(QLatin1String(Name))->SetAsInteger(patientID == -1 ? 1 : 0);
    for (const char *Name : {"Patient1", "Patient2"})
        query.ParamByName(QLatin1String(Name))->SetAsInteger(patientID);
    query.Open();
    std::map<int, std::array<Currency, 4>> shares;
    TField *patient = query.FieldByName(QStringLiteral("PatientID"));
    TField *agedOn = query.FieldByName(QStringLiteral("AgedOn"));
    TField *owes = query.FieldByName(QStringLiteral("Owes"));
    for (; !query.Eof(); query.Next()) {
        // A line without an aging date has no age and cannot be put into a bucket, so it is left
        // out.
        if (agedOn->IsNull())
            continue;
        const int bucket = ChargedBucket(runDay - DayNumber(agedOn->AsDateTime()));
        // The first access to a patient creates four zero sums. Patients with only current debts
        // therefore never appear in the result. Negative amounts are added as well: 100.00 and
        // -30.00 in one bucket leave 70.00.
        if (bucket >= 0)
            shares[patient->AsInteger()][size_t(bucket)] += owes->AsCurrency();
    }
    query.Close();
    return shares;
}

// The day of each patient's last posted payment of their own.
QHash<int, int> LastPatientPayments() {
    // Reads all patients in one query, even for a run on a single one; the caller looks each
    // patient up by ID. A patient missing from the result has no such payment, and the grace days
    // do not hold back their charge.
    TZOLTAbstractQuery query;
    Prepared(query, QStringLiteral(
                        "SELECT t.PatientID AS PatientID, MAX(t.TransactionDate) AS PaidOn FROM "
                        "Trans t JOIN Payments pm ON pm.PaymentID = t.DetailID WHERE "
                        "t.TransactionType = 'P' AND t.PostStatus = 'P' AND pm.PaidBy = 'P' GROUP "
                        "BY t.PatientID"));
    query.Open();
    QHash<int, int> paid;
    for (; !query.Eof(); query.Next())
        if (!query.FieldByName(QStringLiteral("PaidOn"))->IsNull())
            paid.insert(query.FieldByName(QStringLiteral("PatientID"))->AsInteger(),
                        DayNumber(query.FieldByName(QStringLiteral("PaidOn"))->AsDateTime()));
    query.Close();
    return paid;
}

// Finds the patients this profile has already charged on the run date, which is what makes a
// repeated run harmless. The dates are compared for equality, so the value must be the same
// dateless-of-time Date() that PostCharge stores. Charges from other profiles are not counted.
QSet<int> ChargedOn(const QString &profileID, TDateTime runDate) {
    TZOLTAbstractQuery query;
    Prepared(query, QStringLiteral("SELECT PatientID FROM FINANCECHARGE WHERE "
                                   "FINANCECHARGEPROFILEID = :ID AND RunDate = :RunDate"));
    query.ParamByName(QStringLiteral("ID"))->SetAsString(profileID);
    query.ParamByName(QStringLiteral("RunDate"))->SetAsDateTime(runDate);
    query.Open();
    QSet<int> charged;
    for (; !query.Eof(); query.Next())
        charged.insert(query.FieldByName(QStringLiteral("PatientID"))->AsInteger());
    query.Close();
    return charged;
}

// Turns an unknown patient into an error. Without it the run would find no debts for that ID and
// end quietly, as if there were nothing to charge.
void RequirePatient(int patientID) {
    TZOLTAbstractQuery query;
    Prepared(query, QStringLiteral("SELECT PatientID FROM Patients WHERE PatientID = :ID"));
    query.ParamByName(QStringLiteral("ID"))->SetAsInteger(patientID);
    query.Open();
    if (query.Eof())
        throw EROException(QStringLiteral("The patient %1 does not exist.").arg(patientID));
    query.Close();
}

// Builds the text of the charge from the parts that apply. A fee's description is added only if
// its bucket holds money, the fee is above zero and the text is not empty. With a Fee90Description
// of "Late fee" and money only in bucket 2, the result is "Finance charge; Late fee".
QString ChargeDescription(const TProfileRow &profile, const std::array<Currency, 4> &aged) {
    QStringList parts{QStringLiteral("Finance charge")};
    if (aged[2] > Currency() && profile.Rates.Fee90 > Currency() &&
        !profile.Fee90Description.isEmpty())
        parts << profile.Fee90Description;
    if (aged[3] > Currency() && profile.Rates.Fee120 > Currency() &&
        !profile.Fee120Description.isEmpty())
        parts << profile.Fee120Description;
    return parts.join(QStringLiteral("; "));
}

// Posts one charge: its misc-charge description, the 'B' transaction, the run's record, then
// its owed amount and the balances as the accounting works them out.
void PostCharge(const QString &profileID, int patientID, TDateTime runDate, Currency amount,
                const QString &description, int userID) {
    // Both keys are drawn before the first insert because the rows refer to each other:
    // Trans.DetailID holds the MiscChrg key, and FINANCECHARGE holds the Trans key.
    const int miscID =
        AccountingNextKey()(QStringLiteral("MiscChargeID"), QStringLiteral("MiscChrg"));
    const int transactionID =
        AccountingNextKey()(QStringLiteral("TransactionID"), QStringLiteral("Trans"));
    TZOLTAbstractQuery query;
    Prepared(query, QStringLiteral("INSERT INTO MiscChrg (MiscChargeID, MiscChargeDescription) "
                                   "VALUES (:ID, :Description)"));
    query.ParamByName(QStringLiteral("ID"))->SetAsInteger(miscID);
    // The joined description can be longer than 50 characters with two fee texts in it; the rest
    // is cut off here.
    query.ParamByName(QStringLiteral("Description"))->SetAsString(description.left(50));
    query.ExecSQL();
    // The row is selected from Patients so that the patient's own DoctorID is copied into the
    // transaction. It is inserted as posted ('P'), so the accounting and later runs see it at
    // once.
    Prepared(query,
             QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                            "DoctorID, LocationID, PostStatus, HasComments, UserID) SELECT :ID, "
                            "'B', PatientID, :RunDate, 0, :MiscID, :Amount, DoctorID, NULL, 'P', "
                            "'F', :UserID FROM Patients WHERE PatientID = :PatientID"));
    query.ParamByName(QStringLiteral("ID"))->SetAsInteger(transactionID);
    query.ParamByName(QStringLiteral("RunDate"))->SetAsDateTime(runDate);
    query.ParamByName(QStringLiteral("MiscID"))->SetAsInteger(miscID);
    query.ParamByName(QStringLiteral("Amount"))->SetAsCurrency(amount);
    query.ParamByName(QStringLiteral("UserID"))->SetAsInteger(userID);
    query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(patientID);
    query.ExecSQL();
    // This record marks the transaction as a finance charge. ChargedOn reads it to skip the
    // patient on a second run that day, and AgedShares reads it to keep the charge out of later
    // calculations.
    Prepared(query, QStringLiteral("INSERT INTO FINANCECHARGE (TransactionID, "
                                   "FINANCECHARGEPROFILEID, PatientID, RunDate) VALUES (:ID, "
                                   ":ProfileID, :PatientID, :RunDate)"));
    query.ParamByName(QStringLiteral("ID"))->SetAsInteger(transactionID);
    query.ParamByName(QStringLiteral("ProfileID"))->SetAsString(profileID);
    query.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(patientID);
    query.ParamByName(QStringLiteral("RunDate"))->SetAsDateTime(runDate);
    query.ExecSQL();
    // The recalculation comes after the inserts since it works on the stored transaction, and the
    // transaction is done before the patient's balance, which builds on it.
    TAccounting accounting;
    accounting.UseProgressWindow = false;
    accounting.UpdateSingleTransaction(transactionID);
    accounting.UpdateSinglePatientBalance(patientID);
}

// The service a client calls to start a run. It checks the right and the arguments, then does the
// reading and posting inside one session transaction.
class TFinanceChargesService final : public TRecordKindService<TFinanceChargesSvc_DefaultImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // Charges one patient, or every patient when PatientID is -1. Patients who are already
    // charged, within their grace days or left with a zero amount are passed over without an
    // error.
    void CreateFinanceCharges(const QString &FinanceChargeProfileID, qint32 PatientID) override {
        constexpr int AddBit = 2;
        // Looked up before the permission check because both the refusal's log entry and the
        // posted transactions need the user.
        const std::optional<TLoginSessionUser> user = LoginSessionUser(Server(), Session());
        if (!GroupPermissions::SessionHolds(Server(), Session(), QStringLiteral("Transactions"),
                                            AddBit)) {
            Server().Log(QStringLiteral("finance charges refused for user %1: no add right")
                             .arg(user ? user->UserName : QStringLiteral("-")));
            throw EZOLTPermissionDenied(QStringLiteral(
                "Creating finance charges needs the permission \"Transactions\" with its add "
                "right."));
        }
        // Only -1 stands for all patients; 0 and the other negative numbers are refused here,
        // before a transaction is opened.
        if (PatientID != -1 && PatientID < 1)
            throw EROException(QStringLiteral("The patient %1 does not exist.").arg(PatientID));
        // The day is taken once for the whole run. A run that passes midnight still ages, checks
        // and posts with the same date.
        const TDateTime runDate = Date();
        const int runDay = DayNumber(runDate);
        RunAsSessionTransaction(Server(), Session(), [&] {
            const TProfileRow profile = ReadProfile(FinanceChargeProfileID);
            if (PatientID != -1)
                RequirePatient(PatientID);
            const QSet<int> charged = ChargedOn(FinanceChargeProfileID, runDate);
            const QHash<int, int> paid = LastPatientPayments();
            // AgedShares returns a finished map before the first charge is posted, so the inserts
            // cannot disturb the reading. The map is ordered, so charges are posted by ascending
            // patient ID.
            for (const auto &[patient, aged] : AgedShares(PatientID, runDay)) {
                if (charged.contains(patient))
                    continue;
                const auto last = paid.constFind(patient);
                // With 30 grace days a payment 29 days ago skips the patient and one 30 days ago
                // does not. A payment dated after the run day gives a negative difference and
                // skips too.
                if (last != paid.cend() && runDay - *last < profile.Rates.GraceDays)
                    continue;
                const Currency amount = FinanceChargeOf(profile.Rates, aged);
                // Zero comes out when no bucket holds a positive sum, or when the rates, fees and
                // minimum that apply add up to nothing. No empty transaction is posted for it.
                if (amount <= Currency())
                    continue;
                // Without a known user the transaction is stored with user ID 0.
                PostCharge(FinanceChargeProfileID, patient, runDate, amount,
                           ChargeDescription(profile, aged), user ? user->UserID : 0);
            }
        });
    }
};

} // namespace

// Works on raw integers to avoid floating-point error. For 100.00 at 1.5 per cent the raw values
// are 1000000 and 15000; their product divided by PerCent gives 150 cents, which is 1.50.
Currency FinanceChargeOf(const TFinanceChargeRates &rates, const std::array<Currency, 4> &aged) {
    // Amount and rate are ten-thousandths; their product is in 1e-10 dollars, rounded half-up
    // to the cent (1e-8 of those units).
    constexpr __int128 PerCent = 100000000;
    std::int64_t cents = 0;
    bool anything = false;
    for (size_t i = 0; i < aged.size(); ++i) {
        // A bucket in credit is ignored, not set off against the others: it earns no interest,
        // triggers no fee and does not count as aged money.
        if (aged[i] <= Currency())
            continue;
        anything = true;
        // The product of two 64-bit values may not fit into 64 bits, so one factor is widened
        // before the multiplication.
        const __int128 product = __int128(aged[i].Raw()) * rates.Rates[i].Raw();
        // Adding half a cent before the truncating division rounds half-up. At 1.5 per cent, 0.33
        // gives 0.495 cents and becomes 0, while 0.34 gives 0.51 and becomes 1. Each bucket is
        // rounded alone, so two buckets of 0.34 charge 2 cents, though 0.68 in one bucket charges
        // 1.
        cents += std::int64_t((product + PerCent / 2) / PerCent);
    }
    // Has to come before the minimum is applied, or a patient with nothing overdue would be
    // charged the minimum.
    if (!anything)
        return Currency();
    // A cent is 100 raw units of a ten-thousandth: 150 cents become raw 15000.
    Currency total = Currency::FromRaw(cents * 100);
    if (aged[2] > Currency())
        total += rates.Fee90;
    if (aged[3] > Currency())
        total += rates.Fee120;
    // The fees count towards the minimum. Interest of 1.50 with a minimum of 2.00 is raised to
    // 2.00, but with a fee of 5.00 the total stays at 6.50.
    if (total < rates.Minimum)
        total = rates.Minimum;
    return total;
}

// Puts both tables under a permission for client SQL and registers the service with its editor and
// manager tables. The charge records are guarded by "Transactions", the same permission a run asks
// for, and the profiles by their own.
void RegisterFinanceChargesSvc(TLibraryServices &library) {
    TSqlExecutor::GuardTable(ProfileKey, ProfileKey, true);
    TSqlExecutor::GuardTable(QStringLiteral("FINANCECHARGE"), QStringLiteral("Transactions"), true);
    library.Data<TFinanceChargesService>(
        "FinanceChargesSvc", {ProfileEditor(), ProfileManager()},
        {ProfileKey, QStringLiteral("FinanceChargeProfileEditor")}, [](TLocalRecordKind &kind) {
            kind.DataID = ProfileKey;
            kind.SelectTable = QStringLiteral("FINANCECHARGEPROFILE");
            kind.SelectIDColumn = QStringLiteral("FINANCECHARGEPROFILEID");
            kind.SelectNameColumn = QStringLiteral("FINANCECHARGEPROFILENAME");
            // The selection leaves out inactive profiles, which ReadProfile would refuse anyway.
            kind.SelectActiveCondition = QStringLiteral("FINANCECHARGEPROFILEINACTIVE <> 'T'");
            kind.SelectOrder = QStringLiteral("FINANCECHARGEPROFILENAME");
        });
}
