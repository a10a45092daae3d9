#pragma once

#include "uChartsConsts.h"

// An amendment request's status: pending until accepted or denied.
class TAmendmentStatusConsts : public TZOLTConstItemList {
public:
    explicit TAmendmentStatusConsts(TZOLTConsts *Owner);
    ~TAmendmentStatusConsts() override;
};

// Where the information behind an amendment came from.
class TAmendmentSourceConsts : public TZOLTConstItemList {
public:
    explicit TAmendmentSourceConsts(TZOLTConsts *Owner);
    ~TAmendmentSourceConsts() override;
};

class TAmendmentConsts : public TZOLTConsts {
public:
    TAmendmentConsts();
    ~TAmendmentConsts() override;

private:
    TChartsConstsLife FLife{"TAmendmentConsts"};

public:
    TAmendmentStatusConsts *const Status;
    TAmendmentSourceConsts *const Source;
};

// The one instance: built when the module loads, freed when it unloads.
class AmendmentConsts : public TZOLTConstsFactory<TAmendmentConsts> {};
