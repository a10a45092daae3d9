/*
 * Checks that a component with a nested collection can be written as form text and read back
 * unchanged. A small workflow definition and its item class are declared with their published
 * properties, and a fixed text shows the exact form expected. The first test goes from object to
 * text, into a second object and to text again; the second feeds in text that fails while parsing
 * and text that fails while being read.
 */
#include "uZOLTLib.h"

#include "RTL/Collections.h"
#include "RTL/ComponentStream.h"
#include "RTL/Components.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class TFlowObjectType { otTrigger, otFlowControl, otAction, otEndPoint };
// The names stand in the order of the enumerators, since the text form carries the name while the
// field holds the value. A new enumerator needs its name at the same position.
const TEnumInfo FlowObjectTypeInfo(QStringLiteral("TFlowObjectType"),
                                   {"otTrigger", "otFlowControl", "otAction", "otEndPoint"});

class TFlowObject : public TCollectionItem {
    KV_CLASS(TFlowObject, TCollectionItem)
public:
    QString FID;
    TFlowObjectType FObjectType = TFlowObjectType::otTrigger;
    QString FComment;
};
// The properties are written in the order given here, so swapping two of them changes the text
// that the test compares byte for byte.
KV_BEGIN_CLASS(TFlowObject, TCollectionItem)
    .Property("ID", &TFlowObject::FID)
    .Enum("ObjectType", FlowObjectTypeInfo, &TFlowObject::FObjectType)
    .Property("Comment", &TFlowObject::FComment);
KV_END_CLASS

// Shaped as the workflow definitions the server streams.
class TFlowDefinition : public TComponent {
    KV_CLASS(TFlowDefinition, TComponent)
public:
    explicit TFlowDefinition(TComponent *owner = nullptr)
        : TComponent(owner) {}
    QString FWorkflowID;
    QString FWorkflowName;
    // Holds the class info of its items, so an item can be added without naming its type, as both
    // Add and the reader do.
    TOwnedCollection FObjects{this, TFlowObject::StaticClassInfo()};
    // The getter is const, but reading a definition has to fill the collection, hence the cast.
    TOwnedCollection *Objects() const { return const_cast<TOwnedCollection *>(&FObjects); }
};
KV_BEGIN_CLASS(TFlowDefinition, TComponent)
    .Property("WorkflowID", &TFlowDefinition::FWorkflowID)
    .Property("WorkflowName", &TFlowDefinition::FWorkflowName)
    .Property("Objects", &TFlowDefinition::Objects);
KV_END_CLASS

const TClassRegistrar FlowClasses({&TFlowDefinition::StaticClassInfo()});

// The first item has no Comment line because an empty string is left out, while ObjectType is
// written even when it is otTrigger, the first value. Characters outside plain printable text
// stand as numbers: #8211 is the en dash (U+2013) and #13#10 the line break within the comment.
const char *const FlowText = "object Flow: TFlowDefinition\n"
                             "  WorkflowID = '2B7F'\n"
                             "  WorkflowName = 'Intake '#8211' new patient'\n"
                             "  Objects = <\n"
                             "    item\n"
                             "      ID = 'T1'\n"
                             "      ObjectType = otTrigger\n"
                             "    end\n"
                             "    item\n"
                             "      ID = 'A1'\n"
                             "      ObjectType = otAction\n"
                             "      Comment = 'line 1'#13#10'line 2'\n"
                             "    end>\n"
                             "end\n";

} // namespace

TEST(ZOLTLibComponentString, WritesAndReadsTheTextForm) {
    TFlowDefinition flow;
    flow.SetName(QStringLiteral("Flow"));
    flow.FWorkflowID = QStringLiteral("2B7F");
    flow.FWorkflowName = QString::fromUtf8("Intake – new patient");
    auto *trigger = static_cast<TFlowObject *>(flow.FObjects.Add());
    trigger->FID = QStringLiteral("T1");
    auto *action = static_cast<TFlowObject *>(flow.FObjects.Add());
    action->FID = QStringLiteral("A1");
    action->FObjectType = TFlowObjectType::otAction;
    action->FComment = QStringLiteral("line 1\r\nline 2");

    const QByteArray text = ZOLTLib::ComponentToString(&flow);
    EXPECT_EQ(text, QByteArray(FlowText));

    TFlowDefinition back;
    back.FObjects.Add(); // replaced, not added to
    ZOLTLib::ComponentFromString(text, &back);
    EXPECT_EQ(back.Name(), QStringLiteral("Flow"));
    EXPECT_EQ(back.FWorkflowName, flow.FWorkflowName);
    // Two and not three: the item added beforehand was cleared when the collection was read.
    ASSERT_EQ(back.FObjects.Count(), 2);
    EXPECT_EQ(back.FObjects.ItemsAs<TFlowObject>(1)->FObjectType, TFlowObjectType::otAction);
    EXPECT_EQ(back.FObjects.ItemsAs<TFlowObject>(1)->FComment, action->FComment);
    // Writing the copy again catches a difference in any written property, also those not compared
    // one by one above.
    EXPECT_EQ(ZOLTLib::ComponentToString(&back), text);
}

TEST(ZOLTLibComponentString, BadTextRaisesAndReadsNothing) {
    TFlowDefinition flow;
    flow.FWorkflowID = QStringLiteral("keep");
    EXPECT_THROW(
        ZOLTLib::ComponentFromString("object Flow: TFlowDefinition\n  WorkflowID = \n", &flow),
        EParserError);
    // The missing value is found while the text is parsed, before any property is set, so the old
    // value stays.
    EXPECT_EQ(flow.FWorkflowID, QStringLiteral("keep"));
    // This text parses, but the item class has no property Nope, so the error comes from the
    // reading step and has another type.
    EXPECT_THROW(ZOLTLib::ComponentFromString(
                     "object Flow: TFlowDefinition\n  Objects = <\n    item\n      Nope = 1\n"
                     "    end>\nend\n",
                     &flow),
                 EReadError);
}
