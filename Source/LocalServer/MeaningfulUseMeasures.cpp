/*
 * Counts in one SQL statement how many patients meet each measure of MuMeasures, and returns the
 * figures as a result object or as the statement for the printed report. MuPeriodAndSeen opens the
 * statement with the period and the patient-provider pairs, MuCountsUnion adds the counting
 * SELECTs and MuOrder sorts them. A measure's place in MuMeasures ties its rows back to its texts
 * and threshold, so the loops must number the table alike. The percentage and threshold rules
 * stand in C++ and again in the report's SQL, and have to change together.
 */
#include "MeaningfulUseMeasures.h"

#include "LocalSql.h"

#include "KVServerSharedLib_Intf.h"

#include <QSqlQuery>
#include <QStringList>

#include <cmath>

namespace {

// The values index MuGroupNames, so both must keep the same order.
enum class TMuGroup { Stage1Core, Stage1Menu, Stage2Core, Stage2Menu };

// A measure: its condition on the patient s.PatientID, with the period's days at hand as
// (SELECT StartDay FROM Period) and (SELECT EndDay FROM Period), the day after the last.
struct TMuMeasure {
    TMuGroup Group;
    const char *ID;
    const char *Description;
    int Threshold;
    // Pasted into a CASE WHEN, so it must be a single expression that reaches the patient through
    // the alias s and holds no ? of its own, as MuPeriod binds just two values. A condition that
    // comes out NULL counts as not met.
    const char *Condition;
    bool PracticeWide = false;
};

// COALESCE makes a NULL language or ethnicity fail just as a blank one does.
constexpr char MuDemographics[] =
    "EXISTS (SELECT 1 FROM Patients p WHERE p.PatientID = s.PatientID AND p.Sex IN ('M', 'F') "
    "AND p.BirthDate IS NOT NULL AND COALESCE(p.LanguageID, '') <> '' AND COALESCE(p.Ethnicity, "
    "'') <> '' AND EXISTS (SELECT 1 FROM PatientRaces r WHERE r.PatientID = p.PatientID))";
// The encounter may be any provider's: a provider's row also counts a patient who got the material
// from a colleague.
constexpr char MuEducation[] =
    "EXISTS (SELECT 1 FROM ChOrdEdu o JOIN ChEncntr c ON c.EncounterID = o.ENCOUNTERID WHERE "
    "c.PatientID = s.PatientID AND c.ENCOUNTERDATE >= (SELECT StartDay FROM "
    "Period) AND c.ENCOUNTERDATE < (SELECT EndDay FROM Period))";

// The order here is the order of the metrics and of the report's rows. Apart from education and
// messaging the conditions do not look at the period: a problem recorded at any time counts for a
// patient seen in it.
const TMuMeasure MuMeasures[] = {
    {TMuGroup::Stage1Core, "S1C-PROBLEMS", "Maintain an up-to-date problem list", 80,
     "EXISTS (SELECT 1 FROM ChProb x WHERE x.PATIENTID = s.PatientID)"},
    {TMuGroup::Stage1Core, "S1C-MEDICATIONS", "Maintain an active medication list", 80,
     "EXISTS (SELECT 1 FROM ChMed x WHERE x.PATIENTID = s.PatientID AND x.MEDICATIONINACTIVE <> "
     "'T' AND x.REMOVEDFROMENCOUNTER <> 'T')"},
    {TMuGroup::Stage1Core, "S1C-ALLERGIES", "Maintain an active medication allergy list", 80,
     "EXISTS (SELECT 1 FROM CHALRG x WHERE x.PATIENTID = s.PatientID AND x.ALLERGYINACTIVE <> "
     "'T')"},
    {TMuGroup::Stage1Core, "S1C-DEMOGRAPHICS", "Record demographics", 50, MuDemographics},
    // The flag the server keeps as sets of vitals are saved (UpdateMUVitals).
    {TMuGroup::Stage1Core, "S1C-VITALS", "Record vital signs", 50,
     "EXISTS (SELECT 1 FROM CHMUVITALS x WHERE x.PATIENTID = s.PatientID AND x.VITALSRECORDED = "
     "'T')"},
    {TMuGroup::Stage1Menu, "S1M-EDUCATION", "Patient-specific education resources", 10,
     MuEducation},
    {TMuGroup::Stage2Core, "S2C-DEMOGRAPHICS", "Record demographics", 80, MuDemographics},
    {TMuGroup::Stage2Core, "S2C-PORTAL", "Patient electronic access", 50,
     "EXISTS (SELECT 1 FROM WEBPATIENT w WHERE w.PATIENTID = s.PatientID AND "
     "w.WEBPATIENTINACTIVE <> 'T')"},
    {TMuGroup::Stage2Core, "S2C-MESSAGING", "Secure electronic messaging", 5,
     "EXISTS (SELECT 1 FROM PATIENTMESSAGE m WHERE m.PATIENTID = s.PatientID AND "
     "m.MESSAGEDIRECTION = 'I' AND m.MESSAGEDATE >= (SELECT StartDay FROM Period) AND "
     "m.MESSAGEDATE < (SELECT EndDay FROM Period))"},
    {TMuGroup::Stage2Core, "S2C-EDUCATION", "Patient-specific education resources", 10,
     MuEducation},
    {TMuGroup::Stage2Menu, "S2M-PHARMACY", "Preferred pharmacy, practice-wide", 50,
     "(EXISTS (SELECT 1 FROM PatientPharmacyDetails x WHERE x.PATIENTID = s.PatientID) OR "
     "EXISTS (SELECT 1 FROM Patients p WHERE p.PatientID = s.PatientID AND "
     "COALESCE(p.PharmacyID, '') <> ''))",
     true},
};

// The groups as the printed report names them.
const char *const MuGroupNames[] = {"Stage 1 Core", "Stage 1 Menu", "Stage 2 Core", "Stage 2 Menu"};

// The period's first day and the day after its last; whoever the provider, a patient counts
// once per provider.
constexpr char MuPeriodAndSeen[] =
    "WITH Period(StartDay, EndDay) AS (SELECT ?, ?), Seen AS (SELECT e.PatientID, e.DOCTORID AS "
    "DoctorID FROM ChEncntr e WHERE e.DOCTORID IS NOT NULL AND e.ENCOUNTERDATE >= (SELECT "
    "StartDay FROM Period) AND e.ENCOUNTERDATE < (SELECT EndDay FROM Period) UNION SELECT "
    "v.PatientID, v.BILLINGDOCTORID FROM Visits v WHERE v.BILLINGDOCTORID IS NOT NULL AND "
    "v.VisitStartDate >= (SELECT StartDay FROM Period) AND v.VisitStartDate < (SELECT EndDay "
    "FROM Period)) ";

// Every measure's counts: the office's row (KIND 0) and one per provider (KIND 1), each with
// the measure's place in the table.
QString MuCountsUnion() {
    QStringList Parts;
    int Index = 0;
    for (const TMuMeasure &M : MuMeasures) {
        // With no patients COUNT(*) gives 0 but SUM gives NULL, hence the COALESCE.
        const QString Counted =
            QStringLiteral("COUNT(*) AS DEN, COALESCE(SUM(CASE WHEN %1 THEN 1 ELSE 0 END), 0) AS "
                           "NUM")
                .arg(QLatin1String(M.Condition));
        // The first SELECT of a UNION ALL names the columns for all of them, so the office part
        // has to come first and carry the names that MuOrder and the report use.
        const QString Office =
            QStringLiteral("SELECT %1 AS MEASUREINDEX, 0 AS KIND, NULL AS DOCTORID, '' AS "
                           "DOCTORNAME, %2 FROM ")
                .arg(Index)
                .arg(Counted);
        if (M.PracticeWide) {
            Parts << Office + QStringLiteral("(SELECT PatientID FROM Patients WHERE "
                                             "PatientInactive <> 'T') s");
        } else {
            // A patient seen by two providers is in Seen twice: DISTINCT counts him once for the
            // office, while each provider's row counts him too. The LEFT JOIN keeps a provider who
            // has no Doctors row, with an empty name.
            Parts << Office + QStringLiteral("(SELECT DISTINCT PatientID FROM Seen) s")
                  << QStringLiteral(
                         "SELECT %1, 1, s.DoctorID, MAX(TRIM(COALESCE(d.FirstName, '') || ' ' || "
                         "COALESCE(d.LastName, ''))), %2 FROM Seen s LEFT JOIN Doctors d ON "
                         "d.DoctorID = s.DoctorID GROUP BY s.DoctorID")
                         .arg(Index)
                         .arg(Counted);
        }
        // Counted up for practice-wide measures too, or the measures after them would take a
        // neighbour's texts and threshold.
        ++Index;
    }
    return Parts.join(QStringLiteral(" UNION ALL "));
}

// KIND puts the office before the providers; DOCTORID settles the order of providers of the same
// name.
constexpr char MuOrder[] = " ORDER BY MEASUREINDEX, KIND, DOCTORNAME, DOCTORID";

// The time of day is cut off and the end moved to the next midnight: an End of 45000.75 becomes
// 45001, and "before 45001" takes in the whole of day 45000.
QVariantList MuPeriod(TDateTime Start, TDateTime End) {
    return {std::floor(Start.Value()), std::floor(End.Value()) + 1};
}

// 100 * Numerator / Denominator in ten-thousandths, rounded half up.
Currency MuPercentage(std::int64_t Numerator, std::int64_t Denominator) {
    if (Denominator <= 0)
        return Currency();
    // Adding half the divisor before the whole-number division does the rounding: 2 of 3 gives
    // (4000000 + 3) / 6 = 666667, which is 66.6667.
    return Currency::FromRaw((Numerator * 2000000 + Denominator) / (2 * Denominator));
}

bool MuMeets(std::int64_t Numerator, std::int64_t Denominator, int Threshold) {
    // Cross-multiplied to stay in whole numbers: 4 of 5 against 80 compares 400 with 400 and
    // fails, 5 of 6 compares 500 with 480 and passes.
    return Denominator > 0 && Numerator * 100 > Denominator * Threshold;
}

TMeaningfulUseMetricList *MuList(TMeaningfulUseResults &Results, TMuGroup Group) {
    switch (Group) {
    case TMuGroup::Stage1Core:
        return Results.Stage1CoreMetrics();
    case TMuGroup::Stage1Menu:
        return Results.Stage1MenuMetrics();
    case TMuGroup::Stage2Core:
        return Results.Stage2CoreMetrics();
    case TMuGroup::Stage2Menu:
        break;
    }
    return Results.Stage2MenuMetrics();
}

// A template because the office's and a provider's data are separate types that share these four
// setters.
template <class TData>
void MuFill(TData &Data, std::int64_t Numerator, std::int64_t Denominator, int Threshold) {
    Data.SetNumerator(std::int32_t(Numerator));
    Data.SetDenominator(std::int32_t(Denominator));
    Data.SetPercentage(MuPercentage(Numerator, Denominator));
    Data.SetMeetsThreshold(MuMeets(Numerator, Denominator, Threshold));
}

} // namespace

