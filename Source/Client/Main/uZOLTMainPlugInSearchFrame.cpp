/*
 * Shows a search box whose pop-up lists the helper's plug-in items matching the typed words, and
 * runs the one chosen. Init makes the blank image, builds one row per item and filters; UnInit
 * takes all that down and has to come before another Init. Typing leads to DropDown or
 * ApplyFilter, a click or Enter on a row to ChooseRow, and the event filter passes keys between
 * the edit and the pop-up. Rows know their item only by its position in the helper, so the helper
 * must stay alive and keep its order while they exist.
 */
#include "uZOLTMainPlugInSearchFrame.h"
#include "uZOLTMain.h"

#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTPlugInManagerTBX.h"
#include "uZOLTUIHelper.h"

#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "RTL/SysUtils.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The row data: the item's position in the helper, its search text and its image.
constexpr int ItemIndexRole = Qt::UserRole + 1;
// Stored in upper case by SearchTextOf. ApplyFilter compares with case, so its terms have to be in
// upper case as well.
constexpr int SearchTextRole = Qt::UserRole + 2;
// A position in iltSearch, not in the helper; items without a usable bitmap share the blank
// image's position.
constexpr int ImageIndexRole = Qt::UserRole + 3;

constexpr int ImageSize = 32;
constexpr int RowHeight = 44;

// The title in bold, 13 pixels high, 4 pixels in, bottom-aligned in the area that ends 23
// pixels above the row's bottom edge; the image on the left.
class TSearchRowDelegate : public QStyledItemDelegate {
public:
    TSearchRowDelegate(TImageList *Images, QObject *Parent)
        : QStyledItemDelegate(Parent)
        , FImages(Images) {}

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
        // The same height for each row is what setUniformItemSizes relies on, and DropDown sizes
        // the pop-up from it.
        return {QStyledItemDelegate::sizeHint(Option, Index).width(), RowHeight};
    }

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override {
        const bool Selected = Option.state & QStyle::State_Selected;
        const QPalette &Palette = Option.palette;
        Painter->save();
        Painter->fillRect(Option.rect, Selected ? Palette.highlight() : Palette.base());
        int Left = Option.rect.left() + 2;
        const int Image = Index.data(ImageIndexRole).toInt();
        // With an index outside the list no image is drawn and Left stays put: the title then
        // starts 2 + 4 = 6 pixels in, against 2 + 32 + 4 = 38 beside a 32 pixel image.
        if (FImages && Image >= 0 && Image < FImages->Count()) {
            FImages->Draw(*Painter, Left, Option.rect.top() + (RowHeight - ImageSize) / 2, Image);
            Left += FImages->Width();
        }
        QFont Font = Option.font;
        Font.setBold(true);
        Font.setPixelSize(13);
        Painter->setFont(Font);
        Painter->setPen(Selected ? Palette.highlightedText().color() : Palette.text().color());
        const QRect TextArea(Left + 4, Option.rect.top(), Option.rect.right() - Left - 4,
                             Option.rect.height() - 23);
        Painter->drawText(TextArea, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                          Index.data(Qt::DisplayRole).toString());
        Painter->restore();
    }

private:
    TImageList *FImages;
};

// Title "Stock List" with description "by bin" gives "STOCK LIST BY BIN", so the words "bin sto"
// find it in either order.
QString SearchTextOf(const TZOLTPlugInItem &Item) {
    return (Item.Title + QLatin1Char(' ') + Item.Description).trimmed().toUpper();
}

} // namespace

