/*
 * Serves the clinical decision support rules: it reads and checks the rule tables, tells which
 * rules a patient has selected and which are recommended, records the actions taken, and finds the
 * reminders that are due. Changes to a rule or a link pass through the table definitions, whose
 * checks add issues to the row. A patient's rules move in a fixed order: a rule is linked first,
 * then actions are recorded against that link, and the view CHHMPATIENTRULESTATE yields the next
 * action. DueStatement builds on the same view, and MarkReminded writes back the next action a
 * reminder was for, so that the list leaves it out afterwards. Dates are day numbers, with the
 * server's clock as today.
 */
#include "HealthMaintenanceServices.h"

#include "ChartsServices.h"
#include "ChartsTableRights.h"
#include "HealthMaintenanceRules.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"
#include "RecordKindServices.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QSqlQuery>
#include <QUuid>

#include <cmath>
#include <unordered_map>

namespace {

using T = TDADataType;

using ChartsTableRights::Exists;
using ChartsTableRights::Filled;
using ChartsTableRights::TTableRights;

// One key serves as the data ID, the permission key and the right that the manager search and the
// rule deletion ask for.
const QString HmRulesKey = QStringLiteral("Health Maintenance Rules");

// Trimming makes a field of blanks count as empty and a padded value compare like the bare one.
QString HmText(const TDARuleRow &row, const char *field) {
    return row.Value(QLatin1String(field)).AsString().trimmed();
}

// Id128 gives 32 hexadecimal digits without braces or hyphens, which fits the 32-character ID
// columns; capitals give every ID made here one spelling.
QString HmNewID() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// An empty unit passes, because a rule need not have a frequency or a lead time. The comparison is
// exact, so a small "d" is refused.
bool HmUnitOk(const QString &unit) {
    return unit.isEmpty() || unit == QLatin1String("D") || unit == QLatin1String("W") ||
           unit == QLatin1String("M") || unit == QLatin1String("Y");
}

// Adds one issue for each thing that is wrong and goes on, so that the user sees all the problems
// of a row at once. Only a delete ends the check early.
void HmSoundRule(TDARuleRow &row) {
    // Deleting through the table would bypass the check for patients who have the rule selected,
    // which DeleteHealthMaintenanceRule makes.
    if (row.ChangeType() == TDAChangeType::ctDelete) {
        row.AddIssue(QStringLiteral("RULEID"),
                     QStringLiteral("Delete the rule in the clinical decision support rules."));
        return;
    }
    // An empty sex means the same as "U": the rule is for either sex.
    const QString sex = HmText(row, "RULESEX");
    if (!sex.isEmpty() && sex != QLatin1String("U") && sex != QLatin1String("M") &&
        sex != QLatin1String("F"))
        row.AddIssue(QStringLiteral("RULESEX"), QStringLiteral("%1 is not a sex.").arg(sex));
    // Unlike the sex, the flag may not be empty: DueStatement picks rules by RULEINACTIVE = 'F',
    // so a rule with neither letter would get no reminders.
    const QString inactive = HmText(row, "RULEINACTIVE");
    if (inactive != QLatin1String("T") && inactive != QLatin1String("F"))
        row.AddIssue(QStringLiteral("RULEINACTIVE"),
                     QStringLiteral("The rule is active (F) or inactive (T)."));
    // Tests for an empty value before reading it as a number, so that empty and 0 are judged
    // alike.
    const auto Age = [&row](const char *field) {
        const Variant value = row.Value(QLatin1String(field));
        // An empty age is 0, as the rule window shows it.
        return VarIsClear(value) || VarIsNull(value) ? 0 : value.AsInteger();
    };
    const int start = Age("RULESTARTAGE");
    const int end = Age("RULEENDAGE");
    // -1 is allowed and means no bound, so only -2 and below are refused.
    if (start < -1)
        row.AddIssue(QStringLiteral("RULESTARTAGE"), QStringLiteral("An age is 0 or more."));
    if (end < -1)
        row.AddIssue(QStringLiteral("RULEENDAGE"), QStringLiteral("An age is 0 or more."));
    // Compares the ages only when both are real bounds. Start 50 with end -1 passes, as there is
    // no upper bound; start 50 with an empty end is refused, because the empty end counts as 0 and
    // 50 > 0.
    if (start >= 0 && end >= 0 && start > end)
        row.AddIssue(QStringLiteral("RULEENDAGE"),
                     QStringLiteral("The end age is below the start age."));
    // The loop variable is both the column to check and the field the issue is attached to, so
    // each unit gets its own message.
    for (const char *field : {"RULEFREQUENCYUNIT", "RULELEADTIMEUNITS"})
        if (!HmUnitOk(HmText(row, field)))
            row.AddIssue(QLatin1String(field),
                         QStringLiteral("%1 is not a unit of days, weeks, months or years.")
                             .arg(HmText(row, field)));
    // Empty and 0 both pass. A negative lead time must not get through: DueStatement negates the
    // number, so a lead of -3 days would start the reminder three days after the next action
    // instead of before it.
    for (const char *field : {"RULEFREQUENCY", "RULELEADTIME"}) {
        const Variant value = row.Value(QLatin1String(field));
        if (!VarIsClear(value) && !VarIsNull(value) && value.AsInteger() < 0)
            row.AddIssue(QLatin1String(field), QStringLiteral("The number is 0 or more."));
    }
}

// Reads and writes a single rule, chosen by the :RULEID parameter. A new column has to be added
// both to the SELECT and to the field list.
TDAServerTable HmRuleEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("HealthMaintenanceRuleEditor");
    table.Source = QStringLiteral(
        "SELECT RULEID, RULENAME, RULELEADTIME, RULELEADTIMEUNITS, RULEINACTIVE, RULESEX, "
        "RULESTARTAGE, RULEENDAGE, RULEPROCEDURECODEID, RULEDIAGNOSISCODE, RULEEXT_DRUG_ID, "
        "RULEFREQUENCY, RULEFREQUENCYUNIT, GROUPID, BIBLIOGRAPHICCITATION, "
        "DEVELOPEROFINTERVENTION, FUNDINGSOURCEOFINTERVENTION, INTERVENTIONRELEASE, "
        "INTERVENTIONREVISIONDATE FROM CHHMRULES WHERE RULEID = :RULEID");
    table.UpdateTable = QStringLiteral("CHHMRULES");
    table.KeyFields = {QStringLiteral("RULEID")};
    table.Fields = {ServerField("RULEID", T::datString, 32, true),
                    Captioned(ServerField("RULENAME", T::datString, 50), "Rule Name"),
                    ServerField("RULELEADTIME", T::datInteger),
                    ServerField("RULELEADTIMEUNITS", T::datString, 1),
                    ServerField("RULEINACTIVE", T::datString, 1),
                    ServerField("RULESEX", T::datString, 1),
                    ServerField("RULESTARTAGE", T::datInteger),
                    ServerField("RULEENDAGE", T::datInteger),
                    ServerField("RULEPROCEDURECODEID", T::datInteger),
                    ServerField("RULEDIAGNOSISCODE", T::datString, 15),
                    ServerField("RULEEXT_DRUG_ID", T::datString, 32),
                    ServerField("RULEFREQUENCY", T::datInteger),
                    ServerField("RULEFREQUENCYUNIT", T::datString, 1),
                    ServerField("GROUPID", T::datInteger),
                    ServerField("BIBLIOGRAPHICCITATION", T::datString, 200),
                    ServerField("DEVELOPEROFINTERVENTION", T::datString, 200),
                    ServerField("FUNDINGSOURCEOFINTERVENTION", T::datString, 200),
                    ServerField("INTERVENTIONRELEASE", T::datString, 50),
                    ServerField("INTERVENTIONREVISIONDATE", T::datDateTime)};
    // Filled asks for the rule's name; HmSoundRule checks the values that depend on a list, a
    // range or each other.
    table.Rules = {Filled({{"RULENAME", "Rule Name"}}), &HmSoundRule};
    return table;
}

