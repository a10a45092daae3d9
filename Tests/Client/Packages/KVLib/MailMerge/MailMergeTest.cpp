// The practice's mail merge: its vocabulary (types, parameters, value collections and their
// stored IDs), the value rules, the insurance options dialog, and against KVLocalServer's demo
// practice the values of a merge, the template service and the export file.

#include "ZOLTEditorTestSupport.h"
#include "ZOLTSearchTestSupport.h"

#include "ExceptionText.h"
#include "KeyTyping.h"
#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "UiTestSupport.h"
#include "ObjManTestGlobals.h"

#include "KelButton.h"
#include "uImportExportConsts.h"
#include "uMailMergeData.h"
#include "uMailMergeEditor.h"
#include "uMailMergeDataIncludeShared.h"
#include "uMailMergeInsuranceOptions.h"
#include "uMailMergeKVLib.h"
#include "uMailMergeManager.h"
#include "uMailMergeSvcClient.h"
#include "uMailMergeUserVarEditor.h"
#include "uObjectIncludeShared.h"
#include "uObjectManagerInclude.h"
#include "uZOLTEditor.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTObjectFrame.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QComboBox>
#include <QDomDocument>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// A value collection for one call, freed after it: collections count their references.
template <class T> TInterfacePtr<T> Collection() {
    // The temporary pointer lives to the end of the full expression, so
    // Collection<T>()->GetValValues(...) keeps the object alive for the whole call. Do not keep a
    // raw pointer taken from it.
    return NewInterfaced<T>();
}

// -- a module's value collections, offered by the test program as a plug-in file

class TTestValColl : public TZOLTInterfacedObject,
                     public IZOLTPlugInItemIntf,
                     public IZOLTPlugInItemMailMergeValCollIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemMailMergeValCollIntf)

public:
    // Both methods do nothing, because the tests look only at how such a collection is registered,
    // ordered and listed, not at its fields.
    void GetValItems(TZOLTMailMergeItemList &) override {}
    void GetValValues(TZOLTMailMergeValueList &, TZOLTMailMergeParamList &) override {}
};

// A function-local static is built at the first call, so the helper exists for whoever asks first,
// whatever the order in which namespace-scope objects are initialised. Registration and plug-in
// entry share this one instance.
TZOLTPlugInClientHelper *ProgramPlugIn() {
    static TZOLTPlugInClientHelper Instance;
    return &Instance;
}

// Registers three collections in an order that differs from their order numbers. Type 1 must
// therefore list EMRBOTH (1) before EMRCHARTS (5), and type 2 must list EMRMULTI (0) before
// EMRBOTH (1), although EMRBOTH is added earlier.
const TZOLTPlugInRegistrar ModuleCollections([] {
    for (const auto &[ID, Supports, Order] :
         {std::tuple{"EMRCHARTS", "1", 5}, std::tuple{"EMRBOTH", "12", 1},
          std::tuple{"EMRMULTI", "2", 0}}) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = ZOLTMailMergeConsts().PlugInTypeIDs().ValueCollection;
        Item->Index = QLatin1String(ID);
        Item->Supports = QLatin1String(Supports);
        Item->OrderID = Order;
        // The item is handed over here and Item is null afterwards. The factory beside it makes a
        // new collection object on each call.
        ProgramPlugIn()->AddPlugInItem(std::move(Item), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestValColl>());
        });
    }
});

// Keeps the list order, so a comparison with a literal list checks the order of the fields as well
// as their IDs.
QStringList IDsOf(const TZOLTMailMergeConstList &List) {
    QStringList IDs;
    for (int I = 0; I < List.Count(); ++I)
        IDs << List.Item(I)->ID;
    return IDs;
}

// A value list asking for the given items, each with its Name=Value options.
struct TAsk {
    QString ItemID;
    QString Options;
};

// Builds the kind of list a document hands to the collections: item IDs with options, and texts
// still empty. The list owns the values added to it, so the plain new needs no delete here.
std::unique_ptr<TZOLTMailMergeValueList> Ask(std::initializer_list<TAsk> Items) {
    auto Values = std::make_unique<TZOLTMailMergeValueList>();
    for (const TAsk &A : Items) {
        auto *Value = new TZOLTMailMergeValue;
        Value->MailMergeItemID = A.ItemID;
        // Without options the value keeps its untouched list, which is how the tests reach the
        // default choice, such as the primary policy.
        if (!A.Options.isEmpty())
            Value->Options->SetText(A.Options);
        Values->Add(Value);
    }
    return Values;
}

// Returns the texts in list order, so an expected list lines up index by index with the items
// given to Ask.
QStringList TextsOf(const TZOLTMailMergeValueList &Values) {
    QStringList Texts;
    for (const TZOLTMailMergeValue *Value : Values)
        Texts << Value->StrValue;
    return Texts;
}

const TMailMergeSharedValColls &Colls() {
    return *MailMergeSharedConsts().ValColls;
}

} // namespace

// -- the vocabulary

TEST(MailMergeVocabulary, TypesParametersAndCollectionsKeepTheirIdentifiers) {
    const TMailMergeSharedConsts &C = MailMergeSharedConsts();
    EXPECT_EQ(C.Types->Patient->ID, QStringLiteral("1"));
    EXPECT_EQ(C.Types->Patient->Name, QStringLiteral("Patient"));
    EXPECT_EQ(C.Types->MultiplePatient->ID, QStringLiteral("2"));
    EXPECT_EQ(C.Types->MultiplePatient->Name, QStringLiteral("Multiple Patient"));

    // Each parameter is default-constructed, so this checks that the constructor alone sets the ID
    // by which a collection finds its parameter. The array holds unique pointers and must be
    // walked by reference.
    const struct {
        std::unique_ptr<TZOLTMailMergeParam> Param;
        QString Expected;
    } Params[] = {
        {std::make_unique<TMailMergeParamSinglePatient>(), "D4CBEAFC95C14E3CA907B760E7A0FB0B"},
        {std::make_unique<TMailMergeParamMultiplePatients>(), "EAC61D8620EC4658BB5E626049F9116C"},
        {std::make_unique<TMailMergeParamReferFromDoc>(), "8B937413EDF94EBFB6F0E8BA910CD7B1"},
        {std::make_unique<TMailMergeParamReferToDoc>(), "4F7BF851BC7446969EE2AA57B065C739"},
        {std::make_unique<TMailMergeParamRenderingProv>(), "DE28089561004634BCD41F892CCAB7D8"},
        {std::make_unique<TMailMergeParamLocation>(), "35CAF736672D48908F42926D9A687F49"}};
    for (const auto &P : Params)
        EXPECT_EQ(P.Param->ParamID, P.Expected);
    // A new referral parameter starts with its change flag set, before anything has been assigned
    // to it.
    EXPECT_TRUE(TMailMergeParamReferToDoc().QuickIDsChanged);

    const struct {
        const TZOLTConstItemStr *Coll;
        const char *ID;
        const char *Caption;
        int Fields;
    } Expected[] = {
        {Colls().Misc, "36B2873A821C43EFB922F6243BF55287", "Miscellaneous", 3},
        {Colls().Patient, "CFD4CDD90F2045EAAA5C3BB787BF2D0A", "Patient", 50},
        {Colls().Office, "C96B110A07DB4ECA99DF909B1E5240F4", "Office", 8},
        {Colls().Provider, "B66EC7B22E424B5EBF5BB0D5D4DFDDE3", "Rendering Provider", 9},
        {Colls().ReferFrom, "4350E61A535245B59E67F94650EF9B04", "Referred By Provider", 14},
        {Colls().ReferTo, "392326CF803847ABA574D129CE1A49F0", "Referred To Provider", 14},
        {Colls().Location, "68975A1A24E5400AB8C51546E49A0B45", "Location", 1}};
    // Stops the test on a wrong count, because the loop below reads seven positions of both lists.
    ASSERT_EQ(Colls().Count(), 7);
    for (int I = 0; I < 7; ++I) {
        // Compares addresses: the named member and the list position must be the same object, so
        // the order of the collections is checked along with their texts.
        EXPECT_EQ(Colls().Item(I), Expected[I].Coll);
        EXPECT_EQ(Expected[I].Coll->ID, QLatin1String(Expected[I].ID));
        EXPECT_EQ(Expected[I].Coll->Name, QLatin1String(Expected[I].Caption));
        // The list is typed by its base class and static_cast checks nothing at run time. The cast
        // holds only as long as each entry in the list is a TMailMergeSharedValColl.
        EXPECT_EQ(static_cast<const TMailMergeSharedValColl *>(Expected[I].Coll)->Values->Count(),
                  Expected[I].Fields);
    }
}

