/*
 * Decides which health maintenance rules apply to which patients and says why. ActiveRules loads
 * the rules with their links, Facts gathers what is known of one patient or of all active ones,
 * and Applies compares one rule with one patient's facts. The first two do all the database work,
 * so a caller can load once and then test each pair in memory. Throughout, an empty optional means
 * "not known" or "not met", and the text returned for a match lists the reasons.
 */
#include "HealthMaintenanceRules.h"

#include "LocalSql.h"

#include "RTL/DateTime.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace HealthMaintenanceRules {
namespace {

std::optional<double> OptionalNumber(const QVariant &Value) {
    if (Value.isNull())
        return std::nullopt;
    return Value.toDouble();
}

// The facts of the one patient asked for, or of every active patient.
const char PatientFilter[] = "(? = 0 OR PATIENTID = ?)";

// The statement must contain %1 where the patient filter belongs and no placeholders of its own,
// because exactly two values are bound, both the patient ID. With 0 the first half of the filter
// is true for every row.
QSqlQuery Run(const QSqlDatabase &db, const QString &Sql, int PatientID) {
    return LocalSqlRun(db, Sql.arg(QLatin1String(PatientFilter)), {PatientID, PatientID});
}

// Applies calls this only for "M" and "F"; other codes give no text.
QString SexName(const QString &Code) {
    return Code == QLatin1String("F")   ? QStringLiteral("Female")
           : Code == QLatin1String("M") ? QStringLiteral("Male")
                                        : QString();
}

// Words the limits of a reading link for the reason text. Numbers show up to ten significant
// digits without trailing zeros, so a lower limit of 6.50 alone reads "at least 6.5".
QString RangeText(const TLink &Link) {
    const auto Number = [](double Value) { return QString::number(Value, 'g', 10); };
    if (Link.Low && Link.High)
        return QStringLiteral("%1 to %2").arg(Number(*Link.Low), Number(*Link.High));
    if (Link.Low)
        return QStringLiteral("at least %1").arg(Number(*Link.Low));
    if (Link.High)
        return QStringLiteral("at most %1").arg(Number(*Link.High));
    return QStringLiteral("any value");
}

// Why the link is met, or none.
std::optional<QString> LinkMet(const TLink &Link, const TFacts &Facts) {
    // The type letter picks which set of facts is searched. A type not handled below counts as not
    // met, so a rule with such a link applies to nobody.
    const QString &T = Link.Type;
    if (T == QLatin1String("D")) {
        // Either the ID or the code is enough. The tests for a positive ID and a non-empty code
        // matter: a problem without a diagnosis ID is stored in the facts as 0, and a link without
        // an ID would otherwise match it.
        if ((Link.IntegerID > 0 && Facts.DiagnosisIDs.contains(Link.IntegerID)) ||
            (!Link.StringID.isEmpty() && Facts.DiagnosisCodes.contains(Link.StringID)))
            return QStringLiteral("Diagnosis: ") + Link.Name;
        return std::nullopt;
    }
    if (T == QLatin1String("M"))
        return Facts.Drugs.contains(Link.StringID)
                   ? std::optional<QString>(QStringLiteral("Medication: ") + Link.Name)
                   : std::nullopt;
    if (T == QLatin1String("A"))
        return Facts.AllergyDrugs.contains(Link.StringID)
                   ? std::optional<QString>(QStringLiteral("Allergy to: ") + Link.Name)
                   : std::nullopt;
    if (T == QLatin1String("V"))
        return Facts.Vaccines.contains(Link.StringID)
                   ? std::optional<QString>(QStringLiteral("Vaccination: ") + Link.Name)
                   : std::nullopt;
    if (T == QLatin1String("L") || T == QLatin1String("T")) {
        const auto Found = Facts.Readings.constFind(Link.StringID);
        // Two cases count as not met: no reading of this definition at all, and a latest reading
        // without a number.
        if (Found == Facts.Readings.constEnd() || !*Found)
            return std::nullopt;
        const double Value = **Found;
        // Both limits belong to the range: with 7 to 9, the values 7 and 9 are met and 9.1 is not.
        // With no limits any number will do.
        if ((Link.Low && Value < *Link.Low) || (Link.High && Value > *Link.High))
            return std::nullopt;
        // All three texts go into one arg call, so a percent sign in a reading's name is not taken
        // for a placeholder. A value of 7.2 with a lower limit of 6.5 ends in "7.2 (at least
        // 6.5)".
        return QStringLiteral("%1 %2 (%3)")
            .arg(Link.Name, QString::number(Value, 'g', 10), RangeText(Link));
    }
    return std::nullopt;
}

} // namespace

