/*
 * Fills the gallery with sample controls, one titled section per topic. AddBasicControls calls the
 * section builders in turn; each asks the gallery for a section layout and puts working widgets
 * into it. Pictures are fetched by name from the gallery's master. Helper objects such as data
 * sets and image lists are owned by the gallery's root, while widgets start without a parent and
 * get one through the layout they are added to. Handlers hold plain pointers to these objects, so
 * they depend on that ownership to keep them alive.
 */
#include "Gallery.h"

#include "KelButton.h"
#include "KelDBComboBox.h"
#include "KelDBIDComboBox.h"
#include "KelEditButton.h"
#include "KelGraphicsLibrary.h"
#include "qnResImageList.h"
#include "qnTokenReplace.h"

#include "UI/DBCtrls.h"

#include "DB/MemDataSet.h"

#include "RTL/Strings.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QImage Glyph(TGallery &gallery, const char *name) {
    QImage image;
    gallery.Master()->RetrieveBitmap(QString::fromLatin1(name), &image);
    return image;
}

// A null glyph name gives a button with a caption alone, as Prior and Next use it. The button has
// no parent yet, so the caller must add it to a layout or own it.
TKelButton *Button(TGallery &gallery, const QString &caption, const char *glyph) {
    auto *button = new TKelButton(nullptr);
    button->SetCaption(caption);
    if (glyph)
        button->SetGlyph(Glyph(gallery, glyph));
    return button;
}

// One row of an image list: each image with its index under it.
QWidget *ImageRow(TCustomImageList *list, const QString &title) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title));
    for (int i = 0; i < list->Count(); ++i) {
        // The cell is 8 pixels larger each way and the image is drawn at 4, 4, which leaves a
        // border of 4 all round: a 16 by 16 image gets a 24 by 24 cell.
        QImage cell(list->Width() + 8, list->Height() + 8, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so it has to be filled before anything is drawn on
        // it.
        cell.fill(Qt::white);
        QPainter p(&cell);
        p.setPen(Qt::lightGray);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
        // Taking one off keeps them inside: a 24-pixel cell gets its lines at 0 and 23.
        p.drawRect(cell.rect().adjusted(0, 0, -1, -1));
        list->Draw(p, 4, 4, i);
        // The painter has to let go of the image before it is turned into a pixmap.
        p.end();
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(cell));
        label->setToolTip(QStringLiteral("Image %1").arg(i));
        layout->addWidget(label);
    }
    layout->addStretch();
    return row;
}

void AddImageLists(TGallery &gallery) {
    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Resource image lists"));
    auto *list = new TqnResImageList(gallery.Root());
    TStringList names;
    // Two entries are there as test cases: demohelp is spelled in lower case, unlike the DemoHelp
    // used for the button, and NoSuchImage is the name that no master knows.
    names.SetCommaText(QStringLiteral("DemoOk,DemoCancel,DemoSave,demohelp,DemoFind,DemoPhoto,"
                                      "DemoPrint,NoSuchImage"));
    list->SetItems(&names);
    list->SetMaster(gallery.Master());
    section->addWidget(ImageRow(list, QStringLiteral("From the master:")));

    // A master that knows nothing itself but asks the demo's master.
    auto *linked = new TqnResImageMaster(gallery.Root());
    linked->Links()->Add()->SetMaster(gallery.Master());
    auto *viaLink = new TqnResImageList(gallery.Root());
    // Refilling the names cannot alter the first row, whose images ImageRow has already drawn into
    // pixmaps.
    names.SetCommaText(QStringLiteral("DemoSave,DemoFind"));
    viaLink->SetItems(&names);
    viaLink->SetMaster(linked);
    section->addWidget(ImageRow(viaLink, QStringLiteral("Through a linked master:")));

    auto *orphan = new TqnResImageList(gallery.Root());
    orphan->SetItems(&names);
    // This list gets no SetMaster call, so its images are requested explicitly before ImageRow
    // reads the count.
    orphan->UpdateImages();
    section->addWidget(ImageRow(orphan, QStringLiteral("Without a master:")));
    section->addWidget(
        new QLabel(QStringLiteral("Red: a name no master knows. Black: no master.")));
}

