#pragma once

// What the inspector and the tree list share of their item models and delegates; internal to
// the UI layer.

#include <QAbstractItemModel>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

// An item model whose owning control announces its own row changes.
class TOwnedItemModel : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;

    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsert(const QModelIndex &parent, int row) { beginInsertRows(parent, row, row); }
    void BeginInsert(const QModelIndex &parent, int first, int last) {
        beginInsertRows(parent, first, last);
    }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(const QModelIndex &parent, int row) { beginRemoveRows(parent, row, row); }
    void EndRemove() { endRemoveRows(); }
};

// A delegate with at most one open in-place editor, which its control posts or hides.
class TInPlaceEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *Editor() const { return FEditor; }
    void Post() {
        if (QWidget *editor = FEditor) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    void Hide() {
        if (QWidget *editor = FEditor)
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override {
        if (FEditor == editor)
            FEditor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    // Places a new editor on its cell and keeps it as the open one.
    QWidget *Opened(QWidget *editor, const QRect &cell) const {
        editor->setGeometry(cell);
        FEditor = editor;
        return editor;
    }
    // A check cell toggles with a left click released inside it or the space bar, without an
    // editor.
    static bool IsCheckToggle(QEvent *event, const QRect &cell) {
        if (event->type() == QEvent::KeyPress)
            return static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        return mouse->button() == Qt::LeftButton && cell.contains(mouse->position().toPoint());
    }

private:
    mutable QPointer<QWidget> FEditor;
};
