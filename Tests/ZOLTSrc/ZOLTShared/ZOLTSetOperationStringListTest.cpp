/*
 * Checks that the string list behaves as a sorted set that ignores case, and that its set
 * operations work against a plain list, which may be unsorted and hold repeats. Fill loads either
 * kind of list and Text joins the outcome with commas, so one string comparison covers order,
 * spelling and count.
 */
#include "uZOLTSetOperationStringList.h"

#include "RTL/Strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Fill(TStrings &List, const QStringList &Items) {
    List.Clear();
    for (const QString &S : Items)
        List.Add(S);
}

std::string Text(const TStrings &List) {
    return List.ToStringList().join(QLatin1Char(',')).toStdString();
}

TEST(ZOLTSetOperationStringListTest, IsASortedSetIgnoringCase) {
    TZOLTSetOperationStringList List;
    // The first spelling added wins: A keeps out the later a, and b keeps out B.
    Fill(List, {"b", "A", "a", "B", "c"});
    EXPECT_EQ(Text(List), "A,b,c");
}

TEST(ZOLTSetOperationStringListTest, Operations) {
    struct Case {
        QStringList Mine, Theirs;
        const char *Intersection, *Union, *Difference;
        bool Intersects;
    };
    // A string held by both lists takes the other list's spelling in the intersection and this
    // list's in the union: b,a with A,c gives A and a,b,c.
    const Case Cases[] = {
        {{"b", "a"}, {"A", "c"}, "A", "a,b,c", "b,c", true},
        {{"a", "b"}, {"b", "c"}, "b", "a,b,c", "a,c", true},
        {{"a"}, {"A"}, "A", "a", "", true},
        {{"a"}, {"b"}, "", "a,b", "a,b", false},
        {{}, {"b", "a"}, "", "a,b", "a,b", false},
        // The other list is a set too: its repeated entry counts once.
        {{"a"}, {"b", "B", "b"}, "", "a,b", "a,b", false},
        {{"a", "b", "c"}, {"C", "x", "b", "B"}, "b,C", "a,b,c,x", "a,x", true},
    };
    for (const Case &C : Cases) {
        TZOLTSetOperationStringList Mine;
        Fill(Mine, C.Mine);
        TStringList Theirs;
        Fill(Theirs, C.Theirs);
        TStringList Result;
        // The operations must replace what the result holds; this entry, or the previous
        // operation's answer, would otherwise show up in the text.
        Result.Add("left over");
        const std::string Label =
            C.Mine.join(',').toStdString() + " / " + C.Theirs.join(',').toStdString();

        Mine.Intersection(Theirs, Result);
        EXPECT_EQ(Text(Result), C.Intersection) << Label;
        Mine.Union(Theirs, Result);
        EXPECT_EQ(Text(Result), C.Union) << Label;
        Mine.SymmetricDifference(Theirs, Result);
        EXPECT_EQ(Text(Result), C.Difference) << Label;
        EXPECT_EQ(Mine.Intersects(Theirs), C.Intersects) << Label;
    }
}

TEST(ZOLTSetOperationStringListTest, ResultMayBeEitherOperand) {
    TZOLTSetOperationStringList Mine;
    Fill(Mine, {"a", "b"});
    TStringList Theirs;
    Fill(Theirs, {"b", "c"});
    // The result is also the operand, so the list must be read before it is overwritten. Theirs
    // becomes a,c, and the union below works on that.
    Mine.SymmetricDifference(Theirs, Theirs);
    EXPECT_EQ(Text(Theirs), "a,c");
    Mine.Union(Theirs, Mine);
    EXPECT_EQ(Text(Mine), "a,b,c");
}

} // namespace
