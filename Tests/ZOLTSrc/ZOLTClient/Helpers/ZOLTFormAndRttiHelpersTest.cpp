/*
 * Checks four helpers: the wrapper that presents a widget as a plug-in item, property iteration
 * over registered classes, reading of embedded resources, and the choice-button component. The
 * wrapper tests follow one form through each way it can be freed, by its host, by the wrapper or
 * by FreePanel, and watch it with a QPointer. The property tests register two small classes and
 * compare the order in which names are visited. The choice-option tests use hosts with and without
 * the callback, and one in design state, and look at update counts and message boxes.
 */
#include "ZOLT.ResourceLib.h"
#include "ZOLT.RttiLib.h"
#include "uZOLTChoiceOptions.h"
#include "uZOLTFormPlugInWrappers.h"

#include "ZOLTClientLibsTestUtil.h"

#include "RTL/Components.h"
#include "RTL/Streams.h"
#include "UI/Controls.h"
#include "UI/Resources.h"

#include "ExceptionText.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// -- embedded-form wrapper

class ITestFormIntf : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6C2E1F0A-3B44-4E8B-9E7C-2D5A0B9F1C11}")
    virtual int Answer() = 0;
};

// A form that implements an interface of its own.
class TTestForm : public QWidget, public TControl, public ITestFormIntf {
    KV_INTERFACES(TControl, ITestFormIntf)
public:
    // QWidget is the first base and is already constructed when TControl receives this as its
    // widget.
    TTestForm()
        : QWidget(nullptr)
        , TControl(nullptr, this) {}
    int Answer() override { return 42; }
};

TEST(ZOLTEmbeddedFormWrapper, PlacesTheFormInTheHostWhichThenFreesIt) {
    auto *form = new TTestForm;
    QPointer<QWidget> watch(form);
    TInterfacePtr<IZOLTPlugInItemIntf> item(NewInterfaced<TZOLTEmbeddedFormWrapper>(form));
    // Item and panel are two interfaces of the same wrapper, and each pointer holds its own
    // reference to it.
    auto panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(item);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetWinControl(), form);

    auto host = std::make_unique<QWidget>();
    panel->Prepare(host.get());
    EXPECT_EQ(form->parentWidget(), host.get());
    EXPECT_FALSE(form->isWindow());
    // The host is never shown, so isVisible() would be false; isVisibleTo() asks whether the form
    // would appear together with its host.
    EXPECT_TRUE(form->isVisibleTo(host.get()));
    host->resize(300, 200);
    // A layout normally waits for events or for the widget to be shown; activating it applies the
    // new size at once.
    host->layout()->activate();
    EXPECT_EQ(form->geometry(), host->rect()) << "the form fills its host";

    // The form is now a child of the host and is deleted with it, while the wrapper is still
    // alive.
    host.reset();
    EXPECT_TRUE(watch.isNull());
    // The host freed the form: the wrapper neither touches nor frees it again.
    EXPECT_EQ(panel->GetWinControl(), nullptr);
    // Releasing both references destroys the wrapper. If it still held the old pointer, the form
    // would be deleted a second time here.
    panel.reset();
    item.reset();
}

TEST(ZOLTEmbeddedFormWrapper, FreesTheFormUnlessThePanelWasFreed) {
    // This widget never gets a host, so the wrapper remains its owner and deletes it when the last
    // reference goes at the end of the block.
    QPointer<QWidget> kept(new QWidget);
    {
        TInterfacePtr<IZOLTPlugInItemIntf> item(
            NewInterfaced<TZOLTEmbeddedFormWrapper>(kept.data()));
    }
    EXPECT_TRUE(kept.isNull()) << "a form the host never took is freed with the item";

    QPointer<QWidget> freed(new QWidget);
    TInterfacePtr<IZOLTPlugInItemPanelIntf> panel(
        NewInterfaced<TZOLTEmbeddedFormWrapper>(freed.data()));
    panel->FreePanel();
    EXPECT_TRUE(freed.isNull());
    EXPECT_EQ(panel->GetWinControl(), nullptr);
    // A second call has nothing left to free and must do no harm, and neither must the release
    // that follows.
    panel->FreePanel();
    panel.reset();
}

