/*
 * Serves the diagnosis code list, the duplicate checks and the conversion of a source code to its
 * target codes. The list goes through a schema table whose SQL takes the search as named
 * parameters, while the other calls run their own SQL on DiagCode and DiagConv. Codes are compared
 * in a plain form that is built twice, by PlainCode in SQL and by WithoutPeriods in C++, and the
 * two must stay in step or equal codes stop matching.
 */
#include "DiagnosisServices.h"

#include "LocalServer.h"
#include "LocalSql.h"
#include "RecordKindServices.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include <QSqlQuery>

namespace {

using T = TDADataType;

// Serves as both the data ID and the permission key of the record kind.
const QString DiagnosisDataID = QStringLiteral("Diagnosis Codes");

// The code as compared: upper case, no blanks, no decimal point.
const char *const PlainCode = "REPLACE(UPPER(TRIM(%1)), '.', '')";

// Built on the first call and kept in a function-local static, so the returned reference stays
// valid for later callers.
const TLocalRecordKind &DiagnosisKind() {
    static const TLocalRecordKind Kind = [] {
        auto schema = std::make_shared<TDAServiceSchema>();
        schema->ServiceName = QStringLiteral("DiagnosisSvc");
        // The patterns come escaped and upper-cased; an empty one matches everything. CodeType
        // is '' for every code set.
        TDAServerTable manager;
        manager.Name = QStringLiteral("DiagnosisManager");
        // ShowAll = 1 makes the whole filter true, whatever the other parameters hold. Otherwise
        // the four tests are combined with AND. ActiveStatus 0 takes both states, 1 the rows not
        // marked 'T', 2 those marked 'T'. For example, CodePattern 'E11' with ActiveStatus 1 lists
        // the codes containing E11 that are not inactive.
        manager.Source = QStringLiteral(
            "SELECT DiagnosisCodeID AS DIAGNOSISCODEID, DiagnosisCode AS DIAGNOSISCODE, "
            "DiagnosisCodeName AS DIAGNOSISCODENAME, CodeType AS CODETYPE, "
            "DiagnosisCodeInactive AS DIAGNOSISCODEINACTIVE, DiagnosisCodeBillable AS "
            "DIAGNOSISCODEBILLABLE, CASE WHEN DiagnosisCodeBillable = 'T' THEN 0 ELSE 1 END AS "
            "IMAGEINDEX FROM DiagCode WHERE :ShowAll = 1 OR ("
            "(:CodePattern = '' OR UPPER(DiagnosisCode) LIKE '%' || :CodePattern || '%' "
            "ESCAPE '\\') AND (:NamePattern = '' OR UPPER(DiagnosisCodeName) LIKE '%' || "
            ":NamePattern || '%' ESCAPE '\\') AND (:ActiveStatus = 0 OR (:ActiveStatus = 1 AND "
            "DiagnosisCodeInactive <> 'T') OR (:ActiveStatus = 2 AND "
            "DiagnosisCodeInactive = 'T')) AND (:CodeType = '' OR CodeType = :CodeType)) "
            "ORDER BY DiagnosisCode");
        manager.KeyFields = {QStringLiteral("DIAGNOSISCODEID")};
        manager.Fields = {ServerField("DIAGNOSISCODEID", T::datInteger),
                          ServerField("DIAGNOSISCODE", T::datString, 15),
                          ServerField("DIAGNOSISCODENAME", T::datString, 250),
                          ServerField("CODETYPE", T::datString, 2),
                          ServerField("DIAGNOSISCODEINACTIVE", T::datString, 1),
                          ServerField("DIAGNOSISCODEBILLABLE", T::datString, 1),
                          ServerField("IMAGEINDEX", T::datInteger)};
        schema->Tables.push_back(manager);

        TLocalRecordKind kind;
        kind.DataID = DiagnosisDataID;
        kind.PermissionKey = DiagnosisDataID;
        kind.Schema = schema;
        return kind;
    }();
    return Kind;
}

// The result is compared with the CodeType column, so it has to be the stored text. Any other
// search type gives an empty string rather than a null one: a NULL parameter would make the test
// :CodeType = '' fail and hide the rows.
QString StoredCodeType(TDiagnosisManagerSearchCodeType type) {
    switch (type) {
    case TDiagnosisManagerSearchCodeType::ctICD9:
        return QStringLiteral("9");
    case TDiagnosisManagerSearchCodeType::ctICD10:
        return QStringLiteral("10");
    default:
        return QString(QLatin1String(""));
    }
}

// The C++ twin of PlainCode: " e11.9 " becomes "E119".
QString WithoutPeriods(const QString &code) {
    return code.trimmed().toUpper().remove(QLatin1Char('.'));
}

class TDiagnosisService final : public TRecordKindService<TDiagnosisSvc_ServiceImpl> {
public:
    using TRecordKindService::TRecordKindService;

