/*
 * Checks the connection record, the list that holds such records and the tables of constants
 * behind their type codes. Records are filled by Fill and turned into text by Fields, so that one
 * comparison covers a whole record and a failure shows the values that differ. The list tests work
 * on a subclass without storage and compare pointers where it matters which object is returned.
 * The tests share no records or lists, so they can run in any order.
 */
#include "uZOLTConnection.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// A list kept nowhere.
class TScratchConnectionList : public TZOLTConnectionList {
public:
    // Both storage methods do nothing, so a list that calls them touches no settings of the
    // machine.
    void WriteToStorage() override {}
    void ReadFromStorage() override {}
};

// Every field, in the record's order, as text.
QStringList Fields(const TZOLTConnection &C) {
    // The comparison goes by position. A field added to the record has to be added here, in Fill
    // and in the expected lists, or a copy that loses it goes unnoticed.
    return {C.ConnectionName,
            C.AutoDiscovery ? "true" : "false",
            C.GetConnectionTypeStr(),
            C.GetBandwidthTypeStr(),
            C.ServerAddr,
            QString::number(C.Port),
            QString::number(C.DiscoveryPort),
            QString::number(C.PollIntervalInMS),
            QString::number(C.OrderID),
            C.EncryptionEnabled ? "true" : "false",
            C.EncryptionPassphrase};
}

// Each value differs from that of a new record, so a field that Assign skipped would show in the
// comparison.
void Fill(TZOLTConnection &C, const QString &Name) {
    C.ConnectionName = Name;
    C.AutoDiscovery = true;
    C.ConnectionType = TZOLTConnectionConnectionType::sctHTTPBIN;
    C.BandwidthType = TZOLTConnectionBandwidthType::cbtMedium;
    C.ServerAddr = "http://server:8099/bin";
    C.Port = 8099;
    C.DiscoveryPort = 8091;
    C.PollIntervalInMS = 2500;
    C.OrderID = 4;
    C.EncryptionEnabled = true;
    C.EncryptionPassphrase = "secret words";
}

} // namespace

TEST(ZOLTConnection, ANewRecordIsEmptyAndAssignCopiesEveryField) {
    TZOLTConnection Empty;
    EXPECT_EQ(Fields(Empty),
              (QStringList{"", "false", "SuperTCP", "Low", "", "0", "0", "0", "0", "false", ""}));

    TZOLTConnection Source;
    Fill(Source, "Office");
    TZOLTConnection Copy;
    Copy.Assign(Source);
    EXPECT_EQ(Fields(Copy), Fields(Source));
    // The literal values are compared as well, so the check does not rest on Source having been
    // filled as intended.
    EXPECT_EQ(Fields(Copy),
              (QStringList{"Office", "true", "HTTPBIN", "Medium", "http://server:8099/bin", "8099",
                           "8091", "2500", "4", "true", "secret words"}));
}

TEST(ZOLTConnection, TypeCodesAndNamesMapOtherValuesToSuperTCPAndHigh) {
    const QList<QPair<int, QString>> ConnectionInts{
        {0, "SuperTCP"}, {1, "TCP"}, {2, "HTTPBIN"}, {7, "SuperTCP"}, {-1, "SuperTCP"}};
    for (const auto &[Value, Name] : ConnectionInts) {
        TZOLTConnection C;
        // Starts from TCP because a new record already holds SuperTCP. Otherwise a setter that
        // ignored 7 or -1 would pass too.
        C.ConnectionType = TZOLTConnectionConnectionType::sctTCP;
        C.SetConnectionTypeInt(Value);
        EXPECT_EQ(C.GetConnectionTypeStr(), Name) << Value;
        EXPECT_EQ(C.GetConnectionTypeInt(), Value >= 0 && Value <= 2 ? Value : 0);
    }
    // Unknown bandwidth codes go to High and not to the Low of a new record, so -1 and 5 both read
    // back as 2.
    const QList<QPair<int, QString>> BandwidthInts{
        {0, "Low"}, {1, "Medium"}, {2, "High"}, {-1, "High"}, {5, "High"}};
    for (const auto &[Value, Name] : BandwidthInts) {
        TZOLTConnection C;
        C.SetBandwidthTypeInt(Value);
        EXPECT_EQ(C.GetBandwidthTypeStr(), Name) << Value;
        EXPECT_EQ(C.GetBandwidthTypeInt(), Value >= 0 && Value <= 2 ? Value : 2);
    }
    // Names compare with letter case.
    const QList<QPair<QString, int>> ConnectionNames{{"TCP", 1}, {"HTTPBIN", 2}, {"SuperTCP", 0},
                                                     {"tcp", 0}, {"httpbin", 0}, {"", 0}};
    for (const auto &[Text, Code] : ConnectionNames) {
        TZOLTConnection C;
        // Starts from HTTPBIN, so the 0 expected for "tcp" or an empty name proves that the setter
        // fell back and did not keep the old type.
        C.ConnectionType = TZOLTConnectionConnectionType::sctHTTPBIN;
        C.SetConnectionTypeStr(Text);
        EXPECT_EQ(C.GetConnectionTypeInt(), Code) << Text.toStdString();
    }
    // A wrong letter case can reverse the meaning: "low" matches no name and so gives High, code
    // 2.
    const QList<QPair<QString, int>> BandwidthNames{{"Low", 0}, {"Medium", 1}, {"High", 2},
                                                    {"low", 2}, {"MEDIUM", 2}, {"", 2}};
    for (const auto &[Text, Code] : BandwidthNames) {
        TZOLTConnection C;
        C.SetBandwidthTypeStr(Text);
        EXPECT_EQ(C.GetBandwidthTypeInt(), Code) << Text.toStdString();
    }
}

