#pragma once

// A logical table loaded from a stream whose columns are named by position only ("F0", "F1",
// ...), so that a typed accessor finds its field by index or not at all.

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"

#include <QString>

#include <vector>

inline void LoadByPosition(TDAMemDataTable &table, const QString &name,
                           const std::vector<TDADataType> &types, const std::vector<TDARow> &rows) {
    std::vector<TDAFieldInfo> fields;
    for (size_t i = 0; i < types.size(); ++i)
        fields.push_back({QStringLiteral("F%1").arg(i), types[i], 0});
    TDAStreamWriter writer;
    writer.BeginDataset(name, fields);
    for (const TDARow &row : rows)
        writer.WriteRow(row.data());
    writer.EndDataset();
    const TDAStreamReader reader(writer.Finish());
    table.SetLogicalName(name);
    table.LoadStreamedDataset(reader.ReadDataset(name));
}
