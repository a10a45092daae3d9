/*
 * Declares a component that keeps its problem query as a public member, so that callers can read
 * the rows directly after a lookup.
 */
#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The problems of an encounter, cached by key.
class KVLIB_EXPORT TdatProblemData : public TComponent {
    KV_CLASS(TdatProblemData, TComponent)

public:
    explicit TdatProblemData(TComponent *AOwner = nullptr);
    ~TdatProblemData() override;

    bool LookupProblemsByEncounter(const QString &EncounterID);

    TZOLTAbstractQuery *qryProblemsByEncounter = nullptr;
};
