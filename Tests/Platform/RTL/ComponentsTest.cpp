/*
 * Tests the component base: ownership, notifications, names, interfaces, and access to published
 * properties by name. TWidget is the main subject; it publishes one property of nearly every kind
 * and records each notification it hears, so that tests can compare whole histories. Destructor
 * calls are counted in a global that the test fixture resets before each test. A second global,
 * set by a single test, collects removal messages across widgets. TFancyWidget adds a level of
 * inheritance, while TFont and TAbstractThing serve the tests of assignment and of creating
 * objects by class name.
 */
#include "RTL/Components.h"

#include "ExceptionText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The values are 0, 1 and 2 in the order of the names below. The tests write the numbers too: 1
// selects shSquare and 5 is refused.
enum class TShape { shCircle, shSquare, shTriangle };
const TEnumInfo ShapeInfo(QStringLiteral("TShape"), {"shCircle", "shSquare", "shTriangle"});
enum class TFontStyle { fsBold, fsItalic, fsUnderline };
const TEnumInfo FontStyleInfo(QStringLiteral("TFontStyle"), {"fsBold", "fsItalic", "fsUnderline"});

class TFont : public TPersistent {
    KV_CLASS(TFont, TPersistent)
public:
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    // A source that is null or not a font makes the cast give null and goes to the base class,
    // which throws a conversion error naming both classes.
    void Assign(const TPersistent *source) override {
        if (const auto *font = dynamic_cast<const TFont *>(source)) {
            FSize = font->FSize;
            FStyles = font->FStyles;
            return;
        }
        TPersistent::Assign(source);
    }
    // One bit per TFontStyle value: fsBold is 1, fsItalic 2 and fsUnderline 4.
    std::uint64_t FStyles = 0;

private:
    int FSize = 10;
};
KV_BEGIN_CLASS(TFont, TPersistent)
    .Property("Size", &TFont::Size, &TFont::SetSize)
    .Set(
        "Style", QStringLiteral("TFontStyles"), FontStyleInfo,
        [](const TFont &f) { return f.FStyles; }, [](TFont &f, std::uint64_t v) { f.FStyles = v; });
KV_END_CLASS

struct TNote {
    // Usually the component has been freed by the time a note is checked. The pointer serves as an
    // identity to compare and must not be followed.
    TComponent *Component;
    TOperation Operation;
    bool operator==(const TNote &) const = default;
};

// Counts derived widgets as well, since their destruction runs through ~TWidget.
int WidgetsDestroyed = 0;
// Null means no logging. The list belongs to the test that sets the pointer, so that test must
// clear it before the list goes out of scope.
QStringList *RemovalLog = nullptr;

class IPaintable : public virtual IInterface {
public:
    KV_INTERFACE_ID("{3B0F7E2C-5A41-4D8B-9C6E-1F2A3B4C5D6E}")
    virtual int Paint() = 0;
};

class TWidget : public TComponent, public IPaintable {
    KV_CLASS(TWidget, TComponent)
    KV_INTERFACES(TComponent, IPaintable)
public:
    explicit TWidget(TComponent *owner = nullptr)
        : TComponent(owner) {}
    ~TWidget() override { ++WidgetsDestroyed; }

    int Paint() override { return 1; }

    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &value) { FCaption = value; }
    TShape Shape() const { return FShape; }
    void SetShape(TShape value) { FShape = value; }
    // The widget keeps ownership. There is no setter, so the object can be changed through this
    // pointer but not exchanged.
    TFont *Font() const { return FFont.get(); }
    QString ReadOnlyText() const { return QStringLiteral("fixed"); }

    QList<TNote> Notes;

protected:
    // Runs for insertions and removals alike, in the order they arrive. The log line reads the
    // component's name, which works because the removal is announced while the component can still
    // give it.
    void Notification(TComponent *component, TOperation operation) override {
        TComponent::Notification(component, operation);
        Notes.append({component, operation});
        if (RemovalLog && operation == TOperation::opRemove)
            RemovalLog->append(Name() + QLatin1String(" heard ") + component->Name());
    }