// Templates store these IDs in their side XML: a changed one loses the field in every letter.
TEST(MailMergeVocabulary, EveryFieldIDIsTheStoredOneInOfferingOrderAndUniqueAcrossCollections) {
    // Position, not number, gives the offering order: 5002 stands between 5000 and 5001. Sorting
    // the list by ID would change what the user is offered and break this check.
    EXPECT_EQ(IDsOf(*Colls().Misc->Values), (QStringList{"5000", "5002", "5001"}));
    EXPECT_EQ(IDsOf(*Colls().Office->Values),
              (QStringList{"6000", "6001", "6002", "6003", "6004", "6005", "6006", "6007"}));
    EXPECT_EQ(IDsOf(*Colls().Provider->Values),
              (QStringList{"15B22284DC174E98831B7B009083F537", "7810DA8FD4AC4B04BD730CAF370AF2C7",
                           "E1864B9868B74514B0CFBAE3EEE350FA", "DF0A1F4E08FB4200995D14ED061AB4EB",
                           "24C0C9E473E448FFAE66EDD2D076398D", "62BC5B36A898434FB98DF5DC891E5670",
                           "48D2ABAE3B644B2AB346217BF95C27F0", "84BBD25463AE49279548D4F646D971B9",
                           "64F15373382D4F86AB5315CF6D452939"}));
    EXPECT_EQ(
        IDsOf(*Colls().ReferFrom->Values),
        (QStringList{"3001", "3002", "3003", "3004", "3005", "1339B93CD2C848EBBED0D00581A11E5F",
                     "3011", "3012", "B76D84F9719C4F46A1A1EF76912C19BF", "3006", "3007", "3008",
                     "3009", "3010"}));
    EXPECT_EQ(
        IDsOf(*Colls().ReferTo->Values),
        (QStringList{"3BB662037C23412EBC9A3AF8F8AF2310", "0AA8BB56EAA44C5C89BC18268EBE305F",
                     "19E966B73D4C4DBD9623DB84A7A024A1", "CBE4B12638DA496290FB77BBA6F657F6",
                     "108DF2B2BB9945BF86B9ED9BDB07DFE6", "9D2E7254FA6944179FC82955DB0CDFC1",
                     "CB7D3220911B41069216A1390CA38D61", "F6A41BDF01C642EB945FCB88DFEF4199",
                     "ECDC32A919B045CE8AB1E3B982FA1C35", "C6311FF1616B4159A4256EE95EBC600D",
                     "B3C8A43CD6D742E3B05DBD83FAA7911F", "4C867BFEA92D4F759C2C9BA8BCD4C23A",
                     "EB2654CD63EB4DDB9C5C862F01F9FBC3", "4C624029F0324EF9A417A5F36440F2C9"}));
    EXPECT_EQ(IDsOf(*Colls().Location->Values), (QStringList{"7924DBFDB3BF48278AC17E2DAB3620F0"}));
    // The short numbers do not run in sequence (3, 16, 17, 19, 18, 4) and mix with 32-character
    // IDs. A field may change its place without changing its ID, but then this list has to follow.
    EXPECT_EQ(IDsOf(*Colls().Patient->Values), (QStringList{"1",
                                                            "2",
                                                            "3",
                                                            "16",
                                                            "17",
                                                            "19",
                                                            "18",
                                                            "4",
                                                            "5",
                                                            "6",
                                                            "7",
                                                            "8",
                                                            "9",
                                                            "10",
                                                            "11",
                                                            "12",
                                                            "B86BE8F5CCD5472B845BB92E6624FA31",
                                                            "13",
                                                            "14",
                                                            "15",
                                                            "0775FF5DA9DF4C95888C329BF7F1F87F",
                                                            "37FFFB08F37C4E1B90A8833ED4FAE226",
                                                            "9924DDBBAF4D4E74836B5C18B7A3A516",
                                                            "759610E948964B04AD29DF7929AA41CC",
                                                            "5DC6931C0EFA4C359F6BCC200CBCD1BC",
                                                            "EED80D843F614B9A97A953E1CF9B75B2",
                                                            "9A1C2BB002CF47FF8D5FB858B0DDA385",
                                                            "FEA1D2B6130C4556B90BD5735A839C62",
                                                            "14F5ABAE474A4572B292B7AF57A96E48",
                                                            "20",
                                                            "21",
                                                            "22",
                                                            "CE8276E5A2034BBFB3207A4DE6235DF0",
                                                            "70F6E46F535A4986BB4019F0A9866F29",
                                                            "EE2357756D134E708E2CB92B4D6B450B",
                                                            "B08C3ABED0654969A1E066D6A901CF30",
                                                            "6D43050F5D40402DA799F9A6EF659087",
                                                            "99519C898CE04BED834C36543A3D1F6E",
                                                            "D7E6069BD62748E5A36F27DA2A0D31CE",
                                                            "FE8B8CF7A7F649E8A26040F2A6B21D7E",
                                                            "27F8C486318C4532AC6F9194CA142BE4",
                                                            "C96F41B7A0B141F7B61B3EC0E733D991",
                                                            "12DE7BC0B7A949519283A5217F8EBA98",
                                                            "358945DD93FF43AC8431D3D8CF57E1B9",
                                                            "54E964CEEB9F4BCD91D5988E43EED16D",
                                                            "47A599963FAB4B41B5B547D116E98B4B",
                                                            "1A6BDEB299D4436EBF664BD7B6A57FEC",
                                                            "3203ADACE2C24384A40C01F4A8C25263",
                                                            "DE61C9AC939A46BAB3086A1739FD0AAF",
                                                            "44727F61B29B41B99BDD6BB2F7D1C812"}));

    // A repeated ID enters the set once but is counted twice. The seven collections hold 3 + 50 +
    // 8 + 9 + 14 + 14 + 1 = 99 fields, so one duplicate would give 98 against 99.
    std::set<QString> Seen;
    int Total = 0;
    for (int I = 0; I < Colls().Count(); ++I)
        for (const QString &ID :
             IDsOf(*static_cast<const TMailMergeSharedValColl *>(Colls().Item(I))->Values)) {
            Seen.insert(ID);
            ++Total;
        }
    EXPECT_EQ(int(Seen.size()), Total) << "a value finds its field by item ID alone";

    // Captions and groups: the menus nest by the CR LF levels.
    const auto &P = Colls().Patient->Fields();
    EXPECT_EQ(P.InsuredRelationshipToPatient->Name,
              QStringLiteral("Insured Relationship to Patient"));
    // Three levels separated by CR LF: a field can sit in a submenu of a submenu. The separator is
    // part of the group text, so a bare LF would not compare equal.
    EXPECT_EQ(P.InsuranceZipcode->Group,
              QStringLiteral("Patient\r\nPatient's Insurance\r\nInsurance Address"));
    EXPECT_EQ(P.EmployerName->Group, QStringLiteral("Patient\r\nPatient's Employer"));
    EXPECT_EQ(P.EmergencyRelation->Name, QStringLiteral("Emergency Contact Relation to Patient"));
    const auto &To = Colls().ReferTo->Fields();
    EXPECT_EQ(To.Street->Name, QStringLiteral("Referred To Address Line 1"));
    EXPECT_EQ(To.Street->Group, QStringLiteral("Referred To Provider\r\nReferred To Address"));
    EXPECT_EQ(To.LocationName->Group, QStringLiteral("Referred To Provider"));
    EXPECT_EQ(Colls().ReferFrom->Fields().NamePrefix->Name, QStringLiteral("Referred By Prefix"));
    EXPECT_EQ(Colls().Misc->Fields().Time->Group, QStringLiteral("Miscellaneous"));

    // Only the insurance fields open the insurance options.
    for (int I = 0; I < P.Count(); ++I) {
        const TZOLTMailMergeConstItem *Field = P.Item(I);
        // A prefix test: a field counts as soon as its group begins with P.PI, at whatever depth
        // below it. The remaining fields must have an empty options ID, not just a different one.
        const bool Insurance = Field->Group.startsWith(P.PI);
        EXPECT_EQ(Field->ItemOptionsUIID,
                  Insurance ? QStringLiteral("94DFB201ED844C3E823E871709C51AE8") : QString())
            << Field->Name.toStdString();
    }
    EXPECT_EQ(Colls().Patient->Options.InsuranceOptions.InsuranceOrderID,
              QStringLiteral("922844F2AB0441948CD0E06CEFD3FE2B"));
}

