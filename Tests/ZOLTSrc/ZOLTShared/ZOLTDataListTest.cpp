/*
 * Tests configuration lists whose typed items are stored either as lines of "name=value" text for
 * a database or as elements of a shared XML file. Test subclasses override the storage and cipher
 * hooks, so calls can be counted and encrypted values recognised in the stored text. Most tests
 * declare items with defaults, change or load them, and then compare values, Modified flags and
 * the stored form. The two storages differ on purpose in how integers are kept, how names are
 * matched and when flags are cleared, so an expectation for one does not carry over to the other.
 */
#include "uZOLTDataList.h"
#include "uZOLTDataListXML.h"
#include "uZOLTLib.h"

#include "RTL/SysUtils.h"

#include <QDomDocument>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A reversible stand-in for the product cipher, applied only to items marked Encrypted, so
// tests see which values went through it.
QString TestEncrypt(const QString &Value) {
    // Base64 keeps line breaks out of the stored text but may end in "=". "server1" becomes
    // "enc:c2VydmVyMQ==", so a reader has to end the item name at the first "=" of the line and
    // leave the others in the value.
    return QStringLiteral("enc:") + QString::fromLatin1(Value.toUtf8().toBase64());
}

QString TestDecrypt(const QString &Value) {
    // Text without the prefix never came from TestEncrypt. Raising here lets a test plant a
    // damaged value such as "garbage" and see how the list reacts.
    if (!Value.startsWith(QLatin1String("enc:")))
        throw Exception(QStringLiteral("Invalid file format"));
    return QString::fromUtf8(QByteArray::fromBase64(Value.mid(4).toLatin1()));
}

// A database list over one text in memory, counting the calls to the database.
class TTestDataListDB : public TZOLTDataListDB {
public:
    explicit TTestDataListDB(const QString &AConfigName)
        : TZOLTDataListDB(AConfigName) {}

    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &Item) override {
        // The flag is checked here, so an unmarked item appears in Stored as plain text.
        return Item.Encrypted ? TestEncrypt(Value) : Value;
    }
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &Item) override {
        return Item.Encrypted ? TestDecrypt(Value) : Value;
    }
    QString OnReadConfigFromDB(const QString &ConfigName, int LookupID) override {
        ++Reads;
        LastName = ConfigName;
        LastLookupID = LookupID;
        return Stored;
    }
    void OnWriteConfigFromDB(const QString &ConfigName, int LookupID,
                             const QString &Value) override {
        // Fails before the counter and Stored are touched, so a failed write leaves both as they
        // were.
        if (FailWrites)
            throw Exception(QStringLiteral("The server is not available"));
        ++Writes;
        LastName = ConfigName;
        LastLookupID = LookupID;
        Stored = Value;
    }

    QString Stored;
    int Reads = 0;
    int Writes = 0;
    QString LastName;
    // Starts at -1, while a new list has lookup ID 0, so a call that passed the default can be
    // told from no call.
    int LastLookupID = -1;
    bool FailWrites = false;
};

// An XML list whose encrypted items go through the stand-in cipher, as a client-service list
// protects its values with the encryption object.
class TTestDataListXMLEncrypted : public TZOLTDataListXML {
public:
    using TZOLTDataListXML::TZOLTDataListXML;
    // Encrypts whatever it is given, without looking at the item. An unmarked item still reaches
    // the file as plain text, which shows that the XML list itself leaves such items out of the
    // cipher.
    QString OnEncryptString(const QString &Value, const TZOLTDataListItem &) override {
        return TestEncrypt(Value);
    }
    QString OnDecryptString(const QString &Value, const TZOLTDataListItem &) override {
        return TestDecrypt(Value);
    }
};

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ReadAll(const QString &FileName) {
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixture copied out of the resources, writable.
QString CopyFixture(const QTemporaryDir &Dir, const QString &Name) {
    const QString path = Dir.filePath(Name);
    // QFile::copy does not overwrite, and a test may copy the same fixture repeatedly in a loop,
    // so an earlier copy has to go first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(":/DataLists/") + Name, path)) << qPrintable(Name);
    // Files copied out of Qt resources are read-only. Without this, the list could not write to
    // the copy.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// The text of every element under /Root/Lists/ListName as "name=text" lines.
QStringList ListInFile(const QString &FileName, const QString &Root, const QString &Lists,
                       const QString &ListName) {
    QDomDocument doc;
    // The bracketed markers keep a broken document and a wrong root apart from a list that is
    // merely empty.
    if (!doc.setContent(ReadAll(FileName)))
        return {QStringLiteral("(does not parse)")};
    QStringList result;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != Root)
        return {QStringLiteral("(other root)")};
    // A missing element gives a null one, on which further calls are harmless, so an absent list
    // ends up as an empty result.
    const QDomElement list = root.firstChildElement(Lists).firstChildElement(ListName);
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        result << e.tagName() + QLatin1Char('=') + e.text();
    return result;
}

// -- items and value forms

TEST(DataListItem, PackedFormKeepsIntegersInFourCharacters) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    TZOLTDataListItem *useEnter = list.AddConfigItem(QStringLiteral("UseEnter"), true);
    // In the packed form True is stored as -1. The text form tested next uses "1" instead.
    EXPECT_EQ(useEnter->Value(), ZOLTLib::StoreIntInString(-1));
    EXPECT_EQ(useEnter->Value().size(), 4);
    EXPECT_EQ(useEnter->AsInteger(), -1);
    EXPECT_TRUE(useEnter->AsBoolean());
    EXPECT_EQ(useEnter->DataType, TZOLTDataListItemDataType::idtInteger);
    EXPECT_EQ(useEnter->DefaultValue, useEnter->Value());
    EXPECT_TRUE(useEnter->Modified) << "a declared default that is not empty counts as a change";
    // Clears the flag set by the declaration, so that later checks see just their own changes.
    // Other tests call it for the same reason.
    list.ResetToDefaults();
    EXPECT_FALSE(useEnter->Modified);

    TZOLTDataListItem *port = list.AddConfigItem(QStringLiteral("Port"), 3434);
    EXPECT_EQ(port->AsInteger(), 3434);
    EXPECT_EQ(port->DefaultAsInteger(), 3434);
    port->SetAsBoolean(false);
    EXPECT_EQ(port->Value(), ZOLTLib::StoreIntInString(0));
    EXPECT_FALSE(port->AsBoolean());
    // An empty value has no four characters to unpack and reads as 0.
    port->SetValueNoModify(QString());
    EXPECT_EQ(port->AsInteger(), 0);
}

