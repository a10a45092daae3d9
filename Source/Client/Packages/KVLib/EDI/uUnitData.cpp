/*
 * Reads the stored parse script of a unit and the stored formula between two units. The
 * constructor builds one query for each lookup; a lookup sets the key parameters first and then
 * lets FirstValue open the query, take one field and close it again.
 */
#include "uUnitData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatUnitData, TComponent)

namespace {

TZOLTAbstractQuery *NewUnitQuery(TComponent *Owner, const char *Name, const QString &SQL) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    Query->SQL()->SetText(SQL);
    return Query;
}

// The field of the first row, the query closed again; false without a row or with an empty
// value.
bool FirstValue(TZOLTAbstractQuery &Query, const QString &Field, QString &Value) {
    // Clearing first means a missing row leaves an empty text and not what the caller's variable
    // held before.
    Value.clear();
    Query.Open();
    if (!Query.Eof())
        Value = Query.FieldByName(Field)->AsString();
    // The query must be closed again, because the next lookup sets new parameters and they take
    // effect only on a fresh Open.
    Query.Close();
    return !Value.isEmpty();
}

} // namespace

TdatUnitData::TdatUnitData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryUnits = NewUnitQuery(this, "qryUnits",
                            QStringLiteral("SELECT * FROM Units\nWHERE UnitID = :UnitID"));
    qryUnitConv = NewUnitQuery(
        this, "qryUnitConv",
        QStringLiteral(
            "SELECT * FROM UnitConv\nWHERE UnitID1 = :UnitIDFrom AND UnitID2 = :UnitIDTo"));
}

TdatUnitData::~TdatUnitData() = default;

bool TdatUnitData::LookupUnitParseScript(const QString &UnitID, QString &ParseScript) {
    qryUnits->ParamByName(QStringLiteral("UnitID"))->SetAsString(UnitID);
    return FirstValue(*qryUnits, QStringLiteral("PARSESCRIPT"), ParseScript);
}

bool TdatUnitData::LookupUnitConversion(const QString &UnitIDFrom, const QString &UnitIDTo,
                                        QString &Conversion) {
    // Direction matters: the row from A to B is not found when asking for B to A.
    qryUnitConv->ParamByName(QStringLiteral("UnitIDFrom"))->SetAsString(UnitIDFrom);
    qryUnitConv->ParamByName(QStringLiteral("UnitIDTo"))->SetAsString(UnitIDTo);
    return FirstValue(*qryUnitConv, QStringLiteral("CONVFORMULA"), Conversion);
}
