/*
 * Looks over a laid-out window for texts and controls a person could not read or would misread,
 * and describes each finding in one line of text. WindowTextFaults runs the checks one after
 * another; they share nothing but the window, which they only read, and the list of faults they
 * append to. The helpers at the top decide which widgets count and put their rectangles into the
 * window's coordinates, so that widgets with different parents can be compared. Widths come from
 * font metrics and style metrics and are held against the sizes the widgets have at that moment,
 * so the layout must be done before the call.
 */
#include "WindowAudit.h"

#include "UiTestSupport.h"

#include "KelButton.h"

#include "UI/Controls.h"
#include "UI/DBGrid.h"
#include "UI/Inspector.h"
#include "UI/ThemeIcons.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

namespace {

// An unnamed widget goes by its class name, so that a fault still says what kind of widget it is
// about.
QString Who(const QWidget *W) {
    return W->objectName().isEmpty() ? QLatin1String(W->metaObject()->className())
                                     : W->objectName();
}

// A caption as drawn: mnemonic marks gone, the widest line.
int TextWidth(const QFontMetrics &Metrics, QString Text) {
    // The doubled mark is parked as \x01 while single marks are removed, then comes back as one:
    // "Save && &Close" is measured as "Save & Close". Removing the marks first would lose the
    // ampersand that is drawn.
    Text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    Text.remove(u'&').replace(u'\x01', u'&');
    int Widest = 0;
    for (const QString &Line : Text.split(u'\n'))
        Widest = std::max(Widest, Metrics.horizontalAdvance(Line));
    return Widest;
}

// isVisibleTo asks whether the widget would show if the window did, so the checks do not depend on
// the window itself being on screen. A widget laid out to no width or height counts as not shown.
bool Shown(const QWidget *W, QWidget &Window) {
    return W->isVisibleTo(&Window) && W->width() > 0 && W->height() > 0;
}

// The viewport that clips the widget, or the window itself: widgets scrolled in a view are
// compared only with their neighbours in it.
const QWidget *ClipOf(const QWidget *W, QWidget &Window) {
    // A viewport is known by its parent, a scroll area that names it as its viewport. The walk
    // goes outwards, so with nested scroll areas the innermost viewport is the answer.
    for (const QWidget *P = W->parentWidget(); P && P != &Window; P = P->parentWidget())
        if (auto *Scroller = qobject_cast<const QAbstractScrollArea *>(P->parentWidget());
            Scroller && Scroller->viewport() == P)
            return P;
    return &Window;
}

// Parts of composite controls (the edit of a combo box, the buttons of a tab bar) are the
// composite's business.
bool IsPart(const QWidget *W) {
    // Only the direct parent is looked at. A widget placed inside a scroll area has the viewport
    // as its parent, not the scroll area, so it still counts as a control of its own.
    const QWidget *P = W->parentWidget();
    return qobject_cast<const QComboBox *>(P) || qobject_cast<const QAbstractSpinBox *>(P) ||
           qobject_cast<const QTabBar *>(P) || qobject_cast<const QToolBar *>(P) ||
           qobject_cast<const QAbstractScrollArea *>(P) || qobject_cast<const QHeaderView *>(P) ||
           qobject_cast<const QAbstractButton *>(P) || qobject_cast<const QLineEdit *>(P);
}

// Labels and plain container widgets are not controls here; LabelPlaces and CutOff rely on that.
bool IsControl(const QWidget *W) {
    return qobject_cast<const QAbstractButton *>(W) || qobject_cast<const QLineEdit *>(W) ||
           qobject_cast<const QComboBox *>(W) || qobject_cast<const QAbstractSpinBox *>(W) ||
           qobject_cast<const QAbstractScrollArea *>(W) || qobject_cast<const QGroupBox *>(W) ||
           qobject_cast<const QTabWidget *>(W);
}

// R is in the widget's own coordinates. mapTo needs Window to be an ancestor of the widget, which
// holds for what findChildren returns.
QRect InWindow(const QWidget *W, QRect R, QWidget &Window) {
    return R.translated(W->mapTo(&Window, QPoint(0, 0)));
}

// Where a label's text is drawn, in the window's coordinates.
QRect LabelTextRect(const QLabel *Label, QWidget &Window) {
    const QRect Contents = Label->contentsRect();
    // The size hint is the text's natural size, cut to the label's contents. In a label 200 px
    // wide with right-aligned text of 80 px, only the last 80 px count, so the empty part of a
    // wide label neither collides with anything nor shortens a distance.
    const QSize Text = Label->sizeHint().boundedTo(Contents.size());
    return InWindow(
        Label, QStyle::alignedRect(Label->layoutDirection(), Label->alignment(), Text, Contents),
        Window);
}

// Where a person types or chooses: the field itself, or the first such control inside it.
const QWidget *FirstInput(const QWidget *Field, QWidget &Window) {
    const auto IsInput = [](const QWidget *W) {
        return qobject_cast<const QLineEdit *>(W) || qobject_cast<const QComboBox *>(W) ||
               qobject_cast<const QAbstractSpinBox *>(W) ||
               qobject_cast<const QAbstractButton *>(W) ||
               qobject_cast<const QAbstractScrollArea *>(W);
    };
    // The field comes before its children, so a combo box answers for itself rather than through
    // its inner edit.
    if (IsInput(Field))
        return Field;
    // The children come in the order of the object tree, not of their places on screen.
    for (const QWidget *W : Field->findChildren<QWidget *>())
        if (IsInput(W) && Shown(W, Window) && !IsPart(W))
            return W;
    // Callers skip the place check on null: a field without an input has nothing to measure to.
    return nullptr;
}

// A label names its field from beside it, on its line, or from just above it.
void FieldPlace(const QLabel *Label, const QWidget *Field, QWidget &Window, QStringList &Faults) {
    // The label counts from its drawn text and the field from its whole rectangle. With text
    // ending at x = 59 and a field starting at 70, Beside is 11; it is negative when the field
    // starts left of the text's end.
    const QRect L = LabelTextRect(Label, Window);
    const QRect F = InWindow(Field, Field->rect(), Window);
    const int Beside = F.left() - L.right();
    const int Lines = std::abs(L.center().y() - F.center().y());
    const int Below = F.top() - L.bottom();
    const bool Overlapping = F.left() < L.right() && L.left() < F.right();
    // The centres may differ by half the field's height, but by at least 8 px: 11 px for a field
    // 22 px high, still 8 px for one 12 px high.
    const bool SameLine = Lines <= std::max(8, F.height() / 2);
    // The label heads a row of controls that ends with its field: each no farther than 160
    // px from the one before.
    int Reach = L.right();
    // The row is searched only when the plain distance is already too long, and only among the
    // direct children of the field's parent.
    if (SameLine && Beside > 160 && Field->parentWidget()) {
        QList<QRect> Between;
        for (const QWidget *W :
             Field->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // A control between the two must lie wholly between text and field and share some
            // height with the text; one in another row cannot bridge the gap.
            const QRect R = InWindow(W, W->rect(), Window);
            if (W != Field && Shown(W, Window) && R.left() > L.right() && R.right() < F.left() &&
                R.top() < L.bottom() && L.top() < R.bottom())
                Between << R;
        }
        // Reach grows from left to right, so the order matters: an unsorted far control would be
        // refused before the nearer one that leads to it.
        std::sort(Between.begin(), Between.end(),
                  [](const QRect &A, const QRect &B) { return A.left() < B.left(); });
        // With the label's text ending at 100, controls at 110 to 250 and 260 to 400 and the field
        // at 410, Beside is 310, but Reach moves from 100 to 250 to 400 and the last gap is 10, so
        // the field passes.
        for (const QRect &R : Between)
            if (R.left() - Reach <= 160)
                Reach = std::max(Reach, R.right());
    }
    // Without controls between, Reach is still the text's right edge and the limit is a plain 160
    // px.
    const bool OnItsLine = Beside >= 0 && F.left() - Reach <= 160 && SameLine;
    // The field may overlap the text by 2 px or start up to 12 px below it, but must share some of
    // its width; a field further along the next row is not under the label.
    const bool Above = Below >= -2 && Below <= 12 && Overlapping;
    // The distance in the message is the largest of the three, whichever of the conditions failed.
    if (!OnItsLine && !Above)
        Faults << QStringLiteral("%1 \"%2\" %3 px from its field %4")
                      .arg(Who(Label), Label->text())
                      .arg(std::max({Beside, Lines, Below}))
                      .arg(Who(Field));
}

// A note laid over a list that has no rows to say so ("There are no ..."): drawn in the
// empty list on purpose.
bool EmptyNote(const QLabel *Label, const QWidget *Other) {
    // The note must share its parent with the view; once the model has a row, the same label
    // counts as drawn over the list.
    const auto *View = qobject_cast<const QAbstractItemView *>(Other);
    return View && View->model() && View->model()->rowCount() == 0 &&
           Label->parentWidget() == View->parentWidget();
}

void LabelPlaces(QWidget &Window, QStringList &Faults) {
    // Everything is gathered first, because each label is compared with all the other labels and
    // controls.
    QList<const QLabel *> Labels;
    QList<const QWidget *> Controls;
    for (QWidget *W : Window.findChildren<QWidget *>()) {
        if (!Shown(W, Window) || IsPart(W))
            continue;
        // Labels with a picture or without text end up in neither list. Group boxes and tab
        // widgets are left out as containers, since other widgets are meant to lie on them.
        if (auto *Label = qobject_cast<QLabel *>(W);
            Label && !Label->text().isEmpty() && Label->pixmap().isNull())
            Labels << Label;
        else if (IsControl(W) && !qobject_cast<QGroupBox *>(W) && !qobject_cast<QTabWidget *>(W))
            Controls << W;
    }
    for (const QLabel *Label : Labels) {
        // One pixel is taken off each side, so a text that merely touches its neighbour is no
        // fault.
        const QRect Text = LabelTextRect(Label, Window).adjusted(1, 1, -1, -1);
        const QWidget *Clip = ClipOf(Label, Window);
        // A widget naturally overlaps what it contains, so ancestors and descendants are never
        // compared.
        const auto Related = [Label](const QWidget *Other) {
            return Other == Label || Other->isAncestorOf(Label) || Label->isAncestorOf(Other);
        };
        // Comparing the addresses lets each pair through once only; without it every overlap would
        // be reported twice, with the names swapped.
        for (const QLabel *Other : Labels)
            if (Other < Label && !Related(Other) && ClipOf(Other, Window) == Clip &&
                Text.intersects(LabelTextRect(Other, Window)))
                Faults << QStringLiteral("%1 \"%2\" drawn over %3 \"%4\"")
                              .arg(Who(Label), Label->text(), Who(Other), Other->text());
        // A control counts with its whole rectangle, even where its middle is empty. Widgets under
        // different viewports are not compared, since scrolling moves them apart.
        for (const QWidget *Other : Controls)
            if (!Related(Other) && ClipOf(Other, Window) == Clip && !EmptyNote(Label, Other) &&
                Text.intersects(InWindow(Other, Other->rect(), Window)))
                Faults << QStringLiteral("%1 \"%2\" drawn over %3")
                              .arg(Who(Label), Label->text(), Who(Other));
        // A buddy is the field the label was tied to explicitly. It may be a container, so the
        // distance is measured to the first input inside it.
        if (const QWidget *Buddy = Label->buddy(); Buddy && Shown(Buddy, Window))
            if (const QWidget *Input = FirstInput(Buddy, Window))
                FieldPlace(Label, Input, Window, Faults);
    }
    // A form's rows: the label by the input of its field, however tall the field's row is.
    for (QFormLayout *Form : Window.findChildren<QFormLayout *>())
        for (int Row = 0; Row < Form->rowCount(); ++Row) {
            // Either item may be absent, as in a row that spans the form, and an item that holds a
            // layout has no widget; such rows are passed over.
            QLayoutItem *LabelItem = Form->itemAt(Row, QFormLayout::LabelRole);
            QLayoutItem *FieldItem = Form->itemAt(Row, QFormLayout::FieldRole);
            auto *Label = LabelItem ? qobject_cast<QLabel *>(LabelItem->widget()) : nullptr;
            QWidget *Field = FieldItem ? FieldItem->widget() : nullptr;
            // Labels with a buddy were dealt with in the loop above.
            if (!Label || !Field || Label->buddy() || !Shown(Label, Window) ||
                !Shown(Field, Window))
                continue;
            if (const QWidget *Input = FirstInput(Field, Window))
                FieldPlace(Label, Input, Window, Faults);
        }
}

// The width a button's caption and picture need without clipping.
int ButtonNeed(const QAbstractButton *Button) {
    // The result is compared with the button's real width, so 0 means that the button can never be
    // too narrow.
    const int Text = TextWidth(Button->fontMetrics(), Button->text());
    if (auto *Kel = qobject_cast<const TKelButton *>(Button)) {
        if (!Kel->ShowCaption())
            return 0;
        // The glyph's width is divided by NumGlyphs, so a 64 px picture with 4 glyphs takes 16 px;
        // a count of 0 is read as 1 to avoid dividing by zero.
        const int Glyph =
            Kel->Glyph().isNull() ? 0 : Kel->Glyph().width() / std::max(1, int(Kel->NumGlyphs()));
        // A text of 50 px with a 16 px glyph and a spacing of 4 needs 50 + 16 + 4 + 8 = 78 px, or
        // 90 with a drop-down menu. The spacing counts only when there is a glyph.
        return Text + (Glyph > 0 ? Glyph + Kel->Spacing() : 0) + 8 + (Kel->DropdownMenu() ? 12 : 0);
    }
    // For these the style's own size hint already includes the box or the button's other parts.
    if (qobject_cast<const QCheckBox *>(Button) || qobject_cast<const QRadioButton *>(Button) ||
        qobject_cast<const QToolButton *>(Button))
        return Button->sizeHint().width();
    const QStyle *Style = Button->style();
    const int Icon = Button->icon().isNull() ? 0 : Button->iconSize().width() + 4;
    auto *Push = qobject_cast<const QPushButton *>(Button);
    // The margin is added once and the frame twice, for its two sides; a menu adds 12 px for its
    // arrow.
    return Text + Icon + Style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Button) +
           2 * Style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Button) +
           (Push && Push->menu() ? 12 : 0);
}

