/*
 * Provides a plain-text code editor with a line-number gutter, and line-by-line syntax colouring
 * for XML, SQL and Pascal. Signals from the base editor keep the gutter's width and scrolling in
 * step with the text, and the gutter hands its painting back to the editor, which knows where the
 * blocks lie. A highlighter is attached to the editor's document only while highlighting is
 * enabled. The highlighters colour one block at a time and store a number as the block's state,
 * from which the next block resumes an unfinished comment, string or tag. SQL and Pascal share one
 * scanner driven by a language table.
 */
#include "UI/SynEdit.h"

#include "UI/Guard.h"

#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextOption>

#include <algorithm>

// A child widget lying over the editor's left viewport margin. It holds no state of its own: width
// and painting both come from the editor, because the block geometry needed is protected in
// QPlainTextEdit.
class TSynEditGutter : public QWidget {
public:
    explicit TSynEditGutter(TSynEdit *Editor)
        : QWidget(Editor)
        , FEditor(Editor) {}
    QSize sizeHint() const override { return {FEditor->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *Event) override {
        Guarded([&] { FEditor->PaintGutter(Event); });
    }

private:
    TSynEdit *FEditor;
};

namespace {
constexpr int GutterPadding = 6;
constexpr int GutterMinDigits = 3;
} // namespace

// The gutter is created in the initialiser list, so it exists before any signal or resize can
// reach the methods that use it. As a child widget it is deleted by Qt together with the editor.
TSynEdit::TSynEdit(QWidget *Parent)
    : QPlainTextEdit(Parent)
    , FGutter(new TSynEditGutter(this)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont Mono(QStringLiteral("Monospace"));
    Mono.setStyleHint(QFont::TypeWriter);
    setFont(Mono);
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { Guarded([&] { UpdateGutterWidth(); }); });
    connect(this, &QPlainTextEdit::updateRequest, this,
            [this](const QRect &Rect, int DY) { Guarded([&] { UpdateGutter(Rect, DY); }); });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { Guarded([&] { StatusChanged(); }); });
    // The starting document has not announced its block count to the connection above, so the
    // first margin is set by hand.
    UpdateGutterWidth();
}

// The connections go first: the base class is destroyed after this body, and a signal it sent then
// would run a lambda on members that no longer exist. The highlighter is detached, not deleted,
// and only if it has not been moved to another document meanwhile.
TSynEdit::~TSynEdit() {
    disconnect(this, nullptr, this, nullptr);
    if (FHighlighter && FHighlighter->document() == document())
        FHighlighter->setDocument(nullptr);
}

void TSynEdit::SetText(const QString &Value) {
    setPlainText(Value);
    // setPlainText gives the document a fresh layout: the option must be set again.
    ApplyTextOptions();
    moveCursor(QTextCursor::Start);
    // Called explicitly because the caret may already be at the start, in which case no
    // cursorPositionChanged arrives although the text is new. Listeners can therefore be told more
    // than once for one SetText.
    StatusChanged();
}