private:
    int FWidth = 0;
    QString FCaption;
    TShape FShape = TShape::shCircle;
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    Currency FPrice;
    TDateTime FStamp;
    bool FVisible = true;
    double FRatio = 0;
    Variant FExtra;
    std::int64_t FBig = 0;
    // Points to a widget owned elsewhere; nothing here frees it.
    TWidget *FBuddy = nullptr;
};
// The order matters to the test that lists the property names. A property given a getter alone is
// read-only, while one bound to a field can be read and written directly.
KV_BEGIN_CLASS(TWidget, TComponent)
    .Property("Width", &TWidget::Width, &TWidget::SetWidth)
    .Default(0)
    .Property("Caption", &TWidget::Caption, &TWidget::SetCaption)
    .Enum("Shape", ShapeInfo, &TWidget::Shape, &TWidget::SetShape)
    .Property("Font", &TWidget::Font)
    .Property("Price", &TWidget::FPrice)
    .Property("Stamp", &TWidget::FStamp)
    .Property("Visible", &TWidget::FVisible)
    .Property("Ratio", &TWidget::FRatio)
    .Property("Extra", &TWidget::FExtra)
    .Property("Big", &TWidget::FBig)
    .Property("Buddy", &TWidget::FBuddy)
    .Property("ReadOnlyText", &TWidget::ReadOnlyText);
KV_END_CLASS

// Adds a property and redeclares an inherited one.
class TFancyWidget : public TWidget {
    KV_CLASS(TFancyWidget, TWidget)
public:
    using TWidget::TWidget;
    int Glow = 3;
};
// Width uses the inherited getter and setter, so redeclaring it changes two things: its default
// here is 100, and it is listed among this class's own properties.
KV_BEGIN_CLASS(TFancyWidget, TWidget)
    .Property("Glow", &TFancyWidget::Glow)
    .Property("Width", &TFancyWidget::Width, &TFancyWidget::SetWidth)
    .Default(100);
KV_END_CLASS

class TAbstractThing : public TPersistent {
    KV_CLASS(TAbstractThing, TPersistent)
public:
    // The pure virtual method makes the class abstract, so it can be registered and looked up by
    // name but not created.
    virtual void Do() = 0;
};
KV_DEFINE_CLASS(TAbstractThing, TPersistent)

class ComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { WidgetsDestroyed = 0; }
};

TEST_F(ComponentsTest, OwnerFreesWhatItOwnsAndChildrenLeaveWhenFreed) {
    auto form = std::make_unique<TWidget>();
    auto *a = new TWidget(form.get());
    auto *b = new TWidget(form.get());
    // Owned by b and not by the form, so the form's count stays at 2: it covers direct members,
    // not the whole tree.
    auto *c = new TWidget(b);
    a->SetName(QStringLiteral("edtFirst"));
    b->SetName(QStringLiteral("pnlMain"));
    EXPECT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->Components(1), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(c->Owner(), b);
    // Names are found without regard to case.
    EXPECT_EQ(form->FindComponent(QStringLiteral("EDTFIRST")), a);
    EXPECT_EQ(form->FindComponent(QStringLiteral("none")), nullptr);
    EXPECT_EQ(MessageOf<EListError>([&] { form->Components(2); }),
              QStringLiteral("List index out of bounds (2)"));

    delete a;
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(form->FindComponent(QStringLiteral("edtFirst")), nullptr);
    // The owner is told about a child that is freed from outside, and this was the last thing it
    // heard.
    EXPECT_EQ(form->Notes.last(), (TNote{a, TOperation::opRemove}));

    form->InsertComponent(c); // moves from b to form
    EXPECT_EQ(c->Owner(), form.get());
    EXPECT_EQ(b->ComponentCount(), 0);

    form.reset();
    // The four are a, deleted by hand, then the form with b and c. A widget freed twice or left
    // behind would change the number.
    EXPECT_EQ(WidgetsDestroyed, 4);
}

