#pragma once

#include "DB/DB.h"

enum class TGetMode { gmCurrent, gmNext, gmPrior };
enum class TGetResult { grOK, grBOF, grEOF, grError };

// A read-only, forward-only dataset without record buffers of its own: every field value is
// read from the current row of a result that a descendant holds (a back end's rows), at the
// moment it is asked for. Descendants supply InternalOpen, InternalClose, IsCursorOpen,
// GetRecord and GetFieldData.
class KVRTL_EXPORT TUniDirectionalDataSet : public TDataSet {
    KV_CLASS(TUniDirectionalDataSet, TDataSet)

public:
    explicit TUniDirectionalDataSet(TComponent *owner = nullptr);
    ~TUniDirectionalDataSet() override;

    // Rows delivered so far (1 on the first row), as the base has no count of its own.
    int RecNo() const override { return FRecNo; }

protected:
    // gmNext delivers the next row (the first one after opening), gmCurrent and gmPrior stay on
    // the current one. grEOF past the last row.
    virtual TGetResult GetRecord(TGetMode mode) = 0;

    bool CursorFirst() override;
    bool CursorLast() override;
    bool CursorNext() override;
    bool CursorPrior() override;
    bool CursorResync() override { return FHasRow; }

private:
    bool FHasRow = false;
    int FRecNo = 0;
};
