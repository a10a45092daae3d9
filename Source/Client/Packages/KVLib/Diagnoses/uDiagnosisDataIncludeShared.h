#pragma once

#include "KVLibGlobal.h"

#include "Common.Consts.Shared.h"

#include <QString>

#include <memory>

struct TKelvaRecordKind;
class TDiagnosisConversionRuleList;

// The code sets, in the order users are offered them: "9" ICD-9, "10" ICD-10, "SM" SNOMED CT.
class KVLIB_EXPORT TDiagnosisCodeTypeConsts : public TZOLTConstItemTypedList<TDiagnosisCodeType> {
public:
    TDiagnosisCodeTypeConsts();
    ~TDiagnosisCodeTypeConsts() override;

    TItem *const ICD9;
    TItem *const ICD10;
    TItem *const SNOMEDCT;
};

struct TDiagnosisDataIncludeSharedFields {
    QString DiagnosisCodeID = QStringLiteral("DIAGNOSISCODEID");
    QString DiagnosisCode = QStringLiteral("DIAGNOSISCODE");
    QString DiagnosisCodeName = QStringLiteral("DIAGNOSISCODENAME");
    QString DiagnosisCodeInactive = QStringLiteral("DIAGNOSISCODEINACTIVE");
    QString DiagnosisCodeBillable = QStringLiteral("DIAGNOSISCODEBILLABLE");
    QString CodeType = QStringLiteral("CODETYPE");
};

// The names of the practice's diagnosis codes (DiagCode): data ID (events, registries, lookups
// and permission), the words index of their descriptions, the code sets and the manager's
// columns.
class KVLIB_EXPORT TDiagnosisDataIncludeShared {
public:
    TDiagnosisDataIncludeShared();
    ~TDiagnosisDataIncludeShared();

    // "Diagnosis Codes".
    QString DataID() const;
    QString DataName() const;
    // "DIAGSRCH" and "DIAGCODE".
    QString FullTextWordTable() const;
    QString FullTextTextTable() const;
    const TDiagnosisCodeTypeConsts &CodeTypes() const { return *FCodeTypes; }
    const TDiagnosisDataIncludeSharedFields &Fields() const { return FFields; }

private:
    std::unique_ptr<TDiagnosisCodeTypeConsts> FCodeTypes;
    TDiagnosisDataIncludeSharedFields FFields;
};

// Made on first use, freed when the library unloads.
KVLIB_EXPORT const TDiagnosisDataIncludeShared &DiagnosisDataIncludeShared();

// "DiagnosisSvc": the manager's rows come from its DiagnosisManager operation (table
// "DiagnosisManager"); the editor works on DiagCode directly.
KVLIB_EXPORT const TKelvaRecordKind &DiagnosisRecordKind();

// The conversion window's text for the server's rules of one source code: no rule, a first
// rule without equivalent, or one line per rule in the order received. A nil list is an
// assertion failure.
KVLIB_EXPORT QString DiagnosisConversionText(const TDiagnosisConversionRuleList *Rules);
