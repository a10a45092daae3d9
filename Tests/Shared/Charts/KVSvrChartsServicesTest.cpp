// The EMR library's proxies, the default implementations a server builds on, and the schema
// clients' typed tables.

#include "ChartsOperationRows.h"

#include "AllergyQuickSchemaClient_Intf.h"
#include "DrugSchemaClient_Intf.h"
#include "ImageTemplateSchemaClient_Intf.h"
#include "KVSvrCharts_Intf.h"

#include "LoopbackChannel.h"
#include "PositionalTable.h"
#include "ProxyCallRecorder.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "RO/RO.h"

#include <gtest/gtest.h>

// The row count is asserted before any operation is sent, so a table that has lost rows fails here
// instead of passing with fewer operations tried. A row added or taken away needs this number
// changed with it.
TEST(KVSvrChartsProxies, EachOperationSendsItsNamesInTableOrderAndDatesAsDateTimes) {
    ASSERT_EQ(ChartsOperationRows().size(), 162u);
    ExpectEachOperationSendsItsNames(QStringLiteral("KVSvrCharts"), ChartsOperationRows());
}

// These rows stand in a table of their own because their requests are expected under the data
// library's name and not under KVSvrCharts. The count of 32 guards the table in the same way as
// above.
TEST(KVSvrChartsProxies, DataServicesSendTheirInheritedOperationsUnderTheDataLibrary) {
    ASSERT_EQ(ChartsDataServiceRows().size(), 32u);
    ExpectDataServicesSendUnderTheDataLibrary(ChartsDataServiceRows());
}

namespace {

// A server that has built two handlers of the service and no more.
class TTwoHandlers final : public TDrugCheckSvc_DefaultImpl {
public:
    std::unique_ptr<TDrugCheckList> DrugCheckByPatient(qint32, const QString &) override {
        // The exception has to cross the binary message and be raised again at the proxy, so both
        // its class and its text are compared there.
        throw ERefillRequestAlreadyRespondedTo(QStringLiteral("Answered on 3 March"));
    }
    std::unique_ptr<TDrugCheckList> DrugCheckQuick(TZOLTStringArray *) override { return nullptr; }
};

// Turns what a call raises into one line, "class: message", so a refusal can be compared as plain
// text. Exception and its descendants are caught; anything else passes through and fails the
// calling test.
QString Outcome(const std::function<void()> &call) {
    try {
        call();
    } catch (const Exception &e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("nothing raised");
}

} // namespace

TEST(KVSvrChartsDefaults, AnOverriddenHandlerAnswersAndEveryOtherOperationIsNotSupported) {
    TRODispatcher dispatcher;
    dispatcher.RegisterInvokers(KVSvrCharts_Invokers());
    dispatcher.RegisterService(QStringLiteral("DrugCheckSvc"), [](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TTwoHandlers>());
    });
    // The channel hands the proxy's request to the dispatcher within the process, so calls still
    // go through the binary message without a network. The dispatcher is declared first and is
    // therefore destroyed after the channel and the proxy.
    const TInterfacePtr<IROTransportChannel> channel(NewInterfaced<TLoopbackChannel>(dispatcher));
    const TInterfacePtr<IDrugCheckSvc> svc =
        CoDrugCheckSvc::Create(TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()), channel);

    // The server's refusal arrives as its own class, which a caller can tell from the others.
    try {
        svc->DrugCheckByPatient(7, QStringLiteral("D1"));
        ADD_FAILURE() << "nothing raised";
    } catch (const ERefillRequestAlreadyRespondedTo &e) {
        EXPECT_EQ(e.Message(), "Answered on 3 March");
    }
    // The same proxy goes on: a null list comes back null, and what was not built says so.
    TZOLTStringArray drugs;
    drugs.Add(QStringLiteral("D1"));
    EXPECT_EQ(svc->DrugCheckQuick(&drugs), nullptr);
    const QString notSupported = QStringLiteral(
        "EROException: The operation DrugCheckSvc.FormularyCheck is not supported by this server");
    // The same refusal is asked for twice, and a working call follows, to show that a raised
    // exception leaves the proxy usable.
    EXPECT_EQ(Outcome([&] { svc->FormularyCheck(7, QStringLiteral("D1")); }), notSupported);
    EXPECT_EQ(Outcome([&] { svc->FormularyCheck(7, QStringLiteral("D1")); }), notSupported);
    EXPECT_EQ(svc->DrugCheckQuick(nullptr), nullptr);
}

