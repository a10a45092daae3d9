/*
 * Defines the list of user-defined drug types, each tying a one-letter code and a translated
 * caption to an enum value, and registers the properties of the persistent drug class.
 */
#include "uDrugInclude.h"

#include <QCoreApplication>

namespace {
QString DiText(const char *Source) {
    return QCoreApplication::translate("uDrugInclude", Source);
}
} // namespace

// Members are initialised in the order the header declares them, so the items are added as None,
// Compound, Supplies, Other. Reordering the declarations would reorder the list.
TDrugConstsUserDefinedType::TDrugConstsUserDefinedType(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , None(Add(QStringLiteral("N"), DiText("None"), TDrugUserDefinedType::dstNone))
    , Compound(Add(QStringLiteral("C"), DiText("Compound"), TDrugUserDefinedType::dstCompound))
    , Supplies(Add(QStringLiteral("S"), DiText("Supplies"), TDrugUserDefinedType::dstSupplies))
    , Other(Add(QStringLiteral("O"), DiText("Other"), TDrugUserDefinedType::dstOther)) {}

TDrugConstsUserDefinedType::~TDrugConstsUserDefinedType() = default;

// FLife is declared ahead of UserDefinedTypes and so is already constructed when the list is made.
TDrugConsts::TDrugConsts()
    : UserDefinedTypes(new TDrugConstsUserDefinedType(this)) {}

TDrugConsts::~TDrugConsts() = default;

KV_BEGIN_CLASS(TDrug, TZOLTPersistent)
    .Property("ProductName", &TDrug::ProductName, &TDrug::SetProductName)
    .Property("BrandName", &TDrug::BrandName, &TDrug::SetBrandName)
    .Property("Strength", &TDrug::Strength, &TDrug::SetStrength)
    .Property("Form", &TDrug::Form, &TDrug::SetForm)
    .Property("Concentration", &TDrug::Concentration, &TDrug::SetConcentration)
    .Property("Size", &TDrug::Size, &TDrug::SetSize)
    .Property("Codes", &TDrug::Codes);
KV_END_CLASS
