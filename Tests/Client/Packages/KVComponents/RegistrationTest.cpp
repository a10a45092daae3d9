/*
 * Checks that a package's component classes appear on the right palette pages, can be created from
 * their names, and keep their properties through the component stream. The stream tests build a
 * form with owned components, write it, rewind the stream and read it into an empty component,
 * where the children are found again by name. Properties that were never set are checked as well,
 * because they show what a kind or a default supplies and what is left out of the stored data.
 */
#include "ComponentsTestUtil.h"

#include "KVComponentsReg.h"
#include "KelButton.h"
#include "KelDBComboBox.h"
#include "KelEditButton.h"
#include "qnResImageList.h"
#include "qnTokenReplace.h"

#include "UI/Controls.h"
#include "UI/Fonts.h"

#include "RTL/ComponentStream.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(RegistrationTest, ThePackageOffersItsClassesOnTheirPages) {
    RegisterKVComponents();
    std::map<QString, QString> pages;
    for (const TPaletteEntry &e : ComponentPalette())
        pages[e.Class->ClassName()] = e.Page;
    const std::map<QString, QString> expected = {
        {"TqnTokenReplace", "QUORLAN"}, {"TKelDBIDComboBox", "Quorlan"}, {"TKelButton", "Quorlan"},
        {"TKelDBComboBox", "Quorlan"},  {"TKelEditButton", "Quorlan"},
    };
    // Looking up a missing class with [] adds an empty page, so it fails as a plain mismatch with
    // the class named. Pages are compared with their case, which sets "QUORLAN" apart from
    // "Quorlan".
    for (const auto &[name, page] : expected)
        EXPECT_EQ(pages[name], page) << name.toStdString();
    // Uses count() because [] would insert the very name that has to be absent.
    EXPECT_EQ(pages.count(QStringLiteral("TqnResImageMaster")), 0u) << "not on the palette";
}

TEST(RegistrationTest, ControlsAreCreatedByClassName) {
    TComponent owner;
    // Classes are found by their text name, as a form reader has to do it. The owner given to
    // Create() frees the components at the end of the test, and its count of 7 shows that each
    // name added exactly one.
    for (const char *name : {"TKelButton", "TKelDBComboBox", "TKelDBIDComboBox", "TKelEditButton",
                             "TqnTokenReplace", "TqnResImageMaster", "TqnResImageList"}) {
        SCOPED_TRACE(name);
        const TClassInfo &info = FindClass(QString::fromLatin1(name));
        auto *component = dynamic_cast<TComponent *>(info.Create(&owner));
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->ClassName(), QString::fromLatin1(name));
        EXPECT_EQ(component->Owner(), &owner);
    }
    EXPECT_EQ(owner.ComponentCount(), 7);
}

TEST(RegistrationTest, FormDataRoundTripsThroughTheComponentStream) {
    TMemoryStream stream;
    {
        // The form lives only in this block, so it and its children are gone before reading
        // starts, and what is found later can come only from the stream.
        TComponent form;
        form.SetName(QStringLiteral("frmPatient"));
        auto *sex = new TKelDBComboBox(&form);
        sex->SetName(QStringLiteral("cbSex"));
        // Each call adds to two lists at once, the shown text and the stored value. Their order
        // must stay the same, as an entry in one belongs to the entry at the same index in the
        // other.
        sex->AddValue(QStringLiteral("M"), QStringLiteral("Male"));
        sex->AddValue(QStringLiteral("F"), QStringLiteral("Female"));
        auto *ok = new TKelButton(&form);
        ok->SetName(QStringLiteral("btnOK"));
        ok->SetCaption(QStringLiteral("&OK"));
        ok->SetKind(TKelButtonKind::kbkOK);
        auto *tokens = new TqnTokenReplace(&form);
        tokens->SetName(QStringLiteral("trLetter"));
        tokens->SetTokenStart(QStringLiteral("["));
        auto *master = new TqnResImageMaster(&form);
        master->SetName(QStringLiteral("rimImages"));
        TqnResImageMasterItem *item = master->Items()->Add();
        item->SetResName(QStringLiteral("ZOLTSaveSmall"));
        item->SetFileType(TqnResImageMasterItemType::qnitPng);
        auto *list = new TqnResImageList(&form);
        list->SetName(QStringLiteral("rilToolbar"));
        TStringList names;
        // The second name has no item in the master. It must survive the stream all the same and
        // still take a place in the list, so that the images keep the same indexes as the names:
        // two names, a count of 2.
        names.SetCommaText(QStringLiteral("ZOLTSaveSmall,NoSuchImage"));
        list->SetItems(&names);
        // This property refers to another component of the form. On reading it must lead to the
        // newly created master, which is compared by address below.
        list->SetMaster(master);
        WriteComponentToStream(stream, &form);
    }
    // Writing leaves the position at the end; without the rewind there would be nothing to read.
    stream.SetPosition(0);
    TComponent form;
    ReadComponentFromStream(stream, &form);

    auto *sex = dynamic_cast<TKelDBComboBox *>(form.FindComponent(QStringLiteral("cbSex")));
    ASSERT_NE(sex, nullptr);
    EXPECT_EQ(sex->Items()->CommaText(), QStringLiteral("Male,Female"));
    EXPECT_EQ(sex->ValueItems()->CommaText(), QStringLiteral("M,F"));
    auto *ok = dynamic_cast<TKelButton *>(form.FindComponent(QStringLiteral("btnOK")));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Caption(), QStringLiteral("&OK"));
    EXPECT_EQ(ok->Kind(), TKelButtonKind::kbkOK);
    // Default was not set above; it comes with the OK kind.
    EXPECT_TRUE(ok->Default());
    auto *tokens = dynamic_cast<TqnTokenReplace *>(form.FindComponent(QStringLiteral("trLetter")));
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(tokens->TokenStart(), QStringLiteral("["));
    // Only the start token was changed, so the end token still has its own default and does not
    // follow the "[".
    EXPECT_EQ(tokens->TokenEnd(), QStringLiteral("}"));
    auto *master =
        dynamic_cast<TqnResImageMaster *>(form.FindComponent(QStringLiteral("rimImages")));
    auto *list = dynamic_cast<TqnResImageList *>(form.FindComponent(QStringLiteral("rilToolbar")));
    ASSERT_NE(master, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(master->Items()->Count(), 1);
    EXPECT_EQ(master->Items()->GetItem(0)->FileType(), TqnResImageMasterItemType::qnitPng);
    EXPECT_EQ(list->Master(), master);
    EXPECT_EQ(list->Items()->CommaText(), QStringLiteral("ZOLTSaveSmall,NoSuchImage"));
    EXPECT_EQ(list->Count(), 2) << "the images are made again on loading";
}

