// The workflow objects as the component stream carries them between client and server, the
// link list's look-ups and removals, and the validation result's verdict.

#include "uZOLTWorkflowDefinition.h"

#include "RTL/ComponentStream.h"
#include "RTL/Streams.h"

#include <gtest/gtest.h>

namespace {

// A trigger leading through a decision to an end point.
void FillDefinition(TZOLTWorkflowDefinition &Def) {
    // Objects go in as A, B, C and links as A to B, then B to C. The test that uses this addresses
    // them by index, so the order matters: object 1 is the decision B and link 1 is B to C.
    Def.WorkflowID = QStringLiteral("8C1D5E0F7A2B4C3D9E4F5A6B7C8D9E01");
    Def.WorkflowName = QStringLiteral("Abnormal lab result follow-up");
    const struct {
        const char *ID;
        const char *DefinitionID;
        TZOLTWorkflowDefinitionObjType Type;
    } Objects[] = {{"A", "LABRESULTINCOMING", TZOLTWorkflowDefinitionObjType::otTrigger},
                   {"B", "IFABNORMAL", TZOLTWorkflowDefinitionObjType::otFlowControl},
                   {"C", "END", TZOLTWorkflowDefinitionObjType::otEndPoint}};
    for (const auto &O : Objects) {
        TZOLTWorkflowDefinitionObject *Object = Def.Objects()->Add();
        Object->ID = QLatin1String(O.ID);
        Object->DefinitionID = QLatin1String(O.DefinitionID);
        Object->ObjectType = O.Type;
        // Set to something other than a null QRect, so that a null one after the round trip shows
        // that the stream left the position out.
        Object->PosAndSize = QRect(10, 20, 150, 50);
    }
    Def.Objects()->GetItem(1)->Comment = QStringLiteral("Only abnormal results go on");
    TZOLTWorkflowDefinitionLink *AB = Def.Links()->Add();
    AB->ObjectID1 = QStringLiteral("A");
    AB->ObjectID2 = QStringLiteral("B");
    // One end of each link gets an explicit connection point, the target end here and the source
    // end on the next link; the opposite ends keep their defaults.
    AB->ObjectConnectionPoint2 = TZOLTWorkflowDefinitionLinkConnPoint::lcpTop;
    TZOLTWorkflowDefinitionLink *BC = Def.Links()->Add();
    BC->ObjectID1 = QStringLiteral("B");
    BC->ObjectConnectionPoint1 = TZOLTWorkflowDefinitionLinkConnPoint::lcpBottom;
    BC->ObjectID2 = QStringLiteral("C");
}

// Converts the binary stream to its text form, with lines such as "ObjectType = otFlowControl", so
// that a test can search for what was written and in which notation.
QString AsText(const QByteArray &Binary) {
    TBytesStream In(Binary);
    TMemoryStream Out;
    ObjectBinaryToText(In, Out);
    return QString::fromLatin1(Out.Bytes());
}

} // namespace

TEST(WorkflowDefinition, TravelsWholeWithEnumerationsByNameAndNoPositions) {
    TZOLTWorkflowDefinition Def;
    FillDefinition(Def);
    const QByteArray Stream = ZOLTWorkflowWriteComponent(&Def);
    // Fatal on failure, because the conversion to text below needs a binary component stream,
    // which opens with this signature.
    ASSERT_TRUE(Stream.startsWith("TPF0"));
    const QString Text = AsText(Stream);
    EXPECT_TRUE(Text.contains(QStringLiteral("ObjectType = otFlowControl"))) << qPrintable(Text);
    EXPECT_TRUE(Text.contains(QStringLiteral("ObjectConnectionPoint1 = lcpBottom")));
    EXPECT_FALSE(Text.contains(QStringLiteral("PosAndSize")));

    TZOLTWorkflowDefinition Back;
    ZOLTWorkflowReadComponent(Stream, &Back);
    EXPECT_EQ(Back.WorkflowID, Def.WorkflowID);
    EXPECT_EQ(Back.WorkflowName, Def.WorkflowName);
    // ASSERT rather than EXPECT, since the loop below indexes items 0 to 2 and must not run on a
    // shorter collection.
    ASSERT_EQ(Back.Objects()->Count(), 3);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Back.Objects()->GetItem(I)->ID, Def.Objects()->GetItem(I)->ID);
        EXPECT_EQ(Back.Objects()->GetItem(I)->DefinitionID,
                  Def.Objects()->GetItem(I)->DefinitionID);
        EXPECT_EQ(Back.Objects()->GetItem(I)->ObjectType, Def.Objects()->GetItem(I)->ObjectType);
        EXPECT_EQ(Back.Objects()->GetItem(I)->PosAndSize, QRect());
    }
    EXPECT_EQ(Back.Objects()->GetItem(1)->Comment, QStringLiteral("Only abnormal results go on"));
    ASSERT_EQ(Back.Links()->Count(), 2);
    EXPECT_EQ(Back.Links()->GetItem(0)->ObjectConnectionPoint2,
              TZOLTWorkflowDefinitionLinkConnPoint::lcpTop);
    EXPECT_EQ(Back.Links()->GetItem(1)->ObjectConnectionPoint1,
              TZOLTWorkflowDefinitionLinkConnPoint::lcpBottom);
    // Def still has its rectangles while Back has null ones, so equal bytes also show that the
    // position has no influence on the stream.
    EXPECT_EQ(ZOLTWorkflowWriteComponent(&Back), Stream) << "the same bytes once more";
}