// What a link names exists, and a rule names it once.
void HmSoundLink(TDARuleRow &row) {
    // Removing a link cannot break the rule, so a delete needs none of the checks below.
    if (row.ChangeType() == TDAChangeType::ctDelete)
        return;
    const QString type = HmText(row, "LINKTYPE");
    const QString target = HmText(row, "STRINGID");
    struct TTarget {
        const char *Type;
        const char *Sql;
    };
    // Pairs each link type with the query that proves its target exists. Lab results and vitals
    // share CHREADDF and differ by READDEFINITIONTYPE. Mind the letters: a vital is link type "T"
    // but definition type 'V', while link type "V" is a vaccine. A new link type needs a row here,
    // and a name column in HmRuleLinks if its name is to be shown.
    static const TTarget targets[] = {
        {"D", "SELECT 1 FROM DiagCode WHERE DiagnosisCode = ?"},
        {"M", "SELECT 1 FROM CHDRUGS WHERE DRUGID = ?"},
        {"A", "SELECT 1 FROM CHDRUGS WHERE DRUGID = ?"},
        {"V", "SELECT 1 FROM CHVACCINES WHERE VACCINEID = ?"},
        {"L", "SELECT 1 FROM CHREADDF WHERE READDEFINITIONID = ? AND READDEFINITIONTYPE = 'L'"},
        {"T", "SELECT 1 FROM CHREADDF WHERE READDEFINITIONID = ? AND READDEFINITIONTYPE = 'V'"}};
    const TTarget *known = nullptr;
    for (const TTarget &t : targets)
        if (type == QLatin1String(t.Type))
            known = &t;
    // Without a known type there is no query to run, so the check ends here; going on would use a
    // null pointer.
    if (!known) {
        row.AddIssue(QStringLiteral("LINKTYPE"),
                     QStringLiteral("%1 is not a kind of rule link.").arg(type));
        return;
    }
    // An empty target is refused without asking the database. For a diagnosis the target is the
    // code, not the code ID.
    if (target.isEmpty() || !Exists(row.Database(), QLatin1String(known->Sql), {target}))
        row.AddIssue(QStringLiteral("STRINGID"),
                     QStringLiteral("What the link names does not exist."));
    // A diagnosis is one by its code ID, anything else by its ID.
    const bool diagnosis = type == QLatin1String("D");
    // Leaving out the row's own RULELINKID lets an existing link be edited without clashing with
    // itself. The column name is put into the text with arg, because a bound value cannot stand
    // for a column; the values themselves are bound.
    if (Exists(row.Database(),
               QStringLiteral("SELECT 1 FROM CHHMRULELINKS WHERE RULEID = ? AND LINKTYPE = ? AND "
                              "%1 = ? AND RULELINKID <> ?")
                   .arg(diagnosis ? QStringLiteral("INTEGERID") : QStringLiteral("STRINGID")),
               {HmText(row, "RULEID"), type,
                diagnosis ? QVariant(row.Value(QStringLiteral("INTEGERID")).AsInteger())
                          : QVariant(target),
                HmText(row, "RULELINKID")}))
        row.AddIssue(QStringLiteral("STRINGID"),
                     QStringLiteral("The rule is already linked to %1.").arg(target));
    const Variant low = row.Value(QStringLiteral("VALUELOW"));
    const Variant high = row.Value(QStringLiteral("VALUEHIGH"));
    // The order matters only when both ends are given. Low 6.5 with an empty high is an open range
    // and passes, 6.5 to 6.5 passes as a single value, and 7 to 6.5 is refused.
    if (!VarIsClear(low) && !VarIsNull(low) && !VarIsClear(high) && !VarIsNull(high) &&
        low.AsDouble() > high.AsDouble())
        row.AddIssue(QStringLiteral("VALUEHIGH"),
                     QStringLiteral("The high value is below the low value."));
}