TEST(ZOLTEmbeddedFormWrapper, PassesOtherInterfacesToTheForm) {
    TInterfacePtr<IZOLTPlugInItemIntf> item(NewInterfaced<TZOLTEmbeddedFormWrapper>(new TTestForm));
    // The wrapper does not implement this interface itself; the query is passed on to the form
    // inside it.
    auto intf = TInterfacePtr<ITestFormIntf>::Query(item);
    ASSERT_TRUE(intf);
    EXPECT_EQ(intf->Answer(), 42);
    EXPECT_TRUE(Supports(item, IZOLTPlugInItemPanelIntf::IID));
    // Neither the wrapper nor the form has this interface, so forwarding must end in a plain no.
    EXPECT_FALSE(Supports(item, IZOLTChoiceOptionsCallback::IID));

    // A bare QWidget has no interfaces to offer, and the wrapper has to cope with that while
    // forwarding.
    TInterfacePtr<IZOLTPlugInItemIntf> plain(NewInterfaced<TZOLTEmbeddedFormWrapper>(new QWidget));
    EXPECT_FALSE(Supports(plain, ITestFormIntf::IID));
}

// -- type information

class TRttiBase : public TComponent {
    KV_CLASS(TRttiBase, TComponent)
public:
    using TComponent::TComponent;
    int Count = 0;
    QString Caption;
};

class TRttiDerived : public TRttiBase {
    KV_CLASS(TRttiDerived, TRttiBase)
public:
    using TRttiBase::TRttiBase;
    bool Flag = false;
};

// Registers the properties under the names the iteration reports. Count comes before Caption here,
// and the test expects the same order.
KV_BEGIN_CLASS(TRttiBase, TComponent)
    .Property("Count", &TRttiBase::Count)
    .Property("Caption", &TRttiBase::Caption);
KV_END_CLASS
KV_BEGIN_CLASS(TRttiDerived, TRttiBase).Property("Flag", &TRttiDerived::Flag);
KV_END_CLASS

QStringList Visited(TPersistent *obj, std::optional<TMemberVisibility> visibility = {}) {
    // Without a visibility the unfiltered iteration runs, so both entry points can be compared by
    // their lists of names.
    QStringList names;
    const auto collect = [&](const TPropInfo &p) { names << p.Name; };
    if (visibility)
        ZOLTRttiLib::IteratePropertiesFilterByVisibilty(obj, *visibility, collect);
    else
        ZOLTRttiLib::IterateProperties(obj, collect);
    return names;
}

TEST(ZOLTRttiLib, VisitsOwnPropertiesFirstThenInheritedOnes) {
    TRttiDerived obj;
    const QStringList names = Visited(&obj);
    // At least three, since TComponent adds inherited properties such as Name after the ones
    // registered here. Only the first three have a checked order.
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(0, 3), (QStringList{QStringLiteral("Flag"), QStringLiteral("Count"),
                                            QStringLiteral("Caption")}));
    EXPECT_TRUE(names.contains(QStringLiteral("Name")));
    // The published filter returns the full list and the other three return nothing: registered
    // properties count as published.
    EXPECT_EQ(Visited(&obj, TMemberVisibility::mvPublished), names);
    for (const auto v : {TMemberVisibility::mvPublic, TMemberVisibility::mvProtected,
                         TMemberVisibility::mvPrivate})
        EXPECT_TRUE(Visited(&obj, v).isEmpty());
    EXPECT_TRUE(Visited(nullptr).isEmpty());
}

// -- resources (Tests/Fixtures/ResourceLib)

TEST(ZOLTResourceLib, ReadsResourcesIntoStreamsAndText) {
    const std::uint32_t module = ResourceModule(QStringLiteral("KVLibTests"));
    TMemoryStream stream;
    // The text leaves the stream positioned after "head", and GetStream must continue there
    // instead of overwriting it.
    stream.WriteBytes("head");
    ZOLTResourceLib::GetStream(&stream, module, QStringLiteral("RCDATA"), QStringLiteral("blob"));
    // The length is given because the data holds a zero byte, at which a C string would end: 4 + 3
    // + 6 + 1 = 14. The literal is split after \x02 because the b of "binary" would otherwise be
    // read as another hex digit.
    EXPECT_EQ(stream.Bytes(), QByteArray("head\x00\x01\x02"
                                         "binary\xff",
                                         14));

    // Line feeds become CR LF, the trailing breaks go, the bytes are Windows-1252.
    EXPECT_EQ(ZOLTResourceLib::GetText(module, QStringLiteral("Notes"), QStringLiteral("TEXT")),
              QStringLiteral("caf\u00e9 line one\r\nline two"));

    // ErrorOf returns the exception's class and message as one text, so both are checked together.
    EXPECT_EQ(ErrorOf([&] {
                  ZOLTResourceLib::GetText(module, QStringLiteral("Missing"),
                                           QStringLiteral("TEXT"));
              }),
              QStringLiteral("EResNotFound: Resource Missing not found"));
    EXPECT_THROW(ZOLTResourceLib::GetStream(nullptr, module, QStringLiteral("RCDATA"),
                                            QStringLiteral("Blob")),
                 EAssertionFailed);
}

