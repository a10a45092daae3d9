// Diagnosis codes against KVLocalServer: the manager search of "DiagnosisSvc", its duplicate
// counts and conversion rules, the lookups module and the drop-down's query, with the helpers
// (pointer letters, code without its point, the conversion text).

#include "InsuranceTestSuite.h"

#include "DiagnosisCodeLib.h"
#include "DiagnosisLib.h"
#include "uDiagnosisData.h"
#include "uDiagnosisDataIncludeShared.h"
#include "uDiagnosisSvcClient.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Runs the diagnosis service and the queries against the test server. The two helpers flatten
// their rows into string lists, so one comparison checks the content, the number and the order of
// the rows.
class DiagnosisEndToEnd : public TInsuranceTestSuite {
protected:
    // The base class sets up first; the login value for the diagnosis data is then put on top of
    // that.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        Login().Values[DiagnosisDataIncludeShared().DataID()] = 0xF;
    }
    // Code, type and image index of each row.
    static QStringList Manager(const TDiagnosisManagerSearch &Search) {
        // Sends the search through a client of its own and decodes the returned stream. The
        // unique_ptr frees the stream at the end of the call, after the rows have been turned into
        // text.
        TDiagnosisSvcClient Client;
        // The service takes a pointer to a non-const search, while the helper takes a const
        // reference; the cast bridges the two.
        const std::unique_ptr<TROBinaryMemoryStream> Stream =
            Client.Svc()->DiagnosisManager(const_cast<TDiagnosisManagerSearch *>(&Search));
        const TDAStreamedDataset Data =
            TDAStreamReader(Stream->Bytes()).ReadDataset(QStringLiteral("DiagnosisManager"));
        QStringList Rows;
        // The columns are read by position, so a change to the column order of the server's
        // dataset changes these strings. A row for J45 reads "J45/10/1".
        for (const auto &Row : Data.Rows)
            Rows << VarToStr(Row[1]) + QLatin1Char('/') + VarToStr(Row[3]) + QLatin1Char('/') +
                        VarToStr(Row[6]);
        return Rows;
    }
    // Opens the query through the same function the drop-down uses and collects the codes in the
    // order of the rows.
    static QStringList DropDown(const QString &Typed, const QString &CodeType) {
        TZOLTAbstractQuery Query;
        OpenDiagnosisDropDownQuery(Query, Typed, CodeType);
        QStringList Codes;
        for (Query.First(); !Query.Eof(); Query.Next())
            Codes << Query.FieldByName(QStringLiteral("DiagnosisCode"))->AsString();
        return Codes;
    }
};

TEST_F(DiagnosisEndToEnd, TheManagerMatchesCodeNameStatusAndCodeSet) {
    struct TCase {
        const char *Code;
        const char *Name;
        TZOLTManagerSearchActive Status;
        TDiagnosisManagerSearchCodeType Type;
        QStringList Expected;
    };
    using A = TZOLTManagerSearchActive;
    using C = TDiagnosisManagerSearchCodeType;
    // The code and the name match without regard to case. J45.40 is the inactive code, so it is
    // missing from the active searches and is the only row of the inactive one. The percent sign
    // and the underscore are looked for as plain characters; as SQL wildcards they would match
    // nearly every row.
    const TCase Cases[] = {
        {"J45", "", A::siActiveOnly, C::ctICD10, {"J45/10/1", "J45.20/10/0", "J45.909/10/0"}},
        {"j45", "", A::siInactiveOnly, C::ctAny, {"J45.40/10/0"}},
        {"J45", "", A::siActiveOnly, C::ctICD9, {}},
        {"", "ASTHMA", A::siActiveOnly, C::ctAny,
         {"195967001/SM/0", "493.90/9/0", "J45/10/1", "J45.20/10/0", "J45.909/10/0"}},
        {"", "asthma", A::siAll, C::ctICD9, {"493.90/9/0"}},
        {"%", "", A::siAll, C::ctAny, {}},
        {"", "_", A::siAll, C::ctAny, {}},
    };
    for (const TCase &Case : Cases) {
        // A new search for each case, so no criterion carries over from the one before.
        TDiagnosisManagerSearch Search;
        Search.SetDiagnosisCode(QString::fromUtf8(Case.Code));
        Search.SetDiagnosisName(QString::fromUtf8(Case.Name));
        Search.SetActiveStatus(Case.Status);
        Search.SetCodeType(Case.Type);
        EXPECT_EQ(Manager(Search), Case.Expected) << Case.Code << "|" << Case.Name;
    }
}