TEST(MailMergeValueRules, ZipPhoneSocialSecurityAgeAndPolicyOrder) {
    // Nine digits gain a hyphen after the fifth, and a text that already has it passes unchanged.
    // Seven digits are neither five nor nine, so 1234567 is cut to 12345. Empty stays empty.
    for (const auto &[Stored, Shown] :
         {std::pair{"12345-6789", "12345-6789"}, std::pair{"123456789", "12345-6789"},
          std::pair{"12345", "12345"}, std::pair{"1234567", "12345"}, std::pair{"", ""}})
        EXPECT_EQ(MailMergeZipText(QLatin1String(Stored)), QLatin1String(Shown)) << Stored;
    EXPECT_EQ(MailMergePhoneText(QStringLiteral("1234567890")), QStringLiteral("(123) 456-7890"));
    EXPECT_EQ(MailMergePhoneText(QString()), QString()) << "no bare mask for an empty number";
    EXPECT_EQ(MailMergeSocialSecurityText(QStringLiteral("123456789")),
              QStringLiteral("123-45-6789"));
    EXPECT_EQ(MailMergeSocialSecurityText(QString()), QString());

    // Calendar years, as the patient windows count them.
    const Variant Born(EncodeDate(1980, 7, 2));
    const Variant Leap(EncodeDate(2016, 2, 29));
    // An age is the difference of the years, less one while the birthday is still ahead. Born on 2
    // July 1980, a person is 39 on 1 July 2020 and 40 a day later. For 29 February 2016 a common
    // year counts from 1 March, so 28 February 2021 gives 4 and 1 March gives 5, while leap year
    // 2024 turns 8 on 29 February itself.
    const struct {
        Variant BirthDate;
        TDateTime Today;
        const char *Age;
    } Ages[] = {{Born, EncodeDate(2020, 7, 2), "40"},        {Born, EncodeDate(2020, 7, 1), "39"},
                {Leap, EncodeDate(2021, 2, 28), "4"},        {Leap, EncodeDate(2021, 3, 1), "5"},
                {Leap, EncodeDate(2024, 2, 29), "8"},        {Leap, EncodeDate(2024, 2, 28), "7"},
                {Variant(Null), EncodeDate(2024, 2, 28), ""}};
    // The null birth date in the last row must give an empty text, not the age 0.
    for (const auto &A : Ages)
        EXPECT_EQ(MailMergeAgeText(A.BirthDate, A.Today), QLatin1String(A.Age))
            << DateTimeToQDate(A.Today).toString(Qt::ISODate).toStdString();

    const QString Order = Colls().Patient->Options.InsuranceOptions.InsuranceOrderID;
    // Only a number under the right option name is used: "=2" gives 2. A missing option, a word in
    // place of the number and a number under another name all fall back to 1, the primary policy.
    for (const auto &[Options, Expected] :
         {std::pair{QString(), 1}, std::pair{Order + QStringLiteral("=2"), 2},
          std::pair{Order + QStringLiteral("=three"), 1},
          std::pair{QStringLiteral("Other=3"), 1}}) {
        TStringList List;
        List.SetText(Options);
        EXPECT_EQ(MailMergeInsuranceOrder(List), Expected) << Options.toStdString();
    }
}

TEST(MailMergeValueRules, ACollectionWithoutItsParameterStopsWithItsMessage) {
    // Holds a factory instead of an object, so each call below works on a new collection that has
    // seen no earlier list.
    const struct {
        std::function<TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>()> Make;
        QString ItemID;
        const char *Message;
    } Cases[] = {{[] {
                      return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                          NewInterfaced<TMailMergePatientValColl>());
                  },
                  QStringLiteral("1"), "Patient param not found"},
                 {[] {
                      return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                          NewInterfaced<TMailMergeReferFromValColl>());
                  },
                  QStringLiteral("3001"), "Referred By parameter not found"},
                 {[] {
                      return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                          NewInterfaced<TMailMergeReferToValColl>());
                  },
                  QStringLiteral("3BB662037C23412EBC9A3AF8F8AF2310"),
                  "Refer To Provider parameter not found"},
                 {[] {
                      return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                          NewInterfaced<TMailMergeRenderingProvValColl>());
                  },
                  QStringLiteral("7810DA8FD4AC4B04BD730CAF370AF2C7"),
                  "Rendering Provider param not found!"},
                 {[] {
                      return TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf>(
                          NewInterfaced<TMailMergeLocationValColl>());
                  },
                  QStringLiteral("7924DBFDB3BF48278AC17E2DAB3620F0"), "Location param not found!"}};
    for (const auto &C : Cases) {
        TZOLTMailMergeParamList Params;
        // One single field of the collection is enough to make its parameter necessary, and the
        // parameter list is empty. A user would see the message exactly as spelled here, with or
        // without its final mark.
        auto Values = Ask({{C.ItemID, {}}});
        // RaisedMessage turns the exception into its text, and a call that ends normally into
        // "(nothing raised)", so both outcomes can be compared as strings.
        EXPECT_EQ(RaisedMessage([&] { C.Make()->GetValValues(*Values, Params); }),
                  QLatin1String(C.Message));
        // A document without the collection's fields needs no parameter.
        auto Others = Ask({{QStringLiteral("5000"), {}}, {QStringLiteral("USERVAR"), {}}});
        // 5000 belongs to Miscellaneous and USERVAR to none of the collections, so the collection
        // finds nothing of its own. The parameter is therefore looked up only after a field has
        // matched, not at the start.
        EXPECT_EQ(RaisedMessage([&] { C.Make()->GetValValues(*Others, Params); }),
                  QStringLiteral("(nothing raised)"));
    }

    // Miscellaneous needs none and leaves the others' values alone.
    TZOLTMailMergeParamList None;
    auto Values = Ask({{QStringLiteral("5000"), {}}, {QStringLiteral("1"), {}}});
    // The list mixes a Miscellaneous field with the patient field 1. The first becomes today's
    // date in the form mm/dd/yyyy; the second stays empty, because each collection fills only the
    // items it knows.
    Collection<TMailMergeMiscValColl>()->GetValValues(*Values, None);
    EXPECT_EQ(Values->Items(0)->StrValue, FormatDateTime(QStringLiteral("mm/dd/yyyy"), Date()));
    EXPECT_EQ(Values->Items(1)->StrValue, QString());
}

TEST(MailMergeValueRules, FieldsOfACollectionBecomeDataItemsInListOrder) {
    TZOLTMailMergeItemList Items;
    // GetValItems offers the fields a user can insert, as opposed to GetValValues, which fills the
    // ones already used. The last of the 14 has the last ID of the collection's own list, so the
    // order is kept.
    Collection<TMailMergeReferToValColl>()->GetValItems(Items);
    ASSERT_EQ(Items.Count(), 14);
    EXPECT_EQ(Items.First()->MailMergeItemName, QStringLiteral("Referred To Prefix"));
    EXPECT_EQ(Items.Last()->MailMergeItemID, QStringLiteral("4C624029F0324EF9A417A5F36440F2C9"));
    EXPECT_EQ(Items.Last()->MailMergeItemType, TZOLTMailMergeItemType::sitData);
}

// -- with the library and the test program offered as plug-in files

class MailMergePlugIns : public TZOLTGlobalsTest<TSearchTestGlobals, 900, 700> {
protected:
    // The base class has to run first, since the next lines already use the plug-in manager in
    // FGlobals. Both the library and the program are offered here; with just one of them, part of
    // the expected collections would be absent.
    void SetUp() override {
        TZOLTGlobalsTest::SetUp();
        ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager,
                                       ZOLTPlugInLib::SharedLibFileName());
        // Asked with nullptr, the function names the running test program itself. It joins as a
        // plug-in through the entry at KV_PLUGIN_ENTRY further down, which brings in the three
        // module collections.
        FGlobals->PlugInManager->AddPlugIn(ZOLTLib::GetModuleFileName(nullptr), false, true);
    }
    // Asks the plug-in manager for the merge type with this ID and returns the collections it
    // lists, in its order.
    QStringList CollsOf(const QString &TypeID) {
        TInterfacePtr<IZOLTPlugInItemMailMergeTypeIntf> Type;
        EXPECT_TRUE(Supports(FGlobals->PlugInManager->CreateInstance(
                                 ZOLTMailMergeConsts().PlugInTypeIDs().MailMergeType, TypeID),
                             Type));
        TStringList List;
        // The list is not empty on entry. GetValColls has to replace what it finds, because this
        // text would otherwise show up in the results, and no expected list contains it.
        List.Add(QStringLiteral("left over"));
        // The EXPECT above reports a type that could not be created but does not end the function,
        // so the null case needs this guard. The result then holds just the preset text.
        if (Type)
            Type->GetValColls(List);
        QStringList Result;
        for (int I = 0; I < List.Count(); ++I)
            Result << List.Strings(I);
        return Result;
    }
};

