#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Strings.h"

#include <memory>

// A sorted text list without duplicates, letter case ignored, with set operations against
// another list. Each result is built apart before the output is cleared, so the output may be
// this list or the other one. The other list counts as a set: its duplicates count once.
class KVCORE_EXPORT TZOLTSetOperationStringList : public TStringList {
public:
    TZOLTSetOperationStringList();
    explicit TZOLTSetOperationStringList(bool OwnsObjects);
    ~TZOLTSetOperationStringList() override;

    // The entries of AStrings that this list holds.
    void Intersection(const TStrings &AStrings, TStrings &AIntersection);
    bool Intersects(const TStrings &AStrings) const;
    void Union(const TStrings &AStrings, TStrings &AUnion);
    // The entries in exactly one of the two lists.
    void SymmetricDifference(const TStrings &AStrings, TStrings &ADifference);

private:
    void SetResult(TStrings &AResult) const;

    // Scratch list of the operations.
    std::unique_ptr<TStringList> FWorkList;
};
