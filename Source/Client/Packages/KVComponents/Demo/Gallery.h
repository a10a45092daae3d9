#pragma once

#include "RTL/Components.h"

#include <QString>

class QGridLayout;
class QVBoxLayout;
class QWidget;
class TqnResImageMaster;

// The gallery window: titled sections in a grid, filled by the Add... functions, and the
// components they make (datasets, image master), owned by one root.
class TGallery {
public:
    // The window goes first when the gallery goes, so no control outlives the datasets.
    explicit TGallery(int columns);
    ~TGallery();

    QWidget *Window() const { return FWindow; }
    TComponent *Root() { return &FRoot; }
    // The demo's image master: its images are the program's resources.
    TqnResImageMaster *Master() const { return FMaster; }
    // A new section in the next cell; the caller fills its layout.
    QVBoxLayout *AddSection(const QString &title);

private:
    TComponent FRoot;
    QWidget *FWindow;
    QGridLayout *FGrid;
    int FColumns;
    int FCount = 0;
    TqnResImageMaster *FMaster;
};

// Image master and lists, glyph buttons, data-aware combo boxes, the edit with a button, token
// replacement and the graphics helpers.
void AddBasicControls(TGallery &gallery);
// The gauge, step list and progress dialog; alert panel, panel container, splitter and keys.
void AddProgressAndPanels(TGallery &gallery);
// The date picker and calendar, the time and currency edits, plain and on a field.
void AddDateControls(TGallery &gallery);