// A component whose handler frees a sibling while the owner passes an insertion round: the
// freed one is not told, every other one is, once.
TEST_F(ComponentsTest, AnInsertionReachesTheSiblingsThatAreStillThere) {
    class TSiblingFreer : public TWidget {
    public:
        using TWidget::TWidget;
        TComponent *Victim = nullptr;

    protected:
        void Notification(TComponent *component, TOperation operation) override {
            TWidget::Notification(component, operation);
            // The pointer is cleared before the delete runs. The delete calls back into this
            // method with the removal, and later insertions arrive here too; neither may find a
            // victim that is already gone.
            if (operation == TOperation::opInsert && Victim)
                delete std::exchange(Victim, nullptr);
        }
    };
    auto form = std::make_unique<TWidget>();
    auto *first = new TWidget(form.get());
    auto *freer = new TSiblingFreer(form.get());
    auto *last = new TWidget(form.get());
    freer->Victim = first;
    const qsizetype Before = freer->Notes.size();
    auto *added = new TWidget(form.get());
    // Three before, less the freed one, plus the new one. The freer has moved up to index 0, so
    // the list changed while the owner was still passing the round.
    EXPECT_EQ(form->ComponentCount(), 3);
    EXPECT_EQ(form->Components(0), freer);
    // (The new one is told as its base is made, before it is a widget.)
    for (TWidget *Told : {static_cast<TWidget *>(freer), last})
        EXPECT_EQ(
            std::count(Told->Notes.begin(), Told->Notes.end(), TNote{added, TOperation::opInsert}),
            1);
    EXPECT_EQ(freer->Notes.size(), Before + 2) << "the insertion and the removal it caused";
}

TEST_F(ComponentsTest, NamesAreIdentifiersUniqueInTheOwner) {
    TWidget form;
    auto *a = new TWidget(&form);
    auto *b = new TWidget(&form);
    a->SetName(QStringLiteral("btnOk"));
    // Uniqueness ignores case as well, so BTNOK collides with btnOk.
    EXPECT_EQ(MessageOf<EComponentError>([&] { b->SetName(QStringLiteral("BTNOK")); }),
              QStringLiteral("A component named BTNOK already exists"));
    EXPECT_EQ(MessageOf<EComponentError>([&] { b->SetName(QStringLiteral("1st")); }),
              QStringLiteral("'1st' is not a valid component name"));
    EXPECT_EQ(MessageOf<EComponentError>([&] { b->SetName(QStringLiteral("a b")); }),
              QStringLiteral("'a b' is not a valid component name"));
    // The refused names left no trace; b is as nameless as before.
    EXPECT_TRUE(b->Name().isEmpty());
    // The component itself has to be left out of the search for duplicates, or this change would
    // collide with its own old name.
    a->SetName(QStringLiteral("BtnOK")); // a case change of its own name
    b->SetName(QStringLiteral("_btn2"));
    EXPECT_EQ(b->Name(), QStringLiteral("_btn2"));
    // An empty name is allowed, and it gives the old one up.
    b->SetName(QString());

    TWidget other;
    auto *dup = new TWidget(&other);
    dup->SetName(QStringLiteral("btnOk"));
    EXPECT_THROW(form.InsertComponent(dup), EComponentError);
    // A refused move leaves the component with its old owner, not without one.
    EXPECT_EQ(dup->Owner(), &other);
}

TEST_F(ComponentsTest, FreeNotificationsReachComponentsOfOtherOwners) {
    TWidget form1, form2;
    auto *source = new TWidget(&form1);
    auto *watcher = new TWidget(&form2);
    auto *quiet = new TWidget(&form2);
    // The two have different owners, so without this request the watcher would hear nothing of the
    // source. The quiet sibling makes none and shows the difference.
    watcher->FreeNotification(source);
    EXPECT_TRUE(watcher->InState(TComponentStateItem::csFreeNotification));
    EXPECT_EQ(form1.Notes, (QList<TNote>{{source, TOperation::opInsert}}));

    // Clears what was heard during construction, so that the comparison below covers the whole
    // list and also catches a message sent twice.
    watcher->Notes.clear();
    quiet->Notes.clear();
    delete source;
    EXPECT_EQ(watcher->Notes, (QList<TNote>{{source, TOperation::opRemove}}));
    EXPECT_TRUE(quiet->Notes.isEmpty());

    // A watcher that goes first leaves nothing dangling in the other's list.
    auto *source2 = new TWidget(&form1);
    // The call goes the other way round this time: the source asks about the watcher, and then the
    // watcher is freed.
    source2->FreeNotification(watcher);
    delete watcher;
    EXPECT_EQ(source2->Notes.last(), (TNote{watcher, TOperation::opRemove}));
    source2->Notes.clear();
    auto *source3 = new TWidget(&form1);
    quiet->FreeNotification(source3);
    // Withdraws the request just made, after which quiet is again a stranger to source3.
    quiet->RemoveFreeNotification(source3);
    quiet->Notes.clear();
    delete source3;
    EXPECT_TRUE(quiet->Notes.isEmpty());
    // Siblings of one owner hear of each other through the owner.
    EXPECT_EQ(source2->Notes,
              (QList<TNote>{{source3, TOperation::opInsert}, {source3, TOperation::opRemove}}));
}

