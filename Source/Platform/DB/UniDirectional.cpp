/*
 * Walks a result once, front to back, by asking the descendant's GetRecord for one row at a time;
 * FHasRow and FRecNo keep what was delivered, and moves to the last or a prior row end in Error.
 */
#include "DB/UniDirectional.h"

KV_DEFINE_CLASS(TUniDirectionalDataSet, TDataSet)

TUniDirectionalDataSet::TUniDirectionalDataSet(TComponent *owner)
    : TDataSet(owner) {
    SetUniDirectional(true);
}

TUniDirectionalDataSet::~TUniDirectionalDataSet() = default;

bool TUniDirectionalDataSet::CursorFirst() {
    if (State() == TDataSetState::dsOpening) {
        FHasRow = GetRecord(TGetMode::gmNext) == TGetResult::grOK;
        FRecNo = FHasRow ? 1 : 0;
        return FHasRow;
    }
    // Still on the first row (or there is none): nothing to go back to.
    if (FRecNo <= 1)
        return FHasRow;
    Error(QStringLiteral("Operation not allowed on a unidirectional dataset"));
}

bool TUniDirectionalDataSet::CursorLast() {
    Error(QStringLiteral("Operation not allowed on a unidirectional dataset"));
}

bool TUniDirectionalDataSet::CursorNext() {
    // A failed fetch changes neither member, so past row 3 of 3 RecNo still gives 3.
    if (GetRecord(TGetMode::gmNext) != TGetResult::grOK)
        return false;
    FHasRow = true;
    ++FRecNo;
    return true;
}

bool TUniDirectionalDataSet::CursorPrior() {
    Error(QStringLiteral("Operation not allowed on a unidirectional dataset"));
}
