#pragma once

#include "KVLibGlobal.h"

#include "RTL/Objects.h"

#include <QAction>
#include <QList>
#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <vector>

class QMenu;
class QWidget;

// A Window-menu entry that knows its form.
class KVLIB_EXPORT TFormMenuItem : public QAction {
    Q_OBJECT

public:
    TFormMenuItem(QWidget *AForm, QObject *Parent = nullptr);
    ~TFormMenuItem() override;

    QWidget *Form() const { return FForm; }

private:
    QPointer<QWidget> FForm;
};

// The open MDI windows, listed under the main form's Window menu each time the menu opens:
// numbered in registration order, the active MDI child checked. Forms add themselves when they
// open as MDI windows and delete themselves when they close; the list does not own them, and a
// form freed without deleting itself is left out.
class KVLIB_EXPORT TZOLTMDIWindowList : public TObject {
public:
    // ParentMenuItem: the Window menu; ParentForm: the MDI main form, whose MDI area names the
    // active child.
    TZOLTMDIWindowList(QMenu *ParentMenuItem, int MaxNumInList, QWidget *ParentForm);
    TZOLTMDIWindowList(const TZOLTMDIWindowList &) = delete;
    TZOLTMDIWindowList &operator=(const TZOLTMDIWindowList &) = delete;
    // Removes its entries and lets the Window menu open as before.
    ~TZOLTMDIWindowList() override;

    void Add(QWidget *Form);
    void Delete(QWidget *Form);
    void Clear();
    // Replaces the entries made last time by one for each of the first MaxNumInList forms.
    void AppendMenuItems();

    int Count() const;
    QWidget *Forms(int Index) const;
    int MenuItemCount() const { return int(FMenuItemList.size()); }
    TFormMenuItem *MenuItems(int Index) const { return FMenuItemList.at(std::size_t(Index)).get(); }

    // The entry caption of the form at a position counted from 1: "&1 - " to "&9 - ", "1&0 - ",
    // then "11 - " and so on, each followed by the form's caption.
    static QString MenuCaption(int Number, const QString &Caption);

private:
    void NewOnClick();
    void RemoveMenuItems();
    QWidget *ActiveMDIChild() const;
    static void BringToFront(QWidget *Form);

    QList<QPointer<QWidget>> FWindowList;
    std::vector<std::unique_ptr<TFormMenuItem>> FMenuItemList;
    QPointer<QMenu> FParentMenuItem;
    QPointer<QWidget> FParentForm;
    QMetaObject::Connection FOldOnClick;
    int FMaxNumInList = 0;
};
