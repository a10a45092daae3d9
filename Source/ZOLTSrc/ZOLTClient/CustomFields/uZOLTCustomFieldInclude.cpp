/*
 * Holds the table of custom-field data types, each a one-letter code with a translated caption,
 * and answers from it either both lists for a combo box or the caption of one code.
 */
#include "uZOLTCustomFieldInclude.h"

#include "KelDBIDComboBox.h"

#include "ZOLT.ConstHelper.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *Text) {
    return QCoreApplication::translate("uZOLTCustomFieldInclude", Text);
}

class TZOLTCustomFieldDataTypes : public TZOLTConstItemList {
public:
    using TItem = ZOLT::ConstHelper::TZOLTConstItem;
    TItem *const Integer = Add(QStringLiteral("I"), Tr("Integer"));
    TItem *const String = Add(QStringLiteral("S"), Tr("String"));
    TItem *const Float = Add(QStringLiteral("F"), Tr("Float"));
    TItem *const Currency = Add(QStringLiteral("C"), Tr("Currency"));
    TItem *const Boolean = Add(QStringLiteral("B"), Tr("Boolean"));
    TItem *const DateTime = Add(QStringLiteral("D"), Tr("Date/Time"));
};

// Made on each call: the captions follow a translation installed after start-up.
TZOLTCustomFieldDataTypes DataTypes() {
    return {};
}

} // namespace

// Vals and Desc run in parallel: the entry at one index is the stored code and its caption.
void FillCustomFieldDataTypesComboBox(TKelDBIDComboBox *Box) {
    TStringList Vals;
    TStringList Desc;
    DataTypes().FillList(Vals, Desc);
    Box->SetItems(&Vals);
    Box->SetShowItems(&Desc);
}

// Both "string" and "S" are looked up as "S", so longer or lower-case codes are accepted.
QString GetCustomFieldDataTypeName(const QString &Code) {
    return DataTypes().GetItemName(Code.left(1).toUpper());
}