// Shows three rows: buttons with a kind, buttons in different states and styles, and glyph
// placements. The stretch at the end of each row keeps the buttons together on the leading side.
void AddButtons(TGallery &gallery) {
    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Glyph buttons"));
    auto *kinds = new QHBoxLayout;
    TKelButton *ok = Button(gallery, QStringLiteral("&OK"), "DemoOk");
    ok->SetKind(TKelButtonKind::kbkOK);
    TKelButton *cancel = Button(gallery, QStringLiteral("Cancel"), "DemoCancel");
    cancel->SetKind(TKelButtonKind::kbkCancel);
    TKelButton *help = Button(gallery, QStringLiteral("&Help"), "DemoHelp");
    help->SetKind(TKelButtonKind::kbkHelp);
    for (TKelButton *b : {ok, cancel, help})
        kinds->addWidget(b);
    kinds->addStretch();
    section->addLayout(kinds);

    auto *styles = new QHBoxLayout;
    TKelButton *print = Button(gallery, QStringLiteral("Print"), "DemoPrint");
    TKelButton *printOff = Button(gallery, QStringLiteral("Print"), "DemoPrint");
    // The same caption and glyph as its neighbour, so the disabled look can be compared directly.
    printOff->SetEnabled(false);
    TKelButton *find = Button(gallery, QStringLiteral("Find"), "DemoFind");
    find->SetFlat(true);
    TKelButton *save = Button(gallery, QStringLiteral("Save"), "DemoSave");
    // The button is the menu's parent, so the menu is deleted along with it.
    auto *menu = new QMenu(save);
    menu->addAction(QStringLiteral("Save"));
    menu->addAction(QStringLiteral("Save as..."));
    save->SetDropdownMenu(menu);
    for (TKelButton *b : {print, printOff, find, save})
        styles->addWidget(b);
    styles->addStretch();
    section->addLayout(styles);

    auto *layouts = new QHBoxLayout;
    const std::pair<TButtonLayout, const char *> placements[] = {
        {TButtonLayout::blGlyphTop, "Top"},
        {TButtonLayout::blGlyphRight, "Right"},
        {TButtonLayout::blGlyphBottom, "Bottom"}};
    for (const auto &[layout, caption] : placements) {
        TKelButton *b = Button(gallery, QString::fromLatin1(caption), "DemoPhoto");
        b->SetLayout(layout);
        // A glyph beside the caption fits into 25 pixels; above or below it the two are stacked,
        // and 44 leaves room for both.
        b->setMinimumHeight(layout == TButtonLayout::blGlyphRight ? 25 : 44);
        layouts->addWidget(b);
    }
    TKelButton *margin = Button(gallery, QStringLiteral("Margin 4"), "DemoOk");
    margin->SetMargin(4);
    // The extra width leaves free space in the button, so the effect of the fixed margin can be
    // seen.
    margin->setMinimumWidth(110);
    layouts->addWidget(margin);
    layouts->addStretch();
    section->addLayout(layouts);
}