TEST(DataListItem, TextFormReadsIntegersAndBooleansFromDecimalText) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    list.SetStoreItemValsAsString(true);
    TZOLTDataListItem *item = list.AddConfigItem(QStringLiteral("Value"), QString());
    struct Case {
        const char *Value;
        int Integer;
        bool Boolean;
    };
    // Text that is not a whole int reads as 0, which includes "12x" and 2147483648, one more than
    // an int can hold. AsBoolean looks at the text and not at the number: just "0" is false, so
    // "00" and an empty value are true although their integer is 0.
    const Case cases[] = {
        {"", 0, true},    {"12x", 0, true}, {"0", 0, false},         {"1", 1, true},
        {"-7", -7, true}, {"42", 42, true}, {"2147483648", 0, true}, {"00", 0, true},
    };
    for (const Case &c : cases) {
        item->SetValue(QString::fromLatin1(c.Value));
        EXPECT_EQ(item->AsInteger(), c.Integer) << c.Value;
        EXPECT_EQ(item->AsBoolean(), c.Boolean) << c.Value;
    }
    // The setters write the text form too, so True becomes "1" and not the four-character -1 of
    // the packed form.
    item->SetAsBoolean(true);
    EXPECT_EQ(item->Value(), QStringLiteral("1"));
    item->SetAsBoolean(false);
    EXPECT_EQ(item->Value(), QStringLiteral("0"));
    item->SetAsInteger(-12);
    EXPECT_EQ(item->Value(), QStringLiteral("-12"));
}

TEST(DataListItem, OnlyARealChangeMarksTheItemModified) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    TZOLTDataListItem *item = list.AddConfigItem(QStringLiteral("Name"), QString());
    EXPECT_FALSE(item->Modified) << "an empty default changes nothing";
    item->SetValue(QString());
    EXPECT_FALSE(item->Modified);
    // Changes the value without setting the flag. The next SetValue passes the same text, so it
    // finds no difference and leaves the flag alone as well.
    item->SetValueNoModify(QStringLiteral("read"));
    EXPECT_FALSE(item->Modified);
    item->SetValue(QStringLiteral("read"));
    EXPECT_FALSE(item->Modified);
    item->SetValue(QStringLiteral("Read"));
    EXPECT_TRUE(item->Modified) << "the comparison is exact";
    list.ResetToDefaults();
    // Setting a default touches neither the value nor the flag. This list uses the packed form, so
    // the default is packed too.
    item->SetDefaultAsInteger(5);
    EXPECT_FALSE(item->Modified);
    EXPECT_EQ(item->DefaultValue, ZOLTLib::StoreIntInString(5));
}

TEST(DataListItem, DateTimeIsNotImplementedEitherWay) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    TZOLTDataListItem *item = list.AddConfigItem(QStringLiteral("When"), QStringLiteral("x"));
    EXPECT_EQ(RaisedMessage([&] { item->AsDateTime(); }),
              QStringLiteral("DateTime not implemented!"));
    EXPECT_EQ(RaisedMessage([&] { item->SetAsDateTime(TDateTime(45000.0)); }),
              QStringLiteral("DateTime not implemented!"));
    EXPECT_EQ(item->Value(), QString()) << "writing empties the value before it raises";
}

TEST(DataListItem, AssignCopiesAllButDescriptionOwnerAndModified) {
    TTestDataListDB source(QStringLiteral("A"));
    TZOLTDataListItem *from =
        source.AddConfigItem(QStringLiteral("Key"), QStringLiteral("Desc"), QStringLiteral("v"));
    from->Encrypted = false;
    from->ForceExistance = false;
    from->DefaultValue = QStringLiteral("d");
    TTestDataListDB target(QStringLiteral("B"));
    // Starts as an integer item with another name, so the copied name and data type can be seen to
    // change.
    TZOLTDataListItem *to = target.AddConfigItem(QStringLiteral("Other"), 1);
    // The declared default 1 had set the flag. It is cleared here so that Modified at the end can
    // come only from Assign.
    target.ResetToDefaults();
    to->Assign(from);
    EXPECT_EQ(to->ItemName, QStringLiteral("Key"));
    EXPECT_EQ(to->Value(), QStringLiteral("v"));
    EXPECT_EQ(to->DefaultValue, QStringLiteral("d"));
    EXPECT_FALSE(to->Encrypted);
    EXPECT_FALSE(to->ForceExistance);
    EXPECT_EQ(to->DataType, TZOLTDataListItemDataType::idtString);
    EXPECT_EQ(to->ItemDesc, QString());
    EXPECT_EQ(to->Owner, &target);
    EXPECT_TRUE(to->Modified) << "the value went through SetValue";
    // Assigning nullptr is accepted and leaves the item as it was.
    to->Assign(nullptr);
    EXPECT_EQ(to->ItemName, QStringLiteral("Key"));
}

// -- lists

TEST(DataList, ValueFormIsFixedOnceItemsExist) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    // While the list is empty the form may be switched back and forth. One item, even a blank one,
    // fixes it, because its value is already held in one form and would be misread in the other.
    list.SetStoreItemValsAsString(true);
    list.SetStoreItemValsAsString(false);
    list.Add();
    EXPECT_EQ(RaisedMessage([&] { list.SetStoreItemValsAsString(true); }),
              QStringLiteral("Cannot change StoreItemValsAsString after items have been added"));
    EXPECT_FALSE(list.StoreItemValsAsString());
}