TEST_F(MailMergePlugIns, TypesListTheirCollectionsWithTheModulesThatSupportThem) {
    const TMailMergeSharedValColls &C = Colls();
    // Modules' collections in plug-in order, after the rendering provider and before the
    // referral ones; a supports text of 12 joins both types.
    EXPECT_EQ(CollsOf(QStringLiteral("1")),
              (QStringList{C.Misc->ID, C.Office->ID, C.Patient->ID, C.Provider->ID, "EMRBOTH",
                           "EMRCHARTS", C.ReferFrom->ID, C.ReferTo->ID, C.Location->ID}));
    // The type for several patients lists no provider, referral or location collection. EMRMULTI
    // has order 0 and EMRBOTH order 1, so they stand the other way round from their registration.
    EXPECT_EQ(CollsOf(QStringLiteral("2")),
              (QStringList{C.Misc->ID, C.Office->ID, C.Patient->ID, "EMRMULTI", "EMRBOTH"}));

    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Types(false);
    FGlobals->PlugInManager->LoadItems(ZOLTMailMergeConsts().PlugInTypeIDs().MailMergeType, Groups,
                                       Types);
    TZOLTPlugInItemList Navigator(false);
    FGlobals->PlugInManager->LoadItems(QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator),
                                       Groups, Navigator);
    const TZOLTPlugInItem *Nav =
        Navigator.FindItem(QStringLiteral("77075A7FF56E4E06831622F0A671CAB4"));
    // Nav is dereferenced in the next lines, so a missing item has to end the test here instead of
    // crashing it.
    ASSERT_NE(Nav, nullptr);
    EXPECT_EQ(Nav->Title, QStringLiteral("Mail Merge"));
    EXPECT_EQ(Nav->GroupIndex, QString::fromLatin1(ZOLTPlugInGroups::LibrariesCommon));
    EXPECT_EQ(Nav->OrderID, 100);
    EXPECT_EQ(Nav->Permission, QStringLiteral("Mail Merge Templates"));

    ASSERT_EQ(Types.Count(), 2);
    // The lookup returns the general plug-in item; only the mail merge class has the flag for
    // several patients. The cast gives null when the item is missing or of the plain class, and
    // the ASSERT after it covers both.
    auto *Multi = dynamic_cast<TZOLTMailMergePlugInItem *>(Types.FindItem(QStringLiteral("2")));
    ASSERT_NE(Multi, nullptr);
    EXPECT_TRUE(Multi->IsMultiMerge);
    EXPECT_EQ(Multi->OrderID, 10);
    EXPECT_EQ(Multi->Title, QStringLiteral("Multiple Patient"));
}

TEST_F(MailMergePlugIns, InsuranceOptionsShowTheFirstPolicyAndWriteOnlyWhatChanged) {
    TInterfacePtr<IZOLTPlugInItemMailMergeOptionsUIIntf> UI;
    ASSERT_TRUE(Supports(
        FGlobals->PlugInManager->CreateInstance(ZOLTMailMergeConsts().PlugInTypeIDs().ItemOptionsUI,
                                                QStringLiteral("94DFB201ED844C3E823E871709C51AE8")),
        UI));
    // An empty set of option lists is refused with an exception before a dialog appears. The
    // message is compared in full, including the two spaces after the colon.
    EXPECT_EQ(RaisedMessage([&] { UI->EditOptions({}, nullptr, Main); }),
              QStringLiteral("MailMergeInsuranceOptionsWrapper:  OptionList not properly passed "
                             "in or initialized!"));

    // The callback lives on the stack, so its base class must not delete it when the last
    // interface reference is released. It must also outlive the dialog that is given its address.
    class TCallback : public TZOLTInterfacedObjectNoRef, public IZOLTMailMergeEditorIntf {
        KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTMailMergeEditorIntf)
    public:
        // Counts one call per report. The dialog reports each option list it has changed, so the
        // count tells how many lists were written.
        void OptionsModified(TObject *) override { ++Calls; }
        int GetNextID() override { return 0; }
        int Calls = 0;
    } Callback;
    const QString Order = Colls().Patient->Options.InsuranceOptions.InsuranceOrderID;
    TStringList A, B, C;
    // All three lists start with the secondary policy. The dialog can then show one value that is
    // true for each of them, and confirming it has nothing to write.
    for (TStringList *L : {&A, &B, &C})
        L->SetValues(Order, QStringLiteral("2"));
    auto *Form = TfrmZOLTForm::Create<TfrmMailMergeInsuranceOptions>(Main);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Insurance Item Options"));
    Form->Prepare({&A, &B, &C}, &Callback);
    EXPECT_EQ(Form->cboPolicy->currentText(), QStringLiteral("Secondary"));
    // Works as the confirming click. The form stays usable afterwards, so the test prepares the
    // same one again with other lists.
    Form->GoodClick();
    EXPECT_EQ(Callback.Calls, 0) << "the lists already read the secondary policy";

    // Now the lists disagree (2, 1, 2). The dialog shows the policy of the first, and confirming
    // writes the chosen one into all of them.
    B.SetValues(Order, QStringLiteral("1"));
    Form->Prepare({&A, &B, &C}, &Callback);
    // Index 2 is the third entry, stored as "3": the stored number is the index plus one. All
    // three lists differ from 3, so the counter goes from 0 to 3.
    Form->cboPolicy->setCurrentIndex(2);
    Form->GoodClick();
    EXPECT_EQ(Callback.Calls, 3);
    for (TStringList *L : {&A, &B, &C})
        EXPECT_EQ(L->Values(Order), QStringLiteral("3"));

    // A null callback is accepted by Prepare. With index -1 nothing is selected, and CheckValidity
    // has to refuse that, since there would be no policy number to store.
    Form->Prepare({&A}, nullptr);
    Form->cboPolicy->setCurrentIndex(-1);
    EXPECT_FALSE(Form->CheckValidity());
    // The form was created by the test and is still open after its checks, so the test deletes it.
    delete Form;
}

// -- against the demo practice

namespace {

using TMailMergeTestGlobals = TObjManTestGlobals<TSearchTestGlobals>;

// Runs against one local server and database for the whole suite, while login and globals are set
// up for each test. Rows inserted by a test would be seen by the next, which is why the tests
// delete their own rows at the end.
class MailMergeDemo : public TLocalServerSuite<TZOLTGlobalsTest<TMailMergeTestGlobals, 900, 700>> {
protected:
    // This hides the function of the base class, so that one has to be called by name. It comes
    // first because the demo practice is loaded into the Server it has started.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // Connects the globals to the administrator's session, so that forms and services talk to
        // the local server. It has to follow the base SetUp, which provides both sides.
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        // Gives the test login its right to the mail merge data. The cast yields null for another
        // login class, and then nothing is granted, so tests that open the manager or the editor
        // depend on this class.
        if (auto *Login = dynamic_cast<TTestPermissionsLogin *>(FGlobals->Login.get()))
            Login->Values[MailMergeDataIncludeShared::DataID()] = 15;
    }
    void TearDown() override {
        TLocalServerSuite::TearDown();
        // The service list is global and outlives the test. Clearing its current entries keeps the
        // next test from reaching a session that has ended.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // The values of the patient collection for the patient.
    static QStringList PatientValues(int PatientID, std::initializer_list<TAsk> Items) {
        // Runs a whole patient merge step: the items asked for, one parameter with the patient's
        // number, and the texts back in the same order. The parameter must be in Params before
        // GetValValues, which otherwise stops with the message checked above.
        auto Values = Ask(Items);
        TZOLTMailMergeParamList Params;
        auto *Param = new TMailMergeParamSinglePatient;
        Param->PatientID = PatientID;
        Params.Add(Param);
        Collection<TMailMergePatientValColl>()->GetValValues(*Values, Params);
        return TextsOf(*Values);
    }
    // The interface is filled in through a reference and returned in a counted pointer, so a
    // caller may chain ObjMan()->AddObject(...) in one expression.
    TInterfacePtr<IZOLTObjMan> ObjMan() {
        TInterfacePtr<IZOLTObjMan> Intf;
        FGlobals->NeedLegacyObjManIntf(Intf);
        return Intf;
    }
    // Reads the server's database file directly and not through the services, so a test sees what
    // was really stored. A row comes back as one text with its columns joined by "|". The file is
    // open just for the length of the call.
    static QStringList Rows(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        return File.Rows(Sql);
    }
    // Changes the database behind the server's back. A form that is already open does not show
    // such a row until it loads its data again.
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(Sql);
    }
};

// Builds the option line of one insurance field: the ID of the order option, an equals sign and
// the number, as in "<ID>=2" for the secondary policy.
QString Policy(int Order) {
    return Colls().Patient->Options.InsuranceOptions.InsuranceOrderID + QLatin1Char('=') +
           QString::number(Order);
}

} // namespace

// Marco's primary policy is his own; the secondary is his wife Elena's.
TEST_F(MailMergeDemo, InsuranceFieldsReadThePolicyOfTheirOwnOptionAndItsHolder) {
    const auto &F = Colls().Patient->Fields();
    // One list asks for the same field with order 1, order 2 and no option, so the policy must be
    // chosen for each value and not once for the document. The third answer is the primary policy
    // again, and so is the co-pay without an option. There is no third policy, so order 3 gives an
    // empty text and no error.
    EXPECT_EQ(PatientValues(1, {{F.InsuranceName->ID, Policy(1)},
                                {F.InsuranceName->ID, Policy(2)},
                                {F.InsuranceName->ID, {}},
                                {F.InsuranceCoPay->ID, {}},
                                {F.InsuredFirstName->ID, Policy(1)},
                                {F.InsuredPhoneNumber->ID, Policy(1)},
                                {F.InsuredFirstName->ID, Policy(2)},
                                {F.InsuredPhoneNumber->ID, Policy(2)},
                                {F.InsuredRelationshipToPatient->ID, Policy(2)},
                                {F.InsuredSocialSecurityNumber->ID, Policy(2)},
                                {F.InsuredBirthDate->ID, Policy(2)},
                                {F.InsuranceName->ID, Policy(3)}}),
              (QStringList{"Prairie Mutual Health", "Lakeside Health Plan HMO",
                           "Prairie Mutual Health", "$25.00", "Marco", "(217) 555-0110", "Elena",
                           "(217) 555-0111", "Spouse", "234-56-7891", "07/02/1980", ""}));
}