std::unique_ptr<TMeaningfulUseResults> MeaningfulUseResults(const QSqlDatabase &Database,
                                                            TDateTime Start, TDateTime End) {
    auto Results = std::make_unique<TMeaningfulUseResults>();
    // Filled in table order, so Metrics[MEASUREINDEX] is the right metric whichever of the four
    // lists holds it.
    std::vector<TMeaningfulUseMetric *> Metrics;
    for (const TMuMeasure &M : MuMeasures) {
        TMeaningfulUseMetric *Metric = MuList(*Results, M.Group)->Add();
        Metric->SetID(QLatin1String(M.ID));
        Metric->SetDescription(QLatin1String(M.Description));
        Metric->SetRequirementThreshold(Currency(M.Threshold));
        Metrics.push_back(Metric);
    }
    QSqlQuery Query = LocalSqlRun(
        Database, QLatin1String(MuPeriodAndSeen) + MuCountsUnion() + QLatin1String(MuOrder),
        MuPeriod(Start, End));
    while (Query.next()) {
        const int Index = Query.value(0).toInt();
        // The index goes into both Metrics and MuMeasures, so one outside the table is dropped
        // before either is read.
        if (Index < 0 || Index >= int(Metrics.size()))
            continue;
        const int Threshold = MuMeasures[Index].Threshold;
        // Read by position, the denominator before the numerator, as MuCountsUnion selects them.
        const std::int64_t Denominator = Query.value(4).toLongLong();
        const std::int64_t Numerator = Query.value(5).toLongLong();
        // The office has a row even when its counts are 0, so each metric's office data is filled;
        // a provider who saw nobody has no row.
        if (Query.value(1).toInt() == 0) {
            MuFill(*Metrics[Index]->OfficeData(), Numerator, Denominator, Threshold);
            continue;
        }
        TMeaningfulUseMetricDoctorData *Doctor = Metrics[Index]->DoctorData()->Add();
        Doctor->SetDoctorID(Query.value(2).toInt());
        Doctor->SetDoctorName(Query.value(3).toString());
        MuFill(*Doctor, Numerator, Denominator, Threshold);
    }
    return Results;
}