namespace {

// The manager's table with columns named by position only: row 1 filled, row 2 all Null.
void LoadAllergyQuickFixture(TDAMemDataTable &table) {
    // The order of the columns is the contract here: the typed accessors find ALLERGYQUICKID,
    // ALLERGYTO and ALLERGYTYPE at positions 0, 1 and 2.
    LoadByPosition(table, QStringLiteral("AllergyQuickManager"),
                   {TDADataType::datString, TDADataType::datString, TDADataType::datString},
                   {{Variant(QStringLiteral("Q1")), Variant(QStringLiteral("Penicillin ü")),
                     Variant(QStringLiteral("D"))},
                    {Variant(Null), Variant(Null), Variant(Null)}});
}

} // namespace

TEST(KVSvrChartsSchemaClients, EveryRuleIsRegisteredUnderItsOwnID) {
    for (const char *rid :
         {ImageTemplateSchemaClient::RID_ImageTemplateManager,
          ImageTemplateSchemaClient::RID_ImageTemplateEditor,
          AllergyQuickSchemaClient::RID_AllergyQuickEditor,
          AllergyQuickSchemaClient::RID_AllergyQuickManager, DrugSchemaClient::RID_DrugsNDCManager})
        EXPECT_TRUE(DataTableRulesRegistered(QLatin1String(rid))) << rid;
    // The loop would still pass if a constant and its registration changed together, so the
    // identifiers are also compared with literal text.
    EXPECT_EQ(QLatin1String(AllergyQuickSchemaClient::RID_AllergyQuickManager),
              "{9B65834F-AB2C-4FAB-A31D-B34D026CE2A6}");
    EXPECT_EQ(AllergyQuickSchemaClient::IAllergyQuickManager::IID,
              TGUID::FromString(QStringLiteral("{23F73F5A-441C-43D2-8717-55DFEC02B493}")));
    EXPECT_EQ(DrugSchemaClient::IDrugsNDCManager::IID,
              TGUID::FromString(QStringLiteral("{1B707E45-069E-497B-BC09-9C1DF4B3BEEF}")));
}

TEST(KVSvrChartsSchemaClients, TheQuickListManagerReadsByPositionAndClearsNothingOnFalse) {
    TDAMemDataTable table;
    LoadAllergyQuickFixture(table);
    // The rules ID is what ties the plain table to its typed interface, so it is set before
    // Supports asks for that interface.
    table.SetBusinessRulesID(QLatin1String(AllergyQuickSchemaClient::RID_AllergyQuickManager));
    TInterfacePtr<AllergyQuickSchemaClient::IAllergyQuickManager> quick;
    ASSERT_TRUE(Supports(&table, quick));

    table.First();
    EXPECT_EQ(quick->GetALLERGYQUICKIDValue(), "Q1");
    EXPECT_EQ(quick->GetALLERGYTOValue(), QStringLiteral("Penicillin ü"));
    EXPECT_EQ(quick->GetALLERGYTYPEValue(), "D");

    table.Edit();
    // Passing false must leave the stored value alone; passing true, two lines on, is what clears
    // a field.
    quick->SetALLERGYTOIsNull(false);
    EXPECT_EQ(quick->GetALLERGYTOValue(), QStringLiteral("Penicillin ü"));
    quick->SetALLERGYTYPEIsNull(true);
    EXPECT_TRUE(quick->GetALLERGYTYPEIsNull());
    quick->SetALLERGYTOValue(QStringLiteral("Latex"));
    table.Post();
    // Reading the field by index, past the typed interface, shows that the setter wrote to the
    // second column.
    EXPECT_EQ(table.Fields()[1]->AsString(), "Latex");

    table.Next();
    EXPECT_TRUE(quick->GetALLERGYQUICKIDIsNull());
    table.Edit();
    // On a field that is already Null, false must not turn Null into an empty text.
    quick->SetALLERGYQUICKIDIsNull(false);
    EXPECT_TRUE(quick->GetALLERGYQUICKIDIsNull());
    table.Cancel();
}