// Loads the rules first and then hangs the links on them in a second pass, which spares a query
// per rule. The rules come sorted by name and the links of each by their ID, which is also the
// order of the reasons in the text.
std::vector<TRule> ActiveRules(const QSqlDatabase &db) {
    std::vector<TRule> Rules;
    QHash<QString, std::size_t> Index;
    QSqlQuery R = LocalSqlRun(
        db, QStringLiteral("SELECT RULEID, COALESCE(RULENAME, ''), COALESCE(RULESEX, ''), "
                           "COALESCE(RULESTARTAGE, 0), COALESCE(RULEENDAGE, 0), "
                           "COALESCE(GROUPID, -1), COALESCE(RULEFREQUENCY, 0), "
                           "COALESCE(RULEFREQUENCYUNIT, '') FROM CHHMRULES WHERE RULEINACTIVE = "
                           "'F' ORDER BY RULENAME, RULEID"));
    while (R.next()) {
        TRule Rule;
        Rule.ID = R.value(0).toString();
        Rule.Name = R.value(1).toString();
        // Trimmed and raised to upper case, as the patients' sex is in Facts, because Applies
        // compares the two as plain text.
        Rule.Sex = R.value(2).toString().trimmed().toUpper();
        Rule.StartAge = R.value(3).toInt();
        Rule.EndAge = R.value(4).toInt();
        Rule.GroupID = R.value(5).toInt();
        Rule.Frequency = R.value(6).toInt();
        Rule.FrequencyUnit = R.value(7).toString();
        // The size before the append is the position the rule is about to take, 0 for the first.
        // This must come before push_back, which also moves the ID away. Positions stay valid when
        // the vector grows, where pointers would not.
        Index.insert(Rule.ID, Rules.size());
        Rules.push_back(std::move(Rule));
    }
    // The name shown in the reasons is looked up according to the type: diagnosis, vaccine or
    // reading definition, and the drug for the remaining types.
    QSqlQuery L = LocalSqlRun(
        db,
        QStringLiteral(
            "SELECT l.RULEID, l.LINKTYPE, COALESCE(l.STRINGID, ''), COALESCE(l.INTEGERID, 0), "
            "l.VALUELOW, l.VALUEHIGH, CASE l.LINKTYPE WHEN 'D' THEN COALESCE(l.STRINGID, '') || "
            "COALESCE(' - ' || (SELECT DiagnosisCodeName FROM DiagCode WHERE DiagnosisCodeID = "
            "l.INTEGERID), '') WHEN 'V' THEN (SELECT VACCINENAME FROM CHVACCINES WHERE VACCINEID "
            "= l.STRINGID) WHEN 'L' THEN (SELECT READNAME FROM CHREADDF WHERE READDEFINITIONID = "
            "l.STRINGID) WHEN 'T' THEN (SELECT READNAME FROM CHREADDF WHERE READDEFINITIONID = "
            "l.STRINGID) ELSE (SELECT TRADENAME FROM CHDRUGS WHERE DRUGID = l.STRINGID) END FROM "
            "CHHMRULELINKS l ORDER BY l.RULEID, l.RULELINKID"));
    while (L.next()) {
        const auto Found = Index.constFind(L.value(0).toString());
        // The links are read for all rules, so those of inactive rules turn up here and are passed
        // over.
        if (Found == Index.constEnd())
            continue;
        TLink Link;
        Link.Type = L.value(1).toString();
        Link.StringID = L.value(2).toString();
        Link.IntegerID = L.value(3).toInt();
        Link.Low = OptionalNumber(L.value(4));
        Link.High = OptionalNumber(L.value(5));
        Link.Name = L.value(6).toString();
        Rules[*Found].Links.push_back(std::move(Link));
    }
    return Rules;
}

