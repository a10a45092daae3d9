// The E&M element catalogue: its lists as templates store them, and the look-ups the template
// editor and the exam frames use.
#include "QStringPrinting.h"

#include "uEandMItems.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Pins down the element catalogue: which lists exist and in what order, what each holds, and how
// elements are found and named. The table describes the fourteen lists by their size and their
// first and last element, and a digest covers everything in between. Each test builds its own
// catalogue, so they share only the constant table and can run in any order. Identifiers are the
// key throughout; names and groups may repeat between lists.
struct ListCase {
    TEandMListKind Kind;
    const char *ClassName;
    const char *ListName;
    int Count;
    const char *FirstName;
    const char *FirstID;
    const char *LastName;
    const char *LastID;
};

// The row order is the expected order of the lists, and a row's index is used as the list's index.
// The first three rows are the lists with check boxes and the other eleven are exams, a split the
// test below makes by index, so a row put in among the first three would shift it.
const ListCase ListCases[] = {
    {TEandMListKind::HPI, "TEandMHPIItems", "HPI", 9, "Location",
     "9574A2529917470DB87554F0C9322818", ">= 3 conditions", "F529C214A6B54C318E56F6D829980034"},
    {TEandMListKind::ROS, "TEandMROSItems", "ROS", 15, "Constitutional",
     "A1584AB708634A76A6D722CA6A39BDB0", "\"All others negative\"",
     "E1814DEFA404441A8D920DA0FB7BB5B6"},
    {TEandMListKind::History, "TEandMHistoryItems", "History", 3, "Past medical",
     "21368878F6AE4C0CB7F733B9719B96E3", "Social", "14AABEDEBEA849D18AD536BDD3EDB3CC"},
    {TEandMListKind::Skin, "TEandMSkinItems", "Exam: Skin", 25, "3 or more vitals",
     "D48DB91A85A04314AF662BF857523ED0", "Mood", "10508C9DC3FB4192AAE340405E2CC461"},
    {TEandMListKind::Resp, "TEandMRespItems", "Exam: Respiratory", 24, "3 or more vitals",
     "791CC14791FD46F681D872C90E7B7BB0", "Mood", "BBC7ABB686F349E48E2B1F825C3BB77C"},
    {TEandMListKind::Psychiatric, "TEandMPsychiatricItems", "Exam: Psychiatric", 15,
     "3 or more vitals", "E8C0ABAB2CCB4AD386879C02FBEA3B36", "Mood",
     "D62FC72CBC14456EBB2FB8FEB8361F11"},
    {TEandMListKind::Neuro, "TEandMNeuroItems", "Exam: Neurological", 25, "3 or more vitals",
     "70FEBE33DC7A47538DE3D4E5D810BA4F", "Coordination", "E337466C5417497F8A9E3906C7230314"},
    {TEandMListKind::Musc, "TEandMMuscItems", "Exam: Musculoskeletal", 39, "3 or more vitals",
     "F038519C8B3D490FA8BDFF0A018865A9", "Mood", "701D6BFAFCE34F389A36B9C68AAD8C09"},
    {TEandMListKind::HLI, "TEandMHLIItems", "Exam: Hematologic / Lymphatic / Immunologic", 21,
     "3 or more vitals", "E775E46DB48444BA883D7390CD9DED12", "Mood",
     "2DC305B2923E4D6DBE4FE9061AB61956"},
    {TEandMListKind::Geni, "TEandMGeniItems", "Exam: Genitourinary", 36, "3 or more vitals",
     "F1BD2442FC38498AB1873283C171EA60", "Mood", "DFE683FA268045568D6303BC4F59BE7E"},
    {TEandMListKind::GeneralMS, "TEandMGeneralMSItems", "Exam: General Multi-System", 60,
     "3 or more vital signs", "10C80246E7334413B50501412C836075", "Tend",
     "EA2F8125A7BA4C39BEE8F228D96EB95B"},
    {TEandMListKind::Eyes, "TEandMEyesItems", "Exam: Eyes", 14, "Visual acuity",
     "851BD8BB11524A1087414EFF60F18C7F", "Mood", "BDA322BDB318499787DDF29327AA254D"},
    {TEandMListKind::ENT, "TEandMENTItems", "Exam: ENT", 27, "3 or more vital signs",
     "27FBDACB5DF54C10A4FED1EB168918FA", "Mood", "C31CB5F39C56429F90E15C0B3C68D746"},
    {TEandMListKind::Cardiovascular, "TEandMCardiovascularItems", "Exam: Cardiovascular", 27,
     "3 or more vital signs", "5686FC2584E74CFF91215F31F566EF01", "Mood",
     "CEECEFE232C449B4BC911D99AD53FEDB"},
};