void Buttons(QWidget &Window, QStringList &Faults) {
    for (QAbstractButton *Button : Window.findChildren<QAbstractButton *>()) {
        if (!Shown(Button, Window) || Button->text().isEmpty() ||
            qobject_cast<QTabBar *>(Button->parentWidget()))
            continue;
        // An icon-only tool button may carry a text, but does not draw it.
        if (auto *Tool = qobject_cast<QToolButton *>(Button);
            Tool && Tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        // An exact fit passes; only a need greater than the width is a fault.
        if (ButtonNeed(Button) > Button->width())
            Faults << QStringLiteral("%1 \"%2\" wider than its button (%3 > %4)")
                          .arg(Who(Button), Button->text())
                          .arg(ButtonNeed(Button))
                          .arg(Button->width());
    }
}

void Tabs(QWidget &Window, QStringList &Faults) {
    for (QTabBar *Bar : Window.findChildren<QTabBar *>()) {
        if (!Shown(Bar, Window))
            continue;
        // On a bar at the side the text runs along the tab's height, so height takes the place of
        // width below.
        const bool Vertical =
            Bar->shape() == QTabBar::RoundedWest || Bar->shape() == QTabBar::RoundedEast ||
            Bar->shape() == QTabBar::TriangularWest || Bar->shape() == QTabBar::TriangularEast;
        const int Space = Bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, Bar);
        for (int I = 0; I < Bar->count(); ++I) {
            if (!Bar->isTabVisible(I) || Bar->tabText(I).isEmpty())
                continue;
            const QRect Tab = Bar->tabRect(I);
            // What is left for the text: a tab of 100 px with a style space of 24, a 16 px icon
            // and a 16 px close button has 100 - 24 - 20 - 16 = 40 px.
            int Room = (Vertical ? Tab.height() : Tab.width()) - Space;
            if (!Bar->tabIcon(I).isNull())
                Room -= Bar->iconSize().width() + 4;
            // Either side may hold a widget such as a close button; tabButton gives null where
            // there is none.
            for (auto Side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (QWidget *Extra = Bar->tabButton(I, Side))
                    Room -= Vertical ? Extra->height() : Extra->width();
            const int Need = TextWidth(Bar->fontMetrics(), Bar->tabText(I));
            if (Need > Room)
                Faults << QStringLiteral("%1 tab \"%2\" wider than its tab (%3 > %4)")
                              .arg(Who(Bar), Bar->tabText(I))
                              .arg(Need)
                              .arg(Room);
        }
    }
}

// The widest cell text of each column among the rows a person sees first (expanded children
// included), with its margins, picture, check box and tree indentation.
QList<int> ContentWidths(const QAbstractItemView *View, const QHeaderView *Header) {
    const QAbstractItemModel *Model = View->model();
    const QStyle *Style = View->style();
    // The focus margin plus one pixel, on both sides: a metric of 2 gives 6 px.
    const int Margin = 2 * (Style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View) + 1);
    const int Check = Style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, View) + 4;
    auto *Tree = qobject_cast<const QTreeView *>(View);
    // Widths is indexed by logical column, not by the place on screen, and a column without text
    // stays at 0.
    QList<int> Widths(Header->count(), 0);
    int Rows = 0;
    // Rows is shared by all depths, so the limit of 300 holds for the whole walk and keeps a large
    // tree from taking long. Rows that are skipped count towards it too.
    std::function<void(const QModelIndex &, int)> Walk = [&](const QModelIndex &Parent, int Depth) {
        for (int Row = 0; Row < Model->rowCount(Parent) && Rows < 300; ++Row, ++Rows) {
            // A spanned row draws its first cell across all columns, so its text says nothing
            // about one column's width. The continue also passes over the row's children.
            if (Tree && (Tree->isRowHidden(Row, Parent) || Tree->isFirstColumnSpanned(Row, Parent)))
                continue;
            for (int Column = 0; Column < Header->count(); ++Column) {
                const QModelIndex Cell = Model->index(Row, Column, Parent);
                QFont Font = View->font();
                // As the delegate draws it: what the cell's font sets, over the view's.
                if (const QVariant Own = Cell.data(Qt::FontRole); Own.isValid())
                    Font = Own.value<QFont>().resolve(View->font());
                int Need = TextWidth(QFontMetrics(Font), Cell.data(Qt::DisplayRole).toString());
                // A cell without text asks for nothing, even when it has a picture or a check box.
                if (Need == 0)
                    continue;
                Need += Margin;
                // 20 px stand in for the picture where the view has no icon size of its own set.
                if (!Cell.data(Qt::DecorationRole).isNull())
                    Need += View->iconSize().isValid() ? View->iconSize().width() + 4 : 20;
                if (Cell.data(Qt::CheckStateRole).isValid())
                    Need += Check;
                // The tree indents only the column shown first, which need not be logical column
                // 0. With an indentation of 20, a cell at depth 2 under a decorated root needs 60
                // px more.
                if (Tree && Header->visualIndex(Column) == 0)
                    Need += Tree->indentation() * (Depth + (Tree->rootIsDecorated() ? 1 : 0));
                Widths[Column] = std::max(Widths[Column], Need);
            }
            // Expansion belongs to the row's first cell, and children of a collapsed row are not
            // on screen, so they ask for no width.
            const QModelIndex First = Model->index(Row, 0, Parent);
            if (Tree && Tree->isExpanded(First))
                Walk(First, Depth + 1);
        }
    };
    Walk(View->rootIndex(), 0);
    return Widths;
}

