#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The stored scripts of units on "DBMain", every key bound.
class KVLIB_EXPORT TdatUnitData : public TComponent {
    KV_CLASS(TdatUnitData, TComponent)

public:
    explicit TdatUnitData(TComponent *AOwner = nullptr);
    ~TdatUnitData() override;

    // Empty and false when the unit is missing or has no parse script.
    bool LookupUnitParseScript(const QString &UnitID, QString &ParseScript);
    // The formula from one unit to the other; empty and false when there is none.
    bool LookupUnitConversion(const QString &UnitIDFrom, const QString &UnitIDTo,
                              QString &Conversion);

    TZOLTAbstractQuery *qryUnits = nullptr;
    TZOLTAbstractQuery *qryUnitConv = nullptr;
};
