/*
 * Looks up one user's drop-down values of a given type, ordered by value, through a single
 * parameterised query that the constructor prepares and every lookup reuses.
 */
#include "uDropDownData.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "RTL/Strings.h"

KV_DEFINE_CLASS(TdatDropDownData, TComponent)

TdatDropDownData::TdatDropDownData(TComponent *AOwner)
    : TComponent(AOwner) {
    qryDropDown = new TZOLTAbstractQuery(this);
    qryDropDown->SetName(QStringLiteral("qryDropDown"));
    qryDropDown->SQL()->SetText(QStringLiteral("SELECT * FROM DropDown\n"
                                               "WHERE DropDownTypeID = :DropDownTypeID\n"
                                               "AND UserID = :UserID\n"
                                               "ORDER BY DropDownValue"));
}

TdatDropDownData::~TdatDropDownData() = default;

// The two names must match the :DropDownTypeID and :UserID placeholders in the constructor's SQL.
// Both conditions apply together, so rows of other users are not returned.
bool TdatDropDownData::LookupDropDownByTypeID(const QString &DropDownTypeID, int UserID) {
    return ZOLTLookupQuery(*qryDropDown,
                           {{QStringLiteral("DropDownTypeID"), Variant(DropDownTypeID)},
                            {QStringLiteral("UserID"), Variant(UserID)}},
                           false);
}