TEST_F(ComponentsTest, AFreedOwnerTellsOnlyAboutWatchedComponents) {
    QStringList log;
    RemovalLog = &log;
    {
        // The inner scope destroys the form while the log is still connected.
        TWidget form;
        auto *x = new TWidget(&form);
        auto *y = new TWidget(&form);
        auto *z = new TWidget(&form);
        x->SetName(QStringLiteral("x"));
        y->SetName(QStringLiteral("y"));
        z->SetName(QStringLiteral("z"));
        // The log below has x hearing of y although y made the call, so the link works in both
        // directions. It also shows that y is freed before x, which was created first.
        y->FreeNotification(x);
    }
    RemovalLog = nullptr;
    // z goes quietly; y was asked to tell, and its siblings (itself included) hear it. The form
    // is past its own destructor by then, so its override hears nothing.
    EXPECT_EQ(log, (QStringList{QStringLiteral("y heard y"), QStringLiteral("x heard y")}));
}

TEST_F(ComponentsTest, ComponentsHandOutInterfacesWithoutCounting) {
    TWidget widget;
    {
        // The interface pointer goes out of scope while the widget, a local variable, lives on. If
        // references were counted, the last release would try to destroy it.
        TInterfacePtr<IPaintable> paintable;
        ASSERT_TRUE(Supports(&widget, paintable));
        EXPECT_EQ(paintable->Paint(), 1);
    }
    EXPECT_EQ(WidgetsDestroyed, 0);
    TComponent plain;
    EXPECT_FALSE(Supports<IPaintable>(&plain));
}

TEST_F(ComponentsTest, PublishedPropertiesAreListedOwnClassFirst) {
    TFancyWidget w;
    QStringList names;
    for (const TPropInfo *p : GetPropList(&w))
        names.append(p->Name);
    // Glow and the redeclared Width come first, then the rest of TWidget in order of registration,
    // then Name and Tag from the base. Width must not appear a second time at its old place.
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("Glow,Width,Caption,Shape,Font,Price,Stamp,Visible,Ratio,Extra,Big,"
                             "Buddy,ReadOnlyText,Name,Tag"));
    // The lookup ignores case and finds the most derived declaration, while TWidget asked directly
    // still answers with its own default of 0.
    EXPECT_EQ(GetPropInfo(&w, QStringLiteral("width"))->Default.AsInteger(), 100);
    EXPECT_EQ(TWidget::StaticClassInfo().FindProperty(QStringLiteral("Width"))->Default.AsInteger(),
              0);

    const struct {
        const char *Name;
        TTypeKind Kind;
        const char *TypeName;
    } kinds[] = {
        {"Width", TTypeKind::tkInteger, "Integer"},
        {"Caption", TTypeKind::tkUString, "string"},
        {"Shape", TTypeKind::tkEnumeration, "TShape"},
        {"Font", TTypeKind::tkClass, "TFont"},
        {"Price", TTypeKind::tkFloat, "Currency"},
        {"Stamp", TTypeKind::tkFloat, "TDateTime"},
        {"Visible", TTypeKind::tkEnumeration, "Boolean"},
        {"Ratio", TTypeKind::tkFloat, "Double"},
        {"Extra", TTypeKind::tkVariant, "Variant"},
        {"Big", TTypeKind::tkInt64, "Int64"},
        {"Tag", TTypeKind::tkInt64, "Int64"},
        {"Buddy", TTypeKind::tkClass, "TWidget"},
    };
    for (const auto &k : kinds) {
        const TPropInfo *p = GetPropInfo(&w, QString::fromLatin1(k.Name));
        ASSERT_NE(p, nullptr) << k.Name;
        EXPECT_EQ(p->Kind, k.Kind) << k.Name;
        EXPECT_EQ(p->TypeName, QString::fromLatin1(k.TypeName)) << k.Name;
    }
    // The kind says just tkFloat for Price, Stamp and Ratio alike; the float type is what tells
    // currency from the others.
    EXPECT_EQ(GetPropInfo(&w, QStringLiteral("Price"))->FloatType, TFloatType::ftCurr);
    EXPECT_EQ(TypeKindName(TTypeKind::tkInt64), QStringLiteral("tkInt64"));
    EXPECT_EQ(TypeKindName(TTypeKind::tkUString), QStringLiteral("tkUString"));
    EXPECT_TRUE(GetPropInfo(&w, QStringLiteral("ReadOnlyText"))->IsReadOnly());
    // Being a public member is not enough: Notes was never registered, so it is not published.
    EXPECT_FALSE(IsPublishedProp(&w, QStringLiteral("Notes")));
}

