/*
 * Builds the object manager's constants as one parent object that owns a compression part and a
 * data type part. Both stay null until Create has run.
 */
#include "uZOLTObjectManagerInclude.h"

TZOLTObjectManagerConstsCompression::~TZOLTObjectManagerConstsCompression() = default;

TZOLTObjectManagerConstsDataType::~TZOLTObjectManagerConstsDataType() = default;

TZOLTObjectManagerConsts::TZOLTObjectManagerConsts() = default;

TZOLTObjectManagerConsts::~TZOLTObjectManagerConsts() = default;

// A constructor cannot reach a descendant's hooks, so the children are made here.
void TZOLTObjectManagerConsts::Create() {
    // Virtual calls here reach the descendant's overrides. Calling Create again replaces and frees
    // both children.
    FCompression = OnNeedCompression();
    FDataType = OnNeedDataType();
}

std::unique_ptr<TZOLTObjectManagerConstsCompression> TZOLTObjectManagerConsts::OnNeedCompression() {
    return std::make_unique<TZOLTObjectManagerConstsCompression>();
}

std::unique_ptr<TZOLTObjectManagerConstsDataType> TZOLTObjectManagerConsts::OnNeedDataType() {
    return std::make_unique<TZOLTObjectManagerConstsDataType>();
}
