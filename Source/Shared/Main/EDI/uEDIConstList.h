#pragma once

#include "KVCoreGlobal.h"

#include "uZOLTConstHelper.h"

#include <span>

// One row of an EDI code list: the stored code and its caption.
struct TEDIConstEntry {
    const char *ID;
    const char *Caption;
};

// A code list filled from a table, in the table's order. Descendants name their items as
// members initialised from Item(index), after this constructor has filled the list.
class KVCORE_EXPORT TEDIConstListStr : public TZOLTConstListStr {
public:
    ~TEDIConstListStr() override;

protected:
    // Captions are translated in Context; with CodeInCaption each reads "<code> - <caption>".
    TEDIConstListStr(const char *Context, std::span<const TEDIConstEntry> Entries,
                     bool CodeInCaption = false);
};
