/*
 * Runs a frameless pick list under an edit and passes the keys typed in the list back to that
 * edit. A derived form places it with PlaceUnder, fills it with ClearRows and AddRow, and ends
 * with ShowFilled, which chooses a single match or shows the list. From then on the inner tree
 * sends its keys to KeyInList, which chooses, moves, closes or changes the edit's text.
 * KelvaCodeBoxEvent is the other side: the edit's window calls it from its event filter to decide
 * when the list should open and where the focus goes.
 */
#include "uKelvaCodeDropDown.h"

#include "uZOLTPopupForm.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmKelvaCodeDropDown, TfrmZOLTDBForm)

// The list hands its keys to the form.
class TfrmKelvaCodeDropDown::TList final : public QTreeWidget {
public:
    TList(TfrmKelvaCodeDropDown *Form)
        : QTreeWidget(Form)
        , FForm(Form) {}

protected:
    // The tree's own key handling is not called, so KeyInList alone decides what a key does,
    // including the arrow keys.
    void keyPressEvent(QKeyEvent *Event) override {
        Guarded([&] { FForm->KeyInList(Event->key(), Event->text()); });
    }

private:
    TfrmKelvaCodeDropDown *FForm;
};

TfrmKelvaCodeDropDown::TfrmKelvaCodeDropDown(TComponent *AOwner, const QString &ListName,
                                             const QStringList &Headers)
    : TfrmZOLTDBForm(AOwner) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    SetBorderStyle(TFormBorderStyle::bsNone);
    lvwCodes = new TList(this);
    lvwCodes->setObjectName(ListName);
    lvwCodes->setColumnCount(int(Headers.size()));
    lvwCodes->setHeaderLabels(Headers);
    lvwCodes->setRootIsDecorated(false);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(lvwCodes);
    resize(420, 200);
    connect(lvwCodes, &QTreeWidget::itemClicked, this,
            [this] { Guarded([this] { SelectCurrent(); }); });
    // Closing frees the form, so a pointer to it must not be used after Close() has taken effect.
    OnClose = [](TObject *, TCloseAction &Action) { Action = TCloseAction::caFree; };
    OnDeactivate = [this](TObject *) { Close(); };
}

TfrmKelvaCodeDropDown::~TfrmKelvaCodeDropDown() = default;

void TfrmKelvaCodeDropDown::PlaceUnder(QWidget *ParentControl) {
    // Stored even when null; the form then keeps its place, and TypingEdit finds no edit.
    FParentControl = ParentControl;
    if (!ParentControl)
        return;
    // The form's present size goes into the calculation, so a derived form that wants another size
    // has to set it before this call.
    const QPoint Place =
        TZOLTPopupForm::PopupPlace(ParentControl->mapToGlobal(QPoint(-2, -2)),
                                   ParentControl->size(), size(), ::Screen().ScreenRect().size());
    // Placed through the bounds: a form moved behind its back is centred again when shown.
    SetBounds(Place.x(), Place.y(), Width(), Height());
}

void TfrmKelvaCodeDropDown::ClearRows() {
    lvwCodes->clear();
}

QTreeWidgetItem *TfrmKelvaCodeDropDown::AddRow(int ID, const QString &Code, const QString &Name) {
    auto *Item = new QTreeWidgetItem(lvwCodes);
    Item->setText(0, Code);
    Item->setText(1, Name);
    // The record's ID travels in the first column's user data, where CurrentID reads it back; it
    // is not shown.
    Item->setData(0, Qt::UserRole, ID);
    return Item;
}

void TfrmKelvaCodeDropDown::ShowFilled() {
    // The row is made current before the count is tested, because SelectCurrent and the Current
    // methods read the current item.
    if (lvwCodes->topLevelItemCount() > 0)
        lvwCodes->setCurrentItem(lvwCodes->topLevelItem(0));
    if (lvwCodes->topLevelItemCount() == 1) {
        // The form has not been shown on this path, so SelectCurrent must also work for a hidden
        // form. An empty list goes on and is shown without a current row.
        SelectCurrent();
        return;
    }
    Show();
    lvwCodes->setFocus();
}

