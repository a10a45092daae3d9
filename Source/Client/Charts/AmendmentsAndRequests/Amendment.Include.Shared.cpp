/*
 * Fills the two code lists of an amendment, pairing each stored letter with a translated name;
 * TAmendmentConsts creates both and passes itself as their owner.
 */
#include "Amendment.Include.Shared.h"

#include <QCoreApplication>

namespace {
QString AmText(const char *Source) {
    return QCoreApplication::translate("Amendment.Include.Shared", Source);
}
} // namespace

TAmendmentStatusConsts::TAmendmentStatusConsts(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner) {
    Add(QStringLiteral("P"), AmText("Pending"));
    Add(QStringLiteral("A"), AmText("Accepted"));
    Add(QStringLiteral("D"), AmText("Denied"));
}

TAmendmentStatusConsts::~TAmendmentStatusConsts() = default;

TAmendmentSourceConsts::TAmendmentSourceConsts(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner) {
    // The letters mean something else than in the status list: P is Patient, not Pending, and D is
    // Provider, not Denied.
    Add(QStringLiteral("P"), AmText("Patient"));
    Add(QStringLiteral("D"), AmText("Provider"));
}

TAmendmentSourceConsts::~TAmendmentSourceConsts() = default;

TAmendmentConsts::TAmendmentConsts()
    : Status(new TAmendmentStatusConsts(this))
    , Source(new TAmendmentSourceConsts(this)) {}

TAmendmentConsts::~TAmendmentConsts() = default;