// Whether every text of the column, wrapped at its width, has the lines of its row to itself.
bool WrapsWhole(const QAbstractItemView *View, int Column) {
    // The property is read by name because the base view class has no such method; a view without
    // it gives false. With eliding on, a long text may end in dots instead of wrapping whole.
    if (!View->property("wordWrap").toBool() || View->textElideMode() != Qt::ElideNone)
        return false;
    const QAbstractItemModel *Model = View->model();
    const int Margin =
        2 * (View->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View) + 1);
    // Only top-level rows are looked at, at most 300 of them.
    for (int Row = 0; Row < std::min(Model->rowCount(View->rootIndex()), 300); ++Row) {
        const QModelIndex Cell = Model->index(Row, Column, View->rootIndex());
        const QRect Room = View->visualRect(Cell);
        // The box is tall enough not to limit the text, so the height is what wrapping really
        // takes. The width can still exceed the room when a single word is longer than the line.
        const QRect Text = View->fontMetrics().boundingRect(
            QRect(0, 0, Room.width() - Margin, 100000), Qt::TextWordWrap,
            Cell.data(Qt::DisplayRole).toString());
        if (Text.width() > Room.width() - Margin || Text.height() > Room.height())
            return false;
    }
    return true;
}

void Headers(QWidget &Window, QStringList &Faults) {
    for (QAbstractItemView *View : Window.findChildren<QAbstractItemView *>()) {
        QHeaderView *Header = nullptr;
        if (auto *Tree = qobject_cast<QTreeView *>(View))
            Header = Tree->header();
        else if (auto *Table = qobject_cast<QTableView *>(View))
            Header = Table->horizontalHeader();
        // Inspectors have a check of their own, InspectorCaptions.
        if (!Header || !Shown(View, Window) || !View->model() || qobject_cast<TInspector *>(View))
            continue;
        auto *Grid = qobject_cast<TdxDBGrid *>(View);
        const QStyle *Style = Header->style();
        const int Margin = Style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Header);
        const int Mark = Style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, Header);
        const QList<int> Content = ContentWidths(View, Header);
        // A section that is hidden or has no width keeps a need of 0, and the loops below take 0
        // as nothing to check.
        QList<int> Needs(Header->count(), 0);
        int Total = 0;
        for (int Section = 0; Section < Header->count(); ++Section) {
            if (Header->isSectionHidden(Section) || Header->sectionSize(Section) == 0)
                continue;
            const QString Text =
                View->model()->headerData(Section, Qt::Horizontal, Qt::DisplayRole).toString();
            QFont Font = Header->font();
            // The section's own font wins in what it sets, and the header's font fills in the
            // rest; measuring a bold caption in the plain font would find it too narrow.
            if (const QVariant Own =
                    View->model()->headerData(Section, Qt::Horizontal, Qt::FontRole);
                Own.isValid())
                Font = Own.value<QFont>().resolve(Header->font());
            bool Sorted =
                Header->isSortIndicatorShown() && Header->sortIndicatorSection() == Section;
            const TDBGridColumn *Column = nullptr;
            // The bound is checked first, as the header may have more sections than the grid has
            // columns. A column counts as sorted when either the header or the column itself says
            // so.
            if (Grid && Section < Grid->ColumnCount()) {
                Column = Grid->Columns(Section);
                Sorted = Sorted || Column->SortOrder() != TDBGridSortOrder::gsoNone;
            }
            // A caption of 60 px with a margin of 4 and a sort mark of 12 needs 60 + 8 + 16 = 84
            // px when sorted and 68 otherwise. Under a hidden header only the cells count.
            const int Need = Header->isHidden() || Text.isEmpty()
                                 ? 0
                                 : TextWidth(QFontMetrics(Font), Text) + 2 * Margin +
                                       (Sorted ? Mark + Margin : 0);
            Needs[Section] = std::max(Need, Content[Section]);
            Total += Needs[Section];
            // This holds whether or not the grid has room for all its columns.
            if (Need > Header->sectionSize(Section))
                Faults << QStringLiteral("%1 column \"%2\" wider than its header (%3 > %4)")
                              .arg(Who(View), Text)
                              .arg(Need)
                              .arg(Header->sectionSize(Section));
            // In a grid with known columns the caption must also equal the column's field name,
            // ignoring case; a caption that only looks like one passes there. Other views have
            // just the look to go by.
            if (!Header->isHidden() && LooksLikeFieldName(Text) &&
                (!Column || Column->FieldName().compare(Text, Qt::CaseInsensitive) == 0))
                Faults << QStringLiteral("%1 column \"%2\" is a field name").arg(Who(View), Text);
        }
        // With room for every column's content, none may be cut: neither a cell narrower than
        // its text nor a column pushed past the grid's edge.
        const int Room = View->viewport()->width();
        // Needs of 200 and 150 px in a viewport of 300 cannot all be met, so wrapping may stand in
        // for width. If the sections are together longer than the room, the view can scroll to
        // them and nothing is reported.
        if (Total > Room) {
            // Without room for all, a list that cannot scroll sideways must show each text
            // whole on its row's lines.
            if (Header->length() <= Room)
                for (int Section = 0; Section < Header->count(); ++Section)
                    if (Needs[Section] > 0 && Content[Section] > Header->sectionSize(Section) &&
                        !WrapsWhole(View, Section))
                        Faults << QStringLiteral("%1 column \"%2\" cuts its texts (%3 > %4)")
                                      .arg(Who(View), View->model()
                                                          ->headerData(Section, Qt::Horizontal)
                                                          .toString())
                                      .arg(Content[Section])
                                      .arg(Header->sectionSize(Section));
            // The checks below hold only where all columns could have fitted.
            continue;
        }
        for (int Section = 0; Section < Header->count(); ++Section) {
            if (Needs[Section] == 0)
                continue;
            const QString Text =
                View->model()->headerData(Section, Qt::Horizontal, Qt::DisplayRole).toString();
            // Passing the edge matters only if the needed part passes it too. In a room of 400, a
            // section at 300 that is 200 wide but needs 80 has its text end at 380 and is no
            // fault; needing 120, it is.
            if (Content[Section] > Header->sectionSize(Section))
                Faults << QStringLiteral("%1 column \"%2\" narrower than its content (%3 > %4)")
                              .arg(Who(View), Text)
                              .arg(Content[Section])
                              .arg(Header->sectionSize(Section));
            else if (Header->sectionPosition(Section) + Header->sectionSize(Section) > Room &&
                     Header->sectionPosition(Section) + Needs[Section] > Room)
                Faults << QStringLiteral("%1 column \"%2\" cut off by the edge of the grid")
                              .arg(Who(View), Text);
        }
    }
}