// Reads the links of one rule together with the name of what each one points at. The CASE
// expressions look up a name only for the matching type: a vaccine link fills VACCINENAME and
// leaves the other three name columns NULL. Those four are not columns of CHHMRULELINKS, which is
// why they are declared as client-filled fields and not as server fields.
TDAServerTable HmRuleLinks() {
    TDAServerTable table;
    table.Name = QStringLiteral("HealthMaintenanceRuleEditorLinks");
    table.Source = QStringLiteral(
        "SELECT l.RULELINKID AS RULELINKID, l.RULEID AS RULEID, l.LINKTYPE AS LINKTYPE, "
        "l.STRINGID AS STRINGID, l.INTEGERID AS INTEGERID, l.VALUETEXT AS VALUETEXT, l.VALUELOW "
        "AS VALUELOW, l.VALUEHIGH AS VALUEHIGH, CASE WHEN l.LINKTYPE IN ('L', 'T') THEN (SELECT "
        "READNAME FROM CHREADDF WHERE READDEFINITIONID = l.STRINGID) END AS READNAME, CASE WHEN "
        "l.LINKTYPE = 'D' THEN (SELECT DiagnosisCodeName FROM DiagCode WHERE DiagnosisCodeID = "
        "l.INTEGERID) END AS DIAGNOSISCODENAME, CASE WHEN l.LINKTYPE IN ('M', 'A') THEN (SELECT "
        "TRADENAME FROM CHDRUGS WHERE DRUGID = l.STRINGID) END AS TRADENAME, CASE WHEN "
        "l.LINKTYPE = 'V' THEN (SELECT VACCINENAME FROM CHVACCINES WHERE VACCINEID = l.STRINGID) "
        "END AS VACCINENAME FROM CHHMRULELINKS l WHERE l.RULEID = :RULEID");
    table.UpdateTable = QStringLiteral("CHHMRULELINKS");
    table.KeyFields = {QStringLiteral("RULELINKID")};
    table.Fields = {ServerField("RULELINKID", T::datString, 32, true),
                    ServerField("RULEID", T::datString, 32),
                    ServerField("LINKTYPE", T::datString, 1),
                    ServerField("STRINGID", T::datString, 32),
                    ServerField("INTEGERID", T::datInteger),
                    ServerField("VALUETEXT", T::datString, 30),
                    Captioned(ServerField("VALUELOW", T::datFloat), "Low Value"),
                    Captioned(ServerField("VALUEHIGH", T::datFloat), "High Value"),
                    ClientFilledField("READNAME", T::datString, 200),
                    ClientFilledField("DIAGNOSISCODENAME", T::datString, 250),
                    ClientFilledField("TRADENAME", T::datString, 150),
                    ClientFilledField("VACCINENAME", T::datString, 50)};
    // Only the rule and the type are required here; HmSoundLink itself refuses an empty target.
    table.Rules = {Filled({{"RULEID", "Rule"}, {"LINKTYPE", "Type"}}), &HmSoundLink};
    return table;
}

