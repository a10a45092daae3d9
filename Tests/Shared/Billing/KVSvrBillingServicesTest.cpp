// The billing library's proxies, the default implementations a server builds on, and the schema
// clients' typed tables.

#include "BillingOperationRows.h"

#include "KVSvrBilling_Intf.h"
#include "ProcedureSvcBillingSchemaClient_Intf.h"
#include "VisitSchemaClient_Intf.h"

#include "LocalServerLogin.h"
#include "LoopbackChannel.h"
#include "PositionalTable.h"
#include "ProxyCallRecorder.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DADataTableRules.h"
#include "RO/RO.h"

#include <gtest/gtest.h>

TEST(KVSvrBillingProxies, EachOperationSendsItsNamesInTableOrder) {
    // The count is pinned because the check below walks the table itself and could not notice a
    // row missing from it.
    ASSERT_EQ(BillingOperationRows().size(), 54u);
    // One parameter of the library is a date-time.
    EXPECT_EQ(
        ExpectEachOperationSendsItsNames(QStringLiteral("KVSvrBilling"), BillingOperationRows()),
        QStringList{"LockTransactionsThrough.ThroughDate@"});
}

// The operation is spelled "Eligiblity" while its options type is spelled "Eligibility". The
// method's spelling is part of the request's name, so tidying it up would change what goes to the
// server.
TEST(KVSvrBillingProxies, TheMeaningfulUseReportTravelsUnderItsOwnSpelling) {
    const TRecordedProxyCall call =
        RecordProxyCall(IReportsBillingSvc::IID, OnProxy<IReportsBillingSvc>([](auto &s) {
                            TMeaningfulUseEligibilityReportOptions options;
                            s.MeaningfulUseEligiblityReport(&options);
                        }));
    EXPECT_EQ(call.Sent,
              QStringList{"KVSvrBilling/ReportsBillingSvc/MeaningfulUseEligiblityReport"});
}

TEST(KVSvrBillingProxies, DataServicesSendTheirInheritedOperationsUnderTheDataLibrary) {
    ASSERT_EQ(BillingDataServiceRows().size(), 13u);
    ExpectDataServicesSendUnderTheDataLibrary(BillingDataServiceRows());
}

namespace {

// A server that has built the procedure usage report alone: it answers a file ID, and sees
// what the caller's out-parameter held while the call was on its way.
class TUsageReport final : public TReportsBillingSvc_DefaultImpl {
public:
    // Keeps only the address of the caller's string, which must outlive the service. This works
    // because client and server share one process here.
    explicit TUsageReport(const QString *callersOut)
        : FCallersOut(callersOut) {}
    void ProcedureUsage(ProcedureUsageRptOpt *Options, QString &OutputFileID) override {
        // Recorded before anything can throw, so a failing call leaves its observation too.
        HeldDuringTheCall = *FCallersOut;
        // Patient 0 fails before the out-parameter is assigned, so no file ID is produced on that
        // path.
        if (Options->PatientID() == 0)
            throw EROException(QStringLiteral("Choose a patient"));
        OutputFileID = QStringLiteral("F-%1").arg(Options->PatientID());
    }
    // Static because the dispatcher's factory makes the service objects and the test holds no
    // pointer to them; each call overwrites the last value.
    static inline QString HeldDuringTheCall;

private:
    const QString *FCallersOut;
};

} // namespace