TEST(EandMItems, MasterListHoldsTheFourteenListsInOrder) {
    const TEandMMasterList Master;
    // Stops the test on a mismatch, since the loop would otherwise read past the end of the table.
    ASSERT_EQ(Master.Count(), static_cast<int>(std::size(ListCases)));
    int Total = 0;
    for (int Index = 0; Index < Master.Count(); ++Index) {
        const ListCase &Case = ListCases[Index];
        const TEandMItemList *List = Master.Items(Index);
        SCOPED_TRACE(Case.ClassName);
        EXPECT_EQ(List->Kind(), Case.Kind);
        EXPECT_EQ(List->ClassName(), QLatin1String(Case.ClassName));
        EXPECT_EQ(List->ItemListName, QLatin1String(Case.ListName));
        // Also has to stop the test: the last element is fetched at Case.Count - 1, which must
        // exist.
        ASSERT_EQ(List->Count(), Case.Count);
        EXPECT_EQ(List->Items(0)->ItemName, QLatin1String(Case.FirstName));
        EXPECT_EQ(List->Items(0)->UniqueID, QLatin1String(Case.FirstID));
        EXPECT_EQ(List->Items(Case.Count - 1)->ItemName, QLatin1String(Case.LastName));
        EXPECT_EQ(List->Items(Case.Count - 1)->UniqueID, QLatin1String(Case.LastID));
        // Indexes 0 to 2 are HPI, ROS and History.
        const bool CheckBoxes = Index < 3;
        for (int Item = 0; Item < List->Count(); ++Item) {
            const TEandMItem *Element = List->Items(Item);
            // Each element points back to the list that holds it, which the look-up tests use to
            // tell lists apart.
            EXPECT_EQ(Element->Owner, List);
            // Together with the next line this demands exactly one of the two element types, so a
            // list can't mix them. The exam frames cast their elements to the node type without a
            // check of their own.
            EXPECT_EQ(dynamic_cast<const TEandMItemWithCheckBox *>(Element) != nullptr, CheckBoxes);
            EXPECT_EQ(dynamic_cast<const TEandMItemWithNode *>(Element) != nullptr, !CheckBoxes);
            if (CheckBoxes) {
                // Check box elements lie flat in their list, with neither a group path nor a
                // marker.
                EXPECT_TRUE(Element->Group.isEmpty());
                EXPECT_EQ(Element->CustomData, 0);
            }
        }
        Total += List->Count();
    }
    // The sum of the counts in the table: 27 in the first three lists and 313 in the exams.
    EXPECT_EQ(Total, 340);
}

// Templates store the identifiers: one changed character would orphan stored template items.
TEST(EandMItems, CatalogueIsUnchanged) {
    // One digest over every element in catalogue order. It changes with any list name, group,
    // element name, identifier or marker, and also when elements are merely reordered. A failure
    // doesn't say which element differs, so a deliberate change to the catalogue needs a new
    // expected value here.
    const TEandMMasterList Master;
    QCryptographicHash Hash(QCryptographicHash::Sha256);
    for (int Index = 0; Index < Master.Count(); ++Index)
        for (int Item = 0; Item < Master.Items(Index)->Count(); ++Item) {
            const TEandMItem *Element = Master.Items(Index)->Items(Item);
            // Every element gives one line, such as
            // "HPI->Location|9574A2529917470DB87554F0C9322818|0". The line's layout is part of the
            // digest, as is the UTF-8 encoding, so neither can change without changing the
            // expected value.
            Hash.addData(QStringLiteral("%1|%2|%3\n")
                             .arg(Element->FlatItemName(), Element->UniqueID)
                             .arg(Element->CustomData)
                             .toUtf8());
        }
    EXPECT_EQ(QString::fromLatin1(Hash.result().toHex()),
              QStringLiteral("fe6d962bab3b48337dc3895576c9f6712aa5a18581ee361f0b0a45631cef70d8"));
}

