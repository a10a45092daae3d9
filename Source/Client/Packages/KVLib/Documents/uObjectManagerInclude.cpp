/*
 * Puts the product's own data type and compression classes into the base constants object by
 * overriding its two creation hooks, and hands them back through typed accessors on one shared
 * instance.
 */
#include "uObjectManagerInclude.h"

#include "RTL/SysUtils.h"

TObjectManagerConstsDataType::~TObjectManagerConstsDataType() = default;

TObjectManagerConstsCompression::~TObjectManagerConstsCompression() = default;

TObjectManagerConsts::TObjectManagerConsts() = default;

TObjectManagerConsts::~TObjectManagerConsts() = default;

// The static cast is unchecked and relies on OnNeedDataType creating this very class; an override
// that makes another type would break it.
TObjectManagerConstsDataType *TObjectManagerConsts::DataType() const {
    return static_cast<TObjectManagerConstsDataType *>(TZOLTObjectManagerConsts::DataType());
}

TObjectManagerConstsCompression *TObjectManagerConsts::Compression() const {
    return static_cast<TObjectManagerConstsCompression *>(TZOLTObjectManagerConsts::Compression());
}

std::unique_ptr<TZOLTObjectManagerConstsCompression> TObjectManagerConsts::OnNeedCompression() {
    return std::make_unique<TObjectManagerConstsCompression>();
}

std::unique_ptr<TZOLTObjectManagerConstsDataType> TObjectManagerConsts::OnNeedDataType() {
    return std::make_unique<TObjectManagerConstsDataType>();
}

TObjectManagerConsts &ObjectManagerConsts() {
    static const std::unique_ptr<TObjectManagerConsts> Instance =
        ZOLTNewObjectManagerConsts<TObjectManagerConsts>();
    return *Instance;
}

// The error is known by its text alone, case-sensitively and from the first character, so wording
// put in front of it makes this false.
bool IsUnknownObjManID(const Exception &E) {
    return E.Message().startsWith(QStringLiteral("Object not found: "));
}
