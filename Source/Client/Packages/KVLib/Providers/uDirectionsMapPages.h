#pragma once

#include "KVLibGlobal.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTabWidget;
class QWidget;
class TDataSet;
class TDataSource;
class TfraDBImage;
class TfrmRichViewEditSubform;
class TfrmZOLTEditorBase;

// The directions page of an address editor (facilities, referring locations): written
// directions, a rich-text editor of an RTF memo field made when the page first shows, and a map
// picture of a blob field loaded when its inner page first shows. A change in either marks the
// editor modified.
class KVLIB_EXPORT TDirectionsMapPages : public QObject {
    Q_OBJECT

public:
    struct TFields {
        QString Directions;
        QString Map;
        // The directions' print header and the map's print title.
        std::function<QString()> DirectionsHeader;
        std::function<QString()> MapTitle;
    };

    // Adds the page (Caption) with its inner pages "Written Directions" and MapCaption to Pages.
    TDirectionsMapPages(TfrmZOLTEditorBase *Editor, QTabWidget *Pages, const QString &Caption,
                        const QString &MapCaption, TDataSource *Source, TFields Fields);
    ~TDirectionsMapPages() override;

    // A new record: the directions editor goes (made again when shown), the first inner page.
    void Reset();
    // The record was read again: the map shows it.
    void Refresh();
    // The directions editor, when made, writes into its field (the record put in edit first).
    void Save();

    QWidget *tabPage = nullptr;
    QTabWidget *pgcDirections = nullptr;
    QWidget *tabWrittenDirections = nullptr;
    QWidget *tabMap = nullptr;
    TfraDBImage *fraMap = nullptr;
    QPointer<TfrmRichViewEditSubform> DirectionsEditor;

private:
    void PageShown();
    void MapShown();

    TfrmZOLTEditorBase *FEditor;
    QTabWidget *FPages;
    TDataSource *FSource;
    TFields FFields;
    QWidget *FHost = nullptr;
    bool FMapLoaded = false;
};