// Uniqueness has to hold over the whole catalogue and not just within a list, because the master
// look-up is given an identifier without saying which list it belongs to.
TEST(EandMItems, IdentifiersAreUpperCaseHexAndUniqueAcrossLists) {
    const TEandMMasterList Master;
    // Anchored at both ends, so exactly 32 digits and capitals A to F pass; braces, hyphens or
    // lower case would fail.
    static const QRegularExpression HexID(QStringLiteral("^[0-9A-F]{32}$"));
    QSet<QString> Seen;
    for (int Index = 0; Index < Master.Count(); ++Index)
        for (int Item = 0; Item < Master.Items(Index)->Count(); ++Item) {
            const QString &ID = Master.Items(Index)->Items(Item)->UniqueID;
            EXPECT_TRUE(HexID.match(ID).hasMatch()) << ID.toStdString();
            // Tested before the insert, as the set would otherwise already contain the identifier.
            EXPECT_FALSE(Seen.contains(ID)) << ID.toStdString();
            Seen.insert(ID);
            // So every identifier is found in its own list and in no other.
            EXPECT_EQ(Master.FindItemByUniqueID(ID)->Owner, Master.Items(Index));
        }
    // A set drops duplicates, so reaching the full total confirms that no two elements share an
    // identifier.
    EXPECT_EQ(Seen.size(), 340);
}

// Identifiers are compared as plain text, with no change of case and no stripping of braces, so a
// caller has to pass one in its stored form. A miss gives null, both from the whole catalogue and
// from a single list.
TEST(EandMItems, LookUpIsExactAndCaseSensitive) {
    const TEandMMasterList Master;
    const QString Location = QStringLiteral("9574A2529917470DB87554F0C9322818");
    ASSERT_NE(Master.FindItemByUniqueID(Location), nullptr);
    EXPECT_EQ(Master.FindItemByUniqueID(Location)->ItemName, QStringLiteral("Location"));
    EXPECT_EQ(Master.FindItemByUniqueID(Location.toLower()), nullptr);
    EXPECT_EQ(Master.FindItemByUniqueID(QStringLiteral("{") + Location + QStringLiteral("}")),
              nullptr);
    EXPECT_EQ(Master.FindItemByUniqueID(QString()), nullptr);

    // The list is picked by its class, so the caller needs no index.
    const TEandMItemList *HPI = Master.FindItemListByType<TEandMHPIItems>();
    ASSERT_NE(HPI, nullptr);
    EXPECT_NE(HPI->FindByUniqueID(Location), nullptr);
    EXPECT_EQ(HPI->FindByUniqueID(QStringLiteral("9574a2529917470db87554f0c9322818")), nullptr);
    // An element of another list is not this list's.
    EXPECT_EQ(HPI->FindByUniqueID(QStringLiteral("69A82A0BA55E447B899E2A0D4A1431A0")), nullptr);
}

// Both exams have an element called "General appearance" in a group of the same name. Neither name
// nor group can therefore identify an element; only the identifier and the owning list tell the
// two apart.
TEST(EandMItems, EqualNamesInTwoExamsAreTwoElements) {
    const TEandMMasterList Master;
    const TEandMItemList *Skin = Master.FindItemListByType<TEandMSkinItems>();
    const TEandMItemList *Resp = Master.FindItemListByType<TEandMRespItems>();
    ASSERT_TRUE(Skin && Resp);
    const TEandMItem *InSkin =
        Master.FindItemByUniqueID(QStringLiteral("42E9072EE878422983A9528AA70B1A8D"));
    const TEandMItem *InResp =
        Master.FindItemByUniqueID(QStringLiteral("DB805025DA36424D927BC6E4AA33A5A1"));
    ASSERT_TRUE(InSkin && InResp);
    // Comparing owners shows that the look-up went to the right exam, which the equal names below
    // could not show.
    EXPECT_EQ(InSkin->Owner, Skin);
    EXPECT_EQ(InResp->Owner, Resp);
    EXPECT_EQ(InSkin->Group, InResp->Group);
    EXPECT_EQ(InSkin->ItemName, QStringLiteral("General appearance"));
    EXPECT_EQ(InResp->ItemName, InSkin->ItemName);
}

