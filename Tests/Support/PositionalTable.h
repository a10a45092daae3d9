#pragma once

// A logical table as a stream whose columns are named by position only ("F0", "F1", ...), so
// that a typed accessor finds its field by index or not at all: the given row, then a row of
// Nulls.

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"

#include <QString>

#include <utility>
#include <vector>

inline void LoadPositionalTable(TDAMemDataTable &table, const QString &name,
                                const std::vector<std::pair<TDADataType, int>> &columns,
                                TDARow filled) {
    std::vector<TDAFieldInfo> fields;
    for (const auto &[type, size] : columns)
        fields.push_back({QStringLiteral("F%1").arg(fields.size()), type, size});
    TDARow nulls(columns.size(), Variant(Null));
    TDAStreamWriter writer;
    writer.BeginDataset(name, fields);
    writer.WriteRow(filled.data());
    writer.WriteRow(nulls.data());
    writer.EndDataset();
    const TDAStreamReader reader(writer.Finish());
    table.SetLogicalName(name);
    table.LoadStreamedDataset(reader.ReadDataset(name));
}