// Returns the facts by patient ID. An ID of 0 asks for all patients not marked inactive; any other
// ID is answered even if that patient is inactive. An unknown ID gives an empty map.
std::unordered_map<int, TFacts> Facts(const QSqlDatabase &db, int PatientID) {
    std::unordered_map<int, TFacts> All;
    // The patients first: the other facts belong only to them.
    QSqlQuery Patients = LocalSqlRun(
        db,
        QStringLiteral("SELECT PatientID, COALESCE(Sex, ''), BirthDate FROM Patients WHERE "
                       "(? <> 0 OR COALESCE(PatientInactive, 'F') <> 'T') AND (? = 0 OR "
                       "PatientID = ?)"),
        {PatientID, PatientID, PatientID});
    while (Patients.next()) {
        // The only place that adds a patient to the map. Everyone selected gets an entry, even
        // with no problems, drugs or readings, so that rules on age or sex alone can still be
        // tested.
        TFacts &F = All[Patients.value(0).toInt()];
        F.Sex = Patients.value(1).toString().trimmed().toUpper();
        F.BirthDate = OptionalNumber(Patients.value(2));
    }
    // Runs one statement and hands each row to Put with the facts of its patient. The first column
    // must be the patient ID. Rows of patients not loaded above are dropped, which keeps inactive
    // ones out, since the filter itself does not look at that.
    const auto Each = [&](const QString &Sql, auto Put) {
        QSqlQuery Q = Run(db, Sql, PatientID);
        while (Q.next()) {
            const auto Found = All.find(Q.value(0).toInt());
            if (Found != All.end())
                Put(Found->second, Q);
        }
    };
    Each(QStringLiteral("SELECT p.PATIENTID, p.DIAGNOSISCODEID, d.DiagnosisCode FROM ChProb p LEFT "
                        "JOIN DiagCode d ON d.DiagnosisCodeID = p.DIAGNOSISCODEID WHERE "
                        "p.PROBLEMINACTIVE = 'F' AND %1")
             .replace(QLatin1String("PATIENTID = ?"), QLatin1String("p.PATIENTID = ?")),
         [](TFacts &F, QSqlQuery &Q) {
             // A null ID is stored as 0, which LinkMet never looks up.
             F.DiagnosisIDs.insert(Q.value(1).toInt());
             if (!Q.value(2).isNull())
                 F.DiagnosisCodes.insert(Q.value(2).toString().trimmed());
         });
    Each(QStringLiteral("SELECT PATIENTID, DRUGID FROM ChMed WHERE MEDICATIONINACTIVE = 'F' AND "
                        "DRUGID IS NOT NULL AND %1"),
         [](TFacts &F, QSqlQuery &Q) { F.Drugs.insert(Q.value(1).toString()); });
    Each(QStringLiteral("SELECT PATIENTID, DRUGID FROM CHALRG WHERE ALLERGYINACTIVE = 'F' AND "
                        "ALLERGYTYPE = 'D' AND DRUGID IS NOT NULL AND %1"),
         [](TFacts &F, QSqlQuery &Q) { F.AllergyDrugs.insert(Q.value(1).toString()); });
    Each(QStringLiteral("SELECT PATIENTID, VACCINEID FROM CHVACCINATIONS WHERE "
                        "COALESCE(VACCINATIONSTATUS, 'A') <> 'O' AND COALESCE(REFUSED, 'F') <> 'T' "
                        "AND VACCINEID IS NOT NULL AND %1"),
         [](TFacts &F, QSqlQuery &Q) { F.Vaccines.insert(Q.value(1).toString()); });
    // Oldest first, so that the latest reading of a definition is the one kept.
    Each(QStringLiteral(
             "SELECT g.PATIENTID, v.READDEFINITIONID, v.READVALUENUM FROM CHREADVL v JOIN "
             "CHREADGP g ON g.READGROUPID = v.READGROUPID WHERE v.READDEFINITIONID IN (SELECT "
             "STRINGID FROM CHHMRULELINKS WHERE LINKTYPE IN ('L', 'T')) AND %1 ORDER BY "
             "g.PATIENTID, v.READDEFINITIONID, g.READGROUPDATE, COALESCE(g.READGROUPTIME, 0), "
             "v.READVALUEID")
             .replace(QLatin1String("PATIENTID = ?"), QLatin1String("g.PATIENTID = ?")),
         [](TFacts &F, QSqlQuery &Q) {
             // Money columns keep ten-thousandths.
             const QVariant Value = Q.value(2);
             // Inserting replaces the earlier value, so the last row wins. A latest reading
             // without a number also replaces an older one that had it, and the link is then not
             // met. A stored 72000 becomes 7.2, the scale in which the limits are compared.
             F.Readings.insert(Q.value(1).toString(),
                               Value.isNull() ? std::nullopt
                                              : std::optional<double>(Value.toDouble() / 10000));
         });
    return All;
}

