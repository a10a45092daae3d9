#pragma once

#include "UI/KVRtlUiGlobal.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QSyntaxHighlighter>

#include <functional>

class QPaintEvent;
class QResizeEvent;
class TSynEditGutter;

// The code editor: plain text without wrapping, a gutter of line numbers, an optional
// highlighter, forward search, blanks, tabs and line ends shown on request, and the caret as
// "line:column" for a status bar.
class KVRTLUI_EXPORT TSynEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TSynEdit(QWidget *Parent = nullptr);
    ~TSynEdit() override;

    QString Text() const { return toPlainText(); }
    // Replaces the text (one load, not an edit) and puts the caret at the start.
    void SetText(const QString &Value);

    // Read-only still lets the caret move with the keys, so a selection can be made and copied.
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value);

    // Not owned; the editor's document is given to it while it is enabled. Null: none.
    QSyntaxHighlighter *Highlighter() const { return FHighlighter; }
    void SetHighlighter(QSyntaxHighlighter *Value);
    bool HighlighterEnabled() const { return FHighlighterEnabled; }
    void SetHighlighterEnabled(bool Value);

    // Blanks, tabs and line ends drawn as marks.
    bool ShowSpecialChars() const { return FShowSpecialChars; }
    void SetShowSpecialChars(bool Value);

    bool GutterVisible() const { return FGutterVisible; }
    void SetGutterVisible(bool Value);
    int GutterWidth() const;

    // From the caret on, ignoring case; the match is selected. False, with the caret left
    // where it was, when the text does not occur after it.
    bool SearchForward(const QString &What);

    // Both counted from 1.
    int CaretY() const;
    int CaretX() const;
    QString CaretXYText() const;

    void SelectAll() { selectAll(); }
    void CopyToClipboard() { copy(); }

    // The caret moved or the text changed under it.
    std::function<void()> OnStatusChange;

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    friend class TSynEditGutter;
    void PaintGutter(QPaintEvent *Event);
    void UpdateGutterWidth();
    void UpdateGutter(const QRect &Rect, int DY);
    void StatusChanged();
    void ApplyTextOptions();

    TSynEditGutter *FGutter;
    // The highlighter may belong to someone else and go first.
    QPointer<QSyntaxHighlighter> FHighlighter;
    bool FHighlighterEnabled = true;
    bool FShowSpecialChars = false;
    bool FGutterVisible = true;
};

// XML: markup, names, attribute values, comments, processing instructions, CDATA and
// character references each in their own colour. Comments, CDATA and quoted values may run
// over several lines.
class KVRTLUI_EXPORT TSynXMLSyn : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit TSynXMLSyn(QObject *Parent = nullptr);
    ~TSynXMLSyn() override;

    // What the highlighter made of the character at Position of a block (tests and tools).
    enum class TTokenKind {
        tkText,
        tkSymbol,
        tkElement,
        tkAttribute,
        tkValue,
        tkComment,
        tkProcessing,
        tkCData,
        tkEntity
    };
    QTextCharFormat FormatOf(TTokenKind Kind) const;

protected:
    void highlightBlock(const QString &Text) override;
};

// The scanner the code highlighters share: key words (in any case), quoted strings and names,
// numbers, line comments and block comments, each in their own colour. Block comments and
// strings may run over several lines. A language is a short description of those.
class KVRTLUI_EXPORT TSynCodeSyn : public QSyntaxHighlighter {
    Q_OBJECT

public:
    ~TSynCodeSyn() override;

    enum class TTokenKind { tkText, tkKey, tkString, tkIdentifier, tkNumber, tkComment };
    QTextCharFormat FormatOf(TTokenKind Kind) const;

    struct TLanguage {
        QStringList KeyWords; // upper case
        QString LineComment;
        // Openers and closers of block comments, pairwise.
        QList<QPair<QString, QString>> BlockComments;
        QString StringQuote;
        // A quoted name; empty when the language has none.
        QString NameQuote;
    };

protected:
    TSynCodeSyn(const TLanguage &Language, QObject *Parent);
    void highlightBlock(const QString &Text) override;

private:
    const TLanguage &FLanguage;
};

// SQL: "--" and "/* */" comments, '' strings and "" names.
class KVRTLUI_EXPORT TSynSQLSyn : public TSynCodeSyn {
    Q_OBJECT

public:
    explicit TSynSQLSyn(QObject *Parent = nullptr);
    ~TSynSQLSyn() override;
};

// Object Pascal as the scripts are written: "//", "{ }" and "(* *)" comments, '' strings.
class KVRTLUI_EXPORT TSynPasSyn : public TSynCodeSyn {
    Q_OBJECT

public:
    explicit TSynPasSyn(QObject *Parent = nullptr);
    ~TSynPasSyn() override;
};
