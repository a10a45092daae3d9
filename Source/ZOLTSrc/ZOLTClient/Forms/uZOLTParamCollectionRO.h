#pragma once

#include "KVLibGlobal.h"

class TZOLTParamCollection;
class TZOLTParamCollItemsRO;

// Between a collection and its wire form. Maximum lengths and values do not travel.
class KVLIB_EXPORT TZOLTParamCollectionROHelper {
public:
    // Appends one item per element.
    static void LoadFromRO(TZOLTParamCollection &Items, const TZOLTParamCollItemsRO &ItemsRO);
    // Appends one element per item.
    static void SaveToRO(const TZOLTParamCollection &Items, TZOLTParamCollItemsRO &ItemsRO);
};