void InspectorCaptions(QWidget &Window, QStringList &Faults) {
    for (TInspector *Inspector : Window.findChildren<TInspector *>()) {
        if (!Shown(Inspector, Window))
            continue;
        for (TInspectorRow *Row : Inspector->AllRows()) {
            // Column 0 holds the caption. A row with an empty rectangle is not laid out, and
            // category rows are left out of the comparison.
            const QRect Cell = Inspector->RowRect(Row, 0);
            if (!Row->Visible() || Cell.isEmpty() || Row->Caption().isEmpty() ||
                Row->Kind() == TInspectorRowKind::irkCategory)
                continue;
            // OnCaptionBold may be unset, which means plain. It is asked for each row because a
            // bold caption is wider than the same text in plain type.
            QFont Font = Inspector->font();
            Font.setBold(Inspector->OnCaptionBold && Inspector->OnCaptionBold(Row));
            const int Need = TextWidth(QFontMetrics(Font), Row->Caption()) + 6;
            if (Need > Cell.width())
                Faults << QStringLiteral("%1 caption \"%2\" wider than its column (%3 > %4)")
                              .arg(Who(Inspector), Row->Caption())
                              .arg(Need)
                              .arg(Cell.width());
        }
    }
}

// A control reaching past the edge of what holds it: the window opened too small for it.
void CutOff(QWidget &Window, QStringList &Faults) {
    for (QWidget *W : Window.findChildren<QWidget *>()) {
        // A control inside a scroll area may reach past the viewport, since scrolling brings it
        // into view; only what the window itself clips is checked.
        if (!Shown(W, Window) || !IsControl(W) || IsPart(W) || ClipOf(W, Window) != &Window)
            continue;
        // Any widget it sits in may cut it, not only its parent.
        for (const QWidget *P = W->parentWidget(); P; P = P->parentWidget()) {
            // One pixel of overhang is allowed on each side, so a border that just touches the
            // edge is no fault.
            if (!P->rect()
                     .adjusted(-1, -1, 1, 1)
                     .contains(QRect(W->mapTo(P, QPoint()), W->size()))) {
                // Only the innermost container that cuts the control is named, so a control gives
                // one fault at most.
                Faults << QStringLiteral("%1 cut off by the edge of %2").arg(Who(W), Who(P));
                break;
            }
            // The walk ends at the audited window or at any window nested in it, because a window
            // is not clipped by its parent.
            if (P == &Window || P->isWindow())
                break;
        }
    }
}

} // namespace

