/*
 * Turns an Atom feed into the fields and the single HTML string that the viewer shows. Parse reads
 * the XML into a DOM, copies the feed's texts and walks the entries, escaping titles and links
 * whole. A summary takes a longer path: its character references are decoded first, then SafeHTML
 * scans the result once from left to right, with ReadTag splitting each tag and KeptTag writing it
 * anew. Tags are rebuilt from their parsed parts, not copied from the input.
 */
#include "ZOLT.Infobutton.XML.Parser.h"

#include "uZOLTDateTimeLib.h"

#include <QDomDocument>
#include <QDomElement>
#include <QSet>
#include <QUrl>

namespace {

// Markup a summary may keep; anything else is dropped and its text kept.
const QSet<QString> &AllowedTags() {
    static const QSet<QString> Tags{
        "a",     "abbr",  "b",      "blockquote", "br",  "caption", "cite",  "code", "dd",
        "div",   "dl",    "dt",     "em",         "h1",  "h2",      "h3",    "h4",   "h5",
        "h6",    "hr",    "i",      "li",         "ol",  "p",       "pre",   "q",    "s",
        "small", "span",  "strong", "sub",        "sup", "table",   "tbody", "td",   "tfoot",
        "th",    "thead", "tr",     "u",          "ul"};
    return Tags;
}

// Elements dropped with everything inside them.
const QSet<QString> &DroppedWhole() {
    static const QSet<QString> Tags{"script", "style",  "iframe", "frame",    "frameset",
                                    "object", "embed",  "applet", "noscript", "template",
                                    "head",   "title",  "svg",    "math",     "textarea",
                                    "select", "button", "form"};
    return Tags;
}

bool IsVoid(const QString &Tag) {
    return Tag == QLatin1String("br") || Tag == QLatin1String("hr");
}

// The attributes a kept tag may carry.
bool AttributeAllowed(const QString &Tag, const QString &Name) {
    if (Tag == QLatin1String("a"))
        return Name == QLatin1String("href") || Name == QLatin1String("title");
    if (Tag == QLatin1String("td") || Tag == QLatin1String("th"))
        return Name == QLatin1String("colspan") || Name == QLatin1String("rowspan");
    if (Tag == QLatin1String("ol"))
        return Name == QLatin1String("start");
    // Every other kept tag loses all its attributes, so class, style and event handlers go without
    // having to be named.
    return false;
}

// Takes the text between '&' and ';'. "#8217" is read as decimal and "#x2019" as hexadecimal, and
// both give the same right quote. Names are case-sensitive. The returned character means something
// only when Known is true.
QChar EntityChar(const QString &Name, bool &Known) {
    Known = true;
    if (Name.startsWith(u'#')) {
        bool Ok = false;
        const uint Code = Name.size() > 1 && (Name[1] == u'x' || Name[1] == u'X')
                              ? Name.mid(2).toUInt(&Ok, 16)
                              : Name.mid(1).toUInt(&Ok, 10);
        // Only characters of the basic plane that are not controls (tab and line breaks aside).
        if (Ok && Code <= 0xFFFF && (Code >= 0x20 || Code == 9 || Code == 10 || Code == 13) &&
            !(Code >= 0xD800 && Code <= 0xDFFF))
            return QChar(char16_t(Code));
        // A QChar holds one UTF-16 unit, so a larger code such as "#128512" is reported as unknown
        // and DecodeEntities leaves it as written.
        Known = false;
        return QChar();
    }
    static const QHash<QString, QChar> Named{
        {"amp", u'&'},     {"lt", u'<'},     {"gt", u'>'},    {"quot", u'"'},  {"apos", u'\''},
        {"nbsp", u'\xa0'}, {"copy", u'©'},   {"reg", u'®'},   {"deg", u'°'},   {"ndash", u'–'},
        {"mdash", u'—'},   {"hellip", u'…'}, {"lsquo", u'‘'}, {"rsquo", u'’'}, {"ldquo", u'“'},
        {"rdquo", u'”'},   {"middot", u'·'}, {"bull", u'•'}};
    const auto Found = Named.constFind(Name);
    Known = Found != Named.constEnd();
    return Known ? *Found : QChar();
}

// HTML's character references replaced by their characters; what is not one stays as written.
QString DecodeEntities(const QString &Text) {
    QString Result;
    Result.reserve(Text.size());
    for (int I = 0; I < Text.size(); ++I) {
        if (Text[I] != u'&') {
            Result += Text[I];
            continue;
        }
        // The distance limit allows names of one to nine characters, so a lone '&' in running text
        // is not paired with a semicolon far behind it.
        const int End = Text.indexOf(u';', I + 1);
        bool Known = false;
        if (End > I + 1 && End - I <= 10) {
            const QChar C = EntityChar(Text.mid(I + 1, End - I - 1), Known);
            if (Known) {
                Result += C;
                I = End;
                continue;
            }
        }
        Result += Text[I];
    }
    return Result;
}

bool IsNameChar(QChar C) {
    return C.isLetterOrNumber() || C == u'-' || C == u'_' || C == u':';
}

// One tag from '<' at Start to its '>': its name in lower case, whether it closes, and its
// attributes; End the index after '>'. False when no '>' ends it.
struct TTag {
    QString Name;
    bool Closing = false;
    QList<QPair<QString, QString>> Attributes;
    int End = 0;
};

// Html[Start] must be '<' and Tag newly made, because Closing and Attributes are only ever added
// to. For <a href="x"> at 0 the name is "a", the one attribute is href with value x, and End is
// 12. Attribute values are returned as written, with no references decoded.
bool ReadTag(const QString &Html, int Start, TTag &Tag) {
    int I = Start + 1;
    if (I < Html.size() && Html[I] == u'/') {
        Tag.Closing = true;
        ++I;
    }
    const int NameStart = I;
    while (I < Html.size() && IsNameChar(Html[I]))
        ++I;
    Tag.Name = Html.mid(NameStart, I - NameStart).toLower();
    for (;;) {
        while (I < Html.size() && (Html[I].isSpace() || Html[I] == u'/'))
            ++I;
        if (I >= Html.size())
            return false;
        if (Html[I] == u'>') {
            Tag.End = I + 1;
            return true;
        }
        const int AttrStart = I;
        while (I < Html.size() && !Html[I].isSpace() && Html[I] != u'=' && Html[I] != u'>' &&
               Html[I] != u'/')
            ++I;
        const QString Name = Html.mid(AttrStart, I - AttrStart).toLower();
        // Only a stray '=' can leave the name empty here. It is stepped over, and the empty name
        // is not recorded below.
        if (I == AttrStart)
            ++I;
        QString Value;
        while (I < Html.size() && Html[I].isSpace())
            ++I;
        if (I < Html.size() && Html[I] == u'=') {
            ++I;
            while (I < Html.size() && Html[I].isSpace())
                ++I;
            if (I < Html.size() && (Html[I] == u'"' || Html[I] == u'\'')) {
                const QChar Quote = Html[I];
                // The matching quote is searched for directly, so a '>' inside a quoted value does
                // not end the tag. Without a closing quote the whole tag fails, and SafeHTML
                // treats its '<' as text.
                const int Close = Html.indexOf(Quote, I + 1);
                if (Close < 0)
                    return false;
                Value = Html.mid(I + 1, Close - I - 1);
                I = Close + 1;
            } else {
                const int ValueStart = I;
                while (I < Html.size() && !Html[I].isSpace() && Html[I] != u'>')
                    ++I;
                Value = Html.mid(ValueStart, I - ValueStart);
            }
        }
        if (!Name.isEmpty())
            Tag.Attributes.append({Name, Value});
    }
}

// Writes the tag from its parsed parts. The caller has already checked the name against
// AllowedTags. <a href="javascript:x" title='t'> comes out as <a title="t">: the href fails
// IsWebLink, and the value is escaped and put in double quotes. A closing br or hr gives nothing,
// since those elements have no end tag.
QString KeptTag(const TTag &Tag) {
    if (Tag.Closing)
        return IsVoid(Tag.Name) ? QString() : QStringLiteral("</%1>").arg(Tag.Name);
    QString Result = QLatin1Char('<') + Tag.Name;
    for (const auto &[Name, Value] : Tag.Attributes) {
        if (!AttributeAllowed(Tag.Name, Name))
            continue;
        if (Name == QLatin1String("href") && !ZOLTInfobuttonXMLParser::IsWebLink(Value))
            continue;
        Result += QStringLiteral(" %1=\"%2\"").arg(Name, Value.toHtmlEscaped());
    }
    return Result + QLatin1Char('>');
}

QString ChildText(const QDomElement &Parent, const char *Name) {
    return Parent.firstChildElement(QLatin1String(Name)).text();
}

} // namespace

