#pragma once

#include "uZOLTConstHelper.h"

#include <memory>

// The four kinds of billing history, each a stored BillHist type letter and its caption.
class TBillingHistoryBillTypes : public TZOLTConstListStr {
public:
    TBillingHistoryBillTypes();
    ~TBillingHistoryBillTypes() override;
    TZOLTConstItemStr *const PaperStatement;
    TZOLTConstItemStr *const ElectronicStatement;
    TZOLTConstItemStr *const PaperFiled;
    TZOLTConstItemStr *const ElectronicFiled;
};

class TBillingHistoryConsts : public TObject {
public:
    TBillingHistoryConsts();
    ~TBillingHistoryConsts() override;

    const std::unique_ptr<TBillingHistoryBillTypes> BillTypes;
};

// The module's one instance, made on the first call and freed when the module unloads.
TBillingHistoryConsts *BillingHistoryConsts();
