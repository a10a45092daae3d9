/*
 * Creates contract structures from their class information and copies them. Clone ties the parts
 * together: ROCreateInstance makes an empty object of the same class, then the virtual Assign
 * fills it. The binary stream replaces its contents as a whole.
 */
#include "RO/Types.h"

#include "RO/Exceptions.h"

KV_DEFINE_CLASS(TROComplexType, TCollectionItem)

TROComplexType::TROComplexType() = default;
TROComplexType::~TROComplexType() = default;

void TROComplexType::Assign(const TPersistent *source) {
    if (!ROComplexTypeOf(source))
        TPersistent::Assign(source);
}

std::unique_ptr<TROComplexType> TROComplexType::Clone() const {
    std::unique_ptr<TROComplexType> copy = ROCreateInstance(ClassInfo());
    // Descendants copy their own members in their Assign override; a class without one yields a
    // clone lacking them.
    copy->Assign(this);
    return copy;
}

void TROComplexType::ReadComplex(TROSerializer &) {}
void TROComplexType::WriteComplex(TROSerializer &) {}

const TROComplexType *ROComplexTypeOf(const TPersistent *source) {
    return source && source->InheritsFrom(TROComplexType::StaticClassInfo())
               ? static_cast<const TROComplexType *>(source)
               : nullptr;
}

std::unique_ptr<TROComplexType> ROCreateInstance(const TClassInfo &cls) {
    // The inheritance test must come first, because the static_cast below checks nothing at run
    // time.
    if (!cls.InheritsFrom(TROComplexType::StaticClassInfo()) || !cls.CanCreate())
        throw EROException(QStringLiteral("Class \"%1\" cannot be created").arg(cls.ClassName()));
    return std::unique_ptr<TROComplexType>(static_cast<TROComplexType *>(cls.Create()));
}

TROBinaryMemoryStream::TROBinaryMemoryStream() = default;

TROBinaryMemoryStream::TROBinaryMemoryStream(const QByteArray &bytes) {
    SetBytes(bytes);
}

TROBinaryMemoryStream::~TROBinaryMemoryStream() = default;

void TROBinaryMemoryStream::SetBytes(const QByteArray &bytes) {
    FData = bytes;
    FPosition = 0;
}