TZOLTMainPlugInSearchFrame::TZOLTMainPlugInSearchFrame(QWidget *Parent)
    : QWidget(Parent)
    , FImages(std::make_unique<TImageList>()) {
    setObjectName(QStringLiteral("fraPlugInSearch"));
    iltSearch = FImages.get();
    iltSearch->SetSize(ImageSize, ImageSize);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    edtSearch = new QLineEdit(PromptText(), this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    Layout->addWidget(edtSearch);
    // Takes the focus away from the edit after a choice, so the prompt shows again.
    edtDummy = new QLineEdit(this);
    edtDummy->setObjectName(QStringLiteral("edtDummy"));
    // Zero size instead of hidden, because Qt gives no focus to a hidden widget and ChooseRow
    // needs to put it here.
    edtDummy->setFixedSize(0, 0);
    Layout->addWidget(edtDummy);

    pnlPopup = new QFrame(this, Qt::Popup);
    pnlPopup->setObjectName(QStringLiteral("pnlPopup"));
    pnlPopup->setFrameShape(QFrame::Box);
    auto *PopupLayout = new QVBoxLayout(pnlPopup);
    PopupLayout->setContentsMargins(1, 1, 1, 1);
    vdtSearch = new QListWidget(pnlPopup);
    vdtSearch->setObjectName(QStringLiteral("vdtSearch"));
    vdtSearch->setItemDelegate(new TSearchRowDelegate(iltSearch, vdtSearch));
    vdtSearch->setUniformItemSizes(true);
    PopupLayout->addWidget(vdtSearch);

    edtSearch->installEventFilter(this);
    vdtSearch->installEventFilter(this);
    // The list follows the words as they are typed.
    connect(edtSearch, &QLineEdit::textEdited, this, [this](const QString &Text) {
        // textEdited fires for the user's typing but not for setText, so putting the prompt back
        // never opens the pop-up.
        Guarded([&] {
            if (DroppedDown())
                ApplyFilter();
            else if (!Text.trimmed().isEmpty())
                DropDown();
        });
    });
    connect(vdtSearch, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *Row) { Guarded([&] { ChooseRow(Row); }); });
    connect(vdtSearch, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *Row) { Guarded([&] { ChooseRow(Row); }); });
}

// Defined here because the header only forward-declares TImageList, and the unique_ptr needs the
// complete type to delete it.
TZOLTMainPlugInSearchFrame::~TZOLTMainPlugInSearchFrame() = default;

QString TZOLTMainPlugInSearchFrame::PromptText() {
    return QStringLiteral("Search...");
}

void TZOLTMainPlugInSearchFrame::Init(TZOLTPlugInConsumerHelper *PlugInHelper) {
    // Comes before FillRows, which gives the blank image's index to items without a picture.
    CreateBlankImage();
    FPlugInHelper = PlugInHelper;
    FillRows();
    ApplyFilter();
}

void TZOLTMainPlugInSearchFrame::UnInit() {
    CloseUp();
    ClearRows();
    // Drops the blank image along with the items' own, so its index goes back to -1 and the next
    // Init may create it again.
    iltSearch->Clear();
    FBlankImageIndex = -1;
    FPlugInHelper = nullptr;
}

void TZOLTMainPlugInSearchFrame::CreateBlankImage() {
    if (FBlankImageIndex != -1)
        throw Exception(QStringLiteral(
            "CreateBlankImage being called more than one time - blank image already initialized"));
    QImage Blank(iltSearch->Width(), iltSearch->Height(), QImage::Format_ARGB32);
    Blank.fill(Qt::white);
    FBlankImageIndex = iltSearch->Add(Blank);
}

void TZOLTMainPlugInSearchFrame::ClearRows() {
    vdtSearch->clear();
    // New rows arrive in the helper's order; clearing the flag makes the next ApplyFilter sort
    // them.
    FBeenSorted = false;
}

void TZOLTMainPlugInSearchFrame::FillRows() {
    ClearRows();
    if (!FPlugInHelper)
        return;
    const TZOLTPlugInItemList &Items = FPlugInHelper->Items();
    for (int I = 0; I < Items.Count(); ++I) {
        const TZOLTPlugInItem &Item = *Items.Items(I);
        int Image = FBlankImageIndex;
        if (Item.Bitmap && !Item.Bitmap->isNull()) {
            const int Added = ZOLTAddPlugInItemImage(*iltSearch, *Item.Bitmap);
            if (Added >= 0)
                Image = Added;
        }
        auto *Row = new QListWidgetItem(Item.Title, vdtSearch);
        // The position in the helper travels with the row, so ChooseRow still finds the right item
        // after the rows are sorted by title.
        Row->setData(ItemIndexRole, I);
        Row->setData(SearchTextRole, SearchTextOf(Item));
        Row->setData(ImageIndexRole, Image);
    }
}

