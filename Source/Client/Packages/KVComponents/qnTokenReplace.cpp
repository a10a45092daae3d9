#include "qnTokenReplace.h"

#include "UI/Controls.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <algorithm>

namespace {
const TClassRegistrar qnTokenReplaceClasses({&TqnTokenReplace::StaticClassInfo()});
} // namespace

KV_BEGIN_CLASS(TqnTokenReplace, TComponent)
    .Property("TokenEnd", &TqnTokenReplace::TokenEnd, &TqnTokenReplace::SetTokenEnd)
    .Property("TokenStart", &TqnTokenReplace::TokenStart, &TqnTokenReplace::SetTokenStart);
KV_END_CLASS

TqnTokenReplace::TqnTokenReplace(TComponent *owner)
    : TComponent(owner)
    , FTokenEnd(QStringLiteral("}"))
    , FTokenStart(QStringLiteral("{")) {}

TqnTokenReplace::~TqnTokenReplace() = default;

TqnTokenReplacePointArray TqnTokenReplace::FindTokenPoints(const QString &SomeStr) const {
    TqnTokenReplacePointArray result;
    if (FTokenStart.isEmpty() || FTokenEnd.isEmpty())
        return result;
    const QChar start = FTokenStart.at(0), end = FTokenEnd.at(0);
    qsizetype p = 0;
    for (;;) {
        const qsizetype s = SomeStr.indexOf(start, p);
        if (s < 0)
            break;
        p = s + 1;
        const qsizetype e = SomeStr.indexOf(end, s + 1);
        if (e >= 0)
            result.append(QPoint(int(s + 1), int(e + 1)));
    }
    return result;
}

void TqnTokenReplace::ExtractTokens(const QString &SomeStr, TStrings *Tokens) const {
    if (!Tokens)
        throw EAssertionFailed(QStringLiteral("Tokens is not defined!"));
    Tokens->Clear();
    for (const QPoint &token : FindTokenPoints(SomeStr)) {
        const QString name = SomeStr.mid(token.x(), token.y() - token.x() - 1);
        if (Tokens->IndexOfName(name) < 0)
            Tokens->Add(name + QLatin1Char('='));
    }
}

QString TqnTokenReplace::ReplaceTokens(const QString &SomeStr,
                                       const TStrings *TokenValuePairs) const {
    QList<qsizetype> origins;
    return ReplaceTokens(SomeStr, TokenValuePairs, origins);
}

QString TqnTokenReplace::ReplaceTokens(const QString &SomeStr, const TStrings *TokenValuePairs,
                                       QList<qsizetype> &Origins) const {
    if (!TokenValuePairs)
        throw EAssertionFailed(QStringLiteral("TokenValues is not defined!"));
    QString result = SomeStr;
    Origins.resize(SomeStr.size() + 1);
    for (qsizetype i = 0; i <= SomeStr.size(); ++i)
        Origins[i] = i;
    for (int i = 0; i < TokenValuePairs->Count(); ++i) {
        const QString token = FTokenStart + TokenValuePairs->Names(i) + FTokenEnd;
        const QString value = TokenValuePairs->ValueFromIndex(i);
        if (token.isEmpty())
            continue;
        // Left to right without overlaps; a value is not searched again for its own token.
        qsizetype at = result.indexOf(token, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        QString replaced;
        QList<qsizetype> origins;
        qsizetype from = 0;
        for (; at >= 0; at = result.indexOf(token, from, Qt::CaseInsensitive)) {
            replaced += QStringView(result).mid(from, at - from);
            origins += Origins.mid(from, at - from);
            replaced += value;
            origins.insert(origins.size(), value.size(), Origins[at]);
            from = at + token.size();
        }
        replaced += QStringView(result).mid(from);
        origins += Origins.mid(from);
        result = std::move(replaced);
        Origins = std::move(origins);
    }
    return result;
}

QString TqnTokenReplace::ReplaceTokensByIndex(const QString &SomeStr,
                                              const TStrings &Values) const {
    const TqnTokenReplacePointArray points = FindTokenPoints(SomeStr);
    QString result = SomeStr;
    // From the last token back, so the positions before it stay valid.
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        const QPoint &token = points.at(i);
        result.remove(token.x() - 1, token.y() - token.x() + 1);
        result.insert(std::min(qsizetype(token.x() - 1), result.size()), Values.Strings(int(i)));
    }
    return result;
}

void qnTokenReplace::Register() {
    RegisterComponents(QStringLiteral("QUORLAN"), {&TqnTokenReplace::StaticClassInfo()});
}