// -- choice options

class TChoiceHost : public TComponent, public IZOLTChoiceOptionsCallback {
    KV_INTERFACES(TComponent, IZOLTChoiceOptionsCallback)
public:
    // The design state is set before any component is attached, so that the component meets it
    // from the start.
    explicit TChoiceHost(bool designing = false) {
        if (designing)
            SetState(TComponentStateItem::csDesigning, true);
    }
    void UpdateButtons() override { ++Updates; }
    int Updates = 0;
};

class TPlainOwner : public TComponent {};

TEST(ZOLTChoiceOptions, AHostIsAskedToUpdateItsButtons) {
    TMessageBoxAnswerer boxes;
    TChoiceHost host;
    // The host is passed as owner, and a TComponent frees the components it owns, so there is no
    // delete here.
    auto *options = new TZOLTChoiceOptions(&host);
    // The cast matters: with several base classes, the interface part of the host has a different
    // address from the host itself.
    EXPECT_EQ(options->Callback(), static_cast<IZOLTChoiceOptionsCallback *>(&host));
    const TZOLTChoiceButtons buttons =
        ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel});
    options->SetButtons(buttons);
    EXPECT_EQ(options->Buttons(), buttons);
    EXPECT_EQ(host.Updates, 1);
    EXPECT_TRUE(HasChoiceButton(buttons, TZOLTChoiceButton::zcbCancel));
    EXPECT_FALSE(HasChoiceButton(buttons, TZOLTChoiceButton::zcbHelp));
    // Sets are read as names joined by commas, while the write below also accepts them in
    // brackets.
    EXPECT_EQ(GetSetProp(options, QStringLiteral("Buttons")), QStringLiteral("zcbOk,zcbCancel"));
    SetSetProp(options, QStringLiteral("Buttons"), QStringLiteral("[zcbYes,zcbNo]"));
    EXPECT_EQ(options->Buttons(),
              ChoiceButtons({TZOLTChoiceButton::zcbYes, TZOLTChoiceButton::zcbNo}));
    // Writing through the property information runs the same setter as a direct call, so the host
    // is asked a second time.
    EXPECT_EQ(host.Updates, 2);
    EXPECT_TRUE(boxes.Texts.isEmpty());
}

TEST(ZOLTChoiceOptions, AnOwnerWithoutTheCallbackIsToldOnce) {
    TMessageBoxAnswerer boxes;
    TPlainOwner owner;
    auto *options = new TZOLTChoiceOptions(&owner);
    EXPECT_EQ(options->Callback(), nullptr);
    options->SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));
    // The missing callback does not stop the change: the buttons are stored, and the one message
    // box comes on top of that.
    EXPECT_EQ(options->Buttons(), ChoiceButtons({TZOLTChoiceButton::zcbClose}));
    EXPECT_EQ(boxes.Texts,
              QStringList{QStringLiteral("TZOLTChoiceOptionsOwner does not implement "
                                         "IZOLTChoiceOptionsCallback and should not be a host "
                                         "for this component.")});
}

TEST(ZOLTChoiceOptions, NothingIsAskedInTheDesigner) {
    TMessageBoxAnswerer boxes;
    TChoiceHost host(true);
    auto *options = new TZOLTChoiceOptions(&host);
    options->SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk}));
    // This host does have the callback, so it is the design state alone that keeps it from being
    // called.
    EXPECT_EQ(host.Updates, 0);
    EXPECT_TRUE(boxes.Texts.isEmpty());
}

} // namespace