// Headers uses this for captions. Both patterns must match: one word made only of letters, digits
// and underscores, and a sign of joining, which is a capital after a small letter, an underscore,
// or five or more capitals and digits throughout. "PatientID" and "STATUS" match; "Patient ID" has
// a space, "Name" has no joint and "DOB" is too short.
bool LooksLikeFieldName(const QString &Text) {
    // The system's own words that are written as one joined word.
    if (Text == QLatin1String("ePrescribe"))
        return false;
    static const QRegularExpression Identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    static const QRegularExpression Joined(QStringLiteral("[a-z][A-Z]|_|^[A-Z0-9]{5,}$"));
    return Identifier.match(Text).hasMatch() && Joined.match(Text).hasMatch();
}

// Codes where words belong: a text with a placeholder never filled in ("%Table% Schema"), and
// a list cell that shows a flag's value ("True", "False") rather than what it means.
void Codes(QWidget &Window, QStringList &Faults) {
    // Only letters may stand between the signs, so "5% to 10%" is not taken for a placeholder.
    static const QRegularExpression Placeholder(QStringLiteral("%[A-Za-z]+%"));
    for (QLabel *Label : Window.findChildren<QLabel *>())
        if (Shown(Label, Window) && Placeholder.match(Label->text()).hasMatch())
            Faults
                << QStringLiteral("%1 \"%2\" shows a placeholder").arg(Who(Label), Label->text());
    for (QAbstractItemView *View : Window.findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *Model = View->model();
        // A header is an item view as well and would turn up here as a list of its own.
        if (!Shown(View, Window) || !Model || qobject_cast<QHeaderView *>(View))
            continue;
        const auto *Tree = qobject_cast<const QTreeView *>(View);
        const auto *Grid = qobject_cast<const TdxDBGrid *>(View);
        const QModelIndex Root = View->rootIndex();
        // A grid's check column draws its value as a box.
        const auto Box = [&](int Column) {
            // Without a grid, or past its last column, there is no column to ask and the cell
            // counts as text.
            const TDBGridColumn *Of =
                Grid && Column < Grid->ColumnCount() ? Grid->Columns(Column) : nullptr;
            return Of && Of->Kind() == TDBGridColumnKind::gckCheck;
        };
        // The first flag value seen, once a list.
        const auto Flag = [&]() -> std::pair<int, QString> {
            // The first 50 top-level rows are enough to meet a flag column, and stopping at the
            // first hit keeps one list from filling the report. The match is exact, so "true" or
            // "True story" passes.
            for (int Row = 0; Row < std::min(Model->rowCount(Root), 50); ++Row)
                for (int Column = 0; Column < Model->columnCount(Root); ++Column) {
                    const QString Text = Model->index(Row, Column, Root).data().toString();
                    if ((!Tree || !Tree->isColumnHidden(Column)) && !Box(Column) &&
                        (Text == QLatin1String("True") || Text == QLatin1String("False")))
                        return {Column, Text};
                }
            return {-1, QString()};
        };
        // A column of -1 means that no flag value was found.
        if (const auto [Column, Text] = Flag(); Column >= 0)
            Faults << QStringLiteral("%1 column \"%2\" shows \"%3\"")
                          .arg(Who(View), Model->headerData(Column, Qt::Horizontal).toString(),
                               Text);
    }
}