// Both KeptTag and the viewer's LinkClicked rely on this, so a link is judged alike when written
// and when clicked. A host is required: a relative "page.html" has no scheme and "http:page" has
// no host, and both are refused.
bool ZOLTInfobuttonXMLParser::IsWebLink(const QString &URL) {
    const QUrl Url(URL.trimmed(), QUrl::StrictMode);
    const QString Scheme = Url.scheme().toLower();
    return Url.isValid() && !Url.host().isEmpty() &&
           (Scheme == QLatin1String("http") || Scheme == QLatin1String("https"));
}

QString ZOLTInfobuttonXMLParser::SafeHTML(const QString &HTML) {
    QString Result;
    QString Text;
    // Plain text is gathered and escaped in one go. It must be flushed before a tag is written, or
    // the text would land behind the tag.
    const auto FlushText = [&] {
        Result += Text.toHtmlEscaped();
        Text.clear();
    };
    for (int I = 0; I < HTML.size();) {
        if (HTML[I] != u'<') {
            Text += HTML[I++];
            continue;
        }
        if (HTML.mid(I, 4) == QLatin1String("<!--")) {
            const int End = HTML.indexOf(QLatin1String("-->"), I + 4);
            // An unclosed comment takes the rest of the text with it. Text on either side of a
            // closed one simply joins up.
            I = End < 0 ? HTML.size() : End + 3;
            continue;
        }
        const QChar Next = I + 1 < HTML.size() ? HTML[I + 1] : QChar();
        TTag Tag;
        // A '<' starts a tag only before a letter, '/', '!' or '?'. In "a < b" it stays text and
        // is later escaped. A <!DOCTYPE html> is read as a tag with an empty name, which no list
        // holds, so it vanishes.
        if (!(Next.isLetter() || Next == u'/' || Next == u'!' || Next == u'?') ||
            !ReadTag(HTML, I, Tag)) {
            Text += HTML[I++];
            continue;
        }
        FlushText();
        I = Tag.End;
        if (DroppedWhole().contains(Tag.Name) && !Tag.Closing) {
            // To its end tag; an element never closed takes the rest with it.
            const int Close = HTML.indexOf(QStringLiteral("</") + Tag.Name, I, Qt::CaseInsensitive);
            const int CloseEnd = Close < 0 ? -1 : HTML.indexOf(u'>', Close);
            I = CloseEnd < 0 ? HTML.size() : CloseEnd + 1;
            continue;
        }
        // A tag on neither list adds nothing, but scanning goes on right after it, so
        // <font>x</font> leaves "x". A stray </script> also ends here and is dropped.
        if (AllowedTags().contains(Tag.Name))
            Result += KeptTag(Tag);
    }
    FlushText();
    return Result;
}