void TZOLTMainPlugInSearchFrame::ApplyFilter() {
    // The prompt is ordinary text in the edit; without this test it would be searched for like
    // typed words.
    const QString Text = edtSearch->text() == PromptText() ? QString() : edtSearch->text();
    FSearchTerms = Text.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!FBeenSorted) {
        // Once, by title without regard to case (sortItems would compare with case).
        QList<QListWidgetItem *> Rows;
        // takeItem hands over ownership: until addItem below puts them back, the rows belong to no
        // list.
        while (vdtSearch->count() > 0)
            Rows << vdtSearch->takeItem(0);
        std::stable_sort(Rows.begin(), Rows.end(), [](QListWidgetItem *A, QListWidgetItem *B) {
            return A->text().compare(B->text(), Qt::CaseInsensitive) < 0;
        });
        for (QListWidgetItem *Row : Rows)
            vdtSearch->addItem(Row);
        FBeenSorted = true;
    }
    QListWidgetItem *First = nullptr;
    for (int I = 0; I < vdtSearch->count(); ++I) {
        QListWidgetItem *Row = vdtSearch->item(I);
        const QString SearchText = Row->data(SearchTextRole).toString();
        // all_of is true for an empty list of terms, so an empty edit shows all the rows. Terms
        // match anywhere in the text, also inside a word.
        const bool Visible = std::all_of(FSearchTerms.cbegin(), FSearchTerms.cend(),
                                         [&](const QString &W) { return SearchText.contains(W); });
        Row->setHidden(!Visible);
        if (Visible && !First)
            First = Row;
    }
    // Enter takes the current row, so the first match is made current. Without a match this is
    // null, which ChooseRow ignores.
    vdtSearch->setCurrentItem(First);
}

void TZOLTMainPlugInSearchFrame::ColourSelection() {
    if (!ZOLTGlobals())
        return;
    try {
        ZOLTUIHelper()->SetTreeListColors(vdtSearch);
    } catch (const Exception &) {
        // Without the user's preferences the list keeps the system's colours.
    }
}

// Filters before showing, so the pop-up opens with the right rows. Calling it while the pop-up is
// open filters and places it again.
void TZOLTMainPlugInSearchFrame::DropDown() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ColourSelection();
    ApplyFilter();
    QApplication::restoreOverrideCursor();
    const int Width = std::max(edtSearch->width(), 240);
    pnlPopup->resize(Width, RowHeight * 8 + 4);
    // The pop-up is a window of its own, so its position is in screen coordinates, just under the
    // edit.
    pnlPopup->move(edtSearch->mapToGlobal(QPoint(0, edtSearch->height())));
    // Shown before the list takes the focus: the edit's FocusOut handler then finds the pop-up
    // open and keeps the typed words.
    pnlPopup->show();
    vdtSearch->setFocus();
}

void TZOLTMainPlugInSearchFrame::CloseUp() {
    pnlPopup->hide();
}

bool TZOLTMainPlugInSearchFrame::DroppedDown() const {
    // Asks the widget instead of keeping a flag, because Qt also closes a pop-up by itself, for
    // example on a click outside it.
    return pnlPopup->isVisible();
}