TEST_F(MailMergeDemo, PatientDemographicsAddressPhoneAndEmployment) {
    const auto &F = Colls().Patient->Fields();
    // The last item belongs to Miscellaneous. It must stay empty here, which shows that the
    // patient collection leaves foreign items alone even when it has loaded a patient.
    EXPECT_EQ(PatientValues(1, {{F.FirstName->ID, {}},
                                {F.Salutation->ID, {}},
                                {F.Zipcode->ID, {}},
                                {F.PhoneNumber->ID, {}},
                                {F.SocialSecurityNumber->ID, {}},
                                {F.BirthDate->ID, {}},
                                {F.MaritalStatus->ID, {}},
                                {F.Sex->ID, {}},
                                {F.PatientID->ID, {}},
                                {F.EmployerName->ID, {}},
                                {QStringLiteral("5000"), {}}}),
              (QStringList{"Marco", "Mr.", "62704-0014", "(217) 555-0110", "123-45-6789",
                           "03/14/1978", "Married", "Male", "1", "Springfield Tool & Die", ""}));
    // Elena's current employment names no employer: only the free-text name.
    EXPECT_EQ(PatientValues(2, {{F.Salutation->ID, {}},
                                {F.EmployerName->ID, {}},
                                {F.EmployerCity->ID, {}},
                                {F.EmployerPhoneNumber->ID, {}}}),
              (QStringList{"Ms.", "Alvarez Bakery", "", ""}));
    // The walk-in has no birth date, address or phone.
    EXPECT_EQ(PatientValues(13, {{F.Age->ID, {}}, {F.Street->ID, {}}, {F.PhoneNumber->ID, {}}}),
              (QStringList{"", "", ""}));
    // A patient number without a record is no error: the fields stay empty. Only a missing
    // parameter raises an exception.
    EXPECT_EQ(PatientValues(404, {{F.FirstName->ID, {}}}), (QStringList{""}));
}

TEST_F(MailMergeDemo, ProviderAndOfficeValues) {
    const auto &F = Colls().Provider->Fields();
    // Fills two provider fields for one key. The parameter is present even when the key is -1, so
    // that case runs the lookup and not the check for a missing parameter.
    const auto Provider = [&](int Key) {
        auto Values = Ask({{F.FirstName->ID, {}}, {F.NameSuffix->ID, {}}});
        TZOLTMailMergeParamList Params;
        auto *Param = new TMailMergeParamRenderingProv;
        Param->RenderingProvID = Key;
        Params.Add(Param);
        Collection<TMailMergeRenderingProvValColl>()->GetValValues(*Values, Params);
        return TextsOf(*Values);
    };
    EXPECT_EQ(Provider(1), (QStringList{"Helen", "MD"}));
    // The key -1 finds no provider. The merge goes on with empty fields instead of stopping.
    EXPECT_EQ(Provider(-1), (QStringList{"", ""}));

    const QStringList Office = Rows(QStringLiteral("SELECT OfficeName FROM Office"));
    // The expected name is read from the database, so the test does not depend on what the demo
    // office is called. Exactly one row is required, because first() would be ambiguous with more
    // and invalid with none.
    ASSERT_EQ(Office.size(), 1);
    TZOLTMailMergeParamList None;
    auto Values = Ask({{QStringLiteral("6000"), {}}});
    // The office fields need no parameter, so an empty list is passed and must not raise anything.
    Collection<TMailMergeOfficeValColl>()->GetValValues(*Values, None);
    EXPECT_EQ(Values->First()->StrValue, Office.first());
}

// Both lookups must succeed: a doctor whose location is gone fills none of the fourteen.
TEST_F(MailMergeDemo, ReferralFieldsNeedTheDoctorAndItsLocation) {
    const auto &F = Colls().ReferTo->Fields();
    // Doctor 90 refers to location 999, for which there is no row. The doctor's own names are
    // stored and could be shown, yet the expected result is an empty list.
    Exec(
        QStringLiteral("INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, LASTNAME) "
                       "VALUES (90, 999, 'Nomad', 'Smith')"));
    const auto Referral = [&](int DoctorID) {
        // Five fields of this collection and, last, the family name from the other referral
        // collection. That one stays empty even for doctor 1, as the two collections have separate
        // IDs for the same kind of field.
        auto Values = Ask({{F.NamePrefix->ID, {}},
                           {F.LastName->ID, {}},
                           {F.LocationName->ID, {}},
                           {F.PhoneNumber->ID, {}},
                           {F.Zipcode->ID, {}},
                           {Colls().ReferFrom->Fields().LastName->ID, {}}});
        TZOLTMailMergeParamList Params;
        auto *Param = new TMailMergeParamReferToDoc;
        Param->ReferToDocID = DoctorID;
        Params.Add(Param);
        Collection<TMailMergeReferToValColl>()->GetValValues(*Values, Params);
        return TextsOf(*Values);
    };
    EXPECT_EQ(Referral(1), (QStringList{"Dr.", "Ostrowski", "Lakeside Cardiology Group",
                                        "(555) 555-0500", "62701-1234", ""}));
    EXPECT_EQ(Referral(90), (QStringList{"", "", "", "", "", ""}));
    // With -1 there is no doctor to look up at all; the result is the same as for the doctor
    // without a location.
    EXPECT_EQ(Referral(-1), (QStringList{"", "", "", "", "", ""}));
    Exec(QStringLiteral("DELETE FROM ReferDoc WHERE REFERDOCTORID = 90"));
}

