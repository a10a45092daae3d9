/*
 * Compares two people member by member through gtest, so one run reports each member that differs
 * and not just the first.
 */
#include "ClinicPersonCheck.h"

#include <gtest/gtest.h>

void ExpectSamePerson(const TClinicPerson &a, const TClinicPerson &b) {
    EXPECT_EQ(a.PersonID(), b.PersonID());
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Address()->First(), b.Address()->First());
    EXPECT_EQ(a.Address()->Last(), b.Address()->Last());
    EXPECT_EQ(a.Colour(), b.Colour());
    EXPECT_EQ(a.Active(), b.Active());
    EXPECT_EQ(a.Balance(), b.Balance());
    EXPECT_EQ(a.Changed().Value(), b.Changed().Value());
    EXPECT_EQ(a.Photo()->Bytes(), b.Photo()->Bytes());
    EXPECT_EQ(a.Note().AsString(), b.Note().AsString());
    // Equal text could come from variants of different types, so the type is compared too.
    EXPECT_EQ(a.Note().VarType(), b.Note().VarType());
    EXPECT_EQ(a.Key(), b.Key());
    EXPECT_EQ(a.Big(), b.Big());
    EXPECT_EQ(a.Ratio(), b.Ratio());
    EXPECT_EQ(a.Code(), b.Code());
    // ASSERT leaves the function when the counts differ, so the loop never indexes past the
    // shorter list.
    ASSERT_EQ(a.Tags()->Count(), b.Tags()->Count());
    for (int i = 0; i < a.Tags()->Count(); ++i)
        EXPECT_EQ(a.Tags()->GetItems(i).toStdString(), b.Tags()->GetItems(i).toStdString());
}
