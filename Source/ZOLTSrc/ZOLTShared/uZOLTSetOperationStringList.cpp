/*
 * Implements set operations on a sorted list that ignores case. The operations that produce a list
 * collect it in a shared work list, which each clears first, and SetResult then copies it to the
 * output.
 */
#include "uZOLTSetOperationStringList.h"

namespace {
// Sorting is needed for dupIgnore to drop repeats and for Find to work.
void MakeSet(TStringList &List) {
    List.SetDuplicates(TDuplicates::dupIgnore);
    List.SetCaseSensitive(false);
    List.SetSorted(true);
}
} // namespace

TZOLTSetOperationStringList::TZOLTSetOperationStringList()
    : TZOLTSetOperationStringList(false) {}

TZOLTSetOperationStringList::TZOLTSetOperationStringList(bool OwnsObjects)
    : TStringList(OwnsObjects)
    , FWorkList(std::make_unique<TStringList>()) {
    MakeSet(*this);
    MakeSet(*FWorkList);
}

TZOLTSetOperationStringList::~TZOLTSetOperationStringList() = default;

void TZOLTSetOperationStringList::SetResult(TStrings &AResult) const {
    AResult.BeginUpdate();
    AResult.Clear();
    for (const QString &S : *FWorkList)
        AResult.Add(S);
    AResult.EndUpdate();
}

// Matches keep the spelling used in AStrings, not the one in this list.
void TZOLTSetOperationStringList::Intersection(const TStrings &AStrings, TStrings &AIntersection) {
    FWorkList->Clear();
    for (const QString &S : AStrings)
        if (IndexOf(S) >= 0)
            FWorkList->Add(S);
    SetResult(AIntersection);
}

bool TZOLTSetOperationStringList::Intersects(const TStrings &AStrings) const {
    for (const QString &S : AStrings)
        if (IndexOf(S) >= 0)
            return true;
    return false;
}

// This list goes in first, so its spelling wins: {Red} with {RED, Blue} gives Blue, Red.
void TZOLTSetOperationStringList::Union(const TStrings &AStrings, TStrings &AUnion) {
    FWorkList->Clear();
    for (const QString &S : *this)
        FWorkList->Add(S);
    for (const QString &S : AStrings)
        FWorkList->Add(S);
    SetResult(AUnion);
}

void TZOLTSetOperationStringList::SymmetricDifference(const TStrings &AStrings,
                                                      TStrings &ADifference) {
    // Toggling each entry of AStrings in turn would bring a repeated entry back.
    TStringList Other;
    MakeSet(Other);
    for (const QString &S : AStrings)
        Other.Add(S);

    FWorkList->Clear();
    for (const QString &S : *this)
        FWorkList->Add(S);
    // With {a, b} here and {B, c, c} given, Other is {B, c}: B removes b, c is added, and the
    // result is {a, c}.
    for (const QString &S : Other) {
        int Index = -1;
        if (FWorkList->Find(S, Index))
            FWorkList->Delete(Index);
        else
            FWorkList->Add(S);
    }
    SetResult(ADifference);
}
