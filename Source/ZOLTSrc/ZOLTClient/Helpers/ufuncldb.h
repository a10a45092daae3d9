#pragma once

#include "KVLibGlobal.h"

#include <vector>

class TdxDBGrid;

// Column sizing of the data-aware grid, kept from the older client.
namespace ufuncldb {

// The listed columns (by their place in the grid's columns, with their minimum Sizes) share
// the width the other shown columns leave, as ufunclib::SizeDrawGridColumns does for a draw
// grid; hidden and grouped columns take no room.
KVLIB_EXPORT void SizeDBGridColumns(TdxDBGrid *Grid, const std::vector<int> &Cols,
                                    const std::vector<int> &Sizes);

} // namespace ufuncldb
