/*
 * Translates the small label markup into HTML that Qt's rich text can draw, and puts the result on
 * a QLabel. TLmTranslator::Run walks the markup once, gathering text into cells and cells into
 * rows while a stack holds the open tags; Render then turns the rows into one table, which has to
 * wait because the columns depend on the indents of the whole text. Ampersands pass through
 * untouched, so the entities that ZOLTLabelMarkupEscape writes reach Qt as they are. A translator
 * serves one Run, since its rows and open tags are not reset.
 */
#include "uZOLTLabelMarkup.h"

#include <QColor>
#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// One open tag on the FOpen stack. The name is in upper case, as Pop compares it; both HTML halves
// are kept because a tag that spans several cells is closed and opened again in each.
struct TLmTag {
    QString Name;
    QString Open;
    QString Close;
};

// A piece of one line. X is the pixel indent as the markup gave it, so it may be negative until
// Render clamps it.
struct TLmCell {
    int X = 0;
    QString Html;
};

// An attribute's value, quoted or bare; empty when the tag has none of that name.
QString LmAttribute(const QString &Tag, const QString &Name) {
    // The search runs on a lower-case copy, while the value is cut from the original, so an href
    // keeps its case.
    const QString Lower = Tag.toLower();
    const QString Key = Name.toLower() + QLatin1Char('=');
    qsizetype At = 0;
    while ((At = Lower.indexOf(Key, At)) >= 0) {
        // A whole attribute name: after a space, not inside another one.
        if (At > 0 && !Lower.at(At - 1).isSpace()) {
            // Looking for color in "FONT bgcolor=red color=blue", the first hit lies inside
            // bgcolor, after a g, so the search moves on and returns blue.
            ++At;
            continue;
        }
        qsizetype Start = At + Key.length();
        if (Start < Tag.length() &&
            (Tag.at(Start) == QLatin1Char('"') || Tag.at(Start) == QLatin1Char('\''))) {
            const QChar Quote = Tag.at(Start);
            const qsizetype End = Tag.indexOf(Quote, Start + 1);
            // Without a closing quote the value is the rest of the tag.
            return Tag.mid(Start + 1, End < 0 ? -1 : End - Start - 1);
        }
        qsizetype End = Start;
        while (End < Tag.length() && !Tag.at(End).isSpace())
            ++End;
        return Tag.mid(Start, End - Start);
    }
    return QString();
}

// The attribute's text as it may stand inside a double-quoted HTML attribute.
QString LmAttributeText(const QString &Value) {
    // Ampersands stay as they are: the value may already hold entities from ZOLTLabelMarkupEscape,
    // which would otherwise be escaped twice.
    QString Out = Value;
    Out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    Out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    Out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return Out;
}

// Going through QColor puts a normalised value into the style instead of the raw attribute: color
// with red gives "color:#ff0000;". A missing or unknown colour gives an empty string, which leaves
// the property out.
QString LmColourStyle(const char *Property, const QString &Value) {
    const QColor Colour = QColor::fromString(Value);
    return Colour.isValid()
               ? QLatin1String(Property) + QLatin1Char(':') + Colour.name() + QLatin1Char(';')
               : QString();
}

class TLmTranslator {
public:
    QString Run(const QString &Markup) {
        qsizetype At = 0;
        while (At < Markup.length()) {
            const QChar C = Markup.at(At);
            if (C == QLatin1Char('<')) {
                // The first closing bracket ends the tag, even between quotes, so an attribute
                // value has to carry that character as an entity.
                const qsizetype End = Markup.indexOf(QLatin1Char('>'), At);
                if (End > At && Tag(Markup.mid(At + 1, End - At - 1))) {
                    At = End + 1;
                    continue;
                }
                // Just the bracket is written here; the scan goes on with the next character, so
                // the rest of an unknown tag appears as text.
                Cell().Html += QLatin1String("&lt;");
            } else if (C == QLatin1Char('>')) {
                Cell().Html += QLatin1String("&gt;");
            } else if (C == QLatin1Char('\n')) {
                EndLine();
            } else if (C == QLatin1Char(' ') && At > 0 && Markup.at(At - 1) == C) {
                // Rich text folds blanks; the label shows each.
                Cell().Html += QLatin1String("&nbsp;");
            } else if (C != QLatin1Char('\r')) {
                Cell().Html += C;
            }
            ++At;
        }
        // A closing <BR> makes no empty line after it.
        if (!FCells.empty())
            EndLine();
        return FRows.empty() ? QString() : Render();
    }

private:
    // The cell being filled. The first one of a line is made on demand at indent 0, so a line
    // without text or tags stays an empty row.
    TLmCell &Cell() {
        if (FCells.empty())
            FCells.push_back({});
        return FCells.back();
    }