TEST(RegistrationTest, OwnFontsAndGlyphsAreStoredInTheFormData) {
    QImage glyph(32, 16, QImage::Format_ARGB32);
    // A single colour in a known format lets the picture read back be compared as a whole.
    glyph.fill(Qt::darkGreen);
    TMemoryStream stream;
    {
        TComponent form;
        form.SetName(QStringLiteral("frmFonts"));
        auto *plain = new TKelButton(&form);
        plain->SetName(QStringLiteral("btnPlain"));
        auto *bold = new TKelButton(&form);
        bold->SetName(QStringLiteral("btnBold"));
        bold->Font()->SetName(QStringLiteral("Liberation Serif"));
        bold->Font()->SetSize(14);
        // The style is a set held as bits, so the enumerator's ordinal is turned into its bit.
        bold->Font()->SetStyle(1u << int(TFontStyle::fsBold));
        bold->SetGlyph(glyph);
        auto *lookup = new TKelEditButton(&form);
        lookup->SetName(QStringLiteral("edtLookup"));
        lookup->SetGlyph(glyph.copy(0, 0, 16, 16));
        WriteComponentToStream(stream, &form);
    }
    stream.SetPosition(0);
    TMemoryStream text;
    // The text form lets the test search for property names, and so see what was stored as well as
    // what can be read back.
    ObjectBinaryToText(stream, text);
    const QString form = QString::fromUtf8(text.Bytes());
    // Only the bold button has a font of its own. The plain one follows its parent and must store
    // no font, or it would stop doing so once loaded. The two glyphs are those of the bold button
    // and the edit button.
    EXPECT_EQ(form.count(QStringLiteral("Font.Name")), 1) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("ParentFont = False")));
    EXPECT_EQ(form.count(QStringLiteral("Glyph = {")), 2) << "the kind's own glyph is not stored";

    // The conversion to text has read the stream to its end, so it is rewound once more for the
    // component reader.
    stream.SetPosition(0);
    TComponent read;
    ReadComponentFromStream(stream, &read);
    auto *plain = dynamic_cast<TKelButton *>(read.FindComponent(QStringLiteral("btnPlain")));
    auto *bold = dynamic_cast<TKelButton *>(read.FindComponent(QStringLiteral("btnBold")));
    auto *lookup = dynamic_cast<TKelEditButton *>(read.FindComponent(QStringLiteral("edtLookup")));
    ASSERT_TRUE(plain && bold && lookup);
    EXPECT_TRUE(plain->ParentFont());
    EXPECT_FALSE(bold->ParentFont());
    EXPECT_EQ(bold->Font()->Name(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(bold->Font()->Size(), 14);
    // Font() is the component's own font object and font() the one of the Qt widget; this checks
    // that the first was carried over to the second after loading.
    EXPECT_TRUE(bold->font().bold()) << "the widget paints with it";
    // Images of different formats compare as unequal in Qt even when their pixels match, hence the
    // conversion first.
    EXPECT_EQ(bold->Glyph().convertToFormat(QImage::Format_ARGB32), glyph);
    EXPECT_EQ(lookup->Glyph().size(), QSize(16, 16));
}

} // namespace
