#pragma once

#include "KVLibGlobal.h"

#include <QString>

class TCustomdxTreeList;
class TdxDBGrid;

// The contents of a tree list as comma-separated text: a header of every column's caption (in
// column order, hidden columns included), then one row per top-level node with its values as
// text (empty for none).
class KVLIB_EXPORT ZOLTCSVWriter_dxTreeList {
public:
    // Raises EAssertionFailed without a tree.
    static QString WriteToString(TCustomdxTreeList *TreeList);
    // Raises "Filename cannot be blank" for an empty name.
    static void WriteToFile(TCustomdxTreeList *TreeList, const QString &FileName);
    // A grid's rows are its records in display order, grouped ones included.
    static QString WriteToString(TdxDBGrid *Grid);
    static void WriteToFile(TdxDBGrid *Grid, const QString &FileName);
};
