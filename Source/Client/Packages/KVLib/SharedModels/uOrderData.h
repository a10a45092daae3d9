#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The orders of an encounter, their problem links and its patient education, cached by key.
class KVLIB_EXPORT TdatOrderData : public TComponent {
    KV_CLASS(TdatOrderData, TComponent)

public:
    explicit TdatOrderData(TComponent *AOwner = nullptr);
    ~TdatOrderData() override;

    bool LookupOrdersByEncounter(const QString &EncounterID);
    bool LookupOrder2Prob(const QString &EncOrderID);
    bool LookupEducationByEncounter(const QString &EncounterID);

    TZOLTAbstractQuery *qryOrdersByEncounter = nullptr;
    TZOLTAbstractQuery *qryOrder2Prob = nullptr;
    TZOLTAbstractQuery *qryEducationByEncounter = nullptr;
};
