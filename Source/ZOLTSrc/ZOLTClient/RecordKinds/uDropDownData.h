#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"

#include <QString>

class TZOLTAbstractQuery;

// Direct reads of the drop-down values for the modules that fill their own combos.
class KVLIB_EXPORT TdatDropDownData : public TComponent {
    KV_CLASS(TdatDropDownData, TComponent)

public:
    explicit TdatDropDownData(TComponent *AOwner = nullptr);
    ~TdatDropDownData() override;

    // The user's values of the list type, by value, in qryDropDown (DROPDOWNID, DROPDOWNTYPEID,
    // USERID, DROPDOWNVALUE); false and the query closed when there are none.
    bool LookupDropDownByTypeID(const QString &DropDownTypeID, int UserID);

    TZOLTAbstractQuery *qryDropDown = nullptr;
};
