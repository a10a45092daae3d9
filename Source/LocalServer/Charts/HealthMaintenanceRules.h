#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

// How the server evaluates the health-maintenance (clinical decision support) rules of schema
// 385 for a patient on a day. A rule applies to a patient when
//
// - it is active;
// - its sex is the patient's ("U" or empty: either);
// - its group is the group of the user who asks (none, 0 or -1: every user): a rule made for the
//   nurses is shown to the nurses;
// - the patient's age in whole years on the day lies within its bounds, both included (-1 is no
//   bound, an empty bound is 0 as the rule window shows it; a patient without a birth date meets
//   only a rule for all ages);
// - every link is met: a diagnosis on the active problem list (by code or code ID), a drug among
//   the active medications, a drug among the active drug allergies, a vaccine given (not only
//   ordered, not refused), and for a lab result or a vital the latest value of the reading
//   definition (by day and time) lies within the link's range (an empty bound is none; a
//   latest value that is not a number meets no range).
//
// A rule is recommended when it applies and is not selected for the patient; a selected rule
// stays selected whether it applies or not. Its next action is the last action's day plus the
// rule's frequency (the view CHHMPATIENTRULESTATE), the day itself when it was never acted on,
// none when it was acted on and has no frequency. It is due on a reminder day when its next
// action less its lead time falls on or before that day.
namespace HealthMaintenanceRules {

struct TLink {
    QString Type; // "D", "M", "A", "V", "L", "T"
    QString StringID;
    int IntegerID = 0;
    std::optional<double> Low;
    std::optional<double> High;
    // What the link names, for the reasons: "E11.9 - Type 2 diabetes ...", a drug's trade name.
    QString Name;
};

struct TRule {
    QString ID;
    QString Name;
    QString Sex;
    int StartAge = -1;
    int EndAge = -1;
    int GroupID = -1;
    int Frequency = 0;
    QString FrequencyUnit;
    std::vector<TLink> Links;
};

// What the rules look at in one patient's chart.
struct TFacts {
    QString Sex;
    std::optional<double> BirthDate;
    QSet<int> DiagnosisIDs;
    QSet<QString> DiagnosisCodes;
    QSet<QString> Drugs;
    QSet<QString> AllergyDrugs;
    QSet<QString> Vaccines;
    // The latest value of each reading definition a rule links to; none when it is no number.
    QHash<QString, std::optional<double>> Readings;
};

// The active rules with their links, by name.
std::vector<TRule> ActiveRules(const QSqlDatabase &db);

// The facts of one patient, or (PatientID 0) of every active patient, by patient ID; a few
// statements whatever the number of patients.
std::unordered_map<int, TFacts> Facts(const QSqlDatabase &db, int PatientID);

// The age in whole years on the day (day numbers since 1899-12-30).
int AgeOn(double BirthDate, double Day);

// Why the rule applies ("Female; age 52 (over 50); Diagnosis: E11.9 - ..."), or none when it
// does not. UserGroupID is the group of the user who asks.
std::optional<QString> Applies(const TRule &Rule, const TFacts &Facts, double Day, int UserGroupID);

} // namespace HealthMaintenanceRules
