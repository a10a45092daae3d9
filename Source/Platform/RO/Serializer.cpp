#include "RO/Serializer.h"

#include "RO/Exceptions.h"

TROSerializer::TROSerializer() = default;
TROSerializer::~TROSerializer() = default;

void TROSerializer::ChangeClass(const TClassInfo &) {}

QString TROSerializer::GetArrayElementName(TROTypeKind, const void *) const {
    return QStringLiteral("item");
}

void TROSerializer::WriteVariant(const QString &, const Variant &, int) {
    throw EROException(QStringLiteral("This serializer does not carry variants"));
}

void TROSerializer::ReadVariant(const QString &, Variant &, int) {
    throw EROException(QStringLiteral("This serializer does not carry variants"));
}

int CompareROMemberNames(const QString &a, const QString &b) {
    // Folding to upper case puts digits (and every other character below 'A') before letters;
    // the shorter of two names that agree so far comes first.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a[i].toUpper().unicode();
        const char16_t cb = b[i].toUpper().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
