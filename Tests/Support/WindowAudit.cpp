#include "WindowAudit.h"

#include "UiTestSupport.h"

#include "KelButton.h"

#include "UI/DBGrid.h"
#include "UI/Inspector.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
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

QString Who(const QWidget *W) {
    return W->objectName().isEmpty() ? QLatin1String(W->metaObject()->className())
                                     : W->objectName();
}

// A caption as drawn: mnemonic marks gone, the widest line.
int TextWidth(const QFontMetrics &Metrics, QString Text) {
    Text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    Text.remove(u'&').replace(u'\x01', u'&');
    int Widest = 0;
    for (const QString &Line : Text.split(u'\n'))
        Widest = std::max(Widest, Metrics.horizontalAdvance(Line));
    return Widest;
}

bool Shown(const QWidget *W, QWidget &Window) {
    return W->isVisibleTo(&Window) && W->width() > 0 && W->height() > 0;
}

// The viewport that clips the widget, or the window itself: widgets scrolled in a view are
// compared only with their neighbours in it.
const QWidget *ClipOf(const QWidget *W, QWidget &Window) {
    for (const QWidget *P = W->parentWidget(); P && P != &Window; P = P->parentWidget())
        if (auto *Scroller = qobject_cast<const QAbstractScrollArea *>(P->parentWidget());
            Scroller && Scroller->viewport() == P)
            return P;
    return &Window;
}

// Parts of composite controls (the edit of a combo box, the buttons of a tab bar) are the
// composite's business.
bool IsPart(const QWidget *W) {
    const QWidget *P = W->parentWidget();
    return qobject_cast<const QComboBox *>(P) || qobject_cast<const QAbstractSpinBox *>(P) ||
           qobject_cast<const QTabBar *>(P) || qobject_cast<const QToolBar *>(P) ||
           qobject_cast<const QAbstractScrollArea *>(P) || qobject_cast<const QHeaderView *>(P) ||
           qobject_cast<const QAbstractButton *>(P) || qobject_cast<const QLineEdit *>(P);
}

bool IsControl(const QWidget *W) {
    return qobject_cast<const QAbstractButton *>(W) || qobject_cast<const QLineEdit *>(W) ||
           qobject_cast<const QComboBox *>(W) || qobject_cast<const QAbstractSpinBox *>(W) ||
           qobject_cast<const QAbstractScrollArea *>(W) || qobject_cast<const QGroupBox *>(W) ||
           qobject_cast<const QTabWidget *>(W);
}

QRect InWindow(const QWidget *W, QRect R, QWidget &Window) {
    return R.translated(W->mapTo(&Window, QPoint(0, 0)));
}

// Where a label's text is drawn, in the window's coordinates.
QRect LabelTextRect(const QLabel *Label, QWidget &Window) {
    const QRect Contents = Label->contentsRect();
    const QSize Text = Label->sizeHint().boundedTo(Contents.size());
    return InWindow(Label,
                    QStyle::alignedRect(Label->layoutDirection(), Label->alignment(), Text,
                                        Contents),
                    Window);
}

