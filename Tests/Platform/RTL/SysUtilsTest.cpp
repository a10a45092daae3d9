#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(Exceptions, KeepTheMessageAsRaised) {
    try {
        throw EConvertError(QStringLiteral("Ünïcode 'text' stays as raised"));
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ünïcode 'text' stays as raised"));
        EXPECT_STREQ(e.what(), "Ünïcode 'text' stays as raised");
        EXPECT_EQ(e.ClassName(), QStringLiteral("EConvertError"));
    }
}

TEST(Exceptions, AbortIsSilentAndCatchableAsItsOwnClass) {
    try {
        Abort();
    } catch (const EAbort &e) {
        EXPECT_EQ(e.ClassName(), QStringLiteral("EAbort"));
        EXPECT_EQ(e.Message(), QStringLiteral("Operation aborted"));
    }
}

TEST(Exceptions, CloneAndThrowKeepTheDynamicType) {
    std::unique_ptr<Exception> saved;
    try {
        throw EInOutError(QStringLiteral("disk full"), 112);
    } catch (const Exception &e) {
        saved = e.Clone();
    }
    ASSERT_TRUE(saved);
    try {
        saved->Throw();
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.ErrorCode(), 112);
        EXPECT_EQ(e.Message(), QStringLiteral("disk full"));
    }
    EXPECT_THROW(EReadError(QStringLiteral("x")).Clone()->Throw(), EFilerError);
    EXPECT_THROW(EArgumentOutOfRangeException(QStringLiteral("x")).Throw(), EArgumentException);
}

TEST(Exceptions, SetMessageUpdatesWhat) {
    Exception e(QStringLiteral("first"));
    e.SetMessage(QStringLiteral("second"));
    EXPECT_STREQ(e.what(), "second");
}

} // namespace
