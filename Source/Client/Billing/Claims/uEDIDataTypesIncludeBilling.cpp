/*
 * Keeps one shared list of data types behind a static pointer that is filled and emptied by
 * explicit calls. The accessor never creates the list, so creation has to come before first use.
 */
#include "uEDIDataTypesIncludeBilling.h"

#include <QCoreApplication>

#include <memory>

namespace {

QString EDIDataTypeCaption(const char *Text) {
    return QCoreApplication::translate("uEDIDataTypesIncludeBilling", Text);
}

// Returns the pointer by reference so that creating and freeing change the one shared instance.
std::unique_ptr<TEDIDataTypesBillingConsts> &DataTypesSlot() {
    static std::unique_ptr<TEDIDataTypesBillingConsts> Instance;
    return Instance;
}

} // namespace

TEDIDataTypesBillingConsts::TEDIDataTypesBillingConsts()
    : TZOLTConstListStr(2)
    , Claim(
          AddItem(QStringLiteral("58EFA555E64E47A180FF88157085BEE1"), EDIDataTypeCaption("Claim")))
    , ClaimStatus(AddItem(QStringLiteral("403AEE6898084F738B64E728243D0156"),
                          EDIDataTypeCaption("Claim Status"))) {}

TEDIDataTypesBillingConsts::~TEDIDataTypesBillingConsts() = default;

TEDIDataTypesBillingConsts *EDIDataTypesBillingConsts() {
    return DataTypesSlot().get();
}

void CreateEDIDataTypesBillingConsts() {
    // A repeated call keeps the existing list, so item pointers already handed out stay valid
    // until it is freed.
    if (!DataTypesSlot())
        DataTypesSlot() = std::make_unique<TEDIDataTypesBillingConsts>();
}

void FreeEDIDataTypesBillingConsts() {
    DataTypesSlot().reset();
}
