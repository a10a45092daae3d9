/*
 * Cuts script text into tokens on demand: each Next() skips blanks and comments, notes the
 * position, then chooses a reader by the first character. At() looks ahead without moving and
 * gives a null character past the end, which no character class accepts, so scanning loops stop
 * there. Advance() is the one place that moves FPos, FLine and FColumn, which keeps positions
 * right across line ends. A fault leaves as a thrown TScriptLexError, so no half-read token is
 * returned.
 */
#include "Script/ScriptLexer.h"

#include <array>

namespace Script {
namespace {

// Texts must be lower case, since Next() lowers the word it read before it compares.
struct TScriptKeywordText {
    const char *Text;
    TScriptKeyword Keyword;
};

// Reserved words of the language; directives (forward, overload, read, on, out, ...) are
// plain identifiers read in context.
constexpr TScriptKeywordText ScriptKeywordTable[] = {
    {"and", TScriptKeyword::And},
    {"array", TScriptKeyword::Array},
    {"as", TScriptKeyword::As},
    {"asm", TScriptKeyword::Asm},
    {"begin", TScriptKeyword::Begin},
    {"case", TScriptKeyword::Case},
    {"class", TScriptKeyword::Class},
    {"const", TScriptKeyword::Const},
    {"constructor", TScriptKeyword::Constructor},
    {"destructor", TScriptKeyword::Destructor},
    {"div", TScriptKeyword::Div},
    {"do", TScriptKeyword::Do},
    {"downto", TScriptKeyword::Downto},
    {"else", TScriptKeyword::Else},
    {"end", TScriptKeyword::End},
    {"except", TScriptKeyword::Except},
    {"file", TScriptKeyword::File},
    {"finalization", TScriptKeyword::Finalization},
    {"finally", TScriptKeyword::Finally},
    {"for", TScriptKeyword::For},
    {"function", TScriptKeyword::Function},
    {"goto", TScriptKeyword::Goto},
    {"if", TScriptKeyword::If},
    {"implementation", TScriptKeyword::Implementation},
    {"in", TScriptKeyword::In},
    {"inherited", TScriptKeyword::Inherited},
    {"initialization", TScriptKeyword::Initialization},
    {"interface", TScriptKeyword::Interface},
    {"is", TScriptKeyword::Is},
    {"label", TScriptKeyword::Label},
    {"library", TScriptKeyword::Library},
    {"mod", TScriptKeyword::Mod},
    {"nil", TScriptKeyword::Nil},
    {"not", TScriptKeyword::Not},
    {"object", TScriptKeyword::Object},
    {"of", TScriptKeyword::Of},
    {"or", TScriptKeyword::Or},
    {"packed", TScriptKeyword::Packed},
    {"procedure", TScriptKeyword::Procedure},
    {"program", TScriptKeyword::Program},
    {"property", TScriptKeyword::Property},
    {"raise", TScriptKeyword::Raise},
    {"record", TScriptKeyword::Record},
    {"repeat", TScriptKeyword::Repeat},
    {"set", TScriptKeyword::Set},
    {"shl", TScriptKeyword::Shl},
    {"shr", TScriptKeyword::Shr},
    {"string", TScriptKeyword::String},
    {"then", TScriptKeyword::Then},
    {"to", TScriptKeyword::To},
    {"try", TScriptKeyword::Try},
    {"type", TScriptKeyword::Type},
    {"unit", TScriptKeyword::Unit},
    {"until", TScriptKeyword::Until},
    {"uses", TScriptKeyword::Uses},
    {"var", TScriptKeyword::Var},
    {"while", TScriptKeyword::While},
    {"with", TScriptKeyword::With},
    {"xor", TScriptKeyword::Xor},
};

// Next() takes the first row that matches, so a new two-character symbol has to stand before any
// row that is its first character.
struct TScriptSymbolText {
    const char *Text;
    TScriptSymbol Symbol;
};

// Longest first, so ":=" wins over ":".
constexpr TScriptSymbolText ScriptSymbolTable[] = {
    {":=", TScriptSymbol::Assign},  {"<=", TScriptSymbol::Le},     {">=", TScriptSymbol::Ge},
    {"<>", TScriptSymbol::Ne},      {"..", TScriptSymbol::DotDot}, {"+", TScriptSymbol::Plus},
    {"-", TScriptSymbol::Minus},    {"*", TScriptSymbol::Star},    {"/", TScriptSymbol::Slash},
    {"=", TScriptSymbol::Eq},       {"<", TScriptSymbol::Lt},      {">", TScriptSymbol::Gt},
    {"(", TScriptSymbol::LParen},   {")", TScriptSymbol::RParen},  {"[", TScriptSymbol::LBracket},
    {"]", TScriptSymbol::RBracket}, {",", TScriptSymbol::Comma},   {";", TScriptSymbol::Semicolon},
    {":", TScriptSymbol::Colon},    {".", TScriptSymbol::Dot},     {"^", TScriptSymbol::Caret},
    {"@", TScriptSymbol::At},
};

// Only ASCII letters count, so a name with an accented letter stops before that letter, which then
// fails as an illegal character.
bool IsIdentStart(QChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Narrower than QChar::isDigit, which also accepts the digits of other writing systems.
bool IsDigit(QChar c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(QChar c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

TScriptLexer::TScriptLexer(const QString &text)
    : FText(text) {}

// A value without a row, such as None, gives an empty string.
QString TScriptLexer::KeywordText(TScriptKeyword keyword) {
    for (const auto &entry : ScriptKeywordTable)
        if (entry.Keyword == keyword)
            return QString::fromLatin1(entry.Text);
    return {};
}

QString TScriptLexer::SymbolText(TScriptSymbol symbol) {
    for (const auto &entry : ScriptSymbolTable)
        if (entry.Symbol == symbol)
            return QString::fromLatin1(entry.Text);
    return {};
}

// Only the upper end is tested, so offset must not be negative.
QChar TScriptLexer::At(int offset) const {
    const int i = FPos + offset;
    return i < FText.size() ? FText.at(i) : QChar();
}

// Stops quietly at the end of the text when count reaches beyond it.
void TScriptLexer::Advance(int count) {
    for (int i = 0; i < count && FPos < FText.size(); ++i) {
        // FPos has already moved when the tests below run, so At() there is the following
        // character. In CR LF the CR adds nothing and the LF adds the line.
        const QChar c = FText.at(FPos++);
        if (c == '\n') {
            ++FLine;
            FColumn = 1;
        } else if (c == '\r') {
            // CR LF counts once; a lone CR ends a line too
            if (At() != '\n') {
                ++FLine;
                FColumn = 1;
            }
        } else {
            ++FColumn;
        }
    }
}

void TScriptLexer::Fail(const QString &text, int line, int column) const {
    throw TScriptLexError{text, line, column};
}

void TScriptLexer::SkipBlanksAndComments() {
    for (;;) {
        const QChar c = At();
        // A null character inside the text is not the end, so the position has to be tested as
        // well.
        if (c.isNull() && FPos >= FText.size())
            return;
        // A byte order mark is skipped wherever it stands, not just at the start.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == QChar(0xFEFF)) {
            Advance();
        } else if (c == '/' && At(1) == '/') {
            while (FPos < FText.size() && At() != '\n' && At() != '\r')
                Advance();
        } else if (c == '{') {
            const int line = FLine, column = FColumn;
            // Comments do not nest: the first closing brace ends the comment, however many braces
            // were opened inside it.
            const int close = FText.indexOf('}', FPos + 1);
            if (close < 0)
                Fail(QStringLiteral("Unterminated comment"), line, column);
            // Going through Advance() instead of setting FPos counts the lines inside the comment.
            Advance(close + 1 - FPos);
        } else if (c == '(' && At(1) == '*') {
            const int line = FLine, column = FColumn;
            // The search starts behind both opening characters, so the star in "(*)" is not taken
            // as the start of the closing pair.
            const int close = FText.indexOf(QLatin1String("*)"), FPos + 2);
            if (close < 0)
                Fail(QStringLiteral("Unterminated comment"), line, column);
            Advance(close + 2 - FPos);
        } else {
            return;
        }
    }
}

// Joins quoted pieces and # characters for as long as one follows the other directly; a blank
// between them ends the constant. Only Str is filled here, while Next() sets Kind and Text.
void TScriptLexer::ReadString(TScriptToken &token) {
    // 'ab''c'#13#$0A'd' is one constant
    for (;;) {
        if (At() == '\'') {
            Advance();
            for (;;) {
                // A string cannot run over a line end. The error gives the start of the whole
                // constant, even when a later piece is the open one.
                if (FPos >= FText.size() || At() == '\n' || At() == '\r')
                    Fail(QStringLiteral("Unterminated string"), token.Line, token.Column);
                if (At() == '\'') {
                    // A doubled quote has to be tested before the closing one: 'it''s' gives it's,
                    // where the other order would end the piece after "it".
                    if (At(1) == '\'') {
                        token.Str += '\'';
                        Advance(2);
                        continue;
                    }
                    Advance();
                    break;
                }
                token.Str += At();
                Advance();
            }
        } else if (At() == '#') {
            const int line = FLine, column = FColumn;
            Advance();
            qint64 code = 0;
            bool any = false;
            if (At() == '$') {
                Advance();
                while (IsHexDigit(At())) {
                    // The limit is tested after each digit, so code cannot overflow however many
                    // digits follow: #65535 passes and #65536 fails.
                    code = code * 16 + QString(At()).toInt(nullptr, 16);
                    any = true;
                    Advance();
                    if (code > 0xFFFF)
                        Fail(QStringLiteral("Invalid character constant"), line, column);
                }
            } else {
                while (IsDigit(At())) {
                    code = code * 10 + At().digitValue();
                    any = true;
                    Advance();
                    if (code > 0xFFFF)
                        Fail(QStringLiteral("Invalid character constant"), line, column);
                }
            }
            // A # or #$ without digits is an error, not character zero.
            if (!any)
                Fail(QStringLiteral("Invalid character constant"), line, column);
            // The code is one UTF-16 unit, so a character beyond $FFFF takes two constants, as in
            // #$D83D#$DE00.
            token.Str += QChar(char16_t(code));
        } else {
            return;
        }
    }
}

// Reads an unsigned number; a minus sign is a symbol token of its own. Text is cut from the source
// between start and the final FPos.
void TScriptLexer::ReadNumber(TScriptToken &token) {
    const int start = FPos;
    if (At() == '$') {
        Advance();
        quint64 value = 0;
        bool any = false;
        while (IsHexDigit(At())) {
            // If any of the top four bits is set, one more digit would push them out. Sixteen
            // significant digits fit, and leading zeros cost nothing.
            if (value >> 60)
                Fail(QStringLiteral("Integer constant too large"), token.Line, token.Column);
            value = value * 16 + quint64(QString(At()).toInt(nullptr, 16));
            any = true;
            Advance();
        }
        if (!any)
            Fail(QStringLiteral("Invalid number"), token.Line, token.Column);
        token.Kind = TScriptTokenKind::Integer;
        // The full 64-bit pattern is kept, so $FFFFFFFFFFFFFFFF becomes -1.
        token.Int = qint64(value);
        token.Text = FText.mid(start, FPos - start);
        return;
    }
    while (IsDigit(At()))
        Advance();
    bool real = false;
    // The digit behind the dot is required so that 1..5 reads as 1, the range symbol and 5, not as
    // a real "1." and a stray dot.
    if (At() == '.' && IsDigit(At(1))) {
        real = true;
        Advance();
        while (IsDigit(At()))
            Advance();
    }
    // The e belongs to the number only when digits follow it, with or without a sign. In "2else"
    // the number ends at 2 and the keyword comes next.
    if ((At() == 'e' || At() == 'E') &&
        (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && IsDigit(At(2))))) {
        real = true;
        // Takes the e together with the sign or first digit that was just checked.
        Advance(2);
        while (IsDigit(At()))
            Advance();
    }
    token.Text = FText.mid(start, FPos - start);
    if (real) {
        token.Kind = TScriptTokenKind::Real;
        token.Real = token.Text.toDouble();
        return;
    }
    bool ok = false;
    // The text has no sign, so the largest value is 9223372036854775807; one more fails even when
    // a minus stands before it.
    token.Int = token.Text.toLongLong(&ok);
    if (!ok)
        Fail(QStringLiteral("Integer constant too large"), token.Line, token.Column);
    token.Kind = TScriptTokenKind::Integer;
}

TScriptToken TScriptLexer::Next() {
    SkipBlanksAndComments();
    TScriptToken token;
    // Taken after the blanks are skipped, so the position is that of the token's first character.
    token.Line = FLine;
    token.Column = FColumn;
    // The token is still Eof by default, and further calls at the end keep returning it.
    if (FPos >= FText.size())
        return token;
    const QChar c = At();
    if (IsIdentStart(c)) {
        const int start = FPos;
        while (IsIdentStart(At()) || IsDigit(At()))
            Advance();
        token.Text = FText.mid(start, FPos - start);
        // Only the comparison uses lower case; Text keeps the spelling of the script.
        const QString lower = token.Text.toLower();
        for (const auto &entry : ScriptKeywordTable)
            if (lower == QLatin1String(entry.Text)) {
                token.Kind = TScriptTokenKind::Keyword;
                token.Keyword = entry.Keyword;
                return token;
            }
        token.Kind = TScriptTokenKind::Identifier;
        return token;
    }
    // A $ without a hex digit behind it matches no symbol either and ends as an illegal character.
    if (IsDigit(c) || (c == '$' && IsHexDigit(At(1)))) {
        ReadNumber(token);
        return token;
    }
    if (c == '\'' || c == '#') {
        // Text keeps quotes and # codes as written, while Str has the value.
        const int start = FPos;
        ReadString(token);
        token.Kind = TScriptTokenKind::String;
        token.Text = FText.mid(start, FPos - start);
        return token;
    }
    for (const auto &entry : ScriptSymbolTable) {
        const QLatin1String text(entry.Text);
        // Near the end mid() returns fewer characters, which match no longer symbol, so no length
        // test is needed.
        if (FText.mid(FPos, text.size()) == text) {
            token.Kind = TScriptTokenKind::Symbol;
            token.Symbol = entry.Symbol;
            token.Text = text;
            Advance(int(text.size()));
            return token;
        }
    }
    // Both halves of a surrogate pair go into the message, or it would show a broken character.
    QString shown = c;
    if (c.isHighSurrogate() && At(1).isLowSurrogate())
        shown += At(1);
    Fail(QStringLiteral("Illegal character '%1'").arg(shown), token.Line, token.Column);
}

} // namespace Script