TEST_F(MailMergeDemo, TheManagerSearchFindsByNameAndStatusAndDeleteTakesVariablesAndDocument) {
    TMemoryStream Data, XML;
    // Six bytes are enough as a document. The test does not read them back, it only checks later
    // that the stored object can no longer be found.
    Data.Write("letter", 6);
    const QString ObjID = ZOLTEditorNewStringID();
    ASSERT_TRUE(ObjMan()->AddObject(ObjID, &Data, &XML, TObjectManagerConstsDataType::RichView, 1));
    // The first template points to the stored document and carries 'F'; the second has no document
    // and carries 'T', which marks it as inactive for the status search below.
    Exec(QStringLiteral("INSERT INTO MailMerg VALUES ('A1000000000000000000000000000001', "
                        "'Referral Thanks', 1, '%1', 'F', NULL), "
                        "('A1000000000000000000000000000002', 'Old Recall', 2, NULL, 'T', NULL)")
             .arg(ObjID));
    // The variable refers to the first template, the one to be deleted, so a variable left behind
    // would still be in this table afterwards.
    Exec(QStringLiteral("INSERT INTO MailMUsr VALUES ('B1000000000000000000000000000001', "
                        "'A1000000000000000000000000000001', 'Reason', NULL, '', 0, -1, NULL)"));

    TMailMergeSvcClient Client;
    // Returns the size of the result stream, not its rows: more rows make a larger stream. The
    // checks therefore only compare two sizes with each other, and a missing stream counts as 0.
    const auto Names = [&](bool ShowAll, const QString &Name, TZOLTManagerSearchActive Status) {
        TMailMergeManagerSearch Search;
        Search.SetShowAll(ShowAll);
        Search.SetMailMergeName(Name);
        Search.SetActiveStatus(Status);
        std::unique_ptr<TROBinaryMemoryStream> Stream =
            Client.MailMergeSvc()->MailMergeManager(&Search);
        return Stream ? Stream->Size() : 0;
    };
    using A = TZOLTManagerSearchActive;
    // Showing all returns both templates, the search by name one at most, so the first stream has
    // to be the larger.
    EXPECT_GT(Names(true, {}, A::siAll), Names(false, QStringLiteral("referral"), A::siAll));
    // Old Recall is inactive. It is in the first result and not in the second, so the sizes differ
    // although the name searched for is the same.
    EXPECT_GT(Names(false, QStringLiteral("recall"), A::siInactiveOnly),
              Names(false, QStringLiteral("recall"), A::siActiveOnly));

    // One call has three effects, checked in turn: the template's row goes and the other stays,
    // its variables go, and its document is removed from the object store.
    Client.MailMergeSvc()->DeleteMailMerge(QStringLiteral("A1000000000000000000000000000001"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT MAILMERGENAME FROM MailMerg")),
              (QStringList{"Old Recall"}));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM MailMUsr")).isEmpty());
    TMemoryStream One, Two;
    int Type = 0, Compression = 0;
    // GetObject reports a missing object by an exception, so the message, with the ID at its end,
    // is the proof. Both streams and numbers are there just to satisfy the call.
    EXPECT_EQ(RaisedMessage([&] { ObjMan()->GetObject(ObjID, &One, &Two, Type, Compression); }),
              QStringLiteral("Object not found: ") + ObjID)
        << "the template's document goes with it";
    Exec(QStringLiteral("DELETE FROM MailMerg"));
}

TEST_F(MailMergeDemo, ExportWritesOneElementPerTemplateThatDecodesToTheStoredStreams) {
    QTemporaryDir Folder;
    struct TStored {
        QString ID;
        QString Name;
        QByteArray Data;
        QByteArray XML;
    };
    // The samples are chosen to be hard to carry in XML: umlauts and markup characters in the
    // names, control bytes in the data, CR LF and bare LF in the side XML, and a block of 5000
    // bytes, which is 6668 characters in base64.
    const QList<TStored> Stored = {
        {ZOLTEditorNewStringID(), QStringLiteral("Willkommen & Grüße"), "data one \x01\x02",
         "<Items>\r\n<Item ID=\"20\"/>\r\n</Items>\r\n"},
        {ZOLTEditorNewStringID(), QStringLiteral("Recall <2>"), "data two", "<Items/>"},
        {ZOLTEditorNewStringID(), QStringLiteral("Third"), QByteArray(5000, 'x'),
         "<Items>\n<Item ID=\"5000\"/>\n</Items>"}};
    for (const TStored &S : Stored) {
        // The document and its side XML are stored as two streams under one object ID; the
        // template's row then refers to that ID. Without the object the exporter would have
        // nothing to encode.
        TBytesStream Data(S.Data);
        TBytesStream XML(S.XML);
        const QString ObjID = ZOLTEditorNewStringID();
        ASSERT_TRUE(
            ObjMan()->AddObject(ObjID, &Data, &XML, TObjectManagerConstsDataType::RichView, 1));
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        // The three texts are filled in by one call of arg, so a percent sign inside a name is not
        // taken for another placeholder. Apostrophes are doubled, as SQL text needs it.
        File.Exec(QStringLiteral("INSERT INTO MailMerg VALUES ('%1', '%2', 1, '%3', 'F', NULL)")
                      .arg(S.ID, QString(S.Name).replace(QLatin1Char('\''), QStringLiteral("''")),
                           ObjID));
    }
    // Only the first template gets a variable. Its choices contain CR LF and an umlaut, to be
    // compared byte for byte after the export.
    Exec(QStringLiteral("INSERT INTO MailMUsr VALUES ('C1', '%1', 'Reason', NULL, 'Follow-up', "
                        "0, -1, 'Follow-up\r\nÜberweisung')")
             .arg(Stored.first().ID));

    // Asks for the templates in the order 2, 0, 1 with an unknown ID in between. The export has to
    // follow this list, not the order of insertion.
    TStringList IDs;
    IDs.Add(Stored.at(2).ID);
    IDs.Add(QStringLiteral("NOSUCHTEMPLATE"));
    IDs.Add(Stored.at(0).ID);
    IDs.Add(Stored.at(1).ID);
    const QString FileName = Folder.filePath(QStringLiteral("MailMergeTemplates.xml"));
    TdatMailMergeData Exporter;
    // Returns the number of templates written: four IDs go in, the unknown one is passed over
    // without an error, and 3 comes back.
    EXPECT_EQ(Exporter.ExportMailMergeTemplates(FileName, IDs), 3);

    // A second opinion on the file, taken only where xmllint is installed. Exit code 0 means
    // well-formed. Elsewhere the Qt parser below does the check by itself.
    if (const QString Lint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        !Lint.isEmpty())
        EXPECT_EQ(QProcess::execute(Lint, {QStringLiteral("--noout"), FileName}), 0);
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    EXPECT_TRUE(Bytes.startsWith("<?xml version=\"1.0\"?>"));
    QDomDocument Doc;
    ASSERT_TRUE(Doc.setContent(Bytes));
    const QDomElement Root = Doc.documentElement();
    EXPECT_EQ(Root.tagName(), QStringLiteral("KelvaroImport"));
    EXPECT_EQ(Root.firstChildElement(QStringLiteral("Version")).text(), QStringLiteral("1"));
    const QDomElement ManifestItem = Root.firstChildElement(QStringLiteral("Manifest"))
                                         .firstChildElement(QStringLiteral("Items"))
                                         .firstChildElement(QStringLiteral("Item"));
    const QDomElement DataItem = Root.firstChildElement(QStringLiteral("ImportData"))
                                     .firstChildElement(QStringLiteral("Items"))
                                     .firstChildElement(QStringLiteral("Item"));
    // The manifest announces an item and the import data delivers it, and the two are tied by the
    // same 32-character ID.
    EXPECT_EQ(ManifestItem.firstChildElement(QStringLiteral("ID")).text().size(), 32);
    EXPECT_EQ(ManifestItem.firstChildElement(QStringLiteral("ID")).text(),
              DataItem.firstChildElement(QStringLiteral("ID")).text());
    EXPECT_EQ(DataItem.firstChildElement(QStringLiteral("TypeID")).text(),
              QStringLiteral("E7420B0D6DCF473FA75C1A4E8E34CE16"));
    const QDomElement Templates = DataItem.firstChildElement(QStringLiteral("Data"))
                                      .firstChildElement(QStringLiteral("MailMergeTemplates"));
    EXPECT_EQ(Templates.firstChildElement(QStringLiteral("Count")).text(), QStringLiteral("3"));
    const QDomNodeList Elements = Templates.elementsByTagName(QStringLiteral("MailMergeTemplate"));
    ASSERT_EQ(Elements.count(), 3);
    // Translates an element's position in the file into an index of Stored, as in the list of IDs:
    // element 0 is Stored 2, element 1 is Stored 0, element 2 is Stored 1.
    const QList<int> Order = {2, 0, 1};
    // Decodes the base64 text of a child element. A missing child has empty text and gives an
    // empty array, so it fails the comparison with the stored bytes.
    const auto Decoded = [](const QDomElement &E, const char *Name) {
        return QByteArray::fromBase64(E.firstChildElement(QLatin1String(Name)).text().toLatin1());
    };
    for (int I = 0; I < 3; ++I) {
        const QDomElement T = Elements.at(I).toElement();
        const TStored &S = Stored.at(Order.at(I));
        EXPECT_EQ(T.firstChildElement(QStringLiteral("Name")).text(), S.Name);
        EXPECT_EQ(T.firstChildElement(QStringLiteral("MMType")).text(), QStringLiteral("1"));
        EXPECT_EQ(T.firstChildElement(QStringLiteral("ObjType")).text(),
                  QString::number(TObjectManagerConstsDataType::RichView));
        // The binary parts are compared after decoding. As base64, control bytes and CR LF come
        // through unchanged, whereas an XML parser would turn plain CR LF into LF.
        EXPECT_EQ(Decoded(T, "ObjData"), S.Data);
        EXPECT_EQ(Decoded(T, "XMLData"), S.XML);
    }
    // Element 1 is Stored 0, the template that was given the variable.
    const QDomElement Fields =
        Elements.at(1).toElement().firstChildElement(QStringLiteral("UserDefFields"));
    EXPECT_EQ(Fields.firstChildElement(QStringLiteral("Count")).text(), QStringLiteral("1"));
    const QDomElement Field = Fields.firstChildElement(QStringLiteral("UserDefField"));
    EXPECT_EQ(Field.firstChildElement(QStringLiteral("Name")).text(), QStringLiteral("Reason"));
    EXPECT_EQ(Field.firstChildElement(QStringLiteral("DefaultValue")).text(),
              QStringLiteral("Follow-up"));
    // The choices are encoded like the binary parts, as UTF-8 under base64, which keeps their line
    // breaks. The default value above is ordinary element text.
    EXPECT_EQ(QString::fromUtf8(Decoded(Field, "ChoiceValues")),
              QStringLiteral("Follow-up\r\nÜberweisung"));
    Exec(QStringLiteral("DELETE FROM MailMUsr"));
    Exec(QStringLiteral("DELETE FROM MailMerg"));
}

namespace {
// The manager with the export file named by the test.
class TExportingManager final : public TfrmMailMergeManager {
public:
    using TfrmMailMergeManager::TfrmMailMergeManager;
    QString FileName;

protected:
    // Replaces the file dialog, which would wait for a user. FileName must therefore be set before
    // the export is triggered.
    QString PromptForExportFileName() override { return FileName; }
};
} // namespace

TEST_F(MailMergeDemo, TheEditorMovesOldOptionsIntoTheDocumentAndNumbersNewVariablesBelowTheLowest) {
    // The items the editor offers come from the collections of the merge type, and those come from
    // the library as plug-ins. It has to be registered before an editor opens.
    ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager, ZOLTPlugInLib::SharedLibFileName());
    // A new template has its document's ID as soon as the editor opens.
    auto *New = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeEditor>(&Application());
    ASSERT_TRUE(New->Add(1, TObjectManagerConstsDataType::RichView, Main));
    // Both IDs are copied out now, because the table belongs to the editor that is deleted a few
    // lines below.
    const QString ID = New->tblMain->FieldByName(QStringLiteral("MAILMERGEID"))->AsString();
    const QString ObjID = New->tblMain->FieldByName(QStringLiteral("OBJMANID"))->AsString();
    EXPECT_FALSE(ObjID.isEmpty());
    EXPECT_EQ(New->fraObject->ObjID(), ObjID);
    // Variables get negative numbers, each one below the lowest in use. Without variables the
    // first number is -1.
    EXPECT_EQ(New->NextUniqueID(), -1);
    New->SaveChanges();
    delete New;
    ASSERT_EQ(Rows(QStringLiteral("SELECT OBJMANID FROM MailMerg")), (QStringList{ObjID}));
    // Puts old options into the column directly, after the first editor has gone. The next editor
    // therefore meets them as data from storage.
    Exec(QStringLiteral("UPDATE MailMerg SET MAILMERGEOPTIONS = 'LEFTMARGIN=1.5'"));
    // The numbers in use are -3 and -1. The next must be -4: the lowest counts, and the free -2 is
    // not used, since a gap may belong to a variable that documents still mention.
    Exec(QStringLiteral("INSERT INTO MailMUsr VALUES ('E1', '%1', 'Reason', NULL, 'Follow-up', 0, "
                        "-3, NULL), ('E2', '%1', 'Closing', NULL, '', 1, -1, NULL)")
             .arg(ID));

    auto *Editor = dynamic_cast<TfrmMailMergeEditor *>(
        EditorClassOf<TfrmMailMergeEditor>().NewOrShowExisting(ID, Main));
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->NextUniqueID(), -4);
    // Opening alone has emptied the column and left the table in edit mode. Nothing is stored yet;
    // the database still has the old text until SaveChanges.
    EXPECT_TRUE(Editor->tblMain->FieldByName(QStringLiteral("MAILMERGEOPTIONS"))->IsNull());
    EXPECT_EQ(Editor->tblMain->State(), TDataSetState::dsEdit) << "the options left the column";
    // The merge type's fields, then the variables as user items.
    const TZOLTMailMergeItemList &Items = Editor->MailMergeItems();
    // The seven library collections give 99 fields and the two variables make 101, so the limit of
    // 100 is passed only when both sources are present.
    ASSERT_GT(Items.Count(), 100);
    EXPECT_EQ(Items.First()->MailMergeItemID, QStringLiteral("5000"));
    EXPECT_EQ(Items.Last()->MailMergeItemType, TZOLTMailMergeItemType::sitUser);
    EXPECT_EQ(Items.Last()->GroupName, QStringLiteral("User Variables"));

    TZOLTMailMergeUserVariable Existing;
    // The name differs from the stored Reason only in case. It counts as the same variable, so the
    // existing ID E1 comes back and no row is added.
    Existing.UserVariableName = QStringLiteral("reason");
    EXPECT_EQ(Editor->AddToUserVariables(&Existing), QStringLiteral("E1"));
    TZOLTMailMergeUserVariable First, Second;
    First.UserVariableName = QStringLiteral("Überweiser");
    Second.UserVariableName = QStringLiteral("Termin");
    Second.UserVariableDefaultValue = QStringLiteral("nächste Woche");
    // Each new name adds a row with its own 32-character ID. The two rows take the unique numbers
    // -4 and -5, as the query after saving shows.
    const QString FirstID = Editor->AddToUserVariables(&First);
    const QString SecondID = Editor->AddToUserVariables(&Second);
    EXPECT_EQ(FirstID.size(), 32);
    EXPECT_NE(FirstID, SecondID);
    const TZOLTMailMergeUserVariable *Info = Editor->GetUserVariableInfo(SecondID);
    ASSERT_NE(Info, nullptr);
    EXPECT_EQ(Info->UserVariableDefaultValue, QStringLiteral("nächste Woche"));
    // An unknown ID gives null, so a caller has to check the result before using it.
    EXPECT_EQ(Editor->GetUserVariableInfo(QStringLiteral("NONE")), nullptr);

    // Moving renumbers the whole list from 0 in the order shown.
    ASSERT_TRUE(Editor->tblUserVariables->Locate(QStringLiteral("USERVARIABLEID"),
                                                 Variant(QStringLiteral("E2"))));
    // Moves the row that is current, which is why E2 was located first. It passes E1 and ends at 2
    // with E1 at 3; the two variables added above hold 0 and 1.
    Editor->MoveUserVariable(true);
    // Reads the order numbers by locating each row, so it also changes which row is current. A
    // further move would need its own Locate.
    const auto Orders = [&] {
        QStringList List;
        for (const QString &Key : {"E1", "E2"}) {
            Editor->tblUserVariables->Locate(QStringLiteral("USERVARIABLEID"), Variant(Key));
            List << Editor->tblUserVariables->FieldByName(QStringLiteral("ORDERID"))->AsString();
        }
        return List;
    };
    EXPECT_EQ(Orders(), (QStringList{"3", "2"}));

    Editor->SaveChanges();
    // Looks at the stored row itself: only now has the removal of the old options reached the
    // database.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MAILMERGEOPTIONS IS NULL FROM MailMerg WHERE "
                                  "MAILMERGEID = '%1'")
                       .arg(ID)),
              (QStringList{"1"}));
    // The condition leaves out E1 (-3) and E2 (-1), so only the added variables remain. In
    // descending order -4 comes before -5, which is the order in which they were added.
    EXPECT_EQ(Rows(QStringLiteral("SELECT USERVARIABLENAME, UNIQUEITEMID FROM MailMUsr WHERE "
                                  "UNIQUEITEMID < -3 ORDER BY UNIQUEITEMID DESC")),
              (QStringList{"Überweiser|-4", "Termin|-5"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT USERVARIABLENAME FROM MailMUsr WHERE ORDERID >= 2 "
                                  "ORDER BY ORDERID")),
              (QStringList{"Closing", "Reason"}));
    delete Editor;
    Exec(QStringLiteral("DELETE FROM MailMUsr"));
    Exec(QStringLiteral("DELETE FROM MailMerg"));
}

