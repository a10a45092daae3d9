#pragma once

#include "KVLibGlobal.h"
#include "uZOLTSearchExBaseDAL.h"

class TdxDBTreeList;

// The query search with its results in a tree list.
class KVLIB_EXPORT TfrmZOLTSearchExTreeList : public TfrmZOLTSearchExBaseDAL {
    Q_OBJECT
    KV_CLASS(TfrmZOLTSearchExTreeList, TfrmZOLTSearchExBaseDAL)

public:
    explicit TfrmZOLTSearchExTreeList(TComponent *AOwner);
    ~TfrmZOLTSearchExTreeList() override;

    TdxDBTreeList *tlsSearch = nullptr;

protected:
    QAbstractItemView *OnNeedGrid() override;
};