TEST(WorkflowDefinition, TheCatalogueAndResultsTravelTooAndStreamsAreNotMistaken) {
    TZOLTWorkflowAvailableObjects Catalogue;
    auto *Action = Catalogue.Actions()->Add();
    Action->ID = QStringLiteral("CREATETASK");
    Action->Name = QStringLiteral("Create a task");
    Action->Target = TZOLTWorkflowAvailableActionRunAt::wastServer;
    // A collection inside an item of another collection: the variable has to come back under the
    // same action, not merely somewhere in the catalogue.
    auto *Accepted = Action->VariablesAccepted()->Add();
    Accepted->ID = QStringLiteral("USERID");
    Accepted->Required = true;
    Catalogue.EndPoints()->Add()->ID = QStringLiteral("END");
    const QByteArray Stream = ZOLTWorkflowWriteComponent(&Catalogue);
    EXPECT_TRUE(AsText(Stream).contains(QStringLiteral("Target = wastServer")));

    TZOLTWorkflowAvailableObjects Back;
    ZOLTWorkflowReadComponent(Stream, &Back);
    ASSERT_EQ(Back.Actions()->Count(), 1);
    EXPECT_EQ(Back.Actions()->GetItem(0)->Target, TZOLTWorkflowAvailableActionRunAt::wastServer);
    ASSERT_EQ(Back.Actions()->GetItem(0)->VariablesAccepted()->Count(), 1);
    EXPECT_TRUE(Back.Actions()->GetItem(0)->VariablesAccepted()->GetItem(0)->Required);
    // Starts as otTrigger so that otEndPoint afterwards can only have been written by FindByID.
    // The argument may be left out, as the NOSUCH look-up does.
    TZOLTWorkflowDefinitionObjType Kind = TZOLTWorkflowDefinitionObjType::otTrigger;
    ASSERT_TRUE(Back.FindByID(QStringLiteral("END"), &Kind));
    EXPECT_EQ(Kind, TZOLTWorkflowDefinitionObjType::otEndPoint);
    EXPECT_FALSE(Back.FindByID(QStringLiteral("NOSUCH")));

    TZOLTWorkflowDefinition Def;
    // These bytes are well formed, but their root is a catalogue and not a definition, so the
    // reader refuses them with a read error.
    EXPECT_THROW(ZOLTWorkflowReadComponent(Stream, &Def), EReadError);
    // The length is 4 bytes of signature, 1 control byte and 7 letters, 12 in all. Here any
    // Exception will do, not just EReadError.
    EXPECT_THROW(ZOLTWorkflowReadComponent(QByteArray("TPF0\x04garbage", 12), &Def), Exception);
}

TEST(WorkflowDefinition, RemovingAnObjectFreesEveryLinkTouchingIt) {
    TZOLTWorkflowDefinition Def;
    // X is at either end of three links; Y-Z does not touch it.
    const char *Pairs[][2] = {{"X", "Y"}, {"Y", "Z"}, {"Z", "X"}, {"X", "W"}};
    // The links get the indexes 0 for X-Y, 1 for Y-Z, 2 for Z-X and 3 for X-W, which the checks
    // below rely on.
    for (const auto &P : Pairs) {
        TZOLTWorkflowDefinitionLink *Link = Def.Links()->Add();
        Link->ObjectID1 = QLatin1String(P[0]);
        Link->ObjectID2 = QLatin1String(P[1]);
        Link->DiagramObject = &Def;
    }
    TZOLTWorkflowDefinitionLinkSublist Found;
    // Link 1 does not touch X. If the search appended to the list instead of clearing it, the
    // count below would be 4 and not 3.
    Found.Add(Def.Links()->GetItem(1)); // cleared first
    Def.Links()->FindLinksWithObjectID(QStringLiteral("X"), &Found);
    ASSERT_EQ(Found.Count(), 3);
    EXPECT_EQ(Found.Items(0), Def.Links()->GetItem(0));
    // Matches keep the order of the collection: links 0, 2 and 3 land at positions 0, 1 and 2.
    EXPECT_EQ(Found.Items(2), Def.Links()->GetItem(3));

    // Found still points at the three links removed here, so nothing may read through it from this
    // point on.
    Def.Links()->RemoveObjectByID(QStringLiteral("X"));
    ASSERT_EQ(Def.Links()->Count(), 1);
    EXPECT_EQ(Def.Links()->GetItem(0)->ObjectID1, QStringLiteral("Y"));
    EXPECT_EQ(Def.Links()->GetItem(0)->ObjectID2, QStringLiteral("Z"));

    // A try block instead of EXPECT_THROW because the message text is compared as well. FAIL
    // covers the case where nothing is raised.
    try {
        Def.Links()->FindLinksWithObjectID(QStringLiteral("Y"), nullptr);
        FAIL() << "no result list";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("ResultList cannot be nil!"));
    }
}

TEST(WorkflowDefinition, WarningsAloneStillValidate) {
    TZOLTWorkflowDefinitionValidatorResults Results;
    EXPECT_TRUE(Results.ValidatedSuccessfully());
    // The last argument is the object the issue belongs to; it is read back as ObjectID after the
    // round trip.
    Results.Warnings()->Add(QStringLiteral("NOLINKS"), QStringLiteral("Alone"), QString(),
                            QStringLiteral("A"));
    EXPECT_TRUE(Results.ValidatedSuccessfully());

    TZOLTWorkflowDefinitionValidatorResults Back;
    ZOLTWorkflowReadComponent(ZOLTWorkflowWriteComponent(&Results), &Back);
    ASSERT_EQ(Back.Warnings()->Count(), 1);
    EXPECT_EQ(Back.Warnings()->GetItem(0)->ObjectID, QStringLiteral("A"));
    // The warning is still in the list, so this single error is what turns the verdict.
    Back.Errors()->Add(QStringLiteral("NOTRIGGER"), QStringLiteral("None"), QString(), QString());
    EXPECT_FALSE(Back.ValidatedSuccessfully());
}
