/*
 * Small static operations that turn a nullable date into text, fill it from a variant, and append
 * a filled pair to a list.
 */
#include "ZOLTServerSharedLib_Intf.Helpers.h"

#include "ZOLTServerSharedLib_Intf.h"

#include "RTL/FormatUtils.h"
#include "RTL/Variants.h"

QString TZOLTDateNullable_Helper::AsString(const TZOLTDateNullable &date, const QString &format) {
    // The null flag decides, whatever Value still holds.
    if (date.IsNull())
        return QString();
    return FormatDateTime(format, date.Value());
}

void TZOLTDateNullable_Helper::SetAsVariant(TZOLTDateNullable &date, const Variant &value) {
    if (VarIsClear(value)) {
        date.SetIsNull(true);
        return;
    }
    // Converted first, so a value that is no date changes nothing.
    const TDateTime converted = VarToDateTime(value);
    // The flag is cleared last, once the new value is in place.
    date.SetValue(converted);
    date.SetIsNull(false);
}

TZOLTIDNamePair *TZOLTIDNamePairList_Helper::Add(TZOLTIDNamePairList &list, const QString &id,
                                                 const QString &name) {
    TZOLTIDNamePair *pair = list.Add();
    pair->SetID(id);
    pair->SetName(name);
    return pair;
}
