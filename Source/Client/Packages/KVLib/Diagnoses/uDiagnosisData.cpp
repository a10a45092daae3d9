/*
 * Looks up single DiagCode rows by key or by code, and separately fills a caller's query for the
 * drop-down. Both lookups run through LookupOn, which leaves the query open on the row it found.
 * The caller must read the columns before the next lookup on the same query, which may replace
 * them.
 */
#include "uDiagnosisData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatDiagnosisData, TComponent)

namespace {

bool LookupOn(TZOLTAbstractQuery &Query, const QString &ParamName, const Variant &Value) {
    TParam *P = Query.ParamByName(ParamName);
    // A repeat of the last successful value runs no SQL: looking up ID 7 twice opens the query
    // once. Otherwise the query is closed before the parameter changes, and prepared only the
    // first time.
    if (!(Query.Active() && !P->IsNull() && P->Value() == Value)) {
        Query.Close();
        if (!Query.Prepared())
            Query.Prepare();
        P->SetValue(Value);
        Query.Open();
    }
    // A miss closes the query, so asking again for that value goes back to the database. A caller
    // that has moved past the row gets the same false, so the query should be left where it
    // stands.
    if (Query.Eof()) {
        Query.Close();
        return false;
    }
    return true;
}

TZOLTAbstractQuery *NewDiagQuery(TComponent *Owner, const char *Name, const QString &SQL) {
    // Belongs to Owner, which frees it; the data module's destructor has nothing to delete.
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    Query->SQL()->SetText(SQL);
    return Query;
}

} // namespace

TdatDiagnosisData::TdatDiagnosisData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryDiagCode = NewDiagQuery(this, "qryDiagCode",
                               QStringLiteral("SELECT * FROM DiagCode\n"
                                              "WHERE DiagnosisCodeID = :DiagnosisCodeID"));
    qryDiagCodeByCode = NewDiagQuery(this, "qryDiagCodeByCode",
                                     QStringLiteral("SELECT * FROM DiagCode\n"
                                                    "WHERE DiagnosisCode = :DiagnosisCode"));
}

TdatDiagnosisData::~TdatDiagnosisData() = default;

bool TdatDiagnosisData::LookupDiagnosis(int DiagnosisCodeID) {
    return LookupOn(*qryDiagCode, QStringLiteral("DiagnosisCodeID"), Variant(DiagnosisCodeID));
}

bool TdatDiagnosisData::LookupDiagnosisByCode(const QString &DiagnosisCode) {
    return LookupOn(*qryDiagCodeByCode, QStringLiteral("DiagnosisCode"), Variant(DiagnosisCode));
}

void OpenDiagnosisDropDownQuery(TZOLTAbstractQuery &Query, const QString &Typed,
                                const QString &CodeType) {
    // Bound rather than pasted into the text: the typed code is matched literally.
    QString Pattern = Typed.toUpper();
    // The backslash must be doubled first, or the ones added for % and _ would be doubled too.
    // Typing "a_1" gives "A\_1" and is bound as "%A\_1%"; empty text gives "%%", which puts no
    // limit on the code.
    Pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    Pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    Pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    Query.Close();
    Query.SQL()->SetText(QStringLiteral(
        "SELECT * FROM DiagCode\nWHERE UPPER(DiagnosisCode) LIKE :Typed ESCAPE '\\' AND "
        "DiagnosisCodeInactive = 'F' AND CodeType = :CodeType\nORDER BY DiagnosisCode"));
    Query.ParamByName(QStringLiteral("Typed"))
        ->SetAsString(QLatin1Char('%') + Pattern + QLatin1Char('%'));
    Query.ParamByName(QStringLiteral("CodeType"))->SetAsString(CodeType);
    Query.Open();
}