// Follows one string through the proxy: "left over" is already empty when the server looks at it,
// becomes "F-7" for patient 7, and is empty again after the failed call for patient 0.
TEST(KVSvrBillingDefaults, TheUsageReportAnswersInItsOutParameterAndHoldsNoneAfterAFailure) {
    QString fileID = QStringLiteral("left over");
    TRODispatcher dispatcher;
    dispatcher.RegisterInvokers(KVSvrBilling_Invokers());
    // The factory captures fileID by reference, which is why the string is declared ahead of the
    // dispatcher and so outlives it.
    dispatcher.RegisterService(QStringLiteral("ReportsBillingSvc"), [&fileID](TROServerSession &) {
        return TInterfacePtr<IInterface>(NewInterfaced<TUsageReport>(&fileID));
    });
    // The channel is built on the dispatcher itself, so calls pass through the binary message and
    // the invokers without a network.
    const TInterfacePtr<IROTransportChannel> channel(NewInterfaced<TLoopbackChannel>(dispatcher));
    const TInterfacePtr<IReportsBillingSvc> svc = CoReportsBillingSvc::Create(
        TInterfacePtr<IROMessage>(NewInterfaced<TROBinMessage>()), channel);

    ProcedureUsageRptOpt options;
    options.SetPatientID(7);
    svc->ProcedureUsage(&options, fileID);
    EXPECT_EQ(TUsageReport::HeldDuringTheCall, "");
    EXPECT_EQ(fileID, "F-7");

    // fileID still holds "F-7" at this point, so finding it empty afterwards shows that the failed
    // call cleared it.
    options.SetPatientID(0);
    EXPECT_EQ(LocalServerLogin::Raised([&] { svc->ProcedureUsage(&options, fileID); }),
              "EROException: Choose a patient");
    EXPECT_EQ(fileID, "");
    // The same proxy goes on: what the server has not built says so.
    TUB04Options form;
    // TUsageReport does not override UB04, so the default implementation answers, and its
    // exception reaches the client with class and message intact.
    EXPECT_EQ(LocalServerLogin::Raised([&] { svc->UB04(&form); }),
              "EROException: The operation ReportsBillingSvc.UB04 is not supported by this server");
}

TEST(KVSvrBillingSchemaClients, EveryRuleIsRegisteredUnderItsOwnID) {
    // The IDs are repeated as literals so that a changed constant fails here instead of agreeing
    // with itself.
    const struct {
        const char *Rule;
        const char *ExpectedRule;
        TGUID Interface;
        const char *ExpectedInterface;
    } tables[] = {
        {VisitSchemaClient::RID_PastProcedures, "{3AD2D5A2-ABCC-41CE-AE8B-7937B0B6867E}",
         VisitSchemaClient::IPastProcedures::IID, "{EA86F1CF-AA05-4F55-978F-841CB5B7B909}"},
        {VisitSchemaClient::RID_PastDiagCodes, "{A62F9C3C-BA8C-41A7-9F49-6983CD9A2807}",
         VisitSchemaClient::IPastDiagCodes::IID, "{C3299B5B-54D4-4183-99C8-ECEEFF752FEB}"},
        {ProcedureSvcBillingSchemaClient::RID_PROCNDCByProcCode,
         "{A338F3DA-AFB9-49AB-9F06-7B39BFF825F5}",
         ProcedureSvcBillingSchemaClient::IPROCNDCByProcCode::IID,
         "{12A81605-A7DA-430F-85DB-C2BE9EDA07F8}"},
    };
    for (const auto &t : tables) {
        // Wrapped in QLatin1String to compare the text; two bare char pointers would compare
        // addresses.
        EXPECT_EQ(QLatin1String(t.Rule), t.ExpectedRule);
        EXPECT_TRUE(DataTableRulesRegistered(QLatin1String(t.Rule))) << t.Rule;
        EXPECT_EQ(t.Interface, TGUID::FromString(QLatin1String(t.ExpectedInterface)));
    }
}

