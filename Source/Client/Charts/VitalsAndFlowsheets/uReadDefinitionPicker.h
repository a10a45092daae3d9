#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QImage;
class QListWidget;
class QWidget;
class TComponent;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSet;
class TDataSource;
class TdxDBTreeList;

// The readings a record takes in its order (a vital group's vitals, a lab test's items) beside
// the active readings it may still take: the record's rows in a tree list, numbered from 0, and
// the readings it does not have yet in a list. The windows hold one each and keep their own
// rules of what may change.
class TReadDefinitionPicker {
public:
    // The rows' fields: the row's key, the record's key, and the reading, its name, its place
    // and its picture.
    struct TFields {
        QString Key;
        QString Owner;
        QString Definition = QStringLiteral("READDEFINITIONID");
        QString Name = QStringLiteral("READNAME");
        QString Order = QStringLiteral("ORDERID");
        QString Image = QStringLiteral("IMAGEINDEX");
        // The reading's ID in the active readings.
        QString ActiveDefinition = QStringLiteral("READDEFINITIONID");
    };

    // Rows dropped in new places take them as their order (then Moved), a move of the tree's
    // focus calls FocusMoved; the readings the server reports changed reach the window's
    // data-change messages while the picker lives.
    TReadDefinitionPicker(TDataSet &Rows, TdxDBTreeList &Selected, QListWidget &Available,
                          TFields Fields, QIcon Icon, std::function<void()> Moved,
                          std::function<void()> FocusMoved);
    ~TReadDefinitionPicker();
    TReadDefinitionPicker(const TReadDefinitionPicker &) = delete;
    TReadDefinitionPicker &operator=(const TReadDefinitionPicker &) = delete;

    // The tree list of the rows: dragged to reorder, each row with the picture and its name
    // under Caption.
    static TdxDBTreeList *NewSelectedList(TComponent *Owner, QWidget *Parent, TDataSource *Rows,
                                          const QString &KeyField, const QImage &Picture,
                                          const QString &Caption, int Width);
    // A table of the adapter's readings (READDEFINITIONID, READNAME) by its logical name.
    static TDAMemDataTable *NewReadingsTable(TComponent *Owner, TDARemoteDataAdapter *Adapter,
                                             const QString &LogicalName);

    // A kind of reading the list shows apart: under a bold heading that cannot be added, with
    // its own picture; a row of it takes Image as its picture's index.
    struct TGroup {
        QString Code;
        QString Heading;
        QIcon Icon;
        int Image = 0;
    };
    // The list grouped by the readings' TypeField, the groups in this order.
    void SetGroups(const QString &TypeField, std::vector<TGroup> Groups);

    // Every reading of Active (by its Definition and Name fields), each marked whether a row
    // has it; the unmarked ones listed, the first focused.
    void Load(TDataSet &Active);
    // The focused available reading at the end of the rows, under the new key and the record's
    // key, More setting what else the row needs; false when there is none to add or the rows
    // have it already.
    bool Add(const QString &NewKey, const QString &OwnerKey,
             const std::function<void(TDataSet &Row)> &More = {});
    // The focused row out, the ones after it moved up a place, its reading offered again;
    // false without one.
    bool Remove();
    // The focused row one place up or down.
    void Move(bool Up);
    // The focused tree node's row made current; false without one.
    bool LocateFocused();

    // The readings of the rows in their order; of the list as shown; the focused one's.
    QStringList SelectedIDs() const;
    QStringList AvailableIDs() const;
    QString FocusedAvailableID() const;
    int SelectedCount() const;
    // The focused row's place among the rows; -1 without one.
    int FocusedIndex() const;

private:
    struct TAvailable {
        QString ID;
        QString Name;
        QString Type;
        bool Selected = false;
    };
    void Show();
    // The focus on the first reading from Row on (else the last before it).
    void FocusFrom(int Row);
    const TGroup *GroupOf(const QString &Type) const;

    TDataSet &FRows;
    TdxDBTreeList &FSelected;
    QListWidget &FAvailableList;
    TFields FFields;
    QIcon FIcon;
    std::vector<TAvailable> FAvailable;
    QString FTypeField;
    std::vector<TGroup> FGroups;
    bool FSubscribed = false;
};
