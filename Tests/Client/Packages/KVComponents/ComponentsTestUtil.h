#pragma once

#include "UiTestSupport.h"

#include "DB/MemDataSet.h"

#include <memory>

// Patients with a one-letter sex code and a provider ID.
inline std::unique_ptr<TMemDataSet> MakePatients() {
    auto ds = std::make_unique<TMemDataSet>();
    ds->SetName(QStringLiteral("cdsPatients"));
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
    ds->FieldDefs().Add(QStringLiteral("Sex"), TFieldType::ftString, 1);
    ds->FieldDefs().Add(QStringLiteral("ProviderID"), TFieldType::ftInteger);
    ds->CreateDataSet();
    ds->AppendRecord({Variant(QStringLiteral("Ann")), Variant(QStringLiteral("F")), Variant(7)});
    ds->AppendRecord({Variant(QStringLiteral("Bob")), Variant(QStringLiteral("M")), Variant(9)});
    ds->AppendRecord({Variant(QStringLiteral("Cyd")), Variant(QStringLiteral("Q")), Variant(7)});
    ds->First();
    return ds;
}
