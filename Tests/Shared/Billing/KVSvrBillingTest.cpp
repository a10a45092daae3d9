// The billing contract held by a module: its registrations come and go with the module, and
// every class travels through the binary message and keeps the orders written down for it.

#include "BillingContractModule.h"

#include "ContractOrders.h"
#include "ContractTestSupport.h"

#include "uZOLTGlobals.h"

#include "DA/DADataTableRules.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QSet<QString> RegisteredNames() {
    QSet<QString> names;
    for (const TClassInfo *cls : RegisteredROClasses())
        names.insert(cls->ClassName());
    return names;
}

// The 16 services' interfaces in the order they register, and the schema clients' rule IDs.
const char *const ServiceIIDs[] = {
    "{A45CBBE0-AF10-491A-B458-F4AE41C3E1B1}", "{D85BE2C3-B0A5-4070-A907-F911CA06E745}",
    "{083B66B7-03CF-4E43-B035-5840162070C4}", "{178BB5DC-4275-4397-9282-1C555D0CB9B6}",
    "{8F224131-AC79-4AFB-87D0-5840F7E0C674}", "{C38A3092-00DC-44CC-90CE-CE3123C7D4DC}",
    "{889C6774-0130-4243-81E1-BDD9C99FFD9C}", "{F4995C95-5A66-4BA0-B3A8-2344BEAF722F}",
    "{9085409B-407F-4FA9-BE7C-F621F4284975}", "{F0618220-4605-4080-ACCD-8868A7FBC590}",
    "{3E000CEB-A2C8-44C9-97E7-3121A22D1128}", "{E94B27E2-9105-4524-AD7C-08F06EA91792}",
    "{B7D2E0C0-593D-4637-B34D-3D8AACE18F01}", "{378F624F-BA8E-4BA1-B980-96AE83B9CDA3}",
    "{D52B55AF-6CA4-46FA-AA8F-EDBB104A5847}", "{C2D95146-31FF-4FDE-902C-E7C5B5596230}",
};
const char *const RuleIDs[] = {"{3AD2D5A2-ABCC-41CE-AE8B-7937B0B6867E}",
                               "{A62F9C3C-BA8C-41A7-9F49-6983CD9A2807}",
                               "{A338F3DA-AFB9-49AB-9F06-7B39BFF825F5}"};

// The proxies and table rules registered now, by ID.
QStringList RegisteredProxiesAndRules() {
    QStringList found;
    for (const char *iid : ServiceIIDs)
        if (FindProxyClass(TGUID::FromString(QLatin1String(iid))))
            found << QLatin1String(iid);
    for (const char *rid : RuleIDs)
        if (DataTableRulesRegistered(QLatin1String(rid)))
            found << QLatin1String(rid);
    return found;
}

} // namespace

// The other suites hold the module only while they run, so this one starts without it.
TEST(BillingContractModule, RegistersEveryTypeProxyAndRuleOnceWhileLoadedAndAgainAfterAReload) {
    // The client's other contracts are the library's, registered as the program starts; a call
    // into it keeps it loaded from the start whatever the linker keeps.
    (void)ZOLTGlobals();
    const QSet<QString> before = RegisteredNames();
    // The names are free among the client's other contracts, which are all registered here.
    for (const QString &name : BillingClassNames())
        EXPECT_FALSE(before.contains(name)) << name.toStdString() << " is already taken";
    for (const QString &name : BillingEnumNames())
        EXPECT_EQ(FindROEnum(name), nullptr) << name.toStdString();
    EXPECT_EQ(RegisteredProxiesAndRules(), QStringList());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first load" : "second load");
        QLibrary module(QStringLiteral(KVBILLINGMODULE_PATH));
        ASSERT_TRUE(module.load()) << module.errorString().toStdString();

        const QList<const TClassInfo *> classes = RegisteredROClasses();
        EXPECT_EQ(classes.size(), before.size() + 43);
        for (const QString &name : BillingClassNames()) {
            const TClassInfo *cls = FindROClass(name);
            ASSERT_NE(cls, nullptr) << name.toStdString();
            EXPECT_EQ(std::count(classes.begin(), classes.end(), cls), 1) << name.toStdString();
            EXPECT_EQ(ROCreateInstance(*cls)->ClassName(), name);
        }
        for (const QString &name : BillingEnumNames())
            EXPECT_NE(FindROEnum(name), nullptr) << name.toStdString();
        EXPECT_EQ(
            GetEnumWireName(QStringLiteral("TAuditTrailStatus"), QStringLiteral("atsUnprocessed")),
            "atsUnprocessed");
        EXPECT_EQ(RegisteredProxiesAndRules().size(), 19);

        ASSERT_TRUE(module.unload());
        EXPECT_EQ(RegisteredNames(), before);
        for (const QString &name : BillingEnumNames())
            EXPECT_EQ(FindROEnum(name), nullptr) << name.toStdString();
        // Rules left behind would make a table of a later window call into unloaded code.
        EXPECT_EQ(RegisteredProxiesAndRules(), QStringList());
    }
}

using KVSvrBillingContract = BillingContractTest;

TEST_F(KVSvrBillingContract, EveryClassRoundTripsThroughTheBinaryMessage) {
    for (const QString &name : BillingClassNames()) {
        SCOPED_TRACE(name.toStdString());
        CheckContractRoundTrip(Class(name));
    }
}

TEST_F(KVSvrBillingContract, EveryStructureAndEnumerationKeepsItsWrittenDownOrders) {
    QStringList structs, enums;
    for (const TContractOrderItem &item : ReadContractOrders(QStringLiteral("KVSvrBilling")))
        (item.Kind == u"struct" ? structs : enums) << item.Name;
    EXPECT_EQ(structs, BillingStructureNames());
    EXPECT_EQ(enums, BillingEnumNames());
    CheckContractOrders({QStringLiteral("KVSvrBilling")}, false);
}
