#pragma once

#include "RTL/Variants.h"

#include <functional>

#include <QString>

#include <utility>
#include <vector>

// The rows a text-report reader writes to AuditTrl, AuditTCL and AuditTLI itself (on "DBMain",
// through the client's SQL): appended in memory, then inserted by ApplyUpdates in the order
// audit trails, claims, lines, within the caller's database transaction.
class TdatAuditTrailParseData {
public:
    // One row: column name and value (Null for an empty column).
    using TRow = std::vector<std::pair<QString, Variant>>;

    TRow &AppendAuditTrl(TRow Row) { return FAuditTrl.emplace_back(std::move(Row)); }
    TRow &AppendAuditTCl(TRow Row) { return FAuditTCl.emplace_back(std::move(Row)); }
    TRow &AppendAuditTLI(TRow Row) { return FAuditTLI.emplace_back(std::move(Row)); }
    // The last audit trail appended; raises when there is none.
    TRow &CurrentAuditTrl();
    bool HasAuditTrl() const { return !FAuditTrl.empty(); }

    // Inserts and forgets the rows appended since the last call.
    void ApplyUpdates();

    // The value of a row's column (Null when it has none); sets it, adding the column.
    static Variant Value(const TRow &Row, const QString &Column);
    static void SetValue(TRow &Row, const QString &Column, const Variant &Value);

private:
    std::vector<TRow> FAuditTrl, FAuditTCl, FAuditTLI;
};

// The reader's database transaction and the stored file: Work runs in one transaction of the
// main connection; when it raises, the transaction is rolled back and the object-manager entry
// ObjManID (when not empty) is removed again before the error goes on to the caller.
void RunAuditTrailWrite(const QString &ObjManID, const std::function<void()> &Work);
// Stores the file's bytes under ObjManID as plain text compressed with PKZIP.
void StoreAuditTrailFile(const QString &ObjManID, const QString &FileName);