TEST(DataList, DatabaseListsUpperCaseTheirNameXmlListsKeepIt) {
    TTestDataListDB db(QStringLiteral("MixedCase"));
    EXPECT_EQ(db.ConfigName(), QStringLiteral("MIXEDCASE"));
    EXPECT_TRUE(db.ForceUppercaseConfigName());
    EXPECT_FALSE(db.StoreItemValsAsString());
    // The rule holds for later renaming as well as for the constructor.
    db.SetConfigName(QStringLiteral("Other"));
    EXPECT_EQ(db.ConfigName(), QStringLiteral("OTHER"));

    TZOLTDataListXML xml(QStringLiteral("f.xml"), QStringLiteral("R"), QStringLiteral("L"),
                         QStringLiteral("MixedCase"));
    EXPECT_EQ(xml.ConfigName(), QStringLiteral("MixedCase"));
    EXPECT_FALSE(xml.ForceUppercaseConfigName());
    EXPECT_TRUE(xml.StoreItemValsAsString());
    xml.SetConfigName(QStringLiteral("Other"));
    EXPECT_EQ(xml.ConfigName(), QStringLiteral("Other"));
}

TEST(DataList, StoragesMakeItemsWithTheirOwnFlags) {
    TTestDataListDB db(QStringLiteral("A"));
    const TZOLTDataListItem *dbItem = db.AddConfigItem(QStringLiteral("X"), 1);
    EXPECT_TRUE(dbItem->Encrypted);
    // The flags come from the list that makes the item: a database list marks it Encrypted, an XML
    // list does not. A test that wants the opposite has to set the flag after AddConfigItem.
    EXPECT_TRUE(dbItem->ForceExistance);
    TZOLTDataListXML xml(QStringLiteral("f.xml"), QStringLiteral("R"), QStringLiteral("L"),
                         QStringLiteral("A"));
    // With three arguments the middle one is the description. The two-argument form leaves it
    // empty.
    const TZOLTDataListItem *xmlItem =
        xml.AddConfigItem(QStringLiteral("X"), QStringLiteral("D"), 1);
    EXPECT_FALSE(xmlItem->Encrypted);
    EXPECT_TRUE(xmlItem->ForceExistance);
    EXPECT_EQ(xmlItem->ItemDesc, QStringLiteral("D"));
    EXPECT_EQ(xmlItem->Value(), QStringLiteral("1"));
    // A bare Add gives a nameless string item at the end of the list.
    const TZOLTDataListItem *added = xml.Add();
    EXPECT_EQ(added->ItemName, QString());
    EXPECT_EQ(added->DataType, TZOLTDataListItemDataType::idtString);
    EXPECT_EQ(xml.Count(), 2);
    EXPECT_EQ(xml.Items(1), added);
    EXPECT_THROW(xml.Items(2), EListError);
}

TEST(DataList, LookUpIsExactAssignCopiesNameLookupIDAndItems) {
    TTestDataListDB source(QStringLiteral("Source"));
    source.ConfigLookupID = 12;
    source.AddConfigItem(QStringLiteral("Alpha"), QStringLiteral("first"), 1);
    source.AddConfigItem(QStringLiteral("Beta"), QStringLiteral("b"));
    EXPECT_EQ(source.LookUp(QStringLiteral("Alpha")), source.Items(0));
    // This lookup respects case, unlike the matching of names while reading the database text.
    EXPECT_EQ(source.LookUp(QStringLiteral("alpha")), nullptr);

    TZOLTDataListXML target(QStringLiteral("f.xml"), QStringLiteral("R"), QStringLiteral("L"),
                            QStringLiteral("Target"));
    target.AddConfigItem(QStringLiteral("Gone"), 1);
    // Assign replaces the target's items instead of merging them, so Gone disappears. The new
    // items belong to the target, and an XML list keeps the upper-case name it receives.
    target.Assign(source);
    EXPECT_EQ(target.ConfigName(), QStringLiteral("SOURCE"));
    EXPECT_EQ(target.ConfigLookupID, 12);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(0)->ItemName, QStringLiteral("Alpha"));
    EXPECT_EQ(target.Items(0)->Owner, &target);
    EXPECT_TRUE(target.Items(0)->Encrypted) << "flags come from the source item";
    EXPECT_EQ(target.Items(1)->Value(), QStringLiteral("b"));
    EXPECT_EQ(target.LookUp(QStringLiteral("Gone")), nullptr);

    TTestDataListDB copy(QStringLiteral("Copy"));
    // Copies the items alone: the name and lookup ID stay those of the receiving list.
    copy.CopyItemsFrom(source);
    EXPECT_EQ(copy.ConfigName(), QStringLiteral("COPY"));
    EXPECT_EQ(copy.ConfigLookupID, 0);
    EXPECT_EQ(copy.Count(), 2);
    // Clearing the target before copying would lose the items here, since source and target are
    // the same list.
    copy.CopyItemsFrom(copy);
    EXPECT_EQ(copy.Count(), 2) << "a list copied onto itself keeps its items";
}

