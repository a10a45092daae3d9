#pragma once

#include "KVLibGlobal.h"

#include <QString>

struct TKelvaRecordKind;

// The names of the practice's procedure codes (ProcCode): their data ID (events, registries,
// lookups and permission), the words index of their descriptions, and the manager's columns.
struct TProcedureDataIncludeSharedFields {
    QString ProcedureCodeID = QStringLiteral("PROCEDURECODEID");
    QString ProcedureCode = QStringLiteral("PROCEDURECODE");
    QString ProcedureCodeName = QStringLiteral("PROCEDURECODENAME");
    QString ProcTypeName = QStringLiteral("PROCTYPENAME");
    QString ProcedureCodeInactive = QStringLiteral("PROCEDURECODEINACTIVE");
};

class KVLIB_EXPORT TProcedureDataIncludeShared {
public:
    // "Procedure Codes".
    QString DataID() const;
    QString DataName() const;
    // "PROCSRCH" and "PROCCODE".
    QString FullTextWordTable() const;
    QString FullTextTextTable() const;
    const TProcedureDataIncludeSharedFields &Fields() const { return FFields; }

private:
    TProcedureDataIncludeSharedFields FFields;
};

// Made on first use, freed when the library unloads.
KVLIB_EXPORT const TProcedureDataIncludeShared &ProcedureDataIncludeShared();

// "ProcedureSvc": the manager's rows come from its ProcedureManager operation (table
// "ProcedureManager"); the editor works on ProcCode directly.
KVLIB_EXPORT const TKelvaRecordKind &ProcedureRecordKind();
// "Procedure Types": 32-character string keys, chosen in select frames only.
KVLIB_EXPORT const TKelvaRecordKind &ProcedureTypeRecordKind();

// The log entry of a saved reference record: action 1 while the login's "LogAdds" is on and the
// record was added, action 2 while "LogEdits" is on and it was changed; nothing otherwise.
KVLIB_EXPORT void LogReferenceChange(bool Inserting, const QString &Text);