// A list for searching: it has no update table and only read-only fields, so rules are changed
// through the editor table. With :ShowAll at 1 the name and status conditions no longer count.
// RULEID in the ORDER BY keeps rules of the same name in a steady order.
TDAServerTable HmRuleManager() {
    TDAServerTable table;
    table.Name = QStringLiteral("HealthMaintenanceRuleManager");
    table.Source =
        QStringLiteral("SELECT r.RULEID AS RULEID, r.RULENAME AS RULENAME, r.RULEINACTIVE AS "
                       "RULEINACTIVE, r.RULESEX AS RULESEX, r.RULESTARTAGE AS RULESTARTAGE, "
                       "r.RULEENDAGE AS RULEENDAGE FROM CHHMRULES r WHERE :ShowAll = 1 OR (%1 "
                       "AND %2) ORDER BY r.RULENAME, r.RULEID")
            .arg(ChartsTableRights::NameCondition("r.RULENAME"),
                 ChartsTableRights::ActiveCondition("r.RULEINACTIVE"));
    table.KeyFields = {QStringLiteral("RULEID")};
    table.Fields = {
        ReadOnlyField("RULEID", T::datString, 32),      ReadOnlyField("RULENAME", T::datString, 50),
        ReadOnlyField("RULEINACTIVE", T::datString, 1), ReadOnlyField("RULESEX", T::datString, 1),
        ReadOnlyField("RULESTARTAGE", T::datInteger),   ReadOnlyField("RULEENDAGE", T::datInteger)};
    return table;
}

