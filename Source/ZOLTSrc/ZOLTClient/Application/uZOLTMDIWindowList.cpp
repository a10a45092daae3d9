/*
 * Keeps weak pointers to open forms and rebuilds a menu from them whenever it is about to show.
 * The constructor hooks the menu's signal to NewOnClick, and AppendMenuItems then drops the old
 * entries and makes a numbered one per live form. Triggering an entry leads to BringToFront. A
 * destroyed form leaves a null pointer in FWindowList, so every walk over the list has to skip
 * nulls.
 */
#include "uZOLTMDIWindowList.h"

#include "UI/Guard.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWidget>

TFormMenuItem::TFormMenuItem(QWidget *AForm, QObject *Parent)
    : QAction(Parent)
    , FForm(AForm) {}

TFormMenuItem::~TFormMenuItem() = default;

TZOLTMDIWindowList::TZOLTMDIWindowList(QMenu *ParentMenuItem, int MaxNumInList, QWidget *ParentForm)
    : FParentMenuItem(ParentMenuItem)
    , FParentForm(ParentForm)
    , FMaxNumInList(MaxNumInList) {
    // Opening the menu is what clicking the Window entry is; whatever else listens to it still
    // does.
    if (FParentMenuItem)
        FOldOnClick = QObject::connect(FParentMenuItem, &QMenu::aboutToShow,
                                       [this] { Guarded([this] { NewOnClick(); }); });
}

// The connected lambda holds a bare this, so it must be cut here: the menu can outlive this list
// and still open.
TZOLTMDIWindowList::~TZOLTMDIWindowList() {
    RemoveMenuItems();
    QObject::disconnect(FOldOnClick);
}

void TZOLTMDIWindowList::Add(QWidget *Form) {
    if (Form)
        FWindowList.append(Form);
}

// Add does not look for duplicates, so a form added twice is listed twice; one call here takes out
// both.
void TZOLTMDIWindowList::Delete(QWidget *Form) {
    FWindowList.removeAll(QPointer<QWidget>(Form));
}

void TZOLTMDIWindowList::Clear() {
    FWindowList.clear();
}

int TZOLTMDIWindowList::Count() const {
    int Result = 0;
    for (const QPointer<QWidget> &Form : FWindowList)
        if (Form)
            ++Result;
    return Result;
}

// Index counts live forms only: with a freed form in first place, 0 gives the second. Negative or
// too large an index gives null.
QWidget *TZOLTMDIWindowList::Forms(int Index) const {
    for (const QPointer<QWidget> &Form : FWindowList)
        if (Form && Index-- == 0)
            return Form;
    return nullptr;
}

// The ampersand marks the shortcut digit, so 3 gives "&3 - " and 10 uses the 0 key; from 11 on no
// single digit is left.
QString TZOLTMDIWindowList::MenuCaption(int Number, const QString &Caption) {
    QString Prefix;
    if (Number <= 9)
        Prefix = QLatin1Char('&') + QString::number(Number);
    else if (Number == 10)
        Prefix = QStringLiteral("1&0");
    else
        Prefix = QString::number(Number);
    return Prefix + QStringLiteral(" - ") + Caption;
}

void TZOLTMDIWindowList::NewOnClick() {
    AppendMenuItems();
}

void TZOLTMDIWindowList::RemoveMenuItems() {
    // Freeing an action takes it out of every menu.
    FMenuItemList.clear();
}

void TZOLTMDIWindowList::AppendMenuItems() {
    RemoveMenuItems();
    if (!FParentMenuItem)
        return;
    QWidget *Active = ActiveMDIChild();
    int Number = 0;
    for (const QPointer<QWidget> &Form : FWindowList) {
        if (!Form)
            continue;
        // Tested after the null check, so freed forms use up neither a number nor the limit; a
        // limit of 0 lists nothing.
        if (Number >= FMaxNumInList)
            break;
        ++Number;
        auto Item = std::make_unique<TFormMenuItem>(Form);
        Item->setText(MenuCaption(Number, Form->windowTitle()));
        Item->setCheckable(true);
        Item->setChecked(Form == Active);
        // Target is a QPointer copy, so a form freed while the menu is open arrives in
        // BringToFront as null.
        QObject::connect(Item.get(), &QAction::triggered, Item.get(),
                         [Target = Form] { Guarded([&] { BringToFront(Target); }); });
        // The menu does not take ownership of the action; FMenuItemList does on the next line.
        FParentMenuItem->addAction(Item.get());
        FMenuItemList.push_back(std::move(Item));
    }
}

QWidget *TZOLTMDIWindowList::ActiveMDIChild() const {
    if (!FParentForm)
        return nullptr;
    const auto *Area = FParentForm->findChild<QMdiArea *>();
    const QMdiSubWindow *Sub = Area ? Area->activeSubWindow() : nullptr;
    return Sub ? Sub->widget() : nullptr;
}

void TZOLTMDIWindowList::BringToFront(QWidget *Form) {
    if (!Form)
        return;
    // An MDI child lives inside its sub-window, which the MDI area activates.
    if (auto *Sub = qobject_cast<QMdiSubWindow *>(Form->parentWidget())) {
        if (QMdiArea *Area = Sub->mdiArea())
            Area->setActiveSubWindow(Sub);
        Sub->showNormal();
        Sub->raise();
    } else {
        Form->show();
        Form->raise();
        Form->activateWindow();
    }
    Form->setFocus();
}