TEST_F(MailMergeDemo, TheManagerRunsAndExportsOnlyWithRowsAndReportsTheCount) {
    QTemporaryDir Folder;
    ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager, ZOLTPlugInLib::SharedLibFileName());
    auto *Manager = TfrmZOLTForm::CreateMDI<TExportingManager>(Main);
    // The name is set before any export runs, because the overridden prompt returns it as it
    // stands.
    Manager->FileName = Folder.filePath(QStringLiteral("MailMergeTemplates.xml"));
    Manager->Manage(Main);
    // One submenu per document type, one entry per merge type.
    ASSERT_EQ(Manager->mnuAdd->actions().size(), 1);
    QAction *TextType = Manager->mnuAdd->actions().first();
    EXPECT_EQ(TextType->text(), QStringLiteral("Text"));
    ASSERT_NE(TextType->menu(), nullptr);
    QStringList MergeTypes;
    // The entries are read from the menu as a user would see them, so both their texts and their
    // order are checked.
    for (const QAction *Entry : TextType->menu()->actions())
        MergeTypes << Entry->text();
    EXPECT_EQ(MergeTypes, (QStringList{"Patient", "Multiple Patient"}));
    // The table holds no template yet. After a search without rows, neither running nor exporting
    // may be possible, as there is nothing selected to work on.
    Manager->StartSearch();
    EXPECT_FALSE(Manager->itmExecuteMerge->isEnabled());
    EXPECT_FALSE(Manager->itmExport->isEnabled());

    TMemoryStream Data, XML;
    Data.Write("x", 1);
    const QString ObjID = ZOLTEditorNewStringID();
    ASSERT_TRUE(ObjMan()->AddObject(ObjID, &Data, &XML, TObjectManagerConstsDataType::RichView, 1));
    Exec(QStringLiteral("INSERT INTO MailMerg VALUES ('F1', 'Birthday Card', 1, '%1', 'F', NULL)")
             .arg(ObjID));
    // The row was inserted past the manager, so the list has to be searched again. With one row
    // found, both actions become available and that row is the selected one.
    Manager->itmShowAllClick(nullptr);
    EXPECT_TRUE(Manager->itmExecuteMerge->isEnabled());
    EXPECT_TRUE(Manager->itmExport->isEnabled());
    EXPECT_EQ(Manager->MailMergeName(), QStringLiteral("Birthday Card"));

    QStringList Ran;
    // The function that runs a merge can be replaced through the returned reference. The
    // replacement notes the ID and name it gets, so the test sees what would run without starting
    // a merge.
    MailMergeExecuteMerge() = [&](const QString &MergeID, const QString &Name, QWidget *) {
        Ran << MergeID + QLatin1Char('|') + Name;
    };
    Manager->itmExecuteMerge->trigger();
    // The replacement refers to the local Ran and would outlive it, since the function is kept
    // globally. It has to be taken out before the test ends.
    MailMergeExecuteMerge() = nullptr;
    EXPECT_EQ(Ran, (QStringList{"F1|Birthday Card"}));

    // Must exist before the export is triggered: it answers the message box that would otherwise
    // wait for a user, and keeps the kind and text of what was shown.
    TMessageBoxAnswerer Answers({mrOk});
    Manager->itmExport->trigger();
    EXPECT_EQ(Answers.Shown,
              (QStringList{"Information|1 mail merge templates successfully exported."}));
    EXPECT_TRUE(QFile::exists(Manager->FileName));
    delete Manager;
    Exec(QStringLiteral("DELETE FROM MailMerg"));
}

