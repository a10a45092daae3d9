/*
 * Builds the lists of credit cards and post statuses, pairing each stored letter with a translated
 * caption. Each list keeps pointers to its own items, and one shared object owns both lists.
 */
#include "uZOLTAccountingInclude.h"

#include <QCoreApplication>

namespace {

QString Res(const char *Text) {
    return QCoreApplication::translate("uZOLTAccountingInclude", Text);
}

} // namespace

// Members are initialised in the order the header declares them, so moving a declaration there
// changes the order in which the items are added.
TZOLTAccountConstsCreditCards::TZOLTAccountConstsCreditCards()
    : Visa(AddItem(QStringLiteral("V"), Res("Visa")))
    , Mastercard(AddItem(QStringLiteral("M"), Res("MasterCard")))
    , Discover(AddItem(QStringLiteral("D"), Res("Discover")))
    , AmericanExpress(AddItem(QStringLiteral("A"), Res("American Express"))) {}
TZOLTAccountConstsCreditCards::~TZOLTAccountConstsCreditCards() = default;

TZOLTAccountingConstsPostStatus::TZOLTAccountingConstsPostStatus()
    : Posting(AddItem(QStringLiteral("P"), Res("Posting")))
    , Nonposting(AddItem(QStringLiteral("N"), Res("Non-Posting"))) {}
TZOLTAccountingConstsPostStatus::~TZOLTAccountingConstsPostStatus() = default;

TZOLTAccountingConsts::TZOLTAccountingConsts()
    : CreditCards(std::make_unique<TZOLTAccountConstsCreditCards>())
    , PostStatus(std::make_unique<TZOLTAccountingConstsPostStatus>()) {}
TZOLTAccountingConsts::~TZOLTAccountingConsts() = default;

TZOLTAccountingConsts *ZOLTAccountingConsts() {
    // Captions are translated while the lists are built, so a translator installed after the first
    // call does not change them.
    static const std::unique_ptr<TZOLTAccountingConsts> Instance =
        std::make_unique<TZOLTAccountingConsts>();
    return Instance.get();
}