// The keys are the table names in capitals, so renaming a table means changing its key here too.
// The links carry false where the others carry true: a link may be changed with either the add or
// the edit right, whereas a rule needs the one that matches the change.
const TTableRights &HmRights() {
    static const TTableRights rights{
        {QStringLiteral("HEALTHMAINTENANCERULEEDITOR"), {HmRulesKey, true}},
        {QStringLiteral("HEALTHMAINTENANCERULEEDITORLINKS"), {HmRulesKey, false}},
        {QStringLiteral("HEALTHMAINTENANCERULEMANAGER"), {HmRulesKey, true}},
    };
    return rights;
}

// Built once, on the first call, and kept for the life of the program, so the reference handed to
// the registration stays valid.
const TLocalRecordKind &HmKind() {
    static const TLocalRecordKind kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("HealthMaintenanceSvc");
        schema->Tables = {HmRuleEditor(), HmRuleLinks(), HmRuleManager()};
        TLocalRecordKind result;
        result.DataID = HmRulesKey;
        result.PermissionKey = HmRulesKey;
        result.Schema = schema;
        return result;
    }();
    return kind;
}

// Carries a NULL from the database over as the null flag. Without the test a NULL would turn into
// 0, which is the day 1899-12-30.
TZOLTDateNullable *HmDate(TZOLTDateNullable *Date, const QVariant &Value) {
    Date->SetIsNull(Value.isNull());
    if (!Value.isNull())
        Date->SetValue(TDateTime(Value.toDouble()));
    return Date;
}

