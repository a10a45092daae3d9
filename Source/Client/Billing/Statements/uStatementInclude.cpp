/*
 * Maps a statement target to its stored letter and translated caption, and a stored letter back to
 * its caption. A new target needs its own case in Code and Caption and a place in GetItemName's
 * list.
 */
#include "uStatementInclude.h"

#include <QCoreApplication>

namespace {

QString StatementIncludeText(const char *Text) {
    return QCoreApplication::translate("uStatementInclude", Text);
}

} // namespace

QString TStatementConsts::Code(TStatementTarget Target) const {
    return Target == TStatementTarget::Patient ? QStringLiteral("P") : QStringLiteral("E");
}

QString TStatementConsts::Caption(TStatementTarget Target) const {
    return Target == TStatementTarget::Patient ? StatementIncludeText("Patient")
                                               : StatementIncludeText("Employer");
}

QString TStatementConsts::GetItemName(const QString &ACode) const {
    for (TStatementTarget Target : {TStatementTarget::Patient, TStatementTarget::Employer})
        if (Code(Target) == ACode)
            return Caption(Target);
    return {};
}

TStatementConsts &StatementConsts() {
    static TStatementConsts Consts;
    return Consts;
}

QString StatementSocialSecurity(const QString &SocialSecurity) {
    QString Digits;
    // Separators are dropped before the cut: "123-45-6789" becomes "6789", and "12-3" comes back
    // whole as "123".
    for (QChar C : SocialSecurity)
        if (C.isDigit())
            Digits += C;
    return Digits.right(4);
}