TEST_F(DiagnosisEndToEnd, DuplicatesAreCountedWithOrWithoutThePoint) {
    TDiagnosisSvcClient Client;
    // The blanks around the code, its case and its point make no difference: " e11.9 " and "E119"
    // both find the one stored code.
    EXPECT_EQ(Client.Svc()->DuplicateCodeCheck(QStringLiteral(" e11.9 ")), 1);
    EXPECT_EQ(Client.Svc()->DuplicateCodeCheck(QStringLiteral("E119")), 1);
    // The whole code is compared, so a longer code with the same beginning is no duplicate. Names
    // follow the same rule below: "Coug" does not count as "cough".
    EXPECT_EQ(Client.Svc()->DuplicateCodeCheck(QStringLiteral("E11.99")), 0);
    EXPECT_EQ(Client.Svc()->DuplicateNameCheck(QStringLiteral("cough")), 1);
    EXPECT_EQ(Client.Svc()->DuplicateNameCheck(QStringLiteral("Coug")), 0);
}

TEST_F(DiagnosisEndToEnd, ConversionRulesComeInTheServersOrder) {
    TDiagnosisSvcClient Client;
    // Fetches the rules for a code and turns them into the text shown to the user. The list is
    // freed when the lambda returns; the text no longer needs it.
    const auto Text = [&Client](const char *Code) {
        const std::unique_ptr<TDiagnosisConversionRuleList> Rules =
            Client.Svc()->GetConversionRuleList(QString::fromUtf8(Code));
        return DiagnosisConversionText(Rules.get());
    };
    EXPECT_EQ(Text(""), QStringLiteral("There is no map data for this code."));
    EXPECT_EQ(Text("999.99"), QStringLiteral("There is no map data for this code."));
    // A code that has a rule saying it has no equivalent reads differently from a code without
    // rules, such as 999.99 above.
    EXPECT_EQ(Text("E849.0"), QStringLiteral("There is no equivalent code for this source code."));
    EXPECT_EQ(Text("250.00"),
              QStringLiteral("Exact mapping: E119 Type 2 diabetes mellitus without complications"));
    // The source code is found without its point as well. The second target has no name to show,
    // so its line ends with the blank after the code.
    EXPECT_EQ(Text("49390"),
              QStringLiteral("Approximate mapping: J45909 Unspecified asthma, uncomplicated\n"
                             "Approximate mapping: J45998 "));

    // Looks at the rules themselves, because the text does not show the IDs of the target codes.
    const std::unique_ptr<TDiagnosisConversionRuleList> Rules =
        Client.Svc()->GetConversionRuleList(QStringLiteral("V70.0"));
    // An ASSERT, because the lines below read items 0 and 1.
    ASSERT_EQ(Rules->Count(), 2);
    EXPECT_EQ(Rules->GetItems(0)->TargetCode(), QStringLiteral("Z0000"));
    ASSERT_EQ(Rules->GetItems(0)->TargetCodeIDList()->Count(), 1);
    EXPECT_EQ(Rules->GetItems(0)->TargetCodeIDList()->GetItems(0), 44);
    EXPECT_TRUE(Rules->GetItems(1)->Approx());
    EXPECT_FALSE(Rules->GetItems(1)->NoMap());
}