// Makes the helper reachable when the program's own file is loaded as a plug-in, the counterpart
// of the AddPlugIn call in SetUp. Without it the three module collections would never be offered.
KV_PLUGIN_ENTRY(ProgramPlugIn)

namespace {
// The drag of the row onto the point as the list receives it (the offscreen platform runs no
// real drag).
void DragVariable(TdxDBTreeList *List, const QString &Key, const QPoint &Point) {
    // The events below keep only a raw pointer to this data, so it has to live until the drop has
    // been handled.
    std::unique_ptr<QMimeData> Data(List->CreateDragData({List->FindNodeByKeyValue(Variant(Key))}));
    // Enter, move and drop follow each other as in a real drag. They go to the viewport, which is
    // where a scrolling list receives them, and the point is in the viewport's coordinates.
    QDragEnterEvent Enter(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List->viewport(), &Enter);
    QDragMoveEvent Move(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List->viewport(), &Move);
    QDropEvent Drop(Point, Qt::MoveAction, Data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List->viewport(), &Drop);
}
} // namespace

TEST_F(MailMergeDemo, DraggedVariablesTakeTheirPlacesAndTheDialogAddsOneTypedByKeys) {
    ZOLTPlugInLib::OfferPlugInFile(*FGlobals->PlugInManager, ZOLTPlugInLib::SharedLibFileName());
    auto *New = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeEditor>(&Application());
    ASSERT_TRUE(New->Add(1, TObjectManagerConstsDataType::RichView, Main));
    const QString ID = New->tblMain->FieldByName(QStringLiteral("MAILMERGEID"))->AsString();
    // The template has to be stored before the variables are inserted, since they refer to it by
    // its ID and the second editor loads it from the database.
    New->SaveChanges();
    delete New;
    Exec(QStringLiteral("INSERT INTO MailMUsr VALUES ('A', '%1', 'Alpha', NULL, '', 0, -1, NULL), "
                        "('B', '%1', 'Beta', NULL, '', 1, -2, NULL), "
                        "('C', '%1', 'Gamma', NULL, '', 2, -3, NULL)")
             .arg(ID));
    auto *Editor = dynamic_cast<TfrmMailMergeEditor *>(
        EditorClassOf<TfrmMailMergeEditor>().NewOrShowExisting(ID, Main));
    ASSERT_NE(Editor, nullptr);
    // Lets the window finish showing and laying itself out; the cell positions used for the drags
    // depend on it.
    QApplication::processEvents();
    TdxDBTreeList *List = Editor->tlsUserVariables;
    ASSERT_TRUE(List->isVisible());
    // This template has no old options, so opening it changes nothing. The later check that a drag
    // marks the editor as modified relies on this.
    EXPECT_FALSE(Editor->Modified());
    // Joins the first column, the name, and the third, the order number. "Gamma:0" thus checks the
    // place of a row and its stored number together.
    const auto Shown = [&] {
        QStringList Rows;
        for (int I = 0; I < List->Count(); ++I)
            Rows << List->Items(I)->Strings(0) + QLatin1Char(':') + List->Items(I)->Strings(2);
        return Rows;
    };
    // The centre of the row's first cell, found by key and computed at the time of the call,
    // because rows change places between the drags.
    const auto RowPoint = [&](const char *Key) {
        return List->CellRect(List->FindNodeByKeyValue(Variant(QLatin1String(Key))), 0).center();
    };

    // Onto a row: before it.
    DragVariable(List, QStringLiteral("C"), RowPoint("A"));
    // C had order 2 and was dropped on A. It takes A's place, and the rows after it are
    // renumbered: Gamma 0, Alpha 1, Beta 2.
    EXPECT_EQ(Shown(), (QStringList{"Gamma:0", "Alpha:1", "Beta:2"}));
    EXPECT_TRUE(Editor->Modified());
    // Below the rows: last.
    const QRect Last = List->CellRect(List->FindNodeByKeyValue(Variant(QStringLiteral("B"))), 0);
    // The next drop aims 15 pixels below the last row. This makes sure that the point still lies
    // inside the list and not beyond its lower edge.
    ASSERT_LT(Last.bottom() + 20, List->viewport()->height());
    DragVariable(List, QStringLiteral("A"), QPoint(Last.center().x(), Last.bottom() + 15));
    // Alpha moves from 1 to the end and Beta closes the gap, so the numbers stay 0, 1, 2 without a
    // hole.
    EXPECT_EQ(Shown(), (QStringList{"Gamma:0", "Beta:1", "Alpha:2"}));
    EXPECT_EQ(Editor->MailMergeItems().Last()->MailMergeItemName, QStringLiteral("Alpha"))
        << "the document's user items follow the list";

    // A new variable typed into the dialog: its name, its choices and a default.
    bool Picked = false;
    // Registered before the click that opens the dialog, because that click returns only after the
    // dialog has closed. The steps run inside it and leave their finding in Picked.
    WhenShown<TfrmMailMergeUserVarEditor>([&](TfrmMailMergeUserVarEditor &Dialog) {
        FocusAndType(Dialog.edtName, QStringLiteral("Überweisungsgrund"));
        FocusAndType(Dialog.memChoices, QStringLiteral("Kontrolle\nNachsorge"));
        // The default typed into the row's box of choices, and saved while the box is open.
        Dialog.insDefault->setFocus();
        // Moving the focus may already have opened the row's editor, so ShowEditor is called only
        // when it is not open.
        Dialog.insDefault->SetFocusedRow(Dialog.rowDefault);
        if (!Dialog.insDefault->Editing())
            Dialog.insDefault->ShowEditor();
        // With two choices entered, the default must be edited in a combo box holding both.
        // lineEdit() is null for a box that cannot be typed into, so the test also demands free
        // typing.
        auto *Box = Dialog.insDefault->findChild<QComboBox *>();
        Picked = Box && Box->count() == 2 && Box->lineEdit();
        // Typing is skipped when the box is not as expected. The click below still closes the
        // dialog, so the test fails at the check of Picked instead of hanging.
        if (Picked)
            TypeKeys(Box->lineEdit(), QStringLiteral("Nachsorge"));
        // The dialog may show either of two closing buttons, so the visible one is clicked. The
        // box is still open then, and its text has to be taken over by the save.
        QTest::mouseClick(Dialog.bbnOk->isVisible() ? Dialog.bbnOk : Dialog.bbnSaveAndClose,
                          Qt::LeftButton);
    });
    ClickToolbarItem(Editor->barUserVariables, Editor->itmUVAdd);
    EXPECT_TRUE(Picked) << "the choices make the default a box of them";
    // A new variable goes to the end with the next order number, 3, after the three rows moved
    // before.
    EXPECT_EQ(Shown(), (QStringList{"Gamma:0", "Beta:1", "Alpha:2", "Überweisungsgrund:3"}));
    ASSERT_TRUE(Editor->tblUserVariables->Locate(QStringLiteral("USERVARIABLENAME"),
                                                 Variant(QStringLiteral("Überweisungsgrund"))));
    EXPECT_EQ(
        Editor->tblUserVariables->FieldByName(QStringLiteral("USERVARIABLECHOICES"))->AsString(),
        QStringLiteral("Kontrolle\nNachsorge"));
    // The lowest number in use was -3, so the new variable gets -4; moving rows has not touched
    // these numbers.
    EXPECT_EQ(Editor->tblUserVariables->FieldByName(QStringLiteral("UNIQUEITEMID"))->AsInteger(),
              -4);

    Editor->SaveChanges();
    // Reads the final state from the database: the order after both drags, and Nachsorge as the
    // default although it was still in the open box when the dialog was confirmed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT USERVARIABLENAME, ORDERID, USERVARIABLEDEFAULT FROM "
                                  "MailMUsr ORDER BY ORDERID")),
              (QStringList{"Gamma|0|", "Beta|1|", "Alpha|2|", "Überweisungsgrund|3|Nachsorge"}));
    delete Editor;
    Exec(QStringLiteral("DELETE FROM MailMUsr"));
    Exec(QStringLiteral("DELETE FROM MailMerg"));
}
