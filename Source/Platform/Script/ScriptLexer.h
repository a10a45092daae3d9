#pragma once

#include "RTL/KVRtlGlobal.h"

#include <QString>

// Object Pascal tokens: case-insensitive keywords, ASCII identifiers, '...' strings with ''
// and #13 / #$0D characters, $FF hex numbers, reals; { }, (* *) and // comments ({$...} is
// a comment too: scripts have no preprocessor).

namespace Script {

enum class TScriptTokenKind { Eof, Identifier, Integer, Real, String, Keyword, Symbol };

enum class TScriptKeyword {
    None,
    And,
    Array,
    As,
    Asm,
    Begin,
    Case,
    Class,
    Const,
    Constructor,
    Destructor,
    Div,
    Do,
    Downto,
    Else,
    End,
    Except,
    File,
    Finalization,
    Finally,
    For,
    Function,
    Goto,
    If,
    Implementation,
    In,
    Inherited,
    Initialization,
    Interface,
    Is,
    Label,
    Library,
    Mod,
    Nil,
    Not,
    Object,
    Of,
    Or,
    Packed,
    Procedure,
    Program,
    Property,
    Raise,
    Record,
    Repeat,
    Set,
    Shl,
    Shr,
    String,
    Then,
    To,
    Try,
    Type,
    Unit,
    Until,
    Uses,
    Var,
    While,
    With,
    Xor
};

enum class TScriptSymbol {
    None,
    Assign,
    Le,
    Ge,
    Ne,
    DotDot,
    Plus,
    Minus,
    Star,
    Slash,
    Eq,
    Lt,
    Gt,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Comma,
    Semicolon,
    Colon,
    Dot,
    Caret,
    At
};

struct TScriptToken {
    TScriptTokenKind Kind = TScriptTokenKind::Eof;
    TScriptKeyword Keyword = TScriptKeyword::None;
    TScriptSymbol Symbol = TScriptSymbol::None;
    QString Text; // as written (identifiers keep their case)
    QString Str;  // string constants: the value
    qint64 Int = 0;
    double Real = 0;
    int Line = 1;
    int Column = 1;
};

// A lexical fault: message and position, reported as the compile's first error.
struct TScriptLexError {
    QString Text;
    int Line;
    int Column;
};

class KVRTL_EXPORT TScriptLexer {
public:
    explicit TScriptLexer(const QString &text);

    // The next token; throws TScriptLexError.
    TScriptToken Next();

    static QString KeywordText(TScriptKeyword keyword);
    static QString SymbolText(TScriptSymbol symbol);

private:
    void SkipBlanksAndComments();
    QChar At(int offset = 0) const;
    void Advance(int count = 1);
    [[noreturn]] void Fail(const QString &text, int line, int column) const;
    void ReadString(TScriptToken &token);
    void ReadNumber(TScriptToken &token);

    QString FText;
    int FPos = 0;
    int FLine = 1;
    int FColumn = 1;
};

} // namespace Script