// One data source feeds the edit and both combo boxes, so moving to another record changes them
// together. The label below prints the stored values, to be compared with the texts the combo
// boxes show.
void AddCombos(TGallery &gallery) {
    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Data-aware combo boxes"));
    auto *patients = new TMemDataSet(gallery.Root());
    // The fields must be defined before CreateDataSet, which builds the record layout from them.
    // Sex has room for one character, so the code is stored and not the word.
    patients->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 30);
    patients->FieldDefs().Add(QStringLiteral("Sex"), TFieldType::ftString, 1);
    patients->FieldDefs().Add(QStringLiteral("ProviderID"), TFieldType::ftString, 10);
    patients->CreateDataSet();
    patients->AppendRecord({Variant(QStringLiteral("Ann Carter")), Variant(QStringLiteral("F")),
                            Variant(QStringLiteral("10"))});
    patients->AppendRecord({Variant(QStringLiteral("Bob Diaz")), Variant(QStringLiteral("M")),
                            Variant(QStringLiteral("20"))});
    patients->AppendRecord({Variant(QStringLiteral("Cyd Evans")), Variant(QStringLiteral("U")),
                            Variant(QStringLiteral("30"))});
    // Appending leaves the last record current; this goes back to Ann Carter before the controls
    // are connected.
    patients->First();
    auto *source = new TDataSource(gallery.Root());
    source->SetDataSet(patients);

    auto *form = new QFormLayout;
    auto *name = new TDBEdit(nullptr);
    name->SetDataSource(source);
    name->SetDataField(QStringLiteral("Name"));
    form->addRow(QStringLiteral("Name:"), name);

    auto *sex = new TKelDBComboBox(nullptr);
    // The stored value comes first and the displayed text second: for Ann Carter the field holds F
    // and the list entry reads Female.
    sex->AddValue(QStringLiteral("M"), QStringLiteral("Male"));
    sex->AddValue(QStringLiteral("F"), QStringLiteral("Female"));
    sex->AddValue(QStringLiteral("U"), QStringLiteral("Unknown"));
    sex->SetDataSource(source);
    sex->SetDataField(QStringLiteral("Sex"));
    form->addRow(QStringLiteral("Sex (stores M/F/U):"), sex);

    auto *provider = new TKelDBIDComboBox(nullptr);
    TStringList ids, shown;
    ids.SetCommaText(QStringLiteral("10,20,30"));
    // Both settings must precede SetDelimitedText. Without strict mode a space would also separate
    // entries, and Dr. Avery would fall into two.
    shown.SetDelimiter(QLatin1Char(';'));
    shown.SetStrictDelimiter(true);
    // Two texts stand against three IDs on purpose of the sample data: 10 pairs with Dr. Avery and
    // 20 with Dr. Brooks by position, while 30, held by Cyd Evans, has no text.
    shown.SetDelimitedText(QStringLiteral("Dr. Avery;Dr. Brooks"));
    provider->SetItems(&ids);
    provider->SetShowItems(&shown);
    provider->SetDataSource(source);
    provider->SetDataField(QStringLiteral("ProviderID"));
    form->addRow(QStringLiteral("Provider (stores the ID):"), provider);
    section->addLayout(form);

    auto *stored = new QLabel;
    // The pointers are captured by value, since the handler below keeps a copy of this lambda long
    // after the function has returned.
    const auto show = [patients, stored] {
        stored->setText(QStringLiteral("Record %1 of %2 holds Sex = %3, ProviderID = %4")
                            .arg(patients->RecNo())
                            .arg(patients->RecordCount())
                            .arg(patients->FieldByName(QStringLiteral("Sex"))->AsString(),
                                 patients->FieldByName(QStringLiteral("ProviderID"))->AsString()));
    };
    // Connected once the data and the controls are set up. Changes made before this point were not
    // reported, hence the direct call that follows.
    source->OnDataChange = [show](TObject *, TField *) { show(); };
    show();

    auto *nav = new QHBoxLayout;
    TKelButton *prior = Button(gallery, QStringLiteral("Prior"), nullptr);
    prior->OnClick = [patients](TObject *) { patients->Prior(); };
    TKelButton *next = Button(gallery, QStringLiteral("Next"), nullptr);
    next->OnClick = [patients](TObject *) { patients->Next(); };
    TKelButton *post = Button(gallery, QStringLiteral("Post"), "DemoSave");
    // By the usual data set convention this settles a pending edit and leaves a record that is
    // just being browsed alone, so the button can be pressed in either state.
    post->OnClick = [patients](TObject *) { patients->CheckBrowseMode(); };
    for (TKelButton *b : {prior, next, post})
        nav->addWidget(b);
    nav->addStretch();
    section->addLayout(nav);
    section->addWidget(stored);
}

