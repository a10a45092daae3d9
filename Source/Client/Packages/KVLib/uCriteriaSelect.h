#pragma once

#include "KVLibGlobal.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;
class TZOLTAbstractQuery;
class TZOLTFrame;

// What the report criteria "all, or one chosen from a list" share: a group box with the two
// radio buttons (all checked at start), a hidden panel with a label and the list, and the
// query the list is read from, only while a specific row is asked for.
class KVLIB_EXPORT TCriteriaSelect {
public:
    struct TCaptions {
        const char *Context;
        const char *Group;
        const char *All;
        const char *Specific;
        const char *Label;
    };
    // The parts go into Frame, whose layout they fill; the list shows IDField's rows by
    // NameField.
    TCriteriaSelect(TZOLTFrame *Frame, const TCaptions &Captions, const QString &IDField,
                    const QString &NameField);

    // The query text, three lines: Select, the inactive filter unless ShowInactive, Order.
    void Prepare(const QString &Select, const QString &ActiveFilter, const QString &Order,
                 bool ShowInactive);
    // The buttons' click: the panel shows, and the list is read, exactly while a specific row
    // is checked.
    void Click();
    // Reads the list again when it is open, keeping the chosen row.
    void Refresh();
    bool Specific() const;
    // The chosen row's key (0 when none) and name.
    int ChosenID() const;
    QString ChosenName() const;

    QGroupBox *Group = nullptr;
    QRadioButton *All = nullptr;
    QRadioButton *SpecificButton = nullptr;
    QWidget *Panel = nullptr;
    QComboBox *List = nullptr;
    TZOLTAbstractQuery *Query = nullptr;

private:
    void Load();

    QString FIDField;
    QString FNameField;
};
