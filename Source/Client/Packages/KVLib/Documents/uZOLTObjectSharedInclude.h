#pragma once

#include "KVLibGlobal.h"

#include "uZOLTConstHelper.h"

// Sign states of a stored document.
enum class TZOLTObjectStatus { osSigned, osNotSigned, osDiscarded };

class KVLIB_EXPORT TZOLTObjectStatusConstItem : public TZOLTConstItemStr {
public:
    TZOLTObjectStatusConstItem(TZOLTConstList *List, const QString &AID, const QString &AName,
                               TZOLTObjectStatus AStrongType);
    ~TZOLTObjectStatusConstItem() override;

    TZOLTObjectStatus StrongType;
};

class KVLIB_EXPORT TZOLTObjectConstsStatus : public TZOLTConstListStr {
public:
    TZOLTObjectConstsStatus();
    ~TZOLTObjectConstsStatus() override;

    TZOLTObjectStatusConstItem *const Signed;
    TZOLTObjectStatusConstItem *const NotSigned;
    TZOLTObjectStatusConstItem *const Discarded;

    // The first item of that status; nullptr when none.
    TZOLTObjectStatusConstItem *GetItemByStrongType(TZOLTObjectStatus ObjectStatus) const;
};

class KVLIB_EXPORT TZOLTObjectConsts : public TObject {
public:
    // Raises when the status list does not name every status.
    TZOLTObjectConsts();
    ~TZOLTObjectConsts() override;

    TZOLTObjectConstsStatus &Status() const { return *FStatus; }

protected:
    // Every status must have its item; a descendant's list is checked the same way.
    void CheckStatus() const;

private:
    std::unique_ptr<TZOLTObjectConstsStatus> FStatus;
};

// The one of the process, made on first use.
KVLIB_EXPORT TZOLTObjectConsts &ZOLTObjectConsts();
