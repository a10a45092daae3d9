/*
 * Checks the list of setup steps and the setup item. Steps are added as classes and found by the
 * text their static PlugInID returns, so two classes with one ID cannot share a list. The item
 * test copies from a plain item and then from a setup item, to show which fields each source can
 * supply.
 */
#include "ZOLT.InitialSetup.Include.Client.h"
#include "uZOLTInitialSetupClientInclude.h"

#include "ExceptionText.h"

#include <gtest/gtest.h>

namespace {

int OfficesRuns = 0;

class TOfficesStep : public TZOLTInitialSetupPlugIn {
public:
    static QString PlugInID() { return QStringLiteral("0FF1CE00000000000000000000000001"); }

protected:
    void DoExecute() override { ++OfficesRuns; }
};

// Redefines only DoExecute, so PlugInID is inherited from TOfficesStep and Add sees the same ID
// twice.
class TOfficesAgainStep : public TOfficesStep {
protected:
    void DoExecute() override {}
};

class TProvidersStep : public TZOLTInitialSetupPlugIn {
public:
    static QString PlugInID() { return QStringLiteral("9A0F1DE5000000000000000000000002"); }

protected:
    void DoExecute() override {}
};

TEST(InitialSetupTest, StepsAreRunByTheirID) {
    TZOLTInitialSetupPlugInList List;
    const auto Offices = ZOLTInitialSetupPlugInClassOf<TOfficesStep>();
    List.Add(Offices);
    EXPECT_EQ(Raised([&] { List.Add(ZOLTInitialSetupPlugInClassOf<TOfficesAgainStep>()); }),
              "Duplicates not allowed");

    // The counter is shared by the whole process, so it starts from zero here to hold when the
    // test is repeated.
    OfficesRuns = 0;
    EXPECT_TRUE(List.RunPlugIn(TOfficesStep::PlugInID()));
    EXPECT_FALSE(List.RunPlugIn(TProvidersStep::PlugInID()));
    EXPECT_EQ(OfficesRuns, 1);

    // Removing a class that was never added leaves the list as it was.
    List.Remove(ZOLTInitialSetupPlugInClassOf<TProvidersStep>());
    EXPECT_EQ(List.Count(), 1);
    List.Remove(Offices);
    EXPECT_EQ(List.Count(), 0);
    EXPECT_FALSE(List.RunPlugIn(TOfficesStep::PlugInID()));
    // Still 1, as the run after Remove found no step.
    EXPECT_EQ(OfficesRuns, 1);
}

TEST(InitialSetupTest, ItemAssignCopiesItsFlagsOnlyFromASetupItem) {
    EXPECT_EQ(ZOLTInitialSetupClientConsts().ItemTypeID,
              QStringLiteral("336A736E43BA4594A7E28D13ECAB0944"));
    TZOLTInitialSetupItem Item;
    Item.Required = true;
    Item.IsComplete = true;
    TZOLTPlugInItem Plain;
    Plain.Title = QStringLiteral("Offices");
    Item.Assign(Plain);
    EXPECT_EQ(Item.Title, QStringLiteral("Offices"));
    EXPECT_TRUE(Item.Required);
    EXPECT_TRUE(Item.IsComplete);

    // Create hands back a base pointer, so the cast below proves that the object made is a setup
    // item.
    const auto Copy = Item.Create();
    Copy->Assign(Item);
    const auto *SetupCopy = dynamic_cast<const TZOLTInitialSetupItem *>(Copy.get());
    ASSERT_NE(SetupCopy, nullptr);
    EXPECT_TRUE(SetupCopy->Required);
    EXPECT_TRUE(SetupCopy->IsComplete);
}

} // namespace