// The order matters: setReadOnly chooses interaction flags itself, and for a read-only editor they
// leave out the keyboard. Setting the flags afterwards keeps selection by keyboard working. For
// false, setReadOnly alone restores full editing.
void TSynEdit::SetReadOnly(bool Value) {
    setReadOnly(Value);
    if (Value)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Null is allowed and just removes the current highlighter. While highlighting is disabled the new
// one is only remembered, and SetHighlighterEnabled(true) attaches it later.
void TSynEdit::SetHighlighter(QSyntaxHighlighter *Value) {
    if (FHighlighter && FHighlighter->document() == document())
        FHighlighter->setDocument(nullptr);
    FHighlighter = Value;
    if (FHighlighter && FHighlighterEnabled)
        FHighlighter->setDocument(document());
}

// The flag is stored even without a highlighter, since SetHighlighter reads it. Comparing
// documents first avoids attaching twice, which would colour the whole text again; detaching
// removes the colours already shown.
void TSynEdit::SetHighlighterEnabled(bool Value) {
    FHighlighterEnabled = Value;
    if (!FHighlighter)
        return;
    if (Value && FHighlighter->document() != document())
        FHighlighter->setDocument(document());
    else if (!Value && FHighlighter->document() == document())
        FHighlighter->setDocument(nullptr);
}

void TSynEdit::SetShowSpecialChars(bool Value) {
    FShowSpecialChars = Value;
    ApplyTextOptions();
    viewport()->update();
}

// Starts from the document's current option and changes just the two marker flags, so that other
// settings such as tab stops survive.
void TSynEdit::ApplyTextOptions() {
    QTextOption Option = document()->defaultTextOption();
    QTextOption::Flags Flags = Option.flags();
    const QTextOption::Flags Marks =
        QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    Option.setFlags(FShowSpecialChars ? Flags | Marks : Flags & ~Marks);
    document()->setDefaultTextOption(Option);
}

void TSynEdit::SetGutterVisible(bool Value) {
    FGutterVisible = Value;
    FGutter->setVisible(Value);
    UpdateGutterWidth();
}

// Wide enough for the highest line number, with at least three digits so that short texts don't
// make the margin jump. For 1234 lines the loop divides three times and gives 4 digits; 57 lines
// give 2, raised to 3. With a 9 that is 8 pixels wide, that is 12 + 32 = 44 and 12 + 24 = 36
// pixels. A hidden gutter takes 0, which closes the margin.
int TSynEdit::GutterWidth() const {
    if (!FGutterVisible)
        return 0;
    int Digits = 1;
    for (int Max = std::max(1, blockCount()); Max >= 10; Max /= 10)
        ++Digits;
    Digits = std::max(Digits, GutterMinDigits);
    return GutterPadding * 2 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * Digits;
}

void TSynEdit::UpdateGutterWidth() {
    setViewportMargins(GutterWidth(), 0, 0, 0);
}

// A non-zero DY is a vertical scroll: the pixels already painted are moved and only the uncovered
// strip is drawn again. Otherwise the band beside the changed text is repainted.
void TSynEdit::UpdateGutter(const QRect &Rect, int DY) {
    if (DY)
        FGutter->scroll(0, DY);
    else
        FGutter->update(0, Rect.y(), FGutter->width(), Rect.height());
    // When the whole viewport is redrawn the width is measured again, because a different font
    // changes the digit width without changing the block count.
    if (Rect.contains(viewport()->rect()))
        UpdateGutterWidth();
}

// The scroll area also delivers its viewport's resizes here, so a changed left margin brings the
// gutter to its new width as well as a resized window does.
void TSynEdit::resizeEvent(QResizeEvent *Event) {
    QPlainTextEdit::resizeEvent(Event);
    const QRect R = contentsRect();
    FGutter->setGeometry(QRect(R.left(), R.top(), GutterWidth(), R.height()));
}

// Walks down from the first visible block and stops below the area to repaint, so the cost depends
// on the lines shown and not on the length of the text. Each block's bottom serves as the next
// one's top. Block numbers count from 0, hence the + 1.
void TSynEdit::PaintGutter(QPaintEvent *Event) {
    QPainter Painter(FGutter);
    Painter.fillRect(Event->rect(), palette().color(QPalette::Window));
    Painter.setPen(palette().color(QPalette::PlaceholderText));
    Painter.setFont(font());
    QTextBlock Block = firstVisibleBlock();
    int Top = qRound(blockBoundingGeometry(Block).translated(contentOffset()).top());
    const int Height = fontMetrics().height();
    while (Block.isValid() && Top <= Event->rect().bottom()) {
        const int Bottom = Top + qRound(blockBoundingRect(Block).height());
        if (Block.isVisible() && Bottom >= Event->rect().top())
            Painter.drawText(0, Top, FGutter->width() - GutterPadding, Height, Qt::AlignRight,
                             QString::number(Block.blockNumber() + 1));
        Block = Block.next();
        Top = Bottom;
    }
}

// A match becomes the selection, so a repeated call moves on to the next one. The search does not
// wrap: after the last match it returns false.
bool TSynEdit::SearchForward(const QString &What) {
    if (What.isEmpty())
        return false;
    // Without FindCaseSensitively the search ignores case; it starts at the caret.
    return find(What);
}

int TSynEdit::CaretY() const {
    return textCursor().blockNumber() + 1;
}

// Counts characters from 1, not screen columns: a tab is one, so the caret behind a tab and "ab"
// is at 4.
int TSynEdit::CaretX() const {
    return textCursor().positionInBlock() + 1;
}

QString TSynEdit::CaretXYText() const {
    return QStringLiteral("%1:%2").arg(CaretY()).arg(CaretX());
}

void TSynEdit::StatusChanged() {
    if (OnStatusChange)
        OnStatusChange();
}

// -- XML highlighter ------------------------------------------------------------------------

namespace {

// A block's state on leaving it, read by the next block.
enum TXMLState {
    // Must stay the lowest value: Qt reports -1 when there is no previous block or it has no state
    // yet, and highlightBlock raises that to this one.
    xsText = 0,
    xsTag,
    xsValueDouble,
    xsValueSingle,
    xsComment,
    xsProcessing,
    xsCData
};

bool IsNameChar(QChar C) {
    return C.isLetterOrNumber() || C == u'_' || C == u':' || C == u'-' || C == u'.';
}

} // namespace

TSynXMLSyn::TSynXMLSyn(QObject *Parent)
    : QSyntaxHighlighter(Parent) {}

TSynXMLSyn::~TSynXMLSyn() = default;

QTextCharFormat TSynXMLSyn::FormatOf(TTokenKind Kind) const {
    QTextCharFormat F;
    switch (Kind) {
    case TTokenKind::tkText:
        break;
    case TTokenKind::tkSymbol:
        F.setForeground(Qt::darkBlue);
        break;
    case TTokenKind::tkElement:
        F.setForeground(Qt::darkBlue);
        F.setFontWeight(QFont::Bold);
        break;
    case TTokenKind::tkAttribute:
        F.setForeground(Qt::darkRed);
        break;
    case TTokenKind::tkValue:
        F.setForeground(Qt::blue);
        break;
    case TTokenKind::tkComment:
        F.setForeground(Qt::darkGreen);
        F.setFontItalic(true);
        break;
    case TTokenKind::tkProcessing:
        F.setForeground(Qt::darkMagenta);
        break;
    case TTokenKind::tkCData:
        F.setForeground(Qt::darkCyan);
        break;
    case TTokenKind::tkEntity:
        F.setForeground(Qt::red);
        break;
    }
    return F;
}

void TSynXMLSyn::highlightBlock(const QString &Text) {
    int State = std::max(previousBlockState(), int(xsText));
    const int N = int(Text.size());
    int I = 0;
    // Colours from I up to the end of Closer (or the line); answers whether it was found.
    const auto RunTo = [&](const QString &Closer, TTokenKind Kind) {
        const int At = int(Text.indexOf(Closer, I));
        const int End = At < 0 ? N : At + int(Closer.size());
        setFormat(I, End - I, FormatOf(Kind));
        I = End;
        return At >= 0;
    };
    while (I < N) {
        switch (State) {
        case xsText: {
            const int Lt = int(Text.indexOf(u'<', I));
            const int Amp = int(Text.indexOf(u'&', I));
            // The nearer of the two marks, where -1 means absent. In "a &lt; <b" they are at 7 and
            // 2, so 2 is taken; the result is negative only when neither occurs.
            const int Next = Lt < 0 ? Amp : Amp < 0 ? Lt : std::min(Lt, Amp);
            if (Next < 0) {
                I = N;
                break;
            }
            I = Next;
            if (Text.at(I) == u'&') {
                const int Semi = int(Text.indexOf(u';', I));
                // Without a semicolon only the ampersand is coloured, and scanning goes on right
                // behind it.
                const int End = Semi < 0 ? I + 1 : Semi + 1;
                setFormat(I, End - I, FormatOf(TTokenKind::tkEntity));
                I = End;
            } else if (QStringView(Text).mid(I).startsWith(u"<!--")) {
                State = RunTo(QStringLiteral("-->"), TTokenKind::tkComment) ? xsText : xsComment;
            } else if (QStringView(Text).mid(I).startsWith(u"<![CDATA[")) {
                State = RunTo(QStringLiteral("]]>"), TTokenKind::tkCData) ? xsText : xsCData;
            } else if (QStringView(Text).mid(I).startsWith(u"<?")) {
                State =
                    RunTo(QStringLiteral("?>"), TTokenKind::tkProcessing) ? xsText : xsProcessing;
            } else {
                // Reached only after the longer openers were ruled out, as they begin with the
                // same bracket. In </item> the first two characters are the symbol and item is the
                // element; the rest is left to the tag state.
                int Start = I++;
                if (I < N && (Text.at(I) == u'/' || Text.at(I) == u'!'))
                    ++I;
                setFormat(Start, I - Start, FormatOf(TTokenKind::tkSymbol));
                Start = I;
                while (I < N && IsNameChar(Text.at(I)))
                    ++I;
                setFormat(Start, I - Start, FormatOf(TTokenKind::tkElement));
                State = xsTag;
            }
            break;
        }
        case xsTag: {
            const QChar C = Text.at(I);
            if (C == u'>' || C == u'/' || C == u'=' || C == u'?') {
                setFormat(I, 1, FormatOf(TTokenKind::tkSymbol));
                if (C == u'>')
                    State = xsText;
                ++I;
            } else if (C == u'"' || C == u'\'') {
                // The opening quote is stepped over before the state changes; otherwise RunTo
                // would find that same quote and take it as the closing one.
                ++I;
                State = C == u'"' ? xsValueDouble : xsValueSingle;
                setFormat(I - 1, 1, FormatOf(TTokenKind::tkValue));
            } else if (IsNameChar(C)) {
                const int Start = I;
                while (I < N && IsNameChar(Text.at(I)))
                    ++I;
                setFormat(Start, I - Start, FormatOf(TTokenKind::tkAttribute));
            } else {
                ++I;
            }
            break;
        }
        case xsValueDouble:
        case xsValueSingle:
            // Only the kind of quote that opened the value closes it, so an apostrophe within
            // double quotes is part of the value. Afterwards the scan is back inside the tag,
            // where more attributes may follow.
            if (RunTo(State == xsValueDouble ? QStringLiteral("\"") : QStringLiteral("'"),
                      TTokenKind::tkValue))
                State = xsTag;
            break;
        case xsComment:
            if (RunTo(QStringLiteral("-->"), TTokenKind::tkComment))
                State = xsText;
            break;
        case xsProcessing:
            if (RunTo(QStringLiteral("?>"), TTokenKind::tkProcessing))
                State = xsText;
            break;
        case xsCData:
            if (RunTo(QStringLiteral("]]>"), TTokenKind::tkCData))
                State = xsText;
            break;
        }
    }
    setCurrentBlockState(State);
}

// -- code highlighters -------------------------------------------------------------------------

namespace {

// The state a line ends in, for the next one: plain, or inside the string, the name or the
// block comment numbered from 1.
constexpr int CodePlain = -1;
constexpr int CodeString = 1;
constexpr int CodeName = 2;
// Block comments take the numbers from here upwards by their position in the language's list, so
// this must stay the highest constant. In Pascal { is 3 and (* is 4.
constexpr int CodeFirstBlock = 3;

// Built on the first call and kept until the program ends, so the reference stays valid. Key words
// must be in upper case, because the scanner converts each word before looking it up.
const TSynCodeSyn::TLanguage &SQLLanguage() {
    static const TSynCodeSyn::TLanguage Language{
        {"ADD",     "ALL",      "ALTER",  "AND",       "AS",      "ASC",       "BEGIN",
         "BETWEEN", "BY",       "CASE",   "CAST",      "COMMIT",  "CREATE",    "CROSS",
         "DEFAULT", "DELETE",   "DESC",   "DISTINCT",  "DROP",    "ELSE",      "END",
         "EXCEPT",  "EXISTS",   "FROM",   "FULL",      "GROUP",   "HAVING",    "IN",
         "INDEX",   "INNER",    "INSERT", "INTERSECT", "INTO",    "IS",        "JOIN",
         "KEY",     "LEFT",     "LIKE",   "LIMIT",     "NOT",     "NULL",      "OFFSET",
         "ON",      "OR",       "ORDER",  "OUTER",     "PRIMARY", "RECURSIVE", "REFERENCES",
         "RIGHT",   "ROLLBACK", "SELECT", "SET",       "TABLE",   "THEN",      "TOP",
         "UNION",   "UNIQUE",   "UPDATE", "VALUES",    "VIEW",    "WHEN",      "WHERE",
         "WITH"},
        QStringLiteral("--"),
        {{QStringLiteral("/*"), QStringLiteral("*/")}},
        QStringLiteral("'"),
        QStringLiteral("\"")};
    return Language;
}

const TSynCodeSyn::TLanguage &PascalLanguage() {
    static const TSynCodeSyn::TLanguage Language{
        {"AND",       "ARRAY",     "AS",        "BEGIN",    "CASE",      "CLASS",   "CONST",
         "CONSTRUCTOR", "DESTRUCTOR", "DIV",    "DO",       "DOWNTO",    "ELSE",    "END",
         "EXCEPT",    "EXIT",      "FINALLY",   "FOR",      "FORWARD",   "FUNCTION", "IF",
         "IMPLEMENTATION", "IN",   "INTERFACE", "IS",       "MOD",       "NIL",     "NOT",
         "OF",        "OR",        "OUT",       "PROCEDURE", "PROGRAM",  "PROPERTY", "RAISE",
         "RECORD",    "REPEAT",    "SET",       "SHL",      "SHR",       "THEN",    "TO",
         "TRY",       "TYPE",      "UNIT",      "UNTIL",    "USES",      "VAR",     "WHILE",
         "WITH",      "XOR"},
        QStringLiteral("//"),
        {{QStringLiteral("{"), QStringLiteral("}")}, {QStringLiteral("(*"), QStringLiteral("*)")}},
        QStringLiteral("'"),
        QString()};
    return Language;
}

} // namespace

TSynCodeSyn::TSynCodeSyn(const TLanguage &Language, QObject *Parent)
    : QSyntaxHighlighter(Parent)
    , FLanguage(Language) {}

TSynCodeSyn::~TSynCodeSyn() = default;

QTextCharFormat TSynCodeSyn::FormatOf(TTokenKind Kind) const {
    QTextCharFormat F;
    switch (Kind) {
    case TTokenKind::tkText:
        break;
    case TTokenKind::tkKey:
        F.setForeground(Qt::darkBlue);
        F.setFontWeight(QFont::Bold);
        break;
    case TTokenKind::tkString:
        F.setForeground(Qt::blue);
        break;
    case TTokenKind::tkIdentifier:
        F.setForeground(Qt::darkRed);
        break;
    case TTokenKind::tkNumber:
        F.setForeground(Qt::darkMagenta);
        break;
    case TTokenKind::tkComment:
        F.setForeground(Qt::darkGreen);
        F.setFontItalic(true);
        break;
    }
    return F;
}

// First finishes what the previous line left open, then scans the remainder. Strings and comments
// are skipped in one go, so a comment mark inside a string is never looked at.
void TSynCodeSyn::highlightBlock(const QString &Text) {
    const int N = int(Text.size());
    int I = 0;
    const int State = previousBlockState();
    // Plain is set before anything else, and Close overwrites it when a construct stays open. Set
    // any later, it would wipe out that state.
    setCurrentBlockState(CodePlain);
    // Runs to the end of what the state opened, or of the line.
    const auto Close = [&](int From, const QString &End, TTokenKind Kind, int Open) {
        int Stop = int(Text.indexOf(End, From));
        if (Stop < 0) {
            setFormat(I, N - I, FormatOf(Kind));
            setCurrentBlockState(Open);
            I = N;
            return;
        }
        Stop += int(End.size());
        setFormat(I, Stop - I, FormatOf(Kind));
        I = Stop;
    };
    const auto &Blocks = FLanguage.BlockComments;
    // The state is checked against the list before it is used as an index. From is 0 here because
    // the opener is on an earlier line; on an empty line nothing is found and the state stays
    // open.
    if (State >= CodeFirstBlock && State - CodeFirstBlock < Blocks.size())
        Close(0, Blocks[State - CodeFirstBlock].second, TTokenKind::tkComment, State);
    else if (State == CodeString)
        Close(0, FLanguage.StringQuote, TTokenKind::tkString, CodeString);
    else if (State == CodeName)
        Close(0, FLanguage.NameQuote, TTokenKind::tkIdentifier, CodeName);
    const auto At = [&](const QString &Mark) {
        // An empty mark has to be refused, since every text starts with an empty string.
        return !Mark.isEmpty() && QStringView(Text).mid(I).startsWith(Mark);
    };
    while (I < N) {
        const QChar C = Text[I];
        if (At(FLanguage.LineComment)) {
            setFormat(I, N - I, FormatOf(TTokenKind::tkComment));
            // The state is still plain here, so a line comment ends with its line.
            break;
        }
        const auto Block = std::find_if(Blocks.begin(), Blocks.end(),
                                        [&](const auto &Pair) { return At(Pair.first); });
        if (Block != Blocks.end()) {
            Close(I + int(Block->first.size()), Block->second, TTokenKind::tkComment,
                  CodeFirstBlock + int(Block - Blocks.begin()));
        } else if (At(FLanguage.StringQuote)) {
            // The step of 1, here and for names, relies on quote marks being a single character.
            Close(I + 1, FLanguage.StringQuote, TTokenKind::tkString, CodeString);
        } else if (At(FLanguage.NameQuote)) {
            Close(I + 1, FLanguage.NameQuote, TTokenKind::tkIdentifier, CodeName);
        } else if (C.isDigit()) {
            const int Start = I;
            while (I < N && (Text[I].isDigit() || Text[I] == u'.'))
                ++I;
            setFormat(Start, I - Start, FormatOf(TTokenKind::tkNumber));
        } else if (C.isLetter() || C == u'_') {
            // The whole word is consumed before the lookup, so digits within a name are not
            // coloured as numbers and "selected" does not match SELECT. Converting to upper case
            // makes "Select" match.
            const int Start = I;
            while (I < N && (Text[I].isLetterOrNumber() || Text[I] == u'_'))
                ++I;
            if (FLanguage.KeyWords.contains(Text.mid(Start, I - Start).toUpper()))
                setFormat(Start, I - Start, FormatOf(TTokenKind::tkKey));
        } else
            ++I;
    }
}

// The derived highlighters add only their language table; all scanning is in TSynCodeSyn.
TSynSQLSyn::TSynSQLSyn(QObject *Parent)
    : TSynCodeSyn(SQLLanguage(), Parent) {}

TSynSQLSyn::~TSynSQLSyn() = default;

TSynPasSyn::TSynPasSyn(QObject *Parent)
    : TSynCodeSyn(PascalLanguage(), Parent) {}

TSynPasSyn::~TSynPasSyn() = default;
