#include "uMain.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(KelvaSvcTestWindow, ShowsTheInstanceAndOffersHelpOnlyWhenThereIsAHelpFile) {
    TfrmMain plain{QString(), QString()};
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Kelvaro Client Service"));
    EXPECT_EQ(plain.InstanceLabel()->text(), QStringLiteral("Using InstanceID: <none>"));
    EXPECT_EQ(plain.HelpLink(), nullptr);

    QTemporaryDir dir;
    const QString help = dir.filePath(QStringLiteral("KELVA.CHM"));
    QFile(help).open(QIODevice::WriteOnly);
    TfrmMain withHelp(QStringLiteral("B"), help);
    EXPECT_EQ(withHelp.InstanceLabel()->text(), QStringLiteral("Using InstanceID: B"));
    ASSERT_NE(withHelp.HelpLink(), nullptr);
    EXPECT_EQ(withHelp.HelpLink()->text(), QStringLiteral("Click here for more information"));
}

} // namespace