    // Writes the end tags from the innermost outwards but leaves FOpen alone, so that ReopenAll
    // can start the same tags in the next cell. An element cannot span table cells: bold text
    // around an indent becomes two cells with a bold element in each.
    void CloseAll() {
        for (auto It = FOpen.rbegin(); It != FOpen.rend(); ++It)
            Cell().Html += It->Close;
    }

    void ReopenAll() {
        for (const TLmTag &Open : FOpen)
            Cell().Html += Open.Open;
    }

    void Indent(int X) {
        CloseAll();
        FCells.push_back({X, QString()});
        ReopenAll();
    }

    void EndLine() {
        CloseAll();
        FRows.push_back(std::move(FCells));
        // A moved-from vector is in an unspecified state, hence the clear before it is filled
        // again.
        FCells.clear();
        ReopenAll();
    }

    // One table for all lines, so that no empty block stands between them: its columns start
    // at every indent used, and each piece of a line spans the columns up to its next indent.
    QString Render() const {
        // Indents of 120, 50 and 120 give the bounds 0, 50 and 120, so three columns. 0 is there
        // from the start for text without an indent, and negative indents count as 0.
        std::vector<int> Bounds{0};
        for (const std::vector<TLmCell> &Row : FRows)
            for (const TLmCell &Cell : Row)
                Bounds.push_back(std::max(0, Cell.X));
        std::sort(Bounds.begin(), Bounds.end());
        Bounds.erase(std::unique(Bounds.begin(), Bounds.end()), Bounds.end());
        const auto Column = [&Bounds](int X) {
            return int(std::lower_bound(Bounds.begin(), Bounds.end(), std::max(0, X)) -
                       Bounds.begin());
        };
        const int Columns = int(Bounds.size());
        // A document keeps a block before and after a table: kept a pixel high.
        const QString Edge = QStringLiteral("<p style=\"margin:0px; font-size:1px\"></p>");
        QString Out =
            Edge + QStringLiteral("<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");
        for (const std::vector<TLmCell> &Row : FRows) {
            Out += QLatin1String("<tr>");
            if (Row.empty()) {
                // The blank gives an empty line its height.
                Out += QStringLiteral("<td colspan=\"%1\">&nbsp;</td>").arg(Columns);
            } else if (Row.front().X > 0) {
                // A line that starts with an indent: an empty piece before it.
                Out += QStringLiteral("<td colspan=\"%1\"></td>").arg(Column(Row.front().X));
            }
            for (size_t I = 0; I < Row.size(); ++I) {
                const int From = Column(Row[I].X);
                // With bounds 0, 50 and 120, text at 0 followed by an indent to 120 spans two
                // columns, and the last piece takes the remaining one.
                const int To = I + 1 < Row.size() ? Column(Row[I + 1].X) : Columns;
                Out += QStringLiteral("<td colspan=\"%1\"").arg(std::max(1, To - From));
                // A piece that fills exactly one column can fix its width in pixels, such as 120 -
                // 50 = 70; one over several columns could not say how they share it.
                if (I + 1 < Row.size() && To - From == 1)
                    Out += QStringLiteral(" width=\"%1\"")
                               .arg(Bounds[size_t(To)] - Bounds[size_t(From)]);
                Out += QLatin1Char('>') +
                       (Row[I].Html.isEmpty() ? QStringLiteral("&nbsp;") : Row[I].Html) +
                       QLatin1String("</td>");
            }
            Out += QLatin1String("</tr>");
        }
        return Out + QLatin1String("</table>") + Edge;
    }

    void Push(const QString &Name, const QString &Open, const QString &Close) {
        FOpen.push_back({Name, Open, Close});
        Cell().Html += Open;
    }

    void Pop(const QString &Name) {
        // Closes up to the matching tag; an end tag without one is dropped.
        for (qsizetype I = qsizetype(FOpen.size()) - 1; I >= 0; --I) {
            if (FOpen[size_t(I)].Name != Name)
                continue;
            // If bold and then italic are open, the end of bold pops both, and a later end of
            // italic finds no match. The output stays properly nested that way.
            while (qsizetype(FOpen.size()) > I) {
                Cell().Html += FOpen.back().Close;
                FOpen.pop_back();
            }
            return;
        }
    }

