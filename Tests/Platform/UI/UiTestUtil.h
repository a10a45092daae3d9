/*
 * Builds a small in-memory patient table for UI tests: two string fields and three rows, handed to
 * the caller, who owns it, already open.
 */
#pragma once

#include "UiTestSupport.h"

#include "DB/MemDataSet.h"

#include <memory>

// Patients with a name and a one-letter sex code.
inline std::unique_ptr<TMemDataSet> MakePatients() {
    auto ds = std::make_unique<TMemDataSet>();
    ds->SetName(QStringLiteral("cdsPatients"));
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
    ds->FieldDefs().Add(QStringLiteral("Sex"), TFieldType::ftString, 1);
    ds->CreateDataSet();
    ds->AppendRecord({Variant(QStringLiteral("Ann")), Variant(QStringLiteral("F"))});
    ds->AppendRecord({Variant(QStringLiteral("Bob")), Variant(QStringLiteral("M"))});
    ds->AppendRecord({Variant(QStringLiteral("Cyd")), Variant(QStringLiteral("X"))});
    // Callers start on Ann, whatever row the appends left current.
    ds->First();
    return ds;
}
