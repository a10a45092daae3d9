/*
 * Turns definition text into a flat token list and gives parsers a cursor with statement-level
 * checks over it. The TokenReader constructor tokenizes the whole text, so a lexical error is
 * raised before parsing starts. Line ends stay in the list because they end statements, and the
 * closing End token lets Peek work without a bounds check.
 */
#include "KVIdlText.h"

#include <QRegularExpression>

namespace KVIdl {

QString Describe(const Token &t) {
    switch (t.Kind) {
    case Tok::Newline:
        return QStringLiteral("end of line");
    case Tok::End:
        return QStringLiteral("end of file");
    case Tok::String:
        return QStringLiteral("\"%1\"").arg(t.Text);
    default:
        return QStringLiteral("'%1'").arg(t.Text);
    }
}

QList<Token> Tokenize(const QString &text, const QString &file, const QString &punctuation) {
    static const QRegularExpression guid(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}"));
    QList<Token> tokens;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto identStart = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\n') {
            // Post-increment gives the token the line it ends: the first line end reports 1, and
            // what follows it reports 2.
            tokens.append({Tok::Newline, QString(), line++});
            ++i;
        } else if (c == u' ' || c == u'\t' || c == u'\r') {
            ++i;
        } else if (c == u'#') {
            // Stops short of the line end, so a statement with a trailing comment still gets its
            // Newline token.
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (identStart(c)) {
            const qsizetype start = i;
            while (i < n && (identStart(text[i]) || digit(text[i])))
                ++i;
            tokens.append({Tok::Ident, text.mid(start, i - start), line});
        } else if (digit(c)) {
            const qsizetype start = i;
            while (i < n && digit(text[i]))
                ++i;
            // Nothing has to separate a number from a name: 50ab gives Number 50, then Ident ab.
            tokens.append({Tok::Number, text.mid(start, i - start), line});
        } else if (c == u'"') {
            const qsizetype start = ++i;
            while (i < n && text[i] != u'"' && text[i] != u'\n')
                ++i;
            if (i >= n || text[i] != u'"')
                throw Error({file, line}, QStringLiteral("unterminated string"));
            // The text excludes the quotes and knows no escapes; "" gives a String token with
            // empty text.
            tokens.append({Tok::String, text.mid(start, i - start), line});
            ++i;
        } else if (c == u'{' && guid.match(QStringView(text).mid(i, 38)).hasMatch()) {
            // Tested before punctuation, so a '{' that opens no GUID can still be a block brace.
            // Upper case lets the schema parser find repeated IDs by plain comparison.
            tokens.append({Tok::Guid, text.mid(i, 38).toUpper(), line});
            i += 38;
        } else if (punctuation.contains(c)) {
            tokens.append({Tok::Punct, QString(c), line});
            ++i;
        } else {
            throw Error({file, line}, QStringLiteral("unexpected character '%1'").arg(c));
        }
    }
    tokens.append({Tok::End, QString(), line});
    return tokens;
}

void TokenReader::Fail(const Token &t, const QString &what) const {
    throw Error(PosOf(t), QStringLiteral("expected %1, found %2").arg(what, Describe(t)));
}

// Consumes nothing on a mismatch, so a caller can go on to try something else.
bool TokenReader::AcceptPunct(const char *p) {
    if (!IsPunct(p))
        return false;
    Next();
    return true;
}

void TokenReader::ExpectPunct(const char *p) {
    if (!AcceptPunct(p))
        Fail(Peek(), QStringLiteral("'%1'").arg(QLatin1String(p)));
}

Token TokenReader::Expect(Tok kind, const QString &what) {
    if (Peek().Kind != kind)
        Fail(Peek(), what);
    return Next();
}

void TokenReader::SkipSeparators() {
    while (Peek().Kind == Tok::Newline || IsPunct(";"))
        Next();
}

// Accepts the end of the file without consuming it. A '}' is refused, so a table body checks for
// it before calling this.
void TokenReader::EndOfStatement() {
    if (Peek().Kind != Tok::End && Peek().Kind != Tok::Newline && !IsPunct(";"))
        Fail(Peek(), QStringLiteral("end of line"));
    SkipSeparators();
}

} // namespace KVIdl
