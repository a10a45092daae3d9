#include "uZOLTSelectDataFrameLib.h"

#include "uZOLTEditorBase.h"
#include "uZOLTSearchExBase.h"

#include "qnResImageList.h"

#include "UI/Guard.h"

#include "DB/DB.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

namespace {

QString rs_AdvancedSearch() {
    return QStringLiteral("Advanced Search");
}
QString rs_AddNew() {
    return QStringLiteral("Add New");
}
QString rs_EditSelected() {
    return QStringLiteral("Edit Selected");
}

QIcon Glyph(const QString &Name) {
    const QImage Image = ZOLTResImage(Name);
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

} // namespace

namespace ZOLTSelectDataFrameLib {

TSelectDataMenu BuildSelectDataMenu(QWidget *Control, std::function<void()> AboutToShow,
                                    std::function<void(QAction *)> Clicked) {
    TSelectDataMenu Menu;
    Menu.popMenu = new QMenu(Control);
    Menu.itmSearch =
        Menu.popMenu->addAction(Glyph(QStringLiteral("ZOLTSearchSmall")), rs_AdvancedSearch());
    Menu.itmSep1 = Menu.popMenu->addSeparator();
    Menu.itmAdd = Menu.popMenu->addAction(Glyph(QStringLiteral("ZOLTAddSmall")), rs_AddNew());
    Menu.itmEdit =
        Menu.popMenu->addAction(Glyph(QStringLiteral("ZOLTEditSmall")), rs_EditSelected());
    Menu.itmSearch->setObjectName(QStringLiteral("itmSearch"));
    Menu.itmSep1->setObjectName(QStringLiteral("itmSep1"));
    Menu.itmAdd->setObjectName(QStringLiteral("itmAdd"));
    Menu.itmEdit->setObjectName(QStringLiteral("itmEdit"));
    QMenu *Pop = Menu.popMenu;
    QObject::connect(Pop, &QMenu::aboutToShow, Pop,
                     [AboutToShow] { Guarded([&] { AboutToShow(); }); });
    QObject::connect(Pop, &QMenu::triggered, Pop,
                     [Clicked](QAction *Item) { Guarded([&] { Clicked(Item); }); });
    Control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Control, &QWidget::customContextMenuRequested, Pop,
                     [Control, Pop](const QPoint &At) { Pop->popup(Control->mapToGlobal(At)); });
    return Menu;
}

bool CanEditSelected(const TField *Key) {
    return Key && !Key->IsNull() && Key->AsString() != QLatin1String("-1");
}

void RunSelectDataMenuItem(const TSelectDataMenu &Menu, QAction *Item, const QString &DataID,
                           const QString &Key, IZOLTSearchCheckValidity *CheckIntf,
                           IZOLTSearchSelectResult *ResultIntf, TZOLTFormHandler *FormHandler) {
    if (Item == Menu.itmSearch)
        ZOLTManagers()->Select(DataID, nullptr, false, false, CheckIntf, ResultIntf, FormHandler);
    else if (Item == Menu.itmAdd)
        ZOLTEditors()->EditorAdd(DataID, nullptr);
    else if (Item == Menu.itmEdit)
        ZOLTEditors()->EditorEdit(DataID, Key, nullptr);
}

void PutChosenKey(TField *Key, const Variant &ID) {
    if (!Key)
        return;
    const Variant Held = Key->Value();
    const bool HeldBlank = Held.IsNull() || Held.IsEmpty();
    const bool IDBlank = ID.IsNull() || ID.IsEmpty();
    if (HeldBlank || IDBlank ? HeldBlank && IDBlank : Held.AsString() == ID.AsString())
        return;
    TDataSet *DataSet = Key->DataSet();
    if (DataSet->State() != TDataSetState::dsEdit && DataSet->State() != TDataSetState::dsInsert)
        DataSet->Edit();
    Key->SetValue(ID);
}

} // namespace ZOLTSelectDataFrameLib