TEST_F(ComponentsTest, PropertiesAreReadAndWrittenByNameAsVariants) {
    TFancyWidget w;
    const struct {
        const char *Name;
        Variant Value;
    } values[] = {
        {"Width", 42},
        {"Caption", "Hello"},
        {"Price", Currency::FromRaw(123456)},
        {"Stamp", EncodeDate(2024, 2, 29)},
        {"Visible", false},
        {"Ratio", 0.25},
        {"Extra", Null},
        {"Big", std::int64_t(1) << 40},
        {"Tag", 7},
        {"Glow", 9},
        {"Name", "wFancy"},
    };
    // The values cover the limits of several types: Big is 2 to the power 40, too large for 32
    // bits, Price uses all four decimals with 12.3456, and Extra holds Null, which must not come
    // back as an empty value.
    for (const auto &v : values) {
        const QString name = QString::fromLatin1(v.Name);
        SetPropValue(&w, name, v.Value);
        const Variant back = GetPropValue(&w, name);
        EXPECT_EQ(back, v.Value) << v.Name;
    }
    EXPECT_EQ(w.Width(), 42);
    EXPECT_EQ(w.Name(), QStringLiteral("wFancy"));
    // The date has to come back as a date and not as the bare number behind it.
    EXPECT_EQ(VarType(GetPropValue(&w, QStringLiteral("Stamp"))), varDate);
    EXPECT_TRUE(VarIsNull(GetPropValue(&w, QStringLiteral("Extra"))));
    // Values convert on the way in, as the class library's variants do.
    SetPropValue(&w, QStringLiteral("width"), "17");
    EXPECT_EQ(w.Width(), 17);
    SetPropValue(&w, QStringLiteral("Visible"), "True");
    EXPECT_TRUE(GetPropValue(&w, QStringLiteral("Visible")).AsBoolean());
    EXPECT_THROW(SetPropValue(&w, QStringLiteral("Width"), "wide"), EVariantTypeCastError);
    // The conversion fails before the setter is reached, so the earlier 17 is still there.
    EXPECT_EQ(w.Width(), 17);

    EXPECT_EQ(MessageOf<EPropertyError>([&] { GetPropValue(&w, QStringLiteral("Height")); }),
              QStringLiteral("Property Height does not exist"));
    EXPECT_EQ(
        MessageOf<EPropertyError>([&] { SetPropValue(&w, QStringLiteral("ReadOnlyText"), "x"); }),
        QStringLiteral("Property ReadOnlyText is read-only"));
    EXPECT_EQ(GetPropValue(&w, QStringLiteral("ReadOnlyText")).AsString(), QStringLiteral("fixed"));
}