// The patient methods ask for the session's user before they read or write, and each makes sure
// that the patient exists. The table methods rely on the rights of HmRights and HmRulesKey.
class THmService final
    : public ChartsTableRights::TTablesService<THealthMaintenanceSvc_DefaultImpl> {
public:
    THmService(TLocalServer &server, const TLocalRecordKind &kind, TROServerSession &session)
        : TTablesService(server, kind, session, HmRights()) {}

    // Fills two lists that do not overlap: first the rules selected for the patient, then the
    // active rules that apply and are not among them.
    std::unique_ptr<THealthMaintenanceRulesByPatient> GetRulesByPatient(qint32 PatientID) override {
        const int group = SessionGroup();
        QSqlDatabase db = Db();
        RequirePatient(db, PatientID);
        const double today = HealthMaintenanceServices::Today(Server());
        auto result = std::make_unique<THealthMaintenanceRulesByPatient>();
        // A rule never acted on has today as its next action; otherwise the view's NEXTAFTERLAST
        // is taken, which may be NULL. The first bound value belongs to the CASE and the second to
        // PATIENTID, so their order must follow the text.
        QSqlQuery selected = LocalSqlRun(
            db,
            QStringLiteral("SELECT RULEID, PATIENTRULEID, COALESCE(RULENAME, ''), "
                           "COALESCE(LASTACTIONTAKEN, ''), LASTACTIONDATETIME, "
                           "COALESCE(LASTACTIONCOMMENTS, ''), CASE WHEN NEVERDONE = 1 THEN ? ELSE "
                           "NEXTAFTERLAST END FROM CHHMPATIENTRULESTATE WHERE PATIENTID = ? ORDER "
                           "BY RULENAME, RULEID"),
            {today, PatientID});
        QSet<QString> linked;
        while (selected.next()) {
            THealthMaintenancePatientRule *rule = result->Selected()->Add();
            rule->SetRuleID(selected.value(0).toString());
            rule->SetPatientRuleID(selected.value(1).toString());
            rule->SetRuleName(selected.value(2).toString());
            rule->SetLastActionTaken(selected.value(3).toString());
            HmDate(rule->LastActionDateTime(), selected.value(4));
            rule->SetLastActionComments(selected.value(5).toString());
            HmDate(rule->NextActionDate(), selected.value(6));
            // Remembers the selected rules, so that the loop below does not recommend them again.
            linked.insert(rule->RuleID());
        }
        selected.finish();
        const auto facts = HealthMaintenanceRules::Facts(db, PatientID);
        const auto found = facts.find(PatientID);
        // Without facts no rule can be judged, so the answer holds the selected rules alone.
        if (found == facts.end())
            return result;
        for (const HealthMaintenanceRules::TRule &rule : HealthMaintenanceRules::ActiveRules(db)) {
            if (linked.contains(rule.ID))
                continue;
            // The text returned does two jobs: its absence means that the rule does not apply, and
            // its content is the reason shown to the user.
            const std::optional<QString> why =
                HealthMaintenanceRules::Applies(rule, found->second, today, group);
            if (!why)
                continue;
            THealthMaintenanceRecommendedRule *recommended = result->Recommended()->Add();
            recommended->SetRuleID(rule.ID);
            recommended->SetRuleName(rule.Name);
            recommended->SetWhyRecommended(*why);
            recommended->SetFrequency(rule.Frequency);
            recommended->SetFrequencyUnit(rule.FrequencyUnit);
        }
        return result;
    }

    // Links all the rules in one transaction: Commit is reached only when every ID in the list
    // exists. An ID given twice is linked once, because the second pass finds the row that the
    // first one has just inserted. A null list links nothing.
    void LinkRulesToPatient(qint32 PatientID, TZOLTStringArray *RuleIDs) override {
        const qint32 user = LoggedInUserID(Server(), Session());
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        RequirePatient(db, PatientID);
        const double today = HealthMaintenanceServices::Today(Server());
        for (int i = 0; RuleIDs && i < RuleIDs->GetCount(); ++i) {
            const QString rule = RuleIDs->GetItems(i).trimmed();
            if (!Exists(db, QStringLiteral("SELECT 1 FROM CHHMRULES WHERE RULEID = ?"), {rule}))
                throw EROException(QStringLiteral("The rule %1 does not exist.").arg(rule));
            // A rule linked already stays as it is.
            if (Exists(db,
                       QStringLiteral("SELECT 1 FROM CHHMPATIENTRULES WHERE PATIENTID = ? AND "
                                      "RULEID = ?"),
                       {PatientID, rule}))
                continue;
            LocalSqlRun(
                db,
                QStringLiteral("INSERT INTO CHHMPATIENTRULES (PATIENTRULEID, PATIENTID, "
                               "RULEID, LINKEDDATE, LINKEDBYUSERID) VALUES (?, ?, ?, ?, ?)"),
                {HmNewID(), PatientID, rule, today, user});
        }
        transaction.Commit();
    }

    // Checks the action before opening the transaction, then finds the patient's link to the rule
    // and attaches the action to it. The rule itself is not changed: its next action follows from
    // the recorded actions.
    void ActionTaken(THealthMaintenanceActionTaken *Action) override {
        const qint32 user = LoggedInUserID(Server(), Session());
        if (!Action)
            throw EROException(QStringLiteral("The action is missing."));
        static const QStringList codes{QStringLiteral("A"), QStringLiteral("O"),
                                       QStringLiteral("C"), QStringLiteral("R"),
                                       QStringLiteral("N")};
        // The same message answers an empty code and one that is not on the list; small letters
        // are not accepted.
        if (!codes.contains(Action->ActionTaken()))
            throw EROException(QStringLiteral("Action taken cannot be blank. Please select a value "
                                              "for it."));
        // Day number 0 or below is taken as no date.
        if (Action->ActionDateTime().Value() <= 0)
            throw EROException(QStringLiteral("The action needs its date."));
        QSqlDatabase db = Db();
        TLocalTransaction transaction(db);
        RequirePatient(db, Action->PatientID());
        QSqlQuery rule = LocalSqlRun(db,
                                     QStringLiteral("SELECT PATIENTRULEID FROM CHHMPATIENTRULES "
                                                    "WHERE PATIENTID = ? AND RULEID = ?"),
                                     {Action->PatientID(), Action->RuleID()});
        // Actions hang on PATIENTRULEID, not on the patient and the rule, so without a link there
        // is nothing to attach the action to.
        if (!rule.next())
            throw EROException(
                QStringLiteral("The rule is not selected for this patient: link it first."));
        const QString patientRule = rule.value(0).toString();
        rule.finish();
        // The date keeps its time of day. A doctor ID of 0 or less is stored as NULL and not as a
        // number that names no doctor.
        LocalSqlRun(db,
                    QStringLiteral("INSERT INTO CHHMACTIONS (ACTIONID, PATIENTRULEID, "
                                   "ACTIONDATETIME, ACTIONTAKEN, DOCTORID, HMCOMMENTS, USERID) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {HmNewID(), patientRule, Action->ActionDateTime().Value(),
                     Action->ActionTaken(),
                     Action->DoctorID() > 0 ? QVariant(Action->DoctorID()) : QVariant(),
                     Action->HMComments().trimmed(), user});
        transaction.Commit();
    }

    std::unique_ptr<TROBinaryMemoryStream>
    HealthMaintenanceRuleManager(THealthMaintenanceRuleManagerSearch *Search) override {
        // The right is checked before the search is looked at, so a caller without it gets no rows
        // whatever was asked.
        ChartsTableRights::RequireRight(Server(), Session(), HmRulesKey, 1);
        THealthMaintenanceRuleManagerSearch empty;
        // A missing search is treated as one with its default values, which avoids a null check at
        // each use.
        const THealthMaintenanceRuleManagerSearch &s = Search ? *Search : empty;
        return ReadTable(
            QStringLiteral("HealthMaintenanceRuleManager"),
            ChartsTableRights::NameStatusParams(s.ShowAll(), s.RuleName(), s.ActiveStatus()));
    }

    // Rows in CHHMPATIENTRULES are what stops the deletion: they hold the patients' selections,
    // and recorded actions depend on them.
    void DeleteHealthMaintenanceRule(const QString &RuleID) override {
        DeleteUnlessUsed(HmRulesKey, QStringLiteral("CHHMRULES"), QStringLiteral("RULEID"), RuleID,
                         {{QStringLiteral("CHHMPATIENTRULES"), QStringLiteral("RULEID")}},
                         QStringLiteral("This rule cannot be deleted: it is selected for "
                                        "patients.  Mark it inactive instead."),
                         {{QStringLiteral("CHHMRULELINKS"), QStringLiteral("RULEID")}});
    }

private:
    // The group of the session's user, whose rules the user is shown.
    int SessionGroup() {
        const qint32 user = LoggedInUserID(Server(), Session());
        QSqlQuery q =
            LocalSqlRun(Db(), QStringLiteral("SELECT GroupID FROM Users WHERE UserID = ?"), {user});
        // A user without a row and a user whose GroupID is NULL both come out as 0.
        return q.next() ? q.value(0).toInt() : 0;
    }
    // Called before any work on a patient, so that a wrong ID gives a clear message and not an
    // empty result or a stray row.
    static void RequirePatient(const QSqlDatabase &db, qint32 PatientID) {
        if (!Exists(db, QStringLiteral("SELECT 1 FROM Patients WHERE PatientID = ?"), {PatientID}))
            throw EROException(QStringLiteral("The patient %1 does not exist.").arg(PatientID));
    }
};

} // namespace

