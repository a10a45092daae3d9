#pragma once

#include "RTL/DateTime.h"

#include <QString>
#include <QVariantList>

#include <memory>

class QSqlDatabase;
class TMeaningfulUseResults;

// The meaningful-use measures this server computes: a small set of stage 1 and stage 2 core
// and menu measures over the practice's own rows. The definitions are ours; each is
//
// - the denominator: the patients "seen" in the period, a patient once per provider who saw
//   him (an encounter of the provider, or a visit he bills, from the first day through the
//   whole last day); the office counts each patient once whoever saw him. A measure marked
//   practice-wide has no provider rows: its denominator is every active patient.
// - the numerator: the patients of the denominator meeting the measure's condition.
// - the percentage: 100 * numerator / denominator, rounded to the ten-thousandth.
// - met: the numerator is more than the threshold's share of a denominator above 0 (compared
//   in whole numbers, so a percentage rounded up to the threshold never meets it).
//
// Stage 1 core: a problem on the list (threshold 80), an active medication (80), an active
// allergy (80), the demographics recorded (50: sex, birth date, language, ethnicity and a race),
// the vital signs recorded (50: a height, a weight and a blood pressure among the patient's
// vitals).
// Stage 1 menu: education handed out at an encounter of the period (10).
// Stage 2 core: the demographics recorded (80), an active portal account (50), a message the
// patient sent in the period (5), education handed out (10).
// Stage 2 menu: a preferred pharmacy recorded, practice-wide (50).
//
// The printed report lists the same figures; a period in which nobody was seen has no data.

// The results for the days from Start through End; each list in the order above, each
// measure's providers by name.
std::unique_ptr<TMeaningfulUseResults> MeaningfulUseResults(const QSqlDatabase &Database,
                                                            TDateTime Start, TDateTime End);

// The statement of the printed report and its bound values: one row per measure and provider
// with a denominator above 0, the office's first (GRP, MEASURE, PROVIDER, NUMERATOR,
// DENOMINATOR, PERCENTAGE, MEETS), in the order of the results; no rows when nobody was seen.
struct TMeaningfulUseReportStatement {
    QString Sql;
    QVariantList Values;
};
TMeaningfulUseReportStatement MeaningfulUseReportStatement(TDateTime Start, TDateTime End);