TEST_F(ComponentsTest, EnumerationsAndSetsGoByValueName) {
    TWidget w;
    EXPECT_EQ(GetEnumProp(&w, QStringLiteral("Shape")), QStringLiteral("shCircle"));
    SetEnumProp(&w, QStringLiteral("Shape"), QStringLiteral("shTriangle"));
    EXPECT_EQ(w.Shape(), TShape::shTriangle);
    EXPECT_EQ(GetPropValue(&w, QStringLiteral("Shape")).AsString(), QStringLiteral("shTriangle"));
    // The last argument chooses the form: names by default, the number when it is false.
    // shTriangle is the third value and so gives 2.
    EXPECT_EQ(GetPropValue(&w, QStringLiteral("Shape"), false).AsInteger(), 2);
    SetPropValue(&w, QStringLiteral("Shape"), 1);
    EXPECT_EQ(w.Shape(), TShape::shSquare);
    SetPropValue(&w, QStringLiteral("Shape"), "SHCIRCLE");
    EXPECT_EQ(w.Shape(), TShape::shCircle);
    EXPECT_EQ(MessageOf<EPropertyConvertError>(
                  [&] { SetEnumProp(&w, QStringLiteral("Shape"), QStringLiteral("shHexagon")); }),
              QStringLiteral("Invalid property element: shHexagon"));
    // Numbers are checked against the enumeration as well: 5 lies outside 0 to 2, and the property
    // keeps its value.
    EXPECT_THROW(SetPropValue(&w, QStringLiteral("Shape"), 5), EPropertyConvertError);
    EXPECT_EQ(w.Shape(), TShape::shCircle);
    // A Boolean counts as an enumeration with the names False and True. Width is a plain integer
    // and is refused below.
    EXPECT_EQ(GetEnumProp(&w, QStringLiteral("Visible")), QStringLiteral("True"));
    EXPECT_THROW(GetEnumProp(&w, QStringLiteral("Width")), EPropertyError);

    TFont *font = static_cast<TFont *>(GetObjectProp(&w, QStringLiteral("Font")));
    ASSERT_EQ(font, w.Font());
    // The brackets and the space after the comma are accepted, and the order doesn't matter:
    // fsUnderline (4) and fsBold (1) give 0b101.
    SetSetProp(font, QStringLiteral("Style"), QStringLiteral("[fsUnderline, fsBold]"));
    EXPECT_EQ(font->FStyles, 0b101u);
    // Comes back in the order of the enumeration, not in the order it was written, and without
    // brackets unless they are asked for.
    EXPECT_EQ(GetSetProp(font, QStringLiteral("Style")), QStringLiteral("fsBold,fsUnderline"));
    EXPECT_EQ(GetSetProp(font, QStringLiteral("Style"), true),
              QStringLiteral("[fsBold,fsUnderline]"));
    SetPropValue(font, QStringLiteral("Style"), "");
    EXPECT_EQ(font->FStyles, 0u);
    EXPECT_EQ(MessageOf<EPropertyConvertError>([&] {
                  SetSetProp(font, QStringLiteral("Style"), QStringLiteral("fsBold,fsWide"));
              }),
              QStringLiteral("Invalid property element: fsWide"));
}

TEST_F(ComponentsTest, ClassPropertiesHoldObjects) {
    TWidget a, b;
    TFont font;
    EXPECT_EQ(GetObjectProp(&a, QStringLiteral("Buddy")), nullptr);
    SetObjectProp(&a, QStringLiteral("Buddy"), &b);
    EXPECT_EQ(GetObjectProp(&a, QStringLiteral("Buddy")), &b);
    // The property's declared class is checked on writing, so a font can't end up in a pointer to
    // a widget.
    EXPECT_EQ(MessageOf<EPropertyError>([&] { SetObjectProp(&a, QStringLiteral("Buddy"), &font); }),
              QStringLiteral("Invalid class TFont for property Buddy"));
    // Refused although the class fits, because Font has no setter. The next line shows that an
    // object property can't be read as a variant either.
    EXPECT_THROW(SetObjectProp(&a, QStringLiteral("Font"), &font), EPropertyError);
    EXPECT_THROW(GetPropValue(&a, QStringLiteral("Font")), EPropertyError);
    SetObjectProp(&a, QStringLiteral("Buddy"), nullptr);
    EXPECT_EQ(GetObjectProp(&a, QStringLiteral("Buddy")), nullptr);
}

TEST_F(ComponentsTest, AssignCopiesWhatItKnowsAndRefusesTheRest) {
    TFont a, b;
    a.SetSize(14);
    a.FStyles = 2;
    b.Assign(&a);
    EXPECT_EQ(b.Size(), 14);
    EXPECT_EQ(b.FStyles, 2u);
    TWidget w;
    EXPECT_EQ(MessageOf<EConvertError>([&] { b.Assign(&w); }),
              QStringLiteral("Cannot assign a TWidget to a TFont"));
    // TWidget has no Assign of its own, so the base class refuses, and the message names the
    // source first and the target second.
    EXPECT_EQ(MessageOf<EConvertError>([&] { w.Assign(&a); }),
              QStringLiteral("Cannot assign a TFont to a TWidget"));
    EXPECT_EQ(MessageOf<EConvertError>([&] { b.Assign(nullptr); }),
              QStringLiteral("Cannot assign a nil to a TFont"));
}

