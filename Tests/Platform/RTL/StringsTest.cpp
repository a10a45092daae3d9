/*
 * Checks TStringList as a list of strings with optional objects: its delimited and line-based text
 * forms, name=value lines, sorting, editing, events and files. Settings such as the delimiter,
 * line break, case rule and duplicate rule change how later calls read, write or compare, so the
 * tests set them before the call they matter to. Changes run between an OnChanging and an OnChange
 * event, and a block of updates shares one pair. Most tests compare the whole list, so an item
 * lost or moved elsewhere is noticed too.
 */
#include "RTL/Strings.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QFile>
#include <QTemporaryDir>

#include "TempFolderTest.h"

#include <gtest/gtest.h>

namespace {

QStringList Items(const TStrings &list) {
    return list.ToStringList();
}

// Puts the items in one line for failure messages; {"a", "", "b"} prints as [a||b].
std::string Show(const QStringList &items) {
    return ('[' + items.join(QStringLiteral("|")) + ']').toStdString();
}

// Gives the class and message of whatever Exception f throws as one string, so a single comparison
// checks both. Other exception types pass through and fail the test.
template <typename F> QString MessageOf(F &&f) {
    try {
        f();
    } catch (const Exception &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("no exception");
}

// ---------------------------------------------------------------------------------------------
// Delimited text

struct WriteCase {
    QStringList items;
    const char *text;
};

TEST(StringListCommaText, WritesQuotingOnlyWhatNeedsIt) {
    // An item is quoted when it holds a space, a tab, a comma or a quote, and inner quotes are
    // doubled. A lone empty item is written as "" because plain empty text means an empty list;
    // next to other items, the commas alone show it.
    const WriteCase cases[] = {
        {{}, ""},
        {{"a", "b"}, "a,b"},
        {{""}, "\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{"", "a"}, ",a"},
        {{"a", ""}, "a,"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{" lead"}, "\" lead\""},
        {{"x=1", "y=a;b"}, "x=1,y=a;b"},
    };
    for (const WriteCase &c : cases) {
        TStringList list;
        list.AddStrings(c.items);
        EXPECT_EQ(list.CommaText(), QString::fromUtf8(c.text)) << Show(c.items);
    }
}

struct ReadCase {
    const char *text;
    QStringList items;
};

TEST(StringListCommaText, ReadsQuotesSpacesAndEmptyItems) {
    // Spaces separate items as commas do, but those around a comma add none. A comma at either end
    // yields an empty item there. A quoted part keeps its spaces and commas, and without a closing
    // quote it runs to the end of the text.
    const ReadCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"a,b,c", {"a", "b", "c"}},
        {" a , b ", {"a", "b"}},
        {"a b,c", {"a", "b", "c"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"\"", {""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\"a,b\" , c", {"a,b", "c"}},
        {"\"unterminated, text", {"unterminated, text"}},
    };
    for (const ReadCase &c : cases) {
        TStringList list;
        list.SetCommaText(QString::fromUtf8(c.text));
        EXPECT_EQ(Items(list), c.items) << c.text << " gave " << Show(Items(list));
    }
}

TEST(StringListCommaText, RoundTripsAwkwardItems) {
    // Holds empty items at the start and between others, outer spaces, a single quote mark and an
    // embedded NUL, which would cut the text short if it were treated as a C string.
    const QStringList items = {
        "",       "a b", " padded ", "q\"uote",
        "c,omma", "",    "\"",       QStringLiteral("nul") + QChar(0) + QStringLiteral("in"),
        "end"};
    TStringList list;
    list.AddStrings(items);
    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(Items(back), items) << list.CommaText().toStdString();
}

TEST(StringListDelimitedText, StrictDelimiterKeepsSpaces) {
    TStringList list;
    list.SetDelimiter(QLatin1Char('|'));
    list.SetQuoteChar(QLatin1Char('\''));
    // In strict mode only the delimiter separates, so spaces are ordinary characters and need no
    // quotes when written.
    list.SetStrictDelimiter(true);

    list.AddStrings(QStringList{"a b", "c|d", "it's", " x "});
    // "c|d" is quoted for its delimiter, and "it's" because it holds the quote character, which is
    // doubled.
    EXPECT_EQ(list.DelimitedText(), QStringLiteral("a b|'c|d'|'it''s'| x "));

    // The three bars in "|a||" make four items. The comma has no meaning here and is read as text.
    const ReadCase cases[] = {
        {"a b| c |'x|y'", {"a b", " c ", "x|y"}},
        {"|a||", {"", "a", "", ""}},
        {"'it''s'|,", {"it's", ","}},
    };
    for (const ReadCase &c : cases) {
        // The same list serves all cases, so setting the text must replace the items of the case
        // before.
        list.SetDelimitedText(QString::fromUtf8(c.text));
        EXPECT_EQ(Items(list), c.items) << c.text << " gave " << Show(Items(list));
    }
}

TEST(StringListDelimitedText, NonStrictSplitsOnSpacesToo) {
    TStringList list;
    list.SetDelimiter(QLatin1Char(';'));
    list.SetDelimitedText(QStringLiteral("a b;c ; \"d e\""));
    // The space after a separates like the ';', while the spaces around the second ';' add no
    // empty items. The quotes keep "d e" whole.
    EXPECT_EQ(Items(list), (QStringList{"a", "b", "c", "d e"}));
    EXPECT_EQ(list.DelimitedText(), QStringLiteral("a;b;c;\"d e\""));
}

TEST(StringListDelimitedText, CommaTextIgnoresAndKeepsTheDelimiterSettings) {
    TStringList list;
    list.SetDelimiter(QLatin1Char('|'));
    list.SetQuoteChar(QLatin1Char('\''));
    list.SetStrictDelimiter(true);
    list.SetCommaText(QStringLiteral("a b,'c'"));
    // The comma form uses ',' and '"' and splits on spaces, whatever the list is set to. So "a b"
    // is divided, and the apostrophes around c stay as text.
    EXPECT_EQ(Items(list), (QStringList{"a", "b", "'c'"}));
    EXPECT_EQ(list.CommaText(), QStringLiteral("a,b,'c'"));
    // The comma calls above must leave the settings of the list as they were.
    EXPECT_EQ(list.Delimiter(), QLatin1Char('|'));
    EXPECT_EQ(list.QuoteChar(), QLatin1Char('\''));
    EXPECT_TRUE(list.StrictDelimiter());
}

// ---------------------------------------------------------------------------------------------
// Text

TEST(StringListText, SplitsOnAnyLineBreakAndWritesCrLf) {
    // A break ends a line and doesn't open a new one, so "a\r\n" is one item and a lone break is
    // one empty item. CR followed by LF counts once: "\r\r\n" is a CR and then a CRLF, two empty
    // lines.
    const ReadCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"\r\r\n", {"", ""}},
    };
    for (const ReadCase &c : cases) {
        TStringList list;
        list.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(Items(list), c.items) << Show(Items(list));
    }

    TStringList list;
    list.AddStrings(QStringList{"a", "", "b"});
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\n\r\nb\r\n"));
    // Only the break after the last item goes; those between items stay.
    list.SetTrailingLineBreak(false);
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\n\r\nb"));
    list.SetLineBreak(QStringLiteral("\n"));
    EXPECT_EQ(list.Text(), QStringLiteral("a\n\nb"));
}

TEST(StringListText, CustomLineBreakSplitsOnItAlone) {
    TStringList list;
    list.SetLineBreak(QStringLiteral("||"));
    // With a break of its own, the list treats "\n" as text, and the closing "||" adds no empty
    // item.
    list.SetText(QStringLiteral("a\nb||c||"));
    EXPECT_EQ(Items(list), (QStringList{"a\nb", "c"}));
}

// ---------------------------------------------------------------------------------------------
// Name=Value

TEST(StringListValues, NamesValuesAndTheirEdges) {
    TStringList list;
    // Covers a usual pair, an empty value, a line without separator, a value that itself holds
    // '=', and an empty name.
    list.AddStrings(QStringList{"a=1", "b=", "c", "d=x=y", "=e"});

    EXPECT_EQ(list.Names(0), QStringLiteral("a"));
    EXPECT_EQ(list.Names(1), QStringLiteral("b"));
    EXPECT_EQ(list.Names(2), QString()) << "no separator, no name";
    // Names gives nothing for a line without separator, while KeyNames falls back to the whole
    // line.
    EXPECT_EQ(list.KeyNames(2), QStringLiteral("c"));
    EXPECT_EQ(list.Names(3), QStringLiteral("d"));
    EXPECT_EQ(list.ValueFromIndex(2), QString());
    // The first '=' splits the line, so the rest of "d=x=y" belongs to the value.
    EXPECT_EQ(list.ValueFromIndex(3), QStringLiteral("x=y"));

    EXPECT_EQ(list.Values(QStringLiteral("A")), QStringLiteral("1")) << "names ignore case";
    EXPECT_EQ(list.Values(QStringLiteral("b")), QString());
    EXPECT_EQ(list.IndexOfName(QStringLiteral("b")), 1);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("c")), -1) << "a bare line is no name";
    EXPECT_EQ(list.Values(QStringLiteral("d")), QStringLiteral("x=y"));
    // An empty name finds "=e" and skips the earlier "c", whose name also reads as empty: only
    // lines with a separator take part in the search.
    EXPECT_EQ(list.Values(QString()), QStringLiteral("e"));
    EXPECT_EQ(list.Values(QStringLiteral("missing")), QString());

    list.SetValues(QStringLiteral("B"), QStringLiteral("2"));
    // The line "b=" was found without regard to case and then rewritten with the name as passed
    // in.
    EXPECT_EQ(list.Strings(1), QStringLiteral("B=2"));
    list.SetValues(QStringLiteral("a"), QString());
    EXPECT_EQ(list.IndexOfName(QStringLiteral("a")), -1) << "an empty value removes the line";
    list.SetValues(QStringLiteral("new"), QStringLiteral("v=w"));
    EXPECT_EQ(list.Strings(list.Count() - 1), QStringLiteral("new=v=w"));
    // There is no such line, so setting an empty value must neither add nor remove one.
    list.SetValues(QStringLiteral("none"), QString());
    EXPECT_EQ(Items(list), (QStringList{"B=2", "c", "d=x=y", "=e", "new=v=w"}));

    // Index 2 is "d=x=y" now that the "a" line is gone. The whole old value is replaced, including
    // its '='.
    list.SetValueFromIndex(2, QStringLiteral("z"));
    EXPECT_EQ(list.Strings(2), QStringLiteral("d=z"));
    list.AddPair(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(list.Values(QStringLiteral("k")), QStringLiteral("v"));
}

