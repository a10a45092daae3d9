#pragma once

#include "uZOLTConstHelper.h"

#include <memory>

// The billing module's own accounting constants: the credit cards a payment names and the post
// statuses of a transaction, each a stored code and a caption.

class TZOLTAccountConstsCreditCards : public TZOLTConstListStr {
public:
    TZOLTAccountConstsCreditCards();
    ~TZOLTAccountConstsCreditCards() override;
    TZOLTConstItemStr *const Visa;
    TZOLTConstItemStr *const Mastercard;
    TZOLTConstItemStr *const Discover;
    TZOLTConstItemStr *const AmericanExpress;
};

class TZOLTAccountingConstsPostStatus : public TZOLTConstListStr {
public:
    TZOLTAccountingConstsPostStatus();
    ~TZOLTAccountingConstsPostStatus() override;
    TZOLTConstItemStr *const Posting;
    TZOLTConstItemStr *const Nonposting;
};

class TZOLTAccountingConsts : public TObject {
public:
    TZOLTAccountingConsts();
    ~TZOLTAccountingConsts() override;

    const std::unique_ptr<TZOLTAccountConstsCreditCards> CreditCards;
    const std::unique_ptr<TZOLTAccountingConstsPostStatus> PostStatus;
};

// The module's one instance, made on the first call and freed when the module unloads.
TZOLTAccountingConsts *ZOLTAccountingConsts();
