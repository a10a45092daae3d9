#include "ufuncldb.h"

#include "ufunclib.h"

#include "UI/DBGrid.h"

#include <QHeaderView>

namespace ufuncldb {

void SizeDBGridColumns(TdxDBGrid *Grid, const std::vector<int> &Cols,
                       const std::vector<int> &Sizes) {
    ufunclib::SizeHeaderColumns(Grid ? Grid->header() : nullptr,
                                Grid ? Grid->viewport()->width() : 0, Cols, Sizes);
}

} // namespace ufuncldb