// The parts are joined by "->", and each "~" in the group path becomes one as well. "Exam:
// Musculoskeletal", "Musculoskeletal~Head and Neck" and "Inspection" thus give four parts. An
// element without a group gets no empty part, so "HPI" and "Location" give "HPI->Location".
TEST(EandMItems, FlatItemNameJoinsListGroupPathAndName) {
    const TEandMMasterList Master;
    // The rows cover elements with no group, with one level and with two, and names that contain
    // quotes or end in a colon, which pass through as they are.
    struct {
        const char *UniqueID;
        const char *Flat;
    } const Cases[] = {
        {"9574A2529917470DB87554F0C9322818", "HPI->Location"},
        {"69A82A0BA55E447B899E2A0D4A1431A0", "ROS->Skin"},
        {"E1814DEFA404441A8D920DA0FB7BB5B6", "ROS->\"All others negative\""},
        {"BB4DEBFD5789476CB4AD7361C5E4E7B2", "History->Family"},
        {"03955DEB6A4548EFA4FC42BD26205CCC",
         "Exam: Musculoskeletal->Musculoskeletal->Head and Neck->Inspection"},
        {"B09C42A0EEE6449C8D1336066BB63ED7",
         "Exam: Skin->Skin->Inspection of skin in area of:->Head"},
        {"CEECEFE232C449B4BC911D99AD53FEDB",
         "Exam: Cardiovascular->Neurological / Psychiatric->Mood"},
    };
    for (const auto &Case : Cases) {
        const TEandMItem *Item = Master.FindItemByUniqueID(QLatin1String(Case.UniqueID));
        // Stops before the element is used; the identifier in the message tells which row failed.
        ASSERT_NE(Item, nullptr) << Case.UniqueID;
        EXPECT_EQ(Item->FlatItemName(), QString::fromUtf8(Case.Flat));
    }
}

// The exam frames take a group's marker from its first element; all must agree.
TEST(EandMItems, ElementsOfOneGroupShareTheirMarker) {
    const TEandMMasterList Master;
    const QSet<int> Markers = {0, 253, 254, 255};
    for (int Index = 0; Index < Master.Count(); ++Index) {
        // Made anew for each list, since groups of the same name in two exams may carry different
        // markers.
        QHash<QString, int> MarkerOf;
        const TEandMItemList *List = Master.Items(Index);
        for (int Item = 0; Item < List->Count(); ++Item) {
            const TEandMItem *Element = List->Items(Item);
            EXPECT_TRUE(Markers.contains(Element->CustomData));
            // For a group not seen yet the default is the element's own marker, so the first
            // element agrees with itself. After that the stored value counts: if the first has 254
            // and the next 255, Marker is 254 and the comparison fails.
            const int Marker = MarkerOf.value(Element->Group, Element->CustomData);
            EXPECT_EQ(Element->CustomData, Marker) << Element->FlatItemName().toStdString();
            // Replaces the stored marker, so each element is compared with the one before it in
            // its group. A single odd element in the middle is then reported twice, once for
            // itself and once for its successor.
            MarkerOf.insert(Element->Group, Element->CustomData);
        }
    }
    const TEandMItem *HeadNeck =
        Master.FindItemByUniqueID(QStringLiteral("03955DEB6A4548EFA4FC42BD26205CCC"));
    ASSERT_NE(HeadNeck, nullptr);
    // The element's group is a sub-group, and its marker is one of the non-zero ones.
    EXPECT_EQ(HeadNeck->CustomData, 254);
    EXPECT_EQ(
        Master.FindItemByUniqueID(QStringLiteral("5A91E9DBA90B4076AA360B58C9D5C90F"))->CustomData,
        253);
}

// A list can be made without the master catalogue and then extended. The new element has to behave
// like the built-in ones in look-up, type and flat name.
TEST(EandMItems, ListsStandAloneAndAddElements) {
    auto Musc = CreateEandMItemList(TEandMListKind::Musc);
    EXPECT_EQ(Musc->ItemListName, QStringLiteral("Exam: Musculoskeletal"));
    EXPECT_EQ(Musc->Count(), 39);
    // The group path is given with "~", as the built-in elements have it. The result is the new
    // element's index, which is the count before the call because elements are added at the end:
    // 39 here.
    const int Index = Musc->AddNewItem(QStringLiteral("Extra~Part"),
                                       QStringLiteral("00000000000000000000000000000001"),
                                       QStringLiteral("Närbild"), 7);
    EXPECT_EQ(Index, 39);
    const TEandMItem *Added =
        Musc->FindByUniqueID(QStringLiteral("00000000000000000000000000000001"));
    ASSERT_NE(Added, nullptr);
    // The list decides the element type, so an addition to an exam list gets a node like its
    // neighbours.
    EXPECT_NE(dynamic_cast<const TEandMItemWithNode *>(Added), nullptr);
    EXPECT_EQ(Added->CustomData, 7);
    // Shows the path split at "~", the list's name put in front and the letter outside ASCII kept
    // intact.
    EXPECT_EQ(Added->FlatItemName(), QStringLiteral("Exam: Musculoskeletal->Extra->Part->Närbild"));
}

} // namespace