TEST_F(ComponentsTest, ClassesAreFoundAndCreatedByName) {
    TFancyWidget w;
    EXPECT_EQ(w.ClassName(), QStringLiteral("TFancyWidget"));
    EXPECT_TRUE(w.InheritsFrom(TComponent::StaticClassInfo()));
    EXPECT_TRUE(TFancyWidget::StaticClassInfo().InheritsFrom(QStringLiteral("TPERSISTENT")));
    EXPECT_FALSE(TWidget::StaticClassInfo().InheritsFrom(TFancyWidget::StaticClassInfo()));

    {
        // Registration lasts as long as this object. The checks after the block rely on that: the
        // names are unknown again once it is gone.
        TClassRegistrar registrar({&TWidget::StaticClassInfo(), &TFancyWidget::StaticClassInfo(),
                                   &TFont::StaticClassInfo(), &TAbstractThing::StaticClassInfo()});
        RegisterClass(TWidget::StaticClassInfo()); // again: no change
        EXPECT_EQ(GetClass(QStringLiteral("tfancywidget")), &TFancyWidget::StaticClassInfo());

        TWidget owner;
        TPersistent *made = FindClass(QStringLiteral("TFancyWidget")).Create(&owner);
        EXPECT_EQ(made->ClassName(), QStringLiteral("TFancyWidget"));
        // An owner passed to Create takes the new component in, so the test must not delete it.
        // The font below is made without an owner and needs the unique_ptr.
        EXPECT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.Components(0), made);
        std::unique_ptr<TPersistent> font(FindClass(QStringLiteral("TFont")).Create());
        EXPECT_EQ(GetPropValue(font.get(), QStringLiteral("Size")).AsInteger(), 10);
        EXPECT_FALSE(TAbstractThing::StaticClassInfo().CanCreate());
        EXPECT_EQ(MessageOf<EInvalidOp>([] { TAbstractThing::StaticClassInfo().Create(); }),
                  QStringLiteral("Cannot create an instance of class TAbstractThing"));

        // The same name with a different class description is a conflict, unlike registering the
        // same description twice, as above.
        const TClassInfo impostor(QStringLiteral("TWidget"), &TComponent::StaticClassInfo(), {},
                                  nullptr);
        EXPECT_EQ(MessageOf<EFilerError>([&] { RegisterClass(impostor); }),
                  QStringLiteral("A class named TWidget already exists"));
    }
    EXPECT_EQ(GetClass(QStringLiteral("TWidget")), nullptr);
    EXPECT_EQ(MessageOf<EClassNotFound>([] { FindClass(QStringLiteral("TWidget")); }),
              QStringLiteral("Class TWidget not found"));
}

TEST_F(ComponentsTest, EnumInfoLooksUpBothWays) {
    // The values have gaps, so a name's position and its value differ here, which the name lists
    // at the top of the file can't show.
    const TEnumInfo sparse(QStringLiteral("TSparse"), {{"spLow", 1}, {"spHigh", 5}});
    EXPECT_EQ(GetEnumName(sparse, 5), QStringLiteral("spHigh"));
    // A value in a gap gives an empty name, and an unknown name gives -1; neither lookup throws.
    EXPECT_EQ(GetEnumName(sparse, 2), QString());
    EXPECT_EQ(GetEnumValue(sparse, QStringLiteral("SPLOW")), 1);
    EXPECT_EQ(GetEnumValue(sparse, QStringLiteral("spMid")), -1);
    EXPECT_EQ(sparse.MinValue(), 1);
    EXPECT_EQ(sparse.MaxValue(), 5);
    // The bits follow the values and not the positions: bits 1 and 5 are set, for spLow and
    // spHigh. In the other direction, the spaces around a name are ignored.
    EXPECT_EQ(SetToString(sparse, 0b100010), QStringLiteral("spLow,spHigh"));
    EXPECT_EQ(StringToSet(sparse, QStringLiteral(" spHigh ")), 0b100000u);
}

} // namespace
