#pragma once

#include "KVLibGlobal.h"

#include "uZOLTConstHelper.h"

#include "RTL/Components.h"
#include "RTL/Currency.h"

#include <QString>

class TZOLTAbstractQuery;

// The procedure facts other modules need without an editor, read with SQL on "DBMain": after a
// lookup that found its row the caller reads the columns from that query, which stays open.
// Queries stay prepared between lookups.
class KVLIB_EXPORT TdatProcedureData : public TComponent {
    KV_CLASS(TdatProcedureData, TComponent)

public:
    explicit TdatProcedureData(TComponent *AOwner = nullptr);
    ~TdatProcedureData() override;

    // Each runs its query again; false (the query closed) when there is no row.
    bool LookupProcedure(int ProcedureCodeID);
    bool LookupProcedureFee(int ProcedureCodeID, int FeeScheduleID);
    // Each keeps its query as it stands when it is open on the same value.
    bool LookupProcedureType(const QString &ProcTypeID);
    bool LookupProcedureByCode(const QString &ProcedureCode);
    // The code of the procedure (or visit line) in the collection; empty when either key is 0
    // (no query then) or there is none.
    QString LookupTOSCode(int TOSCodeCollectionID, int ProcedureCodeID);
    QString LookupPOSCode(int POSCodeCollectionID, int ProcedureCodeID);
    QString LookupTOSCodeByTreatment(int TOSCodeCollectionID, int TreatmentID);
    QString LookupPOSCodeByTreatment(int POSCodeCollectionID, int TreatmentID);

    TZOLTAbstractQuery *qryProcCode = nullptr;
    TZOLTAbstractQuery *qryProcCodeByCode = nullptr;
    TZOLTAbstractQuery *qryProcFees = nullptr;
    TZOLTAbstractQuery *qryProcType = nullptr;
    TZOLTAbstractQuery *qryTOSCodes = nullptr;
    TZOLTAbstractQuery *qryPOSCodes = nullptr;
    TZOLTAbstractQuery *qryTreatTOS = nullptr;
    TZOLTAbstractQuery *qryTreatPOS = nullptr;

private:
    TZOLTAbstractQuery *NewQuery(const char *Name, const QString &SQL);
};

// The active procedures whose code (ByName false) or upper-cased description begins with the
// typed text, as the procedure drop-down lists them: ProcedureCodeID, ProcedureCode,
// ProcedureCodeName and ProcedureCodeInactive, by code or description. The text is bound and
// its quotes, % and _ match themselves.
KVLIB_EXPORT void OpenProcedureDropDownQuery(TZOLTAbstractQuery &Query, const QString &Typed,
                                             bool ByName);

// An allowable amount in whole cents, as Allwabl keeps it: a half cent goes to the even
// neighbour.
KVLIB_EXPORT qint64 ProcedureAllowableCents(const Currency &Amount);

// The units of an NDC drug quantity on a claim line (the X12 837 unit-of-measure codes).
class KVLIB_EXPORT TNDCDefaultUnits : public TZOLTConstListStr {
public:
    TNDCDefaultUnits();
    ~TNDCDefaultUnits() override;

    TZOLTConstItemStr *const Gram;
    TZOLTConstItemStr *const InternationalUnit;
    TZOLTConstItemStr *const Milligram;
    TZOLTConstItemStr *const Milliliter;
    TZOLTConstItemStr *const AUnit;
};

class KVLIB_EXPORT TBillableNDCConsts {
public:
    const TNDCDefaultUnits DefaultUnits;
};

// Made on first use, freed when the library unloads.
KVLIB_EXPORT const TBillableNDCConsts &BillableNDCConsts();