TEST(KVSvrBillingSchemaClients, APastVisitWithTwelveCodesGivesFourThroughItsInterface) {
    // Types and values grow side by side and must stay the same length: 3 leading columns, 4 names
    // and 12 codes make 19, with the codes at positions 7 to 18.
    std::vector<TDADataType> types{TDADataType::datInteger, TDADataType::datInteger,
                                   TDADataType::datDateTime};
    TDARow row{Variant(40), Variant(12), Variant(TDateTime(45334))};
    // The null is the middle name, which the null checks at the end of the test rely on.
    for (const Variant &name :
         {Variant(QStringLiteral("Samuel")), Variant(Null), Variant(QStringLiteral("Okoye")),
          Variant(QStringLiteral("Main Location"))}) {
        types.push_back(TDADataType::datString);
        row.push_back(name);
    }
    for (int i = 1; i <= 12; ++i) {
        types.push_back(TDADataType::datString);
        row.push_back(Variant(QStringLiteral("C%1").arg(i)));
    }
    TDAMemDataTable table;
    LoadByPosition(table, QStringLiteral("PastDiagCodes"), types, {row});
    // The typed interface belongs to these rules, so the ID is set before the table is asked for
    // it.
    table.SetBusinessRulesID(QLatin1String(VisitSchemaClient::RID_PastDiagCodes));
    TInterfacePtr<VisitSchemaClient::IPastDiagCodes> visit;
    ASSERT_TRUE(Supports(&table, visit));
    table.First();
    EXPECT_EQ(visit->GetTRANSACTIONIDValue(), 40);
    EXPECT_EQ(visit->GetVISITIDValue(), 12);
    EXPECT_EQ(visit->GetTRANSACTIONDATEValue().Value(), 45334.0);
    EXPECT_EQ(visit->GetFIRSTNAMEValue(), "Samuel");
    EXPECT_EQ(visit->GetLOCATIONNAMEValue(), "Main Location");
    EXPECT_EQ(visit->GetDIAGNOSISCODE1Value(), "C1");
    EXPECT_EQ(visit->GetDIAGNOSISCODE4Value(), "C4");
    // The interface ends with the fourth code: 11 typed columns, four operations each.
    EXPECT_EQ(std::size(VisitSchemaClient::PastDiagCodesFields), 20u);
    // Seven columns come before the codes, so position 11 holds the fifth one, the first that the
    // interface leaves out. It remains reachable through the table's fields, as C12 at position 18
    // shows.
    EXPECT_EQ(QLatin1String(VisitSchemaClient::PastDiagCodesFields[11].Name), "DIAGNOSISCODE5");
    EXPECT_EQ(table.Fields()[18]->AsString(), "C12");

    // False changes nothing, a null column stays null; true clears.
    table.Edit();
    visit->SetMIDDLENAMEIsNull(false);
    EXPECT_TRUE(visit->GetMIDDLENAMEIsNull());
    visit->SetDIAGNOSISCODE2IsNull(true);
    EXPECT_TRUE(visit->GetDIAGNOSISCODE2IsNull());
    // Passing false after a clear does not bring "C2" back.
    visit->SetDIAGNOSISCODE2IsNull(false);
    EXPECT_TRUE(visit->GetDIAGNOSISCODE2IsNull());
    // Drops the edit, so the cleared code is never posted.
    table.Cancel();
}

// The row gives its values in layout order, with the quantity at position 5. Writing through the
// typed interface must therefore show up in that field of the table.
TEST(KVSvrBillingSchemaClients, TheNDCPresetsReadAndWriteTheirNumbersByPosition) {
    TDAMemDataTable table;
    LoadByPosition(
        table, QStringLiteral("PROCNDCByProcCode"),
        {TDADataType::datString, TDADataType::datInteger, TDADataType::datString,
         TDADataType::datString, TDADataType::datString, TDADataType::datFloat,
         TDADataType::datCurrency},
        {{Variant(QStringLiteral("D1")), Variant(37),
          Variant(QStringLiteral("Dexamethasone 4 mg/mL")), Variant(QStringLiteral("63323016501")),
          Variant(QStringLiteral("ML")), Variant(1.0), Variant(Currency::FromRaw(23500))}});
    table.SetBusinessRulesID(QLatin1String(ProcedureSvcBillingSchemaClient::RID_PROCNDCByProcCode));
    TInterfacePtr<ProcedureSvcBillingSchemaClient::IPROCNDCByProcCode> preset;
    ASSERT_TRUE(Supports(&table, preset));
    table.First();
    EXPECT_EQ(preset->GetNDCNUMBERValue(), "63323016501");
    // The price is built from a raw integer and compared without a tolerance, so any rounding on
    // the way would fail.
    EXPECT_EQ(preset->GetNDCUNITPRICEValue(), Currency::FromRaw(23500)) << "the price is exact";
    table.Edit();
    preset->SetNDCQUANTITYValue(2.5);
    preset->SetNDCQUANTITYQUALIsNull(true);
    table.Post();
    // Read from the table by position, not through the interface, so a setter bound to the wrong
    // column would be caught.
    EXPECT_EQ(table.Fields()[5]->AsFloat(), 2.5);
    EXPECT_TRUE(preset->GetNDCQUANTITYQUALIsNull());
}