namespace HealthMaintenanceServices {

double Today(const TLocalServer &server) {
    // Cuts off the time of day: 45000.75 becomes 45000. Next actions and linked dates taken from
    // it are therefore whole days.
    return std::floor(ChartsSignatureNow(server).Value());
}

// Builds the statement in two steps: S finds the next action of each selected rule, and D moves it
// back by the lead time to the first day of reminding. Adding 2415018.5 turns a day number into
// the Julian day that SQLite's date functions expect. A next action on March 15 with a lead of 2
// weeks gives the modifier '-14 days', so the rule is due from March 1. Weeks are turned into
// days, months and years go by the calendar, and an empty unit counts as days.
TDueStatement DueStatement(double ReminderDay) {
    static const QString Sql = QStringLiteral(
        "WITH S AS (SELECT s.*, CASE WHEN s.NEVERDONE = 1 THEN ? ELSE s.NEXTAFTERLAST END AS "
        "NEXTACTION FROM CHHMPATIENTRULESTATE s JOIN Patients p ON p.PatientID = s.PATIENTID "
        "WHERE s.RULEINACTIVE = 'F' AND COALESCE(p.PatientInactive, 'F') <> 'T'), "
        "D AS (SELECT S.*, julianday(date(CAST(S.NEXTACTION AS INTEGER) + 2415018.5, "
        "printf('%+d %s', -COALESCE(S.RULELEADTIME, 0) * CASE S.RULELEADTIMEUNITS WHEN 'W' THEN "
        "7 ELSE 1 END, CASE S.RULELEADTIMEUNITS WHEN 'W' THEN 'days' WHEN 'M' THEN 'months' "
        "WHEN 'Y' THEN 'years' ELSE 'days' END))) - 2415018.5 AS REMINDFROM FROM S WHERE "
        "S.NEXTACTION IS NOT NULL) "
        "SELECT D.PATIENTRULEID AS PATIENTRULEID, TRIM(COALESCE(P.LastName, '') || ', ' || "
        "COALESCE(P.FirstName, ''), ', ') AS PATIENTNAME, COALESCE(NULLIF(P.ChartNumber, ''), "
        "CAST(P.PatientID AS TEXT)) AS CHARTNUMBER, COALESCE(D.RULENAME, '') AS RULENAME, "
        "COALESCE(strftime('%m/%d/%Y', D.LASTACTIONDATETIME + 2415018.5), 'None') AS LASTACTION, "
        "strftime('%m/%d/%Y', D.NEXTACTION + 2415018.5) AS NEXTACTION, D.NEXTACTION AS "
        "NEXTACTIONDAY, ? AS CRITERIA FROM D JOIN Patients P ON P.PatientID = D.PATIENTID WHERE "
        "D.REMINDFROM <= ? AND NOT (D.REMINDEDFOR IS NOT NULL AND (D.NEVERDONE = 1 OR "
        "D.REMINDEDFOR = D.NEXTACTION)) ORDER BY "
        "P.LastName, P.FirstName, P.PatientID, D.NEXTACTION, D.RULENAME");
    // The words shown in the CRITERIA column, the same on every row.
    const QString criteria = QStringLiteral("Due by ") +
                             FormatDateTime(QStringLiteral("mm/dd/yyyy"), TDateTime(ReminderDay));
    // The values follow the question marks in the text: the next action of a rule never acted on,
    // the criteria, and the day to compare with. A rule never acted on is left out after one
    // reminder, because its next action is the reminder day itself and would differ every day.
    // Other rules come back once their next action differs from REMINDEDFOR.
    return {Sql, {ReminderDay, criteria, ReminderDay}};
}

// Runs the due statement again for the same day, so it marks what is due at this moment. Rules
// that became due since a list was printed are marked as well.
void MarkReminded(TLocalServer &server, double ReminderDay) {
    QSqlDatabase db = server.Database().Database();
    const TDueStatement due = DueStatement(ReminderDay);
    TLocalTransaction transaction(db);
    QSqlQuery rows = LocalSqlRun(db, due.Sql, due.Values);
    // The rows are collected before anything is updated, because the updates change REMINDEDFOR,
    // which the query itself reads.
    std::vector<std::pair<QString, double>> reminded;
    while (rows.next())
        reminded.emplace_back(rows.value(0).toString(), rows.value(6).toDouble());
    rows.finish();
    const double today = Today(server);
    // Stores the next action exactly as it was read, since DueStatement later compares the two for
    // equality.
    for (const auto &[patientRule, next] : reminded)
        LocalSqlRun(db,
                    QStringLiteral("UPDATE CHHMPATIENTRULES SET REMINDEDFOR = ?, REMINDEDDATE = ? "
                                   "WHERE PATIENTRULEID = ?"),
                    {next, today, patientRule});
    transaction.Commit();
}

} // namespace HealthMaintenanceServices

void RegisterHealthMaintenanceServices(TLocalServer &server) {
    // The clients' own SQL writes none of it: the service keeps the rules and the patients'
    // actions sound.
    for (const char *table : {"CHHMRULES", "CHHMRULELINKS", "CHHMPATIENTRULES", "CHHMACTIONS"})
        TSqlExecutor::GuardTable(QLatin1String(table), QStringLiteral("Health Maintenance Rules"),
                                 false);
    RegisterRecordKind(server, HmKind(), RecordKindServiceFactory<THmService>());
}