void ZOLTInfobuttonXMLParser::Parse(const QString &XMLData, ZOLTInfobuttonData &Data) {
    // Text that the XML reader refuses raises here, before any field of Data has been touched.
    const QDomDocument Document = ZOLTXMLLib::XMLFromString(XMLData);
    const QDomElement Feed = Document.documentElement();
    const bool IsFeed =
        Feed.localName() == QLatin1String("feed") || Feed.tagName() == QLatin1String("feed");
    // With another root element the null element stands in. Its children are null and their texts
    // empty, so the result is a feed without title or entries, not an error.
    const QDomElement Root = IsFeed ? Feed : QDomElement();
    Data.Title = ChildText(Root, "title");
    Data.SubTitle = ChildText(Root, "subtitle");
    Data.Author = ChildText(Root.firstChildElement(QStringLiteral("author")), "name");
    Data.Updated = TDateTime(0);
    if (const QString Updated = ChildText(Root, "updated").trimmed(); !Updated.isEmpty()) {
        // An outside feed's malformed date leaves the date out, not the feed.
        try {
            TZOLTISO8601DateTime Moment;
            Moment.SetAsISO8601(Updated);
            Data.Updated = Moment.GetAsDateTime();
        } catch (const Exception &) {
            Data.Updated = TDateTime(0);
        }
    }
    // Entries are appended below, so what an earlier call left in Data has to go first.
    Data.EntryHTML.clear();
    for (QDomElement Entry = Root.firstChildElement(QStringLiteral("entry")); !Entry.isNull();
         Entry = Entry.nextSiblingElement(QStringLiteral("entry"))) {
        const QString Title = ChildText(Entry, "title");
        Data.EntryLink =
            Entry.firstChildElement(QStringLiteral("link")).attribute(QStringLiteral("href"));
        // The DOM has already undone the XML escaping; this undoes the HTML references left in the
        // text. It must come before SafeHTML, so that tags which only appear on decoding are
        // filtered too. SafeHTML decodes nothing itself and would show an undecoded "&nbsp;" as
        // those six characters.
        const QString Summary = DecodeEntities(ChildText(Entry, "summary"));
        const QString Link = Data.EntryLink.toHtmlEscaped();
        Data.EntryHTML += QStringLiteral("<h1>") + Title.toHtmlEscaped() +
                          QStringLiteral("</h1><a href=\"") + Link + QStringLiteral("\">") + Link +
                          QStringLiteral("</a>") + SafeHTML(Summary);
    }
}