void LabelPlaces(QWidget &Window, QStringList &Faults) {
    QList<const QLabel *> Labels;
    QList<const QWidget *> Controls;
    for (QWidget *W : Window.findChildren<QWidget *>()) {
        if (!Shown(W, Window) || IsPart(W))
            continue;
        if (auto *Label = qobject_cast<QLabel *>(W);
            Label && !Label->text().isEmpty() && Label->pixmap().isNull())
            Labels << Label;
        else if (IsControl(W) && !qobject_cast<QGroupBox *>(W) && !qobject_cast<QTabWidget *>(W))
            Controls << W;
    }
    for (const QLabel *Label : Labels) {
        const QRect Text = LabelTextRect(Label, Window).adjusted(1, 1, -1, -1);
        const QWidget *Clip = ClipOf(Label, Window);
        const auto Related = [Label](const QWidget *Other) {
            return Other == Label || Other->isAncestorOf(Label) || Label->isAncestorOf(Other);
        };
        for (const QLabel *Other : Labels)
            if (Other < Label && !Related(Other) && ClipOf(Other, Window) == Clip &&
                Text.intersects(LabelTextRect(Other, Window)))
                Faults << QStringLiteral("%1 \"%2\" drawn over %3 \"%4\"")
                              .arg(Who(Label), Label->text(), Who(Other), Other->text());
        for (const QWidget *Other : Controls)
            if (!Related(Other) && ClipOf(Other, Window) == Clip &&
                Text.intersects(InWindow(Other, Other->rect(), Window)))
                Faults << QStringLiteral("%1 \"%2\" drawn over %3")
                              .arg(Who(Label), Label->text(), Who(Other));
        // A label names its field from beside it or from just above it.
        const QWidget *Buddy = Label->buddy();
        if (Buddy && Shown(Buddy, Window)) {
            const QRect L = InWindow(Label, Label->rect(), Window);
            const QRect B = InWindow(Buddy, Buddy->rect(), Window);
            const int Dx = std::max({0, B.left() - L.right(), L.left() - B.right()});
            const int Dy = std::max({0, B.top() - L.bottom(), L.top() - B.bottom()});
            if (Dx > 40 || Dy > 12)
                Faults << QStringLiteral("%1 \"%2\" %3 px from its field %4")
                              .arg(Who(Label), Label->text())
                              .arg(std::max(Dx, Dy))
                              .arg(Who(Buddy));
        }
    }
}

// The width a button's caption and picture need without clipping.
int ButtonNeed(const QAbstractButton *Button) {
    const int Text = TextWidth(Button->fontMetrics(), Button->text());
    if (auto *Kel = qobject_cast<const TKelButton *>(Button)) {
        if (!Kel->ShowCaption())
            return 0;
        const int Glyph =
            Kel->Glyph().isNull() ? 0 : Kel->Glyph().width() / std::max(1, int(Kel->NumGlyphs()));
        return Text + (Glyph > 0 ? Glyph + Kel->Spacing() : 0) + 8 +
               (Kel->DropdownMenu() ? 12 : 0);
    }
    if (qobject_cast<const QCheckBox *>(Button) || qobject_cast<const QRadioButton *>(Button) ||
        qobject_cast<const QToolButton *>(Button))
        return Button->sizeHint().width();
    const QStyle *Style = Button->style();
    const int Icon = Button->icon().isNull() ? 0 : Button->iconSize().width() + 4;
    auto *Push = qobject_cast<const QPushButton *>(Button);
    return Text + Icon + Style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Button) +
           2 * Style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Button) +
           (Push && Push->menu() ? 12 : 0);
}

