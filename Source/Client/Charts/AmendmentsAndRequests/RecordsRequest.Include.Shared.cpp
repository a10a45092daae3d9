/*
 * Supplies the status codes of a records request with their translated names, and the identifier
 * and display name of the record itself.
 */
#include "RecordsRequest.Include.Shared.h"

#include <QCoreApplication>

namespace {
QString RrText(const char *Source) {
    return QCoreApplication::translate("RecordsRequest.Include.Shared", Source);
}
} // namespace

TRecordsRequestConstsSharedStatus::TRecordsRequestConstsSharedStatus(TZOLTConsts *Owner)
    : TZOLTConstItemList(Owner) {
    Add(QStringLiteral("P"), RrText("Pending"));
    Add(QStringLiteral("C"), RrText("Complete"));
}

TRecordsRequestConstsSharedStatus::~TRecordsRequestConstsSharedStatus() = default;

TRecordsRequestConstsShared::TRecordsRequestConstsShared()
    : Status(new TRecordsRequestConstsSharedStatus(this)) {}

TRecordsRequestConstsShared::~TRecordsRequestConstsShared() = default;

QString RecordsRequestIncludeShared::DataID() {
    return QStringLiteral("RECORDSREQUEST");
}

QString RecordsRequestIncludeShared::DataName(bool Capitalised) {
    // Both spellings are translated as whole texts rather than derived from each other, so a
    // language can apply its own rules for capitals.
    return Capitalised ? RrText("Records Request") : RrText("records request");
}