int TfrmKelvaCodeDropDown::CurrentID() const {
    const QTreeWidgetItem *Item = lvwCodes->currentItem();
    return Item ? Item->data(0, Qt::UserRole).toInt() : 0;
}

QString TfrmKelvaCodeDropDown::CurrentCode() const {
    const QTreeWidgetItem *Item = lvwCodes->currentItem();
    return Item ? Item->text(0) : QString();
}

QString TfrmKelvaCodeDropDown::CurrentName() const {
    const QTreeWidgetItem *Item = lvwCodes->currentItem();
    return Item ? Item->text(1) : QString();
}

QLineEdit *TfrmKelvaCodeDropDown::TypingEdit() const {
    return qobject_cast<QLineEdit *>(FParentControl);
}

void TfrmKelvaCodeDropDown::KeyInList(int Key, const QString &Text) {
    QLineEdit *Edit = TypingEdit();
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        SelectCurrent();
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
        if (QTreeWidgetItem *Item = lvwCodes->currentItem()) {
            const int Row = lvwCodes->indexOfTopLevelItem(Item);
            const int Last = lvwCodes->topLevelItemCount() - 1;
            // Page Up and Page Down jump to the ends like Home and End. With five rows Last is 4:
            // Down on row 4 gives 5, which the clamp below brings back to 4, and Up on row 0 gives
            // -1, which becomes 0.
            const int Next = Key == Qt::Key_Up                              ? Row - 1
                             : Key == Qt::Key_Down                          ? Row + 1
                             : Key == Qt::Key_Home || Key == Qt::Key_PageUp ? 0
                                                                            : Last;
            if (QTreeWidgetItem *To = lvwCodes->topLevelItem(std::clamp(Next, 0, Last)))
                lvwCodes->setCurrentItem(To);
        }
        return;
    case Qt::Key_Backspace:
        if (Edit) {
            // "401" becomes "40"; for an empty text the minimum is 0 and nothing is cut. setText
            // raises textChanged but not textEdited, which matters to whoever listens to the edit.
            Edit->setText(Edit->text().chopped(qMin(1, int(Edit->text().size()))));
            Edit->setCursorPosition(int(Edit->text().size()));
        }
        Close();
        return;
    default:
        // Keys without a printable character, such as Shift or a function key, leave the list open
        // and the text unchanged.
        if (Text.isEmpty() || !Text.at(0).isPrint())
            return;
        if (Edit) {
            Edit->setText(Edit->text() + Text);
            Edit->setCursorPosition(int(Edit->text().size()));
        }
        Close();
        return;
    }
}

bool KelvaCodeBoxEvent(QLineEdit *Box, QEvent *Event, const std::function<bool(bool Open)> &Leave) {
    if (Event->type() == QEvent::FocusOut) {
        // The answer of Leave is ignored and the event is not taken, so the box still handles its
        // own loss of focus.
        Guarded([&] { Leave(false); });
        return false;
    }
    if (Event->type() != QEvent::KeyPress)
        return false;
    auto *Key = static_cast<QKeyEvent *>(Event);
    const int Code = Key->key();
    if (Code != Qt::Key_Tab && Code != Qt::Key_Backtab && Code != Qt::Key_Return &&
        Code != Qt::Key_Enter && Code != Qt::Key_Down)
        return false;
    Guarded([&] {
        if (Leave(true))
            return;
        // Shift reverses each of the accepted keys, so Shift+Enter goes back as well as Shift+Tab.
        const bool Back = Code == Qt::Key_Backtab || (Key->modifiers() & Qt::ShiftModifier);
        QWidget *Next = Back ? Box->previousInFocusChain() : Box->nextInFocusChain();
        // Skips widgets that are hidden, disabled or not reachable by Tab. The focus chain is a
        // ring, so the test against Box ends the search when no other widget qualifies.
        while (Next && Next != Box &&
               !(Next->isVisible() && Next->isEnabled() && (Next->focusPolicy() & Qt::TabFocus)))
            Next = Back ? Next->previousInFocusChain() : Next->nextInFocusChain();
        if (Next)
            Next->setFocus(Back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    });
    // Taken also when the drop-down opened; otherwise the box would handle the key too, and Tab
    // could move the focus a second time.
    return true;
}
