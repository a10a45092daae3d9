/*
 * Builds the list of document sign states, tying a one-letter ID and a translated name to each
 * TZOLTObjectStatus value. The shared instance is made on first use, and its constructor looks up
 * the enum values and raises if one has no item.
 */
#include "uZOLTObjectSharedInclude.h"

#include "RTL/Components.h"
#include "RTL/SysUtils.h"

#include <typeinfo>

#include <QCoreApplication>

namespace {
QString ObjSharedText(const char *Source) {
    return QCoreApplication::translate("uZOLTObjectSharedInclude", Source);
}
} // namespace

TZOLTObjectStatusConstItem::TZOLTObjectStatusConstItem(TZOLTConstList *List, const QString &AID,
                                                       const QString &AName,
                                                       TZOLTObjectStatus AStrongType)
    : TZOLTConstItemStr(nullptr, AID, AName)
    , StrongType(AStrongType) {
    // The base is given no list, and the item joins only here, when StrongType is already set.
    Join(List);
}

TZOLTObjectStatusConstItem::~TZOLTObjectStatusConstItem() = default;

TZOLTObjectConstsStatus::TZOLTObjectConstsStatus()
    : TZOLTConstListStr(3)
    , Signed(AddItem<TZOLTObjectStatusConstItem>(QStringLiteral("S"), ObjSharedText("Signed"),
                                                 TZOLTObjectStatus::osSigned))
    , NotSigned(AddItem<TZOLTObjectStatusConstItem>(
          QStringLiteral("N"), ObjSharedText("Not Signed"), TZOLTObjectStatus::osNotSigned))
    , Discarded(AddItem<TZOLTObjectStatusConstItem>(QStringLiteral("D"), ObjSharedText("Discarded"),
                                                    TZOLTObjectStatus::osDiscarded)) {}

TZOLTObjectConstsStatus::~TZOLTObjectConstsStatus() = default;

TZOLTObjectStatusConstItem *
TZOLTObjectConstsStatus::GetItemByStrongType(TZOLTObjectStatus ObjectStatus) const {
    // The cast is unchecked, so the list may hold nothing but TZOLTObjectStatusConstItem objects.
    for (int I = 0; I < Count(); ++I)
        if (auto *C = static_cast<TZOLTObjectStatusConstItem *>(Item(I));
            C->StrongType == ObjectStatus)
            return C;
    return nullptr;
}

TZOLTObjectConsts::TZOLTObjectConsts()
    : FStatus(std::make_unique<TZOLTObjectConstsStatus>()) {
    CheckStatus();
}

TZOLTObjectConsts::~TZOLTObjectConsts() = default;

void TZOLTObjectConsts::CheckStatus() const {
    // These values are written out by hand: a new enum value must be added here too, or the check
    // will not notice that its item is missing.
    for (TZOLTObjectStatus S : {TZOLTObjectStatus::osSigned, TZOLTObjectStatus::osNotSigned,
                                TZOLTObjectStatus::osDiscarded})
        if (!FStatus->GetItemByStrongType(S))
            throw Exception(KVClassDetail::ClassNameOf(typeid(*this)) +
                            QStringLiteral(" does not implement all values of TZOLTObjectStatus"));
}

TZOLTObjectConsts &ZOLTObjectConsts() {
    // If the constructor raises, the static stays unmade and the next call tries again.
    static const std::unique_ptr<TZOLTObjectConsts> Instance =
        std::make_unique<TZOLTObjectConsts>();
    return *Instance;
}
