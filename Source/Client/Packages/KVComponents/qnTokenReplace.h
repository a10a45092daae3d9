#pragma once

#include "KVComponentsGlobal.h"

#include "RTL/Components.h"

#include <QList>
#include <QPoint>
#include <QString>

class TStrings;

// One point per token: X the position of its start character, Y of its end character, both
// counted from 1.
using TqnTokenReplacePointArray = QList<QPoint>;

// Finds tokens such as '{Name}' in a text, lists their names and replaces them by name or by
// position. Only the first character of each delimiter marks a token's edge.
class KVCOMPONENTS_EXPORT TqnTokenReplace : public TComponent {
    KV_CLASS(TqnTokenReplace, TComponent)

public:
    explicit TqnTokenReplace(TComponent *owner = nullptr);
    ~TqnTokenReplace() override;

    const QString &TokenStart() const { return FTokenStart; }
    void SetTokenStart(const QString &value) { FTokenStart = value; }
    const QString &TokenEnd() const { return FTokenEnd; }
    void SetTokenEnd(const QString &value) { FTokenEnd = value; }

    // Every start character opens a token that ends at the first end character after it.
    TqnTokenReplacePointArray FindTokenPoints(const QString &SomeStr) const;
    // The token names as 'Name=' lines, each name once by the list's own name comparison.
    // A missing list raises EAssertionFailed "Tokens is not defined!".
    void ExtractTokens(const QString &SomeStr, TStrings *Tokens) const;
    // Replaces, entry by entry in list order, every '{Name}' (any case) by the entry's value.
    // A missing list raises EAssertionFailed "TokenValues is not defined!".
    QString ReplaceTokens(const QString &SomeStr, const TStrings *TokenValuePairs) const;
    // The same, and Origins gets for each character of the result, and one past its end, the
    // index in SomeStr it stands for; a value's characters stand for their token's start.
    QString ReplaceTokens(const QString &SomeStr, const TStrings *TokenValuePairs,
                          QList<qsizetype> &Origins) const;
    // Replaces the i-th token by the i-th entry as a whole; fewer entries than tokens raise the
    // list's index error.
    QString ReplaceTokensByIndex(const QString &SomeStr, const TStrings &Values) const;

private:
    QString FTokenEnd;
    QString FTokenStart;
};

namespace qnTokenReplace {
KVCOMPONENTS_EXPORT void Register();
} // namespace qnTokenReplace