TEST_F(DiagnosisEndToEnd, TheLookupsAndTheDropDownQuery) {
    TdatDiagnosisData Data;
    ASSERT_TRUE(Data.LookupDiagnosis(46));
    EXPECT_EQ(Data.qryDiagCode->FieldByName(QStringLiteral("DiagnosisCode"))->AsString(),
              QStringLiteral("250.00"));
    // A failed lookup closes the query, so the row of 46 found before cannot be read as if it were
    // the answer.
    EXPECT_FALSE(Data.LookupDiagnosis(9999));
    EXPECT_FALSE(Data.qryDiagCode->Active());
    // The lookup by code has a query of its own, apart from the one used by ID.
    ASSERT_TRUE(Data.LookupDiagnosisByCode(QStringLiteral("I10")));
    EXPECT_EQ(Data.qryDiagCodeByCode->FieldByName(QStringLiteral("CodeType"))->AsString(),
              QStringLiteral("10"));

    EXPECT_EQ(DropDown(QStringLiteral("j45"), QStringLiteral("10")),
              (QStringList{"J45", "J45.20", "J45.909"}))
        << "active codes of the set, the typed text anywhere";
    EXPECT_TRUE(DropDown(QStringLiteral("J45"), QStringLiteral("9")).isEmpty());
    // The typed text may stand in the middle of the code: 93.9 is found inside 493.90.
    EXPECT_EQ(DropDown(QStringLiteral("93.9"), QStringLiteral("9")), QStringList{"493.90"});
    // These are all text to look for, and no code contains them. The last would make the condition
    // true for every row if it were pasted into the SQL.
    for (const char *Typed : {"'", "%", "_", "' OR '1'='1"})
        EXPECT_TRUE(DropDown(QString::fromUtf8(Typed), QStringLiteral("10")).isEmpty()) << Typed;

}

TEST(DiagnosisHelpers, LettersPointsCodeSetsAndConversionText) {
    // Counts run from 1 to 12, giving A to L; the numbers just outside, 0 and 13, raise an
    // assertion.
    EXPECT_EQ(MapCountToLetter(1), QStringLiteral("A"));
    EXPECT_EQ(MapCountToLetter(12), QStringLiteral("L"));
    EXPECT_THROW(MapCountToLetter(0), EAssertionFailed);
    EXPECT_THROW(MapCountToLetter(13), EAssertionFailed);
    EXPECT_EQ(RemovePeriod(QStringLiteral("250.00")), QStringLiteral("25000"));
    // Every point is removed, not just the first.
    EXPECT_EQ(RemovePeriod(QStringLiteral("V.7.0")), QStringLiteral("V70"));

    // The code sets can be reached by ID, giving the name or the enum value, and by an index that
    // starts at 0.
    const TDiagnosisCodeTypeConsts &Types = DiagnosisDataIncludeShared().CodeTypes();
    EXPECT_EQ(Types.GetItemName(QStringLiteral("SM")), QStringLiteral("SNOMED CT"));
    EXPECT_EQ(Types.GetItemTyped(QStringLiteral("10")), TDiagnosisCodeType::dctICD10);
    EXPECT_EQ(Types.GetItem(0)->ID(), QStringLiteral("9"));

    // A first rule without equivalent decides the text, whatever follows.
    TDiagnosisConversionRuleList Rules;
    // The order matters here: the rule without equivalent goes in first, and the exact one for I10
    // behind it must not change the text.
    Rules.Add()->SetNoMap(true);
    TDiagnosisConversionRule *Exact = Rules.Add();
    Exact->SetTargetCode(QStringLiteral("I10"));
    EXPECT_EQ(DiagnosisConversionText(&Rules),
              QStringLiteral("There is no equivalent code for this source code."));
    // A null list is a caller's mistake and raises an assertion instead of giving a text.
    EXPECT_THROW(DiagnosisConversionText(nullptr), EAssertionFailed);
}

} // namespace
