/*
 * Loads a contract library at run time and checks that its entries can be looked up while it is
 * loaded, and not before or afterwards. Registered() asks each registry for one known entry and
 * lists the hits.
 */
#include "RO/RO.h"

#include "ContractOrders.h"

#include <QLibrary>

#include <gtest/gtest.h>

// A contract unit registers while its library is loaded, and only then.

namespace {

constexpr TGUID ModuleSvcID{"{5D6E2A10-3B4C-4F8E-9A7B-1C2D3E4F5A6B}"};
constexpr TGUID ModuleEvtID{"{6E7F3B21-4C5D-4A9F-8B6C-2D3E4F5A6B7C}"};

// The order of the lookups matters: the result is compared with a list written in the same order.
QStringList Registered() {
    QStringList found;
    if (FindROClass(QStringLiteral("TModuleRecord")))
        found << "TModuleRecord";
    if (FindROClass(QStringLiteral("TModuleRecords")))
        found << "TModuleRecords";
    if (FindExceptionClass(QStringLiteral("EModuleFailed")))
        found << "EModuleFailed";
    if (FindProxyClass(ModuleSvcID))
        found << "ModuleSvc proxy";
    if (FindEventWriterClass(ModuleEvtID))
        found << "ModuleEvt writer";
    if (FindEventInvokerClass(QStringLiteral("ModuleEvt")))
        found << "ModuleEvt invoker";
    if (FindROEnum(QStringLiteral("TModuleKind")))
        found << "TModuleKind";
    return found;
}

} // namespace

TEST(ContractRegistrar, RegistersOnLoadAndUnregistersOnUnload) {
    // No server invoker: that is for a serving program to hand its dispatcher.
    const QStringList all{"TModuleRecord",   "TModuleRecords",   "EModuleFailed",
                          "ModuleSvc proxy", "ModuleEvt writer", "ModuleEvt invoker",
                          "TModuleKind"};
    EXPECT_EQ(Registered(), QStringList());
    // The second round shows that unloading left nothing behind that stops the same names from
    // registering again.
    for (int round = 0; round < 2; ++round) {
        QLibrary module(QStringLiteral(KVTESTMODULE_PATH));
        ASSERT_TRUE(module.load()) << module.errorString().toStdString();
        EXPECT_EQ(Registered(), all);
        EXPECT_EQ(GetEnumWireName(QStringLiteral("TModuleKind"), QStringLiteral("mkTwo")), "mkTwo");
        // Has to run while the module is loaded; once is enough, as both rounds load the same
        // library.
        if (round == 0)
            CheckContractOrders({"KVTestModuleLib"}, false);
        ASSERT_TRUE(module.unload());
        EXPECT_EQ(Registered(), QStringList());
    }
}
