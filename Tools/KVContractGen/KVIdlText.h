#pragma once

#include "KVIdl.h"

#include <QList>
#include <QString>

// What the definition reader and the schema reader share: the tokens of a definition and the
// statement-level token handling; and the indented text both writers build their units with.

namespace KVIdl {

enum class Tok { Ident, String, Guid, Number, Punct, Newline, End };

struct Token {
    Tok Kind = Tok::End;
    QString Text;
    int Line = 0;
};

// A token as an error message names it.
QString Describe(const Token &t);

// '#' starts a comment to the end of the line; punctuation lists the one-character tokens the
// format has. Raises Error for an unterminated string or a character the format has no use for.
QList<Token> Tokenize(const QString &text, const QString &file, const QString &punctuation);

// A cursor over the tokens of one file; statements end at a line end or ';'.
class TokenReader {
protected:
    TokenReader(const QString &text, const QString &file, const QString &punctuation)
        : FFile(file)
        , FTokens(Tokenize(text, file, punctuation)) {}

    const Token &Peek() const { return FTokens[FPos]; }
    Token Next() { return FTokens[FPos < FTokens.size() - 1 ? FPos++ : FPos]; }
    SourcePos PosOf(const Token &t) const { return {FFile, t.Line}; }

    [[noreturn]] void Fail(const Token &t, const QString &what) const;
    bool IsPunct(const char *p) const {
        return Peek().Kind == Tok::Punct && Peek().Text == QLatin1String(p);
    }
    bool AcceptPunct(const char *p);
    void ExpectPunct(const char *p);
    Token Expect(Tok kind, const QString &what);
    void SkipSeparators();
    void EndOfStatement();

    QString FFile;
    QList<Token> FTokens;
    qsizetype FPos = 0;
};

// Text with indentation, one call a line.
class Code {
public:
    Code &operator()(const QString &line = QString()) {
        if (line.isEmpty())
            FText += QLatin1Char('\n');
        else
            FText += QString(FIndent * 4, QLatin1Char(' ')) + line + QLatin1Char('\n');
        return *this;
    }
    void In() { ++FIndent; }
    void Out() { --FIndent; }
    const QString &Text() const { return FText; }

private:
    QString FText;
    int FIndent = 0;
};

} // namespace KVIdl