// A window's table made from the layout: the typed columns first, the provider's name built on
// the client and never sent back.
TEST(KVSvrBillingSchemaClients, TheCalculatedDoctorNameIsNeverDeliveredOrSent) {
    // The delivered list is the layout without its calculated column. It ends with LOCATIONNAME
    // and serves below as the header of the stream.
    const std::vector<TDAFieldInfo> delivered =
        DADeliveredFields(VisitSchemaClient::PastProceduresFields);
    ASSERT_EQ(delivered.size(), 8u);
    EXPECT_EQ(delivered.back().Name, "LOCATIONNAME");

    TDAMemDataTable table;
    table.SetLogicalName(QStringLiteral("PastProcedures"));
    // The table gets the full layout, DOCTORNAME included, so it has one column that the stream
    // does not fill.
    DACreateSchemaFields(table, VisitSchemaClient::PastProceduresFields);
    // Set before loading, so the name can be worked out for the loaded rows: "Whitfield" and
    // "Helen" give "Whitfield, Helen".
    table.OnCalcFields = [](TDataSet *ds) {
        ds->FieldByName(QStringLiteral("DOCTORNAME"))
            ->SetAsString(ds->FieldByName(QStringLiteral("LASTNAME"))->AsString() +
                          QStringLiteral(", ") +
                          ds->FieldByName(QStringLiteral("FIRSTNAME"))->AsString());
    };
    // The stream as the server sends it: the delivered columns by name, no DOCTORNAME.
    TDAStreamWriter writer;
    writer.BeginDataset(QStringLiteral("PastProcedures"), delivered);
    // The values follow the order of the delivered fields. WriteRow gets a bare pointer without a
    // length, so the row must hold a value for each of the eight.
    const TDARow row{Variant(1),
                     Variant(TDateTime(45334)),
                     Variant(QStringLiteral("Helen")),
                     Variant(QStringLiteral("R")),
                     Variant(QStringLiteral("Whitfield")),
                     Variant(QStringLiteral("99214")),
                     Variant(QStringLiteral("Office visit, established patient, moderate")),
                     Variant(QStringLiteral("Main Location"))};
    writer.WriteRow(row.data());
    writer.EndDataset();
    const TDAStreamReader reader(writer.Finish());
    table.LoadStreamedDataset(reader.ReadDataset(QStringLiteral("PastProcedures")), false);

    table.SetBusinessRulesID(QLatin1String(VisitSchemaClient::RID_PastProcedures));
    TInterfacePtr<VisitSchemaClient::IPastProcedures> past;
    ASSERT_TRUE(Supports(&table, past));
    table.First();
    EXPECT_EQ(past->GetPROCEDURECODEValue(), "99214");
    EXPECT_EQ(table.FieldByName(QStringLiteral("DOCTORNAME"))->AsString(), "Whitfield, Helen");
    // Neither loading nor calculating the name counts as a change.
    EXPECT_EQ(table.GetDelta()->Count(), 0);

    table.Edit();
    // A delivered column is changed so that there is something to send; it plays no part in the
    // name, which must read the same after the post.
    past->SetLOCATIONNAMEValue(QStringLiteral("North Clinic"));
    table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("DOCTORNAME"))->AsString(), "Whitfield, Helen");
    const std::unique_ptr<TDADelta> delta = table.GetDelta();
    ASSERT_EQ(delta->Count(), 1);
    QStringList sent;
    for (const TDAFieldInfo &f : delta->Fields())
        sent << f.Name;
    EXPECT_FALSE(sent.contains(u"DOCTORNAME")) << sent.join(u' ').toStdString();
    // The delta describes all eight delivered columns, though only one was edited.
    EXPECT_EQ(sent.size(), 8);
}