void TZOLTMainPlugInSearchFrame::ChooseRow(QListWidgetItem *Row) {
    if (!Row || Row->isHidden() || !FPlugInHelper)
        return;
    const int Index = Row->data(ItemIndexRole).toInt();
    if (Index < 0 || Index >= FPlugInHelper->Items().Count())
        return;
    TZOLTPlugInItem *Item = FPlugInHelper->Items().Items(Index);
    // The box is reset before the item runs, so it is back at its prompt even if the run takes
    // long or throws.
    CloseUp();
    edtSearch->setText(PromptText());
    edtDummy->setFocus();
    if (OnExecuteItem) {
        OnExecuteItem(*Item);
        return;
    }
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->PlugInManager)
        throw Exception(QStringLiteral("TZOLTMainPlugInSearchFrame: no plug-in manager"));
    Globals->PlugInManager->ExecuteItem(*Item, QString());
}

// Handled means the key has been used up here and Qt must not deliver it to the watched widget as
// well.
bool TZOLTMainPlugInSearchFrame::eventFilter(QObject *Watched, QEvent *Event) {
    bool Handled = false;
    Guarded([&] {
        if (Watched == edtSearch) {
            switch (Event->type()) {
            case QEvent::FocusIn:
                if (edtSearch->text() == PromptText())
                    edtSearch->clear();
                break;
            case QEvent::FocusOut:
                // A pop-up taking the focus is not leaving the search.
                if (!DroppedDown())
                    edtSearch->setText(PromptText());
                break;
            case QEvent::KeyPress: {
                const int Key = static_cast<QKeyEvent *>(Event)->key();
                const bool Enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
                if (Enter && DroppedDown()) {
                    // The list is open already: Enter takes its highlighted row.
                    ChooseRow(vdtSearch->currentItem());
                    Handled = true;
                } else if (Key == Qt::Key_Tab || Enter) {
                    // With the list closed, Enter opens it; Tab does so instead of moving the
                    // focus on.
                    DropDown();
                    Handled = true;
                } else if ((Key == Qt::Key_Down || Key == Qt::Key_Up) && DroppedDown()) {
                    // The list's own branch below sees this event too, finds no editing key and
                    // lets the list move its current row.
                    QApplication::sendEvent(vdtSearch, Event);
                    Handled = true;
                }
                break;
            }
            default:
                break;
            }
        } else if (Watched == vdtSearch && Event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent *>(Event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                ChooseRow(vdtSearch->currentItem());
                Handled = true;
                break;
            case Qt::Key_Escape:
                CloseUp();
                Handled = true;
                break;
            default: {
                // Typing goes on in the edit while the list is open: the pop-up has the
                // keyboard, the words are the edit's.
                auto *Key = static_cast<QKeyEvent *>(Event);
                const bool Editing =
                    Key->key() == Qt::Key_Backspace || Key->key() == Qt::Key_Delete ||
                    (!Key->text().isEmpty() && Key->text().at(0).isPrint() &&
                     !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
                if (Editing) {
                    // Sent to the edit, the key changes its text, textEdited fires and ApplyFilter
                    // narrows the open list. Keys held with Ctrl or Alt stay with the list.
                    QApplication::sendEvent(edtSearch, Key);
                    Handled = true;
                }
                break;
            }
            }
        }
    });
    return Handled || QWidget::eventFilter(Watched, Event);
}

namespace {

// The main window hands its search box place and each new navigator helper over at login.
void PlaceSearchFrame(QWidget *Host, TZOLTPlugInConsumerHelper &Helper) {
    // Looks for a frame among the host's direct children first, so handing over another helper
    // reuses it and adds no second box.
    auto *Frame =
        Host->findChild<TZOLTMainPlugInSearchFrame *>(QString(), Qt::FindDirectChildrenOnly);
    if (!Frame) {
        Frame = new TZOLTMainPlugInSearchFrame(Host);
        if (Host->layout())
            Host->layout()->addWidget(Frame);
    }
    // Needed for a reused frame, since CreateBlankImage throws if the blank image is still there;
    // on a new frame it finds nothing to clear.
    Frame->UnInit();
    Frame->Init(&Helper);
}

const TZOLTPlugInRegistrar
    SearchFrameHook([] { TfrmZOLTMain::SetNavSearchHook(&PlaceSearchFrame); },
                    [] { TfrmZOLTMain::SetNavSearchHook({}); });

} // namespace
