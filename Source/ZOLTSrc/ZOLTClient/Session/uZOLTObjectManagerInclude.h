#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <memory>

class KVLIB_EXPORT TZOLTObjectManagerConstsCompression : public TObject {
public:
    ~TZOLTObjectManagerConstsCompression() override;

    // Stored as it is.
    int None = 0;
};

// The product's document data types extend it.
class KVLIB_EXPORT TZOLTObjectManagerConstsDataType : public TObject {
public:
    ~TZOLTObjectManagerConstsDataType() override;
};

// The object manager's constants. A descendant returns its extended children from the two
// hooks, which Create calls in this order: make one with ZOLTNewObjectManagerConsts<T>().
class KVLIB_EXPORT TZOLTObjectManagerConsts : public TObject {
public:
    TZOLTObjectManagerConsts();
    ~TZOLTObjectManagerConsts() override;

    void Create();

    TZOLTObjectManagerConstsCompression *Compression() const { return FCompression.get(); }
    TZOLTObjectManagerConstsDataType *DataType() const { return FDataType.get(); }

protected:
    virtual std::unique_ptr<TZOLTObjectManagerConstsCompression> OnNeedCompression();
    virtual std::unique_ptr<TZOLTObjectManagerConstsDataType> OnNeedDataType();

private:
    std::unique_ptr<TZOLTObjectManagerConstsCompression> FCompression;
    std::unique_ptr<TZOLTObjectManagerConstsDataType> FDataType;
};

template <class T = TZOLTObjectManagerConsts> std::unique_ptr<T> ZOLTNewObjectManagerConsts() {
    auto Consts = std::make_unique<T>();
    Consts->Create();
    return Consts;
}