TEST(DataList, CopyValuesFromRaisesForAMissingItemUnlessIgnored) {
    TTestDataListDB source(QStringLiteral("Source"));
    source.AddConfigItem(QStringLiteral("A"), QStringLiteral("new a"));
    source.AddConfigItem(QStringLiteral("C"), QStringLiteral("new c"));
    TTestDataListDB target(QStringLiteral("Target"));
    target.AddConfigItem(QStringLiteral("A"), QStringLiteral("old a"));
    target.AddConfigItem(QStringLiteral("B"), QStringLiteral("old b"));
    target.AddConfigItem(QStringLiteral("C"), QStringLiteral("old c"));

    // Item A exists in both lists and comes before the missing B, yet it keeps its old value. The
    // names must therefore be checked before the first value is copied.
    EXPECT_EQ(RaisedMessage([&] { target.CopyValuesFrom(source, false); }),
              QStringLiteral("TZOLTDataList.CopyValuesFrom: Source data list is missing item 'B'"));
    EXPECT_EQ(target.Items(0)->Value(), QStringLiteral("old a")) << "nothing copied";

    // With the flag set, B keeps its own value and copying goes on to C behind it.
    target.CopyValuesFrom(source, true);
    EXPECT_EQ(target.Items(0)->Value(), QStringLiteral("new a"));
    EXPECT_EQ(target.Items(1)->Value(), QStringLiteral("old b"));
    EXPECT_EQ(target.Items(2)->Value(), QStringLiteral("new c"));
}

TEST(DataListList, FindsByNameWithoutCaseAndReadsAndWritesEveryList) {
    TZOLTDataListList lists;
    // Add takes over ownership and returns the base type. The cast back is valid because the
    // object was created as a TTestDataListDB in the same statement.
    auto *first = static_cast<TTestDataListDB *>(
        lists.Add(std::make_unique<TTestDataListDB>(QStringLiteral("Main"))));
    auto *second = static_cast<TTestDataListDB *>(
        lists.Add(std::make_unique<TTestDataListDB>(QStringLiteral("Logging"))));
    EXPECT_EQ(lists.FindByConfigName(QStringLiteral("logging")), second);
    EXPECT_EQ(lists.FindByConfigName(QStringLiteral("Other")), nullptr);
    // A non-empty default marks the item as modified. Without such an item in each list, WriteAll
    // would have nothing to store and the write counters would stay at 0.
    first->AddConfigItem(QStringLiteral("X"), 1);
    second->AddConfigItem(QStringLiteral("Y"), 2);
    lists.WriteAll();
    lists.ReadAll();
    EXPECT_EQ(first->Writes, 1);
    EXPECT_EQ(second->Writes, 1);
    EXPECT_EQ(first->Reads, 1);
    EXPECT_EQ(second->Reads, 1);
}

// -- database text

TEST(DataListDB, ReadFillsDefaultsAndMatchesStoredNamesWithoutCase) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    list.ConfigLookupID = 4;
    list.AddConfigItem(QStringLiteral("Port"), 3434);
    list.AddConfigItem(QStringLiteral("Host"), QStringLiteral("localhost"));
    list.AddConfigItem(QStringLiteral("Missing"), QStringLiteral("default"));
    list.AddConfigItem(QStringLiteral("Blank"), QStringLiteral("kept"));
    // The stored names differ from the declared ones in case. "Blank=" has an empty value, and
    // Missing has no line at all; both keep their defaults.
    list.Stored = QStringLiteral("PORT=") + TestEncrypt(ZOLTLib::StoreIntInString(8090)) +
                  QStringLiteral("\r\nhost=") + TestEncrypt(QStringLiteral("server1")) +
                  QStringLiteral("\r\nBlank=\r\n");
    // This unsaved change is lost: reading puts the stored value in its place and clears the flag.
    list.Items(1)->SetValue(QStringLiteral("changed before the read"));

    list.ReadConfigFromStorage();
    EXPECT_EQ(list.LastName, QStringLiteral("PREFS"));
    EXPECT_EQ(list.LastLookupID, 4);
    // The list keeps the raw text it was given, still encrypted, next to the decoded items.
    EXPECT_EQ(list.LastReadValue(), list.Stored);
    EXPECT_EQ(list.Items(0)->AsInteger(), 8090);
    EXPECT_EQ(list.Items(1)->AsString(), QStringLiteral("server1"));
    EXPECT_EQ(list.Items(2)->AsString(), QStringLiteral("default"));
    EXPECT_EQ(list.Items(3)->AsString(), QStringLiteral("kept"));
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_FALSE(list.Items(i)->Modified) << i;
    // Reading matched "host" to Host, but it did not rename the item, and LookUp still wants the
    // declared spelling.
    EXPECT_EQ(list.LookUp(QStringLiteral("host")), nullptr);
}

TEST(DataListDB, WriteStoresEveryLineOnlyWhenSomethingChanged) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    list.AddConfigItem(QStringLiteral("Port"), 3434);
    list.AddConfigItem(QStringLiteral("Empty"), QString());
    TZOLTDataListItem *plain = list.AddConfigItem(QStringLiteral("Plain"), QStringLiteral("p"));
    plain->Encrypted = false;
    // This item gets no line in the stored text, being empty and not encrypted. Empty does get
    // one, because encrypting an empty text gives "enc:".
    list.AddConfigItem(QStringLiteral("PlainEmpty"), QString())->Encrypted = false;
    list.ResetToDefaults();

    list.WriteConfigToStorage();
    EXPECT_EQ(list.Writes, 0) << "nothing was modified";

    list.Items(0)->SetAsInteger(8090);
    list.WriteConfigToStorage();
    EXPECT_EQ(list.Writes, 1);
    // One changed item is enough to store the whole list, so Empty and Plain are written although
    // they did not change.
    EXPECT_EQ(list.Stored, QStringLiteral("Port=") + TestEncrypt(ZOLTLib::StoreIntInString(8090)) +
                               QStringLiteral("\r\nEmpty=") + TestEncrypt(QString()) +
                               QStringLiteral("\r\nPlain=p\r\n"));
    // A successful write clears the flags, which is why the next write stores nothing.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_FALSE(list.Items(i)->Modified) << i;
    list.WriteConfigToStorage();
    EXPECT_EQ(list.Writes, 1);
}