void AddEditButtons(TGallery &gallery) {
    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Edit with a button"));
    auto *form = new QFormLayout;
    auto *date = new TKelEditButton(nullptr);
    date->SetButtonHint(QStringLiteral("Today"));
    // The handler captures the control it is stored in, so the pointer is good for as long as the
    // handler can run.
    date->SetOnButtonClick([date](TObject *) {
        // Qt writes the month as MM, in contrast to the mm that FormatDateTime takes.
        date->SetText(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    });
    date->setMinimumWidth(160);
    form->addRow(QStringLiteral("Default glyph:"), date);
    // No click handler is set here; the row is about the glyph.
    auto *code = new TKelEditButton(nullptr);
    code->SetGlyph(Glyph(gallery, "DemoFind"));
    code->SetText(QStringLiteral("99213"));
    code->setMinimumWidth(160);
    form->addRow(QStringLiteral("Own glyph:"), code);
    section->addLayout(form);
}

void AddTokens(TGallery &gallery) {
    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Token replacement"));
    auto *tokens = new TqnTokenReplace(gallery.Root());
    // The sample text covers special cases: LAST differs in case from the value named Last, the
    // value of Date contains the token Day, and at has no value.
    auto *text = new QLineEdit(QStringLiteral("Dear {Title} {LAST}, see you on {Date} {at}."));
    auto *found = new QLabel;
    auto *result = new QLabel;
    // Both lists are rebuilt on each run, so nothing from an earlier text is carried over.
    const auto update = [tokens, text, found, result] {
        TStringList names;
        tokens->ExtractTokens(text->text(), &names);
        found->setText(QStringLiteral("Tokens: ") + names.CommaText());
        TStringList values;
        values.AddPair(QStringLiteral("Title"), QStringLiteral("Ms."));
        values.AddPair(QStringLiteral("Last"), QStringLiteral("Carter"));
        values.AddPair(QStringLiteral("Date"), QStringLiteral("{Day} 05/14"));
        values.AddPair(QStringLiteral("Day"), QStringLiteral("Tuesday"));
        result->setText(tokens->ReplaceTokens(text->text(), &values));
    };
    // The edit is also the context object, so the connection ends when it is destroyed. The text
    // was set before connecting, which is why the first update is called by hand.
    QObject::connect(text, &QLineEdit::textChanged, text, update);
    update();
    section->addWidget(text);
    section->addWidget(found);
    section->addWidget(result);
}

void AddGraphics(TGallery &gallery) {
    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Graphics helpers"));
    QImage source(96, 64, QImage::Format_ARGB32);
    QPainter p(&source);
    QLinearGradient g(0, 0, 96, 64);
    g.setColorAt(0, QColor(40, 90, 200));
    g.setColorAt(1, QColor(250, 200, 60));
    // The gradient is opaque and covers the whole image, so no undefined pixels remain.
    p.fillRect(source.rect(), g);
    p.setPen(QPen(Qt::white, 3));
    // Centred: 20 + 56 + 20 makes the width of 96, and 10 + 44 + 10 the height of 64.
    p.drawEllipse(20, 10, 56, 44);
    p.end();
    int w = 0, h = 0;
    // Must run before the small image is created, which takes its size from w and h. The width is
    // the tighter limit: 40 / 96 scales 64 to about 26.7, so the result is 40 wide and 26 or 27
    // high, depending on rounding.
    CalculateProportional(source.width(), source.height(), 40, 40, w, h);
    QImage small(w, h, QImage::Format_ARGB32);
    small.fill(Qt::white);
    ReduceBitmap(source, small, 0, 0, source.width(), source.height(), 0, 0, w, h);
    auto *row = new QHBoxLayout;
    auto *big = new QLabel;
    big->setPixmap(QPixmap::fromImage(source));
    auto *reduced = new QLabel;
    reduced->setPixmap(QPixmap::fromImage(small));
    row->addWidget(big);
    row->addWidget(reduced);
    int r = 0, gr = 0, b = 0;
    // A round trip through the packed colour: if no channel is swapped or lost, the label reads
    // RGB(18, 52, 86).
    KelColorToRGB(KelRGBToColor(0x12, 0x34, 0x56), r, gr, b);
    row->addWidget(new QLabel(QStringLiteral("%1 x %2 into 40 x 40: %3 x %4\nRGB(%5, %6, %7)")
                                  .arg(source.width())
                                  .arg(source.height())
                                  .arg(w)
                                  .arg(h)
                                  .arg(r)
                                  .arg(gr)
                                  .arg(b)));
    row->addStretch();
    section->addLayout(row);
}

} // namespace

// The one function here visible outside; the builders do not depend on each other, so their order
// just sets the order in which sections are requested.
void AddBasicControls(TGallery &gallery) {
    AddButtons(gallery);
    AddImageLists(gallery);
    AddCombos(gallery);
    AddEditButtons(gallery);
    AddTokens(gallery);
    AddGraphics(gallery);
}