TEST(StringListValues, OtherSeparator) {
    TStringList list;
    list.SetNameValueSeparator(QLatin1Char(':'));
    list.SetCommaText(QStringLiteral("host:local,port:8090,a=b"));
    EXPECT_EQ(list.Values(QStringLiteral("port")), QStringLiteral("8090"));
    // With ':' as separator, "a=b" is a bare line and has no name.
    EXPECT_EQ(list.Values(QStringLiteral("a")), QString());
    list.AddPair(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(list.Strings(3), QStringLiteral("x:y"));
}

// ---------------------------------------------------------------------------------------------
// Sorting

struct SortCase {
    TDuplicates duplicates;
    bool caseSensitive;
    QStringList expected;
};

TEST(StringListSorted, DuplicatesAndCase) {
    const QStringList input = {"b", "a", "B", "c", "a"};
    // The case-blind rule treats "b" and "B" as equal: when duplicates are ignored the first one
    // stays, and when accepted the later "B" goes in front of "b". The case-sensitive order puts
    // "b" before "B" but both before "c", so it isn't the order of character codes.
    const SortCase cases[] = {
        {TDuplicates::dupIgnore, false, {"a", "b", "c"}},
        {TDuplicates::dupAccept, false, {"a", "a", "B", "b", "c"}},
        {TDuplicates::dupIgnore, true, {"a", "b", "B", "c"}},
        {TDuplicates::dupAccept, true, {"a", "a", "b", "B", "c"}},
    };
    for (const SortCase &c : cases) {
        TStringList list;
        list.SetDuplicates(c.duplicates);
        list.SetCaseSensitive(c.caseSensitive);
        // Turned on before the items arrive, so that they are placed and checked for duplicates
        // one at a time.
        list.SetSorted(true);
        list.AddStrings(input);
        EXPECT_EQ(Items(list), c.expected)
            << int(c.duplicates) << c.caseSensitive << Show(Items(list));
        // Among equal items IndexOf may land on any of them, so the string found is compared by
        // the case rule of the list and its index isn't checked.
        for (const QString &s : c.expected)
            EXPECT_EQ(list.Strings(list.IndexOf(s))
                          .compare(s, c.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive),
                      0);
    }
}

TEST(StringListSorted, IgnoredDuplicateAnswersTheExistingIndexAndErrorRaises) {
    TStringList list;
    list.SetSorted(true);
    list.AddStrings(QStringList{"m", "x", "a"});
    // The list is a, m, x, and "X" equals "x", so Add answers 2 and inserts nothing.
    EXPECT_EQ(list.Add(QStringLiteral("X")), 2);
    EXPECT_EQ(list.Count(), 3);

    list.SetDuplicates(TDuplicates::dupError);
    EXPECT_EQ(MessageOf([&] { list.Add(QStringLiteral("M")); }),
              QStringLiteral("EStringListError: String list does not allow duplicates"));
    EXPECT_EQ(list.Count(), 3);
}

TEST(StringListSorted, FindGivesTheInsertionPoint) {
    TStringList list;
    list.SetSorted(true);
    list.AddStrings(QStringList{"delta", "alpha", "charlie"});
    int index = -1;
    EXPECT_TRUE(list.Find(QStringLiteral("CHARLIE"), index));
    EXPECT_EQ(index, 1);
    // The list is alpha, charlie, delta. When nothing is found, index tells where the string
    // belongs: 1 for "bravo", and 3, the count, for "zulu". IndexOf answers -1 instead.
    EXPECT_FALSE(list.Find(QStringLiteral("bravo"), index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find(QStringLiteral("zulu"), index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(list.IndexOf(QStringLiteral("bravo")), -1);
}

TEST(StringListSorted, RefusesPositionalChanges) {
    TStringList list;
    list.AddStrings(QStringList{"b", "a"});
    // Turning sorting on orders the items already there.
    list.SetSorted(true);
    EXPECT_EQ(Items(list), (QStringList{"a", "b"}));
    const QString expected =
        QStringLiteral("EStringListError: Operation not allowed on sorted list");
    // The indexes used here exist, so the error comes from the sorted state alone. Each of these
    // calls could break the order that Find relies on.
    EXPECT_EQ(MessageOf([&] { list.Insert(0, QStringLiteral("z")); }), expected);
    EXPECT_EQ(MessageOf([&] { list.Exchange(0, 1); }), expected);
    EXPECT_EQ(MessageOf([&] { list.Move(0, 1); }), expected);
    EXPECT_EQ(MessageOf([&] { list.Put(0, QStringLiteral("z")); }), expected);
    EXPECT_EQ(Items(list), (QStringList{"a", "b"}));
}

TEST(StringListSorted, CaseSensitivityChangeResorts) {
    TStringList list;
    list.SetDuplicates(TDuplicates::dupAccept);
    list.AddStrings(QStringList{"B", "a", "b", "A"});
    list.SetSorted(true);
    // Only the count is checked here, as the case-blind order doesn't settle which of "a" and "A"
    // comes first.
    ASSERT_EQ(list.Count(), 4);
    // A new case rule changes the order, so the list has to sort itself again for lookups to work.
    list.SetCaseSensitive(true);
    EXPECT_EQ(Items(list), (QStringList{"a", "A", "b", "B"}));
    EXPECT_EQ(list.IndexOf(QStringLiteral("A")), 1);
}

TEST(StringListSort, SortAndStableCustomSort) {
    TStringList list;
    list.AddStrings(QStringList{"pear", "Apple", "fig", "kiwi", "banana"});
    list.Sort();
    EXPECT_EQ(Items(list), (QStringList{"Apple", "banana", "fig", "kiwi", "pear"}));
    // Sort orders the items once; it doesn't turn on the mode that keeps them in order and refuses
    // Insert or Move.
    EXPECT_FALSE(list.Sorted());

    // The comparison gets two indexes and not strings, and reads the strings through the list. A
    // negative result puts the first item ahead.
    list.CustomSort([](TStringList *l, int i1, int i2) {
        return int(l->Strings(i1).size()) - int(l->Strings(i2).size());
    });
    // "kiwi" and "pear" are both four long and keep the order they had, which only a stable sort
    // guarantees.
    EXPECT_EQ(Items(list), (QStringList{"fig", "kiwi", "pear", "Apple", "banana"}));
}

// ---------------------------------------------------------------------------------------------
// Editing, objects and events

TEST(StringListEditing, IndexErrorsNameTheIndex) {
    TStringList list;
    list.Add(QStringLiteral("only"));
    EXPECT_EQ(MessageOf([&] { list.Strings(1); }),
              QStringLiteral("EStringListError: List index out of bounds (1)"));
    EXPECT_EQ(MessageOf([&] { list.Delete(-1); }),
              QStringLiteral("EStringListError: List index out of bounds (-1)"));
    EXPECT_EQ(MessageOf([&] { list.Insert(2, QString()); }),
              QStringLiteral("EStringListError: List index out of bounds (2)"));
    // Of the two indexes, the message names the one out of range.
    EXPECT_EQ(MessageOf([&] { list.Exchange(0, 3); }),
              QStringLiteral("EStringListError: List index out of bounds (3)"));
    EXPECT_EQ(MessageOf([&] { list.Objects(5); }),
              QStringLiteral("EStringListError: List index out of bounds (5)"));
}

TEST(StringListEditing, InsertExchangeMoveKeepObjectsWithTheirStrings) {
    TObject o1, o2, o3;
    TStringList list;
    list.AddObject(QStringLiteral("one"), &o1);
    list.AddObject(QStringLiteral("two"), &o2);
    list.InsertObject(0, QStringLiteral("three"), &o3);
    // After the insertion the order is three, one, two, and swapping the ends gives two, one,
    // three.
    list.Exchange(0, 2);
    EXPECT_EQ(Items(list), (QStringList{"two", "one", "three"}));
    // Takes "three" out of the last place and puts it first; the other two shift down by one.
    list.Move(2, 0);
    EXPECT_EQ(Items(list), (QStringList{"three", "two", "one"}));
    EXPECT_EQ(list.Objects(0), &o3);
    EXPECT_EQ(list.Objects(2), &o1);
    EXPECT_EQ(list.IndexOfObject(&o2), 1);
    // An unsorted list ignores case in IndexOf as well.
    EXPECT_EQ(list.IndexOf(QStringLiteral("TWO")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("four")), -1);
}

TEST(StringListEditing, AssignEqualsAndConversions) {
    TStringList source;
    source.SetDelimiter(QLatin1Char(';'));
    source.SetDuplicates(TDuplicates::dupAccept);
    source.SetSorted(true);
    source.AddStrings(QStringList{"b", "a", "b"});

    TStringList copy;
    copy.Add(QStringLiteral("old"));
    // Replaces the old item and also takes over the sorting, the duplicate rule and the delimiter,
    // which the "a;b;b" below depends on.
    copy.Assign(source);
    EXPECT_TRUE(copy.Equals(source));
    EXPECT_TRUE(copy.Sorted());
    EXPECT_EQ(copy.Duplicates(), TDuplicates::dupAccept);
    EXPECT_EQ(copy.DelimitedText(), QStringLiteral("a;b;b"));

    // Put is refused on a sorted list, so sorting goes off first; the items keep their order.
    copy.SetSorted(false);
    copy.Put(0, QStringLiteral("A"));
    EXPECT_FALSE(copy.Equals(source)) << "Equals is case-sensitive";

    QStringList seen;
    for (const QString &s : copy)
        seen << s;
    EXPECT_EQ(seen, (QStringList{"A", "b", "b"}));
    copy.FromStringList({"x"});
    EXPECT_EQ(copy.ToStringList(), QStringList{"x"});
}

// Keeps a count of living instances in a variable of the test, which has to outlive them because
// only a reference is held.
class Tracked : public TObject {
public:
    explicit Tracked(int &alive)
        : FAlive(alive) {
        ++FAlive;
    }
    ~Tracked() override { --FAlive; }

private:
    int &FAlive;
};

TEST(StringListObjects, AnOwningListFreesOnDeleteClearAndDestruction) {
    int alive = 0;
    Tracked *kept = nullptr;
    Tracked *moved = nullptr;
    {
        // The argument makes the list the owner of its objects.
        TStringList list(true);
        for (const char *name : {"a", "b", "c", "d", "e"})
            list.AddObject(QString::fromLatin1(name), new Tracked(alive));
        EXPECT_EQ(alive, 5);

        list.Delete(0);
        EXPECT_EQ(alive, 4);

        // After the first Delete the list is b, c, d, e. Moving b to the end gives c, d, e, b, and
        // its object has to travel along without being freed.
        moved = static_cast<Tracked *>(list.Objects(0));
        list.Move(0, 3);
        EXPECT_EQ(alive, 4) << "Move must not free";
        EXPECT_EQ(list.Objects(3), moved);

        kept = static_cast<Tracked *>(list.Objects(0));
        // Storing null gives up the object of c without freeing it, so the Delete that follows has
        // nothing to free. The test owns that object from here on.
        list.SetObjects(0, nullptr);
        list.Delete(0);
        EXPECT_EQ(alive, 4) << "taken out before Delete";

        list.Clear();
        // Clear freed the objects of d, e and b, which leaves the one in kept.
        EXPECT_EQ(alive, 1);
        // Still in the list at the end of the block, so the destructor has to free it and bring
        // the count from 2 back to 1.
        list.AddObject(QStringLiteral("f"), new Tracked(alive));
    }
    EXPECT_EQ(alive, 1);
    delete kept;
    EXPECT_EQ(alive, 0);

    // Lives on the stack, so a list that tried to delete it would cause undefined behaviour. Lists
    // don't own their objects unless told to.
    TObject outside;
    TStringList notOwning;
    notOwning.AddObject(QStringLiteral("x"), &outside);
    notOwning.Clear();
}

TEST(StringListEvents, FireAroundEachChangeAndOnceAroundAnUpdate) {
    TStringList list;
    QStringList log;
    // Runs before the change and so logs the old count, while OnChange logs the new one.
    list.OnChanging = [&](TObject *sender) {
        EXPECT_EQ(sender, &list);
        log << QStringLiteral("changing:%1").arg(list.Count());
    };
    list.OnChange = [&](TObject *) { log << QStringLiteral("change:%1").arg(list.Count()); };

    list.Add(QStringLiteral("a"));
    EXPECT_EQ(log, (QStringList{"changing:0", "change:1"}));

    log.clear();
    // Only the outermost pair of calls fires events. The first BeginUpdate logs the count of 1,
    // the add and delete in between are silent, and the second EndUpdate logs the final count,
    // again 1.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add(QStringLiteral("b"));
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(log, QStringList{"changing:1"});
    EXPECT_EQ(list.UpdateCount(), 1);
    list.EndUpdate();
    EXPECT_EQ(log, (QStringList{"changing:1", "change:1"}));

    log.clear();
    list.SetCommaText(QStringLiteral("x,y,z"));
    // The three new items replace the old one as a single change.
    EXPECT_EQ(log, (QStringList{"changing:1", "change:3"}));

    log.clear();
    list.Clear();
    list.Clear();
    EXPECT_EQ(log, (QStringList{"changing:3", "change:0"})) << "clearing an empty list is quiet";

    log.clear();
    list.SetCommaText(QStringLiteral("a,b"));
    // Drops the events of the setup line above, so that only the two edits below are counted.
    log.clear();
    list.SetValues(QStringLiteral("a"), QStringLiteral("1"));
    list.SetObjects(0, nullptr);
    // Both edits fire their own pair of events, and storing a null object counts as a change.
    EXPECT_EQ(log.size(), 4);
}

// ---------------------------------------------------------------------------------------------
// Files and streams

class StringListFiles : public TTempFolderTest {};

TEST_F(StringListFiles, LoadHonoursByteOrderMarksElseWindows1252) {
    struct Case {
        QByteArray bytes;
        TTextEncoding encoding;
    };
    const QStringList expected = {QStringLiteral("café €"), QStringLiteral("x")};
    // The byte order mark decides the encoding, and without one the bytes are taken as
    // Windows-1252. The cases also differ in their line breaks, which must not affect the result.
    const Case cases[] = {
        {QByteArray("caf\xE9 \x80\r\nx\r\n"), TTextEncoding::ANSI},
        {QByteArray("\xEF\xBB\xBF") + QStringLiteral("café €\nx").toUtf8(), TTextEncoding::UTF8},
        {QByteArray("\xFF\xFE") + EncodeText(QStringLiteral("café €\r\nx"), TTextEncoding::Unicode),
         TTextEncoding::Unicode},
        {QByteArray("\xFE\xFF") +
             EncodeText(QStringLiteral("café €\rx"), TTextEncoding::BigEndianUnicode),
         TTextEncoding::BigEndianUnicode},
    };
    for (const Case &c : cases) {
        TStringList list;
        list.LoadFromFile(Write(QStringLiteral("in.txt"), c.bytes));
        EXPECT_EQ(Items(list), expected) << int(c.encoding);
        EXPECT_EQ(list.Encoding(), c.encoding);
    }

    // UTF-8 without a mark is read as Windows-1252, byte by byte.
    TStringList list;
    list.LoadFromFile(Write(QStringLiteral("in.txt"), QStringLiteral("é").toUtf8()));
    // é is C3 A9 in UTF-8, and those two bytes are Ã and © in Windows-1252.
    EXPECT_EQ(list.Strings(0), QStringLiteral("Ã©"));
}

TEST_F(StringListFiles, SaveWritesWindows1252UnlessToldOrLoadedOtherwise) {
    TStringList list;
    list.AddStrings(QStringList{QStringLiteral("café €"), QStringLiteral("Ω")});
    const QString path = FDir.filePath(QStringLiteral("out.txt"));

    list.SaveToFile(path);
    // Ω doesn't exist in Windows-1252 and is written as '?', so this form can lose characters. It
    // has no byte order mark.
    EXPECT_EQ(ReadAll(path), QByteArray("caf\xE9 \x80\r\n?\r\n"));

    list.SaveToFile(path, TTextEncoding::UTF8);
    EXPECT_EQ(ReadAll(path),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("café €\r\nΩ\r\n").toUtf8());

    list.SaveToFile(path, TTextEncoding::Unicode);
    // The low byte comes first, so 'c' is 63 00 after the mark. The literal is split because
    // "\xFE" directly followed by c would be read as one longer hex escape.
    EXPECT_EQ(ReadAll(path).left(4), QByteArray("\xFF\xFE"
                                                "c\0",
                                                4));

    TStringList loaded;
    loaded.LoadFromFile(path);
    EXPECT_TRUE(loaded.Equals(list));
    // No encoding is passed, so the one found while loading is used instead of Windows-1252.
    loaded.SaveToFile(path);
    EXPECT_EQ(ReadAll(path).left(2), QByteArray("\xFF\xFE")) << "keeps the loaded encoding";

    // Only the mark is left out; the text is still encoded as asked.
    list.SetWriteBOM(false);
    list.SaveToFile(path, TTextEncoding::UTF8);
    EXPECT_EQ(ReadAll(path), QStringLiteral("café €\r\nΩ\r\n").toUtf8());
}

TEST_F(StringListFiles, StreamsReadFromThePositionAndFailuresKeepTheList) {
    TMemoryStream stream;
    stream.WriteBytes(QByteArray("skip|one\r\ntwo"));
    // Skips the five bytes of "skip|"; loading goes from here to the end of the stream.
    stream.SetPosition(5);
    TStringList list;
    list.LoadFromStream(stream);
    EXPECT_EQ(Items(list), (QStringList{"one", "two"}));

    TMemoryStream out;
    out.WriteBytes("head:");
    list.SaveToStream(out);
    // Saving writes at the current position, and the last line gets a break although the input had
    // none.
    EXPECT_EQ(out.Bytes(), QByteArray("head:one\r\ntwo\r\n"));

    const QString missing = FDir.filePath(QStringLiteral("missing.txt"));
    EXPECT_THROW(list.LoadFromFile(missing), EFOpenError);
    // A file that can't be opened must not cost the list its items.
    EXPECT_EQ(Items(list), (QStringList{"one", "two"}));
    EXPECT_THROW(list.SaveToFile(FDir.filePath(QStringLiteral("no/such/dir.txt"))), EFCreateError);
}

} // namespace