TEST(DataListDB, RoundTripsTypedValuesWithDefaultsForMissingItems) {
    TTestDataListDB written(QStringLiteral("Prefs"));
    written.AddConfigItem(QStringLiteral("UseEnter"), false)->SetAsBoolean(true);
    written.AddConfigItem(QStringLiteral("Count"), 0)->SetAsInteger(-70000);
    // Holds an equals sign, quotes and characters outside ASCII, any of which could be cut or
    // altered if the line were split or encoded wrongly.
    written.AddConfigItem(QStringLiteral("Name"), QString())
        ->SetAsString(QStringLiteral("Dr. Müller = \"quoted\" \u20AC"));
    written.WriteConfigToStorage();

    // Declared in lower case, with other defaults than the writer, so a matching value must have
    // come from the stored text. The item Added has no stored line and falls back to its default.
    TTestDataListDB read(QStringLiteral("prefs"));
    read.AddConfigItem(QStringLiteral("UseEnter"), false);
    read.AddConfigItem(QStringLiteral("Count"), 5);
    read.AddConfigItem(QStringLiteral("Name"), QStringLiteral("none"));
    read.AddConfigItem(QStringLiteral("Added"), QStringLiteral("new default"));
    read.Stored = written.Stored;
    read.ReadConfigFromStorage();
    EXPECT_TRUE(read.Items(0)->AsBoolean());
    EXPECT_EQ(read.Items(1)->AsInteger(), -70000);
    EXPECT_EQ(read.Items(2)->AsString(), QStringLiteral("Dr. Müller = \"quoted\" \u20AC"));
    EXPECT_EQ(read.Items(3)->AsString(), QStringLiteral("new default"));
}

TEST(DataListDB, AFailedStoreKeepsTheChangesMarked) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    list.AddConfigItem(QStringLiteral("Port"), 3434);
    list.FailWrites = true;
    EXPECT_EQ(RaisedMessage([&] { list.WriteConfigToStorage(); }),
              QStringLiteral("The server is not available"));
    // The flags may be cleared only after the store has succeeded. Cleared earlier, the second
    // write would find nothing modified and the change would be lost.
    EXPECT_TRUE(list.Items(0)->Modified);
    list.FailWrites = false;
    list.WriteConfigToStorage();
    EXPECT_EQ(list.Writes, 1) << "the change is written once the server is back";
}

TEST(DataListDB, AValueThatFailsToDecryptLeavesEveryDefault) {
    TTestDataListDB list(QStringLiteral("Prefs"));
    list.AddConfigItem(QStringLiteral("Good"), QStringLiteral("default good"));
    list.AddConfigItem(QStringLiteral("Bad"), QStringLiteral("default bad"));
    // Good decrypts without trouble and comes first, but its stored value is dropped as well. A
    // read that fails halfway must not leave a mixture of stored values and defaults.
    list.Stored = QStringLiteral("Good=") + TestEncrypt(QStringLiteral("stored")) +
                  QStringLiteral("\r\nBad=garbage\r\n");
    EXPECT_EQ(RaisedMessage([&] { list.ReadConfigFromStorage(); }),
              QStringLiteral("Invalid file format"));
    EXPECT_EQ(list.Items(0)->Value(), QStringLiteral("default good"));
    EXPECT_EQ(list.Items(1)->Value(), QStringLiteral("default bad"));
}

TEST(DataListDB, RefusesNamesAndValuesThatWouldBreakTheLines) {
    struct Case {
        QString Name;
        QString Value;
        const char *Message;
    };
    // The stored form is one "name=value" line per item. A name "A=B" with value "x" would read
    // back as item A with value "B=x", and a line break would start another line.
    const Case cases[] = {
        {QStringLiteral("A=B"), QStringLiteral("x"),
         "the name of item 'A=B' cannot hold '=' or a line break"},
        {QStringLiteral("A\nB"), QStringLiteral("x"),
         "the name of item 'A\nB' cannot hold '=' or a line break"},
        {QStringLiteral("Note"), QStringLiteral("line 1\r\nline 2"),
         "the stored value of item 'Note' cannot hold a line break"},
    };
    for (const Case &c : cases) {
        TTestDataListDB list(QStringLiteral("Prefs"));
        list.Stored = QStringLiteral("Kept=1\r\n");
        list.AddConfigItem(QStringLiteral("Other"), QStringLiteral("o"));
        TZOLTDataListItem *item = list.AddConfigItem(c.Name, c.Value);
        item->Encrypted = false;
        EXPECT_EQ(RaisedMessage([&] { list.WriteConfigToStorage(); }),
                  QStringLiteral("TZOLTDataListDB.WriteConfigToStorage: ") +
                      QString::fromUtf8(c.Message));
        // Other comes before the bad item and is valid, but nothing is stored. The earlier text
        // survives, and the change stays marked for a later write.
        EXPECT_EQ(list.Writes, 0);
        EXPECT_EQ(list.Stored, QStringLiteral("Kept=1\r\n"));
        EXPECT_TRUE(item->Modified);
    }
}

// -- XML file

class DataListXMLTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works with paths in a
    // directory that was not created.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    std::unique_ptr<TZOLTDataListXML> NewList(const QString &FileName, const QString &ConfigName) {
        return std::make_unique<TZOLTDataListXML>(FileName, QStringLiteral("ClientSettings"),
                                                  QStringLiteral("DataLists"), ConfigName);
    }

    // The logging list as the client service declares it.
    static void DeclareLogging(TZOLTDataList &List) {
        // The order of these calls is the order of the elements in a written list. FileLogFileName
        // is empty by default, which an XML list still writes as an element.
        List.AddConfigItem(QStringLiteral("FileLog"), false);
        List.AddConfigItem(QStringLiteral("FileLogFileName"), QString());
        List.AddConfigItem(QStringLiteral("LiveLog"), false);
        List.AddConfigItem(QStringLiteral("TCPHost"), QStringLiteral("localhost"));
        List.AddConfigItem(QStringLiteral("TCPPort"), 3434);
    }

    QTemporaryDir Dir;
};

