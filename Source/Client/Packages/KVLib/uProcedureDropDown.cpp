/*
 * Shows the procedures matching a typed text in a frameless list and reports the chosen one
 * through a callback. Both openers store the control and callback in Open, then Fill runs the
 * query and either selects a single match or shows the list. From then on the list's keys go to
 * KeyInList, which selects, moves the current row, or writes back into the edit and closes.
 * Closing frees the form, so an opener must not use its pointer afterwards.
 */
#include "uProcedureDropDown.h"

#include "uProcedureData.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/Guard.h"

#include "DB/DB.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmProcedureDropDown, TfrmZOLTDBForm)

namespace {
QString DropText(const char *Source) {
    return QCoreApplication::translate("uProcedureDropDown", Source);
}
} // namespace

// The list hands its keys to the form.
class TfrmProcedureDropDown::TList final : public QTreeWidget {
public:
    TList(TfrmProcedureDropDown *Form)
        : QTreeWidget(Form)
        , FForm(Form) {}

protected:
    // The base handler is not called, so the tree's own key navigation and type-ahead search never
    // run; KeyInList has to cover each key the list should react to.
    void keyPressEvent(QKeyEvent *Event) override {
        Guarded([&] { FForm->KeyInList(Event->key(), Event->text()); });
    }

private:
    TfrmProcedureDropDown *FForm;
};

TfrmProcedureDropDown::TfrmProcedureDropDown(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    SetBorderStyle(TFormBorderStyle::bsNone);
    lvwProcedures = new TList(this);
    lvwProcedures->setObjectName(QStringLiteral("lvwProcedures"));
    lvwProcedures->setColumnCount(2);
    lvwProcedures->setHeaderLabels({DropText("Code"), DropText("Description")});
    lvwProcedures->setRootIsDecorated(false);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(lvwProcedures);
    resize(420, 200);
    connect(lvwProcedures, &QTreeWidget::itemClicked, this,
            [this] { Guarded([this] { SelectProcedure(); }); });
    OnClose = [](TObject *, TCloseAction &Action) { Action = TCloseAction::caFree; };
    OnDeactivate = [this](TObject *) { Close(); };
}

TfrmProcedureDropDown::~TfrmProcedureDropDown() = default;

// With P (1700, 998), a 100x20 control, a 420x200 form and a 1920x1080 screen, the bottom would be
// 1218, so y becomes 798; the right edge would be 2120, so x becomes 1380. A form that exactly
// touches an edge stays where it is.
QPoint TfrmProcedureDropDown::DropDownPlace(QPoint P, QSize Control, QSize Form, QSize Screen) {
    QPoint Place(P.x(), P.y() + Control.height());
    if (Place.y() + Form.height() > Screen.height())
        Place.setY(P.y() - Form.height());
    if (Place.x() + Form.width() > Screen.width())
        Place.setX(P.x() + Control.width() - Form.width());
    return Place;
}

void TfrmProcedureDropDown::Open(QWidget *ParentControl,
                                 TProcedureSelectDropDownCallback Callback) {
    FParentControl = ParentControl;
    FCallback = std::move(Callback);
    // Without a control the form is not moved, but the callback is already stored and will get a
    // null control.
    if (!ParentControl)
        return;
    const QPoint P = ParentControl->mapToGlobal(QPoint(0, 0)) - QPoint(2, 2);
    move(DropDownPlace(P, ParentControl->size(), size(), ::Screen().ScreenRect().size()));
}

void TfrmProcedureDropDown::OpenByCode(const QString &Typed, QWidget *ParentControl,
                                       TProcedureSelectDropDownCallback Callback) {
    Open(ParentControl, std::move(Callback));
    Fill(Typed, false);
}

void TfrmProcedureDropDown::OpenByCodeName(const QString &Typed, QWidget *ParentControl,
                                           TProcedureSelectDropDownCallback Callback) {
    Open(ParentControl, std::move(Callback));
    Fill(Typed, true);
}

// Relies on the query's column order: 0 is the integer ID, 1 the code, 2 the description. With no
// match the empty list is shown, and typing in it still goes back to the edit.
void TfrmProcedureDropDown::Fill(const QString &Typed, bool ByName) {
    lvwProcedures->clear();
    TZOLTAbstractQuery Query(nullptr);
    OpenProcedureDropDownQuery(Query, Typed, ByName);
    for (; !Query.Eof(); Query.Next()) {
        auto *Item = new QTreeWidgetItem(lvwProcedures);
        Item->setText(0, Query.Fields().Fields(1)->AsString());
        Item->setText(1, Query.Fields().Fields(2)->AsString());
        Item->setData(0, Qt::UserRole, Query.Fields().Fields(0)->AsInteger());
    }
    Query.Close();
    // Has to come before the single-match branch, because SelectProcedure reads the current item.
    if (lvwProcedures->topLevelItemCount() > 0)
        lvwProcedures->setCurrentItem(lvwProcedures->topLevelItem(0));
    if (lvwProcedures->topLevelItemCount() == 1) {
        // Here the callback runs before OpenByCode or OpenByCodeName returns to its caller.
        SelectProcedure();
        return;
    }
    Show();
    lvwProcedures->setFocus();
}

// The callback comes before Close because its arguments are read from an item the form owns. With
// no current item or an empty callback the form just closes.
void TfrmProcedureDropDown::SelectProcedure() {
    if (QTreeWidgetItem *Item = lvwProcedures->currentItem(); Item && FCallback)
        FCallback(Item->data(0, Qt::UserRole).toInt(), Item->text(0), Item->text(1),
                  FParentControl);
    Close();
}

void TfrmProcedureDropDown::KeyInList(int Key, const QString &Text) {
    // Null when the control is no line edit; Backspace and typed characters then do nothing and
    // the list stays open.
    auto *Edit = qobject_cast<QLineEdit *>(FParentControl);
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        SelectProcedure();
        return;
    case Qt::Key_Escape:
        Close();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (QTreeWidgetItem *Item = lvwProcedures->currentItem()) {
            const int Row = lvwProcedures->indexOfTopLevelItem(Item);
            const int Last = lvwProcedures->topLevelItemCount() - 1;
            // Page Up and Page Down act as Home and End. The clamp stops at the ends: with five
            // rows, Down on row 4 gives 5 and is held at 4, Up on row 0 gives -1 and is held at 0.
            const int Next = Key == Qt::Key_Up                              ? Row - 1
                             : Key == Qt::Key_Down                          ? Row + 1
                             : Key == Qt::Key_Home || Key == Qt::Key_PageUp ? 0
                                                                            : Last;
            if (QTreeWidgetItem *To = lvwProcedures->topLevelItem(std::clamp(Next, 0, Last)))
                lvwProcedures->setCurrentItem(To);
        }
        return;
    case Qt::Key_Backspace:
        if (Edit) {
            // The minimum keeps chopped within the text's length, so an empty edit stays empty.
            Edit->setText(Edit->text().chopped(qMin(1, int(Edit->text().size()))));
            Edit->setCursorPosition(int(Edit->text().size()));
            Close();
        }
        return;
    default:
        // The print test keeps control characters out of the edit. Space never gets here, as it
        // selects above.
        if (Edit && !Text.isEmpty() && Text.at(0).isPrint()) {
            Edit->setText(Edit->text() + Text);
            Edit->setCursorPosition(int(Edit->text().size()));
            Close();
        }
        return;
    }
}
