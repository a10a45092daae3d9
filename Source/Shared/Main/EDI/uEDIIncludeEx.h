/*
 * Names the EDI code lists so that callers can write a constant instead of a letter. A caller goes
 * from an accessor through a group to a list and its item, as in
 * EDIConsts().Files.Status->Processed. The base constructor fills a list first, and then the item
 * members pick up their pointers by index. The items belong to the lists, and the lists live as
 * long as the shared instance that owns them.
 */
#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uEDIConstList.h"

#include <memory>

// The status codes of EDI files, transactions, queue items and outgoing items: one letter
// stored, a caption shown. Lists keep the order pick lists show them in.

class KVCORE_EXPORT TEDIConstsFilesTypes : public TEDIConstListStr {
public:
    TEDIConstsFilesTypes();
    ~TEDIConstsFilesTypes() override;

    // This initialiser runs after the base constructor has added the table's rows; that is why
    // Item(0) already exists here. Index 0 is the "I" row.
    TZOLTConstItemStr *const Incoming = Item(0);
    TZOLTConstItemStr *const Outgoing = Item(1);
};

class KVCORE_EXPORT TEDIConstsFilesStatus : public TEDIConstListStr {
public:
    TEDIConstsFilesStatus();
    ~TEDIConstsFilesStatus() override;

    TZOLTConstItemStr *const Processed = Item(0);
    TZOLTConstItemStr *const Error = Item(1);
};

// Shares the codes "R" and "C" with the outgoing list but not their positions: Complete is index 2
// here and 1 there.
class KVCORE_EXPORT TEDIConstsTransactionsStatus : public TEDIConstListStr {
public:
    TEDIConstsTransactionsStatus();
    ~TEDIConstsTransactionsStatus() override;

    TZOLTConstItemStr *const ReadyToSend = Item(0);
    TZOLTConstItemStr *const Error = Item(1);
    TZOLTConstItemStr *const Complete = Item(2);
};

// Nine members for nine rows. A new status is safest as a last row with index 9, since one in the
// middle shifts each index after it.
class KVCORE_EXPORT TEDIConstsItemStatus : public TEDIConstListStr {
public:
    TEDIConstsItemStatus();
    ~TEDIConstsItemStatus() override;

    TZOLTConstItemStr *const Pending = Item(0);
    TZOLTConstItemStr *const Validating = Item(1);
    TZOLTConstItemStr *const ValidationError = Item(2);
    TZOLTConstItemStr *const ReadyToSend = Item(3);
    // Row 4, stored as "I".
    TZOLTConstItemStr *const InProgess = Item(4);
    TZOLTConstItemStr *const Held = Item(5);
    TZOLTConstItemStr *const Error = Item(6);
    TZOLTConstItemStr *const Sent = Item(7);
    TZOLTConstItemStr *const Delivered = Item(8);
};

class KVCORE_EXPORT TEDIConstsOutgoingStatus : public TEDIConstListStr {
public:
    TEDIConstsOutgoingStatus();
    ~TEDIConstsOutgoingStatus() override;

    TZOLTConstItemStr *const ReadyToSend = Item(0);
    TZOLTConstItemStr *const Complete = Item(1);
};

// The const unique_ptr members make the group neither copyable nor movable, so item pointers taken
// from it stay good while it lives.
struct KVCORE_EXPORT TEDIConstsFiles {
    TEDIConstsFiles();
    ~TEDIConstsFiles();
    const std::unique_ptr<TEDIConstsFilesTypes> Types;
    const std::unique_ptr<TEDIConstsFilesStatus> Status;
};

struct KVCORE_EXPORT TEDIConstsTransactions {
    TEDIConstsTransactions();
    ~TEDIConstsTransactions();
    const std::unique_ptr<TEDIConstsTransactionsStatus> Status;
};

struct KVCORE_EXPORT TEDIConstsItems {
    TEDIConstsItems();
    ~TEDIConstsItems();
    const std::unique_ptr<TEDIConstsItemStatus> Status;
};

struct KVCORE_EXPORT TEDIConstsOutgoing {
    TEDIConstsOutgoing();
    ~TEDIConstsOutgoing();
    const std::unique_ptr<TEDIConstsOutgoingStatus> Status;
};

// The groups are held by value and built in declaration order when the object is made, so all
// their lists exist once the constructor returns.
class KVCORE_EXPORT TEDIConsts : public TZOLTConst {
public:
    TEDIConsts();
    ~TEDIConsts() override;

    const TEDIConstsFiles Files;
    const TEDIConstsTransactions Transactions;
    const TEDIConstsItems Items;
    const TEDIConstsOutgoing Outgoing;
};

// Made on first use.
KVCORE_EXPORT TEDIConsts &EDIConsts();

// The kinds of profile an EDI client agent runs.
class KVCORE_EXPORT TEDIClientConstsProfileType : public TEDIConstListStr {
public:
    TEDIClientConstsProfileType();
    ~TEDIClientConstsProfileType() override;

    TZOLTConstItemStr *const Lab = Item(0);
    TZOLTConstItemStr *const Billing = Item(1);
};

class KVCORE_EXPORT TEDIClientConsts : public TZOLTConst {
public:
    TEDIClientConsts();
    ~TEDIClientConsts() override;

    const std::unique_ptr<TEDIClientConstsProfileType> ClientProfileType;
};

// Made on first use.
KVCORE_EXPORT TEDIClientConsts &EDIClientConsts();