TEST_F(DataListXMLTest, RoundTripsValuesThroughANewFile) {
    const QString file = Dir.filePath(QStringLiteral("SETTINGS.XML"));
    // Values that are awkward in XML: the CDATA end mark, markup, blanks alone, nothing at all, a
    // character beyond 16 bits, and a tab with a line feed.
    const QString texts[] = {
        QStringLiteral("plain"),
        QStringLiteral("ends with ]]> and ]]>]]> again"),
        QStringLiteral("<tag attr=\"1\"> & entities &amp;"),
        QStringLiteral("  "),
        QString(),
        QStringLiteral("Zoë \u20AC \U0001F600"),
        QStringLiteral("tab\tand\nline"),
    };
    auto written = NewList(file, QStringLiteral("Scan"));
    written->AddConfigItem(QStringLiteral("Enabled"), true);
    written->AddConfigItem(QStringLiteral("Count"), -5);
    for (int i = 0; i < int(std::size(texts)); ++i)
        written->AddConfigItem(QStringLiteral("Text%1").arg(i), texts[i]);
    written->WriteConfigToStorage();
    // Unlike a database list, whose flags are cleared by a successful write.
    EXPECT_TRUE(written->Items(0)->Modified) << "an XML write leaves the flags alone";

    const QByteArray bytes = ReadAll(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>\n<ClientSettings>")) << bytes.constData();
    // Integers are written as bare text and strings inside CDATA.
    EXPECT_TRUE(bytes.contains("<Count>-5</Count>"));
    EXPECT_TRUE(bytes.contains("<Text0><![CDATA[plain]]></Text0>"));
    // CDATA cannot contain its own end mark, so "]]>" is split over two sections: the first ends
    // after "]]" and the next begins with ">". A parser joins the two again.
    EXPECT_TRUE(bytes.contains("<![CDATA[ends with ]]]]><![CDATA[>")) << bytes.constData();

    auto read = NewList(file, QStringLiteral("Scan"));
    read->AddConfigItem(QStringLiteral("Enabled"), false);
    read->AddConfigItem(QStringLiteral("Count"), 0);
    for (int i = 0; i < int(std::size(texts)); ++i)
        read->AddConfigItem(QStringLiteral("Text%1").arg(i), QStringLiteral("default"));
    read->AddConfigItem(QStringLiteral("NotInFile"), QStringLiteral("its default"));
    read->ReadConfigFromStorage();
    EXPECT_TRUE(read->Items(0)->AsBoolean());
    EXPECT_EQ(read->Items(1)->AsInteger(), -5);
    // The typed items Enabled and Count come first, so text i is item 2 + i. The empty text must
    // replace the default as well: an empty element counts as a value here, while an empty
    // database line does not.
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(read->Items(2 + i)->AsString(), texts[i]) << i;
    EXPECT_EQ(read->LookUp(QStringLiteral("NotInFile"))->AsString(), QStringLiteral("its default"));
    EXPECT_FALSE(read->LookUp(QStringLiteral("NotInFile"))->Modified);
    // Reading an XML list sets values in a way that marks differences, whereas a database read
    // ends with the flags cleared.
    EXPECT_TRUE(read->Items(1)->Modified) << "a read value that differs from the default";
}

TEST_F(DataListXMLTest, ReadTakesItsListFromASharedFile) {
    const QString file = CopyFixture(Dir, QStringLiteral("Settings.xml"));
    auto list = NewList(file, QStringLiteral("Logging"));
    DeclareLogging(*list);
    list->ReadConfigFromStorage();
    EXPECT_TRUE(list->LookUp(QStringLiteral("FileLog"))->AsBoolean());
    EXPECT_EQ(list->LookUp(QStringLiteral("FileLogFileName"))->AsString(),
              QStringLiteral("/var/log/kelva/client.log"));
    EXPECT_FALSE(list->LookUp(QStringLiteral("LiveLog"))->AsBoolean());
    EXPECT_EQ(list->LookUp(QStringLiteral("TCPHost"))->AsString(), QStringLiteral("localhost"));
    // The file has 4000 where the declared default is 3434, so the value must come from the file.
    EXPECT_EQ(list->LookUp(QStringLiteral("TCPPort"))->AsInteger(), 4000);

    // Names are compared with case, as element names are.
    auto other = NewList(file, QStringLiteral("logging"));
    DeclareLogging(*other);
    other->ReadConfigFromStorage();
    // With no element called "logging", the default 3434 remains instead of the 4000 stored under
    // Logging.
    EXPECT_EQ(other->LookUp(QStringLiteral("TCPPort"))->AsInteger(), 3434);
}

TEST_F(DataListXMLTest, WriteReplacesOnlyItsOwnListElement) {
    const QString file = CopyFixture(Dir, QStringLiteral("Settings.xml"));
    // Taken before the write, to compare the neighbouring list afterwards.
    const QStringList mainBefore = ListInFile(file, QStringLiteral("ClientSettings"),
                                              QStringLiteral("DataLists"), QStringLiteral("Main"));
    auto list = NewList(file, QStringLiteral("Logging"));
    DeclareLogging(*list);
    list->LookUp(QStringLiteral("TCPHost"))->SetAsString(QStringLiteral("viewer"));
    list->WriteConfigToStorage();

    // The list was never read, so its declared values go out as they stand: the fixture's port
    // 4000 becomes 3434 and FileLog turns to 0. A caller who wants to keep stored values has to
    // read before writing.
    EXPECT_EQ(ListInFile(file, QStringLiteral("ClientSettings"), QStringLiteral("DataLists"),
                         QStringLiteral("Logging")),
              QStringList({QStringLiteral("FileLog=0"), QStringLiteral("FileLogFileName="),
                           QStringLiteral("LiveLog=0"), QStringLiteral("TCPHost=viewer"),
                           QStringLiteral("TCPPort=3434")}));
    EXPECT_EQ(ListInFile(file, QStringLiteral("ClientSettings"), QStringLiteral("DataLists"),
                         QStringLiteral("Main")),
              mainBefore);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(ReadAll(file)));
    const QDomElement root = doc.documentElement();
    // Elements outside the lists node belong to other users of the file and must survive the
    // rewrite.
    EXPECT_EQ(root.firstChildElement(QStringLiteral("InstanceID")).text(), QStringLiteral("7"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("Modules")).text(),
              QStringLiteral("KVCharts.kvp"));

    // A list the file did not hold yet is added after the others.
    auto added = NewList(file, QStringLiteral("Scanner"));
    added->AddConfigItem(QStringLiteral("DPI"), 300);
    added->WriteConfigToStorage();
    ASSERT_TRUE(doc.setContent(ReadAll(file)));
    EXPECT_EQ(doc.documentElement()
                  .firstChildElement(QStringLiteral("DataLists"))
                  .lastChildElement()
                  .tagName(),
              QStringLiteral("Scanner"));
}