// Counts full years between two day numbers, ignoring the time of day. The year difference loses
// one while the birthday is still ahead: born on 10 May, on 9 May 50 years later the result is 49.
// Someone born on 29 February gains the year on 1 March when the year has no such day.
int AgeOn(double BirthDate, double Day) {
    const QDate Birth = DateTimeToQDate(TDateTime(std::floor(BirthDate)));
    const QDate On = DateTimeToQDate(TDateTime(std::floor(Day)));
    int Age = On.year() - Birth.year();
    if (On.month() < Birth.month() || (On.month() == Birth.month() && On.day() < Birth.day()))
        --Age;
    return Age;
}

// All conditions of the rule must hold, and the first that fails ends the test with none. On
// success the text joins the reasons in the order checked: sex, age, then the links.
std::optional<QString> Applies(const TRule &Rule, const TFacts &Facts, double Day,
                               int UserGroupID) {
    QStringList Why;
    // A group ID of 0 or less leaves the rule open to all groups. The group is that of the user
    // asking, not a trait of the patient, and so it is not listed among the reasons.
    if (Rule.GroupID > 0 && Rule.GroupID != UserGroupID)
        return std::nullopt;
    // Any other value in the rule, an empty one included, sets no condition on the sex.
    if (Rule.Sex == QLatin1String("M") || Rule.Sex == QLatin1String("F")) {
        if (Facts.Sex != Rule.Sex)
            return std::nullopt;
        Why << SexName(Rule.Sex);
    }
    // A negative limit means none on that side. Once one side is set, a patient without a birth
    // date cannot match; with both negative the birth date is not needed.
    if (Rule.StartAge >= 0 || Rule.EndAge >= 0) {
        if (!Facts.BirthDate)
            return std::nullopt;
        const int Age = AgeOn(*Facts.BirthDate, Day);
        // Both limits are included: a rule for 50 to 75 still holds at 75 and ends with the 76th
        // birthday.
        if ((Rule.StartAge >= 0 && Age < Rule.StartAge) || (Rule.EndAge >= 0 && Age > Rule.EndAge))
            return std::nullopt;
        // The last branch is reached only with a negative start age, and then the enclosing test
        // has made sure that the end age is set.
        const QString Bounds = Rule.StartAge >= 0 && Rule.EndAge >= 0
                                   ? QStringLiteral("%1 to %2").arg(Rule.StartAge).arg(Rule.EndAge)
                               : Rule.StartAge >= 0
                                   ? QStringLiteral("%1 and over").arg(Rule.StartAge)
                                   : QStringLiteral("up to %1").arg(Rule.EndAge);
        // Age 52 under a rule for 50 to 75 reads "age 52 (50 to 75)".
        Why << QStringLiteral("age %1 (%2)").arg(Age).arg(Bounds);
    }
    // Links are joined by "and", even several of the same type: two diagnosis links need both
    // diagnoses.
    for (const TLink &Link : Rule.Links) {
        std::optional<QString> Met = LinkMet(Link, Facts);
        if (!Met)
            return std::nullopt;
        Why << *Met;
    }
    // Reached when the rule sets no condition on sex, age or links. An empty text would be a poor
    // answer here, as the caller shows the reason for a match.
    if (Why.isEmpty())
        return QStringLiteral("Applies to every patient");
    return Why.join(QStringLiteral("; "));
}

} // namespace HealthMaintenanceRules