void Buttons(QWidget &Window, QStringList &Faults) {
    for (QAbstractButton *Button : Window.findChildren<QAbstractButton *>()) {
        if (!Shown(Button, Window) || Button->text().isEmpty() ||
            qobject_cast<QTabBar *>(Button->parentWidget()))
            continue;
        if (auto *Tool = qobject_cast<QToolButton *>(Button);
            Tool && Tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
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
        const bool Vertical = Bar->shape() == QTabBar::RoundedWest ||
                              Bar->shape() == QTabBar::RoundedEast ||
                              Bar->shape() == QTabBar::TriangularWest ||
                              Bar->shape() == QTabBar::TriangularEast;
        const int Space = Bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, Bar);
        for (int I = 0; I < Bar->count(); ++I) {
            if (!Bar->isTabVisible(I) || Bar->tabText(I).isEmpty())
                continue;
            const QRect Tab = Bar->tabRect(I);
            int Room = (Vertical ? Tab.height() : Tab.width()) - Space;
            if (!Bar->tabIcon(I).isNull())
                Room -= Bar->iconSize().width() + 4;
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

void Headers(QWidget &Window, QStringList &Faults) {
    for (QAbstractItemView *View : Window.findChildren<QAbstractItemView *>()) {
        QHeaderView *Header = nullptr;
        if (auto *Tree = qobject_cast<QTreeView *>(View))
            Header = Tree->header();
        else if (auto *Table = qobject_cast<QTableView *>(View))
            Header = Table->horizontalHeader();
        if (!Header || !Shown(View, Window) || Header->isHidden() || !View->model() ||
            qobject_cast<TInspector *>(View))
            continue;
        auto *Grid = qobject_cast<TdxDBGrid *>(View);
        const QStyle *Style = Header->style();
        const int Margin = Style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Header);
        const int Mark = Style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, Header);
        for (int Section = 0; Section < Header->count(); ++Section) {
            if (Header->isSectionHidden(Section) || Header->sectionSize(Section) == 0)
                continue;
            const QString Text =
                View->model()->headerData(Section, Qt::Horizontal, Qt::DisplayRole).toString();
            if (Text.isEmpty())
                continue;
            QFont Font = Header->font();
            if (const QVariant Own = View->model()->headerData(Section, Qt::Horizontal,
                                                               Qt::FontRole);
                Own.isValid())
                Font = Own.value<QFont>();
            bool Sorted = Header->isSortIndicatorShown() &&
                          Header->sortIndicatorSection() == Section;
            const TDBGridColumn *Column = nullptr;
            if (Grid && Section < Grid->ColumnCount()) {
                Column = Grid->Columns(Section);
                Sorted = Sorted || Column->SortOrder() != TDBGridSortOrder::gsoNone;
            }
            const int Need =
                TextWidth(QFontMetrics(Font), Text) + 2 * Margin + (Sorted ? Mark + Margin : 0);
            if (Need > Header->sectionSize(Section))
                Faults << QStringLiteral("%1 column \"%2\" wider than its header (%3 > %4)")
                              .arg(Who(View), Text)
                              .arg(Need)
                              .arg(Header->sectionSize(Section));
            if (LooksLikeFieldName(Text) &&
                (!Column || Column->FieldName().compare(Text, Qt::CaseInsensitive) == 0))
                Faults << QStringLiteral("%1 column \"%2\" is a field name").arg(Who(View), Text);
        }
    }
}

void InspectorCaptions(QWidget &Window, QStringList &Faults) {
    for (TInspector *Inspector : Window.findChildren<TInspector *>()) {
        if (!Shown(Inspector, Window))
            continue;
        for (TInspectorRow *Row : Inspector->AllRows()) {
            const QRect Cell = Inspector->RowRect(Row, 0);
            if (!Row->Visible() || Cell.isEmpty() || Row->Caption().isEmpty() ||
                Row->Kind() == TInspectorRowKind::irkCategory)
                continue;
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
        if (!Shown(W, Window) || !IsControl(W) || IsPart(W) || ClipOf(W, Window) != &Window)
            continue;
        const QWidget *Parent = W->parentWidget();
        if (!Parent->rect().adjusted(-1, -1, 1, 1).contains(W->geometry()))
            Faults << QStringLiteral("%1 cut off by the edge of %2").arg(Who(W), Who(Parent));
    }
}

} // namespace

bool LooksLikeFieldName(const QString &Text) {
    static const QRegularExpression Identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    static const QRegularExpression Joined(QStringLiteral("[a-z][A-Z]|_|^[A-Z0-9]{5,}$"));
    return Identifier.match(Text).hasMatch() && Joined.match(Text).hasMatch();
}

QStringList WindowTextFaults(QWidget &Window) {
    QStringList Faults = ClippedTexts(Window);
    LabelPlaces(Window, Faults);
    Buttons(Window, Faults);
    Tabs(Window, Faults);
    Headers(Window, Faults);
    InspectorCaptions(Window, Faults);
    CutOff(Window, Faults);
    Faults.removeDuplicates();
    return Faults;
}