    // Handles the text between the brackets. False makes Run show it as typed, so each return of
    // false has to come before the first change to the cells or to FOpen.
    bool Tag(const QString &Text) {
        const QString Trimmed = Text.trimmed();
        const bool Closing = Trimmed.startsWith(QLatin1Char('/'));
        const QString Body = Closing ? Trimmed.mid(1).trimmed() : Trimmed;
        qsizetype NameEnd = 0;
        while (NameEnd < Body.length() && Body.at(NameEnd).isLetter())
            ++NameEnd;
        // The name has to end at a blank, a slash or the end of the tag: "BR/" is accepted, "B2"
        // and "3" are not.
        if (NameEnd == 0 || (NameEnd < Body.length() && !Body.at(NameEnd).isSpace() &&
                             Body.at(NameEnd) != QLatin1Char('/')))
            return false;
        const QString Name = Body.left(NameEnd).toUpper();
        if (Name == QLatin1String("BR")) {
            EndLine();
            return true;
        }
        if (Name == QLatin1String("IND")) {
            // An indent is a jump and not a range, so its end tag is accepted and has no effect.
            if (Closing)
                return true;
            bool Ok = false;
            const int X = LmAttribute(Body, QStringLiteral("x")).toInt(&Ok);
            // Without a whole number in x there is no place to go to, and the tag is shown as
            // text.
            if (!Ok)
                return false;
            Indent(X);
            return true;
        }
        static const QStringList Simple{QStringLiteral("B"), QStringLiteral("I"),
                                        QStringLiteral("U")};
        if (Simple.contains(Name) || Name == QLatin1String("A") || Name == QLatin1String("FONT")) {
            if (Closing) {
                Pop(Name);
                return true;
            }
        } else {
            return false;
        }
        if (Simple.contains(Name)) {
            const QString Lower = Name.toLower();
            Push(Name, QLatin1Char('<') + Lower + QLatin1Char('>'),
                 QLatin1String("</") + Lower + QLatin1Char('>'));
        } else if (Name == QLatin1String("A")) {
            Push(Name,
                 QLatin1String("<a href=\"") +
                     LmAttributeText(LmAttribute(Body, QStringLiteral("href"))) +
                     QLatin1String("\">"),
                 QStringLiteral("</a>"));
        } else {
            // The span is pushed even when the style is empty, so that the end tag finds its
            // partner on the stack.
            const QString Style =
                LmColourStyle("background-color", LmAttribute(Body, QStringLiteral("bgcolor"))) +
                LmColourStyle("color", LmAttribute(Body, QStringLiteral("color")));
            Push(Name, QLatin1String("<span style=\"") + Style + QLatin1String("\">"),
                 QStringLiteral("</span>"));
        }
        return true;
    }

    std::vector<TLmTag> FOpen;
    std::vector<TLmCell> FCells;
    std::vector<std::vector<TLmCell>> FRows;
};

} // namespace

// Works in a single pass, so the ampersand of an entity just written is not escaped again. With
// both kinds of quotes replaced, the result also fits inside a quoted attribute.
QString ZOLTLabelMarkupEscape(const QString &Value) {
    QString Out;
    Out.reserve(Value.size());
    for (qsizetype I = 0; I < Value.size(); ++I) {
        const QChar C = Value.at(I);
        switch (C.unicode()) {
        case '<':
            Out += QLatin1String("&lt;");
            break;
        case '>':
            Out += QLatin1String("&gt;");
            break;
        case '&':
            Out += QLatin1String("&amp;");
            break;
        case '"':
            Out += QLatin1String("&quot;");
            break;
        case '\'':
            Out += QLatin1String("&#39;");
            break;
        case '\r':
            // In a CR LF pair the line feed writes the break, so the pair gives one break and not
            // two; a lone CR gives its own.
            if (I + 1 < Value.size() && Value.at(I + 1) == QLatin1Char('\n'))
                break;
            Out += QLatin1String("<BR>");
            break;
        case '\n':
            Out += QLatin1String("<BR>");
            break;
        default:
            Out += C;
        }
    }
    return Out;
}

QString ZOLTLabelMarkupToRichText(const QString &Markup) {
    return TLmTranslator().Run(Markup);
}

void ZOLTSetLabelMarkup(QLabel *Label, const QString &Markup) {
    // Set explicitly, as a label otherwise guesses from the text whether it is rich or plain.
    // Label must not be null.
    Label->setTextFormat(Qt::RichText);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label->setOpenExternalLinks(false);
    Label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label->setText(ZOLTLabelMarkupToRichText(Markup));
}