TEST(ZOLTConnectionList, CopiesAreDeepAndNamesAreFoundExactlyFirstMatchFirst) {
    TScratchConnectionList Source;
    // Two entries are named Office, at 0 and 2, with ports 8099 and 1. The lookups below must
    // return the one at 0.
    Fill(*Source.Add(), "Office");
    Source.Add()->ConnectionName = "Home";
    Source.Add()->ConnectionName = "Office";
    Source.Items(2)->Port = 1;

    TScratchConnectionList Copy;
    // An entry already in the target must be gone after the copy, which replaces and does not
    // append: the count is 3, not 4.
    Copy.Add()->ConnectionName = "Stale";
    Copy.CopyItemsFrom(Source);
    ASSERT_EQ(Copy.Count(), 3);
    EXPECT_EQ(Fields(*Copy.Items(0)), Fields(*Source.Items(0)));
    EXPECT_EQ(Copy.Items(1)->ConnectionName, "Home");
    // The copy holds objects of its own, so the change of address below must not reach the source.
    EXPECT_NE(Copy.Items(0), Source.Items(0));
    Copy.Items(0)->ServerAddr = "changed";
    EXPECT_EQ(Source.Items(0)->ServerAddr, "http://server:8099/bin");
    EXPECT_EQ(Copy.FindByConnectionName("Stale"), nullptr);

    EXPECT_EQ(Source.FindByConnectionName("Office"), Source.Items(0));
    EXPECT_EQ(Source.FindByConnectionName("Home"), Source.Items(1));
    EXPECT_EQ(Source.FindByConnectionName("office"), nullptr);
    EXPECT_EQ(Source.FindByConnectionName(""), nullptr);

    // Copying a list onto itself keeps it.
    Source.CopyItemsFrom(Source);
    // A copy drops what the target held, so without care for this case the list would lose its own
    // entries.
    EXPECT_EQ(Source.Count(), 3);

    // With three entries the valid indices are 0 to 2. One past the end and a negative index both
    // raise.
    EXPECT_THROW(Source.Items(3), EListError);
    EXPECT_THROW(Source.Delete(-1), EListError);
    // Extract hands the object to the caller, who owns it from then on. The list forgets it, so
    // extracting it a second time gives null.
    std::unique_ptr<TZOLTConnection> Home = Source.Extract(Source.Items(1));
    ASSERT_NE(Home, nullptr);
    EXPECT_EQ(Source.Count(), 2);
    EXPECT_EQ(Source.Extract(Home.get()), nullptr);
    // The second Office has moved up from index 2 to 1.
    EXPECT_EQ(Source.IndexOf(Source.Items(1)), 1);
}

TEST(ZOLTConnectionConsts, TablesHoldTheCodesNamesAndEnumerationsAndTheStoredKeyNames) {
    TZOLTConnectionConsts &Consts = ZOLTConnectionConsts();
    // Repeated calls return the same object, so the tables are shared and references to them stay
    // good.
    EXPECT_EQ(&Consts, &ZOLTConnectionConsts());

    const auto &B = *Consts.BandwidthTypes;
    ASSERT_EQ(B.Count(), 3);
    EXPECT_EQ(B.Low->ID, 0);
    EXPECT_EQ(B.Low->Name, "Low");
    EXPECT_EQ(B.Low->StrongType, TZOLTConnectionBandwidthType::cbtLow);
    EXPECT_EQ(B.Medium->ID, 1);
    EXPECT_EQ(B.Medium->StrongType, TZOLTConnectionBandwidthType::cbtMedium);
    EXPECT_EQ(B.High->ID, 2);
    EXPECT_EQ(B.High->StrongType, TZOLTConnectionBandwidthType::cbtHigh);
    EXPECT_EQ(B.GetItemName(1), "Medium");

    const auto &C = *Consts.ConnectionTypes;
    ASSERT_EQ(C.Count(), 3);
    EXPECT_EQ(C.SuperTCP->StrongType, TZOLTConnectionConnectionType::sctSuperTCP);
    EXPECT_EQ(C.TCP->ID, 1);
    EXPECT_EQ(C.TCP->StrongType, TZOLTConnectionConnectionType::sctTCP);
    EXPECT_EQ(C.HTTPBIN->ID, 2);
    EXPECT_EQ(C.HTTPBIN->Name, "HTTPBIN");
    // The two lists run in parallel: the caption at a position belongs to the code at the same
    // position.
    TStringList Codes, Captions;
    C.FillList(Codes, Captions);
    EXPECT_EQ(Codes.CommaText(), "0,1,2");
    EXPECT_EQ(Captions.CommaText(), "SuperTCP,TCP,HTTPBIN");

    const TZOLTConnectionConfigConsts &K = Consts.Config();
    // These names identify stored values, so changing one would leave existing settings unread.
    // ServerAddr is the one whose key differs from its member name: it is stored as "Server".
    const QStringList Keys{
        K.ConnectionName, K.AutoDiscovery,     K.DiscoveryPort,       K.ServerAddr,
        K.Port,           K.ConnectionType,    K.BandwidthType,       K.PollIntervalInMS,
        K.OrderID,        K.EncryptionEnabled, K.EncryptionPassphrase};
    EXPECT_EQ(Keys, (QStringList{"ConnectionName", "AutoDiscovery", "DiscoveryPort", "Server",
                                 "Port", "ConnectionType", "BandwidthType", "PollIntervalInMS",
                                 "OrderID", "EncryptionEnabled", "EncryptionPassphrase"}));
}