TEST_F(DataListXMLTest, BadFilesRaiseAndAreLeftAsTheyWere) {
    struct Case {
        const char *Fixture;
        const char *ReadMessagePart;
        const char *WriteMessagePart;
    };
    // A null read message marks a case where reading is silent. A foreign document element means
    // there is no list to read, so defaults stay, but writing into such a file is refused.
    const Case cases[] = {
        {"Malformed.xml", "is not valid XML", "is not valid XML"},
        {"OtherRoot.xml", nullptr,
         "the document element of '%1' is 'ServerSettings', not 'ClientSettings'"},
    };
    for (const Case &c : cases) {
        const QString file = CopyFixture(Dir, QString::fromLatin1(c.Fixture));
        const QByteArray before = ReadAll(file);
        auto list = NewList(file, QStringLiteral("Main"));
        list->AddConfigItem(QStringLiteral("ConfigVersion"), 2);

        if (c.ReadMessagePart) {
            const QString message = RaisedMessage([&] { list->ReadConfigFromStorage(); });
            // The message has to name the file and the place of the error as well, so that a user
            // can find and mend it.
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.ReadMessagePart)) &&
                        message.contains(file) && message.contains(QLatin1String("line")))
                << qPrintable(message);
        } else {
            list->ReadConfigFromStorage();
        }
        EXPECT_EQ(list->Items(0)->AsInteger(), 2) << c.Fixture << ": the default stays";

        // Gives the write something new to store, so an unchanged file shows a refusal and not a
        // lack of changes.
        list->Items(0)->SetAsInteger(5);
        const QString message = RaisedMessage([&] { list->WriteConfigToStorage(); });
        // The expected text holds %1 where the message names the file. Its path is known only at
        // run time, as it lies in the temporary directory.
        EXPECT_TRUE(message.contains(
            QString::fromLatin1(c.WriteMessagePart).replace(QLatin1String("%1"), file)))
            << qPrintable(message);
        EXPECT_EQ(ReadAll(file), before) << c.Fixture;
    }
}

TEST_F(DataListXMLTest, RefusesWhatWouldLeaveAFileThatDoesNotParse) {
    struct Case {
        QString ConfigName;
        QString ItemName;
        QString Value;
        QString MessagePart;
    };
    // List and item names become element names, so a space, a leading digit, quotes or an empty
    // name are refused. Values may hold markup but not characters that XML 1.0 excludes, such as
    // the control character U+0007 or half of a surrogate pair, and CDATA does not help with
    // those.
    const Case cases[] = {
        {QStringLiteral("My List"), QStringLiteral("A"), QString(),
         QStringLiteral("'My List' is not a valid XML element name")},
        {QStringLiteral("Main"), QStringLiteral("1st"), QString(),
         QStringLiteral("the item name '1st' is not a valid XML element name")},
        {QStringLiteral("Main"), QStringLiteral("a b=\"c\""), QString(),
         QStringLiteral("is not a valid XML element name")},
        {QStringLiteral("Main"), QString(), QString(),
         QStringLiteral("the item name '' is not a valid XML element name")},
        {QStringLiteral("Main"), QStringLiteral("Note"), QStringLiteral("bell \x07 here"),
         QStringLiteral("the value of item 'Note' holds a character that XML cannot carry")},
        {QStringLiteral("Main"), QStringLiteral("Note"), QString(QChar(0xD800)),
         QStringLiteral("the value of item 'Note' holds a character that XML cannot carry")},
    };
    for (const Case &c : cases) {
        const QString file = CopyFixture(Dir, QStringLiteral("Settings.xml"));
        const QByteArray before = ReadAll(file);
        auto list = NewList(file, c.ConfigName);
        list->AddConfigItem(c.ItemName, c.Value);
        const QString message = RaisedMessage([&] { list->WriteConfigToStorage(); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot write the data list '") +
                                       c.ConfigName + QStringLiteral("': ")) &&
                    message.contains(c.MessagePart))
            << qPrintable(message);
        // The file already holds a valid document, and the checks must come before it is replaced.
        // Byte equality shows that not even its formatting was touched.
        EXPECT_EQ(ReadAll(file), before);
    }
}

TEST_F(DataListXMLTest, MissingFileOrListLeavesDefaults) {
    auto missing = NewList(Dir.filePath(QStringLiteral("none.xml")), QStringLiteral("Main"));
    // Set to 9 so that the read has something to undo: the value returns to the default 2 and the
    // flag is cleared although there is no file.
    missing->AddConfigItem(QStringLiteral("ConfigVersion"), 2)->SetAsInteger(9);
    missing->ReadConfigFromStorage();
    EXPECT_EQ(missing->Items(0)->AsInteger(), 2);
    EXPECT_FALSE(missing->Items(0)->Modified);
    // Reading must not create the file.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("none.xml"))));

    const QString file = CopyFixture(Dir, QStringLiteral("Settings.xml"));
    // The file exists and has the right root, but no node called OtherLists, so the search ends
    // one level higher than with a missing list.
    const auto other =
        std::make_unique<TZOLTDataListXML>(file, QStringLiteral("ClientSettings"),
                                           QStringLiteral("OtherLists"), QStringLiteral("Main"));
    other->AddConfigItem(QStringLiteral("ConfigVersion"), 2);
    other->ReadConfigFromStorage();
    EXPECT_EQ(other->Items(0)->AsInteger(), 2);
}

