#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBaseDAL.h"

class TdxDBGrid;

// The query search with its results in a grid (with a grouping panel). Its managers add, edit and
// delete without PKValue, which answers empty here.
class KVLIB_EXPORT TfrmZOLTSearchExGrid : public TfrmZOLTSearchExBaseDAL {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExGrid, TfrmZOLTSearchExBaseDAL)

public:
    explicit TfrmZOLTSearchExGrid(TComponent *AOwner);
    ~TfrmZOLTSearchExGrid() override;

    // Empty: the managers of the query grid go without it.
    QString PKValue() override;

    TdxDBGrid *grdSearch = nullptr;

protected:
    QAbstractItemView *OnNeedGrid() override;
};
