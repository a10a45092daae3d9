#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// The diagnosis facts other modules need without an editor: "SELECT * FROM DiagCode" by key
// or by code on "DBMain". After a lookup that found its row the caller reads the columns from
// that query, which stays open and is reused while asked for the same value.
class KVLIB_EXPORT TdatDiagnosisData : public TComponent {
    KV_CLASS(TdatDiagnosisData, TComponent)

public:
    explicit TdatDiagnosisData(TComponent *AOwner = nullptr);
    ~TdatDiagnosisData() override;

    // False (the query closed) when there is no row.
    bool LookupDiagnosis(int DiagnosisCodeID);
    bool LookupDiagnosisByCode(const QString &DiagnosisCode);

    TZOLTAbstractQuery *qryDiagCode = nullptr;
    TZOLTAbstractQuery *qryDiagCodeByCode = nullptr;
};

// The active codes of the code set (a stored CodeType) that contain the typed text anywhere,
// in any letter case, as the diagnosis drop-down lists them by code. The text is bound and its
// quotes, % and _ match themselves.
KVLIB_EXPORT void OpenDiagnosisDropDownQuery(TZOLTAbstractQuery &Query, const QString &Typed,
                                             const QString &CodeType);