TEST_F(DataListXMLTest, EmptyNodeNamesFailTheirAssertions) {
    const QString file = Dir.filePath(QStringLiteral("x.xml"));
    TZOLTDataListXML noRoot(file, QString(), QStringLiteral("L"), QStringLiteral("C"));
    TZOLTDataListXML noLists(file, QStringLiteral("R"), QString(), QStringLiteral("C"));
    // The root name is checked ahead of the file, which does not exist here. The template argument
    // asks for the assertion's own exception type.
    EXPECT_EQ(RaisedMessage<EAssertionFailed>([&] { noRoot.ReadConfigFromStorage(); }),
              QStringLiteral("No root settings node name specified!"));
    EXPECT_EQ(RaisedMessage<EAssertionFailed>([&] { noRoot.WriteConfigToStorage(); }),
              QStringLiteral("No root settings node name specified!"));
    EXPECT_EQ(RaisedMessage<EAssertionFailed>([&] { noLists.ReadConfigFromStorage(); }),
              QStringLiteral("No datalists node name specified!"));
    EXPECT_EQ(RaisedMessage<EAssertionFailed>([&] { noLists.WriteConfigToStorage(); }),
              QStringLiteral("No datalist node name specified!"));
    // The write attempts failed before a file was created.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(DataListXMLTest, EncryptedItemsPassThroughTheListsCipher) {
    const QString file = Dir.filePath(QStringLiteral("SETTINGS.XML"));
    const QString secret = QStringLiteral("pass phrase 42");
    TTestDataListXMLEncrypted written(file, QStringLiteral("ClientSettings"),
                                      QStringLiteral("DataLists"), QStringLiteral("Remote"));
    // The flag is set after the item is made and before the write, since an XML list creates its
    // items unencrypted.
    written.AddConfigItem(QStringLiteral("Phrase"), secret)->Encrypted = true;
    written.AddConfigItem(QStringLiteral("Host"), QStringLiteral("server"));
    written.WriteConfigToStorage();
    const QByteArray bytes = ReadAll(file);
    EXPECT_FALSE(bytes.contains(secret.toUtf8()));
    // Finding the encrypted form matters as much as not finding the plain one: a value that was
    // simply left out would pass the check before.
    EXPECT_TRUE(bytes.contains(TestEncrypt(secret).toUtf8()));
    EXPECT_TRUE(bytes.contains("<![CDATA[server]]>")) << "items not marked stay as they are";

    TTestDataListXMLEncrypted read(file, QStringLiteral("ClientSettings"),
                                   QStringLiteral("DataLists"), QStringLiteral("Remote"));
    // The reader has to mark the item itself before reading. Otherwise the encrypted text would be
    // taken as the value.
    read.AddConfigItem(QStringLiteral("Phrase"), QString())->Encrypted = true;
    read.AddConfigItem(QStringLiteral("Host"), QString());
    read.ReadConfigFromStorage();
    EXPECT_EQ(read.Items(0)->AsString(), secret);
    EXPECT_EQ(read.Items(1)->AsString(), QStringLiteral("server"));
}

// -- logging

QStringList *CapturedLog = nullptr;

// Qt takes a plain function as its message handler, so the target list is reached through a global
// pointer. While that is null, messages are dropped.
void CaptureMessage(QtMsgType, const QMessageLogContext &, const QString &Message) {
    if (CapturedLog)
        CapturedLog->append(Message);
}

TEST_F(DataListXMLTest, LogsNameItemsButNeverTheirValues) {
    QStringList log;
    CapturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(CaptureMessage);
    // Switches on the debug output of the list category, which the handler must see for the test
    // to mean anything.
    QLoggingCategory::setFilterRules(QStringLiteral("kelva.datalist.debug=true"));

    const QString secret = QStringLiteral("S3cret-Value");
    const QString plain = QStringLiteral("Plain-Value");
    TTestDataListDB db(QStringLiteral("Users"));
    db.AddConfigItem(QStringLiteral("Password"), secret);
    db.AddConfigItem(QStringLiteral("Visible"), plain)->Encrypted = false;
    db.WriteConfigToStorage();
    db.ReadConfigFromStorage();
    // Both storages are written and read, because each has code of its own that may log a value.
    auto xml = NewList(Dir.filePath(QStringLiteral("s.xml")), QStringLiteral("Users"));
    xml->AddConfigItem(QStringLiteral("Password"), secret)->Encrypted = true;
    xml->AddConfigItem(QStringLiteral("Visible"), plain);
    xml->WriteConfigToStorage();
    xml->ReadConfigFromStorage();

    // The rules and the handler are process-wide and are put back before the checks, so that
    // failures print as usual. The pointer is cleared because the list it refers to is local to
    // this test.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    CapturedLog = nullptr;

    const QString all = log.join(QLatin1Char('\n'));
    // Proves that the lists did log their items. With no output at all, the search for leaked
    // values would pass without testing anything.
    EXPECT_TRUE(all.contains(QLatin1String("Password"))) << qPrintable(all);
    EXPECT_TRUE(all.contains(QLatin1String("Visible")));
    EXPECT_TRUE(all.contains(QLatin1String("(mod)")));
    // The encrypted forms are searched for too, as even those must stay out of the log. Visible is
    // unmarked and still has to remain hidden.
    for (const QString &value : {secret, plain, TestEncrypt(secret), TestEncrypt(plain)})
        EXPECT_FALSE(all.contains(value)) << qPrintable(value);
}

} // namespace