// A button whose picture is a placeholder square (an image the program could not find) where
// a person expects the button's picture.
void Pictures(QWidget &Window, QStringList &Faults) {
    for (QAbstractButton *Button : Window.findChildren<QAbstractButton *>()) {
        // A button without an icon has no picture to judge.
        if (!Shown(Button, Window) || Button->icon().isNull())
            continue;
        // A colour picker's picture is the colour.
        if (const auto *Control = dynamic_cast<const TControl *>(Button);
            Control && Control->ClassName() == QLatin1String("TZOLTColorPickerButton"))
            continue;
        // The icon is drawn at the size the button uses, so the picture judged is the one a person
        // would see. The tooltip names the button in the message when it has no text.
        if (!IsRealPicture(Button->icon().pixmap(Button->iconSize()).toImage()))
            Faults << QStringLiteral("%1 \"%2\" shows a placeholder for its picture")
                          .arg(Who(Button),
                               Button->text().isEmpty() ? Button->toolTip() : Button->text());
    }
}

// An empty list means that none of the checks found anything. A new check belongs in this
// sequence, before the duplicates are removed.
QStringList WindowTextFaults(QWidget &Window) {
    QStringList Faults = ClippedTexts(Window);
    LabelPlaces(Window, Faults);
    Buttons(Window, Faults);
    Tabs(Window, Faults);
    Headers(Window, Faults);
    InspectorCaptions(Window, Faults);
    CutOff(Window, Faults);
    Codes(Window, Faults);
    Pictures(Window, Faults);
    // Equal lines collapse into one, also when they come from different widgets with the same name
    // and text, so the length of the list is not a count of widgets.
    Faults.removeDuplicates();
    return Faults;
}