    // A null Search is replaced by a default-constructed one. The parameter names must match the
    // placeholders in the schema's SQL, and the numeric values of ActiveStatus must keep the
    // meaning 0, 1 and 2 have there.
    std::unique_ptr<TROBinaryMemoryStream>
    DiagnosisManager(TDiagnosisManagerSearch *Search) override {
        TDiagnosisManagerSearch empty;
        const TDiagnosisManagerSearch &s = Search ? *Search : empty;
        return ReadTable(
            QStringLiteral("DiagnosisManager"),
            {{QStringLiteral("ShowAll"), Variant(s.ShowAll() ? 1 : 0)},
             {QStringLiteral("CodePattern"), Variant(LocalContainsPattern(s.DiagnosisCode()))},
             {QStringLiteral("NamePattern"), Variant(LocalContainsPattern(s.DiagnosisName()))},
             {QStringLiteral("ActiveStatus"), Variant(int(s.ActiveStatus()))},
             {QStringLiteral("CodeType"), Variant(StoredCodeType(s.CodeType()))}});
    }

    // The code set is not part of the test, so the same plain code in two sets counts as 2. No
    // record ID is passed either, so a saved record being edited counts itself.
    qint32 DuplicateCodeCheck(const QString &DiagnosisCode) override {
        return Count(QStringLiteral("SELECT COUNT(*) FROM DiagCode WHERE %1 = ?")
                         .arg(QLatin1String(PlainCode).arg(QStringLiteral("DiagnosisCode"))),
                     WithoutPeriods(DiagnosisCode));
    }

    qint32 DuplicateNameCheck(const QString &DiagnosisName) override {
        return Count(QStringLiteral("SELECT COUNT(*) FROM DiagCode WHERE "
                                    "UPPER(TRIM(DiagnosisCodeName)) = ?"),
                     DiagnosisName.trimmed().toUpper());
    }

    // A blank source code gives an empty list without a query. The caller receives a list object
    // in either case, never null.
    std::unique_ptr<TDiagnosisConversionRuleList>
    GetConversionRuleList(const QString &SourceCode) override {
        auto result = std::make_unique<TDiagnosisConversionRuleList>();
        const QString source = WithoutPeriods(SourceCode);
        if (source.isEmpty())
            return result;
        // The subquery picks the lowest ID among the ICD-10 rows with the target code, so a
        // duplicate in DiagCode cannot double a rule. The LEFT JOIN keeps rules whose target has
        // no such row. TargetCode is compared as stored, so it matches when it is upper case and
        // without periods.
        QSqlQuery q = LocalSqlRun(
            Server().Database().Database(),
            QStringLiteral("SELECT c.TargetCode, c.Flags, d.DiagnosisCodeID, d.DiagnosisCodeName "
                           "FROM DiagConv c LEFT JOIN DiagCode d ON d.DiagnosisCodeID = ("
                           "SELECT MIN(DiagnosisCodeID) FROM DiagCode WHERE CodeType = '10' AND "
                           "%1 = c.TargetCode) WHERE c.SourceCode = ? ORDER BY c.RuleOrder")
                .arg(QLatin1String(PlainCode).arg(QStringLiteral("DiagnosisCode"))),
            {source});
        while (q.next()) {
            TDiagnosisConversionRule *rule = result->Add();
            const QString flags = q.value(1).toString();
            // Flags is read by position, and the first three characters must be present because
            // at() needs a valid index. For example, "10112" means approximate, mapped,
            // combination, scenario 1, choice 2.
            const auto flag = [&flags](int i) { return flags.at(i) != QLatin1Char('0'); };
            rule->SetSourceCode(source);
            rule->SetApprox(flag(0));
            rule->SetNoMap(flag(1));
            rule->SetCombination(flag(2));
            rule->SetScenario(flags.mid(3, 1).toInt());
            rule->SetChoice(flags.mid(4, 1).toInt());
            // NoMap was set above and is read back here, so this line must follow SetNoMap.
            rule->SetTargetCode(rule->NoMap() ? QString() : q.value(0).toString());
            auto ids = std::make_unique<TZOLTIntegerArray>();
            auto names = std::make_unique<TZOLTStringArray>();
            if (!q.value(2).isNull()) {
                ids->Add(q.value(2).toInt());
                names->Add(q.value(3).toString());
            } else {
                // Without a matching row the name list gets one empty entry and the ID list stays
                // empty, so an index into the names need not be valid for the IDs.
                names->Add(QString());
            }
            // release() gives up ownership of both lists to the rule, so they must not be used
            // through these pointers afterwards.
            rule->SetTargetCodeIDList(ids.release());
            rule->SetTargetCodeNameList(names.release());
        }
        return result;
    }

private:
    // Runs a counting query with one bound value; no row reads as 0.
    qint32 Count(const QString &sql, const QString &value) {
        QSqlQuery q = LocalSqlRun(Server().Database().Database(), sql, {value});
        return q.next() ? q.value(0).toInt() : 0;
    }
};

} // namespace

void RegisterDiagnosisServices(TLocalServer &server) {
    RegisterRecordKind(server, DiagnosisKind(), RecordKindServiceFactory<TDiagnosisService>());
}