TMeaningfulUseReportStatement MeaningfulUseReportStatement(TDateTime Start, TDateTime End) {
    // The measures' fixed texts by their place in the table.
    QStringList Group, Measure, Threshold;
    int Index = 0;
    for (const TMuMeasure &M : MuMeasures) {
        // Numbers the measures as MuCountsUnion does. The fourth one, for instance, adds "WHEN 3
        // THEN 50" to the thresholds.
        const QString When = QStringLiteral("WHEN %1 THEN ").arg(Index++);
        // Group names and descriptions go between SQL quotes as they are, so they must hold no
        // apostrophe.
        Group << When + u'\'' + QLatin1String(MuGroupNames[int(M.Group)]) + u'\'';
        Measure << When + QStringLiteral("'%1 (> %2%)'")
                              .arg(QLatin1String(M.Description))
                              .arg(M.Threshold);
        Threshold << When + QString::number(M.Threshold);
    }
    const auto Case = [](const QStringList &Whens) {
        return QStringLiteral("CASE MEASUREINDEX ") + Whens.join(u' ') + QStringLiteral(" END");
    };
    // The arg call binds to the last literal alone, so the counting SQL before it is not searched
    // for placeholders. DEN > 0 keeps the division from a zero divisor, and the EXISTS also drops
    // the practice-wide row when nobody was seen. 1 of 3 gives 333333, divided by 10000.0 and
    // printed as 33.33%.
    const QString Sql =
        QLatin1String(MuPeriodAndSeen) + QStringLiteral(", Counts AS (") + MuCountsUnion() +
        QStringLiteral(") SELECT %1 AS GRP, %2 AS MEASURE, CASE WHEN KIND = 0 THEN 'Office' ELSE "
                       "DOCTORNAME END AS PROVIDER, NUM AS NUMERATOR, DEN AS DENOMINATOR, "
                       "printf('%.2f%%', (NUM * 2000000 + DEN) / (2 * DEN) / 10000.0) AS "
                       "PERCENTAGE, CASE WHEN NUM * 100 > DEN * (%3) THEN 'Yes' ELSE 'No' END AS "
                       "MEETS FROM Counts WHERE DEN > 0 AND EXISTS (SELECT 1 FROM Seen)")
            .arg(Case(Group), Case(Measure), Case(Threshold)) +
        QLatin1String(MuOrder);
    return {Sql, MuPeriod(Start, End)};
}
